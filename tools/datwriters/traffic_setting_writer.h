#pragma once
// Data\TrafficSetting.txt, the file vehicles: whole files from records as the reader keeps
// them, the key blocks and seat blocks one at a time for the fixtures that need a bad one,
// and the sample game folder's file.
#include <string>
#include <string_view>
#include <vector>

#include "world/NJ_TrafficData.h"

namespace datwriters {

struct TTrafficFileVehicle {
  rTrafficSetting Record;
  TSitPosAdj Seats{};  // seats 1..min(capacity, 4) are written
};

// A key line and one value line per vehicle.
std::string TrafficKeyBlock(std::string_view key, const std::vector<std::string>& values);
// "SitOnTraffic <pose>" and its seat lines.
std::string TrafficSeatBlock(std::string_view pose, const std::vector<std::string>& lines);
// The eight offsets of one seat line, directions 0..7.
std::string TrafficSeatLine(const std::array<int32_t, 8>& offsets);
// A whole file: a comment, the count, every field's block, then one seat block per vehicle.
std::string MakeTrafficSettingFile(const std::vector<TTrafficFileVehicle>& vehicles);

// The sample vehicles, kinds 23 (a two-seat cart, riders seated) and 24 (a one-seat
// glider, ridden, with a mask).
inline constexpr uint16_t kSampleCartItem = 48201;
inline constexpr uint16_t kSampleCartCapsule = 48202;
inline constexpr uint16_t kSampleGliderItem = 48203;
inline constexpr uint16_t kSampleGliderCapsule = 48204;
std::vector<TTrafficFileVehicle> SampleTrafficVehicles();
std::string SampleTrafficSettingFile();

}  // namespace datwriters
