// Player trade on the demo road: a walk that ends beside the trader brings its item trade;
// the herb goes with 1,500 gold for the trader's herb and 200 gold, the trade ends with the
// server's bag and money; the second visit opens the pet trade with the trader's cub. The NPC
// shop: two potions bought from the item store, the herbs sold to the buyer, the board's
// announcement, a note written on the board and an own note cleared, the equipment buyer's
// sale window, a hat bought from the equipment seller; the town's item seller, buyer, board
// keeper and notice board opening the item store, the sale window, the board and the
// announcement by their clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/ExchangeActivities.h"
#include "datwriters/dat_writers.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_shops.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/GdThingManage.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "services/BankItemForm.h"
#include "services/EightTwelveForm.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "trade/BK_Menu.h"
#include "trade/BankMachine.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "trade/HL_Shop.h"
#include "trade/HL_ShoppingCarForm.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"
#include "trade/MoneyAccount.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade/RE_ItemStallForm.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"
#include "ui/se_Editor.h"
#include "ui/se_RowRecord.h"
#include "ui/ui_display.h"
#include "uipics/toolkit_pictures.h"
#include "world/CY_Map.h"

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

// The entry's money is set, then the gift added, in messages of their own; on a busy machine
// the gift may come frames after the set amount (and after the bag). A test that reckons with
// the money carried waits for both.
bool EntryMoneyIn() {
  return g_Player->Money == peer::kDemoMoney + peer::kDemoMoneyGift;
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
  // The money comes in messages of their own (the amount, then the gift): on a busy machine
  // they may follow the bag's.
  ASSERT_TRUE(RunUntil([] { return g_Player->Money == peer::kDemoMoney + peer::kDemoMoneyGift; }));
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
  ASSERT_TRUE(RunUntil([] { return TradeManage->PartnerOfferReceived; }));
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
  ASSERT_TRUE(RunUntil([] { return TradeFNpcManage->PartnerOfferReceived; }));
  EXPECT_EQ(CY_TradeFNpcMenu->PartnerPet->Level, peer::kDemoCubLevel);

  EXPECT_EQ(Requests(), (std::vector<std::string>{"19 02 DC 05 00 00 0F", "19 03 01", "19 03 02",
                                                  "19 0B 00 00 00 00 00"}));
}

int Potions() {
  int count = 0;
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHpPotion)
      count += PlayerStores->Bag[slot].Count;
  return count;
}

// A walk report whose target is the shop spot, or the buyer's.
void WalkTo(int32_t x, int32_t y) {
  FConnect->SedWholeMessage(TMessageWriter(std::string("\x06\x01\x00", 3))
                                .Word(static_cast<uint16_t>(x))
                                .Word(static_cast<uint16_t>(y))
                                .Word(0)
                                .Take());
}

// The store's purchase and the sale window's sale on the demo road.
class ShopRoadTest : public road_test::TDemoRoad {
 protected:
  bool Wrote(const std::string& hex) const {
    return std::find(written.begin(), written.end(), hex) != written.end();
  }
  // Onto a town keeper's walk spot (from the spot above it in the keepers' column) and a
  // click on the keeper, once no talk holds the player and no box lies over him.
  void ClickKeeper(const eventwriters::TSampleTownKeeper& keeper) {
    ASSERT_TRUE(RunUntil([] { return EventManage->EventBusy == 0; }))
        << ::testing::PrintToString(game.Failures());
    ASSERT_NO_FATAL_FAILURE(WalkOnto(keeper.WalkX, keeper.WalkY));
    ASSERT_LT(std::abs(g_Player->PosY - keeper.WalkY), 40) << g_Player->PosY;
    // The mid-screen box of the last gain lies over the keepers' column until it fades.
    ASSERT_TRUE(
        RunUntil([] { return Re_TalkMsgFormPlus_2 == nullptr || !Re_TalkMsgFormPlus_2->Visible; }));
    Click(TPoint(keeper.X() - Map->ViewX, keeper.Y() - 40 - Map->ViewY));
  }
};

int HerbSlot() {
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHerb) return slot;
  return 0;
}

TEST_F(ShopRoadTest, TwoPotionsBoughtTheHerbsSoldANoteWrittenAndCleared) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return HerbSlot() != 0 && EntryMoneyIn(); }));
  const int32_t money = g_Player->Money;
  const int potions = Potions();

  WalkTo(peer::kDemoShopX, peer::kDemoShopY);
  ASSERT_TRUE(RunUntil([] { return Re_NpcStoreForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_NpcStoreForm->Mode, TRe_NpcStoreForm::kItemStore);
  ASSERT_EQ(Re_NpcStoreForm->Goods.size(), 2u);
  for (int n = 0; n < 2; ++n) {
    Re_NpcStoreForm->Pressed = true;
    Re_NpcStoreForm->RowClick(1, 0);
  }
  EXPECT_EQ(Re_NpcStoreForm->Total, 60);
  Re_NpcStoreForm->BuyClick();
  EXPECT_FALSE(Re_NpcStoreForm->Visible);
  EXPECT_TRUE(Wrote("1B 01 01 02 02"));
  ASSERT_TRUE(RunUntil([&] { return Potions() == potions + 2 && g_Player->Money == money - 60; }))
      << ::testing::PrintToString(game.Failures());

  const int slot = HerbSlot();
  const int herbs = PlayerStores->Bag[slot].Count;
  WalkTo(peer::kDemoBuyerX, peer::kDemoBuyerY);
  ASSERT_TRUE(RunUntil([] { return Re_SaleToNpcForm->Visible; }));
  EXPECT_EQ(Re_SaleToNpcForm->Kind, 1);
  Re_SaleToNpcForm->CellClick(slot);
  Re_SaleToNpcForm->OkClick();
  char sale[16];
  std::snprintf(sale, sizeof sale, "1B 02 %02X 01", slot);
  EXPECT_TRUE(Wrote(sale));
  ASSERT_TRUE(RunUntil([slot] { return PlayerStores->Bag[slot].ItemId == 0; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([&] { return g_Player->Money == money - 60 + 4 * herbs; }));

  // The board: its announcement shows with its text; three notes, one the player's; a fourth
  // of the player's is written, then the earlier own note is cleared.
  WalkTo(peer::kDemoBoardX, peer::kDemoBoardY);
  ASSERT_TRUE(RunUntil([] { return BK_LeaveWordForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_NE(BK_AnnounceForm, nullptr);
  EXPECT_TRUE(BK_AnnounceForm->Visible);
  EXPECT_EQ(BK_AnnounceForm->Text, peer::DemoBoardAnnouncement());
  ASSERT_EQ(BK_LeaveWordForm->RowCount(), 3);
  BK_LeaveWordForm->NoteEditor->SetText("hello");
  BK_LeaveWordForm->SendClick();
  EXPECT_TRUE(Wrote("24 01 68 65 6C 6C 6F"));
  ASSERT_TRUE(RunUntil([] { return BK_LeaveWordForm->RowCount() == 4; }));
  EXPECT_EQ(BK_LeaveWordForm->List->ThirdColumn.back(), g_Player->Name);
  EXPECT_EQ(BK_LeaveWordForm->List->Items.back(), "hello");
  EXPECT_EQ(BK_LeaveWordForm->Pending, TBK_LeaveWordForm::kNotPending);

  // The player's note on the second row goes: 36/2 counts from 1, the server's 36/6 from 0.
  ASSERT_EQ(BK_LeaveWordForm->List->Items[1], "到此一遊"_b5);
  BK_LeaveWordForm->List->SetSelectedIndex(1);
  BK_LeaveWordForm->ClearClick();
  EXPECT_TRUE(Wrote("24 02 02 00"));
  ASSERT_TRUE(RunUntil([] { return BK_LeaveWordForm->RowCount() == 3; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(BK_LeaveWordForm->List->Items,
            (std::vector<std::string>{"今天天氣真好"_b5, "收購藥草"_b5, "hello"}));
  EXPECT_EQ(BK_LeaveWordForm->Pending, TBK_LeaveWordForm::kNotPending);

  // The equipment buyer turns the sale window, still open after the sale, to its equipment
  // kind.
  ASSERT_EQ(Re_SaleToNpcForm->Kind, 1);
  WalkTo(peer::kDemoEquipBuyerX, peer::kDemoEquipBuyerY);
  ASSERT_TRUE(RunUntil([] { return Re_SaleToNpcForm->Kind == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Re_SaleToNpcForm->Visible);
}

// The exchange keeper north-west of (734, 1444) runs the activity the demo server announces at
// entry (1/13): the walk there in steps that stay on the screen, a click on him opens the
// exchange, and a red potion for two herbs goes out as record 1, row 1 (27/4) and comes back
// with 27/7 result 0.
// The item trade as a new player meets it: the bag was never shown, yet the trade shows the
// herb in its cell; a click on it offers that herb, 1,500 gold are typed into the money box,
// and the buttons confirm the offer and the trade.
TEST_F(ShopRoadTest, AnItemTradeBeforeTheBagWasShownOffersTheHerbShownAndTypedGold) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return HerbSlot() != 0 && EntryMoneyIn(); }));
  const int32_t money = g_Player->Money;
  const int slot = HerbSlot();
  ASSERT_FALSE(BagWindow != nullptr && BagWindow->Visible);
  WalkToTheTrader();
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  TCY_EquipImage* cell = Re_TradeItemForm->Cells[static_cast<size_t>(slot)];
  EXPECT_EQ(cell->ItemId, datwriters::kSampleHerb);
  EXPECT_EQ(cell->Count, PlayerStores->Bag[slot].Count);
  Click(cell);
  EXPECT_EQ(TradeManage->OwnOffer[1].ItemId, datwriters::kSampleHerb);
  Click(Re_TradeItemForm->OwnMoney);
  Press(SDL_SCANCODE_BACKSPACE, 0x08);
  Type("1500");
  EXPECT_EQ(Re_TradeItemForm->OwnMoney->Text, "1500");
  Click(Re_TradeItemForm->ConfirmButton);
  EXPECT_TRUE(Wrote("19 02 DC 05 00 00 " + ToHex(std::string(1, static_cast<char>(slot)))));
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->TradeButton->Visible; }))
      << ::testing::PrintToString(game.Failures());
  Click(Re_TradeItemForm->TradeButton);
  ASSERT_TRUE(RunUntil([] { return !Re_TradeItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->Money, money - 1500 + peer::kDemoTraderMoney);
}

TEST_F(ShopRoadTest, TheExchangeKeeperGivesAPotionForTwoHerbs) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return Herbs() >= 2 && g_HumManage->ExchangeActivities.size() == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(
      ExchangeActivityName(g_HumManage->ExchangeActivities, datwriters::kSampleExchangeKeeper),
      "兌換活動"_b5);
  const int potions = Potions();
  const TPoint steps[] = {{600, 700},
                          {eventwriters::kSampleExchangeWalkX, 900},
                          {eventwriters::kSampleExchangeWalkX, 1111},
                          {eventwriters::kSampleExchangeWalkX, 1333},
                          {eventwriters::kSampleExchangeWalkX, eventwriters::kSampleExchangeWalkY}};
  for (const TPoint& step : steps) ASSERT_NO_FATAL_FAILURE(WalkOnto(step.X, step.Y));
  ASSERT_LT(std::abs(g_Player->PosY - eventwriters::kSampleExchangeWalkY), 40) << g_Player->PosY;
  Click(TPoint(eventwriters::kSampleExchangeKeeperX - Map->ViewX,
               eventwriters::kSampleExchangeKeeperY - 40 - Map->ViewY));
  ASSERT_TRUE(RunUntil([] { return Re_NpcStoreForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_NpcStoreForm->Mode, TRe_NpcStoreForm::kExchange);
  ASSERT_EQ(Re_NpcStoreForm->Goods.size(), 1u);
  Re_NpcStoreForm->Pressed = true;
  Re_NpcStoreForm->RowClick(0, 0);
  EXPECT_EQ(Re_NpcStoreForm->Total, 2);
  Re_NpcStoreForm->BuyClick();
  EXPECT_FALSE(Re_NpcStoreForm->Visible);
  EXPECT_TRUE(Wrote("1B 04 01 01 01"));
  ASSERT_TRUE(RunUntil([&] { return Potions() == potions + 1; }))
      << ::testing::PrintToString(game.Failures());
}

// The equipment seller north-west of (934, 1222): the walk there in steps that stay on the
// screen, a click on him starts his talk, whose question is the equipment store (the hat and
// the sword); one hat bought is row 1 x 1 (27/1), and the server's goods and money left
// (26/4) reach the bag and the money. Closing the store by the purchase ends the talk.
TEST_F(ShopRoadTest, TheEquipmentSellersStoreSellsAHat) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return EntryMoneyIn(); })) << ::testing::PrintToString(game.Failures());
  const auto hats = [] {
    int count = 0;
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHat)
        count += std::max<int>(PlayerStores->Bag[slot].Count, 1);
    return count;
  };
  const int before = hats();
  const int32_t money = g_Player->Money;
  const TPoint steps[] = {
      {600, 700},
      {eventwriters::kSampleEquipSellerWalkX, 900},
      {eventwriters::kSampleEquipSellerWalkX, 1111},
      {eventwriters::kSampleEquipSellerWalkX, eventwriters::kSampleEquipSellerWalkY}};
  for (const TPoint& step : steps) ASSERT_NO_FATAL_FAILURE(WalkOnto(step.X, step.Y));
  ASSERT_LT(std::abs(g_Player->PosY - eventwriters::kSampleEquipSellerWalkY), 40) << g_Player->PosY;
  Click(TPoint(eventwriters::kSampleEquipSellerX - Map->ViewX,
               eventwriters::kSampleEquipSellerY - 40 - Map->ViewY));
  ASSERT_TRUE(RunUntil([] { return Re_NpcStoreForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_NpcStoreForm->Mode, TRe_NpcStoreForm::kEquipStore);
  ASSERT_EQ(Re_NpcStoreForm->Goods.size(), 2u);
  EXPECT_EQ(Re_NpcStoreForm->Goods[0].ItemId, datwriters::kSampleHat);
  EXPECT_EQ(Re_NpcStoreForm->Goods[1].ItemId, datwriters::kSampleSword);
  Re_NpcStoreForm->Pressed = true;
  Re_NpcStoreForm->RowClick(0, 0);
  EXPECT_EQ(Re_NpcStoreForm->Total, 120);
  Re_NpcStoreForm->BuyClick();
  EXPECT_FALSE(Re_NpcStoreForm->Visible);
  EXPECT_TRUE(Wrote("1B 01 01 01 01"));
  ASSERT_TRUE(RunUntil([&] { return hats() == before + 1 && g_Player->Money == money - 120; }))
      << ::testing::PrintToString(game.Failures()) << " money " << g_Player->Money;
  // The store's close answered the talk's question with 40 and the server ended the talk.
  EXPECT_TRUE(Wrote("14 09 28"));
  ASSERT_TRUE(RunUntil([] { return EventManage->InEvent == 0; }))
      << ::testing::PrintToString(game.Failures());
}

// The town's keepers in the column west of the exchange keeper's, clicked in turn after a walk
// onto each one's spot: the item seller's talk asks the item store's question (two potions
// bought, row 2 x 2, and the store's close ends the talk); the buyer's opens the sale window
// for items (a herb sold); the board keeper's the leave-word board with its three notes, one
// the player's, without the announcement; the notice board's the announcement alone.
TEST_F(ShopRoadTest, TheTownKeepersOpenTheStoreTheSaleWindowTheBoardAndTheNotice) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return HerbSlot() != 0 && EntryMoneyIn(); }));
  const int32_t money = g_Player->Money;
  const int potions = Potions();
  ASSERT_NO_FATAL_FAILURE(WalkOnto(600, 700));
  ASSERT_NO_FATAL_FAILURE(WalkOnto(eventwriters::kSampleKeepersWalkX, 900));

  ASSERT_NO_FATAL_FAILURE(ClickKeeper(eventwriters::kSampleItemSeller));
  ASSERT_TRUE(RunUntil([] { return Re_NpcStoreForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(EventManage->CurrentEventNpc, eventwriters::kSampleItemSeller.Npc);
  EXPECT_EQ(Re_NpcStoreForm->Mode, TRe_NpcStoreForm::kItemStore);
  ASSERT_EQ(Re_NpcStoreForm->Goods.size(), 2u);
  EXPECT_EQ(Re_NpcStoreForm->Goods[1].ItemId, datwriters::kSampleHpPotion);
  for (int n = 0; n < 2; ++n) {
    Re_NpcStoreForm->Pressed = true;
    Re_NpcStoreForm->RowClick(1, 0);
  }
  EXPECT_EQ(Re_NpcStoreForm->Total, 60);
  Re_NpcStoreForm->BuyClick();
  EXPECT_FALSE(Re_NpcStoreForm->Visible);
  EXPECT_TRUE(Wrote("1B 01 01 02 02"));
  EXPECT_TRUE(Wrote("14 09 28"));
  ASSERT_TRUE(RunUntil([&] { return Potions() == potions + 2 && g_Player->Money == money - 60; }))
      << ::testing::PrintToString(game.Failures());

  const int slot = HerbSlot();
  const int herbs = PlayerStores->Bag[slot].Count;
  const size_t before = written.size();
  ASSERT_NO_FATAL_FAILURE(ClickKeeper(eventwriters::kSampleBuyer));
  ASSERT_TRUE(RunUntil([] { return Re_SaleToNpcForm->Visible; }))
      << ::testing::PrintToString(game.Failures()) << ::testing::PrintToString(WrittenFrom(before));
  EXPECT_EQ(Re_SaleToNpcForm->Kind, 1);
  Re_SaleToNpcForm->CellClick(slot);
  Re_SaleToNpcForm->OkClick();
  char sale[16];
  std::snprintf(sale, sizeof sale, "1B 02 %02X 01", slot);
  EXPECT_TRUE(Wrote(sale));
  ASSERT_TRUE(RunUntil([&] {
    return PlayerStores->Bag[slot].ItemId == 0 && g_Player->Money == money - 60 + 4 * herbs;
  })) << ::testing::PrintToString(game.Failures());
  Re_SaleToNpcForm->Hide();

  ASSERT_NO_FATAL_FAILURE(ClickKeeper(eventwriters::kSampleBoardKeeper));
  ASSERT_TRUE(RunUntil([] { return BK_LeaveWordForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(BK_LeaveWordForm->RowCount(), 3);
  EXPECT_EQ(BK_LeaveWordForm->List->ThirdColumn[1], g_Player->Name);
  EXPECT_TRUE(BK_AnnounceForm == nullptr || !BK_AnnounceForm->Visible);
  BK_LeaveWordForm->Hide();

  ASSERT_NO_FATAL_FAILURE(ClickKeeper(eventwriters::kSampleNoticeBoard));
  ASSERT_TRUE(RunUntil([] { return BK_AnnounceForm != nullptr && BK_AnnounceForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(BK_AnnounceForm->Text, peer::DemoBoardAnnouncement());
  EXPECT_FALSE(BK_LeaveWordForm->Visible);
  EXPECT_EQ(EventManage->EventBusy, 0);
}

// The business menu on the road: Ctrl+G, the item trade button, a click on the trader asks
// for the trade (25/1) and the trader's side opens the window; money thrown lands as a heap.
TEST_F(TradeRoadTest, TheBusinessMenuAsksTheTraderAndThrowsMoney) {
  std::vector<std::string> asked;
  std::mutex askedLock;
  for (const auto& [major, sub] : {std::pair<int, int>{kTradeMajor, 1}, {23, 16}}) {
    const std::string head{static_cast<char>(major), static_cast<char>(sub)};
    const peer::TPeerRule* found = rules.Find(head);
    peer::TPeerRule rule = found ? *found : peer::TPeerRule{};
    rules.On(major, sub, [&, rule](std::string_view request, peer::TPeerConnection& c) {
      {
        const std::lock_guard<std::mutex> lock(askedLock);
        asked.push_back(ToHex(request));
      }
      if (rule) rule(request, c);
    });
  }
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] { return g_Player->Money > 0; }));
  // The first visit brings the trader and the online time; its trade is cancelled.
  WalkToTheTrader();
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->Visible; }));
  Re_TradeItemForm->CloseTrade();
  ASSERT_TRUE(RunUntil([] { return NoticeShown("取消交易"_b5); }));

  // The demo's role is level 1; the business menu opens its buttons from level 25 on.
  g_Player->Level = 30;
  ASSERT_TRUE(Form1->InputHooks.ToggleMoneyMenu);
  Form1->InputHooks.ToggleMoneyMenu();
  ASSERT_TRUE(CY_MoneyMenu->Visible);
  CY_MoneyMenu->TradeClick(TTradeKind::kItems);
  EXPECT_FALSE(CY_MoneyMenu->Visible);
  const int32_t traderId = peer::DemoOtherId(peer::kDemoTraderOther);
  const int index = g_HumManage->IndexOfId(traderId);
  ASSERT_NE(index, 0);
  g_HumManage->SetPointedObject(g_Humans[static_cast<size_t>(index)]->ObjectNo);
  g_HumManage->ClickSelected();
  ASSERT_TRUE(RunUntil([] { return Re_TradeItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_TradeItemForm->PartnerName->Text, peer::DemoTraderName());
  Re_TradeItemForm->CloseTrade();

  const int32_t money = g_Player->Money;
  Form1->InputHooks.ToggleMoneyMenu();
  CY_MoneyMenu->ThrowMoneyClick();
  ASSERT_TRUE(CY_ThrowMoenyMenu->Visible);
  CY_ThrowMoenyMenu->AmountBox->SetText("100");
  CY_ThrowMoenyMenu->Ok();
  ASSERT_TRUE(RunUntil([money] { return g_Player->Money == money - 100; }));
  const std::lock_guard<std::mutex> lock(askedLock);
  EXPECT_EQ(asked,
            (std::vector<std::string>{
                ToHex(HexBytes("19 01") + std::string{static_cast<char>(traderId & 0xFF),
                                                      static_cast<char>((traderId >> 8) & 0xFF),
                                                      static_cast<char>((traderId >> 16) & 0xFF),
                                                      static_cast<char>((traderId >> 24) & 0xFF)}),
                "17 10 64 00 00 00"}));
}

// The own item stall on the road: the potions on sale at 50, the stall open over the player,
// two sold, the stall closed.
TEST_F(TradeRoadTest, ThePotionStallSellsTwoAndCloses) {
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores->Bag[1].ItemId == datwriters::kSampleHpPotion && g_Player->Money > 0;
  }));
  Re_ItemStallForm->Show();
  // The road's item table does not hold the demo's items, whose clicks the stall refuses as
  // unknown: the potions go on the stall directly.
  Re_ItemStallForm->AddToStall(1);
  ASSERT_EQ(Re_ItemStallForm->Goods[1]->SlotKey, 1);
  Re_ItemStallForm->Prices[1]->SetText("50");
  Re_ItemStallForm->OpenStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->ItemStall != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(Re_ItemStallForm->Visible);
  EXPECT_EQ(g_Player->StallTitle, "個人商店"_b5);
  // The sign over the player: the stall's picture and its board, which the next frame makes.
  EXPECT_EQ(g_Player->StallSignPic, CachePicIndex("Icon_ThingStall_L_1"));
  ASSERT_TRUE(RunUntil([] { return g_Player->StallSign != nullptr; }));
  EXPECT_EQ(dynamic_cast<TVenderItem&>(*g_Player->StallSign).OwnerId, g_Player->Id);
  // The sale report adds the money earned.
  ASSERT_TRUE(RunUntil([] { return Re_ItemStallForm->Earned == 100; }));
  Re_ItemStallForm->Show();
  Re_ItemStallForm->CloseStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->ItemStall == 0; }));
  EXPECT_EQ(g_Player->StallSignPic, -1);
  EXPECT_EQ(g_Player->StallSign, nullptr);
}

// The herb stall through the window: the herbs of bag slot 15 added by a click on their cell,
// priced 50, the stall opened with the sign over the player, two herbs sold (the chat says
// "賣出 藥草2個" and the slot holds two fewer), closed.
TEST_F(TradeRoadTest, TheHerbStallSellsTwoAndTheChatSaysSo) {
  // The stall takes only goods its item table knows.
  folder.Write("Data/Item.Dat", datwriters::MakeItemDat(datwriters::SampleItems()));
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil(
      [] { return PlayerStores->Bag[15].ItemId == datwriters::kSampleHerb && EntryMoneyIn(); }));
  const int herbs = PlayerStores->Bag[15].Count;
  ASSERT_GT(herbs, 2);
  Re_ItemStallForm->Show();
  Re_ItemStallForm->CellClick(15);
  ASSERT_EQ(Re_ItemStallForm->Goods[1]->SlotKey, 15);
  Re_ItemStallForm->Prices[1]->SetText("50");
  Re_ItemStallForm->OpenStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->ItemStall != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->StallSignPic, CachePicIndex("Icon_ThingStall_L_1"));
  const auto sold = [] {
    std::string chat;
    for (const std::string& line : TalkMsgForm->List->Items) chat += line;
    return chat.find("賣出 藥草2個"_b5) != std::string::npos;
  };
  ASSERT_TRUE(RunUntil([&] { return sold() && PlayerStores->Bag[15].Count == herbs - 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_ItemStallForm->Earned, 100);
  Re_ItemStallForm->Show();
  Re_ItemStallForm->CloseStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->ItemStall == 0; }));
  EXPECT_EQ(g_Player->StallSign, nullptr);
}

// A purchase from the "小吃攤" keeper: its sign asks for the stall (23/32), the buyer window
// shows the card first; the card bought, the money goes and the purchase is reported.
TEST_F(TradeRoadTest, TheCardBoughtFromTheSnackStall) {
  // The sign's board, which the mouse finds by its picture.
  folder.Write(
      "menu/skins/default/panel_VenderName_1.bmp",
      uipics::MakePlaceholderBmp({"panel_VenderName_1", 120, 24, uipics::TCut::Plain, 1, 0}));
  Start(1);
  ToTheTown();
  const int32_t keeper = peer::DemoOtherId(peer::kDemoStallOther);
  ASSERT_TRUE(RunUntil([keeper] {
    const int index = g_HumManage->IndexOfId(keeper);
    return index != 0 && g_Humans[static_cast<size_t>(index)]->ItemStall != 0 &&
           g_Player->Money > 0;
  }));
  // The demo's level-1 role buys from level 25 on.
  g_Player->Level = 30;
  const int32_t money = g_Player->Money;
  // The keeper's board over its head, made by the frames' drawing; its click asks for the
  // stall.
  TBasePlayer& figure = *g_Humans[static_cast<size_t>(g_HumManage->IndexOfId(keeper))];
  ASSERT_TRUE(RunUntil([&figure] { return figure.StallSign != nullptr; }));
  const auto& sign = dynamic_cast<const TVenderItem&>(*figure.StallSign);
  EXPECT_EQ(sign.OwnerId, keeper);
  // The board is pressed through the mouse at its place on the screen.
  const TPoint at{sign.ScreenX + sign.Width / 2, sign.ScreenY + sign.Height / 2};
  input.MouseMove(0, at.X, at.Y);
  Frame();
  EXPECT_EQ(InputDevice->FStopObject.get(), &sign);
  input.MouseDown(kMouseLeft, ssLeft, at.X, at.Y);
  input.MouseUp(kMouseLeft, 0, at.X, at.Y);
  input.Click();
  ASSERT_TRUE(RunUntil([] { return Re_BuyItemStallForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_FALSE(Re_BuyItemStallForm->Rows.empty());
  EXPECT_EQ(Re_BuyItemStallForm->Rows[0].SlotKey, 99);
  EXPECT_EQ(Re_BuyItemStallForm->Rows[0].Price, 1000);
  Re_BuyItemStallForm->SelectUnits(0, 1);
  Re_BuyItemStallForm->Buy();
  EXPECT_FALSE(Re_BuyItemStallForm->Visible);
  ASSERT_TRUE(RunUntil([money] { return g_Player->Money == money - 1000; }));
  ASSERT_TRUE(RunUntil([] { return NoticeShown("購買儲值卡成功"_b5); }));
}

// The "小吃攤" keeper's stall holds its card and five goods, one row more than the buyer's
// list shows at once. Through the mouse: the card's row clicked, the wheel turned over the
// list, which that click focused, brings the last good (the hat) into view, its row clicked;
// the purchase brings the hat and takes both prices.
TEST_F(TradeRoadTest, TheSnackStallsLastGoodIsScrolledToAndBought) {
  folder.Write(
      "menu/skins/default/panel_VenderName_1.bmp",
      uipics::MakePlaceholderBmp({"panel_VenderName_1", 120, 24, uipics::TCut::Plain, 1, 0}));
  // The buyer's rows end at a good the item table does not know.
  folder.Write("Data/Item.Dat", datwriters::MakeItemDat(datwriters::SampleItems()));
  Start(1);
  ToTheTown();
  const int32_t keeper = peer::DemoOtherId(peer::kDemoStallOther);
  ASSERT_TRUE(RunUntil([keeper] {
    const int index = g_HumManage->IndexOfId(keeper);
    return index != 0 && g_Humans[static_cast<size_t>(index)]->StallSign != nullptr &&
           EntryMoneyIn();
  }));
  g_Player->Level = 30;
  const auto press = [this](TPoint at) {
    input.MouseMove(0, at.X, at.Y);
    Frame();
    input.MouseDown(kMouseLeft, ssLeft, at.X, at.Y);
    input.MouseUp(kMouseLeft, 0, at.X, at.Y);
    input.Click();
    Frame();
  };
  const auto& sign = dynamic_cast<const TVenderItem&>(
      *g_Humans[static_cast<size_t>(g_HumManage->IndexOfId(keeper))]->StallSign);
  press({sign.ScreenX + sign.Width / 2, sign.ScreenY + sign.Height / 2});
  ASSERT_TRUE(RunUntil([] { return Re_BuyItemStallForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  TRe_BuyItemStallForm& buy = *Re_BuyItemStallForm;
  ASSERT_EQ(buy.Rows.size(), 6u);
  EXPECT_EQ(buy.Rows[5].ItemId, datwriters::kSampleHat);
  const TSe_SelectText* list = buy.GoodsList;
  press(road_test::RowPoint(list, 0));
  EXPECT_EQ(buy.Chosen[1].Row, 0);
  input.MouseWheel(false, 0, road_test::RowPoint(list, 4));
  Frame();
  ASSERT_EQ(list->TopIndex, 1);
  press(road_test::RowPoint(list, 5));
  ASSERT_EQ(buy.Chosen[2].Row, 5);
  const int32_t money = g_Player->Money;
  buy.Buy();
  EXPECT_FALSE(buy.Visible);
  ASSERT_TRUE(RunUntil([money] {
    bool hat = false;
    for (int slot = 1; slot <= kBagSlots; ++slot)
      hat = hat || PlayerStores->Bag[slot].ItemId == datwriters::kSampleHat;
    return hat && g_Player->Money == money - 1000 - 1500;
  })) << ::testing::PrintToString(game.Failures());
}

// The item bank on the road: the item banker opens the bank window; the chest, marked in the
// bag, goes into the bank and leaves the bag; marked in the bank, it comes back into the bag.
TEST_F(ShopRoadTest, TheChestDepositedAndWithdrawnAtTheItemBank) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  const auto bankSlotOf = [](uint16_t itemId) {
    for (int slot = 1; slot <= kBankSlots; ++slot)
      if (PlayerStores->Bank[slot].ItemId == itemId) return slot;
    return 0;
  };
  const auto chestsInBag = [] {
    int n = 0;
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleChest) ++n;
    return n;
  };
  constexpr int kChestSlot = 3;
  ASSERT_TRUE(
      RunUntil([] { return PlayerStores->Bag[kChestSlot].ItemId == datwriters::kSampleChest; }));

  WalkTo(peer::kDemoItemBankerX, peer::kDemoItemBankerY);
  ASSERT_TRUE(RunUntil([] { return TH_BankItemForm && TH_BankItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  TH_BankItemForm->PressBagCell(kChestSlot);
  TH_BankItemForm->ClickBagCell(kChestSlot);
  TH_BankItemForm->Deposit();
  EXPECT_TRUE(Wrote("1E 02 03"));
  ASSERT_TRUE(RunUntil([&] {
    return chestsInBag() == 0 && bankSlotOf(datwriters::kSampleChest) != 0 &&
           TH_BankItemForm->DepositPending == 0;
  })) << ::testing::PrintToString(game.Failures());

  const int banked = bankSlotOf(datwriters::kSampleChest);
  TH_BankItemForm->PressBankCell(banked);
  TH_BankItemForm->ClickBankCell(banked);
  TH_BankItemForm->Withdraw();
  EXPECT_TRUE(Wrote("1E 01 " + ToHex(std::string(1, static_cast<char>(banked)))));
  ASSERT_TRUE(RunUntil([&] {
    return chestsInBag() == 1 && bankSlotOf(datwriters::kSampleChest) == 0 &&
           TH_BankItemForm->WithdrawPending == 0;
  })) << ::testing::PrintToString(game.Failures());
  TH_BankItemForm->Hide();
}

// The money services on the road: the banker's account takes 1,000 gold (29/2) and shows the
// amounts the server set; the inn's rest runs and ends; the clerk opens the machine's deposit
// window, then its transfer window, then the cash machine, where 5 points are exchanged.
TEST_F(ShopRoadTest, TheBankerTheInnAndTheClerk) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] {
    return g_Player->Money > 1000 && g_Player->AtmBalance == uint32_t{peer::kDemoMachineBalance};
  }));
  const int32_t money = g_Player->Money;
  const int32_t account = g_Player->BankMoney;

  WalkTo(peer::kDemoBankerX, peer::kDemoBankerY);
  ASSERT_TRUE(RunUntil([] { return MoneyAccountForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  MoneyAccountForm->DepositEditor->SetText("1000");
  MoneyAccountForm->DepositClick();
  EXPECT_TRUE(Wrote("1D 02 E8 03 00 00"));
  ASSERT_TRUE(RunUntil([&] {
    return g_Player->BankMoney == account + 1000 && g_Player->Money == money - 1000 &&
           !MoneyAccountForm->DepositPending;
  })) << ::testing::PrintToString(game.Failures());
  // The carried money right-aligned in 7 characters.
  const std::string carried = std::to_string(money - 1000);
  EXPECT_EQ(MoneyAccountForm->CarriedText, std::string(7 - carried.size(), ' ') + carried);
  MoneyAccountForm->CloseClick();

  WalkTo(peer::kDemoInnRestX, peer::kDemoInnRestY);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->OnOk; }));
  GameTalkMsgForm->OnOk();
  EXPECT_TRUE(Wrote("1F 01"));
  ASSERT_TRUE(RunUntil([] { return INNAnsForm->Resting != 0; }));
  ASSERT_TRUE(RunUntil([] { return INNAnsForm->Resting == 0; }));
  EXPECT_EQ(g_Player->Money, money - 1000 - peer::kDemoInnFee);

  WalkTo(peer::kDemoClerkX, peer::kDemoClerkY);
  ASSERT_TRUE(RunUntil([] { return ATMDepositForm->Visible; }));
  ATMDepositForm->Hide();
  WalkTo(peer::kDemoClerkX, peer::kDemoClerkY);
  ASSERT_TRUE(RunUntil([] { return ATMTransferForm->Visible; }));
  ATMTransferForm->Hide();
  WalkTo(peer::kDemoClerkX, peer::kDemoClerkY);
  ASSERT_TRUE(RunUntil([] { return Exchange->Visible && g_Player->PointBalance > 0; }));
  EXPECT_EQ(Exchange->Rate, peer::kDemoExchangeRate);
  const int32_t before = g_Player->Money;
  Exchange->PointsEditor->SetText("5");
  Exchange->Confirm();
  ASSERT_TRUE(AskTalkMsgForm->Visible && AskTalkMsgForm->OnOk);
  AskTalkMsgForm->OnOk();
  EXPECT_TRUE(Wrote("17 6D 05 00 00 00"));
  ASSERT_TRUE(RunUntil([before] { return g_Player->Money != before; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(Exchange->Visible);
}

// The pet stalls on the road. The own stall: Ctrl+G and the pet stall button open the seller's
// window; the wolf out for fights may not be sold, the pony goes on offer at 100; the
// stall opens with its sign over the player, the pony is sold at once and leaves, the stall
// closes.
TEST_F(TradeRoadTest, ThePonySoldFromThePetStall) {
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] {
    const TFollowNpc* pony = g_Player->Pet(2);
    return pony != nullptr && pony->Present != 0 && g_Player->FightPetSlot == 1 &&
           g_Player->Money > 0;
  }));
  // The demo's role is level 1 and has not traded yet: the stall buttons need level 25 and
  // the online time the server grants. The demo's pets come out of their cages; a pet is
  // sold caged (the cage window's work, not on this road).
  g_Player->Level = 30;
  g_Player->OnlineTimeEnough = true;
  g_Player->Pet(1)->CageState = 2;
  g_Player->Pet(2)->CageState = 2;
  Form1->InputHooks.ToggleMoneyMenu();
  ASSERT_TRUE(CY_MoneyMenu->Visible);
  CY_MoneyMenu->StallClick(TStallKind::kPets);
  ASSERT_TRUE(TH_PetStallForm->Visible);
  for (int n = 0; n < kPetSlots && TH_PetStallForm->Browsed.Slot != 1; ++n)
    TH_PetStallForm->NextPet();
  ASSERT_EQ(TH_PetStallForm->Browsed.Slot, 1);
  TH_PetStallForm->PutInCage();
  EXPECT_TRUE(RunUntil([] { return NoticeShown("出戰中的寵物不能販售"_b5); }));
  TH_PetStallForm->NextPet();
  ASSERT_EQ(TH_PetStallForm->Browsed.Slot, 2);
  TH_PetStallForm->PutInCage();
  ASSERT_EQ(TH_PetStallForm->Cages[1].Slot, 2);
  TH_PetStallForm->CagePrices[1]->SetText("100");
  const int32_t money = g_Player->Money;
  TH_PetStallForm->OpenStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->PetStall != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->StallTitle, "個人商店"_b5);
  EXPECT_FALSE(TH_PetStallForm->Visible);
  // One pet on offer: the first of the pet stall's four sign pictures, and the board.
  EXPECT_EQ(g_Player->StallSignPic, CachePicIndex("Icon_PetStall_L_1"));
  ASSERT_TRUE(RunUntil([] { return g_Player->StallSign != nullptr; }));
  // The sale: the cage empties, the money comes and the pony leaves.
  ASSERT_TRUE(RunUntil([money] {
    return TH_PetStallForm->Earned == 100 && g_Player->Money == money + 100 &&
           g_Player->Pet(2)->Present == 0;
  }));
  EXPECT_EQ(TH_PetStallForm->Offered(), 0);
  TH_PetStallForm->Show();
  TH_PetStallForm->CloseStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->PetStall == 0; }));
}

// The other's pet stall: its sign asks for the stall (23/62), the buyer's window shows the fox
// cub at 300; the cub bought (23/63), it joins the player and the money goes.
TEST_F(TradeRoadTest, TheCubBoughtFromThePetStall) {
  std::vector<std::string> asked;
  std::mutex askedLock;
  const peer::TPeerRule* found = rules.Find(std::string{23, 63});
  peer::TPeerRule rule = found ? *found : peer::TPeerRule{};
  rules.On(23, 63, [&, rule](std::string_view request, peer::TPeerConnection& c) {
    {
      const std::lock_guard<std::mutex> lock(askedLock);
      asked.push_back(ToHex(request));
    }
    if (rule) rule(request, c);
  });
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil([] { return g_Player->Money > 0; }));
  // A walk report whose target is the stall market (1234, 1777) brings the keepers.
  FConnect->SedWholeMessage(HexBytes("06 01 00 D2 04 F1 06 00 00"));
  const int32_t owner = peer::DemoOtherId(peer::kDemoPetStallOther);
  ASSERT_TRUE(RunUntil([owner] {
    const int index = g_HumManage->IndexOfId(owner);
    return index != 0 && g_Humans[static_cast<size_t>(index)]->PetStall != 0 &&
           g_Player->Money > 0 && g_Player->Pet(2) != nullptr && g_Player->Pet(2)->Present != 0;
  }));
  g_Player->Level = 30;
  const int32_t money = g_Player->Money;
  ClickStallSign(owner);
  ASSERT_TRUE(RunUntil([] { return TH_BuyPetSallForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(TH_BuyPetSallForm->Count, 1);
  EXPECT_EQ(TH_BuyPetSallForm->Pets[1].Price, 300);
  EXPECT_EQ(TH_BuyPetSallForm->Skin, "Form_BuyPet1Stall_1");
  TH_BuyPetSallForm->PetClick(30, 100);
  ASSERT_EQ(TH_BuyPetSallForm->Pets[1].Selected, 1);
  TH_BuyPetSallForm->Buy();
  EXPECT_FALSE(TH_BuyPetSallForm->Visible);
  ASSERT_TRUE(RunUntil([money] {
    return g_Player->Money == money - 300 && g_Player->PetSlotById(datwriters::kSampleFox) != 0;
  }));
  const std::lock_guard<std::mutex> lock(askedLock);
  EXPECT_EQ(asked,
            std::vector<std::string>{ToHex(HexBytes("17 3F") +
                                           std::string{static_cast<char>(owner & 0xFF),
                                                       static_cast<char>((owner >> 8) & 0xFF),
                                                       static_cast<char>((owner >> 16) & 0xFF),
                                                       static_cast<char>((owner >> 24) & 0xFF)} +
                                           HexBytes("01"))});
}

// The own utensil stall: the chest on sale at 500, the stall open over the player, the chest
// sold at once and gone from the bag, the stall closed.
TEST_F(TradeRoadTest, TheChestSoldFromTheUtensilStall) {
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil(
      [] { return PlayerStores->Bag[3].ItemId == datwriters::kSampleChest && EntryMoneyIn(); }));
  g_Player->Level = 30;
  g_Player->OnlineTimeEnough = true;
  Form1->InputHooks.ToggleMoneyMenu();
  // The road's item table does not hold the demo's items, whose sizes the bag arrows read:
  // the button finds no utensil in the bag and the window is opened and the chest chosen
  // directly.
  CY_MoneyMenu->StallClick(TStallKind::kUtensils);
  EXPECT_TRUE(RunUntil([] { return NoticeShown("沒有可以擺攤販賣的器具"_b5); }));
  TH_UtensilStallForm->Show();
  ASSERT_TRUE(TH_UtensilStallForm->Visible);
  TH_UtensilStallForm->SelectedBagSlot = 3;
  TH_UtensilStallForm->AddStallUtensil();
  ASSERT_EQ(TH_UtensilStallForm->StallSlots[1], 3);
  TH_UtensilStallForm->Prices[1]->SetText("500");
  const int32_t money = g_Player->Money;
  TH_UtensilStallForm->OpenUtensilStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->UtensilStall != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->StallTitle, "個人商店"_b5);
  ASSERT_TRUE(RunUntil([money] {
    return TH_UtensilStallForm->SoldTotal == 500 && g_Player->Money == money + 500 &&
           PlayerStores->Bag[3].Count == 0;
  }));
  EXPECT_EQ(TH_UtensilStallForm->StallSlots[1], 0);
  TH_UtensilStallForm->Show();
  TH_UtensilStallForm->RevokeUtensilStall();
  ASSERT_TRUE(RunUntil([] { return g_Player->UtensilStall == 0; }));
}

// The item mall: the mall button opens the mall with the lists of the entry; a potion goes
// into the cart, the cart is paid (the balance asked for, then the order of its one entry),
// the purchase shows in the chat and the potion comes into the bag.
TEST_F(TradeRoadTest, APotionBoughtInTheMall) {
  std::vector<std::string> asked;
  std::mutex askedLock;
  for (const auto& [major, sub] : {std::pair<int, int>{34, 1}, {75, 1}}) {
    const peer::TPeerRule* found =
        rules.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
    peer::TPeerRule rule = found ? *found : peer::TPeerRule{};
    rules.On(static_cast<uint8_t>(major), static_cast<uint8_t>(sub),
             [&, rule](std::string_view request, peer::TPeerConnection& c) {
               {
                 const std::lock_guard<std::mutex> lock(askedLock);
                 asked.push_back(ToHex(request));
               }
               if (rule) rule(request, c);
             });
  }
  // The mall lists only the goods its item table knows.
  folder.Write("Data/Item.Dat", datwriters::MakeItemDat(datwriters::SampleItems()));
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil(road_test::MallListsIn));
  const auto potions = [] {
    int count = 0;
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHpPotion)
        count += PlayerStores->Bag[slot].Count;
    return count;
  };
  const int before = potions();
  RE_FuncBtnForm->ButtonClick(TRE_FuncBtnForm::kMallTag);
  ASSERT_TRUE(ShoppingForm->Visible);
  ShoppingForm->TabClick(2);
  ASSERT_NE(ShoppingForm->RowGoods(1), nullptr);
  EXPECT_EQ(ShoppingForm->RowGoods(1)->ItemId, datwriters::kSampleHpPotion);
  ShoppingForm->AddRowToCart(1);
  ASSERT_TRUE(ShoppingCarForm->Visible);
  ShoppingCarForm->Pay();
  ASSERT_TRUE(RunUntil([&] { return potions() > before; }))
      << ::testing::PrintToString(game.Failures());
  {
    const std::lock_guard<std::mutex> lock(askedLock);
    // The balance asked for as the mall opened, then for the payment, then the order.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"22 01 00", "22 01 01", "4B 01 01 29 A0 02 01 01 00"}));
  }
  std::string chat;
  for (const std::string& line : TalkMsgForm->List->Items) chat += line;
  EXPECT_NE(chat.find("購買 "_b5), std::string::npos);
  EXPECT_NE(chat.find(" 成功，扣除點數:20"_b5), std::string::npos);
  EXPECT_EQ(HL_ShoppingManager->PointsBalance, peer::kDemoMallPoints - 20);
  EXPECT_EQ(HL_ShoppingManager->CartLength, 0);
}

// The points shop open beside the mall takes the balance too, but the cart waiting for it is
// still paid and the potion arrives.
TEST_F(TradeRoadTest, APotionBoughtInTheMallWithThePointsShopOpen) {
  folder.Write("Data/Item.Dat", datwriters::MakeItemDat(datwriters::SampleItems()));
  Start(1);
  ToTheTown();
  ASSERT_TRUE(RunUntil(road_test::MallListsIn));
  const int before = Potions();
  ASSERT_NE(EightTwelveForm, nullptr);
  EightTwelveForm->Show();
  RE_FuncBtnForm->ButtonClick(TRE_FuncBtnForm::kMallTag);
  ASSERT_TRUE(ShoppingForm->Visible);
  ShoppingForm->TabClick(2);
  ASSERT_NE(ShoppingForm->RowGoods(1), nullptr);
  ShoppingForm->AddRowToCart(1);
  ASSERT_TRUE(ShoppingCarForm->Visible);
  ShoppingCarForm->Pay();
  ASSERT_TRUE(RunUntil([&] { return Potions() > before; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(EightTwelveForm->Visible);
  EXPECT_EQ(HL_ShoppingManager->PointsBalance, peer::kDemoMallPoints - 20);
  EXPECT_EQ(HL_ShoppingManager->CartLength, 0);
}

}  // namespace

}  // namespace trade_road_test
