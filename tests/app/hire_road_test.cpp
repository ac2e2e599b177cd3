// Levelling for hire and the blessing balloon on the demo road, as the services role (account
// SVC01): the server says the role's online time is enough; the memory card's window hires
// one of the town's others, the contract comes back and the contract icon shows it; the
// contract is cancelled again; then another of the town asks the role to level for him, the
// role accepts and the memory card's first row shows that hirer; a balloon sent to oneself with a
// typed message comes back as the chat's line; the carrier pigeon delivers the potion by express.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "datwriters/sample_career_items.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "peer/DemoScript.h"
#include "quests/EnterMsgForm2.h"
#include "quests/TimeEffectStatusForm.h"
#include "road_input.h"
#include "road_program.h"
#include "services/BlessBalloonForm.h"
#include "services/ExpressForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "shell/DZ_GameGlobals.h"
#include "social/MailForms.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"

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
  // The name editor takes the keyboard at a click (the leveller's name is then put in as a
  // picked row puts it).
  Click(InsteadEcisForm->NameEditor);
  EXPECT_EQ(InputDevice->FFocusedObject.get(), InsteadEcisForm->NameEditor);
  InsteadEcisForm->SetName(leveller->Name);
  InsteadEcisForm->SendHire();
  ASSERT_TRUE(RunUntil([] { return InsteadEcisForm->ContractState == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(InsteadEcisForm->Partner.Id, peer::DemoOtherId(1));
  EXPECT_EQ(InsteadEcisForm->Capacity, 500000);
  EXPECT_FALSE(InsteadEcisForm->Waiting);
  // The leveller's data (action 14): online.
  ASSERT_TRUE(RunUntil([] { return InsteadEcisForm->PartnerOnline == 1; }))
      << ::testing::PrintToString(game.Failures());
  // The window shows the leveller's figure.
  {
    int partnerDraws = 0;
    const int32_t partnerId = InsteadEcisForm->Partner.Id;
    testing_support::ScopedGlobal<TLookDrawer> recorder{
        LookDrawer, [&](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                        uint8_t surfaceMode, THuman& figure) {
          if (figure.Id == partnerId && figure.ObjectNo == -2 && figure.Kind == 2) ++partnerDraws;
          return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
        }};
    InsteadEcisForm->Show();
    Frame();
    EXPECT_EQ(partnerDraws, 1);
    // The window's mail icon: the composer's contract mode stands the leveller beside the
    // letter under his name.
    InsteadEcisForm->Hide();
    ASSERT_NE(MailComposer, nullptr);
    InsteadEcisForm->MailPartner();
    ASSERT_TRUE(MailComposer->Visible);
    partnerDraws = 0;
    Frame();
    EXPECT_EQ(partnerDraws, 1);
    EXPECT_EQ(MailComposer->RecipientName, InsteadEcisForm->Partner.Name);
    MailComposer->Hide();
  }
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
  // The mouse on the first row's bar rests on the card window itself, which draws the bar's
  // hint box.
  InsteadEcisForm->Hide();
  MemCardForm->Show();
  const TPoint at = MemCardForm->GetScreenPos();
  Move({at.X + 200, at.Y + 160});
  Frame();
  EXPECT_EQ(InputDevice->FStopObject.get(), MemCardForm);
  EXPECT_EQ(MemCardForm->BarRowAt(200, 160), 1);
}

TEST_F(HireRoadTest, ABalloonToOneselfInTheChat) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_NE(BlessBalloonForm, nullptr);
  ASSERT_NE(EnterMsgForm2, nullptr);
  BlessBalloonForm->OpenForSlot(datwriters::kSampleBlessBalloonSlot);
  BlessBalloonForm->SetName(g_Player->Name);
  const TPoint balloon = BlessBalloonForm->GetScreenPos();
  Click(TPoint(balloon.X + 68 + 5, balloon.Y + 366 + 5));  // its OK
  ASSERT_TRUE(EnterMsgForm2->Visible);
  // The message is typed into the entry window's box and its OK sends it.
  Type("祝福hi");
  ASSERT_EQ(EnterMsgForm2->Text(), "祝福"_b5 + std::string("hi"));
  const TPoint entry = EnterMsgForm2->GetScreenPos();
  Click(TPoint(entry.X + 40 + 5, entry.Y + 132 + 5));
  EXPECT_FALSE(EnterMsgForm2->Visible);
  const std::string line = g_Player->Name + std::string("說"_b5) + "祝福"_b5 + "hi";
  ASSERT_TRUE(RunUntil([&] {
    const std::string shown =
        TalkMsgForm != nullptr ? testing_support::LastChatLine(*TalkMsgForm) : std::string();
    return shown.size() >= line.size() &&
           shown.compare(shown.size() - line.size(), line.size(), line) == 0;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(EnterMsgForm2->MaySend);
  EXPECT_EQ(BlessBalloonForm->BagSlot, 0);
}

// Express: the carrier pigeon's page of the character window opens the express window; the
// potion goes to one of the town's others, the courier walks off and comes back, and the
// potion leaves the bag.
TEST_F(HireRoadTest, AnExpressStartedAndEnded) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil([] {
    const TFollowNpc* pigeon = g_Player->Pet(3);
    return pigeon != nullptr && pigeon->Id == datwriters::kSampleCarrierPet;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_NE(Se_EquipForm2, nullptr);
  Se_EquipForm2->Show();
  Se_EquipForm2->SelectPage(static_cast<uint8_t>(g_Player->Pet(3)->PetKey));
  Frame();
  ASSERT_TRUE(Se_EquipForm2->ExpressButton->Visible);
  Click(Se_EquipForm2->ExpressButton);
  ASSERT_NE(TH_ExpressForm, nullptr);
  ASSERT_TRUE(TH_ExpressForm->Visible) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TH_ExpressForm->CourierId, datwriters::kSampleCarrierPet);
  // The window shows the pigeon standing (pose 11); once it is away, it walks in the scene.
  std::vector<uint8_t> codes;
  testing_support::ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&codes](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                           uint8_t surfaceMode, THuman& figure) {
        if (figure.Id == datwriters::kSampleCarrierPet && figure.ObjectNo == -2)
          codes.push_back(code);
        return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
      }};
  Se_EquipForm2->Hide();  // its own preview of the pet is not the window's
  Frame();
  EXPECT_EQ(codes.size(), 1u);
  const int potionCount = PlayerStores->Bag[1].Count;
  ASSERT_GT(potionCount, 0);
  // The window's bag grid holds the potion; a press and a release on its cell put it in.
  EXPECT_EQ(TH_ExpressForm->Cells[1]->ItemId, PlayerStores->Bag[1].ItemId);
  TH_ExpressForm->Cells[1]->OnMouseDown();
  TH_ExpressForm->Cells[1]->OnMouseUp();
  Frame();
  EXPECT_EQ(TH_ExpressForm->Cells[1]->Marks().LockCode, 6);
  const TWorldPlayer* receiver = WHumManage->FindById(peer::DemoOtherId(1));
  ASSERT_NE(receiver, nullptr);
  TH_ExpressForm->SetName(receiver->Name);
  const size_t from = written.size();
  TH_ExpressForm->SendExpress();
  // Started: the slots frozen, the window hidden, the courier walking off.
  ASSERT_TRUE(RunUntil([] { return g_Player->Expressing; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> sent = WrittenFrom(from);
  ASSERT_FALSE(sent.empty());
  // The pigeon, the receiver, then bag slot 1 with its count.
  std::string request{'\x19', '\x14'};
  for (const int32_t id : {int32_t{datwriters::kSampleCarrierPet}, receiver->Id})
    for (int shift = 0; shift < 32; shift += 8) request += static_cast<char>((id >> shift) & 0xFF);
  request += '\x01';
  request += static_cast<char>(potionCount);
  EXPECT_EQ(sent.front(), testing_support::ToHex(request));
  EXPECT_FALSE(TH_ExpressForm->Visible);
  EXPECT_EQ(TH_ExpressForm->CellSecondState(1), 2);
  EXPECT_EQ(TH_ExpressForm->Courier.State, 1);
  EXPECT_NE(TH_ExpressForm->Walk.Figure, nullptr) << "the pigeon walks off";
  EXPECT_EQ(Ask(TeamPanelNeighbours.ExpressPetId, 0), datwriters::kSampleCarrierPet)
      << "out on the delivery, the pigeon cannot be sent away";
  // Ended, once the demo server's clock has run the delivery: the courier back, the potion
  // delivered and gone from the bag.
  for (int second = 0; second * 1000 <= peer::kDemoExpressMs; ++second)
    ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_TRUE(RunUntil([] { return !g_Player->Expressing; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TH_ExpressForm->Courier.State, 3);
  ASSERT_TRUE(RunUntil([] { return TH_ExpressForm->Walk.Figure == nullptr; }))
      << "back at the player, the walking figure is gone";
  EXPECT_EQ(PlayerStores->Bag[1].Count, 0);
  EXPECT_EQ(TH_ExpressForm->CellState(1), 0);
  EXPECT_EQ(Ask(TeamPanelNeighbours.ExpressPetId, 0), 0) << "home again, the pigeon is free";
}

}  // namespace

}  // namespace hire_road_test
