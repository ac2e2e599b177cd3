#pragma once
// The row kernels behind the drawing library: a scalar reference and SIMD versions that
// must give the same pixels. Internal to the graphics library and its tests.
#include <cstddef>
#include <cstdint>

#include "graphics/draw_target.h"
#include "support/geometry.h"

namespace kx_detail {

// Row y of a block of 16-bit pixels whose rows are `pitch` bytes apart.
inline uint16_t* PixelRow(uint16_t* base, int pitch, int y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) +
                                     static_cast<ptrdiff_t>(pitch) * y);
}
inline const uint16_t* PixelRow(const uint16_t* base, int pitch, int y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(base) +
                                           static_cast<ptrdiff_t>(pitch) * y);
}

// One blit after clipping: w x h pixels from (sx, sy) of the source to (dx, dy).
struct Span {
  int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

// Clips a blit of srcRect to (x, y) against both blocks; false when nothing is left.
bool ClipSpan(const TDrawTarget& dst, const TDrawSource& src, int64_t x, int64_t y,
              const TRect& srcRect, Span& out);

// Clips and then runs rowOp(dstRow, srcRow, width) over every row.
template <typename RowOp>
void ClippedRows(const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect,
                 RowOp rowOp) {
  Span s;
  if (!ClipSpan(dst, src, x, y, srcRect, s)) return;
  // Locals, so that the row calls cannot make the loop read the blocks' fields again.
  const int dstPitch = dst.Pitch, srcPitch = src.Pitch;
  uint16_t* d = PixelRow(dst.Pixels, dstPitch, s.dy) + s.dx;
  const uint16_t* p = PixelRow(src.Pixels, srcPitch, s.sy) + s.sx;
  for (int j = 0; j < s.h; ++j) {
    rowOp(d, p, s.w);
    d = PixelRow(d, dstPitch, 1);
    p = PixelRow(p, srcPitch, 1);
  }
}

enum class SimdLevel { kScalar, kSse2, kAvx2, kAvx512 };

// A fill colour in channel units of the pixel format, with its weight folded in:
// add = c * a + 128 per channel, keep = 255 - a.
struct FillTerms {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t keep = 255;
};

struct Kernels {
  // d[i] = s[i] unless s[i] == key.
  void (*keyRow)(uint16_t* d, const uint16_t* s, int n, uint16_t key);
  // keyRow over h rows of w pixels, rows dPitch and sPitch bytes apart: one call for a whole
  // blit, as most keyed blits are glyph cells and skin pieces of a few short rows.
  void (*keyRows)(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h,
                  uint16_t key);
  // Non-zero s[i] added to d[i] per channel, scaled by weight / 256, saturating.
  void (*lightRow565)(uint16_t* d, const uint16_t* s, int n, int weight);
  void (*lightRow555)(uint16_t* d, const uint16_t* s, int n, int weight);
  // Each channel of d[i] becomes (d * keep + add) / 255, rounded as the fill's rule says.
  void (*fillRow565)(uint16_t* d, int n, const FillTerms& terms);
  void (*fillRow555)(uint16_t* d, int n, const FillTerms& terms);
  // fillRow over h rows of w pixels, rows pitch bytes apart: one call for a whole fill, so
  // that a path can prepare the colour once (the full-frame fades are the costly fills).
  void (*fillRows565)(uint16_t* d, int pitch, int w, int h, const FillTerms& terms);
  void (*fillRows555)(uint16_t* d, int pitch, int w, int h, const FillTerms& terms);
  // keyRows, each copied pixel first blended as fillRow blends it (the key is tested on the
  // source pixel, before the blend).
  void (*keyFillRows565)(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h,
                         uint16_t key, const FillTerms& terms);
  void (*keyFillRows555)(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h,
                         uint16_t key, const FillTerms& terms);
};

// Scalar rows, also used for the tails of the SIMD rows.
void KeyRowScalar(uint16_t* d, const uint16_t* s, int n, uint16_t key);
// The rows of a keyed blit through Row, one row after the other.
template <void (*Row)(uint16_t*, const uint16_t*, int, uint16_t)>
void KeyRowsOf(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h, uint16_t key) {
  for (int j = 0; j < h; ++j) {
    Row(d, s, w, key);
    d = PixelRow(d, dPitch, 1);
    s = PixelRow(s, sPitch, 1);
  }
}
// The rows of a fill through Row, one row after the other.
template <void (*Row)(uint16_t*, int, const FillTerms&)>
void FillRowsOf(uint16_t* d, int pitch, int w, int h, const FillTerms& terms) {
  for (int j = 0; j < h; ++j) {
    Row(d, w, terms);
    d = PixelRow(d, pitch, 1);
  }
}
// keyFillRows through a fill row: the source is blended in short runs beside the row, and
// the blended pixels whose source is not the key are laid down.
template <void (*Row)(uint16_t*, int, const FillTerms&)>
void KeyFillRowsOf(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h,
                   uint16_t key, const FillTerms& terms) {
  constexpr int kRun = 64;
  uint16_t blended[kRun];
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; i += kRun) {
      const int n = w - i < kRun ? w - i : kRun;
      for (int k = 0; k < n; ++k) blended[k] = s[i + k];
      Row(blended, n, terms);
      for (int k = 0; k < n; ++k) {
        if (s[i + k] != key) d[i + k] = blended[k];
      }
    }
    d = PixelRow(d, dPitch, 1);
    s = PixelRow(s, sPitch, 1);
  }
}
template <bool k565>
void LightRowScalar(uint16_t* d, const uint16_t* s, int n, int weight);
template <bool k565>
void FillRowScalar(uint16_t* d, int n, const FillTerms& terms);

const Kernels& ScalarKernels();
#if defined(__x86_64__) || defined(__i386__)
const Kernels& Sse2Kernels();
const Kernels& Avx2Kernels();
const Kernels& Avx512Kernels();
#endif

bool Supported(SimdLevel level);
// The best level this processor supports.
SimdLevel BestLevel();
// The level the kx_ calls use; tests switch it to compare every path with the reference.
SimdLevel ActiveLevel();
void UseLevel(SimdLevel level);
const Kernels& ActiveKernels();

// The fill's terms for colour (packed by kx_ARGB) in the chosen pixel format.
FillTerms FillTermsOf(uint32_t colour, bool is565);

// The weight (0..256, in 256ths) by which the light-alpha blit scales its source for a
// level of 0..255.
int LightWeight(int level);

}  // namespace kx_detail
