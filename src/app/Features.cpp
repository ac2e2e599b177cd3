#include "Features.h"

#include "characters/Characters.h"
#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_Loader.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallShellWindows();
  InstallCharacters();
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
  InstallMap();
}
