/*
 * Checks up to three item inputs for mixing and draws what they turn into. The sorted mix kinds of
 * the inputs form a key that selects rows of the mix table; the rows that fit name result
 * categories, one is drawn, and an item of it is looked up near the inputs' average level. Draws
 * keep a fixed order: level, a fallback input if no row fits, category, item. MixItems relies on
 * CheckMixItems having accepted the inputs.
 */
#include "items/MixItems.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "items/AC_Item.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kLowestId = 10001;
constexpr int32_t kHighestId = 50000;
constexpr size_t kMaxCandidates = 10;
constexpr uint8_t kMaxRatio = 5;
constexpr int kTopLevel = 10;
constexpr uint32_t kDraws = 100;

bool UnmixableCategory(uint8_t category) {
  return category >= 20 && category <= 22;
}

// The item's record, or none for an id the table lacks.
bool FindRecord(const TFItem& items, int32_t itemId, TItemRecord& record) {
  // The range test comes before the cast, since 65537 would otherwise wrap to id 1.
  if (itemId <= 0 || itemId > UINT16_MAX) return false;
  const uint16_t index = items.IndexOfId(static_cast<uint16_t>(itemId));
  if (index == 0) return false;
  record = items.Record(index);
  return true;
}

bool RowMatches(const TMixRow& row, const std::array<uint8_t, 3>& kinds,
                const std::array<uint8_t, 3>& ratios) {
  for (size_t k = 0; k < 3; ++k) {
    // An absent input matches whatever the row asks of its place.
    if (kinds[k] == 0 && ratios[k] == 0) continue;
    // The row's ratio is a minimum: inputs at 1, 3, 2 satisfy a row of 1, 2, 2 but not one of 1,
    // 4, 2. A row ratio of 0 refuses an input that is present.
    if (row.Ratios[k] < 1 || row.Ratios[k] > ratios[k]) return false;
  }
  return true;
}

}  // namespace

uint32_t MixKey(const std::array<uint8_t, 3>& kinds) {
  uint32_t key = 0;
  for (const uint8_t kind : kinds) {
    // The key moves up by as many digits as the kind has: 5, 12 and 103 give 5, then 512, then
    // 512103.
    const uint32_t scale = kind >= 100 ? 1000 : kind >= 10 ? 100 : 10;
    key = key * scale + kind;
  }
  return key;
}

int MixPick(uint32_t r, int n) {
  if (n <= 0) return 0;
  // For three candidates the width is 33, so draws 0..32, 33..65 and 66..99 pick 0, 1 and 2; the
  // cap catches 99 / 33 = 3. The floor of 1 prevents a division by zero for a large n.
  const auto w = static_cast<uint32_t>(std::max(1.0, std::nearbyint(100.0 / n)));
  return std::min(static_cast<int>(r / w), n - 1);
}

int CheckMixItems(const TFItem& items, const TMixInputs& inputs) {
  int present = 0;
  for (const TMixInput& input : inputs) present += input.ItemId > 0 && input.Count > 0 ? 1 : 0;
  if (present < 2) return 1;
  std::array<TItemRecord, 3> records;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const int32_t id = inputs[i].ItemId;
    if (id <= 0) continue;
    if (id < kLowestId || id > kHighestId || !FindRecord(items, id, records[i])) return 2;
  }
  // A second pass, so that a bad id in any place is reported as 2 before an unmixable category as
  // 3.
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].ItemId > 0 && UnmixableCategory(records[i].Category)) return 3;
  }
  return 0;
}

int MixItems(const TFItem& items, const TMixTable* table, const TMixInputs& inputs,
             platform::Clock& random, uint16_t& itemId, int32_t& count) {
  std::array<uint8_t, 3> kinds{};
  std::array<uint8_t, 3> counts{};
  std::array<uint8_t, 3> categories{};
  std::array<bool, 3> present{};
  int presentCount = 0;
  uint8_t levelSum = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].ItemId <= 0) continue;
    present[i] = true;
    ++presentCount;
    counts[i] = inputs[i].Count;
    TItemRecord record;
    if (FindRecord(items, inputs[i].ItemId, record)) {
      kinds[i] = record.MixKind;
      categories[i] = record.Category;
      levelSum = static_cast<uint8_t>(levelSum + record.SubIndex);
    }
  }
  if (presentCount == 0) return 3;

  int level = static_cast<int>(std::nearbyint(static_cast<double>(levelSum) / presentCount));
  if (level == 0) level = 1;
  // An average of 4 gives a level of 1..5. At 10 the draw can reach 11, which is cut back to 10.
  level = 1 + static_cast<int>(random.Random(static_cast<uint32_t>(level) + 1));
  if (level == kTopLevel + 1) level = kTopLevel;

  std::array<uint8_t, 3> sortedKinds = kinds;
  std::array<uint8_t, 3> sortedCounts = counts;
  // Counts move with their kinds; categories and present stay in input order for the fallback.
  for (size_t j = 0; j < 3; ++j) {
    for (size_t k = j + 1; k < 3; ++k) {
      if (sortedKinds[k] < sortedKinds[j]) {
        std::swap(sortedKinds[k], sortedKinds[j]);
        std::swap(sortedCounts[k], sortedCounts[j]);
      }
    }
  }
  const uint32_t key = MixKey(sortedKinds);
  uint8_t smallest = 0;
  for (const uint8_t c : sortedCounts) {
    if (c > 0 && (smallest == 0 || c < smallest)) smallest = c;
  }
  std::array<uint8_t, 3> ratios{};
  for (size_t k = 0; k < 3; ++k) {
    // Counts 2, 7 and 20 give ratios 1, 3 and 5: division drops the remainder and 10 is capped.
    ratios[k] = smallest == 0 ? 0 : std::min<uint8_t>(sortedCounts[k] / smallest, kMaxRatio);
  }

  std::vector<uint8_t> candidates;
  if (table != nullptr) {
    for (const TMixRow& row : table->Rows) {
      if (row.Key > key || candidates.size() >= kMaxCandidates) break;
      if (row.Key == key && RowMatches(row, sortedKinds, ratios)) {
        candidates.push_back(static_cast<uint8_t>(row.Result));
      }
    }
  }
  if (candidates.empty()) {
    int pick = static_cast<int>(random.Random(static_cast<uint32_t>(presentCount)));
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (!present[i]) continue;
      // Absent inputs don't use up the pick: with the second input absent, a pick of 1 lands on
      // the third.
      if (pick-- == 0) {
        candidates.push_back(categories[i]);
        break;
      }
    }
    level = 1;
  }
  const uint8_t category = candidates[static_cast<size_t>(
      MixPick(random.Random(kDraws), static_cast<int>(candidates.size())))];
  if (UnmixableCategory(category)) return 2;
  const int32_t madeCount = category >= 1 && category <= 14 ? 1 : smallest;

  int first = 0;
  for (int n = 1; n <= items.Count() && first == 0; ++n) {
    if (items.Record(n).Category == category) first = n;
  }
  if (first == 0) return 3;
  std::vector<uint16_t> found;
  // The search goes down from the drawn level and stops at the first level that has items.
  for (int v = level; v >= 1 && found.empty(); --v) {
    for (int n = first; n <= items.Count(); ++n) {
      const TItemRecord record = items.Record(n);
      // Relies on the item table keeping a category's records ahead of those of higher categories.
      if (record.Category > category) break;
      if (record.Category == category && record.SubIndex == v && found.size() < kMaxCandidates) {
        found.push_back(record.Id);
      }
    }
  }
  if (found.empty()) return 3;
  itemId =
      found[static_cast<size_t>(MixPick(random.Random(kDraws), static_cast<int>(found.size())))];
  count = madeCount;
  return 0;
}
