#pragma once
// The lucky-bag contents cache: what the server said each lucky bag (an item of category 41)
// holds, kept in memory and in Data\Lbd.dat, so that the item mall can list a bag's contents.
// A bag whose contents the server has not sent or confirmed since the last load is asked for
// with 91/1 (at most once a second); 91/2 answers with the contents or with the bag id alone
// (the cached contents are current).
//
// The file: count N (u16), N item counts (u8), then N records of bag id (u16), version (u8)
// and that bag's items, each an item id (u16) and a count (u8).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

class TFConnect;

struct CJ_rLuckyBagItem {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  bool operator==(const CJ_rLuckyBagItem&) const = default;
};

struct CJ_rLuckyBagData {
  uint16_t BagId = 0;  // 0: a free entry
  uint8_t Version = 0;
  std::vector<CJ_rLuckyBagItem> Items;
  bool operator==(const CJ_rLuckyBagData&) const = default;
};

using CJ_RDynLuckyBagData = std::vector<CJ_rLuckyBagData>;

inline constexpr const char* kLuckyBagFile = "Data\\Lbd.dat";
inline constexpr uint8_t kLuckyBagMajor = 91;
inline constexpr uint8_t kLuckyBagRequestSub = 1;
inline constexpr uint8_t kLuckyBagReplySub = 2;
inline constexpr uint8_t kLuckyBagCategory = 41;
// A bag's item count is one byte in the file.
inline constexpr size_t kLuckyBagMostItems = 255;
// The largest file the format can hold: 65,535 bags of 255 items each.
inline constexpr size_t kLuckyBagMostFileBytes = 2 + 65535 * (1 + 3 + kLuckyBagMostItems * 3);
// Asks for one bag at most this often.
inline constexpr uint32_t kLuckyBagRequestMs = 1000;

// The bytes of a whole file, or nothing when they are cut or run on past the last record.
std::optional<CJ_RDynLuckyBagData> ReadLuckyBagBytes(std::string_view bytes);
// The entries with a bag id, in entry order (a bag's items beyond 255 left out); no bytes at
// all when none has an id.
std::string LuckyBagFileBytes(const CJ_RDynLuckyBagData& entries);

class TReadLuckyBag {
 public:
  // Empties the cache, then reads Data\Lbd.dat when it exists; a damaged file leaves the
  // cache empty and one error-log line.
  void Load();
  // Rewrites Data\Lbd.dat whole (nothing while there are no entries at all); false and one
  // error-log line when it could not be written.
  bool Save() const;
  // The entry of a bag, or -1.
  int FindBag(uint16_t bagId) const;
  // True when the bag's contents are current; otherwise asks the server (paced) and answers
  // false. False for an item that is no lucky bag.
  bool EnsureContents(uint16_t itemId);
  const CJ_RDynLuckyBagData& CopyEntries() const { return entries_; }
  bool Confirmed(int entry) const;
  uint16_t PendingBagId() const { return pendingBagId_; }
  uint8_t PendingVersion() const { return pendingVersion_; }
  // Load again; the pending values and the pacing start afresh.
  void Reload();
  // 91/2: the bag id alone (no contents) confirms the cached entry; a version byte and
  // items (three bytes each, at most 255 kept) replace the bag's contents.
  void OnMessage(uint16_t bagId, std::string_view contents);

 private:
  CJ_RDynLuckyBagData entries_;
  std::vector<uint8_t> confirmed_;
  std::map<uint16_t, int> index_;
  uint16_t pendingBagId_ = 0;
  uint8_t pendingVersion_ = 0;
  platform::TDateTime lastRequest_ = 0;
};

extern TReadLuckyBag* ReadLuckyBag;

// The creation-table entry that makes and loads the cache, and its reload when the work
// windows close.
void InstallReadLuckyBag();
// 91/1 and 91/2.
void InstallLuckyBagMessages(TFConnect& connect);
