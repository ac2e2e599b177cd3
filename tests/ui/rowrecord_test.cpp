// The row record and the row-record list: the record's defaults and its short texts, the
// rows' records kept in step, the icons' and texts' alignment, the stretched icon, the check
// marks of the two modes, and records of rows past 256 drawn as their own.
#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "list_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_RowRecord.h"

namespace rowrecord_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;
using ui_test::AlphaOver;
using ui_test::kListBackground;

// A list at (100, 100), 300 x 100 with rows of 20: 5 slots; row texts "r" (drawn at x 102).
struct RecordList : ui_test::ListScreen<TRe_ImgListItem> {
  // Shadow, frame and hover highlight are switched off so that the pixels a test compares come
  // from the records, the marks and the row texts alone. The row texts start at x 102, outside the
  // regions compared from x 150 on.
  explicit RecordList(int rows = 0) {
    list->SetBounds(100, 100, 300, 100);
    list->ShadowedText = false;
    list->ShowFrame = false;
    list->HoverHighlight = false;
    for (int i = 0; i < rows; ++i) list->AddRow("r", "", "");
  }
  // The screen is cleared first, so what an earlier frame drew cannot hide a missing or moved
  // picture.
  void Draw() {
    h.ClearScreen(kListBackground);
    h.Frame();
  }
  TRe_RowRecord& Record(int row) { return list->RowRecords[static_cast<size_t>(row)]; }
};

TEST(RowRecord, ClearedRecordDefaults) {
  TRe_RowRecord record;
  record.RecordTag = 9;
  record.Texts[2].EntryText = "x";
  EXPECT_TRUE(ClearRowRecord(record));
  EXPECT_TRUE(record.RecordUsed);
  EXPECT_EQ(record.RecordTag, 0);
  // Icon 0 is set apart: picture 0 and not shown. Entries 1 to 5 start as shown with picture -1,
  // so a row draws nothing until a picture is assigned, and no flag has to be switched on then.
  EXPECT_EQ(record.Icons[0].IconPicture, 0);
  EXPECT_FALSE(record.Icons[0].IconShown);
  for (size_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(record.Icons[k].IconPicture, -1);
    EXPECT_TRUE(record.Icons[k].IconShown);
    EXPECT_TRUE(record.Texts[k].TextVisible);
    EXPECT_EQ(record.Texts[k].EntryColor, 2113);
    EXPECT_EQ(record.Texts[k].EntryStyle, 0);
    EXPECT_TRUE(record.Texts[k].EntryText.empty());
  }
}

TEST(RowRecord, EntryTextsAreCutAtSixtySixBytesOnACharacterBoundary) {
  TRe_TextEntry entry;
  entry.EntryText = std::string(70, 'a');
  EXPECT_EQ(entry.EntryText.size(), 66u);
  // 65 + 2 bytes make 67, one over the limit of 66. Cutting at 66 would leave half of the
  // double-byte character, so the whole character goes and 65 bytes remain. With TShortText<20>
  // the same happens: 19 + 2 = 21, cut to 19.
  std::string big5 = std::string(65, 'b') + std::string("中"_b5);
  entry.EntryText = big5;
  EXPECT_EQ(entry.EntryText.str(), std::string(65, 'b'));
  const TShortText<20> name(std::string(19, 'n') + std::string("文"_b5));
  EXPECT_EQ(name.size(), 19u);
}

TEST(RowRecordList, RecordsAndMarksStayInStepWithTheRows) {
  RecordList s(3);
  EXPECT_EQ(s.list->Name, "TRe_ImgListItem");
  EXPECT_EQ(s.list->RowRecords.size(), 3u);
  EXPECT_EQ(s.list->RowMarks, (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_TRUE(s.Record(0).RecordUsed);
  s.list->AddRow("", "", "");
  EXPECT_EQ(s.list->RowRecords.size(), 3u);

  TRe_RowRecord tagged;
  ClearRowRecord(tagged);
  tagged.RecordTag = 4;
  EXPECT_TRUE(s.list->SetRowRecord(tagged, 2));
  EXPECT_FALSE(s.list->SetRowRecord(tagged, 3));
  EXPECT_FALSE(s.list->SetRowRecord(tagged, -1));
  s.list->RowMarks[2] = 1;
  // Inserting at 1 moves row 2 to 3 together with its tag and mark; index 9 is past the end and is
  // ignored. DeleteItem(0) then brings them back to row 2, and 8 is ignored likewise.
  s.list->InsertItem("new", 1, "", "");
  s.list->InsertItem("far", 9, "", "");
  EXPECT_EQ(s.list->RowRecords.size(), 4u);
  EXPECT_EQ(s.Record(3).RecordTag, 4);
  EXPECT_EQ(s.list->RowMarks, (std::vector<uint8_t>{0, 0, 0, 1}));
  s.list->DeleteItem(0);
  s.list->DeleteItem(8);
  EXPECT_EQ(s.list->RowMarks, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(s.Record(2).RecordTag, 4);
  s.list->SetTopIndex(1);
  EXPECT_EQ(s.list->GetRowPos(2), (TPoint{100, 120}));
  s.list->SetSelectMode(3);
  EXPECT_EQ(s.list->SelectMode, 0);
  s.list->SetSelectMode(2);
  EXPECT_EQ(s.list->SelectMode, 2);
  s.list->Clear();
  EXPECT_TRUE(s.list->RowRecords.empty());
  EXPECT_TRUE(s.list->RowMarks.empty());
}

TEST(RowRecordListDraw, ANewRecordDrawsNothingAnIconShowsAtItsCell) {
  RecordList s(2);
  s.h.AddSolidPicture("cell_icon", 12, 10, 0x3366CC);
  s.Draw();
  Painting empty({150, 90, 400, 200}, kListBackground);
  EXPECT_EQ(s.h.Differences(empty), "");

  TRe_IconEntry& icon = s.Record(1).Icons[1];
  icon.IconPicture = s.h.pictures.GetPicIndex("cell_icon");
  icon.IconPicWidth = 12;
  icon.IconPicHeight = 10;
  icon.IconX = 60;
  icon.IconY = 4;
  icon.IconCellWidth = 40;
  icon.IconCellHeight = 20;
  s.Draw();
  // Row 1's origin is (100, 118).
  Painting shown({150, 90, 400, 200}, kListBackground);
  // 160 is 100 + IconX 60 and 122 is 118 + IconY 4. With no alignment set the cell size plays no
  // part.
  shown.Fill(Bounds(160, 122, 12, 10), UIHarness::PixelOf(0x3366CC));
  EXPECT_EQ(s.h.Differences(shown), "");

  // Right and bottom, then centre and middle in the cell; the number under the icon.
  icon.IconHAlign = 2;
  icon.IconVAlign = 2;
  icon.IconShowNumber = true;
  icon.IconNumber = 7;
  s.list->SetTextColor(0x07E0);
  s.Draw();
  Painting aligned({150, 90, 400, 200}, kListBackground);
  // Right gives 160 + 40 - 12 = 188 and bottom gives 122 + 20 - 10 = 132. The digit takes the
  // list's text colour, not one of the record's.
  aligned.Fill(Bounds(188, 132, 12, 10), UIHarness::PixelOf(0x3366CC));
  aligned.Fill(Bounds(190, 152, 8, 15), 0x07E0);
  EXPECT_EQ(s.h.Differences(aligned), "");
  icon.IconHAlign = 3;
  icon.IconVAlign = 3;
  icon.IconShowNumber = false;
  s.Draw();
  Painting centred({150, 90, 400, 200}, kListBackground);
  // The icon moves by half of the space left in the cell: (40 - 12) / 2 = 14 gives 174, (20 - 10)
  // / 2 = 5 gives 127.
  centred.Fill(Bounds(174, 127, 12, 10), UIHarness::PixelOf(0x3366CC));
  EXPECT_EQ(s.h.Differences(centred), "");

  // Not shown, or an unused record: nothing.
  icon.IconShown = false;
  s.Draw();
  EXPECT_EQ(s.h.Differences(empty), "");
  icon.IconShown = true;
  s.Record(1).RecordUsed = false;
  s.Draw();
  EXPECT_EQ(s.h.Differences(empty), "");
}

TEST(RowRecordListDraw, TextsAlignInTheirCellsOnlyWhenTheyFit) {
  RecordList s(1);
  TRe_TextEntry& text = s.Record(0).Texts[2];
  text.TextX = 60;
  text.TextY = 2;
  text.TextCellWidth = 40;
  text.TextCellHeight = 25;
  text.EntryColor = 0xF800;
  struct Case {
    const char* text;
    uint8_t h, v;
    TRect cells[2];
  };
  // Row 0's origin is (100, 98); the cell starts at (160, 100).
  const Case cases[] = {
      {"abc", 3, 0, {Bounds(168, 100, 24, 15), {}}},
      {"abc", 2, 0, {Bounds(176, 100, 24, 15), {}}},
      {"abc", 0, 2, {Bounds(160, 110, 24, 15), {}}},
      {"abc", 3, 3, {Bounds(168, 105, 24, 15), {}}},
      // 48 pixels in a 40-pixel cell: wrapped, neither centred nor moved down.
      {"abcdef", 3, 3, {Bounds(160, 100, 40, 15), Bounds(160, 115, 8, 15)}},
  };
  // The harness font fills 8 x 15 pixels per character, so "abc" is 24 wide: centred at 160 + 16 /
  // 2 = 168, right at 176, at the bottom at 100 + 25 - 15 = 110 and in the middle at 105. The
  // empty second rectangle adds nothing for texts of one line.
  for (const Case& c : cases) {
    text.EntryText = c.text;
    text.TextHAlign = c.h;
    text.TextVAlign = c.v;
    s.Draw();
    Painting p({150, 90, 400, 200}, kListBackground);
    for (const TRect& cell : c.cells) p.Fill(cell, 0xF800);
    EXPECT_EQ(s.h.Differences(p), "") << c.text << " " << int(c.h) << "/" << int(c.v);
  }
  text.TextVisible = false;
  s.Draw();
  EXPECT_EQ(s.h.Differences(Painting({150, 90, 400, 200}, kListBackground)), "");
}

TEST(RowRecordListDraw, AStretchedIconDoublesThePicturesCorner) {
  RecordList s(1);
  // A 32 x 32 picture whose top-left 16 x 16 corner is two colours side by side.
  std::vector<uint32_t> rgb(32 * 32, 0x808080);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) rgb[static_cast<size_t>(y) * 32 + x] = x < 8 ? 0xC02020 : 0x2020C0;
  }
  TRe_IconEntry& icon = s.Record(0).Icons[3];
  icon.IconPicture = s.h.AddPicture("corner", 32, 32, rgb);
  icon.IconX = 100;
  // The 16 x 16 source goes to 32 x 32, so each 8-pixel colour band comes out 16 wide, from x 200
  // = 100 + IconX. Grey in the painted area would mean that more than the corner had been taken.
  icon.IconSrc = {0, 0, 16, 16};
  icon.IconDst = {0, 0, 32, 32};
  s.Draw();
  Painting p({150, 90, 400, 200}, kListBackground);
  p.Fill(Bounds(200, 98, 16, 32), UIHarness::PixelOf(0xC02020));
  p.Fill(Bounds(216, 98, 16, 32), UIHarness::PixelOf(0x2020C0));
  EXPECT_EQ(s.h.Differences(p), "");
}

TEST(RowRecordList, MarksToggleByClicksOnlyInModeOne) {
  RecordList s(10);
  s.list->SetSelectMode(1);
  // y 125 lies in row 1, since (125 - 100) / 20 = 1. The frame lets the router find the list
  // before the click arrives.
  s.h.Move(300, 125);
  s.h.Frame();
  s.h.LeftClick(300, 125);
  EXPECT_EQ(s.list->RowMarks[1], 1);
  s.h.LeftClick(300, 125);
  EXPECT_EQ(s.list->RowMarks[1], 0);
  s.list->SetSelectMode(2);
  s.h.LeftClick(300, 125);
  EXPECT_EQ(s.list->RowMarks[1], 0);
  // Not while a modal panel blocks the list.
  s.list->SetSelectMode(1);
  s.OpenModalPanel();
  s.h.LeftClick(300, 125);
  EXPECT_EQ(s.list->RowMarks[1], 0);
}

TEST(RowRecordListDraw, MarkedRowsInViewAreFilled) {
  RecordList s(10);
  s.list->SetSelectMode(2);
  s.list->HoverAlpha = 120;
  s.list->RowMarks[1] = 1;
  s.list->RowMarks[5] = 1;  // just below the view
  s.Draw();
  const uint16_t marked = AlphaOver(kListBackground, s.list->HighlightColor, 120);
  // The fill runs from 118 to 137, the 20 pixels of row 1 shifted up by two, and reaches the
  // list's right edge at 399. Row 5 would start at 198, which the loop over 190 to 229 covers.
  EXPECT_EQ(s.h.Pixel(350, 118), marked);
  EXPECT_EQ(s.h.Pixel(399, 137), marked);
  EXPECT_EQ(s.h.Pixel(350, 117), kListBackground);
  EXPECT_EQ(s.h.Pixel(350, 138), kListBackground);
  for (int32_t y = 190; y < 230; ++y) EXPECT_EQ(s.h.Pixel(350, y), kListBackground) << y;
  // Mode 0 shows no marks.
  s.list->SetSelectMode(0);
  s.Draw();
  EXPECT_EQ(s.h.Pixel(350, 118), kListBackground);
}

TEST(RowRecordListDraw, RowsPastTwoHundredAndFiftySixDrawTheirOwnRecords) {
  RecordList s(300);
  for (int r = 0; r < 300; ++r) {
    TRe_TextEntry& text = s.Record(r).Texts[1];
    text.EntryText = "x";
    text.TextX = 200;
    text.TextCellWidth = 50;
    // A colour of its own for each row tells which record was drawn. If the index were cut to a
    // byte, row 295 would take record 39 and show 1039 instead of 1295.
    text.EntryColor = 1000 + r;
  }
  for (int32_t top : {250, 290, 295}) {
    s.list->SetTopIndex(top);
    s.Draw();
    for (int slot = 0; slot < 5; ++slot) {
      EXPECT_EQ(s.h.Pixel(302, 98 + 20 * slot), 1000 + top + slot) << top << " slot " << slot;
    }
  }
}

}  // namespace

}  // namespace rowrecord_test
