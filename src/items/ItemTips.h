#pragma once
// What an item icon adds to its tooltip (the time left, the uses left, the forging level),
// the capacity of a vehicle's gauges and the picture rectangle of a cell showing a large
// item. Pure rules over the item table and the icon's copy of the item's attributes, shared
// by every item window.
#include <cstdint>
#include <string>

#include "support/geometry.h"

class TFItem;

// The icon's copy of an item as the tooltip reads it.
struct TItemTipInput {
  uint16_t ItemId = 0;
  uint8_t Condition = 0;
  double StartTime = 0;  // date-time the time limit runs from
  uint8_t ForgeLevel = 0;
  uint8_t SaddleLevel = 0;
};

// Whole hours left of a time limit of `limitHours` that runs from `startTime`, as seen at
// `serverNow`, and the days and hours shown; a limit that has not started yet shows whole.
struct TTimeLeft {
  int32_t Total = 0;  // below 0 once the time has run out
  int32_t Days = 0;
  int32_t Hours = 0;
};
TTimeLeft TimeLeftOf(uint16_t limitHours, double startTime, double serverNow);

// "(時效:...)" for a time limit of `limitHours` that runs from `startTime`, as seen at
// `serverNow`. Start times from a server (any double, NaN and infinities included) never
// reach an integer conversion out of range: what lies beyond the 32-bit range counts as its
// end, NaN as no time left.
std::string TimeLimitSuffix(uint16_t limitHours, double startTime, double serverNow);

// The suffix of the item's tooltip (empty when no rule gives one), the server date-time
// being `serverNow`.
std::string ItemTipSuffix(const TFItem& table, const TItemTipInput& item, double serverNow);

// The full value of a vehicle's wear and fuel gauges for grade G: ceiling(1.3 ^ G) x 1800.
// Kept as a double: grades up to 255 lie far beyond every integer type.
double VehicleGaugeCapacity(uint8_t grade);

// How many of `width` pixels a gauge shows for `value` out of `capacity`, rounded, held to
// 0..width (a value above the capacity, or a capacity of 0, shows nothing).
int32_t GaugeLength(int32_t width, double value, double capacity);

// What a cell draws of its item's picture, by the cell's class-name text and role, the item's
// size in cells, whether it is a vehicle capsule with a picture, and the picture's size.
TRect CellSourceRect(const std::string& className, uint8_t role, int itemWidth, int itemHeight,
                     bool vehicleCapsule, int32_t pictureWidth, int32_t pictureHeight);

// Whether a cell of this role shows no count in its corner.
bool RoleHidesCount(uint8_t role);
