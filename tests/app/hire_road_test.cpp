// Levelling for hire and the blessing balloon on the demo road, as the services role (account
// SVC01): the server says the role's online time is enough; the memory card's window hires
// one of the town's others, the contract comes back and the contract icon shows it; the
// contract is cancelled again; then another of the town asks the role to level for him, the
// role accepts and the memory card's first row shows that hirer; a balloon sent to oneself comes
// back as the chat's line.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "datwriters/sample_career_items.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "peer/DemoScript.h"
#include "quests/EnterMsgForm2.h"
#include "quests/TimeEffectStatusForm.h"
#include "road_input.h"
#include "road_program.h"
#include "services/BlessBalloonForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"

namespace hire_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class HireRoadTest : public road_test::TDemoRoad {
 protected:
  void EnterAsServices() {
    ReachAccountWindow();
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, peer::kDemoServicesAccount));
    EnterTown(1);
    ASSERT_TRUE(RunUntil([] {
      return g_Player->OnlineTimeEnough &&
             PlayerStores->Bag[datwriters::kSampleMemoryCardSlot].ItemId ==
                 datwriters::kSampleMemoryCard;
    })) << ::testing::PrintToString(game.Failures());
  }
};

TEST_F(HireRoadTest, AHireMadeShownAndCancelled) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  const TWorldPlayer* leveller = WHumManage->FindById(peer::DemoOtherId(1));
  ASSERT_NE(leveller, nullptr);
  ASSERT_NE(InsteadEcisForm, nullptr);
  InsteadEcisForm->OpenForSlot(datwriters::kSampleMemoryCardSlot);
  ASSERT_TRUE(InsteadEcisForm->Visible);
  InsteadEcisForm->SetName(leveller->Name);
  InsteadEcisForm->SendHire();
  ASSERT_TRUE(RunUntil([] { return InsteadEcisForm->ContractState == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(InsteadEcisForm->Partner.Id, peer::DemoOtherId(1));
  EXPECT_EQ(InsteadEcisForm->Capacity, 500000);
  EXPECT_FALSE(InsteadEcisForm->Waiting);
  // The timed-effect row's contract icon reads the contract.
  EXPECT_EQ(Ask(StatusIconHooks.MemoryCardState, uint8_t{0}), 1);
  // Cancelled: the server ends the contract.
  InsteadEcisForm->CancelContract();
  ASSERT_TRUE(RunUntil([] { return InsteadEcisForm->ContractState == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->BagLocks[datwriters::kSampleMemoryCardSlot].LockCode, 0);
  // The next of the town asks for a hire; accepted, the role levels for him.
  const int32_t asker = peer::DemoOtherId(2);
  ASSERT_TRUE(RunUntil([&] { return InsteadEcisForm->RequesterId == asker; }))
      << ::testing::PrintToString(game.Failures());
  InsteadEcisForm->AcceptRequest();
  ASSERT_NE(MemCardForm, nullptr);
  ASSERT_TRUE(RunUntil([] { return MemCardForm->Rows[1].HirerId != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MemCardForm->Rows[1].HirerId, asker);
  EXPECT_EQ(MemCardForm->Rows[1].Name, WHumManage->FindById(asker)->Name);
  EXPECT_EQ(MemCardForm->Rows[1].Exp, 100);
  EXPECT_EQ(InsteadEcisForm->ContractState, 2);
  EXPECT_EQ(Ask(StatusIconHooks.MemoryCardState, uint8_t{0}), 2);
}

TEST_F(HireRoadTest, ABalloonToOneselfInTheChat) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_NE(BlessBalloonForm, nullptr);
  ASSERT_NE(EnterMsgForm2, nullptr);
  BlessBalloonForm->OpenForSlot(datwriters::kSampleBlessBalloonSlot);
  BlessBalloonForm->SetName(g_Player->Name);
  BlessBalloonForm->Send();
  ASSERT_TRUE(EnterMsgForm2->Visible);
  EnterMsgForm2->SetText("hi");
  EnterMsgForm2->Send();
  const std::string line = g_Player->Name + std::string("說"_b5) + "hi";
  ASSERT_TRUE(RunUntil([&] {
    const std::string shown =
        TalkMsgForm != nullptr ? testing_support::LastChatLine(*TalkMsgForm) : std::string();
    return shown.size() >= line.size() &&
           shown.compare(shown.size() - line.size(), line.size(), line) == 0;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(EnterMsgForm2->MaySend);
  EXPECT_EQ(BlessBalloonForm->BagSlot, 0);
}

}  // namespace

}  // namespace hire_road_test
