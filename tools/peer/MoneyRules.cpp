// The demo server's money services: the machine's balance at entry (26/10); a walk near the
// banker's spot opens the money account (29/5), one near the inn's spot asks the fee
// (31/2, 30 gold), one near the clerk's spot opens the deposit window, the transfer window
// and the cash machine (23/165 kind 1, kind 2, 23/200 at 1,000 gold a point) in turn. A
// deposit to the account (29/2) is answered by 29/1, 26/2 and 29/8, a withdrawal (29/1) by
// 29/2, 26/1 and 29/7; the rest (31/1) by 26/2, 31/10 and 31/1 result 0; the machine's
// deposit (29/3) by 26/2 and 26/8, its withdrawal (29/4) by 26/9 and 26/1, a transfer (29/5)
// by 26/9 naming the receiver; an exchange (23/109) by 23/202 kind 1 and 23/201.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

int32_t ClampedLong(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

constexpr uint8_t kMoney = 26;
constexpr uint8_t kBank = 29;
constexpr uint8_t kInn = 31;
constexpr uint8_t kItems = 23;
constexpr uint8_t kAccount = 35;
constexpr size_t kMoneyWalkEnd = 7;

std::string MoneyHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t MoneyWordAt(std::string_view m, size_t at) {
  return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8;
}

int32_t MoneyLongAt(std::string_view m, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(m[at + i])} << (8 * i);
  return static_cast<int32_t>(v);
}

bool NearSpot(int32_t x, int32_t y, int32_t spotX, int32_t spotY) {
  return x >= spotX - kDemoMoneyReach && x <= spotX + kDemoMoneyReach &&
         y >= spotY - kDemoMoneyReach && y <= spotY + kDemoMoneyReach;
}

void SendAmount(TPeerConnection& c, uint8_t major, uint8_t sub, int32_t amount) {
  c.Send(TMessageWriter(MoneyHead(major, sub)).Long(amount).Take());
}

}  // namespace

int32_t DemoCarried(TPeerConnection& c) {
  const std::string& kept = c.Vars["carried"];
  if (kept.empty()) return kDemoMoney + kDemoMoneyGift;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
  if (error == std::errc::result_out_of_range)
    value = kept.front() == '-' ? std::numeric_limits<int64_t>::min()
                                : std::numeric_limits<int64_t>::max();
  return ClampedLong(value);
}

// A client asks for what it likes (a purchase of 255 lines of 255 pieces, a withdrawal of the
// most a long holds): the money stays a long, as every answer that carries it sends it.
void AddDemoCarried(TPeerConnection& c, int64_t amount) {
  c.Vars["carried"] = std::to_string(ClampedLong(int64_t{DemoCarried(c)} + amount));
}

void ResetDemoCarried(TPeerConnection& c) {
  c.Vars["carried"].clear();
}

void AddMoneyRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || !c.Vars["machine balance"].empty()) return;
    c.Vars["machine balance"] = std::to_string(kDemoMachineBalance);
    SendAmount(c, kMoney, 10, kDemoMachineBalance);
  });
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kMoneyWalkEnd) return;
    const int32_t x = MoneyWordAt(request, 3);
    const int32_t y = MoneyWordAt(request, 5);
    if (NearSpot(x, y, kDemoBankerX, kDemoBankerY)) {
      c.Send(MoneyHead(kBank, 5));
    } else if (NearSpot(x, y, kDemoInnRestX, kDemoInnRestY)) {
      SendAmount(c, kInn, 2, kDemoInnFee);
    } else if (NearSpot(x, y, kDemoClerkX, kDemoClerkY)) {
      const int visit = c.Vars["clerk"].empty() ? 0 : std::stoi(c.Vars["clerk"]);
      c.Vars["clerk"] = std::to_string((visit + 1) % 3);
      if (visit == 2) {
        // The point balance to exchange from (35/4: points and bonus points).
        c.Send(TMessageWriter(MoneyHead(kAccount, 4)).Long(kDemoExchangePoints).Long(0).Take());
        SendAmount(c, kItems, 200, kDemoExchangeRate);
      } else {
        c.Send(MoneyHead(kItems, 165) + static_cast<char>(visit + 1));
      }
    }
  });
  script.Game.On(kBank, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("a deposit without its amount");
    const int32_t amount = MoneyLongAt(request, 2);
    SendAmount(c, kBank, 1, amount);
    SendAmount(c, kMoney, 2, amount);
    AddDemoCarried(c, -int64_t{amount});
    c.Send(MoneyHead(kBank, 8));
  });
  script.Game.On(kBank, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("a withdrawal without its amount");
    const int32_t amount = MoneyLongAt(request, 2);
    SendAmount(c, kBank, 2, amount);
    SendAmount(c, kMoney, 1, amount);
    AddDemoCarried(c, amount);
    c.Send(MoneyHead(kBank, 7));
  });
  script.Game.On(kInn, 1, [](std::string_view, TPeerConnection& c) {
    SendAmount(c, kMoney, 2, kDemoInnFee);
    AddDemoCarried(c, -int64_t{kDemoInnFee});
    c.Send(MoneyHead(kInn, 10));
    c.Send(MoneyHead(kInn, 1) + '\0');
  });
  script.Game.On(kBank, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("a machine deposit without its amount");
    const int32_t amount = MoneyLongAt(request, 2);
    SendAmount(c, kMoney, 2, amount);
    AddDemoCarried(c, -int64_t{amount});
    c.Send(TMessageWriter(MoneyHead(kMoney, 8)).Long(amount).Long(0).Take());
  });
  script.Game.On(kBank, 4, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("a machine withdrawal without its amount");
    const int32_t amount = MoneyLongAt(request, 2);
    c.Send(TMessageWriter(MoneyHead(kMoney, 9)).Long(amount).Long(0).Take());
    SendAmount(c, kMoney, 1, amount);
    AddDemoCarried(c, amount);
  });
  script.Game.On(kBank, 5, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 10) return c.Fail("a transfer cut short");
    const int32_t receiver = MoneyLongAt(request, 2);
    const int32_t amount = MoneyLongAt(request, 6);
    c.Send(TMessageWriter(MoneyHead(kMoney, 9)).Long(amount).Long(receiver).Take());
  });
  script.Game.On(kItems, 109, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("an exchange without its points");
    const int64_t points = MoneyLongAt(request, 2);
    const int64_t gold = points * kDemoExchangeRate - kDemoExchangeFee;
    const int32_t own = c.Vars["own id"].empty() ? 0 : std::stoi(c.Vars["own id"]);
    c.Send(TMessageWriter(MoneyHead(kItems, 202)).Byte(1).Long(own).Take());
    AddDemoCarried(c, gold);
    c.Send(TMessageWriter(MoneyHead(kItems, 201))
               .Long(DemoCarried(c))
               .Long(static_cast<int32_t>(gold))
               .Take());
  });
}

}  // namespace peer
