// The world frame after the demo server's scene on loopback: the sample town drawn with the
// scene's figures standing at their points, against a committed digest; before the scene is
// shown (5/4) the figures are listed but not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "datwriters/sample_tables.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "mapwriters/sample_maps.h"
#include "quests/SceneLinks.h"
#include "scene_fixture.h"
#include "spritewriters/sprite_writers.h"
#include "ui/ui_frame.h"
#include "world/AC_Npc.h"

namespace {

using testing_support::ExpectGoldenFrame;
using testing_support::SceneDemoTest;

class SceneGoldenTest : public SceneDemoTest {
 protected:
  SceneGoldenTest() : frame_(size_t{800} * 600, 0) {
    FrameStamp = 0;
    EXPECT_TRUE(mapwriters::WriteSampleMaps(folder_.path()));
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder_.path()));
    EXPECT_TRUE(datwriters::WriteSampleTables(folder_.path()));
    CachePicDB = &cache_;
    cache_.LoadArchive("pic\\map.Jmg");
    cache_.LoadArchive("pic\\images_a01.Bmg");
    cache_.LoadArchive("pic\\images_2.Bmg");
    groundPack_ = TCY_WmgData::Create("Data\\Ground.MMG");
    GroundWmg = groundPack_.get();
    sampleScenes_.Templates = nullptr;
    EXPECT_TRUE(sampleScenes_.ReadFile());
    FSceneData = &sampleScenes_;
    npcs_.ReadFile();
    FNpc = &npcs_;
    items_.LoadFromFile();
    FItem = &items_;
    InstallSceneLinks();
    // The manager again, now that its shadow pictures can be found.
    FreeHumManage();
    CreateHumManage();
    CreateRoleShows(0, 0);
  }
  ~SceneGoldenTest() override {
    FreeRoleShows();
    FItem = nullptr;
    FNpc = nullptr;
    CachePicDB = nullptr;
  }

  // The world as the frame draws it: the ground, then the scene by depth.
  void DrawWorld() {
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    const TDrawTarget target = PackedTarget(frame_.data(), 800, 600);
    Map->DrawGround(target);
    g_HumManage->BuildDrawList();
    g_HumManage->DrawScene(target);
  }

  TSe_CachePicDB cache_;
  TFSceneData sampleScenes_;
  TFNpc npcs_;
  TFItem items_;
  std::vector<uint16_t> frame_;
};

TEST_F(SceneGoldenTest, TheDemoSceneStandsAtItsPoints) {
  EnterDemoWorld();
  peer.Stop();
  EXPECT_TRUE(peer.Finish());
  ASSERT_EQ(g_HumManage->FigureCount, 8);
  EXPECT_NE(SceneHuman(1)->Equip[2].ItemId, 0) << "worn items from the item table";

  g_HumManage->SceneReady = 0;
  DrawWorld();
  const std::vector<uint16_t> unshown = frame_;
  g_HumManage->SceneReady = 1;
  DrawWorld();
  EXPECT_NE(unshown, frame_) << "the figures show once the scene is shown";
  ExpectGoldenFrame(frame_, "demo_scene", 0x4e7a2a0a14047922);
}

}  // namespace
