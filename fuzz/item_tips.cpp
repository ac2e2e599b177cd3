// The item icon's tooltip suffix and a vehicle cell's gauges from a server's item attributes:
// any item id, condition, start time (NaN and infinities included), forging and saddle
// levels and server time; any grade, wear and fuel; any cell size and picture size.
// Input: repeated 40-byte records, the last one cut short padded with zeros.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/ItemTips.h"

namespace {

const TFItem& Table() {
  static const TFItem table = [] {
    std::vector<TItemRecord> records;
    // Every rule's item: time-limited, kinds 130, 135 and 140, the listed ids, a tool, a
    // saddle, a sword; uses from none to the most.
    const uint16_t ids[] = {10,    11,    12,    13,    14,    25221, 25620, 25604,
                            34132, 34152, 34163, 34164, 34168, 34180, 25208};
    const uint8_t kinds[] = {0, 130, 135, 140, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint16_t uses[] = {0, 3, 0, 251, 0, 250, 1, 65535, 0, 3, 2, 3, 1, 7, 0};
    for (size_t i = 0; i < std::size(ids); ++i) {
      TItemRecord r;
      r.Id = ids[i];
      r.Name = "I";
      r.Kind = kinds[i];
      r.UseCount = uses[i];
      r.EquipSlot = i == 0 ? 6 : (i == 4 ? 3 : (ids[i] == 25208 ? 6 : 0));
      r.TimeLimit = i == 0 ? 65535 : 0;
      r.SubIndex = static_cast<uint8_t>(i * 17);
      r.Width = 1;
      r.Height = 1;
      records.push_back(r);
    }
    return fuzz_game::LoadItems(records);
  }();
  return table;
}

template <class T>
T Take(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRecord = 40;
  for (size_t at = 0; at < size; at += kRecord) {
    uint8_t r[kRecord] = {};
    std::memcpy(r, data + at, std::min(kRecord, size - at));
    const uint16_t ids[] = {10,    11,    12,    13,    14,    25221, 25620, 25604,
                            34132, 34152, 34163, 34164, 34168, 34180, 25208};
    const uint16_t id = r[0] < 200 ? ids[r[0] % std::size(ids)] : Take<uint16_t>(r + 1);
    const TItemTipInput item{id, r[3], Take<double>(r + 4), r[12], r[13]};
    const double now = Take<double>(r + 14);
    const std::string suffix = ItemTipSuffix(Table(), item, now);
    if (suffix.size() > 64) __builtin_trap();
    TimeLimitSuffix(Take<uint16_t>(r + 22), item.StartTime, now);
    const double capacity = VehicleGaugeCapacity(r[24]);
    const int32_t width = Take<int32_t>(r + 25);
    const int32_t length = GaugeLength(width, capacity - Take<int32_t>(r + 29), capacity);
    if (length < 0 || (width > 0 && length > width)) __builtin_trap();
    CellSourceRect("ItemImage", r[33], r[34], r[35], (r[36] & 1) != 0, Take<int16_t>(r + 36),
                   Take<int16_t>(r + 38));
  }
  return 0;
}
