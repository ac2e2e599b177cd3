// The character window: its layout in the three display modes, the pages, the release
// handler of its bag and equipment cells with the requests each branch sends, the right
// click off an equipment cell, the ability points and their request 8/1.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_HumManage.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "equip_fixture.h"
#include "items/BagOperations.h"
#include "items/EquipNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"

namespace equip_form_test {

namespace {

using bag_fixture::kPotion;
using equip_fixture::kHat;
using equip_fixture::kSword;
using testing_support::ScopedGlobal;

// The worn pieces followed by the bag fixture's items, so that one table knows both. It returns a
// fresh vector, to which a test can append a record of its own before loading.
std::vector<TItemRecord> AllRecords() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  return r;
}

// The harness h_ is declared first and so destroyed last, after the guard that refers to the
// window. form_ merely points at the window added to h_.
class EquipFormTest : public equip_fixture::EquipTest {
 protected:
  EquipFormTest() {
    table_.Load(datwriters::MakeItemDat(AllRecords()));
    InstallBagOperationMessages(connect_);
    InstallEquipFormMessages(connect_);
    // The window lives on the toolkit's stack, so the player's mouse reaches it.
    form_ = &h_.AddWindow<TSe_EquipForm2>();
    form_->PixelHit = false;
    // Held through a pointer because the window exists only once the constructor's body has added
    // it, too late for a member initialiser.
    formGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, form_);
    form_->SetVisible(true);
  }

  // A drag from `from` released over `to` (none: the world), grabbed at (gx, gy).
  void Drop(TCY_EquipImage* from, TSe_GrBasic* to, int32_t gx = 5, int32_t gy = 5) {
    // Brings the cells up to date with what Put placed in the bag. Worn pieces are not part of
    // this step, so a test that drags one calls RefreshEquipCells first.
    form_->SyncFromBag();
    drag_.PickUp(from);
    // The grab point is written after the pick-up, so the handler sees the caller's values
    // whatever PickUp does to them.
    drag_.GrabX = gx;
    drag_.GrabY = gy;
    form_->DropHandler(drag_, to);
  }
  // Cells are indexed by bag slot, which counts from 1: Cells[1] is the top left cell. The
  // equipment cells likewise run from 1 to 6.
  TCY_EquipImage* BagCell(int slot) { return form_->Cells[static_cast<size_t>(slot)]; }
  TCY_EquipImage* EquipCell(int slot) { return form_->EquipCells[static_cast<size_t>(slot)]; }

  testing_support::UIHarness h_;
  TSe_DragItem drag_;
  TSe_EquipForm2* form_ = nullptr;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> formGlobal_;
  ScopedGlobal<TItemWindowNeighbours> windowSeams_{ItemWindowNeighbours, {}};
};

// Each case drags one cell onto another and compares the start of the last request. No server
// answer is played, so the bag stays as it was put: the last case still reports 4 units in slot 9,
// although the case before it asked to move one of them.
TEST_F(EquipFormTest, DropHandlerBranches) {
  Put(5, kSword, 1);
  Put(7, kPotion, 10);
  Put(9, kPotion, 4);
  Put(10, kHat, 1);
  Wear(player_, kHat);
  struct Case {
    const char* name;
    int from;          // bag slot, or -equipment slot
    int to;            // bag slot, -equipment slot, or 0 for the world
    std::string sent;  // the request's first bytes; empty: nothing sent
  };
  const std::vector<Case> cases = {
      {"same cell", 7, 7, ""},
      {"onto a different item", 7, 10, ""},
      {"onto equipment", 5, -3, Bytes({0x17, 0x0B, 0x05})},
      {"off equipment", -1, 11, Bytes({0x17, 0x0C, 0x01, 0x0B})},
      {"onto the same item moves one", 9, 7, Bytes({0x17, 0x0A, 0x09, 0x01, 0x07})},
      {"bag item onto the world", 9, 0, Bytes({0x17, 0x7C, 0x09, 0x04})},
  };
  for (const Case& c : cases) {
    sent_.clear();
    // The sign tells the two kinds of cell apart: 5 is bag slot 5, -3 is equipment slot 3. A
    // target of 0 becomes a null pointer, which the handler takes as the world.
    TCY_EquipImage* from = c.from > 0 ? BagCell(c.from) : EquipCell(-c.from);
    TSe_GrBasic* to = c.to > 0 ? BagCell(c.to) : (c.to < 0 ? EquipCell(-c.to) : nullptr);
    // Fills the equipment cells from the figure's worn pieces; without it the hat in slot 1 might
    // not be there to drag.
    form_->RefreshEquipCells();
    Drop(from, to);
    // The drag has to end in every branch, also where nothing is sent, or the item would stay on
    // the mouse.
    EXPECT_EQ(drag_.Source.get(), nullptr) << c.name;
    if (c.sent.empty()) {
      EXPECT_TRUE(sent_.empty()) << c.name << ": " << sent_.size();
    } else {
      // Must be an ASSERT: back() on an empty vector is undefined, so the test may not go on.
      ASSERT_FALSE(sent_.empty()) << c.name;
      EXPECT_EQ(sent_.back().substr(0, c.sent.size()), c.sent) << c.name;
    }
  }
}

// Cells lie 34 pixels apart, 5 to a row. A grab at (40, 40) is 40 / 34 = 1 column and 1 row into
// the item, so the head lies 1 + 5 = 6 slots before the cell under the mouse: 13 - 6 = 7. Slot 7
// is covered by the block itself, and the move is still requested.
TEST_F(EquipFormTest, GrabbedCellOfALargeItemLandsUnderTheMouse) {
  Put(1, bag_fixture::kBlock2x2, 1);
  // Grabbed at its lower right cell and released over cell 13: the head goes to slot 7.
  Drop(BagCell(1), BagCell(13), 40, 40);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0A, 0x01, 0x01, 0x07}));
  // A head that would lie before slot 1 sends nothing.
  sent_.clear();
  // 2 - 6 = -4, which is no bag slot.
  Drop(BagCell(1), BagCell(2), 40, 40);
  EXPECT_TRUE(sent_.empty());
}

// A cell grows to its item's size, n cells taking 34 * n - 2 pixels: the 2 x 3 block gives 66 by
// 100. The record of 255 x 255 is held to the whole grid of 5 by 10 cells, not to the room left
// beside slot 20. The block must reach the grid as well: its far corner is slot 1 + 2 * 5 + 1 =
// 12, owned by head slot 1.
TEST_F(EquipFormTest, BagCellsTakeTheSizeOfTheirItems) {
  std::vector<TItemRecord> records = AllRecords();
  TItemRecord huge = bag_fixture::Item(777, 8, 0, 0, 255, 255);
  records.push_back(huge);
  table_.Load(datwriters::MakeItemDat(records));
  Put(1, bag_fixture::kBlock2x3, 1);
  stores_.Bag[20].SetItem(777, 1, TItemAttributes{});
  form_->SyncFromBag();
  EXPECT_EQ(form_->Cells[1]->Width, 66);
  EXPECT_EQ(form_->Cells[1]->Height, 100);
  // Slot 2 is covered by the block but keeps the single size, 34 - 2; the head's cell alone grows.
  EXPECT_EQ(form_->Cells[2]->Width, 32);
  EXPECT_EQ(form_->Cells[20]->Width, 34 * 5 - 2);
  EXPECT_EQ(form_->Cells[20]->Height, 34 * 10 - 2);
  EXPECT_EQ(form_->Grid.At(1).Owner, 1);
  EXPECT_EQ(form_->Grid.At(12).Owner, 1);
}

// Looks for texts by position and content together, without regard to their order in the list, so
// adding a text to the page does not break the test.
TEST_F(EquipFormTest, StatusPageTexts) {
  player_.HP = 120;
  player_.MaxHP = 150;
  player_.SP = 40;
  player_.MaxSP = 60;
  player_.Money = 12345;
  player_.FreePoints = 5;
  player_.Str = 21;
  using T = TSe_EquipForm2::TPlacedText;
  const std::vector<T> texts = form_->StatusTexts();
  for (const T& expected : {T{49, 61, "Hero"}, T{100, 273, "120/150"}, T{100, 287, "40/60"},
                            T{45, 318, "12345"}, T{160, 317, "5"}, T{130, 337, "21"}}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected.Text;
  }
  // A pet's page shows no gold; the bag-only mode no status page.
  form_->SelectPage(1);
  for (const T& text : form_->StatusTexts()) EXPECT_NE(text.Text, "12345");
  // Sets the field directly instead of calling SetDisplayMode, so the texts are checked without a
  // new layout.
  form_->DisplayMode = 2;
  EXPECT_TRUE(form_->StatusTexts().empty());
}

// The first cases pin the border of an area: x = 134 still belongs to tip 1, x = 135 does not. The
// expected texts are converted because the window keeps its own in Big5, while the literals in the
// table are UTF-8.
TEST_F(EquipFormTest, HoverTipsAndTheExperienceTip) {
  struct Case {
    TPoint at;
    int tip;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{84, 113}, 1, "頭部"},     {{134, 126}, 1, "頭部"}, {{135, 126}, 0, ""},
      {{10, 219}, 6, "特殊物品"}, {{102, 337}, 7, "力量"}, {{110, 401}, 11, "敏捷"},
      {{16, 337}, 12, "攻擊力"},  {{20, 410}, 16, "靈巧"}, {{0, 0}, 0, ""}};
  for (const Case& c : cases) {
    const int tip = TSe_EquipForm2::TipAt(c.at);
    EXPECT_EQ(tip, c.tip) << c.at.X << "," << c.at.Y;
    if (tip != 0) EXPECT_EQ(TSe_EquipForm2::TipText(tip), codepage::Utf8ToBig5(c.text)) << c.text;
  }
  // TipAt returns 0 for "no tip", yet TipText(0) has a text. A caller has to test for 0 before
  // asking for the text, or a level tip would show over empty ground.
  EXPECT_EQ(TSe_EquipForm2::TipText(0), "等級"_b5);
  EXPECT_EQ(TSe_EquipForm2::TipText(17), "生命力"_b5);
  EXPECT_EQ(TSe_EquipForm2::TipText(18), "");
  // Without the stat formulas both numbers are 0.
  EXPECT_EQ(form_->ExperienceTip(), "Exp: 0/0");
  // The bar's text must survive 0 out of 0: it reads "0%" instead of dividing by zero.
  const std::vector<TSe_EquipForm2::TPlacedText> texts = form_->StatusTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), TSe_EquipForm2::TPlacedText{100, 301, "0%"}),
            texts.end());
}

// The pose is frame 17 for the player and for a pet alike, so it does not depend on the page; the
// name shows which figure was taken.
TEST_F(EquipFormTest, ThePreviewTakesTheShownFigureAndItsPose) {
  form_->RefreshPreview();
  EXPECT_EQ(form_->Preview->Name, "Hero");
  EXPECT_EQ(form_->Preview->Frame, 17);
  form_->SelectPage(2);
  form_->RefreshPreview();
  EXPECT_EQ(form_->Preview->Name, "Pet2");
  EXPECT_EQ(form_->Preview->Frame, 17);
}

// The player's page has a fixed caption, a pet's page the pet's name. For the box, 400 - 39 / 2 =
// 381 in whole numbers, and 300 - 23 - 23 = 254. At x = 5 the left edge would be -14 and is set to
// 2; at x = 795 the right edge would be 815 and is set to 798.
TEST_F(EquipFormTest, TheNameLabelOverThePreview) {
  EXPECT_EQ(form_->NameLabelText(), "角色資訊"_b5);
  form_->SelectPage(1);
  EXPECT_EQ(form_->NameLabelText(), "Pet1");
  // 4 bytes: 39 x 23, centred over the mouse, 23 pixels above it.
  EXPECT_EQ(TSe_EquipForm2::NameLabelRect({400, 300}, "Pet1"), Bounds(381, 254, 39, 23));
  // Kept inside the screen's sides, and below its top.
  EXPECT_EQ(TSe_EquipForm2::NameLabelRect({5, 300}, "Pet1").Left, 2);
  EXPECT_EQ(TSe_EquipForm2::NameLabelRect({795, 300}, "Pet1").Right, 798);
  // 30 - 46 = -16 lies above the screen. The box is not pushed to the edge but moved down by 50,
  // to 34, which puts it under the mouse.
  EXPECT_EQ(TSe_EquipForm2::NameLabelRect({400, 30}, "Pet1").Top, 30 - 46 + 50);
}

// A click on the preview while a bag item is held for a hot-key use (mouse mode 15) uses it
// on the shown figure: the player, or the shown pet made the current one; elsewhere, or with
// nothing held, nothing.
TEST_F(EquipFormTest, AHeldHotKeyItemIsUsedOnTheShownFigure) {
  TForm1 mainForm{nullptr};
  ScopedGlobal<TForm1*> formGlobal(Form1, &mainForm);
  // Paired by hand with FreeHumManage at the end. The checks between them are EXPECTs, which carry
  // on after a failure; an ASSERT would leave the test without freeing the manager.
  CreateHumManage();
  std::vector<std::string> uses;
  EquipNeighbours.UseHeldOnSelf = [&] { uses.push_back("self"); };
  // Records the manager's selection at the moment of the call, which shows that the pet was made
  // the current one before the use and not after it.
  EquipNeighbours.UseHeldOnPet = [&] {
    uses.push_back("pet " + std::to_string(g_HumManage->Selected.Index));
  };
  h_.ClickAt(testing_support::PointIn(*form_, 100, 180));
  EXPECT_TRUE(uses.empty()) << "nothing is held";
  mainForm.SetupMouse(15);
  h_.ClickAt(testing_support::PointIn(*form_, 100, 180));
  // The point (20, 180) is inside the window but beside the preview. One "self" for two clicks
  // proves that this one did nothing.
  h_.ClickAt(testing_support::PointIn(*form_, 20, 180));
  EXPECT_EQ(uses, std::vector<std::string>{"self"}) << "only over the preview";
  uses.clear();
  form_->SelectPage(2);
  h_.ClickAt(testing_support::PointIn(*form_, 100, 180));
  EXPECT_EQ(uses, std::vector<std::string>{"pet " + std::to_string(player_.PetSlotByKey(2))});
  FreeHumManage();
}

// The level digits, the player's career icon and a pet's rebirth mark are the status bar's
// drawings at (20, 88) and (23, 107) of the window.
TEST_F(EquipFormTest, LevelDigitsCareerIconAndRebirthMark) {
  testing_support::UIHarness& h = h_;
  std::vector<std::string> drawn;
  // The drawing callbacks get screen points. Taking off the window's own position makes the
  // expected values independent of where the window stands.
  const TPoint at = form_->GetScreenPos();
  auto where = [&](TPoint p) {
    return std::to_string(p.X - at.X) + "," + std::to_string(p.Y - at.Y);
  };
  EquipNeighbours.DrawLevelDigits = [&](int32_t level, TPoint p) {
    drawn.push_back("level " + std::to_string(level) + " at " + where(p));
  };
  EquipNeighbours.DrawCareerIcon = [&](int32_t career, TPoint p) {
    drawn.push_back("career " + std::to_string(career) + " at " + where(p));
  };
  EquipNeighbours.DrawRebirthMark = [&](uint8_t flag, TPoint p) {
    drawn.push_back("rebirth " + std::to_string(flag) + " at " + where(p));
  };
  player_.Level = 42;
  player_.Class = 3;
  form_->Draw();
  // Comparing the whole list checks the order too, and that no rebirth mark is drawn for the
  // player. The pet's list below shows the reverse: a mark at the same place and no career icon.
  EXPECT_EQ(drawn, (std::vector<std::string>{"level 42 at 20,88", "career 3 at 23,107"}));
  drawn.clear();
  form_->SelectPage(1);
  form_->Shown()->Level = 7;
  form_->Shown()->Rebirth = 1;
  form_->Draw();
  EXPECT_EQ(drawn, (std::vector<std::string>{"level 7 at 20,88", "rebirth 1 at 23,107"}));
}

TEST_F(EquipFormTest, LoyaltyPotentialAndPendingPoints) {
  using T = TSe_EquipForm2::TPlacedText;
  // Builds the texts anew on each call, so a change made to the figure or to a button just before
  // is seen without any refresh.
  const auto has = [this](const T& text) {
    const std::vector<T> texts = form_->StatusTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  player_.PotentialLevel = 4;
  player_.FreePoints = 3;
  EXPECT_TRUE(has({172, 90, "4"}));
  form_->AddPoint(1);
  form_->AddPoint(1);
  // The buttons hidden: "+N" at 156; shown: the amount at 164.
  EXPECT_TRUE(has({156, 337, "+2"}));
  form_->PointButtons[1]->Visible = true;
  EXPECT_TRUE(has({164, 337, "2"}));
  // Giving the points back empties the pending amount, so the text disappears instead of showing a
  // 0.
  form_->CancelPoints();
  EXPECT_FALSE(has({164, 337, "2"}));

  player_.Pets[1]->Friendliness = 88;
  player_.Pets[1]->PotentialLevel = 2;
  form_->SelectPage(1);
  EXPECT_TRUE(has({63, 317, "88"}));
  EXPECT_TRUE(has({172, 90, "2"}));
  // A mercenary has no potential.
  TNpcRecord mercenary = equip_fixture::Npc(equip_fixture::kPetA, 0, 1, 9);
  npcs_.Load(datwriters::MakeNpcDat({mercenary}));
  EXPECT_FALSE(has({172, 90, "2"}));
}

// A frame lasts 200 ticks, counted from the last change: 2199 is one short, 2200 brings frame 2,
// and after frame 3 it starts again at 1. A late step moves on by one frame and no more: 250 ticks
// after 2600 give frame 2.
TEST_F(EquipFormTest, ThePointMarkerBlinksWhileThereAreFreePoints) {
  player_.FreePoints = 0;
  form_->StepBlink(1000);
  EXPECT_FALSE(form_->BlinkOn);
  player_.FreePoints = 5;
  struct Step {
    uint32_t tick;
    uint8_t frame;
  };
  for (const Step& step :
       {Step{2000, 1}, Step{2199, 1}, Step{2200, 2}, Step{2400, 3}, Step{2600, 1}, Step{2850, 2}}) {
    form_->StepBlink(step.tick);
    EXPECT_TRUE(form_->BlinkOn);
    EXPECT_EQ(form_->BlinkFrame, step.frame) << step.tick;
  }
  player_.FreePoints = 0;
  form_->StepBlink(3000);
  EXPECT_FALSE(form_->BlinkOn);
  // A pet's page has no marker.
  player_.FreePoints = 5;
  form_->SelectPage(1);
  form_->StepBlink(3100);
  EXPECT_FALSE(form_->BlinkOn);
}

// Grades are packed four bits to a group, so row r is read at bit 4 * (r + 2): row 1 at 12, row 4
// at 24. Grades 1 and 2 turn a row red and 3 does not; row 5 stays plain even with a 1. The case
// with bit 12 and row 2 makes sure that a neighbour's grade is not read.
TEST_F(EquipFormTest, GradedRowsAndUpgradeBonuses) {
  struct Case {
    uint32_t grades;
    int row;
    bool red;
  };
  // Row r's grade is the group r + 2 from the low end.
  const std::vector<Case> cases = {{0x1u << 12, 1, true},  {0x2u << 16, 2, true},
                                   {0x3u << 12, 1, false}, {0x1u << 28, 5, false},
                                   {0x1u << 12, 2, false}, {0x2u << 24, 4, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(TSe_EquipForm2::GradedRow(c.grades, c.row), c.red) << c.grades << " row " << c.row;
  }
  using T = TSe_EquipForm2::TPlacedText;
  player_.StatGrades = 0x1u << 12;
  // Read before the bonus is set. The text splits this total and does not add to it: an attack of
  // 10 with a bonus of 1 reads "9+1". A total of 1 or less is left whole, since nothing would
  // remain before the plus.
  const int32_t attack = player_.GetAttr(kAttrAttack);
  player_.UpgradeBonus[1] = 1;
  const std::vector<T> texts = form_->StatusTexts();
  const std::string split = attack > 1 ? std::to_string(attack - 1) + "+1" : std::to_string(attack);
  EXPECT_NE(std::find(texts.begin(), texts.end(), T{44, 337, split, true}), texts.end());
}

// The request carries the bag slot alone, 4, and no equipment slot. A lock in the bag's own store
// is enough to stop it, without syncing the cells again.
TEST_F(EquipFormTest, DoubleClickPutsEquipmentOn) {
  Put(4, kSword, 1);
  Put(6, kPotion, 3);
  form_->SyncFromBag();
  form_->UseCellItem(4);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0B, 0x04}));
  // A marked cell only says it is locked; an item that is no equipment goes to the general
  // rules, which send nothing here.
  sent_.clear();
  stores_.BagLocks[4].Busy[0] = 1;
  form_->UseCellItem(4);
  EXPECT_TRUE(sent_.empty());
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back().Text, "物品鎖定中,無法執行操作"_b5);
  form_->UseCellItem(6);
  // Slot 9 is empty, so a double click on an empty cell has to be harmless as well.
  form_->UseCellItem(9);
  EXPECT_TRUE(sent_.empty());
}

// The potion fills slot 1, so the sword from equipment slot 3 goes to slot 2, the first free one.
// The request names the equipment slot first and the bag slot second.
TEST_F(EquipFormTest, RightClickSendsThePieceToTheFirstFreeSlot) {
  Wear(player_, kSword);
  Put(1, kPotion, 3);
  form_->RefreshEquipCells();
  form_->UnequipToFreeSlot(3);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x0C, 0x03, 0x02}));
  // An empty slot sends nothing.
  sent_.clear();
  form_->UnequipToFreeSlot(5);
  EXPECT_TRUE(sent_.empty());
}

// Points leave FreePoints as soon as they are placed, 5 - 3 - 2 = 0, and wait in Buffer under the
// row's number, 1 for Str and 5 for Agi. While any are pending the confirm button takes the close
// button's place; cancelling pays them back.
TEST_F(EquipFormTest, AbilityPointsStopAtTheCapAndGoOutAsOneRequest) {
  player_.FreePoints = 5;
  player_.Str = 10;
  player_.Agi = 600;
  for (int i = 0; i < 3; ++i) form_->AddPoint(1);
  for (int i = 0; i < 4; ++i) form_->AddPoint(5);  // 601 and 602; the cap stops the rest
  EXPECT_EQ(form_->Points.Buffer[1], 3);
  EXPECT_EQ(form_->Points.Buffer[5], 2);
  EXPECT_EQ(player_.FreePoints, 0);
  EXPECT_TRUE(form_->ConfirmButton->Visible);
  EXPECT_FALSE(form_->CloseButton->Visible);
  form_->CancelPoints();
  EXPECT_EQ(player_.FreePoints, 5);
  EXPECT_FALSE(form_->ConfirmButton->Visible);

  form_->AddPoint(1);
  form_->AddPoint(1);
  form_->AddPoint(1);
  form_->AddPoint(5);
  sent_.clear();
  form_->ConfirmPoints();
  ASSERT_EQ(sent_.size(), 1u);
  // After the first four bytes come two entries of five bytes, a code and the amount as a
  // little-endian 32-bit number: 0x1C with 3 and 0x1E with 1. Rows without points are left out.
  EXPECT_EQ(sent_[0], Bytes({0x08, 0x01, 0x00, 0x02, 0x1C, 0x03, 0x00, 0x00, 0x00, 0x1E, 0x01, 0x00,
                             0x00, 0x00}));
  // 5 - 4 = 1: confirming does not pay the points back as cancelling does.
  EXPECT_EQ(player_.FreePoints, 1);
}

// The refusal comes before anything is counted, so the buffer stays at 0 and the player is told
// why.
TEST_F(EquipFormTest, NoPointsInAFight) {
  player_.FreePoints = 5;
  player_.InFight = 1;
  form_->AddPoint(1);
  EXPECT_EQ(form_->Points.Buffer[1], 0);
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back().Text, "戰鬥中不得調整能力點數"_b5);
}

// The pages form a ring of the player, page 0, and the pet slots that are filled: back from 0
// leads to 2, and on from 2 leads to 0, past the empty slots.
TEST_F(EquipFormTest, PagesFollowThePets) {
  form_->PrevPage();
  EXPECT_EQ(form_->Page, 2);  // the last pet
  EXPECT_EQ(form_->Shown(), player_.Pet(2));
  form_->NextPage();
  EXPECT_EQ(form_->Page, 0);
  EXPECT_EQ(form_->Shown(), &player_);
  form_->NextPage();
  EXPECT_EQ(form_->Page, 1);
  // A pet that leaves is not reached through the page any more.
  player_.Pets[1].reset();
  EXPECT_EQ(form_->Shown(), &player_);
  // In a fight the arrows move the browsed page only.
  form_->SelectPage(0);
  player_.InFight = 1;
  form_->NextPage();
  EXPECT_EQ(form_->Page, 0);
  EXPECT_EQ(form_->BrowsePage, 1);
}

// The pictures must be registered before the window is built, since it takes its sizes from them:
// mode 0 is 386 wide, mode 1 is 200, mode 2 is 220. The start at (207, 69) centres 386 x 461 on a
// screen of 800 x 600.
TEST(EquipFormLayout, DisplayModesKeepTheRightEdge) {
  testing_support::UIHarness h;
  h.AddSolidPicture("Form_RoleStatus_1", 386, 461, 0x202020);
  h.AddSolidPicture("Form_RoleStatus_2", 200, 461, 0x202020);
  h.AddSolidPicture("Form_RoleStatus_3", 220, 461, 0x202020);
  TSe_EquipForm2 form;
  EXPECT_EQ(form.Left, 207);
  EXPECT_EQ(form.Top, 69);
  EXPECT_EQ(form.Width, 386);
  EXPECT_EQ(form.Cells[1]->Left, 193);
  EXPECT_EQ(form.Cells[7]->Left, 193 + 34);
  EXPECT_EQ(form.Cells[7]->Top, 74 + 34);
  const TPoint equip[] = {{84, 84}, {147, 186}, {25, 125}, {147, 126}, {84, 220}, {24, 185}};
  // The array counts from 0 and the slots from 1, hence slot - 1. Role2 carries the equipment
  // slot.
  for (int slot = 1; slot <= 6; ++slot) {
    EXPECT_EQ(form.EquipCells[slot]->Left, equip[slot - 1].X) << slot;
    EXPECT_EQ(form.EquipCells[slot]->Top, equip[slot - 1].Y) << slot;
    EXPECT_EQ(form.EquipCells[slot]->Role, 2);
    EXPECT_EQ(form.EquipCells[slot]->Role2, slot);
  }
  EXPECT_EQ(form.CloseButton->Left, 386 - 56);

  // The right edge stays at 207 + 386 = 593, so the narrower window begins at 593 - 220 = 373.
  // Child positions are relative to the window: the first bag cell moves from 193 to 19.
  form.SetDisplayMode(2);
  EXPECT_EQ(form.Width, 220);
  EXPECT_EQ(form.Left + form.Width, 207 + 386);
  EXPECT_EQ(form.Cells[1]->Left, 19);
  EXPECT_EQ(form.SmallClose->Left, 159);
  EXPECT_EQ(form.ModeLeft->Left, 60);
  EXPECT_FALSE(form.ModeRight->Visible);
  EXPECT_FALSE(form.EquipCells[1]->Visible);
  EXPECT_EQ(form.CloseButton->Left, (220 - 56) / 2);

  form.SetDisplayMode(0);
  EXPECT_EQ(form.Left, 207);
  EXPECT_EQ(form.Width, 386);
  EXPECT_EQ(form.Cells[1]->Left, 193);
  EXPECT_TRUE(form.EquipCells[1]->Visible);

  // This mode holds the left edge: the window stays at 207 and ends at 407. The two buttons sit 10
  // pixels to either side of its middle, at 100.
  form.SetDisplayMode(1);
  EXPECT_EQ(form.Left, 207);
  EXPECT_EQ(form.Width, 200);
  EXPECT_EQ(form.SmallClose->Left, 157);
  EXPECT_EQ(form.ModeRight->Left, 125);
  EXPECT_FALSE(form.ModeLeft->Visible);
  EXPECT_TRUE(form.StatusOnly());
  EXPECT_EQ(form.ConfirmButton->Left, 100 - 56 - 10);
  EXPECT_EQ(form.CancelButton->Left, 110);
}

TEST(EquipFormLayout, BagOnlyModeKeptOnTheScreen) {
  testing_support::UIHarness h;
  h.AddSolidPicture("Form_RoleStatus_3", 220, 461, 0x202020);
  TSe_EquipForm2 form;
  form.Left = 0;
  form.SetDisplayMode(2);
  // The right edge at 386 would put the bag-only window at 166.
  EXPECT_EQ(form.Left, 166);
  // Growing back from 220 to 386 with the right edge kept would start at -50 + 220 - 386 = -216,
  // so the window has to be pushed back onto the screen.
  form.Left = -50;
  form.SetDisplayMode(0);
  EXPECT_GE(form.Left, 0);
}

// Goes through real mouse moves, where the test above asks TipAt directly. The three hover states
// are read after a frame has run, and the cases show that they exclude one another.
TEST(EquipFormLayout, TipsLabelAndExperienceTipFollowTheMouse) {
  testing_support::UIHarness h;
  h.AddSolidPicture("Form_RoleStatus_1", 386, 461, 0x202020);
  TPlayer player;
  player.Name = "Hero";
  ScopedGlobal<TPlayer*> playerGlobal{g_Player, &player};
  auto& form = h.AddWindow<TSe_EquipForm2>();
  form.Show();
  h.Frame();
  struct Case {
    TPoint at;
    int tip;
    bool label;
    bool experience;
  };
  // The head's label, the preview, the experience bar, and the bag.
  const std::vector<Case> cases = {{{104, 121}, 1, false, false},
                                   {{100, 180}, 0, true, false},
                                   {{60, 308}, 0, false, true},
                                   {{300, 420}, 0, false, false}};
  for (const Case& c : cases) {
    h.Move(form.Left + c.at.X, form.Top + c.at.Y);
    h.Frame();
    EXPECT_EQ(form.HoverTip, c.tip) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(form.NameLabelShown, c.label) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(form.ExperienceTipShown, c.experience) << c.at.X << "," << c.at.Y;
  }
  // Nothing of the status page in the bag-only mode.
  form.SetDisplayMode(2);
  // Form.Left has changed with the mode, so the point is worked out again. It is the same place in
  // the window that showed the experience tip before.
  h.Move(form.Left + 60, form.Top + 308);
  h.Frame();
  EXPECT_FALSE(form.ExperienceTipShown);
}

}  // namespace

}  // namespace equip_form_test
