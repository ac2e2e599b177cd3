#include "items/Items.h"

#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "sound/SoundManage.h"

namespace {

constexpr int kCompoundEntry = 10;
constexpr int kPlayerEntry = 27;
constexpr int kThingManageEntry = 39;

std::unique_ptr<TRE_ItemGrid> OwnedItemGrid;

void FreeItemGrid() {
  ItemGrid = nullptr;
  OwnedItemGrid.reset();
}

}  // namespace

void CreateItemGrid() {
  OwnedItemGrid = std::make_unique<TRE_ItemGrid>(FItem, kStackLimit, kBagSlots);
  ItemGrid = OwnedItemGrid.get();
}

void InstallItems() {
  RegisterCreationInstance<TFCompound2>(kCompoundEntry, "FCompound2", FCompound2,
                                        [](TFCompound2& table) { table.LoadFromFile(); });
  // The stores live as long as the player that holds them: a new local player (the client
  // reset) comes with empty stores and an empty bag grid, so that no item of the last
  // character is left in the next one's bag.
  auto stores = RegisterCreationInstance<TPlayerStores>(kPlayerEntry, "PlayerStores", PlayerStores);
  ResetSteps.Add(TResetStep::kPlayer, [stores] {
    if (!*stores) return;
    PlayerStores = nullptr;
    *stores = std::make_unique<TPlayerStores>();
    PlayerStores = stores->get();
    if (ItemGrid) ItemGrid->Clear();
  });
  // The bag grid goes with the bag manager, before the item table it reads.
  auto manage = std::make_shared<std::unique_ptr<TThingManage>>();
  // The bank's manager is made with the bag's.
  auto bank = std::make_shared<std::unique_ptr<TBankThingManage>>();
  RegisterCreationEntry(TCreationEntry{kThingManageEntry, "ThingManage",
                                       [manage, bank] {
                                         *manage = std::make_unique<TThingManage>();
                                         ThingManage = manage->get();
                                         *bank = std::make_unique<TBankThingManage>();
                                         BankThingManage = bank->get();
                                       },
                                       [manage, bank] {
                                         FreeItemGrid();
                                         BankThingManage = nullptr;
                                         bank->reset();
                                         ThingManage = nullptr;
                                         manage->reset();
                                       }});
  ItemNeighbours.PlaySound = [](const std::string& file) { PlaySoundFile(file); };
  // The server's scene entry and every walk give up an item waiting for its target (the
  // fishing rod). Only then: the request also means leaving, and a plain scene entry or walk
  // must not send it.
  const auto cancelWaiting = [] {
    const bool waiting =
        (PlayerStores && PlayerStores->TargetItemPending) || (g_Player && g_Player->Fishing != 0);
    if (waiting) CancelItemTarget();
  };
  SceneNeighbours.CancelItemTarget = cancelWaiting;
  WalkNeighbours.CancelPendingItemUses = cancelWaiting;
  InstallThrowThingNumMenu();
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBagPending, [] {
    if (ThingManage) ThingManage->ClearPending();
  });
}

void SetUpItems(TForm1& form) {
  form.Loader.CreateItemGrid = CreateItemGrid;
}
