// The controller's checks of names, texts and account names, and its word lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_CtrlWords.h"
#include "shell/PlayerLogin.h"
#include "support/GameText.h"
#include "support/big5_literal.h"

namespace name_check_test {

namespace {

using namespace std::string_literals;

class NameCheckTest : public ::testing::Test {
 protected:
  ~NameCheckTest() override { PlayerLogin() = TPlayerLogin{}; }

  // A 1/12 message from its sub-code on.
  static std::string RangeMessage(uint8_t count, std::initializer_list<TAccountRange> entries) {
    TMessageWriter m;
    m.Byte(12).Byte(count);
    for (const TAccountRange& e : entries) m.Bytes(e.Prefix).Long(e.Low).Long(e.High);
    return m.Take();
  }
  void ReadRanges(const std::string& message) {
    TMessageView view(message);
    ctrl.ReadAccountRanges(view);
  }

  TFCtrl ctrl;
};

TEST(NotContainsWord, TableOfCases) {
  const std::string dz = "\xA4\x26"s;  // a lead byte with '&' as its second byte
  const std::string xu = "許"_b5;      // B3 5C: '\' as its second byte
  const std::string ab = "\xA4\x40\xA4\x41"s;
  struct Case {
    std::string text, word;
    bool free;
  } cases[] = {
      {"", "&", true},
      {"abc", "", true},
      {"a&b", "&", false},
      {dz, "&", true},         // never found as a second byte
      {dz + "&", "&", false},  // but as a character of its own
      {xu, "\\", true},
      {xu + "\\", "\\", false},
      {"Sigma", "gm", false},  // plain substring
      {"\xA4"
       "AB",
       "AB", false},  // a Latin word is found anywhere, even after a lead byte
      {"\xA4\xA4\x41"s, "\xA4\x41"s, true},  // not from a second byte
      {"x" + ab, "\xA4\x41"s, false},        // but from a character start
      {"x\x40\xA4\x41"s, "\xA4\x41"s, false},
      {ab, "\x40\xA4"s, false},      // an ASCII-led word: plain search across characters
      {"\xA4"s, "\xA4\x40"s, true},  // a lead byte at the end
      {"\xFF\xFF"s, "\xFF"s, true},  // a one-byte word never matches a lead byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TFCtrl::NotContainsWord(c.text, c.word), c.free)
        << testing::PrintToString(c.text) << " / " << testing::PrintToString(c.word);
  }
}

TEST_F(NameCheckTest, NamesByTheThreeListsAndTheStaffException) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"", true},
      {"Sigma", false},          // g and m together
      {"ｓｉｇｍａ"_b5, false},  // in full width
      {"Agnes", false},
      {"Fuckface", false},
      {"小明"_b5, true},
      {"客服小明"_b5, false},  // a staff word
      {"GM 1", false},
      {"a&b", false},       // a one-byte symbol as a character of its own
      {"\xA4\x26"s, true},  // the same byte as a second byte
      {"許"_b5, true},      // '\' as a second byte
      {"a\\b", false},
      {"★星★"_b5, false},      // a Big5 symbol
      {"混蛋"_b5, false},      // a swear word
      {"星砂勇者"_b5, false},  // the game's title
      {"台灣獨立"_b5, false},  // a filter phrase
      {"邱比特"_b5, false},    // a staff name, for a player
      {"比特幣"_b5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ctrl.CheckNameWords(c.name), c.ok) << c.name;

  PlayerLogin().CharacterId = 120;  // a game master
  EXPECT_TRUE(ctrl.CheckNameWords("邱比特"_b5));
  EXPECT_TRUE(ctrl.CheckNameWords("比特"_b5));
  EXPECT_FALSE(ctrl.CheckNameWords("客服"_b5));
  PlayerLogin().CharacterId = 4500120;  // the same account's second role
  EXPECT_TRUE(ctrl.CheckNameWords("邱比特"_b5));
  PlayerLogin().CharacterId = 80;  // a developer is no game master
  EXPECT_FALSE(ctrl.CheckNameWords("邱比特"_b5));
}

TEST_F(NameCheckTest, TheFilterTakesOnlyTheFilterPhrases) {
  EXPECT_TRUE(TFCtrl::CheckFilterWords(""));
  EXPECT_TRUE(TFCtrl::CheckFilterWords("GM 客服 邱比特 ★"_b5));
  EXPECT_FALSE(TFCtrl::CheckFilterWords("你好王八蛋"_b5));
  EXPECT_FALSE(TFCtrl::CheckFilterWords("what the fuck"));
  // Every phrase is found after a single-byte character.
  for (std::string_view phrase : FilterWords) {
    EXPECT_FALSE(TFCtrl::CheckFilterWords("x"_b5 + std::string(phrase))) << phrase;
  }
}

TEST(ReservedLists, RolesOrderAndWidths) {
  std::set<std::string_view> words(std::begin(ReservedWords), std::end(ReservedWords));
  EXPECT_EQ(words.size(), ReservedWordCount);
  for (std::string_view mark :
       std::initializer_list<std::string_view>{"GM"_b5, "gn"_b5, "Ｇｍ"_b5, "ｇN"_b5, "ＧＮ"_b5}) {
    EXPECT_TRUE(words.count(mark)) << mark;
  }
  EXPECT_EQ(ReservedWords[ReservedWordCount - 3], "FUCK");
  EXPECT_EQ(ReservedWords[ReservedWordCount - 1], "Fuck");
  for (std::string_view word : ReservedWords) EXPECT_LE(word.size(), 8u);

  for (std::string_view name : ReservedNames) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 14u) << name;
  }
  const auto position = [](std::string_view name) {
    return static_cast<size_t>(std::find(std::begin(ReservedNames), std::end(ReservedNames), name) -
                               std::begin(ReservedNames));
  };
  for (std::string_view staff : std::initializer_list<std::string_view>{
           "GM "_b5, "ＧＭ"_b5, "GameMaster"_b5, "線上管理者"_b5, "公告"_b5, "系統"_b5, "工程"_b5,
           "客服"_b5, "官方"_b5, "專員"_b5, "測試"_b5, "服務"_b5, "管理"_b5, "活動"_b5, "公司"_b5,
           "工讀生"_b5, "邱比特"_b5, "比特"_b5}) {
    EXPECT_LT(position(staff), FirstReservedSwearWord) << staff;
  }
  for (size_t i = FirstReservedSymbol; i < ReservedNameCount; ++i) {
    // One character: a single byte or one double-byte character.
    const std::string_view symbol = ReservedNames[i];
    EXPECT_TRUE(symbol.size() == 1 ||
                (symbol.size() == 2 && static_cast<uint8_t>(symbol[0]) > 0x80))
        << i;
  }
  EXPECT_EQ(ReservedNames[FirstReservedSymbol], "&");
  // The staff titles, the companies, the staff names and the symbols are no filter phrases.
  const size_t firstStaffTitle = position("GM "_b5);
  const size_t firstSeller = position("賣金幣"_b5);
  for (std::string_view phrase : FilterWords) {
    const size_t at = position(phrase);
    EXPECT_FALSE(at >= firstStaffTitle && at < firstSeller) << phrase;
    EXPECT_FALSE(at >= FirstReservedSymbol && at < ReservedNameCount) << phrase;
  }
}

TEST_F(NameCheckTest, AccountNames) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"wr123", true},      {"WR123", true},        {" WR 123 ", true},   {"WR0", false},
      {"WRabc", false},     {"WR", false},          {"WR-5", false},      {"WR4500000", true},
      {"WR4500001", true},  {"WR9000000", true},    {"WR9000001", false}, {"WR99999999999", false},
      {"abcdefghij", true}, {"abcdefghijk", false}, {"ab", false},        {"  ab  ", false},
      {"a bcd", false},     {"abc", true},          {"小明明"_b5, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ctrl.CheckAccountName(c.name), c.ok) << c.name;
}

TEST_F(NameCheckTest, TheFirstRangeThatHoldsTheNumberDecides) {
  ReadRanges(RangeMessage(2, {{"AB", 100, 200}, {"WR", 100, 300}}));
  ASSERT_EQ(ctrl.AccountRanges.size(), 2u);
  EXPECT_FALSE(ctrl.CheckAccountName("WR150"));
  EXPECT_TRUE(ctrl.CheckAccountName("WR250"));
  EXPECT_TRUE(ctrl.CheckAccountName("WR4500250"));  // folds to 250 first
  EXPECT_FALSE(ctrl.CheckAccountName("WR4500150"));
  EXPECT_TRUE(ctrl.CheckAccountName("WR301"));  // no range: 1 .. 4,500,000
  ReadRanges(RangeMessage(1, {{"WR", 10, 20}}));
  EXPECT_EQ(ctrl.AccountRanges, (std::vector<TAccountRange>{{"WR", 10, 20}}));
  EXPECT_TRUE(ctrl.CheckAccountName("WR150"));
  ReadRanges(RangeMessage(0, {}));
  EXPECT_TRUE(ctrl.AccountRanges.empty());
}

TEST_F(NameCheckTest, ACutRangeTableKeepsTheEntriesRead) {
  std::string message = RangeMessage(3, {{"AB", 1, 2}, {"WR", 3, 4}, {"CD", 5, 6}});
  message.resize(message.size() - 1);
  TMessageView view(message);
  ctrl.ReadAccountRanges(view);
  EXPECT_TRUE(view.IsShort());
  EXPECT_EQ(ctrl.AccountRanges, (std::vector<TAccountRange>{{"AB", 1, 2}, {"WR", 3, 4}}));
  // A count larger than the entries sent.
  ReadRanges(RangeMessage(255, {{"EF", -5, 5}}));
  EXPECT_EQ(ctrl.AccountRanges, (std::vector<TAccountRange>{{"EF", -5, 5}}));
}

}  // namespace

}  // namespace name_check_test
