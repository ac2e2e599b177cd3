#pragma once
// The home bank machine: the deposit window (`TATMDepositForm`: gold between the carried
// money and the machine's balance), the transfer window (`TATMTransferForm`: from the balance
// to a player online) with its recipient picker (`TATMSubForm`: friends and organisation
// members), and the cash machine (`TExchange`: points into gold at the server's rate, less
// the owner's fee at another player's machine). Requests 29/3, 29/4, 29/5, 23/109 and 62/60;
// the server's 26/8..26/11 (the machine's balance), 23/165 and 23/200..23/202.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TFConnect;
class TSe_Editor;
class TSe_SelectText;
class TSe_FixedButton;

// The machine's balance is kept up to here by deposits and incoming transfers.
inline constexpr int64_t kAtmBalanceCap = 400'000'000;

class TATMDepositForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 385;
  static constexpr int32_t kHeight = 173;

  TATMDepositForm();
  ~TATMDepositForm() override;
  void Show() override;
  void Hide() override;
  void Draw() override;

  void Deposit();
  void Withdraw();

  TSe_Editor* WithdrawEditor = nullptr;
  TSe_Editor* DepositEditor = nullptr;
  int32_t PendingAmount = 0;
};

class TATMTransferForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 232;
  static constexpr int32_t kHeight = 223;

  TATMTransferForm();
  ~TATMTransferForm() override;
  void Show() override;
  void Hide() override;
  void Draw() override;

  // OK: the checks, then the question.
  void Confirm();
  // The question's OK: 29/5 with the kept payload, then hidden.
  void SendTransfer();
  // The question's text.
  static std::string QuestionText(int32_t amount, const std::string& name);

  TSe_Editor* NameEditor = nullptr;
  TSe_Editor* AmountEditor = nullptr;
  // The receiver's id and the amount, as 29/5 carries them.
  std::string PendingPayload;
  int32_t PendingAmount = 0;
};

class TATMSubForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 321;
  enum : int { kFriends = 1, kMembers = 2 };

  TATMSubForm();
  ~TATMSubForm() override;
  void Show() override;

  void FillNames();
  void ToggleSource(int tag);
  // A double click on a row: an online name goes into the transfer window.
  void PickName(int32_t row);

  TSe_SelectText* List = nullptr;
  TSe_FixedButton* FriendsCheck = nullptr;
  TSe_FixedButton* MembersCheck = nullptr;
  bool FriendsOn = true;
  bool MembersOn = true;
};

class TExchange : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 190;
  static constexpr int32_t kHeight = 243;
  static constexpr int32_t kFee = 1000;

  TExchange();
  ~TExchange() override;
  void Hide() override;
  void Draw() override;

  // 23/200: the rate kept, the window shown.
  void RevOpen(int32_t rate);
  // Whether the owner's fee is taken here: out of the two fee-free scenes and at another
  // player's machine.
  bool FeeApplies() const;
  // The gold the typed points bring at the rate, the fee taken when it applies; 0 for no
  // points, no rate or a rate of 0 or less.
  int64_t GoldFor(int64_t points, bool withFee) const;
  // The editor's points; -1 for an empty editor.
  int32_t TypedPoints() const;

  void Confirm();
  void SendExchange();
  void CancelExchange();
  std::string QuestionText(bool withFee) const;

  TSe_Editor* PointsEditor = nullptr;
  int32_t Rate = 0;
  // Worked out by every draw; a cut to the cash cap sets it without the fee.
  int64_t Gold = 0;
  int32_t FeePic = -1;
  // Whether the last draw showed the fee strip.
  bool FeeShown = false;
};

extern TATMDepositForm* ATMDepositForm;
extern TATMTransferForm* ATMTransferForm;
extern TATMSubForm* ATMSubForm;
extern TExchange* Exchange;

// The bank machine utensil's click: its owner chooses among deposit, transfer and the cash
// machine; a visitor goes to the cash machine at once (62/60).
void ChooseBankMachineService(bool owner);
// The owner's choice at the machine: the deposit window (row 0), the transfer window (row 1)
// or the cash exchange (row 2, 62/60); the other windows hidden first.
void BankMachineServiceChosen(int32_t row);

// Requests 29/3, 29/4, 29/5, 23/109, 62/60 and the server's 26/8..26/11, 23/165, 23/200..202.
void InstallBankMachineMessages(TFConnect& connect);
