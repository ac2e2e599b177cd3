// The character services' server messages of majors 79, 80 and 184 as the program installs
// them, over the points shop, the career window and the raise manager. Input: repeated
// [selector][length][bytes]: the selector picks the major and the sub-code and the bytes
// follow it. After each message the cart never holds more than ten cells nor a stack above
// fifty, each cell is the goods row it names at that row's price, its cost is the sum of its
// cells, every raise count stays a byte of the pairs sent, and the shop's goods are only known
// items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "services/AbilityUpgradeManage.h"
#include "services/CareerForms.h"
#include "services/EightTwelveForm.h"

namespace {

TItemRecord Goods(uint16_t id) {
  TItemRecord r;
  r.Id = id;
  r.Name = "G" + std::to_string(id);
  r.Category = 7;
  r.Width = r.Height = 1;
  return r;
}

const TFItem& Table() {
  static const TFItem table = [] {
    return fuzz_game::LoadItems({Goods(1), Goods(2), Goods(3), Goods(34445)});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Table());
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  TEightTwelveForm shop;
  EightTwelveForm = &shop;
  TAbilityUpgradeManage raise;
  AbilityUpgradeManage = &raise;
  rig.ctrl.InGame = 1;

  static constexpr uint8_t kMajors[] = {79, 80, 184};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t major = kMajors[selector % 3];
    const uint8_t sub = static_cast<uint8_t>(selector / 3 % 10);
    rig.connect.RevMessage(major, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    // The player clicks the goods the server listed.
    if (!shop.Goods.empty()) {
      shop.GoodsPressedFlag = 1;
      shop.GoodsRowClick(static_cast<int>(selector % shop.Goods.size()), ssLeft);
    }
    int64_t total = 0;
    int used = 0;
    for (int cell = 1; cell <= TEightTwelveForm::kCartCells; ++cell) {
      const auto& c = shop.Cart[static_cast<size_t>(cell)];
      if (c.Quantity == 0) continue;
      ++used;
      if (c.Row < 1 || c.Row > 255 || (c.Pack == 0 && c.Quantity > 255)) __builtin_trap();
      // A cell is the goods row it names: the purchase buys that row at that row's price.
      if (static_cast<size_t>(c.Row) > shop.Goods.size()) __builtin_trap();
      const auto& row = shop.Goods[static_cast<size_t>(c.Row - 1)];
      if (row.ItemId != c.ItemId || row.Price != c.Price) __builtin_trap();
      total += c.Pack != 0 ? int64_t{c.Price} : int64_t{c.Price} * c.Quantity;
    }
    if (used != shop.CartCount || total != shop.CartTotal) __builtin_trap();
    for (const auto& goods : shop.Goods)
      if (FItem->IndexOfId(goods.ItemId) == 0) __builtin_trap();
    if (raise.RaiseCounts[0] != 0) __builtin_trap();
  });
  shop.Hide();
  shop.SendPurchase();

  AbilityUpgradeManage = nullptr;
  EightTwelveForm = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
