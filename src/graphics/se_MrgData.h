#pragma once
// Picture archives (.bMg BMP, .jMg JPEG, .TMg TGA): a 16-bit entry count, a directory of
// 32-byte entries, then the member files. `TSe_MrgData` keeps its archive open and copies a
// member out on request; `TMrgDataList` is an ordered list of archives of one kind in which
// the last appended archive wins. List files (.BLs, .JLs, .TLs) name many pictures at once.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TMrgKind : int { kMrgBmp = 0, kMrgJpg = 1, kMrgTga = 2 };

struct TSe_MrgEntry {
  std::string name;  // up to 23 bytes, with the member's extension
  uint32_t offset = 0;
  uint32_t size = 0;
};

class TSe_MrgData {
 public:
  static constexpr size_t kEntrySize = 32;
  static constexpr size_t kNameStorage = 23;

  // Opens the archive at a game path and reads its directory; the kind comes from the
  // extension (".bMg" 0, ".jMg" 1, ".TMg" 2, anything else 0). Null, with a log line, when
  // the file cannot be opened or its directory runs past its end; entries whose data lies
  // outside the file are left out with a log line each.
  static std::unique_ptr<TSe_MrgData> Create(std::string_view path);
  // The same over a given stream of `fileSize` bytes.
  static std::unique_ptr<TSe_MrgData> FromStream(std::unique_ptr<std::istream> in,
                                                 uint64_t fileSize, int kind,
                                                 std::string_view label);

  // Copies the member `name` + the kind's extension (any case) into `stream`; false when
  // absent or unreadable.
  bool FindMember(std::string_view name, std::string& stream);

  int Kind() const { return kind_; }
  const std::vector<TSe_MrgEntry>& Entries() const { return entries_; }

 private:
  std::unique_ptr<std::istream> in_;
  std::vector<TSe_MrgEntry> entries_;
  std::map<std::string, size_t> byLowerName_;  // sorted; first entry of each name
  int kind_ = kMrgBmp;
};

// The kind an archive's extension names: 0, 1, 2, or -1 for none of them.
int MrgKindOfArchive(std::string_view path);
// The kind a list file's extension names (".BLs", ".JLs", ".TLs"), or -1.
int MrgKindOfList(std::string_view path);
// The member extension of a kind (".bmp", ".jpg", ".tga").
std::string_view MrgMemberExtension(int kind);

class TMrgDataList {
 public:
  // Opens the archive and appends it; false (logged) when it cannot be read.
  bool AddArchive(std::string_view path);
  // Asks the archives from the last appended to the first; the first hit wins.
  bool FindMember(std::string_view name, std::string& stream);
  size_t Count() const { return items_.size(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TSe_MrgData>> items_;
};

// Parses a list file: line 1 any text, line 2 a decimal number (else the whole file is
// refused), every further non-empty line a picture name. Lines end in CR LF, CR or LF.
bool ParseMrgList(std::string_view bytes, std::vector<std::string>& names);
