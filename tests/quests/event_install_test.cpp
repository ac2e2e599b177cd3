// What the event manager's installation puts in place: its creation entry, the map's floor
// states, the controller's scene-entry steps and the trigger check of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "event_fixture.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Reset.h"

namespace event_install_test {

namespace {

using testing_support::AddDoor;
using testing_support::AddEvent;
using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;

class EventInstallTest : public EventTest {
 protected:
  EventInstallTest() {
    ClearCreationEntries();
    FlowSteps.EnterScene.Clear();
    TRE_Scene scene = NewScene();
    AddNpc(scene, kPlainNpc, 1, 100, 100);
    AddEvent(scene, 0);
    AddDoor(scene, 1, 1, 2, 2, 1);
    WriteData("Eve.Emg",
              eventwriters::MakeEveArchive({Member(10001, scene), Member(12003, NewScene())}));
    InstallEventManage();
    CreateTableEntries(36, 36);
  }
  ~EventInstallTest() override {
    FreeTableEntries();
    ClearCreationEntries();
    FlowSteps.EnterScene.Clear();
    MapNeighbours.FloorState = {};
  }
};

TEST_F(EventInstallTest, CreationEntryAndFloorStates) {
  ASSERT_NE(EventManage, nullptr);
  EXPECT_EQ(EventManage->FindMember("10001"), 1);
  EventManage->FloorStates[3] = 7;
  EXPECT_EQ(NeighbourFloorState(3), 7);
  EXPECT_EQ(NeighbourFloorState(9), 0);
  FreeTableEntries();
  EXPECT_EQ(EventManage, nullptr);
  EXPECT_EQ(NeighbourFloorState(3), 0);
}

TEST_F(EventInstallTest, SceneEntrySteps) {
  dupMis_.AddTemplate(10001, 1);
  MapPlayer.SetScene(61505);
  EventManage->SceneFlags = {1, 1, 1, 1, 1};
  EventManage->CurrentEventText = "old";
  EventManage->CurrentEventCounter = 4;
  Map->ViewX = 50;
  FlowSteps.EnterScene.Run([](TEnterSceneStep) {});
  EXPECT_EQ(EventManage->SceneFlags, (std::array<uint8_t, 5>{}));
  EXPECT_NE(Logged().find("LoadMap: no entry 10001.Map"), std::string::npos) << Logged();
  EXPECT_EQ(Map->ViewX, 0);
  EXPECT_EQ(EventManage->RoleCount, 1);
  EXPECT_EQ(EventManage->ArrivalScene, 61505);
  EXPECT_EQ(EventManage->CurrentEventText, "");
  EXPECT_EQ(EventManage->CurrentEventCounter, 0);
}

// A client reset in the middle of an event's film: the film's lock on input and on the
// event's steps must not hold the next log-in's game.
TEST_F(EventInstallTest, AClientResetMidFilmLiftsTheFilmLock) {
  testing_support::ScopedGlobal<TFlowSteps<TResetStep>> steps(ResetSteps);
  ResetSteps.Clear();
  InstallEventManage();
  TFCtrl ctrl;
  testing_support::ScopedGlobal<TFCtrl*> current(FCtrl, &ctrl);
  for (const uint8_t mode : {1, 4}) {
    ctrl.MovieMode = mode;
    EventManage->InEvent = EventManage->EventBusy = 1;
    ResetSteps.Run([](TResetStep) {}, [](TResetStep) { return true; });
    EXPECT_EQ(ctrl.MovieMode, 0) << int(mode);
    EXPECT_EQ(EventManage->InEvent, 0);
  }
}

// The music an event chose is the event's: after a client reset the next log-in's scenes
// play their own.
TEST_F(EventInstallTest, AClientResetDropsTheEventsMusic) {
  testing_support::ScopedGlobal<TFlowSteps<TResetStep>> steps(ResetSteps);
  ResetSteps.Clear();
  InstallEventManage();
  EventManage->EventMusic = "BGM0014";
  ResetSteps.Run([](TResetStep) {}, [](TResetStep) { return true; });
  EXPECT_EQ(EventManage->EventMusic, "");
}

TEST_F(EventInstallTest, TheFrameChecksTheTriggers) {
  TFrameLoop frame;
  AddEventFramePhases(frame);
  MapPlayer.SetScene(10001);
  EventManage->LoadSceneEvents();
  g_Player->PosX = g_Player->PosY = 10;
  g_Player->VehicleSeat = 2;
  frame.Run(TFramePhase::kLateSteps, TFramePhase::kLateSteps);
  bool topUp = true;
  EventNeighbours.TopUpShown = [&] { return topUp; };
  g_Player->VehicleSeat = 0;
  frame.Run(TFramePhase::kLateSteps, TFramePhase::kLateSteps);
  EXPECT_TRUE(sent.empty());
  topUp = false;
  frame.Run(TFramePhase::kLateSteps, TFramePhase::kLateSteps);
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace

}  // namespace event_install_test
