// Buttons: the click only from a press that began on the button, the state rows of both
// kinds, captions, icons, the toggle mode, the frame animation and the click from code.
#include <gtest/gtest.h>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "skin_fixture.h"
#include "ui/picture_button.h"

namespace button_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using ui_test::Log;

constexpr uint16_t kBackground = 0x0841;

// A window with one button of class T at (100, 100) of 60 x 24, counting its clicks.
template <class T>
struct ButtonScreen {
  UIHarness h;
  Log log;
  ui_test::Form* window;
  T* button;
  int clicks = 0;
  int presses = 0;

  ButtonScreen() {
    window = &h.OpenWindow<ui_test::Form>({0, 0, 400, 300}, log, "window");
    window->quietFrames = true;
    button = TSe_GrBasic::Create<T>(*window);
    button->SetPosition(100, 100);
    button->SetSize(60, 24);
    button->PixelHit = false;
    button->OnMouseUp = [this] { ++clicks; };
    button->OnMouseDown = [this] { ++presses; };
  }
  void MoveTo(int32_t x, int32_t y) {
    h.Move(x, y);
    h.Frame();
  }
};

// The mouse's ways to and from a button, for both kinds.
template <class T>
void CheckClickRules() {
  struct Case {
    const char* what;
    TPoint press, release;
    bool frameAway;  // a frame passes with the mouse off the button before the release
    int clicks;
  };
  const Case cases[] = {
      {"press and release on the button", {110, 110}, {110, 110}, false, 1},
      {"press, leave, release", {110, 110}, {300, 250}, true, 0},
      {"press elsewhere, enter, release", {300, 250}, {110, 110}, false, 0},
  };
  for (const Case& c : cases) {
    ButtonScreen<T> s;
    s.MoveTo(c.press.X, c.press.Y);
    s.h.Press(kMouseLeft, c.press.X, c.press.Y, ssLeft);
    if (c.frameAway) {
      s.MoveTo(300, 250);
      EXPECT_EQ(s.button->ButtonState, 0) << c.what << ": the normal row while away";
    }
    s.MoveTo(c.release.X, c.release.Y);
    s.h.Release(kMouseLeft, c.release.X, c.release.Y);
    EXPECT_EQ(s.clicks, c.clicks) << c.what;
  }
}

TEST(ButtonClick, OnlyAPressThatBeganOnTheButtonClicks) {
  CheckClickRules<TSe_Button>();
  CheckClickRules<TSe_FixedButton>();
}

TEST(ButtonClick, RowsFollowThePressAndTheMouse) {
  ButtonScreen<TSe_Button> s;
  s.MoveTo(110, 110);
  EXPECT_EQ(s.button->ButtonState, 1);
  s.h.Press(kMouseLeft, 110, 110, ssLeft);
  EXPECT_EQ(s.button->ButtonState, 2);
  EXPECT_TRUE(s.button->PressedHere);
  s.h.Frame();
  EXPECT_EQ(s.button->ButtonState, 2);
  s.h.Release(kMouseLeft, 110, 110);
  EXPECT_EQ(s.button->ButtonState, 1);
  s.button->StayDown = true;
  s.MoveTo(300, 250);
  EXPECT_EQ(s.button->ButtonState, 2);
}

template <class T>
void CheckModalPress() {
  ButtonScreen<T> s;
  auto& modal = s.h.template OpenWindow<ui_test::Form>({500, 300, 600, 400}, s.log, "modal");
  s.h.ui.SetModalPanel(true, &modal);
  s.MoveTo(110, 110);
  EXPECT_EQ(s.button->ButtonState, 0);
  s.h.Press(kMouseLeft, 110, 110, ssLeft);
  EXPECT_EQ(s.presses, 1);
  EXPECT_EQ(s.h.sounds.size(), 1u);
  EXPECT_NE(s.button->ButtonState, 2);
  EXPECT_FALSE(s.button->PressedHere);
  s.h.Release(kMouseLeft, 110, 110);
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.h.ui.Forms.back(), &modal);
}

TEST(ButtonClick, UnderAModalPanelAPressOnAnotherWindowFiresEventsAndSoundNothingMore) {
  CheckModalPress<TSe_Button>();
  CheckModalPress<TSe_FixedButton>();
}

TEST(ButtonClick, DisabledButtons) {
  ButtonScreen<TSe_Button> skinned;
  skinned.button->Enabled = false;
  skinned.MoveTo(110, 110);
  skinned.h.LeftClick(110, 110);
  EXPECT_EQ(skinned.presses, 0);
  EXPECT_EQ(skinned.clicks, 0);

  // A disabled fixed button still fires its press events, but never clicks.
  ButtonScreen<TSe_FixedButton> fixed;
  fixed.button->Enabled = false;
  fixed.MoveTo(110, 110);
  fixed.h.LeftClick(110, 110);
  EXPECT_EQ(fixed.presses, 1);
  EXPECT_EQ(fixed.clicks, 0);
}

TEST(ButtonDraw, SkinRowsCaptionAndIconRows) {
  ButtonScreen<TSe_Button> s;
  ui_test::SkinShape shape;
  shape.left = shape.top = shape.right = shape.bottom = 4;
  ui_test::AddSkin(s.h, "skin", shape);
  // An icon of three 8 x 6 rows in three colours.
  const uint32_t iconRgb[3] = {0x903010, 0x109030, 0x301090};
  std::vector<uint32_t> icon;
  for (uint32_t rgb : iconRgb) icon.insert(icon.end(), 8 * 6, rgb);
  s.h.AddPicture("icon", 8, 18, icon);
  s.button->SetPicture("skin", 100, 100, 60, 24, true, 0, 0, 30, 30);
  s.button->PixelHit = false;
  s.button->SetIconEx("icon", 0, 0, 8, 6, true);

  const auto expectRow = [&](int row, int iconRow, const char* what) {
    Painting expected({100, 100, 160, 124}, kBackground);
    ui_test::PaintNineSlice(expected, shape, row, 100, 100, 60, 24);
    expected.Fill(Bounds(126, 109, 8, 6), UIHarness::PixelOf(iconRgb[iconRow]));
    EXPECT_EQ(s.h.Differences(expected), "") << what;
  };
  s.h.ClearScreen(kBackground);
  s.MoveTo(300, 250);
  expectRow(0, 0, "normal");
  s.MoveTo(110, 110);  // the hover row is drawn from the next pass on
  s.h.ClearScreen(kBackground);
  s.h.Frame();
  expectRow(1, 1, "hover");
  s.h.Press(kMouseLeft, 110, 110, ssLeft);
  s.h.ClearScreen(kBackground);
  s.h.Frame();
  expectRow(2, 2, "pressed");
  s.button->IconDown = true;
  s.h.Release(kMouseLeft, 110, 110);
  s.h.ClearScreen(kBackground);
  s.h.Frame();
  expectRow(1, 2, "icon held down");
}

TEST(ButtonDraw, ACaptionWiderThanItsButtonStartsLeftOfIt) {
  ButtonScreen<TSe_Button> s;
  s.button->SetSize(40, 24);
  s.button->TextStyle = 0;
  s.button->SetCaption("ABCDEFGHIJ");  // 80 pixels in 8-pixel cells
  EXPECT_EQ(s.button->CaptionX, 100 + (40 - 80) / 2);
  EXPECT_EQ(s.button->CaptionY, 100 + (24 - 15) / 2);
  s.h.ClearScreen(kBackground);
  s.MoveTo(300, 250);
  // The block glyphs of the first characters lie left of the button, in the text colour.
  EXPECT_EQ(s.h.Pixel(81, 105), 0xFFFF);
  EXPECT_EQ(s.h.Pixel(79, 105), kBackground);

  s.button->SetFontSize(2);
  EXPECT_EQ(s.button->CharWidth, 12);
  EXPECT_EQ(s.button->CharHeight, 24);
  s.button->SetFontSize(7);
  EXPECT_EQ(s.button->CharWidth, 12);
  EXPECT_EQ(s.button->FontSize, 7);
}

// A fixed button with a three-row picture strip of 20 x 10 rows in three colours.
struct FixedStrip : ButtonScreen<TSe_FixedButton> {
  const uint32_t rows[3] = {0x802020, 0x208020, 0x202080};
  FixedStrip() {
    std::vector<uint32_t> strip;
    for (uint32_t rgb : rows) strip.insert(strip.end(), 20 * 10, rgb);
    h.AddPicture("strip", 20, 30, strip);
    button->SetPicture("strip", 100, 100, 20, 10, true, 0, 0, 20, 10);
    button->PixelHit = false;
  }
  uint16_t Shown() const { return h.Pixel(105, 105); }
  uint16_t Row(int r) const { return UIHarness::PixelOf(rows[r]); }
};

TEST(FixedButton, ToggleDownIsDrawnPressedWithTheMouseAway) {
  FixedStrip s;
  s.button->SetToggleMode(1);
  s.button->SetToggleMode(2);
  EXPECT_EQ(s.button->ToggleMode, 1);
  s.MoveTo(105, 105);
  EXPECT_EQ(s.Shown(), s.Row(1));
  s.h.LeftClick(105, 105);
  EXPECT_TRUE(s.button->Down);
  s.MoveTo(300, 250);
  EXPECT_EQ(s.button->ButtonState, 2);
  EXPECT_EQ(s.Shown(), s.Row(2));
  s.MoveTo(105, 105);
  s.h.LeftClick(105, 105);
  EXPECT_FALSE(s.button->Down);
  s.MoveTo(300, 250);
  EXPECT_EQ(s.Shown(), s.Row(0));
}

TEST(FixedButton, AButtonWithAnIconKeepsItsRowAway) {
  FixedStrip s;
  s.h.AddSolidPicture("icon", 4, 12, 0x505050);
  s.button->IconIndex = s.h.pictures.GetPicIndex("icon");
  s.button->IconWidth = 4;
  s.button->IconHeight = 4;
  s.MoveTo(105, 105);
  s.MoveTo(300, 250);
  EXPECT_EQ(s.button->ButtonState, 1);
}

TEST(FixedButton, AnimationFramesAndTheirLoop) {
  FixedStrip s;
  // Five 20 x 32 frames, each its own colour.
  std::vector<uint32_t> film;
  for (uint32_t f = 0; f < 5; ++f) film.insert(film.end(), 20 * 32, 0x101010 * (f + 3));
  s.h.AddPicture("film", 20, 160, film);
  s.button->SetAnimation("film", 0, 0, 20, 32, 0, 0, 9);
  EXPECT_EQ(s.button->AnimFrameCount, 5);
  EXPECT_EQ(s.button->AnimFirstFrame, 1);
  EXPECT_EQ(s.button->AnimLastFrame, 5);
  EXPECT_FALSE(s.button->Animating);

  s.button->StartAnimation();
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    s.h.Frame();
    frames.push_back(s.button->AnimFrame);
  }
  // An interval of 0: one step every pass, looping over 1 to 5.
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 1, 2, 3}));
  EXPECT_EQ(s.Shown(), UIHarness::PixelOf(0x101010 * (3 + 2)));

  // 100 ms a frame at 30 ms a pass: a step once at least 100 ms have passed.
  s.button->SetAnimation("film", 0, 0, 20, 32, 100, 2, 3);
  s.button->StartAnimation();
  frames.clear();
  for (int i = 0; i < 9; ++i) {
    s.h.Frame();
    frames.push_back(s.button->AnimFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 2, 2, 3, 3, 3, 3, 2, 2}));

  s.button->StopAnimation();
  s.h.Frame();
  EXPECT_EQ(s.Shown(), s.Row(0));

  // A last frame below the first is raised to it; a missing picture clears the animation.
  s.button->SetAnimation("film", 0, 0, 20, 32, 0, 4, 2);
  EXPECT_EQ(s.button->AnimLastFrame, 4);
  s.button->SetAnimation("no film", 0, 0, 20, 32, 0, 1, 2);
  EXPECT_EQ(s.button->AnimPicIndex, -1);
  EXPECT_EQ(s.button->AnimFrameCount, 0);
  s.button->SetAnimation("film", 0, 0, 20, 0, 0, 1, 2);
  EXPECT_EQ(s.button->AnimFrameCount, 0);
}

TEST(FixedButton, ClickFromCode) {
  FixedStrip s;
  int tags = 0;
  s.button->Tag = 7;
  s.button->OnMouseUpTag = [&tags](int32_t tag) { tags += tag; };
  s.button->SetToggleMode(1);
  s.button->ClickFromCode();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(tags, 7);
  EXPECT_EQ(s.button->ButtonState, 2);
  EXPECT_FALSE(s.button->Down);
  EXPECT_TRUE(s.h.sounds.empty());

  s.button->Enabled = false;
  s.button->ClickFromCode();
  s.button->Enabled = true;
  s.window->Hide();
  s.button->ClickFromCode();
  EXPECT_EQ(s.clicks, 1);
}

// The windows' shared picture button: placed and sized as asked, its picture's rows follow
// the mouse, the click runs on the release, the hint shows only when one is given.
TEST(PictureButton, ShowsItsRowsAndRunsItsClick) {
  UIHarness h;
  Log log;
  auto& window = h.OpenWindow<ui_test::Form>({0, 0, 400, 300}, log, "window");
  window.quietFrames = true;
  const uint32_t rows[3] = {0x802020, 0x208020, 0x202080};
  std::vector<uint32_t> strip;
  for (uint32_t rgb : rows) strip.insert(strip.end(), 20 * 10, rgb);
  h.AddPicture("strip", 20, 30, strip);
  int clicks = 0;
  TSe_FixedButton* button = MakePictureButton(
      window, "strip", 100, 100, 20, 10, [&clicks] { ++clicks; }, "hint");
  TSe_FixedButton* plain = MakePictureButton(window, "strip", 200, 100, 20, 10);
  EXPECT_EQ(button->Parent, &window);
  EXPECT_EQ((TRect{button->Left, button->Top, button->Width, button->Height}),
            (TRect{100, 100, 20, 10}));
  EXPECT_EQ(button->PicIndex, h.pictures.GetPicIndex("strip"));
  EXPECT_TRUE(button->HasHint);
  EXPECT_EQ(button->Hint, "hint");
  EXPECT_FALSE(plain->HasHint);
  EXPECT_FALSE(plain->OnMouseUp);

  h.Move(300, 250);
  h.Frame();
  EXPECT_EQ(h.Pixel(105, 105), UIHarness::PixelOf(rows[0]));
  h.Move(105, 105);
  h.Frame();
  EXPECT_EQ(h.Pixel(105, 105), UIHarness::PixelOf(rows[1]));
  h.Press(kMouseLeft, 105, 105, ssLeft);
  h.Frame();
  EXPECT_EQ(h.Pixel(105, 105), UIHarness::PixelOf(rows[2]));
  h.Release(kMouseLeft, 105, 105);
  EXPECT_EQ(clicks, 1);
  h.Move(205, 105);
  h.Frame();
  h.LeftClick(205, 105);  // the plain button has no click of its own
  EXPECT_EQ(clicks, 1);
}

}  // namespace

}  // namespace button_test
