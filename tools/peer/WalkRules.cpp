// The demo server takes the player's walk and stop reports at any time and answers nothing:
// the player walks on its own path.
#include <string>

#include "peer/DemoScript.h"

namespace peer {

namespace {

// Major, sub-code, end frame, x, y, check byte, marker.
constexpr size_t kWalkReportSize = 9;

void TakeWalkReport(std::string_view request, TPeerConnection& c) {
  if (request.size() != kWalkReportSize)
    c.Fail("walk report of " + std::to_string(request.size()) + " bytes");
}

}  // namespace

void AddWalkRules(TDemoScript& script) {
  script.Game.On(6, 1, TakeWalkReport);
  script.Game.On(6, 2, TakeWalkReport);
}

}  // namespace peer
