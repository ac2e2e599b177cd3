// The toolkit's drawing entry points draw near each edge and corner of a small back
// surface and far past it: no pixel outside it may change.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/guarded_target.h"
#include "graphics/wb_tpu_chin.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

namespace draw_guard_test {

namespace {

using testing_support::ExpectDrawsStayInside;

// The surface is smaller than some of the shapes: from {-4, -3} the 40 x 25 fill spans x -4 to 36
// and y -3 to 22, so it has to be cut on all four sides.
constexpr int kWidth = 30, kHeight = 20;

// {kWidth, kHeight} is the first point past the last column and row, and the 90000s do not fit in
// 16 bits, so a clip that narrows coordinates too early would show up here.
constexpr TPoint kPositions[] = {{-4, -3},
                                 {kWidth - 2, -5},
                                 {-6, kHeight - 1},
                                 {kWidth - 1, kHeight - 2},
                                 {kWidth / 2, kHeight / 2},
                                 {kWidth, kHeight},
                                 {-90000, 4},
                                 {3, 90000}};

struct EntryPoint {
  std::string name;
  std::function<void(const TDrawTarget&, TPoint)> draw;
};

TEST(DrawGuard, NoToolkitDrawWritesOutsideASmallSurface) {
  const TFontFiles files{std::string(font_format::kNormalFileSize, '\xFF'),
                         std::string(font_format::kLargeFileSize, '\xFF')};
  Twb_Chinese font(files, 0, false, kFontTraditional);
  Twb_MemSur back;
  const std::vector<EntryPoint> entries = {
      {"AlphaFillRect",
       [](auto t, TPoint p) {
         AlphaFillRect(t, {p.X, p.Y, p.X + 40, p.Y + 25}, 0xF98B3D, 200);
       }},
      {"CanvasRectangle thin with brush",
       [](auto t, TPoint p) {
         CanvasRectangle(t, false, {p.X, p.Y, p.X + 9, p.Y + 7}, 0x0000FF, 1, 0x00FF00);
       }},
      {"CanvasRectangle wide pen",
       [](auto t, TPoint p) {
         CanvasRectangle(t, true, {p.X, p.Y, p.X + 12, p.Y + 12}, 0x0000FF, 5, std::nullopt);
       }},
      // The hint box and its text, on a back surface smaller than the box.
      {"TSe_GrBasic::DrawHint",
       [&](auto t, TPoint p) {
         // DrawHint takes no target and draws through the global UIDisplay, so the back surface
         // borrows the guarded target's pixels and pitch.
         back.Pixels = t.Pixels;
         back.Width = t.Width;
         back.Height = t.Height;
         back.Pitch = t.Pitch;
         UIDisplay = TSe_UIDisplay{&back, true, false};
         ChineseFont = &font;
         TSe_GrBasic widget;
         // The hint box opens above its widget; moving the widget 26 down brings the top of the
         // box back to about p.Y.
         widget.SetPosition(p.X, p.Y + 26);
         widget.SetSize(4, 4);
         widget.SetHint("hint text " + std::string(60, 'x'));
         widget.DrawHint();
         // Both globals point at locals of this test, so they are reset before those locals go
         // away.
         ChineseFont = nullptr;
         UIDisplay = TSe_UIDisplay{};
       }},
  };
  const std::vector<TPoint> positions(std::begin(kPositions), std::end(kPositions));
  for (const EntryPoint& entry : entries) {
    ExpectDrawsStayInside(entry.name, kWidth, kHeight, positions, entry.draw);
  }
}

}  // namespace

}  // namespace draw_guard_test
