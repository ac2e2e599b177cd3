// The role games on the demo road. The gadget launcher's first press is the catch-doll
// machine, left at once; the second starts the sheep dream: the start button, a press on
// every animal to hit and none on the others, the thirty seconds, "You Win" and its report
// (57/1 with 1) five one-second steps later, repeated until the server's end a second on
// brings the HUD back. The third press dresses it with pigs (left at once), the fourth starts
// the brawl, whose Q reports the loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "gm/DZ_DebugMenu.h"
#include "hud/Se_TalkMsgForm.h"
#include "minigames/Brawl.h"
#include "minigames/CatchDoll.h"
#include "minigames/GameStartForm.h"
#include "minigames/SheepDream.h"
#include "minigames/SportManage.h"
#include "road_fixture.h"
#include "shell/DZ_Transport.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace role_games_road_test {

namespace {

class RoleGamesRoadTest : public road_test::RoadAttackTest {
 protected:
  // Every message the client queues, in hex, as it goes out.
  void Capture() {
    FConnect->SetSendSink([this](std::string message) {
      written.push_back(testing_support::ToHex(message));
      form->Transport()->CY_AddSedQueue(message);
    });
  }
  // The server's clock a second on, once its timers have seen it.
  void ServerSecond() {
    peerNow += 1000;
    ASSERT_TRUE(game.AwaitTimersSeen(peerNow)) << ::testing::PrintToString(game.Failures());
  }
  bool Wrote(const std::string& hex, size_t from = 0) const {
    return std::find(written.begin() + static_cast<std::ptrdiff_t>(from), written.end(), hex) !=
           written.end();
  }
  // The gadget launcher's press, until the game of `op` runs.
  void StartByGadget(uint8_t op) {
    ASSERT_TRUE(WS_TestForm1 && WS_TestForm1->Press("拉吧2"_b5));
    ASSERT_TRUE(RunUntil([op] { return SportManage->Op() == op; }))
        << ::testing::PrintToString(game.Failures());
    EXPECT_FALSE(TalkMsgForm->Visible);
  }
  // The game's report goes out; the server ends it a second later and the HUD comes back.
  void EndedByTheServer(const std::string& report, size_t from) {
    ASSERT_TRUE(RunUntil([&] { return Wrote(report, from); }));
    // The server's clock moves a second at a time once the report is on its way.
    for (int second = 0; second < 5 && SportManage->Op() != 0; ++second) {
      for (int i = 0; i < 10; ++i) Frame();
      ServerSecond();
      for (int i = 0; i < 10 && SportManage->Op() != 0; ++i) Frame();
    }
    ASSERT_EQ(SportManage->Op(), 0) << ::testing::PrintToString(game.Failures());
    EXPECT_TRUE(TalkMsgForm->Visible);
    EXPECT_FALSE(CH_GameStartForm->Visible);
  }

  std::vector<std::string> written;
};

Tsport_SheepDream* Sheep() {
  return dynamic_cast<Tsport_SheepDream*>(SportManage->Game(kSheepDreamOp));
}

TSport_scotd* Brawl() {
  return dynamic_cast<TSport_scotd*>(SportManage->Game(kBrawlGameOp));
}

TEST_F(RoleGamesRoadTest, TheSheepDreamWonAndTheBrawlLeftByQ) {
  Start(1);
  ToTheTown();
  Capture();
  ASSERT_TRUE(TalkMsgForm && TalkMsgForm->Visible);

  // The first press: the catch-doll machine, left from its start window.
  StartByGadget(kCatchDollOp);
  size_t from = written.size();
  CH_GameStartForm->ButtonClick(2);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());

  // The second: the sheep dream, played to its end.
  StartByGadget(kSheepDreamOp);
  EXPECT_EQ(CH_GameStartForm->PictureName, "Sheep_Exp_Form");
  CH_GameStartForm->ButtonClick(1);
  ASSERT_NE(Sheep(), nullptr);
  EXPECT_EQ(Sheep()->Running, 1);
  int hits = 0;
  for (int frame = 0; frame < 2000 && Sheep()->Over == 0; ++frame) {
    Tsport_SheepDream& s = *Sheep();
    if (Tsport_SheepDream::IsToHit(s.AnimalKind) && s.HitThisTurn == 0 && s.HammerFrame == 0) {
      input.MouseMove(0, 350, 280);
      input.MouseDown(kMouseLeft, ssLeft, 350, 280);
      input.MouseUp(kMouseLeft, 0, 350, 280);
      ++hits;
    }
    Frame();
  }
  ASSERT_EQ(Sheep()->Over, 1);
  EXPECT_EQ(Sheep()->Lives, 3);
  EXPECT_EQ(Sheep()->Score, hits);
  EXPECT_GT(hits, 0);
  EXPECT_EQ(Sheep()->SecondsLeft, 0);
  from = written.size();
  const uint32_t over = clock.GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 01 01", from); }));
  const uint32_t waited = clock.GetTickCount() - over;
  EXPECT_GE(waited, 4000u);
  EXPECT_LE(waited, 5500u);
  ASSERT_NO_FATAL_FAILURE(EndedByTheServer("39 01 01", from));

  // The third: the pig dressing, left from its start window.
  StartByGadget(kSheepDreamOp);
  EXPECT_EQ(CH_GameStartForm->PictureName, "Pig_Exp_Form");
  from = written.size();
  CH_GameStartForm->ButtonClick(2);
  ASSERT_NO_FATAL_FAILURE(EndedByTheServer("39 01 00", from));

  // The fourth: the brawl against the wolves with three lives, quit by Q.
  StartByGadget(kBrawlGameOp);
  ASSERT_NE(Brawl(), nullptr);
  EXPECT_EQ(Brawl()->Lives, 3);
  CH_GameStartForm->ButtonClick(1);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(Brawl()->EnemyCount, 1);
  from = written.size();
  uint16_t q = TSport_scotd::kKeyQ;
  input.KeyDown(q, 0);
  ASSERT_NO_FATAL_FAILURE(EndedByTheServer("39 01 00", from));
  EXPECT_EQ(Brawl(), nullptr);
}

}  // namespace
}  // namespace role_games_road_test
