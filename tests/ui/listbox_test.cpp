// The list box: row slots, the rows and their four lists, hover and selection from the
// mouse, keys and wheel, the attached scroll bar as the master of the top row, the modal
// rule, the release run once, the icon pick-up handed to the drag item, and the focus frame,
// the highlight and the rows held against paintings of the drawing rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ui_harness.h"
#include "list_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_SelectText.h"

namespace listbox_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using ui_test::kListBackground;
using ui_test::WinPixel;

// A list at (100, 100) of 200 x 100 with rows of 20 and no spacing: 5 slots.
struct ListBox : ui_test::ListScreen<TSe_SelectText> {
  explicit ListBox(int rows = 0, int32_t spacing = 0) {
    list->RowSpacing = spacing;
    list->SetBounds(100, 100, 200, 100);
    for (int i = 0; i < rows; ++i) list->AddItem("row" + std::to_string(i), "", "");
  }
  // The middle of slot s.
  int32_t SlotY(int s) const { return 100 + s * list->Pitch() + 8; }
};

TEST(ListBox, SlotsFromHeightRowsAndSpacing) {
  ListBox s;
  EXPECT_EQ(s.list->Name, "TSe_SelectText");
  EXPECT_EQ(s.list->PressSound, 255);
  EXPECT_EQ(s.list->VisibleRows, 5);
  s.list->RowSpacing = 4;
  s.list->SetBounds(100, 100, 200, 100);
  EXPECT_EQ(s.list->VisibleRows, 4);  // 100 div 24, and the 4 left over hold no row
  s.list->SetBounds(100, 100, 200, 92);
  EXPECT_EQ(s.list->VisibleRows, 4);  // 92 div 24 = 3, and 20 left over hold one
  // The height alone counts rows without spacing or extra slot.
  s.list->SetHeight(100);
  EXPECT_EQ(s.list->VisibleRows, 5);
  s.list->SetRowHeight(10);
  EXPECT_EQ(s.list->RowHeight, 20);
  // No pitch: no slots, and no division.
  s.list->MinRowHeight = 0;
  s.list->SetRowHeight(0);
  s.list->RowSpacing = 0;
  s.list->SetBounds(100, 100, 200, 100);
  EXPECT_EQ(s.list->VisibleRows, 0);
  s.list->AddItem("x", "", "");
  s.Hover(150, 150);
  EXPECT_EQ(s.list->HoverSlot, -1);
}

TEST(ListBox, RowsKeepTheirFourListsInStep) {
  ListBox s;
  const int32_t icon = s.h.AddSolidPicture("icon_a", 16, 16, 0x3366CC);
  auto* bar = s.AttachBar();
  s.list->SetTextColor(0x1234);
  s.list->AddItem("", "icon_a", "x");  // nothing for an empty text
  s.list->AddItem("first", "icon_a", "5");
  s.list->AddColoredItem("second", 0x4321, "missing", "6");
  s.list->InsertItem("", 1, "", "");  // an empty text is inserted
  s.list->InsertItem("zero", 0, "", "7");
  s.list->InsertItem("nowhere", 9, "", "");
  EXPECT_EQ(s.list->Items, (std::vector<std::string>{"zero", "first", "", "second"}));
  EXPECT_EQ(s.list->RowColors, (std::vector<uint16_t>{0x1234, 0x1234, 0x1234, 0x4321}));
  EXPECT_EQ(s.list->IconIndexes[1], std::to_string(icon));
  EXPECT_EQ(s.list->IconIndexes[3], "-1");
  EXPECT_EQ(s.list->IconIndexes.Picture(1), icon);
  EXPECT_EQ(s.list->Extras, (std::vector<std::string>{"7", "5", "", "6"}));
  EXPECT_EQ(bar->Total, 5);  // raised to the page
  EXPECT_EQ(s.list->IndexOf("second"), 3);
  EXPECT_EQ(s.list->IndexOf("secon"), -1);

  s.list->DeleteItem(7);
  s.list->DeleteItem(-1);
  s.list->DeleteItem(1);
  EXPECT_EQ(s.list->GetText(), "zero\r\n\r\nsecond\r\n");
  EXPECT_EQ(s.list->IconIndexes.size(), 3u);
  EXPECT_EQ(s.list->Extras.size(), 3u);
  EXPECT_EQ(s.list->GetItem(5), "");
  s.list->SetItem(0, "nil");
  s.list->SetAllColors(0x0F0F);
  EXPECT_EQ(s.list->RowColors, (std::vector<uint16_t>(3, 0x0F0F)));

  // A text's lines become the rows; icons and extras are emptied, and rows added later bring
  // both lists back in step.
  s.list->SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(s.list->Items, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(s.list->IconIndexes.empty());
  EXPECT_TRUE(s.list->Extras.empty());
  s.list->AddItem("e", "icon_a", "9");
  EXPECT_EQ(s.list->IconIndexes.size(), 5u);
  EXPECT_EQ(s.list->IconIndexes.Picture(4), icon);
  EXPECT_EQ(s.list->IconIndexes.Picture(0), -1);
  EXPECT_EQ(s.list->Extras[4], "9");
  s.list->SetText("");
  EXPECT_EQ(s.list->GetCount(), 5);

  s.list->Selected = 2;
  s.list->Clear();
  EXPECT_EQ(s.list->GetCount(), 0);
  EXPECT_EQ(s.list->Selected, -1);
  EXPECT_EQ(s.list->TopIndex, 0);
  EXPECT_EQ(bar->Total, 5);
}

TEST(ListBox, IconTextsThatAreNoNumberDrawNoIcon) {
  TSe_IconIndexList icons;
  icons.Add("12");
  icons.Add("abc");
  icons.Add("-1");
  icons.Add("7 ");
  EXPECT_EQ(icons.Picture(0), 12);
  EXPECT_EQ(icons.Picture(1), -1);
  EXPECT_EQ(icons.Picture(2), -1);
  EXPECT_EQ(icons.Picture(3), -1);
  EXPECT_EQ(icons.Picture(4), -1);
  icons.Set(1, "3");
  EXPECT_EQ(icons.Picture(1), 3);
  EXPECT_EQ(icons[1], "3");
}

TEST(ListBox, TopRowOperations) {
  ListBox s(12);
  s.list->SetTopIndex(4);
  EXPECT_EQ(s.list->TopIndex, 4);
  s.list->SetTopIndex(12);  // past the last row: kept
  EXPECT_EQ(s.list->TopIndex, 4);
  s.list->SetTopIndex(-3);
  EXPECT_EQ(s.list->TopIndex, 0);
  s.list->ScrollToEnd();
  EXPECT_EQ(s.list->TopIndex, 7);
  s.list->ScrollTo(9);
  EXPECT_EQ(s.list->TopIndex, 7);
  s.list->ScrollTo(2);
  EXPECT_EQ(s.list->TopIndex, 2);
  s.list->PageDown();
  EXPECT_EQ(s.list->TopIndex, 7);
  s.list->PageUp();
  EXPECT_EQ(s.list->TopIndex, 2);
  s.list->PageUp();
  EXPECT_EQ(s.list->TopIndex, 0);
  s.list->LineDown();
  EXPECT_EQ(s.list->TopIndex, 1);
  s.list->ScrollToTop();
  s.list->LineUp();
  EXPECT_EQ(s.list->TopIndex, 0);

  // Fewer rows than slots.
  ListBox few(3);
  few.list->ScrollToEnd();
  EXPECT_EQ(few.list->TopIndex, 0);
  few.list->PageDown();
  EXPECT_EQ(few.list->TopIndex, 0);
  few.list->LineDown();
  EXPECT_EQ(few.list->TopIndex, 0);
  ListBox empty;
  empty.list->SetTopIndex(5);
  EXPECT_EQ(empty.list->TopIndex, 0);
}

TEST(ListBox, SelectRowPutsTheKeyboardCursorOnTheRow) {
  ListBox s(12);
  s.Hover(150, s.SlotY(2));
  s.list->SelectRow(9);
  EXPECT_EQ(s.list->TopIndex, 7);
  EXPECT_EQ(s.list->HoverSlot, 2);
  EXPECT_EQ(s.list->GetHoverIndex(), 9);
  s.list->SelectRow(8);
  EXPECT_EQ(s.list->HoverSlot, 1);
  s.list->SelectRow(3);
  EXPECT_EQ(s.list->TopIndex, 3);
  EXPECT_EQ(s.list->HoverSlot, 0);
  s.list->SelectRow(40);
  EXPECT_EQ(s.list->CursorRow, 11);
  // With no slot under the cursor the row becomes the top row, not the one above it.
  s.list->HoverSlot = -1;
  s.list->SelectRow(6);
  EXPECT_EQ(s.list->TopIndex, 6);
  EXPECT_EQ(s.list->GetHoverIndex(), 6);
  s.list->SelectRow(-1);
  EXPECT_EQ(s.list->TopIndex, 6);
}

TEST(ListBox, HoverAndSelectionFromTheMouse) {
  ListBox s(3, 4);  // pitch 24, 4 slots
  s.list->ToggleSelection = true;
  s.Hover(150, 100 + 24 + 10);
  EXPECT_EQ(s.list->HoverSlot, 1);
  EXPECT_EQ(s.list->HoverSlotRaised, 1);
  s.h.LeftClick(150, 134);
  EXPECT_EQ(s.list->Selected, 1);
  s.h.LeftClick(150, 134);
  EXPECT_EQ(s.list->Selected, -1);  // toggled off, still reported
  EXPECT_EQ(s.events, (std::vector<std::string>{"click:1", "select:1", "click:1", "select:1"}));

  // The 4-pixel gap below a row hovers and selects nothing.
  s.events.clear();
  s.Hover(150, 100 + 24 + 21);
  EXPECT_EQ(s.list->HoverSlot, -1);
  EXPECT_EQ(s.list->HoverSlotRaised, -1);
  s.h.LeftClick(150, 145);
  EXPECT_EQ(s.list->Selected, -1);
  EXPECT_TRUE(s.events.empty());

  // Slot 3 lies below the last of 3 rows: nothing, or with StickyHover the last row.
  s.Hover(150, 100 + 72 + 5);
  EXPECT_EQ(s.list->HoverSlot, -1);
  s.list->StickyHover = true;
  s.Hover(150, 100 + 72 + 5);
  EXPECT_EQ(s.list->HoverSlot, 2);
  // Sticky: the slot survives the mouse leaving.
  s.Hover(400, 300);
  EXPECT_EQ(s.list->HoverSlot, 2);
  s.list->StickyHover = false;
  s.Hover(400, 300);
  EXPECT_EQ(s.list->HoverSlot, -1);
  EXPECT_EQ(s.list->GetHoverIndex(), -1);
  EXPECT_EQ(s.list->CursorRow, -1);

  // The other mouse events name the hovered row.
  s.Hover(150, 110);
  s.h.Press(kMouseRight, 150, 110);
  s.h.Release(kMouseRight, 150, 110);
  s.h.input.DblClick();
  EXPECT_EQ(s.events, (std::vector<std::string>{"right:0", "dbl:0"}));
}

TEST(ListBox, KeysAndWheel) {
  ListBox s(12);
  s.Hover(150, s.SlotY(4));
  s.h.Press(kMouseLeft, 150, s.SlotY(4), ssLeft);
  s.h.Release(kMouseLeft, 150, s.SlotY(4));
  s.events.clear();
  uint16_t down = 40, up = 38;
  s.list->KeyDown(down, 0);  // past the last slot: the top row moves
  EXPECT_EQ(s.list->TopIndex, 1);
  EXPECT_EQ(s.list->HoverSlot, 4);
  s.list->KeyDown(up, 0);
  EXPECT_EQ(s.list->HoverSlot, 3);
  s.h.Key(13);
  EXPECT_EQ(s.events, (std::vector<std::string>{"select:4"}));
  s.h.Key(34);  // page keys step one row
  EXPECT_EQ(s.list->TopIndex, 2);
  s.h.Key(33);
  EXPECT_EQ(s.list->TopIndex, 1);
  s.h.Wheel(false);
  s.h.Wheel(false);
  EXPECT_EQ(s.list->TopIndex, 3);
  s.h.Wheel(true);
  EXPECT_EQ(s.list->TopIndex, 2);
  // Up at the top slot moves the top row, and stops at row 0.
  s.list->HoverSlot = 0;
  for (int i = 0; i < 4; ++i) s.list->KeyDown(up, 0);
  EXPECT_EQ(s.list->TopIndex, 0);
  EXPECT_EQ(s.list->HoverSlot, 0);
}

TEST(ListBox, TheBarIsTheMasterOfTheTopRow) {
  ListBox s(30);
  auto* bar = s.AttachBar();
  EXPECT_EQ(bar->Total, 30);
  EXPECT_EQ(bar->PageSize, 5);
  bar->SetPosition(7);
  EXPECT_EQ(s.list->TopIndex, 0);
  s.h.Frame();
  EXPECT_EQ(s.list->TopIndex, 7);
  EXPECT_EQ(s.events, (std::vector<std::string>{"scroll:7"}));

  // The list's own steps move the bar along.
  s.list->LineDown();
  EXPECT_EQ(bar->Position, 8);
  s.list->SetTopIndex(3);
  EXPECT_EQ(bar->Position, 3);
  // Page steps do nothing while a bar is attached.
  s.list->PageDown();
  EXPECT_EQ(s.list->TopIndex, 3);

  // Up and Down at the edge of the slots move the top row but not the bar; the next render
  // pass puts the bar's row back.
  s.Hover(150, s.SlotY(4));
  s.h.Press(kMouseLeft, 150, s.SlotY(4), ssLeft);
  s.h.Release(kMouseLeft, 150, s.SlotY(4));
  s.h.Key(40);
  EXPECT_EQ(s.list->TopIndex, 4);
  EXPECT_EQ(bar->Position, 3);
  s.h.Frame();
  EXPECT_EQ(s.list->TopIndex, 3);

  // Rows added and removed keep the bar's total.
  s.list->AddItem("more", "", "");
  EXPECT_EQ(bar->Total, 31);
  s.list->DeleteItem(0);
  s.list->DeleteItem(0);
  EXPECT_EQ(bar->Total, 29);
  // The height alone: range and position field, the thumb stays.
  const int32_t thumb = bar->ThumbOffset;
  s.list->TopIndex = 9;
  s.list->SetHeight(60);
  EXPECT_EQ(bar->PageSize, 3);
  EXPECT_EQ(bar->Position, 9);
  EXPECT_EQ(bar->ThumbOffset, thumb);
}

TEST(ListBox, UnderAModalPanelOnlyTheDrawingGoesOn) {
  ListBox s(12);
  s.list->ShadowedText = false;
  s.Hover(150, s.SlotY(1));
  s.h.Press(kMouseLeft, 150, s.SlotY(1), ssLeft);
  s.h.Release(kMouseLeft, 150, s.SlotY(1));
  s.events.clear();
  s.list->Selected = -1;
  s.OpenModalPanel();
  int ups = 0;
  s.list->OnMouseUp = [&ups] { ++ups; };

  s.h.ClearScreen(kListBackground);
  s.Hover(150, s.SlotY(2));
  s.h.LeftClick(150, s.SlotY(2));
  s.h.input.DblClick();
  s.h.input.SetFocusObject(s.list);
  s.h.Wheel(false);
  s.h.Key(40);
  s.h.Key(13);
  s.h.Key(34);
  EXPECT_EQ(s.list->Selected, -1);
  EXPECT_EQ(s.list->TopIndex, 0);
  EXPECT_TRUE(s.events.empty());
  // The release's own events still run, as for every component.
  EXPECT_EQ(ups, 1);
  // The rows are still drawn: row 0's text, "row0", four 8 x 15 cells from (102, 100).
  EXPECT_EQ(s.h.Pixel(102, 100), s.list->TextColor);
  EXPECT_EQ(s.h.Pixel(133, 114), s.list->TextColor);
  EXPECT_EQ(s.h.Pixel(134, 114), kListBackground);
}

TEST(ListBox, ALeftReleaseRunsTheComponentsReleaseOnce) {
  ListBox s(3);
  s.list->SoundOnRelease = true;
  int ups = 0;
  std::vector<int32_t> selectedSeen;
  s.list->OnMouseUp = [&] {
    ++ups;
    selectedSeen.push_back(s.list->Selected);
  };
  s.Hover(150, s.SlotY(1));
  s.h.LeftClick(150, s.SlotY(1));
  EXPECT_EQ(ups, 1);
  // The window's handler sees the row just chosen.
  EXPECT_EQ(selectedSeen, (std::vector<int32_t>{1}));
  EXPECT_EQ(std::count(s.h.sounds.begin(), s.h.sounds.end(), TSe_Component::kReleaseSoundFile), 1);
}

TEST(ListBox, AHandlerThatFreesTheListEndsTheRelease) {
  ListBox s(3);
  int ups = 0;
  s.list->OnMouseUp = [&ups] { ++ups; };
  s.list->OnSelect = [&s](int32_t) { s.window->FreeChild(s.list); };
  s.Hover(150, s.SlotY(1));
  s.h.LeftClick(150, s.SlotY(1));
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(s.window->ChildCount, 0);
  s.h.Frame();
}

TEST(ListBox, AnIconPressHandsThePickUpToTheDragItem) {
  ListBox s;
  const int32_t icon = s.h.AddSolidPicture("icon_a", 16, 16, 0x3366CC);
  std::vector<TSe_DragPickUp> pickUps;
  s.h.ui.Neighbours.PickUpDragItem = [&pickUps](const TSe_DragPickUp& p) { pickUps.push_back(p); };
  s.list->AddItem("plain", "", "3");
  s.list->AddItem("item", "icon_a", "7");
  s.list->AddItem("odd", "icon_a", "seven");
  s.list->IconDrag = true;

  s.Hover(150, s.SlotY(1));
  s.h.Press(kMouseLeft, 150, 125, ssLeft);
  ASSERT_EQ(pickUps.size(), 1u);
  const TSe_DragPickUp& p = pickUps[0];
  EXPECT_EQ(p.Source, s.list);
  EXPECT_EQ(p.Row, 1);
  EXPECT_EQ(p.Picture, icon);
  EXPECT_EQ(p.SourceSlot, 7);
  EXPECT_EQ(p.Bounds, (TRect{138, 113, 162, 137}));
  EXPECT_EQ(p.SourceRect, (TRect{0, 0, 24, 24}));
  EXPECT_EQ(p.Grab, (TPoint{12, 12}));
  EXPECT_EQ(s.list->DraggedRow, 1);
  s.h.Release(kMouseLeft, 150, 125);

  // No icon, or no slot number: nothing is picked up.
  for (int row : {0, 2}) {
    s.Hover(150, s.SlotY(row));
    s.h.Press(kMouseLeft, 150, s.SlotY(row), ssLeft);
    s.h.Release(kMouseLeft, 150, s.SlotY(row));
  }
  EXPECT_EQ(pickUps.size(), 1u);
  // Without IconDrag neither.
  s.list->IconDrag = false;
  s.Hover(150, s.SlotY(1));
  s.h.Press(kMouseLeft, 150, s.SlotY(1), ssLeft);
  EXPECT_EQ(pickUps.size(), 1u);
}

// The drawing of a list at (100, 100), 200 x 100, rows of 20 with spacing 5 (pitch 25):
// the focus frame, the hover fill at (X, Y + P x slot - 2), the selection fill, the icons at
// (X + 2, Y + s x P + IconOffsetY - 2) and the texts at (X + TextOffsetX + 2, Y + s x P +
// TextOffsetY) as 8 x 15 cells.
TEST(ListBox, ExtremeNumbersNeitherOverflowNorReachOutside) {
  ListBox s(20);
  auto* bar = s.AttachBar();
  s.list->StickyHover = true;
  for (int32_t position : {INT32_MAX, INT32_MIN, -3, 19}) {
    bar->SetPosition(position);
    s.Hover(150, s.SlotY(2));
    uint16_t down = 40, up = 38;
    s.list->KeyDown(down, 0);
    s.list->KeyDown(up, 0);
    s.h.Key(13);
    s.h.LeftClick(150, s.SlotY(2));
    EXPECT_GE(s.list->Selected, -1);
    EXPECT_LT(s.list->Selected, 20);
  }
  s.list->RowHeight = INT32_MAX;
  s.list->RowSpacing = INT32_MAX;
  s.list->SetBounds(100, 100, 200, INT32_MIN);
  s.list->ScrollToEnd();
  s.list->ScrollTo(INT32_MAX);
  s.list->PageDown();
  s.Hover(150, 150);
  bar->SetRange(INT32_MAX, -5);
  bar->SetTotal(INT32_MAX);
  bar->AdvancePage();
  bar->SetPosition(INT32_MIN);
  bar->LineUp();
  bar->PageUp();
  s.h.Frame();
}

TEST(ListBoxDraw, FrameHighlightSelectionIconsAndTexts) {
  ListBox s;
  const uint32_t iconRgb = 0x3366CC;
  s.h.AddSolidPicture("icon_a", 10, 6, iconRgb);
  s.list->RowSpacing = 5;
  s.list->SetBounds(100, 100, 200, 100);
  ASSERT_EQ(s.list->VisibleRows, 4);
  s.list->ShadowedText = false;
  s.list->TextOffsetX = 14;
  s.list->TextOffsetY = 3;
  s.list->IconOffsetY = 4;
  s.list->ShowSelection = true;
  s.list->SetTextColor(0xF800);
  s.list->AddItem("ab", "icon_a", "");
  s.list->AddItem("c", "", "");
  s.list->AddColoredItem("def", 0x07E0, "", "");
  s.list->AddItem("", "icon_a", "");  // an empty row: never drawn or highlighted
  s.list->Selected = 2;

  s.Hover(150, 100 + 25 + 10);  // slot 1
  s.h.ClearScreen(kListBackground);
  s.h.Frame();

  Painting p({90, 90, 320, 210}, kListBackground);
  const uint16_t frame = WinPixel(s.list->FrameColor);
  // The canvas rectangle (99, 97) - (302, 200) with a pen of 2: one pixel out, one in.
  p.Fill({98, 96, 303, 98}, frame);
  p.Fill({98, 199, 303, 201}, frame);
  p.Fill({98, 96, 100, 201}, frame);
  p.Fill({301, 96, 303, 201}, frame);
  const uint16_t fill = WinPixel(s.list->HighlightColor);
  p.Fill({100, 100 + 25 - 2, 300, 100 + 25 - 2 + 20}, fill);
  p.Fill({100, 100 + 50 - 2, 300, 100 + 50 - 2 + 20}, fill);
  p.Fill(Bounds(102, 100 + 4 - 2, 10, 6), UIHarness::PixelOf(iconRgb));
  p.Fill(Bounds(116, 103, 16, 15), 0xF800);
  p.Fill(Bounds(116, 128, 8, 15), 0xF800);
  p.Fill(Bounds(116, 153, 24, 15), 0x07E0);
  EXPECT_EQ(s.h.Differences(p), "");

  // Off the list: no frame and no hover fill; the selection stays.
  s.h.ClearScreen(kListBackground);
  s.Hover(500, 400);
  s.h.Frame();
  Painting q({90, 90, 320, 210}, kListBackground);
  q.Fill({100, 148, 300, 168}, fill);
  q.Fill(Bounds(102, 102, 10, 6), UIHarness::PixelOf(iconRgb));
  q.Fill(Bounds(116, 103, 16, 15), 0xF800);
  q.Fill(Bounds(116, 128, 8, 15), 0xF800);
  q.Fill(Bounds(116, 153, 24, 15), 0x07E0);
  EXPECT_EQ(s.h.Differences(q), "");
}

TEST(ListBoxDraw, AHighlightPictureIsTiledIntoTheRow) {
  ListBox s(2);
  s.list->ShowFrame = false;
  s.list->ShadowedText = false;
  s.list->Items = {"", "b"};
  s.list->SetAllColors(0xF800);
  s.h.AddSolidPicture("net", 30, 8, 0x804020);
  s.list->SetHighlightPicture("net");
  s.Hover(150, s.SlotY(1));
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  Painting p({90, 90, 320, 210}, kListBackground);
  p.Fill({100, 118, 300, 138}, UIHarness::PixelOf(0x804020));
  p.Fill(Bounds(102, 120, 8, 15), 0xF800);
  EXPECT_EQ(s.h.Differences(p), "");
}

TEST(ListBoxDraw, ALongListDrawsOnlyTheSlotsInView) {
  ListBox s(1000);
  s.list->ShadowedText = false;
  s.list->SetTopIndex(990);
  s.h.ClearScreen(kListBackground);
  s.h.Frame();
  // Slot 4 shows row 994; nothing is drawn below the list.
  EXPECT_NE(s.h.Pixel(103, 181), kListBackground);
  for (int32_t y = 200; y < 400; y += 5) EXPECT_EQ(s.h.Pixel(103, y), kListBackground) << y;
}

}  // namespace

}  // namespace listbox_test
