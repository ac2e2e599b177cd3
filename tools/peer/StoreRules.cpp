// The demo server's home stores: a cupboard's put (62/41) and take (62/42) answered by their
// replies with the bag's own messages (23/9 the piece out of the bag, 23/8 back into it); the
// ice box's put and take (62/52) by the store update (62/57); the bookcase's (5/9, 5/10) by
// 5/13; a pet laid in a bed (62/43) or taken back (62/44) by the bed's reply and the pet's own
// messages (15/2 it leaves the party, 15/1 it comes back); a withdrawn goods item (62/22) by
// 62/22 (the demo's goods lie on its stall, kDemoStallNumber). The stores' account finds the
// pieces standing in its home on every arrival: the stall with two goods, the display platform
// with its exhibit, a cupboard, the ice box and a two-place bed.
#include <string>
#include <string_view>

#include "datwriters/sample_tables.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/PetMessageWriters.h"

namespace peer {

namespace store_rules {

constexpr uint8_t kHome = 62;
constexpr size_t kBlockSize = 50;
constexpr size_t kFigureSize = 329;

uint8_t At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

uint16_t WordAt(std::string_view request, size_t n) {
  return static_cast<uint16_t>(At(request, n) | At(request, n + 1) << 8);
}

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t OwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// The bag as the demo gave it, with what the requests changed ("bag<slot>": "<id> <count>").
std::pair<int, int> BagEntry(TPeerConnection& c, int slot) {
  if (c.Vars.count("bag kept") == 0) {
    c.Vars["bag kept"] = "1";
    for (const TItemSpec& item : BagOfConnection(c))
      c.Vars["bag" + std::to_string(item.Slot)] =
          std::to_string(item.Id) + " " + std::to_string(item.Count);
  }
  const std::string& entry = c.Vars["bag" + std::to_string(slot)];
  const size_t space = entry.find(' ');
  if (space == std::string::npos) return {0, 0};
  return {std::stoi(entry.substr(0, space)), std::stoi(entry.substr(space + 1))};
}

// The whole piece leaves the bag slot (23/9); answers its id (0: none there).
uint16_t TakeFromBag(TPeerConnection& c, uint8_t slot) {
  const auto [id, count] = BagEntry(c, slot);
  if (id == 0 || count == 0) return 0;
  c.Vars["bag" + std::to_string(slot)] = std::to_string(id) + " 0";
  c.Send(TMessageWriter(Head(23, 9)).Byte(slot).Byte(static_cast<uint8_t>(count)).Take());
  c.Vars["stored count " + std::to_string(id)] = std::to_string(count);
  return static_cast<uint16_t>(id);
}

// The piece back into the bag's first free place (23/8 with slot 0).
void GiveBack(TPeerConnection& c, uint16_t id) {
  const std::string& kept = c.Vars["stored count " + std::to_string(id)];
  const uint16_t count = kept.empty() ? 1 : static_cast<uint16_t>(std::stoi(kept));
  c.Send(ItemAddedMessage({.Slot = 0, .Id = id, .Count = count}));
}

std::string Block(uint16_t id, uint8_t count) {
  std::string b = TMessageWriter(std::string()).Word(id).Byte(count).Take();
  b.resize(kBlockSize, '\0');
  return b;
}

// A piece placed by the server (62/1): number, then its 57-byte record.
std::string Placed(uint16_t number, uint16_t item, int32_t x, int32_t y) {
  constexpr size_t kRecordSize = 57;
  std::string record =
      TMessageWriter(std::string()).Word(item).Long(x).Long(y).Long(1).Byte(0).Take();
  record.resize(kRecordSize, '\0');
  return TMessageWriter(Head(kHome, 1)).Word(number).Take() + record;
}

// Goods on the stall (62/21): seller, goods index, utensil, place, bag slot, count, price,
// block.
std::string Goods(int32_t seller, uint8_t index, uint16_t item, int32_t price) {
  return TMessageWriter(Head(kHome, 21))
             .Long(seller)
             .Word(index)
             .Word(kDemoStallNumber)
             .Byte(index)
             .Byte(0)
             .Byte(kDemoStoreGoodsCount)
             .Long(price)
             .Take() +
         Block(item, kDemoStoreGoodsCount);
}

void SendStorePieces(TPeerConnection& c) {
  c.Send(Placed(kDemoStallNumber, mapwriters::kSampleStall, 41, 28));
  c.Send(Placed(kDemoStoreCupboard, mapwriters::kSampleCupboard, 43, 28));
  c.Send(Placed(kDemoStoreIceBox, mapwriters::kSampleIceBox, 41, 31));
  c.Send(Placed(kDemoStoreBed, mapwriters::kSampleTwoBed, 42, 34));
  c.Send(Placed(kDemoStoreDisplay, mapwriters::kSampleDisplay, 36, 36));
  c.Send(Goods(OwnId(c), 1, mapwriters::kSampleStool, kDemoStoreGoodsPrice));
  c.Send(Goods(OwnId(c), 2, mapwriters::kSampleStool, kDemoStoreCheapPrice));
  // The exhibit: owner, the placed-item word, two spare bytes, the platform, the item.
  c.Send(TMessageWriter(Head(kHome, 55))
             .Long(OwnId(c))
             .Word(1)
             .Word(0)
             .Word(kDemoStoreDisplay)
             .Word(datwriters::kSampleHpPotion)
             .Take());
}

}  // namespace store_rules

void AddStoreRules(TDemoScript& script) {
  namespace sr = store_rules;
  // The stores' account: its pieces stand in its home whenever it is entered.
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "home";
    if (arrival) arrival(request, c);
    if (entering && c.Vars["scene"] == "home shown" && c.Vars["account"] == kDemoStoreAccount)
      sr::SendStorePieces(c);
  });
  // The vehicle on show taken off the display platform (62/49 naming the placed-item word the
  // exhibit carries): the platform is empty again (62/55 with no word and no item).
  script.Game.On(sr::kHome, 49, [](std::string_view request, TPeerConnection& c) {
    if (sr::WordAt(request, 2) != 1) return;
    c.Send(TMessageWriter(sr::Head(sr::kHome, 55))
               .Long(sr::OwnId(c))
               .Word(0)
               .Word(0)
               .Word(kDemoStoreDisplay)
               .Word(0)
               .Take());
  });
  // The cupboard: the place's record is the place itself (one cupboard in the demo).
  script.Game.On(sr::kHome, 41, [](std::string_view request, TPeerConnection& c) {
    const uint16_t number = sr::WordAt(request, 2);
    const uint8_t place = sr::At(request, 5);
    const uint16_t id = sr::TakeFromBag(c, sr::At(request, 4));
    if (id == 0) return;
    c.Vars["cupboard " + std::to_string(place)] = std::to_string(id);
    c.Send(TMessageWriter(sr::Head(sr::kHome, 41)).Word(number).Byte(place).Byte(place).Take() +
           sr::Block(id, 1));
  });
  script.Game.On(sr::kHome, 42, [](std::string_view request, TPeerConnection& c) {
    const uint16_t number = sr::WordAt(request, 2);
    const uint8_t place = sr::At(request, 4);
    std::string& kept = c.Vars["cupboard " + std::to_string(place)];
    if (kept.empty()) return;
    const auto id = static_cast<uint16_t>(std::stoi(kept));
    kept.clear();
    c.Send(TMessageWriter(sr::Head(sr::kHome, 42)).Word(number).Byte(place).Byte(place).Take());
    sr::GiveBack(c, id);
  });
  // The ice box family and the pledge box: variants 1, 3, 5, 7, 9 put, the next ones take.
  script.Game.On(sr::kHome, 52, [](std::string_view request, TPeerConnection& c) {
    const uint8_t variant = sr::At(request, 2);
    const uint8_t cell = sr::At(request, 4);
    const std::string var = "chest " + std::to_string(variant - (variant % 2 == 0 ? 1 : 0)) + " " +
                            std::to_string(cell);
    if (variant % 2 == 1) {
      const uint16_t id = sr::TakeFromBag(c, sr::At(request, 5));
      if (id == 0) return;
      c.Vars[var] = std::to_string(id);
      c.Send(
          TMessageWriter(sr::Head(sr::kHome, 57)).Byte(variant).Byte(cell).Word(id).Byte(1).Take());
      return;
    }
    std::string& kept = c.Vars[var];
    if (kept.empty()) return;
    const auto id = static_cast<uint16_t>(std::stoi(kept));
    kept.clear();
    c.Send(TMessageWriter(sr::Head(sr::kHome, 57)).Byte(variant).Byte(cell).Take());
    sr::GiveBack(c, id);
  });
  // The bookcase and the book desk.
  for (const uint8_t put : {9, 11}) {
    const uint8_t answer = put == 9 ? 13 : 24;
    script.Game.On(5, put, [answer](std::string_view request, TPeerConnection& c) {
      const uint8_t place = sr::At(request, 3);
      const uint16_t id = sr::TakeFromBag(c, sr::At(request, 2));
      if (id == 0) return;
      c.Vars["books " + std::to_string(answer) + " " + std::to_string(place)] = std::to_string(id);
      c.Send(TMessageWriter(sr::Head(5, answer)).Byte(place).Word(id).Take());
    });
    script.Game.On(5, static_cast<uint8_t>(put + 1),
                   [answer](std::string_view request, TPeerConnection& c) {
                     const uint8_t place = sr::At(request, 2);
                     std::string& kept =
                         c.Vars["books " + std::to_string(answer) + " " + std::to_string(place)];
                     if (kept.empty()) return;
                     const auto id = static_cast<uint16_t>(std::stoi(kept));
                     kept.clear();
                     c.Send(TMessageWriter(sr::Head(5, answer)).Byte(place).Word(0).Take());
                     sr::GiveBack(c, id);
                   });
  }
  // Beds: the pet's record goes into the first free place; it comes back into its slot.
  script.Game.On(sr::kHome, 43, [](std::string_view request, TPeerConnection& c) {
    const uint16_t number = sr::WordAt(request, 2);
    const uint8_t slot = sr::At(request, 4);
    std::string& pet = c.Vars["pet" + std::to_string(slot)];
    if (pet.empty() || pet == "0") return;
    uint8_t place = 1;
    while (place <= 4 && !c.Vars["bed " + std::to_string(place)].empty()) ++place;
    if (place > 4) return c.Send(TMessageWriter(sr::Head(sr::kHome, 25)).Byte(6).Take());
    const auto npc = static_cast<uint16_t>(std::stoi(pet));
    c.Vars["bed " + std::to_string(place)] = pet + " " + std::to_string(slot);
    pet.clear();
    std::string figure = TMessageWriter(std::string()).Word(npc).Byte(0).Take();
    figure.resize(sr::kFigureSize, '\0');
    figure[294] = 1;  // a pet
    c.Send(PetLeaveMessage(sr::OwnId(c), slot));
    c.Send(TMessageWriter(sr::Head(sr::kHome, 43)).Word(number).Byte(place).Byte(place).Take() +
           figure);
  });
  script.Game.On(sr::kHome, 44, [](std::string_view request, TPeerConnection& c) {
    const uint16_t number = sr::WordAt(request, 2);
    const uint8_t place = sr::At(request, 4);
    std::string& kept = c.Vars["bed " + std::to_string(place)];
    const size_t space = kept.find(' ');
    if (space == std::string::npos) return;
    const auto npc = static_cast<uint16_t>(std::stoi(kept.substr(0, space)));
    const auto slot = static_cast<uint8_t>(std::stoi(kept.substr(space + 1)));
    kept.clear();
    c.Vars["pet" + std::to_string(slot)] = std::to_string(npc);
    c.Send(OwnNewPetMessage(sr::OwnId(c), {.Slot = slot, .NpcId = npc}));
    c.Send(TMessageWriter(sr::Head(sr::kHome, 44))
               .Word(number)
               .Byte(place)
               .Byte(place)
               .Byte(slot)
               .Take());
  });
  // A goods item withdrawn by its owner.
  script.Game.On(sr::kHome, 22, [](std::string_view request, TPeerConnection& c) {
    const uint16_t index = sr::WordAt(request, 2);
    c.Send(TMessageWriter(sr::Head(sr::kHome, 22))
               .Long(sr::OwnId(c))
               .Word(index)
               .Word(kDemoStallNumber)
               .Take());
  });
}

}  // namespace peer
