#include "characters/DZ_Human.h"
#include "net/DZ_Connect.h"

void THuman::EndAction() {
  if (ActionRunning == 0) return;
  ActionRunning = 0;
  SetPose(0);
  if (Kind == kKindPlayer && FConnect) FConnect->SedMessage(32, 3, 0);
}
