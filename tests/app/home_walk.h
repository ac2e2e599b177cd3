// Walking in the own home on the roads: the own player is drawn where the view puts it, so a
// road moves it the way a player does, by a click on a free floor cell, never by writing its
// position (the next frame puts the position back where the view and the walk have it).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "characters/DZ_Player.h"
#include "housing/GoodsItems.h"
#include "housing/HomeState.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "world/CY_Map.h"

namespace home_walk {

// Where a cell's centre is on the screen.
inline TPoint CellOnScreen(int32_t x, int32_t y) {
  const Point3 corner = PlayerHomeGrid().CellToScreen({x, y, 1});
  return TPoint(corner.x - Map->ViewX, corner.y + PlayerHomeGrid().TileHeight / 2 - Map->ViewY);
}
inline Point3 PlayerCell() {
  return PlayerHomeGrid().ScreenToCell({g_Player->PosX, g_Player->PosY, 1});
}
// A screen point over a piece's picture or the goods on it: a click there is a press on them.
inline bool OverAPiece(TPoint at) {
  for (TGdUtensil& u : UtensilManage.Utensils)
    if (u.ItemId != 0 && u.HitTest(at.X, at.Y)) return true;
  for (int i = 1; i <= 50; ++i) {
    TStallInFurItem& goods = StallGoodsItem(i);
    if (goods.Visible && goods.HitTest(at.X, at.Y)) return true;
  }
  return false;
}
inline TGdUtensil& Piece(uint16_t number) {
  return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
}
// Within the reach a piece is used from.
inline bool InReach(uint16_t number) {
  const TGdUtensil& u = Piece(number);
  return std::abs(u.WorldX - g_Player->PosX) <= 170 && std::abs(u.WorldY - g_Player->PosY) <= 170;
}
// The free floor cell nearest a piece among those on the screen and over no piece's picture
// (beside it once the view shows it), leaving out the cells a window or bar lies over; x 0 if
// none. A far piece is reached by walking there more than once.
inline Point3 FreeCellToward(uint16_t number, const std::vector<Point3>& covered = {}) {
  const FurnitureRecord& r = PlayerHomeGrid().Record(number);
  Point3 best{};
  int32_t bestDistance = 0;
  for (int32_t dy = -20; dy <= 20; ++dy) {
    for (int32_t dx = -20; dx <= 20; ++dx) {
      const Point3 cell{r.X + dx, r.Y + dy, 1};
      const int32_t distance = std::abs(dx) + std::abs(dy);
      if (best.x != 0 && distance >= bestDistance) continue;
      const TPoint at = CellOnScreen(cell.x, cell.y);
      const bool under = std::any_of(covered.begin(), covered.end(), [&](const Point3& c) {
        return c.x == cell.x && c.y == cell.y;
      });
      if (!under && PlayerHomeGrid().InFloorRect(cell, 0) &&
          PlayerHomeGrid().GetCellOwner(cell, 0) == 0 && at.X >= 40 && at.X < 760 && at.Y >= 80 &&
          at.Y < 520 && !OverAPiece(at)) {
        best = cell;
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace home_walk
