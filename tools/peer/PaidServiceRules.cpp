// The demo server's paid services: at entry the adventure table (1/14) and the mobile shop's
// products (88/1); the top-up (35/3) answered by result 1 and the release 35/11; the payment
// choices 35/9 (recommendation points) and 35/10 (busy, code 1); the exchange code "DEMOCODE01"
// by 35/14 kind 9, any other code by kind 1; the badges' use (23/183) by the new adventure
// state (35/16) and the badges used up (35/15); a level reward (23/184) by a gained item; a gift
// card asked for (23/133 variant 1) by the version list, the full list and the open (23/108
// kinds 1, 2 and 4), its exchange (variant 2) by the success line (kind 3) and the goods. The
// paid services' account CAFE01 is asked for its internet-cafe number at entry (55/1) and gets
// three gift cards and five adventure badges; the number (55/1) is taken (55/2 result 1) and the
// point-refill window opened (21/1); a refill (21/1, 21/2) is refused (21/3) unless it names
// DEMO01 with the password demo12.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kPaidAccount = 35;
constexpr uint8_t kPaidItems = 23;
constexpr uint16_t kPaidDemoCard = 30500;
constexpr uint16_t kPaidDemoGoods = 30001;
constexpr uint8_t kPaidDemoCardVersion = 2;
constexpr int32_t kPaidDemoBadgesUsed = 12;
constexpr uint16_t kPaidDemoBadge = 30556;
constexpr uint16_t kPaidDemoCardCount = 3;
constexpr uint16_t kPaidDemoBadgeCount = 5;

std::string PaidHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

void SendAdventureTable(TPeerConnection& c) {
  TMessageWriter m(PaidHead(1, 14));
  m.Long(5);
  for (const int32_t total : {10, 30, 60, 100, 150}) m.Long(total);
  c.Send(m.Take());
}

void SendMobileGoods(TPeerConnection& c) {
  TMessageWriter m(PaidHead(88, 1));
  m.Word(2);
  m.Word(kPaidDemoGoods).Byte(1).Word(200).Byte(50).Byte(0);
  m.Word(kPaidDemoGoods).Byte(5).Word(900).Byte(100).Byte(0);
  c.Send(m.Take());
}

void SendCardList(TPeerConnection& c, uint8_t slot) {
  c.Send(TMessageWriter(PaidHead(kPaidItems, 108))
             .Byte(1)
             .Word(1)
             .Word(kPaidDemoCard)
             .Byte(kPaidDemoCardVersion)
             .Take());
  c.Send(TMessageWriter(PaidHead(kPaidItems, 108))
             .Byte(2)
             .Word(1)
             .Word(kPaidDemoCard)
             .Byte(kPaidDemoCardVersion)
             .Byte(2)
             .Word(kPaidDemoGoods)
             .Byte(2)
             .Word(kPaidDemoGoods + 1)
             .Byte(1)
             .Take());
  c.Send(TMessageWriter(PaidHead(kPaidItems, 108)).Byte(4).Byte(slot).Take());
}

void GivePaidItem(TPeerConnection& c, uint16_t id, uint16_t count) {
  TItemSpec item;
  item.Id = id;
  item.Count = count;
  c.Send(GainedItemMessage(item));
}

// A refill's account and password, each after its length byte; empty when cut.
std::pair<std::string, std::string> RefillFields(std::string_view request) {
  if (request.size() < 3) return {};
  const size_t accountLength = static_cast<uint8_t>(request[2]);
  if (request.size() < 4 + accountLength) return {};
  const std::string account(request.substr(3, accountLength));
  const size_t passwordLength = static_cast<uint8_t>(request[3 + accountLength]);
  if (request.size() < 4 + accountLength + passwordLength) return {};
  return {account, std::string(request.substr(4 + accountLength, passwordLength))};
}

}  // namespace

void AddPaidServiceRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || !c.Vars["paid tables"].empty()) return;
    c.Vars["paid tables"] = "sent";
    SendAdventureTable(c);
    SendMobileGoods(c);
    if (c.Vars["account"] != kDemoPaidAccount) return;
    GivePaidItem(c, kPaidDemoCard, kPaidDemoCardCount);
    GivePaidItem(c, kPaidDemoBadge, kPaidDemoBadgeCount);
    c.Send(PaidHead(55, 1));
  });
  script.Game.On(55, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PaidHead(55, 2)).Byte(1).Take());
    c.Send(PaidHead(21, 1));
  });
  for (const uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
    script.Game.On(21, mode, [](std::string_view request, TPeerConnection& c) {
      const auto [account, password] = RefillFields(request);
      if (account != kDemoRefillAccount || password != kDemoRefillPassword) c.Send(PaidHead(21, 3));
    });
  }
  script.Game.On(kPaidAccount, 3, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 3)).Byte(1).Take());
    c.Send(PaidHead(kPaidAccount, 11));
  });
  script.Game.On(kPaidAccount, 9, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 9)).Long(100).Long(0).Double(0).Take());
  });
  script.Game.On(kPaidAccount, 10, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 10)).Byte(1).Take());
  });
  script.Game.On(191, 4, [](std::string_view request, TPeerConnection& c) {
    const bool good = request.substr(2) == "DEMOCODE01";
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 14)).Byte(good ? 9 : 1).Take());
  });
  script.Game.On(kPaidItems, 183, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 16))
               .Long(kDemoOwnId)
               .Long(0)
               .Long(3)
               .Double(0)
               .Byte(0)
               .Take());
    c.Send(TMessageWriter(PaidHead(kPaidAccount, 15))
               .Long(kDemoOwnId)
               .Long(0)
               .Long(kPaidDemoBadgesUsed)
               .Take());
  });
  script.Game.On(kPaidItems, 184, [](std::string_view, TPeerConnection& c) {
    TItemSpec reward;
    reward.Id = kPaidDemoGoods;
    reward.Count = 1;
    c.Send(GainedItemMessage(reward));
  });
  script.Game.On(kPaidItems, 133, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return;
    const auto variant = static_cast<uint8_t>(request[2]);
    const auto slot = static_cast<uint8_t>(request[3]);
    if (variant == 1) return SendCardList(c, slot);
    if (variant != 2 || request.size() < 8) return;
    const auto uses = static_cast<uint8_t>(request[4]);
    c.Send(TMessageWriter(PaidHead(kPaidItems, 108))
               .Byte(3)
               .Word(kPaidDemoCard)
               .Byte(uses)
               .Word(kPaidDemoGoods)
               .Byte(2)
               .Take());
    TItemSpec goods;
    goods.Id = kPaidDemoGoods;
    goods.Count = static_cast<uint16_t>(2 * uses);
    c.Send(GainedItemMessage(goods));
  });
}

}  // namespace peer
