// The throw game on the fake clock with scripted random numbers: the set-up of both sides and
// the backdrop, the player's press zones, charging, walking and throwing, the projectiles'
// landing points, arc and hits, the computer figures' first decisions, the end and its
// repeated report.
#include "minigames/ThrowGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arcade_sound.h"
#include "characters/DZ_Human.h"
#include "minigames_fixture.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

using Thrown = CH_TThrowGame;

// Figures of a known height: the sample figure sets are not loaded here.
class TallThrowGame : public CH_TThrowGame {
 protected:
  int32_t SpriteHeight(THuman&) override { return 100; }
};

class ThrowGameTest : public MiniGameFixture {
 protected:
  // Replacing the factory in the manager's row lets the game still be opened by its normal message
  // while the tests get the subclass. SetUp runs on the finished object, so a virtual call made
  // from it already reaches the override.
  ThrowGameTest() {
    manage.Row(kThrowGameOp).Make = [](const TSportStart& s) -> std::unique_ptr<TBaseSport> {
      auto game = std::make_unique<TallThrowGame>();
      game->SetUp(s.GameNumber, s.GameMode, s.ThrowGround);
      return game;
    };
  }
  // Yields null when the manager holds no throw game, which is how the tests check that a game was
  // opened or has gone. The manager stays the owner, so fetch the pointer again after a message
  // that may close the game.
  Thrown* Throw() const { return dynamic_cast<Thrown*>(manage.Game(kThrowGameOp)); }
  // 57/1 for op 1 against NPC 10000 on ground 1, then the start button and the first step.
  void StartThrow(const char* ground = "01") {
    // The text is hex bytes: 39 is 57, and 1027 is 10000 (0x2710) with the low byte first. The
    // ground is hex too, so "32" means ground 50.
    Dispatch(std::string("39 01 01 1027 00 ") + ground);
    ASSERT_NE(Throw(), nullptr);
    start.ButtonClick(1);
    Step();
    // Reading the sent messages also empties the list, so a test's later checks see only what
    // follows the set-up.
    Sent();
  }
  // The clock moves before the frame runs, so the frame sees the whole interval at once. With 0
  // the frame runs at the unchanged time, enough to carry out a press or a hit.
  void Step(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
  }
  THuman& Figure(Thrown::TFighter& f) { return *f.Figure; }
  // Puts a projectile in the air without a throw, so a test picks its record, path and side. The
  // caller must choose a record that is not in flight, because the old contents are wiped.
  Thrown::TShot& FlyingShot(int n, uint8_t side, int32_t x, int32_t y, int32_t tx, int32_t ty) {
    Thrown::TShot& shot = Throw()->Shot(n);
    shot = Thrown::TShot{};
    shot.X = x;
    shot.Y = y;
    shot.TargetX = tx;
    shot.TargetY = ty;
    shot.DX = std::abs(tx - x);
    shot.DY = std::abs(ty - y);
    shot.Distance = shot.DX;
    shot.Side = side;
    shot.State = Thrown::kFlying;
    // Flight is measured from these ticks, so the shot starts moving at the present clock time.
    shot.TimeX = shot.TimeY = h.clock.GetTickCount();
    // Landing or striking counts this down, so a record set to flying by hand must be counted here
    // as well.
    ++Throw()->ShotsInFlight;
    return shot;
  }
};

TEST_F(ThrowGameTest, SoloPlayHasFourFiguresASideInTheirPlaces) {
  player.TransformNpcId = 15544;
  player.BodyType = 0;
  player.KeptBodyType = 2;
  player.KeptBodyLook = 2001;
  StartThrow();
  Thrown& g = *Throw();
  EXPECT_EQ(g.TeamCount, 4);
  EXPECT_TRUE(g.CompanionsActive);
  EXPECT_EQ(g.Running, 1);
  for (int j = 1; j <= 4; ++j) {
    THuman& own = Figure(g.Own(j));
    // Each own figure stands 25 pixels further right and down, each opponent 25 further left and
    // down: the fourth pair is at (675, 525) and (125, 525).
    EXPECT_EQ(own.ScreenX, 600 + 25 * (j - 1));
    EXPECT_EQ(own.ScreenY, 450 + 25 * (j - 1));
    EXPECT_EQ(own.Frame, 16);
    THuman& other = Figure(g.Opponent(j));
    EXPECT_EQ(other.ScreenX, 200 - 25 * (j - 1));
    EXPECT_EQ(other.ScreenY, 450 + 25 * (j - 1));
    EXPECT_EQ(other.Frame, 17);
    EXPECT_EQ(other.DrawMode, 1);
    EXPECT_EQ(g.Own(j).Lives, 3);
  }
  // The player's copy wears the player's own look, the player stays transformed.
  EXPECT_EQ(Figure(g.Own(1)).TransformNpcId, 0);
  // The live body type is 0 and the kept one 2, so a 2 here shows that the copy was dressed from
  // the kept values.
  EXPECT_EQ(Figure(g.Own(1)).BodyType, 2);
  EXPECT_EQ(Figure(g.Own(1)).BodyLook, 2001);
  EXPECT_EQ(Figure(g.Own(1)).DrawMode, 1);
  EXPECT_EQ(player.TransformNpcId, 15544);
  EXPECT_TRUE(explain.Visible);
}

TEST_F(ThrowGameTest, GroundFiftyDrawsTheOwnFigureWithoutEquipment) {
  StartThrow("32");
  EXPECT_EQ(Figure(Throw()->Own(1)).DrawMode, 2);
}

TEST_F(ThrowGameTest, TheBackdropComesFromTheSceneRecordOfGroundPlus59000) {
  TSceneRecord houses;
  houses.Id = 10000;
  TSceneRecord town;
  town.Id = kTown;
  TSceneRecord backdrop;
  backdrop.Id = 59001;
  backdrop.BattleLayers = {59101, 59102, 59103};
  backdrop.FightGroundValue = 40;
  backdrop.MiniGameValue = 60;
  // The scenes must be loaded before the game is opened, as its set-up looks up record 1 + 59000 =
  // 59001. The values 40 and 60 differ so that swapped offsets would show.
  ASSERT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, town, backdrop})));
  StartThrow();
  EXPECT_EQ(Throw()->LayerOffset1, 40);
  EXPECT_EQ(Throw()->LayerOffset2, 60);
}

TEST_F(ThrowGameTest, ATeamOfTwoMeetsTwoOpponentsAndWinsWhenBothAreOut) {
  player.TeamRole = 1;
  player.TeamLeaderId = player.Id;
  // This count leaves out the leader: one member plus the player makes the game's TeamCount 2, and
  // two opponents are set against them.
  player.TeamCount = 1;
  player.TeamMembers[1] = {700, 3};
  StartThrow();
  Thrown& g = *Throw();
  EXPECT_EQ(g.TeamCount, 2);
  EXPECT_FALSE(g.CompanionsActive);
  EXPECT_NE(g.Opponent(2).Figure, nullptr);
  EXPECT_EQ(g.Opponent(3).Figure, nullptr);
  EXPECT_EQ(g.Own(3).Figure, nullptr);
  g.Opponent(1).Lives = 0;
  Step();
  EXPECT_EQ(g.Running, 1);
  g.Opponent(2).Lives = 0;
  Step();
  EXPECT_EQ(g.Running, 0);
  EXPECT_EQ(g.Result, 1);
  // The wait runs from the frame that ended the game: nothing at 2999 ms, the first report at
  // 3000. The last byte of the report is the result, 01 for won and 00 for lost.
  Step(2999);
  EXPECT_TRUE(Sent().empty());
  Step(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
  EXPECT_FALSE(explain.Visible);
  Step(3000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"}) << "again every 3 seconds";
  Dispatch("39 02");
  EXPECT_EQ(Throw(), nullptr);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(ThrowGameTest, WithoutAPlayerObjectTheGameIsLostAtOnceAndEveryThreeSeconds) {
  ScopedGlobal<TPlayer*> none{g_Player, nullptr};
  // Sent directly instead of through StartThrow, which would empty the list and lose the report
  // made during set-up.
  Dispatch("39 01 01 1027 00 01");
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  ASSERT_NE(Throw(), nullptr);
  EXPECT_EQ(Throw()->Running, 0);
  // Pressing start neither revives the lost game nor restarts the wait: the next report comes at
  // 1000 + 2000 = 3000 ms after the first.
  start.ButtonClick(1);
  Step(1000);
  EXPECT_TRUE(Sent().empty());
  Step(2000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  Step(3000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

TEST_F(ThrowGameTest, APressChargesOnTheFigureWalksInTheAreaAndElseDoesNothing) {
  // The figure stands at (600, 450), 100 pixels tall: its top 30 pixels take no press.
  const struct {
    int32_t x, y;
    uint8_t state;
  } cases[] = {
      {600, 450, Thrown::kCharging}, {600, 381, Thrown::kCharging}, {620, 380, Thrown::kCharging},
      {580, 400, Thrown::kCharging}, {600, 379, Thrown::kIdle},     {600, 351, Thrown::kIdle},
      {621, 450, Thrown::kMoving},   {700, 540, Thrown::kMoving},   {400, 450, Thrown::kIdle},
      {600, 560, Thrown::kIdle},
  };
  StartThrow();
  // With the foot line at 450 the top is at 350, and 30 more gives 380: a press at 380 charges,
  // one at 379 does nothing. Sideways the figure still takes 580 and 620, while 621 counts as
  // ground and starts a walk.
  for (const auto& c : cases) {
    Thrown::TFighter& me = Throw()->Player();
    // A press is taken only from rest, so the state left by the previous case has to be cleared.
    me.State = Thrown::kIdle;
    manage.MouseDown(kMouseLeft, 0, c.x, c.y);
    EXPECT_EQ(me.State, c.state) << c.x << "," << c.y;
    // The button counts as held even where the press itself has no effect.
    EXPECT_TRUE(Throw()->Held);
  }
  // Only the left button, and only from rest.
  Throw()->Player().State = Thrown::kIdle;
  manage.MouseDown(1, 0, 600, 450);
  EXPECT_EQ(Throw()->Player().State, Thrown::kIdle);
}

TEST_F(ThrowGameTest, ChargingThrowingAndWindingBack) {
  StartThrow();
  Thrown& g = *Throw();
  THuman& me = Figure(g.Player());
  manage.MouseDown(kMouseLeft, 0, 600, 440);
  Step();
  EXPECT_EQ(me.Frame, 34);
  EXPECT_EQ(me.ForcedFrame, 0);
  // One power step every 60 ms up to 9, then every 30 ms, never above 15.
  for (int i = 0; i < 9; ++i) Step(60);
  EXPECT_EQ(g.Power, 9);
  Step(30);
  EXPECT_EQ(g.Power, 10);
  // Ten more steps from power 10 would make 20, so the 15 below comes from the upper limit.
  for (int i = 0; i < 10; ++i) Step(30);
  EXPECT_EQ(g.Power, 15);
  // The release is only noted here; the next frame turns it into the throw.
  manage.MouseUp(kMouseLeft, 0, 600, 440);
  EXPECT_TRUE(g.Released);
  Step();
  EXPECT_EQ(me.ForcedFrame, 255);
  EXPECT_EQ(g.ShotsInFlight, 0) << "the throw leaves on the figure's frame 3";
  // The test sets the picture index itself to reach the moment at which the projectile leaves.
  me.FrameIndex = 3;
  Step();
  ASSERT_EQ(g.ShotsInFlight, 1);
  // From (570, 400): 15 x 40 + 230 pixels to the left, 50 below.
  EXPECT_EQ(g.Shot(1).TargetX, 570 - 830);
  // The landing x is 570 - 830 = -260, so a full throw may aim beyond the left edge.
  EXPECT_EQ(g.Shot(1).TargetY, 450);
  EXPECT_EQ(g.Power, 0);
  EXPECT_TRUE(g.Recovering);
  EXPECT_EQ(me.ForcedFrame, 3);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    Step(100);
    frames.push_back(me.ForcedFrame);
  }
  // One picture back every 100 ms from 3. The fourth step gives 255, the value also seen while the
  // throw ran freely, and only then is the figure at rest.
  EXPECT_EQ(frames, (std::vector<int>{2, 1, 0, 255}));
  EXPECT_FALSE(g.Recovering);
  EXPECT_EQ(me.Frame, 16);
  EXPECT_EQ(g.Player().State, Thrown::kIdle);
}

// The reach is 230 plus the power times a factor that rises in bands: 15 up to power 5, 25 from 6
// to 10, 40 from 11. So 5 gives 75 + 230 = 305, 6 gives 150 + 230 = 380, and 11 gives 440 + 230 =
// 670. The cases stand on both sides of each jump.
TEST_F(ThrowGameTest, TheLandingPointGrowsWithPower) {
  const struct {
    uint8_t power;
    int32_t reach;
  } cases[] = {{0, 230}, {5, 305}, {6, 380}, {10, 480}, {11, 670}, {15, 830}};
  StartThrow();
  for (const auto& c : cases) {
    Thrown& g = *Throw();
    g.Throw(1, Thrown::kOwnSide, c.power);
    // After a throw NextShot names the record just used; 0 is read as record 50, the last of the
    // ring.
    const Thrown::TShot& shot = g.Shot(g.NextShot == 0 ? 50 : g.NextShot);
    EXPECT_EQ(shot.X - shot.TargetX, c.reach) << int{c.power};
  }
  // An opponent's straight throw goes the other way: Random(3) 2 throws straight.
  h.clock.ScriptRandom({2});
  // The start point is mirrored as well: 200 + 30 = 230 here against 600 - 30 = 570 for the own
  // side.
  Throw()->Throw(1, Thrown::kOpponentSide, 15);
  const Thrown::TShot& shot = Throw()->Shot(Throw()->NextShot);
  EXPECT_EQ(shot.X, 230);
  EXPECT_EQ(shot.TargetX, 230 + 830);
}

TEST_F(ThrowGameTest, TheArcIsNoughtAtBothEndsAnd166AtTheMiddle) {
  const struct {
    int32_t remaining, distance, height;
  } cases[] = {{0, 800, 0}, {800, 800, 0}, {400, 800, 166}, {200, 800, 132}, {1, 1, 0}};
  // The curve is no straight ramp: a quarter of the way from the end it is already at 132 of 166.
  // The distance of 1 checks the shortest flight.
  for (const auto& c : cases)
    EXPECT_EQ(Thrown::ArcHeight(c.remaining, c.distance), c.height) << c.remaining;
}

TEST_F(ThrowGameTest, AProjectileFliesAtHalfAPixelAMillisecondAndLands) {
  StartThrow();
  Thrown& g = *Throw();
  // Out of everyone's reach: straight left along the top.
  FlyingShot(1, Thrown::kOwnSide, 400, 100, 0, 100);
  // 400 ms at half a pixel each cover 200 of the 400 pixels, the middle of the flight, hence the
  // full height of 166.
  Step(400);
  EXPECT_EQ(g.Shot(1).X, 200);
  EXPECT_EQ(g.Shot(1).Height, 166);
  // 398 ms more are 199 pixels, which leaves the projectile one pixel short of its target and
  // still flying; the last 2 ms bring it down.
  Step(398);
  EXPECT_EQ(g.Shot(1).State, Thrown::kFlying);
  EXPECT_EQ(g.Shot(1).X, 1);
  Step(2);
  EXPECT_EQ(g.Shot(1).State, Thrown::kLanded);
  EXPECT_EQ(g.Shot(1).TargetX, 0);
  EXPECT_EQ(g.ShotsInFlight, 0);
}

TEST_F(ThrowGameTest, OneProjectileTakesALifeFromEveryFigureInReach) {
  StartThrow();
  Thrown& g = *Throw();
  THuman& second = Figure(g.Opponent(2));
  second.ScreenX = 210;
  second.ScreenY = 455;
  // The shot hangs between the opponents at (200, 450) and (210, 455), and the frame runs without
  // any time passing, so the hit is judged where the shot is placed. Opponent 3 at (150, 500) is
  // out of reach.
  FlyingShot(1, Thrown::kOwnSide, 205, 420, 190, 450);
  Step();
  EXPECT_EQ(g.Opponent(1).Lives, 2);
  EXPECT_EQ(g.Opponent(2).Lives, 2);
  EXPECT_EQ(g.Opponent(1).State, Thrown::kHit);
  EXPECT_EQ(Figure(g.Opponent(1)).Frame, 31);
  EXPECT_EQ(g.Opponent(3).Lives, 3);
  EXPECT_EQ(g.Shot(1).State, Thrown::kStruck);
  EXPECT_EQ(g.ShotsInFlight, 0) << "one record, counted down once";
  // A figure being hit is skipped; out of lives it falls.
  g.Opponent(1).State = Thrown::kIdle;
  // Only opponent 1 is put back at rest. Opponent 2 is still being hit, which is why it keeps its
  // 2 lives below.
  g.Opponent(1).Lives = 1;
  FlyingShot(2, Thrown::kOwnSide, 205, 420, 190, 450);
  Step();
  EXPECT_EQ(g.Opponent(1).Lives, 0);
  EXPECT_EQ(Figure(g.Opponent(1)).Frame, 27);
  EXPECT_EQ(g.Opponent(2).Lives, 2);
}

TEST_F(ThrowGameTest, TheComputerFiguresDecideOnlyAfterTheirFirstSecond) {
  Dispatch("39 01 01 1027 00 01");
  // Read before the first frame, so that the limit can be set from the moment the figures were
  // made, wherever the clock stands by then.
  const uint32_t made = Throw()->Opponent(1).DecisionTime;
  start.ButtonClick(1);
  Step();
  h.clock.SetTick(made + 999);
  Step();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Throw()->Opponent(i).State, Thrown::kIdle);
  // Four opponents and three companions draw action 1: all wind up.
  h.clock.ScriptRandom({1, 1, 1, 1, 1, 1, 1});
  Step(1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Throw()->Opponent(i).State, Thrown::kCharging) << i;
  for (int j = 2; j <= 4; ++j) EXPECT_EQ(Throw()->Own(j).State, Thrown::kCharging) << j;
  EXPECT_EQ(Throw()->Player().State, Thrown::kIdle);
  EXPECT_EQ(Figure(Throw()->Opponent(1)).Frame, 35);
  Step(1000);
  EXPECT_EQ(Throw()->Opponent(1).State, Thrown::kThrowing);
  // Frame 3 lets the throw go: power Random(16), then Random(3) 0 aims at own figure 2.
  Figure(Throw()->Opponent(1)).FrameIndex = 3;
  // The numbers are used up in the order the throw draws them, so they must be scripted just
  // before this frame. Only opponent 1 is on frame 3, so no other figure lets go.
  h.clock.ScriptRandom({15, 0, 1, 500});
  Step();
  EXPECT_EQ(Throw()->ShotsInFlight, 1);
  // The target is the place of own figure 2, 600 + 25 and 450 + 25. A straight throw with power 15
  // would have landed at 1060 instead.
  EXPECT_EQ(Throw()->Shot(1).TargetX, 625);
  EXPECT_EQ(Throw()->Shot(1).TargetY, 475);
  EXPECT_EQ(Throw()->Opponent(1).State, Thrown::kIdle);
  EXPECT_EQ(Throw()->Opponent(1).Delay, 1500u);
}

TEST_F(ThrowGameTest, WalkingOntoThePointWithTheButtonHeldStartsCharging) {
  StartThrow();
  Thrown& g = *Throw();
  THuman& me = Figure(g.Player());
  manage.MouseDown(kMouseLeft, 0, 690, 480);
  EXPECT_EQ(g.Player().State, Thrown::kMoving);
  Step();
  EXPECT_EQ(g.Player().State, Thrown::kWalking);
  // The way is 90 pixels across and 30 down. After 100 of the 300 ms a third is done: 30 across
  // and 10 down.
  Step(100);
  EXPECT_EQ(me.ScreenX, 630);
  EXPECT_EQ(me.ScreenY, 460);
  EXPECT_EQ(me.Frame, 65);
  Step(200);
  EXPECT_EQ(me.ScreenX, 690);
  EXPECT_EQ(me.ScreenY, 480);
  EXPECT_EQ(g.Player().State, Thrown::kCharging);
  // Let go while walking: the walk ends at rest.
  manage.MouseDown(kMouseLeft, 0, 0, 0);
  // Put back at rest by hand, because the walk above ended in charging and a press would not be
  // taken.
  g.Player().State = Thrown::kIdle;
  manage.MouseDown(kMouseLeft, 0, 600, 480);
  Step();
  manage.MouseUp(kMouseLeft, 0, 600, 480);
  Step(300);
  EXPECT_EQ(me.ScreenX, 600);
  EXPECT_EQ(me.Frame, 16);
  EXPECT_EQ(g.Player().State, Thrown::kIdle);
}

TEST_F(ThrowGameTest, AThrowWhileFiftyFlyIsDropped) {
  StartThrow();
  Thrown& g = *Throw();
  // No frame runs between the throws, so none lands and all 50 records stay in flight.
  for (int i = 0; i < Thrown::kShots; ++i) g.Throw(1, Thrown::kOwnSide, 0);
  ASSERT_EQ(g.ShotsInFlight, 50);
  // A marker: a throw that took over this record would overwrite it with its own landing point.
  g.Shot(1).TargetX = 12345;
  g.Throw(1, Thrown::kOwnSide, 15);
  EXPECT_EQ(g.ShotsInFlight, 50);
  EXPECT_EQ(g.Shot(1).TargetX, 12345) << "no flying record is taken over";
  // With one record free again the ring skips the flying ones to reach it.
  g.Shot(7).State = Thrown::kFree;
  // The count has to be lowered along with the record, since a throw is refused while it stands at
  // 50.
  g.ShotsInFlight = 49;
  g.Throw(1, Thrown::kOwnSide, 15);
  EXPECT_EQ(g.Shot(7).State, Thrown::kFlying);
  EXPECT_EQ(g.Shot(1).TargetX, 12345);
}

TEST_F(ThrowGameTest, TheDepthOrderRunsByFootLineAndLandingLine) {
  StartThrow();
  Thrown& g = *Throw();
  // The record flies at 300 but lands at 460. It is expected among the figures by its landing
  // line, between those at 450 and 475.
  FlyingShot(3, Thrown::kOwnSide, 400, 300, 100, 460);
  Step();
  // 8 figures and 50 records. In the order 1 to 4 are the own figures, 5 to 8 the opponents, and
  // record n is 8 + n, so record 3 appears as 11.
  ASSERT_EQ(g.OrderCount(), 58);
  std::vector<int> tail;
  for (int n = 49; n < 58; ++n) tail.push_back(g.Order()[static_cast<size_t>(n)]);
  // After the 49 free records: the figures at 450, the record at 460, then 475, 500 and 525
  // (the exchange sort turns the first pair of equal keys round).
  EXPECT_EQ(tail, (std::vector<int>{5, 1, 11, 2, 6, 3, 7, 4, 8}));
}

TEST_F(ThrowGameTest, ALeaveAfterAWinReportsTheWin) {
  StartThrow();
  for (int i = 1; i <= 4; ++i) Throw()->Opponent(i).Lives = 0;
  // The win is only settled by a frame. Leaving afterwards sends it at once, without the 3 second
  // wait.
  Step();
  ASSERT_EQ(Throw()->Result, 1);
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
}

TEST_F(ThrowGameTest, LeavingLosesAtOnceAndTheBattleReportsNothingElse) {
  StartThrow();
  for (int i = 1; i <= 4; ++i) Throw()->Opponent(i).Lives = 0;
  // No frame has run since the opponents lost their lives, so there is no win yet and leaving
  // counts as a loss. The later frame must not turn it into a win.
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  Step(3000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

TEST_F(ThrowGameTest, TheMusicAThrowALandingAndAHitSound) {
  // Set up before the game is opened, so that it is there for the sounds that follow.
  ArcadeSound sound(folder.path());
  StartThrow();
  Thrown& g = *Throw();
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0018.wav");
  g.Throw(1, Thrown::kOwnSide, 5);
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\Wav1608.Wav"));
  ArcadeSound::Quiet();
  // Out of everyone's reach it lands; in an opponent's reach it hits.
  FlyingShot(2, Thrown::kOwnSide, 400, 100, 0, 100);
  // 400 pixels at half a pixel a millisecond take exactly 800 ms. Record 1 belongs to the throw
  // above, so the shots made by hand use 2 and 3.
  Step(800);
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\SEB0051.Wav"));
  EXPECT_FALSE(ArcadeSound::Playing("Sound\\SEB0036.Wav"));
  ArcadeSound::Quiet();
  FlyingShot(3, Thrown::kOwnSide, 205, 420, 190, 450);
  Step();
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\SEB0036.Wav"));
}

}  // namespace
}  // namespace minigames_test
