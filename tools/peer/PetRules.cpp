// The demo server's pets and pet inn: once the own player is shown in the town it gets two
// pets (15/8), the wolf becomes its current pet (19/1) and follows it, and two others show
// pets, the second riding its pony (15/4). A walk report whose target lies beside the town's
// sign board, the sample's innkeeper, opens the pet inn (31/7). Deposit (31/3), take-back
// (31/2) and exchange (31/4) requests are answered place by place and end with 31/12; the
// peer keeps the pets and the inn of the connection in its variables.
#include <algorithm>
#include <string>
#include <vector>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/PetMessageWriters.h"

namespace peer {

namespace {

constexpr size_t kPetRulesTargetEnd = 7;
constexpr int kPetSlots = 4;
constexpr int kInnPlaces = 10;

std::string PetRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint16_t PetRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

int VarInt(TPeerConnection& c, const std::string& name) {
  const std::string& value = c.Vars[name];
  return value.empty() ? 0 : std::stoi(value);
}

std::string SlotVar(int slot) {
  return "pet" + std::to_string(slot);
}

std::string PlaceVar(int place) {
  return "inn" + std::to_string(place);
}

int FirstFree(TPeerConnection& c, bool inn) {
  const int last = inn ? kInnPlaces : kPetSlots;
  for (int k = 1; k <= last; ++k)
    if (VarInt(c, inn ? PlaceVar(k) : SlotVar(k)) == 0) return k;
  return 0;
}

void Deposit(TPeerConnection& c, int slot) {
  const int npc = VarInt(c, SlotVar(slot));
  const int place = FirstFree(c, true);
  if (npc == 0 || place == 0) return;
  c.Send(TMessageWriter(PetRulesHead(31, 3)).Byte(static_cast<uint8_t>(place)).Byte(slot).Take());
  c.Send(PetLeaveMessage(kDemoOwnId, static_cast<uint8_t>(slot)));
  c.Vars[PlaceVar(place)] = std::to_string(npc);
  c.Vars[SlotVar(slot)] = "0";
}

void TakeBack(TPeerConnection& c, int place) {
  const int npc = VarInt(c, PlaceVar(place));
  const int slot = FirstFree(c, false);
  if (npc == 0 || slot == 0) return;
  c.Send(OwnNewPetMessage(kDemoOwnId,
                          TPetSpec{static_cast<uint8_t>(slot), static_cast<uint16_t>(npc), ""}));
  c.Send(TMessageWriter(PetRulesHead(31, 5)).Byte(static_cast<uint8_t>(place)).Byte(slot).Take());
  c.Send(TMessageWriter(PetRulesHead(31, 4)).Byte(static_cast<uint8_t>(place)).Take());
  c.Vars[SlotVar(slot)] = std::to_string(npc);
  c.Vars[PlaceVar(place)] = "0";
}

// The pair's pet and place change places: the first pair in one step (31/15), the others
// as the pet stored over the place and the place's old pet taken from the snapshot (31/3,
// 31/11).
void Exchange(TPeerConnection& c, int slot, int place, bool first) {
  const int pet = VarInt(c, SlotVar(slot));
  const int kept = VarInt(c, PlaceVar(place));
  if (pet == 0 || kept == 0) return;
  if (first) {
    c.Send(
        TMessageWriter(PetRulesHead(31, 15)).Byte(slot).Byte(static_cast<uint8_t>(place)).Take());
  } else {
    c.Send(TMessageWriter(PetRulesHead(31, 3)).Byte(static_cast<uint8_t>(place)).Byte(slot).Take());
    c.Send(
        TMessageWriter(PetRulesHead(31, 11)).Byte(static_cast<uint8_t>(place)).Byte(slot).Take());
  }
  c.Vars[SlotVar(slot)] = std::to_string(kept);
  c.Vars[PlaceVar(place)] = std::to_string(pet);
}

std::vector<int> Bytes(std::string_view bytes) {
  std::vector<int> values;
  for (char b : bytes) values.push_back(static_cast<uint8_t>(b));
  return values;
}

void GivePets(TPeerConnection& c) {
  c.Vars[SlotVar(1)] = std::to_string(kDemoWolf);
  c.Vars[SlotVar(2)] = std::to_string(datwriters::kSampleRidePet);
  std::vector<TPetSpec> pets = {{1, static_cast<uint16_t>(kDemoWolf), "Wolf"},
                                {2, datwriters::kSampleRidePet, "Pony"}};
  // The services role also keeps a carrier pigeon and a deer (express, the look transfer).
  if (c.Vars["account"] == kDemoServicesAccount) {
    c.Vars[SlotVar(3)] = std::to_string(datwriters::kSampleCarrierPet);
    c.Vars[SlotVar(4)] = std::to_string(datwriters::kSampleLookPet);
    pets.push_back({3, datwriters::kSampleCarrierPet, "Pigeon"});
    pets.push_back({4, datwriters::kSampleLookPet, "Deer"});
  }
  c.Send(PetListMessage(pets));
  c.Send(TMessageWriter(PetRulesHead(19, 1)).Long(kDemoWolf).Take());
  c.Send(ShownPetsMessage({{DemoOtherId(0), static_cast<uint16_t>(kDemoWolf), false, "Grey"},
                           {DemoOtherId(kDemoRider), datwriters::kSampleRidePet, true, "Dapple"}}));
}

}  // namespace

bool BesideDemoInnkeeper(int32_t x, int32_t y) {
  return x >= kDemoInnkeeperX - kDemoInnkeeperReach && x <= kDemoInnkeeperX + kDemoInnkeeperReach &&
         y >= kDemoInnkeeperY - kDemoInnkeeperReach && y <= kDemoInnkeeperY + kDemoInnkeeperReach;
}

void AddPetRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    GivePets(c);
  });
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kPetRulesTargetEnd) return;
    if (BesideDemoInnkeeper(PetRulesWordAt(request, 3), PetRulesWordAt(request, 5)))
      c.Send(PetRulesHead(31, 7));
  });
  script.Game.On(31, 3, [](std::string_view request, TPeerConnection& c) {
    for (int slot : Bytes(request.substr(2))) Deposit(c, slot);
    c.Send(PetRulesHead(31, 12));
  });
  script.Game.On(31, 2, [](std::string_view request, TPeerConnection& c) {
    for (int place : Bytes(request.substr(2))) TakeBack(c, place);
    c.Send(PetRulesHead(31, 12));
  });
  script.Game.On(31, 4, [](std::string_view request, TPeerConnection& c) {
    const std::vector<int> all = Bytes(request.substr(2));
    const size_t pets = all.empty() ? 0 : static_cast<size_t>(all[0]);
    if (all.size() < pets + 2 || all.size() != pets + 2 + static_cast<size_t>(all[pets + 1]))
      return c.Fail("exchange of " + std::to_string(request.size()) + " bytes");
    const std::vector<int> slots(all.begin() + 1, all.begin() + 1 + static_cast<long>(pets));
    const std::vector<int> places(all.begin() + 2 + static_cast<long>(pets), all.end());
    const size_t pairs = std::min(slots.size(), places.size());
    for (size_t k = 0; k < pairs; ++k) Exchange(c, slots[k], places[k], k == 0);
    for (size_t k = pairs; k < slots.size(); ++k) Deposit(c, slots[k]);
    for (size_t k = pairs; k < places.size(); ++k) TakeBack(c, places[k]);
    c.Send(PetRulesHead(31, 12));
  });
}

}  // namespace peer
