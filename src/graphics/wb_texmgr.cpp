/*
 * Holds 16-bit pixel surfaces and cuts picture rectangles into pieces that are assigned to
 * textures. The cutting patterns come from one table shared by the whole program, which
 * `LoadCutTable` fills from a file. It has to run before a textured picture is sized, since an
 * empty table yields no textures or pieces for rectangles small enough to use it. Larger
 * rectangles are cut into a regular grid and need no table.
 */
#include "graphics/wb_texmgr.h"

#include <algorithm>

#include "platform/files.h"
#include "support/ByteStream.h"

// ---- Twb_MemSur ----

int32_t Twb_MemSur::GetMemSize() const {
  // Counts the visible pixels in bytes, without row padding or the slack after the last row.
  return Pixels != nullptr ? Width * Height * 2 : 0;
}

void Twb_MemSur::SetTransparent(bool flag) {
  Transparent = flag;
}

void Twb_MemSur::SetTransColor(uint16_t colour) {
  TransColor = colour;
}

// Points outside the surface, and a surface without pixels, count as clear, so callers can probe
// neighbours across an edge without a range check.
bool Twb_MemSur::IsClear(int x, int y, uint16_t colour) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height || Pixels == nullptr) return true;
  // `Pitch` is in bytes and the pixels are 16-bit words, hence the halving.
  return Pixels[static_cast<size_t>(y) * (Pitch / 2) + x] == colour;
}

// Tests only the squares of one checkerboard colour: (2, 3) has the odd sum 5 and is looked up,
// while (2, 2) is reported clear whatever it holds.
bool Twb_MemSur::IsClearChecker(int x, int y, uint16_t colour) const {
  if (((x + y) & 1) == 0) return true;
  return IsClear(x, y, colour);
}

// ---- Twb_PlainPic ----

void Twb_PlainPic::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (Texture) {
    // A fresh object is needed because `Build` appends to the lists it finds.
    TexRects = std::make_unique<Twb_TexPicRects>();
    TexRects->Build(TRect{0, 0, width, height});
  }
  Width = width;
  Height = height;
  Pitch = width * 2;
  // Four pixels (8 bytes) of slack after the last row, as the block copies expect.
  owned_ = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(width) * height + 4);
  Pixels = owned_.get();
}

// ---- the cut table ----

namespace {

TCutTable& TheCutTable() {
  static TCutTable table{};
  return table;
}

// Only the low 16 bits of the table's numbers are used.
int16_t Low16(int32_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

}  // namespace

bool ParseCutTable(std::string_view bytes, TCutTable& table, std::string* error) {
  // Checked once up front, so a short file leaves `table` untouched; bytes beyond the needed size
  // are ignored.
  if (bytes.size() < static_cast<size_t>(kCutFileSize)) {
    if (error != nullptr) {
      *error = "cut table holds " + std::to_string(bytes.size()) + " bytes, needs " +
               std::to_string(kCutFileSize);
    }
    return false;
  }
  // Records follow each other: 25 size classes, the piece count, then 25 pieces of seven
  // numbers, all 32-bit.
  static_assert(kCutRecordSize == 4 * (kCutSide + 1 + 7 * kCutSide));
  TByteReader in(bytes);
  for (TCutRecord& rec : table) {
    for (int32_t& sizeClass : rec.Classes) sizeClass = in.I32();
    // A count outside 0..25 would run past the record's 25 pieces.
    rec.Count = std::clamp(in.I32(), 0, kCutSide);
    for (TCutPiece& piece : rec.Pieces) {
      // A braced list reads its fields in order.
      piece = TCutPiece{in.I32(), in.I32(), in.I32(), in.I32(), in.I32(), in.I32(), in.I32()};
    }
  }
  return true;
}

bool LoadCutTable(std::string* error) {
  TCutTable& table = TheCutTable();
  // Emptied first, so after any failure below the table is blank and does not keep an earlier
  // load.
  table = TCutTable{};
  const platform::ResolvedPath file = platform::ResolvePath("dat\\cuts.dat");
  if (!file.found()) {
    if (error != nullptr) *error = "dat\\cuts.dat not found";
    return false;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(file.path, bytes, error)) return false;
  auto parsed = std::make_unique<TCutTable>();
  if (!ParseCutTable(bytes, *parsed, error)) return false;
  table = *parsed;
  return true;
}

const TCutTable& CutTable() {
  return TheCutTable();
}

// ---- Twb_TexPicRects ----

void Twb_TexPicRects::Build(const TRect& rect) {
  Build(rect, CutTable());
}

void Twb_TexPicRects::Build(const TRect& rect, const TCutTable& table) {
  const int64_t w = int64_t{rect.Right} - rect.Left;
  const int64_t h = int64_t{rect.Bottom} - rect.Top;
  if (w < 1 || h < 1 || UnitSize < 1) return;
  const int64_t unitsW = (w + UnitSize - 1) / UnitSize;
  const int64_t unitsH = (h + UnitSize - 1) / UnitSize;
  // A side of 25 units or more goes to the grid, so the table serves 1 to 24 units each way.
  if (unitsW >= kCutSide || unitsH >= kCutSide) {
    BuildGrid(rect);
    return;
  }
  // Records run by width within height: 3 units wide and 2 high gives (2 - 1) * 25 + (3 - 1) = 27.
  const TCutRecord& rec = table[(unitsH - 1) * kCutSide + (unitsW - 1)];
  const size_t oldTextures = Textures.size();
  // Classes are stored one higher than their value, which leaves 0 to end the list early.
  for (int k = 0; k < kCutSide && rec.Classes[k] > 0; ++k) {
    Twb_TexEntry t;
    t.Number = static_cast<uint8_t>(oldTextures + k);
    t.SizeClass = static_cast<uint8_t>(rec.Classes[k] - 1);
    Textures.push_back(t);
  }
  for (int k = 0; k < rec.Count; ++k) {
    const TCutPiece& c = rec.Pieces[k];
    Twb_TexPiece p;
    // X and Y place the piece in the picture and take the rectangle's origin; Left to Bottom are
    // positions within the texture and do not.
    p.X = static_cast<int16_t>(Low16(c.X) * UnitSize + rect.Left);
    p.Y = static_cast<int16_t>(Low16(c.Y) * UnitSize + rect.Top);
    p.Left = static_cast<int16_t>(Low16(c.Left) * UnitSize);
    p.Top = static_cast<int16_t>(Low16(c.Top) * UnitSize);
    p.Right = static_cast<int16_t>(Low16(c.Right) * UnitSize);
    p.Bottom = static_cast<int16_t>(Low16(c.Bottom) * UnitSize);
    // Only the low byte counts; unsigned, so that no number in the file can overflow.
    p.Texture = static_cast<uint8_t>(static_cast<uint32_t>(c.Texture) + oldTextures);
    // Rounding up to whole units can push a piece past the rectangle. Its texture part is
    // shortened to fit: with X 64, Left 0, Right 32 and an edge at 90, Right becomes 26.
    if (p.X + p.Right - p.Left > rect.Right) {
      p.Right = static_cast<int16_t>(rect.Right - p.X + p.Left);
    }
    if (p.Y + p.Bottom - p.Top > rect.Bottom) {
      p.Bottom = static_cast<int16_t>(rect.Bottom - p.Y + p.Top);
    }
    Pieces.push_back(p);
  }
}

// Gives every cell its own texture of one size class and appends to both lists, as `Build` does.
void Twb_TexPicRects::BuildGrid(const TRect& rect) {
  const int64_t w64 = int64_t{rect.Right} - rect.Left;
  const int64_t h64 = int64_t{rect.Bottom} - rect.Top;
  if (w64 < 1 || h64 < 1) return;
  // Worked in 64 bits: a caller's rectangle of any size cannot overflow the counts.
  const int columns = static_cast<int>((w64 + kGridSize - 1) / kGridSize);
  const int rows = static_cast<int>((h64 + kGridSize - 1) / kGridSize);
  // A remainder of 0 means the last column is a full cell, which is why the loop below tests for
  // it. Two cells plus 10 pixels make three columns, the last 10 wide.
  const int lastWidth = static_cast<int>(w64 % kGridSize);
  const int lastHeight = static_cast<int>(h64 % kGridSize);
  const size_t oldTextures = Textures.size();
  for (int64_t k = 0; k < int64_t{columns} * rows; ++k) {
    Twb_TexEntry t;
    t.Number = static_cast<uint8_t>(oldTextures + k);
    t.SizeClass = kGridClass;
    Textures.push_back(t);
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      Twb_TexPiece p;
      p.X = static_cast<int16_t>(rect.Left + int64_t{kGridSize} * j);
      p.Y = static_cast<int16_t>(rect.Top + int64_t{kGridSize} * i);
      p.Right = static_cast<int16_t>(j == columns - 1 && lastWidth != 0 ? lastWidth : kGridSize);
      p.Bottom = static_cast<int16_t>(i == rows - 1 && lastHeight != 0 ? lastHeight : kGridSize);
      // Textures were added row by row, so with 3 columns the cell in row 1, column 2 takes number
      // 5 after the old ones.
      p.Texture = static_cast<uint8_t>(oldTextures + size_t(columns) * i + j);
      Pieces.push_back(p);
    }
  }
}
