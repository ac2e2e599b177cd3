/*
 * Edits and draws a multi-line Big5 text. `Data` holds the whole text with byte 13 ending a
 * paragraph, and `SetTextEx` breaks it into `Lines`, with `spans_` recording where each line
 * starts in `Data`. An edit turns the caret into a byte offset, changes `Data` there and has the
 * lines broken again, so a change made to `Lines` alone would be lost. The caret is a screen row
 * below `TopLine` plus a byte column, and `CurLine` is a copy of its line that must be refreshed
 * when the row changes. An attached scroll bar shares the position with `TopLine`, and `Render`
 * lets the bar win.
 */
#include "ui/se_Memo.h"

#include <algorithm>
#include <utility>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clipboard.h"
#include "support/big5_chars.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"
#include "ui/virtual_keys.h"

namespace {

constexpr uint8_t kReturn = 13;
// Ctrl with this key code reads the clipboard too.
constexpr uint16_t kPasteKeyAlternative = 118;
// Emoticon pictures: 16 x 16 frames under each other; codes stand 8 pixels a byte apart.
constexpr int32_t kEmoticonSize = 16;
// A code is two bytes long, so a 16-pixel frame covers just its two 8-pixel cells.
constexpr int32_t kEmoticonStep = 8;

// Whether P lies between two characters. With a double-byte character at bytes 0 and 1, P = 1 is
// inside it and gives false, P = 2 gives true; the edits use this to avoid splitting a character.
bool IsCharEnd(std::string_view Line, size_t P) {
  return P == 0 || P >= Line.size() || Big5CharStart(Line, P) == P;
}

// Bytes of the unit that starts at I of Text: a double-byte character or an emoticon code 2,
// else 1; 0 at or past the end.
size_t UnitAt(std::string_view Text, size_t I) {
  if (I >= Text.size()) return 0;
  // `MatchEmoticonCode` counts positions from 1, hence the + 1.
  if (MatchEmoticonCode(Text, static_cast<int32_t>(I) + 1) != 0) return 2;
  return Big5CharLength(Text, I);
}

// Where the unit that holds byte P - 1 of Text starts (units scanned from the start): the
// caret's step back. 0 for P = 0; P past the end counts from the end.
size_t UnitStartBefore(std::string_view Text, size_t P) {
  P = std::min(P, Text.size());
  size_t start = 0;
  // The scan runs forward because a Big5 trail byte cannot be told for certain when read
  // backwards. For a letter followed by a double-byte character, both P = 3 and P = 2, inside the
  // character, give 1.
  for (size_t i = 0; i < P; i += UnitAt(Text, i)) start = i;
  return start;
}

}  // namespace

TSe_Memo::TSe_Memo() {
  TextColor = 2113;
  ShadowColor = 0;
  PicIndex = CachePicIndex("inputCursor2");
  CanFocus = false;
  Name = "TSe_Memo";
  PressSound = 255;
}

// ---------------------------------------------------------------------------------------------
// Set-up and text

void TSe_Memo::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  Left = ALeft;
  Top = ATop;
  Width = AWidth;
  Height = AHeight;
  if (CharWidth > 0) {
    // One cell of the width is kept free: 168 pixels with a cell of 8 give 20 bytes a line. A
    // count of 0 turns wrapping off, a negative one leaves the switch alone. Text already broken
    // keeps its lines until the next `SetTextEx`.
    CharsPerLine = (AWidth - CharWidth) / CharWidth;
    if (CharsPerLine >= 0) WrapOn = CharsPerLine > 0;
  }
  // Each line takes two pixels more than its cell, the same pitch as in `Draw`: height 100 with a
  // cell of 18 shows 5 lines.
  VisibleLines = CharHeight + 2 > 0 ? AHeight / (CharHeight + 2) : 0;
}

// Changes the cell alone. `CharsPerLine` and `VisibleLines` come from `SetBounds`, so choose the
// font before setting the bounds, or set them again afterwards.
void TSe_Memo::SetFontSize(uint8_t S) {
  FontSize = S;
  switch (S) {
    case 0:
      CharWidth = 8;
      CharHeight = 18;
      break;
    case 1:
      CharWidth = 10;
      CharHeight = 22;
      break;
    case 2:
      CharWidth = 12;
      CharHeight = 27;
      break;
    default:
      break;
  }
}

void TSe_Memo::AddLine(const std::string& AText) {
  // Mode 0 sends view and caret back to the top, and `MaxLength` is not checked on this path.
  SetTextEx(Data + AText + static_cast<char>(kReturn), 0);
  LineCount = static_cast<int32_t>(Lines.size());
}

void TSe_Memo::Clear(bool KeepScroll) {
  CurLine.clear();
  Data.clear();
  if (!KeepScroll) {
    TopLine = 0;
    CaretLine = 0;
    CaretX = 0;
  }
  ResetText();
}

// Leaves one empty line with its span, so the two vectors stay the same length. The column goes to
// 0 even when `Clear` keeps the scroll, since the old line is gone.
void TSe_Memo::ResetText() {
  SetCurLine({});
  CaretX = 0;
  Lines.assign(1, std::string());
  spans_.assign(1, TLineSpan{});
  LineCount = 1;
  if (ScrollBar != nullptr) ScrollBar->SetTotal(0);
}

void TSe_Memo::SetEditLine(const std::string& AText) {
  // The text goes into `CurLine` alone, not into `Data`. The End key then puts the caret behind it
  // and, being a normal key, also updates the bar and calls `OnKey`.
  SetCurLine(AText);
  uint16_t key = vk::End;
  KeyDown(key, 0);
}

bool TSe_Memo::IsFull() const {
  return !Fits(1);
}

// A `MaxLength` of 1 means no limit. With 100 and 99 bytes stored, a single byte fits and a
// double-byte character does not. Bytes may be negative, when an overwrite shortens the text.
bool TSe_Memo::Fits(int64_t Bytes) const {
  return MaxLength == 1 || static_cast<int64_t>(Data.size()) + Bytes <= MaxLength;
}

// Gives an empty line for an index out of range, so callers may pass a caret row beyond the last
// line.
std::string TSe_Memo::LineAt(int64_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= Lines.size()) return {};
  return Lines[static_cast<size_t>(Index)];
}

// Keeps `CurLineLen` in step with `CurLine`; the End, Left, Right, Up and Down keys rely on that
// length.
void TSe_Memo::SetCurLine(std::string Line) {
  CurLine = std::move(Line);
  CurLineLen = static_cast<int32_t>(std::min<size_t>(CurLine.size(), INT32_MAX));
}

// Mode 0 replaces the text and resets the view. Other modes break AText again and keep caret and
// scroll, but do not store it, so the edits change `Data` first and then pass it in.
void TSe_Memo::SetTextEx(const std::string& AText, int32_t Mode) {
  // The text is copied first: it may be `Data` itself, which mode 0 empties.
  const std::string text = AText;
  if (Mode == 0) {
    Clear(false);
    Data = text;
  }
  Lines.clear();
  spans_.clear();
  const bool endsWithReturn = !text.empty() && static_cast<uint8_t>(text.back()) == kReturn;
  const auto width = static_cast<size_t>(std::max(CharsPerLine, 0));
  size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = std::string_view(text).substr(at);
    const size_t ret = rest.find(static_cast<char>(kReturn));
    TLineSpan span{at, false};
    size_t take = 0;
    // With width 4, "abcdef" becomes "abcd" and "ef". A return right after a full line also comes
    // through here and is swallowed with that line; otherwise it would add an empty line of its
    // own.
    if (WrapOn && (ret == std::string_view::npos ? rest.size() > width : ret >= width)) {
      // `CutBig5` does not split a double-byte character, so a line may end one byte short of the
      // width.
      take = CutBig5(rest, width).size();
      // A cell too narrow for a double-byte character still takes it whole.
      if (take == 0) take = Big5CharLength(rest, 0);
      Lines.emplace_back(rest.substr(0, take));
      if (take < rest.size() && static_cast<uint8_t>(rest[take]) == kReturn &&
          ret != std::string_view::npos) {
        // Marks a line ended by a return and not by wrapping, which `KeyBack` needs to know.
        span.Return = true;
        ++take;
      }
    } else if (ret != std::string_view::npos) {
      Lines.emplace_back(rest.substr(0, ret));
      span.Return = true;
      take = ret + 1;
    } else {
      Lines.emplace_back(rest);
      take = rest.size();
    }
    spans_.push_back(span);
    // Each branch takes at least one byte, so the loop comes to an end.
    at += take;
  }
  if (Mode == 0) {
    SetCurLine(LineAt(0));
  } else {
    // A return at the very end opens an empty line after it, so that the caret has a line to stand
    // on.
    if (endsWithReturn) {
      Lines.emplace_back();
      spans_.push_back({text.size(), false});
    }
    SetCurLine(LineAt(CaretIndex()));
  }
  LineCount = static_cast<int32_t>(std::min<size_t>(Lines.size(), INT32_MAX));
  if (ScrollBar == nullptr) return;
  ScrollBar->SetTotal(LineCount);
  // Pulls the view back after the text got shorter: with 10 lines, 5 visible and `TopLine` 7, it
  // becomes 5.
  if (int64_t{TopLine} + VisibleLines > LineCount) TopLine = std::max(LineCount - VisibleLines, 0);
  ScrollBar->SetPosition(TopLine);
}

// The caret as a byte offset into `Data`: a line starting at 45 with `CaretX` 3 gives 48. A row
// past the last line counts from the end of the text, so the result can exceed the size and
// callers have to compare or clamp it.
size_t TSe_Memo::CaretOffset() const {
  const int64_t index = CaretIndex();
  size_t base = Data.size();
  if (index < 0) {
    base = 0;
  } else if (static_cast<size_t>(index) < spans_.size()) {
    base = spans_[static_cast<size_t>(index)].Start;
  }
  return base + static_cast<size_t>(std::max(CaretX, 0));
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TSe_Memo::SetBarPosition() {
  if (ScrollBar != nullptr) ScrollBar->SetPosition(TopLine);
}

void TSe_Memo::ScrollDown() {
  if (TopLine < static_cast<int64_t>(Lines.size()) - VisibleLines - 1) {
    ++TopLine;
    // The row moves against the view, so the caret stays on its text line until it reaches the top
    // row.
    CaretLine = std::max(CaretLine - 1, 0);
    SetBarPosition();
  } else if (OnEndOfText) {
    OnEndOfText();
  }
}

void TSe_Memo::ScrollUp() {
  if (TopLine <= 0) return;
  --TopLine;
  CaretLine = std::min(CaretLine + 1, VisibleLines);
  SetBarPosition();
}

void TSe_Memo::SetScrollBar(TSe_ScrollButton* Bar) {
  ScrollBar = Bar;
  if (Bar == nullptr) return;
  // The text may have been set before the bar was attached, so range and position are handed over
  // at once.
  Bar->SetRange(static_cast<int32_t>(std::min<size_t>(Lines.size(), INT32_MAX)), VisibleLines);
  Bar->SetPosition(TopLine);
}

// The way back from `CaretOffset`. If a wrapped line holds bytes 0 to 19 and the next starts at
// 20, offset 20 lands at the end of the first line, column 20, not at the start of the second.
void TSe_Memo::PlaceCaret(size_t Offset) {
  // The earliest line that holds the offset, at its end when it ends there.
  size_t index = 0;
  for (size_t i = 0; i < spans_.size() && i < Lines.size(); ++i) {
    if (spans_[i].Start > Offset) break;
    index = i;
    if (Offset <= spans_[i].Start + Lines[i].size()) break;
  }
  const size_t start = spans_.empty() ? 0 : spans_[index].Start;
  CaretX = static_cast<int32_t>(std::min<size_t>(Offset - std::min(Offset, start), INT32_MAX));
  const auto line = static_cast<int32_t>(std::min<size_t>(index, INT32_MAX));
  if (line < TopLine) TopLine = line;
  if (VisibleLines > 0 && line >= TopLine + VisibleLines) TopLine = line - VisibleLines + 1;
  CaretLine = line - TopLine;
  SetCurLine(LineAt(line));
}

// ---------------------------------------------------------------------------------------------
// Typing

void TSe_Memo::CharInput(char Ch) {
  if (ReadOnly) return;
  TSe_EventScope scope;
  const auto c = static_cast<uint8_t>(Ch);
  // Backspace, Tab, Return and Escape also arrive as characters and must not enter the text. While
  // a lead byte waits, the byte belongs to its character and is let through.
  if (!LeadPending && (c == 8 || c == 9 || c == kReturn || c == 27)) return;
  if (DigitsOnly == 1 && !(c >= '0' && c <= '9')) return;
  if (LeadPending) {
    PendingChar.push_back(Ch);
    LeadPending = false;
  } else {
    PendingChar.assign(1, Ch);
    // A byte of 128 or more is taken as a lead byte and waits for its partner, so the two go into
    // `Data` together.
    if (c >= 128) {
      LeadPending = true;
      return;
    }
  }
  PutPending();
}

void TSe_Memo::PutPending() {
  SetCurLine(LineAt(CaretIndex()));
  const size_t n = PendingChar.size();
  size_t offset = CaretOffset();
  if (offset >= Data.size()) {
    if (!Fits(static_cast<int64_t>(n))) return;
    Data += PendingChar;
  } else if (!InsertMode) {
    const size_t w = UnitAt(Data, offset);
    // The limit is held against the difference: a double-byte character over a single byte needs
    // one byte of room, over another double-byte character none.
    if (!Fits(static_cast<int64_t>(n) - static_cast<int64_t>(w))) return;
    Data.replace(offset, w, PendingChar);
  } else {
    if (!Fits(static_cast<int64_t>(n))) return;
    // A caret inside a double-byte character moves behind it, as inserting there would tear its
    // two bytes apart.
    if (!IsCharEnd(CurLine, static_cast<size_t>(std::max(CaretX, 0)))) ++offset;
    Data.insert(std::min(offset, Data.size()), PendingChar);
  }
  CaretX += static_cast<int32_t>(n);
  // With 20 bytes a line and the caret at 19, a double-byte character would end at 21; the wrap
  // carries it whole to the next line, so the caret goes there, to column 2. This has to precede
  // `SetTextEx`, which reloads `CurLine` from the new caret row.
  if (WrapOn && CaretX > CharsPerLine) {
    if (CaretLine + 1 >= VisibleLines) {
      ++TopLine;
    } else {
      ++CaretLine;
    }
    CaretX = static_cast<int32_t>(n);
  }
  SetTextEx(Data, 2);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TSe_Memo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TSe_EventScope scope;
  if (ReadOnly && (Key == vk::Back || Key == vk::Delete || Key == vk::Space || Key == vk::Return)) {
    return;
  }
  if (Shift == ssCtrl && (Key == vk::V || Key == kPasteKeyAlternative)) {
    // The clipboard is read, as ever, and nothing of it goes in.
    platform::GetClipboard().GetText();
    return;
  }
  switch (Key) {
    case vk::Back:
      KeyBack();
      break;
    case vk::Return:
      if (!KeyEnter()) return;
      break;
    case vk::Delete: {
      const size_t offset = CaretOffset();
      if (Lines.empty() || offset >= Data.size()) break;
      // At the end of a paragraph the byte here is the return, so the next line is joined on; at a
      // wrapped end it is the first unit of the following line.
      Data.erase(offset, UnitAt(Data, offset));
      SetTextEx(Data, 2);
      break;
    }
    case vk::Home:
      CaretX = 0;
      break;
    case vk::End:
      CaretX = CurLineLen;
      break;
    case vk::Left:
      if (CaretX > 0) {
        CaretX = static_cast<int32_t>(UnitStartBefore(CurLine, static_cast<size_t>(CaretX)));
        break;
      }
      // Across the line's start, to the end of the row above; the view stays.
      if (CaretLine > 0) {
        --CaretLine;
        SetCurLine(LineAt(CaretIndex()));
        CaretX = CurLineLen;
      }
      return;
    case vk::Right:
      if (CaretX < CurLineLen) {
        // Steps over a double-byte character or an emoticon code as one unit.
        CaretX += static_cast<int32_t>(std::max<size_t>(UnitAt(CurLine, CaretX), 1));
        break;
      }
      // Across the line's end, to the start of the next line; the view stays.
      if (static_cast<size_t>(CaretIndex()) + 1 < Lines.size()) {
        ++CaretLine;
        SetCurLine(LineAt(CaretIndex()));
        CaretX = 0;
      }
      return;
    case vk::Up:
      KeyUpDown(true);
      break;
    case vk::Down:
      KeyUpDown(false);
      break;
    case vk::Insert:
      InsertMode = !InsertMode;
      break;
    default:
      break;
  }
  SetBarPosition();
  if (OnKey) OnKey(Key);
}

void TSe_Memo::KeyBack() {
  const size_t offset = std::min(CaretOffset(), Data.size());
  if (offset == 0) return;
  // The whole character before the caret (also one the caret stands inside).
  size_t start = UnitStartBefore(Data, offset);
  size_t end = start + UnitAt(Data, start);
  // At the start of a line after a paragraph break: the return.
  const int64_t index = CaretIndex();
  if (CaretX == 0 && index > 0 && static_cast<size_t>(index - 1) < spans_.size() &&
      spans_[static_cast<size_t>(index - 1)].Return) {
    start = offset - 1;
    end = offset;
  }
  Data.erase(start, end - start);
  SetTextEx(Data, 2);
  // Taking bytes out can move the line breaks before the caret, so its row is looked up again from
  // the offset.
  PlaceCaret(start);
}

// In overwrite mode Return adds nothing and just moves to the next line, or stays put on the last
// one. False means the limit refused the return.
bool TSe_Memo::KeyEnter() {
  if (InsertMode) {
    if (!Fits(1)) return false;
    size_t offset = CaretOffset();
    if (!IsCharEnd(CurLine, static_cast<size_t>(std::max(CaretX, 0)))) ++offset;
    Data.insert(std::min(offset, Data.size()), 1, static_cast<char>(kReturn));
    SetTextEx(Data, 2);
  } else if (static_cast<size_t>(CaretIndex()) + 1 >= Lines.size()) {
    return true;
  }
  // On the bottom row the view scrolls by a line and the caret keeps its screen row.
  if (CaretLine + 1 >= VisibleLines) {
    ++TopLine;
  } else {
    ++CaretLine;
  }
  CaretX = 0;
  SetCurLine(LineAt(CaretIndex()));
  return true;
}

void TSe_Memo::KeyUpDown(bool Up) {
  if (Up) {
    if (CaretLine > 0) {
      --CaretLine;
    } else if (TopLine > 0) {
      --TopLine;
    }
  } else if (static_cast<size_t>(CaretIndex()) + 1 < Lines.size()) {
    if (CaretLine + 1 < VisibleLines) {
      ++CaretLine;
    } else if (TopLine < static_cast<int64_t>(Lines.size()) - VisibleLines + 1) {
      ++TopLine;
    }
  }
  SetCurLine(LineAt(CaretIndex()));
  // The column shrinks to fit a shorter line and is not remembered, so moving on to a longer line
  // keeps the smaller column.
  CaretX = std::min(CaretX, CurLineLen);
  // The same column can fall inside a double-byte character of the new line: column 3 over bytes 2
  // and 3 becomes 4.
  if (!IsCharEnd(CurLine, static_cast<size_t>(std::max(CaretX, 0)))) ++CaretX;
}

// ---------------------------------------------------------------------------------------------
// Mouse and drawing

void TSe_Memo::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseDown(Shift, X, Y);
}

void TSe_Memo::WheelDown(TShiftState, TPoint, bool&) {
  ScrollDown();
}

void TSe_Memo::WheelUp(TShiftState, TPoint, bool&) {
  ScrollUp();
}

void TSe_Memo::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  Draw();
  if (HitEnabled) {
    const TRect r = GetScreenRect();
    if (Input.MouseX >= r.Left && Input.MouseX < r.Right && Input.MouseY >= r.Top &&
        Input.MouseY < r.Bottom) {
      // A widget rendered later at the same spot can take this over, so the last one to claim it
      // counts.
      Input.FStopObject = this;
    }
  }
  Focused = Input.FFocusedObject == this;
  // The bar's position overrides `TopLine`, so code that scrolls must also call `SetBarPosition`,
  // or the scroll is undone here. As `Draw` has already run, a moved bar shows in the next frame.
  if (ScrollBar != nullptr && ScrollBar->Position != TopLine) TopLine = ScrollBar->Position;
}

int32_t TSe_Memo::EmoticonPicture(int32_t Code) {
  // Codes count from 1 and the table from 0. An entry of -1 has not been looked up yet.
  int32_t& picture = emoticonPictures_[static_cast<size_t>(Code - 1)];
  if (picture == -1) picture = CachePicIndex("icon_expre_" + std::to_string(Code));
  return picture;
}

// Cached by screen row, so scrolling rebuilds the rows whose line changed. The reference holds
// until the next call, which may enlarge the vector and move its entries.
const TSe_Memo::TShownRow& TSe_Memo::ShownRow(size_t Row, const std::string& Line) {
  if (Row >= shownRows_.size()) shownRows_.resize(Row + 1);
  TShownRow& row = shownRows_[Row];
  // Matching the codes byte by byte was much of a memo's frame; the lines seldom change.
  if (row.Known && row.Source == Line) return row;
  row.Source = Line;
  row.Text = Line;
  row.Emoticons.clear();
  row.Known = true;
  std::string& text = row.Text;
  for (size_t i = 0; i < text.size();) {
    const int32_t code = MatchEmoticonCode(text, static_cast<int32_t>(i) + 1);
    if (code != 0) {
      row.Emoticons.emplace_back(static_cast<int32_t>(i), code);
      // Two spaces replace the two bytes, so the text behind the code keeps its place and byte
      // positions still match the source line.
      text[i] = ' ';
      text[i + 1] = ' ';
      i += 2;
    } else {
      i += Big5CharLength(text, i);
    }
  }
  return row;
}

void TSe_Memo::Draw() {
  // After `kEmoticonDraws` draws the picture switches between frames 0 and 1; the count is in
  // draws, not in time.
  if (++EmoTick >= kEmoticonDraws) {
    EmoTick = 0;
    EmoFrame ^= 1;
  }
  const TPoint pos = GetScreenPos();
  const int64_t pitch = int64_t{CharHeight} + 2;
  TTextStyle style;
  style.Foreground = TextColor;
  style.Background = ShadowColor;
  style.Effect = TextStyle;
  style.WrapWidth = Width;
  style.LineHeight = CharHeight;
  if (StyleName == "UtensilStallMemo") {
    style.Bold = true;
    style.Background = 0;
    style.Effect = kFontPlain;
  }
  // Frame 1 lies 16 pixels down in the picture.
  const TRect frame = Bounds(0, kEmoticonSize * EmoFrame, kEmoticonSize, kEmoticonSize);
  for (int32_t r = 0; r < VisibleLines; ++r) {
    const int64_t index = int64_t{TopLine} + r;
    if (index < 0 || static_cast<size_t>(index) >= Lines.size()) break;
    const TShownRow& row = ShownRow(static_cast<size_t>(r), Lines[static_cast<size_t>(index)]);
    const int64_t y = pos.Y + r * pitch;
    for (const auto& [at, code] : row.Emoticons) {
      DrawPicPiece(EmoticonPicture(code), frame, ClampToInt32(pos.X + int64_t{kEmoticonStep} * at),
                   ClampToInt32(y));
    }
    if (UIDisplay.BackSurface != nullptr) {
      DrawText(*UIDisplay.BackSurface, pos.X, ClampToInt32(y), row.Text, style);
    }
  }
  if (!Focused) return;
  if (int64_t{CaretX} * CharWidth > Width) CaretX = 1;
  BlinkCaret(CaretTime, CaretOn);
  // The blink has already advanced by now, but a read-only memo shows no caret.
  if (!CaretOn || ReadOnly) return;
  // The caret stands one pixel left of its cell: column 5 with a cell of 8 gives 39 pixels from
  // the memo's left edge.
  DrawPicPiece(PicIndex, Bounds(0, 0, 3, CharHeight),
               ClampToInt32(pos.X + int64_t{CaretX} * CharWidth - 1),
               ClampToInt32(pos.Y + CaretLine * pitch));
}
