#pragma once
// The sample game folder's maps, sprite sets and tables written into a program folder,
// with the picture archives and the map pack the town is drawn from installed
// (`CachePicDB`, `GroundWmg`) for as long as the object lives.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/CY_WMG.h"
#include "graphics/se_BmpCacheAndDraw.h"

namespace testing_support {

class SampleWorldFiles {
 public:
  explicit SampleWorldFiles(const std::filesystem::path& folder);
  ~SampleWorldFiles();
  SampleWorldFiles(const SampleWorldFiles&) = delete;
  SampleWorldFiles& operator=(const SampleWorldFiles&) = delete;

 private:
  TSe_CachePicDB cache_;
  std::unique_ptr<TCY_WmgData> ground_;
};

// The world into an 800 x 600 frame as the game frame draws it: the ground, then the
// scene by depth.
void DrawWorld(std::vector<uint16_t>& frame);

}  // namespace testing_support
