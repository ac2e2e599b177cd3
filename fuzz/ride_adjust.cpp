// The rider positions file (Data\AdjustRidePetPos.txt) on arbitrary text, then every
// lookup the figures make on what was read.
#include <cstdint>
#include <string_view>

#include "characters/CH_RidePet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CH_TRidePet ride;
  ride.LoadFromText(text);
  if (ride.FileEntries().size() > static_cast<size_t>(kMountRecordRoom)) __builtin_trap();
  for (const TRideAdjust& entry : ride.FileEntries()) {
    if (entry.Picture == 0) __builtin_trap();
    if (entry.Pose != 8 && entry.Pose != 18 && entry.Pose != 46) __builtin_trap();
    for (uint8_t body = 0; body <= 5; ++body) {
      for (uint8_t frame = 0; frame < 60; frame += 7) {
        ride.GetRiderOffset(body, frame, entry.Picture);
        ride.GetSecondOffset(body, frame, entry.Picture);
      }
    }
    ride.IsFixedFrameMount(entry.Picture);
  }
  return 0;
}
