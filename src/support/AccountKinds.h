#pragma once
// Special accounts are known by the character id alone: the server hands the staff ids from
// fixed ranges. These pure functions carry that rule for the whole client; every request
// they unlock is still judged by the server.
#include <cstdint>

// A role in an account's second slot has the first role's id + 4,500,000: ids 4,500,001 to
// 9,000,000 lose 4,500,000, every other id (zero and negative ones too) stays.
int32_t FoldCharacterId(int32_t id);

// The account kind of a character id (folded first): 2 developer (1..80), 8 (90..93),
// 105 game master (100..150), 107 game master (151..400), 9 (1,001..1,057), 14
// (1,201..2,000), 0 for every other id.
uint8_t AccountKindOfId(int32_t id);

// Whether the kind of `id` may use the numbered staff feature `code`; only kinds 2, 105
// and 107 hold any, and no kind holds a code outside 1..30, 50, 51, 70..73, 100..106.
bool AccountKindAllows(int32_t id, uint8_t code);

// The game-master test nearly every caller makes: kind 105..110.
constexpr bool IsGameMasterKind(uint8_t kind) {
  return kind >= 105 && kind <= 110;
}
