// The furniture adjust tool's window: its buttons on the screen, the turn that closes it
// once the request went out, the decoration-mode toggle, the step counter on its button and
// the local clearing of every pillar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "housing/FurAdjustForm.h"
#include "housing/PillarManage.h"
#include "housing/housing_fixture.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

// Clicks the furniture adjust tool through the test harness and reads the outcome from the window,
// UtensilManage, the pillar manager, the notices and the list of sent messages. The fixture makes
// the player the owner of the home, gives the buttons pictures and shows the window last. The
// pillar manager is reached through a function and outlives a test, so its pillars and mode are
// reset both before and after each one.
class FurAdjustWindowTest : public HomeTest {
 protected:
  FurAdjustWindowTest() {
    items.Load(FurnitureTable({Furniture(39063, 1, 1, 1, 0, 9030, 9031)}));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
    for (const char* name : {"Btn_Close_s_1", "btn_Rotate_1", "btn_Gather_1", "btn_Module_1"})
      h.AddSolidPicture(name, 56, 20, 0x808080);
    h.AddSolidPicture("form_module_1", 223, 223, 0x404040);
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
    window.Show();
  }
  ~FurAdjustWindowTest() override {
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
  }
  TRE_FurAdjust& window = h.AddWindow<TRE_FurAdjust>();
};

TEST_F(FurAdjustWindowTest, TheModeButtonsSetThePillarModes) {
  EXPECT_EQ(window.Left, 800 - 185);
  EXPECT_EQ(window.Top, 600 - 260);
  struct Row {
    int32_t y;
    uint8_t mode;
  };
  // The fixture already starts in kNoMode, so that row comes last: by then the mode is kMoveMode
  // and the button has to change it.
  for (const Row& r : std::vector<Row>{{130, TPillarManage::kAddMode},
                                       {150, TPillarManage::kRemoveMode},
                                       {170, TPillarManage::kMoveMode},
                                       {110, TPillarManage::kNoMode}}) {
    // Five pixels in from a button's corner; the rows lie 20 apart, the height of the pictures, so
    // a click meets one button only.
    h.ClickAt(window.Left + 76 + 5, window.Top + r.y + 5);
    EXPECT_EQ(PillarManage().Mode, r.mode) << r.y;
  }
}

TEST_F(FurAdjustWindowTest, TheToggleTheStepsAndTheLocalClearing) {
  h.ClickOn(*window.ModeButton);
  EXPECT_EQ(UtensilManage.ToolToggle, 1);
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kMoveMode);
  EXPECT_EQ(LastNotice().Text, "裝潢模式"_b5);
  h.ClickOn(*window.ModeButton);
  EXPECT_EQ(UtensilManage.ToolToggle, 0);
  EXPECT_EQ(PillarManage().Mode, TPillarManage::kMoveMode) << "the pillar mode stays";
  EXPECT_EQ(LastNotice().Text, "一般模式"_b5);

  std::vector<std::string> captions;
  for (int i = 0; i < 5; ++i) {
    h.ClickOn(*window.StepButton);
    captions.push_back(window.StepButton->Caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"1", "2", "3", "4", "1"}));
  EXPECT_EQ(UtensilManage.ToolUsed, 1);

  // One pillar for each value of the last argument, so a clearing that covered just one of them
  // would fail below.
  ASSERT_TRUE(PillarManage().PlacePillar(3, 3, 0));
  ASSERT_TRUE(PillarManage().PlacePillar(4, 20, 1));
  sent.clear();
  h.ClickOn(*window.SendDataButton);
  EXPECT_FALSE(PillarManage().HasPillar(3, 3, 0));
  EXPECT_FALSE(PillarManage().HasPillar(4, 20, 1));
  EXPECT_TRUE(sent.empty()) << "nothing goes to the server";
}

TEST_F(FurAdjustWindowTest, TheTurnClosesTheToolOnlyWhenItsRequestWentOut) {
  UtensilManage.AddUtensil(Piece(kSofa, 36, 36, 1, 1), 5, 0);
  UtensilManage.SelectedSlot = UtensilManage.FindByNumber(5);
  // The refusal is tried first, because the accepted turn hides the window and its button with it.
  UtensilManage.OwnerId = kOwner + 1;
  h.ClickOn(*window.RotateButton);
  EXPECT_TRUE(window.Visible) << "refused in another player's home";
  UtensilManage.OwnerId = kOwner;
  h.ClickOn(*window.RotateButton);
  EXPECT_EQ(
      sent,
      (std::vector<std::string>{HexBytes("3E 03 05 00 24 00 00 00 24 00 00 00 01 00 00 00 00")}));
  EXPECT_FALSE(window.Visible);
}

}  // namespace
}  // namespace housing_testing
