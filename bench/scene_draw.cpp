// The scene's draw list and drawing pass, in one run:
//   - BuildDrawList with its stable sort for 1,500 scene figures and their pets, beside the
//     reference: a transcription of the original bubble sort (count - 1 passes, no early
//     exit) over the same listing, whose order is checked equal once before timing;
//   - a crowded frame of the sample town: ground, draw list and scene pass with 300 visible
//     figures in their outfit layers (counter share_of_30ms_frame), and the same with 1,500
//     figures, the scene's cap; beside the references: the same frames drawn the way the
//     sets first drew them (every layer's palette made afresh, blitted through the percent
//     maps of the scalar level), the same frames drawn with kept palettes but no frames kept
//     converted (the way before the sets kept frames), and the frame's ground alone;
//   - the crowded frame of 300 figures with a full ground table (255 things lying in the
//     view, drawn and hit-tested at their depth, the mouse over none), beside the same frame
//     without them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "datwriters/sample_tables.h"
#include "graphics/CY_WMG.h"
#include "graphics/kx_kernels.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/GdThingManage.h"
#include "mapwriters/sample_maps.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

constexpr int kCrowd = 300;

struct Town {
  std::unique_ptr<TSe_CachePicDB> cache;
  std::unique_ptr<TCY_WmgData> ground, wem;
  TFSceneData scenes;
  TFNpc npcs;
  TFItem items;
  std::unique_ptr<TMap> map;
  std::unique_ptr<TPlayer> player;
  TfMouse mouse;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600);
};

// The sample town with the sprite sets, the tables and the player at the entry.
Town& TheTown() {
  static Town* town = [] {
    auto* t = new Town();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "client_bench_scene_draw";
    std::filesystem::create_directories(folder);
    platform::SetProgramFolder(folder);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    mapwriters::WriteSampleMaps(folder);
    spritewriters::WriteSampleSets(folder);
    datwriters::WriteSampleTables(folder);
    t->cache = std::make_unique<TSe_CachePicDB>();
    CachePicDB = t->cache.get();
    for (const char* archive : {"pic\\map.Jmg", "pic\\images_a01.Bmg", "pic\\images_2.Bmg"})
      t->cache->LoadArchive(archive);
    t->ground = TCY_WmgData::Create("Data\\Ground.MMG");
    t->wem = TCY_WmgData::Create("Data\\Wem.MMG");
    GroundWmg = t->ground.get();
    WemWmg = t->wem.get();
    t->scenes.Templates = nullptr;
    t->scenes.ReadFile();
    FSceneData = &t->scenes;
    t->npcs.ReadFile();
    FNpc = &t->npcs;
    t->items.LoadFromFile();
    FItem = &t->items;
    FigureNeighbours.ItemOf = FigureItemOf;
    t->player = std::make_unique<TPlayer>();
    t->player->AreaKind = 1;
    t->player->Kind = kKindPlayer;
    g_Player = t->player.get();
    t->mouse.MouseX = -1000;
    t->mouse.MouseY = -1000;
    fMouse = &t->mouse;
    CreateHumManage();
    CreateRoleShows(0, 0);
    g_HumManage->SceneReady = 1;
    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    t->map = std::make_unique<TMap>();
    Map = t->map.get();
    t->map->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTownMap) + ".Map");
    t->map->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    t->player->SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    return t;
  }();
  return *town;
}

// Scene figures 1..count at random places of the view, each with a pet out when `pets`,
// and dressed in the sample outfit when `dressed`.
void FillScene(int count, bool pets, bool dressed) {
  std::mt19937 random(7);
  const int32_t viewX = Map ? Map->ViewX : 0, viewY = Map ? Map->ViewY : 0;
  for (int slot = 1; slot <= count; ++slot) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Kind = kKindOtherPlayer;
    figure->Id = 10000 + slot;
    figure->BodyType = static_cast<uint8_t>(1 + slot % 4);
    figure->HeadLook = static_cast<uint8_t>(slot % 2);
    figure->SetMapPosition(viewX + 20 + int32_t(random() % 760),
                           viewY + 60 + int32_t(random() % 520));
    figure->Frame = static_cast<uint8_t>(8 + random() % 8);
    if (dressed) {
      for (const uint16_t id :
           {datwriters::kSampleHat, datwriters::kSampleVest, datwriters::kSampleSword,
            datwriters::kSampleWristbands, datwriters::kSampleBoots}) {
        figure->Equip[FItem->GetEquipSlot(id)].ItemId = id;
      }
    }
    if (pets) {
      figure->CurPetSlot = 1;
      figure->Pets[1]->ScreenY = figure->ScreenY + 5;
    }
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
  }
  g_HumManage->TopIndex = count;
}

// The original sort: bubble passes over positions 1..count, swapping only greater depths.
void BubbleSort(std::vector<TDrawEntry>& list) {
  const size_t count = list.size() - 1;
  for (size_t r = 1; r < count; ++r) {
    for (size_t p = 1; p <= count - r; ++p) {
      if (list[p].Depth > list[p + 1].Depth) std::swap(list[p], list[p + 1]);
    }
  }
}

// The listing BuildDrawList sorts, made the same way: the player, the figures, their pets.
std::vector<TDrawEntry> Listing() {
  std::vector<TDrawEntry> list(1);
  list.push_back({0, kObjectPlayer, g_Player->ScreenY});
  for (int slot = 1; slot <= g_HumManage->TopIndex; ++slot)
    list.push_back({slot, kObjectHuman, SceneHuman(slot)->ScreenY});
  for (int slot = 1; slot <= g_HumManage->TopIndex; ++slot) {
    list.push_back({slot + 10, kObjectPet, SceneHuman(slot)->Pet(1)->ScreenY});
  }
  return list;
}

void SameOrderOrDie() {
  std::vector<TDrawEntry> reference = Listing();
  BubbleSort(reference);
  g_HumManage->BuildDrawList();
  for (int p = 1; p <= g_HumManage->DrawCount; ++p) {
    const TDrawEntry& e = g_HumManage->DrawEntry(p);
    const TDrawEntry& r = reference[static_cast<size_t>(p)];
    if (e.Index != r.Index || e.Kind != r.Kind || e.Depth != r.Depth) {
      std::fprintf(stderr, "the draw list's order differs from the bubble sort at %d\n", p);
      std::abort();
    }
  }
}

void BM_BuildDrawList1500(benchmark::State& state) {
  TheTown();
  Map = nullptr;  // figures and pets only
  FillScene(kSceneHumans, true, false);
  SameOrderOrDie();
  for (auto _ : state) {
    g_HumManage->BuildDrawList();
    benchmark::DoNotOptimize(g_HumManage->DrawCount);
  }
  Map = TheTown().map.get();
}
BENCHMARK(BM_BuildDrawList1500)->Unit(benchmark::kMicrosecond);

void BM_BubbleSortReference1500(benchmark::State& state) {
  TheTown();
  Map = nullptr;
  FillScene(kSceneHumans, true, false);
  const std::vector<TDrawEntry> listing = Listing();
  for (auto _ : state) {
    std::vector<TDrawEntry> list = listing;
    BubbleSort(list);
    benchmark::DoNotOptimize(list.data());
  }
  Map = TheTown().map.get();
}
BENCHMARK(BM_BubbleSortReference1500)->Unit(benchmark::kMicrosecond);

// How the crowded frame is drawn: as the sets draw now; with kept palettes but no frames
// kept converted (before the sets kept frames); or the first way, with a palette made for
// every layer and the percent maps.
enum class Way { kNow, kWithoutKeptFrames, kFirst };

void CrowdedFrame(benchmark::State& state, int count, Way way) {
  Town& t = TheTown();
  g_HumManage->FreeAll();
  FillScene(count, false, true);
  const TDrawTarget frame = PackedTarget(t.frame.data(), 800, 600);
  const kx_detail::SimdLevel level = kx_detail::ActiveLevel();
  Trole_show::KeepPalettes = way != Way::kFirst;
  Trole_show::KeepConvertedFrames = way == Way::kNow;
  if (way == Way::kFirst) kx_detail::UseLevel(kx_detail::SimdLevel::kScalar);
  bench_support::Measure(state, [&] {
    t.map->DrawGround(frame);
    g_HumManage->BuildDrawList();
    g_HumManage->DrawScene(frame);
    benchmark::DoNotOptimize(t.frame.data());
  });
  Trole_show::KeepPalettes = true;
  Trole_show::KeepConvertedFrames = true;
  kx_detail::UseLevel(level);
}

void BM_CrowdedFrame300(benchmark::State& state) {
  CrowdedFrame(state, kCrowd, Way::kNow);
}
BENCHMARK(BM_CrowdedFrame300)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame300WithoutKeptFramesReference(benchmark::State& state) {
  CrowdedFrame(state, kCrowd, Way::kWithoutKeptFrames);
}
BENCHMARK(BM_CrowdedFrame300WithoutKeptFramesReference)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame300FirstWayReference(benchmark::State& state) {
  CrowdedFrame(state, kCrowd, Way::kFirst);
}
BENCHMARK(BM_CrowdedFrame300FirstWayReference)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame1500(benchmark::State& state) {
  CrowdedFrame(state, kSceneHumans, Way::kNow);
}
BENCHMARK(BM_CrowdedFrame1500)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame1500WithoutKeptFramesReference(benchmark::State& state) {
  CrowdedFrame(state, kSceneHumans, Way::kWithoutKeptFrames);
}
BENCHMARK(BM_CrowdedFrame1500WithoutKeptFramesReference)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame1500FirstWayReference(benchmark::State& state) {
  CrowdedFrame(state, kSceneHumans, Way::kFirst);
}
BENCHMARK(BM_CrowdedFrame1500FirstWayReference)->Unit(benchmark::kMillisecond);

// The crowded frame of 300 figures with (or without) 255 things on the ground: their
// pictures go to the display's back surface, as in the game.
void CrowdedFrameWithGround(benchmark::State& state, bool things) {
  Town& t = TheTown();
  g_HumManage->FreeAll();
  FillScene(kCrowd, false, true);
  Twb_PlainPic back;
  back.SetSize(800, 600);
  TPicDisplay display;
  display.BackSurface = &back;
  t.cache->SetDXDraw(&display);
  UIDisplay = {&back, true, false};
  TSe_HInputDevice input;
  input.MouseX = -1000;
  input.MouseY = -1000;
  InputDevice = &input;
  TGdThingManage ground;
  GdThingManage = &ground;
  JoinGroundSeams();
  std::mt19937 random(11);
  const int32_t viewX = Map->ViewX, viewY = Map->ViewY;
  const uint16_t ids[] = {datwriters::kSampleHerb, datwriters::kSampleOre,
                          datwriters::kSampleChest};
  for (int i = 1; things && i < kGroundSlots; ++i) {
    const int32_t x = viewX + 20 + int32_t(random() % 760);
    const int32_t y = viewY + 60 + int32_t(random() % 520);
    if (i % 5 == 0) {
      ground.AddMoney(int32_t(random() % 200000), x, y, false);
    } else {
      ground.AddItem(ids[i % 3], x, y, 0, 0);
    }
  }
  const TDrawTarget frame = PackedTarget(t.frame.data(), 800, 600);
  bench_support::Measure(state, [&] {
    t.map->DrawGround(frame);
    g_HumManage->BuildDrawList();
    g_HumManage->DrawScene(frame);
    benchmark::DoNotOptimize(t.frame.data());
    benchmark::DoNotOptimize(back.Pixels);
  });
  FigureNeighbours.EachGroundItem = nullptr;
  FigureNeighbours.RenderGroundItem = nullptr;
  FigureNeighbours.UpdateGroundLights = nullptr;
  GdThingManage = nullptr;
  InputDevice = nullptr;
  UIDisplay = {};
  t.cache->SetDXDraw(nullptr);
}

void BM_CrowdedFrame300WithGroundThings(benchmark::State& state) {
  CrowdedFrameWithGround(state, true);
}
BENCHMARK(BM_CrowdedFrame300WithGroundThings)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrame300NoGroundThingsReference(benchmark::State& state) {
  CrowdedFrameWithGround(state, false);
}
BENCHMARK(BM_CrowdedFrame300NoGroundThingsReference)->Unit(benchmark::kMillisecond);

void BM_GroundAloneReference(benchmark::State& state) {
  Town& t = TheTown();
  const TDrawTarget frame = PackedTarget(t.frame.data(), 800, 600);
  bench_support::Measure(state, [&] {
    t.map->DrawGround(frame);
    benchmark::DoNotOptimize(t.frame.data());
  });
}
BENCHMARK(BM_GroundAloneReference)->Unit(benchmark::kMillisecond);

}  // namespace
