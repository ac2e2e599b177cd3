// The scene messages inside the main form's frames: a burst of appearances never stalls a
// frame, and the own scene change ends in the arrival's transition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "common/transport_run.h"
#include "peer/SceneMessageWriters.h"
#include "shell/form_fixture.h"

namespace scene_frames_test {

namespace {

using testing_support::FormTest;

// Feeds encoded server messages into the main form's transport and then runs the form frame by
// frame, so that receive queue, scene handlers and drawing work together. The fixture supplies the
// player and figure manager globals that the handlers write to. Both tests first let the own
// player appear, because the first appearance is taken as the player. One then measures the
// spacing of the answers on a clock moved by hand, the other follows the transition to its end.
constexpr int32_t kOwnId = 5000;
constexpr uint16_t kScene = 10001;

// A clock on which a sleep fails the test.
class NoSleepClock final : public platform::Clock {
 public:
  explicit NoSleepClock(uint32_t start) : tick(start) {}
  uint32_t GetTickCount() override { return tick; }
  platform::TDateTime Now() override { return 46000.5 + tick / platform::kMsPerDay; }
  // Records a failure but returns at once without moving the tick, so the test still runs to its
  // end.
  void Sleep(uint32_t) override { ADD_FAILURE() << "a frame step slept"; }
  uint32_t Random(uint32_t) override { return 0; }
  uint32_t tick;
};

class SceneFramesTest : public FormTest {
 protected:
  SceneFramesTest() : FormTest({}, InstallSceneMessages) {
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
    // The manager may already exist; only one created here is freed again in the destructor.
    if (!g_HumManage) {
      CreateHumManage();
      ownManager_ = true;
    }
  }
  ~SceneFramesTest() override {
    WHumManage->ClearAll();
    WHumManage->Spare().reset();
    if (ownManager_) FreeHumManage();
    g_Player = nullptr;
    SessionOpen = false;
  }

  void Deliver(const std::string& message) {
    testing_support::ReadFromWire(*form.Transport(), FCtrl->CipherKey, message);
  }

  peer::TPlayerSpec Player(int32_t id) {
    peer::TPlayerSpec spec;
    spec.Id = id;
    spec.Scene = kScene;
    spec.X = 100;
    spec.Y = 100;
    return spec;
  }

  std::unique_ptr<TPlayer> player_;
  bool ownManager_ = false;
};

TEST_F(SceneFramesTest, FiftyAppearancesInOneChunkKeepTheFramesGoing) {
  SessionOpen = true;
  Deliver(peer::OwnPlayerMessage(Player(kOwnId)));
  Frame();
  ASSERT_EQ(g_Player->Id, kOwnId);
  // Starting 100 ms later puts the tick past the 50 ms receive pause that the own appearance
  // began.
  NoSleepClock noSleep(clock.GetTickCount() + 100);
  platform::ScopedClock scoped(noSleep);
  std::vector<uint32_t> handledAt;
  // Each appearance in the scene answers at once: the answers tell when they were handled.
  FConnect->SetSendSink([&](std::string) { handledAt.push_back(noSleep.tick); });
  std::string chunk;
  for (int32_t i = 1; i <= 50; ++i) chunk += FrameMessage(peer::JoinMessage(3, Player(kOwnId + i)));
  form.Transport()->ClientSocket1Read(TFCtrl::EncodeStream(chunk, FCtrl->CipherKey));
  const uint64_t flips = display->FlipCount();
  int frames = 0;
  // At 30 ms a tick, a 50 ms pause lets one appearance through every second tick, about 99 ticks
  // for 50; the cap of 200 only ends a stalled run.
  for (; frames < 200 && handledAt.size() < 50; ++frames) {
    form.FrameTimerProc();
    while (form.ProcessMessage()) {
    }
    noSleep.tick += 30;
  }
  EXPECT_EQ(display->FlipCount() - flips, static_cast<uint64_t>(frames))
      << "every tick drew a frame";
  ASSERT_EQ(handledAt.size(), 50u);
  // Ticks are 30 ms apart, so the smallest gap that passes is 60.
  for (size_t i = 1; i < handledAt.size(); ++i)
    EXPECT_GE(handledAt[i] - handledAt[i - 1], 50u) << i;
}

TEST_F(SceneFramesTest, TheOwnSceneChangeStartsTheArrivalTransition) {
  SessionOpen = true;
  Deliver(peer::OwnPlayerMessage(Player(kOwnId)));
  Frame();
  bool musicRestarted = false;
  FlowNeighbours.RestartSceneMusic = [&] { musicRestarted = true; };
  Deliver(peer::SceneChangeMessage(kOwnId, kScene + 1, 50, 60, 0, 0));
  // The appearance's receive pause first runs out.
  for (int i = 0; i < 5 && FConnect->DestScene != kScene + 1; ++i) Frame();
  ASSERT_EQ(FConnect->DestScene, kScene + 1);
  // 255 marks the transition just begun and 0 its end; dispatch is already released while it still
  // runs.
  EXPECT_EQ(form.TransitionKind, 255);
  EXPECT_EQ(FCtrl->HoldDispatch, 0);
  for (int i = 0; i < 100 && form.TransitionKind != 0; ++i) Frame();
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_TRUE(musicRestarted) << "the transition's pending step";
  FlowNeighbours.RestartSceneMusic = nullptr;
}

}  // namespace

}  // namespace scene_frames_test
