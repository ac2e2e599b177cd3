/*
 * Tests a reader and a writer for little-endian binary data. TByteReader moves a position through
 * a buffer; a read that does not fit gives zero or an empty view, moves to the end and sets
 * Short(), which callers can check once after a series of reads. TByteWriter appends fields to a
 * string it is given, or overwrites them at an offset. Fields carry no type or storage size, so
 * reads must repeat the order and sizes of the writes.
 */
#include "support/ByteStream.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_folder.h"

namespace byte_stream_test {

namespace {

using testing_support::HexBytes;
using testing_support::ToHex;

// Added to any position but 0 this wraps around, so a bounds check that sums position and count
// would wrongly pass.
constexpr size_t kHuge = std::numeric_limits<size_t>::max();

// 0: 01 02 80 04, 4: FF FF FF FF, 8: length byte 3, 9: "abc", 12: 09; 13 bytes.
const std::string kBytes = HexBytes("01028004FFFFFFFF0361626309");

TEST(ByteReaderTest, NumbersAreLittleEndianAndNeverReadPastTheEnd) {
  struct Case {
    const char* what;
    size_t start;
    // int64_t holds the results of all the read methods without loss, so 0xFFFFFFFF from U32 stays
    // distinct from -1 from I32 over the same four bytes.
    std::function<int64_t(TByteReader&)> read;
    int64_t value;
    size_t position;
    bool isShort;
  } cases[] = {
      {"U8", 0, [](TByteReader& r) { return r.U8(); }, 0x01, 1, false},
      {"U16", 0, [](TByteReader& r) { return r.U16(); }, 0x0201, 2, false},
      {"U32", 0, [](TByteReader& r) { return r.U32(); }, 0x04800201, 4, false},
      {"U32 all ones", 4, [](TByteReader& r) { return r.U32(); }, 0xFFFFFFFF, 8, false},
      {"I16", 2, [](TByteReader& r) { return r.I16(); }, 0x0480, 4, false},
      {"I16 negative", 4, [](TByteReader& r) { return r.I16(); }, -1, 6, false},
      {"I32 negative", 4, [](TByteReader& r) { return r.I32(); }, -1, 8, false},
      {"last byte", 12, [](TByteReader& r) { return r.U8(); }, 0x09, 13, false},
      {"U8 at the end", 13, [](TByteReader& r) { return r.U8(); }, 0, 13, true},
      {"U16 one byte left", 12, [](TByteReader& r) { return r.U16(); }, 0, 13, true},
      {"U32 three bytes left", 10, [](TByteReader& r) { return r.U32(); }, 0, 13, true},
      {"I32 three bytes left", 10, [](TByteReader& r) { return r.I32(); }, 0, 13, true},
  };
  for (const Case& c : cases) {
    TByteReader reader(kBytes);
    reader.Seek(c.start);
    EXPECT_EQ(c.read(reader), c.value) << c.what;
    EXPECT_EQ(reader.Position(), c.position) << c.what;
    EXPECT_EQ(reader.Remaining(), kBytes.size() - c.position) << c.what;
    EXPECT_EQ(reader.Short(), c.isShort) << c.what;
  }
}

TEST(ByteReaderTest, SkipsAndSeeksPastTheEndStopThere) {
  enum Move { kSkip, kSeek };
  struct Case {
    const char* what;
    size_t start;
    Move move;
    // A count of bytes for kSkip, but an offset from the start of the buffer for kSeek.
    size_t amount;
    size_t position;
    bool isShort;
  } cases[] = {
      {"skip", 3, kSkip, 4, 7, false},
      {"skip to the end", 3, kSkip, 10, 13, false},
      {"skip past the end", 3, kSkip, 11, 13, true},
      {"skip whose end overflows", 1, kSkip, kHuge, 13, true},
      {"seek back", 9, kSeek, 2, 2, false},
      {"seek to the end", 0, kSeek, 13, 13, false},
      {"seek past the end", 2, kSeek, 14, 13, true},
      {"seek to the largest offset", 2, kSeek, kHuge, 13, true},
  };
  for (const Case& c : cases) {
    TByteReader reader(kBytes);
    reader.Seek(c.start);
    if (c.move == kSkip) {
      reader.Skip(c.amount);
    } else {
      reader.Seek(c.amount);
    }
    EXPECT_EQ(reader.Position(), c.position) << c.what;
    EXPECT_EQ(reader.Short(), c.isShort) << c.what;
    // This read shows that the position is really used. It has to follow the Short() check,
    // because reading at offset 13 sets the flag even where the move itself was fine. The cast
    // keeps bytes of 0x80 and above from turning negative.
    EXPECT_EQ(reader.U8(), c.position < kBytes.size() ? uint8_t(kBytes[c.position]) : 0) << c.what;
  }
}

// ShortString(n) takes 1 + n bytes whatever the length byte says. From offset 8, n = 4 returns
// "abc" and stops at 13, while n = 2 cuts the text to "ab" and stops at 11. With n = 5 the field
// would end at 14, so nothing is returned, although the text itself would fit. Even n = 0 needs
// its length byte, unlike Bytes(0), which succeeds at the end.
TEST(ByteReaderTest, ByteRunsAndShortStringsStayInsideTheBuffer) {
  struct Case {
    const char* what;
    size_t start;
    std::function<std::string_view(TByteReader&)> read;
    std::string_view value;
    size_t position;
    bool isShort;
  } cases[] = {
      {"bytes", 9, [](TByteReader& r) { return r.Bytes(3); }, "abc", 12, false},
      {"no bytes at the end", 13, [](TByteReader& r) { return r.Bytes(0); }, "", 13, false},
      {"bytes past the end", 12, [](TByteReader& r) { return r.Bytes(2); }, "", 13, true},
      {"bytes whose end overflows", 1, [](TByteReader& r) { return r.Bytes(kHuge); }, "", 13, true},
      {"string filling its storage", 8, [](TByteReader& r) { return r.ShortString(3); }, "abc", 12,
       false},
      {"string shorter than its storage", 8, [](TByteReader& r) { return r.ShortString(4); }, "abc",
       13, false},
      {"length beyond the storage is clamped", 8, [](TByteReader& r) { return r.ShortString(2); },
       "ab", 11, false},
      {"storage past the end", 8, [](TByteReader& r) { return r.ShortString(5); }, "", 13, true},
      {"no length byte", 13, [](TByteReader& r) { return r.ShortString(0); }, "", 13, true},
  };
  for (const Case& c : cases) {
    TByteReader reader(kBytes);
    reader.Seek(c.start);
    EXPECT_EQ(c.read(reader), c.value) << c.what;
    EXPECT_EQ(reader.Position(), c.position) << c.what;
    EXPECT_EQ(reader.Short(), c.isShort) << c.what;
  }
}

TEST(ByteReaderTest, ShortnessIsStickyButSeekingBackReadsAgain) {
  const std::string bytes = HexBytes("0102");
  TByteReader reader(bytes);
  EXPECT_EQ(reader.U32(), 0u);  // does not take the two bytes that are there
  // The failed U32 moved to the end, so the byte 01 is not picked up here.
  EXPECT_EQ(reader.U8(), 0u);
  reader.Seek(1);
  EXPECT_EQ(reader.U8(), 2u);
  EXPECT_TRUE(reader.Short());

  // A reader without a buffer behaves like one over zero bytes.
  TByteReader empty;
  EXPECT_EQ(empty.U16(), 0u);
  EXPECT_TRUE(empty.Short());
}

TEST(ByteWriterTest, WritesLittleEndianFieldsThatReadBack) {
  std::string out = "head";
  TByteWriter w(out);
  w.PutU8(0xAB);
  w.PutU16(0x1234);
  w.PutU32(0x89ABCDEF);
  w.PutI16(-2);
  w.PutI32(-3);
  // The storage is five bytes after the length byte: 04, the four letters and one zero of padding.
  // "toolong" is cut to its three bytes of storage and its length byte says 3.
  w.PutShortString("name", 5);
  w.PutShortString("toolong", 3);
  w.PutBytes("xy");
  w.PutZeros(2);
  EXPECT_EQ(ToHex(out),
            ToHex("head" + HexBytes("AB3412EFCDAB89FEFFFDFFFFFF") + HexBytes("046E616D6500") +
                  HexBytes("03746F6F") + "xy" + HexBytes("0000")));

  TByteReader r(out);
  EXPECT_EQ(r.Bytes(4), "head");
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x89ABCDEFu);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.I32(), -3);
  EXPECT_EQ(r.ShortString(5), "name");
  EXPECT_EQ(r.ShortString(3), "too");
  EXPECT_EQ(r.Bytes(2), "xy");
  // Reads the two bytes of PutZeros, which leave no mark of their own in the data.
  EXPECT_EQ(r.U16(), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_FALSE(r.Short());
}

// The length byte can count to 255, so 45 of the 300 characters are dropped and their places
// filled with zeros. The field still takes 1 + 300 bytes, which keeps whatever follows at its
// expected offset.
TEST(ByteWriterTest, LongStringsStopAtWhatALengthByteCounts) {
  std::string out;
  TByteWriter(out).PutShortString(std::string(300, 'n'), 300);
  ASSERT_EQ(out.size(), 301u);
  EXPECT_EQ(static_cast<uint8_t>(out[0]), 255);
  EXPECT_EQ(out[255], 'n');
  EXPECT_EQ(out[256], '\0');
  EXPECT_EQ(TByteReader(out).ShortString(300), std::string(255, 'n'));
}

// The first write fits exactly into bytes 1 to 4. The second starts inside the string and extends
// it from 5 to 7 bytes. The third starts beyond the end, so byte 7 is filled with zero before the
// field at 8 to 11.
TEST(ByteWriterTest, OverwritesInPlaceAndGrowsForAFieldPastTheEnd) {
  std::string out = HexBytes("0000000000");
  TByteWriter w(out);
  w.PutU32At(1, 0x04030201);
  EXPECT_EQ(ToHex(out), "00 01 02 03 04");
  w.PutI32At(3, -1);
  EXPECT_EQ(ToHex(out), "00 01 02 FF FF FF FF");
  w.PutU32At(8, 7);
  EXPECT_EQ(ToHex(out), ToHex(HexBytes("00 01 02 FFFFFFFF 00 07000000")));
}

}  // namespace

}  // namespace byte_stream_test
