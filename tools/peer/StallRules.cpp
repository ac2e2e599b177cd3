// The demo server's business menu and stalls: a trade asked of the trader from the player's
// side (25/1 to the trader's id) is answered by the trade's start (25/1), as if the trader
// had agreed; money thrown (23/16) leaves the bag (26/2) and lies as a heap before the entry
// (23/4), where it can be picked up again. The own item stall: the opening (23/30) is granted
// as asked (23/30), and at once two pieces of the first good are sold (23/34 with 23/9
// taking them from the bag and 26/1 the money), and the closing (23/31) ends the stall
// (23/32 with the own id).
#include <string>
#include <string_view>
#include <vector>

#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

std::string StallHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t StallLongAt(std::string_view message, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

// The item of a bag slot: as the bag's rule keeps it ("<id> <count>"), else as the demo gave it.
uint16_t StallItemIn(TPeerConnection& c, uint8_t slot) {
  const auto kept = c.Vars.find("bag" + std::to_string(slot));
  if (kept != c.Vars.end() && !kept->second.empty())
    return static_cast<uint16_t>(std::stoi(kept->second));
  for (const TItemSpec& item : BagOfConnection(c))
    if (item.Slot == slot) return item.Id;
  return 0;
}

constexpr uint8_t kStallSold = 2;

// Two pieces of the stall's first good sold once per opening.
void SellFromStall(TPeerConnection& c) {
  if (c.Vars["stallOpen"] != "1" || !c.Vars["stallSold"].empty()) return;
  const std::string& first = c.Vars["stallFirst"];
  if (first.size() < 5) return;
  c.Vars["stallSold"] = "1";
  const uint8_t slot = static_cast<uint8_t>(first[0]);
  const int32_t price = StallLongAt(first, 1);
  const uint16_t item = static_cast<uint16_t>(std::stoi("0" + c.Vars["stallFirstItem"]));
  c.Send(TMessageWriter(StallHead(23, 34))
             .Byte(1)
             .Word(item)
             .Byte(kStallSold)
             .Long(price * kStallSold)
             .Byte(slot)
             .Take());
  c.Send(TMessageWriter(StallHead(23, 9)).Byte(slot).Byte(kStallSold).Take());
  c.Send(TMessageWriter(StallHead(26, 1)).Long(price * kStallSold).Take());
}

}  // namespace

void AddItemStallRules(TDemoScript& script) {
  script.Game.On(23, 30, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return c.Fail("stall opened of " + std::to_string(request.size()));
    const size_t nameEnd = 3 + static_cast<uint8_t>(request[2]);
    if (request.size() < nameEnd + 1) return c.Fail("stall name cut");
    c.Send(std::string(request));
    const std::string_view goods = request.substr(nameEnd + 1);
    c.Vars["stallOpen"] = "1";
    c.Vars["stallSold"].clear();
    c.Vars["stallFirst"] = std::string(goods.substr(0, 5));
    if (goods.size() >= 5) {
      c.Vars["stallFirstItem"] = std::to_string(StallItemIn(c, static_cast<uint8_t>(goods[0])));
    }
    SellFromStall(c);
  });
  script.Game.On(23, 31, [](std::string_view, TPeerConnection& c) {
    c.Vars["stallOpen"].clear();
    c.Send(TMessageWriter(StallHead(23, 32)).Long(kDemoOwnId).Take());
  });
  script.Game.On(25, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("trade asked of " + std::to_string(request.size()));
    const int32_t target = StallLongAt(request, 2);
    if (target != DemoOtherId(kDemoTraderOther)) return;
    c.Vars["tradeEnded"].clear();
    c.Vars["tradeSlots"].clear();
    c.Vars["tradeMoney"] = "0";
    c.Send(TMessageWriter(StallHead(25, 1)).Long(target).Take());
  });
  script.Game.On(23, 16, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("money thrown of " + std::to_string(request.size()));
    const int32_t amount = StallLongAt(request, 2);
    if (amount < 10) return;
    c.Send(TMessageWriter(StallHead(26, 2)).Long(amount).Take());
    // The heap takes the first ground index the demo has not handed out.
    int index = 1;
    while (index < 255 && !c.Vars["ground" + std::to_string(index)].empty()) ++index;
    c.Vars["ground" + std::to_string(index)] = "money " + std::to_string(amount);
    TGroundSpec heap;
    heap.Kind = 2;
    heap.Index = static_cast<uint16_t>(index);
    heap.IdOrAmount = amount;
    heap.X = static_cast<uint16_t>(mapwriters::kSampleTownEntryX - 40);
    heap.Y = static_cast<uint16_t>(mapwriters::kSampleTownEntryY + 40);
    c.Send(GroundListMessage({heap}));
  });
}

}  // namespace peer
