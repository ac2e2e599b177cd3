// What the chat draws on the screen: the red ticker at the bottom, the banner strip with its
// text clipped to the strip, and a list line with its underlined link and its emoticon
// picture in the gap the code left.
#include <gtest/gtest.h>

#include "chat_fixture.h"

namespace chat_drawing_test {
namespace {

using namespace chat_testing;
using testing_support::UIHarness;

TEST_F(ChatTest, TheTickerIsDrawnInRedAtTheBottom) {
  h.ClearScreen(0);
  window.TickerQueue.push_back("x");
  window.TickerText = "ab";
  window.TickerLastStep = h.clock.GetTickCount();
  h.Frame();
  EXPECT_GT(h.CountPixels({50, 555, 66, 570}, 0xF800), 100);
  EXPECT_EQ(h.CountPixels({68, 550, 800, 575}, 0xF800), 0);
  EXPECT_EQ(h.CountPixels({0, 555, 49, 570}, 0xF800), 0);
}

TEST_F(ChatTest, TheBannerStripDarkensItsAreaAndClipsItsText) {
  h.ClearScreen(UIHarness::PixelOf(0xFFFFFF));
  window.ShowPrizeNotice(std::string("\x0f\x00", 2) + std::string(30, 'W'));
  h.Frame();
  ASSERT_TRUE(window.BannerRendered);
  // The strip is darker than the white around it; the text starts at the strip's right end.
  const uint16_t white = UIHarness::PixelOf(0xFFFFFF);
  EXPECT_NE(h.Pixel(370, 38), white);
  EXPECT_EQ(h.Pixel(370, 35), white);
  EXPECT_EQ(h.Pixel(361, 40), white);
  // Move it to the strip's middle: yellow text, none left of the clip.
  window.BannerX = 300;
  h.Frame();
  EXPECT_GT(h.CountPixels({500, 37, 795, 52}, 0xFFE0), 100);
  EXPECT_EQ(h.CountPixels({0, 30, 365, 60}, 0xFFE0), 0);
  EXPECT_EQ(h.CountPixels({796, 30, 800, 60}, 0xFFE0), 0);
}

TEST_F(ChatTest, ALineDrawsItsLinkUnderlinedAndItsEmoticonPicture) {
  const uint32_t emoticonRgb = 0x3050D0;
  h.AddPicture("icon_expre_13", 16, 32, std::vector<uint32_t>(16 * 32, emoticonRgb));
  window.NextMode();
  window.NextMode();  // mode 0: the list in front, its width wide enough for the line
  h.ClearScreen(0);
  window.AddTalkMsg(kOtherId, "www.a.com :)", kChatWhisper, kColourByKind);
  h.Frame();
  const TChatLine& line = window.List->Lines.back();
  const std::string& text = window.List->Items.back();
  const size_t code = line.EmoticonMask.find_first_not_of(' ');
  ASSERT_NE(code, std::string::npos);
  const TPoint pos = window.List->GetScreenPos();
  const int32_t y = window.List->LineScreenY(window.List->GetCount() - 1);
  const int32_t x = pos.X + 8 * static_cast<int32_t>(code);
  EXPECT_EQ(h.CountPixels({x, y - 2, x + 16, y + 14}, UIHarness::PixelOf(emoticonRgb)), 256);
  // The link's characters are drawn twice: the line, then its overlay with the underline,
  // which reaches below the glyph cells that the prefix's characters fill.
  const size_t link = line.LinkMask.find_first_not_of(' ');
  ASSERT_NE(link, std::string::npos);
  const uint16_t colour = window.List->LineColours[3];
  const int32_t linkX = pos.X + 8 * static_cast<int32_t>(link);
  const int64_t underLink = h.CountPixels({linkX, y + 15, linkX + 8 * 9, y + 18}, colour);
  const int64_t underPrefix = h.CountPixels({pos.X, y + 15, pos.X + 8 * 3, y + 18}, colour);
  EXPECT_GT(underLink, underPrefix);
  EXPECT_EQ(text.substr(code, 2), "  ");
}

TEST_F(ChatTest, TheEditorShowsTypedEmoticonsOutsideLinksAsPictures) {
  const uint32_t rgb = 0x3050D0;
  h.AddPicture("icon_expre_13", 16, 32, std::vector<uint32_t>(16 * 32, rgb));
  h.ClearScreen(0);
  bar.Editor->SetText("a:) www.x:)");
  bar.Editor->Layout();
  bar.Draw();
  const TPoint pos = bar.GetScreenPos();
  // "a" then the code at the second column; the code inside the link stays text.
  EXPECT_EQ(
      h.CountPixels({pos.X + 165, pos.Y + 2, pos.X + 181, pos.Y + 18}, UIHarness::PixelOf(rgb)),
      256);
  EXPECT_EQ(h.CountPixels({pos.X + 181, pos.Y, pos.X + 300, pos.Y + 25}, UIHarness::PixelOf(rgb)),
            0);
}

}  // namespace
}  // namespace chat_drawing_test
