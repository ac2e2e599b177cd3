#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/SceneMessages.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "eventwriters/movie_writer.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/clock.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/FT_Movie.h"
#include "quests/MovieStage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/seam_calls.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace movie_stage_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TempFolder;

// A film's ground replaced by the next film's gives the game's map back as its end would:
// the pan of the film on the game's map does not outlive the films.
TEST(MovieStage, ANewGroundGivesTheGameMapBackFirst) {
  TMap map(800, 600);
  ScopedGlobal<TMap*> global(Map, &map);
  TProgramMovieStage stage;
  TMovieGroundName ownMap;
  ownMap.Kind = TMovieGroundName::kMap;  // scene 0: the game's map without a player
  stage.LoadGround(ownMap);
  stage.SetMapView(0, 0, 10, 5);
  ASSERT_EQ(map.MoviePanX, 10);
  TMovieGroundName picture;
  picture.Picture = "pic1";
  stage.LoadGround(picture);
  stage.EndMapGround();
  EXPECT_EQ(map.MoviePanX, 0);
  EXPECT_EQ(map.MoviePanY, 0);
}

TEST(MovieStage, VoiceVariantsByLineSpeakerSegmentAndScene) {
  struct Case {
    int32_t dialogue, speaker, segment;
    uint16_t scene;
    bool player;
    uint8_t variant;
  } cases[] = {
      {30062, 14052, 8, 11015, false, 1},  {30062, 14052, 7, 11015, false, 0},
      {30951, 14081, 7, 11029, false, 3},  {30951, 14081, 23, 11029, false, 2},
      {30951, 14082, 4, 60001, false, 1},  {32138, 65535, 1, 11149, true, 2},
      {32138, 14081, 1, 11149, false, 0},  {55125, 14081, 12, 12555, false, 1},
      {99999, 14081, 12, 12555, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MovieTalkVoice(c.dialogue, c.speaker, c.segment, c.scene, c.player), c.variant)
        << c.dialogue << " " << c.speaker << " " << c.segment;
}

class MovieStageTest : public ::testing::Test {
 protected:
  MovieStageTest() {
    MovieQueue.clear();
    InstallMovie();
  }
  ~MovieStageTest() override {
    Movie.reset();
    MovieQueue.clear();
  }

  // InstallMovie adds its reset step; the program's list goes back to what it was.
  ScopedGlobal<TFlowSteps<TResetStep>> resetSteps_{ResetSteps};
  // A film of four segments, none of which waits.
  void WriteFourSegmentFilm(const std::string& path) {
    TMovieFile film;
    film.LastSegment = 3;
    film.Durations = {0, 0, 0, 0};
    film.Effects.resize(4);
    folder_.Write(path, eventwriters::MakeStyFile(film));
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_{clock_};
  TempFolder folder_{true};
  TFCtrl ctrl_;
  ScopedGlobal<TFCtrl*> fctrl_{FCtrl, &ctrl_};
  ScopedGlobal<std::unique_ptr<TMovie>> movie_{Movie, nullptr};
  // The seams InstallMovie fills go back to what they were.
  ScopedGlobal<decltype(EventNeighbours.PlayFilm)> playFilm_{EventNeighbours.PlayFilm};
  ScopedGlobal<decltype(EventNeighbours.EndFilm)> endFilm_{EventNeighbours.EndFilm};
  ScopedGlobal<decltype(SceneNeighbours.CutSceneRequested)> requested_{
      SceneNeighbours.CutSceneRequested};
  ScopedGlobal<decltype(SceneNeighbours.ClearCutSceneRequest)> clearRequest_{
      SceneNeighbours.ClearCutSceneRequest};
  ScopedGlobal<decltype(TalkBoxNeighbours.RoleplayGround)> roleplay_{
      TalkBoxNeighbours.RoleplayGround};
  ScopedGlobal<decltype(TalkBoxNeighbours.CutSceneActors)> actors_{
      TalkBoxNeighbours.CutSceneActors};
  ScopedGlobal<decltype(MapNeighbours.FilmCamera)> camera_{MapNeighbours.FilmCamera};
  ScopedGlobal<decltype(MapNeighbours.FilmWash)> wash_{MapNeighbours.FilmWash};
};

TEST_F(MovieStageTest, FilmStepQueuesWhileOnePlaysAndTheEndStartsTheNextInModeOne) {
  TMovieFile film;
  film.LastSegment = 1;
  film.Durations = {0, 0};
  film.Effects.resize(2);
  folder_.Write("sty/7.sty", eventwriters::MakeStyFile(film));
  folder_.Write("STY/8.STY", eventwriters::MakeStyFile(film));
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 7));
  ASSERT_TRUE(Movie);
  EXPECT_TRUE(Movie->Playing);
  EXPECT_EQ(Movie->LastSegment, 1) << "read through the resolver";
  EXPECT_EQ(MapNeighbours.FilmCamera(), (TPoint{0, 0}));
  ctrl_.MovieMode = kMovieStill;
  EXPECT_TRUE(Ask(EventNeighbours.PlayFilm, false, 8));
  EXPECT_EQ(MovieQueue.size(), 1u);
  // The server's end order ends the running film as the frame would.
  Call(EventNeighbours.EndFilm);
  ASSERT_TRUE(Movie);
  EXPECT_TRUE(MovieQueue.empty());
  EXPECT_EQ(ctrl_.MovieMode, kMovieEvent);
  EXPECT_EQ(Movie->LastSegment, 1);
  Call(EventNeighbours.EndFilm);
  EXPECT_FALSE(Movie);
  EXPECT_EQ(ctrl_.MovieMode, kMovieNone);
}

// A reset in the middle of a film sets the mode back without the frame's end of the film:
// the next film plays instead of waiting behind the one left over.
TEST_F(MovieStageTest, FilmLeftOverByAResetDoesNotHoldTheNext) {
  WriteFourSegmentFilm("sty/7.sty");
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 7));
  ctrl_.MovieMode = kMovieNone;
  MovieQueue.push_back("sty\\9.sty");
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 7));
  ASSERT_TRUE(Movie);
  EXPECT_TRUE(Movie->Playing);
  EXPECT_EQ(Movie->CurrentSegment, 0);
  EXPECT_TRUE(MovieQueue.empty());
}

// The film left over by a reset had the game's map as its ground and panned it: the next
// film gives the map back before it starts, as the left-over film's end would have.
TEST_F(MovieStageTest, FilmLeftOverByAResetGivesTheGameMapBack) {
  TMap map(800, 600);
  ScopedGlobal<TMap*> global(Map, &map);
  TMovieFile onMap;
  onMap.LastSegment = 3;
  onMap.Durations = {0, 0, 0, 0};
  onMap.Effects.resize(4);
  onMap.Ground = TMovieGroundBlock{"Map0", 0, 1, {{}, {400, 300}}};
  folder_.Write("sty/7.sty", eventwriters::MakeStyFile(onMap));
  WriteFourSegmentFilm("sty/8.sty");
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 7));
  ASSERT_TRUE(Movie && Movie->MapGround);
  map.MoviePanX = 6;  // the film's shake, as it stood when the reset came
  map.MoviePanY = -4;
  ctrl_.MovieMode = kMovieNone;
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 8));
  ASSERT_TRUE(Movie);
  EXPECT_FALSE(Movie->MapGround);
  EXPECT_EQ(map.MoviePanX, 0);
  EXPECT_EQ(map.MoviePanY, 0);
}

// The reset itself ends a running film: its loops must not play on into the log-in screen,
// and no camera or wash of it stays for the map.
TEST_F(MovieStageTest, AClientResetEndsTheRunningFilm) {
  ResetSteps.Clear();
  InstallMovie();
  WriteFourSegmentFilm("sty/7.sty");
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 7));
  ctrl_.MovieMode = kMovieEvent;
  // The film had shrunk the view: the next log-in's map gets the whole screen.
  TForm1 form{nullptr};
  form.ShrinkView();
  form.ShrinkView();
  ResetSteps.Run([](TResetStep) {}, [](TResetStep) { return true; });
  ASSERT_TRUE(Movie);
  EXPECT_FALSE(Movie->Playing);
  EXPECT_FALSE(MapNeighbours.FilmCamera());
  EXPECT_FALSE(MapNeighbours.FilmWash());
  EXPECT_EQ(form.ZoomSteps, 0);
  EXPECT_EQ(form.ViewRect, (TRect{0, 0, 800, 600}));
}

TEST_F(MovieStageTest, MissingFilmIsAnEmptyFilm) {
  ASSERT_TRUE(Ask(EventNeighbours.PlayFilm, false, 404));
  ASSERT_TRUE(Movie);
  Movie->StepMovie();
  Movie->StepMovie();
  EXPECT_FALSE(Movie->Playing);
  EXPECT_FALSE(MapNeighbours.FilmCamera()) << "no camera once the film has ended";
}

}  // namespace

}  // namespace movie_stage_test
