// How the bag joins the program: the creation table's entries, the loader's bag grid, the
// client reset's empty stores, and what freeing leaves.
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/compound_writer.h"
#include "datwriters/sample_tables.h"
#include "items/AC_Compound2.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/Items.h"
#include "items/RE_ItemGrid.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Reset.h"

namespace items_install_test {

namespace {

// The destructor's body runs before the two scoped members are destroyed, so the table's entries
// are freed while ItemNeighbours and ResetSteps still hold what the test installed.
class ItemsInstallTest : public testing_support::DataTableTest {
 protected:
  ~ItemsInstallTest() override {
    FreeTableEntries();
    ClearCreationEntries();
  }
  testing_support::ScopedGlobal<TItemNeighbours> neighbours_{ItemNeighbours};
  testing_support::ScopedGlobal<TFlowSteps<TResetStep>> resetSteps_{ResetSteps};
};

TEST_F(ItemsInstallTest, TheTableMakesTheRecipesTheStoresAndTheManagerAndTheResetEmptiesTheBag) {
  WriteData("Compound2.Dat", datwriters::MakeCompound2Dat(datwriters::SampleRecipes()));
  InstallItems();
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{10, 27, 39}));
  EXPECT_TRUE(ItemNeighbours.PlaySound);
  CreateTableEntries(1, 48);
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_NE(FCompound2, nullptr);
  EXPECT_NE(FCompound2->IndexOfId(datwriters::kSampleHpPotion), 0);
  ASSERT_NE(PlayerStores, nullptr);
  ASSERT_NE(ThingManage, nullptr);
  // The grid is made by its own call after the table's entries, yet FreeTableEntries below leaves
  // ItemGrid null along with the stores.
  CreateItemGrid();
  ASSERT_NE(ItemGrid, nullptr);
  EXPECT_EQ(ItemGrid->Capacity, 50);
  EXPECT_EQ(ItemGrid->StackLimit, 50);

  // Slot 1 is marked in three places, the bag, its lock and the grid's owner, because the reset
  // has to empty each of them.
  PlayerStores->Bag[1].ItemId = 7;
  PlayerStores->Bag[1].Count = 1;
  PlayerStores->BagLocks[1].LockCode = 3;
  ItemGrid->FillBlock(TRE_ItemGrid::SlotToBlock(1, {}), 1, 1, 7);
  ResetSteps.Run([](TResetStep) {});
  ASSERT_NE(PlayerStores, nullptr);
  EXPECT_EQ(PlayerStores->Bag[1].Count, 0);
  // The emptied slot still carries its own number; a reset that merely zeroed the record would
  // leave 0 here.
  EXPECT_EQ(PlayerStores->Bag[1].SlotNo, 1);
  EXPECT_EQ(PlayerStores->BagLocks[1].LockCode, 0);
  EXPECT_EQ(ItemGrid->At(1).Owner, 0);

  FreeTableEntries();
  EXPECT_EQ(FCompound2, nullptr);
  EXPECT_EQ(PlayerStores, nullptr);
  EXPECT_EQ(ThingManage, nullptr);
  EXPECT_EQ(ItemGrid, nullptr);
  ResetSteps.Run([](TResetStep) {});  // after the table: nothing to renew
  EXPECT_EQ(PlayerStores, nullptr);
}

TEST_F(ItemsInstallTest, AMissingRecipeFileIsShownAndLeavesAnEmptyTable) {
  // No Compound2.Dat is written in this test, so the recipe entry finds no file.
  InstallItems();
  // The range 10 to 10 makes the recipe entry alone, so the single message box can come from
  // nothing else.
  CreateTableEntries(10, 10);
  ASSERT_NE(FCompound2, nullptr);
  EXPECT_EQ(FCompound2->Count(), 0);
  ASSERT_EQ(boxes_.texts.size(), 1u);
}

}  // namespace

}  // namespace items_install_test
