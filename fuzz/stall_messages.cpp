// The business menu's and the stalls' server messages of major 23 (23/30 to 23/34, 23/58,
// 23/59, 23/139; the pet stalls' 23/110 to 23/114 and the utensil stalls' 23/130 to 23/134)
// as the program installs them, with the business menu, the throw-money box and the stall
// windows made, goods on the item stall, a pet in a cage, a utensil on offer and a small
// item table. Input: repeated [selector][length][bytes]: the selector picks a message and the
// bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/PetUtensilStalls.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade/RE_ItemStallForm.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"

namespace {

constexpr uint8_t kSubs[] = {30,  31,  32,  33,  34,  58,  59,  139, 110,
                             111, 112, 113, 114, 130, 131, 132, 133, 134};

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord herb;
    herb.Id = 30001;
    herb.Name = "Herb";
    herb.Width = 1;
    herb.Height = 1;
    TItemRecord chest;
    chest.Id = 30003;
    chest.Name = "Chest";
    chest.Width = 5;
    chest.Height = 4;
    return fuzz_game::LoadItems({herb, chest});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  TPlayerStores& stores = own.stores;
  TPlayer& player = own.player;
  stores.Bag[3].SetItem(30001, 5, TItemAttributes{});
  auto menu = std::make_unique<TCY_MoneyMenu>();
  auto box = std::make_unique<TCY_ThrowMoenyMenu>();
  auto stall = std::make_unique<TRe_ItemStallForm>();
  auto buy = std::make_unique<TRe_BuyItemStallForm>();
  auto card = std::make_unique<TCY_VendeCardMenu>();
  Re_BuyItemStallForm = buy.get();
  CY_VendeCardMenu = card.get();
  CY_MoneyMenu = menu.get();
  CY_ThrowMoenyMenu = box.get();
  Re_ItemStallForm = stall.get();
  menu->Show();
  box->Show();
  stall->Show();
  stall->CellClick(3);
  stores.Bag[10].SetItem(30003, 1, TItemAttributes{});
  const int petSlot = player.PetJoins(13001);
  if (TFollowNpc* pet = player.Pet(petSlot)) {
    pet->Present = 1;
    pet->PetFlag = 1;
    pet->Friendliness = 5;
  }
  auto petStall = std::make_unique<TTH_PetStallForm>();
  auto petBuyer = std::make_unique<TTH_BuyPetSallForm>();
  auto utensilStall = std::make_unique<TTH_UtensilStallForm>();
  auto utensilBuyer = std::make_unique<TTH_BuyUtensilForm>();
  TH_PetStallForm = petStall.get();
  TH_BuyPetSallForm = petBuyer.get();
  TH_UtensilStallForm = utensilStall.get();
  TH_BuyUtensilForm = utensilBuyer.get();
  InstallPetUtensilStalls();
  petStall->Show();
  petStall->PutInCage();
  utensilStall->Show();
  utensilStall->NextUtensil();
  utensilStall->AddStallUtensil();
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = kSubs[selector % std::size(kSubs)];
    rig.connect.RevMessage(23, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    stall->RefreshCells();
    // The buyer's window holds at most six rows.
    if (buy->Rows.size() > TRe_BuyItemStallForm::kRecords) __builtin_trap();
    // A stall cell names a bag slot of the bag, the card, or nothing.
    for (int n = 1; n <= TRe_ItemStallForm::kGoods; ++n) {
      const uint8_t key = stall->Goods[static_cast<size_t>(n)]->SlotKey;
      if (key > kBagSlots && key != TRe_ItemStallForm::kCardKey) __builtin_trap();
    }
    // The pet buyer shows at most three pets, the utensil buyer three utensils; the seller's
    // slots name bag slots and never count below zero.
    if (petBuyer->Count < 0 || petBuyer->Count > TTH_BuyPetSallForm::kPets) __builtin_trap();
    if (petStall->Offered() > TTH_PetStallForm::kCages) __builtin_trap();
    for (int n = 1; n <= TTH_UtensilStallForm::kSlots; ++n)
      if (utensilStall->StallSlots[static_cast<size_t>(n)] > kBagSlots) __builtin_trap();
    if (utensilStall->StallCount < 0 || utensilStall->StallCount > TTH_UtensilStallForm::kSlots)
      __builtin_trap();
    petBuyer->Draw();
    utensilBuyer->Draw();
  });

  TH_PetStallForm = nullptr;
  TH_BuyPetSallForm = nullptr;
  TH_UtensilStallForm = nullptr;
  TH_BuyUtensilForm = nullptr;
  utensilBuyer.reset();
  utensilStall.reset();
  petBuyer.reset();
  petStall.reset();
  FigureMessageNeighbours = {};
  FigureDataNeighbours = {};
  Re_ItemStallForm = nullptr;
  Re_BuyItemStallForm = nullptr;
  CY_VendeCardMenu = nullptr;
  CY_ThrowMoenyMenu = nullptr;
  CY_MoneyMenu = nullptr;
  card.reset();
  buy.reset();
  stall.reset();
  box.reset();
  menu.reset();
  FreeHumManage();
  ThingManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
