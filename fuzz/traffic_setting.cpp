// The vehicle settings file (Data\TrafficSetting.txt) on arbitrary text, then every lookup
// by kind and item the scene and the windows make on what was read.
#include <cstdint>
#include <string_view>

#include "world/NJ_TrafficData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LoadTrafficSettingText(text);
  const TTrafficSettingData& settings = rTrafficSettingData;
  if (settings.Records.size() != settings.Count + 1u) __builtin_trap();
  if (settings.SitPosAdj.empty() || settings.SitPosAdj.size() > kReachableTrafficRecords + 1u)
    __builtin_trap();
  for (int kind = 0; kind <= 255; ++kind) {
    const auto k = static_cast<uint8_t>(kind);
    GetTrafficWayKind(k);
    GetFixTrafficCost(k);
    GetTrafficSpeedAdd(k);
    GetTrafficShadow(k);
    GetTrafficAdjust(k);
    GetTrafficMaskPic(k);
    if (GetTrafficCapacity(k) != 0 && kind > kBuiltInTrafficKinds + settings.Count)
      __builtin_trap();
    for (int body = -1; body <= 5; ++body)
      for (int frame : {8, 17, 18, 25, 26, 45, 46, 53, 54})
        for (int seat = 0; seat <= 5; seat += 2) GetTrafficRiderPos(body, frame, seat, k, 10, 10);
  }
  // Each item lookup walks the records: a few of them, not all 65,535 of a hostile count.
  for (size_t n = 0; n < settings.Records.size() && n < 64; ++n) {
    GetTrafficKindOfItem(settings.Records[n].TrafficID);
    GetTrafficOfExchangeItem(settings.Records[n].TrafficExchangeItem);
  }
  ClearTrafficSettingDatas();
  return 0;
}
