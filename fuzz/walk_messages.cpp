// Server messages of major 6 through the dispatcher as the program installs them, with the
// local player (leading a small team, or following one of the scene's figures), scene
// figures on a walk grid of walls and water and a view that puts some of them far away.
// Every walk the handlers answer with (6/2) goes out through the transport. After each
// message 30 ms pass and the figures take their frame's step and are listed for drawing.
// Input: repeated [length][bytes]; the bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"

namespace {

struct TScene {
  TScene() {
    Map = map.get();
    for (size_t i = 1; i <= TMap::kGridCells; ++i)
      for (size_t j = 1; j <= TMap::kGridCells; ++j)
        map->WalkGrid[i][j] = static_cast<uint8_t>((i * 7 + j * 13) % 11 == 0 ? 1
                                                   : (i + j) % 17 == 0        ? 8
                                                                              : 0);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
  }
  std::unique_ptr<TMap> map = std::make_unique<TMap>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScene scene;
  platform::FakeClock clock;
  platform::ScopedClock scopedClock(clock);
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  TPlayer player;
  g_Player = &player;
  player.PosX = player.TargetX = 2000;
  player.PosY = player.TargetY = 2000;
  CreateHumManage();
  for (int slot = 1; slot <= 6; ++slot) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = slot * 3;
    figure->PosX = figure->TargetX = 1800 + slot * 57;
    figure->PosY = figure->TargetY = 1900 + slot * 31;
    figure->VehicleState = slot == 4 ? 2 : 0;
    figure->WayKind = static_cast<uint8_t>(slot % 4);
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
  }
  g_HumManage->UpdateTop();
  scene.map->ViewX = 1600;
  scene.map->ViewY = 1700;
  if (size > 0 && data[0] % 2 == 0) {
    player.TeamRole = 1;
    player.TeamCount = 2;
    player.TeamMembers[1].Id = 6;
    player.TeamMembers[2].Id = 9;
  } else {
    player.TeamRole = 2;
    player.TeamLeaderId = 3;
    player.ActionRunning = 1;
  }
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    const size_t take = length < size - at ? length : size - at;
    rig.connect.RevMessage(6, std::string_view(reinterpret_cast<const char*>(data + at), take));
    at += take;
    clock.Advance(30);
    g_HumManage->MoveAll();
    g_HumManage->BuildDrawList();
  }
  rig.transport.CY_DelSedQueue();
  for (auto& slot : g_Humans) slot.reset();
  FreeHumManage();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
