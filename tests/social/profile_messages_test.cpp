// The personal-data messages of major 10 the emote window's profile reads and sends, and the
// emote request 32/1: the server's nickname (10/1), heart numbers (10/2, 10/3) and renames
// (10/5) reach the world list, the scene figure, the friends table and the organisation's
// members; cut messages and ids in no table change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "friends_fixture.h"
#include "guild/CY_Organ.h"
#include "social/EmotionForm.h"
#include "social/ProfileMessages.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

class ProfileMessagesTest : public FriendsScene {
 public:
  ProfileMessagesTest() {
    InstallProfileMessages(connect);
    Listed(kAnn, "Ann", 3);
    TFriendRecord record;
    record.Id = kAnn;
    record.Name = "Ann";
    window.Friends.Append(record);
    organ.OrgMemberCount = 1;
    organ.OrgMemberList[1].PlayerId = kAnn;
    organ.OrgMemberList[1].Name = "Ann";
  }
  TFriendRecord& AnnFriend() {
    return window.Friends.FriendList[static_cast<size_t>(window.Friends.FindFriendById(kAnn))];
  }

  TCY_OrganManage organ;
  TSe_EmotiomForm& emotion = h.AddWindow<TSe_EmotiomForm>();
  ScopedGlobal<TCY_OrganManage*> o1{CY_OrganManage, &organ};
  ScopedGlobal<TSe_EmotiomForm*> o2{EmotionForm, &emotion};
};

TEST_F(ProfileMessagesTest, ANicknameReachesEveryListThatHoldsThePlayer) {
  // 10/1 for Ann: "見習生" (6 bytes).
  Receive("0A 01 C1 27 09 00 06 A8 A3 B2 DF A5 CD");
  const std::string nickname = "見習生"_b5;
  EXPECT_EQ(worldList.FindById(kAnn)->Nickname, nickname);
  EXPECT_EQ(Figure(3).Nickname, nickname);
  EXPECT_EQ(AnnFriend().Nickname, nickname);
  EXPECT_EQ(organ.OrgMemberList[1].Title, nickname);
}

TEST_F(ProfileMessagesTest, TextsAreCutOnWholeCharactersAndCutMessagesChangeNothing) {
  // 15 bytes: "A" and seven two-byte characters; 14 bytes would split the last one.
  std::string hex = "0A 01 C1 27 09 00 0F 41";
  for (int k = 0; k < 7; ++k) hex += " A4 40";
  Receive(hex);
  std::string cut = "A";
  for (int k = 0; k < 6; ++k) cut += "\xA4\x40";
  EXPECT_EQ(worldList.FindById(kAnn)->Nickname, cut);

  const std::string before = worldList.FindById(kAnn)->Nickname;
  struct Case {
    const char* what;
    const char* hex;
  };
  const Case cases[] = {
      {"10/1 without its text", "0A 01 C1 27 09 00 04 41 42"},
      {"10/1 without its id", "0A 01 C1 27"},
      {"10/5 without its text", "0A 05 C1 27 09 00 05 41"},
      {"10/2 without the heart", "0A 02 C1 27 09 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receive(c.hex);
    EXPECT_EQ(worldList.FindById(kAnn)->Nickname, before);
    EXPECT_EQ(worldList.FindById(kAnn)->Name, "Ann");
    EXPECT_EQ(Figure(3).DisplayByte, 0);
  }
  // An id that no list holds changes nothing (and does not crash).
  Receive("0A 01 99 99 09 00 02 41 42");
  Receive("0A 05 99 99 09 00 02 41 42");
  Receive("0A 03 99 99 09 00 04");
  EXPECT_EQ(AnnFriend().Name, "Ann");
}

TEST_F(ProfileMessagesTest, HeartNumbersGoToTheSceneFigure) {
  Receive("0A 02 C1 27 09 00 05");
  EXPECT_EQ(Figure(3).DisplayByte, 5);
  Receive("0A 03 C1 27 09 00 04");
  EXPECT_EQ(Figure(3).DisplayByte, 4);
}

TEST_F(ProfileMessagesTest, ARenameReachesThePlayerAndEveryList) {
  Receive("0A 05 C1 27 09 00 03 42 65 6E");
  EXPECT_EQ(worldList.FindById(kAnn)->Name, "Ben");
  EXPECT_EQ(Figure(3).Name, "Ben");
  EXPECT_EQ(AnnFriend().Name, "Ben");
  EXPECT_EQ(organ.OrgMemberList[1].Name, "Ben");
  EXPECT_EQ(player.Name, "Me");
  // The player's own id renames the player.
  Receive("0A 05 21 A1 07 00 03 4E 65 77");
  EXPECT_EQ(player.Name, "New");
}

TEST_F(ProfileMessagesTest, TheProfileRequestsCarryTheStoredBytes) {
  player.Title = "見習生"_b5;
  player.DisplayByte = 7;
  player.Emotions = {2, 90, 3, 21};
  connect.SedMessage(kProfileMajor, kProfileData, 0);
  connect.SedMessage(kProfileMajor, kProfileSaved, 0);
  emotion.LastEmoteCode = 105;
  connect.SedMessage(kEmoteMajor, kEmoteShow, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"0A 02 07 02 5A 03 15", "0A 03", "20 01 69"}));
}

}  // namespace
}  // namespace friends_test
