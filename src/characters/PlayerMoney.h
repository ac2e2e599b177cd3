#pragma once
// The money messages (26/1-4 and 29/1-4) and what the player's money asks of the windows
// built above the figures: the money-account window and the shop dialog.
#include <functional>

#include "support/seam.h"

class TFConnect;

struct TMoneyNeighbours {
  // The money-account window is shown (default: no).
  TSeam<bool()> MoneyAccountShown;
  // The NPC shop dialog is shown (default: no).
  TSeam<bool()> InterFormShown;
  // The money-account window shows the amounts again.
  TSeam<void()> RefreshMoneyAccount;
};
extern TMoneyNeighbours MoneyNeighbours;

void InstallMoneyMessages(TFConnect& connect);
