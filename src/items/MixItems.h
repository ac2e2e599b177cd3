#pragma once
// The local rules of mixing up to three item stacks: whether the inputs may be mixed, and
// the item and count a mix yields, drawn from the item table under the guidance of a mix
// table. Only the developer test window uses them.
#include <array>
#include <cstdint>
#include <vector>

class TFItem;
namespace platform {
class Clock;
}

// One input: an item id (0 or below: none) and a count.
struct TMixInput {
  int32_t ItemId = 0;
  uint8_t Count = 0;
};
using TMixInputs = std::array<TMixInput, 3>;

// The mix table: rows in ascending key order. A row's key is the three mix kinds of the
// inputs written one after another (ascending); its ratios are what each sorted input's
// count over the smallest count must reach (1..5).
struct TMixRow {
  uint16_t Result = 0;  // a result category
  uint32_t Key = 0;
  std::array<uint8_t, 3> Ratios{};
};
struct TMixTable {
  std::vector<TMixRow> Rows;
};

// 0 valid; 1 fewer than two inputs with an id and a count above 0; 2 an id in 1..10000 or
// above 50000, or one the item table lacks; 3 an input of category 20, 21 or 22.
int CheckMixItems(const TFItem& items, const TMixInputs& inputs);

// The result of inputs `CheckMixItems` accepted: 0 drawn (`itemId`, `count`); 2 the drawn
// category may not be made; 3 no item of the drawn category and level. A missing table
// matches no row. Every draw comes from `random`.
int MixItems(const TFItem& items, const TMixTable* table, const TMixInputs& inputs,
             platform::Clock& random, uint16_t& itemId, int32_t& count);

// The mix key of three mix kinds in ascending order (0, 3 and 12 give 312).
uint32_t MixKey(const std::array<uint8_t, 3>& kinds);
// The index a draw r (0..99) picks among n candidates: r div round(100 / n), at most n - 1.
int MixPick(uint32_t r, int n);
