#include "characters/FigureFrame.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/MapNeighbours.h"
#include "world/se_CloudFloat.h"

namespace {

// Names lie over the world only while it is shown as it is: no cut-scene, still picture or
// transition.
bool WorldShown() {
  const uint8_t movie = FCtrl ? FCtrl->MovieMode : 0;
  return (movie == 0 || movie == 2) &&
         (!Form1 || (Form1->StillShown == 0 && Form1->TransitionKind == 0));
}

}  // namespace

void ShowPlayerFlagsToMap() {
  if (!g_Player) return;
  MapPlayer.SetDropEventOn(g_Player->DropEventOn != 0);
  MapPlayer.SetWeddingOn(g_Player->WeddingOn != 0);
}

void AddFigureFramePhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kWorldUpdate, [] {
    if (g_HumManage) g_HumManage->MoveAll();
    if (g_Player) g_Player->TravelEffectStep();
    ShowPlayerFlagsToMap();
  });
  // After the ground, which the map draws first in this phase; the effects behind the
  // figures come between the draw list and the figures.
  frame.Add(TFramePhase::kWorldDraw, [] {
    if (!g_HumManage) return;
    g_HumManage->BuildDrawList();
    if (EffectManage) EffectManage->DrawEffectsBack(0, FrameTarget());
    g_HumManage->DrawScene(FrameTarget());
    g_HumManage->DrawEmblems(FrameTarget());
  });
  // The clouds lie over the figures and under the door lights, while the player walks in
  // the open (not at sea).
  frame.AddFirst(TFramePhase::kWorldFront, [] {
    if (CloudManage && Map && g_Player && g_Player->AreaKind == 0 && g_Player->TransportMode == 0)
      CloudManage->DrawClouds(*Map, FrameTarget());
  });
  frame.Add(TFramePhase::kOverlays, [] {
    Twb_MemSur* surface = DrawableBackSurface();
    if (g_HumManage && surface && WorldShown()) g_HumManage->DrawOverlays(*surface);
  });
}
