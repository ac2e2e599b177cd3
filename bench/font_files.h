#pragma once
// Glyph bitmaps of random bits for the font engine of a benchmark: the drawing cost does not
// depend on their shapes.
#include <algorithm>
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

// The same, but for two glyphs that every font draws alike and that the engine draws by their
// shapes: the space blank (nothing to draw) and the underscore a line along the bottom row
// (an underline is drawn as runs of it), as the sample folder's font has them. For text with
// spaces and underlines, such as chat lines with links.
inline const TFontFiles& RandomFontFilesWithPlainSpaceAndUnderscore() {
  static const TFontFiles files = [] {
    TFontFiles f = RandomFontFiles();
    const auto ascii = [&f](char code) {
      return f.Normal.begin() + code * static_cast<int>(font_format::kNormalAsciiBytes);
    };
    std::fill_n(ascii(' '), font_format::kNormalAsciiBytes, '\0');
    std::fill_n(ascii('_'), font_format::kNormalAsciiBytes, '\0');
    ascii('_')[font_format::kNormalHeight - 1] = static_cast<char>(0xFE);
    return f;
  }();
  return files;
}

}  // namespace bench_support
