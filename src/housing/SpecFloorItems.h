#pragma once
// The item the server may lay on one of a home's special floors (floor states 2..4, scenes
// 10081, 10083, 10084) at one of three fixed spots: one copy for the player's own home,
// which its owner may pick up, and one for the home being visited, which is only shown.
// Major 81 carries it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "items/se_ItemObject.h"
#include "support/geometry.h"

class TFConnect;
class TSe_HInputDevice;
struct TDrawTarget;

struct TSpecFloorCopy {
  int32_t X = 0;  // map pixels of the icon's top-left corner
  int32_t Y = 0;
  uint16_t Item = 0;
  uint16_t Scene = 0;  // the scene code of its floor
  uint8_t Present = 0;
};

class TGdThingInSpecFloor : public TSe_itemObject {
 public:
  // 81/1: kind 1..3, spot 1..3 (only kinds 1 and 2 have spot positions; anything else is
  // ignored), the owner of the home.
  void RevPlaceItem(uint8_t kind, uint16_t item, uint8_t spot, int32_t ownerId);
  // 81/2: the item of the player's home (own id) or of the visited one taken away.
  void RevItemTaken(int32_t id);
  // 81/4.
  void RevOwnItemGone() { Owner.Present = 0; }
  // The per-scene reset: neither copy is present.
  void ClearItems();

  // Each frame in a home scene: the hit test against the mouse (both edges included) and
  // the icon, lit while the mouse is over it.
  void TrackAndDraw(TSe_HInputDevice& input, int32_t viewX, int32_t viewY,
                    const TDrawTarget& target);
  // The item's name beside the mouse while it is hovered, after the scene.
  void DrawNameLabel(int32_t mouseX, int32_t mouseY, const TDrawTarget& target);
  // The owner's pick-up.
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The copy of the home shown: the owner's in the player's own home.
  const TSpecFloorCopy& InUse() const;

  TSpecFloorCopy Owner;
  TSpecFloorCopy Visitor;
  int32_t IconWidth = 0;
  int32_t IconHeight = 0;
  // The mouse is over the item.
  uint8_t FloorItemHover = 0;
};

// The spot's position of a special floor kind (1 and 2 only) and spot (1..3).
std::optional<TPoint> SpecFloorSpot(uint8_t kind, uint8_t spot);

// The one floor item, made at first use (a message or the owner's pick-up).
TGdThingInSpecFloor& SpecFloorItem();
// The item if it was made, else nullptr: the scene entry's reset must not make it (making it
// draws its blink phase from the random numbers).
TGdThingInSpecFloor* MadeSpecFloorItem();

// The handlers of 81/1, 81/2 and 81/4 and the pick-up request 81/1.
void InstallSpecFloorMessages(TFConnect& connect);
