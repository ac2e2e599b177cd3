/*
 * Drives the login, account name and password windows as a player would and feeds server messages
 * to the connection as hex bytes, then checks what comes out. Requests land in `sent`, short
 * notices in `notices` as text and duration, and the closing prompt in `prompt` and `buttons`, so
 * no server is needed. The message handlers find the windows through global pointers, which a test
 * has to set before it calls Receive. Those pointers, the login wait and the neighbour callbacks
 * outlive a single test, so the fixture sets them up afresh and clears them again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "platform/locale.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_SessionMessages.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginMessages.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/virtual_keys.h"

namespace login_windows_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// The login windows on the toolkit with the controller, the connection (the login road's
// family installed, requests caught) and a transport for the handlers' closing prompt.
class LoginWindowsTest : public ::testing::Test {
 protected:
  // Starts the test with no notice callbacks at all; SetUp then fills in the one that records.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  LoginWindowsTest() : transport(ctrl, connect, memo) {}

  // Points the globals at this fixture's objects and resets the login data. The handlers are
  // installed before any message can be dispatched, and the context gives them the controller, the
  // transport and the memo they work on.
  void SetUp() override {
    memo.SetEcho(false);
    FCtrl = &ctrl;
    FConnect = &connect;
    SessionOpen = true;
    PlayerLogin() = TPlayerLogin{};
    ClearLoginWait();
    InstallLoginMessages(connect);
    connect.SetSendSink([this](std::string m) { sent.push_back(std::move(m)); });
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
    transport.Hooks.ShowClosingPrompt = [this](const std::string& text, bool) { prompt = text; };
    transport.Hooks.SetClosingButtons = [this](const TClosingButtons& b) { buttons = b; };
    // Text and duration are joined into one string, so "…/2000" in a test checks both at once.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + "/" + std::to_string(ms));
    };
  }
  // The windows, controller and connection end with the fixture, and the callbacks in
  // LoginNeighbours often capture a test's local variables by reference. Left in place, either
  // would be a dangling pointer for the next test.
  void TearDown() override {
    Se_IDPassored = nullptr;
    SetAccountForm = nullptr;
    Se_ChangePassWordForm = nullptr;
    FCtrl = nullptr;
    FConnect = nullptr;
    SessionOpen = false;
    LoginNeighbours = TLoginNeighbours{};
    ClearLoginWait();
  }

  // Makes a new window at every call and points the global at the newest, so a loop can start each
  // case with a fresh one. The global is set before Show.
  TSe_IDPassored& Account() {
    auto& window = harness.AddWindow<TSe_IDPassored>();
    Se_IDPassored = &window;
    window.Show();
    return window;
  }
  void Receive(const std::string& hex) { testing_support::DispatchHex(connect, hex); }

  testing_support::TempFolder folder{true};
  testing_support::UIHarness harness;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  // Has to stay below the controller, connection and memo, which its constructor is given.
  TTransport transport;
  std::vector<std::string> sent;
  std::vector<std::string> notices;
  std::string prompt;
  TClosingButtons buttons;
};

// After four leading bytes come the account and the password, each behind a length byte. The rest
// carries the size of Item.Dat as text: a length, the random byte, then the digits XORed with that
// byte. For 12345 bytes and 0x5A, '1' (31) becomes 6B and '5' (35) becomes 6F. Without the file
// the length is 0 and only the random byte follows.
TEST_F(LoginWindowsTest, TheLoginRequestsBytes) {
  const struct {
    bool itemData;
    const char* hex;
  } cases[] = {
      {true, "3F 04 9F 04 06 44 45 4D 4F 30 31 06 61 62 63 31 32 33 05 5A 6B 68 69 6E 6F"},
      {false, "3F 04 9F 04 06 44 45 4D 4F 30 31 06 61 62 63 31 32 33 00 5A"},
  };
  for (const auto& c : cases) {
    if (c.itemData) folder.Write("Data/Item.Dat", std::string(12345, 'x'));
    TSe_IDPassored& window = Account();
    window.AccountField->SetText("DEMO01");
    window.PasswordField->SetText("abc123");
    // Fixes the one random byte of the request; otherwise the expected bytes would change from run
    // to run.
    harness.clock.ScriptRandom({0x5A});
    window.Login();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ToHex(sent[0]), c.hex);
    EXPECT_TRUE(window.PasswordField->Text.empty());
    EXPECT_FALSE(window.Visible);
    EXPECT_TRUE(window.LoginWait.Active);
    EXPECT_EQ(PlayerLogin().LoginAccount, "DEMO01");
    // The next case expects exactly one request and, without item data, no file left over from
    // this one.
    sent.clear();
    std::filesystem::remove(folder.path() / "Data" / "Item.Dat");
  }
}

TEST_F(LoginWindowsTest, TypedLettersAreUpperCaseAndLoginTurnsOAfterWRIntoZero) {
  TSe_IDPassored& window = Account();
  harness.input.SetFocusObject(window.AccountField);
  // Typing turns the letters to capitals at once, but an O stays an O until Login, which writes
  // the changed name back into the field as well as sending it.
  harness.Type("wr1o2o");
  EXPECT_EQ(window.AccountField->Text, "WR1O2O");
  window.PasswordField->SetText("pw");
  window.Login();
  EXPECT_EQ(window.AccountField->Text, "WR1020");
  ASSERT_EQ(sent.size(), 1u);
  // Offset 4 is the account's length byte, so 7 characters cover the length and the six letters.
  EXPECT_EQ(sent[0].substr(4, 7), "\x06WR1020");
}

TEST_F(LoginWindowsTest, TheAccountIsSentTrimmedAndTheLocalChecksRefuse) {
  TSe_IDPassored& window = Account();
  window.AccountField->SetText(" DEMO01 ");
  window.PasswordField->SetText("pw");
  window.Login();
  ASSERT_EQ(sent.size(), 1u);
  // The literal is split because D is a hex digit: written in one piece, the escape would swallow
  // the D and E that follow the 06.
  EXPECT_EQ(sent[0].substr(4, 7),
            "\x06"
            "DEMO01");
  // The login that went through hid the window, so it is shown again for the refused attempts.
  // Neither the two-letter account nor the empty password may add a request, which is why the
  // count stays at 1.
  window.Show();
  window.AccountField->SetText("AB");
  window.PasswordField->SetText("pw");
  window.Login();
  window.AccountField->SetText("DEMO01");
  window.PasswordField->Clear();
  window.Login();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(notices, (std::vector<std::string>{std::string("帳號輸入不正確"_b5) + "/3000",
                                               std::string("未輸入密碼"_b5) + "/3000"}));
}

TEST_F(LoginWindowsTest, RememberedAccountsKeepFiveTheNewestFirst) {
  folder.Write("user/AccountList.dat", "A1\r\nA2\r\nA3\r\nA4\r\nA5\r\nA6\r\n");
  TSe_IDPassored& window = Account();
  // The file holds six accounts, but only the first five are taken.
  EXPECT_EQ(window.AccountField->DropList->GetCount(), 5);
  window.ToggleRemember();
  window.AccountField->SetText("NEW1");
  window.RememberAccount();
  // The new name goes in front and A5 falls off the end to keep the list at five.
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "NEW1\r\nA1\r\nA2\r\nA3\r\nA4\r\n");
  window.AccountField->SetText("A3");
  window.RememberAccount();
  // A name already in the list moves to the front and is not added twice, so nothing falls off
  // this time.
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "A3\r\nNEW1\r\nA1\r\nA2\r\nA4\r\n");
  window.ToggleRemember();
  window.AccountField->SetText("OTHER");
  window.RememberAccount();
  // With remembering switched off again, the call leaves the file as it was.
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "A3\r\nNEW1\r\nA1\r\nA2\r\nA4\r\n");
}

// Two clients in one folder: each read the list when its window came up; what one saved
// meanwhile must survive the other's save and the other's right-click removal.
TEST_F(LoginWindowsTest, AnotherClientsRememberedAccountIsKept) {
  folder.Write("user/AccountList.dat", "A1\r\nA2\r\n");
  TSe_IDPassored& first = Account();
  auto& second = harness.AddWindow<TSe_IDPassored>();
  second.Show();
  first.ToggleRemember();
  second.ToggleRemember();
  first.AccountField->SetText("ONE");
  first.RememberAccount();
  second.AccountField->SetText("TWO");
  second.RememberAccount();
  // The second window read its list before ONE was saved, so ONE can only be here because saving
  // starts from what the file holds now.
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "TWO\r\nONE\r\nA1\r\nA2\r\n");
  // The first still shows ONE, A1, A2: forgetting A1 keeps TWO.
  first.AccountField->RemoveItem(1);
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "TWO\r\nONE\r\nA2\r\n");
}

// Forgetting the last remembered account hides the drop-down's arrow; the next account
// remembered (or another client's, read at the next show) brings it back.
TEST_F(LoginWindowsTest, TheArrowComesBackWhenTheListGetsAnEntry) {
  folder.Write("user/AccountList.dat", "A1\r\n");
  TSe_IDPassored& window = Account();
  TAccountList& list = *window.AccountField;
  list.RemoveItem(0);
  EXPECT_FALSE(list.ArrowButton->Visible);
  // Removing the last entry deletes the file; no empty one stays behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "user" / "AccountList.dat"));
  window.ToggleRemember();
  list.SetText("NEW1");
  window.RememberAccount();
  EXPECT_TRUE(list.ArrowButton->Visible);
  EXPECT_EQ(list.DropList->GetCount(), 1);

  list.RemoveItem(0);
  EXPECT_FALSE(list.ArrowButton->Visible);
  // Written behind the window's back; hiding and showing it again is what makes it read the file.
  folder.Write("user/AccountList.dat", "OTHER\r\n");
  window.Hide();
  window.Show();
  EXPECT_TRUE(list.ArrowButton->Visible);
}

TEST_F(LoginWindowsTest, ACardNumberIsQuestionedOnlyOnAChineseSystem) {
  int asked = 0;
  LoginNeighbours.AskChoice = [&](const std::string&, const std::string&,
                                  std::function<void(int)>) { ++asked; };
  TSe_IDPassored& window = Account();
  {
    // The block ends this locale before the next one is set, so the two never overlap. Under the
    // Chinese one the question comes and the field is emptied; under the English one the account
    // stays and the focus goes on to the password.
    testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_TW.UTF-8");
    window.AccountField->SetText("TH123456");
    window.AccountEntered();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.AccountField->Text.empty());
  }
  testing_support::ScopedEnv locale(platform::kLocaleEnv, "en_US.UTF-8");
  window.AccountField->SetText("TH123456");
  window.AccountEntered();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window.AccountField->Text, "TH123456");
  EXPECT_EQ(harness.input.FFocusedObject, window.PasswordField);
}

TEST_F(LoginWindowsTest, ARefusalBringsTheWindowBackEmptyAndEndsTheWait) {
  TSe_IDPassored& window = Account();
  // The three refusals differ only in their text. Each has to show the window again with both
  // fields empty and stop the wait, or the time-out message would follow a login that was already
  // answered.
  const struct {
    const char* hex;
    std::string text;
  } cases[] = {{"01 05", std::string("無法連線中繼伺服器,請稍後再試"_b5)},
               {"01 06", std::string("帳號密碼不對"_b5)},
               {"01 07", std::string("目的伺服器尚未連線,請稍後再試"_b5)}};
  for (const auto& c : cases) {
    window.AccountField->SetText("DEMO01");
    window.PasswordField->SetText("pw");
    window.Login();
    ASSERT_TRUE(window.LoginWait.Active);
    // Login may not leave a notice of its own in the list that is compared below.
    notices.clear();
    Receive(c.hex);
    EXPECT_TRUE(window.Visible) << c.hex;
    EXPECT_TRUE(window.AccountField->Text.empty());
    EXPECT_TRUE(window.PasswordField->Text.empty());
    EXPECT_EQ(notices, std::vector<std::string>{c.text + "/2000"});
    EXPECT_FALSE(window.LoginWait.Active) << "no time-out may follow";
  }
  ctrl.InGame = 1;
  window.Hide();
  Receive("01 06");
  EXPECT_FALSE(window.Visible) << "in the game the refusals do nothing";
}

// The four bytes after the message type are seconds, low byte first, and the days shown are the
// whole days plus one. 80 51 01 00 is 86400, exactly one day, and gives 2; one second less gives
// 1, and so does 0. The largest value, 2147483647, holds 24855 whole days and gives 24856.
TEST_F(LoginWindowsTest, LockNoticesCountDaysAndOfferBackAndLeave) {
  const struct {
    const char* hex;
    std::string text;
  } cases[] = {
      {"01 0A 80 51 01 00", std::string("此帳號被鎖，尚有2天"_b5)},
      {"01 0A 7F 51 01 00", std::string("此帳號被鎖，尚有1天"_b5)},
      {"01 08 00 00 00 00", std::string("此角色被鎖，尚有1天"_b5)},
      {"01 08 FF FF FF 7F", std::string("此角色被鎖，尚有24856天"_b5)},
  };
  TSe_IDPassored& window = Account();
  for (const auto& c : cases) {
    // The wait is switched on by hand, without a request, so that its ending can be seen for every
    // message.
    window.LoginWait = TLoginWait{true, 1};
    prompt.clear();
    Receive(c.hex);
    EXPECT_EQ(prompt, c.text) << c.hex;
    EXPECT_FALSE(window.LoginWait.Active);
    using B = TButtonShow;
    EXPECT_EQ(buttons, (TClosingButtons{B::kShow, B::kHide, B::kShow, B::kKeep}));
  }
  prompt.clear();
  // Only two of the four bytes are there, so the handler must stop before it touches the prompt.
  Receive("01 0A 80 51");
  EXPECT_EQ(prompt, "") << "a cut notice changes nothing";
}

TEST_F(LoginWindowsTest, WithoutAnAnswerTheLoginIsGivenUpAfterThirtySeconds) {
  std::vector<std::string> spoken;
  LoginNeighbours.ShowSpeakerMessage = [&](const std::string& text, uint32_t) {
    spoken.push_back(text);
  };
  TSe_IDPassored& window = Account();
  window.AccountField->SetText("DEMO01");
  window.PasswordField->SetText("pw");
  window.Login();
  // The limit itself still counts as waiting; only one millisecond more ends it. The check answers
  // true once, since giving up also clears the wait, and is false when asked again.
  harness.clock.Advance(TLoginWait::kTimeoutMs);
  EXPECT_FALSE(CheckLoginTimeout());
  harness.clock.Advance(1);
  EXPECT_TRUE(CheckLoginTimeout());
  EXPECT_EQ(spoken, std::vector<std::string>{std::string("無法與登入伺服器取得連線"_b5)});
  EXPECT_FALSE(window.LoginWait.Active);
  EXPECT_FALSE(CheckLoginTimeout());
}

TEST_F(LoginWindowsTest, TheRoleListGoesToTheCharacterSelectionAndEndsTheWait) {
  std::string roles;
  // The handler gets the message without its first byte: 3F has picked the handler and is no
  // longer in the view.
  LoginNeighbours.RevRoleList = [&](TMessageView& m) { roles = ToHex(m.bytes()); };
  TSe_IDPassored& window = Account();
  window.ToggleRemember();
  window.AccountField->SetText("DEMO01");
  window.LoginWait = TLoginWait{true, 1};
  Receive("3F 01 01 02 41 42");
  EXPECT_EQ(roles, "01 01 02 41 42");
  EXPECT_FALSE(window.LoginWait.Active);
  // The account is written to the file when the role list arrives, so a name the server has turned
  // down is not remembered by this road.
  EXPECT_EQ(folder.Read("user/AccountList.dat"), "DEMO01\r\n");
}

TEST_F(LoginWindowsTest, TheDisconnectNoticeAnswersTheLoginToo) {
  // The fixture installs the login family only; the disconnect notice belongs to the session
  // family and would find no handler without this.
  InstallSessionMessages(connect);
  TSe_IDPassored& window = Account();
  window.LoginWait = TLoginWait{true, 1};
  Receive("00 03");
  EXPECT_FALSE(window.LoginWait.Active);
}

TEST_F(LoginWindowsTest, PasswordFieldsAreEmptiedWhenTheWindowsHide) {
  TSe_IDPassored& account = Account();
  account.PasswordField->SetText("abc123");
  account.Hide();
  EXPECT_TRUE(account.PasswordField->Text.empty());
  auto& names = harness.AddWindow<TSetAccountForm>();
  names.Show();
  // The fields are counted from 1 in both windows, so the loops run up to and including kFields.
  for (int i = 1; i <= TSetAccountForm::kFields; ++i)
    names.Fields[static_cast<size_t>(i)]->SetText("abc123");
  names.Hide();
  auto& change = harness.AddWindow<TSe_ChangePassWordForm>();
  change.Show();
  for (int i = 1; i <= TSe_ChangePassWordForm::kFields; ++i)
    change.Fields[static_cast<size_t>(i)]->SetText("abc123");
  change.Hide();
  for (int i = 1; i <= TSetAccountForm::kFields; ++i)
    EXPECT_TRUE(names.Fields[static_cast<size_t>(i)]->Text.empty());
  for (TSe_Editor* field : change.Fields) EXPECT_TRUE(field->Text.empty());
}

// What is typed shows in the fields, in each field's own colour, with the real glyphs: an
// editor's text takes its input colour, so a field that only had its caption colour set drew
// nothing at all.
TEST_F(LoginWindowsTest, TypedTextShowsInTheFieldsInTheirColours) {
  // The pixels are counted below, so the text has to be drawn with real glyphs.
  harness.UseRenderedFont();
  TSe_IDPassored& account = Account();
  auto& names = harness.AddWindow<TSetAccountForm>();
  names.Show();
  auto& change = harness.AddWindow<TSe_ChangePassWordForm>();
  change.Show();
  const struct {
    const char* what;
    TSe_Editor* field;
    uint16_t colour;
  } cases[] = {
      {"account", account.AccountField, 0x001F},
      {"password (stars)", account.PasswordField, 0x001F},
      {"new login name", names.Fields[1], 0x001F},
      {"second password (stars)", names.Fields[4], 0x001F},
      {"old password (stars)", change.Fields[1], 0x0841},
  };
  // Differs from all the text colours in the table, so the cleared screen itself can never be
  // counted as text.
  constexpr uint16_t kScreen = 0x4208;
  for (const auto& c : cases) {
    const TRect place = c.field->GetScreenRect();
    c.field->Clear();
    harness.ClearScreen(kScreen);
    harness.Frame();
    // An empty field must show none of the colour first; only then does the count after SetText
    // prove that the pixels come from the text.
    EXPECT_EQ(harness.CountPixels(place, c.colour), 0) << c.what;
    c.field->SetText("DEMO01");
    harness.ClearScreen(kScreen);
    harness.Frame();
    // Six characters leave some strokes in the field whatever the glyphs look like.
    EXPECT_GT(harness.CountPixels(place, c.colour), 12) << c.what;
  }
}

// The custom account name window's checks in their order.
TEST_F(LoginWindowsTest, TheCustomNameWindowRefusesInItsOrder) {
  auto& window = harness.AddWindow<TSetAccountForm>();
  // The answers received further down reach the window through this pointer.
  SetAccountForm = &window;
  window.Show();
  // The second case is wrong twice, with differing names and a second password of five characters.
  // The password notice must win, which shows that the lengths are checked before the names are
  // compared.
  const struct {
    const char* f1;
    const char* f2;
    const char* f3;
    const char* f4;
    std::string notice;
  } cases[] = {
      {"ABC", "ABC", "abc123", "xyz789", std::string("帳號設定不符合規定長度請重新設定"_b5)},
      {"NEWNAME1", "NEWNAME2", "abc123", "xyz78", std::string("密碼或暗碼有誤請重新輸入"_b5)},
      {"NEWNAME1", "NEWNAME2", "abc123", "xyz789", std::string("確認帳號不一致請重新輸入"_b5)},
      {"WRNAME1", "WRNAME1", "abc123", "xyz789", std::string("帳號前兩個字不可使用WR"_b5)},
  };
  for (const auto& c : cases) {
    notices.clear();
    window.Fields[1]->SetText(c.f1);
    window.Fields[2]->SetText(c.f2);
    window.Fields[3]->SetText(c.f3);
    window.Fields[4]->SetText(c.f4);
    window.Confirm();
    EXPECT_EQ(notices, std::vector<std::string>{c.notice + "/2500"}) << c.f1;
  }
  EXPECT_TRUE(sent.empty());
  window.Fields[1]->SetText("NEWNAME1");
  window.Fields[2]->SetText("NEWNAME1");
  window.Fields[3]->SetText("ABC123");
  window.Fields[4]->SetText("XYZ789");
  window.Confirm();
  // The second Confirm must send nothing, because the first request has not been answered yet.
  window.Confirm();
  ASSERT_EQ(sent.size(), 1u) << "one request while it is outstanding";
  // The name goes out once, although it was typed twice, followed by the two passwords, each text
  // behind its length byte: 08 for NEWNAME1 and 06 for the others.
  EXPECT_EQ(ToHex(sent[0]),
            "3F 05 08 4E 45 57 4E 41 4D 45 31 06 41 42 43 31 32 33 06 58 59 5A 37 38 39");
  EXPECT_TRUE(window.Fields[3]->Text.empty());
  EXPECT_TRUE(window.Fields[4]->Text.empty());
  notices.clear();
  // Answer 3 brings the failure notice and 9 brings none, so one notice is expected for the two.
  // Afterwards Sending is 0 again and a new request could go out.
  Receive("3F 02 03");
  Receive("3F 02 09");
  EXPECT_EQ(notices, std::vector<std::string>{std::string("設定失敗，請重新設定"_b5) + "/2500"});
  EXPECT_EQ(window.Sending, 0);
  // 0 is success: the window closes and the names are emptied too, not just the passwords.
  Receive("3F 02 00");
  EXPECT_FALSE(window.Visible);
  EXPECT_TRUE(window.Fields[1]->Text.empty());
}

// Adds the password window to the login fixture; the base's TearDown clears the pointer that Open
// sets.
class ChangePasswordTest : public LoginWindowsTest {
 protected:
  TSe_ChangePassWordForm& Open() {
    auto& window = harness.AddWindow<TSe_ChangePassWordForm>();
    Se_ChangePassWordForm = &window;
    window.Show();
    return window;
  }
  // The texts start at field 1: old password, the new one twice, old second password, the new one
  // twice. Fields beyond the given texts keep what they held.
  void Fill(TSe_ChangePassWordForm& window, std::vector<const char*> texts) {
    for (size_t i = 0; i < texts.size(); ++i) window.Fields[i + 1]->SetText(texts[i]);
  }
};

TEST_F(ChangePasswordTest, TheChecksInTheirOrder) {
  int asked = 0;
  std::function<void()> yes;
  // Keeps the "yes" callback instead of calling it, so the test can see the question asked before
  // anything is sent.
  LoginNeighbours.AskYesNo = [&](const std::string& text, std::function<void()> y,
                                 std::function<void()>) {
    EXPECT_EQ(text, std::string("確定更改密碼及暗碼?"_b5));
    ++asked;
    yes = std::move(y);
  };
  TSe_ChangePassWordForm& window = Open();
  // Every row breaks one rule and is otherwise valid, so the notice names exactly the check that
  // stopped it. The last row has a new second password equal to the new password.
  const struct {
    std::vector<const char*> fields;
    std::string notice;
  } cases[] = {
      {{"abc", "abc456", "abc456", "xyz789", "xyz000", "xyz000"}, "舊密碼長度不符合六到十個字"_b5},
      {{"abc123", "abc456", "abc457", "xyz789", "xyz000", "xyz000"}, "兩組新密碼不符合"_b5},
      {{"abc123", "abc45", "abc45", "xyz789", "xyz000", "xyz000"}, "新密碼長度不符合六到十個字"_b5},
      {{"abc123", "abc456", "abc456", "", "xyz000", "xyz000"}, "舊暗碼長度不符合六到十個字"_b5},
      {{"abc123", "abc456", "abc456", "xyz789", "xyz000", "xyz001"}, "兩組新暗碼不符合"_b5},
      {{"abc123", "abc456", "abc456", "xyz789", "xyz00", "xyz00"}, "新暗碼長度不符合六到十個字"_b5},
      {{"abc123", "abc456", "abc456", "xyz789", "abc456", "abc456"}, "暗碼與密碼不得相同"_b5},
  };
  for (const auto& c : cases) {
    notices.clear();
    Fill(window, c.fields);
    window.Confirm();
    EXPECT_EQ(notices, std::vector<std::string>{c.notice + "/2000"}) << c.fields[0];
  }
  // None of the refused rows may get as far as the question.
  EXPECT_EQ(asked, 0);
  Fill(window, {"abc123", "abc456", "abc456", "xyz789", "xyz000", "xyz000"});
  window.Confirm();
  ASSERT_EQ(asked, 1);
  yes();
  ASSERT_EQ(sent.size(), 1u);
  // Four texts follow the two type bytes: old and new password, then old and new second password.
  // The repeated entries are compared in the window and not sent.
  EXPECT_EQ(ToHex(sent[0]),
            "23 01 06 61 62 63 31 32 33 06 61 62 63 34 35 36 06 78 79 7A 37 38 39 06 78 79 7A 30 "
            "30 30");
  EXPECT_FALSE(window.Visible);
  for (TSe_Editor* field : window.Fields) EXPECT_TRUE(field->Text.empty());
}

TEST_F(ChangePasswordTest, EnterInTheLastFieldChecksAndOnlyTheLastFieldFilledDoesNothing) {
  TSe_ChangePassWordForm& window = Open();
  // With nothing but the last field filled, moving on from it goes back to field 1 without a check
  // or a notice.
  Fill(window, {"", "", "", "", "", "xyz000"});
  window.FocusField(6);
  window.NextField();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(window.CurrentField, 1);
  // Now the first field has a text, so Enter in the last one does run the checks. The three-letter
  // password is refused and the focus goes to the field at fault.
  Fill(window, {"abc", "", "", "", "", ""});
  window.FocusField(6);
  uint16_t enter = vk::Return;
  window.Fields[6]->OnEnter(enter, 0);
  EXPECT_EQ(notices,
            std::vector<std::string>{std::string("舊密碼長度不符合六到十個字"_b5) + "/2000"});
  EXPECT_EQ(window.CurrentField, 1);
  EXPECT_EQ(harness.input.FFocusedObject, window.Fields[1]);
}

TEST_F(ChangePasswordTest, TheAnswersTextsAndPages) {
  std::vector<std::string> opened;
  LoginNeighbours.OpenUrlWithText = [&](const std::string& t, const std::string& a) {
    opened.push_back(t + "|" + a);
  };
  LoginNeighbours.OpenUrl = [&](const std::string& a) { opened.push_back(a); };
  // Any other value would do; a successful change must replace it with "000000".
  PlayerLogin().LoginPassword = "secret";
  Receive("23 01 01");
  EXPECT_EQ(notices, std::vector<std::string>{std::string("修改成功"_b5) + "/2000"});
  EXPECT_EQ(PlayerLogin().LoginPassword, "000000");
  notices.clear();
  // Answer 8 has a notice of its own and 0B has none, so the two messages together leave one
  // entry.
  Receive("23 01 08");
  Receive("23 01 0B");
  EXPECT_EQ(notices,
            std::vector<std::string>{std::string("暗碼請勿與交易安全鎖密碼相同"_b5) + "/2000"});
  // 9: text and address, lengths held to the bytes there; nothing without a text.
  Receive("23 01 09 01 00 00 00 05 00 00 00 54 68 74 74 70");
  // The text length is 0, so the address that follows is not opened.
  Receive("23 01 09 00 00 00 00 02 00 00 00 68 68");
  // The address claims 2147483647 bytes but five are there, so the length is cut down and "http:"
  // is opened.
  Receive("23 01 09 01 00 00 00 FF FF FF 7F 54 68 74 74 70 3A");
  // This kind has an address only: 100 bytes are claimed, two are there, and "ht" is opened. A
  // length of 0, or no length at all as in the last message, opens nothing.
  Receive("23 01 0A 64 00 00 00 68 74");
  Receive("23 01 0A 00 00 00 00");
  Receive("23 01 0A");
  EXPECT_EQ(opened, (std::vector<std::string>{"T|http", "T|http:", "ht"}));
}

}  // namespace

}  // namespace login_windows_test
