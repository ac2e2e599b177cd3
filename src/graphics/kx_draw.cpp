#include "graphics/kx_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics/kx_kernels.h"

namespace kx_detail {

void KeyRowScalar(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  for (int i = 0; i < n; ++i) {
    if (s[i] != key) d[i] = s[i];
  }
}

namespace {

template <bool k565>
struct Format {
  static constexpr int kRedShift = k565 ? 11 : 10;
  static constexpr int kGreenMax = k565 ? 63 : 31;
};

// (t - 128) / 255 rounded to nearest, for t = x + 128 with x below 65,280: the fill's
// rounded division by 255 without a division.
constexpr int Div255Biased(int t) {
  return (t + (t >> 8)) >> 8;
}

}  // namespace

template <bool k565>
void LightRowScalar(uint16_t* d, const uint16_t* s, int n, int weight) {
  using F = Format<k565>;
  for (int i = 0; i < n; ++i) {
    const int p = s[i];
    if (p == 0) continue;
    const int q = d[i];
    const int r = std::min(
        31, ((q >> F::kRedShift) & 31) + ((((p >> F::kRedShift) & 31) * weight + 128) >> 8));
    const int g = std::min(F::kGreenMax, ((q >> 5) & F::kGreenMax) +
                                             ((((p >> 5) & F::kGreenMax) * weight + 128) >> 8));
    const int b = std::min(31, (q & 31) + (((p & 31) * weight + 128) >> 8));
    d[i] = static_cast<uint16_t>((r << F::kRedShift) | (g << 5) | b);
  }
}

template <bool k565>
void FillRowScalar(uint16_t* d, int n, const FillTerms& t) {
  using F = Format<k565>;
  for (int i = 0; i < n; ++i) {
    const int q = d[i];
    const int r = Div255Biased(((q >> F::kRedShift) & 31) * t.keep + t.red);
    const int g = Div255Biased(((q >> 5) & F::kGreenMax) * t.keep + t.green);
    const int b = Div255Biased((q & 31) * t.keep + t.blue);
    d[i] = static_cast<uint16_t>((r << F::kRedShift) | (g << 5) | b);
  }
}

template void LightRowScalar<true>(uint16_t*, const uint16_t*, int, int);
template void LightRowScalar<false>(uint16_t*, const uint16_t*, int, int);
template void FillRowScalar<true>(uint16_t*, int, const FillTerms&);
template void FillRowScalar<false>(uint16_t*, int, const FillTerms&);

const Kernels& ScalarKernels() {
  static const Kernels k{KeyRowScalar,
                         KeyRowsOf<KeyRowScalar>,
                         LightRowScalar<true>,
                         LightRowScalar<false>,
                         FillRowScalar<true>,
                         FillRowScalar<false>,
                         FillRowsOf<FillRowScalar<true>>,
                         FillRowsOf<FillRowScalar<false>>,
                         KeyFillRowsOf<FillRowScalar<true>>,
                         KeyFillRowsOf<FillRowScalar<false>>};
  return k;
}

bool Supported(SimdLevel level) {
  switch (level) {
    case SimdLevel::kScalar:
      return true;
#if defined(__x86_64__) || defined(__i386__)
    case SimdLevel::kSse2:
      return __builtin_cpu_supports("sse2");
    case SimdLevel::kAvx2:
      return __builtin_cpu_supports("avx2");
    case SimdLevel::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2");
#else
    default:
      return false;
#endif
  }
  return false;
}

SimdLevel BestLevel() {
  if (Supported(SimdLevel::kAvx512)) return SimdLevel::kAvx512;
  if (Supported(SimdLevel::kAvx2)) return SimdLevel::kAvx2;
  if (Supported(SimdLevel::kSse2)) return SimdLevel::kSse2;
  return SimdLevel::kScalar;
}

namespace {

struct State {
  SimdLevel level = BestLevel();
  const Kernels* kernels = nullptr;
  bool is565 = true;
};

const Kernels& KernelsOf(SimdLevel level) {
  switch (level) {
#if defined(__x86_64__) || defined(__i386__)
    case SimdLevel::kSse2:
      return Sse2Kernels();
    case SimdLevel::kAvx2:
      return Avx2Kernels();
    case SimdLevel::kAvx512:
      return Avx512Kernels();
#endif
    default:
      return ScalarKernels();
  }
}

State& TheState() {
  static State state = [] {
    State s;
    s.kernels = &KernelsOf(s.level);
    return s;
  }();
  return state;
}

// Light pictures are mostly dark glows and callers pass low levels (10 for lights, 15 for a
// hover light over the same sprite, 20-30 for ghosts and bursts) up to 200 for bright
// after-images. A linear weight leaves the low levels all but invisible and a steep one
// makes every after-image level look alike, so the weight follows the cube root of the
// level: 10 adds about a third of the source, 40 a half, 200 nine tenths, 255 all of it.
const std::array<uint16_t, 256>& LightWeights() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int level = 0; level < 256; ++level) {
      t[level] = static_cast<uint16_t>(std::lround(256.0 * std::cbrt(level / 255.0)));
    }
    return t;
  }();
  return table;
}

}  // namespace

SimdLevel ActiveLevel() {
  return TheState().level;
}

const Kernels& ActiveKernels() {
  return *TheState().kernels;
}

void UseLevel(SimdLevel level) {
  if (!Supported(level)) level = SimdLevel::kScalar;
  TheState().level = level;
  TheState().kernels = &KernelsOf(level);
}

int LightWeight(int level) {
  return LightWeights()[std::clamp(level, 0, 255)];
}

FillTerms FillTermsOf(uint32_t colour, bool is565) {
  const int a = static_cast<int>(colour >> 24);
  const int red = (colour >> 19) & 31;
  const int green = is565 ? (colour >> 10) & 63 : (colour >> 11) & 31;
  const int blue = (colour >> 3) & 31;
  FillTerms terms;
  terms.keep = static_cast<uint16_t>(255 - a);
  terms.red = static_cast<uint16_t>(red * a + 128);
  terms.green = static_cast<uint16_t>(green * a + 128);
  terms.blue = static_cast<uint16_t>(blue * a + 128);
  return terms;
}

}  // namespace kx_detail

namespace {

const kx_detail::Kernels& Active() {
  return kx_detail::ActiveKernels();
}
using kx_detail::TheState;

// Pixels of a block's row that its pitch holds: its width, cut to the pitch; 0 for a block
// that cannot be drawn (no pixels, no rows, an odd or non-positive pitch).
template <typename Block>
int RowWidth(const Block& b) {
  if (b.Pixels == nullptr || b.Pitch <= 0 || (b.Pitch & 1) != 0 || b.Height <= 0) return 0;
  return std::max(0, std::min(b.Width, b.Pitch / 2));
}

using kx_detail::ClippedRows;
using kx_detail::ClipSpan;
using kx_detail::PixelRow;
using kx_detail::Span;

}  // namespace

// 64-bit arithmetic, so that no rectangle, however wrong, overflows into a bogus span.
bool kx_detail::ClipSpan(const TDrawTarget& dst, const TDrawSource& src, int64_t x, int64_t y,
                         const TRect& r, Span& out) {
  const int64_t dstWidth = RowWidth(dst), srcWidth = RowWidth(src);
  if (dstWidth == 0 || srcWidth == 0) return false;
  int64_t l = r.Left, t = r.Top;
  const int64_t rr = std::min<int64_t>(r.Right, srcWidth);
  const int64_t b = std::min<int64_t>(r.Bottom, src.Height);
  if (l < 0) {
    x -= l;
    l = 0;
  }
  if (t < 0) {
    y -= t;
    t = 0;
  }
  if (x < 0) {
    l -= x;
    x = 0;
  }
  if (y < 0) {
    t -= y;
    y = 0;
  }
  const int64_t w = std::min(rr - l, dstWidth - x);
  const int64_t h = std::min(b - t, dst.Height - y);
  if (w <= 0 || h <= 0) return false;
  out = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(l),
         static_cast<int>(t), static_cast<int>(w), static_cast<int>(h)};
  return true;
}

namespace {

void CopyRows(const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect) {
  Span s;
  if (!ClipSpan(dst, src, x, y, srcRect, s)) return;
  uint16_t* d = PixelRow(dst.Pixels, dst.Pitch, s.dy) + s.dx;
  const uint16_t* p = PixelRow(src.Pixels, src.Pitch, s.sy) + s.sx;
  const size_t rowBytes = static_cast<size_t>(s.w) * 2;
  if (rowBytes == static_cast<size_t>(dst.Pitch) && dst.Pitch == src.Pitch) {
    // Whole contiguous rows: one copy.
    std::memcpy(d, p, rowBytes * s.h);
    return;
  }
  for (int j = 0; j < s.h; ++j) {
    std::memcpy(PixelRow(d, dst.Pitch, j), PixelRow(p, src.Pitch, j), rowBytes);
  }
}

// For destination positions [from, to) of a scaled rectangle starting at dstStart and
// dstLength long, the source positions srcStart + i * srcLength / dstLength. Positions
// whose source would fall outside [0, srcLimit) are cut from the range.
struct Mapping {
  int first = 0;  // first destination position drawn
  std::vector<int> source;
};

Mapping MapAxis(int64_t dstStart, int64_t dstLength, int64_t srcStart, int64_t srcLength,
                int64_t dstLimit, int64_t srcLimit) {
  Mapping m;
  const int64_t from = std::max<int64_t>(dstStart, 0);
  const int64_t to = std::min(dstStart + dstLength, dstLimit);
  if (to <= from) return m;
  m.source.reserve(static_cast<size_t>(to - from));
  // The source offset (p - dstStart) * srcLength / dstLength as a quotient and a remainder,
  // stepped from one position to the next without a division.
  const __int128 start = static_cast<__int128>(from - dstStart) * srcLength;
  auto offset = static_cast<int64_t>(start / dstLength);
  auto remainder = static_cast<int64_t>(start % dstLength);
  const int64_t stepOffset = srcLength / dstLength, stepRemainder = srcLength % dstLength;
  for (int64_t p = from; p < to; ++p) {
    const int64_t s = srcStart + offset;
    if (s >= srcLimit) break;
    if (s >= 0) {
      if (m.source.empty()) m.first = static_cast<int>(p);
      m.source.push_back(static_cast<int>(s));
    }
    offset += stepOffset;
    remainder += stepRemainder;
    if (remainder >= dstLength) {
      ++offset;
      remainder -= dstLength;
    }
  }
  return m;
}

template <bool kKeyed>
void Reduce(const TDrawTarget& dst, const TDrawSource& src, const TRect& dr, const TRect& sr,
            uint16_t key) {
  const int dstRow = RowWidth(dst);
  const int srcRow = RowWidth(src);
  if (dstRow == 0 || srcRow == 0) return;
  const int64_t dw = int64_t{dr.Right} - dr.Left, dh = int64_t{dr.Bottom} - dr.Top;
  const int64_t sw = int64_t{sr.Right} - sr.Left, sh = int64_t{sr.Bottom} - sr.Top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const Mapping cols = MapAxis(dr.Left, dw, sr.Left, sw, dstRow, srcRow);
  const Mapping rows = MapAxis(dr.Top, dh, sr.Top, sh, dst.Height, src.Height);
  const int n = static_cast<int>(cols.source.size());
  if (n == 0) return;
  // Locals, so that the row copies cannot make the loop read the blocks' fields again.
  const int dstPitch = dst.Pitch, srcPitch = src.Pitch;
  const uint16_t* const srcPixels = src.Pixels;
  const int* const columns = cols.source.data();
  uint16_t* d = PixelRow(dst.Pixels, dstPitch, rows.first) + cols.first;
  // A keyed row is first gathered whole, without a test per pixel, and then laid over the
  // destination by the keyed row of the processor's path: the key test of a scattered pixel
  // mispredicts as often as the picture's edges change.
  std::vector<uint16_t> gathered(kKeyed ? static_cast<size_t>(n) : 0);
  const auto keyRow = Active().keyRow;
  const uint16_t* prevSrc = nullptr;
  uint16_t* prevDst = nullptr;
  for (const int row : rows.source) {
    const uint16_t* s = PixelRow(srcPixels, srcPitch, row);
    if (kKeyed) {
      // An enlarged row repeats the one above it: its gathered pixels are still at hand.
      if (s != prevSrc) {
        for (int i = 0; i < n; ++i) gathered[static_cast<size_t>(i)] = s[columns[i]];
        prevSrc = s;
      }
      keyRow(d, gathered.data(), n, key);
    } else if (s == prevSrc) {
      // An enlarged row repeats the one above it.
      std::memcpy(d, prevDst, static_cast<size_t>(n) * 2);
    } else {
      for (int i = 0; i < n; ++i) d[i] = s[columns[i]];
      prevSrc = s;
      prevDst = d;
    }
    d = PixelRow(d, dstPitch, 1);
  }
}

}  // namespace

void kx_CheckMMX_Bit16(int is565) {
  TheState().is565 = is565 != 0;
}

int kx_Bit16Is565() {
  return TheState().is565 ? 1 : 0;
}

void kx_Init(int) {
  kx_detail::UseLevel(kx_detail::BestLevel());
}

void kx_Free() {}

uint32_t kx_ARGB(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

void kx_Normal_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                   const TRect& srcRect) {
  CopyRows(dst, src, x, y, srcRect);
}

void kx_Clipper_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                    const TRect& srcRect) {
  CopyRows(dst, src, x, y, srcRect);
}

void kx_Clipper_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                             const TRect& srcRect, uint16_t key) {
  Span s;
  if (!ClipSpan(dst, src, x, y, srcRect, s)) return;
  Active().keyRows(PixelRow(dst.Pixels, dst.Pitch, s.dy) + s.dx, dst.Pitch,
                   PixelRow(src.Pixels, src.Pitch, s.sy) + s.sx, src.Pitch, s.w, s.h, key);
}

void kx_Clipper_LightAlpha_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, int x,
                                        int y, const TRect& srcRect, int level) {
  const int weight = kx_detail::LightWeight(level);
  if (weight == 0) return;
  const auto lightRow = TheState().is565 ? Active().lightRow565 : Active().lightRow555;
  ClippedRows(dst, src, x, y, srcRect, [lightRow, weight](uint16_t* d, const uint16_t* s, int n) {
    lightRow(d, s, n, weight);
  });
}

void kx_Clipper_Alpha_Fill(const TDrawTarget& dst, const TRect& rect, uint32_t colour) {
  const int dstRow = RowWidth(dst);
  if (dstRow == 0) return;
  const int x0 = std::max(rect.Left, 0), y0 = std::max(rect.Top, 0);
  const int x1 = std::min(rect.Right, dstRow), y1 = std::min(rect.Bottom, dst.Height);
  if (x1 <= x0 || y1 <= y0) return;
  const int a = static_cast<int>(colour >> 24);
  if (a == 0) return;
  const bool is565 = TheState().is565;
  const kx_detail::FillTerms terms = kx_detail::FillTermsOf(colour, is565);
  const auto fillRows = is565 ? Active().fillRows565 : Active().fillRows555;
  fillRows(PixelRow(dst.Pixels, dst.Pitch, y0) + x0, dst.Pitch, x1 - x0, y1 - y0, terms);
}

void kx_Clipper_ColorKey_Fill_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                                  const TRect& srcRect, uint32_t colour, uint16_t key) {
  if ((colour >> 24) == 0) {
    kx_Clipper_ColorKey_Blt(dst, src, x, y, srcRect, key);
    return;
  }
  Span s;
  if (!ClipSpan(dst, src, x, y, srcRect, s)) return;
  const bool is565 = TheState().is565;
  const auto keyFillRows = is565 ? Active().keyFillRows565 : Active().keyFillRows555;
  keyFillRows(PixelRow(dst.Pixels, dst.Pitch, s.dy) + s.dx, dst.Pitch,
              PixelRow(src.Pixels, src.Pitch, s.sy) + s.sx, src.Pitch, s.w, s.h, key,
              kx_detail::FillTermsOf(colour, is565));
}

void kx_Reduce_Blt(const TDrawTarget& dst, const TDrawSource& src, const TRect& dstRect,
                   const TRect& srcRect) {
  Reduce<false>(dst, src, dstRect, srcRect, 0);
}

void kx_Reduce_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, const TRect& dstRect,
                            const TRect& srcRect, uint16_t key) {
  Reduce<true>(dst, src, dstRect, srcRect, key);
}
