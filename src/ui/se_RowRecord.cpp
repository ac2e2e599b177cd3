/*
 * Draws the icons and texts laid over a list row, and keeps one mark and one record per row in
 * step with the list. Adding, inserting and deleting run in the base list first; the row count
 * before and after tells whether anything changed, and only then do `RowMarks` and `RowRecords`
 * follow. Drawing goes from the base list to the mark fills to the records, so later layers lie on
 * top. Positions are summed in 64 bits and clamped when handed on.
 */
#include "ui/se_RowRecord.h"

#include <algorithm>
#include <climits>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/numeric_helpers.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kNearBlack = 2113;
constexpr int32_t kRecordLineHeight = 15;
// Width comes from the byte count, so a double-byte character counts as 16.
constexpr int32_t kCellWidthPerByte = 8;

// 2 right (or bottom), 3 centred when the piece is smaller than its cell, else left (top).
int64_t Aligned(int64_t At, uint8_t Align, int64_t Cell, int64_t Size) {
  // With At 10, Cell 40 and Size 16, right gives 34 and centre gives 22. An oversized piece
  // aligned right starts before At.
  if (Align == 2) return At + Cell - Size;
  if (Align == 3 && Size < Cell) return At + (Cell - Size) / 2;
  return At;
}

void RowRecordDrawIcon(const TRe_IconEntry& Icon, int64_t RX, int64_t RY,
                       const TRowRecordLook& Look) {
  // Leaving here also skips the number, so an icon without a picture shows none.
  if (!Icon.IconShown || Icon.IconPicture == -1 || CachePicDB == nullptr) return;
  const int32_t x = ClampToInt32(
      Aligned(RX + Icon.IconX, Icon.IconHAlign, Icon.IconCellWidth, Icon.IconPicWidth));
  const int32_t y = ClampToInt32(
      Aligned(RY + Icon.IconY, Icon.IconVAlign, Icon.IconCellHeight, Icon.IconPicHeight));
  const TRect& src = Icon.IconSrc;
  if (src.Left != 0 || src.Top != 0 || src.Right != 0 || src.Bottom != 0) {
    const TRect& dst = Icon.IconDst;
    // The target's edges are offsets, not a size: with x 100, Left 2 and Right 34 span 102 to 134.
    CachePicDB->StretchDrawPic(
        Icon.IconPicture,
        {ClampToInt32(int64_t{x} + dst.Left), ClampToInt32(int64_t{y} + dst.Top),
         ClampToInt32(int64_t{x} + dst.Right), ClampToInt32(int64_t{y} + dst.Bottom)},
        0, true, src);
  } else {
    CachePicDB->DrawPic(Icon.IconPicture, x, y, true, 0);
  }
  // Drawn after the picture so that it lies over it, at a fixed offset whatever the picture's
  // size.
  if (Icon.IconShowNumber && UIDisplay.BackSurface != nullptr) {
    TTextStyle style;
    style.Foreground = Look.NumberColor;
    style.LineHeight = kRecordLineHeight;
    style.WrapWidth = Look.NumberWrapWidth;
    DrawText(*UIDisplay.BackSurface, ClampToInt32(int64_t{x} + 2), ClampToInt32(int64_t{y} + 20),
             std::to_string(Icon.IconNumber), style);
  }
}

void DrawEntryText(const TRe_TextEntry& Text, int64_t RX, int64_t RY, const TRowRecordLook& Look) {
  if (!Text.TextVisible || Text.EntryText.empty() || UIDisplay.BackSurface == nullptr) return;
  const int64_t width = static_cast<int64_t>(Text.EntryText.size()) * kCellWidthPerByte;
  // The comparison is strict: 10 bytes make 80, which does not fit a cell of 80.
  const bool fits = width < Text.TextCellWidth;
  int64_t x = RX + Text.TextX;
  int64_t y = RY + Text.TextY;
  // A text that does not fit in one line wraps and is not aligned.
  if (fits) {
    x = Aligned(x, Text.TextHAlign, Text.TextCellWidth, width);
    // One line is 15 high, so in a cell of 40 bottom adds 25 and middle adds 12.
    if (Text.TextVAlign == 2) y += Text.TextCellHeight - kRecordLineHeight;
    if (Text.TextVAlign == 3 && Text.TextCellHeight > kRecordLineHeight) {
      y += (Text.TextCellHeight - kRecordLineHeight) / 2;
    }
  }
  TTextStyle style;
  style.Foreground = static_cast<uint16_t>(Text.EntryColor);
  style.Background = 0;
  style.Effect = Look.PlainTexts ? kFontPlain : Text.EntryStyle;
  style.LineHeight = kRecordLineHeight;
  style.WrapWidth = Text.TextCellWidth;
  DrawText(*UIDisplay.BackSurface, ClampToInt32(x), ClampToInt32(y), Text.EntryText, style);
}

}  // namespace

bool ClearRowRecord(TRe_RowRecord& Record) {
  Record = TRe_RowRecord();
  Record.RecordUsed = true;
  // Entry 0 keeps its defaults. The icon count bounds the texts too, so both arrays must stay the
  // same length.
  for (size_t k = 1; k < Record.Icons.size(); ++k) {
    // The default 0 is a picture index, and as the icon is set to shown, it would be drawn.
    Record.Icons[k].IconPicture = -1;
    Record.Icons[k].IconShown = true;
    Record.Texts[k].TextVisible = true;
    Record.Texts[k].EntryColor = kNearBlack;
    Record.Texts[k].EntryStyle = 0;
  }
  return true;
}

void DrawRowRecord(const TRe_RowRecord& Record, int32_t X, int32_t Y, const TRowRecordLook& Look) {
  // Entries are painted in ascending order, so where they overlap icon 2 covers text 1.
  for (size_t k = 1; k < Record.Icons.size(); ++k) {
    RowRecordDrawIcon(Record.Icons[k], X, Y, Look);
    DrawEntryText(Record.Texts[k], X, Y, Look);
  }
}

// ---------------------------------------------------------------------------------------------
// TRe_ImgListItem

TRe_ImgListItem::TRe_ImgListItem() {
  Name = "TRe_ImgListItem";
}

void TRe_ImgListItem::AddRow(const std::string& Text, const std::string& IconName,
                             const std::string& Extra) {
  const int32_t before = GetCount();
  AddItem(Text, IconName, Extra);
  // Without a new row, appending would leave the marks and records one ahead of the list.
  if (GetCount() == before) return;
  RowMarks.push_back(0);
  RowRecords.emplace_back();
  ClearRowRecord(RowRecords.back());
}

void TRe_ImgListItem::InsertItem(const std::string& Text, int32_t Index,
                                 const std::string& IconName, const std::string& Extra) {
  const int32_t before = GetCount();
  TSe_SelectText::InsertItem(Text, Index, IconName, Extra);
  if (GetCount() == before) return;
  TRe_RowRecord record;
  ClearRowRecord(record);
  const auto at = static_cast<size_t>(Index);
  // The position is capped at each vector's own end to keep the iterator in range: with 3 marks,
  // index 5 inserts at 3.
  RowMarks.insert(RowMarks.begin() + static_cast<ptrdiff_t>(std::min(at, RowMarks.size())), 0);
  RowRecords.insert(RowRecords.begin() + static_cast<ptrdiff_t>(std::min(at, RowRecords.size())),
                    record);
}

void TRe_ImgListItem::DeleteItem(int32_t Index) {
  const int32_t before = GetCount();
  TSe_SelectText::DeleteItem(Index);
  if (GetCount() == before) return;
  const auto at = static_cast<size_t>(Index);
  // Each vector is tested by itself as it may be shorter than the list; a negative index turns
  // into a huge value and fails too.
  if (at < RowMarks.size()) RowMarks.erase(RowMarks.begin() + Index);
  if (at < RowRecords.size()) RowRecords.erase(RowRecords.begin() + Index);
}

void TRe_ImgListItem::Clear() {
  TSe_SelectText::Clear();
  RowRecords.clear();
  RowMarks.clear();
}

bool TRe_ImgListItem::SetRowRecord(const TRe_RowRecord& Record, int32_t Index) {
  if (Index < 0 || Index >= GetCount() || static_cast<size_t>(Index) >= RowRecords.size()) {
    return false;
  }
  RowRecords[static_cast<size_t>(Index)] = Record;
  return true;
}

void TRe_ImgListItem::SetSelectMode(uint8_t Mode) {
  if (Mode <= 2) SelectMode = Mode;
}

TPoint TRe_ImgListItem::GetRowPos(int32_t Index) const {
  const TPoint pos = GetScreenPos();
  // Index is not checked against the view: with TopIndex 4 and a pitch of 20, row 2 lies 40 above
  // the list's top.
  return {pos.X, ClampToInt32(pos.Y + (int64_t{Index} - TopIndex) * Pitch())};
}

void TRe_ImgListItem::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_SelectText::MouseUp(Shift, X, Y);
  // `self` is tested first, before any member is read, in case the list did not outlive the base
  // call.
  if (self == nullptr || SelectMode != 1 || IsBlockedByModal()) return;
  const int32_t row = GetHoverIndex();
  if (row >= 0 && static_cast<size_t>(row) < RowMarks.size()) {
    // Only the lowest bit flips, while `Draw` treats any nonzero mark as set.
    RowMarks[static_cast<size_t>(row)] ^= 1;
  }
}

void TRe_ImgListItem::Draw() {
  TSe_SelectText::Draw();
  const TPoint pos = GetScreenPos();
  // Full-width row numbers: every row draws its own mark and record, however long the list.
  const int64_t first = std::max<int64_t>(TopIndex, 0);
  const int64_t viewEnd = int64_t{TopIndex} + VisibleRows;
  if ((SelectMode == 1 || SelectMode == 2) && !Items.empty()) {
    // With TopIndex 8, 5 visible rows and 10 items, this covers rows 8 and 9.
    for (int64_t i = first; i < std::min<int64_t>(viewEnd, GetCount()); ++i) {
      if (static_cast<size_t>(i) < RowMarks.size() && RowMarks[static_cast<size_t>(i)] != 0) {
        // `FillRow` gets the slot within the view: row 12 under TopIndex 10 is slot 2.
        FillRow(pos, i - TopIndex, true, HoverAlpha);
      }
    }
  }
  const TRowRecordLook look{Width, TextColor, false};
  const int64_t records = std::min<int64_t>(viewEnd, static_cast<int64_t>(RowRecords.size()));
  for (int64_t r = first; r < records; ++r) {
    const TRe_RowRecord& record = RowRecords[static_cast<size_t>(r)];
    if (!record.RecordUsed) continue;
    // The record's origin is 2 above the row's slot: row 3 under TopIndex 1 with a pitch of 20
    // starts at pos.Y + 38.
    DrawRowRecord(record, pos.X, ClampToInt32(pos.Y + (r - TopIndex) * Pitch() - 2), look);
  }
}
