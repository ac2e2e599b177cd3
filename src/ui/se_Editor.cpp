/*
 * A one-line edit field for Big5 text in which one byte takes one cell. CaretPos counts the bytes
 * before the caret and CaretCol is the caret's cell in a window of VisibleChars cells; together
 * they decide which bytes are shown. A unit is a single byte, a double-byte character or, under
 * ChatRules, an emoticon code, and the caret steps over whole units. Edits change Text first, then
 * TextLen and CaretPos, and CaretCol last, because the scroll helpers read the others. Keys come
 * through KeyDown and typed bytes through CharInput, with SkipChar passed from the one to the
 * other.
 */
#include "ui/se_Editor.h"

#include <algorithm>
#include <array>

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

// The prefixes that start a link in the chat editor's text (looked for in lower case).
constexpr std::array<std::string_view, 2> kLinkPrefixes = {"http://", "www."};

// The control character that Ctrl+V types after the key.
constexpr uint8_t kPasteChar = 22;

bool IsDigit(uint8_t C) {
  return C >= '0' && C <= '9';
}

bool IsLetterOrDigit(uint8_t C) {
  return IsDigit(C) || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

// Count bytes from the 1-based Index, cut to what the text holds (an index before the start
// counts from the start).
std::string CopyBytes(std::string_view Text, int64_t Index, int64_t Count) {
  // An index moved up to 1 does not shorten Count: index -1 with count 5 gives bytes 1 to 5. At
  // the other end, index 8 with count 5 in a text of 10 gives 3 bytes.
  if (Index < 1) Index = 1;
  const auto size = static_cast<int64_t>(Text.size());
  if (Count <= 0 || Index > size) return {};
  Count = std::min(Count, size - Index + 1);
  return std::string(Text.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count)));
}

TTextSize TextSizeOf(uint8_t FontSize) {
  switch (FontSize) {
    case 1:
      return TTextSize::Medium;
    case 2:
      return TTextSize::Large;
    default:
      return TTextSize::Normal;
  }
}

}  // namespace

TSe_Editor::TSe_Editor() {
  // More than a label: CharInput compares the name, and a typed digit replaces a lone zero only in
  // a field still called "editor".
  Name = "editor";
  TextColor = 65535;
  ShadowColor = 0;
  InputColor = 0;
  CaretPicIndex = CachePicIndex("inputCursor");
  SetBorders(4, 4, 4, 4);
  CanFocus = false;
  HoverStates = false;
  PressSound = 255;
}

// ---------------------------------------------------------------------------------------------
// Units

int32_t TSe_Editor::UnitLength(size_t I) const {
  if (I >= Text.size()) return 0;
  if (CodeAt(static_cast<int32_t>(I) + 1)) return 2;
  return static_cast<int32_t>(Big5CharLength(Text, I));
}

bool TSe_Editor::CodeAt(int32_t P) const {
  return ChatRules && MatchEmoticonCode(Text, P) != 0;
}

// P counts from 1. The walk begins at the start of the text because a trail byte can look like a
// single character. In a text of one letter, a double-byte character and one letter, i goes 1, 2,
// 4, so 3 is no start.
bool TSe_Editor::IsUnitStart(int32_t P) const {
  if (Text.size() < 2 || P < 2) return true;
  int64_t i = 1;
  while (i < P) {
    const int32_t n = UnitLength(static_cast<size_t>(i - 1));
    if (n == 0) break;
    i += n;
  }
  return i == P;
}

bool TSe_Editor::EndsUnit(int32_t P) const {
  if (P < 1 || static_cast<size_t>(P) > Text.size()) return false;
  // A byte below 128 is a single character or a trail byte and ends its unit either way, unless an
  // emoticon code begins at it.
  if (static_cast<uint8_t>(Text[P - 1]) < 128 && !CodeAt(P)) return true;
  // Stops just past the unit that holds P. For a double-byte character at bytes 2 and 3, i becomes
  // 4, so P = 3 ends the unit and P = 2 does not.
  int64_t i = 1;
  while (i <= P) i += UnitLength(static_cast<size_t>(i - 1));
  return i == int64_t{P} + 1;
}

// P is a caret position, so byte P is the last one before the caret. If a unit starts there, that
// unit is one byte long, otherwise two; 0 means nothing lies before the caret.
int32_t TSe_Editor::CharLenBefore(int32_t P) const {
  if (P <= 0 || static_cast<size_t>(P) > Text.size()) return 0;
  return IsUnitStart(P) ? 1 : 2;
}

int32_t TSe_Editor::CharLenAfter(int32_t P) const {
  if (P < 0 || static_cast<size_t>(P) >= Text.size()) return 0;
  return EndsUnit(P + 1) ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// The text window

int32_t TSe_Editor::ScrollLeftCol() const {
  // A right-aligned window ends at byte CaretPos + VisibleChars - CaretCol. If column 5 would cut
  // a unit there, column 4 moves the end one byte on.
  if (RightAligned()) return EndsUnit(CaretPos + VisibleChars - 5) ? 5 : 4;
  // Column and position being equal makes the window start at the first byte. Further on, the
  // column is just the width of the unit before the caret, which becomes the first one shown.
  if (CaretPos <= 4) return CaretPos;
  if (CodeAt(CaretPos - 1)) return 2;
  // Its own lead-byte estimate: 127 counts too.
  const bool wide = static_cast<size_t>(CaretPos) <= Text.size() &&
                    static_cast<uint8_t>(Text[CaretPos - 1]) >= 127;
  return wide ? 2 : 1;
}

int32_t TSe_Editor::ScrollRightCol(int32_t A) const {
  const auto len = static_cast<int64_t>(Text.size());
  if (RightAligned()) {
    // Near the end the window closes with the text: 20 cells, 30 bytes and the caret at 28 give
    // column 18, and 28 + 20 - 18 is 30.
    if (CaretPos >= len - 4) return ClampToInt32(VisibleChars - len + CaretPos);
    return EndsUnit(CaretPos + 4) ? VisibleChars - 4 : VisibleChars - 5;
  }
  // The window's steps estimate units with lead-byte thresholds of their own (above
  // Threshold); bytes outside the text step by one.
  const auto step = [this, len](int64_t P, uint8_t Threshold) -> int64_t {
    if (P < 1 || P > len) return 1;
    if (CodeAt(static_cast<int32_t>(P))) return 2;
    return static_cast<uint8_t>(Text[static_cast<size_t>(P - 1)]) > Threshold ? 2 : 1;
  };
  if (A > 0) {
    // From the old first visible position, four cells on.
    const int64_t q = int64_t{CaretPos} - A - CaretCol + 1;
    int64_t p = q;
    while (p < q + 4) p += step(p, 128);
    int32_t result = p > q + 4 ? VisibleChars - 3 : VisibleChars - 4;
    // The window would start at CaretPos - result + 1. If that is inside a unit, one more column
    // moves the start back a byte: with the caret at 30, 16 starts at byte 15 and 17 at byte 14.
    if (!IsUnitStart(ClampToInt32(int64_t{CaretPos} - result + 1))) ++result;
    return result;
  }
  // The window's end as the 16-bit number it always was.
  const int64_t target = static_cast<uint16_t>(len - VisibleChars + 6);
  int64_t p = 1;
  while (p < target) p += step(p, 126);
  return p > target ? VisibleChars - 4 : VisibleChars - 3;
}

std::string TSe_Editor::VisibleText() const {
  return VisibleSlice(Text);
}

// Units are measured in Text but the bytes are taken from Shown, so both must have the same length
// and the same positions.
std::string TSe_Editor::VisibleSlice(std::string_view Shown) const {
  if (!RightAligned()) {
    const int64_t start = int64_t{CaretPos} - CaretCol + 1;
    int64_t count = VisibleChars;
    // A unit cut by the right edge is left out whole. Past the end of the text the test fails too,
    // but then the shorter count loses nothing.
    if (!EndsUnit(ClampToInt32(start + count - 1))) --count;
    return CopyBytes(Shown, start, count);
  }
  const int64_t end = int64_t{CaretPos} + VisibleChars - CaretCol;
  int64_t start = end - VisibleChars + 1;
  // The window hangs on its last byte here, so a cut unit is dropped at the left edge instead.
  if (!IsUnitStart(ClampToInt32(start))) ++start;
  return CopyBytes(Shown, start, end - start + 1);
}

std::vector<std::pair<size_t, size_t>> TSe_Editor::FindLinks() const {
  // Lowering letters keeps the length, so positions found in the copy hold for Text as well.
  std::string lower = Text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::vector<std::pair<size_t, size_t>> links;
  size_t from = 0;
  while (links.size() < kMaxLinks) {
    size_t first = std::string::npos;
    // npos is the largest value, so the minimum is the nearest prefix, and npos remains only when
    // neither is found.
    for (std::string_view prefix : kLinkPrefixes) first = std::min(first, lower.find(prefix, from));
    if (first == std::string::npos) break;
    size_t end = lower.find_first_of("\r ", first);
    if (end == std::string::npos) end = lower.size();
    links.emplace_back(first, end);
    from = end;
  }
  return links;
}

std::string TSe_Editor::ChatDrawText() const {
  std::string shown = Text;
  const auto links = FindLinks();
  const auto inLink = [&links](size_t I) {
    return std::any_of(links.begin(), links.end(),
                       [I](const auto& link) { return I >= link.first && I < link.second; });
  };
  for (size_t i = 0; i < shown.size();) {
    const int32_t n = UnitLength(i);
    // Two blanks for a two-byte code keep every later byte in its cell. Inside a link the code
    // belongs to the address and stays.
    if (CodeAt(static_cast<int32_t>(i) + 1) && !inLink(i)) {
      shown[i] = ' ';
      shown[i + 1] = ' ';
    }
    i += static_cast<size_t>(n);
  }
  return shown;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void TSe_Editor::SetText(const std::string& AText) {
  Text = AText;
  SyncLength();
  // The End key's own code puts the caret and the window at the end; a read-only editor ignores
  // keys, so there they stay as they were. MaxLength is not applied to a text set this way.
  uint16_t key = vk::End;
  KeyDown(key, 0);
}

void TSe_Editor::SyncLength() {
  TextLen = ClampToInt32(static_cast<int64_t>(Text.size()));
}

void TSe_Editor::Clear() {
  Text.clear();
  // Must come before Layout, which takes the caret position of a right-aligned field from TextLen.
  SyncLength();
  Layout();
}

void TSe_Editor::SetMaxLength(int32_t N) {
  MaxLength = N;
  // A positive N turns the limit on and 0 turns it off; a negative one leaves the switch as it
  // was.
  if (N >= 0) LimitOn = N > 0;
}

void TSe_Editor::SetAlignment(uint8_t A) {
  Alignment = A;
  Layout();
}

void TSe_Editor::SetFontSize(uint8_t S) {
  FontSize = S;
  // The new cell size reaches VisibleChars only with the next Layout, such as the one in
  // SetPicture or SetAlignment.
  CaptionCell(S, CharWidth, CharHeight);
}

// Also puts the caret back: to the start of the text, or to its end when right-aligned. For
// example, a width of 120, a caption of 4 bytes and cells of 6 pixels leave 120 - 24 - 6 = 90
// pixels, which is 15 cells.
void TSe_Editor::Layout() {
  const int64_t captionWidth = static_cast<int64_t>(Caption.size()) * CharWidth;
  const int64_t room = int64_t{Width} - captionWidth - 6;
  CaptionX = Left + 2;
  VisibleChars = CharWidth > 0 ? ClampToInt32(room / CharWidth) : 0;
  if (!RightAligned()) {
    CaretBaseX = ClampToInt32(int64_t{Left} + captionWidth + 4);
    CaretPos = 0;
    CaretCol = 0;
  } else {
    // Pixels that fill no whole cell are taken off the right edge, since right-aligned text is
    // laid out leftwards from CaretBaseX.
    const int64_t rest = CharWidth > 0 ? room % CharWidth : 0;
    CaretBaseX = ClampToInt32(int64_t{Left} + Width - rest - 2);
    CaretPos = TextLen;
    CaretCol = VisibleChars;
  }
  TextY = ClampToInt32(int64_t{Top} + (int64_t{Height} - CharHeight) / 2);
  CaptionY = TextY;
}

void TSe_Editor::SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop, int32_t AWidth,
                            int32_t AHeight, bool UseSrc, int32_t ASrcX, int32_t ASrcY,
                            int32_t ASrcW, int32_t ASrcH) {
  TSe_panel::SetPicture(PicName, ALeft, ATop, AWidth, AHeight, UseSrc, ASrcX, ASrcY, ASrcW, ASrcH);
  // Layout works from the widget's rectangle, so it has to follow the call that takes the new one.
  Layout();
}

// ---------------------------------------------------------------------------------------------
// Typing

void TSe_Editor::CharInput(char Ch) {
  if (ReadOnly || SkipChar) return;
  // A handler may let go of the editor; it stays in memory until this call has returned.
  TSe_EventScope scope;
  auto c = static_cast<uint8_t>(Ch);
  // The deletion itself is the Backspace key's; the character only reports the change.
  if (c == 8 && OnChange) OnChange();
  // Only a byte that starts a character can be a control key; after a lead byte the same value
  // would be its second half.
  if (!LeadPending && (c == 8 || c == 9 || c == 13 || c == 27)) return;
  if (CharFilter == kDigitsOnly) {
    if (!IsDigit(c)) return;
    // A typed digit replaces a lone zero.
    if (Name == "editor" && Text == "0") {
      Text.clear();
      TextLen = 0;
      CaretPos = 0;
      if (!RightAligned()) CaretCol = 0;
    }
  }
  // Tested on every byte, so a double-byte character already fails at its lead byte.
  if (CharFilter == kLettersAndDigits && !IsLetterOrDigit(c)) return;
  // Capitals for the account field; a trail byte is part of a character and stays as it is.
  if (Name == "IDField" && !LeadPending && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
  if (Name == "CreateRoleName" && c == ' ') return;
  if (LeadPending) {
    PendingChar.push_back(static_cast<char>(c));
    LeadPending = false;
  } else {
    PendingChar.assign(1, static_cast<char>(c));
    // A lead byte waits in PendingChar for the next call, so that the two halves enter Text
    // together.
    if (c >= 128) {
      LeadPending = true;
      return;
    }
  }
  if (PendingChar.size() == 1) {
    const auto single = static_cast<uint8_t>(PendingChar[0]);
    // Tests finished single bytes only, so double-byte characters pass this filter.
    if (CharFilter == kSingleLettersOrDigits && !IsLetterOrDigit(single)) return;
    // Also keeps this control character out when it is part of pasted text.
    if (single == kPasteChar) return;
  }
  // Text refused for its length is not reported as a change.
  if (!PutPending()) return;
  if (OnChange) OnChange();
}

bool TSe_Editor::PutPending() {
  const auto n = static_cast<int32_t>(PendingChar.size());
  const auto len = static_cast<int64_t>(Text.size());
  // Text can be shorter than the caret position, and inserting past its end would throw.
  const int32_t pos = ClampToInt32(std::clamp<int64_t>(CaretPos, 0, len));
  if (InsertMode || pos >= len) {
    // With a limit of 10 and 9 bytes held, a single byte fits but a double-byte character is
    // refused whole.
    if (LimitOn && len + n > MaxLength) return false;
    Text.insert(static_cast<size_t>(pos), PendingChar);
    CaretPos = pos + n;
    SyncLength();
    // Right-aligned text grows to the left, so the caret keeps its column unless there are fewer
    // cells before it than the new character needs.
    if (!RightAligned()) {
      FollowLeft(n);
    } else if (n > CaretCol) {
      CaretCol = ScrollLeftCol();
    }
    return true;
  }
  // The width of the unit being overwritten. Replacing two bytes cannot lengthen the text, so only
  // the one-byte case checks the limit.
  int32_t w = 2;
  if (EndsUnit(pos + 1)) {
    if (LimitOn && len + n - 1 > MaxLength) return false;
    w = 1;
  }
  Text.replace(static_cast<size_t>(pos), static_cast<size_t>(w), PendingChar);
  CaretPos = pos + n;
  SyncLength();
  if (!RightAligned()) {
    FollowLeft(n);
    return true;
  }
  // The bytes behind the caret keep their cells: overwriting one byte at column 10 gives column
  // 11, even if the new character has two.
  const int64_t t = int64_t{CaretCol} + w;
  if (n > t) {
    CaretCol = ScrollLeftCol();
  } else if (t <= VisibleChars) {
    CaretCol = static_cast<int32_t>(t);
  } else {
    CaretCol = ScrollRightCol(0);
  }
  return true;
}

void TSe_Editor::FollowLeft(int32_t N) {
  // In 20 cells, column 19 takes one more byte, but a double-byte character would need column 21
  // and scrolls the window.
  if (int64_t{CaretCol} + N <= VisibleChars) {
    CaretCol += N;
  } else {
    CaretCol = ScrollRightCol(0);
  }
}

void TSe_Editor::Paste() {
  platform::Clipboard& clipboard = platform::GetClipboard();
  const std::string pasted = clipboard.GetText();
  // The text is already copied, so emptying the clipboard does not disturb this paste but leaves
  // nothing for another.
  if (Masked) clipboard.Clear();
  const TSe_WidgetRef<> self(this);
  for (char c : pasted) {
    // Going through CharInput applies the filters and the limit to each byte, and OnChange runs
    // for each character put in.
    CharInput(c);
    // A change handler that let go of the editor ends the paste.
    if (self == nullptr) return;
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

void TSe_Editor::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (ReadOnly) return;
  TSe_EventScope scope;
  SkipChar = false;
  const bool right = RightAligned();
  switch (Key) {
    case vk::V:
      if (Shift != ssCtrl) break;
      if (AllowPaste) Paste();
      // Set only after the paste, because CharInput would refuse the pasted bytes too; it then
      // swallows the character that the key itself types.
      SkipChar = true;
      break;
    case vk::Back: {
      const int32_t b = CharLenBefore(CaretPos);
      if (Text.empty() || b == 0) break;
      Text.erase(static_cast<size_t>(CaretPos - b), static_cast<size_t>(b));
      SyncLength();
      CaretPos -= b;
      if (!right) {
        // At the left edge there is no cell to step back into, so the window scrolls; elsewhere
        // the caret just moves left by the erased unit.
        CaretCol = CaretCol < 1 ? ScrollLeftCol() : CaretCol - b;
      } else if (CaretCol < b) {
        CaretCol = ScrollLeftCol();
      }
      break;
    }
    case vk::Delete: {
      const int32_t b = CharLenAfter(CaretPos);
      if (Text.empty() || b == 0) break;
      Text.erase(static_cast<size_t>(CaretPos), static_cast<size_t>(b));
      SyncLength();
      if (!right) {
        if (int64_t{CaretCol} + b > VisibleChars) CaretCol = ScrollRightCol(0);
      } else if (CaretCol < VisibleChars) {
        // What follows the caret is now b bytes shorter and still ends at the right edge, so the
        // caret moves right by b.
        CaretCol += b;
      } else {
        CaretCol = ScrollRightCol(0);
      }
      break;
    }
    case vk::Left: {
      const int32_t b = CharLenBefore(CaretPos);
      if (b == 0) break;
      CaretPos -= b;
      if (!right) {
        CaretCol = CaretCol < 1 ? ScrollLeftCol() : CaretCol - b;
      } else {
        CaretCol = CaretCol < b ? ScrollLeftCol() : CaretCol - b;
      }
      break;
    }
    case vk::Right: {
      const int32_t b = CharLenAfter(CaretPos);
      if (b == 0) break;
      CaretPos += b;
      if (!right) {
        CaretCol = int64_t{CaretCol} + b > VisibleChars ? ScrollRightCol(b) : CaretCol + b;
      } else {
        CaretCol = CaretCol < VisibleChars ? CaretCol + b : ScrollRightCol(0);
      }
      break;
    }
    case vk::Home:
      CaretPos = 0;
      if (!right) {
        CaretCol = 0;
      } else if (VisibleChars < TextLen) {
        CaretCol = EndsUnit(VisibleChars) ? 0 : 1;
      } else {
        // A text that fits stays at the right edge: 8 bytes in 20 cells put the caret at column
        // 12, before the first byte.
        CaretCol = VisibleChars - TextLen;
      }
      break;
    case vk::End:
      // With 30 bytes in 20 left-aligned cells the window starts at byte 11, or at 12 with column
      // 19 when 11 is inside a unit.
      CaretPos = TextLen;
      if (right) {
        CaretCol = VisibleChars;
      } else if (TextLen < VisibleChars) {
        CaretCol = TextLen;
      } else {
        // The window ends at the caret, and starts on a whole character.
        CaretCol = IsUnitStart(TextLen - VisibleChars + 1) ? VisibleChars : VisibleChars - 1;
      }
      break;
    case vk::Return:
      if (OnEnter) OnEnter(Key, Shift);
      break;
    case vk::Escape:
      Clear();
      break;
    case vk::Up:
    case vk::Prior:
      if (OnUp) OnUp(Key, Shift);
      break;
    case vk::Down:
    case vk::Next:
      if (OnDown) OnDown(Key, Shift);
      break;
    case vk::Insert:
      // Switches PutPending between inserting and overwriting; at the end of the text both append.
      InsertMode = !InsertMode;
      break;
    default:
      break;
  }
}

void TSe_Editor::KeyUp(uint16_t& Key, TShiftState) {
  // Tab acts on its release; CharInput drops the character that it types.
  if (Key == vk::Tab && CanFireEvents() && OnTab) OnTab();
}

// ---------------------------------------------------------------------------------------------
// Mouse and drawing

void TSe_Editor::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Written before the children are rendered, so that a child under the mouse can take the place.
  if (HitTest(Input.MouseX, Input.MouseY)) Input.FStopObject = this;
  // Behind a modal window, or when read-only, the flag keeps its last value and does not follow
  // the router.
  if (!IsBlockedByModal() && !ReadOnly) Focused = Input.FFocusedObject == this;
  Draw();
  RenderChildrenGuarded(Input);
}

void TSe_Editor::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_Component::MouseDown(Shift, X, Y);
  // Restarts the blinking with the caret shown, so that it is seen right after a press.
  CaretTime = FrameStamp;
  CaretOn = true;
}

void TSe_Editor::DrawLine(int64_t X, int64_t Y, std::string_view Line) const {
  if (UIDisplay.BackSurface == nullptr || Line.empty()) return;
  TTextStyle style;
  style.Size = TextSizeOf(FontSize);
  style.Foreground = InputColor;
  style.Background = 0;
  style.Effect = TextStyle;
  style.WrapWidth = Width;
  style.LineHeight = CharHeight;
  DrawText(*UIDisplay.BackSurface, ClampToInt32(X), ClampToInt32(Y), Line, style);
}

void TSe_Editor::Draw() {
  const TPoint origin = GetParentOrigin();
  const int64_t textY = int64_t{origin.Y} + TextY;
  if (Masked) {
    // One star for each byte, so the caret's byte columns still fit; a double-byte character shows
    // as two.
    MaskText.assign(Text.size(), '*');
    TSe_panel::Draw();
    const int64_t width = static_cast<int64_t>(MaskText.size()) * CharWidth;
    DrawLine(origin.X + (RightAligned() ? CaretBaseX - width : int64_t{CaretBaseX}), textY,
             MaskText);
  } else {
    const std::string shown = ChatRules ? VisibleSlice(ChatDrawText()) : VisibleText();
    TSe_panel::Draw();
    DrawLine(int64_t{origin.X} + CaptionX, int64_t{origin.Y} + CaptionY, Caption);
    const int64_t width = static_cast<int64_t>(shown.size()) * CharWidth;
    // Right-aligned text starts its own width before CaretBaseX, so that its last cell ends there.
    DrawLine(origin.X + (RightAligned() ? CaretBaseX - width : int64_t{CaretBaseX}), textY, shown);
  }
  if (!Focused) return;
  // Right-aligned, the column is counted back from the right edge: column 18 of 20 with cells of 6
  // pixels lies 12 pixels left of CaretBaseX.
  const int64_t caretX = RightAligned()
                             ? CaretBaseX - (int64_t{VisibleChars} - CaretCol) * CharWidth
                             : CaretBaseX + int64_t{CaretCol} * CharWidth;
  BlinkCaret(CaretTime, CaretOn);
  if (!CaretOn) return;
  DrawPicPiece(CaretPicIndex, Bounds(0, 0, 7, CharHeight), ClampToInt32(origin.X + caretX - 1),
               ClampToInt32(textY));
}

// Empty on purpose of the override: the inherited handling of a right release does not run for
// this editor.
void TEditor::RightMouseUp(TShiftState, int32_t, int32_t) {}
