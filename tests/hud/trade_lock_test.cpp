// The trade safety lock's five windows: the boxes and flags, the requests they send, the
// server's answers, the password checks and the wiping of typed passwords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/HudNeighbours.h"
#include "hud/MainChecks.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"

namespace trade_lock_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// These tests drive the trade lock's windows by feeding raw server messages to the connection and
// by calling the windows' own handlers. Three things come out of a step and are checked: the
// requests collected in sent, the last notice shown, and the lock state held on the player and the
// windows. The player's TradeLockSet and TradeLockOpen decide which buttons and requests are
// allowed, so many tests set them by hand before acting. Showing the lock window sends a request
// of its own, which is why sent is often cleared before the step under test.
class TradeLockTest : public testing_support::GameScreenTest {
 protected:
  // The members below are built before this body runs, so the windows already exist here. The
  // neighbour tables are emptied first and filled afterwards; emptying them after the installs
  // would throw away what had been put in. The mall callback is set last for the same reason.
  TradeLockTest() {
    HudNeighbours = {};
    SystemFormNeighbours = {};
    TradeLockNeighbours = {};
    InstallMessageFamilies(connect);
    InstallTradeLock();
    TradeLockNeighbours.RefreshMallPages = [this] { ++mallRefreshes; };
  }
  // RefreshMallPages captures this, so the tables are emptied before the fixture goes, leaving no
  // callback that points at a dead test.
  ~TradeLockTest() override {
    HudNeighbours = {};
    SystemFormNeighbours = {};
    TradeLockNeighbours = {};
  }
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }
  // The major is the message's first byte, given in decimal, while sent lists it in hex: 105 is
  // the 69 and 35 is the 23 that open the expected requests.
  void Dispatch(uint8_t major, const std::string& hexRest) {
    testing_support::DispatchHex(connect, major, hexRest);
  }
  // The server offers the lock, as it does after entry.
  void Offer() { Dispatch(105, "02 03 01"); }
  // Sets the whole text at once, past any key handling, so lower case and wrong lengths reach
  // Confirm just as written.
  void Type(TSe_Editor* field, const std::string& text) { field->Text = text; }

  // Members are initialised in the order they are declared, so the pictures are registered before
  // any window is built. Keep them above the windows.
  int32_t checkedPic = h.AddSolidPicture("btn_Check_1", 16, 48, 0xFF0000);
  int32_t uncheckedPic = h.AddSolidPicture("btn_UnCheck_1", 16, 48, 0x0000FF);
  int32_t lockedPic = h.AddSolidPicture("Icon_Savelock", 14, 16, 0xFFFF00);
  int32_t openPic = h.AddSolidPicture("Icon_UnSavelock", 14, 18, 0x00FFFF);
  int mallRefreshes = 0;
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  TExchangeLockForm& lock = h.AddWindow<TExchangeLockForm>();
  TUH_SaveTradePassSetForm& setForm = h.AddWindow<TUH_SaveTradePassSetForm>();
  TUH_SaveTradeUnLockForm& unlockForm = h.AddWindow<TUH_SaveTradeUnLockForm>();
  TExchangeLockChangForm& changeForm = h.AddWindow<TExchangeLockChangForm>();
  TExchangeLockCancelForm& cancelForm = h.AddWindow<TExchangeLockCancelForm>();
  // Points each global at this fixture's own window, so code that goes through the globals acts on
  // the same objects the tests look at.
  ScopedGlobal<TSe_SystemForm*> g1{Se_SystemForm, &options};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{Se_TalkMsgFormPlus, &question};
  ScopedGlobal<TExchangeLockForm*> g5{ExchangeLockForm, &lock};
  ScopedGlobal<TUH_SaveTradePassSetForm*> g6{UH_SaveTradePassSetForm, &setForm};
  ScopedGlobal<TUH_SaveTradeUnLockForm*> g7{UH_SaveTradeUnLockForm, &unlockForm};
  ScopedGlobal<TExchangeLockChangForm*> g8{ExchangeLockChangForm, &changeForm};
  ScopedGlobal<TExchangeLockCancelForm*> g9{ExchangeLockCancelForm, &cancelForm};
};

// The places are those of an 800 by 600 screen with halves dropped: (800 - 243) / 2 gives 278 and
// (600 - 343) / 2 gives 128 for the lock window.
TEST_F(TradeLockTest, TheWindowsAreCentredAtTheirSizes) {
  struct Case {
    const TSe_GrBasic* window;
    int32_t left, top, width, height;
  } cases[] = {{&lock, 278, 128, 243, 343},
               {&setForm, 180, 150, 440, 300},
               {&unlockForm, 180, 214, 440, 171},
               {&changeForm, 180, 150, 440, 300},
               {&cancelForm, 180, 214, 440, 171}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.window->Left, c.left) << c.window->Name;
    EXPECT_EQ(c.window->Top, c.top) << c.window->Name;
    EXPECT_EQ(c.window->Width, c.width) << c.window->Name;
    EXPECT_EQ(c.window->Height, c.height) << c.window->Name;
    EXPECT_FALSE(c.window->Visible) << c.window->Name;
  }
}

TEST_F(TradeLockTest, TheSettingsRefuseToShowUntilTheServerOffersTheLock) {
  ASSERT_NE(options.ExchangeLockButton, nullptr);
  EXPECT_FALSE(options.ExchangeLockButton->Visible);
  lock.Show();
  changeForm.Show();
  cancelForm.Show();
  EXPECT_FALSE(lock.Visible || changeForm.Visible || cancelForm.Visible);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(HudNeighbours.TradeLockLoaded());

  Offer();
  EXPECT_TRUE(options.ExchangeLockButton->Visible);
  EXPECT_EQ(mallRefreshes, 1);
  EXPECT_TRUE(HudNeighbours.TradeLockLoaded());
  SystemFormNeighbours.ToggleTradeLock();
  EXPECT_TRUE(lock.Visible);
  // Exactly one entry: the offer itself sends nothing, and showing the window sends this single
  // request.
  EXPECT_EQ(sent, std::vector<std::string>{"69 01 01"});

  // Withdrawn while open: the window hides on its next frame, the button goes.
  Dispatch(105, "02 03 00");
  EXPECT_FALSE(options.ExchangeLockButton->Visible);
  h.Frame();
  EXPECT_FALSE(lock.Visible);
}

// Saving needs a lock that is both set and open, hence the two player fields; other states are
// turned away, as OkAndCloseByTheLocksState shows.
TEST_F(TradeLockTest, BoxFourSelectsAllAndSavingSendsTheNineFlags) {
  Offer();
  player.TradeLockSet = 1;
  player.TradeLockOpen = 1;
  lock.Show();
  sent.clear();
  lock.ToggleBox(4);
  // Slot 0 stays unused; boxes count from 1.
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{0, 1, 1, 1, 1}));
  lock.ToggleBox(2);
  // Unticking box 2 also drops box 4, since not all of the boxes are ticked any more. Boxes 1 and
  // 3 stay.
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{0, 1, 0, 1, 0}));
  lock.Confirm();
  // After 69 01 02 comes one byte for each of flags 1 to 9. Box 1 gives flag 1 and box 3 gives
  // flag 5, so the first and fifth bytes are 01.
  EXPECT_EQ(sent, std::vector<std::string>{"69 01 02 01 00 00 00 01 00 00 00 00"});
  EXPECT_TRUE(lock.Visible);  // until the save is answered
  Dispatch(105, "02 02 00");
  EXPECT_FALSE(lock.Visible);
  EXPECT_EQ(LastNotice(), "交易安全鎖設定完成"_b5);
}

// The mask is two bytes, low byte first, with bit 0 standing for flag 1. FF 01 is 0x01FF, nine
// bits set; 12 00 is 0x0012, bits 1 and 4, so flags 2 and 5, which tick boxes 2 and 3.
TEST_F(TradeLockTest, TheServersMaskSetsBoxesFlagsAndThePlayersActions) {
  Dispatch(105, "01 FF 01");  // flags 1..9 all set
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{0, 1, 1, 1, 1}));
  EXPECT_EQ(lock.Boxes[4]->PicIndex, checkedPic);
  // The player keeps only flags 1 to 7, in slots of the same number; the window's own array has
  // room for all nine.
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(player.TradeLockActions[static_cast<size_t>(i)], 1) << i;
  Dispatch(105, "01 12 00");  // flags 2 and 5
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{0, 0, 1, 1, 0}));
  EXPECT_EQ(player.TradeLockActions, (std::array<uint8_t, 8>{0, 0, 1, 0, 0, 1, 0, 0}));
  // A cut mask changes nothing.
  Dispatch(105, "01 FF");
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{0, 0, 1, 1, 0}));
  Dispatch(105, "02 03");
  // This test never calls Offer, so the lock starts disabled, and a 02 03 message without its
  // value byte must leave it so.
  EXPECT_EQ(lock.LockEnabled, 0);
  // The scene entry clears the marks and flags.
  FlowSteps.EnterScene.Run(
      [](TEnterSceneStep) {},
      [](TEnterSceneStep step) { return step == TEnterSceneStep::kTradeSafetyLock; });
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(lock.LockFlags, (std::array<uint8_t, 10>{}));
}

TEST_F(TradeLockTest, OkAndCloseByTheLocksState) {
  Offer();
  struct Case {
    uint8_t set, open;
    bool change;
    const char* notice;
    const TSe_GrBasic* opened;
    bool lockVisible;
  } cases[] = {
      {1, 0, false, "", nullptr, false},
      {1, 0, true, "需解開安全鎖才可變更設定，請輸入解鎖密碼", &unlockForm, true},
      {0, 0, true, "請先啟用交易安全鎖", &setForm, true},
  };
  // Each row starts from an empty notice and closed password windows; otherwise the first row's
  // empty notice, or a window opened by an earlier row, would prove nothing.
  for (const Case& c : cases) {
    notices.Hide();
    notices.LineCount = 0;
    unlockForm.Hide();
    setForm.Hide();
    player.TradeLockSet = c.set;
    player.TradeLockOpen = c.open;
    lock.Show();
    // Box marks are cleared before the toggle, so that c.change alone decides whether there is a
    // change. A mark left by the row before could be toggled off instead.
    lock.ClearMarks();
    if (c.change) lock.ToggleBox(1);
    sent.clear();
    lock.Confirm();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(lock.Visible, c.lockVisible) << c.notice;
    if (c.opened) EXPECT_TRUE(c.opened->Visible) << c.notice;
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice));
  }
  // Closing with changed boxes asks; no keeps the window and the changes, yes hides.
  lock.Show();
  lock.ToggleBox(3);
  lock.CloseClick();
  EXPECT_TRUE(question.Visible);
  question.CancelClick();
  EXPECT_TRUE(lock.Visible);
  // The change survives a no, so the next CloseClick has to ask again.
  EXPECT_EQ(lock.BoxMarks[3], 1);
  lock.CloseClick();
  question.OkClick();
  EXPECT_FALSE(lock.Visible);
}

TEST_F(TradeLockTest, ButtonsAndIconFollowThePlayersLock) {
  Offer();
  struct Case {
    uint8_t set, open;
    bool setPwd, unlock, unlockGrey, change, icon;
    bool openIcon;
  } cases[] = {{0, 0, true, false, false, false, false, false},
               {1, 0, false, true, false, true, true, false},
               {1, 1, false, false, true, true, true, true}};
  for (const Case& c : cases) {
    player.TradeLockSet = c.set;
    player.TradeLockOpen = c.open;
    lock.UpdateButtons();
    lock.UpdateStateIcon();
    EXPECT_EQ(lock.SetPasswordButton->Visible, c.setPwd);
    EXPECT_EQ(lock.UnlockButton->Visible, c.unlock);
    EXPECT_EQ(lock.UnlockGrey->Visible, c.unlockGrey);
    EXPECT_EQ(lock.ChangeButton->Visible, c.change);
    EXPECT_EQ(lock.ChangeGrey->Visible, !c.change);
    EXPECT_EQ(lock.CancelButton->Visible, c.change);
    EXPECT_EQ(lock.StateIcon->Visible, c.icon);
    EXPECT_EQ(lock.StateIcon->PicIndex, c.openIcon ? openPic : lockedPic);
  }
  EXPECT_EQ(lock.StateIcon->Hint, "交易安全狀態: 已解鎖"_b5);
  // The player is still set and open from the last row, so the click only gives a notice and opens
  // no password window.
  lock.UnlockClick();
  EXPECT_EQ(LastNotice(), "交易安全鎖已經解鎖，將於下次登入後自動上鎖"_b5);
  EXPECT_FALSE(unlockForm.Visible);
}

// Each refusal row has one fault: an empty field, a length of 5 or 11 where 6 to 10 is allowed, or
// two entries that differ.
TEST_F(TradeLockTest, SettingThePasswordChecksSendsAndWipes) {
  Offer();
  struct Case {
    const char* first;
    const char* second;
    const char* notice;
  } refusals[] = {
      {"", "ABC123", "請輸入欲設定的交易密碼"},
      {"ABC123", "", "請輸入確認密碼"},
      {"ABC12", "ABC12", "請輸入六至十碼的英文字或數字"},
      {"ABC1234567X", "ABC1234567X", "請輸入六至十碼的英文字或數字"},
      {"ABC123", "ABC124", "確認密碼與設定的交易密碼不符，請重新輸入"},
  };
  setForm.Show();
  for (const Case& c : refusals) {
    Type(setForm.Fields[1], c.first);
    Type(setForm.Fields[2], c.second);
    setForm.Confirm();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.first << "/" << c.second;
  }
  EXPECT_TRUE(sent.empty());
  Type(setForm.Fields[1], "abc123");
  Type(setForm.Fields[2], "ABC123");
  setForm.Confirm();
  // The two entries differ only in case and count as equal. The request carries the length, 06,
  // and then the password in capitals: 41 42 43 31 32 33 is ABC123.
  EXPECT_EQ(sent, std::vector<std::string>{"23 05 06 41 42 43 31 32 33"});
  // The typed text is wiped as soon as the request is sent, though the window stays open until the
  // server answers.
  EXPECT_TRUE(setForm.Fields[1]->Text.empty());
  EXPECT_TRUE(setForm.Fields[2]->Text.empty());
  EXPECT_TRUE(setForm.Visible);

  struct Answer {
    const char* hex;
    const char* notice;
    bool hidden;
  } answers[] = {{"05 01 03", "交易安全鎖密碼不得與遊戲暗碼相同", false},
                 {"05 01 04", "交易安全鎖密碼不得與遊戲密碼相同", false},
                 {"05 01 09", "交易安全鎖密碼設定失敗", false},
                 {"05 01 00", "交易安全鎖密碼設定成功", true}};
  // Success comes last because it hides the window, and the refusals before it must find it still
  // open.
  for (const Answer& a : answers) {
    Dispatch(35, a.hex);
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(a.notice)) << a.hex;
    EXPECT_EQ(setForm.Visible, !a.hidden) << a.hex;
  }
  // A newly set password leaves the lock set but open, so the player isn't locked out at once.
  EXPECT_EQ(player.TradeLockSet, 1);
  EXPECT_EQ(player.TradeLockOpen, 1);
  // The offer accounts for one refresh; the four answers together add just one more.
  EXPECT_EQ(mallRefreshes, 2);
  lock.UpdateButtons();
  EXPECT_TRUE(lock.UnlockGrey->Visible);
  EXPECT_FALSE(lock.UnlockButton->Visible);
}

TEST_F(TradeLockTest, TypedPasswordsAreEmptiedWhenAWindowHides) {
  Offer();
  player.TradeLockSet = 1;
  std::vector<TSe_Editor*> fields = {
      setForm.Fields[1],    setForm.Fields[2],    unlockForm.Field, changeForm.Fields[1],
      changeForm.Fields[2], changeForm.Fields[3], cancelForm.Field};
  for (TSe_FixedForm* window :
       std::vector<TSe_FixedForm*>{&setForm, &unlockForm, &changeForm, &cancelForm}) {
    window->Show();
    EXPECT_TRUE(window->Visible) << window->Name;
  }
  for (TSe_Editor* field : fields) {
    // All seven fields share one name, so a lookup by name can't tell them apart.
    EXPECT_EQ(field->Name, "IDField");
    EXPECT_TRUE(field->Masked);
    Type(field, "SECRET1");
  }
  for (TSe_FixedForm* window :
       std::vector<TSe_FixedForm*>{&setForm, &unlockForm, &changeForm, &cancelForm}) {
    // Nothing was confirmed, so the wiping checked below comes from hiding alone and not from
    // sending.
    window->Hide();
  }
  for (TSe_Editor* field : fields) EXPECT_TRUE(field->Text.empty());
}

// Here 01 means success and 00 is a failure, the reverse of the set, change and cancel answers,
// where 00 is success. Don't merge the handling without keeping this difference.
TEST_F(TradeLockTest, UnlockCountsOnlyResultOne) {
  Offer();
  player.TradeLockSet = 1;
  unlockForm.Show();
  Type(unlockForm.Field, "12345");
  unlockForm.Confirm();
  EXPECT_EQ(LastNotice(), "請輸入六至十碼的英文字或數字"_b5);
  EXPECT_TRUE(sent.empty());
  Type(unlockForm.Field, "123456");
  unlockForm.Confirm();
  EXPECT_EQ(sent, std::vector<std::string>{"23 06 06 31 32 33 34 35 36"});
  EXPECT_TRUE(unlockForm.Field->Text.empty());
  for (const char* result : {"05 02 02", "05 02 00", "05 02 07"}) {
    // Typed afresh for each answer, so the check for an empty field has something to prove.
    Type(unlockForm.Field, "999999");
    Dispatch(35, result);
    EXPECT_EQ(LastNotice(), "密碼錯誤"_b5) << result;
    EXPECT_TRUE(unlockForm.Field->Text.empty());
    EXPECT_EQ(player.TradeLockOpen, 0);
  }
  player.TradeLockActions[kLockDrop] = 1;
  // True means the action is held back: its flag is on, and the lock is set and not open.
  EXPECT_TRUE(CheckTradeSafetyLock(kLockDrop, false, 0));
  Dispatch(35, "05 02 01");
  EXPECT_EQ(player.TradeLockOpen, 1);
  EXPECT_FALSE(unlockForm.Visible);
  // The drop flag is still 1; opening the lock is what lets the action through.
  EXPECT_FALSE(CheckTradeSafetyLock(kLockDrop, false, 0));
}

// The last refusal row, abcdef, ABCDEF and abcDEF, passes the confirmation check because case is
// ignored, and is then refused because the new password equals the old one.
TEST_F(TradeLockTest, ChangingThePasswordChecksInOrder) {
  Offer();
  player.TradeLockSet = 1;
  changeForm.Show();
  struct Case {
    const char *present, *fresh, *again, *notice;
  } refusals[] = {
      {"", "BBBBBB", "BBBBBB", "請輸入原始密碼"},
      {"AAAAAA", "", "BBBBBB", "請輸入欲設定的交易密碼"},
      {"AAAAAA", "BBBBBB", "", "請輸入確認密碼"},
      {"AAAAA", "BBBBBB", "BBBBBB", "請輸入六至十碼的英文字或數字"},
      {"AAAAAA", "BBBBBB", "BBBBBC", "確認密碼與設定的交易密碼不符，請重新輸入"},
      {"abcdef", "ABCDEF", "abcDEF", "新舊密碼相同"},
  };
  for (const Case& c : refusals) {
    Type(changeForm.Fields[1], c.present);
    Type(changeForm.Fields[2], c.fresh);
    Type(changeForm.Fields[3], c.again);
    changeForm.Confirm();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.notice;
  }
  EXPECT_TRUE(sent.empty());
  Type(changeForm.Fields[1], "123456");
  Type(changeForm.Fields[2], "ABCDEF");
  Type(changeForm.Fields[3], "abcdef");
  changeForm.Confirm();
  // Two passwords, each led by its length: 06 and 123456, then 06 and ABCDEF in capitals. The
  // repeated entry is only compared, not sent.
  EXPECT_EQ(sent, std::vector<std::string>{"23 07 06 31 32 33 34 35 36 06 41 42 43 44 45 46"});
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(changeForm.Fields[static_cast<size_t>(i)]->Text.empty());
  struct Answer {
    const char *hex, *notice;
  } answers[] = {{"05 03 06", "交易安全鎖密碼不得與遊戲暗碼相同"},
                 {"05 03 07", "交易安全鎖密碼不得與遊戲密碼相同"},
                 {"05 03 01", "密碼錯誤"},
                 {"05 03 00", "改變密碼成功"}};
  // The result codes differ from those for setting a password: 06 and 07 here give the notices
  // that 03 and 04 give there.
  for (const Answer& a : answers) {
    Dispatch(35, a.hex);
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(a.notice)) << a.hex;
  }
  EXPECT_FALSE(changeForm.Visible);
}

TEST_F(TradeLockTest, SwitchingOffAsksThenClearsEverything) {
  Offer();
  player.TradeLockSet = 1;
  player.TradeLockOpen = 1;
  // Turns every flag on, so the empty arrays checked at the end show a real clearing.
  Dispatch(105, "01 FF 01");
  cancelForm.Show();
  cancelForm.Confirm();
  EXPECT_EQ(LastNotice(), "請輸入原始密碼"_b5);
  Type(cancelForm.Field, "1234567890");
  // Ten characters is the longest password allowed. Confirm only raises the question; the request
  // waits for OkClick.
  cancelForm.Confirm();
  ASSERT_TRUE(question.Visible);
  question.CancelClick();
  // A no closes the password window as well, so it has to be shown and filled again.
  EXPECT_FALSE(cancelForm.Visible);
  EXPECT_TRUE(sent.empty());
  cancelForm.Show();
  Type(cancelForm.Field, "123456");
  cancelForm.Confirm();
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"23 08 06 31 32 33 34 35 36"});
  EXPECT_TRUE(cancelForm.Field->Text.empty());
  Dispatch(35, "05 04 01");
  EXPECT_EQ(LastNotice(), "密碼錯誤"_b5);
  // A refused password leaves the lock in place; only result 00 clears it.
  EXPECT_EQ(player.TradeLockSet, 1);
  Dispatch(35, "05 04 00");
  EXPECT_EQ(LastNotice(), "已取消交易安全鎖"_b5);
  EXPECT_EQ(player.TradeLockSet, 0);
  EXPECT_EQ(player.TradeLockOpen, 0);
  EXPECT_EQ(player.TradeLockActions, (std::array<uint8_t, 8>{}));
  EXPECT_EQ(lock.BoxMarks, (std::array<uint8_t, 5>{}));
  EXPECT_EQ(lock.Boxes[1]->PicIndex, uncheckedPic);
  // A cut answer and an unknown kind change nothing.
  Dispatch(35, "05 01");
  Dispatch(35, "05 09 00");
  // If the cut 05 01 were read as result 0, it would count as a password newly set and turn this
  // to 1.
  EXPECT_EQ(player.TradeLockSet, 0);
}

// The limits are inclusive, 6 to 10. Equality ignores case but needs equal lengths, so a password
// doesn't match a longer one that begins with it.
TEST(TradeLockRules, PasswordLengthAndCase) {
  EXPECT_FALSE(TradePassLengthOk("12345"));
  EXPECT_TRUE(TradePassLengthOk("123456"));
  EXPECT_TRUE(TradePassLengthOk("1234567890"));
  EXPECT_FALSE(TradePassLengthOk("12345678901"));
  EXPECT_TRUE(TradePassEqual("abC1", "ABc1"));
  EXPECT_FALSE(TradePassEqual("abc", "abcd"));
}

}  // namespace

}  // namespace trade_lock_test
