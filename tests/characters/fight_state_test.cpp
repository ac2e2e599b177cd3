// The fight state's three questions, on the byte and on a figure that may be missing: the
// byte comes from the server, so every value has an answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "characters/DZ_Human.h"
#include "shell/FightState.h"

namespace fight_state_test {

namespace {

// A table of sample bytes with their expected answers is run through the fight questions twice,
// first as bare bytes and then through a figure's InFight field. Missing figures and the named
// values are checked apart.
struct TRow {
  uint8_t state;
  bool fighting, watching;
};

// Only 4 is watching and only 0 is neither; other samples, up to 255, count as fighting, so an
// unfamiliar byte still means a fight.
const std::vector<TRow> kRows = {
    {0, false, false}, {1, true, false},  {2, true, false},  {4, false, true},   {5, true, false},
    {12, true, false}, {13, true, false}, {21, true, false}, {100, true, false}, {255, true, false},
};

TEST(FightStateTest, EveryByteAnswersAllThreeQuestions) {
  for (const TRow& row : kRows) {
    EXPECT_EQ(IsFighting(row.state), row.fighting) << int(row.state);
    EXPECT_EQ(IsWatching(row.state), row.watching) << int(row.state);
    EXPECT_EQ(IsFightingOrWatching(row.state), row.state != 0) << int(row.state);
  }
}

TEST(FightStateTest, AFigureAnswersByItsByteAndAMissingOneIsOutOfAnyFight) {
  THuman figure(1);
  for (const TRow& row : kRows) {
    figure.InFight = row.state;
    EXPECT_EQ(IsFighting(&figure), row.fighting) << int(row.state);
    EXPECT_EQ(IsWatching(&figure), row.watching) << int(row.state);
    EXPECT_EQ(IsFightingOrWatching(&figure), row.state != 0) << int(row.state);
  }
  // The typed pointer selects the overload for figures; a missing figure answers no three times.
  const THuman* missing = nullptr;
  EXPECT_FALSE(IsFighting(missing));
  EXPECT_FALSE(IsWatching(missing));
  EXPECT_FALSE(IsFightingOrWatching(missing));
}

// Pins the numbers, since renumbering the enum would misread server bytes.
TEST(FightStateTest, TheNamedValuesAreTheBytesOnTheWire) {
  EXPECT_TRUE(uint8_t{4} == TInFight::kWatching);
  EXPECT_TRUE(uint8_t{1} == TInFight::kEventFight);
  EXPECT_TRUE(uint8_t{100} != TInFight::kJoinedRunning);
  EXPECT_EQ(FightStateByte(TInFight::kJoinedRunning), 5);
  EXPECT_EQ(FightStateByte(TInFight::kNone), 0);
}

}  // namespace

}  // namespace fight_state_test
