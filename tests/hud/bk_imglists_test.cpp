// The picture lists with more columns: the second column only where a row has its text, at
// the top, centre or bottom of the row; the role list's rows, looks and selection.
#include "hud/BK_ImgLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "ui/se_UI.h"

namespace {

using testing_support::UIHarness;

constexpr uint16_t kColumnPixel = 0xF800;
constexpr int32_t kRowHeight = 60;

class BiImgListTest : public ::testing::Test {
 public:
  BiImgListTest() {
    list = TSe_GrBasic::Create<TBK_BiImgList>(form);
    list->ImgRowHeight = kRowHeight;
    list->SetBounds(0, 0, 300, 3 * kRowHeight);
    list->ColumnOffset = 100;
    list->ColumnColor = kColumnPixel;
    for (const char* row : {"a", "b", "c"}) list->AddImageItem(row, "");
  }
  // The column's pixels in the top, middle and bottom thirds of row `row`.
  std::vector<int64_t> Thirds(int32_t row) const {
    std::vector<int64_t> counts;
    for (int k = 0; k < 3; ++k) {
      const int32_t top = row * kRowHeight + k * kRowHeight / 3;
      counts.push_back(h.CountPixels(TRect{100, top, 300, top + kRowHeight / 3}, kColumnPixel));
    }
    return counts;
  }

  UIHarness h;
  TSe_Form& form = h.OpenWindow<TSe_Form>(TRect{0, 0, 400, 300});
  TBK_BiImgList* list = nullptr;
};

TEST_F(BiImgListTest, ASecondColumnShorterThanTheRowsDrawsWhereItHasTexts) {
  list->SecondColumn = {"xx", ""};
  h.ClearScreen();
  list->Draw();
  EXPECT_GT(Thirds(0)[0], 0);
  EXPECT_EQ(Thirds(1), (std::vector<int64_t>{0, 0, 0}));  // an empty text
  EXPECT_EQ(Thirds(2), (std::vector<int64_t>{0, 0, 0}));  // no text at all
}

TEST_F(BiImgListTest, AlignmentsPlaceTheColumnInTheRow) {
  list->SecondColumn = {"xx"};
  for (uint8_t align : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    list->VerticalAlign = align;
    h.ClearScreen();
    list->Draw();
    const std::vector<int64_t> thirds = Thirds(0);
    const size_t most =
        static_cast<size_t>(std::max_element(thirds.begin(), thirds.end()) - thirds.begin());
    EXPECT_EQ(most, align - 1u) << int{align};
  }
}

TEST(RoleImgList, DeletingAboveTheSelectionKeepsItOnItsEntry) {
  UIHarness h;
  TSe_Form& form = h.OpenWindow<TSe_Form>(TRect{0, 0, 400, 300});
  auto* list = TSe_GrBasic::Create<TBK_RoleImgList>(form);
  for (int n = 0; n < 5; ++n) {
    list->AddRole("r" + std::to_string(n), "", TLookRecord{1, 0, n, n});
    list->SecondColumn.push_back("d" + std::to_string(n));
    list->ThirdColumn.push_back("w" + std::to_string(n));
  }
  list->AddRole("", "", TLookRecord{});  // no text: no row, no look
  EXPECT_EQ(list->Looks.size(), 5u);
  list->SetSelectedIndex(3);
  list->DeleteItem(0);
  EXPECT_EQ(list->SelectedRow, 2);
  EXPECT_EQ(list->Items[2], "r3");
  EXPECT_EQ(list->SecondColumn[2], "d3");
  EXPECT_EQ(list->ThirdColumn[2], "w3");
  EXPECT_EQ(list->Looks[2].LookA, 3);
  list->DeleteItem(2);  // the selected row
  EXPECT_EQ(list->SelectedRow, -1);
  list->DeleteItem(7);  // no such row
  EXPECT_EQ(list->GetCount(), 3);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_TRUE(list->Looks.empty());
  EXPECT_EQ(list->SecondColumn.size(), 3u);  // the owner's to clear
}

}  // namespace
