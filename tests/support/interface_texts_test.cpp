/*
 * Checks the fixed interface wording and the army tables by size, by sample entries and by what
 * happens outside their bounds. Texts are read either by direct index, where the test knows the
 * entry exists, or through TableText, which answers an index outside the table with an empty
 * string. Some tables are indexed by the code itself and others by the code less one, so the tests
 * also pin which convention applies. The army tests treat ArmyUnitCost and ArmyDonationKind the
 * same way, with 0 as the answer for anything unknown.
 */
#include "support/InterfaceTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/big5_literal.h"

namespace interface_texts_test {

namespace {

TEST(InterfaceTexts, TablesHaveTheirSizes) {
  EXPECT_EQ(std::size(CareerNames), 8u);
  EXPECT_EQ(std::size(CreationStyleHints), 4u);
  EXPECT_EQ(std::size(SkillKindNames), 19u);
  EXPECT_EQ(std::size(SkillTargetNames), 8u);
  EXPECT_EQ(std::size(EquipStatHints), 17u);
  EXPECT_EQ(std::size(FriendListHints), 2u);
  EXPECT_EQ(std::size(OptionHelpTexts), 15u);
  EXPECT_EQ(std::size(ServerLoadNames), 4u);
  EXPECT_EQ(std::size(ResourceNames), 5u);
  EXPECT_EQ(std::size(PresenceStateNames), 4u);
  // 55 is 11 unit kinds times 5 resources, matching the 11 entries of ArmyUnitNpcIds. A new kind
  // or resource changes this product.
  EXPECT_EQ(std::size(ArmyUnitCosts), 55u);
  EXPECT_EQ(std::size(ArmyDonationItems), 7u);
  EXPECT_EQ(std::size(ArmyUnitNpcIds), 11u);
  EXPECT_EQ(std::size(ArmyFigureLooks), 4u);
}

TEST(InterfaceTexts, CareerNames) {
  // Entry 0 is an empty placeholder so that careers 1 to 7 index the table directly. Entry 7 has a
  // text of its own and is not the same as empty.
  EXPECT_EQ(CareerNames[0], "");
  EXPECT_EQ(CareerNames[1], "殺手"_b5);
  EXPECT_EQ(CareerNames[6], "先知"_b5);
  EXPECT_EQ(CareerNames[7], "無"_b5);
  for (int career = 1; career <= 7; ++career) EXPECT_FALSE(CareerNames[career].empty());
  EXPECT_EQ("你已經是"_b5 + TableText(CareerNames, 3) + "囉"_b5, "你已經是騎士囉"_b5);
}

TEST(InterfaceTexts, SkillKindAndTargetNames) {
  for (int kind : {1, 2, 3}) EXPECT_EQ(SkillKindNames[kind], "攻擊"_b5);
  EXPECT_EQ(SkillKindNames[0], "");
  EXPECT_EQ(SkillKindNames[14], "回復HP以及SP"_b5);
  EXPECT_EQ(SkillKindNames[18], "治療回復"_b5);
  // Targets are indexed by count less one, unlike skill kinds, which use their number as it is.
  // Count 1 reads entry 0, counts 2 to 7 share one wording, and count 8 reads the last entry, 7.
  EXPECT_EQ(SkillTargetNames[1 - 1], "一人"_b5);
  for (int count = 2; count <= 7; ++count) EXPECT_EQ(SkillTargetNames[count - 1], "多人"_b5);
  EXPECT_EQ(SkillTargetNames[8 - 1], "全體"_b5);
  const std::string hint =
      "，可"_b5 + TableText(SkillKindNames, 1) + TableText(SkillTargetNames, 0);
  EXPECT_EQ(hint, "，可攻擊一人"_b5);
}

TEST(InterfaceTexts, HintsByRegion) {
  EXPECT_EQ(EquipStatHints[6], "特殊物品"_b5);
  EXPECT_EQ(EquipStatHints[16], "靈巧"_b5);
  EXPECT_EQ(FriendListHints[1], "等級"_b5);
  EXPECT_EQ(CreationStyleHints[0], "以多體攻擊為主，並有擾亂特技為輔"_b5);
  EXPECT_EQ(OptionHelpTexts[0], "關閉後無法接受 PK 也無法 PK 其他玩家"_b5);
  EXPECT_EQ(OptionHelpTexts[14], "可切換音樂撥放模式"_b5);
}

TEST(InterfaceTexts, ServerLoadAndPresence) {
  EXPECT_EQ(ServerLoadNames[0], "未連線"_b5);
  EXPECT_EQ(ServerLoadNames[3], "擁擠"_b5);
  EXPECT_EQ(PresenceStateNames[0], "在線"_b5);
  // States 0 and 1 show the same text, so the wording alone does not tell them apart.
  EXPECT_EQ(PresenceStateNames[1], "在線"_b5);
  EXPECT_EQ(PresenceStateNames[2], "離開"_b5);
  EXPECT_EQ(PresenceStateNames[3], "忙碌"_b5);
}

TEST(InterfaceTexts, IndexesFromMessagesOutsideTheTablesGiveEmpty) {
  struct Case {
    std::string text;
    const char* what;
  };
  const Case cases[] = {
      {TableText(CareerNames, 8), "career 8"},
      {TableText(CareerNames, -1), "career -1"},
      {TableText(SkillKindNames, 19), "skill kind 19"},
      {TableText(SkillTargetNames, 0 - 1), "target count 0"},
      {TableText(SkillTargetNames, 9 - 1), "target count 9"},
      {TableText(ServerLoadNames, 4), "server status 4"},
      {TableText(ServerLoadNames, 255), "server status 255"},
      {TableText(EquipStatHints, 17), "hint region 17"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, "") << c.what;
}

TEST(ArmyTables, RecruitKindElevenCosts) {
  std::string lines;
  for (int r = 0; r < ArmyResourceCount; ++r)
    lines += TableText(ResourceNames, r) + ":" + std::to_string(ArmyUnitCost(11, r)) + "\n";
  // Fixes the order of the resources as well as the amounts: resource 0 is 金 at 1200 and resource
  // 4 is 布 at 400.
  EXPECT_EQ(lines, "金:1200\n糧:2400\n礦:200\n木:1000\n布:400\n"_b5);
  EXPECT_EQ(ArmyUnitCost(1, 1), 600);
}

TEST(ArmyTables, CostOutsideKindsOrResourcesIsZero) {
  // Kinds run from 1 to 11, so 0 and 12 are the nearest values on either side.
  EXPECT_EQ(ArmyUnitCost(0, 0), 0);
  EXPECT_EQ(ArmyUnitCost(12, 0), 0);
  // Resource 5 of kind 1 must not read kind 2's gold.
  EXPECT_EQ(ArmyUnitCost(1, 5), 0);
  EXPECT_EQ(ArmyUnitCost(1, -1), 0);
}

TEST(ArmyTables, DonationAddsTheCostsOfItsKind) {
  const int kind = ArmyDonationKind(53005);
  // The item number less 53000 gives the kind here: 53005 is kind 5 and 53011 is kind 11, while
  // 53012 gives 0. The assertion stops the test early, since the sums below depend on the kind.
  ASSERT_EQ(kind, 5);
  const int count = 3;
  // Unit cost times the number donated: 200 * 3 = 600, and below it 500 * 3 = 1500 and 100 * 3 =
  // 300.
  EXPECT_EQ(ArmyUnitCost(kind, 0) * count, 600);
  EXPECT_EQ(ArmyUnitCost(kind, 3) * count, 1500);
  EXPECT_EQ(ArmyUnitCost(kind, 4) * count, 300);
  EXPECT_EQ(ArmyDonationKind(53011), 11);
  EXPECT_EQ(ArmyDonationKind(53012), 0);
  EXPECT_EQ(ArmyDonationKind(0), 0);
}

TEST(ArmyTables, UnitNpcsAndLooksAreAllZero) {
  for (std::int32_t id : ArmyUnitNpcIds) EXPECT_EQ(id, 0);
  for (std::int32_t look : ArmyFigureLooks) EXPECT_EQ(look, 0);
}

}  // namespace

}  // namespace interface_texts_test
