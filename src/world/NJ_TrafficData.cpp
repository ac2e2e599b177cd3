#include "world/NJ_TrafficData.h"

#include <cstddef>

TTrafficSettingData rTrafficSettingData;

namespace {

constexpr uint16_t kFirstVehicleItem = 48001;

// Kinds of the items 48001..48043: vehicle items and capsules of the built-in kinds.
constexpr uint8_t kKindOfItem[43] = {
    6,  8,  5,  9,  7,  10, 1,  2,  3,  4,  11, 12, 13, 14, 15,  // 48001..48015
    4,  16, 17, 6,  8,  5,  9,  7,  10, 1,  2,  3,  4,  11, 12,  // 48016..48030
    13, 14, 16, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22,          // 48031..48043
};

}  // namespace

rTrafficSetting TTrafficSettingData::Record(int n) const {
  return n >= 1 && n <= Count && static_cast<size_t>(n) < Records.size() ? Records[n]
                                                                         : rTrafficSetting{};
}

uint8_t GetTrafficKindOfItem(uint16_t itemId) {
  if (itemId >= kFirstVehicleItem && itemId < kFirstVehicleItem + 43)
    return kKindOfItem[itemId - kFirstVehicleItem];
  // Kinds are one byte: records beyond 233 have none.
  for (int n = 1; n <= rTrafficSettingData.Count && n <= 255 - kBuiltInTrafficKinds; ++n) {
    const rTrafficSetting record = rTrafficSettingData.Record(n);
    if (record.TrafficID == itemId || record.TrafficCapsuleID == itemId)
      return static_cast<uint8_t>(kBuiltInTrafficKinds + n);
  }
  return 0;
}

uint16_t GetTrafficOfExchangeItem(uint16_t itemId) {
  for (int n = 1; n <= rTrafficSettingData.Count; ++n)
    if (rTrafficSettingData.Record(n).TrafficExchangeItem == itemId)
      return static_cast<uint16_t>(n);
  return 0;
}
