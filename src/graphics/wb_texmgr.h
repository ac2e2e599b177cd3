#pragma once
// Memory surfaces of 16-bit pixels (the font engine's glyph cells), and the texture
// rectangles that cut a picture of any size into pieces of square textures, with the
// precomputed cut table of small pictures read from dat\cuts.dat.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kx_draw.h"

// A block of 16-bit pixels in memory; rows are Pitch bytes (always Width x 2).
class Twb_MemSur {
 public:
  Twb_MemSur() = default;
  virtual ~Twb_MemSur() = default;
  Twb_MemSur(const Twb_MemSur&) = delete;
  Twb_MemSur& operator=(const Twb_MemSur&) = delete;

  // Width x Height x 2 when there are pixels, else 0.
  virtual int32_t GetMemSize() const;
  virtual void SetTransparent(bool flag);
  virtual void SetTransColor(uint16_t colour);
  // True when (x, y) lies outside the surface or the pixel there equals colour.
  virtual bool IsClear(int x, int y, uint16_t colour) const;
  // As IsClear, and also true wherever x + y is even: only pixels with an odd x + y are
  // tested.
  virtual bool IsClearChecker(int x, int y, uint16_t colour) const;

  bool OwnsPixels() const { return owned_ != nullptr; }

  // The surface as the drawing calls take it: drawn into, or read.
  operator TDrawTarget() { return {Pixels, Width, Height, Pitch}; }
  operator TDrawSource() const { return {Pixels, Width, Height, Pitch}; }

  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
  uint16_t* Pixels = nullptr;
  bool Transparent = false;
  uint16_t TransColor = 0;

 protected:
  // The block this object allocated (Pixels points into it), empty when it owns none.
  std::unique_ptr<uint16_t[]> owned_;
};

// The cut table: 625 records, one per picture size of W x H units of 16 pixels (1..25
// each), record (H - 1) x 25 + (W - 1). dat\cuts.dat holds them as 804-byte records of
// 32-bit little-endian integers, without a header.
inline constexpr int kCutSide = 25;
inline constexpr int kCutRecordCount = kCutSide * kCutSide;
inline constexpr int kCutRecordSize = 804;
inline constexpr int kCutFileSize = kCutRecordCount * kCutRecordSize;

// Coordinates in units of 16 pixels.
struct TCutPiece {
  int32_t X = 0;  // in the picture
  int32_t Y = 0;
  int32_t Left = 0;  // in the texture
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Texture = 0;  // within the record's texture classes
};

struct TCutRecord {
  // Texture size class plus one; the list ends at the first value of 0 or less.
  std::array<int32_t, kCutSide> Classes{};
  int32_t Count = 0;  // pieces used, 0..25
  std::array<TCutPiece, kCutSide> Pieces{};
};

using TCutTable = std::array<TCutRecord, kCutRecordCount>;

// Texture entry: the texture's number in the list and its size class; Surface is -1
// until a texture is made for it.
struct Twb_TexEntry {
  uint8_t Zero = 0;
  uint8_t Number = 0;
  int16_t Surface = -1;
  uint8_t SizeClass = 0;
};

// Piece entry: the picture part from (X, Y) to (X + Right - Left, Y + Bottom - Top) lies at
// (Left, Top)-(Right, Bottom) of texture number Texture.
struct Twb_TexPiece {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;
  uint8_t Texture = 0;
  uint8_t Zero = 0;
};

class Twb_TexPicRects {
 public:
  static constexpr int kGridSize = 256;  // piece size of pictures too large for the table
  static constexpr int kGridClass = 4;   // texture size class of the grid's pieces

  // Appends the textures and pieces that cover the rectangle: from the cut table for
  // pictures under 25 units of 16 pixels both ways, else a plain grid.
  void Build(const TRect& rect);
  // The same with a given cut table instead of the one read from dat\cuts.dat.
  void Build(const TRect& rect, const TCutTable& table);
  // Appends a grid of 256-pixel pieces, one texture of class 4 each.
  void BuildGrid(const TRect& rect);

  int UnitSize = 16;
  std::vector<Twb_TexEntry> Textures;
  std::vector<Twb_TexPiece> Pieces;
};

// A memory surface that can size itself and optionally carry its texture rectangles.
class Twb_PlainPic : public Twb_MemSur {
 public:
  // Rebuilds the texture list for (0, 0, width, height) when Texture is set, and gives the
  // surface a fresh owned block of width x height pixels plus 8 bytes (not cleared).
  // Negative sizes count as 0.
  void SetSize(int width, int height);

  bool Texture = false;
  std::unique_ptr<Twb_TexPicRects> TexRects;
};

// Decodes the file's bytes; a file shorter than 625 records is refused (false, with the
// reason). Piece counts outside 0..25 are clamped.
bool ParseCutTable(std::string_view bytes, TCutTable& table, std::string* error = nullptr);
// Reads dat\cuts.dat below the program folder into the table. Without the file, or with a
// bad one, the table is all zero (false, with the reason).
bool LoadCutTable(std::string* error = nullptr);
const TCutTable& CutTable();
