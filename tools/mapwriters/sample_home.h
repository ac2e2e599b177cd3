#pragma once
// The sample home: map 10000 (the house interior every home scene shows, its background
// pictures "10000", "10004" and "10005" by the state of the house floor) and the furniture
// of the sample item table with its labelled pictures, 300 pixels high.
#include <cstdint>

namespace mapwriters {

inline constexpr uint16_t kSampleHomeMap = 10000;
// The first home scene; the demo server's house door leads there.
inline constexpr uint16_t kSampleHomeScene = 63501;
inline constexpr int32_t kSampleHomeWidth = 960;
inline constexpr int32_t kSampleHomeHeight = 1472;
inline constexpr uint16_t kSampleHomePieces[] = {10000, 10004, 10005};
// The home's first special floor (floor state 2): a copy of the house interior's map.
inline constexpr uint16_t kSampleSpecialFloorMap = 10081;

// One furniture item: footprint width, depth and height in cells, its flags (1 carries
// pieces, 2 stands on carriers, 4 hangs on a wall) and its two picture numbers (upright and
// turned).
struct SampleFurniture {
  uint16_t Id = 0;
  const char* Label = "";
  uint8_t Width = 1;
  uint8_t Depth = 1;
  uint8_t Height = 1;
  uint8_t Flags = 0;
  uint16_t Picture = 0;
  uint16_t TurnedPicture = 0;
  uint32_t Rgb = 0;
};

inline constexpr uint16_t kSampleTable = 39015;
inline constexpr uint16_t kSampleVase = 39300;
inline constexpr uint16_t kSampleWallPicture = 39301;
inline constexpr uint16_t kSampleSofa = 39302;
inline constexpr uint16_t kSampleBed = 39303;
inline constexpr uint16_t kSampleStool = 39304;
inline constexpr uint16_t kSampleRack = 38049;
inline constexpr uint16_t kSampleBin = 38055;
// The corner piece every pillar is drawn with, and the decoration utensil that opens the
// pillar editing window.
inline constexpr uint16_t kSampleCornerPillar = 39063;
inline constexpr uint16_t kSampleDecorationTool = 39065;
// Making at home: the workbench, the making computer, the house door, a television with the
// paired game table beside it, the hourglass (a utensil with a use counter) and the music
// utensil.
inline constexpr uint16_t kSampleWorkbench = 39075;
inline constexpr uint16_t kSampleComputer = 39050;
inline constexpr uint16_t kSampleHouseDoor = 39052;
inline constexpr uint16_t kSampleTelevision = 39051;
inline constexpr uint16_t kSampleGameTable = 39094;
inline constexpr uint16_t kSampleHourglass = 39074;
inline constexpr uint16_t kSampleMusicUtensil = 39115;

inline constexpr SampleFurniture kSampleFurniture[] = {
    {kSampleTable, "TABLE", 2, 2, 1, 1, 61001, 61002, 0x9C6A3C},
    {kSampleVase, "VASE", 1, 1, 1, 2, 61003, 61004, 0x4C8ACC},
    {kSampleWallPicture, "PICTURE", 1, 1, 1, 4, 61005, 61006, 0xCCAA4C},
    {kSampleSofa, "SOFA", 2, 1, 1, 0, 61007, 61008, 0xAC3A3C},
    {kSampleBed, "BED", 2, 3, 1, 0, 61009, 61010, 0x6C7ACC},
    {kSampleStool, "STOOL", 1, 1, 1, 0, 61011, 61012, 0x8C6A2C},
    {kSampleRack, "RACK", 1, 1, 1, 0, 61013, 61014, 0x5C5A5C},
    {kSampleBin, "BIN", 1, 1, 1, 0, 61015, 61016, 0x3C7A5C},
    {kSampleCornerPillar, "PILLAR", 1, 1, 1, 0, 61031, 61032, 0xD8D0B8},
    {kSampleDecorationTool, "ADORN", 1, 1, 1, 0, 61033, 61034, 0x4CAC6C},
};

// The making pieces, kept apart so that the pieces above keep their places in the tables.
inline constexpr SampleFurniture kSampleMakingFurniture[] = {
    {kSampleWorkbench, "WORKBENCH", 1, 1, 1, 0, 61017, 61018, 0x7C5A2C},
    {kSampleComputer, "COMPUTER", 1, 1, 1, 0, 61019, 61020, 0x4C6A8C},
    {kSampleHouseDoor, "DOOR", 1, 1, 1, 0, 61021, 61022, 0x8C4A2C},
    {kSampleTelevision, "TV", 1, 1, 1, 0, 61023, 61024, 0x3C3C4C},
    {kSampleGameTable, "GAME TABLE", 1, 1, 1, 0, 61025, 61026, 0x6C8A4C},
    {kSampleHourglass, "HOURGLASS", 1, 1, 1, 0, 61027, 61028, 0xCCAA6C},
    {kSampleMusicUtensil, "MUSIC", 1, 1, 1, 0, 61029, 61030, 0x8C5ACC},
};

// The home stores: a stall (selling kind 1), the display platform, a five-place cupboard, the
// ice box, a two-place bed, a bookcase and a book desk. The pledge box's item is the sample
// table's, which stays a table here.
inline constexpr uint16_t kSampleStall = 39059;
inline constexpr uint16_t kSampleDisplay = 39001;
inline constexpr uint16_t kSampleCupboard = 39018;
inline constexpr uint16_t kSampleIceBox = 39023;
inline constexpr uint16_t kSampleTwoBed = 39012;
inline constexpr uint16_t kSampleBookCase = 39054;
inline constexpr uint16_t kSampleBookDesk = 39020;

inline constexpr SampleFurniture kSampleStoreFurniture[] = {
    {kSampleStall, "STALL", 1, 1, 1, 0, 61035, 61036, 0xAC8A3C},
    {kSampleDisplay, "DISPLAY", 1, 1, 1, 0, 61037, 61038, 0x5C8AAC},
    {kSampleCupboard, "CUPBOARD", 1, 1, 1, 0, 61039, 61040, 0x7C4A2C},
    {kSampleIceBox, "ICE BOX", 1, 1, 1, 0, 61041, 61042, 0xBCDCEC},
    {kSampleTwoBed, "BED 2", 2, 2, 1, 0, 61043, 61044, 0x6C5ABC},
    {kSampleBookCase, "BOOKCASE", 1, 1, 1, 0, 61045, 61046, 0x8C6A3C},
    {kSampleBookDesk, "BOOK DESK", 1, 1, 1, 0, 61047, 61048, 0x9C7A4C},
};

// Selling from a home: the vending machine (kind 111), the showcase (selling kind 3) and the
// capsule machine.
inline constexpr uint16_t kSampleVendingMachine = 39058;
inline constexpr uint16_t kSampleShowcase = 39086;
inline constexpr uint16_t kSampleCapsuleMachine = 39057;

inline constexpr SampleFurniture kSampleStallFurniture[] = {
    {kSampleVendingMachine, "VENDING", 1, 1, 1, 0, 61049, 61050, 0x4C9ACC},
    {kSampleShowcase, "SHOWCASE", 1, 1, 1, 0, 61051, 61052, 0xCC9A5C},
    {kSampleCapsuleMachine, "CAPSULES", 1, 1, 1, 0, 61053, 61054, 0xCC5A8C},
};

// The household utensils: the doorplate, the blackboard, a portrait frame and the fish bowl.
inline constexpr uint16_t kSampleDoorplate = 39056;
inline constexpr uint16_t kSampleBlackBoard = 39073;
inline constexpr uint16_t kSamplePortrait = 39153;
inline constexpr uint16_t kSampleFishBowl = 39099;

inline constexpr SampleFurniture kSampleHouseholdFurniture[] = {
    {kSampleDoorplate, "DOORPLATE", 1, 1, 1, 0, 61055, 61056, 0xAC7A4C},
    {kSampleBlackBoard, "BLACKBOARD", 1, 1, 1, 0, 61057, 61058, 0x2C4C3C},
    {kSamplePortrait, "PORTRAIT", 1, 1, 1, 0, 61059, 61060, 0xCCAC7C},
    {kSampleFishBowl, "FISH BOWL", 1, 1, 1, 0, 61061, 61062, 0x4CACDC},
};

// The home service utensils of the services role's home: the piano, the large and the small
// gas tank, and a workbench of a maid look, which has the partners make.
inline constexpr uint16_t kSamplePiano = 39110;
inline constexpr uint16_t kSampleGasTank = 39122;
inline constexpr uint16_t kSampleSmallGasTank = 39123;
inline constexpr uint16_t kSamplePartnerBench = 39066;

inline constexpr SampleFurniture kSampleServiceFurniture[] = {
    {kSamplePiano, "PIANO", 1, 1, 1, 0, 61121, 61122, 0x3C3C3C},
    {kSampleGasTank, "GAS TANK", 1, 1, 1, 0, 61123, 61124, 0xCC6C3C},
    {kSampleSmallGasTank, "GAS 2", 1, 1, 1, 0, 61125, 61126, 0xDC9C5C},
    {kSamplePartnerBench, "PARTNER BENCH", 1, 1, 1, 0, 61127, 61128, 0x8C7C4C},
};

// The robot maid in her default outfit and in the summer one her outfit item (the bag's
// season outfit) changes her to.
inline constexpr uint16_t kSampleMaid = 39096;
inline constexpr uint16_t kSampleSummerMaid = 39117;
inline constexpr uint16_t kSampleMaidOutfit = 34175;

inline constexpr SampleFurniture kSampleMaidFurniture[] = {
    {kSampleMaid, "MAID", 1, 1, 1, 0, 61063, 61064, 0xDC8AAC},
    {kSampleSummerMaid, "MAID 2", 1, 1, 1, 0, 61065, 61066, 0x8ADCAC},
};

// The pieces with windows of their own in a home: the ranking television, and the gas stove
// that cooks with the gas of the tanks standing near it.
inline constexpr uint16_t kSampleRankingTelevision = 39113;
inline constexpr uint16_t kSampleGasStove = 39085;

inline constexpr SampleFurniture kSampleWindowFurniture[] = {
    {kSampleRankingTelevision, "RANKING TV", 1, 1, 1, 0, 61131, 61132, 0x4C3C6C},
    {kSampleGasStove, "GAS STOVE", 1, 1, 1, 0, 61133, 61134, 0xAC5C3C},
};

// The coverings: a floor covering (its picture covers 4 x 3 pillar cells), a wall covering of
// the corner table with its corner piece, and one outside the table (the corner stays).
inline constexpr uint16_t kSampleFloorCovering = 39033;
inline constexpr uint16_t kSampleWallCovering = 39041;
inline constexpr uint16_t kSampleWallCorner = 39037;
inline constexpr uint16_t kSampleOtherWallCovering = 39045;

inline constexpr SampleFurniture kSampleCoverings[] = {
    {kSampleFloorCovering, "FLOOR", 4, 3, 1, 0, 61101, 0, 0xB89A6C},
    {kSampleWallCovering, "WALL", 1, 1, 1, 4, 61103, 61104, 0x6C9AB8},
    {kSampleWallCorner, "CORNER", 1, 1, 1, 0, 61105, 61106, 0x4C7A98},
    {kSampleOtherWallCovering, "WALL 2", 1, 1, 1, 4, 61107, 61108, 0xB86C9A},
};

// The tent item; its figure word names the tent picture (9001, the plain tent).
inline constexpr uint16_t kSampleTentItem = 36002;
inline constexpr uint16_t kSampleTentPicture = 9001;

// A utensil picture's width: 60 pixels for the footprint's first cell and 30 for each other
// cell along its width and depth.
constexpr int SampleFurnitureWidth(const SampleFurniture& f) {
  return 60 + 30 * (f.Width + f.Depth - 2);
}
inline constexpr int kSampleFurnitureHeight = 300;

}  // namespace mapwriters
