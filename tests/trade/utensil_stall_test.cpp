// The utensil stall: the seller's slots, checks and requests, the sale report, and the buyer's
// window with its reserved bag room and purchase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/FigureDataNeighbours.h"
#include "hud/HudNeighbours.h"
#include "items/ItemNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "stall_seams.h"
#include "support/big5_literal.h"
#include "trade/PetUtensilStalls.h"
#include "trade/TH_UtensilStallForm.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

constexpr uint16_t kCabinet = 30008;  // three cells wide, two high

class UtensilStallTest : public TradeTest {
 public:
  UtensilStallTest() {
    TItemRecord sword = Item(kSword, "Sword", 0, 1, 1);
    sword.EquipSlot = 3;
    TItemRecord bound = Item(kBound, "Bound", 0, 2, 2);
    bound.Flags = 0x02;
    table.Load(datwriters::MakeItemDat(
        {Item(kHerb, "Herb", 0, 1, 1), Item(kChest, "Chest", 0, 5, 4), bound,
         Item(kBlock, "Block", 0, 1, 2), sword, Item(kCar, "Car", 39, 1, 1),
         Item(kCabinet, "Cabinet", 29, 3, 2)}));
    InstallPetUtensilStalls();
  }
  ~UtensilStallTest() override { ForgetStallSeams(); }

  TTH_UtensilStallForm& seller = h.AddWindow<TTH_UtensilStallForm>();
  TTH_BuyUtensilForm& buyer = h.AddWindow<TTH_BuyUtensilForm>();
  ScopedGlobal<TTH_UtensilStallForm*> w8{TH_UtensilStallForm, &seller};
  ScopedGlobal<TTH_BuyUtensilForm*> w9{TH_BuyUtensilForm, &buyer};
};

// The name of the last utensil stall is the player's, not the window's: a new player (a
// return to the login keeps the window) starts from the window's own name.
TEST_F(UtensilStallTest, TheLastStallNameIsKeptOnThePlayer) {
  PutInBag(3, kChest, 1);
  seller.Show();
  seller.NameBox->SetText("Tables");
  seller.NextUtensil();
  seller.AddStallUtensil();
  seller.Prices[1]->SetText("500");
  seller.OpenUtensilStall();
  ASSERT_TRUE(seller.StallOpen);
  Receive("17 82 06 54 61 62 6C 65 73 01 03 F4 01 00 00");
  seller.RevokeUtensilStall();
  ASSERT_FALSE(seller.StallOpen);
  seller.Show();
  EXPECT_EQ(seller.NameBox->Text, "Tables");
  seller.Hide();
  TPlayer next;
  ScopedGlobal<TPlayer*> nextPlayer{g_Player, &next};
  seller.Show();
  EXPECT_EQ(seller.NameBox->Text, "個人商店"_b5);
}

TEST_F(UtensilStallTest, TheBagArrowsStepThroughLargeItemsAndVehicles) {
  PutInBag(1, kHerb, 3);
  PutInBag(3, kChest, 1);
  PutInBag(5, kBound, 1);
  PutInBag(7, kCar, 1);
  PutInBag(9, kBlock, 1);
  EXPECT_EQ(TSe_EquipForm2::NextLargeItemSlot(0), 3);
  EXPECT_EQ(TSe_EquipForm2::NextLargeItemSlot(3), 7);
  EXPECT_EQ(TSe_EquipForm2::NextLargeItemSlot(9), 0);
  EXPECT_EQ(TSe_EquipForm2::PrevLargeItemSlot(9), 7);
  stores.BagLocks[7].LockCode = 2;  // held by another window
  EXPECT_EQ(TSe_EquipForm2::NextLargeItemSlot(3), 9);
  seller.Show();
  seller.NextUtensil();
  EXPECT_EQ(seller.SelectedBagSlot, 3);
  EXPECT_EQ(seller.SelectCell->ItemId, kChest);
  EXPECT_TRUE(HudNeighbours.IsStallPreviewIcon(seller.SelectCell));
  seller.PrevUtensil();
  EXPECT_EQ(seller.SelectedBagSlot, 0);
  seller.PrevUtensil();
  EXPECT_EQ(seller.SelectedBagSlot, 9);
}

TEST_F(UtensilStallTest, TheOpeningRequestCarriesNameCountAndSlots) {
  PutInBag(3, kChest, 1);
  seller.Show();
  seller.NextUtensil();
  seller.AddStallUtensil();
  ASSERT_EQ(seller.StallSlots[1], 3);
  EXPECT_EQ(seller.StallCount, 1);
  EXPECT_EQ(stores.Bag[3].UtensilStallMark, 1);
  EXPECT_EQ(seller.SelectedBagSlot, 0);  // no other utensil to choose
  // Priced 0 first.
  sent.clear();
  seller.OpenUtensilStall();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"金額不得為0"_b5, 2000}));
  seller.Prices[1]->SetText("500");
  seller.OpenUtensilStall();
  EXPECT_EQ(sent, std::vector<std::string>{"17 41 08 AD D3 A4 48 B0 D3 A9 B1 01 03 F4 01 00 00"});
  EXPECT_TRUE(seller.StallOpen);
  EXPECT_FALSE(seller.Visible);
  // While it is open the arrows and the slots only say so.
  seller.Show();
  for (const auto& press : std::vector<std::function<void()>>{
           [this] { seller.NextUtensil(); }, [this] { seller.PrevUtensil(); },
           [this] { seller.AddStallUtensil(); }, [this] { seller.RemoveStallUtensil(); },
           [this] { h.ClickOn(*seller.Slots[1]); }}) {
    ClearNotices();
    press();
    EXPECT_EQ(LastNotice(), (TNoticeSeen{" 擺攤中，無法執行動作"_b5, 2000}));
  }
  // The server's 23/130 opens it; 23/66 asks to close it.
  Receive("17 82 04 53 68 6F 70 01 03 F4 01 00 00");
  EXPECT_EQ(player.UtensilStall, 1);
  EXPECT_TRUE(seller.Prices[1]->ReadOnly);
  sent.clear();
  seller.RevokeUtensilStall();
  EXPECT_EQ(sent, std::vector<std::string>{"17 42"});
  EXPECT_FALSE(seller.StallOpen);
  EXPECT_EQ(seller.StallSlots[1], 0);
  EXPECT_EQ(stores.Bag[3].UtensilStallMark, 0);
}

TEST_F(UtensilStallTest, AnEmptySlotWithAPriceAndAFourthUtensil) {
  for (const int slot : {1, 11, 21, 31}) PutInBag(slot, kCabinet, 1);
  seller.Show();
  seller.NextUtensil();
  seller.AddStallUtensil();
  seller.Prices[1]->SetText("300");
  seller.Prices[3]->SetText("500");
  sent.clear();
  ClearNotices();
  seller.OpenUtensilStall();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
  EXPECT_EQ(seller.Prices[3]->Text, "0");
  seller.AddStallUtensil();
  seller.AddStallUtensil();
  EXPECT_EQ(seller.StallCount, 3);
  EXPECT_EQ(seller.SelectedBagSlot, 31);
  seller.AddStallUtensil();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"無法擺出這麼多種東西"_b5, 2000}));
  // A marked slot comes out and its utensil is the chosen one again.
  h.ClickOn(*seller.Slots[2]);
  EXPECT_EQ(seller.MarkedStallSlot, 2);
  seller.RemoveStallUtensil();
  EXPECT_EQ(seller.StallCount, 2);
  EXPECT_EQ(seller.SelectedBagSlot, 11);
  EXPECT_EQ(stores.Bag[11].UtensilStallMark, 0);
  seller.Cancel();
  EXPECT_EQ(seller.StallCount, 0);
  EXPECT_EQ(stores.Bag[1].UtensilStallMark, 0);
}

TEST_F(UtensilStallTest, TheOpeningChecksInTheirOrder) {
  PutInBag(3, kChest, 1);
  const struct {
    const char* name;
    std::function<void(UtensilStallTest&)> set;
    TNoticeSeen notice;
  } cases[] = {
      {"team fight scene",
       [](UtensilStallTest& t) { t.player.SceneId = 12064; },
       {"團P場，不可擺攤"_b5, 2000}},
      {"bathing before fishing",
       [](UtensilStallTest& t) {
         t.player.Bathing = 1;
         t.player.Fishing = 1;
       },
       {"洗澡中，無法擺攤"_b5, 2000}},
      {"fishing before a team",
       [](UtensilStallTest& t) {
         t.player.Fishing = 1;
         t.player.TeamRole = 1;
       },
       {"釣魚中，無法擺攤"_b5, 2000}},
      {"a team before riding",
       [](UtensilStallTest& t) {
         t.player.TeamRole = 1;
         t.player.RidingPet = 1;
       },
       {"組隊中不能擺攤"_b5, 2000}},
      {"a vehicle out",
       [](UtensilStallTest& t) { t.player.VehicleState = 2; },
       {"交通工具請先收起來才可以擺攤！"_b5, 2000}},
      {"another stall",
       [](UtensilStallTest& t) { t.player.PetStall = 1; },
       {"你無法一次擺兩種以上的攤位"_b5, 2000}},
      {"no name",
       [](UtensilStallTest& t) { t.seller.NameBox->SetText(""); },
       {"請輸入店名"_b5, 1200}},
      {"nothing offered",
       [](UtensilStallTest& t) { t.seller.ClearSlots(); },
       {"請至少賣一樣物品"_b5, 2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.SceneId = 10501;
    player.Bathing = player.Fishing = player.TeamRole = player.RidingPet = 0;
    player.VehicleState = player.PetStall = 0;
    seller.Cancel();
    seller.Show();
    seller.NextUtensil();
    seller.AddStallUtensil();
    seller.Prices[1]->SetText("500");
    c.set(*this);
    ClearNotices();
    sent.clear();
    seller.OpenUtensilStall();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(UtensilStallTest, ASaleEmptiesItsSlotAndIsCounted) {
  PutInBag(3, kChest, 1);
  PutInBag(8, kCabinet, 1);
  seller.Show();
  seller.NextUtensil();
  seller.AddStallUtensil();
  seller.AddStallUtensil();
  ASSERT_EQ(seller.StallCount, 2);
  seller.StallOpen = true;
  // A bag slot outside the bag empties nothing; the money still counts.
  Receive("17 86 01 33 75 01 0A 00 00 00 33");
  EXPECT_EQ(seller.StallCount, 2);
  Receive("17 86 01 33 75 01 F4 01 00 00 03");
  EXPECT_NE(LastChat().find("賣出 Chest1個"_b5), std::string::npos) << LastChat();
  EXPECT_EQ(seller.StallSlots[1], 0);
  EXPECT_EQ(seller.StallSlots[2], 8);
  EXPECT_EQ(seller.StallCount, 1);
  EXPECT_EQ(seller.SoldTotal, 510);
  EXPECT_EQ(stores.Bag[3].UtensilStallMark, 0);
  // A cut report changes nothing.
  Receive("17 86 01 38 75");
  EXPECT_EQ(seller.StallSlots[2], 8);
  // The server ends the stall: the slots empty.
  Receive("17 84 C1 27 09 00");
  EXPECT_EQ(seller.StallCount, 0);
  EXPECT_FALSE(seller.StallOpen);
}

// 23/133 from owner 1000: twelve unread bytes, then the utensils.
std::string GoodsHex(const std::vector<std::string>& records) {
  std::string hex = "17 85 E8 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  for (const std::string& r : records) hex += " " + r;
  return hex;
}

// One utensil: slot, item, count, attribute 1, price, attributes 4 and 5.
std::string UtensilHex(uint8_t slot, uint16_t item, uint8_t count, int32_t price) {
  std::string bytes;
  bytes += static_cast<char>(slot);
  bytes += static_cast<char>(item & 0xFF);
  bytes += static_cast<char>(item >> 8);
  bytes += static_cast<char>(count);
  bytes += '\x64';
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>((price >> (8 * k)) & 0xFF);
  bytes += std::string(6, '\0');
  return ToHex(bytes);
}

TEST_F(UtensilStallTest, TheBuyerWindowShowsAtMostThreeUtensils) {
  Receive(GoodsHex({UtensilHex(1, kCabinet, 1, 500), UtensilHex(2, kChest, 1, 700),
                    UtensilHex(3, kCabinet, 1, 900), UtensilHex(4, kCabinet, 1, 100), "01 08"}));
  ASSERT_TRUE(buyer.Visible);
  EXPECT_EQ(buyer.StallOwnerId, 1000);
  EXPECT_EQ(buyer.Goods[3].Slot, 3);
  EXPECT_EQ(buyer.Goods[3].Price, 900);
  EXPECT_EQ(buyer.Cells[2]->ItemId, kChest);
  EXPECT_EQ(buyer.Cells[1]->Condition, 0x64);
  // Without the two- or three-utensil skin the one-utensil skin is taken.
  EXPECT_EQ(buyer.Skin, "Form_Buy1Utensil_1");
  // A cut message shows nothing new.
  Receive("17 85 E8 03 00");
  EXPECT_EQ(buyer.Goods[3].Price, 900);
}

// The buyer's window drawn for one, two and three utensils: the skin of that number (the
// one-utensil skin while the two-utensil skin is missing), the buttons where they are clicked
// and each shown price in the colour of its number of digits.
TEST_F(UtensilStallTest, TheBuyerWindowsLayoutsForOneTwoAndThreeUtensils) {
  using testing_support::Painting;
  constexpr uint32_t kSkins[] = {0, 0x304050, 0x503040, 0x405030};
  constexpr uint32_t kBuy = 0xC04040, kClose = 0x40A040, kSmall = 0x4040C0;
  h.AddSolidPicture("Form_Buy1Utensil_1", 655, 489, kSkins[1]);
  h.AddSolidPicture("Form_Buy3Utensil_1", 655, 489, kSkins[3]);
  h.AddSolidPicture("Btn_Buy_1", 56, 60, kBuy);
  h.AddSolidPicture("Btn_CLose_1", 56, 60, kClose);
  h.AddSolidPicture("btn_close_s_1", 17, 51, kSmall);
  // The buttons take their pictures when they are made: a window made after the pictures.
  TTH_BuyUtensilForm& laid = h.AddWindow<TTH_BuyUtensilForm>();
  ScopedGlobal<TTH_BuyUtensilForm*> laidGlobal{TH_BuyUtensilForm, &laid};
  const int32_t prices[] = {0, 500, 12345, 1234567};
  const auto solid = [this](const TRect& rect, uint32_t rgb) {
    Painting expected(rect, 0);
    expected.Fill(rect, UIHarness::PixelOf(rgb));
    return h.Differences(expected);
  };
  const struct {
    int utensils;
    bool twoSkin;  // "Form_Buy2Utensil_1" is in the cache
    int skin;
  } cases[] = {{1, false, 1}, {2, false, 1}, {3, false, 3}, {2, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utensils);
    if (c.twoSkin) h.AddSolidPicture("Form_Buy2Utensil_1", 655, 489, kSkins[2]);
    std::vector<std::string> records;
    for (int k = 1; k <= c.utensils; ++k)
      records.push_back(UtensilHex(static_cast<uint8_t>(k), kCabinet, 1, prices[k]));
    Receive(GoodsHex(records));
    h.ClearScreen(0);
    h.Frame();
    const TPoint at = laid.GetScreenPos();
    EXPECT_EQ(at.X, 15);
    EXPECT_EQ(at.Y, 75);
    EXPECT_EQ(solid(Bounds(at.X, at.Y + 30, 4, 4), kSkins[c.skin]), "");
    EXPECT_EQ(h.Pixel(at.X + 655, at.Y + 30), 0);
    EXPECT_EQ(solid(Bounds(at.X + 420, at.Y + 450, 56, 20), kBuy), "");
    EXPECT_EQ(solid(Bounds(at.X + 500, at.Y + 450, 56, 20), kClose), "");
    EXPECT_EQ(solid(Bounds(at.X + 655 - 25, at.Y + 8, 17, 17), kSmall), "");
    for (int k = 1; k <= c.utensils; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(laid.Cells[static_cast<size_t>(k)]->ItemId, kCabinet);
      if (k > c.skin) continue;
      EXPECT_GT(h.CountPixels(Bounds(at.X + 30 + 205 * (k - 1) + 40, at.Y + 350, 100, 16),
                              MoneyDigitsColor(int64_t{prices[k]})),
                0);
    }
    for (int k = c.utensils + 1; k <= 3; ++k)
      EXPECT_EQ(laid.Cells[static_cast<size_t>(k)]->ItemId, 0) << k;
  }
}

TEST_F(UtensilStallTest, MarkedUtensilsKeepRoomInTheBag) {
  // The bag's rows 1 to 7 are taken: one free area five wide and three high.
  PutInBag(1, kChest, 1);
  PutInBag(16, kChest, 1);
  Receive(GoodsHex({UtensilHex(1, kCabinet, 1, 500), UtensilHex(2, kCabinet, 1, 500)}));
  h.ClickOn(*buyer.Cells[1]);
  EXPECT_TRUE(buyer.Goods[1].Marked);
  EXPECT_EQ(buyer.Goods[1].BuyPosition, 36);
  ClearNotices();
  h.ClickOn(*buyer.Cells[2]);
  EXPECT_FALSE(buyer.Goods[2].Marked);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"物品欄已滿"_b5, 1200}));
  // Unmarked, the first gives its room to the second.
  h.ClickOn(*buyer.Cells[1]);
  h.ClickOn(*buyer.Cells[2]);
  EXPECT_TRUE(buyer.Goods[2].Marked);
  // The bag changes: the marks go and the copy follows the bag.
  stores.Bag[16].Clear();
  ItemNeighbours.RefreshStallBuyer();
  EXPECT_FALSE(buyer.Goods[2].Marked);
  EXPECT_EQ(buyer.BagCells[36], 0);
  h.ClickOn(*buyer.Cells[1]);
  h.ClickOn(*buyer.Cells[2]);
  EXPECT_TRUE(buyer.Goods[2].Marked);
}

TEST_F(UtensilStallTest, TheBuyerChecksLevelAndMoneyAndBuys) {
  Receive(GoodsHex({UtensilHex(1, kCabinet, 1, 600), UtensilHex(2, kBlock, 3, 200)}));
  h.ClickOn(*buyer.Cells[1]);
  h.ClickOn(*buyer.Cells[2]);
  // The total shows the prices; the money test counts the units.
  buyer.Draw();
  EXPECT_EQ(buyer.TotalBox->Text, "800");
  EXPECT_EQ(buyer.Cost(), 1200);
  player.Level = 24;
  sent.clear();
  buyer.BuyUtensils();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"玩家等級未滿25級！"_b5, 2000}));
  player.Level = 40;
  player.Money = 1000;
  buyer.BuyUtensils();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"身上金錢不足夠"_b5, 1200}));
  EXPECT_TRUE(sent.empty());
  h.ClickOn(*buyer.Cells[2]);
  buyer.BuyUtensils();
  EXPECT_EQ(sent, std::vector<std::string>{"17 44 E8 03 00 00 01 01"});
  EXPECT_FALSE(buyer.Visible);
  EXPECT_EQ(buyer.Goods[1].ItemId, 0);
}

TEST_F(UtensilStallTest, EightDigitPricesAreSummedWithoutWrapping) {
  Receive(GoodsHex({UtensilHex(1, kCabinet, 99, 99999999), UtensilHex(2, kCabinet, 99, 99999999)}));
  h.ClickOn(*buyer.Cells[1]);
  h.ClickOn(*buyer.Cells[2]);
  EXPECT_EQ(buyer.Cost(), int64_t{99999999} * 99 * 2);
  player.Money = 99999999;
  sent.clear();
  buyer.BuyUtensils();
  EXPECT_TRUE(sent.empty());
}

TEST_F(UtensilStallTest, TheOwnersClosingEndsTheBuyerWindow) {
  Trader().UtensilStall = 1;
  Receive(GoodsHex({UtensilHex(1, kCabinet, 1, 500)}));
  ASSERT_TRUE(buyer.Visible);
  Receive("17 84 E8 03 00 00");
  EXPECT_FALSE(buyer.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方已經收攤"_b5, 2000}));
}

}  // namespace
}  // namespace trade_testing
