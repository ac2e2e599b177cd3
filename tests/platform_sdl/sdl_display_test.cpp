// The SDL window hands its input and focus events on and turns a quit into a close request.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy video driver makes windows in memory: no screen needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    display_ = platform::SdlDisplay::Open(platform::SdlDisplayOptions{false, "test"}, &error);
    ASSERT_NE(display_, nullptr) << error;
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

}  // namespace
