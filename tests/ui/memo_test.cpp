// The memo: wrapping, typing with its limit, the keys over lines, paragraphs, double-byte
// characters and emoticon codes, the wheel and the scroll bar with their three limits, and
// what the screen shows.
#include "ui/se_Memo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "platform/clipboard.h"
#include "support/big5_literal.h"
#include "ui/virtual_keys.h"

namespace memo_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using Lines = std::vector<std::string>;

constexpr uint16_t kBackground = 0x0841;
constexpr uint32_t kCaretRgb = 0x2040C0;
const std::string kReturn = "\r";

// A shown window with a memo at (100, 100) of 200 x 100: 24 bytes a line, 5 rows; the
// keyboard focus on it.
struct MemoScreen {
  UIHarness h;
  TSe_Form* window = nullptr;
  TSe_Memo* memo = nullptr;

  explicit MemoScreen(int32_t Width = 200) {
    h.AddSolidPicture("inputCursor2", 3, 27, kCaretRgb);
    window = &h.OpenWindow<TSe_Form>({0, 0, 400, 300});
    memo = TSe_GrBasic::Create<TSe_Memo>(*window);
    memo->SetBounds(100, 100, Width, 100);
    h.input.SetFocusObject(memo);
  }
  void Draw() {
    h.ClearScreen(kBackground);
    h.Frame();
  }
  // A scroll bar beside the memo, attached.
  TSe_ScrollButton* AttachBar() {
    auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(*window);
    bar->SetPosition(300, 100);
    bar->SetSize(17, 100);
    memo->SetScrollBar(bar);
    return bar;
  }
};

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

TEST(MemoWrap, CutsAtTheWidthAndAtReturns) {
  struct Case {
    const char* what;
    int32_t width;
    std::string text;
    int32_t mode;
    Lines lines;
  };
  const std::string a23 = Repeat('a', 23), a24 = Repeat('a', 24);
  const Case cases[] = {
      {"200 wide: 24 bytes a line", 200, Repeat('a', 30), 0, {a24, "aaaaaa"}},
      {"a double-byte character across byte 24 goes on", 200, a23 + "中b"_b5, 0, {a23, "中b"_b5}},
      {"24 bytes and a return: one line", 200, a24 + kReturn + "b", 0, {a24, "b"}},
      {"a closing return makes no line", 200, a24 + kReturn, 0, {a24}},
      {"unless re-wrapped after an edit", 200, a24 + kReturn, 2, {a24, ""}},
      {"empty paragraphs", 200, "ab\r\rcd", 0, {"ab", "", "cd"}},
      {"no text, no line", 200, "", 0, {}},
      // (16 - 8) div 8 = 1 byte a line: a double-byte character still takes a line whole.
      {"one byte a line", 16, "a中b"_b5, 0, {"a", "中"_b5, "b"}},
      {"no wrap width: paragraphs only", 8, Repeat('a', 30) + "\rb", 0, {Repeat('a', 30), "b"}},
  };
  for (const Case& c : cases) {
    MemoScreen s(c.width);
    // A re-wrap takes the memo's own text.
    if (c.mode == 2) s.memo->Data = c.text;
    s.memo->SetTextEx(c.text, c.mode);
    EXPECT_EQ(s.memo->Lines, c.lines) << c.what;
    EXPECT_EQ(s.memo->LineCount, static_cast<int32_t>(c.lines.size())) << c.what;
    EXPECT_EQ(s.memo->Data, c.text) << c.what;
  }
}

TEST(MemoWrap, AddLineShowsTheFirstLine) {
  MemoScreen s;
  for (int i = 0; i < 8; ++i) s.memo->AddLine("line" + std::to_string(i));
  s.memo->TopLine = 3;
  s.memo->CaretLine = 2;
  s.memo->AddLine("newest");
  EXPECT_EQ(s.memo->TopLine, 0);
  EXPECT_EQ(s.memo->CaretLine, 0);
  EXPECT_EQ(s.memo->CurLine, "line0");
  EXPECT_EQ(s.memo->LineCount, 9);
  EXPECT_EQ(s.memo->Data.substr(s.memo->Data.size() - 7), "newest\r");
}

TEST(MemoTyping, TheLimitCountsReturnsAndNeverPasses) {
  MemoScreen s;
  s.memo->MaxLength = 10;
  s.h.Type("abcdefgh");
  s.h.Key(vk::Return);
  s.h.Key(vk::Return);
  EXPECT_EQ(s.memo->Data, "abcdefgh\r\r");
  s.h.Type("x");
  s.h.Key(vk::Return);
  EXPECT_EQ(s.memo->Data, "abcdefgh\r\r");
  EXPECT_TRUE(s.memo->IsFull());
  // Nine bytes leave room for one byte, not for a double-byte character.
  s.memo->SetTextEx("abcdefghi", 0);
  s.memo->CaretX = 9;
  s.h.Type("中"_b5);
  EXPECT_EQ(s.memo->Data, "abcdefghi");
  s.h.Type("j");
  EXPECT_EQ(s.memo->Data, "abcdefghij");
  // 1 means no limit.
  s.memo->MaxLength = 1;
  s.h.Type(Repeat('k', 100));
  EXPECT_EQ(s.memo->Data.size(), 110u);
  EXPECT_FALSE(s.memo->IsFull());
}

TEST(MemoTyping, DigitsOnlyReadOnlyAndControlCharacters) {
  MemoScreen s;
  s.memo->DigitsOnly = 1;
  s.h.Type("1a2中3\x08\x09\x1B"_b5);
  EXPECT_EQ(s.memo->Data, "123");
  s.memo->ReadOnly = true;
  s.h.Type("4");
  for (uint16_t key : {vk::Back, vk::Delete, vk::Return}) s.h.Key(key);
  EXPECT_EQ(s.memo->Data, "123");
}

TEST(MemoTyping, AWrappedLineCarriesTheCaretOn) {
  MemoScreen s;
  s.h.Type(Repeat('a', 24));
  EXPECT_EQ(s.memo->CaretX, 24);
  EXPECT_EQ(s.memo->CaretLine, 0);
  s.h.Type("中"_b5);
  EXPECT_EQ(s.memo->Lines, (Lines{Repeat('a', 24), "中"_b5}));
  EXPECT_EQ(s.memo->CaretLine, 1);
  EXPECT_EQ(s.memo->CaretX, 2);
  EXPECT_EQ(s.memo->CurLine, "中"_b5);
}

TEST(MemoPaste, CtrlVReadsTheClipboardAndInsertsNothing) {
  platform::MemoryClipboard clipboard;
  platform::SetClipboard(&clipboard);
  clipboard.SetText("pasted");
  MemoScreen s;
  std::vector<uint16_t> keys;
  s.memo->OnKey = [&keys](uint16_t key) { keys.push_back(key); };
  s.h.Key(vk::V, ssCtrl);
  s.h.Key(118, ssCtrl);
  EXPECT_EQ(s.memo->Data, "");
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(clipboard.GetText(), "pasted");
  s.h.Key(vk::Home);
  EXPECT_EQ(keys, (std::vector<uint16_t>{vk::Home}));
  platform::SetClipboard(nullptr);
}

struct KeyCase {
  const char* what;
  std::string data;
  int32_t caretLine, caretX;
  std::vector<uint16_t> keys;
  std::string wantData;
  int32_t wantLine, wantX;
};

TEST(MemoKeys, OverLinesParagraphsCharactersAndCodes) {
  const std::string a24 = Repeat('a', 24);
  const KeyCase cases[] = {
      {"Backspace removes a double-byte character", "a中"_b5, 0, 3, {vk::Back}, "a", 0, 1},
      {"Backspace removes an emoticon code", "a:)", 0, 3, {vk::Back}, "a", 0, 1},
      {"Backspace joins a paragraph", "ab\rcd", 1, 0, {vk::Back}, "abcd", 0, 2},
      {"Backspace at the start", "ab", 0, 0, {vk::Back}, "ab", 0, 0},
      {"Backspace at a wrapped line's start",
       a24 + "b",
       1,
       0,
       {vk::Back},
       Repeat('a', 23) + "b",
       0,
       23},
      {"Backspace from inside a double-byte character removes it whole",
       "中b"_b5,
       0,
       1,
       {vk::Back},
       "b",
       0,
       0},
      {"Left from inside it goes to its start", "中b"_b5, 0, 1, {vk::Left}, "中b"_b5, 0, 0},
      {"Delete removes the character after", "a中b"_b5, 0, 1, {vk::Delete}, "ab", 0, 1},
      {"Delete removes a return", "ab\rcd", 0, 2, {vk::Delete}, "abcd", 0, 2},
      {"Enter breaks the paragraph", "abcd", 0, 2, {vk::Return}, "ab\rcd", 1, 0},
      {"Enter inside a double-byte character breaks after it",
       "中b"_b5,
       0,
       1,
       {vk::Return},
       "中\rb"_b5,
       1,
       0},
      {"Left over a double-byte character", "a中"_b5, 0, 3, {vk::Left}, "a中"_b5, 0, 1},
      {"Left at a line's start goes up", "ab\rcd", 1, 0, {vk::Left}, "ab\rcd", 0, 2},
      {"Right at a line's end goes down", "ab\rcd", 0, 2, {vk::Right}, "ab\rcd", 1, 0},
      {"Right over an emoticon code", ":)b", 0, 0, {vk::Right}, ":)b", 0, 2},
      {"Down keeps the column inside the line", "abcd\rx", 0, 3, {vk::Down}, "abcd\rx", 1, 1},
      {"Down moves off a split character", "abcd\ra中"_b5, 0, 2, {vk::Down}, "abcd\ra中"_b5, 1, 3},
      {"Up from the top row stays at the first line", "ab\rcd", 0, 1, {vk::Up}, "ab\rcd", 0, 1},
      {"Home and End", "abcd", 0, 2, {vk::Home}, "abcd", 0, 0},
      {"End", "abcd", 0, 2, {vk::End}, "abcd", 0, 4},
  };
  for (const KeyCase& c : cases) {
    MemoScreen s;
    s.memo->SetTextEx(c.data, 0);
    s.memo->CaretLine = c.caretLine;
    s.memo->CaretX = c.caretX;
    s.memo->SetEditLine(s.memo->Lines[static_cast<size_t>(c.caretLine)]);
    s.memo->CaretX = c.caretX;
    for (uint16_t key : c.keys) s.h.Key(key);
    EXPECT_EQ(s.memo->Data, c.wantData) << c.what;
    EXPECT_EQ(s.memo->CaretLine, c.wantLine) << c.what;
    EXPECT_EQ(s.memo->CaretX, c.wantX) << c.what;
    EXPECT_EQ(s.memo->CurLine,
              s.memo->Lines[static_cast<size_t>(s.memo->TopLine + s.memo->CaretLine)])
        << c.what;
  }
}

TEST(MemoKeys, OverwriteReplacesTheCharacterAfterTheCaret) {
  MemoScreen s;
  s.memo->SetTextEx("a中b"_b5, 0);
  s.memo->InsertMode = false;
  s.memo->CaretX = 1;
  s.h.Type("x");
  EXPECT_EQ(s.memo->Data, "axb");
  EXPECT_EQ(s.memo->CaretX, 2);
  s.h.Key(vk::Insert);
  EXPECT_TRUE(s.memo->InsertMode);
}

// The scroll limits as the windows use them: the wheel stops one line before the last page;
// the Down key shows the last page (its own limit, one line further, is never reached, as the
// caret stops at the last line); a re-wrap with a bar clamps to the last page.
TEST(MemoScroll, TheThreeLimits) {
  MemoScreen s;
  std::string text = "line0";
  for (int i = 1; i < 10; ++i) text += "\rline" + std::to_string(i);
  s.memo->SetTextEx(text, 0);
  ASSERT_EQ(s.memo->LineCount, 10);
  ASSERT_EQ(s.memo->VisibleLines, 5);
  int ends = 0;
  s.memo->OnEndOfText = [&ends] { ++ends; };
  for (int i = 0; i < 8; ++i) s.h.Wheel(false);
  EXPECT_EQ(s.memo->TopLine, 10 - 5 - 1);
  EXPECT_EQ(ends, 4);
  for (int i = 0; i < 8; ++i) s.h.Wheel(true);
  EXPECT_EQ(s.memo->TopLine, 0);

  s.memo->CaretLine = 4;
  for (int i = 0; i < 8; ++i) s.h.Key(vk::Down);
  EXPECT_EQ(s.memo->TopLine + s.memo->CaretLine, 9);
  EXPECT_EQ(s.memo->TopLine, 5);

  TSe_ScrollButton* bar = s.AttachBar();
  s.memo->TopLine = 7;
  s.memo->SetTextEx(s.memo->Data, 2);
  EXPECT_EQ(s.memo->TopLine, 10 - 5);
  EXPECT_EQ(bar->Position, 5);
}

TEST(MemoScroll, TheBarIsMasterOfTheFirstLine) {
  MemoScreen s;
  for (int i = 0; i < 12; ++i) s.memo->AddLine("line" + std::to_string(i));
  TSe_ScrollButton* bar = s.AttachBar();
  EXPECT_EQ(bar->Total, 12);
  EXPECT_EQ(bar->PageSize, 5);
  bar->SetPosition(4);
  s.Draw();
  EXPECT_EQ(s.memo->TopLine, 4);
  s.h.Wheel(true);
  EXPECT_EQ(bar->Position, 3);
}

TEST(MemoMouse, AClickFocusesAndDoesNotMoveTheCaret) {
  MemoScreen s;
  s.memo->SetTextEx("abc\rdef", 0);
  s.memo->CaretLine = 1;
  s.memo->CaretX = 2;
  s.h.input.SetFocusObject(nullptr);
  s.h.Move(150, 105);
  s.Draw();
  s.h.LeftClick(150, 105);
  EXPECT_EQ(s.h.input.FFocusedObject, s.memo);
  EXPECT_EQ(s.memo->CaretLine, 1);
  EXPECT_EQ(s.memo->CaretX, 2);
}

// Code 13 is ":)": its picture at X + 8 x (position - 1), the frames alternating every 7
// draws. The text itself is not drawn here (no font), so the pictures show alone.
TEST(MemoPixels, EmoticonPicturesAndTheirFrames) {
  MemoScreen s;
  const uint32_t top = 0xC04020, bottom = 0x20C040;
  std::vector<uint32_t> rgb(16 * 32, top);
  std::fill(rgb.begin() + 16 * 16, rgb.end(), bottom);
  s.h.AddPicture("icon_expre_13", 16, 32, rgb);
  s.memo->SetTextEx("ab:)", 0);
  s.h.input.SetFocusObject(nullptr);
  ChineseFont = nullptr;
  std::string frames;
  for (int draw = 1; draw <= 15; ++draw) {
    s.Draw();
    Painting want({100, 100, 140, 120}, kBackground);
    const bool second = (draw / 7) % 2 == 1;
    want.Fill({116, 100, 132, 116}, UIHarness::PixelOf(second ? bottom : top));
    EXPECT_EQ(s.h.Differences(want), "") << "draw " << draw;
    frames += second ? '1' : '0';
  }
  EXPECT_EQ(frames, "000000111111100");
}

// What a row shows is kept between frames only while its line's text is the same: a line
// changed through the text, in place or by scrolling shows its own emoticons next frame.
TEST(MemoPixels, ARowFollowsItsLinesText) {
  MemoScreen s;
  constexpr uint32_t kIcon = 0xC04020;
  s.h.AddSolidPicture("icon_expre_13", 16, 32, kIcon);
  s.h.input.SetFocusObject(nullptr);
  ChineseFont = nullptr;
  // Each step's change, then where ":)" pictures show on rows 0 and 1 (x of the first
  // byte; -1 for none).
  struct Step {
    const char* what;
    std::function<void(TSe_Memo&)> change;
    int first, second;
  };
  const std::vector<Step> steps = {
      {"set", [](TSe_Memo& m) { m.SetTextEx("ab:)\r:)", 0); }, 116, 100},
      {"same text again", [](TSe_Memo&) {}, 116, 100},
      {"line changed in place", [](TSe_Memo& m) { m.Lines[0] = ":)ab"; }, 100, 100},
      {"same length, no code", [](TSe_Memo& m) { m.Lines[0] = "abcd"; }, -1, 100},
      {"scrolled a line", [](TSe_Memo& m) { m.TopLine = 1; }, 100, -1},
      {"new text", [](TSe_Memo& m) { m.SetTextEx("x:)", 0); }, 108, -1},
  };
  for (const Step& step : steps) {
    step.change(*s.memo);
    s.Draw();
    Painting want({100, 100, 140, 140}, kBackground);
    if (step.first >= 0)
      want.Fill({step.first, 100, step.first + 16, 116}, UIHarness::PixelOf(kIcon));
    if (step.second >= 0) {
      want.Fill({step.second, 120, step.second + 16, 136}, UIHarness::PixelOf(kIcon));
    }
    EXPECT_EQ(s.h.Differences(want), "") << step.what;
  }
}

// A memo drawn frame after frame while its lines change shows what a memo made afresh with
// the same lines shows: lines changed in place to the same length, scrolled, wrapped anew
// after a resize, codes cut at a row's end or eaten by a double-byte lead, lines cleared and
// the same texts back at other rows, fewer and more rows than shown before, hostile bytes.
TEST(MemoPixels, AMemoDrawnAfterChangesShowsWhatAFreshMemoShows) {
  MemoScreen s;
  for (size_t n = 1; n <= kEmoticonCodes.size(); ++n) {
    s.h.AddSolidPicture("icon_expre_" + std::to_string(n), 16, 32,
                        0x400000u + static_cast<uint32_t>(n) * 0x050709u);
  }
  s.h.input.SetFocusObject(nullptr);
  const std::string big5 = "發"_b5;
  // 24 bytes a row at 200 wide: ":)" from byte 23 is cut between two rows.
  const std::string cut = Repeat('a', 23) + ":)b";
  struct Step {
    const char* what;
    std::function<void(TSe_Memo&)> change;
  };
  const std::vector<Step> steps = {
      {"set", [&](TSe_Memo& m) { m.SetTextEx("ab:)" + big5 + "XD\r:(:)\rzZ@#-P", 0); }},
      {"unchanged", [](TSe_Memo&) {}},
      {"a line changed in place", [](TSe_Memo& m) { m.Lines[1] = "a:(:"; }},
      {"the same length, codes moved",
       [](TSe_Memo& m) { m.Lines[0] = ":)ab" + m.Lines[0].substr(4); }},
      {"scrolled down", [](TSe_Memo& m) { m.TopLine = 1; }},
      {"scrolled back", [](TSe_Memo& m) { m.TopLine = 0; }},
      {"a code cut at a row's end", [&](TSe_Memo& m) { m.SetTextEx(cut + "\r" + cut, 0); }},
      {"narrower, wrapped anew",
       [&](TSe_Memo& m) {
         m.SetBounds(100, 100, 130, 100);
         m.SetTextEx(cut + "\r" + cut, 0);
       }},
      {"cleared", [](TSe_Memo& m) { m.SetTextEx("", 0); }},
      {"the same lines back one row lower",
       [&](TSe_Memo& m) { m.SetTextEx("\r" + cut + "\r" + cut, 0); }},
      {"codes after double-byte leads and at the end",
       [](TSe_Memo& m) {
         m.Lines = {"\xA4:)\xFF:):", std::string("\0:)\x80", 4), ":", "\xA4", ":):):):):):):):):)"};
       }},
      {"fewer lines than rows shown", [](TSe_Memo& m) { m.Lines.resize(1); }},
      {"more lines than rows ever shown",
       [](TSe_Memo& m) {
         m.Lines.assign(40, "x:)");
         m.VisibleLines = 40;
       }},
      {"one row again", [](TSe_Memo& m) { m.VisibleLines = 1; }},
  };
  std::vector<TSe_Memo*> fresh;
  for (const Step& step : steps) {
    step.change(*s.memo);
    const int32_t tick = s.memo->EmoTick, frame = s.memo->EmoFrame;
    s.Draw();
    const std::vector<uint16_t> shown(s.h.back.Pixels, s.h.back.Pixels + 800 * 600);

    s.memo->SetVisible(false);
    for (TSe_Memo* earlier : fresh) earlier->SetVisible(false);
    TSe_Memo* again = TSe_GrBasic::Create<TSe_Memo>(*s.window);
    fresh.push_back(again);
    again->SetBounds(s.memo->Left, s.memo->Top, s.memo->Width, s.memo->Height);
    again->Lines = s.memo->Lines;
    again->TopLine = s.memo->TopLine;
    again->VisibleLines = s.memo->VisibleLines;
    again->EmoTick = tick;
    again->EmoFrame = frame;
    s.Draw();
    s.memo->SetVisible(true);
    again->SetVisible(false);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), s.h.back.Pixels)) << step.what;
  }
}

TEST(MemoPixels, CaretAndTheStallStyle) {
  constexpr uint16_t kInk = 0xF800;
  MemoScreen s;
  s.memo->SetTextEx("ab\r中"_b5, 0);
  s.memo->TextColor = kInk;
  s.memo->TextStyle = 0;
  s.memo->CaretLine = 1;
  s.memo->CaretX = 2;
  s.memo->CaretOn = true;
  s.memo->CaretTime = s.h.clock.GetTickCount();
  // The focus flag is taken after the draw: the caret shows from the second frame on.
  s.Draw();
  EXPECT_EQ(s.h.Pixel(115, 125), kInk);
  s.Draw();
  // Row 1 at y 100 + 20; the caret 3 pixels wide at X + 2 x 8 - 1, over the text.
  EXPECT_EQ(s.h.Pixel(115, 125), UIHarness::PixelOf(kCaretRgb));
  EXPECT_EQ(s.h.Pixel(117, 125), UIHarness::PixelOf(kCaretRgb));
  EXPECT_EQ(s.h.Pixel(118, 125), kBackground);
  // Without the focus: the double-byte glyph 16 pixels wide; the stall memo draws it bold,
  // once more a pixel to the right.
  s.h.input.SetFocusObject(nullptr);
  s.Draw();
  s.Draw();
  EXPECT_EQ(s.h.Pixel(115, 125), kInk);
  EXPECT_EQ(s.h.Pixel(116, 125), kBackground);
  s.memo->StyleName = "UtensilStallMemo";
  s.Draw();
  EXPECT_EQ(s.h.Pixel(116, 125), kInk);
}

}  // namespace

}  // namespace memo_test
