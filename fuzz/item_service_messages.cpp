// The item service windows' server messages as the program installs them (23/179, 10/4,
// 23/158, 23/159, 23/166 and 23/214), over the rename, dye, repair, tent style, crystal and
// material query windows, with the repair and crystal windows taking pieces of the input's
// choosing. Input: repeated [selector][length][bytes]: the selector picks the message and the
// bytes follow its sub-code. After each message the windows' marks sit only on the slots they
// hold, and the crystal count stays within the ring.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/WindowMarks.h"
#include "services/ChangeCampForm.h"
#include "services/ConfuseStoneForm.h"
#include "services/DyeForm.h"
#include "services/ReferToMaterial.h"
#include "services/RenameForm.h"
#include "services/RepairForm.h"

namespace {

TItemRecord Piece(uint16_t id, uint8_t slot, uint8_t kind) {
  TItemRecord r;
  r.Id = id;
  r.Name = "P" + std::to_string(id);
  r.EquipSlot = slot;
  r.Kind = kind;
  r.Category = slot != 0 ? 1 : 7;
  r.Width = r.Height = 1;
  return r;
}

const TFItem& Table() {
  static const TFItem table = [] {
    return fuzz_game::LoadItems({Piece(21075, 1, 0), Piece(22125, 2, 0),
                                 Piece(6501, 0, kRepairToolKind), Piece(6601, 0, 56)});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Table());
  TPlayer player;
  g_Player = &player;
  TPlayerStores stores;
  PlayerStores = &stores;
  TThingManage thingManage;
  ThingManage = &thingManage;
  TChangeRoleName rename;
  ChangeRoleName = &rename;
  TTH_ChangeColorForm dye;
  TH_ChangeColorForm = &dye;
  TMZ_RepairForm repair;
  MZ_RepairForm = &repair;
  TChangeCampForm camp;
  ChangeCampForm = &camp;
  TConfuseStoneForm stone;
  ConfuseStoneForm = &stone;
  TReferToMaterial query;
  ReferToMaterial = &query;
  rig.ctrl.InGame = 1;
  stores.Bag[30].SetItem(6501, 1, TItemAttributes{});
  for (int slot : {10, 11}) stores.Bag[slot].SetItem(21075, 1, TItemAttributes{});
  stores.Bag[12].SetItem(22125, 1, TItemAttributes{});

  struct TCode {
    uint8_t Major, Sub;
  };
  static constexpr TCode kCodes[] = {{23, 179}, {10, 4},   {23, 158},
                                     {23, 159}, {23, 166}, {23, 214}};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  repair.OpenWithTool(30);
  query.Show();
  stone.Show();
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TCode code = kCodes[selector % std::size(kCodes)];
    rig.connect.RevMessage(code.Major,
                           std::string(1, static_cast<char>(code.Sub)) + std::string(bytes));
    // The player drops a piece of the input's choosing and repairs it.
    const int slot = selector / 2 % 52;
    stores.Bag[slot % 50 + 1].Condition = selector;
    repair.DropItem(slot, BagItemIdAt(slot));
    if (selector & 1) repair.RepairClick();
    for (int s = 1; s <= kBagSlots; ++s) {
      const bool held = s == repair.ItemSlot || s == repair.ToolSlot;
      if (stores.BagLocks[static_cast<size_t>(s)].LockCode == kRepairMark && !held)
        __builtin_trap();
    }
    if (repair.ItemSlot != 0 && IsNeverRepaired(BagItemIdAt(repair.ItemSlot))) __builtin_trap();
    // The crystal window takes a piece of the input's choosing; the tent window's mark sits
    // only on its book while it is open.
    stone.SetEquip(slot, BagItemIdAt(slot));
    for (int s = 1; s <= kBagSlots; ++s) {
      const uint8_t mark = stores.BagLocks[static_cast<size_t>(s)].LockCode;
      if (mark == kStoneMark && s != stone.EquipSlot) __builtin_trap();
      if (mark == kTentStyleMark && (!camp.Visible || s != camp.TentSlot)) __builtin_trap();
    }
    if (stone.CrystalCount > kMaxCrystals) __builtin_trap();
    if (query.Value1 > 255 || query.Value2 > 255) __builtin_trap();
  });
  repair.CloseClick();
  rename.Hide();
  camp.Hide();
  stone.Hide();
  query.Hide();
  ReferToMaterial = nullptr;
  ConfuseStoneForm = nullptr;
  ChangeCampForm = nullptr;
  MZ_RepairForm = nullptr;
  TH_ChangeColorForm = nullptr;
  ChangeRoleName = nullptr;
  ThingManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
