/*
 * Turns an uncompressed bitmap held in memory into 5-6-5 pixels. DecodeBmp565 has ReadBmpInfo
 * check the header and work out the layout, then seeks to each stored row by that layout. Colours
 * go through PicColorTo565, once per palette entry for 8-bit pictures and once per pixel for
 * 24-bit ones. No pixel is written until the header has passed and the caller's dimensions match.
 */
#include "graphics/se_BmpDecode.h"

#include <algorithm>

#include "support/ByteStream.h"

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;

unsigned AddCapped(unsigned value, uint32_t add) {
  return std::min(value + (add & 0xFF), 255u);
}

}  // namespace

uint16_t PicColorTo565(unsigned r, unsigned g, unsigned b, uint32_t tint) {
  // Must come before packing: black would pack to 0, the transparent value, while blue 8 packs to
  // 1.
  if (r < 8 && g < 8 && b < 8) b = 8;
  if (r == 0 && g == 255 && b == 0) return 0;
  // Only exact (0, 0, 8) escapes the tint; (5, 0, 0) becomes (5, 0, 8) and is still tinted.
  if (!(r == 0 && g == 0 && b == 8)) {
    b = AddCapped(b, tint);
    g = AddCapped(g, tint >> 8);
    r = AddCapped(r, tint >> 16);
  }
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

bool ReadBmpInfo(std::string_view file, TBmpInfo& info) {
  return ReadBmpInfo(file, file.size(), info);
}

bool ReadBmpInfo(std::string_view start, uint64_t size, TBmpInfo& info) {
  static_assert(kBmpHeadBytes == kFileHeaderSize + kMinInfoHeaderSize);
  if (size < kBmpHeadBytes || start.size() < kBmpHeadBytes) return false;
  TByteReader in(start.substr(0, kBmpHeadBytes));
  if (in.Bytes(2) != "BM") return false;
  in.Skip(8);  // file size, reserved
  const uint32_t dataOffset = in.U32();
  const uint32_t headerSize = in.U32();
  const int32_t width = in.I32();
  const int32_t height = in.I32();
  in.Skip(2);  // planes
  const int bitCount = in.U16();
  const uint32_t compression = in.U32();
  in.Skip(12);  // image size, resolution
  const uint32_t used = in.U32();
  if (headerSize < kMinInfoHeaderSize || compression != 0) return false;
  if (bitCount != 8 && bitCount != 24) return false;
  // The lower bound on height also makes the negation below safe from overflow.
  if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide ||
      height > kMaxPictureSide) {
    return false;
  }
  info.width = width;
  info.height = height < 0 ? -height : height;
  info.bottomUp = height > 0;
  // A false return from here on leaves info partly filled, so callers must not use it.
  if (int64_t{info.width} * info.height > kMaxPicturePixels) return false;
  info.bitCount = bitCount;
  // Rounds up to whole 32-bit units: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes, 9 of
  // them pixels.
  info.rowBytes = (uint64_t(info.width) * bitCount + 31) / 32 * 4;
  info.dataOffset = dataOffset;
  info.paletteOffset = kFileHeaderSize + headerSize;
  info.paletteCount = 0;
  if (bitCount == 8) {
    if (used > 256) return false;
    // A count of zero means the full 256 entries.
    info.paletteCount = used == 0 ? 256 : static_cast<int>(used);
    if (info.paletteOffset + uint64_t(info.paletteCount) * 4 > size) return false;
  }
  return info.dataOffset >= kFileHeaderSize + kMinInfoHeaderSize &&
         info.dataOffset + info.rowBytes * info.height <= size;
}

bool DecodeBmp565(std::string_view file, uint32_t tint, uint16_t* pixels, int width, int height) {
  TBmpInfo info;
  if (!ReadBmpInfo(file, info) || info.width != width || info.height != height) return false;
  TByteReader in(file);
  in.Seek(info.paletteOffset);
  uint16_t palette[256] = {};
  for (int i = 0; i < info.paletteCount; ++i) {
    const unsigned b = in.U8();
    const unsigned g = in.U8();
    const unsigned r = in.U8();
    in.Skip(1);
    palette[i] = PicColorTo565(r, g, b, tint);
  }
  // Colours with no palette entry read as black, as an empty palette slot would.
  std::fill(palette + info.paletteCount, palette + 256, PicColorTo565(0, 0, 0, tint));
  const size_t pixelBytes = size_t(width) * (info.bitCount / 8);
  for (int row = 0; row < height; ++row) {
    // With height 4, output row 0 comes from stored row 3 when the file is bottom-up.
    const int stored = info.bottomUp ? height - 1 - row : row;
    in.Seek(info.dataOffset + info.rowBytes * stored);
    const std::string_view line = in.Bytes(pixelBytes);
    // ReadBmpInfo checked that every row is there; this keeps the loops inside the file.
    if (line.size() != pixelBytes) return false;
    const auto* src = reinterpret_cast<const unsigned char*>(line.data());
    uint16_t* dst = pixels + size_t(row) * width;
    if (info.bitCount == 8) {
      for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
    } else {
      // Pixels are stored blue, green, red, hence the reversed indices.
      for (int x = 0; x < width; ++x, src += 3)
        dst[x] = PicColorTo565(src[2], src[1], src[0], tint);
    }
  }
  return true;
}
