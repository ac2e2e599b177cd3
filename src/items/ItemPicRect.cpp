/*
 * Finds an item's record and its icon in the picture cache, then centres the item's block of grid
 * cells on that picture.
 */
#include "items/ItemPicRect.h"

#include <algorithm>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"

namespace {

constexpr int32_t kGridCell = 34;

}  // namespace

bool GetItemPicRect(uint16_t itemId, TRect& rect, int32_t& picIndex) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0 || CachePicDB == nullptr) return false;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  if (picIndex == -1) picIndex = CachePicDB->GetPicIndex(std::to_string(item.Icon));
  if (picIndex < 0) return false;
  const int32_t cx = (CachePicDB->GetPicWidth(picIndex) - 2) / 2;
  const int32_t cy = (CachePicDB->GetPicHeight(picIndex) - 2) / 2;
  const int32_t d = item.Height * kGridCell - 2;
  // An item 2 cells wide in a 102-pixel picture gives cx 50, Left 17 and Right 83; a picture
  // narrower than the block starts at 0.
  rect.Left = std::max(cx - item.Width * (kGridCell / 2) + 1, 0);
  rect.Top = std::max(cy - d / 2, 0);
  rect.Right = rect.Left + item.Width * kGridCell - 2;
  rect.Bottom = rect.Top + d;
  return true;
}
