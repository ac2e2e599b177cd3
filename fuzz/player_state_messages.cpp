// Server messages of the player's timed effects, buffs and state notices (majors 5, 23, 35,
// 66 and 74) through the dispatcher as the program installs them, with the local player and
// its pets present; the timed-effect count-down runs after every message, a second later.
// A bag holds a GPS item with the GPS window open over it, and another player stands in the
// scene, so that the GPS points and the GPS departure reach what they change.
// Input: repeated [selector][length][bytes]; the selector picks the major and, from its high
// bit, whether the player is in a fight; the bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "hud/GpsForms.h"
#include "items/DZ_ThingManage.h"

namespace {

constexpr uint8_t kMajors[] = {5, 23, 35, 66, 74};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  TPlayer player;
  player.Id = 1000;
  player.PetJoins(31210);
  g_Player = &player;
  CreateHumManage();
  g_HumManage->SceneReady = 1;
  TJoinRecord listed{};
  listed.Id = 1;
  listed.BodyType = 2;
  listed.Name = "P";
  WHumManage->AddFromRecord(listed);
  g_HumManage->AddWorldFigure(listed.Id);
  TPlayerStores stores;
  PlayerStores = &stores;
  stores.Bag[3].SetItem(kGpsItemThree, 1, {});
  TGPSForm gps;
  GPSForm = &gps;
  gps.ShowForItem(3);
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          player.InFight = (selector & 0x80) != 0 ? 2 : 0;
                          rig.connect.RevMessage(kMajors[(selector & 0x7F) % 5], bytes);
                          rig.clock.Advance(1000);
                          player.Effects.TickTimedEffects(rig.clock.GetTickCount());
                          gps.NextPoint();
                          gps.Draw();
                        });
  GPSForm = nullptr;
  PlayerStores = nullptr;
  WHumManage->ClearAll();
  FreeHumManage();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
