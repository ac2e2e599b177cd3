// A cut-scene file from arbitrary bytes: read and checked against the storage the player
// has for it, then played for a few hundred frames on a fake clock, each frame stepped and
// drawn into a small frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/FT_MovieFile.h"
#include "platform/clock.h"
#include "quests/FT_Movie.h"

namespace {

// A stage that knows every actor and picture and draws nothing.
class QuietStage final : public TMovieStage {
 public:
  // The stage owns its copy of the film, and ReadFilm hands it out whatever name the player asks
  // for.
  explicit QuietStage(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string ReadFilm(const std::string&) override { return bytes_; }
  bool CastActor(int32_t, int32_t) override { return true; }
  int32_t ActorFrameCount(int32_t, int32_t, int32_t) override { return 6; }
  void DrawActor(int32_t, const TMovieActorDraw&, const TDrawTarget&) override {}
  // The ground is far larger than the 64 by 48 target.
  TPoint LoadGround(const TMovieGroundName&) override { return {1000, 700}; }
  void DrawGround(const TMovieGroundName&, int32_t, int32_t, const TDrawTarget&) override {}
  void SetMapView(int32_t, int32_t, int32_t, int32_t) override {}
  // The keys hold a duplicate and a negative number, so the player meets both.
  std::vector<int32_t> GroundObjectKeys() override { return {5, -3, 5}; }
  void DrawGroundObject(int32_t, const TDrawTarget&) override {}
  void EndMapGround() override {}
  // Every name loads as the same 64 by 96 picture; the bounds in DrawPicture repeat that size and
  // must change with it.
  int32_t LoadPicture(const std::string&, TPoint& size) override {
    size = {64, 96};
    return 1;
  }
  void DrawPicture(int32_t, int32_t, int32_t, const TRect& source, int32_t,
                   const TDrawTarget&) override {
    // The right and bottom edges are exclusive: a Right of 64 passes, 65 traps.
    if (source.Left < 0 || source.Top < 0 || source.Right > 64 || source.Bottom > 96)
      __builtin_trap();
  }
  void DrawEffects(uint8_t, bool, const TDrawTarget&) override {}
  int32_t PlaySound(int32_t, bool looped, int32_t) override { return looped ? 9 : 0; }
  void StopSound(int32_t) override {}
  void PlayMusic(int32_t) override {}
  std::string RememberMusic() override { return "m"; }
  uint32_t MusicPosition() override { return 0; }
  void EndMusic() override {}
  // A talk starts only for a positive speaker, while TalkBoxVisible reports no box even after a
  // start.
  bool StartTalk(int32_t speaker, int32_t, int32_t) override { return speaker > 0; }
  bool TalkBoxVisible() override { return false; }
  void ShrinkView() override {}
  void GrowView() override {}
  void ShrinkViewAtOnce() override {}
  uint8_t Mode() override { return mode_; }
  // The mode is kept, so the player reads back what it last set; until then it is kMovieEvent.
  void SetMode(uint8_t mode) override { mode_ = mode; }
  bool Undrawn() override { return false; }
  bool ShortMemory() override { return false; }

 private:
  std::string bytes_;
  uint8_t mode_ = kMovieEvent;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The film is read here directly so its sizes can be checked; the stage holds the same bytes for
  // the player.
  const TMovieRead read = ReadMovieFile(bytes);
  const TMovieFile& film = read.Film;
  if (film.Roles.size() > kMovieMaxRoles || film.Pictures.size() > kMovieMaxPictures ||
      film.Talks.size() > kMovieMaxTalks + 1)
    __builtin_trap();
  // Segment numbers run from 0 to LastSegment: a last segment of 4 needs 5 durations and 5
  // effects. With LastSegment at 0 the sizes are not compared.
  if (film.LastSegment > 0 && (film.Durations.size() != size_t(film.LastSegment) + 1 ||
                               film.Effects.size() != film.Durations.size()))
    __builtin_trap();
  for (const auto& role : film.Roles)
    if (role.Steps.size() > kMovieMaxLastStep + 1) __builtin_trap();

  platform::FakeClock clock;
  // The fake clock is in place before the movie is made, so playing does not depend on real time.
  platform::ScopedClock scoped(clock);
  // The movie is given this stage to work on, so the stage is declared first and destroyed after
  // it.
  QuietStage stage(bytes);
  TMovie movie(stage);
  movie.PlayMovie("f");
  std::vector<uint16_t> pixels(64 * 48);
  const TDrawTarget target{pixels.data(), 64, 48, 64};
  // Arbitrary bytes may describe a film that runs very long, so 300 frames is the limit.
  for (int frame = 0; frame < 300 && movie.Playing; ++frame) {
    movie.StepMovie();
    movie.DrawMovie(target);
    movie.UpdateMovie();
    // The steps vary from 30 (frame 0) to 930 (frame 6) and start over at frame 7, mixing short
    // frames with long gaps.
    clock.Advance(30 + frame % 7 * 150);
  }
  return 0;
}
