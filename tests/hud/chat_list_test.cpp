// The chat line list: links and emoticons found beside the text, wrapping at its width, the
// link ring, the caps on lines and messages, the bottom anchoring and the re-wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "common/web_page_recorder.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_CharMsg.h"
#include "support/big5_literal.h"

namespace chat_list_test {

namespace {

class ChatListTest : public ::testing::Test {
 protected:
  ChatListTest() { list.SetBounds(0, 0, 80, 100); }  // 10 bytes a line, five rows
  testing_support::UIHarness h;
  TSe_CharMsg list;

  // Whether the list's frame is, for its lines [first, last), each line's text and over it
  // its link overlay underlined throughout, both drawn whole at the list's left edge (the
  // lines' colour 0xF800).
  bool DrawsItsLinesWhole(int32_t first, int32_t last, int32_t lineHeight) {
    h.ClearScreen(0);
    list.Draw();
    const std::vector<uint16_t> drawn(h.back.Pixels, h.back.Pixels + 800 * 600);
    h.ClearScreen(0);
    TTextStyle style;
    style.Foreground = 0xF800;
    style.Background = list.ShadowColor;
    style.Effect = kFontShadowed;
    style.WrapWidth = list.Width;
    style.LineHeight = lineHeight;
    TTextStyle under = style;
    under.Underline = kUnderlineAll;
    for (int32_t i = std::max(first, 0); i < last && i < list.GetCount(); ++i) {
      const int32_t y = list.LineScreenY(i);
      DrawText(h.back, list.Left, y, list.Items[static_cast<size_t>(i)], style);
      DrawText(h.back, list.Left, y, list.Lines[static_cast<size_t>(i)].LinkOverlay, under);
    }
    return std::equal(drawn.begin(), drawn.end(), h.back.Pixels);
  }
};

TEST_F(ChatListTest, AWwwLinkEndsAtTheSpaceAndTheEmoticonAfterItIsTaken) {
  list.SetBounds(0, 0, 400, 100);
  const std::string text = "(密)Bob:www.a.com :)"_b5;
  ASSERT_EQ(list.AddMessage(text, 3, 7, true), 1);
  const TChatLine& line = list.Lines[0];
  const size_t p = text.find(':') + 1;
  EXPECT_EQ(line.LinkMask, std::string(p, ' ') + std::string(9, '!') + "   ");
  EXPECT_EQ(line.LinkOverlay, std::string(p, ' ') + "www.a.com" + "   ");
  EXPECT_EQ(line.EmoticonMask,
            std::string(p + 10, ' ') + std::string(2, static_cast<char>(32 + 13)));
  EXPECT_EQ(list.Items[0], std::string(text, 0, p) + "www.a.com   ");
  EXPECT_EQ(list.Links[1].Kind, 2);
  EXPECT_EQ(list.Links[1].Url, "www.a.com");
  // The prefix and the name are never scanned, even when the name looks like a code.
  list.AddMessage("(密)XD:hi"_b5, 3, 7, true);
  EXPECT_TRUE(list.Lines[1].EmoticonMask.empty());
  EXPECT_TRUE(list.Lines[1].LinkMask.empty());
}

TEST_F(ChatListTest, AnEmoticonInsideALinkStaysText) {
  list.SetBounds(0, 0, 400, 100);
  list.AddMessage("see http://x.com/:) now", 10, 0, true);
  EXPECT_TRUE(list.Lines[0].EmoticonMask.empty());
  EXPECT_EQ(list.Items[0], "see http://x.com/:) now");
  EXPECT_EQ(list.Links[1].Kind, 1);
  EXPECT_EQ(list.Links[1].Url, "http://x.com/:)");
}

TEST_F(ChatListTest, LinesBreakAtCarriageReturnsAndAtTheWidthWithAnIndent) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"abc\rdef", {"abc", "def"}},
      {"abcdefghijklmnop", {"abcdefghij", "    klmnop"}},
      // A Big5 character or an emoticon code at the cut goes whole to the next line.
      {"aaaaaaaaa" + std::string("中"_b5), {"aaaaaaaaa", "    " + std::string("中"_b5)}},
      {"aaaaaaaaa:)", {"aaaaaaaaa", "      "}},
  };
  for (const Case& c : cases) {
    list.ClearAll();
    list.AddMessage(c.text, 10, 0, true);
    EXPECT_EQ(list.Items, c.lines) << c.text;
  }
  EXPECT_EQ(TSe_CharMsg::LineCutLength("aaaaaaaaa:)", 10), 9);
  EXPECT_EQ(TSe_CharMsg::LineCutLength("aaaaaaaa:)", 10), 10);
  EXPECT_EQ(TSe_CharMsg::LineCutLength("short", 10), 5);
}

TEST_F(ChatListTest, TheHundredAndFirstLinkTakesNumberOneAndTheOldLineGoesInert) {
  list.SetBounds(0, 0, 400, 100);
  testing_support::WebPageRecorder pages;
  list.AddMessage("http://old.com", 10, 0, true);
  // Two links a message: the ring wraps while the old line is still in the list.
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    list.AddMessage("http://a" + n + ".com www.b" + n + ".com", 10, 0, true);
  }
  EXPECT_EQ(list.LinkCounter, 1);
  EXPECT_EQ(list.Links[1].Url, "www.b49.com");
  ASSERT_EQ(list.Items[0], "http://old.com");
  list.OpenLink(0, 1);
  EXPECT_TRUE(pages.urls.empty());
  list.OpenLink(list.GetCount() - 1, 1);
  ASSERT_EQ(pages.urls.size(), 1u);
  EXPECT_EQ(pages.urls[0], "http://www.b49.com");  // "www." gets its scheme
  list.OpenLink(1, 2);
  ASSERT_EQ(pages.urls.size(), 2u);
  EXPECT_EQ(pages.urls[1], "http://a0.com");
  // Numbers outside the ring and lines outside the list do nothing.
  list.OpenLink(1, 0);
  list.OpenLink(1, 101);
  list.OpenLink(10'000, 2);
  list.OpenLink(-1, 2);
  EXPECT_EQ(pages.urls.size(), 2u);
}

TEST_F(ChatListTest, FewLinesSitAtTheBottomOfTheList) {
  list.TopAnchored = false;
  list.AddMessage("one", 10, 0, true);
  EXPECT_TRUE(list.BottomAnchored());
  EXPECT_EQ(list.LineScreenY(0), list.GetScreenPos().Y + 100 - 20);
  EXPECT_EQ(list.LineAt(5, 85), 0);
  EXPECT_EQ(list.LineAt(5, 10), -1);
  list.TopAnchored = true;
  EXPECT_EQ(list.LineAt(5, 10), 0);
  EXPECT_EQ(list.LineAt(5, 30), -1);
}

TEST_F(ChatListTest, TheShortMemoryModeKeepsNineteenLinesAndTwentyMessages) {
  TSe_CharMsg shortList(true);
  shortList.SetBounds(0, 0, 80, 100);
  for (int i = 0; i < 30; ++i) shortList.AddMessage("m" + std::to_string(i), 10, i, true);
  EXPECT_EQ(shortList.GetCount(), 19);
  EXPECT_EQ(shortList.Messages.size(), 20u);
  EXPECT_EQ(shortList.Lines.size(), 19u);
  // Every line still finds its message.
  EXPECT_EQ(shortList.GetLinkText(18), "m29");
  EXPECT_EQ(shortList.GetLinkText(0), "m11");
  EXPECT_EQ(shortList.GetLinkText(19), "");
  EXPECT_EQ(shortList.GetLinkText(-1), "");
  for (int i = 0; i < 200; ++i) list.AddMessage("x" + std::to_string(i), 10, 0, true);
  EXPECT_EQ(list.GetCount(), 99);
  EXPECT_EQ(list.Messages.size(), 100u);
}

TEST_F(ChatListTest, AResizeReWrapsEveryKeptMessage) {
  for (int i = 0; i < 30; ++i) list.AddMessage("message number " + std::to_string(i), 10, i, true);
  ASSERT_EQ(list.Messages.size(), 30u);
  list.SetBounds(0, 0, 400, 100);
  EXPECT_EQ(list.Messages.size(), 30u);
  EXPECT_EQ(list.GetCount(), 30);  // one line each at 50 bytes
  EXPECT_EQ(list.Items.back(), "message number 29");
  EXPECT_EQ(list.Lines.back().SpeakerId, 29);
  // A narrow list still moves on through a long text.
  list.SetBounds(0, 0, 8, 100);
  EXPECT_EQ(list.Messages.size(), 30u);
}

TEST_F(ChatListTest, EmptyAndFilteredMessagesAddNothing) {
  EXPECT_EQ(list.AddMessage("", 10, 0, true), 0);
  EXPECT_TRUE(list.Messages.empty());
  list.SetLineColour(12, 0x1234);  // outside the table: ignored
  list.SetLineColour(11, 0x1234);
  EXPECT_EQ(list.LineColours[11], 0x1234);
}

// A line's picture is its text and, over it, its link overlay underlined throughout, as
// drawing both whole makes it: with the link's characters the text's own (their glyphs are
// left in place) and with a link whose first byte the text pairs with the byte before it
// (drawn again). Lines below the screen draw nothing.
TEST_F(ChatListTest, ALinesPictureIsItsTextWithItsOverlayUnderlined) {
  h.UseRenderedFont();
  list.SetBounds(0, 0, 400, 100);
  list.LineColours[3] = 0xF800;
  const std::string name = "(密)Bob:"_b5;
  const std::string messages[] = {name + "see www.a.com ok", name + "\xA4www.b.com x",
                                  name + "www.c.com", name + "www.d.com", name + "www.e.com"};
  for (const std::string& message : messages) ASSERT_EQ(list.AddMessage(message, 3, 7, true), 1);
  EXPECT_TRUE(list.Lines[0].OverlayOnText);
  EXPECT_FALSE(list.Lines[1].OverlayOnText);

  // Rows at 550, 570, 590 (cut by the screen), 610 and 630; then at -70, -50, -30, -10
  // and 10, above the screen but the last.
  for (const int32_t top : {550, -70}) {
    list.SetBounds(0, top, 400, 100);
    EXPECT_TRUE(DrawsItsLinesWhole(0, list.GetCount(), TSe_CharMsg::kRowHeight)) << "at " << top;
    EXPECT_GT(h.CountPixels({0, 0, 400, 600}, 0xF800), 100);
  }
}

// Whatever a server sends (double-byte characters and lone lead or trail bytes next to
// links, control bytes, runs of spaces, emoticon codes, long lines the list wraps) and
// wherever the list lies, is resized and scrolled (rows cut by or wholly off each screen
// edge, a width narrower than one character), every shown line's picture is its text and,
// over it, its link overlay underlined, both drawn whole.
TEST_F(ChatListTest, HostileLinesDrawTheirTextAndOverlayWhereverTheListLies) {
  h.UseRenderedFont();
  list.LineColours[3] = 0xF800;
  const std::string fa = std::string("發"_b5);
  const std::string pieces[] = {"www.a.com",
                                "http://b.cd/:)",
                                " ",
                                "     ",
                                fa,
                                "\xA4",
                                "\xA4www.e.f",
                                "w\xA4",
                                "\x01",
                                "\t",
                                "\x7F",
                                ":)",
                                "x",
                                "(密)Bob:"_b5,
                                "\xA4 ",
                                std::string(90, ' ')};
  uint32_t random = 174;
  const auto roll = [&random](uint32_t below) {
    random = random * 1103515245u + 12345u;
    return (random >> 8) % below;
  };
  const struct {
    int32_t left, top, width, height;
  } places[] = {{0, 0, 400, 100},    {30, 550, 400, 100}, {0, -70, 400, 100}, {-50, 300, 200, 60},
                {700, 200, 300, 80}, {10, 10, 8, 100},    {10, 590, 81, 40},  {0, -15, 400, 20}};
  for (int round = 0; round < 60; ++round) {
    list.Clear();
    const auto& place = places[roll(std::size(places))];
    list.SetBounds(place.left, place.top, place.width, place.height);
    for (uint32_t m = 1 + roll(8); m > 0; --m) {
      std::string message;
      for (uint32_t n = 1 + roll(7); n > 0; --n) message += pieces[roll(std::size(pieces))];
      list.AddMessage(message, 3, 7, roll(2) == 0);
    }
    // Now and then the list is moved and resized after its lines came, which wraps them again.
    const auto& moved = roll(3) == 0 ? places[roll(std::size(places))] : place;
    list.SetBounds(moved.left, moved.top, moved.width, moved.height);
    for (uint32_t n = roll(4); n > 0; --n) list.LineUp();
    const int32_t first = list.FirstDrawnLine();
    const int32_t rows = list.BottomAnchored() ? list.GetCount() : list.VisibleRows;
    ASSERT_TRUE(DrawsItsLinesWhole(first, first + rows, list.MinRowHeight)) << "round " << round;
  }
}

}  // namespace

}  // namespace chat_list_test
