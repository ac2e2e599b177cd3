#include "Features.h"

#include "characters/Characters.h"
#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallCharacters();
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
}
