// The hunter game on the fake clock with scripted random numbers: the animals made from the
// kind table, their movement, the shots (no right button; five for the strong kind), the
// charge that costs one life and shakes the scene once per charging animal, the end by
// kills, lives and time with its result repeated until the server's end, and the leave.
#include "minigames/Hunter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

using Hunter = TSport_Hunter;

class HunterTest : public MiniGameFixture {
 protected:
  HunterTest() { InstallHunter(manage); }
  Hunter* Game() const { return dynamic_cast<Hunter*>(manage.Game(kHunterOp)); }
  // The game object exists from the opening message on, but play begins with the button. The last
  // call drops what the start sent, so a test sees just its own messages.
  void StartHunter() {
    Dispatch("39 01 04 0000 00");
    ASSERT_NE(Game(), nullptr);
    start.ButtonClick(1);
    Sent();
  }
  // With the default of 0 ms the frame counter runs on while the clock stands still, which keeps
  // effects counted in frames apart from those timed in milliseconds.
  void Frame(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // Collects after each frame, so the result keeps the order of sending and shows repeats.
  std::vector<std::string> SentOver(int frames, uint32_t ms) {
    std::vector<std::string> all;
    for (int i = 0; i < frames; ++i) {
      Frame(ms);
      for (const std::string& s : Sent()) all.push_back(s);
    }
    return all;
  }
  // Animal 1 standing still where it is headed, of kind `npc`.
  THunter_role& Still(uint16_t npc, int32_t x = 200, int32_t y = 400) {
    // Slots count from 1. The hit points are set again from the kind table because changing the id
    // alone would leave those of the kind drawn at the start.
    THunter_role& a = *Game()->Animals[1];
    a.Id = npc;
    a.HitPoints = a.MaxHitPoints =
        kHunterKinds[static_cast<size_t>(HunterKindIndex(npc))].HitPoints;
    a.PosX = a.TargetX = a.ScreenX = x;
    a.PosY = a.TargetY = a.ScreenY = y;
    // High enough that the animal does not begin a charge during a test.
    a.ChargeCountdown = 1000;
    return a;
  }
  void Shoot(THunter_role& a, int button = kMouseLeft) {
    // A shot hits just the animals marked as pointed at, so the mark is set by hand before each
    // press.
    a.Pointed = 1;
    h.ButtonClickAt(button, a.ScreenX, a.ScreenY);
  }
};

TEST_F(HunterTest, TheStartMakesTheFirstAnimalFromTheKindTable) {
  Dispatch("39 01 04 0000 00");
  EXPECT_EQ(Game()->AnimalCount, 0);
  // Kind 5 of the draw (17064) at (120, 300 + 45), headed to (700, 125 + 400).
  h.clock.ScriptRandom({5, 120, 45, 700, 400});
  // The numbers are scripted after the opening message and used up by this click, in the order
  // kind, position x and y, target x and y.
  start.ButtonClick(1);
  ASSERT_EQ(Game()->AnimalCount, 1);
  const THunter_role& a = *Game()->Animals[1];
  EXPECT_EQ(a.Id, 17064);
  EXPECT_EQ(a.HitPoints, 50);
  EXPECT_EQ(TPoint(a.PosX, a.PosY), TPoint(120, 345));
  EXPECT_EQ(TPoint(a.TargetX, a.TargetY), TPoint(700, 525));
  EXPECT_EQ(a.ChargeCountdown, 10);
  EXPECT_EQ(a.BiteCounter, 5);
}

TEST_F(HunterTest, AnAnimalMovesAtItsKindsSpeedAndOnlyTheFlyerRisesAboveTheLine) {
  const struct {
    uint16_t npc;
    TPoint from, to;
    uint32_t ms;
    TPoint at;
    uint8_t arrived;
  } cases[] = {
      {17114, {100, 400}, {300, 400}, 100, {110, 400}, 0},  // 0.1 px/ms
      {17064, {100, 400}, {300, 500}, 100, {122, 411}, 0},  // the longer axis 22, the other half
      {17186, {100, 400}, {110, 405}, 100, {110, 405}, 1},  // past the target: on it
      {17174, {100, 320}, {100, 200}, 200, {100, 300}, 1},  // held on the line
      {17036, {100, 320}, {100, 200}, 200, {100, 292}, 0},  // the flyer rises
  };
  for (const auto& c : cases) {
    // Stands alone, outside the game's slots, so that nothing but MoveStep moves it.
    THunter_role a(1);
    a.Id = c.npc;
    a.PosX = a.ScreenX = c.from.X;
    a.PosY = a.ScreenY = c.from.Y;
    a.TargetX = c.to.X;
    a.TargetY = c.to.Y;
    a.Arrived = 0;
    // Movement is measured from this tick. At 0.1 pixels a millisecond, 100 ms carry the first
    // case from 100 to 110. In the second, x gains 22 and y gains 22 * 100 / 200 = 11.
    a.MoveTick = h.clock.GetTickCount();
    h.clock.Advance(c.ms);
    a.MoveStep();
    // Arrival may be noticed one step after the target is reached; this second step adds no time
    // and so no distance.
    if (c.arrived != 0 && a.Arrived == 0) a.MoveStep();
    EXPECT_EQ(TPoint(a.PosX, a.PosY), c.at) << c.npc;
    EXPECT_EQ(TPoint(a.ScreenX, a.ScreenY), c.at) << c.npc;
    EXPECT_EQ(a.Arrived, c.arrived) << c.npc;
  }
}

TEST_F(HunterTest, TheStrongKindNeedsFiveShotsEveryOtherKindOne) {
  for (const THunterKind& kind : kHunterKinds) {
    StartHunter();
    THunter_role& a = Still(kind.NpcId);
    const int shots = kind.NpcId == 17199 ? 5 : 1;
    // Fires all shots but the last: four for kind 17199, none for the others. The frame after it
    // must still find the animal alive.
    for (int shot = 1; shot < shots; ++shot) Shoot(a);
    Frame();
    EXPECT_EQ(a.Dead, 0) << kind.NpcId;
    Shoot(a);
    Frame();
    EXPECT_EQ(a.Dead, 1) << kind.NpcId;
    EXPECT_EQ(Game()->Kills, 1);
    EXPECT_EQ(Game()->KindKills[static_cast<size_t>(HunterKindIndex(kind.NpcId))], 1);
    // Ends the game, so the next kind starts with its kill count at zero. The reference a must not
    // be used after this.
    Dispatch("39 02");
  }
}

TEST_F(HunterTest, ARightPressIsNoShotAndOnlyPointedAnimalsAreHit) {
  StartHunter();
  THunter_role& a = Still(17114);
  Shoot(a, kMouseRight);
  EXPECT_EQ(a.HitPoints, 50);
  EXPECT_EQ(Game()->FlashOn, 0);
  a.Pointed = 0;
  // A miss still counts as a shot: the flash and the shot's position are set although no animal is
  // hit.
  manage.MouseDown(kMouseLeft, 0, 5, 5);
  EXPECT_EQ(a.HitPoints, 50);
  EXPECT_EQ(Game()->FlashOn, 1);
  EXPECT_EQ(TPoint(Game()->ShotX, Game()->ShotY), TPoint(5, 5));
  Shoot(a, kMouseMiddle);
  EXPECT_EQ(a.HitPoints, 0);
}

TEST_F(HunterTest, TheSightFollowsTheMouse) {
  StartHunter();
  manage.MouseMove(0, 321, 123);
  EXPECT_EQ(TPoint(Game()->PointerX, Game()->PointerY), TPoint(321, 123));
}

TEST_F(HunterTest, AChargeCostsExactlyOneLifeAndEndsFourTicksLater) {
  StartHunter();
  THunter_role& a = Still(17114, 400, 560);
  a.Charging = 1;
  a.Arrived = 1;
  Game()->Shaking = 1;
  // Bites come on every tenth frame. Starting from 8, the first frame run is 9 and does nothing,
  // and the second is 10.
  Game()->FrameCounter = 8;
  Frame();  // frame 9
  EXPECT_EQ(Game()->Lives, 3);
  Frame();  // frame 10: the first tick bites
  EXPECT_EQ(Game()->Lives, 2);
  EXPECT_EQ(a.BiteCounter, 4);
  EXPECT_EQ(a.ScaleX, 20);
  // Frames 20, 30 and 40 take the bite counter from 4 to 1 without costing another life. Frame 50
  // ends the charge and puts counter, scale and shake back.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(a.BiteCounter, 1);
  EXPECT_EQ(a.Charging, 1);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(a.Charging, 0);
  EXPECT_EQ(a.BiteCounter, 5);
  EXPECT_EQ(a.ScaleX, 10);
  EXPECT_EQ(Game()->Shaking, 0);
  EXPECT_EQ(Game()->Lives, 2);
}

TEST_F(HunterTest, TheShakeAdvancesOncePerChargingAnimalEachFrame) {
  StartHunter();
  // The start makes one animal, so the second is made here and the count raised by hand.
  Game()->MakeAnimal(2);
  Game()->AnimalCount = 2;
  for (int slot = 1; slot <= 2; ++slot) {
    THunter_role& a = *Game()->Animals[static_cast<size_t>(slot)];
    a.Charging = 1;
    a.Arrived = 1;
  }
  manage.UpdateFrame();
  // Two charging animals move the shake on by two steps in a single update. With one left it moves
  // on by one, from step 2 to step 3, and the offset changes from (-15, 15) to (15, 6).
  EXPECT_EQ(Game()->ShakeStep, 2);
  EXPECT_EQ(TPoint(Game()->ShakeX, Game()->ShakeY), TPoint(-15, 15));
  Game()->Animals[2]->Charging = 0;
  manage.UpdateFrame();
  EXPECT_EQ(Game()->ShakeStep, 3);
  EXPECT_EQ(TPoint(Game()->ShakeX, Game()->ShakeY), TPoint(15, 6));
}

TEST_F(HunterTest, AChargeStartsWhenTheCountdownRunsOut) {
  StartHunter();
  THunter_role& a = Still(17114);
  a.ChargeCountdown = 1;
  a.Arrived = 1;
  Frame();
  EXPECT_EQ(a.Charging, 1);
  EXPECT_EQ(TPoint(a.TargetX, a.TargetY), TPoint(400, 560));
  // The countdown is set back to 10 as the charge begins, ready for the next one.
  EXPECT_EQ(a.ChargeCountdown, 10);
  EXPECT_EQ(Game()->Shaking, 1);
}

TEST_F(HunterTest, FiftyKillsEndWithALossAndTheResultStaysWhileTimeRunsOut) {
  StartHunter();
  Game()->Kills = 50;
  Game()->TimeLeft = 3;
  // The result is held back for 100 frames after the fiftieth kill, so 99 frames send nothing and
  // the next one sends the loss.
  std::vector<std::string> all = SentOver(99, 30);
  EXPECT_TRUE(all.empty());
  EXPECT_GT(Game()->Lives, 0);
  EXPECT_GT(Game()->TimeLeft, 0) << "neither word shows";
  all = SentOver(1, 30);
  EXPECT_EQ(all, std::vector<std::string>{"39 01 00"});
  // A late answer: the request goes again at most once a second, and the time running out
  // meanwhile does not turn the loss into a win.
  all = SentOver(300, 30);
  EXPECT_LE(Game()->TimeLeft, 0);
  ASSERT_FALSE(all.empty());
  // 300 frames of 30 ms make 9 seconds, so at one request a second there can be no more than nine.
  EXPECT_LE(all.size(), 9u);
  for (const std::string& s : all) EXPECT_EQ(s, "39 01 00");
  Dispatch("39 02");
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(HunterTest, TimeUpWithLivesLeftWins) {
  StartHunter();
  Game()->TimeLeft = 1;
  // A second of play is counted as 50 frames: the next frame is the fiftieth and takes the last
  // second.
  Game()->FrameCounter = 49;
  Frame();
  EXPECT_EQ(Game()->TimeLeft, 0);
  // With the clock standing still the once-a-second repeat does not come due, so exactly one
  // result is seen.
  EXPECT_EQ(SentOver(100, 0), std::vector<std::string>{"39 01 01"});
}

TEST_F(HunterTest, LeavingLosesAndThePlayStops) {
  StartHunter();
  // Time up with lives left would count as a win, so the 00 sent below shows that leaving
  // overrides it.
  Game()->TimeLeft = 0;
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_TRUE(SentOver(200, 30).empty());
}

}  // namespace
}  // namespace minigames_test
