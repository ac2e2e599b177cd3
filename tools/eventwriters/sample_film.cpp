#include "eventwriters/sample_film.h"

#include "eventwriters/movie_writer.h"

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

  // The player and the storyteller walk toward each other from segment 2 on.
  TMovieRoleBlock player;
  player.Id = kPlayerActor;
  player.FirstSegment = 1;
  player.LastStep = 6;
  player.Facing = 6;
  player.Steps = {Walk(800, 600, 4, 8), Walk(800, 600, 4, 8), Walk(920, 560, 4, 0),
                  Walk(920, 560, 4, 8), Walk(920, 560, 4, 8), Walk(920, 560, 4, 8),
                  Walk(920, 560, 4, 8)};
  film.MainActor = player;
  TMovieRoleBlock teller;
  teller.Id = kSampleStorytellerLook;
  teller.FirstSegment = 1;
  teller.LastStep = 6;
  teller.Facing = 2;
  teller.Steps = {Walk(1100, 540, 4, 8), Walk(1100, 540, 4, 8), Walk(1010, 560, 3, 0),
                  Walk(1010, 560, 4, 8), Walk(1010, 560, 4, 8), Walk(1010, 560, 4, 8),
                  Walk(1010, 560, 4, 8)};
  // The player's current pet follows it, with its shadow.
  TMovieRoleBlock pet;
  pet.Id = kSampleFilmCurrentPet;
  pet.FirstSegment = 1;
  pet.LastStep = 6;
  pet.Facing = 6;
  pet.Steps = {Walk(740, 620, 4, 8), Walk(740, 620, 4, 8), Walk(860, 590, 4, 0),
               Walk(860, 590, 4, 8), Walk(860, 590, 4, 8), Walk(860, 590, 4, 8),
               Walk(860, 590, 4, 8)};
  film.Roles = {teller, pet};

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
