#pragma once
// The one way binary file formats are read and written: little-endian fields taken from,
// or appended to, a byte string. The reader never touches a byte outside its buffer; a
// read that does not fit yields 0 (or an empty string), moves to the end and marks the
// reader short for good, so a parser can read a whole record and check once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TByteReader {
 public:
  TByteReader() = default;
  explicit TByteReader(std::string_view bytes) : bytes_(bytes) {}
  // The reader keeps a view: a temporary string would be gone before the first read.
  explicit TByteReader(std::string&&) = delete;

  size_t Position() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  // Whether any read, skip or seek so far ran past the end.
  bool Short() const { return short_; }

  uint8_t U8() {
    const unsigned char* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t U16() {
    const unsigned char* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
  }
  uint32_t U32() {
    const unsigned char* p = Take(4);
    return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24
             : 0;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // The next `count` bytes, as a view into the buffer.
  std::string_view Bytes(size_t count) {
    const unsigned char* p = Take(count);
    return p ? bytes_.substr(pos_ - count, count) : std::string_view();
  }
  void Skip(size_t count) { Take(count); }
  // Moves to an absolute position; one past the end is the end.
  void Seek(size_t pos);
  // A short string field: one length byte, then `storage` bytes of which the first length
  // count. A length beyond the storage is clamped to it.
  std::string_view ShortString(size_t storage);

 private:
  // The next `count` bytes, or null (the reader then short, at the end) when fewer remain.
  const unsigned char* Take(size_t count) {
    if (count > bytes_.size() - pos_) {
      MarkShort();
      return nullptr;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
    pos_ += count;
    return p;
  }
  void MarkShort() {
    short_ = true;
    pos_ = bytes_.size();
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  bool short_ = false;
};

class TByteWriter {
 public:
  explicit TByteWriter(std::string& out) : out_(out) {}

  void PutU8(uint8_t v) { out_ += static_cast<char>(v); }
  void PutU16(uint16_t v) {
    PutU8(static_cast<uint8_t>(v));
    PutU8(static_cast<uint8_t>(v >> 8));
  }
  void PutU32(uint32_t v) {
    PutU16(static_cast<uint16_t>(v));
    PutU16(static_cast<uint16_t>(v >> 16));
  }
  void PutI16(int16_t v) { PutU16(static_cast<uint16_t>(v)); }
  void PutI32(int32_t v) { PutU32(static_cast<uint32_t>(v)); }
  void PutBytes(std::string_view bytes) { out_.append(bytes); }
  void PutZeros(size_t count) { out_.append(count, '\0'); }
  // A short string field of `storage` bytes after the length byte; longer text is cut to
  // the storage (and to 255 bytes, the most a length byte counts), the rest is zeros.
  void PutShortString(std::string_view text, size_t storage);
  // Overwrite the bytes at `at` (the string grows with zeros to hold them).
  void PutU8At(size_t at, uint8_t v) { PutAt(at, v, 1); }
  void PutU16At(size_t at, uint16_t v) { PutAt(at, v, 2); }
  void PutU32At(size_t at, uint32_t v) { PutAt(at, v, 4); }
  void PutI32At(size_t at, int32_t v) { PutU32At(at, static_cast<uint32_t>(v)); }

 private:
  void PutAt(size_t at, uint32_t v, size_t width);

  std::string& out_;
};
