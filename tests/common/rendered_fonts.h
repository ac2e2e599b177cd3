#pragma once
// The bitmap font files that the font writer renders at build time from a free CJK font, for
// tests that must see real glyphs rather than solid blocks.
#include <cstdint>
#include <filesystem>

#include "graphics/wb_tpu_chin.h"

namespace testing_support {

// The folder the files are rendered into (as a program folder's font\ holds them).
std::filesystem::path RenderedFontFolder();

// The unscrambled files of one variant (kFontTraditional: the .twn pair, kFontSimplified:
// the .jpc pair). A missing or bad file fails the calling test and gives empty files.
TFontFiles RenderedFontFiles(uint16_t Variant = kFontTraditional);

}  // namespace testing_support
