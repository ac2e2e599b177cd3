/*
 * Gives the rows of a text list a picture each: `Pictures` runs parallel to the base list's
 * `Items`, so a row's index is also its picture's index, and insert, delete and clear change both
 * together. The selection is kept as a row of the list; `Render` turns it into a slot on screen
 * before the base class renders, and `Draw` fills by slot and then draws text and picture row by
 * row. The element icon panel below puts together a picture name and a hint and hands them to the
 * panel.
 */
#include "ui/se_ImgListBox.h"

#include <algorithm>
#include <array>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

// Alpha of the selected row's fill, which goes down before the row's text and picture.
constexpr uint8_t kSelectedAlpha = 55;

}  // namespace

TBK_ImgListBox::TBK_ImgListBox() {
  Name = "TBK_ImgListBox";
  MinRowHeight = 20;
  FrameColor = 0xFFFF00;      // RGB(0, 255, 255)
  HighlightColor = 0x2E32FF;  // RGB(255, 50, 46)
  ShadowedText = true;
}

TBK_ImgListBox* CreateImgListBox(TSe_GrBasic& Owner, TBK_ImgListBoxClass Class) {
  TSe_Owned<TBK_ImgListBox> list = Class();
  // Taken before the move, which leaves `list` empty; the caller's pointer does not own the list
  // box.
  TBK_ImgListBox* raw = list.get();
  Owner.AddChild(std::move(list));
  return raw;
}

void TBK_ImgListBox::AddImageItem(const std::string& Text, const std::string& PictureName) {
  AddItem(Text, "", "0");
  if (Text.empty()) return;
  // The record keeps the indent and row height of this moment, while `Draw` works with the list's
  // current ones.
  Pictures.push_back({CachePicIndex(PictureName), 0, 0, Indent, ImgRowHeight});
}

void TBK_ImgListBox::InsertImageItem(const std::string& Text, const std::string& PictureName,
                                     int32_t Index) {
  if (Text.empty()) return;
  // An unchanged count afterwards tells that the base list did not take the row; a picture added
  // then would shift the pictures behind it.
  const int32_t before = GetCount();
  InsertItem(Text, Index, "", "0");
  // A negative Index turns into a huge `size_t`, so this one test catches it as well.
  if (GetCount() == before || static_cast<size_t>(Index) > Pictures.size()) return;
  Pictures.insert(Pictures.begin() + Index,
                  {CachePicIndex(PictureName), 0, 0, Indent, ImgRowHeight});
}

void TBK_ImgListBox::DeleteItem(int32_t Index) {
  TSe_SelectText::DeleteItem(Index);
  if (Index >= 0 && static_cast<size_t>(Index) < Pictures.size()) {
    Pictures.erase(Pictures.begin() + Index);
  }
}

void TBK_ImgListBox::Clear() {
  TSe_SelectText::Clear();
  Pictures.clear();
}

void TBK_ImgListBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  SetPosition(ALeft, ATop);
  SetSize(AWidth, AHeight);
  // The division drops a partial row: height 110 with rows of 20 gives 5. Set `ImgRowHeight`
  // before the bounds, as changing the field later does not update `VisibleRows`.
  VisibleRows = ImgRowHeight > 0 ? Height / ImgRowHeight : 0;
}

void TBK_ImgListBox::SetSelectedIndex(int32_t Index) {
  // An index out of range leaves the old selection standing, so -1 does not deselect;
  // `ClearSelection` does.
  if (Index >= 0 && Index < GetCount()) SelectedRow = Index;
}

void TBK_ImgListBox::ClearSelection() {
  SelectedRow = -1;
  // `Render` recomputes the slot only while a row is selected, so it has to be reset here.
  SelectedSlot = -1;
}

void TBK_ImgListBox::SetHighlightPulse(uint8_t MaxAlpha, int8_t Step, int8_t StartAlpha) {
  PulseMax = MaxAlpha;
  PulseStep = Step;
  PulseAlpha = StartAlpha;
}

void TBK_ImgListBox::WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (WheelScroll) TSe_SelectText::WheelDown(Shift, MousePos, Handled);
}

void TBK_ImgListBox::WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (WheelScroll) TSe_SelectText::WheelUp(Shift, MousePos, Handled);
}

void TBK_ImgListBox::Render(TSe_HInputDevice& Input) {
  if (SelectedRow >= 0) {
    // Row 7 with `TopIndex` 5 is slot 2. A row scrolled out of view gets slot -1 but stays
    // selected, and its fill returns when it scrolls back.
    const int64_t slot = int64_t{SelectedRow} - TopIndex;
    SelectedSlot = slot < 0 || slot >= VisibleRows ? -1 : static_cast<int32_t>(slot);
  }
  TSe_SelectText::Render(Input);
  if (HitTest(Input.MouseX, Input.MouseY) && Input.FStopObject == this) {
    // With rows of 20, a pointer 47 pixels below the list's top is in slot 2. The slot keeps its
    // last value once the pointer leaves, so `Draw` asks `IsUnderMouse` first.
    HoverSlot = ImgRowHeight > 0 ? (Input.MouseY - GetScreenPos().Y) / ImgRowHeight : -1;
    MouseOver = true;
  } else {
    MouseOver = false;
  }
  FollowScrollBar();
}

TRect TBK_ImgListBox::SlotRect(TPoint Pos, int32_t Slot) const {
  // With Pos.Y 100 and rows of 20, slot 2 spans 138 to 158.
  const int32_t top = Pos.Y - 2 + Slot * ImgRowHeight;
  return {Pos.X, top, Pos.X + Width - 3, top + ImgRowHeight};
}

void TBK_ImgListBox::Draw() {
  const TPoint pos = GetScreenPos();
  const int32_t h = ImgRowHeight;
  Twb_MemSur* surface = DrawableBackSurface();
  if (SelectedRow >= 0 && SelectedSlot >= 0 && HasText(int64_t{TopIndex} + SelectedSlot) &&
      surface != nullptr) {
    AlphaFillRect(*surface, SlotRect(pos, SelectedSlot), SelectedColor, kSelectedAlpha);
  }
  if (IsBlockedByModal()) return;
  if (IsUnderMouse() && HoverSlot >= 0 && HasText(int64_t{TopIndex} + HoverSlot)) {
    PulseAlpha = static_cast<int8_t>(PulseAlpha + PulseStep);
    if (surface != nullptr) {
      AlphaFillRect(*surface, SlotRect(pos, HoverSlot), HighlightColor,
                    static_cast<uint8_t>(PulseAlpha));
    }
    // With maximum 60, step 5 and start 50 the fill is drawn at 55 and 60, then the step becomes
    // -5 and runs down to 0. A step of 0 stays 0 when negated, which keeps a steady fill steady.
    if (PulseAlpha >= PulseMax || PulseAlpha <= 0) PulseStep = static_cast<int8_t>(-PulseStep);
  }
  int32_t textTop = 0;
  // In a row of 40 with `MinRowHeight` 20 the text starts 10 down for the middle, 20 down for the
  // bottom, and at the top for other values.
  if (TextAlign == 2) textTop = h / 2 - MinRowHeight / 2;
  if (TextAlign == 3) textTop = h - MinRowHeight;
  TTextStyle style = RowTextStyle(TextColor);
  style.WrapWidth = Width - Indent;
  for (int32_t s = 0; s < VisibleRows; ++s) {
    const int64_t row = int64_t{TopIndex} + s;
    if (row >= GetCount()) break;
    if (row < 0) continue;
    const auto r = static_cast<size_t>(row);
    const int32_t y = pos.Y + s * h;
    if (!Items[r].empty()) {
      // The stored row colour is overwritten at each draw, so a colour given to a single row does
      // not last.
      if (r < RowColors.size()) RowColors[r] = TextColor;
      if (UIDisplay.BackSurface != nullptr) {
        DrawText(*UIDisplay.BackSurface, pos.X + Indent + 2, y + textTop, Items[r], style);
      }
    }
    // Drawn after the text, so the picture covers it where the two overlap.
    if (r < Pictures.size() && Pictures[r].Picture >= 0 && !HidePictures && CachePicDB != nullptr) {
      CachePicDB->DrawPic(Pictures[r].Picture, pos.X + Pictures[r].OffsetX, y + Pictures[r].OffsetY,
                          true, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TRe_ElementIconPanel

void TRe_ElementIconPanel::SetElement(int32_t Element, int32_t ALeft, int32_t ATop, int32_t AWidth,
                                      int32_t AHeight, const std::string& AHint, int8_t ACursorKind,
                                      bool AHoverStates) {
  static const std::array<std::string, 5> kElementNames = {"無"_b5, "地"_b5, "水"_b5, "火"_b5,
                                                           "風"_b5};
  std::string hint = AHint;
  if (hint.empty() && Element >= 0 && Element < static_cast<int32_t>(kElementNames.size())) {
    hint = kElementNames[static_cast<size_t>(Element)];
  }
  // The picture name takes Element as it comes, 3 giving "Icon_Element_3_1"; the range check above
  // guards the name table alone.
  SetPicture("Icon_Element_" + std::to_string(Element) + "_1", ALeft == -1 ? Left : ALeft,
             ATop == -1 ? Top : ATop, AWidth == -1 ? Width : AWidth,
             AHeight == -1 ? Height : AHeight, false, 0, 0, 0, 0);
  CursorKind = ACursorKind;
  HoverStates = AHoverStates;
  SetHint(hint);
}
