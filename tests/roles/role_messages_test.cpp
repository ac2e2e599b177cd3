// Requests and server messages of the character screens: golden bytes of every request, the
// game master's refused second slot, the name check, the creation's opening and the
// deletion's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "role_fixture.h"
#include "shell/DZ_Ground.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"

namespace role_messages_test {

using testing_support::RoleTest;

namespace {

using Texts = std::vector<std::string>;

// The tests drive the windows or SedMessage and then compare `sent`, which holds each request as
// hex text, and `notices`, where each text is followed by its display time, as in "... 2000".
// Server messages go in through Receive, also as hex text.
class RoleMessagesTest : public RoleTest {};

TEST_F(RoleMessagesTest, GoldenBytesOfTheRequests) {
  RoleRequestSources.TypedName = [] { return std::string("abc"); };
  RoleRequestSources.DeletePasswords = [] {
    return std::make_pair(std::string("abc123"), std::string("xyz789"));
  };
  connect.SedMessage(63, 2, 1);
  connect.SedMessage(63, 0, 0);
  connect.SedMessage(63, 3, 0);
  // The name follows 09 02 without a length byte, so it runs to the end of the message. The
  // deletion request carries two passwords one after the other, so each has its length in front,
  // here 06.
  connect.SedMessage(9, 2, 0);
  connect.SedMessage(35, 2, 1);
  EXPECT_EQ(sent, (Texts{"3F 02 01", "3F 00", "3F 03", "09 02 61 62 63",
                         "23 02 01 06 61 62 63 31 32 33 06 78 79 7A 37 38 39"}));
}

TEST_F(RoleMessagesTest, TheCreateRequestOfRoleOneWithAndWithoutPasswords) {
  // Either way of sending leaves the fixed filler where the kept password was.
  PlayerLogin().LoginPassword = "secret";
  creation->Open(1);
  for (int i = 0; i < 5; ++i) creation->PointClick(1, true);
  // Setting the page by hand skips the name check and the pages between, so `sent` holds nothing
  // but the create request.
  creation->Page = 4;
  creation->OkClick();
  // The repeated group 1C AF 7D 1A is a little-endian long, 0x1A7DAF1C = 444444444, sent once for
  // each of the two look codes. The five clicks on the first attribute appear as the 05 near the
  // end.
  const std::string head = "09 01 02 00 00 00 1C AF 7D 1A 1C AF 7D 1A 01 05 00 00 00 00";
  ASSERT_EQ(sent, (Texts{head}));
  EXPECT_EQ(PlayerLogin().LoginPassword, "000000");
  PlayerLogin().LoginPassword = "secret";

  sent.clear();
  // Opened with 0, the last page leads to the password window instead of sending at once. The
  // request is then the same head followed by the first and the second password, each with its
  // length.
  creation->Open(0);
  for (int i = 0; i < 5; ++i) creation->PointClick(1, true);
  creation->Page = 4;
  creation->NextClick();
  ASSERT_TRUE(passwords->Visible);
  passwords->Editor(1)->SetText("abc123");
  passwords->Editor(2)->SetText("abc123");
  passwords->Editor(3)->SetText("xyz789");
  passwords->Editor(4)->SetText("xyz789");
  creation->ConfirmPasswords();
  EXPECT_EQ(sent, (Texts{head + " 06 61 62 63 31 32 33 06 78 79 7A 37 38 39"}));
  EXPECT_EQ(PlayerLogin().LoginPassword, "000000");
  EXPECT_FALSE(creation->Visible);
  EXPECT_FALSE(passwords->Visible);
}

// Record id 120 counts as a game master and 5000 does not, so the same request for slot 2 is
// dropped first and sent later. Slots 3 and 0 and a deletion for slot 0 leave no bytes at all.
TEST_F(RoleMessagesTest, TheEnterRequestRefusesTheSecondSlotOfAGameMasterAndSlotsWithoutALayout) {
  PlayerLogin().LoginRecordId = 120;
  connect.SedMessage(63, 2, 2);
  connect.SedMessage(63, 2, 1);
  PlayerLogin().LoginRecordId = 5000;
  connect.SedMessage(63, 2, 2);
  connect.SedMessage(63, 2, 3);
  connect.SedMessage(63, 2, 0);
  connect.SedMessage(35, 2, 0);
  EXPECT_EQ(sent, (Texts{"3F 02 01", "3F 02 02"}));
}

TEST_F(RoleMessagesTest, TheNameCheckAnswers) {
  creation->Open(1);
  creation->NameEditor()->SetText("abc");
  struct Case {
    uint8_t result;
    uint8_t page;
    uint8_t waiting;
    Texts notices;
  };
  const Case cases[] = {
      {0, 2, 0, {}},
      {1, 1, 0, {std::string("名字重複使用，請重新取名！"_b5) + " 2000"}},
      {2, 1, 0, {std::string("名字不合法，請重新取名！"_b5) + " 2000"}},
      {3, 1, 1, {}},
  };
  for (const Case& c : cases) {
    // Result 0 moves the window to page 2, so each case has to start from page 1 again.
    creation->Page = 1;
    notices.clear();
    sent.clear();
    creation->NextClick();
    ASSERT_EQ(sent, (Texts{"09 02 61 62 63"}));
    ASSERT_EQ(creation->Waiting, 1);
    // Every button waits for the answer.
    creation->NextClick();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(Receive("09 03 " + testing_support::ToHex(std::string(1, char(c.result)))),
              TDispatch::kHandled);
    EXPECT_EQ(creation->Page, c.page) << int{c.result};
    EXPECT_EQ(creation->Waiting, c.waiting) << int{c.result};
    EXPECT_EQ(notices, c.notices) << int{c.result};
    // Result 3 leaves Waiting at 1, and a click in that state sends nothing. Without this reset, a
    // case placed after it would fail at the check of `sent`.
    creation->Waiting = 0;
  }
  EXPECT_EQ(Receive("09 03"), TDispatch::kShort);
}

TEST_F(RoleMessagesTest, TheCreationOpensWithTheSkipFlag) {
  PlayerLogin().LoginRecordId = 777;
  TSe_IDPassored& account = ui.AddWindow<TSe_IDPassored>();
  testing_support::ScopedGlobal<TSe_IDPassored*> accountGlobal(Se_IDPassored, &account);
  account.LoginWait = TLoginWait{true, 5};
  TGround ground;
  // Ground is set by hand to a local object, so it goes back to null right after the message and
  // never points at a dead TGround.
  Ground = &ground;
  selection->Show();
  Receive("01 03 01");
  Ground = nullptr;
  EXPECT_EQ(PlayerLogin().CharacterId, 777);
  EXPECT_EQ(ctrl.LoggedIn, 1);
  EXPECT_FALSE(selection->Visible);
  EXPECT_TRUE(creation->Visible);
  EXPECT_EQ(creation->Page, 1);
  EXPECT_EQ(creation->SkipPassword, 1);
  EXPECT_EQ(ground.PictureNumber, 1);
  EXPECT_FALSE(account.LoginWait.Active) << "the creation's answer ends the login wait";
  // A cut message changes nothing.
  creation->Hide();
  EXPECT_EQ(Receive("01 03"), TDispatch::kShort);
  EXPECT_FALSE(creation->Visible);
}

// slotCleared is compared only when the message's last byte names slot 1 or 2; the other cases are
// judged by notices and settingsDeleted alone.
struct DeleteCase {
  const char* hex;
  Texts notices;
  bool slotCleared;
  std::vector<int32_t> settingsDeleted;
};

TEST_F(RoleMessagesTest, TheDeletionAnswers) {
  PlayerLogin().LoginRecordId = 1000;
  std::vector<int32_t> deleted;
  std::vector<int32_t> mailCleared;
  RoleNeighbours.DeleteAutoPlaySettings = [&](int32_t id) { deleted.push_back(id); };
  // The deleted role's own mail folders: only a slot's role has an id.
  RoleNeighbours.ClearMailStores = [&](int32_t id) { mailCleared.push_back(id); };
  const std::string ok = std::string("角色刪除成功"_b5) + " 2000";
  const DeleteCase cases[] = {
      {"23 02 01 01", {ok}, true, {1000}},
      {"23 02 01 02", {ok}, true, {4501000}},
      // Only the two slots have a settings file.
      {"23 02 01 03", {ok}, false, {}},
      {"23 02 01 09", {ok}, false, {}},
      {"23 02 01", {ok}, false, {}},
      {"23 02 02 01", {std::string("刪除角色密碼輸入錯誤"_b5) + " 2000"}, false, {}},
      {"23 02 03 01", {std::string("刪除角色暗碼輸入錯誤"_b5) + " 2000"}, false, {}},
      {"23 02 04 01", {std::string("角色刪除失敗"_b5) + " 2000"}, false, {}},
      {"23 02 05 2A", {std::string("角色刪除失敗, 錯誤代碼: "_b5) + "42 2000"}, false, {}},
      {"23 02 00 01", {}, false, {}},
      {"23 02 06 01", {}, false, {}},
  };
  for (const DeleteCase& c : cases) {
    notices.clear();
    deleted.clear();
    // A role in slot 1 or 2, so that a clearing shows.
    const std::string hex = c.hex;
    // The first nine characters are three hex bytes with their spaces, so "23 02 01 02" leaves
    // "02". "23 02 01" has eight characters and no slot, which later becomes target 0.
    const std::string slot = hex.size() > 9 ? hex.substr(9) : std::string();
    TMessageWriter entry;
    entry.Byte(1).String("one").Byte(5);
    // The 51 zeros are the rest of an entry after the level: element 1, six longs 24, four look
    // bytes 4, two look codes 8, two more bytes 2 and six item words 12. A wrong count would shift
    // the second entry.
    entry.Bytes(std::string(51, '\0'));
    entry.Byte(2).String("two").Byte(7).Bytes(std::string(51, '\0'));
    std::string list = "\x01" + entry.bytes();
    TMessageView view(list);
    view.Seek(2);
    selection->RevRoleList(view);
    ASSERT_EQ(selection->Slot(1).Level, 5);
    ASSERT_EQ(selection->Slot(2).Level, 7);
    Receive(c.hex);
    EXPECT_EQ(notices, c.notices) << c.hex;
    EXPECT_EQ(deleted, c.settingsDeleted) << c.hex;
    const int target = slot.empty() ? 0 : std::stoi(slot, nullptr, 16);
    if (target == 1 || target == 2) {
      EXPECT_EQ(selection->Slot(target).Level == 0, c.slotCleared) << c.hex;
    }
  }
  // This list is not emptied between the cases, so it shows that in the whole run just the two
  // successful deletions cleared mail. Slot 2's id is the record id plus 4,500,000: 1000 gives
  // 4501000.
  EXPECT_EQ(mailCleared, (std::vector<int32_t>{1000, 4501000}));
  // Without a login record there is no role id to delete settings for. `deleted` is already empty
  // here, because the last case cleared it and added nothing.
  PlayerLogin().LoginRecordId = 0;
  notices.clear();
  Receive("23 02 01 01");
  EXPECT_TRUE(deleted.empty());
}

}  // namespace

}  // namespace role_messages_test
