#pragma once
// The maps of the sample game folder: a town (two background pieces, walls, water that
// walkers wade and water only boats cross, a house, a brook heard at the entry and a sound
// point far off, a region, a visible
// ambient tint and three ground objects near the entry point plus one far away) and a
// small map with a diamond tile layer. The ground objects are an animated flag of four
// frames, a depth-sorted tree and a half-transparent object. Every picture is labelled
// placeholder art.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "mapwriters/map_writers.h"
#include "picwriters/pic_writers.h"

namespace mapwriters {

inline constexpr uint16_t kSampleTownMap = 10001;
inline constexpr uint16_t kSampleTileMap = 10002;
// The sample instance mission's template scene: its map is a copy of the small map's.
inline constexpr uint16_t kSampleMissionMap = 20001;
// The event halls of the quiz and of the area-answer event: copies of the small map.
inline constexpr uint16_t kSampleQuizHall = 10079;
inline constexpr uint16_t kSampleAreaHall = 10095;
// The first castle of the siege: a copy of the small map.
inline constexpr uint16_t kSampleCastleMap = 10065;
// Where the sample town is entered.
inline constexpr int32_t kSampleTownEntryX = 800;
inline constexpr int32_t kSampleTownEntryY = 560;
// The town's brook beside the entry: a sound point of this sound number ("sound\wav0021.wav")
// at cell (40, 30), four cells each way, which the player hears from the entry on and leaves
// behind walking on.
inline constexpr uint8_t kSampleTownBrook = 21;
inline constexpr TSoundPoint kSampleTownBrookPoint{40, 30, kSampleTownBrook, 4};

MapEntrySpec SampleTown();
MapEntrySpec SampleTileMap();
// The house interior (map 10000) of every home scene.
MapEntrySpec SampleHome();
// The members of Data\Ground.MMG and Data\Wem.MMG.
std::vector<picwriters::Member> SampleMapEntries();
std::vector<picwriters::Member> SampleGroundObjects();
// The background pieces (JPEG archive members) and the tiles, ground-object strips and
// door lights (BMP archive members, "500A", "DoorLight" and "SmallDoorLight" among them).
std::vector<picwriters::Member> SampleMapPieces();
std::vector<picwriters::Member> SampleMapPictures();

// The archives the resource loader registers that hold the sample's pictures.
inline constexpr const char* kSamplePieceArchive = "pic/map.Jmg";
inline constexpr const char* kSamplePictureArchive = "pic/images_a01.Bmg";

// Writes Data\Ground.MMG, Data\Wem.MMG and the two picture archives into `folder`; false
// when a file cannot be written.
bool WriteSampleMaps(const std::filesystem::path& folder);

}  // namespace mapwriters
