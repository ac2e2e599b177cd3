// The treasure light that the timed event leaves where its NPC hopped: a strip of eleven
// rows, a golden glow that swells and fades, read from the skill lights' folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

bool WriteEventLightFiles(const TSampleContext& context, std::string* error) {
  constexpr int kSize = 32;
  constexpr int kRows = 11;
  std::vector<uint32_t> rgb(static_cast<size_t>(kSize) * kSize * kRows, 0);
  for (int row = 0; row < kRows; ++row) {
    // Largest in the middle row.
    const double radius = 4.0 + 10.0 * (1.0 - std::abs(row - 5) / 5.0);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const double d = std::hypot(x - kSize / 2 + 0.5, y - kSize / 2 + 0.5);
        if (d > radius) continue;
        const double glow = 1.0 - d / (radius + 1);
        const auto level = [glow](int full) {
          return static_cast<uint32_t>(std::clamp(static_cast<int>(full * glow), 8, 255));
        };
        rgb[static_cast<size_t>((row * kSize + y) * kSize + x)] =
            level(255) << 16 | level(215) << 8 | level(60);
      }
    }
  }
  return WriteSampleFile(context, "SkillLight/S10061.bmp",
                         picwriters::MakeBmp24(kSize, kSize * kRows, rgb), error);
}

}  // namespace samplefolder
