// The demo server's answers to the bag's requests: a use, a move, a drop (the dropped potions
// land on the ground), the ring's drop and a discard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "demo_answers_fixture.h"
#include "mapwriters/sample_maps.h"

namespace demo_bag_operations_test {

namespace {

class DemoBagAnswersTest : public testing_support::DemoAnswersTest {
 protected:
  DemoBagAnswersTest() : DemoAnswersTest(23) {}
};

class DemoUseAnswersTest : public testing_support::DemoAnswersTest {
 protected:
  DemoUseAnswersTest() : DemoAnswersTest(8) {}
};

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out += static_cast<char>(b);
  return out;
}

TEST_F(DemoBagAnswersTest, EachRequestGetsItsAnswer) {
  const uint16_t ring = datwriters::kSampleTimedRing;
  const uint16_t sword = datwriters::kSampleSword;
  const uint16_t potion = datwriters::kSampleHpPotion;
  const int x = mapwriters::kSampleTownEntryX + 30;
  const int y = mapwriters::kSampleTownEntryY + 20;
  // The demo bag: 45 HP potions in slot 1, the ring in slot 13, the sword in slot 10; slot 38
  // is kept free.
  EXPECT_EQ(
      Answers({Bytes({23, 15, 1, 1, 0, 0}), Bytes({23, 10, 1, 4, 38}), Bytes({23, 3, 1, 2, 1}),
               Bytes({23, 3, 13, 1, 1}), Bytes({23, 124, 10, 1, 2})}),
      (std::vector<std::string>{
          Bytes({23, 9, 1, 1}),
          Bytes({23, 10, 1, 4, 38}),
          Bytes({23, 9, 1, 2}),
          Bytes({23, 3, potion & 0xFF, potion >> 8, x & 0xFF, x >> 8, y & 0xFF, y >> 8, 0, 0, 0, 0,
                 1}),
          Bytes({23, 212, 1, 13, ring & 0xFF, ring >> 8, 1}),
          Bytes({23, 9, 10, 1}),
          Bytes({23, 26, sword & 0xFF, sword >> 8, 1}),
      }));
}

TEST_F(DemoBagAnswersTest, RequestsOnEmptySlotsOrMovesOntoAnotherItemAreNotAnswered) {
  EXPECT_EQ(
      Answers({Bytes({23, 15, 38, 1, 0, 0}), Bytes({23, 10, 1, 1, 2}), Bytes({23, 124, 38, 1, 2})}),
      std::vector<std::string>{});
}

TEST_F(DemoUseAnswersTest, AUseRaisesTheHp) {
  EXPECT_EQ(Answers({Bytes({23, 15, 1, 1, 0, 0})}),
            std::vector<std::string>{Bytes({8, 1, 25, 1, 30, 0, 0, 0, 0, 0, 0, 0})});
}

}  // namespace

}  // namespace demo_bag_operations_test
