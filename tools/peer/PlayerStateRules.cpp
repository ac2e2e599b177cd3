// The demo server's player state: when the own player is shown in the town, two timed
// effects (66/1), the lucky clover with its time left (5/15) and the extra spaces opened for
// a day and six hours (23/136 kind 5).
#include <string>
#include <vector>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/PlayerStateWriters.h"

namespace peer {

namespace {

constexpr uint8_t kStateMajor = 5;
constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kEffectMajor = 66;
constexpr int32_t kDemoCloverMinutes = 90;
constexpr uint8_t kDemoSpaces = 7;
constexpr int32_t kDemoSpaceHours = 30;

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

}  // namespace

std::string TimedEffectsMessage(bool replace, const std::vector<TTimedEffectSpec>& effects) {
  TMessageWriter message(Head(kEffectMajor, replace ? 1 : 2));
  for (const TTimedEffectSpec& e : effects)
    message.Byte(e.Index).Word(e.EffectId).Double(e.Seconds);
  return message.Take();
}

std::string CloverOnMessage(int32_t minutes) {
  return TMessageWriter(Head(kStateMajor, 15)).Byte(1).Long(minutes).Take();
}

std::string ExtraSpaceMessage(uint8_t bits, int32_t hours) {
  return TMessageWriter(Head(kItemMajor, 136)).Byte(5).Byte(bits).Long(hours).Take();
}

void AddPlayerStateRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(TimedEffectsMessage(true, {{1, 1, 3600}, {2, 3, 7200}}));
    c.Send(CloverOnMessage(kDemoCloverMinutes));
    c.Send(ExtraSpaceMessage(kDemoSpaces, kDemoSpaceHours));
  });
}

}  // namespace peer
