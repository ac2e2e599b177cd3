// The battle frame as the game draws it from the sample folder: the meadow's ground, sixteen
// fighters of the sample sprite sets on their cells (four bodies against wolves, one wolf
// down) and numbers rising over them, the same field with state auras and a cast's hit
// numbers hopping, and the sample casts: the plain attack at its strike, the fireball in its
// arc, the whirlwind cut's zoomed view, a half fade and the clone strike's streak, against
// committed digests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "common/sample_world.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight_fixture.h"
#include "graphics/kx_draw.h"
#include "graphics/se_DrawNumber.h"
#include "peer/FightMessageWriters.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"

namespace testing_support {
namespace battle_golden_test {
namespace {

constexpr uint8_t kMeadow = 1;  // ground scene 59001

class BattleGoldenTest : public FightTest {
 protected:
  BattleGoldenTest()
      : sample_(folder.path()),
        scenes_(FSceneData, &sceneTable_),
        sampleNpcs_(FNpc, &npcTable_),
        width_(ScreenWidth, uint16_t{800}),
        height_(ScreenHeight, uint16_t{600}),
        frame_(size_t{800} * 600, 0) {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBattleFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteEffectFiles(context, &error)) << error;
    CachePicDB->LoadArchive("pic\\images_b01.Bmg");
    CachePicDB->LoadArchive("pic\\jpeg_b01.Jmg");
    CachePicDB->LoadArchive("pic\\images_3.Bmg");
    CachePicDB->LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    LoadNumberStrips();
    LoadWordStrips();
    sceneTable_.Templates = nullptr;
    EXPECT_TRUE(sceneTable_.ReadFile());
    npcTable_.ReadFile();
    // The manager again, now that its shadow pictures can be found.
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
  }
  ~BattleGoldenTest() override {
    g_BattleGround.reset();
    g_FightField.reset();
    FreeRoleShows();
    // The strips go with the sample cache.
    TSe_CachePicDB empty;
    TSe_CachePicDB* const sampleCache = CachePicDB;
    CachePicDB = &empty;
    LoadNumberStrips();
    LoadWordStrips();
    CachePicDB = sampleCache;
  }

  // A scene player of a sample body standing ready to be placed.
  void Body(int32_t id, uint8_t body, uint16_t look) {
    TPlayers& figure = ScenePlayer(id);
    figure.Name = "P" + std::to_string(id);
    figure.BodyType = body;
    figure.BodyLook = look;
  }

  // Sixteen fighters on the meadow: the player and seven bodies against eight wolves, one
  // lying beaten; the fight screen up.
  void StartMeadow() {
    player.BodyType = 1;
    std::vector<peer::TFighterSpec> fighters = {Fighter(2, kOwnId, 3, 2, 3)};
    // The player's side, rows 3 and 4: the four bodies in both looks.
    int32_t id = kOtherId;
    for (uint8_t row = 3; row <= 4; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        if (row == 3 && column == 2) continue;
        const auto body = static_cast<uint8_t>(column);
        Body(id, body, static_cast<uint16_t>(row - 3));
        fighters.push_back(Fighter(2, id, row, column));
        ++id;
      }
    }
    // The wolves, rows 1 and 2; one lies beaten.
    for (uint8_t row = 1; row <= 2; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        peer::TFighterSpec wolf = Fighter(6, kWolf, row, column);
        if (row == 2 && column == 3) wolf.HP = 0;
        fighters.push_back(wolf);
      }
    }
    Receive(peer::FightStartMessage(kMeadow, 0, fighters));
    ASSERT_TRUE(g_FightField);
    ASSERT_TRUE(g_BattleGround);
    ASSERT_EQ(Placed(), 16);
    // The fade into the fight screen has ended: the fighters are drawn.
    manage.BattleModeReady();
    ctrl.BattleScreen = 0;
    EXPECT_TRUE(g_BattleGround->FrontPresent && g_BattleGround->MiddlePresent &&
                g_BattleGround->BackPresent)
        << "the meadow's three layers";
  }

  void DrawBattle() {
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    const TDrawTarget target = PackedTarget(frame_.data(), 800, 600);
    g_BattleGround->Draw(target);
    g_FightField->Update(target);
  }

  // The sample motions, and the skills of the sample casts: the plain attack, the whirlwind
  // cut that zooms on its target, the fireball and the clone strike.
  void CastTables() {
    ASSERT_TRUE(motions_.LoadBytes(datwriters::MakeSkillDataMbtm(datwriters::SampleMotions())));
    std::vector<TSkillRecord> records;
    for (const uint16_t id : {uint16_t{10001}, uint16_t{11075}, uint16_t{12052}, uint16_t{12036}}) {
      TSkillRecord skill;
      skill.Id = id;
      skill.Type = 1;
      skill.EffectKind = 1;
      skill.MotionFlag = 1;
      skill.MotionId = id;
      if (id == 11075) skill.FightWord = 1;
      records.push_back(skill);
    }
    skills_.Load(datwriters::MakeSkillDat(records));
  }
  // The meadow's first round: one cast of `action` from (row, column) on the wolf at (2, 1).
  void Cast(uint8_t row, uint8_t column, uint16_t action) {
    peer::TActionSpec cast;
    cast.Row = row;
    cast.Column = column;
    cast.Action = action;
    peer::TEffectSpec hit;
    hit.Row = 2;
    hit.Column = 1;
    hit.Result = 1;
    hit.Values = {{25, 30, 1}};
    cast.Effects = {hit};
    Receive(peer::RoundResultMessage({cast}));
  }
  // Frames of 16 ms, drawn, until `done` holds; false when it never did.
  template <typename Done>
  bool PlayUntil(Done done, int most = 400) {
    for (int frame = 0; frame < most; ++frame) {
      if (done()) return true;
      clock.Advance(16);
      g_FightField->AttackTick();
      DrawBattle();
    }
    return done();
  }

  CH_TMotionSkill motions_;
  TFSkill skills_;
  ScopedGlobal<CH_TMotionSkill*> motionTable_{g_MotionSkill, &motions_};
  ScopedGlobal<TFSkill*> skillTable_{FSkill, &skills_};
  SampleWorldFiles sample_;
  TFSceneData sceneTable_;
  TFNpc npcTable_;
  ScopedGlobal<TFSceneData*> scenes_;
  ScopedGlobal<TFNpc*> sampleNpcs_;
  ScopedGlobal<uint16_t> width_;
  ScopedGlobal<uint16_t> height_;
  std::vector<uint16_t> frame_;
};

TEST_F(BattleGoldenTest, TheMeadowFightWithRisingNumbers) {
  StartMeadow();
  if (HasFatalFailure()) return;
  // Damage on two wolves (one number waits its turn at the same spot), healing and a miss
  // on the player's side.
  const auto rise = [](TFightHum& fighter, const std::string& text, uint8_t kind, uint8_t colour) {
    TFightField::AddNumber(fighter, text, kind, fighter.ScreenX, fighter.ScreenY - 60,
                           fighter.ScreenX, fighter.ScreenY - 140, 0.12, colour);
  };
  rise(*At(2, 1), "128", 1, 1);
  rise(*At(2, 1), "64", 1, 1);
  rise(*At(1, 4), "1500", 3, 2);
  rise(*At(3, 2), "45", 3, 8);
  rise(*At(4, 3), "Fail", 3, 1);
  for (int step = 0; step < 10; ++step) {
    clock.Advance(30);
    g_FightField->AttackTick();
  }
  DrawBattle();
  // Every number is still on its way up; the wolf's second one waits below its first.
  for (TFightHum* fighter : {At(2, 1), At(1, 4), At(3, 2), At(4, 3)}) {
    ASSERT_FALSE(fighter->Numbers.empty());
    for (const auto& number : fighter->Numbers) {
      EXPECT_EQ(number->Arrived, 0) << number->Text;
      EXPECT_GT(number->Y, fighter->ScreenY - 140) << number->Text;
    }
  }
  ASSERT_EQ(At(2, 1)->Numbers.size(), 2u);
  EXPECT_LT(At(2, 1)->Numbers[0]->Y, At(2, 1)->Numbers[1]->Y);
  EXPECT_LT(At(2, 1)->Numbers[0]->Y, At(2, 1)->ScreenY - 60) << "the first has risen";
  ExpectGoldenFrame(frame_, "battle", 0x3e17c81018472ba9);
}

TEST_F(BattleGoldenTest, AurasAroundRestingFightersAndHitNumbersHopping) {
  CH_TMotionSkill& motions = motions_;
  // The heal's glow as a state's motion, its sprite starting at once.
  std::vector<CH_TMotionInfo_RunTime> samples = datwriters::SampleMotions();
  for (const CH_TMotionInfo_RunTime& r : datwriters::SampleMotions()) {
    if (r.MotionId != 10002) continue;
    CH_TMotionInfo_RunTime glow = r;
    glow.MotionId = 61002;
    glow.Lights[1].Delay = 0;
    samples.push_back(glow);
  }
  ASSERT_TRUE(motions.LoadBytes(datwriters::MakeSkillDataMbtm(samples)));
  // A held state shown by that glow.
  TSkillRecord blessing;
  blessing.Id = 15001;
  blessing.Type = 2;
  blessing.EffectKind = 3;
  blessing.MotionFlag = 1;
  blessing.MotionId = 61002;
  skills_.Load(datwriters::MakeSkillDat({blessing}));
  StartMeadow();
  if (HasFatalFailure()) return;
  for (const auto& [row, column] : {std::pair{3, 2}, std::pair{4, 4}, std::pair{1, 1}})
    At(row, column)->States[1] = {101, 15001, 0};
  // Two hits of the whirlwind cut on a wolf, the second a moment after the first.
  TFightHum& wolf = *At(2, 1);
  wolf.LastHitMotion = static_cast<uint8_t>(motions.IndexOfId(11075));
  for (size_t hit = 1; hit <= 2; ++hit) {
    wolf.HitMarked[hit] = 1;
    wolf.HitHP[hit] = hit == 1 ? 35 : 120;
    wolf.HpShownAt[hit] = TPoint{wolf.ScreenX, wolf.ScreenY - 70};
    wolf.HpShownScroll[hit] = g_BattleGround->CameraX;
  }
  for (int step = 0; step < 12; ++step) {
    clock.Advance(30);
    g_FightField->AttackTick();
    if (step < 6) wolf.HitMarked[2] = 0;
    if (step == 6) wolf.HitMarked[2] = 1;
    DrawBattle();
  }
  ExpectGoldenFrame(frame_, "battle_auras", 0xac9a3f498d02fa3d);
}

TEST_F(BattleGoldenTest, ThePlainAttackAtItsStrikeStep) {
  CastTables();
  StartMeadow();
  if (HasFatalFailure()) return;
  Cast(3, 2, 10001);
  const TFightHum& own = *At(3, 2);
  ASSERT_TRUE(PlayUntil([&] { return own.MotionA.Motion.StepIndex == 2; }));
  DrawBattle();
  ExpectGoldenFrame(frame_, "battle_strike", 0x91e0d76974c839a0);
}

TEST_F(BattleGoldenTest, TheFireballInTheMiddleOfItsArc) {
  CastTables();
  StartMeadow();
  if (HasFatalFailure()) return;
  Cast(3, 2, 12052);
  const CH_TLight& ball = At(3, 2)->MotionA.Lights[1];
  ASSERT_TRUE(PlayUntil([&] { return ball.State == 1 && ball.Lift >= 40; }));
  DrawBattle();
  ExpectGoldenFrame(frame_, "battle_fireball", 0x758b2f291cbc3728);
}

TEST_F(BattleGoldenTest, TheWhirlwindCutZoomsOnItsTarget) {
  CastTables();
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> mainForm(Form1, &form);
  StartMeadow();
  if (HasFatalFailure()) return;
  Cast(3, 2, 11075);
  // At its first strike the caster stands closest to its target.
  const TFightHum& own = *At(3, 2);
  ASSERT_TRUE(PlayUntil([&] { return own.MotionA.Motion.StepIndex == 2; }));
  EXPECT_EQ(form.ZoomSteps, 1);
  EXPECT_GT(form.BattleZoomFactor, 0.0f);
  const TRect view = form.ViewRect;
  EXPECT_GT(view.Left, 0) << "the view grows: a part of the screen fills it";
  EXPECT_LT(view.Right - view.Left, 800);
  DrawBattle();
  std::vector<uint16_t> zoomed(frame_.size(), 0);
  kx_Reduce_Blt(PackedTarget(zoomed.data(), 800, 600), PackedSource(frame_.data(), 800, 600),
                TRect{0, 0, 800, 600}, view);
  ExpectGoldenFrame(zoomed, "battle_zoom", 0xe079fe4313a575a1);
}

TEST_F(BattleGoldenTest, AHalfFadeOverTheField) {
  StartMeadow();
  if (HasFatalFailure()) return;
  g_FightField->FadeOn = 1;
  g_FightField->FadeLevel = 128;
  DrawBattle();
  const std::vector<uint16_t> field = frame_;
  g_FightField->DrawFade(PackedTarget(frame_.data(), 800, 600));
  // Half of black over the whole field: the brightest green keeps about half of its value,
  // and no pixel gains any.
  size_t brightest = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if ((field[i] >> 5 & 0x3F) > (field[brightest] >> 5 & 0x3F)) brightest = i;
    ASSERT_LE(frame_[i] >> 5 & 0x3F, field[i] >> 5 & 0x3F) << i;
  }
  const int green = field[brightest] >> 5 & 0x3F;
  ASSERT_GT(green, 8) << "the field is drawn";
  EXPECT_NEAR(frame_[brightest] >> 5 & 0x3F, green / 2, 2);
  ExpectGoldenFrame(frame_, "battle_half_fade", 0x3d13f644c4713dd5);
}

TEST_F(BattleGoldenTest, TheCloneStrikesStreakAndTheCastersDouble) {
  CastTables();
  StartMeadow();
  if (HasFatalFailure()) return;
  Cast(3, 2, 12036);
  const TFightHum& own = *At(3, 2);
  ASSERT_TRUE(PlayUntil([&] { return own.CloneLayer != 0 && own.CloneCounter >= 2; }));
  ExpectGoldenFrame(frame_, "battle_clone", 0xb86d27c417269ca3);
}

}  // namespace
}  // namespace battle_golden_test
}  // namespace testing_support
