// The cut-scene player's costliest steps, beside the 30 ms frame (share_of_30ms_frame):
//   - the drawing order of a full list (the main actor, 20 actors, 30 pictures and 350
//     ground objects of a map ground: 401 entries), against the reference in the same run:
//     the exchange sort as it reads, working out each depth key at every comparison;
//   - one whole film frame of 20 walking actors and 30 animated pictures, stepped, drawn
//     (each actor and picture a blended block of its size) and sorted.
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"

#include "eventwriters/movie_writer.h"
#include "graphics/kx_draw.h"
#include "platform/clock.h"
#include "quests/FT_Movie.h"

namespace {

// TMovie's calls for sound, music, talk and view get fixed answers or do nothing, so the timings
// hold the movie's own work and two kinds of blended fill. The film bytes and ground object keys
// are plain fields that TheFilm fills before PlayMovie.
class BenchStage final : public TMovieStage {
 public:
  std::string ReadFilm(const std::string&) override { return film; }
  bool CastActor(int32_t, int32_t) override { return true; }
  int32_t ActorFrameCount(int32_t, int32_t, int32_t) override { return 6; }
  void DrawActor(int32_t, const TMovieActorDraw& draw, const TDrawTarget& target) override {
    // A 60 x 90 block standing on the actor's point: ScreenX 400 and ScreenY 300 give 370 to 430
    // across and 210 to 300 down.
    kx_Clipper_Alpha_Fill(target,
                          {draw.ScreenX - 30, draw.ScreenY - 90, draw.ScreenX + 30, draw.ScreenY},
                          kx_ARGB(draw.Alpha, 200, 100, 50));
  }
  TPoint LoadGround(const TMovieGroundName&) override { return {2000, 1500}; }
  void DrawGround(const TMovieGroundName&, int32_t, int32_t, const TDrawTarget&) override {}
  void SetMapView(int32_t, int32_t, int32_t, int32_t) override {}
  std::vector<int32_t> GroundObjectKeys() override { return keys; }
  void DrawGroundObject(int32_t, const TDrawTarget&) override {}
  void EndMapGround() override {}
  int32_t LoadPicture(const std::string&, TPoint& size) override {
    size = {80, 400};
    return 1;
  }
  void DrawPicture(int32_t, int32_t x, int32_t y, const TRect& source, int32_t alpha,
                   const TDrawTarget& target) override {
    // An alpha of 255 becomes 128, so that a picture at full strength still costs a blend; 160
    // passes unchanged.
    kx_Clipper_Alpha_Fill(target,
                          {x, y, x + source.Right - source.Left, y + source.Bottom - source.Top},
                          kx_ARGB(alpha == 255 ? 128 : alpha, 50, 100, 200));
  }
  void DrawEffects(uint8_t, bool, const TDrawTarget&) override {}
  int32_t PlaySound(int32_t, bool, int32_t) override { return 0; }
  void StopSound(int32_t) override {}
  void PlayMusic(int32_t) override {}
  std::string RememberMusic() override { return {}; }
  uint32_t MusicPosition() override { return 0; }
  void EndMusic() override {}
  bool StartTalk(int32_t, int32_t, int32_t) override { return true; }
  bool TalkBoxVisible() override { return false; }
  void ShrinkView() override {}
  void GrowView() override {}
  void ShrinkViewAtOnce() override {}
  uint8_t Mode() override { return kMovieEvent; }
  void SetMode(uint8_t) override {}
  bool Undrawn() override { return false; }
  bool ShortMemory() override { return false; }

  std::string film;
  std::vector<int32_t> keys;
};

// A long second segment (the first in which the actors and pictures are drawn) in which
// 20 actors walk and 30 pictures animate on a map ground.
std::string FullFilm() {
  TMovieFile film;
  // Segments count from 0, hence two durations and a last index of 1. The first lasts no time, so
  // a single StepMovie after PlayMovie reaches the second.
  film.LastSegment = 1;
  film.Durations = {0, 600000};
  film.Effects.resize(2);
  const auto actor = [](int32_t i) {
    TMovieRoleBlock role;
    role.Id = 14001 + i;
    role.LastStep = 2;
    for (int k = 0; k < 3; ++k) {
      TMovieRoleStep s;
      // Steps 1 and 2 share one place, so the walking lies between steps 0 and 1: actor 5 goes
      // from (250, 285) to (1750, 1185).
      s.X = 100 + 30 * i + 1500 * (k > 0);
      s.Y = 200 + 17 * (i % 9) + 900 * (k > 0);
      s.SpeedKind = 3;
      s.Pose = 8;
      s.Effect = i % 4 == 0 ? 1 : 0;
      s.Facing = kFacingFromMovement;
      role.Steps.push_back(s);
    }
    role.DepthOffset = i % 3;
    return role;
  };
  film.MainActor = actor(0);
  for (int i = 1; i <= 20; ++i) film.Roles.push_back(actor(i));
  for (int i = 0; i < 30; ++i) {
    TMoviePictureBlock picture;
    picture.Name = "L10058";
    picture.Alpha = i % 2 ? 255 : 160;
    picture.Rows = 5;
    picture.FrameInterval = 0;
    picture.PlayCount = -1;
    picture.LastStep = 2;
    // Three equal steps keep a picture in its place while the actors walk.
    picture.Steps.assign(3, TMoviePictureStep{.X = 50 + 25 * i, .Y = 300 + 7 * i, .SpeedKind = 3});
    picture.DepthOffset = i % 5;
    film.Pictures.push_back(picture);
  }
  film.Ground =
      TMovieGroundBlock{"Map10001", 0, 2, {{400, 300, 0, 3}, {400, 300, 0, 3}, {900, 700, 0, 3}}};
  return eventwriters::MakeStyFile(film);
}

struct Film {
  platform::FakeClock clock;
  BenchStage stage;
  std::unique_ptr<TMovie> movie;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600, 0x4210);
  TDrawTarget Target() { return {frame.data(), 800, 600, 800}; }
};

// Built at the first call and shared by the benchmarks, so each finds the film as the last one
// left it. It is never deleted, because the platform's clock points into it.
Film& TheFilm() {
  static Film* film = [] {
    auto* f = new Film();
    platform::SetClock(&f->clock);
    f->stage.film = FullFilm();
    // 7919 and 1200 share no factor, so the 350 keys all differ and come scattered: 0, 719, 238,
    // 957 and so on.
    for (int i = 0; i < 350; ++i) f->stage.keys.push_back((i * 7919) % 1200);
    f->movie = std::make_unique<TMovie>(f->stage);
    f->movie->PlayMovie("bench");
    f->movie->StepMovie();  // into the second segment
    return f;
  }();
  return *film;
}

using bench_support::Measure;

void BM_FilmDrawOrder401(benchmark::State& state) {
  Film& f = TheFilm();
  // Built ahead of Measure, which leaves the building out of the measured time.
  f.movie->BuildDrawOrder();
  state.counters["entries"] = f.movie->OrderCount;
  Measure(state, [&] {
    f.movie->SortDrawOrder();
    benchmark::DoNotOptimize(f.movie->Order.data());
  });
}
BENCHMARK(BM_FilmDrawOrder401)->Unit(benchmark::kMicrosecond);

void BM_ReferenceStraightSort401(benchmark::State& state) {
  Film& f = TheFilm();
  TMovie& m = *f.movie;
  Measure(state, [&] {
    // The exchanges work in place, so without a rebuild later iterations would find the list
    // sorted and swap nothing. The rebuild counts in this time.
    m.BuildDrawOrder();
    // Order is used from index 1. Pass i leaves the least remaining depth at i; 401 entries take
    // 401 * 400 / 2 = 80,200 comparisons, each with two DepthOf calls.
    for (int32_t i = 1; i < m.OrderCount; ++i)
      for (int32_t j = i + 1; j <= m.OrderCount; ++j)
        if (m.DepthOf(m.Order[j]) < m.DepthOf(m.Order[i])) m.SwapObjects(i, j);
    benchmark::DoNotOptimize(m.Order.data());
  });
}
BENCHMARK(BM_ReferenceStraightSort401)->Unit(benchmark::kMicrosecond);

void BM_FilmFrame(benchmark::State& state) {
  Film& f = TheFilm();
  state.counters["segment"] = f.movie->CurrentSegment;
  Measure(state, [&] {
    // The fake clock moves only here; without this every StepMovie would see the same moment.
    f.clock.Advance(30);
    f.movie->StepMovie();
    f.movie->DrawMovie(f.Target());
    f.movie->UpdateMovie();
    benchmark::DoNotOptimize(f.frame.data());
  });
}
BENCHMARK(BM_FilmFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
