// What the field shows beside the casts, on the fake clock: emotions of fighting players
// (32/1, 32/3), lights flying between cells, the HP bars' choice of fighters, players placed
// from the world lists, the own side's state icons cleared by 11/1 and 53/3 with the siege's
// lines, the immediate leaves of 11/1, the controller's fight step of a flight off the field,
// the state auras and the clone streak.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight_fixture.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"

namespace testing_support {
namespace fight_overlays_test {
namespace {

// Checks what the fight field shows or moves outside the casts themselves, by sending messages or
// calling the field and its fighters directly on a fake clock. Start() puts two players and two
// wolves on the grid; skill and motion tables are filled before it in the tests that need them.
// Drawing goes into a blank frame of this size, where lit pixels are counted or single ones
// probed, so the registered pictures are plain coloured boxes. Where something takes time, the
// clock is advanced before each step of the field or fighter.
constexpr int kW = 800;
constexpr int kH = 600;
constexpr int32_t kFarId = 700001;
constexpr int32_t kArenaId = 700002;
constexpr uint16_t kAuraSkill = 15001;
constexpr uint16_t kPlainSkill = 15002;
constexpr uint16_t kAuraMotion = 61001;

// Lowest byte first, as the messages hold their numbers; the mask keeps the sign bits of a
// negative value out of the other bytes.
std::string Le32(int32_t value) {
  std::string bytes;
  for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
  return bytes;
}

std::string EmotionMessage(uint8_t sub, int32_t id, uint8_t number) {
  return std::string{char{32}, static_cast<char>(sub)} + Le32(id) +
         std::string(1, static_cast<char>(number));
}

class FightOverlaysTest : public FightTest {
 protected:
  // The figure and sound links are saved as copies of themselves, so InstallFightFigureLinks in
  // the body changes them after they have been saved.
  FightOverlaysTest()
      : cache_(CachePicDB, &pictures_),
        figures_(FigureNeighbours, FigureNeighbours),
        sounds_(SoundNeighbours, SoundNeighbours),
        motions_(g_MotionSkill, &motionTable_),
        skills_(FSkill, &skillTable_) {
    InstallFightFigureLinks();
  }
  // Runs before the members are destroyed, so the figures and the battleground go while the tables
  // and pictures they may use still exist.
  ~FightOverlaysTest() override {
    WHumManage->ClearAll();
    g_BattleGround.reset();
  }

  // The player on (3, 2), another player beside him on (3, 1), wolves on (2, 1) and (2, 2).
  void Start() {
    // The name has to be set before the start message, because the fighter takes it over from the
    // scene figure; the siege's line later expects \"Ally\".
    ScenePlayer(kOtherId).Name = "Ally";
    Receive(peer::FightStartMessage(1, 0,
                                    {Fighter(2, kOwnId, 3, 2, 3), Fighter(2, kOtherId, 3, 1),
                                     Fighter(6, kWolf, 2, 1), Fighter(6, kWolf, 2, 2)}));
    manage.BattleModeReady();
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(g_FightField);
  }
  void Picture(const std::string& name, int w, int h, uint32_t colour) {
    pictures_.RegisterBmpStream(
        picwriters::MakeBmp24(w, h, std::vector<uint32_t>(size_t(w) * h, colour)), name, true, 0);
  }
  std::vector<uint16_t> Blank() const { return std::vector<uint16_t>(size_t{kW} * kH, 0); }
  static TDrawTarget Target(std::vector<uint16_t>& frame) {
    return PackedTarget(frame.data(), kW, kH);
  }
  // Black counts as unlit, so a picture drawn for this check must have another colour.
  static int Lit(const std::vector<uint16_t>& frame) {
    int lit = 0;
    for (const uint16_t pixel : frame) lit += pixel != 0 ? 1 : 0;
    return lit;
  }
  // Frames of the attack tick on the fake clock, at most `frames`, while `go` holds.
  template <typename Go>
  void Tick(int frames, Go go) {
    // `go` is asked before each frame, and the limit makes a movement that does not end fail its
    // test instead of hanging it. Sixty frames are 1.8 seconds of fake time.
    for (int n = 0; n < frames && go(); ++n) {
      clock.Advance(30);
      g_FightField->AttackTick();
    }
  }
  // The leave's skill and the sample motions, so that a fighter can walk off.
  void LeaveTables() {
    TSkillRecord leave;
    leave.Id = 60041;
    leave.Type = 8;
    leave.EffectKind = 12;
    skillTable_.Load(datwriters::MakeSkillDat({leave}));
    ASSERT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm(datwriters::SampleMotions())));
  }
  // A state skill whose aura is the motion 61001 of one looping sprite, and a plain one.
  void AuraTables() {
    TSkillRecord aura;
    aura.Id = kAuraSkill;
    aura.Type = 2;
    aura.EffectKind = 3;
    aura.MotionFlag = 1;
    aura.MotionId = kAuraMotion;
    TSkillRecord plain = aura;
    plain.Id = kPlainSkill;
    plain.MotionFlag = 0;
    skillTable_.Load(datwriters::MakeSkillDat({aura, plain}));
    CH_TMotionInfo_RunTime r;
    r.MotionId = kAuraMotion;
    r.StepCount = 1;
    // The lists of a motion count from 1: entry 0 is an empty filler, so one step needs two
    // entries. The same holds for the lights and the path points below.
    r.Steps = {{}, {17, 0, 0.5, 0}};
    r.LightCount = 1;
    TMotionLight light;
    light.Picture = 12051;
    light.PathCount = 1;
    light.Path = {{}, {0, -20}};
    light.Frames = 2;
    light.FirstFrame = 1;
    light.LastFrame = 2;
    light.FrameTime = 30;
    light.PlayMode = 3;
    light.Facing = 0;
    r.Lights = {{}, light};
    r.LightMark = {0, 1, 2};
    r.SoundCues = {{}};
    r.CameraSteps = {{}};
    r.TrackPoints = {{}};
    r.TrackPairs = {{}};
    r.ScreenFx = {{}};
    r.Hits = {{}};
    ASSERT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm({r})));
    // White, so that Lit() can find it; the name must be the one the light asks for, which the
    // aura test checks.
    Picture(EffectPictureName(12051, 0), 20, 40, 0xFFFFFF);
  }

  TSe_CachePicDB pictures_;

 private:
  ScopedGlobal<TSe_CachePicDB*> cache_;
  ScopedGlobal<TFigureNeighbours> figures_;
  ScopedGlobal<TSoundNeighbours> sounds_;

 protected:
  // Each table is declared before the scoped pointer to it: members are built in this order, and
  // the global stops pointing at a table before that table is destroyed.
  CH_TMotionSkill motionTable_;
  ScopedGlobal<CH_TMotionSkill*> motions_;
  TFSkill skillTable_;
  ScopedGlobal<TFSkill*> skills_;
};

TEST_F(FightOverlaysTest, EmotionsWhileFightingShowOverPlayerFighters) {
  Start();
  TPlayers& sceneFigure = ScenePlayer(kOtherId);
  struct TCase {
    uint8_t sub;
    int32_t id;
    uint8_t number;
    int row;
    int column;
    uint8_t shown;
  };
  // Sub 1 shows numbers up to 124 and refuses 125, which sub 3 accepts. The own player is found by
  // his id like the other one, while the wolf's id shows nothing because it is not a player.
  const TCase cases[] = {
      {1, kOtherId, 5, 3, 1, 5},     {1, kOtherId, 124, 3, 1, 124}, {1, kOtherId, 125, 3, 1, 0},
      {3, kOtherId, 125, 3, 1, 125}, {1, kOwnId, 7, 3, 2, 7},       {1, kWolf, 7, 2, 1, 0},
  };
  for (const TCase& c : cases) {
    At(c.row, c.column)->EmotionNo = 0;
    Receive(EmotionMessage(c.sub, c.id, c.number));
    EXPECT_EQ(At(c.row, c.column)->EmotionNo, c.shown) << int(c.sub) << " " << int(c.number);
  }
  EXPECT_EQ(sceneFigure.EmotionNo, 0) << "the scene figure stays still while the fight is up";
  // An id nobody fights under changes nothing.
  Receive(EmotionMessage(3, 999, 9));
  // Runs over the empty slots too: Fighter(slot) gives an object for each of them, present or not.
  for (int slot = 1; slot <= kFightSlots; ++slot)
    EXPECT_NE(g_FightField->Fighter(slot)->EmotionNo, 9) << slot;
}

TEST_F(FightOverlaysTest, HitLightsFlyNewestFirstAndGoWhenTheyArrive) {
  Picture("1000", 8, 8, 0xFF8000);
  Start();
  TFightHum& own = *At(3, 2);
  // The lights wait in the fighter's queue, (2, 1) first and (1, 1) second. SetDeadPose(false)
  // with a locked frame moves them to the field's list in reverse order and empties the queue.
  own.QueueHitLight(2, 1, kWeapon);
  own.QueueHitLight(1, 1, 0);
  own.SetDeadPose(true);
  own.FrameLock = kNoFrame;
  own.SetDeadPose(false);
  EXPECT_TRUE(g_FightField->Lights.empty()) << "an unlocked frame plays no lights";
  own.FrameLock = 3;
  own.SetDeadPose(false);
  ASSERT_EQ(g_FightField->Lights.size(), 2u);
  EXPECT_TRUE(own.HitLightQueue.empty());
  EXPECT_EQ(g_FightField->Lights[0]->TargetX, g_FightField->Cell(1, 1)->X) << "newest first";
  EXPECT_EQ(g_FightField->Lights[1]->TargetX, g_FightField->Cell(2, 1)->X);
  EXPECT_EQ(g_FightField->Lights[1]->X, g_FightField->Cell(3, 2)->X);

  // Row 0 and column 5 lie just outside the grid, so the list must stay at two lights.
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{3, 5}})
    g_FightField->AddHitLight(3, 2, row, column, kWeapon);
  EXPECT_EQ(g_FightField->Lights.size(), 2u) << "no light to or from outside the grid";

  std::vector<uint16_t> frame = Blank();
  g_FightField->DrawLights(Target(frame));
  EXPECT_GT(Lit(frame), 0);
  Tick(2, [] { return true; });
  EXPECT_EQ(g_FightField->Lights.size(), 2u) << "still on the way";
  // The limit is 200 frames or 6 seconds; the loop ends as soon as the last light has arrived and
  // left the list.
  Tick(200, [] { return !g_FightField->Lights.empty(); });
  EXPECT_TRUE(g_FightField->Lights.empty());
}

TEST_F(FightOverlaysTest, HpBarsAreDrawnOverFightersThatShowThemAndStandReady) {
  Start();
  std::vector<const THuman*> drawn;
  FightNeighbours.DrawFightHpBar = [&](THuman& fighter, const TDrawTarget&) {
    drawn.push_back(&fighter);
  };
  // Three of the four fighters are ruled out, each for a different reason: this wolf has its bar
  // switched off, the ally is waiting, and the player has not finished walking in.
  At(2, 2)->HpBarShown = 0;
  At(3, 1)->Waiting = 1;
  std::vector<uint16_t> frame = Blank();
  g_FightField->DrawHpBars(Target(frame));
  EXPECT_EQ(drawn, (std::vector<const THuman*>{At(2, 1)})) << "the player still walks in";
  const int own = g_FightField->SlotAt(3, 2);
  // Ending the walk is enough to give the player his bar. He comes before the wolf in the list, as
  // he did in the start message.
  g_FightField->StopAction(own);
  drawn.clear();
  g_FightField->DrawHpBars(Target(frame));
  EXPECT_EQ(drawn, (std::vector<const THuman*>{At(3, 2), At(2, 1)}));
}

TEST_F(FightOverlaysTest, PlayersOutsideTheSceneJoinFromTheWorldLists) {
  TJoinRecord far{};
  far.Id = kFarId;
  far.Name = "Far";
  far.BodyType = 1;
  ASSERT_TRUE(WHumManage->AddFromRecord(far));
  std::vector<int32_t> asked;
  // Stands in for the arena's list and notes who was asked for. Returning false means the id is
  // not there, and the fighter is then not placed.
  FightNeighbours.CopyArenaPlayer = [&](int32_t id, THuman& figure) {
    asked.push_back(id);
    if (id != kArenaId) return false;
    figure.Name = "Arena";
    return true;
  };
  Receive(peer::FightStartMessage(
      1, 0,
      {Fighter(2, kOwnId, 3, 2, 3), Fighter(2, kFarId, 3, 1), Fighter(2, kArenaId, 4, 1),
       Fighter(2, 700003, 4, 2), Fighter(9, kArenaId, 4, 3)}));
  ASSERT_NE(At(3, 1), nullptr);
  EXPECT_EQ(At(3, 1)->Name, "Far");
  EXPECT_EQ(At(3, 1)->Kind, kKindOtherPlayer);
  ASSERT_NE(At(4, 1), nullptr);
  EXPECT_EQ(At(4, 1)->Name, "Arena");
  EXPECT_EQ(At(4, 2), nullptr) << "in no list";
  EXPECT_EQ(At(4, 3), nullptr) << "a special form is not looked for in the arena's list";
  // The far player is missing here because the world's list already had him. The arena player was
  // asked for once, although two fighters carry his id, since the second has form 9.
  EXPECT_EQ(asked, (std::vector<int32_t>{kArenaId, 700003}));
}

TEST_F(FightOverlaysTest, AFallClearsTheOwnSidesIconsAndTheSiegeSaysWhoFlewOff) {
  Start();
  bool siege = false;
  FightNeighbours.SiegeInCastle = [&] { return siege; };
  struct TCase {
    bool siege;
    int row;
    int column;
    std::string line;
    bool iconsCleared;
  };
  // Without the siege the own side's fall clears the icons but writes nothing. With it, the line
  // names whoever flew off, the player or his ally. The wolf gets neither a line nor cleared
  // icons.
  const TCase cases[] = {
      {false, 3, 2, "", true},
      {true, 3, 2, "Me" + "死亡超過三回合已飛離戰場"_b5, true},
      {true, 3, 1, "Ally" + "死亡超過三回合已飛離戰場"_b5, true},
      {true, 2, 1, "", false},
  };
  for (const TCase& c : cases) {
    siege = c.siege;
    lines.clear();
    TFightHum& fighter = *At(c.row, c.column);
    // One icon of each sort: the last argument 0 puts it among the counted icons, 1 into
    // SpecialIcons, which is why both are checked below.
    fighter.AddStateIcon(10073, 0);
    fighter.AddStateIcon(10074, 1);
    Receive(peer::FighterDownMessage(static_cast<uint8_t>(c.row), static_cast<uint8_t>(c.column)));
    const std::vector<TFightLine> expected =
        c.line.empty() ? std::vector<TFightLine>{} : std::vector<TFightLine>{{"chat 0", c.line, 0}};
    EXPECT_EQ(lines, expected) << c.row << c.column;
    EXPECT_EQ(fighter.FightMotion, 7);
    EXPECT_EQ(fighter.StateIconCount == 0 && fighter.SpecialIcons[1] == 0, c.iconsCleared)
        << c.row << c.column;
    // The first two cases use the same fighter, so motion 7 has to be taken back or the second
    // would find him already flying.
    fighter.SetMotion(0);
  }
}

TEST_F(FightOverlaysTest, ALeavingFighterGoesAtOnceWhenItCannotWalkOff) {
  struct TCase {
    const char* name;
    uint8_t motion;
    uint8_t placed;
    int32_t owner;
    int row;
    int column;
    bool atOnce;
  };
  // A fighter already in motion 7 or 8, a full field and a player with an owner rule out the walk.
  // An owner alone does not: with the same 9, the wolf still walks off.
  const TCase cases[] = {
      {"walks off", 0, 0, 0, 2, 1, false},
      {"flying off", 7, 0, 0, 2, 1, true},
      {"fled", 8, 0, 0, 2, 1, true},
      {"a full field", 0, 16, 0, 2, 1, true},
      {"an owned player", 0, 0, 9, 3, 1, true},
      {"an owner on a wolf", 0, 0, 9, 2, 1, false},
      {"an ally walks off", 0, 0, 0, 3, 1, false},
  };
  LeaveTables();
  for (const TCase& c : cases) {
    // The field is thrown away for each case, so the fighter that left in the last one stands on
    // its cell again.
    g_FightField.reset();
    Start();
    TFightHum* fighter = At(c.row, c.column);
    ASSERT_NE(fighter, nullptr) << c.name;
    // Kept because a fighter that goes at once can no longer be found through its cell, while its
    // slot can still be read.
    const int slot = fighter->Slot;
    fighter->FightMotion = c.motion;
    fighter->OwnerId = c.owner;
    // Only the counter is raised to 16; the field still has its four fighters, so the decision is
    // seen to rest on PlacedCount.
    if (c.placed != 0) g_FightField->PlacedCount = c.placed;
    fighter->AddStateIcon(10073, 0);
    Receive(peer::CellLeaveMessage(static_cast<uint8_t>(c.row), static_cast<uint8_t>(c.column)));
    const TFightHum* after = g_FightField->Fighter(slot);
    EXPECT_EQ(after->Present == 0, c.atOnce) << c.name;
    if (!c.atOnce) {
      EXPECT_EQ(g_FightField->ActionPlayer(slot)->Kind, 39) << c.name;
      // The icons go when the message arrives, while the fighter is still walking off, and just
      // for the own side in rows 3 and 4.
      const bool ownSide = c.row >= 3 && c.owner == 0;
      EXPECT_EQ(after->StateIconCount == 0, ownSide) << c.name;
    }
  }
}

TEST_F(FightOverlaysTest, TheFlightOffTheFieldSetsTheControllersFightSteps) {
  Start();
  At(2, 1)->SetMotion(7);
  EXPECT_EQ(ctrl.FightStep, 0) << "a wolf's flight is not the player's";
  TFightHum& own = *At(3, 2);
  g_FightField->StopAction(own.Slot);  // standing on its cell, no longer walking in
  own.SetMotion(7);
  EXPECT_EQ(ctrl.FightStep, 4);
  // Stops when the flight has ended the player's fight. The controller's step has then gone from
  // 4, during the flight, to 3.
  Tick(60, [&] { return player.InFight != 0; });
  EXPECT_EQ(player.InFight, 0);
  EXPECT_EQ(ctrl.FightStep, 3);
  EXPECT_EQ(own.FlyRise, 300);
}

TEST_F(FightOverlaysTest, AHeldStatesAuraLoopsItsMotionWhileTheFighterRests) {
  AuraTables();
  Start();
  TFightHum& wolf = *At(2, 1);
  // A state is written as number, skill and started mark. The first has a skill with a motion, the
  // second a skill without one, and the entry in slot 4 has number 0 yet must start as well.
  wolf.States[1] = {101, kAuraSkill, 0};
  wolf.States[2] = {1, kPlainSkill, 0};
  wolf.States[4] = {0, kAuraSkill, 0};
  EXPECT_EQ(wolf.AuraMotionOf(1), 1);
  EXPECT_EQ(wolf.AuraMotionOf(2), 0) << "its skill shows no motion";
  wolf.StepStateAuras();
  EXPECT_EQ(wolf.States[1].Started, 1);
  EXPECT_EQ(wolf.States[2].Started, 0);
  EXPECT_EQ(wolf.States[4].Started, 1) << "slot 4 shows through the third set";
  const CH_TLight& light = wolf.Auras[1]->Lights[1];
  EXPECT_EQ(light.PictureName, EffectPictureName(12051, 0));
  // On the ground: the cell's screen point plus the camera.
  const TPoint ground{g_FightField->Cell(2, 1)->X + g_BattleGround->CameraX,
                      g_FightField->Cell(2, 1)->Y + g_BattleGround->CameraY};
  EXPECT_EQ(light.Path[1], (TPoint{ground.X, ground.Y - 20}));
  clock.Advance(30);
  wolf.StepStateAuras();
  EXPECT_EQ(light.State, 1) << "running";
  // The drawing below needs the sprite already running, so the aura is stepped once more before
  // the frame is taken.
  clock.Advance(30);
  wolf.StepStateAuras();

  std::vector<uint16_t> frame = Blank();
  g_FightField->DrawStateAuras(Target(frame));
  EXPECT_GT(Lit(frame), 0);
  // The first drawing lit pixels, so an empty frame here comes from Acting alone; nothing else has
  // changed.
  wolf.Acting = 1;
  frame = Blank();
  g_FightField->DrawStateAuras(Target(frame));
  EXPECT_EQ(Lit(frame), 0) << "not while it acts";
  wolf.Acting = 0;

  // Every sprite played out: the next tick starts the loop again.
  wolf.Auras[1]->Lights[1].State = 2;
  wolf.StepStateAuras();
  EXPECT_EQ(wolf.Auras[1]->Lights[1].State, 0);
  wolf.States[1] = {};
  frame = Blank();
  // Slot 4 still holds its state and draws through the third set. Its light is put back to 0 so
  // that the frame can show whether slot 1 draws after being cleared.
  wolf.Auras[3]->Lights[1].State = 0;
  g_FightField->DrawStateAuras(Target(frame));
  EXPECT_EQ(Lit(frame), 0) << "a cleared state shows nothing";
}

TEST_F(FightOverlaysTest, ADashingAuraCarriesItsFighterAndItsStepsStartItsSprite) {
  AuraTables();
  // The aura dashes 40 px out to its one point and takes its three timed steps there; its
  // sprite waits for the third step.
  CH_TMotionInfo_RunTime r = motionTable_.Record(1);
  r.ApproachMove = 1;
  r.StepCount = 3;
  r.StepPointCount = 1;
  r.Steps = {{}, {41, 3, 0.5, 60}, {43, 4, 0.5, 60}, {45, 5, 0.5, 60}};
  r.StepPoints = {{}, {40, 0}, {40, 0}, {40, 0}};
  // Ties the sprite to the third step, so a light that runs earlier would show that the steps are
  // not being counted.
  r.Lights[1].Delay = 3;
  ASSERT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm({r})));
  Start();
  TFightHum& wolf = *At(2, 1);
  const TFightField::TCell& cell = *g_FightField->Cell(2, 1);
  wolf.States[1] = {101, kAuraSkill, 0};
  wolf.StepStateAuras();
  const CH_TBattleMotion& motion = wolf.Auras[1]->Motion;
  const CH_TLight& light = wolf.Auras[1]->Lights[1];
  // The base point is the fighter's cell on the ground, its point 40 px toward the enemy.
  EXPECT_EQ(motion.HomeX, cell.X + g_BattleGround->CameraX);
  EXPECT_EQ(motion.HomeY, cell.Y + g_BattleGround->CameraY);
  // The direction depends on the side: the 40 pixels are taken off x for side 1 and added
  // otherwise.
  const int32_t outX = wolf.Side == 1 ? cell.X - 40 : cell.X + 40;
  EXPECT_EQ(motion.StepPointAt(1).X - g_BattleGround->CameraX, outX);
  int ticks = 0;
  // Ends when the light starts, or after 40 frames. Until then, a fighter past its first step has
  // to stand on the point and hold the pose of the step.
  for (; ticks < 40 && light.State == 0; ++ticks) {
    clock.Advance(30);
    wolf.StepStateAuras();
    if (motion.StepIndex >= 1) {
      EXPECT_EQ(wolf.ScreenX, outX) << "carried out by the dash";
      EXPECT_EQ(wolf.Pose, motion.StepPose(std::min<int>(motion.StepIndex, 3)));
    }
    if (motion.StepIndex < 3) EXPECT_EQ(light.State, 0) << "waits for the third step";
  }
  EXPECT_EQ(light.State, 1);
  EXPECT_EQ(motion.StepIndex, 3) << "the steps after the last point are taken in place";
  // The second number of the third step, {45, 5, 0.5, 60}, is the frame the fighter is left on.
  EXPECT_EQ(wolf.FrameLock, 5);
  EXPECT_EQ(wolf.Lifted, 0);

  // A track point far above: on the way the figure is lifted a screen's height at most.
  r.TrackMode = 3;
  r.TrackPointCount = 1;
  r.TrackPoints = {{}, {40, -100000}};
  ASSERT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm({r})));
  // Clearing the mark makes the next call start the aura afresh from the table just loaded;
  // otherwise the old motion would go on.
  wolf.States[1].Started = 0;
  wolf.StepStateAuras();
  clock.Advance(30);
  wolf.StepStateAuras();
  EXPECT_EQ(wolf.Lifted, 1);
  // The point asks for 100000 pixels; the lift stops at 600, the height of the screen, and ScreenY
  // is moved up by that much.
  EXPECT_EQ(wolf.LiftDistance, 600);
  EXPECT_EQ(wolf.ScreenY, cell.Y - 600);
}

TEST_F(FightOverlaysTest, TheCloneStreakRunsAcrossTheScreenAndEndsWithItsSprite) {
  Picture("CloneStreak", 16, 8, 0xFF0000);
  Start();
  TFightHum& own = *At(3, 2);
  CH_TLight layer;
  layer.FrameCount = 6;
  layer.FrameTime = 50;
  struct TCase {
    uint8_t facing;
    int32_t x;  // of the first copy at frame 2
  };
  // The two directions mirror each other: after two frames the first copy begins at x 64 or at 800
  // - 64 = 736. The pixel to its left must be dark, which fixes the edge and not merely the
  // presence of the streak.
  for (const TCase& c : {TCase{1, 64}, TCase{2, 736}}) {
    layer.FacingKind = c.facing;
    own.CloneLayer = 1;
    own.CloneCounter = own.CloneStep = 0;
    own.CloneStart = 0;
    std::vector<uint16_t> frame = Blank();
    // With the counter at 0, this first call only sets the starting time. The next one comes 100
    // ms later and counts 100 / 50 = 2 frames.
    own.DrawCloneLayer(layer, Target(frame));
    clock.Advance(100);
    frame = Blank();
    own.DrawCloneLayer(layer, Target(frame));
    EXPECT_EQ(own.CloneCounter, 2);
    EXPECT_NE(frame[size_t{100} * kW + size_t(c.x)], 0) << int(c.facing);
    EXPECT_EQ(frame[size_t{100} * kW + size_t(c.x - 1)], 0) << int(c.facing);
  }
  // Past the sprite's frames the layer ends.
  clock.Advance(300);
  std::vector<uint16_t> frame = Blank();
  own.DrawCloneLayer(layer, Target(frame));
  // 400 ms have passed since the start, which is 8 frames of 50 ms and more than the layer's 6.
  // This call still stores the count; the layer is switched off in the call after it.
  EXPECT_EQ(own.CloneCounter, 8);
  own.DrawCloneLayer(layer, Target(frame));
  EXPECT_EQ(own.CloneLayer, 0);
  // A wolf counts its frames but draws no streak.
  TFightHum& wolf = *At(2, 1);
  wolf.CloneLayer = 1;
  clock.Advance(100);
  frame = Blank();
  wolf.DrawCloneLayer(layer, Target(frame));
  clock.Advance(100);
  wolf.DrawCloneLayer(layer, Target(frame));
  EXPECT_EQ(Lit(frame), 0);
  // 100 ms after its first call the wolf is at frame 2 of 6, so the layer is still on although
  // nothing was drawn.
  EXPECT_EQ(wolf.CloneLayer, 1);
}

TEST_F(FightOverlaysTest, BarIconsStepCloserAsTheyGrowAndTheClassNameShowsUnderTheMouse) {
  std::vector<TSkillRecord> states;
  for (uint16_t id = 20001; id <= 20006; ++id) {
    TSkillRecord state;
    state.Id = id;
    state.Type = 2;
    states.push_back(state);
  }
  skillTable_.Load(datwriters::MakeSkillDat(states));
  Picture("Icon_sk0s", 26, 26, 0x40C040);
  Picture("Icon_Samurai_2", 18, 18, 0xC04040);
  Start();
  TFightHum& own = *At(3, 2);
  const TPoint button{200, 480};
  struct TCase {
    int states;
    int specials;
    int32_t lastLit;  // the right edge of the last icon, from the button's x
  };
  // The edges fit icons 15 pixels wide starting at 19, with a step that shrinks with their number:
  // one ends at 33, two with step 15 at 48, three with step 9 at 19 + 18 + 14 = 51, six with step
  // 3 at 19 + 15 + 14 = 48. Special icons take a place in the same row.
  for (const TCase& c : {TCase{1, 0, 33}, TCase{2, 0, 48}, TCase{2, 1, 51}, TCase{5, 1, 48}}) {
    // Both lists and the counter are emptied together, or icons of the previous case would be
    // added to this one.
    own.StateIcons = {};
    own.SpecialIcons = {};
    own.StateIconCount = 0;
    for (int n = 0; n < c.states; ++n) own.AddStateIcon(static_cast<uint16_t>(20001 + n), 0);
    if (c.specials != 0) own.AddStateIcon(20006, 1);
    std::vector<uint16_t> frame = Blank();
    g_FightField->DrawBarStateIcons(own, button, Target(frame));
    const auto at = [&](int32_t dx) { return frame[size_t{121} * kW + size_t(button.X + dx)]; };
    EXPECT_NE(at(19), 0) << c.states << "+" << c.specials;
    EXPECT_NE(at(c.lastLit), 0) << c.states << "+" << c.specials;
    EXPECT_EQ(at(c.lastLit + 1), 0) << c.states << "+" << c.specials;
  }
  // Neither the other side's nor a spectator's.
  At(2, 1)->AddStateIcon(20001, 0);
  std::vector<uint16_t> frame = Blank();
  g_FightField->DrawBarStateIcons(*At(2, 1), button, Target(frame));
  manage.Spectating = 1;
  g_FightField->DrawBarStateIcons(own, button, Target(frame));
  EXPECT_EQ(Lit(frame), 0);
  // Put back before the class icon is drawn, so that the checks below are made as a fighting
  // player.
  manage.Spectating = 0;

  own.Class = 2;
  const TPoint hint{button.X + 12, button.Y + 32};
  frame = Blank();
  g_FightField->DrawBarClassIcon(own, button, TPoint{0, 0}, Target(frame));
  EXPECT_NE(frame[size_t(button.Y + 22) * kW + size_t(button.X - 18)], 0) << "the icon";
  EXPECT_EQ(frame[size_t(hint.Y) * kW + size_t(hint.X)], 0) << "no hint away from it";
  // The mouse at (-9, +30) from the button is over the 18-pixel icon, whose pixel at (-18, +22)
  // was found lit. The same frame is used again: the hint's place was dark a moment ago, so light
  // there comes from this call.
  g_FightField->DrawBarClassIcon(own, button, TPoint{button.X - 9, button.Y + 30}, Target(frame));
  EXPECT_NE(frame[size_t(hint.Y) * kW + size_t(hint.X)], 0) << "the hint under the mouse";
}

// A pet's icons sit on its panel of the command bar: 13 pixels each, at most four, 6 pixels
// apart once there are more than two.
TEST_F(FightOverlaysTest, PetBarIconsSitOnThePetPanel) {
  std::vector<TSkillRecord> states;
  for (uint16_t id = 20001; id <= 20005; ++id) {
    TSkillRecord state;
    state.Id = id;
    state.Type = 2;
    states.push_back(state);
  }
  skillTable_.Load(datwriters::MakeSkillDat(states));
  Picture("Icon_sk0s", 26, 26, 0x40C040);
  Start();
  // The player's own fighter serves as the pet: setting OwnerId is what makes the two drawing
  // methods treat it as one.
  TFightHum& pet = *At(3, 2);
  const TPoint panel{300, 400};
  struct TCase {
    int states;
    int32_t lastLit;  // the right edge of the last icon, from the panel's x
  };
  // One icon covers 0 to 12 and a second ends at 25. Three with step 6 end at 2 × 6 + 12 = 24, and
  // five are cut to four, which end at 3 × 6 + 12 = 30.
  for (const TCase& c : {TCase{1, 12}, TCase{2, 25}, TCase{3, 24}, TCase{5, 30}}) {
    pet.StateIcons = {};
    pet.StateIconCount = 0;
    for (int n = 0; n < c.states; ++n) pet.AddStateIcon(static_cast<uint16_t>(20001 + n), 0);
    std::vector<uint16_t> frame = Blank();
    pet.OwnerId = 0;
    g_FightField->DrawBarPetStateIcons(pet, panel, Target(frame));
    EXPECT_EQ(Lit(frame), 0) << "not for a fighter without an owner";
    pet.OwnerId = 77;
    g_FightField->DrawBarStateIcons(pet, panel, Target(frame));
    EXPECT_EQ(Lit(frame), 0) << "a pet has no icons on a player's button";
    g_FightField->DrawBarPetStateIcons(pet, panel, Target(frame));
    const auto at = [&](int32_t dx) {
      return frame[size_t(panel.Y + 27) * kW + size_t(panel.X + dx)];
    };
    EXPECT_NE(at(0), 0) << c.states;
    EXPECT_NE(at(c.lastLit), 0) << c.states;
    EXPECT_EQ(at(c.lastLit + 1), 0) << c.states;
  }
  pet.OwnerId = 0;
}

TEST_F(FightOverlaysTest, AfterImagesFadeByTheirStepWhileTheFighterActs) {
  Start();
  TFightHum& own = *At(3, 2);
  // The fifth number is the level and the sixth the step taken off at each draw: 100 by 40 here,
  // 90 by 90 for the second image, which is gone after one draw.
  own.MotionA.Motion.Ghosts[1] = {300, 400, 16, 2, 100, 40, 1};
  own.MotionA.Motion.Ghosts[2] = {320, 400, 16, 3, 90, 90, 1};
  std::vector<uint16_t> frame = Blank();
  own.DrawAfterImages(Target(frame));
  EXPECT_EQ(own.MotionA.Motion.Ghosts[1].Alpha, 100) << "only while its own cast plays";
  own.Acting = 1;
  // The third draw takes 40 from 20 and must stop at 0; in an unsigned byte the difference would
  // otherwise wrap round to 236 and the image would be bright again.
  const std::vector<uint8_t> levels = {60, 20, 0};
  for (const uint8_t level : levels) {
    own.DrawAfterImages(Target(frame));
    EXPECT_EQ(own.MotionA.Motion.Ghosts[1].Alpha, level);
    EXPECT_EQ(own.MotionA.Motion.Ghosts[2].Active, 0) << "gone at level 0";
  }
  EXPECT_EQ(own.MotionA.Motion.Ghosts[1].Active, 0);
}

}  // namespace
}  // namespace fight_overlays_test
}  // namespace testing_support
