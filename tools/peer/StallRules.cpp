// The demo server's business menu and stalls: a trade asked of the trader from the player's
// side (25/1 to the trader's id) is answered by the trade's start (25/1), as if the trader
// had agreed; money thrown (23/16) leaves the bag (26/2) and lies as a heap before the entry
// (23/4), where it can be picked up again. The own item stall: the opening (23/30) is granted
// as asked (23/30), and at once two pieces of the first good are sold (23/34 with 23/9
// taking them from the bag and 26/1 the money), and the closing (23/31) ends the stall
// (23/32 with the own id). The sign of the "小吃攤" keeper (23/32 to its id) shows its card
// and five goods (23/33); a purchase (23/33) hands the goods over (23/6; the card: 23/139
// code 1) and takes the money (26/2).
#include <string>
#include <string_view>
#include <vector>

#include "datwriters/sample_tables.h"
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

constexpr int32_t kKeeperCardPrice = 1000;
constexpr int32_t kKeeperCardDays = 30;
constexpr uint8_t kKeeperCardKey = 99;

struct TKeeperGood {
  uint8_t Key;
  uint16_t Item;
  uint8_t Count;
  int32_t Price;
  int32_t Check;
};

// With the card they fill the six rows of the buyer's list, one more than it shows at once.
constexpr TKeeperGood kKeeperGoods[] = {
    {1, datwriters::kSampleHerb, 5, 20, 11},     {2, datwriters::kSampleOre, 3, 40, 12},
    {3, datwriters::kSampleHpPotion, 4, 30, 13}, {4, datwriters::kSampleSpPotion, 4, 30, 14},
    {5, datwriters::kSampleHat, 1, 1500, 15},
};

// The keeper's stall as the buyer sees it: the card, then the goods in 39-byte entries.
std::string KeeperStall() {
  TMessageWriter m(StallHead(23, 33));
  m.Long(DemoOtherId(kDemoStallOther)).Long(kKeeperCardDays).Long(0).Long(kKeeperCardPrice);
  m.Byte(0);
  for (const TKeeperGood& g : kKeeperGoods) {
    m.Byte(g.Key).Word(g.Item).Byte(g.Count).Byte(0).Long(g.Price);
    m.Bytes(std::string(18, '\0'));
    m.Long(g.Check).Word(0).Long(0).Word(0);
  }
  return m.Take();
}

}  // namespace

void AddItemStallRules(TDemoScript& script) {
  script.Game.On(23, 32, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("stall viewed of " + std::to_string(request.size()));
    if (StallLongAt(request, 2) == DemoOtherId(kDemoStallOther)) c.Send(KeeperStall());
  });
  script.Game.On(23, 33, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("stall purchase of " + std::to_string(request.size()));
    int32_t total = 0;
    for (size_t at = 6; at + 8 <= request.size(); at += 8) {
      const uint8_t key = static_cast<uint8_t>(request[at]);
      const uint8_t count = static_cast<uint8_t>(request[at + 1]);
      if (key == kKeeperCardKey) {
        total += kKeeperCardPrice;
        c.Send(TMessageWriter(StallHead(23, 139)).Byte(1).Take());
        continue;
      }
      for (const TKeeperGood& g : kKeeperGoods) {
        if (g.Key != key) continue;
        TItemSpec bought;
        bought.Id = g.Item;
        bought.Count = count;
        c.Send(GainedItemMessage(bought));
        total += g.Price * count;
      }
    }
    if (total > 0) c.Send(TMessageWriter(StallHead(26, 2)).Long(total).Take());
  });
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
