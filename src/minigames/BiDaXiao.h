#pragma once
// The dice big-small table: the house shakes three dice, the player bets on a big or a small
// total. The server reports each throw with 58/1; the table keeps the stake, the cash the
// game counts and the state that lets the bet fields act.
#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/DZ_Light.h"

class TFConnect;

inline constexpr uint8_t kBigSmallMajor = 58;

class TRE_BiDaXiaoGame {
 public:
  static constexpr int32_t kLeastStake = 10;
  static constexpr int32_t kMostStake = 1000;
  static constexpr int32_t kMoneyCap = 99'999'999;
  static constexpr int32_t kDiceStrip = 10252;
  static constexpr int32_t kApart = 15;
  // How long a throw's dice stay before the table takes bets again.
  static constexpr uint32_t kThrowShownMs = 3000;
  enum : uint8_t { kBig = 1, kSmall = 2 };
  enum : uint8_t { kBetting = 1, kThrown = 5, kQuitting = 11 };

  // True when `stake` may be bet; else the refusal shows for 1,000 ms.
  bool CheckStake(int32_t stake) const;
  // 58/1: the three dice (each 1..6, else no frame), the result byte and the throw amount.
  void RevThrow(const std::array<uint8_t, 3>& dice, uint8_t result, int32_t amount);
  // The bet fields: in state 1 and with the stake accepted, the side is taken.
  void PickSide(uint8_t side);
  // "btn_quit": state 11 unless the state is 4..7 or 12.
  void Quit();
  void SetState(uint8_t state);
  // The table opened: bets are taken.
  void OpenForBets();
  // A frame of the open table: a throw shown for its time gives way to the next bets.
  void Step(uint32_t now);
  // Pushes the dice sprites apart: pairs (1,2), (1,3), (2,3), (2,1).
  void PushDiceApart();

  uint8_t BetSide = 0;
  uint8_t Result = 0;
  int32_t Cash = 0;
  int32_t Stake = 0;
  int32_t FirstAmount = 0;
  int32_t ThrowAmount = 0;
  uint8_t DiceTotal = 0;
  uint8_t State = 0;
  uint8_t Changed = 0;
  std::array<uint8_t, 3> Dice{};
  std::array<TLight, 3> Sprites;
  uint32_t ThrownAt = 0;
};

extern TRE_BiDaXiaoGame* BiDaXiaoGame;

// The stake box's steps over a typed amount: Raise adds the step but stays within the cash,
// Lower takes the step away only above it.
int32_t RaisedStake(int32_t amount, int32_t step, int32_t cash);
int32_t LoweredStake(int32_t amount, int32_t step);

// The handler of 58/1 (no client sends a major 58 request).
void InstallBigSmallMessages(TFConnect& connect);
