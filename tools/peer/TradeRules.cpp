// The demo server's player trade: a trader comes to the player whose walk ends near its place
// beside the entry (granting the online time, 25/44 code 2, the first time) and asks for an
// item trade, the next time for a pet trade, then for a utensil trade. Each own offer gets
// the trader's offer; a confirm ends the trade with result 4 and the bag, money and pet
// changes of the exchange, a cancel with result 3. The cancel the client sends after a
// result is taken without an answer.
#include <string>
#include <string_view>
#include <vector>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/PetMessageWriters.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kTrade = 25;
constexpr size_t kWalkTargetEnd = 7;
constexpr uint8_t kTradeDone = 4;
constexpr uint8_t kTradeCancelled = 3;
constexpr uint8_t kConfirm = 1;
constexpr uint16_t kTownScene = 10001;
constexpr uint8_t kTraderLevel = 30;

std::string TradeHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint16_t TradeWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

int32_t TradeLongAt(std::string_view message, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

TPlayerSpec Trader() {
  TPlayerSpec trader = DemoOtherSpec(0);
  trader.Id = DemoOtherId(kDemoTraderOther);
  trader.Level = kTraderLevel;
  trader.Scene = kTownScene;
  trader.X = static_cast<uint16_t>(kDemoTraderX);
  trader.Y = static_cast<uint16_t>(kDemoTraderY);
  trader.Name = DemoTraderName();
  return trader;
}

// The trader's offer of the item trade: its money and the herb, in the 30-byte records.
std::string TraderItems() {
  TMessageWriter m(TradeHead(kTrade, 3));
  m.Long(kDemoTraderMoney).Word(datwriters::kSampleHerb).Byte(1);
  m.Bytes(std::string(27, '\0'));
  return m.Take();
}

// The trader's fox cub of the pet trade, with no text, no worn items and its record.
std::string TraderPet() {
  TMessageWriter m(TradeHead(kTrade, 12));
  m.Long(0).Word(datwriters::kSampleFox).Byte(kDemoCubLevel).Long(80).Long(80).Word(30).Word(30);
  m.Byte(0).Byte(60).Byte(0).Byte(0);
  std::string record(79, '\0');
  record[0] = static_cast<char>(datwriters::kSampleFox & 0xFF);
  record[1] = static_cast<char>(datwriters::kSampleFox >> 8);
  record[29] = static_cast<char>(kDemoCubLevel);
  record[37] = 60;
  m.Bytes(record);
  return m.Take();
}

// The trader's screen of the utensil trade.
std::string TraderUtensils() {
  return TMessageWriter(TradeHead(kTrade, 41))
      .Long(0)
      .Word(datwriters::kSampleScreen)
      .Long(0)
      .Word(0)
      .Byte(0)
      .Take();
}

void Finish(TPeerConnection& c, uint8_t resultSub, uint8_t code) {
  c.Vars["tradeEnded"] = "1";
  c.Send(TMessageWriter(TradeHead(kTrade, resultSub)).Byte(code).Take());
}

// The exchange of the item trade: the offered slots are emptied (23/5 records without an
// item), the offered money goes, the trader's money and herb come.
void ExchangeItems(TPeerConnection& c) {
  const std::string& slots = c.Vars["tradeSlots"];
  std::vector<TItemSpec> emptied;
  for (const char slot : slots) {
    TItemSpec none;
    none.Slot = static_cast<uint8_t>(slot);
    none.Count = 0;
    emptied.push_back(none);
  }
  if (!emptied.empty()) c.Send(BagListMessage(emptied));
  const int32_t money = std::stoi("0" + c.Vars["tradeMoney"]);
  if (money > 0) c.Send(TMessageWriter(TradeHead(26, 2)).Long(money).Take());
  c.Send(TMessageWriter(TradeHead(26, 1)).Long(kDemoTraderMoney).Take());
  // The herb takes the first slot the offer freed, or any place when nothing was offered.
  TItemSpec herb;
  herb.Slot = slots.empty() ? 0 : static_cast<uint8_t>(slots[0]);
  herb.Id = datwriters::kSampleHerb;
  c.Send(ItemAddedMessage(herb));
}

void ExchangePets(TPeerConnection& c) {
  const int slot = std::stoi("0" + c.Vars["tradePet"]);
  if (slot != 0) c.Send(PetLeaveMessage(kDemoOwnId, static_cast<uint8_t>(slot)));
  TPetSpec cub;
  cub.Slot = static_cast<uint8_t>(slot != 0 ? slot : kDemoCubSlot);
  cub.NpcId = datwriters::kSampleFox;
  cub.Name = "Cub";
  cub.Level = kDemoCubLevel;
  c.Send(OwnNewPetMessage(kDemoOwnId, cub));
}

}  // namespace

std::string DemoTraderName() {
  return "行商"_b5;
}

bool BesideDemoTrader(int32_t x, int32_t y) {
  return x >= kDemoTraderX - kDemoTraderReach && x <= kDemoTraderX + kDemoTraderReach &&
         y >= kDemoTraderY - kDemoTraderReach && y <= kDemoTraderY + kDemoTraderReach;
}

void AddTradeRules(TDemoScript& script) {
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kWalkTargetEnd) return;
    if (!BesideDemoTrader(TradeWordAt(request, 3), TradeWordAt(request, 5))) return;
    // The online time is granted with the trader's first visit rather than at the entry: one
    // more message there would move the entry's messages across the frames the town is
    // first seen in.
    if (c.Vars["traderShown"].empty()) {
      c.Vars["traderShown"] = "1";
      c.Send(TMessageWriter(TradeHead(kTrade, 44)).Byte(2).Take());
      c.Send(JoinMessage(3, Trader()));
    }
    const int visit = std::stoi("0" + c.Vars["traderVisits"]);
    c.Vars["traderVisits"] = std::to_string(visit + 1);
    c.Vars["tradeEnded"].clear();
    c.Vars["tradeSlots"].clear();
    c.Vars["tradeMoney"] = "0";
    c.Vars["tradePet"] = "0";
    static constexpr uint8_t kStarts[] = {1, 10, 40};
    c.Send(TMessageWriter(TradeHead(kTrade, kStarts[visit % 3]))
               .Long(DemoOtherId(kDemoTraderOther))
               .Take());
  });
  script.Game.On(kTrade, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("item offer of " + std::to_string(request.size()));
    c.Vars["tradeMoney"] = std::to_string(TradeLongAt(request, 2));
    c.Vars["tradeSlots"] = std::string(request.substr(6));
    c.Send(TraderItems());
  });
  script.Game.On(kTrade, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || !c.Vars["tradeEnded"].empty()) return;
    if (static_cast<uint8_t>(request[2]) != kConfirm) return Finish(c, 2, kTradeCancelled);
    ExchangeItems(c);
    Finish(c, 2, kTradeDone);
  });
  script.Game.On(kTrade, 11, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return c.Fail("pet offer of " + std::to_string(request.size()));
    c.Vars["tradePet"] = std::to_string(static_cast<uint8_t>(request[6]));
    c.Send(TraderPet());
  });
  script.Game.On(kTrade, 12, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || !c.Vars["tradeEnded"].empty()) return;
    if (static_cast<uint8_t>(request[2]) != kConfirm) return Finish(c, 11, kTradeCancelled);
    ExchangePets(c);
    Finish(c, 11, kTradeDone);
  });
  script.Game.On(kTrade, 41,
                 [](std::string_view, TPeerConnection& c) { c.Send(TraderUtensils()); });
  script.Game.On(kTrade, 42, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || !c.Vars["tradeEnded"].empty()) return;
    Finish(c, 42, static_cast<uint8_t>(request[2]) == kConfirm ? kTradeDone : kTradeCancelled);
  });
}

}  // namespace peer
