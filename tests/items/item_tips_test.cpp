// What an item icon adds to its tooltip, the vehicle gauges' capacity and the picture
// rectangle of a cell showing a large item.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/ItemTips.h"
#include "support/big5_literal.h"

namespace item_tips_test {

namespace {

// Times are fractional day numbers, so the half in kNow is noon and one hour is 1/24. The cases
// add and subtract multiples of kHour around this fixed moment instead of reading a clock.
constexpr double kNow = 46000.5;
constexpr double kHour = 1.0 / 24;

enum : uint16_t {
  kTimed = 10,  // special equipment with a 30-hour limit
  kKind135 = 11,
  kKind130 = 12,   // 3 uses
  kKind140 = 13,   // 3 uses
  kManyUses = 14,  // kind 130 with 300 uses
  kSword = 15,     // slot 3
  kPlain = 16,
  kCharm = 25221,   // the uses formula when it has uses
  kSaddle = 25208,  // slot 6, a saddle
  kTool3 = 34132,
  kRounded = 34163,  // the rounded-up formula, 3 uses
  kLeaveFight = 34164,
};

// A record that occupies one cell. Kind, slot and uses are passed in because the suffix rules
// below depend on them; TimeLimit is set separately for the one record that needs it.
TItemRecord Item(uint16_t id, uint8_t kind, uint8_t slot, uint16_t uses) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Kind = kind;
  r.EquipSlot = slot;
  r.UseCount = uses;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Built once and shared by the tests, which only read it. The records are written as an item file
// and loaded back, so the rules see values that went through the real loader.
const TFItem& Table() {
  static const TFItem table = [] {
    std::vector<TItemRecord> records = {
        Item(kTimed, 0, 6, 0),     Item(kKind135, 135, 0, 0),    Item(kKind130, 130, 0, 3),
        Item(kKind140, 140, 0, 3), Item(kManyUses, 130, 0, 300), Item(kSword, 0, 3, 0),
        Item(kPlain, 0, 0, 0),     Item(kCharm, 0, 0, 0),        Item(kSaddle, 0, 6, 0),
        Item(kTool3, 0, 0, 0),     Item(kRounded, 0, 0, 3),      Item(kLeaveFight, 0, 0, 3),
    };
    // Index 0 is kTimed, the first entry of the list above. Putting another record in front of it
    // would give the 30 hours to the wrong item.
    records[0].TimeLimit = 30;
    TFItem t;
    t.Load(datwriters::MakeItemDat(records));
    return t;
  }();
  return table;
}

// Passes 0 as the start time, so this helper suits only items without a time limit. Forge comes
// before saddle in the arguments, which matters because both are plain levels.
std::string Suffix(uint16_t id, uint8_t condition, uint8_t forge = 0, uint8_t saddle = 0) {
  return ItemTipSuffix(Table(), {id, condition, 0, forge, saddle}, kNow);
}

struct TimeCase {
  const char* name;
  uint16_t limit;
  double start;
  std::string expected;
};

TEST(ItemTips, TimeLimitShowsDaysAndHoursLeft) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<TimeCase> cases = {
      {"future start shows the whole limit", 30, kNow + 1, "(時效:1天6小時)"_b5},
      {"just started", 30, kNow, "(時效:1天6小時)"_b5},
      {"a day and an hour left", 30, kNow - 4.5 * kHour, "(時效:1天1小時)"_b5},
      {"whole days only", 48, kNow, "(時效:2天)"_b5},
      {"hours only", 30, kNow - 19.5 * kHour, "(時效:10小時)"_b5},
      {"less than an hour", 30, kNow - 29.5 * kHour, "(時效:1小時內)"_b5},
      {"run out", 30, kNow - 40 * kHour, "(時效:1小時內)"_b5},
      // A server's start time never reaches an integer conversion out of range.
      {"NaN", 30, std::nan(""), "(時效:1小時內)"_b5},
      {"far future", 30, 1e308, "(時效:1天6小時)"_b5},
      {"far past", 30, -1e308, "(時效:1小時內)"_b5},
      {"plus infinity", 30, inf, "(時效:1天6小時)"_b5},
      {"minus infinity", 30, -inf, "(時效:1小時內)"_b5},
      {"largest limit, far future", 65535, 1e308, "(時效:2730天15小時)"_b5},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(TimeLimitSuffix(c.limit, c.start, kNow), c.expected) << c.name;
  }
}

TEST(ItemTips, TimeLimitedWearableTakesTheLimitFromTheTable) {
  EXPECT_EQ(ItemTipSuffix(Table(), {kTimed, 0, kNow, 0, 0}, kNow), "(時效:1天6小時)"_b5);
  // Exactly 30 of 30 hours are gone, so nothing is left and the text for the last hour appears.
  EXPECT_EQ(ItemTipSuffix(Table(), {kTimed, 0, kNow - 30 * kHour, 0, 0}, kNow),
            "(時效:1小時內)"_b5);
}

struct UsesCase {
  const char* name;
  uint16_t id;
  uint8_t condition;
  std::string expected;
};

// Condition counts wear up from 0 towards 250. Kind 135 at 240 has (250 - 240) div 25 = 0 uses,
// still shown as a count, while the tool at 200 has 50 div 5 = 10. With U 3 the two formulas part:
// whole division gives 150 div 83 = 1, the rounded-up one gives 2 from 1.8.
TEST(ItemTips, UsesLeftFollowTheItemsRule) {
  const std::vector<UsesCase> cases = {
      {"kind 135: per 25 of wear", kKind135, 0, "(有效次數:10次)"_b5},
      {"kind 135 worn", kKind135, 240, "(有效次數:0次)"_b5},
      {"kind 130, U 3, condition 100: 150 div 83", kKind130, 100, "(有效次數:1次)"_b5},
      {"kind 140 by the uses formula", kKind140, 100, "(有效次數:1次)"_b5},
      {"kind 140, intact", kKind140, 0, "(有效次數:3次)"_b5},
      {"rounded up: ceiling(150 / 83.3)", kRounded, 100, "(有效次數:2次)"_b5},
      {"34164 rounded up", kLeaveFight, 100, "(有效次數:2次)"_b5},
      {"tool kind 3: per 5 of wear", kTool3, 200, "(有效次數:10次)"_b5},
      {"listed id without uses gives nothing", kCharm, 0, ""},
      // More than 250 uses would divide by 250 div U = 0: no count instead of a fault.
      {"more than 250 uses", kManyUses, 0, ""},
      {"plain item", kPlain, 0, ""},
  };
  for (const UsesCase& c : cases) EXPECT_EQ(Suffix(c.id, c.condition), c.expected) << c.name;
}

// The two levels are separate arguments, and the item decides which one counts: a sword in slot 3
// shows its forging, a saddle its saddle level, and a plain item neither. Level 0 gives an empty
// suffix, not "+0".
TEST(ItemTips, ForgingAndSaddleLevelsShowAsPlusN) {
  EXPECT_EQ(Suffix(kSword, 0, 5), "+5");
  EXPECT_EQ(Suffix(kSword, 0, 0), "");
  // Only slots 1 to 5 show forging; the special slot does not.
  EXPECT_EQ(Suffix(kSaddle, 0, 4, 0), "");
  EXPECT_EQ(Suffix(kSaddle, 0, 0, 7), "+7");
  EXPECT_EQ(Suffix(kPlain, 0, 0, 7), "");
}

TEST(ItemTips, GaugeCapacityGrowsByGradeWithoutOverflow) {
  EXPECT_EQ(VehicleGaugeCapacity(0), 1800);
  // The factor is 1.3 to the power of the grade, rounded up before it multiplies 1800: grade 1
  // gives ceiling(1.3) = 2.
  EXPECT_EQ(VehicleGaugeCapacity(1), 2 * 1800);
  EXPECT_EQ(VehicleGaugeCapacity(3), 3 * 1800);  // ceiling(2.197)
  // Grade 255 gives about 1.3^255, near 10^29, far beyond any integer type but well within a
  // double.
  EXPECT_TRUE(std::isfinite(VehicleGaugeCapacity(255)));
  const double huge = VehicleGaugeCapacity(255);
  struct Case {
    int32_t width;
    double value;
    double capacity;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {30, 1800, 1800, 30},
      {30, 900, 1800, 15},
      {30, 0, 1800, 0},
      {30, 5000, 1800, 30},  // beyond the capacity: held to the gauge
      {30, -200, 1800, 0},
      {30, 100, 0, 0},
      {30, 1800, huge, 0},
      {30, huge, huge, 30},
      {30, std::nan(""), 1800, 0},
  };
  // The length is the share of the width: 900 of 1800 on 30 pixels is 15. A zero capacity and a
  // NaN value both give 0, so neither reaches the conversion to a pixel count.
  for (const Case& c : cases) {
    EXPECT_EQ(GaugeLength(c.width, c.value, c.capacity), c.expected)
        << c.value << " of " << c.capacity;
  }
}

// Bounds takes left, top, width and height. The cell name, role and capsule flag choose the rule,
// and some results start outside the picture: the vehicle case begins at 16 + 34 - 84 = -34, the
// compound main cell at top -4.
TEST(ItemTips, CellSourceRectangles) {
  struct Case {
    const char* name;
    std::string cellName;
    uint8_t role;
    int w, h;
    bool capsule;
    int32_t picW, picH;
    TRect expected;
  };
  const std::vector<Case> cases = {
      {"1 x 1", "ItemImage", 1, 1, 1, false, 32, 32, Bounds(0, 0, 32, 32)},
      // A 2 x 3 block of 66 x 100 centred on a 100 x 120 picture (centre 49, 59).
      {"2 x 3 centred", "ItemImage", 1, 2, 3, false, 100, 120, Bounds(16, 9, 66, 100)},
      {"2 x 3 on a small picture", "ItemImage", 1, 2, 3, false, 66, 100, Bounds(0, 0, 66, 100)},
      {"capsule 1 x 1", "ItemImage", 1, 1, 1, true, 64, 64, Bounds(15, 15, 32, 32)},
      {"167 x 167 of a vehicle case", "CarCase", 16, 2, 3, false, 100, 120,
       Bounds(16 + 34 - 84, 9 + 51 - 84, 167, 167)},
      {"compound side cell", "CompoundItem_Sub", 1, 2, 2, false, 80, 80, Bounds(0, 0, 66, 32)},
      {"express cell", "Express", 1, 1, 1, false, 32, 32, Bounds(0, 0, 66, 32)},
      {"compound main cell", "CompoundItem_Main", 1, 1, 1, false, 32, 32, Bounds(0, -4, 66, 44)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellSourceRect(c.cellName, c.role, c.w, c.h, c.capsule, c.picW, c.picH), c.expected)
        << c.name;
  }
}

TEST(ItemTips, RolesWithoutCount) {
  // The failure text casts the role to int because a uint8_t would be printed as a character.
  for (const uint8_t role : {2, 16, 19, 21, 23, 27, 30, 32, 34, 35, 36, 41, 43}) {
    EXPECT_TRUE(RoleHidesCount(role)) << int(role);
  }
  for (const uint8_t role : {0, 1, 3, 11, 15, 255}) EXPECT_FALSE(RoleHidesCount(role)) << int(role);
}

}  // namespace

}  // namespace item_tips_test
