// The demo server's home service windows for the services role (account SVC01): a piano note
// (62/57) comes back as a visitor's note (23/161); gas stored in a tank (62/62 large, 62/63
// small) takes one gas item of each named bag slot, each worth kDemoGasPerItem, and is
// answered with the tank's new amount and the stored notice (64/12 or 64/14), then the
// windows' refresh (64/13 or 64/15). A pet look transfer (23/179: look item slot, receiving
// and giving pet slots) uses up the look item and gives the receiving pet the giving pet's
// look (107/1).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/AC_Item.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

// Its own namespace: the peer is built in unity batches whose files share constant names.
namespace home_service_rules {

namespace {

constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kHomeMajor = 62;
constexpr uint8_t kMakingMajor = 64;
constexpr uint8_t kLookMajor = 107;
constexpr int kDemoGasPerItem = 100;
constexpr int kLargeCapacity = 6000;
constexpr int kSmallCapacity = 250;

std::string HomeServiceHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

bool HomeServicesAccount(TPeerConnection& c) {
  return c.Vars["account"] == kDemoServicesAccount;
}

// Answers the services role's requests of major/sub with `rule`; others keep the earlier rule.
void OnHomeServices(TDemoScript& script, uint8_t major, uint8_t sub, TPeerRule rule) {
  const TPeerRule* found = script.Game.Find(HomeServiceHead(major, sub));
  const TPeerRule before = found ? *found : TPeerRule{};
  script.Game.On(major, sub, [before, rule](std::string_view request, TPeerConnection& c) {
    if (HomeServicesAccount(c)) return rule(request, c);
    if (before) before(request, c);
  });
}

// The bag slots of a store request, each holding gas, give one piece each.
void StoreGas(std::string_view request, TPeerConnection& c, bool large) {
  const std::string key = large ? "gas_large" : "gas_small";
  int amount = c.Vars[key].empty() ? 0 : std::stoi(c.Vars[key]);
  const int capacity = large ? kLargeCapacity : kSmallCapacity;
  bool stored = false;
  for (size_t n = 2; n < request.size() && amount < capacity; ++n) {
    const int slot = static_cast<uint8_t>(request[n]);
    if (slot < 1 || slot > 50 || KeptBagItem(c, slot) != kGasItem) continue;
    TakeBagPieces(c, slot, 1);
    amount = std::min(capacity, amount + kDemoGasPerItem);
    stored = true;
  }
  c.Vars[key] = std::to_string(amount);
  TMessageWriter answer(HomeServiceHead(kMakingMajor, large ? 12 : 14));
  answer.Word(static_cast<uint16_t>(amount)).Byte(stored ? 1 : 0);
  if (large) answer.Byte(1);
  c.Send(answer.Take());
  c.Send(HomeServiceHead(kMakingMajor, large ? 13 : 15));
}

uint16_t PetNpcOfSlot(TPeerConnection& c, int slot) {
  const std::string& npc = c.Vars["pet" + std::to_string(slot)];
  return npc.empty() ? uint16_t{0} : static_cast<uint16_t>(std::stoi(npc));
}

// 23/179: u8 look item slot, u16 receiving pet slot, u16 giving pet slot.
void TransferLook(std::string_view request, TPeerConnection& c) {
  if (request.size() < 7) return c.Fail("23/179 of " + std::to_string(request.size()));
  const int itemSlot = static_cast<uint8_t>(request[2]);
  const int target = TBasicConnect::BinToWord(request.substr(3, 2));
  const int source = TBasicConnect::BinToWord(request.substr(5, 2));
  const uint16_t targetNpc = PetNpcOfSlot(c, target);
  const uint16_t sourceNpc = PetNpcOfSlot(c, source);
  if (targetNpc == 0 || sourceNpc == 0 || KeptBagItem(c, itemSlot) == 0) return;
  TakeBagPieces(c, itemSlot, 1);
  c.Send(TMessageWriter(HomeServiceHead(kLookMajor, 1)).Word(targetNpc).Word(sourceNpc).Take());
}

}  // namespace

void Add(TDemoScript& script) {
  OnHomeServices(script, kItemMajor, 179, TransferLook);
  OnHomeServices(script, kHomeMajor, 57, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return;
    c.Send(TMessageWriter(HomeServiceHead(kItemMajor, 161))
               .Byte(static_cast<uint8_t>(request[2]))
               .Take());
  });
  OnHomeServices(script, kHomeMajor, 62,
                 [](std::string_view request, TPeerConnection& c) { StoreGas(request, c, true); });
  OnHomeServices(script, kHomeMajor, 63,
                 [](std::string_view request, TPeerConnection& c) { StoreGas(request, c, false); });
}

}  // namespace home_service_rules

void AddHomeServiceRules(TDemoScript& script) {
  home_service_rules::Add(script);
}

}  // namespace peer
