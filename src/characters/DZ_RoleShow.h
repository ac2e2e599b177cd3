#pragma once
// A role sprite set: one animated picture family of figures (a body kind, its costumes,
// weapons and hair, NPC looks, mounts, vehicles) in a pair of files under jma\. The part
// file <name>.jma holds, for every picture id of the set, a part of 8-bit frames with its
// palette; the count file <name>.jxa tells how many frames each frame code of each picture
// has. A set finds a frame in its files (the parts it reads stay in a small cache of slots
// that age by the clock), draws it for a figure, scaled and tinted into the world buffer or
// unscaled onto the display surface, and tells whether the mouse is over an opaque pixel
// of it, which makes the figure the pointed object.
//
// Every count, size and offset of the files is checked against the file and the part: a
// bad directory, part or frame draws nothing and is never pointed at.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_target.h"

class THuman;
struct TIndexedPixels;
struct TRoleShowPartGroup;

// The selected frame's header.
struct TRoleFrame {
  uint16_t CanvasWidth = 0;
  uint16_t CanvasHeight = 0;
  uint16_t OffsetX = 0;  // of the frame's bitmap on the canvas
  uint16_t OffsetY = 0;
  uint32_t PixelSize = 0;
  uint32_t PixelOffset = 0;  // from the part's start
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Stride() const { return Width + (4 - Width % 4) % 4; }
};

class Trole_show {
 public:
  static constexpr int kFrameCodes = 79;  // codes 0..78; byte 79 of a row is the highest code
  static constexpr int kRowBytes = 80;
  static constexpr int kHeaderBytes = 14;
  static constexpr int kEntryBytes = 28;
  static constexpr int kFrameHeaderBytes = 40;
  static constexpr int kPaletteBytes = 1024;
  static constexpr int32_t kFirstDrawnId = 1000;
  // The palettes a cache slot keeps for the figures drawn from its part; past this the one
  // used longest ago makes way.
  static constexpr size_t kPalettesPerSlot = 16;
  // Off, every draw makes its palette afresh as though none were kept: the reference the
  // benchmarks hold the kept palettes against.
  static inline bool KeepPalettes = true;
  // Frames a set keeps converted to 16 bits for the unscaled keyed draws (most figures most
  // of the time), so that drawing one again costs the keyed blit alone: at most this many
  // per cache slot, and at most kKeptPixels pixels for the whole set; past either the
  // one used longest ago makes way. They go with their palette and with their part.
  static constexpr size_t kKeptFramesPerSlot = 48;
  static constexpr size_t kKeptPixels = size_t{1} << 20;
  // Off, no frame is kept converted: the reference the benchmarks hold the kept ones against.
  static inline bool KeepConvertedFrames = true;

  // Reads jma\<name>.jma's directory and jma\<name>.jxa under the program folder; a missing
  // or refused file leaves the set without it (nothing is drawn then). The number of cache
  // slots follows the name and the memory mode (0 full, 1 half, 2 short).
  explicit Trole_show(std::string_view name, uint8_t memoryMode = 0);
  ~Trole_show();
  Trole_show(const Trole_show&) = delete;
  Trole_show& operator=(const Trole_show&) = delete;

  const std::string& Name() const { return name_; }

  // The row of a picture id: id - first picture id when the set has one, else id mod 1000.
  int32_t RowIndex(int32_t pictureId) const;
  // The frames of a frame code (0..78) of a picture; 0 for ids below 1000, rows the count
  // file does not hold and codes outside 0..78.
  uint8_t GetFrameCount(int32_t pictureId, int code) const;
  // The highest frame code a picture has; 0 for ids below 1000 and rows not held.
  uint8_t GetMaxFrameCode(int32_t pictureId) const;
  // Makes frame `frame` of code `code` of a picture the selected one, reading its part into
  // a cache slot when no slot holds it. False, with FrameReady 0 and the frame fields as
  // they were, when the id is below 1000 or anything the frame needs is missing or bad.
  bool SelectFrame(int32_t pictureId, int32_t frame, int code);

  // Draws a picture's frame of `code` for a figure and returns whether the mouse is over
  // an opaque pixel of it (in the world buffer only). `target` is the world buffer when
  // surfaceMode is not 0, else the display surface. frameCount receives the code's number
  // of frames; frameCounter is the figure's animation counter, advanced here (fixedFrame
  // 255) or set to fixedFrame. blitMode and alpha are the world buffer's (normally 1 and
  // 255); tint (kx_ARGB, 0 none) tints in a second pass; blueTint shifts the blue band.
  bool DrawHuman(const TDrawTarget& target, int32_t pictureId, uint8_t code, uint8_t& frameCount,
                 uint8_t& frameCounter, THuman& figure, uint8_t surfaceMode, uint8_t fixedFrame,
                 uint8_t blitMode, uint8_t alpha, uint32_t tint, uint8_t blueTint);
  // Draws the selected frame for the figure (DrawHuman's drawing step).
  bool DrawFrame(const TDrawTarget& target, int32_t pictureId, THuman& figure, uint8_t surfaceMode,
                 uint8_t blitMode, uint8_t alpha, uint32_t tint, uint8_t blueTint);

  // Ages the cache slots: a held part whose last touch is a second old loses one use, and
  // leaves its slot when its uses fall below -2. Every lookup does this first.
  void AgeSlots();

  // 1 after a draw in which the mouse was over an opaque pixel of this set's frame.
  uint8_t Pointed = 0;
  // Like Pointed, but also set when another set of the same group was pointed; the figure
  // takes it after the draw.
  uint8_t GroupPointed = 0;
  // The selected frame: its size and its offsets on the canvas ("002w" reports y + 64).
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;  // 0 when the stored height is negative or above 65,000
  int32_t FrameOffsetX = 0;
  int32_t FrameOffsetY = 0;
  // The first picture id of a set that continues another set's numbering; 0 none.
  int32_t FirstPictureId = 0;
  // 1 while the last selection found a whole frame; DrawFrame draws only then.
  uint8_t FrameReady = 0;

  // The catalogue's groups of the set: the parts FindRoleShowPart searches, the sets that
  // are pointed together, and the one whose flag the set takes when it is not pointed.
  const TRoleShowPartGroup* PartGroup = nullptr;
  std::span<Trole_show* const> PointGroup;
  Trole_show* GroupFirst = nullptr;

  // The state of the files and the cache, for the tests and the benchmarks.
  bool HasDirectory() const { return !directory_.empty(); }
  bool HasCounts() const { return !counts_.empty(); }
  int SlotCount() const { return static_cast<int>(slots_.size()) - 1; }
  int32_t SlotRow(int slot) const { return slots_[static_cast<size_t>(slot)].Row; }
  int32_t SlotUses(int slot) const { return slots_[static_cast<size_t>(slot)].Uses; }
  int CurrentSlot() const { return current_; }
  size_t SlotPalettes(int slot) const { return slots_[static_cast<size_t>(slot)].Palettes.size(); }
  size_t SlotKeptFrames(int slot) const { return slots_[static_cast<size_t>(slot)].Frames.size(); }
  size_t KeptPixels() const { return keptPixels_; }
  const TRoleFrame& SelectedFrame() const { return frame_; }
  int SelectedCode() const { return selectedCode_; }

 private:
  static constexpr size_t kLookBytes = 45;
  // Everything a figure's 16-bit palette depends on besides the part: a palette is made
  // once for these and reused while they stay the same.
  struct PaletteKey {
    std::array<uint8_t, kLookBytes> Looks{};  // the look colours dyed with; 0 when undyed
    uint8_t Dye = 0;                          // which entries the looks shift (PaletteDye)
    uint8_t BlueTint = 0;                     // the blue band shifted too
    uint8_t Keeps254 = 0;                     // entry 254 stays part of the picture
    uint8_t Shift = 0;                        // colour shift 1..8, 0 none
    uint8_t Lit = 0;                          // entry 255 shows as the highlight
    uint8_t Display = 0;  // converted for the display surface, not the world buffer
    bool operator==(const PaletteKey&) const = default;
  };
  struct Palette {
    PaletteKey Key;
    std::array<uint16_t, 256> Colours{};
    uint64_t Used = 0;
    uint64_t Serial = 0;  // new whenever the entry is made, so frames never outlive it
  };
  // A frame of the part looked up through one of its palettes, flipped and scaled as drawn;
  // each row keeps the span between its first and last non-transparent colour.
  struct KeptFrame {
    uint64_t PaletteSerial = 0;
    uint32_t PixelOffset = 0;  // which frame of the part
    uint8_t Flips = 0;         // bit 0 mirrored, bit 1 upside down
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Colours;
    std::vector<std::array<int32_t, 2>> Spans;
    uint64_t Used = 0;
  };
  struct Slot {
    std::vector<uint8_t> Part;
    int32_t Row = -1;
    int32_t Uses = 0;
    uint32_t Touched = 0;
    // Palettes made from this part and frames converted through them; they go whenever
    // the part does.
    std::vector<Palette> Palettes;
    std::vector<KeptFrame> Frames;
  };
  // What the set's name decides.
  struct Traits {
    bool NpcLooks = false;       // the eight "001" sets: NPC frame codes and corrections
    bool Shadowed = false;       // draws the figure's shadow
    bool RidingOutfit = false;   // "001w" and the body numbers' "w" sets
    bool Vehicle = false;        // "006", "006_a01", "006_c01"
    bool Portrait = false;       // "002f" .. "005f"
    bool Seat009 = false;        // "009"
    bool RaisedOffsetY = false;  // "002w"
    bool Set009_01 = false;
  };
  // The anchor, scale and palette of one draw.
  struct Scale {
    int64_t Sn = 10, Sd = 10, Vn = 10, Vd = 10;
  };

  static Traits TraitsOf(std::string_view name);
  static int SlotCountOf(std::string_view name, uint8_t memoryMode);
  void ReadDirectory(const std::string& jmaPath);
  void ReadCounts(const std::string& jxaPath);
  // The count row of a picture, or null.
  const uint8_t* CountRow(int32_t pictureId) const;
  // The slot holding a row, loading it when none does; 0 when the part cannot be read.
  int SlotFor(int32_t row);
  bool LoadPart(int slot, int32_t row);

  uint8_t NpcLookCode(const THuman& figure) const;
  void DrawShadow(const TDrawTarget& target, const THuman& figure, uint8_t code) const;
  void Anchor(const THuman& figure, int64_t& x, int64_t& y) const;
  void RideAnchor(const THuman& figure, int64_t& x, int64_t& y) const;
  Scale ScaleOf(const THuman& figure) const;
  void CorrectAnchor(const THuman& figure, int64_t& y) const;
  // The key of a figure's palette; makes sure of the figure's look colours as dyeing does.
  PaletteKey PaletteKeyOf(THuman& figure, int32_t pictureId, uint8_t blueTint,
                          uint8_t surfaceMode) const;
  // The current slot's 16-bit palette for a key, made when the slot has none for it.
  const std::array<uint16_t, 256>& PaletteFor(const PaletteKey& key);
  void BuildPalette(const PaletteKey& key, std::array<uint16_t, 256>& colours) const;
  // The current slot's part, palettes and converted frames dropped.
  void EmptySlot(Slot& slot);
  void DropKeptFrame(Slot& slot, size_t index);
  // The current slot's selected frame as kept through the palette of `serial`, flipped by
  // `flips`, at width x height; null when none is.
  const KeptFrame* FindKeptFrame(uint64_t serial, uint8_t flips, int32_t width, int32_t height);
  // The selected frame's indexes (flipped already) converted, scaled to width x height as the
  // palette blit scales the whole frame, and kept, making room within the bounds; null when
  // it is too large to keep.
  const KeptFrame* KeepFrame(uint64_t serial, uint8_t flips, const TIndexedPixels& source,
                             const uint16_t* colours, int32_t width, int32_t height);
  static void DrawKeptFrame(const TDrawTarget& target, const KeptFrame& frame, int32_t left,
                            int32_t top);
  bool HitTest(const THuman& figure, int32_t pictureId, const Scale& scale, int64_t x, int64_t y,
               uint8_t surfaceMode);
  void MarkGroup(const THuman& figure);
  void TakeGroupFlag(const THuman& figure);
  void DrawPixels(const TDrawTarget& target, THuman& figure, const Scale& scale, int64_t x,
                  int64_t y, uint8_t surfaceMode, uint8_t blitMode, uint8_t alpha, uint32_t tint,
                  bool pointed, const PaletteKey& key);

  std::string name_;
  Traits traits_;
  std::vector<uint8_t> directory_;  // the .jma's header and directory
  std::vector<uint8_t> counts_;     // the whole .jxa
  std::unique_ptr<std::ifstream> partFile_;
  uint64_t partFileSize_ = 0;
  std::vector<Slot> slots_;  // 1..slot count; entry 0 unused
  int current_ = 0;
  TRoleFrame frame_;
  uint32_t frameCount_ = 0;  // frames of the current part
  int selectedCode_ = 0;
  bool agedOnce_ = false;
  uint32_t agedAt_ = 0;                       // the tick of the last ageing pass
  uint64_t paletteUses_ = 0;                  // stamps the palettes' last use
  uint64_t paletteSerials_ = 0;               // numbers the palettes as they are made
  uint64_t lastPaletteSerial_ = 0;            // of PaletteFor's answer; 0 a fresh one
  uint64_t keptUses_ = 0;                     // stamps the kept frames' last use
  size_t keptPixels_ = 0;                     // held by all slots together
  std::array<uint16_t, 256> freshPalette_{};  // made for one draw while none are kept
  std::vector<uint8_t> rows_;                 // flipped copies of the frame's rows
};
