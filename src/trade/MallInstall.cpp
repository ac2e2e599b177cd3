// The item mall's creation entry, window makers, seams and steps.
#include "characters/PlayerStateNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/HudNeighbours.h"
#include "hud/TradeLockForms.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "trade/HL_ShoppingCarForm.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"

namespace {

// Made with the trade managers.
constexpr int kShoppingEntry = 39;

bool MallWindowShown(const TSe_GrBasic* window) {
  return window != nullptr && window->Visible;
}

// Requests that wait for an answer the next session will never give.
void ForgetShoppingRequests() {
  if (HL_ShoppingManager) {
    HL_ShoppingManager->PurchasePending = 0;
    HL_ShoppingManager->OrderText.clear();
  }
  if (ShoppingForm) {
    ShoppingForm->GamePending = false;
    ShoppingForm->ForgePending = false;
    ShoppingForm->RepeatMode = false;
    ShoppingForm->ClearForgeSelection();
  }
}

}  // namespace

void InstallItemMall() {
  RegisterCreationInstance(kShoppingEntry, "HL_ShoppingManager", HL_ShoppingManager);
  SetWindowMaker("THL_ShoppingForm", ShoppingForm);
  SetWindowMaker("THL_ShoppingCarForm", ShoppingCarForm);
  SetWindowMaker("TArticleInfoForm", ArticleInfoForm);
  PlayerStateNeighbours.MallTakesPoints = [](int32_t points) {
    return HL_ShoppingManager != nullptr &&
           HL_ShoppingManager->TakePoints(points, MallWindowShown(ShoppingForm));
  };
  HudNeighbours.MallListReceived = [] {
    return HL_ShoppingManager != nullptr && HL_ShoppingManager->PointsListLoaded != 0;
  };
  HudNeighbours.ToggleMall = [] {
    if (ShoppingForm == nullptr) return false;
    ShoppingForm->Toggle();
    if (ShoppingForm->Visible) ShoppingForm->ResetFigure();
    return ShoppingForm->Visible;
  };
  EventNeighbours.HideMallForms = [] {
    if (AllFormManager) AllFormManager->HideMallForms();
  };
  TradeLockNeighbours.RefreshMallPages = [] {
    if (MallWindowShown(ShoppingForm)) ShoppingForm->SelectTab(ShoppingForm->CurrentTab);
  };
  // A scene change closes the mall's work: no game or forge answer is awaited any more.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kItemMall, [] {
    if (ShoppingForm) ShoppingForm->GamePending = false;
  });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kPendingPointers, [] {
    if (HL_ShoppingManager) HL_ShoppingManager->PurchasePending = 0;
  });
  ResetSteps.Add(TResetStep::kWindows, ForgetShoppingRequests);
}

void SetUpItemMall(TForm1& form) {
  form.InputHooks.MallOrMaidOpen.Add(
      [] { return MallWindowShown(ShoppingForm) || MallWindowShown(ShoppingCarForm); },
      "item mall");
  // A mouse release over the shown mall tries a goods row on or starts a corner game.
  form.InputHooks.MallEndDrag = [] {
    if (MallWindowShown(ShoppingForm)) ShoppingForm->ClickGoodsArea();
  };
}

void InstallItemMallMessages(TFConnect& connect) {
  InstallMallMessages(connect);
  InstallMallFormMessages(connect);
}
