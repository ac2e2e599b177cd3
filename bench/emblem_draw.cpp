// The organisation emblems over the name plates, as the scene draws them every frame: 150
// figures of 20 organisations into the 800 x 600 frame, each emblem unpacked once into its
// colours and kept (ours), beside unpacking the emblem's nibbles again for every figure with
// DrawEnsignToBuffer (the reference). The set-up asserts that both draw the same frame.
//   unpack_vs_ours   the per-figure unpacking's time / ours
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "graphics/draw_target.h"
#include "guild/CY_Organ.h"
#include "guild/se_EnsignType.h"

namespace {

constexpr int kOrganisations = 20;
constexpr int kFigures = 150;

struct TPlate {
  int Index;
  int32_t X, Y;
};

void BM_EmblemDraw(benchmark::State& state) {
  TCY_OrganManage organ;
  for (int o = 0; o < kOrganisations; ++o) {
    TEnsign ensign = BlankEnsign();
    for (int i = 0; i < kEnsignPixels; ++i)
      SetEnsignPixel(ensign, i, static_cast<uint8_t>((i / 24 + i % 24 + o) % 16));
    organ.EnsignList.push_back({o + 1, ensign, 1});
  }
  std::vector<TPlate> plates;
  for (int f = 0; f < kFigures; ++f)
    plates.push_back({f % kOrganisations, (f * 53) % 820 - 10, (f * 37) % 640});
  std::vector<uint16_t> ours(800 * 600, 0), reference(800 * 600, 0);
  const TDrawTarget oursTarget{ours.data(), 800, 600, 1600};
  const auto drawOurs = [&] {
    for (const TPlate& p : plates) organ.DrawOrganEmblem(p.Index, p.X, p.Y, oursTarget);
  };
  const auto drawReference = [&] {
    for (const TPlate& p : plates)
      DrawEnsignToBuffer(800, 600, organ.EnsignList[static_cast<size_t>(p.Index)].Ensign,
                         p.Y - kEnsignSide, p.X - kEnsignSide / 2, 1600, reference.data());
  };
  drawOurs();
  drawReference();
  if (ours != reference) {
    state.SkipWithError("the two drawings differ");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{};
  Clock::duration referenceTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    drawOurs();
    benchmark::DoNotOptimize(ours.data());
    const auto t1 = Clock::now();
    drawReference();
    benchmark::DoNotOptimize(reference.data());
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    referenceTime += t2 - t1;
  }
  const double o = std::chrono::duration<double, std::micro>(oursTime).count();
  const double r = std::chrono::duration<double, std::micro>(referenceTime).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["ours_us"] = o / frames;
  state.counters["unpack_us"] = r / frames;
  state.counters["unpack_vs_ours"] = r / o;
}
BENCHMARK(BM_EmblemDraw)->Unit(benchmark::kMillisecond);

}  // namespace
