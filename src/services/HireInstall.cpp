#include "services/HireInstall.h"

#include "items/ItemRuleNeighbours.h"
#include "services/BlessBalloonForm.h"
#include "services/ExpressForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr int32_t kRefusedMs = 2000;

// The memory card from the bag: refused while a contract runs or the window is up already.
void OpenMemoryCard(uint8_t slot, uint16_t) {
  TInsteadEcisForm* form = InsteadEcisForm;
  if (form == nullptr) return;
  if (form->ContractState != 0 || form->Visible) return SystemNotice("無法使用"_b5, kRefusedMs);
  form->OpenForSlot(slot);
}

void OpenBalloon(uint8_t slot, uint16_t) {
  if (BlessBalloonForm != nullptr) BlessBalloonForm->OpenForSlot(slot);
}

}  // namespace

void InstallHire() {
  SetWindowMaker("TInsteadEcisForm", InsteadEcisForm);
  SetWindowMaker("TMemCardForm1", MemCardForm);
  SetWindowMaker("TBlessBalloonForm", BlessBalloonForm);
  RegisterItemWindow(kMemoryCardItem, OpenMemoryCard, "services");
  RegisterItemWindow(kBlessBalloonItem, OpenBalloon, "services");
  InstallExpressForm();
}
