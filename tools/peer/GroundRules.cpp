// The demo server's ground: once the player is shown in the town two herbs, a piece of ore
// and a heap of money lie near the entry (23/4). A pick-up (23/2) flies the thing to the
// player (23/2 with a flight byte) and hands it over (23/6, or 26/1 for money); a drop (23/3)
// is answered as the bag's rule answers it, and the dropped piece flies to the ground (23/3
// with flight kind 1).
#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

std::string GroundRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint8_t GroundRulesAt(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

// What a bag slot holds as the bag's rule keeps it ("<id> <count>"), else as the demo gave it.
TItemSpec BagSlot(TPeerConnection& c, int slot) {
  TItemSpec held;
  const auto kept = c.Vars.find("bag" + std::to_string(slot));
  if (kept != c.Vars.end() && kept->second.find(' ') != std::string::npos) {
    held.Id = static_cast<uint16_t>(std::stoi(kept->second));
    held.Count = static_cast<uint16_t>(std::stoi(kept->second.substr(kept->second.find(' ') + 1)));
    return held;
  }
  for (const TItemSpec& item : DemoBag()) {
    if (item.Slot == slot) return item;
  }
  held.Count = 0;
  return held;
}

// A ground index the demo handed out: "ground<index>" holds "item <id>" or "money <amount>".
std::string GroundKey(int index) {
  return "ground" + std::to_string(index);
}

}  // namespace

std::vector<TGroundSpec> DemoGround() {
  const auto x = static_cast<uint16_t>(mapwriters::kSampleTownEntryX);
  const auto y = static_cast<uint16_t>(mapwriters::kSampleTownEntryY);
  return {
      {1, 1, datwriters::kSampleHerb, static_cast<uint16_t>(x + 60), y, 0},
      {1, 2, datwriters::kSampleOre, static_cast<uint16_t>(x - 60), static_cast<uint16_t>(y + 30),
       0},
      {2, 3, kDemoGroundMoney, x, static_cast<uint16_t>(y + 60), 0},
  };
}

void AddGroundRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    const std::vector<TGroundSpec> ground = DemoGround();
    for (const TGroundSpec& g : ground) {
      c.Vars[GroundKey(g.Index)] =
          (g.Kind == 2 ? "money " : "item ") + std::to_string(g.IdOrAmount);
    }
    c.Send(GroundListMessage(ground));
  });
  script.Game.On(23, 2, [](std::string_view request, TPeerConnection& c) {
    const int index = GroundRulesAt(request, 2) | GroundRulesAt(request, 3) << 8;
    std::string& entry = c.Vars[GroundKey(index)];
    const size_t space = entry.find(' ');
    if (space == std::string::npos) return;
    const bool money = entry.compare(0, space, "money") == 0;
    const int value = std::stoi(entry.substr(space + 1));
    entry.clear();
    c.Send(
        TMessageWriter(GroundRulesHead(23, 2)).Word(static_cast<uint16_t>(index)).Byte(1).Take());
    if (money) {
      c.Send(TMessageWriter(GroundRulesHead(26, 1)).Long(value).Take());
      return;
    }
    TItemSpec gained;
    gained.Id = static_cast<uint16_t>(value);
    gained.Count = 1;
    c.Send(GainedItemMessage(gained));
  });
  const TPeerRule* dropRule = script.Game.Find(std::string("\x17\x03", 2));
  TPeerRule drop = dropRule ? *dropRule : TPeerRule{};
  script.Game.On(23, 3, [drop](std::string_view request, TPeerConnection& c) {
    const int slot = GroundRulesAt(request, 2);
    const TItemSpec before = BagSlot(c, slot);
    if (drop) drop(request, c);
    // Only a drop the bag's rule took lands on the ground.
    const int id = before.Id;
    if (id == 0 || BagSlot(c, slot).Count >= before.Count) return;
    int index = 1;
    while (index < 255 && !c.Vars[GroundKey(index)].empty()) ++index;
    c.Vars[GroundKey(index)] = "item " + std::to_string(id);
    c.Send(TMessageWriter(GroundRulesHead(23, 3))
               .Word(static_cast<uint16_t>(id))
               .Word(static_cast<uint16_t>(mapwriters::kSampleTownEntryX + 30))
               .Word(static_cast<uint16_t>(mapwriters::kSampleTownEntryY + 20))
               .Long(0)
               .Byte(1)
               .Take());
  });
}

}  // namespace peer
