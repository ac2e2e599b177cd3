#include "graphics/mmxutil.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/kx_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using kx_detail::PixelRow;

void CopyKeyed565MMX(const TDrawSource& src, const TDrawTarget& dst, const TRect& srcRect,
                     uint16_t key, int dstY, int dstX) {
  kx_Clipper_ColorKey_Blt(dst, src, dstX, dstY, srcRect, key);
}

void CopyKeyed565To555MMX(const TDrawSource& src, const TDrawTarget& dst, const TRect& srcRect,
                          uint16_t key, int dstY, int dstX) {
  const uint16_t key555 = Convert565To555(key);
  kx_detail::ClippedRows(dst, src, dstX, dstY, srcRect,
                         [key555](uint16_t* d, const uint16_t* s, int n) {
                           for (int i = 0; i < n; ++i) {
                             const uint16_t p = Convert565To555(s[i]);
                             if (p != key555) d[i] = p;
                           }
                         });
}

namespace {

struct ChannelMasks {
  int red, green, blue;
};

// Level-weighted channel arithmetic of the palette modes: every channel is worked in its
// place in the word; a result that reaches the channel's mask saturates to it.
inline int Cap(int v, int mask) {
  return v >= mask ? mask : (v & mask);
}
inline int CapBlue(int v) {
  return std::min(v, 31);
}

inline uint16_t PaletteBlend(int mode, int p, int d, int level, int tint, const ChannelMasks& m) {
  auto channel = [&](int mask, bool blue) {
    int v = 0;
    switch (mode) {
      case kPaletteBlend:
        v = (((31 - level) * (d & mask)) >> 5) + ((level * (p & mask)) >> 5);
        break;
      case kPaletteAdd:
        v = ((level * (p & mask)) >> 5) + (d & mask);
        break;
      default:  // kPaletteTint
        v = (((31 - level) * (p & mask)) >> 5) + ((level * (tint & mask)) >> 5);
        break;
    }
    return blue ? CapBlue(v) : Cap(v, mask);
  };
  return static_cast<uint16_t>(channel(m.red, false) | channel(m.green, false) |
                               channel(m.blue, true));
}

// Source positions of the clipped destination positions [0, count): start + step x i / 100,
// or -1 where that falls outside [0, limit). Written into `map`, whose room is kept from call
// to call: the figures of a frame are drawn through here one after another.
void PercentMap(std::vector<int>& map, int count, int start, int step, int64_t limit) {
  map.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t s = start + int64_t{step} * i / 100;
    map[static_cast<size_t>(i)] = s >= 0 && s < limit ? static_cast<int>(s) : -1;
  }
}

// The first and the one after the last position a map sends inside the source; the map
// rises with the position, so the positions outside lie at its two ends.
std::pair<size_t, size_t> InsideRun(const std::vector<int>& map) {
  size_t first = 0, last = map.size();
  while (first < last && map[first] < 0) ++first;
  while (last > first && map[last - 1] < 0) --last;
  return {first, last};
}

struct PaletteRun {
  const int* cols;
  size_t first, last;
  const uint16_t* palette;
  int level, tint;
  ChannelMasks masks;
};

// One destination row of a mode, the mode fixed so that the loop carries no choice; an
// unscaled run reads the source row straight.
template <int Mode, bool Unscaled>
void PaletteRow(uint16_t* d, const uint8_t* s, const PaletteRun& run) {
  const uint8_t* from = Unscaled && run.first < run.last ? s + run.cols[run.first] : s;
  for (size_t i = run.first; i < run.last; ++i) {
    const uint16_t p = run.palette[Unscaled ? from[i - run.first] : s[run.cols[i]]];
    if constexpr (Mode == kPaletteCopy) {
      d[i] = p;
    } else if constexpr (Mode == kPaletteKeyed) {
      // Without a branch: the edges of a figure are too irregular to predict.
      d[i] = p != 0 ? p : d[i];
    } else {
      if (p != 0) d[i] = PaletteBlend(Mode, p, d[i], run.level, run.tint, run.masks);
    }
  }
}

// Eight source bytes at once.
inline uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The added mode's pixel in 5-6-5: each channel of the destination gains the level's share
// of the source's, saturating. Per channel this is the level-weighted form worked in the
// channel's place (PaletteBlend), with the channel shifted down first.
inline uint16_t AddPixel565(uint16_t p, uint16_t d, int level) {
  const int r = std::min(((level * (p >> 11)) >> 5) + (d >> 11), 31);
  const int g = std::min(((level * ((p >> 5) & 63)) >> 5) + ((d >> 5) & 63), 63);
  const int b = std::min(((level * (p & 31)) >> 5) + (d & 31), 31);
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

void AddRow565(uint16_t* d, const uint16_t* s, int n, int level) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), l = _mm_set1_epi16(static_cast<short>(level));
  const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
  const auto share = [&l](__m128i c) { return _mm_srli_epi16(_mm_mullo_epi16(c, l), 5); };
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i keyed = _mm_cmpeq_epi16(sv, zero);
    if (_mm_movemask_epi8(keyed) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i r =
        _mm_min_epi16(_mm_add_epi16(share(_mm_srli_epi16(sv, 11)), _mm_srli_epi16(dv, 11)), m5);
    const __m128i g = _mm_min_epi16(_mm_add_epi16(share(_mm_and_si128(_mm_srli_epi16(sv, 5), m6)),
                                                  _mm_and_si128(_mm_srli_epi16(dv, 5), m6)),
                                    m6);
    const __m128i b =
        _mm_min_epi16(_mm_add_epi16(share(_mm_and_si128(sv, m5)), _mm_and_si128(dv, m5)), m5);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
    const __m128i kept = _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), kept);
  }
#endif
  for (; i < n; ++i) {
    if (s[i] != 0) d[i] = AddPixel565(s[i], d[i], level);
  }
}

// The colours of n source indexes, four indexes read at once.
inline void Look(uint16_t* colours, const uint8_t* s, int64_t n, const uint16_t* palette) {
  int64_t k = 0;
  for (; k + 4 <= n; k += 4) {
    uint32_t four;
    std::memcpy(&four, s + k, sizeof four);
    colours[k] = palette[four & 255];
    colours[k + 1] = palette[(four >> 8) & 255];
    colours[k + 2] = palette[(four >> 16) & 255];
    colours[k + 3] = palette[four >> 24];
  }
  for (; k < n; ++k) colours[k] = palette[s[k]];
}

// The keyed and the 5-6-5 added modes drawn one to one (every destination pixel takes the
// source pixel at the same offset, as the percent maps give for a step of 100): each row is
// looked up through the palette into a run of colours, which `store` writes, so groups of
// wholly transparent pixels are skipped.
template <typename Store>
void Unscaled(const TDrawTarget& dst, int64_t dl, int64_t dt, int64_t dr, int64_t db, int64_t sl,
              int64_t st, int64_t srcWidth, const TIndexedPixels& src, const uint16_t* palette,
              Store store) {
  // Destination columns and rows whose source lies inside the picture.
  const int64_t first = std::max<int64_t>(0, -sl), last = std::min(dr - dl, srcWidth - sl);
  const int64_t top = std::max<int64_t>(0, -st),
                bottom = std::min<int64_t>(db - dt, src.Height - st);
  if (last <= first || bottom <= top) return;
  // Where index 0 is transparent (a figure's palette), the margins of a row that hold only
  // index 0 are left out before the lookup.
  const bool zeroKeyed = palette[0] == 0;
  constexpr int64_t kRun = 256;
  uint16_t colours[kRun];
  for (int64_t j = top; j < bottom; ++j) {
    const uint8_t* s = src.Pixels + static_cast<ptrdiff_t>(src.Pitch) * (st + j) + sl;
    uint16_t* d = PixelRow(dst.Pixels, dst.Pitch, static_cast<int>(dt + j)) + dl;
    int64_t from = first, to = last;
    if (zeroKeyed) {
      while (from + 8 <= to && Word(s + from) == 0) from += 8;
      while (from < to && s[from] == 0) ++from;
      while (to - 8 >= from && Word(s + to - 8) == 0) to -= 8;
      while (to > from && s[to - 1] == 0) --to;
    }
    for (int64_t i = from; i < to; i += kRun) {
      const int64_t n = std::min(kRun, to - i);
      Look(colours, s + i, n, palette);
      store(d + i, colours, static_cast<int>(n));
    }
  }
}

// The keyed mode scaled: each destination row's colours are looked up through the column map
// (once for rows that repeat a source row) and stored by the drawing library's keyed row, key 0.
// Where index 0 is transparent, the columns whose source holds only index 0 at a row's two ends
// are left out before the lookup: a figure's rows are mostly margin.
void ScaledKeyed(const TDrawTarget& dst, int64_t dl, int64_t dt, const std::vector<int>& cols,
                 const std::vector<int>& rows, size_t first, size_t last, const uint16_t* palette,
                 const TIndexedPixels& src) {
  thread_local std::vector<uint16_t> colours;
  colours.resize(cols.size());
  const auto keyRow = kx_detail::ActiveKernels().keyRow;
  const bool zeroKeyed = palette[0] == 0;
  const int* map = cols.data();
  int lastRow = -1;
  size_t from = first, to = first;
  for (size_t j = 0; j < rows.size(); ++j) {
    if (rows[j] < 0) continue;
    if (rows[j] != lastRow) {
      lastRow = rows[j];
      const uint8_t* s = src.Pixels + static_cast<ptrdiff_t>(src.Pitch) * rows[j];
      from = first;
      to = last;
      if (zeroKeyed) {
        // The source columns the row reaches, then the part of them that is not index 0.
        int64_t a = map[first], b = int64_t{map[last - 1]} + 1;
        while (a + 8 <= b && Word(s + a) == 0) a += 8;
        while (a < b && s[a] == 0) ++a;
        while (b - 8 >= a && Word(s + b - 8) == 0) b -= 8;
        while (b > a && s[b - 1] == 0) --b;
        if (a >= b) {
          to = from;
        } else {
          from = static_cast<size_t>(std::lower_bound(map + first, map + last, a) - map);
          to = static_cast<size_t>(std::upper_bound(map + from, map + last, b - 1) - map);
        }
      }
      for (size_t i = from; i < to; ++i) colours[i] = palette[s[map[i]]];
    }
    if (from >= to) continue;
    uint16_t* d =
        PixelRow(dst.Pixels, dst.Pitch, static_cast<int>(dt + static_cast<int64_t>(j))) + dl;
    keyRow(d + from, colours.data() + from, static_cast<int>(to - from), 0);
  }
}

}  // namespace

void PaletteStretchBlt(const TDrawTarget& dst, bool is565, uint32_t levelAndColour, int mode,
                       const TRect& srcRect, const TRect& dstRect, const uint16_t* palette,
                       const TIndexedPixels& src) {
  if (mode < kPaletteCopy || mode > kPaletteTint) return;
  if (src.Pixels == nullptr || dst.Pixels == nullptr || palette == nullptr) return;
  if (dst.Pitch <= 0 || (dst.Pitch & 1) != 0 || src.Pitch <= 0) return;
  // Columns past a row's pitch are cut too, so that no row spills into the next.
  const int64_t dstWidth = std::min<int64_t>(dst.Width, dst.Pitch / 2);
  const int64_t dstHeight = dst.Height;
  const int64_t srcWidth = std::min<int64_t>(src.Width, src.Pitch);
  int64_t dl = dstRect.Left, dt = dstRect.Top, dr = dstRect.Right, db = dstRect.Bottom;
  int64_t sl = srcRect.Left, st = srcRect.Top, sr = srcRect.Right, sb = srcRect.Bottom;
  const int64_t dw = dr - dl, dh = db - dt, sw = sr - sl, sh = sb - st;
  if (dw <= 0 || dh <= 0) return;
  // The steps come from the unclipped rectangles.
  const int64_t stepX = sw * 100 / dw, stepY = sh * 100 / dh;
  if (dl < 0) {
    sl += sw * -dl / dw;
    dl = 0;
  }
  if (dt < 0) {
    st += sh * -dt / dh;
    dt = 0;
  }
  if (dr > dstWidth) {
    sr -= sw * (dr - dstWidth) / dw;
    dr = dstWidth;
  }
  if (db > dstHeight) {
    sb -= sh * (db - dstHeight) / dh;
    db = dstHeight;
  }
  if (dr <= dl || db <= dt || sr <= sl || sb <= st) return;
  if (stepX > INT32_MAX || stepY > INT32_MAX) return;
  // One to one, the keyed and added modes take the runs below; the scalar level keeps the
  // percent maps, so the two can be held against each other.
  const bool oneToOne =
      stepX == 100 && stepY == 100 && kx_detail::ActiveLevel() != kx_detail::SimdLevel::kScalar;
  if (oneToOne && mode == kPaletteKeyed) {
    const auto keyRow = kx_detail::ActiveKernels().keyRow;
    Unscaled(dst, dl, dt, dr, db, sl, st, srcWidth, src, palette,
             [keyRow](uint16_t* d, const uint16_t* c, int n) { keyRow(d, c, n, 0); });
    return;
  }
  if (oneToOne && mode == kPaletteAdd && is565) {
    const int level = static_cast<int>(levelAndColour >> 27);
    Unscaled(dst, dl, dt, dr, db, sl, st, srcWidth, src, palette,
             [level](uint16_t* d, const uint16_t* c, int n) { AddRow565(d, c, n, level); });
    return;
  }

  thread_local std::vector<int> cols, rows;
  PercentMap(cols, static_cast<int>(dr - dl), static_cast<int>(sl), static_cast<int>(stepX),
             srcWidth);
  PercentMap(rows, static_cast<int>(db - dt), static_cast<int>(st), static_cast<int>(stepY),
             src.Height);
  const int redShift = is565 ? 11 : 10;
  const auto [first, last] = InsideRun(cols);
  // The scalar level keeps the plain rows below, against which the scaled keyed rows are held.
  if (mode == kPaletteKeyed && stepX >= 0 && stepY >= 0 &&
      kx_detail::ActiveLevel() != kx_detail::SimdLevel::kScalar) {
    if (first < last) ScaledKeyed(dst, dl, dt, cols, rows, first, last, palette, src);
    return;
  }
  const PaletteRun run{
      cols.data(),
      first,
      last,
      palette,
      static_cast<int>(levelAndColour >> 27),
      static_cast<int>((((levelAndColour >> 19) & 31) << redShift) |
                       ((is565 ? (levelAndColour >> 10) & 63 : (levelAndColour >> 11) & 31) << 5) |
                       ((levelAndColour & 255) / 8)),
      is565 ? ChannelMasks{kMask565Red, kMask565Green, kMaskBlue}
            : ChannelMasks{kMask555Red, kMask555Green, kMaskBlue}};
  const bool unscaled = first < last && size_t(cols[last - 1] - cols[first]) == last - 1 - first;
  for (size_t j = 0; j < rows.size(); ++j) {
    if (rows[j] < 0) continue;
    const uint8_t* s = src.Pixels + static_cast<ptrdiff_t>(src.Pitch) * rows[j];
    uint16_t* d =
        PixelRow(dst.Pixels, dst.Pitch, static_cast<int>(dt + static_cast<int64_t>(j))) + dl;
    if (unscaled) {
      switch (mode) {
        case kPaletteCopy:
          PaletteRow<kPaletteCopy, true>(d, s, run);
          break;
        case kPaletteKeyed:
          PaletteRow<kPaletteKeyed, true>(d, s, run);
          break;
        case kPaletteBlend:
          PaletteRow<kPaletteBlend, true>(d, s, run);
          break;
        case kPaletteAdd:
          PaletteRow<kPaletteAdd, true>(d, s, run);
          break;
        default:
          PaletteRow<kPaletteTint, true>(d, s, run);
          break;
      }
    } else {
      switch (mode) {
        case kPaletteCopy:
          PaletteRow<kPaletteCopy, false>(d, s, run);
          break;
        case kPaletteKeyed:
          PaletteRow<kPaletteKeyed, false>(d, s, run);
          break;
        case kPaletteBlend:
          PaletteRow<kPaletteBlend, false>(d, s, run);
          break;
        case kPaletteAdd:
          PaletteRow<kPaletteAdd, false>(d, s, run);
          break;
        default:
          PaletteRow<kPaletteTint, false>(d, s, run);
          break;
      }
    }
  }
}

void PaletteKeyBlt(const TDrawTarget& dst, int x, int y, const uint16_t* palette, uint16_t key,
                   const TIndexedPixels& src) {
  if (src.Pixels == nullptr || dst.Pixels == nullptr || palette == nullptr) return;
  if (dst.Pitch <= 0 || (dst.Pitch & 1) != 0 || src.Pitch <= 0) return;
  const int64_t dstWidth = std::min<int64_t>(dst.Width, dst.Pitch / 2);
  const int64_t width = std::min<int64_t>(src.Width, src.Pitch);
  const int64_t left = std::max<int64_t>(0, -int64_t{x});
  const int64_t right = std::min<int64_t>(width, dstWidth - x);
  const int64_t top = std::max<int64_t>(0, -int64_t{y});
  const int64_t bottom = std::min<int64_t>(src.Height, int64_t{dst.Height} - y);
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* s = src.Pixels + static_cast<ptrdiff_t>(src.Pitch) * row;
    uint16_t* d = PixelRow(dst.Pixels, dst.Pitch, static_cast<int>(y + row));
    for (int64_t column = left; column < right; ++column) {
      const uint16_t p = palette[s[column]];
      if (p != key) d[x + column] = p;
    }
  }
}
