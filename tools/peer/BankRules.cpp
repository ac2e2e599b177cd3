// The demo server's item bank: a walk report whose target lies near the item banker's spot
// opens the bank window (29/6). A deposit of marked bag slots (30/2) is answered per slot by
// the piece taken from the bag (23/9) and the item placed in the bank (30/2), then the storing
// released (30/7); a withdrawal of marked bank slots (30/1) by the bank slot emptied (30/5),
// the item given (23/6) and the withdrawal released (30/6). What can be withdrawn is what was
// deposited, first in first out; the ring the bank lists at entry has run out (the pet rules
// answer it).
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kBankMoney = 29;
constexpr uint8_t kBankItems = 30;
constexpr uint8_t kItemBankWindow = 6;
constexpr size_t kBankWalkEnd = 7;
constexpr size_t kFirstListedSlot = 2;

std::string BankHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t BankWordAt(std::string_view m, size_t at) {
  return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8;
}

bool NearItemBanker(int32_t x, int32_t y) {
  return x >= kDemoItemBankerX - kDemoMoneyReach && x <= kDemoItemBankerX + kDemoMoneyReach &&
         y >= kDemoItemBankerY - kDemoMoneyReach && y <= kDemoItemBankerY + kDemoMoneyReach;
}

}  // namespace

void AddBankRules(TDemoScript& script) {
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kBankWalkEnd) return;
    if (NearItemBanker(BankWordAt(request, 3), BankWordAt(request, 5)))
      c.Send(BankHead(kBankMoney, kItemBankWindow));
  });
  script.Game.On(kBankItems, 2, [](std::string_view request, TPeerConnection& c) {
    const std::vector<TItemSpec> bag = BagOfConnection(c);
    for (size_t n = kFirstListedSlot; n < request.size(); ++n) {
      const auto slot = static_cast<uint8_t>(request[n]);
      for (const TItemSpec& item : bag) {
        if (item.Slot != slot) continue;
        TakeBagPieces(c, slot, item.Count);
        c.Send(BankRecordMessage(item));
        c.Vars["banked"] += std::to_string(item.Id) + " " + std::to_string(item.Count) + ",";
      }
    }
    c.Send(BankHead(kBankItems, 7));
  });
  const TPeerRule* withdrawFound = script.Game.Find(std::string("\x1E\x01", 2));
  TPeerRule withdrawn = withdrawFound ? *withdrawFound : TPeerRule{};
  script.Game.On(kBankItems, 1, [withdrawn](std::string_view request, TPeerConnection& c) {
    if (withdrawn) withdrawn(request, c);
    for (size_t n = kFirstListedSlot; n < request.size(); ++n) {
      std::string& banked = c.Vars["banked"];
      const size_t comma = banked.find(',');
      if (static_cast<uint8_t>(request[n]) == kDemoBankRingSlot || comma == std::string::npos)
        continue;
      const std::string entry = banked.substr(0, comma);
      banked.erase(0, comma + 1);
      TItemSpec item;
      item.Id = static_cast<uint16_t>(std::stoi(entry));
      item.Count = static_cast<uint16_t>(std::stoi(entry.substr(entry.find(' ') + 1)));
      c.Send(BankHead(kBankItems, 5) + request[n] + static_cast<char>(item.Count));
      c.Send(GainedItemMessage(item));
    }
    c.Send(BankHead(kBankItems, 6));
  });
}

}  // namespace peer
