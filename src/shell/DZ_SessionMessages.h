#pragma once
// The session's messages: the session-open request 0 (the single byte 00), the server's
// disconnect notice (major 0), its answer 1/9, the game entry 1/11, the account-prefix
// ranges 1/12, the server-status records of major 54 and the leave request 23/54.
#include <cstdint>
#include <string>

#include "shell/DZ_Transport.h"

class TFConnect;

void InstallSessionMessages(TFConnect& connect);

// The closing prompt's notice for disconnect reason `reason` while the controlled player
// has `playerId`: the reason's number (255 for reasons without a text of their own), the
// text and the buttons.
struct TDisconnectNotice {
  uint8_t Number = 0;
  std::string Text;
  TClosingButtons Buttons;
};
TDisconnectNotice DisconnectNotice(uint8_t reason, int32_t playerId);
