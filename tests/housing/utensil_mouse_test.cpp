// The utensils under the mouse: the front-to-back pass that hovers one piece, the press that
// takes a piece up into the drag item, the right click's refusals and question, the name
// label, the picture cycles, the drag's cell and wall spot, and a room with a hovered piece
// as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "graphics/draw_target.h"
#include "housing/GoodsItems.h"
#include "housing/HomeDrag.h"
#include "housing/housing_fixture.h"
#include "items/VehicleForms.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

// The fixture paints whole pictures in these two colours, so a test can tell a lit or ghosted
// piece from a plain one by reading a single pixel. The room picture at the end also depends on
// them: changing a value changes its golden hash.
constexpr uint32_t kTableRgb = 0x9C6A3C;
constexpr uint32_t kStoolRgb = 0x8C6A2C;
constexpr uint16_t kCapsuleMachine = 39057;
constexpr uint16_t kCounted = 39074;   // keeps a use counter
constexpr uint16_t kManyUses = 39097;  // keeps one too, with more uses than counter steps
constexpr uint16_t kDisplayPlatform = 39001;
constexpr uint16_t kExhibited = 48016;  // a vehicle of 32 x 32 pixels, drawn without an offset

using testing_support::HexBytes;

// The home with real pictures in the cache (120 x 300, solid), the drag item and the input
// device of the harness, and the utensil talk box for the right click's question.
class MouseTest : public HomeTest {
 protected:
  // The item table is loaded before the grid is set up on it. The furniture added here shares
  // pictures 9010 and 9011, the second being the turned view, so both must be in the cache before
  // a test places a piece.
  MouseTest() {
    TItemRecord counted = Furniture(kCounted, 1, 1, 1, 0, 9010, 9011);
    counted.UseCount = 5;
    TItemRecord many = Furniture(kManyUses, 1, 1, 1, 0, 9010, 9011);
    many.UseCount = 300;
    items.Load(FurnitureTable({Furniture(kCapsuleMachine, 1, 1, 1, 0, 9010, 9011), counted, many,
                               Furniture(kDisplayPlatform, 1, 1, 1, 0, 9010, 9011),
                               PlainItem(kExhibited, 30)}));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
    for (const auto& [name, rgb] :
         std::vector<std::pair<std::string, uint32_t>>{{"9000", kTableRgb},
                                                       {"9001", kTableRgb},
                                                       {"9004", 0x4C8ACC},
                                                       {"9005", 0x4C8ACC},
                                                       {"9008", 0x6C7ACC},
                                                       {"9010", kStoolRgb},
                                                       {"9011", kStoolRgb}})
      h.AddSolidPicture(name, 120, 300, rgb);
    // Reads the cache through the global at call time and answers -1 when there is none. The
    // picture cycle test replaces this hook with one of its own.
    UtensilManage.PictureIndex = [](const std::string& name) {
      return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
    };
    // Goes straight to the cache, so it needs a live cache and an index that the lookup above has
    // found.
    UtensilManage.PictureSize = [](int32_t picture) {
      return TPoint{CachePicDB->GetPicWidth(picture), CachePicDB->GetPicHeight(picture)};
    };
    // The talk box starts hidden and no slot is selected, so a visible box or a changed slot later
    // can come only from the click under test.
    talk.Hide();
    UtensilManage.SelectedSlot = 0;
  }
  // A destructor's body runs before the members are torn down, so the drag is cancelled while
  // DragItem still points at it.
  ~MouseTest() override { drag.CancelDrag(); }

  // The number is the piece's own, chosen by the test; the result is the slot the manager gave it.
  // The two are not interchangeable: Sprite and LabelText take the slot, while the move request
  // carries the number. Tests read slot 0 as not placed.
  uint16_t Place(uint16_t number, const FurnitureRecord& r) {
    return UtensilManage.AddUtensil(r, number, 0);
  }
  // Hands out the manager's own element rather than a copy, so a reference taken once shows what
  // later passes and presses do to the piece.
  TGdUtensil& Sprite(uint16_t slot) { return UtensilManage.Utensils[slot]; }
  // The mouse at a screen point and the pass run over it.
  void Hover(int32_t x, int32_t y, bool pillar = false) {
    // The pass reads the mouse from the device, so the position is set first. The stop object is
    // cleared as well, otherwise the piece found by the previous call would still hold the mouse.
    h.input.SetMousePos(x, y);
    h.input.ClearStopObject();
    UtensilManage.TrackMouse(h.input, pillar);
  }

  TSe_DragItem drag;
  TSe_TalkMsgFormPlus& talk = h.AddWindow<TSe_TalkMsgFormPlus>();
  // The globals are declared after the objects they point to. Members are destroyed in reverse
  // order, so the globals go first and the drag item and talk box outlive them.
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  ScopedGlobal<TSe_TalkMsgFormPlus*> d2{UtensilTalkMsgForm, &talk};
};

// One pair of pieces goes through four passes, and each pass must also undo the hover left by the
// one before it. The stool stands two rows further to the front than the table.
TEST_F(MouseTest, TheFrontPieceUnderTheMouseTakesItAndTheOneBehindIsNotHovered) {
  const uint16_t table = Place(1, Piece(kTable, 33, 33));
  const uint16_t stool = Place(2, Piece(kStool, 33, 35));
  const TGdUtensil& s = Sprite(stool);
  const TGdUtensil& t = Sprite(table);
  // The stool's picture reaches up over the table's: the point lies in both.
  const int32_t x = s.WorldX;
  const int32_t y = s.WorldY - 100;
  // Guards the setup: 60 is half the picture's width of 120, so the point really lies in the
  // table's picture too. Without this, an unhovered table could simply mean that the mouse had
  // missed it.
  ASSERT_TRUE(x >= t.WorldX - 60 && x < t.WorldX + 60 && y >= t.WorldY - 135);
  Hover(x, y);
  EXPECT_TRUE(s.Hovered);
  EXPECT_FALSE(t.Hovered);
  EXPECT_EQ(h.input.FStopObject.get(), &s);

  // This point lies low in the table's picture and outside the stool's, so the hover has to pass
  // from one piece to the other.
  Hover(t.WorldX, t.WorldY + 160);
  EXPECT_FALSE(s.Hovered);
  EXPECT_TRUE(t.Hovered) << "the table alone under the mouse";

  // The same point as the first pass, where the stool won; the pillar flag is the one difference.
  // The stop object stays null because the helper cleared it and the pass set nothing.
  Hover(x, y, true);
  EXPECT_FALSE(s.Hovered) << "a pillar under the mouse takes it from every piece";
  EXPECT_FALSE(t.Hovered);
  EXPECT_EQ(h.input.FStopObject.get(), nullptr);

  // Again the first point, now without a pillar, so the fight alone explains why the stool is not
  // hovered.
  player.InFight = 1;
  Hover(x, y);
  EXPECT_FALSE(s.Hovered) << "no pass in a fight";
}

// The stool is placed turned, so the drag item has to pick up the turned picture and the turn
// itself, not the defaults.
TEST_F(MouseTest, APressInTheOwnHomeTakesThePieceUpIntoTheDragItem) {
  const uint16_t slot = Place(1, Piece(kStool, 33, 35, 1, 1));
  TGdUtensil& s = Sprite(slot);
  Hover(s.WorldX, s.WorldY);
  ASSERT_TRUE(s.Hovered);
  // Pressing three pixels beside the piece's own point makes the recorded press position differ
  // from WorldX, so storing the wrong one of the two would show.
  s.MouseDown(ssLeft, s.WorldX + 3, s.WorldY);
  EXPECT_EQ(drag.Source.get(), &s);
  EXPECT_EQ(drag.ItemId, kStool);
  EXPECT_EQ(drag.Tag, slot);
  EXPECT_EQ(drag.PicIndex, CachePicDB->GetPicIndex("9011")) << "the turned view's picture";
  EXPECT_EQ(drag.WallSide, 1) << "the turn travels with the drag";
  // All zeros means that no cell has been chosen yet. A release in this state sends no move.
  EXPECT_EQ(drag.HomeCell, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_TRUE(drag.Visible);
  EXPECT_TRUE(drag.Held());
  EXPECT_TRUE(drag.OnRelease != nullptr);
  EXPECT_EQ(h.input.DragObject.get(), &drag);
  EXPECT_FALSE(s.Visible) << "the widget hides for the drag";
  EXPECT_EQ(s.Shown, 1) << "the piece stays drawn where it stands";
  // The release is compared with this point: letting go exactly here counts as a use, and one
  // pixel away does not.
  EXPECT_EQ(s.PressX, s.WorldX + 3);
  EXPECT_EQ(s.PressY, s.WorldY);
}

// Each row changes the home's owner and leaves the player as is, so kOwner + 1 turns the player
// into a visitor. The capsule machine is the one piece here that a visitor may take up, and
// sitting on a piece stops even the owner.
TEST_F(MouseTest, WhoMayPressWhichPiece) {
  struct Row {
    const char* what;
    int32_t owner;
    bool seated;
    bool dragged;
  };
  const std::vector<Row> rows = {
      {"owner", kOwner, false, true},
      {"visitor", kOwner + 1, false, false},
      {"visitor at a capsule machine", kOwner + 1, false, true},
      {"owner seated on it", kOwner, true, false},
  };
  for (const Row& r : rows) {
    // Rows share the manager, the grid and the drag item. Without this reset, a source left by the
    // row before could pass for this row's, and cell 33, 33 would still be taken. The owner is set
    // after the reset.
    drag.CancelDrag();
    UtensilManage.ResetForScene();
    grid.Clear();
    UtensilManage.OwnerId = r.owner;
    // The piece is picked by the row's label: any text containing "capsule" gets the machine, the
    // others a bed. Rewording a label can therefore change what the row tests.
    const bool capsule = std::string(r.what).find("capsule") != std::string::npos;
    const uint16_t slot = Place(1, Piece(capsule ? kCapsuleMachine : kBed, 33, 33));
    // Seats the player on piece 1, the one just placed; 0 means not seated.
    player.SeatUtensil = r.seated ? 1 : 0;
    TGdUtensil& s = Sprite(slot);
    s.MouseDown(ssLeft, s.WorldX, s.WorldY);
    EXPECT_EQ(drag.Source.get() == &s, r.dragged) << r.what;
  }
}

// Covers the reach limit from both sides, then what the two answers of the question do for a floor
// piece and for a wall piece.
TEST_F(MouseTest, TheRightClickRefusesAPieceTooFarAndAsksAboutOneInReach) {
  const uint16_t slot = Place(1, Piece(kStool, 33, 35));
  TGdUtensil& s = Sprite(slot);
  // A marker value that no piece here uses, so a refusal that still touched the selection would
  // show.
  UtensilManage.SelectedSlot = 77;
  // One pixel beyond the reach: 171 is refused here, and 170 is accepted below, so the limit
  // itself still counts as in reach.
  player.PosX = s.WorldX + 171;
  player.PosY = s.WorldY;
  s.RightMouseUp(0, s.WorldX, s.WorldY);
  EXPECT_EQ(Notices(), std::vector<std::string>{"距離太遠"_b5});
  EXPECT_EQ(UtensilManage.SelectedSlot, 77) << "nothing chosen";
  EXPECT_FALSE(talk.Visible);

  player.PosX = s.WorldX + 170;
  s.RightMouseUp(0, s.WorldX, s.WorldY);
  EXPECT_EQ(UtensilManage.SelectedSlot, slot);
  ASSERT_TRUE(talk.Visible) << "the question";
  // The box holds its text in separate lines; joining them keeps the check independent of where
  // the text wraps.
  std::string shown;
  for (const std::string& line : talk.Lines) shown += line;
  EXPECT_EQ(shown, "所選取的器具為"_b5 + std::string("F39304") + ", 你想要? "_b5);
  std::vector<std::string> chosen;
  // Both links record their name instead of acting, so the order of the entries shows which answer
  // leads to which action.
  HousingLinks.TurnPiece = [&chosen] { chosen.push_back("turn"); };
  HousingLinks.PutAwayPiece = [&chosen] { chosen.push_back("put away"); };
  // For a floor piece OnOk turns it and OnClose puts it away. The wall piece below has its
  // put-away on OnOk and leaves OnClose empty, so the meaning of OnOk depends on the piece.
  ASSERT_TRUE(talk.OnOk && talk.OnClose);
  talk.OnOk();
  talk.OnClose();
  EXPECT_EQ(chosen, (std::vector<std::string>{"turn", "put away"}));

  // A wall piece is not turned this way: its question offers only the put-away.
  const uint16_t wall = Place(2, Piece(kPicture, 36, 27, 1));
  ASSERT_NE(wall, 0);
  TGdUtensil& w = Sprite(wall);
  // Moves the player to the wall piece, so that the distance cannot refuse the click.
  player.PosX = w.WorldX;
  player.PosY = w.WorldY;
  chosen.clear();
  w.RightMouseUp(0, w.WorldX, w.WorldY);
  ASSERT_TRUE(talk.OnOk);
  EXPECT_FALSE(talk.OnClose);
  talk.OnOk();
  EXPECT_EQ(chosen, std::vector<std::string>{"put away"});
}

// The two kinds of piece keep their goods in different places: a link at index 4 blocks the first
// and one at index 10 the second. Any check for goods has to look as far as the place its kind
// uses.
TEST_F(MouseTest, GoodsMustComeOutBeforeTheRightClickAsks) {
  struct Row {
    uint16_t item;
    size_t place;
    std::string notice;
  };
  const std::vector<Row> rows = {
      {39059, 4, "請把販售的物品收起來，才可回收器具"_b5},
      {39057, 10, "請把販售的物品收起來，才可回收器具"_b5},
  };
  for (const Row& r : rows) {
    // A piece built on its own, outside the manager. Its slot index of 5 differs from the
    // selection's starting 0, so a click that wrongly chose it would be seen.
    TGdUtensil s;
    s.ItemId = r.item;
    s.SlotIndex = 5;
    s.Links[r.place] = 3;
    // Both rows expect the same text, so a notice left from the first would spoil the check of the
    // second.
    notices.ClearLines();
    s.RightMouseUp(0, 0, 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{r.notice}) << r.item;
    EXPECT_EQ(UtensilManage.SelectedSlot, 0);
  }
}

// The display platform with a vehicle on show: its right click asks the server to take the
// vehicle off (62/49: the shown vehicle's word, then two zero counts), and asks nothing else.
TEST_F(MouseTest, TheDisplayPlatformsRightClickTakesItsVehicleOff) {
  InstallVehicleWindowMessages(connect);
  TUseApronForm& apron = h.AddWindow<TUseApronForm>();
  ScopedGlobal<TUseApronForm*> g0{UseApronForm, &apron};
  TGdUtensil& platform = Sprite(Place(4, Piece(kDisplayPlatform, 36, 36)));
  player.PosX = platform.WorldX;
  player.PosY = platform.WorldY;
  UtensilManage.ExhibitItem = kExhibited;
  // The two bytes differ so that their order shows: 0x0203 goes out low byte first as 03 02. The
  // eight zero bytes after it are the two counts, four bytes each.
  UtensilManage.ExhibitPlaced = 0x0203;
  platform.RightMouseUp(0, platform.ScreenX, platform.ScreenY);
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("3E 31 03 02 00 00 00 00 00 00 00 00")});
  EXPECT_FALSE(talk.Visible);

  // An empty platform asks what to do with the piece.
  sent.clear();
  // Zero means nothing is on show. The exhibit's item number stays set, so it is this word that
  // decides between the request and the question.
  UtensilManage.ExhibitPlaced = 0;
  platform.RightMouseUp(0, platform.ScreenX, platform.ScreenY);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(talk.Visible);
}

// The exhibit lies on the display platform: under the mouse it takes the pointer from the
// platform and is drawn lit.
TEST_F(MouseTest, TheExhibitTakesTheMouseBeforeItsPlatform) {
  // The exhibit is drawn from its item's icon, and the assert below confirms that the item table
  // resolves to this very picture.
  const int32_t icon = h.AddSolidPicture("700", 32, 32, 0x203040);
  ASSERT_EQ(items.GetIconIndex(kExhibited), icon);
  const uint16_t slot = Place(4, Piece(kDisplayPlatform, 31, 29));
  ASSERT_NE(slot, 0);
  TGdUtensil& platform = Sprite(slot);
  UtensilManage.ExhibitItem = kExhibited;
  UtensilManage.ExhibitShown = 1;
  ASSERT_TRUE(UtensilManage.PlaceExhibit(4));
  TExhibitFurItem& exhibit = ExhibitItem();
  // Drawn at the platform's exhibit point less half its size, 35 lower (105-pixel rule).
  const int32_t x = UtensilManage.ExhibitMapX - 16;
  const int32_t y = UtensilManage.ExhibitMapY + 35;
  // Keeps the sampled pixel, ten in from the corner, inside the frame; the lambda below indexes
  // the buffer without a check of its own.
  ASSERT_TRUE(x >= 0 && x + 10 < 800 && y >= 0 && y + 10 < 600) << x << ", " << y;
  std::vector<uint16_t> frame(800 * 600, 0);
  // The last value is the row length in bytes: 800 pixels of two bytes make 1600.
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  // Clears the frame before drawing, so the two samples are independent. Drawing the platform's
  // slot draws its exhibit too, and the sample lies within the exhibit's 32 x 32 pixels.
  const auto pixel = [&] {
    std::fill(frame.begin(), frame.end(), uint16_t{0});
    UtensilManage.DrawUtensil(slot, 0, 0, 0, 0, target);
    return frame[static_cast<size_t>((y + 10) * 800 + x + 10)];
  };
  // A point well off the exhibit gives the unlit colour to compare with.
  Hover(x - 40, y - 250);
  EXPECT_FALSE(exhibit.Hovered);
  const uint16_t plain = pixel();

  Hover(x + 4, y + 4);
  EXPECT_TRUE(exhibit.Hovered);
  EXPECT_EQ(h.input.FStopObject, &exhibit);
  EXPECT_FALSE(platform.Hovered);
  EXPECT_NE(pixel(), plain) << "the exhibit is drawn lit";
}

// A piece without a use counter is labelled with its bare name; the counted form has its own test
// below.
TEST_F(MouseTest, TheLabelNamesThePieceAndItsUsesLeft) {
  const uint16_t slot = Place(1, Piece(kBed, 33, 33));
  EXPECT_EQ(UtensilManage.LabelText(slot), "F39303");
  const TGdUtensil& s = Sprite(slot);
  // Two wide, three deep, one high; a name of six bytes.
  EXPECT_EQ(UtensilManage.LabelPlace(slot, 10, 20),
            (TPoint{s.WorldX + 15 * (2 - 3) - 24 - 10, s.WorldY - 20 - 30 - 16}));
}

TEST_F(MouseTest, TheLabelIsDrawnForTheHoveredPieceOfThePlayersFloorOnly) {
  const uint16_t near = Place(1, Piece(kBed, 33, 33));
  const uint16_t upstairs = Place(2, Piece(kStool, 36, 45, 1, 0, 1));
  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  // Counts pure green pixels in a 60 x 16 box at the label's place. The box is clamped to the
  // frame, so a label partly outside it reads no foreign memory.
  const auto greenIn = [&frame](TPoint at) {
    int count = 0;
    for (int32_t y = std::max(at.Y, 0); y < std::min(at.Y + 16, 600); ++y)
      for (int32_t x = std::max(at.X, 0); x < std::min(at.X + 60, 800); ++x)
        if (frame[static_cast<size_t>(y * 800 + x)] == 0x07E0) ++count;
    return count;
  };
  Sprite(upstairs).Hovered = true;  // left over from the other floor
  // A view offset of 300 brings the upstairs label into the frame. The assert then keeps its whole
  // 60-pixel box inside, since 740 + 60 = 800; otherwise a count of zero would prove nothing.
  const TPoint upstairsLabel = UtensilManage.LabelPlace(upstairs, 0, 300);
  ASSERT_TRUE(upstairsLabel.X > 0 && upstairsLabel.X < 740 && upstairsLabel.Y > 0 &&
              upstairsLabel.Y < 580);
  UtensilManage.DrawNameLabels(0, 300, target);
  EXPECT_EQ(greenIn(upstairsLabel), 0);
  // Only the player's floor changes between the two draws, so it alone decides whether the label
  // appears.
  player.HomeFloor = 1;
  UtensilManage.DrawNameLabels(0, 300, target);
  EXPECT_GT(greenIn(upstairsLabel), 0) << "seen from its own floor";
  // Wipes the upstairs label and returns to the ground floor, so the green counted next belongs to
  // the near piece.
  std::fill(frame.begin(), frame.end(), 0);
  player.HomeFloor = 0;
  Hover(Sprite(near).WorldX, Sprite(near).WorldY);
  ASSERT_TRUE(Sprite(near).Hovered);
  UtensilManage.DrawNameLabels(0, 0, target);
  EXPECT_GT(greenIn(UtensilManage.LabelPlace(near, 0, 0)), 0) << "the name in green";
}

TEST_F(MouseTest, ThePiecesThatCountTheirUsesTellHowManyAreLeft) {
  FurnitureRecord r = Piece(kCounted, 33, 33);
  // State is the running counter. At 50 steps a use, 100 stands for two uses spent of five, which
  // leaves three.
  r.State = 100;
  const uint16_t slot = Place(1, r);
  // 250 div 5 = 50 counter steps a use; (250 - 100) div 50 = 3.
  EXPECT_EQ(UtensilManage.LabelText(slot), "F39074(有效次數:"_b5 + "3" + "次)"_b5);
  // 250 div 300 is 0 counter steps a use: no count to tell, rather than a division by zero.
  const uint16_t many = Place(2, Piece(kManyUses, 36, 36));
  EXPECT_EQ(UtensilManage.LabelText(many), "F39097");
}

// The press and the release of a dragged piece: a move or turn asks the server (62/3), the
// same spot uses the piece, a place the grid refuses sends nothing.
TEST_F(MouseTest, ADroppedPieceIsAskedToMoveOrIsUsedWhereItWasPressed) {
  Place(1, Piece(kTable, 33, 30));
  const uint16_t slot = Place(2, Piece(kStool, 33, 35));
  TGdUtensil& s = Sprite(slot);
  // A use hands the piece to the use rules as the selected one.
  const auto usedCount = [&slot] { return UtensilManage.SelectedSlot == slot ? 1 : 0; };
  // Standing at the stool keeps the player within reach of it.
  player.PosX = s.WorldX;
  player.PosY = s.WorldY;
  struct Row {
    const char* what;
    std::array<int32_t, 3> cell;
    TPoint release;  // from the press point
    std::vector<std::string> sent;
    int used;
  };
  // The request reads: 3E 03 for 62/3, 02 00 for piece number 2, then column 36, row 36 and level
  // 1 as four-byte values (24 hex is 36), and a last byte 0 for unturned. The second row aims at
  // the cell where the table stands.
  const std::vector<Row> rows = {
      {"moved",
       {36, 36, 1},
       {40, 0},
       {HexBytes("3E 03 02 00 24 00 00 00 24 00 00 00 01 00 00 00 00")},
       0},
      {"onto the table", {33, 30, 1}, {40, 0}, {}, 0},
      {"released where pressed", {0, 0, 0}, {0, 0}, {}, 1},
      {"moved and back", {0, 0, 0}, {1, 0}, {}, 0},
  };
  for (const Row& r : rows) {
    sent.clear();
    UtensilManage.SelectedSlot = 0;
    s.MouseDown(ssLeft, s.WorldX, s.WorldY);
    ASSERT_EQ(drag.Source.get(), &s) << r.what;
    // Set after the press, because the press resets the cell to zeros.
    drag.HomeCell = r.cell;
    // The device and the call get the same release point, so the two agree wherever the position
    // is read.
    h.input.SetMousePos(s.WorldX + r.release.X, s.WorldY + r.release.Y);
    drag.MouseUp(0, s.WorldX + r.release.X, s.WorldY + r.release.Y);
    EXPECT_EQ(sent, r.sent) << r.what;
    EXPECT_EQ(usedCount(), r.used) << r.what;
    EXPECT_EQ(drag.Source.get(), nullptr) << r.what;
    EXPECT_FALSE(drag.Visible) << r.what;
  }

  // Taken away by the server while held: the release does nothing and says nothing.
  sent.clear();
  s.MouseDown(ssLeft, s.WorldX, s.WorldY);
  // The piece goes while the drag still holds it. The cell and the shift of 40 pixels are those of
  // the row that sent a move, so silence here comes from the removal alone.
  ASSERT_TRUE(UtensilManage.RemoveUtensil(2));
  drag.HomeCell = {36, 36, 1};
  drag.MouseUp(0, s.WorldX + 40, s.WorldY);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
}

// Each row lists the pictures in order, ending with the first again to show the wrap. The cycles
// step by two, as the number between belongs to the other view. Piece 39337 cycles only when
// turned, and 39015 keeps its picture.
TEST_F(MouseTest, PiecesThatCycleTheirPictureTakeTheNextOneEvery300Ms) {
  struct Row {
    uint16_t item;
    bool turned;
    std::vector<int32_t> pictures;
  };
  const std::vector<Row> rows = {
      {39443, false, {9876, 9878, 9876}},
      {39443, true, {9877, 9879, 9877}},
      {39447, false, {9886, 9888, 9890, 9886}},
      {39337, true, {9926, 9928, 9930, 9926}},
      {39337, false, {9000, 9000}},
      {39015, false, {9925, 9925}},
  };
  // Makes a picture's index equal to the number in its name, so the rows can list names as plain
  // numbers without a cache.
  UtensilManage.PictureIndex = [](const std::string& name) { return std::stoi(name); };
  for (const Row& r : rows) {
    TGdUtensil s;
    s.ItemId = r.item;
    s.PicIndex = r.pictures[0];
    s.AnimStamp = h.clock.Now();
    for (size_t i = 1; i < r.pictures.size(); ++i) {
      // 299 ms must change nothing and one more must. The next round starts from there, so it also
      // proves that the wait begins anew after a change.
      h.clock.Advance(299);
      UtensilManage.CyclePicture(s, r.turned);
      EXPECT_EQ(s.PicIndex, r.pictures[i - 1]) << r.item << " waits 300 ms";
      h.clock.Advance(1);
      UtensilManage.CyclePicture(s, r.turned);
      EXPECT_EQ(s.PicIndex, r.pictures[i]) << r.item << " step " << i;
    }
  }
}

// Floors 0 and 1 have their back walls at different rows, 0 and 11. A floor without a house still
// gets a row, 25, rather than an error.
TEST_F(MouseTest, TheBackWallLiesBehindTheFloorsFirstRow) {
  EXPECT_EQ(BackWallRow(grid, 0), 0);
  EXPECT_EQ(BackWallRow(grid, 1), 11);
  EXPECT_EQ(BackWallRow(grid, 2), 25) << "no house floor: no walls";
}

// Positions with column 0 or row 0 belong to the walls, the rest to pillars. The corner 0, 0 is
// not tried, which frees it to mean that nothing was found; a search without a hit therefore tries
// 16 + 24 = 40 wall positions.
TEST_F(MouseTest, TheWallSpotIsTheFirstPositionFromTheFrontThatHoldsTheMouse) {
  struct Row {
    const char* what;
    std::vector<std::array<int, 2>> hits;  // positions whose piece holds the mouse
    std::array<int32_t, 2> spot;
    int wallTests;  // wall positions tried
  };
  // Where two positions hold the mouse, the one nearer the front wins: 0, 5 before 3, 0. The count
  // in the last column is checked only for rows that find nothing, so the zeros in the others are
  // unused.
  const std::vector<Row> rows = {
      {"nothing", {}, {0, 0}, 16 + 24},
      {"the front one of two", {{3, 0}, {0, 5}}, {0, 5}, 0},
      {"back wall", {{7, 0}}, {7, 0}, 0},
      {"a pillar before the wall", {{4, 9}, {0, 9}}, {4, 9}, 0},
      {"the corner is no position", {{0, 0}}, {0, 0}, 16 + 24},
  };
  for (const Row& r : rows) {
    TWallSpotTests tests;
    int wallTests = 0;
    const auto held = [&r](int column, int row) {
      for (const auto& hit : r.hits)
        if (hit[0] == column && hit[1] == row) return true;
      return false;
    };
    // Stands in for the picture test on a wall position and checks the arguments too: the back
    // flag must match row 0, and a wall call must lie on one of the two walls.
    tests.Wall = [&](int column, int row, bool back) {
      ++wallTests;
      EXPECT_EQ(back, row == 0) << r.what;
      EXPECT_TRUE(column == 0 || row == 0) << r.what;
      return held(column, row);
    };
    tests.Pillar = [&](int column, int row) {
      EXPECT_TRUE(column >= 1 && row >= 1) << r.what;
      return held(column, row);
    };
    // Starts from a spot that no row expects, so a search without a hit has to write 0, 0 itself.
    drag.WallSpot = {9, 9};
    const bool found = FindWallSpot(drag, grid, 0, tests);
    EXPECT_EQ(drag.WallSpot, r.spot) << r.what;
    EXPECT_EQ(found, r.spot != (std::array<int32_t, 2>{0, 0})) << r.what;
    if (!found) EXPECT_EQ(wallTests, r.wallTests) << r.what;
  }
}

// Floor pieces take the cell under the dragged picture's centre, wall pieces the spot found under
// the mouse. The obstacles go straight into the grid, since the choice of a cell reads nothing
// from the manager's sprites here.
TEST_F(MouseTest, TheDraggedPieceTakesTheCellUnderItsCentreAndSnapsOrStacks) {
  grid.AddFurniture(1, Piece(kTable, 33, 33), false);
  grid.AddFurniture(2, Piece(kStool, 40, 40), false);
  TGdUtensil source;
  struct Row {
    const char* what;
    uint16_t item;
    std::array<int32_t, 3> under;  // the cell under the centre
    std::array<int32_t, 2> spot;
    int32_t mouseShift;  // the mouse left (-) or right (+) of the spot
    int wallLevel;
    std::array<int32_t, 3> cell;
    uint8_t side;
  };
  // Wall spots become cells by adding 28 to the column and 26 to the row: pillar 5, 5 is cell 33,
  // 31. Its left face hangs the picture one row in front, 33, 32, side 0; its right face one
  // column on, 34, 31, side 1. For pillar 5, 6 the front cell 33, 33 is under the table, so the
  // right face is taken although the mouse is left. The vase over the stool shows that a chosen
  // cell need not be free.
  const std::vector<Row> rows = {
      {"a plain piece", kStool, {35, 38, 1}, {0, 0}, 0, 1, {35, 38, 1}, 0},
      {"a vase over the table rests on it", kVase, {34, 34, 1}, {0, 0}, 0, 1, {34, 34, 2}, 0},
      {"a vase over the stool stays on the floor",
       kVase,
       {40, 40, 1},
       {0, 0},
       0,
       1,
       {40, 40, 1},
       0},
      {"a picture on the back wall", kPicture, {36, 29, 1}, {6, 0}, 0, 2, {34, 27, 2}, 0},
      {"a picture on the left wall", kPicture, {30, 36, 1}, {0, 8}, 0, 2, {29, 34, 2}, 1},
      {"a pillar free on both sides, mouse left",
       kPicture,
       {31, 31, 1},
       {5, 5},
       -5,
       1,
       {33, 32, 1},
       0},
      {"a pillar free on both sides, mouse right",
       kPicture,
       {31, 31, 1},
       {5, 5},
       5,
       1,
       {34, 31, 1},
       1},
      {"the table takes the front, mouse left",
       kPicture,
       {31, 31, 1},
       {5, 6},
       -5,
       1,
       {34, 32, 1},
       1},
  };
  for (const Row& r : rows) {
    drag.CancelDrag();
    drag.PickUp(&source);
    drag.ItemId = r.item;
    drag.SetSize(120, 300);
    const Point3 at = grid.CellToScreen({r.under[0], r.under[1], 1});
    // The cell's centre lies half a tile below its top corner.
    drag.SetPosition(at.x - 60, at.y + 15 - 150);
    drag.WallSpot = r.spot;
    // Unturned at the start, so a side of 1 in a row must come from the update.
    drag.WallSide = 0;
    // The same shift of 28 and 26 gives the pillar's screen point; the mouse is then put 5 pixels
    // to either side to choose a face.
    const Point3 spot = grid.CellToScreen({r.spot[0] + 28, r.spot[1] + 26, 1});
    UpdateHomeCell(drag, grid, 0, {}, {spot.x + r.mouseShift, spot.y}, r.wallLevel, 0);
    EXPECT_EQ(drag.HomeCell, r.cell) << r.what;
    EXPECT_EQ(drag.WallSide, r.side) << r.what;
    const Point3 screen = grid.CellToScreen({r.cell[0], r.cell[1], r.cell[2]});
    EXPECT_EQ(drag.CellScreen[0], screen.x) << r.what;
  }

  drag.CancelDrag();
  drag.PickUp(&source);
  drag.ItemId = kPicture;
  drag.WallSpot = {6, 0};
  // A marker cell that must survive the two updates which ought to leave the drag alone.
  drag.HomeCell = {1, 2, 3};
  UpdateHomeCell(drag, grid, 0, {}, {}, 0, 0);
  EXPECT_EQ(drag.HomeCell, (std::array<int32_t, 3>{1, 2, 3})) << "no wall level: no cell";
  TSe_itemObject other;
  drag.PickUp(&other);
  drag.ItemId = kStool;
  UpdateHomeCell(drag, grid, 0, {}, {}, 1, 0);
  EXPECT_EQ(drag.HomeCell, (std::array<int32_t, 3>{1, 2, 3})) << "another sprite keeps its cell";
  // A source of the item cell type is placed like a piece of furniture, unlike the plain item
  // object before it. The side is set to 1 first to show that the update resets it.
  TSe_ItemImage icon;
  drag.PickUp(&icon);
  drag.WallSide = 1;
  UpdateHomeCell(drag, grid, 0, {}, {}, 1, 0);
  EXPECT_NE(drag.HomeCell, (std::array<int32_t, 3>{1, 2, 3})) << "an item cell takes a cell";
  EXPECT_EQ(drag.WallSide, 0) << "an item cell holds its piece unturned";
}

// Compares the whole frame with a stored hash, so a change to the colours, the placement, the
// drawing order or the light shows up here.
TEST_F(MouseTest, ARoomWithAHoveredPiece) {
  Place(1, Piece(kTable, 33, 30));
  Place(2, Piece(kBed, 37, 30));
  const uint16_t stool = Place(3, Piece(kStool, 33, 35));
  const TGdUtensil& s = Sprite(stool);
  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  Hover(s.WorldX, s.WorldY);
  ASSERT_TRUE(s.Hovered);
  // Drawn in slot order, the stool comes last and lies on top at its own point, which is why the
  // sampled pixel is the stool's.
  for (uint16_t slot = 1; slot <= 3; ++slot) UtensilManage.DrawUtensil(slot, 0, 0, 0, 0, target);
  const uint16_t plain = testing_support::UIHarness::PixelOf(kStoolRgb);
  EXPECT_NE(frame[static_cast<size_t>(s.WorldY * 800 + s.WorldX)], plain) << "lit";
  testing_support::ExpectGoldenFrame(frame, "home_hovered_room", 0x664d45b9589a9a25);

  // Taken up, the piece shows a ghost where it stands instead of its light.
  std::vector<uint16_t> ghost(800 * 600, 0);
  const TDrawTarget ghostTarget{ghost.data(), 800, 600, 1600};
  // The press hides the widget but leaves the piece drawn. A fresh buffer keeps the lit picture
  // from mixing with the ghost, so the three colours at this pixel can be compared.
  Sprite(stool).MouseDown(ssLeft, s.WorldX, s.WorldY);
  UtensilManage.DrawUtensil(stool, 0, 0, 0, 0, ghostTarget);
  const uint16_t ghosted = ghost[static_cast<size_t>(s.WorldY * 800 + s.WorldX)];
  EXPECT_NE(ghosted, plain);
  EXPECT_NE(ghosted, frame[static_cast<size_t>(s.WorldY * 800 + s.WorldX)]) << "not the light";
}

}  // namespace
}  // namespace housing_testing
