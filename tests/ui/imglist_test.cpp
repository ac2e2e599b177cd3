// The picture list box and the element icon panel: row slots of the list's own height, the
// text's vertical place, the rows' pictures, the selected row's fill as it scrolls, the
// pulsing hover fill, the modal rule, the wheel switch, the factory of list classes, and
// the element panel's skin and hint.
#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "list_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_ImgListBox.h"

namespace imglist_test {

namespace {

using testing_support::UIHarness;
using ui_test::AlphaOver;
using ui_test::kListBackground;

// A list at (100, 100) of 200 x 200 with rows of 40: 5 slots.
struct ImgList : ui_test::ListScreen<TBK_ImgListBox> {
  // The row height comes before SetBounds because the slots are counted there: 200 / 40 = 5.
  // Shadows are off so that the pixels beside a glyph stay background.
  explicit ImgList(int rows = 0) {
    list->ImgRowHeight = 40;
    list->SetBounds(100, 100, 200, 200);
    list->ShadowedText = false;
    list->SetTextColor(0xF800);
    // An item may have no picture, but it needs a text: an empty one would be refused.
    for (int i = 0; i < rows; ++i) list->AddImageItem("r" + std::to_string(i), "");
  }
  void Draw() {
    h.ClearScreen(kListBackground);
    h.Frame();
  }
};

TEST(ImgListBox, Defaults) {
  ImgList s;
  EXPECT_EQ(s.list->Name, "TBK_ImgListBox");
  EXPECT_EQ(s.list->FrameColor, 0xFFFF00u);
  EXPECT_EQ(s.list->HighlightColor, 0x2E32FFu);
  // The fill colours are 24-bit RGB, unlike the 16-bit pixel value given to SetTextColor.
  EXPECT_EQ(s.list->SelectedColor, 0xC10101u);
  EXPECT_EQ(s.list->TextAlign, 2);
  EXPECT_TRUE(s.list->WheelScroll);
  EXPECT_EQ(s.list->SelectedRow, -1);
}

TEST(ImgListBox, WholeRowSlotsOnly) {
  ImgList s;
  EXPECT_EQ(s.list->VisibleRows, 5);
  // 239 pixels hold five rows and 39 spare ones, and a partly visible row gets no slot.
  s.list->SetBounds(100, 100, 200, 239);
  EXPECT_EQ(s.list->VisibleRows, 5);
  // A row height of 0 has to give no slots instead of a division by zero.
  s.list->ImgRowHeight = 0;
  s.list->SetBounds(100, 100, 200, 200);
  EXPECT_EQ(s.list->VisibleRows, 0);
}

TEST(ImgListBox, TheTextSitsAtTheTopMiddleOrBottomOfTheRow) {
  ImgList s(2);
  // Row 1's first cell starts at x 102; its rows from the slot's top at 140.
  const std::pair<uint8_t, int32_t> cases[] = {{1, 0}, {2, 10}, {3, 20}};
  for (auto [align, down] : cases) {
    // The four probes enclose the 15-pixel glyph from above and below. For alignment 2 they read y
    // 149 and 165 as background, 150 and 164 as ink.
    s.list->TextAlign = align;
    s.Draw();
    EXPECT_EQ(s.h.Pixel(103, 140 + down - 1), kListBackground) << int(align);
    EXPECT_EQ(s.h.Pixel(103, 140 + down), 0xF800) << int(align);
    EXPECT_EQ(s.h.Pixel(103, 140 + down + 14), 0xF800) << int(align);
    EXPECT_EQ(s.h.Pixel(103, 140 + down + 15), kListBackground) << int(align);
  }
  // The indent moves the text; the rows take the list's colour whatever theirs was.
  s.list->TextAlign = 2;
  // The first cell moves from 102 to 108, so x 107 is the last background column.
  s.list->Indent = 6;
  s.list->RowColors[1] = 0x001F;
  s.Draw();
  EXPECT_EQ(s.h.Pixel(107, 155), kListBackground);
  EXPECT_EQ(s.h.Pixel(108, 155), 0xF800);
  EXPECT_EQ(s.list->RowColors[1], 0xF800);
}

TEST(ImgListBox, RowsAndTheirPicturesStayInStep) {
  ImgList s;
  const int32_t a = s.h.AddSolidPicture("pic_a", 12, 10, 0x3366CC);
  const int32_t b = s.h.AddSolidPicture("pic_b", 12, 10, 0xCC6633);
  // Each picture entry takes over the indent and row height in force when its row is added, so the
  // indent is set first.
  s.list->Indent = 4;
  s.list->AddImageItem("first", "pic_a");
  s.list->AddImageItem("", "pic_a");
  // Only this insert is accepted. The next asks for row 7 of a two-row list and the last has no
  // text; a refused row must add nothing to Pictures or Extras either, or the lists would no
  // longer match by index.
  s.list->InsertImageItem("zero", "pic_b", 0);
  s.list->InsertImageItem("far", "pic_b", 7);
  s.list->InsertImageItem("", "pic_b", 0);
  ASSERT_EQ(s.list->Items, (std::vector<std::string>{"zero", "first"}));
  ASSERT_EQ(s.list->Pictures.size(), 2u);
  EXPECT_EQ(s.list->Pictures[0].Picture, b);
  EXPECT_EQ(s.list->Pictures[1].Picture, a);
  EXPECT_EQ(s.list->Pictures[1].Indent, 4);
  EXPECT_EQ(s.list->Pictures[1].RowHeight, 40);
  EXPECT_EQ(s.list->Extras, (std::vector<std::string>{"0", "0"}));

  // A picture at its offsets in its row.
  s.list->Pictures[1].OffsetX = 150;
  // Row 1 starts at y 140, so the picture's corner is at (250, 145) and its last pixel, 12 x 10
  // later, at (261, 154).
  s.list->Pictures[1].OffsetY = 5;
  s.Draw();
  EXPECT_EQ(s.h.Pixel(250, 145), UIHarness::PixelOf(0x3366CC));
  EXPECT_EQ(s.h.Pixel(261, 154), UIHarness::PixelOf(0x3366CC));
  EXPECT_EQ(s.h.Pixel(262, 154), kListBackground);
  s.list->HidePictures = true;
  s.Draw();
  EXPECT_EQ(s.h.Pixel(250, 145), kListBackground);

  // The row's picture goes with it, so the entry of "first" moves down to index 0 together with
  // its text.
  s.list->DeleteItem(0);
  ASSERT_EQ(s.list->Pictures.size(), 1u);
  EXPECT_EQ(s.list->Pictures[0].Picture, a);
  s.list->Clear();
  EXPECT_TRUE(s.list->Pictures.empty());
}

TEST(ImgListBox, TheSelectedRowIsFilledOnlyWhileInView) {
  ImgList s(12);
  // The fill is blended over the background with alpha 55, so the expected pixel is computed the
  // same way and not taken from the plain colour.
  const uint16_t filled = AlphaOver(kListBackground, s.list->SelectedColor, 55);
  s.list->SetSelectedIndex(3);
  s.list->SetSelectedIndex(12);  // no row: ignored
  EXPECT_EQ(s.list->SelectedRow, 3);
  s.Draw();
  // Slot 3: from (100, 218) to (297, 258), clear of the text.
  EXPECT_EQ(s.h.Pixel(290, 218), filled);
  EXPECT_EQ(s.h.Pixel(296, 257), filled);
  EXPECT_EQ(s.h.Pixel(297, 240), kListBackground);
  EXPECT_EQ(s.h.Pixel(290, 217), kListBackground);
  EXPECT_EQ(s.h.Pixel(290, 258), kListBackground);

  // Row 3 is now above the first visible row, so it stays selected but has no slot.
  s.list->SetTopIndex(4);
  s.Draw();
  EXPECT_EQ(s.list->SelectedSlot, -1);
  // Fills are 40 pixels high, so a probe every 4 pixels cannot step over one wherever it might be
  // drawn.
  for (int32_t y = 98; y < 300; y += 4) EXPECT_NE(s.h.Pixel(290, y), filled) << y;
  // Row 3 minus top row 2 is slot 1, whose fill starts 40 below that of slot 0: 98 + 40 = 138, two
  // pixels above the row's text area.
  s.list->SetTopIndex(2);
  s.Draw();
  EXPECT_EQ(s.list->SelectedSlot, 1);
  EXPECT_EQ(s.h.Pixel(290, 138), filled);
  s.list->ClearSelection();
  s.Draw();
  EXPECT_EQ(s.h.Pixel(290, 138), kListBackground);
}

TEST(ImgListBox, TheHoverFillPulses) {
  ImgList s(3);
  // The alpha climbs by 5 a frame to 100, falls back to 0 and climbs again.
  s.list->SetHighlightPulse(100, 5, 0);
  std::vector<int> alphas;
  s.h.Move(150, 150);
  // 42 frames are one full pulse and the start of the next: 20 up to 100, 20 down to 0, then 5 and
  // 10.
  for (int i = 0; i < 42; ++i) {
    s.h.Frame();
    alphas.push_back(s.list->PulseAlpha);
  }
  std::vector<int> expected;
  for (int a = 5; a <= 100; a += 5) expected.push_back(a);
  for (int a = 95; a >= 0; a -= 5) expected.push_back(a);
  expected.push_back(5);
  expected.push_back(10);
  EXPECT_EQ(alphas, expected);
  // The fill is drawn at the current alpha over the hovered row.
  s.Draw();
  // Draw runs a frame and so moves the pulse on; the alpha is read afterwards, to match the one
  // just drawn.
  EXPECT_EQ(s.h.Pixel(290, 150),
            AlphaOver(kListBackground, s.list->HighlightColor, s.list->PulseAlpha));

  // The windows' steady fill.
  s.list->SetHighlightPulse(0, 0, 50);
  for (int i = 0; i < 5; ++i) s.h.Frame();
  EXPECT_EQ(s.list->PulseAlpha, 50);
  s.Draw();
  EXPECT_EQ(s.h.Pixel(290, 150), AlphaOver(kListBackground, s.list->HighlightColor, 50));
}

TEST(ImgListBox, UnderAModalPanelOnlyTheSelectionIsDrawn) {
  ImgList s(3);
  s.list->SetSelectedIndex(0);
  s.list->SetHighlightPulse(0, 0, 50);
  s.OpenModalPanel();
  s.h.Move(150, 150);
  // Two frames are drawn, so a hover picked up in the first would have a second one to show in.
  s.Draw();
  s.Draw();
  EXPECT_EQ(s.h.Pixel(290, 110), AlphaOver(kListBackground, s.list->SelectedColor, 55));
  EXPECT_EQ(s.h.Pixel(290, 150), kListBackground);  // no hover fill
  // This point lies inside the first glyph of row 0, where ink would show if the texts were drawn;
  // it has only the selection's fill.
  EXPECT_EQ(s.h.Pixel(103, 110), AlphaOver(kListBackground, s.list->SelectedColor, 55));
}

TEST(ImgListBox, TheWheelScrollsOnlyWhenAllowed) {
  ImgList s(12);
  // The wheel goes to the focused object, so the list needs the focus before a notch can move it
  // by a row.
  s.h.input.SetFocusObject(s.list);
  s.h.Wheel(false);
  EXPECT_EQ(s.list->TopIndex, 1);
  s.list->WheelScroll = false;
  s.h.Wheel(false);
  s.h.Wheel(true);
  EXPECT_EQ(s.list->TopIndex, 1);
}

TEST(ImgListBox, TheBarMovesTheTopRow) {
  ImgList s(12);
  auto* bar = s.AttachBar();
  bar->SetPosition(6);
  // Moving the bar does not have to change the list at once; the top row is read after a frame has
  // run.
  s.h.Frame();
  EXPECT_EQ(s.list->TopIndex, 6);
}

// A window's own list class, made through the list's class reference.
class TwoPictureList : public TBK_ImgListBox {
 public:
  // The base constructor has already set its own name, so this assignment replaces it and shows
  // which class was built.
  TwoPictureList() { Name = "TwoPictureList"; }
};

TEST(ImgListBox, ListsAreMadeThroughTheirClass) {
  UIHarness h;
  auto& window = h.OpenWindow<TSe_Form>({0, 0, 300, 300});
  // A class reference is a pointer to a function that makes the list, so a window can choose the
  // class at run time while CreateImgListBox attaches it as a child in the same way.
  TBK_ImgListBoxClass classes[] = {&NewImgListBox<>, &NewImgListBox<TwoPictureList>};
  TBK_ImgListBox* plain = CreateImgListBox(window, classes[0]);
  TBK_ImgListBox* own = CreateImgListBox(window, classes[1]);
  EXPECT_EQ(plain->Name, "TBK_ImgListBox");
  EXPECT_EQ(own->Name, "TwoPictureList");
  EXPECT_EQ(own->Parent, &window);
  EXPECT_EQ(window.ChildCount, 2);
}

TEST(ElementIconPanel, SetElementKeepsTheRectangleAndNamesTheElement) {
  UIHarness h;
  // Pictures exist for elements 0 to 4 only; any other element finds none.
  for (int e = 0; e < 5; ++e)
    h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 24, 24, 0x102030 * (e + 1));
  auto& window = h.OpenWindow<TSe_Form>({0, 0, 300, 300});
  auto* panel = TSe_GrBasic::Create<TRe_ElementIconPanel>(window);
  panel->SetPicture("Icon_Element_0_1", 40, 50, 24, 24, false, 0, 0, 0, 0);
  // Each -1 keeps that side of the rectangle as SetPicture left it, and the empty hint lets the
  // element's own name stand in.
  panel->SetElement(3, -1, -1, -1, -1, "", 5, false);
  // The last two values are width and height; TRect only serves to compare four numbers at once.
  EXPECT_EQ(TRect({panel->Left, panel->Top, panel->Width, panel->Height}), TRect({40, 50, 24, 24}));
  EXPECT_EQ(panel->PicIndex, h.pictures.GetPicIndex("Icon_Element_3_1"));
  EXPECT_EQ(panel->Hint, "火"_b5);
  EXPECT_TRUE(panel->HasHint);
  EXPECT_EQ(panel->CursorKind, 5);
  EXPECT_FALSE(panel->HoverStates);

  const std::pair<int32_t, std::string> names[] = {{0, "無"_b5}, {1, "地"_b5}, {2, "水"_b5},
                                                   {4, "風"_b5}, {5, ""},      {-1, ""}};
  // Numbers outside 0 to 4 have no name, so the hint of the element before must be cleared, not
  // left behind.
  for (const auto& [element, name] : names) {
    panel->SetElement(element, 10, 20, 30, 40, "", 2, true);
    EXPECT_EQ(panel->Hint, name) << element;
  }
  EXPECT_EQ(TRect({panel->Left, panel->Top, panel->Width, panel->Height}), TRect({10, 20, 30, 40}));
  // A hint given wins; a missing picture leaves no skin.
  panel->SetElement(9, -1, -1, -1, -1, "own", 2, true);
  EXPECT_EQ(panel->Hint, "own");
  EXPECT_EQ(panel->PicIndex, -1);
}

}  // namespace

}  // namespace imglist_test
