// The map's two costly steps, each beside the 30 ms frame (the counter share_of_30ms_frame):
//   - one ground frame of 20 background pieces, a diamond layer of 37 x 37 tiles and 350
//     depth-sorted ground objects, against the keyed blits (kx_Clipper_ColorKey_Blt) of the
//     same pictures at the same places alone, in the same run;
//   - the load of a largest map (a walk grid of 900 x 900 cells, 350 ground objects, a full
//     tile layer) from the packs, with the first screen's background decoded (PaintGround).
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "graphics/CY_WMG.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_BmpDecode.h"
#include "mapwriters/map_writers.h"
#include "picwriters/pic_writers.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace {

// Builds one synthetic map in a temporary folder, loads it through the game's own map and picture
// classes, and times drawing it, loading it and a list of plain blits. TheScene does the set-up on
// its first call; the benchmarks share its loaded map and its frame buffer. The tile and object
// pictures are made once and used twice, packed into archives for the map and decoded to 16 bits
// for the blit list. Ids, positions and picture order must therefore agree on both sides, or the
// two timings no longer cover the same work.
constexpr int kPieces = 20, kPieceSize = 256, kTiles = 37, kObjects = 350, kObjectSize = 64;
constexpr int kTileWidth = 362, kTileHeight = 181;
// The view: on the top corner of the diamond layer, over the pieces and the objects.
constexpr int32_t kViewX = 6200, kViewY = 0;

std::vector<uint32_t> Flat(int width, int height, uint32_t rgb) {
  return std::vector<uint32_t>(size_t(width) * height, rgb);
}

// A diamond on the transparent key.
std::vector<uint32_t> DiamondPixels(uint32_t rgb) {
  std::vector<uint32_t> pixels = Flat(kTileWidth, kTileHeight, 0x00FF00);
  for (int y = 0; y < kTileHeight; ++y) {
    // The half width grows by two pixels a row towards the middle. Row 0 gives 0 and stays all
    // key, row 45 gives 90 and fills columns 91 to 270, row 90 gives 180 and fills columns 1 to
    // 360. Columns 0 and 361 keep the key colour.
    const int half = (kTileHeight / 2 - std::abs(y - kTileHeight / 2)) * 2;
    for (int x = kTileWidth / 2 - half; x < kTileWidth / 2 + half; ++x)
      if (x >= 0 && x < kTileWidth) pixels[size_t(y) * kTileWidth + x] = rgb;
  }
  return pixels;
}

struct Scene {
  std::filesystem::path folder;
  std::unique_ptr<TSe_CachePicDB> cache;
  std::unique_ptr<TCY_WmgData> ground, wem;
  std::unique_ptr<TMap> map;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600);
  // The reference: each picture's 16-bit pixels and where the ground frame puts it.
  struct Blit {
    // Points into Scene::pictures without owning the pixels, so that vector must not reallocate
    // once a blit has been recorded.
    const std::vector<uint16_t>* pixels;
    int width, height, x, y;
  };
  std::vector<std::vector<uint16_t>> pictures;
  std::vector<Blit> blits;
};

std::vector<uint16_t> To565(const std::string& bmp, int width, int height) {
  // The buffer is eight pixels longer than the picture; the width and height kept in a Blit do not
  // count them.
  std::vector<uint16_t> pixels(size_t(width) * height + 8);
  DecodeBmp565(bmp, 0, pixels.data(), width, height);
  return pixels;
}

Scene& TheScene() {
  // The scene is never deleted, so the global pointers set below stay valid for the whole run,
  // however often the library calls a benchmark again.
  static Scene* scene = [] {
    auto* s = new Scene();
    s->folder = std::filesystem::temp_directory_path() / "client_bench_map_ground";
    std::filesystem::create_directories(s->folder / "Data");
    std::filesystem::create_directories(s->folder / "pic");
    // The files are written under this folder but loaded by relative names, so it is set before
    // the first load.
    platform::SetProgramFolder(s->folder);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;

    std::vector<picwriters::Member> jpegs, bmps, wems;
    mapwriters::MapEntrySpec spec;
    // The tile layer fits inside: its tiles span x from 36 to 13358 and end at y 6662.
    spec.Width = 14000;
    spec.Height = 7000;
    spec.Walk.assign(900, std::string(900, '.'));
    // Room for the 6 tile, 10 object and 1 piece pictures added below. Without the reserve, a
    // later push_back could move the vectors that the recorded blits point to. Raise it when
    // adding more pictures.
    s->pictures.reserve(20);
    for (int i = 0; i < kPieces; ++i) {
      const uint16_t id = uint16_t(20001 + i);
      const int x = 6000 + kPieceSize * (i % 5), y = kPieceSize * (i / 5);
      jpegs.push_back({std::to_string(id) + ".jpg",
                       picwriters::MakeFlatJpeg(kPieceSize, kPieceSize,
                                                picwriters::TestPattern(kPieceSize, kPieceSize))});
      spec.Pieces.push_back({id, uint16_t(x), uint16_t(y)});
    }
    // The first piece is always placed at (0, 0): it lies far off the view.
    spec.Pieces.insert(spec.Pieces.begin(), {20001, 0, 0});
    // Keeps the count at 20 after the insertion. The piece dropped is the last one, at (7024,
    // 768), which lies outside the 800 x 600 view from (6200, 0), so the visible ground loses
    // nothing.
    spec.Pieces.pop_back();
    const uint32_t colours[6] = {0xB4A26C, 0x6C5A4C, 0x8C7A5C, 0x5C6A4C, 0x9C8A6C, 0x7C6A5C};
    for (int v = 0; v < 6; ++v) {
      const std::string bmp =
          picwriters::MakeBmp24(kTileWidth, kTileHeight, DiamondPixels(colours[v]));
      bmps.push_back({"700" + std::string(1, char('A' + v)) + ".bmp", bmp});
      s->pictures.push_back(To565(bmp, kTileWidth, kTileHeight));
    }
    mapwriters::TileLayerSpec layer{1, kTiles, kTiles, {}};
    for (int r = 1; r <= kTiles; ++r) {
      for (int c = 1; c <= kTiles; ++c) {
        // For r = c = 1 this is 10 % 6 = 4: the tile record stores it counted from one, as 5,
        // while pictures[4] was decoded from the bitmap named 700E.
        const int variant = (r * 7 + c * 3) % 6;
        layer.Tiles.push_back({700, 0, uint8_t(variant + 1), 0, 0, 0});
        // Moving one step in r shifts a tile right by 180 and down by 90, one step in c left by
        // 180 and down by 90. Tile (1, 1) lands at (316, 1) on the screen, (2, 1) at (496, 91) and
        // (1, 2) at (136, 91).
        const int x = 181 * (kTiles - 1) + 180 * (r - c) - kViewX,
                  y = 90 * (r + c - 2) + 1 - kViewY;
        // All 1369 tiles are recorded, even those far off the screen such as (37, 37) at y 6481,
        // so the reference also pays for clipping them away.
        s->blits.push_back({&s->pictures[size_t(variant)], kTileWidth, kTileHeight, x, y});
      }
    }
    spec.TileLayer = layer;
    // A fixed seed puts the objects at the same places in every run, which keeps timings
    // comparable.
    std::mt19937 random(7);
    for (int v = 0; v < 10; ++v) {
      const std::string bmp = picwriters::MakeBmp24(
          kObjectSize, kObjectSize, Flat(kObjectSize, kObjectSize, 0x446688 + v * 0x080808));
      bmps.push_back({std::to_string(11501 + v) + ".bmp", bmp});
      wems.push_back(
          {std::to_string(11501 + v) + ".wem",
           mapwriters::MakeWem({11501 + v, 0, 2, 1, 0, kObjectSize, kObjectSize, 255, 3, {}})});
      s->pictures.push_back(To565(bmp, kObjectSize, kObjectSize));
    }
    for (int i = 0; i < kObjects; ++i) {
      // On the screen x runs from -32 to 799 and y from -32 to 599, so each 64-pixel object
      // overlaps the view at least partly.
      const int x = kViewX - 32 + int(random() % 832), y = kViewY - 32 + int(random() % 632);
      spec.Objects.push_back({11501 + i % 10, int16_t(x), int16_t(y)});
    }
    // Objects are drawn after the ground, sorted by depth; the order of equal blits does
    // not change their cost.
    for (const mapwriters::ObjectSpec& object : spec.Objects) {
      // The object pictures follow the six tile pictures: object 11503 uses pictures[8].
      s->blits.push_back({&s->pictures[size_t(6 + (object.Id - 11501))], kObjectSize, kObjectSize,
                          object.X - kViewX, object.Y - kViewY});
    }
    // The pieces' visible 64 x 64 cells, drawn first.
    std::vector<uint16_t>& piece = s->pictures.emplace_back(size_t(64) * 64 + 8, 0x5555);
    std::vector<Scene::Blit> cells;
    // Starts at 1 to pass over the piece at (0, 0). Of the remaining cells, 13 columns (x from -8
    // to 760) and 10 rows (y from 0 to 576) touch the view, giving 130 blits.
    for (size_t i = 1; i < spec.Pieces.size(); ++i) {
      for (int cy = 0; cy < kPieceSize; cy += 64) {
        for (int cx = 0; cx < kPieceSize; cx += 64) {
          const int x = spec.Pieces[i].X + cx - kViewX, y = spec.Pieces[i].Y + cy - kViewY;
          if (x > -64 && x < 800 && y > -64 && y < 600) cells.push_back({&piece, 64, 64, x, y});
        }
      }
    }
    // Goes in front of the tiles and objects, so the reference paints in the order background,
    // tiles, objects.
    s->blits.insert(s->blits.begin(), cells.begin(), cells.end());

    const auto write = [&](const char* name, const std::string& bytes) {
      platform::ReplaceFileAtomically(s->folder / name, bytes);
    };
    write("Data/Ground.MMG", picwriters::MakePack({{"30001.Map", mapwriters::MakeMapEntry(spec)}}));
    write("Data/Wem.MMG", picwriters::MakePack(wems));
    write("pic/map.Jmg", picwriters::MakeArchive(jpegs));
    write("pic/images.Bmg", picwriters::MakeArchive(bmps));
    s->cache = std::make_unique<TSe_CachePicDB>();
    // The picture cache and both packs are published through globals before the map is loaded.
    CachePicDB = s->cache.get();
    s->cache->LoadArchive("pic\\map.Jmg");
    s->cache->LoadArchive("pic\\images.Bmg");
    s->ground = TCY_WmgData::Create("Data\\Ground.MMG");
    s->wem = TCY_WmgData::Create("Data\\Wem.MMG");
    GroundWmg = s->ground.get();
    WemWmg = s->wem.get();
    // The player stands at the centre of the view, (6600, 300).
    MapPlayer.SetMapPosition(kViewX + 400, kViewY + 300);
    s->map = std::make_unique<TMap>();
    s->map->LoadMap("Data\\30001.Map");
    s->map->SetViewOrigin(kViewX, kViewY);
    return s;
  }();
  return *scene;
}

using bench_support::Measure;

void BM_GroundFrame(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    // Ground first, then the objects over it; both calls together make up the timed frame.
    s.map->DrawGround(frame);
    s.map->DrawGroundObjectsByDepth(frame);
    benchmark::DoNotOptimize(s.frame.data());
  });
}
BENCHMARK(BM_GroundFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceKeyedBlitsOfTheSamePictures(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    for (const Scene::Blit& blit : s.blits) {
      kx_Clipper_ColorKey_Blt(frame, PackedSource(blit.pixels->data(), blit.width, blit.height),
                              blit.x, blit.y, {0, 0, blit.width, blit.height});
    }
    benchmark::DoNotOptimize(s.frame.data());
  });
}
BENCHMARK(BM_ReferenceKeyedBlitsOfTheSamePictures)->Unit(benchmark::kMicrosecond);

// Reloads the shared map in place and restores the same view origin, so a ground frame timed
// afterwards still sees the scene that TheScene prepared.
void BM_LoadLargestMap(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    s.map->LoadMap("Data\\30001.Map");
    s.map->SetViewOrigin(kViewX, kViewY);
    s.map->PaintGround(frame);
  });
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
