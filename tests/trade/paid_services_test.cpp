// The paid services' messages and rules: the card top-up and its web page, the payment
// choice, the internet-cafe number, the point-refill account, the exchange code, the adventure
// rewards, the gift cards and the mobile shop (switched off).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PlayerStateMessages.h"
#include "common/game_screen.h"
#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "common/web_page_recorder.h"
#include "datwriters/dat_writers.h"
#include "datwriters/gec_writer.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRules.h"
#include "net/DZ_Connect.h"
#include "platform/clipboard.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "trade/PaidServices.h"

namespace paid_services_test {

namespace {

using testing_support::ScopedGlobal;

// Drives TPaidServices without any of its windows and checks the bytes and notices that result.
// Server messages go in as hex through Receive, the message families installed by the fixture turn
// them into fields of the shared object, and the tests then call its methods as a window would.
// What goes out is read from sent and from the recorded notices. In the hex the first two bytes
// are the message's family and kind, and numbers are little-endian, so card 30500 is 24 77. Both
// records pile up within a test, so steps that need a fresh view clear them first.
constexpr uint16_t kCard = 30500;
constexpr uint16_t kOtherCard = 30501;
// In the messages below the herb reads 31 75 and the stone 32 75, the low byte of the id first.
constexpr uint16_t kHerb = 30001;   // stackable
constexpr uint16_t kStone = 30002;  // one cell, does not stack
// Slot 30 shows up as 1E in the messages that name the card's place in the bag.
constexpr uint8_t kCardSlot = 30;

// Builds a one-cell item record for the table. The kind stays 0 unless given, and the stone is the
// one item here that passes its own.
TItemRecord Item(uint16_t id, const std::string& name, uint8_t category, uint8_t kind = 0) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Category = category;
  r.Kind = kind;
  r.Width = r.Height = 1;
  r.Effect1Value = r.Effect2Value = 100;
  return r;
}

// Puts an in-memory clipboard in place of the platform's for the length of a test. The platform
// holds only its address, so the destructor has to take it out again before the member goes.
class ClipboardScope {
 public:
  ClipboardScope() { platform::SetClipboard(&clipboard); }
  ~ClipboardScope() { platform::SetClipboard(nullptr); }
  platform::MemoryClipboard clipboard;
};

// Joins an item table, the player's stores and the services object to the globals the code under
// test reads. The ScopedGlobal members come after the objects they point at, so on destruction the
// globals are restored before those objects die. CreateHumManage in the constructor needs its
// matching FreeHumManage in the destructor.
class PaidServicesTest : public testing_support::GameScreenTest {
 public:
  PaidServicesTest() {
    table.Load(datwriters::MakeItemDat(
        {Item(kCard, "Card", kGiftCardCategory), Item(kOtherCard, "Card2", kGiftCardCategory),
         Item(kAdventureItem, "Badge", 7), Item(kHerb, "Herb", 7), Item(kStone, "Stone", 7, 130)}));
    InstallMessageFamilies(connect);
    CreateHumManage();
    player.Id = 600001;
  }
  ~PaidServicesTest() override { FreeHumManage(); }

  // Overwrites a slot: it is emptied first, so nothing an earlier step left there can mix with the
  // new item and count.
  void PutInBag(int slot, uint16_t item, int count) {
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(item, count, TItemAttributes{});
  }
  std::string LastText() const { return LastNotice().Text; }

  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TFCtrl ctrl;
  TPaidServices paid;
  ClipboardScope clip;
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayerStores*> g2{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g3{ThingManage, &manage};
  ScopedGlobal<TFCtrl*> g4{FCtrl, &ctrl};
  ScopedGlobal<TPaidServices*> g5{PaidServices, &paid};
};

// ---------------------------------------------------------------------------------------------
// Top-up

TEST_F(PaidServicesTest, TopUpSendsTheCardAndClearsEverything) {
  // The clipboard holds the same text as the password set below, so the last check shows that a
  // send wipes the copy too.
  clip.clipboard.SetText("CD34");
  paid.OpenTopUp();
  paid.CardNumber = "AB12";
  paid.CardPassword = "CD34";
  paid.SendCard();
  // 23 03 is message 35/3. Each text follows its length: 04 and "AB12", then 04 and "CD34". The
  // closing 00 is the gift choice, here none.
  EXPECT_EQ(sent, (std::vector<std::string>{"23 03 04 41 42 31 32 04 43 44 33 34 00"}));
  EXPECT_FALSE(paid.TopUpShown);
  EXPECT_EQ(paid.CardNumber, "");
  EXPECT_EQ(paid.CardPassword, "");
  EXPECT_EQ(clip.clipboard.GetText(), "") << "the clipboard recorder is cleared";
}

// The checks run in a fixed order. Two empty texts are passed over silently, then a missing number
// is named, then a missing password. None of the refusals sends anything.
TEST_F(PaidServicesTest, TopUpRefusals) {
  paid.OpenTopUp();
  paid.SendCard();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty()) << "both empty: nothing at all";
  paid.CardPassword = "CD34";
  paid.SendCard();
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"卡號未輸入"_b5, 2000}));
  paid.CardNumber = "AB12";
  paid.CardPassword.clear();
  paid.SendCard();
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"密碼未輸入"_b5, 2000}));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(paid.CardNumber, "AB12") << "a refusal keeps the text";

  // The text rule at its edges: exactly 16 letters and digits pass, while one more character, a
  // hyphen or a two-byte Big5 character fails.
  EXPECT_TRUE(TPaidServices::TopUpTextOk("ABCDEFGH12345678"));
  EXPECT_FALSE(TPaidServices::TopUpTextOk("ABCDEFGH123456789")) << "a 17th character";
  EXPECT_FALSE(TPaidServices::TopUpTextOk("AB-1"));
  EXPECT_FALSE(TPaidServices::TopUpTextOk(std::string("AB") + "卡"_b5));
}

TEST_F(PaidServicesTest, ForcedTopUpStaysUntilASendOrTheRelease) {
  // 35/6 opens the top-up and takes away the right to close it. Until a send succeeds, hiding and
  // cancelling leave it shown and answer with a notice.
  ASSERT_EQ(Receive("23 06"), TDispatch::kHandled);
  EXPECT_TRUE(paid.TopUpShown);
  paid.HideTopUp();  // Esc and Close
  paid.CancelTopUp();
  EXPECT_TRUE(paid.TopUpShown);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"您目前點數不足或月費制到期"_b5, 3000}));
  paid.CardNumber = "AB12";
  paid.CardPassword = "CD34";
  paid.SendCard();
  EXPECT_FALSE(paid.TopUpShown) << "a send closes it";
  EXPECT_TRUE(paid.Closable);

  // 35/11 while hidden only clears.
  paid.CardNumber = "X1";
  clip.clipboard.SetText("X1");
  // 0B is kind 11. The window is already closed by the send above, so this shows that the release
  // does not bring it back.
  ASSERT_EQ(Receive("23 0B"), TDispatch::kHandled);
  EXPECT_FALSE(paid.TopUpShown);
  EXPECT_EQ(paid.CardNumber, "");
  EXPECT_EQ(clip.clipboard.GetText(), "");
  EXPECT_TRUE(paid.TopUpSubmitted);
}

TEST_F(PaidServicesTest, TopUpResults) {
  const struct {
    const char* hex;
    std::string text;
  } cases[] = {{"23 03 01", "儲值成功"_b5},     {"23 03 02", "儲值失敗"_b5},
               {"23 03 03", "卡片帳號錯誤"_b5}, {"23 03 04", "密碼錯誤"_b5},
               {"23 03 05", "卡已用過"_b5},     {"23 03 06", "已儲過開卡點數"_b5}};
  for (const auto& c : cases) {
    // Without this an answer that showed nothing would pass on the notice left by the case before
    // it.
    notices.ClearLines();
    Receive(c.hex);
    EXPECT_EQ(LastText(), c.text) << c.hex;
  }
  notices.ClearLines();
  // Result 7 is outside the known range 1 to 6 and is ignored without a notice. A message with no
  // result byte at all is reported as short instead.
  Receive("23 03 07");
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Receive("23 03"), TDispatch::kShort);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(PaidServicesTest, TopUpPageIsASettingWithEncodedValues) {
  testing_support::WebPageRecorder pages;
  // The page's host comes from the environment, so the test supplies its own and the recorder
  // collects the addresses instead of opening them.
  testing_support::ScopedEnv host("CLIENT_TOPUP_HOST", "https://pay.example");
  // uid 7, type 2, server 3, hash length 0.
  ASSERT_EQ(Receive("68 02 07 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00"), TDispatch::kHandled);
  // hash "a&b#" (4 bytes).
  Receive("68 02 07 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 61 26 62 23");
  // The message carries uid, type and server in that order, but the address lists type, server and
  // uid. The hash is percent-encoded: a bare & would end the parameter and a bare # would start
  // the fragment, so a&b# becomes a%26b%23.
  EXPECT_EQ(pages.urls, (std::vector<std::string>{
                            "https://pay.example/?GameType=2&GameServer=3&Uid=7&Hash=",
                            "https://pay.example/?GameType=2&GameServer=3&Uid=7&Hash=a%26b%23"}));
  // A hash length past the message, or below 0, opens nothing.
  EXPECT_EQ(Receive("68 02 07 00 00 00 02 00 00 00 03 00 00 00 05 00 00 00 61 26 62 23"),
            TDispatch::kShort);
  // FF FF FF FF is -1 as a signed 32-bit length, so a test for "too long" alone would let it
  // through.
  Receive("68 02 07 00 00 00 02 00 00 00 03 00 00 00 FF FF FF FF");
  EXPECT_EQ(pages.urls.size(), 2u);
  // The message that follows is well formed and opened a page earlier, so it is the setting's
  // value alone that stops it.
  testing_support::ScopedEnv bad("CLIENT_TOPUP_HOST", "x.example;rm -rf /");
  Receive("68 02 07 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00");
  EXPECT_EQ(pages.urls.size(), 2u) << "no host name: nothing opened";
}

TEST_F(PaidServicesTest, PaymentChoiceAndCafeNumber) {
  // The payment choice has no state of its own in the services: each channel is just an empty
  // message, 35/9 or 35/10.
  FConnect->SedMessage(35, 9, 0);
  FConnect->SedMessage(35, 10, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"23 09", "23 0A"}));
  sent.clear();

  Receive("37 01");
  EXPECT_TRUE(paid.CafeShown);
  paid.CafeNumber = "1234";
  paid.SendCafe();
  // The cafe number follows the kind directly with no length byte, unlike the texts of the top-up.
  // It runs to the end of the message.
  EXPECT_EQ(sent, (std::vector<std::string>{"37 01 31 32 33 34"}));
  EXPECT_FALSE(paid.CafeShown);
  // A failed answer opens the entry again with an empty number, so the player can retry. A good
  // answer closes it.
  Receive("37 02 02");
  EXPECT_EQ(LastText(), "輸入失敗"_b5);
  EXPECT_TRUE(paid.CafeShown);
  EXPECT_EQ(paid.CafeNumber, "");
  Receive("37 02 01");
  EXPECT_EQ(LastText(), "輸入成功"_b5);
  EXPECT_FALSE(paid.CafeShown);
}

// ---------------------------------------------------------------------------------------------
// Point refill

TEST_F(PaidServicesTest, RefillSendsTheAccountUnderTheServersMode) {
  // The kind of the server's message, 1 or 2, is kept as RefillMode and comes back as the kind of
  // the reply.
  ASSERT_EQ(Receive("15 01"), TDispatch::kHandled);
  EXPECT_TRUE(paid.RefillShown);
  EXPECT_EQ(paid.RefillMode, 1);
  paid.RefillAccount = "DEMO01";
  paid.RefillPassword = "secret";
  paid.SubmitRefill();
  // 15 01 repeats mode 1, then 06 and "DEMO01", then 06 and "secret". The password is wiped as
  // soon as it has gone out.
  EXPECT_EQ(sent, (std::vector<std::string>{"15 01 06 44 45 4D 4F 30 31 06 73 65 63 72 65 74"}));
  EXPECT_FALSE(paid.RefillShown);
  EXPECT_EQ(paid.RefillPassword, "");

  Receive("15 03");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"帳號或密碼錯誤"_b5, 1500}));
}

TEST_F(PaidServicesTest, RefillChecksOnEnterAndOnOk) {
  Receive("15 02");
  paid.RefillAccount = "DEMO01";
  paid.RefillPassword = "abc";
  // Step 2 is the password field, so moving on from here is what Enter does at the end of the
  // form. That path checks the password's length and refuses the three letters.
  paid.RefillStep = 2;
  paid.NextRefillField();
  EXPECT_EQ(LastText(), "密碼長度過短"_b5);
  EXPECT_TRUE(sent.empty());
  // The password is set again because Enter's refusal has cleared it. The same three letters now
  // go out, since SubmitRefill does not test their length.
  paid.RefillPassword = "abc";
  paid.SubmitRefill();
  EXPECT_EQ(sent, (std::vector<std::string>{"15 02 06 44 45 4D 4F 30 31 03 61 62 63"}))
      << "OK checks no length";
  sent.clear();

  Receive("15 01");
  paid.RefillAccount = "ab";
  paid.RefillPassword = "secret";
  paid.SubmitRefill();
  EXPECT_EQ(LastText(), "帳號輸入不正確"_b5);
  EXPECT_EQ(paid.RefillAccount, "");
  EXPECT_EQ(paid.RefillPassword, "secret") << "only the account is cleared";

  // The account is valid this time, so mode 0 is the only thing that can hold the message back.
  paid.RefillMode = 0;
  paid.RefillAccount = "DEMO01";
  paid.SubmitRefill();
  EXPECT_TRUE(sent.empty()) << "mode 0 sends nothing";
}

// ---------------------------------------------------------------------------------------------
// Exchange code and adventure rewards

TEST_F(PaidServicesTest, ExchangeCode) {
  paid.Redeem();
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"請輸入兌換序號"_b5, 1200}));
  paid.ExchangeCode = "ABCDE12345";
  paid.Redeem();
  // The ten characters follow BF 04 without a length byte.
  EXPECT_EQ(sent, (std::vector<std::string>{"BF 04 41 42 43 44 45 31 32 33 34 35"}));
  const struct {
    const char* hex;
    std::string text;
  } cases[] = {{"23 0E 01", "無效的序號，請檢查輸入的序號是否正確"_b5},
               {"23 0E 02", "已領取過該序號獎勵"_b5},
               {"23 0E 03", "物品欄空間不足，請先確認物品欄空間再進行兌換"_b5},
               {"23 0E 04", "該序號已被使用"_b5}};
  for (const auto& c : cases) {
    Receive(c.hex);
    EXPECT_EQ(LastText(), c.text) << c.hex;
  }
  notices.ClearLines();
  // Kind 9 is not a result to report: it empties the code and shows no notice, unlike kinds 1 to 4
  // above.
  Receive("23 0E 09");
  EXPECT_EQ(paid.ExchangeCode, "") << "kind 9 clears the code";
  EXPECT_TRUE(Notices().empty());
}

TEST_F(PaidServicesTest, AdventureRewards) {
  paid.UseAllBadges();
  // The notice takes the item's name from the table, which is why the fixture loads a badge
  // record.
  EXPECT_EQ(LastText(), "身上沒有"_b5 + "Badge");
  PutInBag(4, kAdventureItem, 1);
  paid.UseAllBadges();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 B7"}));
  sent.clear();

  // A level above the last claimed one asks for the level's reward with B8, as 5 against 4 does.
  // With nothing left to claim, level 30 asks for the extra reward with B9, while 12 and 0 only
  // get the notice.
  const struct {
    uint8_t level, claimed;
    std::vector<std::string> sent;
  } cases[] = {{5, 4, {"17 B8"}}, {30, 30, {"17 B9"}}, {12, 12, {}}, {0, 0, {}}};
  for (const auto& c : cases) {
    sent.clear();
    notices.ClearLines();
    player.Effects.AdventureLevel = c.level;
    player.Effects.AdventureGift = c.claimed;
    paid.ClaimReward();
    // The braces widen the level to int, since a stream would print a uint8_t as a character.
    EXPECT_EQ(sent, c.sent) << int{c.level};
    if (c.sent.empty()) EXPECT_EQ(LastText(), "需提升冒險等級才可領取獎勵"_b5);
  }

  notices.ClearLines();
  Receive("23 14");
  EXPECT_EQ(LastText(), "冒險者徽章不足，無法領取額外加碼獎勵"_b5);
}

TEST(AdventureProgressTest, TheThreeCasesAndTheBar) {
  // The entries are running totals, not the cost of each level. Below the last level the goal is
  // the gap to the next entry. The last one has no next entry and measures the gap that led to it,
  // so a full player sees 30 of 30.
  const std::vector<int32_t> table = {0, 10, 30, 60};
  const struct {
    uint8_t level;
    int32_t used, progress, goal, bar;
  } cases[] = {
      {0, 0, 0, 10, 0},      // level 0: no progress, no bar
      {0, 5, 5, 10, 107},    // ceil(5 / 10 x 213)
      {1, 20, 10, 20, 107},  // used - T[1] of T[2] - T[1]
      {3, 60, 30, 30, 213},  // the last level: used - T[2] of T[3] - T[2], the whole bar
      {2, 90, 60, 30, 213},  // more than the goal: the bar stops at its ceiling
  };
  for (const auto& c : cases) {
    const TAdventureProgress p = AdventureProgressOf(c.level, c.used, table);
    EXPECT_EQ(p.Progress, c.progress) << int{c.level} << " " << c.used;
    EXPECT_EQ(p.Goal, c.goal) << int{c.level} << " " << c.used;
    EXPECT_EQ(p.BarWidth, c.bar) << int{c.level} << " " << c.used;
  }
}

TEST_F(PaidServicesTest, AdventureTableFromTheLogin) {
  // The count comes first as 32 bits, here 2, then that many 32-bit totals: 10 and 30.
  ASSERT_EQ(Receive("01 0E 02 00 00 00 0A 00 00 00 1E 00 00 00"), TDispatch::kHandled);
  EXPECT_EQ(g_HumManage->AdventureTable, (std::vector<int32_t>{10, 30}));
  // The count is 2147483647 with a single value behind it. At four bytes each the size does not
  // fit in 32 bits and would wrap to -4, which looks as if it fitted, so the length test has to
  // hold for such counts.
  EXPECT_EQ(Receive("01 0E FF FF FF 7F 0A 00 00 00"), TDispatch::kShort);
  EXPECT_EQ(g_HumManage->AdventureTable, (std::vector<int32_t>{10, 30}))
      << "a count past the message changes nothing";
}

// ---------------------------------------------------------------------------------------------
// Gift cards

TEST_F(PaidServicesTest, CardNotCachedAsksWithVersionZeroThenOpensOnTheServersWord) {
  // Holding the card is not enough to open its window: the list of goods must be known first. The
  // request names kind 1, slot 1E, card 24 77 and version 00, which stands for no cached list.
  PutInBag(kCardSlot, kCard, 3);
  paid.UseCard(kCardSlot, false);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 85 01 1E 24 77 00"}));
  EXPECT_FALSE(paid.CardShown);
  sent.clear();

  // The full list, then kind 4 opens it.
  Receive("17 6C 02 01 00 24 77 02 02 31 75 14 32 75 01");
  // The list received above has one card at version 2 with two entries, 20 herbs and one stone. It
  // is stored without opening anything; it takes kind 4 with the slot to do that.
  ASSERT_EQ(Receive("17 6C 04 1E"), TDispatch::kHandled);
  EXPECT_TRUE(paid.CardShown);
  EXPECT_EQ(paid.Card.Version, 2);
  EXPECT_EQ(ReadGecBytes(folder.Read("Data/Gec.Dat")).Lists.size(), 1u) << "the file rewritten";

  // Cached and confirmed: the window opens without asking; a scene change asks again.
  paid.UseCard(kCardSlot, false);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(paid.CardShown);
  // The reset drops the confirmation but keeps the cached list, so the next request carries
  // version 2 instead of 0.
  paid.ResetCard(true);
  paid.UseCard(kCardSlot, false);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 85 01 1E 24 77 02"}));

  // Kind 4 outside the bag is ignored.
  paid.CardShown = false;
  // Bag slots run from 1 to 50, so 0x33, which is 51, and 0 lie just outside at either end.
  Receive("17 6C 04 33");
  Receive("17 6C 04 00");
  EXPECT_FALSE(paid.CardShown);
}

TEST_F(PaidServicesTest, VersionListFetchesTheChangedCards) {
  // Each pair is a card id and its version. Neither card is cached, so both ids go back in one
  // request, with the count 02 00 ahead of them.
  ASSERT_EQ(Receive("17 6C 01 02 00 24 77 01 25 77 01"), TDispatch::kHandled);
  EXPECT_EQ(sent, (std::vector<std::string>{"5A 01 01 02 00 24 77 25 77"}));
  sent.clear();
  // A list with no entries still counts as cached at version 1, so the version list that follows
  // finds nothing to fetch.
  Receive("17 6C 02 01 00 24 77 01 00");
  Receive("17 6C 01 01 00 24 77 01");
  EXPECT_TRUE(sent.empty()) << "nothing differs: nothing sent";
  // A list cut inside its pairs changes nothing.
  EXPECT_EQ(Receive("17 6C 01 02 00 24 77 01"), TDispatch::kShort);
  // The card announces two entries, but the message ends inside the first. A half-read card must
  // not be stored, or its version would later pass as up to date.
  EXPECT_EQ(Receive("17 6C 02 01 00 25 77 01 02 31 75"), TDispatch::kShort);
  EXPECT_EQ(paid.Cards.Find(kOtherCard), -1);
}

TEST_F(PaidServicesTest, CardPagesSelectionAndTheExchange) {
  // The list is put straight into the cache, so no message is needed. Seven entries at four to a
  // page make two pages, the second holding entries 5 to 7.
  paid.Cards.OnFullLists({GiftItemData{kCard,
                                       1,
                                       {{kStone, 1},
                                        {kHerb, 20},
                                        {kStone, 1},
                                        {kStone, 1},
                                        {kStone, 1},
                                        {kStone, 1},
                                        {kStone, 1}}}});
  PutInBag(kCardSlot, kCard, 2);
  PutInBag(31, kCard, 5);
  // With true the window opens at once from the cached list, without asking the server.
  paid.UseCard(kCardSlot, true);
  ASSERT_TRUE(paid.CardShown);
  EXPECT_EQ(paid.CardPages(), 2);
  paid.NextPage();
  EXPECT_EQ(paid.CardPage, 2);
  // Rows are counted within the page, so row 4 of page 2 is entry 4 + 4 = 8. It does not exist and
  // the selection stays 0.
  paid.SelectEntry(4);  // entry 8 of 7
  EXPECT_EQ(paid.CardSelection, 0);
  paid.NextPage();
  EXPECT_EQ(LastText(), "已經到最後一頁"_b5);
  paid.PrevPage();
  paid.SelectEntry(2);
  EXPECT_EQ(paid.CardSelection, 2);

  // 3 cards of 20 herbs: 60 herbs need 2 cells; the bag has 48 empty.
  paid.CardUses = "3";
  paid.ConfirmExchange();
  // Kind 2 carries slot 1E, 3 uses, selection 2 and the herb's id.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 85 02 1E 03 02 31 75"}));
  sent.clear();

  // Locked slots are not counted: 2 free cards of 7.
  stores.BagLocks[31].Busy[0] = 1;
  // Locking slot 31 takes its 5 cards out of the count and leaves the 2 in slot 30, one fewer than
  // the 3 uses ask for.
  paid.ConfirmExchange();
  EXPECT_EQ(LastText(), "兌換卡數量不足"_b5);
  stores.BagLocks[31].Busy[0] = 0;

  // Not enough cells: fill all but one.
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (slot != kCardSlot && slot != 31 && slot != 50) PutInBag(slot, kStone, 1);
  // Slot 50 is now the only empty cell. The 60 herbs need 2, so the notice asks for 1 more.
  paid.ConfirmExchange();
  // The notice box shows the two lines of the text.
  const std::vector<std::string> lines = Notices();
  // This has to stop the test, because the next check reads the second line from the end.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "身上欄位空間不足"_b5);
  EXPECT_EQ(lines.back(), "尚需物品欄位"_b5 + "1" + "格"_b5);
  EXPECT_TRUE(sent.empty());

  // The uses clamp; the window goes when the card leaves its slot.
  paid.CardUses = "99";
  // CardStep is the per-frame upkeep: it limits the typed uses to 50, then notices that the card
  // has left its slot.
  paid.CardStep();
  EXPECT_EQ(paid.CardUses, "50");
  stores.Bag[kCardSlot].Clear();
  paid.CardStep();
  EXPECT_FALSE(paid.CardShown);
}

TEST_F(PaidServicesTest, ExchangeSuccessLine) {
  // The message gives the uses, 03, and the item count for one card, 14 or 20. The chat line shows
  // their product, 60 herbs.
  ASSERT_EQ(Receive("17 6C 03 24 77 03 31 75 14"), TDispatch::kHandled);
  EXPECT_NE(LastChat().find("成功兌換[Card]3個"_b5), std::string::npos) << LastChat();
  EXPECT_NE(LastChat().find(" 獲得 Herb60個"_b5), std::string::npos) << LastChat();
}

// ---------------------------------------------------------------------------------------------
// Mobile shop (switched off)

TEST_F(PaidServicesTest, MobileShopStoresButNeverOpens) {
  ASSERT_EQ(Receive("58 03 01 0A 00 00 00 02 00 00 00"), TDispatch::kHandled);
  EXPECT_EQ(paid.Currency, 10);
  EXPECT_EQ(paid.EventCurrency, 2);
  EXPECT_FALSE(paid.MobileShown);
  // The event amount is added to the stored one, 2 + 5 = 7, whereas 58 03 above set both amounts
  // outright.
  Receive("58 05 05 00 00 00");
  EXPECT_EQ(paid.EventCurrency, 7);
  EXPECT_EQ(LastText(), "獲得活動酷幣"_b5 + "5");

  // Seven products, 200 at 50 percent: two pages, the first lays out six.
  std::string list = "58 01 07 00";
  // Each product is an id, a count of 1, a price of C8 00 or 200 and a percentage of 32 00 or 50.
  // The stored price is 200 x 50 / 100 = 100.
  for (int i = 0; i < 7; ++i) list += " 31 75 01 C8 00 32 00";
  Receive(list);
  ASSERT_EQ(paid.MobileGoods.size(), 7u);
  EXPECT_EQ(paid.MobileGoods[0].Price, 100);
  EXPECT_EQ(paid.MobilePages(), 2);
  EXPECT_EQ(paid.MobilePageRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  paid.MobilePage = 1;
  EXPECT_EQ(paid.MobilePageRows(), (std::vector<int>{5, 6}));
  std::string many = "58 01 1E 00";
  for (int i = 0; i < 30; ++i) many += " 31 75 01 C8 00 32 00";
  Receive(many);
  // The list announces and carries 30 products, but storing stops at the limit.
  EXPECT_EQ(paid.MobileGoods.size(), kMobileMostGoods);

  // Each of these reports a wrong code. Two are counted, and the third cancels the purchase and
  // sets the count back to 0, so a later purchase starts afresh.
  Receive("58 06 31 75 01 64 00");
  Receive("58 06 31 75 01 64 00");
  EXPECT_EQ(paid.CodeTries, 2);
  EXPECT_FALSE(paid.MobileSubShown) << "switched off";
  Receive("58 06 31 75 01 64 00");
  EXPECT_EQ(paid.CodeTries, 0);
  EXPECT_EQ(LastText(), "驗證碼錯誤三次取消交易"_b5);

  paid.Purchase = {kHerb, 1, 100};
  paid.PurchaseCode = "ABC123";
  paid.SendPurchase();
  // The price takes four bytes here, 64 00 00 00, and the code follows its length, 06.
  EXPECT_EQ(sent, (std::vector<std::string>{"57 02 31 75 01 64 00 00 00 06 41 42 43 31 32 33"}));
}

// The bodies of the top-up, the refill account and the mobile purchase never reach the debug
// memo.
TEST(PaidSecretsTest, TheCarryingMessagesAreSecret) {
  EXPECT_TRUE(IsSecretMessage(35, 3));
  EXPECT_TRUE(IsSecretMessage(21, 1));
  EXPECT_TRUE(IsSecretMessage(21, 2));
  EXPECT_TRUE(IsSecretMessage(87, 2));
  // The shop's product list holds nothing the player typed, so it stays readable in the memo.
  EXPECT_FALSE(IsSecretMessage(88, 1));
}

TEST(PartnerSkillItemTest, TheFourItemsOnly) {
  EXPECT_FALSE(IsPartnerSkillItem(0)) << "a partner wearing nothing";
  // The neighbours 23085 and 23090 are checked below, so widening the range by one at either end
  // fails.
  for (const int32_t id : {23086, 23087, 23088, 23089}) EXPECT_TRUE(IsPartnerSkillItem(id)) << id;
  EXPECT_FALSE(IsPartnerSkillItem(23085));
  EXPECT_FALSE(IsPartnerSkillItem(23090));
}

}  // namespace

}  // namespace paid_services_test
