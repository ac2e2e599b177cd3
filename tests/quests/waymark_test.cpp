#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "characters/SceneMessages.h"
#include "common/ui_harness.h"
#include "event_fixture.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/WaymarkForm.h"
#include "shell/DZ_Loader.h"
#include "world/CY_Map.h"

namespace waymark_test {

namespace {

using testing_support::AddDoor;
using testing_support::AddEvent;
using testing_support::NewScene;
using testing_support::UIHarness;

// A home (scene 63501, events of file 10000) with the exit door at cell (11, 6) linking
// event 1, the sign a 40 x 60 strip of three 20-pixel rows, the player indoors.
class WaymarkTest : public testing_support::EventTest {
 protected:
  WaymarkTest() {
    ui_.AddSolidPicture("WayMark", 40, 60, 0xC08040);
    sign_ = &ui_.AddWindow<TWaymarkForm>();
    WaymarkForm = sign_;
    InstallWaymark();
    SetLoaderMaker("TWaymarkForm", {});
    TRE_Scene scene = NewScene();
    AddEvent(scene, 0);
    AddDoor(scene, 11, 6, 11, 6, 1);
    MakeManager({Member(10000, scene)});
    MapPlayer.SetScene(63501);
    g_Player->HomeFloor = 0;
    manage_->LoadSceneEvents();
  }
  ~WaymarkTest() override {
    WaymarkForm = nullptr;
    SceneNeighbours = TSceneNeighbours{};
  }

  UIHarness ui_;
  TWaymarkForm* sign_ = nullptr;
};

TEST_F(WaymarkTest, TheDoorOfAHomePlacesTheSignBesideItsCorner) {
  EXPECT_TRUE(sign_->Visible);
  EXPECT_EQ(sign_->MarkX, 250);
  EXPECT_EQ(sign_->MarkY, 112);
  EXPECT_EQ(sign_->RowHeight, 20);
  Map->SetViewOrigin(0, 0);
  ui_.Frame();
  EXPECT_EQ(ui_.Pixel(251, 113), UIHarness::PixelOf(0xC08040));
}

TEST_F(WaymarkTest, TheEdgesDoNotLightTheSignAndItsInsideDoes) {
  const struct {
    int32_t x, y;
    uint8_t hover;
  } cases[] = {{250, 120, 0}, {260, 112, 0}, {251, 113, 1},
               {289, 131, 1}, {290, 120, 0}, {260, 132, 0}};
  for (const auto& c : cases) {
    sign_->MouseMove(0, c.x, c.y);
    EXPECT_EQ(sign_->Hover, c.hover) << c.x << "," << c.y;
  }
}

TEST_F(WaymarkTest, AClickOnTheSignPutsThePlayerOnTheDoorAndFiresIt) {
  sign_->ClickAt(260, 120);
  EXPECT_EQ(g_Player->PosX, 200);
  EXPECT_EQ(g_Player->PosY, 100);
  EXPECT_EQ(sign_->Exiting, 1);
  EXPECT_FALSE(sign_->Visible);
  EXPECT_EQ(manage_->EventBusy, 1);  // the door's walk-on event was asked for
  ASSERT_FALSE(sent.empty());
  // The arrival's reply ends the exit.
  SceneNeighbours.ClearWayMarkPending();
  EXPECT_EQ(sign_->Exiting, 0);
}

TEST_F(WaymarkTest, AFollowingTeamMemberLightsTheSignButCannotClickIt) {
  g_Player->TeamRole = 2;
  sign_->MouseMove(0, 260, 120);
  EXPECT_EQ(sign_->Hover, 1);
  sign_->ClickAt(260, 120);
  EXPECT_EQ(sign_->Exiting, 0);
  EXPECT_EQ(g_Player->PosX, 0);
  EXPECT_EQ(sign_->Hover, 1);
}

TEST_F(WaymarkTest, AClickDoesNothingWhileAUtensilIsUsedOrAStallIsOpen) {
  const struct {
    const char* what;
    void (*set)(TPlayer&);
  } cases[] = {
      {"bathing", [](TPlayer& p) { p.UseUtensil = 3; }},
      {"item stall", [](TPlayer& p) { p.ItemStall = 1; }},
      {"pet stall", [](TPlayer& p) { p.PetStall = 1; }},
      {"utensil stall", [](TPlayer& p) { p.UtensilStall = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_Player->UseUtensil = 0;
    g_Player->ItemStall = g_Player->PetStall = g_Player->UtensilStall = 0;
    c.set(*g_Player);
    sign_->MouseMove(0, 260, 120);
    sign_->ClickAt(260, 120);
    EXPECT_EQ(sign_->Exiting, 0);
    EXPECT_EQ(g_Player->PosX, 0);
    EXPECT_EQ(sign_->Hover, 1);
  }
}

TEST_F(WaymarkTest, ADoorAtTheFarEdgeOfABrokenSceneFileKeepsTheSignInsideTheMapsRange) {
  // The door's corner is held at the largest coordinate; the sign beside it is held
  // inside the map's range, and its exit puts the player beside that.
  for (const int32_t cell : {INT32_MAX, INT32_MIN}) {
    TRE_Scene scene = NewScene();
    AddEvent(scene, 0);
    AddDoor(scene, cell, cell, cell, cell, 1);
    MakeManager({Member(10000, scene)});
    manage_->LoadSceneEvents();
    ASSERT_TRUE(sign_->Visible) << cell;
    // Held where the map's coordinates are held, far off any screen.
    const int32_t held = cell > 0 ? MapCoord(INT64_MAX) : MapCoord(INT64_MIN);
    EXPECT_EQ(sign_->MarkX, held) << cell;
    EXPECT_EQ(sign_->MarkY, held) << cell;
    sign_->MouseMove(0, 10, 10);
    ui_.Frame();
    sign_->Exit();
    EXPECT_EQ(g_Player->PosX, held - 50) << cell;
    EXPECT_EQ(g_Player->PosY, held - 12) << cell;
  }
}

}  // namespace

}  // namespace waymark_test
