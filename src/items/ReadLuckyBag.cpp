/*
 * Answers what each bag holds from memory, a file on disk and the server. Load fills the entries
 * and the id index with nothing confirmed; EnsureContents then says yes for a confirmed entry or
 * sends a request carrying the cached version. The reply reaches OnMessage, which confirms or
 * replaces the entry and saves the file. The entries, their confirmed marks and the index describe
 * the same bags and have to change together. ReadLuckyBagBytes and LuckyBagFileBytes are the two
 * directions of one layout, so a change to one needs the same change in the other.
 */
#include "items/ReadLuckyBag.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/elapsed_time.h"

TReadLuckyBag* ReadLuckyBag = nullptr;

namespace {

// A full table grows by this many entries.
constexpr size_t kLuckyBagGrowth = 4;

struct TLuckyBagReply {
  uint16_t BagId = 0;
  // A view owns no bytes, so the handler has to use it while the message is still alive; OnMessage
  // copies the items out.
  std::string_view Contents;
  void Read(TMessageView& m) {
    BagId = m.ReadWord();
    Contents = m.ReadRest();
  }
};

}  // namespace

// All item counts come before the first record, so they are taken as one block and then used to
// size each bag. One bag of two items makes 2 + 1 + 3 + 6 = 12 bytes.
std::optional<CJ_RDynLuckyBagData> ReadLuckyBagBytes(std::string_view bytes) {
  TByteReader r(bytes);
  const uint16_t count = r.U16();
  const std::string_view itemCounts = r.Bytes(count);
  if (r.Short()) return std::nullopt;
  CJ_RDynLuckyBagData entries(count);
  for (size_t i = 0; i < count; ++i) {
    CJ_rLuckyBagData& bag = entries[i];
    bag.BagId = r.U16();
    bag.Version = r.U8();
    bag.Items.resize(static_cast<uint8_t>(itemCounts[i]));
    for (CJ_rLuckyBagItem& item : bag.Items) {
      item.ItemId = r.U16();
      item.Count = r.U8();
    }
    // Checked after each bag, so a cut file ends the loop at the first bag that lacks bytes.
    if (r.Short()) return std::nullopt;
  }
  // Bytes past the last record mean the file is not what it says; so does a bag held twice,
  // whose second entry no look-up would ever find.
  if (r.Remaining() != 0) return std::nullopt;
  std::set<uint16_t> held;
  for (const CJ_rLuckyBagData& bag : entries)
    if (bag.BagId != 0 && !held.insert(bag.BagId).second) return std::nullopt;
  return entries;
}

std::string LuckyBagFileBytes(const CJ_RDynLuckyBagData& entries) {
  std::vector<const CJ_rLuckyBagData*> kept;
  for (const CJ_rLuckyBagData& bag : entries)
    if (bag.BagId != 0) kept.push_back(&bag);
  std::string bytes;
  if (kept.empty()) return bytes;
  TByteWriter w(bytes);
  w.PutU16(static_cast<uint16_t>(std::min<size_t>(kept.size(), 65535)));
  kept.resize(std::min<size_t>(kept.size(), 65535));
  // Both passes below take the item count from here. If the count byte and the number of items
  // written differed, each later record would be read from the wrong place.
  const auto itemsOf = [](const CJ_rLuckyBagData& bag) {
    return std::min(bag.Items.size(), kLuckyBagMostItems);
  };
  for (const CJ_rLuckyBagData* bag : kept) w.PutU8(static_cast<uint8_t>(itemsOf(*bag)));
  for (const CJ_rLuckyBagData* bag : kept) {
    w.PutU16(bag->BagId);
    w.PutU8(bag->Version);
    for (size_t i = 0; i < itemsOf(*bag); ++i) {
      w.PutU16(bag->Items[i].ItemId);
      w.PutU8(bag->Items[i].Count);
    }
  }
  return bytes;
}

void TReadLuckyBag::Load() {
  entries_.clear();
  confirmed_.clear();
  index_.clear();
  const platform::ResolvedPath file = platform::ResolvePath(kLuckyBagFile);
  if (!file.found()) return;
  std::string bytes, error;
  uint64_t size = 0;
  if (!platform::ReadFileStart(file.path, kLuckyBagMostFileBytes + 1, bytes, size, &error)) {
    WriteErrorLog("TReadLuckyBag.Load: " + error);
    return;
  }
  std::optional<CJ_RDynLuckyBagData> read;
  // A size above the format's maximum is never decoded; the result stays empty and is reported
  // like any damaged file.
  if (size <= kLuckyBagMostFileBytes) read = ReadLuckyBagBytes(bytes);
  if (!read) {
    WriteErrorLog("TReadLuckyBag.Load: " + file.path.string() +
                  " is damaged; the cache starts empty");
    return;
  }
  entries_ = std::move(*read);
  // Contents from disk start unconfirmed: the server has to vouch for each bag once per load
  // before EnsureContents answers true.
  confirmed_.assign(entries_.size(), 0);
  // The first entry of an id a damaged file holds twice is the one asked for.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].BagId != 0) index_.emplace(entries_[i].BagId, static_cast<int>(i));
}

bool TReadLuckyBag::Save() const {
  if (entries_.empty()) return true;
  const platform::ResolvedPath file =
      platform::ResolvePath(kLuckyBagFile, platform::PathAccess::kWrite);
  std::string error = "the path is refused";
  if (file.status != platform::PathStatus::kRefused) {
    // A folder without Data\ gets one rather than losing what the server sent.
    std::error_code ignored;
    std::filesystem::create_directories(file.path.parent_path(), ignored);
    if (platform::ReplaceFileAtomically(file.path, LuckyBagFileBytes(entries_), &error))
      return true;
  }
  WriteErrorLog("TReadLuckyBag.Save: " + error);
  return false;
}

int TReadLuckyBag::FindBag(uint16_t bagId) const {
  const auto found = index_.find(bagId);
  if (found == index_.end()) return -1;
  const int entry = found->second;
  if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return -1;
  // The entry must still carry the id, so an index position whose entry was freed or reused counts
  // as not found.
  return entries_[static_cast<size_t>(entry)].BagId == bagId ? entry : -1;
}

bool TReadLuckyBag::Confirmed(int entry) const {
  return entry >= 0 && static_cast<size_t>(entry) < confirmed_.size() &&
         confirmed_[static_cast<size_t>(entry)] != 0;
}

// Meant to be called again until it answers true, since the reply arrives later through OnMessage.
// One time stamp serves every bag: a second bag asked for within the same second sends nothing and
// has to wait for a later call.
bool TReadLuckyBag::EnsureContents(uint16_t itemId) {
  if (FItem == nullptr || itemId == 0 || FItem->IndexOfId(itemId) == 0 ||
      FItem->GetCategory(itemId) != kLuckyBagCategory)
    return false;
  const int entry = FindBag(itemId);
  if (Confirmed(entry)) return true;
  if (!IsMsElapsed(kLuckyBagRequestMs, lastRequest_)) return false;
  lastRequest_ = platform::GetClock().Now();
  // The 91/1 builder reads these two fields while SedMessage runs. They are zeroed right
  // afterwards, and the builder refuses an id of 0, so no request goes out without a bag. Version
  // 0 is sent when nothing is cached.
  pendingBagId_ = itemId;
  pendingVersion_ = entry >= 0 ? entries_[static_cast<size_t>(entry)].Version : 0;
  if (FConnect != nullptr) FConnect->SedMessage(kLuckyBagMajor, kLuckyBagRequestSub, 0);
  pendingBagId_ = 0;
  pendingVersion_ = 0;
  return false;
}

void TReadLuckyBag::Reload() {
  Load();
  pendingBagId_ = 0;
  pendingVersion_ = 0;
  lastRequest_ = 0;
}

void TReadLuckyBag::OnMessage(uint16_t bagId, std::string_view contents) {
  // A reply for no bag at all changes nothing.
  if (bagId == 0) return;
  const int old = FindBag(bagId);
  TByteReader r(contents);
  if (r.Remaining() == 0) {
    if (old >= 0) confirmed_[static_cast<size_t>(old)] = 1;
    return;
  }
  const uint8_t version = r.U8();
  // Integer division drops a cut item at the end: 7 bytes after the version give two items and the
  // last byte is ignored.
  const size_t whole = std::min(r.Remaining() / 3, kLuckyBagMostItems);
  // Without one whole item the reply says nothing the cache could keep, and what it holds
  // stays.
  if (whole == 0) return;
  std::vector<CJ_rLuckyBagItem> items(whole);
  for (CJ_rLuckyBagItem& item : items) {
    item.ItemId = r.U16();
    item.Count = r.U8();
  }
  // The old entry is freed first, so the search below finds at least that one and a known bag
  // never grows the table. The bag may land in an earlier free entry, which is why the index is
  // written again.
  if (old >= 0) entries_[static_cast<size_t>(old)] = CJ_rLuckyBagData{};
  auto free = std::find_if(entries_.begin(), entries_.end(),
                           [](const CJ_rLuckyBagData& bag) { return bag.BagId == 0; });
  size_t entry = static_cast<size_t>(free - entries_.begin());
  if (free == entries_.end()) {
    entry = entries_.size();
    entries_.resize(entries_.size() + kLuckyBagGrowth);
  }
  // Kept as long as the entries, with the new places unconfirmed.
  confirmed_.resize(entries_.size(), 0);
  entries_[entry] = CJ_rLuckyBagData{bagId, version, std::move(items)};
  confirmed_[entry] = 1;
  index_[bagId] = static_cast<int>(entry);
  Save();
}

void InstallReadLuckyBag() {
  static std::unique_ptr<TReadLuckyBag> held;
  SetLoaderMaker("TReadLuckyBag", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                 // The static pointer owns the cache, so the maker
                                                 // hands the loader nothing. The global is set only
                                                 // after Load, and cleared before the object is
                                                 // destroyed, so it never points at a dead cache.
                                                 held = std::make_unique<TReadLuckyBag>();
                                                 held->Load();
                                                 ReadLuckyBag = held.get();
                                                 return nullptr;
                                               },
                                               [] {
                                                 ReadLuckyBag = nullptr;
                                                 held.reset();
                                               }});
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBoxesAndRanking, [] {
    if (ReadLuckyBag != nullptr) ReadLuckyBag->Reload();
  });
}

void InstallLuckyBagMessages(TFConnect& connect) {
  connect.RegisterBuilder(kLuckyBagMajor, kLuckyBagRequestSub,
                          [](TMessageWriter& m, uint8_t, int32_t) {
                            if (ReadLuckyBag == nullptr || ReadLuckyBag->PendingBagId() == 0)
                              return false;
                            m.Word(ReadLuckyBag->PendingBagId());
                            m.Byte(ReadLuckyBag->PendingVersion());
                            return true;
                          });
  connect.RegisterHandler(
      kLuckyBagMajor, kLuckyBagReplySub,
      Decoded<TLuckyBagReply>([](const TMessageContext&, const TLuckyBagReply& reply) {
        if (ReadLuckyBag != nullptr) ReadLuckyBag->OnMessage(reply.BagId, reply.Contents);
      }));
}
