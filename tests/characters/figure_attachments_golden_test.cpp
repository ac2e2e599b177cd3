// Pictures of a player with what it carries, against committed digests: lights, an emotion,
// a bubble (over the banner), a stall sign, the title and the VIP number in the open; and
// figures on a home's indoor floor, where the cell walk orders them among the furniture.
#include <string>

#include "characters/figure_effect_fixture.h"
#include "characters/home_walk_reference.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "graphics/wb_tpu_chin.h"
#include "graphics/wb_tpu_chin_format.h"
#include "shell/DZ_GameGlobals.h"

namespace figure_attachments_golden_test {
namespace {

using testing_support::ExpectGoldenFrame;
using testing_support::FigureEffectTest;
using testing_support::ScopedGlobal;

// Draws figures into an 800 by 600 frame from flat-coloured strips and compares the whole frame
// with a committed digest. The attachments have colours of their own, so a test can first look for
// a single piece by colour and name the one that is missing. The first test dresses one player
// with everything and draws it alone; the second has the figure manager draw two players around a
// cupboard, with hooks that paint plain plates for furniture and bodies.
class AttachmentsGoldenTest : public FigureEffectTest {
 protected:
  AttachmentsGoldenTest()
      : width_(ScreenWidth, 800),
        height_(ScreenHeight, 600),
        fonts_(SolidFont()),
        font_(fonts_, 0, false, kFontTraditional),
        chinese_(ChineseFont, &font_) {
    AddStrip("icon_Fan", 12, 20, 1, [](int) { return 0x30C030u; });
    Strip("Banner", 6, 10, 4);
    FreeHumManage();
    CreateHumManage();
    Strip("S40011", 4, 24, 24);
    Strip("E5", 4, 32, 32);
    AddStrip("TalkForm1", 324, 185, 1, [](int) { return 0xE0E0D0u; });
    sign_ = AddStrip("sign", 40, 16, 1, [](int) { return 0x8040F0u; });
    title_ = AddStrip("Title_1", 50, 12, 1, [](int) { return 0x40F0F0u; });
    AddStrip("Num_Vip_role", 20, 13, 1, [](int) { return 0xF0C040u; });
    // Picture i is the grey 0x101010 times i + 3, so the number 42 shows as 0x707070 and 0x505050.
    AddStrip("Num_Vip", 8, 11, 10, [](int i) { return 0x101010u * static_cast<uint32_t>(i + 3); });
    FigureNeighbours.StallSignPicture = [this](uint8_t, uint8_t) { return sign_; };
  }
  // All glyph bits are set, so text comes out as solid blocks and needs no font file.
  static TFontFiles SolidFont() {
    TFontFiles files;
    files.Normal.assign(font_format::kNormalFileSize, '\xFF');
    files.Large.assign(font_format::kLargeFileSize, '\xFF');
    return files;
  }
  // A player carrying everything at once.
  void Dress(TBasePlayer& figure, int32_t x, int32_t y) {
    Stand(figure, x, y);
    figure.Shown = 1;
    figure.OnScreen = 1;
    figure.Name = "name";
    figure.BannerShown = 1;
    figure.TeamRole = 1;
    // The banner counts from ticks and the bubble from Now; both take the test clock's present, so
    // no time has passed when the figure is drawn and the digest stays the same.
    figure.BannerTick = clock_.GetTickCount();
    figure.StartTenSecondLight();
    figure.ShowEmotion(5);
    figure.BubbleText = "hello there";
    figure.BubbleTime = clock_.Now();
    figure.StartItemStall("my stall", 1);
    figure.TitlePic = title_;
    figure.VipGrade = 1;
    figure.VipNumber = 42;
  }
  // The overlays go second so that they lie over what the scene pass painted.
  void DrawFigure(TBasePlayer& figure) {
    figure.DrawInScene(Frame());
    figure.DrawAttachmentOverlays(Frame(), true, true);
  }

  // The order matters: font_ is built from fonts_, and chinese_ is destroyed before the font its
  // global points to.
  ScopedGlobal<uint16_t> width_;
  ScopedGlobal<uint16_t> height_;
  TFontFiles fonts_;
  Twb_Chinese font_;
  ScopedGlobal<Twb_Chinese*> chinese_;
  int sign_ = -1;
  int title_ = -1;
};

TEST_F(AttachmentsGoldenTest, APlayerWithItsLightsEmotionBubbleSignAndTitle) {
  Dress(*player_, 400, 300);
  DrawFigure(*player_);
  EXPECT_GT(InFrame(Pixel565(0x8040F0u)).Count, 0) << "the stall sign";
  EXPECT_GT(InFrame(Pixel565(0x40F0F0u)).Count, 0) << "the title";
  EXPECT_GT(InFrame(Pixel565(0xF0C040u)).Count, 0) << "the VIP grade";
  ExpectGoldenFrame(frame_, "figure_attachments", 0xdbe4ad58b269c1d9);
}

TEST_F(AttachmentsGoldenTest, OnAHomeFloorTheCupboardCoversTheFigureBehindItNotTheOneInFront) {
  home_reference::TFakeHomeGrid grid;
  // Covers cells 30 and 31 of row 30, so a figure in row 29 stands behind it and one in row 31 in
  // front.
  grid.Place(5, {.Item = 39001, .X = 30, .Y = 30, .Z = 1, .Width = 2, .Depth = 1});
  FigureNeighbours.HomeIndoorFloor = [] { return true; };
  FigureNeighbours.HomeGrid = [&grid]() -> const THomeGrid* { return &grid; };
  FigureNeighbours.HomeCellAt = [](int32_t x, int32_t y) { return TPoint{x / 20, y / 20}; };
  // The right and bottom edges are left out. Nothing is clipped, so a rectangle must lie inside
  // the frame.
  const auto fill = [this](TRect rect, uint32_t rgb) {
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) frame_[size_t(y) * 800 + x] = Pixel565(rgb);
  };
  // The cupboard's two slices side by side; each figure's body a plate of its own colour.
  FigureNeighbours.DrawHomePiece = [&fill](int, int column, int, const TDrawTarget&) {
    // Columns count from 1: column 1 fills x 300 to 339 and column 2 fills x 340 to 379.
    fill({300 + 40 * (column - 1), 240, 340 + 40 * (column - 1), 300}, 0x806040u);
  };
  FigureNeighbours.ShowVipLight = [&fill](THuman& figure, const TDrawTarget&) {
    fill({figure.ScreenX - 10, figure.ScreenY - 40, figure.ScreenX + 10, figure.ScreenY},
         figure.Id == 71 ? 0xF04040u : 0x4040F0u);
  };
  FigureNeighbours.DrawOrganEmblem = [&fill](int32_t, int32_t x, int32_t y, const TDrawTarget&) {
    fill({x - 4, y - 8, x + 4, y}, 0xF0F040u);
  };
  g_HumManage->SceneReady = 1;
  const auto place = [](TBasePlayer& figure, int cellX, int cellY, int32_t x, int32_t y) {
    // The 5 keeps the point inside its cell: 31 * 20 + 5 is 625, and 625 / 20 gives 31 again.
    figure.PosX = cellX * 20 + 5;
    figure.PosY = cellY * 20 + 5;
    figure.ScreenX = x;
    figure.ScreenY = y;
    figure.Shown = 1;
    figure.OrganIndex = 1;
  };
  TPlayers& behind = SceneFigure(1, 71);
  place(behind, 31, 29, 330, 260);
  place(*player_, 31, 31, 350, 310);
  player_->TitlePic = title_;
  player_->NameY = 200;
  g_HumManage->DrawScene(Frame());
  g_HumManage->DrawEmblems(Frame());
  g_HumManage->DrawOverlays(Frame());
  // The plate behind spans y 220 to 259 and the cupboard starts at y 240, so y 250 lies in both
  // and y 230 in the plate alone. At (350, 290) the cupboard and the front plate overlap.
  EXPECT_EQ(FramePixel(330, 250), Pixel565(0x806040u)) << "the figure behind lies under it";
  EXPECT_EQ(FramePixel(330, 230), Pixel565(0xF04040u)) << "its head stands above it";
  EXPECT_EQ(FramePixel(350, 290), Pixel565(0x4040F0u)) << "the figure in front covers it";
  // An emblem is 8 by 8 pixels; the full count shows that the cupboard hides no part of the one
  // behind it.
  EXPECT_EQ(InFrame(Pixel565(0xF0F040u)).Count, 2 * 64) << "both emblems";
  ExpectGoldenFrame(frame_, "figure_attachments_home", 0x50bda7e9fb6b44c5);
}

}  // namespace

}  // namespace figure_attachments_golden_test
