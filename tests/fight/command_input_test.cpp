// Command input of a round: 52/1 opens it, the acting fighter chooses an action or an item,
// the target click checks and sends 50/1 or 50/2 byte for byte, input moves on to the pet
// or ends, and the countdowns tick on the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "command_fixture.h"
#include "fight/DZ_Command.h"

namespace testing_support {
namespace command_input_test {
namespace {

TEST_F(CommandInputTest, AClickOnAWolfWithNothingChosenSendsThePlainAttack) {
  Fighting();
  EXPECT_EQ(g_FightField->ActingSlot, 1);
  EXPECT_EQ(Acting().ActionId, 0) << "the round starts with no choice";
  // The first number is the bound for the first filler: 37 under a bound of 100 stays 37 (0x25).
  // The second filler is the 200 (0xC8).
  clock.ScriptRandom({100, 37, 200});
  Click(2, 2);
  ASSERT_EQ(sent.size(), 1u);
  // After 50/1 come the actor's square (3, 2), the target's (2, 2), skill 10001 low byte first (11
  // 27), the two fillers and a last byte that is 0 here and carries a bag slot for the earth
  // skill. The length 11 is needed because the text holds a zero byte, where a plain literal would
  // end.
  EXPECT_EQ(sent[0], std::string("\x32\x01\x03\x02\x02\x02\x11\x27\x25\xC8\x00", 11));
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\wav0151.wav"}));
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "no pet: input ends";
  EXPECT_EQ(g_FightField->CommandSecondsLeft, 255);
  // ActingSlot is 0 by now, so the fighter is fetched by his square and not through Acting().
  const TFightHum& own = At2(3, 2);
  EXPECT_EQ(own.CommandSent, 1);
  EXPECT_EQ(own.LastCommand[1].Kind, 6);
  EXPECT_EQ(own.LastCommand[1].TargetSlot, At2(2, 2).Slot);
  EXPECT_EQ(own.LastCommand[1].Id, 10001);
  EXPECT_EQ(manage.LastCommandKind[1], 6);
}

TEST_F(CommandInputTest, TheFillersBoundReaches254OnlyWhenBothAddressesAreEqual) {
  struct TCase {
    const char* name;
    bool equal;
    // The numbers stay valid as long as the cases array: brace initialisation extends the life of
    // the list's backing array, but a TCase copied elsewhere would not keep it alive.
    std::initializer_list<uint32_t> script;
    uint8_t a;
  };
  // Each script starts with the draw that makes the bound. With different addresses 219 is the
  // bound itself, and 500 % 219 = 62; with equal ones 55 is raised by 200 to 255, and 254 % 255
  // stays 254.
  const TCase cases[] = {
      {"different: a bound of 0 gives 0 without a draw", false, {0, 7}, 0},
      {"different: the largest bound 219 gives at most 218", false, {219, 500, 7}, 500 % 219},
      {"equal: 200 + 55 lets A reach 254", true, {55, 254, 7}, 254},
  };
  for (const TCase& c : cases) {
    ctrl.LocalAddress = c.equal ? ctrl.RemoteAddress : "10.0.0.2";
    clock.ScriptRandom(c.script);
    TMessageWriter m;
    WriteCommandFillers(m);
    const std::string bytes = m.Take();
    ASSERT_EQ(bytes.size(), 2u) << c.name;
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), c.a) << c.name;
    // The 7 is the last number of each script, so this also checks how many draws the first filler
    // took: a needless draw under the bound 0 would have used up the 7.
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 7) << c.name;
  }
}

TEST_F(CommandInputTest, AnItemGoesOutAs502WithItsBagSlotAndPicnicByte) {
  Fighting();
  stores.Bag[7].SetItem(kPotion, 3, {});
  // This only stores the choice on the acting fighter; nothing is sent before the target click.
  g_FightField->UseItem(kPotion, 7);
  EXPECT_EQ(Acting().ItemId, kPotion);
  Acting().PicnicUse = 1;
  clock.ScriptRandom({10, 3, 4});
  // His own square is a valid target once an item is chosen.
  Click(3, 2);
  ASSERT_EQ(sent.size(), 1u);
  // Item 20010 goes low byte first (2A 4E), then the fillers 3 and 4, the bag slot 7 and the
  // PicnicUse byte. The 10 in the script is only the bound and is not sent.
  EXPECT_EQ(sent[0], std::string("\x32\x02\x03\x02\x03\x02\x2A\x4E\x03\x04\x07\x01", 12));
  EXPECT_EQ(At2(3, 2).LastCommand[1].Kind, 4) << "an item is remembered for the repeat button";
}

TEST_F(CommandInputTest, UseItemRefusesWhatCannotBeUsedInAFight) {
  Fighting();
  stores.Bag[2].SetItem(kPotion, 1, {});
  // Setting Count by hand leaves the potion's id in the slot, so the refusal comes from the count
  // and not from an unknown item.
  stores.Bag[2].Count = 0;
  struct TCase {
    const char* name;
    uint16_t item;
    int slot;
    std::string notice;
  };
  // Only slot 2 was filled, yet the cases on slot 3 expect notices that follow from the item's
  // record. An empty notice stands for a silent refusal, as for a slot outside the bag or an id
  // the item table lacks.
  const TCase cases[] = {
      {"none left in its slot", kPotion, 2, "道具數量不夠"_b5},
      {"kind 127", 20011, 3, "戰鬥中無法使用"_b5},
      {"equipment", kWeapon, 3, "無法使用"_b5},
      {"barred in fights", 34026, 3, "戰鬥中無法使用"_b5},
      {"no use value", 20012, 3, "無法使用"_b5},
      {"a scroll of an unknown skill", 20013, 3, "無法使用"_b5},
      {"slot 0 names no slot", kPotion, 0, ""},
      {"slot 51 names no slot either", kPotion, 51, ""},
      {"an unknown item", 20999, 3, ""},
  };
  for (const TCase& c : cases) {
    lines.clear();
    g_FightField->UseItem(c.item, c.slot);
    // A refused item must not stay behind as the choice, or the next target click would send it.
    EXPECT_EQ(Acting().ItemId, 0) << c.name;
    if (c.notice.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", c.notice, 1200}})) << c.name;
    }
  }
}

TEST_F(CommandInputTest, TargetClickRefusalsKeepTheChoiceAndSendNothing) {
  Fighting(true);
  struct TCase {
    const char* name;
    uint16_t action;
    int row;
    int column;
    std::string notice;
  };
  const TCase cases[] = {
      {"a self-only skill on the pet", kSelfSkill, 4, 2, "該技能只能對自己使用"_b5},
      {"an attack on the own side", 10001, 4, 2, "不可對我方進行攻擊"_b5},
      {"a support skill on a wolf", kHeal, 2, 2, "不可對敵方施展"_b5},
      {"a revive on a standing fighter", kRevive, 4, 2, "無法使用此技能"_b5},
      {"too little SP", kDearSkill, 2, 2, "SP不足"_b5},
  };
  for (const TCase& c : cases) {
    lines.clear();
    // Set directly, past the checks of ChooseSkill, so that the refusal can only come from the
    // target click.
    Acting().ActionId = c.action;
    Click(c.row, c.column);
    EXPECT_TRUE(sent.empty()) << c.name;
    EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", c.notice, 1200}})) << c.name;
    // Because the actor and the open round survive a refusal, all cases can run in one fight.
    EXPECT_EQ(g_FightField->ActingSlot, 1) << c.name;
    EXPECT_EQ(Acting().ActionId, c.action) << c.name;
  }
  lines.clear();
  // The reverse of the revive case: the same pet now lies at 0 HP, which bars effect kind 6 where
  // effect kind 8 was barred by a standing target.
  At2(4, 2).HP = 0;
  Acting().ActionId = kHeal;
  Click(4, 2);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "無法使用此技能"_b5, 1200}}))
      << "a heal on a fallen fighter";
  lines.clear();
  // The attack on this wolf would be valid otherwise, so the notice comes from Waiting alone. The
  // click is still recorded in ClickedSlot.
  At2(2, 3).Waiting = 1;
  Acting().ActionId = 10001;
  Click(2, 3);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "此人物尚未就緒,無法點選"_b5, 2000}}));
  EXPECT_EQ(g_FightField->ClickedSlot, At2(2, 3).Slot) << "the clicked slot is kept";
  EXPECT_TRUE(sent.empty());
}

TEST_F(CommandInputTest, ASealedActorKeepsOnlyTheAllowedKindsAndNeverSkill15222) {
  Fighting();
  // State group 178 is what seals the actor.
  Acting().States[3].Group = 178;
  // 15222 has effect kind 1, the same as the plain attack that passes below, so the effect kind
  // cannot be the ground for this refusal.
  Acting().ActionId = kSealBarred;
  Click(2, 2);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "該技能封印中,無法使用"_b5, 1200}}));
  EXPECT_TRUE(sent.empty());
  Acting().ActionId = 10001;
  Click(2, 2);
  EXPECT_EQ(sent.size(), 1u) << "the plain attack's effect kind 1 passes the seal";
}

// The counterpart of the first test: with ActionId 0 a click on a wolf means the plain attack,
// while a click on the own side only moves ClickedSlot and leaves input with the player.
TEST_F(CommandInputTest, AnOwnFighterWithNothingChosenIsShownNotTargeted) {
  Fighting(true);
  Click(4, 2);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(g_FightField->ClickedSlot, At2(4, 2).Slot);
  EXPECT_EQ(g_FightField->ActingSlot, 1);
}

TEST_F(CommandInputTest, SpectatorClicksGoThroughOnlyWithAutoFight) {
  Fighting();
  manage.Spectating = 1;
  Acting().ActionId = 10001;
  Click(2, 2);
  EXPECT_TRUE(sent.empty());
  // The refused click left the round open and ActionId set, so the same click can be repeated with
  // only this flag changed.
  g_FightField->AutoFight = 1;
  Click(2, 2);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CommandInputTest, InputMovesOnToThePetAndSkipsAHeldOne) {
  Fighting(true);
  Acting().ActionId = 10001;
  Click(2, 2);
  ASSERT_EQ(g_FightField->ActingSlot, At2(4, 2).Slot) << "the pet acts next";
  EXPECT_EQ(Acting().ActionId, 0);
  EXPECT_EQ(g_FightField->CommandSecondsLeft, 20) << "still counting down";

  // A state of group 5 holds the pet. It is set before the new round opens, so input has to step
  // over the pet when the player's command is done.
  At2(4, 2).States[2].Group = 5;
  // The pet was still the actor; the round message gives input back to the player, so Acting()
  // names him again.
  Receive(peer::CommandRoundMessage());
  Acting().ActionId = 10001;
  Click(2, 2);
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "the held pet is passed over";
  // The pet counts as done although no command went out for it.
  EXPECT_EQ(At2(4, 2).CommandSent, 1);
}

TEST_F(CommandInputTest, APlayerAt0HpGivesInputToThePetOrEndsIt) {
  Fighting(true, 0);
  EXPECT_EQ(g_FightField->ActingSlot, At2(4, 2).Slot);
  EXPECT_EQ(At2(3, 2).CommandSent, 1);
  // Destroys the first battle, so none of its fighters reach the second one, which has no pet to
  // take over.
  g_FightField.reset();
  Fighting(false, 0);
  EXPECT_EQ(g_FightField->ActingSlot, 0);
  EXPECT_EQ(g_FightField->CommandSecondsLeft, 255);
}

// Input opens with 20 seconds and each tick takes one. Tick 10 leaves 10 and turns on the wait
// marks, tick 11 leaves 9 and beeps first, tick 20 leaves 0 and beeps for the tenth time, and tick
// 21 ends input.
TEST_F(CommandInputTest, TheCountdownBeepsFrom9To0AndEndsInputOneTickLater) {
  Fighting();
  int endedAt = -1;
  // The limit of 25 ends the loop even if input never does; endedAt then stays -1 and the check
  // below fails.
  for (int second = 1; second <= 25 && endedAt < 0; ++second) {
    clock.Advance(1000);
    g_FightField->TickCommandTimer();
    if (second == 10) EXPECT_EQ(g_FightField->ShowWaitMarks, 1) << "ten seconds left";
    if (g_FightField->ActingSlot == 0) endedAt = second;
  }
  EXPECT_EQ(endedAt, 21);
  EXPECT_EQ(sounds, std::vector<std::string>(10, "sound\\wav0145.wav"));
  clock.Advance(1000);
  g_FightField->TickCommandTimer();
  EXPECT_EQ(g_FightField->ShowWaitMarks, 0) << "the round counter passed 0";
  EXPECT_EQ(sounds.size(), 10u);
}

TEST_F(CommandInputTest, ATypedSkillNeedsToBeLearned) {
  Fighting(true);
  g_FightField->ChooseSkill(kTypedSkill);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "無學此特技"_b5, 2000}}));
  lines.clear();
  // kTypedSkill carries key 9, so this is the level ChooseSkill looks at for the player.
  player.SkillLevels[9].Level = 1;
  g_FightField->ChooseSkill(kTypedSkill);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Acting().ActionId, kTypedSkill);

  // With the pet acting, the level the player just got does not count.
  g_FightField->SetActingSlot(At2(4, 2).Slot);
  g_FightField->ChooseSkill(kTypedSkill);
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "無學此特技"_b5, 2000}}))
      << "the pet's NPC has not this skill";
  lines.clear();
  // The pet's answer comes from this hook; once it says yes, the same choice passes.
  FightCommandNeighbours.HasLearnedSkill = [](uint8_t, uint16_t) { return true; };
  g_FightField->ChooseSkill(kTypedSkill);
  EXPECT_TRUE(lines.empty());
}

TEST_F(CommandInputTest, TheEarthSkillWithoutACrystalIsRefusedAndTheBarComesBack) {
  Fighting();
  Acting().ActionId = kEarthSkill;
  // Hidden first, so that the visible button below proves the refusal brought the bar back.
  bar.SetButtonsVisible(false);
  Click(2, 2);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "沒有地琉璃無法使用該特技"_b5, 2000}}));
  // Unlike the refusals that keep the choice, this one clears it, which is why the skill is set
  // again below.
  EXPECT_EQ(Acting().ActionId, 0) << "the choice is reset";
  EXPECT_TRUE(bar.CommandButtons[1]->Visible);

  // The crystal is found by its id in the bag; slot 12 is picked so that the last byte of the
  // message can be told from 0.
  stores.Bag[12].SetItem(33040, 1, {});
  Acting().ActionId = kEarthSkill;
  // A bound of 0 makes the first filler 0 without a draw.
  clock.ScriptRandom({0, 0, 0});
  Click(2, 2);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(static_cast<uint8_t>(sent[0].back()), 12) << "the crystal's bag slot";
}

TEST_F(CommandInputTest, LookupsAnswerNothingOutOfAFight) {
  Fighting(true);
  EXPECT_EQ(g_FightField->SlotOfPlayer(kOwnId), At2(3, 2).Slot);
  EXPECT_EQ(g_FightField->SlotOfPet(kPetNpc, kOwnId), At2(4, 2).Slot);
  // The NPC id alone is not enough: the owner has to match too.
  EXPECT_EQ(g_FightField->SlotOfPet(kPetNpc, kOtherId), 0);
  EXPECT_EQ(g_FightField->SlotOfOwnersPet(kOwnId), At2(4, 2).Slot);
  EXPECT_EQ(g_FightField->FighterById(kPetNpc, kOwnId), &At2(4, 2));
  EXPECT_EQ(g_FightField->CommandOwnerKind(At2(3, 2).Slot), 1);
  EXPECT_EQ(g_FightField->CommandOwnerKind(At2(4, 2).Slot), 2);
  EXPECT_EQ(g_FightField->CommandOwnerKind(At2(2, 2).Slot), 0);
  // The battle and its fighters still exist, so the empty answers below come from InFight alone.
  player.InFight = 0;
  EXPECT_EQ(g_FightField->SlotOfPlayer(kOwnId), 0);
  EXPECT_EQ(g_FightField->FighterById(kPetNpc, kOwnId), nullptr);
}

TEST_F(CommandInputTest, AttributeChangesInAFightReachTheShownNumbersAndMaxima) {
  ScopedGlobal<TFigureNeighbours> figures(FigureNeighbours);
  ScopedGlobal<TPetNeighbours> pets(PetNeighbours);
  InstallFightCommands();
  Fighting(true);
  const auto own = static_cast<size_t>(At2(3, 2).Slot);
  const auto pet = static_cast<size_t>(At2(4, 2).Slot);
  // Builds an attribute message: 8, the sub-command, an optional head, then code, sign, value and
  // seven zero bytes. The braces matter: std::string{a, b} holds the two characters, while
  // std::string(a, b) would repeat b a times.
  const auto attr = [](uint8_t sub, std::string head, uint8_t code, uint8_t sign, uint8_t value) {
    return std::string{'\x08', static_cast<char>(sub)} + head +
           std::string{static_cast<char>(code),
                       static_cast<char>(sign),
                       static_cast<char>(value),
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0};
  };
  Receive(attr(1, "", kAttrHP, 1, 33));
  EXPECT_EQ(g_FightField->LastShownHp[own], 33);
  Receive(attr(1, "", kAttrSP, 1, 12));
  EXPECT_EQ(g_FightField->LastShownSp[own], 12);
  player.MaxHP = 140;
  Receive(attr(1, "", kAttrMaxHpBonus2, 1, 5));
  // Compared with the player's field and not with 140, so the check holds whatever the bonus does
  // to the maximum.
  EXPECT_EQ(At2(3, 2).MaxHP, player.MaxHP) << "the fighter takes the player's maximum";
  // Sub-command 2 is for pets; the second byte of the head is the pet's slot, 1 here and 3 below.
  Receive(attr(2, std::string("\x04\x01\x00", 3), kAttrHP, 1, 9));
  EXPECT_EQ(g_FightField->LastShownHp[pet], 9) << "the pet of slot 1";
  Receive(attr(2, std::string("\x04\x03\x00", 3), kAttrHP, 1, 8));
  EXPECT_EQ(g_FightField->LastShownHp[pet], 9) << "no pet in slot 3";
}

}  // namespace
}  // namespace command_input_test
}  // namespace testing_support
