#include <utility>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "items/ItemNeighbours.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "support/seam_calls.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade/RE_ItemStallForm.h"

namespace {

// The trade managers are made with the bag and ground managers.
constexpr int kTradeEntry = 39;

}  // namespace

void InstallTrade() {
  RegisterCreationEntry(TCreationEntry{kTradeEntry, "TradeManage", [] { CreateTradeManagers(); },
                                       [] { FreeTradeManagers(); }});
  SetWindowMaker("TCY_TradeMenu", CY_TradeMenu);
  SetWindowMaker("TCY_TradeFNpcMenu", CY_TradeFNpcMenu);
  SetWindowMaker("TRe_TradeItemForm", Re_TradeItemForm);
  SetWindowMaker("TRe_TradeUtensilForm", Re_TradeUtensilForm);
  SetWindowMaker("TCY_MoneyMenu", CY_MoneyMenu);
  SetWindowMaker("TCY_ThrowMoenyMenu", CY_ThrowMoenyMenu);
  InstallItemStall();
  InstallBuyItemStall();
  // A click on another player in the trade cursor modes asks for that kind of trade.
  RegisterClickTool(
      TClickTool::kTrade,
      [](THuman& figure) {
        if (TradeManage) TradeManage->RequestTrade(figure);
      },
      "player trade");
  RegisterClickTool(
      TClickTool::kPetTrade,
      [](THuman& figure) {
        if (TradeFNpcManage) TradeFNpcManage->RequestTrade(figure);
      },
      "player trade");
  RegisterClickTool(
      TClickTool::kUtensilTrade,
      [](THuman& figure) {
        if (TradeUtensilManage) TradeUtensilManage->RequestTrade(figure);
      },
      "player trade");
  SystemFormNeighbours.TradeWindowsOpen = [] { return TradeWindowsOpen(); };
  ItemNeighbours.PetInTrade = [](int32_t petId) { return PetInTrade(petId); };
  ResetSteps.Add(TResetStep::kPlayer, [] { ForgetTrades(); });
  // Every scene entry asks the server again whether the player may trade.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerFlags, [] {
    if (g_Player) g_Player->OnlineTimeEnough = false;
  });
}

void SetUpTrade(TForm1& form) {
  form.InputHooks.TradeRebuild = [] {
    if (Re_TradeItemForm && Re_TradeItemForm->Visible) Re_TradeItemForm->ReleaseAnywhere();
  };
  form.InputHooks.ToggleMoneyMenu = [] {
    if (CY_MoneyMenu) CY_MoneyMenu->ToggleShow();
  };
}
