#pragma once
// The one picture store of the program. Pictures are registered by name (a bitmap file name
// without extension), resolved once to an index, and drawn by index. A picture lives as a
// registered record, a 5-6-5 pixel copy in memory, and while it is drawn onto the display's
// back surface, a surface in one of 2,500 slots. Pixel copies of non-resident pictures and
// surfaces are each held under a byte budget and dropped least-used first; a dropped pixel
// copy is read again from its file or archive when next used. Large backgrounds are JPEG
// pictures kept as grids of 64 x 64 tiles decoded as they come into view; only a picture
// of at most kWholeJpgPixels is decoded whole when it is loaded.
//
// Loading, freeing and the queries take the cache's lock, so that pictures may be loaded
// from more than one thread at once. Drawing belongs to the thread that draws the frame (the
// main thread, which also does all the program's loading): the draw of a resident picture
// that has its surface reads the cache without the lock, as it is most of a frame's draws,
// so no other thread may load or free pictures while a frame is drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/kx_draw.h"
#include "graphics/se_MrgData.h"
#include "graphics/wb_jil.h"
#include "graphics/wb_texmgr.h"
#include "support/wb_dblist.h"

// The display the surface draws go to: its back surface, and the answer of its free
// video memory query (negative when the query fails), which sizes the surface budget.
struct TPicDisplay {
  Twb_MemSur* BackSurface = nullptr;
  int64_t FreeVideoBytes = -1;
};

// The main form's memory modes.
enum TPicMemoryMode : int { kMemoryFull = 0, kMemoryHalf = 1, kMemoryShort = 2 };

// One registered picture.
struct Tse_BmpMem {
  std::unique_ptr<uint16_t[]> Pixels;  // width x height words and 16 bytes of slack
  int32_t Slot = -1;
  int32_t Height = 0;
  int32_t Width = 0;
  bool Resident = false;
  bool Registered = false;
  std::string Name;
  IDbListIteratorRef Recent;  // entry in the recent-use list (non-resident, with pixels)
  std::string Folder;         // empty when the picture comes from the BMP archives
  uint32_t Tint = 0;
  int64_t CountedBytes = 0;  // what this picture added to the program-wide byte total
  uint64_t PixelsStamp = 0;  // see TSe_CachePicDB::PicPixelsStamp
};

struct TSe_JpgGrid {
  std::unique_ptr<uint16_t[]> Pixels;
  IDbListIteratorRef Recent;
  bool Decoded = false;
};

struct TSe_JpgGrids {
  std::vector<TSe_JpgGrid> Tiles;  // row by row
  int32_t TileWidth = 0;
  int32_t TileHeight = 0;
  std::unique_ptr<TDbLinkList> Recent;  // half and short modes only
  uint16_t Columns = 0;
  uint16_t Rows = 0;
  int32_t Allocated = 0;
};

// Picture indexes of the item-grid frames [set 0..2][a 0..5][b 0..5] ("3x2Grid",
// "3x2Grid_2"); -1 where a picture is unknown.
using TGridPicIndex = std::array<std::array<std::array<int32_t, 6>, 6>, 3>;
constexpr TGridPicIndex EmptyGridPicIndex() {
  TGridPicIndex table{};
  for (auto& set : table) {
    for (auto& row : set) row.fill(-1);
  }
  return table;
}

// A caller's source rectangle cut to a picture of width x height (its corner stays where
// the caller put it).
inline TRect InsidePicture(const TRect& r, int width, int height) {
  if (r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height) return r;
  return {std::clamp(r.Left, 0, width), std::clamp(r.Top, 0, height), std::clamp(r.Right, 0, width),
          std::clamp(r.Bottom, 0, height)};
}

class TSe_CachePicDB {
 public:
  static constexpr int kSlotCount = 2500;
  static constexpr int kMaxTilesPerJpg = 800;
  static constexpr int kTileSize = 64;
  // Largest JPEG picture decoded whole at load in the full memory mode (4 MiB of 5-6-5, a
  // quarter of the pixel budget); larger ones are tiled as in the other modes, so that a
  // small file declaring a huge picture costs only the tiles in view.
  static constexpr int64_t kWholeJpgPixels = 2097152;

  TSe_CachePicDB();
  ~TSe_CachePicDB();
  TSe_CachePicDB(const TSe_CachePicDB&) = delete;
  TSe_CachePicDB& operator=(const TSe_CachePicDB&) = delete;

  // Set-up and budgets.
  void SetDXDraw(TPicDisplay* display);
  void SetMemoryBudget(int64_t bytes);
  void SetSurfaceBudget(const TPicDisplay* display, int64_t requested);
  void SetMemoryMode(int mode);

  // Archives and list files.
  void LoadArchive(std::string_view path);
  void LoadList(std::string_view path, uint32_t tint, bool resident);
  void LoadNames(const std::vector<std::string>& names, int kind, bool resident, uint32_t tint);

  // Registration and loading.
  void LoadBmpFile(std::string_view folder, std::string_view name, bool resident, uint32_t tint);
  void LoadBmpFolder(std::string_view path, uint32_t tint, bool resident);
  void LoadFromMrg(std::string_view name, int kind, bool resident, uint32_t tint);
  void RegisterBmpStream(std::string_view member, std::string_view name, bool resident,
                         uint32_t tint, std::string_view folder = {});
  void LoadJpg(std::string_view folder, std::string_view name);
  void LoadJpgStream(std::string_view member, std::string_view name);
  void LoadBmpFolderRaw(std::string_view path, uint32_t tint);
  // False (logged) when the name is not registered or the file is unreadable.
  bool RefillBmpFile(std::string_view folder, std::string_view name, uint32_t tint);
  // False (logged) when the picture is not a registered resident one, is found nowhere,
  // or has another size.
  bool ReplaceFromMrg(std::string_view name, int kind, uint32_t tint);

  // Lookup and queries.
  int GetPicIndex(std::string_view name);
  // The index without the on-demand load of the half and short modes.
  int FindPicIndex(std::string_view name) const;
  int GetPicWidth(int index) const;
  int GetPicHeight(int index) const;
  std::string GetPicName(int index) const;
  bool IsPicReady(int index);
  bool IsPicPixel(int index, int x, int y, uint16_t key);
  uint16_t GetPixel(int index, int x, int y);
  int GetJpgIndex(std::string_view name) const;
  int GetJpgWidth(int jpg) const;
  int GetJpgHeight(int jpg) const;
  int GetJpgColumns(int jpg) const;
  int GetJpgRows(int jpg) const;
  const uint16_t* GetJpgTile(int jpg, int column, int row) const;
  bool CheckNames() const;

  // Drawing onto the display's back surface.
  void DrawPic(int index, int x, int y, bool transparent, uint16_t key = 0);
  void DrawPicRect(int index, int x, int y, const TRect& source, bool transparent,
                   uint16_t key = 0);
  // The keyed draw of DrawPicRect(index, x, y, source, true), inline: a frame draws
  // thousands of single skin pieces, and the call chain, the resident check and the
  // source's cut were much of what each cost beyond its blit. A resident picture with its
  // surface is drawn here; any other goes the full way.
  void DrawKeyedPiece(int index, int x, int y, const TRect& source);
  // Count keyed copies of source, the i-th at (x + i * stepX, y + i * stepY): the pixels
  // and the slot's age of as many DrawPicRect calls.
  void DrawPicRects(int index, int x, int y, int stepX, int stepY, int count, const TRect& source);
  // Keyed pieces of one picture onto the back surface, the picture, its surface and the
  // target resolved once: a skinned widget lays a dozen or more pieces of one picture, and
  // the look-up of each was much of what a piece cost beyond its blit. Each Draw gives the
  // pixels of a DrawKeyedPiece, and the slot has the age of as many draws once the object
  // is gone. It holds the picture's surface while it lives: nothing may load or free
  // pictures meanwhile (it lives through one widget's drawing).
  class KeyedPieces {
   public:
    KeyedPieces(TSe_CachePicDB& cache, int index);
    ~KeyedPieces();
    KeyedPieces(const KeyedPieces&) = delete;
    KeyedPieces& operator=(const KeyedPieces&) = delete;
    void Draw(int x, int y, const TRect& source) {
      if (age_ == nullptr) {
        cache_.DrawPicRect(index_, x, y, source, true);
        return;
      }
      ++draws_;
      kx_Clipper_ColorKey_Blt(target_, pixels_, x, y,
                              InsidePicture(source, pixels_.Width, pixels_.Height), key_);
    }
    // Count copies of source, the i-th at (x + i * stepX, y + i * stepY), as DrawPicRects.
    void Run(int x, int y, int stepX, int stepY, int count, const TRect& source) {
      if (count <= 0) return;
      if (age_ == nullptr) {
        cache_.DrawPicRects(index_, x, y, stepX, stepY, count, source);
        return;
      }
      draws_ += count;
      const TRect cut = InsidePicture(source, pixels_.Width, pixels_.Height);
      for (int i = 0; i < count; ++i) {
        kx_Clipper_ColorKey_Blt(target_, pixels_, x + i * stepX, y + i * stepY, cut, key_);
      }
    }

   private:
    TSe_CachePicDB& cache_;
    int index_;
    int32_t* age_ = nullptr;  // the slot's age; null where each piece goes the full way
    int draws_ = 0;
    uint16_t key_ = 0;
    TDrawTarget target_{};
    TDrawSource pixels_{};
  };
  void StretchDrawPic(int index, const TRect& destination, uint16_t key, bool transparent,
                      const TRect& source);
  void StretchDrawPicTo(int index, const TDrawTarget& target, const TRect& destination,
                        uint16_t key, bool transparent, const TRect& source);

  // Drawing into a 16-bit buffer (the frame buffer, a still picture, a widget's own
  // block), clipped to it: the buffer's pixels straight from the picture's pixel copy.
  void DrawPicToBuf(int index, int x, int y, const TDrawTarget& target);
  void DrawPicRectToBuf(int index, int x, int y, const TRect& source, const TDrawTarget& target);
  // As DrawPicToBuf, every drawn pixel blended with fade (packed by kx_ARGB) as
  // kx_Clipper_Alpha_Fill blends it.
  void DrawPicToBufFaded(int index, int x, int y, uint32_t fade, const TDrawTarget& target);
  void DrawPicAlpha(int index, int x, int y, int level, const TDrawTarget& target);
  void DrawPicRectAlpha(int index, int x, int y, const TRect& source, int level,
                        const TDrawTarget& target);
  void DrawPicReduced(int index, const TRect& destination, const TDrawTarget& target);
  void DrawPicRectReduced(int index, const TRect& destination, const TRect& source,
                          const TDrawTarget& target);
  // The tiles of a JPEG picture whose top-left corner is at (x, y) of the target that lie
  // in view (from one tile before the target's top-left corner to its far edges); with
  // draw false they are only decoded.
  void DrawJpg(int jpg, int x, int y, uint32_t tint, bool draw, const TDrawTarget& target);
  void DecodeJpgTile(int jpg, int column, int row, uint32_t tint);
  void CutGaugePic(int percent, int index);

  // Freeing.
  void ReleasePic(int index);
  void FreeAllPics();
  // Which set of picture indices the cache hands out: a number no other cache of the process
  // and no earlier emptying of this one has had, so that an index kept by a caller can be
  // known to belong to another picture.
  uint64_t Generation() const { return generation_; }
  // A number that moves whenever a name may come to be found or to be lost: a picture
  // registered (or registered again), released, the cache emptied, an archive added or the
  // memory mode changed. A caller that found a name missing looks again only once it moved.
  uint64_t Registrations() const { return registrations_; }
  void FreeAllTga();
  void FreeAllJpgs();
  void FreeJpg(int jpg);
  void DropAllSurfaces();
  void AgeSlots();

  // State, for the frame loop's diagnostics and the tests.
  int64_t SurfaceBytes() const;
  int64_t SurfaceBudget() const;
  int64_t PixelBytes() const;
  int SlotsTaken() const;
  int SlotAge(int slot) const;
  int PicSlot(int index) const;
  bool HasPixels(int index) const;
  // A number that changes whenever the picture is registered or its pixel copy is
  // written, dropped or read again, so that a caller that keeps something made from the
  // pixels knows when it is stale; 0 for an index the cache does not have. Together with
  // Generation it names one state of one picture's pixels.
  uint64_t PicPixelsStamp(int index) const;
  bool HasSurface(int index) const;
  // Picture indexes of the recent-use list, least recent first.
  std::vector<int> RecentOrder() const;
  // Surface pixels of a picture, null without a surface.
  const Twb_MemSur* PicSurface(int index) const;
  int JpgTilesAllocated(int jpg) const;
  bool IsJpgTileDecoded(int jpg, int column, int row) const;

  // Indexes of this cache that the resource loader looks up once and the item draws read:
  // the item-grid frames and the element icons ("Icon_Element_<n>_1"); -1 where a picture
  // is unknown. They live with the cache because its indexes mean nothing in another one.
  TGridPicIndex GridPicIndex = EmptyGridPicIndex();
  std::array<int32_t, 5> ElementIconIndex = {-1, -1, -1, -1, -1};

 private:
  struct Slot {
    std::unique_ptr<Twb_PlainPic> Surface;
    int32_t Pic = -1;
    int32_t Age = 0;
  };
  struct JpgPicture {
    std::string Name;
    std::unique_ptr<TIJL_JpgToBmp> Decoder;
    TSe_JpgGrids Grids;
    int64_t CountedBytes = 0;
  };
  struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  bool HalfOrShort() const { return mode_ == kMemoryHalf || mode_ == kMemoryShort; }
  int Lookup(std::string_view name) const;
  bool ValidIndex(int index) const { return index >= 0 && index < int(records_.size()); }
  bool Ready(int index);
  void Register(std::string_view name, std::string_view folder, bool resident, uint32_t tint,
                const std::string* member);
  bool AllocPixels(int index);
  void DropOldPixels(int64_t amount);
  bool ReloadPixels(int index);
  void FreePixels(Tse_BmpMem& record);
  void PixelsChanged(Tse_BmpMem& record) { record.PixelsStamp = ++pixelsStamp_; }
  void FreeSurface(int slot);
  int GetSurfaceSlot(int index);
  void EvictUnusedSlots();
  Twb_MemSur* SurfaceFor(int index, uint16_t key);
  void BlitToBack(int index, int x, int y, const TRect& wanted, bool transparent, uint16_t key);
  // The surface of a registered resident picture that has its surface already, its slot's
  // age stamped for that many draws; null where the full path must run. This is the path
  // of nearly every draw of a frame: it takes no lock (see the class's note).
  Twb_MemSur* ResidentSurface(int index, int draws = 1);
  void BlitSurface(const Twb_MemSur& surface, int x, int y, const TRect& wanted, bool transparent);
  void StretchTo(int index, const TDrawTarget& target, const TRect& destination, uint16_t key,
                 bool transparent, const TRect& source);
  void FreeJpgPicture(JpgPicture& picture);
  void NewJpg(std::string_view name, std::unique_ptr<TIJL_JpgToBmp> decoder, int tileWidth,
              int tileHeight, int columns, int rows, bool recentList);
  // An archive picture as a grid of 64 x 64 tiles, columns and rows rounded up, with a
  // tile recent-use list, its compressed size counted in the program-wide total.
  void NewTiledJpg(std::string_view name, std::unique_ptr<TIJL_JpgToBmp> decoder);
  bool AcquireTilePixels(JpgPicture& picture, int column, int row);
  void DecodeJpgTiles(int jpg, int firstColumn, int lastColumn, int firstRow, int lastRow,
                      uint32_t tint);
  bool FindInArchives(int kind, std::string_view name, std::string& member);
  // A picture looked for every frame and missing must not fill the log: each miss is logged
  // once. A name missing from the archives of a kind is not searched for again until an
  // archive of that kind is added; a loose file is looked for at every use (so that one put
  // in place is found) and its miss logged again only after it was found once.
  void NoteArchiveMiss(int kind, std::string_view name);
  void NoteFileMiss(const std::string& path);

  mutable std::recursive_mutex mutex_;
  // The names found lately. Windows set their pictures by name in every frame, and a frame's
  // large blits push the big name index out of the processor's cache: this short table in
  // front of it stays there. A name keeps its index until every picture is freed, which
  // empties the table too.
  struct RecentName {
    size_t Hash = 0;
    int32_t Index = -1;
    uint8_t Length = 0;
    std::array<char, 27> Text{};
  };
  static constexpr size_t kRecentNames = 64;
  mutable std::array<RecentName, kRecentNames> recentNames_{};
  std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> index_;
  std::vector<Tse_BmpMem> records_;
  std::vector<Slot> slots_;
  int slotsTaken_ = 0;
  int64_t surfaceBytes_ = 0;
  int64_t surfaceBudget_ = 1638400;
  int64_t pixelBytes_ = 0;
  uint64_t generation_ = 0;
  uint64_t pixelsStamp_ = 0;  // the last stamp handed to a picture's pixels
  uint64_t registrations_ = 0;
  int64_t pixelBudget_ = 15728640;
  TDbLinkList recent_;
  TPicDisplay* display_ = nullptr;
  int mode_ = kMemoryFull;
  TMrgDataList archives_[3];
  std::vector<JpgPicture> jpgs_;
  std::vector<std::string> tgaNames_;
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> archiveMisses_[3];
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> fileMisses_;
  std::vector<uint16_t> scratch_;  // region of tiles being decoded
};

inline Twb_MemSur* TSe_CachePicDB::ResidentSurface(int index, int draws) {
  if (!ValidIndex(index)) return nullptr;
  const Tse_BmpMem& record = records_[index];
  if (!record.Resident || !record.Registered || !record.Pixels || record.Slot < 0) return nullptr;
  Slot& entry = slots_[record.Slot];
  if (entry.Pic != index || !entry.Surface) return nullptr;
  // What as many single draws stamp: the first makes a spent age 2, each one adds 1.
  entry.Age = (entry.Age > 0 ? entry.Age : 1) + draws;
  return entry.Surface.get();
}

inline TSe_CachePicDB::KeyedPieces::KeyedPieces(TSe_CachePicDB& cache, int index)
    : cache_(cache), index_(index) {
  const Twb_MemSur* back = cache.display_ != nullptr ? cache.display_->BackSurface : nullptr;
  if (back == nullptr || !cache.ValidIndex(index)) return;
  const Tse_BmpMem& record = cache.records_[index];
  if (!record.Resident || !record.Registered || !record.Pixels || record.Slot < 0) return;
  Slot& entry = cache.slots_[record.Slot];
  if (entry.Pic != index || !entry.Surface) return;
  const Twb_MemSur& surface = *entry.Surface;
  age_ = &entry.Age;
  key_ = surface.TransColor;
  target_ = TDrawTarget{back->Pixels, back->Width, back->Height, back->Pitch};
  pixels_ = TDrawSource{surface.Pixels, surface.Width, surface.Height, surface.Pitch};
}

inline TSe_CachePicDB::KeyedPieces::~KeyedPieces() {
  // What as many single draws stamp: the first makes a spent age 2, each one adds 1.
  if (draws_ > 0) *age_ = (*age_ > 0 ? *age_ : 1) + draws_;
}

inline void TSe_CachePicDB::DrawKeyedPiece(int index, int x, int y, const TRect& source) {
  Twb_MemSur* back = display_ != nullptr ? display_->BackSurface : nullptr;
  const Twb_MemSur* surface = back != nullptr ? ResidentSurface(index) : nullptr;
  if (surface == nullptr) {
    DrawPicRect(index, x, y, source, true);
    return;
  }
  kx_Clipper_ColorKey_Blt(
      TDrawTarget{back->Pixels, back->Width, back->Height, back->Pitch},
      TDrawSource{surface->Pixels, surface->Width, surface->Height, surface->Pitch}, x, y,
      InsidePicture(source, surface->Width, surface->Height), surface->TransColor);
}

// The program's one picture cache, created and freed by the start-up sequence.
extern TSe_CachePicDB* CachePicDB;
