#include "Features.h"

#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
  InstallMap();
}
