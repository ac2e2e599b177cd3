#include <memory>

#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/TableGames.h"
#include "minigames/TableWindows.h"
#include "minigames/ZMChessTable.h"
#include "minigames/ZMChessWindows.h"

void InstallTableGames() {
  // The tables' states live for the program, from start-up on.
  static TRE_ZMChessTable chess;
  static TRE_BiDaXiaoGame bigSmall;
  static TMR_LottoGame lotto;
  static TMR_LottoDraw draw;
  static TMR_ShiBaDouGame threeDice;
  ZMChessTable = &chess;
  BiDaXiaoGame = &bigSmall;
  LottoGame = &lotto;
  LottoDraw = &draw;
  ShiBaDouGame = &threeDice;
  InstallChessTableWindows();
  InstallTableWindows();
}

void InstallTableGameMessages(TFConnect& connect) {
  InstallBigSmallMessages(connect);
  InstallThreeDiceMessages(connect);
  InstallChessTableMessages(connect);
  InstallLottoMessages(connect);
}
