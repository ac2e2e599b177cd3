// The ordinary forms in their own windows (the dummy video driver keeps them in memory):
// drawn, answered by closing or by a button, and a quit request kept for the game.
#include "platform/sdl/sdl_forms.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace sdl_forms_test {

namespace {

// Supplies the form the modal tests show. Button order matters because ShowSdlForm answers with
// the pressed button's index, so the second entry answers 1. The empty middle memo line makes
// drawing meet a blank line as well.
platform::OrdinaryForm SampleForm() {
  platform::OrdinaryForm form;
  form.caption = "遊戲使用合約書 test";
  form.bounds = platform::FormRect{0, 0, 400, 300};
  form.memo = platform::FormRect{10, 10, 380, 200};
  form.memoLines = {"第一行", "", "second line"};
  form.buttons = {{platform::FormRect{50, 250, 89, 25}, "同意"},
                  {platform::FormRect{250, 250, 89, 25}, "不同意"}};
  return form;
}

// Looks through window ids 1 to 63, as SDL hands out ids counting up from 1 and gives null for an
// id not in use. A null result is also how a test sees that the form's window has gone.
SDL_Window* FormWindow(const std::string& caption) {
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window && caption == SDL_GetWindowTitle(window)) return window;
  }
  return nullptr;
}

// Runs `act` once after the form has drawn a few frames.
class IdleActs {
 public:
  // The hook captures this, so the object has to outlive the ShowSdlForm call it serves. The
  // counter runs on past 3, which keeps act from running twice.
  explicit IdleActs(std::function<void()> act) {
    platform::SetModalIdle([this, act = std::move(act)] {
      if (++frames_ == 3) act();
    });
  }
  // Clears the hook so that a later form does not call into a destroyed object.
  ~IdleActs() { platform::SetModalIdle(nullptr); }

 private:
  int frames_ = 0;
};

class SdlFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A close or quit event left in the queue would end the next form before its third frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlFormsTest, ClosingTheWindowAnswersClosed) {
  platform::OrdinaryForm form = SampleForm();
  IdleActs close([&] {
    SDL_Window* window = FormWindow(form.caption);
    ASSERT_NE(window, nullptr);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
  });
  EXPECT_EQ(platform::ShowSdlForm(form), platform::kFormClosed);
  // The window has to be gone by the time ShowSdlForm returns.
  EXPECT_EQ(FormWindow(form.caption), nullptr);
}

TEST_F(SdlFormsTest, AQuitRequestClosesTheFormAndStaysForTheGame) {
  platform::OrdinaryForm form = SampleForm();
  IdleActs quit([] {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  });
  EXPECT_EQ(platform::ShowSdlForm(form), platform::kFormClosed);
  SDL_PumpEvents();
  // With a null buffer SDL counts the matching events and takes none, so 1 means exactly one quit
  // request is still queued.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
}

TEST_F(SdlFormsTest, AResizeLaysTheFormOutAgain) {
  platform::OrdinaryForm form = SampleForm();
  int resized = 0;
  form.onResize = [&](platform::OrdinaryForm& shown) {
    ++resized;
    shown.bounds = platform::FormRect{20, 30, 500, 320};
  };
  SDL_Window* seen = nullptr;
  IdleActs resize([&] {
    seen = FormWindow(form.caption);
    ASSERT_NE(seen, nullptr);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(seen);
    SDL_PushEvent(&event);
    // Queued behind the size change in the same idle call, so the form has to handle the resize
    // before it closes.
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
  });
  EXPECT_EQ(platform::ShowSdlForm(form), platform::kFormClosed);
  // One size event gives one call, although the handler itself changes the bounds from 400x300 to
  // 500x320.
  EXPECT_EQ(resized, 1);
}

TEST_F(SdlFormsTest, AButtonPressedAnswersItsIndex) {
  platform::OrdinaryForm form = SampleForm();
  // A press and a release on the second button; a form that took neither is closed, so
  // that the test ends either way.
  int frames = 0;
  platform::SetModalIdle([&] {
    ++frames;
    SDL_Window* window = FormWindow(form.caption);
    if (!window) return;
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    // The point lies 40 across and 12 down inside the second button, which starts at 250,250 and
    // is 89 by 25.
    event.button.x = 290;
    event.button.y = 262;
    if (frames == 3) {
      event.type = SDL_MOUSEBUTTONDOWN;
      event.button.state = SDL_PRESSED;
      SDL_PushEvent(&event);
    } else if (frames == 5) {
      event.type = SDL_MOUSEBUTTONUP;
      event.button.state = SDL_RELEASED;
      SDL_PushEvent(&event);
    } else if (frames > 40) {
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = SDL_GetWindowID(window);
      SDL_PushEvent(&event);
    }
  });
  EXPECT_EQ(platform::ShowSdlForm(form), 1);
  // The hook refers to this test's locals, so it must be cleared before they go out of scope.
  platform::SetModalIdle(nullptr);
}

TEST(SdlDesktop, TheDesktopsMode) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // No video subsystem is started here, so the call has to find a mode without the caller's
  // SDL_Init.
  const platform::DesktopMode mode = platform::SdlDesktopMode();
  EXPECT_GT(mode.width, 0);
  EXPECT_GT(mode.height, 0);
}

}  // namespace

}  // namespace sdl_forms_test
