// The role games as the player sees them, against committed golden frames, over the sample
// folder's placeholder art, digit and letter strips, figure sets and NPC table: the sheep scene
// mid-swing with the hit flash, the brawl with enemies, hearts and the hit flash, the hunter with
// its sight, the hit-point bars and the shake offset, and a memory board while it is memorised.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "datwriters/sample_tables.h"
#include "graphics/se_DrawNumber.h"
#include "minigames/Brawl.h"
#include "minigames/Hunter.h"
#include "minigames/MemoryGame.h"
#include "minigames/SheepDream.h"
#include "minigames_fixture.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

namespace minigames_test {
namespace {

// Each test dispatches a game's start message, presses the start button, forces the moment it
// wants by scripted numbers, updates or direct writes to the game's fields, and then compares one
// drawn frame. The members are built before the constructor body and destroyed after the
// destructor body, so the setup and the two Free calls both run while the ScopedGlobal members
// exist.
class RoleGamePictures : public MiniGameFixture {
 protected:
  // The order matters: the sample files are written before the loads that read them, and the
  // figure managers are created before the four games are installed.
  RoleGamePictures() {
    // The pictures show the figures as drawn while the figure layer knows of no running game.
    MiniGameNeighbours.RunningOp = nullptr;
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    // One string serves all four writers, and each failure prints it. The checks are EXPECT
    // because gtest's ASSERT macros return from the function, which a constructor does not allow.
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleGameFiles(context, &error)) << error;
    // The folder's digit and letter strips and the hit-point bar.
    EXPECT_TRUE(samplefolder::WriteEffectFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.pictures.LoadArchive("pic\\jpeg.Jmg");
    h.pictures.LoadArchive("pic\\images_3.Bmg");
    h.pictures.LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    LoadNumberStrips();
    LoadWordStrips();
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder.path()));
    EXPECT_TRUE(datwriters::WriteSampleTables(folder.path()));
    // Reads the table written just above, so it cannot move before WriteSampleTables.
    npcs.ReadFile();
    FigureNeighbours = DefaultFigureNeighbours();
    // Puts the pointer far outside the 800 x 600 screen, where it lies over nothing in the
    // picture.
    mouse.MouseX = -1000;
    mouse.MouseY = -1000;
    CreateHumManage();
    CreateRoleShows(0, 0);
    InstallSheepDream(manage);
    InstallBrawl(manage);
    InstallHunter(manage);
    InstallMemoryGame(manage);
    player.BodyType = 0;
    player.BodyLook = 1;
  }
  ~RoleGamePictures() override {
    // Ends the running game while the role shows and the figure manager still exist; they are
    // freed only afterwards.
    Dispatch("39 02");
    FreeRoleShows();
    FreeHumManage();
  }
  // Clears the frame first, so pixels the game leaves undrawn are 0. No update runs here, which
  // lets fields set by hand just before the call reach the picture without an update pass changing
  // them.
  void Draw() {
    std::fill(frame.begin(), frame.end(), uint16_t{0});
    manage.DrawFrame();
  }
  TFNpc npcs;
  TfMouse mouse;
  // Must stay above memoryGlobal, which takes this window's address; members are initialised in
  // the order they are declared.
  TMemoryGameForm& memoryForm = h.AddWindow<TMemoryGameForm>();
  ScopedGlobal<TMemoryGameForm*> memoryGlobal{MemoryGameForm, &memoryForm};
  ScopedGlobal<uint16_t> widthGlobal{ScreenWidth, 800};
  ScopedGlobal<uint16_t> heightGlobal{ScreenHeight, 600};
  ScopedGlobal<TFNpc*> npcGlobal{FNpc, &npcs};
  ScopedGlobal<TfMouse*> mouseGlobal{fMouse, &mouse};
};

TEST_F(RoleGamePictures, TheSheepSceneMidSwingWithTheFlash) {
  Dispatch("39 01 05 0000 01");
  start.ButtonClick(1);
  auto* sheep = dynamic_cast<Tsport_SheepDream*>(manage.Game(kSheepDreamOp));
  ASSERT_NE(sheep, nullptr);
  sheep->AnimalKind = 3;
  sheep->HandleMouseDown(0, 0, 350, 280);
  // The press starts the swing, and six updates land inside hammer frame 1: the sheep dream tests
  // find frame 1 after four updates and frame 2 after eight.
  for (int i = 0; i < 6; ++i) manage.UpdateFrame();
  // Checking the phase before the comparison makes a change in timing fail on a named field and
  // not just as a different picture.
  ASSERT_EQ(sheep->HammerFrame, 1);
  ASSERT_EQ(sheep->FlashOn, 1);
  ASSERT_EQ(sheep->FlashFrame, 1);
  Draw();
  testing_support::ExpectGoldenFrame(frame, "sheep_dream_swing", 0x6c15c03373f4a2ee);
}

TEST_F(RoleGamePictures, TheBrawlWithEnemiesHeartsAndTheHitFlash) {
  Dispatch("39 01 02 E12E 02");  // the sample wolves
  start.ButtonClick(1);
  auto* brawl = dynamic_cast<TSport_scotd*>(manage.Game(kBrawlGameOp));
  ASSERT_NE(brawl, nullptr);
  brawl->Player->Untouchable = 1;
  // Scripted before the updates that consume the numbers, so the enemies come out alike on every
  // run.
  h.clock.ScriptRandom({100, 0, 400, 0});
  for (int i = 0; i < 100; ++i) manage.UpdateFrame();
  ASSERT_EQ(brawl->EnemyCount, 2);
  // The flash is set by hand after the last update, so it is drawn at exactly this frame and
  // place.
  brawl->FlashOn = 1;
  brawl->FlashFrame = 1;
  brawl->FlashX = 300;
  brawl->FlashY = 380;
  Draw();
  testing_support::ExpectGoldenFrame(frame, "brawl_enemies", 0xaf2292ff9ea3dd99);
}

TEST_F(RoleGamePictures, TheHunterWithItsSightBarsAndShake) {
  Dispatch("39 01 04 0000 00");
  h.clock.ScriptRandom({0, 200, 100, 200, 100});
  start.ButtonClick(1);
  auto* hunter = dynamic_cast<TSport_Hunter*>(manage.Game(kHunterOp));
  ASSERT_NE(hunter, nullptr);
  hunter->MakeAnimal(2);
  // The count is set by hand to take in the animal just made at index 2, beside the one at index
  // 1.
  hunter->AnimalCount = 2;
  THunter_role& charging = *hunter->Animals[2];
  // Position, target and screen coordinates are made equal, which leaves the animal no distance to
  // cover.
  charging.PosX = charging.TargetX = charging.ScreenX = 400;
  charging.PosY = charging.TargetY = charging.ScreenY = 560;
  charging.Charging = 1;
  hunter->Animals[1]->HitPoints = 25;
  hunter->Shaking = 1;
  hunter->ShakeX = 15;
  hunter->ShakeY = -15;
  hunter->HandleMouseMove(0, 500, 250);
  Draw();
  testing_support::ExpectGoldenFrame(frame, "hunter_charge", 0x73571a2970fc14e4);
}

TEST_F(RoleGamePictures, AMemoryBoardWhileItIsMemorised) {
  h.clock.ScriptRandom({1, 4, 7, 0, 0, 120, 60, 240, 160});
  Dispatch("39 01 0F 0000 00");
  start.ButtonClick(1);
  auto* memory = dynamic_cast<TSport_MemoryGame*>(manage.Game(kMemoryGameOp));
  ASSERT_NE(memory, nullptr);
  // Time passes in five steps of one second with an update after each, not in one jump of 5000 ms.
  // The sixth update, below, runs with the clock standing still, and only then is the state
  // checked.
  for (int i = 0; i < 5; ++i) {
    h.clock.Advance(1000);
    manage.UpdateFrame();
  }
  manage.UpdateFrame();
  ASSERT_EQ(memory->State, TSport_MemoryGame::kPlaying);
  Draw();
  // Checked after the draw, so the frame is compared only if the board is still being memorised
  // once drawn.
  ASSERT_EQ(memory->Memorising, 1);
  testing_support::ExpectGoldenFrame(frame, "memory_memorising", 0xb4eef91c5d3e6eb7);
}

}  // namespace
}  // namespace minigames_test
