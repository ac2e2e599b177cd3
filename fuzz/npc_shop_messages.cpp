// The NPC shops' and boards' server messages (27/1 to 27/7, the exchange table 1/13, 36/1 to
// 36/8, the look values 25/34 and the bouquet courier 25/33) as the program installs them, with
// the store, the sale window, the boards and the express window (whose walk the courier
// takes) made and a small item table. Input:
// repeated [selector][length][bytes]: the selector picks a message and the bytes follow its
// sub-code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "services/ExpressForm.h"
#include "trade/BK_Menu.h"
#include "trade/HL_Shop.h"

namespace {

constexpr TFuzzCode kCodes[] = {{27, 1}, {27, 2}, {27, 3},  {27, 4},  {27, 5}, {27, 6}, {27, 7},
                                {27, 8}, {1, 13}, {25, 34}, {25, 33}, {36, 1}, {36, 2}, {36, 3},
                                {36, 4}, {36, 5}, {36, 6},  {36, 7},  {36, 8}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallNpcShopMessages),
                              FUZZ_FAMILY(InstallBoardMessages)});

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord herb;
    herb.Id = 1;
    herb.Name = "Herb";
    herb.Value114 = 10;
    return fuzz_game::LoadItems({herb});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  auto store = std::make_unique<TRe_NpcStoreForm>();
  auto sale = std::make_unique<TRe_SaleToNpcForm>();
  auto board = std::make_unique<TBK_LeaveWordForm>();
  auto announce = std::make_unique<TBK_AnnounceForm>();
  auto chart = std::make_unique<TBK_ChartOrderForm>();
  auto express = std::make_unique<TTH_ExpressForm>();
  Re_NpcStoreForm = store.get();
  Re_SaleToNpcForm = sale.get();
  BK_LeaveWordForm = board.get();
  BK_AnnounceForm = announce.get();
  BK_ChartOrderForm = chart.get();
  TH_ExpressForm = express.get();
  rig.ctrl.InGame = 1;
  uint32_t now = 0;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % std::size(kCodes)];
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    // The table holds whole records only, no more than a count byte can announce.
    if (g_HumManage->ExchangeActivities.size() > 255) __builtin_trap();
    if (sale->Kind > 1) __builtin_trap();
    // The board never holds more than 500 notes, and its columns stay in step with its rows.
    const auto& notes = *board->List;
    if (notes.GetCount() > TBK_LeaveWordForm::kMaxRows) __builtin_trap();
    if (notes.ThirdColumn.size() != static_cast<size_t>(notes.GetCount()) ||
        notes.Looks.size() != notes.ThirdColumn.size())
      __builtin_trap();
    // The exchange keeper's click on whatever the table now holds.
    for (const TExchangeActivity& a : g_HumManage->ExchangeActivities) {
      store->OpenExchange(a.NpcId);
      if (store->Goods.size() > 5 * g_HumManage->ExchangeActivities.size()) __builtin_trap();
      // A row byte names every row listed, and a chosen cell the goods of its row.
      if (store->Goods.size() > TRe_NpcStoreForm::kMostRows) __builtin_trap();
      if (!store->Goods.empty()) {
        store->Show();
        store->Pressed = true;
        store->RowClick(static_cast<int32_t>(store->Goods.size() - 1), ssLeft);
        for (const TRe_NpcStoreForm::TCell& cell : store->Cells)
          if (cell.Row != 0 &&
              (cell.Row > store->Goods.size() || store->Goods[cell.Row - 1u].ItemId != cell.ItemId))
            __builtin_trap();
        store->Hide();
      }
    }
    // The bouquet courier walks a step; a walk without a look has no figure.
    TExpressCourierWalk& walk = express->BouquetWalk;
    walk.Step(now += 700);
    if (walk.Courier.Walking && walk.Figure == nullptr) __builtin_trap();
  });

  TH_ExpressForm = nullptr;
  BK_ChartOrderForm = nullptr;
  BK_AnnounceForm = nullptr;
  BK_LeaveWordForm = nullptr;
  Re_SaleToNpcForm = nullptr;
  Re_NpcStoreForm = nullptr;
  express.reset();
  chart.reset();
  announce.reset();
  board.reset();
  sale.reset();
  store.reset();
  FreeHumManage();
  PlayerStores = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
