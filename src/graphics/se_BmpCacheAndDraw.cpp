/*
 * Keeps named pictures as 16-bit pixel copies, builds drawing surfaces from them on demand, and
 * draws these and tiled JPEG pictures. A name is registered first and gets an index into the
 * records; a draw by index brings in missing pixels through Ready, then blits the pixel copy or a
 * surface held in a slot. Pixel copies of non-resident pictures and surfaces have separate
 * budgets, and AgeSlots has to run between draws before a surface counts as unused. Methods that
 * call each other lock the same recursive mutex. JPEG pictures live in their own list, each with a
 * decoder and a grid of tiles.
 */
#include "graphics/se_BmpCacheAndDraw.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/pic_cache_bytes.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpDecode.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/big5_literal.h"

TSe_CachePicDB* CachePicDB = nullptr;

namespace {

// Log texts of the loaders (Big5).
constexpr std::string_view kFileWord = "檔案"_b5;
constexpr std::string_view kUnknownExtension = "之副檔名不是可判別檔案用途的"_b5;

using Lock = std::lock_guard<std::recursive_mutex>;

// Pixel copies and tiles carry 16 bytes of slack after their last pixel, because block
// copies may work on groups of pixels that reach past the last one.
constexpr size_t kSlackWords = 8;

// The array form of make_unique clears the block, so pixels and slack start out as 0.
std::unique_ptr<uint16_t[]> NewPixels(int64_t words) {
  return std::make_unique<uint16_t[]>(size_t(words) + kSlackWords);
}

// Multiplied in 64 bits and without the slack: 100 x 50 gives 10000 bytes. The budget counter
// pixelBytes_ uses this figure as it is, while the amounts kept in a bitmap's CountedBytes add 16
// for the slack.
int64_t PixelBytesOf(int width, int height) {
  return int64_t{width} * height * 2;
}

// A picture's pixel copy as the drawing calls read it.
TDrawSource PixelsOf(const Tse_BmpMem& record) {
  return PackedSource(record.Pixels.get(), record.Width, record.Height);
}

template <class... Parts>
std::string Concat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// Reads a whole game file; false when it is missing or unreadable.
bool ReadGameFile(std::string_view path, std::string& bytes) {
  std::filesystem::path file = pic::FindGameFile(path);
  return !file.empty() && platform::ReadWholeFile(file, bytes);
}

// Reads a bitmap game file, whole, or only its header where the pixels are not wanted (a
// picture loaded when first drawn needs no more than its size now). False when the file is
// missing or cannot be read; `readable` then tells whether it is a bitmap that decodes.
bool ReadGameBmp(std::string_view path, bool headOnly, std::string& bytes, TBmpInfo& info,
                 bool& readable) {
  if (!headOnly) {
    if (!ReadGameFile(path, bytes)) return false;
    readable = ReadBmpInfo(bytes, info);
    return true;
  }
  const std::filesystem::path file = pic::FindGameFile(path);
  uint64_t size = 0;
  if (file.empty() || !platform::ReadFileStart(file, kBmpHeadBytes, bytes, size)) return false;
  readable = ReadBmpInfo(bytes, size, info);
  return true;
}

// Accepts an optional sign and one to nine digits. Nine digits stay below 2^31, so even a 32-bit
// long cannot overflow. An empty text, "+" alone and "12a" are refused, and value is written only
// on success.
bool IsInteger(std::string_view text, long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 9) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

// FNV-1a over the ASCII-lowered bytes. It has to fold the same letters as NoCaseEqual, or two
// names that compare equal could fall into different buckets of the map.
size_t TSe_CachePicDB::NoCaseHash::operator()(std::string_view text) const {
  size_t hash = 14695981039346656037ull;
  for (char c : text)
    hash = (hash ^ static_cast<unsigned char>(pic::AsciiLower(c))) * 1099511628211ull;
  return hash;
}

bool TSe_CachePicDB::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return pic::EqualsNoCase(a, b);
}

namespace {

// Counts up over the whole process, starting with 1, so two caches, or one cache before and after
// FreeAllPics, do not share a number.
uint64_t NewGeneration() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

TSe_CachePicDB::TSe_CachePicDB() : slots_(kSlotCount), generation_(NewGeneration()) {
  index_.reserve(10000);
}

// The byte total outlives this cache. Destroying the members alone would leave their bytes
// counted, so the freeing methods run first and subtract them.
TSe_CachePicDB::~TSe_CachePicDB() {
  FreeAllPics();
  FreeAllJpgs();
  FreeAllTga();
}

// ---------------------------------------------------------------------------------------
// Set-up and budgets

void TSe_CachePicDB::SetDXDraw(TPicDisplay* display) {
  Lock lock(mutex_);
  display_ = display;
}

// Only stores the limit. A lower budget drops nothing by itself; AllocPixels applies it when the
// next pixel copy is made.
void TSe_CachePicDB::SetMemoryBudget(int64_t bytes) {
  Lock lock(mutex_);
  pixelBudget_ = bytes;
}

void TSe_CachePicDB::SetMemoryMode(int mode) {
  Lock lock(mutex_);
  mode_ = mode;
  ++registrations_;  // the half and short modes load some names on their first look-up
}

// The steps apply only where free video memory is known and larger than the request, and the
// request stays the lower bound. With 10 MiB free, a request of 1 MiB becomes 4 MiB, while a
// request of 6 MiB is kept, being more than the 4 MiB step.
void TSe_CachePicDB::SetSurfaceBudget(const TPicDisplay* display, int64_t requested) {
  Lock lock(mutex_);
  int64_t budget = requested;
  // A missing display gives -1, which skips the steps and leaves the request as the budget.
  const int64_t free = display ? display->FreeVideoBytes : -1;
  if (free >= 0 && requested < free) {
    const int64_t mib = free >> 20;
    if (mib > 16) {
      budget = 8388608;
    } else if (mib > 12) {
      budget = 6291456;
    } else if (mib > 8) {
      budget = 4194304;
    } else if (mib > 4) {
      budget = 2097152;
    } else if (mib > 2) {
      // Half of the free memory, rounded down to a multiple of 512 bytes: 3145728 free bytes give
      // 1572864.
      budget = (free >> 10) << 9;
    }
  }
  surfaceBudget_ = std::max(budget, requested);
}

// ---------------------------------------------------------------------------------------
// Archives and list files

void TSe_CachePicDB::LoadArchive(std::string_view path) {
  Lock lock(mutex_);
  if (pic::FindGameFile(path).empty()) {
    PicLog(Concat(pic::kTextFileNotFound, path));
    return;
  }
  const int kind = MrgKindOfArchive(path);
  if (kind < 0) {
    PicLog(Concat(path, kUnknownExtension));
    return;
  }
  // A name missing so far may be in the new archive.
  if (archives_[kind].AddArchive(path)) {
    archiveMisses_[kind].clear();
    ++registrations_;
  }
}

// A name in the miss memory is refused without searching the archives again, so a missing picture
// that is asked for repeatedly costs one set lookup and one log line. Kinds outside 0..2 have no
// archive set and are refused first.
bool TSe_CachePicDB::FindInArchives(int kind, std::string_view name, std::string& member) {
  if (kind < 0 || kind > 2 || archiveMisses_[kind].count(name) != 0) return false;
  if (archives_[kind].FindMember(name, member)) return true;
  NoteArchiveMiss(kind, name);
  return false;
}

// Names come from data files and the server, so the misses remembered are bounded: when
// the memory is full it starts afresh, and a name still missing is logged once more.
constexpr size_t kMissMemory = 4096;

void TSe_CachePicDB::NoteArchiveMiss(int kind, std::string_view name) {
  if (archiveMisses_[kind].size() >= kMissMemory) archiveMisses_[kind].clear();
  if (archiveMisses_[kind].emplace(name).second) PicLog(Concat(name, pic::kTextNotThere));
}

void TSe_CachePicDB::NoteFileMiss(const std::string& path) {
  if (fileMisses_.size() >= kMissMemory) fileMisses_.clear();
  if (fileMisses_.insert(path).second) PicLog(Concat(path, pic::kTextNotThere));
}

void TSe_CachePicDB::LoadList(std::string_view path, uint32_t tint, bool resident) {
  Lock lock(mutex_);
  std::string bytes;
  if (!ReadGameFile(path, bytes)) {
    PicLog(Concat(path, pic::kTextNotThere));
    return;
  }
  // The kind is taken from the list's own path and holds for each name in it, so one list cannot
  // mix bitmaps and JPEG pictures.
  const int kind = MrgKindOfList(path);
  if (kind < 0) {
    PicLog(Concat(path, kUnknownExtension));
    return;
  }
  std::vector<std::string> names;
  if (!ParseMrgList(bytes, names)) return;
  LoadNames(names, kind, resident, tint);
}

void TSe_CachePicDB::LoadNames(const std::vector<std::string>& names, int kind, bool resident,
                               uint32_t tint) {
  Lock lock(mutex_);
  for (const std::string& name : names) LoadFromMrg(name, kind, resident, tint);
}

// ---------------------------------------------------------------------------------------
// Registration

void TSe_CachePicDB::LoadFromMrg(std::string_view name, int kind, bool resident, uint32_t tint) {
  // A JPEG already held returns before the archives are searched. For bitmaps the same test stands
  // in Register, after the member's bytes have been fetched.
  Lock lock(mutex_);
  if (kind == kMrgJpg && GetJpgIndex(name) >= 0) return;
  if (kind == kMrgTga && std::any_of(tgaNames_.begin(), tgaNames_.end(), [&](const std::string& n) {
        return pic::EqualsNoCase(n, name);
      })) {
    return;
  }
  std::string member;
  if (!FindInArchives(kind, name, member)) return;
  if (kind == kMrgBmp) {
    // The empty folder marks the picture as coming from an archive; ReloadPixels goes by it when
    // the pixels have to be read again.
    Register(name, {}, resident, tint, &member);
  } else if (kind == kMrgJpg) {
    LoadJpgStream(member, name);
  }
}

void TSe_CachePicDB::RegisterBmpStream(std::string_view member, std::string_view name,
                                       bool resident, uint32_t tint, std::string_view folder) {
  // The bytes are used for this registration only and are not kept. If a non-resident picture
  // needs its pixels later, ReloadPixels reads folder + name + ".bmp", or the bitmap archives when
  // the folder is empty.
  Lock lock(mutex_);
  std::string bytes(member);
  Register(name, folder, resident, tint, &bytes);
}

void TSe_CachePicDB::LoadBmpFile(std::string_view folder, std::string_view name, bool resident,
                                 uint32_t tint) {
  Lock lock(mutex_);
  Register(name, folder, resident, tint, nullptr);
}

// `member` holds the bitmap's bytes; without it the bitmap is the file folder + name + ".bmp".
void TSe_CachePicDB::Register(std::string_view name, std::string_view folder, bool resident,
                              uint32_t tint, const std::string* member) {
  // Lookup also finds released pictures, which FindPicIndex hides, because a released picture has
  // to get its old index back. Three cases follow: a registered name is left alone, a released
  // record is filled in place, and an unknown name gets a new record at the end.
  int index = Lookup(name);
  if (index >= 0 && records_[index].Registered) return;  // the first registration wins
  if (index >= 0) {
    Tse_BmpMem& record = records_[index];
    record.Resident = resident;
    record.Registered = true;
    record.Folder = std::string(folder);
    record.Tint = tint;
    // Registered again, the picture draws anew from here: what was kept of it while it was
    // gone is stale even before its pixels are read.
    PixelsChanged(record);
    ++registrations_;
    // A non-resident picture is finished here. Its source is not read until Ready needs the
    // pixels.
    if (!resident) return;
  }

  std::string fileBytes;
  const std::string* bytes = member;
  TBmpInfo info;
  bool readable = false;
  if (!member) {
    // Only a resident picture is decoded here.
    const bool headOnly = index < 0 && !resident;
    const std::string path = Concat(folder, name, ".bmp");
    if (!ReadGameBmp(path, headOnly, fileBytes, info, readable)) {
      NoteFileMiss(path);
      // Registered was set above before the file was read, so a failed read has to take it back.
      // Otherwise the record would pass for a registered one, and a later attempt would stop at
      // the first test.
      if (index >= 0) records_[index].Registered = false;
      return;
    }
    // Forgetting the earlier miss lets a later loss of the same file be logged again.
    fileMisses_.erase(path);
    bytes = &fileBytes;
  } else {
    readable = ReadBmpInfo(*member, info);
  }

  if (index >= 0) {
    // A released resident picture completed in place.
    Tse_BmpMem& record = records_[index];
    if (!readable) {
      record.Registered = false;
      return;
    }
    record.Width = info.width;
    record.Height = info.height;
    record.Pixels = NewPixels(int64_t{info.width} * info.height);
    DecodeBmp565(*bytes, tint, record.Pixels.get(), info.width, info.height);
    PixelsChanged(record);
    // The 16 bytes are the slack of kSlackWords, 8 words of 2 bytes, so a 100 x 50 picture counts
    // 10016. The amount is kept in the record so that FreePixels subtracts exactly what was added
    // here. Resident pictures do not enter pixelBytes_.
    record.CountedBytes = PixelBytesOf(info.width, info.height) + 16;
    AdjustPicCacheBytes(0, record.CountedBytes);
    return;
  }

  if (!readable) return;  // a bitmap that cannot be read registers nothing
  Tse_BmpMem record;
  record.Name = std::string(name);
  record.Folder = std::string(folder);
  record.Tint = tint;
  record.Resident = resident;
  record.Registered = true;
  record.Width = info.width;
  record.Height = info.height;
  // Every registered picture has a stamp of its own, so that one registered after the cache
  // was emptied is not taken for what was kept while its index held nothing.
  PixelsChanged(record);
  // A non-resident picture stores only its size here and has neither pixels nor bytes counted
  // until its first use.
  if (resident) {
    record.Pixels = NewPixels(int64_t{info.width} * info.height);
    DecodeBmp565(*bytes, tint, record.Pixels.get(), info.width, info.height);
    record.CountedBytes = PixelBytesOf(info.width, info.height) + 16;
    AdjustPicCacheBytes(0, record.CountedBytes);
  }
  // The index is the position in records_. Single records are not erased, only marked as released,
  // so an index handed out keeps its meaning until FreeAllPics.
  index = static_cast<int>(records_.size());
  records_.push_back(std::move(record));
  index_.emplace(std::string(name), index);
  ++registrations_;
}

namespace {

// The names (cut at their first dot) of the bitmaps in the folder part of `path`, in name
// order without regard to case; `folder` receives that folder part with its separator.
std::vector<std::string> BmpNamesInFolder(std::string_view path, std::string& folder) {
  const size_t cut = path.find_last_of("\\/");
  folder = cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
  std::vector<std::string> names;
  platform::ResolvedPath resolved = platform::ResolvePath(folder.empty() ? "." : folder);
  if (!resolved.found()) return names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(resolved.path, ec)) {
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !pic::EqualsNoCase(pic::Extension(file), ".bmp")) continue;
    names.push_back(file.substr(0, file.find('.')));
  }
  // Directory iteration has no specified order. Sorting makes new pictures take their indexes in
  // name order instead.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return pic::AsciiLowerCopy(a) < pic::AsciiLowerCopy(b);
  });
  return names;
}

}  // namespace

void TSe_CachePicDB::LoadBmpFolder(std::string_view path, uint32_t tint, bool resident) {
  Lock lock(mutex_);
  std::string folder;
  for (const std::string& name : BmpNamesInFolder(path, folder)) {
    LoadBmpFile(folder, name, resident, tint);
  }
}

// Only refreshes what is already registered. Other bitmaps in the folder are passed over, so no
// index is added, and the test here spares a log line from RefillBmpFile for each of them.
void TSe_CachePicDB::LoadBmpFolderRaw(std::string_view path, uint32_t tint) {
  Lock lock(mutex_);
  std::string folder;
  for (const std::string& name : BmpNamesInFolder(path, folder)) {
    if (FindPicIndex(name) >= 0) RefillBmpFile(folder, name, tint);
  }
}

// Replaces a registered picture's content by the file's while its index stays the same. The new
// folder and tint are stored too, so that a later ReloadPixels reads this same file. A failed read
// returns before the record is touched, which leaves the old picture usable.
bool TSe_CachePicDB::RefillBmpFile(std::string_view folder, std::string_view name, uint32_t tint) {
  Lock lock(mutex_);
  const int index = FindPicIndex(name);
  if (index < 0) {
    PicLog(Concat("refill of an unregistered picture: ", name));
    return false;
  }
  std::string bytes;
  TBmpInfo info;
  bool readable = false;
  // Only a picture that holds its pixels is decoded again; another takes the new size.
  const bool headOnly = !records_[index].Pixels;
  if (!ReadGameBmp(Concat(folder, name, ".bmp"), headOnly, bytes, info, readable) || !readable) {
    PicLog(Concat(folder, name, ".bmp", pic::kTextNotThere));
    return false;
  }
  Tse_BmpMem& record = records_[index];
  // The surface shows the old pixels at the old size. Once it is gone, the next draw through
  // SurfaceFor builds one from the new content.
  if (record.Slot >= 0 && slots_[record.Slot].Pic == index) FreeSurface(record.Slot);
  record.Slot = -1;
  record.Folder = std::string(folder);
  record.Tint = tint;
  // A block of the same size is decoded over; another size needs a new block and a corrected
  // count. A resident picture swaps its share of the program-wide total, any other moves
  // pixelBytes_ by the difference: from 10 x 10 to 20 x 10 that is 400 - 200 = 200 bytes. The
  // budget is not checked here, so growth is first noticed by the next AllocPixels.
  if (record.Pixels && (info.width != record.Width || info.height != record.Height)) {
    const int64_t oldBytes = PixelBytesOf(record.Width, record.Height);
    const int64_t newBytes = PixelBytesOf(info.width, info.height);
    if (record.CountedBytes > 0) {
      AdjustPicCacheBytes(1, record.CountedBytes);
      record.CountedBytes = newBytes + 16;
      AdjustPicCacheBytes(0, record.CountedBytes);
    } else {
      pixelBytes_ += newBytes - oldBytes;
    }
    record.Pixels = NewPixels(int64_t{info.width} * info.height);
  }
  record.Width = info.width;
  record.Height = info.height;
  if (record.Pixels) DecodeBmp565(bytes, tint, record.Pixels.get(), info.width, info.height);
  PixelsChanged(record);
  return true;
}

bool TSe_CachePicDB::ReplaceFromMrg(std::string_view name, int kind, uint32_t tint) {
  Lock lock(mutex_);
  if (kind == kMrgJpg) {
    std::string member;
    if (!FindInArchives(kMrgJpg, name, member)) return false;
    LoadJpgStream(member, name);
    return true;
  }
  if (kind != kMrgBmp) return false;
  const int index = FindPicIndex(name);
  // Only a picture that holds its pixels permanently can be replaced this way, since the decode
  // below writes into the existing block.
  if (index < 0 || !records_[index].Resident || !records_[index].Pixels) {
    PicLog(Concat("replace of a picture that is not resident: ", name));
    return false;
  }
  std::string member;
  if (!FindInArchives(kMrgBmp, name, member)) return false;
  Tse_BmpMem& record = records_[index];
  TBmpInfo info;
  // The existing block fits exactly one size, so a 64 x 65 bitmap cannot replace a 64 x 64 one.
  // The test comes before the tint is stored, and a refusal leaves the record unchanged.
  if (!ReadBmpInfo(member, info) || info.width != record.Width || info.height != record.Height) {
    PicLog(Concat("replace with a picture of another size: ", name));
    return false;
  }
  record.Tint = tint;
  DecodeBmp565(member, tint, record.Pixels.get(), record.Width, record.Height);
  PixelsChanged(record);
  // The surface still shows the old colours; the next draw makes it again.
  if (record.Slot >= 0 && slots_[record.Slot].Pic == index) FreeSurface(record.Slot);
  return true;
}

// ---------------------------------------------------------------------------------------
// Lookup and queries

int TSe_CachePicDB::Lookup(std::string_view name) const {
  // A small table stands in front of the map, with one entry per hash remainder. The hash ignores
  // case but the text is compared byte for byte, so "ABC" and "abc" share an entry and push each
  // other out, and both are still found through index_. This const method writes to the table, so
  // the caller has to hold the mutex.
  const size_t hash = NoCaseHash{}(name);
  RecentName& recent = recentNames_[hash % kRecentNames];
  if (recent.Index >= 0 && recent.Hash == hash && recent.Length == name.size() &&
      std::memcmp(recent.Text.data(), name.data(), name.size()) == 0) {
    return recent.Index;
  }
  auto it = index_.find(name);
  // Misses are not put in the table, so a name registered later is found at once. Entries for
  // found names need no update either, since an index stays with its name until FreeAllPics clears
  // the table.
  if (it == index_.end()) return -1;
  // Names longer than the entry's buffer are not remembered and go through the map on each call.
  if (name.size() <= recent.Text.size()) {
    recent.Hash = hash;
    recent.Index = it->second;
    recent.Length = static_cast<uint8_t>(name.size());
    std::memcpy(recent.Text.data(), name.data(), name.size());
  }
  return it->second;
}

int TSe_CachePicDB::FindPicIndex(std::string_view name) const {
  Lock lock(mutex_);
  const int index = Lookup(name);
  // A released picture still has its record and its name in the map, so Registered has to be
  // tested as well.
  return index >= 0 && records_[index].Registered ? index : -1;
}

// When HalfOrShort holds, some names are fetched from the bitmap archives at their first look-up,
// resident and with tint 0: those starting with "icon_sk" in any case, and whole numbers from 1000
// to 59999. "1500" qualifies, "999" does not. The test uses Lookup, so a released picture is not
// brought back by asking for it.
int TSe_CachePicDB::GetPicIndex(std::string_view name) {
  Lock lock(mutex_);
  if (HalfOrShort() && Lookup(name) < 0) {
    long number = 0;
    const bool integer = IsInteger(name, number);
    if ((!integer && name.size() >= 7 && pic::EqualsNoCase(name.substr(0, 7), "icon_sk")) ||
        (integer && number >= 1000 && number <= 59999)) {
      LoadFromMrg(name, kMrgBmp, true, 0);
    }
  }
  return FindPicIndex(name);
}

int TSe_CachePicDB::GetPicWidth(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) ? records_[index].Width : 0;
}

int TSe_CachePicDB::GetPicHeight(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) ? records_[index].Height : 0;
}

std::string TSe_CachePicDB::GetPicName(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) ? records_[index].Name : std::string();
}

bool TSe_CachePicDB::IsPicReady(int index) {
  Lock lock(mutex_);
  return Ready(index);
}

// The gate before a picture's pixels are read. A resident picture only reports whether it has
// them; any other is loaded at need and moved to the back of recent_, where DropOldPixels reaches
// it last. The caller has to hold the mutex until it is done with the pixels, because loading
// another picture may drop them.
bool TSe_CachePicDB::Ready(int index) {
  if (!ValidIndex(index) || !records_[index].Registered) return false;
  Tse_BmpMem& record = records_[index];
  if (record.Resident) return record.Pixels != nullptr;
  // AllocPixels makes room and provides the block, then ReloadPixels fills it, or gives it back
  // itself on failure, so nothing is left to undo here.
  if (!record.Pixels && !(AllocPixels(index) && ReloadPixels(index))) return false;
  if (record.Recent) {
    record.Recent->MoveToBack();
  } else {
    record.Recent = recent_.Append(index);
  }
  return true;
}

// May load the pixels of a non-resident picture. A position outside the picture and a picture that
// cannot be loaded both count as no pixel.
bool TSe_CachePicDB::IsPicPixel(int index, int x, int y, uint16_t key) {
  Lock lock(mutex_);
  if (!Ready(index)) return false;
  const Tse_BmpMem& record = records_[index];
  if (x < 0 || y < 0 || x >= record.Width || y >= record.Height) return false;
  // Rows follow each other without a gap: position (3, 2) in a picture 10 wide is word 2 * 10 + 3
  // = 23.
  return record.Pixels[size_t(y) * record.Width + x] != key;
}

// Returns 0 for a position outside the picture and for a picture that cannot be loaded, which a
// caller cannot tell from a pixel of value 0.
uint16_t TSe_CachePicDB::GetPixel(int index, int x, int y) {
  Lock lock(mutex_);
  if (!Ready(index)) return 0;
  const Tse_BmpMem& record = records_[index];
  if (x < 0 || y < 0 || x >= record.Width || y >= record.Height) return 0;
  return record.Pixels[size_t(y) * record.Width + x];
}

// Checks that each entry of the map leads to a record with the same spelling, case included.
// Register stores one spelling in both places, and reviving a released record changes neither.
bool TSe_CachePicDB::CheckNames() const {
  Lock lock(mutex_);
  return std::all_of(index_.begin(), index_.end(), [&](const auto& entry) {
    return ValidIndex(entry.second) && records_[entry.second].Name == entry.first;
  });
}

// ---------------------------------------------------------------------------------------
// Pixel copies of non-resident pictures

bool TSe_CachePicDB::AllocPixels(int index) {
  Tse_BmpMem& record = records_[index];
  const int64_t need = PixelBytesOf(record.Width, record.Height);
  // With 1000 bytes allowed, 900 held and 300 needed, 200 have to go. The budget is a soft limit:
  // if DropOldPixels cannot free enough, the block is made all the same. The picture being loaded
  // is not in recent_ yet and so cannot be chosen itself.
  if (pixelBytes_ + need > pixelBudget_) DropOldPixels(pixelBytes_ + need - pixelBudget_);
  record.Pixels = NewPixels(int64_t{record.Width} * record.Height);
  pixelBytes_ += need;
  return true;
}

// Walks from the least recently used picture and drops whole copies until the amount is reached,
// so it may free more than asked: for 200 bytes, two copies of 150 go and 300 are freed. It frees
// less when the remaining pictures have surface slots.
void TSe_CachePicDB::DropOldPixels(int64_t amount) {
  int64_t sum = 0;
  IDbListIteratorRef walk = recent_.GetFirst();
  while (sum < amount && walk->HasNext()) {
    const int index = walk->Next();
    Tse_BmpMem& record = records_[index];
    if (record.Slot >= 0) continue;  // a picture with a surface slot keeps its pixels
    record.Pixels.reset();
    PixelsChanged(record);
    record.Recent->Remove();
    record.Recent.reset();
    sum += PixelBytesOf(record.Width, record.Height);
  }
  pixelBytes_ -= sum;
}

// Fills the block made by AllocPixels from where the picture came: its file when Folder is set,
// otherwise the bitmap archives. The block must exist and its bytes must already be in
// pixelBytes_, because the failure path takes both back.
bool TSe_CachePicDB::ReloadPixels(int index) {
  Tse_BmpMem& record = records_[index];
  std::string bytes;
  const std::string path = Concat(record.Folder, record.Name, ".bmp");
  bool found;
  if (!record.Folder.empty()) {
    found = ReadGameFile(path, bytes);
  } else {
    // Asks the archives directly instead of through FindInArchives, so a remembered miss does not
    // stop the search.
    found = archives_[kMrgBmp].FindMember(record.Name, bytes);
  }
  if (found && DecodeBmp565(bytes, record.Tint, record.Pixels.get(), record.Width, record.Height)) {
    PixelsChanged(record);
    return true;
  }
  // Found nowhere (or changed since): give the block back rather than keep it unfilled. The
  // picture is looked for again at its next use, which may be every frame.
  if (record.Folder.empty()) {
    NoteArchiveMiss(kMrgBmp, record.Name);
  } else {
    NoteFileMiss(path);
  }
  record.Pixels.reset();
  PixelsChanged(record);
  pixelBytes_ -= PixelBytesOf(record.Width, record.Height);
  return false;
}

// Gives up the pixels but keeps the record with its name and size. A resident picture leaves the
// program-wide total through CountedBytes, any other leaves pixelBytes_. A second call subtracts
// nothing, because the pixels are gone and CountedBytes is 0.
void TSe_CachePicDB::FreePixels(Tse_BmpMem& record) {
  if (record.Recent) {
    record.Recent->Remove();
    record.Recent.reset();
  }
  // Has to come before the reset below, since a block that is present is the only sign that its
  // bytes were counted.
  if (record.Pixels && !record.Resident) pixelBytes_ -= PixelBytesOf(record.Width, record.Height);
  record.Pixels.reset();
  PixelsChanged(record);
  if (record.CountedBytes > 0) {
    AdjustPicCacheBytes(1, record.CountedBytes);
    record.CountedBytes = 0;
  }
}

// ---------------------------------------------------------------------------------------
// Surface slots

void TSe_CachePicDB::FreeSurface(int slot) {
  Slot& entry = slots_[slot];
  // A slot can be taken without having a surface yet; its bytes were not counted then, so there is
  // nothing to subtract.
  if (entry.Surface) {
    surfaceBytes_ -= PixelBytesOf(entry.Surface->Width, entry.Surface->Height);
    entry.Surface.reset();
  }
  // The link is cleared only if the record still names this slot, so that a record which has moved
  // to another slot keeps it.
  if (ValidIndex(entry.Pic) && records_[entry.Pic].Slot == slot) records_[entry.Pic].Slot = -1;
  entry.Pic = -1;
}

// Finds or takes the slot of a picture and notes the use; SurfaceFor creates the surface itself.
// The result is -1 for a bad index or when all kSlotCount slots are taken.
int TSe_CachePicDB::GetSurfaceSlot(int index) {
  if (!ValidIndex(index)) return -1;
  Tse_BmpMem& record = records_[index];
  if (record.Slot < 0 || slots_[record.Slot].Pic != index) {
    // Going over the budget only triggers an eviction. If too little can be evicted, the picture
    // still gets a slot, so surfaceBytes_ may exceed surfaceBudget_.
    if (surfaceBytes_ + PixelBytesOf(record.Width, record.Height) > surfaceBudget_) {
      EvictUnusedSlots();
    }
    int slot = -1;
    // slotsTaken_ is a high-water mark: slots freed below it are used again before it rises.
    for (int i = 0; i < slotsTaken_; ++i) {
      if (slots_[i].Pic < 0) {
        slot = i;
        break;
      }
    }
    if (slot < 0) {
      if (slotsTaken_ >= kSlotCount) return -1;
      slot = slotsTaken_++;
    }
    slots_[slot].Pic = index;
    slots_[slot].Surface.reset();
    slots_[slot].Age = 2;
    record.Slot = slot;
  }
  Slot& entry = slots_[record.Slot];
  // A newly taken slot starts at 2 and leaves here with 3, so three AgeSlots calls bring it to 0,
  // where EvictUnusedSlots may free it. Each further use through this method adds one. A slot that
  // has aged to 0 or below starts again at 2.
  entry.Age = entry.Age > 0 ? entry.Age + 1 : 2;
  return record.Slot;
}

// Frees only surfaces whose age has run out, whatever the budget says, so a surface in recent use
// is not taken away to make room.
void TSe_CachePicDB::EvictUnusedSlots() {
  for (int i = 0; i < slotsTaken_; ++i) {
    if (slots_[i].Surface && slots_[i].Age <= 0) FreeSurface(i);
  }
}

// One call is one step of ageing. The count stops at -1, so a slot left unused for long does not
// sink further.
void TSe_CachePicDB::AgeSlots() {
  Lock lock(mutex_);
  for (int i = 0; i < slotsTaken_; ++i) {
    if (slots_[i].Age >= 0) --slots_[i].Age;
  }
}

// Clears both sides of the link between slots and records along with the counters, because a side
// left over would point at a slot or picture that no longer matches. The pixel copies stay, and
// later draws build new surfaces from them.
void TSe_CachePicDB::DropAllSurfaces() {
  Lock lock(mutex_);
  for (Slot& slot : slots_) {
    slot.Surface.reset();
    slot.Pic = -1;
    slot.Age = 0;
  }
  for (Tse_BmpMem& record : records_) record.Slot = -1;
  surfaceBytes_ = 0;
  slotsTaken_ = 0;
}

// Works in the order pixels, slot, surface: Ready comes first because a new surface is copied from
// the pixel block. The key is stored only when the surface is made; an existing surface keeps the
// one it has. The slot owns the surface, so the pointer holds only until the slot is freed.
Twb_MemSur* TSe_CachePicDB::SurfaceFor(int index, uint16_t key) {
  if (!Ready(index)) return nullptr;
  const int slot = GetSurfaceSlot(index);
  if (slot < 0) return nullptr;
  Slot& entry = slots_[slot];
  if (!entry.Surface) {
    const Tse_BmpMem& record = records_[index];
    entry.Surface = std::make_unique<Twb_PlainPic>();
    entry.Surface->SetSize(record.Width, record.Height);
    entry.Surface->SetTransColor(key);
    std::memcpy(entry.Surface->Pixels, record.Pixels.get(),
                size_t(PixelBytesOf(record.Width, record.Height)));
    surfaceBytes_ += PixelBytesOf(record.Width, record.Height);
  }
  return entry.Surface.get();
}

// ---------------------------------------------------------------------------------------
// Drawing onto the back surface

void TSe_CachePicDB::BlitToBack(int index, int x, int y, const TRect& wanted, bool transparent,
                                uint16_t key) {
  if (!display_ || !display_->BackSurface) return;
  Twb_MemSur* surface = SurfaceFor(index, key);
  if (!surface) return;
  BlitSurface(*surface, x, y, wanted, transparent);
}

// Inline: this and ResidentSurface are nearly all of what a frame's draw of a piece costs
// beyond its blit.
inline void TSe_CachePicDB::BlitSurface(const Twb_MemSur& surface, int x, int y,
                                        const TRect& wanted, bool transparent) {
  const TRect source = InsidePicture(wanted, surface.Width, surface.Height);
  Twb_MemSur& back = *display_->BackSurface;
  if (!transparent) {
    kx_Clipper_Blt(back, surface, x, y, source);
  } else {
    kx_Clipper_ColorKey_Blt(back, surface, x, y, source, surface.TransColor);
  }
}

// A surface found by ResidentSurface is drawn at once, and then the key argument is not consulted,
// as the blit uses the surface's own TransColor. Otherwise the draw goes through SurfaceFor, which
// may load pixels and build the surface first.
void TSe_CachePicDB::DrawPic(int index, int x, int y, bool transparent, uint16_t key) {
  if (display_ && display_->BackSurface) {
    if (const Twb_MemSur* surface = ResidentSurface(index)) {
      BlitSurface(*surface, x, y, {0, 0, surface->Width, surface->Height}, transparent);
      return;
    }
  }
  Lock lock(mutex_);
  // Has to precede the blit call, whose arguments already read the record's size.
  if (!ValidIndex(index)) return;
  BlitToBack(index, x, y, {0, 0, records_[index].Width, records_[index].Height}, transparent, key);
}

void TSe_CachePicDB::DrawPicRect(int index, int x, int y, const TRect& source, bool transparent,
                                 uint16_t key) {
  if (display_ && display_->BackSurface) {
    if (const Twb_MemSur* surface = ResidentSurface(index)) {
      BlitSurface(*surface, x, y, source, transparent);
      return;
    }
  }
  Lock lock(mutex_);
  BlitToBack(index, x, y, source, transparent, key);
}

// Draws the same part count times, moving by the step after each copy: x 10, stepX 5 and count 3
// give 10, 15 and 20. With a surface at hand, the clipped source, target and pixels are worked out
// once for the whole run; otherwise each copy goes through DrawPicRect. Both ways leave out the
// transparent colour.
void TSe_CachePicDB::DrawPicRects(int index, int x, int y, int stepX, int stepY, int count,
                                  const TRect& source) {
  if (count <= 0) return;
  if (display_ && display_->BackSurface) {
    if (const Twb_MemSur* surface = ResidentSurface(index, count)) {
      const TRect cut = InsidePicture(source, surface->Width, surface->Height);
      Twb_MemSur& back = *display_->BackSurface;
      const TDrawTarget target = back;
      const TDrawSource pixels = *surface;
      for (int i = 0; i < count; ++i) {
        kx_Clipper_ColorKey_Blt(target, pixels, x + i * stepX, y + i * stepY, cut,
                                surface->TransColor);
      }
      return;
    }
  }
  for (int i = 0; i < count; ++i) DrawPicRect(index, x + i * stepX, y + i * stepY, source, true);
}

void TSe_CachePicDB::StretchTo(int index, const TDrawTarget& target, const TRect& destination,
                               uint16_t key, bool transparent, const TRect& wanted) {
  Twb_MemSur* surface = SurfaceFor(index, key);
  if (!surface) return;
  const TRect source = InsidePicture(wanted, surface->Width, surface->Height);
  // A top-left pixel of value 1 overrides the key: the surface's transparent colour becomes 1 and
  // stays so for later draws from this surface.
  if (transparent && surface->Pixels[0] == 1) surface->SetTransColor(1);
  if (!transparent) {
    kx_Reduce_Blt(target, *surface, destination, source);
  } else {
    kx_Reduce_ColorKey_Blt(target, *surface, destination, source, surface->TransColor);
  }
}

void TSe_CachePicDB::StretchDrawPic(int index, const TRect& destination, uint16_t key,
                                    bool transparent, const TRect& source) {
  Lock lock(mutex_);
  if (!display_ || !display_->BackSurface) return;
  StretchTo(index, *display_->BackSurface, destination, key, transparent, source);
}

void TSe_CachePicDB::StretchDrawPicTo(int index, const TDrawTarget& target,
                                      const TRect& destination, uint16_t key, bool transparent,
                                      const TRect& source) {
  // Needs no display, but still takes a surface slot for the picture, unlike the methods below
  // that draw from the pixel copy.
  Lock lock(mutex_);
  StretchTo(index, target, destination, key, transparent, source);
}

// ---------------------------------------------------------------------------------------
// Drawing into a buffer

void TSe_CachePicDB::DrawPicToBuf(int index, int x, int y, const TDrawTarget& target) {
  Lock lock(mutex_);
  // The size is read before DrawPicRectToBuf can test the index, so it has to be tested here. The
  // second lock taken there is allowed because the mutex is recursive.
  if (!ValidIndex(index)) return;
  DrawPicRectToBuf(index, x, y, {0, 0, records_[index].Width, records_[index].Height}, target);
}

// Draws straight from the pixel copy, so it needs neither a display nor a surface slot. The lock
// is held through the blit, which keeps the copy from being dropped while it is read.
void TSe_CachePicDB::DrawPicRectToBuf(int index, int x, int y, const TRect& source,
                                      const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!Ready(index)) return;
  const Tse_BmpMem& record = records_[index];
  kx_Clipper_ColorKey_Blt(target, PixelsOf(record), x, y,
                          InsidePicture(source, record.Width, record.Height));
}

void TSe_CachePicDB::DrawPicToBufFaded(int index, int x, int y, uint32_t fade,
                                       const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!Ready(index)) return;
  const Tse_BmpMem& record = records_[index];
  kx_Clipper_ColorKey_Fill_Blt(target, PixelsOf(record), x, y,
                               TRect{0, 0, record.Width, record.Height}, fade);
}

void TSe_CachePicDB::DrawPicAlpha(int index, int x, int y, int level, const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!ValidIndex(index)) return;
  DrawPicRectAlpha(index, x, y, {0, 0, records_[index].Width, records_[index].Height}, level,
                   target);
}

void TSe_CachePicDB::DrawPicRectAlpha(int index, int x, int y, const TRect& source, int level,
                                      const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!Ready(index)) return;
  const Tse_BmpMem& record = records_[index];
  kx_Clipper_LightAlpha_ColorKey_Blt(target, PixelsOf(record), x, y,
                                     InsidePicture(source, record.Width, record.Height), level);
}

void TSe_CachePicDB::DrawPicReduced(int index, const TRect& destination,
                                    const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!ValidIndex(index)) return;
  DrawPicRectReduced(index, destination, {0, 0, records_[index].Width, records_[index].Height},
                     target);
}

void TSe_CachePicDB::DrawPicRectReduced(int index, const TRect& destination, const TRect& source,
                                        const TDrawTarget& target) {
  Lock lock(mutex_);
  if (!Ready(index)) return;
  const Tse_BmpMem& record = records_[index];
  kx_Reduce_ColorKey_Blt(target, PixelsOf(record), destination,
                         InsidePicture(source, record.Width, record.Height));
}

// ---------------------------------------------------------------------------------------
// Gauge pictures

void TSe_CachePicDB::CutGaugePic(int percent, int index) {
  Lock lock(mutex_);
  if (!Ready(index)) return;
  const Tse_BmpMem& record = records_[index];
  // The cut is made in the surface alone, so the picture must have been given one before; without
  // it the call does nothing.
  if (record.Slot < 0 || slots_[record.Slot].Pic != index || !slots_[record.Slot].Surface) return;
  Twb_MemSur& surface = *slots_[record.Slot].Surface;
  const bool narrow = record.Width <= 100;
  const int x0 = narrow ? 46 : 58;
  // 64-bit, so that a percentage far outside 0..100 cannot overflow.
  const int64_t x1 = int64_t{percent} * 82 / 100 + (narrow ? 9 : 21);
  const int64_t y1 = 24 - int64_t{percent} * 24 / 100;
  // The cutting line runs from (x0, 0) to (x1, y1) and m is its slope. In a narrow picture 50
  // percent gives x1 = 41 + 9 = 50 and y1 = 12, so m = 12 / 4 = 3. At 46 percent x1 is 37 + 9 =
  // 46, the same as x0, and the steep 999 replaces a division by zero.
  const double m = x1 == x0 ? 999.0 : double(y1) / double(x1 - x0);
  for (int r = 0; r < record.Height; ++r) {
    // Reads the untouched pixel copy and writes the surface, so each call starts from the full
    // picture and the percentage may rise as well as fall.
    const uint16_t* in = record.Pixels.get() + size_t(r) * record.Width;
    uint16_t* out = surface.Pixels + size_t(r) * (surface.Pitch / 2);
    for (int c = 0; c < record.Width; ++c) {
      const double line = m * (c - x0);
      // The part to the left of the line is kept; the comparison turns round with the sign of the
      // slope because a falling line has that part on its other side. At 50 percent in a narrow
      // picture, row 10 keeps column 48, where the line is at 6, and clears column 50, where it is
      // at 12.
      const bool kept = m >= 0 ? r > line : r < line;
      out[c] = (in[c] == 0 || kept) ? in[c] : 0;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Freeing

void TSe_CachePicDB::ReleasePic(int index) {
  Lock lock(mutex_);
  if (!ValidIndex(index)) return;
  Tse_BmpMem& record = records_[index];
  // The surface goes first, as it is reached through record.Slot, which is cleared below.
  if (record.Slot >= 0 && slots_[record.Slot].Pic == index) FreeSurface(record.Slot);
  // The record and its name stay in place, so the indexes of other pictures do not shift and
  // Register can revive this one.
  record.Registered = false;
  record.Slot = -1;
  FreePixels(record);
  ++registrations_;
}

// FreePixels has to visit the records before they are cleared, to return their bytes to the
// program-wide total and take them out of recent_. Afterwards old indexes mean nothing, as new
// pictures count from 0 again, so the name table is emptied and a new generation number is drawn.
void TSe_CachePicDB::FreeAllPics() {
  Lock lock(mutex_);
  for (Tse_BmpMem& record : records_) FreePixels(record);
  DropAllSurfaces();
  recent_.Clear();
  records_.clear();
  index_.clear();
  recentNames_.fill(RecentName{});
  pixelBytes_ = 0;
  generation_ = NewGeneration();
  ++registrations_;
}

void TSe_CachePicDB::FreeAllTga() {
  Lock lock(mutex_);
  tgaNames_.clear();
}

// ---------------------------------------------------------------------------------------
// Queries of the state

int64_t TSe_CachePicDB::SurfaceBytes() const {
  Lock lock(mutex_);
  return surfaceBytes_;
}

int64_t TSe_CachePicDB::SurfaceBudget() const {
  Lock lock(mutex_);
  return surfaceBudget_;
}

int64_t TSe_CachePicDB::PixelBytes() const {
  Lock lock(mutex_);
  return pixelBytes_;
}

int TSe_CachePicDB::SlotsTaken() const {
  Lock lock(mutex_);
  return slotsTaken_;
}

int TSe_CachePicDB::SlotAge(int slot) const {
  Lock lock(mutex_);
  return slot >= 0 && slot < kSlotCount ? slots_[slot].Age : 0;
}

int TSe_CachePicDB::PicSlot(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) ? records_[index].Slot : -1;
}

bool TSe_CachePicDB::HasPixels(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) && records_[index].Pixels != nullptr;
}

// PixelsChanged runs when new colours are decoded and also when a copy is dropped or freed, so a
// different stamp does not by itself mean that the picture looks different. An invalid index gives
// 0.
uint64_t TSe_CachePicDB::PicPixelsStamp(int index) const {
  Lock lock(mutex_);
  return ValidIndex(index) ? records_[index].PixelsStamp : 0;
}

bool TSe_CachePicDB::HasSurface(int index) const {
  return PicSurface(index) != nullptr;
}

// Only looks: it loads nothing, makes no surface and does not count as a use of the slot. The lock
// ends on return, so the pointer is good only until the slot's surface is freed.
const Twb_MemSur* TSe_CachePicDB::PicSurface(int index) const {
  Lock lock(mutex_);
  if (!ValidIndex(index) || records_[index].Slot < 0) return nullptr;
  const Slot& slot = slots_[records_[index].Slot];
  return slot.Pic == index ? slot.Surface.get() : nullptr;
}

// Lists the indexes with the least recently used first, the order in which DropOldPixels visits
// them. The cast is needed for GetFirst; the walk itself changes nothing.
std::vector<int> TSe_CachePicDB::RecentOrder() const {
  Lock lock(mutex_);
  std::vector<int> order;
  IDbListIteratorRef walk = const_cast<TDbLinkList&>(recent_).GetFirst();
  while (walk->HasNext()) order.push_back(walk->Next());
  return order;
}

// ---------------------------------------------------------------------------------------
// Tiled JPEG pictures

namespace {

std::string MsText(uint32_t since) {
  return std::to_string(platform::TickElapsed(platform::GetClock().GetTickCount(), since)) + " ms";
}

}  // namespace

int TSe_CachePicDB::GetJpgIndex(std::string_view name) const {
  Lock lock(mutex_);
  for (size_t i = 0; i < jpgs_.size(); ++i) {
    if (pic::EqualsNoCase(jpgs_[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Sets up the grid without giving any tile a pixel block. recentList decides how memory is
// limited: with the list, AcquireTilePixels reuses old blocks at the tile limit; without it, each
// tile keeps the block it was given.
void TSe_CachePicDB::NewJpg(std::string_view name, std::unique_ptr<TIJL_JpgToBmp> decoder,
                            int tileWidth, int tileHeight, int columns, int rows, bool recentList) {
  JpgPicture picture;
  picture.Name = std::string(name);
  picture.Decoder = std::move(decoder);
  TSe_JpgGrids& grids = picture.Grids;
  grids.TileWidth = tileWidth;
  grids.TileHeight = tileHeight;
  grids.Columns = static_cast<uint16_t>(columns);
  grids.Rows = static_cast<uint16_t>(rows);
  grids.Tiles.resize(size_t(columns) * rows);
  if (recentList) grids.Recent = std::make_unique<TDbLinkList>();
  jpgs_.push_back(std::move(picture));
}

void TSe_CachePicDB::LoadJpg(std::string_view folder, std::string_view name) {
  Lock lock(mutex_);
  const std::string path = Concat(folder, name, ".jpg");
  if (pic::FindGameFile(path).empty()) {
    PicLog(Concat(folder, kFileWord, pic::kTextNotThere));
    return;
  }
  const uint32_t start = platform::GetClock().GetTickCount();
  auto decoder = std::make_unique<TIJL_JpgToBmp>();
  decoder->OpenFile(path);
  const int width = decoder->Width(), height = decoder->Height();
  NewJpg(name, std::move(decoder), kTileSize, kTileSize, width / kTileSize, height / kTileSize,
         HalfOrShort());
  PicLog("loading time" + MsText(start));
}

void TSe_CachePicDB::NewTiledJpg(std::string_view name, std::unique_ptr<TIJL_JpgToBmp> decoder) {
  const int width = decoder->Width(), height = decoder->Height();
  const int64_t size = static_cast<int64_t>(decoder->GetDataSize());
  // Rounding up gives the remainder at the right and bottom edges a tile of its own: with tiles of
  // 64, a width of 200 makes (200 + 63) / 64 = 4 columns.
  NewJpg(name, std::move(decoder), kTileSize, kTileSize, (width + kTileSize - 1) / kTileSize,
         (height + kTileSize - 1) / kTileSize, true);
  // Remembered so that FreeJpgPicture subtracts the same amount. The tile blocks allocated later
  // are not added to this count.
  jpgs_.back().CountedBytes = size;
  AdjustPicCacheBytes(0, size);
}

void TSe_CachePicDB::LoadJpgStream(std::string_view member, std::string_view name) {
  Lock lock(mutex_);
  if (GetJpgIndex(name) >= 0) return;
  const uint32_t start = platform::GetClock().GetTickCount();
  auto decoder = std::make_unique<TIJL_JpgToBmp>();
  decoder->OpenStream(member);
  const int width = decoder->Width(), height = decoder->Height();
  // A large picture, or one loaded while HalfOrShort holds, is cut into tiles that are decoded
  // when they come into view. A smaller one becomes a single tile decoded right away, so DrawJpg
  // can treat both alike. The product is formed in 64 bits to avoid overflow.
  if (HalfOrShort() || int64_t{width} * height > kWholeJpgPixels) {
    NewTiledJpg(name, std::move(decoder));
  } else {
    NewJpg(name, std::move(decoder), width, height, 1, 1, false);
    JpgPicture& picture = jpgs_.back();
    TSe_JpgGrid& tile = picture.Grids.Tiles[0];
    tile.Pixels = picture.Decoder->DecodeBanded({0, 0, width, height}, 0);
    tile.Decoded = true;
  }
  PicLog("loading jpg:" + MsText(start));
}

// Makes sure the tile has a block and marks it as the most recent, but does not fill it;
// DecodeJpgTiles writes the pixels and sets Decoded. Once kMaxTilesPerJpg blocks exist, a block
// moves over from the oldest tile and Allocated stays the same.
bool TSe_CachePicDB::AcquireTilePixels(JpgPicture& picture, int column, int row) {
  TSe_JpgGrids& grids = picture.Grids;
  TSe_JpgGrid& tile = grids.Tiles[size_t(row) * grids.Columns + column];
  if (!tile.Pixels) {
    if (grids.Recent && grids.Allocated >= kMaxTilesPerJpg && grids.Recent->Count() > 0) {
      // The least recently used tile gives up its block.
      const int32_t value = grids.Recent->GetFirst()->GetValue();
      TSe_JpgGrid& victim = grids.Tiles[size_t(value & 0xFFFF) * grids.Columns + (value >> 16)];
      tile.Pixels = std::move(victim.Pixels);
      // Without this, DrawJpg would take the tile for finished when it comes back into view, and
      // with no block it would not be drawn.
      victim.Decoded = false;
      victim.Recent->Remove();
      victim.Recent.reset();
    } else {
      tile.Pixels = NewPixels(int64_t{grids.TileWidth} * grids.TileHeight);
      ++grids.Allocated;
    }
  }
  if (grids.Recent) {
    if (tile.Recent) {
      tile.Recent->MoveToBack();
    } else {
      // Column and row are packed into one list value, the column in the upper 16 bits: column 3,
      // row 5 is 3 * 65536 + 5 = 196613. The reuse branch above unpacks it in the same way to find
      // the tile.
      tile.Recent = grids.Recent->Append(column << 16 | row);
    }
  }
  return true;
}

// Decodes every undecoded tile of the block of columns and rows with one region decode:
// the rows above the block are skipped once for all of them instead of once per tile.
void TSe_CachePicDB::DecodeJpgTiles(int jpg, int firstColumn, int lastColumn, int firstRow,
                                    int lastRow, uint32_t tint) {
  JpgPicture& picture = jpgs_[jpg];
  TSe_JpgGrids& grids = picture.Grids;
  const int tw = grids.TileWidth, th = grids.TileHeight;
  if (tw <= 0 || th <= 0 || firstColumn > lastColumn || firstRow > lastRow) return;
  // The last column and row are included, hence the + 1. With tiles of 64, columns 2 to 4 of row 1
  // give left 128, top 64, right 320 and bottom 128.
  const TRect region{firstColumn * tw, firstRow * th, (lastColumn + 1) * tw, (lastRow + 1) * th};
  const int regionWidth = RectWidth(region);
  // Cleared on each call, so whatever the decoder leaves unwritten comes out as 0 and not as
  // remains of an earlier region.
  scratch_.assign(size_t(regionWidth) * RectHeight(region), 0);
  picture.Decoder->DecodeRect16(scratch_.data(), region, tint);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      TSe_JpgGrid& tile = grids.Tiles[size_t(row) * grids.Columns + column];
      // The block may enclose tiles that are already decoded. They keep their pixels, and with
      // them the tint they were decoded with.
      if (tile.Decoded) continue;
      AcquireTilePixels(picture, column, row);
      for (int y = 0; y < th; ++y) {
        // Copies one row of the tile out of the wider region. In a region of columns 2 to 4 with
        // tiles of 64, a region row has 192 pixels, so column 3 starts 64 pixels into each.
        std::memcpy(tile.Pixels.get() + size_t(y) * tw,
                    scratch_.data() + (size_t(row - firstRow) * th + y) * regionWidth +
                        size_t(column - firstColumn) * tw,
                    size_t(tw) * 2);
      }
      tile.Decoded = true;
    }
  }
}

// Clearing Decoded forces a new decode, since DecodeJpgTiles passes over finished tiles. This is
// the way to give a decoded tile another tint.
void TSe_CachePicDB::DecodeJpgTile(int jpg, int column, int row, uint32_t tint) {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return;
  const TSe_JpgGrids& grids = jpgs_[jpg].Grids;
  if (column < 0 || row < 0 || column >= grids.Columns || row >= grids.Rows) return;
  jpgs_[jpg].Grids.Tiles[size_t(row) * grids.Columns + column].Decoded = false;
  DecodeJpgTiles(jpg, column, column, row, row, tint);
}

// (x, y) is where the picture's top-left corner falls in the target, so a scrolled picture has
// negative values. The method finds the tile range in view, decodes what is missing in one go and
// then blits. With draw false the tiles are still decoded and marked as recent. The tint reaches
// only tiles decoded during this call.
void TSe_CachePicDB::DrawJpg(int jpg, int x, int y, uint32_t tint, bool draw,
                             const TDrawTarget& target) {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size()) || mode_ < kMemoryFull || mode_ > kMemoryShort) return;
  TSe_JpgGrids& grids = jpgs_[jpg].Grids;
  // At least 1, so that a picture without a tile size cannot cause a division by zero below.
  const int tw = std::max(grids.TileWidth, 1), th = std::max(grids.TileHeight, 1);
  const int64_t viewWidth = std::max(target.Width, 0), viewHeight = std::max(target.Height, 0);
  // 64-bit, so that no scroll offset overflows in the corner arithmetic. The ranges reach one
  // tile past the view's width and height (13 columns and 10 rows of 64 on 800 x 600).
  const int64_t startColumn = -int64_t{x} / tw, startRow = -int64_t{y} / th;
  // With x -130, tiles of 64 and a view of 800, the start is column 2 and the last is 2 + 12 + 1 =
  // 15, or the last column of the picture if that is smaller. A positive x gives a start of 0 or
  // less, raised to 0. A picture scrolled out to the left leaves first above last, and the loops
  // do not run.
  const int firstColumn = static_cast<int>(std::clamp<int64_t>(startColumn, 0, grids.Columns));
  const int lastColumn =
      static_cast<int>(std::min<int64_t>(startColumn + viewWidth / tw + 1, grids.Columns - 1));
  const int firstRow = static_cast<int>(std::clamp<int64_t>(startRow, 0, grids.Rows));
  const int lastRow =
      static_cast<int>(std::min<int64_t>(startRow + viewHeight / th + 1, grids.Rows - 1));
  auto visible = [&](int column, int row) {
    // Sorts out tiles the range takes in too generously: column 15 of the example above stands at
    // -130 + 960 = 830, beyond the view of 800.
    const int64_t cx = x + int64_t{column} * tw, cy = y + int64_t{row} * th;
    return cx >= -tw && cx < viewWidth && cy >= -th && cy < viewHeight;
  };

  // The block of visible tiles still undecoded, decoded at once. The visible tiles that are
  // decoded are first made the most recent, so that a picture at its tile limit takes the
  // blocks for the new ones from tiles out of view, never from one about to be drawn.
  TRect missing{INT32_MAX, INT32_MAX, -1, -1};
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (!visible(column, row)) continue;
      TSe_JpgGrid& tile = grids.Tiles[size_t(row) * grids.Columns + column];
      if (tile.Decoded) {
        if (grids.Recent && tile.Recent) tile.Recent->MoveToBack();
        continue;
      }
      // Grows to the smallest block that encloses the missing tiles, counted in tiles with both
      // ends included. Missing tiles at column 2, row 0 and column 4, row 1 give columns 2 to 4
      // and rows 0 to 1.
      missing = {std::min(missing.Left, column), std::min(missing.Top, row),
                 std::max(missing.Right, column), std::max(missing.Bottom, row)};
    }
  }
  // Right is still -1 when no visible tile was missing, and then the decoder is not called.
  if (missing.Right >= 0)
    DecodeJpgTiles(jpg, missing.Left, missing.Right, missing.Top, missing.Bottom, tint);

  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (!visible(column, row)) continue;
      TSe_JpgGrid& tile = grids.Tiles[size_t(row) * grids.Columns + column];
      if (draw && tile.Pixels) {
        // Visible, so the corner lies within a tile of the view.
        const int cx = static_cast<int>(x + int64_t{column} * tw);
        const int cy = static_cast<int>(y + int64_t{row} * th);
        kx_Clipper_Blt(target, PackedSource(tile.Pixels.get(), grids.TileWidth, grids.TileHeight),
                       cx, cy, {0, 0, grids.TileWidth, grids.TileHeight});
      }
      if (grids.Recent && tile.Recent) tile.Recent->MoveToBack();
    }
  }
}

// Counts whole tiles, not the picture's own width: 4 columns of 64 report 256 even if the picture
// is 200 wide.
int TSe_CachePicDB::GetJpgWidth(int jpg) const {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return 0;
  return jpgs_[jpg].Grids.TileWidth * jpgs_[jpg].Grids.Columns;
}

int TSe_CachePicDB::GetJpgHeight(int jpg) const {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return 0;
  return jpgs_[jpg].Grids.TileHeight * jpgs_[jpg].Grids.Rows;
}

int TSe_CachePicDB::GetJpgColumns(int jpg) const {
  Lock lock(mutex_);
  return jpg < 0 || jpg >= int(jpgs_.size()) ? 0 : jpgs_[jpg].Grids.Columns;
}

int TSe_CachePicDB::GetJpgRows(int jpg) const {
  Lock lock(mutex_);
  return jpg < 0 || jpg >= int(jpgs_.size()) ? 0 : jpgs_[jpg].Grids.Rows;
}

// Null for a tile that has no block. The block stays with the cache, and a later decode may hand
// it to another tile, so the pointer should not be kept across draws.
const uint16_t* TSe_CachePicDB::GetJpgTile(int jpg, int column, int row) const {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return nullptr;
  const TSe_JpgGrids& grids = jpgs_[jpg].Grids;
  if (column < 0 || row < 0 || column >= grids.Columns || row >= grids.Rows) return nullptr;
  return grids.Tiles[size_t(row) * grids.Columns + column].Pixels.get();
}

int TSe_CachePicDB::JpgTilesAllocated(int jpg) const {
  Lock lock(mutex_);
  return jpg < 0 || jpg >= int(jpgs_.size()) ? 0 : jpgs_[jpg].Grids.Allocated;
}

bool TSe_CachePicDB::IsJpgTileDecoded(int jpg, int column, int row) const {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return false;
  const TSe_JpgGrids& grids = jpgs_[jpg].Grids;
  if (column < 0 || row < 0 || column >= grids.Columns || row >= grids.Rows) return false;
  return grids.Tiles[size_t(row) * grids.Columns + column].Decoded;
}

// Leaves the pixel blocks and the decoder to the destruction of the list entry, which both callers
// bring about right afterwards.
void TSe_CachePicDB::FreeJpgPicture(JpgPicture& picture) {
  // Tile iterators go before the list they stand in.
  for (TSe_JpgGrid& tile : picture.Grids.Tiles) tile.Recent.reset();
  picture.Grids.Recent.reset();
  if (picture.CountedBytes > 0) AdjustPicCacheBytes(1, picture.CountedBytes);
  picture.CountedBytes = 0;
}

// Erasing moves later pictures down by one: after 2 is freed, the former 3 is 2. Indexes held from
// before have to be looked up again by name, unlike bitmap indexes, which survive ReleasePic.
void TSe_CachePicDB::FreeJpg(int jpg) {
  Lock lock(mutex_);
  if (jpg < 0 || jpg >= int(jpgs_.size())) return;
  FreeJpgPicture(jpgs_[jpg]);
  jpgs_.erase(jpgs_.begin() + jpg);
}

void TSe_CachePicDB::FreeAllJpgs() {
  Lock lock(mutex_);
  for (JpgPicture& picture : jpgs_) FreeJpgPicture(picture);
  jpgs_.clear();
}
