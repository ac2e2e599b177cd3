#pragma once
// The sample folder's figure sets and the windows' portrait sets, written into a test's program
// folder and loaded for the preview figures a window draws; freed at the end of the test
// whatever it asserts.
#include <filesystem>
#include <string>

#include "characters/DZ_RoleShows.h"
#include "samplefolder/sample_folder.h"
#include "spritewriters/sprite_writers.h"

namespace guild_testing {

class TFigureSets {
 public:
  explicit TFigureSets(const std::filesystem::path& folder) {
    Written = samplefolder::WriteRoleScreenFiles({folder, {}, {}}, &Error) &&
              spritewriters::WriteSampleSets(folder);
    CreateRoleShows(0, 0);
  }
  ~TFigureSets() { FreeRoleShows(); }
  TFigureSets(const TFigureSets&) = delete;
  TFigureSets& operator=(const TFigureSets&) = delete;

  bool Written = false;
  std::string Error;
};

}  // namespace guild_testing
