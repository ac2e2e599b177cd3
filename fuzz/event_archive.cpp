// The event archive Data\Eve.Emg from arbitrary bytes: its directory and secondary table
// read by a new event manager, member and secondary lookups, and the scene loads of a few
// scenes (the member, or 12003) with their figures, zones and door lights.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "characters/DZ_Player.h"
#include "dat_tables.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "world/CY_Door.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMap* map = new TMap();
  static TCY_Door* doors = new TCY_Door();
  Map = map;
  CY_Door = doors;
  const std::filesystem::path folder = platform::ProgramFolder() / "Data";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "Eve.Emg", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TEventManage manage;
  const std::vector<uint16_t> ids = fuzz_tables::LookupIds(data, size);
  for (const uint16_t id : ids) {
    if (manage.FindMember(std::to_string(id)) > static_cast<int>(manage.MemberNames().size()))
      __builtin_trap();
    const TEveExtra extra = manage.FindEveExtra(id, static_cast<uint8_t>(id));
    if (extra.Key != 0 && extra.Key != id) __builtin_trap();
  }
  for (const uint16_t scene : {uint16_t{10001}, uint16_t{12003}, ids.back()}) {
    MapPlayer.SetScene(scene);
    manage.LoadSceneEvents();
    if (manage.RoleCount > TEventManage::kMaxRoles || g_MapNpcs.Count != manage.RoleCount)
      __builtin_trap();
    if (CY_Door->Count > TCY_Door::kMaxLights) __builtin_trap();
    manage.ClickZone(400, 300);
  }
  manage.FreeSceneEvents();
  return 0;
}
