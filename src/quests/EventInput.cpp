#include "quests/EventInput.h"

#include "characters/FigureNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Game.h"
#include "world/GameFunctions.h"

void InstallEventInput(TForm1& form) {
  TFormInputHooks& hooks = form.InputHooks;
  // While an event runs every world press continues it instead of walking.
  hooks.EventRuns = [] { return EventManage && EventManage->EventBusy != 0; };
  hooks.ClickEventNpc = [](int32_t, int32_t) {
    if (EventManage) EventManage->ClickEventNpc();
  };
  hooks.ClickZone = [](int32_t x, int32_t y) {
    if (EventManage) EventManage->ClickZone(x, y);
  };
  // The talk is the event manager's; the other tools go to whoever took them before.
  FigureNeighbours.ClickTool = [previous = std::move(FigureNeighbours.ClickTool)](TClickTool tool,
                                                                                  THuman& figure) {
    if (tool == TClickTool::kTalk) {
      if (EventManage) EventManage->ClickEventNpc();
      return;
    }
    if (previous) previous(tool, figure);
  };
  WalkNeighbours.ShowAllEventNpcs = [] { return ShowAllEventNpcs; };
}
