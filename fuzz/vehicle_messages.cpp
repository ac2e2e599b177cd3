// The scene's vehicles (majors 15 and 23) through the dispatcher as the program installs it,
// with the vehicle manager holding a vehicle, the sample vehicle settings, the player riding
// and a scene figure seated as its passenger; after every message each rider is placed and
// the breakdowns and fly-in lights take a frame. The vehicle service windows are open over a
// bag holding a vehicle and a fuel tank, so that their replies reach them.
// Input: repeated [selector][length][bytes]; the selector's top bit picks major 35 (the
// point balance the repair is paid from), else its low bit major 23 or 15; the bytes are the
// message after its major byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "datwriters/traffic_setting_writer.h"
#include "dispatch_rig.h"
#include "graphics/draw_target.h"
#include "hud/CH_TrafficManage.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/VehicleForms.h"
#include "world/NJ_TrafficData.h"

namespace {

constexpr int32_t kOwnId = 1000;
constexpr int32_t kFigureId = 1;

void Seat(THuman& figure, uint8_t seat, uint16_t item) {
  auto vehicle = std::make_unique<CH_TTrafficTool>(0);
  vehicle->SetVehicle(kOwnId, item);
  figure.Vehicle = std::move(vehicle);
  figure.VehicleState = 2;
  figure.SeatKind = seat;
  figure.Frame = 47;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  // Written once: the settings are the same for every input, only loaded anew.
  static const std::string settings = datwriters::SampleTrafficSettingFile();
  LoadTrafficSettingText(settings);
  CH_TTrafficManage manage;
  TrafficManage = &manage;
  manage.PlaceVehicle(1, kOwnId, 48007, 400, 300, 3);
  TPlayer player;
  player.Id = kOwnId;
  player.BodyType = 1;
  g_Player = &player;
  Seat(player, 1, datwriters::kSampleCartItem);
  CreateHumManage();
  g_HumManage->SceneReady = 1;
  TJoinRecord listed{};
  listed.Id = kFigureId;
  listed.BodyType = 2;
  listed.Name = "P";
  WHumManage->AddFromRecord(listed);
  TPlayers* figure = SceneHuman(g_HumManage->AddWorldFigure(kFigureId));
  player.TeamRole = 1;
  player.TeamCount = 1;
  player.TeamMembers[1].Id = kFigureId;
  if (figure) Seat(*figure, 2, datwriters::kSampleCartItem);
  TPlayerStores stores;
  PlayerStores = &stores;
  stores.Bag[3].SetItem(datwriters::kSampleCartItem, 1, {});
  stores.Bag[4].SetItem(kFuelTankItem, 1, {});
  THL_FixTrafficForm repair;
  TStoreTankForm tank;
  TParkForm park;
  HL_FixTrafficForm = &repair;
  StoreTankForm = &tank;
  ParkForm = &park;
  repair.BagSlot = 3;
  repair.Pending = 1;
  tank.Open(4);
  std::vector<uint16_t> pixels(size_t{64} * 48);
  const TDrawTarget target = PackedTarget(pixels.data(), 64, 48);
  ForEachSelectedRecord(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](uint8_t selector, std::string_view bytes) {
        const uint8_t major = (selector & 0x80) != 0 ? 35 : (selector & 1) != 0 ? 23 : 15;
        rig.connect.RevMessage(major, bytes);
        int32_t x = 0, y = 0;
        VehicleSeatOf(player, x, y);
        if (figure) VehicleSeatOf(*figure, x, y);
        manage.DrawDamageEffects(target);
        manage.UpdateLights(target);
        if (manage.PlacedCount > kVehicleSlots) __builtin_trap();
        tank.ShowRows(0);
        for (const TCY_EquipImage* cell : park.Cells)
          if (cell->ItemId != 0 && cell->Count != 1) __builtin_trap();
        for (int slot = 1; slot <= kVehicleSlots; ++slot)
          if (const CH_TTrafficTool* v = manage.PlacedIn(slot))
            if (v->ObjectNo != kVehicleObjectBias + slot) __builtin_trap();
      });
  HL_FixTrafficForm = nullptr;
  StoreTankForm = nullptr;
  ParkForm = nullptr;
  PlayerStores = nullptr;
  WHumManage->ClearAll();
  FreeHumManage();
  g_Player = nullptr;
  TrafficManage = nullptr;
  ClearTrafficSettingDatas();
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
