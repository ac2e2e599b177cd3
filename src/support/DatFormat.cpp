/*
 * Reads table files of fixed-size records and converts their fields between stored and usable
 * form, driven by the spans of a TDatFormat. A load passes through ReadDatTable, then
 * AcceptDatRecords for room and version, then Restore for each record before its fields are read,
 * with EnterDatIndex mapping ids to record indexes. Restoring works in place and leaves no mark,
 * so a record must be restored once only. The header stays as stored, which lets the version be
 * checked before anything is restored.
 */
#include "support/DatFormat.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/message_box.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"

namespace {

enum class Direction { kRestore, kScramble };

// The two directions undo each other, wraparound included, as long as both use the same key,
// constant and mask. With key 0x5B, constant 3 and mask 0xFF, 254 becomes 257, masked to 1, stored
// as 0x5A; restoring gives 1, then 1 - 3 masked to 254.
uint32_t Transform(uint32_t value, uint32_t key, uint32_t subtract, uint32_t mask,
                   Direction direction) {
  if (direction == Direction::kRestore) return ((value ^ key) - subtract) & mask;
  return ((value + subtract) & mask) ^ key;
}

void TransformRecord(const TDatFormat& format, std::string& records, size_t at,
                     Direction direction) {
  // Tests the position first so that the subtraction cannot wrap; a record that is not there whole
  // is left untouched.
  if (at > records.size() || records.size() - at < format.RecordSize) return;
  TByteWriter out(records);
  for (const TDatSpan& span : format.Fields) {
    // Each value is read from a copy of the span, so writing it back never disturbs a read.
    const size_t base = at + span.Offset;
    switch (span.Kind) {
      case TDatField::kPlain:
        break;
      case TDatField::kText:
        // Reverses the whole storage, not just the used length, and leaves the length byte in
        // place. The same step therefore serves both directions: "abc" in 20 bytes is stored as 17
        // padding bytes followed by "cba".
        std::reverse(records.begin() + static_cast<std::ptrdiff_t>(base + 1),
                     records.begin() + static_cast<std::ptrdiff_t>(base + 1 + span.Count));
        break;
      case TDatField::kByte:
      case TDatField::kWord:
      case TDatField::kDword: {
        const size_t width = span.Kind == TDatField::kByte   ? 1
                             : span.Kind == TDatField::kWord ? 2
                                                             : 4;
        const std::string copy = records.substr(base, width * span.Count);
        TByteReader in(copy);
        for (size_t i = 0; i < span.Count; ++i) {
          const size_t offset = base + i * width;
          if (width == 1) {
            out.PutU8At(offset, static_cast<uint8_t>(Transform(in.U8(), format.ByteKey,
                                                               format.Subtract, 0xFF, direction)));
          } else if (width == 2) {
            out.PutU16At(offset,
                         static_cast<uint16_t>(Transform(in.U16(), format.WordKey, format.Subtract,
                                                         0xFFFF, direction)));
          } else {
            out.PutU32At(offset, Transform(in.U32(), format.DwordKey, format.Subtract, 0xFFFFFFFFu,
                                           direction));
          }
        }
        break;
      }
    }
  }
}

}  // namespace

void RestoreDatRecord(const TDatFormat& format, std::string& records, size_t at) {
  TransformRecord(format, records, at, Direction::kRestore);
}

void ScrambleDatRecord(const TDatFormat& format, std::string& records, size_t at) {
  TransformRecord(format, records, at, Direction::kScramble);
}

uint32_t DatVersion(const TDatFormat& format, std::string_view header) {
  switch (format.VersionWidth) {
    case 1:
      return RecordU8(header, format.VersionOffset);
    case 2:
      return RecordU16(header, format.VersionOffset);
    default:
      return RecordU32(header, format.VersionOffset);
  }
}

// The offset counts from the start of the string, so this writes into record 0; a version wider
// than the field loses its high bytes.
void PutDatVersion(const TDatFormat& format, std::string& records, uint32_t version) {
  TByteWriter out(records);
  switch (format.VersionWidth) {
    case 1:
      out.PutU8At(format.VersionOffset, static_cast<uint8_t>(version));
      break;
    case 2:
      out.PutU16At(format.VersionOffset, static_cast<uint16_t>(version));
      break;
    default:
      out.PutU32At(format.VersionOffset, version);
      break;
  }
}

// An offset past the end leaves the reader at the end, so the read gives 0; a wider field that is
// only partly inside also gives 0, not its first bytes.
uint8_t RecordU8(std::string_view record, size_t offset) {
  TByteReader in(record);
  in.Seek(offset);
  return in.U8();
}

uint16_t RecordU16(std::string_view record, size_t offset) {
  TByteReader in(record);
  in.Seek(offset);
  return in.U16();
}

uint32_t RecordU32(std::string_view record, size_t offset) {
  TByteReader in(record);
  in.Seek(offset);
  return in.U32();
}

// The storage must fit in the record whole, otherwise the text is empty and not a shortened one.
// The result is a copy and outlives the record.
std::string RecordText(std::string_view record, size_t offset, size_t storage) {
  TByteReader in(record);
  in.Seek(offset);
  return std::string(in.ShortString(storage));
}

size_t DatRecordCount(const TDatFormat& format, std::string_view bytes) {
  return bytes.size() / format.RecordSize;
}

void ClearRecordIndex(std::span<uint16_t> index) {
  // An empty span may hold a null pointer, which memset must not be given even for zero bytes.
  if (!index.empty()) std::memset(index.data(), 0, index.size_bytes());
}

TDatRead ReadDatFile(const TDatFormat& format, std::string_view path, std::string& bytes) {
  bytes.clear();
  const platform::ResolvedPath file = platform::ResolvePath(path.empty() ? format.Path : path);
  if (!file.found()) return TDatRead::kMissing;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file.path, error);
  if (error) return TDatRead::kFailed;
  // Checks the size before any byte is loaded. The division ignores a cut last record: with
  // 131-byte records and room for 3501, up to 458,761 bytes pass.
  if (size / format.RecordSize > format.Room) return TDatRead::kTooLarge;
  return platform::ReadWholeFile(file.path, bytes) ? TDatRead::kRead : TDatRead::kFailed;
}

// The argument must not be a view into this table's own bytes, since those are cleared before the
// copy.
bool TDatRecords::Assign(std::string_view bytes) {
  bytes_.clear();
  const size_t records = DatRecordCount(format_, bytes);
  if (records > format_.Room) return false;
  bytes_.assign(bytes.substr(0, records * format_.RecordSize));
  return true;
}

// This is also the highest valid index, so loaders run from 1 to Count() inclusive. An empty table
// and one with only a header both give 0.
int TDatRecords::Count() const {
  const size_t records = bytes_.size() / format_.RecordSize;
  return records > 0 ? static_cast<int>(records - 1) : 0;
}

// The view points into the table's bytes and is no longer valid after Append, Assign or Clear.
std::string_view TDatRecords::Record(int index) const {
  const size_t at = At(index, 0, format_.RecordSize);
  return at == std::string::npos ? std::string_view()
                                 : std::string_view(bytes_).substr(at, format_.RecordSize);
}

// Index 0 is refused because the header's version is read as stored. A second call on the same
// record would garble its numbers and turn its texts round again.
void TDatRecords::Restore(int index) {
  if (index >= 1 && index <= Count())
    RestoreDatRecord(format_, bytes_, static_cast<size_t>(index) * format_.RecordSize);
}

void TDatRecords::Append(std::string_view record) {
  // Cutting or padding to the exact size keeps the bytes a multiple of the record size, on which
  // every index calculation relies.
  std::string whole(record.substr(0, format_.RecordSize));
  whole.resize(format_.RecordSize, '\0');
  // A table without its header gets an empty one first, so the record lands at index 1 or on.
  if (bytes_.empty()) bytes_.assign(format_.RecordSize, '\0');
  bytes_ += whole;
}

void TDatRecords::ClearVersion() {
  // Without this test, writing into an empty table would grow it to a fragment of a header.
  if (!bytes_.empty()) PutDatVersion(format_, bytes_, 0);
}

size_t TDatRecords::At(int index, size_t offset, size_t size) const {
  // The empty test is needed because Count() is 0 with or without a header, so index 0 alone
  // proves nothing. The size test keeps a write from spilling into the next record: 2 bytes at
  // offset 130 of a 131-byte record are refused.
  if (index < 0 || index > Count() || bytes_.empty() || offset + size > format_.RecordSize)
    return std::string::npos;
  return static_cast<size_t>(index) * format_.RecordSize + offset;
}

void TDatRecords::PutU8(int index, size_t offset, uint8_t value) {
  if (const size_t at = At(index, offset, 1); at != std::string::npos)
    TByteWriter(bytes_).PutU8At(at, value);
}

void TDatRecords::PutU16(int index, size_t offset, uint16_t value) {
  if (const size_t at = At(index, offset, 2); at != std::string::npos)
    TByteWriter(bytes_).PutU16At(at, value);
}

void TDatRecords::PutU32(int index, size_t offset, uint32_t value) {
  if (const size_t at = At(index, offset, 4); at != std::string::npos)
    TByteWriter(bytes_).PutU32At(at, value);
}

void TDatRecords::PutText(int index, size_t offset, size_t storage, std::string_view text) {
  // The extra byte is the length byte in front of the characters.
  const size_t at = At(index, offset, storage + 1);
  if (at == std::string::npos) return;
  std::string field;
  TByteWriter(field).PutShortString(text, storage);
  // The field is exactly storage + 1 bytes, so the replacement shifts nothing after it, and its
  // zeros wipe the rest of a longer old text.
  bytes_.replace(at, field.size(), field);
}

std::string DatDuplicateText(std::string_view file, std::string_view what, int record) {
  return std::string("讀"_b5) + std::string(file) + std::string("檔失敗，發現有重複的"_b5) +
         std::string(what) + std::string("，於"_b5) + std::to_string(record) +
         std::string("行，請立刻修正!!!"_b5);
}

std::string DatVersionText(std::string_view file) {
  return std::string(file) + std::string(" 版本不符, 請立刻更新"_b5);
}

std::string DatErrorSuffix(std::string_view file) {
  return std::string(" <讀"_b5) + std::string(file) + std::string("檔錯誤>"_b5);
}

bool ReadDatTable(const TDatFormat& format, std::string_view file, std::string& bytes) {
  switch (ReadDatFile(format, {}, bytes)) {
    case TDatRead::kRead:
      return true;
    case TDatRead::kMissing:
      platform::ShowPlainMessage(std::string(file) + std::string("檔不存在"_b5));
      return false;
    case TDatRead::kTooLarge:
      platform::ShowPlainMessage(std::string(kTooManyRecords) + DatErrorSuffix(file));
      return false;
    case TDatRead::kFailed:
      break;
  }
  // Reached for a file that exists but could not be read.
  platform::ShowPlainMessage(std::string(kReadFailed) + DatErrorSuffix(file));
  return false;
}

bool AcceptDatRecords(TDatRecords& records, std::string_view bytes, std::string_view file,
                      std::string_view versionName) {
  if (!records.Assign(bytes)) {
    platform::ShowPlainMessage(std::string(kTooManyRecords) + DatErrorSuffix(file));
    return false;
  }
  // Must follow Assign, which supplies the header. A file too short for a header has version 0 and
  // is turned down here, as the formats all carry a nonzero version.
  if (records.Version() != records.Format().Version) {
    platform::ShowPlainMessage(DatVersionText(versionName) + DatErrorSuffix(file));
    return false;
  }
  return true;
}

// A zero entry means free, so `value` must not be 0, or a later duplicate of the key would go
// unnoticed. Record indexes from 1 up meet this.
bool EnterDatIndex(std::span<uint16_t> table, uint32_t key, uint16_t value, std::string_view file,
                   std::string_view what, int record) {
  if (key == 0) return true;
  if (key >= table.size()) {
    WriteErrorLog(std::string(file) + " record " + std::to_string(record) + ": " +
                  std::string(what) + " " + std::to_string(key) + " is beyond " +
                  std::to_string(table.size() - 1) + ", not registered");
    // An id out of range costs only its own entry; returning true lets the load go on.
    return true;
  }
  // The record entered first keeps the key.
  if (table[key] != 0) {
    platform::ShowPlainMessage(DatDuplicateText(file, what, record));
    return false;
  }
  table[key] = value;
  return true;
}
