// Server messages of majors 19 (fighting pets), 22 (map NPC moves, visibility and actions)
// and 32 (poses) through the dispatcher as the program installs them, with the local player
// and its four pets, scene figures with a pet each, and map NPCs 1..6 of a scene that says
// it has eight; NPC 38010 stands at the low end of the map range and sets off the manager's
// point light, which is drawn over a view moved off the origin. Every request the handlers
// answer with goes out through the transport; after each message 30 ms pass and the figures
// take their frame's step.
// Input: repeated [selector][length][bytes]; the selector picks the major (19, 22, 32) and,
// from its high bit, whether the player is in a fight; the bytes are the message after its
// major byte.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PoseNeighbours.h"
#include "dispatch_rig.h"
#include "graphics/draw_target.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kMajors[] = {19, 22, 32};

void FillScene(TPlayer& player) {
  player.Id = 1000;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc& pet = *player.Pets[static_cast<size_t>(slot)];
    pet.Id = 12000 + slot;
    pet.Present = slot != 3 ? 1 : 0;
    pet.PetKey = static_cast<uint8_t>(slot);
  }
  player.PetCount = 3;
  player.CurPetSlot = 1;
  player.CurPetId = 12001;
  for (int slot = 1; slot <= 6; ++slot) {
    TPlayers& figure = g_HumManage->FigureInSlot(slot);
    figure.Id = slot;
    figure.PetJoins(13000 + slot);
    figure.SetCurrentPet(13000 + slot);
    figure.OnMount = slot == 2 ? 1 : 0;
    figure.RidingPet = slot == 3 ? 1 : 0;
  }
  for (int index = 1; index <= 6; ++index) {
    auto npc = std::make_unique<TMapNpc>(1500 + index);
    npc->Id = index == 4 ? 38010 : 14000 + index;
    if (index == 4) npc->PosX = npc->PosY = INT32_MIN;
    g_MapNpcs[static_cast<size_t>(index)] = std::move(npc);
  }
  g_MapNpcs.Count = 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  TPlayer player;
  g_Player = &player;
  CreateHumManage();
  FillScene(player);
  TMap map(800, 600);
  map.SetViewOrigin(100, 100);
  Map = &map;
  PoseNeighbours.StartNpcLight = [](int32_t x, int32_t y) { g_HumManage->StartPointLight(x, y); };
  std::vector<uint16_t> pixels(160 * 120);
  const TDrawTarget target = PackedTarget(pixels.data(), 160, 120);
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          player.InFight = (selector & 0x80) != 0 ? 2 : 0;
                          rig.connect.RevMessage(kMajors[(selector & 0x7F) % 3], bytes);
                          rig.clock.Advance(30);
                          g_HumManage->MoveAll();
                          g_HumManage->DrawPointLight(target);
                        });
  rig.transport.CY_DelSedQueue();
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  PoseNeighbours.StartNpcLight = nullptr;
  Map = nullptr;
  FreeHumManage();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
