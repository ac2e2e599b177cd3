/*
 * Answers from the installed query or, without one, from a table of 256 bits that the setters
 * fill.
 */
#include "platform/keyboard.h"

#include <bitset>
#include <utility>

namespace platform {
namespace {

std::bitset<256> heldKeys;
HeldKeysQuery query;

}  // namespace

bool KeyHeld(uint16_t VirtualKey) {
  if (query) return query(VirtualKey);
  // The range test comes first because bitset::test throws for codes from 256 on.
  return VirtualKey < heldKeys.size() && heldKeys.test(VirtualKey);
}

HeldKeysQuery SetHeldKeysQuery(HeldKeysQuery Query) {
  return std::exchange(query, std::move(Query));
}

void SetKeyHeld(uint16_t VirtualKey, bool Held) {
  if (VirtualKey < heldKeys.size()) heldKeys.set(VirtualKey, Held);
}

void ReleaseAllKeys() {
  heldKeys.reset();
}

}  // namespace platform
