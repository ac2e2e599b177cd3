// The server's actions of map NPCs (22/8, 22/9): only a pose the NPC's picture set has (the
// next code of its group when the set lacks the code itself), then the event manager lets
// the NPC go.
#include <memory>
#include <string>
#include <vector>

#include "characters/PoseMessages.h"
#include "characters/PoseNeighbours.h"
#include "characters/role_show_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"

namespace npc_action_test {

namespace {

using spritewriters::SpriteFrame;
using spritewriters::SpritePicture;
using testing_support::HexBytes;
using testing_support::Picture;
using testing_support::ScopedGlobal;
using testing_support::SolidFrame;

SpritePicture CodesPicture(std::initializer_list<int> codes) {
  std::vector<std::vector<SpriteFrame>> frames(79);
  for (const int code : codes) frames[size_t(code)].push_back(SolidFrame(8, 8, 40));
  return Picture(frames);
}

class NpcActionTest : public testing_support::RoleShowTest {
 protected:
  NpcActionTest() {
    InstallPoseMessages(connect_);
    PoseNeighbours.RemoveSceneNpc = [this](int index) { released.push_back(index); };
    WriteSet("001", {CodesPicture({}), CodesPicture({8, 12, 26, 27, 47, 49})});
    CreateRoleShows(0, 0);
    auto npc = std::make_unique<TMapNpc>(1501);
    npc->Id = 14002;
    npc->BodyLook = 1;
    npc->ActionCode = 8;
    npc->Frame = 12;
    g_MapNpcs[1] = std::move(npc);
    g_MapNpcs.Count = 1;
  }
  ~NpcActionTest() override {
    g_MapNpcs[1].reset();
    g_MapNpcs.Count = 0;
  }

  TFConnect connect_;
  std::vector<int> released;

 private:
  ScopedGlobal<TPoseNeighbours> neighbours_{PoseNeighbours, TPoseNeighbours{}};
};

TEST_F(NpcActionTest, APoseTheSetHasStartsAndTheEventLetsTheNpcGo) {
  TMapNpc& npc = *g_MapNpcs[1];
  EXPECT_EQ(connect_.RevMessage(22, HexBytes("08 0100 1A")), TDispatch::kHandled);
  EXPECT_EQ(npc.ActionRunning, 1);
  EXPECT_EQ(npc.ActionCode, 26);
  EXPECT_EQ(npc.Frame, 27);
  EXPECT_EQ(released, std::vector<int>{1});
  // With a facing: the action starts at that animation frame.
  connect_.RevMessage(22, HexBytes("09 0100 1A 01"));
  EXPECT_EQ(npc.StartFrameGiven, 1);
  EXPECT_EQ(npc.HeldFrame, 1);
  EXPECT_EQ(released, (std::vector<int>{1, 1}));
}

TEST_F(NpcActionTest, TheNextCodeOfTheGroupStandsInAndAPoseNoneHasIsIgnored) {
  TMapNpc& npc = *g_MapNpcs[1];
  connect_.RevMessage(22, HexBytes("08 0100 2E"));
  EXPECT_EQ(npc.ActionCode, 47);
  npc.ActionRunning = 0;
  connect_.RevMessage(22, HexBytes("08 0100 36"));
  connect_.RevMessage(22, HexBytes("09 0100 1E 00"));
  EXPECT_EQ(npc.ActionRunning, 0);
  EXPECT_EQ(released, std::vector<int>{1});
}

}  // namespace

}  // namespace npc_action_test
