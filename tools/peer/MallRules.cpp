// The demo server's item mall: at the first entry the points goods (75/1: fifteen offers in
// five tabs, among them a lucky bag), the bonus goods (75/10), the bonus balance (75/8) and the
// open game corner (75/7). The cart's balance question (34/1 variant 1) is also answered with the
// points (35/4). An order (75/1) is answered per entry by 75/4, then 75/3 and the goods (23/6); a
// bonus purchase (75/5) by 75/9 and the goods; a forge (75/3) by 75/6 kind 1 one level up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

// Runs a demo shop from two fixed offer tables and keeps what a connection has spent in its Vars.
// AddMallRules installs the handlers; those for 92 and 34/1 wrap the rule the script already
// holds, so it must run after the rules it extends. A purchase finds its offer by goods number,
// works out the discounted cost, stores the lowered balance as text and sends the goods as a
// gained item.
constexpr uint8_t kMallMajor = 75;
// Bytes per order entry: item id (2), category (1), count (1), goods number (2).
constexpr size_t kMallOrderLine = 6;

// One offer, 10 bytes on the wire in the order MallGoodsList writes. Quantity is the units one
// purchase delivers, and Discount is the percentage of Price that is paid, so 100 means full
// price.
struct TDemoMallOffer {
  uint16_t ItemId;
  uint8_t Quantity;
  uint16_t Price;
  uint8_t Discount;
  uint8_t Mark;
  uint8_t Category;
  uint16_t GoodsNumber;
};

const std::vector<TDemoMallOffer>& MallPointsOffers() {
  using namespace datwriters;
  // Built once and never changed, so the element pointers MallOfferOf hands out stay valid.
  static const std::vector<TDemoMallOffer> offers = {
      {kSampleHpPotion, 1, 20, 100, 1, 2, 1},
      {kSampleSpPotion, 1, 15, 80, 0, 2, 2},
      {kSampleHat, 1, 100, 100, 2, 1, 3},
      {kSampleVest, 1, 150, 50, 0, 1, 4},
      {kSampleSword, 1, 300, 100, 3, 1, 5},
      {kSampleBoots, 1, 120, 100, 0, 1, 6},
      {kSampleHerb, 1, 5, 100, 0, 3, 7},
      {kSampleOre, 10, 40, 100, 4, 4, 8},
      {kSampleMallBox, 1, 99, 100, 1, 2, 9},
      {kSampleChest, 1, 80, 70, 0, 3, 10},
      {mapwriters::kSampleMakingFurniture[1].Id, 1, 200, 100, 0, 5, 11},
      {kSampleMallOutfit, 1, 500, 100, 0, 2, 12},
      {kSampleLantern, 1, 50, 90, 0, 1, 13},
      {kSampleSpPotion, 5, 60, 100, 0, 4, 14},
      {kSampleCachedLuckyBag, 1, 50, 100, 0, 3, 15},
  };
  return offers;
}

const std::vector<TDemoMallOffer>& MallBonusOffers() {
  using namespace datwriters;
  static const std::vector<TDemoMallOffer> offers = {
      {kSampleHpPotion, 1, 300, 100, 2, 2, 101},
      {kSampleHat, 1, 2000, 100, 0, 1, 102},
      {kSampleHerb, 5, 500, 50, 0, 4, 103},
  };
  return offers;
}

std::string MallHead(uint8_t sub) {
  return std::string{static_cast<char>(kMallMajor), static_cast<char>(sub)};
}

std::string MallGoodsList(uint8_t sub, const std::vector<TDemoMallOffer>& offers) {
  TMessageWriter w(MallHead(sub));
  w.Word(static_cast<uint16_t>(offers.size()));
  for (const TDemoMallOffer& o : offers) {
    w.Word(o.ItemId).Byte(o.Quantity).Word(o.Price).Byte(o.Discount).Byte(o.Mark);
    w.Byte(o.Category).Word(o.GoodsNumber);
  }
  return w.Take();
}

// Looks in the points table, then the bonus table, and returns the first match or null. Goods
// numbers must therefore stay unique across both. An item id would not do as the key:
// kSampleSpPotion is sold as goods 2 and as goods 14.
const TDemoMallOffer* MallOfferOf(uint16_t goodsNumber) {
  for (const auto* list : {&MallPointsOffers(), &MallBonusOffers()})
    for (const TDemoMallOffer& o : *list)
      if (o.GoodsNumber == goodsNumber) return &o;
  return nullptr;
}

// Low byte first. The caller must have checked that at + 1 lies inside the message.
uint16_t MallWordAt(std::string_view m, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8);
}

// An empty variable means nothing was stored yet and yields start. A balance spent down to zero is
// kept as "0", which is not empty, so it does not fall back to start.
int32_t MallBalance(TPeerConnection& c, const char* name, int32_t start) {
  const std::string& kept = c.Vars[name];
  return kept.empty() ? start : std::stoi(kept);
}

// Rounds the price of one purchase to the nearest whole before multiplying by count. Three of
// goods 4 (150 at 50) give (7500 + 50) / 100 = 75, then 225.
int32_t MallCharged(const TDemoMallOffer& o, int count) {
  return (o.Price * o.Discount + 50) / 100 * count;
}

void MallDeliver(TPeerConnection& c, uint16_t itemId, int units) {
  TItemSpec item;
  item.Id = itemId;
  item.Count = static_cast<uint16_t>(units);
  c.Send(GainedItemMessage(item));
}

}  // namespace

void AddMallRules(TDemoScript& script) {
  // The explicit length keeps the zero sub byte, which would otherwise end the literal. The rule
  // found is copied so that the new handler can call it after taking its place.
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    // Read before the earlier rule runs, since that rule may change the scene.
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || !c.Vars["mall"].empty()) return;
    c.Vars["mall"] = "1";
    c.Send(MallGoodsList(1, MallPointsOffers()));
    c.Send(MallGoodsList(10, MallBonusOffers()));
    c.Send(TMessageWriter(MallHead(8)).Word(kDemoMallBonus).Take());
    c.Send(MallHead(7) + std::string(1, '\x01'));
  });
  const TPeerRule* askedFound = script.Game.Find(std::string("\x22\x01", 2));
  TPeerRule asked = askedFound ? *askedFound : TPeerRule{};
  script.Game.On(34, 1, [asked](std::string_view request, TPeerConnection& c) {
    if (asked) asked(request, c);
    if (request.size() < 3 || request[2] != 1) return;
    c.Send(TMessageWriter(std::string("\x23\x04", 2))
               .Long(MallBalance(c, "mall points", kDemoMallPoints))
               .Long(0)
               .Double(0)
               .Take());
  });
  script.Game.On(kMallMajor, 1, [](std::string_view request, TPeerConnection& c) {
    // Entries start at offset 3, and a cut one at the end is ignored: 15 bytes hold the entries at
    // 3 and 9. The balance is read again for each entry, so a later one sees what the earlier ones
    // cost.
    for (size_t at = 3; at + kMallOrderLine <= request.size(); at += kMallOrderLine) {
      const uint16_t itemId = MallWordAt(request, at);
      const auto category = static_cast<uint8_t>(request[at + 2]);
      const auto count = static_cast<uint8_t>(request[at + 3]);
      const uint16_t goods = MallWordAt(request, at + 4);
      const TDemoMallOffer* offer = MallOfferOf(goods);
      const int32_t points = MallBalance(c, "mall points", kDemoMallPoints);
      const int32_t cost = offer ? MallCharged(*offer, count) : 0;
      // The item id must agree with the goods number, and a cost equal to the balance still
      // passes. A refused entry gets its 75/4 with 0 and the loop goes on to the next.
      const bool paid = offer != nullptr && offer->ItemId == itemId && cost <= points;
      c.Send(TMessageWriter(MallHead(4))
                 .Word(itemId)
                 .Byte(category)
                 .Byte(count)
                 .Word(goods)
                 .Byte(paid ? 1 : 0)
                 .Take());
      if (!paid) continue;
      c.Vars["mall points"] = std::to_string(points - cost);
      c.Send(TMessageWriter(MallHead(3))
                 .Long(points - cost)
                 .Long(cost)
                 .Word(itemId)
                 .Byte(count)
                 .Take());
      // Units, not purchases: three of goods 8, at 10 units each, arrive as one message with count
      // 30.
      MallDeliver(c, itemId, offer->Quantity * count);
    }
  });
  // Item id at 3, goods number at 7, always one purchase. Goods 103 cost 250 (500 at 50) and
  // deliver 5 units.
  script.Game.On(kMallMajor, 5, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 9) return;
    const uint16_t itemId = MallWordAt(request, 3);
    const TDemoMallOffer* offer = MallOfferOf(MallWordAt(request, 7));
    if (offer == nullptr || offer->ItemId != itemId) return;
    const int32_t bonus = MallBalance(c, "mall bonus", kDemoMallBonus);
    const int32_t cost = MallCharged(*offer, 1);
    c.Vars["mall bonus"] = std::to_string(bonus - cost);
    c.Send(TMessageWriter(MallHead(9)).Long(bonus - cost).Long(cost).Word(itemId).Byte(1).Take());
    MallDeliver(c, itemId, offer->Quantity);
  });
  script.Game.On(kMallMajor, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return;
    const auto slot = static_cast<uint8_t>(request[2]);
    const std::string key = "forge " + std::to_string(slot);
    // MallBalance serves as a plain counter here, one per slot, so the first forge of a slot
    // answers level 1.
    const int level = MallBalance(c, key.c_str(), 0) + 1;
    c.Vars[key] = std::to_string(level);
    c.Send(MallHead(6) +
           std::string{'\x01', static_cast<char>(slot), static_cast<char>(level), '\x01'});
  });
}

}  // namespace peer
