// The business menu's and the item stalls' server messages of major 23 (23/30 to 23/34,
// 23/58, 23/59, 23/139) as the program installs them, with the business menu, the
// throw-money box and the own item stall window made, goods on the stall and a small item
// table. Input: repeated [selector][length][bytes]: the selector picks a message and the
// bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade/RE_ItemStallForm.h"

namespace {

constexpr uint8_t kSubs[] = {30, 31, 32, 33, 34, 58, 59, 139};

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord herb;
    herb.Id = 30001;
    herb.Name = "Herb";
    herb.Width = 1;
    herb.Height = 1;
    return fuzz_game::LoadItems({herb});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  TPlayerStores& stores = own.stores;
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
  });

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
