// The fight test panels and the debug menu: poses and the controlled fighter, the ground
// shake, the battle sounds, the cut-scene key by account kind, the attribute requests, the
// forced disconnect, leaving a team, the item-grant form's requests, the windows the buttons
// open, the chests, the title request and the auto-fight uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "gm/CY_FightTestMenus.h"
#include "gm/DZ_DebugMenu.h"
#include "gm_fixture.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/HudNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "quests/CH_StarSystem.h"
#include "quests/MissionForm.h"
#include "quests/MovieStage.h"
#include "quests/jo_OnLineTip.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"

namespace debug_tools_test {
namespace {

using namespace gm_testing;

constexpr uint16_t kF8 = 0x77;

class DebugToolsTest : public GmTest {
 protected:
  ~DebugToolsTest() override { g_FightField.reset(); }
  // The developer windows' skin and buttons as pictures the mouse can hit.
  bool pictures = [this] {
    h.AddSolidPicture("form_module_1", 218, 218, 0x404040);
    h.AddSolidPicture("btn_module_1", 30, 30, 0x808080);
    return true;
  }();
  TDZ_DebugMenu& menu = h.AddWindow<TDZ_DebugMenu>();
  ScopedGlobal<TDZ_DebugMenu*> m0{DZ_DebugMenu, &menu};
};

TEST_F(DebugToolsTest, PosePanelActsOnTheControlledFighter) {
  auto& poses = h.AddWindow<TCY_PoseListMenu>();
  auto& actions = h.AddWindow<TCY_ActionListMenu>();
  // Without a fight nothing happens, but the index still changes.
  EXPECT_TRUE(poses.Press("躍"_b5));
  g_FightField = std::make_unique<TFightField>(0);
  actions.Press("1");
  EXPECT_EQ(menu.ControlledFighter, 1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"控制FightHum:1"_b5}));
  poses.Press("躍"_b5);
  EXPECT_EQ(g_FightField->Fighter(1)->Pose, 36);
  EXPECT_EQ(g_FightField->Fighter(1)->PoseTime, h.clock.GetTickCount());
  actions.Press("跳"_b5);
  EXPECT_EQ(g_FightField->Fighter(1)->MoveMode, 2);
  // The edit box: a number sets the index, other text leaves it.
  actions.IndexEdit->SetText("x");
  actions.EnterIndex();
  EXPECT_EQ(menu.ControlledFighter, 1);
  actions.IndexEdit->SetText("99");
  actions.EnterIndex();
  EXPECT_EQ(menu.ControlledFighter, 99);
  poses.Press("走"_b5);  // an index outside the slots: nothing
}

TEST_F(DebugToolsTest, SkillAndSoundPanels) {
  auto& skills = h.AddWindow<TCY_SkillListMenu>();
  auto& sounds = h.AddWindow<TCY_SoundListMenu>();
  g_FightField = std::make_unique<TFightField>(0);
  const uint8_t before = g_FightField->Shaking;
  skills.Press("地震"_b5);
  EXPECT_NE(g_FightField->Shaking, before);
  skills.Press("地震"_b5);
  EXPECT_EQ(g_FightField->Shaking, before);
  skills.Press("隱身"_b5);
  EXPECT_EQ(skills.LastSkill, 11080);
  EXPECT_EQ(std::string(SkillButtons()[static_cast<size_t>(skills.LastTag)].Caption), "隱身"_b5);
  // The spare slot 0's player starts only when a fighter stands there.
  TFightManage manage;
  ScopedGlobal<TFightManage*> g{g_FightManage, &manage};
  skills.Press("落石"_b5);
  EXPECT_EQ(g_FightField->ActionPlayer(0)->Kind, 0);
  g_FightField->Fighters[0]->Present = 1;
  skills.Press("落石"_b5);
  EXPECT_EQ(g_FightField->ActionPlayer(0)->Kind, 1);
  EXPECT_NE(g_FightField->ActionPlayer(0)->Cast, nullptr);

  std::vector<std::string> played;
  sounds.Play = [&](const std::string& file) { played.push_back(file); };
  sounds.Press("砍重"_b5);
  sounds.Press("砍強"_b5);
  EXPECT_EQ(played, (std::vector<std::string>{"sound\\WB0002.wav", "sound\\WB0003.wav"}));
}

TEST_F(DebugToolsTest, CtrlF8PlaysTheCutSceneForDevelopersOnly) {
  TForm1 main{nullptr};
  ScopedGlobal<TForm1*> g{Form1, &main};
  SetUpDebugKeys(main);
  main.FormReady = 1;
  ScopedGlobal<TSe_HInputDevice*> input{InputDevice, &h.input};
  struct Case {
    int32_t id;
    TShiftState shift;
    bool plays;
  } cases[] = {
      {5, ssCtrl, true},    {500001, ssCtrl, false},      {120, ssCtrl, false},
      {200, ssCtrl, false}, {5, ssCtrl | ssShift, false},
  };
  for (const Case& c : cases) {
    player.Id = c.id;
    ctrl.MovieMode = 0;
    menu.Show();
    uint16_t key = kF8;
    main.FormKeyDown(key, c.shift);
    EXPECT_EQ(ctrl.MovieMode == 3, c.plays) << c.id;
    EXPECT_EQ(menu.Visible, !c.plays) << c.id;
    FinishMovie();
  }
  // A running cut-scene refuses another; a text that is no plain name plays nothing.
  player.Id = 5;
  ctrl.MovieMode = 4;
  menu.PlayCutScene();
  EXPECT_EQ(ctrl.MovieMode, 4);
  ctrl.MovieMode = 0;
  menu.DebugText->SetText("..\\x");
  menu.PlayCutScene();
  EXPECT_EQ(ctrl.MovieMode, 0);
}

TEST_F(DebugToolsTest, AttributeDisconnectAndTeamRequests) {
  player.Id = 5;
  player.MaxHP = 300;
  player.MaxSP = 40;
  player.Pets[1] = std::make_unique<TFollowNpc>(-1, 0);
  player.Pets[1]->Id = 9001;
  player.Pets[1]->MaxHP = 70;
  player.Pets[3] = std::make_unique<TFollowNpc>(-1, 0);
  player.Pets[3]->Id = 9003;
  player.Pets[3]->MaxSP = 5;
  menu.Press("加血"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"08 02 00 02 19 2C 01 00 00 1A 28 00 00 00",
                                            "08 02 01 02 19 46 00 00 00 1A 00 00 00 00",
                                            "08 02 03 02 19 00 00 00 00 1A 05 00 00 00"}));

  struct Case {
    std::string text;
    std::vector<std::string> sent;
  } cases[] = {{"256", {}}, {"0", {}}, {"x7", {}}, {"7", {"43 01 07"}}};
  for (const Case& c : cases) {
    sent.clear();
    menu.DebugText->SetText(c.text);
    menu.Press("強斷線"_b5);
    EXPECT_EQ(sent, c.sent) << c.text;
  }
  // A game master is refused silently.
  sent.clear();
  player.Id = 120;
  menu.Press("強斷線"_b5);
  menu.Press("加血"_b5);
  EXPECT_TRUE(sent.empty());

  // A leader (role other than 2) leaving sends nothing; the team request is not installed.
  player.Id = 5;
  player.TeamRole = 1;
  menu.Press("離隊"_b5);
  EXPECT_TRUE(sent.empty());
}

// The buttons whose windows are in this client show or hide them; a game master is refused.
TEST_F(DebugToolsTest, ButtonsOpenTheirWindows) {
  auto& marks = h.AddWindow<TMissionForm>();
  auto& tasks = h.AddWindow<Tjo_GetTask>();
  auto& tips = h.AddWindow<Tjo_OnLineTip>();
  auto& equip = h.AddWindow<TSe_EquipForm2>();
  ScopedGlobal<TMissionForm*> g0{MissionForm, &marks};
  ScopedGlobal<Tjo_GetTask*> g1{jo_GetTask, &tasks};
  ScopedGlobal<Tjo_OnLineTip*> g2{jo_OnLineTip, &tips};
  ScopedGlobal<TSe_EquipForm2*> g3{Se_EquipForm2, &equip};
  const struct {
    std::string caption;
    TSe_GrBasic* window;
    bool hides;  // a second press hides it again
  } cases[] = {{"標記"_b5, &marks, true},
               {"得任務"_b5, &tasks, true},
               {"線上說明"_b5, &tips, true},
               {"裝備"_b5, &equip, false}};
  for (const auto& c : cases) {
    player.Id = 120;
    menu.Press(c.caption);
    EXPECT_FALSE(c.window->Visible) << "refused: " << c.caption;
    player.Id = 5;
    menu.Press(c.caption);
    EXPECT_TRUE(c.window->Visible) << c.caption;
    menu.Press(c.caption);
    EXPECT_EQ(c.window->Visible, !c.hides) << c.caption;
  }
}

// The gadget launcher's window buttons show the windows of their classes, whatever the
// windows call themselves; a player without the developer right opens nothing.
TEST_F(DebugToolsTest, TheGadgetLauncherShowsItsWindows) {
  ScopedGlobal<TSe_UIHandler*> ui{UIHandler, &h.ui};
  auto& launcher = h.AddWindow<TWS_TestForm1>();
  launcher.Show();
  const struct {
    std::string caption;
    std::string_view className;
  } cases[] = {{"傳送器"_b5, "TWS_TransmiForm"},
               {"FNpcMK", "TFNPC_MakeForm"},
               {"GPS", "TGPSForm"},
               {"地球儀"_b5, "TGlobaForm"}};
  for (const auto& c : cases) {
    auto& window = h.AddWindow<TSe_Form>();
    window.Name = "Form_Own_Name";
    window.ClassName = c.className;
    window.SetPicture("", 300, 300, 50, 50, false, 0, 0, 0, 0);
    window.SetVisible(false);
    TSe_Button* button = launcher.Button(c.caption);
    ASSERT_NE(button, nullptr) << c.caption;
    player.Id = 120;
    h.ClickOn(*button);
    EXPECT_FALSE(window.Visible) << "refused: " << c.caption;
    player.Id = 5;
    h.ClickOn(*button);
    EXPECT_TRUE(window.Visible) << c.caption;
    window.Hide();
  }
}

// "加入友" picks a figure to befriend while the list has room; the hidden "解散" ends the team
// (the request, each member's and then the player's membership) and gives way to "離隊".
TEST_F(DebugToolsTest, FriendAndDisbandButtons) {
  TForm1 main{nullptr};
  ScopedGlobal<TForm1*> g{Form1, &main};
  ScopedGlobal<THudNeighbours> hud{HudNeighbours};
  ScopedGlobal<TCommandMenuNeighbours> team{CommandMenuNeighbours};
  menu.Show();
  player.Id = 5;
  for (const int friends : {50, 49}) {
    HudNeighbours.FriendCount = [friends] { return friends; };
    main.MouseMode = 0;
    h.ClickOn(*menu.Button("加入友"_b5));
    EXPECT_EQ(main.MouseMode, friends < 50 ? 5 : 0) << friends;
  }
  TSe_Button* leave = menu.Button("離隊"_b5);
  TSe_Button* disband = menu.Button("解散"_b5);
  ASSERT_TRUE(leave && disband);
  EXPECT_FALSE(disband->Visible) << "waits hidden under the leave button";
  int cleared = 0;
  CommandMenuNeighbours.ClearTeam = [&cleared] { ++cleared; };
  leave->SetVisible(false);
  disband->SetVisible(true);
  sent.clear();
  h.ClickOn(*disband);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 04 00 00 00 00"});
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(leave->Visible);
  EXPECT_FALSE(disband->Visible);
}

// "關寶箱" asks once per open chest of the scene's map NPCs, "刪除" sends the title request
// and "挖礦" inverts the auto-fight uses.
TEST_F(DebugToolsTest, ChestTitleAndAutoFightButtons) {
  player.Id = 5;
  const struct {
    int32_t npcId;
    uint8_t open;
  } npcs[] = {{20001, 1}, {20002, 0}, {21000, 1}, {20999, 1}, {20005, 1}};
  for (size_t i = 0; i < std::size(npcs); ++i) {
    g_MapNpcs[i + 1] = std::make_unique<TMapNpc>(static_cast<int32_t>(1501 + i));
    g_MapNpcs[i + 1]->Id = npcs[i].npcId;
    g_MapNpcs[i + 1]->ChestOpen = npcs[i].open;
  }
  ScopedGlobal<int32_t> count{g_MapNpcs.Count, 4};  // the fifth is past the scene's count
  menu.Press("關寶箱"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"16 01 01 00 00", "16 01 04 00 00"}));
  EXPECT_EQ(menu.ChestIndex, 0);
  for (auto& npc : g_MapNpcs) npc.reset();

  sent.clear();
  player.Title = "Hero";
  menu.Press("刪除"_b5);
  EXPECT_EQ(sent, std::vector<std::string>{"0A 01 04 48 65 72 6F"});

  player.AutoFightCharges = 0;
  menu.Press("挖礦"_b5);
  EXPECT_EQ(player.AutoFightCharges, 255);
  player.AutoFightCharges = 5;
  menu.Press("挖礦"_b5);
  EXPECT_EQ(player.AutoFightCharges, 250);
  player.Id = 120;
  menu.Press("挖礦"_b5);
  EXPECT_EQ(player.AutoFightCharges, 250) << "refused";
}

TEST_F(DebugToolsTest, TheStarSwitchCountsEveryConstellationAsCollectedInTheBook) {
  CH_StarSystem sky;
  ScopedGlobal<CH_StarSystem*> g{StarSystem, &sky};
  player.Id = 5;
  menu.Press("星座開"_b5);
  EXPECT_TRUE(sky.AllStarsShown);
  sky.OpenBook();
  EXPECT_EQ(sky.BookOrder[29], 29) << "every constellation has its place in the book";
  EXPECT_EQ(sky.Collected[29], 0) << "nothing is recorded";
  menu.Press("星座開"_b5);
  EXPECT_FALSE(sky.AllStarsShown);
}

TEST_F(DebugToolsTest, TheItemGrantFormSendsItsTwentyFourRequests) {
  auto& grant = h.AddWindow<TMZ_TestForm1>();
  grant.Press("計算機"_b5);
  ASSERT_EQ(sent.size(), TestGrantItems().size());
  EXPECT_EQ(sent.front(), "17 04 DA 30 01 00 01");
  EXPECT_EQ(sent.back(), "17 04 6C 5E 01 00 01");
  // Two presses queue every request twice, each time in the table's order.
  sent.clear();
  grant.Press("計算機"_b5);
  grant.Press("計算機"_b5);
  std::vector<std::string> twice;
  for (int press = 0; press < 2; ++press) {
    for (const uint16_t id : TestGrantItems()) {
      char hex[32];
      std::snprintf(hex, sizeof hex, "17 04 %02X %02X 01 00 01", id & 0xFF, id >> 8);
      twice.emplace_back(hex);
    }
  }
  EXPECT_EQ(sent.size(), 48u);
  EXPECT_EQ(sent, twice);
  sent.clear();
  SessionOpen = false;
  grant.Press("計算機"_b5);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace debug_tools_test
