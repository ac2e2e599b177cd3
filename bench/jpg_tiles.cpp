// Decoding the visible tiles of a tall background JPEG (1,600 x 2,400): one screen of
// 13 x 10 tiles of 64 x 64 at the bottom of the picture, the worst place, decoded
//   - tile by tile (one region decode per tile),
//   - band by band (one region decode per row of tiles),
//   - as one block (one region decode of the whole visible block; what the cache does),
// and the whole picture, beside libjpeg-turbo's own plain decode of the same picture to
// 24-bit and to 5-6-5 in the same run.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include "graphics/wb_jil.h"
#include "picwriters/pic_writers.h"

namespace {

constexpr int kWidth = 1600, kHeight = 2400, kTile = 64, kColumns = 13, kRows = 10;
constexpr int kFirstRow = kHeight / kTile - kRows;

const std::string& Picture() {
  static const std::string bytes =
      picwriters::MakeJpeg(kWidth, kHeight, picwriters::TestPattern(kWidth, kHeight), 3, 85);
  return bytes;
}

TIJL_JpgToBmp& Decoder() {
  static TIJL_JpgToBmp* jpg = [] {
    auto* d = new TIJL_JpgToBmp();
    d->OpenStream(Picture());
    return d;
  }();
  return *jpg;
}

void BM_ScreenPerTile(benchmark::State& state) {
  std::vector<uint16_t> tile(kTile * kTile);
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const int x = c * kTile, y = (kFirstRow + r) * kTile;
        Decoder().DecodeRect16(tile.data(), {x, y, x + kTile, y + kTile}, 0);
      }
    }
    benchmark::DoNotOptimize(tile.data());
  }
}
BENCHMARK(BM_ScreenPerTile)->Unit(benchmark::kMillisecond);

void BM_ScreenPerBand(benchmark::State& state) {
  std::vector<uint16_t> band(kColumns * kTile * kTile);
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r) {
      const int y = (kFirstRow + r) * kTile;
      Decoder().DecodeRect16(band.data(), {0, y, kColumns * kTile, y + kTile}, 0);
    }
    benchmark::DoNotOptimize(band.data());
  }
}
BENCHMARK(BM_ScreenPerBand)->Unit(benchmark::kMillisecond);

void BM_ScreenOneBlock(benchmark::State& state) {
  std::vector<uint16_t> block(kColumns * kTile * kRows * kTile);
  for (auto _ : state) {
    const int y = kFirstRow * kTile;
    Decoder().DecodeRect16(block.data(), {0, y, kColumns * kTile, y + kRows * kTile}, 0);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_ScreenOneBlock)->Unit(benchmark::kMillisecond);

void BM_ScrollOneNewTileRow(benchmark::State& state) {
  // Scrolling down by a tile row brings 13 new tiles at the bottom: one block decode.
  std::vector<uint16_t> band(kColumns * kTile * kTile);
  for (auto _ : state) {
    const int y = kHeight - kTile;
    Decoder().DecodeRect16(band.data(), {0, y, kColumns * kTile, kHeight}, 0);
    benchmark::DoNotOptimize(band.data());
  }
}
BENCHMARK(BM_ScrollOneNewTileRow)->Unit(benchmark::kMillisecond);

void BM_WholePicture16(benchmark::State& state) {
  std::vector<uint16_t> all(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    Decoder().DecodeRect16(all.data(), {0, 0, kWidth, kHeight}, 0);
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_WholePicture16)->Unit(benchmark::kMillisecond);

void BM_WholePictureBanded(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Decoder().DecodeBanded({0, 0, kWidth, kHeight}, 0));
}
BENCHMARK(BM_WholePictureBanded)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's plain whole-picture decode, no cropping or skipping.
void PlainDecode(J_COLOR_SPACE space, int bytesPerPixel, std::vector<uint8_t>& out) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  const std::string& bytes = Picture();
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = space;
  if (space == JCS_RGB565) info.dither_mode = JDITHER_NONE;
  jpeg_start_decompress(&info);
  const size_t stride = size_t(info.output_width) * bytesPerPixel;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

void BM_ReferenceLibjpegWhole24(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
  for (auto _ : state) {
    PlainDecode(JCS_EXT_BGR, 3, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReferenceLibjpegWhole24)->Unit(benchmark::kMillisecond);

void BM_ReferenceLibjpegWhole565(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 2);
  for (auto _ : state) {
    PlainDecode(JCS_RGB565, 2, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReferenceLibjpegWhole565)->Unit(benchmark::kMillisecond);

}  // namespace
