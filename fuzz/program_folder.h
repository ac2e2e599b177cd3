#pragma once
// A program folder of a fuzz target's own in the temporary folder.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"

// A program folder of the target's own in the temporary folder (error log, data files),
// removed when the program ends.
class TFuzzProgramFolder {
 public:
  TFuzzProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "client-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ / "Data");
    platform::SetProgramFolder(root_);
  }
  ~TFuzzProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TFuzzProgramFolder(const TFuzzProgramFolder&) = delete;
  TFuzzProgramFolder& operator=(const TFuzzProgramFolder&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
