#pragma once
// The demo bag's item-service pieces: the plier that takes inlaid crystals out, the crystal,
// and a second sword with that crystal inlaid, at bag slots no other demo item takes.
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSamplePlier = 34152;
inline constexpr uint16_t kSampleCrystal = 61063;
inline constexpr uint8_t kSamplePlierSlot = 31;
inline constexpr uint8_t kSampleInlaidSwordSlot = 32;

}  // namespace datwriters
