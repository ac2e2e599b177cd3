#include "common/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/files.h"

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(bool asProgramFolder) : asProgramFolder_(asProgramFolder) {
  std::string pattern = (fs::temp_directory_path() / "client-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (asProgramFolder_) {
    previousProgramFolder_ = platform::ProgramFolder();
    platform::SetProgramFolder(path_);
  }
}

TempFolder::~TempFolder() {
  if (asProgramFolder_) platform::SetProgramFolder(previousProgramFolder_);
  std::error_code ec;
  // Give back write permission that a test may have taken away, then remove everything.
  // A link is left alone: changing its permissions would change what it points to.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  fs::path file = path_ / fs::path(std::string(relative));
  fs::create_directories(file.parent_path());
  // A new file in the old one's place, never a write through it: a copied sample folder's
  // pictures are links to one shared copy (common/shared_sample_folder.h).
  std::error_code ec;
  fs::remove(file, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempFolder::Read(std::string_view relative) const {
  std::ifstream in(path_ / fs::path(std::string(relative)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HexBytes(std::string_view hex) {
  std::string out;
  int pending = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    if (pending < 0) {
      pending = v;
    } else {
      out.push_back(static_cast<char>(pending * 16 + v));
      pending = -1;
    }
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace testing_support
