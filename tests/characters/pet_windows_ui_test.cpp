// The pet inn and pet cage windows on the headless toolkit: their places on the screen, the
// lists and arrows by the mouse, and the refusals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/pet_fixture.h"
#include "common/ui_harness.h"
#include "support/big5_literal.h"

namespace pet_windows_ui_test {

namespace {

using testing_support::kInnPet;
using testing_support::kOtherPet;
using testing_support::ScopedGlobal;

class PetWindowsUiTest : public testing_support::PetTest {
 protected:
  PetWindowsUiTest() {
    for (const char* name :
         {"Btn_ArrowL_8", "Btn_ArrowR_8", "Btn_Close_1", "Btn_Close_s_1", "Btn_Close_S_1"})
      h_.AddSolidPicture(name, 60, 30, 0x808080);
    h_.AddSolidPicture("Form_Inn_1", 472, 476, 0x404040);
    h_.AddSolidPicture("Form_PetCage", 247, 249, 0x404040);
  }
  testing_support::UIHarness h_;
};

TEST_F(PetWindowsUiTest, InnWindowIsCentredAndDepositsThePetClickedInItsBodyList) {
  auto& inn = h_.AddWindow<TRe_InnForm>();
  ScopedGlobal<TRe_InnForm*> global(Re_InnForm, &inn);
  ListPet(1, kInnPet, "Rex");
  ListPet(2, kOtherPet, "Bo");
  inn.Show();
  h_.Frame();
  EXPECT_EQ(inn.Left, (800 - 472) / 2);
  EXPECT_EQ(inn.Top, (600 - 476) / 2);
  ASSERT_EQ(inn.BodyList.size(), 2u);
  // The second body row by the mouse, then the left arrow.
  h_.ClickAt(inn.Left + 244 + 10, inn.Top + 144 + 24 + 5);
  EXPECT_FALSE(inn.BodyList[0].Selected);
  EXPECT_TRUE(inn.BodyList[1].Selected);
  EXPECT_EQ(inn.Left, (800 - 472) / 2) << "a press on a list does not drag the window";
  h_.ClickAt(inn.Left + 200 + 5, inn.Top + 300 + 5);
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x1F\x03\x02", 3)});
  EXPECT_TRUE(inn.Busy);
  // While busy the other arrow does nothing.
  h_.ClickAt(inn.Left + 248 + 5, inn.Top + 300 + 5);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PetWindowsUiTest, CageWindowRefusesTheCurrentPetByItsRow) {
  auto& cage = h_.AddWindow<TNJ_PetCage>();
  ListPet(1, kInnPet, "Rex").PetKey = 1;
  player_->CurPetSlot = 1;
  cage.Show();
  h_.Frame();
  EXPECT_EQ(cage.Left, (800 - 247) / 2);
  EXPECT_EQ(cage.Top, (600 - 249) / 2);
  EXPECT_EQ(cage.RowSlots[1], 1);
  EXPECT_EQ(cage.RowSlots[2], 0);
  h_.ClickAt(cage.Left + 80, cage.Top + 37 + 27 + 5);
  ASSERT_FALSE(petNotices.empty());
  EXPECT_EQ(petNotices.back().Text, "寵物出戰中不能使用此道具"_b5);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(cage.Visible);
}

// Each listed pet has its small panel on its row; a pet that is not listed has its panel
// hidden. The panels are made once, one per pet slot and one per inn place.
TEST_F(PetWindowsUiTest, TheListedPetsShowTheirSmallPanelsOnTheirRows) {
  struct TMade {
    uint8_t Source;
    uint8_t Index;
    TSe_GrBasic* Panel;
  };
  std::vector<TMade> made;
  PetMessageNeighbours.MakePetPanel = [&made](TSe_GrBasic& owner, uint8_t source, uint8_t index) {
    auto* panel = TSe_GrBasic::Create<TSe_panel>(owner);
    made.push_back({source, index, panel});
    return static_cast<TSe_GrBasic*>(panel);
  };
  auto& inn = h_.AddWindow<TRe_InnForm>();
  ScopedGlobal<TRe_InnForm*> global(Re_InnForm, &inn);
  ASSERT_EQ(made.size(), 14u);
  EXPECT_EQ(made.front().Source, 0);
  EXPECT_EQ(made.back().Source, 2);
  EXPECT_EQ(made.back().Index, 10);
  // The pet of key 1 in slot 3, of key 2 in slot 1; inn places 4 and 9 full, listed first
  // and second.
  ListPet(3, kInnPet, "Rex").PetKey = 1;
  ListPet(1, kOtherPet, "Bo").PetKey = 2;
  Place(4, kInnPet);
  Place(9, kOtherPet);
  inn.Show();
  struct TRow {
    TSe_GrBasic* Panel;
    bool Visible;
    TPoint At;  // relative to the window
  };
  const TRow rows[] = {
      {inn.SlotPanels[3], true, {354, 144}},  {inn.SlotPanels[1], true, {354, 168}},
      {inn.SlotPanels[2], false, {}},         {inn.PlacePanels[4], true, {25, 380}},
      {inn.PlacePanels[9], true, {113, 380}}, {inn.PlacePanels[1], false, {}},
  };
  for (const TRow& row : rows) {
    ASSERT_NE(row.Panel, nullptr);
    EXPECT_EQ(row.Panel->Visible, row.Visible);
    if (row.Visible) {
      EXPECT_EQ((TPoint{row.Panel->Left, row.Panel->Top}), row.At);
    }
  }
  // A pet taken out of the list loses its panel on the next refresh.
  player_->InnRecords[9].NpcId = 0;
  inn.Refresh();
  EXPECT_FALSE(inn.PlacePanels[9]->Visible);

  made.clear();
  auto& cage = h_.AddWindow<TNJ_PetCage>();
  ASSERT_EQ(made.size(), 4u);
  cage.Show();
  h_.Frame();
  EXPECT_TRUE(cage.SlotPanels[3]->Visible);
  EXPECT_EQ(cage.SlotPanels[3]->Top, 37 + 27);
  EXPECT_EQ(cage.SlotPanels[1]->Top, 2 * 37 + 27);
  EXPECT_FALSE(cage.SlotPanels[2]->Visible);
}

}  // namespace

}  // namespace pet_windows_ui_test
