// Player trade on the demo road: a walk that ends beside the trader brings its item trade;
// the herb goes with 1,500 gold for the trader's herb and 200 gold, the trade ends with the
// server's bag and money; the second visit opens the pet trade with the trader's cub.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "road_fixture.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"

namespace trade_road_test {

namespace {

using road_test::RoadAttackTest;
using testing_support::HexBytes;
using testing_support::ToHex;

// The trade requests the server took, in their order (the peer's rules run on its thread).
class TradeRoadTest : public RoadAttackTest {
 protected:
  void RecordTradeRequests() {
    for (const int sub : {2, 3, 11, 12}) {
      const std::string head{static_cast<char>(kTradeMajor), static_cast<char>(sub)};
      const peer::TPeerRule* found = rules.Find(head);
      peer::TPeerRule rule = found ? *found : peer::TPeerRule{};
      rules.On(kTradeMajor, sub, [this, rule](std::string_view request, peer::TPeerConnection& c) {
        {
          const std::lock_guard<std::mutex> lock(taken_);
          requests_.push_back(ToHex(request));
        }
        if (rule) rule(request, c);
      });
    }
  }
  std::vector<std::string> Requests() {
    const std::lock_guard<std::mutex> lock(taken_);
    return requests_;
  }

 private:
  std::mutex taken_;
  std::vector<std::string> requests_;
};

int Herbs() {
  int count = 0;
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHerb)
      count += PlayerStores->Bag[slot].Count;
  return count;
}

// A walk report whose target is the trader's place (760, 700).
void WalkToTheTrader() {
  FConnect->SedWholeMessage(HexBytes("06 01 00 F8 02 BC 02 00 00"));
}

bool NoticeShown(const std::string& text) {
  if (!Re_TalkMsgFormPlus_1) return false;
  const auto& lines = Re_TalkMsgFormPlus_1->NoticeLines;
  return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text == text; });
}

TEST_F(TradeRoadTest, TheTraderTradesItsHerbThenShowsItsCub) {
  RecordTradeRequests();
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] { return Herbs() > 0; }));
  // The money comes in a message of its own: on a busy machine it may follow the bag's.
  ASSERT_TRUE(RunUntil([] { return g_Player->Money > 0; }));
  EXPECT_FALSE(g_Player->OnlineTimeEnough);
  const int32_t money = g_Player->Money;
  const int herbsOffered = PlayerStores->Bag[15].Count;
  ASSERT_EQ(PlayerStores->Bag[15].ItemId, datwriters::kSampleHerb);

  WalkToTheTrader();
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_TradeItemForm->PartnerName->Text, peer::DemoTraderName());
  EXPECT_TRUE(g_Player->OnlineTimeEnough);
  Re_TradeItemForm->OwnMoney->SetText("1500");
  Re_TradeItemForm->CellPress(15);
  Re_TradeItemForm->CellClick(15);
  Re_TradeItemForm->ConfirmOffer();
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->PartnerOfferReceived; }));
  EXPECT_EQ(Re_TradeItemForm->PartnerMoney->Text, "200");
  EXPECT_EQ(TradeManage->PartnerOffer[1].ItemId, datwriters::kSampleHerb);
  const int herbsBefore = Herbs();
  Re_TradeItemForm->ConfirmTrade();
  ASSERT_TRUE(RunUntil([] { return !Re_TradeItemForm->Visible; }));
  EXPECT_TRUE(NoticeShown("雙方交易完成"_b5));
  EXPECT_EQ(g_Player->Money, money - 1500 + peer::kDemoTraderMoney);
  EXPECT_EQ(Herbs(), herbsBefore - herbsOffered + 1);

  WalkToTheTrader();
  ASSERT_TRUE(RunUntil([] { return CY_TradeFNpcMenu->Visible; }))
      << ::testing::PrintToString(game.Failures());
  CY_TradeFNpcMenu->ConfirmPetOffer();
  ASSERT_TRUE(RunUntil([] { return CY_TradeFNpcMenu->PartnerOfferReceived; }));
  EXPECT_EQ(CY_TradeFNpcMenu->PartnerPet->Level, peer::kDemoCubLevel);

  EXPECT_EQ(Requests(), (std::vector<std::string>{"19 02 DC 05 00 00 0F", "19 03 01", "19 03 02",
                                                  "19 0B 00 00 00 00 00"}));
}

}  // namespace

}  // namespace trade_road_test
