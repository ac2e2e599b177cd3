#include "services/HireInstall.h"

#include <string>

#include "characters/DZ_Player.h"
#include "hud/ChatNeighbours.h"
#include "items/EquipNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "platform/clock.h"
#include "quests/TimeEffectStatusForm.h"
#include "services/BlessBalloonForm.h"
#include "services/ExpressForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/MailForms.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr int32_t kHireRefusedMs = 2000;

// The memory card from the bag: refused while a contract runs or the window is up already.
void OpenMemoryCardWindow(uint8_t slot, uint16_t) {
  TInsteadEcisForm* form = InsteadEcisForm;
  if (form == nullptr) return;
  if (form->ContractState != 0 || form->Visible) return SystemNotice("無法使用"_b5, kHireRefusedMs);
  form->OpenForSlot(slot);
}

void OpenBalloonWindow(uint8_t slot, uint16_t) {
  if (BlessBalloonForm != nullptr) BlessBalloonForm->OpenForSlot(slot);
}

// The contract icon of the timed-effect row, and the hired mercenary's icon beside it.
void FillHireStatusIcons() {
  StatusIconHooks.MemoryCardState = [] {
    return InsteadEcisForm != nullptr ? InsteadEcisForm->ContractState : uint8_t{0};
  };
  StatusIconHooks.OpenMemoryCard = [] {
    if (InsteadEcisForm != nullptr) InsteadEcisForm->OpenFromStatusIcon();
  };
  StatusIconHooks.MercenaryOn = [] { return g_Player != nullptr && g_Player->MercenaryTime != 0; };
}

}  // namespace

bool ContractPartnerLook(TPlayerPreviewLook& partner) {
  if (InsteadEcisForm == nullptr) return false;
  if (InsteadEcisForm->ContractState == 1) {
    if (InsteadEcisForm->Partner.Id == 0) return false;
    partner = InsteadEcisForm->Partner;
    return true;
  }
  const int row = MemCardForm != nullptr ? MemCardForm->CurrentRow : 0;
  if (InsteadEcisForm->ContractState != 2 || row < 1 || row > kCardRows) return false;
  const TCardRow& card = MemCardForm->Rows[static_cast<size_t>(row)];
  if (card.HirerId == 0) return false;
  partner = TPlayerPreviewLook{card.HirerId,  card.Name,  card.BodyType,
                               card.LookByte, card.Look1, card.Look5};
  return true;
}

namespace {

void FillHireNeighbours() {
  MailComposerNeighbours.ContractPartner = [](TPlayerPreviewLook& partner) {
    return ContractPartnerLook(partner);
  };
  ItemRuleNeighbours.SubstitutionBusy = [] {
    return InsteadEcisForm != nullptr &&
           (InsteadEcisForm->ContractState != 0 || InsteadEcisForm->Visible);
  };
  ChatNeighbours.ContractWindowOpen = [] {
    return InsteadEcisForm != nullptr && InsteadEcisForm->Visible;
  };
  ChatNeighbours.SetContractName = [](const std::string& name) {
    if (InsteadEcisForm != nullptr) InsteadEcisForm->SetName(name);
  };
  EquipNeighbours.OnlineTimeDone = [] { return g_Player != nullptr && g_Player->OnlineTimeEnough; };
  // A bag slot whose count the server set leaves the delivery.
  ItemUseNeighbours.ReleaseExpressSlot = [](uint8_t slot) {
    if (TH_ExpressForm != nullptr) TH_ExpressForm->ReleaseBagSlot(slot);
  };
  FillBalloonNeighbours();
}

// Scene entry and the reset after a disconnect empty both contract windows; a scene change
// empties the delivery.
void AddHireResetSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerFlags, [] {
    if (InsteadEcisForm != nullptr) InsteadEcisForm->Reset();
    if (MemCardForm != nullptr) MemCardForm->Reset();
  });
  // The contract and the card's size belong to the player, who is made anew after a
  // disconnect: the next session's has neither until the server reports them.
  ResetSteps.Add(TResetStep::kFriendsAndLogin, [] { ResetHireWindows(); });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kServiceWindows, [] {
    if (TH_ExpressForm != nullptr) TH_ExpressForm->ResetExpress();
  });
}

}  // namespace

void ResetHireWindows() {
  if (InsteadEcisForm != nullptr) {
    InsteadEcisForm->Reset();
    InsteadEcisForm->ContractState = 0;
    InsteadEcisForm->CardExpansions = 0;
    InsteadEcisForm->Capacity = 0;
  }
  if (MemCardForm != nullptr) MemCardForm->Reset();
  // So is a delivery: the next session's player has no pet out.
  if (TH_ExpressForm != nullptr) {
    TH_ExpressForm->ResetExpress();
    TH_ExpressForm->EndDelivery();
    TH_ExpressForm->CourierId = 0;
  }
}

void InstallHire() {
  SetWindowMaker("TInsteadEcisForm", InsteadEcisForm);
  SetWindowMaker("TMemCardForm1", MemCardForm);
  SetWindowMaker("TBlessBalloonForm", BlessBalloonForm);
  RegisterItemWindow(kMemoryCardItem, OpenMemoryCardWindow, "services");
  RegisterItemWindow(kBlessBalloonItem, OpenBalloonWindow, "services");
  InstallExpressForm();
  FillHireStatusIcons();
  FillHireNeighbours();
  AddHireResetSteps();
}

void SetUpHire(TForm1& form) {
  // The express and bouquet couriers walk with the figures and are drawn over them.
  form.Frame.Add(TFramePhase::kWorldUpdate, [] {
    if (TH_ExpressForm == nullptr) return;
    const uint32_t now = platform::GetClock().GetTickCount();
    TH_ExpressForm->Walk.Step(now);
    TH_ExpressForm->BouquetWalk.Step(now);
  });
  form.Frame.Add(TFramePhase::kWorldFront, [] {
    if (TH_ExpressForm == nullptr) return;
    TH_ExpressForm->Walk.Draw(FrameTarget());
    TH_ExpressForm->BouquetWalk.Draw(FrameTarget());
  });
  // Leaving the game or closing the program stops a running delivery.
  form.Closing.AbortExpress = [] {
    if (TH_ExpressForm != nullptr && g_Player != nullptr && g_Player->Expressing)
      TH_ExpressForm->AbortExpress();
  };
}
