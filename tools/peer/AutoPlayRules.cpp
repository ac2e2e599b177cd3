// The demo server's auto-play for the services role (account SVC01): the settings sent with
// OK (23/78) are answered with 23/78 k = 1 ("調整能力成功"); a time limit in them makes the
// server end auto-play (23/79) once that many minutes have run on the peer's clock; the
// client's own stop (23/79) ends that wait.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kApplySub = 78;
constexpr uint8_t kStopSub = 79;
// Where the time limit (u16) stands in 23/78: after the major, the sub, the option mask and
// the two percentage pairs and the two death limits.
constexpr size_t kTimeLimitAt = 2 + 2 + 4 + 4 + 2 + 2;
constexpr int kCheckMs = 1000;
constexpr const char* kEndVar = "autoplay_end";
constexpr const char* kTimerVar = "autoplay_timer";

std::string Head(uint8_t sub) {
  return std::string{static_cast<char>(kItemMajor), static_cast<char>(sub)};
}

bool ServicesRole(TPeerConnection& c) {
  return c.Vars["account"] == kDemoServicesAccount;
}

// Sends the stop once the recorded end has come.
void CheckTimeLimit(TPeerConnection& c) {
  const auto found = c.Vars.find(kEndVar);
  if (found == c.Vars.end() || c.NowMs() < std::stoll(found->second)) return;
  c.Vars.erase(found);
  c.Send(Head(kStopSub));
}

void Apply(std::string_view request, TPeerConnection& c) {
  if (request.size() < kTimeLimitAt + 2) return;
  c.Send(TMessageWriter(Head(kApplySub)).Byte(1).Take());
  const auto limit = static_cast<uint16_t>(static_cast<uint8_t>(request[kTimeLimitAt]) |
                                           static_cast<uint8_t>(request[kTimeLimitAt + 1]) << 8);
  if (limit == 0) {
    c.Vars.erase(kEndVar);
    return;
  }
  c.Vars[kEndVar] = std::to_string(c.NowMs() + int64_t{limit} * kDemoAutoPlayMinuteMs);
  if (c.Vars.count(kTimerVar) == 0) {
    c.Vars[kTimerVar] = "1";
    c.Every(kCheckMs, CheckTimeLimit);
  }
}

// Keeps the rule an earlier feature gave the code for every other role.
void OnServices(TDemoScript& script, uint8_t sub, TPeerRule rule) {
  const TPeerRule* found = script.Game.Find(Head(sub));
  const TPeerRule before = found ? *found : TPeerRule{};
  script.Game.On(kItemMajor, sub, [before, rule](std::string_view request, TPeerConnection& c) {
    if (ServicesRole(c)) return rule(request, c);
    if (before) before(request, c);
  });
}

}  // namespace

void AddAutoPlayRules(TDemoScript& script) {
  OnServices(script, kApplySub, Apply);
  OnServices(script, kStopSub, [](std::string_view, TPeerConnection& c) { c.Vars.erase(kEndVar); });
}

}  // namespace peer
