#include "world/WorldTables.h"

#include "shell/CreationTable.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"

void InstallWorldTables() {
  RegisterCreationInstance<TFNpc>(4, "FNpc", FNpc, [](TFNpc& table) { table.ReadFile(); });
  RegisterCreationInstance<TFSkill>(7, "FSkill", FSkill,
                                    [](TFSkill& table) { table.ReadFile(); });
  RegisterCreationInstance<TFSceneData>(9, "FSceneData", FSceneData,
                                        [](TFSceneData& table) { table.ReadFile(); });
}
