// Loading motion records into the fighters' presentation: side 1 mirroring of cast and hit
// poses, step points and light paths placed by side and offset, the clone-layer sprite,
// "SEB" sound files, weapon classes, hurt cries by the planned HP change, and every sample
// motion and a table of damaged records loaded without harm.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "items/AC_Item.h"
#include "platform/clock.h"
#include "world/AC_Npc.h"

namespace skill_presentation_test {

namespace {

using testing_support::ScopedGlobal;

TEST(SkillPresentationRulesTest, SideOneMirrorsCastAndHitPoses) {
  struct TPoseCase {
    uint8_t pose, cast, hit, paired;
  };
  // PairedPose flips the lowest bit: 17 gives 16 and 36 gives 37. The cast mirror exchanges more
  // poses than the hit mirror: 1, 3, 9 and 13 become 7, 5, 15 and 11 in a cast but stay as they
  // are in a hit.
  const TPoseCase cases[] = {
      {1, 7, 1, 0},     {9, 15, 9, 8},    {17, 16, 16, 16}, {2, 6, 6, 3},     {6, 2, 2, 7},
      {10, 14, 14, 11}, {14, 10, 10, 15}, {16, 17, 17, 17}, {3, 5, 3, 2},     {13, 11, 13, 12},
      {4, 4, 4, 5},     {8, 8, 8, 9},     {0, 0, 0, 1},     {36, 37, 37, 37},
  };
  for (const TPoseCase& c : cases) {
    EXPECT_EQ(MirrorCastPose(c.pose), c.cast) << int(c.pose);
    EXPECT_EQ(MirrorHitPose(c.pose), c.hit) << int(c.pose);
    EXPECT_EQ(PairedPose(c.pose), c.paired) << int(c.pose);
  }
}

TEST(SkillPresentationRulesTest, SebFilesByNumberWhenThere) {
  testing_support::TempFolder folder(true);
  // The two files differ in the case of folder and name, yet both are expected back in the same
  // spelling, so the search ignores case and the result does not copy the name on disk.
  folder.Write("Sound/SEB0007.WAV", "RIFF");
  folder.Write("sound/seb2345.wav", "RIFF");
  struct TSebCase {
    int32_t number;
    std::string file;
  };
  // Only the last four digits count: 12345 leads to file 2345, and 10000 leaves 0, which means no
  // sound. -7 must not find file 0007, and 8 is empty because its file does not exist.
  const TSebCase cases[] = {
      {7, "Sound\\SEB0007.WAV"},
      {12345, "Sound\\SEB2345.WAV"},
      {2345, "Sound\\SEB2345.WAV"},
      {0, ""},
      {10000, ""},
      {8, ""},
      {-7, ""},
  };
  for (const TSebCase& c : cases) EXPECT_EQ(SebSoundFile(c.number), c.file) << c.number;
}

TEST(SkillPresentationRulesTest, WeaponClassesByCategory) {
  const int classes[] = {2, 1, 1, 1, 4, 3, 1, 2, 1, 2, 3, 5, 0, 0};
  for (int c = 0; c < 14; ++c) EXPECT_EQ(WeaponClassOfCategory(c), classes[c]) << c;
  // A category past the table falls back to class 0 instead of reading beyond it.
  EXPECT_EQ(WeaponClassOfCategory(255), 0);
}

TEST(SkillPresentationRulesTest, HurtCriesByThePlannedChange) {
  struct THurtCase {
    int32_t change, maxHP;
    const char* suffix;
  };
  // The change is weighed against the maximum: half or more of it gives "_bt11", a tenth or less
  // "_bt13", and the values between "_bt12". A maximum of 0 must give "_bt11" without a division
  // by zero.
  const THurtCase cases[] = {{50, 100, "_bt11"}, {90, 100, "_bt11"}, {40, 100, "_bt12"},
                             {11, 100, "_bt12"}, {10, 100, "_bt13"}, {0, 100, "_bt13"},
                             {0, 0, "_bt11"}};
  for (const THurtCase& c : cases)
    EXPECT_EQ(HurtCrySuffix(c.change, c.maxHP), c.suffix) << c.change << "/" << c.maxHP;
}

class SkillPresentationTest : public ::testing::Test {
 protected:
  SkillPresentationTest()
      : scoped_(clock_),
        table_(g_MotionSkill, &motions_),
        npcs_(FNpc, &npcTable_),
        items_(FItem, &itemTable_) {
    // The field is made in the constructor body, after the members have put the clock and the
    // tables in place.
    g_FightField = std::make_unique<TFightField>(0);
  }
  // The destructor body runs before the members are destroyed, so the field and its fighters go
  // while the clock and the tables still exist.
  ~SkillPresentationTest() override { g_FightField.reset(); }

  // This sets only the place and kind of a fighter that already lives in the field. Placing the
  // same slot again keeps its loaded motions, so repeated loads must overwrite what the last one
  // left.
  TFightHum& Placed(int slot, uint8_t side, int32_t x, int32_t y) {
    TFightHum& f = *g_FightField->Fighter(slot);
    f.Present = 1;
    f.Side = side;
    f.ScreenX = x;
    f.ScreenY = y;
    f.Kind = 1;
    return f;
  }
  // The table numbers its records from 1, so the first one passed here is reached with MotionIndex
  // 1. An ASSERT needs a void function, and its failure does not stop the calling test.
  void Load(const std::vector<CH_TMotionInfo_RunTime>& records) {
    ASSERT_TRUE(motions_.LoadBytes(datwriters::MakeSkillDataMbtm(records)));
  }
  static CH_TMotionInfo_RunTime Record(uint16_t id) {
    CH_TMotionInfo_RunTime r;
    r.MotionId = id;
    r.StepCount = 2;
    // The lists of a record are one-based: element 0 is a blank filler, and the counts leave it
    // out. A step holds its pose first, and its last two values arrive as StepSpeeds and
    // StepWaits.
    r.Steps = {{}, {1, 3, 0.5, 100}, {17, 4, 0.6, 0}};
    r.StepPointCount = 2;
    r.StepPoints = {{}, {40, 10}, {60, -5}};
    r.LightCount = 1;
    TMotionLight light;
    light.Picture = 12051;
    light.PathCount = 2;
    light.Path = {{}, {10, 20}, {100, 0}};
    light.Frames = 4;
    light.FirstFrame = 1;
    light.LastFrame = 4;
    light.PlayMode = 3;
    light.PathMode = 2;
    light.Facing = 1;
    light.Arc = 1.5f;
    r.Lights = {{}, light};
    r.LightMark = {0, 0, 0};
    // These lists hold nothing but the blank element 0, so the record carries no cues, camera
    // steps, tracks, screen effects or hits.
    r.SoundCues = {{}};
    r.CameraSteps = {{}};
    r.TrackPoints = {{}};
    r.TrackPairs = {{}};
    r.ScreenFx = {{}};
    r.Hits = {{}};
    return r;
  }

  // The objects are declared before the scoped holders that publish them. Destruction runs
  // backwards, so each holder is released first.
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  CH_TMotionSkill motions_;
  ScopedGlobal<CH_TMotionSkill*> table_;
  TFNpc npcTable_;
  ScopedGlobal<TFNpc*> npcs_;
  TFItem itemTable_;
  ScopedGlobal<TFItem*> items_;
};

TEST_F(SkillPresentationTest, ACastIsPlacedAndMirroredBySide) {
  Load({Record(10001)});
  struct TSideCase {
    uint8_t side;
    std::vector<TPoint> points;
    std::vector<uint8_t> poses;
    TPoint lightStart;
    uint8_t facing;
    std::string picture;
  };
  // Base (300, 200), offset (5, 3); the attacker's point (300, 200), camera 0.
  const TSideCase cases[] = {
      {2, {{300, 200}, {345, 207}, {365, 192}}, {0, 1, 17}, {315, 217}, 1, "S12051L"},
      {1, {{300, 200}, {255, 207}, {235, 192}}, {0, 7, 16}, {285, 217}, 2, "S12051R"},
  };
  for (const TSideCase& c : cases) {
    TFightHum& attacker = Placed(3, c.side, 300, 200);
    // The home point becomes element 0 of the step points, and it is where the motion starts.
    attacker.MotionA.Motion.HomeX = 300;
    attacker.MotionA.Motion.HomeY = 200;
    TRE_Skill skill;
    skill.AttackerSlot = 3;
    skill.MotionIndex = 1;
    skill.LoadCaster(c.side, 300, 200, 5, 3);
    const CH_TBattleMotion& motion = attacker.MotionA.Motion;
    EXPECT_EQ(motion.StepPoints, c.points) << int(c.side);
    EXPECT_EQ(motion.StepPoses, c.poses) << int(c.side);
    EXPECT_EQ(motion.StepSpeeds[1], 0.5);
    EXPECT_EQ(motion.StepWaits[1], 100);
    EXPECT_EQ(motion.PosX, 300);
    EXPECT_EQ(motion.TargetX, 300);
    const CH_TLight& light = attacker.MotionA.Lights[1];
    EXPECT_EQ(light.Path[1], c.lightStart) << int(c.side);
    EXPECT_EQ(light.PosX, c.lightStart.X);
    EXPECT_EQ(light.FacingKind, c.facing);
    EXPECT_EQ(light.PictureName, c.picture);
    EXPECT_EQ(light.PathCount, 2);
    EXPECT_FLOAT_EQ(light.ArcFactor, 1.5f);
    EXPECT_EQ(attacker.CloneLayer, 0);
  }
}

TEST_F(SkillPresentationTest, HitMotionsSwapOnlyTheirPairsOnSideOne) {
  CH_TMotionInfo_RunTime hit = Record(60001);
  // Both poses belong to pairs that the hit mirror exchanges: 2 becomes 6 and 10 becomes 14.
  // Record(60001) alone would bring pose 1, which a hit leaves unchanged.
  hit.Steps = {{}, {2, 0, 0.5, 0}, {10, 0, 0.5, 0}};
  Load({Record(10001), hit});
  TFightHum& struck = Placed(9, 1, 500, 300);
  struck.MotionB.Motion.HomeX = 500;
  struck.MotionB.Motion.HomeY = 300;
  TRE_Skill skill;
  skill.LoadHitPresentation(9, 2);
  EXPECT_EQ(struck.MotionB.Motion.StepPoses, (std::vector<uint8_t>{0, 6, 14}));
  // A hit is placed from the struck fighter's home with no cast offset: 500 - 40 = 460 on side 1,
  // and 300 + 10 = 310.
  EXPECT_EQ(struck.MotionB.Motion.StepPoints[1], (TPoint{460, 310})) << "no offset";
  // Two records are loaded, so 0 lies below the first index and 3 and 2001 lie past the last. The
  // fighter must keep its empty motion.
  for (const int index : {0, 2001, 3}) {
    TFightHum& other = Placed(10, 1, 500, 300);
    skill.LoadHitPresentation(10, index);
    EXPECT_EQ(other.MotionB.Motion.StepCount, 0) << index;
  }
}

TEST_F(SkillPresentationTest, TheCloneLayerSpriteIsSetUpBlank) {
  CH_TMotionInfo_RunTime clone = Record(15003);
  // Picture 60000 is what turns a light into the clone layer. The play mode 3, path mode 2 and two
  // path points from Record must then be dropped for 0, 0 and a single point, while the frames and
  // the delay are kept.
  clone.Lights[1].Picture = 60000;
  clone.Lights[1].Facing = 0;
  clone.Lights[1].Speed = 0.3;
  clone.Lights[1].Delay = 12;
  Load({clone});
  TFightHum& attacker = Placed(2, 2, 200, 200);
  // A value other than zero lets the test see that loading restarts the counter.
  attacker.CloneCounter = 9;
  TRE_Skill skill;
  skill.AttackerSlot = 2;
  skill.MotionIndex = 1;
  skill.LoadCasterLights(2, 200, 200, 0, 0);
  EXPECT_EQ(attacker.CloneLayer, 1);
  EXPECT_EQ(attacker.CloneCounter, 0);
  const CH_TLight& light = attacker.MotionA.Lights[1];
  EXPECT_EQ(light.PictureName, "S60000");
  EXPECT_EQ(light.FirstFrame, 1);
  EXPECT_EQ(light.LastFrame, 4);
  EXPECT_EQ(light.PlayMode, 0);
  EXPECT_EQ(light.PathMode, 0);
  EXPECT_EQ(light.Alpha, 0);
  EXPECT_EQ(light.Delay, 12);
  EXPECT_EQ(light.Loops, 1);
  EXPECT_EQ(light.PathCount, 1);
  EXPECT_EQ(light.PictureNumber, 60000);
}

TEST_F(SkillPresentationTest, WeaponClassesOfFighters) {
  TItemRecord bow;
  bow.Id = 20010;
  bow.Name = "bow";
  bow.EquipSlot = 3;
  bow.Category = 5;
  // Category 5 is weapon class 3 in the table of WeaponClassesByCategory, so a result of 3 below
  // shows that the equipped bow decided.
  itemTable_.Load(datwriters::MakeItemDat({bow}));
  const auto npc = [](uint16_t id, uint8_t byte83, uint8_t weapon) {
    TNpcRecord r;
    r.Id = id;
    r.Name = "n";
    r.DirectionScheme = byte83;
    r.WeaponCode = weapon;
    return r;
  };
  npcTable_.Load(
      datwriters::MakeNpcDat({npc(101, 0, 4), npc(102, 1, 11), npc(103, 3, 4), npc(104, 1, 8)}));
  struct TClassCase {
    const char* name;
    uint8_t kind;
    int32_t id;
    uint16_t lookNpc;
    uint16_t weapon;
    uint8_t weaponClass;
  };
  // For a pet or a player in a look, the record's DirectionScheme decides: 0 uses the equipped
  // weapon, 1 the record's own WeaponCode, so 102 with code 11 gives class 5. Scheme 3 gives a pet
  // class 0, whereas a monster with the same record still goes by its code 4.
  const TClassCase cases[] = {
      {"player with a bow", 1, 600001, 0, 20010, 3},
      {"player bare", 2, 600002, 0, 0, 0},
      {"pet by its weapon", 4, 101, 0, 20010, 3},
      {"pet by its byte 36", 4, 102, 0, 20010, 5},
      {"pet of another style", 4, 103, 0, 20010, 0},
      {"monster", 6, 103, 0, 0, 4},
      {"player in a look", 2, 600003, 104, 20010, 1},
      {"player in a look by weapon", 2, 600004, 101, 20010, 3},
  };
  for (const TClassCase& c : cases) {
    TFightHum fighter(1);
    fighter.Kind = c.kind;
    fighter.Id = c.id;
    fighter.LookNpcId = c.lookNpc;
    // Equip place 3 matches the EquipSlot of the bow, and an id of 0 leaves the fighter bare.
    fighter.Equip[3].ItemId = c.weapon;
    EXPECT_EQ(FighterWeaponClass(fighter), c.weaponClass) << c.name;
  }
}

TEST_F(SkillPresentationTest, ClearingTheCastersSoundsKeepsTheStruckVoice) {
  TFightHum& attacker = Placed(4, 2, 100, 100);
  attacker.MotionA.Sound.VoiceCue.Name = "a.ogg";
  attacker.MotionA.Sound.CueCount = 3;
  attacker.MotionB.Sound.VoiceCue.Name = "b.ogg";
  attacker.MotionB.Sound.Cues[2].Name = "Sound\\SEB0001.WAV";
  attacker.MotionB.Sound.CryCues[5].Name = "c.ogg";
  TRE_Skill skill;
  skill.AttackerSlot = 4;
  // On the fighter's own hit side only the voice cue survives. The numbered cues and the cries
  // there are cleared together with the cast sounds.
  skill.ClearCasterSounds();
  EXPECT_EQ(attacker.MotionA.Sound.VoiceCue.Name, "");
  EXPECT_EQ(attacker.MotionA.Sound.CueCount, 0);
  EXPECT_EQ(attacker.MotionB.Sound.VoiceCue.Name, "b.ogg");
  EXPECT_EQ(attacker.MotionB.Sound.Cues[2].Name, "");
  EXPECT_EQ(attacker.MotionB.Sound.CryCues[5].Name, "");
}

TEST_F(SkillPresentationTest, EverySampleMotionLoadsOnBothSides) {
  const std::vector<CH_TMotionInfo_RunTime> samples = datwriters::SampleMotions();
  Load(samples);
  // Indexes run from 1 up to and including Count().
  for (int index = 1; index <= motions_.Count(); ++index) {
    for (const uint8_t side : {1, 2}) {
      TFightHum& attacker = Placed(1, side, 600, 350);
      TFightHum& struck = Placed(9, side == 1 ? 2 : 1, 200, 350);
      // The planned change of 40 out of 100 falls into the middle cry, "_bt12".
      struck.StruckBy = 1;
      struck.MaxHP = 100;
      struck.PlannedHPChange = 40;
      TRE_Skill skill;
      skill.AttackerSlot = 1;
      skill.TargetSlot = 9;
      skill.MotionIndex = index;
      skill.LoadCaster(side, 600, 350, 30, 0);
      skill.LoadHitPresentation(9, index);
      skill.LoadSpecialMotion(index);
      skill.ClearCasterSounds();
      const CH_TMotionInfo_RunTime& record = motions_.Record(index);
      // The loaded counts must equal those of the record, so no sample may be cut short on either
      // side, even though both slots still hold the previous motion.
      EXPECT_EQ(attacker.MotionA.Motion.PointCount, record.StepPointCount) << index;
      EXPECT_EQ(struck.MotionB.Motion.StepCount, record.StepCount) << index;
    }
  }
}

TEST_F(SkillPresentationTest, HostileRecordsLoadWithoutHarm) {
  std::vector<CH_TMotionInfo_RunTime> records;
  CH_TMotionInfo_RunTime points = Record(1);
  points.StepPointCount = 255;
  // 255 points plus the blank element 0 make 256. The coordinates lie near the limits of 32 bits,
  // so adding the offset of 2000000000 from LoadCaster would go past them in plain int arithmetic.
  points.StepPoints.assign(256, TMotionPoint{-2000000000, 2000000000});
  points.StepCount = 0;
  points.Steps = {{}};
  points.TrackMode = 2;
  points.TrackPairCount = 1;
  points.TrackPairs = {{}, {255, 0}};
  records.push_back(points);
  CH_TMotionInfo_RunTime lights = Record(2);
  // Ten lights with ten path points each need 11 elements per list, counting the blank one. Zero
  // frames, picture -1 and facing 200 then meet the code that divides, names or chooses by them.
  lights.LightCount = 10;
  TMotionLight wide = lights.Lights[1];
  wide.PathCount = 10;
  wide.Path.assign(11, TMotionPoint{2000000000, -2000000000});
  wide.Frames = 0;
  wide.Picture = -1;
  wide.Facing = 200;
  lights.Lights.assign(11, wide);
  lights.LightMark.assign(12, 0);
  lights.Steps = {{}, {1, 1, 1e300, -5}};
  lights.StepCount = 1;
  lights.StepPointCount = 1;
  lights.StepPoints = {{}, {90000, 0}};
  for (auto& row : lights.CrySounds) row.fill(65535);
  for (auto& row : lights.HitSounds) row.fill(65535);
  records.push_back(lights);
  Load(records);
  ASSERT_EQ(motions_.Count(), 2);
  for (int index = 1; index <= 2; ++index) {
    TFightHum& attacker = Placed(1, 1, 600, 350);
    attacker.BodyType = 200;
    TFightHum& struck = Placed(9, 2, 200, 350);
    struck.Kind = 6;
    // No npc table is loaded in this test, so the lookup for this monster finds no record.
    struck.Id = 65535;
    struck.StruckBy = 77;
    TRE_Skill skill;
    skill.AttackerSlot = 1;
    skill.TargetSlot = 200;
    skill.MotionIndex = index;
    skill.LoadCaster(1, 600, 350, 2000000000, -2000000000);
    skill.LoadHitPresentation(9, index);
    skill.LoadHitPresentation(77, index);
    skill.LoadSpecialMotion(index);
    for (int frame = 0; frame < 3; ++frame) {
      // The clock must move between frames, because a fake clock stands still and the timed steps
      // would see no time pass.
      clock_.Advance(30);
      attacker.MotionA.Motion.MoveAlongPoints();
      attacker.MotionA.Motion.AdvanceStep();
      attacker.MotionA.Motion.TrackHeight();
      attacker.MotionA.Motion.DropGhost(attacker);
    }
    // The loop also updates element 0 and the lights that were not loaded, so Update has to cope
    // with blank ones.
    for (CH_TLight& light : attacker.MotionA.Lights) light.Update(1);
  }
  // Apart from the loading and the record count nothing is compared. Reaching this line without a
  // crash is the result.
  SUCCEED();
}

}  // namespace

}  // namespace skill_presentation_test
