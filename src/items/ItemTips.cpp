/*
 * Builds the text added to an item's tooltip and the numbers used to draw gauges and item cells.
 * ItemTipSuffix takes the time left for an item with a time limit, otherwise the first uses or
 * forging rule that yields a text, and then appends the saddle level. Results depend on the
 * arguments alone; nothing is kept between calls.
 */
#include "items/ItemTips.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "items/AC_Item.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"

namespace {

// Whole hours, held to the 32-bit range; NaN counts as none left.
int32_t WholeHours(double hours) {
  if (std::isnan(hours)) return 0;
  // Flooring takes -0.5 hours to -1, so a limit that has just run out already counts as below 0.
  return TruncToInt(std::floor(hours));
}

std::string UsesText(int64_t uses) {
  return "(有效次數:"_b5 + std::to_string(uses) + "次)"_b5;
}

// (250 - C) div (250 div U). A divisor of 0 (no uses recorded, or more than 250) gives no
// text instead of a division by zero.
std::string UsesFormula(uint8_t condition, uint16_t uses) {
  if (uses == 0) return {};
  // With 50 uses the divisor is 5, so condition 100 leaves 150 / 5 = 30.
  const int divisor = 250 / uses;
  if (divisor == 0) return {};
  return UsesText((250 - condition) / divisor);
}

// ceiling((250 - C) / (250 / U)) with real division; nothing without uses.
std::string RoundedUpFormula(uint8_t condition, uint16_t uses) {
  if (uses == 0) return {};
  // With 100 uses and condition 1 this is 249 / 2.5 = 99.6, shown as 100; a use only partly worn
  // still counts.
  return UsesText(static_cast<int64_t>(std::ceil((250.0 - condition) / (250.0 / uses))));
}

bool ItemTipsIsOneOf(uint16_t id, std::initializer_list<uint16_t> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The order of the rules matters, since the first text wins. A formula that gives no text falls
// through, so such an item can still reach the forging level at the end.
std::string UsesSuffix(const TFItem& table, const TItemTipInput& item) {
  const uint16_t id = item.ItemId;
  const uint8_t c = item.Condition;
  const uint16_t u = table.GetUses(id);
  const uint8_t kind = table.GetKind(id);
  if (kind == 135) return UsesText((250 - c) / 25);
  if (TFItem::IsId25221(id)) {
    if (std::string t = UsesFormula(c, u); !t.empty()) return t;
  }
  if (TFItem::GetToolKind(id) == 3) return UsesText((250 - c) / 5);
  if (TFItem::HasFurnitureState(id) || kind == 130) {
    if (std::string t = UsesFormula(c, u); !t.empty()) return t;
  }
  if (ItemTipsIsOneOf(id, {34152, 34163, 25604, 34168, 34180})) {
    if (std::string t = RoundedUpFormula(c, u); !t.empty()) return t;
  }
  if (kind == 140) {
    if (std::string t = UsesFormula(c, u); !t.empty()) return t;
  }
  if (id == 34164) {
    if (std::string t = RoundedUpFormula(c, u); !t.empty()) return t;
  }
  const uint8_t slot = table.GetEquipSlot(id);
  if (slot >= 1 && slot <= 5 && item.ForgeLevel != 0) {
    return "+" + std::to_string(item.ForgeLevel);
  }
  return {};
}

}  // namespace

TTimeLeft TimeLeftOf(uint16_t limitHours, double startTime, double serverNow) {
  TTimeLeft left;
  // Date-times count in days, hence the factor 24: a 48-hour limit started half a day ago leaves
  // 36 hours, shown as 1 day and 12 hours.
  left.Total = WholeHours(limitHours + (startTime - serverNow) * 24.0);
  left.Days = left.Total / 24;
  left.Hours = left.Total % 24;
  // Before the start the sum exceeds the limit: 48 hours starting in a day gives Total 72, but 2
  // days are shown. Total keeps the 72.
  if (left.Days > 0 && startTime > serverNow) {
    left.Days = limitHours / 24;
    left.Hours = limitHours % 24;
  }
  return left;
}

std::string TimeLimitSuffix(uint16_t limitHours, double startTime, double serverNow) {
  const TTimeLeft left = TimeLeftOf(limitHours, startTime, serverNow);
  const int32_t days = left.Days;
  const int32_t hours = left.Hours;
  std::string text = "(時效:"_b5;
  if (days > 0) text += std::to_string(days) + "天"_b5;
  if (hours > 0) text += std::to_string(hours) + "小時"_b5;
  // A limit that has run out also lands here, because its days and hours are zero or negative.
  if (days <= 0 && hours <= 0) text += "1小時內"_b5;
  return text + ")";
}

std::string ItemTipSuffix(const TFItem& table, const TItemTipInput& item, double serverNow) {
  std::string text;
  if (const uint16_t limit = table.GetTimeLimit(item.ItemId); limit != 0) {
    text = TimeLimitSuffix(limit, item.StartTime, serverNow);
  } else {
    text = UsesSuffix(table, item);
  }
  if (table.GetEquipSlot(item.ItemId) == 6 && TFItem::GetSaddleKind(item.ItemId) != 0 &&
      item.SaddleLevel != 0) {
    text += "+" + std::to_string(item.SaddleLevel);
  }
  return text;
}

double VehicleGaugeCapacity(uint8_t grade) {
  // The ceiling is taken before multiplying, so grades 1 and 2 (1.3 and 1.69) both give 3600.
  return std::ceil(std::pow(1.3, grade)) * 1800.0;
}

int32_t GaugeLength(int32_t width, double value, double capacity) {
  // The negated comparison also turns away a NaN capacity, which a plain <= 0 test would let
  // through.
  if (!(capacity > 0) || width <= 0) return 0;
  const double length = std::nearbyint(width * (value / capacity));
  if (std::isnan(length) || length <= 0) return 0;
  // The range is settled before the cast, so a huge or infinite length never reaches the integer
  // conversion.
  return length >= width ? width : static_cast<int32_t>(length);
}

TRect CellSourceRect(const std::string& className, uint8_t role, int itemWidth, int itemHeight,
                     bool vehicleCapsule, int32_t pictureWidth, int32_t pictureHeight) {
  if (className == "CompoundItem_Sub" || className == "Express") return Bounds(0, 0, 66, 32);
  if (className == "CompoundItem_Main") return Bounds(0, -4, 66, 44);
  if ((itemWidth == 1 && itemHeight == 1) && !vehicleCapsule) return Bounds(0, 0, 32, 32);
  const int32_t blockWidth = 34 * itemWidth - 2;
  const int32_t blockHeight = 34 * itemHeight - 2;
  const int32_t centreX = (pictureWidth - 2) / 2;
  const int32_t centreY = (pictureHeight - 2) / 2;
  const int32_t left = std::max(0, centreX - blockWidth / 2);
  // 17 * itemHeight - 1 is half of blockHeight, so this centres the block vertically just as the
  // line above does horizontally.
  const int32_t top = std::max(0, centreY - 17 * itemHeight + 1);
  if (role == 16 || role == 19 || role == 21 || role == 34) {
    // These roles get a fixed 167-pixel square around the block's centre. It may begin outside the
    // picture: a 2 by 2 item in a 102-pixel picture has left 17 and starts at -33.
    return Bounds(left + 17 * itemWidth - 84, top + 17 * itemHeight - 84, 167, 167);
  }
  return Bounds(left, top, blockWidth, blockHeight);
}

bool RoleHidesCount(uint8_t role) {
  static constexpr uint8_t kRoles[] = {2, 16, 19, 21, 23, 27, 30, 32, 34, 35, 36, 41, 43};
  return std::find(std::begin(kRoles), std::end(kRoles), role) != std::end(kRoles);
}
