#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the test ends; optionally installed as the program folder for its lifetime.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(bool asProgramFolder = false);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `relative` (made with '/' separators), creating folders as needed; a
  // file already there is replaced by a new one, not written through.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  // The whole content of `relative`, or an empty string when it does not exist.
  std::string Read(std::string_view relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previousProgramFolder_;
  bool asProgramFolder_;
};

// Bytes from a hex text such as "6A DA 9F" (blanks ignored), for comparing wire and file bytes.
std::string HexBytes(std::string_view hex);
// The reverse, upper case with blanks, for readable failure messages.
std::string ToHex(std::string_view bytes);

}  // namespace testing_support
