// The message log: the cut at the width on a character boundary, carriage returns, the
// continuation indent, the 100 kept messages, the re-wrap on a change of width, the bottom
// alignment of a short log, and the mouse going through it.
#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "list_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_SelectText.h"

namespace loglist_test {

namespace {

using testing_support::UIHarness;
using ui_test::kListBackground;

// A log at (100, 100), 200 x 200 with rows of 20: 25 cells, 10 slots.
struct Log : ui_test::ListScreen<TSe_SelectTextPlus> {
  explicit Log(int32_t width = 200) {
    list->ShadowedText = false;
    list->SetBounds(100, 100, width, 200);
  }
  std::vector<size_t> RowLengths() const {
    std::vector<size_t> lengths;
    for (const std::string& row : list->Items) lengths.push_back(row.size());
    return lengths;
  }
};

TEST(DbcsCutLength, CutsOnACharacterBoundary) {
  const std::string big5 = "ab" + std::string("中文"_b5);  // bytes 3-4 and 5-6 are characters
  struct Case {
    std::string text;
    int32_t cells;
    size_t bytes;
  };
  const Case cases[] = {
      {"abc", 5, 3}, {"abcdef", 3, 3}, {big5, 6, 6},   {big5, 5, 4},     {big5, 4, 4},
      {big5, 3, 2},  {"abc", 0, 0},    {"abc", -2, 0}, {"ab\xA4", 2, 2}, {"", 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DbcsCutLength(c.text, c.cells), c.bytes) << c.cells;
}

TEST(LogList, WrapsAtTheWidthWithOrWithoutTheIndent) {
  Log s;
  EXPECT_EQ(s.list->Name, "TSe_SelectTextPlus");
  EXPECT_EQ(s.list->WidthChars, 25);
  const std::string sixty(60, 'x');
  s.list->AddMessage(sixty, 0xF800, 7, false);
  EXPECT_EQ(s.RowLengths(), (std::vector<size_t>{25, 25, 10}));
  s.list->Clear();
  s.list->AddMessage(sixty, 0xF800, 7, true);
  EXPECT_EQ(s.RowLengths(), (std::vector<size_t>{25, 25, 18}));
  EXPECT_EQ(s.list->Items[1], "    " + std::string(21, 'x'));
  EXPECT_EQ(s.list->Items[2], "    " + std::string(14, 'x'));
  EXPECT_EQ(s.list->RowTags, (std::vector<int32_t>{7, 7, 7}));
  EXPECT_EQ(s.list->RowColors, (std::vector<uint16_t>{0xF800, 0xF800, 0xF800}));
  EXPECT_EQ(s.list->SourceRecords.back().RowsMade, 3);
  EXPECT_EQ(s.list->SourceRecords.back().Color, 0xF800);
  EXPECT_EQ(s.list->SourceRecords.back().Tag, 7);
  s.list->AddMessage("", 0, 0, false);
  EXPECT_EQ(s.list->Sources.size(), 2u);
}

TEST(LogList, ADoubleByteCharacterAcrossTheWidthMovesToTheNextRow) {
  Log s;
  const std::string text = std::string(24, 'a') + std::string("中"_b5) + "bc";
  s.list->AddMessage(text, 0, 0, false);
  EXPECT_EQ(s.list->Items,
            (std::vector<std::string>{std::string(24, 'a'), std::string("中"_b5) + "bc"}));
}

TEST(LogList, CarriageReturnsEndRows) {
  Log s;
  s.list->AddMessage("one\rtwo\r\rthree", 0, 0, true);
  EXPECT_EQ(s.list->Items, (std::vector<std::string>{"one", "two", "three"}));
  // A return beyond the width: the width's cut comes first, with the indent.
  s.list->Clear();
  s.list->AddMessage(std::string(30, 'y') + "\rz", 0, 0, true);
  EXPECT_EQ(s.list->Items, (std::vector<std::string>{std::string(25, 'y'), "    yyyyy", "z"}));
}

TEST(LogList, NarrowListsStillMoveOn) {
  // Narrower than a cell, or than the indent: every row still takes a character.
  for (int32_t width : {0, 7, 16, 40}) {
    Log s(width);
    const std::string text = std::string("中文"_b5) + std::string(9, 'q') + "\xA4";
    s.list->AddMessage(text, 0, 0, true);
    std::string joined;
    for (const std::string& row : s.list->Items) {
      EXPECT_FALSE(row.empty());
      joined += row.starts_with("    ") ? row.substr(4) : row;
    }
    EXPECT_EQ(joined, text) << width;
  }
  // A long message in a narrow list is one pass over it.
  Log wide(8);
  wide.list->AddMessage(std::string(65536, 'w'), 0, 0, true);
  EXPECT_EQ(wide.list->GetCount(), 65536);
  EXPECT_EQ(wide.list->SourceRecords.back().RowsMade, 255);
}

TEST(LogList, KeepsTheLastHundredMessagesButNotTheirRows) {
  Log s;
  for (int i = 0; i < 101; ++i) s.list->AddMessage("m" + std::to_string(i), 0, i, false);
  EXPECT_EQ(s.list->Sources.size(), 100u);
  EXPECT_EQ(s.list->Sources.front(), "m1");
  EXPECT_EQ(s.list->SourceRecords.front().Tag, 1);
  EXPECT_EQ(s.list->GetCount(), 101);
  EXPECT_EQ(s.list->Items.front(), "m0");
}

TEST(LogList, AChangeOfWidthReWrapsTheKeptMessagesAndShowsTheEnd) {
  Log s;
  auto* bar = s.AttachBar();
  s.list->AddMessage(std::string(60, 'x'), 0xF800, 1, false);
  for (int i = 0; i < 12; ++i) s.list->AddMessage("line" + std::to_string(i), 0x07E0, 2, false);
  s.list->SetBounds(100, 100, 160, 200);
  EXPECT_EQ(s.list->WidthChars, 20);
  ASSERT_EQ(s.list->GetCount(), 16);
  EXPECT_EQ(s.RowLengths()[0], 20u);
  EXPECT_EQ(s.list->Items[1], "    " + std::string(16, 'x'));
  EXPECT_EQ(s.list->Items[2], "    " + std::string(16, 'x'));
  EXPECT_EQ(s.list->Items[3], "    " + std::string(8, 'x'));
  EXPECT_EQ(s.list->RowColors[3], 0xF800);
  EXPECT_EQ(s.list->RowTags[4], 2);
  EXPECT_EQ(s.list->TopIndex, 6);
  EXPECT_EQ(bar->Total, 16);
  EXPECT_EQ(bar->PageSize, 10);
  EXPECT_EQ(bar->Position, 6);
  // The same width again changes nothing.
  s.list->TopIndex = 0;
  s.list->SetBounds(100, 100, 167, 200);
  EXPECT_EQ(s.list->TopIndex, 0);
}

TEST(LogList, ClearKeepsTheMessagesClearAllDropsThem) {
  Log s;
  auto* bar = s.AttachBar();
  for (int i = 0; i < 14; ++i) s.list->AddMessage("m" + std::to_string(i), 0, i, false);
  s.list->DeleteItem(1);
  EXPECT_EQ(s.list->RowTags.size(), 13u);
  EXPECT_EQ(s.list->RowTags[1], 2);
  bar->SetPosition(3);
  s.list->Clear();
  EXPECT_EQ(s.list->GetCount(), 0);
  EXPECT_TRUE(s.list->RowTags.empty());
  EXPECT_EQ(s.list->Sources.size(), 14u);
  s.list->ClearAll();
  EXPECT_TRUE(s.list->Sources.empty());
  EXPECT_TRUE(s.list->SourceRecords.empty());
  EXPECT_EQ(bar->Total, 0);
  EXPECT_EQ(bar->Position, 0);
}

TEST(LogListDraw, AShortLogGathersAtTheBottomEdge) {
  Log s;
  for (int i = 0; i < 3; ++i) s.list->AddMessage("ab", 0xF800, 0, false);
  // Bottom-aligned, the last row ends at the bottom edge; top-aligned, the first starts at
  // the top.
  for (const auto& [topAligned, firstY] : {std::pair{false, 240}, std::pair{true, 100}}) {
    s.list->TopAligned = topAligned;
    s.h.ClearScreen(kListBackground);
    s.h.Frame();
    testing_support::Painting p({95, 95, 310, 310}, kListBackground);
    for (int i = 0; i < 3; ++i) p.Fill(Bounds(102, firstY + 20 * i, 16, 15), 0xF800);
    EXPECT_EQ(s.h.Differences(p), "") << topAligned;
  }
}

TEST(LogList, ClicksGoThroughToTheWindowBelow) {
  UIHarness h;
  auto& below = h.OpenWindow<TSe_Form>({0, 0, 400, 400});
  int presses = 0;
  below.OnMouseDown = [&presses] { ++presses; };
  auto& above = h.OpenWindow<TSe_Form>({50, 50, 350, 350});
  above.PixelHit = true;  // a window without a skin is then never hit
  auto* log = TSe_GrBasic::Create<TSe_SelectTextPlus>(above);
  log->SetBounds(0, 0, 300, 300);
  // Without the pixel rule its leftmost 50 pixels take the mouse.
  log->PixelHit = false;
  h.Move(60, 60);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, log);
  h.Move(120, 60);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &below);

  // With it (the default), a click on the log reaches the window below.
  log->PixelHit = true;
  h.Move(60, 60);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &below);
  h.LeftClick(60, 60);
  EXPECT_EQ(presses, 1);
}

}  // namespace

}  // namespace loglist_test
