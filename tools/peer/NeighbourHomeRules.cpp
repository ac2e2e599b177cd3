// The demo server's neighbour home: the home of the town's other tent owner, laid out with a
// stall, a vending machine and a capsule machine, goods on the first two and the machine on
// sale. A purchase from the stall or the vending machine (62/23, 62/26) is answered by the
// goods sold (62/24), the goods in the bag and the money paid (26/2); the customer's look into
// the capsule machine (62/36) by its ten capsules (62/31), a turn (62/33) by a capsule in the
// bag and its price paid.
#include <string>
#include <string_view>

#include "datwriters/sample_career_items.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace neighbour_home_rules {

constexpr uint8_t kHome = 62;
constexpr uint8_t kMoney = 26;
constexpr size_t kPieceRecordSize = 57;
constexpr size_t kGoodsBlockSize = 50;
constexpr int kCapsulePlaces = 10;

uint8_t At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

uint16_t WordAt(std::string_view request, size_t n) {
  return static_cast<uint16_t>(At(request, n) | At(request, n + 1) << 8);
}

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t Neighbour() {
  return DemoOtherId(kDemoTentOther);
}

// One placed piece as the home layout carries it, on level 1 with nothing on it.
std::string Piece(uint16_t number, uint16_t item, int32_t x, int32_t y) {
  std::string record = TMessageWriter(std::string()).Word(item).Long(x).Long(y).Long(1).Take();
  record.resize(kPieceRecordSize, '\0');
  return std::string(TBasicConnect::WordToBin(number)) + record;
}

// Goods of the neighbour on place 1 of a selling utensil.
std::string Goods(uint16_t index, uint16_t number, uint8_t count, int32_t price) {
  std::string block =
      TMessageWriter(std::string()).Word(datwriters::kSampleBoxFood).Byte(count).Take();
  block.resize(kGoodsBlockSize, '\0');
  return TMessageWriter(Head(kHome, 21))
      .Long(Neighbour())
      .Word(index)
      .Word(number)
      .Byte(1)
      .Byte(0)
      .Byte(count)
      .Long(price)
      .Bytes(block)
      .Take();
}

// The goods sold: the sale on the utensil, the goods in the bag, the money paid.
void Sold(std::string_view request, TPeerConnection& c, uint16_t number, int32_t price) {
  if (request.size() < 9) return c.Fail("a home purchase of " + std::to_string(request.size()));
  const uint16_t index = WordAt(request, 6);
  const uint8_t count = At(request, 8);
  if (count == 0) return;
  c.Send(TMessageWriter(Head(kHome, 24))
             .Long(Neighbour())
             .Word(index)
             .Byte(count)
             .Word(number)
             .Take());
  c.Send(GainedItemMessage({.Id = datwriters::kSampleBoxFood, .Count = count}));
  c.Send(TMessageWriter(Head(kMoney, 2)).Long(price * count).Take());
}

}  // namespace neighbour_home_rules

namespace nhr = neighbour_home_rules;

void SendNeighbourHome(TPeerConnection& c) {
  std::string layout = TMessageWriter(nhr::Head(nhr::kHome, 4)).Long(nhr::Neighbour()).Take();
  layout += nhr::Piece(kDemoNeighbourStall, mapwriters::kSampleStall, 41, 28);
  layout += nhr::Piece(kDemoNeighbourVending, mapwriters::kSampleVendingMachine, 43, 28);
  layout += nhr::Piece(kDemoNeighbourCapsules, mapwriters::kSampleCapsuleMachine, 43, 31);
  c.Send(layout);
  c.Send(nhr::Goods(1, kDemoNeighbourStall, kDemoNeighbourStallCount, kDemoNeighbourStallPrice));
  c.Send(
      nhr::Goods(1, kDemoNeighbourVending, kDemoNeighbourStallCount, kDemoNeighbourVendingPrice));
  c.Send(TMessageWriter(nhr::Head(nhr::kHome, 32))
             .Word(kDemoNeighbourCapsules)
             .Long(kDemoNeighbourCapsulePrice)
             .Take());
  c.Send(TMessageWriter(nhr::Head(nhr::kHome, 34)).Word(kDemoNeighbourCapsules).Byte(1).Take());
}

void AddNeighbourHomeRules(TDemoScript& script) {
  script.Game.On(nhr::kHome, 23, [](std::string_view request, TPeerConnection& c) {
    nhr::Sold(request, c, kDemoNeighbourStall, kDemoNeighbourStallPrice);
  });
  script.Game.On(nhr::kHome, 26, [](std::string_view request, TPeerConnection& c) {
    nhr::Sold(request, c, kDemoNeighbourVending, kDemoNeighbourVendingPrice);
  });
  script.Game.On(nhr::kHome, 36, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 8) return c.Fail("62/36 of " + std::to_string(request.size()));
    const uint16_t number = nhr::WordAt(request, 2);
    for (int place = 1; place <= nhr::kCapsulePlaces; ++place) {
      c.Send(TMessageWriter(nhr::Head(nhr::kHome, 31))
                 .Long(nhr::Neighbour())
                 .Word(number)
                 .Byte(static_cast<uint8_t>(place))
                 .Word(datwriters::kSampleBoxFood)
                 .Byte(1)
                 .Byte(static_cast<uint8_t>(place))
                 .Take());
    }
  });
  script.Game.On(nhr::kHome, 33, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 12) return c.Fail("62/33 of " + std::to_string(request.size()));
    c.Send(GainedItemMessage({.Id = datwriters::kSampleBoxFood}));
    c.Send(TMessageWriter(nhr::Head(nhr::kMoney, 2)).Long(kDemoNeighbourCapsulePrice).Take());
  });
}

}  // namespace peer
