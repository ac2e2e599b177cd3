// The single-line editor: typing and its filters and limits, the keys and the text window in
// both alignments, pasting, typed text through the window's input, the chat rules, and what
// the screen shows.
#include "ui/se_Editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/scoped_env.h"
#include "common/ui_harness.h"
#include "platform/clipboard.h"
#include "platform/locale.h"
#include "support/big5_literal.h"
#include "ui/virtual_keys.h"

namespace editor_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;

// Screen colours are 16-bit pixels (0xF800 is full red in 5-6-5), while the caret's picture is
// given in 24-bit RGB and goes through PixelOf before it is compared. The three differ, so a wrong
// pixel tells which part was drawn there.
constexpr uint16_t kBackground = 0x0841;
constexpr uint16_t kInk = 0xF800;
constexpr uint32_t kCaretRgb = 0x2040C0;
// A point inside the editor.
constexpr TPoint kInEditor{110, 105};

// A shown window with one editor at (100, 100), 21 pixels high, keyboard focus on it.
struct EditorScreen {
  // The two pointers are only borrowed from the harness's window: once a test frees the form
  // through h.ui, neither may be dereferenced.
  UIHarness h;
  TSe_Form* window = nullptr;
  TSe_Editor* editor = nullptr;

  // Caption is a plain field, so it is filled in before the position, size and alignment setters;
  // the layout test expects the caption to be counted without a Layout call of its own.
  explicit EditorScreen(uint8_t Alignment = TSe_Editor::kAlignLeft, int32_t Width = 100,
                        const std::string& Caption = "") {
    h.AddSolidPicture("inputCursor", 7, 24, kCaretRgb);
    window = &h.OpenWindow<TSe_Form>({0, 0, 400, 300});
    editor = TSe_GrBasic::Create<TSe_Editor>(*window);
    editor->PixelHit = false;
    editor->InputColor = kInk;
    editor->Caption = Caption;
    editor->SetPosition(100, 100);
    editor->SetSize(Width, 21);
    editor->SetAlignment(Alignment);
    h.input.SetFocusObject(editor);
  }
  // A frame on a cleared screen.
  void Draw() {
    // Without the clear, a caret or glyph of an earlier frame would stay on the screen and be
    // taken for one drawn now.
    h.ClearScreen(kBackground);
    h.Frame();
  }
};

// One input of a case: a nonzero key is pressed with its shift state, and key 0 means that the
// bytes in typed are sent as characters instead.
struct Step {
  uint16_t key = 0;
  TShiftState shift = 0;
  std::string typed;
};
Step K(uint16_t Key, TShiftState Shift = 0) {
  return {Key, Shift, {}};
}
// The bytes are Big5, so a double-byte character comes as two bytes, and a lone lead byte can be
// sent to test what happens between the halves.
Step T(std::string Bytes) {
  return {0, 0, std::move(Bytes)};
}

// Carets are byte offsets into the text and columns are cells within the visible window, so the
// window starts at caret minus column. Caret 12 at column 8 shows the text from byte 4:
// "abcdefghijkl" appears as "efghijkl".
struct EditCase {
  const char* what;
  std::string text;
  int32_t caret, column;
  uint8_t alignment;
  std::vector<Step> steps;
  std::string wantText;
  int32_t wantCaret, wantColumn;
  std::string wantVisible;
  std::function<void(TSe_Editor&)> setup;
};

constexpr uint8_t L = TSe_Editor::kAlignLeft;
constexpr uint8_t R = TSe_Editor::kAlignRight;

// Each case gets a fresh screen, so no filter, limit or pending lead byte carries over to the
// next.
void RunCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    EditorScreen s(c.alignment);
    TSe_Editor& e = *s.editor;
    // Cases without a setup pass nullptr, and calling an empty std::function would throw.
    if (c.setup) c.setup(e);
    e.SetText(c.text);
    // Set after SetText, which moves the caret itself: a writable editor given "abc" has its caret
    // at 3.
    e.CaretPos = c.caret;
    e.CaretCol = c.column;
    for (const Step& step : c.steps) {
      if (step.key != 0) {
        s.h.Key(step.key, step.shift);
      } else {
        s.h.Type(step.typed);
      }
    }
    EXPECT_EQ(e.Text, c.wantText) << c.what;
    // TextLen counts bytes, not characters, and has to follow every edit: "a中" has length 3.
    EXPECT_EQ(e.TextLen, static_cast<int32_t>(e.Text.size())) << c.what;
    EXPECT_EQ(e.CaretPos, c.wantCaret) << c.what;
    EXPECT_EQ(e.CaretCol, c.wantColumn) << c.what;
    EXPECT_EQ(e.VisibleText(), c.wantVisible) << c.what;
  }
}

TEST(EditorLayout, CellsCaretBaseAndTextLine) {
  // (100 - 6) div 8 = 11 cells; a caption of two bytes takes two cells more.
  EditorScreen left;
  EXPECT_EQ(left.editor->VisibleChars, 11);
  EXPECT_EQ(left.editor->CaretBaseX, 104);
  // The 15-pixel glyphs are centred in the 21-pixel height: 100 + (21 - 15) / 2 = 103.
  EXPECT_EQ(left.editor->TextY, 103);
  EditorScreen right(R);
  EXPECT_EQ(right.editor->VisibleChars, 11);
  // Right-aligned text ends at x 192, and the caret of an empty editor stands at column 11, after
  // the last cell, instead of column 0.
  EXPECT_EQ(right.editor->CaretBaseX, 100 + 100 - 6 - 2);
  EXPECT_EQ(right.editor->CaretCol, 11);
  EditorScreen captioned(L, 100, "ID");
  // 78 pixels remain beside the caption, which is 9 whole cells, and the text's base moves right
  // by the caption's 16 pixels, from 104 to 120.
  EXPECT_EQ(captioned.editor->VisibleChars, (100 - 16 - 6) / 8);
  EXPECT_EQ(captioned.editor->CaretBaseX, 120);
  EXPECT_EQ(captioned.editor->CaptionX, 102);
  // The larger cells.
  captioned.editor->SetFontSize(2);
  // The cells are 12 wide now, so the caption takes 24 pixels and 70 / 12 leaves 5 cells. The
  // glyphs are taller than the editor: (21 - 24) / 2 truncates toward zero to -1, which puts the
  // text at y 99.
  captioned.editor->Layout();
  EXPECT_EQ(captioned.editor->VisibleChars, (100 - 24 - 6) / 12);
  EXPECT_EQ(captioned.editor->TextY, 100 + (21 - 24) / 2);
}

TEST(EditorTyping, FiltersNamesAndLimits) {
  // These helpers return setups that RunCases applies before the text is set. They capture by
  // value, because the returned function outlives the helper's arguments.
  const auto maxLength = [](int32_t n) { return [n](TSe_Editor& e) { e.SetMaxLength(n); }; };
  // A limit of 0 means no limit, which is why overwrite(0) still lets "ab" grow to "abc".
  const auto overwrite = [](int32_t n) {
    return [n](TSe_Editor& e) {
      e.SetMaxLength(n);
      e.InsertMode = false;
    };
  };
  // The name matters as well as the filter: a lone "0" gives way to a typed digit under the name
  // "editor" but not under "Amount".
  const auto filter = [](uint8_t f, const char* name) {
    return [f, name](TSe_Editor& e) {
      e.SetCharFilter(f);
      e.Name = name;
    };
  };
  // clang-format off
  RunCases({
      {"a double-byte character passes the limit", "abcdefghijk", 11, 11, L, {T("中"_b5)},
       "abcdefghijk", 11, 11, "abcdefghijk", maxLength(12)},
      {"a single byte reaches it", "abcdefghijk", 11, 11, L, {T("x")}, "abcdefghijkx", 12, 8,
       "efghijkx", maxLength(12)},
      {"overwrite: a byte over a double-byte character", "a中b"_b5, 1, 1, L, {T("x")}, "axb", 2,
       2, "axb", overwrite(0)},
      {"overwrite: a double-byte character over a byte at the limit", "abc", 1, 1, L,
       {T("中"_b5)}, "abc", 1, 1, "abc", overwrite(3)},
      {"overwrite: the same below the limit", "abc", 1, 1, L, {T("中"_b5)}, "a中c"_b5, 3, 3,
       "a中c"_b5, overwrite(4)},
      {"overwrite at the end appends", "ab", 2, 2, L, {T("c")}, "abc", 3, 3, "abc", overwrite(0)},
      {"a digit replaces a lone zero", "0", 1, 1, L, {T("5")}, "5", 1, 1, "5",
       filter(1, "editor")},
      {"only in the editor of that name", "0", 1, 1, L, {T("5")}, "05", 2, 2, "05",
       filter(1, "Amount")},
      {"digits only", "12", 2, 2, L, {T("a"), T("中"_b5), T(" 3")}, "123", 3, 3, "123",
       filter(1, "editor")},
      {"letters and digits", "", 0, 0, L, {T("a-1"), T("中"_b5)}, "a1", 2, 2, "a1",
       filter(2, "editor")},
      {"single bytes letters or digits, double bytes free", "", 0, 0, L,
       {T("a-"), T("中"_b5), T("1")}, "a中1"_b5, 4, 4, "a中1"_b5, filter(3, "editor")},
      // "大" is A4 6A: its trail byte is a small j and stays one.
      {"the account field takes capitals", "", 0, 0, L, {T("ab"), T("大"_b5)}, "AB大"_b5, 4, 4,
       "AB大"_b5, filter(0, "IDField")},
      {"a role name takes no space", "", 0, 0, L, {T("a b"), T("中"_b5)}, "ab中"_b5, 4, 4,
       "ab中"_b5, filter(0, "CreateRoleName")},
      {"control characters and Ctrl+V's byte", "", 0, 0, L, {T("a\x16\x08\x09\x0D\x1B" "b")},
       "ab", 2, 2, "ab", nullptr},
      {"a key between lead and trail keeps the lead", "", 0, 0, L,
       {T("\xA4"), K(vk::Home), T("\xA4")}, "中"_b5, 2, 2, "中"_b5, nullptr},
  });
  // clang-format on
}

// Moving out of the window reveals several cells at once. Left aligned, Right from caret 11,
// column 11 gives caret 12, column 7, so the window starts at byte 5; Left from caret 9, column 0
// gives caret 8, column 1, a start of 7. A window may not start on a trail byte: End in the
// 15-byte text would start at 15 - 11 = 4, the second half of "中", so it starts at 5 with column
// 10.
TEST(EditorKeys, CaretAndWindowInBothAlignments) {
  // Only with ChatRules is ":)" one unit for Backspace and Left; the last case repeats the
  // Backspace without it and loses just the ")".
  const auto chat = [](TSe_Editor& e) { e.ChatRules = true; };
  // Both strings are longer than the 11 visible cells, so the caret can stand in text that is
  // scrolled out on either side. A right-aligned text that fits keeps its end at column 11
  // instead, so Home in "abc" goes to column 11 - 3 = 8.
  const std::string fifteen = "abcdefghijklmno";
  const std::string twenty = "abcdefghijklmnopqrst";
  // clang-format off
  RunCases({
      {"Backspace removes a double-byte character", "a中"_b5, 3, 3, L, {K(vk::Back)}, "a", 1, 1,
       "a", nullptr},
      {"Left steps over it", "a中"_b5, 3, 3, L, {K(vk::Left)}, "a中"_b5, 1, 1, "a中"_b5, nullptr},
      {"Delete removes it", "a中b"_b5, 1, 1, L, {K(vk::Delete)}, "ab", 1, 1, "ab", nullptr},
      {"Right steps over it", "a中b"_b5, 1, 1, L, {K(vk::Right)}, "a中b"_b5, 3, 3, "a中b"_b5,
       nullptr},
      {"Backspace at the start", "ab", 0, 0, L, {K(vk::Back)}, "ab", 0, 0, "ab", nullptr},
      {"Esc clears", "abc", 3, 3, L, {K(vk::Escape)}, "", 0, 0, "", nullptr},
      {"typing past the window", "", 0, 0, L, {T("abcdefghijkl")}, "abcdefghijkl", 12, 8,
       "efghijkl", nullptr},
      {"Right past the window", fifteen, 11, 11, L, {K(vk::Right)}, fifteen, 12, 7, "fghijklmno",
       nullptr},
      {"Left before the window, near the start", fifteen, 5, 0, L, {K(vk::Left)}, fifteen, 4, 4,
       "abcdefghijk", nullptr},
      {"Left before the window", fifteen, 9, 0, L, {K(vk::Left)}, fifteen, 8, 1, "hijklmno",
       nullptr},
      {"Home", fifteen, 15, 11, L, {K(vk::Home)}, fifteen, 0, 0, "abcdefghijk", nullptr},
      {"End", fifteen, 0, 0, L, {K(vk::End)}, fifteen, 15, 11, "efghijklmno", nullptr},
      {"End with the window's start on a trail byte", "abc中defghijklm"_b5, 0, 0, L,
       {K(vk::End)}, "abc中defghijklm"_b5, 15, 10, "defghijklm", nullptr},
      {"right: typing", "", 0, 11, R, {T("abc")}, "abc", 3, 11, "abc", nullptr},
      {"right: typing past the window", "", 0, 11, R, {T("abcdefghijklm")}, "abcdefghijklm", 13,
       11, "cdefghijklm", nullptr},
      {"right: Home", "abcdefghijklm", 13, 11, R, {K(vk::Home)}, "abcdefghijklm", 0, 0,
       "abcdefghijk", nullptr},
      {"right: Home in a short text", "abc", 3, 11, R, {K(vk::Home)}, "abc", 0, 8, "abc", nullptr},
      {"right: End", "abcdefghijklm", 0, 0, R, {K(vk::End)}, "abcdefghijklm", 13, 11,
       "cdefghijklm", nullptr},
      {"right: Right past the window", "abcdefghijklm", 11, 11, R, {K(vk::Right)},
       "abcdefghijklm", 12, 10, "cdefghijklm", nullptr},
      {"right: Left before the window", twenty, 9, 0, R, {K(vk::Left)}, twenty, 8, 5,
       "defghijklmn", nullptr},
      {"right: Backspace", "abc", 3, 11, R, {K(vk::Back)}, "ab", 2, 11, "ab", nullptr},
      {"chat: Backspace removes an emoticon code", "a:)", 3, 3, L, {K(vk::Back)}, "a", 1, 1, "a",
       chat},
      {"chat: Left steps over it", "a:)", 3, 3, L, {K(vk::Left)}, "a:)", 1, 1, "a:)", chat},
      {"not in other editors", "a:)", 3, 3, L, {K(vk::Back)}, "a:", 2, 2, "a:", nullptr},
  });
  // clang-format on
}

TEST(EditorKeys, EventsAndInsertMode) {
  EditorScreen s;
  std::vector<std::string> fired;
  s.editor->OnEnter = [&](uint16_t& key, TShiftState) {
    fired.push_back("enter " + std::to_string(key));
  };
  s.editor->OnUp = [&](uint16_t& key, TShiftState) {
    fired.push_back("up " + std::to_string(key));
  };
  s.editor->OnDown = [&](uint16_t& key, TShiftState) {
    fired.push_back("down " + std::to_string(key));
  };
  s.editor->OnTab = [&] { fired.push_back("tab"); };
  s.editor->OnChange = [&] { fired.push_back("change"); };
  // Page Up and Page Down reach the same handlers as Up and Down, and the key passed on tells them
  // apart: 33 against 38, 34 against 40.
  for (uint16_t key : {vk::Return, vk::Up, vk::Prior, vk::Down, vk::Next}) s.h.Key(key);
  s.h.Key(vk::Tab);
  // The press and release of Tab together report once.
  s.h.KeyRelease(vk::Tab);
  // Two typed characters bring two change events, although the byte 08 removes nothing when it
  // arrives as a character; deleting is the work of the Backspace key.
  s.h.Type("a\x08");
  EXPECT_EQ(fired, (std::vector<std::string>{"enter 13", "up 38", "up 33", "down 40", "down 34",
                                             "tab", "change", "change"}));
  // One press turns inserting off, the same flag that the overwrite cases set directly.
  s.h.Key(vk::Insert);
  EXPECT_FALSE(s.editor->InsertMode);
  // A hidden window's editor reports no Tab.
  fired.clear();
  s.window->Hide();
  s.h.KeyRelease(vk::Tab);
  EXPECT_TRUE(fired.empty());
}

// The tests' own clipboard, installed for each test.
class EditorPaste : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClipboard(&clipboard); }
  // The platform keeps only a pointer to the fixture's member, so it has to be withdrawn before
  // the fixture is destroyed.
  void TearDown() override { platform::SetClipboard(nullptr); }
  platform::MemoryClipboard clipboard;
};

TEST_F(EditorPaste, CtrlVPastesByteByByteAndAMaskedEditorEmptiesTheClipboard) {
  EditorScreen s;
  s.editor->Masked = true;
  s.editor->AllowPaste = true;
  // The clipboard text is 6 bytes long, so the paste stops being accepted at the "d": a, b, the
  // two bytes of "中" and c make 5.
  s.editor->SetMaxLength(5);
  clipboard.SetText("ab中cd"_b5);
  // Through the window's input: the key, then the control character it types.
  s.h.SdlKeyStroke(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(s.editor->Text, "ab中c"_b5);
  EXPECT_EQ(clipboard.GetText(), "");
  // The next character is skipped until a key goes down.
  s.h.Type("x");
  EXPECT_EQ(s.editor->Text, "ab中c"_b5);
  s.editor->SetMaxLength(0);
  // The key press ends the skipping of characters left over from Ctrl+V; without it the next "x"
  // would be swallowed. With the limit lifted, the text can then grow to 6 bytes.
  s.h.Key(vk::End);
  s.h.Type("x");
  EXPECT_EQ(s.editor->Text, "ab中cx"_b5);

  // An editor that shows its text keeps the clipboard.
  s.editor->Masked = false;
  clipboard.SetText("12");
  s.h.Key(vk::V, ssCtrl);
  EXPECT_EQ(s.editor->Text, "ab中cx12"_b5);
  EXPECT_EQ(clipboard.GetText(), "12");
}

TEST_F(EditorPaste, OnlyExactlyCtrlVAndOnlyWhenAllowed) {
  clipboard.SetText("zz");
  EditorScreen s;
  s.editor->AllowPaste = true;
  // With Shift held as well it is another key: nothing is pasted and no following character is
  // marked for skipping.
  s.h.Key(vk::V, ssCtrl | ssShift);
  EXPECT_EQ(s.editor->Text, "");
  EXPECT_FALSE(s.editor->SkipChar);
  s.editor->AllowPaste = false;
  // Even where pasting is not allowed, Ctrl+V sets SkipChar, so the control character that the key
  // types is dropped.
  s.h.Key(vk::V, ssCtrl);
  EXPECT_EQ(s.editor->Text, "");
  EXPECT_TRUE(s.editor->SkipChar);
  EXPECT_EQ(clipboard.GetText(), "zz");
}

TEST_F(EditorPaste, AChangeHandlerThatFreesTheWindowEndsThePaste) {
  clipboard.SetText("abcdef");
  EditorScreen s;
  s.editor->AllowPaste = true;
  int changes = 0;
  // The first pasted character frees the window and the editor with it. The paste loop must notice
  // that and stop, so of six characters only one reports a change.
  s.editor->OnChange = [&] {
    ++changes;
    s.h.ui.FreeForm(s.window);
  };
  s.h.Key(vk::V, ssCtrl);
  EXPECT_EQ(changes, 1);
  // The window is gone by now; its pointer serves only as a value to look up and is not followed.
  EXPECT_FALSE(s.h.ui.IsRegistered(s.window));
}

TEST(EditorReadOnly, IgnoresKeysAndCharactersAndKeepsItsCaret) {
  EditorScreen s;
  s.editor->SetText("abc");
  s.editor->ReadOnly = true;
  // ReadOnly stops the user's input, not SetText. The caret is left where it was, so in this state
  // CaretPos (3) may lie past the end of the text (1), and code that cuts the text at the caret
  // has to allow for it.
  s.editor->SetText("a");
  EXPECT_EQ(s.editor->Text, "a");
  EXPECT_EQ(s.editor->CaretPos, 3);
  s.h.Key(vk::Home);
  s.h.Key(vk::Back);
  s.h.Type("xy");
  EXPECT_EQ(s.editor->Text, "a");
  EXPECT_EQ(s.editor->CaretPos, 3);
  // Its caret past the end cuts nothing wrong, and it never looks focused.
  EXPECT_EQ(s.editor->VisibleText(), "a");
  s.h.ClickAt(kInEditor);
  s.Draw();
  EXPECT_FALSE(s.editor->Focused);
  // Writable again, it types at the end.
  s.editor->ReadOnly = false;
  // The stale caret is first brought back to the end of "a", so the "b" lands at byte 1 and the
  // caret ends at 2, not 4.
  s.h.Type("b");
  EXPECT_EQ(s.editor->Text, "ab");
  EXPECT_EQ(s.editor->CaretPos, 2);
}

TEST(EditorTypedText, ArrivesThroughTheWindowsInputWhole) {
  {
    // The locale is set before the screen is built and restored at the end of the block, so each
    // block sees its own system language.
    testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_TW.UTF-8");
    EditorScreen s;
    s.h.TypeUtf8("a\xE5\x90\x8C\xE6\x84\x8F");  // "a同意"
    EXPECT_EQ(s.editor->Text, "a同意"_b5);
    // Three characters, but 1 + 2 + 2 bytes.
    EXPECT_EQ(s.editor->CaretPos, 5);
  }
  {
    // A Simplified system hands "台" over as its GBK pair, which becomes "臺"; "汉" "漢".
    testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_CN.UTF-8");
    EditorScreen s;
    s.h.TypeUtf8("\xE5\x8F\xB0\xE6\xB1\x89");
    EXPECT_EQ(s.editor->Text, "臺漢"_b5);
    // No half of a converted pair is left waiting to be joined with the next byte typed.
    EXPECT_FALSE(s.editor->LeadPending);
  }
}

TEST(EditorChat, CodesDrawAsSpacesOutsideTheFirstElevenLinks) {
  EditorScreen s;
  s.editor->ChatRules = true;
  s.editor->SetText("a:)b");
  // Each code byte becomes one space, so the text behind it keeps its cell, and only the drawn
  // text changes.
  EXPECT_EQ(s.editor->ChatDrawText(), "a  b");
  EXPECT_EQ(s.editor->VisibleText(), "a:)b");

  std::string text;
  // Each round adds a 7-byte link and a space. The twelfth link is beyond the 11 that are found,
  // so its ":)" is treated as ordinary text and blanked, as is the code after it.
  for (int i = 0; i < 12; ++i) text += "WWW.x:) ";
  text += ":)";
  s.editor->SetText(text);
  const auto links = s.editor->FindLinks();
  ASSERT_EQ(links.size(), 11u);
  EXPECT_EQ(links[0], (std::pair<size_t, size_t>{0, 7}));
  std::string want;
  for (int i = 0; i < 11; ++i) want += "WWW.x:) ";
  want +=
      "WWW.x   "
      "  ";
  EXPECT_EQ(s.editor->ChatDrawText(), want);

  // A link runs to a carriage return as well.
  s.editor->SetText("http://a:)\r:)");
  EXPECT_EQ(s.editor->ChatDrawText(), "http://a:)\r  ");
  // A code is a code only where a unit starts: here ":)" follows a lead byte's pair.
  s.editor->SetText("\xA4:)");
  EXPECT_EQ(s.editor->ChatDrawText(), "\xA4:)");
}

// The screen: the caption at (CaptionX, CaptionY), the text from CaretBaseX, the caret's
// 7-pixel rectangle at caret x - 1. The harness's glyphs are solid cells of 8 x 15.
TEST(EditorPixels, CaptionTextAndCaret) {
  EditorScreen s(L, 100, "ID");
  s.editor->SetText("abc");
  // The click focuses the editor and starts the caret's visible phase, so the frame that follows
  // is sure to show it.
  s.h.ClickAt(kInEditor);
  s.Draw();
  Painting want({100, 100, 200, 121}, kBackground);
  want.Fill({102, 103, 118, 118}, kInk);
  want.Fill({120, 103, 144, 118}, kInk);
  // Three cells end at 120 + 24 = 144, so the caret starts at 143 and covers the last column of
  // the "c"; it is filled last for that reason. Its picture is 24 high but only the 15 rows of the
  // text line show.
  want.Fill({143, 103, 150, 118}, UIHarness::PixelOf(kCaretRgb));
  EXPECT_EQ(s.h.Differences(want), "");
}

// Font sizes 0, 1 and 2 draw with the normal, medium and large glyphs, cells of 8 x 15,
// 10 x 19 and 12 x 24.
TEST(EditorPixels, FontSizesPickTheirGlyphs) {
  struct Case {
    uint8_t size;
    int32_t width, height;
  };
  for (const Case c : {Case{0, 8, 15}, Case{1, 10, 19}, Case{2, 12, 24}}) {
    EditorScreen s;
    // Without focus no caret is drawn, and the glyphs are all there is to compare.
    s.h.input.SetFocusObject(nullptr);
    s.editor->SetSize(100, 30);
    s.editor->SetFontSize(c.size);
    s.editor->Layout();
    s.editor->SetText("ab");
    s.Draw();
    // The origin is read from the editor, so this checks only the size of the glyphs; the layout
    // test covers where they start.
    const int32_t x = s.editor->CaretBaseX, y = s.editor->TextY;
    Painting want({100, 100, 200, 130}, kBackground);
    want.Fill({x, y, x + 2 * c.width, y + c.height}, kInk);
    EXPECT_EQ(s.h.Differences(want), "") << "size " << int{c.size};
  }
}

TEST(EditorPixels, RightAlignedTextEndsAtTheCaretBase) {
  EditorScreen s(R);
  s.editor->SetText("abc");
  s.h.ClickAt(kInEditor);
  s.Draw();
  Painting want({100, 100, 200, 121}, kBackground);
  // The text runs back from the base at 192: three cells of 8 start it at 168.
  want.Fill({168, 103, 192, 118}, kInk);
  want.Fill({191, 103, 198, 118}, UIHarness::PixelOf(kCaretRgb));
  EXPECT_EQ(s.h.Differences(want), "");
}

TEST(EditorPixels, StarsShowTheWholeTextWithoutAWindow) {
  EditorScreen s;
  s.editor->Masked = true;
  s.h.Type("abcdefghijkl");
  s.h.ClickAt(kInEditor);
  s.Draw();
  EXPECT_EQ(s.editor->MaskText, "************");
  EXPECT_EQ(s.editor->CaretCol, 8);
  Painting want({100, 100, 200, 121}, kBackground);
  // Twelve stars take 96 pixels, from 104 right up to the editor's edge at 200, one cell more than
  // the 11 that a plain text would show.
  want.Fill({104, 103, 200, 118}, kInk);
  // The caret of the scrolled window, over the stars.
  want.Fill({104 + 8 * 8 - 1, 103, 104 + 8 * 8 + 6, 118}, UIHarness::PixelOf(kCaretRgb));
  EXPECT_EQ(s.h.Differences(want), "");
}

TEST(EditorPixels, CaretShowsAtOnceAfterAClickAndBlinksEvery300Ms) {
  EditorScreen s;
  const auto caretShown = [&s] {
    s.Draw();
    // The editor is empty, so its caret stands at the base, 104, and its first column is x 103.
    return s.h.Pixel(103, 110) == UIHarness::PixelOf(kCaretRgb);
  };
  s.h.ClickAt(kInEditor);
  std::string seen;
  // A frame counts 30 ms here: the click's own frame and the nine seen make the 300 ms, and the
  // eleven dots the 330 ms.
  for (int frame = 1; frame <= 23; ++frame) seen += caretShown() ? '#' : '.';
  // On for 300 ms of frames after the click (the click's own frame after it the first of
  // them), off for the next 330 ms, then on again.
  EXPECT_EQ(seen, "#########...........###");
  // A click shows it at once, whatever the phase.
  for (int frame = 0; frame < 9; ++frame) s.Draw();
  ASSERT_FALSE(caretShown());
  s.h.LeftClick(110, 105);
  EXPECT_TRUE(caretShown());
}

TEST(EditorWindow, AnEnterHandlerThatClosesTheWindow) {
  EditorScreen s;
  s.editor->OnEnter = [&s](uint16_t&, TShiftState) { s.h.ui.FreeForm(s.window); };
  s.h.Key(vk::Return);
  // Freeing the window inside its own key handler must also clear the focus, or the characters
  // typed next would go to a destroyed editor.
  EXPECT_EQ(s.h.input.FFocusedObject, nullptr);
  s.h.Type("abc");
  s.h.Frame();
}

TEST(EditorChatBar, TEditorIgnoresTheRightButtonsRelease) {
  UIHarness h;
  auto& window = h.OpenWindow<TSe_Form>({0, 0, 400, 300});
  auto* editor = TSe_GrBasic::Create<TEditor>(window);
  editor->PixelHit = false;
  editor->SetPosition(100, 100);
  editor->SetSize(100, 21);
  // Both sound flags and both handlers are set, so a right release that got through by either way
  // would leave a trace.
  editor->RightReleaseSound = true;
  editor->RightSoundOnRelease = true;
  int releases = 0;
  editor->OnRightMouseUp = [&] { ++releases; };
  editor->OnRightMouseUpTag = [&](int32_t) { ++releases; };
  // The frame after the move lets the window find the editor under the mouse before the button
  // goes down.
  h.Move(110, 105);
  h.Frame();
  h.Press(kMouseRight, 110, 105, ssRight);
  h.Release(kMouseRight, 110, 105);
  EXPECT_EQ(releases, 0);
  EXPECT_TRUE(h.sounds.empty());
}

}  // namespace

}  // namespace editor_test
