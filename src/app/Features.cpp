#include "Features.h"

#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "sound/SoundManage.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
  InstallSystemFormSession();
  InstallSoundFlowSteps();
}
