/*
 * Samples the constant game tables and the lookup functions over them. Many tables are indexed
 * directly by record number with a blank record 0, so an id of 0 means none and must never match a
 * real entry. Lookups answer unknown ids and out-of-range indexes with 0, a blank row or false
 * instead of failing, and most tests probe those edges next to known rows. The partner item checks
 * also depend on the reborn table, since a reborn form counts as its base npc.
 */
#include "support/GameRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace game_rules_test {

namespace {

// Used mainly to test for a blank row. A sum of 0 shows that only while no entry is negative, as
// opposite signs would cancel out.
template <typename Row>
int Sum(const Row& row) {
  return std::accumulate(row.begin(), row.end(), 0);
}

// Where record 0 is blank, the size is one more than the usable records: 27 reborn records means
// numbers 1 to 26.
TEST(GameRules, TablesHaveTheirSizes) {
  EXPECT_EQ(std::size(StarterEquipment), 16u);
  EXPECT_EQ(std::size(CreationAttributeBonus), 16u);
  EXPECT_EQ(std::size(RebornTable), 27u);
  EXPECT_EQ(std::size(ReviveStarCosts), 51u);
  EXPECT_EQ(std::size(PetItemRestrictions), 7u);
  EXPECT_EQ(std::size(PetEquipRestrictions), 2u);
  EXPECT_EQ(std::size(HotSpringScenes), 14u);
  EXPECT_EQ(std::size(FixTrafficCostTable), 23u);
  EXPECT_EQ(std::size(EnhanceBonusTable), 7u);
  EXPECT_EQ(std::size(PotentialLevelBonus), 13u);
  // Counts single values over all dimensions; at six values a row, 1320 makes 220 rows.
  EXPECT_EQ(sizeof(SkillTreeRows) / sizeof(std::uint16_t), 1320u);
}

TEST(GameRules, RecordZeroIsAllZero) {
  EXPECT_EQ(Sum(StarterEquipment[0]), 0);
  EXPECT_EQ(Sum(CreationAttributeBonus[0]), 0);
  EXPECT_EQ(RebornTable[0].BaseNpcId | RebornTable[0].RebornNpcId | RebornTable[0].MarkId, 0);
  EXPECT_EQ(ReviveStarCosts[0].NpcId | ReviveStarCosts[0].Stars, 0);
  EXPECT_EQ(Sum(PetItemRestrictions[0]), 0);
  EXPECT_EQ(Sum(PetEquipRestrictions[0]), 0);
  EXPECT_EQ(HotSpringScenes[0], 0);
  EXPECT_EQ(Sum(EnhanceBonusTable[0]) + Sum(EnhanceBonusTable[1]), 0);
  // Slot 0 is blank for every model, so equipment slots count from 1.
  for (int model = 1; model <= 15; ++model) EXPECT_EQ(StarterEquipment[model][0], 0);
}

TEST(GameRules, RoleModels) {
  EXPECT_EQ(StarterEquipment[1][StarterWeaponSlot], 21002);
  EXPECT_EQ(StarterEquipment[14][3], 18002);
  EXPECT_EQ(Sum(CreationAttributeBonus[13]), 0);
  EXPECT_EQ(CreationAttributeBonus[4], (TAttributeBonus{0, 0, 0, 3, 0, 0}));
  // Index 16 is just past the 16 records and -1 just before them; TableEntry gives a blank row for
  // both.
  EXPECT_EQ(Sum(TableEntry(StarterEquipment, 16)), 0);
  EXPECT_EQ(Sum(TableEntry(CreationAttributeBonus, -1)), 0);
}

TEST(GameRules, SkillTreeRows) {
  EXPECT_EQ(SkillTreeRows[1][1][1], (TSkillTreeRow{0, 15085, 11085, 15074, 0, 0}));
  EXPECT_EQ(SkillTreeRows[1][3][1][1], 11057);
  EXPECT_EQ(SkillTreeRows[4][1][9], (TSkillTreeRow{0, 21401, 11023, 20001, 0, 0}));
  EXPECT_EQ(SkillTreeRowOf(1, 15085), SkillTreeRows[1][1][1]);
  EXPECT_EQ(SkillTreeRowOf(4, 21401), SkillTreeRows[4][1][9]);
  EXPECT_EQ(Sum(SkillTreeRowOf(1, 11085)), 0);  // only slot 1 heads a row
  EXPECT_EQ(Sum(SkillTreeRowOf(1, 0)), 0);      // empty rows match no skill
  // 15085 does head a row under 1, so here only the first argument, just outside 1 to 4, makes the
  // lookup come back blank.
  EXPECT_EQ(Sum(SkillTreeRowOf(0, 15085)), 0);
  EXPECT_EQ(Sum(SkillTreeRowOf(5, 15085)), 0);
  EXPECT_EQ(LevelledSkillIds[3], 15995);
}

TEST(GameRules, RebornForms) {
  const TRebornEntry entry = RebornEntryOf(14156);
  EXPECT_EQ(entry.RebornNpcId, 31027);
  EXPECT_EQ(entry.CutSceneNumber, 14061);
  // The mapping works both ways, 14156 to 31027 and back, and RebornMarkOf accepts either form.
  EXPECT_EQ(BaseNpcOf(31027), 14156);
  EXPECT_EQ(RebornEntryOf(12149).RebornNpcId, 12321);
  EXPECT_EQ(RebornEntryOf(99).RebornNpcId, 0);
  EXPECT_EQ(RebornEntryOf(0).RebornNpcId, 0);
  EXPECT_EQ(BaseNpcOf(0), 0);
  EXPECT_EQ(RebornMarkOf(14156), 50363);
  EXPECT_EQ(RebornMarkOf(31027), 50363);
  EXPECT_EQ(RebornMarkOf(0), 0);
}

TEST(GameRules, ReviveCosts) {
  EXPECT_EQ(ReviveStarCost(12, false), 10);
  EXPECT_EQ(ReviveStarCost(12, true), 5);
  EXPECT_EQ(ReviveStarCost(4, true), 3);  // halved rounds up
  EXPECT_EQ(ReviveStarCost(7, false), 0);
  // Record 36 exists, as the next check shows, yet costs 0. A cost of 0 therefore does not prove
  // that an npc has no record.
  EXPECT_EQ(ReviveStarCost(36, false), 0);
  EXPECT_EQ(ReviveStarCosts[36].NpcId, 31211);
  EXPECT_EQ(ReviveStarCost(51, false), 0);
  EXPECT_EQ(ReviveStarCost(255, false), 0);
  EXPECT_EQ(ReviveStarCost(-1, true), 0);
}

TEST(GameRules, PartnerOnlyItems) {
  EXPECT_TRUE(PetMayUseItem(27003, 14162));
  EXPECT_TRUE(PetMayUseItem(27003, 17999));
  EXPECT_FALSE(PetMayUseItem(27003, 14156));
  EXPECT_TRUE(PetMayUseItem(27001, 34031));
  EXPECT_TRUE(PetMayUseItem(27016, 31038));  // reborn form of 12095
  // An npc id of 0 must not pass for a listed partner.
  EXPECT_FALSE(PetMayUseItem(27016, 0));
  EXPECT_TRUE(PetMayUseItem(30000, 14156));  // not a partner-only item
  EXPECT_TRUE(PetMayWearEquip(23222, 14243));
  EXPECT_TRUE(PetMayWearEquip(23222, 31031));  // reborn form of 14243
  EXPECT_FALSE(PetMayWearEquip(23222, 12095));
  // Use and wear have separate lists: 27003 is restricted for use above, but not for wearing.
  EXPECT_TRUE(PetMayWearEquip(27003, 12095));
}

TEST(GameRules, SceneLists) {
  EXPECT_TRUE(IsHotSpringScene(11045));
  EXPECT_TRUE(IsHotSpringScene(12556));
  // The list holds 0 in its record 0, so a plain search would wrongly accept this id.
  EXPECT_FALSE(IsHotSpringScene(0));
  EXPECT_FALSE(IsHotSpringScene(13051));
  EXPECT_TRUE(IsTrainingAreaScene(13051));
  EXPECT_TRUE(IsTrainingAreaScene(13059));
  EXPECT_FALSE(IsTrainingAreaScene(0));  // the 0 in the row is no scene
  EXPECT_FALSE(IsTrainingAreaScene(13058));
  // The default second argument selects a list containing 13051; neither 2 nor 0 does.
  EXPECT_FALSE(IsTrainingAreaScene(13051, 2));
  EXPECT_FALSE(IsTrainingAreaScene(13051, 0));
  EXPECT_FALSE(IsTrainingAreaScene(13051, INT32_MIN));  // no overflow on the way to "none"
}

TEST(GameRules, RepairEnhancementAndPotential) {
  EXPECT_EQ(FixTrafficCostTable[13], 25);
  EXPECT_EQ(FixTrafficCostTable[22], 4);
  EXPECT_EQ(TableEntry(FixTrafficCostTable, 23), 0);
  EXPECT_EQ(EnhanceBonus(1, 1), 300);
  EXPECT_EQ(EnhanceBonus(4, 2), 150);
  EXPECT_EQ(EnhanceBonus(4, 3), 0);
  EXPECT_EQ(EnhanceBonus(5, 1), 0);
  EXPECT_EQ(EnhanceBonus(6, 1), 0);
  EXPECT_EQ(EnhanceBonus(1, 6), 0);
  EXPECT_EQ(EnhanceBonus(0, 1), 0);
  // The extreme values require the range check to come before any arithmetic on the arguments,
  // which could overflow.
  EXPECT_EQ(EnhanceBonus(INT32_MAX, 1), 0);
  EXPECT_EQ(EnhanceBonus(1, INT32_MIN), 0);
  EXPECT_EQ(PotentialLevelBonus[12], 48);
  EXPECT_EQ(PotentialLevelBonus[0], 0);
  EXPECT_EQ(PotentialLevelBonus[5], 6);
  // The table has 13 entries, so 12 is the last valid index and 13 falls back to 0.
  EXPECT_EQ(TableEntry(PotentialLevelBonus, 13), 0);
}

}  // namespace

}  // namespace game_rules_test
