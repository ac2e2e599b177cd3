/*
 * Runs the trade lock's five windows: settings, setting the password, unlocking, changing it and
 * switching the lock off. A window checks its input and asks for a message by number pair; the
 * builder registered for that pair then reads the text or bytes out of the window, so a field may
 * be wiped only after the send. Replies come back through the handlers to the Rev methods, which
 * update the player's TradeLockSet and TradeLockOpen, and the settings window picks its buttons
 * from these two on each draw. The windows reach each other through global pointers that may be
 * null, so they are tested before use.
 */
#include "hud/TradeLockForms.h"

#include <algorithm>
#include <cctype>

#include "characters/DZ_Player.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

TTradeLockNeighbours TradeLockNeighbours;

// The message builders and handlers look these pointers up when they run, so they can be
// registered before a window is made. The destructors reset them.
TExchangeLockForm* ExchangeLockForm = nullptr;
TUH_SaveTradePassSetForm* UH_SaveTradePassSetForm = nullptr;
TUH_SaveTradeUnLockForm* UH_SaveTradeUnLockForm = nullptr;
TExchangeLockChangForm* ExchangeLockChangForm = nullptr;
TExchangeLockCancelForm* ExchangeLockCancelForm = nullptr;

namespace {

constexpr uint16_t kFieldColour = 0x001F;
constexpr int32_t kShort = 1500;
constexpr int32_t kLong = 2500;

// Notices used in more than one place; each call makes its own std::string from them.
constexpr std::string_view kEnableFirst = "請先啟用交易安全鎖"_b5;
constexpr std::string_view kSixToTen = "請輸入六至十碼的英文字或數字"_b5;
constexpr std::string_view kWrongPassword = "密碼錯誤"_b5;
constexpr std::string_view kConfirmDiffers = "確認密碼與設定的交易密碼不符，請重新輸入"_b5;
constexpr std::string_view kSameAsSecond = "交易安全鎖密碼不得與遊戲暗碼相同"_b5;
constexpr std::string_view kSameAsLogin = "交易安全鎖密碼不得與遊戲密碼相同"_b5;

TPoint Centred(int32_t width, int32_t height) {
  return {(platform::kFrameWidth - width) / 2, (platform::kFrameHeight - height) / 2};
}

// Gives a window its picture in the middle of the frame and leaves it hidden, so building it at
// start-up puts nothing on the screen.
void Place(TSe_FixedForm& form, const char* picture, int32_t width, int32_t height) {
  const TPoint at = Centred(width, height);
  form.SetPicture(picture, at.X, at.Y, width, height, false, 0, 0, 0, 0);
  form.SetVisible(false);
}

TSe_FixedButton* TradeLockFormsMakeButton(TSe_GrBasic& owner, const char* picture, int32_t x,
                                          int32_t y, int32_t w, int32_t h, TNotifyEvent click) {
  auto* button = MakePictureButton(owner, picture, x, y, w, h, std::move(click));
  button->Name = picture;
  return button;
}

// A grey picture on a button's place: drawn plain, never pressed or hovered.
TSe_panel* MakeGrey(TSe_GrBasic& owner, const char* picture, int32_t x, int32_t y, int32_t w,
                    int32_t h) {
  auto* panel = TSe_GrBasic::Create<TSe_panel>(owner);
  panel->SetPicture(picture, x, y, w, h, false, 0, 0, 0, 0);
  panel->Name = picture;
  return panel;
}

// A masked password field. The character filter and the maximum length limit what it takes, but
// not the minimum: a text that is too short has to be caught by TradePassLengthOk in the window's
// Confirm.
TSe_Editor* MakeField(TSe_GrBasic& owner, int32_t x, int32_t y) {
  auto* field = TSe_GrBasic::Create<TSe_Editor>(owner);
  field->Name = "IDField";
  field->SetPosition(x, y);
  field->SetSize(110, 12);
  field->SetCharFilter(TSe_Editor::kLettersAndDigits);
  field->SetMaxLength(static_cast<int32_t>(kTradePassMax));
  field->AllowPaste = true;
  field->InputColor = kFieldColour;
  field->Masked = true;
  field->Layout();
  return field;
}

// Does nothing while the window has no Handler, so it may be called before the window is attached
// to one.
void TradeLockFormsFocus(TSe_GrBasic& window, TSe_Editor* field) {
  if (window.Handler && field) window.Handler->InputDevice.SetFocusObject(field);
}

// The two close buttons of a password window; the small one has the hint "關閉".
void MakeCloseButtons(TSe_FixedForm& form, int32_t width, int32_t bottom) {
  // The click handlers keep a reference to the form, so the buttons must not outlive it. Hide is
  // virtual, so closing a password window this way also wipes its fields.
  TSe_FixedButton* small = TradeLockFormsMakeButton(form, "Btn_Close_S_1", width - 30, 12, 18, 18,
                                                    [&form] { form.Hide(); });
  small->SetHint(std::string("關閉"_b5));
  // With width 440 this button spans 240 to 296, and the windows' OK button at 440 / 2 - 76 spans
  // 144 to 200, so both stand 20 from the middle at 220.
  TradeLockFormsMakeButton(form, "Btn_Close_1", width / 2 + 20, bottom, 56, 20,
                           [&form] { form.Hide(); });
}

// Passes only the number pair and no text. What goes out is decided by the builder registered for
// the same pair in InstallTradeLockMessages, which reads the window's fields, so these must still
// hold their text at this call.
void TradeLockFormsSend(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

// When the question window does not exist, neither yes nor no is called, so the action asked about
// does not happen.
void AskQuestion(std::string_view text, TNotifyEvent yes, TNotifyEvent no) {
  if (Se_TalkMsgFormPlus)
    Se_TalkMsgFormPlus->ShowQuestion(std::string(text), false, false, std::move(yes),
                                     std::move(no));
}

// 1 when the player has a trade password. Without a player it is 0, the same as no password set.
uint8_t LockSet() {
  return g_Player ? g_Player->TradeLockSet : 0;
}

// 1 while the lock is opened. Without a player it is 0, so a missing player counts as locked.
uint8_t LockOpen() {
  return g_Player ? g_Player->TradeLockOpen : 0;
}

// Whether the lock feature is switched on, which a reply of kind 3 tells the settings window. It
// is separate from LockSet, which is about this player's password; without the settings window it
// is false.
bool LockEnabled() {
  return ExchangeLockForm && ExchangeLockForm->LockEnabled == 1;
}

void RefreshMall() {
  Call(TradeLockNeighbours.RefreshMallPages);
}

void ToggleSetPassword() {
  if (UH_SaveTradePassSetForm) UH_SaveTradePassSetForm->ToggleVisible();
}

void SetVisibleIf(TSe_GrBasic* widget, bool visible) {
  if (widget) widget->SetVisible(visible);
}

}  // namespace

// Counts bytes, with both limits included. The fields accept only letters and digits, so there a
// byte is a character.
bool TradePassLengthOk(std::string_view text) {
  return text.size() >= kTradePassMin && text.size() <= kTradePassMax;
}

// Compares without regard to case, so "abc123" equals "ABC123"; texts of different length are
// never equal. The cast to unsigned char is needed because std::toupper is undefined for negative
// char values.
bool TradePassEqual(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// ---------------------------------------------------------------------------------------------
// The lock settings

TExchangeLockForm::TExchangeLockForm() {
  Name = "TExchangeLockForm";
  Place(*this, "Form_ExchangeLock", 243, 343);
  TradeLockFormsMakeButton(*this, "Btn_Close_S_1", 213, 12, 18, 18, [this] { CloseClick(); });
  TradeLockFormsMakeButton(*this, "Btn_Close_1", 140, 310, 56, 20, [this] { CloseClick(); });
  TradeLockFormsMakeButton(*this, "Btn_OK_1", 47, 310, 56, 20, [this] { Confirm(); });
  // Boxes are numbered from 1 and entry 0 of the arrays stays unused, so Tag, Boxes and BoxMarks
  // share one index. The rows are 19 apart: box 1 is at y 70, box 4 at 127.
  for (int i = 1; i <= kBoxes; ++i) {
    TSe_FixedButton* box = TradeLockFormsMakeButton(*this, "btn_UnCheck_1", 36, 70 + 19 * (i - 1),
                                                    16, 16, [this, i] { ToggleBox(i); });
    box->Tag = i;
    Boxes[static_cast<size_t>(i)] = box;
  }
  ChangeButton = TradeLockFormsMakeButton(*this, "Btn_ExchangeLockChang", 86, 200, 71, 20,
                                          [this] { ChangeClick(); });
  CancelButton = TradeLockFormsMakeButton(*this, "Btn_ExchangeLockDel", 86, 230, 71, 20,
                                          [this] { CancelClick(); });
  StateIcon = Create<TSe_panel>(*this);
  StateIcon->SetPicture("Icon_Savelock", 20, 170, 14, 16, false, 0, 0, 0, 0);
  StateIcon->Name = "Icon_Savelock";
  StateIcon->OnMouseUp = [this] { UnlockClick(); };
  // The unlock button, the set-password button and the grey unlock picture share one place;
  // UpdateButtons shows exactly one of them.
  UnlockButton =
      TradeLockFormsMakeButton(*this, "Btn_STUnLock", 86, 260, 71, 20, [this] { UnlockClick(); });
  SetPasswordButton = TradeLockFormsMakeButton(*this, "Btn_STSetPwd", 86, 260, 71, 20,
                                               [this] { SetPasswordClick(); });
  ChangeGrey = MakeGrey(*this, "Btn_ExcLockChg_g", 86, 200, 71, 20);
  CancelGrey = MakeGrey(*this, "Btn_ExcLockDel_g", 86, 230, 71, 20);
  UnlockGrey = MakeGrey(*this, "Btn_STUnLock_g", 86, 260, 71, 20);
  // Both updates use the widgets created above, and UpdateStateIcon uses StateIcon without a null
  // test, so they must stay at the end.
  UpdateButtons();
  UpdateStateIcon();
}

TExchangeLockForm::~TExchangeLockForm() {
  // The builders, handlers and other windows test the pointer before use, so a window that is gone
  // is skipped. The comparison keeps a pointer that already names another instance. The other four
  // destructors follow the same rule.
  if (ExchangeLockForm == this) ExchangeLockForm = nullptr;
}

void TExchangeLockForm::Show() {
  if (LockEnabled != 1) return;
  TSe_FixedForm::Show();
  // The single byte 1 asks for the current flags, while Confirm starts its request with 2. It must
  // be set before the send, because the (105, 1) builder sends nothing when RequestData is empty.
  // The mask arriving under (105, 1) goes to RevLockState, which overwrites the box marks.
  RequestData = std::string(1, '\x01');
  TradeLockFormsSend(105, 1);
}

void TExchangeLockForm::Draw() {
  // The state is read anew on each frame, so the Rev methods of the other windows need only change
  // the player's fields and never call this window to refresh its buttons.
  UpdateButtons();
  UpdateStateIcon();
  TSe_FixedForm::Draw();
  // Closes an open window once a reply of kind 3 has switched the feature off.
  if (LockEnabled == 0) Hide();
}

// No password shows set-password and greys out change and cancel. Set but locked shows unlock,
// change and cancel. Set and open replaces unlock with its grey picture.
void TExchangeLockForm::UpdateButtons() {
  const bool set = LockSet() == 1;
  const bool open = LockOpen() == 1;
  SetVisibleIf(SetPasswordButton, !set);
  SetVisibleIf(UnlockButton, set && !open);
  SetVisibleIf(UnlockGrey, set && open);
  SetVisibleIf(ChangeButton, set);
  SetVisibleIf(CancelButton, set);
  SetVisibleIf(ChangeGrey, !set);
  SetVisibleIf(CancelGrey, !set);
}

void TExchangeLockForm::UpdateStateIcon() {
  const uint8_t open = LockOpen();
  // IconState remembers the state last drawn, so the picture and hint are replaced only when it
  // changes and not on each frame. The two pictures differ in height, 18 and 16.
  if (open != IconState) {
    IconState = open;
    if (open == 1) {
      StateIcon->SetPicture("Icon_UnSavelock", StateIcon->Left, StateIcon->Top, 14, 18, false, 0, 0,
                            0, 0);
      StateIcon->SetHint(std::string("交易安全狀態: 已解鎖"_b5));
    } else {
      StateIcon->SetPicture("Icon_Savelock", StateIcon->Left, StateIcon->Top, 14, 16, false, 0, 0,
                            0, 0);
      StateIcon->SetHint(std::string("交易安全狀態: 上鎖中"_b5));
    }
  }
  StateIcon->SetVisible(LockEnabled == 1 && LockSet() == 1);
}

void TExchangeLockForm::ShowBoxMarks() {
  for (int i = 1; i <= kBoxes; ++i) {
    TSe_FixedButton* box = Boxes[static_cast<size_t>(i)];
    box->SetPicture(BoxMarks[static_cast<size_t>(i)] == 1 ? "btn_Check_1" : "btn_UnCheck_1",
                    box->Left, box->Top, 16, 16, false, 0, 0, 0, 0);
  }
}

// Box 4 stands for all the boxes. Switching it on marks the others; switching another box off
// clears it. With all four marked, a click on box 2 leaves 1 and 3 marked; a click on box 4 clears
// box 4 alone.
void TExchangeLockForm::ToggleBox(int index) {
  if (index < 1 || index > kBoxes) return;
  BoxMarks[static_cast<size_t>(index)] ^= 1;
  // This must come before the fill below. Otherwise box 4 would still be marked and would at once
  // mark again the box just cleared.
  if (index != 4 && BoxMarks[4] == 1) BoxMarks[4] = 0;
  if (BoxMarks[4] == 1) std::fill(BoxMarks.begin() + 1, BoxMarks.end(), uint8_t{1});
  ShowBoxMarks();
}

// Translates between the boxes and the flags of the message: 1 copies boxes to flags, 2 flags to
// boxes. Box 2 covers flags 2, 3, 4, 6 and 7, box 3 is flag 5 and box 4 is flag 9; flag 8 is
// always sent as 0. On the way back flag 2 alone speaks for box 2's group.
void TExchangeLockForm::SyncFlags(int direction) {
  if (direction == 1) {
    LockFlags[1] = BoxMarks[1];
    for (int flag : {2, 3, 4, 6, 7}) LockFlags[static_cast<size_t>(flag)] = BoxMarks[2];
    LockFlags[5] = BoxMarks[3];
    LockFlags[8] = 0;
    LockFlags[9] = BoxMarks[4];
  } else if (direction == 2) {
    BoxMarks[1] = LockFlags[1];
    BoxMarks[2] = LockFlags[2];
    BoxMarks[3] = LockFlags[5];
    BoxMarks[4] = LockFlags[9];
  }
}

// Compares the same four flags that SyncFlags(2) reads, so it is true right after a mask has been
// received. A change to the mapping has to be made in both.
bool TExchangeLockForm::BoxesUnchanged() const {
  return BoxMarks[1] == LockFlags[1] && BoxMarks[2] == LockFlags[2] &&
         BoxMarks[3] == LockFlags[5] && BoxMarks[4] == LockFlags[9];
}

void TExchangeLockForm::Confirm() {
  // Without a change nothing is sent and the window simply closes.
  if (BoxesUnchanged()) return Hide();
  if (LockOpen() == 1) {
    // The flags take over the boxes at the send, without waiting for the answer, so from here
    // BoxesUnchanged is true. The window stays open until a reply of kind 2 hides it.
    SyncFlags(1);
    RequestData = std::string(1, '\x02');
    // One byte per flag, in order from flag 1, after the leading 2. The incoming state is packed
    // differently, as one bit per flag in a word.
    for (int i = 1; i <= kFlags; ++i)
      RequestData.push_back(static_cast<char>(LockFlags[static_cast<size_t>(i)]));
    TradeLockFormsSend(105, 1);
    return;
  }
  // The settings can be sent only while the lock is open. A player with a password is led to the
  // unlock window, one without to the set-password window; the marks stay as clicked.
  if (LockSet() == 1) {
    ShowSystemNotice("需解開安全鎖才可變更設定，請輸入解鎖密碼"_b5, kLong);
    if (UH_SaveTradeUnLockForm) UH_SaveTradeUnLockForm->Show();
    return;
  }
  ShowSystemNotice(std::string(kEnableFirst), kLong);
  ToggleSetPassword();
}

void TExchangeLockForm::CloseClick() {
  if (BoxesUnchanged()) return Hide();
  // Asks first because the clicked marks differ from the flags. Answering no leaves the window and
  // its marks as they are.
  AskQuestion(
      "直接關閉介面將不會儲存上鎖類型的變動，請問確定要直接關閉嗎？"_b5, [this] { Hide(); }, [] {});
}

void TExchangeLockForm::ChangeClick() {
  if (LockSet() == 1) {
    if (ExchangeLockChangForm) ExchangeLockChangForm->Show();
    return;
  }
  ShowSystemNotice(std::string(kEnableFirst), kLong);
  ToggleSetPassword();
}

void TExchangeLockForm::CancelClick() {
  if (LockSet() == 1) {
    if (ExchangeLockCancelForm) ExchangeLockCancelForm->Show();
    return;
  }
  ShowSystemNotice(std::string(kEnableFirst), kShort);
}

// Shared by the unlock button and the state icon. The button is hidden once the lock is open but
// the icon stays, so the notice is reached by clicking the icon.
void TExchangeLockForm::UnlockClick() {
  if (LockOpen() == 1)
    return ShowSystemNotice("交易安全鎖已經解鎖，將於下次登入後自動上鎖"_b5, kShort);
  if (UH_SaveTradeUnLockForm) UH_SaveTradeUnLockForm->ToggleVisible();
}

void TExchangeLockForm::SetPasswordClick() {
  ToggleSetPassword();
}

void TExchangeLockForm::RevLockState(uint16_t mask) {
  // Flag i is bit i - 1. Mask 0x0011 has bits 0 and 4 set, so flags 1 and 5 become 1, which
  // SyncFlags(2) shows as boxes 1 and 3.
  for (int i = 1; i <= kFlags; ++i) LockFlags[static_cast<size_t>(i)] = (mask >> (i - 1)) & 1;
  SyncFlags(2);
  ShowBoxMarks();
  if (g_Player) {
    // Only flags 1 to 7 are copied to the player; flags 8 and 9 stay in this window.
    for (int i = 1; i <= 7; ++i)
      g_Player->TradeLockActions[static_cast<size_t>(i)] = LockFlags[static_cast<size_t>(i)];
  }
}

// Kind picks the meaning and value counts only for kinds 1 and 3: the other side's lock, and the
// feature being on or off. Kind 2 confirms saved settings; unknown kinds are ignored.
void TExchangeLockForm::RevLockReply(uint8_t kind, uint8_t value) {
  switch (kind) {
    case 1:
      if (value == 2) ShowSystemNotice("對方使用交易安全鎖"_b5, 2000);
      break;
    case 2:
      ShowSystemNotice("交易安全鎖設定完成"_b5, 2000);
      Hide();
      break;
    case 3:
      // Any value other than 1 counts as off. The flag is set before the button and the mall pages
      // are refreshed, since LockEnabled() reads it.
      LockEnabled = value == 1 ? 1 : 0;
      if (Se_SystemForm && Se_SystemForm->ExchangeLockButton)
        Se_SystemForm->ExchangeLockButton->SetVisible(LockEnabled == 1);
      RefreshMall();
      break;
    case 4:
      ShowSystemNotice(std::string(kEnableFirst), 2000);
      break;
    default:
      break;
  }
}

// Marks and flags are cleared together, so BoxesUnchanged holds and closing the window raises no
// question.
void TExchangeLockForm::ClearMarks() {
  BoxMarks.fill(0);
  LockFlags.fill(0);
  ShowBoxMarks();
}

// ---------------------------------------------------------------------------------------------
// Setting the password

TUH_SaveTradePassSetForm::TUH_SaveTradePassSetForm() {
  Name = "TUH_SaveTradePassSetForm";
  Place(*this, "Form_STSetPwd", 440, 300);
  for (int i = 1; i <= 2; ++i) {
    TSe_Editor* field = MakeField(*this, 200, 100 + 40 * (i - 1));
    field->OnEnter = [this](uint16_t&, TShiftState) { EnterField(); };
    field->OnTab = [this] { NextField(); };
    field->OnMouseDown = [this, i] { FocusField(i); };
    Fields[static_cast<size_t>(i)] = field;
  }
  MakeCloseButtons(*this, 440, 260);
  TradeLockFormsMakeButton(*this, "Btn_OK_1", 440 / 2 - 76, 260, 56, 20, [this] { Confirm(); });
}

TUH_SaveTradePassSetForm::~TUH_SaveTradePassSetForm() {
  if (UH_SaveTradePassSetForm == this) UH_SaveTradePassSetForm = nullptr;
}

void TUH_SaveTradePassSetForm::WipeFields() {
  for (int i = 1; i <= 2; ++i) WipeEditor(*Fields[static_cast<size_t>(i)]);
}

void TUH_SaveTradePassSetForm::Show() {
  TSe_FixedForm::Show();
  FocusField(1);
}

void TUH_SaveTradePassSetForm::Hide() {
  TSe_FixedForm::Hide();
  // Wiping here covers the close buttons and a successful reply alike, so no password remains in a
  // hidden window.
  WipeFields();
}

// Enter in field 1 moves to field 2. In field 2 the count reaches 3, is set back to 2 and Confirm
// runs; the focus then stays on field 2, whatever Confirm decided.
void TUH_SaveTradePassSetForm::EnterField() {
  if (++CurrentField > 2) {
    CurrentField = 2;
    Confirm();
  }
  FocusField(CurrentField);
}

// Tab goes round: from field 1 to 2, and from 2 back to 1.
void TUH_SaveTradePassSetForm::NextField() {
  FocusField(CurrentField + 1 > 2 ? 1 : CurrentField + 1);
}

void TUH_SaveTradePassSetForm::FocusField(int index) {
  if (index < 1 || index > 2) return;
  // Kept here for clicks as well as keys, so Enter and Tab carry on from the field the user last
  // chose.
  CurrentField = index;
  TradeLockFormsFocus(*this, Fields[static_cast<size_t>(index)]);
}

// The checks run from the simplest to the strictest, and the first that fails shows its notice and
// leaves both fields as typed.
void TUH_SaveTradePassSetForm::Confirm() {
  const std::string& first = Fields[1]->Text;
  const std::string& second = Fields[2]->Text;
  if (first.empty()) return ShowSystemNotice("請輸入欲設定的交易密碼"_b5, kShort);
  if (second.empty()) return ShowSystemNotice("請輸入確認密碼"_b5, kShort);
  if (!TradePassLengthOk(first) || !TradePassLengthOk(second))
    return ShowSystemNotice(std::string(kSixToTen), kShort);
  if (!TradePassEqual(first, second)) return ShowSystemNotice(std::string(kConfirmDiffers), kShort);
  TradeLockFormsSend(35, 5);
  // Comes after the send, because the (35, 5) builder reads field 2. The window itself stays open
  // until RevSetPassword reports success.
  WipeFields();
}

void TUH_SaveTradePassSetForm::RevSetPassword(uint8_t result) {
  switch (result) {
    case 0:
      if (g_Player) {
        // A new password starts with the lock open, so the settings can be changed straight away
        // without unlocking.
        g_Player->TradeLockSet = 1;
        g_Player->TradeLockOpen = 1;
      }
      ShowSystemNotice("交易安全鎖密碼設定成功"_b5, 3000);
      RefreshMall();
      if (TalkMsgForm) {
        TalkMsgForm->AddTalkMsg(0, std::string("交易安全鎖密碼設定成功，將於下次豋入後啟用"_b5), 0,
                                255);
        TalkMsgForm->AddTalkMsg(0, std::string("請至「系統選項」、「安全鎖」中設定欲上鎖項目"_b5),
                                0, 255);
      }
      Hide();
      break;
    // The refusals keep the window open for another try; the fields were already wiped by Confirm.
    case 3:
      ShowSystemNotice(std::string(kSameAsSecond), kShort);
      break;
    case 4:
      ShowSystemNotice(std::string(kSameAsLogin), kShort);
      break;
    default:
      ShowSystemNotice("交易安全鎖密碼設定失敗"_b5, kShort);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Unlocking

TUH_SaveTradeUnLockForm::TUH_SaveTradeUnLockForm() {
  Name = "TUH_SaveTradeUnLockForm";
  Place(*this, "Form_STUnLock", 440, 171);
  Field = MakeField(*this, 200, 80);
  Field->OnEnter = [this](uint16_t&, TShiftState) { Confirm(); };
  Field->OnMouseDown = [this] { FocusField(); };
  MakeCloseButtons(*this, 440, 135);
  TradeLockFormsMakeButton(*this, "Btn_OK_1", 440 / 2 - 76, 135, 56, 20, [this] { Confirm(); });
}

TUH_SaveTradeUnLockForm::~TUH_SaveTradeUnLockForm() {
  if (UH_SaveTradeUnLockForm == this) UH_SaveTradeUnLockForm = nullptr;
}

void TUH_SaveTradeUnLockForm::Show() {
  TSe_FixedForm::Show();
  FocusField();
}

void TUH_SaveTradeUnLockForm::Hide() {
  TSe_FixedForm::Hide();
  WipeEditor(*Field);
}

void TUH_SaveTradeUnLockForm::FocusField() {
  TradeLockFormsFocus(*this, Field);
}

// Checks only the length; whether the password is right is decided by the reply. A text of wrong
// length stays in the field, which gets the focus back.
void TUH_SaveTradeUnLockForm::Confirm() {
  if (!TradePassLengthOk(Field->Text)) {
    ShowSystemNotice(std::string(kSixToTen), kShort);
    return FocusField();
  }
  TradeLockFormsSend(35, 6);
  WipeEditor(*Field);
}

void TUH_SaveTradeUnLockForm::RevUnlock(uint8_t result) {
  // Here 1 means success, unlike the other three password replies, where it is 0.
  if (result != 1) {
    ShowSystemNotice(std::string(kWrongPassword), kShort);
    WipeEditor(*Field);
    return FocusField();
  }
  // Set before the mall is refreshed, so that the refresh starts from the opened state.
  if (g_Player) g_Player->TradeLockOpen = 1;
  ShowSystemNotice("解鎖成功"_b5, kShort);
  RefreshMall();
  Hide();
}

// ---------------------------------------------------------------------------------------------
// Changing the password

TExchangeLockChangForm::TExchangeLockChangForm() {
  Name = "TExchangeLockChangForm";
  Place(*this, "Form_ExchangeLockChang", 440, 300);
  for (int i = 1; i <= 3; ++i) {
    TSe_Editor* field = MakeField(*this, 200, 90 + 35 * (i - 1));
    field->OnTab = [this] { NextField(); };
    field->OnMouseDown = [this, i] { FocusField(i); };
    Fields[static_cast<size_t>(i)] = field;
  }
  MakeCloseButtons(*this, 440, 260);
  TradeLockFormsMakeButton(*this, "Btn_OK_1", 440 / 2 - 76, 260, 56, 20, [this] { Confirm(); });
}

TExchangeLockChangForm::~TExchangeLockChangForm() {
  if (ExchangeLockChangForm == this) ExchangeLockChangForm = nullptr;
}

void TExchangeLockChangForm::WipeFields() {
  for (int i = 1; i <= 3; ++i) WipeEditor(*Fields[static_cast<size_t>(i)]);
}

void TExchangeLockChangForm::Show() {
  // This window and the cancel window refuse to open while the feature is off, and their Draw
  // hides them if it is switched off meanwhile.
  if (!LockEnabled()) return;
  TSe_FixedForm::Show();
  WipeFields();
}

void TExchangeLockChangForm::Hide() {
  TSe_FixedForm::Hide();
  WipeFields();
}

void TExchangeLockChangForm::Draw() {
  TSe_FixedForm::Draw();
  if (!LockEnabled()) Hide();
}

void TExchangeLockChangForm::NextField() {
  FocusField(CurrentField + 1 > 3 ? 1 : CurrentField + 1);
}

void TExchangeLockChangForm::FocusField(int index) {
  if (index < 1 || index > 3) return;
  CurrentField = index;
  TradeLockFormsFocus(*this, Fields[static_cast<size_t>(index)]);
}

void TExchangeLockChangForm::Confirm() {
  const std::string& present = Fields[1]->Text;
  const std::string& fresh = Fields[2]->Text;
  const std::string& again = Fields[3]->Text;
  if (present.empty()) return ShowSystemNotice("請輸入原始密碼"_b5, kShort);
  if (fresh.empty()) return ShowSystemNotice("請輸入欲設定的交易密碼"_b5, kShort);
  if (again.empty()) return ShowSystemNotice("請輸入確認密碼"_b5, kShort);
  if (!TradePassLengthOk(present) || !TradePassLengthOk(fresh) || !TradePassLengthOk(again))
    return ShowSystemNotice(std::string(kSixToTen), kShort);
  // The new password must match its repetition and differ from the present one. As case is
  // ignored, changing "abc123" to "ABC123" is refused as the same password.
  if (!TradePassEqual(fresh, again)) return ShowSystemNotice(std::string(kConfirmDiffers), kShort);
  if (TradePassEqual(present, fresh)) return ShowSystemNotice("新舊密碼相同"_b5, kShort);
  TradeLockFormsSend(35, 7);
  WipeFields();
}

// The refusal codes are 6 and 7 here, against 3 and 4 in RevSetPassword, though the notices are
// the same. Any other code but 0 is reported as a wrong password. Only success closes the window.
void TExchangeLockChangForm::RevChange(uint8_t result) {
  switch (result) {
    case 0:
      ShowSystemNotice("改變密碼成功"_b5, kShort);
      Hide();
      break;
    case 6:
      ShowSystemNotice(std::string(kSameAsSecond), kShort);
      break;
    case 7:
      ShowSystemNotice(std::string(kSameAsLogin), kShort);
      break;
    default:
      ShowSystemNotice(std::string(kWrongPassword), kShort);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Switching the lock off

TExchangeLockCancelForm::TExchangeLockCancelForm() {
  Name = "TExchangeLockCancelForm";
  Place(*this, "Form_ExchangeLockCancel", 440, 171);
  Field = MakeField(*this, 200, 80);
  MakeCloseButtons(*this, 440, 135);
  TradeLockFormsMakeButton(*this, "Btn_OK_1", 440 / 2 - 76, 135, 56, 20, [this] { Confirm(); });
}

TExchangeLockCancelForm::~TExchangeLockCancelForm() {
  if (ExchangeLockCancelForm == this) ExchangeLockCancelForm = nullptr;
}

void TExchangeLockCancelForm::Show() {
  if (!LockEnabled()) return;
  TSe_FixedForm::Show();
  WipeEditor(*Field);
}

void TExchangeLockCancelForm::Hide() {
  TSe_FixedForm::Hide();
  WipeEditor(*Field);
}

void TExchangeLockCancelForm::Draw() {
  TSe_FixedForm::Draw();
  if (!LockEnabled()) Hide();
}

void TExchangeLockCancelForm::Confirm() {
  if (Field->Text.empty()) return ShowSystemNotice("請輸入原始密碼"_b5, kShort);
  if (!TradePassLengthOk(Field->Text)) return ShowSystemNotice(std::string(kSixToTen), kShort);
  // The password stays in the field while the question is open, because the (35, 8) builder reads
  // it there once yes calls SendCancel. No hides the window, which wipes the field.
  AskQuestion(
      "停用交易安全鎖後，將停止詢問交易安全的密碼確認程序，但會增加個人帳號風險，是否確定?"_b5,
      [this] { SendCancel(); }, [this] { Hide(); });
}

void TExchangeLockCancelForm::SendCancel() {
  TradeLockFormsSend(35, 8);
  WipeEditor(*Field);
}

void TExchangeLockCancelForm::RevCancel(uint8_t result) {
  if (result != 0) return ShowSystemNotice(std::string(kWrongPassword), kShort);
  ShowSystemNotice("已取消交易安全鎖"_b5, kShort);
  Hide();
  // Clears the password state, the open state and the copied flags together, then the settings
  // window's marks; its next draw offers set-password again.
  if (g_Player) {
    g_Player->TradeLockSet = 0;
    g_Player->TradeLockOpen = 0;
    g_Player->TradeLockActions.fill(0);
  }
  if (ExchangeLockForm) ExchangeLockForm->ClearMarks();
}

// ---------------------------------------------------------------------------------------------
// Messages and start-up

namespace {

struct TMaskField {
  uint16_t Mask = 0;
  void Read(TMessageView& m) { Mask = m.ReadWord(); }
};

struct TKindValue {
  uint8_t Kind = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Value = m.ReadByte();
  }
};

// A password field's text after its length byte; an absent window sends nothing.
bool WriteField(TMessageWriter& m, const TSe_Editor* field) {
  if (field == nullptr) return false;
  m.String(field->Text);
  return true;
}

}  // namespace

void InstallTradeLockMessages(TFConnect& connect) {
  connect.RegisterBuilder(105, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    // The settings window prepares the bytes itself, so this one builder serves both the query and
    // the save request.
    if (ExchangeLockForm == nullptr || ExchangeLockForm->RequestData.empty()) return false;
    m.Bytes(ExchangeLockForm->RequestData);
    return true;
  });
  connect.RegisterBuilder(35, 5, [](TMessageWriter& m, uint8_t, int32_t) {
    // Only the repeated entry is sent. Confirm has checked that it equals the first apart from
    // case, so the case typed in field 2 is what goes out.
    return UH_SaveTradePassSetForm && WriteField(m, UH_SaveTradePassSetForm->Fields[2]);
  });
  connect.RegisterBuilder(35, 6, [](TMessageWriter& m, uint8_t, int32_t) {
    return UH_SaveTradeUnLockForm && WriteField(m, UH_SaveTradeUnLockForm->Field);
  });
  connect.RegisterBuilder(35, 7, [](TMessageWriter& m, uint8_t, int32_t) {
    // The present password goes first, then the new one; the repetition in field 3 is only
    // compared in Confirm. If the first write fails, the second is not tried.
    return ExchangeLockChangForm && WriteField(m, ExchangeLockChangForm->Fields[1]) &&
           WriteField(m, ExchangeLockChangForm->Fields[2]);
  });
  connect.RegisterBuilder(35, 8, [](TMessageWriter& m, uint8_t, int32_t) {
    return ExchangeLockCancelForm && WriteField(m, ExchangeLockCancelForm->Field);
  });

  connect.RegisterHandler(105, 1,
                          Decoded<TMaskField>([](const TMessageContext&, const TMaskField& f) {
                            if (ExchangeLockForm) ExchangeLockForm->RevLockState(f.Mask);
                          }));
  connect.RegisterHandler(105, 2,
                          Decoded<TKindValue>([](const TMessageContext&, const TKindValue& f) {
                            if (ExchangeLockForm) ExchangeLockForm->RevLockReply(f.Kind, f.Value);
                          }));
  // The answers to all four password requests, (35, 5) to (35, 8), arrive under this one pair.
  // Kind 1 to 4 picks the window in the same order: set, unlock, change, cancel.
  connect.RegisterHandler(35, 5,
                          Decoded<TKindValue>([](const TMessageContext&, const TKindValue& f) {
                            switch (f.Kind) {
                              case 1:
                                if (UH_SaveTradePassSetForm)
                                  UH_SaveTradePassSetForm->RevSetPassword(f.Value);
                                break;
                              case 2:
                                if (UH_SaveTradeUnLockForm)
                                  UH_SaveTradeUnLockForm->RevUnlock(f.Value);
                                break;
                              case 3:
                                if (ExchangeLockChangForm)
                                  ExchangeLockChangForm->RevChange(f.Value);
                                break;
                              case 4:
                                if (ExchangeLockCancelForm)
                                  ExchangeLockCancelForm->RevCancel(f.Value);
                                break;
                              default:
                                break;
                            }
                          }));
}

void InstallTradeLock() {
  SetWindowMaker("TExchangeLockChangForm", ExchangeLockChangForm);
  SetWindowMaker("TExchangeLockCancelForm", ExchangeLockCancelForm);
  SetWindowMaker("TExchangeLockForm", ExchangeLockForm);
  SetWindowMaker("TUH_SaveTradePassSetForm", UH_SaveTradePassSetForm);
  SetWindowMaker("TUH_SaveTradeUnLockForm", UH_SaveTradeUnLockForm);
  // True when the feature is on, not merely when the window exists.
  HudNeighbours.TradeLockLoaded = [] { return LockEnabled(); };
  SystemFormNeighbours.ToggleTradeLock = [] {
    if (ExchangeLockForm) ExchangeLockForm->ToggleVisible();
  };
  // Entering a scene drops the marks and flags held so far; they stay zero until the next mask
  // arrives.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kTradeSafetyLock, [] {
    if (ExchangeLockForm) ExchangeLockForm->ClearMarks();
  });
}
