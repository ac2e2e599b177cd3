// The sprite sets: rows, counts and frame selection, the slot cache, drawing and its
// palette, the hit test and the pointed groups, and what bad files do.
#include <gtest/gtest.h>

#include <algorithm>

#include "role_show_fixture.h"
#include "support/ByteStream.h"

namespace role_show_test {

namespace {

using spritewriters::SpriteFrame;
using spritewriters::SpritePicture;
using testing_support::OneCodePicture;
using testing_support::Picture;
using testing_support::RoleShowTest;
using testing_support::SolidFrame;

// Checks sprite sets against small jma and jxa files written by the tests, with frames sized or
// coloured so that a pixel count, a width or one pixel tells which frame and palette entry were
// drawn. A test writes a set, creates it, and then draws a figure through DrawHuman into the 800 x
// 600 frame or asks SelectFrame directly, moving a fake clock where time matters. The later
// fixtures build on the first: NPC looks use the shared sets, and the hit test also moves the
// mouse and reads the pointed flags. The value here equals a cleared pixel.
constexpr uint16_t kGreen565 = 0;

// A figure standing at a screen point.
struct TestFigure : THuman {
  // The screen point is set directly, without a map. The shadow is off so that a count of drawn
  // pixels is the sprite's alone. An object number of -2 marks a window's figure.
  TestFigure(uint8_t kind, int32_t x, int32_t y, int32_t objectNo = 7) : THuman(objectNo) {
    Kind = kind;
    ScreenX = x;
    ScreenY = y;
    Shadow = 0;
  }
};

class RoleShowFileTest : public RoleShowTest {
 protected:
  // Draws `picture` of `set` for the figure in the world buffer, frame 0 held.
  bool Draw(Trole_show& set, int32_t picture, THuman& figure, uint8_t code = 0,
            uint8_t surfaceMode = 1) {
    // The count and the counter are thrown away, so nothing animates from one call to the next.
    // The result is the hit test's answer: with the mouse left at its far starting point it is
    // false even when pixels were drawn, which is why the tests count pixels.
    uint8_t count = 0, counter = 0;
    return set.DrawHuman(Frame(), picture, code, count, counter, figure, surfaceMode, 0, 1, 255, 0,
                         0);
  }
};

TEST_F(RoleShowFileTest, PictureRowsFollowTheFirstPictureId) {
  Trole_show set("t");
  struct Case {
    int32_t First, Picture, Row;
  };
  // With a first id the row is the difference, 2105 - 2100 = 5; without one it is the picture's
  // last three digits, 3105 giving 105. Pictures before the first give -1. INT32_MIN - 2100 does
  // not fit 32 bits and must not wrap round to a positive row.
  for (const Case c : {Case{2100, 2105, 5}, Case{0, 3105, 105}, Case{0, 1000, 0},
                       Case{2100, 2099, -1}, Case{0, -5, -1}, Case{2100, INT32_MIN, -1}}) {
    set.FirstPictureId = c.First;
    EXPECT_EQ(set.RowIndex(c.Picture), c.Row) << c.First << " " << c.Picture;
  }
}

TEST_F(RoleShowFileTest, PicturesBelow1000HaveNoFramesAndDrawNothing) {
  WriteSet("t", {OneCodePicture(0, 1), OneCodePicture(0, 1), OneCodePicture(0, 1)});
  Trole_show set("t");
  // Rows 0, 1 and 2 become pictures 998, 999 and 1000. Picture 999 therefore has a row with a
  // frame in it, and only the limit of 1000 keeps it from being found.
  set.FirstPictureId = 998;
  EXPECT_EQ(set.GetFrameCount(999, 0), 0);
  EXPECT_EQ(set.GetMaxFrameCode(999), 0);
  EXPECT_EQ(set.GetFrameCount(1000, 0), 1);
  TestFigure figure(kKindMapNpc, 400, 300);
  uint8_t count = 9, counter = 0;
  EXPECT_FALSE(set.DrawHuman(Frame(), 999, 0, count, counter, figure, 1, 0, 1, 255, 0, 0));
  // The count is cleared from 9 to 0 here, unlike for a frame code above the picture's highest,
  // where it is left alone.
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(set.SelectFrame(999, 0, 0));
  EXPECT_EQ(DrawnPixels(), 0);
  EXPECT_FALSE(Draw(set, 1000, figure));
  EXPECT_GT(DrawnPixels(), 0);
}

TEST_F(RoleShowFileTest, AFrameIsFoundByItsCodeAndNumber) {
  // Codes 0, 1, 2 with 4, 6 and 3 frames; frame k of the part is k + 1 pixels wide.
  std::vector<std::vector<SpriteFrame>> codes(3);
  // The running width shows a frame's place in the whole part: code 2, number 1 comes after 4 + 6
  // frames and one more, so it is the twelfth and 12 pixels wide.
  int k = 0;
  for (size_t code = 0; code < 3; ++code) {
    for (int n = 0; n < (code == 0 ? 4 : code == 1 ? 6 : 3); ++n)
      codes[code].push_back(SolidFrame(uint32_t(++k), 4, 40));
  }
  WriteSet("t", {Picture(codes)});
  Trole_show set("t");
  struct Case {
    int Code, Number, Width;
  };
  for (const Case c :
       {Case{2, 1, 12}, Case{0, 0, 1}, Case{0, 3, 4}, Case{1, 0, 5}, Case{2, 2, 13}}) {
    EXPECT_TRUE(set.SelectFrame(1000, c.Number, c.Code)) << c.Code << "/" << c.Number;
    EXPECT_EQ(set.FrameWidth, c.Width) << c.Code << "/" << c.Number;
    EXPECT_EQ(set.FrameReady, 1);
  }
  // Past the part's last frame: nothing is selected, the fields stay.
  EXPECT_FALSE(set.SelectFrame(1000, 3, 2));
  EXPECT_EQ(set.FrameReady, 0);
  EXPECT_EQ(set.FrameWidth, 13);
  // The frames of all three codes are added up, 4 + 6 + 3 = 13, which is already past the last
  // frame.
  EXPECT_FALSE(set.SelectFrame(1000, 0, 200)) << "a code past the row counts every code";
}

TEST_F(RoleShowFileTest, ACodeAboveThePicturesHighestDrawsNothing) {
  WriteSet("t", {OneCodePicture(8, 1)});
  Trole_show set("t");
  EXPECT_EQ(set.GetMaxFrameCode(1000), 8);
  TestFigure figure(kKindMapNpc, 400, 300);
  uint8_t count = 7, counter = 0;
  EXPECT_FALSE(set.DrawHuman(Frame(), 1000, 9, count, counter, figure, 1, 0, 1, 255, 0, 0));
  EXPECT_EQ(count, 7) << "the count is left as it was";
  EXPECT_EQ(DrawnPixels(), 0);
  // The same set draws its highest code, 8, so the limit includes that code itself.
  Draw(set, 1000, figure, 8);
  EXPECT_GT(DrawnPixels(), 0);
}

TEST_F(RoleShowFileTest, TheFrameStandsOnTheFigurePoint) {
  WriteSet("t", {OneCodePicture(0, 1, 10, 20)});  // canvas 20 x 52, the frame at x 5
  Trole_show set("t");
  TestFigure figure(kKindMapNpc, 400, 300);
  // The anchor is the middle of the canvas and 32 pixels above its bottom. So x starts at 400 - 10
  // + 5 = 395 and y at 300 - 20 = 280, and the frame ends at 404 and 299, just above the figure's
  // point.
  Draw(set, 1000, figure);
  EXPECT_EQ(DrawnPixels(), 200);
  EXPECT_NE(Pixel(395, 280), 0);
  EXPECT_NE(Pixel(404, 299), 0);
  EXPECT_EQ(Pixel(405, 299), 0);
  EXPECT_EQ(Pixel(400, 300), 0);
  EXPECT_EQ(Pixel(394, 290), 0);
}

TEST_F(RoleShowFileTest, TheDisplaySurfaceLeavesOutOnlyPureGreen) {
  // Columns of entries 0 (not green here), 1 black, 2 pure green, 3 pure blue.
  SpritePicture picture = OneCodePicture(0, 1, 4, 2, 0);
  // The frame is 4 wide and 2 high, so i % 4 gives each column its own palette entry in both rows.
  for (size_t i = 0; i < 8; ++i) picture.Codes[0][0].Pixels[i] = static_cast<uint8_t>(i % 4);
  picture.Palette[0] = 0x102030;
  picture.Palette[1] = 0x000000;
  picture.Palette[2] = 0x00FF00;
  picture.Palette[3] = 0x0000FF;
  WriteSet("t", {picture});
  Trole_show set("t");
  std::fill(frame_.begin(), frame_.end(), uint16_t{0x1234});
  // The canvas is 8 wide, so the frame starts at 400 - 4 + 2 = 398 and its four columns are x 398
  // to 401.
  TestFigure figure(kKindMapNpc, 400, 300, -2);
  // Unscaled even where the world would halve it: the frame at (398, 298).
  player_->AreaKind = 0;
  EXPECT_FALSE(Draw(set, 1000, figure, 0, 0));
  EXPECT_EQ(Pixel(398, 298), uint16_t((0x10 >> 3) << 11 | (0x20 >> 2) << 5 | (0x30 >> 3)));
  EXPECT_EQ(Pixel(399, 299), 0) << "black";
  EXPECT_EQ(Pixel(400, 298), 0x1234) << "pure green";
  EXPECT_EQ(Pixel(401, 299), 0x001F) << "pure blue";
  EXPECT_EQ(Pixel(397, 298), 0x1234);
  EXPECT_EQ(Pixel(402, 298), 0x1234);
  // The world buffer leaves out entry 0 and pure blue instead.
  std::fill(frame_.begin(), frame_.end(), uint16_t{0x1234});
  player_->AreaKind = 1;
  Draw(set, 1000, figure);
  EXPECT_EQ(Pixel(398, 298), 0x1234);
  // In the world buffer black is stored as 1 << 5, the least green there is, and so differs from
  // 0.
  EXPECT_EQ(Pixel(399, 299), 1 << 5);
  EXPECT_EQ(Pixel(401, 299), 0x1234);
}

TEST_F(RoleShowFileTest, APointedPreviewIsLitUnlessItBelongsToAWindow) {
  SpritePicture picture = OneCodePicture(0, 1, 8, 8, 100);
  picture.Palette[100] = 0x404040;
  WriteSet("t", {picture});
  Trole_show set("t");
  TestFigure inWindow(kKindMapNpc, 400, 300, -2), own(kKindMapNpc, 400, 300, 3);
  inWindow.LookPattern.fill(4);
  own.LookPattern.fill(4);
  // The frames cover x 396 to 403 and y 292 to 299, so this one point hits both figures. They
  // differ only in their object number, -2 against 3.
  PointAt(398, 295);
  Draw(set, 1000, inWindow, 0, 0);
  EXPECT_EQ(inWindow.Pointed, 1);
  // Read before the second draw, which covers the same pixels.
  const uint16_t plain = Pixel(398, 295);
  Draw(set, 1000, own, 0, 0);
  EXPECT_EQ(own.Pointed, 1);
  EXPECT_GT(Pixel(398, 295) >> 11, plain >> 11) << "an additive pass";
}

// The world buffer's colour of an entry after the dye of neutral looks.
TEST_F(RoleShowFileTest, NeutralLooksStillClampTheDyedEntries) {
  SpritePicture picture = OneCodePicture(0, 1, 4, 4, 20);
  picture.Palette[20] = 0x00FF00;  // pure green inside a dye band
  WriteSet("t", {picture});
  Trole_show set("t");
  struct Case {
    uint8_t Kind, Body;
    bool Dyed;
  };
  // NPCs and pets are dyed even with body type 0, while players need a body type other than 0.
  for (const Case c :
       {Case{kKindMapNpc, 0, true}, Case{kKindPet, 0, true}, Case{kKindOtherPlayer, 1, true},
        Case{kKindPlayer, 0, false}, Case{kKindOtherPlayer, 0, false}}) {
    ClearFrame();
    TestFigure figure(c.Kind, 400, 300);
    figure.BodyType = c.Body;
    // Neutral looks shift nothing, yet the dye still holds each channel between 5 and 250. Pure
    // green (0, 255, 0) becomes (5, 250, 5), packed as 62 << 5. Undyed it keeps its pure colour,
    // and the pixel reads 0 as after a clear.
    figure.LookPattern.fill(4);
    Draw(set, 1000, figure);
    // (5, 250, 5) after the clamp: visible.
    EXPECT_EQ(Pixel(400, 299), c.Dyed ? uint16_t{(250 >> 2) << 5} : kGreen565)
        << int(c.Kind) << "/" << int(c.Body);
  }
}

TEST_F(RoleShowFileTest, LookTriplesShiftTheirBandsAndZeroLooksCountAsNeutral) {
  SpritePicture picture = OneCodePicture(0, 1, 4, 4, 40);  // band 1 (entries 32..47)
  picture.Palette[40] = 0x808080;
  WriteSet("t", {picture});
  Trole_show set("t");
  TestFigure figure(kKindMapNpc, 400, 300);
  figure.LookPattern.fill(4);
  // A step away from 4 is worth 25, so 8 makes red 128 + 100 = 228 and 0 makes blue 128 - 100 =
  // 28. Green keeps its 4 and stays 128.
  figure.LookPattern[3] = 8;  // triple 1's red: +100
  figure.LookPattern[5] = 0;  // its blue: -100
  Draw(set, 1000, figure);
  EXPECT_EQ(Pixel(400, 299), uint16_t((228 >> 3) << 11 | (128 >> 2) << 5 | (28 >> 3)));
  // Read as shifts, these looks would darken every channel by 100. A pattern of nothing but zeros
  // counts as not set, and the draw writes the neutral 4s back into the figure itself.
  figure.LookPattern.fill(0);
  Draw(set, 1000, figure);
  EXPECT_EQ(figure.LookPattern[10], 4) << "all zero looks are made neutral";
  EXPECT_EQ(Pixel(400, 299), uint16_t((128 >> 3) << 11 | (128 >> 2) << 5 | (128 >> 3)));
}

TEST_F(RoleShowFileTest, Entries254And255AreLeftOutExceptForAFewPictures) {
  std::vector<SpritePicture> rows;
  for (int i = 0; i <= 40; ++i) rows.push_back(OneCodePicture(0, 1, 4, 4, 254));
  rows.push_back(OneCodePicture(0, 1, 4, 4, 255));
  WriteSet("t", rows);
  Trole_show set("t");
  // Rows 0 to 40 become pictures 1150 to 1190, each filled with entry 254, and row 41 becomes
  // picture 1191, filled with entry 255.
  set.FirstPictureId = 1150;
  for (int32_t picture = 1150; picture <= 1190; ++picture) {
    ClearFrame();
    TestFigure figure(kKindMapNpc, 400, 300);
    Draw(set, picture, figure);
    const bool kept = picture == 1159 || (picture >= 1161 && picture <= 1164) ||
                      (picture >= 1185 && picture <= 1187) || picture == 1189;
    EXPECT_EQ(DrawnPixels() > 0, kept) << picture;
  }
  ClearFrame();
  TestFigure figure(kKindMapNpc, 400, 300);
  Draw(set, 1191, figure);
  EXPECT_EQ(DrawnPixels(), 0) << "entry 255";
  // Entry 255, left out a moment ago, is shown on a ghost with the colour (255, 255, 10).
  figure.Ghost = 1;
  Draw(set, 1191, figure);
  EXPECT_EQ(Pixel(400, 299), uint16_t((255 >> 3) << 11 | (255 >> 2) << 5 | (10 >> 3)))
      << "a ghost's light";
}

TEST_F(RoleShowFileTest, AGhostLosesItsColours) {
  WriteSet("t", {OneCodePicture(0, 1, 4, 4, 100)});
  Trole_show set("t");
  TestFigure figure(kKindMapNpc, 400, 300);
  figure.Ghost = 1;
  Draw(set, 1000, figure);
  // Entry 100 is an ordinary body colour, and on a ghost it writes nothing to the world buffer.
  EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(RoleShowFileTest, ColourShiftsMoveEveryBodyEntry) {
  SpritePicture picture = OneCodePicture(0, 1, 4, 4, 100);
  picture.Palette[100] = 0x808080;
  WriteSet("t", {picture});
  Trole_show set("t");
  // Red, green and blue of shift kinds 1 to 8, so kind k is row k - 1. For kind 1, 128 + 125 = 253
  // is held at 250, and green and blue fall to 103.
  const int shifts[8][3] = {{125, -25, -25}, {-75, 50, -75}, {-100, 0, 75}, {50, 50, -100},
                            {-25, -25, 75},  {-100, 25, 50}, {75, 75, 75},  {-100, -100, -100}};
  for (uint8_t kind = 1; kind <= 8; ++kind) {
    TestFigure figure(kKindMapNpc, 400, 300);
    figure.LookPattern.fill(4);
    figure.ColourShift = kind;
    Draw(set, 1000, figure);
    const auto c = [&](int i) {
      return std::clamp(std::clamp(128, 5, 250) + shifts[kind - 1][i], 5, 250);
    };
    EXPECT_EQ(Pixel(400, 299), uint16_t((c(0) >> 3) << 11 | (c(1) >> 2) << 5 | (c(2) >> 3)))
        << int(kind);
  }
}

TEST_F(RoleShowFileTest, BlackStaysVisibleAndPureBlueIsLeftOut) {
  SpritePicture picture = OneCodePicture(0, 1, 4, 4, 1);
  // Only the top left pixel, at (398, 296), takes the blue entry; the rest of the frame is black.
  picture.Codes[0][0].Pixels[0] = 2;
  picture.Palette[1] = 0x000000;
  picture.Palette[2] = 0x0000FF;
  WriteSet("t", {picture});
  Trole_show set("t");
  TestFigure figure(kKindMapNpc, 400, 300);
  Draw(set, 1000, figure);
  EXPECT_EQ(Pixel(398, 296), 0) << "pure blue";
  EXPECT_EQ(Pixel(400, 299), 1 << 5) << "black as the darkest green";
}

TEST_F(RoleShowFileTest, AnIdleSlotEmptiesAfterFourAgeingSteps) {
  WriteSet("t", {OneCodePicture(0, 1)});
  Trole_show set("t");
  ASSERT_TRUE(set.SelectFrame(1000, 0, 0));
  EXPECT_EQ(set.SlotRow(1), 0);
  EXPECT_EQ(set.SlotUses(1), 1);
  // Ageing waits for a whole second, so this call must leave the use count alone.
  clock.Advance(999);
  set.AgeSlots();
  EXPECT_EQ(set.SlotUses(1), 1) << "not a second yet";
  for (int step = 1; step <= 3; ++step) {
    clock.Advance(1000);
    set.AgeSlots();
    EXPECT_EQ(set.SlotRow(1), 0) << step;
    // The count falls from 1 to 0, -1 and -2 while the part stays loaded; the fourth step empties
    // the slot and sets the count back to 0.
    EXPECT_EQ(set.SlotUses(1), 1 - step);
  }
  clock.Advance(1000);
  set.AgeSlots();
  EXPECT_EQ(set.SlotRow(1), -1);
  EXPECT_EQ(set.SlotUses(1), 0);
  EXPECT_EQ(set.FrameReady, 0) << "the selected frame left with its part";
  TestFigure figure(kKindMapNpc, 400, 300);
  // DrawFrame uses the selected frame, which went with the slot, so it must refuse to draw rather
  // than use pixels that are no longer held.
  EXPECT_FALSE(set.DrawFrame(Frame(), 1000, figure, 1, 1, 255, 0, 0));
  EXPECT_EQ(DrawnPixels(), 0);
  ASSERT_TRUE(set.SelectFrame(1000, 0, 0)) << "read again";
}

TEST_F(RoleShowFileTest, SlotCountsFollowTheNameAndTheMemoryMode) {
  struct Case {
    const char* Name;
    uint8_t Mode;
    int Slots;
  };
  // Mode 2 cuts 40 slots to 10 and the 3 of 006 to 2, but leaves 002w its 25. The whole name
  // counts: 005w1 has 25 slots, while 002w2 has 40 like an ordinary set. Mode 1 gives 001 the same
  // 40.
  for (const Case c :
       {Case{"006", 0, 3}, Case{"006", 2, 2}, Case{"002w", 2, 25}, Case{"005w1", 0, 25},
        Case{"001w", 0, 40}, Case{"001w", 2, 10}, Case{"002w2", 0, 40}, Case{"002w2", 2, 10},
        Case{"001", 1, 40}, Case{"001", 2, 10}}) {
    EXPECT_EQ(Trole_show(c.Name, c.Mode).SlotCount(), c.Slots) << c.Name << " " << int(c.Mode);
  }
}

TEST_F(RoleShowFileTest, MorePartsThanSlotsReplaceTheLeastUsed) {
  std::vector<SpritePicture> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(OneCodePicture(0, 1, uint32_t(i + 1), 2));
  WriteSet("001w", rows);
  Trole_show set("001w", 2);  // 10 slots, used by the search as by the creation
  ASSERT_EQ(set.SlotCount(), 10);
  // Two selections give row 0 a use count of 2. Rows 1 to 9 fill the other nine slots with one use
  // each, so rows 10 and 11 have to replace one of those.
  ASSERT_TRUE(set.SelectFrame(1000, 0, 0));
  ASSERT_TRUE(set.SelectFrame(1000, 0, 0));
  for (int row = 1; row < 12; ++row) ASSERT_TRUE(set.SelectFrame(1000 + row, 0, 0)) << row;
  EXPECT_EQ(set.SlotRow(1), 0) << "used twice, it stays";
  // Row i is i + 1 pixels wide, so 12 shows that row 11 is the one selected.
  EXPECT_EQ(set.FrameWidth, 12);
  EXPECT_EQ(set.SlotRow(set.CurrentSlot()), 11);
}

TEST_F(RoleShowFileTest, TheRidingOutfit002wReportsItsYOffset64Lower) {
  SpritePicture picture = OneCodePicture(0, 1);
  picture.Codes[0][0].OffsetY = 5;
  WriteSet("002w", {picture});
  WriteSet("003w", {picture});
  Trole_show raised("002w"), plain("003w");
  ASSERT_TRUE(raised.SelectFrame(2000, 0, 0));
  ASSERT_TRUE(plain.SelectFrame(3000, 0, 0));
  // 5 + 64 = 69; 003w reports the 5 from its file.
  EXPECT_EQ(raised.FrameOffsetY, 69);
  EXPECT_EQ(plain.FrameOffsetY, 5);
}

// ---------------------------------------------------------------------------------------
// Bad files.

// The sprite writer's bytes of one picture row with a field overwritten.
std::string Patched(const SpritePicture& picture, size_t at, uint32_t value) {
  // The bytes are a well-formed file except for the four overwritten at `at`, so each case fails
  // for one reason only.
  std::string bytes = spritewriters::MakeJma({picture});
  TByteWriter(bytes).PutU32At(at, value);
  return bytes;
}

// A 14-byte file header and one 28-byte directory entry come before the part. The part has a
// 14-byte header of its own, and each frame header takes 40 bytes.
constexpr size_t kPart = 14 + 28;       // the one part's start
constexpr size_t kFrame0 = kPart + 14;  // its first frame header

TEST_F(RoleShowFileTest, BadCountsSizesAndOffsetsNeitherDrawNorHit) {
  const SpritePicture picture = OneCodePicture(0, 2, 8, 8);
  const std::string good = spritewriters::MakeJma({picture});
  struct Case {
    const char* What;
    size_t At;
    uint32_t Value;
    bool Directory;
  };
  // Offsets from 14 change the directory entry, from kPart the part's header, and from kFrame0 +
  // 40 the second frame's header, the frame drawn below. Nine rows of 8 pixels need 72 bytes where
  // the block has 64. A width of 0x40000000 times 8 rows is 2 to the 33rd, which in 32 bits would
  // wrap to 0 and pass a size check.
  const Case cases[] = {
      {"a directory past the file", 10, 0x10000000, false},
      {"a part larger than the file", 14 + 20, uint32_t(good.size()), true},
      {"a part past the end", 14 + 24, uint32_t(good.size() - 100), true},
      {"frame headers past the part", kPart + 10, 0x01000000, true},
      {"fewer frames than counted", kPart + 10, 1, true},
      {"a pixel block past the part", kFrame0 + 40 + 24, 0xFFFFFF00, true},
      {"a pixel block larger than the part", kFrame0 + 40 + 20, 0x7FFFFFFF, true},
      {"rows beyond the block", kFrame0 + 40 + 32, 9, true},
      {"a row wider than the block", kFrame0 + 40 + 28, 0x40000000, true},
  };
  for (const Case& c : cases) {
    folder_.Write("jma/t.jma", Patched(picture, c.At, c.Value));
    folder_.Write("jma/t.jxa", spritewriters::MakeJxa({picture}));
    Trole_show set("t");
    // Only a bad directory position is noticed when the set is created. The other cases come up
    // when the part or the frame is used.
    EXPECT_EQ(set.HasDirectory(), c.Directory) << c.What;
    ClearFrame();
    TestFigure figure(kKindMapNpc, 400, 300);
    // The mouse is where the 8 x 8 frame would stand, so a false result means that the bad frame
    // was refused, not that it was missed.
    PointAt(400, 296);
    uint8_t count = 0, counter = 0;
    EXPECT_FALSE(set.DrawHuman(Frame(), 1000, 0, count, counter, figure, 1, 1, 1, 255, 0, 0))
        << c.What;
    EXPECT_EQ(DrawnPixels(), 0) << c.What;
    EXPECT_EQ(set.Pointed, 0) << c.What;
    EXPECT_EQ(figure.Pointed, 0) << c.What;
  }
  EXPECT_NE(Logged().find("jma\\t.jma"), std::string::npos);
}

TEST_F(RoleShowFileTest, MissingOrUnreadableFilesLeaveAnEmptySet) {
  folder_.Write("jma/short.jma", "JMA");
  folder_.Write("jma/short.jxa", std::string(10, '\0'));
  // A folder bearing the file's name exists but cannot be read as a file, which is a different
  // failure from a missing one.
  std::filesystem::create_directories(folder_.path() / "jma" / "dir.jma");
  for (const char* name : {"none", "short", "dir"}) {
    Trole_show set(name);
    EXPECT_FALSE(set.HasDirectory()) << name;
    EXPECT_FALSE(set.SelectFrame(1000, 0, 0)) << name;
    EXPECT_EQ(set.GetFrameCount(1000, 0), 0) << name;
  }
}

// ---------------------------------------------------------------------------------------
// Frame codes of NPC looks, anchors and scales.

class NpcLookTest : public RoleShowFileTest {
 protected:
  // These sets are created before a test has written its files, so a test that writes 001 must
  // call CreateRoleShows again.
  NpcLookTest() { CreateRoleShows(0, 0); }

  // Draws the figure's NPC look (its picture + 1000 in "001") with the figure's own code.
  uint8_t DrawnCode(THuman& figure) {
    // The code 200 passed in is not the one drawn: for an NPC look the figure's own Frame decides.
    // The result is a width, one more than the code in CodesPicture's rows. The pixel count has to
    // be asked first, because FrameWidth keeps its old value when nothing is selected.
    Trole_show& set = *RoleShow("001");
    uint8_t count = 0, counter = 0;
    ClearFrame();
    set.DrawHuman(Frame(), figure.BodyLook + 1000, 200, count, counter, figure, 1, 0, 1, 255, 0, 0);
    return DrawnPixels() > 0 ? static_cast<uint8_t>(set.FrameWidth) : 255;
  }
};

// Picture rows whose code c has one frame c + 1 pixels wide, for the codes given.
SpritePicture CodesPicture(std::initializer_list<int> codes) {
  // Codes 0 to 78 all have an entry, and those not listed stay empty.
  std::vector<std::vector<SpriteFrame>> frames(79);
  for (const int code : codes)
    frames[size_t(code)].push_back(SolidFrame(uint32_t(code + 1), 4, 40));
  return Picture(frames);
}

TEST_F(NpcLookTest, NpcFrameCodesFollowTheDirectionSchemeAndFallBackOnTheDirectionsThereAre) {
  WriteSet("001",
           {CodesPicture({}), CodesPicture({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
            CodesPicture({4, 12}), CodesPicture({0, 4, 8, 12}),
            CodesPicture({1, 3, 5, 7, 9, 11, 13, 15})});
  CreateRoleShows(0, 0);
  LoadNpcs({testing_support::LookNpc(2001, 1001, 0, 0, 0, 0, 3),
            testing_support::LookNpc(2002, 1001, 0, 0, 0, 0, 5),
            testing_support::LookNpc(2003, 1001, 0, 0, 0, 0, 6),
            testing_support::LookNpc(2004, 1002, 0, 0), testing_support::LookNpc(2005, 1003, 0, 0),
            testing_support::LookNpc(2006, 1004, 0, 0)});
  struct Case {
    uint16_t Npc;
    uint8_t Frame, Drawn;
  };
  // Picture 1003 has codes 0 and 4 in the first group and 8 and 12 in the second. Frame 9,
  // direction 1, is drawn as 8 + 4 = 12. Frame 13, direction 5, asks for 8 + 8 = 16, which the
  // picture does not have, so nothing is drawn. With only the odd codes, frame 0 becomes 1 and
  // frame 14 becomes 15.
  const Case cases[] = {
      {2001, 9, 8},   {2001, 11, 8},   {2001, 13, 12}, {2001, 3, 3},    // scheme 3
      {2002, 8, 9},   {2002, 10, 11},  {2002, 14, 15}, {2002, 5, 5},    // scheme 5
      {2003, 13, 13}, {2003, 2, 12},                                    // scheme 6
      {2004, 1, 4},   {2004, 9, 12},                                    // one code a group
      {2005, 1, 4},   {2005, 13, 255}, {2005, 9, 12},                   // two: base + 4 or + 8
      {2006, 0, 1},   {2006, 3, 3},    {2006, 4, 5},   {2006, 14, 15},  // four: the odd ones
  };
  for (const Case& c : cases) {
    TestFigure figure(kKindMapNpc, 400, 300);
    figure.LoadNpcLook(c.Npc);
    figure.Frame = c.Frame;
    const uint8_t drawn = DrawnCode(figure);
    EXPECT_EQ(drawn == 255 ? 255 : drawn - 1, c.Drawn) << c.Npc << " frame " << int(c.Frame);
  }
}

TEST_F(NpcLookTest, LoadNpcLookSetsTheFigureUpWithItsHeights) {
  // Picture k's first frame: height 50 (51 for 1005), y offset 6 (120 for 1004).
  std::vector<SpritePicture> rows(6, OneCodePicture(0, 1, 8, 50));
  for (SpritePicture& row : rows) row.Codes[0][0].OffsetY = 6;
  rows[4].Codes[0][0].OffsetY = 120;
  rows[5].Codes[0][0].Height = 51;
  // One row more needs 8 more pixels, or the frame's block would be too small for its height.
  rows[5].Codes[0][0].Pixels.resize(8 * 51, 40);
  WriteSet("001", rows);
  CreateRoleShows(0, 0);
  TNpcRecord look = testing_support::LookNpc(0, 1001, 0, 0);
  struct Case {
    uint16_t Id, Picture;
    uint8_t Tall, Head;
    int32_t Seat;
    uint16_t Height;
  };
  // For picture 1001 the large head adds 34 to the seat and the tall flag 68: 37, 71, 105 and both
  // together 139. The ordinary height is 106 less the first frame's y offset, 106 - 6 = 100. The y
  // offset leaves the seat alone, as 3006 shows with its 37.
  const Case cases[] = {
      {3001, 1001, 0, 0, 37, 100},   {3002, 1001, 0, 1, 71, 160},  {3003, 1001, 1, 0, 105, 200},
      {3004, 1001, 1, 1, 139, 320},  {3005, 1005, 0, 0, 38, 100},  {12083, 1001, 0, 1, 71, 126},
      {12085, 1001, 1, 1, 139, 252}, {20158, 1001, 0, 1, 71, 96},  {20159, 1001, 0, 1, 71, 126},
      {20160, 1001, 0, 1, 71, 96},   {20247, 1001, 0, 1, 71, 126}, {20248, 1001, 0, 1, 71, 126},
      {12083, 1001, 0, 0, 37, 100},  // the castle heights belong to the large heads only
      {3006, 1004, 0, 0, 37, 77},    // 106 - 120 is not above 0: the old height stays
      {3007, 1001, 2, 0, 37, 77},    // another size byte keeps both heights
      {3008, 1001, 2, 3, 37, 77},    // another head kind sits as the ordinary one
      {3009, 1099, 0, 0, 0, 0},      // a picture the set does not hold
      {3010, 0, 0, 0, 5, 77},        // no picture: the seat and the heights stay
  };
  std::vector<TNpcRecord> records;
  for (const Case& c : cases) {
    look.Id = c.Id;
    look.PictureNumber = c.Picture;
    look.TallFlag = c.Tall;
    look.HeadKind = c.Head;
    records.push_back(look);
  }
  records.back().Name = "N3010";
  records.back().Kind = 6;
  records.back().Element = 3;
  records.back().KindWord = 2345;
  // Each number is read as nine decimal digits with leading zeros, one digit a look: 1002003 is
  // 001 002 003, so looks 2, 5 and 8 are 1, 2 and 3. The fourth number fills looks 27 to 35 and
  // ends in 9.
  records.back().LookNumbers = {1002003, 0, 0, 7008009};
  for (const Case& c : cases) {
    // One record at a time, because 12083 appears twice with different heads and a shared table
    // would hold both under one id.
    LoadNpcs({records[size_t(&c - cases)]});
    TestFigure figure(kKindMapNpc, 0, 0);
    // The heights of 77 and the seat of 5 are marks: finding them again means that the look left
    // the field alone, while 0 means that it was written.
    figure.FigureHeight = 77;
    figure.SecondHeight = 77;
    figure.SeatOffset = 5;
    figure.LoadNpcLook(c.Id);
    EXPECT_EQ(figure.SeatOffset, c.Seat) << c.Id;
    EXPECT_EQ(figure.FigureHeight, c.Height) << c.Id;
    EXPECT_EQ(figure.SecondHeight, c.Height) << c.Id;
    EXPECT_EQ(figure.Id, c.Id);
    EXPECT_EQ(figure.SetUp, 1);
    EXPECT_EQ(figure.BodyLook, c.Picture % 1000);
  }
  TestFigure figure(kKindMapNpc, 0, 0);
  // The table still holds only the last case's record, which is why the index is 1. KindWord 2345
  // gives Look2 its last three digits, 345.
  figure.LoadNpcLook(3010);
  EXPECT_EQ(figure.NpcKind, 6) << "record byte 11";
  EXPECT_EQ(figure.Element, 3) << "record byte 57";
  EXPECT_EQ(figure.Look2, 345);
  EXPECT_EQ(figure.Name, "N3010");
  EXPECT_EQ(figure.NpcIndex, 1);
  EXPECT_EQ(figure.LookPattern[0], 0);
  EXPECT_EQ(figure.LookPattern[2], 1);
  EXPECT_EQ(figure.LookPattern[5], 2);
  EXPECT_EQ(figure.LookPattern[12], 0);
  EXPECT_EQ(figure.LookPattern[35], 9);
  EXPECT_EQ(warnings, 0);
}

TEST_F(NpcLookTest, AnNpcTheTableDoesNotHoldOnlyWarns) {
  LoadNpcs({testing_support::LookNpc(3001, 1001, 0, 0)});
  TestFigure figure(kKindMapNpc, 0, 0);
  figure.Id = 55;
  figure.FigureHeight = 77;
  // The unknown id must leave the figure just as it was, with SetUp still 0, and give a single
  // notice.
  figure.LoadNpcLook(3999);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(figure.Id, 55);
  EXPECT_EQ(figure.FigureHeight, 77);
  EXPECT_EQ(figure.SetUp, 0);
}

TEST_F(NpcLookTest, WithoutSpriteSetsTheHeightsAreZero) {
  FreeRoleShows();
  LoadNpcs({testing_support::LookNpc(3001, 1001, 0, 0)});
  TestFigure figure(kKindMapNpc, 0, 0);
  figure.FigureHeight = 77;
  figure.LoadNpcLook(3001);
  // With no sets at all the heights are written as 0. They are not kept, as they are for a picture
  // whose y offset is too large.
  EXPECT_EQ(figure.FigureHeight, 0);
  EXPECT_EQ(figure.SeatOffset, 0);
}

TEST(PoseTest, DirectionsFollowThePoseGroups) {
  struct Case {
    uint8_t Frame, Group, Direction;
  };
  // A direction is the frame less the first frame of its group: 25 - 18 = 7. Groups hold eight
  // frames or two, and 99 stands alone. Frames 74 to 98 and those from 100 on belong to no group
  // and give 0 for both.
  const Case cases[] = {
      {0, 0, 0},   {7, 0, 7},   {8, 8, 0},   {13, 8, 5},  {16, 16, 0}, {17, 16, 1}, {18, 18, 0},
      {25, 18, 7}, {26, 26, 0}, {27, 26, 1}, {44, 44, 0}, {45, 44, 1}, {46, 46, 0}, {53, 46, 7},
      {54, 54, 0}, {61, 54, 7}, {62, 62, 0}, {63, 62, 1}, {64, 64, 0}, {65, 64, 1}, {66, 66, 0},
      {73, 66, 7}, {74, 0, 0},  {98, 0, 0},  {99, 99, 0}, {100, 0, 0}, {255, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PoseGroup(c.Frame), c.Group) << int(c.Frame);
    EXPECT_EQ(THuman::PoseDirection(c.Frame), c.Direction) << int(c.Frame);
  }
  EXPECT_EQ(ActionDirCount(66), 8);
  EXPECT_EQ(ActionDirCount(30), 2);
  EXPECT_EQ(ActionDirCount(99), 0);
  // Frames are bytes and wrap: 250 + 10 = 260, less 256 is 4.
  EXPECT_EQ(THuman::OffsetFrame(250, 10), 4);
}

TEST(PoseTest, FacingIsTheActionsOwnCodeWhileItRuns) {
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  THuman figure(1);
  figure.Frame = 13;
  // The direction of frame 13 is 5, and it is added to the group asked for: 8 + 5 = 13, and 0 + 5
  // = 5. While an action runs, its frame comes back unchanged whatever group is asked for.
  EXPECT_EQ(figure.GetFacing(8), 13);
  EXPECT_EQ(figure.GetFacing(0), 5);
  figure.Frame = 39;
  figure.ActionRunning = 1;
  EXPECT_EQ(figure.GetFacing(8), 39);
  figure.SetMapPosition(120, 340);
  EXPECT_EQ(figure.ScreenX, 120);
  EXPECT_EQ(figure.TargetY, 340);
  // SetMapPosition puts the figure back into the second group, direction 4: 8 + 4 = 12.
  EXPECT_EQ(figure.Frame, 12);
  EXPECT_EQ(figure.Arrived, 1);
  figure.SetFightLabel(3, "A");
  EXPECT_EQ(figure.FightLabelNumber, 3);
  EXPECT_EQ(figure.FightLabelText, "A");
}

TEST_F(RoleShowFileTest, FramesAnimateOnTheClockAndHoldWhereAsked) {
  WriteSet("t", {Picture({{SolidFrame(1, 2, 40), SolidFrame(2, 2, 40), SolidFrame(3, 2, 40)}})});
  Trole_show set("t");
  TestFigure figure(kKindMapNpc, 400, 300);
  uint8_t count = 0, counter = 0;
  // The count and the counter are shared between the calls, so the animation goes on from one draw
  // to the next. Frame n is n + 1 pixels wide, and the width returned tells which one was shown.
  const auto draw = [&](uint8_t fixed) {
    set.DrawHuman(Frame(), 1000, 0, count, counter, figure, 1, fixed, 1, 255, 0, 0);
    return set.FrameWidth;
  };
  EXPECT_EQ(draw(255), 2) << "the first step is due at once";
  EXPECT_EQ(count, 3);
  clock.Advance(229);
  EXPECT_EQ(draw(255), 2) << "a standing figure's frame lasts 230 ms";
  clock.Advance(1);
  EXPECT_EQ(draw(255), 3);
  clock.Advance(230);
  EXPECT_EQ(draw(255), 1) << "round again";
  EXPECT_EQ(draw(2), 3);
  // A held frame is also written to the counter, so an animation would go on from it.
  EXPECT_EQ(counter, 2);
  figure.StillFrameMode = 1;
  clock.Advance(230);
  EXPECT_EQ(draw(255), 1) << "still figures show the first frame";
}

TEST_F(RoleShowFileTest, FiguresFarOffTheScreenDrawNothing) {
  WriteSet("002", {OneCodePicture(12, 1, 8, 8)});
  Trole_show set("002");
  // The two limits overflow 32 bits as soon as an offset or half a canvas is added, and 1 << 28
  // does so when multiplied by 8. The offsets and the mouse below are at their limits too, so that
  // neither placing nor hit testing may rely on 32-bit sums.
  for (const int32_t far : {INT32_MIN, INT32_MAX, -(1 << 28), 1 << 28}) {
    TestFigure figure(kKindOtherPlayer, far, far);
    figure.Shadow = 1;
    figure.SizeClass = 3;
    figure.DrawOffsetY = INT32_MAX;
    figure.BattleOffsetOn = 1;
    figure.BattleOffsetY = INT32_MIN;
    PointAt(INT32_MAX, INT32_MIN);
    EXPECT_FALSE(Draw(set, 2000, figure, 12)) << far;
  }
  EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(RoleShowFileTest, HiddenFiguresAreDrawnOnlyWhenSeeThrough) {
  WriteSet("t", {OneCodePicture(0, 1)});
  Trole_show set("t");
  struct Case {
    uint8_t State, Counter, SeeThrough;
    bool Drawn;
  };
  // State 4 shows the figure again from a counter of 20 and state 5 from 3. States 6 and 7 stay
  // hidden even at 99, and SeeThrough shows a figure in state 7 all the same. State 3 does not
  // hide.
  for (const Case c :
       {Case{4, 19, 0, false}, Case{4, 20, 0, true}, Case{5, 2, 0, false}, Case{5, 3, 0, true},
        Case{6, 99, 0, false}, Case{7, 99, 0, false}, Case{7, 99, 1, true}, Case{3, 0, 0, true}}) {
    ClearFrame();
    TestFigure figure(kKindMapNpc, 400, 300);
    figure.HiddenState = c.State;
    figure.HiddenCounter = c.Counter;
    figure.SeeThrough = c.SeeThrough;
    Draw(set, 1000, figure);
    EXPECT_EQ(DrawnPixels() > 0, c.Drawn) << int(c.State) << "/" << int(c.Counter);
  }
}

TEST_F(RoleShowFileTest, ScalesMirrorsAndFlips) {
  // Left half index 40, right half index 60, top row index 80.
  SpritePicture picture = OneCodePicture(0, 1, 8, 8, 40);
  std::vector<uint8_t>& pixels = picture.Codes[0][0].Pixels;
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i < 8 ? 80 : i % 8 >= 4 ? 60 : 40;
  WriteSet("t", {picture});
  Trole_show set("t");
  TestFigure figure(kKindOtherPlayer, 400, 300);
  figure.BodyType = 1;
  figure.LookPattern.fill(4);
  Draw(set, 1000, figure);
  // These pixels of the plain drawing, x 396 to 403 and y 292 to 299, are what the mirrored and
  // turned drawings are compared with.
  const uint16_t a = Pixel(396, 299), b = Pixel(403, 299), top = Pixel(396, 292);
  EXPECT_NE(a, b);
  ClearFrame();
  figure.Mirror = 1;
  Draw(set, 1000, figure);
  EXPECT_EQ(Pixel(396, 299), b);
  EXPECT_EQ(Pixel(403, 299), a);
  ClearFrame();
  figure.Mirror = 0;
  figure.UpsideDown = 1;
  Draw(set, 1000, figure);
  // The whole canvas is turned, not just the frame. It is 40 high and covers y 292 to 331, so the
  // frame's top row, at the canvas's top, lands on 331.
  EXPECT_EQ(Pixel(396, 331), top) << "turned over below the anchor, the top row last";
  ClearFrame();
  figure.UpsideDown = 0;
  figure.SizeClass = 3;  // double
  Draw(set, 1000, figure);
  EXPECT_EQ(DrawnPixels(), 16 * 16);
  // Doubling keeps the anchor in the middle: 400 - 8 = 392 is the new left edge.
  EXPECT_EQ(Pixel(392, 299), a);
  ClearFrame();
  figure.SizeClass = 0;
  player_->AreaKind = 0;  // open country: half size
  Draw(set, 1000, figure);
  EXPECT_EQ(DrawnPixels(), 4 * 4);
  ClearFrame();
  // Size mode 2 overrides the halving that AreaKind 0 still asks for.
  figure.SizeMode = 2;  // kept whole
  Draw(set, 1000, figure);
  EXPECT_EQ(DrawnPixels(), 8 * 8);
}

TEST_F(RoleShowFileTest, SeatedFiguresOfSet009MoveByTheSeatTables) {
  WriteSet("009", {OneCodePicture(0, 1, 2, 2), OneCodePicture(10, 1, 2, 2)});
  Trole_show set("009");
  struct Case {
    uint8_t Body, Frame;
    int32_t Dx, Dy;
  };
  // Only body 5 in frame 10 is moved, by 14 to the left and 60 down. The rest must stay put, among
  // them bodies 6 and 9, for which no lookup may stray past the tables.
  for (const Case c : {Case{0, 10, 0, 0}, Case{5, 10, -14, 60}, Case{5, 0, 0, 0}, Case{4, 9, 0, 0},
                       Case{5, 9, 0, 0}, Case{6, 0, 0, 0}, Case{9, 0, 0, 0}, Case{9, 10, 0, 0}}) {
    ClearFrame();
    TestFigure figure(kKindMapNpc, 400, 300);
    figure.Seat009 = 1;
    figure.BodyType = c.Body;
    figure.Frame = c.Frame;
    Draw(set, c.Frame == 10 ? 1001 : 1000, figure, c.Frame == 10 ? 10 : 0);
    // The frame is 2 x 2 with its lower right pixel at (400, 299), which is the one looked for
    // after the move.
    EXPECT_NE(Pixel(400 + c.Dx, 299 + c.Dy), 0) << int(c.Body) << "/" << int(c.Frame);
  }
}

// ---------------------------------------------------------------------------------------
// The hit test.

class HitTest : public NpcLookTest {
 protected:
  HitTest() {
    // 20 x 30 frames of index 40 with a transparent column at x 10.
    SpritePicture picture = OneCodePicture(0, 1, 20, 30);
    // Column 10 of a frame that starts at x 390 is x 400, the figure's own x.
    for (size_t row = 0; row < 30; ++row) picture.Codes[0][0].Pixels[row * 20 + 10] = 0;
    for (const char* name : {"002", "002h", "009", "009_01", "001", "001w", "004w"}) {
      // Seventeen rows, because picture 9016 is row 16.
      std::vector<SpritePicture> rows(17, picture);
      WriteSet(name, rows);
    }
    CreateRoleShows(0, 0);
  }
  bool DrawWith(const char* set, int32_t picture, THuman& figure, uint8_t surfaceMode = 1) {
    return Draw(*RoleShow(set), picture, figure, 0, surfaceMode);
  }
};

TEST_F(HitTest, TheMouseOverAnOpaquePixelMakesTheFigureThePointedObject) {
  TestFigure figure(kKindOtherPlayer, 400, 300, 12);
  // The frame covers x 390..409 and y 270..299.
  PointAt(395, 285);
  // A draw has three outcomes for the flag: an opaque pixel sets it, a transparent one leaves it
  // as the last draw set it, and a point outside clears it. In the last two cases the result is
  // false.
  EXPECT_TRUE(DrawWith("002", 2000, figure));
  EXPECT_EQ(figure.Pointed, 1);
  EXPECT_EQ(g_HumManage->Pointed.Number, 12);
  EXPECT_EQ(g_HumManage->Pointed.Kind, kObjectHuman);
  PointAt(400, 285);  // the transparent column: the flags stay
  EXPECT_FALSE(DrawWith("002", 2000, figure));
  EXPECT_EQ(figure.Pointed, 1);
  // The frame's first column and first row do not count, so x must be at least 391 and y at least
  // 271 to hit.
  PointAt(390, 285);  // on the left edge: outside
  EXPECT_FALSE(DrawWith("002", 2000, figure));
  EXPECT_EQ(figure.Pointed, 0);
  PointAt(391, 285);
  EXPECT_TRUE(DrawWith("002", 2000, figure));
  PointAt(409, 270);  // the top edge
  EXPECT_FALSE(DrawWith("002", 2000, figure));
  PointAt(408, 271);
  EXPECT_TRUE(DrawWith("002", 2000, figure));
}

TEST_F(HitTest, ABodyGroupSharesItsFlag) {
  TestFigure figure(kKindOtherPlayer, 400, 300);
  PointAt(395, 285);
  EXPECT_TRUE(DrawWith("002", 2000, figure));
  EXPECT_EQ(RoleShow("002w")->GroupPointed, 1);
  EXPECT_EQ(RoleShow("003")->GroupPointed, 0);
  // This figure is nowhere near the mouse, so its flag can only come from the group, which the
  // body drawn before it set. The hair set's own Pointed stays 0, since it was not hit itself.
  TestFigure far(kKindOtherPlayer, 100, 100);
  EXPECT_FALSE(DrawWith("002h", 2100, far));
  EXPECT_EQ(far.Pointed, 1) << "the hair takes the body's flag";
  EXPECT_EQ(RoleShow("002h")->Pointed, 0);
}

TEST_F(HitTest, NpcLooksArePointedWithTheirBodyKindsGroup) {
  LoadNpcs({testing_support::LookNpc(4001, 1001, 0, 0, 0, 3),
            testing_support::LookNpc(4002, 1001, 0, 0, 0, 0)});
  TestFigure npc(kKindMapNpc, 400, 300);
  npc.LoadNpcLook(4001);
  PointAt(395, 285);
  // Drawing 001 for an NPC of body kind 3 flags two groups, its own and that of set 004, the
  // number being the body kind plus 1.
  EXPECT_TRUE(DrawWith("001", 1001, npc));
  EXPECT_EQ(RoleShow("004w")->GroupPointed, 1);
  EXPECT_EQ(RoleShow("001w")->GroupPointed, 1);
  TestFigure far(kKindMapNpc, 100, 100);
  far.LoadNpcLook(4001);
  EXPECT_FALSE(DrawWith("004w", 4000, far));
  EXPECT_EQ(far.Pointed, 1) << "004w takes 001's flag for a body kind 3 NPC";
  // The same set, picture and place as before with body kind 0, so the flag is not passed on.
  TestFigure other(kKindMapNpc, 100, 100);
  other.LoadNpcLook(4002);
  EXPECT_FALSE(DrawWith("004w", 4000, other));
  EXPECT_EQ(other.Pointed, 0);
}

TEST_F(HitTest, WindowsFiguresAreNeverTheSceneObjectButStillLight) {
  TestFigure figure(kKindOtherPlayer, 400, 300);
  PointAt(395, 285);
  // Surface mode 0 is the display surface, where windows draw: the figure gets its flag, but the
  // draw returns false and the manager's pointed object is left alone.
  EXPECT_FALSE(DrawWith("002", 2000, figure, 0));
  EXPECT_EQ(figure.Pointed, 1);
  EXPECT_EQ(g_HumManage->Pointed.Flag, 0);
}

TEST_F(HitTest, InABattleThePointedFigureBecomesTheTarget) {
  FigureNeighbours.InBattle = [] { return true; };
  TestFigure figure(kKindOtherPlayer, 400, 300, 5);
  PointAt(395, 285);
  EXPECT_TRUE(DrawWith("002", 2000, figure));
  // In a battle the figure's number goes to SetFightTarget instead of the manager's pointed
  // object.
  EXPECT_EQ(targets, std::vector<int32_t>{5});
  EXPECT_EQ(g_HumManage->Pointed.Flag, 0);
  figure.ScaleY = 0;  // a scale byte of 0: an empty rectangle, no hit
  EXPECT_FALSE(DrawWith("002", 2000, figure));
  // ScaleY gets a value other than 0 back first, so that only ScaleX can cause the second miss.
  figure.ScaleY = 10;
  figure.ScaleX = 0;
  EXPECT_FALSE(DrawWith("002", 2000, figure));
}

TEST_F(HitTest, Picture9016ClearsTheFlagsOnATransparentPixel) {
  struct Case {
    const char* Set;
    uint8_t Level;
    bool Cleared;
  };
  // On other pictures a transparent pixel keeps the flag from the draw before. For 9016 it clears
  // it, in set 009 at expansion level 2 but not at 1, and in 009_01 even at level 0.
  for (const Case c : {Case{"009", 1, false}, Case{"009", 2, true}, Case{"009_01", 0, true}}) {
    ExpansionLevel = c.Level;
    NumberRoleShows(0);
    TestFigure figure(kKindOtherPlayer, 400, 300);
    PointAt(395, 285);
    EXPECT_TRUE(DrawWith(c.Set, 9016, figure)) << c.Set;
    PointAt(400, 285);
    EXPECT_FALSE(DrawWith(c.Set, 9016, figure));
    EXPECT_EQ(figure.Pointed, c.Cleared ? 0 : 1) << c.Set << " level " << int(c.Level);
  }
}

TEST_F(HitTest, MarkerFiguresAreNeverDrawnButPointedNearTheirPoint) {
  TestFigure figure(kKindMapNpc, 400, 300);
  figure.ObjectClass = 23;
  // The mouse is 9 pixels from the figure's point both ways and hits; one pixel further in x, at a
  // distance of 10, it misses. No sprite takes part, so there are no transparent pixels to fall
  // through.
  PointAt(409, 291);
  EXPECT_TRUE(DrawWith("002", 2000, figure));
  EXPECT_EQ(DrawnPixels(), 0);
  PointAt(410, 291);
  EXPECT_FALSE(DrawWith("002", 2000, figure));
}

}  // namespace

}  // namespace role_show_test
