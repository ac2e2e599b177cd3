#include "peer/DemoScript.h"

namespace peer {

void AddLeaveRules(TDemoScript& script) {
  // The player left the game (the close question's OK): the server ends the connection.
  script.Game.On(23, 54, [](std::string_view, TPeerConnection& c) { c.Close(); });
}

}  // namespace peer
