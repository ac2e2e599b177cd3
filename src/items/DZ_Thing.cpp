/*
 * Decodes item records from server messages and keeps the contents of one item slot. A record read
 * by ReadItemRecord reaches a slot through SetItem, which adds to what is there, or PutListed,
 * which replaces it. Count alone decides whether a slot is empty, so every path down to zero ends
 * in Clear.
 */
#include "items/DZ_Thing.h"

#include <algorithm>

#include "items/AC_Item.h"
#include "net/DZ_BasicConnect.h"

// Each read moves the cursor, so the order of these lines is the record layout: swapping two
// fields of different width shifts every value between them.
TItemAttributes ReadItemAttributes(TMessageView& message) {
  TItemAttributes a;
  a.Condition = message.ReadByte();
  a.Attr2 = message.ReadByte();
  a.Attr3 = message.ReadByte();
  a.Attr6 = static_cast<uint32_t>(message.ReadLong());
  a.Attr7 = message.ReadWord();
  a.Attr8 = message.ReadWord();
  a.StartTime = message.ReadDouble();
  a.ForgeLevel = message.ReadByte();
  a.Attr11 = message.ReadByte();
  a.LookItemId = message.ReadWord();
  a.SaddleLevel = message.ReadByte();
  a.Attr14 = message.ReadByte();
  a.Attr15 = message.ReadWord();
  return a;
}

TItemRecordFields ReadItemRecord(TMessageView& message, TItemCount countWidth) {
  TItemRecordFields r;
  r.ItemId = message.ReadWord();
  // A wrong width here would start the attribute block one byte off.
  r.Count = countWidth == TItemCount::k16 ? message.ReadWord() : message.ReadByte();
  r.Attributes = ReadItemAttributes(message);
  return r;
}

int TThing::SetItem(uint16_t itemId, int count, const TItemAttributes& attributes) {
  if (itemId == 0 || count < 1) return 0;
  if (Count == 0) {
    Clear();
    ItemId = itemId;
    IconIndex = FItem ? FItem->GetIconIndex(itemId) : -1;
  } else if (ItemId != itemId) {
    return 0;
  }
  if (FItem && FItem->IsStackable(itemId)) {
    // With 45 held and 10 offered, 5 are taken and the caller still has 5 to place. Attributes are
    // not stored for a stackable item.
    const int added = std::min(count, kStackLimit - static_cast<int>(Count));
    if (added <= 0) return 0;
    Count = static_cast<uint8_t>(Count + added);
    return added;
  }
  Count = 1;
  TakeAttributes(attributes);
  return 1;
}

int TThing::PutListed(uint16_t itemId, int count, const TItemAttributes& attributes) {
  // Copied first because Clear wipes the stall marks and the price too.
  const TThing before = *this;
  Clear();
  const int taken = SetItem(itemId, count, attributes);
  if (taken > 0 && ItemId == before.ItemId) {
    ItemStallMark = before.ItemStallMark;
    UtensilStallMark = before.UtensilStallMark;
    StallPrice = before.StallPrice;
  }
  return taken;
}

void TThing::TakeAttributes(const TItemAttributes& a) {
  // Values above 250 are stored as 250, so a broken piece has one value to compare with.
  Condition = std::min(a.Condition, kBrokenCondition);
  Attr2 = a.Attr2;
  Attr3 = a.Attr3;
  Attr6 = a.Attr6;
  Attr7 = a.Attr7;
  Attr8 = a.Attr8;
  StartTime = a.StartTime;
  ForgeLevel = a.ForgeLevel;
  Attr11 = a.Attr11;
  LookItemId = a.LookItemId;
  SaddleLevel = a.SaddleLevel;
  Attr14 = a.Attr14;
  Attr15 = a.Attr15;
}

int TThing::TakeCount(int n) {
  if (n <= 0 || Count == 0) return 0;
  const int taken = std::min(n, static_cast<int>(Count));
  Count = static_cast<uint8_t>(Count - taken);
  if (Count == 0) Clear();
  return taken;
}

void TThing::Clear() {
  // Kept aside because the assignment below resets every field, the slot number included.
  const uint8_t slot = SlotNo;
  *this = TThing(slot);
}

std::string TThing::GetName() const {
  if (ItemId == 0 || !FItem) return {};
  return FItem->GetName(ItemId);
}

void TThing::SetItemStallMark(int32_t price) {
  ItemStallMark = 1;
  StallPrice = price;
}

void TThing::SetUtensilStallMark(int32_t price) {
  UtensilStallMark = 1;
  StallPrice = price;
}

void TThing::ClearStallMark() {
  ItemStallMark = 0;
  StallPrice = 0;
}

// The reverse of TakeAttributes: a new attribute has to be added to both.
TItemAttributes AttributesOf(const TThing& t) {
  TItemAttributes a;
  a.Condition = t.Condition;
  a.Attr2 = t.Attr2;
  a.Attr3 = t.Attr3;
  a.Attr6 = t.Attr6;
  a.Attr7 = t.Attr7;
  a.Attr8 = t.Attr8;
  a.StartTime = t.StartTime;
  a.ForgeLevel = t.ForgeLevel;
  a.Attr11 = t.Attr11;
  a.LookItemId = t.LookItemId;
  a.SaddleLevel = t.SaddleLevel;
  a.Attr14 = t.Attr14;
  a.Attr15 = t.Attr15;
  return a;
}
