/*
 * Keeps a list position and the thumb that shows it in step, both ways: the setters turn total,
 * page and position into a thumb length and offset, and a drag turns the offset back into a
 * position. The thumb's length has to be known before its place, as the offset is scaled by the
 * space that length leaves free. A press only records what was hit; Render does the paging by
 * frame time, and EndPress clears the record.
 */
#include "ui/se_ScrollButton.h"

#include <algorithm>
#include <climits>

#include "graphics/se_BmpCacheAndDraw.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

TSe_ScrollButton::TSe_ScrollButton() {
  Name = "TSe_ScrollButton";
  CanFocus = false;
  PressSound = 255;
}

void TSe_ScrollButton::SetThumbPicture(const std::string& PicName, int32_t X, int32_t Y,
                                       int32_t AWidth, int32_t AHeight) {
  ThumbPicture = CachePicIndex(PicName);
  ThumbSrcX = X;
  ThumbSrcY = Y;
  ThumbSrcW = AWidth;
  ThumbSrcH = AHeight;
}

void TSe_ScrollButton::SetEdgeSizes(int32_t ACap, int32_t AArrowLength) {
  ThumbCap = ACap;
  ArrowLength = AArrowLength;
}

void TSe_ScrollButton::RecomputeThumb() {
  const int32_t length = Length();
  // With Total at 0 the old length stays and nothing is divided. A page of 10 out of 40 on a bar
  // of 200 gives a thumb of 50.
  if (Total != 0) ThumbLength = TruncToInt(static_cast<double>(PageSize) / Total * length);
  // Both end caps need room, so in a long list the thumb stops shrinking at two caps: 16 for a cap
  // of 8.
  ThumbLength = ClampToInt32(std::max<int64_t>(ThumbLength, int64_t{2} * ThumbCap));
  TrackLength = ClampToInt32(int64_t{length} - ThumbLength);
}

void TSe_ScrollButton::PlaceThumb() {
  // The test also keeps the divisor below above zero.
  if (AllFits()) {
    ThumbOffset = 0;
    return;
  }
  // Worked out from the current length rather than read from TrackLength, which SetLength does not
  // update.
  const double travel = static_cast<double>(Length()) - ThumbLength;
  // Total - PageSize is the last position, so there the thumb ends at the bar's end. With 40
  // items, a page of 10 and a travel of 150, position 15 gives 15 / 30 * 150 = 75.
  ThumbOffset = TruncToInt(static_cast<double>(Position) / (int64_t{Total} - PageSize) * travel);
}

void TSe_ScrollButton::MoveTo(int64_t APosition, const TNotifyEvent& Event) {
  // The 64-bit argument lets callers add or subtract a page without overflow; the result is
  // narrowed here.
  Position = ClampToInt32(APosition);
  PlaceThumb();
  // Fired last, so that a handler reads the new position and the new thumb place together.
  if (Event) Event();
}

void TSe_ScrollButton::SetRange(int32_t ATotal, int32_t APage) {
  Total = std::max(ATotal, APage);
  PageSize = APage;
  RecomputeThumb();
}

void TSe_ScrollButton::SetTotal(int32_t ATotal) {
  Total = std::max(ATotal, PageSize);
  RecomputeThumb();
  // With a page of 10 and position 20, a total cut to 25 moves the position to 15. When everything
  // fits afterwards it becomes 0 and no event fires.
  if (int64_t{Position} + PageSize > Total) SetPosition(ClampToInt32(int64_t{Total} - PageSize));
}

void TSe_ScrollButton::SetVertical(bool Flag) {
  Vertical = Flag;
  RecomputeThumb();
}

void TSe_ScrollButton::SetLength(int32_t ALength) {
  Height = ALength;
  if (Total == 0) return;
  ThumbLength =
      PageSize < Total ? TruncToInt(static_cast<double>(PageSize) / Total * ALength) : ALength;
}

void TSe_ScrollButton::SetPosition(int32_t APosition) {
  if (AllFits()) {
    Position = APosition;
    ThumbOffset = 0;
    return;
  }
  MoveTo(APosition, OnChange);
}

void TSe_ScrollButton::Reset() {
  ThumbOffset = 0;
  DragStartOffset = 0;
  Total = 0;
  Position = 0;
  TrackLength = 0;
  // An empty bar shows a thumb as long as itself. PageSize survives, so a later SetTotal still
  // knows the page.
  ThumbLength = Length();
}

void TSe_ScrollButton::LineUp() {
  // At the top this still goes through MoveTo with 0, so OnChange fires although nothing moved.
  MoveTo(std::max<int64_t>(int64_t{Position} - 1, 0), OnChange);
}

void TSe_ScrollButton::LineDown() {
  MoveTo(std::min(int64_t{Position} + 1, int64_t{Total} - PageSize), OnChange);
}

void TSe_ScrollButton::PageUp() {
  if (PageSize == Total) return;
  // Paging fires its own event in place of OnChange; a handler on OnChange alone does not hear of
  // it.
  MoveTo(std::max<int64_t>(int64_t{Position} - PageSize, 0), OnPageUp);
}

void TSe_ScrollButton::PageDown() {
  if (PageSize == Total) return;
  MoveTo(std::min(int64_t{Position} + PageSize, int64_t{Total} - PageSize), OnPageDown);
}

void TSe_ScrollButton::AdvancePage() {
  if (PageSize == Total || int64_t{Position} + PageSize >= Total) return;
  // Not pulled back to the last full page: 25 items with a page of 10 go from 10 to 20, although
  // the last full page begins at 15.
  Position = ClampToInt32(int64_t{Position} + PageSize);
  if (int64_t{Total} - PageSize < int64_t{Position} + PageSize) {
    ThumbOffset = ClampToInt32(int64_t{Length()} - ThumbLength);
  } else {
    PlaceThumb();
  }
}

bool TSe_ScrollButton::HitThumb(int32_t X, int32_t Y) const {
  const TPoint pos = GetScreenPos();
  // Both orientations share one test by naming the coordinates along and across the bar. Across it
  // the whole width counts, and the end edges are exclusive.
  const int64_t start = int64_t{Vertical ? pos.Y : pos.X} + ThumbOffset;
  const int64_t along = Vertical ? Y : X;
  const int64_t across = Vertical ? X : Y;
  const int64_t acrossStart = Vertical ? pos.X : pos.Y;
  const int64_t acrossSize = Vertical ? Width : Height;
  return along >= start && along < start + ThumbLength && across >= acrossStart &&
         across < acrossStart + acrossSize;
}

bool TSe_ScrollButton::HitTest(int32_t X, int32_t Y) {
  const TRect r = GetScreenRect();
  return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

void TSe_ScrollButton::MouseDown(TShiftState, int32_t X, int32_t Y) {
  if (!CanFireEvents()) return;
  if (HitThumb(X, Y)) {
    DragStartX = X;
    DragStartY = Y;
    // Kept so that the thumb moves by the mouse's distance from the press and does not jump to the
    // pointer.
    DragStartOffset = ThumbOffset;
    ThumbDragging = true;
    return;
  }
  // A press on the rail or an arrow: paging towards the mouse, no events of its own.
  (Vertical ? DragStartY : DragStartX) = 0;
  ThumbDragging = false;
  DragStartOffset = 0;
  const TPoint pos = GetScreenPos();
  const int64_t d = Vertical ? int64_t{Y} - pos.Y : int64_t{X} - pos.X;
  // Only the direction is noted here; Render turns the pages while the flag stands.
  if (d < ThumbOffset) PagingUp = true;
  if (d > int64_t{ThumbOffset} + ThumbLength) PagingDown = true;
}

void TSe_ScrollButton::FollowMouse(int32_t Along) {
  // Grabbed at 120 with the thumb at 30, a mouse at 165 gives an offset of 75. Callers make sure
  // TrackLength is not 0, since it divides below.
  int64_t offset = int64_t{Along} - DragStartAlong() + DragStartOffset;
  if (offset < 0) offset = 0;
  if (offset > TrackLength) offset = TrackLength;
  ThumbOffset = static_cast<int32_t>(offset);
  // The offset keeps the mouse's pixel while the position is cut to a whole item; calling
  // PlaceThumb here would make the thumb snap from item to item.
  Position =
      TruncToInt(static_cast<double>(ThumbOffset) / TrackLength * (int64_t{Total} - PageSize));
  if (OnChange) OnChange();
}

void TSe_ScrollButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseMove(Shift, X, Y);
  if (!CanFireEvents()) return;
  if ((Shift & ssLeft) != 0 && ThumbDragging && !AllFits() && TrackLength != 0) {
    FollowMouse(Vertical ? Y : X);
  }
}

void TSe_ScrollButton::MouseMoveOutside(TShiftState Shift, int32_t X, int32_t Y) {
  if (!CanFireEvents()) return;
  if ((Shift & ssLeft) == 0) {
    // The button was let go where no release reached the bar, so the press is ended now.
    MouseUpOutside(Shift, X, Y);
    return;
  }
  // Only a press that began on the thumb has a start along the bar.
  if (!AllFits() && TrackLength != 0 && DragStartAlong() != 0) FollowMouse(Vertical ? Y : X);
}

void TSe_ScrollButton::EndPress() {
  // The start coordinates must go back to 0, because MouseMoveOutside takes a nonzero one as a
  // drag in progress.
  DragStartX = 0;
  DragStartY = 0;
  DragStartOffset = 0;
  ThumbDragging = false;
  PagingDown = false;
  PagingUp = false;
}

void TSe_ScrollButton::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_Component::MouseUp(Shift, X, Y);
  EndPress();
}

void TSe_ScrollButton::MouseUpOutside(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseUpOutside(Shift, X, Y);
  EndPress();
}

void TSe_ScrollButton::RightMouseUpOutside(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::RightMouseUpOutside(Shift, X, Y);
  EndPress();
}

void TSe_ScrollButton::WheelDown(TShiftState, TPoint, bool&) {
  if (CanFireEvents() && !AllFits()) LineDown();
}

void TSe_ScrollButton::WheelUp(TShiftState, TPoint, bool&) {
  if (CanFireEvents() && !AllFits()) LineUp();
}

void TSe_ScrollButton::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  HitAndFocus(Input);
  const bool onThumb = HitThumb(Input.MouseX, Input.MouseY);
  // Paging ends once the thumb has arrived under the mouse, or when the mouse is no longer on the
  // bar.
  if (onThumb || Input.FStopObject != this) {
    PagingDown = false;
    PagingUp = false;
  } else if (static_cast<uint32_t>(FrameStamp - RepeatStamp) > RepeatInterval) {
    if (PagingDown) PageDown();
    if (PagingUp) PageUp();
    // The stamp also moves on while the mouse merely rests on the rail, so a press can wait up to
    // one interval for its first page.
    RepeatStamp = FrameStamp;
  }
  // 2 is pressed or paging, 1 is the mouse on the thumb, 0 is neither; Draw uses the number to
  // pick the picture version.
  if (onThumb) {
    ThumbState = ThumbDragging ? 2 : 1;
  } else {
    ThumbState = PagingDown || PagingUp ? 2 : 0;
  }
  Draw();
  RenderChildrenGuarded(Input);
}

void TSe_ScrollButton::Draw() {
  if (!Visible) return;
  const TBarAxis axis{Vertical, GetScreenPos()};
  axis.Rail(PicIndex, GetSrcRect(), Length(), ArrowLength);
  // The state versions lie side by side across the bar.
  const TRect thumb =
      Vertical ? Bounds(ThumbSrcX + ThumbState * ThumbSrcW, ThumbSrcY, ThumbSrcW, ThumbSrcH)
               : Bounds(ThumbSrcX, ThumbSrcY + ThumbState * ThumbSrcH, ThumbSrcW, ThumbSrcH);
  // Centres the thumb across the rail: a rail 20 wide and a thumb 14 wide leave 3 on each side.
  const int32_t across = ((Vertical ? SrcW : SrcH) - (Vertical ? ThumbSrcW : ThumbSrcH)) / 2;
  // A position far past the end (it is not clamped) puts the thumb out of sight either way.
  axis.Capped(ThumbPicture, thumb, ThumbCap, std::clamp(ThumbOffset, -kFarOffScreen, kFarOffScreen),
              std::clamp(ThumbLength, -kFarOffScreen, kFarOffScreen), ThumbInset, across);
}
