#pragma once
// The three-dice table: the player sets a stake of 100..10,000 and throws three dice against
// the house; the server throws both and sends the outcome (major 59).
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/DZ_Light.h"

class TFConnect;

inline constexpr uint8_t kThreeDiceMajor = 59;

class TMR_ShiBaDouGame {
 public:
  static constexpr int32_t kLeastStake = 100;
  static constexpr int32_t kMostStake = 10'000;
  static constexpr int32_t kMoneyCap = 99'999'999;
  static constexpr int32_t kDiceStrip = 10251;
  enum : uint8_t { kHouse = 1, kPlayer = 2 };

  // 59/1: 1 or 2, else ignored.
  void RevState(uint8_t state);
  // 59/2: dice are read one by one and a die outside 1..6 stops there, those read kept; a
  // point above 7 stops before the point. Answers whether the throw started.
  bool RevDice(const std::array<uint8_t, 3>& dice, uint8_t point);
  // 59/3: 1..3, else ignored.
  void RevOutcome(uint8_t outcome);
  void StartThrow();
  // "Btn_TDice1": the checks, then 59/1; false when refused or not the player's turn.
  bool Throw(int32_t money);
  // The stake box's OK over the typed text; true when the box hides.
  bool ConfirmStake(const std::string& typed, int32_t money);

  uint8_t Outcome = 0;
  int32_t ShownAmount = 0;
  int32_t Stake = 0;
  int32_t ThirdAmount = 0;
  uint8_t Throwing = 0;
  std::array<std::unique_ptr<TLight>, 3> Sprites;
  std::array<std::array<int32_t, 3>, 3> Dice{};  // [thrower 1..2][die 0..2]
  std::array<int32_t, 3> Points{};               // [thrower 1..2]
  uint8_t GameState = 0;
  uint8_t Thrower = 0;
  std::array<int32_t, 3> BaseX{};
  std::array<int32_t, 3> BaseY{};
  uint8_t TurnOver = 0;
  uint8_t EqualDice = 0;
  uint8_t Jitter = 0;
  // The table window's throw button and stake box as the game sets them.
  bool ThrowButtonShown = false;
  bool StakeBoxShown = false;
};

extern TMR_ShiBaDouGame* ShiBaDouGame;

// 59/1 (the stake) and the handlers 59/1-3.
void InstallThreeDiceMessages(TFConnect& connect);
