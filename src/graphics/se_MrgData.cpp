/*
 * Opens picture archives, finds their members by name and parses text lists of picture names.
 * Opening reads the directory into memory but no member data; the stream is then kept, and a
 * lookup seeks in it and copies the bytes out. Lookups therefore move a shared read position, so
 * two of them must not run at once on one archive. The kind fixed at opening decides which
 * extension a lookup appends, so callers pass names without one.
 */
#include "graphics/se_MrgData.h"

#include <cctype>
#include <fstream>

#include "graphics/pic_support.h"
#include "support/ByteStream.h"

// A directory entry: the name field, then the member's offset and size.
static_assert(TSe_MrgData::kEntrySize == 1 + TSe_MrgData::kNameStorage + 4 + 4);

std::unique_ptr<TSe_MrgData> TSe_MrgData::Create(std::string_view path) {
  std::filesystem::path file = pic::FindGameFile(path);
  auto in = std::make_unique<std::ifstream>();
  if (!file.empty()) in->open(file, std::ios::binary);
  std::error_code ec;
  // The overload with an error code reports a failure in `ec`; the plain one would throw.
  uint64_t size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
  if (!*in || ec) {
    PicLog(std::string(path) + ": archive cannot be opened");
    return nullptr;
  }
  int kind = MrgKindOfArchive(path);
  return FromStream(std::move(in), size, kind < 0 ? kMrgBmp : kind, path);
}

std::unique_ptr<TSe_MrgData> TSe_MrgData::FromStream(std::unique_ptr<std::istream> in,
                                                     uint64_t fileSize, int kind,
                                                     std::string_view label) {
  char countBytes[2];
  if (fileSize < 2 || !in->read(countBytes, 2)) {
    PicLog(std::string(label) + ": archive too short");
    return nullptr;
  }
  const uint64_t count = TByteReader(std::string_view(countBytes, 2)).U16();
  // A 16-bit count limits the directory to 65535 * 32 = 2097120 bytes, so it can be allocated
  // before its size is checked against the file.
  const uint64_t directorySize = count * kEntrySize;
  std::string directory(directorySize, '\0');
  if (2 + directorySize > fileSize ||
      (directorySize && !in->read(directory.data(), static_cast<std::streamsize>(directorySize)))) {
    PicLog(std::string(label) + ": archive directory runs past the end of the file");
    return nullptr;
  }

  auto archive = std::unique_ptr<TSe_MrgData>(new TSe_MrgData());
  archive->kind_ = kind;
  archive->entries_.reserve(count);
  TByteReader reader(directory);
  for (uint64_t i = 0; i < count; ++i) {
    // A braced list reads its fields in order: name, offset, size.
    TSe_MrgEntry entry{std::string(reader.ShortString(kNameStorage)), reader.U32(), reader.U32()};
    // The sum is made in 64 bits because two 32-bit values could wrap: offset 0xFFFFFFF0 plus size
    // 0x20 would become 0x10 and pass.
    if (uint64_t{entry.offset} + entry.size > fileSize) {
      PicLog(std::string(label) + ": member " + entry.name + " lies outside the archive, skipped");
      continue;
    }
    // The index is the current length of `entries_`, so this must come before the push; skipped
    // members use up no index. `emplace` leaves an existing key alone, which lets the first of two
    // equal names win.
    archive->byLowerName_.emplace(pic::AsciiLowerCopy(entry.name), archive->entries_.size());
    archive->entries_.push_back(std::move(entry));
  }
  archive->in_ = std::move(in);
  return archive;
}

bool TSe_MrgData::FindMember(std::string_view name, std::string& stream) {
  std::string key = pic::AsciiLowerCopy(name);
  key += MrgMemberExtension(kind_);
  auto it = byLowerName_.find(key);
  if (it == byLowerName_.end()) return false;
  const TSe_MrgEntry& entry = entries_[it->second];
  // A failed read leaves the stream's fail bit set, and every later seek and read would then fail
  // too.
  in_->clear();
  in_->seekg(static_cast<std::streamoff>(entry.offset));
  stream.resize(entry.size);
  if (entry.size && !in_->read(stream.data(), entry.size)) {
    stream.clear();
    return false;
  }
  return true;
}

namespace {

// The position in `extensions` is returned as the kind, so the tables passed in must keep the
// order of `TMrgKind`.
int KindByExtension(std::string_view path, const char* const (&extensions)[3]) {
  std::string_view ext = pic::Extension(path);
  for (int kind = 0; kind < 3; ++kind) {
    if (pic::EqualsNoCase(ext, extensions[kind])) return kind;
  }
  return -1;
}

}  // namespace

int MrgKindOfArchive(std::string_view path) {
  static const char* const kExtensions[3] = {".bmg", ".jmg", ".tmg"};
  return KindByExtension(path, kExtensions);
}

int MrgKindOfList(std::string_view path) {
  static const char* const kExtensions[3] = {".bls", ".jls", ".tls"};
  return KindByExtension(path, kExtensions);
}

std::string_view MrgMemberExtension(int kind) {
  switch (kind) {
    case kMrgJpg:
      return ".jpg";
    case kMrgTga:
      return ".tga";
    default:
      return ".bmp";
  }
}

bool TMrgDataList::AddArchive(std::string_view path) {
  auto archive = TSe_MrgData::Create(path);
  if (!archive) return false;
  items_.push_back(std::move(archive));
  return true;
}

bool TMrgDataList::FindMember(std::string_view name, std::string& stream) {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // An archive that has the member but cannot read it also answers false, so the search goes on
    // to the older ones.
    if ((*it)->FindMember(name, stream)) return true;
  }
  return false;
}

namespace {

// A decimal number as the list's second line holds it: blanks around, an optional sign.
bool IsDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == digits) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size();
}

}  // namespace

// Empty lines count towards the line number, so an empty second line refuses the file. The number
// is only checked for its form, not compared with the names found. A file with fewer than two
// lines is refused as well.
bool ParseMrgList(std::string_view bytes, std::vector<std::string>& names) {
  names.clear();
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    // Taking at most one CR and then one LF makes CR LF a single line end, while LF LF still gives
    // an empty line between.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    ++lineNumber;
    if (lineNumber == 2 && !IsDecimal(line)) {
      names.clear();
      return false;
    }
    if (lineNumber > 2 && !line.empty()) names.emplace_back(line);
  }
  return lineNumber >= 2;
}
