#pragma once
// Glyph bitmaps of random bits for the font engine of a benchmark: the drawing cost does not
// depend on their shapes.
#include <random>
#include <string>

#include "graphics/wb_tpu_chin.h"

namespace bench_support {

inline const TFontFiles& RandomFontFiles() {
  static const TFontFiles files = [] {
    std::mt19937 random(7);
    TFontFiles f{std::string(font_format::kNormalFileSize, '\0'),
                 std::string(font_format::kLargeFileSize, '\0')};
    for (std::string* file : {&f.Normal, &f.Large}) {
      for (char& b : *file) b = static_cast<char>(random() & random());
    }
    return f;
  }();
  return files;
}

}  // namespace bench_support
