// The sets' drawing held against the straight reference (role_draw_reference.h): random
// figures of every kind, pose, dye, colour shift, tint, ghost, flip, scale, blit mode and
// clip, drawn in a random sequence so that palettes made for one draw meet the next ones;
// and the bounds and lifetime of the palettes a set keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "common/scoped_global.h"
#include "graphics/kx_kernels.h"
#include "role_draw_reference.h"
#include "role_show_fixture.h"

namespace role_draw_test {

namespace {

using spritewriters::SpriteFrame;
using spritewriters::SpritePicture;
using testing_support::RoleShowTest;

// Pictures of the sets: plain ones, the two that are never dyed and one that keeps 254.
constexpr int32_t kPictures[] = {1000, 9000, 1027, 6027, 1159, 1160};
constexpr int kFramesPerPicture = 3;

// A figure without a shadow, a player of body type 1 unless told otherwise.
struct DrawnFigure : THuman {
  explicit DrawnFigure(uint8_t kind = kKindOtherPlayer, int32_t x = 400, int32_t y = 300)
      : THuman(7) {
    Shadow = 0;
    Kind = kind;
    BodyType = 1;
    ScreenX = x;
    ScreenY = y;
  }
};

class RoleDrawTest : public RoleShowTest {
 protected:
  RoleDrawTest() : random_(20261213) {}

  uint32_t Roll(uint32_t below) { return static_cast<uint32_t>(random_() % below); }
  bool Chance(uint32_t percent) { return Roll(100) < percent; }

  SpriteFrame RandomFrame() {
    SpriteFrame f;
    f.Width = 1 + Roll(37);
    f.Height = 1 + Roll(41);
    f.CanvasWidth = static_cast<uint16_t>(f.Width + Roll(40));
    f.CanvasHeight = static_cast<uint16_t>(f.Height + 32 + Roll(30));
    f.OffsetX = static_cast<uint16_t>(Roll(f.CanvasWidth - f.Width + 1));
    f.OffsetY = static_cast<uint16_t>(Roll(f.CanvasHeight - f.Height + 1));
    f.Pixels.resize(size_t{f.Width} * f.Height);
    for (uint8_t& p : f.Pixels) {
      const uint32_t r = Roll(10);
      p = r < 3    ? 0
          : r == 3 ? static_cast<uint8_t>(254 + Roll(2))
                   : static_cast<uint8_t>(Roll(256));
    }
    return f;
  }

  SpritePicture RandomPicture() {
    SpritePicture picture;
    picture.Name = "p";
    for (uint32_t& c : picture.Palette) c = static_cast<uint32_t>(random_()) & 0xFFFFFF;
    // Colours the conversion treats apart: black, pure green, pure blue.
    for (int i = 0; i < 12; ++i) {
      picture.Palette[Roll(256)] = i % 3 == 0 ? 0 : i % 3 == 1 ? 0x00FF00 : 0x0000FF;
    }
    for (int i = 0; i < kFramesPerPicture; ++i) picture.Codes[0].push_back(RandomFrame());
    picture.Codes[4] = picture.Codes[0];  // the portraits' lit frame shrinks on code 4
    return picture;
  }

  // A set of the pictures (rows by picture id mod 1000), kept for the reference.
  void WriteRandomSet(const std::string& name) {
    std::vector<SpritePicture> rows(161);
    for (const int32_t id : kPictures) {
      const size_t row = static_cast<size_t>(id % 1000);
      if (rows[row].Codes[0].empty()) rows[row] = RandomPicture();
    }
    for (const int32_t id : kPictures) pictures_[name][id] = rows[static_cast<size_t>(id % 1000)];
    WriteSet(name, rows);
  }

  role_draw_reference::TFrame ReferenceFrame(const std::string& set, int32_t id, int code,
                                             int frame) {
    const SpriteFrame& f =
        pictures_[set][id].Codes[static_cast<size_t>(code)][static_cast<size_t>(frame)];
    role_draw_reference::TFrame r;
    r.Palette = pictures_[set][id].Palette;
    r.Width = static_cast<int32_t>(f.Width);
    r.Height = static_cast<int32_t>(f.Height);
    r.Stride = static_cast<int32_t>(f.Width + (4 - f.Width % 4) % 4);
    r.Pixels.assign(size_t(r.Stride) * f.Height, 0);
    for (uint32_t y = 0; y < f.Height; ++y) {
      std::copy_n(f.Pixels.data() + size_t{y} * f.Width, f.Width,
                  r.Pixels.data() + size_t{y} * size_t(r.Stride));
    }
    r.CanvasWidth = f.CanvasWidth;
    r.CanvasHeight = f.CanvasHeight;
    r.OffsetX = f.OffsetX;
    r.OffsetY = f.OffsetY;
    return r;
  }

  // Changes some of what a figure's drawing depends on; most draws keep most of it, so that
  // palettes made before are met again.
  void Mutate(DrawnFigure& figure) {
    if (Chance(20)) figure.Kind = static_cast<uint8_t>(1 + Roll(4));
    if (Chance(20)) figure.BodyType = static_cast<uint8_t>(Roll(5));
    if (Chance(15)) figure.TransformNpcId = Chance(50) ? 0 : 5;
    if (Chance(10)) figure.Ghost = Chance(30) ? 1 : 0;
    if (Chance(20)) figure.ColourShift = static_cast<uint8_t>(Roll(10));
    if (Chance(20)) {
      if (Chance(25)) {
        figure.LookPattern.fill(0);
      } else {
        for (uint8_t& v : figure.LookPattern) v = static_cast<uint8_t>(Roll(9));
      }
    } else if (Chance(15)) {
      figure.LookPattern[Roll(kPatternDigits)] = static_cast<uint8_t>(Roll(9));
    }
    if (Chance(15)) figure.Mirror = Chance(40) ? 1 : 0;
    if (Chance(15)) figure.UpsideDown = Chance(30) ? 1 : 0;
    if (Chance(20)) figure.SizeClass = static_cast<uint8_t>(Chance(50) ? 0 : Roll(4));
    if (Chance(10)) figure.SizeMode = Chance(50) ? 0 : 2;
    if (Chance(15)) figure.ScaleX = static_cast<uint8_t>(3 + Roll(20));
    if (Chance(15)) figure.ScaleY = static_cast<uint8_t>(3 + Roll(20));
    if (Chance(10)) figure.ObjectNo = Chance(30) ? -2 : 7;
    if (Chance(10)) figure.Id = Chance(30) ? 18061 + static_cast<int32_t>(Roll(12)) : 42;
    // Clips at every edge: well inside, across each border, wholly outside.
    const int32_t spots[] = {-70, -20, -3, 0, 5, 60, 100, 190, 200, 205, 230, 300};
    figure.ScreenX = Chance(70) ? 20 + static_cast<int32_t>(Roll(160)) : spots[Roll(12)];
    figure.ScreenY = Chance(70) ? 20 + static_cast<int32_t>(Roll(110)) : spots[Roll(12)] * 3 / 4;
  }

  // One draw's arguments besides the figure and the picture.
  struct Call {
    uint8_t SurfaceMode = 1, BlitMode = 1, Alpha = 255, BlueTint = 0;
    uint32_t Tint = 0;
    bool Battle = false;
  };

  // Draws a frame of `set` (written as `name`) for the figure on `a` and the same through
  // the reference on a copy of what `a` held; true when the pixels and the figure's look
  // colours come out the same.
  ::testing::AssertionResult SameAsReference(Trole_show& set, const std::string& name,
                                             int32_t picture, uint8_t code, uint8_t frame,
                                             DrawnFigure& figure, const Call& call,
                                             const TDrawTarget& a) {
    const size_t n = size_t(a.Pitch / 2) * size_t(a.Height);
    std::vector<uint16_t> expected(a.Pixels, a.Pixels + n);
    std::array<uint8_t, kPatternDigits> looks = figure.LookPattern;
    uint8_t count = 0, counter = 0;
    const bool result = set.DrawHuman(a, picture, code, count, counter, figure, call.SurfaceMode,
                                      frame, call.BlitMode, call.Alpha, call.Tint, call.BlueTint);
    role_draw_reference::TDraw draw;
    draw.Portrait = name == "002f";
    draw.Picture = picture;
    draw.SelectedCode = code;
    draw.SurfaceMode = call.SurfaceMode;
    draw.BlitMode = call.BlitMode;
    draw.Alpha = call.Alpha;
    draw.Tint = call.Tint;
    draw.BlueTint = call.BlueTint;
    draw.InBattle = call.Battle;
    draw.Pointed = result || set.GroupPointed != 0;
    draw.X = figure.ScreenX;
    draw.Y = figure.ScreenY;
    if (player_->AreaKind == 0 && figure.SizeMode != 2) draw.Sn = 5;
    if (call.Battle) draw.Sn = figure.ScaleX, draw.Sd = 10, draw.Vn = figure.ScaleY, draw.Vd = 10;
    if ((figure.Kind == 1 || figure.Kind == 2) && figure.SizeClass >= 1 && figure.SizeClass <= 3) {
      const int64_t sizes[4][2] = {{0, 0}, {15, 10}, {50, 100}, {200, 100}};
      draw.Sn = sizes[figure.SizeClass][0];
      draw.Sd = sizes[figure.SizeClass][1];
      draw.Vn = figure.ScaleY;
      draw.Vd = 10;
    }
    TDrawTarget b = a;
    b.Pixels = expected.data();
    role_draw_reference::DrawFrame(b, figure, looks, ReferenceFrame(name, picture, code, frame),
                                   draw);
    if (figure.LookPattern != looks) return ::testing::AssertionFailure() << "look colours differ";
    // Compared whole first: pixel by pixel, unoptimised, this was the test's costliest step.
    if (std::memcmp(a.Pixels, expected.data(), n * sizeof(uint16_t)) == 0) {
      return ::testing::AssertionSuccess();
    }
    const auto [at, _] = std::mismatch(a.Pixels, a.Pixels + n, expected.begin());
    if (at != a.Pixels + n) {
      return ::testing::AssertionFailure()
             << "pixel " << (at - a.Pixels) << " is " << *at << ", the reference has "
             << expected[size_t(at - a.Pixels)];
    }
    return ::testing::AssertionSuccess();
  }

  void DrawRandomFigures();

  std::mt19937 random_;
  std::map<std::string, std::map<int32_t, SpritePicture>> pictures_;
};

// Every processor level the drawing library has here: the fast rows and the plain ones.
std::vector<kx_detail::SimdLevel> Levels() {
  std::vector<kx_detail::SimdLevel> levels;
  for (const auto level : {kx_detail::SimdLevel::kScalar, kx_detail::SimdLevel::kSse2,
                           kx_detail::SimdLevel::kAvx2, kx_detail::SimdLevel::kAvx512}) {
    if (kx_detail::Supported(level)) levels.push_back(level);
  }
  return levels;
}

TEST_F(RoleDrawTest, RandomFiguresDrawTheSamePixelsAsTheStraightReference) {
  const kx_detail::SimdLevel active = kx_detail::ActiveLevel();
  for (const kx_detail::SimdLevel level : Levels()) {
    kx_detail::UseLevel(level);
    DrawRandomFigures();
  }
  kx_detail::UseLevel(active);
}

void RoleDrawTest::DrawRandomFigures() {
  WriteRandomSet("t");
  WriteRandomSet("002f");
  Trole_show plain("t"), portrait("002f");
  DrawnFigure figure;
  Call call;
  FigureNeighbours.InBattle = [&call] { return call.Battle; };
  // A target narrower than its pitch and one packed.
  std::vector<uint16_t> small(size_t{130} * 77), packed(size_t{200} * 150);
  for (int round = 0; round < 1500; ++round) {
    Mutate(figure);
    if (Chance(10)) call.Battle = !call.Battle;
    if (Chance(10)) player_->AreaKind = Chance(50) ? 0 : 1;
    const TDrawTarget a = Chance(30) ? TDrawTarget{small.data(), 123, 77, 260}
                                     : PackedTarget(packed.data(), 200, 150);
    const bool usePortrait = Chance(30);
    const int32_t picture = kPictures[Roll(6)];
    const uint8_t code = Chance(30) ? 4 : 0;
    const auto frame = static_cast<uint8_t>(Roll(kFramesPerPicture));
    call.SurfaceMode = static_cast<uint8_t>(Chance(20) ? 0 : 1);
    call.BlitMode = static_cast<uint8_t>(Chance(70) ? 1 : Roll(6));
    call.Alpha = static_cast<uint8_t>(Chance(50) ? 255 : Roll(256));
    call.Tint = Chance(80) ? 0 : static_cast<uint32_t>(random_());
    call.BlueTint = static_cast<uint8_t>(Chance(80) ? 0 : 1);
    // The mouse on the figure's foot point now and then, which lights the frame.
    mouse_.MouseX = Chance(20) ? figure.ScreenX : -1000;
    mouse_.MouseY = figure.ScreenY - 3;
    for (size_t i = 0; i < size_t(a.Pitch / 2) * size_t(a.Height); ++i)
      a.Pixels[i] = static_cast<uint16_t>(random_());
    ASSERT_TRUE(SameAsReference(usePortrait ? portrait : plain, usePortrait ? "002f" : "t", picture,
                                code, frame, figure, call, a))
        << "round " << round;
  }
}

TEST_F(RoleDrawTest, ASlotKeepsAtMostItsBoundOfPalettesAndLosesThemWithItsPart) {
  WriteRandomSet("t");
  Trole_show set("t");
  DrawnFigure figure;
  const Call call;
  // Twice as many looks as a slot keeps palettes, each drawn twice, then all again.
  std::vector<std::array<uint8_t, kPatternDigits>> looks(2 * Trole_show::kPalettesPerSlot);
  for (auto& l : looks) {
    for (uint8_t& v : l) v = static_cast<uint8_t>(Roll(9));
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < looks.size(); ++i) {
      for (int again = 0; again < 2; ++again) {
        figure.LookPattern = looks[i];
        ClearFrame();
        ASSERT_TRUE(SameAsReference(set, "t", 1000, 0, 0, figure, call, Frame())) << i;
        EXPECT_LE(set.SlotPalettes(set.CurrentSlot()), Trole_show::kPalettesPerSlot);
      }
    }
  }
  const int slot = set.CurrentSlot();
  EXPECT_EQ(set.SlotPalettes(slot), Trole_show::kPalettesPerSlot);
  // Idle, the part leaves its slot (a use lost every second) and its palettes with it.
  for (int step = 0; step < 300 && set.SlotRow(slot) != -1; ++step) {
    clock.Advance(1000);
    set.AgeSlots();
  }
  ASSERT_EQ(set.SlotRow(slot), -1);
  EXPECT_EQ(set.SlotPalettes(slot), 0u);
  for (size_t i = 0; i < 3; ++i) {
    figure.LookPattern = looks[i];
    ClearFrame();
    ASSERT_TRUE(SameAsReference(set, "t", 1000, 0, 0, figure, call, Frame())) << i;
  }
  EXPECT_EQ(set.SlotPalettes(set.CurrentSlot()), 3u);
}

// Frames kept converted: many looks, frames and flips of one part fill a slot past its
// bound; large frames of two parts fill the set past its pixel bound. Every draw matches
// the reference, a frame met again is drawn without converting it anew, and idle parts take
// their frames with them.
TEST_F(RoleDrawTest, KeptFramesStayWithinTheirBoundsAndLeaveWithTheirParts) {
  struct Case {
    const char* what;
    uint32_t size;  // 0: the random frames
    std::vector<int32_t> pictures;
    size_t looks;
    int frames;
    bool flips;
    bool slotFull;    // the slot ends holding its bound of frames
    bool pixelsFull;  // the set ends near its pixel bound
  };
  const std::vector<Case> cases = {
      {"small frames of one part", 0, {1000}, 12, kFramesPerPicture, true, true, false},
      {"large frames of two parts", 300, {1000, 1027}, 10, 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.size == 0) {
      WriteRandomSet("t");
    } else {
      std::vector<SpritePicture> rows(161);
      for (const int32_t id : c.pictures) {
        SpritePicture& picture = rows[static_cast<size_t>(id % 1000)];
        picture = RandomPicture();
        SpriteFrame& f = picture.Codes[0][0];
        f.Width = f.Height = c.size;
        f.CanvasWidth = static_cast<uint16_t>(c.size);
        f.CanvasHeight = static_cast<uint16_t>(c.size + 32);
        f.OffsetX = f.OffsetY = 0;
        f.Pixels.assign(size_t{c.size} * c.size, 0);
        for (uint8_t& p : f.Pixels) p = static_cast<uint8_t>(Roll(4) == 0 ? 0 : Roll(256));
        pictures_["t"][id] = picture;
      }
      WriteSet("t", rows);
    }
    Trole_show set("t");
    DrawnFigure figure;
    figure.ScreenX = 150;
    figure.ScreenY = 400;
    const Call call;
    std::vector<std::array<uint8_t, kPatternDigits>> looks(c.looks);
    for (auto& l : looks) {
      for (uint8_t& v : l) v = static_cast<uint8_t>(1 + Roll(8));
    }
    size_t mostPixels = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (const int32_t picture : c.pictures) {
        for (const auto& look : looks) {
          for (int frame = 0; frame < c.frames; ++frame) {
            for (const uint8_t mirror : {0, 1}) {
              if (mirror != 0 && !c.flips) continue;
              figure.LookPattern = look;
              figure.Mirror = mirror;
              ClearFrame();
              ASSERT_TRUE(SameAsReference(set, "t", picture, 0, static_cast<uint8_t>(frame), figure,
                                          call, Frame()));
              const size_t pixels = set.KeptPixels();
              // The same draw again is served from what is kept: nothing converted anew.
              ClearFrame();
              ASSERT_TRUE(SameAsReference(set, "t", picture, 0, static_cast<uint8_t>(frame), figure,
                                          call, Frame()));
              EXPECT_EQ(set.KeptPixels(), pixels);
              EXPECT_LE(set.SlotKeptFrames(set.CurrentSlot()), Trole_show::kKeptFramesPerSlot);
              EXPECT_LE(set.KeptPixels(), Trole_show::kKeptPixels);
              mostPixels = std::max(mostPixels, set.KeptPixels());
            }
          }
        }
      }
    }
    if (c.slotFull) {
      EXPECT_EQ(set.SlotKeptFrames(set.CurrentSlot()), Trole_show::kKeptFramesPerSlot);
    }
    if (c.pixelsFull) EXPECT_GT(mostPixels + size_t{c.size} * c.size, Trole_show::kKeptPixels);
    for (int step = 0; step < 300 && set.KeptPixels() != 0; ++step) {
      clock.Advance(1000);
      set.AgeSlots();
    }
    EXPECT_EQ(set.KeptPixels(), 0u);
    for (int slot = 1; slot <= set.SlotCount(); ++slot) EXPECT_EQ(set.SlotKeptFrames(slot), 0u);
  }
}

// A battle figure drawn keyed at the scales a server may give (shrunk to a pixel or so, one
// to one, stretched up to 25.5 times) and across each edge of the frame: the first draw
// keeps the frame at its drawn size, the second is served from it; both are the
// reference's pixels on every processor level.
TEST_F(RoleDrawTest, KeptFramesAtExtremeScalesDrawTheReferencesPixels) {
  WriteRandomSet("t");
  bool battle = true;
  FigureNeighbours.InBattle = [&battle] { return battle; };
  Call call;
  call.Battle = true;
  const struct {
    uint8_t x, y;
  } scales[] = {{1, 1}, {1, 40}, {3, 255}, {10, 10}, {11, 9}, {255, 255}, {255, 1}, {97, 133}};
  const TPoint spots[] = {{400, 300},  {2, 590},    {795, 599},  {798, 40},   {-40, 300},
                          {400, 1500}, {3000, 300}, {400, -200}, {-900, -900}};
  const kx_detail::SimdLevel active = kx_detail::ActiveLevel();
  for (const kx_detail::SimdLevel level : Levels()) {
    kx_detail::UseLevel(level);
    Trole_show set("t");
    DrawnFigure figure;
    for (const auto& scale : scales) {
      for (const TPoint& spot : spots) {
        for (const uint8_t mirror : {0, 1}) {
          figure.ScaleX = scale.x;
          figure.ScaleY = scale.y;
          figure.ScreenX = spot.X;
          figure.ScreenY = spot.Y;
          figure.Mirror = mirror;
          for (int pass = 0; pass < 2; ++pass) {
            ClearFrame();
            ASSERT_TRUE(SameAsReference(set, "t", 1000, 0, 1, figure, call, Frame()))
                << "scale " << int{scale.x} << "x" << int{scale.y} << " at " << spot.X << ","
                << spot.Y << (mirror != 0 ? " mirrored" : "") << ", draw " << pass + 1;
          }
          EXPECT_LE(set.KeptPixels(), Trole_show::kKeptPixels);
        }
      }
    }
  }
  kx_detail::UseLevel(active);
}

// A palette that makes way for another takes the frames converted through it along: a
// slot never holds frames of more palettes than it keeps.
TEST_F(RoleDrawTest, FramesLeaveWithThePaletteTheyWereConvertedThrough) {
  WriteRandomSet("t");
  Trole_show set("t");
  DrawnFigure figure;
  const Call call;
  for (size_t i = 0; i < 3 * Trole_show::kPalettesPerSlot; ++i) {
    for (uint8_t& v : figure.LookPattern) v = static_cast<uint8_t>(1 + Roll(8));
    ClearFrame();
    ASSERT_TRUE(SameAsReference(set, "t", 1000, 0, 0, figure, call, Frame())) << i;
    EXPECT_LE(set.SlotKeptFrames(set.CurrentSlot()), set.SlotPalettes(set.CurrentSlot())) << i;
  }
  // Without keeping, nothing is kept and the pixels stay the same.
  testing_support::ScopedGlobal<bool> noKeeping(Trole_show::KeepConvertedFrames, false);
  Trole_show other("t");
  ClearFrame();
  ASSERT_TRUE(SameAsReference(other, "t", 1000, 0, 0, figure, call, Frame()));
  EXPECT_EQ(other.KeptPixels(), 0u);
}

TEST_F(RoleDrawTest, APartReadIntoAnotherPartsSlotNeverDrawsWithTheOldPalettes) {
  // Two slots in the short memory mode, three pictures of different palettes drawn in turn
  // by the same figure with the same looks: every slot is taken over again and again.
  WriteRandomSet("006");
  Trole_show set("006", 2);
  ASSERT_EQ(set.SlotCount(), 2);
  DrawnFigure figure(kKindMapNpc);
  figure.LookPattern.fill(5);
  const Call call;
  for (int round = 0; round < 12; ++round) {
    for (const int32_t picture : {1000, 1027, 1159, 1160}) {
      ClearFrame();
      ASSERT_TRUE(SameAsReference(set, "006", picture, 0, 0, figure, call, Frame()))
          << picture << " in round " << round;
    }
  }
}

TEST_F(RoleDrawTest, TheCatalogueMadeAgainDrawsFromItsNewFiles) {
  // A client reset that frees the catalogue and makes it again, with a set's files
  // replaced meanwhile: the figure is drawn in the new colours.
  WriteRandomSet("002");
  CreateRoleShows(0, 0);
  DrawnFigure figure;
  const Call call;
  ASSERT_TRUE(SameAsReference(*RoleShow("002"), "002", 1000, 0, 0, figure, call, Frame()));
  FreeRoleShows();
  WriteRandomSet("002");
  CreateRoleShows(0, 0);
  ClearFrame();
  ASSERT_TRUE(SameAsReference(*RoleShow("002"), "002", 1000, 0, 0, figure, call, Frame()));
}

}  // namespace

}  // namespace role_draw_test
