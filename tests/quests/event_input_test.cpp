// The event manager on the player's input: the main form's world press reaches the zones and,
// while an event runs, continues it; the figure click's talk reaches the clicked NPC; a scene
// arrival holds the player's walking; the show-all switch reaches the figures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "event_fixture.h"
#include "platform/display.h"
#include "quests/EventInput.h"
#include "quests/SceneLinks.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "ui/Se_HInput.h"

namespace event_input_test {

namespace {

using testing_support::AddDoor;
using testing_support::AddEvent;
using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;
using testing_support::ToHex;

// Runs presses through a real main form with a headless display. The constructor sets the globals
// that the form's mouse handling and the figures reach, and walking is replaced by a hook that
// only writes to trace_, so a press that ends in walking can be told from one the event manager
// took.
class EventInputTest : public EventTest {
 protected:
  EventInputTest()
      : form_(
            [](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); }) {
    InputDevice = &ui_.input;
    UIHandler = &ui_.ui;
    form_.FormReady = 1;
    FCtrl = &ctrl_;
    ctrl_.InGame = 1;
    form_.InputHooks.WalkToMouse = [this](int32_t, int32_t) { trace_.push_back("walk"); };
    InstallEventInput(form_);
  }
  // Runs before the base destructor and before the members go, so the globals are cleared while
  // ui_ and ctrl_ still exist and the hooks are put back while the manager is still alive.
  ~EventInputTest() override {
    FigureNeighbours = DefaultFigureNeighbours();
    WalkNeighbours = TWalkNeighbours{};
    InputDevice = nullptr;
    UIHandler = nullptr;
    FCtrl = nullptr;
  }

  // Empties the kept requests as it reads them, so a second call shows only what was sent since
  // the first.
  std::vector<std::string> Sent() {
    std::vector<std::string> hex;
    for (const std::string& message : sent) hex.push_back(ToHex(message));
    sent.clear();
    return hex;
  }

  void Press(int32_t x, int32_t y) { form_.DXDraw1MouseDown(kMouseLeft, 0, x, y); }

  // A zone over cells (3, 1)..(4, 2) whose event a click starts, and an NPC linking it.
  static TRE_Scene ClickScene() {
    TRE_Scene scene = NewScene();
    AddEvent(scene, 1);
    // Cells are 20 pixels wide and counted from 1: columns 3 to 4 and rows 1 to 2 cover x 40 to 80
    // and y 0 to 40. A press at (50, 10) is inside, one at (10, 10) is not.
    AddDoor(scene, 3, 1, 4, 2, 1);
    TRe_Npc& npc = AddNpc(scene, kPlainNpc, 1, 500, 500);
    npc.LinkedCount = 1;
    npc.LinkedEvents[1] = 1;
    return scene;
  }

  testing_support::UIHarness ui_;
  TFCtrl ctrl_;
  TForm1 form_;
  std::vector<std::string> trace_;
};

TEST_F(EventInputTest, WorldPressOnAZoneStartsItsEvent) {
  LoadScene(ClickScene());
  Press(10, 10);  // no zone: the player only walks
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(trace_, std::vector<std::string>{"walk"});
  Press(50, 10);
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 04 01 00"});
  EXPECT_EQ(EventManage->StartedByClick, 1);
}

TEST_F(EventInputTest, WhileAnEventRunsAPressContinuesItInsteadOfWalking) {
  LoadScene(ClickScene());
  Press(50, 10);
  ASSERT_EQ(Sent().size(), 1u);
  trace_.clear();
  EventManage->AwaitingReply = 0;  // the server answered
  // Far outside the zone, so only the running event can take this press.
  Press(300, 300);
  EXPECT_TRUE(trace_.empty());
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(EventManage->CheckRequested, 1);
  // Without an event manager the press walks again.
  EventManage = nullptr;
  Press(300, 300);
  EXPECT_EQ(trace_, std::vector<std::string>{"walk"});
  // EventManage is a plain pointer to what manage_ owns; nothing was freed, so it can be set back.
  EventManage = manage_.get();
}

TEST_F(EventInputTest, TheFigureClicksTalkGoesToTheClickedNpc) {
  LoadScene(ClickScene());
  PointAt(1);
  ASSERT_EQ(FigureNeighbours.ClickTools.OwnerOf(TClickTool::kTalk), "quests");
  // The shop tool on the same NPC must send nothing, since the event side answers only the talk.
  TellClickTool(TClickTool::kShop, *MapNpc(1));
  EXPECT_TRUE(Sent().empty());
  TellClickTool(TClickTool::kTalk, *MapNpc(1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 01 01 00"});
  EventManage = nullptr;
  // No expectation follows: with no manager the talk only has to return without crashing.
  TellClickTool(TClickTool::kTalk, *MapNpc(1));
  EventManage = manage_.get();
}

TEST_F(EventInputTest, AnArrivalHoldsWalkingAndTheShowAllSwitchIsTheManagers) {
  InstallSceneLinks();
  LoadScene(ClickScene());
  EXPECT_FALSE(SceneNeighbours.EventHold());
  EventManage->ArrivalPending = 1;
  EXPECT_TRUE(SceneNeighbours.EventHold());
  // The target before the call is the measure: during the hold WalkToMouse must leave it as it
  // was.
  const int32_t x = g_Player->TargetX;
  g_Player->WalkToMouse();
  EXPECT_EQ(g_Player->TargetX, x);
  EventManage = nullptr;
  EXPECT_FALSE(SceneNeighbours.EventHold());
  EventManage = manage_.get();
  // The base fixture does not reset these links, so the test does it, or they would reach into
  // later tests.
  SceneNeighbours = TSceneNeighbours{};
  EXPECT_FALSE(WalkNeighbours.ShowAllEventNpcs());
  EventManage->ShowAllEventNpcs = true;
  EXPECT_TRUE(WalkNeighbours.ShowAllEventNpcs());
}

}  // namespace

}  // namespace event_input_test
