// The arcade games as the player sees them, against committed golden frames, over the sample
// folder's placeholder art, digit and letter strips, figure sets, scene and NPC tables: the
// throw battle mid-flight (depth order, hearts, the power bar), the hit-mouse board with a risen
// mouse and a bomb, the pumpkin game with its aim arrow and ghosts, and the lucky catch with
// falling objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "datwriters/sample_tables.h"
#include "graphics/se_DrawNumber.h"
#include "minigames/HitMouse.h"
#include "minigames/LuckyCatch.h"
#include "minigames/Pumpkin.h"
#include "minigames/ThrowGame.h"
#include "minigames_fixture.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"

namespace minigames_test {
namespace {

class ArcadePictures : public MiniGameFixture {
 protected:
  ArcadePictures() {
    // The pictures show the figures as drawn while the figure layer knows of no running game.
    MiniGameNeighbours.RunningOp = nullptr;
    PumpkinAimAngle() = 0;
    LuckeyLastDropX() = 0;
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMiniGameFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleGameFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteArcadeFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteBattleFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WritePetFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteGroundFiles(context, &error)) << error;
    // The folder's digit and letter strips.
    EXPECT_TRUE(samplefolder::WriteEffectFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.pictures.LoadArchive("pic\\jpeg_01.Jmg");
    h.pictures.LoadArchive("pic\\jpeg_b01.Jmg");
    h.pictures.LoadArchive("pic\\images_b01.Bmg");
    h.pictures.LoadArchive("pic\\images_3.Bmg");
    h.pictures.LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    LoadNumberStrips();
    LoadWordStrips();
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder.path()));
    EXPECT_TRUE(datwriters::WriteSampleTables(folder.path()));
    npcs.ReadFile();
    EXPECT_TRUE(scenes.ReadFile());
    FigureNeighbours = DefaultFigureNeighbours();
    mouse.MouseX = -1000;
    mouse.MouseY = -1000;
    CreateHumManage();
    CreateRoleShows(0, 0);
    // A body of the first kind, as every player has one: body kind 0 stands for an NPC look
    // and would draw the player's copies as the missing NPC picture 1001, i.e. nothing.
    player.BodyType = 1;
    player.BodyLook = 1;
    player.LookPattern.fill(4);
  }
  ~ArcadePictures() override {
    Dispatch("39 02");
    FreeRoleShows();
    FreeHumManage();
  }
  void Step(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
  }
  // The game's two layers, as the frame draws them: the frame is the back surface, where the
  // overlay's lines go too.
  void Draw() {
    std::fill(h.back.Pixels, h.back.Pixels + 800 * 600, uint16_t{0});
    manage.DrawFrame();
    manage.DrawOverlay();
  }
  std::vector<uint16_t> Screen() const {
    return std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600);
  }
  TFNpc npcs;
  TfMouse mouse;
  TMouseInfo mouseInfo;
  ScopedGlobal<TMouseInfo*> mouseInfoGlobal{MouseInfo, &mouseInfo};
  ScopedGlobal<uint16_t> widthGlobal{ScreenWidth, 800};
  ScopedGlobal<uint16_t> heightGlobal{ScreenHeight, 600};
  ScopedGlobal<TFNpc*> npcGlobal{FNpc, &npcs};
  ScopedGlobal<TfMouse*> mouseGlobal{fMouse, &mouse};
  ScopedGlobal<uint16_t*> backFrame{FrameBuffer, h.back.Pixels};
};

TEST_F(ArcadePictures, TheThrowBattleMidFlight) {
  // Solo play against the sample wolves on the meadow's backdrop (ground 1).
  Dispatch("39 01 01 E12E 00 01");
  auto* game = dynamic_cast<CH_TThrowGame*>(manage.Game(kThrowGameOp));
  ASSERT_NE(game, nullptr);
  start.ButtonClick(1);
  Step();
  game->Throw(2, CH_TThrowGame::kOwnSide, 6);
  h.clock.ScriptRandom({2});
  game->Throw(3, CH_TThrowGame::kOpponentSide, 10);
  game->Throw(4, CH_TThrowGame::kOwnSide, 15);
  Step(300);
  ASSERT_EQ(game->ShotsInFlight, 3);
  game->Opponent(1).Lives = 1;
  game->Own(3).Lives = 2;
  game->Player().State = CH_TThrowGame::kCharging;
  game->Power = 9;
  Draw();
  testing_support::ExpectGoldenFrame(Screen(), "throw_battle_flight", 0x28eb539d40529a1d);
}

TEST_F(ArcadePictures, TheHitMouseBoardWithARisenMouseAndABomb) {
  Dispatch("39 01 03 F82A 00");  // 11000: the mouse
  auto* game = dynamic_cast<CH_THitMouseGame*>(manage.Game(kHitMouseOp));
  ASSERT_NE(game, nullptr);
  start.ButtonClick(1);
  for (int i = 0; i < 5; ++i) Step(1000);
  h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
  Step(0);
  ASSERT_EQ(game->HitState, CH_THitMouseGame::kPlaying);
  for (CH_THitMouseGame::THole& hole : game->Holes) hole.State = CH_THitMouseGame::kEmpty;
  CH_THitMouseGame::THole& mouseHole = game->Holes[1];
  mouseHole.State = CH_THitMouseGame::kUp;
  mouseHole.RiseFrame = 5;
  mouseHole.IsAnimal = 1;
  CH_THitMouseGame::THole& bombHole = game->Holes[4];
  bombHole.State = CH_THitMouseGame::kRising;
  bombHole.RiseFrame = 3;
  bombHole.IsAnimal = 0;
  game->Score = 12;
  Draw();
  testing_support::ExpectGoldenFrame(Screen(), "hit_mouse_board", 0x4312682a993a5a80);
}

TEST_F(ArcadePictures, ThePumpkinGameWithItsAimArrowAndAGhost) {
  Dispatch("39 01 11 0000 00");
  auto* game = dynamic_cast<TPumpkin*>(manage.Game(kPumpkinOp));
  ASSERT_NE(game, nullptr);
  start.ButtonClick(1);
  for (int i = 0; i < 5; ++i) {
    h.clock.Advance(1000);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  ASSERT_EQ(game->State, TPumpkin::kPlaying);
  PumpkinAimAngle() = 0.6;
  pumpkin::TGhost& ghost = game->Objects.Ghost(3);
  ghost.Active = 1;
  ghost.PosY = 420;
  game->Score = 4;
  game->Lives = 2;
  Draw();
  testing_support::ExpectGoldenFrame(Screen(), "pumpkin_aim", 0x77b7790b2472cb21);
}

TEST_F(ArcadePictures, TheLuckyCatchWithFallingObjects) {
  Dispatch("39 01 0D 1027 00");  // 10000: the thrower's look 206
  auto* game = dynamic_cast<TLuckey*>(manage.Game(kLuckyCatchOp));
  ASSERT_NE(game, nullptr);
  start.ButtonClick(1);
  mouseInfo.MouseX = 400;
  for (int i = 0; i < 5; ++i) Step(1000);
  h.clock.ScriptRandom({14});
  Step(0);
  ASSERT_EQ(game->State, TLuckey::kPlaying);
  luckey::TobjManage& pool = game->Objects;
  const int prize = h.pictures.GetPicIndex("2302");
  const int bomb = h.pictures.GetPicIndex("S10816L");
  ASSERT_NE(prize, -1);
  ASSERT_NE(bomb, -1);
  pool.Drop(200, 150, 10, 1, prize, luckey::TobjManage::kPrize);
  pool.Drop(320, 260, 10, 2, bomb, luckey::TobjManage::kBomb);
  pool.Drop(520, 380, 10, 1, prize, luckey::TobjManage::kPrize);
  pool.Drop(610, 200, 10, 2, bomb, luckey::TobjManage::kBomb);
  game->Score = 9;
  Draw();
  testing_support::ExpectGoldenFrame(Screen(), "lucky_catch_falling", 0x57f7247a13e3a03e);
}

}  // namespace
}  // namespace minigames_test
