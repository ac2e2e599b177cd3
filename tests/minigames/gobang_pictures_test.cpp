// Five in a row's board and the quiz window as the player sees them, against committed golden
// frames, over the sample folder's placeholder art: the board with stones of both colours, the
// last-move mark and the turn timer; the quiz with its question, answers, the hover frame and
// the lives; the area-answer event's life display, raised over the timed-effect icon row and
// not, with the demo role's life figure from the sample folder's portrait sets (the count's
// digit strip, the role games' picture, is not written here: the frames show the figure and
// the "x").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "common/golden_frame.h"
#include "minigames/Conundrum.h"
#include "minigames/Gobang.h"
#include "minigames/WaterMelon.h"
#include "minigames_fixture.h"
#include "quests/TimeEffectStatusForm.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "ui/jo_Cursor.h"
#include "world/GameFunctions.h"

namespace minigames_test {
namespace {

class GobangPictures : public MiniGameFixture {
 protected:
  GobangPictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteGobangFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.UseRenderedFont();
    InstallGobang(manage);
    hall.Hide();
    player.Name = "me";
    player.SceneId = kQuizScene;
  }

  TGobangForm& hall = h.AddWindow<TGobangForm>();
  ScopedGlobal<TGobangForm*> hallGlobal{GobangForm, &hall};
  TWHumManage world;
  ScopedGlobal<TWHumManage*> worldGlobal{WHumManage, &world};
};

TEST_F(GobangPictures, TheBoardWithStonesMarkAndTimer) {
  TJoinRecord other;
  other.Id = 0x20002;
  other.BodyType = 1;
  other.Name = "rival";
  world.AddFromRecord(other);
  Dispatch("39 01 12 0000 00");
  start.ButtonClick(1);
  Dispatch("39 0B 01 0200 " + ToHex(std::string("\x21\xA1\x07\x00", 4)) + " 02000200");
  Dispatch("39 0B 03 01 02 " + ToHex(std::string(reinterpret_cast<const char*>(&player.Id), 4)));
  Dispatch("39 0B 03 01 01 02000200");
  speaker.OkClick();
  Dispatch("39 0B 05 01");
  Dispatch("39 0B 06 01 01 70");  // black in the middle
  Dispatch("39 0B 06 01 02 71");  // white below it
  Dispatch("39 0B 06 01 01 61");  // black again: the player's (white's) turn, marked
  auto* game = dynamic_cast<TGobang*>(manage.Game(kGobangOp));
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Seated, 1);
  h.clock.Advance(4000);
  game->MoveTime = h.clock.GetTickCount() - 100;
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  manage.DrawFrame();
  testing_support::ExpectGoldenFrame(frame, "gobang_board", 0xdee5713c06ac8f1a);
}

TEST_F(GobangPictures, TheQuizWithQuestionAnswersHoverAndLives) {
  // Made after the pictures are in the cache, as the loader makes it.
  auto& quiz = h.AddWindow<TConundrumGame>();
  ScopedGlobal<TConundrumGame*> quizGlobal{ConundrumGame, &quiz};
  Dispatch("39 08 03");
  Dispatch("39 08 01 2C01 05 5131 2B 32 3F 02 4131 02 4132 02 4133 02 4134");
  h.Move(300, TConundrumGame::AnswerTop(3) + 5);
  // A window: drawn on the display's back surface.
  h.ClearScreen();
  quiz.Draw();
  EXPECT_EQ(quiz.Hovered, 3);
  testing_support::ExpectGoldenFrame(
      std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600), "quiz_question",
      0x18e7b85b03761a26);
}

// The role's figures as the game has them: the sample folder's portrait sets, which hold the
// small life figures, in the catalogue of sets.
class AreaLifePictures : public GobangPictures {
 protected:
  AreaLifePictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    CreateRoleShows(0, 0);
    player.BodyType = 1;
    player.HeadLook = 0;
    player.SceneId = kAreaAnswerScene;
  }
  ~AreaLifePictures() override { FreeRoleShows(); }
  ScopedGlobal<uint16_t> widthGlobal{ScreenWidth, 800};
  ScopedGlobal<uint16_t> heightGlobal{ScreenHeight, 600};
};

TEST_F(AreaLifePictures, TheLifeDisplayRaisedWhileTheIconRowShowsIcons) {
  auto& area = h.AddWindow<TWaterMelonGame>();
  ScopedGlobal<TWaterMelonGame*> areaGlobal{WaterMelonGame, &area};
  auto& icons = h.AddWindow<TTimeEffectStatusForm>();
  ScopedGlobal<TTimeEffectStatusForm*> iconsGlobal{TimeEffectStatusForm, &icons};
  Dispatch("39 0A 01");
  ASSERT_TRUE(area.Visible);
  ASSERT_GE(area.LifePicSet, 0);
  const struct {
    bool raised;
    const char* golden;
    uint64_t digest;
  } cases[] = {{false, "area_lives", 0xa7eee5be960f154f},
               {true, "area_lives_raised", 0x34881a73ca47254f}};
  for (const auto& c : cases) {
    icons.Count = c.raised ? 1 : 0;
    icons.SetVisible(c.raised);
    EXPECT_EQ(TWaterMelonGame::LifeTop(),
              c.raised ? TWaterMelonGame::kRaisedLifeY : TWaterMelonGame::kLifeY);
    h.ClearScreen();
    area.Draw();
    testing_support::ExpectGoldenFrame(
        std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600), c.golden, c.digest);
  }
}

}  // namespace
}  // namespace minigames_test
