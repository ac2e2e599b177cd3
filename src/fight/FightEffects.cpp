#include "fight/FightEffects.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr size_t kRecordHead = 5;
constexpr size_t kValueWidth = 6;

int32_t LongAt(std::string_view data, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

bool ParseEffects(int32_t actionId, int count, std::string_view data,
                  std::vector<TFightEffect>& out) {
  size_t p = 0;
  for (int record = 0; record < count; ++record) {
    if (data.size() - std::min(p, data.size()) < kRecordHead) return false;
    TFightEffect entry;
    entry.ActionId = actionId;
    entry.Row = static_cast<uint8_t>(data[p]);
    entry.Col = static_cast<uint8_t>(data[p + 1]);
    entry.Result = static_cast<uint8_t>(data[p + 2]);
    entry.Reaction = static_cast<uint8_t>(data[p + 3]);
    const size_t announced = static_cast<uint8_t>(data[p + 4]);
    if (data.size() - p - kRecordHead < announced * kValueWidth) return false;
    entry.Count = static_cast<uint8_t>(std::min<size_t>(announced, kEffectValues));
    for (size_t k = 1; k <= entry.Count; ++k) {
      const size_t at = p + kRecordHead + kValueWidth * (k - 1);
      entry.Kinds[k] = static_cast<uint8_t>(data[at]);
      entry.Values[k] = LongAt(data, at + 1);
      entry.Remaining[k] = entry.Values[k];
      entry.Signs[k] = static_cast<uint8_t>(data[at + 5]);
    }
    out.push_back(entry);
    p += kRecordHead + kValueWidth * announced;
  }
  return true;
}
