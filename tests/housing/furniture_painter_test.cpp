// The furniture painter: its grid picture, read from the program folder with the colour of
// its first pixel as the transparent one, and the grid it follows from map load to map load.
#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "graphics/se_BmpDecode.h"
#include "housing/DrawFurniture.h"
#include "housing/RE_Furniture.h"
#include "picwriters/pic_writers.h"

namespace {

// Checks when the furniture painter has a picture and when Show moves its view. Show needs both
// the picture and a grid: lacking either one, ViewX and ViewY stay 0. FurniturePainter() hands out
// one shared painter, which later calls of PointPainterAtGrid point at another grid instead of
// making a new one.
TEST(FurniturePainter, AMissingPictureLeavesThePainterShowingNothing) {
  testing_support::TempFolder folder(true);
  TRE_FurnitureMng grid;
  TRE_DrawFurniture painter(nullptr);
  painter.Grid = &grid;
  EXPECT_FALSE(painter.LoadPicture("Pic\\Grid.bmp"));
  EXPECT_FALSE(painter.HasPicture());
  painter.Show(40, 50);
  EXPECT_EQ(painter.ViewX, 0);
  EXPECT_EQ(painter.ViewY, 0);

  // The BM signature is right but no bitmap follows, so the load has to fail on the contents.
  folder.Write("Pic/Grid.bmp", "BM not a bitmap");
  EXPECT_FALSE(painter.LoadPicture("Pic\\Grid.bmp")) << "a bad file is no picture";
}

TEST(FurniturePainter, TheFirstPixelIsTheTransparentColour) {
  testing_support::TempFolder folder(true);
  folder.Write("pic/grid.BMP", picwriters::MakeBmp24(2, 2, {0x102030, 0xFFFFFF, 0xFFFFFF, 0}));
  TRE_DrawFurniture painter(nullptr);
  ASSERT_TRUE(painter.LoadPicture("Pic\\Grid.bmp")) << "found whatever the case";
  EXPECT_EQ(painter.Width, 2);
  // The first pixel 0x102030 splits into red 10, green 20 and blue 30 hex, packed into 16 bits.
  EXPECT_EQ(painter.KeyColour, PicColorTo565(0x10, 0x20, 0x30, 0));
  painter.Show(40, 50);
  EXPECT_EQ(painter.ViewX, 0) << "no grid yet";
  TRE_FurnitureMng grid;
  painter.Grid = &grid;
  painter.Show(40, 50);
  EXPECT_EQ(painter.ViewX, 40);
  EXPECT_EQ(painter.ViewY, 50);
}

TEST(FurniturePainter, EveryMapLoadHandsItTheNewGrid) {
  testing_support::TempFolder folder(true);
  TRE_FurnitureMng first, second;
  PointPainterAtGrid(&first, nullptr);
  TRE_DrawFurniture* painter = FurniturePainter();
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(painter->Grid, &first);
  PointPainterAtGrid(&second, nullptr);
  EXPECT_EQ(FurniturePainter(), painter) << "made once";
  EXPECT_EQ(painter->Grid, &second);
  // Both grids are locals of this test and the painter outlives them, so it must let go of the
  // second before they are destroyed.
  PointPainterAtGrid(nullptr, nullptr);
}

}  // namespace
