/*
 * Turns card lists into file bytes and back, and keeps them in memory beside a flag per list.
 * LoadGecFile fills the cache through ReadGecBytes and SetLists; SaveGecFile writes it out through
 * GecFileBytes. When the server's versions arrive, OnVersionList frees unnamed entries and answers
 * which cards to fetch, and OnFullLists stores the fetched lists. lists_ and confirmed_ run in
 * parallel, so whatever changes the length of one must change the other.
 */
#include "trade/GecFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"

TGecRead ReadGecBytes(std::string_view bytes) {
  TGecRead read;
  TByteReader r(bytes);
  const uint16_t count = r.U16();
  if (r.Short()) {
    // No bytes at all count as a whole, empty file; a single byte is too short for the count and
    // counts as damaged.
    read.Whole = bytes.empty();
    return read;
  }
  // Each list takes at least four bytes: a count past what the bytes can hold is a fault
  // found at the list that runs out, never a reservation of its own.
  read.Lists.reserve(std::min<size_t>(count, r.Remaining() / 4));
  for (size_t i = 0; i < count; ++i) {
    GiftItemData list;
    list.CardId = r.U16();
    list.Version = r.U8();
    const uint8_t n = r.U8();
    // The entries are three bytes each and are checked before any is read: a list naming 5 entries
    // with only 14 bytes left is dropped entirely, not kept in part.
    if (r.Short() || r.Remaining() < n * 3u) {
      read.Whole = false;
      return read;
    }
    list.Entries.resize(n);
    for (TGiftItemEntry& entry : list.Entries) {
      entry.ItemId = r.U16();
      entry.Quantity = r.U8();
    }
    // A list with card id 0 is still read to its end, so that the next list starts at the right
    // byte.
    if (list.CardId != 0) read.Lists.push_back(std::move(list));
  }
  return read;
}

std::string GecFileBytes(const std::vector<GiftItemData>& lists) {
  // The lists to write are gathered first because their number goes ahead of them in the file. The
  // cap of 65,535 is the most the two-byte count can hold.
  std::vector<const GiftItemData*> kept;
  for (const GiftItemData& list : lists)
    if (list.CardId != 0 && kept.size() < 65535) kept.push_back(&list);
  std::string bytes;
  TByteWriter w(bytes);
  w.PutU16(static_cast<uint16_t>(kept.size()));
  for (const GiftItemData* list : kept) {
    const size_t n = std::min(list->Entries.size(), kGecMostEntries);
    w.PutU16(list->CardId);
    w.PutU8(list->Version);
    w.PutU8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
      w.PutU16(list->Entries[i].ItemId);
      w.PutU8(list->Entries[i].Quantity);
    }
  }
  return bytes;
}

void TGiftCardCache::LoadGecFile() {
  // The cache is emptied before the file is looked for, so a missing or unreadable file leaves no
  // earlier lists behind.
  lists_.clear();
  confirmed_.clear();
  const platform::ResolvedPath file = platform::ResolvePath(kGecFile);
  if (!file.found()) return;
  std::string bytes, error;
  uint64_t size = 0;
  if (!platform::ReadFileStart(file.path, kGecMostFileBytes, bytes, size, &error)) {
    WriteErrorLog("TGiftExchangeCardForm.LoadGecFile: " + error);
    return;
  }
  TGecRead read = ReadGecBytes(bytes);
  if (!read.Whole)
    WriteErrorLog("TGiftExchangeCardForm.LoadGecFile: " + file.path.string() +
                  " is damaged; the lists before the fault are kept");
  SetLists(std::move(read.Lists));
}

bool TGiftCardCache::SaveGecFile() const {
  const platform::ResolvedPath file = platform::ResolvePath(kGecFile, platform::PathAccess::kWrite);
  // This text is logged when the path is refused, since the write that would set an error is then
  // skipped.
  std::string error = "the path is refused";
  if (file.status != platform::PathStatus::kRefused) {
    std::error_code ignored;
    // A failure here is ignored because the write that follows reports its own error.
    std::filesystem::create_directories(file.path.parent_path(), ignored);
    if (platform::ReplaceFileAtomically(file.path, GecFileBytes(lists_), &error)) return true;
  }
  WriteErrorLog("TGiftExchangeCardForm.SaveGecFile: " + error);
  return false;
}

void TGiftCardCache::SetLists(std::vector<GiftItemData> lists) {
  lists_ = std::move(lists);
  confirmed_.assign(lists_.size(), 0);
}

int TGiftCardCache::Find(uint16_t cardId) const {
  // Id 0 marks a free entry, so looking it up must not match one.
  if (cardId == 0) return -1;
  for (size_t i = 0; i < lists_.size(); ++i)
    if (lists_[i].CardId == cardId) return static_cast<int>(i);
  return -1;
}

bool TGiftCardCache::Confirmed(int entry) const {
  // The range test also accepts the -1 that Find answers for an unknown card.
  return entry >= 0 && static_cast<size_t>(entry) < confirmed_.size() &&
         confirmed_[static_cast<size_t>(entry)] != 0;
}

void TGiftCardCache::Confirm(int entry) {
  if (entry >= 0 && static_cast<size_t>(entry) < confirmed_.size())
    confirmed_[static_cast<size_t>(entry)] = 1;
}

void TGiftCardCache::ClearConfirmed() {
  std::fill(confirmed_.begin(), confirmed_.end(), 0);
}

// With card 10 at version 1 and card 20 at version 1 cached, the pairs (10, 1), (20, 2), (30, 1)
// answer 20 and 30. Card 20 keeps its old list until a full one replaces it. The confirmed flags
// are not changed here.
std::vector<uint16_t> TGiftCardCache::OnVersionList(const std::vector<TVersion>& versions) {
  std::vector<uint8_t> named(lists_.size(), 0);
  std::vector<uint16_t> fetch;
  for (const TVersion& v : versions) {
    bool current = false;
    for (size_t i = 0; i < lists_.size(); ++i) {
      if (lists_[i].CardId != v.CardId || v.CardId == 0) continue;
      named[i] = 1;
      if (lists_[i].Version == v.Version) current = true;
    }
    if (!current && v.CardId != 0) fetch.push_back(v.CardId);
  }
  for (size_t i = 0; i < lists_.size(); ++i) {
    if (named[i]) continue;
    // The entry is blanked in place, not erased, so the other entries keep their indexes and their
    // flags.
    lists_[i].CardId = 0;
    lists_[i].Version = 0;
    for (TGiftItemEntry& entry : lists_[i].Entries) entry = {};
  }
  return fetch;
}

void TGiftCardCache::OnFullLists(const std::vector<GiftItemData>& lists) {
  for (const GiftItemData& list : lists) {
    if (list.CardId == 0) continue;
    int entry = Find(list.CardId);
    if (entry < 0) {
      // The loop stops at the first free entry, because entry is no longer negative once one is
      // found.
      for (size_t i = 0; i < lists_.size() && entry < 0; ++i)
        if (lists_[i].CardId == 0) entry = static_cast<int>(i);
    }
    if (entry < 0) {
      // Both vectors grow together to keep each flag at its list's index.
      lists_.emplace_back();
      confirmed_.push_back(0);
      entry = static_cast<int>(lists_.size() - 1);
    }
    GiftItemData& kept = lists_[static_cast<size_t>(entry)];
    kept = list;
    // The file stores the entry count in one byte, so longer lists are cut to 255 here, as they
    // are when written.
    if (kept.Entries.size() > kGecMostEntries) kept.Entries.resize(kGecMostEntries);
    confirmed_[static_cast<size_t>(entry)] = 1;
  }
}
