/*
 * Passes each of the program's start-up calls on to the social features one after another, in a
 * fixed order; it keeps no state and checks no result.
 */
#include "social/Social.h"

#include "social/EmotesInstall.h"
#include "social/FriendMessages.h"
#include "social/Friends.h"
#include "social/Mail.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "social/Marriages.h"
#include "social/NoticeBoards.h"
#include "social/ProfileMessages.h"
#include "social/Se_TeamForm.h"
#include "social/TeamMessages.h"
#include "social/Teams.h"

void InstallSocialFolder() {
  InstallTeams();
  InstallFriends();
  InstallEmotes();
  InstallMail();
  InstallTeamPanel();
  InstallOrgPages();
  InstallMarriage();
}

// Just mail, emotes and the team panel are hooked to the form here; the folder's other features
// get no call in this step.
void SetUpSocialFolder(TForm1& form) {
  SetUpMail(form);
  SetUpEmotes(form);
  SetUpTeamPanel(form);
}

void InstallSocialFamilies(TFConnect& connect) {
  InstallTeamMessages(connect);
  InstallTeamPanelMessages(connect);
  InstallFriendMessages(connect);
  InstallMailMessages(connect);
  InstallMarriageMessages(connect);
  InstallNoticeBoardMessages(connect);
  InstallProfileMessages(connect);
}
