// Every drawing entry point of the graphics library draws near each edge and corner of a
// small target, and far past it, with sources larger than the target and rectangles larger
// than the sources: no pixel outside the target may change.
#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/guarded_target.h"
#include "common/temp_folder.h"
#include "graphics/kx_draw.h"
#include "graphics/mmxutil.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "support/big5_literal.h"

namespace draw_guard_test {

namespace {

using testing_support::ExpectDrawsStayInside;
using testing_support::TempFolder;

constexpr int kTargetWidth = 32, kTargetHeight = 24;
// Larger than the 32 x 24 target both ways, so a draw at (2, 2) already runs over its right and
// bottom edges. At x = -kSide + 1 only the last source column, landing on x = 0, is inside.
constexpr int kSide = 40;  // of the sources

// Where the draws go: past every edge and corner, inside, and far away.
constexpr TPoint kPositions[] = {{-5, -5},
                                 {kTargetWidth - 3, -4},
                                 {-6, kTargetHeight - 2},
                                 {kTargetWidth - 2, kTargetHeight - 3},
                                 {kTargetWidth / 2, kTargetHeight / 2},
                                 {-kSide + 1, 3},
                                 {kTargetWidth, kTargetHeight},
                                 {-100000, 7},
                                 {5, 100000},
                                 {2, 2}};

// A source of kSide x kSide pixels: all lit but every seventh, which is the key 0.
std::vector<uint16_t> SourcePixels() {
  // Lit pixels run from 0x8001 upwards and cannot reach 0, so the key appears only where it is
  // meant to.
  std::vector<uint16_t> pixels(kSide * kSide);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = i % 7 == 0 ? 0 : static_cast<uint16_t>(0x8000 + i);
  }
  return pixels;
}

// Font files whose every glyph has every pixel set, so that each glyph draws its whole cell.
TFontFiles SolidFont() {
  // With no blank pixels in a glyph, a write past the target's edge cannot go unnoticed because
  // the glyph happened to be empty there.
  return {std::string(font_format::kNormalFileSize, '\xFF'),
          std::string(font_format::kLargeFileSize, '\xFF')};
}

// One drawing call under test. The name identifies it in a failure report, and draw gets the
// target and the position to draw at.
struct EntryPoint {
  std::string name;
  std::function<void(const TDrawTarget&, TPoint)> draw;
};

// Holds the sources, the loaded pictures, the font and the surface that the entry points draw from
// or to. Members are built in the order of their declaration, whatever the initialiser list says:
// clock_ has to stay ahead of scoped_, and fontFiles_ ahead of font_.
class DrawGuard : public ::testing::Test {
 protected:
  DrawGuard()
      : folder_(true),
        scoped_(clock_),
        source_(SourcePixels()),
        indexed_(kSide * kSide),
        palette_(256),
        fontFiles_(SolidFont()),
        font_(fontFiles_, 0, false, kFontTraditional) {
    // Uses palette entries 0 to 4 only, and entry 0 is the word 0.
    for (size_t i = 0; i < indexed_.size(); ++i) indexed_[i] = static_cast<uint8_t>(i % 5);
    for (size_t i = 0; i < palette_.size(); ++i) palette_[i] = static_cast<uint16_t>(i * 0x0101);
    std::vector<uint32_t> rgb(kSide * kSide, 0xFF8040);
    rgb[0] = 0x00FF00;  // one transparent pixel
    folder_.Write("pic/p.bmp", picwriters::MakeBmp24(kSide, kSide, rgb));
    cache_.LoadBmpFile("pic\\", "p", true, 0);
    // The index exists only after the load. It stays a member because the test asserts it before
    // drawing; with a failed load the picture draws would prove nothing.
    pic_ = cache_.GetPicIndex("p");
    // A tiled picture from a folder and one decoded whole from an archive.
    folder_.Write("pic/Back.jpg",
                  picwriters::MakeJpeg(200, 150, picwriters::TestPattern(200, 150)));
    cache_.LoadJpg("pic\\", "Back");
    folder_.Write(
        "pic/sky.Jmg",
        picwriters::MakeArchive(
            {{"Sky.jpg", picwriters::MakeJpeg(50, 45, picwriters::TestPattern(50, 45))}}));
    cache_.LoadArchive("pic\\sky.Jmg");
    // The archive has to be loaded first; the picture is then asked for by its name without the
    // extension.
    cache_.LoadFromMrg("Sky", kMrgJpg, false, 0);
    // The display keeps a pointer to back_, so BackIs can aim the surface draws at a new target by
    // changing back_ alone.
    display_.BackSurface = &back_;
    cache_.SetDXDraw(&display_);
    cache_.SetSurfaceBudget(nullptr, int64_t{1} << 24);
  }

  // Points into source_ without copying it, so source_ must not be resized while a draw is
  // running.
  TDrawSource Source() const { return PackedSource(source_.data(), kSide, kSide); }
  TIndexedPixels Indexed() const { return {indexed_.data(), kSide, kSide, kSide}; }
  // The display's back surface made the guarded target, for the surface draws.
  void BackIs(const TDrawTarget& t) {
    back_.Pixels = t.Pixels;
    back_.Width = t.Width;
    back_.Height = t.Height;
    back_.Pitch = t.Pitch;
  }
  // A w x h rectangle with p as its top left corner; right and bottom are exclusive. At({2, 2}, 9,
  // 7) is {2, 2, 11, 9}.
  static TRect At(TPoint p, int w, int h) { return {p.X, p.Y, p.X + w, p.Y + h}; }

  std::vector<EntryPoint> EntryPoints() {
    // Exactly the source, so only the target can force clipping.
    const TRect whole{0, 0, kSide, kSide};
    // Reaches 10 pixels past the source at the left and top and 30 at the right and bottom. An
    // entry point that gets it must clip against the source as well as the target, or it reads
    // outside the pixels.
    const TRect tooBig{-10, -10, kSide + 30, kSide + 30};
    const int sky = cache_.GetJpgIndex("Sky");
    const int back = cache_.GetJpgIndex("Back");
    // The lambdas run after this method has returned, so the rectangles and picture indexes are
    // captured by value; references to them would dangle. The fixture itself is reached through
    // this and outlives the calls. Stretching calls get both larger and smaller target rectangles,
    // and the two CopyKeyed calls are passed p.Y before p.X.
    std::vector<EntryPoint> points = {
        {"kx_Normal_Blt",
         [=, this](auto t, TPoint p) { kx_Normal_Blt(t, Source(), p.X, p.Y, tooBig); }},
        {"kx_Clipper_Blt",
         [=, this](auto t, TPoint p) { kx_Clipper_Blt(t, Source(), p.X, p.Y, whole); }},
        {"kx_Clipper_ColorKey_Blt",
         [=, this](auto t, TPoint p) { kx_Clipper_ColorKey_Blt(t, Source(), p.X, p.Y, tooBig); }},
        {"kx_Clipper_LightAlpha_ColorKey_Blt",
         [=, this](auto t, TPoint p) {
           kx_Clipper_LightAlpha_ColorKey_Blt(t, Source(), p.X, p.Y, whole, 255);
         }},
        {"kx_Clipper_Alpha_Fill",
         [](auto t, TPoint p) {
           // At is static, which is why this lambda needs no capture.
           kx_Clipper_Alpha_Fill(t, At(p, kSide, kSide), kx_ARGB(200, 255, 0, 0));
         }},
        {"kx_Reduce_Blt enlarging",
         [=, this](auto t, TPoint p) { kx_Reduce_Blt(t, Source(), At(p, 70, 50), tooBig); }},
        {"kx_Reduce_Blt shrinking",
         [=, this](auto t, TPoint p) { kx_Reduce_Blt(t, Source(), At(p, 9, 7), whole); }},
        {"kx_Reduce_ColorKey_Blt",
         [=, this](auto t, TPoint p) {
           kx_Reduce_ColorKey_Blt(t, Source(), At(p, 45, 45), tooBig);
         }},
        {"CopyKeyed565MMX",
         [=, this](auto t, TPoint p) { CopyKeyed565MMX(Source(), t, tooBig, 0, p.Y, p.X); }},
        {"CopyKeyed565To555MMX",
         [=, this](auto t, TPoint p) { CopyKeyed565To555MMX(Source(), t, whole, 0, p.Y, p.X); }},
        {"PaletteStretchBlt",
         [=, this](auto t, TPoint p) {
           PaletteStretchBlt(t, true, kx_ARGB(0x80, 0, 0, 0), kPaletteBlend, tooBig, At(p, 60, 50),
                             palette_.data(), Indexed());
         }},
        {"DrawPicToBuf", [=, this](auto t, TPoint p) { cache_.DrawPicToBuf(pic_, p.X, p.Y, t); }},
        {"DrawPicRectToBuf",
         [=, this](auto t, TPoint p) { cache_.DrawPicRectToBuf(pic_, p.X, p.Y, tooBig, t); }},
        {"DrawPicAlpha",
         [=, this](auto t, TPoint p) { cache_.DrawPicAlpha(pic_, p.X, p.Y, 200, t); }},
        {"DrawPicRectAlpha",
         [=, this](auto t, TPoint p) { cache_.DrawPicRectAlpha(pic_, p.X, p.Y, tooBig, 200, t); }},
        {"DrawPicReduced",
         [=, this](auto t, TPoint p) { cache_.DrawPicReduced(pic_, At(p, 50, 30), t); }},
        {"DrawPicRectReduced",
         [=, this](auto t, TPoint p) {
           cache_.DrawPicRectReduced(pic_, At(p, 30, 50), tooBig, t);
         }},
        {"StretchDrawPicTo",
         [=, this](auto t, TPoint p) {
           cache_.StretchDrawPicTo(pic_, t, At(p, 64, 48), 0, true, tooBig);
         }},
        {"DrawJpg tiled",
         [=, this](auto t, TPoint p) { cache_.DrawJpg(back, p.X, p.Y, 0, true, t); }},
        {"DrawJpg whole",
         [=, this](auto t, TPoint p) { cache_.DrawJpg(sky, p.X, p.Y, 0, true, t); }},
        {"DrawPic",
         [=, this](auto t, TPoint p) {
           // DrawPic has no target parameter and draws to the display's back surface. That surface
           // must be pointed at t before each such draw, or the pixels would go to the target of
           // an earlier call.
           BackIs(t);
           cache_.DrawPic(pic_, p.X, p.Y, true);
         }},
        {"DrawPicRect",
         [=, this](auto t, TPoint p) {
           BackIs(t);
           cache_.DrawPicRect(pic_, p.X, p.Y, tooBig, false);
         }},
        {"StretchDrawPic",
         [=, this](auto t, TPoint p) {
           BackIs(t);
           cache_.StretchDrawPic(pic_, At(p, 48, 64), 0, false, tooBig);
         }},
    };
    // Mixes one-byte letters with two-byte Big5 characters, so both glyph widths are drawn in one
    // run.
    const std::string text = "AB" + std::string("發生"_b5) + "C";
    // Outlines, shadows, underlines and filled backgrounds can reach past the glyph cell itself,
    // so they are tried at different sizes, once with wrapping.
    const TTextStyle styles[] = {
        {.Effect = kFontOutlined, .Bold = true, .Underline = kUnderlineAll, .Transparent = false},
        {.Size = TTextSize::Medium, .Effect = kFontShadowed, .WrapWidth = 30, .LineHeight = 20},
        {.Size = TTextSize::Large, .Effect = kFontOutlined, .Transparent = false},
    };
    for (const TTextStyle& style : styles) {
      // The size goes into the name to tell the three entries apart. text and style are copied
      // into the lambda because both are locals of this method.
      points.push_back(
          {"DrawText size " + std::to_string(static_cast<int>(style.Size)),
           [this, text, style](auto t, TPoint p) { font_.DrawText(t, p.X, p.Y, text, style); }});
    }
    return points;
  }

  TempFolder folder_;
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  std::vector<uint16_t> source_;
  std::vector<uint8_t> indexed_;
  std::vector<uint16_t> palette_;
  TFontFiles fontFiles_;
  Twb_Chinese font_;
  TSe_CachePicDB cache_;
  int pic_ = -1;
  Twb_MemSur back_;
  TPicDisplay display_;
};

TEST_F(DrawGuard, NoEntryPointWritesOutsideASmallTarget) {
  // Stops at once if the bitmap was not loaded, since draws with a negative index could pass
  // without touching a pixel.
  ASSERT_GE(pic_, 0);
  const std::vector<TPoint> positions(std::begin(kPositions), std::end(kPositions));
  for (const EntryPoint& entry : EntryPoints()) {
    // Each entry point is tried at all ten positions, on a target of the same small size; the
    // entry's name goes along to say which call failed.
    ExpectDrawsStayInside(entry.name, kTargetWidth, kTargetHeight, positions, entry.draw);
  }
}

}  // namespace

}  // namespace draw_guard_test
