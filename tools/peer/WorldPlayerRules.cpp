// The demo server's world notices and others' looks: once the own player is shown in the
// town, an event notice (23/57) and a contest notice (69/1) reach the chat and one other
// player is ranked first in the team contest (37/2); at the loop steps another puts the
// sample hat on (5/2) and off (5/1), and a third leaves the world (1/1) and comes back (4).
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kExpDoublingStarts = 1;
constexpr uint8_t kTeamContestOpens = 2;
constexpr uint8_t kFirstRank = 1;
constexpr int kStepsPerRound = 4;

std::string WorldPlayerRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

void WorldStep(TPeerConnection& c) {
  const int step = std::stoi("0" + c.Vars["worldStep"]) + 1;
  c.Vars["worldStep"] = std::to_string(step);
  switch (step % kStepsPerRound) {
    case 1:
    case 2:
      c.Send(TMessageWriter(WorldPlayerRulesHead(5, step % kStepsPerRound == 1 ? 2 : 1))
                 .Long(DemoOtherId(kDemoHatWearer))
                 .Word(datwriters::kSampleHat)
                 .Take());
      break;
    case 3:
      c.Send(TMessageWriter(WorldPlayerRulesHead(1, 1)).Long(DemoOtherId(kDemoLeaver)).Take());
      break;
    default:
      c.Send(JoinMessage(4, DemoOtherSpec(kDemoLeaver)));
      break;
  }
}

}  // namespace

void AddWorldPlayerRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(TMessageWriter(WorldPlayerRulesHead(23, 57)).Byte(kExpDoublingStarts).Take());
    c.Send(TMessageWriter(WorldPlayerRulesHead(69, 1)).Byte(kTeamContestOpens).Take());
    c.Send(
        TMessageWriter(WorldPlayerRulesHead(37, 2)).Long(DemoOtherId(2)).Byte(kFirstRank).Take());
    c.Every(kDemoLoopStepMs, WorldStep);
  });
}

}  // namespace peer
