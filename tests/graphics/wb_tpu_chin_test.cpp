#include "graphics/wb_tpu_chin.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/rendered_fonts.h"
#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "support/big5_literal.h"

namespace wb_tpu_chin_test {

namespace {

namespace ff = font_format;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBack = 0x1234;

// A font whose glyphs are all blank until pixels are set one by one.
struct TestFont {
  TFontFiles files{std::string(ff::kNormalFileSize, '\0'), std::string(ff::kLargeFileSize, '\0')};

  void Set(std::string& file, size_t offset, int rowBytes, int x, int y) {
    file[offset + y * rowBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
  }
  void NormalAscii(int code, int x, int y) { Set(files.Normal, code * 15, 1, x, y); }
  void NormalBig5(int glyph, int x, int y) {
    Set(files.Normal, ff::kNormalBig5Offset + glyph * 30, 2, x, y);
  }
  void LargeAscii(int code, int x, int y) { Set(files.Large, code * 48, 2, x, y); }
  // Every glyph of every set gets its top left pixel.
  void MarkAllTopLeft() {
    for (int c = 0; c < 256; ++c) {
      NormalAscii(c, 0, 0);
      LargeAscii(c, 0, 0);
    }
    for (int g = 0; g < ff::kBig5GlyphCount; ++g) NormalBig5(g, 0, 0);
    for (int g = 0; g < ff::kLargeBig5GlyphCount; ++g) {
      Set(files.Large, ff::kLargeBig5Offset + g * 72, 3, 0, 0);
    }
  }
};

// A font of a table of cases, by the name its failures give.
struct NamedFont {
  const char* name;
  TFontFiles files;
};

struct Surface : Twb_PlainPic {
  Surface(int width = 120, int height = 80) {
    SetSize(width, height);
    std::fill_n(Pixels, width * height, uint16_t{0});
  }
  uint16_t At(int x, int y) const { return Pixels[y * Width + x]; }
  // Columns of row y that hold colour.
  std::vector<int> Columns(int y, uint16_t colour) const {
    std::vector<int> columns;
    for (int x = 0; x < Width; ++x) {
      if (At(x, y) == colour) columns.push_back(x);
    }
    return columns;
  }
};

TEST(FontTest, GlyphIndexOfBytePairs) {
  const struct {
    uint8_t lead, trail;
    uint16_t index;
  } cases[] = {
      {0xA4, 0x40, 0},      {0xA1, 0x40, 13'094}, {0xC9, 0x40, 5'401},
      {0xF9, 0xFE, 13'093}, {0xC6, 0xA1, 13'502}, {0xC6, 0x7E, 5'400},
      {0xA4, 0xA1, 63},     {0x41, 0x42, 65'500}, {0xFF, 0x5E, 13'909},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Twb_Chinese::Big5GlyphIndex(c.lead, c.trail), c.index)
        << std::hex << int(c.lead) << " " << int(c.trail);
  }
}

TEST(FontTest, OutlineColourFollowsTheForeground) {
  EXPECT_EQ(Twb_Chinese::OutlineFor(0xFFFF), 0x8410);
  EXPECT_EQ(Twb_Chinese::OutlineFor(0x1234), 0x1234);
  EXPECT_EQ(Twb_Chinese::OutlineFor(0x07E0), 0x0540);
  EXPECT_EQ(Twb_Chinese::OutlineFor(0xC618), 0x528A);

  TestFont font;
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  engine.SetColors(-5, 0x10000);
  EXPECT_EQ(engine.Foreground(), 0xFFFF);
  EXPECT_EQ(engine.Background(), 0xFFFF);
  EXPECT_EQ(engine.Outline(), 0x8410);
  engine.SetColors(0xF800, 0);
  EXPECT_EQ(engine.Outline(), 0xA800);
}

// Where each character of "AB" + "C" starts, by size and style: the third character
// starts at twice the single advance.
TEST(FontTest, AdvancesBySizeAndStyle) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  enum Size { kNormal, kMedium, kLarge };
  const struct {
    Size size;
    int style;
    int advance;
  } cases[] = {
      {kNormal, kFontPlain, 8},    {kNormal, kFontOutlined, 9},  {kNormal, kFontShadowed, 8},
      {kMedium, kFontPlain, 10},   {kMedium, kFontOutlined, 11}, {kLarge, kFontPlain, 12},
      {kLarge, kFontOutlined, 13},
  };
  for (const auto& c : cases) {
    Surface surface;
    const int x = 5, y = 3;
    const std::string_view text = "ABC";
    switch (c.size) {
      case kNormal:
        engine.DrawText(surface, x, y, text,
                        {.Effect = c.style, .WrapWidth = 200, .LineHeight = 20});
        break;
      case kMedium:
        engine.DrawText(
            surface, x, y, text,
            {.Size = TTextSize::Medium, .Effect = c.style, .WrapWidth = 200, .LineHeight = 20});
        break;
      case kLarge:
        engine.DrawText(
            surface, x, y, text,
            {.Size = TTextSize::Large, .Effect = c.style, .WrapWidth = 200, .LineHeight = 20});
        break;
    }
    EXPECT_EQ(surface.Columns(y, kWhite), (std::vector<int>{x, x + c.advance, x + 2 * c.advance}))
        << "size " << c.size << " style " << c.style;
  }
}

TEST(FontTest, DoubleByteCharactersTakeTwoAdvances) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  const std::string text = std::string("發"_b5) + "A" + std::string("生"_b5);
  engine.DrawText(surface, 0, 0, text,
                  {.Effect = kFontOutlined, .WrapWidth = 200, .LineHeight = 20});
  EXPECT_EQ(surface.Columns(0, kWhite), (std::vector<int>{0, 18, 27}));
}

TEST(FontTest, WrapsBeforeACharacterThatWouldPassTheWidth) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  // The end: after the C, which starts the second line.
  EXPECT_EQ(engine.DrawText(surface, 4, 2, "ABC", {.WrapWidth = 20}), (TPoint{12, 18}));
  EXPECT_EQ(surface.Columns(2, kWhite), (std::vector<int>{4, 12}));
  EXPECT_EQ(surface.Columns(18, kWhite), (std::vector<int>{4}));

  // A double-byte character wraps as a whole: 8 + 16 > 20.
  Surface second;
  engine.DrawText(second, 0, 0, "A" + std::string("發"_b5), {.WrapWidth = 20});
  EXPECT_EQ(second.Columns(16, kWhite), (std::vector<int>{0}));
}

// TextWidth walks the text as DrawText does: the width is where an unwrapped text ends, and
// the longest line of a wrapped one.
TEST(FontTest, TextWidthMeasuresWhatIsDrawn) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  const std::string fa = std::string("發"_b5);
  const struct {
    const char* name;
    std::string text;
    TTextStyle style;
    int width;
  } cases[] = {
      {"empty", "", {}, 0},
      {"ascii", "ABC", {}, 24},
      {"double-byte and ascii outlined", fa + "A", {.Effect = kFontOutlined}, 27},
      {"medium", "AB", {.Size = TTextSize::Medium}, 20},
      {"large double-byte", fa + fa, {.Size = TTextSize::Large}, 48},
      {"wrapped: its longest line", "ABC", {.WrapWidth = 20}, 16},
      {"lone lead byte at the end", "A\xA4", {}, 16},
      {"trailing spaces", "A   ", {}, 32},
      {"spaces wrapped: three a line", std::string(10, ' '), {.WrapWidth = 28}, 24},
      {"spaces wider than the width: one a line", "   ", {.WrapWidth = 5}, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextWidth(c.text, c.style), c.width) << c.name;
    if (c.style.WrapWidth == TTextStyle{}.WrapWidth) {
      Surface surface;
      EXPECT_EQ(engine.DrawText(surface, 5, 0, c.text, c.style).X, 5 + c.width) << c.name;
    }
  }
}

// The widgets' DrawText goes to the program's engine; without one it draws nothing but
// still tells where the text ends.
TEST(FontTest, FreeDrawTextUsesTheProgramsEngine) {
  TestFont font;
  font.NormalAscii('A', 0, 0);
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  ASSERT_EQ(ChineseFont, nullptr);
  EXPECT_EQ(DrawText(surface, 2, 3, "AA", {}), (TPoint{18, 3}));
  EXPECT_EQ(surface.Columns(3, kWhite), (std::vector<int>{}));
  ChineseFont = &engine;
  EXPECT_EQ(DrawText(surface, 2, 3, "AA", {}), (TPoint{18, 3}));
  ChineseFont = nullptr;
  EXPECT_EQ(surface.Columns(3, kWhite), (std::vector<int>{2, 10}));
}

TEST(FontTest, EmptyTextEndsWhereItStarts) {
  TestFont font;
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  EXPECT_EQ(engine.DrawText(surface, 3, 7, "", {.WrapWidth = 100}), (TPoint{3, 7}));
  EXPECT_EQ(engine.GlyphsRendered(), 0);
}

// A run of spaces is laid out as its spaces one by one would be: the same text with each
// space a '!' (another single-byte character, never the second byte of a pair) wraps, ends
// and measures the same, whatever the wrap width (narrower than a space, a space's multiple
// or just off it, none), the start and what stands before and after the run.
TEST(FontTest, RunsOfSpacesLayOutAsTheirCharacters) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  const std::string fa = std::string("發"_b5);
  const std::string pieces[] = {" ", "   ", std::string(9, ' '), "A", fa, "\xA4", "\xA4 ", "\x01"};
  const int widths[] = {INT_MIN, -5, 0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 40, 1000, INT_MAX};
  const TPoint starts[] = {{0, 0}, {5, 3}, {-300, -40}, {INT_MAX - 20, 7}, {INT_MIN, INT_MAX}};
  const TTextStyle looks[] = {{}, {.Effect = kFontOutlined}, {.Size = TTextSize::Large}};
  uint32_t random = 2027;
  const auto roll = [&random](uint32_t below) {
    random = random * 1103515245u + 12345u;
    return (random >> 8) % below;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    for (uint32_t n = roll(9); n > 0; --n) text += pieces[roll(std::size(pieces))];
    std::string marked = text;
    std::replace(marked.begin(), marked.end(), ' ', '!');
    TTextStyle style = looks[roll(std::size(looks))];
    style.WrapWidth = widths[roll(std::size(widths))];
    style.LineHeight = static_cast<int>(roll(40)) - 10;
    const TPoint at = starts[roll(std::size(starts))];
    EXPECT_EQ(TextWidth(text, style), TextWidth(marked, style)) << "round " << round;
    EXPECT_EQ(DrawText(Surface{}, at.X, at.Y, text, style),
              DrawText(Surface{}, at.X, at.Y, marked, style))
        << "round " << round;
    Surface surface;
    EXPECT_EQ(engine.DrawText(surface, at.X, at.Y, text, style),
              engine.DrawText(surface, at.X, at.Y, marked, style))
        << "round " << round;
  }
  // A run longer than the pieces it is laid out in.
  const std::string huge = "A" + std::string((1 << 20) + 77, ' ') + "B";
  std::string hugeMarked = huge;
  std::replace(hugeMarked.begin(), hugeMarked.end(), ' ', '!');
  for (const int width : {INT_MAX, 8 * 1000 + 3}) {
    const TTextStyle style{.WrapWidth = width};
    EXPECT_EQ(TextWidth(huge, style), TextWidth(hugeMarked, style)) << width;
    EXPECT_EQ(DrawText(Surface{}, -5, 0, huge, style),
              DrawText(Surface{}, -5, 0, hugeMarked, style))
        << width;
  }
}

TEST(FontTest, LoneLeadByteAtTheEndDrawsAsAscii) {
  TestFont font;
  font.NormalAscii('A', 0, 0);
  font.NormalAscii(0xA4, 3, 2);
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  engine.DrawText(surface, 0, 0, "A\xA4", {.WrapWidth = 100});
  EXPECT_EQ(surface.At(0, 0), kWhite);
  EXPECT_EQ(surface.At(8 + 3, 2), kWhite);
}

TEST(FontTest, SameTextInSameColoursRendersItsGlyphsOnce) {
  TestFont font;
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  const std::string word = "A" + std::string("發生"_b5);
  engine.DrawText(surface, 0, 0, word, {.WrapWidth = 200});
  engine.DrawText(surface, 0, 20, word, {.WrapWidth = 200});
  EXPECT_EQ(engine.GlyphsRendered(), 3);
  // Another colour, style or size is another glyph.
  engine.DrawText(surface, 0, 0, word, {.Foreground = 0x07E0, .WrapWidth = 200});
  engine.DrawText(surface, 0, 0, word, {.Effect = kFontOutlined, .WrapWidth = 200});
  engine.DrawText(surface, 0, 0, word, {.Size = TTextSize::Medium, .WrapWidth = 200});
  EXPECT_EQ(engine.GlyphsRendered(), 12);
}

TEST(FontTest, SlotsAreReplacedInCircularOrder) {
  TestFont font;
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  ASSERT_EQ(Twb_Chinese::SlotCount(kNormalAscii, 0), 100);
  Surface surface;
  auto draw = [&](int code) {
    const char c = static_cast<char>(code);
    engine.DrawText(surface, 0, 0, std::string_view(&c, 1), {.WrapWidth = 100});
  };
  for (int code = 0; code < 100; ++code) draw(code);
  draw(0);
  EXPECT_EQ(engine.GlyphsRendered(), 100);
  draw(100);  // takes slot 0 from code 0
  draw(1);
  EXPECT_EQ(engine.GlyphsRendered(), 101);
  draw(0);
  EXPECT_EQ(engine.GlyphsRendered(), 102);
}

// Long churn through more glyphs and colours than a set has slots: every draw finds the
// glyph's own cell (its one pixel where the code puts it, in its colour), and a glyph is
// rendered again exactly when the circular replacement has taken its slot.
TEST(FontTest, SlotLookupsStayExactThroughLongChurn) {
  TestFont font;
  constexpr int kCodes = 119;
  const auto pixelOf = [](int code) { return std::pair{code % 8, (code / 8) % 15}; };
  for (int code = 1; code <= kCodes; ++code) {
    const auto [x, y] = pixelOf(code);
    font.NormalAscii(code, x, y);
  }
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  const int slots = Twb_Chinese::SlotCount(kNormalAscii, 0);
  std::vector<int64_t> occupant(static_cast<size_t>(slots), -1);
  int next = 0;
  int64_t misses = 0;
  const uint16_t colours[] = {0xFFFF, 0x07E0, 0xF800};
  uint32_t random = 12345;
  for (int n = 0; n < 6000; ++n) {
    random = random * 1103515245u + 12345u;
    const int code = 1 + static_cast<int>((random >> 8) % kCodes);
    const uint16_t colour = colours[(random >> 20) % 3];
    const int64_t key = code * 3 + static_cast<int64_t>((random >> 20) % 3);
    if (std::find(occupant.begin(), occupant.end(), key) == occupant.end()) {
      occupant[static_cast<size_t>(next)] = key;
      next = (next + 1) % slots;
      ++misses;
    }
    Surface surface(16, 16);
    const char c = static_cast<char>(code);
    engine.DrawText(surface, 0, 0, std::string_view(&c, 1),
                    {.Foreground = colour, .WrapWidth = 100});
    const auto [x, y] = pixelOf(code);
    ASSERT_EQ(surface.At(x, y), colour) << "draw " << n << " code " << code;
    ASSERT_EQ(std::count(surface.Pixels, surface.Pixels + 16 * 16, uint16_t{0}), 16 * 16 - 1)
        << "draw " << n << " code " << code;
    ASSERT_EQ(engine.GlyphsRendered(), misses) << "draw " << n;
  }
}

TEST(FontTest, OutlineAndShadowAroundAPixel) {
  TestFont font;
  font.NormalAscii('A', 0, 0);
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  constexpr uint16_t o = 0x8410, s = Twb_Chinese::kShadowColour, w = kWhite;
  Surface outlined;
  engine.DrawText(outlined, 0, 0, "A", {.Effect = kFontOutlined, .WrapWidth = 100});
  const uint16_t expected[3][3] = {{w, o, s}, {o, o, s}, {s, s, s}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(outlined.At(x, y), expected[y][x]) << x << "," << y;
  }
  EXPECT_EQ(outlined.At(3, 0), 0);

  Surface shadowed;
  engine.DrawText(shadowed, 0, 0, "A", {.Effect = kFontShadowed, .WrapWidth = 100});
  EXPECT_EQ(shadowed.At(0, 0), w);
  EXPECT_EQ(shadowed.At(1, 1), s);
  EXPECT_EQ(shadowed.At(1, 0), 0);
}

TEST(FontTest, BackgroundFillByStyleWhenOpaque) {
  TestFont font;
  font.NormalAscii('A', 0, 0);
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface plain;
  engine.DrawText(plain, 0, 0, "A", {.Background = kBack, .WrapWidth = 100, .Transparent = false});
  EXPECT_EQ(plain.At(0, 0), kWhite);
  EXPECT_EQ(plain.At(7, 14), kBack);
  EXPECT_EQ(plain.At(8, 0), 0);  // past the drawn part

  Surface outlined;
  engine.DrawText(
      outlined, 0, 0, "A",
      {.Background = kBack, .Effect = kFontOutlined, .WrapWidth = 100, .Transparent = false});
  EXPECT_EQ(outlined.At(8, 14), kBack);
  EXPECT_EQ(outlined.At(2, 0), kBack);  // the shadow only goes where the cell is still 0
}

TEST(FontTest, BoldAndUnderline) {
  TestFont font;
  font.NormalAscii('_', 0, 0);
  font.NormalBig5(Twb_Chinese::Big5GlyphIndex(0xB5, 0x6F), 0, 0);  // 發
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);

  Surface bold;
  engine.DrawText(bold, 0, 0, "發"_b5, {.Bold = true, .WrapWidth = 100});
  EXPECT_EQ(bold.Columns(0, kWhite), (std::vector<int>{0, 1}));

  const std::string text = "a " + std::string("發"_b5);
  Surface all;
  engine.DrawText(all, 0, 0, text, {.Underline = kUnderlineAll, .WrapWidth = 100});
  EXPECT_EQ(all.Columns(2, kWhite), (std::vector<int>{0, 1, 8, 9, 16, 20, 25}));

  Surface single;
  engine.DrawText(single, 0, 0, text, {.Underline = kUnderlineSingleByte, .WrapWidth = 100});
  EXPECT_EQ(single.Columns(2, kWhite), (std::vector<int>{0, 1}));

  // The other sizes take neither.
  Surface medium;
  engine.DrawText(medium, 0, 0, "發"_b5, {.Size = TTextSize::Medium, .WrapWidth = 100});
  EXPECT_EQ(medium.Columns(0, kWhite), (std::vector<int>{0}));
}

// An underline drawn the slow way: after each character's glyph, its copies of '_' two
// pixels down (at 0 and 1 under a single-byte character, at 0, 4 and 9 under a double-byte
// one), one glyph at a time.
void DrawUnderlinedByHand(Twb_Chinese& engine, Surface& surface, int x, int y,
                          std::string_view text, const TTextStyle& style) {
  TTextStyle glyph = style;
  glyph.Underline = kUnderlineNone;
  glyph.WrapWidth = INT_MAX;
  TTextStyle bar = glyph;
  bar.Bold = false;
  const int single = style.Effect == kFontOutlined ? 9 : 8;
  int cx = x;
  int cy = y;
  for (size_t i = 0; i < text.size();) {
    const bool twoBytes =
        i + 1 < text.size() &&
        Twb_Chinese::Big5GlyphIndex(static_cast<uint8_t>(text[i]),
                                    static_cast<uint8_t>(text[i + 1])) < ff::kBig5GlyphCount;
    const int advance = twoBytes ? 2 * single : single;
    if (cx - x + advance > style.WrapWidth) {
      cx = x;
      cy += style.LineHeight;
    }
    engine.DrawText(surface, cx, cy, text.substr(i, twoBytes ? 2 : 1), glyph);
    const bool under = style.Underline == kUnderlineAll ||
                       (style.Underline == kUnderlineSingleByte && !twoBytes && text[i] != ' ');
    if (under) {
      for (const int dx : twoBytes ? std::vector<int>{0, 4, 9} : std::vector<int>{0, 1})
        engine.DrawText(surface, cx + dx, cy + 2, "_", bar);
    }
    cx += advance;
    i += twoBytes ? 2 : 1;
  }
}

// Underlines are drawn as runs where the '_' is one run of one colour a row; the picture is
// the one the '_' copies make, whatever the '_' looks like, the style, the wrapping (lines
// closer than a glyph, so that the next line's glyphs cover the underline) and the clipping.
TEST(FontTest, UnderlinesDrawWhatTheirUnderscoresDraw) {
  TestFont line;  // a '_' of two rows and a glyph reaching the bottom row
  for (int x = 0; x < 7; ++x) {
    line.NormalAscii('_', x, 13);
    line.NormalAscii('_', x, 14);
  }
  for (int y = 0; y < 15; ++y) line.NormalAscii('a', 3, y);
  line.NormalBig5(Twb_Chinese::Big5GlyphIndex(0xB5, 0x6F), 15, 14);  // 發
  TestFont broken;  // a '_' with a gap: two runs in a row
  for (const int x : {0, 1, 2, 5, 6}) broken.NormalAscii('_', x, 14);
  broken.NormalAscii('a', 0, 0);
  TestFont blank;  // no '_' at all
  const NamedFont fonts[] = {{"real", testing_support::RenderedFontFiles(kFontTraditional)},
                             {"two rows", line.files},
                             {"gap", broken.files},
                             {"blank", blank.files}};
  const TTextStyle styles[] = {
      {.Underline = kUnderlineAll},
      {.Foreground = 0xF800, .Effect = kFontShadowed, .Underline = kUnderlineAll},
      {.Foreground = 0xFFE0, .Effect = kFontOutlined, .Bold = true, .Underline = kUnderlineAll},
      {.Background = kBack, .Underline = kUnderlineSingleByte, .Transparent = false},
      {.Foreground = 0, .Effect = kFontShadowed, .Underline = kUnderlineAll},
      {.Effect = kFontShadowed, .Underline = kUnderlineAll, .WrapWidth = 40, .LineHeight = 2},
      {.Underline = kUnderlineSingleByte, .WrapWidth = 56, .LineHeight = 16},
  };
  const std::string text = "a_ b" + std::string("發"_b5) + "aa  " + std::string("發發"_b5) + "a";
  const TPoint places[] = {{3, 4}, {-13, 50}, {90, -14}, {60, 70}};
  for (const auto& font : fonts) {
    for (size_t s = 0; s < std::size(styles); ++s) {
      for (const TPoint& at : places) {
        Twb_Chinese fast(font.files, 0, false, kFontTraditional);
        Twb_Chinese slow(font.files, 0, false, kFontTraditional);
        Surface drawn;
        Surface expected;
        for (Surface* surface : {&drawn, &expected}) {
          for (int i = 0; i < surface->Width * surface->Height; ++i)
            surface->Pixels[i] = static_cast<uint16_t>(i * 37);
        }
        fast.DrawText(drawn, at.X, at.Y, text, styles[s]);
        DrawUnderlinedByHand(slow, expected, at.X, at.Y, text, styles[s]);
        EXPECT_TRUE(
            std::equal(drawn.Pixels, drawn.Pixels + drawn.Width * drawn.Height, expected.Pixels))
            << font.name << ", style " << s << ", at " << at.X << "," << at.Y;
      }
    }
  }
}

// Runs of spaces are laid out and drawn a run at a time; what they draw is what the same
// characters drawn one by one draw: padded texts like a chat line's link overlay (a link
// between runs of spaces, underlined throughout), gaps left for emoticons, runs cut by the
// wrapping, runs reaching past each edge, a space that has pixels, and '_' copies that
// touch or leave gaps.
TEST(FontTest, RunsOfSpacesDrawWhatTheirCharactersDraw) {
  TestFont line;  // a '_' of two rows as wide as the glyph
  for (int x = 0; x < 8; ++x) {
    line.NormalAscii('_', x, 13);
    line.NormalAscii('_', x, 14);
  }
  line.NormalAscii('w', 0, 0);
  TestFont broken;  // a '_' with a gap: its copies never touch
  for (const int x : {0, 1, 2, 5}) broken.NormalAscii('_', x, 14);
  broken.NormalAscii('w', 7, 7);
  TestFont inked;  // a space with a pixel: nothing to skip
  inked.NormalAscii(' ', 4, 14);
  inked.NormalAscii('_', 0, 14);
  inked.NormalAscii('_', 1, 14);
  const NamedFont fonts[] = {{"real", testing_support::RenderedFontFiles(kFontTraditional)},
                             {"two rows", line.files},
                             {"gap", broken.files},
                             {"inked space", inked.files}};
  const std::string fa = std::string("發"_b5);
  const std::string texts[] = {
      "      www.a.com              ",
      "a  " + fa + "  " + fa + " :)  b",
      std::string(37, ' ') + "w" + std::string(23, ' '),
      "    ",
      " " + fa + "   w",
  };
  const TTextStyle styles[] = {
      {.Effect = kFontShadowed, .Underline = kUnderlineAll},
      {.Foreground = 0xF800, .Background = 0x1082, .Effect = kFontShadowed},
      {.Foreground = 0xFFE0, .Effect = kFontOutlined, .Bold = true, .Underline = kUnderlineAll},
      {.Underline = kUnderlineSingleByte},
      {.Background = kBack, .Underline = kUnderlineAll, .Transparent = false},
      {.Background = kBack, .Effect = kFontShadowed, .Transparent = false},
      {.Effect = kFontShadowed, .Underline = kUnderlineAll, .WrapWidth = 44, .LineHeight = 2},
      {.Underline = kUnderlineAll, .WrapWidth = 60, .LineHeight = 16},
      {.Underline = kUnderlineAll, .WrapWidth = 5, .LineHeight = 9},
  };
  const TPoint places[] = {{3, 4}, {-13, 50}, {-200, 30}, {90, -14}, {60, 70}, {20, -40}};
  for (const auto& font : fonts) {
    for (size_t t = 0; t < std::size(texts); ++t) {
      for (size_t s = 0; s < std::size(styles); ++s) {
        for (const TPoint& at : places) {
          Twb_Chinese runs(font.files, 0, false, kFontTraditional);
          Twb_Chinese oneByOne(font.files, 0, false, kFontTraditional);
          Surface drawn;
          Surface expected;
          for (Surface* surface : {&drawn, &expected}) {
            for (int i = 0; i < surface->Width * surface->Height; ++i)
              surface->Pixels[i] = static_cast<uint16_t>(i * 37);
          }
          runs.DrawText(drawn, at.X, at.Y, texts[t], styles[s]);
          DrawUnderlinedByHand(oneByOne, expected, at.X, at.Y, texts[t], styles[s]);
          EXPECT_TRUE(
              std::equal(drawn.Pixels, drawn.Pixels + drawn.Width * drawn.Height, expected.Pixels))
              << font.name << ", text " << t << ", style " << s << ", at " << at.X << "," << at.Y;
        }
      }
    }
  }
}

// A text underlined over the same text drawn just before (a chat line's link overlay: the
// line's links over spaces) leaves the glyphs as they are when drawing them again would not
// change them, and draws the whole text when it would: the picture is the one drawing the
// whole overlay makes, whatever the font's '_', the style, the clipping and the wrapping.
TEST(FontTest, UnderlinesOverGlyphsInPlaceDrawWhatTheWholeTextDraws) {
  TestFont low;  // a '_' below every glyph's rows once two pixels down
  for (int x = 0; x < 8; ++x) low.NormalAscii('_', x, 13);
  for (int y = 0; y < 15; ++y) {
    low.NormalAscii('w', 7, y);
    low.NormalBig5(Twb_Chinese::Big5GlyphIndex(0xB5, 0x6F), 15, y);  // 發
  }
  TestFont high = low;  // and one reaching into the glyph rows
  high.NormalAscii('_', 2, 5);
  TestFont inked = low;  // a space with a pixel
  inked.NormalAscii(' ', 3, 3);
  const NamedFont fonts[] = {{"real", testing_support::RenderedFontFiles(kFontTraditional)},
                             {"low", low.files},
                             {"high", high.files},
                             {"inked space", inked.files}};
  const std::string fa = std::string("發"_b5);
  const struct {
    std::string text, overlay;
  } lines[] = {
      {"(a)b: see www.a.com :) " + fa, "          www.a.com       "},
      {fa + "www." + fa + "w " + fa, "  www." + fa + "w   "},
      {"wwwwwwww", "wwwwwwww"},
  };
  const TTextStyle styles[] = {
      {.Foreground = 0xF800, .Background = 0x1082, .Effect = kFontShadowed},
      {.Effect = kFontPlain},
      {.Foreground = 0xFFE0, .Effect = kFontOutlined},
      {.Effect = kFontShadowed, .Bold = true},
      {.Background = kBack, .Transparent = false},
      {.Effect = kFontShadowed, .WrapWidth = 60, .LineHeight = 10},
  };
  const TPoint places[] = {{3, 4}, {-13, 50}, {90, -14}, {60, 70}, {-200, 30}};
  for (const auto& font : fonts) {
    for (size_t l = 0; l < std::size(lines); ++l) {
      for (size_t s = 0; s < std::size(styles); ++s) {
        for (const int mode : {kUnderlineAll, kUnderlineSingleByte}) {
          for (const TPoint& at : places) {
            Twb_Chinese inPlace(font.files, 0, false, kFontTraditional);
            Twb_Chinese whole(font.files, 0, false, kFontTraditional);
            Surface drawn;
            Surface expected;
            for (Surface* surface : {&drawn, &expected}) {
              for (int i = 0; i < surface->Width * surface->Height; ++i)
                surface->Pixels[i] = static_cast<uint16_t>(i * 37);
            }
            TTextStyle under = styles[s];
            under.Underline = mode;
            inPlace.DrawText(drawn, at.X, at.Y, lines[l].text, styles[s]);
            whole.DrawText(expected, at.X, at.Y, lines[l].text, styles[s]);
            whole.DrawText(expected, at.X, at.Y, lines[l].overlay, under);
            under.GlyphsInPlace = true;
            inPlace.DrawText(drawn, at.X, at.Y, lines[l].overlay, under);
            EXPECT_TRUE(std::equal(drawn.Pixels, drawn.Pixels + drawn.Width * drawn.Height,
                                   expected.Pixels))
                << font.name << ", line " << l << ", style " << s << ", mode " << mode << ", at "
                << at.X << "," << at.Y;
          }
        }
      }
    }
  }

  // Where it holds, only the underline is drawn: on an empty surface, no glyph.
  Twb_Chinese engine(low.files, 0, false, kFontTraditional);
  Surface alone;
  engine.DrawText(alone, 0, 0, "w  w",
                  {.Underline = kUnderlineAll, .WrapWidth = 100, .GlyphsInPlace = true});
  EXPECT_EQ(alone.Columns(0, kWhite), std::vector<int>{});
  EXPECT_EQ(alone.Columns(15, kWhite).size(), 33u);
  // Where the '_' reaches the glyph rows, the glyphs are drawn again.
  Twb_Chinese again(high.files, 0, false, kFontTraditional);
  Surface redrawn;
  again.DrawText(redrawn, 0, 0, "w  w",
                 {.Underline = kUnderlineAll, .WrapWidth = 100, .GlyphsInPlace = true});
  EXPECT_EQ(redrawn.Columns(0, kWhite), (std::vector<int>{7, 31}));
}

// A window's text is drawn into a view of the frame: narrower than its rows and cut short of
// its bottom. The underline's runs stop where the view does, as its '_' copies do, at every
// edge of the view.
TEST(FontTest, UnderlinesStopAtTheEdgesOfAView) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  const std::string text = "ab" + std::string("發發"_b5) + "c d";
  const TTextStyle styles[] = {
      {.Underline = kUnderlineAll},
      {.Foreground = 0xF800, .Effect = kFontShadowed, .Bold = true, .Underline = kUnderlineAll},
      {.Underline = kUnderlineSingleByte},
  };
  // In the view's own positions: across the left, right, top and bottom edges and past them.
  const TPoint places[] = {{-20, 5}, {30, 10}, {0, -13}, {10, 24}, {-70, 27}, {41, 0}, {-2, -20}};
  for (size_t s = 0; s < std::size(styles); ++s) {
    for (const TPoint& at : places) {
      Twb_Chinese fast(files, 0, false, kFontTraditional);
      Twb_Chinese slow(files, 0, false, kFontTraditional);
      Surface drawn;
      Surface expected;
      for (Surface* surface : {&drawn, &expected}) {
        for (int i = 0; i < surface->Width * surface->Height; ++i)
          surface->Pixels[i] = static_cast<uint16_t>(i * 37);
      }
      // A 40 by 28 view at 30,20 of the 120 by 80 frame.
      const auto view = [](Surface& frame) {
        return TDrawTarget{frame.Pixels + 20 * frame.Width + 30, 40, 28, frame.Pitch};
      };
      fast.DrawText(view(drawn), at.X, at.Y, text, styles[s]);
      TTextStyle glyph = styles[s];
      glyph.Underline = kUnderlineNone;
      TTextStyle bar = glyph;
      bar.Bold = false;
      // The slow way, into the same view: each glyph, then its copies of '_'.
      int cx = at.X;
      for (size_t i = 0; i < text.size();) {
        const bool twoBytes = static_cast<uint8_t>(text[i]) >= 0xA1;
        slow.DrawText(view(expected), cx, at.Y, text.substr(i, twoBytes ? 2 : 1), glyph);
        if (styles[s].Underline == kUnderlineAll || (!twoBytes && text[i] != ' ')) {
          for (const int dx : twoBytes ? std::vector<int>{0, 4, 9} : std::vector<int>{0, 1})
            slow.DrawText(view(expected), cx + dx, at.Y + 2, "_", bar);
        }
        cx += twoBytes ? 16 : 8;
        i += twoBytes ? 2 : 1;
      }
      EXPECT_TRUE(
          std::equal(drawn.Pixels, drawn.Pixels + drawn.Width * drawn.Height, expected.Pixels))
          << "style " << s << ", at " << at.X << "," << at.Y;
    }
  }
}

// A frame of a pattern with a 40 by 28 view at 30,20, for drawing across a view's edges.
struct ViewFrame : Surface {
  ViewFrame() {
    for (int i = 0; i < Width * Height; ++i) Pixels[i] = static_cast<uint16_t>(i * 37);
  }
  TDrawTarget View() { return TDrawTarget{Pixels + 20 * Width + 30, 40, 28, Pitch}; }
  bool operator==(const ViewFrame& other) const {
    return std::equal(Pixels, Pixels + Width * Height, other.Pixels);
  }
};

// A text drawn again, anywhere, draws what an engine that never drew it draws there: in
// every style, across each edge of a view and far off it. One engine draws every case (each
// text twice elsewhere first), so that the cases' glyphs take each other's slots as they go.
TEST(FontTest, TextsDrawnAgainDrawWhatAFreshEngineDraws) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  const std::string mixed = "ab" + std::string("發發"_b5) + "  c d\xFF\x5E" + "\xA4";
  const struct {
    const char* name;
    std::string text;
    TTextStyle style;
  } cases[] = {
      {"plain", mixed, {}},
      {"outlined bold", mixed, {.Effect = kFontOutlined, .Bold = true}},
      {"shadowed red", mixed, {.Foreground = 0xF800, .Effect = kFontShadowed}},
      {"underlined", mixed, {.Underline = kUnderlineAll}},
      {"underlined single bytes", mixed, {.Bold = true, .Underline = kUnderlineSingleByte}},
      {"opaque", mixed, {.Background = kBack, .Transparent = false}},
      {"medium", mixed, {.Size = TTextSize::Medium, .LineHeight = 20}},
      {"large outlined", mixed, {.Size = TTextSize::Large, .Effect = kFontOutlined}},
      {"wrapped",
       mixed + " " + mixed,
       {.Underline = kUnderlineAll, .WrapWidth = 30, .LineHeight = 9}},
      {"spaces", "x" + std::string(70, ' ') + "y", {.Underline = kUnderlineAll, .WrapWidth = 200}},
      {"empty", "", {}},
      {"lines far apart", mixed, {.WrapWidth = 20, .LineHeight = INT_MAX}},
      {"lines far back", mixed, {.WrapWidth = 20, .LineHeight = INT_MIN}},
  };
  const TPoint places[] = {{0, 0},          {-20, 5},     {30, 10},         {0, -13},
                           {10, 24},        {-70, 27},    {41, 0},          {3, 30},
                           {-2'000'000, 5}, {5, 1 << 21}, {INT_MAX - 9, 5}, {5, INT_MIN + 3}};
  Twb_Chinese again(files, 0, false, kFontTraditional);
  for (const auto& c : cases) {
    for (const TPoint& at : places) {
      Surface elsewhere(200, 200);
      again.DrawText(elsewhere, 7, 3, c.text, c.style);
      again.DrawText(elsewhere, 1, 9, c.text, c.style);
      ViewFrame drawn;
      const TPoint end = again.DrawText(drawn.View(), at.X, at.Y, c.text, c.style);

      Twb_Chinese fresh(files, 0, false, kFontTraditional);
      ViewFrame expected;
      EXPECT_EQ(end, fresh.DrawText(expected.View(), at.X, at.Y, c.text, c.style))
          << c.name << " at " << at.X << "," << at.Y;
      EXPECT_TRUE(drawn == expected) << c.name << " at " << at.X << "," << at.Y;
    }
  }
}

// A glyph's slot taken by another glyph, or its colours' by other colours, does not bring
// the other's pixels into a text that was drawn before.
TEST(FontTest, TextsDrawnAgainAfterTheirSlotsWereTakenDrawTheirOwnGlyphs) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  Twb_Chinese engine(files, 0, false, kFontTraditional);
  const TTextStyle white{};
  const TTextStyle red{.Foreground = 0xF800};
  ViewFrame scratch;
  for (int n = 0; n < 2; ++n) {
    engine.DrawText(scratch.View(), 0, 0, "ab", white);
    engine.DrawText(scratch.View(), 0, 0, "ab", red);
  }
  // Every single-byte slot (100 in this tier) taken by other glyphs.
  std::string others;
  for (int ch = 1; others.size() < 100; ++ch) {
    if (ch != ' ' && ch != 'a' && ch != 'b') others += static_cast<char>(ch);
  }
  engine.DrawText(scratch.View(), 0, 0, others, {.Foreground = 0x07E0});
  for (const TTextStyle& style : {white, red, white}) {
    ViewFrame drawn;
    engine.DrawText(drawn.View(), 2, 2, "ab", style);
    Twb_Chinese fresh(files, 0, false, kFontTraditional);
    ViewFrame expected;
    fresh.DrawText(expected.View(), 2, 2, "ab", style);
    EXPECT_TRUE(drawn == expected) << std::hex << style.Foreground;
  }
}

// The same text in two styles that differ in one field only draws each as its style does,
// however often the two take turns.
TEST(FontTest, ATextInStylesThatDifferInOneFieldDrawsEachStyle) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  const std::string text = "ab " + std::string("發"_b5) + "_c  d";
  const struct {
    const char* field;
    void (*change)(TTextStyle&);
    int wrapWidth = INT_MAX;  // of both styles
  } changes[] = {
      {"size", [](TTextStyle& s) { s.Size = TTextSize::Medium; }},
      {"foreground", [](TTextStyle& s) { s.Foreground = 0xF800; }},
      {"background", [](TTextStyle& s) { s.Background = kBack; }},
      {"effect", [](TTextStyle& s) { s.Effect = kFontOutlined; }},
      {"bold", [](TTextStyle& s) { s.Bold = true; }},
      {"underline", [](TTextStyle& s) { s.Underline = kUnderlineSingleByte; }},
      {"wrap width", [](TTextStyle& s) { s.WrapWidth = 30; }},
      {"line height", [](TTextStyle& s) { s.LineHeight = 40; }, 30},
      {"transparent", [](TTextStyle& s) { s.Transparent = false; }},
      {"glyphs in place", [](TTextStyle& s) { s.GlyphsInPlace = true; }},
  };
  for (const auto& c : changes) {
    const TTextStyle base{.Underline = kUnderlineAll, .WrapWidth = c.wrapWidth};
    TTextStyle changed = base;
    c.change(changed);
    Twb_Chinese engine(files, 0, false, kFontTraditional);
    for (int round = 0; round < 3; ++round) {
      for (const TTextStyle& style : {base, changed}) {
        ViewFrame drawn;
        const TPoint end = engine.DrawText(drawn.View(), 2 + round, 3, text, style);
        Twb_Chinese fresh(files, 0, false, kFontTraditional);
        ViewFrame expected;
        EXPECT_EQ(end, fresh.DrawText(expected.View(), 2 + round, 3, text, style)) << c.field;
        EXPECT_TRUE(drawn == expected) << c.field << ", round " << round;
      }
    }
    // Each change is one the picture shows.
    Twb_Chinese fresh(files, 0, false, kFontTraditional);
    ViewFrame asBase, asChanged;
    fresh.DrawText(asBase.View(), 2, 3, text, base);
    fresh.DrawText(asChanged.View(), 2, 3, text, changed);
    EXPECT_FALSE(asBase == asChanged) << c.field;
  }
}

// Thousands of texts, more than the font keeps, that differ only past a NUL byte: each drawn
// again, elsewhere, draws itself and never another that was kept where it would be.
TEST(FontTest, ThousandsOfTextsDrawnAgainDrawThemselves) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  Twb_Chinese engine(files, 0, false, kFontTraditional);
  std::vector<std::string> texts;
  for (int i = 0; i < 3'000; ++i)
    texts.push_back(std::string("t\0", 2) + std::to_string(1'000 + i));
  struct Drawn {
    std::vector<uint16_t> pixels;
    TPoint end;
  };
  const auto draw = [&](const std::string& text, int x) {
    Surface surface(64, 16);
    const TPoint end = engine.DrawText(surface, x, 0, text, {});
    return Drawn{std::vector<uint16_t>(surface.Pixels, surface.Pixels + 64 * 16),
                 {end.X - x, end.Y}};
  };
  std::vector<Drawn> first;
  for (const std::string& text : texts) first.push_back(draw(text, 0));
  for (const int x : {1, 0}) {
    for (size_t i = texts.size(); i-- > 0;) {
      Drawn again = draw(texts[i], x);
      if (x == 1) again.pixels.erase(again.pixels.begin());  // moved one pixel right
      EXPECT_EQ(again.end, first[i].end) << texts[i].substr(2);
      EXPECT_TRUE(std::equal(again.pixels.begin(), again.pixels.end(), first[i].pixels.begin()))
          << texts[i].substr(2) << " at " << x;
    }
  }
}

// A frame's texts drawn frame after frame are drawn again from what they drew, each keeping
// its own entry: names that differ only in their last character, and one text in two styles
// of the same colours, as the battle's name plates and the command bar draw them.
TEST(FontTest, AFramesTextsAreEachDrawnAgain) {
  const TFontFiles files = testing_support::RenderedFontFiles(kFontTraditional);
  Twb_Chinese engine(files, 0, false, kFontTraditional);
  struct Text {
    std::string text;
    TTextStyle style;
  };
  std::vector<Text> frame;
  for (char last = '2'; last <= '8'; ++last) frame.push_back({std::string("P60000") + last, {}});
  frame.push_back({"P600002", {.Effect = kFontOutlined}});
  frame.push_back({"P600002", {.Underline = kUnderlineAll}});
  frame.push_back({"hp 120/300", {.Size = TTextSize::Medium}});
  frame.push_back({"hp 120/300", {.Size = TTextSize::Medium, .Bold = true}});
  Surface surface(200, 100);
  // The first frame renders the glyphs, the second keeps what each text drew.
  for (int warm = 0; warm < 2; ++warm) {
    for (const Text& t : frame) engine.DrawText(surface, 3, 4, t.text, t.style);
  }
  const int64_t before = engine.TextsDrawnAgain();
  for (int round = 1; round <= 3; ++round) {
    for (const Text& t : frame) engine.DrawText(surface, 3 + round, 4, t.text, t.style);
    EXPECT_EQ(engine.TextsDrawnAgain() - before, round * static_cast<int64_t>(frame.size()));
  }
}

TEST(FontTest, MediumScalesTheNormalBitmaps) {
  TestFont font;
  font.NormalAscii('A', 7, 14);  // last column and row
  font.NormalBig5(Twb_Chinese::Big5GlyphIndex(0xA4, 0x40), 15, 14);
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  engine.DrawText(surface, 0, 0, "A\xA4\x40",
                  {.Size = TTextSize::Medium, .WrapWidth = 200, .LineHeight = 22});
  EXPECT_EQ(surface.Columns(18, kWhite), (std::vector<int>{9, 10 + 19}));
  EXPECT_EQ(surface.Columns(17, kWhite), (std::vector<int>{}));
}

TEST(FontTest, LargeGlyphsPastTheFileDrawBlank) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface;
  ASSERT_EQ(Twb_Chinese::Big5GlyphIndex(0xFF, 0x5E), 13'909);
  engine.DrawText(surface, 0, 0,
                  "\xFF\x5E"
                  "A",
                  {.Size = TTextSize::Large,
                   .Background = kBack,
                   .WrapWidth = 200,
                   .LineHeight = 30,
                   .Transparent = false});
  EXPECT_EQ(surface.At(0, 0), kBack);
  EXPECT_EQ(surface.At(23, 23), kBack);
  EXPECT_EQ(surface.At(24, 0), kWhite);
}

TEST(FontTest, LargeOutlinedAsciiIsThirteenPixelsWideEveryTime) {
  TestFont font;
  for (int x = 0; x < 16; ++x) font.LargeAscii('W', x, 0);  // a row across the whole bitmap
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  Surface surface(40, 60);
  for (const int y : {0, 30}) {
    engine.DrawText(
        surface, 0, y, "W",
        {.Size = TTextSize::Large, .Effect = kFontOutlined, .WrapWidth = 100, .LineHeight = 26});
    EXPECT_EQ(surface.Columns(y, kWhite).size(), 13u) << "line at " << y;
    EXPECT_EQ(surface.At(13, y), 0);
  }
  EXPECT_EQ(engine.GlyphsRendered(), 1);
}

TEST(FontTest, DrawsClippedAtTheSurfaceEdges) {
  TestFont font;
  font.MarkAllTopLeft();
  Twb_Chinese engine(font.files, 2, false, kFontTraditional);
  Surface surface(20, 10);
  engine.DrawText(surface, -30, -5, "AB" + std::string("發生"_b5),
                  {.Size = TTextSize::Large,
                   .Background = kBack,
                   .Effect = kFontOutlined,
                   .WrapWidth = 500,
                   .LineHeight = 30,
                   .Transparent = false});
  engine.DrawText(surface, 15, 5, "發"_b5, {.Bold = true, .Underline = 1, .WrapWidth = 500});
  EXPECT_EQ(surface.At(15, 5), kWhite);

  Twb_PlainPic empty;  // no pixels at all
  EXPECT_EQ(engine.DrawText(empty, 0, 0, "AB", {.WrapWidth = 500, .Transparent = false}),
            (TPoint{16, 0}));
}

TEST(FontTest, ConvertsCellsFor555Displays) {
  TestFont font;
  font.NormalAscii('A', 0, 0);
  Twb_Chinese engine(font.files, 0, true, kFontTraditional);
  Surface surface;
  engine.DrawText(surface, 0, 0, "A", {.WrapWidth = 100});
  EXPECT_EQ(surface.At(0, 0), 0x7FFF);
}

TEST(FontTest, DrawingRestoresTheEngineColours) {
  TestFont font;
  Twb_Chinese engine(font.files, 0, false, kFontTraditional);
  engine.SetColors(0x07E0, 5);
  Surface surface;
  engine.DrawText(
      surface, 0, 0, "A",
      {.Foreground = 0xF800, .Background = 9, .Effect = kFontOutlined, .WrapWidth = 100});
  EXPECT_EQ(engine.Foreground(), 0x07E0);
  EXPECT_EQ(engine.Background(), 5);
  EXPECT_EQ(engine.Outline(), 0x0540);
  EXPECT_EQ(engine.Style(), kFontPlain);
}

TEST(FontTest, PagesGrowWithTheVideoTier) {
  EXPECT_EQ(Twb_Chinese::VideoTier(-1), 0);
  EXPECT_EQ(Twb_Chinese::VideoTier(2'400), 0);
  EXPECT_EQ(Twb_Chinese::VideoTier(2'401), 1);
  EXPECT_EQ(Twb_Chinese::VideoTier(6'301), 2);
  const int normalBig5[] = {360, 500, 800};
  const int largeBig5[] = {40, 60, 240};
  for (int tier = 0; tier < 3; ++tier) {
    EXPECT_EQ(Twb_Chinese::SlotCount(kNormalBig5, tier), normalBig5[tier]);
    EXPECT_EQ(Twb_Chinese::SlotCount(kLargeBig5, tier), largeBig5[tier]);
    EXPECT_GT(Twb_Chinese::SlotCount(kMediumAscii, tier), 0);
    EXPECT_GT(Twb_Chinese::SlotCount(kMediumBig5, tier), 0);
  }
}

TEST(FontTest, SystemIsChineseByTheLocaleSetting) {
  const struct {
    const char* locale;
    bool chinese, simplified;
  } cases[] = {{"zh_CN.UTF-8", true, true}, {"zh_TW.Big5", true, false}, {"en_US", false, false}};
  for (const auto& c : cases) {
    ScopedEnv setting(platform::kLocaleEnv, c.locale);
    EXPECT_EQ(IsChineseSystem(), c.chinese) << c.locale;
    EXPECT_EQ(IsSimplifiedChineseSystem(), c.simplified) << c.locale;
  }
}

std::string Scrambled(size_t size, char fill, uint8_t key) {
  return std::string(size, static_cast<char>(fill ^ key));
}

TEST(FontTest, FontCreateReadsAndUnscramblesTheVariantsFiles) {
  TempFolder folder(true);
  const uint8_t key = ff::kDefaultXorKey;
  folder.Write("font/tatpc1.twn", Scrambled(ff::kNormalFileSize, 'T', key));
  folder.Write("font/tatpc2.twn", Scrambled(ff::kLargeFileSize, 't', key));
  folder.Write("font/TATPC1.JPC", Scrambled(ff::kNormalFileSize, 'S', key));
  folder.Write("font/tatpc2.jpc", Scrambled(ff::kLargeFileSize, 's', key));
  const uint16_t savedVariant = FontVariant;

  FontVariant = kFontTraditional;
  std::string error;
  ASSERT_TRUE(Font_Create(&error)) << error;
  EXPECT_EQ(LoadedFontFiles().Normal, std::string(ff::kNormalFileSize, 'T'));
  EXPECT_EQ(LoadedFontFiles().Large, std::string(ff::kLargeFileSize, 't'));

  FontVariant = kFontSimplified;
  ASSERT_TRUE(Font_Create(&error)) << error;
  EXPECT_EQ(LoadedFontFiles().Normal[0], 'S');
  EXPECT_EQ(LoadedFontFiles().Large[0], 's');

  {
    ScopedEnv setting(kFontKeyEnv, "0x11");
    EXPECT_EQ(FontXorKey(), 0x11);
    ASSERT_TRUE(Font_Create(&error));
    EXPECT_EQ(LoadedFontFiles().Normal[0], static_cast<char>('S' ^ key ^ 0x11));
  }
  {
    ScopedEnv setting(kFontKeyEnv, "300");
    EXPECT_EQ(FontXorKey(), key);
  }
  FreeFontFiles();
  EXPECT_TRUE(LoadedFontFiles().Normal.empty());
  FontVariant = savedVariant;
}

TEST(FontTest, FontCreateRefusesMissingOrWrongSizedFiles) {
  TempFolder folder(true);
  const uint16_t savedVariant = FontVariant;
  FontVariant = kFontTraditional;
  std::string error;
  EXPECT_FALSE(Font_Create(&error));
  EXPECT_NE(error.find("not font find:="), std::string::npos) << error;
  EXPECT_NE(error.find("tatpc1.twn"), std::string::npos) << error;

  folder.Write("font/tatpc1.twn", std::string(ff::kNormalFileSize, 'x'));
  folder.Write("font/tatpc2.twn", std::string(ff::kLargeFileSize - 1, 'x'));
  EXPECT_FALSE(Font_Create(&error));
  EXPECT_NE(error.find("1010711 bytes, not 1010712"), std::string::npos) << error;
  EXPECT_TRUE(LoadedFontFiles().Normal.empty());

  TFontFiles files;
  EXPECT_FALSE(DecodeFontFiles(std::string(ff::kNormalFileSize + 1, 'x'),
                               std::string(ff::kLargeFileSize, 'x'), 0, files, &error));
  EXPECT_NE(error.find("normal"), std::string::npos) << error;
  FontVariant = savedVariant;
}

TEST(FontTest, InitFontEngineOnceUntilFreed) {
  TempFolder folder(true);
  folder.Write("font/tatpc1.jpc", Scrambled(ff::kNormalFileSize, 0, ff::kDefaultXorKey));
  folder.Write("font/tatpc2.jpc", Scrambled(ff::kLargeFileSize, 0, ff::kDefaultXorKey));
  ScopedEnv setting(platform::kLocaleEnv, "zh_SG");
  const uint16_t savedVariant = FontVariant;
  FontVariant = kFontTraditional;

  std::string error;
  ASSERT_TRUE(InitFontEngine({8'000, false}, &error)) << error;
  EXPECT_EQ(FontVariant, kFontSimplified);
  Twb_Chinese* first = ChineseFont;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(InitFontEngine({}, &error));
  EXPECT_EQ(ChineseFont, first);
  FreeFontEngine();
  EXPECT_EQ(ChineseFont, nullptr);
  EXPECT_TRUE(LoadedFontFiles().Normal.empty());

  ScopedEnv traditional(platform::kLocaleEnv, "zh_TW");
  EXPECT_FALSE(InitFontEngine({}, &error));  // no .twn files here
  EXPECT_EQ(ChineseFont, nullptr);
  FontVariant = savedVariant;
}

// A binary PPM of the surface's 5-6-5 pixels.
std::string ToPpm(const Surface& surface) {
  std::string ppm =
      "P6\n" + std::to_string(surface.Width) + " " + std::to_string(surface.Height) + "\n255\n";
  for (int i = 0; i < surface.Width * surface.Height; ++i) {
    const uint16_t p = surface.Pixels[i];
    ppm += static_cast<char>((p >> 11) * 255 / 31);
    ppm += static_cast<char>(((p >> 5) & 63) * 255 / 63);
    ppm += static_cast<char>((p & 31) * 255 / 31);
  }
  return ppm;
}

// Real glyphs in every size and the two variants, against a picture checked by eye once.
// CLIENT_UPDATE_GOLDEN=1 writes the picture anew.
TEST(FontTest, GeneratedFontsMatchTheGoldenPicture) {
  const TFontFiles traditional = testing_support::RenderedFontFiles(kFontTraditional);
  const TFontFiles simplified = testing_support::RenderedFontFiles(kFontSimplified);
  Twb_Chinese twn(traditional, 0, false, kFontTraditional);
  Twb_Chinese jpc(simplified, 0, false, kFontSimplified);
  Surface surface(200, 106);
  std::fill_n(surface.Pixels, 200 * 106, uint16_t{0x2104});
  const std::string line = "Lv.9 " + std::string("勇者之劍"_b5);
  twn.DrawText(surface, 2, 2, line, {.WrapWidth = 200, .LineHeight = 18});
  twn.DrawText(surface, 2, 20, line,
               {.Foreground = 0xFFE0,
                .Effect = kFontOutlined,
                .Bold = true,
                .Underline = kUnderlineSingleByte,
                .WrapWidth = 200,
                .LineHeight = 18});
  twn.DrawText(surface, 2, 38, line,
               {.Size = TTextSize::Medium,
                .Foreground = 0x07E0,
                .Background = 0x001F,
                .Effect = kFontShadowed,
                .WrapWidth = 200,
                .LineHeight = 22,
                .Transparent = false});
  twn.DrawText(
      surface, 2, 60, line,
      {.Size = TTextSize::Large, .Effect = kFontOutlined, .WrapWidth = 200, .LineHeight = 26});
  jpc.DrawText(surface, 2, 88, line, {.WrapWidth = 200, .LineHeight = 18});

  const std::filesystem::path golden =
      std::filesystem::path(CLIENT_FIXTURES_DIR) / "font" / "golden_line.ppm";
  const std::string picture = ToPpm(surface);
  if (const char* update = std::getenv("CLIENT_UPDATE_GOLDEN"); update && *update == '1') {
    ASSERT_TRUE(platform::ReplaceFileAtomically(golden, picture));
  }
  std::string expected, error;
  ASSERT_TRUE(platform::ReadWholeFile(golden, expected, &error)) << error;
  if (picture != expected) {
    // Written beside the test program, as the golden frames are, to look at.
    const std::string drawn = "golden_font_line.ppm";
    std::ofstream(drawn, std::ios::binary) << picture;
    ADD_FAILURE() << "the drawn line differs from " << golden << "; the drawn one is in " << drawn;
  }
}

}  // namespace

}  // namespace wb_tpu_chin_test
