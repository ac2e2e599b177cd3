#pragma once
// Pictures of cells in colours of their own, a picture cache that holds them, an 800 x 600
// frame and a back surface to draw into, on a fake clock in a program folder of its own: a
// drawn cell shows as a rectangle of its colour, which the tests find again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "support/geometry.h"

namespace testing_support {

class SpriteTest : public ::testing::Test {
 protected:
  SpriteTest() : folder_(true), scoped_(clock_) {
    SetPicLogSink([this](const std::string& line) { log_.push_back(line); });
    back_.SetSize(800, 600);
    display_.BackSurface = &back_;
    cache_.SetDXDraw(&display_);
    CachePicDB = &cache_;
    ClearAll();
  }
  ~SpriteTest() override {
    CachePicDB = nullptr;
    SetPicLogSink(nullptr);
  }

  // A picture of `cells` cells of width x cellHeight stacked from top to bottom, cell i in
  // colour(i) (0xRRGGBB); answers its index.
  int AddStrip(const std::string& name, int width, int cellHeight, int cells,
               const std::function<uint32_t(int)>& colour) {
    std::vector<uint32_t> rgb;
    for (int i = 0; i < cells; ++i) rgb.insert(rgb.end(), size_t(width) * cellHeight, colour(i));
    cache_.RegisterBmpStream(picwriters::MakeBmp24(width, cellHeight * cells, rgb), name, true, 0);
    return cache_.GetPicIndex(name);
  }
  static uint16_t Pixel565(uint32_t rgb) {
    return PicColorTo565(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 0);
  }

  TDrawTarget Frame() { return PackedTarget(frame_.data(), 800, 600); }
  uint16_t FramePixel(int x, int y) const { return frame_[size_t(y) * 800 + x]; }
  // Both 800 x 600 blocks cleared (common/sprite_fixture.cpp, compiled optimised: the tests
  // clear and search whole frames many times).
  void ClearAll();

  // The smallest rectangle of the pixels that pass `test` in an 800 x 600 block, and how many
  // pass; an empty rectangle when none.
  struct TFound {
    TRect Box;
    int64_t Count = 0;
  };
  static TFound Find(const uint16_t* pixels, const std::function<bool(uint16_t)>& test);
  // Where the frame (or the back surface) shows exactly `pixel`.
  TFound InFrame(uint16_t pixel) const {
    return Find(frame_.data(), [pixel](uint16_t p) { return p == pixel; });
  }
  TFound OnBack(uint16_t pixel) const {
    return Find(back_.Pixels, [pixel](uint16_t p) { return p == pixel; });
  }
  // Every pixel the frame's drawing changed.
  TFound DrawnInFrame() const {
    return Find(frame_.data(), [](uint16_t p) { return p != 0; });
  }
  // A rectangle filled wholly, with nothing of that colour elsewhere.
  static bool IsFilled(const TFound& found, const TRect& rect) {
    return found.Box == rect &&
           found.Count == int64_t{rect.Right - rect.Left} * (rect.Bottom - rect.Top);
  }

  TempFolder folder_;
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  std::vector<std::string> log_;
  Twb_PlainPic back_;
  TPicDisplay display_;
  std::vector<uint16_t> frame_;
  TSe_CachePicDB cache_;
};

}  // namespace testing_support
