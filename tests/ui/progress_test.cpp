// The progress bar and slider: the bar's length from the value and back, the slider's drag
// and report, and both orientations held against paintings of the layout's numbers.
#include <gtest/gtest.h>

#include "bar_painting.h"
#include "common/recording_widgets.h"
#include "common/ui_harness.h"

namespace progress_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using ui_test::Log;

constexpr uint16_t kBackground = 0x0841;

struct BarScreen {
  UIHarness h;
  Log log;
  ui_test::Form* window;
  TSe_ProcessBar* bar;

  explicit BarScreen(bool vertical = false) {
    window = &h.OpenWindow<ui_test::Form>({0, 0, 500, 400}, log, "window");
    window->quietFrames = true;
    bar = TSe_GrBasic::Create<TSe_ProcessBar>(*window);
    bar->SetPosition(100, 100);
    if (vertical) {
      bar->SetSize(20, 100);
    } else {
      bar->SetSize(208, 20);
    }
    bar->SetEdgeSizes(4, 4);
    bar->SetVertical(vertical);
    bar->SetMax(100);
  }
};

TEST(ProgressBar, LengthFollowsTheValue) {
  BarScreen s;
  EXPECT_EQ(s.bar->Name, "TSe_Component");
  EXPECT_EQ(s.bar->PressSound, 255);
  EXPECT_EQ(s.bar->BarRange, 200);
  const std::pair<int32_t, int32_t> cases[] = {
      {50, 108}, {0, 8}, {100, 208}, {150, 308}, {-10, -12}};
  for (auto [value, length] : cases) {
    s.bar->SetPosition(value);
    EXPECT_EQ(s.bar->BarLength, length) << value;
  }
  s.bar->SetPosition(60);
  s.bar->SetMax(100);
  EXPECT_EQ(s.bar->BarLength, 8);
  EXPECT_EQ(s.bar->Value, 60);
  // The widget's own place is still set by the two-argument form.
  s.bar->SetPosition(120, 130);
  EXPECT_EQ(TPoint({s.bar->Left, s.bar->Top}), TPoint({120, 130}));
}

TEST(ProgressBar, NoMaximumOrNoRoomPastTheCapsNeverDivides) {
  BarScreen s;
  s.bar->SetMax(0);
  s.bar->SetPosition(50);
  EXPECT_EQ(s.bar->BarLength, 8);
  s.bar->SetMax(100);
  s.bar->SetSize(8, 20);
  s.bar->SetPosition(50);
  EXPECT_EQ(s.bar->BarLength, 8);
  s.bar->Draggable = true;
  s.h.Move(104, 110);
  s.h.Frame();
  s.h.Press(kMouseLeft, 104, 110, ssLeft);
  s.h.Move(106, 110, ssLeft);
  s.h.Release(kMouseLeft, 106, 110);
  EXPECT_EQ(s.bar->Value, 50);
  // A huge value against a maximum of 1 is held to what 32 bits hold.
  s.bar->SetSize(208, 20);
  s.bar->SetMax(1);
  s.bar->SetPosition(INT32_MAX);
  EXPECT_EQ(s.bar->BarLength, INT32_MAX);
  s.h.Frame();
}

TEST(Slider, TheReleaseSetsAndReportsTheValue) {
  BarScreen s;
  s.bar->Draggable = true;
  std::vector<int32_t> reports;
  s.bar->OnChange = [&reports](int32_t v) { reports.push_back(v); };
  s.h.Move(150, 110);
  s.h.Frame();
  s.h.Press(kMouseLeft, 150, 110, ssLeft);
  EXPECT_TRUE(s.bar->SliderDragging);
  s.h.Move(200, 110, ssLeft);
  EXPECT_EQ(s.bar->BarLength, 100);
  EXPECT_EQ(s.bar->Value, 46);
  s.h.Frame();
  EXPECT_EQ(s.bar->BarState, 2);
  s.h.Move(160, 110, ssLeft);
  s.h.Release(kMouseLeft, 160, 110);
  EXPECT_EQ(reports, (std::vector<int32_t>{26}));
  EXPECT_FALSE(s.bar->SliderDragging);

  // Moved shorter than the caps: the caps.
  s.h.Press(kMouseLeft, 160, 110, ssLeft);
  s.h.Move(101, 110, ssLeft);
  EXPECT_EQ(s.bar->BarLength, 8);
  EXPECT_EQ(s.bar->Value, 0);
  s.h.Release(kMouseLeft, 101, 110);
}

TEST(Slider, LeavingTheBarCancelsTheDragUnreported) {
  BarScreen s;
  s.bar->Draggable = true;
  int reports = 0;
  s.bar->OnChange = [&reports](int32_t) { ++reports; };
  s.h.Move(150, 110);
  s.h.Frame();
  s.h.Press(kMouseLeft, 150, 110, ssLeft);
  s.h.Move(150, 200, ssLeft);
  s.h.Frame();
  EXPECT_FALSE(s.bar->SliderDragging);
  s.h.Release(kMouseLeft, 150, 200);
  // Back over the bar, a release without a drag reports nothing either.
  s.h.Move(150, 110);
  s.h.Frame();
  s.h.Release(kMouseLeft, 150, 110);
  EXPECT_EQ(reports, 0);
  // A plain progress bar never drags.
  s.bar->Draggable = false;
  s.h.Press(kMouseLeft, 150, 110, ssLeft);
  EXPECT_FALSE(s.bar->SliderDragging);
}

// Pictures in the widget's layout, vertical (along = y): the track 20 x 30 with end pieces of 4
// rows; the bar 10 x 16 in three versions side by side, with caps of 3 rows.
uint32_t TrackRgb(int part) {
  return 0x304050 + 0x201008 * static_cast<uint32_t>(part);
}
uint32_t BarRgb(int part, int version) {
  return 0x602010 + 0x180C04 * static_cast<uint32_t>(part) +
         0x000038 * static_cast<uint32_t>(version);
}

void AddBarPictures(UIHarness& h, bool vertical) {
  ui_test::AddBarPicture(h, "track", vertical, 30, 20, 1, 4,
                         [](int part, int) { return TrackRgb(part); });
  ui_test::AddBarPicture(h, "bar", vertical, 16, 10, 3, 3, BarRgb);
}

// The widget's drawing, painted: the track (ends and tiled middle) over Length, then, unless
// there is none, the bar of BarLength in its version.
Painting PaintBar(bool vertical, TPoint pos, int32_t length, int32_t barLength, int version,
                  bool withBar = true) {
  Painting p({pos.X - 5, pos.Y - 5, pos.X + (vertical ? 25 : length + 5),
              pos.Y + (vertical ? length + 5 : 25)},
             kBackground);
  const ui_test::BarPainter bar{p, vertical, pos};
  bar.Fill(0, 0, 4, 20, TrackRgb(0));
  bar.Fill(length - 4, 0, 4, 20, TrackRgb(2));
  bar.Tiled(4, length - 8, 22, 0, 20, TrackRgb(1));
  if (!withBar) return p;
  // The bar: centred across ((20 - 10) / 2 + 1), caps of 3.
  bar.Fill(0, 6, 3, 10, BarRgb(0, version));
  bar.Tiled(3, barLength - 6, 10, 6, 10, BarRgb(1, version));
  bar.Fill(barLength - 3, 6, 3, 10, BarRgb(2, version));
  return p;
}

TEST(ProgressBarDraw, BothOrientationsAsThePartDrawsThem) {
  for (bool vertical : {true, false}) {
    BarScreen s(vertical);
    AddBarPictures(s.h, vertical);
    const int32_t length = 100;
    if (vertical) {
      s.bar->SetPicture("track", 100, 100, 20, length, true, 0, 0, 20, 30);
      s.bar->SetBarPicture("bar", 0, 0, 10, 16);
    } else {
      s.bar->SetPicture("track", 100, 100, length, 20, true, 0, 0, 30, 20);
      s.bar->SetBarPicture("bar", 0, 0, 16, 10);
    }
    s.bar->SetEdgeSizes(3, 4);
    s.bar->SetMax(100);
    s.bar->SetPosition(50);  // 50 / 100 x 94 + 6 = 53
    ASSERT_EQ(s.bar->BarLength, 53);

    s.h.ClearScreen(kBackground);
    s.h.Move(400, 300);
    s.h.Frame();
    EXPECT_EQ(s.h.Differences(PaintBar(vertical, {100, 100}, length, 53, 0)), "")
        << (vertical ? "vertical" : "horizontal");

    // Under the mouse the hover version is drawn in the same pass.
    s.h.ClearScreen(kBackground);
    s.h.Move(105, 105);
    s.h.Frame();
    EXPECT_EQ(s.h.Differences(PaintBar(vertical, {100, 100}, length, 53, 1)), "")
        << (vertical ? "vertical hover" : "horizontal hover");

    // No maximum: the track alone.
    s.bar->SetMax(0);
    s.h.ClearScreen(kBackground);
    s.h.Move(400, 300);
    s.h.Frame();
    EXPECT_EQ(s.h.Differences(PaintBar(vertical, {100, 100}, length, 0, 0, false)), "")
        << (vertical ? "vertical track" : "horizontal track");
  }
}

}  // namespace

}  // namespace progress_test
