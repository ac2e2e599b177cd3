#include "app/MessageFamilies.h"

#include "characters/AttributeMessages.h"
#include "net/DZ_Connect.h"

void InstallMessageFamilies(TFConnect& connect) {
  // One line per family.
  InstallAttributeMessages(connect);
}
