/*
 * Builds a small modal-style entry window with a text box and three buttons, and turns what is
 * typed into the body of one request. Send checks the receiver, the send permission and the word
 * filter in that order, then stores the finished body in RequestBody. The builder registered for
 * the request copies that body into the outgoing message, so the window must still exist when it
 * runs.
 */
#include "quests/EnterMsgForm2.h"

#include <memory>

#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/jo_OnLineTip.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Memo.h"

TEnterMsgForm2* EnterMsgForm2 = nullptr;

namespace {

constexpr uint8_t kBlessingSub = 129;

// Compared as unsigned: a Big5 byte such as 0xA4 is negative in a signed char and would count as a
// blank.
bool EnterMsgForm2IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

size_t TrimmedLength(std::string_view text) {
  while (!text.empty() && EnterMsgForm2IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && EnterMsgForm2IsBlank(text.back())) text.remove_suffix(1);
  return text.size();
}

}  // namespace

TEnterMsgForm2::TEnterMsgForm2() {
  Name = "TEnterMsgForm2";
  SetPicture("Form_DupEnterMsg", 267, 220, 265, 170, true, 0, 0, 265, 170);
  SetVisible(false);
  TextBox = Create<TSe_Memo>(*this);
  TextBox->SetBounds(22, 68, 221, 56);
  TextBox->TextColor = 0;
  TextBox->MaxLength = static_cast<int32_t>(kMaxTextBytes);
  // Picture buttons: a skinned panel given no source size would never be hit by the mouse.
  MakePictureButton(*this, "Btn_OK_1", 40, 132, 60, 22, [this] { Send(); });
  MakePictureButton(*this, "Btn_Cancel_1", 160, 132, 60, 22, [this] { Hide(); });
  // The left edge is 242, so the 17 pixel wide button ends 6 pixels short of the window's right
  // edge.
  auto* close = MakePictureButton(*this, "Btn_Close_s_1", 265 - 23, 5, 17, 17);
  close->OnMouseUp = [this] { Hide(); };
}

TEnterMsgForm2::~TEnterMsgForm2() {
  // Cleared only while it still points here, so destroying an older window leaves a newer one's
  // pointer alone.
  if (EnterMsgForm2 == this) EnterMsgForm2 = nullptr;
}

void TEnterMsgForm2::Show() {
  TextBox->Clear(false);
  TSe_Form::Show();
  if (Handler != nullptr) Handler->InputDevice.SetFocusObject(TextBox);
}

void TEnterMsgForm2::Hide() {
  TSe_Form::Hide();
  Call(EventNeighbours.HideBalloonWindow);
}

void TEnterMsgForm2::SetText(const std::string& text) {
  TextBox->SetTextEx(std::string(CutBig5(text, kMaxTextBytes)), 0);
}

void TEnterMsgForm2::SetTextColor(uint16_t Color) {
  TSe_Form::SetTextColor(Color);
  TextBox->SetTextColor(Color);
}

std::string TEnterMsgForm2::Text() const {
  return TextBox->Data;
}

void TEnterMsgForm2::Send() {
  if (ReceiverId == 0) return;
  if (!MaySend) {
    ShowSystemNotice("不可連續發送"_b5, 2000);
    return;
  }
  const std::string text = Text();
  // A refused phrase returns before MaySend is cleared, so the window stays open with its text and
  // the player can correct it.
  if (!TFCtrl::CheckFilterWords(text)) {
    ShowSystemNotice("請勿使用不合法的字眼"_b5, 2000);
    return;
  }
  TMessageWriter body;
  // For a one-line "hi" the count is 2.
  body.Byte(BalloonSlot).Long(ReceiverId).Byte(static_cast<uint8_t>(TrimmedLength(text)));
  std::string bytes = body.bytes();
  for (const std::string& line : TextFileLines(text)) bytes += line + "\r\n";
  // Stored before the request is sent, since the builder takes the body from here.
  RequestBody = bytes;
  MaySend = false;
  if (FConnect) FConnect->SedMessage(kItemMajor, kBlessingSub, 0);
  Hide();
}

void InstallEnterMsgForm2() {
  SetLoaderMaker("TEnterMsgForm2", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                  auto window = std::make_unique<TEnterMsgForm2>();
                                                  // A plain pointer without ownership; the returned
                                                  // object belongs to the loader.
                                                  EnterMsgForm2 = window.get();
                                                  return window;
                                                },
                                                [] { EnterMsgForm2 = nullptr; }});
}

void InstallBlessingMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kBlessingSub, [](TMessageWriter& message, uint8_t, int32_t) {
    if (!EnterMsgForm2 || EnterMsgForm2->RequestBody.empty()) return false;
    message.Bytes(EnterMsgForm2->RequestBody);
    return true;
  });
}
