/*
 * Keeps the client's side of a dice table whose throws are decided by the server. ConfirmStake
 * sets the stake, Throw checks it against the player's money and asks for the throw, and the
 * message handlers feed the replies in: RevState says whose turn it is, RevDice stores the dice
 * for that side and starts the sprites, and RevOutcome ends the throw and works out the amount to
 * show. Handlers and the stake builder reach the table through the global ShiBaDouGame, which may
 * be null.
 */
#include "minigames/ShiBaDou.h"

#include <charconv>
#include <string>

#include "minigames/TableWindows.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

TMR_ShiBaDouGame* ShiBaDouGame = nullptr;

namespace {

constexpr int32_t kThreeDiceNoticeMs = notice::kQuickMs;

// 59/2 as far as it is there: the handler itself stops at the first bad die, so a cut
// message is read only up to its end and changes nothing.
struct TThreeDiceFields {
  std::array<uint8_t, 3> Dice{};
  uint8_t Point = 0;
  void Read(TMessageView& m) {
    for (uint8_t& die : Dice) die = m.ReadByte();
    Point = m.ReadByte();
  }
};

// Gives a random shift to either side: a jitter of 5 yields -4 to 4. Zero returns early, so Random
// is not asked for a number out of none.
int32_t DiceOffset(uint8_t jitter) {
  if (jitter == 0) return 0;
  platform::Clock& clock = platform::GetClock();
  const auto value = static_cast<int32_t>(clock.Random(jitter));
  return clock.Random(2) == 0 ? value : -value;
}

}  // namespace

void TMR_ShiBaDouGame::RevState(uint8_t state) {
  if (state == 1 || state == 2) GameState = state;
}

bool TMR_ShiBaDouGame::RevDice(const std::array<uint8_t, 3>& dice, uint8_t point) {
  // Must run before Thrower is overwritten below, since it compares the previous thrower with the
  // side now to throw.
  if (Thrower == kPlayer && GameState == kHouse) TurnOver = 1;
  ThrowButtonShown = false;
  Thrower = GameState;
  // Before any state has arrived GameState is 0, and the dice go to the spare row 0.
  const size_t who = Thrower <= 2 ? Thrower : 0;
  for (size_t i = 0; i < 3; ++i) {
    if (dice[i] < 1 || dice[i] > 6) return false;
    Dice[who][i] = dice[i];
  }
  if (point > 7) return false;
  Points[who] = point;
  // Read from the player's stored points, so a throw by the house leaves the flag as the player's
  // last throw set it.
  EqualDice = Points[kPlayer] == 7 ? 1 : 0;
  StartThrow();
  return true;
}

void TMR_ShiBaDouGame::StartThrow() {
  if (Thrower == kHouse) SystemNotice("電腦擲骰!"_b5, kThreeDiceNoticeMs);
  if (Thrower == kPlayer) SystemNotice("玩家擲骰!"_b5, kThreeDiceNoticeMs);
  Throwing = 1;
  Outcome = 0;
  ShownAmount = 0;
  for (size_t i = 0; i < 3; ++i) {
    // Assigning a new light frees the one from the previous throw; RevOutcome itself leaves the
    // sprites in place.
    Sprites[i] = std::make_unique<TLight>();
    TLightSetup setup;
    setup.X = BaseX[i] + DiceOffset(Jitter);
    setup.Y = BaseY[i] + DiceOffset(Jitter);
    setup.Alpha = 255;
    setup.Loop = 1;
    Sprites[i]->InitLightByNumber(kDiceStrip, setup);
  }
}

void TMR_ShiBaDouGame::RevOutcome(uint8_t outcome) {
  if (outcome < 1 || outcome > 3) return;
  Outcome = outcome;
  // The amount is worked out only while a throw is running, so a repeated outcome leaves it alone.
  // A stake of 500 shows -500, 1000 or 2000 for outcomes 1, 2 and 3.
  if (Throwing != 0) {
    const int64_t stake = Stake;
    const int64_t shown = outcome == 1 ? -stake : outcome == 2 ? 2 * stake : 4 * stake;
    ShownAmount = static_cast<int32_t>(shown);
  }
  Throwing = 0;
  ThrowButtonShown = true;
}

bool TMR_ShiBaDouGame::Throw(int32_t money) {
  if (GameState != kPlayer) return false;
  if (Throwing == 0) {
    if (money < kLeastStake) {
      SystemNotice("你身上金錢不足喔!"_b5, kThreeDiceNoticeMs);
      return false;
    }
    if (money < Stake) {
      SystemNotice("賭金不夠喔！少下點吧！"_b5, kThreeDiceNoticeMs);
      return false;
    }
    // Uses the largest gain, four stakes: with a stake of 10,000, money of 99,959,999 just reaches
    // the cap and is refused. The sum is 64-bit because the stake's own range is tested only
    // further down.
    if (int64_t{money} + 4 * int64_t{Stake} >= kMoneyCap) {
      SystemNotice("金錢超過最大上限"_b5, kThreeDiceNoticeMs);
      return false;
    }
  }
  // Stake starts at 0, which passes the money checks above, so a throw before any stake was set is
  // stopped here.
  if (Stake < kLeastStake || Stake > kMostStake) {
    SystemNotice("請從新下注"_b5, kThreeDiceNoticeMs);
    return false;
  }
  if (FConnect != nullptr) FConnect->SedMessage(kThreeDiceMajor, 1, 0);
  TurnOver = 0;
  StakeBoxShown = false;
  return true;
}

bool TMR_ShiBaDouGame::ConfirmStake(const std::string& typed, int32_t money) {
  if (money < kLeastStake) return false;
  int64_t amount = 0;
  const char* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, amount);
  // The whole text must be a number: "12a" or a leading space fails, and the box stays open. A
  // 64-bit amount lets an entry such as 3000000000 reach the upper limit's notice.
  if (typed.empty() || error != std::errc{} || stop != end) return false;
  if (amount < kLeastStake) {
    SystemNotice("賭金下限為"_b5 + std::to_string(kLeastStake) + "金"_b5, kThreeDiceNoticeMs);
  } else if (amount <= kMostStake) {
    if (money < amount)
      SystemNotice("你身上金錢不足喔!"_b5, kThreeDiceNoticeMs);
    else
      Stake = static_cast<int32_t>(amount);
  } else {
    SystemNotice("賭金上限為"_b5 + std::to_string(kMostStake) + "金"_b5, kThreeDiceNoticeMs);
  }
  // Any number that parsed closes the box, even a refused one, and then the earlier stake stands.
  StakeBoxShown = false;
  return true;
}

void InstallThreeDiceMessages(TFConnect& connect) {
  connect.RegisterBuilder(kThreeDiceMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Long(ShiBaDouGame != nullptr ? ShiBaDouGame->Stake : 0);
    return true;
  });
  connect.RegisterHandler(
      kThreeDiceMajor, 1,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (!Need(context, ShiBaDouGame, "dice game")) return;
        // The state is stored first, so the table opens with the turn already known.
        ShiBaDouGame->RevState(f.Value);
        if (f.Value == 1 || f.Value == 2) OpenThreeDiceTable();
      }));
  connect.RegisterHandler(
      kThreeDiceMajor, 2,
      Decoded<TThreeDiceFields>([](const TMessageContext& context, const TThreeDiceFields& f) {
        if (Need(context, ShiBaDouGame, "dice game")) ShiBaDouGame->RevDice(f.Dice, f.Point);
      }));
  connect.RegisterHandler(
      kThreeDiceMajor, 3,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, ShiBaDouGame, "dice game")) ShiBaDouGame->RevOutcome(f.Value);
      }));
}
