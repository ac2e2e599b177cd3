/*
 * Runs the card top-up window and the gift choice that goes with it, both as views of the shared
 * paid services' state. Typing copies the card number and password into that state. OK asks the
 * reminder question, then SendCard hands over to the state, and Sync brings the window back in
 * line with what the state now says. Whether the top-up window may close is decided by the state's
 * TopUpShown, not by the window. The gift choice keeps its selection in the state's Gift, which
 * has to be set before its own OK sends the card.
 */
#include "trade/ReFillForm.h"

#include <string>

#include "hud/Se_TalkMsgFormPlus.h"
#include "support/big5_literal.h"
#include "trade/PaidServices.h"
#include "trade/PaidWindowParts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"

TSe_ReFillForm* ReFillForm = nullptr;
TFT_SelectFeatherForm* SelectFeatherForm = nullptr;

namespace {

constexpr int32_t kReFillReminderMs = 10000;
constexpr int32_t kReFillChoiceMs = 2000;
constexpr uint16_t kPaidFeatherItem = 24029;
constexpr uint16_t kPaidTreasureItem = 23028;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The top-up window

TSe_ReFillForm::TSe_ReFillForm() {
  Name = "TSe_ReFillForm";
  PaidCentre(*this, "Form_ReFill_1", kWidth, kHeight);
  for (int i = 0; i < 2; ++i) {
    // The two editors differ in height on the window, 97 and 141, and in the last argument, which
    // is true for the password alone.
    TSe_Editor* field = PaidField(*this, 146, i == 0 ? 97 : 141, 136, 14,
                                  static_cast<int32_t>(kTopUpFieldMost), i == 1);
    field->OnEnter = [this, i](uint16_t&, TShiftState) { NextField(i); };
    field->OnTab = [this, i] { NextField(i); };
    field->OnMouseDown = [this, i] { FocusField(i); };
    // The state holds the texts that get sent, so an edit is copied at once. The editor's pointer
    // and index are captured by value because both are loop locals.
    field->OnChange = [field, i] {
      if (PaidServices == nullptr) return;
      (i == 0 ? PaidServices->CardNumber : PaidServices->CardPassword) = field->Text;
    };
    Fields[static_cast<size_t>(i)] = field;
  }
  PaidButton(*this, "btn_ok_1", 78, 204, 56, 20, [this] { Confirm(); });
  PaidButton(*this, "btn_cancel_1", 166, 204, 56, 20, [this] { Cancel(); });
  PaidButton(*this, "Btn_Close_s_1", 262, 26, 18, 18, [this] { Hide(); });
}

// An empty text stands for a cleared state here, so number and password are wiped from the editors
// before the window goes.
TSe_ReFillForm::~TSe_ReFillForm() {
  for (TSe_Editor* field : Fields) PaidWipeIfCleared(field, {});
  if (ReFillForm == this) ReFillForm = nullptr;
}

void TSe_ReFillForm::Open() {
  Show();
}

void TSe_ReFillForm::Show() {
  if (PaidServices) PaidServices->OpenTopUp();
  // Focus moves to the card number only when the window was hidden. A second Show while the player
  // types the password leaves the caret there.
  const bool wasShown = Visible;
  TSe_FixedForm::Show();
  if (!wasShown) FocusField(0);
}

// The state is asked first. If TopUpShown is still set after HideTopUp, the close was refused and
// both windows stay. Otherwise the gift choice goes first, which also resets Gift to 0.
void TSe_ReFillForm::Hide() {
  if (PaidServices) {
    PaidServices->HideTopUp();
    if (PaidServices->TopUpShown) return;
  }
  if (SelectFeatherForm && SelectFeatherForm->Visible) SelectFeatherForm->Hide();
  TSe_FixedForm::Hide();
}

void TSe_ReFillForm::Confirm() {
  if (ServiceTalkMsgForm == nullptr) return SendCard();
  ServiceTalkMsgForm->ShowTimedQuestion(
      std::string("請預留適當物品欄位空間,避免贈品無足夠空間可放置"_b5), kReFillReminderMs, false,
      false,
      [] {
        // The answer can come up to ten seconds later, so the global is looked up again instead of
        // capturing this; the destructor sets it to null.
        if (ReFillForm) ReFillForm->SendCard();
      },
      {}, {});
}

void TSe_ReFillForm::SendCard() {
  if (PaidServices == nullptr) return;
  TPaidServices& paid = *PaidServices;
  // Read before the send, since the state may wipe the texts during it. With a number but no
  // password the focus goes to editor 1; with both empty it stays where it is.
  const bool numberMissing = paid.CardNumber.empty() && !paid.CardPassword.empty();
  const bool passwordMissing = !paid.CardNumber.empty() && paid.CardPassword.empty();
  paid.SendCard();
  if (numberMissing) FocusField(0);
  if (passwordMissing) FocusField(1);
  Sync();
}

void TSe_ReFillForm::Cancel() {
  if (PaidServices) PaidServices->CancelTopUp();
  Sync();
}

void TSe_ReFillForm::FocusField(int index) {
  if (index < 0 || index > 1) return;
  CurrentField = index;
  if (Handler) Handler->InputDevice.SetFocusObject(Fields[static_cast<size_t>(index)]);
}

void TSe_ReFillForm::NextField(int index) {
  if (index == 0) return FocusField(1);
  Confirm();
}

// Calls the base class's Show and Hide on purpose: this class's own versions would call OpenTopUp
// or HideTopUp and so change the state that is only being copied here.
void TSe_ReFillForm::Sync() {
  if (PaidServices == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  PaidWipeIfCleared(Fields[0], paid.CardNumber);
  PaidWipeIfCleared(Fields[1], paid.CardPassword);
  if (paid.TopUpShown && !Visible) {
    TSe_FixedForm::Show();
    FocusField(0);
  } else if (!paid.TopUpShown && Visible) {
    if (SelectFeatherForm && SelectFeatherForm->Visible) SelectFeatherForm->Hide();
    TSe_FixedForm::Hide();
  }
}

// ---------------------------------------------------------------------------------------------
// The gift choice

TFT_SelectFeatherForm::TFT_SelectFeatherForm() {
  Name = "TFT_SelectFeatherForm";
  SetVisible(false);
  SetPicture("form_module", 275, 135, 250, 230, false, 0, 0, 0, 0);
  // Slot 0 of Elements and Treasures stays null, so a button's index equals the gift number it
  // chooses. The element buttons stand at x 45, 90, 135 and 180.
  for (uint8_t n = 1; n <= 4; ++n) {
    TSe_FixedButton* element = PaidButton(*this, "btn_Element_" + std::to_string(n), 45 * n, 110,
                                          28, 28, [this, n] { Choose(n); });
    element->SetVisible(false);
    Elements[n] = element;
  }
  Treasures[1] = PaidButton(*this, "ItemChoice1", 85, 110, 32, 32, [this] { Choose(1); });
  Treasures[2] = PaidButton(*this, "ItemChoice2", 135, 110, 32, 32, [this] { Choose(2); });
  for (size_t i = 1; i <= 2; ++i) Treasures[i]->SetVisible(false);
  PaidButton(*this, "btn_ok_1", 45, 180, 56, 20, [this] { Confirm(); });
  PaidButton(*this, "btn_cancel", 135, 180, 56, 20, [this] { Hide(); });
  PaidButton(*this, "Btn_Close_s_1", 228, 6, 18, 18, [this] { Hide(); });
}

TFT_SelectFeatherForm::~TFT_SelectFeatherForm() {
  if (SelectFeatherForm == this) SelectFeatherForm = nullptr;
}

void TFT_SelectFeatherForm::Show() {
  TSe_Form::Show();
}

void TFT_SelectFeatherForm::Hide() {
  if (PaidServices) PaidServices->Gift = 0;
  TSe_Form::Hide();
}

// An unknown mode such as 3 becomes kNoMode, which hides both button sets. An item without an icon
// leaves its button's picture as it was.
void TFT_SelectFeatherForm::SetMode(uint8_t mode) {
  Mode = mode <= kTreasure ? mode : kNoMode;
  for (size_t n = 1; n <= 4; ++n) Elements[n]->SetVisible(Mode == kFeather);
  const uint16_t items[] = {0, kPaidFeatherItem, kPaidTreasureItem};
  for (size_t i = 1; i <= 2; ++i) {
    Treasures[i]->SetVisible(Mode == kTreasure);
    const std::string icon = PaidItemIcon(items[i]);
    if (!icon.empty())
      Treasures[i]->SetPicture(icon, Treasures[i]->Left, Treasures[i]->Top, 32, 32, false, 0, 0, 0,
                               0);
  }
}

// A choice outside the current mode's range is dropped: 3 is taken in feather mode and ignored in
// treasure mode.
void TFT_SelectFeatherForm::Choose(uint8_t choice) {
  if (PaidServices == nullptr) return;
  if ((Mode == kFeather && choice >= 1 && choice <= 4) ||
      (Mode == kTreasure && choice >= 1 && choice <= 2))
    PaidServices->Gift = choice;
}

void TFT_SelectFeatherForm::Confirm() {
  if (PaidServices == nullptr) return;
  TPaidServices& paid = *PaidServices;
  if (paid.Gift == 0) return SystemNotice("請選擇其中一種寶物!"_b5, kReFillChoiceMs);
  // The card is sent while Gift still holds the choice; clearing it earlier would lose it. With
  // either text empty nothing is sent, yet the window still closes.
  if (!paid.CardNumber.empty() && !paid.CardPassword.empty()) paid.SendCard();
  paid.Gift = 0;
  if (paid.Closable) paid.TopUpShown = false;
  // Sync hides the top-up window if TopUpShown was just cleared. The Hide below is still needed
  // for a top-up that may not be closed.
  if (ReFillForm) ReFillForm->Sync();
  Hide();
}

// The chosen gift is read from the state in each draw, so a click shows without further calls. A
// gift number outside the mode's range draws no preview.
void TFT_SelectFeatherForm::Draw() {
  TSe_Form::Draw();
  if (PaidServices == nullptr) return;
  const TPoint at = GetScreenPos();
  const uint8_t gift = PaidServices->Gift;
  if (Mode == kFeather) {
    PaidDrawPicture("icon_SelectFeather", at.X + 25, at.Y + 40);
    if (gift >= 1 && gift <= 4)
      PaidDrawPicture("icon_Feather" + std::to_string(gift), at.X + 110, at.Y + 50);
  } else if (Mode == kTreasure) {
    PaidDrawPicture("icon_SelectTreasure", at.X + 25, at.Y + 40);
    PaidDrawText(*this, 85, 145, "羽毛"_b5, 0xFFFF);
    PaidDrawText(*this, 135, 145, "紋章"_b5, 0xFFFF);
    const uint16_t items[] = {0, kPaidFeatherItem, kPaidTreasureItem};
    if (gift >= 1 && gift <= 2) PaidDrawPicture(PaidItemIcon(items[gift]), at.X + 110, at.Y + 50);
  }
}
