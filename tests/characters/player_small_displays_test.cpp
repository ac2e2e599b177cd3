// The manager's point light and player mark, the scene lights' end, the player's two action
// lights and its second countdown, drawn into the frame on the fake clock.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "characters/SceneLights.h"
#include "characters/figure_effect_fixture.h"
#include "common/scoped_global.h"
#include "graphics/DZ_Light.h"
#include "graphics/se_DrawNumber.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"

namespace player_small_displays_test {

namespace {

using testing_support::FigureEffectTest;
using testing_support::ScopedGlobal;

class SmallDisplaysTest : public FigureEffectTest {
 protected:
  // A start tick of 0 reads as "not running".
  SmallDisplaysTest() { clock_.Advance(100'000); }
  ~SmallDisplaysTest() override { ClearSceneLights(); }

 private:
  // The screen the game sets up at its start.
  ScopedGlobal<uint16_t> width_{ScreenWidth, 800};
  ScopedGlobal<uint16_t> height_{ScreenHeight, 600};
  ScopedGlobal<uint16_t> halfWidth_{HalfScreenWidth, 400};
  ScopedGlobal<uint16_t> halfHeight_{HalfScreenHeight, 300};
};

TEST_F(SmallDisplaysTest, ThePointLightPlaysOnceAtItsMapPointAndASecondStartReplacesIt) {
  Strip("S10016", 30);
  g_HumManage->StartPointLight(100, 200);
  g_HumManage->StartPointLight(300, 250);
  int draws = 0;
  bool lastFrameShown = false;
  while (g_HumManage->PointLight && draws < 100) {
    ClearAll();
    g_HumManage->DrawPointLight(Frame());
    if (draws == 0) {
      // Its bottom centre stands on the point; nothing is left of the first start.
      EXPECT_TRUE(IsFilled(InFrame(FrameColour(1)), {290, 242, 310, 250}));
      EXPECT_EQ(DrawnInFrame().Count, 20 * 8);
    }
    lastFrameShown = lastFrameShown || InFrame(FrameColour(30)).Count > 0;
    clock_.Advance(50);
    ++draws;
  }
  EXPECT_TRUE(lastFrameShown);
  EXPECT_EQ(draws, 31) << "thirty frames, then the step that finds it played out";
  ClearAll();
  g_HumManage->DrawPointLight(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

TEST_F(SmallDisplaysTest, LightsAtTheEndsOfTheMapRangeStayOffTheScreen) {
  // A map NPC's point comes from the scene's event file and may lie at either end of the
  // 32-bit range; a cut-scene may move the view's origin as far.
  Strip("S10016", 30);
  Strip("S10248", 80);
  Strip("S10001", 30);
  TMap map;
  ScopedGlobal<TMap*> mapGlobal{Map, &map};
  struct Row {
    int32_t x, y, viewX, viewY;
  };
  for (const Row& row : std::vector<Row>{{INT32_MIN, INT32_MIN, 100, 100},
                                         {INT32_MAX, INT32_MAX, -100, -100},
                                         {INT32_MIN, INT32_MAX, 1, -1},
                                         {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}}) {
    map.SetViewOrigin(row.viewX, row.viewY);
    g_HumManage->StartPointLight(row.x, row.y);
    ClearAll();
    g_HumManage->DrawPointLight(Frame());
    EXPECT_EQ(DrawnInFrame().Count, 0) << row.x << " " << row.viewX;
  }
  // The scene lights' points are the server's 16-bit ones.
  for (const int32_t view : {INT32_MIN, INT32_MAX}) {
    map.SetViewOrigin(view, view);
    AddSceneLightPair(0, 0);
    AddSceneLightPair(65535, 65535);
    ClearAll();
    DrawSceneLights(Frame());
    EXPECT_EQ(DrawnInFrame().Count, 0) << view;
    ClearSceneLights();
  }
}

TEST_F(SmallDisplaysTest, TheMarkShowsAtItsPlaceWhileTheFlagIsSetOutsideAFight) {
  const int mark = AddStrip("PlayerMarkTest", 24, 16, 1, [](int) { return 0x30C030u; });
  const uint16_t green = Pixel565(0x30C030u);
  struct Row {
    int pic;
    uint8_t flag, fight;
    bool shown;
  };
  for (const Row& row : std::vector<Row>{{mark, 1, 0, true},
                                         {mark, 0, 0, false},
                                         {mark, 1, 2, false},
                                         {mark, 1, 4, true},
                                         {-1, 1, 0, false}}) {
    g_HumManage->PlayerMarkPic = row.pic;
    player_->MarkFlag = row.flag;
    player_->InFight = row.fight;
    ClearAll();
    g_HumManage->DrawPlayerMark(Frame());
    if (row.shown) {
      EXPECT_TRUE(IsFilled(InFrame(green), {376, 277, 400, 293})) << int(row.fight);
    } else {
      EXPECT_EQ(DrawnInFrame().Count, 0) << int(row.flag) << " " << int(row.fight);
    }
  }
}

TEST_F(SmallDisplaysTest, TheScenePassDrawsThePointLightAndTheMark) {
  Strip("S10016", 30);
  g_HumManage->PlayerMarkPic = AddStrip("PlayerMarkTest", 24, 16, 1, [](int) { return 0x30C030u; });
  g_HumManage->SceneReady = 1;
  player_->MarkFlag = 1;
  g_HumManage->StartPointLight(200, 100);
  g_HumManage->BuildDrawList();
  g_HumManage->DrawScene(Frame());
  EXPECT_TRUE(IsFilled(InFrame(FrameColour(1)), {190, 92, 210, 100}));
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0x30C030u)), {376, 277, 400, 293}));
}

TEST_F(SmallDisplaysTest, PlayedSceneLightsLeaveTheListSoTheGlitterGoesOn) {
  Strip("S10248", 80);
  Strip("S10001", 30);
  AddSceneLightPair(300, 300);
  for (int n = 0; n < 1000; ++n) {
    DrawSceneLights(Frame());
    clock_.Advance(50);
  }
  // Each spark sets off one pair near its end; played lights go, so a handful run at once.
  EXPECT_FALSE(SceneLights().empty());
  EXPECT_LE(SceneLights().size(), 6u);
}

TEST_F(SmallDisplaysTest, TheActionLightsShowOnlyInTheirFramesAndGoWithTheAction) {
  AddStrip("S10091", 20, 4, 150, [](int) { return 0xFF0000u; });
  AddStrip("Badoyow", 10, 4, 100, [](int) { return 0x0000FFu; });
  struct Row {
    int32_t effect;
    uint8_t frame, stall;
    bool shown;
  };
  for (const Row& row : std::vector<Row>{{1, 46, 0, true},
                                         {-3, 49, 0, true},
                                         {0, 46, 0, false},
                                         {1, 45, 0, false},
                                         {1, 50, 0, false},
                                         {1, 47, 1, false}}) {
    for (auto& light : player_->ActionLights) light.reset();
    player_->EffectValue = row.effect;
    player_->Frame = row.frame;
    player_->ItemStall = row.stall;
    ClearAll();
    player_->DrawActionLights(Frame());
    EXPECT_EQ(player_->ActionLights[0] != nullptr, row.shown) << int(row.frame);
    EXPECT_EQ(player_->ActionLights[1] != nullptr, row.shown) << int(row.frame);
    EXPECT_EQ(DrawnInFrame().Count > 0, row.shown) << int(row.frame);
  }
  player_->ItemStall = 0;
  player_->DrawActionLights(Frame());
  ASSERT_TRUE(player_->ActionLights[0]);
  EXPECT_EQ(player_->ActionLights[0]->PicName, "S10091");
  EXPECT_EQ(player_->ActionLights[1]->PicName, "Badoyow");
  // Both follow the player; the second lies over the first.
  Stand(*player_, 500, 320);
  ClearAll();
  player_->DrawActionLights(Frame());
  EXPECT_EQ(InFrame(Pixel565(0xFF0000u)).Box, (TRect{490, 316, 510, 320}));
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0x0000FFu)), {495, 316, 505, 320}));
  player_->EndAction();
  EXPECT_FALSE(player_->ActionLights[0]);
  EXPECT_FALSE(player_->ActionLights[1]);
}

TEST_F(SmallDisplaysTest, TheSecondCountdownDropsEachWholeSecondAndStopsBelowZero) {
  AddStrip("Num_YellowRed10_3", 10, 10, 10, [](int) { return 0xFFFF00u; });
  LoadNumberStrips();
  const uint16_t digit = Pixel565(0xFFFF00u);
  const auto near = [](const TRect& box, int x, int y) {
    return box.Right > box.Left && std::abs((box.Left + box.Right) / 2 - x) <= 30 &&
           std::abs((box.Top + box.Bottom) / 2 - y) <= 30;
  };
  player_->Countdown2Seconds = 2;
  player_->Countdown2Start = clock_.GetTickCount();
  // Drawn with the work displays, in the middle of the screen.
  player_->DrawWorkDisplays(Frame());
  EXPECT_TRUE(near(InFrame(digit).Box, 400, 300));
  // Aside at the top right while the player's mark is shown.
  player_->MarkFlag = 1;
  ClearAll();
  player_->DrawCountdown2(Frame());
  const TRect aside = InFrame(digit).Box;
  EXPECT_GE(aside.Left, 800 - 65);
  EXPECT_GE(aside.Top, 8);
  EXPECT_LE(aside.Top, 40);

  struct Step {
    uint32_t advance;
    int32_t seconds;
    bool drawn;
  };
  for (const Step& step : std::vector<Step>{{999, 2, true},
                                            {1, 1, true},
                                            {1500, 0, true},  // half a second is kept
                                            {499, 0, true},
                                            {1, -1, false}}) {
    clock_.Advance(step.advance);
    ClearAll();
    player_->DrawCountdown2(Frame());
    EXPECT_EQ(player_->Countdown2Seconds, step.seconds) << step.advance;
    EXPECT_EQ(InFrame(digit).Count > 0, step.drawn) << step.advance;
  }
  EXPECT_EQ(player_->Countdown2Start, 0u) << "stopped";
  clock_.Advance(5000);
  player_->DrawCountdown2(Frame());
  EXPECT_EQ(player_->Countdown2Seconds, -1) << "a stopped countdown stays";

  // A long pause takes every whole second at once, and a start ahead of the counter waits.
  player_->Countdown2Seconds = 10;
  player_->Countdown2Start = clock_.GetTickCount() - 3'500;
  player_->DrawCountdown2(Frame());
  EXPECT_EQ(player_->Countdown2Seconds, 7);
  player_->Countdown2Start = clock_.GetTickCount() + 2'000;
  player_->DrawCountdown2(Frame());
  EXPECT_EQ(player_->Countdown2Seconds, 7);

  // Across the tick counter's wrap; a start that lands on 0 still reads as running.
  clock_.SetTick(UINT32_MAX - 499);
  player_->Countdown2Start = clock_.GetTickCount();
  clock_.Advance(1'700);
  player_->DrawCountdown2(Frame());
  EXPECT_EQ(player_->Countdown2Seconds, 6);
  EXPECT_NE(player_->Countdown2Start, 0u);
  clock_.SetTick(0);
  player_->Countdown2Start = UINT32_MAX - 999;
  player_->DrawCountdown2(Frame());
  EXPECT_EQ(player_->Countdown2Seconds, 5);
  EXPECT_NE(player_->Countdown2Start, 0u);
}

}  // namespace

}  // namespace player_small_displays_test
