/*
 * Builds the binary messages that describe items: bag, equipment and bank lists, single added or
 * gained items, and things on the ground. Each message starts with two bytes, major and sub, and a
 * byte writer then appends fixed-width fields to the same string. Lists carry no entry count, so
 * an empty one is just the two head bytes, and a field added, dropped or moved shifts everything
 * after it.
 */
#include "peer/ItemMessageWriters.h"

#include <bit>

#include "net/MessageMajors.h"
#include "support/ByteStream.h"

namespace peer {
namespace {

// The braces make a string of these two characters; parentheses would select the
// count-and-character constructor.
std::string ItemMessageWritersHead(uint8_t sub) {
  return std::string{kItemMajor, static_cast<char>(sub)};
}

// Sends the bit pattern unchanged, low 32 bits first, then the high 32.
void PutDouble(TByteWriter& w, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  w.PutU32(static_cast<uint32_t>(bits));
  w.PutU32(static_cast<uint32_t>(bits >> 32));
}

}  // namespace

// Always 27 bytes, so a bag record is 31: slot 1, id 2, count 1, then these.
std::string ItemAttributeBytes(const TItemSpec& item) {
  std::string out;
  TByteWriter w(out);
  w.PutU8(item.Condition);
  w.PutU8(item.Attr2);
  w.PutU8(item.Attr3);
  w.PutU32(item.Attr6);
  w.PutU16(item.Attr7);
  w.PutU16(item.Attr8);
  PutDouble(w, item.StartTime);
  w.PutU8(item.ForgeLevel);
  w.PutU8(item.Attr11);
  w.PutU16(item.LookItemId);
  w.PutU8(item.SaddleLevel);
  w.PutU8(item.Attr14);
  w.PutU16(item.Attr15);
  return out;
}

std::string BagListMessage(const std::vector<TItemSpec>& items) {
  std::string out = ItemMessageWritersHead(5);
  TByteWriter w(out);
  for (const TItemSpec& item : items) {
    w.PutU8(item.Slot);
    w.PutU16(item.Id);
    // Only the low byte of the count is sent: 300 would go out as 44.
    w.PutU8(static_cast<uint8_t>(item.Count));
    w.PutBytes(ItemAttributeBytes(item));
  }
  return out;
}

std::string ItemAddedMessage(const TItemSpec& item) {
  std::string out = BagListMessage({item});
  // The layout is that of a one-item bag list; only the sub changes, from 5 to 8.
  out[1] = 8;
  return out;
}

std::string GainedItemMessage(const TItemSpec& item, bool treasure) {
  std::string out = ItemMessageWritersHead(treasure ? 68 : 6);
  TByteWriter w(out);
  w.PutU16(item.Id);
  // Here the count takes two bytes, and no slot is sent.
  w.PutU16(item.Count);
  w.PutBytes(ItemAttributeBytes(item));
  return out;
}

std::string SmallItemListMessage(uint8_t sub, const std::vector<TItemSpec>& items) {
  std::string out = ItemMessageWritersHead(sub);
  TByteWriter w(out);
  for (const TItemSpec& item : items) {
    w.PutU8(item.Slot);
    w.PutU16(item.Id);
    w.PutU8(static_cast<uint8_t>(item.Count));
    w.PutU8(item.Condition);
    w.PutU8(item.Attr2);
    w.PutU8(item.Attr3);
  }
  return out;
}

// These 21-byte records hold neither slot nor count, and leave out Attr6, Attr8 and Attr15.
std::string EquipmentListMessage(const std::vector<TItemSpec>& items) {
  std::string out = ItemMessageWritersHead(11);
  TByteWriter w(out);
  for (const TItemSpec& item : items) {
    w.PutU16(item.Id);
    w.PutU8(item.Condition);
    w.PutU8(item.Attr2);
    w.PutU8(item.Attr3);
    w.PutU16(item.Attr7);
    PutDouble(w, item.StartTime);
    w.PutU8(item.ForgeLevel);
    w.PutU8(item.Attr11);
    w.PutU16(item.LookItemId);
    w.PutU8(item.SaddleLevel);
    w.PutU8(item.Attr14);
  }
  return out;
}

namespace {

// Holds the same attributes as ItemAttributeBytes, but Attr6 and Attr8 come last, so that function
// can't be used here.
void PutBankRecord(TByteWriter& w, const TItemSpec& item) {
  w.PutU16(item.Id);
  w.PutU8(static_cast<uint8_t>(item.Count));
  w.PutU8(item.Condition);
  w.PutU8(item.Attr2);
  w.PutU8(item.Attr3);
  w.PutU16(item.Attr7);
  PutDouble(w, item.StartTime);
  w.PutU8(item.ForgeLevel);
  w.PutU8(item.Attr11);
  w.PutU16(item.LookItemId);
  w.PutU8(item.SaddleLevel);
  w.PutU8(item.Attr14);
  w.PutU16(item.Attr15);
  w.PutU32(item.Attr6);
  w.PutU16(item.Attr8);
}

}  // namespace

std::string BankListMessage(const std::vector<TItemSpec>& items) {
  // The head is spelled out because the helper would put the item major in front; this major is
  // 30.
  std::string out{'\x1E', '\x01'};
  TByteWriter w(out);
  for (const TItemSpec& item : items) {
    w.PutU8(item.Slot);
    PutBankRecord(w, item);
  }
  return out;
}

// Unlike a list entry, the single record has no slot byte before it.
std::string BankRecordMessage(const TItemSpec& item) {
  std::string out{'\x1E', '\x02'};
  TByteWriter w(out);
  PutBankRecord(w, item);
  return out;
}

// Each entry takes 15 bytes, whatever its kind.
std::string GroundListMessage(const std::vector<TGroundSpec>& entries) {
  std::string out = ItemMessageWritersHead(4);
  TByteWriter w(out);
  for (const TGroundSpec& g : entries) {
    w.PutU8(g.Kind);
    w.PutU16(g.Index);
    w.PutI32(g.IdOrAmount);
    w.PutU16(g.X);
    w.PutU16(g.Y);
    w.PutI32(g.Value);
  }
  return out;
}

}  // namespace peer
