// The developer test panel and the agreement viewer on the program as it starts: the developer
// test window's button opens them for developer accounts only; what the panel's controls do;
// the loader's preview objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "fight/DZ_Fight.h"
#include "gm/DZ_TestPanel.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/Se_EquipForm2.h"
#include "quests/CH_StarSystem.h"
#include "road_program.h"
#include "roles/PreviewObjects.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Transport.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_CloudFloat.h"

namespace developer_panel_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

constexpr uint16_t kF9 = 0x78;
constexpr uint16_t kF10 = 0x79;
constexpr int32_t kDeveloperId = 5;     // account kind 2
constexpr int32_t kGameMasterId = 120;  // account kind 105

// Each test gets a freshly started program and drives it by direct calls, with no mouse and no
// frames run. The order matters: set g_Player->Id to the developer first, then call OpenPanel, and
// only then Press, because TabControl2 is null until a developer has opened the panel.
class DeveloperPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFeatures();
    form = road_test::MakeProgram();
    form->FormCreate({"2", "0", "0"});
    // The in-game flag is set by hand in place of a login. The warp test clears it again to reach
    // the branch that sends nothing.
    FCtrl->InGame = 1;
  }
  void TearDown() override { road_test::EndProgram(form); }

  void Key(uint16_t key) {
    uint16_t k = key;
    // Ctrl is passed as held down, so the keys tried are Ctrl+F9 and Ctrl+F10.
    form->FormKeyDown(k, ssCtrl);
  }
  static void OpenPanel() { ToggleTestPanel(g_Player->Id); }
  static void OpenAgreement() { ToggleAgreeWindow(g_Player->Id); }
  void Press(const char* name) {
    TSe_Button* button = TabControl2->Button(name);
    // A failed ASSERT here returns from Press only: the calling test is marked as failed but runs
    // on to its next line.
    ASSERT_NE(button, nullptr) << name;
    button->OnMouseUp();
  }
  std::vector<std::string> Sent() const {
    const auto& queue = form->Transport()->SedQueue;
    // This is a copy of the queue, so a result kept in a variable does not grow with later
    // presses.
    return {queue.begin(), queue.end()};
  }
  // The queued requests without the 4 bytes of their frame's head.
  std::vector<std::string> Requests() const {
    std::vector<std::string> requests;
    // substr throws on a frame shorter than 4 bytes, while a frame of exactly 4 gives an empty
    // request.
    for (const std::string& framed : Sent()) requests.push_back(framed.substr(4));
    return requests;
  }

  // Members are destroyed in reverse order, so the declaration order counts: the form goes first,
  // then the clock override, then the clock it refers to, and the folder last.
  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::unique_ptr<TForm1> form;
};

TEST_F(DeveloperPanelTest, TheWindowsOpenForDevelopersOnly) {
  g_Player->Id = kDeveloperId;
  // The game's keys do not open them: the developer test window does.
  Key(kF9);
  Key(kF10);
  EXPECT_EQ(TabControl2, nullptr);
  // Unlike the panel, the agreement window already exists after the start, so it is tested by
  // Visible and not by null.
  ASSERT_NE(ft_Agree, nullptr);
  EXPECT_FALSE(ft_Agree->Visible);

  g_Player->Id = kGameMasterId;
  OpenPanel();
  OpenAgreement();
  // A refused call does not even create the panel; the pointer stays null.
  EXPECT_EQ(TabControl2, nullptr);
  EXPECT_FALSE(ft_Agree->Visible);

  g_Player->Id = kDeveloperId;
  // Read before the panel opens, because opening flips both switches. Closing must flip them back
  // to exactly these values.
  const uint8_t areas = FCtrl->HideEventAreas, debug = FCtrl->DebugSwitch;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  EXPECT_TRUE(TabControl2->Visible);
  EXPECT_EQ(TabControl2->Left, 10);
  EXPECT_EQ(TabControl2->Top, 50);
  EXPECT_NE(FCtrl->HideEventAreas, areas);
  EXPECT_NE(FCtrl->DebugSwitch, debug);
  OpenAgreement();
  EXPECT_TRUE(ft_Agree->Visible);
  // The same two calls now close the windows, as each one toggles.
  OpenPanel();
  OpenAgreement();
  EXPECT_FALSE(TabControl2->Visible);
  EXPECT_FALSE(ft_Agree->Visible);
  EXPECT_EQ(FCtrl->HideEventAreas, areas);
  EXPECT_EQ(FCtrl->DebugSwitch, debug);
}

TEST_F(DeveloperPanelTest, TheSwitchesCounterAndBodyLook) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  for (int i = 0; i < 6; ++i) Press("Button28");
  // The counter runs modulo 5: the fifth press writes 0 and the sixth starts again at 1.
  EXPECT_EQ(TabControl2->Memo1->Lines, (std::vector<std::string>{"1", "2", "3", "4", "0", "1"}));
  Press("Button4");
  EXPECT_TRUE(TabControl2->Memo1->Data.empty());
  // Read after OpenPanel, which has already flipped HideEventAreas once. A value from before the
  // opening would equal the one after the presses below, and the check would fail.
  const uint8_t view = Map->TestView, paths = FCtrl->HidePaths, areas = FCtrl->HideEventAreas;
  Press("Button11");
  Press("Button14");
  Press("Button40");
  EXPECT_NE(Map->TestView, view);
  EXPECT_NE(FCtrl->HidePaths, paths);
  EXPECT_NE(FCtrl->HideEventAreas, areas);
  Press("Button6");
  EXPECT_EQ(g_Player->BodyLook, 12);
  // The earlier 12 must survive: the press may neither pick the 7 out of the text nor fall back to
  // 0.
  TabControl2->Edit1->SetText("x7");
  Press("Button6");
  EXPECT_EQ(g_Player->BodyLook, 12) << "a field that is not a number changes nothing";
  Press("Button8");
  EXPECT_EQ(form->TransitionKind, 5);
  Press("Button44");
  EXPECT_FALSE(TabControl2->Visible);
}

TEST_F(DeveloperPanelTest, RawMessagesAndTheProtocolCapture) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  SessionOpen = true;
  Press("Button53");
  // Nothing drains the queue during the test, so the counts add up: 6 here, 7 after Button33, then
  // 9 with the captured message at index 7 and its repeat at index 8.
  ASSERT_EQ(Sent().size(), 6u);
  Press("Button33");
  ASSERT_EQ(Sent().size(), 7u);
  // The captured message goes out once more on the button.
  TabControl2->ReChk_Protocol->OnMouseUp();
  EXPECT_TRUE(form->Transport()->CaptureNext);
  form->Transport()->CY_AddSedQueue(std::string("\x06\x02", 2));
  // The capture takes one message and switches itself off.
  EXPECT_FALSE(form->Transport()->CaptureNext);
  // The capture holds the two bytes as they were passed in, without the frame's 4-byte head.
  EXPECT_EQ(form->Transport()->ProtocolCapture, std::string("\x06\x02", 2));
  Press("ReBtn_Protocol");
  ASSERT_EQ(Sent().size(), 9u);
  EXPECT_EQ(Sent()[8], Sent()[7]);
  // SessionOpen is a global and no part of the fixture, so the test puts it back itself.
  SessionOpen = false;
}

// The developer warp: the fields are stored one by one until an empty one is named, and only
// a complete target in the game goes out as request 7 (no sub-code), after a team member
// leaves its team.
TEST_F(DeveloperPanelTest, TheWarpStoresItsFieldsAndSendsRequestSeven) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  ASSERT_NE(AC_Twinkle, nullptr);
  ASSERT_NE(Re_TalkMsgFormPlus_1, nullptr);
  SessionOpen = true;
  EXPECT_FALSE(TabControl2->WarpPanelShown());
  Press("Panel4");
  EXPECT_TRUE(TabControl2->WarpPanelShown());

  TabControl2->SceneNumEditor->SetText("10002");
  Press("btTwinkle");
  EXPECT_EQ(AC_Twinkle->SceneId, 10002) << "stored before the empty field";
  // LineCount is used as the index of the newest notice line, here the one asking for the X
  // coordinate.
  EXPECT_EQ(Re_TalkMsgFormPlus_1->NoticeLines[Re_TalkMsgFormPlus_1->LineCount].Text,
            "請輸入X座標"_b5);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(TabControl2->WarpPanelShown());

  TabControl2->MapXEditor->SetText("300");
  // "x" gets past the check for empty fields and fails only as a number.
  TabControl2->MapYEditor->SetText("x");
  Press("btTwinkle");
  EXPECT_TRUE(Sent().empty()) << "a field that is not a number ends the click";

  TabControl2->MapYEditor->SetText("420");
  g_Player->TeamRole = 2;
  Press("btTwinkle");
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, 2), HexBytes("0D 04"));
  // After the request byte 07 come three 16-bit values, low byte first: 12 27 is 0x2712 = 10002,
  // 2C 01 is 300 and A4 01 is 420.
  EXPECT_EQ(requests[1], HexBytes("07 12 27 2C 01 A4 01"));
  EXPECT_FALSE(TabControl2->WarpPanelShown());

  // Out of the game the target is stored but not sent; "Cancle" only hides.
  g_Player->TeamRole = 0;
  FCtrl->InGame = 0;
  Press("Panel4");
  // Only Y changes, so a stored 421 can come from this click alone, while the queue stays at the
  // two earlier requests.
  TabControl2->MapYEditor->SetText("421");
  Press("btTwinkle");
  EXPECT_EQ(AC_Twinkle->Y, 421);
  EXPECT_EQ(Sent().size(), 2u);
  Press("Panel4");
  Press("btnTwinkleCancel");
  EXPECT_FALSE(TabControl2->WarpPanelShown());
  SessionOpen = false;
}

// The chat line through the server, the picture cache's check, the slot-0 fighter's scale,
// the bag cells' marks and the four sliders.
TEST_F(DeveloperPanelTest, GamePokesAndSliders) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  ASSERT_NE(Se_InputBar, nullptr);
  ASSERT_NE(TalkMsgForm, nullptr);
  SessionOpen = true;
  const std::string line = "12345\r(宇宙)小天使說: 54321"_b5;
  Press("Button1");
  EXPECT_EQ(Requests(), std::vector<std::string>{HexBytes("02 02") + line});
  ASSERT_FALSE(TalkMsgForm->List->Items.empty());
  // Only the text after the \r is looked for, so the check holds whether or not the list breaks
  // the line there.
  EXPECT_NE(TalkMsgForm->List->Items.back().find("54321"), std::string::npos);
  EXPECT_TRUE(Se_InputBar->PendingText.empty());
  SessionOpen = false;

  Press("Button45");
  const std::string checked =
      Re_TalkMsgFormPlus_1->NoticeLines[Re_TalkMsgFormPlus_1->LineCount].Text;
  // Either verdict passes; what is tested is that the check finishes and reports one of its two
  // texts.
  EXPECT_TRUE(checked == "無錯誤"_b5 || checked == "有錯誤"_b5) << checked;

  Press("Button31");  // no battle: nothing
  g_FightField = std::make_unique<TFightField>(0);
  // The reference points into the battle and must not be used after the reset below.
  TFightHum& spare = *g_FightField->Fighters[0];
  spare.ScaleX = 9;
  Press("Button31");
  Press("Button31");
  // From 9 the first press gives 10 and the second changes nothing.
  EXPECT_EQ(spare.ScaleX, 10) << "up to natural size";
  spare.ScaleX = 1;
  Press("Button32");
  Press("Button32");
  // The lower end is 0: 1 goes to 0 and stays there.
  EXPECT_EQ(spare.ScaleX, 0);
  g_FightField.reset();

  ASSERT_NE(Se_EquipForm2, nullptr);
  Se_EquipForm2->Cells[7]->Marks().Busy = {1, 0, 1, 0, 2};
  Se_EquipForm2->Cells[7]->Marks().LockCode = 11;
  Press("Button52");
  EXPECT_FALSE(Se_EquipForm2->Cells[7]->Marks().AnyBusy());
  EXPECT_EQ(Se_EquipForm2->Cells[7]->Marks().LockCode, 11) << "only the five drawn marks";

  // The sliders write to the global MapNeighbours, which this guard restores when the test ends.
  ScopedGlobal<TMapNeighbours> colours{MapNeighbours};
  // One value for each slider, in the order red, green, blue, cloud alpha. The loop runs to
  // ScrollBars.size(), so a new slider needs a new entry here.
  const int32_t values[] = {200, 100, 50, 40};
  for (size_t i = 0; i < TabControl2->ScrollBars.size(); ++i) {
    TabControl2->ScrollBars[i]->OnChange(values[i]);
  }
  EXPECT_EQ(MapNeighbours.TestRed, 200);
  EXPECT_EQ(MapNeighbours.TestGreen, 100);
  EXPECT_EQ(MapNeighbours.TestBlue, 50);
  ASSERT_NE(CloudManage, nullptr);
  EXPECT_EQ(CloudManage->AlphaLevel(), 40);
}

// The two star-book buttons open and shut the book and bring the main screen's bars back.
TEST_F(DeveloperPanelTest, TheStarBookButtons) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  ASSERT_NE(StarSystem, nullptr);
  ASSERT_NE(Se_InputBar, nullptr);
  // The bar is hidden and a collected mark set beforehand, so that the press has something to
  // bring back and something to clear.
  Se_InputBar->Hide();
  StarSystem->Collected[2] = 1;
  Press("Button46");
  EXPECT_EQ(StarSystem->BookOpen, 1);
  EXPECT_EQ(StarSystem->Collected[2], 0);
  EXPECT_TRUE(Se_InputBar->Visible);
  StarSystem->Subject = 3;
  Press("Button47");
  EXPECT_EQ(StarSystem->BookOpen, 0);
  EXPECT_EQ(StarSystem->Subject, 0);
  EXPECT_EQ(StarSystem->Phase, 0);
  // Button47 toggles: the first press shut the open book and reset Subject and Phase, this one
  // opens it again.
  Press("Button47");
  EXPECT_EQ(StarSystem->BookOpen, 1);
  EXPECT_EQ(StarSystem->Phase, CH_StarSystem::kBook);
}

// The loader's preview objects are made with the program and go with it.
TEST(PreviewObjectsTest, MadeByTheLoaderAndFreedWithTheForm) {
  // The fixture is not used because the program has to end inside the test, with the globals
  // looked at afterwards.
  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  InstallFeatures();
  std::unique_ptr<TForm1> form = road_test::MakeProgram();
  form->FormCreate({"2", "0", "0"});
  for (const void* made :
       {static_cast<const void*>(ShowHuman1), static_cast<const void*>(ShowHuman2),
        static_cast<const void*>(ShowHuman3), static_cast<const void*>(ShowRoleImage1),
        static_cast<const void*>(ShowRoleImage2)}) {
    EXPECT_NE(made, nullptr);
  }
  EXPECT_EQ(ShowHuman1->ObjectNo, -1);
  road_test::EndProgram(form);
  // Ending the program must also null the globals, so that no pointer to a freed object remains.
  EXPECT_EQ(ShowHuman1, nullptr);
  EXPECT_EQ(ShowRoleImage2, nullptr);
}

}  // namespace

}  // namespace developer_panel_test
