// The demo server's scene rules on loopback: the role entered, the own player, its answer,
// the scene shown, the others of every body type and the game screen.
#include <gtest/gtest.h>

#include <string>

#include "scene_fixture.h"

namespace scene_demo_test {

namespace {

using testing_support::kTown;
using testing_support::SceneDemoTest;

TEST_F(SceneDemoTest, TheRoleEntersTheTownWithOthersAround) {
  EnterDemoWorld();
  // Walk reports are taken and answered by nothing.
  for (int i = 0; i < 5; ++i)
    transport.CY_AddSedQueue(std::string("\x06\x01\x04\x9A\x01\x31\x01\x05\x07", 9));
  RunUntil([this] { return transport.SedQueue.empty(); });

  EXPECT_EQ(g_Player->Id, 500001);
  EXPECT_EQ(g_Player->SceneId, kTown);
  EXPECT_EQ(g_Player->PosX, 800);
  EXPECT_EQ(g_HumManage->SceneReady, 1);
  ASSERT_EQ(g_HumManage->FigureCount, 8);
  for (int slot = 1; slot <= 8; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    ASSERT_NE(figure, nullptr) << slot;
    EXPECT_EQ(figure->BodyType, (figure->Id - 600001) / 2 + 1) << slot;
    EXPECT_EQ(figure->PosX, 800 - 160 + 40 * (figure->Id - 600001)) << slot;
    EXPECT_EQ(figure->PosY, figure->Id % 2 == 1 ? 520 : 680) << slot;
  }
  peer.Stop();
  EXPECT_TRUE(peer.Finish());
}

}  // namespace

}  // namespace scene_demo_test
