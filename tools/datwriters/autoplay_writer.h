#pragma once
// The writer of the auto-play settings files User\sd<number>.asd, line by line from plain
// numbers, for the fixtures, the fuzz corpus and the sample folder: any version, any values
// (also those the client would never write) and files cut short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datwriters {

// Where the numbers stand among the file's 72 lines.
inline constexpr size_t kAutoPlayVersionLine = 0;
inline constexpr size_t kAutoPlayOptionLine = 1;
inline constexpr size_t kAutoPlayValueLine = 2;  // values 1..7 on lines 2..8
inline constexpr size_t kAutoPlaySlotLine = 9;   // first and last potion slot
inline constexpr size_t kAutoPlayThrowLine = 11;
inline constexpr size_t kAutoPlayPlanLine = 16;  // plan 1; plan 2 at 44
inline constexpr size_t kAutoPlayPlanLineCount = 28;

// The 72 numbers of a file of `version` holding the window's reset settings (option 11 on,
// 50 % everywhere, limits 3, 3, 0, slots 1..50, the reset plans).
std::vector<int32_t> AutoPlayResetNumbers(uint16_t version);
// The file's bytes: line n is a word (2 bytes) for the version, the option mask and the plan
// option masks, an int (4 bytes) otherwise; each line its length byte and its bytes XORed
// with the file's key. Only the first `keepBytes` bytes are kept (a cut file).
std::string MakeAutoPlayFile(const std::vector<int32_t>& numbers, size_t keepBytes = SIZE_MAX);

}  // namespace datwriters
