// The server-wide notices: each code's text and way (chat line or notice box with its time),
// the result lines of contests and arena places, the event flags of the player, bouquets,
// the lottery and the end dates of stored-value cards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldNotices.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace world_notices_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// The id shown as speaker in the "chat 500" lines; general announcements use speaker 0.
constexpr int32_t kOwnId = 500;

// One recorded output. Chat lines and boxes go into the same vector, so a comparison checks their
// order and number as well as their text.
struct TShown {
  std::string way;  // "chat <speaker> <kind>" or "box <ms>"
  std::string text;
  bool operator==(const TShown&) const = default;
};

// GoogleTest uses this to print a failed comparison readably and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const TShown& s) {
  return out << s.way << " [" << s.text << "]";
}

// The hooks for chat, boxes, music, date and ranking list are replaced by lambdas that record into
// this object or answer from it. A test sends a message and compares what was recorded.
class WorldNoticesTest : public ::testing::Test {
 protected:
  // All members, including those declared further down, are constructed before the constructor
  // body runs. The guards therefore already stand when the body assigns its hooks, and those hooks
  // capture this, so they must not outlive the fixture.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  ScopedGlobal<TMiniGameNeighbours> miniGameGlobal_{MiniGameNeighbours};
  WorldNoticesTest() {
    player_.Id = kOwnId;
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t speaker, const std::string& text,
                                              uint8_t kind) {
      shown_.push_back({"chat " + std::to_string(speaker) + " " + std::to_string(int{kind}), text});
    };
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      shown_.push_back({"box " + std::to_string(ms), text});
    };
    // The member is read at each call, so a test can start or stop a mini-game after the handlers
    // are installed.
    MiniGameNeighbours.RunningOp = [this] { return miniGame_; };
    WorldPlayerNeighbours.PlaySceneMusic = [this] { ++musicCalls_; };
    WorldPlayerNeighbours.ServerDate = [this] { return serverDate_; };
    WorldPlayerNeighbours.ChooseRankingList = [this](uint8_t list) { rankingList_ = list; };
    InstallWorldNotices(connect_);
  }
  ~WorldNoticesTest() override { WHumManage->ClearAll(); }
  // Clears the record first, so the result belongs to this one message. The first byte is the
  // major code; the rest, starting with the sub code, is passed on as the body.
  std::vector<TShown> Dispatch(const std::string& hex) {
    shown_.clear();
    const std::string bytes = HexBytes(hex);
    connect_.RevMessage(static_cast<uint8_t>(bytes[0]), bytes.substr(1));
    return shown_;
  }

  std::vector<TShown> shown_;
  uint8_t miniGame_ = 0;
  int musicCalls_ = 0;
  double serverDate_ = 0;
  int rankingList_ = 0;
  TPlayer player_;
  TFConnect connect_;
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
};

// Makes an owning string so that pieces can be joined with +. The bytes are Big5 already and are
// not converted.
std::string B5(std::string_view text) {
  return std::string(text);
}

TEST_F(WorldNoticesTest, EachCodeShowsItsTextItsWay) {
  // Codes are in hex here: 17 39 is 23/57, and its argument 2B is 43. An empty list means that the
  // message must show nothing at all, in chat or in a box.
  const struct {
    std::string message;
    std::vector<TShown> shown;
  } cases[] = {
      // 23/57 event notices: chat lines.
      {"17 39 01", {{"chat 0 0", B5("經驗加倍特別活動已經開始囉！！請各位玩家不要錯過囉！！"_b5)}}},
      {"17 39 31",
       {{"chat 0 0",
         B5("各位親愛的玩家，商城小遊戲獎勵加倍活動已經開始嘍！請各位玩家千萬不要錯過了！"_b5)}}},
      {"17 39 43",
       {{"chat 0 0",
         B5("各位親愛的玩家，感恩節\"大家一起烤火雞\"活動已經開始嘍！請各位玩家千萬不要錯過了！"_b5)}}},
      {"17 39 4E", {{"chat 0 0", B5("聖誕節經驗加倍活動已經結束了，謝謝各位玩家的參與！"_b5)}}},
      {"17 39 2B", {}},  // 43 does nothing
      {"17 39 65", {}},  // above 100
      // 69/1 contest notices: chat, box 2,000, box 0, box 3,000.
      {"45 01 01",
       {{"chat 0 0",
         B5("每週的團P大賽再過五分鐘就要開始了，請十級以上的玩家踴躍前往威靈村國會大樓二樓"_b5)}}},
      {"45 01 05", {{"box 2000", B5("團p活動時間內，未滿10級無法參加"_b5)}}},
      {"45 01 14", {{"box 0", B5("單P自動配對撮合中....."_b5)}}},
      {"45 01 45", {{"box 3000", B5("場景擁塞中, 請稍候再試"_b5)}}},
      {"45 01 40", {{"box 2000", B5("zuPK賽時間內，未滿30級無法參加"_b5)}}},  // 64 as 55
      {"45 01 1F", {}},                                                       // 31 is not listed
      {"45 01 4A", {}},
      // 69/3 four-player notices: 1..4 chat, 5..9 box 2,000.
      {"45 03 04", {{"chat 0 0", B5("新星砂秘域4P挑戰賽已經結束囉，敬請等待名次另行公告"_b5)}}},
      {"45 03 09", {{"box 2000", B5("新星砂秘域4P挑戰賽專用伺服器，無法刪除角色"_b5)}}},
      {"45 03 0A", {}},
      // 37/3 arena notices.
      {"25 03 07", {{"chat 0 0", B5("--鬥陣擂台 亂鬥-- 開始比賽了,請大家踴越前往喔!"_b5)}}},
      {"25 03 00", {}},
      {"25 03 08", {}},
      // Bouquets (25/31) and the lottery (61/10).
      {"19 1F 01", {{"chat 0 10", B5("您的花束已順利送達"_b5)}}},
      {"19 1F 02", {{"chat 0 10", B5("對方物品欄己滿"_b5)}}},
      {"19 1F 03", {{"box 1500", B5("金錢不足"_b5)}}},
      {"19 1F 04", {}},
      {"3D 0A 416263", {{"chat 0 0", B5("恭喜本期樂透頭獎得獎人:"_b5) + "Abc"}}},
      {"3D 0A", {{"chat 0 0", B5("恭喜本期樂透頭獎得獎人:"_b5)}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Dispatch(c.message), c.shown) << c.message;
}

TEST_F(WorldNoticesTest, EventCodesSwitchThePlayersFlags) {
  // Three codes use this text: 42 in chat, 100 in a box while a mini-game runs, and 50 in both at
  // once.
  const std::string doublingOver = B5("商城小遊戲獎勵加倍活動結束囉，感謝各位玩家的參與。"_b5);
  Dispatch("17 39 29");  // 41
  EXPECT_TRUE(player_.MallRewardDouble);
  EXPECT_EQ(Dispatch("17 39 2A"), (std::vector<TShown>{{"chat 0 0", doublingOver}}));  // 42
  EXPECT_FALSE(player_.MallRewardDouble);
  // Starts from the flag that 42 has just cleared, so the true below can only come from 99.
  EXPECT_TRUE(Dispatch("17 39 63").empty());  // 99 sets without a line
  EXPECT_TRUE(player_.MallRewardDouble);
  // 100 clears without a line; the notice only while a mini-game runs.
  EXPECT_TRUE(Dispatch("17 39 64").empty());
  EXPECT_FALSE(player_.MallRewardDouble);
  miniGame_ = 3;
  // Set by hand, because code 100 above has already cleared it and the next check needs something
  // to clear.
  player_.MallRewardDouble = true;
  EXPECT_EQ(Dispatch("17 39 64"), (std::vector<TShown>{{"box 3000", doublingOver}}));
  EXPECT_FALSE(player_.MallRewardDouble);
  EXPECT_EQ(Dispatch("17 39 32"),
            (std::vector<TShown>{{"chat 0 0", doublingOver}, {"box 3000", doublingOver}}));

  Dispatch("17 39 5D");  // 93
  EXPECT_TRUE(player_.EventMusic);
  Dispatch("17 39 5E");
  EXPECT_FALSE(player_.EventMusic);
  // Both the start and the end of the event ask for the scene music again, once each.
  EXPECT_EQ(musicCalls_, 2);
  Dispatch("17 39 5F");  // 95
  // Given a value between the two codes, so that 96 is seen to reset the count along with the
  // flag.
  player_.Lucky7Count = 5;
  EXPECT_TRUE(player_.Lucky7Active);
  Dispatch("17 39 60");
  EXPECT_FALSE(player_.Lucky7Active);
  EXPECT_EQ(player_.Lucky7Count, 0);
  Dispatch("17 39 61");  // 97
  EXPECT_TRUE(player_.ExtraEventFlag);
  Dispatch("17 39 62");
  EXPECT_FALSE(player_.ExtraEventFlag);
}

TEST_F(WorldNoticesTest, ArenaRankingsAskForTheListOfTheServerDay) {
  const std::string line = B5("zuPK擂台賽名次已經公佈於排行榜，各位玩家可以前往觀看。"_b5);
  // DayOfWeek counts from Sunday as 1, so a Friday is 6 and picks list 6.
  serverDate_ = platform::EncodeDateTime({2026, 12, 11, 20, 0, 0, 0});  // a Friday
  EXPECT_EQ(Dispatch("45 01 49"), (std::vector<TShown>{{"chat 0 0", line}}));
  EXPECT_EQ(rankingList_, 6);
  // Sunday is day 1, yet list 7 is asked for, so the day number cannot be passed on unchanged for
  // it.
  serverDate_ = platform::EncodeDateTime({2026, 12, 13, 0, 0, 0, 0});  // a Sunday
  Dispatch("45 01 49");
  EXPECT_EQ(rankingList_, 7);
  EXPECT_EQ(DayOfWeek(serverDate_), 1);
  EXPECT_EQ(DayOfWeek(0.0), 7);  // 30 December 1899
  EXPECT_EQ(DayOfWeek(-1.5), 5);
}

// The message holds three places in turn, each a 32-bit count followed by that many group numbers.
// A place with a count of 0 prints no line, but the numbering goes on, so the second line is
// headed 3 and not 2.
TEST_F(WorldNoticesTest, ArenaPlacesSkipAPlaceWithoutGroups) {
  // Place 1: groups 3 and 12; place 2: none; place 3: group 7.
  EXPECT_EQ(Dispatch("25 05 02000000 03000000 0C000000 00000000 01000000 07000000"),
            (std::vector<TShown>{
                {"chat 500 0", B5("第"_b5) + "1" + B5("名"_b5) + ":  " + B5("第"_b5) + "3" +
                                   B5("組"_b5) + " " + B5("第"_b5) + "12" + B5("組"_b5) + " "},
                {"chat 500 0",
                 B5("第"_b5) + "3" + B5("名"_b5) + ":  " + B5("第"_b5) + "7" + B5("組"_b5) + " "},
            }));
  // With three zero counts there is nothing to print, not even a heading.
  EXPECT_TRUE(Dispatch("25 05 00000000 00000000 00000000").empty());
  // A count of 2^31 reads what the message holds and stops.
  const std::vector<TShown> huge = Dispatch("25 05 00000080 05000000");
  // Group 5 is all that the message holds, so place 1 prints it alone and the places after it,
  // which have no data, stay silent.
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].text,
            B5("第"_b5) + "1" + B5("名"_b5) + ":  " + B5("第"_b5) + "5" + B5("組"_b5) + " ");
}

TEST_F(WorldNoticesTest, WinnerListsPrintEveryLineAndNeverReadPastTheMessage) {
  // Builds an expected line: a space, the heading, the names each followed by a comma, and the
  // total. The total is passed as text because it is the count stated in the message, not the
  // number of names read.
  const auto line = [](const char* head, const std::string& names, const std::string& n) {
    return TShown{"chat 0 0",
                  " " + B5(std::string_view(head)) + names + B5("共"_b5) + n + B5("名"_b5)};
  };
  const std::string first = B5("第一名名單為:  "_b5);
  const std::string second = B5("第二名名單為:  "_b5);
  const std::string third = B5("第三名名單為:  "_b5);
  // The length of the second name is sent as 01010000, which is 0x101, yet just the one byte "D"
  // is read: only the low byte of the length counts. The two zero counts after it still print
  // their lines, unlike the arena places above.
  EXPECT_EQ(Dispatch("45 02 02000000 03000000 416263 01010000 44 00000000 00000000"),
            (std::vector<TShown>{line(first.c_str(), "Abc,D,", "2"), line(second.c_str(), "", "0"),
                                 line(third.c_str(), "", "0")}));
  // A count of 2^31 and a name running past the end: what is there, cut on a character.
  const std::string cut = B5("甲乙"_b5).substr(0, 3);  // a whole character and half of one
  // The name claims 9 bytes and 3 are there. The whole character is kept, the half one dropped,
  // and the total still shows the stated 2147483648.
  const std::vector<TShown> shown = Dispatch("45 02 00000080 09000000" + [&] {
    std::string hex;
    // The bytes are taken as unsigned, since a negative char would be widened and print as more
    // than two hex digits.
    for (unsigned char c : cut) {
      char two[4];
      std::snprintf(two, sizeof two, "%02X", c);
      hex += two;
    }
    return hex;
  }());
  // All three lines appear although the data ended in the first list; the other two count 0.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], line(first.c_str(), B5("甲"_b5) + ",", "2147483648"));
  EXPECT_EQ(shown[2], line(third.c_str(), "", "0"));
}

// The message carries only the id of the sender, and the name comes from the list. Without an
// entry, or with the id cut short, there is no name to show and so no line.
TEST_F(WorldNoticesTest, BouquetFromAListedSenderOnly) {
  TJoinRecord record{};
  record.Id = 0x01020304;
  record.Name = "Abc";
  WHumManage->AddFromRecord(record);
  EXPECT_EQ(Dispatch("19 20 04030201"),
            (std::vector<TShown>{{"chat 0 10", B5("您收到"_b5) + "Abc" + B5("寄送的花束"_b5)}}));
  EXPECT_TRUE(Dispatch("19 20 0100007F").empty());
  EXPECT_TRUE(Dispatch("19 20 0403").empty());
}

TEST_F(WorldNoticesTest, CardEndDatesByKindAndTheRewardLine) {
  const double date = platform::EncodeDateTime({2027, 3, 9, 15, 30, 0, 0});
  // Builds 35/13: a kind byte, the date as the eight bytes of a double, and a flag byte. The bytes
  // are copied in memory order, which matches the message on a little-endian machine.
  const auto message = [date](int kind, int flag) {
    std::string hex = "23 0D ";
    char two[4];
    std::snprintf(two, sizeof two, "%02X", kind);
    hex += two;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&date);
    for (size_t i = 0; i < sizeof date; ++i) {
      std::snprintf(two, sizeof two, "%02X", bytes[i]);
      hex += two;
    }
    std::snprintf(two, sizeof two, "%02X", flag);
    return hex + two;
  };
  const std::string reward = B5("因身上空間不足，請保留空間並將於下次維護後補發獎勵"_b5);
  // The kind picks the card named in the line, and a flag of 4 adds the reward line after it. The
  // two are independent: kind 9 shows the reward alone, and kind 5 shows both. Month and day have
  // no leading zeros.
  const struct {
    int kind, flag;
    std::vector<TShown> shown;
  } cases[] = {
      {1, 0, {{"chat 500 0", B5("黃金30結束時間："_b5) + "2027/3/9"}}},
      {8, 0, {{"chat 500 0", B5("久久月卡結束時間："_b5) + "2027/3/9"}}},
      {9, 4, {{"chat 500 0", reward}}},
      {0, 0, {}},
      {5, 4, {{"chat 500 0", B5("翡翠30結束時間："_b5) + "2027/3/9"}, {"chat 500 0", reward}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Dispatch(message(c.kind, c.flag)), c.shown) << c.kind << " " << c.flag;
  // A hostile date reads as the zero date, never as undefined arithmetic.
  EXPECT_EQ(Dispatch("23 0D 01 000000000000F07F 00")[0].text,
            B5("黃金30結束時間："_b5) + "1899/12/30");
}

}  // namespace

}  // namespace world_notices_test
