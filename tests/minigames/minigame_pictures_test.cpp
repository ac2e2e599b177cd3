// The mini-game windows as the player sees them, against committed golden frames: the
// catch-doll machine's start window with its price, the machine's own drawing (its two JPEG
// backgrounds and the claw moved off home) over the sample folder's placeholder art, and the
// machine with its dolls, NPC figures drawn from the sample folder's figure sets and NPC
// table; the boxing machine after two punches, its score board's digits drawn; the picture
// spinner's strips stopped with the winning blink; the card-flip table dealt with one face
// shown; the dig-hole board with open holes and the pointing finger; the capsule machine with
// its ten prizes, the slot machine's reels mid-spin with the banner sliding away, and the turn
// wheel's board with its prizes' running frames and the double mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "datwriters/sample_tables.h"
#include "egg_machine_fixture.h"
#include "graphics/draw_target.h"
#include "minigames/DigHole.h"
#include "minigames/Poke.h"
#include "minigames/Spinners.h"
#include "minigames/TurnWheel.h"
#include "minigames_fixture.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

namespace minigames_test {
namespace {

class MiniGamePictures : public MiniGameFixture {
 protected:
  MiniGamePictures() {
    // The pictures show the figures as drawn while the figure layer knows of no running game.
    MiniGameNeighbours.RunningOp = nullptr;
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMiniGameFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.pictures.LoadArchive("pic\\jpeg_01.Jmg");
    h.UseRenderedFont();
  }
  std::vector<uint16_t> Screen() const {
    return std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600);
  }
};

TEST_F(MiniGamePictures, TheCatchDollStartWindowShowsItsPrice) {
  StartCatchDoll(100);
  ASSERT_TRUE(start.Visible);
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Screen(), "catch_doll_start_window", 0xcd8ce690c01120f3);
}

TEST_F(MiniGamePictures, TheMachinesBackgroundsAndItsClawOffHome) {
  StartCatchDoll(100);
  start.ButtonClick(1);
  ASSERT_TRUE(machine.Visible);
  // The claw a few steps right of home: the machine's frame as the manager draws it.
  Doll()->Catcher->SetMove(TCatcher::kRight);
  for (int i = 0; i < 24; ++i) manage.UpdateFrame();
  Doll()->Catcher->SetMove(TCatcher::kRest);
  std::fill(frame.begin(), frame.end(), uint16_t{0xFFFF});
  manage.DrawFrame();
  EXPECT_EQ(Doll()->Catcher->X, TCatcher::kHomeX + 24 * 3);
  EXPECT_EQ(frame[0], 0) << "the back surface is filled black first";
  testing_support::ExpectGoldenFrame(frame, "catch_doll_machine", 0x64cf469f658e7280);
}

// The world's figures as the game has them: the sample folder's sprite sets and NPC table,
// the figure manager and the catalogue of sets.
class MiniGameFigurePictures : public MiniGamePictures {
 protected:
  MiniGameFigurePictures() {
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder.path()));
    EXPECT_TRUE(datwriters::WriteSampleTables(folder.path()));
    npcs.ReadFile();
    FigureNeighbours = DefaultFigureNeighbours();
    mouse.MouseX = -1000;
    mouse.MouseY = -1000;
    CreateHumManage();
    CreateRoleShows(0, 0);
  }
  ~MiniGameFigurePictures() override {
    FreeRoleShows();
    FreeHumManage();
  }
  TFNpc npcs;
  TfMouse mouse;
  ScopedGlobal<uint16_t> widthGlobal{ScreenWidth, 800};
  ScopedGlobal<uint16_t> heightGlobal{ScreenHeight, 600};
  ScopedGlobal<TFNpc*> npcGlobal{FNpc, &npcs};
  ScopedGlobal<TfMouse*> mouseGlobal{fMouse, &mouse};
};

TEST_F(MiniGameFigurePictures, TheMachineWithItsDollsDealt) {
  StartCatchDoll(100);
  start.ButtonClick(1);
  // Every doll has its figure's size, and stands in the glass box.
  for (int i = 0; i < TDollManage::kDolls; ++i) {
    EXPECT_GT(Doll()->DollManage->Width(i), 0) << i;
    EXPECT_GT(Doll()->DollManage->Height(i), 0) << i;
  }
  std::fill(frame.begin(), frame.end(), uint16_t{0xFFFF});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "catch_doll_dolls", 0xa1adc83bf43a1b11);
}

TEST_F(MiniGamePictures, TheBoxingStartWindowShowsItsPriceAndEndurance) {
  Dispatch("39 01 09 0000 00");
  Balance(100);
  ASSERT_TRUE(start.Visible);
  EXPECT_EQ(start.PictureName, "Boxing_Exp_Form");
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Screen(), "boxing_start_window", 0x7c0815de6b549e67);
}

TEST_F(MiniGamePictures, TheBoxingMachineAfterTwoPunches) {
  Dispatch("39 01 09 0000 00");
  Balance(100);
  start.ButtonClick(1);
  auto* boxing = dynamic_cast<TSportBoxing*>(manage.Game(kBoxingOp));
  ASSERT_NE(boxing, nullptr);
  boxing->Pay(kPayPoints);
  ASSERT_TRUE(boxing->Playing);
  // Two punches at levels 4 and 7 with the random parts 3 and 9: 123 and 219, 458 left.
  for (const auto& [level, extra] : {std::pair{4, 3u}, std::pair{7, 9u}}) {
    for (int i = 0; i < 40 && !(boxing->Level == level && boxing->Growing); ++i) {
      manage.UpdateFrame();
      manage.DrawFrame();
    }
    boxing->Hovering = true;
    manage.MouseDown(1, 0, 400, 450);
    h.clock.ScriptRandom({extra});
    const int32_t before = boxing->Punches;
    for (int i = 0; i < 40 && boxing->Punches == before; ++i) {
      manage.UpdateFrame();
      manage.DrawFrame();
    }
  }
  ASSERT_EQ(boxing->Grade.Left, 458);
  boxing->Hovering = false;
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "boxing_two_punches", 0xa67122dba15f058a);
}

TEST_F(MiniGamePictures, TheSpinnersStripsStoppedWithTheBingoBlink) {
  Dispatch("39 01 0B 0000 00");
  Balance(100);
  start.ButtonClick(1);
  auto* spinner = dynamic_cast<TSportMario*>(manage.Game(kSpinnerOp));
  ASSERT_NE(spinner, nullptr);
  spinner->Pay(kPayPoints);
  spinner->StartClick();
  Dispatch("47 0B 03 02 01 02 03 01");
  // Frames until the strips have stopped and the blink has begun.
  for (int i = 0; i < 600 && spinner->StopPhase < 12; ++i) {
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  ASSERT_EQ(spinner->StopPhase, 12);
  std::fill(frame.begin(), frame.end(), uint16_t{0xFFFF});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "spinner_stopped", 0x79a56194deab81f1);
}

TEST_F(MiniGamePictures, TheCardTableDealtWithOneFaceShown) {
  Dispatch("39 01 10 0000 00");
  Balance(100);
  start.ButtonClick(1);
  auto* poke = dynamic_cast<TPoke*>(manage.Game(kPokeOp));
  ASSERT_NE(poke, nullptr);
  poke->Pay(kPayPoints);
  Dispatch("39 09 06");
  for (int i = 0; i < 200 && poke->Dealing; ++i) manage.UpdateFrame();
  ASSERT_FALSE(poke->Dealing);
  pokeForm.CardClick(3);
  Dispatch("39 09 03 030701");
  for (int i = 0; i < 8; ++i) manage.UpdateFrame();
  ASSERT_FALSE(pokeForm.Flipping);
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "poke_one_face", 0x34ffc0285b808532);
}

TEST_F(MiniGamePictures, TheDigHoleBoardWithOpenHolesAndTheFinger) {
  Dispatch("39 01 14 0000 00");
  Balance(100);
  start.ButtonClick(1);
  auto* dig = dynamic_cast<TDigHole*>(manage.Game(kDigHoleOp));
  ASSERT_NE(dig, nullptr);
  for (const size_t cell : {0u, 8u, 20u, 41u}) dig->Board[cell] = 1;
  dig->Pay(kPayPoints);
  manage.MouseMove(0, 400, 300);
  ASSERT_TRUE(dig->Pointing);
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "dig_hole_board", 0x6bf1408155aeac86);
}

// The machine window's machines and the turn wheel over the sample folder's placeholder art:
// the pictures are in the cache before the wheel's window is made, as the loader makes it.
class MachinePictures : public EggMachineFixture {
 protected:
  MachinePictures() { InstallTurnWheel(manage); }
  bool LoadPictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMiniGameFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.pictures.LoadArchive("pic\\jpeg_01.Jmg");
    h.UseRenderedFont();
    return true;
  }
  // The machine's frame and its later layer (the prize names, the wheel's texts) as the
  // manager draws them, on a cleared frame.
  void DrawMachine() {
    std::fill(frame.begin(), frame.end(), uint16_t{0});
    manage.DrawFrame();
    manage.DrawOverlay();
  }

  bool loaded = LoadPictures();
  TTurnGameForm& wheel = h.AddWindow<TTurnGameForm>();
  ScopedGlobal<TTurnGameForm*> wheelGlobal{TurnGameForm, &wheel};
};

TEST_F(MachinePictures, TheCapsuleMachineWithItsTenPrizes) {
  StartMachine(kCapsuleOp, 100);
  Frame();
  ASSERT_TRUE(eggForm.Visible);
  DrawMachine();
  testing_support::ExpectGoldenFrame(frame, "capsule_machine", 0xeafd80a333415998);
}

TEST_F(MachinePictures, TheReelsMidSpinWithTheBannerSlidingAway) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  PayAndPress();
  Dispatch("47 08 01 01 03 05 07 01");
  // 600 ms into the spin: every reel turns, the banner has slid 60 pixels.
  for (int i = 0; i < 20; ++i) Frame();
  auto* slot = dynamic_cast<TSlotmachGame*>(manage.Game(kSlotOp));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->Spinning);
  DrawMachine();
  testing_support::ExpectGoldenFrame(frame, "slot_reels_spinning", 0x5a70b091b749286e);
}

TEST_F(MachinePictures, TheWheelBoardWithItsRunningFramesAndTheDoubleMark) {
  player.PointBalance = 100;
  Dispatch("39 01 15 0000 00");
  start.ButtonClick(1);
  ASSERT_TRUE(wheel.Visible);
  // Prize A on cell 1, the prizes B on cells 2 and 3, the prizes C on cells 4 to 6.
  std::string board = "39 0C 01 01 1F 20 3D 3E 3F";
  for (int i = 0; i < 14; ++i) board += " 6E";
  Dispatch(board);
  ASSERT_EQ(wheel.WheelState, 1);
  wheel.Doubled = true;
  // The frames run a few pixels round their cells.
  for (int i = 0; i < 12; ++i) {
    h.clock.Advance(30);
    manage.UpdateFrame();
    DrawMachine();
  }
  wheel.BlinkPhase = 0;
  DrawMachine();
  testing_support::ExpectGoldenFrame(frame, "turn_wheel_board", 0xd827f9a53b422487);
}

}  // namespace
}  // namespace minigames_test
