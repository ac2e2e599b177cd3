// The GM reply manager: the result lines of major 16, the GM centre's lists of major 199,
// the reply table and its requests, and cut or oversized messages that change nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/message_box_recorder.h"
#include "gm_fixture.h"
#include "shell/DZ_DebugMemo.h"

namespace gm_manage_test {
namespace {

using namespace gm_testing;

// Remaining time is whole-number division with the rest dropped: 119 seconds show as 1 minute, and
// 90061 (86400 + 3600 + 60 + 1) as 1 day, 1 hour, 1 minute. Only the last log line is compared
// here, so sub-codes 11 and 21, which close with an end line, show that line, while 10 ends on its
// entry or on the line for an empty list.
TEST_F(GmManageTest, TimeLeftListsSplitTheSeconds) {
  struct Case {
    std::string body;
    std::string line;
  } cases[] = {
      {Body(12).Text("Ann").Long(7).Byte(2).Long(119),
       "姓名:Ann GMID:7, 禁言種類: 2,  剩約:1分"_b5},
      {Body(10).Text("Ann").Long(7).Long(90061).Text("bad"),
       "姓名:Ann GMID:7 剩:1天1時1分 原因:bad"_b5},
      {Body(10), "目前沒有玩家被關監"_b5},
      {Body(11).Text("Ann").Long(7).Long(3600), "清單結束"_b5},
      {Body(21).Long(42).Long(7).Long(86400), "清單結束"_b5},
  };
  for (const Case& c : cases) {
    Dispatch(kGmMajor, c.body);
    EXPECT_EQ(LastLog(), c.line);
  }
  // With the log emptied first, the whole sequence can be compared: one heading, one line per
  // entry in message order, one end line. The 59 seconds of the second entry round down to 0
  // minutes.
  Log().clear();
  Dispatch(kGmMajor, Body(21).Long(42).Long(7).Long(86400).Long(43).Long(8).Long(59));
  EXPECT_EQ(Log(), (std::vector<std::string>{"以下是查被鎖帳號的資料"_b5,
                                             "帳號: 42, GMID:7 剩:1天0時0分"_b5,
                                             "帳號: 43, GMID:8 剩:0天0時0分"_b5, "清單結束"_b5}));
}

// In sub-code 23 the first byte picks the head and also which fields follow the id: 5 and 7 carry
// a byte of days, 1 carries a kind and a four-byte count of minutes, 2 and 9 carry neither. The
// last byte is the result. Ids are split for display, so 4500123 reads as id 123 with role 2, and
// 77 stays 77 with role 1. Result texts depend on the action: result 1 has a text after action 5
// but leaves an empty tail after action 2.
TEST_F(GmManageTest, LockResultsJoinHeadAndResultText) {
  struct Case {
    std::string body;
    std::string line;
  } cases[] = {
      {Body(23).Byte(5).Long(4500123).Byte(3).Byte(1),
       "[鎖帳號(Id:123), 天數:3]--成功, 覆蓋既有的鎖帳號資訊"_b5},
      {Body(23).Byte(2).Long(4500123).Byte(1), "[解除禁言(Id:123, 角色:2)]--"_b5},
      {Body(23).Byte(1).Long(77).Byte(4).Long(30).Byte(0),
       "[禁言(Id:77, 角色:1), 種類:4, 分鐘:30]--成功"_b5},
      {Body(23).Byte(9).Long(77).Byte(62), "[抓到外掛場景(Id:77, 角色:1)]--失敗，玩家在線上"_b5},
      {Body(23).Byte(7).Long(77).Byte(1).Byte(255),
       "[關監(Id:77, 角色:1), 天數:1]--失敗, 其他錯誤"_b5},
      {Body(9).Byte(16), "更改名稱不得超過10字元"_b5},
      {Body(24).Byte(0).Long(77).Byte(10).Byte(0).Byte(0).Byte(1), "ID:77的IP位置為 10.0.0.1"_b5},
      {Body(25).Byte(2).Long(77), "輸入組織名稱發現重複"_b5},
      {Body(26).Byte(1), "密碼錯誤次數已清為零"_b5},
      {Body(4).Long(77).Word(100).Word(5).Word(6), "玩家 77,場景 100, X : 5, Y : 6"_b5},
  };
  for (const Case& c : cases) {
    Dispatch(kGmMajor, c.body);
    EXPECT_EQ(LastLog(), c.line);
  }
  // Codes without a text add nothing.
  Log().clear();
  // Action 10 comes with result 0, which has a text after action 1, so an action without a head
  // must drop the whole line and not log the result alone.
  for (const std::string& body : std::initializer_list<std::string>{
           Body(9).Byte(17), Body(23).Byte(10).Long(1).Byte(0), Body(25).Byte(4).Long(1)}) {
    Dispatch(kGmMajor, body);
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(GmManageTest, ServerLineIsLookedUpInTheServerList) {
  // Group 12 stands first on purpose. A search that took "[Group]1" as a mere prefix would stop
  // there and show "Twelve" for 103.
  const std::string list =
      "[Group]12\r\nTwelve*x 3(\r\n[Group]2\r\nOther*y 13(\r\nHome*z 3(\r\nLast*w 1(\r\n"
      "[Group]1\r\nNoStar 3(\r\n";
  struct Case {
    uint16_t line;
    std::string shown;
  } cases[] = {
      {203, "Home"},                // not 13(, which only ends in 3
      {201, "Last"}, {103, "103"},  // group 1's line has no "*"; group 12 is not group 1
      {112, "112"},  {0, ""},
  };
  folder.Write("SERVER.INI", list);
  for (const Case& c : cases) {
    Dispatch(kGmMajor, Body(22).Long(4500077).Word(c.line));
    if (c.line == 0) {
      EXPECT_EQ(LastLog(), "ID:4500077 玩家不在線上"_b5);
    } else {
      EXPECT_EQ(LastLog(), "ID:77 ,角色: 2 ,玩家所在的分流: "_b5 + c.shown) << c.line;
    }
  }
}

// The three replies take slots 1 to 3. An ask from one player sends that player's entries only, so
// slot 2, queued for player 5, is passed over. Each request carries the GM's id (78 is 120), the
// slot, the player's id, the time as a double and the text.
TEST_F(GmManageTest, RepliesGoOutPerEntryAndAreFreedOneByOne) {
  ASSERT_TRUE(manage.QueueReply(kOtherId, "hi", 46000.5));
  ASSERT_TRUE(manage.QueueReply(5, "x", 46000.5));
  ASSERT_TRUE(manage.QueueReply(kOtherId, "yo", 46000.5));
  Dispatch(kGmToolMajor, Body(1).Long(kOtherId));
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "C7 03 78 00 00 00 01 00 C1 27 09 00 00 00 00 00 10 76 E6 40 68 69",
                      "C7 03 78 00 00 00 03 00 C1 27 09 00 00 00 00 00 10 76 E6 40 79 6F"}));
  // 199/7 frees only the entry it names; a later ask sends what is left.
  Dispatch(kGmToolMajor, Body(7).Long(kOtherId).Word(1));
  // Slot 0 marks an entry as free; entry 3 keeps its number when entry 1 goes, and the lowest free
  // slot is offered next.
  EXPECT_EQ(manage.Replies[1].Slot, 0);
  EXPECT_EQ(manage.Replies[3].Slot, 3);
  EXPECT_EQ(manage.FindFreeReplySlot(), 1);
  sent.clear();
  // Sending does not free an entry, so slot 3 goes out a second time. The ask from 999, who has no
  // entry, adds nothing.
  Dispatch(kGmToolMajor, Body(1).Long(kOtherId));
  Dispatch(kGmToolMajor, Body(1).Long(999));
  ASSERT_EQ(sent.size(), 1u);
  // Each byte takes three characters in the hex text, so offset 18 is the seventh byte, where the
  // slot's two bytes begin.
  EXPECT_EQ(sent[0].substr(18, 5), "03 00");
}

TEST_F(GmManageTest, GmCentreListsFollowTheServer) {
  Dispatch(kGmToolMajor,
           Body(10).Long(2).Text("Ann").Long(7).Word(100).Text("Bob").Long(8).Word(65535));
  EXPECT_EQ(manage.OnlineRows,
            (std::vector<std::vector<std::string>>{{"玩家ID"_b5, "玩家名稱"_b5, "所在場景"_b5},
                                                   {"7", "Ann", "100"},
                                                   {"8", "Bob", "65535"}}));
  // Two adjacent rows of one id both go.
  Dispatch(kGmToolMajor, Body(11).Text("Ann2").Long(7).Word(1));
  Dispatch(kGmToolMajor, Body(11).Text("Ann3").Long(7).Word(2));
  // A removal loop that stepped on after erasing a row would skip the neighbour that moved into
  // its place and leave one row of id 7. Row 0 holds the headings, so Bob ends up in row 1.
  Dispatch(kGmToolMajor, Body(13).Long(7));
  EXPECT_EQ(manage.OnlineRows.size(), 2u);
  EXPECT_EQ(manage.OnlineRows[1][1], "Bob");

  // An announcement before any channel line overwrites row 0.
  Dispatch(kGmToolMajor, Body(14).Rest("news"));
  EXPECT_EQ(manage.ChannelRows,
            (std::vector<std::vector<std::string>>{{"(系統公告):"_b5, "", "news"}}));
  Dispatch(kGmToolMajor, Body(12).Byte(4).Long(9).Rest("hey"));
  Dispatch(kGmToolMajor, Body(12).Byte(7).Long(9).Rest("yo"));
  // The announcement still fills row 0, so the first channel line lands in row 1. Channel 4 has no
  // label, which leaves its first cell empty, and announcements do not enter ChannelLines.
  EXPECT_EQ(manage.ChannelRows[1], (std::vector<std::string>{"", "9", "hey"}));
  EXPECT_EQ(manage.ChannelLines, (std::vector<std::string>{"：9  hey"_b5, "盟頻：9  yo"_b5}));

  // The time is a count of days from 1899-12-30 whose fraction is the time of day: 46000 is
  // 2025/12/09 and .5 is noon.
  Dispatch(kGmToolMajor, Body(3).Long(kOtherId).Double(46000.5).Rest("help"));
  EXPECT_EQ(manage.LetterRows.back(),
            (std::vector<std::string>{"600001", "2025/12/09 12:00:00", "help"}));
}

// Sub-code 2 brings the sender's name along; 4 and 6 bring only an id, which is looked up among
// the listed players. In a mute notice the muted player comes first and the one who muted last,
// and the player's own id as the muted one reads as "你".
TEST_F(GmManageTest, ChatLinesOfBothMajors) {
  struct Case {
    uint8_t major;
    std::string body;
    std::string line;
  } cases[] = {
      {kGmToolMajor, Body(2).Long(kOtherId).Text("Bob").Rest("a"), "(GM)Bob:a"},
      {kGmToolMajor, Body(4).Long(kOtherId).Rest("b"), "(密)Bob:b"_b5},
      {kGmToolMajor, Body(6).Long(kOtherId).Rest("c"), "(全)Bob:c"_b5},
      {kGmMajor, Body(18).Long(1).Rest("d"), "(系統提醒您):d"_b5},
      {kGmMajor, Body(3).Long(kOtherId).Byte(1).Long(kOwnId), "Bob被Me禁言"_b5},
      {kGmMajor, Body(3).Long(kOwnId).Byte(2).Long(kOtherId), "你被Bob禁言"_b5},
  };
  for (const Case& c : cases) {
    Dispatch(c.major, c.body);
    EXPECT_EQ(LastChat(), c.line);
  }
}

TEST_F(GmManageTest, MuteNoticesMoveTheMutedFlagAndTheChannelBans) {
  std::vector<bool> muted;
  // The recorder keeps every call, so the comparison at the end also fails if an ignored notice
  // moves the flag. The lambda refers to a local vector; the fixture's destructor resets
  // GmNeighbours, so it does not reach the next test.
  GmNeighbours.SetMailMuted = [&](bool on) { muted.push_back(on); };
  Dispatch(kGmMajor, Body(3).Long(kOtherId).Byte(1).Long(kOwnId));
  Dispatch(kGmMajor, Body(3).Long(kOtherId).Byte(3).Long(kOwnId));  // other action: nothing
  Dispatch(kGmMajor, Body(3).Long(kOtherId).Byte(1).Long(31337));   // actor unknown: nothing
  Dispatch(kGmMajor, Body(3).Long(31337).Byte(1).Long(kOwnId));
  EXPECT_EQ(LastLog(), "此ID該角色不在線上"_b5);
  Dispatch(kGmMajor, Body(7).Byte(2).Byte(0x05).Long(10));
  EXPECT_EQ(player.ChatBans[0], 1);
  Dispatch(kGmMajor, Body(13));
  EXPECT_EQ(player.ChatBans[0], 0);
  Dispatch(kGmMajor, Body(8));
  EXPECT_EQ(LastChat(), "(系統提醒您):解除禁言"_b5);
  EXPECT_EQ(muted, (std::vector<bool>{true, true, false}));
}

// An empty answer to 15 opens a message box and keeps the old list, while an empty answer to 14
// clears the list and writes to the log. Neither asks for the first page; only an answer with
// names raises FirstPageAsks.
TEST_F(GmManageTest, NameLookUpsFillTheNameListAndShowTheForm) {
  testing_support::MessageBoxRecorder boxes;
  manage.NameList = {"old"};
  Dispatch(kGmMajor, Body(15).Word(0));
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"該伺服器沒有同名者"_b5}));
  EXPECT_EQ(manage.NameList, (std::vector<std::string>{"old"}));
  Dispatch(kGmMajor, Body(14).Word(0));
  EXPECT_TRUE(manage.NameList.empty());
  EXPECT_EQ(LastLog(), "該伺服器沒有同名者"_b5);
  EXPECT_EQ(manage.FirstPageAsks, 0u);
  Dispatch(kGmMajor, Body(14).Word(2).Long(7).Text("Ann").Long(8).Text("Bo"));
  EXPECT_EQ(manage.NameList, (std::vector<std::string>{"ID:7 姓名:Ann"_b5, "ID:8 姓名:Bo"_b5}));
  EXPECT_EQ(manage.FirstPageAsks, 1u) << "the form is asked to show its first page";
  Dispatch(kGmMajor, Body(6).Text("Ann").Long(4500007).Text("Ann"));
  EXPECT_EQ(LastLog(), "ID : 7, Role : 2, Name : Ann");
}

// Six characters are hidden behind three X's, so the line does not give away the password's length
// either.
TEST_F(GmManageTest, TheTradeLockPasswordShowsOnlyThreeCharacters) {
  Dispatch(kGmMajor, Body(27).Rest("abcSECRET"));
  EXPECT_EQ(LastLog(), "此玩家密碼為abcXXX"_b5);
  const std::string whole = std::string(1, char(kGmMajor)) + Body(27).Rest("abcSECRET").Bytes();
  const std::string logged = MessageForLog(whole);
  EXPECT_EQ(logged.find("SECRET"), std::string::npos) << logged;
  // 53 is the hex code of "S", so this catches the hidden part in a hex dump, which the search for
  // plain text would miss.
  EXPECT_EQ(logged.find("53"), std::string::npos) << logged;
}

// Several bodies begin with a complete entry and break off later, so a message must be checked to
// its end before its first entry is applied.
TEST_F(GmManageTest, CutAndOversizedMessagesChangeNothing) {
  const std::string cases[] = {
      Body(6).Text("Ann").Long(7).Text("Bob").Long(8),  // a cut entry
      Body(10).Text("Ann").Long(7).Long(9),             // no reason
      Body(11).Text("Ann").Long(7),                     // no seconds
      Body(14).Word(65535).Long(7).Text("Ann"),         // more entries than bytes
      Body(21).Long(1).Long(2),                         // a short entry
      Body(23).Byte(1).Long(7).Byte(1),                 // minutes and result missing
      Body(24).Byte(0).Long(7).Byte(1),                 // a cut address
  };
  for (const std::string& body : cases) {
    EXPECT_EQ(connect.RevMessage(kGmMajor, body), TDispatch::kShort)
        << testing_support::ToHex(body);
  }
  // The counts 2147483647 and -1 test the bound on entries: multiplying the first by an entry size
  // would overflow 32 bits, and the second is negative.
  const std::string tools[] = {
      Body(10).Long(2147483647).Text("Ann").Long(7).Word(1),
      Body(10).Long(-1),
      Body(3).Long(7).Long(1),
      Body(7).Long(7),
  };
  for (const std::string& body : tools) connect.RevMessage(kGmToolMajor, body);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(manage.NameList.empty());
  // The one row left in each list is its heading row.
  EXPECT_EQ(manage.OnlineRows.size(), 1u);
  EXPECT_EQ(manage.LetterRows.size(), 1u);
  EXPECT_EQ(manage.FirstPageAsks, 0u);
}

}  // namespace
}  // namespace gm_manage_test
