// A round of a fight played: the effect records of 50/1 read and queued on each actor, the
// first actor leading, the action players running the casts on the fake clock until they end,
// the effects applied to the struck fighters, and the next round's reset forcing the planned
// values; the action player's kinds, the entry and the leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/FightEffects.h"
#include "fight/RoundMessages.h"
#include "fight_fixture.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"

namespace testing_support {
namespace round_playback_test {
namespace {

using peer::TActionSpec;
using peer::TEffectSpec;

constexpr uint8_t kHarm = 1;

// Builds one record: row, column, result, reaction and a count in 5 bytes, then 6 bytes for each
// value, its kind, four bytes with the low one first and the sign. One value makes 11 bytes; the
// tests cut the strings at lengths that follow from this.
std::string Effect(uint8_t row, uint8_t column, uint8_t result, uint8_t reaction,
                   const std::vector<TEffectSpec::TValue>& values, int announced = -1) {
  std::string bytes{static_cast<char>(row), static_cast<char>(column), static_cast<char>(result),
                    static_cast<char>(reaction),
                    static_cast<char>(announced < 0 ? values.size() : announced)};
  for (const auto& v : values) {
    bytes += static_cast<char>(v.Kind);
    for (int i = 0; i < 4; ++i)
      bytes += static_cast<char>((static_cast<uint32_t>(v.Value) >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(v.Sign);
  }
  return bytes;
}

TEST(FightEffectsParseTest, RecordsAreReadWithAtMostFiveValuesKept) {
  std::vector<TEffectSpec::TValue> nine;
  for (int k = 1; k <= 9; ++k) nine.push_back({static_cast<uint8_t>(k), k * 10, 1});
  const std::string five(Effect(2, 1, 1, 0, {nine.begin(), nine.begin() + 5}));
  struct TCase {
    std::string name;
    std::string data;
    int count;
    bool ok;
    std::vector<uint8_t> valueCounts;
  };
  // The nine values make a first record of 5 + 9 * 6 = 59 bytes; the four beyond the fifth are
  // dropped but must still be read past, or the second record would start in the wrong place. The
  // cut record has 8 of its 11 bytes, the head, the kind and two bytes of the value, and leaves no
  // half-read entry behind.
  const TCase cases[] = {
      {"no values", Effect(2, 1, 1, 0, {}), 1, true, {0}},
      {"five", five, 1, true, {5}},
      {"nine read, five kept, the next record in place",
       Effect(2, 1, 1, 0, nine) + Effect(2, 2, 0, 0, {{25, 7, 1}}),
       2,
       true,
       {5, 1}},
      {"count 0 reads nothing", five, 0, true, {}},
      {"cut head", Effect(2, 1, 1, 0, {}).substr(0, 4), 1, false, {}},
      {"cut values keep the earlier record",
       five + Effect(2, 2, 1, 0, {{25, 7, 1}}).substr(0, 8),
       2,
       false,
       {5}},
      {"more records announced than sent", five, 3, false, {5}},
  };
  for (const TCase& c : cases) {
    std::vector<TFightEffect> out;
    EXPECT_EQ(ParseEffects(10001, c.count, c.data, out), c.ok) << c.name;
    ASSERT_EQ(out.size(), c.valueCounts.size()) << c.name;
    for (size_t n = 0; n < out.size(); ++n) {
      EXPECT_EQ(out[n].Count, c.valueCounts[n]) << c.name;
      EXPECT_EQ(out[n].ActionId, 10001) << c.name;
    }
  }
  std::vector<TFightEffect> out;
  ASSERT_TRUE(ParseEffects(10001, 2, Effect(2, 1, 1, 0, nine) + Effect(4, 3, 0, 2, {}), out));
  // The arrays count from 1, so [5] is the last value kept; Remaining starts out equal to the
  // value.
  EXPECT_EQ(out[0].Kinds[5], 5);
  EXPECT_EQ(out[0].Values[5], 50);
  EXPECT_EQ(out[0].Remaining[5], 50);
  EXPECT_EQ(out[1].Row, 4);
  EXPECT_EQ(out[1].Col, 3);
  EXPECT_EQ(out[1].Reaction, 2);
}

// A fight between the player and a wolf, with motions and skills from the test's own tables. Tests
// either send whole rounds through Receive or queue and apply effects by hand, and advance the
// fake clock themselves.
class RoundPlaybackTest : public FightTest {
 protected:
  RoundPlaybackTest() : motions_(g_MotionSkill, &motionTable_), skills_(FSkill, &skillTable_) {
    EXPECT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm(datwriters::SampleMotions())));
    TSkillRecord attack;
    attack.Id = 10001;
    attack.Type = 1;
    attack.EffectKind = kHarm;
    TSkillRecord cut = attack;
    cut.Id = 11075;
    cut.SpCost = 10;
    TSkillRecord leave;
    leave.Id = 60041;
    leave.Type = 8;
    leave.EffectKind = 12;
    TSkillRecord fail = attack;
    fail.Id = 60046;
    skillTable_.Load(datwriters::MakeSkillDat({attack, cut, leave, fail}));
  }

  // The player on (3, 2) with 50 HP and 40 SP, a wolf on (2, 1) with 80 HP, the screen up.
  void Fighting() {
    peer::TFighterSpec own = Fighter(2, kOwnId, 3, 2, 3);
    peer::TFighterSpec wolf = Fighter(6, kWolf, 2, 1);
    own.MaxHP = 50;
    own.HP = 50;
    own.MaxSP = 40;
    own.SP = 40;
    wolf.MaxHP = 80;
    wolf.HP = 80;
    Receive(peer::FightStartMessage(1, 0, {own, wolf}));
    manage.BattleModeReady();
    // Lets the entry walks finish, so a test starts with idle players; the steps and lines of the
    // start are dropped after it.
    RunFrames(200);
    steps.clear();
    lines.clear();
  }
  // Frames of 16 ms until every action player is idle; the frames it took.
  int RunFrames(int most) {
    for (int frame = 1; frame <= most; ++frame) {
      clock.Advance(16);
      g_FightField->AttackTick();
      if (AllIdle()) return frame;
    }
    return most + 1;
  }
  bool AllIdle() const {
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      if (g_FightField->ActionPlayer(slot)->Kind != 0) return false;
    }
    return true;
  }
  // Both look the fighter up by cell on each call and dereference the result, so the cell must be
  // occupied. Once a fighter may have left, check At first or keep his slot.
  TFightHum& Own() const { return *At(3, 2); }
  TFightHum& Wolf() const { return *At(2, 1); }
  static TActionSpec Action(uint8_t row, uint8_t column, uint16_t action,
                            std::vector<TEffectSpec> effects) {
    TActionSpec a;
    a.Row = row;
    a.Column = column;
    a.Action = action;
    a.Effects = std::move(effects);
    return a;
  }
  // With hp 0 the effect carries no value at all; otherwise it has one of kind 25, the HP loss,
  // with sign 1.
  static TEffectSpec Hit(uint8_t row, uint8_t column, int32_t hp, uint8_t result = 1,
                         uint8_t reaction = 0) {
    TEffectSpec e;
    e.Row = row;
    e.Column = column;
    e.Result = result;
    e.Reaction = reaction;
    if (hp != 0) e.Values = {{25, hp, 1}};
    return e;
  }

  CH_TMotionSkill motionTable_;
  TFSkill skillTable_;

 private:
  ScopedGlobal<CH_TMotionSkill*> motions_;
  ScopedGlobal<TFSkill*> skills_;
};

TEST_F(RoundPlaybackTest, TheFirstActorLeadsAndEachCastPlaysToItsEnd) {
  Fighting();
  ASSERT_NE(At(3, 2), nullptr);
  ASSERT_NE(At(2, 1), nullptr);
  Receive(peer::RoundResultMessage(
      {Action(3, 2, 10001, {Hit(2, 1, 30)}), Action(2, 1, 11075, {Hit(3, 2, 12)})}));
  EXPECT_EQ(Own().Leads, 1);
  EXPECT_EQ(Wolf().Leads, 0);
  EXPECT_EQ(Wolf().ActionId, 11075);
  TAttack& own = *g_FightField->ActionPlayer(Own().Slot);
  ASSERT_EQ(own.Kind, 1);
  ASSERT_TRUE(own.Cast);
  EXPECT_EQ(own.Cast->Started, 1);
  EXPECT_EQ(own.Cast->TargetSlot, Wolf().Slot);
  EXPECT_TRUE(Own().Effects.empty()) << "the entry moved onto the wolf at once";
  // 80 - 30; the wolf's own hit likewise plans 50 - 12 = 38 for the player. Both are fixed when
  // the round arrives, while HP keeps its old value until the hits are shown.
  EXPECT_EQ(Wolf().PlannedHP, 50);
  EXPECT_EQ(Wolf().HitHP[1], 30);
  EXPECT_EQ(Own().PlannedHP, 38) << "the follower's hits are planned as well";
  EXPECT_EQ(Wolf().HP, 80) << "shown at the hits, issue of the hit side";
  const double cellX = g_FightField->Cell(3, 2)->X;
  bool movedOut = false;
  // At most 400 frames of 16 ms, 6.4 seconds of the fake clock. movedOut has to be noted on the
  // way, since the player is back on his cell at the end.
  for (int frame = 0; frame < 400 && !AllIdle(); ++frame) {
    clock.Advance(16);
    g_FightField->AttackTick();
    if (Own().ScreenX != cellX) movedOut = true;
  }
  EXPECT_TRUE(AllIdle());
  EXPECT_TRUE(movedOut) << "the plain attack walks out to the wolf";
  EXPECT_EQ(Own().ScreenX, cellX);
  EXPECT_EQ(Own().Acting, 0);
  EXPECT_EQ(Own().SP, 40) << "the plain attack costs nothing";
  EXPECT_EQ(Wolf().SP, 40) << "the cut costs 10 of the wolf's 50";
  Receive(peer::CommandRoundMessage());
  // A round without actions is enough to run the reset: HP takes the planned value, 50 and 38, and
  // PlannedHP goes back to -1, no plan.
  Receive(peer::RoundResultMessage({}));
  EXPECT_EQ(Wolf().HP, 50) << "the next round forces the planned HP";
  EXPECT_EQ(Own().HP, 38);
  EXPECT_EQ(Wolf().PlannedHP, -1);
  EXPECT_EQ(Own().Leads, 0);
}

TEST_F(RoundPlaybackTest, RecordsWithoutEffectsAMarkedActionAndAnActorWithoutHp) {
  Fighting();
  TNpcRecord wolf = NpcRecord(kWolf);
  // With this scheme the wolf's action 15172 must be stored as 15173, while the player's 10001 in
  // the same message stays as sent.
  wolf.DirectionScheme = 1;
  npcs.Load(datwriters::MakeNpcDat({wolf}));
  std::string round = peer::RoundResultMessage({Action(2, 1, 15172, {})});
  // Appended to the message as a second record: length 4 with its low byte first, row 3, column 2
  // and 0x2711, which is 10001. The string length is given because of the zero byte.
  round += std::string{"\x04\x00\x03\x02\x11\x27", 6};  // L 4: row, column, action only
  Receive(round);
  EXPECT_EQ(Wolf().ActionId, 15173);
  EXPECT_EQ(Own().ActionId, 10001);
  EXPECT_TRUE(Own().Effects.empty());
  EXPECT_FALSE(MemoHas("Error"));
  Own().HP = 0;
  Receive(peer::RoundResultMessage({Action(3, 2, 10001, {Hit(2, 1, 5)})}));
  EXPECT_EQ(g_FightField->ActionPlayer(Own().Slot)->Kind, 0) << "no HP, no cast";
  // Effects move to the target when a cast starts; without a cast the entry stays queued on the
  // actor.
  EXPECT_EQ(Own().Effects.size(), 1u);
}

TEST_F(RoundPlaybackTest, CutRoundMessagesChangeNothing) {
  Fighting();
  const std::string whole = peer::RoundResultMessage({Action(3, 2, 10001, {Hit(2, 1, 30)})});
  // Cuts the message after 3 bytes, then 4, up to one short of whole. An effect that breaks off
  // late must still stop the round from starting, although the action in front of it was complete.
  for (size_t cut = 3; cut < whole.size(); ++cut) {
    memo.Clear();
    Receive(whole.substr(0, cut));
    EXPECT_EQ(Own().Leads, 0) << cut;
    EXPECT_EQ(g_FightField->ActionPlayer(Own().Slot)->Kind, 0) << cut;
    EXPECT_TRUE(MemoHas("Error: FightManage.RevAttackSkill")) << cut;
  }
  // Short forms of other messages, numbers 50 and 53; the fields checked below must stay 0 after
  // each of them.
  const std::string others[] = {
      std::string{"\x32\x03\x03\x02\x02\x01", 6},
      std::string{"\x32\x04\x01\x03", 4},
      std::string{"\x32\x06\x03", 3},
      std::string{"\x35\x03\x03", 3},
      std::string{"\x35\x04\x01\x00\x03", 5},
  };
  for (const std::string& m : others) {
    Receive(m);
    EXPECT_EQ(Own().SelfResult.Pending, 0);
    EXPECT_EQ(Own().SwitchPending, 0);
    EXPECT_EQ(Own().AreaRule, 0);
    EXPECT_EQ(Own().FightMotion, 0);
  }
}

TEST_F(RoundPlaybackTest, EffectsOfMissesGuardsAndTheAtOnceReaction) {
  Fighting();
  struct TCase {
    std::string name;
    TEffectSpec effect;
    uint16_t action;
    uint8_t dodged, guarding;
    uint32_t hitMotion;
    size_t numbers;  // floating numbers on actor and target
    int32_t hp;      // the wolf's HP at once
  };
  // Result 0 is a miss: it marks the wolf as dodging and guarding, and a number appears just for
  // action 60046. Reactions 1 and 2 guard with a motion of their own while the HP waits for the
  // hit; reaction 4 takes the 9 HP at once, 80 to 71, and shows it.
  const TCase cases[] = {
      {"miss", Hit(2, 1, 0, 0), 10001, 1, 1, 0, 0, 80},
      {"miss of 60046 says Fail", Hit(2, 1, 0, 0), 60046, 1, 1, 0, 1, 80},
      {"guard 1", Hit(2, 1, 9, 1, 1), 10001, 0, 1, 60021, 0, 80},
      {"guard 2", Hit(2, 1, 9, 1, 2), 10001, 0, 1, 60031, 0, 80},
      {"at once", Hit(2, 1, 9, 1, 4), 10001, 0, 0, 0, 1, 71},
  };
  for (const TCase& c : cases) {
    // The empty round clears what the last case left, and HP is set after it because the reset may
    // force a planned value into it.
    Receive(peer::RoundResultMessage({}));
    Wolf().HP = 80;
    Own().Numbers.clear();
    Wolf().Numbers.clear();
    Own().Leads = 1;
    std::string data =
        Effect(c.effect.Row, c.effect.Column, c.effect.Result, c.effect.Reaction, c.effect.Values);
    ASSERT_TRUE(Own().AddEffect(c.action, 1, data, memo));
    Own().ApplyEffectsAt(2, 1);
    EXPECT_EQ(Wolf().DodgedBy[Own().Slot], c.dodged) << c.name;
    EXPECT_EQ(Wolf().Guarding, c.guarding) << c.name;
    EXPECT_EQ(Wolf().HitMotionId, c.hitMotion) << c.name;
    EXPECT_EQ(Own().Numbers.size() + Wolf().Numbers.size(), c.numbers) << c.name;
    EXPECT_EQ(Wolf().HP, c.hp) << c.name;
    EXPECT_TRUE(Own().Effects.empty()) << c.name;
  }
}

TEST_F(RoundPlaybackTest, OneEntryPerHitNewestFirstAndOneKillLine) {
  Fighting();
  Own().Leads = 1;
  Wolf().Leads = 0;
  // Two entries for the player's cell, 20 first and 60 after it. ApplyEffectsAt uses up one per
  // call from the end: 60 already exceeds his 50 HP and marks him dead, the next call brings the
  // sum to 80, and a third finds nothing.
  std::string data = Effect(3, 2, 1, 0, {{25, 20, 1}}) + Effect(3, 2, 1, 0, {{25, 60, 1}});
  Wolf().Name = "W";
  ASSERT_TRUE(Wolf().AddEffect(10001, 2, data, memo));
  Wolf().ApplyEffectsAt(3, 2);
  EXPECT_EQ(Own().HitHP[1], 60) << "the newest entry first";
  EXPECT_EQ(Own().Dead, 1);
  Wolf().ApplyEffectsAt(3, 2);
  EXPECT_EQ(Own().HitHP[1], 80);
  Wolf().ApplyEffectsAt(3, 2);
  EXPECT_EQ(Own().HitHP[1], 80) << "nothing left for the cell";
  const std::vector<TFightLine> kill = {{"chat 0", "你被"_b5 + "W" + "打死了"_b5, 0}};
  EXPECT_EQ(lines, kill);
  // 14 bytes are the first record of 11 and 3 of the second: the call fails, yet the first is
  // queued.
  EXPECT_FALSE(Wolf().AddEffect(10001, 2, data.substr(0, 14), memo));
  EXPECT_TRUE(MemoHas("Error: FightHum.AddEffect"));
  EXPECT_EQ(Wolf().Effects.size(), 1u) << "the whole first record stays";
  EXPECT_FALSE(Wolf().AddEffect(10001, 1, "", memo));
}

TEST_F(RoundPlaybackTest, ActionPlayerKindsAndTheLeave) {
  Fighting();
  TAttack& player = *g_FightField->ActionPlayer(Wolf().Slot);
  player.Start(1, Own().Slot);
  ASSERT_TRUE(player.Cast);
  player.Start(0, 0);
  EXPECT_EQ(player.Kind, 0);
  EXPECT_FALSE(player.Cast);
  Wolf().ActionId = 4242;  // no motion record
  player.Start(1, Own().Slot);
  ASSERT_TRUE(player.Cast);
  // Without a motion the cast is finished from the start, and the next Update returns the player
  // to idle.
  EXPECT_EQ(player.Cast->Finished, 1);
  EXPECT_EQ(player.Cast->Started, 0) << "nothing to draw";
  player.Update();
  EXPECT_EQ(player.Kind, 0);
  // Noted now, because after Stop the cell is empty and Wolf() would dereference a null pointer.
  const int wolfSlot = Wolf().Slot;
  player.Start(kLeaveAction, 0);
  EXPECT_EQ(player.Kind, kLeaveAction);
  EXPECT_EQ(Wolf().Fled, 1);
  EXPECT_TRUE(g_FightField->IsLeaving(wolfSlot));
  Receive(peer::RoundResultMessage({}));
  EXPECT_EQ(player.Kind, kLeaveAction) << "the round reset spares the leave";
  player.Stop();
  EXPECT_EQ(At(2, 1), nullptr) << "stopping the leave completes it";
  EXPECT_EQ(g_FightField->Fighter(wolfSlot)->Present, 0);
  Receive(peer::SupportFightersMessage(0, {Fighter(6, kWolf, 2, 4)}));
  ASSERT_NE(At(2, 4), nullptr);
  TAttack& next = *g_FightField->ActionPlayer(At(2, 4)->Slot);
  next.Start(1, Own().Slot);
  ASSERT_TRUE(next.Cast);
  g_FightField->ReplaceFighter(At(2, 4)->Slot);
  EXPECT_EQ(next.Kind, 0) << "a fighter taken off takes its action along";
  EXPECT_FALSE(next.Cast);
}

TEST_F(RoundPlaybackTest, TheEntryWalksInFromBehindItsCell) {
  peer::TFighterSpec own = Fighter(2, kOwnId, 3, 2, 3);
  own.HP = 50;
  peer::TFighterSpec wolf = Fighter(6, kWolf, 2, 1);
  wolf.HP = 0;
  // Sent directly and not through Fighting(), which would run the entry walk to its end before the
  // test could see it.
  Receive(peer::FightStartMessage(1, 0, {own, wolf}));
  manage.BattleModeReady();
  const TFightField::TCell& cell = *g_FightField->Cell(3, 2);
  TAttack& entry = *g_FightField->ActionPlayer(Own().Slot);
  ASSERT_EQ(entry.Kind, kEntryAction);
  EXPECT_EQ(Wolf().PoseGroupCode, 26) << "HP 0 enters lying";
  clock.Advance(16);
  g_FightField->AttackTick();
  // Distance is the sum of both axes. The first frame puts the player 80 pixels out; at 0.12
  // pixels per ms the next 500 ms bring him 60 closer, which leaves 20.
  EXPECT_EQ(std::abs(Own().ScreenX - cell.X) + std::abs(Own().ScreenY - cell.Y), 80);
  EXPECT_DOUBLE_EQ(Own().Speed, 0.12);
  clock.Advance(500);
  g_FightField->AttackTick();
  EXPECT_NEAR(std::abs(Own().ScreenX - cell.X) + std::abs(Own().ScreenY - cell.Y), 20, 2);
  EXPECT_LE(RunFrames(100), 100);
  EXPECT_EQ(Own().ScreenX, cell.X);
  EXPECT_EQ(Wolf().PoseGroupCode, 26) << "rest keeps HP 0 lying";
}

TEST_F(RoundPlaybackTest, ASpectatorSeesTheFightersPlacedAtOnce) {
  player.InFight = 4;
  Receive(peer::FightStartMessage(1, 0, {Fighter(6, kWolf, 2, 1)}));
  manage.BattleModeReady();
  // A single frame is enough: a walking entry would still be 80 pixels from the cell here, as the
  // test before shows, while the spectator sees the wolf on its cell.
  clock.Advance(16);
  g_FightField->AttackTick();
  ASSERT_NE(At(2, 1), nullptr);
  EXPECT_EQ(Wolf().ScreenX, g_FightField->Cell(2, 1)->X);
  EXPECT_EQ(Wolf().ScreenY, g_FightField->Cell(2, 1)->Y);
}

TEST_F(RoundPlaybackTest, AFighterDownFliesThreeHundredPixelsUpAndLeaves) {
  Fighting();
  const int32_t cellY = g_FightField->Cell(2, 1)->Y;
  const int slot = Wolf().Slot;
  Receive(peer::FighterDownMessage(2, 1));
  ASSERT_EQ(Wolf().FightMotion, 7);
  EXPECT_EQ(Wolf().PoseGroupCode, 26);
  struct TStep {
    int ms;
    int32_t rise;
  };
  // The ms are steps and the rise is the total so far. It grows by 0.24 pixels per ms: 120 after
  // 500, 240 after 1000, 288 after 1200. The 50 ms after the loop reach 300, where the fighter is
  // removed.
  const TStep rises[] = {{500, 120}, {500, 240}, {200, 288}};
  for (const TStep& step : rises) {
    clock.Advance(step.ms);
    g_FightField->AttackTick();
    ASSERT_NE(At(2, 1), nullptr);
    EXPECT_EQ(cellY - Wolf().ScreenY, step.rise) << step.ms;
  }
  clock.Advance(50);
  g_FightField->AttackTick();
  EXPECT_EQ(At(2, 1), nullptr) << "at 300 pixels the fighter leaves the field";
  EXPECT_EQ(g_FightField->Fighter(slot)->Present, 0);
}

TEST_F(RoundPlaybackTest, CastsThatEndWithoutHits) {
  Fighting();
  TSkillRecord heal;
  heal.Id = 10002;
  heal.Type = 2;
  heal.SpCost = 6;
  heal.EffectKind = 7;
  heal.TargetRule = 1;
  TSkillRecord attack;
  attack.Id = 10001;
  attack.Type = 1;
  attack.EffectKind = kHarm;
  TSkillRecord leave;
  leave.Id = 60041;
  leave.Type = 8;
  leave.EffectKind = 12;
  skillTable_.Load(datwriters::MakeSkillDat({heal, attack, leave}));
  struct TCase {
    std::string name;
    uint16_t kind;
    uint16_t action;
    bool leaves;
    uint16_t sp;
    std::vector<uint8_t> phases;  // as seen between frames; the last ends the cast at once
  };
  // The leave stands last because it ends the player's fight, after which Own() has nobody to
  // find.
  const TCase cases[] = {
      {"a heal without a hit motion ends once the caster is home",
       1,
       10002,
       false,
       40 - 6,
       {0, 1, 2}},
      {"the leave goes from its way out straight to its end and costs nothing",
       kLeaveAction,
       60041,
       true,
       40,
       {0, 1}},
  };
  for (const TCase& c : cases) {
    Receive(peer::RoundResultMessage({}));
    TFightHum& own = Own();
    const int slot = own.Slot;
    own.SP = 40;
    own.ActionId = c.action;
    own.Leads = 1;
    TAttack& player = *g_FightField->ActionPlayer(slot);
    player.Start(c.kind, slot);
    ASSERT_TRUE(player.Cast) << c.name;
    // The cost is taken by Start, before a frame has run: 40 - 6 = 34 for the heal.
    EXPECT_EQ(own.SP, c.sp) << c.name;
    std::vector<uint8_t> phases;
    for (int frame = 0; frame < 600 && player.Kind != 0; ++frame) {
      // Notes a phase when it differs from the last one noted, so a phase lasting many frames
      // appears once and one that passes within a frame is not seen.
      if (player.Cast && (phases.empty() || phases.back() != player.Cast->CastPhase) &&
          player.Cast->Started != 0) {
        phases.push_back(player.Cast->CastPhase);
      }
      clock.Advance(16);
      g_FightField->AttackTick();
    }
    EXPECT_EQ(player.Kind, 0) << c.name;
    EXPECT_EQ(phases, c.phases) << c.name;
    if (c.leaves) {
      EXPECT_EQ(own.Fled, 1);
      EXPECT_EQ(g_Player->InFight, 0) << "the player's own leave ends his fight";
    }
  }
}

class FighterStatesTest : public RoundPlaybackTest {
 protected:
  // Skills 30000 + group of each state group (byte 52), 40000 + group the dispels (kind 5),
  // 30501 a state of type 1 and 30502 one with a mark byte.
  FighterStatesTest() {
    std::vector<TSkillRecord> records;
    const auto add = [&](uint16_t id, uint8_t group, uint8_t effect, uint8_t type, uint8_t mark) {
      TSkillRecord r;
      r.Id = id;
      r.Byte52 = group;
      r.EffectKind = effect;
      r.Type = type;
      r.Byte106 = mark;
      records.push_back(r);
    };
    // The ids carry the group: 120 gives the state 30120 and its dispel 40120. The tests get the
    // group back as skill - 30000.
    for (const uint8_t group : {7, 120, 180, 172, 51, 52, 53, 55, 58, 59, 64, 80, 9}) {
      add(static_cast<uint16_t>(30000 + group), group, 0, 3, 0);
      add(static_cast<uint16_t>(40000 + group), group, 5, 3, 0);
    }
    add(30501, 7, 0, 1, 0);
    add(30502, 9, 0, 3, 4);
    skillTable_.Load(datwriters::MakeSkillDat(records));
  }
  // The wolf takes an effect of `skill` with one value of `kind`.
  void Take(uint16_t skill, uint8_t kind, int32_t value = 5, uint8_t result = 1) {
    // The assertion leaves just this helper, not the test that called it. The effect is queued on
    // the player and applied to cell (2, 1), where the wolf has to stand.
    ASSERT_TRUE(Own().AddEffect(skill, 1, Effect(2, 1, result, 0, {{kind, value, 1}}), memo));
    Own().ApplyEffectsAt(2, 1);
  }
};

TEST_F(FighterStatesTest, StateKindsFillTheirSlotsAndIcons) {
  Fighting();
  struct TCase {
    uint8_t kind;
    uint16_t skill;
    size_t slot;   // state slot, or 0
    size_t value;  // value state entry, or 0
    int32_t kept;  // the value state's value
  };
  // The value's kind selects the place, not the skill: 30009 goes to slot 4 under kind 236 and to
  // slot 5 under 224. Value states keep the 5 that Take sends, except under kinds 232 and 230,
  // which keep 0.
  const TCase cases[] = {
      {221, 30007, 2, 0, 0}, {222, 30120, 1, 0, 0}, {223, 30180, 3, 0, 0}, {236, 30009, 4, 0, 0},
      {224, 30009, 5, 0, 0}, {225, 30051, 0, 1, 5}, {226, 30052, 0, 2, 5}, {227, 30053, 0, 3, 5},
      {228, 30058, 0, 4, 5}, {229, 30059, 0, 5, 5}, {232, 30064, 0, 6, 0}, {230, 30053, 0, 7, 0},
      {233, 30064, 0, 8, 5},
  };
  for (const TCase& c : cases) {
    Wolf().States = {};
    Wolf().StatStates = {};
    Wolf().StateIcons = {};
    Wolf().StateIconCount = 0;
    Take(c.skill, c.kind);
    const std::string name = std::to_string(c.kind);
    if (c.slot != 0) {
      EXPECT_EQ(Wolf().States[c.slot].SkillId, c.skill) << name;
      EXPECT_EQ(Wolf().States[c.slot].Group, static_cast<uint8_t>(c.skill - 30000)) << name;
    } else {
      EXPECT_EQ(Wolf().StatStates[c.value].SkillId, c.skill) << name;
      EXPECT_EQ(Wolf().StatStates[c.value].Value, c.kept) << name;
    }
    EXPECT_EQ(Wolf().StateIcons[1], c.skill) << name;
    EXPECT_EQ(Wolf().StateIconCount, 1) << name;
  }
  EXPECT_EQ(Wolf().MarkState, 1) << "group 53 on kind 230 sets the mark state";
  Take(30009, 234);
  Take(30009, 235);
  EXPECT_EQ(Wolf().SpecialIcons[1], 30009);
  EXPECT_EQ(Wolf().SpecialIcons[2], 30009);
}

TEST_F(FighterStatesTest, DispelsByGroup) {
  Fighting();
  struct TCase {
    std::string name;
    uint8_t kind;
    uint16_t state;
    uint16_t dispel;
    bool cleared;
  };
  // A dispel looks at the group of the stored state: 40007 removes 30007, while 40009 leaves it.
  // Group 80 asks for no match and clears slot 2 unless the state there is of type 1.
  const TCase cases[] = {
      {"1..50 from slot 2", 221, 30007, 40007, true},
      {"101..170 from slot 1", 222, 30120, 40120, true},
      {"171..240 from slot 3", 223, 30180, 40180, true},
      {"another group keeps it", 221, 30007, 40009, false},
      {"51", 229, 30051, 40051, true},
      {"52", 226, 30052, 40052, true},
      {"53", 230, 30053, 40053, true},
      {"58", 232, 30058, 40058, true},
      {"59", 225, 30059, 40059, true},
      {"64", 233, 30064, 40064, true},
      {"80 clears slot 2", 221, 30007, 40080, true},
      {"80 spares a state of type 1", 221, 30501, 40080, false},
  };
  for (const TCase& c : cases) {
    Wolf().States = {};
    Wolf().StatStates = {};
    Wolf().StateIcons = {};
    Wolf().StateIconCount = 0;
    Take(c.state, c.kind);
    ASSERT_EQ(Wolf().StateIconCount, 1) << c.name;
    // The dispel is sent with a value of kind 25, which would add 5 to the planned hit if it were
    // treated as harm.
    const int32_t planned = Wolf().HitHP[1];
    Take(c.dispel, 25);
    EXPECT_EQ(Wolf().StateIconCount, c.cleared ? 0 : 1) << c.name;
    EXPECT_EQ(Wolf().HitHP[1], planned) << c.name << ": a dispel gives nothing out";
  }
  Wolf().StateFlag = 2;
  Take(30172, 223);
  Take(40172, 25);
  EXPECT_EQ(Wolf().StateFlag, 0) << "dispelling group 172 clears the flag";
}

TEST_F(FighterStatesTest, IconsHoldFiveAndPassTheMarkOn) {
  Fighting();
  TFightHum& wolf = Wolf();
  // Six different skills for five places: 30009 gets the last one and 30051 is dropped.
  for (const uint16_t skill : {30007, 30502, 30120, 30180, 30009, 30051})
    wolf.AddStateIcon(skill, 0);
  EXPECT_EQ(wolf.StateIconCount, 5) << "the sixth is refused";
  EXPECT_EQ(wolf.StateIcons[5], 30009);
  wolf.AddStateIcon(30007, 0);
  EXPECT_EQ(wolf.StateIconCount, 5);
  wolf.StateMark = 1;
  wolf.StateMarkSkill = 30007;
  // Removing the first icon moves the others down one place, so 30502 goes from 2 to 1. It is also
  // the skill with mark byte 4, which is why the mark goes to it; once it is gone no other icon
  // has a mark and both fields fall to 0.
  wolf.RemoveStateIcon(30007, 0);
  EXPECT_EQ(wolf.StateIconCount, 4);
  EXPECT_EQ(wolf.StateIcons[1], 30502);
  EXPECT_EQ(wolf.StateMark, 4) << "the mark passes to the next state that has one";
  EXPECT_EQ(wolf.StateMarkSkill, 30502);
  wolf.RemoveStateIcon(30502, 0);
  EXPECT_EQ(wolf.StateMark, 0);
  EXPECT_EQ(wolf.StateMarkSkill, 0);
  TFightHum& spare = *g_FightField->Fighters[0];
  spare.AddStateIcon(30007, 0);
  EXPECT_EQ(spare.StateIconCount, 0) << "the spare slot holds none";
}

TEST_F(FighterStatesTest, StatusMessagesSetAndRemoveByGroup) {
  Fighting();
  struct TCase {
    uint8_t group;
    uint16_t skill;
    uint8_t index;
    size_t slot;   // state slot, or 0
    size_t value;  // value state entry, or 0
  };
  // Groups 1 to 4 and 8 lead to one fixed state slot; group 5 is the value states, where the index
  // picks the entry.
  const TCase cases[] = {
      {2, 30120, 0, 1, 0}, {1, 30007, 0, 2, 0}, {3, 30180, 0, 3, 0},
      {8, 30009, 0, 4, 0}, {4, 30009, 0, 5, 0}, {5, 30059, 3, 0, 3},
  };
  for (const TCase& c : cases) {
    Receive(peer::FighterStatusMessage(2, 1, c.group, c.skill, c.index));
    const std::string name = std::to_string(c.group);
    if (c.slot != 0) {
      EXPECT_EQ(Wolf().States[c.slot].SkillId, c.skill) << name;
    } else {
      EXPECT_EQ(Wolf().StatStates[c.value].SkillId, c.skill) << name;
    }
    Receive(peer::FighterStatusMessage(2, 1, c.group, 0, c.index));
    EXPECT_EQ(c.slot != 0 ? Wolf().States[c.slot].SkillId : Wolf().StatStates[c.value].SkillId, 0)
        << name << ": skill 0 removes";
    EXPECT_EQ(Wolf().StateIconCount, 0) << name;
  }
  const auto before = Wolf().States;
  const auto values = Wolf().StatStates;
  // Group 0, group 9, value index 0 and index 9, an empty cell, and a message cut to 5 bytes: all
  // of them must leave states, values and icons as they were.
  const std::string ignored[] = {
      peer::FighterStatusMessage(2, 1, 0, 30007, 0),
      peer::FighterStatusMessage(2, 1, 9, 30007, 0),
      peer::FighterStatusMessage(2, 1, 5, 30059, 0),
      peer::FighterStatusMessage(2, 1, 5, 30059, 9),
      peer::FighterStatusMessage(1, 1, 1, 30007, 0),
      peer::FighterStatusMessage(2, 1, 1, 30007, 0).substr(0, 5),
  };
  for (const std::string& m : ignored) {
    Receive(m);
    EXPECT_EQ(Wolf().StateIconCount, 0);
    for (size_t n = 1; n <= 5; ++n) EXPECT_EQ(Wolf().States[n].SkillId, before[n].SkillId);
    for (size_t n = 1; n <= 8; ++n) EXPECT_EQ(Wolf().StatStates[n].SkillId, values[n].SkillId);
  }
  Receive(peer::FighterStatusMessage(2, 1, 6, 30009, 0));
  EXPECT_EQ(Wolf().SpecialIcons[1], 30009);
  Receive(peer::FighterStatusMessage(2, 1, 5, 30055, 7));
  EXPECT_EQ(Wolf().StateFlag, 1);
  // 30172 is itself not stored: it clears the flag and value entry 7, and slot 3 stays empty.
  Receive(peer::FighterStatusMessage(2, 1, 3, 30172, 0));
  EXPECT_EQ(Wolf().StateFlag, 0) << "172 cancels the value state of group 55";
  EXPECT_EQ(Wolf().StatStates[7].SkillId, 0);
  EXPECT_EQ(Wolf().States[3].SkillId, 0);
}

}  // namespace
}  // namespace round_playback_test
}  // namespace testing_support
