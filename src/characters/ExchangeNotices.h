#pragma once
// The server's short answers about prize exchanges, pet trades, forgotten skills and a player
// knocked away: notices in the system notice box.
#include "net/DZ_Connect.h"

// Registers 67/2..67/5 and 78/1.
void InstallExchangeNotices(TFConnect& connect);
