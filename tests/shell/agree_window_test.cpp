// The in-game agreement window on the toolkit: where its title, memo, frame, bar and two
// close buttons lie, what the screen shows there, how the bar follows the text and how it
// is put away and toggled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "shell/DZ_Agree.h"
#include "support/big5_literal.h"

namespace agree_window_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;

constexpr uint32_t kSkinRgb = 0x204060;
constexpr uint32_t kPanelRgb = 0x406080;
constexpr uint32_t kRailRgb = 0x808000;
constexpr uint32_t kThumbRgb = 0xC0C0C0;
constexpr uint32_t kCornerRgb = 0xC00000;
constexpr uint32_t kButtonRgb = 0x0000C0;
constexpr int32_t kLeft = 100;
constexpr int32_t kTop = 80;

std::string Record(std::string_view text) {
  std::string bytes(1, static_cast<char>(text.size()));
  for (const char c : text) bytes += static_cast<char>(c ^ kDefaultAgreeKey);
  return bytes;
}

// The window with its pictures as solid blocks, shown at (kLeft, kTop), over
// txt\Agree1.dat with `lines` lines.
class AgreeWindowTest : public ::testing::Test {
 protected:
  void Open(int lines) {
    std::string file;
    for (int i = 1; i <= lines; ++i) {
      file += Record("line " + std::to_string(i));
      if (i == 2) file += Record("");  // an empty line is left out
    }
    folder.Write("txt/Agree1.dat", file);
    h.AddSolidPicture("form_module", 200, 180, kSkinRgb);
    h.AddSolidPicture("panel10", 50, 50, kPanelRgb);
    h.AddSolidPicture("rail_H4", 13, 152, kRailRgb);
    h.AddSolidPicture("bar_H4", 27, 100, kThumbRgb);
    h.AddSolidPicture("Btn_Close_s_1", 17, 51, kCornerRgb);
    h.AddSolidPicture("btn_module_1", 70, 75, kButtonRgb);
    window = &h.AddWindow<Tft_Agree>();
    ft_Agree = window;
    window->SetPosition(kLeft, kTop);
    window->Show();
  }
  void TearDown() override { ft_Agree = nullptr; }

  testing_support::TempFolder folder{true};
  UIHarness h;
  Tft_Agree* window = nullptr;
};

TEST_F(AgreeWindowTest, ItsPartsLieWhereTheWindowPlacesThem) {
  Open(3);
  struct Case {
    const char* what;
    const TSe_GrBasic* widget;
    TRect rect;  // in the window
  };
  const std::vector<Case> cases = {
      // The title's width is 8 pixels a byte, centred.
      {"title", window->TitleMemo, {193, 5, 257, 25}},
      {"body", window->BodyMemo, {25, 40, 425, 240}},
      {"bar", window->ScrollBar, {425, 35, 434, 240}},
      {"corner close", window->CornerClose, {425, 5, 442, 22}},
      {"panel", window->Panel, {20, 35, 420, 240}},
      // 60 wide, centred.
      {"close", window->CloseButton, {195, 265, 255, 290}},
  };
  for (const Case& c : cases) {
    const TSe_GrBasic& w = *c.widget;
    EXPECT_EQ(testing_support::RectText({w.Left, w.Top, w.Left + w.Width, w.Top + w.Height}),
              testing_support::RectText(c.rect))
        << c.what;
  }
  EXPECT_EQ(window->Width, 450);
  EXPECT_EQ(window->Height, 300);
  EXPECT_EQ(window->TitleMemo->Lines, std::vector<std::string>{"使用合約"_b5});
  EXPECT_EQ(window->BodyMemo->Lines, (std::vector<std::string>{"line 1", "line 2", "line 3"}));
  EXPECT_TRUE(window->BodyMemo->ReadOnly);
  EXPECT_EQ(window->TitleMemo->TextColor, 0x0015);
  EXPECT_EQ(window->BodyMemo->TextColor, 0xFFE0);
  EXPECT_EQ(window->CloseButton->Caption, "關閉"_b5);
  EXPECT_EQ(window->CloseButton->TextColor, 0xFFFF);

  // On the screen: the frame under the memo, the rail beside it, the two buttons, the skin
  // around them (places where no text is drawn).
  h.ClearScreen(0);
  h.Frame();
  const auto at = [&](int32_t x, int32_t y) { return h.Pixel(kLeft + x, kTop + y); };
  EXPECT_EQ(at(5, 295), UIHarness::PixelOf(kSkinRgb));
  EXPECT_EQ(at(21, 236), UIHarness::PixelOf(kPanelRgb));
  EXPECT_EQ(at(433, 20), UIHarness::PixelOf(kCornerRgb));
  EXPECT_EQ(at(197, 288), UIHarness::PixelOf(kButtonRgb));
  EXPECT_EQ(at(260, 288), UIHarness::PixelOf(kSkinRgb));
}

TEST_F(AgreeWindowTest, TheBarFollowsTheTextAndTheWheelScrollsIt) {
  Open(30);
  // 200 high in rows of 18: eleven rows shown of thirty.
  EXPECT_EQ(window->ScrollBar->Total, 30);
  EXPECT_EQ(window->ScrollBar->PageSize, window->BodyMemo->VisibleLines);
  // Clicked into, the text takes the wheel.
  h.ClickOn(*window->BodyMemo);
  h.Wheel(false);
  h.Frame();
  EXPECT_EQ(window->BodyMemo->TopLine, 1);
  EXPECT_EQ(window->ScrollBar->Position, 1);
  // The rail shows below the thumb, near the bar's end.
  h.ClearScreen(0);
  h.Frame();
  EXPECT_EQ(h.Pixel(kLeft + 427, kTop + 225), UIHarness::PixelOf(kRailRgb));
}

TEST_F(AgreeWindowTest, BothCloseButtonsPutItAway) {
  Open(3);
  h.ClickOn(*window->CornerClose);
  EXPECT_FALSE(window->Visible);
  window->Show();
  h.ClickOn(*window->CloseButton);
  EXPECT_FALSE(window->Visible);
}

// The opener shows and hides it for an account allowed staff feature 105 only.
TEST_F(AgreeWindowTest, TheOpenerTogglesItForStaffAccountsOnly) {
  Open(3);
  window->Hide();
  ToggleAgreeWindow(4500123);  // an ordinary role
  EXPECT_FALSE(window->Visible);
  ToggleAgreeWindow(5);  // a developer account
  EXPECT_TRUE(window->Visible);
  ToggleAgreeWindow(5);
  EXPECT_FALSE(window->Visible);
}

}  // namespace

}  // namespace agree_window_test
