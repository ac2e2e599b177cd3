// The SDL window hands its input and focus events on and turns a quit into a close request.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/scoped_env.h"
#include "platform/display.h"
#include "platform/loop_wait.h"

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

// SDL's dummy driver names no descriptor for its events: the loop sleeps no longer than it
// always did between pumps. Events already queued end the sleep at once; one that a handler
// pushes while the events are handed on waits for the next turn, which then does not sleep.
TEST_F(SdlDisplayTest, TheLoopSleepsBrieflyWithoutADescriptorAndNotAtAllWithEventsQueued) {
  const auto sleep = [this] {
    platform::LoopWait wait;
    display_->AddEventsTo(wait);
    EXPECT_TRUE(wait.Fds().empty());
    return wait.TimeoutMs();
  };
  std::vector<uint32_t> seen;
  display_->EventSink = [&seen](const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    seen.push_back(event.type);
    if (event.type == SDL_KEYDOWN) {
      SDL_Event up{};
      up.type = SDL_KEYUP;
      SDL_PushEvent(&up);
    }
  };
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  EXPECT_EQ(sleep(), platform::SdlDisplay::kUnannouncedEventsWaitMs);

  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  EXPECT_EQ(sleep(), 0);
  display_->PumpEvents();
  EXPECT_EQ(seen, std::vector<uint32_t>{SDL_KEYDOWN});
  EXPECT_EQ(sleep(), 0);
  display_->PumpEvents();
  EXPECT_EQ(seen, (std::vector<uint32_t>{SDL_KEYDOWN, SDL_KEYUP}));
  EXPECT_EQ(sleep(), platform::SdlDisplay::kUnannouncedEventsWaitMs);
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

// A pixel of what the window shows, at a point of the window, as RGB565: read from the
// renderer where frames go through one, else from the window's own surface.
uint16_t ShownAt(SDL_Window* window, int x, int y) {
  uint16_t pixel = 0;
  const SDL_Rect one{x, y, 1, 1};
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB565, &pixel, 2), 0)
        << SDL_GetError();
    return pixel;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  if (surface == nullptr) return 0;
  const auto* at = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch +
                   size_t(x) * surface->format->BytesPerPixel;
  EXPECT_EQ(SDL_ConvertPixels(1, 1, surface->format->format, at, surface->pitch,
                              SDL_PIXELFORMAT_RGB565, &pixel, 2),
            0)
      << SDL_GetError();
  return pixel;
}

void Expose(SDL_Window* window) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window);
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
}

struct WayCase {
  const char* renderDriver;  // SDL_RENDER_DRIVER, unset for the display's own choice
  const char* rendererName;
  bool rowsOnly;  // a changed row is sent alone, not the whole frame
};

// The window shows the frame's pixels as they are, and a frame equal to the one shown is
// left out until the window has lost what it showed: through the window's own surface (the
// dummy driver has no GPU) and through SDL's software renderer asked for by name.
TEST(SdlDisplayFrames, TheWindowShowsEachNewFrameOnce) {
  const WayCase ways[] = {{nullptr, "window surface", true}, {"software", "software", false}};
  for (const WayCase& way : ways) {
    SCOPED_TRACE(way.rendererName);
    testing_support::ScopedEnv driver("SDL_RENDER_DRIVER", way.renderDriver);
    auto display = OpenDummy(false);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->RendererName(), way.rendererName);
    SDL_Window* window = display->Window();
    uint16_t* back = display->BackSurface();
    display->FillBack(0x07E0);
    back[0] = 0xF800;
    back[platform::kFrameWidth * platform::kFrameHeight - 1] = 0x001F;
    display->Flip();
    EXPECT_EQ(ShownAt(window, 0, 0), 0xF800);
    EXPECT_EQ(ShownAt(window, 400, 300), 0x07E0);
    EXPECT_EQ(ShownAt(window, 799, 599), 0x001F);
    EXPECT_EQ(display->FramesSent(), 1u);
    EXPECT_EQ(display->RowsSent(), 600u);

    display->Flip();
    EXPECT_EQ(display->FramesSent(), 1u);
    EXPECT_EQ(display->FramesUnchanged(), 1u);

    // One pixel in the middle differs: the frame goes, and is then the one shown.
    back[300 * platform::kFrameWidth + 400] = 0xFFFF;
    display->Flip();
    EXPECT_EQ(display->FramesSent(), 2u);
    EXPECT_EQ(display->RowsSent(), way.rowsOnly ? 601u : 1200u);
    EXPECT_EQ(ShownAt(window, 400, 300), 0xFFFF);
    EXPECT_EQ(ShownAt(window, 400, 299), 0x07E0);
    display->Flip();
    EXPECT_EQ(display->FramesUnchanged(), 2u);

    // Uncovered, the window shows the same frame again, whole.
    Expose(window);
    display->PumpEvents();
    display->Flip();
    EXPECT_EQ(display->FramesSent(), 3u);
    EXPECT_EQ(display->FramesUnchanged(), 2u);
    EXPECT_EQ(display->RowsSent(), way.rowsOnly ? 1201u : 1800u);
    // Changes in the first and the last row alike.
    back[0] = 0x0001;
    back[platform::kFrameWidth * platform::kFrameHeight - 1] = 0x0002;
    display->Flip();
    display->Flip();
    EXPECT_EQ(display->FramesSent(), 4u);
    EXPECT_EQ(display->FramesUnchanged(), 3u);
    EXPECT_EQ(display->RowsSent(), way.rowsOnly ? 1203u : 2400u);
    EXPECT_EQ(ShownAt(window, 0, 0), 0x0001);
    EXPECT_EQ(ShownAt(window, 799, 599), 0x0002);
  }
}

// A window of another size gets a new surface: the frame is stretched into it whole, with
// the aspect kept and black bars beside, and written in place again at the frame's own size.
TEST_F(SdlDisplayTest, AResizedWindowShowsTheWholeFrameInItsNewSurface) {
  SDL_Window* window = display_->Window();
  uint16_t* back = display_->BackSurface();
  display_->FillBack(0x001F);
  std::fill(back, back + 300 * platform::kFrameWidth, uint16_t{0xF800});
  display_->Flip();

  SDL_SetWindowSize(window, 1000, 700);
  display_->PumpEvents();
  display_->Flip();
  EXPECT_EQ(display_->FramesSent(), 2u);
  // 933 x 700 from x 33: the bars left and right.
  EXPECT_EQ(ShownAt(window, 10, 350), 0x0000);
  EXPECT_EQ(ShownAt(window, 990, 350), 0x0000);
  EXPECT_EQ(ShownAt(window, 500, 100), 0xF800);
  EXPECT_EQ(ShownAt(window, 500, 600), 0x001F);
  // A changed frame at this size.
  back[0] = 0x07E0;
  display_->Flip();
  EXPECT_EQ(display_->FramesSent(), 3u);
  EXPECT_EQ(ShownAt(window, 33, 0), 0x07E0);
  EXPECT_EQ(ShownAt(window, 10, 350), 0x0000);

  SDL_SetWindowSize(window, platform::kFrameWidth, platform::kFrameHeight);
  display_->PumpEvents();
  display_->Flip();
  EXPECT_EQ(display_->FramesSent(), 4u);
  EXPECT_EQ(ShownAt(window, 0, 0), 0x07E0);
  EXPECT_EQ(ShownAt(window, 10, 100), 0xF800);
  EXPECT_EQ(ShownAt(window, 799, 599), 0x001F);
}

// Windows of extreme sizes, narrower or shorter than the frame in one direction only, take
// the frame without a write outside their surface, and the frame's own size afterwards
// shows it whole again.
TEST_F(SdlDisplayTest, WindowsOfExtremeSizesTakeTheFrame) {
  struct SizeCase {
    int w, h;
  };
  const SizeCase sizes[] = {{1, 1}, {1, 600}, {800, 1}, {801, 599}, {799, 601}, {3000, 2000}};
  SDL_Window* window = display_->Window();
  uint16_t* back = display_->BackSurface();
  uint16_t colour = 0x0100;
  for (const SizeCase& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    SDL_SetWindowSize(window, size.w, size.h);
    display_->PumpEvents();
    display_->FillBack(++colour);
    display_->Flip();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const platform::FrameRect fit = platform::FitFrame(w, h);
    EXPECT_EQ(ShownAt(window, fit.x + fit.w / 2, fit.y + fit.h / 2), colour);
  }
  SDL_SetWindowSize(window, platform::kFrameWidth, platform::kFrameHeight);
  display_->PumpEvents();
  back[0] = 0xF800;
  display_->Flip();
  EXPECT_EQ(ShownAt(window, 0, 0), 0xF800);
  EXPECT_EQ(ShownAt(window, 799, 599), colour);
}

// GL drivers that rasterise on the processor give way to SDL's software renderer; real
// GPUs' drivers keep theirs.
TEST(SdlDisplayRenderer, SoftwareGlIsKnownByItsName) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Software Rasterizer", true},
      {"", false},
  };
  for (const auto& [name, software] : cases)
    EXPECT_EQ(platform::IsSoftwareGl(name), software) << name;
}

}  // namespace

}  // namespace sdl_display_test
