// Components and skinned panels: the nine-slice draw held against a painting of the layout's
// table, the icon, the state rows, the slice-mapped pixel hit, the click sounds, the modal
// rule, the focus child, the hint exception and contained child failures.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "skin_fixture.h"
#include "ui/ui_display.h"

namespace panel_test {

namespace {

using testing_support::Painting;
using testing_support::RectText;
using testing_support::UIHarness;
using ui_test::Log;
using ui_test::SkinShape;

constexpr uint16_t kBackground = 0x0841;

// A visible window holding nothing, hit by its rectangle, at the screen's corner.
ui_test::Form& Window(UIHarness& h, Log& log, TRect r = {0, 0, 800, 560}) {
  auto& w = h.OpenWindow<ui_test::Form>(r, log, "window");
  w.quietFrames = true;
  return w;
}

// A skinned panel on the window at (x, y) of W x H with the whole skin of one state row.
TSe_panel* SkinnedPanel(TSe_GrBasic& owner, const SkinShape& s, int32_t x, int32_t y, int32_t w,
                        int32_t h) {
  auto* panel = TSe_GrBasic::Create<TSe_panel>(owner);
  panel->SetPicture("skin", x, y, w, h, true, 0, 0, s.width, s.height);
  panel->SetBorders(s.left, s.top, s.right, s.bottom);
  return panel;
}

struct NineSliceCase {
  const char* what;
  int32_t width, height;
  uint8_t row;
  // Where the top edge's tiles start (their white marks), and where its top-right corner is.
  std::vector<int32_t> topTileStarts;
  int32_t rightCorner;
};

void PrintTo(const NineSliceCase& c, std::ostream* os) {
  *os << c.what;
}

class NineSlice : public ::testing::TestWithParam<NineSliceCase> {};

TEST_P(NineSlice, DrawsThePartsTable) {
  const NineSliceCase& c = GetParam();
  UIHarness h;
  Log log;
  const SkinShape shape;
  ASSERT_GE(ui_test::AddSkin(h, "skin", shape), 0);
  auto& window = Window(h, log);
  window.PicIndex = -1;
  TSe_panel* panel = SkinnedPanel(window, shape, 50, 60, c.width, c.height);
  panel->HoverStates = false;
  panel->StateRow = c.row;
  h.ClearScreen(kBackground);
  h.Move(700, 10);
  h.Frame();

  Painting expected({40, 50, 40 + c.width + 20, 50 + c.height + 20}, kBackground);
  ui_test::PaintNineSlice(expected, shape, c.row, 50, 60, c.width, c.height);
  EXPECT_EQ(h.Differences(expected), "") << c.what;

  // The same numbers read off the screen: tile starts along the top edge, then the corner.
  std::vector<int32_t> starts;
  for (int32_t x = 50; x < 50 + c.width; ++x) {
    if (h.Pixel(x, 60) == ui_test::kMarkPixel) starts.push_back(x);
  }
  EXPECT_EQ(starts, c.topTileStarts) << c.what;
  EXPECT_EQ(h.Pixel(c.rightCorner, 60), ui_test::SlicePixel(ui_test::kTopRight, c.row)) << c.what;
  EXPECT_EQ(h.Pixel(c.rightCorner - 1, 60), ui_test::SlicePixel(ui_test::kTop, c.row)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Panel, NineSlice,
    ::testing::Values(
        // Borders 6 on a 30-wide skin: 18-wide tiles; 88 inside = 4 tiles and 16 pixels.
        NineSliceCase{
            "four tiles and a 16-pixel remainder", 100, 40, 0, {56, 74, 92, 110, 128}, 144},
        NineSliceCase{"an inner width under one tile: the remainder only", 20, 40, 0, {56}, 64},
        NineSliceCase{"inner width of whole tiles: no remainder", 48, 70, 0, {56, 74}, 92},
        NineSliceCase{"hover row", 100, 40, 1, {56, 74, 92, 110, 128}, 144},
        NineSliceCase{"pressed row", 100, 40, 2, {56, 74, 92, 110, 128}, 144}));

// The layout of the pieces is kept between frames: each way the panel's size, borders, skin
// or row can change is drawn, the frame after, as a fresh panel would draw it.
struct LayoutChangeCase {
  const char* what;
  std::function<void(TSe_panel&)> change;
  SkinShape shape;  // the layout drawn after the change
  int32_t width, height;
  uint8_t row;
  // How the first skin's slices are coloured: as the borders laid out after the change, so
  // that the painting of that layout matches.
  SkinShape firstSkin = shape;
};

void PrintTo(const LayoutChangeCase& c, std::ostream* os) {
  *os << c.what;
}

SkinShape WideSkin() {
  SkinShape s;
  s.width = 40;
  s.height = 26;
  s.left = 8;
  s.top = 5;
  s.right = 7;
  s.bottom = 4;
  return s;
}

SkinShape BordersOf(int32_t l, int32_t t, int32_t r, int32_t b) {
  SkinShape s;
  s.left = l;
  s.top = t;
  s.right = r;
  s.bottom = b;
  return s;
}

class LayoutChange : public ::testing::TestWithParam<LayoutChangeCase> {};

TEST_P(LayoutChange, TheNextFrameDrawsTheNewLayout) {
  const LayoutChangeCase& c = GetParam();
  UIHarness h;
  Log log;
  ASSERT_GE(ui_test::AddSkin(h, "skin", c.firstSkin), 0);
  ASSERT_GE(ui_test::AddSkin(h, "wide skin", WideSkin()), 0);
  auto& window = Window(h, log);
  window.PicIndex = -1;
  TSe_panel* panel = SkinnedPanel(window, SkinShape{}, 50, 60, 100, 40);
  panel->HoverStates = false;
  h.Move(700, 10);
  h.ClearScreen(kBackground);
  h.Frame();

  c.change(*panel);
  h.ClearScreen(kBackground);
  h.Frame();
  Painting expected({40, 50, 220, 170}, kBackground);
  ui_test::PaintNineSlice(expected, c.shape, c.row, 50, 60, c.width, c.height);
  EXPECT_EQ(h.Differences(expected), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Panel, LayoutChange,
    ::testing::Values(
        LayoutChangeCase{"nothing changed", [](TSe_panel&) {}, SkinShape{}, 100, 40, 0},
        LayoutChangeCase{"resized", [](TSe_panel& p) { p.SetSize(131, 77); }, SkinShape{}, 131, 77,
                         0},
        LayoutChangeCase{"its width written", [](TSe_panel& p) { p.Width = 67; }, SkinShape{}, 67,
                         40, 0},
        LayoutChangeCase{"new borders", [](TSe_panel& p) { p.SetBorders(4, 9, 11, 3); },
                         BordersOf(4, 9, 11, 3), 100, 40, 0},
        LayoutChangeCase{"a border written", [](TSe_panel& p) { p.BorderRight = 10; },
                         BordersOf(6, 6, 10, 6), 100, 40, 0},
        LayoutChangeCase{"another skin of another shape",
                         [](TSe_panel& p) {
                           const SkinShape s = WideSkin();
                           p.SetPicture("wide skin", 50, 60, 100, 40, true, 0, 0, s.width,
                                        s.height);
                           p.SetBorders(s.left, s.top, s.right, s.bottom);
                         },
                         WideSkin(), 100, 40, 0, SkinShape{}},
        LayoutChangeCase{"another row", [](TSe_panel& p) { p.StateRow = 2; }, SkinShape{}, 100, 40,
                         2}));

TEST(PanelDraw, APanelWithoutASkinDrawsItsIconOnly) {
  UIHarness h;
  Log log;
  constexpr uint32_t kIconRgb = 0xC03020;
  h.AddPicture("icon", 6, 4, std::vector<uint32_t>(6 * 4, kIconRgb));
  auto& window = Window(h, log);
  window.PicIndex = -1;
  auto* panel = TSe_GrBasic::Create<TSe_panel>(window);
  panel->SetPicture("no such skin", 50, 60, 40, 30, true, 0, 0, 30, 30);
  ASSERT_EQ(panel->PicIndex, -1);
  panel->SetIcon("icon", 0, 0, 6, 4);
  h.ClearScreen(kBackground);
  h.Frame();

  Painting expected({40, 50, 100, 100}, kBackground);
  expected.Fill(Bounds(67, 73, 6, 4), UIHarness::PixelOf(kIconRgb));
  EXPECT_EQ(h.Differences(expected), "");
}

TEST(PanelDraw, IconIsCentredWithHalvesRoundedDown) {
  UIHarness h;
  Log log;
  const SkinShape shape;
  ui_test::AddSkin(h, "skin", shape);
  constexpr uint32_t kIconRgb = 0xC03020;
  // The icon is the 9 x 7 rectangle at (2, 3) of a larger picture.
  std::vector<uint32_t> icon(20 * 20, 0x2020C0);
  for (int y = 3; y < 10; ++y) {
    for (int x = 2; x < 11; ++x) icon[y * 20 + x] = kIconRgb;
  }
  h.AddPicture("icon", 20, 20, icon);
  auto& window = Window(h, log);
  TSe_panel* panel = SkinnedPanel(window, shape, 50, 60, 100, 41);
  panel->HoverStates = false;
  panel->SetIcon("icon", 2, 3, 9, 7);
  h.ClearScreen(kBackground);
  h.Frame();

  Painting expected({50, 60, 150, 101}, kBackground);
  ui_test::PaintNineSlice(expected, shape, 0, 50, 60, 100, 41);
  // Centre (100, 80): 9 / 2 = 4 to the left, 7 / 2 = 3 up.
  expected.Fill(Bounds(96, 77, 9, 7), UIHarness::PixelOf(kIconRgb));
  EXPECT_EQ(h.Differences(expected), "");

  panel->SetIcon("no such icon", 0, 0, 9, 7);
  EXPECT_EQ(panel->IconIndex, -1);
}

TEST(PanelDraw, BordersLeavingNoTileDrawTheCornersOnly) {
  UIHarness h;
  Log log;
  SkinShape shape;
  shape.width = 12;  // 12 - 6 - 6 = 0: no tile across
  ui_test::AddSkin(h, "skin", shape);
  auto& window = Window(h, log);
  TSe_panel* panel = SkinnedPanel(window, shape, 50, 60, 100, 40);
  panel->HoverStates = false;
  h.ClearScreen(kBackground);
  h.Frame();

  Painting expected({50, 60, 150, 100}, kBackground);
  ui_test::PaintNineSlice(expected, shape, 0, 50, 60, 100, 40);
  EXPECT_EQ(h.Differences(expected), "");
  EXPECT_EQ(h.Pixel(100, 80), kBackground);
}

// Panels across every edge of the screen, larger than it, far off it, of one pixel, of none
// and smaller than their own borders draw on screen just the part of their layout's table
// that lies there; twice, for the skin's first frame and a frame with its surface made.
struct EdgeCase {
  const char* what;
  int32_t x, y, width, height;
  SkinShape shape;
};

TEST(PanelDraw, PanelsAcrossTheScreensEdgesDrawTheirPartOfTheTable) {
  SkinShape uneven = BordersOf(3, 8, 9, 2);
  uneven.width = 25;
  uneven.height = 17;
  const EdgeCase cases[] = {
      {"over the left and top edges", -13, -7, 100, 40, SkinShape{}},
      {"over the right and bottom edges", 750, 580, 100, 40, SkinShape{}},
      {"over every edge", -700, -500, 2000, 1500, uneven},
      {"from far left into view", -60'000, 200, 60'050, 45, uneven},
      {"wholly off to the right", 800, 100, 90, 40, SkinShape{}},
      {"one pixel", 400, 300, 1, 1, SkinShape{}},
      {"no pixels", 400, 300, 0, 0, uneven},
      {"smaller than its borders", 400, 300, 5, 9, uneven},
  };
  for (const EdgeCase& c : cases) {
    UIHarness h;
    Log log;
    ASSERT_GE(ui_test::AddSkin(h, "skin", c.shape), 0);
    auto& window = Window(h, log);
    window.PicIndex = -1;
    TSe_panel* panel = SkinnedPanel(window, c.shape, c.x, c.y, c.width, c.height);
    panel->HoverStates = false;
    h.Move(799, 599);
    Painting expected({0, 0, 800, 600}, kBackground);
    ui_test::PaintNineSlice(expected, c.shape, 0, c.x, c.y, c.width, c.height);
    for (const char* frame : {"first frame", "second frame"}) {
      h.ClearScreen(kBackground);
      h.Frame();
      EXPECT_EQ(h.Differences(expected), "") << c.what << ", " << frame;
    }
  }
}

TEST(PanelRows, HoverRowFollowsTheMouseAndAPressedRowStays) {
  UIHarness h;
  Log log;
  const SkinShape shape;
  ui_test::AddSkin(h, "skin", shape);
  auto& window = Window(h, log);
  TSe_panel* panel = SkinnedPanel(window, shape, 50, 60, 100, 40);
  panel->PixelHit = false;

  h.Move(100, 80);
  h.Frame();
  EXPECT_EQ(panel->StateRow, 1);
  // Each pass draws the row chosen by the one before.
  h.Frame();
  EXPECT_EQ(h.Pixel(50, 60), ui_test::SlicePixel(ui_test::kTopLeft, 1));

  panel->StateRow = 2;
  h.Frame();
  EXPECT_EQ(panel->StateRow, 2);
  panel->Dragging = true;
  h.Move(700, 500);
  h.Frame();
  EXPECT_EQ(panel->StateRow, 0);
  EXPECT_FALSE(panel->Dragging);

  // A disabled panel keeps its row.
  panel->Enabled = false;
  panel->StateRow = 1;
  h.Frame();
  EXPECT_EQ(panel->StateRow, 1);
}

TEST(PanelHitTest, MapsThePointThroughTheSlices) {
  UIHarness h;
  Log log;
  const SkinShape shape;
  // Rounded corners: the skin's four corner pixels are transparent, and so is the pixel
  // (3, 3) of the centre tile.
  std::vector<uint32_t> rgb(30 * 90, 0x806040);
  for (int32_t y : {0, 29}) {
    for (int32_t x : {0, 29}) rgb[y * 30 + x] = UIHarness::kTransparent;
  }
  rgb[9 * 30 + 9] = UIHarness::kTransparent;
  h.AddPicture("skin", 30, 90, rgb);
  auto& window = Window(h, log);
  TSe_panel* panel = SkinnedPanel(window, shape, 50, 60, 100, 40);

  struct Case {
    const char* what;
    TPoint at;
    bool hit;
  };
  const Case cases[] = {
      {"transparent top-left corner", {50, 60}, false},
      {"transparent bottom-right corner", {149, 99}, false},
      {"transparent top-right corner", {149, 60}, false},
      {"opaque corner pixel", {51, 61}, true},
      {"opaque centre tile", {60, 70}, true},
      {"the hole of the third centre tile", {50 + 6 + 36 + 3, 60 + 6 + 3}, false},
      {"beside the hole", {50 + 6 + 36 + 4, 60 + 6 + 3}, true},
      {"the hole in the remainder tile", {50 + 6 + 72 + 3, 60 + 6 + 3}, false},
      {"outside the panel", {150, 70}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(panel->HitTest(c.at.X, c.at.Y), c.hit) << c.what;

  panel->PixelHit = false;
  EXPECT_TRUE(panel->HitTest(50, 60));

  // Without a skin a pixel-tested panel is never hit; an untested one by its rectangle.
  auto* bare = TSe_GrBasic::Create<TSe_panel>(window);
  bare->SetPosition(200, 200);
  bare->SetSize(50, 50);
  EXPECT_FALSE(bare->HitTest(220, 220));
  bare->PixelHit = false;
  EXPECT_TRUE(bare->HitTest(220, 220));

  // Borders that leave no tile: nothing is mapped through the tiled bands.
  panel->PixelHit = true;
  panel->SrcW = 12;
  EXPECT_FALSE(panel->HitTest(80, 62));
  EXPECT_TRUE(panel->HitTest(52, 62));
}

// A registered window with one component under the mouse at (50, 50).
struct ComponentScreen {
  UIHarness h;
  Log log;
  ui_test::Form& window = Window(h, log, {0, 0, 400, 300});
  ui_test::Component* c = Place();

  ui_test::Component* Place() {
    auto* w = TSe_GrBasic::Create<ui_test::Component>(window, log, "c");
    w->SetPosition(20, 20);
    w->SetSize(60, 60);
    w->quietFrames = true;
    return w;
  }
  void Hover() {
    h.Move(50, 50);
    h.Frame();
  }
};

TEST(ComponentSounds, PressAndReleaseByTheComponentsSwitches) {
  const std::string press = TSe_Component::kPressSoundFile;
  const std::string release = TSe_Component::kReleaseSoundFile;
  struct Case {
    const char* what;
    int button;
    uint8_t pressSound;
    bool soundOnRelease, rightPress, rightRelease, rightOnRelease;
    std::vector<std::string> onPress, onRelease;
  };
  const Case cases[] = {
      {"left press sound", kMouseLeft, 0, false, false, false, false, {press}, {}},
      {"press sound 255 is silent", kMouseLeft, 255, false, false, false, false, {}, {}},
      {"sound on release", kMouseLeft, 0, true, false, false, false, {}, {release}},
      {"release sound, PressSound 255", kMouseLeft, 255, true, false, false, false, {}, {release}},
      {"right: silent by default", kMouseRight, 0, false, false, false, false, {}, {}},
      {"right press sound", kMouseRight, 0, false, true, false, false, {press}, {}},
      {"right release needs both", kMouseRight, 0, false, false, true, false, {}, {}},
      {"right sound on release", kMouseRight, 0, false, true, true, true, {}, {release}},
  };
  for (const Case& c : cases) {
    ComponentScreen s;
    s.c->PressSound = c.pressSound;
    s.c->SoundOnRelease = c.soundOnRelease;
    s.c->RightPressSound = c.rightPress;
    s.c->RightReleaseSound = c.rightRelease;
    s.c->RightSoundOnRelease = c.rightOnRelease;
    s.Hover();
    s.h.Press(c.button, 50, 50);
    EXPECT_EQ(s.h.sounds, c.onPress) << c.what;
    s.h.sounds.clear();
    s.h.Release(c.button, 50, 50);
    EXPECT_EQ(s.h.sounds, c.onRelease) << c.what;
  }
}

TEST(ComponentModal, APressUnderAModalPanelFiresEventsAndSoundButNoActivation) {
  ComponentScreen s;
  int pressed = 0;
  s.c->OnMouseDown = [&pressed] { ++pressed; };
  auto& modal = s.h.OpenWindow<ui_test::Form>({500, 300, 600, 400}, s.log, "modal");
  s.h.ui.SetModalPanel(true, &modal);
  s.Hover();
  s.log.clear();

  s.h.Press(kMouseLeft, 50, 50);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(s.h.sounds, (std::vector<std::string>{TSe_Component::kPressSoundFile}));
  EXPECT_EQ(s.h.ui.Forms.back(), &modal);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "window.SetActive(1)"), 0);

  // Without the modal panel the same press brings the window up.
  s.h.ui.SetModalPanel(false, &modal);
  s.h.Press(kMouseLeft, 50, 50);
  EXPECT_EQ(s.h.ui.Forms.back(), &s.window);
}

TEST(ComponentFocus, GetFocusChildSkipsAHiddenRememberedChild) {
  TSe_Component window;
  auto* label = TSe_GrBasic::Create<TSe_Component>(window);
  label->CanFocus = false;
  auto* first = TSe_GrBasic::Create<TSe_Component>(window);
  auto* remembered = TSe_GrBasic::Create<TSe_Component>(window);
  window.FocusChildIndex = 2;
  EXPECT_EQ(window.GetFocusChild(), remembered);
  remembered->Visible = false;
  EXPECT_EQ(window.GetFocusChild(), first);
  EXPECT_EQ(window.FocusChildIndex, 1);
  first->Visible = false;
  EXPECT_EQ(window.GetFocusChild(), &window);
}

TEST(ComponentHint, TheStallsHeldItemShowsNoHint) {
  ComponentScreen s;
  s.c->SetHint("item");
  const TSe_GrBasic* held = nullptr;
  s.h.ui.Neighbours.IsStallHeldItem = [&held](const TSe_GrBasic* w) { return w == held; };
  s.h.ClearScreen(kBackground);
  s.Hover();
  // The hint box lies above the component: (19, -6) moved 50 down.
  EXPECT_NE(s.h.Pixel(25, 50), kBackground);

  held = s.c;
  s.h.ClearScreen(kBackground);
  s.Hover();
  EXPECT_EQ(s.h.Pixel(25, 50), kBackground);
}

TEST(ComponentRender, AChildThatRaisesEndsOnlyTheRestOfItsSiblings) {
  ComponentScreen s;
  auto* failing = TSe_GrBasic::Create<ui_test::Component>(s.window, s.log, "failing");
  failing->throwOnRender = true;
  auto& other = Window(s.h, s.log, {500, 400, 600, 500});
  s.log.clear();
  s.h.Move(550, 450);
  s.h.Frame();
  // Children render last to first: the failing one ends the pass over c.
  EXPECT_EQ(s.log, (Log{"failing.Render"}));
  EXPECT_EQ(s.h.input.FStopObject, &other);
}

}  // namespace

}  // namespace panel_test
