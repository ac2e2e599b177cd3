/*
 * Converts doubles to 32-bit integers without an out-of-range cast, and reads bit groups;
 * RoundHalfUp wraps on overflow, while the other two conversions clamp.
 */
#include "support/numeric_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

int32_t RoundHalfUp(double x) {
  if (!std::isfinite(x)) return 0;
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  double rounded = whole;
  if (fraction >= 0.5) {
    rounded += 1.0;
  } else if (fraction < 0.0) {
    // trunc goes towards zero, so -2.3 splits into -2 and -0.3, and this step gives -3.
    rounded -= 1.0;
  }
  // The low 32 bits, taken without converting an out-of-range double to an integer.
  const double low = std::fmod(rounded, 4294967296.0);
  // The remainder fits int64_t, and the unsigned cast wraps it: 3000000000 gives -1294967296.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(low)));
}

int32_t TruncToInt(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(x), double{INT32_MIN}, double{INT32_MAX}));
}

int32_t RoundToInt(double x) {
  if (std::isnan(x)) return 0;
  // nearbyint follows the current rounding mode, which by default takes ties to even.
  return static_cast<int32_t>(std::clamp(std::nearbyint(x), double{INT32_MIN}, double{INT32_MAX}));
}

uint32_t GetBitField(uint32_t value, uint8_t bits, uint8_t index) {
  if (bits >= 63) return 0;
  const uint64_t divisor = uint64_t{1} << bits;
  const int32_t shift = static_cast<int32_t>(bits) * (static_cast<int32_t>(index) - 1);
  // For 0xAB, bits 4 and index 2, the shift is 4 and the divisor 16, giving 0xA.
  return static_cast<uint32_t>((uint64_t{value} >> (static_cast<uint32_t>(shift) & 31u)) % divisor);
}
