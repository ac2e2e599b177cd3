// The list of retained pieces: its rows from the home's records, the icons scaled into the
// row's cell, scrolling past ten rows, a row lifted into the drag item, and the list
// closing itself when a row is clicked outside the own home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "housing/RetainFurForm.h"
#include "housing/housing_fixture.h"
#include "items/se_ItemObject.h"
#include "ui/se_RowRecord.h"

namespace housing_testing {
namespace {

class RetainedListTest : public HomeTest {
 protected:
  RetainedListTest() {
    items.Load(FurnitureTable());
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
  }
  ~RetainedListTest() override { drag.CancelDrag(); }

  // `count` stools kept by the house on no cell, records 1..count.
  void Retain(int count, uint16_t item = kStool) {
    for (int n = 1; n <= count; ++n) {
      FurnitureRecord r = Piece(item, 30 + n, 30);
      r.Retained = 1;
      ASSERT_EQ(grid.AddFurniture(n, r, false), 0);
    }
  }

  TSe_DragItem drag;
  TRe_RetainFurForm& window = h.AddWindow<TRe_RetainFurForm>();
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  ScopedGlobal<TRe_RetainFurForm*> d2{Re_RetainFurForm, &window};
};

TEST(RetainedIconTest, AnIconLargerThanTheCellShrinksByTheSideNearerToIt) {
  struct Row {
    int32_t w, h, drawnW, drawnH;
  };
  for (const Row& r : std::vector<Row>{{68, 51, 34, 26},  // f = 0.5, 25.5 to even
                                       {20, 20, 20, 20},
                                       {34, 34, 34, 34},
                                       {40, 80, 17, 34},
                                       {36, 136, 9, 34}})  // 34/136 = 0.25: 9 to even
    EXPECT_EQ(TRe_RetainFurForm::ScaledIconSize(r.w, r.h), (TPoint{r.drawnW, r.drawnH}))
        << r.w << " x " << r.h;
}

TEST_F(RetainedListTest, TwelveRetainedPiecesFillTheListAndScroll) {
  Retain(12);
  FurnitureRecord placed = Piece(kStool, 33, 45);
  ASSERT_EQ(grid.AddFurniture(13, placed, false), 0);
  window.Show();
  EXPECT_EQ(window.Left, 800 - 288);
  EXPECT_EQ(window.Top, 50);
  EXPECT_EQ(window.RetainedSlots[12], 12);
  EXPECT_EQ(window.RetainedSlots[13], 0) << "a placed piece is no retained one";
  ASSERT_EQ(window.List->GetCount(), 12);
  EXPECT_EQ(window.List->Extras[0], "1");
  EXPECT_EQ(window.List->RowRecords[0].Texts[1].EntryText.str(),
            items.Record(items.IndexOfId(kStool)).Name);
  EXPECT_EQ(window.List->TopIndex, 0);
  window.List->LineDown();
  window.List->LineDown();
  window.List->LineDown();
  EXPECT_EQ(window.List->TopIndex, 2) << "ten rows show; the last two by scrolling";
}

// The press lifts the piece (the click would come just before the release, which lays the
// piece down where the mouse is).
TEST_F(RetainedListTest, ARowPressedInTheOwnHomeIsLiftedOutsideItTheListCloses) {
  Retain(2);
  window.Show();
  const TPoint second = window.List->GetRowPos(1);
  const int32_t x = second.X + 40, y = second.Y + 10;
  h.Move(x, y);
  h.Frame();
  h.Press(kMouseLeft, x, y, ssLeft);
  ASSERT_EQ(drag.Source.get(), &window.SpareUtensil);
  EXPECT_EQ(window.SpareUtensil.Number, 2);
  EXPECT_EQ(drag.ItemId, kStool);
  EXPECT_TRUE(drag.Visible);
  // Let go over the list again: the drag ends and the piece stays retained, nothing asked.
  h.Release(kMouseLeft, x, y);
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_EQ(grid.Record(2).Retained, 1);
  EXPECT_TRUE(sent.empty());

  player.SceneId = 1001;  // no home
  h.ClickAt(second.X + 40, second.Y + 10);
  EXPECT_FALSE(window.Visible);
  EXPECT_EQ(drag.Source.get(), nullptr);
}

TEST_F(RetainedListTest, AnotherPlayersHomeKeepsTheListAsItWas) {
  Retain(1);
  window.Show();
  ASSERT_EQ(window.List->GetCount(), 1);
  UtensilManage.OwnerId = kOwner + 1;
  FurnitureRecord more = Piece(kStool, 40, 40);
  more.Retained = 1;
  ASSERT_EQ(grid.AddFurniture(2, more, false), 0);
  window.Refresh();
  EXPECT_EQ(window.RetainedSlots[2], 0);
  EXPECT_EQ(window.List->GetCount(), 1);
}

}  // namespace
}  // namespace housing_testing
