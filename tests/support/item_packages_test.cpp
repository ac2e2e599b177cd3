/*
 * Checks the built-in prize and item tables and the lookups over them. The lucky bag and turn
 * prize tables open with an all-zero record, so real prizes count from 1 and a table's size is one
 * more than its number of prizes. Chances are checked as a sum per table, which any edit to a
 * single row must preserve. Across the lookups, an unknown key or number gives an empty span or 0
 * instead of an error.
 */
#include "support/ItemPackages.h"

#include <gtest/gtest.h>

#include <numeric>
#include <span>

namespace item_packages_test {

namespace {

// Works for any record type with a Chance field. The argument must already be a span, because
// Record cannot be deduced from a plain array. The zero record adds nothing to the sum.
template <typename Record>
int ChanceTotal(std::span<const Record> records) {
  return std::accumulate(records.begin(), records.end(), 0,
                         [](int sum, const Record& r) { return sum + r.Chance; });
}

TEST(LuckyBagTables, PackagesHaveTheirSizesAndChanceTotals) {
  struct Member {
    int Package;
    std::size_t Records;
    // Packages total either 1000 or 10000, so a Chance can only be read against its own package's
    // total: 150 in package 34171 is 150 out of 1000.
    int Total;
  };
  const Member members[] = {
      {34171, 36, 1000},  {34172, 27, 1000},  {34174, 20, 1000},  {34192, 17, 10000},
      {34193, 20, 10000}, {34199, 26, 10000}, {34201, 27, 10000}, {34229, 22, 10000},
      {34248, 13, 1000},  {34296, 19, 10000}, {34297, 13, 10000}, {34346, 13, 10000},
      {34349, 14, 10000}, {34365, 13, 10000}, {34366, 13, 10000}, {34367, 13, 10000},
      {34381, 14, 10000}, {34382, 14, 10000}, {34383, 14, 10000}, {34384, 14, 10000},
      {34385, 14, 10000}, {34386, 14, 10000}, {34387, 14, 10000}, {34388, 14, 10000},
  };
  // Makes a package added to LuckyBagTables fail until it is listed here too.
  ASSERT_EQ(std::size(members), std::size(LuckyBagTables));
  for (const Member& member : members) {
    const std::span<const TLuckyBagEntry> records = LuckyBagRecords(member.Package);
    EXPECT_EQ(records.size(), member.Records) << member.Package;
    EXPECT_EQ(ChanceTotal(records), member.Total) << member.Package;
    // Must come before records[0], which is not valid on an empty span.
    ASSERT_FALSE(records.empty());
    const TLuckyBagEntry& zero = records[0];
    // The fields are joined with bitwise or, so the result is 0 only if every one of them is 0.
    EXPECT_EQ(zero.Reserved | zero.ItemId | zero.Count | zero.Chance, 0) << member.Package;
    for (const TLuckyBagEntry& entry : records) EXPECT_EQ(entry.Reserved, 0);
  }
}

TEST(LuckyBagTables, KnownRowsAndPreviewSizes) {
  const auto bag = LuckyBagRecords(34171);
  // The 36 records less the zero record leave 35 prizes.
  ASSERT_EQ(bag.size() - 1, 35u);
  EXPECT_EQ(bag[1].ItemId, 34105);
  EXPECT_EQ(bag[1].Count, 1);
  EXPECT_EQ(bag[1].Chance, 150);
  EXPECT_EQ(bag[2].ItemId, 34137);
  EXPECT_EQ(bag[2].Chance, 120);
  EXPECT_EQ(bag[3].ItemId, 34022);
  EXPECT_EQ(bag[3].Chance, 100);
  EXPECT_EQ(LuckyBagRecords(34248).size() - 1, 12u);
  bool holdsFifty = false;
  // Item and count must match in the same record; finding them in two different ones would not do.
  for (const TLuckyBagEntry& entry : LuckyBagRecords(34296))
    holdsFifty = holdsFifty || (entry.ItemId == 32163 && entry.Count == 50);
  EXPECT_TRUE(holdsFifty);
}

TEST(LuckyBagTables, OtherItemsHaveNoBuiltInContents) {
  // 34173 falls between two packages that do exist, so the lookup must match the exact number.
  EXPECT_TRUE(LuckyBagRecords(34173).empty());
  EXPECT_TRUE(LuckyBagRecords(0).empty());
}

TEST(TurnPrizes, TablesHaveTheirSizesGroupsAndChanceTotals) {
  struct Table {
    std::span<const TTurnPrize> Records;
    std::size_t Size;
    int Group;
  };
  const Table tables[] = {
      {TurnPrizes1, 6, 5}, {TurnPrizes2, 11, 30}, {TurnPrizes3, 11, 27}, {TurnPrizes4, 21, 65}};
  for (const Table& table : tables) {
    EXPECT_EQ(table.Records.size(), table.Size);
    EXPECT_EQ(ChanceTotal(table.Records), 100);
    EXPECT_EQ(table.Records[0].ItemId | table.Records[0].GroupValue, 0);
    // Skips the zero record, whose group is 0 and would fail both checks.
    for (const TTurnPrize& prize : table.Records.subspan(1)) {
      EXPECT_EQ(prize.GroupValue, table.Group);
      EXPECT_NE(prize.ItemId, 0);
    }
  }
}

TEST(TurnPrizes, NumbersPickFromTheirTable) {
  struct Case {
    int Number;
    int Item;
    int Mark;
  };
  // Numbers 1 to 30 belong to the first table, 31 to 60 to the second, 61 to 90 to the third, and
  // those from 91 to the fourth. So 40 is entry 40 - 30 = 10 of the second table, its last, and
  // 110 is entry 20 of the fourth. Mark is the table's number for the first three and 0 for the
  // fourth.
  const Case cases[] = {{5, 21173, 1},  {1, 34238, 1},  {40, 25567, 2},
                        {61, 25164, 3}, {95, 34157, 0}, {110, 34137, 0}};
  for (const Case& c : cases) {
    const TTurnPrizePick pick = TurnPrizeFor(c.Number);
    EXPECT_EQ(pick.Prize.ItemId, c.Item) << c.Number;
    EXPECT_EQ(pick.Mark, c.Mark) << c.Number;
  }
  EXPECT_EQ(TurnPrizeFor(33).Prize.Count, 1);
}

TEST(TurnPrizes, NumbersPastATablesEndGiveNoPrize) {
  // Each range spans 30 numbers, but the tables hold 5, 10, 10 and 20 prizes.
  for (int number : {0, -7, 6, 30, 41, 60, 71, 90, 111, 255, 100000})
    EXPECT_EQ(TurnPrizeFor(number).Prize.ItemId, 0) << number;
}

TEST(MachinePrizes, EntriesByPrizeNumber) {
  EXPECT_EQ(SpinnerPrizes1[1], 34123);
  // Entry 0 is a real item here, whereas EggPrizes1 holds 0 there, so it cannot be skipped as
  // blank in every table.
  EXPECT_EQ(SpinnerPrizes1[0], 32095);
  EXPECT_EQ(SpinnerPrizes2[10], 61026);
  EXPECT_EQ(SpinnerPrizes3[3], 21159);
  EXPECT_EQ(SlotPrizes3[1], 62011);
  EXPECT_EQ(EggPrizes1[0], 0);
  EXPECT_EQ(EggPrizes2[2], 51142);
  // TableEntry covers both ends: an index past the table and a negative one give 0.
  EXPECT_EQ(TableEntry(SpinnerPrizes1, 11), 0);
  EXPECT_EQ(TableEntry(EggPrizes2, -1), 0);
}

TEST(CrystalTable, IndexOfAnItem) {
  EXPECT_EQ(std::size(CrystalTable), 33u);
  // Samples the ends of two runs: 61063 to 61078 at indexes 1 to 16, and 61084 to 61099 at 17 to
  // 32. 61079 lies in the gap. Index 0 means not found, so callers must test for it before using
  // the entry.
  EXPECT_EQ(CrystalIndex(61063), 1);
  EXPECT_EQ(CrystalIndex(61078), 16);
  EXPECT_EQ(CrystalIndex(61084), 17);
  EXPECT_EQ(CrystalIndex(61099), 32);
  EXPECT_EQ(CrystalIndex(61079), 0);
  EXPECT_EQ(CrystalIndex(0), 0);
  EXPECT_EQ(CrystalTable[8].Rate, 20);
  EXPECT_EQ(CrystalTable[32].Rate, 3);
}

TEST(ForgeChains, NextItemInTheChain) {
  EXPECT_EQ(std::size(ForgeChains), 29u);
  // The next item comes from its position in the chain, not from adding one: 11101 leads to 11103,
  // and 11138 to 11146.
  EXPECT_EQ(NextForgeItem(19681, 11101), 11103);
  EXPECT_EQ(NextForgeItem(19681, 11138), 11146);
  EXPECT_EQ(NextForgeItem(19681, 11146), 0);  // the last of its chain
  EXPECT_EQ(NextForgeItem(19651, 18068), 18069);
  EXPECT_EQ(NextForgeItem(19651, 18069), 0);  // followed by 0
  // Both rows that share a series key are searched.
  EXPECT_EQ(NextForgeItem(19891, 14078), 14080);
  EXPECT_EQ(NextForgeItem(19561, 25215), 25216);
  EXPECT_EQ(NextForgeItem(50711, 12163), 12164);
  EXPECT_EQ(NextForgeItem(19682, 11101), 0);  // wrong series
  // Item 0 must find nothing, although a chain can contain 0 after its last item, as the row with
  // 18069 does.
  EXPECT_EQ(NextForgeItem(19651, 0), 0);
}

TEST(ForgeChains, MallEquipmentBySeriesKey) {
  EXPECT_TRUE(IsMallEquipmentKey(19681));
  EXPECT_TRUE(IsMallEquipmentKey(50711));
  EXPECT_FALSE(IsMallEquipmentKey(0));
  // 11101 is an item inside series 19681, not a series key, so the check must not look at the
  // chain's members.
  EXPECT_FALSE(IsMallEquipmentKey(11101));
}

}  // namespace

}  // namespace item_packages_test
