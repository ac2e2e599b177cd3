// The placeholder pictures of the toolkit's named pictures and the sample cursor files.
#include "uipics/toolkit_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/temp_folder.h"
#include "graphics/ani_cursor.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/files.h"

namespace toolkit_pictures_test {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;
using uipics::TPartRect;

// Turns the parts into plain number lists, which EXPECT_EQ can compare and print without operators
// on TPartRect.
std::vector<std::vector<int32_t>> Rects(const std::vector<TPartRect>& parts) {
  std::vector<std::vector<int32_t>> out;
  for (const TPartRect& p : parts) out.push_back({p.Left, p.Top, p.Right, p.Bottom});
  return out;
}

// The last two numbers of a picture are its part count and its border or cap length. Parts follow
// each other without gaps and together cover the whole picture.
TEST(PlaceholderPictures, AreCutAsTheirWidgetsCutThem) {
  using R = std::vector<std::vector<int32_t>>;
  // A nine-slice skin is split into its state rows only, 90 / 3 = 30 high; the border of 6 does
  // not add parts.
  EXPECT_EQ(Rects(uipics::PartsOf({"a", 30, 90, TCut::NineSlice, 3, 6})),
            (R{{0, 0, 30, 30}, {0, 30, 30, 60}, {0, 60, 30, 90}}));
  EXPECT_EQ(Rects(uipics::PartsOf({"b", 17, 51, TCut::StateRows, 3, 0})),
            (R{{0, 0, 17, 17}, {0, 17, 17, 34}, {0, 34, 17, 51}}));
  // Columns divide the width instead: 60 / 3 = 20, each over the full height.
  EXPECT_EQ(Rects(uipics::PartsOf({"c", 60, 20, TCut::StateColumns, 3, 0})),
            (R{{0, 0, 20, 20}, {20, 0, 40, 20}, {40, 0, 60, 20}}));
  EXPECT_EQ(Rects(uipics::PartsOf({"d", 16, 32, TCut::Frames, 2, 0})),
            (R{{0, 0, 16, 16}, {0, 16, 16, 32}}));
  EXPECT_EQ(Rects(uipics::PartsOf({"e", 8, 9, TCut::Plain, 1, 0})), (R{{0, 0, 8, 9}}));
  // A rail's parts differ in size: caps of 16 at both ends leave 62 - 32 = 30 for the middle.
  EXPECT_EQ(Rects(uipics::PartsOf({"f", 17, 62, TCut::Rail, 3, 16})),
            (R{{0, 0, 17, 16}, {0, 16, 17, 46}, {0, 46, 17, 62}}));
}

TEST(PlaceholderPictures, EveryPartHasItsShadeAFrameAndTheName) {
  // Three state rows of 40 x 40, so the same spot in the next row lies 40 lower, and the tiled
  // middle starts at 6 in each row.
  const TNamedPicture skin{"Panel_1", 40, 120, TCut::NineSlice, 3, 6};
  const std::vector<uint32_t> pixels = uipics::PaintPlaceholder(skin);
  ASSERT_EQ(pixels.size(), 40u * 120u);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x00FF00u), 0);
  // Pixels are stored row by row from the top: (20, 30) is entry 30 * 40 + 20 = 1220.
  const auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y) * 40 + x]; };
  // The tiled middle of each state row in its own shade, the border darker, slices framed.
  std::set<uint32_t> middles = {at(20, 30), at(20, 70), at(20, 110)};
  // A set drops equal values, so a size of 3 means that no two rows share a shade.
  EXPECT_EQ(middles.size(), 3u);
  // x = 3 lies within the left border of 6, x = 20 in the middle.
  EXPECT_NE(at(3, 20), at(20, 30));
  EXPECT_EQ(at(6, 20), 0xF0F0F0u);
  // The name's first letter, P, in the top-left corner of each row: its top bar.
  EXPECT_EQ(at(2, 2), 0x101010u);
  EXPECT_EQ(at(3, 2), 0x101010u);
  EXPECT_NE(at(4, 2), 0x101010u);
  // The second row begins at y = 40, so its letter starts at 42.
  EXPECT_EQ(at(2, 42), 0x101010u);

  // The bitmap is one the picture cache reads.
  TSe_CachePicDB cache;
  cache.RegisterBmpStream(uipics::MakePlaceholderBmp(skin), "Panel_1", true, 0);
  const int index = cache.GetPicIndex("Panel_1");
  // A negative index means the name was not found, and the size queries after it need a real one.
  ASSERT_GE(index, 0);
  EXPECT_EQ(cache.GetPicWidth(index), 40);
  EXPECT_EQ(cache.GetPicHeight(index), 120);
  EXPECT_TRUE(cache.IsPicPixel(index, 0, 0, 0));
}

TEST(PlaceholderPictures, TheTableHoldsTheEmoticons) {
  const auto& table = uipics::ToolkitPictures();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [](const TNamedPicture& p) { return p.Name == "icon_expre_31"; });
  // Must stop the test here: the end iterator cannot be dereferenced below.
  ASSERT_NE(found, table.end());
  EXPECT_EQ(found->Width, 16);
  EXPECT_EQ(found->Height, 32);
  EXPECT_EQ(found->Cut, TCut::Frames);
}

TEST(PlaceholderPictures, TheTableHoldsTheListsPictures) {
  const auto& table = uipics::ToolkitPictures();
  // The pointer it returns points into the table, which outlives every use in this test; null
  // stands for a missing name.
  const auto find = [&table](const std::string& name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&name](const TNamedPicture& p) { return p.Name == name; });
    return found == table.end() ? nullptr : &*found;
  };
  const TNamedPicture* thumb = find("bar_H4");
  ASSERT_NE(thumb, nullptr);
  // The thumb's 27 columns make three versions 9 wide, the piece size that the scroll bar's
  // drawing test cuts.
  EXPECT_EQ(Rects(uipics::PartsOf(*thumb)),
            (std::vector<std::vector<int32_t>>{{0, 0, 9, 21}, {9, 0, 18, 21}, {18, 0, 27, 21}}));
  const TNamedPicture* rail = find("Rail_H5");
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->Width, 17);
  // The first part ends where the arrow piece does, so 16 has to agree with the edge size given to
  // a scroll bar using this rail.
  EXPECT_EQ(uipics::PartsOf(*rail)[0].Bottom, 16);
  for (const char* name : {"Icon_Fold_1", "Icon_Unfold_1", "Icon_BlueNet32x32_1",
                           "Icon_Element_0_1", "Icon_Element_4_1"}) {
    EXPECT_NE(find(name), nullptr) << name;
  }
}

TEST(PlaceholderPictures, TheTableHoldsTheMessagePanelSkinAndTheGauges) {
  const auto& table = uipics::ToolkitPictures();
  // Panel31_1 and Panel34_1 are the bar and back that DrawGaugeBar falls back on; without them in
  // the table a gauge with default pictures would draw nothing.
  for (const char* name : {"panel22", "Panel31_1", "Panel32_1", "Panel34_1", "Panel35_1"}) {
    EXPECT_NE(std::find_if(table.begin(), table.end(),
                           [name](const TNamedPicture& p) { return p.Name == name; }),
              table.end())
        << name;
  }
}

// Writes the samples to disk, then reads them back through the picture cache and the cursor
// reader, so folder names, file names and formats are checked together.
TEST(SampleFolder, ToolkitPicturesAndCursorsAreWrittenWhereTheClientLooks) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(uipics::WriteSampleToolkitPictures(folder.path(), &error)) << error;
  ASSERT_TRUE(uipics::WriteSampleCursors(folder.path(), &error)) << error;

  TSe_CachePicDB cache;
  // The writers got the temporary folder's path, but the cache gets a relative one, so the
  // pictures are found only if relative names resolve inside that folder.
  cache.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  for (const TNamedPicture& p : uipics::ToolkitPictures()) {
    const int index = cache.GetPicIndex(p.Name);
    ASSERT_GE(index, 0) << p.Name;
    EXPECT_EQ(cache.GetPicWidth(index), p.Width) << p.Name;
  }
  // The combo box's background, as the combo box loads it.
  for (const TNamedPicture& p : uipics::DefaultFolderPictures()) {
    // These pictures lie in a different folder from the skins and are loaded one by one, each
    // before its lookup.
    cache.LoadBmpFile("default\\", p.Name, true, 0);
    const int index = cache.GetPicIndex(p.Name);
    ASSERT_GE(index, 0) << p.Name;
    EXPECT_EQ(cache.GetPicHeight(index), p.Height) << p.Name;
  }

  size_t files = 0;
  // The order of directory entries is unspecified, so the loop checks what holds for each file and
  // leaves the total for the end.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "cursor")) {
    ++files;
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(entry.path(), bytes));
    platform::CursorAnimation cursor;
    EXPECT_TRUE(ReadAniCursor(bytes, cursor, &error)) << entry.path() << ": " << error;
    EXPECT_EQ(cursor.Frames.size(), 2u);
  }
  // The 19 numbers of the cursor table name 17 files.
  EXPECT_EQ(files, 17u);
}

}  // namespace

}  // namespace toolkit_pictures_test
