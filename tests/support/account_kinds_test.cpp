/*
 * Pins down how an account id becomes a kind and what that kind may do. AccountKindOfId sorts ids
 * into ranges, AccountKindAllows answers for an id and a right's code, and IsGameMasterKind takes
 * the kind itself, not the id.
 */
#include "support/AccountKinds.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace account_kinds_test {

namespace {

// Cases sit on both sides of the range limits. An id from 4500000 up is folded by that amount
// once: 4500080 counts as 80 and gives kind 2, but 9000001 becomes 4500001, not 1, and gives 0.
TEST(AccountKinds, KindsByIdFoldedFirst) {
  struct Case {
    int32_t id;
    uint8_t kind;
  } cases[] = {
      {0, 0},       {-1, 0},        {1, 2},         {80, 2},      {81, 0},      {89, 0},
      {90, 8},      {93, 8},        {94, 0},        {99, 0},      {100, 105},   {150, 105},
      {151, 107},   {400, 107},     {401, 0},       {1000, 0},    {1001, 9},    {1057, 9},
      {1058, 0},    {1200, 0},      {1201, 14},     {2000, 14},   {2001, 0},    {4500000, 0},
      {4500080, 2}, {4500100, 105}, {4500400, 107}, {9000000, 0}, {9000001, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AccountKindOfId(c.id), c.kind) << c.id;
}

TEST(AccountKinds, RightsByCode) {
  constexpr int32_t kDeveloper = 80;
  // 150 and 151 are neighbouring ids on either side of a kind limit, and their rights differ at
  // codes 4 and 22.
  constexpr int32_t kMaster105 = 150;
  constexpr int32_t kMaster107 = 151;
  struct Case {
    uint8_t code;
    bool developer, master105, master107;
  } cases[] = {
      {0, false, false, false},   {1, true, true, true},     {4, true, true, false},
      {20, false, true, true},    {22, false, true, false},  {30, false, true, true},
      {31, false, false, false},  {50, true, false, false},  {51, true, false, false},
      {73, true, false, false},   {101, true, true, true},   {104, true, false, false},
      {105, true, false, false},  {106, true, false, false}, {107, false, false, false},
      {255, false, false, false},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the code as a number; a uint8_t would print as a character.
    EXPECT_EQ(AccountKindAllows(kDeveloper, c.code), c.developer) << int{c.code};
    EXPECT_EQ(AccountKindAllows(kMaster105, c.code), c.master105) << int{c.code};
    EXPECT_EQ(AccountKindAllows(kMaster107, c.code), c.master107) << int{c.code};
    // The second slot's id has the rights of the first.
    EXPECT_EQ(AccountKindAllows(kMaster105 + 4500000, c.code), c.master105) << int{c.code};
    // Ordinary players and the kinds that hold nothing.
    for (int32_t id : {0, 90, 1001, 1201, 9000001}) {
      EXPECT_FALSE(AccountKindAllows(id, c.code)) << id << " " << int{c.code};
    }
  }
}

// The range is 105 to 110 with both ends included, so kind 107 of id 400 counts and kind 2 of id
// 80 does not.
TEST(AccountKinds, GameMasterKinds) {
  EXPECT_FALSE(IsGameMasterKind(104));
  EXPECT_TRUE(IsGameMasterKind(105));
  EXPECT_TRUE(IsGameMasterKind(110));
  EXPECT_FALSE(IsGameMasterKind(111));
  EXPECT_FALSE(IsGameMasterKind(AccountKindOfId(80)));
  EXPECT_TRUE(IsGameMasterKind(AccountKindOfId(400)));
}

}  // namespace

}  // namespace account_kinds_test
