// The making windows at the home's workbenches: where their pictures lie on the screen, the
// recipe tree, the required item's search, the recipe window's counts and caps, the making
// time, request 64/1 on a fake home.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/compound_writer.h"
#include "equip_fixture.h"
#include "items/AC_Compound2.h"
#include "items/DZ_BankThing.h"
#include "items/MakeThingNeighbours.h"
#include "items/RE_MakeThingForm.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_RowRecord.h"
#include "ui/se_TreeList.h"

namespace make_thing_form_test {

namespace {

using bag_fixture::TNotice;
using testing_support::Painting;
using testing_support::ScopedGlobal;
using testing_support::UIHarness;

enum : uint16_t {
  kBench = 39075,    // workbench with a partner piece
  kPartner = 39082,  // the partner workbench
  kStove = 39200,    // a second workbench
  kPlank = 2400,     // product, 3 a batch
  kStool = 2401,     // product, 1 a batch, needs a pattern
  kWood = 2402,
  kNail = 2403,
  kPattern = 2404,
  kHidden = 2405,  // product never offered
  kStoreOre = 47009,
  kBowl = 2406,  // product, 30 nails a batch
};

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r;
  for (uint16_t id : {kBench, kPartner, kStove, kPlank, kStool, kWood, kNail, kPattern, kHidden,
                      kStoreOre, kBowl}) {
    r.push_back(bag_fixture::Item(id, 9, 0, 0, 1, 1));
  }
  // Index 8 is kHidden, counted from 0 in the list above. Reordering that list would put the mark
  // on another item and change which product the tree leaves out.
  r[8].NoCompound = 1;
  return r;
}

// Builds one recipe for the fixture's file. All the materials are copied, so the list must fit in
// Materials. Minutes of 0 make an immediate recipe, and a required item of 0 means that none is
// needed.
TCompoundRecord Recipe(uint16_t product, uint16_t bench, uint8_t batch, uint16_t minutes,
                       std::vector<TCompoundMaterial> materials, uint16_t required = 0) {
  TCompoundRecord r;
  r.Id = product;
  r.Workbench = bench;
  r.BatchCount = batch;
  r.Minutes = minutes;
  r.RequiredItem = required;
  r.MaterialCount = static_cast<uint8_t>(materials.size());
  for (size_t i = 0; i < materials.size(); ++i) r.Materials[i] = materials[i];
  return r;
}

// Gives the making windows a fake home. The hooks capture the fixture and read its members when
// called, so a test can change pieces_, making_, stores2_ or effects_ after construction and the
// windows see the new values at their next question.
class MakeThingTest : public equip_fixture::EquipTest {
 protected:
  MakeThingTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    // A recipe's place in this list, counted from 1, is the number that SetRecipe takes and the
    // request sends. Inserting a recipe in front would shift the numbers used by the tests.
    recipes_.Load(datwriters::MakeCompound2Dat({
        Recipe(kPlank, kBench, 3, 25, {{kWood, 2}}),                       // record 1
        Recipe(kStool, kBench, 1, 0, {{kWood, 1}, {kNail, 4}}, kPattern),  // 2
        Recipe(kHidden, kBench, 1, 5, {{kWood, 1}}),                       // 3
        Recipe(kBowl, kStove, 1, 10, {{kNail, 30}, {kStoreOre, 3}}),       // 4
    }));
    InstallMakeThingMessages(connect_);
    tree_ = std::make_unique<TRe_MakeThingForm>();
    info_ = std::make_unique<TRe_MakeThingInfoForm>();
    treeGlobal_ = std::make_unique<ScopedGlobal<TRe_MakeThingForm*>>(RE_MakeThingForm, tree_.get());
    infoGlobal_ =
        std::make_unique<ScopedGlobal<TRe_MakeThingInfoForm*>>(RE_MakeThingInfoForm, info_.get());
    // Floor 1 is what lets the windows stay open; the refusals test sets the floor to 2 and
    // expects the recipe window to hide.
    player_.SceneId = 63600;
    player_.HomeFloor = 1;
    MakeThingNeighbours.HomePiece = [this](int slot) {
      // A slot without an entry answers with a default record and leaves the map unchanged, which
      // operator[] would not.
      const auto at = pieces_.find(slot);
      return at != pieces_.end() ? at->second : THomePieceRecord{};
    };
    MakeThingNeighbours.HomePieceCount = [this] { return static_cast<int>(pieces_.size()); };
    MakeThingNeighbours.MakingSlot = [this](int slot) {
      return making_[static_cast<size_t>(slot)];
    };
    MakeThingNeighbours.FreeMakingSlot = [] { return 1; };
    MakeThingNeighbours.MaterialStore = [this](int store) {
      return stores2_[static_cast<size_t>(store)];
    };
    // Utensil 4 is the one in use and stands at furniture slot 9. The 4 is expected in
    // UtensilIndex, the 9 near the start of each making request.
    MakeThingNeighbours.UtensilInUse = [] { return uint8_t{4}; };
    MakeThingNeighbours.UtensilFurnitureSlot = [](uint8_t index) {
      return static_cast<uint8_t>(index == 4 ? 9 : 0);
    };
    // Four different bytes make the byte order visible: the request ends in 4, 3, 2, 1, the low
    // byte first.
    MakeThingNeighbours.MakerId = [] { return 0x01020304; };
    MakeThingNeighbours.TimedEffectBits = [this] { return effects_; };
    MakeThingNeighbours.AskContinueMaking = [this](int slot, const std::string& text) {
      asked_.push_back({slot, text});
    };
  }
  // Both indices count from 1, so Line(1, 2) is the second recipe of the first workbench. An
  // absent workbench gives null, and the tests dereference the result, so they fill the tree
  // first.
  TRe_TreeLine* Line(int bench, int recipe) const {
    TRe_TreeLine* b = tree_->RecipeTree->RootNode->Child(bench);
    return b != nullptr ? b->Child(recipe) : nullptr;
  }
  // Opens the recipe window without a click in the tree, so no required item is searched for. The
  // utensil index, which otherwise comes with the click, is therefore set by hand.
  void OpenRecipe(uint16_t recipeNo) {
    info_->SetRecipe(recipeNo);
    info_->Show();
    info_->UtensilIndex = 4;
  }

  TFCompound2 recipes_;
  ScopedGlobal<TFCompound2*> recipesGlobal_{FCompound2, &recipes_};
  // Replaces the hooks with a fresh set before the constructor's body fills in those the tests
  // need, so none set elsewhere can answer.
  ScopedGlobal<TMakeThingNeighbours> seams_{MakeThingNeighbours, {}};
  std::unique_ptr<TRe_MakeThingForm> tree_;
  std::unique_ptr<TRe_MakeThingInfoForm> info_;
  // The two globals are declared after the windows they point to. Members are destroyed in reverse
  // order, so these holders go before the windows do.
  std::unique_ptr<ScopedGlobal<TRe_MakeThingForm*>> treeGlobal_;
  std::unique_ptr<ScopedGlobal<TRe_MakeThingInfoForm*>> infoGlobal_;
  std::map<int, THomePieceRecord> pieces_;
  std::array<TMakingSlot, 6> making_{};
  std::array<TMaterialStore, 3> stores2_{};
  // One bit for each timed effect, counted from 1: effect 6 is bit 5, or 0x20.
  uint8_t effects_ = 0;
  std::vector<std::pair<int, std::string>> asked_;
};

TEST_F(MakeThingTest, TheTreeListsWorkbenchesOnce) {
  tree_->Show();
  // The workbenches start at index 1 of the list, behind a leading 0. No recipe names 5555, so
  // nothing can be listed and the window hides itself.
  tree_->ShowRecipeList({0, 5555});
  EXPECT_FALSE(tree_->Visible) << "no recipe at all";

  tree_->Show();
  tree_->ShowRecipeList({0, kBench, kBench});
  ASSERT_EQ(tree_->RecipeTree->RootNode->ChildCount(), 1);
  TRe_TreeLine& bench = *tree_->RecipeTree->RootNode->Child(1);
  EXPECT_TRUE(bench.Unfolded) << "one workbench line opens";
  // Three recipes name kBench, but the product of record 3 is marked NoCompound, so two lines
  // remain.
  ASSERT_EQ(bench.ChildCount(), 2) << "the product never offered is left out";
  // A batch of more than one is added to the name, here x3; the stool's batch of 1 shows the bare
  // name. The minutes are padded on the left to three places.
  EXPECT_EQ(bench.Child(1)->NodeRecord.Texts[1].EntryText.str(), "I2400x3");
  EXPECT_EQ(bench.Child(1)->NodeRecord.Texts[2].EntryText.str(), " 25");
  EXPECT_EQ(bench.Child(2)->NodeRecord.Texts[1].EntryText.str(), "I2401");
  EXPECT_EQ(tree_->UtensilIndex, 4);

  tree_->ShowRecipeList({0, kBench, kStove});
  EXPECT_EQ(tree_->RecipeTree->RootNode->ChildCount(), 2);
  EXPECT_FALSE(tree_->RecipeTree->RootNode->Child(1)->Unfolded);
  EXPECT_FALSE(tree_->RecipeTree->RootNode->Child(2)->Unfolded);
}

TEST_F(MakeThingTest, MakingTimeRule) {
  // The flag brings 25 minutes down to 3, and 0 minutes stay 0 whatever is set. Without the flag
  // the low bits shorten the time: 0x09 takes 4 minutes off 25, and 0x0F takes 23 off 100.
  EXPECT_EQ(MakingMinutes(25, true, 0), 3);
  EXPECT_EQ(MakingMinutes(25, false, 0x09), 21);
  EXPECT_EQ(MakingMinutes(25, false, 0), 25);
  EXPECT_EQ(MakingMinutes(0, true, 0x0F), 0);
  EXPECT_EQ(MakingMinutes(100, false, 0x0F), 77);
  // The timed effect 6 hastens the tree's lines.
  effects_ = 0x20;
  tree_->Show();
  tree_->ShowRecipeList({0, kBench});
  EXPECT_EQ(Line(1, 1)->NodeRecord.Texts[2].EntryText.str(), "  3");
}

TEST_F(MakeThingTest, TheRequiredItemIsLookedForAndItsAbsenceTold) {
  tree_->Show();
  tree_->ShowRecipeList({0, kBench});
  tree_->RecipeClick(*Line(1, 2));
  EXPECT_EQ(notices_.back(), (TNotice{"製作"_b5 + "I2401" + "需要"_b5 + "\" I2404\" ", 2500}));
  EXPECT_FALSE(info_->Visible);

  player_.BookDesk[7] = kPattern;
  tree_->RecipeClick(*Line(1, 2));
  // Place 4 is the book desk, and the slot found there is kept beside it.
  EXPECT_EQ(tree_->NeedFoundIn, 4);
  EXPECT_EQ(tree_->NeedFoundSlot, 7);
  EXPECT_TRUE(info_->Visible);
  EXPECT_EQ(info_->SelectedRecipe, 2);
  EXPECT_EQ(info_->UtensilIndex, 4);

  Put(12, kPattern, 1);
  tree_->RecipeClick(*Line(1, 2));
  // The pattern still lies on the book desk, but the bag, place 1, now holds one too and wins.
  // This fixes the order of the search.
  EXPECT_EQ(tree_->NeedFoundIn, 1);
  EXPECT_EQ(tree_->NeedFoundSlot, 12);
}

TEST_F(MakeThingTest, AProductInTheMakingAsksToContinue) {
  // The unfinished plank lies in slot 3 while FreeMakingSlot still answers 1, so the 3 passed with
  // the question must come from finding the product among the slots.
  making_[3] = {true, false, kPlank};
  tree_->Show();
  tree_->ShowRecipeList({0, kBench});
  info_->Hide();
  tree_->RecipeClick(*Line(1, 1));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].first, 3);
  EXPECT_EQ(asked_[0].second, "要繼續製作"_b5 + "I2400? ");
  EXPECT_FALSE(info_->Visible);
}

TEST_F(MakeThingTest, QuantityCaps) {
  Put(1, kWood, 50);
  OpenRecipe(1);
  info_->QuantityEditor->SetText("20");
  info_->RefreshRecipe(false, true);
  // Each batch yields 3 planks: 16 batches make 48, and 17 would make 51, over 50. Twenty batches
  // need 40 wood of the 50 in the bag, so the materials are not what limits the number.
  EXPECT_EQ(info_->Quantity(), 16) << "50 div 3";

  Put(2, kNail, 50);
  OpenRecipe(4);
  info_->QuantityEditor->SetText("40");
  info_->RefreshRecipe(false, true);
  // A batch takes 30 nails: 33 batches take 990, and 34 would take 1020, over 999. The bag holds
  // 50 nails, which shows that the cap does not depend on the stock.
  EXPECT_EQ(info_->Quantity(), 33) << "999 div 30";
}

TEST_F(MakeThingTest, ArrowsAndAZeroQuantity) {
  Put(1, kWood, 50);
  OpenRecipe(1);
  info_->QuantityUp();
  EXPECT_EQ(info_->Quantity(), 2);
  info_->QuantityDown();
  // From 2 the three presses give 1, 0 and again 0, so the quantity stops at zero and does not go
  // negative.
  info_->QuantityDown();
  info_->QuantityDown();
  EXPECT_EQ(info_->Quantity(), 0);
  info_->MakeClick();
  EXPECT_EQ(notices_.back(), (TNotice{"次數不可為零"_b5, 2000}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MakeThingTest, LockedSlotsAndShortMaterials) {
  Put(1, kWood, 1);
  Put(2, kWood, 1);
  // The recipe needs 2 wood, and the bag holds exactly that over two slots. Locking slot 2 leaves
  // 1, so the batch falls short because of the lock alone.
  stores_.BagLocks[2].Busy[1] = 1;
  OpenRecipe(1);
  EXPECT_FALSE(info_->RefreshRecipe(false, true));
  EXPECT_EQ(info_->HaveCounts[1], 1) << "the locked slot is not counted";
  info_->MakeClick();
  EXPECT_EQ(notices_.back(), (TNotice{"原料不足"_b5, 2000}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MakeThingTest, MakingRequestBytes) {
  // Both stores linked and sharing the ore, two bag pairs of nails; the ore piece standing
  // in the home is not needed.
  Put(3, kNail, 20);
  // The bag holds 35 nails for a need of 30. Slot 3 gives all its 20 and slot 5 only the missing
  // 10, so the request carries the amounts taken and not the amounts held.
  Put(5, kNail, 15);
  // The stores hold 2 and 5 ore, and the recipe needs 3. The first gives both of its pieces, the
  // second one; 17 and 18 are the numbers under which the request names them.
  stores2_[1] = {true, 2, 17};
  stores2_[2] = {true, 5, 18};
  pieces_[9] = {kStove, 0, 0};
  pieces_[21] = {kStoreOre, 0, 0};
  OpenRecipe(4);
  info_->MakeClick();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({64, 1,                          // making
                             9,  0,                          // the workbench's furniture slot
                             4,  0,                          // recipe record 4
                             1,                              // one batch
                             17, 2,    0,                    // store A gives its 2
                             18, 1,    0,                    // store B the last one
                             2,  3,    20,   5,    10,       // two bag pairs
                             0,                              // no furniture piece
                             0,  0,                          // no required item
                             0,  0x04, 0x03, 0x02, 0x01}));  // the player makes
}

TEST_F(MakeThingTest, MakingRequestNamesThePartnerMaker) {
  Put(3, kNail, 20);
  Put(5, kNail, 15);
  stores2_[1] = {true, 2, 17};
  stores2_[2] = {true, 5, 18};
  pieces_[9] = {kStove, 0, 0};
  player_.MakerPetSlot = 2;
  MakeThingNeighbours.MakerId = [] { return 700001; };
  OpenRecipe(4);
  info_->MakeClick();
  ASSERT_EQ(sent_.size(), 1u);
  // The last five bytes are the maker's pet slot and the maker's id. 700001 is 0x000AAE61, sent
  // low byte first as 61 AE 0A 00.
  EXPECT_EQ(sent_[0].substr(sent_[0].size() - 5), Bytes({2, 0x61, 0xAE, 0x0A, 0x00}));
  // A slot no pet can have names the player.
  player_.MakerPetSlot = 9;
  info_->MakeClick();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(sent_[1][sent_[1].size() - 5]), 0);
}

TEST_F(MakeThingTest, MakingRequestWithAPieceAndTheBank) {
  TBankThingManage bank;
  ScopedGlobal<TBankThingManage*> bankGlobal{BankThingManage, &bank};
  // The pattern lies only in the bank, so the search must get that far; the request names it as
  // place 2, slot 6.
  stores_.Bank[6].SetItem(kPattern, 1, {});
  Put(4, kWood, 1);
  // No nails are in the bag. The stool needs four, and the pieces at slots 30 to 33 supply them.
  pieces_[30] = {kNail, 0, 0};
  pieces_[31] = {kNail, 0, 0};
  pieces_[32] = {kNail, 0, 0};
  pieces_[33] = {kNail, 0, 0};
  pieces_[34] = {kNail, 5, 0};  // stands on another piece
  tree_->Show();
  tree_->ShowRecipeList({0, kBench});
  tree_->RecipeClick(*Line(1, 2));
  ASSERT_TRUE(info_->Visible);
  info_->MakeClick();
  ASSERT_EQ(sent_.size(), 1u);
  // After the workbench, recipe 2 and one batch come six zero bytes for the two unused stores.
  // Then follow one bag pair (slot 4, one wood), four furniture pieces as two-byte slots, the
  // pattern at place 2, slot 6, a 0 because the player makes, and the maker's id.
  EXPECT_EQ(sent_[0], Bytes({64, 1,  9, 0,  2, 0,  1, 0,  0, 0, 0, 0, 0, 1, 4, 1,
                             4,  30, 0, 31, 0, 32, 0, 33, 0, 2, 6, 0, 4, 3, 2, 1}));
}

TEST_F(MakeThingTest, RefusalsBeforeSending) {
  // Ten wood are enough for a batch, so no refusal below can come from a shortage. Each hook is
  // put back before the next is set, which gives every notice a single cause.
  Put(1, kWood, 10);
  OpenRecipe(1);
  MakeThingNeighbours.Bathing = [] { return true; };
  info_->MakeClick();
  EXPECT_EQ(notices_.back(), (TNotice{"洗澡中，無法製作物品"_b5, 2000}));
  MakeThingNeighbours.Bathing = nullptr;
  MakeThingNeighbours.MakingBusy = [] { return true; };
  info_->MakeClick();
  EXPECT_EQ(notices_.back(), (TNotice{"一次只能做一個物品"_b5, 2000}));
  MakeThingNeighbours.MakingBusy = nullptr;
  // A free slot of 0 means that there is none.
  MakeThingNeighbours.FreeMakingSlot = [] { return 0; };
  info_->MakeClick();
  EXPECT_EQ(notices_.back(), (TNotice{"已經有 5個 半成品，無法再製作"_b5, 3000}));
  EXPECT_TRUE(sent_.empty());
  // Leaving the indoor floor closes both windows.
  player_.HomeFloor = 2;
  EXPECT_FALSE(info_->RefreshRecipe(false, true));
  EXPECT_FALSE(info_->Visible);
}

TEST_F(MakeThingTest, ExtraOutputOfNeighbouringPieces) {
  pieces_[9] = {kBench, 0, 0};
  // Answers yes only for slot 9 and distance 6, so an extra output of 20 also shows that the
  // window asked about the right place and range. kStove has no piece in the home and gets 0.
  MakeThingNeighbours.ItemNear = [](int slot, uint16_t item, int distance) {
    return slot == 9 && distance == 6 && (item == kPartner || item == 39172);
  };
  EXPECT_EQ(TRe_MakeThingInfoForm::ExtraOutput(kBench, true), 20);
  EXPECT_EQ(TRe_MakeThingInfoForm::ExtraOutput(kPlank, false), 20);
  EXPECT_EQ(TRe_MakeThingInfoForm::ExtraOutput(30256, false), 0);
  EXPECT_EQ(TRe_MakeThingInfoForm::ExtraOutput(kStove, true), 0);
}

// --- on the screen ---

// A picture of a window as a solid block of its own colour, so the screen shows where the
// window puts it; `rect` is in the window.
struct TBlock {
  const char* picture;
  TRect rect;
  uint32_t rgb;
};

// Buttons keep their states under each other: three of them fit every state drawn.
void AddButtonPicture(UIHarness& h, const TBlock& b) {
  h.AddSolidPicture(b.picture, b.rect.Right - b.rect.Left, 3 * (b.rect.Bottom - b.rect.Top), b.rgb);
}

// Moves a rectangle from window to screen coordinates by adding the window's corner, since the
// expected painting is compared with the screen.
void Fill(Painting& p, TPoint origin, const TRect& r, uint16_t pixel) {
  p.Fill({origin.X + r.Left, origin.Y + r.Top, origin.X + r.Right, origin.Y + r.Bottom}, pixel);
}

constexpr uint32_t kSkin = 0x204060;

// The windows over the fake home with the batch-making utensil, so the recipe window's
// quantity controls show.
class MakeThingLayoutTest : public MakeThingTest {
 protected:
  MakeThingLayoutTest() { pieces_[3] = THomePieceRecord{38052}; }
  // As a member of the derived class, the harness is destroyed before the tables and hooks of the
  // base fixture.
  UIHarness h_;
};

TEST_F(MakeThingLayoutTest, TheTreeWindowsButtonsArrowsAndBar) {
  h_.AddSolidPicture("Form_MakeThing_1", 288, 449, kSkin);
  const std::vector<TBlock> buttons = {
      {"Btn_Close_1", {(288 - 56) / 2, 412, (288 + 56) / 2, 432}, 0x0000C0},
      {"Btn_Close_S_1", {238, 24, 256, 42}, 0xC00000},
      {"Btn_ArrowUp_3", {249, 60, 266, 77}, 0x00C0C0},
      {"Btn_ArrowDn_3", {249, 387, 266, 404}, 0xC0C000},
  };
  for (const TBlock& b : buttons) AddButtonPicture(h_, b);
  // The bar between the arrows: thumb and rail of one colour, so wherever the thumb lies the
  // bar shows as one block.
  constexpr uint32_t kBarRgb = 0x808080;
  // The thumb's picture is three widths of 17 pixels across. The rail is 310 high, which fills the
  // gap between the arrows from y 77 to 387.
  h_.AddSolidPicture("bar_H4", 3 * 17, 20, kBarRgb);
  h_.AddSolidPicture("Rail_H5", 17, 310, kBarRgb);
  auto& tree = h_.AddWindow<TRe_MakeThingForm>();
  tree.Show();
  const TPoint at{tree.Left, tree.Top};
  EXPECT_EQ(at.X, (800 - 288) / 2);
  EXPECT_EQ(at.Y, (600 - 449) / 2);
  const TRe_TreeList& list = *tree.RecipeTree;
  EXPECT_EQ(list.Name, "TreeList");
  EXPECT_EQ(testing_support::RectText(
                {list.Left, list.Top, list.Left + list.Width, list.Top + list.Height}),
            "19,63,244,401");
  h_.ClearScreen(0);
  h_.Frame();
  // The expected picture is built from back to front. No recipe list was shown, so the tree's area
  // has to be bare skin.
  Painting expected({at.X, at.Y, at.X + 288, at.Y + 449}, UIHarness::PixelOf(kSkin));
  for (const TBlock& b : buttons) Fill(expected, at, b.rect, UIHarness::PixelOf(b.rgb));
  Fill(expected, at, {249, 77, 266, 387}, UIHarness::PixelOf(kBarRgb));
  EXPECT_EQ(h_.Differences(expected), "");
}

TEST_F(MakeThingLayoutTest, TheRecipeWindowsHeadingButtonsAndQuantity) {
  constexpr uint32_t kQuantBox = 0x806000;
  constexpr uint32_t kQuantField = 0x006080;
  constexpr uint32_t kPlus = 0xF0F000;
  constexpr uint32_t kGrid = 0x00F0F0;
  // 323 / 2 is 161 in whole numbers, so the OK button spans x 90 to 146 and the close button 176
  // to 232.
  const std::vector<TBlock> buttons = {
      {"Btn_Ok_1", {323 / 2 - 71, 412, 323 / 2 - 15, 432}, 0x00C000},
      {"Btn_Close_1", {323 / 2 + 15, 412, 323 / 2 + 71, 432}, 0x0000C0},
      {"Btn_Close_s_1", {273, 24, 291, 42}, 0xC00000},
      {"Btn_ArrowL_7", {79, 387, 92, 401}, 0xC000C0},
      {"Btn_ArrowR_7", {121, 387, 134, 401}, 0xC0C000},
  };
  h_.AddSolidPicture("Form_MakeThingInfo_1", 323, 449, kSkin);
  for (const TBlock& b : buttons) AddButtonPicture(h_, b);
  h_.AddSolidPicture("Icon_MakeThingInfo_MakeQuant_1", 60, 16, kQuantBox);
  h_.AddSolidPicture("Icon_MakeThingInfo_MakeQuant_2", 30, 16, kQuantField);
  h_.AddSolidPicture("Icon_MakeThingInfo_Plus_1", 12, 12, kPlus);
  h_.AddSolidPicture("Icon_MakeThingInfo_Grid_1", 40, 4, kGrid);
  auto& info = h_.AddWindow<TRe_MakeThingInfoForm>();
  // For this test the global names the window on the screen in place of the fixture's own info_.
  ScopedGlobal<TRe_MakeThingInfoForm*> global{RE_MakeThingInfoForm, &info};
  Put(1, kWood, 5);
  Put(2, kNail, 8);
  info.SetRecipe(2);  // two materials: one plus and one grid line
  info.Show();
  const TPoint at{info.Left, info.Top};
  EXPECT_EQ(at.X, (800 - 323) / 2);
  EXPECT_EQ(at.Y, (600 - 449) / 2);
  const TRe_ImgListItem& list = *info.MaterialList;
  EXPECT_EQ(testing_support::RectText(
                {list.Left, list.Top, list.Left + list.Width, list.Top + list.Height}),
            "27,104,297,379");
  EXPECT_EQ(list.RowHeight, 31);
  const TSe_Editor& editor = *info.QuantityEditor;
  EXPECT_EQ(testing_support::RectText(
                {editor.Left, editor.Top, editor.Left + editor.Width, editor.Top + editor.Height}),
            "94,387,118,401");
  h_.Frame();
  h_.ClearScreen(0);
  h_.Frame();

  // Above the list (whose rows' texts stand a little above their rows): "making" at
  // (28, 61), the product's name at (62, 61) and "parts needed" after it, 8 pixels a byte;
  // the small close button.
  const uint16_t skin = UIHarness::PixelOf(kSkin);
  Painting top({at.X, at.Y, at.X + 323, at.Y + 100}, skin);
  Fill(top, at, {28, 61, 28 + 32, 61 + 15}, 2113);
  // The name starts at x 62 and takes 5 bytes of 8 pixels, up to 102; the next text follows 2
  // pixels later, at 104.
  Fill(top, at, {62, 61, 62 + 5 * 8, 61 + 15}, 31);  // I2401, one a batch
  Fill(top, at, {64 + 5 * 8, 61, 64 + 5 * 8 + 64, 61 + 15}, 2113);
  Fill(top, at, buttons[2].rect, UIHarness::PixelOf(buttons[2].rgb));
  EXPECT_EQ(h_.Differences(top), "");

  // Below it, left and right of the quantity editor: the quantity's box under the left arrow,
  // its field under the editor and the right arrow, the order's time "  0" minutes at
  // (250, 386) (the recipe is immediate), the two buttons.
  Painting left({at.X, at.Y + 379, at.X + 94, at.Y + 449}, skin);
  // Later fills cover earlier ones, as on the screen. The box reaches x 83 and the left arrow
  // starts at 79, so the arrow must be filled after the box.
  Fill(left, at, {23, 386, 83, 402}, UIHarness::PixelOf(kQuantBox));
  Fill(left, at, buttons[3].rect, UIHarness::PixelOf(buttons[3].rgb));
  Fill(left, at, buttons[0].rect, UIHarness::PixelOf(buttons[0].rgb));
  EXPECT_EQ(h_.Differences(left), "");
  Painting right({at.X + 118, at.Y + 379, at.X + 323, at.Y + 449}, skin);
  Fill(right, at, {94, 387, 124, 403}, UIHarness::PixelOf(kQuantField));
  Fill(right, at, buttons[4].rect, UIHarness::PixelOf(buttons[4].rgb));
  Fill(right, at, {250, 386, 250 + 3 * 8, 386 + 15}, 2113);
  // The OK button runs from x 90 to 146, behind the editor's columns 94 to 118, so a piece of it
  // belongs to the left painting and another to this one.
  Fill(right, at, buttons[0].rect, UIHarness::PixelOf(buttons[0].rgb));
  Fill(right, at, buttons[1].rect, UIHarness::PixelOf(buttons[1].rgb));
  EXPECT_EQ(h_.Differences(right), "");

  // The second row's plus and grid line, at their corners (the rows' own drawing lies
  // beside them).
  EXPECT_EQ(h_.Pixel(at.X + 156, at.Y + 142), UIHarness::PixelOf(kPlus));
  EXPECT_EQ(h_.Pixel(at.X + 24, at.Y + 160), UIHarness::PixelOf(kGrid));
  EXPECT_EQ(h_.Pixel(at.X + 156, at.Y + 142 + 61), skin) << "no third row";
  // The rows' names at x 75 of their rows, one row every 31 pixels.
  const auto nameTop = [&](int32_t from) {
    // Goes down the column 75 pixels into the list and returns the first y in the text colour
    // 2113, or -1 if 40 lines hold none.
    for (int32_t y = from; y < from + 40; ++y) {
      if (h_.Pixel(at.X + 27 + 75, at.Y + y) == 2113) return y;
    }
    return -1;
  };
  const int32_t first = nameTop(90);
  ASSERT_NE(first, -1);
  // The text is 15 pixels high, so a search starting 16 below its first line cannot find the same
  // name again.
  EXPECT_EQ(nameTop(first + 16), first + 31);
}

}  // namespace

}  // namespace make_thing_form_test
