// The paid services' instance, windows, seams, reset steps and frame step.
#include "trade/PaidServicesInstall.h"
#include "hud/Se_SystemForm.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "trade/ExchangeForms.h"
#include "trade/GiftExchangeCardForm.h"
#include "trade/IdAndPwForm.h"
#include "trade/MobileForms.h"
#include "trade/PaidServices.h"
#include "trade/PayChoiceForms.h"
#include "trade/ReFillForm.h"

namespace {

// Made with the trade managers.
constexpr int kPaidServicesEntry = 39;

}  // namespace

void SyncPaidWindows() {
  if (ReFillForm) ReFillForm->Sync();
  if (CafeIDForm) CafeIDForm->Sync();
  if (Re_IdAndPwForm) Re_IdAndPwForm->Sync();
  if (NJ_ExchangeForm) NJ_ExchangeForm->Sync();
  if (GiftExchangeCardForm) GiftExchangeCardForm->Sync();
  // The mobile shop is switched off: what its messages close stays closed.
  if (MoblieForm && MoblieForm->Visible && PaidServices && !PaidServices->MobileShown)
    MoblieForm->Hide();
  if (MobileSub && MobileSub->Visible && PaidServices && !PaidServices->MobileSubShown)
    MobileSub->Hide();
}

void InstallPaidServiceWindows() {
  SetWindowMaker("TSe_ReFillForm", ReFillForm);
  SetWindowMaker("TSe_CafeIDForm", CafeIDForm);
  SetWindowMaker("TLU_ChosePayForm", ChosePayForm);
  SetWindowMaker("TRe_IdAndPwForm", Re_IdAndPwForm);
  SetWindowMaker("TFT_SelectFeatherForm", SelectFeatherForm);
  SetWindowMaker("TNJ_ExchangeForm", NJ_ExchangeForm);
  SetWindowMaker("TNJ_VIPForm", NJ_VIPForm);
  SetWindowMaker("TGiftExchangeCardForm", GiftExchangeCardForm);
  SetWindowMaker("TMoblieForm", MoblieForm);
  SetWindowMaker("TMobileSub", MobileSub);
  SystemFormNeighbours.ToggleExchangeCode = [] {
    if (NJ_ExchangeForm) NJ_ExchangeForm->ToggleVisible();
  };
  SystemFormNeighbours.ToggleVip = [] {
    if (NJ_VIPForm) NJ_VIPForm->ToggleVisible();
  };
  // Using a gift exchange card from the bag.
  RegisterItemCategoryWindow(
      kGiftCardCategory,
      [](uint8_t slot, uint16_t) {
        if (GiftExchangeCardForm) GiftExchangeCardForm->UseCard(slot, false);
      },
      "paid services");
  SystemFormNeighbours.ShowTopUp = [] {
    if (ReFillForm) ReFillForm->Open();
  };
  SystemFormNeighbours.ShowPaymentChoice = [] {
    if (ChosePayForm) ChosePayForm->Show();
  };
  // The event triggers rest while the top-up window is up.
  EventNeighbours.TopUpShown = [] { return ReFillForm != nullptr && ReFillForm->Visible; };
}

void InstallPaidServices() {
  InstallPaidServiceWindows();
  RegisterCreationInstance<TPaidServices>(kPaidServicesEntry, "PaidServices", PaidServices,
                                          [](TPaidServices& paid) {
                                            paid.Cards.LoadGecFile();
                                            paid.ResetCard(true);
                                          });
  // A reset of the connection state forgets what was typed for the top-up, the point refill
  // and the internet-cafe number. The reset hides every window; these follow their shown
  // flags each frame, so the flags go down too, or the next game would show them again, the
  // refill with the last session's account and password, the cafe window with a cancel that
  // closes the new connection (a demanded top-up keeps its closable flag for when it opens
  // again).
  ResetSteps.Add(TResetStep::kWindowResets, [] {
    if (PaidServices) {
      PaidServices->ResetTopUp();
      PaidServices->TopUpShown = false;
      WipeSecret(PaidServices->RefillAccount);
      WipeSecret(PaidServices->RefillPassword);
      PaidServices->RefillShown = false;
      PaidServices->RefillStep = 0;
      WipeSecret(PaidServices->CafeNumber);
      PaidServices->CafeShown = false;
    }
    if (ReFillForm) ReFillForm->Sync();
    if (Re_IdAndPwForm) Re_IdAndPwForm->Sync();
    if (CafeIDForm) CafeIDForm->Sync();
  });
  // A scene change closes the gift card window and forgets every confirmation.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBoxesAndRanking, [] {
    if (PaidServices) {
      PaidServices->ResetCard(true);
      PaidServices->CardShown = false;
    }
    if (GiftExchangeCardForm) GiftExchangeCardForm->Sync();
  });
}

void SetUpPaidServices(TForm1& form) {
  form.Frame.Add(TFramePhase::kLateSteps, [] {
    if (PaidServices) PaidServices->CardStep();
    // What the server's messages opened, closed or wiped reaches the windows.
    SyncPaidWindows();
  });
  // A click on the scene does not walk while the top-up window is up.
  form.InputHooks.RefillVisible = [] { return ReFillForm != nullptr && ReFillForm->Visible; };
}
