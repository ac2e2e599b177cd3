/*
 * Parses a pack's directory from the end of the file and serves members by name. The last two
 * bytes give the entry count, the count gives the directory's length, and that gives where member
 * data must end. Entries that pass the range check go into a vector in file order, beside an index
 * of lower-cased names that the lookups use. The member reader borrows such a directory but opens
 * the pack itself, and seeks afresh for each member.
 */
#include "graphics/CY_WMG.h"

#include <fstream>

#include "graphics/pic_support.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace {

constexpr std::string_view kBadFormat = " 檔案格式錯誤"_b5;
// A directory entry: the name field, then the member's offset and size.
static_assert(TCY_WmgData::kEntrySize == 1 + TCY_WmgData::kNameStorage + 4 + 4);

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<TCY_WmgData> TCY_WmgData::Create(std::string_view path, std::string* error) {
  std::filesystem::path file = pic::FindGameFile(path);
  std::ifstream in;
  if (!file.empty()) in.open(file, std::ios::binary);
  if (!in) {
    SetError(error, std::string(pic::kTextFileNotFound) + std::string(path));
    return nullptr;
  }
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    SetError(error, std::string(pic::kTextFileNotFound) + std::string(path));
    return nullptr;
  }
  return FromStream(in, size, path, error);
}

std::unique_ptr<TCY_WmgData> TCY_WmgData::FromStream(std::istream& in, uint64_t fileSize,
                                                     std::string_view label, std::string* error) {
  auto bad = [&]() -> std::unique_ptr<TCY_WmgData> {
    SetError(error, std::string(label) + std::string(kBadFormat));
    return nullptr;
  };
  // Below 2 bytes the unsigned subtraction for the seek would wrap round to a huge offset.
  if (fileSize < 2) return bad();
  char countBytes[2];
  in.seekg(static_cast<std::streamoff>(fileSize - 2));
  if (!in.read(countBytes, 2)) return bad();
  const uint64_t count = TByteReader(std::string_view(countBytes, 2)).U16();
  const uint64_t directorySize = count * kEntrySize;
  // Three entries take 87 bytes, so with the count such a file needs at least 89; a smaller one is
  // refused before dataEnd could wrap.
  if (directorySize + 2 > fileSize) return bad();
  const uint64_t dataEnd = fileSize - 2 - directorySize;

  std::string directory(directorySize, '\0');
  in.seekg(static_cast<std::streamoff>(dataEnd));
  // A count of 0 skips the read and gives an empty pack, not an error.
  if (directorySize && !in.read(directory.data(), static_cast<std::streamsize>(directorySize))) {
    return bad();
  }

  auto pack = std::make_unique<TCY_WmgData>();
  pack->entries_.reserve(count);
  TByteReader reader(directory);
  for (uint64_t i = 0; i < count; ++i) {
    // A braced list reads its fields in order: name, offset, size.
    TCY_WmgEntry entry{std::string(reader.ShortString(kNameStorage)), reader.U32(), reader.U32()};
    // Summed in 64 bits, since two 32-bit values could wrap and slip past the test; a member
    // ending exactly at dataEnd passes.
    if (uint64_t{entry.offset} + entry.size > dataEnd) {
      PicLog(std::string(label) + ": member " + entry.name + " lies outside the pack, skipped");
      continue;
    }
    // emplace leaves a name already there alone, so the first of two equal names wins. The index
    // is the vector's size before the push, so this line must come first.
    pack->byLowerName_.emplace(pic::AsciiLowerCopy(entry.name), pack->entries_.size());
    pack->entries_.push_back(std::move(entry));
  }
  return pack;
}

const TCY_WmgEntry* TCY_WmgData::Find(std::string_view name) const {
  auto it = byLowerName_.find(pic::AsciiLowerCopy(name));
  return it == byLowerName_.end() ? nullptr : &entries_[it->second];
}

// A member at the very start has offset 0 too; HasFile tells it from an absent one.
uint32_t TCY_WmgData::GetOffset(std::string_view name) const {
  const TCY_WmgEntry* entry = Find(name);
  return entry ? entry->offset : 0;
}

uint32_t TCY_WmgData::GetSize(std::string_view name) const {
  const TCY_WmgEntry* entry = Find(name);
  return entry ? entry->size : 0;
}

bool TCY_WmgData::HasFile(std::string_view name) const {
  return Find(name) != nullptr;
}

TCY_WmgFile::TCY_WmgFile(const TCY_WmgData& directory, std::string_view path)
    : directory_(directory) {
  const std::filesystem::path file = pic::FindGameFile(path);
  if (!file.empty()) file_.open(file, std::ios::binary);
}

bool TCY_WmgFile::ReadMember(std::string_view name, std::string& bytes) {
  bytes.clear();
  if (!file_.is_open() || !directory_.HasFile(name)) return false;
  // A short read leaves the fail flag set, and later reads would fail until it is cleared.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(directory_.GetOffset(name)));
  bytes.resize(directory_.GetSize(name));
  // The directory was checked against the file's size when it was read; a file changed
  // since then gives a short read, which counts as no member.
  if (!file_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    bytes.clear();
    return false;
  }
  return true;
}
