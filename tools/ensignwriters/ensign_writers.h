#pragma once
// EnsignWriter: organisation emblems made from simple shapes and packed as the game keeps
// them (24 x 24 palette indexes, column by column, two to a byte, the even pixel high), and
// the sample emblems that the demo and the sample folder use.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ensignwriters {

inline constexpr int kSide = 24;
inline constexpr uint8_t kClear = 15;

// The 288 bytes of an emblem whose pixel (column, row) has the palette index `at` answers.
std::string PackEnsign(const std::function<uint8_t(int column, int row)>& at);

// A sample emblem with a name to show: a star, a shield and waves.
struct TLabelledEnsign {
  std::string Name;   // the template's file name without ".ens"
  std::string Bytes;  // 288 bytes
};
std::vector<TLabelledEnsign> LabelledEnsigns();
// The emblem of the forced sample 1 (user\sample01.ens).
std::string SampleEnsign();

// One record of the emblem cache file (organisation id, emblem, version, padding).
std::string EnsignCacheRecord(int32_t orgId, uint8_t version, const std::string& ensign);

}  // namespace ensignwriters
