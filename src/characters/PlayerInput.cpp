#include "characters/PlayerInput.h"

#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/AccountKinds.h"
#include "ui/se_UI.h"

namespace {

TPlayerInputState PlayerState() {
  TPlayerInputState state;
  if (!g_Player) return state;
  const TPlayer& p = *g_Player;
  state.Present = true;
  state.PosX = p.PosX;
  state.PosY = p.PosY;
  state.TargetX = p.TargetX;
  state.TargetY = p.TargetY;
  state.FightState = p.InFight;
  state.Riding = p.OnMount != 0;
  state.InVehicle = p.VehicleState == 2;
  state.Passenger = p.VehicleSeat == 2;
  state.WalkCellAttr = p.CellAttr;
  if (g_HumManage) {
    state.PickHeld = g_HumManage->Selected.Flag != 0;
    state.PickKind = g_HumManage->Selected.Kind;
    state.WalkBlocked = g_HumManage->WalkBlock != 0;
  }
  return state;
}

bool Near(const THuman& figure, int32_t radius) {
  const int64_t dx = figure.PosX - g_Player->PosX;
  const int64_t dy = figure.PosY - g_Player->PosY;
  return dx * dx + dy * dy < int64_t{radius} * radius;
}

std::vector<THuman*> NearFigures(int32_t radius) {
  std::vector<THuman*> figures;
  if (!g_Player) return figures;
  for (int index = 1; index <= g_MapNpcs.Count && index <= kMapNpcs; ++index) {
    if (TMapNpc* npc = MapNpc(index); npc && Near(*npc, radius)) figures.push_back(npc);
  }
  const int top = g_HumManage ? g_HumManage->TopIndex : 0;
  for (int slot = 1; slot <= top && slot <= kSceneHumans; ++slot) {
    if (TPlayers* human = SceneHuman(slot); human && Near(*human, radius)) figures.push_back(human);
  }
  return figures;
}

}  // namespace

void InstallPlayerInput(TForm1& form) {
  TFormInputHooks& hooks = form.InputHooks;
  hooks.PlayerState = PlayerState;
  form.Hooks.PlayerScene = []() -> uint16_t { return g_Player ? g_Player->SceneId : 0; };
  form.Hooks.TestDrawing.PlayerAccountKind = []() -> int {
    return g_Player ? AccountKindOfId(g_Player->Id) : 0;
  };
  hooks.ClickSelected = [] {
    if (g_HumManage) g_HumManage->ClickSelected();
  };
  hooks.NearFigures = NearFigures;
  hooks.MarkFigure = [](THuman* figure, uint8_t mark) {
    if (!figure) return;
    figure->NearMarkPicture = "Diamond";
    figure->NearMark = mark;
  };
  // The world's walking: a press or a held button walks to the mouse (the player reads the
  // input device's point), an arrow step walks to the point the form computed.
  hooks.WalkToMouse = [](int32_t, int32_t) {
    if (g_Player) g_Player->WalkToMouse();
  };
  hooks.KeyboardWalk = [](int32_t x, int32_t y) {
    if (!g_Player) return;
    g_Player->TargetX = x;
    g_Player->TargetY = y;
    g_Player->KeyboardWalk();
  };
  // The toolkit's questions about the player: its scene (the windows refused in scene
  // 10701, the screen transitions), its fight state (the message panel's top) and its name
  // (#N in a message).
  TSe_UINeighbours& toolkit = form.ToolkitNeighbours();
  toolkit.PlayerScene = [] { return g_Player ? g_Player->SceneId : uint16_t{0}; };
  toolkit.InFight = [] { return IsFightingOrWatching(g_Player); };
  toolkit.PlayerName = [] { return g_Player ? g_Player->Name : std::string(); };
  // Leaving the game: fishing and automatic gathering stop.
  TFormCloseHooks& closing = form.Closing;
  closing.ClearFishing = [] {
    if (g_Player) g_Player->Fishing = 0;
  };
  closing.ClearAutoGather = [] {
    if (g_Player) g_Player->GatherTarget = 0;
  };
  closing.ClearPlayerActivities = [] {
    if (!g_Player) return;
    g_Player->Fishing = 0;
    g_Player->GatherTarget = 0;
  };
}

void InstallCharacterReset(std::shared_ptr<std::unique_ptr<TPlayer>> owner) {
  // A step whose player the creation table has already let go of does nothing.
  ResetSteps.Add(TResetStep::kPlayer, [owner] {
    if (!*owner) return;
    const std::string account = (*owner)->Login.AccountText;
    g_Player = nullptr;
    owner->reset();
    *owner = std::make_unique<TPlayer>();
    g_Player = owner->get();
    g_Player->Login.AccountText = account;
  });
  ResetSteps.Add(TResetStep::kSceneFigures, [] {
    if (g_HumManage) g_HumManage->FreeAll();
    WHumManage->ClearAll();
    WHumManage->Spare().reset();
  });
  ResetSteps.Add(TResetStep::kGameFlags, [] {
    if (g_HumManage) g_HumManage->WalkBlock = 0;
  });
  ResetSteps.Add(TResetStep::kPicks, [] {
    if (!g_HumManage) return;
    g_HumManage->SetSelectedObject(-1);
    g_HumManage->SetPointedObject(-1);
    g_HumManage->SceneReady = 0;
  });
}
