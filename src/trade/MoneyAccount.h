#pragma once
// The NPC banker's money account (`TMoneyAccountForm`: gold between the carried money and the
// account, one request at a time) and the inn: the fee question's answers (`TINNAskForm`),
// the innkeeper's answer box with the rest it drives (`TINNAnsForm`) and the follower
// storage window (`TINNFNpcForm`, made and never shown). Requests 29/1, 29/2, 31/1 and the
// server's 29/5, 29/7, 29/8, 31/1, 31/2, 31/9, 31/10.
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "ui/se_UI.h"

class TFConnect;
class TSe_Editor;
class TSe_Memo;

class TMoneyAccountForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 385;
  static constexpr int32_t kHeight = 210;
  static constexpr int32_t kMostTyped = 9'999'999;
  static constexpr uint16_t kPlainColour = 2113;

  TMoneyAccountForm();
  ~TMoneyAccountForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void WithdrawClick();
  void DepositClick();
  // The close buttons: hidden, and a waiting event goes on.
  void CloseClick();
  // Both amounts formatted again from the player.
  void UpdateAmounts();

  // An editor's text as an amount: a whole number 1..9,999,999, else 0.
  static int32_t TypedAmount(const std::string& text);
  static std::string AmountUp(const std::string& text);
  static std::string AmountDown(const std::string& text);

  TSe_Editor* WithdrawEditor = nullptr;
  TSe_Editor* DepositEditor = nullptr;
  TSe_FixedButton* WithdrawButton = nullptr;
  TSe_FixedButton* DepositButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  std::string AccountText;
  std::string CarriedText;
  // What the last 29/1 or 29/2 carries.
  int32_t LastAmount = 0;
  bool WithdrawPending = false;
  bool DepositPending = false;
};

// The fee question's text for a fee of 0 or above.
std::string InnFeeQuestion(int32_t fee);

class TINNAskForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 154;

  TINNAskForm();
  ~TINNAskForm() override;
  // Never asked for by the game (the question goes through the game message box); it would
  // show the fee in its memo.
  void Show() override;

  // 31/2: the fee kept, the question asked (or the no-need box, or nothing).
  void RevFee(int32_t fee);
  // Yes: 31/1 when the player carries the fee.
  void YesClick();
  // No, and the no-need box closed: the thanks, and the event goes on.
  void ShowThanks();

  int32_t Fee = 0;
  TSe_Memo* Memo = nullptr;
};

class TINNAnsForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 154;
  static constexpr uint16_t kRestSeconds = 5;
  static constexpr const char* kRestMusic = "Sound\\wav0149.wav";

  enum : uint8_t { kIdle = 0, kStart = 1, kFaded = 2, kFinish = 3 };

  TINNAnsForm();
  ~TINNAnsForm() override;

  void CloseClick();
  // 31/1: the memo cleared, then the result's line (1 also shows the box; 2 lets the event go
  // on).
  void RevRestResult(uint8_t result);
  // 31/10: the rest begins.
  void StartRest();
  // Once a frame during play.
  void RestStep();
  // The fade-out's end.
  void FadeDone();
  void ClearMemo();
  void AddLine(const std::string& text);

  TSe_Memo* Memo = nullptr;
  uint8_t RestState = kIdle;
  uint8_t Resting = 0;
  uint16_t Countdown = 0;
  platform::TDateTime CountStart = 0;
  std::string RestMusic;
};

class TINNFNpcForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 420;
  static constexpr int32_t kHeight = 330;

  TINNFNpcForm();
  ~TINNFNpcForm() override;
  void Show() override;
  void Hide() override;

  uint8_t SelectedPet = 0;
  uint8_t SelectedInn = 0;
  // The move buttons' blink flags: 31/8 clears the first, 31/9 the second.
  bool BlinkFirst = false;
  bool BlinkSecond = false;
};

extern TMoneyAccountForm* MoneyAccountForm;
extern TINNAskForm* INNAskForm;
extern TINNAnsForm* INNAnsForm;
extern TINNFNpcForm* INNFNpcForm;

// Requests 29/1, 29/2, 31/1 and the server's 29/5, 29/7, 29/8, 31/1, 31/2, 31/9, 31/10.
void InstallMoneyAccountMessages(TFConnect& connect);
