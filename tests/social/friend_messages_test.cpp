// The friends table as the server's messages change it, and the bytes of every friend
// request: the whole list (14/5), one friend added (14/11), changed (14/8), renamed second
// text (14/7) and removed (14/4), the notices, and cut messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "friends_fixture.h"
#include "net/DZ_BasicConnect.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

using testing_support::HexBytes;

// One record of a 14/5 list (the whole shape) or, shorter, of 14/8 and 14/11.
std::string Record(int32_t id, const std::string& name,
                   TFriendFields::TShape shape = TFriendFields::TShape::kWhole, int32_t look1 = 0,
                   int32_t look2 = 0, uint8_t vip = 0) {
  // The shorter shapes are prefixes of the whole record, so one writer serves all three and
  // returns early. With a name of n bytes the record takes 24 + n bytes through the nickname, 28 +
  // n through the second text and 29 + n whole.
  TMessageWriter m;
  m.Long(id).Bytes(std::string(1, static_cast<char>(name.size()))).Bytes(name);
  // In order: level 30, career 2, rebirth 1, element 3, body type 2 and Figure2 5, then the two
  // look numbers. The field-by-field test below expects these same values, so change both
  // together.
  m.Byte(30).Byte(2).Byte(1).Byte(3).Byte(2).Byte(5).Long(look1).Long(look2);
  m.Byte(4).Bytes("nick");
  if (shape == TFriendFields::TShape::kThroughNickname) return m.Take();
  m.Byte(3).Bytes("sec");
  if (shape == TFriendFields::TShape::kThroughSecondText) return m.Take();
  m.Byte(vip);
  return m.Take();
}

// The sub-code travels as the first byte of the body; the major code is passed apart from it.
std::string Sub(uint8_t sub, const std::string& rest) {
  return std::string(1, static_cast<char>(sub)) + rest;
}

class FriendMessages : public FriendsScene {
 public:
  // Hands the message straight to the connection and returns its verdict, so a test can tell a
  // handled message from a short one.
  TDispatch Rev(uint8_t sub, const std::string& rest) {
    return connect.RevMessage(kFriendMajor, Sub(sub, rest));
  }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    // The bound is inclusive because FriendCount leaves out record 0, the service contact: a count
    // of 2 yields three ids.
    for (int r = 0; r <= window.Friends.FriendCount; ++r)
      ids.push_back(window.Friends.FriendList[static_cast<size_t>(r)].Id);
    return ids;
  }
};

TEST_F(FriendMessages, TheWholeListReplacesTheTable) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;  // the records of the message, in order
    int count;
    uint8_t contactLevel;  // record 0's level: 30 when the message carried the contact
    int32_t lastId;
  };
  std::vector<int32_t> many;
  // Ids 700001 to 700051, one more than the table takes, so the last one kept is 700050.
  for (int k = 1; k <= 51; ++k) many.push_back(700000 + k);
  const Case cases[] = {
      {"the sub-code alone", {}, 0, 0, 100},
      {"the service contact first", {100, kAnn, kBob}, 2, 30, kBob},
      {"the service contact mid-list starts the count again", {kAnn, kBob, 101, kCat}, 1, 30, kCat},
      {"51 records keep 50", many, 50, 0, 700050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the level 30 that a contact record left in one case could satisfy or spoil the
    // check of the next.
    window.Friends.Clear();
    std::string rest;
    for (int32_t id : c.ids) rest += Record(id, "N" + std::to_string(id % 100));
    EXPECT_EQ(Rev(5, rest), TDispatch::kHandled);
    EXPECT_EQ(window.Friends.FriendCount, c.count);
    EXPECT_EQ(window.Friends.FriendList[0].Level, c.contactLevel);
    // With a count of 0 this looks at record 0 itself, which is why the empty message expects id
    // 100. In the mid-list case 101 restarts the count, so kCat lands in record 1 and is the last.
    EXPECT_EQ(window.Friends.FriendList[static_cast<size_t>(c.count)].Id, c.lastId);
  }
}

TEST_F(FriendMessages, AListRecordCarriesEveryFieldAndKeepsTheFlags) {
  // Set before the message because a list record has no field for either flag; finding 1
  // afterwards shows that the rewrite left them alone.
  window.Friends.FriendList[1].NewMail = 1;
  window.Friends.FriendList[1].Checked = 1;
  Rev(5, Record(kAnn, "Ann", TFriendFields::TShape::kWhole, 123456789, 1, 7));
  const TFriendRecord& ann = window.Friends.FriendList[1];
  EXPECT_EQ(ann.Id, kAnn);
  EXPECT_EQ(ann.Name, "Ann");
  EXPECT_EQ(ann.Level, 30);
  EXPECT_EQ(ann.Career, 2);
  EXPECT_EQ(ann.Rebirth, 1);
  EXPECT_EQ(ann.Element, 3);
  EXPECT_EQ(ann.BodyType, 2);
  EXPECT_EQ(ann.Figure2, 5);
  EXPECT_EQ(ann.Nickname, "nick");
  EXPECT_EQ(ann.SecondText, "sec");
  EXPECT_EQ(ann.VipLevel, 7);
  EXPECT_EQ(ann.NewMail, 1);
  EXPECT_EQ(ann.Checked, 1);
  // A look number is read as nine decimal digits, highest first, so 1 becomes eight zeros and a 1.
  EXPECT_EQ(LookDigits(ann.Look1), (std::array<uint8_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(LookDigits(ann.Look2), (std::array<uint8_t, 9>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(FriendMessages, NamesAreCutToFourteenBytesOnWholeCharacters) {
  // The fourteenth byte would be the first half of a two-byte character, so the cut falls back to
  // the 13 letters.
  const std::string name = "abcdefghijklm"_b5 + std::string("路人"_b5);  // 13 + 4 bytes
  Rev(5, Record(kAnn, name));
  EXPECT_EQ(window.Friends.FriendList[1].Name, "abcdefghijklm");
}

TEST_F(FriendMessages, ACutMessageChangesNothing) {
  Friends(2);
  const std::vector<int32_t> before = Ids();
  const std::string whole = Record(kAnn, "Ann") + Record(kBob, "Bob");
  // Only the second record is cut, in its second text; Ann's is complete and still must not be
  // stored. A list is taken whole or not at all.
  EXPECT_EQ(Rev(5, whole.substr(0, whole.size() - 3)), TDispatch::kShort);
  // Nine bytes hold the id, the name with its length, and the level, then the message ends.
  EXPECT_EQ(Rev(11, Record(kCat, "Cat", TFriendFields::TShape::kThroughNickname).substr(0, 9)),
            TDispatch::kShort);
  // Three of the four id bytes.
  EXPECT_EQ(Rev(4, HexBytes("C1 27 09")), TDispatch::kShort);
  EXPECT_EQ(Ids(), before);
}

TEST_F(FriendMessages, OneFriendAddedChangedOrGivenASecondText) {
  Friends(2);
  const int32_t second = window.Friends.FriendList[2].Id;
  // Gives the next message something to erase: the 14/11 record stops at the nickname and brings
  // no second text.
  window.Friends.FriendList[2].SecondText = "old";
  // 14/11 for a friend rewrites it and empties its second text; a new id is appended.
  Rev(11, Record(second, "Two", TFriendFields::TShape::kThroughNickname));
  EXPECT_EQ(window.Friends.FriendCount, 2);
  EXPECT_EQ(window.Friends.FriendList[2].Name, "Two");
  EXPECT_EQ(window.Friends.FriendList[2].SecondText, "");
  Rev(11, Record(kCat, "Cat", TFriendFields::TShape::kThroughNickname));
  EXPECT_EQ(window.Friends.FriendCount, 3);
  EXPECT_EQ(window.Friends.FriendList[3].Id, kCat);
  // 14/8 for an unknown id changes nothing; for a friend it rewrites the record.
  Rev(8, Record(kBob, "Bob", TFriendFields::TShape::kThroughSecondText));
  EXPECT_EQ(window.Friends.FriendCount, 3);
  // Index 0 means not found here; a friend's own index starts at 1.
  EXPECT_EQ(window.Friends.FindFriendById(kBob), 0);
  Rev(8, Record(kCat, "Kat", TFriendFields::TShape::kThroughSecondText));
  EXPECT_EQ(window.Friends.FriendList[3].Name, "Kat");
  EXPECT_EQ(window.Friends.FriendList[3].SecondText, "sec");
  // 14/7: the world list entry and every record of the id.
  Listed(kCat, "Kat");
  // The id 600003 with its lowest byte first, then the text's length 3 and the text.
  Rev(7, HexBytes("C3 27 09 00 03") + "new");
  EXPECT_EQ(window.Friends.FriendList[3].SecondText, "new");
  EXPECT_EQ(worldList.FindById(kCat)->DoorplateText, "new");
}

TEST_F(FriendMessages, FriendsPastFiftyHaveNoPlace) {
  // Fills the table so that both ways of gaining a friend, 14/11 and an accepted request (14/3
  // with result 1), meet a full one.
  Friends(kMaxFriends);
  Rev(11, Record(kCat, "Cat", TFriendFields::TShape::kThroughNickname));
  EXPECT_EQ(window.Friends.FriendCount, kMaxFriends);
  EXPECT_EQ(window.Friends.FindFriendById(kCat), 0);
  // Ann is listed so that a full table, not a missing world list entry, is what keeps her out.
  Listed(kAnn, "Ann");
  Rev(3, HexBytes("C1 27 09 00 01"));
  EXPECT_EQ(window.Friends.FriendCount, kMaxFriends);
}

TEST_F(FriendMessages, RemovingTheSecondOfThree) {
  Friends(3);
  Rev(4, HexBytes("62 AE 0A 00"));  // 700002
  // The third friend moves up into the gap, leaving no hole among the counted records, and the
  // place he left gets id 0.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{100, 700001, 700003}));
  EXPECT_EQ(window.Friends.FriendList[3].Id, 0);
  // The notice names the removed friend; a name read from record 2 after the shift would be F3.
  EXPECT_EQ(LastNotice().Text, "玩家 "_b5 + "F2" + " 退出好友名單"_b5);
  EXPECT_EQ(LastNotice().Ms, 2000);
  // Empties the notices so that the check below sees only what removing an unknown id causes,
  // which is nothing.
  notices.LineCount = 0;
  Rev(4, HexBytes("C1 27 09 00"));
  EXPECT_EQ(window.Friends.FriendCount, 2);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(FriendMessages, TheResultOfTheOwnRequest) {
  struct Case {
    uint8_t result;
    std::string notice;
    int count;
  };
  const Case cases[] = {
      {1, "玩家 "_b5 + "Ann" + " 接受好友的邀請"_b5, 1},
      {2, "玩家 "_b5 + "Ann" + " 拒絕加入好友"_b5, 0},
      {3, "玩家 "_b5 + "Ann" + " 無回應"_b5, 0},
      {4, "玩家 "_b5 + "Ann" + "對方忙碌中"_b5, 0},
  };
  TWorldPlayer& ann = Listed(kAnn, "Ann");
  ann.Level = 42;
  // Zeroed first so that only the digits set here count: places 0 to 8 make Look1 123456789, and
  // the 4 in place 26 is the last digit of Look2.
  ann.LookPattern.fill(0);
  for (size_t k = 0; k < 9; ++k) ann.LookPattern[k] = static_cast<uint8_t>(k + 1);
  ann.LookPattern[26] = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // Result 1 appends Ann, and the refusals after it expect an empty table.
    window.Friends.Clear();
    Rev(3, HexBytes("C1 27 09 00") + std::string(1, static_cast<char>(c.result)));
    EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{c.notice, 2000}));
    EXPECT_EQ(window.Friends.FriendCount, c.count);
    EXPECT_EQ(window.TargetId, 0);
  }
  window.Friends.Clear();
  // The message holds just the id and the result, so the name, level and looks checked below must
  // come from Ann's world list entry.
  Rev(3, HexBytes("C1 27 09 00 01"));
  const TFriendRecord& added = window.Friends.FriendList[1];
  EXPECT_EQ(added.Name, "Ann");
  EXPECT_EQ(added.Level, 42);
  EXPECT_EQ(added.Look1, 123456789);
  EXPECT_EQ(added.Look2, 4);
}

TEST_F(FriendMessages, TheServersNotices) {
  struct Case {
    uint8_t sub;
    std::string text;
    int32_t ms;
  };
  const Case cases[] = {
      {6, "好友信箱已滿!!"_b5, 2000},
      {10, "寄出的信件已經滿了"_b5, 2000},
      {12, "對方好友已經滿了"_b5, 1500},
      {15, "對方在小遊戲中，無法與您結交好友"_b5, 1500},
  };
  for (const Case& c : cases) {
    // These notices have no body: the sub-code is the whole message, and it alone picks the text
    // and how long it shows.
    Rev(c.sub, "");
    EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{c.text, c.ms}));
  }
}

// Each expected string begins with the major code and the sub-code, 0E being 14, and the order is
// that of the calls below.
TEST_F(FriendMessages, TheRequestsBytes) {
  Listed(kBob, "Bob", 1);
  window.RequestFriend(Figure(1));
  Listed(kCat, "Cat", 2);
  window.RevFriendRequest(kCat);
  // Answers the request received just before, so the message carries kCat's id and a closing 01.
  window.AcceptFriendRequest();
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  window.Refresh();
  // Deleting sends nothing yet; it asks in the speaker box, and 0E 04 goes out on OK. The box's
  // buttons show only once its text is out, hence the wait.
  window.DeleteFriendClick(1);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  // The two state clicks together add a single message, 05 07 02.
  window.StateButtonClick(0);
  window.StateButtonClick(3);
  EXPECT_EQ(sent, (std::vector<std::string>{"0E 02 C2 27 09 00", "0E 03 C3 27 09 00 01",
                                            "0E 04 C1 27 09 00", "05 07 02"}));
}

TEST_F(FriendMessages, NothingIsSentOutsideTheGame) {
  // The window asks through a callback that reads this member at each call, so changing it after
  // construction is enough.
  inGame = false;
  Listed(kBob, "Bob", 1);
  window.RequestFriend(Figure(1));
  window.RevFriendRequest(kBob);
  window.AcceptFriendRequest();
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace friends_test
