// The demo server's figure messages: when the own player is shown in the town, one other
// opens its item stall "小吃攤" (23/31); on the loop another levels up (5/10) and a third
// launches a firework (23/117) of the next kind over the town's entry, where the figures
// standing below take it.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

std::string FigureStallRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

void FigureStep(TPeerConnection& c) {
  const int step = c.Vars["figureStep"].empty() ? 1 : std::stoi(c.Vars["figureStep"]);
  c.Vars["figureStep"] = std::to_string(step + 1);
  c.Send(LevelUpMessage(DemoOtherId(kDemoLevelUpOther)));
  const auto kind = static_cast<uint8_t>((step - 1) % 3 + 1);
  c.Send(FireworkMessage(kind, DemoOtherId(kDemoFireworkOther), kDemoFireworkX, kDemoFireworkY));
}

}  // namespace

std::string ItemStallsMessage(int32_t id, const std::string& title, uint8_t kind) {
  return TMessageWriter(FigureStallRulesHead(kItemMajor, 31))
      .Long(id)
      .String(title, 255)
      .Byte(kind)
      .Take();
}

std::string LevelUpMessage(int32_t id) {
  return TMessageWriter(FigureStallRulesHead(kStateMajor, 10)).Long(id).Take();
}

std::string FireworkMessage(uint8_t kind, int32_t id, uint16_t x, uint16_t y) {
  return TMessageWriter(FigureStallRulesHead(kItemMajor, 117))
      .Byte(kind)
      .Long(id)
      .Word(x)
      .Word(y)
      .Take();
}

std::string DemoStallTitle() {
  return "小吃攤"_b5;
}

void AddFigureStallRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(ItemStallsMessage(DemoOtherId(kDemoStallOther), DemoStallTitle(), kDemoStallKind));
    c.Every(kDemoLoopStepMs, FigureStep);
  });
}

}  // namespace peer
