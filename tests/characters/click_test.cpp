// Clicks on figures: reach to NPCs, refusals in their order with their texts, and the
// features told of a clicked player in theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/error_log_watch.h"
#include "common/scoped_global.h"
#include "figure_fixture.h"
#include "platform/display.h"
#include "shell/DZ_Game.h"
#include "shell/MiniGameNeighbours.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "world/MapNeighbours.h"

namespace click_test {

namespace {

using testing_support::FigureTest;
using testing_support::TRecordedNotice;

// Replaces each click tool by a recorder, so a test reads from the order of the recorded tools
// whom a click told. The player stands at (1000, 1000), has arrived by default and has an Id that
// is no game master's.
class ClickTest : public FigureTest {
 protected:
  ClickTest() {
    CreateHumManage();
    MapPlayer = TMapPlayerView{};
    // Every tool records that the click told it.
    for (int n = 0; n < kClickToolCount; ++n) {
      // A local copy for the callback: the loop's counter changes, but each recorder has to report
      // its own tool.
      const auto tool = static_cast<TClickTool>(n);
      RegisterClickTool(
          tool, [this, tool](THuman&) { tools.push_back(tool); }, "tests");
    }
    g_Player->Kind = kKindPlayer;
    g_Player->Id = 5000;
    g_Player->PosX = 1000;
    g_Player->PosY = 1000;
  }
  // The NPC list, the figure manager and the map view are globals that outlive the test, so they
  // are emptied here for the next one.
  ~ClickTest() override {
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    FreeHumManage();
    MapPlayer = TMapPlayerView{};
  }

  // Places the single NPC relative to the player. Each call replaces the NPC made before, so a
  // reference from an earlier call must not be used afterwards.
  TMapNpc& NpcAt(int32_t dx, int32_t dy) {
    g_MapNpcs[1] = std::make_unique<TMapNpc>(1501);
    g_MapNpcs.Count = 1;
    g_MapNpcs[1]->PosX = 1000 + dx;
    g_MapNpcs[1]->PosY = 1000 + dy;
    return *g_MapNpcs[1];
  }
  void ClickOn(THuman& figure, int32_t number) {
    tools.clear();
    notices.clear();
    // The selection has to be set before the click, and the number has to belong to the same
    // figure. The records are cleared first, so they describe this click alone.
    g_HumManage->SetSelectedObject(number);
    figure.Click();
  }
  bool Talked() const {
    return std::find(tools.begin(), tools.end(), TClickTool::kTalk) != tools.end();
  }
  // The latest notice, or an empty text when the click was not refused with one.
  std::string Notice() const { return notices.empty() ? "" : notices.back().Text; }

  std::vector<TClickTool> tools;
};

TEST_F(ClickTest, AnNpcIsTalkedToWithinReach) {
  struct Case {
    const char* name;
    int32_t dx, dy;
    uint16_t scene;
    int32_t playerId;
    bool talks;
  };
  // The limit is 170 on each axis, tried from both sides with 170 and 171. In the wide scene it is
  // 250, and the row with 250 on both axes shows that the axes are measured separately, since the
  // straight distance would be about 353. A game master and the contest hall have no limit at
  // these distances.
  const Case cases[] = {
      {"170 to the side", 170, 0, 1, 5000, true},
      {"171 to the side", 171, 0, 1, 5000, false},
      {"171 below", 0, -171, 1, 5000, false},
      {"a game master anywhere", 3000, 3000, 1, 120, true},
      {"the wide scene within 250", 250, 250, 10991, 5000, true},
      {"the wide scene past 250", 251, 0, 10991, 5000, false},
      {"the contest hall", 3000, 0, 12064, 5000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPlayer.SetScene(c.scene);
    g_Player->Id = c.playerId;
    TMapNpc& npc = NpcAt(c.dx, c.dy);
    ClickOn(npc, 1501);
    EXPECT_EQ(Talked(), c.talks);
    EXPECT_EQ(Notice(), c.talks ? std::string() : std::string("距離太遠"_b5));
    // The highlight is set even when the NPC is too far away to talk to.
    EXPECT_EQ(npc.Highlighted, 1);
  }
}

TEST_F(ClickTest, ABusyOrWalkingPlayerReachesButDoesNotTalk) {
  TMapNpc& npc = NpcAt(10, 10);
  // The NPC is near enough, so the missing talk is due to the walking alone. The two tools that
  // come before the talk are still told.
  g_Player->Arrived = 0;
  ClickOn(npc, 1501);
  EXPECT_EQ(tools,
            (std::vector<TClickTool>{TClickTool::kEndSkillTarget, TClickTool::kFightManager}));
  g_Player->Arrived = 1;
  // With a shop present the shop tool follows the talk, so both happen on one click.
  FigureNeighbours.HasShop = [](const THuman&) { return true; };
  ClickOn(npc, 1501);
  EXPECT_EQ(tools, (std::vector<TClickTool>{TClickTool::kEndSkillTarget, TClickTool::kFightManager,
                                            TClickTool::kTalk, TClickTool::kShop}));
}

TEST_F(ClickTest, RidingAPetIsRefusedInOrder) {
  TFollowNpc& pet = OwnPet(1, testing_support::kVoicedPet);
  pet.NpcKind = 9;
  FigureNeighbours.MayRide = [](const THuman&) { return true; };
  // All four obstacles hold at the start and are removed one after another. Each click must name
  // the first one left, which fixes the order: already riding, pet set to fight, transformed,
  // stall open.
  bool fightingPet = true, stalling = true;
  FigureNeighbours.IsFightingPet = [&fightingPet](const THuman&) { return fightingPet; };
  FigureNeighbours.Stalling = [&stalling] { return stalling; };
  g_Player->RidingPet = 1;
  g_Player->BodyType = 0;
  ClickOn(pet, 3501);
  EXPECT_EQ(Notice(), "請先下馬!再騎乘!"_b5);
  g_Player->RidingPet = 0;
  ClickOn(pet, 3501);
  EXPECT_EQ(Notice(), "設出戰時不能騎乘!"_b5);
  fightingPet = false;
  ClickOn(pet, 3501);
  EXPECT_EQ(Notice(), "變身時不可騎乘!"_b5);
  g_Player->BodyType = 1;
  ClickOn(pet, 3501);
  EXPECT_EQ(Notice(), "擺攤時不可騎乘!"_b5);
  stalling = false;
  ClickOn(pet, 3501);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(tools.back(), TClickTool::kRideMenu);
  // With every obstacle gone, the pet's own Ridden flag still keeps the ride menu from opening.
  pet.Ridden = 1;
  ClickOn(pet, 3501);
  EXPECT_NE(tools.back(), TClickTool::kRideMenu) << "already ridden";
}

TEST_F(ClickTest, VehiclesAndTentsAreRefusedInOrder) {
  THuman vehicle(3451);
  bool remote = true;
  FigureNeighbours.RemoteControlling = [&remote] { return remote; };
  // Answers with the local vehicle whatever number is asked for. The hooks refer to locals of this
  // test and are valid only while it runs.
  FigureNeighbours.PlacedVehicle = [&vehicle](int) { return &vehicle; };
  g_Player->RidingPet = 1;
  ClickOn(vehicle, 3451);
  EXPECT_EQ(Notice(), "使用遙控器，不可使用交通工具中"_b5);
  remote = false;
  ClickOn(vehicle, 3451);
  EXPECT_EQ(Notice(), "騎乘寵物無法使用交通工具"_b5);
  g_Player->RidingPet = 0;
  THuman* ridden = nullptr;
  FigureNeighbours.RideVehicle = [&ridden](THuman& figure) { ridden = &figure; };
  ClickOn(vehicle, 3451);
  EXPECT_EQ(ridden, &vehicle);
  // Riding goes through its hook and not through a click tool, so no recorder is told.
  EXPECT_TRUE(tools.empty());

  THuman tent(5004);
  bool stalling = true;
  FigureNeighbours.Stalling = [&stalling] { return stalling; };
  // The tent's obstacles are again all set together and lifted in the order of their refusals:
  // stall, fishing, gathering, ground. A CellAttr of 2 does not count as flat ground, 0 does.
  g_Player->Fishing = 1;
  g_Player->AutoGather = 1;
  g_Player->CellAttr = 2;
  ClickOn(tent, 5004);
  EXPECT_EQ(Notice(), "擺攤中，無法使用帳篷"_b5);
  stalling = false;
  ClickOn(tent, 5004);
  EXPECT_EQ(Notice(), "釣魚中，無法使用帳篷"_b5);
  g_Player->Fishing = 0;
  ClickOn(tent, 5004);
  EXPECT_EQ(Notice(), "自動採集中，無法使用帳篷"_b5);
  g_Player->AutoGather = 0;
  ClickOn(tent, 5004);
  EXPECT_EQ(Notice(), "不在平地上，無法使用帳篷"_b5);
  g_Player->CellAttr = 0;
  ClickOn(tent, 5004);
  EXPECT_EQ(tools, (std::vector<TClickTool>{TClickTool::kEnterTent}));
  // The main form's input knows whether an event runs.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  form.InputHooks.EventRuns = [] { return true; };
  ClickOn(tent, 5004);
  // A running event stops the click silently: neither the tent tool nor a notice, unlike the
  // refusals above.
  EXPECT_TRUE(tools.empty());
  EXPECT_EQ(Notice(), "");
}

TEST_F(ClickTest, AClickedPlayerReachesEveryWaitingFeatureInOrder) {
  g_Humans[4] = std::make_unique<TPlayers>(4);
  ClickOn(*g_Humans[4], 4);
  using T = TClickTool;
  // The whole list is compared, so a feature told additionally, left out or moved fails the test.
  EXPECT_EQ(tools, (std::vector<TClickTool>{
                       T::kSkillTarget, T::kTrade, T::kPetTrade, T::kUtensilTrade, T::kAddFriend,
                       T::kGmTool1, T::kGmTool2, T::kGmTool3, T::kOrganInvite, T::kPlayerHotKey,
                       T::kTeamInvite, T::kTeamRequest, T::kFightRequest1, T::kFightRequest2,
                       T::kFightRequest3}));
  // In a fight only the hot key is checked to drop out.
  g_Player->InFight = 1;
  ClickOn(*g_Humans[4], 4);
  EXPECT_EQ(std::count(tools.begin(), tools.end(), T::kPlayerHotKey), 0) << "no hot key in a fight";
}

// A tool has one owner: a second feature registering it is refused, the error log names
// both, and the click still reaches the first owner alone.
TEST_F(ClickTest, ASecondOwnerOfAToolIsRefusedAndTheFirstKeepsIt) {
  // Static because the watch below captures nothing and can reach only such a variable. It keeps
  // its contents between runs, hence the clearing.
  static std::vector<std::string> logged;
  logged.clear();
  SetErrorLogWatch([](std::string_view text) { logged.emplace_back(text); });
  int second = 0;
  const bool taken = RegisterClickTool(
      TClickTool::kTalk, [&second](THuman&) { ++second; }, "trade");
  // Puts the usual watch back before the checks, so later error lines fail tests again.
  SetErrorLogWatch(testing_support::FailOnFaultLines);
  EXPECT_FALSE(taken);
  EXPECT_EQ(logged, std::vector<std::string>{"click tool 20: trade is refused, tests owns it"});
  EXPECT_EQ(FigureNeighbours.ClickTools.OwnerOf(TClickTool::kTalk), "tests");
  TMapNpc& npc = NpcAt(10, 10);
  // Clicking proves that the refused registration did not replace the first callback: the recorder
  // is told, and the second counter stays at 0.
  ClickOn(npc, 1501);
  EXPECT_TRUE(Talked());
  EXPECT_EQ(second, 0);
}

TEST_F(ClickTest, NothingIsClickedWhileAMiniGameRuns) {
  // Restores the neighbours at the end of the test, so the running mini game does not block clicks
  // in others.
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  TMapNpc& npc = NpcAt(0, 0);
  ClickOn(npc, 1501);
  EXPECT_TRUE(tools.empty());
  // The NPC stands on the player's own spot, so distance is not the reason. Even the highlight is
  // missing, which an NPC out of reach still gets, so the click ends before that step.
  EXPECT_EQ(npc.Highlighted, 0);
}

}  // namespace

}  // namespace click_test
