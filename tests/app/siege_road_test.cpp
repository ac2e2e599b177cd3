// The castle siege and the battle royale on the demo road: the siege's lines reach the chat,
// the castle's owner becomes "晨星會" (the message markup names nobody before), the battle
// royale's top three and the win count come; an item goes into the castle warehouse and back.
// The town's castle spot leads into the first castle: the siege runs there, the structures
// carry their labels and the rejoin countdown runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "eventwriters/sample_castle.h"
#include "guild/CY_WareMenu.h"
#include "guild/CastleManage.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace siege_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class SiegeRoadTest : public road_test::TDemoRoad {
 protected:
  static bool ChatHolds(const std::string& text) {
    if (!TalkMsgForm) return false;
    std::string all;
    // A long line is wrapped over several, the later ones indented.
    for (const std::string& line : TalkMsgForm->List->Items)
      all += line.starts_with("    ") ? line.substr(4) : line;
    return all.find(text) != std::string::npos;
  }
  // The server's clock one loop step on: its next siege step is on the wire.
  void NextSiegeStep() {
    ServerSecond();
    ServerSecond();
  }
  // Loop steps until `done` holds, at most `steps` of them.
  bool StepUntil(const std::function<bool()>& done, int steps = 10) {
    for (int i = 0; i < steps; ++i) {
      if (RunUntil(done, 50)) return true;
      NextSiegeStep();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return RunUntil(done);
  }
  // The town's castle spot, then into the first castle until its rejoin countdown runs.
  void EnterTheCastle() {
    ASSERT_NO_FATAL_FAILURE(WalkOnto(600, 700));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(eventwriters::kSampleCastleWalkX, 900));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(eventwriters::kSampleCastleWalkX, 1100));
    Click(TPoint(eventwriters::kSampleCastleWalkX - Map->ViewX,
                 eventwriters::kSampleCastleWalkY - Map->ViewY),
          [&] { clock.ScriptRandom({7}); });
    ASSERT_TRUE(RunUntil([this] {
      return g_Player->SceneId == eventwriters::kSampleCastleScene &&
             g_HumManage->SceneReady == 1 && form->TransitionKind == 0 &&
             g_Player->CastleCounting != 0;
    })) << ::testing::PrintToString(game.Failures())
        << " " << g_Player->PosX << "," << g_Player->PosY;
  }
  // A click on the warehouse keeper until his line is shown in the talk box; the line (its
  // wrapped lines joined). The rejoin countdown's line stands three seconds in the mid-screen
  // box, right over the keeper beside the arrival, and takes a press there as any window does:
  // the click waits for it to go, as a player's would.
  std::string TalkToTheKeeper() {
    EXPECT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_2 || !Re_TalkMsgFormPlus_2->Visible; }));
    const size_t before = written.size();
    Click(TPoint(eventwriters::kSampleWareKeeperX - Map->ViewX,
                 eventwriters::kSampleWareKeeperY - 40 - Map->ViewY));
    const bool shown = RunUntil([] {
      return Se_TalkMsgFormPlus && Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    });
    EXPECT_TRUE(shown) << ::testing::PrintToString(game.Failures())
                       << ::testing::PrintToString(WrittenFrom(before));
    std::string text;
    if (shown)
      for (const std::string& line : Se_TalkMsgFormPlus->Lines)
        text += line.starts_with("    ") ? line.substr(4) : line;
    return text;
  }
  static std::string CastleHolder() {
    return Form1 && Form1->ToolkitNeighbours().CastleHolder
               ? Form1->ToolkitNeighbours().CastleHolder()
               : std::string("-");
  }
};

TEST_F(SiegeRoadTest, TheSiegeLinesComeAndAnItemGoesIntoTheWarehouseAndBack) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, peer::kDemoSiegeAccount));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(CastleManage, nullptr);
  ASSERT_NE(BrManage, nullptr);
  EXPECT_EQ(CastleHolder(), "") << "no owner yet: the markup says nobody holds the castle";

  ASSERT_TRUE(StepUntil([] { return CastleManage->Running == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ChatHolds("每週的攻城戰活動再過五分鐘就要開始了"_b5))
      << ::testing::PrintToString(TalkMsgForm->List->Items);
  EXPECT_TRUE(ChatHolds("攻城戰活動開始了！"_b5));
  ASSERT_TRUE(StepUntil([] { return CastleManage->OwnerName == "晨星會"_b5; }));
  EXPECT_EQ(CastleHolder(), "晨星會"_b5);
  ASSERT_TRUE(StepUntil([] { return CastleManage->Running == 0; }));
  EXPECT_TRUE(ChatHolds("夜鷹團"_b5 + "," + "黑風寨"_b5 + " " + "已兵臨城下"_b5));
  ASSERT_TRUE(StepUntil([] { return g_Player->BattleRoyaleWins == peer::kDemoRoyaleWins; }));
  EXPECT_TRUE(ChatHolds("第二名名單為: "_b5));
  EXPECT_EQ(BrManage->Running, 0);

  // The warehouse: the first bag slot that holds an item goes in.
  ASSERT_NE(CY_WareMenu, nullptr);
  ASSERT_NE(PlayerStores, nullptr);
  int slot = 0;
  for (int s = 1; s <= kBagSlots && slot == 0; ++s)
    if (PlayerStores->Bag.Slots[static_cast<size_t>(s)].Count > 0) slot = s;
  ASSERT_NE(slot, 0);
  const uint16_t id = PlayerStores->Bag.Slots[static_cast<size_t>(slot)].ItemId;
  CY_WareMenu->Show();
  Frame();
  size_t mark = written.size();
  Click(CY_WareMenu->BagCells[static_cast<size_t>(slot)]);
  Click(CY_WareMenu->PutInButton);
  ASSERT_TRUE(RunUntil([] { return PlayerStores->CastleWare.Slots[1].Count > 0; }))
      << ::testing::PrintToString(game.Failures());
  std::vector<std::string> sent = WrittenFrom(mark);
  char expected[16];
  std::snprintf(expected, sizeof expected, "17 22 %02X", slot);
  EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end())
      << ::testing::PrintToString(sent);
  EXPECT_EQ(PlayerStores->CastleWare.Slots[1].ItemId, id);
  EXPECT_EQ(PlayerStores->Bag.Slots[static_cast<size_t>(slot)].Count, 0);

  // And back out: the warehouse's first cell chosen, the right arrow.
  Frame();
  mark = written.size();
  Click(CY_WareMenu->WareCells[1]);
  ASSERT_TRUE(CY_WareMenu->WareCells[1]->Selected);
  // The chosen cell's item hint lies over the arrow until the mouse has left the cell: the
  // mouse rests on the arrow a frame before the press, as a hand's move would.
  Move(road_test::Middle(CY_WareMenu->TakeOutButton));
  Frame();
  Click(CY_WareMenu->TakeOutButton);
  ASSERT_TRUE(RunUntil([&] {
    return PlayerStores->CastleWare.Slots[1].Count == 0 &&
           PlayerStores->Bag.Slots[static_cast<size_t>(slot)].Count > 0;
  })) << ::testing::PrintToString(game.Failures())
      << ::testing::PrintToString(WrittenFrom(mark));
  sent = WrittenFrom(mark);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "17 23 01"), sent.end())
      << ::testing::PrintToString(sent);
  EXPECT_EQ(PlayerStores->Bag.Slots[static_cast<size_t>(slot)].ItemId, id);
  Click(CY_WareMenu->CloseButton);
  EXPECT_FALSE(CY_WareMenu->Visible);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());

  // The town's castle spot: into the first castle, where the siege runs, the structures carry
  // their labels and the rejoin countdown runs.
  ASSERT_NO_FATAL_FAILURE(EnterTheCastle());
  EXPECT_EQ(CastleManage->Running, 1);
  EXPECT_EQ(CastleManage->GetDefenceLabel(eventwriters::kSampleCastleScene, 1), "東塔"_b5);
  EXPECT_EQ(CastleManage->GetStructure2Label(eventwriters::kSampleCastleScene, 1), "投石車一"_b5);
  EXPECT_EQ(CastleManage->GetStructure3Label(eventwriters::kSampleCastleScene, 1), "正門"_b5);
}

// The castle's warehouse keeper: before any owner is announced his line says nobody holds the
// castle; once "晨星會" holds it his line names it, and his next step opens the warehouse with
// its list.
TEST_F(SiegeRoadTest, TheKeeperNamesTheHolderAndOpensTheWarehouse) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, peer::kDemoSiegeAccount));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(CastleManage, nullptr);
  ASSERT_EQ(CastleHolder(), "");
  ASSERT_NO_FATAL_FAILURE(EnterTheCastle());
  ASSERT_EQ(CastleManage->OwnerName, "");

  EXPECT_EQ(TalkToTheKeeper(), "目前無組織佔領此城"_b5);
  Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  ASSERT_TRUE(RunUntil([] { return CY_WareMenu && CY_WareMenu->Visible; }))
      << ::testing::PrintToString(game.Failures());
  Click(CY_WareMenu->CloseButton);
  ASSERT_FALSE(CY_WareMenu->Visible);

  ASSERT_TRUE(StepUntil([] { return CastleManage->OwnerName == "晨星會"_b5; }));
  const std::string line = TalkToTheKeeper();
  EXPECT_NE(line.find("晨星會"_b5), std::string::npos) << line;
  const size_t mark = written.size();
  Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  ASSERT_TRUE(RunUntil([] { return CY_WareMenu->Visible; }))
      << ::testing::PrintToString(game.Failures()) << ::testing::PrintToString(WrittenFrom(mark));
  const std::vector<std::string> sent = WrittenFrom(mark);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "14 06"), sent.end())
      << "the talk's next step: " << ::testing::PrintToString(sent);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace siege_road_test
