/*
 * Builds emblems from small functions that answer a palette index for a pixel, and packs the
 * answers two to a byte. The shapes keep no picture of their own: PackEnsign asks them pixel by
 * pixel, so they decide from column and row alone. The cache record wraps an already packed
 * emblem.
 */
#include "ensignwriters/ensign_writers.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ensignwriters {

namespace {

constexpr uint8_t kRed = 1;
constexpr uint8_t kYellow = 3;
constexpr uint8_t kTeal = 6;
constexpr uint8_t kDarkBlue = 8;
constexpr uint8_t kBlack = 12;
constexpr uint8_t kWhite = 14;

void AppendLong(std::string& out, int32_t value) {
  for (int k = 0; k < 4; ++k)
    out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
}

}  // namespace

std::string PackEnsign(const std::function<uint8_t(int column, int row)>& at) {
  std::string bytes(kSide * kSide / 2, '\0');
  for (int column = 0; column < kSide; ++column) {
    for (int row = 0; row < kSide; ++row) {
      // Column 1, row 0 is pixel 24 and so the high half of byte 12.
      const int i = column * kSide + row;
      // The mask keeps an index above 15 from spilling into the neighbouring pixel's half.
      const uint8_t value = at(column, row) & 0x0F;
      auto& byte = reinterpret_cast<uint8_t&>(bytes[static_cast<size_t>(i / 2)]);
      byte = i % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | (value << 4))
                        : static_cast<uint8_t>((byte & 0xF0) | value);
    }
  }
  return bytes;
}

std::vector<TLabelledEnsign> LabelledEnsigns() {
  // A yellow five-pointed star on dark blue, in a black ring.
  const auto star = [](int c, int r) -> uint8_t {
    const double x = c - 11.5, y = r - 11.5;
    const double d = std::sqrt(x * x + y * y);
    if (d > 11.5) return kClear;
    if (d > 10.5) return kBlack;
    const double angle = std::atan2(y, x) + std::numbers::pi / 2;
    // Adding 10.5 keeps fmod's argument positive when the angle is negative. The result is 0 on an
    // arm's axis and 0.5 midway between arms, so the star's edge lies at 10.7 on the axis,
    // reaching the ring, and at 3.5 midway.
    const double spoke = std::fabs(std::fmod(angle * 5 / (2 * std::numbers::pi) + 10.5, 1.0) - 0.5);
    return d < 3.5 + 12 * (0.5 - spoke) * (0.5 - spoke) * 2.4 ? kYellow : kDarkBlue;
  };
  // A red shield with a white cross.
  const auto shield = [](int c, int r) -> uint8_t {
    // The tests below double the column to avoid the half-pixel centre 11.5: a half width of 10
    // keeps columns 2 to 21, and the shrinking from row 14 on leaves columns 11 and 12 in row 23.
    const int half = r < 14 ? 10 : 10 - (r - 14);
    if (r < 2 || r > 23 || std::abs(c * 2 - 23) > half * 2) return kClear;
    if (std::abs(c * 2 - 23) <= 3 || (r >= 8 && r <= 10)) return kWhite;
    return kRed;
  };
  // Teal waves over white.
  const auto waves = [](int c, int r) -> uint8_t {
    // A wave is 12 columns long. At column 3 the crest is 3, so teal falls on rows 5 to 7, 13 to
    // 15 and 21 to 23.
    const int crest = static_cast<int>(std::lround(3 * std::sin(c * std::numbers::pi / 6)));
    return (r + crest) % 8 < 3 ? kTeal : kWhite;
  };
  return {{"Star", PackEnsign(star)}, {"Shield", PackEnsign(shield)}, {"Waves", PackEnsign(waves)}};
}

std::string SampleEnsign() {
  // A black and white chequer of 4-pixel squares.
  return PackEnsign(
      [](int c, int r) -> uint8_t { return (c / 4 + r / 4) % 2 == 0 ? kBlack : kWhite; });
}

// The emblem is appended as given, so it must be 288 bytes for the record to come to 4 + 288 + 1 +
// 3 = 296.
std::string EnsignCacheRecord(int32_t orgId, uint8_t version, const std::string& ensign) {
  std::string record;
  AppendLong(record, orgId);
  record += ensign;
  record += static_cast<char>(version);
  record.append(3, '\0');
  return record;
}

}  // namespace ensignwriters
