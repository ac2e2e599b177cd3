#pragma once
// What the stall and trade windows share: the seller's price boxes, how a typed price reads,
// and the item cells that show a stall's or a partner's goods.
#include <cstdint>
#include <optional>
#include <string>

#include "items/CY_EquipImage.h"
#include "items/RE_ItemGrid.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

// Prices are typed in at most eight digits.
inline constexpr int32_t kStallPriceDigits = 8;

// A right-aligned digits-only box 14 px high that starts at "0".
TSe_Editor* MakeStallPriceBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t width,
                              bool readOnly);

// The price a box holds; nothing for an empty box or one that holds no whole number up to
// the largest a 32-bit price carries.
std::optional<int64_t> StallBoxPrice(const TSe_Editor& box);

// An item's block in the item table (1 x 1 for an item the table does not know).
TRE_ItemGrid::Size ItemBlockSize(uint16_t itemId);
// An item cell of the trade and stall windows: emptied (32 x 32, no item), or showing an
// item with its count and attributes at the size of its block.
void EmptyImage(TCY_EquipImage& image);
void ShowItem(TCY_EquipImage& image, uint16_t itemId, int count, const TItemAttributes& a);

// A 32 x 32 item cell the player cannot drag, tagged with its place in the window.
template <class TCell>
TCell* MakeItemCell(TSe_GrBasic& owner, const std::string& name, int32_t x, int32_t y, int tag) {
  auto* cell = TSe_GrBasic::Create<TCell>(owner);
  cell->Name = name;
  cell->SetPosition(x, y);
  cell->Width = 32;
  cell->Height = 32;
  cell->Tag = tag;
  cell->CanDrag = false;
  return cell;
}
