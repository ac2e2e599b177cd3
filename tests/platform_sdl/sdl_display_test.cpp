// The SDL window hands its input and focus events on and turns a quit into a close request.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sdl_display_test {

namespace {

// The dummy video driver makes windows in memory: no screen needed.
std::unique_ptr<platform::SdlDisplay> OpenDummy(bool fullScreen) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::string error;
  auto display =
      platform::SdlDisplay::Open(platform::SdlDisplayOptions{fullScreen, "test"}, &error);
  EXPECT_NE(display, nullptr) << error;
  return display;
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = OpenDummy(false);
    ASSERT_NE(display_, nullptr);
  }

  std::unique_ptr<platform::SdlDisplay> display_;
};

TEST_F(SdlDisplayTest, FocusLossReachesTheInputAndQuitBecomesACloseRequest) {
  std::vector<uint32_t> seen;
  display_->EventSink = [&seen](const SDL_Event& event) {
    seen.push_back(event.type == SDL_WINDOWEVENT ? event.window.event : event.type);
  };
  int closeRequests = 0;
  display_->OnCloseRequest = [&closeRequests] { ++closeRequests; };
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  for (SDL_Event* event : {&focusLost, &key, &quit}) ASSERT_EQ(SDL_PushEvent(event), 1);
  display_->PumpEvents();

  // The input adapter forgets held keys and buttons on the focus loss, so it must see it.
  EXPECT_EQ(seen, (std::vector<uint32_t>{SDL_WINDOWEVENT_FOCUS_LOST, SDL_KEYDOWN}));
  EXPECT_EQ(closeRequests, 1);
}

struct PointCase {
  bool fullScreen;
  int x, y;  // in the window
  int frameX, frameY;
};

// Windowed, a point outside the frame stays outside (a release there is no click); in full
// screen the screen's sides are the frame's edges.
TEST(SdlDisplayPoints, OutsideTheFrameOnlyWhenWindowed) {
  const PointCase cases[] = {
      {false, 799, 599, 799, 599},
      {false, -1, 600, -1, 600},
      {true, -50, 5000, 0, 599},
      {true, 10000, -3, 799, 0},
  };
  for (const PointCase& c : cases) {
    auto display = OpenDummy(c.fullScreen);
    ASSERT_NE(display, nullptr);
    int x = 0, y = 0;
    display->WindowToFrame(c.x, c.y, x, y);
    EXPECT_EQ(x, c.frameX) << c.fullScreen << " " << c.x << "," << c.y;
    EXPECT_EQ(y, c.frameY) << c.fullScreen << " " << c.x << "," << c.y;
  }
}

}  // namespace

namespace {

// The dummy driver makes no cursors: every frame of a registered cursor shows the arrow
// instead, and switching, replacing and closing with them stays safe.
TEST_F(SdlDisplayTest, CursorsTheDriverCannotMakeShowTheArrow) {
  platform::CursorAnimation animation;
  animation.Frames.push_back({2, 2, 0, 0, std::vector<uint32_t>(4, 0xFF808080)});
  animation.Frames.push_back({2, 2, 1, 1, std::vector<uint32_t>(3, 0xFF808080)});  // malformed
  animation.Steps = {{0, 10}, {1, 10}};
  platform::ScreenCursorTable& table = display_->Cursors;
  table.Register(4, animation);
  table.Show(4, 0);
  table.Show(4, 15);
  EXPECT_EQ(table.CurrentFrame(), 1u);
  table.Register(4, animation);
  table.ShowArrow();
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  table.Show(4, 20);
  display_.reset();
}

}  // namespace

}  // namespace sdl_display_test
