// The input router: which widget each mouse, wheel, key and character event reaches, and
// whether the user interface took a press.
#include <gtest/gtest.h>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "support/big5_literal.h"

namespace router_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

// A window at (100, 100) of 300 x 200 with a list (a component), a picture label (a plain
// widget), a scroll bar and an editor on it.
struct Screen {
  UIHarness h;
  Log log;
  ui_test::Form* window;
  ui_test::Component* list;
  ui_test::Widget* label;
  ui_test::ScrollBar* bar;
  ui_test::Editor* editor;

  Screen() {
    window = &h.AddWindow<ui_test::Form>(log, "window");
    window->SetPosition(100, 100);
    window->SetSize(300, 200);
    // Without a skin the window is hit by its rectangle only when it is not pixel-tested.
    window->PixelHit = false;
    window->quietFrames = true;
    list = Place<ui_test::Component>("list", {10, 10, 110, 110});
    label = Place<ui_test::Widget>("label", {120, 10, 170, 30});
    bar = Place<ui_test::ScrollBar>("bar", {110, 10, 120, 110});
    editor = Place<ui_test::Editor>("editor", {10, 150, 210, 170});
    window->Show();
    log.clear();
  }

  template <class T>
  T* Place(const std::string& id, TRect r) {
    auto* w = TSe_GrBasic::Create<T>(*window, log, id);
    // Without skins, panels are hit by their rectangle only when not pixel-tested.
    w->PixelHit = false;
    w->SetPosition(r.Left, r.Top);
    w->SetSize(r.Right - r.Left, r.Bottom - r.Top);
    w->quietFrames = true;
    return w;
  }

  // Moves the mouse and lets a frame find what lies under it.
  void Hover(int32_t x, int32_t y, TShiftState shift = 0) {
    h.Move(x, y, shift);
    h.Frame();
  }
};

TEST(Router, ScriptedSequenceReachesTheRightWidgets) {
  Screen s;
  s.Hover(150, 150);  // over the list
  EXPECT_EQ(s.h.input.FStopObject, s.list);
  s.log.clear();

  EXPECT_TRUE(s.h.Press(kMouseLeft, 150, 150, ssLeft));
  s.h.Release(kMouseLeft, 150, 150);
  s.h.Key(40);
  s.h.KeyRelease(40);
  s.h.Type("x");
  EXPECT_FALSE(s.h.Wheel(false));
  // A press on a component brings its window to the top.
  EXPECT_EQ(s.log, (Log{"list.SetActive(0)", "list.MouseDown", "window.SetActive(1)",
                        "list.MouseUp", "list.KeyDown:40", "list.KeyUp:40", "list.WheelDown"}));

  // Over nothing: the world gets the press.
  s.Hover(700, 500);
  EXPECT_EQ(s.h.input.FStopObject, nullptr);
  EXPECT_FALSE(s.h.Press(kMouseLeft, 700, 500, ssLeft));
  EXPECT_EQ(s.h.input.FFocusedObject, nullptr);
}

TEST(Router, PressResultsByButtonAndTarget) {
  struct Case {
    const char* what;
    TPoint at;
    int button;
    bool probe;
    bool taken;
    Log calls;
  };
  const Case cases[] = {
      {"left on a plain picture widget", {230, 115}, kMouseLeft, false, true, {}},
      {"left on a component",
       {150, 150},
       kMouseLeft,
       false,
       true,
       {"list.SetActive(0)", "list.MouseDown", "window.SetActive(1)"}},
      {"probe on a component", {150, 150}, kMouseLeft, true, true, {}},
      {"right on a component",
       {150, 150},
       kMouseRight,
       false,
       true,
       {"list.RightMouseDown", "window.SetActive(1)"}},
      {"right probe", {150, 150}, kMouseRight, true, true, {}},
      {"right on nothing", {700, 500}, kMouseRight, false, false, {}},
      {"middle on a component", {150, 150}, kMouseMiddle, false, false, {}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.h.input.FFocusedObject = s.editor;
    s.Hover(c.at.X, c.at.Y);
    s.log.clear();
    EXPECT_EQ(s.h.input.MouseDown(c.button, 0, c.at.X, c.at.Y, c.probe), c.taken) << c.what;
    EXPECT_EQ(s.log, c.calls) << c.what;
    // Every press moves the focus to what lies under the mouse (or clears it).
    EXPECT_EQ(s.h.input.FFocusedObject, s.h.input.FStopObject) << c.what;
  }
}

// A plain widget of a ground class (a stall sign, a home pillar, a furniture utensil).
class GroundWidget : public ui_test::Widget {
 public:
  using ui_test::Widget::Widget;
  bool IsGroundPressTarget() const override { return true; }
};

TEST(Router, GroundPressTargetsGetTheirOwnPress) {
  Screen s;
  auto* stall = s.Place<GroundWidget>("stall", {220, 150, 260, 170});
  s.Hover(330, 255);
  s.log.clear();
  EXPECT_TRUE(s.h.Press(kMouseLeft, 330, 255, ssLeft));
  EXPECT_EQ(s.log, (Log{"stall.MouseDown"}));
  EXPECT_EQ(s.h.input.FFocusedObject, stall);
}

TEST(Router, WheelGoesToTheLastPressedComponentNotTheOneUnderTheMouse) {
  Screen s;
  // Nothing pressed yet: the list under the mouse gets nothing.
  s.Hover(150, 150);
  s.log.clear();
  s.h.Wheel(true);
  EXPECT_TRUE(s.log.empty());

  s.Hover(150, 260);
  s.h.Press(kMouseLeft, 150, 260, ssLeft);
  s.Hover(150, 150);
  s.log.clear();
  s.h.Wheel(true);
  EXPECT_EQ(s.log, (Log{"editor.WheelUp"}));

  // A plain widget with the focus is no component: nowhere.
  s.Hover(230, 115);
  s.h.Press(kMouseLeft, 230, 115, ssLeft);
  s.log.clear();
  s.h.Wheel(false);
  EXPECT_TRUE(s.log.empty());
}

TEST(Router, ScrollBarKeepsThePressWhileTheMouseMovesOutside) {
  Screen s;
  s.Hover(215, 150);
  EXPECT_EQ(s.h.input.FStopObject, s.bar);
  s.h.Press(kMouseLeft, 215, 150, ssLeft);
  EXPECT_EQ(s.h.input.FStayObject, s.bar);

  s.log.clear();
  s.Hover(150, 150, ssLeft);
  s.h.Move(150, 160, ssLeft);
  EXPECT_EQ(s.log, (Log{"bar.MouseMove", "list.MouseMove", "bar.MouseMoveOutside"}));

  s.log.clear();
  s.h.Release(kMouseLeft, 150, 160);
  EXPECT_EQ(s.log, (Log{"list.MouseUp", "bar.MouseUpOutside"}));
  EXPECT_EQ(s.h.input.FStayObject, nullptr);

  // A move without any button or key held drops the bar.
  s.Hover(215, 150);
  s.h.Press(kMouseLeft, 215, 150, ssLeft);
  s.Hover(150, 150, ssLeft);
  s.log.clear();
  s.h.Move(151, 150, ssShift);
  EXPECT_EQ(s.h.input.FStayObject, s.bar);
  s.h.Move(152, 150, 0);
  EXPECT_EQ(s.log, (Log{"list.MouseMove", "bar.MouseMoveOutside", "list.MouseMove",
                        "bar.MouseMoveOutside"}));
  EXPECT_EQ(s.h.input.FStayObject, nullptr);

  // A right release outside gives the right variant.
  s.Hover(215, 150);
  s.h.Press(kMouseLeft, 215, 150, ssLeft);
  s.Hover(150, 150, ssLeft);
  s.log.clear();
  s.h.Release(kMouseRight, 150, 150);
  EXPECT_EQ(s.log, (Log{"list.RightMouseUp", "bar.RightMouseUpOutside"}));
}

TEST(Router, CharactersReachOnlyEditorsAndMemos) {
  Screen s;
  auto* memo = s.Place<ui_test::Memo>("memo", {220, 40, 290, 140});
  s.Hover(150, 260);
  s.h.Press(kMouseLeft, 150, 260, ssLeft);
  s.log.clear();
  // A double-byte character arrives as two calls, lead byte first.
  s.h.Type("一"_b5);
  s.h.input.CharInput(0x141);  // only the low byte counts
  EXPECT_EQ(s.log, (Log{"editor.Char:164", "editor.Char:64", "editor.Char:65"}));

  s.h.input.SetFocusObject(memo);
  s.log.clear();
  s.h.Type("a");
  EXPECT_EQ(s.log, (Log{"memo.Char:97"}));

  s.h.input.SetFocusObject(s.list);
  s.log.clear();
  s.h.Type("a");
  EXPECT_TRUE(s.log.empty());
}

class DragItem : public ui_test::Widget {
 public:
  using ui_test::Widget::Widget;
  bool IsDragItem() const override { return true; }
};

TEST(Router, DragItemFollowsTheMouseAndIsDropped) {
  Screen s;
  ui_test::Widget other(s.log, "other");
  other.Dragging = true;
  DragItem drag(s.log, "drag");
  s.Hover(700, 500);
  s.log.clear();

  // Not the item subsystem's drag item, or not dragging: not moved; dropped all the same.
  s.h.input.DragObject = &other;
  s.h.Move(701, 500);
  s.h.Release(kMouseLeft, 701, 500);
  s.h.input.DragObject = &drag;
  s.h.Move(702, 500);
  drag.Dragging = true;
  s.h.Move(703, 500);
  s.h.Release(kMouseLeft, 703, 500);
  s.h.Release(kMouseRight, 703, 500);
  EXPECT_EQ(s.log, (Log{"other.MouseUp", "drag.MouseMove", "drag.MouseUp"}));
}

TEST(Router, ClickDoubleClickAndFailingMoves) {
  Screen s;
  s.Hover(150, 150);
  s.log.clear();
  s.h.input.Click();
  s.h.input.DblClick();
  s.list->throwOnMove = true;
  s.h.Move(151, 150);
  EXPECT_EQ(s.log, (Log{"list.Click", "list.DblClick", "list.MouseMove"}));
  EXPECT_EQ(s.h.input.GetMousePos(), (TPoint{151, 150}));

  s.Hover(700, 500);
  s.log.clear();
  s.h.input.Click();
  s.h.input.DblClick();
  EXPECT_TRUE(s.log.empty());
}

}  // namespace

}  // namespace router_test
