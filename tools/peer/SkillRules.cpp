// The demo server's side of the skill window and the status window: at entry the player gets
// a role made on the connection gets unspent ability points, SP and two learned skills; a learned
// skill's new level (28/1), a raise with the points left (8/1) and a skill cast on a figure of the
// town (51/1) are answered.
#include <algorithm>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kSkillLevelCode = 110;
constexpr uint8_t kPointsCode = 38;
constexpr uint8_t kHpCode = 25;
constexpr uint8_t kSpCode = 26;
constexpr size_t kLearnEnd = 5;
constexpr size_t kCastEnd = 14;

std::string SkillRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint8_t SkillRulesByteAt(std::string_view message, size_t at) {
  return at < message.size() ? static_cast<uint8_t>(message[at]) : 0;
}

uint16_t SkillRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(SkillRulesByteAt(message, at) | SkillRulesByteAt(message, at + 1)
                                                                   << 8);
}

int32_t LongAt(std::string_view message, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value * 256 + SkillRulesByteAt(message, at + static_cast<size_t>(i));
  return static_cast<int32_t>(value);
}

std::string OwnAttr(uint8_t code, int32_t value, int32_t second = 0) {
  return TMessageWriter(SkillRulesHead(8, 1)).Byte(code).Byte(1).Long(value).Long(second).Take();
}

}  // namespace

void AddSkillRules(TDemoScript& script) {
  // A role made on this connection is new: it starts with the points and the two skills.
  const TPeerRule* enterFound = script.Game.Find(std::string("\x3F\x02", 2));
  TPeerRule enter = enterFound ? *enterFound : TPeerRule{};
  script.Game.On(63, 2, [enter](std::string_view request, TPeerConnection& c) {
    const std::string slot = std::to_string(SkillRulesByteAt(request, 2));
    c.Vars["new role"] = c.Vars.count("record" + slot) != 0 ? "yes" : "no";
    if (enter) enter(request, c);
  });
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["new role"] != "yes" || c.Vars["skills"] == "given") return;
    c.Vars["skills"] = "given";
    c.Vars["points"] = std::to_string(kDemoAbilityPoints);
    c.Send(OwnAttr(kPointsCode, kDemoAbilityPoints));
    c.Send(OwnAttr(kSpCode, kDemoSkillSp));
    c.Send(OwnAttr(kSkillLevelCode, 1, kDemoHealSkill));
    c.Send(OwnAttr(kSkillLevelCode, 1, kDemoFireballSkill));
  });
  script.Game.On(28, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kLearnEnd)
      return c.Fail("skill learning of " + std::to_string(request.size()) + " bytes");
    c.Send(OwnAttr(kSkillLevelCode, SkillRulesByteAt(request, 4), SkillRulesWordAt(request, 2)));
  });
  // The stats are answered as the equipment rules answer them; the points left follow.
  const TPeerRule* statsFound = script.Game.Find(std::string("\x08\x01", 2));
  TPeerRule stats = statsFound ? *statsFound : TPeerRule{};
  script.Game.On(8, 1, [stats](std::string_view request, TPeerConnection& c) {
    if (stats) stats(request, c);
    const uint8_t count = SkillRulesByteAt(request, 3);
    int64_t spent = 0;
    for (size_t row = 0, at = 4; row < count && at + 5 <= request.size(); ++row, at += 5)
      spent += std::max(LongAt(request, at + 1), 0);
    std::string& points = c.Vars["points"];
    const int64_t before = points.empty() ? kDemoAbilityPoints : std::stoll(points);
    const auto left = static_cast<int32_t>(std::max<int64_t>(before - spent, 0));
    points = std::to_string(left);
    c.Send(OwnAttr(kPointsCode, left));
  });
  script.Game.On(51, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kCastEnd)
      return c.Fail("skill cast of " + std::to_string(request.size()) + " bytes");
    const int32_t target = LongAt(request, 4);
    std::string& hp = c.Vars["healed " + std::to_string(target)];
    const int64_t before = hp.empty() ? kDemoHealedHp : std::stoll(hp);
    const auto after = static_cast<int32_t>(std::min<int64_t>(before + kDemoHealAmount, INT32_MAX));
    hp = std::to_string(after);
    // Only a player's HP travels in 8/3; a pet's stays with its owner.
    if (SkillRulesByteAt(request, 3) != 2) return;
    c.Send(TMessageWriter(SkillRulesHead(8, 3))
               .Long(target)
               .Byte(kHpCode)
               .Byte(1)
               .Long(after)
               .Long(0)
               .Take());
  });
}

}  // namespace peer
