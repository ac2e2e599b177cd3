// The main and function button bars: the function bar's refusals in their order, the
// targeting cursors, the layouts with and without the organisation button, the team
// button's hint, the main bar's attention animation and the mall button.
#include "hud/RE_BtnForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/HudNeighbours.h"
#include "hud/MainScreen.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"
#include "world/AC_SceneData.h"

namespace button_bars_test {

namespace {

using testing_support::ScopedGlobal;

// Characters of two staff account kinds.
constexpr int32_t kStaff105 = 100;
constexpr int32_t kStaff107 = 200;

// Each test, and each case in the table tests, builds a fresh set of windows, player and scenes.
// Members are initialised in the order they are declared, so the globals already point at them
// when the constructor body runs and shows the bars. The guards g1 to g4 come last and are
// therefore destroyed first, while the objects behind the pointers still exist; keep new guards
// below the things they point to.
struct Bars {
  Bars() {
    TSceneRecord houses;
    houses.Id = 10000;
    houses.Name = "houses";
    TSceneRecord noTeams;
    // This is the record behind the "no teams in this scene" case: it has the flag value 16 and
    // the houses record does not. The player starts in 10001, so the other cases do not meet that
    // refusal.
    noTeams.Id = 10600;
    noTeams.Name = "no teams";
    noTeams.Flags = 16;
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat({houses, noTeams})));
    player.SceneId = 10001;
    // The hooks are global. Tests fill them with lambdas that capture their own locals by
    // reference, so they are emptied here and again in the destructor to keep one test's hooks
    // from being called in the next.
    HudNeighbours = {};
    main.Show();
    func.Show();
  }
  ~Bars() { HudNeighbours = {}; }
  std::vector<std::string> Notices() const { return notices.Lines; }
  testing_support::UIHarness h;
  // The factory returns a null display, so the form can keep its mouse mode without a real screen
  // being opened.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TSe_SystemForm& options = h.AddWindow<TSe_SystemForm>();
  TRE_MainBtnForm& main = h.AddWindow<TRE_MainBtnForm>();
  TRE_FuncBtnForm& func = h.AddWindow<TRE_FuncBtnForm>();
  TPlayer player;
  TFSceneData scenes;
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g1{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TSe_SystemForm*> g2{Se_SystemForm, &options};
  ScopedGlobal<TPlayer*> g3{g_Player, &player};
  ScopedGlobal<TFSceneData*> g4{FSceneData, &scenes};
};

// The checks overlap, and some cases meet two of them at once to fix which one answers. The whole
// notice list is compared, so a second refusal text after the first would fail the case as well.
TEST(ButtonBars, FunctionBarRefusalsInTheirOrder) {
  // A refused click gives one notice and leaves mouseMode at 0. An empty list with mode 0 means
  // the click was ignored silently, as with 50 friends; an empty list with another mode means
  // targeting began.
  struct Case {
    const char* name;
    std::function<void(Bars&)> set;
    int32_t tag;
    std::vector<std::string> notices;
    uint8_t mouseMode;
  };
  // TeamRole 2 is a plain member and 1 is the leader; the leader case below may watch where the
  // member may not.
  const auto member = [](Bars& s) { s.player.TeamRole = 2; };
  const Case cases[] = {
      {"scene 10085 refuses every button",
       [](Bars& s) { s.player.SceneId = 10085; },
       4,
       {"本場景無法使用此功能"_b5},
       0},
      {"scene 12766 too, before the staff rule",
       [](Bars& s) {
         // The scene and the staff id are both set, but only the scene's text is expected, so the
         // scene must be checked first.
         s.player.SceneId = 12766;
         s.player.Id = kStaff105;
       },
       2,
       {"本場景無法使用此功能"_b5},
       0},
      {"team buttons in scene 10701",
       [](Bars& s) { s.player.SceneId = 10701; },
       5,
       {"在此地本功能暫時無法使用"_b5},
       0},
      {"friends in scene 10701",
       [](Bars& s) { s.player.SceneId = 10701; },
       6,
       {"在此地本功能暫時無法使用"_b5},
       0},
      {"staff may not PK", [](Bars& s) { s.player.Id = kStaff107; }, 2, {"禁止使用該功能"_b5}, 0},
      {"staff may watch", [](Bars& s) { s.player.Id = kStaff105; }, 4, {}, 3},
      {"a function lock refuses PK",
       [](Bars& s) { s.player.FunctionLock = 1; },
       1,
       {"禁止使用該功能"_b5},
       0},
      {"a function lock refuses business",
       [](Bars& s) { s.player.FunctionLock = 1; },
       7,
       {"禁止使用該功能"_b5},
       0},
      {"a function lock lets the player watch",
       [](Bars& s) { s.player.FunctionLock = 1; },
       4,
       {},
       3},
      {"a member may not PK", member, 2, {"隊員不可以pk,只有隊長才可以PK"_b5}, 0},
      {"a member may not join a fight", member, 3, {"隊員不可以參戰"_b5}, 0},
      {"a member may not watch", member, 4, {"隊員不可以觀戰"_b5}, 0},
      {"a leader watches", [](Bars& s) { s.player.TeamRole = 1; }, 4, {}, 3},
      {"a member may not join another team", member, 5, {"請先離隊,才能加入其他人的隊伍"_b5}, 0},
      {"no teams in this scene",
       [](Bars& s) { s.player.SceneId = 10600; },
       5,
       {"此場景無法組隊"_b5},
       0},
      {"friends across servers",
       [](Bars& s) { s.options.SwitchToGroup95 = 1; },
       6,
       {"zu伺服器無法使用該功能"_b5},
       0},
      {"business across servers",
       [](Bars& s) { s.options.SwitchToGroup95 = 1; },
       7,
       {"zu伺服器無法使用該功能"_b5},
       0},
      {"friends in scene 10072",
       [](Bars& s) { s.player.SceneId = 10072; },
       6,
       {"本場景無法使用此功能"_b5},
       0},
      {"organisation in scene 10072",
       [](Bars& s) { s.player.SceneId = 10072; },
       8,
       {"本場景無法使用此功能"_b5},
       0},
      {"50 friends: nothing happens",
       [](Bars&) { HudNeighbours.FriendCount = [] { return 50; }; },
       6,
       {},
       0},
      {"49 friends: a new friend",
       [](Bars&) { HudNeighbours.FriendCount = [] { return 49; }; },
       6,
       {},
       5},
      {"inviting in scene 10085 is refused by the scene first",
       [](Bars& s) {
         // State 2 turns button 5 into the invitation, which would give mode 16 as in the cursor
         // test. The mode staying at 0 shows that the scene is checked before the button's state
         // matters.
         s.func.SetTeamButton(2);
         s.player.SceneId = 10085;
       },
       5,
       {"本場景無法使用此功能"_b5},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that notices, mouse mode and hooks from one case cannot leak into
    // the next.
    Bars s;
    c.set(s);
    s.func.ButtonClick(c.tag);
    EXPECT_EQ(s.Notices(), c.notices);
    EXPECT_EQ(s.form.MouseMode, c.mouseMode);
  }
}

// The mouse mode says what the next click on a target will do, and the cursor kind only how it
// looks, so several modes share a kind. Button 5 gives mode 2 in team state 1 and mode 16 in state
// 2, yet both use kind 2, as does mode 18 from button 8.
TEST(ButtonBars, TargetingCursors) {
  struct Case {
    int32_t tag;
    uint8_t teamState;
    uint8_t mode;
    int32_t kind;
  };
  const Case cases[] = {{2, 1, 1, 1}, {5, 1, 2, 2},  {4, 1, 3, 3}, {3, 1, 4, 4},
                        {6, 1, 5, 5}, {5, 2, 16, 2}, {8, 1, 18, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Bars s;
    // Set before the click, because button 5 picks its mode from this state.
    s.func.SetTeamButton(c.teamState);
    s.func.ButtonClick(c.tag);
    EXPECT_EQ(s.form.MouseMode, c.mode);
    EXPECT_EQ(MouseInfo->GameKind, c.kind);
  }
}

// Collects positions in tag order and skips hidden buttons. The expected lists therefore check the
// order of the buttons as well as their places. Tags count from 1 and index Buttons directly.
std::vector<int32_t> Lefts(const TRE_FuncBtnForm& bar) {
  std::vector<int32_t> lefts;
  for (int tag = 1; tag <= TRE_FuncBtnForm::kButtons; ++tag)
    if (bar.Buttons[static_cast<size_t>(tag)]->Visible)
      lefts.push_back(bar.Buttons[static_cast<size_t>(tag)]->Left);
  return lefts;
}

// Buttons stand 37 apart and the last stays at 726, so the row grows to the left. Nine buttons
// start at 726 - 8 * 37 = 430 and ten at 726 - 9 * 37 = 393. Button 8 then takes 393 + 7 * 37 =
// 652, where button 7 stood, and buttons 1 to 7 each move one place left.
TEST(ButtonBars, LayoutsWithAndWithoutTheOrganisationButton) {
  Bars s;
  EXPECT_EQ(Lefts(s.func), (std::vector<int32_t>{430, 467, 504, 541, 578, 615, 652, 689, 726}));
  EXPECT_EQ(s.func.ArrangeButtons(1), 1);
  EXPECT_EQ(Lefts(s.func),
            (std::vector<int32_t>{393, 430, 467, 504, 541, 578, 615, 652, 689, 726}));
  EXPECT_EQ(s.func.Buttons[8]->Left, 652);
  EXPECT_EQ(s.func.ArrangeButtons(0), 0);
  EXPECT_FALSE(s.func.Buttons[8]->Visible);
  EXPECT_EQ(Lefts(s.func), (std::vector<int32_t>{430, 467, 504, 541, 578, 615, 652, 689, 726}));
  // The same state again changes nothing, and every hint is set again.
  s.func.SetTeamButton(2);
  // The layout is already 0, so the invitation hint set by team state 2 survives this call.
  s.func.ArrangeButtons(0);
  EXPECT_EQ(s.func.Buttons[5]->Hint, "邀請入隊"_b5);
  // A real change of layout writes the default hints, so button 5 goes back to the joining text
  // although nobody called SetTeamButton again.
  s.func.ArrangeButtons(1);
  EXPECT_EQ(s.func.Buttons[5]->Hint, "加入隊伍"_b5);
  EXPECT_EQ(s.func.Buttons[1]->Hint, "PK");
}

TEST(ButtonBars, TheBackgroundFollowsTheLayoutAndTheMoneyHint) {
  Bars s;
  s.h.AddSolidPicture("Btn_BackGround_1", 10, 10, 0xFF0000);
  // The fixture's bar was created before the picture was added, so a second bar is built
  // afterwards. The first is hidden to keep it out of the pixels being read.
  TRE_FuncBtnForm& bar = s.h.AddWindow<TRE_FuncBtnForm>();
  s.func.Hide();
  bar.Show();
  // Changed after the bar is shown, so the hint can hold 12345 only if it is refreshed while the
  // frame runs.
  s.player.Money = 12345;
  s.h.Frame();
  // The background begins two pixels right of the first button: 430 + 2 = 432 here, and 393 + 2 =
  // 395 once the tenth button is laid out.
  EXPECT_EQ(s.h.Pixel(432, 0), testing_support::UIHarness::PixelOf(0xFF0000));
  EXPECT_NE(s.h.Pixel(431, 0), testing_support::UIHarness::PixelOf(0xFF0000));
  EXPECT_EQ(bar.Buttons[7]->Hint, "商業 金錢 12345"_b5);
  bar.ArrangeButtons(1);
  s.h.Frame();
  EXPECT_EQ(s.h.Pixel(395, 0), testing_support::UIHarness::PixelOf(0xFF0000));
}

TEST(ButtonBars, TheAttentionAnimationMovesTheButtonOnce) {
  Bars s;
  s.h.AddSolidPicture("Btn_11_1", 39, 86, 0xFF0000);
  TSe_FixedButton& button = *s.main.Buttons[1];
  ASSERT_EQ(button.Left, 531);
  s.main.SetButtonRaised(0);
  // The repeated call must not add the offset again, or Left would be 535 instead of 533. The same
  // holds for the second call with 1, which must not carry the button past 531.
  s.main.SetButtonRaised(0);
  EXPECT_EQ(button.Left, 533);
  EXPECT_EQ(button.Top, 555);
  EXPECT_TRUE(button.Animating);
  s.main.SetButtonRaised(1);
  EXPECT_EQ(button.Left, 531);
  EXPECT_EQ(button.Top, 547);
  s.main.SetButtonRaised(1);
  EXPECT_EQ(button.Left, 531);
}

TEST(ButtonBars, MainBarRefusals) {
  Bars s;
  s.player.Id = kStaff107;
  for (int32_t tag : {2, 3, 4, 5}) s.main.ButtonClick(tag);
  EXPECT_EQ(s.Notices().size(), 4u);
  // Drops the four staff notices so that the next comparison sees only the cross-server refusal.
  s.notices.ClearLines();
  s.player.Id = 1;
  s.options.SwitchToGroup95 = 1;
  s.main.ButtonClick(3);
  EXPECT_EQ(s.Notices(), std::vector<std::string>{"zu伺服器無法使用該功能"_b5});
  // The options button still works with the cross-server switch on.
  s.main.ButtonClick(6);
  EXPECT_TRUE(s.options.Visible);
}

TEST(ButtonBars, TheTeamButtonTogglesTheTeamPanelExceptForStaff) {
  Bars s;
  // The hook is installed on the fixture's form, so the global must name that form before the
  // button is clicked.
  ScopedGlobal<TForm1*> form{Form1, &s.form};
  int toggles = 0;
  s.form.InputHooks.ToggleTeam = [&toggles] { ++toggles; };
  s.player.Id = 1;
  s.main.ButtonClick(4);
  EXPECT_EQ(toggles, 1);
  s.player.Id = kStaff107;
  s.main.ButtonClick(4);
  EXPECT_EQ(toggles, 1);
}

TEST(ButtonBars, TheMallButton) {
  Bars s;
  bool received = false, shown = false;
  HudNeighbours.MallListReceived = [&] { return received; };
  // Each call flips the flag, so shown staying false also proves that the hook was not called at
  // all.
  HudNeighbours.ToggleMall = [&] { return shown = !shown; };
  s.player.InFight = 1;
  s.func.ButtonClick(TRE_FuncBtnForm::kMallTag);
  EXPECT_TRUE(s.Notices().empty()) << "silent in a fight";
  s.player.InFight = 0;
  s.func.ButtonClick(TRE_FuncBtnForm::kMallTag);
  EXPECT_EQ(s.Notices(), std::vector<std::string>{"未取得商品清單"_b5});
  EXPECT_FALSE(shown) << "without a list the window stays shut";
  received = true;
  s.func.ButtonClick(TRE_FuncBtnForm::kMallTag);
  EXPECT_TRUE(shown);
  s.func.ButtonClick(TRE_FuncBtnForm::kMallTag);
  EXPECT_FALSE(shown);
}

}  // namespace

namespace {

TEST(ButtonBars, ShownAndHiddenWithTheMainScreen) {
  Bars s;
  s.main.Hide();
  s.func.Hide();
  // The bars exist, but the globals that name them are not set yet, so nothing may be shown.
  ShowMainUI(1);
  EXPECT_FALSE(s.main.Visible) << "only the bars the loader made";
  ScopedGlobal<TRE_MainBtnForm*> g1{RE_MainBtnForm, &s.main};
  ScopedGlobal<TRE_FuncBtnForm*> g2{RE_FuncBtnForm, &s.func};
  ScopedGlobal<TSe_UIHandler*> g3{UIHandler, &s.h.ui};
  ShowMainUI(1);
  EXPECT_TRUE(s.main.Visible);
  EXPECT_TRUE(s.func.Visible);
  // Opened by hand to show that leaving the main screen closes the options window along with the
  // two bars.
  s.options.Show();
  ShowMainUI(2);
  EXPECT_FALSE(s.main.Visible);
  EXPECT_FALSE(s.func.Visible);
  EXPECT_FALSE(s.options.Visible);
}

TEST(ButtonBars, ClosingTheServiceWindows) {
  Bars s;
  ScopedGlobal<TSe_UIHandler*> g{UIHandler, &s.h.ui};
  s.options.ClassName = "TSe_SystemForm";  // as the loader registers it
  s.options.Show();
  CloseServiceWindows();
  EXPECT_FALSE(s.options.Visible);
  EXPECT_TRUE(s.main.Visible);
}

}  // namespace

// A stand-in for the retained-furniture list, found by its class name.
class RetainedList : public TSe_FixedForm {
 public:
  RetainedList() { Name = "TRe_RetainFurForm"; }
};

TEST(ButtonBars, TheFurnitureButtonOpensAndClosesTheRetainedList) {
  Bars s;
  ScopedGlobal<TSe_UIHandler*> g{UIHandler, &s.h.ui};
  RetainedList& list = s.h.AddWindow<RetainedList>();
  // The button toggles, so the list has to start hidden for the first successful click to open it.
  list.SetVisible(false);
  bool specialFloor = false;
  HudNeighbours.OnHomeSpecialFloor = [&] { return specialFloor; };
  s.main.FurnitureClick();
  EXPECT_FALSE(list.Visible) << "away from home nothing opens";
  EXPECT_TRUE(s.Notices().empty());
  s.player.SceneId = 63501;
  s.player.HomeFloor = 1;
  s.main.FurnitureClick();
  EXPECT_TRUE(list.Visible);
  s.main.FurnitureClick();
  EXPECT_FALSE(list.Visible);
  // Floor 3 together with the special-floor hook is refused with a notice, unlike the silent
  // refusal away from home.
  s.player.HomeFloor = 3;
  specialFloor = true;
  s.main.FurnitureClick();
  EXPECT_FALSE(list.Visible);
  EXPECT_EQ(s.Notices(), std::vector<std::string>{"無法在此處提領傢俱"_b5});
}

TEST(ButtonBars, SceneEntryLaysTheBarsOutAgain) {
  Bars s;
  ScopedGlobal<TRE_MainBtnForm*> g1{RE_MainBtnForm, &s.main};
  ScopedGlobal<TRE_FuncBtnForm*> g2{RE_FuncBtnForm, &s.func};
  ScopedGlobal<TFlowStepTables> steps(FlowSteps);
  // Emptied under the guard, so that only the main screen's own steps are present when scene entry
  // runs.
  FlowSteps.Clear();
  InstallMainScreenSceneSteps();
  // These three lines put the bars and the player into the opposite of the expected state;
  // otherwise the checks below would pass without any step having run.
  s.func.ArrangeButtons(1);
  s.main.FurnitureButton->Show();
  s.player.FunctionLock = 1;
  FlowSteps.EnterScene.Run([](TEnterSceneStep) {});
  s.player.ResetForScene();
  EXPECT_EQ(s.func.OrgInviteShown, 0);
  EXPECT_FALSE(s.func.Buttons[8]->Visible);
  EXPECT_EQ(s.func.Buttons[1]->Left, 430);
  EXPECT_FALSE(s.main.FurnitureButton->Visible);
  EXPECT_EQ(s.player.FunctionLock, 0) << "scene arrival clears the lock";
}

}  // namespace button_bars_test
