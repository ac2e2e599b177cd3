// The demo server's express delivery: once the own player is shown in the town, the first
// other player of the scene sends three herbs by express (25/23 kind 1).
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

std::string ExpressArrivedMessage(uint8_t kind, int32_t playerId, uint16_t itemId, uint8_t count) {
  return TMessageWriter(std::string("\x19\x17", 2))
      .Byte(kind)
      .Long(playerId)
      .Word(itemId)
      .Byte(count)
      .Take();
}

void AddExpressRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown" || c.Vars["express"] == "sent") return;
    c.Vars["express"] = "sent";
    c.Send(ExpressArrivedMessage(1, DemoOtherId(kDemoExpressSender), datwriters::kSampleHerb,
                                 kDemoExpressCount));
  });
}

}  // namespace peer
