// Drawing a 40-character line of mixed Big5 and ASCII text with the bitmap font, in
// characters per second: from the glyph pages (every glyph already rendered), and with
// every glyph rendered afresh (a new colour each time). The reference is the floor of
// the cached case: the same 40 page rectangles copied with the keyed blit alone.
#include <benchmark/benchmark.h>

#include <string>

#include "font_files.h"
#include "graphics/kx_draw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/big5_literal.h"

namespace {

const TFontFiles& Files() {
  return bench_support::RandomFontFiles();
}

// 20 double-byte characters and 20 single-byte ones.
const std::string kLine = std::string("你的隊伍已經出發，請"_b5) + "Lv.99 HP 1234/5678 !" +
                          std::string("在三十秒內到達城門口"_b5);

struct Frame : Twb_PlainPic {
  Frame() {
    SetSize(800, 600);
    std::fill_n(Pixels, 800 * 600, uint16_t{0});
  }
};

void BM_DrawTextCached(benchmark::State& state) {
  Twb_Chinese engine(Files(), 2, false, kFontTraditional);
  Frame frame;
  TTextStyle style;
  style.Effect = static_cast<int>(state.range(0));
  style.WrapWidth = 780;
  for (auto _ : state) {
    engine.DrawText(frame, 10, 100, kLine, style);
    benchmark::ClobberMemory();
  }
  state.counters["chars/s"] =
      benchmark::Counter(40.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTextCached)->Arg(kFontPlain)->Arg(kFontOutlined);

void BM_DrawTextRendering(benchmark::State& state) {
  Twb_Chinese engine(Files(), 2, false, kFontTraditional);
  Frame frame;
  TTextStyle style;
  style.Effect = kFontOutlined;
  style.WrapWidth = 780;
  style.Foreground = 1;
  for (auto _ : state) {
    engine.DrawText(frame, 10, 100, kLine, style);
    style.Foreground = static_cast<uint16_t>(style.Foreground % 0xFFFE + 1);
    benchmark::ClobberMemory();
  }
  state.counters["chars/s"] =
      benchmark::Counter(40.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTextRendering);

void BM_ReferenceKeyedBlits(benchmark::State& state) {
  Frame page;
  Frame frame;
  for (auto _ : state) {
    int x = 10;
    for (int i = 0; i < 40; ++i) {
      const int w = i % 2 == 0 ? 16 : 8;
      const TRect rect{(i % 20) * 18, (i / 20) * 17, (i % 20) * 18 + w, (i / 20) * 17 + 15};
      kx_Clipper_ColorKey_Blt(frame, page, x, 100, rect);
      x += w;
    }
    benchmark::ClobberMemory();
  }
  state.counters["chars/s"] =
      benchmark::Counter(40.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceKeyedBlits);

}  // namespace
