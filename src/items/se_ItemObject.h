#pragma once
// The widgets that carry items on the screen and the drag-and-drop protocol between them.
// `TSe_itemObject` is an item sprite (ground items, stall signs and furniture derive from
// it); `TSe_DragItem` is the one sprite that follows the mouse while an item is dragged;
// `TSe_ItemImage` is the item icon of every item window, base of every item cell.
//
// The contract between a source window and the drag item: on a left press on one of its
// cells the window sets `DragItem->OnRelease` to its own release handler; the icon's press
// then fills the drag item. On the next left release anywhere the drag item calls the
// handler once, with itself and the widget under the mouse (none over the world), and then
// cancels itself. A handler that consumed the drop clears `Source`. The source is held by a
// widget reference: a cell freed meanwhile leaves an empty source, and a drop whose source
// window was hidden meanwhile calls no handler.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "items/DZ_Thing.h"
#include "ui/se_UI.h"

class TSe_DragItem;

// An item sprite that may be held by the mouse and that blinks now and then.
class TSe_itemObject : public TSe_GrBasic {
 public:
  TSe_itemObject();
  // A sprite that never blinks (a stall sign): it draws no blink phase, so making one as a
  // keeper comes into the scene leaves the random numbers of the scene's entry alone.
  struct TNoBlink {};
  explicit TSe_itemObject(TNoBlink);

  // The picture's source rectangle, again at alpha 15 while highlighted, then the blink's
  // frame for 11 of every 101 frames.
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  // While held the sprite follows the mouse by its grab offset.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  // `Held` is the toolkit's `Dragging`, which the router reads to follow the mouse.
  bool Held() const { return Dragging; }
  // Class trait: a furniture piece or a pillar of the home, which the home scene draws while
  // it is dragged.
  virtual bool IsHomePiece() const { return false; }
  void SetHeld(bool Flag) { Dragging = Flag; }

  bool UseSource = false;
  bool Highlighted = false;
  int32_t BlinkPic = -1;
  uint8_t BlinkPhase = 0;
  int32_t GrabX = 0;
  int32_t GrabY = 0;
};

// The drag item's release handler: the drag item and the widget under the mouse (none over
// the world).
using TDropHandler = std::function<void(TSe_DragItem& Drag, TSe_GrBasic* Target)>;

class TSe_DragItem : public TSe_itemObject {
 public:
  TSe_DragItem();

  bool IsDragItem() const override { return true; }
  // The release: no longer held, the handler (unless the source's window has been hidden
  // meanwhile), then `CancelDrag`. Every left release reaches the drag item first.
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  // Hides a sprite source (an icon source shows itself empty) and follows the mouse.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  // While visible: the router's drag object when hit while held, then the held drawing
  // (pillar and utensil sources are drawn by the home scene).
  void Render(TSe_HInputDevice& Input) override;

  // Takes From as the source of a new drag.
  void PickUp(TSe_GrBasic* From);
  // Drops what is held: no handler, no picture, no item, no overlay, no carry, hidden.
  void CancelDrag();
  // Cancels a drag whose source lies in Window (a window hiding while its cell is held).
  void CancelIfFrom(const TSe_GrBasic* Window);
  // The held drawing; W and H (the home's footprint of the piece) 0 draw the drag item's
  // own source rectangle.
  void DrawHeld(int32_t W, int32_t H);
  // The source rectangle of a furniture piece of footprint W x H as the home shows it held.
  TRect HeldSourceRect(int32_t W, int32_t H) const;

  TSe_WidgetRef<> Source;
  TDropHandler OnRelease;
  int32_t OverlayPic = -1;
  uint8_t OverlayMode = 0;  // 0 none, 1 drawn before the item, 2 after it
  uint16_t ItemId = 0;
  int32_t Count = 0;
  std::array<int32_t, 2> Carry{};
  std::array<int32_t, 2> Spare{};
  std::array<int32_t, 3> HomeCell{};
  uint8_t WallSide = 0;
  // A wall piece's picture against the other wall (-1 none).
  int32_t WallPicture = -1;
  std::array<int32_t, 3> CellScreen{};
  std::array<int32_t, 2> WallSpot{};
  uint8_t FreeFlag = 0;
  bool WallPiece = false;
  // Set by the grid windows' drag start; the drop rules read it.
  bool DropDone = false;
  // The router whose object under the mouse is the drop's target.
  TSe_HInputDevice* Input = nullptr;

 private:
  // A drag that had a source: one let go of meanwhile calls no handler.
  bool sourceSet_ = false;
};

// The one drag item, made at start-up; none before.
extern TSe_DragItem* DragItem;

// The item icon of the item windows.
class TSe_ItemImage : public TSe_Component {
 public:
  TSe_ItemImage();

  // The widget's, then the centring offsets of a picture smaller than the control.
  void SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop, int32_t AWidth,
                  int32_t AHeight, bool UseSrc, int32_t ASrcX, int32_t ASrcY, int32_t ASrcW,
                  int32_t ASrcH) override;
  // The component's press, then the pick-up into the drag item.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // A double click's second press never picks the item up.
  void DblClick() override;
  void Render(TSe_HInputDevice& Input) override;
  // The hover fill, the picture and the count.
  void Draw() override;
  // The item's name with its suffix (time left, uses left, forging level).
  void DrawHint() override;

  // The hint text the tooltip shows, suffix included (the icon's own hint is unchanged).
  std::string TipText() const;
  // Where the count is drawn from the icon's corner; none for roles and cells without one.
  std::optional<TPoint> CountPlace() const;
  // Empties the icon: no picture, no hint, no carry.
  void EmptyIcon();
  // The attribute values the icon shows of its item (those the hint and the marks read).
  void TakeAttributes(const TItemAttributes& a);

  int32_t GrabX = 0;
  int32_t GrabY = 0;
  uint8_t Role = 0;
  uint8_t Role2 = 255;
  uint16_t ItemId = 65535;  // none
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint16_t Attr7 = 0;
  double StartTime = 0;
  uint8_t ForgeLevel = 0;
  uint8_t Attr11 = 0;
  uint16_t LookItemId = 0;
  uint8_t SaddleLevel = 0;
  uint8_t Attr14 = 0;
  int32_t VehicleWear = 0;
  int32_t VehicleFuel = 0;
  std::array<int32_t, 2> Carry{};
  int32_t Count = 0;
  bool CanDrag = true;
  int32_t CentreX = 0;
  int32_t CentreY = 0;
  int32_t SecondPic = -1;
  bool HoverFill = true;
  uint8_t NoDropFlag = 0;
  // A hot-key button's kind: 2 a skill, which shows no suffix.
  uint8_t HotKeyKind = 0;
  // 1 where hovering the item compares it with the worn piece of its slot (the bag cells of
  // the character, trade, stall and sale windows).
  uint8_t CompareSwitch = 0;

 private:
  // The drag item's picture for this icon; -1 leaves it unset.
  int32_t DragPicture() const;
  bool doublePress_ = false;
};

// The server's date-time for the tooltips: the one last received with the item expiry,
// else the local clock.
double TipServerTime();
