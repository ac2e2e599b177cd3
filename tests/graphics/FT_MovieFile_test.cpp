/*
 * Checks that ReadMovieFile turns the bytes of a film back into the same TMovieFile, and how much
 * it keeps when the bytes are cut or their counts are out of range. The tests build a film in
 * memory, let MakeStyFile write it out, and compare the returned Film and its Complete flag. The
 * blocks lie in a fixed order: header, main actor, actors, pictures, ground, segment tables,
 * talks. Reading follows that order, so what comes after a block that cannot be read is absent
 * from the result. The last two tests cover names alone: how a ground name is classed and which
 * asset names are accepted.
 */
#include "graphics/FT_MovieFile.h"

#include <gtest/gtest.h>

#include "eventwriters/movie_writer.h"

namespace FT_MovieFile_test {

namespace {

using eventwriters::MakeStyFile;
using eventwriters::TStyOptions;

// Steps are numbered from 0, so lastStep + 1 records are made: Role(1, 2) holds three, with poses
// 8, 9 and 10. Position, pose and held frame change with the step, so records read in the wrong
// order or at a wrong offset do not compare equal.
TMovieRoleBlock Role(int32_t id, int32_t lastStep) {
  TMovieRoleBlock role;
  role.Id = id;
  role.FirstSegment = 1;
  role.LastStep = lastStep;
  role.Facing = 3;
  for (int32_t k = 0; k <= lastStep; ++k) {
    TMovieRoleStep s;
    s.Facing = kFacingFromMovement;
    s.X = 100 + k;
    s.Y = 200 + k;
    s.SpeedKind = 4;
    s.Pose = 8 + k;
    s.HeldFrame = k;
    s.Effect = 1;
    s.Sound = 7;
    s.SoundLoops = 1;
    role.Steps.push_back(s);
  }
  role.DepthOffset = -5;
  return role;
}

// LastStep 1 announces two step records and Steps holds exactly two; change both together.
TMoviePictureBlock Picture(const std::string& name) {
  TMoviePictureBlock p;
  p.Name = name;
  p.LastStep = 1;
  p.ColourKey = 2016;
  p.Alpha = 128;
  p.Rows = 4;
  p.Columns = 1;
  p.FrameInterval = 100;
  p.PlayCount = 2;
  p.Steps = {{10, 20, 0, 5, 0, 3, 0, 0}, {30, 40, 0, 6, 2, 0, 0, 0}};
  p.DepthOffset = 9;
  return p;
}

// A film with every block, its step 1 poses already equal to step 0's.
TMovieFile FullFilm() {
  TMovieFile film;
  film.FirstByte = 0x5A;
  film.MainActor = Role(1, 2);
  // The main actor's block ends after its steps, without the 4 bytes that close the other actors'
  // blocks. Role's -5 would not come back, and the round trip would fail.
  film.MainActor->DepthOffset = 0;
  film.Roles = {Role(14001, 3), Role(99901, 0)};
  // The reader gives step 1 the pose of step 0, so a written 9 would come back as 8. Roles[1] is
  // left out because its LastStep is 0 and it has no Steps[1].
  for (TMovieRoleBlock* r : {&*film.MainActor, &film.Roles[0]}) r->Steps[1].Pose = r->Steps[0].Pose;
  film.Pictures = {Picture("E101")};
  // The third value is the last camera step: 1 goes with two records.
  film.Ground = TMovieGroundBlock{"Map10001", 0, 1, {{400, 300, 0, 4}, {900, 300, 0, 5}}};
  // N = 2 calls for three entries, for segments 0 to 2, in both Durations and Effects.
  film.LastSegment = 2;
  film.Durations = {0, 1500, 20};
  film.Effects = {{1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 3, 12, 90, 1, 2, 3}, {2, 0, 0, 0, 0, 0, 0, 0}};
  film.Talks = {{0, 0, 0, 0}, {65535, 30001, 1, 2000}, {14001, 30002, 1, 500}};
  return film;
}

TEST(MovieFile, RoundTripsEveryBlock) {
  const TMovieFile film = FullFilm();
  const TMovieRead read = ReadMovieFile(MakeStyFile(film));
  EXPECT_TRUE(read.Complete);
  EXPECT_EQ(read.Film, film);
}

TEST(MovieFile, SecondStepTakesTheFirstStepsPose) {
  TMovieFile film;
  film.MainActor = Role(1, 2);
  film.Roles = {Role(14001, 1)};
  const TMovieRead read = ReadMovieFile(MakeStyFile(film));
  ASSERT_TRUE(read.Complete);
  // The poses were written as 8, 9 and 10. Step 1 reads as 8, while step 2 keeps its own 10, so
  // the pose is taken over for the second step alone.
  EXPECT_EQ(read.Film.MainActor->Steps[1].Pose, 8);
  EXPECT_EQ(read.Film.MainActor->Steps[2].Pose, 10);
  EXPECT_EQ(read.Film.Roles[0].Steps[1].Pose, 8);
}

TEST(MovieFile, BlockSizesAreThoseOfTheFormat) {
  TMovieFile film;
  film.MainActor = Role(1, 0);
  // A main actor takes 16 bytes plus its step records. The actors below take 4 bytes more, after
  // their steps.
  EXPECT_EQ(MakeStyFile(film).size(), kMovieHeaderSize + 16 + kMovieRoleStepSize);
  film = TMovieFile();
  film.Roles = {Role(5, 1)};
  film.Pictures = {Picture("L1")};
  film.Ground = TMovieGroundBlock{"x", 0, 0, {{1, 2, 0, 4}}};
  EXPECT_EQ(MakeStyFile(film).size(), kMovieHeaderSize + (16 + 2 * kMovieRoleStepSize + 4) +
                                          (14 + 32 + 2 * kMoviePictureStepSize + 4) +
                                          (14 + 8 + kMovieCameraRecordSize));
}

TEST(MovieFile, NoSegmentTablesWhenLastSegmentIsZero) {
  TMovieFile film;
  film.Talks = {{}, {65535, 1, 0, 0}};
  // The talk table follows the header directly: N = 0 has neither segment table.
  const std::string bytes = MakeStyFile(film);
  EXPECT_EQ(bytes.size(), kMovieHeaderSize + 2 * kMovieTalkSize);
  const TMovieRead read = ReadMovieFile(bytes);
  EXPECT_TRUE(read.Complete);
  EXPECT_EQ(read.Film.LastSegment, 0);
  EXPECT_TRUE(read.Film.Durations.empty());
  EXPECT_TRUE(read.Film.Effects.empty());
  ASSERT_EQ(read.Film.Talks.size(), 2u);
}

TEST(MovieFile, TwoTalksHoldThreeRecords) {
  TMovieFile film;
  film.Talks = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  const std::string bytes = MakeStyFile(film);
  EXPECT_EQ(bytes.size(), kMovieHeaderSize + 3 * kMovieTalkSize);
  EXPECT_EQ(bytes[17], 2);  // T counts the lines, not record 0
  EXPECT_EQ(ReadMovieFile(bytes).Film.Talks, film.Talks);
}

TEST(MovieFile, LastStepZeroHoldsOneRecord) {
  TMovieFile film;
  film.Roles = {Role(14001, 0)};
  const TMovieRead read = ReadMovieFile(MakeStyFile(film));
  ASSERT_TRUE(read.Complete);
  ASSERT_EQ(read.Film.Roles.size(), 1u);
  EXPECT_EQ(read.Film.Roles[0].Steps.size(), 1u);
  // The depth offset lies behind the step records, so getting -5 here shows that exactly one
  // record was consumed.
  EXPECT_EQ(read.Film.Roles[0].DepthOffset, -5);
}

TEST(MovieFile, MissingOrEmptyFileIsAnEmptyFilm) {
  // Nothing of the 24 bytes is kept: the result equals a default film, just as for no bytes at
  // all.
  for (const std::string& bytes : {std::string(), std::string(24, '\1')}) {
    const TMovieRead read = ReadMovieFile(bytes);
    EXPECT_FALSE(read.Complete);
    EXPECT_EQ(read.Film, TMovieFile());
  }
}

TEST(MovieFile, CutFileKeepsWhatWasRead) {
  const TMovieFile film = FullFilm();
  const std::string whole = MakeStyFile(film);
  // Inside the first actor's second step record: the main actor stays whole, the actor
  // keeps its first record.
  const size_t mainEnd = kMovieHeaderSize + 16 + 3 * kMovieRoleStepSize;
  // The cut falls after the actor's 16 bytes, one whole step record and 10 bytes of the next. The
  // partial record is dropped, but the actor stays with the step already read.
  TMovieRead read = ReadMovieFile(whole.substr(0, mainEnd + 16 + kMovieRoleStepSize + 10));
  EXPECT_FALSE(read.Complete);
  EXPECT_EQ(read.Film.MainActor, film.MainActor);
  ASSERT_EQ(read.Film.Roles.size(), 1u);
  EXPECT_EQ(read.Film.Roles[0].Steps.size(), 1u);
  EXPECT_TRUE(read.Film.Pictures.empty());
  EXPECT_FALSE(read.Film.Ground);
  EXPECT_EQ(read.Film.LastSegment, 0) << "no segment was described";

  // Inside the effect table: N shrinks to the last segment both tables describe.
  const size_t talks = 3 * kMovieTalkSize;
  // Taking off the three talks and the last effect record, then giving back 3 bytes, ends the file
  // inside effect 2. Durations 0 to 2 and effects 0 and 1 are whole, so N drops from 2 to 1 and
  // the third duration goes too.
  read = ReadMovieFile(whole.substr(0, whole.size() - talks - kMovieEffectSize + 3));
  EXPECT_FALSE(read.Complete);
  EXPECT_EQ(read.Film.LastSegment, 1);
  EXPECT_EQ(read.Film.Durations.size(), 2u);
  EXPECT_EQ(read.Film.Effects.size(), 2u);
  EXPECT_TRUE(read.Film.Talks.empty());
}

TEST(MovieFile, HugeSegmentCountInShortFileCostsNothing) {
  TMovieFile film;
  // Tables run from 0 to N, so this N announces 0x80000000 entries, one more than the largest
  // int32_t. Two durations and no effects are there, which leaves no segment beyond 0 described.
  film.LastSegment = 0x7FFFFFFF;
  film.Durations = {10, 20};
  const TMovieRead read = ReadMovieFile(MakeStyFile(film));
  EXPECT_FALSE(read.Complete);
  EXPECT_EQ(read.Film.LastSegment, 0);
}

TEST(MovieFile, CountsPastTheStorageStopTheReading) {
  struct Case {
    const char* what;
    TMovieFile film;
    TStyOptions options;
    size_t roles, pictures, talks;
    bool ground;
  };
  // One actor more than the 20 that are kept. The ground is added so that its absence from the
  // result shows that reading stopped there instead of skipping the extra actor.
  TMovieFile manyRoles;
  for (int i = 0; i < 21; ++i) manyRoles.Roles.push_back(Role(14001 + i, 0));
  manyRoles.Ground = TMovieGroundBlock{"Map1", 0, 0, {{0, 0, 0, 4}}};
  TMovieFile manyPictures;
  for (int i = 0; i < 31; ++i) manyPictures.Pictures.push_back(Picture("L1"));
  manyPictures.Ground = manyRoles.Ground;
  TMovieFile manyTalks;
  // Record 0 and 101 lines. The result holds 101 records, which is record 0 and the first 100
  // lines.
  manyTalks.Talks.resize(102);
  TMovieFile longSteps;
  // The second actor announces more steps than are accepted, so it is dropped whole, and the
  // picture behind it is not reached.
  longSteps.Roles = {Role(14001, 0), Role(14002, 255)};
  longSteps.Pictures = {Picture("L1")};
  TMovieFile fifthTeamPlace;
  // Reading stops at the second 99901, the fifth record with a 999xx id. The 14001 between them
  // takes no such place, so five actors are kept, and 14002 behind the stop is lost.
  for (int32_t id : {99901, 99902, 14001, 99903, 99904, 99901, 14002})
    fifthTeamPlace.Roles.push_back(Role(id, 0));
  TMovieFile longCamera;
  longCamera.Ground = TMovieGroundBlock{"Map1", 0, 255, {}};
  longCamera.Ground->Records.resize(256);
  // Talks come after the ground, so none may be read once the camera steps are refused.
  longCamera.Talks.resize(2);
  const Case cases[] = {
      {"21 actors", manyRoles, {}, 20, 0, 0, false},
      {"31 pictures", manyPictures, {}, 0, 30, 0, false},
      {"101 talks", manyTalks, {}, 0, 0, 101, false},
      {"K of 255", longSteps, {}, 1, 0, 0, false},
      {"fifth team place", fifthTeamPlace, {}, 5, 0, 0, false},
      {"camera K of 255", longCamera, {}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TMovieRead read = ReadMovieFile(MakeStyFile(c.film, c.options));
    EXPECT_FALSE(read.Complete);
    EXPECT_EQ(read.Film.Roles.size(), c.roles);
    EXPECT_EQ(read.Film.Pictures.size(), c.pictures);
    EXPECT_EQ(read.Film.Talks.size(), c.talks);
    EXPECT_EQ(read.Film.Ground.has_value(), c.ground);
  }
}

TEST(MovieFile, CountsThatAskForMoreThanTheFileHolds) {
  TMovieFile film;
  film.Roles = {Role(14001, 0)};
  TStyOptions moreRoles;
  // The count says three while one actor follows; that one is kept and the film is reported as
  // incomplete.
  moreRoles.RoleCount = 3;
  const TMovieRead read = ReadMovieFile(MakeStyFile(film, moreRoles));
  EXPECT_FALSE(read.Complete);
  EXPECT_EQ(read.Film.Roles.size(), 1u);
  // Negative counts announce nothing.
  TStyOptions negative;
  negative.RoleCount = -4;
  negative.PictureCount = -1;
  const TMovieRead none = ReadMovieFile(MakeStyFile(TMovieFile(), negative));
  EXPECT_TRUE(none.Complete);
}

TEST(MovieFile, GroundNames) {
  // The prefix is cut off and the rest names the picture.
  const TMovieGroundName jrp = ParseMovieGroundName("JRP50041");
  EXPECT_EQ(jrp.Kind, TMovieGroundName::kRolePlayPicture);
  EXPECT_EQ(jrp.Picture, "50041");
  const TMovieGroundName map = ParseMovieGroundName("Map10001");
  EXPECT_EQ(map.Kind, TMovieGroundName::kMap);
  EXPECT_EQ(map.MapNumber, 10001);
  // "Map" counts as a prefix only when a number that fits follows and nothing comes after it. No
  // digits, a trailing letter, a minus sign or a value past 32 bits leave the whole string as a
  // plain picture name.
  for (const char* picture : {"50041", "Map", "Map1x", "Map-5", "Map99999999999"}) {
    const TMovieGroundName plain = ParseMovieGroundName(picture);
    EXPECT_EQ(plain.Kind, TMovieGroundName::kPicture) << picture;
    EXPECT_EQ(plain.Picture, picture);
  }
}

TEST(MovieFile, AssetNamesMayOnlyNameAPicture) {
  // A single dot inside a name is allowed.
  for (const char* good : {"E101", "L10058", "50041", "a.b"})
    EXPECT_TRUE(IsSafeMovieAssetName(good));
  // Refused are the empty name, both kinds of slash, a colon, and two dots in a row even in the
  // middle of a name.
  for (const char* bad : {"", "..", "..\\Data\\Item", "pic/x", "a\\b", "C:x", "x..y"})
    EXPECT_FALSE(IsSafeMovieAssetName(bad)) << bad;
}

}  // namespace

}  // namespace FT_MovieFile_test
