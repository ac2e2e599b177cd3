// Server messages of the figures' lights, emotions and states (5/29, 5/30, 32/1, 32/3, 22/7,
// 23/38, 23/148) through the dispatcher as the program installs them, with the local player,
// scene figures with a pet each, some fighting, and map NPCs 1..4. After each message 70 ms
// pass and the scene and its overlays are drawn, so the lights, emotions and bubbles step.
// Input: repeated [selector][length][bytes]; the selector picks the major (5, 22, 23, 32)
// and, from its high bit, whether the player is in a fight; the bytes are the message after
// its major byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "graphics/draw_target.h"
#include "screen_rig.h"

namespace {

constexpr uint8_t kMajors[] = {5, 22, 23, 32};

void FillScene(TPlayer& player) {
  player.Id = 1000;
  player.ScreenX = 400;
  player.ScreenY = 300;
  player.PosX = 400;
  player.PosY = 300;
  player.BubbleText = "XD:)abc";
  for (int slot = 1; slot <= 5; ++slot) {
    TPlayers& figure = g_HumManage->FigureInSlot(slot);
    figure.Id = slot;
    figure.PetJoins(31210);
    figure.SetCurrentPet(31210);
    figure.InFight = slot == 2 ? 2 : 0;
    figure.ScreenX = 100 * slot;
    figure.ScreenY = 250;
    figure.PosX = figure.ScreenX;
    figure.PosY = figure.ScreenY;
    figure.Element = static_cast<uint8_t>(slot);
    figure.Equip[3].ItemId = slot == 3 ? 23343 : 23236;
  }
  for (int index = 1; index <= 4; ++index) {
    auto npc = std::make_unique<TMapNpc>(1500 + index);
    npc->Id = 14000 + index;
    npc->ScreenX = 80 * index;
    npc->ScreenY = 200;
    g_MapNpcs[static_cast<size_t>(index)] = std::move(npc);
  }
  g_MapNpcs.Count = 4;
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
  g_HumManage->SceneReady = 1;
  FillScene(player);
  const TDrawTarget target = fuzz_screen::ClearedScreen();
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          player.InFight = (selector & 0x80) != 0 ? 2 : 0;
                          rig.connect.RevMessage(kMajors[(selector & 0x7F) % 4], bytes);
                          rig.clock.Advance(70);
                          g_HumManage->BuildDrawList();
                          g_HumManage->DrawScene(target);
                          g_HumManage->DrawOverlays(target);
                        });
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  FreeHumManage();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
