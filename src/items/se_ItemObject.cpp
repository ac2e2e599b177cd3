/*
 * Draws item icons and item sprites, and carries an item between widgets under the pointer. A
 * press on an icon copies its item, picture, hint and grab point into the shared DragItem and
 * empties the icon; the drag item then follows the mouse, and its release passes the widget under
 * the pointer to OnRelease before the drag is cleared. That widget is FStopObject, which icons and
 * sprites set in Render, so a drop relies on the last rendered frame. DragItem is one global, so
 * there is one drag at a time, and icons start none while it is null.
 */
#include "items/se_ItemObject.h"

#include <cctype>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemTips.h"
#include "platform/clock.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

TSe_DragItem* DragItem = nullptr;

namespace {

constexpr int kBlinkFrames = 11;
constexpr int kBlinkCycle = 100;
constexpr uint8_t kHighlightAlpha = 15;
constexpr uint8_t kHoverAlpha = 80;
constexpr uint32_t kHoverColor = 0x00016CFF;  // RGB (255, 108, 1) as 0x00BBGGRR
constexpr uint8_t kPictureCategory42 = 42;

int MemoryMode(const TSe_GrBasic& widget) {
  if (widget.Handler == nullptr || !widget.Handler->Neighbours.MemoryMode) return 0;
  return widget.Handler->Neighbours.MemoryMode();
}

// The number a picture's name stands for; -1 for a name that is not a number.
int64_t NameNumber(const std::string& name) {
  // Nine digits at most are taken, so the largest value is 999999999; an empty name gives -1
  // rather than 0.
  if (name.empty() || name.size() > 9) return -1;
  int64_t value = 0;
  for (const char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// --- the item sprite ---

TSe_itemObject::TSe_itemObject() {
  Name = "TSe_itemObject";
  BlinkPic = CachePicIndex("blink");
  // A random starting phase keeps sprites made together from blinking in step.
  BlinkPhase = static_cast<uint8_t>(platform::GetClock().Random(kBlinkCycle));
}

TSe_itemObject::TSe_itemObject(TNoBlink) {
  Name = "TSe_itemObject";
  BlinkPhase = kBlinkCycle;
}

void TSe_itemObject::Draw() {
  const TPoint pos = GetScreenPos();
  DrawPicPiece(PicIndex, GetSrcRect(), pos.X, pos.Y);
  if (Highlighted && PicIndex != -1 && CachePicDB != nullptr) {
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      CachePicDB->DrawPicRectAlpha(PicIndex, pos.X, pos.Y, GetSrcRect(), kHighlightAlpha, *surface);
    }
  }
  // The phase advances once per draw, so the blink's speed follows the frame rate. Phases 0 to 10
  // show a frame, 32 pixels apart down the picture (phase 3 starts at y 96); the rest of the cycle
  // shows none.
  if (BlinkPhase < kBlinkFrames)
    DrawPicPiece(BlinkPic, Bounds(0, 32 * BlinkPhase, 32, 32), pos.X, pos.Y);
  BlinkPhase = BlinkPhase >= kBlinkCycle ? 0 : BlinkPhase + 1;
}

void TSe_itemObject::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  Highlighted = HitTest(Input.MouseX, Input.MouseY);
  // A widget rendered later under the pointer overwrites this, so the topmost one ends up as the
  // stop object.
  if (Highlighted) Input.FStopObject = this;
  Focused = Input.FFocusedObject == this;
  Draw();
}

void TSe_itemObject::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (!Held()) return;
  // Keeping the grab offset holds the sprite under the same point of the pointer: a press 5 pixels
  // in, moved to X 100, puts Left at 95.
  Left = X - GrabX;
  Top = Y - GrabY;
}

// --- the drag item ---

TSe_DragItem::TSe_DragItem() {
  Name = "TSe_DragItem";
  Visible = false;
}

void TSe_DragItem::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_GrBasic::MouseUp(Shift, X, Y);
  SetHeld(false);
  // The handler may cancel the drag or start another: it runs from a copy.
  const TDropHandler handler = OnRelease;
  const TSe_GrBasic* source = Source.get();
  // A scene sprite hides itself for the drag; only a window's hiding lets go of its cell.
  const bool sourceLost =
      sourceSet_ &&
      (source == nullptr || (!source->IsGroundPressTarget() && !source->GetRootWindow()->Visible));
  // A drag that never had a source may still drop. One whose source has gone, or whose window was
  // hidden, skips the handler, and CancelDrag clears it all the same.
  if (handler && !sourceLost) {
    TSe_GrBasic* target = Input != nullptr ? Input->FStopObject.get() : nullptr;
    handler(*this, target);
  }
  CancelDrag();
}

void TSe_DragItem::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (auto* sprite = dynamic_cast<TSe_itemObject*>(Source.get())) sprite->SetVisible(false);
  if (!Held()) return;
  Left = X - GrabX;
  Top = Y - GrabY;
  Visible = true;
}

void TSe_DragItem::Render(TSe_HInputDevice& Input) {
  // Stored before the visibility test because MouseUp looks up its drop target through this
  // pointer. The drag item claims DragObject below but not FStopObject, so the widget beneath it
  // remains the target.
  this->Input = &Input;
  if (!Visible) return;
  if (Held() && HitTest(Input.MouseX, Input.MouseY)) Input.DragObject = this;
  const auto* sprite = dynamic_cast<const TSe_itemObject*>(Source.get());
  // A wall piece held over a house floor is drawn by the home scene, snapped to its wall.
  if ((sprite == nullptr || !sprite->IsHomePiece()) && !WallPiece) DrawHeld(0, 0);
}

void TSe_DragItem::PickUp(TSe_GrBasic* From) {
  Source = From;
  // Source can read null later when its widget is gone; this flag lets MouseUp tell that from a
  // drag begun without a source.
  sourceSet_ = From != nullptr;
}

// Clears the drag but does not give the picture back to the icon that MouseDown emptied; whoever
// ends a drag must see to the cell's refill. Position, size and source rectangle stay until the
// next press on an icon overwrites them.
void TSe_DragItem::CancelDrag() {
  OnRelease = nullptr;
  PicIndex = -1;
  ItemId = 0;
  Count = 0;
  OverlayPic = -1;
  WallPicture = -1;
  Spare = {};
  OnMouseUp = nullptr;
  OnMouseUpTag = nullptr;
  Tag = -1;
  Carry = {};
  WallPiece = false;
  // Nothing stays held or attached to the icon it came from.
  Source = nullptr;
  sourceSet_ = false;
  SetHeld(false);
  Visible = false;
}

void TSe_DragItem::CancelIfFrom(const TSe_GrBasic* Window) {
  const TSe_GrBasic* source = Source.get();
  if (source != nullptr && source->IsWithin(Window)) CancelDrag();
}

// Picks the piece of the picture strip for a W by H footprint; a zero in either keeps the plain
// source rectangle. Size 1x1 gives x 120, width 60; 1x2 gives x 90, width 30; 2x1 gives x 180,
// width 30. The long piece, 1x3, gives x 30, width 60.
TRect TSe_DragItem::HeldSourceRect(int32_t W, int32_t H) const {
  if (W == 0 || H == 0) return GetSrcRect();
  const bool longPiece = ItemId == kWideLabelItem && W == 1 && H == 3;
  int32_t left = 0;
  if (W <= H) {
    left = (longPiece ? 90 : 120) + 30 * (W - H);
  } else {
    left = 150 + 30 * (W - H);
  }
  const int32_t width = (W == 1 && H == 1) || longPiece ? 60 : 30;
  return Bounds(left, 0, width, 300);
}

void TSe_DragItem::DrawHeld(int32_t W, int32_t H) {
  const TPoint pos = GetScreenPos();
  // The overlay's piece lies two source heights further down its picture: with SrcY 0 and SrcH 32
  // it starts at y 64. Mode 1 draws it beneath the item, mode 2 on top.
  const TRect overlay = Bounds(SrcX, SrcY + 2 * SrcH, SrcW, SrcH);
  if (OverlayMode == 1) DrawPicPiece(OverlayPic, overlay, pos.X, pos.Y);
  if (PicIndex != -1) DrawPicPiece(PicIndex, HeldSourceRect(W, H), pos.X, pos.Y);
  if (OverlayMode == 2) DrawPicPiece(OverlayPic, overlay, pos.X, pos.Y);
}

// --- the item icon ---

TSe_ItemImage::TSe_ItemImage() {
  Name = "TSe_ItemImage";
}

void TSe_ItemImage::SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop,
                               int32_t AWidth, int32_t AHeight, bool UseSrc, int32_t ASrcX,
                               int32_t ASrcY, int32_t ASrcW, int32_t ASrcH) {
  TSe_Component::SetPicture(PicName, ALeft, ATop, AWidth, AHeight, UseSrc, ASrcX, ASrcY, ASrcW,
                            ASrcH);
  // Half the room between cell and picture, taken after the base call has set the sizes: a
  // 40-pixel cell with a 32-pixel picture gives 4. Render uses it to widen the hit area around the
  // picture.
  CentreX = (Width - SrcW) >> 1;
  CentreY = (Height - SrcH) >> 1;
}

void TSe_ItemImage::DblClick() {
  doublePress_ = true;
  TSe_Component::DblClick();
}

// Category 42 shows its linked item's icon in any mode. In memory modes 1 and 2 a look item comes
// first; otherwise the picture's name decides: "2150" gives the item's own icon, "150" gives -1,
// and a name that is no number keeps the current picture.
int32_t TSe_ItemImage::DragPicture() const {
  int32_t pic = PicIndex;
  if (FItem != nullptr && FItem->GetCategory(ItemId) == kPictureCategory42) {
    const uint16_t shown = FItem->Record(FItem->IndexOfId(ItemId)).LinkedItem;
    return FItem->GetIconIndex(shown);
  }
  const int mode = MemoryMode(*this);
  if ((mode == 1 || mode == 2) && FItem != nullptr) {
    if (LookItemId != 0) return FItem->GetIconIndex(LookItemId);
    const std::string name = CachePicDB != nullptr ? CachePicDB->GetPicName(pic) : std::string();
    const int64_t number = NameNumber(name);
    if (number < 0) return pic;
    if (number >= 1000 && number <= 9999) return FItem->GetIconIndex(ItemId);
    return -1;
  }
  return pic;
}

void TSe_ItemImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseDown(Shift, X, Y);
  // The second press of a double click never picks the item up.
  const bool secondPress = doublePress_;
  // Reset before the early returns, so a second press that is refused does not block the next
  // single press.
  doublePress_ = false;
  if (Role == 3 || Role == 4) return;
  if (PicIndex == -1 && SecondPic == -1) return;
  if (!Visible || !CanDrag || secondPress || DragItem == nullptr) return;
  TSe_DragItem& drag = *DragItem;
  const TPoint pos = GetScreenPos();
  GrabX = X - pos.X;
  GrabY = Y - pos.Y;
  drag.PickUp(this);
  if (const int32_t pic = DragPicture(); pic != -1) drag.PicIndex = pic;
  drag.ItemId = ItemId;
  drag.Hint = Hint;
  drag.Tag = Tag;
  drag.Carry = Carry;
  drag.SetPosition(pos.X, pos.Y);
  // Such an item is dragged as its linked picture, whose size differs from the cell's, so the
  // whole picture is measured; this needs drag.PicIndex set first.
  const bool wholePicture = FItem != nullptr && FItem->GetCategory(ItemId) == kPictureCategory42 &&
                            CachePicDB != nullptr && drag.PicIndex != -1;
  if (wholePicture) {
    drag.Width = CachePicDB->GetPicWidth(drag.PicIndex);
    drag.Height = CachePicDB->GetPicHeight(drag.PicIndex);
    drag.SrcX = 0;
    drag.SrcY = 0;
    drag.SrcW = drag.Width;
    drag.SrcH = drag.Height;
  } else {
    drag.Width = Width;
    drag.Height = Height;
    drag.SrcX = SrcX;
    drag.SrcY = SrcY;
    drag.SrcW = SrcW;
    drag.SrcH = SrcH;
  }
  drag.UseSrcRect = true;
  drag.GrabX = GrabX;
  drag.GrabY = GrabY;
  drag.SetHeld(true);
  drag.Count = Count;
  drag.Visible = true;
  if (Handler != nullptr) {
    Handler->InputDevice.DragObject = &drag;
    drag.Input = &Handler->InputDevice;
  }
  // Comes last because the drag has to copy the picture, hint and Carry before they are cleared.
  // ItemId and Count stay on the icon.
  EmptyIcon();
}

void TSe_ItemImage::EmptyIcon() {
  PicIndex = -1;
  Hint.clear();
  Carry = {};
}

// LookItemId feeds DragPicture, while Condition, StartTime, ForgeLevel and SaddleLevel feed
// TipText; ItemId and Count are not part of this copy.
void TSe_ItemImage::TakeAttributes(const TItemAttributes& a) {
  Condition = a.Condition;
  Attr2 = a.Attr2;
  Attr3 = a.Attr3;
  Attr7 = a.Attr7;
  StartTime = a.StartTime;
  ForgeLevel = a.ForgeLevel;
  Attr11 = a.Attr11;
  LookItemId = a.LookItemId;
  SaddleLevel = a.SaddleLevel;
  Attr14 = a.Attr14;
}

void TSe_ItemImage::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  const TPoint pos = GetScreenPos();
  const TRect hit = Bounds(pos.X - CentreX, pos.Y - CentreY, Width, Height);
  // The right and bottom edges are shut out so that touching cells do not both count as hovered.
  Hovered = PointInRectInclusive({Input.MouseX, Input.MouseY}, hit) && Input.MouseX < hit.Right &&
            Input.MouseY < hit.Bottom;
  if (Hovered) Input.FStopObject = this;
  if (!IsBlockedByModal()) Focused = Input.FFocusedObject == this;
  Draw();
}

// No value means no count is drawn. For a known item the number sits in the lowest 34-pixel row:
// height 1 gives y 20, height 3 gives y 88, and height 0 is treated as 1.
std::optional<TPoint> TSe_ItemImage::CountPlace() const {
  if (RoleHidesCount(Role)) return std::nullopt;
  if (Count <= 0) return TPoint{2, 20};
  if (Name == "CompoundItem_Sub" || Name == "Express") return TPoint{44, 11};
  if (Name == "CompoundItem_Main") return TPoint{44, 17};
  if (ItemId == 65535 || FItem == nullptr || FItem->IndexOfId(ItemId) == 0) return std::nullopt;
  if (Name == "EggItem" || Name == "BookCaseItem" || Name == "BookDeskItem") return std::nullopt;
  const uint8_t height = FItem->Record(FItem->IndexOfId(ItemId)).Height;
  return TPoint{2, 20 + 34 * ((height == 0 ? 1 : height) - 1)};
}

void TSe_ItemImage::Draw() {
  const TPoint pos = GetScreenPos();
  // Filled before the picture is drawn, so the colour lies behind the icon.
  if (HoverFill && PicIndex != -1 && Hovered) {
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      AlphaFillRect(*surface, Bounds(pos.X, pos.Y, Width, Height), kHoverColor, kHoverAlpha);
    }
  }
  TSe_Component::Draw();
  if (PicIndex == -1) return;
  const std::optional<TPoint> place = CountPlace();
  if (!place) return;
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    TTextStyle style;
    style.Foreground = TextColor;
    DrawText(*surface, pos.X + place->X, pos.Y + place->Y, std::to_string(Count), style);
  }
}

std::string TSe_ItemImage::TipText() const {
  if ((Name == "HotKey" && HotKeyKind == 2) || FItem == nullptr) return Hint;
  const TItemTipInput item{ItemId, Condition, StartTime, ForgeLevel, SaddleLevel};
  return Hint + ItemTipSuffix(*FItem, item, TipServerTime());
}

void TSe_ItemImage::DrawHint() {
  // The suffix is shown for the drawing only: the plain hint stays the icon's.
  const std::string plain = Hint;
  // TipText builds on Hint, so without the restore below each drawing would append the suffix
  // again.
  Hint = TipText();
  TSe_Component::DrawHint();
  Hint = plain;
}

double TipServerTime() {
  // A zero reference counts as no server time, and the local clock stands in.
  if (PlayerStores != nullptr && PlayerStores->ServerTimeRef != 0) {
    return PlayerStores->ServerTimeRef;
  }
  return platform::GetClock().Now();
}
