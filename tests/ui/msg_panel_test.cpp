// The message panel: its mark-up as a table of texts and spans, the sound tag, the line
// cuts and the wrapping, the size animation and the time-out on the fake clock, clicks, keys
// and the modal hold, and the text, its pieces and the emoticons on the screen.
#include "ui/se_ShortMsgPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace msg_panel_test {

namespace {

using testing_support::UIHarness;

constexpr uint16_t VK_RETURN = 0x0D;

// The count is of pieces, not bytes: 25 times one double-byte character gives 50 bytes. Zero or
// fewer times gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A registered panel with a player called 阿明 and the castle held by 青龍會.
struct PanelScreen {
  PanelScreen() {
    h.ui.Neighbours.PlayerName = [] { return std::string("阿明"_b5); };
    // The callbacks read the members when they are called, so a test may change castleHolder or
    // fighting after construction. They hold this, so the screen must stay where it was built.
    h.ui.Neighbours.CastleHolder = [this] { return castleHolder; };
    h.ui.Neighbours.InFight = [this] { return fighting; };
    // These six-pixel borders are part of the positions the drawing tests expect: text begins at
    // the panel's top plus 6 plus 2.
    panel.SetBorders(6, 6, 6, 6);
  }
  // Shows Text during a frame's dispatch, as a server message would.
  void ShowDuringFrame(const std::string& text, int32_t ms = 0, bool modal = false) {
    h.Frame([&] { panel.ShowMessage(text, ms, modal, false); });
  }
  void FramesUntilOpen() {
    // The limit keeps a panel that never opens from hanging the test. Nothing is reported when it
    // is reached, so the checks after the call have to notice.
    for (int i = 0; i < 10 && !panel.TextShown; ++i) h.Frame();
  }

  UIHarness h;
  // Declared after h because its initialiser adds the window through the harness. It is a
  // reference, so it must not be used once a test has freed the form.
  TSe_ShortMsgPanel& panel = h.AddWindow<TSe_ShortMsgPanel>();
  std::string castleHolder = "青龍會"_b5;
  bool fighting = false;
};

// Positions are one-based byte offsets into the text without its tags, and end is one past the
// last byte: a red 紅字 at the front is four bytes, so 1 to 5. A tag with nothing inside has start
// equal to end.
struct Span {
  uint8_t kind;
  int32_t start, end;
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  // The cast makes kind print as a number; a uint8_t would go to the stream as a character.
  return os << "{" << int(s.kind) << "," << s.start << "," << s.end << "}";
}

struct MarkupCase {
  const char* what;
  std::string text;
  std::string shown;
  std::vector<Span> spans;
};

TEST(MsgPanelMarkup, TakesTheTagsOutAndKeepsTheirSpans) {
  // Ten pairs are as many as the parser takes out, so the pair added behind them in the last but
  // one case has to stay in the text.
  const std::string bold10 = Repeat("#Ba/#B", 10);
  // The castle holder's name puts in 6 bytes, so its span is at 7; 佔領 takes 7 to 10 and the red
  // part runs from 11 to 15. Returns are not counted: in "ab\rcd" the red cd is 3 to 5, whether
  // the return came from a tag or from the message. Of two nested red tags the first takes the
  // first closing, which gives ab and bc.
  const std::vector<MarkupCase> cases = {
      {"a red word", "#R紅字/#R其餘"_b5, "紅字其餘"_b5, {{kSpanRed, 1, 5}}},
      {"a bold word", "#B粗/#B細"_b5, "粗細"_b5, {{kSpanBold, 1, 3}}},
      {"white inside red",
       "#R甲#W乙/#W丙/#R"_b5,
       "甲乙丙"_b5,
       {{kSpanRed, 1, 7}, {kSpanWhite, 3, 5}}},
      {"lower-case letters", "#r紅/#r"_b5, "紅"_b5, {{kSpanRed, 1, 3}}},
      {"the sound", "#Swav0151/#S你好"_b5, "你好"_b5, {{kSpanSound, 1, 1}}},
      {"the player's name", "#N/#N你好"_b5, "阿明你好"_b5, {{kSpanName, 5, 5}}},
      {"a letter that names no tag", "#X不是/#X"_b5, "#X不是/#X"_b5, {}},
      {"a tag without its closing", "#R沒有結尾"_b5, "#R沒有結尾"_b5, {}},
      {"#F without its digit", "#F4臉/#F"_b5, "#F4臉/#F"_b5, {}},
      {"a face", "#F2你好/#F"_b5, "你好"_b5, {{kSpanFace2, 1, 5}}},
      {"a piece", "a#Pb/#Pc", "abc", {{kSpanPiece, 2, 3}}},
      // Spans after an insertion move by what it inserted.
      {"the castle holder",
       "#G/#G佔領#R此城/#R"_b5,
       "青龍會佔領此城"_b5,
       {{kSpanCastle, 7, 7}, {kSpanRed, 11, 15}}},
      {"a break", "ab#E/#E#Rcd/#R", "ab\rcd", {{kSpanBreak, 3, 3}, {kSpanRed, 3, 5}}},
      {"a break of the message's own", "ab\r#Rcd/#R", "ab\rcd", {{kSpanRed, 3, 5}}},
      {"a name at a line's end", "ab#N/#N\rcd", "ab阿明\rcd"_b5, {{kSpanName, 7, 7}}},
      {"mark-up past byte 255",
       std::string(300, 'x') + "#Rred/#R",
       std::string(300, 'x') + "red",
       {{kSpanRed, 301, 304}}},
      {"nested tags of one kind keep their text",
       "#Ra#Rb/#Rc/#R",
       "abc",
       {{kSpanRed, 1, 3}, {kSpanRed, 2, 4}}},
      {"an eleventh pair stays text",
       bold10 + "#Ba/#B",
       Repeat("a", 10) + "#Ba/#B",
       {{1, 1, 2},
        {1, 2, 3},
        {1, 3, 4},
        {1, 4, 5},
        {1, 5, 6},
        {1, 6, 7},
        {1, 7, 8},
        {1, 8, 9},
        {1, 9, 10},
        {1, 10, 11}}},
      {"a sound name cut short by its closing", "#Sab/#Sxyz", "xyz", {{kSpanSound, 1, 1}}},
  };
  for (const MarkupCase& c : cases) {
    // A new panel for each case, so that spans left by the case before cannot be counted.
    PanelScreen s;
    // ParseMarkup changes the string it is given, and the table is const.
    std::string text = c.text;
    s.panel.ParseMarkup(text);
    EXPECT_EQ(text, c.shown) << c.what;
    std::vector<Span> spans;
    // Slots in use start at 1, and the first one with Kind 0 ends the list. The bound is needed
    // when all slots are filled, as with the eleven pairs.
    for (int i = 1; i <= TSe_ShortMsgPanel::kSpanSlots && s.panel.Spans[i].Kind != 0; ++i) {
      spans.push_back(
          {s.panel.Spans[i].Kind, s.panel.Spans[i].SpanStart, s.panel.Spans[i].SpanEnd});
    }
    EXPECT_EQ(spans, c.spans) << c.what;
    // Slot 0 has to stay empty, since the spans are counted from 1.
    EXPECT_EQ(s.panel.Spans[0].Kind, 0) << c.what;
  }
}

TEST(MsgPanelMarkup, WithoutACastleHolderTheWholeTextSaysSo) {
  PanelScreen s;
  s.castleHolder.clear();
  // The words after the tag are replaced too: without a holder nothing of 佔領了此城 may remain in its
  // own wording.
  std::string text = "#G/#G佔領了此城"_b5;
  s.panel.ParseMarkup(text);
  EXPECT_EQ(text, "目前無組織佔領此城"_b5);
}

TEST(MsgPanelMarkup, TheSoundPlaysOnceWhenTheTextFirstShows) {
  PanelScreen s;
  s.ShowDuringFrame("#Swav0151/#S你好"_b5);
  // Showing the message only notes the sound. It waits until the panel has opened far enough to
  // show its text.
  EXPECT_TRUE(s.h.sounds.empty());
  s.FramesUntilOpen();
  // More frames with the text in view, in which a sound that was not marked as played would be
  // heard again.
  for (int i = 0; i < 5; ++i) s.h.Frame();
  // The tag holds the bare name; the folder and the extension are added when it is played.
  EXPECT_EQ(s.h.sounds, std::vector<std::string>{"sound\\wav0151.wav"});
  EXPECT_EQ(s.panel.Lines, std::vector<std::string>{"你好"_b5});
}

TEST(MsgPanelMarkup, ASoundNameOutsideTheSoundFolderPlaysNothing) {
  const std::vector<std::string> texts = {"#S..\\a\\b/#S你好"_b5, "#Swav 151/#S你好"_b5,
                                          "#S../../x/#S", "#Sab/#S"};
  for (const std::string& text : texts) {
    PanelScreen s;
    s.ShowDuringFrame(text);
    s.FramesUntilOpen();
    s.h.Frame();
    EXPECT_TRUE(s.h.sounds.empty()) << text;
    // The flag shows that the sound's turn came and was used up. Without this check an empty list
    // could also mean that the text never appeared.
    EXPECT_TRUE(s.panel.SoundPlayed) << text;
  }
}

TEST(MsgPanelMarkup, AFaceTagSetsTheFaceWhenDrawn) {
  PanelScreen s;
  s.ShowDuringFrame("#F2你好/#F"_b5);
  // Parsing only records the span, so the face is still 0 while the panel opens and changes with
  // the first draw of the text.
  EXPECT_EQ(s.panel.Face, 0);
  s.FramesUntilOpen();
  EXPECT_EQ(s.panel.Face, 2);
}

TEST(MsgPanelWrap, CutLengths) {
  struct Case {
    const char* what;
    std::string text;
    int32_t cut;
  };
  // The cut is a number of bytes, at most 40. A space stays at the end of its line, so one at byte
  // 30 gives 30. A two-byte character or emoticon code at bytes 40 and 41 would be split, so the
  // cut goes back to 39. The break before a double-byte character wins over an earlier space: with
  // a space at byte 2 the cut is still 39.
  const std::vector<Case> cases = {
      {"50 bytes without a space", std::string(50, 'a'), 40},
      {"a space at byte 30", std::string(29, 'a') + " " + std::string(20, 'a'), 30},
      {"a double-byte character at bytes 40 and 41", std::string(39, 'a') + "中"_b5 + "aaaa", 39},
      {"an emoticon code at bytes 40 and 41", std::string(39, 'a') + ":)aaaa", 39},
      {"a double-byte character at bytes 41 and 42", std::string(40, 'a') + "中"_b5, 40},
      {"a double-byte character ending at byte 40", std::string(38, 'a') + "中中"_b5, 40},
      {"double-byte text", Repeat("中"_b5, 25), 40},
      {"a space before a double-byte break", "a " + std::string(37, 'a') + "中"_b5, 39},
      {"at most 40 bytes", std::string(40, 'a'), 40},
      {"a short text", "abc", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TSe_ShortMsgPanel::WrapCutLength(c.text, 40), c.cut) << c.what;
  }
  // A width of 0 gives a cut of 0, so WrapText cannot rely on the cut alone to move forward; the
  // LineWidth of 0 below tests that.
  EXPECT_EQ(TSe_ShortMsgPanel::WrapCutLength("abc", 0), 0);
}

TEST(MsgPanelWrap, ReturnsBreakAndContinuationLinesIndent) {
  // Wrapping and measuring need no screen and no frames, so a bare panel is enough here.
  TSe_ShortMsgPanel panel;
  panel.WrapText(std::string(9, 'a') + "\r" + std::string(50, 'b'), false);
  EXPECT_EQ(panel.Lines, (std::vector<std::string>{std::string(9, 'a'), std::string(40, 'b'),
                                                   std::string(10, 'b')}));
  // A word is 36 bytes with its space. Two do not fit in 40, so the first line ends after the
  // space; behind the four-byte indent a word fills the next line exactly.
  const std::string word = std::string(35, 'a') + " ";
  panel.WrapText(Repeat(word, 3), true);
  EXPECT_EQ(panel.Lines, (std::vector<std::string>{word, "    " + word, "    " + word}));
  // No indent after a hard break.
  panel.WrapText(std::string(45, 'a') + "\rbb", true);
  EXPECT_EQ(panel.Lines, (std::vector<std::string>{std::string(40, 'a'), "    aaaaa", "bb"}));
  // An empty text keeps the lines.
  panel.WrapText("", true);
  EXPECT_EQ(panel.Lines.size(), 3u);
}

TEST(MsgPanelWrap, AnIndentedLongWordStillEnds) {
  TSe_ShortMsgPanel panel;
  // The indent counts towards the 40 bytes, so the lines take 40, 36 and 24 letters. The indent's
  // own spaces must not serve as the place to break: a cut at byte 4 would take no letter and the
  // loop would never finish.
  panel.WrapText(std::string(100, 'a'), true);
  EXPECT_EQ(panel.Lines,
            (std::vector<std::string>{std::string(40, 'a'), "    " + std::string(36, 'a'),
                                      "    " + std::string(24, 'a')}));
  // However narrow the lines, every one takes a character.
  panel.LineWidth = 0;
  panel.WrapText("ab中"_b5, true);
  EXPECT_EQ(panel.Lines, (std::vector<std::string>{"a", "    b", "    中"_b5}));
}

TEST(MsgPanelMeasure, LongestLineByLines) {
  TSe_ShortMsgPanel panel;
  panel.WrapText("abcd\rabcdefgh\rab", false);
  // The longest line decides, wherever it stands: 8 bytes of 8 pixels plus 20 make 84. Three lines
  // of 18 plus 20 make 74 high, and the left edge is 358.
  EXPECT_EQ(panel.FullWidth, 8 * 8 + 20);
  EXPECT_EQ(panel.FullHeight, 3 * 18 + 20);
  EXPECT_EQ(panel.FullLeft, (800 - 84) / 2);
  // Whole-number division: the steps are 21 and 15 pixels.
  EXPECT_EQ(panel.WidthStepSize, 64 / 3);
  EXPECT_EQ(panel.HeightStepSize, 45 / 3);
  panel.FixedPosition = true;
  panel.FullLeft = 7;
  // One letter makes the panel 28 wide, which would be centred at 386. With a fixed position the
  // caller's 7 has to survive the new measuring.
  panel.WrapText("a", false);
  EXPECT_EQ(panel.FullLeft, 7);
}

TEST(MsgPanelAnimation, ThinStripTwiceThenFullWidthThenOpenWithItsText) {
  PanelScreen s;
  s.panel.SetPicture("none", 0, 200, 0, 0, true, 0, 0, 30, 30);
  s.ShowDuringFrame("ABCD");
  // Four bytes: 52 x 38 when open, at (374, 200); thin is 18 high, narrow 32 wide.
  const auto shape = [&] {
    return testing_support::RectText(s.panel.GetScreenRect()) + (s.panel.TextShown ? " text" : "");
  };
  // The strip is centred in the open shape: 374 + (52 - 32) / 2 is 384, and 200 + (38 - 18) / 2 is
  // 210.
  EXPECT_EQ(shape(), "384,210,416,228");
  s.h.Frame();
  EXPECT_EQ(shape(), "384,210,416,228");
  s.h.Frame();
  // The width opens a step before the height; the text has to wait for both.
  EXPECT_EQ(shape(), "374,210,426,228");
  s.h.Frame();
  EXPECT_EQ(shape(), "374,200,426,238 text");
}

TEST(MsgPanelAnimation, LineByLineModeWidensAStepAFrame) {
  PanelScreen s;
  s.panel.SetPicture("none", 0, 200, 0, 0, true, 0, 0, 30, 30);
  s.panel.SetAnimationMode(2);
  s.ShowDuringFrame("ABCD");
  std::vector<int32_t> widths{s.panel.Width};
  for (int i = 0; i < 5; ++i) {
    s.h.Frame();
    widths.push_back(s.panel.Width);
  }
  // The width grows by 10 and passes the full 52 to reach 62. The step that opens the panel then
  // sets it back to 52.
  EXPECT_EQ(widths, (std::vector<int32_t>{32, 32, 42, 52, 62, 52}));
  EXPECT_TRUE(s.panel.TextShown);
  // Clearing Lasting starts the closing animation directly, without a click or a time-out. The
  // limit of 10 frames keeps a panel that never closes from hanging the loop.
  s.panel.Lasting = false;
  int frames = 0;
  while (s.panel.Visible && frames < 10) {
    s.h.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 5);
}

TEST(MsgPanelClose, TimedTwoSecondsAfterOpenThenOnCloseOnce) {
  PanelScreen s;
  int closes = 0;
  s.h.Frame([&] {
    s.panel.ShowMessageThen(
        "ABCD", 2000, [&] { ++closes; }, false, false);
  });
  s.h.Frame();
  s.h.Frame();
  // The display time counts from the step that completed the opening.
  const uint32_t open = FrameStamp;
  // Until 2000 ms have gone by the message must still be lasting in every frame, and the first
  // frame at or past that must have ended it.
  while (FrameStamp - open < 2000) {
    EXPECT_TRUE(s.panel.Lasting) << FrameStamp - open;
    s.h.Frame();
  }
  EXPECT_FALSE(s.panel.Lasting);
  // The end of the display time only starts the closing. The panel stays visible for its
  // animation, and the handler's count is checked after that.
  EXPECT_TRUE(s.panel.Visible);
  for (int i = 0; i < 5; ++i) s.h.Frame();
  EXPECT_FALSE(s.panel.Visible);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(s.panel.Lines.empty());
}

TEST(MsgPanelClose, AClickEndsItAtOnce) {
  PanelScreen s;
  int clicks = 0, presses = 0, closes = 0;
  s.panel.OnPanelClick = [&] { ++clicks; };
  s.panel.OnPanelPress = [&] { ++presses; };
  s.h.Frame([&] {
    // A minute is far longer than the test's frames last, so only the click can end the message.
    s.panel.ShowMessageThen(
        "ABCD", 60000, [&] { ++closes; }, false, false);
  });
  s.FramesUntilOpen();
  const TRect r = s.panel.GetScreenRect();
  s.h.Move(r.Left + 5, r.Top + 5);
  s.h.Frame();
  s.h.LeftClick(r.Left + 5, r.Top + 5);
  EXPECT_FALSE(s.panel.Lasting);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 1);
  // No click sounds: the inherited handling does not run.
  EXPECT_TRUE(s.h.sounds.empty());
  // Frames for the closing animation, after which the handler must have run once although a click
  // and not the clock ended the message.
  for (int i = 0; i < 4; ++i) s.h.Frame();
  EXPECT_FALSE(s.panel.Visible);
  EXPECT_EQ(closes, 1);
}

TEST(MsgPanelClose, AHandlerThatShowsTheNextMessageKeepsItsHandler) {
  PanelScreen s;
  std::vector<std::string> closed;
  s.panel.ShowMessageThen(
      "one", 0,
      [&] {
        closed.push_back("one");
        // Runs inside Close of the first message. If Close cleared the handler, the lines or the
        // visibility after this call, it would wipe out what "two" has just set.
        s.panel.ShowMessageThen(
            "two", 0, [&] { closed.push_back("two"); }, false, false);
      },
      false, false);
  s.panel.Close();
  EXPECT_TRUE(s.panel.Visible);
  EXPECT_EQ(s.panel.Lines, std::vector<std::string>{"two"});
  s.panel.Close();
  EXPECT_EQ(closed, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(s.panel.Visible);
}

TEST(MsgPanelClose, APanelMayFreeItselfFromItsHandlers) {
  {
    PanelScreen s;
    // The panel is destroyed while its own click is being handled, so its code may not touch a
    // member after this handler returns.
    s.panel.OnPanelClick = [&] { s.h.ui.FreeForm(&s.panel); };
    s.ShowDuringFrame("ABCD", 0, true);
    s.FramesUntilOpen();
    // The panel is centred and does not reach this far left; the modal hold is what brings the
    // click to it.
    s.h.LeftClick(5, 5);
    EXPECT_TRUE(s.h.ui.Forms.empty());
    // Freeing the form has to drop the modal pointer too, or the next frame would follow it to a
    // destroyed panel.
    EXPECT_EQ(s.h.ui.ModalPanel, nullptr);
    s.h.Frame();
  }
  {
    PanelScreen s;
    int closes = 0;
    s.h.Frame([&] {
      // The same from the close handler, which runs in the middle of a frame. Twelve frames are
      // enough to open, pass the 30 ms and close.
      s.panel.ShowMessageThen(
          "ABCD", 30,
          [&] {
            ++closes;
            s.h.ui.FreeForm(&s.panel);
          },
          false, false);
    });
    for (int i = 0; i < 12; ++i) s.h.Frame();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(s.h.ui.Forms.empty());
  }
}

TEST(MsgPanelModal, BlocksClicksOnOtherWindowsAndHoldsTheFocus) {
  PanelScreen s;
  ui_test::Log log;
  auto& window = s.h.OpenWindow<ui_test::Recording<TSe_Form>>({0, 0, 300, 300}, log, "window");
  // Keeps the calls made in each frame out of the log, so that an empty log means no input reached
  // the window.
  window.quietFrames = true;
  int clicks = 0;
  s.panel.OnPanelClick = [&] { ++clicks; };
  s.h.Frame([&] { s.panel.ShowMessage("ABCD", 0, true, false); });
  // The hold starts when the message is shown, before the panel has opened.
  EXPECT_EQ(s.h.ui.ModalPanel, &s.panel);
  s.FramesUntilOpen();
  s.h.Move(100, 100);
  s.h.Frame();
  // The pointer is over the other window, yet the focus stays with the panel.
  EXPECT_EQ(s.h.input.FFocusedObject, &s.panel);
  s.h.LeftClick(100, 100);
  // The message after the check is evaluated only on failure, so front is not called on an empty
  // log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(s.panel.Lasting);
  // A key goes to the panel as well.
  s.h.Key(VK_RETURN);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(log.empty());
  for (int i = 0; i < 4; ++i) s.h.Frame();
  EXPECT_FALSE(s.panel.Visible);
  EXPECT_EQ(s.h.ui.ModalPanel, nullptr);
  // The same point as before now reaches the window, which shows that the hold alone kept the
  // earlier click away.
  s.h.LeftClick(100, 100);
  EXPECT_FALSE(log.empty());
}

TEST(MsgPanelModal, TheTopStaysBelowTheFightBar) {
  PanelScreen s;
  s.panel.SetPicture("none", 0, 0, 0, 0, true, 0, 0, 30, 30);
  s.ShowDuringFrame("ABCD");
  s.FramesUntilOpen();
  // A requested top of 0 is raised to 10 outside a fight and to 40 during one.
  EXPECT_EQ(s.panel.FullTop, 10);
  // The fight begins while the panel is open, so the limit has to be applied again in a later
  // frame and must move the panel itself, not just its target.
  s.fighting = true;
  s.h.Frame();
  EXPECT_EQ(s.panel.FullTop, 40);
  EXPECT_EQ(s.panel.Top, 40);
}

// ---------------------------------------------------------------------------------------------
// On the screen

// The top-left pixel of the glyph cell at (x, y): the text's colour where a character is.
uint16_t CellPixel(const UIHarness& h, int32_t x, int32_t y) {
  return h.Pixel(x, y);
}

TEST(MsgPanelDraw, MarkedUpPiecesInTheirColours) {
  PanelScreen s;
  s.panel.SetPicture("none", 0, 200, 0, 0, true, 0, 0, 30, 30);
  s.ShowDuringFrame("#R紅字/#R黃字#W白/#W"_b5 + "\r" + "#B粗/#B"_b5);
  s.FramesUntilOpen();
  // Line 0 has 10 bytes, line 1 has 2: x = Left + (FullWidth - B x 8) div 2.
  const int32_t left = s.panel.Left, top = s.panel.Top;
  // The line is 80 pixels wide in a panel of 100, so it starts 10 pixels in; the single character
  // of the next line starts at 42.
  const int32_t x0 = left + (s.panel.FullWidth - 80) / 2;
  const int32_t y0 = top + 6 + 2;
  EXPECT_EQ(CellPixel(s.h, x0, y0), TSe_ShortMsgPanel::kRed);
  EXPECT_EQ(CellPixel(s.h, x0 + 16, y0), TSe_ShortMsgPanel::kRed);
  // Two red characters take 32 pixels. The third has no tag and falls back to yellow, and the
  // fifth, at 64, is white.
  EXPECT_EQ(CellPixel(s.h, x0 + 32, y0), TSe_ShortMsgPanel::kYellow);
  EXPECT_EQ(CellPixel(s.h, x0 + 64, y0), TSe_ShortMsgPanel::kWhite);
  const int32_t x1 = left + (s.panel.FullWidth - 16) / 2;
  const int32_t y1 = y0 + 18;
  EXPECT_EQ(CellPixel(s.h, x1, y1), TSe_ShortMsgPanel::kYellow);
  // Marked-up text starts exactly at its computed place, unlike plain text, which starts three
  // pixels further left.
  EXPECT_EQ(CellPixel(s.h, x1 - 1, y1), 0);
}

TEST(MsgPanelDraw, PlainTextStartsThreePixelsLeftAndShowsEmoticons) {
  PanelScreen s;
  // Blank spaces, so that the emoticon under the two spaces shows.
  std::fill_n(s.h.fontFiles.Normal.begin() + ' ' * font_format::kNormalAsciiBytes,
              font_format::kNormalAsciiBytes, '\0');
  s.h.font = std::make_unique<Twb_Chinese>(s.h.fontFiles, 0, false, kFontTraditional);
  // The assignment above destroyed the old font, so the global pointer must be set again before
  // the next draw.
  ChineseFont = s.h.font.get();
  // Two 16 by 16 frames, one below the other: the first 256 pixels are frame 0 and the rest are
  // frame 1.
  std::vector<uint32_t> strip(16 * 32, 0x2040C0);
  std::fill(strip.begin() + 16 * 16, strip.end(), 0xC04020);
  s.h.AddPicture("icon_expre_13", 16, 32, strip);
  const uint16_t frame0 = UIHarness::PixelOf(0x2040C0), frame1 = UIHarness::PixelOf(0xC04020);

  s.panel.SetPicture("none", 0, 200, 0, 0, true, 0, 0, 30, 30);
  s.ShowDuringFrame("ab:)cd");
  s.FramesUntilOpen();
  const int32_t x = s.panel.Left + (s.panel.FullWidth - 48) / 2;
  const int32_t y = s.panel.Top + 6 + 2;
  EXPECT_EQ(s.h.Pixel(x - 3, y), TSe_ShortMsgPanel::kYellow);
  EXPECT_EQ(s.h.Pixel(x - 4, y), 0);
  // Code 13 at position 3: its picture at (x + 3 x 8 - 11, y).
  const int32_t picX = x + 3 * 8 - 11;
  std::vector<int> shown;
  for (int i = 0; i < 16; ++i) {
    const uint16_t p = s.h.Pixel(picX, y);
    // The opposite corner has the same colour and the pixel to the right of the picture does not,
    // so one whole frame was drawn and nothing of it beyond 16 pixels.
    EXPECT_EQ(s.h.Pixel(picX + 15, y + 15), p);
    EXPECT_NE(s.h.Pixel(picX + 16, y), p);
    shown.push_back(p == frame0 ? 0 : p == frame1 ? 1 : -1);
    // Without clearing, a picture left from the last frame could pass for a new draw.
    s.h.ClearScreen();
    s.h.Frame();
  }
  // One draw a frame: the frame flips every seventh draw.
  const int32_t firstFlip =
      static_cast<int32_t>(std::find(shown.begin(), shown.end(), shown[0] ^ 1) - shown.begin());
  // If no change is found the index is 16, and the test stops here.
  ASSERT_LT(firstFlip, 7);
  for (int i = 0; i < 16; ++i) {
    // With a first change at 5, samples 5 to 11 show the other frame and 12 to 15 the first one
    // again. As the change comes at 6 at the latest, the 16 samples always hold one full run and
    // the change after it.
    const int expected =
        i < firstFlip ? shown[0] : ((i - firstFlip) / 7 % 2 == 0 ? shown[0] ^ 1 : shown[0]);
    EXPECT_EQ(shown[static_cast<size_t>(i)], expected) << i;
  }
}

}  // namespace

}  // namespace msg_panel_test
