// The attributes each career skill needs. The rows here are samples that go with the known
// skill-tree rows (support/GameRules.h); the full rows are game data.
#include "hud/MainChecks.h"

namespace {

// Per career: skill id, then the needs in attributes 28, 29, 27, 33, 30.
constexpr std::array<TCareerRows, kSkillCareers> kRows = {{
    {{{15085, {20, 0, 0, 0, 0}}, {11057, {0, 30, 0, 0, 0}}}},
    {},
    {},
    {{{21401, {0, 0, 40, 0, 10}}}},
}};

}  // namespace

const TCareerRows* CareerSkillRequirements(uint8_t career) {
  if (career < 1 || career > kSkillCareers) return nullptr;
  return &kRows[career - 1u];
}
