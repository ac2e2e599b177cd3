#pragma once
// One item slot of the player's bag and of the player's other item stores (`TThing`), and
// the item record that every item message carries: the item id, a count and thirteen
// attribute values in 27 bytes. The bag, the stores, the equipment and the bank all read that
// record through ReadItemRecord.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TMessageView;

// The thirteen attribute values of an item, in record order.
struct TItemAttributes {
  uint8_t Condition = 0;  // 250 broken
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint32_t Attr6 = 0;
  uint16_t Attr7 = 0;
  uint16_t Attr8 = 0;
  double StartTime = 0;  // date-time the item's time limit runs from
  uint8_t ForgeLevel = 0;
  uint8_t Attr11 = 0;
  uint16_t LookItemId = 0;
  uint8_t SaddleLevel = 0;
  uint8_t Attr14 = 0;
  uint16_t Attr15 = 0;
};

// The width of the count in a record: 16 bits in the single-item messages, 8 in the lists.
enum class TItemCount : uint8_t { k8, k16 };

struct TItemRecordFields {
  uint16_t ItemId = 0;
  uint16_t Count = 0;
  TItemAttributes Attributes;
};

inline constexpr size_t kItemAttributeBytes = 27;

// Reads one item record at the message's cursor (30 bytes with an 8-bit count, 31 with a
// 16-bit one); a cut record marks the message short.
TItemRecordFields ReadItemRecord(TMessageView& message, TItemCount countWidth);
// Reads the 27-byte attribute block at the cursor.
TItemAttributes ReadItemAttributes(TMessageView& message);

inline constexpr uint8_t kBrokenCondition = 250;
inline constexpr uint8_t kStackLimit = 50;

class TThing {
 public:
  TThing() = default;
  explicit TThing(uint8_t slotNo) : SlotNo(slotNo) {}

  // Puts `count` pieces of an item here and answers how many it took. An empty slot takes
  // the id and its icon; a stackable item adds up to 50; any other item holds one piece
  // with the given attributes. A slot that holds another item takes nothing.
  int SetItem(uint16_t itemId, int count, const TItemAttributes& attributes);
  // Makes the slot hold what a list record says it holds, whatever it held before: a list
  // sent again must not add its pieces twice. The stall offer stays with the same item.
  // Answers the pieces taken, as SetItem.
  int PutListed(uint16_t itemId, int count, const TItemAttributes& attributes);
  // Takes up to `n` pieces out and answers how many; a slot left with none is cleared.
  int TakeCount(int n);
  void Clear();
  // The item's name from the item table; empty for an unknown or no item.
  std::string GetName() const;
  bool IsEmpty() const { return Count == 0; }

  // The player's stall offers of this slot.
  void SetItemStallMark(int32_t price);
  void SetUtensilStallMark(int32_t price);
  void ClearStallMark();

  uint16_t ItemId = 0;
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint8_t SlotNo = 0;
  uint8_t ItemStallMark = 0;
  int32_t StallPrice = 0;
  uint8_t UtensilStallMark = 0;
  uint8_t Count = 0;
  int32_t IconIndex = -1;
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
  // The offset pair (x in the high nibble, y in the low one) the server last applied to the
  // item here; a developer's tool.
  uint8_t Offsets = 0;

 private:
  void TakeAttributes(const TItemAttributes& attributes);
};

// The attributes a slot keeps beside its item id and count.
TItemAttributes AttributesOf(const TThing& t);

// A store of slots 1..N; slot 0 is never used.
template <size_t N>
struct TThingStore {
  TThingStore() {
    for (size_t n = 0; n <= N; ++n) Slots[n].SlotNo = static_cast<uint8_t>(n);
  }
  static constexpr int kSlots = static_cast<int>(N);
  static bool Holds(int slot) { return slot >= 1 && slot <= kSlots; }
  // The first empty slot; 0 when none.
  int FirstEmpty() const {
    for (int slot = 1; slot <= kSlots; ++slot)
      if (Slots[static_cast<size_t>(slot)].Count == 0) return slot;
    return 0;
  }
  // The first slot holding the item (with `below50`, one with fewer than 50); 0 when none.
  int FirstHolding(uint16_t itemId, bool below50) const {
    if (itemId == 0) return 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
      const TThing& t = Slots[static_cast<size_t>(slot)];
      if (t.ItemId == itemId && t.Count != 0 && (!below50 || t.Count < kStackLimit)) return slot;
    }
    return 0;
  }
  TThing& operator[](int slot) { return Slots[static_cast<size_t>(slot)]; }
  const TThing& operator[](int slot) const { return Slots[static_cast<size_t>(slot)]; }
  std::array<TThing, N + 1> Slots{};
};
