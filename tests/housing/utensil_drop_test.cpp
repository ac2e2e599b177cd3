// A utensil let go of: on the rack that holds small pieces, on a recycling bin (its refusals
// and its three questions), on the floor (moved or turned) or where it was pressed (used),
// and the drops that do nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "housing/HomeDrag.h"
#include "housing/HomeState.h"
#include "housing/housing_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "quests/CH_StarSystem.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

// Presses a placed piece, lets it go somewhere and checks which one outcome follows: a request in
// `sent`, a notice, a question in the ask window, or the piece being selected for use. Most tests
// go through the simulated mouse with Drag, from PiecePoint to DropPoint; two call DropItem
// directly to fix the cell or the dragged object by hand. Pieces are known by two numbers that
// must not be mixed up: Place takes the number that the messages carry and returns the sprite slot
// that indexes Utensils.
constexpr uint16_t kBin = 38055;
constexpr uint16_t kRecyclable = 39310;
constexpr uint16_t kRented = 39107;
constexpr uint16_t kToken = 11031;
constexpr uint16_t kBig = 39311;  // two bag cells wide
constexpr uint16_t kComputer = 39050;

using testing_support::HexBytes;

// Loads one item for each kind of drop target and piece, and points the global drag, input,
// question window and bag at its own objects. The question window starts hidden, so its being
// visible later means that a question was asked.
class DropTest : public HomeTest {
 protected:
  DropTest() {
    TItemRecord rack = Furniture(kRack, 1, 1, 1, 0, 9010, 9011);
    rack.Name = "rack";
    TItemRecord recyclable = Furniture(kRecyclable, 1, 1, 1, 0, 9010, 9011);
    // Set on this piece alone; the bin offers it the regeneration question where the stool gets
    // the plain one.
    recyclable.SubIndex = 2;
    recyclable.CompoundValue = 7;
    TItemRecord token;
    token.Id = kToken;
    token.Name = "token";
    std::vector<TItemRecord> extra = {rack,
                                      Furniture(kBin, 1, 1, 1, 0, 9010, 9011),
                                      recyclable,
                                      Furniture(kRented, 1, 1, 1, 0, 9010, 9011),
                                      Furniture(kDisplayCaseItem, 1, 1, 1, 0, 9010, 9011),
                                      Furniture(kComputer, 1, 1, 1, 0, 9010, 9011),
                                      token};
    for (TItemRecord& r : extra) r.Width = r.Height = 1;
    // Added after the loop, which would have set its width back to one cell and so let it fit the
    // rack.
    TItemRecord big = Furniture(kBig, 1, 1, 1, 0, 9010, 9011);
    big.Width = 2;
    extra.push_back(big);
    items.Load(FurnitureTable(extra));
    FloorUnderTheMouse();
    UtensilManage.OwnerId = kOwner;
    for (const char* name : {"9010", "9011"}) h.AddSolidPicture(name, 20, 40, 0x806040);
    ask.Hide();
  }
  // The maid hook is a global, and a failed ASSERT leaves its test before the line that resets it,
  // so it is reset here too.
  ~DropTest() override {
    drag.CancelDrag();
    StarSystemNeighbours.MaidBusy = nullptr;
  }

  uint16_t Place(uint16_t number, const FurnitureRecord& r) {
    return UtensilManage.AddUtensil(r, number, 0);
  }
  TGdUtensil& Sprite(uint16_t slot) { return UtensilManage.Utensils[slot]; }
  // The middle of the picture of the piece in `slot` on the screen, with the player beside
  // the piece: a press there lifts the piece by the middle of its picture, which then follows
  // the mouse.
  TPoint PiecePoint(uint16_t slot) {
    const TGdUtensil& s = Sprite(slot);
    // Calling this moves the player, so the point has to be taken for the piece about to be
    // dragged and not gathered in advance for several.
    player.PosX = s.WorldX;
    player.PosY = s.WorldY;
    return {s.WorldX, s.WorldY + 15};
  }
  // A point inside the floor cell (x, y) on the screen, and inside the picture of a piece
  // standing there: a held piece let go of there is set down in that cell, or onto that piece.
  TPoint DropPoint(int32_t x, int32_t y) const {
    const Point3 at = PlayerHomeGrid().CellToScreen({x, y, 1});
    return {at.x, at.y + 4};
  }
  TPoint DropPoint(uint16_t slot) {
    // The cell is read from the grid's record, which is found by the piece's number and not by its
    // slot.
    const FurnitureRecord& r = PlayerHomeGrid().Record(Sprite(slot).Number);
    return DropPoint(r.X, r.Y);
  }

  TRE_ItemGrid bag{&items, 50, 50};
  TSe_DragItem drag;
  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  // Declared after the objects they point at, so they are destroyed before them.
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  ScopedGlobal<TSe_TalkMsgFormPlus*> d2{AskTalkMsgForm, &ask};
  ScopedGlobal<TRE_ItemGrid*> d3{ItemGrid, &bag};
};

// No frame is run and Drag is not used: the row itself supplies the cell and the wall side, so
// each rule of the drop can be met alone. An empty cell stands for no place to set the piece down.
TEST_F(DropTest, WhatADropOnTheFloorOrWhereItWasPressedDoes) {
  const uint16_t stool = Place(2, Piece(kStool, 33, 35));
  const uint16_t picture = Place(3, Piece(kPicture, 29, 27, 2));
  const uint16_t display = Place(4, Piece(kDisplayCaseItem, 40, 40));
  struct Row {
    const char* what;
    uint16_t slot;
    std::array<int32_t, 3> cell;
    uint8_t side;  // the wall piece's side
    TPoint moved;
    std::vector<std::string> sent;
    int used;
    std::string notice;
  };
  // A use needs the mouse exactly where it was pressed: 2 pixels away the stool is neither used
  // nor moved. The move to (36, 36) sends number 2, then 0x24 twice, level 1 and side 0. The
  // picture has the same cell and an unmoved mouse, yet its side goes from 0 to 1, so it counts as
  // a turn and not as a use.
  const std::vector<Row> rows = {
      {"pressed and released on the same spot: used", stool, {}, 0, {}, {}, 1, ""},
      {"moved and back: nothing", stool, {}, 0, {2, 0}, {}, 0, ""},
      {"moved",
       stool,
       {36, 36, 1},
       0,
       {40, 0},
       {HexBytes("3E 03 02 00 24 00 00 00 24 00 00 00 01 00 00 00 00")},
       0,
       ""},
      {"a wall piece turned in place keeps its cell",
       picture,
       {29, 27, 2},
       1,
       {0, 0},
       {HexBytes("3E 03 03 00 1D 00 00 00 1B 00 00 00 02 00 00 00 01")},
       0,
       ""},
      {"a display case showing an item stays",
       display,
       {36, 36, 1},
       0,
       {40, 0},
       {},
       0,
       "展示平台上有物品，不可移動"_b5},
  };
  // Set for all rows; it holds back the display case but not the stool or the picture.
  UtensilManage.ExhibitItem = 1001;
  for (const Row& r : rows) {
    sent.clear();
    // Selection is the sign that the piece was used, so one left over from the row before would
    // count as a use.
    UtensilManage.SelectedSlot = 0;
    notices.ClearLines();
    TGdUtensil& s = Sprite(r.slot);
    player.PosX = s.WorldX;
    player.PosY = s.WorldY;
    s.MouseDown(ssLeft, s.WorldX, s.WorldY);
    drag.HomeCell = r.cell;
    drag.WallSide = r.side;
    h.input.SetMousePos(s.WorldX + r.moved.X, s.WorldY + r.moved.Y);
    UtensilManage.DropItem(drag, nullptr);
    drag.CancelDrag();
    EXPECT_EQ(sent, r.sent) << r.what;
    EXPECT_EQ(UtensilManage.SelectedSlot == r.slot ? 1 : 0, r.used) << r.what;
    EXPECT_EQ(LastNotice().Text, r.notice) << r.what;
  }
}

TEST_F(DropTest, APieceDroppedOnTheRackGoesIntoItThenTheFloorsRulesRefuseSilently) {
  const uint16_t rack = Place(1, Piece(kRack, 36, 36));
  const uint16_t stool = Place(2, Piece(kStool, 33, 35));
  const uint16_t big = Place(3, Piece(kBig, 40, 40));
  ASSERT_TRUE(h.Drag(PiecePoint(stool), DropPoint(rack)));
  // The request names the stool, 02, and then the rack, 01 00. The drop goes on to the floor's
  // rules afterwards, and these must refuse without a notice, since the piece has already been
  // dealt with.
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("3E 04 02 01 00")}))
      << "the rack's cell is taken: no move follows";
  EXPECT_TRUE(Notices().empty());

  sent.clear();
  // Record is copied, changed and written back, so that the rack now holds stool number 2. The 1
  // is the rack's number, not its slot. The other stool has another number but the same item,
  // which is what the rack refuses.
  FurnitureRecord holder = PlayerHomeGrid().Record(1);
  holder.Children[1] = 2;
  PlayerHomeGrid().SetRecord(1, holder);
  const uint16_t other = Place(5, Piece(kStool, 42, 35));
  h.Drag(PiecePoint(other), DropPoint(rack));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "已有相同的器具，無法放置"_b5);

  sent.clear();
  h.Drag(PiecePoint(big), DropPoint(rack));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "此器具不得置入"_b5) << "two bag cells wide";
}

// The rows share one bin, number 1, and an empty question means that the window has to stay
// hidden. The stool's row must stay last, as its open question is answered after the loop.
TEST_F(DropTest, ABinAsksOrRefuses) {
  const uint16_t bin = Place(1, Piece(kBin, 36, 36));
  const uint16_t rack = Place(2, Piece(kRack, 33, 35));
  const uint16_t recyclable = Place(3, Piece(kRecyclable, 40, 40));
  const uint16_t rented = Place(4, Piece(kRented, 42, 42));
  const uint16_t stool = Place(5, Piece(kStool, 30, 30));
  struct Row {
    const char* what;
    uint16_t slot;
    bool bagFull;
    std::string notice;
    std::string question;  // a part of it
  };
  const std::vector<Row> rows = {
      {"the rack is never recycled", rack, false, "rack\n不可以回收"_b5, ""},
      {"recyclable with room for the token", recyclable, false, "", "回收再生"_b5},
      {"recyclable with a full bag", recyclable, true, "物品欄沒有足夠的空間可供回收"_b5, ""},
      {"rented", rented, false, "", "放棄租用期限"_b5},
      {"anything else", stool, false, "", "且無法再生"_b5},
  };
  for (const Row& r : rows) {
    notices.ClearLines();
    ask.Hide();
    bag.Clear();
    // Fills the 50 slots, which leaves no room for what recycling gives back. PlaceItem gets a
    // copy of the counter, so it cannot disturb the loop.
    if (r.bagFull) {
      for (int slot = 1; slot <= 50; ++slot) {
        int at = slot;
        bag.PlaceItem(kStool, 1, at);
      }
    }
    h.Drag(PiecePoint(r.slot), DropPoint(bin));
    EXPECT_EQ(LastNotice().Text, r.notice) << r.what;
    EXPECT_EQ(ask.Visible, !r.question.empty()) << r.what;
    std::string shown;
    // The question may be broken over several lines, so they are joined before the search.
    for (const std::string& line : ask.Lines) shown += line;
    if (!r.question.empty()) EXPECT_NE(shown.find(r.question), std::string::npos) << r.what;
  }
  EXPECT_TRUE(sent.empty()) << "nothing goes out before the answer";
  ASSERT_TRUE(ask.OnOk);
  // Answers the question still open from the last row: the request carries the stool's number, 05
  // 00, and then the bin's, 01 00.
  ask.OnOk();
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("3E 06 05 00 01 00")}));

  // Making an item: nothing is recycled meanwhile.
  sent.clear();
  notices.ClearLines();
  // With a job running, the same stool that was asked about above is refused before any question.
  player.MakingSlot = 3;
  h.Drag(PiecePoint(stool), DropPoint(bin));
  EXPECT_EQ(LastNotice().Text, "物品製作中，不能回收"_b5);
}

TEST_F(DropTest, TheComputersScheduleKeepsThePlayersOtherPiecesStill) {
  const uint16_t stool = Place(2, Piece(kStool, 33, 35));
  const uint16_t computer = Place(5, Piece(kComputer, 40, 40));
  const std::string refused = "電腦排程製作中，取消動作"_b5;
  struct Row {
    const char* what;
    uint8_t queue;
    int32_t making;
    int32_t makerPet;
    bool onComputer;
    bool refusedHere;
  };
  // Four things must meet for a refusal: queue state 2, a job in MakingSlot, no partner in
  // MakerPetSlot, and a piece other than the computer. Each later row changes one of them from the
  // first.
  const std::vector<Row> rows = {
      {"the schedule has the player making", 2, 3, 0, false, true},
      {"the computer itself stays usable", 2, 3, 0, true, false},
      {"a partner makes the job", 2, 3, 2, false, false},
      {"the schedule only chooses its maker", 1, 3, 0, false, false},
      {"no job runs", 2, 0, 0, false, false},
  };
  for (const Row& r : rows) {
    sent.clear();
    notices.ClearLines();
    player.QueueState = r.queue;
    player.MakingSlot = r.making;
    player.MakerPetSlot = r.makerPet;
    h.Drag(PiecePoint(r.onComputer ? computer : stool), DropPoint(36, 36));
    // Compares with this one notice, so a row that is not refused may still send a move or show
    // something else.
    EXPECT_EQ(LastNotice().Text == refused, r.refusedHere) << r.what;
    if (r.refusedHere) EXPECT_TRUE(sent.empty()) << r.what;
  }
  player.QueueState = 0;
  player.MakingSlot = 0;
  player.MakerPetSlot = 0;
}

TEST_F(DropTest, NothingAtAllWhileTheMaidsMenuIsOpenOrForAGoodsItem) {
  const uint16_t stool = Place(2, Piece(kStool, 33, 35));
  StarSystemNeighbours.MaidBusy = [] { return true; };
  // The drag itself goes through, so the silence comes from the drop and not from a press that
  // missed the piece.
  ASSERT_TRUE(h.Drag(PiecePoint(stool), DropPoint(36, 36)));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
  StarSystemNeighbours.MaidBusy = nullptr;

  TSe_itemObject goods;
  drag.PickUp(&goods);
  // A good cell is given so that the drop is ignored for what is dragged, not for lack of a place.
  // The drag must still end, with its source let go.
  drag.HomeCell = {36, 36, 1};
  UtensilManage.DropItem(drag, nullptr);
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace housing_testing
