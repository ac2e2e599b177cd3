/*
 * Passes the program's three set-up stages on to the guild features: installation, frame calls and
 * message families. The castle warehouse and officer windows have no call of their own in the
 * first stage, because InstallOrganisations installs them; their messages are registered
 * separately in the last.
 */
#include "guild/Guild.h"

#include "guild/ArenaInstall.h"
#include "guild/CY_Organ.h"
#include "guild/CY_WareMenu.h"
#include "guild/CastleManage.h"
#include "guild/FT_OfficerView.h"
#include "guild/GuildInstall.h"
#include "guild/LD_Top100Form.h"
#include "guild/NJ_PKManager.h"
#include "guild/NJ_PlayerTitle.h"
#include "guild/RE_GalaxyRankForm.h"

void InstallGuildFolder() {
  InstallOrganisations();
  InstallArena();
  InstallPlayerTitles();
  InstallGalaxyRankForm();
  InstallTop100Form();
}

void SetUpGuildFolder(TForm1& form) {
  SetUpOrganisations(form);
  SetUpArena(form);
}

void InstallGuildFamilies(TFConnect& connect) {
  InstallOrganMessages(connect);
  InstallPlayerTitleMessages(connect);
  InstallGalaxyRankMessages(connect);
  InstallTop100Messages(connect);
  InstallAllyMessages(connect);
  InstallSiegeMessages(connect);
  InstallArenaMessages(connect);
  InstallCastleWareMessages(connect);
  InstallOfficerMessages(connect);
}
