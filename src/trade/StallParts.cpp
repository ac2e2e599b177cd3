/*
 * Sizes and fills the item cells of the trade windows and makes and reads their price boxes.
 * ShowItem takes its cell size from ItemBlockSize, and EmptyImage puts the cell back to 32 x 32.
 * StallBoxPrice reads what was typed into a box from MakeStallPriceBox.
 */
#include "trade/StallParts.h"

#include <algorithm>

#include "items/AC_Item.h"

namespace {

// The pitch of the trade windows' item grid: a cell of 32 pixels and its 2-pixel gap.
constexpr int32_t kItemPitch = 34;

}  // namespace

TRE_ItemGrid::Size ItemBlockSize(uint16_t itemId) {
  TRE_ItemGrid::Size size;
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return size;
  const TItemRecord record = FItem->Record(FItem->IndexOfId(itemId));
  // A record with a side of 0 still takes one cell, so ShowItem never computes a negative width.
  size.Width = std::max<int>(1, record.Width);
  size.Height = std::max<int>(1, record.Height);
  return size;
}

void EmptyImage(TCY_EquipImage& image) {
  image.EmptyIcon();
  image.ItemId = 0;
  image.Count = 0;
  image.Hint.clear();
  image.Width = 32;
  image.Height = 32;
}

void ShowItem(TCY_EquipImage& image, uint16_t itemId, int count, const TItemAttributes& a) {
  const TRE_ItemGrid::Size size = ItemBlockSize(itemId);
  image.ItemId = itemId;
  image.Count = count;
  image.PicIndex = FItem != nullptr ? FItem->GetIconIndex(itemId) : -1;
  image.Hint = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  image.TakeAttributes(a);
  // The gap after the last cell is left out: a block 2 wide gives 34 * 2 - 2 = 66 pixels.
  image.Width = kItemPitch * size.Width - 2;
  image.Height = kItemPitch * size.Height - 2;
}

TSe_Editor* MakeStallPriceBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t width,
                              bool readOnly) {
  auto* box = TSe_GrBasic::Create<TSe_Editor>(owner);
  box->SetPosition(x, y);
  box->SetSize(width, 14);
  box->SetCharFilter(TSe_Editor::kDigitsOnly);
  box->SetAlignment(TSe_Editor::kAlignRight);
  box->SetMaxLength(kStallPriceDigits);
  box->SetText("0");
  box->ReadOnly = readOnly;
  return box;
}

std::optional<int64_t> StallBoxPrice(const TSe_Editor& box) {
  if (box.Text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : box.Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit stops long before the 64-bit value could overflow, however long the
    // text is.
    if (value > INT32_MAX) return std::nullopt;
  }
  return value;
}
