// The demo server's answers to the organisation windows: rights, appointments, rules, the
// alliance switch and list, alliance offers and leaving, donations, the weapon bank and the
// founding of an organisation; the duty experience at entry.
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kOrganWindowMajor = 39;
constexpr uint8_t kAllyMajor = 43;
constexpr uint8_t kDutyMajor = 38;
constexpr int32_t kDemoAllianceId = 20;
constexpr int32_t kOtherAllianceId = 9;
constexpr int32_t kDutyExp = 35;

std::string WindowHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t WindowOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

int32_t WindowLongAt(std::string_view request, size_t at) {
  return request.size() >= at + 4 ? TBasicConnect::BinToLong(request.substr(at, 4)) : 0;
}

// One organisation of the list: alliance, organisation, leader, leader name, name, members.
void AddAllyRecord(TMessageWriter& m, int32_t ally, int32_t org, int32_t leader,
                   const std::string& name, uint8_t members) {
  m.Long(ally).Long(org).Long(leader).String("").String(name).Byte(members);
}

std::string AllyListMessage(TPeerConnection& c) {
  const int32_t own = c.Vars["ally"].empty() ? 0 : std::stoi(c.Vars["ally"]);
  const int32_t partner = c.Vars["ally partner"].empty() ? 0 : std::stoi(c.Vars["ally partner"]);
  TMessageWriter m(WindowHead(kAllyMajor, 4));
  AddAllyRecord(m, own, kDemoOrganId, WindowOwnId(c), "晨星會"_b5, 5);
  AddAllyRecord(m, partner == kDemoOtherOrganId ? own : 0, kDemoOtherOrganId, DemoOtherId(1),
                "夜鷹團"_b5, 8);
  AddAllyRecord(m, kOtherAllianceId, kDemoOtherOrganId + 1, DemoOtherId(0), "青龍幫"_b5, 12);
  AddAllyRecord(m, kOtherAllianceId, kDemoOtherOrganId + 2, DemoOtherId(7), "白虎堂"_b5, 3);
  return m.Take();
}

}  // namespace

void AddOrganWindowRules(TDemoScript& script) {
  // The duty experience once the scene shows (a work skill sent here would draw its bar over
  // the player in every scene).
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["scene"] != "shown" || !c.Vars["work sent"].empty()) return;
    c.Vars["work sent"] = "yes";
    c.Send(TMessageWriter(WindowHead(kDutyMajor, 1)).Long(kDutyExp).Take());
  });
  // A rights change comes back as the member's new rights.
  script.Game.On(kOrganWindowMajor, 16, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return c.Fail("39/16 without its pairs");
    c.Send(WindowHead(kOrganWindowMajor, 24) + std::string(request.substr(2)));
  });
  script.Game.On(kOrganWindowMajor, 10, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 6) return c.Fail("39/10 of " + std::to_string(request.size()) + " bytes");
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 12)).Long(WindowLongAt(request, 2)).Take());
  });
  script.Game.On(kOrganWindowMajor, 9, [](std::string_view request, TPeerConnection& c) {
    c.Send(WindowHead(kOrganWindowMajor, 11) + std::string(request.substr(2)));
  });
  script.Game.On(kOrganWindowMajor, 17, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 3) return c.Fail("39/17 of " + std::to_string(request.size()) + " bytes");
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 28))
               .Byte(static_cast<uint8_t>(request[2]))
               .Take());
  });
  // A donation: accepted, the store's gold grows by the gold given, the donor's contribution
  // becomes a tenth of it and 100 a donated slot.
  script.Game.On(kOrganWindowMajor, 15, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("39/15 without its gold");
    const int32_t gold = WindowLongAt(request, 2);
    std::string& store = c.Vars["organ gold"];
    const int32_t total = (store.empty() ? 100 : std::stoi(store)) + gold;
    store = std::to_string(total);
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 22)).Byte(0).Take());
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 21)).Byte(1).Long(total).Take());
    const auto slots = static_cast<int32_t>(request.size() - 6);
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 23))
               .Long(WindowOwnId(c))
               .Byte(1)
               .Long(gold / 10 + 100 * slots)
               .Take());
  });
  // Weaponry drawn out: each kind's count goes down by its amount.
  script.Game.On(kOrganWindowMajor, 52, [](std::string_view request, TPeerConnection& c) {
    for (size_t at = 2; at + 3 <= request.size(); at += 3) {
      const auto kind = static_cast<uint8_t>(request[at]);
      if (kind < 1 || kind > 7) return c.Fail("39/52 of kind " + std::to_string(kind));
      c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 27)).Byte(kind).Long(2 * kind).Take());
    }
  });
  // Founding: "晨星" is free, "晨星會" taken.
  script.Game.On(kOrganWindowMajor, 1, [](std::string_view request, TPeerConnection& c) {
    const std::string name(request.substr(2));
    if (name != "晨星"_b5) {
      c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 1)).Byte(5).Take());
      return;
    }
    c.Send(TMessageWriter(WindowHead(kOrganWindowMajor, 1)).Byte(0).Take());
    TMessageWriter whole(WindowHead(kOrganWindowMajor, 2));
    whole.String(name).Byte(0).Byte(1);
    whole.Long(WindowOwnId(c)).String(DemoRoleName()).Byte(1);
    for (int k = 0; k < 5; ++k) whole.Byte(1);
    whole.Long(0).Long(0).String("").Byte(0).Long(0);
    for (int k = 0; k < 10; ++k) whole.Byte(0);
    whole.String("").Double(0).Double(46000.0).Byte(0);
    c.Send(whole.Take());
  });
  script.Game.On(kAllyMajor, 4,
                 [](std::string_view, TPeerConnection& c) { c.Send(AllyListMessage(c)); });
  script.Game.On(kAllyMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 6) return c.Fail("43/1 of " + std::to_string(request.size()) + " bytes");
    const int32_t org = WindowLongAt(request, 2);
    c.Vars["ally"] = std::to_string(kDemoAllianceId);
    c.Vars["ally partner"] = std::to_string(org);
    c.Send(
        TMessageWriter(WindowHead(kAllyMajor, 2)).Byte(1).Long(org).Long(kDemoAllianceId).Take());
  });
  script.Game.On(kAllyMajor, 3, [](std::string_view, TPeerConnection& c) {
    c.Vars["ally"].clear();
    c.Vars["ally partner"].clear();
    c.Send(TMessageWriter(WindowHead(kAllyMajor, 3)).Byte(0).Take());
  });
}

}  // namespace peer
