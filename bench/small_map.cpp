// One frame of the explored small map's step on a largest map (20 background pieces of
// 2,048 x 1,152, each kept by the picture cache in 576 tiles of 64 pixels), the screen's
// cells decoded by the ground and already explored: the step as built (only the cells around
// the view are looked at) against a transcription of the plain scan that asks the cache for
// every unseen cell of every piece each frame, in the same run. Both leave the same buffer.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"
#include "world/Se_SmallMap.h"

namespace {

constexpr int kPieces = 20, kPieceWidth = 2048, kPieceHeight = 1152;
constexpr int32_t kViewX = 4000, kViewY = 2000;

struct Scene {
  TSe_CachePicDB cache;
  TMap map;
  TSe_SmallMap built{154, 115};
  TSe_SmallMap plain{154, 115};
};

// The plain scan: every unseen cell of every piece not yet all seen, every frame.
void PlainExplore(TSe_SmallMap& small, const TSe_CachePicDB& cache) {
  const TDrawTarget buffer = PackedTarget(small.Buffer.data(), small.Width, small.Height);
  for (TMapInfo& piece : small.Pieces) {
    if (piece.AllSeen) continue;
    int seen = 0;
    for (int c = 0; c < piece.Columns; ++c) {
      for (int r = 0; r < piece.Rows; ++r) {
        uint8_t& flag = piece.SeenAt(c, r);
        if (flag) {
          ++seen;
          continue;
        }
        if (!cache.IsJpgTileDecoded(piece.PicIndex, c, r)) continue;
        const uint16_t* pixels = cache.GetJpgTile(piece.PicIndex, c, r);
        if (!pixels) continue;
        const int x = piece.X + c * 4 + small.CentreOffsetX,
                  y = piece.Y + r * 4 + small.CentreOffsetY;
        kx_Reduce_Blt(buffer, PackedSource(pixels, 64, 64), Bounds(x, y, 4, 4),
                      Bounds(0, 0, 64, 64));
        flag = 1;
        ++seen;
      }
    }
    if (seen == int(piece.Columns) * int(piece.Rows)) piece.AllSeen = 1;
  }
}

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene();
    CachePicDB = &s->cache;
    const std::string jpeg = picwriters::MakeFlatJpeg(
        kPieceWidth, kPieceHeight, picwriters::TestPattern(kPieceWidth, kPieceHeight));
    s->map.Width = kPieceWidth * 5;
    s->map.Height = kPieceHeight * 4;
    s->map.PieceCount = kPieces;
    std::vector<uint16_t> screen(size_t{800} * 600);
    for (int n = 1; n <= kPieces; ++n) {
      const std::string name = std::to_string(20000 + n);
      s->cache.LoadJpgStream(jpeg, name);
      TMapPiece& piece = s->map.Pieces[size_t(n)];
      piece = {kPieceWidth * ((n - 1) % 5), kPieceHeight * ((n - 1) / 5), 20000 + n};
      s->map.PiecePics[size_t(n)] = s->cache.GetJpgIndex(name);
      // The ground's decode of the screen's cells.
      s->cache.DrawJpg(s->map.PiecePics[size_t(n)], piece.X - kViewX, piece.Y - kViewY, 0, false,
                       PackedTarget(screen.data(), 800, 600));
    }
    for (TSe_SmallMap* small : {&s->built, &s->plain}) {
      small->Open(s->map, 0xd3e6);
      small->Explore(s->cache, kViewX, kViewY);
    }
    if (s->built.Buffer != s->plain.Buffer) std::abort();
    return s;
  }();
  return *scene;
}

void BM_ExploreAroundTheView(benchmark::State& state) {
  Scene& s = TheScene();
  bench_support::Measure(state, [&] { s.built.Explore(s.cache, kViewX, kViewY); });
  if (s.built.Buffer != s.plain.Buffer) state.SkipWithError("the buffers differ");
}
BENCHMARK(BM_ExploreAroundTheView);

void BM_PlainScanOfEveryUnseenCell(benchmark::State& state) {
  Scene& s = TheScene();
  bench_support::Measure(state, [&] { PlainExplore(s.plain, s.cache); });
  if (s.built.Buffer != s.plain.Buffer) state.SkipWithError("the buffers differ");
}
BENCHMARK(BM_PlainScanOfEveryUnseenCell);

}  // namespace
