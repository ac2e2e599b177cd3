// The chat's server messages: the lines of major 2 with the switches on and off, the cuts,
// the cross-server line, the notices, the prize announcement, the experience notice 89/1,
// and cut messages that change nothing.
#include <gtest/gtest.h>

#include <string>

#include "chat_fixture.h"
#include "net/MessageManifest.h"

namespace chat_messages_test {
namespace {

using namespace chat_testing;
using testing_support::HexBytes;

// Builds a message body: the sub-code, the speaker's id in four bytes with the lowest first, then
// the text. Speaker 600001 is 0x000927C1 and goes out as C1 27 09 00.
std::string Spoken(uint8_t sub, int32_t speaker, const std::string& text) {
  std::string m(1, static_cast<char>(sub));
  for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((speaker >> (8 * i)) & 0xFF));
  return m + text;
}

// Each line is sent twice, first with only its own switch off and then with all on, so a drop can
// only come from that switch. Subs 6 and 7 share switch 4.
TEST_F(ChatTest, PlayerLinesFollowTheirSwitches) {
  struct Case {
    uint8_t sub;
    int switchOff;  // the channel window's switch that drops it
    std::string line;
  } cases[] = {
      {1, 5, "(全)Bob:hi"_b5}, {2, 1, "(輕)Bob:hi"_b5}, {3, 2, "(密)Bob:hi"_b5},
      {5, 3, "(隊)Bob:hi"_b5}, {6, 4, "(組)Bob:hi"_b5}, {7, 4, "(盟)Bob:hi"_b5},
  };
  for (const Case& c : cases) {
    channels.Switches.fill(1);
    channels.Switches[static_cast<size_t>(c.switchOff)] = 0;
    window.List->ClearAll();
    Dispatch(2, Spoken(c.sub, kOtherId, "hi"));
    EXPECT_TRUE(window.List->Items.empty()) << int(c.sub);
    channels.Switches.fill(1);
    Dispatch(2, Spoken(c.sub, kOtherId, "hi"));
    EXPECT_EQ(LastLine(), c.line) << int(c.sub);
  }
  // The GM line has no checks.
  channels.Switches.fill(0);
  Dispatch(2, Spoken(4, kOtherId, "hi"));
  EXPECT_EQ(LastLine(), "(GM)Bob:hi");
}

// The same message is dropped while no GmEarphone callback is installed and shown once the
// callback returns true.
TEST_F(ChatTest, AGmPlayerHearsAllServerOnlyWithTheEarphoneBox) {
  player.Id = 200;  // a game master
  Dispatch(2, Spoken(1, kOtherId, "hi"));
  EXPECT_TRUE(window.List->Items.empty());
  ChatNeighbours.GmEarphone = [] { return true; };
  Dispatch(2, Spoken(1, kOtherId, "hi"));
  EXPECT_EQ(LastLine(), "(全)Bob:hi"_b5);
}

// The double-byte character takes bytes 60 and 61, so a cut at exactly 60 would split it; the
// whole character goes and 59 bytes remain. The same text from speaker 123 is kept in full, and so
// is the 70-byte announcement of sub 11.
TEST_F(ChatTest, OrdinaryTextsAreCutToSixtyBytesOnAWholeCharacter) {
  window.List->SetBounds(50, 14, 800, 60);  // one line holds it all
  const std::string longText = std::string(59, 'a') + std::string("中"_b5) + "bbbbbbbbbb";
  Dispatch(2, Spoken(1, kOtherId, longText));
  EXPECT_EQ(LastLine(), "(全)Bob:"_b5 + std::string(59, 'a'));
  Dispatch(2, Spoken(1, kGmId, longText));
  EXPECT_EQ(window.List->Messages.back().Text, "邱比特123號吶喊:"_b5 + longText);
  // Announcement pieces: cut for an ordinary speaker only.
  Dispatch(2, Spoken(11, 0, std::string(70, 'x')));
  EXPECT_EQ(window.List->Messages.back().Text, "(系統公告):"_b5 + std::string(70, 'x'));
}

// Speaker 777777 is not in the world list, so his team line is dropped, while the player's own
// line is shown under his name. A blacklisted line shows up as the last line staying unchanged.
TEST_F(ChatTest, ATeamLineNeedsAListedSpeakerAndBlackListedOnesAreDropped) {
  Dispatch(2, Spoken(5, 777777, "hi"));
  EXPECT_TRUE(window.List->Items.empty());
  Dispatch(2, Spoken(5, kOwnId, "hi"));
  EXPECT_EQ(LastLine(), "(隊)Me:hi"_b5);
  ChatNeighbours.IsBlacklisted = [](int32_t id, const std::string& name) {
    return id == kOtherId && name == "Bob";
  };
  Dispatch(2, Spoken(2, kOtherId, "no"));
  EXPECT_EQ(LastLine(), "(隊)Me:hi"_b5);
}

// After the speaker, sub 10 carries a name length, the name, a colour byte and the text. Colour 1
// adds the prefix and cuts the 70 bytes to 60; colour 2 does neither. The literals are split
// because "\x03Ann" would read the A as one more hex digit of the escape.
TEST_F(ChatTest, CrossServerLinesTakeTheirColourByte) {
  options.Steps[7] = 3;
  const std::string withPrefix = Spoken(10, 42, "") +
                                 "\x03"
                                 "Ann"
                                 "\x01" +
                                 std::string(70, 'z');
  Dispatch(2, withPrefix);
  EXPECT_EQ(window.List->Messages.back().Text, "(跨)Ann:"_b5 + std::string(60, 'z'));
  EXPECT_EQ(LastColour(), 1);
  const std::string plain = Spoken(10, 42, "") +
                            "\x03"
                            "Ann"
                            "\x02" +
                            std::string(70, 'z');
  Dispatch(2, plain);
  EXPECT_EQ(window.List->Messages.back().Text, "Ann:" + std::string(70, 'z'));
  EXPECT_EQ(LastColour(), 2);
  // A name length past the end drops the message.
  const size_t before = window.List->Messages.size();
  // The length byte claims 240 bytes, but only three follow.
  Dispatch(2, Spoken(10, 42, "") +
                  "\xF0"
                  "Ann");
  EXPECT_EQ(window.List->Messages.size(), before);
}

TEST_F(ChatTest, NoticesRemindersAndThePause) {
  Dispatch(2, HexBytes("0d04"));
  EXPECT_TRUE(Notices().empty());
  Dispatch(2, HexBytes("0d01"));
  EXPECT_EQ(Notices().back(), "您關閉全頻，無法全頻發話"_b5);
  // An empty text adds no notice, so the count stays at the one from sub 13.
  Dispatch(2, Spoken(16, 0, ""));
  EXPECT_EQ(Notices().size(), 1u);
  Dispatch(2, Spoken(16, 0, "server says"));
  EXPECT_EQ(Notices().back(), "server says");
  Dispatch(2, Spoken(0, 0, ""));
  EXPECT_TRUE(window.List->Items.empty());
  Dispatch(2, Spoken(0, 0, "welcome"));
  EXPECT_EQ(LastLine(), "(系統提醒您):welcome"_b5);
  EXPECT_EQ(window.TickerQueue.back(), "(系統提醒您):welcome"_b5);
  // Sub 12 has no speaker id: its text follows the sub-code directly.
  Dispatch(2,
           "\x0c"
           "plain reminder");
  EXPECT_EQ(LastLine(), "(系統提醒您):plain reminder"_b5);
  Dispatch(2, Spoken(14, kOtherId, "said"));
  EXPECT_EQ(LastLine(), "said");
  Dispatch(2, "\x08");
  EXPECT_TRUE(bar.AnnouncementPause);
  // Sub-codes 9 and above 16 are ignored.
  const size_t lines = window.List->Items.size();
  Dispatch(2, Spoken(9, kOtherId, "x"));
  Dispatch(2, Spoken(17, kOtherId, "x"));
  EXPECT_EQ(window.List->Items.size(), lines);
  // The length is given because the zero in second place would otherwise end the string: two code
  // bytes and five letters make 7.
  Dispatch(2, std::string("\x0f\x00"
                          "prize",
                          7));
  EXPECT_EQ(window.BannerQueue.back(), "prize");
}

// The colour byte is an index into LineColours. The last check keeps the match meaningful: entries
// 1 and 2 must differ.
TEST_F(ChatTest, SubTenColourOneDrawsInTheColourOfByteOne) {
  const std::string line = Spoken(10, 42, "") +
                           "\x01"
                           "A"
                           "\x01"
                           "t";
  Dispatch(2, line);
  EXPECT_EQ(window.List->LineColours[LastColour()], window.List->LineColours[1]);
  EXPECT_NE(window.List->LineColours[1], window.List->LineColours[2]);
}

// The steps change after the window is built, so the line's arrival has to refresh the table:
// Steps[3] feeds entry 2 and Steps[7] entry 1.
TEST_F(ChatTest, ChannelColoursComeFromTheOptionsBeforeTheLine) {
  options.Steps[3] = 2;  // local
  Dispatch(2, Spoken(2, kOtherId, "hi"));
  EXPECT_EQ(window.List->LineColours[2], ChatColour(2));
  options.Steps[7] = 8;  // all-server
  Dispatch(2, Spoken(1, kOtherId, "hi"));
  EXPECT_EQ(window.List->LineColours[1], ChatColour(8));
}

// The bytes are the sub-code, the kind and a four-byte amount, lowest byte first: e8 03 00 00 is
// 0x3E8, or 1000. Kind 1 reaches the list, the rising word and the ticker; kind 2 leaves the list
// empty.
TEST_F(ChatTest, TheExperienceNoticeShowsOnlyForKindOne) {
  std::string risen;
  ChatNeighbours.ShowRisingWord = [&risen](const std::string& word) { risen = word; };
  Dispatch(89, HexBytes("0102e8030000"));
  EXPECT_TRUE(window.List->Items.empty());
  Dispatch(89, HexBytes("0101e8030000"));
  EXPECT_EQ(LastLine(), "Me 得到經驗值:1000"_b5);
  EXPECT_EQ(risen, "ExpUP");
  EXPECT_EQ(window.TickerQueue.back(), "Me 得到經驗值:1000"_b5);
}

// Each message ends inside a field: a speaker id with two of its four bytes, a notice without its
// code, an amount with two of four bytes, and a sub 10 with nothing after it.
TEST_F(ChatTest, ACutMessageChangesNothing) {
  Dispatch(2, HexBytes("01c127"));
  Dispatch(2, HexBytes("0d"));
  Dispatch(89, HexBytes("0101e803"));
  Dispatch(2, HexBytes("0a"));
  EXPECT_TRUE(window.List->Items.empty());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(ChatTest, TheChatFamilyIsInstalledWhole) {
  const std::vector<std::string> missing = MissingBuiltCodes(connect);
  for (const std::string& line : missing)
    EXPECT_EQ(line.rfind("chat:", 0), std::string::npos) << line;
  // The builders refuse again behind the bar when a switch is off.
  channels.Switches[1] = 0;
  // Setting the text directly skips the bar's own sending path, so only the builder can refuse.
  // The refused sub 2 leaves the text pending, and sub 7, which switch 1 does not govern, then
  // sends it as 68 69.
  bar.PendingText = "hi";
  connect.SedMessage(2, 2, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices().back(), "您關閉輕頻，無法輕頻發話"_b5);
  connect.SedMessage(2, 7, 0);
  EXPECT_EQ(sent.back(), "02 07 68 69");
}

}  // namespace
}  // namespace chat_messages_test
