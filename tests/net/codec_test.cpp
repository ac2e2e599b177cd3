/*
 * Pins down the byte layout of message fields at three levels: the static conversions of
 * TBasicConnect, the reading side in TMessageView and the appending side in TMessageWriter.
 * Numbers are little-endian, and a string carries a one-byte length in front. Positions in a
 * message count from 1, so a cursor standing at size + 1 is at the end without having overrun it.
 * A read that does not fit yields zero or an empty string instead of failing, and the view records
 * it in IsShort, which a caller has to check after reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/temp_folder.h"
#include "net/DZ_BasicConnect.h"
#include "support/assertion.h"

namespace codec_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// Both sides go through ToHex, so a mismatch prints as readable bytes and the spacing in the table
// does not matter.
TEST(FieldCodec, EncodersGiveTheExactBytes) {
  TBasicConnect codec;
  struct Case {
    std::string bytes;
    const char* hex;
  };
  // Values are cut to the width asked for by dropping the high bytes: 0x1FFFF in two bytes leaves
  // FF FF. Width 3 is not a three-byte number; NumToBin falls back to the lowest byte alone, so
  // 0x12345678 gives 78.
  const std::vector<Case> cases = {
      {std::string(TBasicConnect::WordToBin(1183)), "9F 04"},
      {std::string(TBasicConnect::WordToBin(0x1234)), "34 12"},
      {TBasicConnect::IntToBin(-1), "FF FF FF FF"},
      {TBasicConnect::LongToBin(0x01020304), "04 03 02 01"},
      {TBasicConnect::BoolToBin(true), "01"},
      {TBasicConnect::BoolToBin(false), "00"},
      {TBasicConnect::NumToBin(0x12345678, 4), "78 56 34 12"},
      {TBasicConnect::NumToBin(0x12345678, 2), "78 56"},
      {TBasicConnect::NumToBin(0x12345678, 3), "78"},
      {TBasicConnect::GetNumBin(0x1FFFF, 2), "FF FF"},
      {TBasicConnect::GetNumBin(0x1FF, 1), "FF"},
      {TBasicConnect::GetNumBin(0x80000001, 4), "01 00 00 80"},
      {TBasicConnect::DoubleToBin(1.0), "00 00 00 00 00 00 F0 3F"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(c.bytes), ToHex(HexBytes(c.hex)));
}

TEST(FieldCodec, ByteAndWordEncodingsAreSharedTableEntries) {
  // Every value has an entry of its own holding its little-endian bytes.
  for (uint32_t value = 0; value <= 0xFFFF; ++value) {
    // Low byte first: 500 is 0x01F4 and becomes F4 01. For values up to 255 the first of the two
    // bytes is also the expected one-byte encoding, which the substr below relies on.
    const std::string bytes{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    ASSERT_EQ(TBasicConnect::WordToBin(static_cast<uint16_t>(value)), bytes) << value;
    if (value <= 0xFF) {
      ASSERT_EQ(TBasicConnect::ByteToBin(static_cast<uint8_t>(value)), bytes.substr(0, 1)) << value;
    }
  }
  // An entry is the table's, not a buffer the next call writes over: it keeps its bytes
  // while other values are encoded, and the same value gives the same entry.
  const std::string_view word = TBasicConnect::WordToBin(500);
  const std::string_view byte = TBasicConnect::ByteToBin(7);
  // These two calls come between taking the views and checking them. If the encoders shared one
  // scratch buffer, word and byte would now show 501 and 8.
  EXPECT_EQ(TBasicConnect::WordToBin(501), HexBytes("F5 01"));
  EXPECT_EQ(TBasicConnect::ByteToBin(8), HexBytes("08"));
  EXPECT_EQ(word, HexBytes("F4 01"));
  EXPECT_EQ(byte, HexBytes("07"));
  // Comparing the data pointers, not the contents, proves that equal values share one entry; equal
  // bytes in two separate buffers would pass a plain comparison.
  EXPECT_EQ(word.data(), TBasicConnect::WordToBin(500).data());
  EXPECT_EQ(byte.data(), TBasicConnect::ByteToBin(7).data());
}

// A decoder given too few bytes does not return a partial number: a lone 34 reads as 0, not 0x34.
// Surplus bytes are ignored, as the AA after the four bytes of a long shows.
TEST(FieldCodec, DecodersReadLittleEndianAndYieldZeroWhenShort) {
  EXPECT_EQ(TBasicConnect::BinToWord(""), 0);
  EXPECT_EQ(TBasicConnect::BinToWord(HexBytes("34")), 0);
  EXPECT_EQ(TBasicConnect::BinToWord(HexBytes("34 12")), 0x1234);
  EXPECT_EQ(TBasicConnect::BinToInt(HexBytes("FF FF FF FF")), -1);
  EXPECT_EQ(TBasicConnect::BinToLong(HexBytes("01 02 03")), 0);
  EXPECT_EQ(TBasicConnect::BinToLong(HexBytes("04 03 02 01 AA")), 0x01020304);
  EXPECT_TRUE(TBasicConnect::BinToBool(HexBytes("01")));
  // A bool is true for the byte 1, not for any nonzero byte: 02 reads as false.
  EXPECT_FALSE(TBasicConnect::BinToBool(HexBytes("02")));
  EXPECT_FALSE(TBasicConnect::BinToBool(""));
  // -2.5 has an exact binary representation, so the round trip can be compared with plain
  // equality.
  EXPECT_EQ(TBasicConnect::BinToDouble(TBasicConnect::DoubleToBin(-2.5)), -2.5);
  EXPECT_EQ(TBasicConnect::BinToDouble(HexBytes("00 00 F0")), 0.0);
}

TEST(FieldCodec, BufToBinAndBinToBufKeepEveryByte) {
  std::string source(450, '\0');
  // Multiplying by 7 and keeping the low byte runs through all 256 byte values before repeating,
  // so the 450 bytes include zeros and high bytes. A copy that stopped at a zero byte would fail
  // here.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7);
  EXPECT_EQ(TBasicConnect::BufToBin(source.data(), source.size()), source);

  std::string piece = source.substr(0, 200);
  std::string buffer(260, 'x');
  // The buffer is larger than the piece, and its last 60 bytes must stay 'x': the copy adds
  // neither padding nor a terminator.
  TBasicConnect::BinToBuf(piece, buffer.data(), buffer.size());
  EXPECT_EQ(buffer.substr(0, 200), piece);
  EXPECT_EQ(buffer.substr(200), std::string(60, 'x'));

  // Never writes past the buffer it is given.
  std::string small(10, 'y');
  // Here the buffer size is the limit, so 10 of the 450 bytes arrive.
  TBasicConnect::BinToBuf(source, small.data(), small.size());
  EXPECT_EQ(small, source.substr(0, 10));
}

using FieldValue = decltype(TFieldValue::value);

// The message holds a byte at 1, a bool at 2, a word at 3, a long at 5, a double at 9 and five
// characters from 17. Each case starts at one of these positions, and the cursor must end just
// behind the field read.
TEST(FieldCodec, ReadFieldByTypeMovesTheCursor) {
  const std::string message =
      HexBytes("07 01 34 12 FF FF FF FF 00 00 00 00 00 00 F0 3F 41 42 43 44 45");
  struct Case {
    size_t start;
    int type;
    int length;
    size_t cursorAfter;
    FieldValue value;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 2, int64_t{7}},              // byte
      {2, 1, 0, 3, true},                    // bool
      {3, 2, 0, 5, int64_t{0x1234}},         // word
      {5, 3, 0, 9, int64_t{-1}},             // long
      {5, 4, 0, 9, int64_t{-1}},             // long
      {9, 5, 0, 17, 1.0},                    // double
      {17, 6, 5, 22, std::string("ABCDE")},  // bytes of a given length
      {17, 6, 0, 17, std::string()},         // length 0 leaves the cursor
      {17, 6, -3, 17, std::string()},        // so does a negative length
      {1, 7, 0, 9, int64_t{0}},              // eight bytes skipped
      {1, 9, 0, 1, int64_t{0}},              // unknown type: nothing moves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " at " << c.start);
    TFieldValue value;
    size_t cursor = c.start;
    // The result says whether the field fitted, not whether the type is known: type 9 reads
    // nothing, leaves the cursor at 1 and still returns true.
    EXPECT_TRUE(TBasicConnect::ReadField(message, c.type, value, c.length, cursor));
    EXPECT_EQ(cursor, c.cursorAfter);
    EXPECT_TRUE(value.value == c.value);
  }
  TFieldValue value;
  size_t cursor = 9;
  TBasicConnect::ReadField(message, 5, value, 0, cursor);
  EXPECT_EQ(value.AsDouble(), 1.0);
  cursor = 2;
  TBasicConnect::ReadField(message, 1, value, 0, cursor);
  EXPECT_TRUE(value.AsBool());
  cursor = 17;
  // The length argument decides how much of a type 6 field is taken, here two of the five
  // characters.
  TBasicConnect::ReadField(message, 6, value, 2, cursor);
  EXPECT_EQ(value.AsString(), "AB");
}

// The message has three bytes, so a word at 3 lacks one byte and a long at 2 lacks two. Position 0
// lies before the first byte and fails as well. The value still takes the kind of the requested
// type, such as false for a bool or 0.0 for a double.
TEST(FieldCodec, ReadFieldPastTheEndYieldsEmptyValues) {
  const std::string message = HexBytes("01 02 03");
  struct Case {
    size_t start;
    int type;
    int length;
    FieldValue value;
  };
  for (const Case& c : {Case{3, 2, 0, int64_t{0}}, Case{2, 3, 0, int64_t{0}}, Case{1, 5, 0, 0.0},
                        Case{3, 6, 4, std::string()}, Case{9, 0, 0, int64_t{0}},
                        Case{0, 0, 0, int64_t{0}}, Case{4, 1, 0, false}}) {
    TFieldValue value;
    size_t cursor = c.start;
    EXPECT_FALSE(TBasicConnect::ReadField(message, c.type, value, c.length, cursor));
    EXPECT_TRUE(value.value == c.value) << "type " << c.type;
    // A failed read moves the cursor by the full width all the same: a double at 1 leaves it at 9.
    // Later reads in the same message therefore fail too instead of picking up leftover bytes.
    EXPECT_EQ(cursor, c.start + TBasicConnect::FieldWidth(c.type, c.length));
  }
}

TEST(FieldCodec, ReadingAFieldAsTheWrongTypeIsAnAssertion) {
#ifdef NDEBUG
  // The skip returns from the test, so the EXPECT_THROW checks do not run in builds with NDEBUG.
  GTEST_SKIP() << "an assertion of debug builds";
#endif
  const std::string message = HexBytes("2A 01 41");
  TMessageView view(message);
  const TFieldValue byte = view.ReadField(TBasicConnect::kFieldByte);
  const TFieldValue flag = view.ReadField(TBasicConnect::kFieldBool);
  const TFieldValue text = view.ReadField(TBasicConnect::kFieldBytes, 1);
  EXPECT_EQ(byte.AsInt(), 42);
  EXPECT_TRUE(flag.AsBool());
  EXPECT_EQ(text.AsString(), "A");
  // The accessors do not convert between kinds: a byte read as 42 is neither a string nor a bool,
  // and a bool is not an integer.
  EXPECT_THROW(byte.AsString(), EAssertionFailed);
  EXPECT_THROW(byte.AsBool(), EAssertionFailed);
  EXPECT_THROW(flag.AsInt(), EAssertionFailed);
  EXPECT_THROW(text.AsInt(), EAssertionFailed);
  EXPECT_THROW(text.AsDouble(), EAssertionFailed);
}

// The twelve bytes are a byte at 1, a word at 2, a long at 4, a length byte at 8, ABC at 9 and a
// bool at 12. Rest(13) asks for what follows the last byte, which is empty but not a short read.
TEST(MessageView, ReadsAtPositionsAndMarksShortReads) {
  const std::string bytes = HexBytes("05 9F 04 FF FF FF FF 03 41 42 43 01");
  TMessageView view(bytes);
  EXPECT_EQ(view.Byte(1), 5);
  EXPECT_EQ(view.Word(2), 1183);
  EXPECT_EQ(view.Long(4), -1);
  EXPECT_TRUE(view.Bool(12));
  EXPECT_EQ(view.Rest(9), "ABC\x01");
  EXPECT_EQ(view.Rest(13), "");
  EXPECT_FALSE(view.IsShort());

  // A word at 12 needs byte 13, one past the end.
  EXPECT_EQ(view.Word(12), 0);
  EXPECT_TRUE(view.IsShort());

  // A new view is needed because the first one is already marked short.
  TMessageView edges(bytes);
  EXPECT_EQ(edges.Byte(0), 0);
  EXPECT_EQ(edges.Bytes(10, 5), "");
  EXPECT_EQ(edges.Rest(14), "");
  EXPECT_EQ(edges.Double(8), 0.0);
  // The largest position tests the bounds check itself: adding the width of 4 to it would wrap
  // round to a small number that looks valid.
  EXPECT_EQ(edges.Long(static_cast<size_t>(-1)), 0);
  EXPECT_TRUE(edges.IsShort());
}

TEST(MessageView, CursorReadsFollowTheLayout) {
  const std::string bytes = HexBytes("02 9F 04 03 41 42 43 00 00 00 00 00 00 F0 3F 01 2A");
  TMessageView view(bytes);
  EXPECT_EQ(view.ReadByte(), 2);
  EXPECT_EQ(view.ReadWord(), 1183);
  EXPECT_EQ(view.ReadString(), "ABC");
  EXPECT_EQ(view.ReadDouble(), 1.0);
  EXPECT_TRUE(view.ReadBool());
  EXPECT_EQ(view.ReadField(TBasicConnect::kFieldByte).AsInt(), 42);
  // All 17 bytes are used up here. Reaching the end exactly is not short, and neither is ReadRest
  // there; the long that follows is.
  EXPECT_FALSE(view.IsShort());
  EXPECT_EQ(view.ReadRest(), "");
  EXPECT_EQ(view.ReadLong(), 0);
  EXPECT_TRUE(view.IsShort());

  // A length byte that claims more than is there yields an empty string.
  const std::string cut = HexBytes("09 41 42");
  // The length byte claims nine characters and two follow. The view gives none of them rather than
  // the two it has.
  TMessageView shortString(cut);
  EXPECT_EQ(shortString.ReadString(), "");
  EXPECT_TRUE(shortString.IsShort());
}

TEST(MessageWriter, WritesFieldsInOrder) {
  TMessageWriter writer;
  // String puts the length 02 before AB, while Bytes appends xyz bare, so the reader of such bytes
  // must know their length some other way.
  writer.Byte(23).Byte(4).Word(1183).Long(-2).Bool(true).String("AB").Bytes("xyz");
  EXPECT_EQ(ToHex(writer.bytes()), ToHex(HexBytes("17 04 9F 04 FE FF FF FF 01 02 41 42 78 79 7A")));
  TMessageWriter doubles;
  doubles.Double(1.0);
  EXPECT_EQ(ToHex(doubles.Take()), "00 00 00 00 00 00 F0 3F");
}

// The length byte holds at most 255, so longer text is cut, and a two-byte character must not lose
// its second half. With 254 letters before it, the character would fill bytes 255 and 256, so it
// is dropped whole. In a run of 400 A4 bytes, each pair is one character, and 127 pairs give 254.
TEST(MessageWriter, CutsALongStringOnACharacterBoundary) {
  struct Case {
    std::string text;
    size_t expected;
  };
  const std::string big5Char = "\xA4\xA4";  // 中
  const std::vector<Case> cases = {
      {std::string(255, 'a'), 255},
      {std::string(300, 'a'), 255},
      {std::string(254, 'a') + big5Char, 254},  // the character would straddle byte 255
      {std::string(253, 'a') + big5Char + "b", 255},
      {std::string(130, '\xA4'), 130},
      {std::string(400, '\xA4'), 254},
  };
  for (const auto& c : cases) {
    TMessageWriter writer;
    writer.String(c.text);
    // The extra byte is the length byte in front of the text.
    ASSERT_EQ(writer.size(), c.expected + 1);
    EXPECT_EQ(static_cast<uint8_t>(writer.bytes()[0]), c.expected);
    EXPECT_EQ(writer.bytes().substr(1), c.text.substr(0, c.expected));
  }
}

// A caller's limit works like the 255 limit and follows the same character rule. A limit of 0
// still writes the length byte, with value 0, so the fields after it keep their place.
TEST(MessageWriter, CapsAStringBelow255OnACharacterBoundary) {
  struct Case {
    std::string text;
    size_t limit;
    size_t expected;
  };
  const std::string big5Char = "\xA4\xA4";  // 中
  const std::vector<Case> cases = {
      {"abcdef", 4, 4},
      {"abc" + big5Char, 4, 3},  // the character would straddle the cap
      {big5Char + big5Char, 4, 4},
      {"abc", 16, 3},
      {"abc", 0, 0},
      {std::string(300, 'a'), 1000, 255},  // never past what the length byte holds
  };
  for (const auto& c : cases) {
    TMessageWriter writer;
    writer.String(c.text, c.limit);
    ASSERT_EQ(writer.size(), c.expected + 1) << c.text.size() << " bytes capped at " << c.limit;
    EXPECT_EQ(static_cast<uint8_t>(writer.bytes()[0]), c.expected);
    EXPECT_EQ(writer.bytes().substr(1), c.text.substr(0, c.expected));
  }
}

// A temporary string is destroyed at the end of its statement and would leave the view reading
// freed bytes. These checks run at compile time, so allowing one breaks the build. A string_view
// is accepted, and its caller must keep the bytes alive.
TEST(MessageView, RefusesATemporaryString) {
  static_assert(!std::is_constructible_v<TMessageView, std::string&&>);
  static_assert(!std::is_constructible_v<TMessageView, std::string>);
  static_assert(std::is_constructible_v<TMessageView, const std::string&>);
  static_assert(std::is_constructible_v<TMessageView, std::string_view>);
}

TEST(MessageView, MissingFieldsMayReadAsZeroWhereTheLayoutSaysSo) {
  const std::string message = HexBytes("05 2A 00 00 00");
  TMessageView view(message);
  view.Seek(2);
  EXPECT_EQ(view.ReadLong(), 42);
  // The switch comes after the long, so the fields read before it still count as required. From
  // here a word, a string or a long beyond the end reads as zero or empty without marking the view
  // short.
  view.MissingFieldsReadAsZero();
  EXPECT_EQ(view.ReadWord(), 0);
  EXPECT_EQ(view.ReadString(), "");
  EXPECT_EQ(view.ReadField(TBasicConnect::kFieldLong).AsInt(), 0);
  EXPECT_FALSE(view.IsShort());
}

}  // namespace

}  // namespace codec_test
