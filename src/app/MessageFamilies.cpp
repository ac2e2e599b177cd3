#include "app/MessageFamilies.h"

#include "characters/AttributeMessages.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_SessionMessages.h"

void InstallMessageFamilies(TFConnect& connect) {
  // One line per family.
  InstallAttributeMessages(connect);
  InstallSessionMessages(connect);
}
