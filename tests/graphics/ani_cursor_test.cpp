// The animated cursor reader: files written by the cursor writer read back (frames, hot
// spots, transparency, rates and sequence), and files that are cut short or disagree with
// themselves refused with a reason.
#include "graphics/ani_cursor.h"

#include <gtest/gtest.h>

#include <functional>

#include "picwriters/pic_writers.h"
#include "support/ByteStream.h"

namespace ani_cursor_test {

namespace {

using picwriters::AniSpec;

// A frame of w x h: the left half opaque in `colour`, the right half transparent.
platform::CursorFrame HalfFrame(int w, int h, uint32_t colour, int hotX, int hotY) {
  // Argb starts zeroed and is stored row by row from the top, so pixel (x, y) is at y * w + x.
  platform::CursorFrame f{w, h, hotX, hotY, std::vector<uint32_t>(size_t(w) * h)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f.Argb[size_t(y) * w + x] = x < w / 2 ? colour : 0;
  }
  return f;
}

// The frames differ in colour and hot spot, so that swapped frames show up. The second hot spot, x
// = 31, is the last column of a 32-pixel frame and must still be accepted.
AniSpec TwoFrames(int bitCount = 32) {
  AniSpec spec;
  spec.frames = {HalfFrame(32, 32, 0xFFC02010, 3, 4), HalfFrame(32, 32, 0xFF1020C0, 31, 0)};
  // Three steps: frame 0, 1, 0 for 6, 12 and 30 sixtieths.
  spec.sequence = {0, 1, 0};
  spec.rates = {6, 12, 30};
  spec.bitCount = bitCount;
  return spec;
}

TEST(AniCursor, ReadsAWrittenFile) {
  // The same result is expected at all three depths. Pixels of 24 and 8 bits carry no alpha, so
  // there the transparent half has to come from the cursor's mask.
  for (int bits : {32, 24, 8}) {
    platform::CursorAnimation a;
    std::string error;
    ASSERT_TRUE(ReadAniCursor(picwriters::MakeAniCursor(TwoFrames(bits)), a, &error))
        << bits << ": " << error;
    ASSERT_EQ(a.Frames.size(), 2u);
    EXPECT_EQ(a.Frames[0].Width, 32);
    EXPECT_EQ(a.Frames[0].Height, 32);
    EXPECT_EQ(a.Frames[0].HotX, 3);
    EXPECT_EQ(a.Frames[0].HotY, 4);
    EXPECT_EQ(a.Frames[1].HotX, 31);
    EXPECT_EQ(a.Frames[1].HotY, 0);
    // Top row first: the opaque left half, the transparent right half.
    EXPECT_EQ(a.Frames[0].Argb[5 * 32 + 2], 0xFFC02010u) << bits;
    // Column 20 is in the right half, which starts at 16. Only alpha is compared, as the colour of
    // a transparent pixel is of no interest.
    EXPECT_EQ(a.Frames[0].Argb[5 * 32 + 20] >> 24, 0u) << bits;
    // The first pixel of the bottom row would show rows stored upside down or cut short.
    EXPECT_EQ(a.Frames[1].Argb[31 * 32], 0xFF1020C0u) << bits;
    ASSERT_EQ(a.Steps.size(), 3u);
    EXPECT_EQ(a.Steps[0].Frame, 0u);
    EXPECT_EQ(a.Steps[1].Frame, 1u);
    EXPECT_EQ(a.Steps[2].Frame, 0u);
    // Rates are in sixtieths of a second: 6 * 1000 / 60 = 100 ms, and likewise 12 gives 200 and 30
    // gives 500.
    EXPECT_EQ(a.Steps[0].DurationMs, 100u);
    EXPECT_EQ(a.Steps[1].DurationMs, 200u);
    EXPECT_EQ(a.Steps[2].DurationMs, 500u);
  }
}

TEST(AniCursor, WithoutSequenceOrRatesTheFramesRunInOrderAtTheDisplayRate) {
  AniSpec spec = TwoFrames();
  spec.sequence.clear();
  spec.rates.clear();
  spec.displayRate = 0;  // a step of no time lasts one sixtieth
  platform::CursorAnimation a;
  ASSERT_TRUE(ReadAniCursor(picwriters::MakeAniCursor(spec), a));
  ASSERT_EQ(a.Steps.size(), 2u);
  EXPECT_EQ(a.Steps[1].Frame, 1u);
  // One sixtieth is 16.67 ms, rounded to 17.
  EXPECT_EQ(a.Steps[1].DurationMs, 17u);
}

// The offset of a chunk's data in a written file.
size_t ChunkData(const std::string& file, std::string_view id) {
  // Finds the first match, so "icon" leads to the first frame. The 8 bytes skipped are the four
  // letters of the id and the 32-bit chunk size.
  const size_t at = file.find(id);
  EXPECT_NE(at, std::string::npos) << id;
  return at + 8;
}

void PutU32(std::string& file, size_t at, uint32_t v) {
  // Overwrites four bytes in place; the file keeps its length, so offsets found earlier stay
  // valid.
  TByteWriter(file).PutU32At(at, v);
}

TEST(AniCursor, RefusesFilesThatDisagreeWithThemselves) {
  const std::string good = picwriters::MakeAniCursor(TwoFrames());
  const size_t header = ChunkData(good, "anih");
  const size_t sequence = ChunkData(good, "seq ");
  // The first frame's cursor resource: its directory entry and its bitmap header.
  const size_t resource = ChunkData(good, "icon");
  // The resource starts with a 6-byte directory head and one 16-byte entry, which puts the bitmap
  // header at 22.
  const size_t bitmap = resource + 22;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // Each entry spoils one thing in an otherwise good file. The RIFF size leaves out its own 8-byte
  // head, so writing the full file size there claims 8 bytes too many. Renaming the sequence chunk
  // leaves the header flag set with nothing to match it.
  const Case cases[] = {
      {"not a RIFF file", [](std::string& f) { f[0] = 'X'; }},
      {"not an animated cursor", [](std::string& f) { f[8] = 'W'; }},
      {"RIFF size beyond the file", [](std::string& f) { PutU32(f, 4, uint32_t(f.size())); }},
      {"header size", [&](std::string& f) { PutU32(f, header, 40); }},
      {"more frames in the header", [&](std::string& f) { PutU32(f, header + 4, 3); }},
      {"fewer frames in the header", [&](std::string& f) { PutU32(f, header + 4, 1); }},
      {"no frames", [&](std::string& f) { PutU32(f, header + 4, 0); }},
      {"more steps than the sequence holds", [&](std::string& f) { PutU32(f, header + 8, 4); }},
      {"a huge step count", [&](std::string& f) { PutU32(f, header + 8, 0xFFFFFFFF); }},
      {"raw frames", [&](std::string& f) { PutU32(f, header + 32, 2); }},
      {"sequence flag without a sequence", [&](std::string& f) { f[sequence - 8] = 'x'; }},
      {"a sequence naming a missing frame", [&](std::string& f) { PutU32(f, sequence + 4, 2); }},
      {"a hot spot outside the frame", [&](std::string& f) { f[resource + 10] = 40; }},
      {"an entry of another size", [&](std::string& f) { f[resource + 6] = 16; }},
      {"a picture offset past the chunk",
       [&](std::string& f) { PutU32(f, resource + 18, 1u << 30); }},
      {"a picture size past the chunk",
       [&](std::string& f) { PutU32(f, resource + 14, 1u << 30); }},
      {"a compressed bitmap", [&](std::string& f) { PutU32(f, bitmap + 16, 1); }},
      {"a bitmap of 16 bits", [&](std::string& f) { f[bitmap + 14] = 16; }},
      {"a bitmap too tall", [&](std::string& f) { PutU32(f, bitmap + 8, 1024); }},
      {"a PNG frame", [&](std::string& f) { f.replace(bitmap, 4, "\x89PNG"); }},
      {"a palette beyond its bits",
       [](std::string& f) {
         // The 32-bit file has no palette to spoil, so an 8-bit one takes its place. Its chunks
         // are looked up again because the offsets captured above belong to the other file. 300 is
         // more than the 256 colours that 8 bits can index.
         f = picwriters::MakeAniCursor(TwoFrames(8));
         PutU32(f, ChunkData(f, "icon") + 22 + 32, 300);
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    std::string file = good;
    c.damage(file);
    platform::CursorAnimation a;
    std::string error;
    EXPECT_FALSE(ReadAniCursor(file, a, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(AniCursor, RefusesEveryCutOfAFile) {
  const std::string good = picwriters::MakeAniCursor(TwoFrames(8));
  for (size_t length = 0; length < good.size(); ++length) {
    std::string cut = good.substr(0, length);
    // A cut file whose sizes were made to fit its length is still refused or read whole.
    platform::CursorAnimation a;
    EXPECT_FALSE(ReadAniCursor(cut, a)) << length;
    // The RIFF size takes bytes 4 to 7, so a shorter cut has no such field to adjust. With the
    // size corrected, the outer check no longer gives the cut away, and the chunks inside have to.
    if (length >= 8) {
      PutU32(cut, 4, uint32_t(length - 8));
      if (ReadAniCursor(cut, a)) {
        EXPECT_EQ(a.Frames.size(), 2u);
      }
    }
  }
}

TEST(AniCursor, RefusesFramesTooLargeInAll) {
  AniSpec spec;
  // A frame is 65536 pixels: 17 of them make 1114112 and are refused, while the 16 left below make
  // exactly 1048576 and must pass. The limit is on the sum, as no single frame is too large.
  for (int i = 0; i < 17; ++i) spec.frames.push_back(HalfFrame(256, 256, 0xFF808080, 0, 0));
  platform::CursorAnimation a;
  std::string error;
  EXPECT_FALSE(ReadAniCursor(picwriters::MakeAniCursor(spec), a, &error));
  EXPECT_EQ(error, "frames too large");
  spec.frames.resize(16);
  EXPECT_TRUE(ReadAniCursor(picwriters::MakeAniCursor(spec), a, &error)) << error;
}

}  // namespace

}  // namespace ani_cursor_test
