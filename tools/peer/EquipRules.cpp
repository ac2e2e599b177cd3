// The demo server's equipment: when the own player is shown in the town, after the bag, the
// equipment list dresses the player in the sample hat, vest, sword and
// boots. A piece put on from the bag (23/11) raises the attack bonus (8/1) before the answer
// (23/17), so that the notice has a rise line; a piece taken off (23/12) goes to the bag (23/16); a
// dropped piece (23/13) is taken away (23/12). Assigned ability points (8/1) are answered with
// the stats' new values.
#include <algorithm>
#include <cstdint>
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kAttackBonusCode = 210;
constexpr int32_t kAttackRaise = 5;

uint8_t ByteAt(std::string_view message, size_t at) {
  return at < message.size() ? static_cast<uint8_t>(message[at]) : 0;
}

TItemSpec Piece(uint16_t id) {
  TItemSpec item;
  item.Id = id;
  return item;
}

std::string OwnAttribute(uint8_t code, int32_t value) {
  return TMessageWriter(std::string("\x08\x01", 2)).Byte(code).Byte(1).Long(value).Long(0).Take();
}

}  // namespace

std::vector<TItemSpec> DemoEquipment() {
  using namespace datwriters;
  return {Piece(kSampleHat), Piece(kSampleVest), Piece(kSampleSword), Piece(kSampleBoots)};
}

void AddEquipRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(EquipmentListMessage(DemoEquipment()));
  });
  script.Game.On(23, 11, [](std::string_view request, TPeerConnection& c) {
    std::string& attack = c.Vars["attack bonus"];
    const int32_t raised = (attack.empty() ? 0 : std::stoi(attack)) + kAttackRaise;
    attack = std::to_string(raised);
    c.Send(OwnAttribute(kAttackBonusCode, raised));
    c.Send(TMessageWriter(std::string("\x17\x11", 2)).Byte(ByteAt(request, 2)).Byte(0).Take());
  });
  script.Game.On(23, 12, [](std::string_view request, TPeerConnection& c) {
    c.Send(TMessageWriter(std::string("\x17\x10", 2))
               .Byte(ByteAt(request, 2))
               .Byte(ByteAt(request, 3))
               .Take());
  });
  // Ability points (8/1: 0, a count, then per stat its code and a long amount): each stat
  // is answered with its new value, from 10 at the start.
  script.Game.On(8, 1, [](std::string_view request, TPeerConnection& c) {
    const uint8_t count = ByteAt(request, 3);
    for (size_t row = 0, at = 4; row < count && at + 5 <= request.size(); ++row, at += 5) {
      const uint8_t code = ByteAt(request, at);
      uint32_t amount = 0;
      for (int i = 3; i >= 0; --i) amount = amount * 256 + ByteAt(request, at + 1 + i);
      std::string& value = c.Vars["stat " + std::to_string(code)];
      const int64_t before = value.empty() ? 10 : std::stoll(value);
      const int32_t raised = static_cast<int32_t>(std::min<int64_t>(before + amount, INT32_MAX));
      value = std::to_string(raised);
      c.Send(OwnAttribute(code, raised));
    }
  });
  script.Game.On(23, 13, [](std::string_view request, TPeerConnection& c) {
    c.Send(TMessageWriter(std::string("\x17\x0C", 2)).Byte(ByteAt(request, 2)).Take());
  });
}

}  // namespace peer
