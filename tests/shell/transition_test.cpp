#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "ui/se_UI.h"

namespace transition_test {

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

uint16_t& At(int x, int y) {
  return FrameBuffer[y * kW + x];
}

// A form with only its frame buffer: the transitions work on that alone.
class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() : scoped(clock), form(nullptr) { form.AllocateFrameBuffer(); }

  void Fill(uint16_t value) { std::fill_n(FrameBuffer, kW * kH, value); }
  // Every row holds its row number plus 1, so scaled rows can be told apart.
  void FillRows() {
    for (int y = 0; y < kH; ++y)
      std::fill_n(FrameBuffer + y * kW, kW, static_cast<uint16_t>(y + 1));
  }
  // Every pixel holds a value unique to its tile and its place in the tile.
  static uint16_t TilePixel(int x, int y) {
    return static_cast<uint16_t>(((x / 40) * 15 + y / 40) * 64 + (x % 40) + (y % 40) + 1);
  }
  void FillTiles() {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) At(x, y) = TilePixel(x, y);
    }
  }
  void Clear() { std::memset(FrameBuffer, 0, kW * kH * 2); }
  int NonZero() const {
    return static_cast<int>(
        std::count_if(FrameBuffer, FrameBuffer + kW * kH, [](uint16_t p) { return p != 0; }));
  }
  // The value a fade of alpha `alpha` gives a pixel of `colour`.
  static uint16_t Darkened(uint16_t colour, int alpha) {
    uint16_t pixel = colour;
    kx_Clipper_Alpha_Fill(PackedTarget(&pixel, 1, 1), {0, 0, 1, 1}, kx_ARGB(alpha, 0, 0, 0));
    return pixel;
  }
  void WithStep() {
    form.PendingStep = [this] { ++steps; };
  }

  platform::FakeClock clock;
  platform::ScopedClock scoped;
  TForm1 form;
  int steps = 0;
};

TEST_F(TransitionTest, FadeOutDarkensThenFreezesAndRunsTheStep) {
  form.StartTransition(1);
  WithStep();
  for (int f = 1; f <= 15; ++f) {
    ASSERT_EQ(form.TransitionKind, 1);
    ASSERT_EQ(form.TransitionFrame, f);
    Fill(0xFFFF);
    form.Transition();
    ASSERT_EQ(At(123, 456), Darkened(0xFFFF, f * 12)) << "frame " << f;
    ASSERT_EQ(steps, f == 15 ? 1 : 0);
  }
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_EQ(form.TransitionFrame, 0);
  EXPECT_EQ(form.StillShown, 1);
  ASSERT_NE(StillBuffer, nullptr);
  EXPECT_EQ(StillBuffer[0], Darkened(0xFFFF, 180));
}

TEST_F(TransitionTest, FadeOutInTheUndarkenedSceneStillRunsTheStep) {
  form.ToolkitNeighbours().PlayerScene = [] { return uint16_t{10993}; };
  form.StartTransition(1);
  WithStep();
  for (int f = 1; f <= 15; ++f) {
    Fill(0xFFFF);
    form.Transition();
    ASSERT_EQ(At(0, 0), 0xFFFF);
  }
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(form.StillShown, 1);
  EXPECT_EQ(StillBuffer[kW * kH - 1], 0xFFFF);
}

struct FadeInCase {
  const char* name;
  uint8_t kind;
  int stepAtCall;  // the call (1-based) after which the pending step has run
};

class FadeInTest : public TransitionTest, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(FadeInTest, LightensOverFifteenFrames) {
  form.StartTransition(1);
  for (int f = 1; f <= 15; ++f) form.Transition();  // a still picture is shown
  ASSERT_EQ(form.StillShown, 1);
  form.StartTransition(GetParam().kind);
  WithStep();
  EXPECT_EQ(form.StillShown, 0);
  for (int call = 1; call <= 15; ++call) {
    const int f = 16 - call;
    ASSERT_EQ(form.TransitionFrame, f);
    Fill(0xFFFF);
    form.Transition();
    ASSERT_EQ(At(5, 5), Darkened(0xFFFF, f * 12)) << "frame " << f;
    ASSERT_EQ(steps, call >= GetParam().stepAtCall ? 1 : 0) << "call " << call;
  }
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_EQ(form.StillShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FadeInTest,
                         ::testing::Values(FadeInCase{"FadeIn", 2, 15},
                                           FadeInCase{"EarlyStep", 254, 6}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransitionTest, PauseDrawsNothingForFourFrames) {
  form.StartTransition(255);
  WithStep();
  FillRows();
  for (int call = 1; call <= 4; ++call) {
    EXPECT_EQ(steps, 0);
    form.Transition();
    ASSERT_EQ(At(0, 599), 600);
  }
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(form.TransitionKind, 0);
}

TEST_F(TransitionTest, CollapseToALine) {
  FillRows();
  form.StartTransition(3);
  WithStep();
  form.Transition();  // frame 1: frozen, cleared, drawn into rows 1..599
  ASSERT_NE(StillBuffer, nullptr);
  EXPECT_EQ(StillBuffer[599 * kW], 600);
  EXPECT_EQ(form.StillShown, 1);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, 1), 1);
  EXPECT_EQ(At(799, 599), 599);  // 599 rows of 600: the last row is dropped

  for (int f = 2; f <= 10; ++f) {
    Clear();
    form.Transition();
  }
  // Frame 10: d = Round(sin(45 degrees) x 150) = 106, rows 106..494.
  EXPECT_EQ(At(0, 105), 0);
  EXPECT_EQ(At(0, 106), 1);
  EXPECT_NE(At(0, 494), 0);
  EXPECT_EQ(At(0, 495), 0);

  for (int f = 11; f <= 20; ++f) {
    Clear();
    form.Transition();
  }
  // Frame 20: the single row 300.
  EXPECT_EQ(NonZero(), kW);
  EXPECT_EQ(At(400, 300), 1);
  EXPECT_EQ(StillBuffer, nullptr);
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_EQ(form.StillShown, 0);
  EXPECT_EQ(steps, 1);
}

TEST_F(TransitionTest, CollapseToAColumnEndsWithAnEmptyRectangle) {
  Fill(0x1234);
  form.StartTransition(5);
  form.Transition();
  // Frame 1: e = 1, g = 2: columns 1..797.
  EXPECT_EQ(At(0, 300), 0);
  EXPECT_EQ(At(1, 300), 0x1234);
  EXPECT_EQ(At(797, 300), 0x1234);
  EXPECT_EQ(At(798, 300), 0);
  for (int f = 2; f <= 20; ++f) {
    Clear();
    form.Transition();
  }
  // Frame 20: (400, 0, 399, 600) copies nothing.
  EXPECT_EQ(NonZero(), 0);
  EXPECT_EQ(form.TransitionKind, 0);
}

TEST_F(TransitionTest, TilesShrink) {
  FillTiles();
  form.StartTransition(7);
  WithStep();
  form.Transition();
  ASSERT_TRUE(form.HasTiles());
  EXPECT_EQ(form.Tile(16)[0], TilePixel(40, 40));  // column 1, row 1
  EXPECT_EQ(form.StillShown, 1);
  // Frame 1: each tile without its top and left edge, in place.
  EXPECT_EQ(At(40, 40), 0);
  EXPECT_EQ(At(41, 41), TilePixel(41, 41));
  EXPECT_EQ(At(79, 79), TilePixel(79, 79));
  for (int f = 2; f <= 20; ++f) {
    Clear();
    form.Transition();
  }
  // Frame 20: one pixel in the middle of each tile.
  EXPECT_EQ(NonZero(), 300);
  EXPECT_EQ(At(60, 60), TilePixel(60, 60));
  EXPECT_EQ(At(780, 580), TilePixel(780, 580));
  EXPECT_FALSE(form.HasTiles());
  EXPECT_EQ(form.TransitionKind, 0);
  EXPECT_EQ(steps, 1);
}

TEST_F(TransitionTest, TilesFallAtTheirOwnSpeed) {
  FillTiles();
  clock.ScriptRandom({3, 0});  // tile 0 (row 0): 60 per frame; tile 1 (row 1): 28
  form.StartTransition(13);
  form.Transition();
  EXPECT_EQ(form.TileSpeeds[0], 60);
  EXPECT_EQ(form.TileSpeeds[1], 28);
  EXPECT_EQ(At(0, 0), TilePixel(0, 0));  // frame 1: every tile in place
  Clear();
  form.Transition();
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, 60), TilePixel(0, 0));
  EXPECT_EQ(At(0, 68), TilePixel(0, 40));  // drawn after tile 0, over it
  for (int f = 3; f <= 20; ++f) {
    Clear();
    form.Transition();  // tiles leave the screen: clipped
  }
  EXPECT_FALSE(form.HasTiles());
  EXPECT_EQ(form.TransitionKind, 0);
}

struct SlideCase {
  uint8_t kind;
  int calls;       // frames run from the start; the last one is checked
  int x, y;        // a pixel of the last frame
  int srcX, srcY;  // where that pixel was in the frozen picture
};

// Rows slide sideways and columns up and down, alternately in opposite directions, by
// Round(s(f) x f x 40) and Round(s(f) x (f - 1) x 30): 3 at frame 1 and 756 at frame 19
// for rows, 4 at frame 2 and 537 at frame 19 for columns.
TEST_F(TransitionTest, TilesSlideInAlternateDirections) {
  const SlideCase cases[] = {
      {9, 1, 3, 0, 0, 0},       // even row right
      {9, 1, 0, 40, 3, 40},     // odd row left
      {10, 2, 4, 0, 760, 0},    // even row from the left: column 19 at 760 - 756
      {10, 2, 756, 40, 0, 40},  // odd row from the right
      {11, 2, 0, 4, 0, 0},      // even column down
      {11, 2, 40, 0, 40, 4},    // odd column up
      {12, 2, 0, 23, 0, 560},   // even column from the top: row 14 at 560 - 537
      {12, 2, 40, 537, 40, 0},  // odd column from the bottom
  };
  for (const SlideCase& c : cases) {
    FillTiles();
    form.StartTransition(c.kind);
    for (int call = 1; call <= c.calls; ++call) {
      if (call > 1 && call == c.calls) Clear();
      form.Transition();
    }
    EXPECT_EQ(At(c.x, c.y), TilePixel(c.srcX, c.srcY))
        << "kind " << int{c.kind} << " at " << c.x << "," << c.y;
    form.StartTransition(0);
    form.freeGridBuf();
  }
}

TEST_F(TransitionTest, EveryKindEndsAndReleasesWhatItTook) {
  for (int kind = 1; kind <= 14; ++kind) {
    FillTiles();
    form.StartTransition(static_cast<uint8_t>(kind));
    WithStep();
    steps = 0;
    for (int call = 0; call < 25 && form.TransitionKind != 0; ++call) form.Transition();
    EXPECT_EQ(form.TransitionKind, 0) << "kind " << kind;
    EXPECT_EQ(steps, 1) << "kind " << kind;
    EXPECT_FALSE(form.HasTiles()) << "kind " << kind;
    if (kind >= 3) {
      EXPECT_EQ(StillBuffer, nullptr) << "kind " << kind;
    }
  }
}

TEST_F(TransitionTest, UnknownKindsNeverEnd) {
  for (uint8_t kind : {uint8_t{15}, uint8_t{100}, uint8_t{253}}) {
    FillRows();
    form.StartTransition(kind);
    for (int i = 0; i < 30; ++i) form.Transition();
    EXPECT_EQ(form.TransitionKind, kind);
    EXPECT_EQ(At(0, 599), 600);
  }
}

TEST_F(TransitionTest, ANewTransitionRunsThePreviousStepAtOnce) {
  FillRows();
  form.StartTransition(3);
  WithStep();
  form.Transition();
  form.Transition();
  const uint16_t* firstStill = StillBuffer;
  form.StartTransition(3);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(form.TransitionFrame, 1);
  EXPECT_EQ(StillBuffer, firstStill);  // replaced only at the next freeze
  Fill(0x4444);
  form.Transition();
  EXPECT_EQ(StillBuffer[0], 0x4444);
}

TEST_F(TransitionTest, AStepThatStartsATransitionKeepsItsOwnStep) {
  form.StartTransition(255);
  int arrived = 0;
  form.PendingStep = [&] {
    form.StartTransition(4);
    form.PendingStep = [&] { ++arrived; };
  };
  for (int i = 0; i < 4; ++i) form.Transition();
  EXPECT_EQ(form.TransitionKind, 4);
  for (int i = 0; i < 20; ++i) form.Transition();
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(form.TransitionKind, 0);
}

struct StepStartsCase {
  const char* name;
  uint8_t kind;
  int callsToStep;  // calls of Transition until the pending step has run
  uint8_t started;  // the kind the step starts
  uint8_t startedFirstFrame;
};

// A step that runs in the middle or at the turning point of its transition and starts the
// next one: the next one begins at its own first frame, and its own step survives.
TEST_F(TransitionTest, ATransitionStartedByAPendingStepKeepsItsFirstFrame) {
  const std::vector<StepStartsCase> cases = {
      {"fade out's turning point", 1, 15, 2, 15},
      {"early step of the fade in", 254, 6, 3, 1},
      {"end of a fade in", 2, 15, 4, 20},
      {"end of a pause", 255, 4, 254, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.StartTransition(c.kind);
    int arrived = 0;
    form.PendingStep = [&] {
      form.StartTransition(c.started);
      form.PendingStep = [&] { ++arrived; };
    };
    for (int call = 0; call < c.callsToStep; ++call) form.Transition();
    EXPECT_EQ(form.TransitionKind, c.started);
    EXPECT_EQ(form.TransitionFrame, c.startedFirstFrame);
    for (int call = 0; call < 40 && form.TransitionKind != 0; ++call) form.Transition();
    EXPECT_EQ(arrived, 1);
    form.StartTransition(0);
    form.ReleaseStillBuffer();
  }
}
TEST_F(TransitionTest, StillCopiesNeedAStillBuffer) {
  FillRows();
  form.CopyStillToFrame();  // none yet: nothing happens
  EXPECT_EQ(At(0, 0), 1);
  form.CopyBufToStillBuf();
  Clear();
  form.CopyStillToFrame();
  EXPECT_EQ(At(799, 599), 600);
}

// A form that was never created may still have been given its buffers by the drawing
// steps: none of them outlives it.
TEST(TransitionBuffers, AFormFreedWithoutItsCreationLeavesNoBufferBehind) {
  {
    TForm1 form(nullptr);
    form.AllocateFrameBuffer();
    form.CopyBufToStillBuf();
    ASSERT_NE(FrameBuffer, nullptr);
    ASSERT_NE(StillBuffer, nullptr);
  }
  EXPECT_EQ(FrameBuffer, nullptr);
  EXPECT_EQ(StillBuffer, nullptr);
}

struct ZoomCase {
  const char* name;
  int shrinks;
  std::vector<const char*> moves;  // "L", "R", "U", "D", "G" (grow)
  TRect expected;
  int steps;
};

class ZoomTest : public TransitionTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, MovesTheView) {
  for (int i = 0; i < GetParam().shrinks; ++i) form.ShrinkView();
  for (const char* move : GetParam().moves) {
    switch (move[0]) {
      case 'L':
        form.ViewLeft();
        break;
      case 'R':
        form.ViewRight();
        break;
      case 'U':
        form.ViewUp();
        break;
      case 'D':
        form.ViewDown();
        break;
      default:
        form.GrowView();
        break;
    }
  }
  const TRect& v = form.ViewRect;
  EXPECT_EQ((std::vector<int>{v.Left, v.Top, v.Right, v.Bottom}),
            (std::vector<int>{GetParam().expected.Left, GetParam().expected.Top,
                              GetParam().expected.Right, GetParam().expected.Bottom}));
  EXPECT_EQ(form.ZoomSteps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomTest,
    ::testing::Values(ZoomCase{"NineSteps", 9, {}, {180, 135, 620, 465}, 9},
                      ZoomCase{"TenthStepDoesNothing", 10, {}, {180, 135, 620, 465}, 9},
                      ZoomCase{"GrowAtTheLeftEdge", 1, {"L", "L", "G"}, {0, 0, 800, 600}, 0},
                      ZoomCase{"GrowAtTheBottomRight",
                               2,
                               {"R", "R", "R", "R", "D", "D", "D", "G"},
                               {40, 30, 800, 600},
                               1},
                      ZoomCase{
                          "MovesStopAtTheEdge", 1, {"L", "L", "L", "U", "U"}, {0, 5, 760, 575}, 1},
                      ZoomCase{"GrowUnzoomedDoesNothing", 0, {"G"}, {0, 0, 800, 600}, 0}),
    [](const auto& info) { return info.param.name; });

struct EdgeCase {
  int x, y;
  TRect expected;
};

class EdgeScrollTest : public TransitionTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeScrollTest, ScrollsAtTheScreenEdges) {
  form.ShrinkView();  // (20, 15, 780, 585)
  form.EdgeScrollView(GetParam().x, GetParam().y);
  const TRect& v = form.ViewRect;
  const TRect& e = GetParam().expected;
  EXPECT_EQ((std::vector<int>{v.Left, v.Top, v.Right, v.Bottom}),
            (std::vector<int>{e.Left, e.Top, e.Right, e.Bottom}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeScrollTest,
    ::testing::Values(EdgeCase{0, 300, {10, 15, 770, 585}}, EdgeCase{10, 300, {10, 15, 770, 585}},
                      EdgeCase{11, 300, {20, 15, 780, 585}}, EdgeCase{795, 300, {30, 15, 790, 585}},
                      EdgeCase{400, 5, {20, 5, 780, 575}}, EdgeCase{400, 600, {20, 25, 780, 595}},
                      EdgeCase{3, 3, {10, 5, 770, 575}}));

TEST_F(TransitionTest, EdgeScrollKeepsAViewNearTheEdge) {
  form.ShrinkView();
  form.ViewRect = TRect{5, 15, 765, 585};
  form.EdgeScrollView(3, 300);
  EXPECT_EQ(form.ViewRect.Left, 5);
  form.ZoomSteps = 0;
  form.EdgeScrollView(795, 300);  // not zoomed: never scrolls
  EXPECT_EQ(form.ViewRect.Left, 5);
}

}  // namespace

}  // namespace transition_test
