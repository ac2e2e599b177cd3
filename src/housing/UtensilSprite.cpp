// Drawing a utensil in the scene: the whole picture or one depth slice of it (so that a
// large piece interleaves with the figures standing among its cells), then its animation
// strip, paced on the clock.
#include <cmath>

#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/UtensilManage.h"

namespace {

constexpr uint16_t kWideSliceItem = 37202;
constexpr uint16_t kFireItem = 39126;
constexpr uint16_t kElevatorItem = 39014;
constexpr int32_t kSliceHeight = 300;
constexpr int kHoverLevel = 15;
constexpr double kFrameMs = 200.0;

}  // namespace

TRect UtensilSliceSource(uint16_t itemId, int32_t width, int32_t height, int column, int row) {
  if (column == 0 || row == 0) return Bounds(0, 0, width, height);
  if (itemId == kWideSliceItem && column == 1 && row == 3) return Bounds(30, 0, 60, kSliceHeight);
  const int32_t stripWidth = column == 1 && row == 1 ? 60 : 30;
  int32_t left = 120;
  if (column > row) left = 120 + 30 * (column - row + 1);
  if (column < row) left = 120 - 30 * (row - column);
  return Bounds(left, 0, stripWidth, kSliceHeight);
}

bool UtensilOverlayInSlice(uint16_t itemId, const TFurnitureItem& item, bool turned, int column,
                           int row) {
  int c = item.FootWidth;
  int r = item.FootDepth;
  if (turned) {
    c = 1;
    r = itemId == kFireItem ? 2 : item.FootWidth;
  }
  if (c > 1 || r > 1) return column == c && row == r;
  return true;
}

void AdvanceUtensilAnimation(TGdUtensil& sprite, double now, bool afterDrawing) {
  if (!afterDrawing) {
    if (sprite.AnimFrameCount == 0 || sprite.AnimFrame > sprite.AnimFrameCount - 1) {
      sprite.AnimFrame = 0;
      if (sprite.AnimState == 1) sprite.AnimState = 0;
      if (sprite.AnimState == 4) sprite.AnimState = 3;
    }
    return;
  }
  // Whole milliseconds, rounded like every elapsed-time test of the program.
  if (std::nearbyint((now - sprite.AnimStamp) * 86400000.0) < kFrameMs) return;
  if (sprite.AnimState != 0 && sprite.AnimState != 3) ++sprite.AnimFrame;
  sprite.AnimStamp = now;
}

void TUtensilManage::DrawUtensil(uint16_t slot, int column, int row, int32_t viewX, int32_t viewY,
                                 const TDrawTarget& target) {
  if (slot < 1 || slot > kSlots || !Grid) return;
  TGdUtensil& u = Utensils[slot];
  if (u.Shown == 0 || u.ItemId == 0) return;
  const FurnitureRecord& r = Grid->Record(u.Number);
  if (r.Parent != 0) return;
  u.ScreenX = u.WorldX - viewX;
  u.ScreenY = u.WorldY - viewY;
  const auto item = static_cast<uint16_t>(u.ItemId);
  const TRect source = UtensilSliceSource(item, u.Width, u.Height, column, row);
  const int32_t x = u.ScreenX - u.Width / 2 + (column != 0 && row != 0 ? source.Left : 0);
  const int32_t y = u.ScreenY - u.Height / 2 + 15;
  if (CachePicDB && u.Picture >= 0) {
    CachePicDB->DrawPicRectToBuf(u.Picture, x, y, source, target);
    if (u.Hovered && item != kElevatorItem)
      CachePicDB->DrawPicRectAlpha(u.Picture, x, y, source, kHoverLevel, target);
  }
  if (u.AnimState == 0) return;
  const TFurnitureItem facts = FurnitureItemOf(Items, EffectiveFurnitureId(Items, item));
  if (!UtensilOverlayInSlice(item, facts, r.Turned == 1, column, row)) return;
  AdvanceUtensilAnimation(u, Now(), false);
  if (CachePicDB && u.AnimPicture >= 0) {
    const TRect strip =
        Bounds(0, u.AnimFrameHeight * u.AnimFrame, u.AnimFrameWidth, u.AnimFrameHeight);
    const int32_t ax = u.ScreenX + u.AnimOffsetX;
    const int32_t ay = u.ScreenY + u.AnimOffsetY;
    CachePicDB->DrawPicRectToBuf(u.AnimPicture, ax, ay, strip, target);
    if (u.Hovered && item != kElevatorItem)
      CachePicDB->DrawPicRectAlpha(u.AnimPicture, ax, ay, strip, kHoverLevel, target);
  }
  AdvanceUtensilAnimation(u, Now(), true);
}
