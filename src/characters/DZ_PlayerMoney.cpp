/*
 * Keeps the local player's two balances, Money and BankMoney, and feeds them from server messages.
 * InstallMoneyMessages registers handlers that decode a TAmount and pass it to the g_Player
 * methods; these change a balance through AddWithin or SubWithin, or set it outright, and then
 * call Refresh for the money account. A change that would leave the range is refused whole, with
 * neither the balance nor the account touched. A handler posts a notice where one is due.
 */
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerMoney.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

TMoneyNeighbours MoneyNeighbours;

namespace {

constexpr uint32_t kMoneyNoticeMs = 2000;
constexpr const char* kMoneySound = "sound\\wav0152.wav";

// Adds `n` to `amount` when the sum stays within 0..cap; the sum is taken in 64 bits.
bool AddWithin(int32_t& amount, int64_t n, int32_t cap) {
  // Compares with the room left rather than the sum, so a huge `n` cannot overflow: with cap 100
  // and amount 90 the room is 10, so 10 is taken and 11 refused. A negative `n` is refused too.
  if (n < 0 || int64_t{cap} - amount < n) return false;
  amount = static_cast<int32_t>(amount + n);
  return true;
}

bool SubWithin(int32_t& amount, int64_t n) {
  // Spending the exact balance is allowed and leaves 0; a larger or negative `n` changes nothing.
  if (n < 0 || amount < n) return false;
  amount = static_cast<int32_t>(amount - n);
  return true;
}

void Refresh() {
  Call(MoneyNeighbours.RefreshMoneyAccount);
}

struct TAmount {
  int32_t Amount = 0;
  void Read(TMessageView& m) { Amount = static_cast<int32_t>(m.ReadLong()); }
};

void PlayerMoneyShowNotice(const std::string& text) {
  SystemNotice(text, kMoneyNoticeMs);
}

}  // namespace

bool TPlayer::AddMoney(int64_t n) {
  if (!AddWithin(Money, n, kMoneyCap)) return false;
  Refresh();
  return true;
}

bool TPlayer::SubMoney(int64_t n) {
  if (!SubWithin(Money, n)) return false;
  Refresh();
  return true;
}

bool TPlayer::AddBankMoney(int64_t n) {
  if (!AddWithin(BankMoney, n, kBankMoneyCap)) return false;
  Refresh();
  return true;
}

bool TPlayer::SubBankMoney(int64_t n) {
  if (!SubWithin(BankMoney, n)) return false;
  Refresh();
  return true;
}

// Takes the amount as given, without the range checks of AddMoney and SubMoney.
void TPlayer::SetMoney(int32_t amount) {
  Money = amount;
  Refresh();
}

void TPlayer::SetBankMoney(int32_t amount) {
  BankMoney = amount;
  Refresh();
}

bool TPlayer::MoneyNoticeAllowed() const {
  return !Ask(MoneyNeighbours.MoneyAccountShown, false) &&
         !Ask(MoneyNeighbours.InterFormShown, false);
}

void InstallMoneyMessages(TFConnect& connect) {
  const auto on = [&connect](uint8_t major, uint8_t sub, TMessageHandler handler) {
    connect.RegisterHandler(major, sub, std::move(handler));
  };
  on(kMoneyMajor, 1, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       // The order matters: AddMoney runs before MoneyNoticeAllowed is asked, so a suppressed
       // notice still leaves the balance changed, while a refused amount shows and plays nothing.
       if (!g_Player || !g_Player->AddMoney(a.Amount) || !g_Player->MoneyNoticeAllowed()) return;
       PlayerMoneyShowNotice("獲得 "_b5 + std::to_string(a.Amount) + "金"_b5);
       Call(FigureNeighbours.PlaySound, std::string(kMoneySound));
     }));
  on(kMoneyMajor, 2, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       if (!g_Player || !g_Player->SubMoney(a.Amount) || !g_Player->MoneyNoticeAllowed()) return;
       PlayerMoneyShowNotice("減少 "_b5 + std::to_string(a.Amount) + "金"_b5);
     }));
  on(kMoneyMajor, 3, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
       PlayerMoneyShowNotice("身上金錢已達上限.."_b5);
     }));
  on(kMoneyMajor, 4, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       if (g_Player) g_Player->SetMoney(a.Amount);
     }));
  on(kBankMoneyMajor, 1, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       if (g_Player) g_Player->AddBankMoney(a.Amount);
     }));
  on(kBankMoneyMajor, 2, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       if (g_Player) g_Player->SubBankMoney(a.Amount);
     }));
  on(kBankMoneyMajor, 3, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
       PlayerMoneyShowNotice("錢莊容量不足.."_b5);
     }));
  on(kBankMoneyMajor, 4, Decoded<TAmount>([](const TMessageContext&, const TAmount& a) {
       if (g_Player) g_Player->SetBankMoney(a.Amount);
     }));
}
