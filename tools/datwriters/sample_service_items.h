#pragma once
// The demo bag's item-service pieces: the plier that takes inlaid crystals out, the crystal,
// and a second sword with that crystal inlaid, at bag slots no other demo item takes.
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSamplePlier = 34152;
inline constexpr uint16_t kSampleCrystal = 61063;
inline constexpr uint8_t kSamplePlierSlot = 31;
inline constexpr uint8_t kSampleInlaidSwordSlot = 32;

// The compound window's pieces: two alchemy materials and the product the demo server makes
// of them, an inlay crystal (category 52), an alchemy encyclopedia (kind 141) and a lucky bag
// (kind 149), at bag slots no other demo item takes. The server puts the product into a slot
// it keeps free.
inline constexpr uint16_t kSampleAlchemyPowder = 41301;
inline constexpr uint16_t kSampleAlchemyDew = 41302;
inline constexpr uint16_t kSampleElixir = 41303;
inline constexpr uint16_t kSampleInlayCrystal = 41304;
inline constexpr uint16_t kSampleEncyclopedia = 41305;
inline constexpr uint16_t kSampleLuckyBag = 41306;
inline constexpr uint8_t kSamplePowderSlot = 33;
inline constexpr uint8_t kSampleDewSlot = 34;
inline constexpr uint8_t kSampleInlayCrystalSlot = 35;
inline constexpr uint8_t kSampleEncyclopediaSlot = 36;
inline constexpr uint8_t kSampleLuckyBagSlot = 37;
inline constexpr uint8_t kSampleProductSlot = 38;

}  // namespace datwriters
