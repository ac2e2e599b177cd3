/*
 * Checks how bitmap files become 16-bit 565 pixels and which files are turned away. PicColorTo565
 * converts one colour and keeps the word 0 for transparency, ReadBmpInfo checks the headers
 * against the file size, and DecodeBmp565 fills the caller's buffer if the picture has the
 * expected size. The files come from small in-memory writers, and single header fields are then
 * overwritten to make them disagree with their data.
 */
#include <gtest/gtest.h>

#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"
#include "support/ByteStream.h"

namespace bmp_decode_test {

namespace {

TEST(PicColorTest, KeyNearBlackAndTintRules) {
  // For (8, 0, 0) the tint gives (24, 32, 48), which is then cut to 5, 6 and 5 bits. The key and
  // near-black rules are applied to the source colour, so the tint can neither make green visible
  // nor brighten black.
  const uint32_t tint = 0x00102030;  // red +0x10, green +0x20, blue +0x30
  struct Case {
    unsigned r, g, b;
    uint32_t tint;
    uint16_t expected;
  } cases[] = {
      {0, 255, 0, 0, 0},  // pure green is the transparent 0
      {0, 255, 0, tint, 0},
      {0, 0, 0, 0, 1},           // black lifts to blue 8: the word 1
      {0, 0, 0, tint, 1},        // and the lifted (0, 0, 8) is not tinted
      {7, 7, 7, 0, 1 << 5 | 1},  // near black: blue 8; green 7 keeps its top bit
      {0, 0, 8, tint, 1},        // an exact (0, 0, 8) source stays untinted too
      {255, 255, 255, 0, 0xFFFF},
      {8, 0, 0, tint, (24 >> 3) << 11 | (32 >> 2) << 5 | (48 >> 3)},
      {250, 250, 250, tint, 0xFFFF},  // capped at 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicColorTo565(c.r, c.g, c.b, c.tint), c.expected) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(BmpDecodeTest, Decodes24BitBottomUpAndTopDown) {
  const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  // Both row orders must give the same pixels, top row first. A row of three pixels is 9 bytes
  // padded to 12, so the padding has to be skipped as well.
  for (bool topDown : {false, true}) {
    std::string file = picwriters::MakeBmp24(3, 2, rgb, topDown);
    TBmpInfo info;
    ASSERT_TRUE(ReadBmpInfo(file, info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    uint16_t pixels[6];
    ASSERT_TRUE(DecodeBmp565(file, 0, pixels, 3, 2));
    EXPECT_EQ(pixels[0], 0xF800);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0x001F);
    EXPECT_EQ(pixels[3], 0xFFFF);
    EXPECT_EQ(pixels[4], 1);
    // 0x80 keeps its top bits in each channel: 16 << 11, 32 << 5 and 16 add up to 0x8410.
    EXPECT_EQ(pixels[5], 0x8410);
  }
}

TEST(BmpDecodeTest, Decodes8BitThroughThePalette) {
  std::string file = picwriters::MakeBmp8(5, 1, {0x00FF00, 0xFF0000}, {1, 0, 1, 7, 0});
  uint16_t pixels[5];
  ASSERT_TRUE(DecodeBmp565(file, 0, pixels, 5, 1));
  // Index 1 is the second palette entry, red; index 0 is the green key and becomes 0.
  EXPECT_EQ(pixels[0], 0xF800);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[3], 1);  // an index past the palette reads as black
  std::string full = picwriters::MakeBmp8(1, 1, {0xFFFFFF}, {0}, true);
  ASSERT_TRUE(DecodeBmp565(full, 0, pixels, 1, 1));
  EXPECT_EQ(pixels[0], 0xFFFF);
}

TEST(BmpDecodeTest, RefusesHeadersThatDoNotFitTheFile) {
  const std::string good = picwriters::MakeBmp24(4, 4, std::vector<uint32_t>(16, 0x123456));
  const std::string good8 = picwriters::MakeBmp8(4, 4, {0x123456}, std::vector<uint8_t>(16, 0));
  struct Case {
    const char* what;
    std::string file;
  };
  std::vector<Case> cases;
  // Writes a little-endian 32-bit value over a copy of base, so base can be used again for the
  // next case.
  auto patched = [&](const char* what, const std::string& base, size_t at, uint32_t v) {
    std::string f = base;
    TByteWriter(f).PutU32At(at, v);
    cases.push_back({what, f});
  };
  patched("zero width", good, 18, 0);
  patched("negative width", good, 18, 0xFFFFFFFF);
  patched("zero height", good, 22, 0);
  patched("huge height", good, 22, 0x7FFFFFFF);
  // This is INT32_MIN, which has no positive counterpart in 32 bits; a top-down height cannot
  // simply be negated here.
  patched("most negative height", good, 22, 0x80000000);
  // Five pixels make a row of 15 bytes padded to 16, so four rows need 64 bytes, but the file
  // holds 4 * 12 = 48.
  patched("width past the data", good, 18, 5);
  patched("too many pixels", good, 18, 16384);
  patched("data offset past the end", good, 10, 0xFFFFFF00);
  patched("data offset inside the headers", good, 10, 2);
  patched("compressed", good, 30, 1);
  patched("small info header", good, 14, 12);
  patched("palette of 300", good8, 46, 300);
  {
    std::string f = good;
    f[28] = 16;  // 16-bit pixels are not decoded
    cases.push_back({"16-bit", f});
  }
  cases.push_back({"truncated", good.substr(0, good.size() - 1)});
  cases.push_back({"not a bitmap", "XM" + good.substr(2)});
  cases.push_back({"headers only", good.substr(0, 54)});
  for (const Case& c : cases) {
    TBmpInfo info;
    EXPECT_FALSE(ReadBmpInfo(c.file, info)) << c.what;
    // The header alone with the file's size gives the same answer.
    EXPECT_FALSE(ReadBmpInfo(c.file.substr(0, kBmpHeadBytes), c.file.size(), info)) << c.what;
    uint16_t pixels[16];
    EXPECT_FALSE(DecodeBmp565(c.file, 0, pixels, 4, 4)) << c.what;
  }
  uint16_t pixels[16];
  EXPECT_FALSE(DecodeBmp565(good, 0, pixels, 4, 3));  // not the size the caller expects
  for (const std::string& file : {good, good8}) {
    TBmpInfo whole, head;
    ASSERT_TRUE(ReadBmpInfo(file, whole));
    // The second argument is the size of the whole file; the head alone is too short to judge
    // whether the pixels fit.
    ASSERT_TRUE(ReadBmpInfo(file.substr(0, kBmpHeadBytes), file.size(), head));
    EXPECT_EQ(head.width, whole.width);
    EXPECT_EQ(head.height, whole.height);
    EXPECT_EQ(head.dataOffset, whole.dataOffset);
    EXPECT_EQ(head.paletteCount, whole.paletteCount);
    // One byte less than the required head is refused, even though the stated file size is right.
    EXPECT_FALSE(ReadBmpInfo(file.substr(0, kBmpHeadBytes - 1), file.size(), head));
  }
}

}  // namespace

}  // namespace bmp_decode_test
