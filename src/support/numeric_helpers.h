#pragma once
// Rounding and bit-field reading shared by many windows and formulas.
#include <algorithm>
#include <cstdint>

// Rounds exact halves upwards: 2.5 gives 3, 2.49 gives 2. A negative number with a fraction
// always goes to the next lower integer (-2.3 and -2.5 give -3). Outside the 32-bit range
// the result is the low 32 bits of the rounded value; NaN and infinities give 0.
int32_t RoundHalfUp(double x);

// Truncates towards zero, held to the 32-bit range; NaN gives 0. The widgets' trunc of a
// fraction of pixels or items.
int32_t TruncToInt(double x);

// Rounds to the nearest integer, an exact half to the even neighbour (2.5 gives 2, 3.5
// gives 4), held to the 32-bit range; NaN gives 0. The program's usual rounding.
int32_t RoundToInt(double x);

// Group `index` (1-based from the least significant end) of `bits`-bit groups of `value`.
// The shift is bits x (index - 1) taken modulo 32; 0 for 63 bits or more.
uint32_t GetBitField(uint32_t value, uint8_t bits, uint8_t index);

// A 64-bit value held to the 32-bit range, as sizes and places are kept.
constexpr int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
