// What stands over a player's head (banner and leader flag, title, VIP number, emblem), the
// countdowns and the pet's level-up mark, the lights a player shows for a while, and the
// after-images its drawing leaves.
#include <string>
#include <vector>

#include "characters/FigureEmotions.h"
#include "characters/PlayerAttachments.h"
#include "characters/figure_effect_fixture.h"
#include "common/scoped_global.h"
#include "graphics/DZ_Light.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "graphics/wb_tpu_chin_format.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/MiniGameNeighbours.h"
#include "world/MapNeighbours.h"

namespace figure_head_marks_test {
namespace {

using testing_support::FigureEffectTest;
using testing_support::ScopedGlobal;

// Adds a list of the sounds that figures ask for. The hook captures the test, and the base class
// puts the default hooks back in its destructor.
class HeadMarksTest : public FigureEffectTest {
 protected:
  HeadMarksTest() {
    FigureNeighbours.PlaySound = [this](const std::string& file) { sounds_.push_back(file); };
  }
  // The manager again, now that the banner and flag pictures are in the cache.
  void RemakeManager() {
    // The base fixture made its manager in the constructor, before a test could add a strip, so
    // that one is freed first. The tests call this before they place their figures.
    FreeHumManage();
    CreateHumManage();
  }
  std::vector<std::string> sounds_;
};

// The banner, 12 x 20, stands at (290, 240) for a figure at (300, 300) of height 80, and the flag,
// 10 x 4, at (293, 240). The high position lifts both to Y 203 and puts the flag at X 290. A cell
// 2 hides the member's banner but not the leader's.
TEST_F(HeadMarksTest, BannerAndLeaderFlagStandAtTheBannerHeight) {
  AddStrip("icon_Fan", 12, 20, 1, [](int) { return 0x30C030u; });
  Strip("Banner", 6, 10, 4);
  RemakeManager();
  TPlayers& figure = SceneFigure(1, 77);
  Stand(figure, 300, 300);
  figure.FigureHeight = 80;
  struct Row {
    const char* what;
    uint8_t shown, role, cell, high;
    TRect banner;  // empty: none
    TRect flag;
  };
  const std::vector<Row> rows = {
      {"member", 1, 2, 0, 0, {290, 240, 302, 260}, {}},
      {"member on a cell 2", 1, 2, 2, 0, {}, {}},
      {"leader", 1, 1, 2, 0, {290, 240, 302, 260}, {293, 240, 303, 244}},
      {"leader high", 1, 1, 0, 1, {290, 203, 302, 223}, {290, 203, 300, 207}},
      {"leader without banner", 0, 1, 0, 0, {}, {293, 240, 303, 244}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    figure.BannerShown = row.shown;
    figure.TeamRole = row.role;
    figure.CellAttr = row.cell;
    // The high position is a setting of the local player, though it moves the marks of another
    // figure.
    player_->BannerHigh = row.high;
    ClearAll();
    figure.DrawBanner(Frame());
    EXPECT_EQ(InFrame(Pixel565(0x30C030u)).Box, row.banner);
    ClearAll();
    // Starting from frame 0 with the present tick keeps the flag on its first frame in each row.
    figure.BannerFrame = 0;
    figure.BannerTick = clock_.GetTickCount();
    figure.DrawLeaderFlag(Frame());
    EXPECT_EQ(DrawnInFrame().Box, row.flag);
  }
}

// The tick equals the clock at the first draw, so that draw shows frame 0; then 200 ms pass
// between draws and each moves one frame on. After frame 5 comes 0, which is why eight draws end
// on 1.
TEST_F(HeadMarksTest, TheLeaderFlagStepsEvery200MsThroughSixFrames) {
  Strip("Banner", 6, 10, 4);
  RemakeManager();
  player_->TeamRole = 1;
  player_->BannerTick = clock_.GetTickCount();
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    ClearAll();
    player_->DrawLeaderFlag(Frame());
    frames.push_back(player_->BannerFrame);
    EXPECT_GT(InFrame(FrameColour(player_->BannerFrame + 1)).Count, 0) << i;
    clock_.Advance(200);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));
  player_->BannerFrame = 200;
  player_->DrawLeaderFlag(Frame());
  EXPECT_LT(player_->BannerFrame, 6) << "a frame out of range starts again";
}

// The picture, 30 x 10, is centred on X 300 and starts 16 pixels below NameY, at 216. With
// TitlePic at -1 the text is drawn instead, in the 16 rows from 160, which is 40 above NameY, or
// from 140 when HasOrgan is set.
TEST_F(HeadMarksTest, APictureTitleStandsBelowTheNameLineATextTitleAboveIt) {
  TFontFiles fonts;
  fonts.Normal.assign(font_format::kNormalFileSize, '\xFF');
  fonts.Large.assign(font_format::kLargeFileSize, '\xFF');
  Twb_Chinese font(fonts, 0, false, kFontTraditional);
  ScopedGlobal<Twb_Chinese*> chinese(ChineseFont, &font);
  const int picture = AddStrip("Title_7", 30, 10, 1, [](int) { return 0xFF00FFu; });
  TPlayers& figure = SceneFigure(1, 77);
  Stand(figure, 300, 300);
  figure.OnScreen = 1;
  figure.NameY = 200;
  figure.TitlePic = picture;
  figure.TitleText = "abc";
  figure.DrawTitle(Frame());
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0xFF00FFu)), TRect{285, 216, 315, 226}));
  struct Row {
    uint8_t organ;
    int32_t top;  // the text lies within 16 rows of it
  };
  for (const Row& row : std::vector<Row>{{0, 160}, {1, 140}}) {
    ClearAll();
    figure.TitlePic = -1;
    figure.HasOrgan = row.organ;
    figure.DrawTitle(Frame());
    const TRect box = DrawnInFrame().Box;
    EXPECT_GE(box.Top, row.top);
    EXPECT_LE(box.Bottom, row.top + 16);
    EXPECT_NEAR((box.Left + box.Right) / 2, 300, 2);
  }
  ClearAll();
  figure.TitleText.clear();
  figure.DrawTitle(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

TEST_F(HeadMarksTest, TheVipNumberShowsItsGradeAndDigits) {
  EXPECT_EQ(VipGradePicture(1), "Num_Vip_role");
  EXPECT_EQ(VipGradePicture(2), "Num_SVip_role");
  EXPECT_EQ(VipGradePicture(3), "Num_VVip_role");
  EXPECT_EQ(VipGradePicture(0), "");
  EXPECT_EQ(VipGradePicture(4), "");
  AddStrip("Num_SVip_role", 20, 15, 1, [](int) { return 0x0000FFu; });
  // Strip frame d is digit d, in the colour 100000 hex times d + 1, so 3 shows as 400000 and 7 as
  // 800000.
  AddStrip("Num_Vip", 8, 11, 10, [](int i) { return 0x100000u * static_cast<uint32_t>(i + 1); });
  TPlayers& figure = SceneFigure(1, 77);
  Stand(figure, 300, 300);
  figure.OnScreen = 1;
  figure.NameY = 200;
  figure.VipGrade = 2;
  figure.VipNumber = 37;
  // The grade picture, 15 rows high, ends at NameY 200 and so starts at 185. The digits are 11
  // high and centred on it: (15 - 11) / 2 = 2, which puts them at 187 to 198.
  figure.DrawVipNumber(Frame());
  // 20 + 2 x 8 pixels centred on 300: the grade from 282, the digits from 302.
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0x0000FFu)), TRect{282, 185, 302, 200}));
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0x400000u)), TRect{302, 187, 310, 198})) << "digit 3";
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(0x800000u)), TRect{310, 187, 318, 198})) << "digit 7";

  struct Row {
    const char* what;
    bool own;
    bool option;
    int32_t number;
    bool drawn;
  };
  // The option matters for the local player's own number: another figure's is drawn with it off. A
  // number of 0 or less draws nothing even with the option on.
  for (const Row& row : std::vector<Row>{{"other", false, false, 5, true},
                                         {"own, allowed", true, true, 5, true},
                                         {"own, not allowed", true, false, 5, false},
                                         {"no number", false, true, 0, false},
                                         {"negative", false, true, -4, false}}) {
    SCOPED_TRACE(row.what);
    FigureNeighbours.ShowsFigureInfo = [&row](TFigureInfo info) {
      return info != TFigureInfo::kOwnVip || row.option;
    };
    TBasePlayer& who = row.own ? static_cast<TBasePlayer&>(*player_) : figure;
    who.OnScreen = 1;
    who.NameY = 200;
    who.VipGrade = 2;
    who.VipNumber = row.number;
    ClearAll();
    who.DrawVipNumber(Frame());
    EXPECT_EQ(DrawnInFrame().Count > 0, row.drawn);
  }
}

// Mode 4 shows a figure whose TeamLeaderId equals the local player's 500. Mode 5 shows a figure
// that leads its own team, here id 77, even though that is not the local player's team. An
// OrganIndex of -1 draws nothing.
TEST_F(HeadMarksTest, EmblemsFollowTheNameModesAndTheSeat) {
  struct Call {
    int32_t index, x, y;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  FigureNeighbours.DrawOrganEmblem = [&calls](int32_t index, int32_t x, int32_t y,
                                              const TDrawTarget&) {
    calls.push_back({index, x, y});
  };
  uint8_t mode = 1;
  FigureNeighbours.PlayerNameMode = [&mode] { return mode; };
  TPlayers& figure = SceneFigure(1, 77);
  Stand(figure, 300, 300);
  figure.Shown = 1;
  player_->Shown = 1;
  player_->TeamLeaderId = 500;
  struct Row {
    const char* what;
    uint8_t mode;
    int32_t organ, leader;
    uint8_t riding;
    bool drawn;
    int32_t y;
  };
  const std::vector<Row> rows = {
      {"all", 1, 3, 0, 0, true, 194},
      {"no organisation", 1, -1, 0, 0, false, 0},
      {"team only, not in it", 4, 3, 0, 0, false, 0},
      {"team only, in it", 4, 3, 500, 0, true, 194},
      {"leaders only, a member", 5, 3, 500, 0, false, 0},
      {"leaders only, the leader", 5, 3, 77, 0, true, 194},
      {"riding a pet", 1, 3, 0, 1, true, 174},
  };
  // The raise is set for all rows but counts only while the figure rides: 194 - 20 = 174.
  figure.RideRaise = 20;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    mode = row.mode;
    figure.OrganIndex = row.organ;
    figure.TeamLeaderId = row.leader;
    figure.RidingPet = row.riding;
    calls.clear();
    figure.DrawEmblem(Frame());
    const std::vector<Call> expected =
        row.drawn ? std::vector<Call>{{row.organ, 300, row.y}} : std::vector<Call>{};
    EXPECT_EQ(calls, expected);
  }
  // The local player's emblem shows whatever the mode.
  mode = 5;
  player_->OrganIndex = 9;
  calls.clear();
  player_->DrawEmblem(Frame());
  EXPECT_EQ(calls, (std::vector<Call>{{9, 400, 194}}));
}

// The game flow's switch takes the banner, the leader flag and the emblem away; the figure
// itself and its rising word stay.
TEST_F(HeadMarksTest, HiddenNamesTakeBannersFlagsAndEmblemsAway) {
  AddStrip("icon_Fan", 12, 20, 1, [](int) { return 0x30C030u; });
  Strip("Banner", 6, 10, 4);
  AddStrip("LevelUP", 40, 10, 1, [](int) { return 0xFF8000u; });
  RemakeManager();
  int emblems = 0;
  FigureNeighbours.DrawOrganEmblem = [&emblems](int32_t, int32_t, int32_t, const TDrawTarget&) {
    ++emblems;
  };
  TPlayers& figure = SceneFigure(1, 77);
  Stand(figure, 300, 300);
  figure.Shown = 1;
  figure.FigureHeight = 80;
  figure.BannerShown = 1;
  figure.TeamRole = 1;
  figure.OrganIndex = 4;
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> controller(FCtrl, &ctrl);
  // Showing, hiding and showing again proves that the switch is read at each draw and leaves
  // nothing behind.
  for (const uint8_t hidden : {0, 1, 0}) {
    SCOPED_TRACE(int{hidden});
    ctrl.HideNames = hidden;
    emblems = 0;
    figure.ShowRisingWord("LevelUP", 0);
    ClearAll();
    // With the present tick the flag stays on its first frame, the one that FrameColour(1) looks
    // for below.
    figure.BannerTick = clock_.GetTickCount();
    // The emblem is not part of DrawInScene; it has its own call, which is why the two together
    // are expected to count exactly 1.
    figure.DrawInScene(Frame());
    figure.DrawEmblem(Frame());
    EXPECT_EQ(InFrame(Pixel565(0x30C030u)).Count > 0, hidden == 0) << "banner";
    EXPECT_EQ(InFrame(FrameColour(1)).Count > 0, hidden == 0) << "leader flag";
    EXPECT_EQ(emblems, hidden == 0 ? 1 : 0);
    EXPECT_EQ(InFrame(Pixel565(0xFF8000u)).Count, 40 * 10) << "the rising word stays";
  }
}

// The draw list is ordered by the figures' Y, smallest first: 250, 300 and 350 give emblems 2, 1,
// 3. It is built after the figures are placed, and the emblem pass then follows it.
TEST_F(HeadMarksTest, TheEmblemPassWalksTheDrawListInOrder) {
  std::vector<int32_t> order;
  FigureNeighbours.DrawOrganEmblem = [&order](int32_t index, int32_t, int32_t, const TDrawTarget&) {
    order.push_back(index);
  };
  TPlayers& above = SceneFigure(1, 77);
  Stand(above, 200, 250);
  TPlayers& below = SceneFigure(2, 78);
  Stand(below, 200, 350);
  for (THuman* figure : std::vector<THuman*>{player_.get(), &above, &below}) figure->Shown = 1;
  player_->OrganIndex = 1;
  above.OrganIndex = 2;
  below.OrganIndex = 3;
  g_HumManage->BuildDrawList();
  g_HumManage->DrawEmblems(Frame());
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3}));
  order.clear();
  g_HumManage->EmblemsOn = 0;
  g_HumManage->DrawEmblems(Frame());
  EXPECT_TRUE(order.empty());
  // EmblemsOn goes back to 1 before the cut-scene check, so that the movie mode alone can be what
  // stops the pass.
  g_HumManage->EmblemsOn = 1;
  TFCtrl ctrl;
  ctrl.MovieMode = 3;
  ScopedGlobal<TFCtrl*> controller(FCtrl, &ctrl);
  g_HumManage->DrawEmblems(Frame());
  EXPECT_TRUE(order.empty()) << "not during a cut-scene";
}

TEST_F(HeadMarksTest, CountdownsDrawTheirRangeAndTheCastleOneEndsAtZero) {
  AddStrip("Num_White5_1", 10, 10, 10, [](int) { return 0xFFFFFFu; });
  AddStrip("Num_YellowRed10_3", 10, 10, 10, [](int) { return 0xFFFF00u; });
  // The number strips are looked up here, so their pictures have to be in the cache first.
  LoadNumberStrips();
  ScopedGlobal<TMapPlayerView> scene(MapPlayer);
  MapPlayer.SetScene(10065);  // the first castle's siege scene
  player_->CastleCounting = 1;
  player_->CastleCounter = 3;
  player_->DrawCastleCountdown(Frame());
  const TRect castle = InFrame(Pixel565(0xFFFFFFu)).Box;
  EXPECT_GT(castle.Bottom, 50);
  EXPECT_LT(castle.Top, 100);
  MapPlayer.SetScene(10501);  // no castle's
  ClearAll();
  player_->DrawCastleCountdown(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0) << "outside a siege scene";
  MapPlayer.SetScene(10065);
  // At 0 the draw shows nothing and clears CastleCounting itself, so the countdown ends by being
  // drawn.
  player_->CastleCounter = 0;
  player_->DrawCastleCountdown(Frame());
  EXPECT_EQ(DrawnInFrame().Count, 0);
  EXPECT_EQ(player_->CastleCounting, 0);

  struct Row {
    uint8_t running, value, fight;
    int game;
    bool drawn;
  };
  int game = 0;
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [&game] { return static_cast<uint8_t>(game); };
  // The plain countdown shows 1 to 9, so 0 and 10 are the first values outside on either side. The
  // last three rows use 5, a value that would show, to prove that a stopped countdown, a fight and
  // a running mini game each hide it.
  for (const Row& row : std::vector<Row>{{1, 1, 0, 0, true},
                                         {1, 9, 0, 0, true},
                                         {1, 10, 0, 0, false},
                                         {1, 0, 0, 0, false},
                                         {0, 5, 0, 0, false},
                                         {1, 5, 2, 0, false},
                                         {1, 5, 0, 3, false}}) {
    player_->CountdownRunning = row.running;
    player_->CountdownValue = row.value;
    player_->InFight = row.fight;
    game = row.game;
    ClearAll();
    player_->DrawCountdown(Frame());
    const auto found = InFrame(Pixel565(0xFFFF00u));
    EXPECT_EQ(found.Count > 0, row.drawn) << int(row.value);
    if (row.drawn) {
      EXPECT_LE(found.Box.Top, 260);
      EXPECT_GE(found.Box.Bottom, 250);
    }
  }
}

// The pending mark survives a call during the cut-scene and is cleared by the first call after it,
// so the sound and the word come once, late rather than lost.
TEST_F(HeadMarksTest, APetLevelUpWaitsForTheCutSceneThenSoundsAndRises) {
  AddStrip("LevelUP", 40, 10, 1, [](int) { return 0xFF8000u; });
  player_->CurPetSlot = 1;
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> controller(FCtrl, &ctrl);
  player_->PetLevelUpPending = 1;
  ctrl.MovieMode = 3;
  player_->ShowPetLevelUp();
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(player_->PetLevelUpPending, 1);
  ctrl.MovieMode = 0;
  player_->ShowPetLevelUp();
  EXPECT_EQ(sounds_, std::vector<std::string>{"Sound\\Wav0153.wav"});
  EXPECT_EQ(player_->PetLevelUpPending, 0);
  ASSERT_NE(player_->Pet(player_->CurPetSlot), nullptr);
  EXPECT_GE(player_->Pet(player_->CurPetSlot)->RisingWordPic, 0);
  player_->ShowPetLevelUp();
  EXPECT_EQ(sounds_.size(), 1u) << "once";
}

// The light takes its place from the figure at each draw: started at (400, 300), it is at Y 375
// once the figure stands at 400, 25 pixels above. At 9999 ms it is still there, and the draw one
// millisecond later drops it.
TEST_F(HeadMarksTest, TheTenSecondLightFollowsTheFigureForTenSeconds) {
  Strip("S40011", 4, 20, 20);
  player_->StartTenSecondLight();
  ASSERT_TRUE(player_->TenSecondLight);
  EXPECT_EQ(player_->TenSecondLight->FramesInStrip, 4) << "square frames";
  Stand(*player_, 500, 400);
  player_->DrawTenSecondLight(Frame());
  EXPECT_EQ(player_->TenSecondLight->Y, 375);
  EXPECT_GT(DrawnInFrame().Count, 0);
  clock_.Advance(9999);
  player_->DrawTenSecondLight(Frame());
  EXPECT_TRUE(player_->TenSecondLight);
  clock_.Advance(1);
  player_->DrawTenSecondLight(Frame());
  EXPECT_FALSE(player_->TenSecondLight);
}

// For kind 1 the variant picks the third light, with 1 and 4 sharing one and 5 giving none, and
// the height is 0. Kind 4 has a fourth light as well. A kind outside the known ones, such as 9,
// gives empty names instead of failing.
TEST(LightShow, ItsKindAndVariantPickTheLightsDroppedAtTheFigure) {
  struct Row {
    uint8_t kind, variant;
    std::string third, fourth;
    int32_t height;
  };
  for (const Row& row : std::vector<Row>{{1, 1, "S40004", "", 0},
                                         {1, 4, "S40004", "", 0},
                                         {1, 2, "S40002", "", 0},
                                         {1, 3, "S40003", "", 0},
                                         {1, 5, "", "", 0},
                                         {2, 0, "S40001", "", 100},
                                         {3, 0, "S40010", "", 80},
                                         {4, 0, "S40001", "S40013", 100},
                                         {9, 0, "", "", 0}}) {
    const TLightShowKind kind = LightShowKindOf(row.kind, row.variant);
    EXPECT_EQ(kind.Third, row.third) << int(row.kind) << int(row.variant);
    EXPECT_EQ(kind.Fourth, row.fourth) << int(row.kind) << int(row.variant);
    EXPECT_EQ(kind.Height, row.height) << int(row.kind) << int(row.variant);
  }
  EXPECT_EQ(LightShowKindOf(3, 0).ThirdFrames, 5);
}

// The start point is 50 above the figure and the first draw lifts the light 3 pixels, from 250 to
// 247. Seven more draws, 200 ms apart, reach the seventh step at 1400 ms, where the other sound
// plays and the third light appears at the height of kind 2: 300 - 100 = 200.
TEST_F(HeadMarksTest, TheLightShowClimbsSoundsItsStepsAndEndsAfter2800Ms) {
  Strip("s51016L", 6);
  Strip("S50616L", 6);
  Strip("S40001", 1, 20, 20);
  player_->StartLightShow(2, 0);
  EXPECT_EQ(player_->ShowStart, (TPoint{400, 250}));
  EXPECT_FALSE(player_->ShowLights[2]) << "not before the seventh step";
  player_->DrawLightShow(Frame());
  EXPECT_EQ(player_->ShowLights[0]->Y, 247);
  for (int i = 1; i <= 7; ++i) {
    clock_.Advance(200);
    player_->DrawLightShow(Frame());
  }
  std::vector<std::string> expected(6, "Sound\\SEB0077.wav");
  expected.push_back("Sound\\SEB0051.wav");
  EXPECT_EQ(sounds_, expected);
  ASSERT_TRUE(player_->ShowLights[2]);
  EXPECT_EQ(player_->ShowLights[2]->Y, 200) << "dropped at the kind's height";
  // 1400 ms so far and 1400 more make the 2800. The draw then drops the lights, and the sound
  // count stays at seven.
  clock_.Advance(1400);
  player_->DrawLightShow(Frame());
  for (const auto& light : player_->ShowLights) EXPECT_FALSE(light);
  EXPECT_EQ(sounds_.size(), 7u);
}

// The light starts 50 pixels from the figure, on the side it faces away from. On a diagonal the 50
// is split over both axes, 50 x 0.707 = 35, so facing 5 gives (400 - 35, 300 - 35).
TEST_F(HeadMarksTest, TheRisingLightStartsBehindTheFigureAndEndsAfterSixSeconds) {
  struct Row {
    uint8_t frame;  // facing in group 0
    TPoint at;
  };
  for (const Row& row : std::vector<Row>{
           {0, {400, 350}}, {2, {450, 300}}, {4, {400, 250}}, {6, {350, 300}}, {5, {365, 265}}}) {
    player_->Frame = row.frame;
    player_->StartRisingLight();
    ASSERT_TRUE(player_->RisingLight);
    EXPECT_EQ((TPoint{player_->RisingLight->X, player_->RisingLight->Y}), row.at) << int(row.frame);
  }
  EXPECT_EQ(sounds_[0], "sound\\9911.wav");
  EXPECT_EQ(sounds_[1], "sound\\SEB0088.wav");
  player_->DrawRisingLight(Frame());
  // The light left over is that of the last row, at (365, 265), and one draw lifts it by 3.
  EXPECT_EQ(player_->RisingLight->Y, 262);
  clock_.Advance(6000);
  player_->DrawRisingLight(Frame());
  EXPECT_FALSE(player_->RisingLight);
}

TEST_F(HeadMarksTest, AfterImagesDrawThroughTheFiguresOwnDrawingAndPutItBack) {
  struct Seen {
    TPoint at;
    bool copy;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  ScopedGlobal<uint16_t> width(ScreenWidth, 800);
  ScopedGlobal<uint16_t> height(ScreenHeight, 600);
  // This hook is reached in each drawing of the figure, so it records where the figure stood and
  // whether it was being drawn as a copy; the last entry, with the flag off, is the figure itself.
  FigureNeighbours.ShowVipLight = [&seen](THuman& figure, const TDrawTarget&) {
    seen.push_back({{figure.ScreenX, figure.ScreenY}, figure.DrawingTrail});
  };
  THuman& figure = *player_;
  figure.Trail = {TPoint{400, 300}, TPoint{380, 300}, TPoint{360, 300},
                  TPoint{0, 0},     TPoint{340, 300}, TPoint{400, 300}};
  figure.FightMotion = 3;
  figure.Draw(Frame());
  // Point 3 (zero) and point 5 (the same as point 0) are skipped.
  EXPECT_EQ(seen, (std::vector<Seen>{{{400, 300}, true},
                                     {{380, 300}, true},
                                     {{360, 300}, true},
                                     {{340, 300}, true},
                                     {{400, 300}, false}}));
  EXPECT_EQ((TPoint{figure.ScreenX, figure.ScreenY}), (TPoint{400, 300}));
  EXPECT_FALSE(figure.DrawingTrail);

  seen.clear();
  figure.FightMotion = 4;
  // A TrailCount of 0 keeps motion 4 at its two copies, point 1 first and point 0 after; a high
  // count would reduce them to one.
  figure.TrailCount = 0;
  figure.Trail[0] = {420, 310};
  figure.Trail[1] = {380, 300};
  figure.Draw(Frame());
  EXPECT_EQ(seen, (std::vector<Seen>{{{380, 300}, true}, {{420, 310}, true}, {{420, 310}, false}}))
      << "kind 4 leaves the figure at point 0";

  seen.clear();
  // Without a motion one drawing is left, the figure itself, though the trail points are still
  // set.
  figure.FightMotion = 0;
  figure.Draw(Frame());
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace

}  // namespace figure_head_marks_test
