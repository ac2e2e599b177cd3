#pragma once
// The field codec of the game protocol: little-endian numbers, one-byte booleans, raw
// doubles and byte blocks, plus the typed field reader, and the one bounded message view
// and message writer that every request builder and server-message handler uses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "support/big5_chars.h"  // CutBig5, which the string fields use

// The value that ReadField yields: an integer, a boolean, a double or a byte string.
// Reading it as another type than its field's is a fault of the caller: a debug build
// raises an assertion; a release build answers 0, false or empty.
struct TFieldValue {
  std::variant<int64_t, bool, double, std::string> value{int64_t{0}};

  int64_t AsInt() const;
  bool AsBool() const;
  double AsDouble() const;
  const std::string& AsString() const;
};

class TBasicConnect {
 public:
  // Field type codes of ReadField.
  enum FieldType : int {
    kFieldByte = 0,
    kFieldBool = 1,
    kFieldWord = 2,
    kFieldInt = 3,
    kFieldLong = 4,
    kFieldDouble = 5,
    kFieldBytes = 6,
    kFieldSkip8 = 7,
  };

  TBasicConnect();

  // The shared word and byte tables are constants: this has nothing left to fill.
  static void Initial_mmsTable();

  static std::string NumToBin(uint32_t value, int width);
  // Width 1 and 2 copy the shared table entry; no width allocates (short strings).
  static std::string GetNumBin(uint32_t value, int width);
  // Views of the shared table entries (1 and 2 bytes), valid for the program's life.
  static std::string_view ByteToBin(uint8_t value);
  static std::string_view WordToBin(uint16_t value);
  static std::string LongToBin(uint32_t value);
  static std::string IntToBin(int32_t value);
  static std::string BoolToBin(bool value);
  static std::string DoubleToBin(double value);
  static std::string BufToBin(const void* buffer, size_t count);

  static bool BinToBool(std::string_view bytes);
  static uint16_t BinToWord(std::string_view bytes);
  static int32_t BinToLong(std::string_view bytes);
  static int32_t BinToInt(std::string_view bytes);
  static double BinToDouble(std::string_view bytes);
  // Copies all of `bytes` to `buffer`, which holds `capacity` bytes; copies at most that.
  static void BinToBuf(std::string_view bytes, void* buffer, size_t capacity);

  // Reads one field of `type` at the 1-based `cursor` and advances the cursor by its
  // width. A field that runs past the end of the message yields 0, false or an empty
  // string (the cursor still moves, so later positions stay where the layout puts them)
  // and the answer is false; true otherwise.
  static bool ReadField(std::string_view message, int type, TFieldValue& value, int length,
                        size_t& cursor);

  // The width of a field type (type 6: `length`).
  static size_t FieldWidth(int type, int length);
};

// A received message or its rest, read at 1-based positions. Nothing is ever read outside
// the bytes: a read past the end yields 0, false or empty and marks the view short.
// A view does not own its bytes, so it refuses a temporary string.
class TMessageView {
 public:
  TMessageView() = default;
  explicit TMessageView(std::string_view bytes) : bytes_(bytes) {}
  TMessageView(std::string&&) = delete;
  TMessageView(const std::string&&) = delete;

  std::string_view bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  bool IsShort() const { return short_; }
  // For layouts whose last fields the server may leave out: from here on a field past the
  // end reads as 0 or empty without making the view short.
  void MissingFieldsReadAsZero() { missingIsZero_ = true; }

  // Reads at a fixed position.
  uint8_t Byte(size_t pos) const;
  bool Bool(size_t pos) const;
  uint16_t Word(size_t pos) const;
  int32_t Long(size_t pos) const;
  double Double(size_t pos) const;
  std::string_view Bytes(size_t pos, size_t count) const;
  // Everything from `pos` to the end; empty (not short) when `pos` is just past the end.
  std::string_view Rest(size_t pos) const;

  // Reads at the cursor and advances it (the cursor starts at 1).
  size_t cursor() const { return cursor_; }
  void Seek(size_t pos) { cursor_ = pos; }
  void Skip(size_t count) { cursor_ += count; }
  uint8_t ReadByte();
  bool ReadBool();
  uint16_t ReadWord();
  int32_t ReadLong();
  double ReadDouble();
  std::string_view ReadBytes(size_t count);
  // A length byte, then that many bytes.
  std::string_view ReadString();
  std::string_view ReadRest();
  // The codec's typed reader over this view, marking the view short on a cut field.
  TFieldValue ReadField(int type, int length = 0);

 private:
  std::string_view Slice(size_t pos, size_t count) const;
  void MarkShort() const {
    if (!missingIsZero_) short_ = true;
  }

  std::string_view bytes_;
  size_t cursor_ = 1;
  mutable bool short_ = false;
  bool missingIsZero_ = false;
};

// Builds one message: fields are appended in message order.
class TMessageWriter {
 public:
  TMessageWriter() = default;
  explicit TMessageWriter(std::string initial) : bytes_(std::move(initial)) {}

  TMessageWriter& Byte(uint8_t value);
  TMessageWriter& Bool(bool value);
  TMessageWriter& Word(uint16_t value);
  TMessageWriter& Long(int32_t value);
  TMessageWriter& Double(double value);
  // A length byte and the text; a text over `limit` bytes (at most 255, so that the length
  // byte cannot wrap) is cut to the limit on a Big5 character boundary.
  TMessageWriter& String(std::string_view text, size_t limit = 255);
  // Bytes as they are, without a length byte (a raw block or the rest of the message).
  TMessageWriter& Bytes(std::string_view bytes);

  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  std::string Take() { return std::move(bytes_); }
  void Clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};
