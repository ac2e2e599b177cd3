// The clipboard holds UTF-8 on the desktop and Big5 for the game.
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/big5_literal.h"

namespace sdl_clipboard_test {

namespace {

class SdlClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy video driver keeps the clipboard in memory: no display needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlClipboardTest, ConvertsBetweenBig5AndUtf8) {
  platform::SdlClipboard clipboard;
  clipboard.SetText("a同意"_b5);
  char* raw = SDL_GetClipboardText();
  EXPECT_STREQ(raw, "a\xE5\x90\x8C\xE6\x84\x8F");
  SDL_free(raw);

  // The simplified "门" pasted from the desktop arrives as "門"; an emoji has no code.
  SDL_SetClipboardText("\xE9\x97\xA8x\xF0\x9F\x98\x80");
  EXPECT_EQ(clipboard.GetText(), std::string("門x"_b5));

  clipboard.Clear();
  EXPECT_EQ(clipboard.GetText(), "");
}

TEST(Clipboard, InMemoryByDefaultAndReplaceable) {
  platform::Clipboard& fallback = platform::GetClipboard();
  fallback.SetText("一"_b5);
  EXPECT_EQ(platform::GetClipboard().GetText(), std::string("一"_b5));

  platform::MemoryClipboard other;
  platform::SetClipboard(&other);
  EXPECT_EQ(platform::GetClipboard().GetText(), "");
  platform::SetClipboard(nullptr);
  EXPECT_EQ(&platform::GetClipboard(), &fallback);
  fallback.Clear();
  EXPECT_EQ(fallback.GetText(), "");
}

}  // namespace

}  // namespace sdl_clipboard_test
