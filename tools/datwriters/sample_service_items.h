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

// The equipment service windows' pieces: the sewing kit with two coats (the one styled
// with the other's look), and a reinforce stone with a blade it forges.
inline constexpr uint16_t kSampleSewingKit = 34167;
inline constexpr uint16_t kSampleReinforceStone = 34238;
inline constexpr uint16_t kSampleCoat = 41307;
inline constexpr uint16_t kSampleFineCoat = 41308;
inline constexpr uint16_t kSampleBlade = 41309;
inline constexpr uint8_t kSampleSewingKitSlot = 25;
inline constexpr uint8_t kSampleCoatSlot = 26;
inline constexpr uint8_t kSampleFineCoatSlot = 27;
inline constexpr uint8_t kSampleStoneSlot = 28;
inline constexpr uint8_t kSampleBladeSlot = 29;

}  // namespace datwriters
