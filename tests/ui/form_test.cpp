// Windows: the screen clamps of both kinds, dragging, docking at the bottom edge, the title
// icon, the hint over the title strip and ToggleVisible with its scene rule.
#include <gtest/gtest.h>

#include "common/recording_widgets.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace form_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

constexpr uint16_t kBackground = 0x0841;

// Presses at `from` (after a pass has found the window there), moves to `to` with the button
// held and lets a pass run; the release is left to the caller.
void Drag(UIHarness& h, TPoint from, TPoint to) {
  h.Move(from.X, from.Y);
  h.Frame();
  h.Press(kMouseLeft, from.X, from.Y, ssLeft);
  h.Move(to.X, to.Y, ssLeft);
  h.Frame();
}

TEST(FormClamp, ASkinnedWindowIsKeptOnTheScreen) {
  struct Case {
    const char* what;
    TRect placed;  // left, top, right, bottom as placed by code
    TPoint after;  // left and top after one pass
  };
  const Case cases[] = {
      {"left edge at 1", {1, 100, 201, 200}, {0, 100}},
      {"left edge at 9", {9, 100, 209, 200}, {0, 100}},
      {"left edge at 10 stays", {10, 100, 210, 200}, {10, 100}},
      {"left edge off the screen", {-50, 100, 150, 200}, {0, 100}},
      {"right edge past 790", {600, 100, 795, 200}, {605, 100}},
      {"300 high at top 400", {100, 400, 300, 700}, {100, 275}},
      {"top at 5", {100, 5, 300, 105}, {100, 0}},
      {"600 high", {100, 0, 300, 600}, {100, -25}},
  };
  for (const Case& c : cases) {
    UIHarness h;
    auto& w = h.OpenWindow<TSe_Form>(c.placed);
    h.Frame();
    EXPECT_EQ(TPoint({w.Left, w.Top}), c.after) << c.what;
  }
}

TEST(FormDrag, DraggedDownwardsTheWindowStopsAt550) {
  UIHarness h;
  auto& w = h.OpenWindow<TSe_Form>({100, 400, 300, 700});
  h.Frame();
  ASSERT_EQ(w.Top, 275);
  Drag(h, {150, 300}, {150, 500});
  EXPECT_TRUE(w.Dragging);
  EXPECT_EQ(w.Top, 250);
  // Dragged left past the edge and right past 795 (with the stricter limits of a drag).
  h.Move(20, 400, ssLeft);
  h.Frame();
  EXPECT_EQ(w.Left, 0);
  h.Move(738, 400, ssLeft);
  h.Frame();
  EXPECT_EQ(w.Left, 600);
  h.Release(kMouseLeft, 738, 400);
  EXPECT_FALSE(w.Dragging);
  EXPECT_EQ(TPoint({w.GrabX, w.GrabY}), TPoint({0, 0}));
}

TEST(FormDrag, APressOnAChildNeverDrags) {
  UIHarness h;
  auto& w = h.OpenWindow<TSe_Form>({100, 100, 300, 300});
  auto* child = TSe_GrBasic::Create<TSe_Component>(w);
  child->SetPosition(10, 10);
  child->SetSize(50, 30);
  Drag(h, {120, 120}, {200, 200});
  EXPECT_FALSE(w.Dragging);
  EXPECT_EQ(TPoint({w.Left, w.Top}), TPoint({100, 100}));
}

TEST(FormDrag, ADragEndsWhenTheMouseLeavesTheWindowsOwnArea) {
  UIHarness h;
  auto& w = h.OpenWindow<TSe_Form>({100, 100, 300, 200});
  Drag(h, {110, 110}, {120, 120});
  EXPECT_TRUE(w.Dragging);
  // The window follows the mouse down to the line 550, the mouse goes on below it.
  h.Move(120, 590, ssLeft);
  h.Frame();
  EXPECT_EQ(w.Top, 450);
  EXPECT_FALSE(w.Dragging);
  h.Move(120, 300, ssLeft);
  EXPECT_EQ(w.Top, 450);
}

TEST(FormDock, RightClicksDockAndRaiseAndADropUndocks) {
  UIHarness h;
  auto& w = h.OpenWindow<TSe_Form>({100, 100, 300, 300});
  ASSERT_EQ(w.BorderTop, 6);
  h.RightClickAt(150, 150);
  EXPECT_TRUE(w.Collapsed);
  EXPECT_EQ(w.Top, 559);
  h.Frame();
  h.Frame();
  EXPECT_EQ(w.Top, 559);

  h.RightClickAt(150, 570);
  EXPECT_FALSE(w.Collapsed);
  EXPECT_EQ(w.Top + w.Height, 565);

  h.RightClickAt(150, 400);
  ASSERT_EQ(w.Top, 559);
  // Dragged while docked its top stays at 550 - 6 or higher; the drop undocks it, and the
  // clamp then keeps its bottom at 575.
  Drag(h, {150, 570}, {150, 590});
  EXPECT_EQ(w.Top, 544);
  h.Release(kMouseLeft, 150, 590);
  EXPECT_FALSE(w.Collapsed);
  h.Frame();
  EXPECT_EQ(w.Top + w.Height, 575);

  w.Collapsible = false;
  h.RightClickAt(150, 450);
  EXPECT_FALSE(w.Collapsed);
}

TEST(FixedFormDrag, KeptAboveTheLine550OnlyWhileDragged) {
  UIHarness h;
  auto& w = h.OpenWindow<TSe_FixedForm>({100, 100, 300, 200});
  Drag(h, {150, 150}, {150, 560});
  EXPECT_EQ(w.Top + w.Height, 560);
  h.Release(kMouseLeft, 150, 560);

  // Placed there by code it stays until it is dragged.
  w.SetPosition(100, 520);
  h.Frame();
  EXPECT_EQ(w.Top, 520);
  Drag(h, {150, 530}, {151, 531});
  EXPECT_EQ(w.Top + w.Height, 560);
  h.Release(kMouseLeft, 151, 531);

  w.KeepOnScreen = false;
  Drag(h, {150, 500}, {150, 580});
  EXPECT_EQ(w.Top, 540);
}

TEST(FormActivation, HidingAWindowThatIsNotOnTopChangesNothing) {
  UIHarness h;
  auto& a = h.OpenWindow<TSe_Form>({0, 0, 100, 100});
  auto& b = h.OpenWindow<TSe_FixedForm>({200, 0, 300, 100});
  auto& c = h.OpenWindow<TSe_Form>({400, 0, 500, 100});
  a.Hide();
  EXPECT_EQ(h.ui.Forms, (std::vector<TSe_GrBasic*>{&a, &b, &c}));
  EXPECT_EQ(h.ui.ActiveForm, &c);
  c.Hide();
  EXPECT_EQ(h.ui.ActiveForm, &b);
}

TEST(FormToggle, TheScene10701KeepsTheWindowAsItIs) {
  UIHarness h;
  uint16_t scene = 10701;
  std::vector<std::pair<std::string, uint32_t>> notices;
  h.ui.Neighbours.PlayerScene = [&scene] { return scene; };
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal(NoticeNeighbours);
  NoticeNeighbours.System = [&notices](const std::string& text, uint32_t ms) {
    notices.emplace_back(text, ms);
  };
  auto& w = h.OpenWindow<TSe_Form>({0, 0, 100, 100});
  w.ToggleVisible();
  EXPECT_TRUE(w.Visible);
  EXPECT_EQ(notices,
            (std::vector<std::pair<std::string, uint32_t>>{{"在此地本功能暫時無法使用"_b5, 1200}}));
  auto& fixed = h.OpenWindow<TSe_FixedForm>({200, 0, 300, 100});
  fixed.ToggleVisible();
  EXPECT_FALSE(fixed.Visible);

  scene = 10700;
  w.ToggleVisible();
  EXPECT_FALSE(w.Visible);
  w.ToggleVisible();
  EXPECT_TRUE(w.Visible);
  EXPECT_EQ(notices.size(), 1u);
}

TEST(FormDraw, TitleIconAndTheHintOverTheTitleStrip) {
  UIHarness h;
  const int32_t icon = h.AddSolidPicture("title", 6, 5, 0xA04020);
  auto& w = h.OpenWindow<TSe_Form>({100, 100, 300, 300});
  w.TitleIconIndex = icon;
  w.SetHint("window");
  h.ClearScreen(kBackground);
  h.Move(200, 200);
  h.Frame();
  const uint16_t iconPixel = UIHarness::PixelOf(0xA04020);
  EXPECT_EQ(h.Pixel(115, 107), iconPixel);
  EXPECT_EQ(h.Pixel(120, 111), iconPixel);
  EXPECT_EQ(h.Pixel(121, 111), kBackground);
  EXPECT_EQ(h.Pixel(114, 107), kBackground);
  // The hint box lies above the window (99, 74 .. 23 high) only while the mouse is on the
  // 24-pixel strip.
  EXPECT_EQ(h.Pixel(110, 80), kBackground);
  h.Move(200, 123);
  h.Frame();
  EXPECT_NE(h.Pixel(110, 80), kBackground);
  h.ClearScreen(kBackground);
  h.Move(200, 124);
  h.Frame();
  EXPECT_EQ(h.Pixel(110, 80), kBackground);

  auto& fixed = h.OpenWindow<TSe_FixedForm>({400, 100, 500, 200});
  fixed.SetHint("fixed");
  h.Move(450, 110);
  h.Frame();
  EXPECT_NE(h.Pixel(410, 80), kBackground);
}

}  // namespace

}  // namespace form_test
