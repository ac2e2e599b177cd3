/*
 * Runs the big-small table as a small state machine around the server's throws. A 58/1 message
 * opens the table and goes to RevThrow, which sets the dice sprites and enters the thrown state;
 * Step, called with the current tick, returns the table to betting once the dice have been shown
 * long enough. PickSide acts only in the betting state, and state changes go through SetState so
 * that Changed is raised with them.
 */
#include "minigames/BiDaXiao.h"

#include <cstdlib>

#include "minigames/TableWindows.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TRE_BiDaXiaoGame* BiDaXiaoGame = nullptr;

namespace {

constexpr uint8_t kBigSmallFaces = 6;

struct TBigSmallThrow {
  std::array<uint8_t, 3> Dice{};
  uint8_t Result = 0;
  int32_t Amount = 0;
  void Read(TMessageView& m) {
    // The reads follow the order of the message's fields, so they can't be rearranged.
    for (uint8_t& die : Dice) die = m.ReadByte();
    Result = m.ReadByte();
    Amount = m.ReadLong();
  }
};

}  // namespace

bool TRE_BiDaXiaoGame::CheckStake(int32_t stake) const {
  if (stake < kLeastStake || stake > kMostStake) {
    SystemNotice("請重設定賭金"_b5, notice::kBriefMs);
    return false;
  }
  if (Cash < stake) {
    SystemNotice("現金不足!"_b5, notice::kBriefMs);
    return false;
  }
  // The sum is taken in 64 bits so it can't overflow. Cash 99,999,500 with a stake of 499 passes,
  // with 500 it is refused.
  if (int64_t{stake} + Cash > kMoneyCap) {
    SystemNotice("賭金太多"_b5, notice::kBriefMs);
    return false;
  }
  return true;
}

void TRE_BiDaXiaoGame::SetState(uint8_t state) {
  State = state;
  Changed = 1;
}

void TRE_BiDaXiaoGame::PushDiceApart() {
  static constexpr int kPairs[4][2] = {{0, 1}, {0, 2}, {1, 2}, {1, 0}};
  for (const auto& pair : kPairs) {
    const TLight& first = Sprites[static_cast<size_t>(pair[0])];
    TLight& second = Sprites[static_cast<size_t>(pair[1])];
    // Only the second die of a pair moves, and at equal X it goes left. Three dice at X 100 on one
    // row end at 100, 85 and 70.
    if (std::abs(second.X - first.X) < kApart && std::abs(second.Y - first.Y) < kApart)
      second.X += second.X > first.X ? kApart : -kApart;
  }
}

void TRE_BiDaXiaoGame::RevThrow(const std::array<uint8_t, 3>& dice, uint8_t result,
                                int32_t amount) {
  DiceTotal = 0;
  PushDiceApart();
  for (size_t i = 0; i < 3; ++i) {
    Dice[i] = dice[i];
    DiceTotal = static_cast<uint8_t>(DiceTotal + dice[i]);
    TLight& sprite = Sprites[i];
    if (dice[i] < 1 || dice[i] > kBigSmallFaces) {
      // A die the strip has no frame for shows nothing.
      sprite.Number = 0;
      continue;
    }
    TLightSetup setup;
    setup.X = sprite.X;
    setup.Y = sprite.Y;
    setup.Alpha = 255;
    setup.FramesInStrip = kBigSmallFaces;
    // First and last frame are the same, so the sprite stands still on the face thrown.
    setup.FirstFrame = dice[i];
    setup.LastFrame = dice[i];
    setup.Loop = 1;
    sprite.InitLightByNumber(kDiceStrip, setup);
  }
  Result = result;
  ThrowAmount = amount;
  SetState(kThrown);
  ThrownAt = platform::GetClock().GetTickCount();
}

void TRE_BiDaXiaoGame::OpenForBets() {
  SetState(kBetting);
}

void TRE_BiDaXiaoGame::Step(uint32_t now) {
  // The unsigned difference stays right when the tick count wraps past zero.
  if (State == kThrown && now - ThrownAt >= kThrowShownMs) SetState(kBetting);
}

void TRE_BiDaXiaoGame::PickSide(uint8_t side) {
  if (State != kBetting || !CheckStake(Stake)) return;
  BetSide = side;
}

void TRE_BiDaXiaoGame::Quit() {
  // The range 4 to 7 takes in kThrown, so quitting is ignored while a throw is shown.
  if ((State >= 4 && State <= 7) || State == 12) return;
  SetState(kQuitting);
}

int32_t RaisedStake(int32_t amount, int32_t step, int32_t cash) {
  // 900 raised by 200 with cash 1,000 gives 1,000; an amount already above the cash comes down to
  // it.
  const int64_t raised = int64_t{amount} + step;
  return static_cast<int32_t>(raised > cash ? cash : raised);
}

int32_t LoweredStake(int32_t amount, int32_t step) {
  // 150 less 100 gives 50, but 100 less 100 stays 100, so a step never reaches zero.
  return amount > step ? amount - step : amount;
}

void InstallBigSmallMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kBigSmallMajor, 1,
      Decoded<TBigSmallThrow>([](const TMessageContext& context, const TBigSmallThrow& f) {
        if (!Need(context, BiDaXiaoGame, "high-low game")) return;
        // The table opens first, so the throw plays out on it before the next bets.
        OpenBigSmallTable();
        BiDaXiaoGame->RevThrow(f.Dice, f.Result, f.Amount);
      }));
}
