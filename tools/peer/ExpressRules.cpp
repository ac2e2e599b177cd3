// The demo server's express delivery: once the own player is shown in the town, the first
// other player of the scene sends three herbs by express (25/23 kind 1). The services role's
// own delivery (25/20) starts (25/20 state 1) with the courier walking off (25/21 state 1);
// kDemoExpressMs of the peer's clock later the courier walks back (25/21 state 3), each item
// is delivered (25/23 kind 2, the bag slot emptied) and the delivery ends (25/20 state 2). A
// stop (25/21) ends it at once.
#include <algorithm>
#include <string>
#include <string_view>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

std::string ExpressArrivedMessage(uint8_t kind, int32_t playerId, uint16_t itemId, uint8_t count) {
  return TMessageWriter(std::string("\x19\x17", 2))
      .Byte(kind)
      .Long(playerId)
      .Word(itemId)
      .Byte(count)
      .Take();
}

namespace {

constexpr uint8_t kExpressMajor = 25;
constexpr int kExpressCheckMs = 500;

std::string ExpressHead(uint8_t sub) {
  return std::string{static_cast<char>(kExpressMajor), static_cast<char>(sub)};
}

uint8_t ExpressByte(std::string_view m, size_t at) {
  return at < m.size() ? static_cast<uint8_t>(m[at]) : 0;
}

int32_t ExpressLong(std::string_view m, size_t at) {
  if (at + 4 > m.size()) return 0;
  return static_cast<int32_t>(TBasicConnect::BinToLong(m.substr(at, 4)));
}

std::string CourierState(int32_t pet, uint8_t sub, uint8_t state) {
  return TMessageWriter(ExpressHead(sub)).Long(pet).Byte(state).Take();
}

// The delivery ends: the courier back, each slot delivered, the end.
void DeliverExpress(TPeerConnection& c) {
  const int32_t pet = std::stoi(c.Vars["express pet"]);
  const int32_t receiver = std::stoi(c.Vars["express to"]);
  const std::string slots = c.Vars["express slots"];
  c.Vars.erase("express pet");
  c.Send(CourierState(pet, 21, 3));
  for (size_t n = 0; n + 1 < slots.size(); n += 2) {
    const auto slot = static_cast<uint8_t>(slots[n]);
    const auto count = static_cast<uint8_t>(slots[n + 1]);
    const uint16_t item = KeptBagItem(c, slot);
    if (item == 0) continue;
    TakeBagPieces(c, slot, count);
    c.Send(ExpressArrivedMessage(2, receiver, item, count));
  }
  c.Send(CourierState(pet, 20, 2));
}

// 25/20: courier pet, receiver, then bag slot and count pairs.
void StartExpress(std::string_view request, TPeerConnection& c) {
  const int32_t pet = ExpressLong(request, 2);
  const int32_t receiver = ExpressLong(request, 6);
  if (pet == 0 || receiver == 0 || c.Vars.count("express pet") != 0) return;
  c.Vars["express pet"] = std::to_string(pet);
  c.Vars["express to"] = std::to_string(receiver);
  c.Vars["express slots"] = std::string(request.substr(std::min(request.size(), size_t{10})));
  c.Vars["express due"] = std::to_string(c.NowMs() + kDemoExpressMs);
  c.Send(CourierState(pet, 20, 1));
  c.Send(CourierState(pet, 21, 1));
  if (!c.Vars["express clock"].empty()) return;
  c.Vars["express clock"] = "on";
  c.Every(kExpressCheckMs, [](TPeerConnection& conn) {
    if (conn.Vars.count("express pet") == 0) return;
    if (conn.NowMs() < std::stoll(conn.Vars["express due"])) return;
    DeliverExpress(conn);
  });
}

void StopExpress(TPeerConnection& c) {
  if (c.Vars.count("express pet") == 0) return;
  const int32_t pet = std::stoi(c.Vars["express pet"]);
  c.Vars.erase("express pet");
  c.Send(CourierState(pet, 20, 2));
}

}  // namespace

void AddExpressRules(TDemoScript& script) {
  for (const uint8_t sub : {uint8_t{20}, uint8_t{21}}) {
    const TPeerRule* found = script.Game.Find(ExpressHead(sub));
    const TPeerRule before = found ? *found : TPeerRule{};
    script.Game.On(kExpressMajor, sub, [before, sub](std::string_view request, TPeerConnection& c) {
      if (c.Vars["account"] != kDemoServicesAccount) {
        if (before) before(request, c);
        return;
      }
      if (sub == 20) return StartExpress(request, c);
      StopExpress(c);
    });
  }
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown" || c.Vars["express"] == "sent") return;
    c.Vars["express"] = "sent";
    c.Send(ExpressArrivedMessage(1, DemoOtherId(kDemoExpressSender), datwriters::kSampleHerb,
                                 kDemoExpressCount));
  });
}

}  // namespace peer
