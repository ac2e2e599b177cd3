/*
 * Turns rows of the 16-bit frame into a surface's own pixels: by its own loops when the surface
 * takes 32-bit 0xFFRRGGBB pixels, by an SDL blit otherwise. WriteFrameRows passes one row at a
 * time to Widen565To8888, which picks the fastest loop the processor has on its first call and
 * keeps it. The AVX2 loop leaves its remainder to the SSE2 loop, and that one to the plain loop,
 * so one row can be made by all three. They must therefore give the same bits for the same pixel,
 * and a change to the arithmetic of one has to be made in the others.
 */
#include "platform/sdl/sdl_frame_rows.h"

#include <vector>

#include "platform/display.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// The channels' widening, in the same integer steps as the vector rows: x * 2115 >> 16 is
// x / 31 rounded down and x * 3121 >> 16 is x / 21 rounded down for the small x they see.
inline uint32_t Widen(uint32_t p) {
  const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  // As 255 is 8 * 31 + 7, v * 255 / 31 splits into 8 * v and 7 * v / 31, whose small terms also
  // fit the 16-bit lanes below. For r = 16 this is 128 + (112 * 2115 >> 16) = 128 + 3 = 131, and
  // for r = 31 it is 248 + 7 = 255.
  const uint32_t red = 8 * r + ((7 * r * 2115) >> 16);
  // Only the top three bits of g earn the extra share: g = 63 gives 252 + (56 * 3121 >> 16) = 252
  // + 2 = 254.
  const uint32_t green = 4 * g + (((g & 0x38) * 3121) >> 16);
  const uint32_t blue = 8 * b + ((7 * b * 2115) >> 16);
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

void WidenScalar(const uint16_t* source, uint32_t* target, int count) {
  for (int i = 0; i < count; ++i) target[i] = Widen(source[i]);
}

#if defined(__x86_64__) || defined(__i386__)

// Eight pixels a step, the channels as 16-bit lanes: blue | green << 8 and red | 0xFF00,
// which interleaved are the 32-bit pixels in memory order (B, G, R, X).
void WidenSse2(const uint16_t* source, uint32_t* target, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // The unaligned load and stores let source and target start at any pixel.
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i m5 = _mm_set1_epi16(31), seven = _mm_set1_epi16(7);
    const __m128i by31 = _mm_set1_epi16(2115), by21 = _mm_set1_epi16(3121);
    const __m128i r = _mm_srli_epi16(p, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(63));
    const __m128i b = _mm_and_si128(p, m5);
    // mulhi keeps the upper 16 bits of each 32-bit product, which is the >> 16 of Widen. 7 * r is
    // at most 217, so mullo cuts nothing off.
    const __m128i red =
        _mm_add_epi16(_mm_slli_epi16(r, 3), _mm_mulhi_epu16(_mm_mullo_epi16(r, seven), by31));
    const __m128i blue =
        _mm_add_epi16(_mm_slli_epi16(b, 3), _mm_mulhi_epu16(_mm_mullo_epi16(b, seven), by31));
    const __m128i green = _mm_add_epi16(
        _mm_slli_epi16(g, 2), _mm_mulhi_epu16(_mm_and_si128(g, _mm_set1_epi16(0x38)), by21));
    // Both channels are at most 255, so the shifted green and the blue never overlap in their
    // lane.
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    const __m128i redX = _mm_or_si128(red, _mm_set1_epi16(static_cast<short>(0xFF00)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_unpacklo_epi16(blueGreen, redX));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4),
                     _mm_unpackhi_epi16(blueGreen, redX));
  }
  // The last count % 8 pixels, which are all of them when count is below 8.
  WidenScalar(source + i, target + i, count - i);
}

// Sixteen pixels a step where the processor has AVX2 (chosen at run time). The interleave
// works within each 128-bit half, so the halves are put back in order before the store.
__attribute__((target("avx2"))) void WidenAvx2(const uint16_t* source, uint32_t* target,
                                               int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i m5 = _mm256_set1_epi16(31), seven = _mm256_set1_epi16(7);
    const __m256i by31 = _mm256_set1_epi16(2115), by21 = _mm256_set1_epi16(3121);
    const __m256i r = _mm256_srli_epi16(p, 11);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi16(p, 5), _mm256_set1_epi16(63));
    const __m256i b = _mm256_and_si256(p, m5);
    const __m256i red = _mm256_add_epi16(_mm256_slli_epi16(r, 3),
                                         _mm256_mulhi_epu16(_mm256_mullo_epi16(r, seven), by31));
    const __m256i blue = _mm256_add_epi16(_mm256_slli_epi16(b, 3),
                                          _mm256_mulhi_epu16(_mm256_mullo_epi16(b, seven), by31));
    const __m256i green =
        _mm256_add_epi16(_mm256_slli_epi16(g, 2),
                         _mm256_mulhi_epu16(_mm256_and_si256(g, _mm256_set1_epi16(0x38)), by21));
    const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
    const __m256i redX = _mm256_or_si256(red, _mm256_set1_epi16(static_cast<short>(0xFF00)));
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, redX);   // pixels 0-3, 8-11
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, redX);  // pixels 4-7, 12-15
    // 0x20 joins the low halves of both, pixels 0-3 and 4-7; 0x31 below joins the high halves,
    // 8-11 and 12-15.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i + 8),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
  // At most 15 pixels are left. Of 20, sixteen are done above and the other 4 pass through
  // WidenSse2 to the plain loop.
  WidenSse2(source + i, target + i, count - i);
}

#endif

}  // namespace

std::vector<WidenWay> WidenWays() {
  // The plain loop is listed on every processor, so the list is never empty and back() may be
  // called on it. New ways must keep the order of speed.
  std::vector<WidenWay> ways{WidenWay::kScalar};
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("sse2")) ways.push_back(WidenWay::kSse2);
  if (__builtin_cpu_supports("avx2")) ways.push_back(WidenWay::kAvx2);
#endif
  return ways;
}

// The way must be one that WidenWays() returned: the processor is not asked again here, and AVX2
// instructions on one without them end the program.
void Widen565To8888(const uint16_t* source, uint32_t* target, int count, WidenWay way) {
  switch (way) {
#if defined(__x86_64__) || defined(__i386__)
    case WidenWay::kAvx2:
      WidenAvx2(source, target, count);
      return;
    case WidenWay::kSse2:
      WidenSse2(source, target, count);
      return;
#endif
    default:
      WidenScalar(source, target, count);
  }
}

void Widen565To8888(const uint16_t* source, uint32_t* target, int count) {
  static const WidenWay best = WidenWays().back();
  Widen565To8888(source, target, count, best);
}

// `frame` is the start of the whole frame, not of row `first`; both branches add that offset
// themselves.
bool WriteFrameRows(const uint16_t* frame, int first, int count, SDL_Surface* target) {
  if (count <= 0) return true;
  const Uint32 format = target->format->format;
  if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    // Computed after the lock, since a surface that needs locking has valid pixels only while
    // locked. The rows step by the target's pitch in bytes, as they may be longer than their
    // pixels.
    auto* row = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(first) * target->pitch;
    for (int y = first; y < first + count; ++y, row += target->pitch) {
      Widen565To8888(frame + static_cast<size_t>(y) * kFrameWidth, reinterpret_cast<uint32_t*>(row),
                     kFrameWidth);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
  }
  // Any other format (16 or 24 bits, another channel order, a palette) takes SDL's own blit.
  SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint16_t*>(frame + static_cast<size_t>(first) * kFrameWidth), kFrameWidth, count,
      16, kFramePitch, SDL_PIXELFORMAT_RGB565);
  if (rows == nullptr) return false;
  // The temporary surface already begins at row `first`, so only the destination is shifted: with
  // first = 10 and count = 2 its rows 0 and 1 land on rows 10 and 11.
  SDL_Rect to{0, first, kFrameWidth, count};
  const bool done = SDL_BlitSurface(rows, nullptr, target, &to) == 0;
  // Frees the surface alone; the pixels it borrowed still belong to the frame.
  SDL_FreeSurface(rows);
  return done;
}

}  // namespace platform
