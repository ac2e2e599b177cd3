// The player trade's server messages (25/1 to 25/3, 25/10 to 25/12, 25/40 to 25/44) as the
// program installs them, with the three trade windows open, a trader in the scene and a
// small item and NPC table. Input: repeated [selector][length][bytes]: the selector picks a
// message and the bytes follow its sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kSubs[] = {1, 2, 3, 10, 11, 12, 40, 41, 42, 43, 44};

using fuzz_game::RigItem;

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord sword = RigItem(3, 1, 1, 1);
    sword.EquipSlot = 3;
    return fuzz_game::LoadItems({RigItem(1, 7, 1, 1), RigItem(2, 8, 2, 3), sword,
                                 RigItem(4, 29, 3, 1), RigItem(5, 29, 5, 10), RigItem(6, 8, 0, 7),
                                 RigItem(7, 8, 6, 4)});
  }();
  return table;
}

const TFNpc& Npcs() {
  static const TFNpc table = [] {
    TFNpc t;
    TNpcRecord fox;
    fox.Id = 1;
    fox.Name = "Fox";
    t.Load(datwriters::MakeNpcDat({fox}));
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  FNpc = const_cast<TFNpc*>(&Npcs());
  fuzz_game::TOwnPlayer own(600001);
  TPlayers& trader = g_HumManage->FigureInSlot(g_HumManage->SlotForId(1000));
  trader.Id = 1000;
  trader.Name = "Trader";
  CreateTradeManagers();
  WindowsFollowTrades();
  auto items = std::make_unique<TRe_TradeItemForm>();
  auto pets = std::make_unique<TCY_TradeFNpcMenu>();
  auto utensils = std::make_unique<TRe_TradeUtensilForm>();
  Re_TradeItemForm = items.get();
  CY_TradeFNpcMenu = pets.get();
  Re_TradeUtensilForm = utensils.get();
  TradeManage->OpenTrade(1000);
  TradeFNpcManage->OpenTrade(1000);
  TradeUtensilManage->RevTradeStart(1000);
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = kSubs[selector % std::size(kSubs)];
    rig.connect.RevMessage(25, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    // The offers hold whole stacks only, and the grids name offer slots 0..20.
    for (int k = 0; k <= kOfferSlots; ++k)
      if (TradeManage->PartnerOffer[k].Count > kStackLimit) __builtin_trap();
    for (const uint8_t cell : TradeManage->PartnerCells)
      if (cell > kOfferSlots) __builtin_trap();
  });

  Re_TradeUtensilForm = nullptr;
  CY_TradeFNpcMenu = nullptr;
  Re_TradeItemForm = nullptr;
  utensils.reset();
  pets.reset();
  items.reset();
  FreeTradeManagers();
  FreeHumManage();
  ThingManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FNpc = nullptr;
  FItem = nullptr;
  return 0;
}
