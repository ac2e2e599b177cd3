/*
 * Tests the small map that fills in as the player explores, from its bare buffer up to the frame
 * that shows it. One of its pixels stands for 16 map pixels and one cell for a 64-pixel tile, so a
 * cell is 4 x 4 pixels. The fixture draws the ground first, because Explore learns what was seen
 * from the tiles the picture cache has decoded; the cells then go to the scene's file and come
 * back from it. Leaving saves a map that holds a buffer, so several tests empty the buffer before
 * teardown.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "map_fixture.h"
#include "picwriters/pic_writers.h"
#include "platform/files.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/Se_SmallMap.h"

namespace small_map_test {

namespace {

using testing_support::MapTest;
using testing_support::PlainMap;
using testing_support::Rgb565;
using testing_support::UIHarness;

constexpr uint32_t kGreen = 0x3C7A2C;
// Comes to 160 - 6 = 154 by 137 - 22 = 115, the view the buffer cases below count on; another
// frame size would shift the centre offsets expected there.
constexpr int32_t kViewWidth = Tse_MapFrame::kWidth - 6;
constexpr int32_t kViewHeight = Tse_MapFrame::kHeight - 22;

// One flat colour, so that a pixel can be compared exactly even after JPEG coding.
std::string FlatJpeg(int width, int height, uint32_t rgb) {
  return picwriters::MakeFlatJpeg(width, height,
                                  std::vector<uint32_t>(size_t(width) * height, rgb));
}

// Pieces as a map would give them, without a map: cells all unseen.
TMapInfo Piece(int32_t x, int32_t y, int16_t columns, int16_t rows) {
  TMapInfo piece;
  piece.PicName = "501";
  piece.X = x;
  piece.Y = y;
  piece.Columns = columns;
  piece.Rows = rows;
  piece.Seen.assign(size_t(columns) * rows, 0);
  return piece;
}

class SmallMapTest : public MapTest {
 protected:
  // The town of 2,000 x 1,600 with one background picture of 1,024 x 128 at its corner:
  // the screen shows its first 13 columns of cells.
  // Tiled: the cache keeps the picture in 64-pixel tiles (the half memory mode), else whole.
  void OpenTown(bool tiled = true) {
    // Set before anything is drawn, since the mode decides the tiles that Explore later asks
    // about.
    if (tiled) cache_.SetMemoryMode(kMemoryHalf);
    WritePictures({}, {{"501.jpg", FlatJpeg(1024, 128, kGreen)}});
    WriteMap(10001, PlainMap(2000, 1600, {{501, 0, 0}}));
    LoadMap(10001);
    map_->SetViewOrigin(0, 0);
    // Drawing is what decodes the tiles in view; without it Explore would find no cell to mark.
    map_->DrawGround(Frame());
    small_.Open(*map_, 10001);
  }

  TSe_SmallMap small_{kViewWidth, kViewHeight};
};

// Sizes are divided by 16: 2000 x 1600 gives 125 x 100, placed in the 154 x 115 view at offsets
// (154 - 125) / 2 = 14 and (115 - 100) / 2 = 7. A map larger than the view, 4000 / 16 = 250
// across, keeps its own size and gets offset 0.
TEST(SmallMapBuffer, AMapNarrowerThanTheViewIsCentredInABufferOfTheViewsSize) {
  struct Case {
    int32_t mapWidth, mapHeight;
    int32_t width, height, bufferWidth, bufferHeight, offsetX, offsetY;
  };
  const Case cases[] = {
      {2000, 1600, 125, 100, 154, 115, 14, 7},
      {4000, 3200, 250, 200, 250, 200, 0, 0},
      {0, 0, 0, 0, 154, 115, 77, 57},
      // A broken entry's size is not taken as it stands.
      {INT32_MAX, -5, 2048, 0, 2048, 115, 0, 57},
  };
  for (const Case& c : cases) {
    TSe_SmallMap small(kViewWidth, kViewHeight);
    // A negative height counts as 0 and a huge width stops at 2048, so a broken entry cannot ask
    // for an enormous buffer.
    small.MakeBuffer(c.mapWidth, c.mapHeight);
    EXPECT_EQ(small.MapWidth, c.width) << c.mapWidth;
    EXPECT_EQ(small.MapHeight, c.height) << c.mapWidth;
    EXPECT_EQ(small.Width, c.bufferWidth) << c.mapWidth;
    EXPECT_EQ(small.Height, c.bufferHeight) << c.mapWidth;
    EXPECT_EQ(small.CentreOffsetX, c.offsetX) << c.mapWidth;
    EXPECT_EQ(small.CentreOffsetY, c.offsetY) << c.mapWidth;
    EXPECT_EQ(small.Buffer.size(), size_t(c.bufferWidth) * c.bufferHeight);
  }
}

// The number is the scene XORed with 0xd3e6: 10001 is 0x2711, and 0x2711 ^ 0xd3e6 = 0xf4f7 =
// 62711. A scene equal to the key gives 0.
TEST(SmallMapBuffer, TheFileIsNamedByTheSceneWithTheProgramsKey) {
  EXPECT_EQ(TSe_SmallMap::FileName(10001), "user\\Map\\62711.MapData");
  EXPECT_EQ(TSe_SmallMap::FileName(0xd3e6), "user\\Map\\0.MapData");
}

// The picture of 1024 x 128 makes 16 x 2 cells. From origin 0 the screen reaches 13 columns, so
// columns 13 to 15 stay unseen until the view moves to 400 and the ground is drawn again.
TEST_F(SmallMapTest, ExploringTakesTheCellsTheGroundDecodedOnce) {
  OpenTown();
  small_.Explore(cache_, 0, 0);
  ASSERT_EQ(small_.Pieces.size(), 1u);
  const TMapInfo& piece = small_.Pieces[0];
  ASSERT_EQ(piece.Columns, 16);
  ASSERT_EQ(piece.Rows, 2);
  const int jpg = cache_.GetJpgIndex("501");
  for (int c = 0; c < 16; ++c) {
    for (int r = 0; r < 2; ++r) {
      // Compared with the cache itself, not with a fixed column count, so the flags must match
      // exactly what was decoded.
      EXPECT_EQ(piece.SeenAt(c, r), cache_.IsJpgTileDecoded(jpg, c, r) ? 1 : 0) << c << "," << r;
    }
  }
  EXPECT_EQ(piece.SeenAt(0, 0), 1);
  EXPECT_EQ(piece.SeenAt(15, 1), 0);
  EXPECT_EQ(piece.AllSeen, 0);
  // Cell (0, 0) lies at the centre offsets; the unseen cell (15, 0) is still black.
  EXPECT_EQ(small_.PixelAt(14, 7), Rgb565(kGreen));
  EXPECT_EQ(small_.PixelAt(14 + 15 * 4, 7), 0);
  EXPECT_EQ(small_.ViewBox, Bounds(0, 0, 50, 37));

  map_->SetViewOrigin(400, 0);
  map_->DrawGround(Frame());
  small_.Explore(cache_, 400, 0);
  EXPECT_EQ(small_.Pieces[0].AllSeen, 1);
  // The last pixel of cell (15, 1): 14 + 60 + 3 across and 7 + 4 + 3 down.
  EXPECT_EQ(small_.PixelAt(14 + 15 * 4 + 3, 7 + 7), Rgb565(kGreen));
  EXPECT_EQ(small_.Completed, std::vector<std::string>{"501=0"});
}

// Kept whole, the picture is a single tile to the cache, though the piece still has 16 x 2 cells.
// Decoding that one tile marks them all, even the columns beyond the screen's right edge.
TEST_F(SmallMapTest, APictureTheCacheKeepsWholeIsSeenAtOnce) {
  OpenTown(false);
  ASSERT_EQ(cache_.GetJpgColumns(cache_.GetJpgIndex("501")), 1);
  small_.Explore(cache_, 0, 0);
  ASSERT_EQ(small_.Pieces[0].Columns, 16);
  EXPECT_EQ(small_.Pieces[0].AllSeen, 1);
  EXPECT_EQ(small_.PixelAt(14 + 15 * 4 + 3, 7 + 7), Rgb565(kGreen));
}

TEST_F(SmallMapTest, LeavingAndComingBackRestoresTheCellsAndPixelsByteForByte) {
  OpenTown();
  small_.Explore(cache_, 0, 0);
  const std::vector<uint8_t> seen = small_.Pieces[0].Seen;
  const std::vector<uint16_t> pixels = small_.Buffer;
  small_.Clear();  // leaving saves
  EXPECT_TRUE(small_.Buffer.empty());
  EXPECT_FALSE(small_.HasMap());
  ASSERT_TRUE(platform::ResolvePath(TSe_SmallMap::FileName(10001)).found());

  // A second object starts with nothing of its own, so equal cells and pixels must have come
  // through the file.
  TSe_SmallMap back(kViewWidth, kViewHeight);
  back.Open(*map_, 10001);
  ASSERT_EQ(back.Pieces.size(), 1u);
  EXPECT_EQ(back.Pieces[0].Seen, seen);
  EXPECT_EQ(back.Buffer, pixels);
  EXPECT_EQ(back.FileBytes(), folder_.Read("user/Map/62711.MapData"));
}

// The file holds, piece by piece, an all-seen byte, followed by the cell flags when that byte is
// 0. After the last piece's flags come 16 pixels of two bytes for each seen cell. Here that is 1 +
// 2 + 1 + 32 = 36 bytes.
TEST(SmallMapFile, AFileIsReadAgainstThePiecesAndABrokenOneLeavesTheMapUnexplored) {
  // Two pieces: 2 x 1 cells and one without a picture (no cells).
  const auto make = [] {
    TSe_SmallMap small(kViewWidth, kViewHeight);
    small.MakeBuffer(2000, 1600);
    small.Pieces = {Piece(0, 0, 2, 1), Piece(8, 0, 0, 0)};
    return small;
  };
  std::string whole;
  whole += '\0';
  whole += std::string("\1\0", 2);  // column 0 seen, column 1 not
  whole += '\1';                    // the piece without cells
  std::string cell;
  for (int i = 0; i < 16; ++i) cell += std::string("\x34\x12", 2);
  whole += cell;

  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  };
  // Bytes past the last pixel are ignored, while a file a single byte short is refused as a whole.
  const Case cases[] = {
      {"whole", whole, true},
      {"longer", whole + "tail", true},
      {"empty", "", false},
      {"flags cut", whole.substr(0, 2), false},
      {"pixels cut", whole.substr(0, whole.size() - 1), false},
  };
  for (const Case& c : cases) {
    TSe_SmallMap small = make();
    // Filled with 7 so that a failed read has to wipe the buffer and cannot pass by leaving it
    // untouched.
    std::fill(small.Buffer.begin(), small.Buffer.end(), uint16_t{7});
    EXPECT_EQ(small.ReadFileBytes(c.bytes), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(small.Pieces[0].SeenAt(0, 0), 1) << c.name;
      EXPECT_EQ(small.Pieces[0].SeenAt(1, 0), 0) << c.name;
      EXPECT_EQ(small.Pieces[1].AllSeen, 1) << c.name;
      // The bytes 34 12 are read low byte first; (14, 7) to (17, 10) is the 4 x 4 block of cell
      // (0, 0).
      EXPECT_EQ(small.PixelAt(14, 7), 0x1234) << c.name;
      EXPECT_EQ(small.PixelAt(17, 10), 0x1234) << c.name;
      EXPECT_EQ(small.FileBytes(), whole) << c.name;
    } else {
      EXPECT_EQ(small.Pieces[0].SeenAt(0, 0), 0) << c.name;
      EXPECT_EQ(small.Pieces[1].AllSeen, 0) << c.name;
      EXPECT_EQ(std::count(small.Buffer.begin(), small.Buffer.end(), 0), long(small.Buffer.size()))
          << c.name;
    }
  }
}

// The pieces are all-seen, so no flags follow: 3 bytes, then 3 * 32 of pixels. The first starts
// left of and above the map yet still lies in the centred margin. The second is far outside, where
// adding an offset to INT32_MAX would overflow 32 bits. The third, at (138 + 14, 106 + 7) = (152,
// 113), has just 2 x 2 of its pixels inside.
TEST(SmallMapFile, CellsOfPiecesOutsideTheBufferAreClipped) {
  TSe_SmallMap small(kViewWidth, kViewHeight);
  small.MakeBuffer(2000, 1600);
  small.Pieces = {Piece(-2, -2, 1, 1), Piece(INT32_MAX, INT32_MIN, 1, 1), Piece(138, 106, 1, 1)};
  std::string bytes("\1\1\1", 3);
  for (int cell = 0; cell < 3; ++cell) {
    for (int i = 0; i < 16; ++i) bytes += std::string("\x01\x80", 2);
  }
  ASSERT_TRUE(small.ReadFileBytes(bytes));
  EXPECT_EQ(small.PixelAt(12, 5), 0x8001);     // (-2 + 14, -2 + 7): the cell's top-left pixel
  EXPECT_EQ(small.PixelAt(153, 114), 0x8001);  // the last one inside
  // Saving takes what lies inside and zero for the rest.
  const std::string saved = small.FileBytes();
  ASSERT_EQ(saved.size(), bytes.size());
  EXPECT_EQ(saved.substr(3, 2), std::string("\x01\x80", 2));
  EXPECT_EQ(saved.substr(3 + 32, 2), std::string("\0\0", 2));
}

// Both processes replace one file while this one reads it back. The two contents differ in length,
// so a half-written or mixed file would match neither.
TEST_F(SmallMapTest, TwoClientsSavingTheSameSceneNeverMixTheirFiles) {
  OpenTown();
  small_.Explore(cache_, 0, 0);
  const std::string mine = small_.FileBytes();
  TSe_SmallMap other(kViewWidth, kViewHeight);
  other.Open(*map_, 10001);
  std::fill(other.Buffer.begin(), other.Buffer.end(), uint16_t{0x5555});
  // All-seen drops the 32 flags but saves the pixels of the whole piece: 1 + 32 * 32 = 1025 bytes.
  for (TMapInfo& piece : other.Pieces) piece.AllSeen = 1;
  const std::string theirs = other.FileBytes();
  ASSERT_NE(mine.size(), theirs.size());

  constexpr int kRounds = 60;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child answers through its exit code, since a failure recorded here would not reach the
    // parent. _exit skips the destructors and exit handlers, which would otherwise tear down the
    // test's state a second time.
    bool ok = true;
    for (int i = 0; i < kRounds; ++i) ok = other.Save() && ok;
    ::_exit(ok ? 0 : 1);
  }
  const std::filesystem::path file = platform::ResolvePath(TSe_SmallMap::FileName(10001)).path;
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_TRUE(small_.Save());
    std::string now;
    ASSERT_TRUE(platform::ReadWholeFile(file, now));
    EXPECT_TRUE(now == mine || now == theirs) << "round " << i << ": " << now.size() << " bytes";
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TSe_SmallMap reader(kViewWidth, kViewHeight);
  reader.Open(*map_, 10001);
  const std::string last = reader.FileBytes();
  EXPECT_TRUE(last == mine || last == theirs);
  other.Buffer.clear();  // the other client saved enough
}

TEST_F(SmallMapTest, AFolderOrALinkInThePlaceOfTheFileIsNeitherReadNorWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path file =
      platform::ResolvePath(TSe_SmallMap::FileName(10001), platform::PathAccess::kWrite).path;
  fs::create_directories(file.parent_path());
  // A folder in its place: the map opens unexplored, and a save fails without harm.
  fs::create_directory(file);
  // The folder has to stand there before this call, because Open already looks for the file.
  OpenTown();
  for (const TMapInfo& piece : small_.Pieces) EXPECT_EQ(piece.AllSeen, 0);
  small_.Explore(cache_, 0, 0);
  EXPECT_FALSE(small_.Save());
  EXPECT_TRUE(fs::is_directory(file));
  // This would throw if the failed save had left anything inside the folder.
  fs::remove(file);
  // A link to another file: a save replaces the link, never the file it names.
  const fs::path other = file.parent_path() / "other.txt";
  ASSERT_TRUE(platform::ReplaceFileAtomically(other, "keep me"));
  fs::create_symlink(other, file);
  small_.Save();
  std::string kept;
  ASSERT_TRUE(platform::ReadWholeFile(other, kept));
  EXPECT_EQ(kept, "keep me");
  small_.Buffer.clear();  // nothing more to save
}

TEST_F(SmallMapTest, AFileFarLargerThanTheMapIsReadOnlyAsFarAsThePiecesReach) {
  namespace fs = std::filesystem;
  OpenTown();
  small_.Explore(cache_, 0, 0);
  const std::vector<uint8_t> seen = small_.Pieces[0].Seen;
  small_.Clear();  // leaving saves
  const fs::path file = platform::ResolvePath(TSe_SmallMap::FileName(10001)).path;
  const uintmax_t size = fs::file_size(file);
  // A sparse tail to 64 GiB: reading it whole would ask for that much memory.
  fs::resize_file(file, uintmax_t{1} << 36);
  TSe_SmallMap back(kViewWidth, kViewHeight);
  back.Open(*map_, 10001);
  ASSERT_EQ(back.Pieces.size(), 1u);
  EXPECT_EQ(back.Pieces[0].Seen, seen);
  back.Buffer.clear();  // nothing to save
  fs::resize_file(file, size);
}

// The frame on a map of 4,000 x 3,200 (a buffer of 250 x 200), the player at its corner.
class MapFrameTest : public ::testing::Test {
 protected:
  MapFrameTest() {
    ui_.AddSolidPicture("panel17", 50, 50, 0x202020);
    ui_.AddSolidPicture("btn_015", 14, 14, 0x808080);
    ui_.AddSolidPicture("btn_016", 14, 14, 0x808080);
    for (const char* name : {"Btn_Arrow_nW", "Btn_Arrow_n", "Btn_Arrow_nE", "Btn_Arrow_w",
                             "Btn_Arrow_e", "Btn_Arrow_SW", "Btn_Arrow_s", "Btn_Arrow_sE"}) {
      ui_.AddSolidPicture(name, 10, 10, 0xC0C0C0);
    }
    // The resulting buffer of 250 x 200 exceeds the view of 154 x 115, which leaves 250 - 154 = 96
    // pixels to scroll across.
    map_.Width = 4000;
    map_.Height = 3200;
    map_.MapName = "10001";
    frame_ = &ui_.AddWindow<Tse_MapFrame>();
    MapPlayer.SetMapPosition(100, 100);
    frame_->SetMap(map_, 0xd3e6);  // the file "0.MapData", in the program folder of the test
    frame_->Show();
  }
  ~MapFrameTest() override {
    // Done here because this body runs before the members are destroyed, while the window still
    // exists. MapPlayer is global, so it is put back for the next test.
    frame_->SmallMap.Buffer.clear();  // nothing to save
    MapPlayer = TMapPlayerView{};
  }

  // Declared first and so destroyed last: the folder outlives the window that uses it.
  testing_support::TempFolder folder_{true};
  UIHarness ui_;
  TMap map_;
  Tse_MapFrame* frame_ = nullptr;
};

TEST_F(MapFrameTest, TheFrameSitsAtTheTopRightAndHidesItsArrowsWhileFollowing) {
  EXPECT_EQ(frame_->GetScreenRect(), Bounds(640, 0, 160, 137));
  EXPECT_EQ(frame_->ViewWidth, 154);
  EXPECT_EQ(frame_->ViewHeight, 115);
  EXPECT_EQ(frame_->Following, 1);
  for (const TSe_FixedButton* arrow : frame_->Arrows) EXPECT_FALSE(arrow->Visible);
  // Arrow 4 points right and ends at 147 + 10 = 157, 3 pixels short of the frame's edge.
  EXPECT_EQ(frame_->Arrows[4]->GetScreenRect(), Bounds(640 + 147, 0 + 52, 10, 10));
  EXPECT_EQ(frame_->Arrows[7]->GetScreenRect(), Bounds(640 + 147, 108, 10, 10));
  ui_.Frame();
  EXPECT_EQ(frame_->ViewOriginX, 0);  // 100 div 16 - 77 is below 0
}

// The first frame with the button down does not move the view; each later one adds 2, so
// origins[i] is 2 * i until 96 is reached at i = 48. The remaining frames show that it stays
// there.
TEST_F(MapFrameTest, HoldingTheRightArrowScrollsTwoPixelsAFrameAndAClickFollowsAgain) {
  ui_.Move(700, 20);
  ui_.Frame();
  ui_.LeftClick(700, 20);  // on the frame: following off, the arrows show
  EXPECT_EQ(frame_->Following, 0);
  ASSERT_TRUE(frame_->Arrows[4]->Visible);
  ui_.Move(640 + 150, 55);
  ui_.Frame();
  ui_.Press(kMouseLeft, 640 + 150, 55, ssLeft);
  std::vector<int32_t> origins;
  for (int i = 0; i < 52; ++i) {
    ui_.Frame();
    origins.push_back(frame_->ViewOriginX);
  }
  EXPECT_EQ(origins[0], 0);
  EXPECT_EQ(origins[1], 2);
  EXPECT_EQ(origins[2], 4);
  EXPECT_EQ(origins.back(), 250 - 154);  // stopped at the buffer's right edge
  // The press on the arrow did not count as a click on the frame, which would have turned
  // following on again.
  EXPECT_EQ(frame_->Following, 0);
  ui_.Release(kMouseLeft, 640 + 150, 55);
  ui_.Move(700, 20);
  ui_.Frame();
  ui_.LeftClick(700, 20);
  EXPECT_EQ(frame_->Following, 1);
  ui_.Frame();
  EXPECT_EQ(frame_->ViewOriginX, 0);
}

TEST_F(MapFrameTest, MinimisingLeavesABarAndResetClearsTheMap) {
  frame_->MinimiseButton->ClickFromCode();
  EXPECT_EQ(frame_->Minimised, 1);
  EXPECT_EQ(frame_->Height, 20);
  ui_.Frame();
  frame_->MinimiseButton->ClickFromCode();
  EXPECT_EQ(frame_->Height, 137);
  // After a reset following is off and the arrows are hidden as well, unlike after a click on the
  // frame, where following off shows them.
  frame_->Reset();
  EXPECT_FALSE(frame_->SmallMap.HasMap());
  EXPECT_EQ(frame_->Following, 0);
  for (const TSe_FixedButton* arrow : frame_->Arrows) EXPECT_FALSE(arrow->Visible);
}

}  // namespace

}  // namespace small_map_test
