// The paid storage services' makers, seams and scene steps: lost property, the extra bag and
// the web sale.
#include "items/CY_ThrowThingNumMenu.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "trade/MiniThingGridForm.h"
#include "trade/PropertyForm.h"
#include "trade/SaleMenus.h"
#include "trade/StorageServices.h"

void InstallStorageServices() {
  SetWindowMaker("TPropertyForm", PropertyForm);
  SetWindowMaker("TWaifInfoForm", WaifInfoForm);
  SetWindowMaker("TRe_MiniThingGridForm", Re_MiniThingGridForm);
  SetWindowMaker("TCY_SaleMenu", CY_SaleMenu);
  SetWindowMaker("TCY_SaleNetMenu", CY_SaleNetMenu);

  ThrowThingNeighbours.ExtraBagSlot = [](uint8_t slot) { return ExtraBagHolding(slot); };
  // The count box asks without a neighbour search; a drop of one piece searches.
  ThrowThingNeighbours.ExtraBagTakeOut = [](uint8_t source, uint8_t target, int count) {
    if (Re_MiniThingGridForm) Re_MiniThingGridForm->TakeOut(source, target, false, count);
  };
  ThrowThingNeighbours.ExtraBagStore = [](uint8_t source, uint8_t target, int count) {
    if (Re_MiniThingGridForm) Re_MiniThingGridForm->StoreItem(source, target, count == 1, count);
  };
  ThrowThingNeighbours.ExtraBagMove = [](uint8_t source, uint8_t target, int count) {
    if (Re_MiniThingGridForm) Re_MiniThingGridForm->MoveInside(source, target, false, count);
  };
  ItemRuleNeighbours.ExtraBagTakeOutOnly = [] { return TRe_MiniThingGridForm::TakeOutOnly(); };

  // A session that ends forgets the web action under way: the next session's server does not
  // answer it, and the sale menu would wait for ever.
  // Its marks go too: the next session's bag holds other items in those slots.
  ResetSteps.Add(TResetStep::kWindows, [] {
    if (CY_SaleMenu == nullptr) return;
    CY_SaleMenu->WebSaleBusy = 0;
    CY_SaleMenu->ClearMarks();
  });
  // Scene entry forgets the lost-property list and its marks, and the extra bag's grid.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (PropertyForm != nullptr) PropertyForm->ClearAll();
    if (Re_MiniThingGridForm != nullptr) Re_MiniThingGridForm->Grid.Clear();
  });
}

void SetUpStorageServices(TForm1& form) {
  form.ToolkitNeighbours().LostPropertyInfo = [](TSe_GrBasic* underMouse) {
    if (WaifInfoForm != nullptr) WaifInfoForm->ShowInfo(underMouse);
  };
}
