// The figure, stall and player-work messages and the fireworks (majors 5, 23, 25, 26, 38,
// 39, 45, 77 and 79) through the dispatcher as the program installs it, with the player and
// its pets and worker figures, two scene figures of the world list (one with a pet), a map
// NPC, a map and the fireworks; after every message the figures take their ground effects,
// the player its spring water and wander step, and the work displays and the scene lights are
// drawn. A home's utensil 7 stands in the scene for the seat messages, its trainers and sports
// utensils 9..12 for the training ones.
// Input: repeated [selector][length][bytes]; the selector picks the major and, from its high
// bit, whether the player is in a fight; the bytes are the message after its major byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureFireworks.h"
#include "characters/SceneLights.h"
#include "characters/UtensilSeats.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "graphics/draw_target.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"

namespace {

constexpr uint8_t kMajors[] = {5, 23, 25, 26, 38, 39, 45, 77, 79};
constexpr int32_t kOwnId = 1000;
constexpr int32_t kFigureIds[] = {1, 2};

void List(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = 2;
  record.Name = "P" + std::to_string(id);
  WHumManage->AddFromRecord(record);
}

TNpcRecord Look(uint16_t id) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N";
  npc.PictureNumber = 1042;
  return npc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  // Loaded once for the whole run: nothing but a new load changes the table, and building its
  // 65,536-entry indexes for every input was a large part of the input's time.
  static TFNpc* const npcs = [] {
    auto* made = new TFNpc;
    made->Load(datwriters::MakeNpcDat({Look(1), Look(2)}));
    return made;
  }();
  FNpc = npcs;
  static const std::unique_ptr<TMap> map = [] {
    auto made = std::make_unique<TMap>(800, 600);
    for (auto& column : made->WalkGrid) column.fill(8);
    return made;
  }();
  Map = map.get();
  // The map is kept for the run, but not the view a message moved it to (a seat or a jump
  // centres it): every input starts from the same view.
  map->SetViewOrigin(0, 0);
  map->FixedViewX = map->FixedViewY = map->FixedX = map->FixedY = 0;
  THL_EffectManage fireworks;
  FireworksManage = &fireworks;
  TPlayer player;
  player.Id = kOwnId;
  player.BodyType = 1;
  player.PosX = player.TargetX = 100;
  player.PosY = player.TargetY = 100;
  player.PetJoins(1);
  player.AutoPlay.On = 1;
  // Worker figures stand, for the work ends to free.
  player.MakeWorkFigures(1);
  g_Player = &player;
  UpdateSpringScene(11045, false);
  CreateHumManage();
  g_HumManage->SceneReady = 1;
  for (const int32_t id : kFigureIds) List(id);
  for (const int32_t id : kFigureIds) {
    TPlayers* figure = SceneHuman(g_HumManage->AddWorldFigure(id));
    if (figure) WHumManage->CopyToHuman(id, *figure);
  }
  if (TPlayers* first = SceneHuman(g_HumManage->IndexOfId(kFigureIds[0]))) first->PetJoins(2);
  g_MapNpcs[1] = std::make_unique<TMapNpc>(1501);
  g_MapNpcs[1]->Id = 1;
  g_MapNpcs.Count = 1;
  g_Player->UtensilSeatTable.Set(7, {39024, 200, 200, 1001, false});
  g_Player->UtensilSeatTable.SetFurnitureItem(7, 39024);
  // The training and sports utensils, for 23/75.
  g_Player->UtensilSeatTable.Set(9, {39105, 240, 200, 1001, false});
  g_Player->UtensilSeatTable.Set(10, {39100, 280, 200, 1002, false});
  g_Player->UtensilSeatTable.Set(11, {39110, 320, 200, 1001, false});
  g_Player->UtensilSeatTable.Set(12, {39218, 360, 200, 1002, false});
  std::vector<uint16_t> pixels(160 * 120);
  const TDrawTarget target = PackedTarget(pixels.data(), 160, 120);
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          player.InFight = (selector & 0x80) != 0 ? 2 : 0;
                          rig.connect.RevMessage(kMajors[(selector & 0x7F) % std::size(kMajors)],
                                                 bytes);
                          rig.clock.Advance(1000);
                          ApplyGroundEffect(player, true);
                          for (const int32_t id : kFigureIds) {
                            if (TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(id)))
                              ApplyGroundEffect(*figure, false);
                          }
                          CheckSpringWater();
                          player.AutoWalkStep();
                          player.DrawWorkDisplays(target);
                          fireworks.UpdateFireworks(*Map, target);
                          DrawSceneLights(target);
                          g_HumManage->DrawStateLight(target);
                        });
  ClearSceneLights();
  g_Player->UtensilSeatTable.Clear();
  g_MapNpcs[1].reset();
  g_MapNpcs.Count = 0;
  WHumManage->ClearAll();
  FreeHumManage();
  g_Player = nullptr;
  FireworksManage = nullptr;
  Map = nullptr;
  FNpc = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
