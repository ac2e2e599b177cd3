// Drawing a utensil in the scene: the whole picture or one depth slice of it (so that a
// large piece interleaves with the figures standing among its cells), then its animation
// strip, paced on the clock.
#include <algorithm>
#include <array>
#include <cmath>

#include "characters/DZ_Player.h"
#include "characters/HomeFloorWalk.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/GoodsItems.h"
#include "housing/HomeMaking.h"
#include "housing/UtensilManage.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"

namespace {

constexpr uint16_t kWorkbenchItem = 39075;
constexpr int32_t kSliceHeight = 300;
constexpr int kHoverLevel = 15;
constexpr int kGhostLevel = 20;
constexpr double kFrameMs = 200.0;
constexpr double kCycleMs = 300.0;

// The pieces whose picture runs through a cycle of names, in their upright and turned views.
struct TPictureCycle {
  uint16_t Item;
  // The first index is the view, 0 upright and 1 turned; a nullptr ends a cycle shorter than three
  // names.
  std::array<std::array<const char*, 3>, 2> Names;
};
constexpr std::array<TPictureCycle, 3> kCycles = {{
    {39443, {{{"9876", "9878", nullptr}, {"9877", "9879", nullptr}}}},
    {39447, {{{"9886", "9888", "9890"}, {"9887", "9889", "9891"}}}},
    {39337, {{{"9925", "9927", "9929"}, {"9926", "9928", "9930"}}}},
}};

// Whole milliseconds from `since` to `now`, rounded like every elapsed-time test.
double ElapsedMs(double since, double now) {
  // The times are in days, and a day has 86400000 ms: a difference of 0.000002 gives 172.8,
  // rounded to 173. Through the rounding, 199.6 ms already passes a 200 ms test.
  return std::nearbyint((now - since) * 86400000.0);
}

// The piece of sprite `slot` is the drag item's.
bool BeingDragged(const TGdUtensil& u) {
  if (!DragItem || !DragItem->Visible) return false;
  // The cast gives null when the drag item comes from something other than a utensil, and then no
  // piece counts as dragged.
  const auto* dragged = dynamic_cast<const TGdUtensil*>(DragItem->Source.get());
  return dragged && dragged->SlotIndex == u.SlotIndex;
}

}  // namespace

// Picks the part of the picture that belongs to one cell of the footprint. Slices fan out from x
// 120 in steps of 30, to the right as the column exceeds the row and to the left as the row
// exceeds the column: (2,1) starts at 180, (3,1) at 210, (1,2) at 90 and (1,3) at 60.
TRect UtensilSliceSource(uint16_t itemId, int32_t width, int32_t height, int column, int row) {
  // A zero in either place asks for the whole picture.
  if (column == 0 || row == 0) return Bounds(0, 0, width, height);
  // This item's slice spans 30 to 90, where the general rule would give (1,3) just 60 to 90.
  if (itemId == kWideLabelItem && column == 1 && row == 3) return Bounds(30, 0, 60, kSliceHeight);
  // The first cell takes a double strip, 120 to 180, which is why (2,1) starts at 180 and not at
  // 150.
  const int32_t stripWidth = column == 1 && row == 1 ? 60 : 30;
  int32_t left = 120;
  if (column > row) left = 120 + 30 * (column - row + 1);
  if (column < row) left = 120 - 30 * (row - column);
  return Bounds(left, 0, stripWidth, kSliceHeight);
}

// Chooses the one slice that carries the animation of a piece covering several cells, so the strip
// is drawn once and its clock steps once however many slices are drawn. A piece of width 3 and
// depth 1 has it at (3,1) upright and at (1,3) turned.
bool UtensilOverlayInSlice(uint16_t itemId, const TFurnitureItem& item, bool turned, int column,
                           int row) {
  int c = item.FootWidth;
  int r = item.FootDepth;
  if (turned) {
    // Turning lays the width along the rows and drops the depth; kFireItem takes two rows whatever
    // its width.
    c = 1;
    r = itemId == kFireItem ? 2 : item.FootWidth;
  }
  if (c > 1 || r > 1) return column == c && row == r;
  // A one-cell piece has it in whatever slice is asked for, the whole picture (0,0) included.
  return true;
}

// Runs in two halves around the drawing of a frame. The call before it brings a frame past the end
// back to 0 and ends a one-shot state, 1 falling to 0 and 4 to 3; the call after it steps the
// frame when 200 ms have passed. With 4 frames, frame 3 steps to 4 after its drawing, and the next
// call before drawing makes it 0.
void AdvanceUtensilAnimation(TGdUtensil& sprite, double now, bool afterDrawing) {
  if (!afterDrawing) {
    if (sprite.AnimFrameCount == 0 || sprite.AnimFrame > sprite.AnimFrameCount - 1) {
      sprite.AnimFrame = 0;
      if (sprite.AnimState == 1) sprite.AnimState = 0;
      if (sprite.AnimState == 4) sprite.AnimState = 3;
    }
    return;
  }
  if (ElapsedMs(sprite.AnimStamp, now) < kFrameMs) return;
  // States 0 and 3 are at rest and hold their frame; the others move on.
  if (sprite.AnimState != 0 && sprite.AnimState != 3) ++sprite.AnimFrame;
  // Stamped with the present time and not with the old stamp plus 200 ms, so after a long gap the
  // strip moves one frame and does not race to catch up.
  sprite.AnimStamp = now;
}

// Finds the present picture among the names of the piece's view and puts the following one in its
// place, so no separate position is kept. Item 39443 upright goes from 9876 to 9878 and back. A
// picture that is not in that view's list stays as it is.
void TUtensilManage::CyclePicture(TGdUtensil& sprite, bool turned) {
  const auto cycle = std::find_if(kCycles.begin(), kCycles.end(),
                                  [&](const TPictureCycle& c) { return c.Item == sprite.ItemId; });
  if (cycle == kCycles.end() || ElapsedMs(sprite.AnimStamp, Now()) < kCycleMs) return;
  // Stamped before the search, so a search that changes nothing also waits 300 ms for its next
  // try. The strip animation uses the same stamp.
  sprite.AnimStamp = Now();
  const auto& names = cycle->Names[turned ? 1 : 0];
  for (size_t i = 0; i < names.size() && names[i] != nullptr; ++i) {
    if (Picture(names[i]) != sprite.PicIndex) continue;
    // The end of the array or a nullptr leads back to the first name.
    const char* next = i + 1 < names.size() && names[i + 1] != nullptr ? names[i + 1] : names[0];
    const int32_t picture = Picture(next);
    // A picture the cache cannot find leaves the piece as it is.
    if (picture >= 0) sprite.PicIndex = picture;
    return;
  }
}

// Draws in layers: picture, animation, ghost or hover light, progress icons, goods. A column or
// row of 0 draws the picture whole; otherwise the caller asks slice by slice.
void TUtensilManage::DrawUtensil(uint16_t slot, int column, int row, int32_t viewX, int32_t viewY,
                                 const TDrawTarget& target) {
  if (slot < 1 || slot > kSlots || !Grid) return;
  TGdUtensil& u = Utensils[slot];
  if (u.Shown == 0 || u.ItemId == 0) return;
  const FurnitureRecord& r = Grid->Record(u.Number);
  // A piece that has a parent is not drawn by this call.
  if (r.Parent != 0) return;
  // Stored in the sprite because DrawAnimation and DrawMakingProgress place their pictures from
  // these two fields.
  u.ScreenX = u.WorldX - viewX;
  u.ScreenY = u.WorldY - viewY;
  const auto item = static_cast<uint16_t>(u.ItemId);
  const TRect source = UtensilSliceSource(item, u.Width, u.Height, column, row);
  // A slice is shifted by its own left edge so that the slices join into the whole picture. With a
  // width of 240 and ScreenX 400 the picture starts at 280, and slice (2,1), cut at 180, goes to
  // 460.
  const int32_t x = u.ScreenX - u.Width / 2 + (column != 0 && row != 0 ? source.Left : 0);
  const int32_t y = u.ScreenY - u.Height / 2 + 15;
  const bool dragged = BeingDragged(u);
  if (CachePicDB && u.PicIndex >= 0) CachePicDB->DrawPicRectToBuf(u.PicIndex, x, y, source, target);
  DrawAnimation(u, column, row, dragged, target);
  if (CachePicDB && u.PicIndex >= 0) {
    // The piece being dragged shows a ghost over where it stands, and no hover light.
    if (dragged) {
      CachePicDB->DrawPicRectAlpha(u.PicIndex, x, y, source, kGhostLevel, target);
      // Leaves before the progress icons and the goods, so neither is drawn for a dragged piece
      // here.
      return;
    }
    if (u.Hovered && item != kElevatorItem)
      CachePicDB->DrawPicRectAlpha(u.PicIndex, x, y, source, kHoverLevel, target);
  }
  // The test for 0 keeps a home without an owner from matching a player id of 0.
  if (item == kWorkbenchItem && OwnerId != 0 && OwnerId == PlayerId())
    DrawMakingProgress(u, target);
  // What lies on the piece, once per piece however it is sliced.
  if (column == 0 || row == 0 || (column == 1 && row == 1))
    DrawUtensilGoods(u, viewX, viewY, target);
}

// Works from the world position and not from ScreenX, so it does not depend on DrawUtensil having
// run for this view.
void TUtensilManage::DrawSeatFront(uint16_t slot, int32_t viewX, int32_t viewY,
                                   const TDrawTarget& target) {
  if (slot < 1 || slot > kSlots || !CachePicDB) return;
  const TGdUtensil& u = Utensils[slot];
  if (u.Shown == 0 || u.ItemId == 0 || u.AltPicture < 0) return;
  // Placed as the whole picture is, so the front part covers the sitter where the seat does.
  const int32_t x = u.WorldX - viewX - u.Width / 2;
  // The same 15 pixels as in DrawUtensil; changing one without the other would part the front from
  // its seat.
  const int32_t y = u.WorldY - viewY - u.Height / 2 + 15;
  // The cut is the front picture's own size, while the place above comes from the main picture's
  // width and height.
  const TRect source =
      Bounds(0, 0, CachePicDB->GetPicWidth(u.AltPicture), CachePicDB->GetPicHeight(u.AltPicture));
  CachePicDB->DrawPicRectToBuf(u.AltPicture, x, y, source, target);
}

int MakingProgressIcons(int32_t total, int32_t left) {
  // In 64 bits, since the product with 100 would overflow 32 bits from about 21.5 million on. The
  // division drops the fraction: 300 in total with 200 left is 33 percent and gives one icon. A
  // total of 0 counts as no progress.
  const int64_t percent = total != 0 ? (int64_t{total} - left) * 100 / total : 0;
  if (percent < 10) return 0;
  if (percent <= 40) return 1;
  return percent <= 70 ? 2 : 3;
}

void TUtensilManage::DrawMakingProgress(const TGdUtensil& u, const TDrawTarget& target) {
  const TPlayer* p = g_Player;
  // The slot test also guards the index into MakingRecords below.
  if (!p || p->MakingSlot < 1 || p->MakingSlot > kMakingRecords || !CachePicDB || !FItem) return;
  const uint16_t product = MakingRecords[static_cast<size_t>(p->MakingSlot)].Product;
  TCompoundRecord recipe;
  // The job's recipe must belong to this very workbench, or the icons would appear on a piece that
  // is not making the product.
  if (!HomeRecipeOf(product, recipe) || recipe.Workbench != u.ItemId) return;
  const int icon = FItem->GetIconIndex(product);
  if (icon == -1) return;
  // Offsets from the middle of the piece, one for each of the at most three icons that
  // MakingProgressIcons returns.
  static constexpr TPoint kPlaces[] = {{-43, 10}, {-15, -7}, {5, 15}};
  const int count = MakingProgressIcons(p->MakingTimeTotal, p->MakingTimeLeft);
  for (int i = 0; i < count; ++i)
    CachePicDB->DrawPicRectToBuf(icon, u.ScreenX + kPlaces[i].X, u.ScreenY + kPlaces[i].Y,
                                 Bounds(0, 0, 30, 30), target);
}

// Relies on DrawUtensil for a valid Grid and for this view's ScreenX and ScreenY.
void TUtensilManage::DrawAnimation(TGdUtensil& u, int column, int row, bool dragged,
                                   const TDrawTarget& target) {
  const auto item = static_cast<uint16_t>(u.ItemId);
  if (dragged && item == kFireItem) return;
  const FurnitureRecord& r = Grid->Record(u.Number);
  const TFurnitureItem facts = FurnitureItemOf(Items, EffectiveFurnitureId(Items, item));
  // Returning here also skips CyclePicture, so a piece of several cells changes its picture from
  // one slice alone.
  if (!UtensilOverlayInSlice(item, facts, r.Turned == 1, column, row)) return;
  if (u.AnimPicture >= 0 && u.AnimState != 0) {
    // Must come before the strip is cut, as it brings the frame back into range. A one-shot that
    // ends here still draws frame 0 in this pass.
    AdvanceUtensilAnimation(u, Now(), false);
    if (CachePicDB) {
      // The frames lie one below the other: frame 2 at a height of 80 is cut from y 160.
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
  // The cycling pieces carry no strip: their clock runs whether a strip is drawn or not.
  CyclePicture(u, r.Turned == 1);
}
