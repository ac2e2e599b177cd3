// The demo server's player state: when the own player is shown in the town, two timed
// effects (66/1), the lucky clover with its time left (5/15, again when its icon asks for
// it), the extra spaces opened for a day and six hours (23/136 kind 5), the name and number
// tables (1/31, 1/32) and one other's role model (5/12); on the loop the transformed other
// takes the sample look on odd steps and its own back on even ones, when it is also healed
// (23/37).
#include <string>
#include <vector>

#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"
#include "peer/PlayerStateWriters.h"

namespace peer {

namespace {

constexpr int32_t kDemoCloverMinutes = 90;
constexpr uint8_t kDemoSpaces = 7;
constexpr int32_t kDemoSpaceHours = 30;
constexpr uint8_t kDemoRoleModel = 3;
constexpr size_t kNameRecord = 65;

void TransformStep(TPeerConnection& c) {
  const int step = c.Vars["transformStep"].empty() ? 1 : std::stoi(c.Vars["transformStep"]);
  c.Vars["transformStep"] = std::to_string(step + 1);
  const int32_t other = DemoOtherId(kDemoTransformed);
  c.Send(TransformMessage(other, step % 2 == 1 ? kDemoTransformNpc : 0));
  if (step % 2 == 0) c.Send(RecoveryMessage(other, other, kDemoHealHp, kDemoHealSp));
}

std::string PlayerStateRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

}  // namespace

std::string TimedEffectsMessage(bool replace, const std::vector<TTimedEffectSpec>& effects) {
  TMessageWriter message(PlayerStateRulesHead(kEffectMajor, replace ? 1 : 2));
  for (const TTimedEffectSpec& e : effects)
    message.Byte(e.Index).Word(e.EffectId).Double(e.Seconds);
  return message.Take();
}

std::string CloverOnMessage(int32_t minutes) {
  return TMessageWriter(PlayerStateRulesHead(kStateMajor, 15)).Byte(1).Long(minutes).Take();
}

std::string ExtraSpaceMessage(uint8_t bits, int32_t hours) {
  return TMessageWriter(PlayerStateRulesHead(kItemMajor, 136))
      .Byte(5)
      .Byte(bits)
      .Long(hours)
      .Take();
}

std::string TransformMessage(int32_t id, uint16_t npcId) {
  return TMessageWriter(PlayerStateRulesHead(kStateMajor, 5)).Long(id).Word(npcId).Take();
}

std::string RecoveryMessage(int32_t healer, int32_t healed, int32_t hp, uint16_t sp) {
  return TMessageWriter(PlayerStateRulesHead(kItemMajor, 37))
      .Long(healer)
      .Long(healed)
      .Long(hp)
      .Word(sp)
      .Take();
}

std::string NameTableMessage(const std::vector<std::pair<uint16_t, std::string>>& names) {
  TMessageWriter message(PlayerStateRulesHead(1, 31));
  message.Byte(static_cast<uint8_t>(names.size()));
  for (const auto& [key, name] : names) {
    TMessageWriter record;
    record.Word(key).String(name, kNameRecord - 3);
    std::string bytes = record.Take();
    bytes.resize(kNameRecord, '\0');
    message.Bytes(bytes);
  }
  return message.Take();
}

std::string NumberTableMessage(const std::vector<int32_t>& numbers) {
  TMessageWriter message(PlayerStateRulesHead(1, 32));
  message.Long(static_cast<int32_t>(numbers.size()));
  for (const int32_t n : numbers) message.Long(n);
  return message.Take();
}

std::string RoleModelMessage(int32_t id, uint8_t model) {
  return TMessageWriter(PlayerStateRulesHead(kStateMajor, 12)).Long(id).Byte(model).Take();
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
    c.Send(NameTableMessage({{1, "VIP"}, {2, "SVIP"}}));
    c.Send(NumberTableMessage({100, 500, 1000}));
    c.Send(RoleModelMessage(DemoOtherId(kDemoRoleModelOther), kDemoRoleModel));
    c.Every(kDemoLoopStepMs, TransformStep);
  });
  // The clover's icon asks for the time left (5/15 without fields).
  script.Game.On(kStateMajor, 15, [](std::string_view request, TPeerConnection& c) {
    if (request == PlayerStateRulesHead(kStateMajor, 15))
      c.Send(CloverOnMessage(kDemoCloverMinutes));
  });
}

}  // namespace peer
