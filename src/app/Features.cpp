#include "Features.h"

#include "characters/Characters.h"
#include "characters/PlayerInput.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "items/AC_Item.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_Loader.h"
#include "shell/LoginMessages.h"
#include "sound/SoundManage.h"
#include "world/WorldTables.h"

void InstallFeatures() {
  InstallShellWindows();
  InstallCharacters();
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
  InstallMap();
  InstallSystemFormSession();
  InstallTalkBoxes();
  InstallClosingPrompt();
  InstallSkinForms();
  InstallSoundFlowSteps();
  InstallTalkTable();
  InstallEventManage();
  InstallLoginWindows();
  InstallSystemFormLogin();
}

void SetUpForm(TForm1& form) {
  InstallSound(form);
  InstallRoleShows(form);
  InstallFigureManagers(form);
  SetUpSkinForms(form);
  InstallLoginFrames(form);
  InstallPlayerInput(form);
}
