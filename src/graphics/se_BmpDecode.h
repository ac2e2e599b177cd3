#pragma once
// Windows bitmap files (8-bit palette or 24-bit, uncompressed) decoded into the cache's
// 5-6-5 pixels with the colour-key and tint rules. Every header field is checked against
// the file before a byte of pixel data is read.
#include <cstddef>
#include <cstdint>
#include <string_view>

// Largest picture any decoder accepts: 16,384 pixels a side and 64 Mi pixels in all.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

struct TBmpInfo {
  int width = 0;
  int height = 0;  // always positive
  bool bottomUp = true;
  int bitCount = 0;  // 8 or 24
  int paletteCount = 0;
  uint64_t paletteOffset = 0;
  uint64_t dataOffset = 0;
  uint64_t rowBytes = 0;  // stored row, padded to 4 bytes
};

// True when `file` is a bitmap this reader decodes, with its layout in `info`.
bool ReadBmpInfo(std::string_view file, TBmpInfo& info);
// The same from the start of a file of `fileSize` bytes: its first kBmpHeadBytes are enough
// to check every field against the file's size.
inline constexpr size_t kBmpHeadBytes = 54;
bool ReadBmpInfo(std::string_view start, uint64_t fileSize, TBmpInfo& info);

// Decodes the bitmap into width x height words (top row first); false when the file is not
// readable or its size differs from the given one.
bool DecodeBmp565(std::string_view file, uint32_t tint, uint16_t* pixels, int width, int height);

// One source colour as a picture pixel: near black (all three below 8) is lifted to blue 8
// so that it stays visible, pure green (0, 255, 0) is the transparent 0, and every other
// colour but the lifted (0, 0, 8) gets the tint's bytes added (0 blue, 1 green, 2 red),
// each capped at 255.
uint16_t PicColorTo565(unsigned r, unsigned g, unsigned b, uint32_t tint);
