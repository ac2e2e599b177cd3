#pragma once
// Data\AdjustRidePetPos.txt, the rider positions that add or override mounts: written from
// entries as the reader keeps them, with a comment line and the room line, one line at a
// time for the fixtures that need a bad line, and the sample game folder's file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/CH_RidePet.h"

namespace datwriters {

// One line: the key and its values separated by ",", the first after "=".
std::string RideAdjustLine(std::string_view key, const std::vector<std::string>& values);
// The lines of one entry: its picture, pose, fixed-frame flag and, for every body type with
// a non-zero row, the body's stand and move rows.
std::string RideAdjustEntryLines(const TRideAdjust& entry);
// A whole file: a comment, the room line (`room` entries), then each entry.
std::string MakeRideAdjustFile(int32_t room, const std::vector<TRideAdjust>& entries,
                               std::string_view comment = "rider positions");

// The sample pet's mount picture (its NPC record's picture).
inline constexpr uint16_t kSampleRidePetPicture = 1004;
// The sample folder's file: one entry for the sample pet's mount picture.
std::string SampleRideAdjustFile();

}  // namespace datwriters
