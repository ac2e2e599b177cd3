/*
 * Shows a list of text rows to pick from by mouse or keys, and a variant that wraps whole messages
 * into rows. Row data lies in parallel lists indexed by row; Items gives the count and the others
 * may be shorter, so readers check their sizes. Input works on HoverSlot, a slot on the screen,
 * and GetHoverIndex adds TopIndex to make it a row for the event handlers. An attached scroll bar
 * has the last word on TopIndex: each visible render pass takes over its position when the two
 * differ.
 */
#include "ui/se_SelectText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/big5_chars.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyPageUp = 33;
constexpr uint16_t kKeyPageDown = 34;
constexpr uint16_t kKeyUp = 38;
constexpr uint16_t kKeyDown = 40;

// The dragged icon: 24 x 24, held at its middle.
constexpr int32_t kDragSize = 24;
constexpr int32_t kDragGrab = 12;

// A decimal number that is the whole text, as the windows write them.
std::optional<int32_t> ParseDecimal(std::string_view Text) {
  int32_t value = 0;
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  // The parser stops at the first character it cannot use, so the end test rejects 12a. A leading
  // space, a plus sign or a number too large for the type comes back as an error.
  if (ec != std::errc() || ptr != end || Text.empty()) return std::nullopt;
  return value;
}

// Lines as a string list takes them from a text: CR, LF and CR LF each end a line, and a
// break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(Text.substr(start));
      break;
    }
    lines.emplace_back(Text.substr(start, end - start));
    // CR LF is stepped over as one break, otherwise it would add an empty line. The text a, CR LF,
    // CR LF, b gives three lines: a, an empty one and b.
    start = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSe_IconIndexList

int32_t TSe_IconIndexList::Picture(int64_t Row) const {
  // A row out of range answers like a row without a picture, so callers may pass -1 or a sum of
  // slot and top row unchecked.
  if (Row < 0 || Row >= static_cast<int64_t>(pictures_.size())) return -1;
  return pictures_[static_cast<size_t>(Row)];
}

void TSe_IconIndexList::Insert(size_t At, std::string Text) {
  At = std::min(At, texts_.size());
  // Parsed once on entry, because drawing asks for the number of each row in view. It has to come
  // before the move below, which gives the text away.
  pictures_.insert(pictures_.begin() + static_cast<ptrdiff_t>(At), ParseDecimal(Text).value_or(-1));
  texts_.insert(texts_.begin() + static_cast<ptrdiff_t>(At), std::move(Text));
}

void TSe_IconIndexList::Set(size_t Row, std::string Text) {
  if (Row >= texts_.size()) return;
  pictures_[Row] = ParseDecimal(Text).value_or(-1);
  texts_[Row] = std::move(Text);
}

void TSe_IconIndexList::Erase(size_t Row) {
  if (Row >= texts_.size()) return;
  texts_.erase(texts_.begin() + static_cast<ptrdiff_t>(Row));
  pictures_.erase(pictures_.begin() + static_cast<ptrdiff_t>(Row));
}

void TSe_IconIndexList::Clear() {
  texts_.clear();
  pictures_.clear();
}

void TSe_IconIndexList::Resize(size_t Count) {
  // Text and number of the filler rows must agree: both say no picture.
  texts_.resize(Count, "-1");
  pictures_.resize(Count, -1);
}

// ---------------------------------------------------------------------------------------------
// TSe_SelectText

TSe_SelectText::TSe_SelectText() {
  Name = "TSe_SelectText";
  PressSound = 255;
  RightPressSound = false;
}

void TSe_SelectText::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  SetPosition(ALeft, ATop);
  SetSize(AWidth, AHeight);
  const int64_t pitch = int64_t{RowHeight} + RowSpacing;
  if (pitch <= 0) {
    VisibleRows = 0;
    return;
  }
  // The last row needs its own height but not the spacing under it. With rows of 16, a spacing of
  // 4 and a height of 96, four full pitches leave 16, so five rows are visible.
  VisibleRows = static_cast<int32_t>(Height / pitch + (Height % pitch >= RowHeight ? 1 : 0));
}

void TSe_SelectText::SetHeight(int32_t AHeight) {
  Height = AHeight;
  VisibleRows = RowHeight > 0 ? Height / RowHeight : 0;
  if (ScrollBar == nullptr) return;
  ScrollBar->SetRange(GetCount(), VisibleRows);
  // Written directly and not through SetPosition, so OnChange stays silent, and the next render
  // pass finds bar and list in agreement.
  ScrollBar->Position = TopIndex;
}

void TSe_SelectText::SetRowHeight(int32_t Value) {
  // VisibleRows is not recomputed here; it follows with the next SetBounds or SetHeight, so the
  // row height is best set before them.
  RowHeight = std::max(Value, MinRowHeight);
}

void TSe_SelectText::UpdateBarTotal() {
  // A shrinking total can pull the bar's position back; the list takes that over in
  // FollowScrollBar.
  if (ScrollBar != nullptr) ScrollBar->SetTotal(GetCount());
}

void TSe_SelectText::AddRowLists(int32_t At, const std::string& Text, uint16_t Color,
                                 const std::string& IconName, const std::string& Extra) {
  // Rows set with SetText have no icons or extras: those lists catch up first, so that all
  // four stay in step.
  const size_t rows = Items.size();
  RowColors.resize(rows, TextColor);
  IconIndexes.Resize(rows);
  Extras.resize(rows);
  // Callers guarantee 0 to GetCount() inclusive; the iterators below are not checked again.
  const auto at = static_cast<size_t>(At);
  const int32_t icon = IconName.empty() ? -1 : CachePicIndex(IconName);
  Items.insert(Items.begin() + static_cast<ptrdiff_t>(at), Text);
  RowColors.insert(RowColors.begin() + static_cast<ptrdiff_t>(at), Color);
  // The icon list keeps text and number side by side, so the number goes in as text and is parsed
  // there.
  IconIndexes.Insert(at, std::to_string(icon));
  Extras.insert(Extras.begin() + static_cast<ptrdiff_t>(at), Extra);
}

void TSe_SelectText::AddItem(const std::string& Text, const std::string& IconName,
                             const std::string& Extra) {
  AddColoredItem(Text, TextColor, IconName, Extra);
}

void TSe_SelectText::AddColoredItem(const std::string& Text, uint16_t Color,
                                    const std::string& IconName, const std::string& Extra) {
  // An empty text adds no row here, while InsertItem accepts one. Such a row keeps its slot on the
  // screen, but Draw passes over it.
  if (Text.empty()) return;
  AddRowLists(GetCount(), Text, Color, IconName, Extra);
  UpdateBarTotal();
}

void TSe_SelectText::InsertItem(const std::string& Text, int32_t Index, const std::string& IconName,
                                const std::string& Extra) {
  // An index equal to the count is allowed and appends.
  if (Index < 0 || Index > GetCount()) return;
  AddRowLists(Index, Text, TextColor, IconName, Extra);
  UpdateBarTotal();
}

void TSe_SelectText::DeleteItem(int32_t Index) {
  if (Index < 0 || Index >= GetCount()) return;
  const auto at = static_cast<size_t>(Index);
  Items.erase(Items.begin() + Index);
  // After SetText the icon and extra lists are empty, so each list is tested against its own size
  // before it loses an entry.
  if (at < RowColors.size()) RowColors.erase(RowColors.begin() + Index);
  IconIndexes.Erase(at);
  if (at < Extras.size()) Extras.erase(Extras.begin() + Index);
  UpdateBarTotal();
}

void TSe_SelectText::Clear() {
  Items.clear();
  RowColors.clear();
  IconIndexes.Clear();
  Extras.clear();
  Selected = -1;
  // The items have to be gone by now: only for an empty list does SetTopIndex accept row 0. The
  // bar still has its old total, so its OnChange can fire here, and a handler then sees an empty
  // list.
  SetTopIndex(0);
  if (ScrollBar != nullptr) ScrollBar->SetTotal(0);
}

void TSe_SelectText::SetText(const std::string& Text) {
  // An empty text leaves the present rows alone; Clear is the way to empty the list.
  if (Text.empty()) return;
  Items = SplitLines(Text);
  RowColors.assign(Items.size(), TextColor);
  // Icons and extras belonged to the old rows. AddRowLists fills both lists up again when the next
  // item is added.
  IconIndexes.Clear();
  Extras.clear();
  UpdateBarTotal();
}

std::string TSe_SelectText::GetText() const {
  std::string text;
  // The last row gets a line break too. SplitLines adds no row for it, so rows without breaks of
  // their own come back unchanged through SetText.
  for (const std::string& row : Items) text += row + "\r\n";
  return text;
}

std::string TSe_SelectText::GetItem(int32_t Index) const {
  return Index >= 0 && Index < GetCount() ? Items[static_cast<size_t>(Index)] : std::string();
}

void TSe_SelectText::SetItem(int32_t Index, const std::string& Text) {
  if (Index >= 0 && Index < GetCount()) Items[static_cast<size_t>(Index)] = Text;
}

int32_t TSe_SelectText::IndexOf(std::string_view Text) const {
  const auto it = std::find(Items.begin(), Items.end(), Text);
  return it == Items.end() ? -1 : static_cast<int32_t>(it - Items.begin());
}

void TSe_SelectText::SetAllColors(uint16_t Color) {
  SetTextColor(Color);
  std::fill(RowColors.begin(), RowColors.end(), Color);
}

void TSe_SelectText::SetHighlightPicture(const std::string& PicName) {
  if (!PicName.empty()) HighlightPicture = CachePicIndex(PicName);
}

void TSe_SelectText::SetScrollBar(TSe_ScrollButton* Bar) {
  ScrollBar = Bar;
  if (Bar == nullptr) return;
  // The range goes first, because SetPosition places the thumb by the total and page stored there.
  Bar->SetRange(GetCount(), VisibleRows);
  Bar->SetPosition(TopIndex);
}

void TSe_SelectText::ScrollToRow(int32_t Index) {
  // List and bar get the same row, so FollowScrollBar sees no difference and OnScroll does not
  // fire for a scroll made this way. The row is not clamped here; callers bring it into range.
  TopIndex = Index;
  if (ScrollBar != nullptr) ScrollBar->SetPosition(Index);
}

void TSe_SelectText::SetTopIndex(int32_t Index) {
  if (Index < 0) Index = 0;
  // A row past the end is ignored rather than clamped, unlike in ScrollTo. An empty list has no
  // valid row and falls back to 0.
  if (Index >= GetCount()) {
    if (!Items.empty()) return;
    Index = 0;
  }
  ScrollToRow(Index);
}

void TSe_SelectText::ScrollToTop() {
  ScrollToRow(0);
}

int64_t TSe_SelectText::LastTopIndex() const {
  // Negative when the rows do not fill the slots: 3 rows in 10 slots give -7. ScrollToEnd and
  // ScrollTo raise that to 0, and PageDown handles the short list beforehand.
  return int64_t{GetCount()} - VisibleRows;
}

void TSe_SelectText::ScrollToEnd() {
  ScrollToRow(ClampToInt32(std::max<int64_t>(LastTopIndex(), 0)));
}

void TSe_SelectText::ScrollTo(int32_t Index) {
  // The upper limit is applied first, as it can be negative; the other order would let -7 through
  // for a short list.
  ScrollToRow(ClampToInt32(std::max<int64_t>(std::min<int64_t>(Index, LastTopIndex()), 0)));
}

void TSe_SelectText::SelectRow(int32_t Index) {
  CursorRow = std::min(Index, GetCount() - 1);
  // A negative index or an empty list ends here, with top row and slot unchanged.
  if (CursorRow < 0) return;
  const int32_t row = CursorRow;
  // With no slot under the cursor the row becomes the top one, rather than passing it.
  if (HoverSlot < 0 || row < TopIndex) {
    TopIndex = row;
    HoverSlot = 0;
  } else if (row <= int64_t{TopIndex} + HoverSlot) {
    HoverSlot = row - TopIndex;
  } else {
    // Scrolls just far enough to keep the slot. From top row 10 and slot 4, row 12 only moves the
    // slot to 2, while row 20 makes 16 the top row and stays in slot 4.
    TopIndex = row - HoverSlot;
  }
}

int32_t TSe_SelectText::GetHoverIndex() {
  if (HoverSlot == -1) {
    // Losing the hover also forgets the keyboard row, which is why this getter is not const.
    CursorRow = -1;
    return -1;
  }
  if (Items.empty()) return -1;
  // The Down key can move the slot below the last row, so the sum is held to the rows that exist:
  // slot 5 over 3 rows gives row 2.
  return ClampToInt32(
      std::max<int64_t>(std::min<int64_t>(int64_t{TopIndex} + HoverSlot, GetCount() - 1), -1));
}

void TSe_SelectText::LineUp() {
  if (IsBlockedByModal()) return;
  if (TopIndex > 0) ScrollToRow(TopIndex - 1);
}

void TSe_SelectText::LineDown() {
  if (IsBlockedByModal()) return;
  // Scrolls while a row is still hidden below the last slot. With 20 rows and 5 slots the top row
  // stops at 15.
  if (int64_t{GetCount()} - 1 >= int64_t{TopIndex} + VisibleRows) ScrollToRow(TopIndex + 1);
}

void TSe_SelectText::PageUp() {
  // With a bar attached the bar does the paging, and a top row set here would be overwritten by
  // its position in the next render pass.
  if (ScrollBar != nullptr) return;
  TopIndex = GetCount() < VisibleRows
                 ? 0
                 : ClampToInt32(std::max<int64_t>(int64_t{TopIndex} - VisibleRows, 0));
}

void TSe_SelectText::PageDown() {
  if (ScrollBar != nullptr) return;
  if (GetCount() < VisibleRows) {
    TopIndex = 0;
    return;
  }
  // Stops at the last full page: 20 rows in 8 slots go from 8 to 12, not to 16.
  TopIndex = ClampToInt32(std::min<int64_t>(int64_t{TopIndex} + VisibleRows, LastTopIndex()));
}

void TSe_SelectText::Click() {
  if (IsBlockedByModal()) return;
  const int32_t row = GetHoverIndex();
  if (OnClick && row >= 0) OnClick(row);
}

void TSe_SelectText::DblClick() {
  if (IsBlockedByModal()) return;
  const int32_t row = GetHoverIndex();
  if (OnDblClick && row >= 0) OnDblClick(row);
}

void TSe_SelectText::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  // The selection handler may destroy this widget, so the reference is tested before the base
  // class is called on it.
  const TSe_WidgetRef<> self(this);
  if (!IsBlockedByModal()) {
    const int32_t row = GetHoverIndex();
    if (row >= 0) {
      // With ToggleSelection a click on the chosen row clears the selection. OnSelect still
      // receives the row, so a handler has to read Selected to tell the two cases apart.
      Selected = row == Selected && ToggleSelection ? -1 : row;
      if (OnSelect) OnSelect(row);
    }
  }
  // The left-up events and the release sound, also while blocked; once, after the
  // selection, so that a window's handler sees the row just chosen.
  if (self != nullptr) TSe_Component::MouseUp(Shift, X, Y);
}

void TSe_SelectText::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_Component::RightMouseUp(Shift, X, Y);
  // The base class runs first here, unlike for the left button, and its handlers may have
  // destroyed the widget or opened a modal window; both are tested afterwards.
  if (self == nullptr || IsBlockedByModal()) return;
  const int32_t row = GetHoverIndex();
  if (row >= 0 && OnRightClick) OnRightClick(row);
}

void TSe_SelectText::MouseMove(TShiftState, int32_t, int32_t) {
  if (IsBlockedByModal()) return;
  const int32_t row = GetHoverIndex();
  // Fires for each mouse move over a row, not just when the row changes.
  if (OnHover && row >= 0) OnHover(row);
}

void TSe_SelectText::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (IsBlockedByModal()) return;
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_Component::MouseDown(Shift, X, Y);
  if (self == nullptr || !IconDrag) return;
  const int32_t row = GetHoverIndex();
  const int32_t picture = IconIndexes.Picture(row);
  if (row == -1 || picture == -1) return;
  // The slot number is the row's extra; a row without a number cannot be picked up.
  const auto slot = ParseDecimal(static_cast<size_t>(row) < Extras.size()
                                     ? std::string_view(Extras[static_cast<size_t>(row)])
                                     : std::string_view());
  if (!slot) return;
  // Recorded even when no pick-up callback is set.
  DraggedRow = row;
  if (Handler == nullptr || !Handler->Neighbours.PickUpDragItem) return;
  TSe_DragPickUp pickUp;
  pickUp.Source = this;
  pickUp.Row = row;
  pickUp.Picture = picture;
  pickUp.SourceSlot = *slot;
  // Bounds is the icon's place on the screen and Grab the mouse point inside it: a press at 100,
  // 80 puts the corner at 88, 68. SourceRect is relative to the picture.
  pickUp.Bounds = Bounds(X - kDragGrab, Y - kDragGrab, kDragSize, kDragSize);
  pickUp.SourceRect = Bounds(0, 0, kDragSize, kDragSize);
  pickUp.Grab = {kDragGrab, kDragGrab};
  Handler->Neighbours.PickUpDragItem(pickUp);
}

void TSe_SelectText::WheelDown(TShiftState, TPoint, bool&) {
  LineDown();
}

void TSe_SelectText::WheelUp(TShiftState, TPoint, bool&) {
  LineUp();
}

void TSe_SelectText::KeyDown(uint16_t& Key, TShiftState) {
  if (IsBlockedByModal()) return;
  switch (Key) {
    // The page keys step a single row. LineDown and LineUp also move an attached bar, whereas
    // PageDown and PageUp do nothing when there is one.
    case kKeyPageDown:
      LineDown();
      break;
    case kKeyPageUp:
      LineUp();
      break;
    case kKeyEnter: {
      const int32_t row = GetHoverIndex();
      // Enter reports the row but leaves Selected as it is, unlike a mouse click.
      if (OnSelect && row >= 0) OnSelect(row);
      break;
    }
    // Up and Down move the keyboard cursor and, at the edge of the slots, the top row; an
    // attached bar is not moved and puts the top row back in the next render pass.
    case kKeyUp:
      // Slot 0 and no slot (-1) both count as the top edge. The new slot lasts only while
      // StickyHover is set and the mouse is off the list; otherwise HoverFromMouse replaces it in
      // the next render pass.
      if (int64_t{HoverSlot} - 1 < 0) {
        if (TopIndex > 0) --TopIndex;
      } else {
        --HoverSlot;
      }
      break;
    case kKeyDown:
      // In the last slot the list scrolls under the cursor: with 5 slots that is slot 4. From -1
      // the key enters at slot 0.
      if (int64_t{HoverSlot} + 1 > int64_t{VisibleRows} - 1) {
        if (int64_t{GetCount()} - 1 >= int64_t{TopIndex} + VisibleRows) ++TopIndex;
      } else {
        ++HoverSlot;
      }
      break;
    default:
      break;
  }
}

bool TSe_SelectText::IsUnderMouse() const {
  return Handler != nullptr && Handler->InputDevice.FStopObject == this;
}

bool TSe_SelectText::HasText(int64_t Row) const {
  return Row >= 0 && Row < GetCount() && !Items[static_cast<size_t>(Row)].empty();
}

void TSe_SelectText::HoverFromMouse(TSe_HInputDevice& Input) {
  if (!HitTest(Input.MouseX, Input.MouseY) || Input.FStopObject != this) {
    // A sticky hover keeps its slot when the mouse leaves, which lets the keys carry on from
    // there.
    if (!StickyHover) HoverSlot = -1;
    return;
  }
  const int64_t pitch = Pitch();
  // No usable row pitch means no slot, and the divisions below need it above zero.
  if (pitch <= 0) {
    HoverSlot = -1;
    HoverSlotRaised = -1;
    return;
  }
  const int64_t d = int64_t{Input.MouseY} - GetScreenPos().Y;
  int64_t slot = d / pitch;
  // The same slot measured five pixels higher. With a pitch of 20, a distance of 22 is slot 1 but
  // raised slot 0; division cuts towards zero, so the first five pixels still give 0.
  HoverSlotRaised = ClampToInt32((d - 5) / pitch);
  // The spacing below a row belongs to no row. With a pitch of 20 and a spacing of 4, distances 36
  // to 39 hit nothing, while 35 is still slot 1.
  if ((slot + 1) * pitch - d <= RowSpacing) {
    slot = -1;
    HoverSlotRaised = -1;
  }
  if (slot >= VisibleRows) slot = -1;
  if (slot >= 0 && int64_t{TopIndex} + slot >= GetCount()) {
    // Below the last row a sticky hover settles on that row, so 3 rows from top row 0 give slot 2.
    // Without it nothing is hovered.
    slot = StickyHover ? std::max<int64_t>(int64_t{GetCount()} - TopIndex - 1, -1) : -1;
  }
  HoverSlot = ClampToInt32(slot);
}

bool TSe_SelectText::FollowScrollBar() {
  if (ScrollBar == nullptr || ScrollBar->Position == TopIndex) return false;
  TopIndex = ScrollBar->Position;
  return true;
}

void TSe_SelectText::Render(TSe_HInputDevice& Input) {
  TSe_EventScope scope;
  TSe_Component::Render(Input);
  if (!Visible) return;
  HoverFromMouse(Input);
  // The hover is worked out first, against the top row from before the bar is read.
  // FollowScrollBar stands first in the condition because the list must follow even when no
  // handler is set.
  if (FollowScrollBar() && OnScroll) OnScroll(TopIndex);
}

TTextStyle TSe_SelectText::RowTextStyle(uint16_t Color) const {
  TTextStyle style;
  style.Foreground = Color;
  style.Background = ShadowColor;
  style.Effect = ShadowedText ? kFontShadowed : kFontPlain;
  style.WrapWidth = Width;
  style.LineHeight = MinRowHeight;
  return style;
}

void FillHighlight(const TRect& Rect, int32_t Picture, uint32_t Color, bool AlphaMode,
                   uint8_t Alpha) {
  // A picture takes precedence over the colour, and the alpha settings then have no effect.
  if (Picture != -1) {
    // The tiling takes the right and bottom edges as inside.
    TilePicInRect({Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1}, Picture);
    return;
  }
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  if (AlphaMode) {
    AlphaFillRect(*surface, Rect, Color, Alpha);
  } else {
    SolidFillRect(*surface, Rect, WinColorToPixel(Color, UIDisplay.Pixel555));
  }
}

void TSe_SelectText::FillRow(TPoint Pos, int64_t Slot, bool AlphaMode, uint8_t Alpha) const {
  // The band begins two pixels above the slot and is one row high, without the spacing. At a list
  // top of 100 and a pitch of 20, slot 3 starts at 158.
  const int64_t top = Pos.Y + Slot * Pitch() - 2;
  FillHighlight({Pos.X, ClampToInt32(top), ClampToInt32(int64_t{Pos.X} + Width),
                 ClampToInt32(top + RowHeight)},
                HighlightPicture, HighlightColor, AlphaMode, Alpha);
}

void TSe_SelectText::Draw() {
  const TPoint pos = GetScreenPos();
  const bool underMouse = IsUnderMouse();
  if (!IsBlockedByModal() && ShowFrame && (underMouse || AlwaysFrame)) {
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      CanvasRectangle(*surface, UIDisplay.Pixel555,
                      {pos.X - 1, pos.Y - 3, pos.X + Width + 2, pos.Y + Height}, FrameColor, 2,
                      std::nullopt);
    }
  }
  // The bands are painted before icons and texts so that these stay readable on top; the selection
  // comes second and covers the hover where both fall on one row.
  if (HoverHighlight && (StickyHover || underMouse) && HoverSlot >= 0 && HoverSlot < VisibleRows &&
      HasText(int64_t{TopIndex} + HoverSlot)) {
    FillRow(pos, HoverSlot, HoverAlphaMode, HoverAlpha);
  }
  if (ShowSelection && Selected >= TopIndex && Selected < GetCount() &&
      Selected <= int64_t{TopIndex} + VisibleRows - 1) {
    FillRow(pos, int64_t{Selected} - TopIndex, SelectionAlphaMode, SelectionAlpha);
  }
  const int64_t pitch = Pitch();
  const int32_t bottom = ScreenLimit().Y;
  // Only the slots in view: a long list costs what it shows.
  for (int64_t s = 0; s < VisibleRows; ++s) {
    const int64_t row = int64_t{TopIndex} + s;
    if (row >= GetCount()) break;
    const int64_t y = pos.Y + s * pitch;
    // Later slots lie lower still, so the first one off the screen ends the loop.
    if (y >= bottom) break;
    // A blank row keeps its slot but shows neither icon nor text.
    if (!HasText(row)) continue;
    const auto r = static_cast<size_t>(row);
    const int32_t icon = IconIndexes.Picture(row);
    if (ShowIcons && icon != -1 && CachePicDB != nullptr) {
      CachePicDB->DrawPic(icon, pos.X + 2, ClampToInt32(y + IconOffsetY - 2), true, 0);
    }
    if (UIDisplay.BackSurface != nullptr) {
      // A row beyond the colour list falls back to the default text colour.
      DrawText(*UIDisplay.BackSurface, pos.X + TextOffsetX + 2, ClampToInt32(y + TextOffsetY),
               Items[r], RowTextStyle(r < RowColors.size() ? RowColors[r] : TextColor));
    }
  }
  TSe_GrBasic::Draw();
}

// ---------------------------------------------------------------------------------------------
// TSe_SelectTextPlus

size_t DbcsCutLength(std::string_view Text, int32_t N) {
  // A negative width would become a huge unsigned count in the cast below, so it cuts to nothing
  // instead.
  if (N <= 0) return 0;
  return CutBig5(Text, static_cast<size_t>(N)).size();
}

TSe_SelectTextPlus::TSe_SelectTextPlus() {
  Name = "TSe_SelectTextPlus";
}

void TSe_SelectTextPlus::AddRow(const std::string& Text, uint16_t Color, int32_t Tag) {
  if (Text.empty()) return;
  Items.push_back(Text);
  RowColors.push_back(Color);
  // Texts, colours and tags grow together. The icon and extra lists stay behind, which the base
  // class allows for.
  RowTags.push_back(Tag);
  UpdateBarTotal();
}

void TSe_SelectTextPlus::AddMessage(const std::string& Text, uint16_t Color, int32_t Tag,
                                    bool Indent) {
  if (Text.empty()) return;
  // The unwrapped message is kept so that SetBounds can wrap it again at another width; the row
  // count in its record is filled in at the end.
  Sources.push_back(Text);
  SourceRecords.push_back({0, Color, Tag});
  // Past the limit the oldest message and its record go together, as both lists share one index.
  // Its rows stay in the list but are not rebuilt after a change of width.
  if (Sources.size() > kKeptMessages) {
    Sources.erase(Sources.begin());
    SourceRecords.erase(SourceRecords.begin());
  }
  static constexpr std::string_view kIndent = "    ";
  const std::string_view text = Text;
  const size_t cells = static_cast<size_t>(std::max(WidthChars, 0));
  // The message is walked once: `at` is where the rest begins, which with `indented` is
  // read as if the four spaces stood before it.
  size_t at = 0;
  size_t cr = text.find('\r');
  bool indented = false;
  size_t made = 0;
  while (at < text.size()) {
    // The next CR is searched for only once the last one lies behind, so a long line is not
    // scanned again for each of its rows.
    if (cr != std::string_view::npos && cr < at) cr = text.find('\r', at);
    const size_t lead = indented ? kIndent.size() : 0;
    std::string row(kIndent.substr(0, lead));
    if (cr == std::string_view::npos || lead + (cr - at) >= cells) {
      // A cut at the width, and the length of the character at the cut, need only the next
      // width + 2 bytes of the rest.
      const std::string window = row + std::string(text.substr(at, cells + 2));
      // Every row takes at least one character of the message, however narrow the list.
      const size_t cut =
          std::min(std::max(DbcsCutLength(window, WidthChars), lead + Big5CharLength(window, lead)),
                   window.size());
      row = window.substr(0, cut);
      // The indent counts towards the row's width but is not part of the message, so it is taken
      // off: a cut of 20 with an indent of 4 uses up 16 bytes.
      at += cut - lead;
      indented = Indent && at < text.size();
    } else {
      // The CR falls within the width, so the row ends there and the CR is dropped. What follows
      // is a new line and not a continuation, hence no indent.
      row.append(text.substr(at, cr - at));
      at = cr + 1;
      indented = false;
    }
    // AddRow drops an empty row, as two CRs in succession produce, so the rows made are counted by
    // the growth of the list.
    const size_t before = Items.size();
    AddRow(row, Color, Tag);
    if (Items.size() > before) ++made;
  }
  // The record's field has eight bits; larger counts stay at 255 instead of wrapping round.
  SourceRecords.back().RowsMade = static_cast<uint8_t>(std::min<size_t>(made, 255));
}

void TSe_SelectTextPlus::ClearAll() {
  // Clear alone keeps the stored messages, and a later change of width would wrap them back into
  // the list. Here they are forgotten as well.
  Clear();
  Sources.clear();
  SourceRecords.clear();
  if (ScrollBar != nullptr) ScrollBar->Reset();
}

void TSe_SelectTextPlus::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TSe_SelectText::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Wrapping depends on whole character cells, so a width going from 160 to 167 stays at 20 cells
  // and costs no rebuild.
  if (Width / 8 != WidthChars) {
    WidthChars = Width / 8;
    if (!Sources.empty()) {
      // Copies are needed because ClearAll empties both lists and AddMessage fills them again
      // while the loop runs.
      const std::vector<std::string> messages = Sources;
      const std::vector<TSourceRecord> records = SourceRecords;
      ClearAll();
      // Re-wrapped messages always get the continuation indent.
      for (size_t i = 0; i < messages.size(); ++i) {
        AddMessage(messages[i], records[i].Color, records[i].Tag, true);
      }
      ScrollToEnd();
    }
  }
  // The number of visible rows may have changed without any new wrapping, and UpdateBarTotal
  // passes on the total alone, so the page is handed over here.
  if (ScrollBar != nullptr) ScrollBar->SetRange(GetCount(), VisibleRows);
}

void TSe_SelectTextPlus::DeleteItem(int32_t Index) {
  // Tested before the base class does the same, so that no tag is removed for a row that stays.
  if (Index < 0 || Index >= GetCount()) return;
  if (static_cast<size_t>(Index) < RowTags.size()) RowTags.erase(RowTags.begin() + Index);
  TSe_SelectText::DeleteItem(Index);
}

void TSe_SelectTextPlus::Clear() {
  TSe_SelectText::Clear();
  RowTags.clear();
}

bool TSe_SelectTextPlus::HitTest(int32_t X, int32_t Y) {
  if (PixelHit) return false;
  const TRect r = GetScreenRect();
  // Only the leftmost 50 pixels count as a hit, whatever the width of the list.
  return X >= r.Left && X < r.Left + 50 && Y >= r.Top && Y < r.Bottom;
}

void TSe_SelectTextPlus::Draw() {
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint pos = GetScreenPos();
  const auto draw = [&](size_t Row, int64_t Y) {
    if (Items[Row].empty()) return;
    DrawText(*UIDisplay.BackSurface, pos.X + 2, ClampToInt32(Y), Items[Row],
             RowTextStyle(Row < RowColors.size() ? RowColors[Row] : TextColor));
  };
  const int64_t count = GetCount();
  // A list that fills its slots, or is aligned to the top, is drawn from TopIndex downwards.
  // Hover, selection and icons are not drawn in this variant.
  if (count >= VisibleRows || TopAligned) {
    for (int64_t s = 0; s < VisibleRows; ++s) {
      const int64_t row = int64_t{TopIndex} + s;
      if (row >= count) break;
      // Slots above row 0 stay blank should the top row be negative.
      if (row >= 0) draw(static_cast<size_t>(row), pos.Y + s * RowHeight);
    }
    return;
  }
  // Fewer rows than slots: the last row ends at the bottom edge.
  for (int64_t i = 0; i < count; ++i) {
    // Counted back from the bottom edge: with a height of 100 and 3 rows of 16, the first starts
    // at 52 and the last at 84, ending at 100.
    draw(static_cast<size_t>(i), int64_t{pos.Y} + Height + int64_t{RowHeight} * (i - count));
  }
}
