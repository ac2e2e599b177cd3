// The release of an item picked up from a grid window's cell: what dropping it on another
// cell, another window's widget or the world means, by the roles of the source cell and the
// target. Most rules only check and hand the item to the window that owns the target.
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_BankThing.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/RE_ItemGridForm.h"
#include "items/WindowMarks.h"
#include "shell/DZ_Game.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

// Holds the callbacks through which the drop rules reach the other windows. The Register functions
// below fill its three window tables, and OpenItemWindow reads them.
TItemRuleNeighbours ItemRuleNeighbours;

bool RegisterItemWindow(uint16_t itemId, std::function<void(uint8_t slot, uint16_t itemId)> open,
                        std::string_view owner) {
  return ItemRuleNeighbours.ItemWindows.Register(itemId, std::move(open), owner);
}

// Registers one opener for each non-zero id that `names` accepts. Answers true only if each of
// those registrations succeeded, so one refused id makes the whole answer false although the
// others stay registered.
bool RegisterItemWindows(const std::function<bool(uint16_t itemId)>& names,
                         const std::function<void(uint8_t slot, uint16_t itemId)>& open,
                         std::string_view owner) {
  bool all = true;
  // The counter is wider than an item id on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
  // the loop would never end.
  for (uint32_t id = 1; id <= 0xFFFF; ++id) {
    const auto itemId = static_cast<uint16_t>(id);
    // The registration stands left of the &&, so it still runs after an earlier one has failed.
    if (names(itemId)) all = RegisterItemWindow(itemId, open, owner) && all;
  }
  return all;
}

bool RegisterItemKindWindow(uint8_t kind, std::function<void(uint8_t slot, uint16_t itemId)> open,
                            std::string_view owner) {
  return ItemRuleNeighbours.ItemKindWindows.Register(kind, std::move(open), owner);
}

bool RegisterItemCategoryWindow(uint8_t category,
                                std::function<void(uint8_t slot, uint16_t itemId)> open,
                                std::string_view owner) {
  return ItemRuleNeighbours.ItemCategoryWindows.Register(category, std::move(open), owner);
}

// Tries the most specific table first: the id, then the item's kind, then its category; the first
// table that takes the item ends the search. Windows registered by id open even without an item
// table, because the null check comes after that dispatch.
void OpenItemWindow(uint8_t slot, uint16_t itemId) {
  if (ItemRuleNeighbours.ItemWindows.Dispatch(itemId, slot, itemId) || FItem == nullptr) return;
  if (ItemRuleNeighbours.ItemKindWindows.Dispatch(FItem->GetKind(itemId), slot, itemId)) return;
  ItemRuleNeighbours.ItemCategoryWindows.Dispatch(FItem->GetCategory(itemId), slot, itemId);
}

namespace {

using namespace item_rules;

// Cell roles, compared with the Role of the source and target cells. The bag form gives its cells
// role 1 when it builds them. A target role without a rule in DropOnCell ends up in DropOnWidget.
enum : uint8_t {
  kRoleBag = 1,
  kRoleEquip = 2,
  kRoleWarehouse = 11,
  kRoleCapsuleMachine = 12,
  kRoleCupboard = 13,
  kRoleBookCase = 14,
  kRoleExtraBag = 15,
  kRoleCarCase = 16,
  kRoleCarPark = 19,
  kRoleVehicleRepair = 21,
  kRoleIceBox = 22,
  kRoleBookDesk = 25,
  kRoleStallCase = 26,
  kRoleSewingKit = 28,
  kRolePacking = 29,
  kRoleMagicBox = 31,
  kRoleReinforce = 33,
  kRoleItemCapsule = 34,
  kRolePledgeBox = 37,
  kRoleItemBank = 38,
  kRolePicnic = 39,
  kRoleExpBox = 40,
  kRoleStoreTank = 42,
  kRoleFurnitureCapsule = 43,
  kRoleHighMagicBox = 44,
};

constexpr uint8_t kVehicleCategory = 39;
constexpr uint8_t kFurnitureCategory = 30;
constexpr uint8_t kBookKind = 103;
constexpr uint16_t kNoSaleFlag = 0x02;
constexpr uint16_t kNoStoreFlag = 0x20;
// The refusal text in DropOnCell spells out the number 10, so the two must change together.
constexpr int kCapsuleMachineMinimum = 10;
constexpr uint16_t kNoWarehouseA = 34106;
// Counted in bytes, not characters: a Big5 Chinese character takes two, so 28 bytes hold 14 of
// them.
constexpr size_t kNameNoticeBytes = 28;
constexpr int kGoodsRows = 5;

TItemRecord RecordOf(uint16_t itemId) {
  if (FItem == nullptr) return {};
  // Index 0 means that the table doesn't know the id; the caller then gets a default record
  // instead of an entry of the table.
  const int index = FItem->IndexOfId(itemId);
  return index == 0 ? TItemRecord{} : FItem->Record(index);
}

bool Larger1x1(uint16_t itemId) {
  const TItemRecord r = RecordOf(itemId);
  return r.Width > 1 || r.Height > 1;
}

// Answers 0 without an item table, so the rules that demand the vehicle or furniture category
// refuse the item then.
uint8_t CategoryOf(uint16_t itemId) {
  return FItem != nullptr ? FItem->GetCategory(itemId) : 0;
}

// The first rules handing the item to a window: the source must be a bag cell.
bool RefuseUnlessBag(const TCY_EquipImage& source) {
  // True means that the drop was refused and the player told, so the caller has to return at once.
  if (source.Role == kRoleBag) return false;
  Notice(kNoticeOnlyBag, 1500);
  return true;
}

void Full(int32_t ms = 2000) {
  Notice(kNoticeFull, ms);
}

// A name followed by a text, cut to `limit` bytes without splitting a character.
std::string NameNotice(uint16_t itemId, const std::string& text, size_t limit) {
  const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  // The name comes first, so a long one costs the end of the text. With a limit of 28 and the
  // 14-byte warehouse text, a name of up to 14 bytes leaves the sentence whole.
  return std::string(CutBig5(name + text, limit));
}

// The mouse, where the drag item follows it by its grab offset.
TPoint MouseOf(const TSe_DragItem& drag) {
  return {drag.Left + drag.GrabX, drag.Top + drag.GrabY};
}

}  // namespace

namespace item_rules {

// Turns the cell under the mouse into the item's top-left cell by taking off the grab offset, gx
// columns and gy rows. Grabbing an item by its second column and second row and dropping it on
// cell 13 gives 13 - (5 + 1) = 7. A result outside 1..lastSlot becomes 0, which callers take as no
// place.
int HeadSlot(int targetSlot, int gx, int gy, int lastSlot) {
  const int head = targetSlot - (5 * gy + gx);
  return head >= 1 && head <= lastSlot ? head : 0;
}

// True means that the item must stay where it is and the caller should stop. When CheckSlotLocked
// objects, nothing more is shown here; a slot that is merely not free gets the locked notice.
// Without a ThingManage nothing is refused.
bool LockRefuses(int slot) {
  if (ThingManage == nullptr) return false;
  if (ThingManage->CheckSlotLocked(slot, true, 0) != 0) return true;
  if (!ThingManage->IsSlotFree(slot)) {
    Notice(kNoticeLocked, 1000);
    return true;
  }
  return false;
}

// While this holds, the bag, warehouse, extra bag and world rules open the quantity menu instead
// of passing on a fixed 1.
bool SplitMode() {
  return Form1 != nullptr &&
         (Form1->MouseMode == 12 || Form1->MouseMode == TForm1::kTargetMouseMode);
}

// Scene 0 stands for no player, and CurrentSceneKind then asks for the kind of scene 0.
uint16_t CurrentScene() {
  return g_Player != nullptr ? g_Player->SceneId : 0;
}

uint8_t CurrentSceneKind() {
  return FSceneData != nullptr ? FSceneData->GetSceneKind(CurrentScene()) : 0;
}

void Notice(const std::string& text, int32_t ms) {
  SystemNotice(text, ms);
}

}  // namespace item_rules

// Entry point of each release. It sorts the drop by what lies under the mouse: a cell, another
// widget, or nothing, which means the world. The rules may return early wherever they like,
// because the clean-up of the drag happens here after them.
void TRe_ItemGridForm::DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  // A drag without a picture or already hidden carries nothing to drop; its source is let go and
  // no rule runs.
  if (Drag.PicIndex == -1 || !Drag.Visible) {
    Drag.Source = nullptr;
    return;
  }
  Call(ItemRuleNeighbours.ClearBankPending);
  // A source that is not an item cell gives null here: no rule runs, but the clean-up below still
  // does.
  auto* source = dynamic_cast<TCY_EquipImage*>(Drag.Source.get());
  if (source != nullptr) {
    auto* cell = dynamic_cast<TCY_EquipImage*>(Target);
    // Marks stop only drops from cell to cell. With a widget or the world as target `marked` stays
    // false, and the rules there decide for themselves.
    const bool marked = cell != nullptr && (source->HasDrawnMark() || cell->HasDrawnMark() ||
                                            source->Marks().VehicleCell != 0);
    if (!marked) {
      if (cell != nullptr) {
        DropOnCell(Drag, *source, *cell);
      } else if (Target != nullptr) {
        DropOnWidget(Drag, *source, *Target);
      } else {
        DropOnWorld(*source);
      }
    }
  }
  // Cleared only now, since the rules above work on the source cell by reference.
  Drag.Source = nullptr;
  // Home furnishing drags also leave highlights and carry data behind. They are reset last, after
  // DropOnWorld has offered the drop to the home's floor.
  if (Drag.WallPiece || Drag.FreeFlag != 0) {
    Call(ItemRuleNeighbours.ClearHomeHighlights);
    Drag.Carry = {};
  }
}

// Picks the rule by the pair of roles. Bag to bag and bag to equipment come first, then the
// windows that accept bag items only, then the warehouse, extra bag, equipment, bank, picnic and
// experience box pairs. Whatever no rule has ended goes on to DropOnWidget.
void TRe_ItemGridForm::DropOnCell(TSe_DragItem& Drag, TCY_EquipImage& Source,
                                  TCY_EquipImage& Target) {
  auto& n = ItemRuleNeighbours;
  const int from = Source.Tag;
  const int to = Target.Tag;
  // For a bag cell the id is read by slot from the bag rather than from the cell, whose fields may
  // be a mirrored copy.
  const uint16_t itemId = Source.Role == kRoleBag ? BagItemIdAt(from) : Source.ItemId;
  // Which column and row of the item the mouse holds: a grab inside the first pitch gives 0,
  // inside the second 1. HeadSlot takes these off again.
  int gx = Drag.GrabX / kPitch;
  int gy = Drag.GrabY / kPitch;
  const bool fromBag = Source.Role == kRoleBag;
  const uint8_t fromSlot = static_cast<uint8_t>(from);

  if (fromBag && Target.Role == kRoleBag) {
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        // The menu gets the cell under the mouse as it is; the grab offset plays no part in a
        // split inside the bag.
        CY_ThrowThingNumMenu->OpenMoveInBag(fromSlot, static_cast<uint8_t>(to));
      }
      return;
    }
    const uint16_t there = BagItemIdAt(to);
    // Over a different item the grab offset is dropped, so the cell pointed at becomes the head
    // slot itself.
    if (there != 0 && there != itemId) gx = gy = 0;
    int targetSlot = to;
    if (&Target == &Source) {
      // The block covers the cell under the mouse: find that cell from cell 1's place.
      const TPoint mouse = MouseOf(Drag);
      const TPoint first = Cells[1]->GetScreenPos();
      const int dx = mouse.X - first.X;
      const int dy = mouse.Y - first.Y;
      // Must come before the divisions: they round toward zero, so a mouse slightly left of or
      // above the grid would otherwise count as column or row 1.
      if (dx < 0 || dy < 0) return;
      const int column = dx / kPitch + 1;
      const int row = dy / kPitch + 1;
      // Column and row are checked apart because the slot number alone hides a wrap: column 1 of
      // row 2 is slot 6, and with gx 1 the head would be 5, the last column of the row above. Rows
      // count from 1 here, not from 0 as in the grid.
      if (column - gx < 1 || column - gx > 5 || row - gy < 1 || row - gy > 10) return;
      targetSlot = (row - 1) * 5 + column;
    }
    const int head = HeadSlot(targetSlot, gx, gy, kCells);
    // A head equal to the source slot means that the item was put back where it was, so no move is
    // asked for.
    if (head == 0 || head == from) return;
    if (ThingManage != nullptr) ThingManage->MoveItem(from, 1, true, head);
    return;
  }
  if (fromBag && Target.Role == kRoleEquip) {
    // Only the bag slot is passed on; which equipment cell was hit makes no difference.
    if (EquipManage != nullptr) EquipManage->EquipFromBag(from);
    return;
  }

  // The cases below all return, refused or not, so the rules after the switch see only roles that
  // are not listed in it.
  switch (Target.Role) {
    case kRoleCapsuleMachine: {
      if (RefuseUnlessBag(Source)) return;
      // A machine without a free cell refuses the item at once, whichever cell the mouse is on.
      const int freeCell = Ask(n.CapsuleMachineFreeCell, 0);
      if (freeCell == 0) return Full();
      const TThing* thing = BagThingAt(from);
      if (thing == nullptr) return;
      if (thing->Condition != 0) return Notice("物品不得有所損傷"_b5, 2000);
      // This also refuses when there is no item table, which is why the flag check further down
      // can use FItem without testing it.
      if (FItem == nullptr || !FItem->IsStackable(itemId)) {
        return Notice("此物品無法放入轉蛋機去使用"_b5, 2000);
      }
      if (thing->Count < kCapsuleMachineMinimum) {
        return Notice("轉蛋機中每樣物品數量最少需為10個"_b5, 2000);
      }
      if (Larger1x1(itemId)) return Notice(kNoticeTooLarge, 1000);
      if (LockRefuses(from)) return;
      // Two separate bars to selling: the item's own no-sale flag, and a lock code on the source
      // cell.
      if ((FItem->GetFlags(itemId) & kNoSaleFlag) != 0 || Source.Marks().LockCode != 0) {
        return Notice(kNoticeNoSale, 2000);
      }
      if (Ask(n.CapsuleMachineSelling, false)) return Notice("請先暫停販售"_b5, 2000);
      // Both 0 and 65535 mark an empty cell, which then takes the item itself; on an occupied cell
      // the item goes to the free cell found above.
      if (Target.ItemId != 0 && Target.ItemId != 65535) {
        Call(n.CapsuleMachinePut, from, freeCell);
      } else {
        Call(n.CapsuleMachinePut, from, to);
      }
      return;
    }
    case kRoleBookCase:
    case kRoleBookDesk:
      if (RefuseUnlessBag(Source)) return;
      // Both book windows take design drawings only, and without an item table nothing passes as
      // one.
      if (FItem == nullptr || FItem->GetKind(itemId) != kBookKind) {
        return Notice("非設計圖不得存入"_b5, 2000);
      }
      if (Target.Role == kRoleBookCase) return Call(n.BookCaseStore, fromSlot, to);
      return Call(n.BookDeskStore, fromSlot, to);
    case kRoleCupboard:
      if (RefuseUnlessBag(Source)) return;
      if (Ask(n.CupboardFull, false)) return Full();
      if (Larger1x1(itemId)) return Notice(kNoticeTooLarge, 1000);
      if (LockRefuses(from)) return;
      if (FItem != nullptr && (FItem->GetFlags(itemId) & kNoStoreFlag) != 0) {
        return Notice("此物品不能存放"_b5, 2000);
      }
      return Call(n.CupboardStore, fromSlot, to);
    case kRoleCarCase:
      if (RefuseUnlessBag(Source)) return;
      // The free slot is only a test for room; the cell the player aimed at is what gets passed
      // on.
      if (Ask(n.CarCaseFreeSlot, 0) == 0) return Full();
      if (CategoryOf(itemId) != kVehicleCategory) return Notice(kNoticeVehiclesOnly, 2000);
      if (LockRefuses(from)) return;
      return Call(n.CarCasePut, fromSlot, to);
    case kRoleItemCapsule:
      if (RefuseUnlessBag(Source)) return;
      if (CategoryOf(itemId) != kVehicleCategory) return Notice(kNoticeVehiclesOnly, 2000);
      if (LockRefuses(from)) return;
      if (Source.Marks().VehicleCell != 0) return;
      return Call(n.ItemCapsuleTake, fromSlot, itemId);
    case kRoleFurnitureCapsule:
      if (RefuseUnlessBag(Source)) return;
      if (CategoryOf(itemId) != kFurnitureCategory) return Notice(kNoticeVehiclesOnly, 2000);
      if (LockRefuses(from)) return;
      return Call(n.FurnitureCapsuleTake, fromSlot, itemId);
    case kRoleCarPark:
      if (RefuseUnlessBag(Source)) return;
      if (Ask(n.CarParkFull, false)) {
        Full();
        Call(ItemNeighbours.PlaySound, std::string("sound\\wav0152.wav"));
        return;
      }
      if (CategoryOf(itemId) != kVehicleCategory) return Notice(kNoticeVehiclesOnly, 2000);
      // Vehicle capsules pass the category check above, so they need a refusal of their own.
      if (TFItem::IsVehicleCapsule(itemId)) return Notice(kNoticeCannotPlace, 2000);
      if (LockRefuses(from)) return;
      return Call(n.CarParkPark, fromSlot, to);
    case kRoleVehicleRepair:
    case kRoleStallCase:
    case kRolePacking:
    case kRoleMagicBox:
    case kRoleReinforce:
    case kRoleHighMagicBox: {
      if (RefuseUnlessBag(Source)) return;
      // These windows get only the bag slot, not the cell that was hit. The last arm has no test:
      // a role added to this group without its own arm would be handed to the high magic box.
      const auto& take = Target.Role == kRoleVehicleRepair ? n.VehicleRepairTake
                         : Target.Role == kRoleStallCase   ? n.StallCaseTake
                         : Target.Role == kRolePacking     ? n.PackingTake
                         : Target.Role == kRoleMagicBox    ? n.MagicBoxTake
                         : Target.Role == kRoleReinforce   ? n.ReinforceTake
                                                           : n.HighMagicBoxTake;
      return Call(take, fromSlot);
    }
    case kRoleIceBox:
    case kRolePledgeBox:
    case kRoleStoreTank:
    case kRoleSewingKit: {
      if (RefuseUnlessBag(Source)) return;
      // Unlike the group above, these get the target cell too. The sewing kit is the arm without a
      // test, so a new role needs one of its own.
      const auto& store = Target.Role == kRoleIceBox      ? n.IceBoxStore
                          : Target.Role == kRolePledgeBox ? n.PledgeBoxStore
                          : Target.Role == kRoleStoreTank ? n.StoreTankStore
                                                          : n.SewingKitStore;
      return Call(store, fromSlot, to);
    }
    default:
      break;
  }

  // An empty bag cell, id 0, skips this rule and falls through to DropOnWidget.
  if (fromBag && Target.Role == kRoleWarehouse && itemId != 0) {
    if (Ask(n.WarehouseOutOfRoom, false)) return;
    if (LockRefuses(from)) return;
    if (itemId == kTentItem) return Notice("帳篷類的物品不得放入倉庫中"_b5, 2000);
    if (itemId == kNoWarehouseA || itemId == kNeverStoredItem) {
      return Notice(NameNotice(itemId, "不得放入倉庫中"_b5, kNameNoticeBytes), 2000);
    }
    // The item's head cell is stored, not the cell under the mouse; a head before cell 1 or past
    // the last one drops the request silently.
    const int head = HeadSlot(to, gx, gy, kCells);
    if (head == 0) return;
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        CY_ThrowThingNumMenu->OpenWarehouseStore(fromSlot, static_cast<uint8_t>(head));
      }
      return;
    }
    return Call(ThrowThingNeighbours.WarehouseStore, fromSlot, static_cast<uint8_t>(head), 1);
  }
  if (Source.Role == kRoleWarehouse && Target.Role == kRoleWarehouse) {
    if (Ask(n.WarehouseOutOfRoom, false)) return;
    int targetSlot = to;
    if (&Target == &Source) {
      const TPoint mouse = MouseOf(Drag);
      const TPoint grabbed = Source.GetScreenPos();
      const int dx = mouse.X - (grabbed.X + Drag.GrabX);
      const int dy = mouse.Y - (grabbed.Y + Drag.GrabY);
      // The grab offset cancels out, so dx and dy tell how far the item's corner has moved from
      // its cell; 0 and 0 is a press and release on the spot.
      if (dx == 0 && dy == 0) return;
      targetSlot = from + 5 * (std::abs(dy) / kPitch) + std::abs(dx) / kPitch;
    }
    const int head = HeadSlot(targetSlot, gx, gy, kCells);
    if (head == 0 || head == from) return;
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        CY_ThrowThingNumMenu->OpenWarehouseMove(fromSlot, static_cast<uint8_t>(head));
      }
      return;
    }
    return Call(ThrowThingNeighbours.WarehouseMove, fromSlot, static_cast<uint8_t>(head), 1);
  }
  if (Source.Role == kRoleWarehouse && Target.Role == kRoleBag) {
    if (Ask(n.WarehouseOutOfRoom, false)) return;
    // The head is worked out in bag cells here, the warehouse cell being the source.
    const int head = HeadSlot(to, gx, gy, kCells);
    if (head == 0) return;
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        CY_ThrowThingNumMenu->OpenWarehouseTakeOut(fromSlot, static_cast<uint8_t>(head));
      }
      return;
    }
    return Call(ThrowThingNeighbours.WarehouseTakeOut, fromSlot, static_cast<uint8_t>(head), 1);
  }
  if (fromBag && Target.Role == kRoleExtraBag && itemId != 0) {
    const TSlotHolding there =
        Ask(ThrowThingNeighbours.ExtraBagSlot, TSlotHolding{}, static_cast<uint8_t>(to));
    // Only an empty cell or one with the same item is accepted; a different item ends the drop
    // without a notice.
    if (there.Count != 0 && there.ItemId != itemId) return;
    if (Ask(n.ExtraBagTakeOutOnly, false)) return Notice("此物品欄目前僅有取出的功能"_b5, 2000);
    if (itemId == kNeverStoredItem) return Notice("無法放入倉儲員"_b5, 2000);
    // The extra bag has its own slot count, so the upper limit differs from the bag and warehouse
    // rules.
    const int head = HeadSlot(to, gx, gy, kValueAddedSlots);
    if (head == 0) return;
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        CY_ThrowThingNumMenu->OpenExtraBagStore(fromSlot, static_cast<uint8_t>(head));
      }
      return;
    }
    return Call(ThrowThingNeighbours.ExtraBagStore, fromSlot, static_cast<uint8_t>(head), 1);
  }
  if (Source.Role == kRoleEquip && Target.Role == kRoleBag) {
    // An equipped item is named by the source's Role2, not by its cell number as elsewhere.
    if (EquipManage != nullptr) EquipManage->Unequip(Source.Role2, to);
    return;
  }
  if (fromBag && Target.Role == kRoleItemBank && itemId != 0) {
    if (LockRefuses(from)) return;
    if (ThingManage != nullptr && ThingManage->CheckSlotLocked(to, true, 0) != 0) return;
    const int head = HeadSlot(to, gx, gy, kCells);
    // A head off the grid does not end the drop: it goes on to DropOnWidget below.
    if (head != 0) {
      if (BankThingManage != nullptr) BankThingManage->DepositToCell(from, head);
      return;
    }
  }
  if (fromBag && (Target.Role == kRolePicnic || Target.Role == kRoleExpBox)) {
    return Call(Target.Role == kRolePicnic ? n.PicnicStore : n.ExpBoxStore, fromSlot, to);
  }
  // The windows that take an item on their own image (repair, material query, the stones,
  // the plier, forage) answer for their cells as for the window; any other cell takes
  // nothing.
  DropOnWidget(Drag, Source, Target);
}

// Asks one window after another whether the target belongs to it; the first that says yes ends the
// drop, even when the item is refused, so the order of the questions matters. DropOnCell also
// comes here with cells it has no rule for.
void TRe_ItemGridForm::DropOnWidget(TSe_DragItem& Drag, TCY_EquipImage& Source,
                                    TSe_GrBasic& Target) {
  auto& n = ItemRuleNeighbours;
  const bool fromBag = Source.Role == kRoleBag;
  const uint8_t slot = static_cast<uint8_t>(Source.Tag);
  const uint16_t itemId = fromBag ? BagItemIdAt(Source.Tag) : Source.ItemId;
  // 0 means that the widget is no hot key; any other value is the key that gets the item. The
  // auto-play questions below answer in the same way, but ignore items from outside the bag
  // without a notice.
  if (const int hotKey = Ask(n.HotKeySlotOf, 0, &Target); hotKey != 0) {
    if (RefuseUnlessBag(Source)) return;
    return Call(n.HotKeyPutItem, hotKey, itemId);
  }
  if (const int key = Ask(n.AutoPlayKeyOf, 0, &Target); key != 0) {
    if (fromBag) Call(n.AutoPlaySetItem, key, itemId);
    return;
  }
  if (const int unit = Ask(n.AutoPlayUnitOf, 0, &Target); unit != 0) {
    if (fromBag) Call(n.AutoPlaySetUseItem, unit, itemId);
    return;
  }
  if (Ask(n.IsRepairTarget, false, &Target)) {
    if (RefuseUnlessBag(Source)) return;
    return Call(n.RepairTake, slot, itemId);
  }
  if (Ask(n.IsMaterialQueryTarget, false, &Target)) {
    if (fromBag) Call(n.MaterialQueryTake, slot, itemId);
    return;
  }
  if (Ask(n.IsStoreTankWindow, false, &Target)) {
    // The drop hit the window rather than one of its cells, so cell 0 is passed where DropOnCell
    // passes the target's number.
    if (fromBag) Call(n.StoreTankStore, slot, 0);
    return;
  }
  if (Ask(n.IsStoneTarget, false, &Target)) {
    if (fromBag) Call(n.StoneTake, slot, itemId);
    return;
  }
  if (Ask(n.IsStoneCrystalTarget, false, &Target)) {
    // Only items with a crystal grade above 0 fit here; others are ignored silently.
    if (fromBag && TFItem::GetCrystalGrade(itemId) > 0) Call(n.StoneSetCrystal, slot, itemId);
    return;
  }
  if (Ask(n.IsPlierTarget, false, &Target)) {
    if (RefuseUnlessBag(Source)) return;
    if (TFItem::CrystalIndex(itemId) > 0) return Notice("此物品不可拆卸"_b5, 2000);
    return Call(n.PlierTake, slot, itemId);
  }
  if (Ask(n.IsForageTarget, false, &Target)) {
    if (RefuseUnlessBag(Source)) return;
    return Call(n.ForageTake, slot, itemId);
  }
  int32_t top = 0;
  // Called directly because the hook also hands back the window's top edge through `top`; an unset
  // hook must be ruled out first.
  if (n.VendingWindowTop && n.VendingWindowTop(&Target, top)) {
    if (RefuseUnlessBag(Source)) return;
    const int32_t y = MouseOf(Drag).Y - top;
    int row = 0;
    for (int i = 1; i <= kGoodsRows; ++i) {
      // Rows are 60 high and start 80 below the window's top: y 80 to 140 is row 1, 140 to 200 row
      // 2, up to 380 for row 5. On a shared edge such as 140 the later row wins, and a y outside
      // them all leaves row 0.
      if (y >= 60 * i + 20 && y <= 60 * i + 80) row = i;
    }
    if (FItem != nullptr && (FItem->GetFlags(itemId) & kNoSaleFlag) != 0) {
      return Notice(kNoticeNoSale, 2000);
    }
    if (!Ask(n.InOwnHome, false)) return Notice("你不是屋主，不能擺物品上來賣"_b5, 1000);
    if (Ask(n.VendingRowsFull, false)) return Notice(kNoticeFull, 1000);
    if (Larger1x1(itemId)) return Notice(kNoticeTooLarge, 1000);
    if (LockRefuses(Source.Tag)) return;
    if (TFItem::CrystalIndex(itemId) > 0) return Notice("此物品不得轉讓"_b5, 2000);
    if (TFItem::IsId39019(itemId) && !Ask(n.CupboardHasRoom, true)) {
      return Notice("您櫥櫃的空間已用完，無法再放入傢俱"_b5, 1500);
    }
    if (TFItem::IsVehicleCapsule(itemId)) return Notice("此物品無法存放置"_b5, 2000);
    // Nothing is put on sale yet: the entry window gets the bag slot and the row, which may be 0.
    return Call(n.OpenHouseStallEntry, slot, row);
  }
  // Any other widget takes nothing.
}

// Offers the drop to the home's floor, then applies the refusals of the home and the scene, and
// only then acts by source: bag items are dropped, equipped ones discarded, warehouse ones refused
// with a notice.
void TRe_ItemGridForm::DropOnWorld(TCY_EquipImage& Source) {
  auto& n = ItemRuleNeighbours;
  const bool fromBag = Source.Role == kRoleBag;
  const uint16_t itemId = fromBag ? BagItemIdAt(Source.Tag) : Source.ItemId;
  // The home's floor first: a selling utensil under the mouse takes any goods, which the
  // refusals of items that do not belong on the floor would otherwise turn away.
  if (Ask(n.HomeFloorDrop, false, Source.Role, static_cast<uint8_t>(Source.Tag))) return;
  if (fromBag && Ask(n.InOwnHome, false) && FItem != nullptr) {
    const int batch = FItem->GetMakeBatchKind(itemId);
    const bool special = TFItem::IsSpecialFurnitureA(itemId) || TFItem::IsSpecialFurnitureB(itemId);
    // Batch kind 0 and the special furniture may go on to the ordinary drop, as may kinds other
    // than the three refused below.
    if (batch != 0 && !special) {
      if (batch == 1) return Notice("一般物品不得丟在家裡地上"_b5, 3000);
      // The limit is 34 because this text is longer: its 20 bytes again leave 14 for the name.
      if (batch == 2) return Notice(NameNotice(itemId, "請放在工作平台中使用"_b5, 34), 3000);
      if (batch == 3) return Notice("小型零件不得丟在家裡地上"_b5, 3000);
    }
  }
  if (CurrentScene() == kPetlessScene) return Notice("此場景不可丟棄"_b5, 2000);
  if (fromBag) {
    const TThing* thing = BagThingAt(Source.Tag);
    // The bag is asked again at release, so a slot that holds nothing by now ends the drop
    // quietly.
    if (thing == nullptr || thing->Count == 0) return;
    if (SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr) {
        CY_ThrowThingNumMenu->OpenDrop(static_cast<uint8_t>(Source.Tag));
      }
      return;
    }
    if (IsFighting(g_Player)) return;
    // Only the low byte of Attr7 counts: 0x0100 lets the vehicle be dropped, 0x0101 refuses it.
    if (CategoryOf(itemId) == kVehicleCategory && (thing->Attr7 & 0xFF) != 0) {
      return Notice("此物品不可丟棄"_b5, 2000);
    }
    if (ThingManage != nullptr) ThingManage->DropItem(Source.Tag, 1, false);
    return;
  }
  if (Source.Role == kRoleEquip) {
    if (EquipManage != nullptr) EquipManage->DiscardEquipped(Source.Role2);
    return;
  }
  if (Source.Role == kRoleWarehouse) Notice("倉庫物品不得丟至地上！"_b5, 1500);
}
