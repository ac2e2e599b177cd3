// The game-flow controller: the scene entry and the switch to the game screen as tables of
// named steps, the entry timer, the welcome line and the cut-scene sound table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "common/message_box_recorder.h"
#include "common/temp_folder.h"
#include "form_fixture.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Ground.h"
#include "shell/PlayerLogin.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"

namespace ctrl_flow_test {

using testing_support::FormTest;
using testing_support::HexBytes;
using testing_support::MessageBoxRecorder;
using testing_support::TempFolder;

namespace {

using Trace = std::vector<std::string>;

// Whatever a test adds to the controller's tables and neighbours goes with it.
struct FlowReset {
  // Calls added by a test hold references to its local variables, while the tables and neighbours
  // outlive the test, so they must be emptied before the next one starts. Both fixtures declare
  // `reset` as their first own member, so it is destroyed after their other ones.
  ~FlowReset() {
    FlowSteps.Clear();
    FlowNeighbours = TFlowNeighbours{};
    PlayerLogin() = TPlayerLogin{};
  }
};

// Adds a call that writes the step's name to every step of `steps`.
template <typename Step>
void TraceEverySteps(TFlowSteps<Step>& steps, Trace& trace) {
  // The index is cast straight to the step, so the step values must run from 0 without gaps. The
  // added calls keep a reference to `trace`, which must outlive each run of the steps.
  for (size_t i = 0; i < steps.Count(); ++i) {
    const auto step = static_cast<Step>(i);
    steps.Add(step, [&trace, name = steps.Info(step).Name] { trace.emplace_back(name); });
  }
}

template <typename Step>
Trace StepNames(const TFlowSteps<Step>& steps) {
  Trace names;
  for (size_t i = 0; i < steps.Count(); ++i) {
    names.emplace_back(steps.Info(static_cast<Step>(i)).Name);
  }
  return names;
}

class CtrlFlowTest : public ::testing::Test {
 protected:
  // `clock` is declared before `scoped`, so it exists when it is installed and is still there when
  // `scoped` is destroyed. `ctrl` comes last and is destroyed first, with the clock and the folder
  // still in place.
  CtrlFlowTest() : scoped(clock) {}

  FlowReset reset;
  TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped;
  // A scene entry in a folder without a sound table shows a message box; the recorder collects its
  // text in `texts`.
  MessageBoxRecorder boxes;
  TFCtrl ctrl;
};

TEST_F(CtrlFlowTest, TheSceneEntryRunsItsStepsInOrderWithTheWorkWindowsInside) {
  Trace trace;
  TraceEverySteps(FlowSteps.EnterScene, trace);
  TraceEverySteps(FlowSteps.CloseWorkForms, trace);
  ctrl.EnterScene();
  Trace expected = StepNames(FlowSteps.EnterScene);
  const Trace work = StepNames(FlowSteps.CloseWorkForms);
  // The controller's own part of a step comes before the calls added to it.
  const auto workStep = expected.begin() + static_cast<long>(TEnterSceneStep::kWorkForms);
  // The names of the work windows go in front of the name of the step that closes them:
  // CloseWorkForms runs in that step's own part, before the traced call. That makes 38 + 13 = 51
  // entries.
  expected.insert(workStep, work.begin(), work.end());
  EXPECT_EQ(trace, expected);
  // The counts are written out because both sides of the comparison above come from the same
  // tables, so a lost or added step would not show there.
  EXPECT_EQ(FlowSteps.EnterScene.Count(), 38u);
  EXPECT_EQ(FlowSteps.CloseWorkForms.Count(), 13u);
  EXPECT_EQ(FlowSteps.EnterScene.Info(TEnterSceneStep::kLoadMap).Name, "map");
}

TEST_F(CtrlFlowTest, AFailingGuardedPartIsDroppedAndTheEntryGoesOn) {
  Trace trace;
  // This call and the next share one step: only the one that throws is dropped, and "parking"
  // still runs after it.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets,
                           [] { throw std::runtime_error("forage window"); });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [&] { trace.push_back("parking"); });
  // An int is no std::exception, so the guard has to catch whatever is thrown.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMailBox, [] { throw 7; });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kAutoPlayRefresh,
                           [&] { trace.push_back("auto-play"); });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kPiano, [] { throw std::logic_error("piano"); });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBagPending, [&] { trace.push_back("bag"); });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSoundStream1, [&] { trace.push_back("stream 1"); });
  ctrl.EnterScene();
  // The order is that of the steps, not of the Add calls: "auto-play" was added after "parking"
  // but runs before it.
  EXPECT_EQ(trace, (Trace{"auto-play", "parking", "bag", "stream 1"}));
  EXPECT_NE(ctrl.EnterTime, 0);
}

TEST_F(CtrlFlowTest, AFailingUnguardedStepEndsTheEntryAndReachesTheCaller) {
  Trace trace;
  // No guard surrounds this step, so the exception leaves EnterScene and the "utensils" call does
  // not run.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHomeGrid, [] { throw std::runtime_error("grid"); });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kUtensils, [&] { trace.push_back("utensils"); });
  EXPECT_THROW(ctrl.EnterScene(), std::runtime_error);
  EXPECT_TRUE(trace.empty());
  // The time is not stamped when the entry breaks off, so the entry timer, which takes 0 as no
  // entry, stays idle.
  EXPECT_EQ(ctrl.EnterTime, 0);
  // The first step of the work windows is not guarded either.
  FlowSteps.Clear();
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kChatLock, [] { throw std::runtime_error("lock"); });
  EXPECT_THROW(ctrl.CloseWorkForms(), std::runtime_error);
}

TEST_F(CtrlFlowTest, EverySceneEntryMakesANewSimulatedServerAndStampsTheTime) {
  // The simulated server is a global pointer, null until a scene entry makes one; a controller
  // left over from an earlier test would show here.
  EXPECT_EQ(SimServer, nullptr);
  ctrl.EnterScene();
  TBKSimServer* first = SimServer;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(ServerDetect, nullptr);
  EXPECT_EQ(ctrl.EnterTime, clock.Now());
  clock.Advance(1000);
  ctrl.EnterScene();
  EXPECT_NE(SimServer, nullptr);
  EXPECT_NE(ServerDetect, nullptr);
  EXPECT_EQ(ctrl.EnterTime, clock.Now());
  {
    // The entry of `other` replaces the global server made by `ctrl`. When `other` goes, the
    // pointers become null although `ctrl` is still alive, so `ctrl` must cope with that in its
    // own destruction.
    TFCtrl other;
    other.EnterScene();
    EXPECT_NE(SimServer, nullptr);
  }
  // The controller that goes frees its own.
  EXPECT_EQ(SimServer, nullptr);
  EXPECT_EQ(ServerDetect, nullptr);
}

TEST_F(CtrlFlowTest, TheWelcomeLineComesOnceAfterTheServersAnswer) {
  std::vector<std::pair<int32_t, std::string>> lines;
  FlowNeighbours.AddTalkMsg = [&](int32_t speaker, const std::string& line) {
    lines.emplace_back(speaker, line);
  };
  ctrl.EnterScene();
  EXPECT_TRUE(lines.empty());
  ctrl.ServerName = "天空"_b5;
  // The flag asks for one line: the first of the two entries below adds it and sets the flag back
  // to 0, so the second stays silent.
  PlayerLogin().WelcomeFlag = 1;
  PlayerLogin().CharacterId = 4321;
  ctrl.EnterScene();
  ctrl.EnterScene();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, 4321);
  EXPECT_EQ(lines[0].second, "歡迎來到[天空]伺服器"_b5);
  EXPECT_EQ(PlayerLogin().WelcomeFlag, 0);
  // An empty server name does not suppress the line; the brackets just stay empty.
  ctrl.ServerName.clear();
  PlayerLogin().WelcomeFlag = 1;
  ctrl.EnterScene();
  EXPECT_EQ(lines.back().second, "歡迎來到[]伺服器"_b5);
}

TEST_F(CtrlFlowTest, TheSoundTableOfOnlyItsHeadingIsEmptyWithCountOne) {
  folder.Write("Sound/SoundTabel.txt", "heading\r\n");
  ctrl.LoadSoundTable();
  // Count is one more than the number of stored lines, so a table without entries has 1. Entry(1)
  // then lies past the end and gives an empty string.
  EXPECT_EQ(ctrl.CutSceneSounds.Count, 1);
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1), "");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CtrlFlowTest, TheSoundTableTakesItsLinesInOrderWithEveryLineEnd) {
  // Three line ends are mixed here. "\r\n" counts as one end, the lone "\r" after it makes entry 2
  // empty, and the last line needs no end at all: four entries, so Count is 5.
  folder.Write("sound/soundtabel.txt", "heading\nSound\\a.wav\r\n\rSound\\c.wav\rSound\\d.wav");
  ctrl.LoadSoundTable();
  EXPECT_EQ(ctrl.CutSceneSounds.Count, 5);
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1), "Sound\\a.wav");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(2), "");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(3), "Sound\\c.wav");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(4), "Sound\\d.wav");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(5), "");
  // Entries start at 1; index 0, a negative one or one past the end gives an empty string instead
  // of failing.
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(0), "");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(-1), "");
}

TEST_F(CtrlFlowTest, TheSoundTableStoresNoLinePastItsThousandth) {
  std::string text = "heading\n";
  // Of these 1005 lines the first 1000 are stored and s1001 to s1005 are dropped, which leaves
  // Count at 1000 + 1.
  for (int i = 1; i <= 1005; ++i) text += "s" + std::to_string(i) + "\n";
  folder.Write("sound/soundtabel.txt", text);
  ctrl.LoadSoundTable();
  EXPECT_EQ(ctrl.CutSceneSounds.Count, 1001);
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1000), "s1000");
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1001), "");
}

TEST_F(CtrlFlowTest, TheSampleFoldersSoundTableIsRead) {
  ASSERT_TRUE(soundwriters::WriteSampleSoundTable(folder.path()));
  ctrl.LoadSoundTable();
  EXPECT_EQ(ctrl.CutSceneSounds.Count, 3);
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1), "Sound\\BGM0010.wav");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CtrlFlowTest, AMissingSoundTableIsToldAndTheEntryGoesOn) {
  folder.Write("sound/soundtabel.txt", "heading\nSound\\a.wav\n");
  ctrl.LoadSoundTable();
  // The table is already loaded when its file goes, so the load inside EnterScene fails with old
  // entries in memory.
  std::filesystem::remove(folder.path() / "sound" / "soundtabel.txt");
  Trace trace;
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMessageSkins, [&] { trace.push_back("skins"); });
  ctrl.EnterScene();
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"音樂檔案表不存在"_b5}));
  EXPECT_EQ(trace, Trace{"skins"});
  // The table stays as it was.
  EXPECT_EQ(ctrl.CutSceneSounds.Count, 2);
  EXPECT_EQ(ctrl.CutSceneSounds.Entry(1), "Sound\\a.wav");
}

TEST_F(CtrlFlowTest, TheGameScreenSwitchRunsItsStepsAndSetsTheFlags) {
  Trace trace;
  TraceEverySteps(FlowSteps.EnterGame, trace);
  // This neighbour is called in the own part of the "options request" step, so its entry stands
  // just before that step's name.
  FlowNeighbours.ClearPendingRequest = [&] { trace.push_back("clear pending"); };
  ctrl.ClosingShown = 1;
  // The scene entry stamps EnterTime, so the 0 checked at the end is the work of EnterGame.
  ctrl.EnterScene();
  ctrl.EnterGame();
  EXPECT_EQ(trace, (Trace{"login background", "clear pending", "options request", "transition",
                          "main bars", "arena window", "paint ground", "flags"}));
  EXPECT_EQ(ctrl.InGame, 1);
  EXPECT_EQ(ctrl.ClosingShown, 0);
  EXPECT_EQ(ctrl.EnterTime, 0);
}

TEST_F(CtrlFlowTest, TheEntryTimerWaitsForTheSceneEntryAndSwallowsFailures) {
  int entered = 0;
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [&] {
    // Only the first switch fails, so the later checks can show that the timer tries again.
    if (++entered == 1) throw std::runtime_error("bars");
  });
  ctrl.CheckEnterTimer();
  clock.Advance(10000);
  ctrl.CheckEnterTimer();
  EXPECT_EQ(entered, 0);  // no scene entry yet
  ctrl.EnterScene();
  // 4990 ms is just short of the five seconds; the 30 ms added below make it 5020.
  clock.Advance(4990);
  ctrl.CheckEnterTimer();
  EXPECT_EQ(entered, 0);
  clock.Advance(30);
  EXPECT_NO_THROW(ctrl.CheckEnterTimer());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(ctrl.InGame, 0);  // the failure ended the switch before its flags
  // The failed switch left EnterTime set, so the next check tries again without a new scene entry.
  // Once it succeeds, EnterTime is 0 and the check after it does nothing.
  ctrl.CheckEnterTimer();
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(ctrl.InGame, 1);
  ctrl.CheckEnterTimer();
  EXPECT_EQ(entered, 2);
}

// On the main form: the timer runs in every frame after the receive step.
class CtrlFormTest : public FormTest {
 protected:
  CtrlFormTest() : FormTest({}, InstallMessageFamilies) {
    // Calls added to a step run after its own part, and the flags are the last step, so this
    // counts only switches that got through.
    FlowSteps.EnterGame.Add(TEnterGameStep::kFlags, [this] { ++gameEntries; });
    FlowSteps.EnterScene.Add(TEnterSceneStep::kEventFlags, [this] { ++sceneEntries; });
  }

  // Message 1/11 as the server sends it, dispatched by the next frame.
  void ReceiveEnterGame() {
    // The message is framed, encoded with the controller's current key and handed to the read
    // handler as if it came from the socket.
    form.Transport()->ClientSocket1Read(
        TFCtrl::EncodeStream(FrameMessage(HexBytes("01 0B")), FCtrl->CipherKey));
  }

  FlowReset reset;
  MessageBoxRecorder boxes;
  int gameEntries = 0;
  int sceneEntries = 0;
};

TEST_F(CtrlFormTest, WithoutTheServersWordTheGameScreenComesFiveSecondsAfterTheEntry) {
  FCtrl->EnterScene();
  const uint32_t entered = platform::GetClock().GetTickCount();
  while (FCtrl->InGame == 0 &&
         platform::TickElapsed(platform::GetClock().GetTickCount(), entered) < 6000) {
    Frame();
  }
  const uint32_t waited = platform::TickElapsed(platform::GetClock().GetTickCount(), entered);
  EXPECT_EQ(FCtrl->InGame, 1);
  EXPECT_EQ(gameEntries, 1);
  // The first frame or the next (the date-time difference is not rounded).
  EXPECT_GE(waited, 5000u);
  EXPECT_LE(waited, 5000u + 2 * kFramePeriodMs);
  EXPECT_EQ(form.TransitionKind, TFCtrl::kGameFadeIn);
}

TEST_F(CtrlFormTest, TheServersWordEntersOnceAndASecondEntryInTheGameOnlyResets) {
  FCtrl->EnterScene();
  Frame();
  ReceiveEnterGame();
  Frame();
  EXPECT_EQ(FCtrl->InGame, 1);
  EXPECT_EQ(FCtrl->EnterTime, 0);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(gameEntries, 1);
  // This entry stamps the time again, but InGame is already 1, so the timer must not start a
  // second switch.
  FCtrl->EnterScene();
  EXPECT_NE(FCtrl->EnterTime, 0);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(sceneEntries, 2);
  EXPECT_EQ(gameEntries, 1);
}

// The connection drops while the world comes: neither the timer nor a 1/11 still queued
// from that connection brings the game screen over the closing prompt.
TEST_F(CtrlFormTest, NoGameScreenComesOverADroppedConnection) {
  FCtrl->EnterScene();
  Frame();
  // The scene entry has already started the timer, so both ways into the game are open when the
  // connection drops.
  form.Transport()->ClientSocket1Disconnect();
  ReceiveEnterGame();
  for (int i = 0; i < 250; ++i) Frame();
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_EQ(gameEntries, 0);
}

TEST_F(CtrlFormTest, TheServersAnswerTurnsTheBackgroundAndTheGameScreenFreesIt) {
  ASSERT_NE(Ground, nullptr);
  const int32_t before = Ground->PictureNumber;
  RevServerInfo(TServerInfo{7, 1, "A"}, *FCtrl);
  EXPECT_EQ(Ground->PictureNumber, before + 1);
  // EnterGame frees the background and sets the pointer to null, so drawing in the next frame must
  // no longer use it.
  FCtrl->EnterGame();
  EXPECT_EQ(Ground, nullptr);
  Frame();  // the login screens' drawing is gone with it
}

TEST_F(CtrlFormTest, TheFadeInRestartsTheSceneMusicAtItsMiddle) {
  int restarts = 0;
  FlowNeighbours.RestartSceneMusic = [&] { ++restarts; };
  FCtrl->EnterGame();
  EXPECT_EQ(form.TransitionKind, 254);
  EXPECT_EQ(form.TransitionFrame, 15);
  while (form.TransitionKind != 0 && form.TransitionFrame > 10) Frame();
  // The counter runs down from 15. The loop stops at 10 with no restart yet, and the very next
  // frame makes it.
  EXPECT_EQ(restarts, 0);
  Frame();
  EXPECT_EQ(restarts, 1);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_EQ(restarts, 1);
}

TEST_F(CtrlFormTest, TheSceneEntryAndTheResetClearThePendingSwitch) {
  form.PendingSwitch = 3;
  form.PendingSwitchTime = 1;
  FCtrl->EnterScene();
  EXPECT_EQ(form.PendingSwitch, 0);
  EXPECT_EQ(form.PendingSwitchTime, 0);
  form.PendingSwitch = 1;
  FCtrl->ClearPendingSwitch();
  EXPECT_EQ(form.PendingSwitch, 0);
  // EnterScene had stamped the time, so the 0 shows that the reset stops the entry timer as well
  // as the pending switch.
  EXPECT_EQ(FCtrl->EnterTime, 0);
}

}  // namespace

}  // namespace ctrl_flow_test
