// Name lookup among 10,000 registered pictures and bitmap decoding, the picture cache's
// two hot paths outside drawing. References: a case-sensitive std::unordered_map lookup of
// the same names, and memcpy of the decoded size.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"

namespace {

constexpr int kPictures = 10000;

// 7919 shares no factor with 100000, so the 10,000 numbers are distinct and come out scattered
// rather than sorted: 13 gives 102947 and the name Pic_2947.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back("Pic_" + std::to_string(i * 7919 % 100000));
  return names;
}

void BM_GetPicIndex(benchmark::State& state) {
  // Built once and kept for the life of the process, because the library may call this function
  // several times while it settles the iteration count; registering the pictures again would
  // lengthen each call.
  static TSe_CachePicDB* cache = [] {
    auto* c = new TSe_CachePicDB();
    const std::string bmp = picwriters::MakeBmp24(1, 1, {0xFFFFFF});
    for (const std::string& name : Names()) c->RegisterBmpStream(bmp, name, false, 0);
    return c;
  }();
  const std::vector<std::string> names = Names();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache->GetPicIndex(names[i]));
    // Visits the names in registration order and wraps from 9999 to 0, so each lookup is of a
    // registered name.
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_GetPicIndex);

void BM_ReferenceUnorderedMapLookup(benchmark::State& state) {
  const std::vector<std::string> names = Names();
  std::unordered_map<std::string, int> map;
  for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], int(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(names[i]));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_ReferenceUnorderedMapLookup);

void BM_DecodeBmp(benchmark::State& state) {
  const int bits = int(state.range(0)), side = 256;
  std::vector<uint8_t> indexes(side * side);
  // 31 is odd, so any 256 pixels in a row use every palette entry once.
  for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = uint8_t(i * 31);
  std::vector<uint32_t> palette(256);
  // The mask keeps 24 bits, which matters for the last two entries: 254 * 0x010307 is 0x010100F2
  // and becomes 0x0100F2.
  for (int i = 0; i < 256; ++i) palette[i] = uint32_t(i * 0x010307) & 0xFFFFFF;
  const std::string file =
      bits == 8 ? picwriters::MakeBmp8(side, side, palette, indexes)
                : picwriters::MakeBmp24(side, side, picwriters::TestPattern(side, side));
  std::vector<uint16_t> pixels(side * side);
  for (auto _ : state) {
    DecodeBmp565(file, 0x00101010, pixels.data(), side, side);
    benchmark::DoNotOptimize(pixels.data());
  }
  // Counts the 16-bit output, 256 * 256 * 2 = 131072 bytes an iteration, whatever the file's
  // depth, so both depths compare directly with the memcpy below.
  state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 2);
}
BENCHMARK(BM_DecodeBmp)->Arg(8)->Arg(24);

void BM_ReferenceMemcpyOfDecodedSize(benchmark::State& state) {
  std::vector<uint16_t> from(256 * 256, 1), to(256 * 256);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 2);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 256 * 256 * 2);
}
BENCHMARK(BM_ReferenceMemcpyOfDecodedSize);

}  // namespace
