// The points shop: its goods rows and their attribute line, the cart's stacks and packs, the
// purchase request and its point checks (in 64 bits), the server's answers, the level-up
// questions and requests, and the points message's four outcomes.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "services/EightTwelveForm.h"
#include "services_fixture.h"
#include "ui/se_Editor.h"
#include "ui/se_RowRecord.h"

namespace eight_twelve_form_test {

namespace {

using namespace services_fixture;

constexpr int32_t kHerbPrice = 7;
constexpr int32_t kGemPackPrice = 30;

class EightTwelveFormTest : public ServicesTest {
 protected:
  EightTwelveFormTest() {
    shop = &h.AddWindow<TEightTwelveForm>();
    EightTwelveForm = shop;
    InstallEightTwelveForm();
  }
  // The goods list 80/1 of rows (item, price, pack size).
  static std::string GoodsList(const std::vector<TEightTwelveForm::TGoodsEntry>& rows) {
    std::string hex = "01 " + ToHex(std::string(1, static_cast<char>(rows.size())));
    for (const auto& r : rows) {
      std::string bytes;
      bytes += static_cast<char>(r.ItemId & 0xFF);
      bytes += static_cast<char>(r.ItemId >> 8);
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>((uint32_t(r.Price) >> (8 * i)) & 0xFF);
      bytes += static_cast<char>(r.PackSize);
      hex += " " + ToHex(bytes);
    }
    return hex;
  }
  void OpenWith(const std::vector<TEightTwelveForm::TGoodsEntry>& rows) {
    Rev(80, GoodsList(rows));
  }
  // A click on a goods row after a press on the list.
  void Click(int row, TShiftState shift = ssLeft) {
    shop->GoodsPressedFlag = 1;
    shop->GoodsRowClick(row, shift);
  }

  TEightTwelveForm* shop = nullptr;

 private:
  ScopedGlobal<TEightTwelveForm*> g_{EightTwelveForm};
};

TEST_F(EightTwelveFormTest, GoodsListOpensTheShopAsksForPointsAndSkipsUnknownItems) {
  OpenWith({{kHerb, kHerbPrice, 0}, {999, 5, 0}, {kCharm, 100, 1}});
  EXPECT_TRUE(shop->Visible);
  EXPECT_EQ(sent, (std::vector<std::string>{"22 01 00"})) << "the points asked for";
  ASSERT_EQ(shop->Goods.size(), 2u);
  EXPECT_EQ(shop->Goods[1].ItemId, kCharm);
  // A second list while open appends and asks nothing.
  OpenWith({{kGem, kGemPackPrice, 10}});
  EXPECT_EQ(shop->Goods.size(), 3u);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(EightTwelveFormTest, AttributeLines) {
  struct Case {
    uint16_t item;
    std::string line;
  };
  for (const Case& c : {Case{kCharm, "ATK: +10, 抗射擊力: -5%"_b5},
                        Case{kHelmet, "限制等級: 40"_b5}, Case{kHerb, "A herb"}, Case{999, ""}}) {
    EXPECT_EQ(TEightTwelveForm::AttributeLine(c.item), c.line) << c.item;
  }
}

// Each goods row is drawn from its record: the icon at the corner, the name, the attribute line
// beside it and the price at the right, in their own cells; the list's own row text stays blank.
TEST_F(EightTwelveFormTest, GoodsRowsDrawIconNameAttributeLineAndPrice) {
  OpenWith({{kCharm, 100, 1}, {kHelmet, 2500, 1}});
  ASSERT_NE(shop->GoodsList, nullptr);
  ASSERT_EQ(shop->GoodsList->RowRecords.size(), 2u);
  EXPECT_EQ(shop->GoodsList->Items[0], " ");
  struct Cell {
    size_t entry;
    std::string text;
    std::array<int32_t, 4> box;  // x, y, width, height
  };
  const TRe_RowRecord& charm = shop->GoodsList->RowRecords[0];
  for (const Cell& c :
       {Cell{TEightTwelveForm::kRowName, "Charm", {35, 0, 72, 56}},
        Cell{TEightTwelveForm::kRowAttributes, "ATK: +10, 抗射擊力: -5%"_b5, {113, 3, 179, 17}},
        Cell{TEightTwelveForm::kRowPrice, "100", {292, 0, 61, 56}}}) {
    const TRe_TextEntry& t = charm.Texts[c.entry];
    EXPECT_EQ(t.EntryText.str(), c.text) << c.entry;
    EXPECT_TRUE(t.TextVisible) << c.entry;
    EXPECT_EQ((std::array<int32_t, 4>{t.TextX, t.TextY, t.TextCellWidth, t.TextCellHeight}), c.box)
        << c.entry;
  }
  EXPECT_EQ(charm.Icons[1].IconX, 0);
  EXPECT_EQ(charm.Icons[1].IconY, 0);
  EXPECT_EQ(charm.Icons[1].IconCellWidth, 32);
  EXPECT_TRUE(charm.Icons[1].IconShown);
  const TRe_RowRecord& helmet = shop->GoodsList->RowRecords[1];
  EXPECT_EQ(helmet.Texts[TEightTwelveForm::kRowAttributes].EntryText.str(), "限制等級: 40"_b5);
  EXPECT_EQ(helmet.Texts[TEightTwelveForm::kRowPrice].EntryText.str(), "2500");
}

TEST_F(EightTwelveFormTest, StacksGrowOneCellPacksTakeACellEach) {
  OpenWith({{kHerb, kHerbPrice, 0}, {kGem, kGemPackPrice, 10}});
  Click(0);
  Click(0);
  EXPECT_EQ(shop->CartCount, 1);
  EXPECT_EQ(shop->Cart[1].Quantity, 2);
  EXPECT_EQ(shop->CartTotal, 2 * kHerbPrice);
  Click(1);
  Click(1);
  EXPECT_EQ(shop->CartCount, 3);
  EXPECT_EQ(shop->Cart[2].Quantity, 10);
  EXPECT_EQ(shop->Cart[3].Quantity, 10);
  EXPECT_EQ(shop->CartTotal, 2 * kHerbPrice + 2 * kGemPackPrice);
  // A click without a press on the list counts for nothing.
  shop->GoodsRowClick(0, ssLeft);
  EXPECT_EQ(shop->CartTotal, 2 * kHerbPrice + 2 * kGemPackPrice);
  // A right click on a cell gives its goods back.
  shop->RemoveCartCell(2);
  EXPECT_EQ(shop->CartCount, 2);
  EXPECT_EQ(shop->CartTotal, 2 * kHerbPrice + kGemPackPrice);
  shop->RemoveCartCell(2);
  EXPECT_EQ(shop->CartCount, 2) << "an empty cell changes nothing";
}

// One stackable item listed in two rows at two prices: each row is a cell of its own, so the
// question's cost, the purchase and the cost left after a cell is given back all agree with
// the cells, whichever row is dearer.
TEST_F(EightTwelveFormTest, OneItemInTwoRowsAtTwoPricesKeepsTwoCells) {
  struct Case {
    int32_t first, second;
  };
  TPoint at;
  for (const Case& c : {Case{10, 20}, Case{20, 10}}) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    shop->Hide();
    OpenWith({{kHerb, c.first, 0}, {kHerb, c.second, 0}});
    ASSERT_NE(shop->GoodsList, nullptr);
    const TPoint list = shop->GoodsList->GetScreenPos();
    h.ClickAt(list.X + 10, list.Y + 10);
    h.ClickAt(list.X + 10, list.Y + 56 + 10);
    EXPECT_EQ(shop->CartCount, 2);
    EXPECT_EQ(shop->Cart[1].Row, 1);
    EXPECT_EQ(shop->Cart[2].Row, 2);
    EXPECT_EQ(shop->CartTotal, 30);
    // The second cell given back (a right click on it) leaves the first row's price.
    at = shop->GetScreenPos();
    const TPoint second{at.X + 34 * 2 + 5, at.Y + 402 + 5};
    h.Move(second.X, second.Y);
    h.Frame();
    h.Press(kMouseRight, second.X, second.Y, ssRight);
    h.Release(kMouseRight, second.X, second.Y);
    h.Frame();
    EXPECT_EQ(shop->CartCount, 1);
    EXPECT_EQ(shop->CartTotal, c.first);
    h.ClickAt(list.X + 10, list.Y + 56 + 10);
    ASSERT_EQ(shop->CartTotal, 30);
  }
  // The buy question names the cells' cost, and the purchase the two rows once each.
  shop->OwnedPoints = 100;
  sent.clear();
  h.ClickAt(at.X + 136 + 5, at.Y + 489 + 5);  // Buy
  ASSERT_TRUE(service->Visible);
  ASSERT_FALSE(service->Lines.empty());
  EXPECT_NE(service->Lines[0].find("將消耗點數:30點"_b5), std::string::npos) << service->Lines[0];
  service->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"50 01 02 01 01 02 01"}));
}

TEST_F(EightTwelveFormTest, CtrlClickAsksTheCountAndMoreThanFiftyAddsNothing) {
  OpenWith({{kHerb, kHerbPrice, 0}});
  Click(0, ssCtrl | ssLeft);
  EXPECT_TRUE(countBox->Visible);
  EXPECT_EQ(countBox->Kind, TCY_ThrowThingNumMenu::kPointsShopPurchase);
  EXPECT_EQ(shop->CartCount, 0);
  countBox->CountField->SetText("60");
  countBox->Confirm();
  EXPECT_EQ(shop->CartCount, 0);
  EXPECT_EQ(shop->CartTotal, 0);
  Click(0, ssCtrl | ssRight);
  countBox->CountField->SetText("50");
  countBox->Confirm();
  EXPECT_EQ(shop->Cart[1].Quantity, 50);
  EXPECT_EQ(shop->CartTotal, 50 * kHerbPrice);
  Click(0);
  EXPECT_EQ(shop->Cart[2].Quantity, 1) << "a full stack goes on in the next cell";
}

TEST_F(EightTwelveFormTest, TheEleventhGoodsAreRefused) {
  OpenWith({{kHelmet, 1, 1}});
  for (int i = 0; i < 10; ++i) Click(0);
  EXPECT_EQ(shop->CartCount, 10);
  Click(0);
  EXPECT_EQ(shop->CartCount, 10);
  EXPECT_EQ(shop->CartTotal, 10);
}

TEST_F(EightTwelveFormTest, PurchaseBytesNameRowsAndQuantitiesOfTheUsedCells) {
  OpenWith({{kHelmet, 3, 1}, {kCharm, 2, 1}, {kHerb, 1, 0}});
  // Cells 1..5 filled, then 1, 3 and 4 emptied: rows 3 (x4) and 1 (x1) stay in cells 2 and 5.
  Click(0);
  for (int i = 0; i < 4; ++i) Click(2);
  for (int i = 0; i < 3; ++i) Click(0);
  ASSERT_EQ(shop->Cart[2].Row, 3);
  ASSERT_EQ(shop->Cart[5].Row, 1);
  for (int cell : {1, 3, 4}) shop->RemoveCartCell(cell);
  shop->OwnedPoints = 100;
  sent.clear();
  shop->BuyClick();
  EXPECT_TRUE(service->Visible);
  EXPECT_TRUE(sent.empty()) << "nothing before the answer";
  service->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"50 01 02 03 04 01 01"}));
  EXPECT_EQ(shop->CartCount, 0);
  EXPECT_EQ(shop->CartTotal, 0);
  EXPECT_EQ(shop->OwnedPoints, 100) << "the server's answer takes the points";
  EXPECT_TRUE(shop->PurchaseText.empty());
}

TEST_F(EightTwelveFormTest, PointsShortOfTheCostBuyNothing) {
  OpenWith({{kCharm, 101, 1}});
  Click(0);
  shop->OwnedPoints = 100;
  sent.clear();
  shop->BuyClick();
  EXPECT_EQ(LastNotice(), "擁有點數不足，無法交易"_b5);
  EXPECT_EQ(LastNoticeMs(), 1500);
  EXPECT_FALSE(service->Visible);
  shop->SendPurchase();
  EXPECT_TRUE(sent.empty());
  shop->OwnedPoints = 101;
  shop->BuyClick();
  service->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"50 01 01 01 01"}));
}

// Ten cells of fifty at a large price cost more than 2^31: the cost is kept whole.
TEST_F(EightTwelveFormTest, LargeCartsAreCountedWithoutWrapping) {
  constexpr int32_t kPrice = 300'000'000;
  OpenWith({{kHerb, kPrice, 0}});
  for (int cell = 0; cell < 10; ++cell) {
    shop->SelectedRow = 1;
    ASSERT_TRUE(shop->AddToCart(kHerb, 50, false, kPrice));
  }
  EXPECT_EQ(shop->CartTotal, int64_t{kPrice} * 500);
  shop->OwnedPoints = INT32_MAX;
  sent.clear();
  shop->BuyClick();
  EXPECT_EQ(LastNotice(), "擁有點數不足，無法交易"_b5);
  EXPECT_TRUE(sent.empty());
}

// A purchase names a goods row in one byte: a row past 255 adds nothing to the cart, rather
// than buying another row.
TEST_F(EightTwelveFormTest, RowsPastTheByteRangeAreNotBought) {
  std::vector<TEightTwelveForm::TGoodsEntry> rows(255, {kCharm, 1, 1});
  OpenWith(rows);
  OpenWith({{kHelmet, 2, 1}});
  ASSERT_EQ(shop->Goods.size(), 256u);
  Click(255);
  EXPECT_EQ(shop->CartCount, 0);
  Click(254);
  EXPECT_EQ(shop->Cart[1].Row, 255);
}

TEST_F(EightTwelveFormTest, ServerAnswers) {
  OpenWith({{kCharm, 1, 1}});
  shop->OwnedPoints = 500;
  Rev(80, "03 9E 18 78 00 00 00 03");
  EXPECT_EQ(shop->OwnedPoints, 380);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\wav0152.wav"}));
  EXPECT_NE(LastChat().find("剩餘點數:380"_b5), std::string::npos);
  EXPECT_NE(
      chat.List->Items[chat.List->Items.size() - 2].find("購買 Charm3個 成功，扣除點數:120"_b5),
      std::string::npos);

  struct Case {
    std::string hex;
    uint8_t quiet;
    std::string notice;
  };
  for (const Case& c : {Case{"02", 0, "擁有點數不足，無法交易"_b5},
                        Case{"07", 0, "擁有點數不足"_b5}, Case{"08", 0, "伺服器忙碌中"_b5}}) {
    shop->QuietPointsNotice = 1;
    Rev(80, c.hex);
    EXPECT_EQ(shop->QuietPointsNotice, c.quiet) << c.hex;
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(LastNoticeMs(), 1500);
  }
  Rev(80, "04 F6 18 2A 00 00 00 01");
  EXPECT_EQ(shop->QuietPointsNotice, 1);
  Rev(80, "05");
  EXPECT_NE(LastChat().find("成功扣除點數:42"_b5), std::string::npos);
  shop->QuietPointsNotice = 0;
  Rev(80, "06");
  EXPECT_EQ(shop->QuietPointsNotice, 1);
  EXPECT_NE(LastChat().find("成功扣除點數:0"_b5), std::string::npos) << "missing points read 0";
}

TEST_F(EightTwelveFormTest, CutMessagesChangeNothing) {
  OpenWith({{kCharm, 1, 1}});
  shop->OwnedPoints = 500;
  const size_t lines = chat.List->Items.size();
  for (const std::string hex :
       {"01 02 F6 18 01 00 00 00 01 F6 18", "01", "03 F6 18 78 00", "04 F6 18 78 00 00 00"}) {
    SCOPED_TRACE(hex);
    Rev(80, hex);
    EXPECT_EQ(shop->Goods.size(), 1u);
    EXPECT_EQ(shop->OwnedPoints, 500);
    EXPECT_EQ(shop->LastResult.Points, 0);
    EXPECT_EQ(chat.List->Items.size(), lines);
  }
}

TEST_F(EightTwelveFormTest, LevelUpQuestionsAndRequests) {
  EXPECT_EQ(TEightTwelveForm::PlayerLevelQuestion(157),
            "確定要花#R遊戲點數158點/#R升級至LV158嗎?"_b5);
  EXPECT_EQ(TEightTwelveForm::PetLevelQuestion(30), "確定要花#R遊戲點數62點/#R升級至LV31嗎?"_b5);

  player.Level = 57;
  player.Rebirth = 1;
  events.EventBusy = 1;
  Rev(20, "3A 03");
  EXPECT_TRUE(game->Visible);
  game->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"50 02"}));
  EXPECT_EQ(shop->QuietPointsNotice, 1);
  EXPECT_EQ(events.CheckRequested, 1) << "the talk goes on";

  sent.clear();
  shop->ConfirmPetLevelUp();
  EXPECT_EQ(sent, (std::vector<std::string>{"50 03"}));
  player.InFight = 1;
  sent.clear();
  shop->ConfirmPlayerLevelUp();
  EXPECT_TRUE(sent.empty()) << "nothing in a fight";
}

TEST_F(EightTwelveFormTest, HidingHandsARunningTalkBackOnly) {
  shop->Show();
  shop->Hide();
  EXPECT_EQ(events.CheckRequested, 0) << "no event runs: no step to ask for";
  events.EventBusy = 1;
  events.AwaitingReply = 1;
  shop->Show();
  shop->Hide();
  EXPECT_EQ(events.CheckRequested, 1);
  EXPECT_EQ(events.AwaitingReply, 0);
}

// 35/4: the open shop takes the points and says nothing; the hidden shop with a purchase on
// its way puts the rest in the chat alone; otherwise a notice and a chat line. The mall taking
// the points leaves the hidden shop's mark for later and the shown shop still takes them.
TEST_F(EightTwelveFormTest, ThePointsMessagesFourOutcomes) {
  shop->Show();
  Rev(35, "04 64 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(shop->OwnedPoints, 105);
  EXPECT_EQ(player.PointBalance, 105);
  Rev(35, "04 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(shop->OwnedPoints, 105) << "shown points are kept";
  EXPECT_TRUE(stateNotices.empty());
  EXPECT_TRUE(stateChat.empty());

  shop->Hide();
  shop->QuietPointsNotice = 1;
  const size_t lines = chat.List->Items.size();
  Rev(35, "04 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(shop->QuietPointsNotice, 0);
  EXPECT_TRUE(stateNotices.empty());
  ASSERT_EQ(chat.List->Items.size(), lines + 1);
  EXPECT_NE(LastChat().find("剩餘點數:9"_b5), std::string::npos);

  Rev(35, "04 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(stateNotices, (std::vector<std::string>{"剩餘點數:8 10000"_b5}));
  EXPECT_EQ(stateChat, (std::vector<std::string>{"剩餘點數:8 10"_b5}));

  // The mall takes the points (its cart's payment): the hidden shop's mark waits, unsaid.
  PlayerStateNeighbours.MallTakesPoints = [](int32_t) { return true; };
  shop->QuietPointsNotice = 1;
  const size_t before = chat.List->Items.size();
  Rev(35, "04 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(shop->QuietPointsNotice, 1);
  EXPECT_EQ(chat.List->Items.size(), before);
  // Shown, the shop takes them beside the mall.
  shop->Show();
  shop->OwnedPoints = 0;
  Rev(35, "04 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(shop->OwnedPoints, 6);
}

}  // namespace

}  // namespace eight_twelve_form_test
