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

namespace {

using datwriters::MakeFormulaDat;
using datwriters::TFormulaCoefficients;

const std::string kReadError = std::string("讀Formula.Dat檔錯誤"_b5);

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
  EXPECT_EQ(formula_.Record, std::string(407, '\0'));
}

TEST_F(FormulaTest, AnotherVersionIsReportedAndKept) {
  TFormulaCoefficients c;
  c.Version = 3;
  c.HpAddend = 77;
  WriteData("Formula.Dat", MakeFormulaDat(c));
  formula_.Load();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{kReadError});
  EXPECT_EQ(formula_.Word(formula::kHpAddend), 77);
}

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
    bytes.resize(f.size, 'x');
    boxes_.texts.clear();
    WriteData("Formula.Dat", bytes);
    TFormula formula;
    formula.Load();
    EXPECT_EQ(boxes_.texts.size(), f.error ? 1u : 0u) << f.name;
    if (f.error) {
      EXPECT_EQ(boxes_.texts[0], kReadError) << f.name;
    }
    EXPECT_EQ(formula.Word(formula::kHpAddend), f.loaded ? 77 : 0) << f.name;

    boxes_.texts.clear();
    TFormula direct;
    direct.LoadBytes(bytes);
    EXPECT_EQ(boxes_.texts.size(), f.error ? 1u : 0u) << f.name;
    EXPECT_EQ(direct.Word(formula::kHpAddend), f.loaded ? 77 : 0) << f.name;
  }
}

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
  ~CalculatorTest() override { g_Formula = nullptr; }
  void Use(const TFormulaCoefficients& c) {
    formula_.LoadBytes(MakeFormulaDat(c));
    g_Formula = &formula_;
  }
  TFormulaCoefficients coefficients_;
  TCalculator calculator_;
};

TEST_F(CalculatorTest, MaxHpRoundsHalvesToEvenAndAddsItsBonuses) {
  EXPECT_EQ(calculator_.MaxHp(4, 6, 0, 0, 0), 24 + 8 + 18 + 10);
  EXPECT_EQ(calculator_.MaxHp(4, 6, 100, -7, 3), 50 + 10 + 100 - 7 + 3);
  EXPECT_EQ(calculator_.MaxHp(1, 1, 0, 0, 0), 6 + 10);   // 5.5 rounds to 6
  EXPECT_EQ(calculator_.MaxHp(1, 3, 0, 0, 0), 12 + 10);  // 12.5 rounds to 12
  EXPECT_EQ(calculator_.MaxHp(4, 6, 0, 0, -100000), 0);
}

TEST_F(CalculatorTest, MaxSpMayBeNegative) {
  EXPECT_EQ(calculator_.MaxSp(10, 5, 0, 0), 25);
  EXPECT_EQ(calculator_.MaxSp(10, 5, -30, -1), -6);
}

TEST_F(CalculatorTest, WithoutUsableCoefficientsOnlyTheAddedTermsCount) {
  coefficients_.HpPower = std::numeric_limits<double>::quiet_NaN();
  Use(coefficients_);
  EXPECT_EQ(calculator_.MaxHp(4, 6, 1, 2, 3), 10 + 6);
  coefficients_.HpPower = -1;  // level 0 to a negative power
  Use(coefficients_);
  EXPECT_EQ(calculator_.MaxHp(0, 6, 0, 0, 0), 10);
  coefficients_.HpPower = 1;
  coefficients_.HpStatFactor = 1e300;
  Use(coefficients_);
  EXPECT_GE(calculator_.MaxHp(4, 6, 0, 0, 0), 0);
  g_Formula = nullptr;
  EXPECT_EQ(calculator_.MaxHp(40, 60, 1, 2, 3), 6);
  EXPECT_EQ(calculator_.MaxSp(40, 60, -1, -2), -3);
}

// The experience of a level: the file's power and addend before a rebirth, fixed powers
// after one, and the levels summed.
TEST_F(CalculatorTest, ExperienceOfALevelAndOfLevelsTogether) {
  coefficients_.ExpPower = 2;
  coefficients_.ExpAddend = -1;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 99);
  EXPECT_EQ(calculator_.ExpForLevel(150, true),
            static_cast<int64_t>(std::nearbyint(std::pow(150.0L, 3.3L) + 50)));
  EXPECT_EQ(calculator_.ExpForLevel(151, true),
            static_cast<int64_t>(std::nearbyint(std::pow(151.0L, 3.3L) + 1)));
  EXPECT_EQ(calculator_.TotalExp(3, false), 0 + 3 + 8);
  EXPECT_EQ(calculator_.TotalExp(0, false), 0);
  // The highest level after a rebirth, whose sum no longer fits 32 bits, stays positive.
  EXPECT_GT(calculator_.TotalExp(255, true), int64_t{INT32_MAX});
  coefficients_.ExpPower = 1e300;
  Use(coefficients_);
  EXPECT_EQ(calculator_.ExpForLevel(10, false), 0);
}

}  // namespace
