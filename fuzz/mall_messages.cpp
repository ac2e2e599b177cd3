// The item mall's server messages (75/1 to 75/11) and the points balance (35/4) as the
// program installs them, with the mall window, its cart and box windows, a small item table
// and a cart waiting for its payment. Input: repeated [selector][length][bytes]: the selector
// picks a message and the bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/PlayerStateNeighbours.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "trade/HL_ShoppingCarForm.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"

namespace {

using fuzz_game::RigItem;

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord sword = RigItem(3, 0, 1, 3);
    sword.EquipSlot = 3;
    sword.Effect1 = 210;
    sword.Effect1Value = 105;
    TItemRecord sofa = RigItem(4, 30, 2, 2);
    sofa.MakingClasses = {1, 1, 1};
    return fuzz_game::LoadItems({RigItem(1), RigItem(2, 0, 1, 2), sword, sofa});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  TRE_ItemGrid grid(FItem, 50, 50);
  ItemGrid = &grid;
  THL_ShoppingManager mall;
  HL_ShoppingManager = &mall;
  auto window = std::make_unique<THL_ShoppingForm>();
  auto cart = std::make_unique<THL_ShoppingCarForm>();
  auto article = std::make_unique<TArticleInfoForm>();
  ShoppingForm = window.get();
  ShoppingCarForm = cart.get();
  ArticleInfoForm = article.get();
  PlayerStateNeighbours.MallTakesPoints = [](int32_t points) {
    return HL_ShoppingManager->TakePoints(points, ShoppingForm->Visible);
  };
  rig.ctrl.InGame = 1;
  for (int slot = 1; slot <= 10; ++slot) own.stores.Bag[slot].SetItem(3, 1, TItemAttributes{});

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = selector % 13;
    if (sub == 12) {
      rig.connect.RevMessage(35, std::string(1, '\x04') + std::string(bytes));
    } else {
      rig.connect.RevMessage(75, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    }
    // Whatever came, the windows act on it as a player would.
    if (mall.CartLength == 0 && mall.ListCount(0, THL_ShoppingManager::kCategory1) > 0)
      mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][0]);
    if (selector & 0x80) mall.AskToPay();
    if (selector & 0x40) window->ForgeCellClick(selector % 12 + 1);
    cart->Update();
    // The cart holds seven entries at most, each list its room, and counts stay counts.
    if (mall.CartLength > THL_ShoppingManager::kCartRoom) __builtin_trap();
    for (int list = 0; list < THL_ShoppingManager::kLists; ++list) {
      const auto l = static_cast<size_t>(list);
      if (mall.ListCount(0, list) > THL_ShoppingManager::kPointsRoom[l]) __builtin_trap();
      if (mall.ListCount(1, list) > THL_ShoppingManager::kBonusRoom[l]) __builtin_trap();
    }
    for (int e = 1; e <= THL_ShoppingManager::kCartRoom; ++e)
      if (mall.CartCounts[static_cast<size_t>(e)] > THL_ShoppingManager::kCountLimit)
        __builtin_trap();
    for (int slot = 1; slot <= 50; ++slot)
      if (own.stores.Bag[slot].Count > 50) __builtin_trap();
  });

  PlayerStateNeighbours = {};
  ArticleInfoForm = nullptr;
  ShoppingCarForm = nullptr;
  ShoppingForm = nullptr;
  article.reset();
  cart.reset();
  window.reset();
  HL_ShoppingManager = nullptr;
  ItemGrid = nullptr;
  FreeHumManage();
  FItem = nullptr;
  return 0;
}
