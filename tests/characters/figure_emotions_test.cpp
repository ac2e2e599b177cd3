// Emotion icons, speech bubbles and after-images of a figure, and the messages that start
// them (32/1, 32/3, 22/7), the player's timed light (23/38) and the figure states (23/148).
#include <string>
#include <vector>

#include "characters/figure_effect_fixture.h"
#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"

namespace figure_emotions_test {

namespace {

using testing_support::FigureEffectTest;
using testing_support::HexOf;

// Form 1 of message 32 shows numbers up to 124 (7C) and turns 125 (7D) into nothing, while form 3
// shows 125 and 201 (C9) as well. A refused number still counts as handled.
TEST_F(FigureEffectTest, EmotionMessagesAndTheirRanges) {
  TPlayers& figure = SceneFigure(2, 77);
  struct Row {
    std::string hex;
    int32_t id;
    uint8_t shown;
  };
  for (const Row& row : std::vector<Row>{{"01 " + HexOf(77) + "05", 77, 5},
                                         {"01 " + HexOf(77) + "7C", 77, 124},
                                         {"01 " + HexOf(77) + "00", 77, 0},
                                         {"01 " + HexOf(77) + "7D", 77, 0},
                                         {"03 " + HexOf(77) + "7D", 77, 125},
                                         {"03 " + HexOf(1000) + "C9", 1000, 201},
                                         {"01 " + HexOf(1000) + "0A", 1000, 10}}) {
    figure.EmotionNo = 0;
    player_->EmotionNo = 0;
    EXPECT_EQ(Receive(32, row.hex), TDispatch::kHandled) << row.hex;
    const THuman& shower = row.id == 77 ? static_cast<THuman&>(figure) : *player_;
    EXPECT_EQ(shower.EmotionNo, row.shown) << row.hex;
  }
  // An id that is no figure, and any emotion while the player fights, show nothing.
  EXPECT_EQ(Receive(32, "03 " + HexOf(55) + "05"), TDispatch::kHandled);
  player_->InFight = 2;
  figure.EmotionNo = 0;
  EXPECT_EQ(Receive(32, "01 " + HexOf(77) + "05"), TDispatch::kHandled);
  EXPECT_EQ(figure.EmotionNo, 0);
  EXPECT_EQ(Receive(32, "03 " + HexOf(77)), TDispatch::kShort);
}

// The word after the message number is the NPC's index in g_MapNpcs, low byte first: 0300 is 3,
// and 0D is 13, giving icon 113. During the fight number 2 would have given 102, so the 113 left
// from before proves that nothing was stored.
TEST_F(FigureEffectTest, NpcEmotionsAreTheNumberPlusOneHundred) {
  TMapNpc& npc = SceneNpc(3, 14000);
  EXPECT_EQ(Receive(22, "07 0300 0D"), TDispatch::kHandled);
  EXPECT_EQ(npc.EmotionNo, 113);
  EXPECT_EQ(Receive(22, "07 0900 0D"), TDispatch::kHandled) << "no NPC there";
  player_->InFight = 2;
  EXPECT_EQ(Receive(22, "07 0300 02"), TDispatch::kHandled);
  EXPECT_EQ(npc.EmotionNo, 113) << "not during a fight";
}

// Each loop turn draws once and then lets 200 ms pass. The emotion ends on the thirteenth draw,
// 2400 ms after the first, which is four runs through the three frames (4 x 3 = 12 steps).
TEST_F(FigureEffectTest, AThreeFrameStripEndsAfterTwelveSteps) {
  const int pic = AddStrip("E5", 32, 32, 3, [](int i) { return 0xFF0000u >> (8 * i); });
  player_->FigureHeight = 60;
  player_->ShowEmotion(5);
  EXPECT_EQ(player_->EmotionPic, pic);
  int steps = 0;
  while (player_->EmotionNo != 0 && steps < 20) {
    ClearAll();
    player_->DrawEmotion(Frame());
    clock_.Advance(200);
    ++steps;
  }
  // The first draw shows frame 0 before any time passed; each later draw is one step.
  EXPECT_EQ(steps - 1, 12);
}

// The expected boxes are the anchor plus an offset chosen by number: none for 5, (30, -5) for 105
// and 201, (7, 22) for 113, (20, 0) for 114 and (-2, 25) for 118 in water. The far edges add the
// picture size, so 201 ends at 418 + 39 = 457.
TEST_F(FigureEffectTest, EmotionAnchorsAndOffsets) {
  struct Row {
    uint8_t number;
    bool water;
    TRect box;
  };
  player_->FigureHeight = 60;
  // Anchor (400 - 12, 300 - 60 - 20) = (388, 220).
  for (const Row& row : std::vector<Row>{{5, false, {388, 220, 420, 252}},
                                         {105, false, {418, 215, 450, 247}},
                                         {113, false, {395, 242, 427, 274}},
                                         {114, false, {408, 220, 440, 252}},
                                         {118, true, {386, 245, 418, 277}},
                                         {201, false, {418, 215, 457, 251}}}) {
    const bool wide = row.number == 201;
    AddStrip("E" + std::to_string(row.number), wide ? 39 : 32, wide ? 36 : 32, 2,
             [](int) { return 0xFF8000u; });
    player_->InWater = row.water ? 1 : 0;
    player_->ShowEmotion(row.number);
    ClearAll();
    player_->DrawEmotion(Frame());
    EXPECT_EQ(DrawnInFrame().Box, row.box) << int(row.number);
  }
}

TEST(BubbleLayout, ExtraSizeByLength) {
  struct Row {
    size_t length;
    uint16_t extraW, extraH;
    int32_t lines;
  };
  for (const Row& row : std::vector<Row>{{10, 0, 0, 1},
                                         {11, 8, 0, 1},
                                         {20, 80, 0, 1},
                                         {21, 80, 23, 2},
                                         {25, 80, 23, 2},
                                         {60, 80, 46, 3},
                                         {200, 80, 46, 3}}) {
    const TBubbleLayout layout = LayoutBubble(row.length, 400, 300, 40, 80);
    EXPECT_EQ(layout.ExtraW, row.extraW) << row.length;
    EXPECT_EQ(layout.ExtraH, row.extraH) << row.length;
    EXPECT_EQ(layout.Lines, row.lines) << row.length;
  }
  const TBubbleLayout shortLine = LayoutBubble(10, 400, 300, 40, 80);
  EXPECT_EQ(shortLine.TextX, 400 - 20 + 15 - 40);
  EXPECT_EQ(shortLine.TextY, 300 - 80 - 58);
  EXPECT_EQ(shortLine.OriginX, 400 - 20 - 40);
  EXPECT_EQ(shortLine.OriginY, shortLine.TextY - 10);
  const TBubbleLayout wide = LayoutBubble(15, 400, 300, 40, 80);
  EXPECT_EQ(wide.OriginX, wide.TextX - 15);
}

// A piece holds its line, its column, its text and an emoticon number, which is 0 for plain text.
// Lines and columns count from 1, and an emoticon's piece has no text: XD becomes number 5.
TEST(BubbleText, LinesOfTwentyColumnsNeverSplitACharacter) {
  const std::string han("中"_b5);
  using Pieces = std::vector<TBubblePiece>;
  // 19 single bytes, then a double-byte character that would start at column 20.
  EXPECT_EQ(BreakBubbleText(std::string(19, 'a') + han + "b"),
            (Pieces{{1, 1, std::string(19, 'a'), 0}, {2, 1, han + "b", 0}}));
  // Twenty single bytes fill a line exactly.
  EXPECT_EQ(BreakBubbleText(std::string(21, 'c')),
            (Pieces{{1, 1, std::string(20, 'c'), 0}, {2, 1, "c", 0}}));
  // An emoticon at column 20 is drawn there and ends the line; at column 21 it moves on.
  EXPECT_EQ(BreakBubbleText(std::string(19, 'd') + "XDe"),
            (Pieces{{1, 1, std::string(19, 'd'), 0}, {1, 20, "", 5}, {2, 1, "e", 0}}));
  EXPECT_EQ(BreakBubbleText(std::string(20, 'f') + ":)"),
            (Pieces{{1, 1, std::string(20, 'f'), 0}, {2, 1, "", 13}}));
  // At most 60 bytes, and the cursor stops before a character that would pass the 60th.
  std::string longText = std::string(59, 'g') + han + "hhh";
  // Joining the pieces leaves the line breaks out. The two-byte character would reach byte 61, and
  // the text ends there: the h after it is not pulled forward into the one free byte.
  std::string shown;
  for (const TBubblePiece& piece : BreakBubbleText(longText)) shown += piece.Text;
  EXPECT_EQ(shown, std::string(59, 'g'));
  EXPECT_TRUE(BreakBubbleText("").empty());
}

TEST_F(FigureEffectTest, ABubbleShowsItsLineForFiveSeconds) {
  AddStrip("TalkForm1", 324, 185, 1, [](int) { return 0x0000FFu; });
  player_->BubbleText = std::string(25, 'x');
  player_->BubbleTime = clock_.Now();
  player_->DrawBubble(Frame());
  EXPECT_EQ(player_->BubbleExtraW, 80);
  EXPECT_EQ(player_->BubbleExtraH, 23);
  EXPECT_GT(InFrame(Pixel565(0x0000FF)).Count, 0) << "its frame is drawn";
  // The new text comes without a new BubbleTime, so the five seconds still run from the first one,
  // while the extra size is worked out again on the draw.
  player_->BubbleText = std::string(10, 'x');
  player_->DrawBubble(Frame());
  EXPECT_EQ(player_->BubbleExtraW, 0);
  EXPECT_EQ(player_->BubbleExtraH, 0);
  // The figure keeps walking; the bubble still leaves once its time is up.
  clock_.Advance(4999);
  player_->ScreenX += 30;
  player_->DrawBubble(Frame());
  EXPECT_FALSE(player_->BubbleText.empty());
  clock_.Advance(1);
  player_->DrawBubble(Frame());
  EXPECT_TRUE(player_->BubbleText.empty());
  EXPECT_EQ(player_->BubbleTime, 0);
}

// The clock stands still here, so the rows change by the number of draws and not by time. The
// phase is read after each draw: the seventh turns it to 1 and the fourteenth back to 0, which
// leaves six zeros at the front.
TEST_F(FigureEffectTest, BubbleEmoticonsAlternateRowsEverySevenDraws) {
  player_->BubbleText = "XD";
  player_->BubbleTime = clock_.Now();
  std::vector<uint8_t> phases;
  for (int i = 0; i < 15; ++i) {
    player_->DrawBubble(Frame());
    phases.push_back(player_->BubblePhase);
  }
  EXPECT_EQ(phases, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

// The first value of a copy is its trail point and the last its strength, which for motion 3 is
// 240 less 48 per point: 192 for point 1, 48 for point 4, 0 for point 5. Point 2 repeats point 0
// and point 3 has X 0, so both are left out.
TEST(AfterImages, FadingTrailsSkipRepeatsAndZeroPoints) {
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  THuman figure(1);
  figure.ScreenY = 100;
  figure.Trail = {TPoint{50, 120}, TPoint{60, 130}, TPoint{50, 120},
                  TPoint{0, 140},  TPoint{80, 150}, TPoint{90, 160}};
  using Copies = std::vector<TAfterImage>;
  figure.FightMotion = 3;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{0, 2, 240}, {1, 2, 192}, {4, 2, 48}, {5, 2, 0}}));
  // Point 5 above the figure: the order turns.
  figure.ScreenY = 200;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{5, 2, 0}, {4, 2, 48}, {1, 2, 192}, {0, 2, 240}}));

  // Motion 4 gives points 1 and 0 at half strength, 128 of 255, but with a TrailCount of 20 a
  // single full copy at point 1 remains.
  figure.FightMotion = 4;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{1, 3, 128}, {0, 3, 128}}));
  figure.TrailCount = 20;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{1, 1, 255}}));

  figure.FightMotion = 5;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{1, 3, 128}}));
  figure.TrailFlags = 1;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{2, 3, 128}}));

  // Motion 6 picks a pair of fading copies by the height of point 5: at Y 160 it is 4 and 5, at Y
  // 110 it is 1 and 0. The strengths again are 240 less 48 per point, and a full copy at point 1
  // closes both lists.
  figure.FightMotion = 6;
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{4, 2, 48}, {5, 2, 0}, {1, 1, 255}}));
  figure.Trail[5] = TPoint{90, 110};
  EXPECT_EQ(AfterImagesOf(figure), (Copies{{1, 2, 192}, {0, 2, 240}, {1, 1, 255}}));

  figure.FightMotion = 7;
  EXPECT_TRUE(AfterImagesOf(figure).empty());
}

// A figure falling out of the fight shows at its two trail points, fainter for a player's
// body than for an NPC's look, only while the local player fights, and stands where it was.
TEST_F(FigureEffectTest, AFallingFigureDrawsTwiceAtItsTrailWhileThePlayerFights) {
  TPlayers& figure = SceneFigure(2, 77);
  Stand(figure, 300, 200);
  figure.Trail[0] = TPoint{320, 210};
  figure.Trail[1] = TPoint{340, 220};
  figure.FightMotion = 7;
  testing_support::ScopedGlobal<uint16_t> width{ScreenWidth, 800};
  testing_support::ScopedGlobal<uint16_t> height{ScreenHeight, 600};
  std::vector<TPoint> drawnAt;
  // The light hook is called in each drawing of the figure, so noting the position there shows
  // where the copies and the figure itself were drawn.
  FigureNeighbours.ShowVipLight = [&drawnAt](THuman& shown, const TDrawTarget&) {
    drawnAt.push_back({shown.ScreenX, shown.ScreenY});
  };
  using Copies = std::vector<TAfterImage>;
  EXPECT_TRUE(FallAfterImagesOf(figure).empty()) << "out of a fight";
  player_->InFight = 2;
  figure.BodyType = 2;
  EXPECT_EQ(FallAfterImagesOf(figure), (Copies{{0, 3, 35}, {1, 3, 35}}));
  figure.BodyType = 0;
  EXPECT_EQ(FallAfterImagesOf(figure), (Copies{{0, 3, 128}, {1, 3, 128}}));
  figure.FightMotion = 6;
  EXPECT_TRUE(FallAfterImagesOf(figure).empty());
  figure.FightMotion = 7;
  figure.Trail[1] = TPoint{};
  EXPECT_EQ(FallAfterImagesOf(figure), (Copies{{0, 3, 128}})) << "no copy at a point never set";
  figure.Trail[1] = TPoint{340, 220};

  figure.FightMotion = 7;
  // DrawAfterImage moves the figure itself to a trail point to draw it there, so the position and
  // the DrawingTrail flag have to be put back, or the figure would stay at (340, 220).
  DrawAfterImage(figure, Frame());
  EXPECT_EQ(drawnAt, (std::vector<TPoint>{{320, 210}, {340, 220}}));
  EXPECT_EQ(figure.ScreenX, 300);
  EXPECT_EQ(figure.ScreenY, 200);
  EXPECT_FALSE(figure.DrawingTrail);
  // The figure's own drawing draws the copies first, then itself.
  drawnAt.clear();
  figure.Draw(Frame(), TFigureDrawOptions{});
  EXPECT_EQ(drawnAt, (std::vector<TPoint>{{320, 210}, {340, 220}, {300, 200}}));
}

TEST_F(FigureEffectTest, TheTimedLightGrowsBySixtySecondsPerStart) {
  Strip("S10233", 16);
  EXPECT_EQ(Receive(23, "26"), TDispatch::kHandled);
  ASSERT_TRUE(player_->TimedLight);
  EXPECT_EQ(player_->TimedLightMs, 60000u);
  clock_.Advance(30000);
  EXPECT_EQ(Receive(23, "26"), TDispatch::kHandled);
  EXPECT_EQ(player_->TimedLightMs, 120000u);
  // The second start added a minute to the total counted from the first start. 30000 + 89999 =
  // 119999 ms is one short of the 120000, and the draw after the next millisecond ends the light.
  clock_.Advance(89999);
  player_->DrawTimedLight(Frame());
  EXPECT_TRUE(player_->TimedLight);
  clock_.Advance(1);
  player_->DrawTimedLight(Frame());
  EXPECT_FALSE(player_->TimedLight);
  // Once it has ended a start runs a fresh minute.
  player_->StartTimedLight();
  EXPECT_EQ(player_->TimedLightMs, 60000u);
}

// The body is the id and two state bytes. The message for 1000 lacks the second byte and is
// refused before the first is stored, so FigureStateA stays 0.
TEST_F(FigureEffectTest, FigureStatesAreStoredWithTheirTick) {
  TPlayers& figure = SceneFigure(4, 77);
  clock_.Advance(1234);
  EXPECT_EQ(Receive(23, "94 " + HexOf(77) + "0203"), TDispatch::kHandled);
  EXPECT_EQ(figure.FigureStateA, 2);
  EXPECT_EQ(figure.FigureStateB, 3);
  EXPECT_EQ(figure.FigureStateTick, clock_.GetTickCount());
  EXPECT_EQ(Receive(23, "94 " + HexOf(1000) + "01"), TDispatch::kShort);
  EXPECT_EQ(player_->FigureStateA, 0) << "a cut message changes nothing";
}

}  // namespace

}  // namespace figure_emotions_test
