// Buying from and selling to NPCs: the server's results, the store's selection, money and
// need-item checks and its requests, the sale window's marks and its request, the exchange
// table of 1/13; cut messages change nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/ExchangeActivities.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/MainChecks.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "trade/HL_Shop.h"
#include "trade/HL_ShopLists.h"
#include "ui/Notices.h"

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;
using testing_support::ToHex;

constexpr uint16_t kSword = 20001;   // equipment, 1200 gold, sold for 300
constexpr uint16_t kHelmet = 20002;  // equipment, flag 0x10
constexpr uint16_t kHerb = 30001;    // 10 gold, sold for 3
constexpr uint16_t kPotion = 30002;  // 25 gold
constexpr uint16_t kChair = 40001;   // a household item, 2 x 1
constexpr uint16_t kPart = 40002;    // a part, 1 x 2
constexpr uint16_t kStool = 40003;   // a household item, 1 x 1
constexpr uint16_t kRing = 20003;    // kind 135, worn in the last slot
constexpr uint16_t kTicket = 50001;  // what the exchange takes
constexpr uint16_t kDear = 30003;    // 101 gold
constexpr uint16_t kKeeper = 3101;   // the exchange keeper's NPC id

TItemRecord Item(uint16_t id, const std::string& name, uint32_t price, uint32_t sale) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Value114 = price;
  r.Value118 = sale;
  r.Width = r.Height = 1;
  r.Icon = 1100;
  r.Description = "desc";
  return r;
}

class NpcShopTest : public testing_support::GameScreenTest {
 public:
  NpcShopTest() {
    TItemRecord sword = Item(kSword, "Sword", 1200, 300);
    sword.EquipSlot = 3;
    sword.Level = 20;
    sword.Effect1 = 210;
    sword.Effect1Value = 130;
    TItemRecord helmet = Item(kHelmet, "Helmet", 500, 100);
    helmet.EquipSlot = 2;
    helmet.Flags = kItemSaleFlag;
    TItemRecord chair = Item(kChair, "Chair", 10, 5);
    chair.Category = 29;
    chair.Width = 2;
    TItemRecord part = Item(kPart, "Part", 10, 5);
    part.Category = 28;
    part.Height = 2;
    TItemRecord stool = Item(kStool, "Stool", 10, 5);
    stool.Category = 29;
    TItemRecord ring = Item(kRing, "JadeRing", 0, 0);
    ring.EquipSlot = 6;
    ring.Kind = 135;
    table.Load(datwriters::MakeItemDat(
        {sword, helmet, Item(kHerb, "Herb", 10, 3), Item(kPotion, "Potion", 25, 8), chair, part,
         stool, ring, Item(kDear, "Dear", 101, 0), Item(kTicket, "Ticket", 0, 0)}));
    InstallMessageFamilies(connect);
    CreateHumManage();
    player.Id = 600001;
    player.Name = "Me";
    player.Money = 100000;
  }
  ~NpcShopTest() override { FreeHumManage(); }

  void PutInBag(int slot, uint16_t item, int count) {
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(item, count, TItemAttributes{});
  }
  // A point inside goods row `row` (0-based) where the store's list shows it now.
  TPoint OnRow(int32_t row) const {
    const TPoint slot = store.List->GetRowPos(row);
    return {slot.X + 40, slot.Y + 5};
  }
  void OpenStore(uint8_t mode, std::initializer_list<uint16_t> goods) {
    store.SetMode(mode);
    for (uint16_t id : goods) store.AddGoods(id);
    store.Show();
  }
  void AddActivity(uint16_t npc, double start, double end) {
    TExchangeActivity a;
    a.NpcId = npc;
    a.Name = "Fair";
    a.Start = start;
    a.End = end;
    a.Goods = {kHerb, kPotion, kSword, 0, 0};
    a.Amounts = {5, 2, 1, 0, 0};
    a.Costs = {3, 4, 9, 0, 0};
    a.NeedItem = kTicket;
    g_HumManage->ExchangeActivities.push_back(a);
  }

  TFItem table;
  TPlayerStores stores;
  TForm1 form{nullptr};
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TForm1*> g3{Form1, &form};
  TRe_NpcStoreForm& store = h.AddWindow<TRe_NpcStoreForm>();
  TRe_SaleToNpcForm& sale = h.AddWindow<TRe_SaleToNpcForm>();
  ScopedGlobal<TRe_NpcStoreForm*> w1{Re_NpcStoreForm, &store};
  ScopedGlobal<TRe_SaleToNpcForm*> w2{Re_SaleToNpcForm, &sale};
};

// The demo server's running money takes what a client asks for: purchases of the dearest rows
// at the most a line can count, or withdrawals of the most a long holds, leave it a number the
// money answers can carry instead of one the next read cannot take.
TEST(DemoCarriedMoney, StaysWithinALong) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  using namespace peer;
  ScriptedPeer server;
  TPeerConnection c(server);
  EXPECT_EQ(DemoCarried(c), kDemoMoney + kDemoMoneyGift);
  AddDemoCarried(c, kMost);
  AddDemoCarried(c, kMost);
  EXPECT_EQ(DemoCarried(c), kMost);
  AddDemoCarried(c, -1);
  EXPECT_EQ(DemoCarried(c), kMost - 1);
  // 255 lines of 255 pieces at 300 a piece, again and again.
  for (int n = 0; n < 250; ++n) AddDemoCarried(c, -int64_t{255} * 255 * 300);
  EXPECT_EQ(DemoCarried(c), kLeast);
  c.Vars["carried"] = "99999999999999999999";  // no longer a number the money can be
  EXPECT_EQ(DemoCarried(c), kMost);
}

TEST_F(NpcShopTest, ResultTablesShowTheirTextsForTwoSeconds) {
  struct TRow {
    const char* hex;
    std::string text;  // empty: an empty line; "-" nothing at all
  };
  const TRow rows[] = {
      {"1B 01 00", "-"},
      {"1B 01 01", "抱歉，你的金錢不夠喔！"_b5},
      {"1B 01 02", "抱歉，你的物品欄已經滿了！"_b5},
      {"1B 01 03", "抱歉，你買的數量物品欄放不下喔！"_b5},
      {"1B 01 04", "抱歉，交易失敗"_b5},
      {"1B 01 05", ""},
      {"1B 02 00", "-"},
      {"1B 02 01", "抱歉，你的金錢已經滿了！"_b5},
      {"1B 02 02", "抱歉，你的物品欄沒這物品喔！"_b5},
      {"1B 02 03", "抱歉，你所賣的物品沒有這麼多喔！"_b5},
      {"1B 02 04", "抱歉，交易失敗"_b5},
      {"1B 02 05", ""},
      {"1B 07 00", "-"},
      {"1B 07 01 31 75", "抱歉，你的[#RHerb/#R]不夠喔！"_b5},
      {"1B 07 01 39 30", "抱歉，你的[#R/#R]不夠喔！"_b5},  // an item the table lacks
      {"1B 07 02", "抱歉，你的物品欄已經滿了！"_b5},
      {"1B 07 03", "抱歉，你買的數量物品欄放不下喔！"_b5},
      {"1B 07 04", "抱歉，兌換失敗"_b5},
      {"1B 07 05", "目前暫無兌換活動進行"_b5},
      {"1B 07 06", ""},
  };
  for (const TRow& row : rows) {
    notices.ClearLines();
    EXPECT_EQ(Receive(row.hex), TDispatch::kHandled) << row.hex;
    if (row.text == "-") {
      EXPECT_EQ(Notices(), std::vector<std::string>{}) << row.hex;
    } else {
      EXPECT_EQ(LastNotice(), (TNoticeShown{row.text, 2000})) << row.hex;
    }
  }
}

TEST_F(NpcShopTest, CutMessagesChangeNothing) {
  player.Lucky7Count = 4;
  for (const char* hex : {"1B 01", "1B 02", "1B 05", "1B 07", "1B 07 01 31", "01 0D"}) {
    EXPECT_EQ(Receive(hex), TDispatch::kShort) << hex;
  }
  EXPECT_EQ(Notices(), std::vector<std::string>{});
  EXPECT_EQ(player.Lucky7Count, 4);
  EXPECT_EQ(Receive("1B 06 01"), TDispatch::kIgnored);
  EXPECT_EQ(Receive("1B 08"), TDispatch::kIgnored);
  EXPECT_EQ(Receive("1B 05 06"), TDispatch::kHandled);
  EXPECT_EQ(player.Lucky7Count, 6);
}

TEST_F(NpcShopTest, TheServerOpensTheSaleWindowInEitherKind) {
  EXPECT_EQ(Receive("1B 04"), TDispatch::kHandled);
  EXPECT_TRUE(sale.Visible);
  EXPECT_EQ(sale.Kind, 0);
  EXPECT_EQ(sale.OkButton->Top, 471);
  EXPECT_EQ(Receive("1B 03"), TDispatch::kHandled);  // switched in place
  EXPECT_TRUE(sale.Visible);
  EXPECT_EQ(sale.Kind, 1);
  EXPECT_EQ(sale.OkButton->Top, 461);
  EXPECT_EQ(sale.CloseButton->Left, 129);
}

// The sale window shows the bag as it is now, though the character window that holds the
// bag's cells was never opened: what it shows is what its click marks.
TEST_F(NpcShopTest, TheSaleWindowShowsTheBagAsItIsNow) {
  TSe_EquipForm2& bag = h.AddWindow<TSe_EquipForm2>();
  ScopedGlobal<TSe_EquipForm2*> w3{Se_EquipForm2, &bag};
  ScopedGlobal<TRe_ItemGridForm*> w4{BagWindow, &bag};
  PutInBag(5, kSword, 1);
  ASSERT_EQ(Receive("1B 04"), TDispatch::kHandled);
  h.Frame();
  EXPECT_EQ(sale.Cells[5]->ItemId, kSword);
  h.ClickOn(*sale.Cells[5]);
  EXPECT_EQ(stores.BagLocks[5].LockCode, TRe_SaleToNpcForm::kSaleMark);
  h.ClickOn(*sale.Cells[5]);
  sale.Hide();
  PutInBag(5, kHelmet, 1);
  ASSERT_EQ(Receive("1B 04"), TDispatch::kHandled);
  h.Frame();
  EXPECT_EQ(sale.Cells[5]->ItemId, kHelmet) << "the bag changed between two sales";
}

TEST_F(NpcShopTest, AnItemStoreMergesStacksBelowFifty) {
  OpenStore(TRe_NpcStoreForm::kItemStore, {kHerb, kPotion});
  store.CurrentRow = 1;
  store.AddToSelection(kHerb, 30);
  store.AddToSelection(kHerb, 25);  // 55 is not below 50: a second cell
  EXPECT_EQ(store.Filled, 2);
  EXPECT_EQ(store.Cells[2].Count, 25);
  store.RemoveSelected(2);
  store.AddToSelection(kHerb, 19);  // 49 merges
  EXPECT_EQ(store.Filled, 1);
  EXPECT_EQ(store.Cells[1].Count, 49);
  EXPECT_EQ(store.Total, 490);
}

TEST_F(NpcShopTest, AnEquipmentStoreTakesTenPiecesAndBuysRowsAndCounts) {
  OpenStore(TRe_NpcStoreForm::kEquipStore, {kSword, kHerb, kPotion});
  const TPoint sword = OnRow(0);
  for (int n = 0; n < 11; ++n) h.ClickAt(sword.X, sword.Y);
  EXPECT_EQ(store.Filled, 10);
  EXPECT_EQ(store.Total, 12000);
  // A row clicked without a press on the list adds nothing.
  store.RowClick(1, ssLeft);
  EXPECT_EQ(store.Filled, 10);

  OpenStore(TRe_NpcStoreForm::kItemStore, {kSword, kHerb, kPotion});
  store.Hide();
  store.Show();
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  store.CurrentRow = 3;
  store.AddToSelection(kPotion, 5);
  sent.clear();
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{"1B 01 02 01 01 03 05"});
  EXPECT_FALSE(store.Visible);
}

// A store menu that comes while the store shows lays out new goods: what was chosen from the
// old goods goes with them, so no request names a row of the new list at the old total.
TEST_F(NpcShopTest, AStoreOpenedAgainWhileShownStartsAnEmptyChoice) {
  OpenStore(TRe_NpcStoreForm::kEquipStore, {kSword});
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  ASSERT_EQ(store.Filled, 2);
  OpenStore(TRe_NpcStoreForm::kItemStore, {kHerb});
  EXPECT_EQ(store.Filled, 0);
  EXPECT_EQ(store.Total, 0);
  EXPECT_EQ(store.Cells[1].Row, 0);
  EXPECT_EQ(store.CellImages[1]->ItemId, 0);
  sent.clear();
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{"1B 01 01 01 01"});
}

TEST_F(NpcShopTest, RightButtonRemovalLowersTheTotalAndLeavesTheRequest) {
  OpenStore(TRe_NpcStoreForm::kItemStore, {kHerb, kPotion});
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  h.ClickAt(OnRow(1).X, OnRow(1).Y);
  h.ClickAt(OnRow(1).X, OnRow(1).Y);  // merges into cell 2
  EXPECT_EQ(store.Total, 60);
  h.RightClickOn(*store.CellImages[1]);
  EXPECT_EQ(store.Total, 50);
  EXPECT_EQ(store.Filled, 1);
  sent.clear();
  h.ClickOn(*store.BuyButton);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "1B 01 01 02 02");
}

// The equipment store as laid out on the screen: its skin over 409 x 525, the buy and close
// buttons at (136, 489) and (214, 489), the small close at (358, 25), a goods row's icon at the
// list's corner (26, 82; the toolkit's rows start two pixels up) and the first chosen piece in
// the first of the ten cells along y 402.
TEST_F(NpcShopTest, TheEquipmentStoresLayout) {
  using testing_support::Painting;
  using testing_support::UIHarness;
  constexpr uint32_t kSkin = 0x304050, kBuy = 0xC04040, kClose = 0x40A040, kSmall = 0x4040C0;
  constexpr uint32_t kIcon = 0xE0E020;
  h.AddSolidPicture("Form_EquipStore_1", TRe_NpcStoreForm::kWidth, TRe_NpcStoreForm::kHeight,
                    kSkin);
  h.AddSolidPicture("Btn_Buy_1", 56, 60, kBuy);
  h.AddSolidPicture("Btn_Close_1", 56, 60, kClose);
  h.AddSolidPicture("Btn_Close_S_1", 18, 54, kSmall);
  h.AddSolidPicture("1100", 32, 32, kIcon);
  // The buttons take their pictures when they are made: a store made after the pictures.
  TRe_NpcStoreForm& laid = h.AddWindow<TRe_NpcStoreForm>();
  ScopedGlobal<TRe_NpcStoreForm*> laidGlobal{Re_NpcStoreForm, &laid};
  laid.SetMode(TRe_NpcStoreForm::kEquipStore);
  laid.AddGoods(kSword);
  laid.Show();
  laid.Pressed = true;
  laid.RowClick(0, ssLeft);
  ASSERT_EQ(laid.Filled, 1);
  h.ClearScreen(0);
  h.Frame();
  const TPoint at = laid.GetScreenPos();
  EXPECT_EQ(at.X, (800 - 409) / 2);
  EXPECT_EQ(at.Y, (600 - 525) / 2);
  const auto solid = [this](const TRect& rect, uint32_t rgb) {
    Painting expected(rect, 0);
    expected.Fill(rect, UIHarness::PixelOf(rgb));
    return h.Differences(expected);
  };
  EXPECT_EQ(solid(Bounds(at.X, at.Y, 20, 20), kSkin), "");
  EXPECT_EQ(solid(Bounds(at.X + 389, at.Y + 505, 20, 20), kSkin), "");
  EXPECT_EQ(solid(Bounds(at.X + 136, at.Y + 489, 56, 20), kBuy), "");
  EXPECT_EQ(solid(Bounds(at.X + 214, at.Y + 489, 56, 20), kClose), "");
  EXPECT_EQ(solid(Bounds(at.X + 358, at.Y + 25, 18, 18), kSmall), "");
  EXPECT_EQ(solid(Bounds(at.X + 26, at.Y + 80, 32, 32), kIcon), "");
  // The cell's count may be written over its icon.
  EXPECT_GT(h.CountPixels(Bounds(at.X + 30, at.Y + 402, 32, 32), UIHarness::PixelOf(kIcon)),
            32 * 32 / 2);
  EXPECT_EQ(h.CountPixels(Bounds(at.X + 64, at.Y + 402, 32, 32), UIHarness::PixelOf(kIcon)), 0);
}

TEST_F(NpcShopTest, TheHalfPriceItemHalvesWhatAPurchaseNeeds) {
  std::vector<std::string> mid;
  ScopedGlobal<TNoticeNeighbours> entries{NoticeNeighbours, NoticeNeighbours};
  NoticeNeighbours.Mid = [&mid](const std::string& text, int32_t) { mid.push_back(text); };
  player.Equip[6].ItemId = kRing;
  OpenStore(TRe_NpcStoreForm::kItemStore, {kDear});
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  EXPECT_EQ(store.Total, 101);
  player.Money = 49;
  sent.clear();
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_EQ(LastNotice(), (TNoticeShown{"身上現金不夠"_b5, 2000}));
  EXPECT_TRUE(store.Visible);
  player.Money = 50;
  h.ClickOn(*store.BuyButton);
  EXPECT_FALSE(sent.empty());
  EXPECT_EQ(mid, std::vector<std::string>{"你亮出JadeRing大肆採購"_b5});
  player.Equip[6].ItemId = 0;
}

TEST_F(NpcShopTest, StatLines) {
  struct TRow {
    uint16_t code;
    uint32_t value;
    uint8_t equipSlot;
    uint8_t mode;
    std::string line;
  };
  const TRow rows[] = {
      {210, 130, 0, 2, "ATK: +30"},
      {211, 100, 0, 2, "desc"},  // unchanged: no entry, the description
      {100, 90, 0, 2, "抗射擊力: -10%"_b5},
      {999, 150, 0, 2, "desc"},
      {25, 120, 3, 1, "Hp: +20, 限制等級: 20"_b5},
      {25, 120, 3, 3, "Hp: +20, 限制等級: 20"_b5},
      {25, 120, 3, 2, "Hp: +20"},
      {0, 0, 3, 1, "限制等級: 20"_b5},
  };
  for (const TRow& row : rows) {
    TItemRecord item = Item(1, "x", 0, 0);
    item.Effect1 = row.code;
    item.Effect1Value = row.value;
    item.Effect2Value = 100;
    item.EquipSlot = row.equipSlot;
    item.Level = 20;
    EXPECT_EQ(StoreStatLine(item, row.mode), row.line) << row.code << " " << int{row.mode};
  }
}

TEST_F(NpcShopTest, TheExchangeNeedsARunningActivityAndItsItems) {
  // No record for the keeper: nothing runs.
  AddActivity(999, 0, 1e9);
  form.FrameNow = 46000;
  store.Show();
  store.OpenExchange(kKeeper);
  EXPECT_FALSE(store.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"目前暫無兌換活動進行"_b5, 2000}));
  // Outside its dates.
  AddActivity(kKeeper, 46001, 46010);
  notices.ClearLines();
  store.Show();
  store.OpenExchange(kKeeper);
  EXPECT_FALSE(store.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"目前暫無兌換活動進行"_b5, 2000}));
  // Within them: record 2, its goods in rows 1 and 2.
  form.FrameNow = 46005;
  store.Show();
  store.OpenExchange(kKeeper);
  EXPECT_TRUE(store.Visible);
  EXPECT_EQ(store.ExchangeRecord, 2);
  ASSERT_EQ(store.Goods.size(), 3u);
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  h.ClickAt(OnRow(1).X, OnRow(1).Y);
  EXPECT_EQ(store.Cells[1].Count, 5);
  EXPECT_EQ(store.Cells[2].Count, 2);
  EXPECT_EQ(store.Total, 7);
  PutInBag(1, kTicket, 6);
  sent.clear();
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_EQ(LastNotice(), (TNoticeShown{"抱歉，你的[#RTicket/#R]不夠喔！"_b5, 2000}));
  PutInBag(2, kTicket, 1);
  h.ClickOn(*store.BuyButton);
  // The exchange does not end a talk: no answer follows.
  EXPECT_EQ(sent, std::vector<std::string>{"1B 04 02 02 01 02"});
  EXPECT_FALSE(store.Visible);
}

// A row is one byte on the wire: an exchange keeper with more goods than a byte can name
// lists the first 255, and a click on the last names the goods it shows.
TEST_F(NpcShopTest, AnExchangeListsNoMoreRowsThanAByteNames) {
  for (int n = 0; n < 100; ++n) AddActivity(kKeeper, 0, 1e9);  // 300 goods
  form.FrameNow = 46000;
  store.Show();
  store.OpenExchange(kKeeper);
  ASSERT_EQ(store.Goods.size(), 255u);
  store.List->ScrollTo(254);
  h.ClickAt(OnRow(254).X, OnRow(254).Y);
  h.ClickAt(OnRow(255).X, OnRow(255).Y);  // past the list: nothing
  ASSERT_EQ(store.Filled, 1);
  EXPECT_EQ(store.Cells[1].Row, 255);
  EXPECT_EQ(store.Cells[1].ItemId, store.Goods[254].ItemId);
}

TEST_F(NpcShopTest, ExchangeRequestOfRecordOneRowsOneAndThree) {
  AddActivity(kKeeper, 0, 1e9);
  form.FrameNow = 46000;
  store.Show();
  store.OpenExchange(kKeeper);
  h.ClickAt(OnRow(0).X, OnRow(0).Y);
  h.ClickAt(OnRow(2).X, OnRow(2).Y);
  EXPECT_EQ(store.Total, 12);
  PutInBag(1, kTicket, 12);
  sent.clear();
  h.ClickOn(*store.BuyButton);
  EXPECT_EQ(sent, std::vector<std::string>{"1B 04 02 01 01 03"});
}

TEST_F(NpcShopTest, TheSaleWindowMarksWhatTheNpcTakes) {
  struct TRow {
    uint8_t kind;
    uint16_t item;
    std::string refusal;  // empty: marked
  };
  const TRow rows[] = {
      {0, kSword, ""},
      {0, kHerb, "此Npc不收受此物品"_b5},
      {0, kHelmet, "此物品不可賣給Npc"_b5},
      {1, kHerb, ""},
      {1, kSword, "此Npc不收受此物品"_b5},
      {1, kChair, "此Npc不收受此物品"_b5},  // a two-cell household item
      {1, kPart, "此Npc不收受此物品"_b5},
      {1, kStool, ""},
  };
  sale.Show();
  for (const TRow& row : rows) {
    sale.SetKind(row.kind);
    stores.BagLocks[5] = TBagCellLock{};
    PutInBag(5, row.item, 1);
    notices.ClearLines();
    h.ClickOn(*sale.Cells[5]);
    if (row.refusal.empty()) {
      EXPECT_EQ(stores.BagLocks[5].LockCode, TRe_SaleToNpcForm::kSaleMark) << row.item;
      EXPECT_EQ(sale.Marked, 1) << row.item;
      h.ClickOn(*sale.Cells[5]);  // a second click unmarks
      EXPECT_EQ(stores.BagLocks[5].LockCode, 0) << row.item;
    } else {
      EXPECT_EQ(LastNotice(), (TNoticeShown{row.refusal, 2000})) << row.item;
      EXPECT_EQ(stores.BagLocks[5].LockCode, 0) << row.item;
    }
    EXPECT_EQ(sale.Marked, 0) << row.item;
  }
  // A slot another window took up.
  stores.BagLocks[5].Busy[1] = 1;
  sale.SetKind(1);
  h.ClickOn(*sale.Cells[5]);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"此物品已經被選做其他用途, 無法交易"_b5, 2000}));
  EXPECT_EQ(sale.Marked, 0);
}

// The earlier sale window mirrors bag slots 1..25 as far as the NPC buys them: with
// categories listed, only items of those categories that may go to an NPC; with none, every
// item. A shown cell's hint is the name and the sell price.
TEST_F(NpcShopTest, TheEarlierSaleWindowShowsWhatTheNpcTakes) {
  TThingSaleForm& earlier = h.AddWindow<TThingSaleForm>();
  ScopedGlobal<TThingSaleForm*> w{ThingSaleForm, &earlier};
  PutInBag(1, kSword, 1);   // category 0
  PutInBag(2, kHelmet, 1);  // category 0, kept from NPCs (flag 0x10)
  PutInBag(3, kChair, 1);   // category 29
  PutInBag(4, kPart, 1);    // category 28
  PutInBag(26, kStool, 1);  // past the window's 25 cells
  struct TRow {
    std::vector<uint8_t> accepted;
    std::array<uint16_t, 4> shown;  // cells 1..4
  };
  const TRow rows[] = {
      {{}, {kSword, kHelmet, kChair, kPart}},
      {{29}, {0, 0, kChair, 0}},
      {{28, 29}, {0, 0, kChair, kPart}},
      {{0}, {kSword, 0, 0, 0}},
      {{7}, {0, 0, 0, 0}},
  };
  for (const TRow& row : rows) {
    earlier.Refresh(row.accepted);
    for (int k = 1; k <= 4; ++k) {
      const TFT_ItemImage& cell = *earlier.Cells[static_cast<size_t>(k)];
      EXPECT_EQ(cell.ItemId, row.shown[static_cast<size_t>(k - 1)])
          << "cell " << k << " of " << row.accepted.size();
      if (cell.ItemId == 0) EXPECT_EQ(cell.Hint, "") << "cell " << k;
    }
  }
  earlier.Refresh({});
  EXPECT_EQ(earlier.Cells[3]->Count, 1);
  EXPECT_EQ(earlier.Cells[3]->Hint, std::string("Chair 5") + "金"_b5);
  // A selected slot that empties loses the selection; one the NPC does not take keeps it.
  earlier.Show();
  h.ClickOn(*earlier.Cells[3]);
  h.ClickOn(*earlier.Cells[4]);
  EXPECT_EQ(earlier.Selected, 4);
  const std::vector<uint8_t> chairsOnly{29};
  earlier.Refresh(chairsOnly);
  EXPECT_EQ(earlier.Selected, 4);
  stores.Bag[4].Clear();
  earlier.Refresh(chairsOnly);
  EXPECT_EQ(earlier.Selected, 0);
}

TEST_F(NpcShopTest, SaleRequestsCarryTheMarkedSlotsAndTheKind) {
  struct TRow {
    uint8_t kind;
    std::vector<int> slots;
    uint16_t item;
    int count;
    int64_t value;
    const char* hex;
  };
  const TRow rows[] = {
      {1, {4, 9, 12}, kHerb, 2, 3 * 2 * 3, "1B 02 04 09 0C 01"},
      {0, {3, 7}, kSword, 1, 300 * 2, "1B 02 03 07 00"},
  };
  for (const TRow& row : rows) {
    sale.SetKind(row.kind);
    sale.Show();
    for (int slot : row.slots) {
      PutInBag(slot, row.item, row.count);
      h.ClickOn(*sale.Cells[static_cast<size_t>(slot)]);
    }
    EXPECT_EQ(sale.SaleValue(), row.value);
    sent.clear();
    h.ClickOn(*sale.OkButton);
    EXPECT_EQ(sent, std::vector<std::string>{row.hex});
    EXPECT_EQ(sale.Marked, 0);
    for (int slot : row.slots) EXPECT_EQ(stores.BagLocks[static_cast<size_t>(slot)].LockCode, 0);
  }
  sent.clear();
  sale.Show();
  h.ClickOn(*sale.OkButton);  // nothing marked
  EXPECT_EQ(sent, std::vector<std::string>{});
}

TEST_F(NpcShopTest, HidingTheSaleWindowUnmarksItsSlots) {
  sale.SetKind(1);
  sale.Show();
  PutInBag(2, kHerb, 1);
  PutInBag(8, kHerb, 1);
  h.ClickOn(*sale.Cells[2]);
  h.ClickOn(*sale.Cells[8]);
  h.RightClickOn(*sale.Cells[8]);
  EXPECT_EQ(sale.Marked, 1);
  sale.Hide();
  EXPECT_EQ(stores.BagLocks[2].LockCode, 0);
  EXPECT_EQ(sale.Marked, 0);
}

TEST_F(NpcShopTest, TheExchangeTableKeepsOnlyWholeRecords) {
  TExchangeActivity a;
  a.NpcId = kKeeper;
  a.Name = "Fair";
  a.Start = 1.5;
  a.End = 2.5;
  a.Goods = {kHerb, 0, kPotion, 0, 0};
  a.Amounts = {5, 0, 2, 0, 0};
  a.Costs = {3, 0, 4, 0, 0};
  a.NeedItem = kTicket;
  const std::string record = EncodeExchangeActivity(a);
  ASSERT_EQ(record.size(), 65u);
  const TExchangeActivity back = DecodeExchangeActivity(record);
  EXPECT_EQ(back.NpcId, kKeeper);
  EXPECT_EQ(back.Name, "Fair");
  EXPECT_EQ(back.End, 2.5);
  EXPECT_EQ(back.Goods, a.Goods);
  EXPECT_EQ(back.Costs, a.Costs);
  EXPECT_EQ(back.NeedItem, kTicket);

  const std::string two = std::string("\x01\x0D\x02", 3) + record + record;
  EXPECT_EQ(connect.RevMessage(1, std::string_view(two).substr(1)), TDispatch::kHandled);
  EXPECT_EQ(g_HumManage->ExchangeActivities.size(), 2u);
  // Three announced, two and a half sent: the two whole ones stay.
  const std::string cut = std::string("\x01\x0D\x03", 3) + record + record + record.substr(0, 30);
  EXPECT_EQ(connect.RevMessage(1, std::string_view(cut).substr(1)), TDispatch::kShort);
  EXPECT_EQ(g_HumManage->ExchangeActivities.size(), 2u);
  EXPECT_EQ(ExchangeActivityName(g_HumManage->ExchangeActivities, kKeeper), "Fair");
  EXPECT_EQ(ExchangeActivityName(g_HumManage->ExchangeActivities, 1), "");
}

}  // namespace
