/*
 * Tells whether an item id is one of four fixed ids, by searching a small constant table.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "items/ItemRules.h"

namespace {

constexpr int32_t kPartnerSkillItems[] = {23086, 23087, 23088, 23089};

}  // namespace

bool IsPartnerSkillItem(int32_t itemId) {
  return std::find(std::begin(kPartnerSkillItems), std::end(kPartnerSkillItems), itemId) !=
         std::end(kPartnerSkillItems);
}
