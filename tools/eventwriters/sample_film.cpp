#include "eventwriters/sample_film.h"

#include "eventwriters/movie_writer.h"
#include "support/geometry.h"

namespace eventwriters {

namespace {

constexpr int32_t kTown = 10001;
constexpr int32_t kPlayerActor = 1;
// Segments: 0 set-up, 1 fade in, 2 a still moment, 3 the camera pan, the walks and the
// strip, 4 the lines, 5 the shake, 6 fade out.
constexpr int32_t kLastSegment = 6;

TMovieRoleStep Walk(int32_t x, int32_t y, int32_t speed, int32_t pose) {
  TMovieRoleStep step;
  step.Facing = kFacingFromMovement;
  step.X = x;
  step.Y = y;
  step.SpeedKind = speed;
  step.Pose = pose;
  return step;
}

// An actor in the film from segment 1 to its end: it stands at its first point, walks to its
// second in segment 3 and stands there.
TMovieRoleBlock Actor(int32_t id, int32_t facing, TPoint from, TPoint to, int32_t speed) {
  TMovieRoleBlock role;
  role.Id = id;
  role.FirstSegment = 1;
  role.LastStep = 6;
  role.Facing = facing;
  role.Steps = {Walk(from.X, from.Y, 4, 8), Walk(from.X, from.Y, 4, 8), Walk(to.X, to.Y, speed, 0),
                Walk(to.X, to.Y, 4, 8),     Walk(to.X, to.Y, 4, 8),     Walk(to.X, to.Y, 4, 8),
                Walk(to.X, to.Y, 4, 8)};
  return role;
}

}  // namespace

TMovieFile SampleFilm() {
  TMovieFile film;
  film.LastSegment = kLastSegment;
  film.Durations = {0, 0, 1000, 2500, 1000, 1200, 0};
  film.Effects.resize(kLastSegment + 1);
  film.Effects[1].ScreenKind = 1;  // fade in
  film.Effects[5].ShakeA = 1;      // shake
  film.Effects[6].ShakeA = 0;
  film.Effects[6].ScreenKind = 2;  // fade out

  // The camera: over the arrival point, then east along the road, kept to the end.
  TMovieGroundBlock ground;
  ground.Name = "Map" + std::to_string(kTown);
  ground.FirstSegment = 0;
  ground.LastStep = 6;
  ground.Records = {{800, 600, 0, 4},  {800, 600, 0, 4},  {800, 600, 0, 4}, {1000, 560, 0, 4},
                    {1000, 560, 0, 4}, {1000, 560, 0, 4}, {1000, 560, 0, 4}};
  film.Ground = ground;

  // The player and the storyteller walk toward each other from segment 2 on; the player's
  // current pet follows it, with its shadow.
  film.MainActor = Actor(kPlayerActor, 6, {800, 600}, {920, 560}, 4);
  film.Roles = {Actor(kSampleStorytellerLook, 2, {1100, 540}, {1010, 560}, 3),
                Actor(kSampleFilmCurrentPet, 6, {740, 620}, {860, 590}, 4)};

  // The labelled strip above the two, playing its four frames twice.
  TMoviePictureBlock strip;
  strip.Name = kSampleFilmStrip;
  strip.FirstSegment = 2;
  strip.LastStep = 3;
  strip.ColourKey = 2016;
  strip.Alpha = 255;
  strip.Rows = kSampleFilmStripFrames;
  strip.Columns = 1;
  strip.FrameInterval = 250;
  strip.PlayCount = 2;
  strip.Steps.assign(4, TMoviePictureStep{.X = 965, .Y = 470, .SpeedKind = 4});
  strip.DepthOffset = 200;
  film.Pictures = {strip};

  film.Talks = {
      {}, {kSampleStorytellerLook, kSampleFilmTalk1, 4, 1500}, {65535, kSampleFilmTalk2, 4, 1500}};
  return film;
}

std::string SampleFilmFile() {
  return MakeStyFile(SampleFilm());
}

}  // namespace eventwriters
