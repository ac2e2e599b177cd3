// The skill motion table: every field through the writer and back, the index rules
// (duplicates, unknown ids, an empty file) and damaged records, each of which loses only
// itself; a missing file leaves an empty table behind a message box and start-up goes on.
#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_MotionSkill.h"
#include "shell/CreationTable.h"
#include "support/big5_literal.h"

namespace motion_table_test {

namespace {

using datwriters::MakeSkillDataMbtm;
using datwriters::MotionRecordBytes;
using datwriters::SizedMotion;
using datwriters::TMbtmEntry;

// A record with every field set to a value of its own.
CH_TMotionInfo_RunTime FullRecord(uint16_t id) {
  CH_TMotionInfo_RunTime r;
  r.MotionId = id;
  r.SpareByte = 3;
  r.ApproachMove = 1;
  r.ReturnMove = 1;
  r.SpareLong = 0xA1B2C3D4;
  // The fractions here and below are sums of powers of two, such as 0.375 and 1.25, so a float or
  // double keeps them exactly and the round trip can be compared with plain equality.
  r.ApproachArc = 1.25f;
  r.ReturnArc = -0.5f;
  r.SpareFlag = 9;
  r.HitMotionId = 60001;
  r.HitStart = 650;
  r.HitMode = 2;
  r.HitCount = 2;
  r.StepCount = 3;
  // The file carries one point for each of the 3 steps whatever this count says, so StepPoints[3]
  // is filled below as well.
  r.StepPointCount = 2;
  r.LightCount = 2;
  r.SoundCueCount = 2;
  r.CameraMode = 2;
  r.CameraStepCount = 2;
  r.TrackMode = 3;
  r.TrackPointCount = 2;
  r.TrackPairCount = 1;
  r.ScreenFxCount = 2;
  // Has to run after the counts and before the elements: it makes the arrays long enough for them.
  // Entries count from 1, so the code below starts at [1] and leaves [0] at its default.
  r = SizedMotion(r);
  r.Hits[1] = {4, 40};
  r.Hits[2] = {-7, 60};
  for (int n = 1; n <= 3; ++n) {
    r.Steps[static_cast<size_t>(n)] = {static_cast<uint8_t>(16 + n), static_cast<uint8_t>(n),
                                       0.125 * n, 100 * n};
    r.StepPoints[static_cast<size_t>(n)] = {10 * n, -20 * n};
  }
  for (int l = 1; l <= 2; ++l) {
    TMotionLight& light = r.Lights[static_cast<size_t>(l)];
    light.Picture = 12000 + l;
    light.PathCount = static_cast<uint8_t>(l);
    // SizedMotion ran while PathCount was still unset, so the path gets its length here, one more
    // than its count because it too starts at 1: light 2 gets 3 entries and fills {3, -5} and {6,
    // -10}.
    light.Path.assign(light.PathCount + 1u, {});
    for (int p = 1; p <= l; ++p) light.Path[static_cast<size_t>(p)] = {p * 3, -p * 5};
    light.Speed = 0.375;
    light.FrameTime = 90;
    light.Frames = 6;
    light.FirstFrame = 5;
    light.LastFrame = 2;
    light.Alpha = 128;
    light.Delay = 1500;
    light.PlayMode = 4;
    light.PathMode = 2;
    light.Loops = 3;
    light.ArcSide = 1;
    light.Facing = 2;
    light.Arc = 0.75f;
  }
  r.LightMark = {0, 2, 1, 3};
  r.SoundCues[1] = {17, 3, 1};
  r.SoundCues[2] = {18, 700, 2};
  r.CameraSteps[1] = {{600, 100}, 0.5, 40, 1};
  r.CameraSteps[2] = {{-5, 900}, 1.5, 500, 3};
  r.TrackPoints[1] = {1, 2};
  r.TrackPoints[2] = {3, 4};
  r.TrackPairs[1] = {1, 2};
  r.ScreenFx[1] = {1, 2, 400};
  r.ScreenFx[2] = {3, 5, 9};
  // These arrays have fixed sizes and count from 0. Row and column give different numbers,
  // HitSounds[1][2] being 12 and HitSounds[2][1] 21, so a swap of the two in writing or reading
  // would show.
  for (size_t c = 0; c < 6; ++c) {
    for (size_t s = 0; s < 6; ++s) r.HitSounds[c][s] = static_cast<uint16_t>(c * 10 + s);
    r.HitSoundMoments[c] = static_cast<int32_t>(c * 100);
    r.Spare1[c] = static_cast<uint8_t>(c + 1);
    r.WeaponClassFlags[c] = static_cast<uint8_t>(c % 2);
    r.CryMoments[c] = static_cast<int32_t>(c * 7);
    r.Spare2[c] = static_cast<uint8_t>(c + 50);
  }
  for (size_t b = 0; b < 5; ++b)
    for (size_t s = 0; s < 6; ++s) r.CrySounds[b][s] = static_cast<uint16_t>(300 + b * 10 + s);
  return r;
}

class MotionTableTest : public testing_support::DataTableTest {
 protected:
  // Writes the file and loads it as start-up does; LoadIndex's answer.
  bool Load(const std::string& bytes) {
    WriteData("SkillData.MBTM", bytes);
    const bool indexed = table.LoadIndex("Data\\SkillData.MBTM");
    if (indexed) table.ReadRecord();
    return indexed;
  }
  // One table takes all the loads of a test, so a second Load must replace what the first left;
  // IndexRules checks that with id 500.
  CH_TMotionSkill table;
};

TEST_F(MotionTableTest, EveryFieldComesBackAsWritten) {
  const CH_TMotionInfo_RunTime record = FullRecord(12051);
  ASSERT_TRUE(Load(MakeSkillDataMbtm(std::vector{FullRecord(1), record})));
  ASSERT_EQ(table.IndexOfId(12051), 2);
  EXPECT_EQ(table.Record(2), record);
  // The bytes agree with the file's own reader too.
  CH_TMotionInfo_RunTime parsed;
  ASSERT_TRUE(ParseMotionRecord(MotionRecordBytes(record), parsed));
  EXPECT_EQ(parsed, record);
}

TEST_F(MotionTableTest, IndexRules) {
  CH_TMotionInfo_RunTime first = FullRecord(500);
  CH_TMotionInfo_RunTime later = FullRecord(500);
  // The one field that tells the two records with id 500 apart: 650 in the first, 1 in the later
  // one.
  later.HitStart = 1;
  ASSERT_TRUE(Load(MakeSkillDataMbtm(std::vector{first, FullRecord(7), later})));
  EXPECT_EQ(table.IndexOfId(500), 3);  // the later entry wins
  EXPECT_EQ(table.Find(500)->HitStart, 1);
  EXPECT_EQ(table.IndexOfId(7), 2);
  EXPECT_EQ(table.IndexOfId(8), 0);
  EXPECT_EQ(table.Find(8), nullptr);

  // An empty file (count 0) is an empty table and no failure.
  EXPECT_TRUE(Load(MakeSkillDataMbtm(std::vector<TMbtmEntry>{})));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.IndexOfId(500), 0);
  // A count whose index is larger than the file is a damaged index.
  EXPECT_FALSE(Load(std::string("\x10\x00", 2)));
  EXPECT_FALSE(Load(std::string("\x01", 1)));
  EXPECT_TRUE(boxes_.texts.empty());
}

// With 2 steps and 5 announced points the loaded array still has 6 entries, [0] to [5]; points 3
// to 5 have no bytes in the file and read as zero.
TEST_F(MotionTableTest, PointsBeyondTheStepsAreZero) {
  CH_TMotionInfo_RunTime r;
  r.MotionId = 4;
  r.StepCount = 2;
  r.StepPointCount = 5;
  r = SizedMotion(r);
  r.StepPoints[1] = {1, 1};
  r.StepPoints[2] = {2, 2};
  r.StepPoints[3] = {3, 3};  // not in the file: only StepCount points are written
  ASSERT_TRUE(Load(MakeSkillDataMbtm(std::vector{r})));
  const CH_TMotionInfo_RunTime& read = table.Record(1);
  ASSERT_EQ(read.StepPoints.size(), 6u);
  EXPECT_EQ(read.StepPoints[2], (TMotionPoint{2, 2}));
  EXPECT_EQ(read.StepPoints[3], (TMotionPoint{}));
  EXPECT_EQ(read.StepPoints[5], (TMotionPoint{}));
}

TEST_F(MotionTableTest, DamagedRecordsLoseOnlyThemselves) {
  CH_TMotionInfo_RunTime manyLights = FullRecord(2);
  manyLights.LightCount = 255;
  const std::string whole = MotionRecordBytes(FullRecord(3));
  std::string cut = whole;
  // Cut inside the first light block, which starts after the fixed head (25 bytes), the hits (5
  // each + 1), the steps (14 each + 1), the points (8 each + 1) and the light count (1).
  const size_t lightStart = 25 + (1 + 2 * 5) + (1 + 3 * 14) + (1 + 3 * 8) + 1;
  cut.resize(lightStart + 4);
  std::vector<TMbtmEntry> entries = {
      {1, MotionRecordBytes(FullRecord(1))},
      {2, MotionRecordBytes(manyLights)},
      {3, cut},
      {4, MotionRecordBytes(FullRecord(4)), 1 << 30},      // offset past the end
      {5, MotionRecordBytes(FullRecord(5)), -1, 1 << 20},  // size past the end
      {6, MotionRecordBytes(FullRecord(6))},
  };
  ASSERT_TRUE(Load(MakeSkillDataMbtm(entries)));
  EXPECT_EQ(table.IndexOfId(1), 1);
  EXPECT_EQ(table.IndexOfId(6), 6);
  // The record after the damaged ones keeps its place 6: refused records lose their id lookup but
  // do not move the later ones up.
  EXPECT_EQ(table.Record(6), FullRecord(6));
  for (const uint16_t id : {2, 3, 4, 5}) EXPECT_EQ(table.IndexOfId(id), 0) << id;
  EXPECT_NE(Logged().find("CH_TMotionSkill: record 3 (id 3) refused"), std::string::npos);
}

TEST_F(MotionTableTest, CountsBeyondThePlaybacksRoomAreRefused) {
  struct Case {
    const char* what;
    void (*grow)(CH_TMotionInfo_RunTime&, int extra);
  };
  // Each function sets its count to the largest accepted value plus e, so one file holds a record
  // at the limit, which loads, and one a step beyond, which is refused; for sound cues that is 50
  // and 51.
  const Case cases[] = {
      {"hits", [](CH_TMotionInfo_RunTime& r, int e) { r.HitCount = static_cast<uint8_t>(10 + e); }},
      {"lights",
       [](CH_TMotionInfo_RunTime& r, int e) { r.LightCount = static_cast<uint8_t>(10 + e); }},
      {"light path",
       [](CH_TMotionInfo_RunTime& r, int e) {
         // The path belongs to a light, so Lights[1] must exist before its count can be set.
         r.LightCount = 1;
         r = SizedMotion(r);
         r.Lights[1].PathCount = static_cast<uint8_t>(10 + e);
       }},
      {"sound cues",
       [](CH_TMotionInfo_RunTime& r, int e) { r.SoundCueCount = static_cast<uint8_t>(50 + e); }},
      {"camera steps",
       [](CH_TMotionInfo_RunTime& r, int e) { r.CameraStepCount = static_cast<uint8_t>(20 + e); }},
  };
  for (const Case& c : cases) {
    CH_TMotionInfo_RunTime full;
    full.MotionId = 1;
    c.grow(full, 0);
    CH_TMotionInfo_RunTime over;
    over.MotionId = 2;
    c.grow(over, 1);
    ASSERT_TRUE(Load(MakeSkillDataMbtm(std::vector{SizedMotion(full), SizedMotion(over)})));
    EXPECT_EQ(table.IndexOfId(1), 1) << c.what;
    EXPECT_EQ(table.IndexOfId(2), 0) << c.what;
  }
}

TEST_F(MotionTableTest, AMissingFileShowsItsBoxAndStartUpGoesOn) {
  ClearCreationEntries();
  InstallMotionSkill();
  bool later = false;
  RegisterCreationEntry(TCreationEntry{9, "later", [&] { later = true; }, [] {}});
  CreateTableEntries(8, 9);
  ASSERT_NE(g_MotionSkill, nullptr);
  EXPECT_EQ(g_MotionSkill->Count(), 0);
  EXPECT_EQ(g_MotionSkill->IndexOfId(10001), 0);
  EXPECT_TRUE(later);
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"SkillData.MBTM檔不存在"_b5});
  // Freed while the entries are still registered, since they hold the calls that free the tables.
  FreeTableEntries();
  ClearCreationEntries();
  EXPECT_EQ(g_MotionSkill, nullptr);
}

TEST_F(MotionTableTest, TheSampleMotionsLoad) {
  ASSERT_TRUE(datwriters::WriteSampleMotions(folder_.path()));
  // Written in lower case, unlike the name in Load: the lookup must not depend on case.
  ASSERT_TRUE(table.LoadIndex("data\\skilldata.mbtm"));
  table.ReadRecord();
  for (const uint16_t id :
       {10001, 60001, 60021, 60031, 60041, 60011, 65090, 11075, 12052, 10002, 61054})
    EXPECT_NE(table.IndexOfId(id), 0) << id;
  EXPECT_EQ(table.Find(10001)->HitMotionId, 60001);
  EXPECT_EQ(table.Find(11075)->CameraMode, 2);
}

// A kind outside 0 to 4 gives an empty name. 60000 lies above 32767, so an id handled as a signed
// 16-bit number would come out as -5536.
TEST(EffectPictureNameTest, SuffixByKind) {
  EXPECT_EQ(EffectPictureName(1234, 0), "S1234");
  EXPECT_EQ(EffectPictureName(1234, 1), "S1234L");
  EXPECT_EQ(EffectPictureName(1234, 2), "S1234R");
  EXPECT_EQ(EffectPictureName(1234, 3), "S1234F");
  EXPECT_EQ(EffectPictureName(1234, 4), "S1234B");
  EXPECT_EQ(EffectPictureName(1234, 7), "");
  EXPECT_EQ(EffectPictureName(60000, 0), "S60000");
}

}  // namespace

}  // namespace motion_table_test
