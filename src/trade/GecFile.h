#pragma once
// The gift card cache: for every gift exchange card (an item of category 40) the list of items
// it can be exchanged for, as the server last sent it, kept in memory and in Data\Gec.Dat.
//
// The file: count N (u16), then N card lists, each a card item id (u16, never 0), a version
// (u8), an entry count n (u8) and n entries of an item id (u16) and a quantity per card (u8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TGiftItemEntry {
  uint16_t ItemId = 0;
  uint8_t Quantity = 0;  // items per card spent
  bool operator==(const TGiftItemEntry&) const = default;
};

// One card's list; a card id of 0 marks a free entry of the cache.
struct GiftItemData {
  uint16_t CardId = 0;
  uint8_t Version = 0;
  std::vector<TGiftItemEntry> Entries;
  bool operator==(const GiftItemData&) const = default;
};

inline constexpr const char* kGecFile = "Data\\Gec.Dat";
// The largest file the format can hold: 65,535 lists of 255 entries each.
inline constexpr size_t kGecMostFileBytes = 2 + 65535 * (4 + 255 * 3);
inline constexpr size_t kGecMostEntries = 255;

struct TGecRead {
  std::vector<GiftItemData> Lists;
  // False when the bytes ended inside a list (or the count named more lists than the bytes
  // hold): the lists before the fault are kept, the rest is dropped.
  bool Whole = true;
};

// The lists of a file's bytes, in file order. A list whose card id is 0 is not kept.
TGecRead ReadGecBytes(std::string_view bytes);
// The bytes of a file holding the lists with a card id, in order (entries past 255 left out).
std::string GecFileBytes(const std::vector<GiftItemData>& lists);

// The cache with its confirmed flags: a card's list is offered only once the server confirmed
// its version during the current scene.
class TGiftCardCache {
 public:
  // Reads Data\Gec.Dat (a missing file: an empty cache; a damaged one keeps the lists read
  // before the fault and writes one error-log line); every confirmed flag cleared.
  void LoadGecFile();
  // Rewrites Data\Gec.Dat through a temporary file and a rename, without the freed entries;
  // false and one error-log line when it could not be written.
  bool SaveGecFile() const;

  // The entry (0-based) of a card, or -1.
  int Find(uint16_t cardId) const;
  bool Confirmed(int entry) const;
  void Confirm(int entry);
  void ClearConfirmed();
  const std::vector<GiftItemData>& Lists() const { return lists_; }
  void SetLists(std::vector<GiftItemData> lists);

  // A version list (card id, version): entries no pair names are freed (in memory only);
  // answers the card ids that are new or changed, in the received order.
  struct TVersion {
    uint16_t CardId = 0;
    uint8_t Version = 0;
  };
  std::vector<uint16_t> OnVersionList(const std::vector<TVersion>& versions);
  // Full lists: each replaces the card's entry, else fills the first free entry, else is
  // appended; each is confirmed. The caller rewrites the file afterwards.
  void OnFullLists(const std::vector<GiftItemData>& lists);

 private:
  std::vector<GiftItemData> lists_;
  std::vector<uint8_t> confirmed_;
};
