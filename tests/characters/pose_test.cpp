// Pose groups, setting a pose, starting and ending actions, the rest frame and the double
// click on the pointed object.
#include <memory>
#include <string>
#include <vector>

#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "shell/MiniGameNeighbours.h"

namespace pose_test {

namespace {

using testing_support::HexBytes;
using testing_support::kPoseKind0Npc;
using testing_support::kPoseKind1Npc;
using testing_support::kPoseKind2Npc;
using testing_support::PoseActionTest;
using testing_support::ScopedGlobal;

// Checks how a frame number splits into a group base and a direction, and how that split drives
// poses. SetPose reads the figure's old ActionCode and Frame to carry the direction into the new
// group, which is why the tests set them up beforehand. DoAction builds on it: it maps the code
// for a transformed player, stops a walk, sets the pose, reports it to the server and settles the
// furniture flag; EndAction undoes the running state. The last tests send a double click to the
// neighbour that fits the number of the pointed object.
TEST(PoseCodeTest, EightDirectionPosesAreTheSixBasesOnly) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code <= 255; ++code) {
    const bool base =
        code == 0 || code == 8 || code == 18 || code == 46 || code == 54 || code == 66;
    EXPECT_EQ(THuman::IsEightDirPose(static_cast<uint8_t>(code)), base) << code;
  }
}

TEST(PoseCodeTest, GroupAndDirectionOfCodes) {
  // Frames 74 and 200 belong to no group and give 0 and 0, whereas 99 is a group of its own
  // without directions. 73 is 66 plus 7, the last frame that an eight-direction group covers.
  struct Row {
    uint8_t frame, group, direction;
  };
  for (const Row& row : std::vector<Row>{{5, 0, 5},
                                         {14, 8, 6},
                                         {17, 16, 1},
                                         {25, 18, 7},
                                         {27, 26, 1},
                                         {43, 42, 1},
                                         {49, 46, 3},
                                         {61, 54, 7},
                                         {63, 62, 1},
                                         {73, 66, 7},
                                         {74, 0, 0},
                                         {99, 99, 0},
                                         {200, 0, 0}}) {
    EXPECT_EQ(PoseGroup(row.frame), row.group) << int(row.frame);
    EXPECT_EQ(PoseDirection(row.frame), row.direction) << int(row.frame);
  }
}

TEST_F(PoseActionTest, LyingDownAndStandingUpCarryTheFacingOver) {
  TPlayers& figure = SceneFigure(1, 77);
  figure.ActionCode = 8;
  figure.Frame = 14;
  EXPECT_EQ(figure.SetPose(26), 27);
  // Direction 6 of frame 14 became right, 27, and right comes back as direction 5: 8 + 5 is 13,
  // not the 14 it started from, because two directions cannot hold eight.
  EXPECT_EQ(figure.SetPose(8), 13);
  EXPECT_EQ(figure.ActionCode, 8);
  EXPECT_EQ(figure.SetPose(99), 99);
  EXPECT_EQ(figure.SetPose(99), 99);
}

// The direction offset for each pair of group kinds (eight or two directions).
TEST_F(PoseActionTest, TheOffsetRuleForEveryPairOfGroupKinds) {
  // oldCode decides the kind of the old group and frame the direction. In the last row frame 8
  // alone would pass for an eight-direction pose and stay 8; the code 11 makes it two-direction,
  // so left turns into 9.
  struct Row {
    uint8_t oldCode, frame;
    uint16_t utensil;
    uint8_t code, expected;
  };
  const std::vector<Row> rows = {
      {8, 14, 0, 46, 52},   // eight to eight: the direction stays
      {26, 27, 0, 28, 29},  // two to two: likewise
      {8, 11, 0, 30, 30},   // eight to two: upper half left
      {8, 12, 0, 30, 31},   // lower half right
      {26, 26, 0, 8, 9},    // two to eight: left becomes up-left
      {26, 27, 0, 8, 13},   // right becomes down-right
      {26, 27, 5, 8, 8},    // on a utensil: up
      {99, 99, 0, 8, 9},    // the no-direction pose counts as two-direction
      {11, 8, 0, 8, 9},     // an action's own code is no base: two-direction
  };
  TPlayers& figure = SceneFigure(1, 77);
  for (const Row& row : rows) {
    figure.ActionCode = row.oldCode;
    figure.Frame = row.frame;
    figure.UseUtensil = row.utensil;
    EXPECT_EQ(figure.SetPose(row.code), row.expected) << int(row.oldCode) << " " << int(row.code);
  }
}

TEST_F(PoseActionTest, AFourFrameFigureSwapsStatesAndKeepsItsActionCode) {
  TPlayers& figure = SceneFigure(1, 77);
  figure.FigureForm = 12;
  figure.ActionCode = 8;
  figure.Frame = 1;
  // 34 moves state 1 to 3 and 42 leaves 3 as it is, so a pose selects a state and does not toggle
  // it; 8 brings 1 back.
  EXPECT_EQ(figure.SetPose(34), 3);
  EXPECT_EQ(figure.ActionCode, 8);
  EXPECT_EQ(figure.SetPose(42), 3);
  EXPECT_EQ(figure.SetPose(8), 1);
  EXPECT_EQ(figure.ActionCode, 8);
}

TEST_F(PoseActionTest, ATransformedFigureOfPoseKindZeroShowsOddDirectionsInGroup46) {
  TPlayers& figure = SceneFigure(1, 77);
  // Frame 10 is direction 2, so group 46 gives 48; for pose kind 0 the direction becomes the odd
  // 3, giving 49.
  for (const auto& [npc, expected] : std::vector<std::pair<uint16_t, uint8_t>>{
           {kPoseKind0Npc, 49}, {kPoseKind2Npc, 48}, {0, 48}}) {
    figure.TransformNpcId = npc;
    figure.ActionCode = 8;
    figure.Frame = 10;
    EXPECT_EQ(figure.SetPose(46), expected) << npc;
  }
}

TEST_F(PoseActionTest, AMountAndAFightFreezeHoldTheirPoses) {
  TPlayers& figure = SceneFigure(1, 77);
  figure.OnMount = 1;
  figure.ActionCode = 8;
  figure.Frame = 12;
  // Mounted, the asked group 46 gives way to group 18 with direction 4 kept: 18 + 4 is 22.
  EXPECT_EQ(figure.SetPose(46), 22);
  // In a fight the mount no longer forces its group.
  player_->InFight = 1;
  EXPECT_EQ(figure.SetPose(8), 12);
  figure.OnMount = 0;
  figure.ActionCode = 26;
  figure.Frame = 27;
  figure.FightMotion = 7;
  figure.SetPose(8);
  EXPECT_EQ(figure.Frame, 27);
  EXPECT_EQ(figure.ActionCode, 26);
}

TEST_F(PoseActionTest, APetRidersActionChangesNothing) {
  player_->RidingPet = 1;
  player_->ActionCode = 8;
  player_->Frame = 14;
  player_->DoAction(26, kNoFrame, kNoFrame);
  EXPECT_EQ(player_->Frame, 14);
  EXPECT_EQ(player_->ActionRunning, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PoseActionTest, TheLocalPlayerReportsItsPoseUnlessTheServerKnowsIt) {
  // The first value is the pose the server is said to know. The action ends at 27, so the report
  // is spared when that value is 27; the old pose 14 still needs one.
  for (const auto& [known, sends] :
       std::vector<std::pair<uint8_t, bool>>{{27, false}, {kNoFrame, true}, {14, true}}) {
    sent.clear();
    player_->ActionCode = 8;
    player_->Frame = 14;
    player_->DoAction(26, kNoFrame, known);
    EXPECT_EQ(player_->Frame, 27);
    EXPECT_EQ(player_->ActionRunning, 1);
    EXPECT_EQ(sent,
              sends ? std::vector<std::string>{HexBytes("20 02 1B")} : std::vector<std::string>{})
        << int(known);
  }
}

TEST_F(PoseActionTest, AnActionStopsAWalkingPlayerAndReportsTheStopFirst) {
  player_->ActionCode = 0;
  player_->Frame = 6;
  player_->Arrived = 0;
  player_->PosX = 100;
  player_->PosY = 120;
  player_->TargetX = player_->LastSentX = 300;
  player_->TargetY = player_->LastSentY = 320;
  player_->PathCount = 3;
  player_->DoAction(46, kNoFrame, kNoFrame);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].substr(0, 2), HexBytes("06 02"));
  // 0x34 is 52: the walking direction 6 carried into group 46.
  EXPECT_EQ(sent[1], HexBytes("20 02 34"));
  EXPECT_EQ(player_->Arrived, 1);
  EXPECT_EQ(player_->TargetX, 100);
  EXPECT_EQ(player_->TargetY, 120);
  EXPECT_EQ(player_->PathCount, 0);
  EXPECT_EQ(player_->PrevFrame, 52);
}

TEST_F(PoseActionTest, AnotherFigureStopsWhereItStandsAndSendsNothing) {
  TPlayers& figure = SceneFigure(1, 77);
  figure.Arrived = 0;
  figure.PosX = 40;
  figure.PosY = 60;
  figure.TargetX = 400;
  figure.StepX = 3;
  figure.Frame = 4;
  // The second argument is a start frame: 2 sets the index and the held frame, and StartFrameGiven
  // marks that one was passed rather than kNoFrame.
  figure.DoAction(26, 2, kNoFrame);
  EXPECT_EQ(figure.Arrived, 1);
  EXPECT_EQ(figure.StepX, 0);
  EXPECT_EQ(figure.TargetX, 40);
  EXPECT_EQ(figure.PrevFrame, figure.Frame);
  EXPECT_EQ(figure.StartFrameGiven, 1);
  EXPECT_EQ(figure.FrameIndex, 2);
  EXPECT_EQ(figure.HeldFrame, 2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PoseActionTest, ATransformedPlayerTakesThePosesItsLookHas) {
  struct Row {
    uint16_t npc;
    uint8_t code, taken;
  };
  // Pose kind 1 turns 36, 38 and 40 into 32 and 46, 54 and 64 into 8; kind 0 replaces 54 but keeps
  // 46, and kind 2 keeps 54.
  const std::vector<Row> rows = {
      {kPoseKind1Npc, 36, 32}, {kPoseKind1Npc, 38, 32}, {kPoseKind1Npc, 40, 32},
      {kPoseKind1Npc, 46, 8},  {kPoseKind1Npc, 54, 8},  {kPoseKind1Npc, 64, 8},
      {kPoseKind1Npc, 30, 30}, {kPoseKind0Npc, 54, 8},  {kPoseKind0Npc, 46, 46},
      {kPoseKind2Npc, 54, 54},
  };
  for (const Row& row : rows) {
    player_->TransformNpcId = row.npc;
    player_->ActionCode = 8;
    player_->Frame = 12;
    player_->DoAction(row.code, kNoFrame, kNoFrame);
    EXPECT_EQ(player_->ActionCode, row.taken) << row.npc << " " << int(row.code);
  }
  // Another player's code is never mapped.
  TPlayers& figure = SceneFigure(1, 77);
  figure.TransformNpcId = kPoseKind1Npc;
  figure.DoAction(36, kNoFrame, kNoFrame);
  EXPECT_EQ(figure.ActionCode, 36);
}

TEST_F(PoseActionTest, EndingAnActionReportsItOnlyWhenOneRuns) {
  player_->EndAction();
  EXPECT_TRUE(sent.empty());
  // The light is put there first so that the null check below cannot be met by a slot that was
  // empty from the start.
  player_->ActionLights[0] = std::make_unique<TLight>();
  player_->DoAction(26, kNoFrame, 0);
  sent.clear();
  player_->EndAction();
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("20 03")});
  EXPECT_EQ(player_->ActionRunning, 0);
  EXPECT_EQ(player_->ActionCode, 0);
  EXPECT_EQ(player_->ActionLights[0], nullptr);
  // Another figure ends its action silently.
  TPlayers& figure = SceneFigure(1, 77);
  figure.DoAction(26, kNoFrame, kNoFrame);
  figure.EndAction();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(figure.ActionRunning, 0);
}

TEST_F(PoseActionTest, TheRestFrameOfMountAndGroup46Frames) {
  // A separate figure with the player's id: GetRestFrame finds the player by that id and answers
  // from the player's frame, not the copy's.
  THuman copy(-2);
  copy.Id = player_->Id;
  for (int frame = 0; frame <= 99; ++frame) {
    player_->Frame = static_cast<uint8_t>(frame);
    uint8_t expected = 0;
    // Both groups land on the same direction of group 8: 20 gives 10, and 48 gives 10 as well.
    if (frame >= 18 && frame <= 25) expected = static_cast<uint8_t>(frame - 10);
    if (frame >= 46 && frame <= 53) expected = static_cast<uint8_t>(frame - 38);
    EXPECT_EQ(copy.GetRestFrame(), expected) << frame;
  }
  // While the player walks the copy's own facing.
  player_->Arrived = 0;
  copy.Frame = 13;
  EXPECT_EQ(copy.GetRestFrame(), 5);
  // A scene figure of the id answers for it; an id nobody has gives 0.
  TPlayers& figure = SceneFigure(1, 77);
  figure.Frame = 20;
  copy.Id = 77;
  EXPECT_EQ(copy.GetRestFrame(), 10);
  copy.Id = 78;
  EXPECT_EQ(copy.GetRestFrame(), 0);
}

TEST_F(PoseActionTest, TheGroup46ActionAtAPoseFurnitureSetsTheFlag) {
  player_->SceneId = 63600;
  player_->HomeFloor = 0;
  player_->PosX = 200;
  player_->PosY = 200;
  // Fixes the player's cell at column 10, row 10, so the furniture cells below can be read as
  // distances from it.
  PoseNeighbours.HomeCellOf = [](int32_t, int32_t) { return TPoint{10, 10}; };
  struct Row {
    TFurnitureAtCell furniture;
    uint8_t code;
    uint8_t flag;
  };
  // The second value is the facing, 0 down and 1 right. Furniture counts when it faces the
  // player's cell from outside: one or two cells above in the same column, or one to the left in
  // the same row.
  const std::vector<Row> rows = {
      {{39126, 0, 10, 9}, 46, 1},   // above, facing down
      {{39126, 0, 10, 8}, 46, 1},   // two above
      {{39126, 0, 10, 10}, 46, 0},  // on the player's own cell
      {{39126, 1, 9, 10}, 46, 1},   // to the left, facing right
      {{39126, 1, 11, 10}, 46, 0},  // to the right
      {{39126, 1, 9, 9}, 46, 0},    // facing right but above
      {{39127, 0, 10, 9}, 46, 0},   // another item
      {{39126, 0, 10, 9}, 54, 0},   // another pose
  };
  for (const Row& row : rows) {
    // The copy is needed because the callback's parameter row hides the loop variable, and it is
    // captured by value so the callback stays valid after this round.
    const TFurnitureAtCell furniture = row.furniture;
    PoseNeighbours.FurnitureAt = [furniture](int32_t column, int32_t row) {
      return column == furniture.Column && row == furniture.Row ? furniture : TFurnitureAtCell{};
    };
    player_->DoAction(row.code, kNoFrame, kNoFrame);
    EXPECT_EQ(player_->FurniturePose, row.flag)
        << furniture.ItemId << " " << furniture.Column << "," << furniture.Row;
  }
  // Any figure's action clears it; outside a home it stays clear.
  player_->FurniturePose = 1;
  SceneFigure(1, 77).DoAction(46, kNoFrame, kNoFrame);
  EXPECT_EQ(player_->FurniturePose, 0);
  // The last row's callback is still installed and would match for action 46, so it is the scene
  // that keeps the flag clear here.
  player_->SceneId = 100;
  player_->DoAction(46, kNoFrame, kNoFrame);
  EXPECT_EQ(player_->FurniturePose, 0);
}

class DblClickTest : public PoseActionTest {
 protected:
  DblClickTest() {
    ctrl_.InGame = 1;
    PoseNeighbours.SetWhisperTarget = [this](int32_t id) {
      calls.push_back("whisper " + std::to_string(id));
    };
    PoseNeighbours.AskRoyaleFight = [this](int32_t id) {
      calls.push_back("fight " + std::to_string(id));
    };
    PoseNeighbours.DblClickCamp = [this](int32_t n) {
      calls.push_back("camp " + std::to_string(n));
    };
    PoseNeighbours.BattleRoyaleMode = [this] { return royale; };
    SceneFigure(5, 77);
    SceneNpc(1, 14002);
    OwnPet(1, testing_support::kVoicedPet);
  }
  std::vector<std::string> DblClick(int32_t number) {
    calls.clear();
    g_HumManage->SetPointedObject(number);
    g_HumManage->DblClickSelected();
    return calls;
  }

  TFCtrl ctrl_;
  // Declared after ctrl_, whose address it takes; members are destroyed in reverse order, so this
  // goes before the object it refers to.
  ScopedGlobal<TFCtrl*> ctrlGlobal_{FCtrl, &ctrl_};
  std::vector<std::string> calls;
  bool royale = false;
};

TEST_F(DblClickTest, ThePointedObjectByItsNumber) {
  const std::vector<std::pair<int32_t, std::vector<std::string>>> rows = {
      {0, {}},                // the player
      {5, {"whisper 77"}},    // a scene figure
      {6, {}},                // an empty scene slot
      {1501, {}},             // a map NPC
      {1502, {}},             // past the scene's map NPCs
      {1601, {}},             // the player's pet
      {1604, {}},             // an empty pet slot
      {1620, {}},             // a vehicle
      {5010, {"camp 5010"}},  // past the vehicles: the camps
  };
  for (const auto& [number, expected] : rows) {
    EXPECT_EQ(DblClick(number), expected) << number;
    // The selection takes the number even when no neighbour is called, and for empty slots as
    // well.
    EXPECT_EQ(g_HumManage->Selected.Number, number);
  }
  royale = true;
  EXPECT_EQ(DblClick(5), std::vector<std::string>{"fight 77"});
}

TEST_F(DblClickTest, NothingOutsideTheGameOrDuringAMiniGame) {
  g_Humans[5]->Highlighted = 1;
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  EXPECT_TRUE(DblClick(5).empty());
  EXPECT_EQ(g_Humans[5]->Highlighted, 1);
  // Each condition is lifted before the next is tried, so one refusal cannot hide behind the
  // other.
  MiniGameNeighbours.RunningOp = nullptr;
  ctrl_.InGame = 0;
  EXPECT_TRUE(DblClick(5).empty());
  ctrl_.InGame = 1;
  // Op 1 is a running game like any other: nothing is picked and the highlights stay.
  MiniGameNeighbours.RunningOp = [] { return uint8_t{1}; };
  EXPECT_TRUE(DblClick(5).empty());
  EXPECT_EQ(g_Humans[5]->Highlighted, 1);
}

}  // namespace

}  // namespace pose_test
