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

// The other service tools: the packing box (the blade's word 20 is a packing key), the
// magic boxes (for the styled coat), the capsule tools with a capsule each, and the refill
// bottles with the potions they are filled from. The packed box, the capsules' items and the
// look a high magic box gives back arrive from the server.
inline constexpr uint16_t kSamplePackingBox = 34200;
inline constexpr uint16_t kSamplePackedBox = 34194;
inline constexpr uint16_t kSampleMagicBox = 34198;
inline constexpr uint16_t kSampleHighMagicBox = 34631;
inline constexpr uint16_t kSampleCapsuleTool = 34270;
inline constexpr uint16_t kSampleFurnitureCapsuleTool = 34556;
inline constexpr uint16_t kSampleHpBottle = 34298;
inline constexpr uint16_t kSampleSpBottle = 34299;
inline constexpr uint16_t kSampleStoreBottle = 34399;
inline constexpr uint16_t kSampleItemCapsule = 41310;
inline constexpr uint16_t kSampleFurnitureCapsule = 41311;
inline constexpr uint16_t kSampleRefillPotion = 41312;
inline constexpr uint16_t kSamplePackingKey = 19681;
// What a refill potion pours into its bottle: its restore value less the table's bias of 100.
inline constexpr int32_t kSampleRefillPour = 500;
inline constexpr uint8_t kSamplePackingBoxSlot = 30;
inline constexpr uint8_t kSampleMagicBoxSlot = 39;
inline constexpr uint8_t kSampleHighMagicBoxSlot = 40;
inline constexpr uint8_t kSampleCapsuleToolSlot = 43;
inline constexpr uint8_t kSampleItemCapsuleSlot = 44;
inline constexpr uint8_t kSampleFurnitureToolSlot = 45;
inline constexpr uint8_t kSampleFurnitureCapsuleSlot = 46;
inline constexpr uint8_t kSampleHpBottleSlot = 47;
inline constexpr uint8_t kSampleSpBottleSlot = 48;
inline constexpr uint8_t kSampleRefillPotionSlot = 49;

// The dog bone that sends a pet out foraging.
inline constexpr uint16_t kSampleBone = 34017;
inline constexpr uint8_t kSampleBoneSlot = 50;

// The organisations' resource package.
inline constexpr uint16_t kSampleResourcePackage = 53011;

}  // namespace datwriters
