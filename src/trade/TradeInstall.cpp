#include <optional>
#include <string>
#include <utility>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "items/DZ_ThingManage.h"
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
#include "trade/TH_UtensilStallForm.h"

namespace {

// The trade managers are made with the bag and ground managers.
constexpr int kTradeEntry = 39;

TPopSlotRecord RecordOf(const TThing& thing) {
  return {thing.Attr8, thing.Attr15, thing.Attr6};
}

const TThing* BagThingAt(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// The item pop-up over a cell of a trade or stall window reads the inlay, the content and the
// used amount of the item that cell shows; the slot number alone names a bag slot that may
// hold something else. Nothing for another window's cell.
std::optional<TPopSlotRecord> TradeSlotRecord(const std::string& iconName, int32_t slot) {
  const TThing* thing = nullptr;
  if (iconName == "MySafeTradeItem" || iconName == "OtherSafeTradeItem") {
    if (TradeManage == nullptr || !TThingStore<kOfferSlots>::Holds(slot)) return TPopSlotRecord{};
    thing = iconName == "MySafeTradeItem" ? &TradeManage->OwnOffer[slot]
                                          : &TradeManage->PartnerOffer[slot];
  } else if (iconName == "TradeLeftItem") {
    // The partner's utensils come as records of their own: only their used amount.
    if (TradeUtensilManage == nullptr || slot < 1 || slot > TTradeUtensilManage::kCells)
      return TPopSlotRecord{};
    return TPopSlotRecord{0, 0,
                          TradeUtensilManage->PartnerRecords[static_cast<size_t>(slot)].Attr4};
  } else if (iconName == "VenderItemImage") {
    if (Re_ItemStallForm == nullptr || slot < 1 || slot > TRe_ItemStallForm::kGoods)
      return TPopSlotRecord{};
    thing = BagThingAt(Re_ItemStallForm->Goods[static_cast<size_t>(slot)]->SlotKey);
  } else if (iconName == "StallUtenSil") {
    if (TH_UtensilStallForm == nullptr || slot < 1 || slot > TTH_UtensilStallForm::kSlots)
      return TPopSlotRecord{};
    thing = BagThingAt(TH_UtensilStallForm->StallSlots[static_cast<size_t>(slot)]);
  } else if (iconName == "SelectUitem") {
    if (TH_UtensilStallForm == nullptr) return TPopSlotRecord{};
    thing = BagThingAt(TH_UtensilStallForm->SelectedBagSlot);
  } else if (iconName == "ShoppingItem") {
    // The mall's goods are new: no inlay, no content, nothing used.
    return TPopSlotRecord{};
  } else {
    return std::nullopt;
  }
  return thing != nullptr ? RecordOf(*thing) : TPopSlotRecord{};
}

}  // namespace

void InstallTradeSlotRecords() {
  HudNeighbours.WindowSlotRecord = [](const std::string& iconName, uint8_t, int32_t slot) {
    return TradeSlotRecord(iconName, slot);
  };
}

void InstallTrade() {
  RegisterCreationEntry(TCreationEntry{kTradeEntry, "TradeManage",
                                       [] {
                                         CreateTradeManagers();
                                         WindowsFollowTrades();
                                       },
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
  InstallTradeSlotRecords();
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
