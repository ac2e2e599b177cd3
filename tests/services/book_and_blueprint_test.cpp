// The collection book (its list, pages, selection and element icon) and the blueprint view
// (the recipe it finds and the layout by the number of materials).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "datwriters/compound_writer.h"
#include "items/AC_Compound2.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/CH_StarSystem.h"
#include "services/BlueprintForm.h"
#include "services/CellectionForm.h"
#include "services/services_fixture.h"
#include "world/AC_Npc.h"

namespace book_and_blueprint_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kBook = 7101;       // kind 101
constexpr uint16_t kBlueprint = 7102;  // kind 103
constexpr uint16_t kProduct = 48012;
constexpr uint16_t kTallMaterial = 7103;  // 2 x 3

// The NPC table holds keys 1 to 13, enough for a full page of ten and three more. npcs is declared
// before the guard that takes its address, so it outlives that guard.
class BookTest : public ServicesTest {
 protected:
  // Ids run from 9001 to 9013 and the element is the key modulo 6, so key 5 has element 5 and key
  // 13 has element 1. The ScopedGlobal members are initialised before this body runs, so the
  // window pointer set here is not overwritten by their nullptr.
  BookTest() {
    std::vector<TNpcRecord> records;
    for (uint16_t key = 1; key <= 13; ++key) {
      TNpcRecord npc;
      npc.Id = static_cast<uint16_t>(9000 + key);
      npc.Key = key;
      npc.Name = "N" + std::to_string(key);
      npc.Element = static_cast<uint8_t>(key % 6);
      records.push_back(npc);
    }
    npcs.Load(datwriters::MakeNpcDat(records));
    std::vector<TItemRecord> items_ = Records();
    items_.push_back(Record(kBook, "Book", 0, 101));
    items.Load(datwriters::MakeItemDat(items_));
    book = &h.AddWindow<TTH_CellectionForm>();
    TH_CellectionForm = book;
    InstallCellectionForm();
  }
  // Adds to the flags already set and clears none. The list is built by Refresh, so flags set
  // without it would not show in PageNames yet. Keys index the flag array directly, starting from
  // 1 as in the NPC records.
  void Collect(std::initializer_list<int> keys) {
    for (int key : keys) player.CollectionFlags[static_cast<size_t>(key)] = 1;
    book->Refresh(player.CollectionFlags, npcs);
  }

  TFNpc npcs;
  TTH_CellectionForm* book = nullptr;

 private:
  ScopedGlobal<TFNpc*> g0_{FNpc, &npcs};
  ScopedGlobal<TTH_CellectionForm*> g1_{TH_CellectionForm, nullptr};
  ScopedGlobal<TItemRuleNeighbours> g2_{ItemRuleNeighbours};
  ScopedGlobal<TStarSystemNeighbours> g3_{StarSystemNeighbours};
};

// The pages are counted from 1, so a list without entries still has a current page, and all its
// names are empty strings.
TEST_F(BookTest, AnEmptyBookHasOnePage) {
  book->Refresh(player.CollectionFlags, npcs);
  EXPECT_EQ(book->CollectedCount, 0);
  EXPECT_EQ(book->PageCount, 1);
  EXPECT_EQ(book->CurrentPage, 1);
  for (const std::string& name : book->PageNames(npcs)) EXPECT_EQ(name, "");
}

// The expected page counts fit count / 10 + 1 rather than rounding up: 0 names give one page, and
// 10 names give 10 / 10 + 1 = 2, the second one empty.
TEST_F(BookTest, TenNamesFillPageOneAndLeavePageTwoEmpty) {
  Collect({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(book->PageCount, 2);
  EXPECT_EQ(book->PageNames(npcs)[9], "N10");
  book->NextPage();
  EXPECT_EQ(book->CurrentPage, 2);
  EXPECT_EQ(book->PageNames(npcs)[0], "");
  book->NextPage();
  EXPECT_EQ(book->CurrentPage, 2) << "no page past the last";
  book->PrevPage();
  book->PrevPage();
  EXPECT_EQ(book->CurrentPage, 1) << "no page before the first";
}

TEST_F(BookTest, TheServersBitsCollectTheirKeysAndTheListFollows) {
  // 0x81 has bits 0 and 7 set, which collect keys 1 and 8: bit n of this byte stands for key n +
  // 1.
  Rev(53, "0A 01 81");
  // No Refresh is called here: showing the book has to rebuild the list from the flags by itself.
  book->ToggleVisible();
  ASSERT_TRUE(book->Visible);
  EXPECT_EQ(book->CollectedCount, 2);
  const auto names = book->PageNames(npcs);
  EXPECT_EQ(names[0], "N1");
  EXPECT_EQ(names[1], "N8");
  // A flag that came while the book was shown is in the list on the next draw.
  player.CollectionFlags[3] = 1;
  book->Draw();
  EXPECT_EQ(book->CollectedCount, 3);
  // The list is now keys 1, 3 and 8, so N8 has moved from second to third. NameRows counts its
  // rows from 1, while the vector from PageNames counts from 0.
  EXPECT_EQ(book->NameRows[3]->Text, "N8");
}

TEST_F(BookTest, SelectionBeyondTheListSelectsNothing) {
  Collect({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  book->NextPage();
  // Page two starts at entry 11, so row 4 would be entry 10 + 4 = 14, one past the 13 collected.
  // Row 3 is entry 13, the last one.
  book->SelectRow(4);
  EXPECT_EQ(book->SelectedEntry, 0);
  book->SelectRow(3);
  EXPECT_EQ(book->SelectedEntry, 13);
  // Key 13 has element 13 % 6 = 1, which gives the first number in the picture's name.
  EXPECT_EQ(book->ElementPicture(npcs), "Icon_Element_1_1");
  // The selection stays while the player pages.
  book->PrevPage();
  EXPECT_EQ(book->SelectedEntry, 13);
  // Back on page one, row 5 is entry 5 with element 5, and row 4 is entry 4 with element 4.
  book->SelectRow(5);
  EXPECT_EQ(book->ElementPicture(npcs), "") << "element 5 has no icon";
  book->SelectRow(4);
  EXPECT_EQ(book->ElementPicture(npcs), "Icon_Element_4_1");
}

// The selected NPC's figure is set up from its record and placed in the window.
TEST_F(BookTest, TheSelectedNpcsFigureIsShown) {
  Collect({2, 5});
  book->ToggleVisible();
  EXPECT_EQ(book->SelectedNpcId(npcs), 0);
  book->Draw();
  EXPECT_EQ(book->Preview->Id, 0) << "no selection, no figure";
  // The row is a position in the collected list and not a key: row 2 of keys 2 and 5 is key 5,
  // whose record has id 9005.
  book->SelectRow(2);
  EXPECT_EQ(book->SelectedNpcId(npcs), 9005);
  book->Draw();
  EXPECT_EQ(book->Preview->Id, 9005);
  EXPECT_EQ(book->Preview->Name, "N5");
  // The figure is placed in screen coordinates, the window's own position plus a fixed offset, so
  // the window's position has to be read for the comparison.
  const TPoint at = book->GetScreenPos();
  EXPECT_EQ(book->Preview->ScreenX, at.X + 350);
  EXPECT_EQ(book->Preview->ScreenY, at.Y + 220);
}

// Both ways in work on the same window: the item's use toggles it, and so does the hook that
// InstallCellectionForm puts into StarSystemNeighbours. The book is closed again before the hook
// is tried, so the hook has to open it.
TEST_F(BookTest, TheBookItemAndTheStarButtonToggleIt) {
  OpenItemWindow(3, kBook);
  EXPECT_TRUE(book->Visible);
  OpenItemWindow(3, kBook);
  EXPECT_FALSE(book->Visible);
  ASSERT_TRUE(StarSystemNeighbours.ToggleMonsterBook);
  StarSystemNeighbours.ToggleMonsterBook();
  EXPECT_TRUE(book->Visible);
}

// Builds a recipe for kProduct. Materials beyond the size of the record's array are dropped, and
// places that are not filled keep their defaults. A test that needs another product changes Id
// afterwards.
TCompoundRecord Recipe(uint16_t blueprint, std::vector<TCompoundMaterial> materials) {
  TCompoundRecord r;
  r.Id = kProduct;
  r.RequiredItem = blueprint;
  for (size_t i = 0; i < materials.size() && i < r.Materials.size(); ++i)
    r.Materials[i] = materials[i];
  return r;
}

// Loads a blueprint item, its product and a 2 x 3 material, so that icon sizes can be told apart.
// The layout tests call LayOutBlueprint directly; the last test goes through the recipe table and
// the window.
class BlueprintTest : public ServicesTest {
 protected:
  BlueprintTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kBlueprint, "Plan", 0, 103));
    records.push_back(Record(kProduct, "Elixir"));
    TItemRecord tall = Record(kTallMaterial, "Tall");
    tall.Width = 2;
    tall.Height = 3;
    records.push_back(tall);
    items.Load(datwriters::MakeItemDat(records));
    view = &h.AddWindow<TTH_blueprintForm>();
    TH_blueprintForm = view;
    InstallBlueprintForm();
  }

  TFCompound2 recipes;
  TTH_blueprintForm* view = nullptr;

 private:
  ScopedGlobal<TFCompound2*> g0_{FCompound2, &recipes};
  ScopedGlobal<TTH_blueprintForm*> g1_{TH_blueprintForm, nullptr};
  ScopedGlobal<TItemRuleNeighbours> g2_{ItemRuleNeighbours};
};

TEST_F(BlueprintTest, ThreeMaterialsTakeTheFiveMaterialLayout) {
  const TBlueprintLayout l =
      LayOutBlueprint(items, Recipe(kBlueprint, {{kHerb, 2}, {kTallMaterial, 0}, {kGem, 1}}));
  EXPECT_EQ(l.MaterialCount, 3);
  EXPECT_EQ(l.Picture, "Form_blueprint_1");
  EXPECT_EQ(l.Width, 619);
  // Shown is read from index 1, one entry for each material place. The second material counts as
  // shown although its count is 0.
  EXPECT_EQ((std::vector<bool>{l.Shown[1], l.Shown[2], l.Shown[3], l.Shown[4], l.Shown[5]}),
            (std::vector<bool>{true, true, true, false, false}));
  // A 2 x 3 material is drawn 68 x 102, centred in its box at (60, 195).
  EXPECT_EQ(l.Materials[2], Bounds(60 + 51, 195 + 34, 68, 102));
  // The product's 1 x 1 icon in its box at (230, 15).
  EXPECT_EQ(l.Product, Bounds(230 + 68, 15 + 68, 34, 34));
  // Count 0: the icon, no text. Texts are centred: "Herb x 2" is 8 bytes, 4 x 9 left.
  ASSERT_EQ(l.Texts.size(), 3u);
  EXPECT_EQ(l.Texts[0].Text, "Herb x 2");
  EXPECT_EQ(l.Texts[0].X, 315 - 36);
  EXPECT_EQ(l.Texts[0].Y, 335);
  EXPECT_EQ(l.Texts[1].Text, "Gem x 1");
  EXPECT_EQ(l.Texts[2].Text, std::string("完成圖"_b5));
  // The caption is three Big5 characters, 6 bytes, so it starts 3 x 9 = 27 left of the middle: 309
  // - 27 = 282.
  EXPECT_EQ(l.Texts[2].X, 619 / 2 - 27);
}

TEST_F(BlueprintTest, LayoutsByTheNumberOfMaterials) {
  struct Case {
    size_t materials;
    std::string picture;
    TPoint close;
    TRect product;
  };
  // The divisions are whole-number ones and their order matters: 378 / 8 * 7 is 47 * 7 = 329,
  // while 378 * 7 / 8 would be 330. Four and five materials share a picture but not the product's
  // box, which starts at x 160 or 230.
  const std::vector<Case> cases = {
      {1, "Form_blueprint_3", {316 / 2 - 17, 378 / 8 * 7}, Bounds(79 + 68, 23 + 68, 34, 34)},
      {2, "Form_blueprint_2", {471 / 2 - 17, 378 / 8 * 7}, Bounds(117 + 68, 23 + 68, 34, 34)},
      {4, "Form_blueprint_1", {295, 365}, Bounds(160 + 68, 15 + 68, 34, 34)},
      {5, "Form_blueprint_1", {295, 365}, Bounds(230 + 68, 15 + 68, 34, 34)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.materials);
    std::vector<TCompoundMaterial> materials(c.materials, TCompoundMaterial{kHerb, 1});
    const TBlueprintLayout l = LayOutBlueprint(items, Recipe(kBlueprint, materials));
    EXPECT_EQ(l.Picture, c.picture);
    EXPECT_EQ(l.Close.X, c.close.X);
    EXPECT_EQ(l.Close.Y, c.close.Y);
    EXPECT_EQ(l.Product, c.product);
  }
  // No material: nothing to lay out.
  EXPECT_EQ(LayOutBlueprint(items, Recipe(kBlueprint, {})).Picture, "");
}

TEST_F(BlueprintTest, TheLaterOfTwoRecipesIsShownAndTheItemTogglesTheView) {
  TCompoundRecord first = Recipe(kBlueprint, {{kHerb, 1}});
  first.Id = kProduct - 1;
  const TCompoundRecord second = Recipe(kBlueprint, {{kGem, 2}, {kHerb, 3}});
  recipes.Load(datwriters::MakeCompound2Dat({first, Recipe(6999, {{kGem, 1}}), second}));
  // The result is a record number counted from 1, so 0 can mean that no recipe uses the item.
  // Records 1 and 3 both match and the later one wins.
  EXPECT_EQ(FindBlueprintRecipe(recipes, kBlueprint), 3);
  EXPECT_EQ(FindBlueprintRecipe(recipes, 1), 0);
  OpenItemWindow(4, kBlueprint);
  ASSERT_TRUE(view->Visible);
  EXPECT_EQ(view->BlueprintItemId, kBlueprint);
  view->Draw();
  // Two materials prove that the second recipe is shown, as the first has only one. The window
  // also takes the width of the two-material layout.
  EXPECT_EQ(view->Layout.MaterialCount, 2);
  EXPECT_EQ(view->Width, 471);
  OpenItemWindow(4, kBlueprint);
  EXPECT_FALSE(view->Visible);
}

}  // namespace

}  // namespace book_and_blueprint_test
