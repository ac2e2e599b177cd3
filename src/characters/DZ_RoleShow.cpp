/*
 * Draws one layer of a figure from a picture set: a .jma file of parts and a .jxa file of frame
 * counts. DrawHuman picks the frame code, calls SelectFrame to bring the part into a slot, and
 * hands over to DrawFrame, which places the frame, tests the mouse against it and passes a palette
 * key to DrawPixels. A slot holds a part together with the palettes and converted frames made from
 * it, so emptying it discards all three. PaletteFor, HitTest and DrawPixels read the current slot
 * and frame_, hence they need a successful SelectFrame first.
 */
#include "characters/DZ_RoleShow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "graphics/kx_kernels.h"
#include "graphics/mmxutil.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/MiniGameNeighbours.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"
#include "world/FT_SceneEffect.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

namespace {

constexpr int32_t kMaxFrameHeight = 65000;
constexpr uint32_t kSlotAgeMs = 1000;
constexpr int32_t kMaxUses = 250;
constexpr int32_t kLeastUses = -2;
// A count file holds 80 bytes a picture row; one larger than this holds no game's data.
constexpr uint64_t kMaxCountFile = uint64_t{64} << 20;
constexpr uint16_t kDisplayKey = 0x07E0;  // pure green in 5-6-5
constexpr uint8_t kMarkerClass = 23;
constexpr int64_t kMarkerReach = 10;
constexpr int64_t kFootRaise = 32;  // the foot point lies this far above the canvas bottom
constexpr uint8_t kShadowlessHiddenState = 7;
constexpr uint8_t kSmallMiniGameState = 4;
constexpr uint8_t kVehicleFigure = 19;
constexpr uint8_t kLowSeatVehicle = 17;
constexpr uint8_t kSunkenVehicle = 18;
constexpr TRect kShadowPiece{49, 88, 80, 105};
constexpr int32_t kDrawnLimit = 1 << 28;  // a placement beyond this is off every target

// The seat tables of the "009" pictures, by 9 x body kind + frame code - 45.
constexpr int32_t kSeatX[45] = {0,   -14, 12,  12,  16,  40,  -22, -15, -14, 0,   -14, 12,
                                12,  24,  28,  -22, -15, -14, 0,   -16, 12,  12,  17,  20,
                                -16, -19, -18, 0,   -12, 12,  12,  28,  25,  -28, -17, -16,
                                0,   -18, 12,  18,  18,  18,  -20, -18, -17};
constexpr int32_t kSeatY[45] = {0,  60, 60, 60, 66, 66, 65, 60, 60, 0,  60, 60, 60, 66, 60,
                                65, 60, 60, 0,  60, 60, 60, 60, 60, 60, 60, 60, 0,  60, 60,
                                60, 60, 64, 60, 60, 60, 0,  60, 60, 60, 62, 65, 60, 60, 60};

// The colour shifts 1..8 of a figure's body colours (red, green, blue).
constexpr int kColourShifts[8][3] = {{125, -25, -25}, {-75, 50, -75},    {-100, 0, 75},
                                     {50, 50, -100},  {-25, -25, 75},    {-100, 25, 50},
                                     {75, 75, 75},    {-100, -100, -100}};

// Which entries a figure's look colours shift.
enum PaletteDye : uint8_t {
  kDyeNone = 0,         // players without a body kind
  kDyeGhost = 1,        // no dye: the body's entries are left out
  kDyeTransformed = 2,  // a transformed player: five bands
  kDyePortrait = 3,     // the portrait sets: three bands, the looks as they are
  kDyeBands = 4,        // every other figure: the twelve bands and band 13
};

// Pictures whose entry 254 is part of the figure.
bool KeepsEntry254(int32_t pictureId) {
  return pictureId == 1159 || (pictureId >= 1161 && pictureId <= 1164) ||
         (pictureId >= 1185 && pictureId <= 1187) || pictureId == 1189;
}

// Figures that show no highlight when pointed at.
bool NeverHighlighted(int32_t id) {
  return id == 18061 || id == 18063 || (id >= 18068 && id <= 18072);
}

uint16_t U16At(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsPlayer(const THuman& figure) {
  return figure.Kind == kKindPlayer || figure.Kind == kKindOtherPlayer;
}

// The record of an NPC id, null for none; it lies in the table until the table is read again.
const TNpcRecord* NpcOf(int32_t id) {
  // The range check comes before the cast, which would otherwise wrap an id such as 65537 to 1 and
  // find another NPC. Index 0 stands for no record.
  if (!FNpc || id < 0 || id > 65535) return nullptr;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(id));
  if (index == 0) return nullptr;
  return &FNpc->Record(index);
}

bool InBattle() {
  return Ask(FigureNeighbours.InBattle, false);
}

uint8_t VehicleKindOf(const THuman& figure) {
  return Ask<uint8_t>(FigureNeighbours.VehicleKind, 0, figure);
}

uint8_t Clamped(int value) {
  // Keeping shifted components in 5..250 means a dyed entry can become neither pure green nor pure
  // blue, which BuildPalette turns transparent, nor black.
  return static_cast<uint8_t>(std::clamp(value, 5, 250));
}

// 5-6-5 of a palette entry (blue, green, red, reserved).
uint16_t Rgb565(const uint8_t* entry) {
  return static_cast<uint16_t>((entry[2] >> 3) << 11 | (entry[1] >> 2) << 5 | entry[0] >> 3);
}

}  // namespace

Trole_show::Trole_show(std::string_view name, uint8_t memoryMode)
    : name_(name), traits_(TraitsOf(name)) {
  // Slot 0 is never filled: index 0 means no slot in SlotFor and current_, so one more slot is
  // made than SlotCountOf returns.
  slots_.resize(static_cast<size_t>(SlotCountOf(name, memoryMode)) + 1);
  const uint32_t now = platform::GetClock().GetTickCount();
  for (Slot& slot : slots_) slot.Touched = now;
  ReadDirectory("jma\\" + name_ + ".jma");
  ReadCounts("jma\\" + name_ + ".jxa");
}

Trole_show::~Trole_show() = default;

Trole_show::Traits Trole_show::TraitsOf(std::string_view name) {
  Traits traits;
  traits.NpcLooks = OneOf(
      name, {"001", "001_1", "001_01", "001_a01", "001_b01", "001_C01", "001_C02", "001_C03"});
  traits.Shadowed = traits.NpcLooks ||
                    OneOf(name, {"002", "003", "004", "005", "006", "006_a01", "006_c01", "009_1"});
  const bool bodyNumber =
      name.size() > 3 && name.substr(0, 2) == "00" && name[2] >= '2' && name[2] <= '5';
  // For the numbered bodies the rest of the name decides: "003w1" has '3' in third place and the
  // ending "w1", so it counts as a riding outfit, while "006w" does not.
  traits.RidingOutfit =
      name == "001w" ||
      (bodyNumber && OneOf(name.substr(3), {"w", "w1", "w2", "w_01", "w_a01", "w1_b01", "w1_c01"}));
  traits.Vehicle = OneOf(name, {"006", "006_a01", "006_c01"});
  traits.Portrait = OneOf(name, {"002f", "003f", "004f", "005f"});
  traits.Seat009 = name == "009";
  traits.RaisedOffsetY = name == "002w";
  traits.Set009_01 = name == "009_01";
  return traits;
}

int Trole_show::SlotCountOf(std::string_view name, uint8_t memoryMode) {
  const bool shortMode = memoryMode == kMemoryShort;
  if (name == "006") return shortMode ? 2 : 3;
  if (OneOf(name, {"002w", "003w", "004w", "005w", "002w1", "003w1", "004w1", "005w1"})) return 25;
  return shortMode ? 10 : 40;
}

void Trole_show::ReadDirectory(const std::string& jmaPath) {
  const platform::ResolvedPath resolved = platform::ResolvePath(jmaPath);
  std::error_code error;
  // A set without this file is accepted silently; a file that exists but cannot be used goes to
  // the log.
  if (!resolved.found() || !std::filesystem::is_regular_file(resolved.path, error)) return;
  const uint64_t size = std::filesystem::file_size(resolved.path, error);
  auto file = std::make_unique<std::ifstream>(resolved.path, std::ios::binary);
  uint8_t header[kHeaderBytes];
  if (error || !*file || !file->read(reinterpret_cast<char*>(header), kHeaderBytes)) {
    WriteErrorLog(jmaPath + ": no directory");
    return;
  }
  // The entry count is read at byte 10 and the size worked out in 64 bits, then held against the
  // file size before memory is taken, so a damaged count cannot ask for gigabytes. The header is
  // part of directory_, which is why rows are addressed past kHeaderBytes.
  const uint64_t bytes = kHeaderBytes + uint64_t{kEntryBytes} * U32At(header + 10);
  if (bytes > size) {
    WriteErrorLog(jmaPath + ": the directory reaches past the end of the file");
    return;
  }
  directory_.resize(bytes);
  file->seekg(0);
  if (!file->read(reinterpret_cast<char*>(directory_.data()),
                  static_cast<std::streamsize>(bytes))) {
    directory_.clear();
    WriteErrorLog(jmaPath + ": no directory");
    return;
  }
  // The stream stays open for LoadPart, which reads parts on demand; on the failed paths partFile_
  // remains null.
  partFile_ = std::move(file);
  partFileSize_ = size;
}

void Trole_show::ReadCounts(const std::string& jxaPath) {
  const platform::ResolvedPath resolved = platform::ResolvePath(jxaPath);
  std::error_code error;
  if (!resolved.found() || !std::filesystem::is_regular_file(resolved.path, error)) return;
  const uint64_t size = std::filesystem::file_size(resolved.path, error);
  std::string bytes;
  if (error || size > kMaxCountFile || !platform::ReadWholeFile(resolved.path, bytes)) {
    WriteErrorLog(jxaPath + ": the count file cannot be read");
    return;
  }
  counts_.assign(bytes.begin(), bytes.end());
}

int32_t Trole_show::RowIndex(int32_t pictureId) const {
  // With FirstPictureId 9000 picture 9016 is row 16; without one the last three digits count, so
  // 6027 is row 27. A picture below the first gives -1, which CountRow treats as missing.
  const int64_t row = FirstPictureId > 0 ? int64_t{pictureId} - FirstPictureId : pictureId % 1000;
  return row < 0 ? -1 : static_cast<int32_t>(row);
}

const uint8_t* Trole_show::CountRow(int32_t pictureId) const {
  if (pictureId < kFirstDrawnId) return nullptr;
  const int32_t row = RowIndex(pictureId);
  if (row < 0) return nullptr;
  // The row must lie wholly inside counts_, so a short or absent count file reads as pictures
  // without frames.
  const uint64_t at = kHeaderBytes + uint64_t{kRowBytes} * static_cast<uint64_t>(row);
  if (at + kRowBytes > counts_.size()) return nullptr;
  return counts_.data() + at;
}

uint8_t Trole_show::GetFrameCount(int32_t pictureId, int code) const {
  const uint8_t* row = CountRow(pictureId);
  return row && code >= 0 && code < kFrameCodes ? row[code] : 0;
}

uint8_t Trole_show::GetMaxFrameCode(int32_t pictureId) const {
  const uint8_t* row = CountRow(pictureId);
  return row ? row[kFrameCodes] : 0;
}

void Trole_show::AgeSlots() {
  // A lookup runs for every layer of every figure: the clock is read once for all slots,
  // and a second pass at the same tick would change nothing.
  const uint32_t now = platform::GetClock().GetTickCount();
  if (agedOnce_ && now == agedAt_) return;
  agedOnce_ = true;
  agedAt_ = now;
  for (size_t i = 1; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const uint32_t elapsed = platform::TickElapsed(now, slot.Touched);
    // Empty slots are skipped, and so is an elapsed time in the upper half of the 32-bit range: it
    // would mean a touch later than `now`, not a very old one.
    if (slot.Row == -1 || elapsed >= 0x8000'0000u || elapsed < kSlotAgeMs) continue;
    // A part used once starts at 1 and loses one for each pass that comes at least a second after
    // its last touch: 0, -1 and -2 are kept, -3 empties the slot. From the cap of 250 the same
    // takes 253 passes.
    if (--slot.Uses < kLeastUses) {
      // The selected frame goes with its part.
      if (static_cast<int>(i) == current_) FrameReady = 0;
      EmptySlot(slot);
      slot.Row = -1;
      slot.Uses = 0;
      slot.Touched = 0;
    } else {
      slot.Touched = now;
    }
  }
}

// Returns the slot that holds the row's part, loading it if needed, or 0 when it cannot be loaded.
int Trole_show::SlotFor(int32_t row) {
  // A part is held by one slot at most; the figures of a crowd mostly ask for the part the
  // set drew last.
  if (current_ > 0 && slots_[static_cast<size_t>(current_)].Row == row) return current_;
  for (size_t i = 1; i < slots_.size(); ++i) {
    if (slots_[i].Row == row) return static_cast<int>(i);
  }
  // The least used slot takes the part; of equal ones the first.
  int chosen = 0;
  // Emptied slots sit at 0 uses, so a held part that has aged to -1 or -2 is replaced before them.
  for (size_t i = 1; i < slots_.size(); ++i) {
    if (chosen == 0 || slots_[i].Uses < slots_[static_cast<size_t>(chosen)].Uses)
      chosen = static_cast<int>(i);
  }
  return chosen != 0 && LoadPart(chosen, row) ? chosen : 0;
}

void Trole_show::EmptySlot(Slot& slot) {
  // Swapping with a temporary gives the memory back, which clear() would not.
  std::vector<uint8_t>().swap(slot.Part);
  std::vector<Palette>().swap(slot.Palettes);
  // keptPixels_ is the total over the whole set, so it must be reduced while the frames still
  // exist.
  for (const KeptFrame& frame : slot.Frames) keptPixels_ -= frame.Colours.size();
  std::vector<KeptFrame>().swap(slot.Frames);
}

void Trole_show::DropKeptFrame(Slot& slot, size_t index) {
  keptPixels_ -= slot.Frames[index].Colours.size();
  // The last frame fills the gap, which is quick but changes the order; a loop that drops frames
  // has to run from the end.
  slot.Frames[index] = std::move(slot.Frames.back());
  slot.Frames.pop_back();
}

// The caller must have checked that the row's entry lies in directory_, as SelectFrame does. The
// part is read into a local buffer first, so a failed read leaves the slot's old part usable.
bool Trole_show::LoadPart(int slot, int32_t row) {
  const uint8_t* entry =
      directory_.data() + kHeaderBytes + size_t{kEntryBytes} * static_cast<size_t>(row);
  const uint64_t size = U32At(entry + 20);
  const uint64_t offset = U32At(entry + 24);
  if (!partFile_ || offset + size > partFileSize_) {
    WriteErrorLog("jma\\" + name_ + ".jma: part " + std::to_string(row) +
                  " lies past the end of the file");
    return false;
  }
  std::vector<uint8_t> part(size);
  // An earlier read that failed leaves its error state on the stream, and further reads would fail
  // until it is cleared.
  partFile_->clear();
  partFile_->seekg(static_cast<std::streamoff>(offset));
  if (!partFile_->read(reinterpret_cast<char*>(part.data()), static_cast<std::streamsize>(size))) {
    WriteErrorLog("jma\\" + name_ + ".jma: part " + std::to_string(row) + " cannot be read");
    return false;
  }
  Slot& target = slots_[static_cast<size_t>(slot)];
  EmptySlot(target);  // palettes and frames made from the part it held before
  target.Part = std::move(part);
  target.Row = row;
  target.Uses = 0;
  target.Touched = platform::GetClock().GetTickCount();
  return true;
}

// Makes one frame current for the drawing methods. Its fields reach frame_ only after the checks
// against the part's size have passed, so later code can index the part by them without checking
// again.
bool Trole_show::SelectFrame(int32_t pictureId, int32_t frame, int code) {
  // This return leaves the earlier selection standing, unlike fail(), which clears FrameReady.
  if (pictureId < kFirstDrawnId) return false;
  const auto fail = [this] {
    FrameReady = 0;
    return false;
  };
  const uint8_t* counts = CountRow(pictureId);
  if (!counts || frame < 0) return fail();
  int64_t k = frame;
  // A part stores its frames code after code, so the counts of the lower codes are skipped: with
  // counts 4, 6 and 3, frame 1 of code 2 is number 4 + 6 + 1 = 11.
  for (int c = 0; c < std::min(code, kFrameCodes); ++c) k += counts[c];
  const int32_t row = RowIndex(pictureId);
  if (kHeaderBytes + uint64_t{kEntryBytes} * static_cast<uint64_t>(row) + kEntryBytes >
      directory_.size()) {
    return fail();
  }
  // Ageing has to come before the lookup, or it could empty the slot just chosen.
  AgeSlots();
  const int slot = SlotFor(row);
  if (slot == 0) return fail();
  current_ = slot;
  Slot& held = slots_[static_cast<size_t>(slot)];
  held.Uses = std::min(held.Uses + 1, kMaxUses);

  const std::vector<uint8_t>& part = held.Part;
  if (part.size() < kHeaderBytes) return fail();
  const uint32_t frames = U32At(part.data() + 10);
  // The part begins with a header and the frame headers, followed by one palette shared by its
  // frames; BuildPalette relies on this check when it copies the palette.
  const uint64_t headersEnd = kHeaderBytes + uint64_t{kFrameHeaderBytes} * frames;
  if (headersEnd + kPaletteBytes > part.size() || k >= frames) return fail();
  const uint8_t* header = part.data() + kHeaderBytes + static_cast<size_t>(k) * kFrameHeaderBytes;
  TRoleFrame f;
  f.CanvasWidth = U16At(header + 12);
  f.CanvasHeight = U16At(header + 14);
  f.OffsetX = U16At(header + 16);
  f.OffsetY = U16At(header + 18);
  f.PixelSize = U32At(header + 20);
  f.PixelOffset = U32At(header + 24);
  f.Width = U32At(header + 28);
  f.Height = U32At(header + 32);
  constexpr uint32_t kLargest = std::numeric_limits<int32_t>::max();
  // PixelSize must cover Stride() x Height bytes, and these must end inside the part; HitTest and
  // the blits read rows on that promise.
  if (f.Width > kLargest || f.Height > kLargest ||
      uint64_t{f.PixelOffset} + f.PixelSize > part.size() ||
      uint64_t{f.Stride()} * f.Height > f.PixelSize) {
    return fail();
  }
  frame_ = f;
  frameCount_ = frames;
  selectedCode_ = code;
  FrameReady = 1;
  FrameWidth = static_cast<int32_t>(f.Width);
  // An over-tall frame reports 0 here, while frame_ keeps the true height for drawing.
  FrameHeight = f.Height > kMaxFrameHeight ? 0 : static_cast<int32_t>(f.Height);
  FrameOffsetX = f.OffsetX;
  FrameOffsetY = f.OffsetY + (traits_.RaisedOffsetY ? 64 : 0);
  return true;
}

// Looks for a code that the NPC's picture has frames for. The record's direction scheme folds the
// code first; if the result has no frames, the codes of the same pose group that do are counted,
// and their number decides the substitute. If no rule fits, the code is returned as it stands,
// frames or not.
uint8_t Trole_show::NpcLookCode(const THuman& figure) const {
  const TNpcRecord* npc = NpcOf(figure.TransformNpcId != 0 ? figure.TransformNpcId : figure.Id);
  const uint8_t current = figure.Frame;
  uint8_t e = current;
  const int32_t picture = figure.BodyLook + 1000;
  // A transformed figure is looked up by the other NPC's id, so unless both ids agree the scheme
  // is not applied to it.
  if (npc && npc->Id == figure.Id) {
    switch (npc->DirectionScheme) {
      case 3:
        // Codes 8..11 become 8 and 12..15 become 12, for example 10 gives 8.
        if (e >= 8 && e <= 15) e = e <= 11 ? 8 : 12;
        break;
      case 5:
        // Even codes move up to the odd one beside them: 10 becomes 11, and 11 stays.
        if (e >= 8 && e <= 15) e = static_cast<uint8_t>(e | 1);
        break;
      case 6:
        // 12 serves as the fallback; a current code from 8 to 15 that has frames is kept.
        e = 12;
        for (uint8_t i = 8; i <= 15; ++i) {
          if (GetFrameCount(picture, i) > 0 && i == current) e = i;
        }
        break;
      default:
        break;
    }
  }
  if (GetFrameCount(picture, e) > 0) return e;
  const uint8_t base = PoseGroup(current);
  const int directions = ActionDirCount(base);
  int found = 0;
  uint8_t only = 0;
  for (int j = 1; j <= directions; ++j) {
    const auto c = static_cast<uint8_t>(base + j - 1);
    if (GetFrameCount(picture, c) > 0) {
      ++found;
      only = c;
    }
  }
  const int offset = current - base;
  if (found == 1) return only;
  if (found == 2 && offset >= 0 && offset <= 7)
    return static_cast<uint8_t>(base + (offset <= 3 ? 4 : 8));
  // Four directions fold the eight offsets in pairs onto the odd ones: 0 and 1 give base + 1, 6
  // and 7 give base + 7.
  if (found == 4 && offset >= 0 && offset <= 7)
    return static_cast<uint8_t>(base + 1 + offset / 2 * 2);
  return e;
}

void Trole_show::DrawShadow(const TDrawTarget& target, const THuman& figure, uint8_t code) const {
  if (!traits_.Shadowed || !g_HumManage || !CachePicDB) return;
  if (RunningMiniGame() == kSmallMiniGameState) return;
  if (code >= 66 && code <= 73) return;
  const uint16_t scene = MapPlayer.SceneId();
  if (!InBattle() && EffectManage &&
      (EffectManage->HasSceneEffect(3, scene) || EffectManage->HasSceneEffect(4, scene))) {
    return;
  }
  if (figure.Shadow == 0 || figure.HiddenState == kShadowlessHiddenState) return;
  // Checked before the offsets below are subtracted, so the 32-bit sums cannot overflow.
  const auto far = [](int32_t v) { return v <= -kDrawnLimit || v >= kDrawnLimit; };
  if (far(figure.ScreenX) || far(figure.ScreenY)) return;
  const int32_t x = figure.ScreenX, y = figure.ScreenY;
  uint8_t kind = 0;
  bool lowSeat = false;
  if (figure.Kind == kVehicleFigure) {
    const uint8_t vehicle = VehicleKindOf(figure);
    kind = GetTrafficShadow(vehicle);
    lowSeat = vehicle == kLowSeatVehicle && figure.VehicleState == 1;
  } else if (!IsPlayer(figure)) {
    const TNpcRecord* npc = NpcOf(figure.Id);
    kind = npc ? npc->ShadowKind : 0;
  }
  // Kind 0, also used for players and for NPCs without a record, is the small shadow, 1 the big
  // one; with another kind nothing is drawn.
  if (kind == 0) {
    CachePicDB->DrawPicRectToBuf(g_HumManage->ShadowPic, x - 15, y - 4, kShadowPiece, target);
  } else if (kind == 1) {
    CachePicDB->DrawPicToBuf(g_HumManage->BigShadowPic, x - 47, lowSeat ? y - 60 : y - 18, target);
  }
}

// Returns whether the mouse hits this layer, not whether the layer was drawn. `frameCount` is
// written for the caller, and `frameCounter` goes through NextAnimFrame, which yields the frame to
// select.
bool Trole_show::DrawHuman(const TDrawTarget& target, int32_t pictureId, uint8_t code,
                           uint8_t& frameCount, uint8_t& frameCounter, THuman& figure,
                           uint8_t surfaceMode, uint8_t fixedFrame, uint8_t blitMode, uint8_t alpha,
                           uint32_t tint, uint8_t blueTint) {
  uint8_t e = code;
  if (traits_.NpcLooks) {
    const uint8_t look = NpcLookCode(figure);
    if (look != kNoFrame) e = look;
  }
  if (e > GetMaxFrameCode(pictureId)) return false;
  // The shadow lies in the world only; windows show their figures without one.
  if (surfaceMode != 0) DrawShadow(target, figure, e);
  frameCount = GetFrameCount(pictureId, e);
  if (frameCount > 0) {
    uint8_t frame = figure.NextAnimFrame(frameCounter, fixedFrame, frameCount);
    if (fixedFrame == kNoFrame && (figure.StillFrameMode == 1 || figure.StillFrameMode == 3))
      frame = 0;
    SelectFrame(pictureId, frame, e);
  }
  bool hidden = false;
  // State 4 hides the figure until HiddenCounter reaches 20, state 5 until it reaches 3, states 6
  // and 7 throughout. SeeThrough overrides this below.
  switch (figure.HiddenState) {
    case 4:
      hidden = figure.HiddenCounter < 20;
      break;
    case 5:
      hidden = figure.HiddenCounter < 3;
      break;
    case 6:
    case 7:
      hidden = true;
      break;
    default:
      break;
  }
  bool result = false;
  if (frameCount > 0 && (!hidden || figure.SeeThrough != 0)) {
    result = DrawFrame(target, pictureId, figure, surfaceMode, blitMode, alpha, tint, blueTint);
  }
  if (result) {
    if (InBattle()) {
      if (FigureNeighbours.SetFightTarget) FigureNeighbours.SetFightTarget(figure.ObjectNo);
    } else if (g_HumManage) {
      g_HumManage->SetPointedObject(figure.ObjectNo);
    }
  }
  // Copied even when no frame was drawn; the flag then still has the value an earlier draw or
  // MarkGroup gave it.
  figure.Pointed = GroupPointed;
  return result;
}

// Works out the foot point in 64 bits, in a fixed order: the vehicle seat replaces the position
// and discards the offsets added before it, while the ride and "009" seat corrections add to
// whatever stands then.
void Trole_show::Anchor(const THuman& figure, int64_t& x, int64_t& y) const {
  x = figure.ScreenX;
  y = figure.ScreenY;
  // No fight field shows a side view, so a battle offset stands without the draw offset.
  const bool withOffset = figure.BattleOffsetOn == 0;
  if (figure.BattleOffsetOn != 0) {
    x += figure.BattleOffsetX;
    y -= figure.BattleOffsetY;
  }
  if (withOffset) {
    x += figure.DrawOffsetX;
    y += figure.DrawOffsetY;
  }
  if (figure.VehicleState == 2 && figure.Vehicle && FigureNeighbours.VehicleSeat) {
    int32_t seatX = 0, seatY = 0;
    if (FigureNeighbours.VehicleSeat(figure, seatX, seatY)) {
      x = seatX;
      y = seatY;
    }
  }
  if (figure.RidingPet == 1 && PoseGroup(figure.Frame) != 66 &&
      !(figure.SizeMode == 8 && figure.VehicleState == 0)) {
    RideAnchor(figure, x, y);
  }
  if (traits_.Seat009 && figure.Seat009 != 0) {
    // Body 5, frame 2 gives 45 + 2 - 45 = 2 and so moves the figure by +12, +60. Body 4, frame 0
    // gives -9 and is left alone.
    const int i = 9 * figure.BodyType + figure.Frame - 45;
    if (i >= 0 && i < 45) {
      x += kSeatX[i];
      y += kSeatY[i];
    }
  }
}

// Lifts a rider onto the ridden pet, measured on the pet's current frame. When the rider, the pet,
// its record or its picture set is missing, x and y stay as Anchor left them.
void Trole_show::RideAnchor(const THuman& figure, int64_t& x, int64_t& y) const {
  const TBasePlayer* rider = nullptr;
  if (g_Player && g_Player->Id == figure.Id) {
    rider = g_Player;
  } else if (g_HumManage) {
    rider = SceneHuman(g_HumManage->IndexOfId(figure.Id));
  }
  const TFollowNpc* pet =
      rider && rider->RiddenPetSlot != 0 ? rider->Pet(rider->RiddenPetSlot) : nullptr;
  if (!pet) return;
  const TNpcRecord* npc = NpcOf(pet->Id);
  if (!npc) return;
  Trole_show* common = RoleShow("001");
  Trole_show* mount = FindRoleShowPart(npc->PictureNumber, common);
  if (!mount) mount = common;
  if (!mount) return;
  const uint16_t kind = Ask<uint16_t>(FigureNeighbours.RidePetKind, 0, pet->Id);
  const bool still = Ask(FigureNeighbours.RidePetKeepsStill, false, kind);
  // Selected for measuring only; it leaves the mount set's current frame on the pet.
  if (!mount->SelectFrame(npc->PictureNumber, still ? 0 : pet->FrameIndex, pet->Frame)) return;
  const int64_t h = mount->FrameHeight;
  const int64_t offsetY = mount->SelectedFrame().OffsetY;
  if (npc->TallFlag == 0) {
    // With a frame height of 100 and OffsetY 20, HeadKind 0 moves y by 20 - 100 + 62 = -18.
    if (npc->HeadKind == 0) y += offsetY - h + 62;
    if (npc->HeadKind == 1) y += offsetY - h + 130;
  } else if (npc->TallFlag == 1) {
    // The frame part is doubled because ScaleOf draws a TallFlag 1 NPC at 20/10: the same frame
    // gives -2 x (100 - 20 - 32) + 30 = -66.
    if (npc->HeadKind == 0) y += -2 * (h - offsetY - 32) + 30;
    if (npc->HeadKind == 1) y += -2 * (h - offsetY - 100) + 130;
  }
  const TPoint rider1 =
      Ask(FigureNeighbours.RiderOffset, TPoint{}, figure.BodyType, figure.Frame, kind);
  x += rider1.X;
  y += rider1.Y;
  if (pet->Frame < 8) {
    const TPoint rider2 =
        Ask(FigureNeighbours.SecondRiderOffset, TPoint{}, figure.BodyType, figure.Frame, kind);
    x += rider2.X;
    y += rider2.Y;
  }
}

// Horizontal size is Sn/Sd, vertical size that times Vn/Vd. A later rule overwrites what an
// earlier one set, so their order decides.
Trole_show::Scale Trole_show::ScaleOf(const THuman& figure) const {
  Scale s;
  if (g_Player && g_Player->AreaKind == 0 && figure.SizeMode != 2) s.Sn = 5;
  if (figure.SpriteMarker == 172 && figure.Id == 38021) {
    s.Sn = figure.ScaleX;
    s.Sd = 10;
  }
  const uint8_t movie = FCtrl ? FCtrl->MovieMode : 0;
  if (InBattle() || movie == 1 || movie == 3 || movie == 4 || RunningMiniGame() != 0 ||
      Ask(FigureNeighbours.QuizShown, false)) {
    s = Scale{figure.ScaleX, 10, figure.ScaleY, 10};
  }
  const auto bySizeClass = [&] {
    switch (figure.SizeClass) {
      case 1:
        // Class 1 draws at one and a half times, class 2 at half and class 3 at double size;
        // another class returns before ScaleY is applied and keeps the scale found so far.
        s.Sn = 15, s.Sd = 10;
        break;
      case 2:
        s.Sn = 50, s.Sd = 100;
        break;
      case 3:
        s.Sn = 200, s.Sd = 100;
        break;
      default:
        return;
    }
    s.Vn = figure.ScaleY;
    s.Vd = 10;
  };
  if (IsPlayer(figure)) {
    bySizeClass();
  } else if (const TNpcRecord* npc = NpcOf(figure.Id)) {
    if (npc->TallFlag == 0) bySizeClass();
    if (npc->TallFlag == 1) s = Scale{20, 10, figure.ScaleY, 10};
  }
  return s;
}

void Trole_show::CorrectAnchor(const THuman& figure, int64_t& y) const {
  // Size classes 1 and 2 need a correction of 32 down or up; class 3 gets none. An NPC with
  // HeadKind 1, TallFlag 0 and class 2 thus moves 68 - 32 = 36 down.
  const int64_t bySize = figure.SizeClass == 1 ? 32 : figure.SizeClass == 2 ? -32 : 0;
  if (traits_.NpcLooks) {
    const bool transformed = IsPlayer(figure) && figure.TransformNpcId != 0;
    if (const TNpcRecord* npc = NpcOf(transformed ? figure.TransformNpcId : figure.Id)) {
      if (npc->HeadKind == 1) {
        y += 68;
        if (npc->TallFlag == 0) y += bySize;
        if (npc->TallFlag == 1) y += 32;
      }
    }
  }
  if (traits_.RidingOutfit) y += 68 + bySize;
  const uint8_t vehicle = VehicleKindOf(figure);
  if (traits_.Vehicle) y += GetTrafficAdjust(vehicle);
  if (vehicle == kSunkenVehicle) y -= 32;
}

// Gathers what BuildPalette depends on besides the part itself. A new influence on the colours has
// to enter the key, or PaletteFor would hand out a palette made for another look.
Trole_show::PaletteKey Trole_show::PaletteKeyOf(THuman& figure, int32_t pictureId, uint8_t blueTint,
                                                uint8_t surfaceMode) const {
  static_assert(kLookBytes == kPatternDigits);
  PaletteKey key;
  // The look colours are made sure of (all zero: all neutral) and taken, neutral for the
  // two pictures that are never dyed unless `asTheyAre`.
  const auto take = [&](bool asTheyAre) {
    // Digit 4 means no shift, as BuildPalette takes (digit - 4) x 25; a pattern of zeros would
    // darken each component by 100. The figure itself is changed, so later draws find the pattern
    // filled.
    if (std::all_of(figure.LookPattern.begin(), figure.LookPattern.end(),
                    [](uint8_t v) { return v == 0; })) {
      figure.LookPattern.fill(4);
    }
    key.Looks = figure.LookPattern;
    if (!asTheyAre && (pictureId == 6027 || pictureId == 9000)) key.Looks.fill(4);
  };
  const uint8_t movie = FCtrl ? FCtrl->MovieMode : 0;
  if (figure.Ghost != 0) {
    key.Dye = kDyeGhost;
  } else if (IsPlayer(figure) && figure.TransformNpcId != 0 && movie == 0) {
    take(false);
    key.Dye = kDyeTransformed;
  } else if (!(IsPlayer(figure) && figure.BodyType == 0)) {
    take(traits_.Portrait);
    key.Dye = traits_.Portrait ? kDyePortrait : kDyeBands;
    key.BlueTint = !traits_.Portrait && blueTint != 0 ? 1 : 0;
  }
  key.Keeps254 = KeepsEntry254(pictureId) ? 1 : 0;
  key.Shift = figure.ColourShift >= 1 && figure.ColourShift <= 8 ? figure.ColourShift : 0;
  key.Display = surfaceMode == 0 ? 1 : 0;
  return key;
}

// Gives the current slot's colours for the key, building them when needed. lastPaletteSerial_
// stays 0 when palettes are not kept, and DrawPixels then keeps no converted frame. The reference
// is good until the next call or until the slot is emptied.
const std::array<uint16_t, 256>& Trole_show::PaletteFor(const PaletteKey& key) {
  lastPaletteSerial_ = 0;
  if (!KeepPalettes) {
    BuildPalette(key, freshPalette_);
    return freshPalette_;
  }
  Slot& slot = slots_[static_cast<size_t>(current_)];
  std::vector<Palette>& palettes = slot.Palettes;
  const auto found = std::find_if(palettes.begin(), palettes.end(),
                                  [&key](const Palette& p) { return p.Key == key; });
  if (found != palettes.end()) {
    found->Used = ++paletteUses_;
    lastPaletteSerial_ = found->Serial;
    return found->Colours;
  }
  Palette* made = nullptr;
  if (palettes.size() < kPalettesPerSlot) {
    made = &palettes.emplace_back();
  } else {
    made = &*std::min_element(palettes.begin(), palettes.end(),
                              [](const Palette& a, const Palette& b) { return a.Used < b.Used; });
    // The frames converted through the palette that makes way go with it.
    for (size_t i = slot.Frames.size(); i-- > 0;) {
      // The loop runs down because DropKeptFrame moves the last frame into the gap, and that one
      // has already been looked at.
      if (slot.Frames[i].PaletteSerial == made->Serial) DropKeptFrame(slot, i);
    }
  }
  made->Key = key;
  made->Used = ++paletteUses_;
  // A fresh serial, even for a reused entry, keeps frames of an older palette from matching.
  made->Serial = ++paletteSerials_;
  lastPaletteSerial_ = made->Serial;
  BuildPalette(key, made->Colours);
  return made->Colours;
}

// PixelOffset tells the frames of one part apart; drawn size and flips belong to the match because
// the pixels are stored already scaled and turned.
const Trole_show::KeptFrame* Trole_show::FindKeptFrame(uint64_t serial, uint8_t flips,
                                                       int32_t width, int32_t height) {
  if (current_ <= 0) return nullptr;
  for (KeptFrame& frame : slots_[static_cast<size_t>(current_)].Frames) {
    if (frame.PaletteSerial == serial && frame.PixelOffset == frame_.PixelOffset &&
        frame.Flips == flips && frame.Width == width && frame.Height == height) {
      frame.Used = ++keptUses_;
      return &frame;
    }
  }
  return nullptr;
}

// Converts the selected frame into stored 16-bit colours and returns it, or null when it cannot be
// kept, in which case DrawPixels falls back to the palette blit. The pointer holds until the
// slot's frames change again.
const Trole_show::KeptFrame* Trole_show::KeepFrame(uint64_t serial, uint8_t flips,
                                                   const TIndexedPixels& source,
                                                   const uint16_t* colours, int32_t width,
                                                   int32_t height) {
  if (current_ <= 0) return nullptr;
  Slot& slot = slots_[static_cast<size_t>(current_)];
  const uint32_t offset = frame_.PixelOffset;
  if (width <= 0 || height <= 0 || source.Width <= 0 || source.Height <= 0) return nullptr;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels > kKeptPixels) return nullptr;
  // Room within the slot's bound, then within the set's, the frame used longest ago first.
  const auto oldest = [](const std::vector<KeptFrame>& frames) {
    return static_cast<size_t>(
        std::min_element(frames.begin(), frames.end(),
                         [](const KeptFrame& a, const KeptFrame& b) { return a.Used < b.Used; }) -
        frames.begin());
  };
  if (slot.Frames.size() >= kKeptFramesPerSlot) DropKeptFrame(slot, oldest(slot.Frames));
  // Drops the frame used longest ago in the whole set, one per round, until the new one fits. The
  // check against kKeptPixels above made sure that this frame alone is not too large.
  while (keptPixels_ + pixels > kKeptPixels) {
    Slot* holder = nullptr;
    size_t index = 0;
    for (size_t i = 1; i < slots_.size(); ++i) {
      if (slots_[i].Frames.empty()) continue;
      const size_t k = oldest(slots_[i].Frames);
      if (!holder || slots_[i].Frames[k].Used < holder->Frames[index].Used) {
        holder = &slots_[i];
        index = k;
      }
    }
    if (!holder) return nullptr;
    DropKeptFrame(*holder, index);
  }
  KeptFrame& made = slot.Frames.emplace_back();
  made.PaletteSerial = serial;
  made.PixelOffset = offset;
  made.Flips = flips;
  made.Width = width;
  made.Height = height;
  made.Used = ++keptUses_;
  made.Colours.resize(pixels);
  made.Spans.resize(static_cast<size_t>(height));
  // The palette blit's percent steps of the whole frame drawn at width x height: the source
  // column of x is stepX * x / 100, none past the source's columns (nor its rows).
  const int64_t sourceWidth = std::min(source.Width, source.Pitch);
  // Whole percent, rounded down: 50 columns drawn 75 wide give a step of 66, so x 74 reads column
  // 48. Finer arithmetic would pick other columns than the palette blit.
  const int64_t stepX = int64_t{source.Width} * 100 / width;
  const int64_t stepY = int64_t{source.Height} * 100 / height;
  for (int32_t row = 0; row < height; ++row) {
    const int64_t sourceRow = stepY * row / 100;
    uint16_t* to = made.Colours.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
    // An empty row keeps first = width and last = 0, which DrawKeptFrame skips as end <= first.
    int32_t first = width, last = 0;
    const uint8_t* from =
        sourceRow < source.Height
            ? source.Pixels + static_cast<size_t>(sourceRow) * static_cast<size_t>(source.Pitch)
            : nullptr;
    for (int32_t x = 0; x < width; ++x) {
      const int64_t column = stepX * x / 100;
      // Colour 0 marks a clear pixel, both for columns past the source and for entries
      // BuildPalette made transparent.
      to[x] = from != nullptr && column < sourceWidth ? colours[from[column]] : 0;
      if (to[x] != 0) {
        first = std::min(first, x);
        last = x + 1;
      }
    }
    made.Spans[static_cast<size_t>(row)] = {first, last};
  }
  keptPixels_ += pixels;
  return &made;
}

// Stores the part of the frame that lies on the target, row by row within the spans KeepFrame
// noted, leaving colour 0 out.
void Trole_show::DrawKeptFrame(const TDrawTarget& target, const KeptFrame& frame, int32_t left,
                               int32_t top) {
  if (target.Pixels == nullptr || target.Pitch <= 0 || (target.Pitch & 1) != 0) return;
  // Pitch is in bytes, two to a pixel; with left = -10 the clip below starts at column 10 of the
  // frame.
  const int64_t targetWidth = std::min<int64_t>(target.Width, target.Pitch / 2);
  const int64_t rowFirst = std::max<int64_t>(0, -int64_t{top});
  const int64_t rowEnd = std::min<int64_t>(frame.Height, int64_t{target.Height} - top);
  const int64_t clipFirst = std::max<int64_t>(0, -int64_t{left});
  const int64_t clipEnd = std::min<int64_t>(frame.Width, targetWidth - left);
  const auto keyRow = kx_detail::ActiveKernels().keyRow;
  for (int64_t row = rowFirst; row < rowEnd; ++row) {
    const std::array<int32_t, 2>& span = frame.Spans[static_cast<size_t>(row)];
    const int64_t first = std::max<int64_t>(clipFirst, span[0]);
    const int64_t end = std::min<int64_t>(clipEnd, span[1]);
    if (end <= first) continue;
    uint16_t* d = kx_detail::PixelRow(target.Pixels, target.Pitch, static_cast<int>(top + row)) +
                  (left + first);
    keyRow(d, frame.Colours.data() + row * frame.Width + first, static_cast<int>(end - first), 0);
  }
}

// The steps build on one another: dyes first, then the key entries, the colour shift, the lit
// entry, and last the conversion, where for world drawing colours still pure green or pure blue
// turn transparent.
void Trole_show::BuildPalette(const PaletteKey& key, std::array<uint16_t, 256>& colours) const {
  std::array<uint8_t, kPaletteBytes> palette;  // blue, green, red, reserved
  const std::vector<uint8_t>& part = slots_[static_cast<size_t>(current_)].Part;
  std::copy_n(part.data() + kHeaderBytes + size_t{kFrameHeaderBytes} * frameCount_, kPaletteBytes,
              palette.data());
  const auto set = [&palette](int entry, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* p = palette.data() + 4 * entry;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  };
  const auto shift = [&palette](int first, int last, int red, int green, int blue) {
    for (int entry = first; entry <= last; ++entry) {
      uint8_t* p = palette.data() + 4 * entry;
      p[0] = Clamped(p[0] + blue);
      p[1] = Clamped(p[1] + green);
      p[2] = Clamped(p[2] + red);
    }
  };
  const auto dye = [&](int first, int last, int triple) {
    const auto by = [&](int i) {
      return (key.Looks[static_cast<size_t>(3 * triple + i)] - 4) * 25;
    };
    shift(first, last, by(0), by(1), by(2));
  };
  switch (key.Dye) {
    case kDyeGhost:
      // Pure green is what the conversion drops, so with no colour shift set these entries
      // disappear and those outside 16..239 remain.
      for (int entry = 16; entry <= 239; ++entry) set(entry, 0, 255, 0);
      break;
    case kDyeTransformed:
      dye(32, 47, 1);
      dye(48, 63, 2);
      dye(208, 223, 13);
      dye(160, 175, 9);
      dye(176, 191, 10);
      break;
    case kDyePortrait:
      dye(32, 47, 1);
      dye(48, 63, 2);
      dye(208, 223, 13);
      break;
    case kDyeBands:
      // Bands of 16 entries: i = 0 dyes 16..31 and i = 11 dyes 192..207; triple 13 then takes
      // 208..223.
      for (int i = 0; i < 12; ++i) dye(16 + 16 * i, 31 + 16 * i, i);
      dye(208, 223, 13);
      if (key.BlueTint != 0) shift(224, 239, -100, -50, 100);
      break;
    default:
      break;
  }
  set(255, 0, 255, 0);
  if (key.Keeps254 == 0) set(254, 0, 255, 0);
  if (key.Shift != 0) {
    const int* by = kColourShifts[key.Shift - 1];
    shift(16, 223, by[0], by[1], by[2]);
  }
  // Overrides the pure green set above, so entry 255, otherwise transparent, shows as yellow.
  if (key.Lit != 0) set(255, 255, 255, 10);
  // Window colours skip the transparent mapping: pure green converts to 0x07E0, the kDisplayKey
  // that DrawPixels passes to the blit.
  if (key.Display != 0) {
    for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = Rgb565(palette.data() + 4 * i);
    return;
  }
  colours[0] = 0;
  for (int i = 1; i < 256; ++i) {
    const uint8_t* entry = palette.data() + 4 * i;
    const uint8_t red = entry[2], green = entry[1], blue = entry[0];
    uint16_t& colour = colours[static_cast<size_t>(i)];
    if (red == 0 && green == 0 && blue == 0) {
      colour = 1 << 5;  // black stays visible as the darkest green step
    } else if ((red == 0 && green == 255 && blue == 0) || (red == 0 && green == 0 && blue == 255)) {
      colour = 0;
    } else {
      colour = Rgb565(entry);
    }
  }
}

// Sets Pointed and GroupPointed from the selected frame and the mouse, and returns a hit for world
// drawing only; in a window (surfaceMode 0) the flags are set but the result is false.
bool Trole_show::HitTest(const THuman& figure, int32_t pictureId, const Scale& scale, int64_t x,
                         int64_t y, uint8_t surfaceMode) {
  const TRoleFrame& f = frame_;
  const int64_t canvasW = f.CanvasWidth, canvasH = f.CanvasHeight, w = f.Width, h = f.Height;
  const int64_t svN = scale.Sn * scale.Vn, svD = scale.Sd * scale.Vd;
  // For x 400, canvas width 200, OffsetX 60, frame width 80 and scale 1 the frame runs from 360 to
  // 440; the comparisons are strict, so the edges themselves do not count.
  const int64_t left = x - (canvasW / 2 - f.OffsetX) * scale.Sn / scale.Sd;
  const int64_t right = x - (canvasW / 2 - f.OffsetX - w) * scale.Sn / scale.Sd;
  const int64_t top = y - (canvasH - f.OffsetY - kFootRaise) * svN / svD;
  const int64_t bottom = y - (canvasH - f.OffsetY - kFootRaise - h) * svN / svD;
  const bool mouse = fMouse != nullptr;
  const int64_t mx = mouse ? fMouse->MouseX : 0, my = mouse ? fMouse->MouseY : 0;
  if (!mouse || !(left < mx && mx < right && top < my && my < bottom)) {
    Pointed = 0;
    GroupPointed = 0;
    TakeGroupFlag(figure);
    return false;
  }
  // Inside the rectangle the scales cannot be 0 (the rectangle would be empty).
  const int64_t row = (my - top) * scale.Sd / scale.Sn * scale.Vd / scale.Vn;
  const int64_t column = (mx - left) * scale.Sd / scale.Sn;
  const uint8_t pixel = row < h && column < w
                            ? slots_[static_cast<size_t>(current_)]
                                  .Part[f.PixelOffset + static_cast<size_t>(row) * f.Stride() +
                                        static_cast<size_t>(column)]
                            : 0;
  if (pixel != 0) {
    Pointed = 1;
    GroupPointed = 1;
    MarkGroup(figure);
    return surfaceMode != 0;
  }
  if (pictureId == 9016 && (ExpansionLevel >= 2 || traits_.Set009_01)) {
    Pointed = 0;
    GroupPointed = 0;
  }
  return false;
}

namespace {

// The NPC-look group's body kind byte of a figure drawn with `set`: an NPC's own, a
// transformed player's only while the common set draws it; 0 when the figure has none.
std::optional<uint8_t> NpcLookKind(const THuman& figure, const Trole_show& set) {
  if (!IsPlayer(figure)) {
    const TNpcRecord* npc = NpcOf(figure.Id);
    return npc ? npc->BodyKind : 0;
  }
  if (figure.TransformNpcId == 0) return std::nullopt;
  if (set.Name() != "001") return 0;
  const TNpcRecord* npc = NpcOf(figure.TransformNpcId);
  return npc ? npc->BodyKind : 0;
}

bool Holds(std::span<Trole_show* const> group, const Trole_show* set) {
  return std::find(group.begin(), group.end(), set) != group.end();
}

}  // namespace

// Spreads a hit to the sets of the group. The NPC look group counts only if this set belongs to
// it, else PointGroup is used.
void Trole_show::MarkGroup(const THuman& figure) {
  std::span<Trole_show* const> group = PointGroup;
  if (const std::optional<uint8_t> kind = NpcLookKind(figure, *this)) {
    const std::span<Trole_show* const> looks = NpcLookGroup(*kind);
    if (Holds(looks, this)) group = looks;
  }
  for (Trole_show* set : group) set->GroupPointed = 1;
}

// Lets a layer the mouse misses follow its group: it copies the flag of "001" for NPC looks, of
// GroupFirst otherwise. A set outside its NPC look group keeps the 0 HitTest has just written.
void Trole_show::TakeGroupFlag(const THuman& figure) {
  if (const std::optional<uint8_t> kind = NpcLookKind(figure, *this)) {
    if (!Holds(NpcLookGroup(*kind), this)) return;
    if (const Trole_show* common = RoleShow("001")) GroupPointed = common->GroupPointed;
    return;
  }
  if (GroupFirst) GroupPointed = GroupFirst->GroupPointed;
}

// Anchor, scale and anchor correction come first, since hit test and drawing share them. The
// result is the hit, and stays false when no frame is selected.
bool Trole_show::DrawFrame(const TDrawTarget& target, int32_t pictureId, THuman& figure,
                           uint8_t surfaceMode, uint8_t blitMode, uint8_t alpha, uint32_t tint,
                           uint8_t blueTint) {
  int64_t x = 0, y = 0;
  Anchor(figure, x, y);
  if (pictureId < kFirstDrawnId) return false;
  const Scale scale = ScaleOf(figure);
  CorrectAnchor(figure, y);
  if (FrameReady == 0 || current_ <= 0) return false;
  PaletteKey key = PaletteKeyOf(figure, pictureId, blueTint, surfaceMode);
  const bool result = HitTest(figure, pictureId, scale, x, y, surfaceMode);
  if (figure.ObjectClass == kMarkerClass) {
    if (!fMouse) return false;
    // Marker figures draw nothing and are hit by distance: 9 pixels off counts, 10 does not.
    return std::abs(fMouse->MouseX - x) < kMarkerReach &&
           std::abs(fMouse->MouseY - y) < kMarkerReach;
  }
  const bool pointed = result || GroupPointed != 0;
  // Filled in last, as it depends on the hit test; it is part of the key, so lit and unlit
  // palettes are kept apart.
  key.Lit = surfaceMode != 0 && ((InBattle() && pointed) || figure.Ghost != 0) ? 1 : 0;
  DrawPixels(target, figure, scale, x, y, surfaceMode, blitMode, alpha, tint, pointed, key);
  return result;
}

// Window figures go the short way, unscaled and unflipped; world figures are scaled, flipped and,
// where possible, drawn from kept frames. Tint and highlight are extra passes over the same
// rectangle.
void Trole_show::DrawPixels(const TDrawTarget& target, THuman& figure, const Scale& scale,
                            int64_t x, int64_t y, uint8_t surfaceMode, uint8_t blitMode,
                            uint8_t alpha, uint32_t tint, bool pointed, const PaletteKey& key) {
  const TRoleFrame& f = frame_;
  if (f.Width == 0 || f.Height == 0) return;
  const std::vector<uint8_t>& part = slots_[static_cast<size_t>(current_)].Part;
  const auto w = static_cast<int32_t>(f.Width), h = static_cast<int32_t>(f.Height);
  const auto stride = static_cast<int32_t>(f.Stride());
  TIndexedPixels source{part.data() + f.PixelOffset, w, h, stride};
  const int64_t canvasW = f.CanvasWidth, canvasH = f.CanvasHeight;
  const auto placed = [](int64_t v) { return v > -kDrawnLimit && v < kDrawnLimit; };
  // A frame that lies wholly off the target is neither coloured nor drawn.
  const int64_t targetWidth = std::min<int64_t>(target.Width, target.Pitch / 2);
  const auto off = [&](int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return right <= std::max<int64_t>(left, 0) || bottom <= std::max<int64_t>(top, 0) ||
           left >= targetWidth || top >= target.Height;
  };

  if (surfaceMode == 0) {
    const int64_t left = x - canvasW / 2 + f.OffsetX;
    const int64_t top = y - canvasH + f.OffsetY + kFootRaise;
    if (!placed(left) || !placed(top) || !placed(left + w) || !placed(top + h)) return;
    if (off(left, top, left + w, top + h)) return;
    // A copy, because the highlight below rewrites the key entries and the kept palette must stay
    // intact.
    std::array<uint16_t, 256> colours = PaletteFor(key);
    PaletteKeyBlt(target, static_cast<int>(left), static_cast<int>(top), colours.data(),
                  kDisplayKey, source);
    if (!pointed || figure.ObjectNo == -2) return;
    TRect r{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
            static_cast<int32_t>(top + h)};
    // The right and bottom steps use the already reduced size: a width of 100 loses 20 on the
    // left, then 80 / 5 = 16 on the right.
    if (traits_.Portrait && selectedCode_ == 4) {
      r.Left += (r.Right - r.Left) / 5;
      r.Right -= (r.Right - r.Left) / 5;
      r.Top += (r.Bottom - r.Top) / 5;
      r.Bottom -= (r.Bottom - r.Top) / 5;
    }
    // The key colour adds nothing; neither does black.
    for (uint16_t& colour : colours) {
      if (colour == kDisplayKey) colour = 0;
    }
    PaletteStretchBlt(target, true, kx_ARGB(100, 255, 255, 255), kPaletteAdd, {0, 0, w, h}, r,
                      colours.data(), source);
    return;
  }

  const int64_t svN = scale.Sn * scale.Vn, svD = scale.Sd * scale.Vd;
  const int64_t left = x - (canvasW / 2 - f.OffsetX) * scale.Sn / scale.Sd;
  // Upside down, the gap under the frame becomes the gap above it. With y 300, canvas height 150,
  // OffsetY 20, height 100 and scale 1 the top is 300 - 118 + 30 = 212 instead of 202.
  const int64_t top = figure.UpsideDown != 0 ? y - (canvasH - kFootRaise) * svN / svD +
                                                   (canvasH - f.OffsetY - h) * svN / svD
                                             : y - (canvasH - f.OffsetY - kFootRaise) * svN / svD;
  const int64_t right = left + w * scale.Sn / scale.Sd;
  const int64_t bottom = top + h * svN / svD;
  if (!placed(left) || !placed(top) || !placed(right) || !placed(bottom)) return;
  if (off(left, top, right, bottom)) return;
  // The cached part stays as read; flips are made on a copy of the rows, when the frame's
  // indexes are needed at all.
  const uint8_t flips =
      static_cast<uint8_t>((figure.Mirror != 0 ? 1 : 0) | (figure.UpsideDown != 0 ? 2 : 0));
  bool flipped = flips == 0;
  const auto indexes = [&]() -> const TIndexedPixels& {
    if (flipped) return source;
    flipped = true;
    rows_.resize(static_cast<size_t>(stride) * static_cast<size_t>(h));
    for (int32_t row = 0; row < h; ++row) {
      const uint8_t* from = source.Pixels + static_cast<size_t>(row) * static_cast<size_t>(stride);
      uint8_t* to = rows_.data() + static_cast<size_t>(figure.UpsideDown != 0 ? h - 1 - row : row) *
                                       static_cast<size_t>(stride);
      if (figure.Mirror != 0) {
        std::reverse_copy(from, from + stride, to);
      } else {
        std::copy_n(from, stride, to);
      }
    }
    source.Pixels = rows_.data();
    return source;
  };
  // The pointer stays valid through KeepFrame, which drops frames but leaves palettes alone.
  const uint16_t* colours = PaletteFor(key).data();
  const TRect from{0, 0, w, h};
  const TRect to{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                 static_cast<int32_t>(bottom)};
  // Keyed, a frame met before is stored from its kept colours: the same keyed rows the palette
  // blit ends in, without the lookup. A scaled frame is kept at its drawn size, which holds
  // only where its left and top edges are on the target: the palette blit starts the source
  // columns and rows of a frame cut at those edges where the cut falls. The plain level keeps
  // the percent maps.
  const bool oneToOne = right - left == w && bottom - top == h;
  const bool keyedKept = blitMode == kPaletteKeyed && (oneToOne || (left >= 0 && top >= 0)) &&
                         kx_detail::ActiveLevel() != kx_detail::SimdLevel::kScalar;
  const KeptFrame* kept = nullptr;
  if (keyedKept && KeepConvertedFrames && lastPaletteSerial_ != 0) {
    const int32_t keptW = static_cast<int32_t>(right - left);
    const int32_t keptH = static_cast<int32_t>(bottom - top);
    kept = FindKeptFrame(lastPaletteSerial_, flips, keptW, keptH);
    // indexes() is called on a miss only, so finding a kept flipped frame costs no row copy here.
    if (!kept) kept = KeepFrame(lastPaletteSerial_, flips, indexes(), colours, keptW, keptH);
  }
  if (kept) {
    DrawKeptFrame(target, *kept, to.Left, to.Top);
  } else {
    PaletteStretchBlt(target, true, kx_ARGB(alpha, 255, 255, 255), blitMode, from, to, colours,
                      indexes());
  }
  if (tint == 0 && !(pointed && figure.ObjectNo != -2 && !NeverHighlighted(figure.Id))) return;
  // A kept frame may have skipped the flip; the passes below read `source` directly and need it
  // done.
  indexes();
  if (tint != 0) PaletteStretchBlt(target, true, tint, kPaletteTint, from, to, colours, source);
  if (pointed && figure.ObjectNo != -2 && !NeverHighlighted(figure.Id)) {
    PaletteStretchBlt(target, true, kx_ARGB(140, 255, 255, 255), kPaletteAdd, from, to, colours,
                      source);
  }
}
