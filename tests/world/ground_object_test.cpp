// Ground objects: their descriptions, picture loading, frames, blending and depth.
#include "world/se_GroundObj.h"

#include <gtest/gtest.h>

#include "map_fixture.h"

namespace ground_object_test {

namespace {

using mapwriters::MakeWem;
using mapwriters::MapEntrySpec;
using mapwriters::WemSpec;
using testing_support::FlatBmp;
using testing_support::MapTest;
using testing_support::PlainMap;
using testing_support::Rgb565;

// A strip of `frames` frames of width x height, frame n in colours[n].
std::string Strip(int width, int height, const std::vector<uint32_t>& colours) {
  // The rows are laid out frame below frame, so frame n starts at row n * height: four 20 x 50
  // frames make a 20 x 200 picture.
  std::vector<uint32_t> rgb;
  for (uint32_t colour : colours) rgb.insert(rgb.end(), size_t(width) * height, colour);
  return picwriters::MakeBmp24(width, int(height * colours.size()), rgb);
}

// Packs for pictures and descriptions have to be written before Load, because loading the map
// reads the descriptions and may fetch pictures at once.
class GroundObjectTest : public MapTest {
 protected:
  // A map of objects at the given places, each described by its id's member.
  void Load(const std::vector<mapwriters::ObjectSpec>& objects, int32_t size = 6000) {
    // A map of 6000 x 6000 is larger than the 800 x 600 screen, so it is not shifted to the
    // middle: with the view at 0, an object at (100, 100) is drawn from pixel (100, 100).
    MapEntrySpec spec = PlainMap(size, size);
    spec.Objects = objects;
    WriteMap(10001, spec);
    LoadMap(10001);
  }
  TGroundObj& Object(int n) { return map_->GroundObject(n); }
};

TEST_F(GroundObjectTest, TheStartFrameOfALongMemberLoadsThePictureAtOnce) {
  WritePictures({{"11501.bmp", FlatBmp(10, 60, 0x808080)},
                 {"11502.bmp", FlatBmp(10, 60, 0x808080)},
                 {"11503.bmp", FlatBmp(10, 60, 0x808080)}});
  // Apart from the id, the members differ in the last field: no start byte, 4, and 0. Six frames
  // in 60 rows make SrcH 60 / 6 = 10, and the anchor of 2 cells becomes 40 pixels.
  WriteWems({{"11501.wem", MakeWem({11501, 7, 2, 6, 100, 10, 60, 255, 3, {}})},
             {"11502.wem", MakeWem({11502, 7, 2, 6, 100, 10, 60, 255, 3, uint8_t{4}})},
             {"11503.wem", MakeWem({11503, 7, 2, 6, 100, 10, 60, 255, 3, uint8_t{0}})}});
  ASSERT_EQ(MakeWem({11501, 7, 2, 6, 100, 10, 60, 255, 3, {}}).size(), 21u);
  // Two scripted numbers serve three objects: the first gets frame 2 and the third frame 1, while
  // the second takes its frame from start byte 4 and uses up none.
  clock_.ScriptRandom({2, 1});
  Load({{11501, 5000, 5000}, {11502, 5000, 5000}, {11503, 5000, 5000}});
  struct Case {
    int n;
    uint8_t startFrame, frame;
    bool loaded;
  };
  const Case cases[] = {{1, 0, 2, false}, {2, 4, 4, true}, {3, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const TGroundObj& object = Object(c.n);
    EXPECT_EQ(object.StartFrame, c.startFrame);
    EXPECT_EQ(object.Frame, c.frame);
    EXPECT_EQ(object.PicIndex != -1, c.loaded);
    EXPECT_EQ(object.Framed, 1);
    EXPECT_EQ(object.Kept, 7);
    EXPECT_EQ(object.DepthAnchor, 40);
    EXPECT_EQ(object.Width, 10);
    EXPECT_EQ(object.Height, 60);
    EXPECT_EQ(object.SrcH, 10);
    EXPECT_EQ(object.PicName, std::to_string(11500 + c.n));
  }
}

TEST_F(GroundObjectTest, AStripOfFourFramesTakesTurnsOnTheFrameStamp) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FC00, 0x0000FF, 0xFFFFFF};
  WritePictures({{"11501.bmp", Strip(20, 50, colours)}});
  WriteWems({{"11501.wem", MakeWem({11501, 0, 0, 4, 100, 20, 200, 255, 3, {}})}});
  clock_.ScriptRandom({0});
  Load({{11501, 100, 100}});
  ASSERT_NE(Object(1).PicIndex, -1);
  ASSERT_EQ(Object(1).SrcH, 50);

  // One draw every 30 ms; note the frame each shows and when it first showed.
  std::vector<int> shown;
  std::vector<uint32_t> since;
  // The stamps 50 to 980 give 32 draws. Counted from a draw, a delay of 100 is seen as passed
  // after 120 at the earliest, so about eight turns fit, enough to wrap past frame 3.
  for (uint32_t stamp = 50; stamp < 1000; stamp += 30) {
    FrameStamp = stamp;
    Object(1).DrawTo(Frame());
    int frame = -1;
    for (int i = 0; i < 4; ++i)
      if (Pixel(100, 100) == Rgb565(colours[size_t(i)])) frame = i;
    ASSERT_NE(frame, -1) << stamp;
    if (shown.empty() || shown.back() != frame) {
      shown.push_back(frame);
      since.push_back(stamp);
    }
  }
  ASSERT_GE(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], int(i % 4)) << i;  // 0, 1, 2, 3, then 0 again
    // The first turn is left out because it may have begun before the first draw, and the last
    // because no later change ends it.
    if (i > 0 && i + 1 < shown.size()) {
      EXPECT_GE(since[i + 1] - since[i], 100u) << i;
    }
  }
}

TEST_F(GroundObjectTest, SomePictureFamiliesAreAlwaysOpaqueAndSorted) {
  struct Case {
    int32_t id;
    uint8_t alpha, level;
  };
  // Every member asks for alpha 128 and level 0, so 255 and 3 can come only from the id. 110131 is
  // treated like 11013, the digits it starts with, while 11016 and the shorter 1101 keep what the
  // member says.
  const Case cases[] = {{11013, 255, 3}, {11011, 255, 3}, {11031, 255, 3},
                        {11016, 128, 0}, {1101, 128, 0},  {110131, 255, 3}};
  std::vector<picwriters::Member> wems;
  std::vector<mapwriters::ObjectSpec> objects;
  for (const Case& c : cases) {
    wems.push_back({std::to_string(c.id) + ".wem", MakeWem({c.id, 0, 0, 1, 0, 8, 8, 128, 0, {}})});
    objects.push_back({c.id, 10, 10});
  }
  WriteWems(wems);
  Load(objects);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Object(int(i) + 1).Alpha, cases[i].alpha) << cases[i].id;
    EXPECT_EQ(Object(int(i) + 1).Level, cases[i].level) << cases[i].id;
  }
}

TEST_F(GroundObjectTest, ObjectsAreDrawnByTheirDepthAnchor) {
  WritePictures({{"11013.bmp", FlatBmp(40, 40, 0xFF0000)},
                 {"11502.bmp", FlatBmp(40, 40, 0x0000FF)},
                 {"11503.bmp", FlatBmp(40, 40, 0xFFFFFF)}});
  WriteWems({{"11013.wem", MakeWem({11013, 0, 3, 1, 0, 40, 40, 128, 0, {}})},  // forced level 3
             {"11502.wem", MakeWem({11502, 0, 0, 1, 0, 40, 40, 255, 3, {}})},
             {"11503.wem", MakeWem({11503, 0, 0, 1, 0, 40, 40, 255, 1, {}})}});
  // Red comes first in the list and blue overlaps it from (110, 110), so drawing in list order
  // would leave blue on top; the depths of 140 and 90 turn this round.
  Load({{11013, 100, 100}, {11502, 110, 110}, {11503, 300, 300}});
  map_->SetViewOrigin(0, 20);
  map_->DrawGround(Frame());  // without pieces: the view does not reach the objects
  EXPECT_EQ(Object(1).ViewY, 0);
  for (int n = 1; n <= 3; ++n) Object(n).SetView(0, 20);
  EXPECT_EQ(Object(1).Depth(), 100 - 20 + 60);  // anchor 3 cells: 60 below the top edge
  EXPECT_EQ(Object(2).Depth(), 110 - 20);

  map_->DrawGroundObjectsByDepth(Frame());
  // On screen, 20 rows up, red covers rows 80 to 119 and blue 90 to 129: row 100 lies in both, row
  // 125 in blue alone.
  EXPECT_EQ(Pixel(115, 100), 0xF800);  // the deeper red object over the blue one
  EXPECT_EQ(Pixel(115, 125), 0x001F);
  EXPECT_EQ(Pixel(305, 285), 0);  // a level-1 object is not collected
}

TEST_F(GroundObjectTest, HalfTransparentAndBlendedObjectsUseTheirLightLevels) {
  std::vector<uint32_t> glass(size_t(16) * 16, 0x8CCAEC);
  glass[0] = 0x000000;  // the mark: 16-bit value 1 in the top-left pixel
  WritePictures({{"11501.bmp", picwriters::MakeBmp24(16, 16, glass)},
                 {"11502.bmp", FlatBmp(16, 16, 0x8CCAEC)}});
  WriteWems({{"11501.wem", MakeWem({11501, 0, 0, 1, 0, 16, 16, 255, 3, {}})},
             {"11502.wem", MakeWem({11502, 0, 0, 1, 0, 16, 16, 128, 3, {}})}});
  Load({{11501, 100, 100}, {11502, 200, 100}});
  ASSERT_EQ(Object(1).HalfTransparent, 1);
  EXPECT_EQ(Object(2).HalfTransparent, 0);

  std::fill(frame_.begin(), frame_.end(), uint16_t{0x4208});
  std::vector<uint16_t> expected = frame_;
  const TDrawTarget reference = PackedTarget(expected.data(), 800, 600);
  // The reference is drawn by the cache directly: light 30 for the marked picture although its
  // alpha is 255, and 127 for alpha 128.
  cache_.DrawPicRectAlpha(Object(1).PicIndex, 100, 100, {0, 0, 16, 16}, 30, reference);
  cache_.DrawPicRectAlpha(Object(2).PicIndex, 200, 100, {0, 0, 16, 16}, 127, reference);
  map_->DrawGroundObjectsByDepth(Frame());
  EXPECT_EQ(frame_, expected);
  // Guards against the two frames being equal because nothing was drawn.
  EXPECT_NE(Pixel(105, 105), 0x4208);
}

TEST_F(GroundObjectTest, AStripOfNoFramesCountsAsOne) {
  WritePictures({{"11501.bmp", FlatBmp(8, 8, 0xFF0000)}});
  WriteWems({{"11501.wem", MakeWem({11501, 0, 0, 0, 0, 8, 8, 255, 3, {}})}});
  Load({{11501, 10, 10}});
  EXPECT_EQ(Object(1).FrameCount, 1);
  // The 8 rows are divided by a count of 1, not 0.
  EXPECT_EQ(Object(1).SrcH, 8);
  FrameStamp = 5000;
  Object(1).DrawTo(Frame());
  EXPECT_EQ(Pixel(17, 17), 0xF800);
}

TEST_F(GroundObjectTest, ACutMemberKeepsItsFieldsAndDrawsNothing) {
  WritePictures({{"11501.bmp", FlatBmp(8, 8, 0xFF0000)}, {"11502.bmp", FlatBmp(8, 8, 0xFF0000)}});
  // With its start byte the member is 22 bytes long. That byte is not 0, so a complete member
  // would load the picture at once; the cuts of 0 to 20 bytes must not get that far.
  const std::string member = MakeWem({11502, 9, 1, 2, 100, 8, 16, 255, 3, uint8_t{1}});
  for (size_t cut = 0; cut < 21; ++cut) {
    Object(1).ReadWem(member.substr(0, cut));
    EXPECT_EQ(Object(1).PicIndex, -1) << cut;
    EXPECT_EQ(Object(1).Framed, 0) << cut;
    // The id takes the first 4 bytes, so from a cut of 4 on the name is known although the rest is
    // missing.
    EXPECT_EQ(Object(1).PicName, cut >= 4 ? "11502" : "") << cut;
    Object(1).DrawTo(Frame());
  }
  EXPECT_EQ(Pixel(0, 0), 0);

  // A slot reused by a map whose description is missing shows nothing of its last object.
  WriteWems({{"11501.wem", MakeWem({11501, 0, 0, 1, 0, 8, 8, 255, 3, {}})}});
  Load({{11501, 10, 10}});
  ASSERT_NE(Object(1).PicIndex, -1);
  Load({{11599, 10, 10}});
  EXPECT_EQ(Object(1).PicIndex, -1);
  map_->FollowPlayer();
  EXPECT_EQ(Object(1).PicIndex, -1);
  map_->DrawGroundObjectsByDepth(Frame());
  EXPECT_EQ(Pixel(12, 12), 0);
}

TEST_F(GroundObjectTest, NearThePlayerMeans800AcrossAnd600Down) {
  MapPlayer.SetMapPosition(1000, 1000);
  struct Case {
    int16_t x, y;
    uint16_t width, height;
    bool near;
  };
  // The window reaches from 200 to 1800 across and 400 to 1600 down, edges included. An object at
  // x 160 and 40 wide ends at 200 and counts; at 159 it ends at 199 and does not. The 4000 x 4000
  // object encloses the window and counts as well.
  const Case cases[] = {
      {1800, 1000, 40, 40, true},    {1801, 1000, 40, 40, false},
      {160, 1000, 40, 40, true},     {159, 1000, 40, 40, false},
      {1000, 1600, 40, 40, true},    {1000, 1601, 40, 40, false},
      {1000, 360, 40, 40, true},     {-1000, -1000, 4000, 4000, true},
      {-1000, 990, 4000, 20, false},  // crosses the window without an edge or corner in it
  };
  for (const Case& c : cases) {
    TGroundObj& object = Object(1);
    object.X = c.x;
    object.Y = c.y;
    object.Width = c.width;
    object.Height = c.height;
    EXPECT_EQ(object.IsNearPlayer(), c.near) << c.x << "," << c.y;
  }
}

}  // namespace

}  // namespace ground_object_test
