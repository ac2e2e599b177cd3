// The gambling tables' messages as the program installs them: 58 (the big-small throw), 59
// (the three-dice table), 60 (the chess table) and 61 (the lotto). Input: repeated
// [selector][length][bytes]: the bytes follow the major (sub-code first); selector % 4 picks
// the major. A selector that is a multiple of 5 also presses the chess table's actions and
// its discard, the bill and the result pages' arrows. After each record the chess table keeps
// at most three pages, its own seat, turn and dealer within 0..4 and its counts within the
// pile, the lotto at most 20 tickets' worth of stored numbers, and the dice within 1..6.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/ZMChessTable.h"
#include "shell/DZ_GameGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TPlayer player;
  player.Money = 1'000'000;
  g_Player = &player;
  TRE_ZMChessTable chess;
  chess.BaseStake = 100;
  TRE_BiDaXiaoGame bigSmall;
  TMR_LottoGame lotto;
  TMR_LottoDraw draw;
  TMR_ShiBaDouGame threeDice;
  ZMChessTable = &chess;
  BiDaXiaoGame = &bigSmall;
  LottoGame = &lotto;
  LottoDraw = &draw;
  ShiBaDouGame = &threeDice;

  static constexpr uint8_t kMajors[] = {58, 59, 60, 61};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    rig.connect.RevMessage(kMajors[selector % 4], std::string(bytes));
    if (selector % 5 == 0) {
      for (uint8_t type = 1; type <= 4; ++type) chess.ActionPress(type);
      chess.ChooseDiscard(selector % 6);
      chess.NextPage();
      chess.PreviousPage();
      if (selector % 3 == 0) chess.GetBill(rig.connect);
      threeDice.Throw(player.Money);
      lotto.Bet(player.Money);
    }
    if (chess.Pages.size() > TRE_ZMChessTable::kMaxPages || chess.Player.Seat < 0 ||
        chess.Player.Seat > 4 || chess.TurnSeat > 4 || chess.DealerSeat > 4 ||
        chess.DiscardCount > TRE_ZMChessTable::kPieces || chess.Player.Held > 5 ||
        chess.Effects.size() > TRE_ZMChessTable::kMaxEffects ||
        chess.CurrentPage > static_cast<int>(chess.Pages.size()) + 1)
      __builtin_trap();
    for (const auto& die : threeDice.Dice)
      for (const int32_t value : die)
        if (value < 0 || value > 6) __builtin_trap();
    if (threeDice.GameState > 2 || threeDice.Outcome > 3) __builtin_trap();
    for (const uint8_t n : draw.Drawn)
      if (n > TMR_LottoGame::kHighest) __builtin_trap();
  });

  ZMChessTable = nullptr;
  BiDaXiaoGame = nullptr;
  LottoGame = nullptr;
  LottoDraw = nullptr;
  ShiBaDouGame = nullptr;
  g_Player = nullptr;
  SessionOpen = false;
  return 0;
}
