// Auto-fight (attack, best recent skill, auto-play settings), the recent skills, the
// fight-end countdown, the end-of-fight report and the level-up cheers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "command_fixture.h"
#include "ui/Se_HInput.h"

namespace testing_support {
namespace auto_fight_test {
namespace {

// The two bytes of an action id in 50/1 (positions 7 and 8).
std::string ActionOf(const std::string& request) {
  // Index 6 and 7 are read only after the length and the 50/1 header have been checked. Other or
  // shorter requests give an empty string, which equals no Word, so the comparison fails cleanly
  // instead of reading past the end.
  return request.size() >= 8 && request[0] == '\x32' && request[1] == '\x01' ? request.substr(6, 2)
                                                                             : "";
}

// Low byte first, as the ids travel in messages: 10001 is 0x2711 and becomes the bytes 11 27.
std::string Word(uint16_t id) {
  return {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
}

class AutoFightTest : public CommandInputTest {
 protected:
  // The cells of the acting fighter and its target in the last 50/1.
  std::string Cells() const { return sent.empty() ? "" : sent.back().substr(2, 4); }
  // A reference, so SetByte and SetLong in the tests change the player's own plan. The pet has a
  // separate record, which these tests leave untouched.
  TAutoFightSettings& Settings() { return player.AutoPlay.BattlePlans[0]; }
  // A fight whose player has the SP of his costly skill.
  void FightingWithSp(bool pet = false) {
    // The fight has to exist first, because At2 looks up a fighter already placed in it. SP is
    // then set on the player and on his fighter at (3, 2), so both hold the same amount.
    Fighting(pet);
    player.SP = 50;
    At2(3, 2).SP = 50;
  }
};

TEST_F(AutoFightTest, AttackAndBestRecentSkill) {
  struct TCase {
    const char* name;
    int type;
    uint8_t lastKind;
    std::array<uint16_t, 3> recent;
    uint16_t action;
  };
  // Type 1 asks for the plain attack and type 3 for the best recent skill. With type 3 a last
  // command of kind 6 repeats the attack, while 7 and 0 go through the recent skills in order.
  // With {kHeal, kDearSkill, 0} the first is passed over and the second is sent.
  const TCase cases[] = {
      {"the plain attack", 1, 0, {kDearSkill, 0, 0}, 10001},
      {"after an attack the attack again, recent skills or not", 3, 6, {kDearSkill, 0, 0}, 10001},
      {"the first recent skill against enemies", 3, 7, {kDearSkill, 0, 0}, kDearSkill},
      {"a skill of the own side skipped", 3, 0, {kHeal, kDearSkill, 0}, kDearSkill},
      {"no usable recent skill: the attack", 3, 0, {kHeal, kSelfSkill, 0}, 10001},
  };
  for (const TCase& c : cases) {
    // Each case starts a new field, so the command given in the previous case cannot use up this
    // one's turn.
    g_FightField.reset();
    FightingWithSp();
    manage.LastCommandKind[1] = c.lastKind;
    // The places in RecentSkills count from 1, so element 0 of the case goes to place 1.
    for (size_t i = 0; i < 3; ++i) manage.RecentSkills[i + 1] = c.recent[i];
    g_FightField->AutoCommand(c.type);
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(ActionOf(sent[0]), Word(c.action)) << c.name;
    EXPECT_EQ(Cells(), std::string("\x03\x02\x02\x02", 4)) << c.name << ": the first wolf";
  }
}

TEST_F(AutoFightTest, NothingWhileWatchingOrOutOfAFight) {
  Fighting();
  // The field itself stays in place for both calls; only InFight changes. This shows that the
  // state of the player, not the presence of a field, holds the command back.
  player.InFight = 4;
  g_FightField->AutoCommand(1);
  player.InFight = 0;
  g_FightField->AutoCommand(3);
  EXPECT_TRUE(sent.empty());
}

TEST_F(AutoFightTest, TheAutoButtonRepeatsEachRoundUntilCancelled) {
  Fighting();
  bar.PressCommand(5);
  // Place 1 is the player's and place 2 the pet's. One press sets both, although this fight has no
  // pet.
  EXPECT_EQ(bar.AutoKind[1], 3);
  EXPECT_EQ(bar.AutoKind[2], 3);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ActionOf(sent[0]), Word(10001));
  Receive(peer::CommandRoundMessage());
  ASSERT_EQ(sent.size(), 2u) << "the next round's ring gives the command at once";
  // Slot 0 means that no fighter is waiting for a command any more. After the cancel below, the
  // same round message leaves slot 1 waiting and sends nothing.
  EXPECT_EQ(g_FightField->ActingSlot, 0);
  bar.CancelAuto(3);
  Receive(peer::CommandRoundMessage());
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(g_FightField->ActingSlot, 1);
}

TEST_F(AutoFightTest, AutoPlayWithAutomaticFightCommandsPressesTheButton) {
  Fighting();
  bar.SetVisible(true);
  TSe_HInputDevice input;
  // The same idle input is used for all three renders, so only the two flags can cause the
  // command. Auto-play being on is not enough; Switches[1] must be set as well.
  bar.Render(input);
  EXPECT_TRUE(sent.empty()) << "auto-play does not run";
  player.AutoPlay.On = 1;
  bar.Render(input);
  EXPECT_TRUE(sent.empty()) << "without automatic fight commands";
  player.AutoPlay.Switches[1] = 1;
  bar.Render(input);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ActionOf(sent[0]), Word(10001));
  EXPECT_EQ(bar.AutoKind[1], 3);
}

TEST_F(AutoFightTest, TheButtonTakesTheSettingsWhileAutoPlayRuns) {
  FightingWithSp();
  player.AutoPlay.On = 1;
  // Byte 0 puts the record in use, which is why the button gives kind 5 here and 3 for the pet.
  // The long at offset 7 holds the first fixed skill.
  Settings().SetByte(0, 1);
  Settings().SetByte(1, 1);  // the fixed skills
  Settings().SetLong(7, kDearSkill);
  bar.PressCommand(5);
  EXPECT_EQ(bar.AutoKind[1], 5);
  EXPECT_EQ(bar.AutoKind[2], 3) << "the pet's record is not in use";
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ActionOf(sent[0]), Word(kDearSkill));
}

// Heal with target choice 4: the living ally with the lowest HP below its maximum and
// below the threshold; an ally at full HP is never healed.
TEST_F(AutoFightTest, HealTheWeakestAllyBelowTheThreshold) {
  // The numbers are offsets into the settings record. The long at 60 is the target choice, the one
  // at 33 the threshold of 60, and the one at 48 the skill to heal with.
  Settings().SetByte(3, 1);
  Settings().SetByte(45, 2);  // by skill
  Settings().SetLong(48, 10024);
  Settings().SetLong(60, 4);
  Settings().SetLong(33, 60);
  struct TCase {
    const char* name;
    int32_t ownHp;
    int32_t petHp;
    std::string cells;
    uint16_t action;
  };
  const TCase cases[] = {
      {"the player", 30, 80, std::string("\x03\x02\x03\x02", 4), 10024},
      {"the pet, lower", 50, 40, std::string("\x03\x02\x04\x02", 4), 10024},
      {"the pet at its maximum", 80, 80, std::string("\x03\x02\x02\x02", 4), 10001},
      {"above the threshold", 70, 80, std::string("\x03\x02\x02\x02", 4), 10001},
  };
  Fighting(true);
  for (const TCase& c : cases) {
    // The command of the previous case has used up the turn, so a new round is needed before the
    // next one. Anything sent on the way is dropped, which makes sent[0] the player's command of
    // this case.
    Receive(peer::CommandRoundMessage());
    sent.clear();
    At2(3, 2).MaxHP = 100;
    At2(3, 2).HP = c.ownHp;
    At2(4, 2).MaxHP = 80;
    At2(4, 2).HP = c.petHp;
    // True is expected in the attack cases too: finding nobody to heal still gives a command. With
    // 70 of 100 and 80 of 80, one ally is above 60 and the other full, so 10001 goes to the wolf.
    EXPECT_TRUE(g_FightField->AutoBySettings(Settings())) << c.name;
    ASSERT_FALSE(sent.empty()) << c.name;
    EXPECT_EQ(ActionOf(sent[0]), Word(c.action)) << c.name;
    EXPECT_EQ(sent[0].substr(2, 4), c.cells) << c.name;
  }
}

TEST_F(AutoFightTest, TheRotationOffersEachEntryOncePerFight) {
  Settings().SetByte(2, 1);
  const uint16_t actions[] = {kDearSkill, 10024, kDearSkill};
  for (size_t i = 0; i < 3; ++i) {
    // Three entries: the skill ids are longs at 15, 19 and 23, their target kinds bytes at 30, 31
    // and 32. The same skill stands first and third, so an entry counts by its place and not by
    // its id.
    Settings().SetLong(15 + 4 * i, actions[i]);
    Settings().SetByte(30 + i, i == 1 ? 2 : 1);  // the second on the player himself
  }
  FightingWithSp();
  const std::string wolf("\x03\x02\x02\x02", 4);
  const std::string self("\x03\x02\x03\x02", 4);
  const std::pair<uint16_t, std::string> rounds[] = {
      {kDearSkill, wolf}, {10024, self}, {kDearSkill, wolf}, {10001, wolf}, {10001, wolf}};
  int round = 1;
  for (const auto& [action, cells] : rounds) {
    sent.clear();
    EXPECT_TRUE(g_FightField->AutoBySettings(Settings())) << round;
    ASSERT_EQ(sent.size(), 1u) << round;
    EXPECT_EQ(ActionOf(sent[0]), Word(action)) << round;
    EXPECT_EQ(sent[0].substr(2, 4), cells) << round;
    Receive(peer::CommandRoundMessage());
    ++round;
  }
  // One past the third entry. The index stays at 4 through the two rounds of plain attacks instead
  // of wrapping round to the first entry.
  EXPECT_EQ(player.AutoPlay.RotationIndex[1], 4);
  g_FightField.reset();
  FightingWithSp();
  EXPECT_EQ(player.AutoPlay.RotationIndex[1], 0) << "placed again: a new rotation";
}

TEST_F(AutoFightTest, TargetsBySideAndMode) {
  Fighting(true);
  TFightHum& own = At2(3, 2);
  TFightHum& pet = At2(4, 2);
  TFightHum& wolfA = At2(2, 2);
  TFightHum& wolfB = At2(2, 3);
  own.MaxHP = 100;
  own.HP = 40;
  pet.MaxHP = 100;
  pet.HP = 20;
  wolfA.HP = 0;
  TFightField& f = *g_FightField;
  // The second argument counts living fighters from 1, and the result is a slot, with 0 for none.
  // Asking for the fifth of two gives the second.
  EXPECT_EQ(f.FindNthLiving(1, 1), pet.Slot) << "side 1 scans row 4 first";
  EXPECT_EQ(f.FindNthLiving(1, 2), own.Slot);
  EXPECT_EQ(f.FindNthLiving(1, 5), own.Slot) << "fewer: the last one found";
  EXPECT_EQ(f.FindNthLiving(2, 1), wolfB.Slot) << "the fallen wolf is passed over";
  EXPECT_EQ(f.FindNthLiving(3, 1), 0);
  // Mode 3 picks the fallen wolf, the very one FindNthLiving passes over.
  EXPECT_EQ(f.FindTargetBy(2, 1, 3, 0, false), wolfA.Slot);
  EXPECT_EQ(f.FindTargetBy(1, 8, 1, 0, false), pet.Slot) << "the lowest HP";
  EXPECT_EQ(f.FindTargetBy(1, 1, 1, 0, false), pet.Slot) << "the first best at once";
  // The pet has 20 HP against the player's 40 and would win again. With its state icon showing
  // skill 10024 it is skipped, unless the last argument allows fighters already under that skill.
  pet.StateIcons[1] = 10024;
  EXPECT_EQ(f.FindTargetBy(1, 8, 1, 10024, false), own.Slot) << "already under the skill";
  EXPECT_EQ(f.FindTargetBy(1, 8, 1, 10024, true), pet.Slot);
  EXPECT_EQ(f.FindTargetBy(1, 1, 9, 0, false), 0);
  // A sealed actor keeps only the allowed kinds; self-only needs itself, restricted not.
  EXPECT_TRUE(f.CheckAutoSkill(kEarthSkill, own.Slot, wolfB.Slot));
  EXPECT_FALSE(f.CheckAutoSkill(kSelfSkill, own.Slot, wolfB.Slot));
  EXPECT_TRUE(f.CheckAutoSkill(kSelfSkill, own.Slot, own.Slot));
  EXPECT_FALSE(f.CheckAutoSkill(0, own.Slot, own.Slot));
  // Group 178 is the seal. The checks above ran without it; kEarthSkill passes both before and
  // after, so the refusals that follow are not a general ban on skills.
  own.States[3].Group = 178;
  EXPECT_FALSE(f.CheckAutoSkill(kSealBarred, own.Slot, wolfB.Slot));
  EXPECT_FALSE(f.CheckAutoSkill(10024, own.Slot, own.Slot)) << "a help while sealed";
  EXPECT_TRUE(f.CheckAutoSkill(kEarthSkill, own.Slot, wolfB.Slot));
}

TEST_F(AutoFightTest, AnAutoItemTakesTheFirstFreeSlotWithACount) {
  Fighting();
  stores.Bag[3] = TThing{};
  stores.Bag[3].ItemId = kPotion;
  stores.Bag[3].Count = 0;
  // The copy takes over the item id, so the two slots differ only in their count. Slot 3 comes
  // first but holds 0, so the search must go on to slot 7.
  stores.Bag[7] = stores.Bag[3];
  stores.Bag[7].Count = 2;
  EXPECT_TRUE(g_FightField->UseAutoItem(kPotion));
  EXPECT_EQ(Acting().ItemId, kPotion);
  EXPECT_EQ(Acting().ItemSlot, 7);
  EXPECT_FALSE(g_FightField->UseAutoItem(20099)) << "an unknown item";
  EXPECT_FALSE(g_FightField->UseAutoItem(kWeapon)) << "none in the bag";
}

// Move to front: first stays, second swaps, third or new shifts the others down.
TEST_F(AutoFightTest, RecentSkillsMoveToTheFront) {
  Fighting();
  const int own = At2(3, 2).Slot;
  struct TCase {
    std::array<uint16_t, 3> before;
    uint16_t used;
    std::array<uint16_t, 3> after;
  };
  const TCase cases[] = {
      {{kTypedSkill, 1, 2}, kTypedSkill, {kTypedSkill, 1, 2}},
      {{1, kTypedSkill, 2}, kTypedSkill, {kTypedSkill, 1, 2}},
      {{1, 2, kTypedSkill}, kTypedSkill, {kTypedSkill, 1, 2}},
      {{1, 2, 3}, kTypedSkill, {kTypedSkill, 1, 2}},
      {{1, 2, 3}, kHeal, {1, 2, 3}},  // not a keyed battle skill
      {{1, 2, 3}, 40000, {1, 2, 3}},  // unknown
  };
  for (const TCase& c : cases) {
    std::string message("\x05\x0B", 2);
    for (const uint16_t id : c.before) message += Word(id);
    Receive(message);
    manage.RememberRecentSkill(c.used, own);
    // The extra parentheses keep the macro from splitting the braced list at its commas. For {1,
    // 2, 3} and a new skill the result is {kTypedSkill, 1, 2}: the 3 drops out.
    EXPECT_EQ((std::array<uint16_t, 3>{manage.RecentSkills[1], manage.RecentSkills[2],
                                       manage.RecentSkills[3]}),
              c.after);
  }
  // A marker outside places 1 to 3, to show that neither a call for an empty slot nor a cut
  // message writes there.
  manage.RecentSkills[5] = 9;
  manage.RememberRecentSkill(kTypedSkill, 0);
  EXPECT_EQ(manage.RecentSkills[5], 9) << "no fighter in the slot";
  // The id 7 is complete, but the second one has only its low byte. Place 1 still holds the 1 of
  // the last case, so the message is refused as a whole rather than stored up to the cut.
  Receive(std::string("\x05\x0B\x07\x00\x08", 5));
  EXPECT_EQ(manage.RecentSkills[1], 1) << "a cut 5/11 changes nothing";
  EXPECT_EQ(manage.RecentSkills[5], 9);
}

TEST_F(AutoFightTest, TheEndCountdownRunsThreeMinutesWithOneWarning) {
  Receive(std::string("\x51\x03", 2));  // no field: nothing
  Fighting();
  Receive(std::string("\x51\x03", 2));
  TFightField& f = *g_FightField;
  EXPECT_EQ(f.EndCountdownOn, 1);
  EXPECT_EQ(f.EndCountdownSeconds, 180);
  std::vector<uint16_t> frame(40 * 30);
  const TDrawTarget target{frame.data(), 40, 30, 80};
  f.TickEndCountdown(target);
  EXPECT_EQ(f.EndCountdownSeconds, 180) << "a second has not passed";
  // 180 steps bring the count to 0. The one after that must leave it there, and lines must still
  // hold each notice only once.
  for (int second = 1; second <= 181; ++second) {
    clock.Advance(1000);
    f.TickEndCountdown(target);
  }
  EXPECT_EQ(f.EndCountdownSeconds, 0);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "注意!!! 時間已剩下3分鐘了"_b5, 4000},
                                            {"system", "倒數完畢, 戰鬥即將結束"_b5, 4000}}));
  lines.clear();
  Receive(std::string("\x33\x02", 2));
  EXPECT_EQ(f.EndCountdownOn, 0);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "戰鬥時間已重置"_b5, 3000}}));
}

TEST_F(AutoFightTest, LevelUpCheersSkipSlotsOutsideTheGrid) {
  Fighting();
  Receive(std::string("\x32\x05\x03\x00\x11\x01", 6));
  EXPECT_EQ(sounds, (std::vector<std::string>{"Sound\\WAV0153.wav"}));
  sounds.clear();
  // The sounds were cleared first, so an empty list here proves that the message ending after four
  // bytes played nothing.
  Receive(std::string("\x32\x05\x03\x01", 4));
  EXPECT_TRUE(sounds.empty()) << "a cut 50/5 changes nothing";
}

class FightReportTest : public AutoFightTest {
 protected:
  FightReportTest() : calculator_(g_Calculator, &calculator) {}
  // Without coefficients every level costs 1: the level is the experience (up to 199).
  TCalculator calculator;

 private:
  // Declared after calculator, so it is destroyed first: the global pointer is put back before the
  // object it points to goes away.
  ScopedGlobal<TCalculator*> calculator_;
};

TEST_F(FightReportTest, NothingChangedShowsNothing) {
  player.Exp = 50;
  manage.SnapshotBeforeFight();
  EXPECT_EQ(manage.FightReport(), "");
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(FightReportTest, GainsLevelsAndFriendlinessDrops) {
  player.Exp = 50;
  ASSERT_NE(player.PetJoins(kPetNpc), 0);
  TFollowNpc& pet = *player.Pet(1);
  pet.Name = "Fox";
  pet.Exp = 3;
  pet.Friendliness = 90;
  manage.SnapshotBeforeFight();
  // The second pet joins after the snapshot, so its place keeps -1 and its 1000 experience must
  // not show up in the report as a gain.
  ASSERT_EQ(manage.ExpBefore[2], -1) << "an empty pet place";
  ASSERT_NE(player.PetJoins(kColumnNpc), 0);
  player.Pet(2)->Exp = 1000;
  // Against the snapshot the pet goes from 3 to 5, a gain of 2 that also makes it level 5. Its
  // friendliness falls from 90 to 85 and the player's experience from 50 to 48.
  pet.Exp = 5;
  pet.Friendliness = 85;
  player.Exp = 48;
  player.AutoPlay.On = 1;
  player.AutoPlay.Switches[5] = 1;
  player.AutoPlay.Switches[6] = 1;
  lines.clear();  // the pets' joining notices
  const std::string text = manage.FightReport();
  EXPECT_EQ(
      text,
      std::string("Me 損失經驗值 2\rFox 得到經驗值:2\rFox 友好度 下降 5\rFox 等級升到第5級"_b5));
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", text, 6000}}));
  EXPECT_EQ(pet.Level, 5);
  EXPECT_EQ(player.AutoPlay.CounterA, 1);
  EXPECT_EQ(player.AutoPlay.CounterB, 1);
  EXPECT_TRUE(sounds.empty()) << "the player did not rise";

  lines.clear();
  // The new snapshot makes 48 the starting point, so 60 reads as a gain of 12. The pets are
  // unchanged since then and add no text.
  manage.SnapshotBeforeFight();
  player.Exp = 60;
  EXPECT_EQ(manage.FightReport(), std::string("Me 得到經驗值:12\rMe 等級升到第60級"_b5));
  EXPECT_EQ(player.Level, 60);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\wav0153.wav"}));
}

}  // namespace
}  // namespace auto_fight_test
}  // namespace testing_support

namespace testing_support {
namespace auto_fight_test {
namespace {

TEST_F(FightReportTest, TheBarsExperienceHintOverItsNumbers) {
  Fighting();
  player.Level = 5;
  player.Exp = 7;
  // With no slide the bar rests in place, so offsets from Left and Top hit the numbers. The cases
  // show x 41 and 87 and y 174 and 181 still inside, with 40, 88 and 182 outside.
  bar.SlideX = 0;
  bar.SlideY = 0;
  // Without coefficients every level costs 1: 7 is 2 into level 5, and level 6 needs 1.
  struct TCase {
    int32_t x;
    int32_t y;
    uint8_t fightState;
    std::string hint;
  };
  const TCase cases[] = {
      {41, 174, 3, "Exp: 2/1"}, {87, 181, 3, "Exp: 2/1"}, {88, 174, 3, ""}, {41, 182, 3, ""},
      {40, 174, 3, ""},         {50, 176, 4, ""},         {50, 176, 0, ""},
  };
  for (const TCase& c : cases) {
    player.InFight = c.fightState;
    EXPECT_EQ(bar.ExpHint(bar.Left + c.x, bar.Top + c.y), c.hint) << c.x << " " << c.y;
  }
}

}  // namespace
}  // namespace auto_fight_test
}  // namespace testing_support
