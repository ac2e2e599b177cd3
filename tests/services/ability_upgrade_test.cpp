// The attribute-raise items: the cap refusals, the use request and its sound, the server's
// raise levels (pairs to the end, an odd last byte and unknown attributes skipped), its
// notices, the reset, and the bag's item windows reaching the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/ItemRuleNeighbours.h"
#include "services/AbilityUpgradeManage.h"
#include "services_fixture.h"

namespace ability_upgrade_test {

namespace {

using namespace services_fixture;

class AbilityUpgradeTest : public ServicesTest {
 protected:
  TAbilityUpgradeManage manage;

 private:
  ScopedGlobal<TAbilityUpgradeManage*> g_{AbilityUpgradeManage, &manage};
};

TEST_F(AbilityUpgradeTest, CappedAttributesAreRefusedTheAllItemStillGoes) {
  manage.RaiseCounts = {0, 200, 150, 0, 0, 0};
  PutInBag(11, 34445);
  PutInBag(12, 34450);
  PutInBag(13, 34446);
  manage.UseItem(11);
  EXPECT_EQ(LastNotice(), "R34445已達使用最大上限，無法使用"_b5);
  EXPECT_EQ(LastNoticeMs(), 2000);
  EXPECT_TRUE(sent.empty());
  manage.UseItem(12);
  manage.UseItem(13);
  EXPECT_EQ(sent, (std::vector<std::string>{"B8 01 0C", "B8 01 0D"}));
  EXPECT_EQ(sounds, (std::vector<std::string>(2, "sound\\wav0150.wav")));

  sent.clear();
  manage.RaiseCounts = {0, 200, 200, 200, 200, 200};
  manage.UseItem(12);
  EXPECT_EQ(LastNotice(), "全部能力已提升到上限，無法使用"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(AbilityUpgradeTest, TheRaiseFromSlotElevenIsSent) {
  PutInBag(11, 34449);
  manage.UseItem(11);
  EXPECT_EQ(sent, (std::vector<std::string>{"B8 01 0B"}));
  // Not a raise item, or an empty slot: nothing.
  PutInBag(14, kHerb);
  manage.UseItem(14);
  manage.UseItem(15);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(AbilityUpgradeTest, RaiseLevelsReadPairsToTheEnd) {
  struct Case {
    std::string hex;
    std::array<uint8_t, 6> counts;
  };
  for (const Case& c :
       {Case{"02 01 0A 05 14", {0, 10, 0, 0, 0, 20}},
        Case{"02 02 07 03", {0, 0, 7, 0, 0, 0}},  // odd: the last byte alone
        Case{"02 00 09 06 09 04 01", {0, 0, 0, 0, 1, 0}}, Case{"02", {0, 0, 0, 0, 0, 0}}}) {
    manage.Reset();
    Rev(184, c.hex);
    EXPECT_EQ(manage.RaiseCounts, c.counts) << c.hex;
  }
}

TEST_F(AbilityUpgradeTest, RaiseNoticesAndCutMessages) {
  Rev(184, "03 05 02");
  EXPECT_EQ(LastNotice(), "SPD提升2"_b5);
  EXPECT_EQ(LastNoticeMs(), 2000);
  for (const std::string hex : {"03 06 02", "03 01", "03", "04 01 01"}) Rev(184, hex);
  EXPECT_EQ(notices.LineCount, 1);
  EXPECT_EQ(RaiseNoticeText(1), "ATK提升"_b5);
}

TEST_F(AbilityUpgradeTest, TheBagsItemWindowReachesTheManagerOthersKeepTheirs) {
  std::vector<uint16_t> others;
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, TItemRuleNeighbours{}};
  RegisterItemWindow(
      34232, [&others](uint8_t, uint16_t id) { others.push_back(id); }, "tests");
  JoinRaiseItemWindows();
  PutInBag(11, 34447);
  OpenItemWindow(uint8_t{11}, uint16_t{34447});
  OpenItemWindow(uint8_t{3}, uint16_t{34232});
  EXPECT_EQ(sent, (std::vector<std::string>{"B8 01 0B"}));
  EXPECT_EQ(others, (std::vector<uint16_t>{34232}));
}

}  // namespace

}  // namespace ability_upgrade_test
