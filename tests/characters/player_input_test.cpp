// What the main form's input routing and the client reset reach of the player and the scene
// figures.
#include <gtest/gtest.h>

#include <memory>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerInput.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "ui/se_UI.h"

namespace player_input_test {

namespace {

// Each test acts through a real TForm1 (mouse presses, input, closing and toolkit hooks) or
// ResetSession, then reads the global player and figure managers. The constructor points those
// globals at its own members and installs the hooks, and the destructor takes them down so the
// next test starts clean. The player lives in a shared holder with g_Player as a plain pointer to
// it, so a reset that swaps the player must update both.
class PlayerInputTest : public ::testing::Test {
 protected:
  PlayerInputTest()
      : form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); }) {
    InputDevice = &h.input;
    UIHandler = &h.ui;
    form.FormReady = 1;
    FCtrl = &ctrl;
    ctrl.InGame = 1;
    *owner = std::make_unique<TPlayer>();
    g_Player = owner->get();
    CreateHumManage();
    InstallPlayerInput(form);
    InstallCharacterReset(owner);
    // Set after InstallPlayerInput, so nothing installed there can replace this counter.
    form.InputHooks.WalkToMouse = [this](int32_t, int32_t) { ++walks; };
  }
  ~PlayerInputTest() override {
    // ResetSteps is global, so a step left in it would carry this test's player holder into the
    // next test.
    ResetSteps.Clear();
    FreeHumManage();
    // Cleared before the holder lets the player go, so the global never points at a destroyed
    // player.
    g_Player = nullptr;
    owner->reset();
    InputDevice = nullptr;
    UIHandler = nullptr;
    FCtrl = nullptr;
  }

  // A scene player in slot 5 at (x, y), under the mouse.
  TPlayers& PointedFigure(int32_t x = 0, int32_t y = 0) {
    g_Humans[5] = std::make_unique<TPlayers>(5);
    g_Humans[5]->PosX = x;
    g_Humans[5]->PosY = y;
    g_HumManage->UpdateTop();
    g_HumManage->SetPointedObject(5);
    return *g_Humans[5];
  }

  // The login background that the reset makes logs its missing pictures there.
  testing_support::TempFolder folder{true};
  testing_support::UIHarness h;
  TForm1 form;
  TFCtrl ctrl;
  std::shared_ptr<std::unique_ptr<TPlayer>> owner = std::make_shared<std::unique_ptr<TPlayer>>();
  int walks = 0;
};

// In the game the utensil manager always has its owner, so a world press reaches the figure.
TEST_F(PlayerInputTest, AWorldPressSelectsTheFigureUnderTheMouse) {
  // The figure is made the pointed one by hand, so the press at (300, 300) selects it although it
  // stands at (0, 0).
  PointedFigure();
  form.DXDraw1MouseDown(0, ssLeft, 300, 300);
  EXPECT_EQ(g_HumManage->Selected.Flag, 1);
  EXPECT_EQ(g_HumManage->Selected.Number, 5);
  EXPECT_EQ(g_HumManage->ResolveSelected(), g_Humans[5].get());
}

TEST_F(PlayerInputTest, TheWalkBlockStopsWalkingAndItsClearedStateAllowsIt) {
  g_HumManage->WalkBlock = 1;
  form.DXDraw1MouseDown(0, ssLeft, 300, 300);
  EXPECT_EQ(walks, 0);
  // Only the flag differs between the two presses, so the count going from 0 to 1 is due to it
  // alone.
  g_HumManage->WalkBlock = 0;
  form.DXDraw1MouseDown(0, ssLeft, 300, 300);
  EXPECT_EQ(walks, 1);
}

TEST_F(PlayerInputTest, ThePlayerStateComesFromThePlayer) {
  g_Player->OnMount = 1;
  g_Player->VehicleSeat = 2;
  g_Player->InFight = 4;
  g_Player->CellAttr = 8;
  const TPlayerInputState state = form.InputHooks.PlayerState();
  EXPECT_TRUE(state.Riding);
  EXPECT_TRUE(state.Passenger);
  // InFight 4 is nonzero yet does not count as fighting here, while the toolkit's InFight answers
  // true for the same value.
  EXPECT_FALSE(IsFighting(state.FightState));
  EXPECT_EQ(state.WalkCellAttr, 8);
}

TEST_F(PlayerInputTest, LeavingTheGameStopsFishingAndGathering) {
  g_Player->Fishing = 1;
  g_Player->GatherTarget = 1601;
  form.Closing.ClearFishing();
  form.Closing.ClearAutoGather();
  EXPECT_EQ(g_Player->Fishing, 0);
  EXPECT_EQ(g_Player->GatherTarget, 0);
  // Both fields are set again because the two single hooks have just cleared them; the combined
  // hook must clear both by itself.
  g_Player->Fishing = 1;
  g_Player->GatherTarget = 1601;
  form.Closing.ClearPlayerActivities();
  EXPECT_EQ(g_Player->Fishing, 0);
  EXPECT_EQ(g_Player->GatherTarget, 0);
}

TEST_F(PlayerInputTest, NearFiguresLieWithin200Pixels) {
  g_Player->PosX = 1000;
  g_Player->PosY = 1000;
  // Offsets of 100 and 150 are about 180 pixels in a straight line, so this figure is inside 200
  // whether measured that way or per axis.
  TPlayers& near = PointedFigure(1100, 1150);
  g_Humans[7] = std::make_unique<TPlayers>(7);
  g_Humans[7]->PosX = 1200;
  g_Humans[7]->PosY = 1000;  // on the edge: outside
  // Slot 7 was filled after PointedFigure's own update; without this one the figure could be
  // missed for its slot, not its distance.
  g_HumManage->UpdateTop();
  EXPECT_EQ(form.InputHooks.NearFigures(200), (std::vector<THuman*>{&near}));
}

TEST_F(PlayerInputTest, TheResetInTheGameMakesANewPlayerAndEmptiesTheScene) {
  g_Player->Login.AccountText = "ACCOUNT";
  // Kept for its address only: the reset replaces the player, so it must not be dereferenced
  // afterwards.
  const TPlayer* before = g_Player;
  PointedFigure();
  g_HumManage->SetSelectedObject(5);
  g_HumManage->SceneReady = 1;
  g_HumManage->WalkBlock = 1;
  auto listed = std::make_unique<TWorldPlayer>();
  listed->Id = 77;
  WHumManage->Place(3, std::move(listed));
  ResetSession();
  EXPECT_EQ(WHumManage->WorldPlayers[3], nullptr) << "the world list is emptied";
  EXPECT_EQ(WHumManage->IndexOfId(77), 0) << "and its id index with it";
  // Id 77 was in slot 3; with the list empty it is offered slot 1, like an id never seen.
  EXPECT_EQ(WHumManage->SlotForId(77), 1);
  EXPECT_NE(g_Player, before);
  EXPECT_EQ(g_Player, owner->get());
  EXPECT_EQ(g_Player->Login.AccountText, "ACCOUNT");
  // PlayerLogin must follow the swap, or callers would reach into the old player's login data.
  EXPECT_EQ(&PlayerLogin(), &g_Player->Login);
  EXPECT_EQ(g_Humans[5], nullptr);
  EXPECT_EQ(g_HumManage->Selected.Flag, 0);
  EXPECT_EQ(g_HumManage->Pointed.Flag, 0);
  EXPECT_EQ(g_HumManage->SceneReady, 0);
  EXPECT_EQ(g_HumManage->WalkBlock, 0);
}

TEST_F(PlayerInputTest, TheResetFromTheLoginScreensKeepsThePlayer) {
  ctrl.InGame = 0;
  const TPlayer* before = g_Player;
  PointedFigure();
  ResetSession();
  EXPECT_EQ(g_Player, before);
  EXPECT_NE(g_Humans[5], nullptr);
}

}  // namespace

namespace {

// The toolkit asks the player's scene, fight state and name of the figures; without a
// player it gets 0, out of a fight and no name.
TEST_F(PlayerInputTest, TheToolkitAsksThePlayersSceneFightAndName) {
  TSe_UINeighbours& n = form.ToolkitNeighbours();
  ASSERT_TRUE(n.PlayerScene && n.InFight && n.PlayerName);
  g_Player->SceneId = 10701;
  g_Player->InFight = 4;  // watching a battle: the message panel keeps clear of it too
  g_Player->Name = "阿明"_b5;
  EXPECT_EQ(n.PlayerScene(), 10701);
  EXPECT_TRUE(n.InFight());
  EXPECT_EQ(n.PlayerName(), "阿明"_b5);
  g_Player->InFight = 0;
  EXPECT_FALSE(n.InFight());
  TPlayer* player = g_Player;
  // The holder still owns the player; the hooks look at g_Player on each call, so they need no new
  // installation.
  g_Player = nullptr;
  EXPECT_EQ(n.PlayerScene(), 0);
  EXPECT_FALSE(n.InFight());
  EXPECT_EQ(n.PlayerName(), "");
  g_Player = player;
}

}  // namespace

}  // namespace player_input_test
