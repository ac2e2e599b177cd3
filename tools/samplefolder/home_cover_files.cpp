#include <cstdint>
#include <vector>

#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

namespace {

// The furniture painter's grid picture: a diamond outline on the key colour of its first
// pixel.
std::string GridPicture() {
  constexpr int kWidth = 60;
  constexpr int kHeight = 30;
  constexpr uint32_t kKey = 0x00FF00;
  constexpr uint32_t kLine = 0xF0F0F0;
  std::vector<uint32_t> rgb(static_cast<size_t>(kWidth * kHeight), kKey);
  for (int x = 0; x < kWidth; ++x) {
    const int d = x < kWidth / 2 ? x : kWidth - 1 - x;
    const int top = kHeight / 2 - d / 2;
    const int bottom = kHeight / 2 + d / 2;
    if (top >= 0) rgb[static_cast<size_t>(top * kWidth + x)] = kLine;
    if (bottom < kHeight) rgb[static_cast<size_t>(bottom * kWidth + x)] = kLine;
  }
  return picwriters::MakeBmp24(kWidth, kHeight, rgb);
}

}  // namespace

bool WriteHomeCoverFiles(const TSampleContext& context, std::string* error) {
  return WriteSampleFile(context, "Pic/Grid.bmp", GridPicture(), error);
}

}  // namespace samplefolder
