/*
 * Implements the parts of the little-endian reader and writer that involve a check or a layout:
 * absolute seeks, length-prefixed text fields and overwriting in place.
 */
#include "support/ByteStream.h"

#include <algorithm>

void TByteReader::Seek(size_t pos) {
  if (pos > bytes_.size()) {
    MarkShort();
  } else {
    pos_ = pos;
  }
}

std::string_view TByteReader::ShortString(size_t storage) {
  const uint8_t length = U8();
  // Consumes the full storage whatever the length byte says, so the next read starts at the
  // following field.
  const std::string_view field = Bytes(storage);
  return field.substr(0, std::min<size_t>(length, field.size()));
}

void TByteWriter::PutShortString(std::string_view text, size_t storage) {
  const size_t length = std::min({text.size(), storage, size_t{255}});
  PutU8(static_cast<uint8_t>(length));
  PutBytes(text.substr(0, length));
  PutZeros(storage - length);
}

void TByteWriter::PutAt(size_t at, uint32_t v, size_t width) {
  if (out_.size() < at + width) out_.resize(at + width, '\0');
  for (size_t i = 0; i < width; ++i) out_[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
