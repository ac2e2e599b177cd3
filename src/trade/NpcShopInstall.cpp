#include <cstdint>
#include <string>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/ExchangeActivities.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "trade/BK_Menu.h"
#include "trade/HL_Shop.h"
#include "trade/HL_ShopLists.h"

namespace {

std::string ShopNameOf(const THuman& npc) {
  if (g_HumManage == nullptr || npc.Id <= 0 || npc.Id > UINT16_MAX) return {};
  return ExchangeActivityName(g_HumManage->ExchangeActivities, static_cast<uint16_t>(npc.Id));
}

}  // namespace

void InstallNpcShops() {
  SetWindowMaker("TRe_NpcStoreForm", Re_NpcStoreForm);
  SetWindowMaker("TRe_SaleToNpcForm", Re_SaleToNpcForm);
  EventNeighbours.SetShopMode = [](uint8_t mode) {
    if (Re_NpcStoreForm) Re_NpcStoreForm->SetMode(mode);
  };
  EventNeighbours.AddShopItem = [](uint16_t item) {
    if (Re_NpcStoreForm) Re_NpcStoreForm->AddGoods(item);
  };
  EventNeighbours.ShowShopWindow = [] {
    if (Re_NpcStoreForm) Re_NpcStoreForm->Show();
  };
  // The talk text of a store without a window lists the buy price and the price byte.
  EventNeighbours.ItemPrice = [](uint16_t item) {
    if (FItem == nullptr || FItem->IndexOfId(item) == 0) return std::pair<int32_t, uint8_t>{0, 0};
    const TItemRecord r = FItem->Record(FItem->IndexOfId(item));
    return std::pair<int32_t, uint8_t>{static_cast<int32_t>(r.Value114),
                                       static_cast<uint8_t>(r.Value118 & 0xFF)};
  };
  ThrowThingNeighbours.StoreShown = [] { return Re_NpcStoreForm && Re_NpcStoreForm->Visible; };
  ThrowThingNeighbours.StorePurchase = [](uint16_t item, int count) {
    if (Re_NpcStoreForm) Re_NpcStoreForm->AddToSelection(item, count);
  };
  FigureNeighbours.HasShop = [](const THuman& npc) { return !ShopNameOf(npc).empty(); };
  FigureNeighbours.NpcShopName = [](const THuman& npc) { return ShopNameOf(npc); };
  // The activities are announced anew at every entry: those of the last session go with it.
  ResetSteps.Add(TResetStep::kSceneFigures, [] {
    if (g_HumManage) g_HumManage->ExchangeActivities.clear();
  });
  // A click on an exchange keeper opens its exchange.
  RegisterClickTool(
      TClickTool::kShop,
      [](THuman& npc) {
        if (!Re_NpcStoreForm || npc.Id <= 0 || npc.Id > UINT16_MAX) return;
        Re_NpcStoreForm->Show();
        Re_NpcStoreForm->OpenExchange(static_cast<uint16_t>(npc.Id));
      },
      "NPC shops and boards");
}

void InstallBoards() {
  InstallShopLists();
  SetWindowMaker("TBK_LeaveWordForm", BK_LeaveWordForm);
  SetWindowMaker("TBK_AnnounceForm", BK_AnnounceForm);
  SetWindowMaker("TBK_ChartOrderForm", BK_ChartOrderForm);
  SetWindowMaker("TGoldForm", GoldForm);
  SetWindowMaker("TBK_AttrRegressForm", BK_AttrRegressForm);
  SetWindowMaker("TBK_SendLoverForm", BK_SendLoverForm);
  // The player's changes of an ability value clear the attribute-regress box while it shows.
  FigureNeighbours.RefreshAttrRegress = [] {
    if (BK_AttrRegressForm && BK_AttrRegressForm->Visible) BK_AttrRegressForm->ClearChoice();
  };
  // A look change of the player reaches the player's own notes; the character id is not
  // compared, as the board keeps no writer ids.
  FigureMessageNeighbours.LookNumberChanged.Add(
      [](int32_t, int32_t look, uint8_t group) {
        if (!BK_LeaveWordForm) return;
        if (group == 1) BK_LeaveWordForm->SetOwnLookA(look);
        if (group == 5) BK_LeaveWordForm->SetOwnLookB(look);
      },
      "NPC shops and boards");
}
