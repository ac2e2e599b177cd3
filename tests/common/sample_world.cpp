/*
 * Sets up the sample world's files and drawing globals, and draws that world into a frame.
 */
#include "common/sample_world.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "characters/DZ_HumManage.h"
#include "datwriters/sample_tables.h"
#include "graphics/draw_target.h"
#include "mapwriters/sample_maps.h"
#include "spritewriters/sprite_writers.h"
#include "ui/ui_frame.h"
#include "world/CY_Map.h"

namespace testing_support {

SampleWorldFiles::SampleWorldFiles(const std::filesystem::path& folder) {
  FrameStamp = 0;
  // The files are written before the archives and the map pack are loaded below.
  EXPECT_TRUE(mapwriters::WriteSampleMaps(folder));
  EXPECT_TRUE(spritewriters::WriteSampleSets(folder));
  EXPECT_TRUE(datwriters::WriteSampleTables(folder));
  CachePicDB = &cache_;
  cache_.LoadArchive("pic\\map.Jmg");
  cache_.LoadArchive("pic\\images_a01.Bmg");
  cache_.LoadArchive("pic\\images_2.Bmg");
  ground_ = TCY_WmgData::Create("Data\\Ground.MMG");
  GroundWmg = ground_.get();
}

SampleWorldFiles::~SampleWorldFiles() {
  // The globals are cleared before the members they point to are destroyed.
  GroundWmg = nullptr;
  CachePicDB = nullptr;
}

void DrawWorld(std::vector<uint16_t>& frame) {
  // Clearing first keeps pixels of an earlier frame from showing where nothing is drawn.
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  const TDrawTarget target = PackedTarget(frame.data(), 800, 600);
  Map->DrawGround(target);
  // The list is rebuilt for each frame before DrawScene.
  g_HumManage->BuildDrawList();
  g_HumManage->DrawScene(target);
}

}  // namespace testing_support
