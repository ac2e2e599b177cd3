// The demo server's selling in the own home: goods put on a stall (62/21) or into a vending
// machine (62/24) are answered by 62/21 (the goods on their place, the bag item kept with its
// stall mark); goods put into a showcase (62/58 variant 1) by the showcase record (62/58 kind
// 1) and the bag item leaving its slot (23/9); a capsule place filled (62/31) and a capsule
// price (62/32) by their own answers.
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace home_stall_rules {

constexpr uint8_t kHome = 62;
constexpr size_t kBlockSize = 50;

uint8_t At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

uint16_t WordAt(std::string_view request, size_t n) {
  return static_cast<uint16_t>(At(request, n) | At(request, n + 1) << 8);
}

int32_t LongAt(std::string_view request, size_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(WordAt(request, n)) |
                              static_cast<uint32_t>(WordAt(request, n + 2)) << 16);
}

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t OwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// The next number of a counter kept by the connection (1, 2, ...).
uint16_t Next(TPeerConnection& c, const std::string& name) {
  std::string& v = c.Vars[name];
  const int n = v.empty() ? 1 : std::stoi(v) + 1;
  v = std::to_string(n);
  return static_cast<uint16_t>(n);
}

// The bag item's count as the demo gave it (0 when the slot is empty).
uint8_t BagCount(TPeerConnection& c, uint8_t slot, uint16_t& item) {
  for (const TItemSpec& spec : BagOfConnection(c)) {
    if (spec.Slot != slot) continue;
    item = spec.Id;
    return static_cast<uint8_t>(spec.Count);
  }
  return 0;
}

// Goods put on a stall or into a vending machine: utensil, item, bag slot, count, price (and
// the vending place).
void GoodsOn(std::string_view request, TPeerConnection& c, const std::string& counter) {
  const uint16_t number = WordAt(request, 2);
  const uint16_t item = WordAt(request, 4);
  const uint8_t slot = At(request, 6);
  const uint8_t count = At(request, 7);
  const int32_t price = LongAt(request, 8);
  const uint16_t index = Next(c, counter);
  uint8_t place = request.size() > 12 ? At(request, 12) : uint8_t{0};
  if (place == 0) place = static_cast<uint8_t>((index - 1) % kDemoStallPlaces + 1);
  std::string block = TMessageWriter(std::string()).Word(item).Byte(count).Take();
  block.resize(kBlockSize, '\0');
  c.Send(TMessageWriter(Head(kHome, 21))
             .Long(OwnId(c))
             .Word(index)
             .Word(number)
             .Byte(place)
             .Byte(slot)
             .Byte(count)
             .Long(price)
             .Bytes(block)
             .Take());
}

}  // namespace home_stall_rules

namespace hs = home_stall_rules;

void AddHomeStallRules(TDemoScript& script) {
  script.Game.On(hs::kHome, 21, [](std::string_view request, TPeerConnection& c) {
    hs::GoodsOn(request, c, "stall goods");
  });
  script.Game.On(hs::kHome, 24, [](std::string_view request, TPeerConnection& c) {
    hs::GoodsOn(request, c, "vending goods");
  });
  // The showcase: a new record (variant 1) takes the whole bag stack; the other variants
  // change the record the same way the server would.
  script.Game.On(hs::kHome, 58, [](std::string_view request, TPeerConnection& c) {
    const uint8_t variant = hs::At(request, 2);
    const uint8_t number = hs::At(request, 3);
    std::string& kept = c.Vars["showcase record"];
    if (variant == 1) {
      const uint8_t slot = hs::At(request, 4);
      const int32_t price = hs::LongAt(request, 5);
      uint16_t item = 0;
      const uint8_t count = hs::BagCount(c, slot, item);
      if (count == 0) return;
      kept = std::to_string(number) + " " + std::to_string(item) + " " + std::to_string(count) +
             " " + std::to_string(price);
      c.Send(TMessageWriter(hs::Head(23, 9)).Byte(slot).Byte(count).Take());
      c.Send(TMessageWriter(hs::Head(hs::kHome, 58))
                 .Byte(1)
                 .Long(hs::OwnId(c))
                 .Byte(1)
                 .Byte(number)
                 .Byte(1)
                 .Word(item)
                 .Byte(count)
                 .Long(price)
                 .Take());
    } else if (variant == 4 && !kept.empty()) {
      const int32_t price = hs::LongAt(request, 5);
      const size_t a = kept.find(' ');
      const size_t b = kept.find(' ', a + 1);
      const size_t d = kept.find(' ', b + 1);
      const auto item = static_cast<uint16_t>(std::stoi(kept.substr(a + 1, b - a - 1)));
      const auto count = static_cast<uint8_t>(std::stoi(kept.substr(b + 1, d - b - 1)));
      kept = kept.substr(0, d) + " " + std::to_string(price);
      c.Send(TMessageWriter(hs::Head(hs::kHome, 58))
                 .Byte(1)
                 .Long(hs::OwnId(c))
                 .Byte(1)
                 .Byte(number)
                 .Byte(1)
                 .Word(item)
                 .Byte(count)
                 .Long(price)
                 .Take());
    }
  });
  // A capsule place filled: the record of that place with the bag stack.
  script.Game.On(hs::kHome, 31, [](std::string_view request, TPeerConnection& c) {
    const uint16_t number = hs::WordAt(request, 2);
    const uint8_t place = hs::At(request, 4);
    const uint8_t slot = hs::At(request, 5);
    uint16_t item = 0;
    const uint8_t count = hs::BagCount(c, slot, item);
    if (count == 0 || place == 0) return;
    c.Send(TMessageWriter(hs::Head(23, 9)).Byte(slot).Byte(count).Take());
    c.Send(TMessageWriter(hs::Head(hs::kHome, 31))
               .Long(hs::OwnId(c))
               .Word(number)
               .Byte(place)
               .Word(item)
               .Byte(count)
               .Byte(place)
               .Take());
  });
  script.Game.On(hs::kHome, 32, [](std::string_view request, TPeerConnection& c) {
    c.Send(TMessageWriter(hs::Head(hs::kHome, 32))
               .Word(hs::WordAt(request, 2))
               .Long(hs::LongAt(request, 4))
               .Take());
  });
}

}  // namespace peer
