// The paid services on the demo road: the options' top-up, the card typed, the reminder
// answered, the card sent and the server's "儲值成功" with the window gone; the options'
// adventure window standing the player's figure. As the paid services' account CAFE01: the
// cafe number asked for at entry and taken, the point-refill window the server opens next,
// and a gift card from the bag exchanged for its goods (the sample folder's cache holds an
// older version of the card's list, which the server renews).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "datwriters/sample_paid_items.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/LookPreviews.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"
#include "trade/ExchangeForms.h"
#include "trade/GiftExchangeCardForm.h"
#include "trade/IdAndPwForm.h"
#include "trade/PayChoiceForms.h"
#include "trade/ReFillForm.h"

namespace paid_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class PaidRoadTest : public road_test::TDemoRoad {
 protected:
  void AnswerOk(TSe_TalkMsgFormPlus& box) {
    ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown && box.OkButton->Visible; }));
    Click(box.OkButton);
  }
  bool Wrote(const std::string& hex) const {
    return std::find(written.begin(), written.end(), hex) != written.end();
  }
  static bool NoticeShown(const std::string& text) {
    if (!Re_TalkMsgFormPlus_1) return false;
    const auto& lines = Re_TalkMsgFormPlus_1->NoticeLines;
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text == text; });
  }
  static int BagCount(uint16_t item) {
    int count = 0;
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (PlayerStores->Bag[slot].ItemId == item) count += PlayerStores->Bag[slot].Count;
    return count;
  }
  static int BagSlotOf(uint16_t item) {
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (PlayerStores->Bag[slot].ItemId == item) return slot;
    return 0;
  }
};

TEST_F(PaidRoadTest, TheOptionsTopUpSendsTheCard) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_NE(Se_SystemForm, nullptr);
  Se_SystemForm->ButtonClick(10);
  ASSERT_TRUE(ReFillForm && ReFillForm->Visible);
  Click(ReFillForm->Fields[0]);
  Type("AB12");
  Click(ReFillForm->Fields[1]);
  Type("CD34");
  Enter();
  AnswerOk(*ServiceTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return NoticeShown("儲值成功"_b5) && !ReFillForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Wrote("23 03 04 41 42 31 32 04 43 44 33 34 00"));
  EXPECT_EQ(ReFillForm->Fields[0]->Text, "");
  EXPECT_EQ(ReFillForm->Fields[1]->Text, "");

  // The options' adventure button: the window stands the player's figure beside his name.
  Se_SystemForm->ButtonClick(13);
  ASSERT_TRUE(NJ_VIPForm && NJ_VIPForm->Visible);
  std::vector<int32_t> figures;
  {
    testing_support::ScopedGlobal<TLookDrawer> recorder{
        LookDrawer, [&figures](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                               uint8_t surfaceMode, THuman& figure) {
          if (&figure == NJ_VIPForm->Preview.get()) figures.push_back(figure.Id);
          return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
        }};
    Frame();
  }
  EXPECT_EQ(figures, std::vector<int32_t>{g_Player->Id});
  Se_SystemForm->ButtonClick(13);
  EXPECT_FALSE(NJ_VIPForm->Visible);
}

TEST_F(PaidRoadTest, TheCafeNumberTheRefillAndAGiftCardExchanged) {
  ReachAccountWindow();
  LogIn(kLoginKey, peer::kDemoPaidAccount);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return CafeIDForm && CafeIDForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  Type("1234");
  Enter();
  ASSERT_TRUE(RunUntil([] { return Re_IdAndPwForm && Re_IdAndPwForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Wrote("37 01 31 32 33 34"));
  EXPECT_FALSE(CafeIDForm->Visible);
  Click(Re_IdAndPwForm->Fields[1]);
  Type("demo01");
  Click(Re_IdAndPwForm->Fields[2]);
  Type(peer::kDemoRefillPassword);
  Re_IdAndPwForm->Submit();
  EXPECT_FALSE(Re_IdAndPwForm->Visible);
  EXPECT_TRUE(Wrote("15 01 06 44 45 4D 4F 30 31 06 64 65 6D 6F 31 32"));

  ASSERT_TRUE(RunUntil([] { return BagCount(datwriters::kSampleGiftCard) > 0; }));
  const int slot = BagSlotOf(datwriters::kSampleGiftCard);
  const int goods = BagCount(datwriters::kSampleGiftGoods);
  OpenItemWindow(static_cast<uint8_t>(slot), datwriters::kSampleGiftCard);
  ASSERT_TRUE(RunUntil([] { return GiftExchangeCardForm && GiftExchangeCardForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  // The card asked for with the cached version, and its renewed list fetched.
  char ask[32];
  std::snprintf(ask, sizeof ask, "17 85 01 %02X 24 77 %02X", slot,
                datwriters::kSampleCachedGiftCardVersion);
  EXPECT_TRUE(Wrote(ask));
  EXPECT_TRUE(Wrote("5A 01 01 01 00 24 77"));
  GiftExchangeCardForm->SelectEntry(1);
  GiftExchangeCardForm->Exchange();
  AnswerOk(*ServiceTalkMsgForm);
  ASSERT_TRUE(RunUntil([&] { return BagCount(datwriters::kSampleGiftGoods) == goods + 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_NE(testing_support::LastChatLine(*TalkMsgForm).find("成功兌換["_b5), std::string::npos);
}

}  // namespace

}  // namespace paid_road_test
