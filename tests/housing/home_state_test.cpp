// Where the player stands as far as homes go, and the room test on a copy of the grid.
#include <gtest/gtest.h>

#include <vector>

#include "housing/HomeState.h"
#include "housing/housing_fixture.h"

namespace housing_testing {
namespace {

// The tests use the player's real home grid, so UtensilManage is pointed at the one just built.
class HomeStateTest : public HomeTest {
 protected:
  HomeStateTest() {
    NewPlayerHomeGrid(&items);
    UtensilManage.Grid = &PlayerHomeGrid();
  }
};

TEST_F(HomeStateTest, OwnHomeAndFloors) {
  struct Row {
    uint16_t scene;
    uint8_t floor;
    int32_t owner;
    bool own;
    bool house;
    bool special;
  };
  // Floors 0 and 1 of scene 63501 are house floors and floor 2 is special. Another owner changes
  // only the first answer. Scene 65500 still counts as a home and 65501 no longer does, yet
  // HomeOwnerId gives the stored owner in both.
  const std::vector<Row> rows = {
      {63501, 0, kOwner, true, true, false},   {63501, 1, kOwner, true, true, false},
      {63501, 2, kOwner, true, false, true},   {63501, 0, kOwner + 1, false, true, false},
      {10001, 0, kOwner, false, false, false}, {65500, 4, kOwner, true, false, true},
      {65501, 0, kOwner, false, false, false},
  };
  for (const Row& r : rows) {
    player.SceneId = r.scene;
    player.HomeFloor = r.floor;
    UtensilManage.OwnerId = r.owner;
    EXPECT_EQ(InOwnHome(), r.own) << r.scene << "/" << int{r.floor};
    EXPECT_EQ(OnHouseFloor(), r.house) << r.scene << "/" << int{r.floor};
    EXPECT_EQ(OnSpecialFloor(), r.special) << r.scene << "/" << int{r.floor};
    EXPECT_EQ(HomeOwnerId(), r.owner);
  }
}

TEST_F(HomeStateTest, RoomIsCountedOnACopyOfTheGrid) {
  // Retained pieces take a slot but do not collide: all 128 go to the same spot and are accepted.
  // Two more fit, making 130, and a third does not.
  FurnitureRecord kept = Piece(kStool, 0, 0, 0);
  kept.Retained = 1;
  for (int slot = 1; slot <= 128; ++slot)
    ASSERT_EQ(PlayerHomeGrid().AddFurniture(slot, kept, false), 0);
  EXPECT_TRUE(HomeRoomFor(2, kStool));
  EXPECT_FALSE(HomeRoomFor(3, kStool));
  EXPECT_EQ(PlayerHomeGrid().Count, 128) << "the player's grid is left as it was";
  EXPECT_EQ(PlayerHomeGrid().GetFreeSlot(), 129);
}

// A piece left over from the last scene would block cells, so count and cell owner must both be
// back at zero.
TEST_F(HomeStateTest, EverySceneEntryBuildsAFreshGrid) {
  ASSERT_EQ(PlayerHomeGrid().AddFurniture(1, Piece(kStool, 30, 30), false), 0);
  NewPlayerHomeGrid(&items);
  EXPECT_EQ(PlayerHomeGrid().Count, 0);
  EXPECT_EQ(PlayerHomeGrid().GetCellOwner({30, 30, 1}, 0), 0);
  EXPECT_EQ(UtensilManage.Grid, &PlayerHomeGrid());
  EXPECT_EQ(PlayerHomeGrid().OriginX, -1431);
}

}  // namespace
}  // namespace housing_testing
