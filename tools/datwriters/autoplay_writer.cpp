/*
 * Builds an autoplay settings file from a flat list of numbers. AutoPlayResetNumbers gives the
 * defaults, 16 general values and two plans of 28, and MakeAutoPlayFile turns such a list into
 * bytes.
 */
#include "datwriters/autoplay_writer.h"

#include <algorithm>

#include "services/AutoPlayFile.h"

namespace datwriters {

namespace {

// The last comparison finds the first line of the second plan.
bool WordLine(size_t line) {
  return line == kAutoPlayVersionLine || line == kAutoPlayOptionLine || line == kAutoPlayPlanLine ||
         line == kAutoPlayPlanLine + kAutoPlayPlanLineCount;
}

void ResetPlan(std::vector<int32_t>& n) {
  n.push_back(0);                   // plan options
  n.insert(n.end(), {0, 0});        // default skills
  n.insert(n.end(), {0, 0, 0});     // rotation ids
  n.insert(n.end(), {0, 0, 0});     // rotation kinds
  n.insert(n.end(), {1, 1, 1});     // rotation targets
  n.insert(n.end(), {0, 0, 0});     // thresholds
  n.insert(n.end(), {0, 0, 0});     // heal kinds
  n.insert(n.end(), {0, 0, 0});     // heal ids
  n.insert(n.end(), {4, 4, 0});     // heal targets
  n.insert(n.end(), {1, 0, 0, 1});  // compare mode and value, emergency skill and target
}

}  // namespace

std::vector<int32_t> AutoPlayResetNumbers(uint16_t version) {
  std::vector<int32_t> n = {version, 1 << 10, 50, 50, 50, 50, 3, 3, 0, 1, 50, 0, 0, 0, 0, 0};
  ResetPlan(n);
  ResetPlan(n);
  return n;
}

// Each number becomes a plain width byte, then its low 2 or 4 bytes, lowest first and XORed with
// the key: 1024 in two bytes gives 02, 00 ^ key, 04 ^ key. keepBytes can cut the result even
// inside a number.
std::string MakeAutoPlayFile(const std::vector<int32_t>& numbers, size_t keepBytes) {
  std::string out;
  for (size_t line = 0; line < numbers.size(); ++line) {
    const size_t width = WordLine(line) ? 2 : 4;
    const auto v = static_cast<uint32_t>(numbers[line]);
    out += static_cast<char>(width);
    for (size_t k = 0; k < width; ++k)
      out += static_cast<char>(static_cast<uint8_t>(v >> (8 * k)) ^ kAutoPlayFileKey);
  }
  return out.substr(0, std::min(out.size(), keepBytes));
}

}  // namespace datwriters
