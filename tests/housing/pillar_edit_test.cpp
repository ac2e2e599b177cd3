// The owner's pillar editing: the editing window's buttons and the modes they choose, a
// pillar lifted and set down in move mode or taken away in remove mode, and the changes
// sent (65/11) when the window closes and the owner keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "housing/HomeAdornForm.h"
#include "housing/HomeState.h"
#include "housing/HousingInstall.h"
#include "housing/PillarManage.h"
#include "housing/housing_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/se_ItemObject.h"
#include "world/CY_Map.h"

namespace housing_testing {
namespace {

constexpr uint16_t kEditCorner = 39063;

using testing_support::HexBytes;

class PillarEditTest : public HomeTest {
 protected:
  PillarEditTest() {
    items.Load(FurnitureTable({Furniture(kEditCorner, 1, 1, 1, 0, 9030, 9031)}));
    FloorUnderTheMouse();
    UtensilManage.OwnerId = kOwner;
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
    PillarManage().ToolNumber = 7;
    for (const char* name :
         {"Btn_Close_s_1", "Btn_Close_1", "Btn_AddNew_1", "Btn_Move_1", "Btn_Remove_1"})
      h.AddSolidPicture(name, 56, 20, 0x808080);
    h.AddSolidPicture("Form_HomeAdorn_1", 223, 223, 0x404040);
    for (const char* name : {"9030", "9031"}) h.AddSolidPicture(name, 20, 40, 0x806040);
    // The view scrolled so that the pillars lie left of the editing window.
    map.ViewX = 300;
    ask.Hide();
  }
  ~PillarEditTest() override {
    drag.CancelDrag();
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
  }

  TMap map;
  ScopedGlobal<TMap*> mapGlobal{Map, &map};

  uint8_t Cell(int column, int row) const {
    return PlayerHomeGrid().GetCellOwner({column + 28, row + 26, 1}, 0);
  }
  // The middle of the pillar's picture on the screen: a press there grabs the picture by its
  // centre, which then follows the mouse.
  TPoint PillarPoint(int column, int row) {
    const THomePillar* p = PillarManage().Pillar(column, row, 0);
    return p ? TPoint{p->PixelX - map.ViewX, p->PixelY + 15 - map.ViewY} : TPoint{};
  }
  // A point inside the floor cell (column, row) on the screen.
  TPoint CellPoint(int column, int row) const {
    const Point3 at = PlayerHomeGrid().CellToScreen({column + 28, row + 26, 1});
    return {at.x - map.ViewX, at.y + 4 - map.ViewY};
  }

  TSe_DragItem drag;
  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  TRe_HomeAdornForm& window = h.AddWindow<TRe_HomeAdornForm>();
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  ScopedGlobal<TSe_TalkMsgFormPlus*> d2{AskTalkMsgForm, &ask};
  ScopedGlobal<TRe_HomeAdornForm*> d3{Re_HomeAdornForm, &window};
};

TEST_F(PillarEditTest, TheWindowsButtonsChooseTheModesAndClosingEndsTheEditing) {
  window.Show();
  EXPECT_EQ(window.Left, 577);
  EXPECT_EQ(window.Top, 327);
  EXPECT_EQ(window.Width, 223);
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kAddMode) << "shown: add mode";
  struct Row {
    const char* button;
    TSe_FixedButton* pressed;
    uint8_t mode;
  };
  for (const Row& r : std::vector<Row>{{"move", window.MoveButton, TPillarManage::kMoveMode},
                                       {"remove", window.RemoveButton, TPillarManage::kRemoveMode},
                                       {"add", window.AddButton, TPillarManage::kAddMode}}) {
    h.ClickOn(*r.pressed);
    EXPECT_EQ(PillarManage().Mode, r.mode) << r.button;
  }
  // Nothing changed: the close button ends the editing and the window goes, nothing asked.
  h.ClickOn(*window.CloseButton);
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kNoMode);
  EXPECT_FALSE(window.Visible);
  EXPECT_FALSE(ask.Visible);
  EXPECT_TRUE(sent.empty());

  // The small close button does the same after a change, but asks first.
  window.Show();
  EXPECT_FALSE(h.ClickAt(CellPoint(2, 1))) << "a press on the floor is the world's";
  ASSERT_TRUE(PillarManage().HasPillar(2, 1, 0)) << "add mode: a pillar set on the floor";
  h.ClickOn(*window.SmallClose);
  EXPECT_TRUE(ask.Visible);
  EXPECT_TRUE(window.Visible) << "open until the owner answers";
}

TEST_F(PillarEditTest, MoveModeLiftsAPillarAndSetsItDownOnAFreeCell) {
  TPillarManage& p = PillarManage();
  ASSERT_TRUE(p.PlacePillar(5, 5, 0));
  ASSERT_TRUE(p.PlacePillar(9, 5, 0));
  window.Show();
  p.SetMode(TPillarManage::kMoveMode);
  struct Row {
    const char* what;
    int toColumn;
    bool held;
    bool moves;
  };
  for (const Row& r : std::vector<Row>{{"on its own cell: nothing", 5, false, false},
                                       {"on the other pillar: nothing", 9, false, false},
                                       {"held still by the server: nothing", 7, true, false}}) {
    player.HoldStill = r.held ? 1 : 0;
    EXPECT_TRUE(h.Drag(PillarPoint(5, 5), CellPoint(r.toColumn, 5))) << r.what;
    EXPECT_EQ(drag.Source.get(), nullptr) << r.what << ": nothing stays held";
    EXPECT_TRUE(p.HasPillar(5, 5, 0)) << r.what;
    EXPECT_TRUE(p.Pillar(5, 5, 0)->Visible) << r.what << ": the lifted sprite shows again";
    EXPECT_EQ(Cell(5, 5), 201) << r.what;
  }
  player.HoldStill = 0;
  EXPECT_TRUE(h.Drag(PillarPoint(5, 5), CellPoint(7, 5)));
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_FALSE(p.HasPillar(5, 5, 0));
  EXPECT_TRUE(p.HasPillar(7, 5, 0));
  EXPECT_EQ(Cell(5, 5), 0);
  EXPECT_EQ(Cell(7, 5), 201);

  // Closing keeps the move: one changed byte (byte 9: column 5 -> 7 of row 5) as a pair.
  window.Hide();
  ASSERT_TRUE(ask.Visible);
  ask.OnOk();
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("41 0B 07 00 02 09 40")}));
  EXPECT_FALSE(window.Visible);
}

TEST_F(PillarEditTest, RemoveModeTakesThePressedPillarAndCancelBringsItBack) {
  TPillarManage& p = PillarManage();
  ASSERT_TRUE(p.PlacePillar(5, 5, 0));
  window.Show();
  // Add mode: a press on a pillar is the floor's, whose cell is taken: nothing changes.
  EXPECT_FALSE(h.ClickAt(PillarPoint(5, 5)));
  EXPECT_TRUE(p.HasPillar(5, 5, 0)) << "add mode: a press on a pillar does nothing";
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_EQ(Cell(5, 5), 201);

  p.SetMode(TPillarManage::kRemoveMode);
  EXPECT_TRUE(h.ClickAt(PillarPoint(5, 5)));
  EXPECT_FALSE(p.HasPillar(5, 5, 0));
  EXPECT_EQ(Cell(5, 5), 0);

  // Another player's home: the press does nothing.
  ASSERT_TRUE(p.PlacePillar(6, 6, 0));
  UtensilManage.OwnerId = kOwner + 1;
  EXPECT_TRUE(h.ClickAt(PillarPoint(6, 6)));
  EXPECT_TRUE(p.HasPillar(6, 6, 0));
  UtensilManage.OwnerId = kOwner;

  window.Hide();
  ASSERT_TRUE(ask.Visible);
  ask.OnCancel();
  EXPECT_TRUE(p.HasPillar(5, 5, 0));
  EXPECT_FALSE(p.HasPillar(6, 6, 0));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(window.Visible);
}

}  // namespace
}  // namespace housing_testing

namespace housing_testing {
namespace {

constexpr uint16_t kDecorationTool = 39065;
constexpr uint16_t kTurningSeat = 39116;  // lets the player turn while using it

class UtensilPressTest : public HomeTest {
 protected:
  UtensilPressTest() {
    items.Load(FurnitureTable({Furniture(kDecorationTool, 1, 1, 1, 0, 9040, 9041),
                               Furniture(kTurningSeat, 1, 1, 1, 0, 9042, 9043)}));
    grid.StandardSetup(&items);
    FloorUnderTheMouse();
    for (const char* name : {"9040", "9041", "9042", "9043"})
      h.AddSolidPicture(name, 20, 40, 0x806040);
    UtensilManage.OwnerId = kOwner;
    PillarManage().Mode = TPillarManage::kNoMode;
    PillarManage().ToolNumber = 0;
  }
  ~UtensilPressTest() override {
    drag.CancelDrag();
    PillarManage().Mode = TPillarManage::kNoMode;
    PillarManage().ToolNumber = 0;
  }

  TSe_DragItem drag;
  TRe_HomeAdornForm& window = h.AddWindow<TRe_HomeAdornForm>();
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  ScopedGlobal<TRe_HomeAdornForm*> d3{Re_HomeAdornForm, &window};
};

TEST_F(UtensilPressTest, TheDecorationUtensilPressedAndReleasedOpensThePillarWindow) {
  const uint16_t slot = UtensilManage.AddUtensil(Piece(kDecorationTool, 33, 35), 5, 0);
  const TGdUtensil& s = UtensilManage.Utensils[slot];
  player.PosX = s.WorldX;
  player.PosY = s.WorldY;
  // Pressed and let go of where it stands, by the middle of its picture.
  ASSERT_TRUE(h.ClickAt(s.WorldX, s.WorldY + 15));
  EXPECT_TRUE(window.Visible);
  EXPECT_EQ(PillarManage().ToolNumber, 5) << "the request names the utensil it came through";
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kAddMode);
}

TEST_F(UtensilPressTest, ARightPressTurnsThePlayerOnlyOnAUtensilThatAllowsIt) {
  const uint16_t seat = UtensilManage.AddUtensil(Piece(kTurningSeat, 33, 35), 3, 0);
  const uint16_t tool = UtensilManage.AddUtensil(Piece(kDecorationTool, 40, 40), 4, 0);
  ASSERT_NE(seat, 0);
  ASSERT_NE(tool, 0);
  player.PosX = 400;
  player.PosY = 300;
  struct Row {
    const char* what;
    uint16_t using_;
    uint8_t walkLock;
    bool taken;
    bool turned;
  };
  for (const Row& r : std::vector<Row>{{"no utensil: not taken", 0, 0, false, false},
                                       {"a utensil that keeps the facing", 4, 0, true, false},
                                       {"held still by the server", 3, 1, true, false},
                                       {"a utensil that lets the player turn", 3, 0, true, true}}) {
    player.Frame = 4;  // facing down
    player.UseUtensil = r.using_;
    player.WalkLock = r.walkLock;
    EXPECT_EQ(UtensilRightPress(100, 300), r.taken) << r.what;
    EXPECT_EQ(player.Frame != 4, r.turned) << r.what;
  }
  player.UseUtensil = 0;
  player.WalkLock = 0;
}

}  // namespace
}  // namespace housing_testing
