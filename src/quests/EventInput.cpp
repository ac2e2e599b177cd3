#include "quests/EventInput.h"

#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/Se_SystemForm.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Game.h"
#include "world/GameFunctions.h"

void InstallEventInput(TForm1& form) {
  TFormInputHooks& hooks = form.InputHooks;
  // While an event runs every world press continues it instead of walking.
  hooks.EventRuns = [] { return EventManage && EventManage->EventBusy != 0; };
  // The release of a press that went to the events must not reach a window the event
  // opened under the mouse meanwhile.
  hooks.ClickEventNpc = [](int32_t, int32_t) {
    if (!EventManage) return;
    EventManage->ClickEventNpc();
    EventManage->SwallowRelease = 1;
  };
  hooks.ClickZone = [](int32_t x, int32_t y) {
    if (EventManage && EventManage->ClickZone(x, y)) EventManage->SwallowRelease = 1;
  };
  hooks.TakeSwallowRelease = [] {
    if (!EventManage || EventManage->SwallowRelease == 0) return false;
    EventManage->SwallowRelease = 0;
    return true;
  };
  // An event's question or the follower team menu holds the world press: no walk, no zone.
  hooks.EventDialogueOrTeamMenu = [] {
    return (EventManage && EventManage->QuestionOpen != 0) ||
           (CY_FNpcTeamMenu && CY_FNpcTeamMenu->MenuOpen == 1);
  };
  // The talk is the event manager's.
  RegisterClickTool(
      TClickTool::kTalk,
      [](THuman&) {
        if (EventManage) EventManage->ClickEventNpc();
      },
      "quests");
  WalkNeighbours.ShowAllEventNpcs = [] { return EventManage && EventManage->ShowAllEventNpcs; };
}

void InstallEventWindows() {
  const auto running = [] { return EventManage && EventManage->EventBusy != 0; };
  SystemFormNeighbours.EventRunning = running;
  ItemRuleNeighbours.EventRunning = running;
  // The player talks with an event's NPC for as long as the event runs.
  FigureNeighbours.PlayerBusy = running;
  // A window an event opened closes: the running event asks for its next step. Without a
  // running event there is no step to ask for.
  PetMessageNeighbours.EndNpcEvent = [running] {
    if (running()) EventManage->RequestEventCheck();
  };
}
