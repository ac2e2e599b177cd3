// SSE2, AVX2 and AVX-512 rows of the drawing library. Each function carries its own target,
// so the file builds for the baseline processor and the wider rows run only where the
// processor has them (chosen at run time). Tails shorter than a vector go to the narrower
// rows or to masked loads and stores, so no row is read or written past its end.
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include "graphics/kx_kernels.h"

namespace kx_detail {
namespace {

#define KX_AVX2 __attribute__((target("avx2")))
#define KX_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx2")))

template <bool k565>
constexpr int kRedShift = k565 ? 11 : 10;
template <bool k565>
constexpr int kGreenMax = k565 ? 63 : 31;

// ---- SSE2, 8 pixels a step ----

inline __m128i Load(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint16_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// keep ? d : s, lane by lane.
inline __m128i Select(__m128i keep, __m128i d, __m128i s) {
  return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
}

void KeyRowSse2(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  const __m128i k = _mm_set1_epi16(static_cast<short>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = Load(s + i);
    const __m128i keyed = _mm_cmpeq_epi16(sv, k);
    const int bits = _mm_movemask_epi8(keyed);
    if (bits == 0xFFFF) continue;
    Store(d + i, bits == 0 ? sv : Select(keyed, Load(d + i), sv));
  }
  KeyRowScalar(d + i, s + i, n - i, key);
}

template <bool k565>
void LightRowSse2(uint16_t* d, const uint16_t* s, int n, int weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i m5 = _mm_set1_epi16(31);
  const __m128i mg = _mm_set1_epi16(kGreenMax<k565>);
  constexpr int rs = kRedShift<k565>;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = Load(s + i);
    const __m128i keyed = _mm_cmpeq_epi16(sv, zero);
    if (_mm_movemask_epi8(keyed) == 0xFFFF) continue;
    const __m128i dv = Load(d + i);
    auto scaled = [&](__m128i c) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, w), half), 8);
    };
    const __m128i r =
        _mm_min_epi16(_mm_add_epi16(_mm_and_si128(_mm_srli_epi16(dv, rs), m5),
                                    scaled(_mm_and_si128(_mm_srli_epi16(sv, rs), m5))),
                      m5);
    const __m128i g = _mm_min_epi16(_mm_add_epi16(_mm_and_si128(_mm_srli_epi16(dv, 5), mg),
                                                  scaled(_mm_and_si128(_mm_srli_epi16(sv, 5), mg))),
                                    mg);
    const __m128i b =
        _mm_min_epi16(_mm_add_epi16(_mm_and_si128(dv, m5), scaled(_mm_and_si128(sv, m5))), m5);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, rs), _mm_slli_epi16(g, 5)), b);
    Store(d + i, Select(keyed, dv, out));
  }
  LightRowScalar<k565>(d + i, s + i, n - i, weight);
}

// The fill's rounded division by 255, (t + (t >> 8)) >> 8, is (t * 257) >> 16 for every t
// the fill makes (below 65,280): one multiply-high instead of two shifts and two adds.
template <bool k565>
void FillRowSse2(uint16_t* d, int n, const FillTerms& t) {
  const __m128i keep = _mm_set1_epi16(static_cast<short>(t.keep));
  const __m128i ar = _mm_set1_epi16(static_cast<short>(t.red));
  const __m128i ag = _mm_set1_epi16(static_cast<short>(t.green));
  const __m128i ab = _mm_set1_epi16(static_cast<short>(t.blue));
  const __m128i m5 = _mm_set1_epi16(31);
  const __m128i mg = _mm_set1_epi16(kGreenMax<k565>);
  const __m128i by257 = _mm_set1_epi16(257);
  constexpr int rs = kRedShift<k565>;
  auto blend = [&](__m128i c, __m128i add) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c, keep), add), by257);
  };
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i dv = Load(d + i);
    // In 5-6-5 the red channel fills the top bits: the shift alone takes it out.
    const __m128i rc = k565 ? _mm_srli_epi16(dv, rs) : _mm_and_si128(_mm_srli_epi16(dv, rs), m5);
    const __m128i r = blend(rc, ar);
    const __m128i g = blend(_mm_and_si128(_mm_srli_epi16(dv, 5), mg), ag);
    const __m128i b = blend(_mm_and_si128(dv, m5), ab);
    Store(d + i, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, rs), _mm_slli_epi16(g, 5)), b));
  }
  FillRowScalar<k565>(d + i, n - i, t);
}

// ---- AVX2, 16 pixels a step ----

KX_AVX2 inline __m256i Load256(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KX_AVX2 inline void Store256(uint16_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

KX_AVX2 void KeyRowAvx2(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = Load256(s + i);
    const __m256i keyed = _mm256_cmpeq_epi16(sv, k);
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(keyed));
    if (bits == 0xFFFFFFFFu) continue;
    Store256(d + i, bits == 0 ? sv : _mm256_blendv_epi8(sv, Load256(d + i), keyed));
  }
  KeyRowSse2(d + i, s + i, n - i, key);
}

template <bool k565>
KX_AVX2 void LightRowAvx2(uint16_t* d, const uint16_t* s, int n, int weight) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i m5 = _mm256_set1_epi16(31);
  const __m256i mg = _mm256_set1_epi16(kGreenMax<k565>);
  constexpr int rs = kRedShift<k565>;
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = Load256(s + i);
    const __m256i keyed = _mm256_cmpeq_epi16(sv, zero);
    if (static_cast<unsigned>(_mm256_movemask_epi8(keyed)) == 0xFFFFFFFFu) continue;
    const __m256i dv = Load256(d + i);
    const __m256i sr = _mm256_and_si256(_mm256_srli_epi16(sv, rs), m5);
    const __m256i sg = _mm256_and_si256(_mm256_srli_epi16(sv, 5), mg);
    const __m256i sb = _mm256_and_si256(sv, m5);
    const __m256i r = _mm256_min_epi16(
        _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(dv, rs), m5),
                         _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sr, w), half), 8)),
        m5);
    const __m256i g = _mm256_min_epi16(
        _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(dv, 5), mg),
                         _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sg, w), half), 8)),
        mg);
    const __m256i b = _mm256_min_epi16(
        _mm256_add_epi16(_mm256_and_si256(dv, m5),
                         _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sb, w), half), 8)),
        m5);
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, rs), _mm256_slli_epi16(g, 5)), b);
    Store256(d + i, _mm256_blendv_epi8(out, dv, keyed));
  }
  LightRowSse2<k565>(d + i, s + i, n - i, weight);
}

template <bool k565>
KX_AVX2 void FillRowAvx2(uint16_t* d, int n, const FillTerms& t) {
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(t.keep));
  const __m256i ar = _mm256_set1_epi16(static_cast<short>(t.red));
  const __m256i ag = _mm256_set1_epi16(static_cast<short>(t.green));
  const __m256i ab = _mm256_set1_epi16(static_cast<short>(t.blue));
  const __m256i m5 = _mm256_set1_epi16(31);
  const __m256i mg = _mm256_set1_epi16(kGreenMax<k565>);
  const __m256i by257 = _mm256_set1_epi16(257);
  constexpr int rs = kRedShift<k565>;
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i dv = Load256(d + i);
    const __m256i rc =
        k565 ? _mm256_srli_epi16(dv, rs) : _mm256_and_si256(_mm256_srli_epi16(dv, rs), m5);
    const __m256i gc = _mm256_and_si256(_mm256_srli_epi16(dv, 5), mg);
    const __m256i bc = _mm256_and_si256(dv, m5);
    const __m256i r = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(rc, keep), ar), by257);
    const __m256i g = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(gc, keep), ag), by257);
    const __m256i b = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(bc, keep), ab), by257);
    Store256(d + i, _mm256_or_si256(
                        _mm256_or_si256(_mm256_slli_epi16(r, rs), _mm256_slli_epi16(g, 5)), b));
  }
  FillRowSse2<k565>(d + i, n - i, t);
}

// ---- AVX-512, 32 pixels a step ----

// The pixel mask writes only the source's non-key pixels: the destination is neither read
// nor blended, which halves the memory traffic of a keyed picture with holes. A row's last
// pixels go through the same masked load and store, so none is read or written past its end.
KX_AVX512 inline void KeyRow512(uint16_t* d, const uint16_t* s, int whole, __mmask32 tail,
                                __m512i k) {
  int i = 0;
  for (; i < whole; i += 32) {
    const __m512i sv = _mm512_loadu_si512(s + i);
    _mm512_mask_storeu_epi16(d + i, _mm512_cmpneq_epi16_mask(sv, k), sv);
  }
  if (tail != 0) {
    const __m512i sv = _mm512_maskz_loadu_epi16(tail, s + i);
    _mm512_mask_storeu_epi16(d + i, _mm512_mask_cmpneq_epi16_mask(tail, sv, k), sv);
  }
}

// The pixels of a row's last, partial step.
KX_AVX512 inline __mmask32 TailMask(int n) {
  return _cvtu32_mask32((1u << (n & 31)) - 1u);
}

KX_AVX512 void KeyRowAvx512(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
  if (n <= 0) return;
  KeyRow512(d, s, n & ~31, TailMask(n), _mm512_set1_epi16(static_cast<short>(key)));
}

KX_AVX512 void KeyRowsAvx512(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w, int h,
                             uint16_t key) {
  if (w <= 0) return;
  const __m512i k = _mm512_set1_epi16(static_cast<short>(key));
  const int whole = w & ~31;
  const __mmask32 tail = TailMask(w);
  for (int j = 0; j < h; ++j) {
    KeyRow512(d, s, whole, tail, k);
    d = PixelRow(d, dPitch, 1);
    s = PixelRow(s, sPitch, 1);
  }
}

// A fill changes each channel by itself, so the channel's new value is a function of its old
// one alone: 32 (green 64) values, worked out once per fill by the scalar row and looked up
// with a word permute, already shifted to the channel's place. Two shifts, three permutes
// and one three-way OR for 32 pixels, where the blend takes six multiplies for 16.
struct FillTables {
  __m512i red, greenLow, greenHigh, blue;
};

template <bool k565>
KX_AVX512 FillTables MakeFillTables(const FillTerms& t) {
  constexpr int rs = kRedShift<k565>;
  // Pixel i carries i in every channel (green's sixth bit only in 5-6-5; in 5-5-5 the green
  // lookup's sixth index bit is red's lowest, so its upper half repeats the lower one).
  alignas(64) uint16_t out[64];
  for (int i = 0; i < 64; ++i) {
    const int g = k565 ? i : i & 31;
    out[i] = static_cast<uint16_t>(((i & 31) << rs) | (g << 5) | (i & 31));
  }
  FillRowScalar<k565>(out, 64, t);
  const __m512i low = _mm512_load_si512(out), high = _mm512_load_si512(out + 32);
  const __m512i redMask = _mm512_set1_epi16(static_cast<short>(31 << rs));
  const __m512i greenMask = _mm512_set1_epi16(static_cast<short>(kGreenMax<k565> << 5));
  return {_mm512_and_si512(low, redMask), _mm512_and_si512(low, greenMask),
          _mm512_and_si512(high, greenMask), _mm512_and_si512(low, _mm512_set1_epi16(31))};
}

template <bool k565>
KX_AVX512 inline __m512i FillLookup(__m512i dv, const FillTables& f) {
  // The permutes read only the index bits they need: 5 for red and blue, 6 for green.
  const __m512i r = _mm512_permutexvar_epi16(_mm512_srli_epi16(dv, kRedShift<k565>), f.red);
  const __m512i g = _mm512_permutex2var_epi16(f.greenLow, _mm512_srli_epi16(dv, 5), f.greenHigh);
  const __m512i b = _mm512_permutexvar_epi16(dv, f.blue);
  return _mm512_ternarylogic_epi32(r, g, b, 0xFE);
}

// Below this many pixels the tables cost more than they save.
constexpr int kTableFillPixels = 512;

template <bool k565>
KX_AVX512 void FillRowsAvx512(uint16_t* d, int pitch, int w, int h, const FillTerms& t) {
  if (w <= 0 || h <= 0) return;
  if (int64_t{w} * h < kTableFillPixels) {
    FillRowsOf<FillRowAvx2<k565>>(d, pitch, w, h, t);
    return;
  }
  const FillTables f = MakeFillTables<k565>(t);
  const int whole = w & ~31;
  const __mmask32 tail = TailMask(w);
  for (int j = 0; j < h; ++j) {
    int i = 0;
    for (; i < whole; i += 32) {
      _mm512_storeu_si512(d + i, FillLookup<k565>(_mm512_loadu_si512(d + i), f));
    }
    if (tail != 0) {
      const __m512i dv = _mm512_maskz_loadu_epi16(tail, d + i);
      _mm512_mask_storeu_epi16(d + i, tail, FillLookup<k565>(dv, f));
    }
    d = PixelRow(d, pitch, 1);
  }
}

template <bool k565>
KX_AVX512 void KeyFillRowsAvx512(uint16_t* d, int dPitch, const uint16_t* s, int sPitch, int w,
                                 int h, uint16_t key, const FillTerms& t) {
  if (w <= 0 || h <= 0) return;
  if (int64_t{w} * h < kTableFillPixels) {
    KeyFillRowsOf<FillRowAvx2<k565>>(d, dPitch, s, sPitch, w, h, key, t);
    return;
  }
  const FillTables f = MakeFillTables<k565>(t);
  const __m512i k = _mm512_set1_epi16(static_cast<short>(key));
  const int whole = w & ~31;
  const __mmask32 tail = TailMask(w);
  for (int j = 0; j < h; ++j) {
    int i = 0;
    for (; i < whole; i += 32) {
      const __m512i sv = _mm512_loadu_si512(s + i);
      _mm512_mask_storeu_epi16(d + i, _mm512_cmpneq_epi16_mask(sv, k), FillLookup<k565>(sv, f));
    }
    if (tail != 0) {
      const __m512i sv = _mm512_maskz_loadu_epi16(tail, s + i);
      _mm512_mask_storeu_epi16(d + i, _mm512_mask_cmpneq_epi16_mask(tail, sv, k),
                               FillLookup<k565>(sv, f));
    }
    d = PixelRow(d, dPitch, 1);
    s = PixelRow(s, sPitch, 1);
  }
}

}  // namespace

const Kernels& Sse2Kernels() {
  static const Kernels k{KeyRowSse2,
                         KeyRowsOf<KeyRowSse2>,
                         LightRowSse2<true>,
                         LightRowSse2<false>,
                         FillRowSse2<true>,
                         FillRowSse2<false>,
                         FillRowsOf<FillRowSse2<true>>,
                         FillRowsOf<FillRowSse2<false>>,
                         KeyFillRowsOf<FillRowSse2<true>>,
                         KeyFillRowsOf<FillRowSse2<false>>};
  return k;
}

const Kernels& Avx2Kernels() {
  static const Kernels k{KeyRowAvx2,
                         KeyRowsOf<KeyRowAvx2>,
                         LightRowAvx2<true>,
                         LightRowAvx2<false>,
                         FillRowAvx2<true>,
                         FillRowAvx2<false>,
                         FillRowsOf<FillRowAvx2<true>>,
                         FillRowsOf<FillRowAvx2<false>>,
                         KeyFillRowsOf<FillRowAvx2<true>>,
                         KeyFillRowsOf<FillRowAvx2<false>>};
  return k;
}

// The keyed rows gain from the pixel mask and the fills (keyed or not) from the channel
// tables; the light rows and the single fill rows stay on AVX2.
const Kernels& Avx512Kernels() {
  static const Kernels k{KeyRowAvx512,
                         KeyRowsAvx512,
                         LightRowAvx2<true>,
                         LightRowAvx2<false>,
                         FillRowAvx2<true>,
                         FillRowAvx2<false>,
                         FillRowsAvx512<true>,
                         FillRowsAvx512<false>,
                         KeyFillRowsAvx512<true>,
                         KeyFillRowsAvx512<false>};
  return k;
}

}  // namespace kx_detail

#undef KX_AVX2
#undef KX_AVX512

#endif
