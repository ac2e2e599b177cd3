// The item bank (30/x), money and the bank window's opening (26/x, 29/x) and bag operation messages
// (23/9, 23/10, 23/212) as the program installs them, over the player, the bag with its grid, the
// bank and a small item table. Input: repeated [selector][length][bytes]: the selector picks a
// message and the bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/PlayerMoney.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/DZ_BankThing.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"

namespace {

constexpr TFuzzCode kMessages[] = {{30, 1},  {30, 2},   {30, 3},  {30, 4}, {30, 5}, {30, 6},
                                   {30, 7},  {30, 8},   {30, 10}, {26, 1}, {26, 2}, {26, 3},
                                   {26, 4},  {29, 1},   {29, 2},  {29, 3}, {29, 4}, {23, 9},
                                   {23, 10}, {23, 212}, {23, 5},  {29, 6}};
const TCodeTableClaim kClaim(__FILE__, kMessages,
                             {FUZZ_FAMILY(InstallBankMessages), FUZZ_FAMILY(InstallMoneyMessages),
                              FUZZ_FAMILY(InstallBagOperationMessages)});

using fuzz_game::RigItem;

const TFItem& Table() {
  static const TFItem table = [] {
    TItemRecord sword = RigItem(3, 1, 1, 1);
    sword.EquipSlot = 3;
    return fuzz_game::LoadItems({RigItem(1, 7, 1, 1), RigItem(2, 8, 2, 3), sword,
                                 RigItem(4, 8, 3, 1), RigItem(5, 8, 1, 2), RigItem(6, 8, 0, 7),
                                 RigItem(7, 8, 5, 10)});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TFItem* const table = const_cast<TFItem*>(&Table());
  FItem = table;
  TPlayer player;
  g_Player = &player;
  TPlayerStores stores;
  PlayerStores = &stores;
  TThingManage manage;
  ThingManage = &manage;
  TBankThingManage bank;
  BankThingManage = &bank;
  TRE_ItemGrid grid(table, kStackLimit, kBagSlots);
  ItemGrid = &grid;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const auto [major, sub] = kMessages[selector % std::size(kMessages)];
    rig.connect.RevMessage(major, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    // Every cell names an anchor inside the bank, and every stack holds at most 50.
    for (int s = 1; s <= kBankSlots; ++s) {
      if (stores.Bank[s].OwnerSlot > kBankSlots || stores.Bank[s].Count > kStackLimit)
        __builtin_trap();
      if (stores.Bag[s].Count > kStackLimit) __builtin_trap();
    }
  });

  ItemGrid = nullptr;
  BankThingManage = nullptr;
  ThingManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
