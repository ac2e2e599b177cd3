/*
 * Hands out login fields through a pointer that is never null: a null argument brings back the
 * spare set, and nothing is copied between sets.
 */
#include "shell/PlayerLogin.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kPasswordFiller = "000000";

TPlayerLogin spare;
TPlayerLogin* current = &spare;

}  // namespace

TPlayerLogin& PlayerLogin() {
  return *current;
}

void SetPlayerLogin(TPlayerLogin* fields) {
  current = fields ? fields : &spare;
}

void ResetLoginPassword() {
  std::string& copy = PlayerLogin().LoginPassword;
  // Overwritten in place first, since the assignment need not touch every old character.
  std::fill(copy.begin(), copy.end(), '*');
  copy = kPasswordFiller;
}
