// The money services' makers, seams and frame step: the money account and the inn, the bank
// machine and the cash machine.
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PlayerMoney.h"
#include "hud/HudNeighbours.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "trade/BankMachine.h"
#include "trade/MoneyAccount.h"
#include "trade/MoneyServices.h"

void ForgetMoneyRequests() {
  if (MoneyAccountForm) {
    MoneyAccountForm->WithdrawPending = false;
    MoneyAccountForm->DepositPending = false;
  }
  if (INNAnsForm) {
    INNAnsForm->Resting = 0;
    INNAnsForm->RestState = TINNAnsForm::kIdle;
    INNAnsForm->Countdown = 0;
  }
}

void InstallMoneyServices() {
  SetWindowMaker("TMoneyAccountForm", MoneyAccountForm);
  SetWindowMaker("TINNAskForm", INNAskForm);
  SetWindowMaker("TINNAnsForm", INNAnsForm);
  SetWindowMaker("TINNFNpcForm", INNFNpcForm);
  SetWindowMaker("TATMDepositForm", ATMDepositForm);
  SetWindowMaker("TATMTransferForm", ATMTransferForm);
  SetWindowMaker("TATMSubForm", ATMSubForm);
  SetWindowMaker("TExchange", Exchange);
  MoneyNeighbours.MoneyAccountShown = [] {
    return MoneyAccountForm != nullptr && MoneyAccountForm->Visible;
  };
  MoneyNeighbours.RefreshMoneyAccount = [] {
    if (MoneyAccountForm) MoneyAccountForm->UpdateAmounts();
  };
  PetMessageNeighbours.ClearKeeperMark = [] {
    if (INNFNpcForm) INNFNpcForm->BlinkFirst = false;
  };
  FigureNeighbours.Resting = [] { return INNAnsForm != nullptr && INNAnsForm->Resting != 0; };
  // A session that ends forgets the account's waiting requests and a rest under way: the
  // next session's server answers neither.
  ResetSteps.Add(TResetStep::kWindows, [] { ForgetMoneyRequests(); });
  // While the bank machine's deposit or transfer window is up, presses go to the windows.
  HudNeighbours.BlockingWindowShown.Add(
      [] {
        return (ATMDepositForm && ATMDepositForm->Visible) ||
               (ATMTransferForm && ATMTransferForm->Visible);
      },
      "money services");
}

void SetUpMoneyServices(TForm1& form) {
  form.Frame.Add(TFramePhase::kLateSteps, [] {
    if (INNAnsForm) INNAnsForm->RestStep();
  });
}

void InstallMoneyServiceMessages(TFConnect& connect) {
  InstallMoneyAccountMessages(connect);
  InstallBankMachineMessages(connect);
}
