#include "shell/PlayerLogin.h"

namespace {

TPlayerLogin spare;
TPlayerLogin* current = &spare;

}  // namespace

TPlayerLogin& PlayerLogin() {
  return *current;
}

void SetPlayerLogin(TPlayerLogin* fields) {
  current = fields ? fields : &spare;
}
