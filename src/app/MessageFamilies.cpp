#include "app/MessageFamilies.h"

#include "characters/AttributeMessages.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_SessionMessages.h"

void InstallMessageFamilies(TFConnect& connect) {
  // One line per family.
  InstallAttributeMessages(connect);
  InstallSessionMessages(connect);
  InstallEventRequests(connect);
  InstallRoleMessages(connect);
}
