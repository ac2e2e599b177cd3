#include "world/WorldTables.h"

#include <memory>
#include <string>

#include "graphics/CY_WMG.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/display.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "sound/SoundManage.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"
#include "world/CY_Door.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/NJ_TrafficData.h"
#include "world/Se_SmallMap.h"

namespace {

// A pack directory kept in `global`; a missing or broken pack leaves it null with a log line.
void RegisterPack(int number, const char* name, const char* path, TCY_WmgData*& global) {
  auto owned = std::make_shared<std::unique_ptr<TCY_WmgData>>();
  RegisterCreationEntry(TCreationEntry{number, name,
                                       [owned, path, &global] {
                                         std::string error;
                                         *owned = TCY_WmgData::Create(path, &error);
                                         if (!*owned)
                                           WriteErrorLog(std::string(path) + ": " + error);
                                         global = owned->get();
                                       },
                                       [owned, &global] {
                                         global = nullptr;
                                         owned->reset();
                                       }});
}

}  // namespace

void InstallWorldTables() {
  RegisterCreationInstance<TFNpc>(4, "FNpc", FNpc, [](TFNpc& table) { table.ReadFile(); });
  RegisterCreationInstance<TFSkill>(7, "FSkill", FSkill, [](TFSkill& table) { table.ReadFile(); });
  RegisterCreationInstance<TFSceneData>(9, "FSceneData", FSceneData,
                                        [](TFSceneData& table) { table.ReadFile(); });
  RegisterCreationEntry(TCreationEntry{11, "rTrafficSettingData", [] { LoadTrafficSetting(); },
                                       [] { ClearTrafficSettingDatas(); }});
  // The scene record's byte that the scene music resumes by (1 or 2) is the kind byte.
  SoundNeighbours.SceneMusicResume = [](uint16_t scene) -> uint8_t {
    return FSceneData ? FSceneData->GetSceneKind(scene) : 0;
  };
}

void InstallMap() {
  RegisterCreationInstance<TCY_Door>(13, "CY_Door", CY_Door);
  RegisterPack(23, "GroundWmg", "Data\\Ground.MMG", GroundWmg);
  RegisterPack(25, "WemWmg", "Data\\Wem.MMG", WemWmg);
  auto owned = std::make_shared<std::unique_ptr<TMap>>();
  RegisterCreationEntry(TCreationEntry{34, "Map",
                                       [owned] {
                                         *owned = std::make_unique<TMap>(platform::kFrameWidth,
                                                                         platform::kFrameHeight);
                                         Map = owned->get();
                                         // The form runs its creation once, so its frame gets the
                                         // map's calls once.
                                         if (!Form1) return;
                                         AddMapFramePhases(Form1->Frame);
                                         JoinMapTestViews(Form1->Hooks.TestDrawing);
                                       },
                                       [owned] {
                                         Map = nullptr;
                                         owned->reset();
                                       }});
  // The client reset makes the map anew; after the creation table let go of it, nothing.
  ResetSteps.Add(TResetStep::kMap, [owned] {
    if (!*owned) return;
    Map = nullptr;
    owned->reset();
    *owned = std::make_unique<TMap>(platform::kFrameWidth, platform::kFrameHeight);
    Map = owned->get();
  });
  // The ground's missing-picture warning may come again in the new scene.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kExpansionWarnings, [] {
    if (Map) Map->GroundWarningShown = 0;
  });
  SoundNeighbours.MapExists = [] { return Map != nullptr; };
  SoundNeighbours.SoundPointAt = [](int32_t cellX, int32_t cellY) {
    const int n = Map ? Map->SoundPointAt(cellX, cellY) : 0;
    if (n == 0) return TAmbientPoint{};
    const TSoundPoint& point = Map->SoundPoints[static_cast<size_t>(n)];
    return TAmbientPoint{point.Sound, point.X, point.Y, point.Radius};
  };
}

void JoinMapTestViews(TTestDrawingHooks& test) {
  test.MapTestView = [] { return Map && Map->TestView != 0; };
  test.DrawMapTestViews = [] {
    if (!Map) return;
    if (Twb_MemSur* back = DrawableBackSurface()) Map->DrawTestViews(*back);
  };
}

void SetUpMap(TForm1& form) {
  form.Hooks.MapView = [](int32_t& x, int32_t& y) {
    if (!Map) return;
    x = Map->ViewX;
    y = Map->ViewY;
  };
  form.InputHooks.SceneKind = [] { return Map ? Map->PlayerSceneKind() : uint8_t{0}; };
}

void AddMapFramePhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kWorldDraw, [] {
    if (!Map) return;
    // The scene's draw list, which the figures add after this, orders the ground objects.
    Map->DrawGround(FrameTarget());
    // What the ground just decoded joins the explored small map while it shows.
    if (MapFrame && MapFrame->Visible && CachePicDB) {
      MapFrame->Explore(*CachePicDB, Map->ViewX, Map->ViewY);
    }
  });
  frame.Add(TFramePhase::kWorldFront, [] {
    if (Map && CY_Door) CY_Door->DrawLights(*Map, FrameTarget());
  });
  // The effects in front of the figures, over the door lights, then the falling candies.
  frame.Add(TFramePhase::kWorldFront, [] {
    if (!EffectManage) return;
    EffectManage->DrawEffectsFront(0, FrameTarget());
    EffectManage->DrawBribes(FrameTarget());
  });
}
