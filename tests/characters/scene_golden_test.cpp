// The world frame after the demo server's scene on loopback: the sample town drawn with the
// scene's figures standing at their points, against a committed digest; before the scene is
// shown (5/4) the figures are listed but not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "common/sample_world.h"
#include "items/AC_Item.h"
#include "quests/SceneLinks.h"
#include "scene_fixture.h"
#include "world/AC_Npc.h"

namespace scene_golden_test {

namespace {

using testing_support::ExpectGoldenFrame;
using testing_support::SampleWorldFiles;
using testing_support::SceneDemoTest;

class SceneGoldenTest : public SceneDemoTest {
 protected:
  SceneGoldenTest() : sample_(folder_.path()), frame_(size_t{800} * 600, 0) {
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
  }

  void DrawWorld() { testing_support::DrawWorld(frame_); }

  SampleWorldFiles sample_;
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

}  // namespace scene_golden_test
