#pragma once
// Writers of the picture container and file formats the client reads: pack files, picture
// archives, list files, 8- and 24-bit bitmaps and JPEG pictures. Each returns the file's
// bytes; names longer than their field are cut to it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cursors.h"

namespace picwriters {

struct Member {
  std::string name;
  std::string bytes;
};

// A pack: the members' data, then 29-byte directory entries, then the 16-bit count.
std::string MakePack(const std::vector<Member>& members);
// A picture archive: the 16-bit count, 32-byte directory entries, then the members' data.
std::string MakeArchive(const std::vector<Member>& members);
// A list file: a title line, the name count, then one name a line, all ending in CR LF.
std::string MakeListFile(const std::vector<std::string>& names, std::string_view title = "list");

// A 24-bit bitmap from top-to-bottom rows of 0xRRGGBB colours (stored bottom-up unless
// `topDown`).
std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& rgb,
                      bool topDown = false);
// An 8-bit bitmap: palette colours 0xRRGGBB and top-to-bottom rows of indexes. The header's
// used-colour count is the palette size, or 0 when `zeroUsedCount` (meaning 256).
std::string MakeBmp8(int width, int height, const std::vector<uint32_t>& palette,
                     const std::vector<uint8_t>& indexes, bool zeroUsedCount = false);

// A baseline JPEG from top-to-bottom rows of 0xRRGGBB colours: 3 components (YCbCr),
// 1 (grey, from the green channel) or 4 (CMYK, from inverted red, green, blue and 0).
std::string MakeJpeg(int width, int height, const std::vector<uint32_t>& rgb, int components = 3,
                     int quality = 90);

// A colour JPEG at the highest quality without colour subsampling: a picture made of flat
// blocks of 8 x 8 pixels aligned to 8 decodes to its colours up to rounding (a colour in
// the middle of its 5-6-5 step comes back as the same 16-bit pixel).
std::string MakeFlatJpeg(int width, int height, const std::vector<uint32_t>& rgb);

// A progressive colour JPEG: the library's simple progression (10 scans), or with
// `scanPerCoefficient` one scan for the DC coefficients and one for each AC coefficient of
// each component (190 scans).
std::string MakeProgressiveJpeg(int width, int height, const std::vector<uint32_t>& rgb,
                                bool scanPerCoefficient = false);

// The JPEG with another picture size in its frame header: a small file that declares a
// large picture, as a hostile archive member may. Unchanged when it has no frame header.
std::string DeclaringSize(std::string jpeg, int width, int height);

// An animated cursor file (RIFF "ACON"). Each frame (straight 0xAARRGGBB pixels, alpha 0
// transparent, and the hot spot) is a cursor resource of one bitmap of `bitCount` bits (32
// with alpha; 24; or 8 with a palette of the frame's colours) and its mask. Without `sequence` the
// steps are the frames in order; without `rates` every step lasts `displayRate` sixtieths of a
// second.
struct AniSpec {
  std::vector<platform::CursorFrame> frames;
  std::vector<uint32_t> sequence;
  std::vector<uint32_t> rates;
  uint32_t displayRate = 10;
  int bitCount = 32;
};
std::string MakeAniCursor(const AniSpec& spec);

// A smooth colourful test picture (0xRRGGBB rows), the same for the same size.
std::vector<uint32_t> TestPattern(int width, int height);

}  // namespace picwriters
