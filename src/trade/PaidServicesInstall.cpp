// The paid services' instance, reset steps and frame step.
#include "trade/PaidServicesInstall.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "trade/PaidServices.h"

namespace {

// Made with the trade managers.
constexpr int kPaidServicesEntry = 39;

}  // namespace

void InstallPaidServices() {
  RegisterCreationInstance<TPaidServices>(kPaidServicesEntry, "PaidServices", PaidServices,
                                          [](TPaidServices& paid) {
                                            paid.Cards.LoadGecFile();
                                            paid.ResetCard(true);
                                          });
  // A reset of the connection state forgets what was typed for the top-up.
  ResetSteps.Add(TResetStep::kWindowResets, [] {
    if (PaidServices) PaidServices->ResetTopUp();
  });
  // A scene change closes the gift card window and forgets every confirmation.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBoxesAndRanking, [] {
    if (PaidServices) {
      PaidServices->ResetCard(true);
      PaidServices->CardShown = false;
    }
  });
}

void SetUpPaidServices(TForm1& form) {
  form.Frame.Add(TFramePhase::kLateSteps, [] {
    if (PaidServices) PaidServices->CardStep();
  });
}
