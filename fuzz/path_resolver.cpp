// The path resolver over arbitrary relative names (as data files and settings carry them)
// in a program folder with case variants, double-byte names whose second byte is '\',
// links that stay inside, links that leave it and a dangling one. Whatever the name, a
// resolved path stays inside the folder, and a path for writing goes through no link.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

class Folders {
 public:
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "client-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    program_ = root_ / "game";
    for (const char* folder : {"Data", "data", "DATA/sub", "\xB3\x5C", "\xB3\x5C/\xA5\x5C"}) {
      fs::create_directories(program_ / folder);
    }
    for (const char* file : {"Data/Item.Dat", "data/Npc.Dat", "\xB3\x5C/\xA4\x61.txt"}) {
      std::ofstream(program_ / file) << "x";
    }
    fs::create_directories(root_ / "outside");
    fs::create_directory_symlink("Data", program_ / "inside");
    fs::create_directory_symlink(root_ / "outside", program_ / "ErrorLog");
    fs::create_symlink(root_ / "outside" / "none", program_ / "data" / "dangling");
    fs::create_directory_symlink("..", program_ / "up");
    real_ = fs::canonical(program_);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& program() const { return program_; }
  const fs::path& real() const { return real_; }

 private:
  fs::path root_, program_, real_;
};

bool Within(const fs::path& path, const fs::path& folder) {
  auto f = folder.begin();
  for (auto p = path.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  for (const auto access : {platform::PathAccess::kRead, platform::PathAccess::kWrite}) {
    const platform::ResolvedPath resolved = platform::ResolvePath(folders.program(), name, access);
    if (resolved.status == platform::PathStatus::kRefused) continue;
    if (!Within(resolved.path, folders.program())) std::abort();
    std::error_code ec;
    // A name too long for the system cannot be looked at, nor made.
    const fs::path real = fs::weakly_canonical(resolved.path, ec);
    if (!ec && !Within(real, folders.real())) std::abort();
    if (access == platform::PathAccess::kWrite) {
      fs::path current = folders.program();
      for (const fs::path& part : resolved.path.lexically_relative(folders.program())) {
        current /= part;
        if (fs::is_symlink(fs::symlink_status(current, ec))) std::abort();
      }
    }
  }
  return 0;
}
