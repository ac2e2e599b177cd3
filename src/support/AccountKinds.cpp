/*
 * Maps a character id to an account kind through fixed ranges, then looks up whether that kind
 * holds a numbered feature. Both steps only read constant tables, so the answer depends on the
 * arguments alone.
 */
#include "support/AccountKinds.h"

#include <algorithm>
#include <initializer_list>

namespace {

struct TKindRange {
  int32_t Low;
  int32_t High;
  uint8_t Kind;
};

constexpr TKindRange kKindRanges[] = {
    {1, 80, 2}, {90, 93, 8}, {100, 150, 105}, {151, 400, 107}, {1001, 1057, 9}, {1201, 2000, 14},
};

// Which kinds hold each feature code 0..106.
struct TCodeRights {
  std::initializer_list<int> Codes;
  std::initializer_list<uint8_t> Kinds;
};

// Each code stands in one row only; AccountKindAllows stops at the first row listing it, so a
// repeat further down would be ignored.
const TCodeRights kRights[] = {
    {{1, 2, 3, 5, 6, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23, 24, 27, 101, 102, 103},
     {2, 105, 107}},
    {{4, 7, 9, 11, 25, 26, 28, 29}, {2, 105}},
    {{20, 30}, {105, 107}},
    {{22}, {105}},
    {{50, 51, 70, 71, 72, 73, 100, 104, 105, 106}, {2}},
};

template <typename T>
bool Contains(std::initializer_list<T> list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int32_t FoldCharacterId(int32_t id) {
  return id >= 4500001 && id <= 9000000 ? id - 4500000 : id;
}

uint8_t AccountKindOfId(int32_t id) {
  const int32_t folded = FoldCharacterId(id);
  for (const TKindRange& range : kKindRanges) {
    if (folded >= range.Low && folded <= range.High) return range.Kind;
  }
  return 0;
}

bool AccountKindAllows(int32_t id, uint8_t code) {
  if (code > 106) return false;
  const uint8_t kind = AccountKindOfId(id);
  for (const TCodeRights& rights : kRights) {
    // Id 4500101 folds to 101, kind 105, which holds code 22; id 200 is kind 107 and does not.
    if (Contains(rights.Codes, static_cast<int>(code))) return Contains(rights.Kinds, kind);
  }
  return false;
}
