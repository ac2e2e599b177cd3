/*
 * Converts numbers, booleans, doubles and byte blocks to little-endian bytes and back. The message
 * writer appends what the static converters encode. The message view cuts a bounded slice at a
 * 1-based position and decodes it; a slice that does not fit comes back empty, marks the view
 * short and decodes to zero. The cursor reads are the fixed-position reads plus a step of the
 * field's width. The typed reader does the same work for a type code known only at run time and
 * yields a variant.
 */
#include "net/DZ_BasicConnect.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "support/assertion.h"

namespace {

// The shared encodings of every word and every byte, little-endian, made when the program
// is compiled: each connection once filled 65,536 strings on first use, most of a short
// program's start. A lookup hands out a view of its entry and never allocates.
struct BinTables {
  // The entry of word w starts at index 2 * w, low byte first: 0x1234 (4660) sits at 9320 as 0x34,
  // 0x12.
  std::array<char, 2 * 65536> WordBinTable{};
  std::array<char, 256> ByteBinTable{};
};

constexpr BinTables MakeBinTables() {
  BinTables t;
  // The counter is wider than a word on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (uint32_t i = 0; i <= 0xFFFF; ++i) {
    t.WordBinTable[2 * i] = static_cast<char>(i & 0xFF);
    t.WordBinTable[2 * i + 1] = static_cast<char>(i >> 8);
    if (i <= 0xFF) t.ByteBinTable[i] = static_cast<char>(i);
  }
  return t;
}

constexpr BinTables kBinTables = MakeBinTables();

// The caller must have checked that `bytes` holds `width` bytes, and `width` may be at most 4, the
// size of the result. The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
uint32_t LoadLE(std::string_view bytes, size_t width) {
  uint32_t v = 0;
  // Each byte goes through uint8_t first, because a signed char of 0x80 or more would spread its
  // sign over the higher bytes.
  for (size_t i = 0; i < width; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return v;
}

}  // namespace

namespace {

// A value read as another type than its field's: the caller has the layout wrong.
template <typename T>
const T* FieldAs(const TFieldValue& field, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE()) {
  const T* value = std::get_if<T>(&field.value);
#ifndef NDEBUG
  // The file and line come from default arguments, so they name the accessor that called, not this
  // template.
  Assert(value != nullptr, file, line);
#else
  (void)file;
  (void)line;
#endif
  return value;
}

}  // namespace

// ReadField widens bytes, words and both 4-byte types to int64_t, so all of them are read through
// here.
int64_t TFieldValue::AsInt() const {
  const auto* i = FieldAs<int64_t>(*this);
  return i ? *i : 0;
}

bool TFieldValue::AsBool() const {
  const auto* b = FieldAs<bool>(*this);
  return b && *b;
}

double TFieldValue::AsDouble() const {
  const auto* d = FieldAs<double>(*this);
  return d ? *d : 0.0;
}

const std::string& TFieldValue::AsString() const {
  // The answer is a reference, so the empty string must outlive the call.
  static const std::string kEmpty;
  const auto* s = FieldAs<std::string>(*this);
  return s ? *s : kEmpty;
}

TBasicConnect::TBasicConnect() {
  Initial_mmsTable();
}

void TBasicConnect::Initial_mmsTable() {
  // The tables are constants (kBinTables): nothing is left to fill at run time.
}

std::string TBasicConnect::NumToBin(uint32_t value, int width) {
  // A width other than 4 or 2 counts as 1: 0x1234 with width 3 gives the single byte 0x34.
  const size_t n = width == 4 ? 4 : width == 2 ? 2 : 1;
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string TBasicConnect::GetNumBin(uint32_t value, int width) {
  if (width == 4) return NumToBin(value, 4);
  // Higher bits are dropped: 0x12345 becomes 0x2345, sent as 45 23.
  if (width == 2) return std::string(WordToBin(static_cast<uint16_t>(value & 0xFFFF)));
  return std::string(ByteToBin(static_cast<uint8_t>(value & 0xFF)));
}

std::string_view TBasicConnect::ByteToBin(uint8_t value) {
  // The length is given outright, since the entries have no terminator and zero is a valid entry.
  return {&kBinTables.ByteBinTable[value], 1};
}

std::string_view TBasicConnect::WordToBin(uint16_t value) {
  return {&kBinTables.WordBinTable[2 * size_t{value}], 2};
}

std::string TBasicConnect::LongToBin(uint32_t value) {
  return NumToBin(value, 4);
}

// The cast keeps the two's complement bits: -2 becomes FE FF FF FF.
std::string TBasicConnect::IntToBin(int32_t value) {
  return NumToBin(static_cast<uint32_t>(value), 4);
}

std::string TBasicConnect::BoolToBin(bool value) {
  return std::string(1, value ? '\x01' : '\x00');
}

std::string TBasicConnect::DoubleToBin(double value) {
  uint64_t bits = 0;
  // Copies the bit pattern, not the numeric value; the shifts below then fix the byte order
  // whatever the host's is. 1.0 gives six zero bytes, then F0 3F.
  std::memcpy(&bits, &value, sizeof bits);
  std::string out(8, '\0');
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

std::string TBasicConnect::BufToBin(const void* buffer, size_t count) {
  // The result is simply the bytes in order; the original staged them in 200-byte pieces.
  return std::string(static_cast<const char*>(buffer), count);
}

bool TBasicConnect::BinToBool(std::string_view bytes) {
  // Only the value 1 is true; 2 or 0xFF reads as false.
  return !bytes.empty() && static_cast<uint8_t>(bytes[0]) == 1;
}

uint16_t TBasicConnect::BinToWord(std::string_view bytes) {
  // Too few bytes give 0 and surplus bytes are ignored, as in the other number readers.
  return bytes.size() < 2 ? 0 : static_cast<uint16_t>(LoadLE(bytes, 2));
}

int32_t TBasicConnect::BinToLong(std::string_view bytes) {
  return bytes.size() < 4 ? 0 : static_cast<int32_t>(LoadLE(bytes, 4));
}

int32_t TBasicConnect::BinToInt(std::string_view bytes) {
  return BinToLong(bytes);
}

double TBasicConnect::BinToDouble(std::string_view bytes) {
  if (bytes.size() < 8) return 0.0;
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TBasicConnect::BinToBuf(std::string_view bytes, void* buffer, size_t capacity) {
  // When `bytes` is the shorter one, the rest of the buffer keeps its old contents.
  std::memcpy(buffer, bytes.data(), std::min(bytes.size(), capacity));
}

size_t TBasicConnect::FieldWidth(int type, int length) {
  switch (type) {
    case kFieldByte:
    case kFieldBool:
      return 1;
    case kFieldWord:
      return 2;
    case kFieldInt:
    case kFieldLong:
      return 4;
    case kFieldDouble:
    case kFieldSkip8:
      return 8;
    case kFieldBytes:
      // A negative length must not reach the cast, which would turn it into a huge width.
      return length > 0 ? static_cast<size_t>(length) : 0;
    default:
      return 0;
  }
}

bool TBasicConnect::ReadField(std::string_view message, int type, TFieldValue& value, int length,
                              size_t& cursor) {
  value.value = int64_t{0};
  // An empty block succeeds without a bounds check, even past the end, and leaves the cursor where
  // it is.
  if (type == kFieldBytes && length <= 0) {
    value.value = std::string();
    return true;
  }
  const size_t width = FieldWidth(type, length);
  const size_t at = cursor;
  cursor += width;
  // The first test keeps at - 1 from wrapping, and subtracting from the size avoids a sum that
  // could overflow. With 5 bytes, a 4-byte field at 3 has only 5 - 2 = 3 left, so it is cut.
  const bool whole = at >= 1 && at - 1 <= message.size() && width <= message.size() - (at - 1);
  const std::string_view field = whole ? message.substr(at - 1, width) : std::string_view();
  switch (type) {
    case kFieldByte:
      value.value = int64_t{whole ? static_cast<uint8_t>(field[0]) : 0};
      break;
    case kFieldBool:
      value.value = whole && BinToBool(field);
      break;
    case kFieldWord:
      // The converters turn the empty view of a cut field into 0, so `whole` needs no test here.
      value.value = int64_t{BinToWord(field)};
      break;
    case kFieldInt:
    case kFieldLong:
      value.value = int64_t{BinToInt(field)};
      break;
    case kFieldDouble:
      value.value = BinToDouble(field);
      break;
    case kFieldBytes:
      value.value = std::string(field);
      break;
    // kFieldSkip8 ends here: eight bytes are passed over and the value stays the integer 0 set at
    // the top. An unknown type does the same with width 0.
    default:
      break;
  }
  return whole;
}

std::string_view TMessageView::Slice(size_t pos, size_t count) const {
  // In a 5-byte message, position 5 with count 1 fits and position 6 with count 1 is short, but
  // position 6 with count 0 is still whole. Position 0 is refused before the subtraction can wrap.
  if (pos < 1 || pos - 1 > bytes_.size() || count > bytes_.size() - (pos - 1)) {
    MarkShort();
    return {};
  }
  return bytes_.substr(pos - 1, count);
}

uint8_t TMessageView::Byte(size_t pos) const {
  const auto s = Slice(pos, 1);
  return s.empty() ? 0 : static_cast<uint8_t>(s[0]);
}

bool TMessageView::Bool(size_t pos) const {
  return TBasicConnect::BinToBool(Slice(pos, 1));
}

uint16_t TMessageView::Word(size_t pos) const {
  return TBasicConnect::BinToWord(Slice(pos, 2));
}

int32_t TMessageView::Long(size_t pos) const {
  return TBasicConnect::BinToInt(Slice(pos, 4));
}

double TMessageView::Double(size_t pos) const {
  return TBasicConnect::BinToDouble(Slice(pos, 8));
}

std::string_view TMessageView::Bytes(size_t pos, size_t count) const {
  return Slice(pos, count);
}

std::string_view TMessageView::Rest(size_t pos) const {
  if (pos >= 1 && pos - 1 <= bytes_.size()) return bytes_.substr(pos - 1);
  MarkShort();
  return {};
}

// The cursor moves by the field's width whether or not the bytes were there, as in the codec's
// ReadField, so both readers keep to the same layout.
uint8_t TMessageView::ReadByte() {
  const uint8_t v = Byte(cursor_);
  cursor_ += 1;
  return v;
}

bool TMessageView::ReadBool() {
  const bool v = Bool(cursor_);
  cursor_ += 1;
  return v;
}

uint16_t TMessageView::ReadWord() {
  const uint16_t v = Word(cursor_);
  cursor_ += 2;
  return v;
}

int32_t TMessageView::ReadLong() {
  const int32_t v = Long(cursor_);
  cursor_ += 4;
  return v;
}

double TMessageView::ReadDouble() {
  const double v = Double(cursor_);
  cursor_ += 8;
  return v;
}

std::string_view TMessageView::ReadBytes(size_t count) {
  const auto v = Bytes(cursor_, count);
  cursor_ += count;
  return v;
}

std::string_view TMessageView::ReadString() {
  // The length byte is read first, so the cursor already stands on the text. A length beyond the
  // end gives an empty string, not the part that is there.
  return ReadBytes(ReadByte());
}

std::string_view TMessageView::ReadRest() {
  const auto v = Rest(cursor_);
  // Just past the end is a valid position for Rest, so a second call gives an empty view without
  // marking the message short.
  cursor_ = bytes_.size() + 1;
  return v;
}

TFieldValue TMessageView::ReadField(int type, int length) {
  TFieldValue value;
  // The codec moves cursor_ itself through the reference, so it must not be advanced again here.
  if (!TBasicConnect::ReadField(bytes_, type, value, length, cursor_)) MarkShort();
  return value;
}

TMessageWriter& TMessageWriter::Byte(uint8_t value) {
  bytes_ += TBasicConnect::ByteToBin(value);
  return *this;
}

TMessageWriter& TMessageWriter::Bool(bool value) {
  return Byte(value ? 1 : 0);
}

TMessageWriter& TMessageWriter::Word(uint16_t value) {
  bytes_ += TBasicConnect::WordToBin(value);
  return *this;
}

TMessageWriter& TMessageWriter::Long(int32_t value) {
  bytes_ += TBasicConnect::IntToBin(value);
  return *this;
}

TMessageWriter& TMessageWriter::Double(double value) {
  bytes_ += TBasicConnect::DoubleToBin(value);
  return *this;
}

TMessageWriter& TMessageWriter::String(std::string_view text, size_t limit) {
  // Cutting comes before the length byte, which must count the bytes really appended: a limit of 5
  // leaves two of three double-byte characters, and the length is 4.
  const std::string_view cut = CutBig5(text, std::min<size_t>(limit, 255));
  Byte(static_cast<uint8_t>(cut.size()));
  bytes_ += cut;
  return *this;
}

TMessageWriter& TMessageWriter::Bytes(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}
