// The scene change through the event manager and the item table as the program ties them.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "event_fixture.h"
#include "peer/SceneMessageWriters.h"
#include "quests/SceneLinks.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"

namespace scene_links_test {

namespace {

using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;

// Sets up a client in scene 10001 with a second scene to go to. A scene change message enters
// through the connection, and the installed links carry it on to the event manager, the map and
// the player, whose states the tests then compare.
class SceneLinksTest : public EventTest {
 protected:
  SceneLinksTest() {
    InstallSceneLinks();
    InstallSceneMessages(connect_);
    connect_.SetContext(TMessageContext().SetCtrl(&ctrl_).SetMemo(&memo_));
    // Two NPCs here and none in the other scenes, so a RoleCount of 2 can only come from scene
    // 10002.
    TRE_Scene field = NewScene();
    AddNpc(field, kPlainNpc, 1, 100, 100);
    AddNpc(field, kPlainNpc, 1, 140, 100);
    MakeManager({Member(10001, NewScene()), Member(10002, field),
                 Member(TEventManage::kFallbackFile, NewScene())});
    g_Player->Id = 5000;
    g_Player->SceneId = 10001;
    MapPlayer.SetScene(10001);
  }
  ~SceneLinksTest() override {
    // The links are globals that outlast the fixture, so they are emptied for the next test.
    SceneNeighbours = TSceneNeighbours{};
    WorldItemFacts = TWorldItemFacts{};
  }

  TFCtrl ctrl_;
  TDebugMemo memo_;
};

TEST_F(SceneLinksTest, TheOwnSceneChangeEntersTheEventManagersScene) {
  manage_->SceneFlags = {1, 1, 1, 1, 1};
  // The pair {7, 4} puts the value 7 at index 4 of the scene flags. The ones set above must all be
  // gone afterwards.
  const std::string change = peer::SceneChangeMessage(5000, 10002, 300, 200, 0, 0, {{7, 4}});
  // The message's first byte is its number, which RevMessage takes as a separate argument, so it
  // is cut off.
  ASSERT_EQ(connect_.RevMessage(12, std::string_view(change).substr(1)), TDispatch::kHandled);
  EXPECT_EQ(manage_->ArrivalScene, 10002);
  EXPECT_EQ(manage_->ArrivalPending, 0) << "the hold ends with the arrival";
  EXPECT_EQ(MapPlayer.SceneId(), 10002);
  EXPECT_EQ(g_Player->SceneId, 10002) << "the player's own scene id follows the map's";
  EXPECT_EQ(g_Player->PosX, 300);
  EXPECT_EQ(manage_->RoleCount, 2) << "the destination's events";
  EXPECT_EQ(manage_->SceneFlags, (std::array<uint8_t, 5>{0, 0, 0, 0, 7}));
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x0C\x01", 2)});
  EXPECT_EQ(ctrl_.HoldDispatch, 0);
}

TEST_F(SceneLinksTest, WithoutTheEventManagerTheArrivalStillEndsTheHold) {
  EventManage = nullptr;
  const std::string change = peer::SceneChangeMessage(5000, 10002, 300, 200, 0, 0);
  ASSERT_EQ(connect_.RevMessage(12, std::string_view(change).substr(1)), TDispatch::kHandled);
  EXPECT_EQ(ctrl_.HoldDispatch, 0);
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x0C\x01", 2)});
  // The global points at the fixture's manager again before teardown.
  EventManage = manage_.get();
}

TEST_F(SceneLinksTest, WornItemsAreKnownByTheItemTable) {
  EXPECT_EQ(WorldItemFacts.EquipSlot(4321), 255) << "no item table";
  EXPECT_EQ(WorldItemFacts.Looks(4321, 1), (std::array<uint32_t, 4>{}));
}

}  // namespace

}  // namespace scene_links_test
