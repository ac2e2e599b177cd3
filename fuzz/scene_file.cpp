// A scene event file (a member of Data\Eve.Emg) from arbitrary bytes: read into the scene
// model, then every NPC and event it holds converted as the event manager converts them.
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
      TRole role;
      ConvertNpcToRole(*npc, role);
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
