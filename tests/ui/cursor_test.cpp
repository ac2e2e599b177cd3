// The mouse objects and the cursor: which screen cursor each kind selects, the kind of the
// widget under the mouse against the game's, the frozen cursor while a button is held, the
// scene-ready rule, the repeat timer, and the cursor files read into the screen cursor table.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/recording_widgets.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "uipics/toolkit_pictures.h"

namespace cursor_test {

namespace {

using testing_support::TempFolder;
using testing_support::UIHarness;
using ui_test::Log;

// A window (cursor kind 0) at (0, 0) of 400 x 300 with a button (kind 2) at (100, 100).
struct CursorScreen {
  UIHarness h;
  Log log;
  ui_test::Form* window;
  TSe_Button* button;
  bool heldWalk = false;

  CursorScreen() {
    window = &h.OpenWindow<ui_test::Form>({0, 0, 400, 300}, log, "window");
    window->quietFrames = true;
    button = TSe_GrBasic::Create<TSe_Button>(*window);
    button->SetPosition(100, 100);
    button->SetSize(60, 24);
    button->PixelHit = false;
    h.ui.Neighbours.HeldWalk = [this] { return heldWalk; };
  }
  // The cursor follows a change in the pass after it is chosen.
  int32_t ShownAt(int32_t x, int32_t y) {
    h.Move(x, y);
    h.Frame();
    h.Frame();
    return h.cursors.Selected();
  }
};

TEST(CursorKinds, EachKindSelectsItsScreenCursor) {
  struct Case {
    int32_t kind;
    bool heldWalk;
    int32_t shown;
  };
  // Over the world, from the cursor 2 of a kind-2 start.
  const Case cases[] = {{0, false, 12},  {0, true, 9},    {1, false, 1},   {8, false, 8},
                        {9, false, 2},   {12, false, 2},  {10, false, 10}, {13, false, 13},
                        {18, false, 18}, {99, false, 99}, {19, false, 2},  {-5, false, 2}};
  for (const Case& c : cases) {
    CursorScreen s;
    s.h.mouseInfo.SetCursorState(2);
    ASSERT_EQ(s.ShownAt(600, 500), 2);
    s.heldWalk = c.heldWalk;
    s.h.mouseInfo.SetCursorState(c.kind);
    EXPECT_EQ(s.ShownAt(600, 500), c.shown) << c.kind;
  }
}

TEST(CursorKinds, AKindWhoseNumberIsCurrentChangesNothing) {
  CursorScreen s;
  // The system's cursor (number 0) shows until a kind other than 0 is chosen.
  s.h.cursor.ChangeCursor(0);
  EXPECT_EQ(s.h.cursor.CurrentKind, 0);
  s.h.cursor.ChangeCursor(4);
  s.h.cursor.ChangeCursor(0);
  EXPECT_EQ(s.h.cursor.CurrentKind, 12);
  s.heldWalk = true;
  // Kind 0 is not the number 12, so held walking still switches to 9.
  s.h.cursor.ChangeCursor(0);
  EXPECT_EQ(s.h.cursor.CurrentKind, 9);
  s.h.cursor.ChangeCursor(9);
  EXPECT_EQ(s.h.cursor.CurrentKind, 9);
}

TEST(CursorHover, TheWidgetUnderTheMouseOverridesTheGamesKind) {
  CursorScreen s;
  s.h.mouseInfo.SetCursorState(5);
  EXPECT_EQ(s.ShownAt(110, 110), 2);  // the button: cursor4.ani
  EXPECT_TRUE(s.h.mouseInfo.HoverOverride);
  EXPECT_EQ(s.ShownAt(300, 250), 12);  // the window, kind 0
  EXPECT_EQ(s.ShownAt(600, 500), 5);   // the world: the game's kind again
  EXPECT_FALSE(s.h.mouseInfo.HoverOverride);

  // A plain picture widget shows the kind of the component it lies on.
  auto* picture = TSe_GrBasic::Create<TSe_GrBasic>(*s.button);
  picture->SetSize(10, 10);
  EXPECT_EQ(s.ShownAt(101, 101), 2);
}

TEST(CursorHover, HomeFurnitureRules) {
  CursorScreen s;
  const TSe_GrBasic* occupied = nullptr;
  const TSe_GrBasic* ownersSeat = nullptr;
  s.h.ui.Neighbours.PlayerOccupiesUtensil = [&](const TSe_GrBasic* w) { return w == occupied; };
  s.h.ui.Neighbours.HomeOwnerOccupiesUtensil = [&](const TSe_GrBasic* w) {
    return w == ownersSeat;
  };
  s.h.mouseInfo.SetCursorState(5);
  ASSERT_EQ(s.ShownAt(600, 500), 5);
  occupied = s.button;
  EXPECT_EQ(s.ShownAt(110, 110), 5);  // kept as it was
  occupied = nullptr;
  ownersSeat = s.button;
  EXPECT_EQ(s.ShownAt(110, 110), 5);  // the game's kind
  EXPECT_FALSE(s.h.mouseInfo.HoverOverride);
}

TEST(CursorUpdate, FrozenWhileAButtonIsHeld) {
  CursorScreen s;
  s.h.mouseInfo.SetCursorState(5);
  ASSERT_EQ(s.ShownAt(110, 110), 2);
  s.h.Press(kMouseLeft, 110, 110, ssLeft);
  EXPECT_TRUE(s.h.mouseInfo.ButtonDown);
  EXPECT_EQ(s.ShownAt(600, 500), 2);
  s.h.Release(kMouseLeft, 600, 500);
  EXPECT_FALSE(s.h.mouseInfo.ButtonDown);
  EXPECT_EQ(s.ShownAt(600, 500), 5);
}

TEST(CursorUpdate, InTheGameNothingChangesBeforeTheSceneIsReady) {
  CursorScreen s;
  bool inGame = true;
  bool ready = false;
  s.h.ui.Neighbours.InGame = [&inGame] { return inGame; };
  s.h.ui.Neighbours.SceneReady = [&ready] { return ready; };
  EXPECT_EQ(s.ShownAt(110, 110), 0);
  ready = true;
  EXPECT_EQ(s.ShownAt(110, 110), 2);
  ready = false;
  inGame = false;
  EXPECT_EQ(s.ShownAt(600, 500), 12);
}

TEST(CursorUpdate, TurningAPreviewKeepsKind7) {
  CursorScreen s;
  bool turning = true;
  s.h.ui.Neighbours.PreviewTurning = [&turning] { return turning; };
  s.h.mouseInfo.SetCursorState(7);
  EXPECT_EQ(s.ShownAt(110, 110), 7);
  turning = false;
  EXPECT_EQ(s.ShownAt(110, 110), 2);
  s.h.mouseInfo.SetHoverCursor(-1);
  EXPECT_EQ(s.h.mouseInfo.HoverKind, 2);
}

TEST(MouseRepeat, DueAtMostOnceAnIntervalAndOnlyWhenStrictlyMorePassed) {
  UIHarness h;
  bool heldWalk = false;
  h.ui.Neighbours.HeldWalk = [&heldWalk] { return heldWalk; };
  TfMouse& mouse = h.walkMouse;
  h.clock.Advance(5000);
  EXPECT_FALSE(mouse.RepeatDue(400));

  mouse.HeldAt(10, 20, ssLeft);
  EXPECT_EQ(TPoint({mouse.MouseX, mouse.MouseY}), TPoint({10, 20}));
  h.clock.Advance(400);
  EXPECT_FALSE(mouse.RepeatDue(400));
  h.clock.Advance(1);
  EXPECT_TRUE(mouse.RepeatDue(400));
  EXPECT_FALSE(mouse.RepeatDue(400));
  h.clock.Advance(400);
  EXPECT_FALSE(mouse.RepeatDue(400));
  h.clock.Advance(1);
  EXPECT_TRUE(mouse.RepeatDue(400));

  mouse.Released(0);
  h.clock.Advance(1000);
  EXPECT_FALSE(mouse.RepeatDue(400));
  // Following the mouse without the button held repeats as well.
  heldWalk = true;
  EXPECT_TRUE(mouse.RepeatDue(400));
  EXPECT_FALSE(mouse.RepeatDue(400));
}

TEST(CursorFiles, LoadedIntoTheTableEachFileOnceAMissingOneLoggedOnce) {
  TempFolder folder(true);
  ASSERT_TRUE(uipics::WriteSampleCursors(folder.path()));
  const std::string title = platform::ApplicationTitle();
  platform::SetApplicationTitle("client");
  TErrorLog log;
  testing_support::ScopedGlobal useLog(ErrorLog, &log);
  std::filesystem::remove(folder.path() / "cursor" / "cursor4.ani");  // numbers 2 and 5
  folder.Write("cursor/cursor6.ani", "RIFF");                         // number 7, refused
  {
    UIHarness h;
    h.cursor.LoadCursors();
    for (int32_t n : {1, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 99}) {
      EXPECT_TRUE(h.cursors.Has(n)) << n;
    }
    for (int32_t n : {2, 5, 7}) EXPECT_FALSE(h.cursors.Has(n)) << n;
    // Screen cursor 12 is chosen while loading; the first pass shows the current number.
    EXPECT_EQ(h.cursors.Selected(), 12);
    h.Frame();
    EXPECT_EQ(h.cursors.Selected(), 0);
    h.mouseInfo.SetCursorState(3);
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.cursors.Selected(), 3);
    // The sample cursors step every 20 sixtieths.
    h.clock.Advance(333);
    h.Frame();
    EXPECT_EQ(h.cursors.CurrentFrame(), 1u);
  }
  useLog.Restore();
  platform::SetApplicationTitle(title);
  const std::string logged = folder.Read("ErrorLog/CLIENT-ErrLogs001.txt");
  EXPECT_NE(logged.find("cursor\\cursor4.ani: missing"), std::string::npos) << logged;
  EXPECT_NE(logged.find("cursor\\cursor6.ani: "), std::string::npos) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;
}

TEST(CursorFiles, TheCursorGivesTheArrowBackWhenItGoes) {
  platform::ScreenCursorTable table;
  TMouseInfo mouse;
  TSe_UINeighbours neighbours;
  {
    Tjo_Cursor cursor(table, mouse, neighbours);
    cursor.ChangeCursor(4);
    cursor.Update();
    EXPECT_EQ(table.Selected(), 4);
  }
  EXPECT_EQ(table.Selected(), 0);
}

}  // namespace

}  // namespace cursor_test
