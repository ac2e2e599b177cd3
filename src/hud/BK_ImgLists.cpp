/*
 * Draws the extra text columns and the writer figures of picture lists. The columns and looks are
 * vectors beside the rows, matched by row index, so whoever adds or removes rows must keep them in
 * step. DrawColumn is shared by the second and third columns, and one figure object is dressed
 * anew for each visible row.
 */
#include "hud/BK_ImgLists.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "graphics/wb_tpu_chin.h"
#include "items/LookPreviews.h"
#include "ui/ui_display.h"

TBK_BiImgList::TBK_BiImgList() {
  Name = "TBK_BiImgList";
}

void TBK_BiImgList::DrawColumn(const std::vector<std::string>& texts, uint16_t offset,
                               int16_t adjust, uint16_t color, uint8_t align) {
  if (IsBlockedByModal() || UIDisplay.BackSurface == nullptr) return;
  const TPoint pos = GetScreenPos();
  const int32_t h = ImgRowHeight;
  int32_t alignOffset = 0;
  // With a row height of 60 and a MinRowHeight of 20, centring moves the text down by 20 and
  // bottom alignment by 40.
  if (align == 2) alignOffset = h / 2 - MinRowHeight / 2;
  if (align == 3) alignOffset = h - MinRowHeight;
  TTextStyle style = RowTextStyle(color != 0 ? color : TextColor);
  style.WrapWidth = Width + adjust - Indent - offset;
  for (int32_t s = 0; s < VisibleRows; ++s) {
    const int64_t row = int64_t{TopIndex} + s;
    // A column may be shorter than the list; rows without an entry are skipped.
    if (row < 0 || row >= static_cast<int64_t>(texts.size())) continue;
    const std::string& text = texts[static_cast<size_t>(row)];
    if (text.empty()) continue;
    // The column's colour is also written to the row's own colour entry, so the last column drawn
    // with a text on that row decides it.
    if (static_cast<size_t>(row) < RowColors.size())
      RowColors[static_cast<size_t>(row)] = color != 0 ? color : TextColor;
    DrawText(*UIDisplay.BackSurface, pos.X + Indent + offset + 2, pos.Y + alignOffset + s * h, text,
             style);
  }
}

void TBK_BiImgList::Draw() {
  TBK_ImgListBox::Draw();
  DrawColumn(SecondColumn, ColumnOffset, WidthAdjust, ColumnColor, VerticalAlign);
}

TBK_RoleImgList::TBK_RoleImgList() : figure_(std::make_unique<THuman>(0)) {
  Name = "TBK_RoleImgList";
}

TBK_RoleImgList::~TBK_RoleImgList() = default;

void TBK_RoleImgList::AddRole(const std::string& text, const std::string& pictureName,
                              const TLookRecord& look) {
  AddImageItem(text, pictureName);
  if (!text.empty()) Looks.push_back(look);
}

void TBK_RoleImgList::DeleteItem(int32_t Index) {
  // Taken before the base deletes the row, since the decision below needs the selection as it was.
  // With row 4 selected, deleting row 2 selects row 3, and deleting row 4 clears the selection.
  const int32_t selected = SelectedRow;
  TBK_BiImgList::DeleteItem(Index);
  if (Index >= 0 && static_cast<size_t>(Index) < SecondColumn.size()) {
    const auto at = static_cast<size_t>(Index);
    SecondColumn.erase(SecondColumn.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < ThirdColumn.size())
      ThirdColumn.erase(ThirdColumn.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < Looks.size()) Looks.erase(Looks.begin() + static_cast<std::ptrdiff_t>(at));
  }
  if (selected == Index) {
    ClearSelection();
  } else if (selected > Index && Index >= 0) {
    SetSelectedIndex(selected - 1);
  }
}

void TBK_RoleImgList::Clear() {
  TBK_BiImgList::Clear();
  Looks.clear();
  ClearSelection();
}

void TBK_RoleImgList::Draw() {
  DrawColumn(ThirdColumn, ThirdOffset, ThirdAdjust, ThirdColor, 1);
  const TPoint pos = GetScreenPos();
  for (int32_t s = 0; s < VisibleRows; ++s) {
    const int64_t row = int64_t{TopIndex} + s;
    if (row < 0 || row >= GetCount() || row >= static_cast<int64_t>(Looks.size())) continue;
    const TLookRecord& look = Looks[static_cast<size_t>(row)];
    if (look.BodyType < 1 || look.BodyType > 4) continue;
    THuman& f = *figure_;
    // The one shared figure is overwritten per row, so it must be drawn before the next row is
    // prepared.
    THumManage::SeparatePatt(f.LookPattern, look.LookA, 255, 1);
    THumManage::SeparatePatt(f.LookPattern, look.LookB, 255, 5);
    f.BodyType = look.BodyType;
    f.HeadLook = look.LookOffset;
    f.PosX = f.ScreenX = pos.X + kFigureCellWidth / 2 + 2;
    // The second visible row (s = 1) puts the figure at 60 + 30 - 6 = 84 below the list's top.
    // Figures step by 60 and texts by ImgRowHeight, so they line up at a row height of 60.
    f.PosY = f.ScreenY = pos.Y + s * kFigurePitch + kFigurePitch / 2 - 6;
    DrawHumanLook(f);
  }
  TBK_BiImgList::Draw();
}
