#pragma once
// The lotto: tickets of five different numbers 1..42 at 100 a ticket, drawn by the server
// (major 61). `LottoGame` mirrors the player's tickets of the current period and the numbers
// picked for the next one; `LottoDraw` the draw: its tickets, prizes and drawn numbers.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/DZ_Light.h"

class TFConnect;

inline constexpr uint8_t kLottoMajor = 61;

using TLottoTicket = std::array<uint8_t, 5>;

class TMR_LottoGame {
 public:
  static constexpr int kTickets = 20;
  static constexpr int kNumbers = 5;
  static constexpr uint8_t kHighest = 42;
  static constexpr int32_t kTicketPrice = 100;
  static constexpr int kQuickPickTries = 30000;

  // 61/1: the count rises (stopping at 255); a ticket past the 20th is not kept.
  void RevTicket(uint8_t status, const TLottoTicket& numbers);
  // 61/3.
  void RevBetReply(uint8_t code);
  // Five different numbers 1..42 on the clock's random numbers.
  void QuickPick();
  void ClearSelection();
  // "Btn_Makebet": the checks in order, then 61/1.
  bool Bet(int32_t money);

  std::array<TLottoTicket, kTickets + 1> Tickets{};  // 1..20
  uint8_t TicketCount = 0;
  uint8_t RedeemState = 0;
  TLottoTicket Selection{};
  uint8_t PickCount = 0;
  int32_t PeriodAmount = 0;
  uint8_t Closed = 0;
};

class TMR_LottoDraw {
 public:
  static constexpr int kLevels = 5;

  void RevTicket(uint8_t status, const TLottoTicket& numbers);
  void RevPrize(uint8_t level, int32_t winners, int32_t sum);
  void RevDrawnNumbers(const std::array<uint8_t, 6>& numbers);

  std::array<TLottoTicket, TMR_LottoGame::kTickets + 1> Tickets{};
  int64_t TotalPrize = 0;
  std::array<int32_t, kLevels + 1> Winners{};
  std::array<int32_t, kLevels + 1> PrizeSums{};
  std::array<int32_t, kLevels + 1> Shares{};
  std::array<uint8_t, 6> Drawn{};
  uint8_t TicketCount = 0;
  uint8_t TicketStatus = 0;
  int32_t Counter = 0;
  std::unique_ptr<TLight> Ball;
  uint8_t Flag1 = 0;
  uint8_t Flag2 = 0;
};

extern TMR_LottoGame* LottoGame;
extern TMR_LottoDraw* LottoDraw;

// The 61/5 notice by code and its duration; empty for a code without one.
std::string LottoNoticeText(uint8_t code);
int32_t LottoNoticeMs(uint8_t code);

// 61/1 (the selection) and the handlers 61/1-5, 61/7-9 (61/10 is the world notices').
void InstallLottoMessages(TFConnect& connect);
