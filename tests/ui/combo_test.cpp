// The combo box: its parts and their places, the remembered entries, opening and closing the
// list, picking and removing an entry, and the open area's background.
#include "ui/CJ_ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "ui/ui_display.h"

namespace combo_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;

constexpr uint16_t kBackground = 0x0841;
// A point on the combo box's arrow.
constexpr TPoint kArrow{258, 108};

// The account box's way of using it: a right click on an entry asks to forget it.
class RecordingCombo : public TCJ_ComboBox {
 public:
  void RemoveItem(int32_t Index) override { removed.push_back(Index); }
  std::vector<int32_t> removed;
};

// A combo box at (100, 100) of 150 x 20 on a shown window, with the default pictures: the
// arrow 17 x 17 at (250, 100), the bar 17 x 62 at (250, 120), the list 148 x 62 at (101, 124)
// with three rows of 20 in view.
struct ComboScreen {
  UIHarness h;
  TSe_Form* window = nullptr;
  RecordingCombo* combo = nullptr;

  explicit ComboScreen(bool WithBackground = false) {
    h.AddSolidPicture("Btn_ArrowDn_2", 17, 51, 0x804020);
    h.AddSolidPicture("bar_H4", 27, 21, 0x208040);
    h.AddSolidPicture("Rail_H5", 17, 62, 0x402080);
    if (WithBackground) h.AddSolidPicture("Icon_AccountBack", 150, 40, 0x30A0A0);
    window = &h.OpenWindow<TSe_Form>({0, 0, 400, 300});
    combo = TSe_GrBasic::Create<RecordingCombo>(*window);
    combo->PixelHit = false;
    combo->SetPosition(100, 100);
    combo->SetSize(150, 20);
    combo->Layout();
    combo->Setup("", 0, 0, "", "", 0, 0);
  }
  void Add(int Count) {
    for (int i = 1; i <= Count; ++i) combo->AddRecent("entry" + std::to_string(i));
  }
  // Entries remembered, the list opened and a frame drawn on a cleared screen.
  void DrawOpen(int Entries) {
    Add(Entries);
    h.ClickAt(kArrow);
    h.ClearScreen(kBackground);
    h.Frame();
  }
  bool Open() const { return combo->DropList->Visible; }
  std::vector<std::string> Entries() const { return combo->DropList->Items; }
};

TEST(ComboBox, PartsLieBesideAndUnderTheEditor) {
  ComboScreen s;
  EXPECT_EQ(testing_support::RectText(s.combo->ArrowButton->GetScreenRect()), "250,100,267,117");
  EXPECT_EQ(s.combo->ArrowButton->GetSrcRect(), Bounds(0, 0, 17, 17));
  EXPECT_EQ(testing_support::RectText(s.combo->DropBar->GetScreenRect()), "250,120,267,182");
  EXPECT_EQ(testing_support::RectText(s.combo->DropList->GetScreenRect()), "101,124,249,186");
  EXPECT_EQ(s.combo->DropList->VisibleRows, 3);
  EXPECT_EQ(s.combo->DropList->Name, "TextList");
  EXPECT_EQ(s.combo->DropBar->ThumbSrcW, 9);
  EXPECT_EQ(testing_support::RectText(s.combo->DropRect), "100,80,250,142");
  EXPECT_FALSE(s.Open());
  EXPECT_FALSE(s.combo->DropBar->Visible);
}

TEST(ComboBox, RemembersFiveEntriesTheMostRecentFirst) {
  ComboScreen s;
  s.Add(6);
  EXPECT_EQ(s.Entries(),
            (std::vector<std::string>{"entry6", "entry5", "entry4", "entry3", "entry2"}));
  s.combo->AddRecent("entry3");
  EXPECT_EQ(s.Entries(),
            (std::vector<std::string>{"entry3", "entry6", "entry5", "entry4", "entry2"}));
}

TEST(ComboBox, WithoutEntriesTheArrowDoesNothing) {
  ComboScreen s;
  s.h.ClickAt(kArrow);
  EXPECT_FALSE(s.Open());
}

TEST(ComboBox, TheOpenAreaFollowsTheEntries) {
  struct Case {
    int entries;
    int32_t height;
    bool bar;
  };
  for (const Case c :
       {Case{1, 22, false}, Case{3, 62, false}, Case{4, 62, true}, Case{5, 62, true}}) {
    ComboScreen s;
    s.Add(c.entries);
    s.h.ClickAt(kArrow);
    ASSERT_TRUE(s.Open()) << c.entries;
    EXPECT_TRUE(s.combo->DropList->HoverHighlight);
    EXPECT_EQ(s.combo->DropRect.Bottom - s.combo->DropRect.Top, c.height) << c.entries;
    EXPECT_EQ(s.combo->DropBar->Visible, c.bar) << c.entries;
    // The arrow closes it again.
    s.h.ClickAt(kArrow);
    EXPECT_FALSE(s.Open());
    EXPECT_FALSE(s.combo->DropBar->Visible);
  }
}

// Press and release may reach the window between two frames (a tap on a touch pad): the
// list opened by that click stays open, its arrow holding the focus.
TEST(ComboBox, AnArrowClickWithinOneFrameKeepsTheListOpen) {
  ComboScreen s;
  s.Add(2);
  s.h.Move(258, 108);
  s.h.Frame();
  s.h.LeftClick(258, 108);
  for (int frame = 0; frame < 3; ++frame) s.h.Frame();
  EXPECT_TRUE(s.Open());
}

TEST(ComboBox, PickingAnEntryFillsTheEditorClosesTheListAndFocusesTheEditor) {
  ComboScreen s;
  s.Add(3);
  s.h.ClickAt(kArrow);
  // The second row: y 124 + 20 + 5.
  s.h.ClickAt(120, 149);
  EXPECT_EQ(s.combo->Text, "entry2");
  EXPECT_EQ(s.combo->CaretPos, 6);
  EXPECT_FALSE(s.Open());
  EXPECT_EQ(s.h.input.FFocusedObject, s.combo);
  s.h.Type("x");
  EXPECT_EQ(s.combo->Text, "entry2x");
}

TEST(ComboBox, AClickOutsideClosesTheList) {
  ComboScreen s;
  s.Add(5);
  s.h.ClickAt(kArrow);
  ASSERT_TRUE(s.Open());
  // The bar and the list keep it open.
  s.h.ClickAt(258, 130);
  EXPECT_TRUE(s.Open());
  s.h.ClickAt(350, 250);
  EXPECT_FALSE(s.Open());
  EXPECT_FALSE(s.combo->DropBar->Visible);
}

TEST(ComboBox, ARightClickOnAnEntryAsksToRemoveIt) {
  ComboScreen s;
  s.Add(3);
  s.h.ClickAt(kArrow);
  s.h.Move(120, 169);
  s.h.Frame();
  s.h.Press(kMouseRight, 120, 169, ssRight);
  s.h.Release(kMouseRight, 120, 169);
  EXPECT_EQ(s.combo->removed, (std::vector<int32_t>{2}));
  // The base class forgets nothing.
  TCJ_ComboBox plain;
  plain.AddRecent("kept");
  plain.RemoveItem(0);
  EXPECT_EQ(plain.DropList->GetCount(), 1);
}

// Without its background picture the open area is filled black and framed in RGB(0, 0, 128)
// with a black brush; above the editor nothing else draws there.
TEST(ComboBox, WithoutItsBackgroundTheAreaIsBlackAndFramed) {
  ComboScreen s;
  ASSERT_EQ(s.combo->BackPicture, -1);
  s.DrawOpen(3);
  Painting want({90, 70, 260, 100}, kBackground);
  const uint16_t frame = WinColorToPixel(TCJ_ComboBox::kFrameColor, false);
  want.Fill({100, 80, 250, 142}, frame);
  want.Fill({101, 81, 249, 141}, 0);
  EXPECT_EQ(s.h.Differences(want), "");
}

TEST(ComboBox, ItsBackgroundPictureLiesOverTheEditor) {
  ComboScreen s(true);
  ASSERT_NE(s.combo->BackPicture, -1);
  s.DrawOpen(3);
  Painting want({90, 70, 260, 100}, kBackground);
  want.Fill({100, 80, 250, 120}, UIHarness::PixelOf(0x30A0A0));
  EXPECT_EQ(s.h.Differences(want), "");
}

}  // namespace

}  // namespace combo_test
