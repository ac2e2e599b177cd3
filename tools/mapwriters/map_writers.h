#pragma once
// Writers of one entry of the map pack (Data\Ground.MMG, a member named "<number>.Map") and
// of one ground-object description (Data\Wem.MMG, a member named "<id>.wem"). Counts are
// written as given, also beyond what the client keeps, so that tests can make such files;
// only a count wider than its field is cut to the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/CY_Map.h"

namespace mapwriters {

struct PieceSpec {
  uint16_t PicId = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
};

// Sound points, ground-object records and regions are written from the map's own records.
using SoundPointSpec = TSoundPoint;
using ObjectSpec = TGroundObjRecord;
using RegionSpec = TMapRegion;

struct TileSpec {
  uint16_t BaseNumber = 0;
  uint16_t OverlayNumber = 0;
  uint8_t BaseLetter = 0;
  uint8_t OverlayAddend = 0;
  uint8_t OverlayLetter = 0;
  int32_t OverlayDepth = 0;
};

struct TileLayerSpec {
  uint8_t Mode = 1;  // 1 diamond tiles, 2 sea tiles
  uint8_t Rows = 0;
  uint8_t Columns = 0;
  // Rows x Columns records, row by row; missing ones are written empty.
  std::vector<TileSpec> Tiles;
};

struct MapEntrySpec {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<PieceSpec> Pieces;
  // The walk grid drawn as text: one line a row from the top, one character a cell from
  // the left: '.' 0, '#' 1, 'w' 2, 'N' 4, '~' 8, 'x' 16. The grid is as wide as the longest
  // line; shorter lines end in blocked cells.
  std::vector<std::string> Walk;
  std::vector<SoundPointSpec> SoundPoints;
  std::vector<ObjectSpec> Objects;
  uint8_t Unused1 = 0;
  uint8_t Unused2 = 0;
  std::vector<RegionSpec> Regions;
  std::string Name;  // at most 9 bytes are kept
  int32_t Unused3 = 0;
  int32_t Unused4 = 0;
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  std::optional<TileLayerSpec> TileLayer;
};

// The cell value of a walk-grid character; throws std::invalid_argument for any other.
uint8_t WalkValue(char cell);
std::string MakeMapEntry(const MapEntrySpec& spec);

struct WemSpec {
  int32_t PicId = 0;
  int32_t Kept = 0;
  int32_t AnchorCells = 0;  // depth anchor in 20-pixel cells
  uint8_t FrameCount = 1;
  uint16_t FrameTime = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;  // the whole strip
  uint8_t Alpha = 255;
  uint8_t Level = 0;
  // Present: the 22-byte member with a start frame; absent: the 21-byte one.
  std::optional<uint8_t> StartFrame;
};

std::string MakeWem(const WemSpec& spec);

}  // namespace mapwriters
