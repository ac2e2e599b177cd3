// Attribute codes of the figures: what SetAttr stores with its clamps and side effects, and
// what GetAttr answers, the derived stats computed from the formula table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "figure_fixture.h"
#include "support/big5_literal.h"

namespace attributes_test {

namespace {

using testing_support::FigureTest;
using testing_support::kGroupPet;
using testing_support::kKeyedSkill;
using testing_support::kKeylessSkill;
using testing_support::kPetSkill1;
using testing_support::kPetSkill2;
using testing_support::kVoicedPet;
using testing_support::kVoiceSetPet;
using testing_support::TRecordedNotice;

// A plain figure with the object number -2, which is neither the player nor a pet, serves as the
// subject. The maxima are set in the constructor because SetAttr clamps HP and SP to them.
class AttributesTest : public FigureTest {
 protected:
  AttributesTest() {
    figure_.MaxHP = 500;
    figure_.MaxSP = 300;
  }
  THuman figure_{-2};
};

// One write through SetAttr followed by one read of the same code through GetAttr, so only codes
// that both methods know fit here. The name goes into the failure message.
struct TStoreCase {
  const char* name;
  uint8_t code;
  int32_t value;
  int32_t expected;  // GetAttr of the code afterwards
};

TEST_F(AttributesTest, SetAttrStoresWithItsClamps) {
  // The rows pin two kinds of limits. HP and SP are clamped: -5 becomes 0 and 900 becomes the
  // maximum of 500. An SP of 70000 ends as 65535, above the maximum of 300, while 400 is lowered
  // to 300. The other fields keep only the bits they have room for: 0x103 leaves 3 in the element,
  // 70000 leaves 4464 in strength, and 0x1FE leaves 0xFE in value 62.
  const TStoreCase cases[] = {
      {"SP of 65,536 or more", kAttrSP, 70000, 65535},
      {"SP above the maximum", kAttrSP, 400, 300},
      {"negative SP", kAttrSP, -1, 0},
      {"SP", kAttrSP, 250, 250},
      {"negative HP", kAttrHP, -5, 0},
      {"HP above the maximum", kAttrHP, 900, 500},
      {"HP", kAttrHP, 200, 200},
      {"element takes the low byte", kAttrElement, 0x103, 3},
      {"strength takes the low 16 bits", kAttrStr, 70000, 70000 & 0xFFFF},
      {"intelligence", kAttrInt, 12, 12},
      {"constitution", kAttrCon, 13, 13},
      {"agility", kAttrAgi, 14, 14},
      {"class", kAttrClass, 6, 6},
      {"experience", kAttrExp, -7, -7},
      {"value 37", kAttrValue37, 37, 37},
      {"rebirth", kAttrRebirth, 2, 2},
      {"value 62", kAttrValue62, 0x1FE, 0xFE},
      {"value 63", kAttrValue63, -63, -63},
  };
  // A new figure for each row keeps one row's value from reaching the next, and repeats the maxima
  // that the HP and SP rows are measured against.
  for (const TStoreCase& c : cases) {
    THuman figure(-2);
    figure.MaxHP = 500;
    figure.MaxSP = 300;
    figure.SetAttr(c.code, c.value, 0);
    EXPECT_EQ(figure.GetAttr(c.code), c.expected) << c.name;
  }
  // The stored values of the other codes, which GetAttr does not answer for.
  figure_.SetAttr(kAttrAttackBonus, 21, 22);
  figure_.SetAttr(kAttrDefenseBonus, 23, 24);
  figure_.SetAttr(kAttrDexterityBonus, 25, 26);
  figure_.SetAttr(kAttrMagicAttackBonus, 27, 28);
  figure_.SetAttr(kAttrMagicDefenseBonus, 29, 30);
  figure_.SetAttr(kAttrRideAttack, 1, 0);
  figure_.SetAttr(kAttrRideDefense, 2, 0);
  figure_.SetAttr(kAttrRideMagicAttack, 3, 0);
  figure_.SetAttr(kAttrRideMagicDefense, 4, 0);
  figure_.SetAttr(kAttrRideDexterity, 5, 0);
  // The second argument of SetAttr lands in the bonus field and the third in its twin ending in 2,
  // so 21 and 22 arrive as AttackBonus and AttackBonus2. Distinct numbers make a swapped pair or a
  // wrong field visible.
  EXPECT_EQ((std::vector<int32_t>{figure_.AttackBonus, figure_.AttackBonus2, figure_.DefenseBonus,
                                  figure_.DefenseBonus2, figure_.DexterityBonus,
                                  figure_.DexterityBonus2, figure_.MagicAttackBonus,
                                  figure_.MagicAttackBonus2, figure_.MagicDefenseBonus}),
            (std::vector<int32_t>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
  // The ride bonuses take the second argument alone. They have fields of their own because they
  // count only while a pet is ridden.
  EXPECT_EQ((std::vector<int32_t>{figure_.RideAttack, figure_.RideDefense, figure_.RideMagicAttack,
                                  figure_.RideMagicDefense, figure_.RideDexterity}),
            (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(AttributesTest, UnknownCodesAreIgnoredAndAnswerZero) {
  figure_.HP = 10;
  // Both arguments are 77, so a code that did reach a field GetAttr reads for it would show up as
  // 77 instead of 0.
  for (int code : {0, 23, 32, 34, 46, 47, 50, 56, 99, 204, 209, 255}) {
    figure_.SetAttr(static_cast<uint8_t>(code), 77, 77);
    EXPECT_EQ(figure_.GetAttr(static_cast<uint8_t>(code)), 0) << code;
  }
  // HP was set to 10 beforehand to show that the ignored codes did not spill into a neighbouring
  // value.
  EXPECT_EQ(figure_.HP, 10);
  EXPECT_EQ(figure_.GetAttr(kAttrMaxHpBonus), 0);
}

TEST_F(AttributesTest, ALowerMaximumLowersHpAndSp) {
  figure_.HP = 400;
  figure_.SP = 250;
  // Lowering a maximum pulls the current value down with it: HP 400 becomes 300 and SP 250 becomes
  // 200.
  figure_.SetAttr(kAttrMaxHP, 300, 0);
  figure_.SetAttr(kAttrMaxSP, 200, 0);
  EXPECT_EQ(figure_.GetAttr(kAttrHP), 300);
  EXPECT_EQ(figure_.GetAttr(kAttrMaxHP), 300);
  EXPECT_EQ(figure_.GetAttr(kAttrSP), 200);
  // Raising the maximum again does not give back what was cut, so HP stays at 300.
  figure_.SetAttr(kAttrMaxHP, 1000, 0);
  EXPECT_EQ(figure_.GetAttr(kAttrHP), 300);
}

TEST_F(AttributesTest, EffectiveLevelCountsRebirths) {
  figure_.Level = 45;
  figure_.Rebirth = 2;
  // A rebirth counts as 100 levels: 45 + 2 x 100 = 245.
  EXPECT_EQ(figure_.GetAttr(kAttrTotalLevel), 245);
}

// The values sent for the five derived stats go into the Server fields, while GetAttr goes on
// computing its own. This figure has no base stats, level or bonuses, so the computed answer is 0
// and not 1001 to 1005.
TEST_F(AttributesTest, ServerValuesOfDerivedStatsAreStoredNeverRead) {
  figure_.SetAttr(kAttrAttack, 1001, 0);
  figure_.SetAttr(kAttrDefense, 1002, 0);
  figure_.SetAttr(kAttrMagicAttack, 1003, 0);
  figure_.SetAttr(kAttrMagicDefense, 1004, 0);
  figure_.SetAttr(kAttrDexterity, 1005, 0);
  EXPECT_EQ(
      (std::vector<int>{figure_.ServerAttack, figure_.ServerDefense, figure_.ServerMagicAttack,
                        figure_.ServerMagicDefense, figure_.ServerDexterity}),
      (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
  // The loop relies on the derived stats' codes following one another from kAttrAttack to
  // kAttrDexterity. The same loop is used below for the negative weights.
  for (uint8_t code = kAttrAttack; code <= kAttrDexterity; ++code)
    EXPECT_EQ(figure_.GetAttr(code), 0) << int{code};
}

// What varies between the rows: the element, the class and the ridden slot, where 0 means that no
// pet is ridden. The base stats and bonuses are the same for every row and are set in the loop.
struct TDerivedCase {
  const char* name;
  uint8_t code;
  uint8_t element;
  uint8_t figureClass;
  uint8_t riddenSlot;
  int32_t expected;
};

// Every derived stat has weights 1 (base stat), 2 (effective level), 3 (equipment bonus) and
// 4 (effective level with the stat's element); the figure has effective level 110.
TEST_F(AttributesTest, DerivedStatsFromTheFormulaTable) {
  // Worked for defense with earth and class 2: 30 (Con) + 220 + 4 x 3 + 440 = 702, and a tenth of
  // 30 + 220 + 440 is 69, which makes 771. The equipment bonus stays outside the class share. The
  // ride bonus is added without a weight: 255 + 7 = 262. Magic defense is 50 + 220 + 3 + 440 =
  // 713, plus 71 for class 5. Dexterity gives its share to classes 3 and 6: 236 + 23 = 259.
  const TDerivedCase cases[] = {
      // 220 + 20 + 15 + 440, and a tenth of 220 + 20 + 440 for the stat's own class.
      {"attack with fire and class 1", kAttrAttack, kElementFire, 1, 0, 763},
      {"attack without its element or class", kAttrAttack, kElementEarth, 2, 0, 255},
      {"attack with a ridden pet", kAttrAttack, kElementNone, 0, 1, 262},
      {"a riding bonus needs the ridden slot", kAttrAttack, kElementNone, 0, 0, 255},
      {"defense with earth and class 2", kAttrDefense, kElementEarth, 2, 0, 771},
      {"magic attack with class 4", kAttrMagicAttack, kElementNone, 4, 0, 292},
      {"magic defense with earth, class 5", kAttrMagicDefense, kElementEarth, 5, 0, 784},
      {"dexterity with class 3", kAttrDexterity, kElementNone, 3, 0, 259},
      {"dexterity with class 6", kAttrDexterity, kElementNone, 6, 0, 259},
      {"no dexterity share for class 5", kAttrDexterity, kElementNone, 5, 0, 236},
      {"dexterity with wind", kAttrDexterity, kElementWind, 0, 0, 676},
  };
  for (const TDerivedCase& c : cases) {
    THuman figure(-2);
    // Level 10 and one rebirth make the effective level 110, so the level weight 2 contributes 220
    // and the element weight 4 contributes 440.
    figure.Level = 10;
    figure.Rebirth = 1;
    // The five base stats differ from one another, so a stat computed from the wrong one misses
    // its expected sum.
    figure.Str = 20;
    figure.Con = 30;
    figure.Int = 40;
    figure.Wis = 50;
    figure.Agi = 10;
    figure.AttackBonus = 5;
    figure.DefenseBonus = 4;
    figure.MagicAttackBonus = 2;
    figure.MagicDefenseBonus = 1;
    figure.DexterityBonus = 2;
    // Set for every row, yet it shows only where the ridden slot is not 0. The other ride bonuses
    // stay unset.
    figure.RideAttack = 7;
    figure.Element = c.element;
    figure.Class = c.figureClass;
    figure.RiddenPetSlot = c.riddenSlot;
    EXPECT_EQ(figure.GetAttr(c.code), c.expected) << c.name;
  }
}

TEST_F(AttributesTest, DerivedStatsRoundHalvesUpAndNeverGoBelowZero) {
  datwriters::TFormulaCoefficients c;
  // The four weights stand in the order base stat, effective level, equipment bonus, element. Here
  // the base stat counts a quarter and the bonus counts fully.
  for (auto& stat : c.Stats) stat = {0.25, 0, 1, 0};
  formula_.LoadBytes(datwriters::MakeFormulaDat(c));
  figure_.Str = 10;  // 2.5 rounds up to 3, its class share 0.25 to 0
  // Class 1 has the share in attack, so the share is rounded by itself: a tenth of 2.5 adds
  // nothing to the 3.
  figure_.Class = 1;
  EXPECT_EQ(figure_.GetAttr(kAttrAttack), 3);
  figure_.AttackBonus = -4;  // -1.5 goes down to -2
  EXPECT_EQ(figure_.GetAttr(kAttrAttack), 0);

  // With every weight negative the sums fall below zero. Attack, for instance, is -1 x 10 - 2 x 50
  // = -110 before its class share, and the answer is still 0.
  for (auto& stat : c.Stats) stat = {-1, -2, -3, -4};
  formula_.LoadBytes(datwriters::MakeFormulaDat(c));
  figure_.AttackBonus = 0;
  // Only strength is set on this figure, so without a level the other stats would come to plain 0
  // and the lower limit would not be tried.
  figure_.Level = 50;
  for (uint8_t code = kAttrAttack; code <= kAttrDexterity; ++code)
    EXPECT_EQ(figure_.GetAttr(code), 0) << int{code};

  // The stat is kept in 32 bits: parts that add up past them wrap, and a negative is 0.
  for (auto& stat : c.Stats) stat = {2e8, 0, 0, 0};
  formula_.LoadBytes(datwriters::MakeFormulaDat(c));
  figure_.Level = 0;
  figure_.Class = 0;
  // 10 x 200,000,000 still fits below the 32-bit limit of 2,147,483,647 and is answered unchanged.
  EXPECT_EQ(figure_.GetAttr(kAttrAttack), 2000000000);
  figure_.Class = 1;  // and 200,000,000 more
  // 2,200,000,000 wraps to -2,094,967,296, and the lower limit turns that into 0. The limit is
  // therefore applied after the sum has been stored in 32 bits.
  EXPECT_EQ(figure_.GetAttr(kAttrAttack), 0);

  g_Formula = nullptr;
  // A derived stat answers 0 when no formula table is installed.
  EXPECT_EQ(figure_.GetAttr(kAttrAttack), 0);
}

// With HP = effective level + 10 x Con + bonuses and SP = effective level + 5 x Wis + bonuses.
class MaximaTest : public AttributesTest {
 protected:
  // Only the four factors of the maxima are changed in the plain formula. For the prepared figure
  // they give HP 10 + 10 x 2 = 30 and SP 10 + 5 x 3 = 25.
  MaximaTest() {
    datwriters::TFormulaCoefficients c = testing_support::PlainFormula();
    c.HpLevelFactor = 1;
    c.HpStatFactor = 10;
    c.SpLevelFactor = 1;
    c.SpStatFactor = 5;
    formula_.LoadBytes(datwriters::MakeFormulaDat(c));
    Prepare(figure_);
  }
  // Static and taking the figure as an argument, so that tests making a new figure per row start
  // from the same values. The maxima 500 and 300 differ on purpose from the 30 and 25 of the
  // formula: a maximum that still reads 500 or 300 was not recomputed.
  static void Prepare(THuman& figure) {
    figure.MaxHP = 500;
    figure.MaxSP = 300;
    figure.Level = 10;
    figure.Con = 2;
    figure.Wis = 3;
  }
};

TEST_F(MaximaTest, LevelRecomputesBothMaximaWithTheLevelBefore) {
  figure_.SetAttr(kAttrLevel, 20, 0);
  EXPECT_EQ(figure_.GetAttr(kAttrLevel), 20);
  // The level is already 20, but the maximum was computed with 10. The maxima come before the
  // store of the new level, and swapping the two steps would give 40 here.
  EXPECT_EQ(figure_.MaxHP, 10 + 20);
  EXPECT_EQ(figure_.MaxSP, 10 + 15);
  figure_.SetAttr(kAttrLevel, 21, 0);
  // The second change uses the 20 left by the first, so the maximum always trails by one level
  // change.
  EXPECT_EQ(figure_.MaxHP, 20 + 20);
  EXPECT_TRUE(steps.empty()) << "the player's windows are told only for the player";
  player_->SetAttr(kAttrLevel, 2, 0);
  // On the player the same code also tells two windows, the level mark before the equipment block.
  EXPECT_EQ(steps, (std::vector<std::string>{"level mark", "equip block"}));
}

// Both maxima are expected in each row, so a code that recomputes one of them also has to leave
// the other alone.
struct TMaximaCase {
  const char* name;
  uint8_t code;
  int32_t value;
  int32_t maxHP;
  int32_t maxSP;
};

TEST_F(MaximaTest, CodesThatRecomputeAMaximum) {
  // Rows that recompute show the formula's sum, and an untouched maximum keeps 500 or 300. Wisdom
  // is stored before its recomputation, unlike the level: 10 + 5 x 4 = 30. A sum below zero is
  // held at 0, as 30 - 100000 shows. Constitution is part of the HP formula, yet setting it leaves
  // MaxHP at 500.
  const TMaximaCase cases[] = {
      {"wisdom", kAttrWis, 4, 500, 10 + 20},
      {"HP bonus", kAttrHpBonus, 7, 10 + 20 + 7, 300},
      {"SP bonus", kAttrSpBonus, -3, 500, 10 + 15 - 3},
      {"second maximum-HP bonus", kAttrMaxHpBonus2, 100, 10 + 20 + 100, 300},
      {"maximum-HP bonus", kAttrMaxHpBonus, 9, 10 + 20 + 9, 300},
      {"maximum-SP bonus", kAttrMaxSpBonus, 8, 500, 10 + 15 + 8},
      {"large negative HP bonus", kAttrMaxHpBonus, -100000, 0, 300},
      {"constitution waits", kAttrCon, 50, 500, 300},
  };
  for (const TMaximaCase& c : cases) {
    THuman figure(-2);
    Prepare(figure);
    figure.SetAttr(c.code, c.value, 0);
    EXPECT_EQ(figure.MaxHP, c.maxHP) << c.name;
    EXPECT_EQ(figure.MaxSP, c.maxSP) << c.name;
  }
}

TEST_F(AttributesTest, WindowStepsOfStatsAndValue38) {
  figure_.SetAttr(kAttrStr, 5, 0);
  figure_.SetAttr(kAttrAgi, 5, 0);
  figure_.SetAttr(kAttrValue38, 10, 0);
  figure_.SetAttr(kAttrValue38, 10, 0);
  figure_.SetAttr(kAttrValue38, 9, 0);
  // Strength and agility account for the two "regress" steps. The three writes of value 38 (10, 10
  // again, then 9) add a single notice between them, although the last value is stored as well.
  EXPECT_EQ(steps, (std::vector<std::string>{"regress", "regress", "button notice"}));
  EXPECT_EQ(figure_.GetAttr(kAttrValue38), 9);
}

TEST_F(AttributesTest, HpAndSpOfThePlayerOrAPetOutAllowTheNextPotion) {
  TFollowNpc& out = OwnPet(1, kVoicedPet);
  TFollowNpc& away = *player_->Pets[2];
  // Raises the flag before every write, so a result of 0 means that this very write cleared it,
  // and 1 that it was left alone.
  const auto flagAfter = [this](THuman& figure, uint8_t code) {
    player_->PotionInFlight = 1;
    figure.SetAttr(code, 1, 0);
    return player_->PotionInFlight;
  };
  EXPECT_EQ(flagAfter(*player_, kAttrHP), 0);
  EXPECT_EQ(flagAfter(*player_, kAttrSP), 0);
  EXPECT_EQ(flagAfter(out, kAttrHP), 0);
  // The pet in slot 2 belongs to the player but was not brought out through OwnPet, so its HP does
  // not release the potion. Neither does the SP of an unrelated figure, nor a change of the
  // player's maximum.
  EXPECT_EQ(flagAfter(away, kAttrHP), 1);
  EXPECT_EQ(flagAfter(figure_, kAttrSP), 1);
  EXPECT_EQ(flagAfter(*player_, kAttrMaxHP), 1);
}

TEST_F(AttributesTest, FriendlinessOfAPetShowsItsChange) {
  TFollowNpc& pet = OwnPet(1, kVoicedPet);
  pet.Name = "Rex";
  pet.Friendliness = 60;
  // Writing the value it already has still produces a notice, worded as a rise of 0. The amount is
  // the difference to the value before: 60 to 55 is a fall of 5, and 55 to 64 a rise of 9.
  pet.SetAttr(kAttrFriendliness, 60, 0);
  pet.SetAttr(kAttrFriendliness, 55, 0);
  pet.SetAttr(kAttrFriendliness, 0x140, 0);  // the low byte: 64
  EXPECT_EQ(notices,
            (std::vector<TRecordedNotice>{{"Rex" + std::string(" 友好度 上升 "_b5) + "0", 2000},
                                          {"Rex" + std::string(" 友好度 下降 "_b5) + "5", 2000},
                                          {"Rex" + std::string(" 友好度 上升 "_b5) + "9", 2000}}));
  EXPECT_EQ(pet.Friendliness, 64);

  // In a fight the value changes silently; figures that are no pets keep nothing.
  notices.clear();
  player_->InFight = 1;
  pet.SetAttr(kAttrFriendliness, 70, 0);
  figure_.SetAttr(kAttrFriendliness, 1, 0);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(pet.Friendliness, 70);
  // Not every value of InFight silences the notice: 1 does, 4 does not.
  player_->InFight = 4;
  pet.SetAttr(kAttrFriendliness, 71, 0);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(AttributesTest, ANoticeIsCutOnACharacterBoundary) {
  TFollowNpc& pet = OwnPet(1, kVoicedPet);
  // 19 bytes of name: the 30th byte of the notice is the first half of its last character.
  pet.Name = "x" + std::string("寵物寵物寵物寵物寵"_b5);
  pet.Friendliness = 0;
  pet.SetAttr(kAttrFriendliness, 5, 0);
  ASSERT_EQ(notices.size(), 1u);
  // The wording before the number is limited to 30 bytes. 19 bytes of name, 8 for the space, three
  // characters and space, and 2 for the next character make 29. The last character would need
  // bytes 30 and 31, so it is dropped whole, and the number is appended after the cut.
  EXPECT_EQ(notices[0].Text, pet.Name + std::string(" 友好度 上"_b5) + "5");
}

// A scripted random number and the voice ending it must lead to.
struct TVoiceCase {
  uint32_t random;  // scripted, 0-based
  const char* suffix;
};

TEST_F(AttributesTest, ThePlayerLearnsASkill) {
  player_->BodyType = 1;
  player_->HeadLook = 0;  // role model index 1
  // Counted from 1, rolls up to 20 give _bt93, up to 50 _bt92 and the rest _bt91. The three
  // numbers sit on the borders: 19, 49 and 50 are the rolls 20, 50 and 51.
  const TVoiceCase cases[] = {{19, "_bt93"}, {49, "_bt92"}, {50, "_bt91"}};
  for (const TVoiceCase& c : cases) {
    // Clearing the entry makes each write a rise from level 0, which is worded as learning.
    // Without it the second pass would be no rise and would play no voice.
    player_->SkillLevels[5] = {};
    clock.ScriptRandom({c.random});
    player_->SetAttr(kAttrSkillLevel, 1, kKeyedSkill);
    EXPECT_EQ(voices.back(), std::string("1001") + c.suffix) << c.random + 1;
  }
  // The keyed skill has the key 5, which is its index in the player's skill levels.
  EXPECT_EQ(player_->SkillLevels[5].Level, 1);
  EXPECT_EQ(notices.back(), (TRecordedNotice{std::string("學會技能: "_b5) + "Slash", 3000}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\wav0150.wav", "sound\\wav0150.wav",
                                              "sound\\wav0150.wav"}));
  EXPECT_EQ(steps.back(), "skill window");

  // A higher level names it; with the sound option off only the voice plays.
  notices.clear();
  sounds.clear();
  soundOn = false;
  player_->BodyType = 2;
  player_->HeadLook = 1;  // role model index 3
  clock.ScriptRandom({0});
  player_->SetAttr(kAttrSkillLevel, 2, kKeyedSkill);
  EXPECT_EQ(
      notices,
      (std::vector<TRecordedNotice>{
          {std::string("技能[ "_b5) + "Slash ]" + std::string("等級上昇為"_b5) + ": 2", 3000}}));
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(voices.back(), "1003_bt93");

  // No rise: the level is stored, nothing is said.
  notices.clear();
  voices.clear();
  // First the same level, then a lower one. Both go through the path without notice or voice, and
  // the lower one does replace the stored 2.
  player_->SetAttr(kAttrSkillLevel, 2, kKeyedSkill);
  player_->SetAttr(kAttrSkillLevel, 1, kKeyedSkill);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(voices.empty());
  EXPECT_EQ(player_->SkillLevels[5].Level, 1);

  player_->SetAttr(kAttrSkillExp, 123456, kKeyedSkill);
  EXPECT_EQ(player_->SkillLevels[5].Exp, 123456);
}

TEST_F(AttributesTest, SkillCodesWithoutAnEntryChangeNothing) {
  // Copied by value before the writes, so the loops at the end can compare every entry and not
  // just the one of the keyed skill.
  const std::array<TSkillEntry, kSkillKeys + 1> before = player_->SkillLevels;
  // The last number is wider than 16 bits. Cut down to them it would become 10012, so it checks
  // that the whole number is looked up.
  for (int skill : {int{kKeylessSkill}, 9999, 0, 65536 + 10012}) {
    player_->SetAttr(kAttrSkillLevel, 3, skill);
    player_->SetAttr(kAttrSkillExp, 3, skill);
  }
  TFollowNpc& pet = OwnPet(1, kVoicedPet);
  const std::array<TSkillEntry, 4> petBefore = pet.SkillEntries;
  pet.SetAttr(kAttrSkillLevel, 3, kKeyedSkill);  // not one of the pet's own skills
  pet.SetAttr(kAttrSkillExp, 3, kKeyedSkill);
  figure_.SetAttr(kAttrSkillLevel, 3, kPetSkill1);  // neither the player nor a pet
  // Taken away last, so that the refusals above are decided with the skill table present. Without
  // the table even the keyed skill changes nothing.
  FSkill = nullptr;
  player_->SetAttr(kAttrSkillLevel, 3, kKeyedSkill);
  for (size_t key = 0; key < before.size(); ++key) {
    EXPECT_EQ(player_->SkillLevels[key].Level, before[key].Level) << key;
    EXPECT_EQ(player_->SkillLevels[key].Exp, before[key].Exp) << key;
  }
  for (size_t slot = 0; slot < petBefore.size(); ++slot) {
    EXPECT_EQ(pet.SkillEntries[slot].Level, petBefore[slot].Level) << slot;
    EXPECT_EQ(pet.SkillEntries[slot].Exp, petBefore[slot].Exp) << slot;
  }
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(voices.empty());
}

// The pet that learns stays the same throughout, while CurPetId changes and the voice follows it.
// The voice name is the group and a two-digit number, so group 20 with number 5 gives 2005,
// followed by the same endings by roll as for the player.
TEST_F(AttributesTest, APetLearnsWithTheVoiceOfThePlayersCurrentPet) {
  TFollowNpc& pet = OwnPet(2, kVoiceSetPet);
  player_->CurPetId = kVoicedPet;  // voice number 5, group 20
  clock.ScriptRandom({99});
  pet.SetAttr(kAttrSkillLevel, 1, kPetSkill2);
  EXPECT_EQ(pet.SkillEntries[2].Level, 1);
  EXPECT_EQ(notices.back(), (TRecordedNotice{std::string("學會技能: "_b5) + "Howl", 3000}));
  EXPECT_EQ(voices.back(), "2005_bt91");
  // The skill window is told only for the player's own skills, not for a pet's.
  EXPECT_TRUE(steps.empty());

  player_->CurPetId = kGroupPet;  // voice number 7, group 25
  clock.ScriptRandom({0});
  pet.SetAttr(kAttrSkillLevel, 2, kPetSkill2);
  EXPECT_EQ(voices.back(), "2507_bt93");

  player_->CurPetId = kVoiceSetPet;  // no voice number: "30" and voice set 3
  clock.ScriptRandom({30});
  pet.SetAttr(kAttrSkillLevel, 1, kPetSkill1);
  EXPECT_EQ(voices.back(), "3003_bt92");

  pet.SetAttr(kAttrSkillExp, 77, kPetSkill1);
  EXPECT_EQ(pet.SkillEntries[1].Exp, 77);
}

TEST_F(AttributesTest, AssignCopiesTheFigure) {
  TPlayers source(5);
  source.Id = 42;
  source.Name = "Ann";
  source.BodyType = 3;
  source.Level = 12;
  source.Class = 4;
  source.OnMount = 1;
  source.LookPattern[4] = 7;
  source.Equip[3].ItemId = 21001;
  source.Equip[3].PicIndex = 9;
  // Filled in only to show below that the copying of equipment starts after slot 0.
  source.Equip[0].ItemId = 1;
  source.CellAttr = 2;
  THuman copy(-2);
  copy.Assign(source);
  EXPECT_EQ(copy.Id, 42);
  EXPECT_EQ(copy.Name, "Ann");
  EXPECT_EQ(copy.BodyType, 3);
  EXPECT_EQ(copy.Level, 12);
  EXPECT_EQ(copy.Class, 4);
  EXPECT_EQ(copy.OnMount, 1);
  EXPECT_EQ(copy.LookPattern, source.LookPattern);
  EXPECT_EQ(copy.Equip[3].ItemId, 21001);
  EXPECT_EQ(copy.Equip[3].PicIndex, 9);
  // The source's SlotNo was not set here, yet the copy carries its own index.
  EXPECT_EQ(copy.Equip[3].SlotNo, 3);
  EXPECT_EQ(copy.Equip[0].ItemId, 0) << "slot 0 is not copied";
  // The copy keeps its own object number and does not take over the 5 of the source.
  EXPECT_EQ(copy.ObjectNo, -2);

  THuman basic(-2);
  // Ones in every place tell the copied part of the pattern from the places that AssignBasic fills
  // itself.
  source.LookPattern.fill(1);
  basic.AssignBasic(source);
  EXPECT_EQ(basic.Id, 42);
  EXPECT_EQ(basic.Level, 0) << "no level";
  EXPECT_EQ(basic.CellAttr, 2);
  EXPECT_EQ(basic.Equip[3].ItemId, 21001);
  std::array<uint8_t, 45> pattern;
  pattern.fill(4);
  // Places 3 to 8 come from the source; the other places of the 45 hold 4.
  for (size_t d = 3; d < 9; ++d) pattern[d] = 1;
  EXPECT_EQ(basic.LookPattern, pattern);
}

}  // namespace

}  // namespace attributes_test
