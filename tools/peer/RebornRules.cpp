// The demo server's partner revival: a walk report whose target lies beside the town's white
// fox lists it as a fallen partner (66/14) and asks which partner to pray for (66/15); the
// revival request 66/11 is answered with 66/12 and 66/13 for the partner named.
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr size_t kRebornRulesTargetEnd = 7;
constexpr size_t kRevivedEnd = 4;

std::string RebornRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint16_t RebornRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

}  // namespace

bool BesideDemoFallenPartner(int32_t x, int32_t y) {
  return x >= kDemoFallenPartnerX - kDemoFallenPartnerReach &&
         x <= kDemoFallenPartnerX + kDemoFallenPartnerReach &&
         y >= kDemoFallenPartnerY - kDemoFallenPartnerReach &&
         y <= kDemoFallenPartnerY + kDemoFallenPartnerReach;
}

void AddRebornRules(TDemoScript& script) {
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kRebornRulesTargetEnd) return;
    if (!BesideDemoFallenPartner(RebornRulesWordAt(request, 3), RebornRulesWordAt(request, 5)))
      return;
    c.Send(TMessageWriter(RebornRulesHead(66, 14)).Byte(1).Byte(kDemoFallenPartnerGrowKey).Take());
    c.Send(RebornRulesHead(66, 15));
  });
  script.Game.On(66, 11, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kRevivedEnd)
      return c.Fail("revival of " + std::to_string(request.size()) + " bytes");
    // The window is shown again for the answer, which only a shown window takes.
    c.Send(RebornRulesHead(66, 12));
    c.Send(TMessageWriter(RebornRulesHead(66, 13)).Word(RebornRulesWordAt(request, 2)).Take());
  });
}

}  // namespace peer
