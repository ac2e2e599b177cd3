// The scroll bar: the thumb's size and place from the range, the line, page and range
// operations, dragging (also beside the bar), paging by frame time, the wheel, and the
// pieces of both orientations held against paintings of the drawing rules.
#include <gtest/gtest.h>

#include "bar_painting.h"
#include "common/ui_harness.h"
#include "ui/se_ScrollButton.h"

namespace scrollbar_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;

constexpr uint16_t kBackground = 0x0841;

// A bar 17 x 200 (or 200 x 17) at (100, 100) of the screen on a window at (0, 0).
struct BarScreen {
  UIHarness h;
  TSe_Form* window;
  TSe_ScrollButton* bar;
  int changes = 0;
  int pageUps = 0;
  int pageDowns = 0;
  std::vector<uint32_t> pageStamps;

  explicit BarScreen(bool vertical = true) {
    window = &h.OpenWindow<TSe_Form>({0, 0, 500, 400});
    // A press beside the bar must not move the window under it.
    window->Draggable = false;
    bar = TSe_GrBasic::Create<TSe_ScrollButton>(*window);
    bar->SetPosition(100, 100);
    if (vertical) {
      bar->SetSize(17, 200);
    } else {
      bar->SetSize(200, 17);
    }
    bar->SetVertical(vertical);
    bar->OnChange = [this] { ++changes; };
    bar->OnPageUp = [this] { ++pageUps; };
    bar->OnPageDown = [this] {
      ++pageDowns;
      pageStamps.push_back(FrameStamp);
    };
  }

  void Hover(int32_t x, int32_t y, TShiftState shift = 0) {
    h.Move(x, y, shift);
    h.Frame();
  }
};

TEST(ScrollBar, ThumbFromTheRange) {
  BarScreen s;
  EXPECT_EQ(s.bar->Name, "TSe_ScrollButton");
  EXPECT_FALSE(s.bar->CanFocus);
  s.bar->SetRange(30, 10);
  EXPECT_EQ(s.bar->ThumbLength, 66);
  EXPECT_EQ(s.bar->TrackLength, 134);
  s.bar->SetPosition(10);
  EXPECT_EQ(s.bar->ThumbOffset, 67);
  EXPECT_EQ(s.changes, 1);
  // The widget's own place is still set by the two-argument form.
  s.bar->SetPosition(100, 100);
  EXPECT_EQ(s.bar->Position, 10);

  // Never shorter than its two caps.
  s.bar->SetEdgeSizes(7, 16);
  s.bar->SetRange(1000, 5);
  EXPECT_EQ(s.bar->ThumbLength, 14);
  EXPECT_EQ(s.bar->TrackLength, 186);

  // Everything fits: the total is raised to the page, the thumb fills the bar, and the
  // wheel, the page steps and the position do nothing.
  s.bar->SetRange(3, 10);
  EXPECT_EQ(s.bar->Total, 10);
  EXPECT_EQ(s.bar->ThumbLength, 200);
  s.changes = 0;
  s.Hover(105, 150);
  s.h.Press(kMouseLeft, 105, 150, ssLeft);
  s.h.Release(kMouseLeft, 105, 150);
  EXPECT_FALSE(s.h.Wheel(false));
  s.bar->PageDown();
  s.bar->AdvancePage();
  s.bar->SetPosition(4);
  EXPECT_EQ(s.bar->ThumbOffset, 0);
  EXPECT_EQ(s.bar->Position, 4);
  EXPECT_EQ(s.changes + s.pageDowns, 0);
}

TEST(ScrollBar, LinePageAndTotalSteps) {
  BarScreen s;
  s.bar->SetRange(30, 10);
  s.bar->LineUp();
  EXPECT_EQ(s.bar->Position, 0);
  s.bar->PageDown();
  s.bar->PageDown();
  s.bar->PageDown();
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_EQ(s.bar->ThumbOffset, 134);
  EXPECT_EQ(s.pageDowns, 3);
  s.bar->LineDown();
  EXPECT_EQ(s.bar->Position, 20);
  s.bar->PageUp();
  EXPECT_EQ(s.bar->Position, 10);
  EXPECT_EQ(s.pageUps, 1);
  EXPECT_EQ(s.changes, 2);  // the two line steps; pages fire their own events only

  // A smaller total pulls the position back so the page ends at the total.
  s.bar->SetPosition(20);
  s.bar->SetTotal(25);
  EXPECT_EQ(s.bar->Position, 15);
  EXPECT_EQ(s.bar->ThumbLength, 80);
  s.bar->SetTotal(4);
  EXPECT_EQ(s.bar->Total, 10);
  EXPECT_EQ(s.bar->Position, 0);

  // A page on without an event; past the end the thumb goes to the end of its travel.
  s.bar->SetRange(25, 10);
  s.bar->SetPosition(10);
  s.changes = 0;
  s.bar->AdvancePage();
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_EQ(s.bar->ThumbOffset, s.bar->TrackLength);
  s.bar->AdvancePage();
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_EQ(s.changes, 0);

  s.bar->Reset();
  EXPECT_EQ(s.bar->Total, 0);
  EXPECT_EQ(s.bar->Position, 0);
  EXPECT_EQ(s.bar->ThumbLength, 200);
  EXPECT_EQ(s.bar->PageSize, 10);

  // The length alone: the thumb only.
  s.bar->SetRange(40, 10);
  s.bar->SetLength(100);
  EXPECT_EQ(s.bar->Height, 100);
  EXPECT_EQ(s.bar->ThumbLength, 25);
  EXPECT_EQ(s.bar->TrackLength, 150);
}

TEST(ScrollBar, HorizontalAdvancePageClampsTheThumbToo) {
  BarScreen s(false);
  s.bar->SetRange(25, 10);
  s.bar->SetPosition(10);
  s.bar->AdvancePage();
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_EQ(s.bar->ThumbOffset, s.bar->TrackLength);
}

TEST(ScrollBar, HeldOnTheRailPagesEveryHundredMsUntilTheThumbArrives) {
  BarScreen s;
  s.bar->SetRange(30, 10);
  // Below the thumb (0 .. 65): the third page brings the thumb (134 .. 199) under the mouse.
  s.Hover(105, 250);
  s.h.Press(kMouseLeft, 105, 250, ssLeft);
  EXPECT_TRUE(s.bar->PagingDown);
  for (int i = 0; i < 20; ++i) s.Hover(105, 250, ssLeft);
  EXPECT_EQ(s.pageDowns, 2);
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_FALSE(s.bar->PagingDown);
  EXPECT_EQ(s.changes, 0);

  // A long list: a page each time more than 100 ms of frame time have passed (four frames
  // of 30 ms), as long as the button is held.
  s.h.Release(kMouseLeft, 105, 250);
  s.bar->SetRange(1000, 10);
  s.bar->SetPosition(0);
  s.changes = 0;
  s.pageStamps.clear();
  s.Hover(105, 295);
  s.h.Press(kMouseLeft, 105, 295, ssLeft);
  for (int i = 0; i < 16; ++i) s.Hover(105, 295, ssLeft);
  ASSERT_GE(s.pageStamps.size(), 3u);
  for (size_t i = 1; i < s.pageStamps.size(); ++i) {
    EXPECT_EQ(s.pageStamps[i] - s.pageStamps[i - 1], 120u);
  }
  EXPECT_EQ(s.bar->Position, 10 * static_cast<int32_t>(s.pageStamps.size()));
  EXPECT_EQ(s.changes, 0);
  s.h.Release(kMouseLeft, 105, 295);
  const size_t pages = s.pageStamps.size();
  for (int i = 0; i < 8; ++i) s.Hover(105, 295);
  EXPECT_EQ(s.pageStamps.size(), pages);
}

TEST(ScrollBar, PagingSurvivesTheTickCounterWrap) {
  BarScreen s;
  s.bar->SetRange(1000, 10);
  s.bar->RepeatStamp = 0xFFFFFFF0u;
  FrameStamp = 0x20;
  s.h.input.SetMousePos(105, 295);
  s.bar->PagingDown = true;
  s.h.input.FStopObject = s.bar;
  s.bar->Render(s.h.input);
  EXPECT_EQ(s.pageDowns, 0);  // 48 ms after the last step
  FrameStamp = 0x60;
  s.h.input.FStopObject = s.bar;
  s.bar->Render(s.h.input);
  EXPECT_EQ(s.pageDowns, 1);
}

TEST(ScrollBar, AnArrowPagesLikeTheRail) {
  BarScreen s;
  s.bar->SetEdgeSizes(7, 16);
  s.bar->SetRange(30, 10);
  s.bar->SetPosition(20);
  s.Hover(105, 102);  // on the top arrow
  s.h.Press(kMouseLeft, 105, 102, ssLeft);
  EXPECT_TRUE(s.bar->PagingUp);
  s.h.Release(kMouseLeft, 105, 102);
  EXPECT_FALSE(s.bar->PagingUp);
}

TEST(ScrollBar, DraggedThumbStopsAtTheEndAndFollowsBesideTheBar) {
  BarScreen s;
  s.bar->SetRange(30, 10);
  s.Hover(105, 110);  // on the thumb (0 .. 65)
  EXPECT_EQ(s.bar->ThumbState, 1);
  s.h.Press(kMouseLeft, 105, 110, ssLeft);
  EXPECT_TRUE(s.bar->ThumbDragging);
  s.h.Move(105, 177, ssLeft);  // 67 pixels down: half the travel
  EXPECT_EQ(s.bar->ThumbOffset, 67);
  EXPECT_EQ(s.bar->Position, 10);
  s.h.Frame();
  EXPECT_EQ(s.bar->ThumbState, 2);
  s.h.Move(105, 500, ssLeft);
  EXPECT_EQ(s.bar->ThumbOffset, 134);
  EXPECT_EQ(s.bar->Position, 20);
  EXPECT_EQ(s.changes, 2);

  // With the mouse beside the bar the thumb still follows; a release anywhere ends the drag.
  s.h.Frame();
  EXPECT_NE(s.h.input.FStopObject, s.bar);
  s.h.Move(300, 140, ssLeft);
  EXPECT_EQ(s.bar->ThumbOffset, 30);
  EXPECT_EQ(s.bar->Position, 4);
  s.h.Move(300, 80, ssLeft);
  EXPECT_EQ(s.bar->ThumbOffset, 0);
  EXPECT_EQ(s.bar->Position, 0);
  s.h.Release(kMouseLeft, 300, 80);
  EXPECT_FALSE(s.bar->ThumbDragging);
  EXPECT_EQ(s.bar->DragStartY, 0);

  // A press on the rail never drags, also beside the bar.
  s.Hover(105, 250);
  s.h.Press(kMouseLeft, 105, 250, ssLeft);
  s.changes = 0;
  s.h.Frame();
  s.h.Move(300, 120, ssLeft);
  s.h.Move(300, 130, ssLeft);
  EXPECT_EQ(s.changes, 0);
  s.h.Release(kMouseLeft, 300, 130);
}

TEST(ScrollBar, TheWheelStepsOneItem) {
  BarScreen s;
  s.bar->SetRange(30, 10);
  s.Hover(105, 250);
  s.h.input.SetFocusObject(s.bar);
  s.h.Wheel(false);
  s.h.Wheel(false);
  s.h.Wheel(true);
  EXPECT_EQ(s.bar->Position, 1);
  EXPECT_EQ(s.changes, 3);
}

TEST(ScrollBar, ZeroSizesNeverDivide) {
  BarScreen s;
  // No bar length, no total, no tiles: nothing divides by zero.
  s.bar->SetSize(17, 0);
  s.bar->SetRange(0, 0);
  s.bar->SetPosition(5);
  s.bar->LineDown();
  s.bar->PageDown();
  s.bar->AdvancePage();
  s.bar->SetPicture("", 100, 100, 17, 0, true, 0, 0, 17, 0);
  s.bar->SetEdgeSizes(0, 0);
  const auto drag = [&s](int32_t y) {
    s.Hover(105, y);
    s.h.Press(kMouseLeft, 105, y, ssLeft);
    s.h.Move(105, 300, ssLeft);
    s.h.Frame();
    s.h.Release(kMouseLeft, 105, 300);
  };
  drag(100);
  // A bar shorter than its caps: the thumb stays where it is (the travel is below 0) and a
  // drag puts the position at the end.
  s.bar->SetSize(17, 10);
  s.bar->SetEdgeSizes(7, 16);
  s.bar->SetRange(100, 10);
  EXPECT_EQ(s.bar->TrackLength, -4);
  drag(103);
  EXPECT_EQ(s.bar->Position, 90);
  // A position far past the end puts the thumb out of sight.
  s.bar->SetSize(17, 200);
  s.bar->SetRange(30, 10);
  s.bar->SetPosition(INT32_MAX);
  EXPECT_EQ(s.bar->ThumbOffset, INT32_MAX);
  s.h.Frame();
}

// Pictures as the bar cuts them, vertical (along = y): the rail 17 x 48 with arrow pieces of
// 16 rows and a track of 16 between them; the thumb 9 x 21 in three versions side by side,
// with caps of 7 rows and a middle of 7.
uint32_t RailRgb(int part) {
  return 0x203040 + 0x281408 * static_cast<uint32_t>(part);
}
uint32_t ThumbRgb(int part, int version) {
  return 0x802010 + 0x100C04 * static_cast<uint32_t>(part) +
         0x000030 * static_cast<uint32_t>(version);
}

void AddScrollPictures(UIHarness& h, bool vertical) {
  ui_test::AddBarPicture(h, "Rail_H5", vertical, 48, 17, 1, 16,
                         [](int part, int) { return RailRgb(part); });
  ui_test::AddBarPicture(h, "bar_H4", vertical, 21, 9, 3, 7, ThumbRgb);
}

// The bar's drawing, painted in its order: the rail (arrows and the tiled track), then the
// thumb (top cap, middle tiles, bottom cap) of the version at Offset, Length long.
Painting PaintScrollBar(bool vertical, TPoint pos, int32_t offset, int32_t length, int version) {
  Painting p({pos.X - 5, pos.Y - 5, pos.X + (vertical ? 22 : 205), pos.Y + (vertical ? 205 : 22)},
             kBackground);
  const ui_test::BarPainter bar{p, vertical, pos};
  bar.Fill(0, 0, 16, 17, RailRgb(0));
  bar.Fill(200 - 16, 0, 16, 17, RailRgb(2));
  // 168 rows of track: ten tiles of 16, then the first 8 rows of one.
  bar.Tiled(16, 168, 16, 0, 17, RailRgb(1));
  // The thumb: centred across ((17 - 9) / 2), caps drawn 3 inwards.
  bar.Fill(offset + 3, 4, 7, 9, ThumbRgb(0, version));
  bar.Tiled(offset + 7, length - 14, 7, 4, 9, ThumbRgb(1, version));
  bar.Fill(offset + length - 7 - 3, 4, 7, 9, ThumbRgb(2, version));
  return p;
}

TEST(ScrollBarDraw, BothOrientationsPieceByPiece) {
  for (bool vertical : {true, false}) {
    BarScreen s(vertical);
    AddScrollPictures(s.h, vertical);
    if (vertical) {
      s.bar->SetPicture("Rail_H5", 100, 100, 17, 200, true, 0, 0, 17, 48);
      s.bar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
    } else {
      s.bar->SetPicture("Rail_H5", 100, 100, 200, 17, true, 0, 0, 48, 17);
      s.bar->SetThumbPicture("bar_H4", 0, 0, 21, 9);
    }
    s.bar->SetEdgeSizes(7, 16);
    s.bar->ThumbInset = 3;
    s.bar->SetRange(30, 10);
    s.bar->SetPosition(10);
    const char* name = vertical ? "vertical" : "horizontal";

    s.h.ClearScreen(kBackground);
    s.Hover(400, 300);
    EXPECT_EQ(s.h.Differences(PaintScrollBar(vertical, {100, 100}, 67, 66, 0)), "") << name;

    // The mouse on the thumb: the hover version, in the same pass.
    s.h.ClearScreen(kBackground);
    s.Hover(vertical ? 105 : 180, vertical ? 180 : 105);
    EXPECT_EQ(s.h.Differences(PaintScrollBar(vertical, {100, 100}, 67, 66, 1)), "") << name;
  }
}

}  // namespace

}  // namespace scrollbar_test
