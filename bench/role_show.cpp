// The figures' share of a frame, in one run:
//   - a busy frame: the sample town's ground and ground objects and 100 figures of the sample
//     sets through Trole_show.DrawHuman (NPC looks and dyed bodies, a third of them pointed
//     and drawn lit), beside the 30 ms frame (counter share_of_30ms_frame);
//   - the 100 figures alone, against the references: the keyed blits (kx_Clipper_ColorKey_Blt)
//     of the same frames converted to 16 bits beforehand, at the same places, and the same
//     figures drawn the way the sets first drew them (every palette made afresh, the percent
//     maps of the scalar level), and drawn with kept palettes but no frames kept converted;
//   - a frame selection whose part is in the set's cache, against the reference: a hash-map
//     lookup of the same frame's description;
//   - one whose part is read from the part file because more parts are used than the set has
//     slots, against the reference: plain reads of the same parts from the same file.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "datwriters/sample_tables.h"
#include "graphics/CY_WMG.h"
#include "graphics/kx_draw.h"
#include "graphics/kx_kernels.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "mapwriters/sample_maps.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

constexpr int kFigures = 100;
constexpr int kMissRows = 64;

struct Figure {
  std::unique_ptr<THuman> human;
  Trole_show* set = nullptr;
  int32_t picture = 0;
  bool pointed = false;
  // The reference: the frame in 16 bits (0 where transparent) and its top-left corner.
  std::vector<uint16_t> pixels;
  int width = 0, height = 0, x = 0, y = 0;
};

struct Scene {
  std::filesystem::path folder;
  std::unique_ptr<TSe_CachePicDB> cache;
  std::unique_ptr<TCY_WmgData> ground, wem;
  TFSceneData scenes;
  TFNpc npcs;
  std::unique_ptr<TMap> map;
  std::unique_ptr<TPlayer> player;
  TfMouse mouse;
  std::vector<Figure> figures;
  std::unique_ptr<Trole_show> missSet;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600);
};

// A sample frame as the world buffer shows it with neutral looks: the palette's colours in
// 5-6-5, entry 0 and the greens left out.
std::vector<uint16_t> Converted(const spritewriters::SpriteFrame& frame,
                                const std::array<uint32_t, 256>& palette) {
  std::vector<uint16_t> pixels;
  for (const uint8_t index : frame.Pixels) {
    const uint32_t rgb = palette[index];
    const bool clear = index == 0 || index >= 254 || rgb == 0x00FF00;
    pixels.push_back(clear ? 0
                           : static_cast<uint16_t>((rgb >> 19 & 31) << 11 | (rgb >> 10 & 63) << 5 |
                                                   (rgb >> 3 & 31)));
  }
  return pixels;
}

Scene& TheScene() {
  static Scene* scene = [] {
    auto* s = new Scene();
    s->folder = std::filesystem::temp_directory_path() / "client_bench_role_show";
    std::filesystem::create_directories(s->folder);
    platform::SetProgramFolder(s->folder);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    mapwriters::WriteSampleMaps(s->folder);
    spritewriters::WriteSampleSets(s->folder);
    datwriters::WriteSampleTables(s->folder);
    // The part file of the cache-miss run: more rows than a short-mode set has slots.
    std::vector<spritewriters::SpritePicture> rows;
    for (int row = 0; row < kMissRows; ++row) {
      spritewriters::SpritePicture picture;
      picture.Palette = spritewriters::SamplePalette();
      picture.Codes[12].push_back(spritewriters::FigureFrame(64, 120, row % 13, 4, 0, "M"));
      rows.push_back(std::move(picture));
    }
    platform::ReplaceFileAtomically(s->folder / "jma" / "miss.jma", spritewriters::MakeJma(rows));
    platform::ReplaceFileAtomically(s->folder / "jma" / "miss.jxa", spritewriters::MakeJxa(rows));

    s->cache = std::make_unique<TSe_CachePicDB>();
    CachePicDB = s->cache.get();
    s->cache->LoadArchive("pic\\map.Jmg");
    s->cache->LoadArchive("pic\\images_a01.Bmg");
    s->cache->LoadArchive("pic\\images_2.Bmg");
    s->ground = TCY_WmgData::Create("Data\\Ground.MMG");
    s->wem = TCY_WmgData::Create("Data\\Wem.MMG");
    GroundWmg = s->ground.get();
    WemWmg = s->wem.get();
    s->scenes.Templates = nullptr;
    s->scenes.ReadFile();
    FSceneData = &s->scenes;
    s->npcs.ReadFile();
    FNpc = &s->npcs;
    s->player = std::make_unique<TPlayer>();
    s->player->AreaKind = 1;
    g_Player = s->player.get();
    fMouse = &s->mouse;
    CreateHumManage();
    CreateRoleShows(0, 0);
    s->missSet = std::make_unique<Trole_show>("miss", 2);

    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    MapPlayer.SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    s->map = std::make_unique<TMap>();
    Map = s->map.get();
    s->map->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTownMap) + ".Map");
    s->map->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);

    const std::vector<spritewriters::SampleSet> sets = spritewriters::SampleSets();
    const uint16_t npcs[] = {10001, 10002, 12001, 14230};
    std::mt19937 random(11);
    for (int i = 0; i < kFigures; ++i) {
      Figure f;
      const int32_t x = int32_t(random() % 760) + 20, y = int32_t(random() % 520) + 60;
      const auto frame = static_cast<uint8_t>(8 + random() % 8);
      if (i % 2 == 0) {
        auto npc = std::make_unique<TMapNpc>(1501 + i);
        npc->LoadNpcLook(npcs[i / 2 % 4]);
        f.picture = npc->BodyLook + 1000;
        f.set = RoleShow("001");
        f.human = std::move(npc);
      } else {
        auto body = std::make_unique<TPlayers>(1 + i);
        body->BodyType = uint8_t(1 + i / 2 % 4);
        body->BodyLook = uint16_t(i / 8 % 2);
        for (uint8_t& digit : body->LookPattern) digit = uint8_t(random() % 9);
        f.picture = (body->BodyType + 1) * 1000 + body->BodyLook;
        f.set = RoleShow("00" + std::to_string(body->BodyType + 1));
        f.human = std::move(body);
      }
      f.human->ScreenX = x;
      f.human->ScreenY = y;
      f.human->Frame = frame;
      f.pointed = i % 3 == 0;
      // The frame the set draws for it, for the reference.
      uint8_t count = 0, counter = 0;
      f.set->DrawHuman(PackedTarget(s->frame.data(), 800, 600), f.picture, frame, count, counter,
                       *f.human, 1, 0, 1, 255, 0, 0);
      const spritewriters::SampleSet& source =
          f.set->Name() == "001" ? sets[0] : sets[size_t(f.human->BodyType)];
      const spritewriters::SpritePicture& picture = source.Rows[size_t(f.set->RowIndex(f.picture))];
      const TRoleFrame& selected = f.set->SelectedFrame();
      f.pixels = Converted(picture.Codes[size_t(f.set->SelectedCode())][0], picture.Palette);
      f.width = int(selected.Width);
      f.height = int(selected.Height);
      f.x = x - selected.CanvasWidth / 2 + selected.OffsetX;
      f.y = y - selected.CanvasHeight + selected.OffsetY + 32;
      s->figures.push_back(std::move(f));
    }
    return s;
  }();
  return *scene;
}

using bench_support::Measure;

void DrawFigures(Scene& s, const TDrawTarget& frame) {
  for (Figure& f : s.figures) {
    // A pointed figure has the mouse over its body.
    s.mouse.MouseX = f.pointed ? f.human->ScreenX : -1000;
    s.mouse.MouseY = f.pointed ? f.human->ScreenY - 30 : -1000;
    uint8_t count = 0;
    f.set->DrawHuman(frame, f.picture, f.human->Frame, count, f.human->FrameIndex, *f.human, 1, 0,
                     1, 255, 0, 0);
  }
}

void BM_BusyFrame(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    s.map->DrawGround(frame);
    s.map->DrawGroundObjectsByDepth(frame);
    DrawFigures(s, frame);
    benchmark::DoNotOptimize(s.frame.data());
  });
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

void BM_FiguresThroughDrawHuman(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    DrawFigures(s, frame);
    benchmark::DoNotOptimize(s.frame.data());
  });
}
BENCHMARK(BM_FiguresThroughDrawHuman)->Unit(benchmark::kMicrosecond);

// The same figures drawn the way the sets first drew them: every palette made afresh and
// blitted through the percent maps (the scalar level).
void BM_FiguresThroughDrawHumanFirstWayReference(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  const kx_detail::SimdLevel level = kx_detail::ActiveLevel();
  Trole_show::KeepPalettes = false;
  kx_detail::UseLevel(kx_detail::SimdLevel::kScalar);
  Measure(state, [&] {
    DrawFigures(s, frame);
    benchmark::DoNotOptimize(s.frame.data());
  });
  Trole_show::KeepPalettes = true;
  kx_detail::UseLevel(level);
}
BENCHMARK(BM_FiguresThroughDrawHumanFirstWayReference)->Unit(benchmark::kMicrosecond);

// The same figures with the kept palettes but no frame kept converted: how the sets drew
// before they kept frames.
void BM_FiguresWithoutKeptFramesReference(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Trole_show::KeepConvertedFrames = false;
  Measure(state, [&] {
    DrawFigures(s, frame);
    benchmark::DoNotOptimize(s.frame.data());
  });
  Trole_show::KeepConvertedFrames = true;
}
BENCHMARK(BM_FiguresWithoutKeptFramesReference)->Unit(benchmark::kMicrosecond);

void BM_ReferenceKeyedBlitsOfTheSameFrames(benchmark::State& state) {
  Scene& s = TheScene();
  const TDrawTarget frame = PackedTarget(s.frame.data(), 800, 600);
  Measure(state, [&] {
    for (const Figure& f : s.figures) {
      kx_Clipper_ColorKey_Blt(frame, PackedSource(f.pixels.data(), f.width, f.height), f.x, f.y,
                              {0, 0, f.width, f.height});
    }
    benchmark::DoNotOptimize(s.frame.data());
  });
}
BENCHMARK(BM_ReferenceKeyedBlitsOfTheSameFrames)->Unit(benchmark::kMicrosecond);

void BM_SelectFrameCacheHit(benchmark::State& state) {
  Scene& s = TheScene();
  Trole_show& set = *RoleShow("001");
  for (auto _ : state) benchmark::DoNotOptimize(set.SelectFrame(1001, 1, 12));
  (void)s;
}
BENCHMARK(BM_SelectFrameCacheHit);

void BM_ReferenceHashLookupOfTheSelectedFrame(benchmark::State& state) {
  Scene& s = TheScene();
  Trole_show& set = *RoleShow("001");
  set.SelectFrame(1001, 1, 12);
  // Keyed by picture, frame and code as the selection is.
  std::unordered_map<int64_t, TRoleFrame> frames;
  frames[(int64_t{1001} << 16) | (1 << 8) | 12] = set.SelectedFrame();
  for (int n = 0; n < 1000; ++n) frames[(int64_t{2000 + n} << 16) | 12] = set.SelectedFrame();
  const int64_t key = (int64_t{1001} << 16) | (1 << 8) | 12;
  for (auto _ : state) benchmark::DoNotOptimize(frames.find(key)->second);
  (void)s;
}
BENCHMARK(BM_ReferenceHashLookupOfTheSelectedFrame);

void BM_SelectFrameCacheMiss(benchmark::State& state) {
  Scene& s = TheScene();
  int row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.missSet->SelectFrame(1000 + row, 0, 12));
    row = (row + 1) % kMissRows;
  }
}
BENCHMARK(BM_SelectFrameCacheMiss);

void BM_ReferenceFileReadsOfTheSameParts(benchmark::State& state) {
  Scene& s = TheScene();
  // Each row's part size and place, from the part file's directory.
  std::string jma;
  if (!platform::ReadWholeFile(s.folder / "jma" / "miss.jma", jma)) {
    state.SkipWithError("no part file");
    return;
  }
  const auto u32 = [&](size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(jma[at + size_t(i)]);
    return value;
  };
  std::vector<std::pair<uint32_t, uint32_t>> parts;  // offset, size
  for (int row = 0; row < kMissRows; ++row) {
    const size_t entry = Trole_show::kHeaderBytes + size_t{Trole_show::kEntryBytes} * size_t(row);
    parts.emplace_back(u32(entry + 24), u32(entry + 20));
  }
  std::ifstream file(s.folder / "jma" / "miss.jma", std::ios::binary);
  std::vector<uint8_t> part;
  int row = 0;
  for (auto _ : state) {
    part.resize(parts[size_t(row)].second);
    file.clear();
    file.seekg(std::streamoff(parts[size_t(row)].first));
    file.read(reinterpret_cast<char*>(part.data()), std::streamsize(part.size()));
    benchmark::DoNotOptimize(part.data());
    row = (row + 1) % kMissRows;
  }
}
BENCHMARK(BM_ReferenceFileReadsOfTheSameParts);

}  // namespace
