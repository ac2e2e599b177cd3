// The money services' server messages as the program installs them: the machine's balance
// and the carried money (26/1..26/11), the money account (29/1..29/8), the inn (31/1, 31/2,
// 31/9, 31/10), the bank machine's opening (23/165) and the cash machine (23/200..23/202),
// with their windows made. Input: repeated [selector][length][bytes]: the selector picks a
// message and the bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/PlayerMoney.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "trade/BankMachine.h"
#include "trade/MoneyAccount.h"
#include "trade/MoneyServices.h"

namespace {

constexpr TFuzzCode kCodes[] = {{26, 1},   {26, 2},   {26, 4},   {26, 8}, {26, 9},  {26, 10},
                                {26, 11},  {29, 1},   {29, 2},   {29, 4}, {29, 5},  {29, 7},
                                {29, 8},   {31, 1},   {31, 2},   {31, 9}, {31, 10}, {23, 165},
                                {23, 200}, {23, 201}, {23, 202}, {26, 3}, {29, 3}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallMoneyMessages),
                              FUZZ_FAMILY(InstallMoneyServiceMessages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 600001;
  g_Player = &player;
  auto accountForm = std::make_unique<TMoneyAccountForm>();
  auto ask = std::make_unique<TINNAskForm>();
  auto answer = std::make_unique<TINNAnsForm>();
  auto keeper = std::make_unique<TINNFNpcForm>();
  auto deposit = std::make_unique<TATMDepositForm>();
  auto transfer = std::make_unique<TATMTransferForm>();
  auto exchange = std::make_unique<TExchange>();
  MoneyAccountForm = accountForm.get();
  INNAskForm = ask.get();
  INNAnsForm = answer.get();
  INNFNpcForm = keeper.get();
  ATMDepositForm = deposit.get();
  ATMTransferForm = transfer.get();
  Exchange = exchange.get();
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % std::size(kCodes)];
    const int32_t account = player.BankMoney;
    const uint32_t balance = player.AtmBalance;
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    // A sum the server's amounts make never passes its cap nor wraps: one that would is
    // dropped (the account) or capped (the machine's balance on 26/8).
    if (code.major == 29 && code.sub == 1 && player.BankMoney != account &&
        (player.BankMoney > TPlayer::kBankMoneyCap || player.BankMoney < account))
      __builtin_trap();
    if (code.major == 26 && code.sub == 8 && player.AtmBalance != balance &&
        player.AtmBalance > kAtmBalanceCap)
      __builtin_trap();
    if (code.major == 26 && code.sub == 9 && player.AtmBalance > balance) __builtin_trap();
    // A window opened for the cash machine always has a rate to divide by.
    if (exchange->Visible && exchange->Rate <= 0) __builtin_trap();
    exchange->Draw();
    exchange->Confirm();
    answer->RestStep();
  });

  Exchange = nullptr;
  ATMTransferForm = nullptr;
  ATMDepositForm = nullptr;
  INNFNpcForm = nullptr;
  INNAnsForm = nullptr;
  INNAskForm = nullptr;
  MoneyAccountForm = nullptr;
  g_Player = nullptr;
  return 0;
}
