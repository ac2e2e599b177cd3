#pragma once
// Writers of the item messages, for the tests, the fuzz corpora and the demo peer: of major
// 23 the bag list and the added item (31-byte bag records), the gained item (16-bit count),
// the store lists (7-byte small records), the equipment list (21-byte records) and the
// ground list (15-byte records); of major 30 the bank list (31-byte entries). Each returns
// the whole message, major byte first.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// An item with the attribute values of its 27-byte block.
struct TItemSpec {
  uint8_t Slot = 0;
  uint16_t Id = 0;
  uint16_t Count = 1;
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint32_t Attr6 = 0;
  uint16_t Attr7 = 0;
  uint16_t Attr8 = 0;
  double StartTime = 0;
  uint8_t ForgeLevel = 0;
  uint8_t Attr11 = 0;
  uint16_t LookItemId = 0;
  uint8_t SaddleLevel = 0;
  uint8_t Attr14 = 0;
  uint16_t Attr15 = 0;
};

struct TGroundSpec {
  uint8_t Kind = 1;
  uint16_t Index = 0;
  int32_t IdOrAmount = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  int32_t Value = 0;
};

// The 27-byte attribute block of an item.
std::string ItemAttributeBytes(const TItemSpec& item);
// 23/5: bag records (slot, id, 8-bit count, attributes).
std::string BagListMessage(const std::vector<TItemSpec>& items);
// 23/8: one bag record.
std::string ItemAddedMessage(const TItemSpec& item);
// 23/6, or 23/68 from a treasure: id, 16-bit count, attributes.
std::string GainedItemMessage(const TItemSpec& item, bool treasure = false);
// 23/43, 47 or 61: small records (slot, id, count, condition, attribute bytes 2 and 3).
std::string SmallItemListMessage(uint8_t sub, const std::vector<TItemSpec>& items);
// 23/11: equipment records (id, e1..e10; the equipment slot comes from the item table).
std::string EquipmentListMessage(const std::vector<TItemSpec>& items);
// 30/1: the whole bank, entries of a slot and a bank record (id, 8-bit count, then the
// thirteen values in the bank's wire order: three bytes, a word, the start time, two bytes, the
// look item, two bytes, a word, a long and a last word).
std::string BankListMessage(const std::vector<TItemSpec>& items);
// 30/2: one bank record, placed where it fits.
std::string BankRecordMessage(const TItemSpec& item);
// 23/4: ground records.
std::string GroundListMessage(const std::vector<TGroundSpec>& entries);

}  // namespace peer
