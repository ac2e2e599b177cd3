// The home on the demo road: through the town's house door the own home's layout stands (a
// table with a vase on it, a wall picture, a sofa and a bed); a click behind the table walks
// round it; the bag's stool let go over the floor asks for its place (62/1) and stands there;
// the mouse over the stool lights it, the stool dragged to another cell asks to move there
// (62/3) and moves, and put away by its right click's question it returns to the bag (62/2).
// The decoration utensil used opens the pillar editing window; a pillar stood on the floor is
// kept through the window's question (65/11).
// Making, as the stores' account (its bag has room): the two waiting jobs queued on the
// computer are made one after the other (the timer over the player, other pieces refused
// while the schedule runs) and delivered into the bag; the house door's question closes the house;
// the music utensil's track is asked for and plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "housing/ComputerForm.h"
#include "housing/HomeAdornForm.h"
#include "housing/HomeState.h"
#include "housing/PillarManage.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_IDPassored.h"
#include "sound/MusicCenter.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "world/CY_Map.h"

namespace home_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

std::string Hex2(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

class HomeRoadTest : public road_test::TDemoRoad {
 protected:
  // The demo account's home, or with `stores` the stores' account's, whose bag has room for
  // what is made.
  void IntoTheHome(bool stores = false) {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    if (stores) {
      ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoStoreAccount, kLoginKey));
    } else {
      ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
    }
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    // The house door pressed: its zone goes out as the press of a door does.
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    const int pieces = peer::kDemoHomePieces + (stores ? peer::kDemoStoreHomePieces : 0);
    ASSERT_TRUE(RunUntil([pieces] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == pieces;
    })) << ::testing::PrintToString(game.Failures());
  }
  // Where a cell's centre is on the screen.
  static TPoint CellOnScreen(int32_t x, int32_t y) {
    const Point3 corner = PlayerHomeGrid().CellToScreen({x, y, 1});
    return TPoint(corner.x - Map->ViewX, corner.y + PlayerHomeGrid().TileHeight / 2 - Map->ViewY);
  }
  static Point3 PlayerCell() {
    return PlayerHomeGrid().ScreenToCell({g_Player->PosX, g_Player->PosY, 1});
  }
  // A screen point over a piece's picture: a drop there is a drop onto that piece.
  static bool OverAPiece(TPoint at) {
    for (TGdUtensil& u : UtensilManage.Utensils)
      if (u.ItemId != 0 && u.HitTest(at.X, at.Y)) return true;
    return false;
  }
  static bool InBag(uint16_t item) {
    for (int s = 1; s <= 50; ++s)
      if (PlayerStores->Bag[s].ItemId == item && PlayerStores->Bag[s].Count != 0) return true;
    return false;
  }
  static bool OnTheTable(const Point3& cell) {
    return PlayerHomeGrid().GetCellOwner({cell.x, cell.y, 1}, 0) == 1;
  }
};

TEST_F(HomeRoadTest, TheLayoutStandsAWalkGoesRoundTheTableAndTheStoolStands) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  EXPECT_TRUE(InOwnHome());
  EXPECT_EQ(g_Player->DoorplateText, "小屋"_b5);
  const TRE_FurnitureMng& grid = PlayerHomeGrid();
  EXPECT_EQ(grid.GetCellOwner({peer::kDemoHomeTableX, peer::kDemoHomeTableY, 1}, 0), 1);
  EXPECT_EQ(grid.GetCellOwner({peer::kDemoHomeTableX + 1, peer::kDemoHomeTableY + 1, 1}, 0), 1);
  EXPECT_EQ(grid.GetCellOwner({peer::kDemoHomeTableX + 1, peer::kDemoHomeTableY + 1, 2}, 0), 2)
      << "the vase stands on the table";
  for (int n = 1; n <= peer::kDemoHomePieces; ++n) {
    const uint16_t slot = UtensilManage.FindByNumber(static_cast<uint16_t>(n));
    ASSERT_NE(slot, 0) << n;
    EXPECT_GE(UtensilManage.Utensils[slot].PicIndex, 0) << "piece " << n << " has its picture";
  }

  // Behind the table, in line with the player: the walk leaves the line round the table.
  Frame();
  const Point3 start = PlayerCell();
  ASSERT_FALSE(OnTheTable(start));
  const Point3 behind{start.x, peer::kDemoHomeTableY - 2, 1};
  Click(CellOnScreen(behind.x, behind.y));
  bool crossed = false;
  ASSERT_TRUE(RunUntil([&] {
    crossed = crossed || OnTheTable(PlayerCell());
    const Point3 at = PlayerCell();
    return at.x == behind.x && at.y == behind.y;
  })) << "from "
      << start.x << "," << start.y << " now " << PlayerCell().x << "," << PlayerCell().y;
  EXPECT_FALSE(crossed) << "the walk crossed the table";
  EXPECT_GE(g_Player->PathCount, 3) << "the way bends round the table";

  // The stool, from the bag onto a free cell in front of the table.
  int stoolSlot = 0;
  ASSERT_TRUE(RunUntil([&] {
    for (int slot = 1; slot <= 50 && stoolSlot == 0; ++slot)
      if (PlayerStores->Bag[slot].ItemId == mapwriters::kSampleStool) stoolSlot = slot;
    return stoolSlot != 0;
  }));
  Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  // A free cell of the floor that shows on the screen beside the bag window and over no
  // piece's picture. Kept well clear of the window: the dragged picture must not touch it.
  const TRect bag = Se_EquipForm2->GetScreenRect();
  const TRect window{bag.Left - 60, bag.Top - 60, bag.Right + 60, bag.Bottom + 60};
  Point3 spot{};
  for (int32_t y = 27; y <= 50 && spot.x == 0; ++y) {
    for (int32_t x = 29; x <= 44 && spot.x == 0; ++x) {
      const TPoint at = CellOnScreen(x, y);
      if (grid.GetCellOwner({x, y, 1}, 0) == 0 && at.X >= 40 && at.X < 760 && at.Y >= 80 &&
          at.Y < 480 && !PointInRectInclusive(at, window) && Point3{x, y, 1} != PlayerCell() &&
          !OverAPiece(at))
        spot = {x, y, 1};
    }
  }
  ASSERT_NE(spot.x, 0);
  const TPoint from = road_test::Middle(Se_EquipForm2->Cells[static_cast<size_t>(stoolSlot)]);
  const TPoint onto = CellOnScreen(spot.x, spot.y);
  const size_t mark = written.size();
  Move(from);
  Frame();
  Button(true, from, 1);
  Move(onto);
  Frame();
  ASSERT_TRUE(DragItem->Visible) << "the stool follows the mouse";
  Button(false, onto, 1);
  ASSERT_TRUE(RunUntil([] { return UtensilManage.PlacedCount == peer::kDemoHomePieces + 1; }))
      << ::testing::PrintToString(WrittenFrom(mark)) << " notice "
      << (Re_TalkMsgFormPlus_1->LineCount > 0
              ? Re_TalkMsgFormPlus_1->NoticeLines[Re_TalkMsgFormPlus_1->LineCount].Text
              : "");
  const std::vector<std::string> sent = WrittenFrom(mark);
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const std::string& m) {
    return m.starts_with("3E 01 " + Hex2(stoolSlot));
  })) << ::testing::PrintToString(sent);
  EXPECT_EQ(grid.GetCellOwner(spot, 0), peer::kDemoHomePieces + 1);

  // The mouse over the stool: it is the piece under the mouse, lit, with its name shown.
  Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
  ASSERT_FALSE(Se_EquipForm2->Visible);
  const uint16_t number = peer::kDemoHomePieces + 1;
  const TGdUtensil& stool = UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  // The sample pictures are drawn in their lowest 120 of 300 rows.
  const TPoint over{stool.WorldX - Map->ViewX, stool.WorldY - Map->ViewY + 100};
  Move(over);
  Frame();
  EXPECT_TRUE(stool.Hovered);
  EXPECT_EQ(InputDevice->FStopObject.get(), &stool);

  // Taken up and let go two cells further on: the move is asked for and the stool stands
  // there once the server has answered.
  Point3 to{};
  for (int32_t dy : {2, -2, 3, -3}) {
    for (int32_t dx : {2, -2, 0}) {
      const Point3 cell{spot.x + dx, spot.y + dy, 1};
      const TPoint at = CellOnScreen(cell.x, cell.y);
      if (to.x == 0 && grid.InFloorRect(cell, 0) && grid.GetCellOwner(cell, 0) == 0 && at.X >= 40 &&
          at.X < 760 && at.Y >= 80 && at.Y < 520 && cell != PlayerCell() && !OverAPiece(at))
        to = cell;
    }
  }
  ASSERT_NE(to.x, 0);
  const size_t moveMark = written.size();
  Button(true, over, 1);
  const TPoint onto2{over.X + CellOnScreen(to.x, to.y).X - CellOnScreen(spot.x, spot.y).X,
                     over.Y + CellOnScreen(to.x, to.y).Y - CellOnScreen(spot.x, spot.y).Y};
  Move(onto2);
  Frame();
  ASSERT_TRUE(DragItem->Visible) << "the stool follows the mouse";
  EXPECT_EQ(DragItem->HomeCell, (std::array<int32_t, 3>{to.x, to.y, 1}));
  Button(false, onto2, 1);
  ASSERT_TRUE(RunUntil([&] { return grid.GetCellOwner(to, 0) == number; }))
      << ::testing::PrintToString(WrittenFrom(moveMark));
  const std::vector<std::string> moves = WrittenFrom(moveMark);
  EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const std::string& m) {
    return m.starts_with("3E 03 " + Hex2(number) + " 00");
  })) << ::testing::PrintToString(moves);
  EXPECT_EQ(grid.GetCellOwner(spot, 0), 0) << "the old cell is free";

  // Put away by its right click's question: the stool leaves the home and is in the bag
  // again once the server has answered.
  const TGdUtensil& moved = UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  const TPoint overMoved{moved.WorldX - Map->ViewX, moved.WorldY - Map->ViewY + 100};
  Move(overMoved);
  Frame();
  ASSERT_EQ(InputDevice->FStopObject.get(), &moved);
  const size_t awayMark = written.size();
  Button(true, overMoved, 1, SDL_BUTTON_RIGHT);
  Button(false, overMoved, 1, SDL_BUTTON_RIGHT);
  Frame();
  TSe_TalkMsgFormPlus& box = *UtensilTalkMsgForm;
  ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown && box.CloseButton->Visible; }))
      << "the question what to do with the stool";
  Click(box.CloseButton);
  ASSERT_TRUE(RunUntil([&] { return UtensilManage.FindByNumber(number) == 0; }))
      << ::testing::PrintToString(WrittenFrom(awayMark)) << " notice "
      << (Re_TalkMsgFormPlus_1->LineCount > 0
              ? Re_TalkMsgFormPlus_1->NoticeLines[Re_TalkMsgFormPlus_1->LineCount].Text
              : "")
      << " question " << UtensilTalkMsgForm->Visible << " close "
      << UtensilTalkMsgForm->CloseButton->Visible << " selected " << UtensilManage.SelectedSlot;
  const std::vector<std::string> away = WrittenFrom(awayMark);
  EXPECT_TRUE(std::any_of(away.begin(), away.end(), [&](const std::string& m) {
    return m == "3E 02 " + Hex2(number) + " 00";
  })) << ::testing::PrintToString(away);
  EXPECT_EQ(grid.GetCellOwner(to, 0), 0);
  ASSERT_TRUE(RunUntil([] {
    for (int slot = 1; slot <= 50; ++slot)
      if (PlayerStores->Bag[slot].ItemId == mapwriters::kSampleStool) return true;
    return false;
  })) << "the stool is back in the bag";
}

// The decoration utensil used opens the pillar editing window in add mode; a press on a free
// cell of the floor stands a pillar there, and the window closed asks to keep the change,
// which goes out as 65/11 and is confirmed.
TEST_F(HomeRoadTest, TheDecorationUtensilStandsAPillarAndTheChangeIsKept) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Frame();
  const TGdUtensil& adorn =
      UtensilManage.Utensils[UtensilManage.FindByNumber(peer::kDemoHomePieces)];
  ASSERT_EQ(adorn.ItemId, mapwriters::kSampleDecorationTool);
  const TPoint over{adorn.WorldX - Map->ViewX, adorn.WorldY - Map->ViewY + 100};
  Move(over);
  Frame();
  ASSERT_EQ(InputDevice->FStopObject.get(), &adorn);
  Click(over);
  ASSERT_TRUE(RunUntil([] { return Re_HomeAdornForm && Re_HomeAdornForm->Visible; }))
      << "the pillar editing window; notice "
      << (Re_TalkMsgFormPlus_1->LineCount > 0
              ? Re_TalkMsgFormPlus_1->NoticeLines[Re_TalkMsgFormPlus_1->LineCount].Text
              : "")
      << " player at " << PlayerCell().x << "," << PlayerCell().y;
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kAddMode);

  // A free cell of the floor, clear of the windows and of every piece's picture.
  const TRE_FurnitureMng& grid = PlayerHomeGrid();
  const TRect shown = Re_HomeAdornForm->GetScreenRect();
  const TRect window{shown.Left - 20, shown.Top - 20, shown.Right + 20, shown.Bottom + 20};
  // The notice box at the top takes the presses over it while it shows.
  const TRect notices = Re_TalkMsgFormPlus_1->GetScreenRect();
  int column = 0, row = 0;
  TPoint at{};
  for (int32_t y = 30; y <= 48 && column == 0; ++y)
    for (int32_t x = 30; x <= 43 && column == 0; ++x) {
      const TPoint p = CellOnScreen(x, y);
      if (grid.GetCellOwner({x, y, 1}, 0) == 0 && p.X >= 40 && p.X < 760 && p.Y >= 80 &&
          p.Y < 520 && !PointInRectInclusive(p, window) && !PointInRectInclusive(p, notices) &&
          Point3{x, y, 1} != PlayerCell() && !OverAPiece(p)) {
        // The floor's cells start at scene cell (29, 27).
        column = x - 28;
        row = y - 26;
        at = p;
      }
    }
  ASSERT_NE(column, 0);
  Move(at);
  Frame();
  Click(at);
  Frame();
  ASSERT_TRUE(PillarManage().HasPillar(column, row, 0)) << column << "," << row;

  const size_t mark = written.size();
  Click(Re_HomeAdornForm->CloseButton);
  TSe_TalkMsgFormPlus& box = *AskTalkMsgForm;
  ASSERT_TRUE(RunUntil([&] { return box.Visible && box.OkButton->Visible; }))
      << "the question whether to keep the change";
  Click(box.OkButton);
  ASSERT_TRUE(RunUntil([] { return !Re_HomeAdornForm->Visible; }));
  const std::vector<std::string> sent = WrittenFrom(mark);
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const std::string& m) {
    return m.starts_with("41 0B " + Hex2(peer::kDemoHomePieces) + " 00");
  })) << ::testing::PrintToString(sent);
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kNoMode);
  EXPECT_TRUE(PillarManage().HasPillar(column, row, 0)) << "the pillar stands";
}

bool NoticeShown(const std::string& text) {
  const TRe_TalkMsgFormPlus_1& box = *Re_TalkMsgFormPlus_1;
  for (int i = 1; i <= box.LineCount; ++i)
    if (box.NoticeLines[static_cast<size_t>(i)].Text == text) return true;
  return false;
}

TEST_F(HomeRoadTest, TheComputerMakesTheJobsTheDoorClosesTheHouseAndTheMusicPlays) {
  // The stores' account: its bag has room for the products.
  ASSERT_NO_FATAL_FAILURE(IntoTheHome(true));
  // On arrival: the two waiting jobs, the floors' size kinds, and the music utensil's track
  // asked for (the track file is not written yet: track 1) and played.
  ASSERT_TRUE(RunUntil([] {
    return UtensilManage.MakingRecords[2].Product == datwriters::kSampleLampShade &&
           UtensilManage.HouseSizeKinds[0] == 3 && UtensilManage.HouseSizeKinds[1] == 1;
  }));
  EXPECT_EQ(UtensilManage.MakingRecords[1].Product, datwriters::kSampleWoodenBox);
  ASSERT_TRUE(RunUntil([&] {
    const std::vector<std::string> all = WrittenFrom(0);
    return std::any_of(all.begin(), all.end(),
                       [](const std::string& m) { return m.starts_with("3E 3D 01 00 00 00"); }) &&
           MusicCenter && MusicCenter->CurrentTrack == 1 && MusicCenter->Waiting == 0;
  })) << "the track asked for and its answer played";
  EXPECT_EQ(g_Player->HouseTrack, 1);
  EXPECT_EQ(MusicCenter->CurrentTrack, 1);

  // To the computer, then its window by a press and release on it.
  const auto reach = [](uint16_t number) {
    const TGdUtensil& u = UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
    return std::abs(u.WorldX - g_Player->PosX) <= 170 && std::abs(u.WorldY - g_Player->PosY) <= 170;
  };
  const auto use = [&](uint16_t number) {
    const TGdUtensil& u = UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
    const TPoint at{u.WorldX - Map->ViewX, u.WorldY - Map->ViewY + 100};
    Move(at);
    Frame();
    Button(true, at, 1);
    Button(false, at, 1);
    Frame();
  };
  constexpr uint16_t kComputer = 7;
  constexpr uint16_t kDoor = 8;
  // Beside a piece: a free cell next to it whose point lies over no piece's picture.
  const auto walkBeside = [&](uint16_t number) {
    const FurnitureRecord& r = PlayerHomeGrid().Record(number);
    Point3 to{};
    for (int32_t dy : {1, 0, -1, 2, -2}) {
      for (int32_t dx : {1, 2, 0, -1}) {
        const Point3 cell{r.X + dx, r.Y + dy, 1};
        const TPoint at = CellOnScreen(cell.x, cell.y);
        if (to.x == 0 && PlayerHomeGrid().InFloorRect(cell, 0) &&
            PlayerHomeGrid().GetCellOwner(cell, 0) == 0 && at.X >= 40 && at.X < 760 && at.Y >= 80 &&
            at.Y < 520 && !OverAPiece(at))
          to = cell;
      }
    }
    ASSERT_NE(to.x, 0);
    Frame();
    Click(CellOnScreen(to.x, to.y));
    ASSERT_TRUE(RunUntil([&] {
      const Point3 at = PlayerCell();
      return reach(number) && at.x == to.x && at.y == to.y;
    })) << "at "
        << PlayerCell().x << "," << PlayerCell().y << " to " << to.x << "," << to.y;
  };
  ASSERT_NO_FATAL_FAILURE(walkBeside(kComputer));
  use(kComputer);
  ASSERT_TRUE(H_ComputerForm && H_ComputerForm->Visible);
  H_ComputerForm->OrderFields[1]->SetText("2");
  H_ComputerForm->OrderFields[2]->SetText("1");
  const size_t mark = written.size();
  Click(H_ComputerForm->OkButton);
  EXPECT_FALSE(H_ComputerForm->Visible);
  // The lamp shade (order 1) first, then the box.
  ASSERT_TRUE(RunUntil([] { return g_Player->MakingSlot == 2; }))
      << ::testing::PrintToString(WrittenFrom(mark));
  // The timer over the player works the job out.
  ASSERT_TRUE(RunUntil([] { return g_Player->MakingTimeTotal > 0; }, 20));
  // The lamp shade was half made before: the workbench shows its progress icons.
  EXPECT_EQ(g_Player->MakingTimeTotal, 60);
  EXPECT_LE(g_Player->MakingTimeLeft, 60 - peer::kDemoLampShadeMadeMs / 1000);
  EXPECT_EQ(MakingProgressIcons(g_Player->MakingTimeTotal, g_Player->MakingTimeLeft), 2);
  // While the schedule has the player making, another piece is not used.
  use(kDoor);
  EXPECT_TRUE(NoticeShown("電腦排程製作中，取消動作"_b5));
  EXPECT_FALSE(UtensilTalkMsgForm->Visible);
  // The demo server's clock runs the job to its end.
  for (int second = 0; second * 1000 <= peer::kDemoMakingMs; ++second)
    ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_TRUE(RunUntil([] { return UtensilManage.MakingRecords[2].Product == 0; }));
  EXPECT_TRUE(NoticeShown("製作燈罩完成"_b5));
  ASSERT_TRUE(RunUntil([] { return InBag(datwriters::kSampleLampShade); }));
  ASSERT_TRUE(RunUntil([] { return g_Player->MakingSlot == 1; }));
  for (int second = 0; second * 1000 <= peer::kDemoMakingMs; ++second)
    ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_TRUE(RunUntil([] { return UtensilManage.MakingRecords[1].Product == 0; }));
  EXPECT_TRUE(NoticeShown("製作木盒完成"_b5));
  ASSERT_TRUE(RunUntil([] { return InBag(datwriters::kSampleWoodenBox); }));
  EXPECT_EQ(g_Player->QueueState, 0);
  EXPECT_EQ(UtensilManage.GetFreeMakingSlot(), 1);
  const std::vector<std::string> starts = WrittenFrom(mark);
  EXPECT_EQ(std::count_if(starts.begin(), starts.end(),
                          [](const std::string& m) { return m.starts_with("40 02 06 00"); }),
            2)
      << ::testing::PrintToString(starts);

  // The house door asks whether to close the open house; yes closes it.
  ASSERT_NO_FATAL_FAILURE(walkBeside(kDoor));
  use(kDoor);
  TSe_TalkMsgFormPlus& box = *UtensilTalkMsgForm;
  ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown; }));
  Click(box.OkButton);
  ASSERT_TRUE(RunUntil([] { return g_Player->HouseOpenState == 1; }));
  EXPECT_TRUE(NoticeShown("更新住宅狀態為#R#B禁止進入/#R/#B"_b5));
}

}  // namespace

}  // namespace home_road_test
