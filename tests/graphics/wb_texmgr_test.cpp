/*
 * Tests the plain 16-bit picture and the cutting of a picture into pieces that lie on textures.
 * CutFile makes the bytes of a cut table; LoadCutTable reads them from disk into the table that
 * Build uses by default, while ParseCutTable fills a table of the caller's own. Build rounds a
 * rectangle up to units of 16 pixels, then takes the pieces from the record for that size or, for
 * a large picture, cuts a grid of 256-pixel cells. The loaded table outlives a test, so what one
 * test loads the next one sees.
 */
#include "graphics/wb_texmgr.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "support/ByteStream.h"

namespace wb_texmgr_test {

namespace {

using testing_support::TempFolder;

// A point is clear when its pixel has the given colour or when it lies outside the picture. The
// checker test also passes every point with x + y even without looking at the pixel: (0, 0) passes
// with colour 9, (1, 0) does not. (3, 0) is odd but outside, so it passes. Pitch is in bytes: 3
// pixels of 2 bytes make 6.
TEST(MemSur, ClearTestsAndSize) {
  Twb_PlainPic pic;
  EXPECT_EQ(pic.GetMemSize(), 0);
  pic.SetSize(3, 2);
  ASSERT_NE(pic.Pixels, nullptr);
  EXPECT_TRUE(pic.OwnsPixels());
  EXPECT_EQ(pic.Pitch, 6);
  EXPECT_EQ(pic.GetMemSize(), 12);
  for (int i = 0; i < 6; ++i) pic.Pixels[i] = static_cast<uint16_t>(i + 1);  // 1 2 3 / 4 5 6

  struct Case {
    int x, y;
    uint16_t colour;
    bool clear, checker;
  } cases[] = {
      {0, 0, 1, true, true}, {0, 0, 9, false, true},   // (0, 0): x + y even
      {1, 0, 2, true, true}, {1, 0, 9, false, false},  // odd: tested
      {3, 0, 9, true, true}, {-1, 1, 9, true, true},   // x = width, x < 0
      {0, 2, 9, true, true}, {2, 1, 6, true, true},   {2, 1, 9, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pic.IsClear(c.x, c.y, c.colour), c.clear) << c.x << "," << c.y;
    EXPECT_EQ(pic.IsClearChecker(c.x, c.y, c.colour), c.checker) << c.x << "," << c.y;
  }

  pic.SetTransparent(true);
  pic.SetTransColor(0x1234);
  EXPECT_TRUE(pic.Transparent);
  EXPECT_EQ(pic.TransColor, 0x1234);
  // A negative width counts as 0, which leaves no pixel memory.
  pic.SetSize(-4, 5);
  EXPECT_EQ(pic.Width, 0);
  EXPECT_EQ(pic.GetMemSize(), 0);
  EXPECT_EQ(pic.TexRects, nullptr);  // texture flag off: no list
}

// Writes cut table bytes: 625 records of 804 bytes, 32-bit little-endian numbers.
class CutFile {
 public:
  // All zero at full size, so a test sets only the fields it needs and the length stays valid.
  CutFile() : bytes_(kCutFileSize, '\0') {}
  void Set(int record, int offset, int32_t value) {
    TByteWriter(bytes_).PutI32At(static_cast<size_t>(record) * kCutRecordSize + offset, value);
  }
  void Piece(int record, int k, TCutPiece p) {
    const int32_t v[] = {p.X, p.Y, p.Left, p.Top, p.Right, p.Bottom, p.Texture};
    // A record holds its texture classes from offset 0, the piece count at 100 and the pieces from
    // 104, each seven numbers or 28 bytes: 104 + 25 * 28 = 804.
    for (int i = 0; i < 7; ++i) Set(record, 104 + 28 * k + 4 * i, v[i]);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Record 1 (2 x 1 units): a 32 x 16 texture of class 2 and a 16 x 16 one of class 1, two
// pieces.
CutFile TwoByOneFile() {
  CutFile f;
  // The file holds a class plus one: 3 and 2 here come out as SizeClass 2 and 1.
  f.Set(1, 0, 3);
  f.Set(1, 4, 2);
  f.Set(1, 100, 2);
  f.Piece(1, 0, {0, 0, 0, 0, 1, 1, 0});
  f.Piece(1, 1, {1, 0, 0, 0, 1, 1, 1});
  return f;
}

TEST(CutTable, SmallPictureTakesItsRecordAndCutsPiecesToTheRectangle) {
  TempFolder folder(true);
  folder.Write("dat/cuts.dat", TwoByOneFile().bytes());
  std::string error;
  ASSERT_TRUE(LoadCutTable(&error)) << error;

  Twb_TexPicRects rects;
  rects.Textures.resize(3);         // textures already in the list shift the new numbers
  rects.Build({100, 50, 117, 66});  // 17 x 16: W = 2, H = 1, record 1
  ASSERT_EQ(rects.Textures.size(), 5u);
  EXPECT_EQ(rects.Textures[3].Number, 3);
  EXPECT_EQ(rects.Textures[3].SizeClass, 2);
  EXPECT_EQ(rects.Textures[3].Surface, -1);
  EXPECT_EQ(rects.Textures[4].Number, 4);
  EXPECT_EQ(rects.Textures[4].SizeClass, 1);
  ASSERT_EQ(rects.Pieces.size(), 2u);
  // The table counts in units, the result in pixels: piece 1 has X = 1 and so stands at 100 + 16 =
  // 116.
  const Twb_TexPiece& a = rects.Pieces[0];
  EXPECT_EQ(a.X, 100);
  EXPECT_EQ(a.Y, 50);
  EXPECT_EQ(a.Right, 16);
  EXPECT_EQ(a.Bottom, 16);
  EXPECT_EQ(a.Texture, 3);
  const Twb_TexPiece& b = rects.Pieces[1];
  EXPECT_EQ(b.X, 116);
  EXPECT_EQ(b.Right, 1);  // cut back to the rectangle's right edge: 117 - 116
  EXPECT_EQ(b.Texture, 4);

  LoadCutTable();  // leave the table as the next test expects: no file, all zero
}

// 400 x 600 gives two columns and three rows, numbered along each row. The last column keeps 400 -
// 256 = 144 pixels and the last row 600 - 512 = 88. An exact multiple such as 512 x 256 gets no
// empty extra cell.
TEST(CutTable, LargePictureIsCutIntoAGrid) {
  Twb_TexPicRects rects;
  rects.Build({0, 0, 400, 600});  // 25 units wide
  ASSERT_EQ(rects.Textures.size(), 6u);
  for (const auto& t : rects.Textures) EXPECT_EQ(t.SizeClass, 4);
  ASSERT_EQ(rects.Pieces.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      const Twb_TexPiece& p = rects.Pieces[i * 2 + j];
      EXPECT_EQ(p.X, 256 * j);
      EXPECT_EQ(p.Y, 256 * i);
      EXPECT_EQ(p.Right, j == 1 ? 144 : 256);
      EXPECT_EQ(p.Bottom, i == 2 ? 88 : 256);
      EXPECT_EQ(p.Texture, i * 2 + j);
    }
  }
  Twb_TexPicRects exact;
  exact.BuildGrid({0, 0, 512, 256});
  ASSERT_EQ(exact.Pieces.size(), 2u);
  EXPECT_EQ(exact.Pieces[1].Right, 256);
}

TEST(CutTable, WithoutTheFileSmallPicturesGetNothing) {
  TempFolder folder(true);
  std::string error;
  EXPECT_FALSE(LoadCutTable(&error));
  EXPECT_NE(error.find("cuts.dat"), std::string::npos);
  Twb_TexPicRects rects;
  rects.Build({0, 0, 17, 16});
  rects.Build({0, 0, 0, 16});
  EXPECT_TRUE(rects.Textures.empty());
  EXPECT_TRUE(rects.Pieces.empty());
}

// Only the last byte is missing and record 1 is complete, yet none of it reaches the table. The
// error names the length found, 502,500 - 1.
TEST(CutTable, ShortFileIsRefusedWhole) {
  TempFolder folder(true);
  folder.Write("dat/cuts.dat", TwoByOneFile().bytes().substr(0, kCutFileSize - 1));
  std::string error;
  EXPECT_FALSE(LoadCutTable(&error));
  EXPECT_NE(error.find("502499"), std::string::npos) << error;
  EXPECT_EQ(CutTable()[1].Classes[0], 0);
}

// A record has room for 25 pieces, so a count of 99 becomes 25 and -3 becomes 0; without this
// Build would run past the record.
TEST(CutTable, PieceCountsOutsideTheRecordAreClamped) {
  CutFile f;
  f.Set(0, 100, 99);
  f.Set(2, 100, -3);
  auto table = std::make_unique<TCutTable>();
  ASSERT_TRUE(ParseCutTable(f.bytes(), *table));
  EXPECT_EQ((*table)[0].Count, 25);
  EXPECT_EQ((*table)[2].Count, 0);
  Twb_TexPicRects rects;
  rects.Build({0, 0, 16, 16}, *table);
  EXPECT_EQ(rects.Pieces.size(), 25u);
}

// The number kept is the low byte of the file's value plus the textures already listed, cut to a
// byte again: 255 + 3 = 258 becomes 2.
TEST(CutTable, TextureNumbersKeepTheirLowByteWhateverTheFileHolds) {
  CutFile f;
  f.Set(0, 100, 2);
  f.Piece(0, 0, {0, 0, 0, 0, 1, 1, INT32_MAX});
  f.Piece(0, 1, {0, 0, 0, 0, 1, 1, INT32_MIN + 1});
  auto table = std::make_unique<TCutTable>();
  ASSERT_TRUE(ParseCutTable(f.bytes(), *table));
  Twb_TexPicRects rects;
  rects.Textures.resize(3);
  rects.Build({0, 0, 16, 16}, *table);
  ASSERT_EQ(rects.Pieces.size(), 2u);
  EXPECT_EQ(rects.Pieces[0].Texture, 2);  // 0xFF + 3
  EXPECT_EQ(rects.Pieces[1].Texture, 4);  // 0x01 + 3
}

// SetSize builds the list, so the flag has to be set before it, and each new size replaces the
// list. An empty list is still a list, not null.
TEST(PlainPic, TextureFlagBuildsTheListForItsSize) {
  Twb_PlainPic pic;
  pic.Texture = true;
  pic.SetSize(300, 20);  // 19 x 2 units from an all-zero table: an empty list
  ASSERT_NE(pic.TexRects, nullptr);
  EXPECT_TRUE(pic.TexRects->Pieces.empty());
  pic.SetSize(500, 20);  // 32 units wide: a grid of two
  ASSERT_NE(pic.TexRects, nullptr);
  EXPECT_EQ(pic.TexRects->Pieces.size(), 2u);
}

}  // namespace

}  // namespace wb_texmgr_test
