// The drawing library side by side with SDL2's own blitters on the same 16-bit sprites and
// the same 800 x 600 frame, and the frame copy beside memcpy. The paired benchmarks time
// both sides in every iteration and report the ratio as a counter:
//   keyed_vs_sdl_rle   SDL2's RLE-accelerated colour-key blit time / ours (target >= 1)
//   light_vs_sdl_mod   SDL2's colour-key blit with alpha modulation / our light blit
//                      (target >= 10)
//   copy_vs_memcpy     our frame copy / memcpy of the frame (target <= 1.1)
//   fill_vs_sdl_blend  SDL2's alpha-modulated blit of a solid frame / our alpha fill of the
//                      frame (no target; the reference in the same run)
//   reduce_vs_sdl_scaled  SDL2's nearest-pixel scaled blit / our grown still picture (no
//                      target; the reference in the same run)
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/kx_draw.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kSpriteW = 80, kSpriteH = 112, kSprites = 24;

// A figure-like sprite: an upright ellipse of varied colours with a few key holes, about
// half of its box opaque, like the characters and effects drawn every frame.
std::vector<uint16_t> MakeSprite(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint16_t> px(kSpriteW * kSpriteH, 0);
  for (int y = 0; y < kSpriteH; ++y) {
    for (int x = 0; x < kSpriteW; ++x) {
      const double dx = (x - kSpriteW / 2.0) / (kSpriteW / 2.0);
      const double dy = (y - kSpriteH / 2.0) / (kSpriteH / 2.0);
      if (dx * dx + dy * dy >= 0.85 || rng() % 29 == 0) continue;
      px[y * kSpriteW + x] = static_cast<uint16_t>(1 + rng() % 0xFFFE);
    }
  }
  return px;
}

struct Scene {
  Scene() : frame(kW * kH), copy(kW * kH) {
    std::mt19937 rng(3);
    for (auto& p : frame) p = static_cast<uint16_t>(rng());
    for (int i = 0; i < 4; ++i) sprites.push_back(MakeSprite(100 + i));
    for (int i = 0; i < kSprites; ++i) {
      // Spread over the frame, a few reaching past its edges.
      positions.push_back({static_cast<int>(rng() % (kW + kSpriteW)) - kSpriteW / 2,
                           static_cast<int>(rng() % (kH + kSpriteH)) - kSpriteH / 2});
    }
    frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kW, kH, 16, kW * 2,
                                                      SDL_PIXELFORMAT_RGB565);
    for (auto& s : sprites) {
      SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormatFrom(s.data(), kSpriteW, kSpriteH, 16,
                                                              kSpriteW * 2, SDL_PIXELFORMAT_RGB565);
      SDL_SetColorKey(keyed, SDL_TRUE, 0);
      sdlKeyed.push_back(keyed);

      SDL_Surface* rle = SDL_CreateRGBSurfaceWithFormatFrom(s.data(), kSpriteW, kSpriteH, 16,
                                                            kSpriteW * 2, SDL_PIXELFORMAT_RGB565);
      SDL_SetColorKey(rle, SDL_TRUE, 0);
      SDL_SetSurfaceRLE(rle, 1);
      sdlRle.push_back(rle);

      SDL_Surface* mod = SDL_CreateRGBSurfaceWithFormatFrom(s.data(), kSpriteW, kSpriteH, 16,
                                                            kSpriteW * 2, SDL_PIXELFORMAT_RGB565);
      SDL_SetColorKey(mod, SDL_TRUE, 0);
      SDL_SetSurfaceBlendMode(mod, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(mod, 15);
      sdlMod.push_back(mod);
    }
    copySurface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    // The alpha fill's colour as a whole frame, laid over with the same weight.
    shade = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_FillRect(shade, nullptr, SDL_MapRGB(shade->format, 40, 40, 40));
    SDL_SetSurfaceBlendMode(shade, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(shade, 200);
    // The RLE form is made by the first blit; make it before anything is timed.
    SdlBlitAll(sdlRle);
  }
  ~Scene() {
    for (auto* list : {&sdlKeyed, &sdlRle, &sdlMod}) {
      for (SDL_Surface* s : *list) SDL_FreeSurface(s);
    }
    SDL_FreeSurface(frameSurface);
    SDL_FreeSurface(copySurface);
    SDL_FreeSurface(shade);
  }

  void KeyedAll() {
    for (size_t i = 0; i < positions.size(); ++i) {
      kx_Clipper_ColorKey_Blt(Frame(), Sprite(i), positions[i].x, positions[i].y,
                              {0, 0, kSpriteW, kSpriteH});
    }
  }
  void LightAll() {
    for (size_t i = 0; i < positions.size(); ++i) {
      kx_Clipper_LightAlpha_ColorKey_Blt(Frame(), Sprite(i), positions[i].x, positions[i].y,
                                         {0, 0, kSpriteW, kSpriteH}, 15);
    }
  }
  void SdlBlitAll(const std::vector<SDL_Surface*>& list) {
    for (size_t i = 0; i < positions.size(); ++i) {
      SDL_Rect at{positions[i].x, positions[i].y, kSpriteW, kSpriteH};
      SDL_BlitSurface(list[i % list.size()], nullptr, frameSurface, &at);
    }
  }
  void FrameCopy() {
    kx_Normal_Blt(PackedTarget(copy.data(), kW, kH), Frame(), 0, 0, {0, 0, kW, kH});
  }
  TDrawTarget Frame() { return PackedTarget(frame.data(), kW, kH); }
  TDrawSource Sprite(size_t i) const {
    return PackedSource(sprites[i % sprites.size()].data(), kSpriteW, kSpriteH);
  }
  void Memcpy() { std::memcpy(copy.data(), frame.data(), sizeof(uint16_t) * kW * kH); }
  void AlphaFill() { kx_Clipper_Alpha_Fill(Frame(), {0, 0, kW, kH}, kx_ARGB(200, 40, 40, 40)); }
  void SdlShade() { SDL_BlitSurface(shade, nullptr, frameSurface, nullptr); }
  // The shrunk view (440 x 330 from 180, 135) grown back onto the whole frame.
  void Reduce() {
    kx_Reduce_Blt(PackedTarget(copy.data(), kW, kH), Frame(), {0, 0, kW, kH}, {180, 135, 620, 465});
  }
  void SdlScaled() {
    SDL_Rect view{180, 135, 440, 330};
    SDL_BlitScaled(frameSurface, &view, copySurface, nullptr);
  }

  struct Point {
    int x, y;
  };
  std::vector<uint16_t> frame, copy;
  std::vector<std::vector<uint16_t>> sprites;
  std::vector<Point> positions;
  SDL_Surface* frameSurface = nullptr;
  SDL_Surface* copySurface = nullptr;
  SDL_Surface* shade = nullptr;
  std::vector<SDL_Surface*> sdlKeyed, sdlRle, sdlMod;
};

Scene& TheScene() {
  static Scene scene;
  kx_Init(0);
  return scene;
}

// Times `ours` and `reference` alternately in every iteration; reports both per call and
// reference / ours (or ours / reference with `oursOverReference`) as `ratioName`.
template <typename Ours, typename Reference>
void Paired(benchmark::State& state, const char* ratioName, bool oursOverReference, Ours ours,
            Reference reference) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, referenceTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    reference();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    referenceTime += t2 - t1;
    benchmark::ClobberMemory();
  }
  const double o = std::chrono::duration<double, std::micro>(oursTime).count();
  const double r = std::chrono::duration<double, std::micro>(referenceTime).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = o / n;
  state.counters["ref_us"] = r / n;
  state.counters[ratioName] = oursOverReference ? o / r : r / o;
}

void BM_KeyedVsSdlRleKeyed(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "keyed_vs_sdl_rle", false, [&] { s.KeyedAll(); }, [&] { s.SdlBlitAll(s.sdlRle); });
}
BENCHMARK(BM_KeyedVsSdlRleKeyed);

void BM_KeyedVsSdlKeyed(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "keyed_vs_sdl", false, [&] { s.KeyedAll(); }, [&] { s.SdlBlitAll(s.sdlKeyed); });
}
BENCHMARK(BM_KeyedVsSdlKeyed);

void BM_LightVsSdlAlphaModKeyed(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "light_vs_sdl_mod", false, [&] { s.LightAll(); }, [&] { s.SdlBlitAll(s.sdlMod); });
}
BENCHMARK(BM_LightVsSdlAlphaModKeyed);

void BM_FrameCopyVsMemcpy(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "copy_vs_memcpy", true, [&] { s.FrameCopy(); }, [&] { s.Memcpy(); });
}
BENCHMARK(BM_FrameCopyVsMemcpy);

void BM_AlphaFillFrameVsSdlBlend(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "fill_vs_sdl_blend", false, [&] { s.AlphaFill(); }, [&] { s.SdlShade(); });
}
BENCHMARK(BM_AlphaFillFrameVsSdlBlend);

void BM_ReduceStillToFrameVsSdlScaled(benchmark::State& state) {
  Scene& s = TheScene();
  Paired(
      state, "reduce_vs_sdl_scaled", false, [&] { s.Reduce(); }, [&] { s.SdlScaled(); });
}
BENCHMARK(BM_ReduceStillToFrameVsSdlScaled);

}  // namespace
