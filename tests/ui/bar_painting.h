#pragma once
// Pictures and paintings of bars (the progress bar and the scroll bar), in either
// orientation: a picture is given along and across the bar (horizontal pictures are the
// vertical ones transposed), made of an end piece at each end and a middle between, each
// part in its own colour per state version, and every tiled middle marks its first row (or
// column) white, so that a painting of the drawing rules shows a piece drawn from the wrong
// place, version or offset.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ui_harness.h"

namespace ui_test {

inline constexpr uint32_t kBarMarkRgb = 0xFFFFFF;

// Registers a picture AlongSize long and AcrossSize wide per version, Versions side by side
// across (vertical: columns, horizontal: rows), with end pieces of End; Rgb(part, version)
// colours part 0 (the start), 1 (the middle) and 2 (the end).
inline void AddBarPicture(testing_support::UIHarness& h, const std::string& name, bool vertical,
                          int32_t alongSize, int32_t acrossSize, int versions, int32_t end,
                          const std::function<uint32_t(int, int)>& rgb) {
  const int32_t w = vertical ? acrossSize * versions : alongSize;
  const int32_t ht = vertical ? alongSize : acrossSize * versions;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * ht);
  for (int32_t y = 0; y < ht; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t along = vertical ? y : x;
      const int version = (vertical ? x : y) / acrossSize;
      const int part = along < end ? 0 : along < alongSize - end ? 1 : 2;
      pixels[static_cast<size_t>(y) * w + x] =
          part == 1 && along == end ? kBarMarkRgb : rgb(part, version);
    }
  }
  h.AddPicture(name, w, ht, pixels);
}

// Paints pieces given along and across a bar at Pos of the screen.
struct BarPainter {
  testing_support::Painting& p;
  bool vertical;
  TPoint pos;

  void Fill(int32_t along, int32_t across, int32_t alongSize, int32_t acrossSize,
            uint32_t rgb) const {
    const TRect r = vertical ? Bounds(pos.X + across, pos.Y + along, acrossSize, alongSize)
                             : Bounds(pos.X + along, pos.Y + across, alongSize, acrossSize);
    p.Fill(r, testing_support::UIHarness::PixelOf(rgb));
  }
  // Tile-long pieces from Start over Span: whole ones, then the start of one, each with its
  // white first row.
  void Tiled(int32_t start, int32_t span, int32_t tile, int32_t across, int32_t acrossSize,
             uint32_t rgb) const {
    for (int32_t at = 0; at < span; at += tile) {
      Fill(start + at, across, std::min(tile, span - at), acrossSize, rgb);
      Fill(start + at, across, 1, acrossSize, kBarMarkRgb);
    }
  }
};

}  // namespace ui_test
