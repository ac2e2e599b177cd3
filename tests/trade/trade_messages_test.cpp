// The server's trade messages: starts, results, the partner's offers and the notices, with
// what each does to the windows; cut messages change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

// Expected texts kept in tables are plain UTF-8 literals, so they pass through here before they
// are compared with what the program shows. Single texts elsewhere in the tests use the _b5
// literal instead.
std::string Big5Of(const std::string& utf8) {
  return codepage::Utf8ToBig5(utf8);
}

// Writes a value as four hex bytes, low byte first, the order the messages use: 200 gives "C8 00
// 00 00". There is no blank at either end, so the caller must put one between this field and the
// next.
std::string Le32(int32_t v) {
  // Four pairs of digits and three blanks are 11 characters, and the terminator fills the twelfth.
  char out[12];
  // Each shift is masked to one byte, so a field stays two digits wide even for a negative value,
  // whose right shift brings in one bits.
  std::snprintf(out, sizeof out, "%02X %02X %02X %02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                (v >> 24) & 0xFF);
  return out;
}

// The two-byte form of Le32, again without outer blanks: 50 gives "32 00".
std::string Le16(int v) {
  char out[8];
  std::snprintf(out, sizeof out, "%02X %02X", v & 0xFF, (v >> 8) & 0xFF);
  return out;
}

// A 30-byte item record of 25/3: id, count, then 27 attribute bytes of zero.
std::string ItemRecord(uint16_t id, uint8_t count) {
  // The leading blank lets a record be appended straight after Le32 or after another record. Two
  // id bytes, one count byte and 27 zeros make the 30.
  std::string r = " " + Le16(id);
  char c[4];
  std::snprintf(c, sizeof c, " %02X", count);
  r += c;
  for (int k = 0; k < 27; ++k) r += " 00";
  return r;
}

// Checks the text and duration of each result code for the three trade kinds. Texts are compared
// as hex, so a mismatch prints readable bytes and not raw Big5. For pets the text alone is
// compared in the loop.
TEST_F(TradeTest, ResultTablesOfTheThreeKinds) {
  struct TRow {
    uint8_t code;
    const char* items;
    const char* pets;
    const char* utensils;
  };
  // Code 3 is left out because its text depends on the last argument of TradeResultNotice; it is
  // checked after the loop. A nullptr stands for a code with no text of its own for that kind, as
  // 12 has for items and 15 for all three.
  const TRow rows[] = {
      {0, "系統忙碌中,請稍後交易", "系統忙碌中,請稍後交易", "系統忙碌中,請稍後交易"},
      {1, "對方斷線,無法交易", "對方斷線,無法交易", "對方斷線,無法交易"},
      {2, "對方忙碌中,無法交易", "對方忙碌中,無法交易", "對方忙碌中,無法交易"},
      {4, "雙方交易完成", "雙方交易完成", "雙方交易完成"},
      {5, "雙方不同場景,無法交易", "雙方不同場景,無法交易", "雙方不同場景,無法交易"},
      {6, "某方金錢不足,取消交易", "某方金錢不足,取消交易", "某方金錢不足,取消交易"},
      {7, "某方物品過多放置,取消交易", "自己或是對方身上有重覆的寵物,取消交易", "取消交易"},
      {8, "戰鬥中無法交易", "戰鬥中無法交易", "戰鬥中無法交易"},
      {9, "對方關閉交易開關，無法交易", "寵物資料比對有異,取消交易", "對方身上空間不足"},
      {10, "擺攤中，無法交易", "身上最多只能帶四個寵物,取消交易", "身上空間不足"},
      {11, "無法同時作二筆以上的交易", "自己或對方已經有重覆的寵物, 取消交易",
       "自己或對方已經有重覆的寵物, 取消交易"},
      {12, nullptr, "寵物友好為零,不可交易", "寵物友好為零,不可交易"},
      {13, nullptr, "對方關閉交易開關，無法交易", "對方關閉交易開關，無法交易"},
      {14, "製作物品中的寵物不可交易！", "製作物品中的寵物不可交易！",
       "製作物品中的寵物不可交易！"},
      {15, nullptr, nullptr, nullptr},
  };
  // A code with its own text is shown for 3000 ms. One without falls back to the general
  // "interrupted" text, shown for 1000 ms.
  const auto expect = [](const char* text) {
    return text != nullptr ? TTradeNotice{text, 3000} : TTradeNotice{"系統中斷交易", 1000};
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.code);
    // The rows hold UTF-8; the program's texts are Big5.
    EXPECT_EQ(ToHex(TradeResultNotice(TTradeKind::kItems, row.code, true).Text),
              ToHex(Big5Of(expect(row.items).Text)));
    EXPECT_EQ(TradeResultNotice(TTradeKind::kItems, row.code, true).Ms, expect(row.items).Ms);
    EXPECT_EQ(ToHex(TradeResultNotice(TTradeKind::kPets, row.code, true).Text),
              ToHex(Big5Of(expect(row.pets).Text)));
    EXPECT_EQ(ToHex(TradeResultNotice(TTradeKind::kUtensils, row.code, true).Text),
              ToHex(Big5Of(expect(row.utensils).Text)));
    // The last argument is false here and true above: the duration of these rows must not depend
    // on it.
    EXPECT_EQ(TradeResultNotice(TTradeKind::kUtensils, row.code, false).Ms,
              expect(row.utensils).Ms);
  }
  // With true, code 3 says for items that the partner cancelled; with false, items and pets get
  // the shorter text. The utensil trade names the partner even with false, so the three kinds
  // cannot share one rule.
  EXPECT_EQ(TradeResultNotice(TTradeKind::kItems, 3, true).Text, "對方取消交易"_b5);
  EXPECT_EQ(TradeResultNotice(TTradeKind::kItems, 3, false).Text, "取消交易"_b5);
  EXPECT_EQ(TradeResultNotice(TTradeKind::kPets, 3, false).Text, "取消交易"_b5);
  EXPECT_EQ(TradeResultNotice(TTradeKind::kUtensils, 3, false).Text, "對方取消交易"_b5);
}

// The item result runs the full close, which sends a cancel of its own. The pet and utensil
// results hide their windows and send nothing.
TEST_F(TradeTest, ResultsCloseEachWindowTheirOwnWay) {
  TradeManage->OpenTrade(kTraderId);
  // Emptied after the opening, so that the checks below see just what the result itself sends.
  sent.clear();
  Receive("19 02 03");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方取消交易"_b5, 3000}));
  EXPECT_FALSE(items.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"}) << "the close answers with a cancel";
  sent.clear();
  // The same message again, now with the trade closed: code 3 gives the shorter text, because the
  // partner is named only while the item trade is still open.
  Receive("19 02 03");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"取消交易"_b5, 3000}));
  // 0F is code 15, which has no text for items, so the fallback text and its 1000 ms appear.
  Receive("19 02 0F");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"系統中斷交易"_b5, 1000}));

  TradeFNpcManage->OpenTrade(kTraderId);
  sent.clear();
  Receive("19 0B 04");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"雙方交易完成"_b5, 3000}));
  EXPECT_FALSE(pets.Visible);
  EXPECT_TRUE(sent.empty()) << "the pet window only hides";

  TradeUtensilManage->RevTradeStart(kTraderId);
  sent.clear();
  // Code 7 means a plain cancel for utensils, while the same number has longer texts of its own
  // for items and pets.
  Receive("19 2A 07");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"取消交易"_b5, 3000}));
  EXPECT_FALSE(utensils.Visible);
  EXPECT_TRUE(sent.empty());
}

// Runs the same messages under two conditions, a running mini-game and switch 6 set to 2. Item and
// pet results are then dropped and their starts are answered with a cancel, while the utensil
// result is still shown.
TEST_F(TradeTest, AMiniGameOrTheSwitchSilencesItemAndPetResultsOnly) {
  for (const bool miniGame : {true, false}) {
    SCOPED_TRACE(miniGame ? "mini-game" : "switch off");
    // The hooks are global, so the second pass would still find the mini-game of the first if they
    // were not emptied here.
    ItemNeighbours = {};
    MiniGameNeighbours = {};
    system.SetSwitch(6, 1);
    if (miniGame)
      MiniGameNeighbours.RunningOp = [] { return uint8_t{5}; };
    else
      system.SetSwitch(6, 2);
    TradeManage->OpenTrade(kTraderId);
    ClearNotices();
    sent.clear();
    // The item trade is open at this point. A result that got through would hide the window, send
    // 19 03 02 and show a notice, and the checks below rule out all three.
    Receive("19 02 04");
    Receive("19 0B 04");
    EXPECT_EQ(LastNotice(), TNoticeSeen{});
    EXPECT_TRUE(items.Visible);
    EXPECT_TRUE(sent.empty());
    // E8 03 00 00 is 0x03E8, or 1000, the trader's id with its low byte first.
    Receive("19 01 E8 03 00 00");
    EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"}) << "a start becomes a cancel";
    sent.clear();
    Receive("19 0A E8 03 00 00");
    EXPECT_EQ(sent, std::vector<std::string>{"19 0C 02"});
    TradeUtensilManage->RevTradeStart(kTraderId);
    Receive("19 2A 04");
    EXPECT_EQ(LastNotice(), (TNoticeSeen{"雙方交易完成"_b5, 3000}));
  }
}

// The item and pet windows need a partner who stands in the scene and stay shut for id 9, whom the
// scene does not hold. The utensil window opens all the same, with an empty name.
TEST_F(TradeTest, StartsOpenTheWindowsWithThePartner) {
  Receive("19 01 E8 03 00 00");
  EXPECT_TRUE(items.Visible);
  EXPECT_EQ(items.PartnerName->Text, "Trader");
  // Hidden by hand, so that the next start can be seen to open nothing.
  items.Hide();
  Receive("19 01 09 00 00 00");
  EXPECT_FALSE(items.Visible) << "a partner not in the scene opens nothing";
  Receive("19 0A 09 00 00 00");
  EXPECT_FALSE(pets.Visible);
  Receive("19 0A E8 03 00 00");
  EXPECT_TRUE(pets.Visible);
  EXPECT_EQ(pets.PartnerName->Text, "Trader");
  EXPECT_EQ(pets.OwnName->Text, "Me");
  Receive("19 28 09 00 00 00");
  EXPECT_TRUE(utensils.Visible) << "the utensil window opens without a partner";
  EXPECT_EQ(utensils.PartnerName->Text, "");
  Receive("19 28 E8 03 00 00");
  EXPECT_EQ(utensils.PartnerName->Text, "Trader");
}

// Codes 1 to 6 of 19 2B each show one text for 2000 ms. 19 2C sets or clears the flag that the
// player has been online long enough.
TEST_F(TradeTest, NoticesAndOnlineTime) {
  const char* texts[] = {"有一方玩家Lv未滿25級！",     "有一方玩家遊戲時間不足，無法交易！",
                         "對方玩家上線不足，無法交易", "對方玩家等級未滿25等級，無法交易",
                         "該玩家等級未滿25級！",       "轉蛋機2代1次需要點數"};
  for (uint8_t code = 1; code <= 6; ++code) {
    ClearNotices();
    char hex[16];
    std::snprintf(hex, sizeof hex, "19 2B %02X", code);
    Receive(hex);
    // Codes count from 1 and the array from 0, so code 1 reads texts[0].
    EXPECT_EQ(LastNotice(), (TNoticeSeen{Big5Of(texts[code - 1]), 2000})) << int{code};
  }
  // The codes on either side of the range, and a message with no code at all, must leave the
  // notice empty.
  for (const char* other : {"19 2B 00", "19 2B 07", "19 2B"}) {
    ClearNotices();
    Receive(other);
    EXPECT_EQ(LastNotice(), TNoticeSeen{}) << other;
  }
  EXPECT_FALSE(player.OnlineTimeEnough);
  // Value 1 clears the flag and 2 sets it. After that an unknown value and a message without its
  // byte must both leave it set.
  Receive("19 2C 01");
  Receive("19 2C 02");
  EXPECT_TRUE(player.OnlineTimeEnough);
  Receive("19 2C 03");
  Receive("19 2C");
  EXPECT_TRUE(player.OnlineTimeEnough);
  Receive("19 2C 01");
  EXPECT_FALSE(player.OnlineTimeEnough);
}

// The chest takes all the cells of the partner's grid, so the herb behind it finds no room. It is
// kept at index 0, outside the cells, which count from 1, and the trade goes on.
TEST_F(TradeTest, ThePartnersItemsFillTheGridAndTheRestGoesToTheSpareSlot) {
  TradeManage->OpenTrade(kTraderId);
  Receive("19 03 " + Le32(200) + ItemRecord(kChest, 1) + ItemRecord(kHerb, 1));
  EXPECT_EQ(items.PartnerMoney->Text, "200");
  EXPECT_EQ(TradeManage->PartnerOffer[1].ItemId, kChest);
  EXPECT_EQ(TradeManage->PartnerOffer[0].ItemId, kHerb) << "no room: the spare slot";
  for (int cell = 1; cell <= kOfferSlots; ++cell) EXPECT_EQ(TradeManage->PartnerCells[cell], 1);
  EXPECT_TRUE(TradeManage->PartnerOfferReceived);
  EXPECT_TRUE(items.Visible);
}

TEST_F(TradeTest, AnOfferThatComesAfterTheTradeEndedIsNotShownInTheNextTrade) {
  TradeManage->OpenTrade(kTraderId);
  TradeManage->CloseTrade();
  // The test does not ask whether the late offer is dropped on arrival or emptied by the next
  // start. It asks that the next trade shows no trace of it.
  Receive("19 03 " + Le32(777) + ItemRecord(kChest, 1));  // late, the trade is over
  Receive("19 01 E8 03 00 00");
  ASSERT_TRUE(items.Visible);
  EXPECT_FALSE(TradeManage->PartnerOfferReceived);
  EXPECT_EQ(TradeManage->PartnerMoney, 0);
  EXPECT_EQ(items.PartnerImages[1]->ItemId, 0) << "the window shows no partner's item";
  // Counts from 0 so that the spare slot is checked along with the cells.
  for (int k = 0; k <= kOfferSlots; ++k) {
    EXPECT_EQ(TradeManage->PartnerOffer[k].ItemId, 0) << k;
    EXPECT_EQ(TradeManage->PartnerCells[static_cast<size_t>(k)], 0) << k;
  }
  Receive("19 03 " + Le32(5) + ItemRecord(kHerb, 1));
  EXPECT_EQ(TradeManage->PartnerOffer[1].ItemId, kHerb) << "the new offer takes the first cell";
}

// Having no room left and being too wide are different cases: an item that could never fit ends
// the trade with a notice and a cancel, and is not put in the spare slot.
TEST_F(TradeTest, AnItemWiderThanTheGridEndsTheTrade) {
  TradeManage->OpenTrade(kTraderId);
  sent.clear();
  Receive("19 03 " + Le32(0) + ItemRecord(kPole, 1));
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方的東西太大了無法直接交易！"_b5, 2000}));
  EXPECT_FALSE(items.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"});
}

// Cut messages are treated differently by kind. An item offer keeps the whole records before the
// cut, while a cut pet offer is refused entirely.
TEST_F(TradeTest, CutOffersChangeNothingAndAPartRecordIsLeftOut) {
  TradeManage->OpenTrade(kTraderId);
  // Two of the four money bytes. The offer must not count as received, or the player could go on
  // to confirm against it.
  Receive("19 03 C8 00");
  EXPECT_EQ(items.PartnerMoney->Text, "0");
  EXPECT_FALSE(TradeManage->PartnerOfferReceived);
  // A whole record, then 29 bytes of a second one.
  std::string cut = ItemRecord(kHerb, 1);
  // One byte takes three characters, a blank and two digits, so the record drops from 30 bytes to
  // 29.
  cut.resize(cut.size() - 3);
  Receive("19 03 " + Le32(1234) + ItemRecord(kPotion, 2) + cut);
  EXPECT_EQ(items.PartnerMoney->Text, "1234");
  EXPECT_EQ(items.PartnerMoney->InputColor, 0x0540);
  EXPECT_EQ(TradeManage->PartnerOffer[1].ItemId, kPotion);
  EXPECT_EQ(TradeManage->PartnerOffer[2].ItemId, 0);
  EXPECT_EQ(TradeManage->PartnerOffer[0].ItemId, 0);

  TradeFNpcManage->OpenTrade(kTraderId);
  // The fields in front of the text: money 5, the fox's id, level 0A (10), then two four-byte and
  // two two-byte values. The money is complete in both messages below, yet the box must still read
  // "0".
  const std::string head = "19 0C " + Le32(5) + " " + Le16(kFox) + " 0A" + " " + Le32(100) + " " +
                           Le32(90) + " " + Le16(50) + " " + Le16(40);
  // The length byte promises 8 bytes of text and three follow.
  Receive(head + " 08 41 42 43");  // the text field is cut
  EXPECT_FALSE(TradeFNpcManage->PartnerOfferReceived);
  Receive(head + " 00 07 00 05");  // five item records promised, none there
  EXPECT_FALSE(TradeFNpcManage->PartnerOfferReceived);
  EXPECT_EQ(pets.PartnerMoney->Text, "0");
}

// Builds the 79-byte pet record at the end of a pet offer. Two-byte values go low byte first, so
// costume 13002, which is 0x32CA, becomes CA at byte 77 and 32 at byte 78. Byte 37 stays zero,
// which lets the offer test see the friendliness being written there.
std::string PetRecord(uint8_t cage, uint16_t costume) {
  std::string r;
  for (int k = 0; k < 79; ++k) {
    uint8_t b = 0;
    if (k == 0) b = kFox & 0xFF;
    if (k == 1) b = kFox >> 8;
    if (k == 29) b = 10;
    if (k == 76) b = cage;
    if (k == 77) b = costume & 0xFF;
    if (k == 78) b = costume >> 8;
    char c[4];
    std::snprintf(c, sizeof c, " %02X", b);
    r += c;
  }
  return r;
}

// All fields behind the text move with its length, so a reader with fixed positions would pass one
// of the two lengths and fail the other.
TEST_F(TradeTest, ThePartnersPetOfferWithAnyTextLength) {
  for (const int textLength : {0, 8}) {
    SCOPED_TRACE(textLength);
    TradeFNpcManage->OpenTrade(kTraderId);
    std::string text;
    for (int k = 0; k < textLength; ++k) text += " 41";
    char length[4];
    std::snprintf(length, sizeof length, "%02X", textLength);
    // One worn sword (slot 3), friendliness 7, sublimation 2, cage 2, costume look 13002.
    std::string sword = " " + Le16(kSword);
    // The record is 21 bytes, the id and 19 zeros. Nothing in it but the id tells where the sword
    // is worn.
    for (int k = 0; k < 19; ++k) sword += " 00";
    // 5A is level 90. Behind the text come 07 for friendliness, 02 for sublimation and 01 for the
    // number of item records, then the sword and the pet record.
    Receive("19 0C " + Le32(123456) + " " + Le16(kFox) + " 5A " + Le32(100) + " " + Le32(90) + " " +
            Le16(50) + " " + Le16(40) + " " + length + text + " 07 02 01" + sword +
            PetRecord(2, kLook));
    EXPECT_TRUE(TradeFNpcManage->PartnerOfferReceived);
    EXPECT_EQ(pets.PartnerMoney->Text, "123456");
    EXPECT_EQ(pets.PartnerMoney->InputColor, 0xF81F);
    EXPECT_EQ(pets.PartnerPetName->Text, "Fox");
    EXPECT_EQ(pets.PartnerPet->Level, 90);
    EXPECT_EQ(TradeFNpcManage->PartnerOffer.Friendliness, 7);
    // The record arrived with zero at byte 37; the 7 was copied in from the separate friendliness
    // field.
    EXPECT_EQ(static_cast<uint8_t>(TradeFNpcManage->PartnerOffer.Record[37]), 7)
        << "friendliness replaced";
    EXPECT_EQ(TradeFNpcManage->PartnerCage(), 2);
    EXPECT_EQ(pets.PartnerPet->LookNpcId, kLook);
    EXPECT_EQ(pets.PartnerItems[3]->ItemId, kSword);
    EXPECT_EQ(pets.PartnerMark->Count, 2);
    pets.Hide();
  }
}

// Each record has nine bytes: id, a four-byte value, a two-byte value and one more byte. The third
// record is a screen like the first, put there to show that reading does not go on past the wall.
TEST_F(TradeTest, ThePartnersUtensilsUntilOneDoesNotFit) {
  TradeUtensilManage->RevTradeStart(kTraderId);
  std::string records;
  for (const uint16_t id : {kScreen, kWall, kScreen})
    records += " " + Le16(id) + " " + Le32(9) + " " + Le16(3) + " 01";
  Receive("19 29 " + Le32(12345) + records + " 01 02");  // a part record at the end
  EXPECT_EQ(utensils.PartnerMoney->Text, "12345");
  EXPECT_EQ(utensils.PartnerMoney->InputColor, 0x001F);
  EXPECT_EQ(utensils.PartnerImages[1]->ItemId, kScreen);
  EXPECT_EQ(utensils.PartnerImages[2]->ItemId, 0) << "the wall does not fit: reading stops";
}

// The colour follows the number of digits: up to three 0x0841, four 0x0540, five 0x001F, six
// 0xF81F, seven 0xF800, and eight 0x0841 again. The amounts tested lie next to those borders.
TEST_F(TradeTest, MoneyColoursAndVipMarks) {
  const struct {
    int64_t amount;
    uint16_t colour;
  } money[] = {{0, 0x0841},      {999, 0x0841},     {1000, 0x0540},    {99999, 0x001F},
               {100000, 0xF81F}, {9999999, 0xF800}, {10000000, 0x0841}};
  for (const auto& m : money) EXPECT_EQ(MoneyDigitsColor(m.amount), m.colour) << m.amount;
  const struct {
    uint8_t level;
    std::string icon;
    std::vector<int> frames;
  } vip[] = {{0, "", {}},
             {1, "icon_vip_1", {0}},
             {30, "icon_vip_1", {2, 9}},
             {31, "icon_svip_1", {2, 0}},
             {90, "icon_vvip_1", {8, 9}},
             {91, "", {}}};
  for (const auto& v : vip) {
    // A digit d from 1 to 9 is frame d - 1 and 0 is frame 9, so level 30 gives {2, 9} and 31 gives
    // {2, 0}. Levels 0 and 91 lie outside the range and get neither icon nor digits.
    const TVipMark mark = VipMarkOf(v.level);
    EXPECT_EQ(mark.Icon, v.icon) << int{v.level};
    EXPECT_EQ(mark.Frames, v.frames) << int{v.level};
  }
}

}  // namespace
}  // namespace trade_testing
