/*
 * Lays vehicle records out as text by column rather than by vehicle: a field's block is a key line
 * followed by that field's value for one vehicle after another, so position in the list is what
 * ties a vehicle's values together. Seat offsets follow in separate blocks, in the same vehicle
 * order. One vehicle with exchange item zero drops that block for the whole file, since a block
 * with a gap would shift the values behind it. The block helpers join the strings they are given
 * and check nothing.
 */
#include "datwriters/traffic_setting_writer.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace datwriters {
namespace {

// Gives up to six significant digits without trailing zeros, so 0.03 comes out as "0.03" where
// std::to_string would give "0.030000".
std::string Fraction(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::string TrafficKeyBlock(std::string_view key, const std::vector<std::string>& values) {
  std::string text = std::string(key) + "\r\n";
  for (const std::string& value : values) text += value + "\r\n";
  return text;
}

std::string TrafficSeatBlock(std::string_view pose, const std::vector<std::string>& lines) {
  std::string text = "SitOnTraffic " + std::string(pose) + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Single spaces go between the numbers and none at the ends: the cart's first seat line is "0 -6
// -10 -6 0 6 10 6".
std::string TrafficSeatLine(const std::array<int32_t, 8>& offsets) {
  std::string line;
  for (size_t d = 0; d < offsets.size(); ++d)
    line += (d == 0 ? "" : " ") + std::to_string(offsets[d]);
  return line;
}

std::string MakeTrafficSettingFile(const std::vector<TTrafficFileVehicle>& vehicles) {
  std::string text = "// vehicles of the file, kind 22 + record number\r\n";
  text += TrafficKeyBlock("MaxTrafficTool", {std::to_string(vehicles.size())});
  const auto block = [&](std::string_view key,
                         const std::function<std::string(const rTrafficSetting&)>& field) {
    std::vector<std::string> values;
    for (const TTrafficFileVehicle& vehicle : vehicles) values.push_back(field(vehicle.Record));
    text += TrafficKeyBlock(key, values);
  };
  // Takes a pointer to a member and returns the function that formats it, so the whole-number
  // fields share one formatter. std::to_string writes even a byte-wide field as digits, not as a
  // character.
  const auto number = [](auto member) {
    return [member](const rTrafficSetting& r) { return std::to_string(r.*member); };
  };
  block("TrafficID", number(&rTrafficSetting::TrafficID));
  block("TrafficCapsuleID", number(&rTrafficSetting::TrafficCapsuleID));
  // Zero is no exchange item, and the file cannot say zero.
  if (std::all_of(vehicles.begin(), vehicles.end(),
                  [](const TTrafficFileVehicle& v) { return v.Record.TrafficExchangeItem != 0; }))
    block("TrafficExchangeItem", number(&rTrafficSetting::TrafficExchangeItem));
  block("TrafficWayKind", number(&rTrafficSetting::TrafficWayKind));
  block("FixTrafficCost", number(&rTrafficSetting::FixTrafficCost));
  block("TrafficCapacity", number(&rTrafficSetting::TrafficCapacity));
  block("TrafficSpeedAdd", [](const rTrafficSetting& r) { return Fraction(r.TrafficSpeedAdd); });
  block("TrafficAdjust", number(&rTrafficSetting::TrafficAdjust));
  block("TrafficShadow", number(&rTrafficSetting::TrafficShadow));
  block("MaskPic", number(&rTrafficSetting::MaskPic));
  block("ShowHum", number(&rTrafficSetting::ShowHum));
  block("TrafficSpecialKind", number(&rTrafficSetting::TrafficSpecialKind));
  block("TrafficShowOrder", number(&rTrafficSetting::TrafficShowOrder));
  for (const TTrafficFileVehicle& vehicle : vehicles) {
    std::vector<std::string> lines;
    // The cap keeps a larger capacity from adding seats past kTrafficSeats. A seat gives 4 bodies
    // times 2 axes, so the two-seat cart has 16 lines, and capacity 0 leaves the block with its
    // head line alone.
    const int seats = std::min<int>(vehicle.Record.TrafficCapacity, kTrafficSeats);
    // Seats and bodies count from 1. The axis loop is innermost, so a body's line for axis 0 is
    // directly followed by its line for axis 1.
    for (int seat = 1; seat <= seats; ++seat)
      for (int body = 1; body <= 4; ++body)
        for (int axis = 0; axis < 2; ++axis)
          lines.push_back(TrafficSeatLine(vehicle.Seats[seat][axis][body]));
    // The loop variable is a reference into the vector, so the address difference is the vehicle's
    // index; looping over copies would break the numbering.
    text += "// seats of vehicle " + std::to_string(&vehicle - vehicles.data() + 1) + "\r\n";
    // Any pose but kTrafficRide is written as Sit.
    text += TrafficSeatBlock(vehicle.Record.RiderPose == kTrafficRide ? "Ride" : "Sit", lines);
  }
  return text;
}

std::vector<TTrafficFileVehicle> SampleTrafficVehicles() {
  TTrafficFileVehicle cart;
  cart.Record.TrafficID = kSampleCartItem;
  cart.Record.TrafficCapsuleID = kSampleCartCapsule;
  cart.Record.TrafficExchangeItem = 48205;
  cart.Record.TrafficWayKind = 1;
  cart.Record.FixTrafficCost = 3;
  cart.Record.TrafficCapacity = 2;
  cart.Record.TrafficSpeedAdd = 0.03;
  cart.Record.TrafficAdjust = 68;
  cart.Record.RiderPose = kTrafficSit;
  // The same offsets serve all four bodies. Reading the two axes together, direction 2 puts seat 1
  // at (-10, -12) and seat 2 at (20, -12).
  for (int body = 1; body <= 4; ++body) {
    cart.Seats[1][0][body] = {0, -6, -10, -6, 0, 6, 10, 6};
    cart.Seats[1][1][body] = {-8, -10, -12, -14, -16, -14, -12, -10};
    cart.Seats[2][0][body] = {0, 14, 20, 14, 0, -14, -20, -14};
    cart.Seats[2][1][body] = {-20, -18, -12, -6, -4, -6, -12, -18};
  }
  TTrafficFileVehicle glider;
  glider.Record.TrafficID = kSampleGliderItem;
  glider.Record.TrafficCapsuleID = kSampleGliderCapsule;
  glider.Record.TrafficExchangeItem = 48206;
  glider.Record.TrafficWayKind = 3;
  glider.Record.FixTrafficCost = 6;
  glider.Record.TrafficCapacity = 1;
  glider.Record.TrafficSpeedAdd = 0.05;
  glider.Record.TrafficAdjust = 20;
  glider.Record.TrafficShadow = 1;
  glider.Record.MaskPic = 1;
  glider.Record.RiderPose = kTrafficRide;
  for (int body = 1; body <= 4; ++body) {
    glider.Seats[1][0][body] = {0, 4, 6, 4, 0, -4, -6, -4};
    glider.Seats[1][1][body] = {-30, -30, -28, -30, -32, -30, -28, -30};
  }
  return {cart, glider};
}

std::string SampleTrafficSettingFile() {
  return MakeTrafficSettingFile(SampleTrafficVehicles());
}

}  // namespace datwriters
