#pragma once
// The controlled player's login fields, which the controller, the login windows and the
// login messages read and write. The player object keeps them (the player class holds one
// and points PlayerLogin at it while it lives); until a player exists a spare set serves.
#include <cstdint>
#include <string>

struct TPlayerLogin {
  // List position of the chosen server across all groups (ServerKey names the server).
  uint8_t ServerPosition = 0;
  int32_t CharacterId = 0;
  // The own-player message sets it with the character id while that is 0; the login
  // request clears it; the answer that opens character creation copies it into the id.
  int32_t LoginRecordId = 0;
  // Set by the server's answer; the next scene entry writes the welcome line and clears it.
  uint8_t WelcomeFlag = 0;
  std::string AccountText;
  // The trimmed account and the password, each at most 10 characters, as the login
  // request sent them (kept for a re-login; never logged).
  std::string LoginAccount;
  std::string LoginPassword;
};

// The current player's login fields.
TPlayerLogin& PlayerLogin();
// Points PlayerLogin at the fields of the player that now exists; null: the spare again.
void SetPlayerLogin(TPlayerLogin* fields);
// The kept password wiped and replaced by the fixed filler a used password leaves behind.
void ResetLoginPassword();
