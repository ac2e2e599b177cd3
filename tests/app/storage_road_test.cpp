// The paid storage services on the demo road: the lost-property clerk's list, two items marked
// and retrieved for points; the herb put into the extra bag at its keeper; 1,000 gold into the
// sale account of the services role (the sale menu wants level 20).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "trade/MiniThingGridForm.h"
#include "trade/PropertyForm.h"
#include "trade/SaleMenus.h"
#include "ui/se_Editor.h"

namespace storage_road_test {

namespace {

// Both tests follow one path: log in, enter the town, send a walk report to the keeper's place and
// wait with RunUntil until his window shows. The window is then worked through its own methods,
// not through mouse clicks. The request is looked up in the inherited list of written messages,
// and a second RunUntil waits until the answer has changed the chat or the player's stores. The
// order matters, because each wait sets up the state that the next step reads.
class StorageRoadTest : public road_test::TDemoRoad {
 protected:
  // Searches everything written since the start of the test, so a match does not show when the
  // message went out. The whole message must be equal, not just a part of it.
  bool Wrote(const std::string& hex) const {
    return std::find(written.begin(), written.end(), hex) != written.end();
  }
  // A walk report whose target is (x, y).
  static void WalkTo(int32_t x, int32_t y) {
    // The length 3 is needed: the last header byte is zero, and a string built from the bare
    // literal would stop before it.
    FConnect->SedWholeMessage(TMessageWriter(std::string("\x06\x01\x00", 3))
                                  .Word(static_cast<uint16_t>(x))
                                  .Word(static_cast<uint16_t>(y))
                                  .Word(0)
                                  .Take());
  }
  static std::string Chat() {
    std::string all;
    for (const std::string& line : TalkMsgForm->List->Items) all += line;
    return all;
  }
};

// Slots count from 1, which leaves 0 free to mean "not in the bag". With several stacks of the
// item the lowest slot wins.
int SlotOf(uint16_t itemId) {
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (PlayerStores->Bag[slot].ItemId == itemId) return slot;
  return 0;
}

TEST_F(StorageRoadTest, LostItemsRetrievedAndTheHerbIntoTheExtraBag) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);

  WalkTo(peer::kDemoLostClerkX, peer::kDemoLostClerkY);
  ASSERT_TRUE(RunUntil([] { return PropertyForm->Visible && g_Player->PointBalance > 0; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(PropertyForm->Rows.size(), 3u) << "the unknown item keeps its row";
  EXPECT_EQ(PropertyForm->Rows[1].Text, "");
  PropertyForm->SelectRow(0);
  PropertyForm->SelectRow(2);
  PropertyForm->Confirm();
  ASSERT_TRUE(AskTalkMsgForm->Visible && AskTalkMsgForm->OnOk);
  // The handler is called directly, so the assert above must first prove that it is set.
  AskTalkMsgForm->OnOk();
  EXPECT_TRUE(Wrote("56 02 02 02 01 06 05"));
  EXPECT_FALSE(PropertyForm->Visible);
  ASSERT_TRUE(RunUntil([] {
    const std::string chat = Chat();
    // Two different positions mean that the text stands in the chat at least twice, once for each
    // marked item. With a single line find and rfind agree and the wait goes on.
    return chat.find("提領失物 "_b5) != std::string::npos &&
           chat.rfind("提領失物 "_b5) != chat.find("提領失物 "_b5);
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_NE(Chat().find(" 成功，扣除點數:20"_b5), std::string::npos);

  WalkTo(peer::kDemoExtraBagKeeperX, peer::kDemoExtraBagKeeperY);
  ASSERT_TRUE(RunUntil([] { return Re_MiniThingGridForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TRe_MiniThingGridForm::TakeOutOnly());
  const int herb = SlotOf(datwriters::kSampleHerb);
  ASSERT_NE(herb, 0);
  // Read before the store, since the later check expects exactly one fewer.
  const int herbs = PlayerStores->Bag[herb].Count;
  ASSERT_TRUE(Re_MiniThingGridForm->StoreItem(herb, 1, true, 1));
  char golden[32];
  // The slot goes in as two upper-case hex digits to match the written form: slot 10 gives "44 03
  // 0A 01 01".
  std::snprintf(golden, sizeof golden, "44 03 %02X 01 01", herb);
  EXPECT_TRUE(Wrote(golden));
  ASSERT_TRUE(RunUntil([] { return PlayerStores->ValueAdded[1].Count == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->ValueAdded[1].ItemId, datwriters::kSampleHerb);
  EXPECT_EQ(PlayerStores->Bag[herb].Count, herbs - 1);
  Re_MiniThingGridForm->Hide();
}

TEST_F(StorageRoadTest, AThousandGoldIntoTheSaleAccount) {
  ReachAccountWindow();
  ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoServicesAccount, 0x5A));
  EnterTown(1);

  WalkTo(peer::kDemoSaleNpcX, peer::kDemoSaleNpcY);
  ASSERT_TRUE(RunUntil([] { return CY_SaleMenu->Visible; }))
      << ::testing::PrintToString(game.Failures());
  // The starting balance is kept so that the check is on the gain of 1000, whatever the account
  // held before.
  const int32_t before = g_Player->Work.SaleCounter;
  CY_SaleMenu->CashEditor->SetText("1000");
  CY_SaleMenu->SendMoneyIn();
  // 1000 is 0x03E8, sent low byte first in four bytes: E8 03 00 00.
  EXPECT_TRUE(Wrote("1A 03 E8 03 00 00"));
  ASSERT_TRUE(RunUntil([before] { return g_Player->Work.SaleCounter == before + 1000; }))
      << ::testing::PrintToString(game.Failures());
  CY_SaleMenu->CloseSale();
  EXPECT_FALSE(CY_SaleMenu->Visible);
}

}  // namespace

}  // namespace storage_road_test
