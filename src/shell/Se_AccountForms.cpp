/*
 * Builds and checks the two windows in which a player sets an account name or changes both
 * passwords. Confirm tests the fields and leads to SedMessage, at once or after a yes/no question;
 * the builder registered for that message then calls BuildRequest, which reads the same fields.
 * The fields therefore have to stay filled until the send is done, and are wiped afterwards. The
 * two global pointers do not own the windows.
 */
#include "shell/Se_AccountForms.h"

#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

TSetAccountForm* SetAccountForm = nullptr;
TSe_ChangePassWordForm* Se_ChangePassWordForm = nullptr;

namespace {

constexpr size_t kMinCredential = 6;
constexpr size_t kMaxCredential = 10;

// Both ends count: 6 and 10 characters pass, 5 and 11 do not. The size is in bytes, which matches
// characters under the letters-and-digits filter of MakeField.
bool LengthOk(const TSe_Editor* field) {
  return field->Text.size() >= kMinCredential && field->Text.size() <= kMaxCredential;
}

void Notice(std::string_view text, uint32_t ms) {
  SystemNotice(std::string(text), ms);
}

TSe_Editor* MakeField(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t width, uint16_t color,
                      bool masked) {
  auto* field = TSe_GrBasic::Create<TSe_Editor>(owner);
  field->SetPosition(x, y);
  field->SetSize(width, 12);
  field->SetCharFilter(TSe_Editor::kLettersAndDigits);
  field->SetMaxLength(static_cast<int32_t>(kMaxCredential));
  field->AllowPaste = true;
  field->InputColor = color;
  field->Masked = masked;
  field->Layout();
  return field;
}

void FocusEditor(TSe_GrBasic& window, TSe_Editor* field) {
  if (window.Handler && field) window.Handler->InputDevice.SetFocusObject(field);
}

void Fade(uint8_t kind) {
  if (Form1 && !IsFighting(Ask(Form1->InputHooks.PlayerState, {}).FightState))
    Form1->StartTransition(kind);
}

}  // namespace

TSetAccountForm::TSetAccountForm() {
  Name = "TSetAccountForm";
  SetPicture("Form_SetAccount", 200, 150, 400, 300, false, 0, 0, 0, 0);
  SetVisible(false);
  // The leading 0 lets rows and fields share the numbers 1 to 4: field 3 lies at y 174 and, from i
  // >= 3 on, is masked.
  constexpr int32_t kRows[kFields + 1] = {0, 93, 120, 174, 201};
  for (int i = 1; i <= kFields; ++i) {
    Fields[static_cast<size_t>(i)] = MakeField(*this, 101, kRows[i], 103, 0x001F, i >= 3);
    TSe_Editor* field = Fields[static_cast<size_t>(i)];
    field->Name = "IDField";
    field->OnTab = [this] { NextField(); };
    field->OnMouseDown = [this, i] { FocusField(i); };
  }
  MakePictureButton(*this, "Btn_Close_S_1", 387, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_OK_1", 150, 260, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_Close_1", 235, 260, 56, 20, [this] { Hide(); });
}

TSetAccountForm::~TSetAccountForm() {
  // A newer window may already stand in the global; the old one's end must not unhook it.
  if (SetAccountForm == this) SetAccountForm = nullptr;
}

void TSetAccountForm::ClearFields() {
  for (int i = 1; i <= kFields; ++i) WipeEditor(*Fields[static_cast<size_t>(i)]);
}

void TSetAccountForm::Hide() {
  ClearFields();
  // A window closed while its answer is awaited has to accept Confirm again when it is next
  // opened.
  Sending = 0;
  TSe_FixedForm::Hide();
}

void TSetAccountForm::NextField() {
  // Goes round: from field 2 it gives 2 % 4 + 1 = 3, from field 4 it gives 4 % 4 + 1 = 1.
  FocusField(CurrentField % kFields + 1);
}

void TSetAccountForm::FocusField(int index) {
  if (index < 1 || index > kFields) return;
  CurrentField = index;
  FocusEditor(*this, Fields[static_cast<size_t>(index)]);
}

void TSetAccountForm::Confirm() {
  // Presses are ignored while a request is out, until RevSetAccount or Hide sets Sending back to
  // 0.
  if (Sending != 0) return;
  const auto& f = Fields;
  // The first failed test gives its notice and stops. Field 2 needs no length test of its own,
  // because it must equal field 1, which has passed one.
  if (!LengthOk(f[1])) return Notice("帳號設定不符合規定長度請重新設定"_b5, kNoticeMs);
  if (!LengthOk(f[3]) || !LengthOk(f[4])) return Notice("密碼或暗碼有誤請重新輸入"_b5, kNoticeMs);
  if (f[1]->Text != f[2]->Text) return Notice("確認帳號不一致請重新輸入"_b5, kNoticeMs);
  if (f[1]->Text.compare(0, 2, "WR") == 0) return Notice("帳號前兩個字不可使用WR"_b5, kNoticeMs);
  // Comes before the wiping below: the 63/5 builder takes both passwords from these fields.
  if (FConnect) FConnect->SedMessage(63, 5, 0);
  Sending = 1;
  WipeEditor(*f[3]);
  WipeEditor(*f[4]);
}

bool TSetAccountForm::BuildRequest(TMessageWriter& message) const {
  message.String(Fields[1]->Text).String(Fields[3]->Text).String(Fields[4]->Text);
  return true;
}

// An answer frees the window for another try, even with an unknown result. After results 1 to 3 it
// stays open with the names still typed, but both passwords must be entered again, as Confirm has
// wiped them.
void TSetAccountForm::RevSetAccount(uint8_t result) {
  Sending = 0;
  switch (result) {
    case 0:
      Notice("設定成功，之後請使用自定義帳號登入"_b5, kNoticeMs);
      Hide();
      break;
    case 1:
      Notice("密碼或暗碼有誤請重新輸入"_b5, kNoticeMs);
      break;
    case 2:
      Notice("此帳號已被使用請重新設定"_b5, kNoticeMs);
      break;
    case 3:
      Notice("設定失敗，請重新設定"_b5, kNoticeMs);
      break;
    default:
      break;
  }
}

TSe_ChangePassWordForm::TSe_ChangePassWordForm() {
  Name = "TSe_ChangePassWordForm";
  SetPicture("Form_ChangePassword_1", 180, 146, 440, 307, false, 0, 0, 0, 0);
  SetVisible(false);
  // Field 0 is made without a place and never shown.
  Fields[0] = MakeField(*this, 0, 0, 0, 0x0841, true);
  Fields[0]->SetVisible(false);
  for (int i = 1; i <= kFields; ++i) {
    // The rows are 29 pixels apart: field 1 lies at y 77 and field 6 at y 222.
    TSe_Editor* field = MakeField(*this, 108, 48 + 29 * i, 102, 0x0841, true);
    field->ShadowColor = 0;
    field->OnEnter = [this](uint16_t&, TShiftState) { NextField(); };
    field->OnTab = [this] { NextField(); };
    field->OnMouseDown = [this, i] { FocusField(i); };
    Fields[static_cast<size_t>(i)] = field;
  }
  MakePictureButton(*this, "Btn_Close_s_1", 387, 23, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "btn_ok_1", 138, 268, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "btn_cancel_1", 248, 268, 56, 20, [this] { Hide(); });
}

TSe_ChangePassWordForm::~TSe_ChangePassWordForm() {
  if (Se_ChangePassWordForm == this) Se_ChangePassWordForm = nullptr;
}

void TSe_ChangePassWordForm::WipeFields() {
  for (TSe_Editor* field : Fields) WipeEditor(*field);
}

void TSe_ChangePassWordForm::Show() {
  TSe_FixedForm::Show();
  WipeFields();
}

void TSe_ChangePassWordForm::Hide() {
  TSe_FixedForm::Hide();
  WipeFields();
}

void TSe_ChangePassWordForm::Open() {
  if (LoginNeighbours.SwitchedToGroup95 && LoginNeighbours.SwitchedToGroup95()) {
    Notice("zu伺服器無法使用該功能"_b5, 3000);
    return;
  }
  Show();
}

// Enter or Tab in field 6 gives 7, which is past the last field and confirms. Field 1 then takes
// the focus whether the checks passed or not.
void TSe_ChangePassWordForm::NextField() {
  int next = CurrentField + 1;
  if (next > kFields) {
    Confirm();
    next = 1;
  }
  FocusField(next);
}

void TSe_ChangePassWordForm::FocusField(int index) {
  if (index < 1 || index > kFields) return;
  CurrentField = index;
  FocusEditor(*this, Fields[static_cast<size_t>(index)]);
}

void TSe_ChangePassWordForm::Confirm() {
  const auto& f = Fields;
  bool anyFilled = false;
  for (int i = 1; i <= 5; ++i) anyFilled = anyFilled || !f[static_cast<size_t>(i)]->Text.empty();
  // Stepping through an untouched window with Enter or Tab ends here without a notice.
  if (!anyFilled) return;
  if (!LengthOk(f[1])) return Notice("舊密碼長度不符合六到十個字"_b5, kNoticeMs);
  // Each new value is compared with its repetition first, so a single length test covers the pair:
  // field 2 stands for 3, and field 5 for 6.
  if (f[2]->Text != f[3]->Text) return Notice("兩組新密碼不符合"_b5, kNoticeMs);
  if (!LengthOk(f[2])) return Notice("新密碼長度不符合六到十個字"_b5, kNoticeMs);
  if (!LengthOk(f[4])) return Notice("舊暗碼長度不符合六到十個字"_b5, kNoticeMs);
  if (f[5]->Text != f[6]->Text) return Notice("兩組新暗碼不符合"_b5, kNoticeMs);
  if (!LengthOk(f[5])) return Notice("新暗碼長度不符合六到十個字"_b5, kNoticeMs);
  if (f[2]->Text == f[5]->Text) return Notice("暗碼與密碼不得相同"_b5, kNoticeMs);
  // Both answers to the question bring the matching Fade(2): yes through SendChange, no directly.
  Fade(1);
  if (LoginNeighbours.AskYesNo) {
    LoginNeighbours.AskYesNo(
        std::string("確定更改密碼及暗碼?"_b5), [this] { SendChange(); }, [] { Fade(2); });
  }
}

void TSe_ChangePassWordForm::SendChange() {
  // Sent before Hide, which wipes the fields that the 35/1 builder reads.
  if (FConnect) FConnect->SedMessage(35, 1, 0);
  Fade(2);
  Hide();
}

bool TSe_ChangePassWordForm::BuildRequest(TMessageWriter& message) const {
  // Fields 3 and 6 are left out because Confirm has found them equal to 2 and 5. The order of the
  // list is the order in the message.
  for (int i : {1, 2, 4, 5}) message.String(Fields[static_cast<size_t>(i)]->Text);
  return true;
}

std::string PasswordChangeText(uint8_t result) {
  static constexpr std::string_view kTexts[] = {
      "修改失敗"_b5,
      "修改成功"_b5,
      "舊密碼錯誤"_b5,
      "舊暗碼錯誤"_b5,
      "密碼長度過短"_b5,
      "不可在該伺服器修改密碼及暗碼"_b5,
      "伺服器忙碌中, 請稍候再試"_b5,
      "遊戲密碼請勿與交易安全鎖密碼相同"_b5,
      "暗碼請勿與交易安全鎖密碼相同"_b5,
  };
  // The result is the index into the table; 9 and above lie past its end and give an empty string,
  // which RevPasswordChange takes as no notice.
  return result < std::size(kTexts) ? std::string(kTexts[result]) : std::string();
}
