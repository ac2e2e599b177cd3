// The demo server's household utensils: the doorplate set (62/46) or cleared (62/45) is
// answered in kind; the blackboard read (72/1) by its board of two messages (one by a town
// other, six days old), a message written (72/2) or deleted (72/3) by the board anew; the
// portrait asked for (62/66) by a second figure (62/62 operation 1); the fish bowl opened
// (62/56) by its counters and shown (23/160 operation 11) and its fish (operation 9, kinds 3
// and 6); a feeding click (23/97) by a portion of food (operation 2); the buy button (23/98
// action 3) by the fish window (operation 8) and a fish bought (action 2) by the money left
// (operation 6) and the list with the new fish (operation 9). On the first arrival in the
// home a mailbox letter of a town other arrives (14/16 operation 2), with the report that its
// sender has a mailbox (operation 1, result 3).
#include <array>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "platform/clock.h"
#include "support/big5_literal.h"

namespace peer {

namespace household_rules {

constexpr uint8_t kHome = 62;
constexpr uint8_t kBoard = 72;
constexpr uint8_t kItem = 23;
constexpr uint8_t kFishTank = 160;
constexpr int kSlots = 5;
constexpr int kFishPlaces = 8;

uint8_t At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t OwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// The board's slots as the connection keeps them: "board author n" and "board text n"; the
// first read puts the demo's two messages in.
void SeedBoard(TPeerConnection& c) {
  if (!c.Vars["board seeded"].empty()) return;
  c.Vars["board seeded"] = "1";
  c.Vars["board author 1"] = DemoTraderName();
  c.Vars["board text 1"] = "歡迎光臨"_b5;
  c.Vars["board age 1"] = "6";
  c.Vars["board author 3"] = DemoRoleName();
  c.Vars["board text 3"] = "早安"_b5;
  c.Vars["board age 3"] = "0";
}

void SendBoard(TPeerConnection& c) {
  SeedBoard(c);
  const double now = platform::GetClock().Now();
  TMessageWriter m(Head(kBoard, 1));
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string n = std::to_string(slot);
    const std::string& author = c.Vars["board author " + n];
    if (author.empty()) continue;
    const std::string& text = c.Vars["board text " + n];
    const std::string& age = c.Vars["board age " + n];
    m.Byte(static_cast<uint8_t>(slot))
        .Long(static_cast<int32_t>(author.size()))
        .Bytes(author)
        .Double(now - (age.empty() ? 0 : std::stoi(age)))
        .Long(static_cast<int32_t>(text.size()))
        .Bytes(text);
  }
  c.Send(m.Take());
}

std::array<uint8_t, kFishPlaces> Fish(TPeerConnection& c) {
  std::array<uint8_t, kFishPlaces> kinds{3, 6};
  const std::string& bought = c.Vars["fish bought"];
  for (size_t i = 0; i < bought.size() && i + 2 < kinds.size(); ++i)
    kinds[i + 2] = static_cast<uint8_t>(bought[i]);
  return kinds;
}

void SendFish(TPeerConnection& c) {
  TMessageWriter m(Head(kItem, kFishTank));
  m.Byte(9);
  for (uint8_t kind : Fish(c)) m.Byte(kind);
  c.Send(m.Take());
}

}  // namespace household_rules

namespace hh = household_rules;

void AddHouseholdRules(TDemoScript& script) {
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    if (arrival) arrival(request, c);
    if (c.Vars["scene"] != "home shown" || !c.Vars["mailbox letter"].empty()) return;
    c.Vars["mailbox letter"] = "sent";
    const std::string sender = DemoTraderName();
    c.Send(TMessageWriter(hh::Head(14, 16))
               .Byte(2)
               .Long(0)
               .String(sender)
               .Double(platform::GetClock().Now())
               .Bytes("歡迎來我家玩"_b5)
               .Take());
    c.Send(TMessageWriter(hh::Head(14, 16)).Byte(1).Byte(3).Take());
  });
  // The letter is delivered: the server says nothing more.
  script.Game.On(14, 6, [](std::string_view request, TPeerConnection& c) {
    c.Vars["mailbox letters sent"] += std::string(request.substr(2)) + "\n";
  });
  script.Game.On(hh::kHome, 46, [](std::string_view request, TPeerConnection& c) {
    c.Send(TMessageWriter(hh::Head(hh::kHome, 46))
               .Long(hh::OwnId(c))
               .String(request.substr(2), 14)
               .Take());
  });
  script.Game.On(hh::kHome, 45, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(hh::Head(hh::kHome, 45)).Long(hh::OwnId(c)).Take());
  });
  script.Game.On(hh::kBoard, 1, [](std::string_view, TPeerConnection& c) { hh::SendBoard(c); });
  script.Game.On(hh::kBoard, 2, [](std::string_view request, TPeerConnection& c) {
    hh::SeedBoard(c);
    const uint8_t slot = hh::At(request, 6);
    if (slot < 1 || slot > hh::kSlots) return;
    const std::string n = std::to_string(slot);
    c.Vars["board author " + n] = DemoRoleName();
    c.Vars["board text " + n] = std::string(request.size() > 7 ? request.substr(7) : "");
    c.Vars["board age " + n] = "0";
    hh::SendBoard(c);
  });
  script.Game.On(hh::kBoard, 3, [](std::string_view request, TPeerConnection& c) {
    hh::SeedBoard(c);
    const uint8_t slot = hh::At(request, 6);
    if (slot >= 1 && slot <= hh::kSlots) c.Vars["board author " + std::to_string(slot)].clear();
    hh::SendBoard(c);
  });
  script.Game.On(hh::kHome, 66, [](std::string_view, TPeerConnection& c) {
    // A second figure of body kind 2: the demo's own player (body kind 1) stays on the left.
    c.Send(TMessageWriter(hh::Head(hh::kHome, 62))
               .Byte(1)
               .Byte(2)
               .Byte(1)
               .Long(111222333)
               .Long(555666777)
               .Take());
  });
  script.Game.On(hh::kHome, 56, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(hh::Head(hh::kItem, hh::kFishTank)).Byte(11).Byte(120).Byte(5).Take());
    hh::SendFish(c);
  });
  script.Game.On(hh::kItem, 97, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(hh::Head(hh::kItem, hh::kFishTank)).Byte(2).Byte(4).Take());
  });
  script.Game.On(hh::kItem, 98, [](std::string_view request, TPeerConnection& c) {
    const uint8_t action = hh::At(request, 2);
    if (action == 3) {
      c.Send(TMessageWriter(hh::Head(hh::kItem, hh::kFishTank)).Byte(8).Take());
    } else if (action == 2) {
      const uint8_t kind = hh::At(request, 3);
      std::string& bought = c.Vars["fish bought"];
      if (kind >= 3 && kind <= 7 && bought.size() < hh::kFishPlaces - 2)
        bought.push_back(static_cast<char>(kind));
      c.Send(TMessageWriter(hh::Head(hh::kItem, hh::kFishTank)).Byte(6).Byte(kind).Byte(70).Take());
      hh::SendFish(c);
    }
  });
}

}  // namespace peer
