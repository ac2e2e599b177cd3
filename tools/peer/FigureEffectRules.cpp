// The demo server's figure lights and emotions: once the own player is shown in the town,
// two of the others get a VIP light (5/29) and an equipment light (5/30), the player gets
// the gain light once (23/38), and at each loop step one of the others shows an emotion
// (32/3), in turn.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

std::string FigureEffectRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

void EmotionStep(TPeerConnection& c) {
  const int step = c.Vars["emotionStep"].empty() ? 0 : std::stoi(c.Vars["emotionStep"]);
  c.Vars["emotionStep"] = std::to_string(step + 1);
  c.Send(TMessageWriter(FigureEffectRulesHead(32, 3))
             .Long(DemoOtherId(step % kDemoOthers))
             .Byte(DemoEmotion(step + 1))
             .Take());
}

}  // namespace

uint8_t DemoEmotion(int step) {
  return static_cast<uint8_t>(101 + (step - 1) % 24);
}

void AddFigureEffectRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(TMessageWriter(FigureEffectRulesHead(5, 29))
               .Long(2)
               .Long(DemoOtherId(0))
               .Byte(1)
               .Long(DemoOtherId(1))
               .Byte(1)
               .Take());
    c.Send(TMessageWriter(FigureEffectRulesHead(5, 30))
               .Byte(2)
               .Long(DemoOtherId(0))
               .Byte(1)
               .Long(DemoOtherId(1))
               .Byte(1)
               .Take());
    c.Send(FigureEffectRulesHead(23, 38));
    c.Every(kDemoLoopStepMs, EmotionStep);
  });
}

}  // namespace peer
