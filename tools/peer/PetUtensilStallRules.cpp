// The demo server's pet and utensil stalls. The own pet stall: the opening (23/60) is granted
// as asked (23/110), and at once the first caged pet is sold (23/114, 26/1 the money, 15/2 the
// pet leaving); the closing (23/61) ends the stall (23/112 with the own id). The own utensil
// stall the same way: 23/65 granted (23/130), the first utensil sold (23/134, 23/9 taking it
// from the bag, 26/1), 23/66 ends it (23/132). A walk to the stall market has one other
// open a pet stall (23/111) and another a utensil stall (23/131); their signs (23/62, 23/67)
// show a fox cub at 300 (23/113) and the screen with a chest (23/133); the purchases (23/63,
// 23/68) hand the pet (15/1) or the utensils (23/6) over and take the money (26/2).
#include <string>
#include <string_view>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/PetMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

std::string PetUtensilHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t PetUtensilLongAt(std::string_view message, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

constexpr int32_t kCubPrice = 300;
constexpr uint8_t kCubSlot = 1;
constexpr uint8_t kCubLevel = 5;
constexpr uint8_t kCubFriendliness = 40;
constexpr int32_t kScreenPrice = 800;
constexpr int32_t kChestPrice = 500;
constexpr uint8_t kPetStallPicture = 1;
constexpr uint8_t kUtensilStallPicture = 1;

std::string PetStallTitle() {
  return "寵物屋"_b5;
}

std::string UtensilStallTitle() {
  return "家具行"_b5;
}

// The cub of the other's pet stall, 223 bytes: slot, NPC, price, level, HP, maximum HP and SP,
// six empty pieces, then the pet record with its level, friendliness and cage.
std::string CubStall() {
  TMessageWriter m(PetUtensilHead(23, 113));
  m.Long(DemoOtherId(kDemoPetStallOther));
  m.Byte(kCubSlot).Word(datwriters::kSampleFox).Long(kCubPrice).Byte(kCubLevel);
  m.Long(60).Long(60).Word(20);
  m.Bytes(std::string(6 * 21, '\0'));
  std::string record(79, '\0');
  record[0] = static_cast<char>(datwriters::kSampleFox & 0xFF);
  record[1] = static_cast<char>(datwriters::kSampleFox >> 8);
  record[13] = 60;
  record[29] = static_cast<char>(kCubLevel);
  record[37] = static_cast<char>(kCubFriendliness);
  record[76] = 2;
  m.Bytes(record);
  return m.Take();
}

struct TOfferedUtensil {
  uint8_t Slot;
  uint16_t Item;
  int32_t Price;
};

constexpr TOfferedUtensil kOtherUtensils[] = {
    {1, datwriters::kSampleScreen, kScreenPrice},
    {2, datwriters::kSampleChest, kChestPrice},
};

// The other's utensil stall: the owner, twelve bytes the client does not read, then the
// utensils in 15 bytes each.
std::string OtherUtensilStall() {
  TMessageWriter m(PetUtensilHead(23, 133));
  m.Long(DemoOtherId(kDemoUtensilStallOther)).Bytes(std::string(12, '\0'));
  for (const TOfferedUtensil& u : kOtherUtensils)
    m.Byte(u.Slot).Word(u.Item).Byte(1).Byte(100).Long(u.Price).Long(0).Word(0);
  return m.Take();
}

// The name, picture and offers of an opening request (23/60, 23/65), as the server's answer
// repeats them under `sub`; empty for a cut request.
std::string GrantedStall(std::string_view request, uint8_t sub) {
  if (request.size() < 4) return {};
  const size_t nameEnd = 3 + static_cast<uint8_t>(request[2]);
  if (request.size() < nameEnd + 1) return {};
  std::string answer(request);
  answer[1] = static_cast<char>(sub);
  return answer;
}

// The first offer (slot and price) of a granted stall; 0 slot when there is none.
struct TFirstOffer {
  uint8_t Slot = 0;
  int32_t Price = 0;
};

TFirstOffer FirstOffer(std::string_view request) {
  const size_t at = 4 + static_cast<uint8_t>(request[2]);
  if (request.size() < at + 5) return {};
  return {static_cast<uint8_t>(request[at]), PetUtensilLongAt(request, at + 1)};
}

}  // namespace

void AddPetUtensilStallRules(TDemoScript& script) {
  // A walk to the stall market brings the two keepers' stalls; a walk report carries its
  // target's x and y as words from byte 3.
  const TPeerRule* found = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = found ? *found : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < 7) return;
    const auto word = [&request](size_t at) {
      return static_cast<int32_t>(static_cast<uint8_t>(request[at]) |
                                  static_cast<uint8_t>(request[at + 1]) << 8);
    };
    const int32_t x = word(3);
    const int32_t y = word(5);
    if (x < kDemoStallMarketX - kDemoStallMarketReach ||
        x > kDemoStallMarketX + kDemoStallMarketReach ||
        y < kDemoStallMarketY - kDemoStallMarketReach ||
        y > kDemoStallMarketY + kDemoStallMarketReach)
      return;
    c.Send(TMessageWriter(PetUtensilHead(23, 111))
               .Long(DemoOtherId(kDemoPetStallOther))
               .String(PetStallTitle())
               .Byte(kPetStallPicture)
               .Take());
    c.Send(TMessageWriter(PetUtensilHead(23, 131))
               .Long(DemoOtherId(kDemoUtensilStallOther))
               .String(UtensilStallTitle())
               .Byte(kUtensilStallPicture)
               .Take());
  });
  script.Game.On(23, 60, [](std::string_view request, TPeerConnection& c) {
    const std::string granted = GrantedStall(request, 110);
    if (granted.empty()) return c.Fail("pet stall of " + std::to_string(request.size()));
    c.Send(granted);
    const TFirstOffer first = FirstOffer(request);
    if (first.Slot == 0) return;
    const uint16_t npc =
        static_cast<uint16_t>(std::stoi("0" + c.Vars["pet" + std::to_string(first.Slot)]));
    c.Send(
        TMessageWriter(PetUtensilHead(23, 114)).Byte(1).Word(npc).Byte(0).Long(first.Price).Take());
    c.Send(TMessageWriter(PetUtensilHead(26, 1)).Long(first.Price).Take());
    c.Send(PetLeaveMessage(kDemoOwnId, first.Slot));
    c.Vars["pet" + std::to_string(first.Slot)] = "0";
  });
  script.Game.On(23, 61, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PetUtensilHead(23, 112)).Long(kDemoOwnId).Take());
  });
  script.Game.On(23, 65, [](std::string_view request, TPeerConnection& c) {
    const std::string granted = GrantedStall(request, 130);
    if (granted.empty()) return c.Fail("utensil stall of " + std::to_string(request.size()));
    c.Send(granted);
    const TFirstOffer first = FirstOffer(request);
    if (first.Slot == 0) return;
    uint16_t item = 0;
    for (const TItemSpec& spec : BagOfConnection(c))
      if (spec.Slot == first.Slot) item = spec.Id;
    c.Send(TMessageWriter(PetUtensilHead(23, 134))
               .Byte(1)
               .Word(item)
               .Byte(1)
               .Long(first.Price)
               .Byte(first.Slot)
               .Take());
    c.Send(TMessageWriter(PetUtensilHead(23, 9)).Byte(first.Slot).Byte(1).Take());
    c.Send(TMessageWriter(PetUtensilHead(26, 1)).Long(first.Price).Take());
  });
  script.Game.On(23, 66, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PetUtensilHead(23, 132)).Long(kDemoOwnId).Take());
  });
  script.Game.On(23, 62, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("pet stall viewed of " + std::to_string(request.size()));
    if (PetUtensilLongAt(request, 2) == DemoOtherId(kDemoPetStallOther)) c.Send(CubStall());
  });
  script.Game.On(23, 67, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6)
      return c.Fail("utensil stall viewed of " + std::to_string(request.size()));
    if (PetUtensilLongAt(request, 2) == DemoOtherId(kDemoUtensilStallOther))
      c.Send(OtherUtensilStall());
  });
  script.Game.On(23, 63, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return c.Fail("pet bought of " + std::to_string(request.size()));
    if (PetUtensilLongAt(request, 2) != DemoOtherId(kDemoPetStallOther)) return;
    if (static_cast<uint8_t>(request[6]) != kCubSlot) return;
    int free = 1;
    while (free <= 4 && std::stoi("0" + c.Vars["pet" + std::to_string(free)]) != 0) ++free;
    if (free > 4) return;
    TPetSpec cub;
    cub.Slot = static_cast<uint8_t>(free);
    cub.NpcId = datwriters::kSampleFox;
    cub.Name = "Cub";
    cub.Level = kCubLevel;
    cub.Friendliness = kCubFriendliness;
    c.Vars["pet" + std::to_string(free)] = std::to_string(datwriters::kSampleFox);
    c.Send(OwnNewPetMessage(kDemoOwnId, cub));
    c.Send(TMessageWriter(PetUtensilHead(26, 2)).Long(kCubPrice).Take());
  });
  script.Game.On(23, 68, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 8) return c.Fail("utensil bought of " + std::to_string(request.size()));
    if (PetUtensilLongAt(request, 2) != DemoOtherId(kDemoUtensilStallOther)) return;
    int32_t total = 0;
    for (size_t at = 6; at + 2 <= request.size(); at += 2) {
      for (const TOfferedUtensil& u : kOtherUtensils) {
        if (u.Slot != static_cast<uint8_t>(request[at])) continue;
        TItemSpec bought;
        bought.Id = u.Item;
        bought.Count = 1;
        c.Send(GainedItemMessage(bought));
        total += u.Price;
      }
    }
    if (total > 0) c.Send(TMessageWriter(PetUtensilHead(26, 2)).Long(total).Take());
  });
}

}  // namespace peer
