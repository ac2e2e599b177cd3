#pragma once
// The auto-play settings file of one character, User\sd<number>.asd: 72 lines, each a length
// byte and that many bytes XORed with one key byte. The values are the connection's field
// bytes: a "word" line holds 2 little-endian bytes, an "int" line 4.
//
//   0        word  the version (3006; 3005 is still read)
//   1        word  the option mask (bit i - 1 for option i = 1..11)
//   2..8     int   values 1..7 as the window shows them
//   9, 10    int   the first and last potion bag slot
//   11..15   int   the five discard item ids
//   16..43   plan 1, 44..71 plan 2: word plan option mask (bit j - 1 for option j = 1..6),
//            int x 2 default skills, x 3 rotation ids, kinds, targets, x 3 thresholds, x 3
//            heal kinds, ids, targets, then compare mode, compare value, emergency skill and
//            emergency target.
//
// The reader is bounded (a longer file is read only as far as the 72 lines can reach), stops
// at the first short or cut line keeping what it took, and holds every value inside the range
// the window's OK would give it. The writer replaces the file whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/AutoPlayState.h"

inline constexpr uint16_t kAutoPlayFileVersion = 3006;
// Values 1..4 of this version are amounts of HP and SP, not percentages.
inline constexpr uint16_t kAutoPlayAmountsVersion = 3005;
inline constexpr uint8_t kAutoPlayFileKey = 0xA7;
inline constexpr int32_t kAutoPlayFileIdKey = 0x2E9F0D;
inline constexpr size_t kAutoPlayFileLines = 72;
inline constexpr size_t kAutoPlayPlanLines = 28;
// No file of 72 lines is longer; the reader reads no further.
inline constexpr size_t kAutoPlayFileMostBytes = kAutoPlayFileLines * 256;
inline constexpr int kAutoPlayOptions = 11;
inline constexpr int kAutoPlayValues = 7;
inline constexpr int32_t kAutoPlayLargestValue = 40000;
inline constexpr int32_t kAutoPlayLargestPercent = 100;
inline constexpr int32_t kAutoPlayLastBagSlot = 50;

// What the file holds: the auto-play window's options, value fields, slot fields and discard
// ids, and the battle-plan window's two plans. Options and values are 1-based (index 0
// unused).
struct TAutoPlayFileSettings {
  std::array<uint8_t, kAutoPlayOptions + 1> Options{};
  std::array<int32_t, kAutoPlayValues + 1> Values{};
  int32_t FirstSlot = 1;
  int32_t LastSlot = kAutoPlayLastBagSlot;
  std::array<int32_t, 5> ThrowIds{};
  std::array<TAutoBattlePlan, 2> Plans{};

  bool operator==(const TAutoPlayFileSettings&) const = default;
};

// Value k (1..7) as the window's OK stores it: no value below 0, the percentages 1..4 at most
// 100, every value at most 40,000.
int32_t ClampAutoPlayValue(int k, int64_t value);
// The potion slot range as the window's OK stores it from the two typed numbers: the first
// 0 or less is 1, the last 0 or less is 50, both at most 50, and a last typed below the
// first (as corrected) is the first.
std::pair<int32_t, int32_t> ClampPotionSlots(int64_t first, int64_t last);
// A version-3005 amount as a percentage of `maximum`: rounded up below the maximum, else 100
// (100 also when there is no maximum).
int32_t AutoPlayPercentOf(int64_t stored, int64_t maximum);

// The lines of the file's bytes, XOR undone. A line whose length runs past the end ends the
// list; so does a single byte left at the end. At most 72 lines are taken.
std::vector<std::string> AutoPlayFileLines(std::string_view bytes);
// The file's bytes for these lines (an empty line is written as a carriage return; a line is
// at most 255 bytes).
std::string AutoPlayFileBytes(const std::vector<std::string>& lines);

// The version of line 0, or -1 when there is no readable line 0.
int32_t AutoPlayFileVersion(const std::vector<std::string>& lines);
// Reads lines 1.. into `into` field by field, in file order, and stops at the first missing
// or short line; the fields not reached keep their value. For version 3005 values 1..4 are
// taken as the amounts they are (no percentage clamp) and option 11 is switched on. Returns
// the number of lines read, the version line counted (72 for a whole file).
size_t ReadAutoPlaySettings(const std::vector<std::string>& lines, int32_t version,
                            TAutoPlayFileSettings& into);
// The 72 lines of version 3006 for these settings.
std::vector<std::string> AutoPlaySettingsLines(const TAutoPlayFileSettings& settings);

// The decimal text of id XOR 0x2E9F0D (a minus sign when negative).
std::string AutoPlaySettingsFileNumber(int32_t id);
// "User\sd<number>.asd" of the character id.
std::string AutoPlaySettingsFileName(int32_t id);

// Reads the character's file; false when there is none or it cannot be read. At most
// kAutoPlayFileMostBytes are read.
bool ReadAutoPlaySettingsFile(int32_t id, std::string& bytes);
// Replaces the character's file whole (the User folder made when missing); false when it
// could not be written, the old file then left as it was.
bool WriteAutoPlaySettingsFile(int32_t id, const TAutoPlayFileSettings& settings);
// Deletes the character's file when it exists.
void DeleteAutoPlaySettingsFile(int32_t id);
