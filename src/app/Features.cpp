#include "Features.h"

#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_Loader.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallShellWindows();
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
}
