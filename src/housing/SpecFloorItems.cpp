/*
 * Keeps the item laid on a special home floor in two copies, Owner and Visitor, draws the one that
 * fits the home on screen and asks the server for it when the owner clicks. The handlers write the
 * copies; each frame TrackAndDraw places the icon and sets FloorItemHover, which DrawNameLabel and
 * MouseUp then read. A click only sends a request: the copy stays present until a message or
 * ClearItems removes it.
 */
#include "housing/SpecFloorItems.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint8_t kFloorItemMajor = 81;
constexpr uint8_t kPickUpSub = 1;
constexpr int32_t kPickUpReach = 170;
constexpr int kHoverLight = 15;
constexpr uint8_t kTreasureLightKind = 1;
constexpr uint16_t kFloorLabelColour = 0xFFE0;

// Spots 1..3 of the kinds 1 and 2 (map pixels of the icon's top-left corner).
constexpr std::array<std::array<TPoint, 3>, 2> kSpots{{
    {{{622, 575}, {702, 605}, {542, 615}}},
    {{{422, 595}, {502, 635}, {372, 635}}},
}};

int32_t FloorPlayerId() {
  return g_Player ? g_Player->Id : 0;
}

// Gives 0 without a player, which DrawNameLabel and MouseUp test for before going on.
uint16_t PlayerFloorScene() {
  return g_Player ? HomeFloorSceneId(g_Player->HomeFloor) : 0;
}

bool FloorInHomeScene() {
  return g_Player && IsHomeScene(g_Player->SceneId);
}

struct TPlaceFields {
  uint8_t Kind = 0;
  uint16_t Item = 0;
  uint8_t Spot = 0;
  int32_t Owner = 0;
  // The reads follow the order of the message's fields, since each one moves the view on;
  // reordering them would mix up the values.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Item = m.ReadWord();
    Spot = m.ReadByte();
    Owner = m.ReadLong();
  }
};

}  // namespace

std::optional<TPoint> SpecFloorSpot(uint8_t kind, uint8_t spot) {
  // Both numbers count from 1 and the table from 0: kind 2, spot 3 reads kSpots[1][2], which is
  // (372, 635).
  if (kind < 1 || kind > kSpots.size() || spot < 1 || spot > 3) return std::nullopt;
  return kSpots[kind - 1u][spot - 1u];
}

namespace {
// Holds the item apart from its making, so MadeSpecFloorItem can look without creating one.
std::unique_ptr<TGdThingInSpecFloor>& SpecFloorItemSlot() {
  static std::unique_ptr<TGdThingInSpecFloor> item;
  return item;
}
}  // namespace

TGdThingInSpecFloor& SpecFloorItem() {
  std::unique_ptr<TGdThingInSpecFloor>& item = SpecFloorItemSlot();
  if (!item) item = std::make_unique<TGdThingInSpecFloor>();
  return *item;
}

TGdThingInSpecFloor* MadeSpecFloorItem() {
  return SpecFloorItemSlot().get();
}

const TSpecFloorCopy& TGdThingInSpecFloor::InUse() const {
  return UtensilManage.InOwnHome() ? Owner : Visitor;
}

void TGdThingInSpecFloor::RevPlaceItem(uint8_t kind, uint16_t item, uint8_t spot, int32_t ownerId) {
  // Kind 3 and spots above 3 have no known position: such an item is not shown at all.
  const std::optional<TPoint> at = SpecFloorSpot(kind, spot);
  if (!at) return;
  // Kind 1 belongs to floor state 2, so the scene is looked up with kind + 1.
  const TSpecFloorCopy copy{at->X, at->Y, item, HomeFloorSceneId(kind + 1), 1};
  // The player's own item is kept whichever floor the player is on; another home's item is kept
  // only while the player stands on that same floor state.
  if (ownerId == FloorPlayerId()) {
    Owner = copy;
  } else if (g_Player && g_Player->HomeFloor == kind + 1) {
    Visitor = copy;
  }
}

void TGdThingInSpecFloor::RevItemTaken(int32_t id) {
  // An id other than the player's own clears the visitor copy, without comparing it with the
  // visited home's owner.
  if (id == FloorPlayerId())
    Owner.Present = 0;
  else
    Visitor.Present = 0;
}

void TGdThingInSpecFloor::ClearItems() {
  Owner.Present = 0;
  Visitor.Present = 0;
}

void TGdThingInSpecFloor::TrackAndDraw(TSe_HInputDevice& input, int32_t viewX, int32_t viewY,
                                       const TDrawTarget& target) {
  if (Yes(FigureNeighbours.StarSkyShown) || !FloorInHomeScene()) return;
  const TSpecFloorCopy& copy = InUse();
  if (copy.Present == 0 || PlayerFloorScene() != copy.Scene) return;
  // Worked out anew in each frame that gets this far, before the label and the click use it.
  FloorItemHover = 0;
  const int32_t x = copy.X - viewX;
  const int32_t y = copy.Y - viewY;
  Left = x;
  Top = y;
  // The icon size comes from the last frame that drew it; before the first drawing both sides are
  // 0.
  if (input.MouseX >= x && input.MouseX <= x + IconWidth && input.MouseY >= y &&
      input.MouseY <= y + IconHeight) {
    input.FStopObject = this;
    FloorItemHover = 1;
  }
  Focused = input.FFocusedObject == this;
  const int icon = FItem ? FItem->GetIconIndex(copy.Item) : 0;
  // Without a usable icon the former size stays and nothing is drawn.
  if (icon <= 0 || !CachePicDB) return;
  IconWidth = CachePicDB->GetPicWidth(icon);
  IconHeight = CachePicDB->GetPicHeight(icon);
  SetSize(IconWidth, IconHeight);
  CachePicDB->DrawPicToBuf(icon, x, y, target);
  // A second, faint pass of the same picture over the first makes the hover light.
  if (FloorItemHover != 0) CachePicDB->DrawPicAlpha(icon, x, y, kHoverLight, target);
}

void TGdThingInSpecFloor::DrawNameLabel(int32_t mouseX, int32_t mouseY, const TDrawTarget& target) {
  if (Yes(FigureNeighbours.StarSkyShown) || PlayerFloorScene() == 0 || !FloorInHomeScene()) return;
  const TSpecFloorCopy& copy = InUse();
  // Relies on the hover flag, so it belongs after TrackAndDraw in a frame.
  if (copy.Present == 0 || FloorItemHover == 0 || !FItem) return;
  const std::string name = FItem->GetName(copy.Item);
  TTextStyle style;
  style.Foreground = kFloorLabelColour;
  style.Effect = kFontShadowed;
  // Eight pixels for each byte of the name, so 6 bytes give a width of 48 and the name has room on
  // one line.
  style.WrapWidth = 8 * static_cast<int>(name.size());
  DrawText(target, mouseX + 15, mouseY - 15, name, style);
}

void TGdThingInSpecFloor::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_itemObject::MouseUp(Shift, X, Y);
  if (!g_Player) return;
  if (!UtensilManage.InOwnHome()) return SystemNotice("非屋主不能撿"_b5, notice::kShortMs);
  // Room is sought for the item of the Owner copy, as only the own home gets past the check above.
  if (!ThingManage || ThingManage->FindFreeGridSlot(Owner.Item) == 0)
    return SystemNotice("物品欄位已滿"_b5, notice::kShortMs);
  if (PlayerFloorScene() == 0 || FloorItemHover == 0 || Owner.Present != 1) return;
  if (IsGameMasterKind(AccountKindOfId(g_Player->Id))) return;
  // Widened to 64 bits so the subtraction cannot overflow. Each axis is tested alone, so the reach
  // is a square: 170 off on both axes still passes, 171 on one does not.
  if (std::abs(int64_t{Owner.X} - g_Player->PosX) > kPickUpReach ||
      std::abs(int64_t{Owner.Y} - g_Player->PosY) > kPickUpReach)
    return SystemNotice("距離太遠"_b5, notice::kShortMs);
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  // The light takes screen positions, so the view's corner is subtracted from the map position.
  Call(ItemNeighbours.AddTreasureLight, Owner.X - viewX, Owner.Y - viewY, kTreasureLightKind,
       Owner.Item);
  // Only the hover ends here; Owner.Present waits for the server's answer.
  FloorItemHover = 0;
  if (FConnect) FConnect->SedMessage(kFloorItemMajor, kPickUpSub, 0);
}

void InstallSpecFloorMessages(TFConnect& connect) {
  // Sub 1 is used both ways: received it lays an item down, sent it asks for the pick-up.
  connect.RegisterHandler(kFloorItemMajor, 1,
                          Decoded<TPlaceFields>([](const TMessageContext&, const TPlaceFields& f) {
                            SpecFloorItem().RevPlaceItem(f.Kind, f.Item, f.Spot, f.Owner);
                          }));
  connect.RegisterHandler(kFloorItemMajor, 2,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            SpecFloorItem().RevItemTaken(f.Value);
                          }));
  connect.RegisterHandler(kFloorItemMajor, 4, [](const TMessageContext&, TMessageView&) {
    SpecFloorItem().RevOwnItemGone();
  });
  // The request has no fields, so its builder writes nothing and just reports success.
  connect.RegisterBuilder(kFloorItemMajor, kPickUpSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
}
