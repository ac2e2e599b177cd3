// The paid storage services' server messages as the program installs them: the extra bag
// (68), lost property (86), the web sale (23/63..23/67) and the robot maid (76), with a small
// item table, items in the bag and the extra bag and the windows made. Input: repeated
// [selector][length][bytes]: the selector picks a message and the bytes follow its sub-code.
// Whatever comes, no slot holds more than 50, the lost-property window keeps at most 1,000 rows and
// its marks name rows it has; the maid's pending request never outlives a message of hers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "code_table.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "housing/MaidManager.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "trade/MiniThingGridForm.h"
#include "trade/PropertyForm.h"
#include "trade/SaleMenus.h"
#include "trade/StorageServices.h"

namespace {

using fuzz_game::RigItem;

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord chest = RigItem(30003);
    chest.Width = 2;
    chest.Height = 2;
    return fuzz_game::LoadItems({RigItem(30001), chest});
  }();
  return table;
}

constexpr TFuzzCode kCodes[] = {{68, 1}, {68, 2}, {68, 3},   {68, 4},  {68, 5},  {68, 9},  {86, 1},
                                {86, 2}, {86, 3}, {23, 63},  {23, 64}, {23, 65}, {23, 67}, {76, 1},
                                {76, 2}, {76, 3}, {76, 250}, {68, 6},  {68, 7},  {68, 8}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallStorageServiceMessages),
                              FUZZ_FAMILY(InstallMaidMessages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  TRE_ItemGrid grid(FItem, 50, 50);
  TRE_ItemGrid* before = ItemGrid;
  ItemGrid = &grid;
  own.player.Effects.ExtraSpaceOn = true;
  own.stores.Bag[3].SetItem(30001, 5, TItemAttributes{});
  own.stores.ValueAdded[1].SetItem(30003, 1, TItemAttributes{});
  auto property = std::make_unique<TPropertyForm>();
  auto extra = std::make_unique<TRe_MiniThingGridForm>();
  auto sale = std::make_unique<TCY_SaleMenu>();
  auto net = std::make_unique<TCY_SaleNetMenu>();
  PropertyForm = property.get();
  Re_MiniThingGridForm = extra.get();
  CY_SaleMenu = sale.get();
  CY_SaleNetMenu = net.get();
  auto maid = std::make_unique<THL_MaidManager>();
  HL_MaidManager = maid.get();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % (sizeof kCodes / sizeof kCodes[0])];
    // The maid talks to the player (her utensil 7) before some of the messages.
    if (selector & 0x08) {
      maid->ActiveSlot = 7;
      maid->ActiveFlag = 1;
      maid->PendingBody = "\x01\x07";
    }
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    // What a player would do next.
    if (selector & 0x80) property->SelectRow(selector % 16);
    if (selector & 0x40) property->UnselectRow(selector % 16);
    if (selector & 0x20) extra->MoveInside(selector % 26, selector % 7 + 1, true, 1);
    if (selector & 0x10) net->CheckCell(selector % 12);
    extra->RefreshCells();
    if (code.major == THL_MaidManager::kMajor && maid->Active() && !maid->PendingBody.empty() &&
        !(code.sub == THL_MaidManager::kOutfitSub && bytes.size() < 3))
      __builtin_trap();
    if (property->Rows.size() > TPropertyForm::kMostEntries) __builtin_trap();
    for (int s = 1; s <= TPropertyForm::kMarkSlots; ++s) {
      const int16_t mark = property->Marks[static_cast<size_t>(s)];
      if (mark >= static_cast<int>(property->Rows.size())) __builtin_trap();
    }
    for (int s = 1; s <= kValueAddedSlots; ++s)
      if (own.stores.ValueAdded[s].Count > kStackLimit) __builtin_trap();
    for (int s = 1; s <= kBagSlots; ++s)
      if (own.stores.Bag[s].Count > kStackLimit) __builtin_trap();
  });
  PropertyForm = nullptr;
  Re_MiniThingGridForm = nullptr;
  CY_SaleMenu = nullptr;
  CY_SaleNetMenu = nullptr;
  HL_MaidManager = nullptr;
  ItemGrid = before;
  return 0;
}
