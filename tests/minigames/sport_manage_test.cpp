// The mini-game manager: the starts by op (what is hidden, made, set up), the end and the
// music it plays again, the server's refusals, the leave report and its pace, the requests'
// bytes and the balance reply during a machine.
#include "minigames/SportManage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "platform/sdl/sdl_audio.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Game.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

class SportManageTest : public MiniGameFixture {};

TEST_F(SportManageTest, StartsByOp) {
  const struct {
    const char* message;
    uint8_t op;        // Op afterwards
    bool made;         // the catch-doll object exists
    bool hudFlagsOff;  // the HUD is hidden
    const char* picture;
    std::vector<std::string> sent;
  } cases[] = {
      {"39 01 00 0000 00", 0, false, true, "MiniGame_Explan_Form", {}},
      {"39 01 07 3412 02", 7, true, true, "Doll_Exp_Form", {"22 01 00"}},
      {"39 01 0D 0000 00", 13, false, true, "MiniGame_Lucky_Form", {}},
      {"39 01 17 0000 00", 23, false, true, "MiniGame_Explan_Form", {}},
      {"39 01 FF 0000 00", 255, false, true, "MiniGame_Explan_Form", {}},
      // Op 1 needs its ground byte: a cut message changes nothing.
      {"39 01 01 0000 00", 0, false, false, "MiniGame_Explan_Form", {}},
  };
  for (const auto& c : cases) {
    TSportManage fresh;
    InstallCatchDoll(fresh);
    ScopedGlobal<TSportManage*> g{SportManage, &fresh};
    start.Hide();
    start.SetupForOp(2);
    chat.Show();
    buttons.Show();
    Sent();
    Dispatch(c.message);
    EXPECT_EQ(fresh.Op(), c.op) << c.message;
    EXPECT_EQ(fresh.Game(kCatchDollOp) != nullptr, c.made) << c.message;
    EXPECT_EQ(!chat.Visible && !buttons.Visible, c.hudFlagsOff) << c.message;
    EXPECT_EQ(start.Visible, c.hudFlagsOff) << c.message;
    EXPECT_EQ(start.PictureName, c.picture) << c.message;
    EXPECT_EQ(Sent(), c.sent) << c.message;
  }
}

TEST_F(SportManageTest, ASecondStartOfTheCatchDollFreesTheFirstMachine) {
  Dispatch("39 01 07 0000 00");
  const uint64_t first = Doll()->Serial();
  Dispatch("39 01 07 0000 00");
  ASSERT_NE(Doll(), nullptr);
  EXPECT_NE(Doll()->Serial(), first);
  EXPECT_EQ(manage.Op(), kCatchDollOp);
}

TEST_F(SportManageTest, TheEndRestoresTheScreenAndFreesTheGame) {
  // No game: the end does nothing.
  chat.Hide();
  Dispatch("39 02");
  EXPECT_FALSE(chat.Visible);
  Dispatch("39 01 07 0000 00");
  start.ButtonClick(1);  // the machine window opens
  EXPECT_TRUE(machine.Visible);
  explain.Show();
  Dispatch("39 02");
  EXPECT_EQ(manage.Op(), 0);
  EXPECT_EQ(Doll(), nullptr);
  EXPECT_TRUE(chat.Visible);
  EXPECT_TRUE(buttons.Visible);
  EXPECT_FALSE(start.Visible);
  EXPECT_FALSE(explain.Visible);
  EXPECT_FALSE(machine.Visible);
  // A battle or the client's reset ends a game the same way.
  Dispatch("39 01 07 0000 00");
  manage.EndGame();
  EXPECT_EQ(manage.Op(), 0);
  EXPECT_EQ(Doll(), nullptr);
}

TEST_F(SportManageTest, TheEndPlaysTheEventMusicOnlyInASpecialScene) {
  const struct {
    bool eventMusic;
    uint16_t scene;
    const char* file;
  } cases[] = {
      {true, 12000, "Sound\\BGM0028.wav"}, {true, kTown, "Sound\\town.wav"},
      {false, 12000, "Sound\\town.wav"},   {true, 60012, "Sound\\BGM0028.wav"},
      {true, 60013, "Sound\\town.wav"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EndGameMusicFile(c.eventMusic, c.scene, "town"), c.file) << c.scene;
}

// The sound manager on a null output, over the sample folder's mini-game files.
class EventMusicTest : public MiniGameFixture {
 protected:
  EventMusicTest() {
    form.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
    InitSound();
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteMiniGameFiles(context, &error)) << error;
  }
  ~EventMusicTest() override {
    FreeSound();
    SoundReady = 0;
    CurrentMusic.clear();
  }
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
};

TEST_F(EventMusicTest, TheEndInASpecialScenePlaysTheSampleEventMusic) {
  ASSERT_EQ(SoundReady, 1);
  player.SceneId = 12000;
  player.EventMusic = true;
  Dispatch("39 01 0D 0000 00");
  Dispatch("39 02");
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0028.wav");
  EXPECT_EQ(Sound->Streams[0]->FileName(), "Sound\\BGM0028.wav");
  EXPECT_TRUE(Sound->Streams[0]->Playing());
}

TEST_F(SportManageTest, RefusalsShowTheirNoticesOnlyForCodesOneAndTwo) {
  const struct {
    const char* message;
    std::vector<std::string> notices;
  } cases[] = {
      {"39 03 01", {std::string("目前禁止此功能"_b5)}},
      {"39 03 02", {std::string("該玩家目前禁止此功能"_b5)}},
      {"39 03 00", {}},
      {"39 03 03", {}},
      {"39 03", {}},
  };
  for (const auto& c : cases) {
    notices.ClearLines();
    Dispatch(c.message);
    EXPECT_EQ(Notices(), c.notices) << c.message;
    if (!c.notices.empty()) EXPECT_EQ(notices.NoticeLines[1].DurationMs, 1200);
  }
}

TEST_F(SportManageTest, RequestsAndTheLeaveReportsPace) {
  manage.LeaveGame(0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  // A game that leaves every frame reports once a second, not once a frame.
  for (int frame = 0; frame < 30; ++frame) {
    h.clock.Advance(30);
    manage.LeaveGame(0);
  }
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  h.clock.Advance(100);
  manage.LeaveGame(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
  // A new start reports at once.
  Dispatch("39 01 0D 0000 00");
  manage.LeaveGame(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
  connect.SedMessage(57, 6, 0);
  connect.SedMessage(34, 1, 0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"39 06", "22 01 00"}));
}

TEST_F(SportManageTest, TheBalanceGoesSilentlyToARunningMachineElseItIsShown) {
  Dispatch("23 04 0F000000 05000000");
  EXPECT_EQ(player.PointBalance, 20);
  const std::string text = std::string("剩餘點數:"_b5) + "20";
  EXPECT_EQ(shown, (std::vector<std::string>{"notice 10000 " + text, "chat 10 " + text}));
  Dispatch("39 01 07 0000 00");
  // The dolls' figures may warn once of expansion data the test folder lacks.
  shown.clear();
  EXPECT_EQ(Doll()->Points, -1);
  Dispatch("23 04 13000000 00000000");
  EXPECT_EQ(Doll()->Points, 19);
  EXPECT_EQ(player.PointBalance, 19);
  EXPECT_EQ(shown, std::vector<std::string>{});
  // A game that is no prize machine lets the balance be shown.
  Dispatch("39 01 0D 0000 00");
  Dispatch("23 04 01000000 00000000");
  const std::string one = std::string("剩餘點數:"_b5) + "1";
  EXPECT_EQ(shown, (std::vector<std::string>{"notice 10000 " + one, "chat 10 " + one}));
}

TEST_F(SportManageTest, InputReachesOnlyTheOpsThatTakeIt) {
  Dispatch("39 01 07 0000 00");
  // Op 7 takes presses and moves (which its machine leaves to its window), not releases;
  // none of them may disturb the claw.
  manage.MouseDown(1, 0, 300, 300);
  manage.MouseMove(0, 300, 300);
  manage.MouseUp(1, 0, 300, 300);
  manage.KeyDown(37);
  EXPECT_EQ(Doll()->Catcher->State, TCatcher::kRest);
  EXPECT_FALSE(manage.Row(7).ReceivesRelease);
  EXPECT_TRUE(manage.Row(7).ReceivesPress);
  EXPECT_TRUE(manage.Row(21).ReceivesMove);
  EXPECT_FALSE(manage.Row(0).PaidMachine);
  EXPECT_FALSE(manage.Row(99).PaidMachine);
}

}  // namespace
}  // namespace minigames_test
