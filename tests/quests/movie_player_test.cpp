/*
 * Runs films on a stage that draws and plays nothing, and checks what the film player asks of that
 * stage and when. A test builds a film in memory; the fixture encodes it, hands it to the stage by
 * name and starts a fresh player on it. The test then moves a fake clock by hand and steps the
 * player, so a result depends on the milliseconds given and not on real time. The stage's lists
 * keep growing for a whole test unless cleared, and its mode is shared by the films played on it.
 * A player must not be used after the next film starts, because the fixture then destroys it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "eventwriters/movie_writer.h"
#include "eventwriters/sample_film.h"
#include "platform/clock.h"
#include "quests/FT_Movie.h"

namespace movie_player_test {

namespace {

// A stage that plays nothing and records what the film asks of it.
class RecordingStage final : public TMovieStage {
 public:
  std::string ReadFilm(const std::string& name) override {
    reads.push_back(name);
    // The count check comes first because operator[] would add an entry for an unknown name; such
    // a name reads as an empty string.
    return films.count(name) ? films[name] : std::string();
  }
  // Id 404 is the one id this stage refuses; StartTalk treats speaker 404 the same way.
  bool CastActor(int32_t, int32_t id) override { return id != 404; }
  int32_t ActorFrameCount(int32_t, int32_t, int32_t) override { return 4; }
  void DrawActor(int32_t slot, const TMovieActorDraw& draw, const TDrawTarget&) override {
    drawn.push_back("actor " + std::to_string(slot) + " alpha " + std::to_string(draw.Alpha));
  }
  TPoint LoadGround(const TMovieGroundName& name) override {
    grounds.push_back(name.Picture);
    return groundSize;
  }
  void DrawGround(const TMovieGroundName&, int32_t, int32_t, const TDrawTarget&) override {
    drawn.push_back("ground");
  }
  void SetMapView(int32_t, int32_t, int32_t, int32_t) override {}
  std::vector<int32_t> GroundObjectKeys() override { return {}; }
  void DrawGroundObject(int32_t, const TDrawTarget&) override {}
  void EndMapGround() override {}
  int32_t LoadPicture(const std::string& name, TPoint& size) override {
    pictures.push_back(name);
    size = {40, 160};
    return 7;
  }
  void DrawPicture(int32_t, int32_t, int32_t, const TRect&, int32_t, const TDrawTarget&) override {
    drawn.push_back("picture");
  }
  void DrawEffects(uint8_t, bool, const TDrawTarget&) override {}
  int32_t PlaySound(int32_t number, bool looped, int32_t) override {
    sounds.push_back((looped ? "loop " : "once ") + std::to_string(number));
    // A looped sound gets slot 9 and a sound played once gets 0, so "stop 9" in the list can only
    // mean the loop's slot.
    return looped ? 9 : 0;
  }
  void StopSound(int32_t slot) override { sounds.push_back("stop " + std::to_string(slot)); }
  void PlayMusic(int32_t number) override { music.push_back(number); }
  std::string RememberMusic() override { return "BGM0001"; }
  uint32_t MusicPosition() override { return 4321; }
  // The end is stored as -1 in the same list as the music numbers, so one comparison checks both
  // the numbers and their order.
  void EndMusic() override { music.push_back(-1); }
  bool StartTalk(int32_t speaker, int32_t dialogue, int32_t) override {
    // The line is recorded before the speaker is judged, so a refused line still shows up in
    // talks.
    talks.push_back(dialogue);
    return speaker != 404;
  }
  bool TalkBoxVisible() override { return boxVisible; }
  void ShrinkView() override { ++shrinks; }
  void GrowView() override { ++grows; }
  void ShrinkViewAtOnce() override {}
  uint8_t Mode() override { return mode; }
  void SetMode(uint8_t m) override { mode = m; }
  bool Undrawn() override { return undrawn; }
  bool ShortMemory() override { return shortMemory; }

  std::map<std::string, std::string> films;
  std::vector<std::string> reads, grounds, pictures, drawn, sounds;
  std::vector<int32_t> music, talks;
  TPoint groundSize{1600, 1200};
  bool boxVisible = false, undrawn = false, shortMemory = false;
  uint8_t mode = kMovieEvent;
  int shrinks = 0, grows = 0;
};

// Builds an actor with one step per point. Step k belongs to segment first + k: with first = 1 and
// three points, the steps cover segments 1, 2 and 3, and the second point is the target in segment
// 2.
TMovieRoleBlock Actor(int32_t id, int32_t first, std::vector<TPoint> points, int32_t speed = 7) {
  TMovieRoleBlock role;
  role.Id = id;
  role.FirstSegment = first;
  // This is an index, not a count: three points give 2.
  role.LastStep = static_cast<int32_t>(points.size()) - 1;
  for (const TPoint& p : points) {
    TMovieRoleStep s;
    s.X = p.X;
    s.Y = p.Y;
    s.SpeedKind = speed;
    s.Pose = 8;
    s.Facing = kFacingFromMovement;
    role.Steps.push_back(s);
  }
  return role;
}

// Builds a film with one segment per duration, in milliseconds. The screen kinds may be fewer than
// the durations, and the remaining segments keep the default, but more kinds than durations would
// write past the end of Effects.
TMovieFile Segments(std::vector<int32_t> durations, std::vector<uint8_t> screenKinds = {}) {
  TMovieFile film;
  film.LastSegment = static_cast<int32_t>(durations.size()) - 1;
  film.Durations = durations;
  film.Effects.resize(durations.size());
  for (size_t i = 0; i < screenKinds.size(); ++i) film.Effects[i].ScreenKind = screenKinds[i];
  return film;
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  // The queue is global and outlives the fixture, so it is emptied before and after each test; a
  // name left in it would leak into the next one.
  MoviePlayerTest() { MovieQueue.clear(); }
  ~MoviePlayerTest() override { MovieQueue.clear(); }

  TMovie& Play(const TMovieFile& film, const std::string& name = "sty\\1.sty") {
    stage_.films[name] = eventwriters::MakeStyFile(film);
    // The former player is destroyed here, so a reference returned by an earlier call is dead from
    // now on. The stage stays, with its mode and everything it has recorded.
    movie_ = std::make_unique<TMovie>(stage_);
    movie_->PlayMovie(name);
    return *movie_;
  }
  // Frames of 30 ms until the film ends; the number of frames it took.
  int RunToEnd(int limit = 10000) {
    // Each frame steps, draws and only then looks at Playing, so the frame in which the film ends
    // is drawn and counted too, but adds no 30 ms. The result is -1 if the limit is reached first,
    // which is why callers check for more than 0.
    for (int frame = 1; frame <= limit; ++frame) {
      movie_->StepMovie();
      movie_->DrawMovie(Target());
      if (!movie_->Playing) return frame;
      clock_.Advance(30);
    }
    return -1;
  }
  TDrawTarget Target() { return {frame_.data(), 800, 600, 800}; }

  // The order of the members matters: they are destroyed from last to first, so the player goes
  // before the stage it was built on, and the scoped clock before the clock it refers to.
  platform::FakeClock clock_;
  platform::ScopedClock scoped_{clock_};
  RecordingStage stage_;
  std::unique_ptr<TMovie> movie_;
  std::vector<uint16_t> frame_ = std::vector<uint16_t>(800 * 600);
};

// A film with no segments filled in still counts as playing right after the start; it takes a step
// to end it, the second at the latest. The stage starts in kMovieEvent, so kMovieNone shows that
// the mode was changed.
TEST_F(MoviePlayerTest, MissingFileEndsWithinTwoFrames) {
  TMovie& movie = Play(TMovieFile(), "other");
  EXPECT_TRUE(movie.Playing);
  EXPECT_LE(RunToEnd(), 2);
  EXPECT_EQ(stage_.mode, kMovieNone);
}

TEST_F(MoviePlayerTest, SecondFilmQueuesWhileOnePlays) {
  TMovie& movie = Play(Segments({0, 100}));
  movie.PlayMovie("sty\\2.sty");
  EXPECT_EQ(MovieQueue, (std::deque<std::string>{"sty\\2.sty"}));
  // A single read shows that the queued film is only noted by name and not loaded yet.
  EXPECT_EQ(stage_.reads.size(), 1u);
}

// The mode in force when the film starts decides the one it leaves: from kMovieStill it ends in
// kMovieHeld, not in kMovieNone.
TEST_F(MoviePlayerTest, StillFilmLeavesTheHeldMode) {
  stage_.mode = kMovieStill;
  Play(Segments({0, 0}));
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(stage_.mode, kMovieHeld);
  EXPECT_EQ(stage_.music.back(), -1) << "the music comes back at the end";
  EXPECT_EQ(movie_->RememberedMusic, "BGM0001");
  EXPECT_EQ(movie_->RememberedMusicPosition, 4321u) << "where it stood, for the frame's end";
}

TEST_F(MoviePlayerTest, RolePlayGroundEndsAtOnceInShortMemory) {
  stage_.shortMemory = true;
  TMovieFile film = Segments({0, 5000, 5000});
  // The ground's name loses its JRP prefix on the way to the stage, which is asked for "50041".
  // The two long segments show that the end after one step does not come from time running out.
  film.Ground = TMovieGroundBlock{"JRP50041", 0, 0, {{400, 300, 0, 4}}};
  TMovie& movie = Play(film);
  EXPECT_FALSE(movie.RolePlayGround);
  EXPECT_EQ(stage_.grounds, (std::vector<std::string>{"50041"}));
  movie.StepMovie();
  EXPECT_FALSE(movie.Playing);
}

TEST_F(MoviePlayerTest, SegmentWaitsForItsDurationAndForEveryMover) {
  TMovieFile film = Segments({0, 1000, 0});
  // Speed kind 1 crawls: 300 px take far longer than the segment's second.
  film.Roles = {Actor(14001, 0, {{0, 100}, {300, 100}, {300, 100}})};
  // Step 1 is the walk from x = 0 to 300 in segment 1. The player numbers its roles from 1, so
  // this actor is Roles[1] there and Roles[0] in the film.
  film.Roles[0].Steps[1].SpeedKind = 1;
  film.MainActor = Actor(1, 0, {{50, 50}});
  TMovie& movie = Play(film);
  movie.StepMovie();
  EXPECT_EQ(movie.CurrentSegment, 1);
  // One millisecond more than the segment's 1000, so only the walking actor can still hold it.
  clock_.Advance(1001);
  movie.StepMovie();
  EXPECT_EQ(movie.CurrentSegment, 1) << "the actor is still on its way";
  movie.Roles[1].SpeedKind = 7;
  clock_.Advance(30);
  movie.StepMovie();
  EXPECT_EQ(movie.CurrentSegment, 2);

  // Everyone standing: the segment still lasts its time.
  TMovie& still = Play(Segments({0, 1000, 0}));
  still.StepMovie();
  clock_.Advance(1);
  still.StepMovie();
  ASSERT_EQ(still.CurrentSegment, 1);
  // At 1000 ms in all the segment still holds, and one millisecond later it gives way: the limit
  // is checked to the millisecond.
  clock_.Advance(999);
  still.StepMovie();
  EXPECT_EQ(still.CurrentSegment, 1);
  clock_.Advance(1);
  still.StepMovie();
  EXPECT_EQ(still.CurrentSegment, 2);
}

TEST_F(MoviePlayerTest, LinesOfASegmentInRecordOrderUntilTheBoxCloses) {
  TMovieFile film = Segments({0, 0});
  // Entry 0 is left empty because the lines count from 1. Each entry gives the speaker, the
  // dialogue, the segment and the wait in milliseconds. Dialogue 2 stands before 1 so that record
  // order and number order differ.
  film.Talks = {{}, {65535, 2, 0, 500}, {65535, 1, 0, 100}, {404, 3, 0, 100}, {65535, 4, 1, 0}};
  TMovie& movie = Play(film);
  clock_.Advance(1);
  movie.StepMovie();
  EXPECT_EQ(stage_.talks, (std::vector<int32_t>{2}));
  stage_.boxVisible = true;
  // The first line started at 1 ms, so 400 ms have passed of its 500. The next step comes at 501
  // ms, finds the box open and starts the 500 ms anew; 499 ms later it is too early again, and 2
  // ms more let dialogue 1 start.
  clock_.Advance(400);
  movie.StepMovie();
  clock_.Advance(101);
  movie.StepMovie();  // its time has passed, but the box is still open
  EXPECT_EQ(stage_.talks.size(), 1u);
  stage_.boxVisible = false;
  clock_.Advance(499);
  movie.StepMovie();  // polled again only once the time has passed again
  EXPECT_EQ(stage_.talks.size(), 1u);
  clock_.Advance(2);
  movie.StepMovie();
  EXPECT_EQ(stage_.talks, (std::vector<int32_t>{2, 1}));
  clock_.Advance(101);
  movie.StepMovie();
  EXPECT_EQ(stage_.talks, (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(movie.CurrentSegment, 0);
  movie.StepMovie();  // an unknown speaker's line is done at once
  EXPECT_EQ(movie.CurrentSegment, 1);
  EXPECT_EQ(stage_.talks, (std::vector<int32_t>{2, 1, 3}));
}

TEST_F(MoviePlayerTest, ActorOfThreeStepsIsDrawnOnlyInItsLaterSegments) {
  TMovieFile film = Segments({0, 0, 0, 0, 0});
  film.Roles = {Actor(14001, 1, {{100, 100}, {200, 100}, {200, 100}})};
  TMovie& movie = Play(film);
  std::vector<int32_t> drawnIn;
  for (int frame = 0; frame < 40 && movie.Playing; ++frame) {
    // Emptied before each frame, so a non-empty list means that something was drawn in this very
    // frame.
    stage_.drawn.clear();
    clock_.Advance(30);
    movie.StepMovie();
    movie.DrawMovie(Target());
    // A segment is noted once, however many frames it lasts. The actor has steps for segments 1 to
    // 3, but the first only places it, so segments 2 and 3 are expected.
    if (!stage_.drawn.empty() && (drawnIn.empty() || drawnIn.back() != movie.CurrentSegment))
      drawnIn.push_back(movie.CurrentSegment);
    if (movie.CurrentSegment == 2) {
      EXPECT_EQ(movie.Roles[1].TargetX, 200);
    }
  }
  EXPECT_EQ(drawnIn, (std::vector<int32_t>{2, 3}));
}

TEST_F(MoviePlayerTest, NothingMovesDuringAFadeWhichEndsInThe52ndFrame) {
  // Screen kind 1 on segment 1 starts the fade as soon as that segment is entered.
  TMovieFile film = Segments({0, 0, 0}, {0, 1, 0});
  film.Roles = {Actor(14001, 0, {{0, 100}, {600, 100}, {600, 100}}, 5)};
  TMovie& movie = Play(film);
  movie.StepMovie();
  ASSERT_EQ(movie.CurrentSegment, 1);
  ASSERT_TRUE(movie.Fading);
  EXPECT_EQ(movie.FadeLevel, 0);
  int frames = 0;
  while (movie.Fading && frames < 100) {
    clock_.Advance(30);
    movie.StepMovie();
    ++frames;
    EXPECT_EQ(movie.Roles[1].X, 0);
  }
  EXPECT_EQ(frames, 52);
  EXPECT_EQ(movie.FadeLevel, 255);
  clock_.Advance(30);
  movie.StepMovie();
  // At speed kind 5 the actor covers 12 px in one 30 ms frame. Had the fade's 52 * 30 = 1560 ms
  // counted as well, it would already stand at its target, 600.
  EXPECT_EQ(movie.Roles[1].X, 12) << "the move counts from the end of the fade";
}

TEST_F(MoviePlayerTest, ShakeTablesAndTheHiddenGround) {
  TMovieFile film = Segments({0, 10000});
  film.Effects[1].ShakeA = 1;
  // ShakeA gives the offsets checked below, while ShakeB = 3 keeps the ground from being drawn
  // although the film has one.
  film.Effects[1].ShakeB = 3;
  film.Ground = TMovieGroundBlock{"50041", 0, 0, {{400, 300, 0, 4}}};
  TMovie& movie = Play(film);
  movie.StepMovie();
  std::vector<TPoint> offsets;
  for (int i = 0; i < 8; ++i) {
    stage_.drawn.clear();
    clock_.Advance(30);
    movie.StepMovie();
    movie.DrawMovie(Target());
    EXPECT_TRUE(stage_.drawn.empty()) << "kind 3 leaves the ground undrawn";
    offsets.push_back({movie.ShakeX, movie.ShakeY});
  }
  // Each 30 ms frame brings a new offset. The eighth equals the first, so the run covers one full
  // round of seven and its restart.
  EXPECT_EQ(offsets, (std::vector<TPoint>{
                         {5, -5}, {-5, 5}, {5, 2}, {-5, -5}, {0, 0}, {5, 5}, {0, -2}, {5, -5}}));

  TMovieFile quick = Segments({0, 10000});
  quick.Effects[1].ShakeA = 2;
  TMovie& second = Play(quick);
  second.StepMovie();
  std::vector<int> changes;
  // Steps of one millisecond give the exact moment of each change. The first comes after 181 ms
  // and the second 173 ms later, so the wait shortens by 8 ms.
  for (int ms = 1; ms <= 800; ++ms) {
    clock_.Advance(1);
    const int32_t before = second.ShakeInterval;
    second.StepMovie();
    if (second.ShakeInterval != before) changes.push_back(ms);
  }
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[0], 181);
  EXPECT_EQ(changes[1], 181 + 173);
}

TEST_F(MoviePlayerTest, SegmentMusicWaitsOnTheClock) {
  TMovieFile film = Segments({0, 0, 0});
  film.Effects[2].Music = 12;
  Play(film);
  // Taken after the film has started, so the waits listed below must all fall within the run.
  const double start = clock_.Now();
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(stage_.music, (std::vector<int32_t>{0, 12, -1}));
  // 50 ms at the start, 50 before the scene's music, 100 before entry 12, 100 at the end.
  EXPECT_GE((clock_.Now() - start) * platform::kMsPerDay, 300 - 0.5);
}

TEST_F(MoviePlayerTest, StaffAccountsRunTheFilmUndrawn) {
  stage_.undrawn = true;
  TMovieFile film = Segments({0, 0});
  film.Roles = {Actor(14001, 0, {{10, 10}, {10, 10}})};
  film.Ground = TMovieGroundBlock{"50041", 0, 0, {{400, 300, 0, 4}}};
  Play(film);
  EXPECT_GT(RunToEnd(), 0);
  // The list is not cleared during the run, so this covers every frame: the film has a ground and
  // an actor, and neither was drawn.
  EXPECT_TRUE(stage_.drawn.empty());
}

TEST_F(MoviePlayerTest, UnsafeNamesLoadNothing) {
  TMovieFile film;
  // Both names contain a path separator, and neither may reach the stage's loaders, which would
  // have recorded it.
  film.Ground = TMovieGroundBlock{"..\\x", 0, 0, {{400, 300, 0, 4}}};
  TMoviePictureBlock picture;
  picture.Name = "a/b";
  picture.Steps.resize(1);
  film.Pictures = {picture};
  Play(film);
  EXPECT_TRUE(stage_.grounds.empty());
  EXPECT_TRUE(stage_.pictures.empty());
}

TEST_F(MoviePlayerTest, LoopedSoundsStopWithTheFilm) {
  TMovieFile film = Segments({0, 0, 0});
  film.Roles = {Actor(14001, 0, {{0, 0}, {0, 0}, {0, 0}})};
  film.Roles[0].Steps[1].Sound = 3;
  film.Roles[0].Steps[1].SoundLoops = 1;
  // The same loop is asked for again in the next segment. It must go on playing, not start a
  // second time, so one start and one stop are expected.
  film.Roles[0].Steps[2].Sound = 3;
  film.Roles[0].Steps[2].SoundLoops = 1;
  film.Roles[0].LastStep = 2;
  Play(film);
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(stage_.sounds, (std::vector<std::string>{"loop 3", "stop 9"}));
}

// The server's end order or a reset can end a film in its middle: the loops it started stop
// with it, those a later record replaced or stopped are not stopped twice.
TEST_F(MoviePlayerTest, LoopedSoundsStopWhenTheFilmIsCutShort) {
  // Segment 2 lasts 100 seconds, so the film is certain to be in its middle when it is cut short.
  TMovieFile film = Segments({0, 0, 100000, 0});
  film.Roles = {Actor(14001, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}})};
  film.Roles[0].Steps[1].Sound = 3;
  film.Roles[0].Steps[1].SoundLoops = 1;
  film.Roles[0].Steps[2].Sound = 3;
  film.Roles[0].Steps[2].SoundLoops = 1;
  film.Roles[0].Steps[3].SoundSlot = 77;  // a slot number in the file is no stream of ours
  TMovie& movie = Play(film);
  for (int frame = 0; frame < 20 && movie.CurrentSegment < 2; ++frame) {
    movie.StepMovie();
    clock_.Advance(30);
  }
  ASSERT_EQ(movie.CurrentSegment, 2);
  ASSERT_EQ(stage_.sounds, (std::vector<std::string>{"loop 3"}));
  movie.CutShort();
  EXPECT_FALSE(movie.Playing);
  EXPECT_EQ(stage_.sounds, (std::vector<std::string>{"loop 3", "stop 9"}));
  movie.CutShort();
  EXPECT_EQ(stage_.sounds.size(), 2u) << "a second end stops nothing more";
}

// The exchange sort as it reads, comparing keys afresh each time.
std::vector<std::pair<int, int>> StraightSort(std::vector<std::pair<int, int>> list) {
  // Equal keys can change places here: from 2a, 2b, 1c the first round swaps 2a with 1c and leaves
  // 1c, 2b, 2a, where a stable sort would give 1c, 2a, 2b. Writing i + 1 < size() also keeps an
  // empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].second < list[i].second) std::swap(list[i], list[j]);
  return list;
}

TEST_F(MoviePlayerTest, DrawOrderIsTheExchangeSortTiesIncluded) {
  // The fixed seed repeats the same films on every run. With up to 21 figures and small ranges for
  // Y and the depth offset, equal depths come up often, and those are the cases under test.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    TMovieFile film;
    film.MainActor = Actor(1, 0, {{0, int(random() % 20)}});
    const int roles = 1 + random() % 20;
    for (int i = 0; i < roles; ++i) {
      film.Roles.push_back(Actor(14001, 0, {{0, int(random() % 20)}}));
      film.Roles.back().DepthOffset = int(random() % 5);
    }
    TMovie& movie = Play(film);
    std::vector<std::pair<int, int>> straight;
    // The order is copied between building and sorting, because the result for ties depends on the
    // order before the sort. Order counts from 1, the copy from 0.
    movie.BuildDrawOrder();
    for (int i = 1; i <= movie.OrderCount; ++i)
      straight.push_back({movie.Order[i].Index, movie.DepthOf(movie.Order[i])});
    straight = StraightSort(straight);
    movie.SortDrawOrder();
    for (int i = 1; i <= movie.OrderCount; ++i)
      ASSERT_EQ(movie.Order[i].Index, straight[i - 1].first) << "round " << round;
  }
}

}  // namespace

namespace {

// The sample folder's film plays whole: the fade in, the walks, the strip twice, both lines
// (each until the box is closed), the shake and the fade out.
TEST_F(MoviePlayerTest, SampleFilmPlaysToItsEnd) {
  const TMovieRead read = ReadMovieFile(eventwriters::SampleFilmFile());
  ASSERT_TRUE(read.Complete);
  TMovie& movie = Play(read.Film);
  EXPECT_TRUE(movie.MapGround);
  EXPECT_EQ(stage_.pictures, (std::vector<std::string>{eventwriters::kSampleFilmStrip}));
  int frames = 0;
  bool shook = false;
  while (movie.Playing && frames < 2000) {
    movie.StepMovie();
    movie.DrawMovie(Target());
    // The offset can be 0 in the middle of a shake, so one frame with a sideways offset is enough
    // and is remembered.
    shook = shook || movie.ShakeX != 0;
    clock_.Advance(30);
    ++frames;
  }
  EXPECT_FALSE(movie.Playing);
  EXPECT_TRUE(shook);
  EXPECT_EQ(stage_.talks,
            (std::vector<int32_t>{eventwriters::kSampleFilmTalk1, eventwriters::kSampleFilmTalk2}));
  // About ten seconds of 30 ms frames.
  EXPECT_GT(frames * 30, 8000);
  // Together the two bounds allow 267 to 533 frames, well below the loop's limit of 2000, which
  // only stops a film that never ends.
  EXPECT_LT(frames * 30, 16000);
  EXPECT_EQ(movie.MainActor.X, 920);
  EXPECT_EQ(movie.Roles[1].X, 1010);
  EXPECT_EQ(movie.Roles[2].X, 860) << "the pet behind the player";
}

}  // namespace

}  // namespace movie_player_test
