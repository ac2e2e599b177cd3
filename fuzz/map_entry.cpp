// One entry of the map pack (Data\Ground.MMG) from arbitrary bytes, then the map's queries,
// its view and every ground drawing over the result.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/se_BmpCacheAndDraw.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

// The cache, the map and the pixel buffer are static and outlive one input, so a run clears the
// map before reading and puts the movie pan and MapPlayer back at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSe_CachePicDB cache;
  static TMap* map = new TMap();
  static std::vector<uint16_t> pixels(size_t{800} * 600);
  CachePicDB = &cache;
  ScreenWidth = 800;
  ScreenHeight = 600;
  HalfScreenWidth = 400;
  HalfScreenHeight = 300;
  const TDrawTarget frame = PackedTarget(pixels.data(), 800, 600);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  map->ClearMap();
  map->GroundObjectRecords.clear();
  // The low bit of the first byte picks the entry name, and that byte stays part of the entry:
  // 0x03 reads as "10000", 0x02 or empty input as "10001".
  map->ReadEntry(bytes, size > 0 && (data[0] & 1) ? "10000" : "10001");
  // The loop holds references into GroundObjectRecords, so AddGroundObject must not add to or
  // clear that list.
  for (const TGroundObjRecord& record : map->GroundObjectRecords) {
    map->AddGroundObject(record.X, record.Y, std::to_string(record.Id), nullptr);
  }
  // The counts are checked before the queries and drawings below run over the loaded map.
  if (map->GroundObjectCount > TMap::kMaxGroundObjects || map->PieceCount > TMap::kMaxPieces ||
      map->SoundPointCount > TMap::kMaxSoundPoints || map->TileRows > TMap::kMaxTiles ||
      map->TileColumns > TMap::kMaxTiles || map->GridColumns > TMap::kGridCells) {
    __builtin_trap();
  }

  // Points around the map's edges and far outside it.
  const int32_t points[] = {INT32_MIN, -1, 0, 1, 20, 401, map->Width, map->Height, INT32_MAX};
  for (const int32_t x : points) {
    for (const int32_t y : points) {
      map->GetCellAttr(x, y);
      map->SoundPointAt(x, y);
      map->CenterView(x, y);
      MapPlayer.SetMapPosition(x, y);
      // The remainder keeps its sign, so steps stay within -63 to 63: -1 gives -1, 401 gives 17,
      // INT32_MIN gives 0.
      MapPlayer.SetStep(x % 64, y % 64);
      MapPlayer.SetScreenPosition(x, y);
      map->FollowPlayer();
    }
  }
  map->PaintGround(frame);
  map->DrawGround(frame);
  map->DrawGroundObjectsByDepth(frame);
  for (const TTileOverlay& overlay : map->Overlays) {
    map->DrawOverlayTile(frame, overlay.Row, overlay.Column, 0, 0);
  }
  // The extreme pan stays set for the drawings down to its reset.
  map->MoviePanX = INT32_MIN;
  map->DrawGroundInMovie(frame);
  map->DrawTileLayerInMovie(frame, INT32_MAX, INT32_MIN);
  map->DrawSeaTiles(frame, INT32_MIN, INT32_MAX);
  map->DrawWalkGrid(frame);
  map->DrawRegions(frame);
  map->DrawGroundObjectBoxes(frame);
  map->DrawSoundPoints(frame);
  map->MoviePanX = 0;
  MapPlayer = TMapPlayerView{};
  return 0;
}
