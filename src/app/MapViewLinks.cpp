/*
 * Runs the four installers of the map views, then gives the HUD one hook that shows the mini-maps
 * and the indoor way mark.
 */
#include "app/MapViewLinks.h"

#include "characters/SceneMessages.h"
#include "hud/HudNeighbours.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/WaymarkForm.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/Se_SmallMap.h"

void InstallMapViews() {
  InstallSmallMap();
  InstallMiniMaps();
  InstallWaymark();
  InstallWorldMaps();
  HudNeighbours.ShowMapViews = [] {
    ShowMiniMaps();
    ShowWaymarkIndoors();
  };
}
