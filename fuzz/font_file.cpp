// The font files and the texts drawn with them. A file's bytes carry no structure beyond
// its size (every glyph lies at a fixed offset), so the input is tried as both files,
// which must be refused or read, and then drawn as text, with the parameters taken from
// its first bytes, in every size: any bytes must stay within the surfaces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "graphics/wb_tpu_chin.h"

namespace {

namespace ff = font_format;

// Files of random bits, decoded once.
const TFontFiles& Files() {
  static const TFontFiles files = [] {
    std::mt19937 random(11);
    std::string normal(ff::kNormalFileSize, '\0');
    std::string large(ff::kLargeFileSize, '\0');
    for (std::string* file : {&normal, &large}) {
      for (char& b : *file) b = static_cast<char>(random());
    }
    TFontFiles decoded;
    DecodeFontFiles(std::move(normal), std::move(large), ff::kDefaultXorKey, decoded);
    return decoded;
  }();
  return files;
}

// One engine per video tier and pixel format, kept across inputs so that their slots
// fill up and get replaced.
Twb_Chinese& Engine(int tier, bool pixel555) {
  static std::array<std::unique_ptr<Twb_Chinese>, 6> engines;
  auto& engine = engines[tier * 2 + (pixel555 ? 1 : 0)];
  if (!engine) engine = std::make_unique<Twb_Chinese>(Files(), tier, pixel555, kFontTraditional);
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TFontFiles refused;
  DecodeFontFiles(std::string(input), std::string(input), ff::kDefaultXorKey, refused);

  auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t{0}; };
  const uint8_t flags = byte(0);
  Twb_Chinese& engine = Engine(flags % 3, (flags & 4) != 0);
  static Twb_PlainPic surface;
  if (surface.Width == 0) surface.SetSize(64, 40);
  const int x = static_cast<int8_t>(byte(1)) / 2;
  const int y = static_cast<int8_t>(byte(2)) / 4;
  TTextStyle style;
  style.WrapWidth = byte(3);
  style.Transparent = (flags & 16) != 0;
  style.Effect = (flags >> 5) % 4;  // 3 is no effect of ours: drawn as plain without fill
  style.Underline = byte(4) % 3;
  style.Bold = (flags & 8) != 0;
  style.Background = flags;
  engine.DrawText(surface, x, y, input, style);
  style.Size = TTextSize::Medium;
  style.LineHeight = 20;
  style.Foreground = flags;
  style.Background = 0;
  engine.DrawText(surface, x, y, input, style);
  style.Size = TTextSize::Large;
  style.LineHeight = 26;
  style.Foreground = 0xFFFF;
  style.Background = 0;
  engine.DrawText(surface, x, y, input, style);
  return 0;
}
