// The hit side of a cast on a full field: which fighters an area rule strikes, the motion each
// struck fighter plays and whether it shows its results, misses and the moments HP changes
// become visible; the cast camera, the zoom and the screen effects; the hit numbers' hop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/RE_Skill.h"
#include "fight_fixture.h"
#include "graphics/CY_WMG.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/DZ_Game.h"
#include "sound/QvOggPlayer.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "soundwriters/sound_writers.h"
#include "world/AC_Skill.h"

namespace testing_support {
namespace hit_side_test {
namespace {

using Cell = std::pair<int, int>;
using peer::TActionSpec;
using peer::TEffectSpec;

// FullField's wolves never get this skill by themselves. A test writes it into a fighter's States
// entry, and its record in the skill table then leads PrepareHits to kStateMotion.
constexpr uint16_t kStateSkill = 20005;
constexpr uint16_t kStateMotion = 60021;
constexpr uint16_t kStillSkill = 20011;  // effect kind 11

// The result points into the vector, so a push_back or reassignment can leave it dangling; edit
// the record first, or copy it before growing the vector. An id that is not there gives null, and
// the callers dereference without a check, so they may ask only for ids the sample motions hold.
CH_TMotionInfo_RunTime* FindMotion(std::vector<CH_TMotionInfo_RunTime>& motions, uint16_t id) {
  for (auto& m : motions)
    if (m.MotionId == id) return &m;
  return nullptr;
}

// Gives each test its own motion and skill tables, put in place of the globals the fight code
// reads. Tests take one of two ways: FullField, then a TRE_Skill filled by CastOn and driven by
// hand (MarkStruck, PrepareHits), or FullField, then a round result through Receive and ticks of
// the fake clock. The fixtures below build on it and reload the motion table with edited records.
class HitSideTest : public FightTest {
 protected:
  HitSideTest() : motions_(g_MotionSkill, &motionTable_), skills_(FSkill, &skillTable_) {
    LoadMotions(datwriters::SampleMotions());
    TSkillRecord attack;
    attack.Id = 10001;
    attack.Type = 1;
    attack.EffectKind = 1;
    // Copied while the record is still a plain attack, so 11075 differs from 10001 by its id alone
    // in the skill table. What sets it apart is its motion record, which the camera tests edit.
    TSkillRecord cut = attack;
    cut.Id = 11075;
    TSkillRecord heal;
    heal.Id = 10002;
    heal.Type = 2;
    heal.EffectKind = 7;
    heal.TargetRule = 1;
    TSkillRecord state;
    state.Id = kStateSkill;
    state.Type = 2;
    state.EffectKind = 3;
    state.MotionId = kStateMotion;
    TSkillRecord still = attack;
    still.Id = kStillSkill;
    still.EffectKind = 11;
    skillTable_.Load(datwriters::MakeSkillDat({attack, cut, heal, state, still}));
  }
  // The records go through the file format and the real reader rather than straight into the
  // table, so a change to a record counts only when it is made before this call. A failed ASSERT
  // here leaves this helper alone; the constructor or test that called it runs on with the failure
  // recorded.
  void LoadMotions(const std::vector<CH_TMotionInfo_RunTime>& motions) {
    ASSERT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm(motions)));
  }

  // The player on (4, 4) and a wolf of 80 HP on every other place.
  void FullField() {
    std::vector<peer::TFighterSpec> fighters;
    for (uint8_t row = 1; row <= 4; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        peer::TFighterSpec f = row == 4 && column == 4 ? Fighter(2, kOwnId, row, column, 3)
                                                       : Fighter(6, kWolf, row, column);
        // Outside the choice above, so the player gets 80 HP as well as the wolves.
        f.MaxHP = f.HP = 80;
        fighters.push_back(f);
      }
    }
    Receive(peer::FightStartMessage(1, 0, fighters));
    manage.BattleModeReady();
    // 200 frames of 16 ms are 3.2 seconds of fake time, spent before a test looks at the field, so
    // that the start of the battle does not mix with the cast under test. A second call starts a
    // new battle, and changes made to the old fighters have to be made again after it.
    for (int frame = 0; frame < 200; ++frame) {
      clock.Advance(16);
      g_FightField->AttackTick();
    }
  }
  std::set<Cell> Struck() const {
    std::set<Cell> cells;
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      // Slots count from 1. An empty or absent slot is passed over, and the set orders by cell, so
      // the expected cells can be listed without regard to slot numbers.
      const TFightHum* f = g_FightField->Fighter(slot);
      if (f && f->Present != 0 && f->Struck != 0) cells.insert({f->Row, f->Col});
    }
    return cells;
  }
  void ClearStruck() {
    for (int slot = 1; slot <= kFightSlots; ++slot) g_FightField->Fighter(slot)->Struck = 0;
  }
  // A cast of `skill` by the player on the fighter at `target`, set up but not begun.
  void CastOn(TRE_Skill& cast, Cell target, uint16_t skill = 10001) {
    cast.AttackerSlot = At(4, 4)->Slot;
    cast.AttackerSide = At(4, 4)->Side;
    cast.TargetSlot = At(target.first, target.second)->Slot;
    cast.TargetSide = At(target.first, target.second)->Side;
    cast.SkillId = skill;
    cast.MotionIndex = motionTable_.IndexOfId(skill);
    const CH_TMotionInfo_RunTime* record = motionTable_.Find(skill);
    cast.HitMotionId = record ? record->HitMotionId : 0;
    cast.HitMotionIndex = motionTable_.IndexOfId(cast.HitMotionId);
  }
  // Looks after the tick, and a field on which no action has begun counts as idle too. A caller
  // that needs proof that the round ran must therefore check a result as well. The default limit
  // of 600 frames is 9.6 seconds of fake time; false means that some slot was still acting at the
  // end.
  bool RunUntilIdle(int most = 600) {
    for (int frame = 0; frame < most; ++frame) {
      clock.Advance(16);
      g_FightField->AttackTick();
      bool idle = true;
      for (int slot = 1; slot <= kFightSlots; ++slot)
        if (g_FightField->ActionPlayer(slot)->Kind != 0) idle = false;
      if (idle) return true;
    }
    return false;
  }
  static TActionSpec Action(uint8_t row, uint8_t column, uint16_t action,
                            std::vector<TEffectSpec> effects) {
    TActionSpec a;
    a.Row = row;
    a.Column = column;
    a.Action = action;
    a.Effects = std::move(effects);
    return a;
  }
  static TEffectSpec Hit(uint8_t row, uint8_t column, int32_t hp, uint8_t result = 1) {
    TEffectSpec e;
    e.Row = row;
    e.Column = column;
    e.Result = result;
    // With an hp of 0 the effect carries no value entry at all, which is how the dodge test builds
    // its result. Otherwise the amount is taken off the fighter: 30 leaves a wolf 50 of its 80 HP.
    if (hp != 0) e.Values = {{25, hp, 1}};
    return e;
  }

  // Both tables are declared ahead of the guards that put them into the globals. Members are
  // destroyed in reverse order, so the guards go first and the tables outlive them.
  CH_TMotionSkill motionTable_;
  TFSkill skillTable_;

 private:
  ScopedGlobal<CH_TMotionSkill*> motions_;
  ScopedGlobal<TFSkill*> skills_;
};

TEST_F(HitSideTest, AreaRulesMarkTheirCellsOnAFullField) {
  FullField();
  struct TCase {
    std::string name;
    uint8_t rule;
    Cell target;
    std::vector<Cell> down;  // fighters at 0 HP
    std::set<Cell> struck;
  };
  // Rows 1 and 2 form one side and rows 3 and 4 the other, with 2 and 3 as the front rows that
  // face each other. This is why rule 1 pairs (3, 3) with (4, 3) behind it. MarkStruck does not
  // ask whose side the target is on: rule 7 aimed at (3, 1) marks all of the caster's own side,
  // the caster on (4, 4) included.
  const TCase cases[] = {
      {"rule 0: the target", 0, {2, 2}, {}, {{2, 2}}},
      {"rule 0: a dead target is not struck", 0, {2, 2}, {{2, 2}}, {}},
      {"rule 1, back row: the front fighter unchecked", 1, {1, 2}, {{2, 2}}, {{1, 2}, {2, 2}}},
      {"rule 1, back row: nothing when the target does not qualify", 1, {1, 2}, {{1, 2}}, {}},
      {"rule 1, front row: the one behind must qualify", 1, {2, 2}, {{1, 2}}, {{2, 2}}},
      {"rule 1, front row", 1, {3, 3}, {}, {{3, 3}, {4, 3}}},
      {"rule 2: three of the row", 2, {2, 2}, {}, {{2, 1}, {2, 2}, {2, 3}}},
      {"rule 2: the edge column", 2, {2, 4}, {}, {{2, 3}, {2, 4}}},
      {"rule 3: and the other row's column", 3, {1, 1}, {}, {{1, 1}, {1, 2}, {2, 1}}},
      {"rule 4: the whole row but the dead", 4, {3, 1}, {{3, 2}}, {{3, 1}, {3, 3}, {3, 4}}},
      {"rule 5, front row: and three behind", 5, {2, 2}, {}, {{2, 2}, {1, 1}, {1, 2}, {1, 3}}},
      {"rule 5, back row: the target alone", 5, {1, 2}, {}, {{1, 2}}},
      {"rule 6: three columns of both rows", 6, {1, 4}, {}, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}},
      {"rule 7: the target's side",
       7,
       {3, 1},
       {},
       {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}},
  };
  for (const TCase& c : cases) {
    ClearStruck();
    // The field is built once for all cases, so the marks and the dead of the previous case have
    // to be undone before this one takes its own fighters down.
    for (int slot = 1; slot <= kFightSlots; ++slot) g_FightField->Fighter(slot)->HP = 80;
    for (const Cell& d : c.down) At(d.first, d.second)->HP = 0;
    // The rule is read from the attacking fighter, not from the cast or the skill record, so it
    // has to be set before MarkStruck.
    At(4, 4)->AreaRule = c.rule;
    TRE_Skill cast;
    CastOn(cast, c.target);
    cast.MarkStruck();
    EXPECT_EQ(Struck(), c.struck) << c.name;
  }
  ClearStruck();
  At(4, 4)->AreaRule = 0;
  At(2, 2)->HP = 0;
  TRE_Skill raise;
  CastOn(raise, {2, 2});
  // Changed after CastOn, so the cast keeps the motion fields of 10001 and differs from the
  // earlier dead-target case by its skill id.
  raise.SkillId = 15244;
  raise.MarkStruck();
  EXPECT_EQ(Struck(), (std::set<Cell>{{2, 2}})) << "skill 15244 strikes a dead target";
  ClearStruck();
  At(2, 2)->Waiting = 1;
  At(2, 1)->HP = 80;
  At(4, 4)->AreaRule = 2;
  TRE_Skill waiting;
  CastOn(waiting, {2, 1});
  waiting.MarkStruck();
  EXPECT_EQ(Struck(), (std::set<Cell>{{2, 1}})) << "a fighter waiting to join is never struck";
}

TEST_F(HitSideTest, HitMotionsAndWhetherResultsShowByTable) {
  FullField();
  TNpcRecord still = FightTest::NpcRecord(kWolf);
  // These two fields together make the creature one that stands still. PrepareHits then replaces
  // the record's hit motion with 60011, except under effect kind 11.
  still.Byte34 = 1;
  still.DirectionScheme = 2;
  // The fields with defaults describe a plain hit, so a case names just what it changes. The
  // expected motion and shows have no default and belong in each case.
  struct TCase {
    std::string name;
    uint16_t skill = 10001;
    uint8_t guarding = 0;
    uint32_t guardMotion = 0;
    uint8_t stateGroup = 0;
    uint8_t switchA = 0;
    uint8_t switchB = 0;
    bool noCastMotion = false;
    bool stands = false;
    uint8_t dodged = 0;
    uint32_t motion;
    uint8_t shows;
  };
  const TCase cases[] = {
      {.name = "a plain hit plays the record's hit motion", .motion = 60001, .shows = 1},
      {.name = "a guard of 60031 keeps its motion and shows nothing",
       .guarding = 1,
       .guardMotion = 60031,
       .motion = 60031,
       .shows = 0},
      {.name = "a guard with a state plays the state's motion",
       .guarding = 1,
       .guardMotion = 60021,
       .stateGroup = 104,
       .motion = kStateMotion,
       .shows = 1},
      {.name = "a state of group 101 hides the results",
       .stateGroup = 101,
       .motion = kStateMotion,
       .shows = 0},
      {.name = "a state under the second switch plays 15090",
       .stateGroup = 104,
       .switchB = 1,
       .motion = 15090,
       .shows = 0},
      {.name = "the first switch plays 15996", .switchA = 1, .motion = 15996, .shows = 0},
      {.name = "no hit motion in the record and no state",
       .noCastMotion = true,
       .motion = 0,
       .shows = 1},
      {.name = "a creature that stands still plays 60011",
       .stands = true,
       .motion = 60011,
       .shows = 1},
      {.name = "effect kind 11 keeps the standing creature's motion",
       .skill = kStillSkill,
       .stands = true,
       .motion = 60001,
       .shows = 0},
      {.name = "a dodge shows nothing", .dodged = 1, .motion = 60001, .shows = 0},
  };
  for (const TCase& c : cases) {
    // Loaded after the wolves were placed, so the standing cases hold only while the creature's
    // record is looked up during the cast and not remembered from the start of the battle.
    npcs.Load(datwriters::MakeNpcDat({c.stands ? still : FightTest::NpcRecord(kWolf)}));
    TFightHum& wolf = *At(2, 2);
    TFightHum& own = *At(4, 4);
    wolf.Struck = 1;
    wolf.Guarding = c.guarding;
    wolf.HitMotionId = c.guardMotion;
    // A state is held as its group and the skill that caused it. With group 104 the entry is {104,
    // 20005, 0}, and the skill record of 20005 leads to motion 60021. Group 0 goes with skill 0,
    // which clears the state left by the case before.
    wolf.States[1] = {c.stateGroup, c.stateGroup != 0 ? kStateSkill : uint16_t{0}, 0};
    wolf.DodgedBy.fill(0);
    // DodgedBy sits on the struck fighter and is indexed by the attacker's slot, while ShowsHit
    // below sits on the cast and is indexed by the struck fighter's slot. Mixing up the two
    // indexes would read another fighter's entry.
    wolf.DodgedBy[own.Slot] = c.dodged;
    own.SwitchMotionA = c.switchA;
    own.SwitchMotionB = c.switchB;
    own.AreaRule = 0;
    TRE_Skill cast;
    CastOn(cast, {2, 2}, c.skill);
    if (c.noCastMotion) {
      // A cast without a hit motion is a case of its own, so the id is cleared on purpose here. In
      // the branch below, a skill that has no hit motion in the table is given 60001 with the
      // matching index; without it that case would silently test the missing motion instead.
      cast.HitMotionId = 0;
    } else if (cast.HitMotionId == 0) {
      cast.HitMotionId = 60001;
      cast.HitMotionIndex = motionTable_.IndexOfId(60001);
    }
    cast.PrepareHits();
    EXPECT_EQ(wolf.HitMotionId, c.motion) << c.name;
    EXPECT_EQ(wolf.StruckBy, own.Slot) << c.name;
    EXPECT_EQ(cast.ShowsHit[wolf.Slot], c.shows) << c.name;
  }
}

TEST_F(HitSideTest, OwnSideHitsOnlyForOwnSideTargetRules) {
  FullField();
  struct TCase {
    std::string name;
    uint16_t skill;
    bool prepared;
  };
  const TCase cases[] = {
      {"a heal (rule 1) on the own side", 10002, true},
      {"an attack (rule 0) on the own side skips the fighter", 10001, false},
  };
  for (const TCase& c : cases) {
    TFightHum& mate = *At(3, 3);
    // Struck is set by hand, bypassing MarkStruck, so the case tests PrepareHits' own check of
    // sides. StruckBy starts at 0, which is no slot, and any other value afterwards shows that the
    // fighter was prepared.
    mate.Struck = 1;
    mate.StruckBy = 0;
    mate.HitMotionId = 0;
    TRE_Skill cast;
    CastOn(cast, {3, 3}, c.skill);
    // Both skills get the same hit motion, so the different outcomes come from their skill
    // records: the heal has target rule 1, the attack has none set.
    cast.HitMotionId = 60001;
    cast.HitMotionIndex = motionTable_.IndexOfId(60001);
    cast.PrepareHits();
    EXPECT_EQ(mate.StruckBy != 0, c.prepared) << c.name;
    EXPECT_EQ(mate.HitMotionId, c.prepared ? 60001u : 0u) << c.name;
  }
}

// The HP of the struck wolf at each change while the round plays.
class HitModeTest : public HitSideTest {
 protected:
  // Plays one round in which the player takes 30 HP from the wolf on (2, 4), and returns its HP at
  // the start and after each frame that changed it. Changes within one frame merge into one entry,
  // which is how hits shown together are told from hits shown one by one.
  std::vector<int32_t> PlayAttack(uint8_t mode) {
    std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
    CH_TMotionInfo_RunTime& attack = *FindMotion(motions, 10001);
    attack.HitMode = mode;
    attack.HitCount = 3;
    // Hits are numbered from 1, so entry 0 is a filler. Each entry holds a moment and a
    // percentage, and the percentages add up to 100. Of 30 HP they are 9.9, 9.9 and 10.2, seen as
    // three steps of 10: 80, 70, 60, 50.
    attack.Hits = {{}, {140, 33}, {240, 33}, {340, 34}};
    LoadMotions(motions);
    FullField();
    Receive(peer::RoundResultMessage({Action(4, 4, 10001, {Hit(2, 4, 30)})}));
    std::vector<int32_t> seen{At(2, 4)->HP};
    for (int frame = 0; frame < 600; ++frame) {
      clock.Advance(16);
      g_FightField->AttackTick();
      if (At(2, 4)->HP != seen.back()) seen.push_back(At(2, 4)->HP);
    }
    return seen;
  }
};

TEST_F(HitModeTest, ModeTwoShowsEachHitAtItsOwnMoment) {
  EXPECT_EQ(PlayAttack(2), (std::vector<int32_t>{80, 70, 60, 50}));
  EXPECT_EQ(At(2, 4)->HitMarked[3], 1);
  EXPECT_EQ(g_FightField->LastShownHp[At(2, 4)->Slot], 50);
}

TEST_F(HitModeTest, ModeOneShowsEveryHitTogether) {
  EXPECT_EQ(PlayAttack(1), (std::vector<int32_t>{80, 50}));
  // The HP fell in a single step, yet each of the three hits still has to be flagged as shown.
  for (size_t j = 1; j <= 3; ++j) EXPECT_EQ(At(2, 4)->HitShown[j], 1) << j;
}

// A round with the voice packs and the voice files in the game folder and a sound output: the
// battle cries of the hit step are heard on the voice player. Nothing mixes the output, so a
// voice that started keeps playing for the whole round and every play takes a voice of its own.
class BattleCryTest : public HitSideTest {
 protected:
  // Two cries are equal when both frame and name match, so comparing lists checks the timing too.
  // PrintTo is found by gtest and puts the name and frame into a failure message.
  struct TCry {
    int Frame;
    std::string Name;
    bool operator==(const TCry&) const = default;
    friend void PrintTo(const TCry& cry, std::ostream* out) {
      *out << cry.Name << " on frame " << cry.Frame;
    }
  };
  static constexpr const char* kDeathCry = "voice\\2007_bt01.ogg";

  BattleCryTest() {
    // The hit lands some frames after the hits begin.
    std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
    FindMotion(motions, 10001)->Hits[1].Moment = 140;
    LoadMotions(motions);
    TNpcRecord wolf = FightTest::NpcRecord(kWolf);
    wolf.Voice = 7;  // its cries are "2007..."
    npcs.Load(datwriters::MakeNpcDat({wolf}));
    std::vector<picwriters::Member> odd;
    // Each cry exists twice: as a playable clip inside the pack and as a loose file in the voice
    // folder. The loose file holds just an "x", enough for a check that the file exists but no Ogg
    // stream.
    for (const std::string name : {"2007_bt01", "1001_bt51", "1001_bt52", "1001_bt53"}) {
      odd.push_back({name + ".ogg", soundwriters::MakeOggClip(
                                        1, 22050, soundwriters::Sine(1, 22050, 2205, 440, 9000))});
      folder.Write("voice/" + name + ".ogg", "x");
    }
    folder.Write("Data/odd.dat", picwriters::MakePack(odd));
    // The pack has to be written before it is opened, and OddWmg and the null audio device have to
    // be in place before InitSound. With that device the test needs no sound hardware.
    oddPack_ = TCY_WmgData::Create("Data\\odd.dat");
    OddWmg = oddPack_.get();
    form_.AudioFactory = [] { return platform::MakeNullAudioDevice(); };
    InitSound();
  }
  ~BattleCryTest() override {
    // A destructor's body runs before its members are destroyed, so the sound is shut down while
    // the form and the pack are still alive.
    FreeSound();
    SoundReady = 0;
  }

  // Plays a plain attack of the player on the wolf at (2, 4) that takes `hp` of its 80, the
  // kill cry's roll scripted as `roll`; the cries started, each with the frame it started on.
  std::vector<TCry> PlayRound(int32_t hp, uint32_t roll) {
    FullField();
    hitFrame = -1;
    At(4, 4)->BodyType = 1;  // the attacker's cries are "1001..."
    Receive(peer::RoundResultMessage({Action(4, 4, 10001, {Hit(2, 4, hp)})}));
    // Scripted last, after the battle and the round are set up, so that a random draw made during
    // set-up cannot use up the value meant for the kill cry.
    clock.ScriptRandom({roll});
    std::vector<TCry> cries;
    // A cry is counted on the frame its voice goes from silent to playing. The flags start at
    // false, so a voice still sounding from an earlier round would be reported on frame 0; a test
    // that plays several rounds must stop the voices in between.
    std::vector<bool> playing(OggPlayer->Voices.size());
    int32_t hpBefore = At(2, 4)->HP;
    for (int frame = 0; frame < 600; ++frame) {
      clock.Advance(16);
      g_FightField->AttackTick();
      // Checked before the voices of the same frame, so a cry that starts with the hit carries the
      // same frame number as hitFrame. Should the HP change more than once, the last change is
      // kept.
      if (At(2, 4)->HP != hpBefore) {
        hitFrame = frame;
        hpBefore = At(2, 4)->HP;
      }
      for (size_t v = 0; v < playing.size(); ++v) {
        const TAudioOggMemStream& voice = *OggPlayer->Voices[v];
        if (voice.Playing() && !playing[v]) cries.push_back({frame, voice.VoiceName});
        playing[v] = voice.Playing();
      }
    }
    return cries;
  }

  int hitFrame = -1;  // the frame the wolf's HP changed on

 private:
  // The display factory returns null, so the form has no window to draw to.
  TForm1 form_{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  std::unique_ptr<TCY_WmgData> oddPack_;
  // Sets OddWmg to null first; the constructor's body then points it at the pack. Declared after
  // the pack, this guard is destroyed before it.
  ScopedGlobal<TCY_WmgData*> odd_{OddWmg, nullptr};
};

TEST_F(BattleCryTest, AFighterThatSurvivesItsHitCriesOutOnNoFrame) {
  // A draw of 4 would bring a kill cry if the wolf died, as the next test shows, so the silence
  // here comes from its survival. The check of hitFrame below makes sure a hit landed at all.
  EXPECT_EQ(PlayRound(30, 4), std::vector<TCry>{});
  EXPECT_EQ(At(2, 4)->HP, 50);
  EXPECT_GT(hitFrame, 0);
}

TEST_F(BattleCryTest, AKillingHitPlaysTheDeathCryOnceOnTheFrameItIsShown) {
  struct TCase {
    uint32_t roll;  // the roll is this plus 1
    std::string killCry;
  };
  // The draws become rolls 5, 40 and 41: the first lies in the range of _bt53, the second is the
  // last roll that gives _bt51, and the third is the first without a kill cry. The wolf's own
  // death cry is expected in all three cases.
  const TCase cases[] = {{4, "voice\\1001_bt53.ogg"}, {39, "voice\\1001_bt51.ogg"}, {40, ""}};
  for (const TCase& c : cases) {
    const std::vector<TCry> cries = PlayRound(80, c.roll);
    ASSERT_EQ(At(2, 4)->HP, 0) << c.roll;
    std::vector<TCry> expected;
    // Cries of one frame are listed by voice number, not by when they began within the frame, so
    // the attacker's cry is expected on a lower voice than the wolf's.
    if (!c.killCry.empty()) expected.push_back({hitFrame, c.killCry});
    expected.push_back({hitFrame, kDeathCry});
    EXPECT_EQ(cries, expected) << c.roll;
    StopVoices();
  }
}

TEST_F(HitSideTest, ADodgeShowsMissOverTheStruckFighterAndChangesNothing) {
  FullField();
  Receive(peer::RoundResultMessage({Action(4, 4, 10001, {Hit(2, 4, 0, 0)})}));
  bool missed = false;
  for (int frame = 0; frame < 600; ++frame) {
    clock.Advance(16);
    g_FightField->AttackTick();
    // The flag stays set once the text was seen. A look at the list after the last frame could
    // come too late, when the number is already gone.
    for (const auto& n : At(4, 4)->Numbers) missed = missed || n->Text == "Miss";
  }
  EXPECT_TRUE(missed) << "on the attacker's list";
  EXPECT_EQ(At(2, 4)->HP, 80);
}

TEST_F(HitSideTest, EveryStruckFighterReturnsBeforeTheCastEnds) {
  FullField();
  At(4, 4)->AreaRule = 4;
  Receive(peer::RoundResultMessage(
      {Action(4, 4, 10001, {Hit(2, 1, 5), Hit(2, 2, 5), Hit(2, 3, 5), Hit(2, 4, 5)})}));
  // The marks are there as soon as the message is taken in, before any tick. Checking them here
  // also shows that the Struck values of 0 below are the result of the return and not of a round
  // that never started.
  ASSERT_EQ(Struck().size(), 4u);
  ASSERT_TRUE(RunUntilIdle());
  for (int column = 1; column <= 4; ++column) {
    const TFightHum& f = *At(2, column);
    EXPECT_EQ(f.Struck, 0) << column;
    EXPECT_EQ(f.MotionB.Motion.Finished, 1) << column;
    EXPECT_EQ(f.ScreenX, g_FightField->Cell(2, column)->X) << column;
    EXPECT_EQ(f.HP, 75) << column;
  }
}

TEST_F(HitSideTest, SelfResultsShowWhenTheLeadersWayOutEnds) {
  FullField();
  TFightHum& mate = *At(3, 3);
  // Placed on a fighter that has no part in the action: (4, 4) strikes (2, 4), while this result
  // waits on (3, 3). Its last 1 marks it as pending and must be back at 0 once the 7 HP are shown.
  mate.SelfResult = {25, 7, 1, 1};
  const int32_t before = mate.HP;
  Receive(peer::RoundResultMessage({Action(4, 4, 10001, {Hit(2, 4, 5)})}));
  bool shown = false;
  int frames = 0;
  // The count goes up after the frame that shows the result as well, so it equals the ticks run.
  // More than 10 therefore means the eleventh tick at the earliest, 176 ms into the round.
  for (; frames < 600 && !shown; ++frames) {
    clock.Advance(16);
    g_FightField->AttackTick();
    shown = mate.HP != before;
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(mate.HP, before - 7);
  EXPECT_EQ(mate.SelfResult.Pending, 0);
  ASSERT_FALSE(mate.Numbers.empty());
  EXPECT_EQ(mate.Numbers.back()->Text, "7");
  EXPECT_GT(frames, 10) << "not before the caster has walked out";
}

TEST_F(HitSideTest, TheKnockOffSkillTakesItsStruckFightersOffTheField) {
  std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
  // A copy, not a reference: the push_back below may move the vector's records, and the new entry
  // needs its own id while 10001 stays as it was.
  CH_TMotionInfo_RunTime knock = *FindMotion(motions, 10001);
  knock.MotionId = 10008;
  motions.push_back(knock);
  LoadMotions(motions);
  TSkillRecord attack;
  attack.Id = 10008;
  attack.Type = 1;
  attack.EffectKind = 1;
  skillTable_.Load(datwriters::MakeSkillDat({attack}));
  FullField();
  Receive(peer::RoundResultMessage({Action(4, 4, 10008, {Hit(2, 4, 5)})}));
  const bool idle = RunUntilIdle();
  ASSERT_TRUE(idle) << "the caster goes home without its target";
  EXPECT_EQ(At(2, 4), nullptr);
  EXPECT_NE(At(4, 4), nullptr);
}

TEST_F(HitSideTest, HeldEquipmentChangesOnlyForSlotsOneToSix) {
  FullField();
  TFightHum& own = *At(4, 4);
  own.Kind = 1;
  TRE_Skill cast;
  CastOn(cast, {2, 2});
  player.Equip[2].ItemId = kTrainingItem;
  // Each slot is marked as pending, so a call for a slot outside the range cannot pass merely
  // because nothing was waiting there.
  own.EquipPending.fill(1);
  for (const int slot : {0, 7, -1}) cast.ApplyEquipChange(slot, own.Slot);
  EXPECT_EQ(player.Equip[2].ItemId, kTrainingItem) << "slots outside 1..6 change nothing";
  own.EquipPendingItem[2] = kWeapon;
  cast.ApplyEquipChange(2, own.Slot);
  EXPECT_EQ(own.EquipPending[2], 0);
  EXPECT_EQ(own.EquipPendingItem[2], 0);
  EXPECT_EQ(player.Equip[2].ItemId, 0) << "the worn item taken off before the new one goes on";
  EXPECT_EQ(own.EquipPending[3], 1) << "the weapon waits for the caster's own return";
}

TEST_F(HitSideTest, TheFadeFillsBlackByItsLevel) {
  FullField();
  struct TCase {
    uint8_t on;
    uint8_t level;
    uint16_t pixel;
  };
  // The level is how much of the picture remains: 255 leaves it as it is and 0 makes it black.
  // With the fade off, the level is ignored even at 0. The first and last pixels are compared to
  // show that the fill covers the whole screen.
  const TCase cases[] = {{1, 255, 0xFFFF}, {1, 0, 0x0000}, {0, 0, 0xFFFF}};
  for (const TCase& c : cases) {
    std::vector<uint16_t> pixels(800 * 600, 0xFFFF);
    g_FightField->FadeOn = c.on;
    g_FightField->FadeLevel = c.level;
    // The last value is the length of a row in bytes: 800 pixels of 2 bytes each.
    g_FightField->DrawFade(TDrawTarget{pixels.data(), 800, 600, 1600});
    EXPECT_EQ(pixels[0], c.pixel) << int{c.level};
    EXPECT_EQ(pixels[800 * 600 - 1], c.pixel) << int{c.level};
  }
  std::vector<uint16_t> pixels(800 * 600, 0xFFFF);
  g_FightField->FadeOn = 1;
  g_FightField->FadeLevel = 128;
  g_FightField->DrawFade(TDrawTarget{pixels.data(), 800, 600, 1600});
  EXPECT_GT(pixels[300 * 800 + 400], 0x0000);
  EXPECT_LT(pixels[300 * 800 + 400], 0xFFFF) << "half dark";
}

TEST(CrySuffixTest, DodgeAndKillCriesByRoll) {
  // The values sit on the edges of the ranges: 1 to 20, 21 to 60 and 61 to 100 for a dodge. A kill
  // has a silent range as well, since a roll above 40 gives an empty suffix.
  const std::pair<uint32_t, std::string> dodges[] = {{1, "_bt23"},  {20, "_bt23"}, {21, "_bt22"},
                                                     {60, "_bt22"}, {61, "_bt21"}, {100, "_bt21"}};
  for (const auto& [roll, suffix] : dodges) EXPECT_EQ(DodgeCrySuffix(roll), suffix) << roll;
  const std::pair<uint32_t, std::string> kills[] = {{10, "_bt53"}, {11, "_bt52"}, {25, "_bt52"},
                                                    {40, "_bt51"}, {41, ""},      {100, ""}};
  for (const auto& [roll, suffix] : kills) EXPECT_EQ(KillCrySuffix(roll), suffix) << roll;
}

// A cast asks whether cries are available and whether a voice file is there on every step of
// its hits; it gets the folder's own answers, a name found without regard to case, and a
// folder changed during the cast is seen by the next cast.
TEST(CastFolderFactsTest, TheFolderAnswersOncePerCast) {
  TempFolder folder(true);
  const std::string cry = "voice\\001_bt01.ogg";
  struct TLayout {
    std::vector<std::string> files;
    bool cries;
    bool voice;
  };
  // The two answers are independent: the pack alone decides whether cries are available, and a
  // voice file is found even without the pack. The fourth layout repeats the third in other letter
  // case and must give the same answers.
  const TLayout layouts[] = {
      {{}, false, false},
      {{"data/odd.dat"}, true, false},
      {{"data/odd.dat", "voice/001_bt01.ogg"}, true, true},
      {{"Data/odd.dat", "VOICE/001_BT01.OGG"}, true, true},
      {{"voice/001_bt01.ogg"}, false, true},
  };
  for (const TLayout& layout : layouts) {
    // Emptied for each layout, because files left from the one before would answer for it. The
    // facts object is new each time as well, since it keeps the answers it has given.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    for (const std::string& file : layout.files) folder.Write(file, "x");
    TCastFolderFacts facts;
    // Compared with the uncached function as well as with the table, so the remembered answers
    // cannot drift away from what the rest of the game sees.
    EXPECT_EQ(facts.CriesAvailable(), CriesAvailable()) << layout.files.size();
    EXPECT_EQ(facts.CriesAvailable(), layout.cries) << layout.files.size();
    EXPECT_EQ(facts.FileExists(cry), GameFileExists(cry)) << layout.files.size();
    EXPECT_EQ(facts.FileExists(cry), layout.voice) << layout.files.size();
  }

  std::filesystem::remove_all(folder.path());
  std::filesystem::create_directories(folder.path());
  TCastFolderFacts facts;
  EXPECT_FALSE(facts.CriesAvailable());
  EXPECT_FALSE(facts.FileExists(cry));
  folder.Write("data/odd.dat", "x");
  folder.Write("voice/001_bt01.ogg", "x");
  EXPECT_FALSE(facts.CriesAvailable()) << "the same cast keeps its answer";
  EXPECT_FALSE(facts.FileExists(cry));
  facts.Forget();
  EXPECT_TRUE(facts.CriesAvailable()) << "the next cast looks again";
  EXPECT_TRUE(facts.FileExists(cry));
}

TEST(HitNumberTest, TheHopRisesToItsPeakAndBack) {
  // Progress runs from 0 to 100 and the curve is the same on both sides of 50, as 25 and 75 show.
  // It is steep at the ends: a quarter of the way already gives 66 of the peak's 83.
  const std::pair<int32_t, int32_t> heights[] = {{0, 0}, {50, 83}, {100, 0}, {25, 66}, {75, 66}};
  for (const auto& [progress, height] : heights)
    EXPECT_EQ(TFightHum::HopHeight(progress), height) << progress;
}

// Adds a form for the zoom to write its view into and gives motion 11075 a camera track of four
// steps. Two of the steps lie far outside the ground, so the limits on both sides are tested.
class CastCameraTest : public HitSideTest {
 protected:
  CastCameraTest() {
    std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
    CH_TMotionInfo_RunTime& dash = *FindMotion(motions, 11075);
    // Steps count from 1, like the hits, so the list has five entries for a count of 4 and entry 0
    // is never a step.
    dash.CameraStepCount = 4;
    dash.CameraSteps = {{},
                        {{600, 232}, 0.6, 2, 1},
                        {{-100, 0}, 0.4, 0, 0},
                        {{1500, 10}, 0.4, 0, 2},
                        {{432, 232}, 0.6, 0, 0}};
    LoadMotions(motions);
  }
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> form_{Form1, &form};
};

TEST_F(CastCameraTest, PathPointsMirrorForTheRightSideAndStayOnTheGround) {
  FullField();
  ASSERT_TRUE(g_BattleGround);
  struct TCase {
    uint8_t side;
    std::vector<int32_t> xs;
  };
  // For side 2 the first point is 600 - 18 = 582 and the last 432 - 18 = 414, while -100 and 1500
  // are held at the ends 0 and 864. Side 1 gets the mirror image, 864 - x: 282, 864, 0 and 450.
  const TCase cases[] = {
      {2, {582, 0, 864, 414}},
      {1, {282, 864, 0, 450}},
  };
  for (const TCase& c : cases) {
    // Set again for each side, so both tracks are loaded from the same camera position.
    g_BattleGround->CameraX = 432;
    TRE_Skill cast;
    CastOn(cast, {2, 2}, 11075);
    cast.LoadCameraTrack(c.side);
    ASSERT_EQ(g_BattleGround->PathCount, 4) << int{c.side};
    for (size_t k = 1; k <= 4; ++k)
      EXPECT_EQ(g_BattleGround->PathPoint[k].X, c.xs[k - 1]) << int{c.side} << " step " << k;
    // The third step asks for a height of 10 and is held at 50. Its flag is the last member of the
    // step and is carried over unchanged.
    EXPECT_EQ(g_BattleGround->PathPoint[3].Y, 50);
    EXPECT_EQ(g_BattleGround->PathFlag[3], 2);
  }
}

TEST_F(CastCameraTest, ZoomFactorOneShowsTheMiddleOfTheScreen) {
  FullField();
  TRE_Skill cast;
  CastOn(cast, {2, 2}, 11075);
  At(4, 4)->Leads = 1;
  // Puts the front layer's top far below the 600 lines of the screen, so it does not shift the
  // view in the first checks.
  g_BattleGround->FrontTop = 2000;
  cast.ZoomDistance = 0;
  EXPECT_FALSE(cast.ZoomFactor(500, 500)) << "no zoom without a distance";
  EXPECT_EQ(form.ViewRect, (TRect{0, 0, 800, 600}));
  cast.ZoomDistance = 300;
  // The factor is 1 less the gap between the two values divided by ZoomDistance. Equal values give
  // 1, which cuts 100 pixels from the left and right and 75 from the top and bottom, leaving 600
  // by 450.
  ASSERT_TRUE(cast.ZoomFactor(500, 500));
  cast.ApplyZoom();
  EXPECT_EQ(form.ViewRect, (TRect{100, 75, 700, 525}));
  EXPECT_EQ(form.BattleZoomTop, 75);
  EXPECT_EQ(form.ZoomSteps, 1);
  ASSERT_TRUE(cast.ZoomFactor(-500, 500)) << "farther than at the start";
  EXPECT_EQ(cast.Zoom, 0.0f) << "counts as no zoom, never a view larger than the screen";
  cast.ApplyZoom();
  EXPECT_EQ(form.ViewRect, (TRect{0, 0, 800, 600}));
  // A gap of 100 out of 300 gives a factor of 2/3, and 2/3 of the 75 lines is 50 cut at the top
  // and the bottom. The front layer set up below pushes the view up or down, but its height must
  // stay 500 and it must remain within the screen.
  ASSERT_TRUE(cast.ZoomFactor(400, 500));
  g_BattleGround->FrontTop = 0;
  g_BattleGround->FrontHeight = 100;
  At(4, 4)->MotionA.Motion.PosY = 0;
  cast.ApplyZoom();
  EXPECT_EQ(form.ViewRect.Bottom - form.ViewRect.Top, 600 - 2 * 50) << "moved, not resized";
  EXPECT_GE(form.ViewRect.Top, 0);
  EXPECT_LE(form.ViewRect.Bottom, 600);
}

TEST_F(CastCameraTest, FadeDarkensToItsFloorAndBrightensWhenItsWindowEnds) {
  std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
  CH_TMotionInfo_RunTime& dash = *FindMotion(motions, 11075);
  dash.ScreenFxCount = 1;
  dash.ScreenFx = {{}, {2, 3, 600}};
  LoadMotions(motions);
  FullField();
  TRE_Skill cast;
  CastOn(cast, {2, 2}, 11075);
  // The effect's window is measured from this time, so it opens with the first call below.
  cast.FxStartTime.fill(clock.GetTickCount());
  // The dash's fade runs from step 3 for 600 ms.
  std::vector<int> levels;
  for (int frame = 0; frame < 40; ++frame) {
    // The same draw for each step makes the darkening steady, 11 per call here. The floor of 140
    // is then reached on the eleventh call, 300 ms in, well inside the window of 600 ms.
    clock.ScriptRandom({4});
    cast.StepScreenFx(3);
    levels.push_back(g_FightField->FadeLevel);
    clock.Advance(30);
  }
  EXPECT_EQ(levels[0], 255 - 11);
  // The lowest level is searched for, not read from the end, because the 40 frames cover 1200 ms
  // and outlast the window.
  EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 140);
  EXPECT_EQ(g_FightField->FadeOn, 1);
  const int before = g_FightField->FadeLevel;
  clock.Advance(1000);
  cast.StepScreenFx(3);
  EXPECT_EQ(g_FightField->FadeLevel, std::min(before + 5, 255)) << "brightens from its level";
  // Enough calls from any level: the way from the floor of 140 up to 255 takes 23 steps of 5.
  // Reaching 255 also switches the fade off.
  for (int frame = 0; frame < 40; ++frame) cast.StepScreenFx(3);
  EXPECT_EQ(g_FightField->FadeLevel, 255);
  EXPECT_EQ(g_FightField->FadeOn, 0);
}

TEST_F(CastCameraTest, ShakesJitterWhileActiveAndTheLaterSetsTheOffsets) {
  std::vector<CH_TMotionInfo_RunTime> motions = datwriters::SampleMotions();
  CH_TMotionInfo_RunTime& dash = *FindMotion(motions, 11075);
  dash.ScreenFxCount = 2;
  // For a shake the second and third numbers are the first and last step it is active on, unlike
  // the fade, whose third number is a time. The two overlap on steps 2 and 3, and the second alone
  // covers step 4.
  dash.ScreenFx = {{}, {1, 1, 3}, {1, 2, 4}};
  LoadMotions(motions);
  FullField();
  TRE_Skill cast;
  CastOn(cast, {2, 2}, 11075);
  // On step 2 each active shake takes two draws. The first uses 0 and 39, the second 10 and 20,
  // which become the offsets 11 and 1 and overwrite those of the first.
  clock.ScriptRandom({0, 39, 10, 20});
  cast.StepScreenFx(2);
  EXPECT_EQ(g_FightField->Shaking, 1);
  EXPECT_EQ(g_FightField->ShakeX, 11) << "the later effect's offsets";
  EXPECT_EQ(g_FightField->ShakeY, 1);
  cast.StepScreenFx(4);
  EXPECT_EQ(g_FightField->Shaking, 1) << "the later one still runs";
  // Past the last step of both shakes, the offsets have to be cleared together with the flag, or
  // the picture would stay displaced.
  cast.StepScreenFx(5);
  EXPECT_EQ(g_FightField->Shaking, 0);
  EXPECT_EQ(g_FightField->ShakeX, 0);
}

}  // namespace
}  // namespace hit_side_test
}  // namespace testing_support
