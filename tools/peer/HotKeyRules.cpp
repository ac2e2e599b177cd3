// The demo server's side of the hot-key bar: after entry its entries arrive (40/1: the bag's
// HP potion on slot 1 and the plain attack on slot 2 of page 1); the changes the player makes
// are kept (40/1); a held entry used on the player (23/20) is answered with the HP it gives
// (8/1) and one piece of the potion taken from its bag slot.
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kPotionBagSlot = 1;
constexpr uint16_t kHotKeyRulesPlainAttack = 10001;
constexpr int32_t kHeldHeal = 40;

std::string Entry(uint8_t kind, uint16_t id, uint8_t page, uint8_t slot) {
  return TMessageWriter().Byte(kind).Word(id).Byte(page).Byte(slot).Take();
}

}  // namespace

void AddHotKeyRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["hot keys"] == "sent") return;
    c.Vars["hot keys"] = "sent";
    c.Send(std::string("\x28\x01", 2) + Entry(1, datwriters::kSampleHpPotion, 1, 1) +
           Entry(2, kHotKeyRulesPlainAttack, 1, 2));
  });
  script.Game.On(40, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return;
    c.Vars["hot key " + std::to_string(static_cast<uint8_t>(request[5])) + "/" +
           std::to_string(static_cast<uint8_t>(request[6]))] =
        std::to_string(static_cast<uint8_t>(request[2]) | (static_cast<uint8_t>(request[3]) << 8));
  });
  script.Game.On(23, 20, [](std::string_view request, TPeerConnection& c) {
    // Kind, id, caster, target kind: only an item aimed at the player is answered.
    if (request.size() < 7 || request[2] != 1 || request[6] != 2) return;
    TakeBagPieces(c, kPotionBagSlot, 1);
    c.Send(
        TMessageWriter(std::string("\x08\x01", 2)).Byte(25).Byte(1).Long(kHeldHeal).Long(0).Take());
  });
}

}  // namespace peer
