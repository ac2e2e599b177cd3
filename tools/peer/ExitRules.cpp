// The demo server's way out of the game: walking onto the sample town's exit makes the
// server drop the connection, as a lost connection would, so the client shows its closing
// prompt. A new connection starts at the log-in again.
#include <cstdint>
#include <string>

#include "eventwriters/sample_exit.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

// Major, sub-code, end frame, then the target's x and y words.
constexpr size_t kTargetEnd = 7;

uint16_t WordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

}  // namespace

void AddExitRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = found ? *found : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kTargetEnd) return;
    if (eventwriters::OnSampleExit(WordAt(request, 3), WordAt(request, 5))) c.Close();
  });
}

}  // namespace peer
