// The formula table (Data\Formula.Dat) and the maximum HP and SP formulas over it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "characters/AC_Formula.h"
#include "characters/DZ_Calculate.h"
#include "common/data_table_fixture.h"
#include "datwriters/formula_writer.h"
#include "support/big5_literal.h"

namespace formula_test {

namespace {

using datwriters::MakeFormulaDat;
using datwriters::TFormulaCoefficients;

// Expected for a file of the wrong size and for one of another version alike; a missing file has
// its own text.
const std::string kReadError = std::string("讀Formula.Dat檔錯誤"_b5);

// Googletest builds a new fixture for each test, so formula_ starts unloaded every time. Tests put
// a Formula.Dat in the data folder, call Load and compare boxes_.texts with the messages they
// expect.
class FormulaTest : public testing_support::DataTableTest {
 protected:
  TFormula formula_;
};

TEST_F(FormulaTest, TheSampleFileLoadsWithNoMessage) {
  ASSERT_TRUE(datwriters::WriteSampleFormula(folder_.path()));
  formula_.Load();
  EXPECT_TRUE(boxes_.texts.empty());
  const TFormulaCoefficients sample = datwriters::SampleFormula();
  EXPECT_EQ(formula_.Record[0], 2);
  EXPECT_EQ(formula_.Count, 0);
  // Each value is read back with the accessor of its own width, which shows that the writer and
  // the reader agree on where it lies.
  EXPECT_EQ(formula_.Double(formula::StatWeight(0)), sample.Stats[0].Stat);
  EXPECT_EQ(formula_.Double(formula::ElementWeight(4)), sample.Stats[4].Element);
  EXPECT_EQ(formula_.Double(formula::kSpStatFactor), sample.SpStatFactor);
  EXPECT_EQ(formula_.Int32(formula::kExpAddend), sample.ExpAddend);
  EXPECT_EQ(formula_.Word(formula::kHpAddend), sample.HpAddend);
  EXPECT_EQ(formula_.Word(formula::kSpAddend), sample.SpAddend);
}

TEST_F(FormulaTest, AMissingFileLeavesEveryCoefficientZero) {
  formula_.Load();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{std::string("Formula.Dat檔不存在"_b5)});
  // The record keeps its full 407 bytes even without a file, so a coefficient can still be read
  // and gives zero.
  EXPECT_EQ(formula_.Record, std::string(407, '\0'));
}

TEST_F(FormulaTest, AnotherVersionIsReportedAndKept) {
  TFormulaCoefficients c;
  c.Version = 3;
  c.HpAddend = 77;
  WriteData("Formula.Dat", MakeFormulaDat(c));
  formula_.Load();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{kReadError});
  // The version only causes a message; unlike a file of the wrong size, the coefficients stay in
  // use.
  EXPECT_EQ(formula_.Word(formula::kHpAddend), 77);
}

// The error flag means one message box is expected; loaded means the HP addend of 77 can be read
// afterwards.
struct TFileCase {
  const char* name;
  size_t size;
  bool error;
  bool loaded;
};

TEST_F(FormulaTest, OnlyAFileOfOneWholeRecordIsRead) {
  TFormulaCoefficients c;
  c.HpAddend = 77;
  const std::string record = MakeFormulaDat(c);
  const TFileCase cases[] = {
      {"one record", 407, false, true},   {"one record and a cut one", 407 + 100, false, true},
      {"a cut record", 406, true, false}, {"empty", 0, true, false},
      {"two records", 814, true, false},  // more than the record area holds
  };
  for (const TFileCase& f : cases) {
    std::string bytes = record + record;
    // Two records are 814 bytes, the largest size in the table, so this shortens the data or
    // leaves it alone.
    bytes.resize(f.size, 'x');
    boxes_.texts.clear();
    WriteData("Formula.Dat", bytes);
    // A new table for each case, or the 77 of an earlier file would hide a load that failed.
    TFormula formula;
    formula.Load();
    EXPECT_EQ(boxes_.texts.size(), f.error ? 1u : 0u) << f.name;
    if (f.error) {
      EXPECT_EQ(boxes_.texts[0], kReadError) << f.name;
    }
    EXPECT_EQ(formula.Word(formula::kHpAddend), f.loaded ? 77 : 0) << f.name;

    boxes_.texts.clear();
    TFormula direct;
    // The same bytes without a file: LoadBytes must accept, refuse and report exactly as Load
    // does.
    direct.LoadBytes(bytes);
    EXPECT_EQ(boxes_.texts.size(), f.error ? 1u : 0u) << f.name;
    EXPECT_EQ(direct.Word(formula::kHpAddend), f.loaded ? 77 : 0) << f.name;
  }
}

// The calculator takes its coefficients from the global g_Formula, not from an argument. Tests
// change coefficients_, call Use to put them into effect, then ask calculator_; an edit without
// Use has no effect.
class CalculatorTest : public FormulaTest {
 protected:
  // HP: L^1.5 x (B x 0.5) + 2L + 3B + 10; SP: 2L + B - 4.
  CalculatorTest() {
    coefficients_.HpPower = 1.5;
    coefficients_.HpPowerFactor = 0.5;
    coefficients_.HpLevelFactor = 2;
    coefficients_.HpStatFactor = 3;
    coefficients_.HpAddend = 10;
    coefficients_.SpLevelFactor = 2;
    coefficients_.SpStatFactor = 1;
    coefficients_.SpAddend = 0;
    Use(coefficients_);
  }
  // The global points at a member of this fixture, so it is cleared before that member is
  // destroyed.
  ~CalculatorTest() override { g_Formula = nullptr; }
  void Use(const TFormulaCoefficients& c) {
    formula_.LoadBytes(MakeFormulaDat(c));
    // Set on every call, as a test may have set the pointer to null before.
    g_Formula = &formula_;
  }
  TFormulaCoefficients coefficients_;
  TCalculator calculator_;
};

TEST_F(CalculatorTest, MaxHpRoundsHalvesToEvenAndAddsItsBonuses) {
  // 4^1.5 is 8, times 6 x 0.5 gives 24; then 2 x 4, 3 x 6 and the addend 10, 60 in all.
  EXPECT_EQ(calculator_.MaxHp(4, 6, 0, 0, 0), 24 + 8 + 18 + 10);
  EXPECT_EQ(calculator_.MaxHp(4, 6, 100, -7, 3), 50 + 10 + 100 - 7 + 3);
  EXPECT_EQ(calculator_.MaxHp(1, 1, 0, 0, 0), 6 + 10);   // 5.5 rounds to 6
  EXPECT_EQ(calculator_.MaxHp(1, 3, 0, 0, 0), 12 + 10);  // 12.5 rounds to 12
  // A penalty larger than the HP stops at 0, while MaxSp below goes under it.
  EXPECT_EQ(calculator_.MaxHp(4, 6, 0, 0, -100000), 0);
}

TEST_F(CalculatorTest, MaxSpMayBeNegative) {
  EXPECT_EQ(calculator_.MaxSp(10, 5, 0, 0), 25);
  // 2 x 10 + 5 is 25, and the two negative bonuses bring it to -6.
  EXPECT_EQ(calculator_.MaxSp(10, 5, -30, -1), -6);
}

TEST_F(CalculatorTest, WithoutUsableCoefficientsOnlyTheAddedTermsCount) {
  coefficients_.HpPower = std::numeric_limits<double>::quiet_NaN();
  Use(coefficients_);
  // A power that is not a number drops the whole computed part, even the level and stat terms; the
  // addend 10 and the bonuses 1 + 2 + 3 stay.
  EXPECT_EQ(calculator_.MaxHp(4, 6, 1, 2, 3), 10 + 6);
  coefficients_.HpPower = -1;  // level 0 to a negative power
  Use(coefficients_);
  EXPECT_EQ(calculator_.MaxHp(0, 6, 0, 0, 0), 10);
  coefficients_.HpPower = 1;
  // Finite but far beyond any integer, so the result is held just to not being negative.
  coefficients_.HpStatFactor = 1e300;
  Use(coefficients_);
  EXPECT_GE(calculator_.MaxHp(4, 6, 0, 0, 0), 0);
  g_Formula = nullptr;
  // Without a table the addend is gone too, which leaves the bonuses alone: 1 + 2 + 3.
  EXPECT_EQ(calculator_.MaxHp(40, 60, 1, 2, 3), 6);
  EXPECT_EQ(calculator_.MaxSp(40, 60, -1, -2), -3);
}

// The experience of a level: the file's power and addend before a rebirth, fixed powers
// after one, and the levels summed.
TEST_F(CalculatorTest, ExperienceOfALevelAndOfLevelsTogether) {
  coefficients_.ExpPower = 2;
  coefficients_.ExpAddend = -1;
  Use(coefficients_);
  // 10^2 - 1.
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 99);
  // After a rebirth the file's power is ignored in favour of L^3.3. The added constant is 50 at
  // level 150 and 1 at level 151, so both sides of the change are checked.
  EXPECT_EQ(calculator_.ExpForLevel(150, true),
            static_cast<int64_t>(std::nearbyint(std::pow(150.0L, 3.3L) + 50)));
  EXPECT_EQ(calculator_.ExpForLevel(151, true),
            static_cast<int64_t>(std::nearbyint(std::pow(151.0L, 3.3L) + 1)));
  EXPECT_EQ(calculator_.TotalExp(3, false), 0 + 3 + 8);
  EXPECT_EQ(calculator_.TotalExp(0, false), 0);
  // The highest level after a rebirth, whose sum no longer fits 32 bits, stays positive.
  EXPECT_GT(calculator_.TotalExp(255, true), int64_t{INT32_MAX});
  // 10 to this power overflows to infinity, which must give 0 and not an undefined conversion to
  // an integer.
  coefficients_.ExpPower = 1e300;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 0);
}

// The same level asked again after the coefficients changed, or the table went, is worked
// out from the coefficients of the moment.
TEST_F(CalculatorTest, ALevelAskedAgainFollowsTheCoefficientsOfTheMoment) {
  coefficients_.ExpPower = 2;
  coefficients_.ExpAddend = 5;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 105);
  // Asked twice with nothing changed, so that a remembered answer, if there is one, is used before
  // the coefficients move.
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 105);
  // Power and addend are changed one at a time: 1000 + 5 here, then 1000 - 5. A change in either
  // alone must be noticed.
  coefficients_.ExpPower = 3;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 1005);
  coefficients_.ExpAddend = -5;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 995);
  // Same level, other rebirth flag: the answer for one must not be given for the other.
  EXPECT_EQ(calculator_.ExpForLevel(10, true),
            static_cast<int64_t>(std::nearbyint(std::pow(10.0L, 3.3L) + 50)));
  EXPECT_EQ(calculator_.ExpForLevel(11, false), 1326);
  g_Formula = nullptr;
  EXPECT_EQ(calculator_.ExpForLevel(11, false), 1);
}

// The level an amount of experience reaches, by the running sums, against the sums taken
// level by level as the walk would.
TEST_F(CalculatorTest, TheLevelOfAnAmountOfExperience) {
  coefficients_.ExpPower = 2;
  coefficients_.ExpAddend = 20;
  Use(coefficients_);
  const int64_t toLevel3 = calculator_.TotalExp(3, false);
  // The cases below are built on this sum, 74, so the test stops here if it is wrong.
  ASSERT_EQ(toLevel3, 21 + 24 + 29);
  struct TCase {
    int32_t exp;
    bool reborn;
    uint8_t start;
    // With 74 experience level 3 is just reached, and with 73 it is not. A start level is a floor:
    // from 5 the walk needs the sum to level 6, 211, and stays. A start above the cap, such as
    // 230, comes back unchanged.
    int32_t level;
  } const cases[] = {
      {0, false, 0, 0},
      {static_cast<int32_t>(toLevel3) - 1, false, 1, 2},
      {static_cast<int32_t>(toLevel3), false, 1, 3},
      {static_cast<int32_t>(toLevel3), false, 5, 5},  // less than level 6 needs: the start
      {INT32_MAX, false, 1, 199},                     // the cap
      {INT32_MAX, false, 199, 199},                   // already at the cap
      {INT32_MAX, false, 230, 230},
      {INT32_MAX, true, 1, 190},
      {-5, false, 7, 7},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(calculator_.LevelFromExp(c.exp, c.reborn, c.start), c.level)
        << c.exp << " " << c.reborn << " " << int{c.start};
  }
}

TEST_F(CalculatorTest, TheRunningSumsAreTheLevelsSummed) {
  // Power 0 with the addend -3 makes the formula 1 - 3 at each level, 2.8 and 3.4 give fractions
  // to round, and 1e300 overflows from level 2 on.
  for (const double power : {0.0, 2.0, 2.8, 3.4, 1e300}) {
    coefficients_.ExpPower = power;
    coefficients_.ExpAddend = -3;
    Use(coefficients_);
    for (const bool reborn : {false, true}) {
      int64_t sum = 0;
      // The counter is an int because a uint8_t could not pass 255 and the loop would not end.
      for (int level = 1; level <= 255; ++level) {
        const int64_t step = calculator_.ExpForLevel(static_cast<uint8_t>(level), reborn);
        // The room left is checked before adding, since signed overflow is undefined; the expected
        // sum then rests at INT64_MAX.
        sum = step > 0 && sum > INT64_MAX - step ? INT64_MAX : sum + step;
        ASSERT_EQ(calculator_.TotalExp(static_cast<uint8_t>(level), reborn), sum)
            << power << " " << reborn << " " << level;
      }
    }
  }
}

// An exponent above about 3.33 makes the sum over 199 levels pass 2^31: the sums stay
// positive and the walk stops where the next level needs more than any 32-bit amount.
TEST_F(CalculatorTest, ExperienceSumsBeyond32BitsDoNotWrap) {
  coefficients_.ExpPower = 3.4;
  coefficients_.ExpAddend = 0;
  Use(coefficients_);
  EXPECT_GT(calculator_.TotalExp(199, false), int64_t{INT32_MAX});
  const int32_t level = calculator_.LevelFromExp(INT32_MAX, false, 1);
  EXPECT_LT(level, 199);
  // Together with the next line this pins the level from both sides: its sum still fits 32 bits
  // and that of the next does not.
  EXPECT_LE(calculator_.TotalExp(static_cast<uint8_t>(level), false), int64_t{INT32_MAX});
  EXPECT_GT(calculator_.TotalExp(static_cast<uint8_t>(level + 1), false), int64_t{INT32_MAX});
  coefficients_.ExpPower = 4.5;  // every level's own power beyond 32 bits as well
  Use(coefficients_);
  // These two return capped values: where TotalExp goes on in 64 bits, they stop at INT32_MAX.
  EXPECT_EQ(calculator_.TotalLevelExp(255), INT32_MAX);
  EXPECT_EQ(calculator_.LevelExp(255), INT32_MAX);
}

TEST_F(CalculatorTest, WorkExperienceAndItsLevels) {
  EXPECT_EQ(calculator_.WorkExp(1), 21);
  EXPECT_EQ(calculator_.WorkExp(2), 28);
  // A single level is capped at the signed 32-bit limit, but the total at the unsigned one.
  EXPECT_EQ(calculator_.WorkExp(65535), INT32_MAX);
  EXPECT_EQ(calculator_.TotalWorkExp(0), 0u);
  EXPECT_EQ(calculator_.TotalWorkExp(2), 49u);
  EXPECT_EQ(calculator_.TotalWorkExp(65535), UINT32_MAX);
  // Kept in 64 bits so that the expected sum cannot wrap itself.
  uint64_t sum = 0;
  for (int level = 1; level <= 300; ++level) sum += calculator_.WorkExp(level);
  EXPECT_EQ(calculator_.TotalWorkExp(300), sum);
  // Level 2 needs 21 + 28 = 49, so 48 stays at level 1. As with LevelFromExp, the start is a
  // floor, and one above the cap of 200 is returned as it is.
  EXPECT_EQ(calculator_.WorkLevelFromExp(48, 0), 1);
  EXPECT_EQ(calculator_.WorkLevelFromExp(49, 0), 2);
  EXPECT_EQ(calculator_.WorkLevelFromExp(49, 5), 5);
  EXPECT_EQ(calculator_.WorkLevelFromExp(UINT32_MAX, 0), 200);
  EXPECT_EQ(calculator_.WorkLevelFromExp(UINT32_MAX, 65535), 65535);
}

TEST_F(CalculatorTest, LevelExperience) {
  coefficients_.ExpPower = 2;
  coefficients_.ExpAddend = -1;
  Use(coefficients_);
  EXPECT_EQ(calculator_.LevelExp(1), 0);
  // 3^2 - 1, while level 1 costs 1 - 1 = 0.
  EXPECT_EQ(calculator_.LevelExp(3), 8);
  EXPECT_EQ(calculator_.TotalLevelExp(3), 0 + 3 + 8);
  g_Formula = nullptr;  // no coefficients: L^0 and no addend
  EXPECT_EQ(calculator_.LevelExp(3), 1);
  // Each of the three levels costs 1 without a table.
  EXPECT_EQ(calculator_.TotalExp(3, false), 3);
}

}  // namespace

}  // namespace formula_test
