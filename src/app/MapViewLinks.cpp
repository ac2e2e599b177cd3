#include "app/MapViewLinks.h"

#include "characters/SceneMessages.h"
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
  // At sea the frame shows the explored map of the new scene; elsewhere it is put back in
  // its compact form (saving what was explored) and hidden.
  SceneNeighbours.SetMapFrame = [](bool seaTravel) {
    if (!MapFrame) return;
    if (seaTravel && Map) {
      MapFrame->SetMap(*Map, MapPlayer.SceneId());
      MapFrame->Show();
    } else {
      MapFrame->Reset();
      MapFrame->Hide();
    }
  };
}
