// The scene effects' heaviest frames, each beside the 30 ms frame (the counter
// share_of_30ms_frame), against the reference in the same run: a plain copy (memcpy) of the
// 800 x 600 16-bit frame.
//   - rain: the darkening of the whole frame, 200 drops (falling ones and splashes) stepped and
//     drawn, and a lightning flash;
//   - snow: 100 flakes stepped, swayed and drawn.
// The fake clock stands still between frames, so the particles keep their places and every
// frame costs the same.
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "datwriters/dat_writers.h"
#include "effectwriters/effect_pictures.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "world/AC_SceneData.h"
#include "world/FT_SceneEffect.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint16_t kSnowScene = 20002, kRainScene = 20004;

struct Effects {
  std::filesystem::path folder;
  platform::FakeClock clock;
  std::unique_ptr<TSe_CachePicDB> cache;
  TFSceneData scenes;
  std::unique_ptr<TFT_EffectManage> rain, snow;  // made on the fake clock
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600, 0x4210);
  std::vector<uint16_t> copy = std::vector<uint16_t>(size_t{800} * 600, 0);
  TDrawTarget Target() { return PackedTarget(frame.data(), 800, 600); }
};

Effects& TheEffects() {
  static Effects* effects = [] {
    auto* e = new Effects();
    platform::SetClock(&e->clock);
    e->rain = std::make_unique<TFT_EffectManage>();
    e->snow = std::make_unique<TFT_EffectManage>();
    e->folder = std::filesystem::temp_directory_path() / "client_bench_scene_effects";
    std::filesystem::create_directories(e->folder / "pic");
    platform::SetProgramFolder(e->folder);
    platform::ReplaceFileAtomically(e->folder / "pic/effects.Bmg",
                                    picwriters::MakeArchive(effectwriters::SampleEffectPictures()));
    e->cache = std::make_unique<TSe_CachePicDB>();
    CachePicDB = e->cache.get();
    e->cache->LoadArchive("pic\\effects.Bmg");
    e->cache->LoadNames(effectwriters::SampleEffectPictureNames(), kMrgBmp, false, 0);

    TSceneRecord house, snow, rain;
    house.Id = kHouseTemplateScene;
    snow.Id = kSnowScene;
    snow.EffectKind = 2;
    rain.Id = kRainScene;
    rain.EffectKind = 4;
    e->scenes.Templates = nullptr;
    e->scenes.Load(datwriters::MakeSceneDat({house, snow, rain}));
    FSceneData = &e->scenes;

    // Rain for three seconds: its drops falling and splashing.
    MapPlayer.SetScene(kRainScene);
    for (int frame = 0; frame < 100; ++frame) {
      e->clock.Advance(30);
      e->rain->DrawEffectsBack(0, e->Target());
      e->rain->DrawEffectsFront(0, e->Target());
    }
    // The few slots free at this moment get a drop too; every tick is now, so that with the
    // clock standing still the drops neither move nor retire.
    for (scene_effect::TRain& drop : e->rain->Drops) {
      if (!drop.Active) drop.Spawn(TPoint{});
      drop.Active = true;
      drop.Tick = e->clock.GetTickCount();
    }
    // A hundred flakes over the screen.
    for (scene_effect::TSnow& flake : e->snow->Flakes) {
      flake.Spawn(TPoint{});
      flake.Active = true;
      flake.Y = static_cast<int32_t>(e->clock.Random(560));
    }
    return e;
  }();
  return *effects;
}

using bench_support::Measure;

void BM_RainFrame(benchmark::State& state) {
  Effects& e = TheEffects();
  MapPlayer.SetScene(kRainScene);
  int drops = 0;
  for (const auto& drop : e.rain->Drops) drops += drop.Active ? 1 : 0;
  state.counters["drops"] = drops;
  Measure(state, [&] {
    e.rain->DrawEffectsBack(0, e.Target());
    e.clock.ScriptRandom({0});  // the flash
    e.rain->DrawEffectsFront(0, e.Target());
    benchmark::DoNotOptimize(e.frame.data());
  });
}
BENCHMARK(BM_RainFrame)->Unit(benchmark::kMicrosecond);

void BM_SnowFrame(benchmark::State& state) {
  Effects& e = TheEffects();
  MapPlayer.SetScene(kSnowScene);
  Measure(state, [&] {
    e.snow->DrawEffectsBack(0, e.Target());
    e.snow->DrawEffectsFront(0, e.Target());
    benchmark::DoNotOptimize(e.frame.data());
  });
}
BENCHMARK(BM_SnowFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceFrameCopy(benchmark::State& state) {
  Effects& e = TheEffects();
  Measure(state, [&] {
    std::memcpy(e.copy.data(), e.frame.data(), e.frame.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(e.copy.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_ReferenceFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
