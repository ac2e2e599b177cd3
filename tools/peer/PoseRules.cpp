// The demo server's poses and map NPC moves: once the own player is shown in the town, each
// loop step of the others is followed, when they have had the time to arrive, by one of
// them taking a pose (32/2: sitting, lying or a gesture, in turn) and by the town's wolf
// walking off and hiding (22/2, 22/10) or showing again and walking back (22/11, 22/2). The
// player's own poses, fighting pets and riding requests are taken at any time.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

// The pose waits for the others to arrive; the check looks this often.
constexpr int kPoseCheckMs = 100;
constexpr uint16_t kForGood = 65535;

// Sitting facing down, lying facing right, a gesture facing left.
constexpr uint8_t kDemoPoses[] = {50, 27, 30};

std::string PoseRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

void PoseStep(TPeerConnection& c, int step) {
  const int other = (step - 1) % kDemoOthers;
  c.Send(TMessageWriter(PoseRulesHead(32, 2)).Long(DemoOtherId(other)).Byte(DemoPose(step)).Take());
  if (step % 2 == 1) {
    c.Send(TMessageWriter(PoseRulesHead(22, 2))
               .Word(kDemoWalkingNpc)
               .Word(kDemoNpcAwayX)
               .Word(kDemoNpcAwayY)
               .Byte(0)
               .Take());
    c.Send(TMessageWriter(PoseRulesHead(22, 10)).Word(kDemoWalkingNpc).Word(kForGood).Take());
  } else {
    c.Send(TMessageWriter(PoseRulesHead(22, 11)).Word(kDemoWalkingNpc).Word(kForGood).Take());
    c.Send(TMessageWriter(PoseRulesHead(22, 2))
               .Word(kDemoWalkingNpc)
               .Word(kDemoNpcHomeX)
               .Word(kDemoNpcHomeY)
               .Byte(0)
               .Take());
  }
}

// Runs right after the loop's walks (its timer starts with theirs): the step's time.
void MarkLoopStep(TPeerConnection& c) {
  c.Vars["poseStepAt"] = std::to_string(c.NowMs());
}

// Once the delay after a step has passed, that step's pose, once.
void CheckPose(TPeerConnection& c) {
  const std::string loop = c.Vars["loop"];
  if (loop.empty() || c.Vars["posed"] == loop || c.Vars["poseStepAt"].empty()) return;
  if (c.NowMs() - std::stoll(c.Vars["poseStepAt"]) < kDemoPoseDelayMs) return;
  c.Vars["posed"] = loop;
  PoseStep(c, std::stoi(loop));
}

}  // namespace

uint8_t DemoPose(int step) {
  return kDemoPoses[(step - 1) % 3];
}

void AddPoseRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Every(kDemoLoopStepMs, MarkLoopStep);
    c.Every(kPoseCheckMs, CheckPose);
  });
  const auto take = [](std::string_view, TPeerConnection&) {};
  script.Game.On(32, kAnySub, take);
  script.Game.On(19, kAnySub, take);
  for (int sub : {5, 11, 12}) script.Game.On(15, sub, take);
}

}  // namespace peer
