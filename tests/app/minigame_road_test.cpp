// The catch-doll machine on the demo road: the gadget launcher's request starts it, the HUD
// goes and the start window comes; the start button opens the machine, the catch button asks
// how to pay (the demo server's points cover two plays), the catch sends 71/7 and the prize
// shows when the claw is home; "離開" reports the leave (57/1 with 0) and the server's end
// brings the HUD back.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "gm/DZ_DebugMenu.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "minigames/CatchDoll.h"
#include "minigames/GameStartForm.h"
#include "minigames/SportManage.h"
#include "road_fixture.h"
#include "sound/SoundManage.h"

namespace minigame_road_test {

namespace {

using road_test::RoadAttackTest;

class MiniGameRoadTest : public RoadAttackTest {};

TSportCatchDoll* Machine() {
  return SportManage ? dynamic_cast<TSportCatchDoll*>(SportManage->Game(kCatchDollOp)) : nullptr;
}

TEST_F(MiniGameRoadTest, ACatchForPointsAPrizeAndTheWayBack) {
  Start(1);
  ToTheTown();
  ASSERT_NE(SportManage, nullptr);
  ASSERT_TRUE(TalkMsgForm && TalkMsgForm->Visible);
  ASSERT_TRUE(WS_TestForm1 && WS_TestForm1->Press("拉吧2"_b5));
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCatchDollOp; }));
  EXPECT_TRUE(CH_GameStartForm->Visible);
  EXPECT_FALSE(TalkMsgForm->Visible);
  // The balance reply fills the machine's points silently.
  ASSERT_TRUE(RunUntil([] { return Machine() && Machine()->Points == peer::kDemoMachinePoints; }));

  CH_GameStartForm->ButtonClick(1);
  Frame();
  ASSERT_TRUE(CatchDollForm->Visible);
  // Nothing paid: the catch button asks; no token held, so the points question comes.
  CatchDollForm->ButtonDown(3);
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  GameTalkMsgForm->OkClick();
  ASSERT_TRUE(Machine()->Playing);
  CatchDollForm->ButtonDown(3);
  ASSERT_TRUE(RunUntil([] { return Machine()->RequestSent; }));
  // The server accepts and gives the consolation (nothing was under the claw).
  ASSERT_TRUE(RunUntil([] { return Machine()->Catcher->State == TCatcher::kRest; }));
  const std::string prize =
      FItem->Record(FItem->IndexOfId(datwriters::kSampleDollConsolation)).Name;
  EXPECT_NE(Machine()->ResultText.find(prize), std::string::npos);

  // "離開": the leave is reported and the server ends the game.
  CatchDollForm->LeaveClick();
  if (GameTalkMsgForm->Visible) GameTalkMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }));
  EXPECT_EQ(Machine(), nullptr);
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(CH_GameStartForm->Visible);
  EXPECT_FALSE(CatchDollForm->Visible);
}

}  // namespace

}  // namespace minigame_road_test
