// Item looks and slots for tests of worn equipment: each item's look spells its own digits,
// so a pattern shows which item wrote which group.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "characters/DZ_Human.h"
#include "characters/DZ_WHumManage.h"
#include "characters/WornEquip.h"

namespace testing_support {

using LookPatternDigits = std::array<uint8_t, kPatternDigits>;

// The look of group g for body type t of item i: digits i, g, t repeated in each triple.
inline uint32_t LookOf(uint16_t item, int group, int body) {
  const uint32_t triple = 100u * (item % 10) + 10u * group + body;
  return triple * 1000000u + triple * 1000u + triple;
}

// The nine digits of one group of the pattern, as a number.
inline uint32_t PatternGroup(const LookPatternDigits& p, int group) {
  uint32_t n = 0;
  for (int d = 0; d < 9; ++d) n = n * 10 + p[static_cast<size_t>(9 * (group - 1) + d)];
  return n;
}

// Items of `slots` (id to slot) are known and worn in their slot; any other item answers
// `missingSlot`. Every item's looks are `LookOf`'s. `slots` must outlive the fakes.
inline void FakeItemSlotsAndLooks(const std::map<uint16_t, uint8_t>& slots, uint8_t missingSlot) {
  WornEquipNeighbours.EquipItem = [&slots](uint16_t id) {
    TEquipItemFacts f;
    const auto it = slots.find(id);
    if (it == slots.end()) return f;
    f.Known = true;
    f.Slot = it->second;
    return f;
  };
  WorldItemFacts.Looks = [](uint16_t item, uint8_t body) {
    return std::array<uint32_t, 4>{LookOf(item, 1, body), LookOf(item, 2, body),
                                   LookOf(item, 3, body), LookOf(item, 4, body)};
  };
  WorldItemFacts.EquipSlot = [&slots, missingSlot](uint16_t id) -> uint8_t {
    const auto it = slots.find(id);
    return it == slots.end() ? missingSlot : it->second;
  };
}

}  // namespace testing_support
