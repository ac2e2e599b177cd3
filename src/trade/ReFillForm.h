#pragma once
// The windows of the card top-up: the top-up window `TSe_ReFillForm` (card number and masked
// password, the reminder question before the send, not closable while the server demands a
// top-up) and the gift choice `TFT_SelectFeatherForm` that belongs to it. They draw and drive
// the paid services' state (trade/PaidServices.h): what is typed goes into the state as it is
// typed, and a text the state wiped is wiped from the editor too.
#include <array>
#include <cstdint>

#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TSe_ReFillForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 311;
  static constexpr int32_t kHeight = 247;

  TSe_ReFillForm();
  ~TSe_ReFillForm() override;

  // Opens the window (the options' top-up, the prize wheel's refill button).
  void Open();
  void Show() override;
  // Close, Esc and the window groups: refused while the server demands the top-up.
  void Hide() override;

  // OK: the timed reminder question, whose OK sends the card.
  void Confirm();
  void SendCard();
  void Cancel();
  void FocusField(int index);
  // Enter or Tab in editor `index`: the other editor, or OK from the second one.
  void NextField(int index);
  // The state's shown flag and wiped texts onto the window.
  void Sync();

  std::array<TSe_Editor*, 2> Fields{};
  int CurrentField = 0;
};

class TFT_SelectFeatherForm : public TSe_Form {
 public:
  static constexpr uint8_t kNoMode = 0;
  static constexpr uint8_t kFeather = 1;
  static constexpr uint8_t kTreasure = 2;

  TFT_SelectFeatherForm();
  ~TFT_SelectFeatherForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  // Feather mode: the element buttons; treasure mode: the two item choices.
  void SetMode(uint8_t mode);
  void Choose(uint8_t choice);
  void Confirm();

  uint8_t Mode = kNoMode;
  std::array<TSe_FixedButton*, 5> Elements{};
  std::array<TSe_FixedButton*, 3> Treasures{};
};

extern TSe_ReFillForm* ReFillForm;
extern TFT_SelectFeatherForm* SelectFeatherForm;
