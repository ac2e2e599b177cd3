// A scene event file (a member of Data\Eve.Emg) from arbitrary bytes: read into the scene
// model, then every NPC and event it holds converted as the event manager converts them (an
// NPC's item categories among them).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quests/RE_SceneFile.h"
#include "support/ByteStream.h"
#include "world/GameFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TByteReader in(std::string_view(reinterpret_cast<const char*>(data), size));
  TRE_Scene scene;
  if (ReadSceneFile(in, scene, false)) {
    // A file read whole holds every record its counts name.
    for (int id = 1; id <= scene.Npcs.Count; ++id)
      if (scene.Npcs.At(id) == nullptr) __builtin_trap();
    for (int id = 1; id <= scene.Events.Count; ++id)
      if (scene.Events.At(id) == nullptr) __builtin_trap();
  }
  for (int id = 1; id < scene.Npcs.Capacity(); ++id) {
    if (TRe_Npc* npc = scene.Npcs.At(id)) {
      if (npc->Id != id || npc->PointCount > kMaxNpcPathPoints) __builtin_trap();
      if (npc->SecondCount > kMaxPartLists) __builtin_trap();
      TRole role;
      ConvertNpcToRole(*npc, role);
      // The categories a buying NPC takes are the head's second list, whole.
      if (role.CategoryCount != npc->SecondCount) __builtin_trap();
      for (int i = 1; i <= role.CategoryCount; ++i)
        if (role.Categories[static_cast<size_t>(i)] != npc->SecondList[static_cast<size_t>(i)])
          __builtin_trap();
    }
  }
  for (int id = 1; id < scene.Events.Capacity(); ++id) {
    if (const TEveData* eve = scene.Events.At(id)) {
      TEvent event;
      ConvertEveToEvent(*eve, event);
    }
  }
  return 0;
}
