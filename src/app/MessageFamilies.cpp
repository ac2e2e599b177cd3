#include "app/MessageFamilies.h"

#include "net/DZ_Connect.h"

void InstallMessageFamilies([[maybe_unused]] TFConnect& connect) {
  // One line per family, e.g. InstallChatMessages(connect); none is built yet.
}
