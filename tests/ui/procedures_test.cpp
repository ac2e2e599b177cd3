// The shared helpers: a picture tiled into a rectangle, and the chat emoticon codes.
#include "ui/se_procedures.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/ui_harness.h"
#include "support/big5_literal.h"

namespace procedures_test {

namespace {

using testing_support::Painting;
using testing_support::UIHarness;

constexpr uint16_t kBackground = 0x0841;

// The colour of the picture's pixel (x, y): every pixel says where in the picture it lies,
// so that each piece drawn shows which part of the picture it came from.
uint32_t At(int32_t x, int32_t y) {
  return 0x400000 | uint32_t(x * 4) << 8 | uint32_t(y * 4 + 8);
}

int32_t AddGradient(UIHarness& h, int32_t w, int32_t hgt) {
  std::vector<uint32_t> rgb;
  for (int32_t y = 0; y < hgt; ++y) {
    for (int32_t x = 0; x < w; ++x) rgb.push_back(At(x, y));
  }
  return h.AddPicture("tile", w, hgt, rgb);
}

TEST(TilePicInRect, WholeTilesThenTheCutColumnRowAndCorner) {
  UIHarness h;
  const int32_t pic = AddGradient(h, 40, 40);
  h.ClearScreen(kBackground);
  // 100 wide and 50 high: right and bottom are inside.
  EXPECT_TRUE(TilePicInRect({30, 20, 129, 69}, pic));

  // Two whole tiles, a 20 x 40 column, two 40 x 10 pieces and a 20 x 10 corner: each piece
  // is the top-left part of the picture.
  Painting expected({20, 10, 140, 80}, kBackground);
  const auto piece = [&](int32_t x, int32_t y, int32_t w, int32_t hgt) {
    for (int32_t py = 0; py < hgt; ++py) {
      for (int32_t px = 0; px < w; ++px) {
        expected.Fill({x + px, y + py, x + px + 1, y + py + 1}, UIHarness::PixelOf(At(px, py)));
      }
    }
  };
  piece(30, 20, 40, 40);
  piece(70, 20, 40, 40);
  piece(110, 20, 20, 40);
  piece(30, 60, 40, 10);
  piece(70, 60, 40, 10);
  piece(110, 60, 20, 10);
  EXPECT_EQ(h.Differences(expected), "");

  EXPECT_FALSE(TilePicInRect({0, 0, 10, 10}, -1));
  // A rectangle far larger than the screen draws what is in view and ends.
  EXPECT_TRUE(TilePicInRect({-2000000000, -2000000000, 2000000000, 2000000000}, pic));
}

TEST(MatchEmoticonCode, FindsTheFirstCodeOfTheTableAtAPosition) {
  struct Case {
    std::string text;
    int32_t from;
    int32_t code;
  };
  const Case cases[] = {
      {"abc:)", 4, 13},  // characters 4 and 5
      {"abc:)", 5, 0},   // from the text's length
      {"abc:)", 6, 0},  {"abc:)", 0, 0},   {"abc:)", -3, 0}, {"@|", 1, 1},    {"-P", 1, 31},
      {"\"_x", 1, 24},  {"-\"", 1, 4},     {"::)", 1, 0},    {"zZzZ", 3, 29}, {":-", 1, 0},
      {"", 1, 0},       {"你:D"_b5, 3, 7},  // after a double-byte character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchEmoticonCode(c.text, c.from), c.code) << c.text << " from " << c.from;
  }
  EXPECT_EQ(kEmoticonCodes.size(), 31u);
}

TEST(GridNeighbourCellTest, KeypadDirectionsWithinTheRowsAndColumnsThatExist) {
  const uint32_t twoRows = GridLines(1, 2);
  const uint32_t fiveColumns = GridLines(1, 5);
  struct Case {
    int cell, direction;
    uint8_t want;
  };
  for (const Case c :
       {Case{7, 6, 8}, Case{5, 6, 0}, Case{7, 1, 1}, Case{7, 2, 2}, Case{7, 3, 3}, Case{7, 4, 6},
        Case{7, 5, 7}, Case{2, 7, 6}, Case{2, 8, 7}, Case{2, 9, 8}, Case{7, 8, 0}, Case{1, 4, 0},
        Case{7, 0, 0}, Case{7, 10, 0}, Case{11, 5, 11}, Case{11, 6, 0}}) {
    EXPECT_EQ(GridNeighbourCell(c.cell, twoRows, fiveColumns, c.direction), c.want)
        << c.cell << " " << c.direction;
  }
}

TEST(GridNeighbourCellTest, TheBagsFirstNeighboursOfTheLastColumnGoLeftFirst) {
  // Tried 1..9 from slot 5 of a 10-row bag: the row above does not exist, so 4 comes first.
  std::vector<int> found;
  for (int direction = 1; direction <= 9; ++direction) {
    const int cell = GridNeighbourCell(5, GridLines(1, 10), GridLines(1, 5), direction);
    if (cell != 0 && cell != 5) found.push_back(cell);
  }
  EXPECT_EQ(found, (std::vector<int>{4, 9, 10}));
}

}  // namespace

}  // namespace procedures_test
