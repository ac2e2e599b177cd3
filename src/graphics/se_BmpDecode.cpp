#include "graphics/se_BmpDecode.h"

#include <algorithm>

#include "graphics/pic_support.h"

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;

unsigned AddCapped(unsigned value, uint32_t add) {
  return std::min(value + (add & 0xFF), 255u);
}

}  // namespace

uint16_t PicColorTo565(unsigned r, unsigned g, unsigned b, uint32_t tint) {
  if (r < 8 && g < 8 && b < 8) b = 8;
  if (r == 0 && g == 255 && b == 0) return 0;
  if (!(r == 0 && g == 0 && b == 8)) {
    b = AddCapped(b, tint);
    g = AddCapped(g, tint >> 8);
    r = AddCapped(r, tint >> 16);
  }
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

bool ReadBmpInfo(std::string_view file, TBmpInfo& info) {
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  const uint64_t size = file.size();
  if (size < kFileHeaderSize + kMinInfoHeaderSize || p[0] != 'B' || p[1] != 'M') return false;
  const uint32_t headerSize = pic::ReadU32(p + 14);
  const int32_t width = pic::ReadI32(p + 18);
  const int32_t height = pic::ReadI32(p + 22);
  const int bitCount = pic::ReadU16(p + 28);
  const uint32_t compression = pic::ReadU32(p + 30);
  const uint32_t used = pic::ReadU32(p + 46);
  if (headerSize < kMinInfoHeaderSize || compression != 0) return false;
  if (bitCount != 8 && bitCount != 24) return false;
  if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide ||
      height > kMaxPictureSide) {
    return false;
  }
  info.width = width;
  info.height = height < 0 ? -height : height;
  info.bottomUp = height > 0;
  if (int64_t{info.width} * info.height > kMaxPicturePixels) return false;
  info.bitCount = bitCount;
  info.rowBytes = (uint64_t(info.width) * bitCount + 31) / 32 * 4;
  info.dataOffset = pic::ReadU32(p + 10);
  info.paletteOffset = kFileHeaderSize + headerSize;
  info.paletteCount = 0;
  if (bitCount == 8) {
    if (used > 256) return false;
    info.paletteCount = used == 0 ? 256 : static_cast<int>(used);
    if (info.paletteOffset + uint64_t(info.paletteCount) * 4 > size) return false;
  }
  return info.dataOffset >= kFileHeaderSize + kMinInfoHeaderSize &&
         info.dataOffset + info.rowBytes * info.height <= size;
}

bool DecodeBmp565(std::string_view file, uint32_t tint, uint16_t* pixels, int width, int height) {
  TBmpInfo info;
  if (!ReadBmpInfo(file, info) || info.width != width || info.height != height) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  uint16_t palette[256] = {};
  for (int i = 0; i < info.paletteCount; ++i) {
    const unsigned char* e = p + info.paletteOffset + i * 4;
    palette[i] = PicColorTo565(e[2], e[1], e[0], tint);
  }
  // Colours with no palette entry read as black, as an empty palette slot would.
  std::fill(palette + info.paletteCount, palette + 256, PicColorTo565(0, 0, 0, tint));
  for (int row = 0; row < height; ++row) {
    const int stored = info.bottomUp ? height - 1 - row : row;
    const unsigned char* src = p + info.dataOffset + info.rowBytes * stored;
    uint16_t* dst = pixels + size_t(row) * width;
    if (info.bitCount == 8) {
      for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
    } else {
      for (int x = 0; x < width; ++x, src += 3)
        dst[x] = PicColorTo565(src[2], src[1], src[0], tint);
    }
  }
  return true;
}
