// A furniture item of the bag let go over the floor of the own home: placed on a free
// footprint under the mouse (62/1), refused on a covered one, not taken in another's home.
#include <gtest/gtest.h>

#include <string>

#include "common/temp_folder.h"
#include "housing/HomeState.h"
#include "housing/HousingInstall.h"
#include "housing/housing_fixture.h"
#include "items/DZ_ThingManage.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

class HomeDropTest : public HomeTest {
 protected:
  HomeDropTest() {
    NewPlayerHomeGrid(&items);
    UtensilManage.Grid = &PlayerHomeGrid();
    stores.Bag[7].ItemId = kStool;
    stores.Bag[7].Count = 1;
    stores.Bag[8].ItemId = 1234;
    stores.Bag[8].Count = 1;
    Dispatch(Sub(4, Long(kOwner) + Entry(1, Piece(kTable, 30, 30))));
  }
  void Hover(int x, int y) { PlayerHomeGrid().HoverCell = {x, y, 0}; }
  TPlayerStores stores;
  ScopedGlobal<TPlayerStores*> g7{PlayerStores, &stores};
};

TEST_F(HomeDropTest, AStoolOnAFreeCellIsAskedToBePlaced) {
  Hover(33, 33);
  sent.clear();
  EXPECT_TRUE(HomeFloorDrop(1, 7));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 01 07 21 00 00 00 21 00 00 00 01 00 00 00 00"));
}

TEST_F(HomeDropTest, ACoveredCellOrAnotherHomeIsRefused) {
  Hover(31, 31);
  sent.clear();
  EXPECT_TRUE(HomeFloorDrop(1, 7));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices().back(), "無法在此處擺放傢俱"_b5);
  Hover(20, 20);
  EXPECT_TRUE(HomeFloorDrop(1, 7)) << "off the floor";
  EXPECT_TRUE(sent.empty());
  Hover(33, 33);
  EXPECT_FALSE(HomeFloorDrop(1, 8)) << "no furniture: thrown";
  EXPECT_FALSE(HomeFloorDrop(11, 7)) << "from the warehouse";
  UtensilManage.OwnerId = kOwner + 1;
  EXPECT_FALSE(HomeFloorDrop(1, 7)) << "another player's home";
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace housing_testing
