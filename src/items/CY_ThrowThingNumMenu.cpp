/*
 * Collects a piece count for an item operation and hands the operation on once the count is
 * confirmed. An opener records the kind with its slots or its item, in many cases with a proposed
 * count worked out from what the slots hold; Confirm then reads the count field back, checks it by
 * kind and passes it to ThingManage or to an entry of ThrowThingNeighbours. Some openers only fill
 * the fields and leave the box as it is, so Confirm works from the recorded fields and not from
 * the box being visible. Slots are kept as numbers, so their contents are read again wherever they
 * matter.
 */
#include "items/CY_ThrowThingNumMenu.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "platform/display.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"

TThrowThingNeighbours ThrowThingNeighbours;
TCY_ThrowThingNumMenu* CY_ThrowThingNumMenu = nullptr;

namespace {

constexpr int32_t kNoticeMs = 2000;
constexpr int kStoreLimit = 255;
constexpr int kStallLimit = 50;
constexpr uint8_t kFromWarehouse = 1;
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

void ThrowThingNumMenuNotice(const std::string& text) {
  SystemNotice(text, kNoticeMs);
}

// An absent store, a slot number out of range and a count of 0 all give the empty holding, so an
// item id left behind in a cell with no pieces is not reported.
TSlotHolding BagHolding(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return {};
  const TThing& t = PlayerStores->Bag[slot];
  return t.Count == 0 ? TSlotHolding{} : TSlotHolding{t.ItemId, t.Count};
}

TSlotHolding WarehouseHolding(uint8_t slot) {
  return Ask(ThrowThingNeighbours.WarehouseSlot, TSlotHolding{}, slot);
}

TSlotHolding ExtraBagHolding(uint8_t slot) {
  return Ask(ThrowThingNeighbours.ExtraBagSlot, TSlotHolding{}, slot);
}

// Room left on a stack of `count`, never below none.
int RoomOn(int count) {
  // Without the floor, a stack already over the limit would give a negative room, and the std::min
  // in the callers would pass that on as the proposal.
  return std::max(0, int{kStackLimit} - count);
}

// The count field's value: digits only and within 32 bits, else none. A long string of
// digits is no number rather than a count that wrapped.
bool ReadCount(const std::string& text, int64_t& count) {
  // Ten digits is the length of 2147483647, and even 9999999999 fits the 64-bit sum, so the loop
  // cannot overflow; the range test after it then refuses values such as 2147483648. On failure
  // count keeps the caller's value.
  if (text.empty() || text.size() > 10) return false;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<int32_t>::max()) return false;
  count = value;
  return true;
}

// The slot is range-checked before it indexes BagLocks, so any number may be passed, even one that
// belongs to another store.
bool VehicleBearing(int bagSlot) {
  return PlayerStores && TThingStore<kBagSlots>::Holds(bagSlot) &&
         PlayerStores->BagLocks[static_cast<size_t>(bagSlot)].VehicleCell != 0;
}

}  // namespace

TCY_ThrowThingNumMenu::TCY_ThrowThingNumMenu() {
  Name = "TCY_ThrowThingNumMenu";
  // The box is centred in the frame and starts hidden until an opener shows it.
  SetPicture("Form_ThrowThing", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  CountField = TSe_GrBasic::Create<TSe_Editor>(*this);
  CountField->SetPicture("Panel26", 64, 33, 81, 15, false, 0, 0, 0, 0);
  CountField->SetCharFilter(TSe_Editor::kDigitsOnly);
  CountField->SetAlignment(TSe_Editor::kAlignRight);
  CountField->InputColor = kCountColor;
  CountField->Layout();
  MakePictureButton(*this, "btn_ok_1", 34, 59, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "btn_Cancel_1", 119, 59, 56, 20, [this] { Hide(); });
  // The left arrow raises the count and the right arrow lowers it.
  MakePictureButton(*this, "Btn_ArrowL_5", 37, 32, 17, 17, [this] { CountUp(); });
  MakePictureButton(*this, "Btn_ArrowR_5", 155, 32, 17, 17, [this] { CountDown(); });
}

TCY_ThrowThingNumMenu::~TCY_ThrowThingNumMenu() {
  // The global is cleared only if it still points at this box, so destroying an older one does not
  // drop a newer one.
  if (CY_ThrowThingNumMenu == this) CY_ThrowThingNumMenu = nullptr;
}

void TCY_ThrowThingNumMenu::Show() {
  TSe_Form::Show();
  // Only an empty field is filled, which keeps the proposal Open has just written.
  if (CountField->Text.empty()) CountField->SetText("1");
}

void TCY_ThrowThingNumMenu::SetCount(int64_t count) {
  // The clamp to 0..2147483647 keeps the written text within what ReadCount accepts, so a count
  // set here can be read back.
  CountField->SetText(std::to_string(std::clamp<int64_t>(count, 0, kMaxCount)));
}

// With 30 pieces to move and room for 12 on the target stack the proposal is 12; with the target
// empty it is all 30. The equipment test looks at the item already in the target slot.
int TCY_ThrowThingNumMenu::ProposedCount(int sourceCount, const TSlotHolding& onto) {
  if (onto.ItemId == 0 || onto.Count == 0) return sourceCount;
  if (FItem && FItem->IsEquipment(onto.ItemId)) return 0;
  return std::min(sourceCount, RoomOn(onto.Count));
}

void TCY_ThrowThingNumMenu::Open(uint8_t kind, uint8_t source, uint8_t target, int64_t count,
                                 bool show) {
  Kind = kind;
  SourceSlot = source;
  TargetSlot = target;
  // The count goes in before Show, which would otherwise find an empty field and put 1 there.
  SetCount(count);
  if (show) Show();
}

void TCY_ThrowThingNumMenu::OpenMoveInBag(uint8_t source, uint8_t target) {
  // Each refusal returns before a field is written, so the operation recorded earlier stays as it
  // was.
  if (!ThingManage || ThingManage->CheckSlotLocked(source, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(source)) return ThrowThingNumMenuNotice(notice::kItemLocked);
  if (VehicleBearing(source)) return ThrowThingNumMenuNotice("請先將東西收起來，才可以存入！"_b5);
  // Confirm compares this id with what the slot holds by then, so it has to be taken when the box
  // opens.
  ItemId = BagHolding(source).ItemId;
  Open(kMoveInBag, source, target, ProposedCount(BagHolding(source).Count, BagHolding(target)),
       true);
}

void TCY_ThrowThingNumMenu::OpenDrop(uint8_t slot) {
  ItemId = BagHolding(slot).ItemId;
  Open(kDrop, slot, 0, BagHolding(slot).Count, true);
}

void TCY_ThrowThingNumMenu::OpenUse(uint8_t slot, int count) {
  ItemId = BagHolding(slot).ItemId;
  Open(kUse, slot, 0, count, false);
}

void TCY_ThrowThingNumMenu::OpenStorePurchase(uint16_t itemId) {
  // Open is bypassed, so the count field keeps its last text and Show supplies 1 only when it is
  // empty. The slots are not used by this kind.
  Kind = kStorePurchase;
  ItemId = itemId;
  Show();
}

void TCY_ThrowThingNumMenu::OpenStallPurchase() {
  // No item id is recorded, since the stall purchase is passed the count alone.
  Open(kStallPurchase, 0, 0, Ask(ThrowThingNeighbours.StallSelectedCount, 0), true);
}

void TCY_ThrowThingNumMenu::OpenRecycle(uint8_t slot) {
  // The same slot number can mean a bag cell or a warehouse cell, so the source must be asked
  // before the holding is read.
  const bool warehouse = Ask(ThrowThingNeighbours.RecycleSource, uint8_t{0}) == kFromWarehouse;
  Open(kRecycle, slot, 0, (warehouse ? WarehouseHolding(slot) : BagHolding(slot)).Count, true);
}

void TCY_ThrowThingNumMenu::OpenWarehouseTakeOut(uint8_t warehouseSlot, uint8_t bagSlot) {
  Open(kWarehouseTakeOut, warehouseSlot, bagSlot,
       ProposedCount(WarehouseHolding(warehouseSlot).Count, BagHolding(bagSlot)), false);
}

void TCY_ThrowThingNumMenu::OpenWarehouseStore(uint8_t bagSlot, uint8_t warehouseSlot) {
  Open(kWarehouseStore, bagSlot, warehouseSlot,
       ProposedCount(BagHolding(bagSlot).Count, WarehouseHolding(warehouseSlot)), false);
}

void TCY_ThrowThingNumMenu::OpenWarehouseMove(uint8_t source, uint8_t target) {
  // The vehicle test reads the bag slot with the source's number.
  if (VehicleBearing(source)) return ThrowThingNumMenuNotice("請先將東西收起來，才可以存入！"_b5);
  Open(kWarehouseMove, source, target,
       ProposedCount(WarehouseHolding(source).Count, WarehouseHolding(target)), false);
}

void TCY_ThrowThingNumMenu::OpenExtraBagTakeOut(uint8_t extraSlot, uint8_t bagSlot) {
  // RoomOn is used directly here: an empty target has a count of 0, which makes the room a full
  // stack, so the proposal is capped at kStackLimit where ProposedCount would offer the whole
  // source.
  Open(kExtraBagTakeOut, extraSlot, bagSlot,
       std::min(ExtraBagHolding(extraSlot).Count, RoomOn(BagHolding(bagSlot).Count)), false);
}

void TCY_ThrowThingNumMenu::OpenExtraBagStore(uint8_t bagSlot, uint8_t extraSlot) {
  Open(kExtraBagStore, bagSlot, extraSlot,
       std::min(BagHolding(bagSlot).Count, RoomOn(ExtraBagHolding(extraSlot).Count)), false);
}

void TCY_ThrowThingNumMenu::OpenExtraBagMove(uint8_t source, uint8_t target) {
  Open(kExtraBagMove, source, target,
       std::min(ExtraBagHolding(source).Count, RoomOn(ExtraBagHolding(target).Count)), false);
}

void TCY_ThrowThingNumMenu::OpenPointsShopPurchase(uint16_t itemId, int32_t extra) {
  Kind = kPointsShopPurchase;
  ItemId = itemId;
  Extra = extra;
}

void TCY_ThrowThingNumMenu::CountUp() {
  int64_t count = 0;
  // The result is ignored on purpose: unreadable text leaves count at 0, so the field becomes 1.
  // At 2147483647 the 64-bit sum does not wrap and SetCount clamps it back.
  ReadCount(CountField->Text, count);
  SetCount(count + 1);
}

void TCY_ThrowThingNumMenu::CountDown() {
  int64_t count = 0;
  ReadCount(CountField->Text, count);
  SetCount(std::max<int64_t>(count - 1, 0));
}

void TCY_ThrowThingNumMenu::AskRecycle(int count) {
  // The source is asked again because only the slot number was kept when the box opened.
  const bool warehouse = Ask(ThrowThingNeighbours.RecycleSource, uint8_t{0}) == kFromWarehouse;
  const TSlotHolding piece = warehouse ? WarehouseHolding(SourceSlot) : BagHolding(SourceSlot);
  if (piece.ItemId == 0 || piece.Count == 0 || count == 0) return;
  // The question is answered through callbacks that carry no count, so the count is handed over
  // before it is asked.
  Call(ThrowThingNeighbours.RememberRecycleCount, count);
  std::string text;
  const uint16_t index = FItem ? FItem->IndexOfId(piece.ItemId) : 0;
  const TItemRecord item = index != 0 ? FItem->Record(index) : TItemRecord{};
  // The order decides the wording. An item with SubIndex 2 and a compound value above 0 is
  // announced as recycled, even if it is also rented; with SubIndex 1 the rental test comes next,
  // and whatever is left is announced as destroyed for good.
  if (item.SubIndex > 1 && item.CompoundValue != 0)
    text = "此物品將被#R#B回收再生/#R/#B, 確定嗎? "_b5;
  else if (TFItem::GetRentedUtensilKind(piece.ItemId) != 0)
    text = "此物品將被#R#B直接銷毀/#R/#B, 且視為放棄租用期限, 確定嗎? "_b5;
  else
    text = "此物品將被#R#B直接銷毀/#R/#B, 且無法再生, 確定嗎? "_b5;
  Call(
      ItemUseNeighbours.AskQuestion, text, [] { Call(ThrowThingNeighbours.ConfirmRecycle); },
      [] { Call(ThrowThingNeighbours.CancelRecycle); });
}

void TCY_ThrowThingNumMenu::Confirm() {
  int64_t value = 0;
  // Unreadable text is replaced by 0 and the box stays open for another try.
  if (!ReadCount(CountField->Text, value)) {
    CountField->SetText("0");
    return;
  }
  const int count = static_cast<int>(value);
  // The purchases need their window still shown and a count within the limit: 255 passes for the
  // store and the points shop, 50 for the stall. A refusal returns without hiding the box.
  switch (Kind) {
    case kStorePurchase:
      if (!Ask(ThrowThingNeighbours.StoreShown, false) || count > kStoreLimit) return;
      break;
    case kStallPurchase:
      if (!Ask(ThrowThingNeighbours.StallShown, false) || count > kStallLimit) return;
      break;
    case kPointsShopPurchase:
      if (!Ask(ThrowThingNeighbours.PointsShopShown, false) || count > kStoreLimit) return;
      break;
    default:
      break;
  }
  if (Kind >= kMoveInBag && Kind <= 5) {
    // The bag is read again because the stack may have shrunk since the box opened: 8 typed
    // against a stack now down to 5 is refused.
    const TSlotHolding source = BagHolding(SourceSlot);
    if (count > source.Count) return;
    // The requests name only the slot: one that took another item while the box was open
    // would move, drop or use that item instead.
    if (Kind <= kUse && source.ItemId != ItemId) return;
  } else if (count <= 0) {
    return;
  }
  switch (Kind) {
    case kMoveInBag:
      if (ThingManage) ThingManage->MoveItem(SourceSlot, count, false, TargetSlot);
      break;
    case kDrop:
      if (ThingManage) ThingManage->DropItem(SourceSlot, count, false);
      break;
    case kUse:
      if (ThingManage)
        ThingManage->UseItem(SourceSlot, static_cast<uint8_t>(count),
                             Ask(ThrowThingNeighbours.CharacterPage, uint8_t{0}), 0, false);
      break;
    case kStorePurchase:
      Call(ThrowThingNeighbours.StorePurchase, ItemId, count);
      break;
    case kStallPurchase:
      Call(ThrowThingNeighbours.StallPurchase, count);
      break;
    case kRecycle:
      AskRecycle(count);
      break;
    case kWarehouseTakeOut:
      Call(ThrowThingNeighbours.WarehouseTakeOut, SourceSlot, TargetSlot, count);
      break;
    case kWarehouseStore:
      Call(ThrowThingNeighbours.WarehouseStore, SourceSlot, TargetSlot, count);
      break;
    case kWarehouseMove:
      Call(ThrowThingNeighbours.WarehouseMove, SourceSlot, TargetSlot, count);
      break;
    case kExtraBagTakeOut:
      Call(ThrowThingNeighbours.ExtraBagTakeOut, SourceSlot, TargetSlot, count);
      break;
    case kExtraBagStore:
      Call(ThrowThingNeighbours.ExtraBagStore, SourceSlot, TargetSlot, count);
      break;
    case kExtraBagMove:
      Call(ThrowThingNeighbours.ExtraBagMove, SourceSlot, TargetSlot, count);
      break;
    case kPointsShopPurchase:
      Call(ThrowThingNeighbours.PointsShopPurchase, ItemId, Extra, count);
      break;
    default:
      break;
  }
  // Reached once the operation has been passed on; the early returns above skip it and leave the
  // count in place for correction.
  Hide();
}

void InstallThrowThingNumMenu() {
  SetLoaderMaker("TCY_ThrowThingNumMenu",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                // The loader receives ownership of the box, while the global is
                                // only a plain pointer to it; the second function resets that
                                // pointer.
                                auto window = std::make_unique<TCY_ThrowThingNumMenu>();
                                CY_ThrowThingNumMenu = window.get();
                                return window;
                              },
                              [] { CY_ThrowThingNumMenu = nullptr; }});
}
