/*
 * A function-local static ties the folder to the process: the first call creates it, and later
 * calls only set the same path again.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace {

// A folder in the temporary folder with an empty Data folder, removed when the program ends.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "client-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so root_ is taken from pattern only afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ / "Data");
  }
  ~TScratchFolder() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace

void UseScratchProgramFolder() {
  // Destroyed at normal exit only; a trap or abort leaves the folder on disk.
  static const TScratchFolder folder;
  platform::SetProgramFolder(folder.root());
}
