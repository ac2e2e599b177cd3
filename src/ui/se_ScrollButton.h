#pragma once
// The toolkit's scroll bar, vertical or horizontal. Its own picture is the rail (an arrow
// piece at each end, a tiled track between them); a second picture holds the thumb (an end
// cap at each end, a tiled middle, three state versions: side by side on a vertical bar,
// under each other on a horizontal one). The bar knows a total of items, a page size and a
// position (the first item shown) and sizes and places the thumb from them. The thumb is
// dragged (also with the mouse beside the bar), a press on the rail or an arrow pages
// towards the mouse every `RepeatInterval` ms of frame time, the wheel steps one item.
// Lists, memos and the tree list attach one and read its position back every frame.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TSe_ScrollButton : public TSe_Component {
 public:
  TSe_ScrollButton();

  void SetThumbPicture(const std::string& PicName, int32_t X, int32_t Y, int32_t AWidth,
                       int32_t AHeight);
  void SetEdgeSizes(int32_t ACap, int32_t AArrowLength);
  // Total raised to Page when smaller; the thumb's length and travel recomputed.
  void SetRange(int32_t ATotal, int32_t APage);
  // As SetRange with the page kept; a position whose page now runs past the end moves back.
  void SetTotal(int32_t ATotal);
  void SetVertical(bool Flag);
  // Sets the height and the thumb's length only (the cap minimum and the travel stay).
  void SetLength(int32_t ALength);
  // The first item shown (not clamped); the thumb follows and `OnChange` fires, unless
  // everything fits.
  void SetPosition(int32_t APosition);
  // The widget's place, as for every widget.
  using TSe_GrBasic::SetPosition;
  void Reset();
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  // A page on without an event; a page running past the end puts the thumb at the end of
  // its travel, on both orientations.
  void AdvancePage();
  bool HitThumb(int32_t X, int32_t Y) const;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUpOutside(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void RightMouseUpOutside(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMoveOutside(TShiftState Shift, int32_t X, int32_t Y) override;
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  // The bar's rectangle; no pixel test.
  bool HitTest(int32_t X, int32_t Y) override;

  int32_t ThumbPicture = 0;
  int32_t ThumbInset = 0;
  bool Vertical = true;
  int32_t ThumbOffset = 0;
  int32_t DragStartOffset = 0;
  int32_t Total = 0;
  int32_t PageSize = 0;
  int32_t Position = 0;
  int32_t TrackLength = 0;
  int32_t ThumbLength = 0;
  int32_t ArrowLength = 0;
  int32_t ThumbCap = 0;
  int32_t ThumbSrcX = 0;
  int32_t ThumbSrcY = 0;
  int32_t ThumbSrcW = 0;
  int32_t ThumbSrcH = 0;
  bool ThumbDragging = false;
  int32_t DragStartX = 0;
  int32_t DragStartY = 0;
  bool PagingDown = false;
  bool PagingUp = false;
  // The frame time stamp of the last paging step, compared across the tick counter's wrap.
  uint32_t RepeatStamp = 0;
  double RepeatInterval = 100;
  uint8_t ThumbState = 0;
  TNotifyEvent OnPageUp;
  TNotifyEvent OnPageDown;
  TNotifyEvent OnChange;

 private:
  // Height when vertical, else Width.
  int32_t Length() const { return Vertical ? Height : Width; }
  // Everything fits (or the numbers were set so that nothing is left to scroll).
  bool AllFits() const { return Total <= PageSize; }
  void RecomputeThumb();
  // The thumb's place for the position; 0 when everything fits.
  void PlaceThumb();
  // Sets the position, places the thumb and fires Event.
  void MoveTo(int64_t APosition, const TNotifyEvent& Event);
  // The thumb under the mouse, at Along on the bar's axis (screen coordinate).
  void FollowMouse(int32_t Along);
  int32_t DragStartAlong() const { return Vertical ? DragStartY : DragStartX; }
  void EndPress();
};
