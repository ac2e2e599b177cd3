// A fight's life on the fake clock through the dispatch step and the main form's fades:
// the hold while the fight screen fades in, the player's leave, the fade back and the
// field freed at its end, the recall of a training pet, and a client reset mid-fight.
#include <gtest/gtest.h>

#include "fight/CH_BattleGround.h"
#include "fight/CH_Light.h"
#include "fight_fixture.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "world/MapNeighbours.h"

namespace testing_support {
namespace fight_life_test {
namespace {

class FightLifeTest : public FightTest {
 protected:
  FightLifeTest() { form.AllocateFrameBuffer(); }

  // Frames of the running fade until it ends (at most 40).
  void RunFade() {
    for (int frame = 0; frame < 40 && form.TransitionKind != 0; ++frame) {
      form.Transition();
      manage.BattleBookkeeping();
      clock.Advance(30);
    }
  }
  void Start() {
    Receive(peer::FightStartMessage(1, 0, {Fighter(2, kOwnId, 3, 2, 3), Fighter(6, kWolf, 2, 1)}));
  }

  TForm1 form{nullptr};
};

TEST_F(FightLifeTest, TheHoldKeepsMessagesUntilTheFightScreenHasFadedIn) {
  Start();
  ASSERT_TRUE(g_FightField);
  EXPECT_EQ(form.TransitionKind, 1);
  Receive(peer::FightTypeMessage(4));
  Receive(peer::CommandReadyMessage(2, 1));
  EXPECT_EQ(transport.RevQueue.size(), 2u);
  EXPECT_EQ(g_FightField->FightType, 0);
  RunFade();
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(form.StillShown, 1);
  EXPECT_EQ(ctrl.BattleScreen, 0) << "cleared once the still picture stands";
  transport.CY_DelRevQueue();
  EXPECT_EQ(g_FightField->FightType, 4);
  EXPECT_EQ(g_FightField->CommandTime, 30);
}

TEST_F(FightLifeTest, ThePlayersLeaveFadesBackAndFreesTheField) {
  Start();
  RunFade();
  player.HP = 1;
  player.Equip[6].ItemId = kTrainingItem;
  TFollowNpc& pet = *player.Pets[1];
  pet.Present = 1;
  pet.HP = 1;
  pet.Marked = 1;
  player.CurPetSlot = 1;
  sent.clear();

  Receive(peer::CellLeaveMessage(3, 2));
  EXPECT_EQ(player.InFight, 0);
  EXPECT_EQ(form.TransitionKind, 2);
  EXPECT_EQ(ctrl.HoldDispatch, 3);
  EXPECT_EQ(manage.LeaveFlag, 1);
  ASSERT_TRUE(g_FightField) << "freed only at the end of the fade";
  Receive(peer::CellLeaveMessage(3, 2));
  Receive(peer::FightTypeMessage(2));
  EXPECT_EQ(transport.RevQueue.size(), 2u) << "held while the map fades back";

  RunFade();
  EXPECT_FALSE(g_FightField);
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(manage.LeaveFlag, 0);
  EXPECT_EQ(form.StillShown, 0);
  EXPECT_EQ(pet.Marked, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{std::string("\x13\x02", 2)}));
  EXPECT_EQ(lines.back(), (TFightLine{"chat 0", "按下Alt+1可以逐漸回復HP及SP"_b5, 0}));
  EXPECT_EQ(steps.back(), "fight mode 0");
  transport.CY_DelRevQueue();
  EXPECT_TRUE(transport.RevQueue.empty());
  EXPECT_FALSE(g_FightField);
}

// Leaving an event fight (state 1) drops it at the event manager; leaving any other fight
// does not.
TEST_F(FightLifeTest, LeavingAnEventFightDropsItAtTheEventManager) {
  for (const uint8_t state : {uint8_t{1}, uint8_t{3}}) {
    int dropped = 0;
    FightNeighbours.DropEventFight = [&dropped] { ++dropped; };
    Receive(
        peer::FightStartMessage(1, 0, {Fighter(2, kOwnId, 3, 2, state), Fighter(6, kWolf, 2, 1)}));
    RunFade();
    ASSERT_EQ(player.InFight, state);
    Receive(peer::CellLeaveMessage(3, 2));
    RunFade();
    EXPECT_EQ(dropped, state == 1 ? 1 : 0) << int{state};
    EXPECT_FALSE(g_FightField) << int{state};
    transport.CY_DelRevQueue();
  }
}

TEST_F(FightLifeTest, NoRecallWithoutTheTrainingItemOrWithAHealthyPet) {
  struct TRecallCase {
    uint16_t worn;
    int32_t petHp;
    bool recall;
  };
  for (const TRecallCase c : {TRecallCase{kTrainingItem, 2, false}, TRecallCase{kWeapon, 0, false},
                              TRecallCase{0, 0, false}, TRecallCase{kTrainingItem, 0, true}}) {
    player.InFight = 0;
    Start();
    RunFade();
    player.Equip[6].ItemId = c.worn;
    TFollowNpc& pet = *player.Pets[1];
    pet.Present = 1;
    pet.HP = c.petHp;
    player.CurPetSlot = 1;
    sent.clear();
    Receive(peer::CellLeaveMessage(3, 2));
    RunFade();
    ASSERT_FALSE(g_FightField);
    EXPECT_EQ(sent.size(), c.recall ? 1u : 0u) << c.worn << " " << c.petHp;
  }
}

TEST_F(FightLifeTest, ASpectatorsOwnLeaveEndsTheWatch) {
  player.AutoFightCharges = 2;
  Receive(
      peer::FightStartMessage(1, 0, {Fighter(2, kOwnId, 255, 255, 4), Fighter(6, kWolf, 2, 1)}));
  RunFade();
  EXPECT_EQ(steps, (std::vector<std::string>{"side windows", "buttons 1"}));
  Receive(peer::FighterGoneMessage(kOwnId, 1));
  EXPECT_EQ(player.InFight, 4) << "only a value of 0 acts";
  Receive(peer::FighterGoneMessage(kOwnId));
  EXPECT_EQ(player.InFight, 0);
  EXPECT_EQ(ctrl.HoldDispatch, 3);
  EXPECT_EQ(form.TransitionKind, 2);
  RunFade();
  EXPECT_FALSE(g_FightField);
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(steps.back(), "buttons 0") << "a spectator's status bar never left map mode";
  EXPECT_EQ(player.AutoFightCharges, 2) << "watching uses no charge";
}

TEST_F(FightLifeTest, AStateThatFellToZeroElsewhereStillFadesBack) {
  Start();
  RunFade();
  player.InFight = 0;
  manage.BattleBookkeeping();
  EXPECT_EQ(form.TransitionKind, 2);
  RunFade();
  EXPECT_FALSE(g_FightField);
}

TEST_F(FightLifeTest, AClientResetMidFightFreesTheField) {
  ScopedGlobal<TFlowSteps<TResetStep>> steps(ResetSteps);
  ResetSteps.Clear();
  InstallFightReset();
  Start();
  ASSERT_TRUE(g_FightField);
  ResetSteps.Run([](TResetStep) {}, [](TResetStep step) { return step == TResetStep::kBattle; });
  EXPECT_FALSE(g_FightField);
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_EQ(ctrl.BattleScreen, 0);
}

// The reset stops the music first: the freed field must not start the scene's music again
// over the server selection. The ordinary leave still brings it back.
TEST_F(FightLifeTest, AClientResetMidFightLeavesTheMusicStopped) {
  ScopedGlobal<TFlowSteps<TResetStep>> steps(ResetSteps);
  ResetSteps.Clear();
  InstallFightReset();
  int restarts = 0;
  ScopedGlobal<decltype(FlowNeighbours.RestartSceneMusic)> restart(FlowNeighbours.RestartSceneMusic,
                                                                   [&restarts] { ++restarts; });
  Start();
  ResetSteps.Run([](TResetStep) {}, [](TResetStep step) { return step == TResetStep::kBattle; });
  ASSERT_FALSE(g_FightField);
  EXPECT_EQ(restarts, 0);

  Start();
  RunFade();
  Receive(peer::CellLeaveMessage(3, 2));
  RunFade();
  ASSERT_FALSE(g_FightField);
  EXPECT_EQ(restarts, 1);
}

TEST_F(FightLifeTest, AStartDuringTheFadeBackDropsTheOldFieldAtOnce) {
  Start();
  RunFade();
  Receive(peer::CellLeaveMessage(3, 2));
  ASSERT_EQ(form.TransitionKind, 2);
  ctrl.HoldDispatch = 0;  // a server that does not wait
  Start();
  ASSERT_TRUE(g_FightField);
  EXPECT_EQ(form.TransitionKind, 1);
  EXPECT_EQ(player.InFight, 3);
  RunFade();
  EXPECT_TRUE(g_FightField) << "the old fade's step was dropped";
  EXPECT_EQ(Placed(), 2);
}

}  // namespace
}  // namespace fight_life_test
}  // namespace testing_support

namespace testing_support {
namespace fight_life_test {
namespace {

// The battle's frame phases: the target cleared before the fighters are drawn, the battle
// ground standing in for the still picture with the mini-maps hidden, the frame step, and
// the ground and its pictures gone with the fight.
class FightFrameTest : public FightLifeTest {
 protected:
  FightFrameTest() : map_(MapNeighbours, TMapNeighbours{}) {
    SetUpFightFrames(form);
    form.Frame.Add(TFramePhase::kStillPicture, [this] { trace.push_back("still copy"); });
    MapNeighbours.HideTileMap = [this] { trace.push_back("hide tile map"); };
    MapNeighbours.HideWorldMap = [this] { trace.push_back("hide world map"); };
  }
  std::vector<std::string> trace;
  ScopedGlobal<TMapNeighbours> map_;
};

TEST_F(FightFrameTest, TheBattleStandsInForTheStillPicture) {
  Start();
  ASSERT_TRUE(g_BattleGround);
  EXPECT_EQ(manage.BattlePicNames.size(), 3u);
  RunFade();
  manage.SetTarget(3);
  form.Frame.Run(TFramePhase::kWorldUpdate, TFramePhase::kWorldUpdate);
  EXPECT_EQ(manage.HasTarget, 0);
  form.Frame.Run(TFramePhase::kStillPicture, TFramePhase::kStillPicture);
  EXPECT_EQ(trace, (std::vector<std::string>{"hide tile map", "hide world map"}));
  trace.clear();
  form.MemoryMode = 2;
  form.Frame.Run(TFramePhase::kStillPicture, TFramePhase::kStillPicture);
  EXPECT_TRUE(trace.empty());
  const uint8_t frame = g_FightField->AttackFrame;
  clock.Advance(250);
  form.Frame.Run(TFramePhase::kBattleBookkeeping, TFramePhase::kBattleBookkeeping);
  EXPECT_EQ(g_FightField->AttackFrame, (frame + 1) % 4);

  manage.EffectPicNames = {"S10101", "S12051"};
  Receive(peer::CellLeaveMessage(3, 2));
  RunFade();
  EXPECT_FALSE(g_BattleGround);
  EXPECT_TRUE(manage.BattlePicNames.empty());
  EXPECT_TRUE(manage.EffectPicNames.empty()) << "the sprites' pictures go with the fight";
  trace.clear();
  form.Frame.Run(TFramePhase::kStillPicture, TFramePhase::kStillPicture);
  EXPECT_TRUE(trace.empty()) << "no still picture after the fight";
}

// A client reset in the middle of a fight frees the ground without the fade back: the
// pictures the fight listed go with it, once, and the next fight's ground lists only its own.
TEST_F(FightFrameTest, AResetMidFightReleasesTheFightsPicturesOnce) {
  Start();
  ASSERT_EQ(manage.BattlePicNames.size(), 3u);
  manage.EffectPicNames = {"S10101", "S12051"};
  manage.Reset();
  EXPECT_FALSE(g_BattleGround);
  EXPECT_TRUE(manage.BattlePicNames.empty());
  EXPECT_TRUE(manage.EffectPicNames.empty());
  // A second reset and the cache's trim find nothing left to release.
  manage.Reset();
  manage.ReleaseBattlePictures();
  manage.ReleaseEffectPictures();
  EXPECT_TRUE(manage.BattlePicNames.empty());
  Start();
  EXPECT_EQ(manage.BattlePicNames.size(), 3u);
  manage.Reset();
  EXPECT_TRUE(manage.BattlePicNames.empty());
}

TEST_F(FightFrameTest, OutsideAFightTheScenesPointedObjectIsClearedInstead) {
  // Each frame forgets what was under the mouse: the drawing decides it again.
  struct TPointCase {
    const char* name;
    uint8_t state;  // the player's fight state
    uint8_t pointedAfter;
    uint8_t targetAfter;
  };
  const TPointCase cases[] = {
      {"on the map", 0, 0, 1},
      {"fighting", 3, 1, 0},
      {"watching", 4, 1, 0},
  };
  for (const TPointCase& c : cases) {
    player.InFight = c.state;
    g_HumManage->SetPointedObject(0);
    manage.SetTarget(3);
    form.Frame.Run(TFramePhase::kWorldUpdate, TFramePhase::kWorldUpdate);
    EXPECT_EQ(g_HumManage->Pointed.Flag, c.pointedAfter) << c.name;
    EXPECT_EQ(g_HumManage->Pointed.Number, c.pointedAfter != 0 ? 0 : -1) << c.name;
    EXPECT_EQ(manage.HasTarget, c.targetAfter) << c.name;
  }
}

}  // namespace
}  // namespace fight_life_test
}  // namespace testing_support
