// The demo server's star sky: after entry the collected constellations (15/19: 1 and 8, and
// the player's own, 5); the first walk report whose target lies beside the town's dragon
// makes constellation 2 rise from it (15/20); the chosen constellation (15/15) is taken.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr size_t kStarRulesTargetEnd = 7;

uint16_t StarRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

}  // namespace

bool BesideDemoStarNpc(int32_t x, int32_t y) {
  return x >= kDemoStarNpcX - kDemoStarNpcReach && x <= kDemoStarNpcX + kDemoStarNpcReach &&
         y >= kDemoStarNpcY - kDemoStarNpcReach && y <= kDemoStarNpcY + kDemoStarNpcReach;
}

void AddStarRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["stars"] == "sent") return;
    c.Vars["stars"] = "sent";
    c.Send(TMessageWriter(std::string("\x0F\x13", 2)).Byte(3).Byte(1).Byte(8).Byte(88 + 5).Take());
  });
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kStarRulesTargetEnd || c.Vars["star rise"] == "sent") return;
    if (!BesideDemoStarNpc(StarRulesWordAt(request, 3), StarRulesWordAt(request, 5))) return;
    c.Vars["star rise"] = "sent";
    c.Send(
        TMessageWriter(std::string("\x0F\x14", 2)).Byte(kDemoRisingStar).Byte(kDemoStarNpc).Take());
  });
  script.Game.On(15, 15, [](std::string_view, TPeerConnection&) {});
}

}  // namespace peer
