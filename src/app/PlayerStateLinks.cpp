/*
 * Fills the hooks through which the player state and the figure data reach the item table, the
 * recipes, the bag, the notice box and the cut-scenes. InstallPlayerStateLinks sets global hooks
 * and needs no form; the frame phases wait for SetUpPlayerStates. The lambdas test their globals
 * at each call and mostly answer an empty or zero value when one is missing.
 */
#include "app/PlayerStateLinks.h"

#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/MountSpeed.h"
#include "characters/PlayerStateMessages.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/WorldPKManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/FT_Movie.h"
#include "quests/MovieStage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"

void InstallPlayerStateLinks() {
  TPlayerStateNeighbours& n = PlayerStateNeighbours;
  n.ItemName = [](uint16_t itemId) { return FItem ? FItem->GetName(itemId) : std::string(); };
  // The box takes milliseconds: 30 seconds become 30000. Up to 2147483 seconds fit the signed
  // value. Without the box the question is dropped and ok is not called.
  n.AskTimed = [](const std::string& text, uint32_t seconds, std::function<void()> ok) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->ShowTimedQuestion(text, static_cast<int32_t>(seconds * 1000), false, false,
                                          std::move(ok), {}, {});
  };
  FigureNeighbours.MountSpeedBonus = [](const THuman& figure) { return MountSpeedBonus(figure); };
  FigureNeighbours.RiddenPetInterval = [](uint16_t look, uint8_t npcKind) {
    return MountFrameMs(look, npcKind);
  };

  InstallWorldPKManage();
  TFigureDataNeighbours& d = FigureDataNeighbours;
  d.PlayCutScene = [](int32_t filmNumber) {
    if (PlayFilmNumber(filmNumber) && FCtrl) FCtrl->MovieMode = kMovieClient;
  };
  d.IsBookItem = [](uint16_t itemId) { return FItem && FItem->IsBookItem(itemId); };
  d.SetUtensilStallPrice = [](uint8_t slot, int32_t price) {
    if (PlayerStores) PlayerStores->Bag[slot].SetUtensilStallMark(price);
  };
  d.ClearUtensilStallMarks = [] {
    if (!PlayerStores) return;
    // Starts at slot 0, so that cell's mark is cleared along with the bag slots.
    for (int slot = 0; slot <= kBagSlots; ++slot) PlayerStores->Bag[slot].UtensilStallMark = 0;
  };
  // Index 0 means the id is not in the table. An unknown recipe or an unknown product is refused
  // with false, but product 0 skips the product check and is passed on.
  d.SetRecipeProduct = [](uint16_t recipeId, uint16_t productId) {
    if (!FItem || !FCompound2 || FItem->IndexOfId(recipeId) == 0) return false;
    if (productId != 0 && FItem->IndexOfId(productId) == 0) return false;
    return FCompound2->SetServerProduct(recipeId, productId);
  };
  d.ToolKind = [](uint16_t itemId) { return TFItem::GetToolKind(itemId); };
  d.WorkbenchBit = [](uint16_t itemId) { return TFItem::GetWorkbenchBit(itemId); };
  d.MaidLookCode = [](uint16_t itemId) { return TFItem::GetMaidLookCode(itemId); };
  d.RecipeMinutes = [](uint16_t recipeId) -> uint16_t {
    if (!FCompound2) return 0;
    const uint16_t index = FCompound2->IndexOfId(recipeId);
    return index == 0 ? 0 : FCompound2->Record(index).Minutes;
  };
  FigureNeighbours.DrawMakeThingTimer = [](THuman& pet, const TDrawTarget& target) {
    if (g_Player) g_Player->DrawMakingTimer(pet, target);
  };
}

void SetUpPlayerStates(TForm1& form) {
  AddPlayerStatePhases(form.Frame);
  AddFigureDataPhases(form.Frame);
}
