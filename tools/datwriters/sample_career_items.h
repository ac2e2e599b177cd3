#pragma once
// The character services' sample pieces: the outfits the career windows dress their
// candidates in, the career mirror and cloak, two attribute-raise items and the item service
// windows' pieces, with the bag the services demo role carries them in (slots of its own bag;
// the demo role's bag is another).
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSampleCareerMirror = 34018;
inline constexpr uint16_t kSampleCareerCloak = 41401;  // kind 142
inline constexpr uint8_t kSampleCareerCloakKind = 142;
inline constexpr uint16_t kSampleAtkRaise = 34445;
inline constexpr uint16_t kSampleSpdRaise = 34449;
// The goods of the demo's points merchant.
inline constexpr uint16_t kSamplePointsHerb = 41402;
inline constexpr uint8_t kSampleMirrorSlot = 5;
inline constexpr uint8_t kSampleCloakSlot = 9;
inline constexpr uint8_t kSampleAtkRaiseSlot = 11;
inline constexpr uint8_t kSampleSpdRaiseSlot = 12;

// The item service windows' sample pieces: a repair tool with a worn coat to mend, a rename
// item and a hair dye, in the same bag.
inline constexpr uint16_t kSampleRepairTool = 41403;  // kind 130
inline constexpr uint8_t kSampleRepairToolKind = 130;
inline constexpr uint16_t kSampleWornCoat = 41404;  // clothes; worn in the bag
inline constexpr uint8_t kSampleWornCoatCondition = 30;
inline constexpr uint16_t kSampleRenameItem = 41405;  // kind 154
inline constexpr uint8_t kSampleRenameKind = 154;
inline constexpr uint16_t kSampleHairDye = 41406;  // kind 56
inline constexpr uint8_t kSampleHairDyeKind = 56;
inline constexpr uint8_t kSampleRepairToolSlot = 13;
inline constexpr uint8_t kSampleWornCoatSlot = 14;
inline constexpr uint8_t kSampleRenameSlot = 15;
inline constexpr uint8_t kSampleHairDyeSlot = 16;
// A tent style book, chaos crystals with a piece to set them into (its materials can be
// asked about with the query item), in the same bag.
inline constexpr uint16_t kSampleStyleBook = 34022;
inline constexpr uint16_t kSampleChaosCrystal = 61062;  // grade 1
inline constexpr uint16_t kSampleCrystalPiece = 41407;
inline constexpr uint16_t kSampleQueryItem = 34179;
inline constexpr uint8_t kSampleStyleBookSlot = 17;
inline constexpr uint8_t kSampleChaosCrystalSlot = 18;
inline constexpr uint8_t kSampleChaosCrystalCount = 5;
inline constexpr uint8_t kSampleCrystalPieceSlot = 19;
inline constexpr uint8_t kSampleQueryItemSlot = 20;
// The picnic box with an HP food to store in it, the experience box with a doubling item,
// and a lucky bag (category 41) whose contents the sample folder's Data\Lbd.dat holds, in
// the same bag.
inline constexpr uint16_t kSamplePicnicBox = 34376;
inline constexpr uint16_t kSampleExpBox = 34377;
inline constexpr uint16_t kSampleBoxFood = 41408;     // category 23, HP effect 25
inline constexpr uint16_t kSampleBoxDoubler = 41409;  // slot 8, kind 127
inline constexpr uint16_t kSampleCachedLuckyBag = 41410;
inline constexpr uint8_t kSampleBoxFoodRestore = 60;
inline constexpr uint8_t kSamplePicnicBoxSlot = 41;
inline constexpr uint8_t kSampleExpBoxSlot = 42;
inline constexpr uint8_t kSampleBoxFoodSlot = 43;
inline constexpr uint8_t kSampleBoxFoodCount = 5;
inline constexpr uint8_t kSampleBoxDoublerSlot = 44;
inline constexpr uint8_t kSampleCachedLuckyBagSlot = 45;
// A potential stone (raising the player's potential) and the pets' reset item.
inline constexpr uint16_t kSamplePotentialStone = 34269;
inline constexpr uint16_t kSamplePotentialReset = 34351;
inline constexpr uint8_t kSamplePotentialStoneSlot = 46;
inline constexpr uint8_t kSamplePotentialStoneCount = 3;
inline constexpr uint8_t kSamplePotentialResetSlot = 47;
// The remote control (kind 105) that starts auto-play.
inline constexpr uint16_t kSampleRemoteControl = 41411;
inline constexpr uint8_t kSampleRemoteControlKind = 105;
inline constexpr uint8_t kSampleRemoteControlSlot = 48;
// Two gas items for the home's gas tanks.
inline constexpr uint16_t kSampleGasItem = 47009;
inline constexpr uint8_t kSampleGasSlotA = 49;
inline constexpr uint8_t kSampleGasSlotB = 50;
// The memory card of levelling for hire and the blessing balloon.
inline constexpr uint16_t kSampleMemoryCard = 34232;
inline constexpr uint8_t kSampleMemoryCardSlot = 21;
inline constexpr uint16_t kSampleBlessBalloon = 34325;
inline constexpr uint8_t kSampleBlessBalloonSlot = 22;
// A transformation rice ball (kind 66: the wolf's look), the collection book (kind 101) and the
// blueprint (kind 103) of the elixir's recipe.
inline constexpr uint16_t kSampleTransformItem = 41412;
inline constexpr uint8_t kSampleTransformKind = 66;
inline constexpr uint8_t kSampleTransformSlot = 23;
inline constexpr uint16_t kSampleTransformLook = 12001;
inline constexpr uint16_t kSampleTransformMinutes = 125;
inline constexpr uint16_t kSampleCollectionBook = 41413;
inline constexpr uint8_t kSampleCollectionBookKind = 101;
inline constexpr uint8_t kSampleCollectionBookSlot = 24;
inline constexpr uint16_t kSampleBlueprint = 41414;
inline constexpr uint8_t kSampleBlueprintKind = 103;
inline constexpr uint8_t kSampleBlueprintSlot = 25;
// The pet look item; the services role's two beasts of one body size (byte 83 = 1, no grow
// key), the first a carrier (kind 1) that delivers express items.
inline constexpr uint16_t kSampleLookItem = 34496;
inline constexpr uint8_t kSampleLookItemSlot = 26;
inline constexpr uint16_t kSampleCarrierPet = 14250;
// The cooperative battles' challenge ticket: an event's ticket challenge takes it from an
// unlocked bag slot.
inline constexpr uint16_t kSampleChallengeTicket = 30469;
inline constexpr uint8_t kSampleChallengeTicketSlot = 29;
inline constexpr uint16_t kSampleLookPet = 14251;

// The six careers' outfits (career 1..6, five pieces each) as the career windows put them on.
inline constexpr uint16_t kSampleCareerOutfits[6][5] = {
    {22061, 21075, 23081, 24076, 10052}, {22102, 21129, 23107, 24071, 11055},
    {22081, 21098, 23089, 24082, 12044}, {22088, 21112, 23085, 24076, 14052},
    {22202, 21194, 23148, 24156, 14062}, {22203, 21195, 23149, 24157, 14105},
};

}  // namespace datwriters
