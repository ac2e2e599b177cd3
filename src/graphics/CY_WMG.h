#pragma once
// Pack files (the map pack, the ground-animation pack, the voice packs): member data first,
// then a directory of 29-byte entries, then a 16-bit entry count in the last two bytes.
// `TCY_WmgData` reads the directory and answers where a member lies; callers open the pack
// themselves and read the member's bytes.
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TCY_WmgEntry {
  std::string name;  // up to 20 bytes
  uint32_t offset = 0;
  uint32_t size = 0;
};

class TCY_WmgData {
 public:
  static constexpr size_t kEntrySize = 29;
  static constexpr size_t kNameStorage = 20;

  // Reads the directory of the pack at a game path. A missing file, or one whose count
  // runs past its start, gives null and a player-readable reason in `error`; entries whose
  // data would lie outside the member area are left out with one log line each.
  static std::unique_ptr<TCY_WmgData> Create(std::string_view path, std::string* error = nullptr);
  // The same from an open stream of `fileSize` bytes (`label` names it in log lines).
  static std::unique_ptr<TCY_WmgData> FromStream(std::istream& in, uint64_t fileSize,
                                                 std::string_view label,
                                                 std::string* error = nullptr);

  // Start offset of the first member of that name (any case); 0 when absent.
  uint32_t GetOffset(std::string_view name) const;
  uint32_t GetSize(std::string_view name) const;
  bool HasFile(std::string_view name) const;

  // Names in directory order, bad entries left out.
  const std::vector<TCY_WmgEntry>& Entries() const { return entries_; }

 private:
  const TCY_WmgEntry* Find(std::string_view name) const;

  std::vector<TCY_WmgEntry> entries_;
  std::unordered_map<std::string, size_t> byLowerName_;  // first entry of each name
};

// A pack file opened once for reading many of its members by name (a map load reads its
// entry and then every ground object's description).
class TCY_WmgFile {
 public:
  // Opens the pack at a game path; `directory` must outlive this object.
  TCY_WmgFile(const TCY_WmgData& directory, std::string_view path);

  bool IsOpen() const { return file_.is_open(); }
  // The bytes of the first member of that name (any case). False, with `bytes` empty, when
  // the pack is not open, has no such member, or the member cannot be read whole.
  bool ReadMember(std::string_view name, std::string& bytes);

 private:
  const TCY_WmgData& directory_;
  std::ifstream file_;
};
