#include "app/MessageFamilies.h"

#include "net/DZ_Connect.h"
#include "shell/DZ_SessionMessages.h"

void InstallMessageFamilies(TFConnect& connect) {
  InstallSessionMessages(connect);
}
