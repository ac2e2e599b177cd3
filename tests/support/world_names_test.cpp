/*
 * Checks the tables of destination names and map targets. Entry 0 of each is a blank that stands
 * for no destination, so lists start at entry 1 and a picked row plus one is the table index. An
 * index outside a table gives the blank entry's result: an empty name or scene 0.
 */
#include "support/WorldNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/big5_literal.h"

namespace world_names_test {

namespace {

// What the teleporter lists: entries 1 to N-1 in index order.
template <std::size_t N>
std::vector<std::string> Listed(const std::string_view (&names)[N]) {
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < N; ++i) rows.emplace_back(names[i]);
  return rows;
}

TEST(WorldNames, ListsLeaveOutTheEmptyEntryZero) {
  EXPECT_EQ(TownNames[0], "");
  EXPECT_EQ(SeaLayerNames[0], "");
  EXPECT_EQ(PlanetNames[0], "");
  EXPECT_EQ(Listed(TownNames).size(), 19u);
  EXPECT_EQ(Listed(SeaLayerNames), (std::vector<std::string>{"浮出水面"_b5, "海底"_b5}));
  EXPECT_EQ(Listed(PlanetNames), (std::vector<std::string>{"地球"_b5, "月球"_b5, "火星"_b5}));
  for (const std::string& town : Listed(TownNames)) EXPECT_FALSE(town.empty());
}

TEST(WorldNames, PickedRowPlusOneIsTheDestination) {
  const std::vector<std::string> towns = Listed(TownNames);
  EXPECT_EQ(towns.front(), TownNames[1]);
  EXPECT_EQ(TableText(TownNames, 0 + 1), "克蘭村"_b5);
  // Row 18 is the last of the 19 towns, at index 19 of 20 entries.
  EXPECT_EQ(TableText(TownNames, 18 + 1), "羅馬"_b5);
}

TEST(WorldNames, OutOfRangeNamesAreEmpty) {
  // The first index past the end: 20 entries run from 0 to 19.
  EXPECT_EQ(TableText(TownNames, 20), "");
  EXPECT_EQ(TableText(SeaLayerNames, 3), "");
  EXPECT_EQ(TableText(PlanetNames, -1), "");
}

TEST(MagicMapTargets, RecordZeroIsNoDestination) {
  const TMagicMapTarget none = MagicMapTargets[0];
  // The OR is 0 only if all four fields are 0.
  EXPECT_EQ(none.Reserved | none.SceneId | none.X | none.Y, 0);
  EXPECT_EQ(std::size(MagicMapTargets), 41u);
}

TEST(MagicMapTargets, PlacesCarryScenesAndPositions) {
  EXPECT_EQ(MagicMapTargets[1].SceneId, 12100);
  EXPECT_EQ(MagicMapTargets[1].X, 1800);
  EXPECT_EQ(MagicMapTargets[1].Y, 1300);
  EXPECT_EQ(MagicMapTargets[40].SceneId, 12905);
  EXPECT_EQ(MagicMapTargets[40].X, 2680);
  EXPECT_EQ(MagicMapTargets[40].Y, 270);
  for (const TMagicMapTarget& target : MagicMapTargets) EXPECT_EQ(target.Reserved, 0);
}

TEST(MagicMapTargets, PlaceOutsideTheMapIsNoDestination) {
  // Record 40 is the last, so 41 is just past it.
  EXPECT_EQ(TableEntry(MagicMapTargets, 41).SceneId, 0);
  EXPECT_EQ(TableEntry(MagicMapTargets, -5).SceneId, 0);
}

}  // namespace

}  // namespace world_names_test
