// The right-click question's turn and put-away: the turn in place (62/3), the put-away with
// its room test on a copy of the bag (62/2), and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "housing/housing_fixture.h"
#include "items/RE_ItemGrid.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

// Drives the turn and the put-away of a selected piece and compares the requests they send, byte
// for byte, and the notices they leave. Select picks a piece by its number, and the global
// ItemGrid points at the fixture's own bag during a test, so FillBag decides how much room is
// left.
class AdjustTest : public HomeTest {
 protected:
  AdjustTest() {
    items.Load(FurnitureTable({Furniture(kRack, 2, 2, 1, 0, 9010, 9011)}));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
  }
  void Select(uint16_t number) { UtensilManage.SelectedSlot = UtensilManage.FindByNumber(number); }
  // The bag with its first `count` cells taken.
  void FillBag(int count) {
    bag.Clear();
    for (int slot = 1; slot <= count; ++slot) {
      int at = slot;
      bag.PlaceItem(kFixed, 1, at);
    }
  }

  TRE_ItemGrid bag{&items, 50, 50};
  ScopedGlobal<TRE_ItemGrid*> b0{ItemGrid, &bag};
};

TEST_F(AdjustTest, TurningSendsTheOtherTurnOnTheSameCell) {
  UtensilManage.AddUtensil(Piece(kSofa, 36, 36, 1, 1), 5, 0);
  Select(5);
  UtensilManage.TurnSelected();
  // After 3E 03 come the number 5, the cell 36, 36, 1 in little-endian order (24 hex is 36) and
  // the turn 0, the opposite of the piece's 1.
  EXPECT_EQ(
      sent,
      (std::vector<std::string>{HexBytes("3E 03 05 00 24 00 00 00 24 00 00 00 01 00 00 00 00")}));
  EXPECT_EQ(grid.Record(5).Turned, 1) << "the grid waits for the server";

  sent.clear();
  UtensilManage.OwnerId = kOwner + 1;
  UtensilManage.TurnSelected();
  UtensilManage.PutAwaySelected();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "不在自己家裡，不能執行此功能"_b5);
}

TEST_F(AdjustTest, PuttingAwayNeedsRoomInTheBagForTheRackAndWhatItHolds) {
  UtensilManage.AddUtensil(Piece(kRack, 36, 36), 5, 0);
  for (uint16_t n = 6; n <= 8; ++n) {
    FurnitureRecord inside = Piece(kStool, 0, 0, 0);
    inside.Parent = 5;
    grid.SetRecord(n, inside);
  }
  // The link is kept on both sides: each stool names 5 as its parent, and the rack's copy is
  // changed and written back to list them.
  FurnitureRecord rack = grid.Record(5);
  rack.Children[1] = 6;
  rack.Children[2] = 7;
  rack.Children[3] = 8;
  grid.SetRecord(5, rack);
  Select(5);
  struct Row {
    int taken;  // bag cells taken
    std::vector<std::string> sent;
    std::string notice;
  };
  // The rack and its three stools need four cells: 46 taken of 50 leaves exactly four, 47 leaves
  // three and nothing is sent.
  const std::vector<Row> rows = {
      {46, {HexBytes("3E 02 05 00")}, ""},
      {47, {}, "身上物己滿,無法放置"_b5},
  };
  for (const Row& r : rows) {
    sent.clear();
    notices.ClearLines();
    FillBag(r.taken);
    UtensilManage.PutAwaySelected();
    EXPECT_EQ(sent, r.sent) << r.taken;
    EXPECT_EQ(LastNotice().Text, r.notice) << r.taken;
  }

  sent.clear();
  // An empty bag, so that lack of room cannot be the reason for the refusal.
  FillBag(0);
  player.MakingSlot = 2;
  UtensilManage.PutAwaySelected();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "物品製作中，不能收回"_b5);
}

}  // namespace
}  // namespace housing_testing
