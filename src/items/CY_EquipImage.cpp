/*
 * Draws one item cell and decides whether its clicks are accepted. Drawing picks the part of the
 * picture to show, puts frames down for a marked cell, lets the base class draw, and finishes with
 * gauges for category 39. The marks come either from the bag's shared locks or from the cell
 * itself, and the choice is made anew at each access. Clicks are refused with a notice while the
 * player is in the closed scene.
 */
#include "items/CY_EquipImage.h"

#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/ItemTips.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "support/big5_literal.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint32_t kRefusedNoticeMs = 1200;
constexpr uint8_t kVehicleCategory = 39;

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

int32_t GridFramePic(int kind, int width, int height) {
  // Kind and sizes index the table directly, without a shift by one, so anything outside 1..2 and
  // 1..5 must be stopped here.
  if (kind < 1 || kind > 2 || width < 1 || width > 5 || height < 1 || height > 5) return -1;
  if (!CachePicDB) return -1;
  return CachePicDB->GridPicIndex[static_cast<size_t>(kind)][static_cast<size_t>(width)]
                                 [static_cast<size_t>(height)];
}

TCY_EquipImage::TCY_EquipImage() {
  ClearMarks();
}

void TCY_EquipImage::SetRole(uint8_t ARole, uint8_t ARole2) {
  Role = ARole;
  Role2 = ARole2;
}

void TCY_EquipImage::ClearMarks() {
  Marks().ClearMarks();
}

TBagCellLock& TCY_EquipImage::Marks() {
  // A Tag outside the bag's slots, or missing stores, falls back to the cell's own marks.
  if (BagRecordMarks && PlayerStores != nullptr && Tag >= 1 && Tag <= kBagSlots) {
    return PlayerStores->BagLocks[static_cast<size_t>(Tag)];
  }
  return ownMarks_;
}

const TBagCellLock& TCY_EquipImage::Marks() const {
  // The cast lets both versions share one selection rule; the call itself changes nothing.
  return const_cast<TCY_EquipImage*>(this)->Marks();
}

void TCY_EquipImage::PlaceItemPicture() {
  if (FItem == nullptr) return;
  // The temporary grid serves only to ask the item's size in cells.
  const TRE_ItemGrid::Size size = TRE_ItemGrid(FItem, 50, 50).GetItemSize(ItemId);
  const bool capsule = TFItem::IsVehicleCapsule(ItemId) && PicIndex != -1;
  const int32_t picWidth =
      CachePicDB != nullptr && PicIndex != -1 ? CachePicDB->GetPicWidth(PicIndex) : 0;
  const int32_t picHeight =
      CachePicDB != nullptr && PicIndex != -1 ? CachePicDB->GetPicHeight(PicIndex) : 0;
  const TRect source =
      CellSourceRect(Name, Role, size.Width, size.Height, capsule, picWidth, picHeight);
  SrcX = source.Left;
  SrcY = source.Top;
  SrcW = source.Right - source.Left;
  SrcH = source.Bottom - source.Top;
  UseSrcRect = true;
}

void TCY_EquipImage::Draw() {
  if (ItemId == 0) return;
  // This must precede PlaceItemPicture, which measures the picture chosen here; the size in cells
  // still comes from ItemId.
  if (LookItemId != 0 && FItem != nullptr) PicIndex = FItem->GetIconIndex(LookItemId);
  PlaceItemPicture();
  const TPoint at = GetScreenPos();
  if (HasDrawnMark() && FItem != nullptr) {
    const TRE_ItemGrid::Size size = TRE_ItemGrid(FItem, 50, 50).GetItemSize(ItemId);
    const int32_t frame = GridFramePic(2, size.Width, size.Height);
    // Each non-zero entry draws the frame once, before the base class draws, so the item lies over
    // it.
    for (const uint8_t mark : Marks().Busy) {
      if (mark != 0 && frame != -1 && CachePicDB != nullptr) {
        CachePicDB->DrawPic(frame, at.X, at.Y, true, 0);
      }
    }
  }
  TSe_ItemImage::Draw();
  if (FItem != nullptr && FItem->GetCategory(ItemId) == kVehicleCategory) DrawGauges(at);
}

void TCY_EquipImage::DrawGauges(TPoint At) {
  // Capsules outside the four named cells use the pictures ending in 3; everything else uses those
  // ending in 2.
  const bool plain = TFItem::IsVehicleCapsule(ItemId) &&
                     !IsOneOf(Name, {"FixTrafficSpace", "CarCase", "ParkCase", "Capsule"});
  const char* suffix = plain ? "3" : "2";
  const int32_t rail = CachePicIndex(std::string("icon_rail") + suffix);
  const int32_t wear = CachePicIndex(std::string("icon_HP") + suffix);
  const int32_t fuel = CachePicIndex(std::string("icon_SP") + suffix);
  const double capacity = VehicleGaugeCapacity(FItem->GetGrade(ItemId));
  auto gauge = [&](int32_t pic, double value, int32_t y) {
    if (pic == -1 || CachePicDB == nullptr) return;
    const int32_t width = CachePicDB->GetPicWidth(pic);
    const int32_t height = CachePicDB->GetPicHeight(pic);
    // The piece starts at the picture's left edge and keeps its full height; only its width
    // follows the value.
    DrawPicPiece(pic, Bounds(0, 0, GaugeLength(width, value, capacity), height), At.X, At.Y + y);
  };
  auto track = [&](int32_t y) {
    if (rail != -1 && CachePicDB != nullptr) CachePicDB->DrawPic(rail, At.X, At.Y + y, true, 0);
  };
  track(5);
  // Wear counts upwards, so the bar shows what is left: capacity 100 with wear 30 gives 70.
  gauge(wear, capacity - VehicleWear, 5);
  // With no fuel, the second track is left out along with its bar.
  if (VehicleFuel != 0) {
    track(10);
    gauge(fuel, VehicleFuel, 10);
  }
}

void TCY_EquipImage::Render(TSe_HInputDevice& Input) {
  const auto* window = dynamic_cast<const TRe_ItemGridForm*>(Parent);
  // The cast gives null for any other kind of parent, and the cell is then rendered as usual.
  if (Name == "EquipItemImage" && window != nullptr && window->StatusOnly()) return;
  TSe_ItemImage::Render(Input);
}

bool TCY_EquipImage::RefusedHere() {
  // Without a handler or a scene callback nothing is refused. A true answer has already shown the
  // notice, so callers just return.
  if (Handler == nullptr || !Handler->Neighbours.PlayerScene) return false;
  if (Handler->Neighbours.PlayerScene() != kClosedScene) return false;
  SystemNotice(notice::kNotHere, kRefusedNoticeMs);
  return true;
}

void TCY_EquipImage::DblClick() {
  if (RefusedHere()) return;
  TSe_ItemImage::DblClick();
}

void TCY_EquipImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (RefusedHere()) return;
  TSe_ItemImage::MouseDown(Shift, X, Y);
}

// The empty body ends the press here, without passing it to a base class.
void TComImage::MouseDown(TShiftState, int32_t, int32_t) {}
