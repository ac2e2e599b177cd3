/*
 * Builds the text of the rider position file from mount entries, every line passing through one
 * helper that joins key and values and ends them with CRLF. A file is a comment line, the room
 * line, then each entry's lines; the sample file takes the same path with one entry.
 */
#include "datwriters/ride_adjust_writer.h"

#include <algorithm>

namespace datwriters {
namespace {

// Any pose other than 8 or 46 is written as "ride", so its number is lost.
std::string PoseName(uint8_t pose) {
  if (pose == 8) return "stand";
  if (pose == 46) return "sit";
  return "ride";
}

// Directions run 1..8; element 0 is never written.
std::vector<std::string> Row(const std::array<int32_t, 9>& row) {
  std::vector<std::string> values;
  for (size_t direction = 1; direction <= 8; ++direction)
    values.push_back(std::to_string(row[direction]));
  return values;
}

bool Empty(const std::array<int32_t, 9>& row) {
  return std::all_of(row.begin(), row.end(), [](int32_t v) { return v == 0; });
}

}  // namespace

// With no values the line is the bare key, without "=".
std::string RideAdjustLine(std::string_view key, const std::vector<std::string>& values) {
  std::string line(key);
  for (size_t i = 0; i < values.size(); ++i) line += (i == 0 ? "=" : ",") + values[i];
  return line + "\r\n";
}

std::string RideAdjustEntryLines(const TRideAdjust& entry) {
  std::string text = RideAdjustLine("NpcPic", {std::to_string(entry.Picture)});
  text += RideAdjustLine("Pose", {PoseName(entry.Pose)});
  text += RideAdjustLine("FixedPosOnFirst", {entry.FixedFrame != 0 ? "true" : "false"});
  for (size_t body = 1; body <= 4; ++body) {
    const bool stand = !Empty(entry.Stand.X[body]) || !Empty(entry.Stand.Y[body]);
    const bool move = !Empty(entry.Move.X[body]) || !Empty(entry.Move.Y[body]);
    // One non-zero row is enough to write all four; a body with none gets no lines.
    if (!stand && !move) continue;
    text += RideAdjustLine("Sex", {std::to_string(body)});
    text += RideAdjustLine("StandPosX", Row(entry.Stand.X[body]));
    text += RideAdjustLine("StandPosY", Row(entry.Stand.Y[body]));
    text += RideAdjustLine("MovePosX", Row(entry.Move.X[body]));
    text += RideAdjustLine("MovePosY", Row(entry.Move.Y[body]));
  }
  return text;
}

std::string MakeRideAdjustFile(int32_t room, const std::vector<TRideAdjust>& entries,
                               std::string_view comment) {
  std::string text = "// " + std::string(comment) + "\r\n";
  // `room` is written as given, not checked against the number of entries.
  text += RideAdjustLine("NpcCount", {std::to_string(room)});
  for (const TRideAdjust& entry : entries) text += RideAdjustEntryLines(entry);
  return text;
}

std::string SampleRideAdjustFile() {
  TRideAdjust pony;
  pony.Picture = kSampleRidePetPicture;
  // 18 comes out as "ride".
  pony.Pose = 18;
  for (size_t body = 1; body <= 4; ++body) {
    pony.Stand.Y[body] = {0, -4, -4, -3, -2, -2, -2, -3, -4};
    pony.Move.Y[body] = pony.Stand.Y[body];
  }
  return MakeRideAdjustFile(1, {pony}, "the sample pony: the rider sits a little higher");
}

}  // namespace datwriters
