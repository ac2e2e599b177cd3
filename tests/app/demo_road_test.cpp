// The demo's main road as a new user takes it, end to end: the whole program headless on
// the sample folder, every input an SDL event through the display's input adapter at the
// widget's own place, against the demo server's script on loopback. The server list, the
// log-in, a new role in the empty slot, the entry with it, a click and an arrow step in the
// town, and the window's close with the question answered OK; the server sees each client
// message as its golden bytes. A second run takes the exit branch: onto the town's exit,
// where the server drops the connection, back by the closing prompt and in again.
//
// The client runs in step with the server: before each frame the test waits (in real time,
// bounded) until the server has answered every message the client has written, so that
// every run sees the same messages in the same frames and the world's frame is the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "characters/PetWindows.h"
#include "common/golden_frame.h"
#include "common/rendered_fonts.h"
#include "common/scoped_global.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "datwriters/mark_writer.h"
#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_elder.h"
#include "eventwriters/sample_exit.h"
#include "eventwriters/sample_film.h"
#include "eventwriters/sample_mission_keeper.h"
#include "eventwriters/sample_task_giver.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_BattleSkillForm.h"
#include "fight/RE_SkillForm.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/CH_TrafficManage.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/RE_BtnForms.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"
#include "items/AC_Item.h"
#include "items/CapsuleForms.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/ForageForm.h"
#include "items/GdThingManage.h"
#include "items/LookPreviews.h"
#include "items/MK_plierForm.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "items/RightClickForm.h"
#include "items/Se_EquipForm2.h"
#include "items/ServiceForms.h"
#include "items/se_ItemObject.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "quests/ActionListForm.h"
#include "quests/BK_EventManage.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/CH_StarSystem.h"
#include "quests/CreateDupMisForm.h"
#include "quests/DupDetailForm.h"
#include "quests/DupMisForm.h"
#include "quests/FT_Movie.h"
#include "quests/RE_RebornForm.h"
#include "quests/TimeEffectStatusForm.h"
#include "quests/jo_TaskView.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "samplefolder/sample_folder.h"
#include "services/EquipCompareForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_StartupSettings.h"
#include "shell/DZ_Transport.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "ui/CJ_NewDialog.h"
#include "ui/jo_Cursor.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"
#include "world/Se_SmallMap.h"
#include "world/se_CloudFloat.h"

namespace demo_road_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// Clicks on the world stay left of the hot-key bar at the right screen edge, below the
// status bar in the top-left corner and below the town's world mini-map in the top-right one.
constexpr int32_t kOpenRight = platform::kFrameWidth - 70;
constexpr int32_t kMiniMapLeft = 640;
constexpr int32_t kMiniMapBottom = 120;

TPoint InTheOpen(int32_t x, int32_t y) {
  x = std::clamp(x, 20, kOpenRight);
  y = std::clamp(y, 20, platform::kFrameHeight - 20);
  if (x < 160 && y < 210) y = 210;
  if (x >= kMiniMapLeft && y < kMiniMapBottom) y = kMiniMapBottom;
  return {x, y};
}

using road_test::Middle;
using road_test::RowPoint;

// The shown child of `window` with picture `picture`, the `nth` from the top (then from the
// left); null when there is none.
const TSe_GrBasic* ShownWidget(const TSe_GrBasic& window, std::string_view picture,
                               size_t nth = 0) {
  const int32_t pic = CachePicIndex(picture);
  std::vector<const TSe_GrBasic*> found;
  for (const auto& child : window.Children) {
    if (child->Visible && pic >= 0 && child->PicIndex == pic) found.push_back(child.get());
  }
  std::sort(found.begin(), found.end(), [](const TSe_GrBasic* a, const TSe_GrBasic* b) {
    return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
  });
  return nth < found.size() ? found[nth] : nullptr;
}

// The login request's scripted key, and what every log-in with it sends.
constexpr uint8_t kLoginKey = 0x5A;
// The session-open message.
constexpr const char* kSessionOpen = "00";
// The login's check text: a size in decimal, each digit under the key.
std::string CheckText(uintmax_t size) {
  std::string check = std::to_string(size);
  for (char& c : check) c = static_cast<char>(c ^ kLoginKey);
  return check;
}
// Version 1183, the demo account, its password, the check text's length, the key, the check
// text of the sample Item.Dat's size (which grows with every sample item).
std::string DemoLogin(const std::filesystem::path& folder) {
  const std::string check = CheckText(std::filesystem::file_size(folder / "Data" / "Item.Dat"));
  return "3F 04 9F 04 06 44 45 4D 4F 30 31 04 64 65 6D 6F " +
         ToHex(std::string(1, static_cast<char>(check.size()))) + " 5A " + ToHex(check);
}

// A walk report 6/1 in hex: the point walked to, and the marker (200 and the drawn value).
TPoint WalkReportPoint(const std::string& hex) {
  const std::string m = HexBytes(hex);
  const auto word = [&](size_t i) {
    return static_cast<uint8_t>(m[i]) | static_cast<uint8_t>(m[i + 1]) << 8;
  };
  return TPoint(word(3), word(5));
}
int WalkReportMarker(const std::string& hex) {
  return static_cast<uint8_t>(HexBytes(hex)[8]);
}

// The pose group of a figure a firework's burst startles.
constexpr uint8_t kStartledPose = 30;

class DemoRoadTest : public road_test::TDemoRoad {
 protected:
  // A second connection logs in again after the exit.
  DemoRoadTest() : TDemoRoad(2) {}

  // The right button pressed and let go over a point, after a frame with the mouse there.
  void RightPress(TPoint at) {
    Move(at);
    Frame();
    Button(true, at, 1, SDL_BUTTON_RIGHT);
    Button(false, at, 1, SDL_BUTTON_RIGHT);
  }
  // A click on the world at a point of the screen; the walk report's marker is drawn from
  // `marker`.
  void ClickOnMap(TPoint at, uint8_t marker) {
    Click(at, [&] { clock.ScriptRandom({marker}); });
  }
  // The same with Ctrl held.
  void CtrlKey(SDL_Scancode code, SDL_Keycode sym, uint16_t virtualKey) {
    Press(code, virtualKey, sym, KMOD_LCTRL);
  }
  // OK of a question box once its opening has ended and its buttons are shown.
  void AnswerOk(TSe_TalkMsgFormPlus& box) {
    ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown && box.OkButton->Visible; }));
    Click(box.OkButton);
  }
  // The status icon row's icon of a kind, where it stands on the screen.
  static TSe_panel* StatusIcon(int kind) {
    for (const auto& slot : TimeEffectStatusForm->Slots)
      if (slot.Panel != nullptr && slot.Kind == kind && slot.Panel->Visible) return slot.Panel;
    return nullptr;
  }
  static bool StatusIconShown(int kind) { return StatusIcon(kind) != nullptr; }
  void ClickStatusIcon(int kind) {
    ASSERT_TRUE(RunUntil([kind] { return StatusIconShown(kind); }, 50)) << "icon " << kind;
    Click(StatusIcon(kind));
  }

  // The creation's pages, each by its buttons: the name, the points, the element, a colour,
  // the passwords; the new role list shows the new role in slot 2.
  void CreateRole(std::string_view nameUtf8) {
    ASSERT_TRUE(RunUntil([] { return Re_CreateCharacter && Re_CreateCharacter->Visible; }));
    TRE_CreateCharacter& creation = *Re_CreateCharacter;
    Click(creation.NameEditor());
    Type(nameUtf8);
    Click(creation.NextButton());
    ASSERT_TRUE(RunUntil([&] { return creation.Page == 2; }));
    // The five points on the first row.
    const TSe_GrBasic* plus = ShownWidget(creation, "Btn_Plus_1");
    ASSERT_TRUE(plus);
    for (int i = 0; i < 5; ++i) Click(plus);
    EXPECT_EQ(creation.PointsLeft, 0);
    Click(creation.NextButton());
    ASSERT_EQ(creation.Page, 3);
    const TSe_GrBasic* element = ShownWidget(creation, "Icon_Element_2_2");
    ASSERT_TRUE(element);
    Click(element);
    EXPECT_EQ(creation.Element, 2);
    Click(creation.NextButton());
    ASSERT_EQ(creation.Page, 4);
    // The first part (the look's second triple) one shade redder.
    const TSe_GrBasic* part = ShownWidget(creation, "Icon_Part_1");
    const TSe_GrBasic* redder = ShownWidget(creation, "Btn_ColorUp_1");
    ASSERT_TRUE(part && redder);
    Click(part);
    Click(redder);
    EXPECT_EQ(creation.Colour[0], 5);
    Click(creation.NextButton());
    ASSERT_TRUE(Re_InputPwAndDarkPw && Re_InputPwAndDarkPw->Visible);
    for (int n = 1; n <= 4; ++n) {
      Click(Re_InputPwAndDarkPw->Editor(n));
      Type(n <= 2 ? "abc123" : "xyz789");
    }
    Click(Re_InputPwAndDarkPw->OkButton());
    ASSERT_TRUE(RunUntil(
        [] { return Se_SelectCharacter->Visible && Se_SelectCharacter->Slot(2).Level != 0; }));
  }
  // Sends what the client has queued and waits until the server's close of the connection
  // has reached the client.
  void AwaitServerClose() {
    ASSERT_TRUE(RunUntil([&] { return form->Transport()->SedQueue.empty(); }, 20));
    Settle();
    platform::TcpClientSocket* tcp = form->Transport()->TcpSocket();
    ASSERT_TRUE(tcp);
    for (int waits = 0; tcp->IsOpen() && waits < kSocketWaits; ++waits) {
      tcp->Wait(1);
      form->Transport()->Poll();
    }
    ASSERT_FALSE(tcp->IsOpen()) << "the server kept the connection";
  }
  // One frame with its 30 ms of sound mixed from the output; the loudest sample.
  int MixedFrame() {
    Frame();
    std::vector<int16_t> out(2 * 1323);
    form->DXSound1->Mix(out.data(), 1323);
    int peak = 0;
    for (const int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }
  // The screen cursor number the window shows.
  int32_t ShownCursor() const { return display->Cursors.Selected(); }
  // The mouse moved to `at`: the cursor chosen there shows from the frame after the one that
  // chose it.
  void Hover(TPoint at) {
    Move(at);
    Frame();
    Frame();
  }
  // A point of `window` on none of its shown children.
  static TPoint BarePoint(const TSe_GrBasic& window) {
    const TRect r = window.GetScreenRect();
    for (int32_t y = r.Top + 2; y < r.Bottom - 2; y += 4) {
      for (int32_t x = r.Left + 2; x < r.Right - 2; x += 4) {
        bool onChild = false;
        for (const auto& child : window.Children) {
          onChild =
              onChild || (child->Visible && PointInRectInclusive({x, y}, child->GetScreenRect()));
        }
        if (!onChild) return {x, y};
      }
    }
    return {r.Left, r.Top};
  }
  // Up to a town NPC standing at (x, y) of the map, within a talk's reach, then a click on
  // it; its first line is shown in the speaker box when this returns.
  void TalkTo(int32_t x, int32_t y) {
    ClickOnMap(TPoint(x + 120 - Map->ViewX, y + 40 - Map->ViewY), 7);
    ASSERT_TRUE(WalkEnded());
    Click(TPoint(x - Map->ViewX, y - 40 - Map->ViewY));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures());
  }

  // Clicks toward the sample town's meadow (its middle unless told) until a walk ends in it;
  // that walk's report starts the town battle.
  void WalkIntoTheMeadow(TPoint meadow = {(peer::kDemoMeadowLeft + peer::kDemoMeadowRight) / 2,
                                          (peer::kDemoMeadowTop + peer::kDemoMeadowBottom) / 2}) {
    for (uint8_t marker = 11; marker < 20 && !g_FightField; ++marker) {
      const TPoint at = InTheOpen(meadow.X - Map->ViewX, meadow.Y - Map->ViewY);
      ClickOnMap(at, marker);
      ASSERT_GT(g_Player->PathCount, 0);
      const TPoint to = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
      if (peer::InDemoMeadow(to.X, to.Y)) break;
      ASSERT_TRUE(WalkEnded());
    }
    ASSERT_TRUE(RunUntil([] { return g_FightField != nullptr; }))
        << ::testing::PrintToString(game.Failures());
  }

  // The messages the server received, once it has ended.
  std::vector<std::string> Received() {
    game.Stop();
    EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
    return game.Received();
  }
};

TEST_F(DemoRoadTest, FromTheServerListIntoTheTownWithANewRoleAndOutByTheCloseQuestion) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EXPECT_EQ(Se_SelectCharacter->Slot(2).Level, 0);

  // The empty slot's button: the server opens the creation (a name other than the one it
  // says is taken).
  Click(Se_SelectCharacter->SecondButton(2));
  CreateRole("旅人");
  EXPECT_EQ(Se_SelectCharacter->Slot(2).Name, std::string("旅人"_b5));
  EXPECT_EQ(Se_SelectCharacter->Slot(2).Element, 2);

  // The new role entered: the own player in the town, the others around it, the game screen
  // after the scene's transition.
  EnterTown(2);
  // A role made in the demo belongs to no organisation; the second organisation's member
  // still shows its plate.
  EXPECT_EQ(g_Player->OrganLeaderId, 0);
  EXPECT_EQ(g_Player->OrgName, "");
  EXPECT_EQ(CY_OrganManage->OrgMemberCount, 0);
  EXPECT_EQ(SceneHuman(g_HumManage->IndexOfId(peer::DemoOtherId(1)))->OrgName, "夜鷹團"_b5);
  // The town of 2,944 x 1,472 has its eight clouds in the wind; they are drawn only in open
  // country (area kind 0), and the entry's default speed marks the town as area kind 1.
  ASSERT_NE(CloudManage, nullptr);
  EXPECT_EQ(CloudManage->Clouds().size(), 8u);
  EXPECT_EQ(CloudManage->WindDir(), 32);
  EXPECT_EQ(g_Player->AreaKind, 1);
  // The server's money came with the entry, and its gift shows in the system notice box.
  EXPECT_EQ(g_Player->Money, peer::kDemoMoney + peer::kDemoMoneyGift);
  EXPECT_EQ(g_Player->BankMoney, peer::kDemoBankMoney);
  // Away from the player's home the scene entry hides the furniture button.
  // The clover and two timed effects came with it; the clover's time is the box's last notice.
  EXPECT_TRUE(g_Player->Effects.CloverOn);
  EXPECT_EQ(g_Player->Effects.TimedEffectCount(), 2);
  testing_support::ExpectGoldenFrame(display->LastFrame(), "demo_town", 0x67627613d82e5721);

  // A click a hundred pixels east of the player: the walk report to the clicked cell goes
  // out with the press, and the player walks its path to the end.
  const TPoint start(g_Player->PosX, g_Player->PosY);
  const TPoint clicked(g_Player->ScreenX + 100, g_Player->ScreenY);
  ClickOnMap(clicked, 7);
  ASSERT_GT(g_Player->PathCount, 0);
  const TPoint last = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
  ASSERT_TRUE(WalkEnded());
  EXPECT_EQ(TPoint(g_Player->PosX, g_Player->PosY), last);
  // A path point is its cell's, 2 and 15 pixels into it; the open ground takes the straight
  // walk to the clicked cell.
  EXPECT_EQ(start, TPoint(800, 600));
  EXPECT_EQ(last, TPoint((start.X + 100) / 20 * 20 + 2, start.Y / 20 * 20 + 15));

  // The right arrow held for a frame: a step of 80 pixels east, to that cell's point.
  clock.ScriptRandom({9});
  Press(SDL_SCANCODE_RIGHT, 0x27);
  const TPoint stepped(g_Player->TargetX, g_Player->TargetY);
  EXPECT_EQ(stepped, TPoint((last.X + 80) / 20 * 20 + 2, last.Y));
  ASSERT_TRUE(WalkEnded());
  EXPECT_EQ(TPoint(g_Player->PosX, g_Player->PosY), stepped);

  // Two seconds of the server's time on, the others walk to their next points of the loop.
  peerNow += peer::kDemoLoopStepMs;
  EXPECT_TRUE(RunUntil([] { return road_test::OthersOnLoopPoints(1); }));

  // The window's close: the question is drawn over the frames and answered by a click on
  // its OK button; the leave request goes out and the program ends.
  std::string question;
  onDialog = [&] {
    auto* dialog = dynamic_cast<TNewMessageForm*>(ModalInput);
    if (!dialog || !question.empty()) return;
    question = dialog->Message;
    for (size_t i = 0; i < dialog->Buttons.size(); ++i) {
      if (dialog->Buttons[i].Kind != mbOK) continue;
      const TPoint ok = Middle(dialog->ButtonRect(i));
      Move(ok);
      Button(true, ok, 1);
      Button(false, ok, 1);
    }
  };
  display->OnCloseRequest();
  Frame();
  EXPECT_EQ(question, std::string("是否關閉遊戲"_b5));
  EXPECT_TRUE(form->Closed());

  // The login request's check text is the sample Item.Dat's size in decimal, each digit
  // under the key.
  EXPECT_EQ(ToHex(CheckText(71258)), "6D 6B 68 6F 62");
  const std::string demoLogin = DemoLogin(folder.path());
  const std::vector<std::string> golden = {
      kSessionOpen,
      demoLogin,
      // The empty slot.
      "3F 02 02",
      // The name check: the name in Big5.
      "09 02 AE C8 A4 48",
      // The new role: body 2, look 0, the look codes 444544444 and 444444444, element 2, the
      // points (first row, then rows 5 to 2), both passwords.
      "09 01 02 00 00 00 BC 35 7F 1A 1C AF 7D 1A 02 05 00 00 00 00 06 61 62 63 31 32 33 06 78 79 "
      "7A 37 38 39",
      // The new role entered.
      "3F 02 02",
      // The chat window's settings loaded at the scene entry, the friends window's state
      // option 1 (5/7 0), and the activity list asked for (no list known yet: stamp 0).
      "17 4D",
      "05 07 00",
      "59 00 00 00 00 00",
      // Ready after the own player and after each of the four others sent as major 3, with
      // the figure-information window's tenth box (ticked until a settings file says not).
      "5C 01",
      "5C 01",
      "5C 01",
      "5C 01",
      "5C 01",
      // The walks: facing east, x, y, the check byte (id mod 13 plus level 1), the marker
      // (200 and the scripted value).
      "06 01 06 86 03 67 02 09 CF",
      // The emblems of the town's two organisations, asked for a second after their
      // versions came with the entry.
      "27 13 65 00 00 00 66 00 00 00",
      "06 01 06 D6 03 67 02 09 D1",
      // The leave request of the close.
      "17 36",
  };
  std::vector<std::string> got;
  for (const std::string& message : Received()) got.push_back(ToHex(message));
  EXPECT_EQ(got, golden);
  // The walk reports' points are the walks' last points; their markers the scripted values.
  EXPECT_EQ(WalkReportPoint(golden[14]), last);
  EXPECT_EQ(WalkReportPoint(golden[16]), stepped);
  EXPECT_EQ(WalkReportMarker(golden[14]), 200 + 7);
  EXPECT_EQ(WalkReportMarker(golden[16]), 200 + 9);
}

// The exit branch: the role of slot 1 entered, the player sent by clicks onto the town's
// exit, where the server drops the connection; the closing prompt's "上一頁" returns to the
// server list with nothing of the game left, and a second log-in reaches the role list.
TEST_F(DemoRoadTest, OntoTheTownsExitBackByThePreviousPageAndInAgain) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);

  // Clicks on the map toward the exit: each where the exit lies on the screen, or as far
  // toward it as the screen reaches; the player walks each path to its end. The walk report
  // of the click on the exit makes the server close the connection.
  const TPoint exitMiddle(eventwriters::kSampleExitColumn * 20, eventwriters::kSampleExitRow * 20);
  std::vector<TPoint> walkedTo;
  for (uint8_t marker = 11; marker < 16; ++marker) {
    // Above the chat input bar, which takes the bottom 25 rows.
    const TPoint at(std::clamp(exitMiddle.X - Map->ViewX, 20, kOpenRight),
                    std::clamp(exitMiddle.Y - Map->ViewY, 20, platform::kFrameHeight - 30));
    ClickOnMap(at, marker);
    ASSERT_GT(g_Player->PathCount, 0);
    walkedTo.push_back(g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)]);
    if (eventwriters::OnSampleExit(walkedTo.back().X, walkedTo.back().Y)) break;
    ASSERT_TRUE(WalkEnded());
    EXPECT_EQ(TPoint(g_Player->PosX, g_Player->PosY), walkedTo.back());
  }
  AwaitServerClose();

  // The closing prompt: the lost connection's text, "上一頁" and "離開" alone.
  ASSERT_TRUE(RunUntil([] { return DZ_WillCloseForm1 && DZ_WillCloseForm1->Visible; }));
  EXPECT_EQ(DZ_WillCloseForm1->ReasonEditor->Text, std::string("與Server連線中斷"_b5));
  EXPECT_TRUE(DZ_WillCloseForm1->BackButton->Visible);
  EXPECT_TRUE(DZ_WillCloseForm1->LeaveButton->Visible);
  EXPECT_FALSE(DZ_WillCloseForm1->EndButton->Visible);
  EXPECT_FALSE(DZ_WillCloseForm1->UpdateButton->Visible);
  EXPECT_EQ(DZ_WillCloseForm1->BackButton->Caption, std::string("上一頁"_b5));
  EXPECT_EQ(DZ_WillCloseForm1->LeaveButton->Caption, std::string("離開"_b5));

  // "上一頁": the server list, logged out and out of the game, no figure and no walk left.
  Click(DZ_WillCloseForm1->BackButton);
  ASSERT_TRUE(RunUntil([] { return Se_SelectServer->Visible; }));
  EXPECT_FALSE(DZ_WillCloseForm1->Visible);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_EQ(g_HumManage->FigureCount, 0);
  EXPECT_EQ(HeldWalk, 0);
  EXPECT_EQ(g_Player->PathCount, 0);

  // In again: the account window still holds the account, which the log-in types anew.
  ReachAccountWindow();
  EXPECT_EQ(Se_IDPassored->AccountField->Text, peer::kDemoAccount);
  LogIn(kLoginKey);

  const std::string demoLogin = DemoLogin(folder.path());
  const std::vector<std::string> golden = {
      kSessionOpen,
      demoLogin,
      // Slot 1 entered, the chat window's settings loaded, the state option 1, the activity
      // list asked for (stamp 0); ready after the own player and after each of the four others
      // sent as major 3.
      "3F 02 01",
      "17 4D",
      "05 07 00",
      "59 00 00 00 00 00",
      "5C 01",
      "5C 01",
      "5C 01",
      "5C 01",
      "5C 01",
      // The clicks' walks (facing south-west, south-west, south): round the entry's wall,
      // on toward the exit as far as the screen reaches, onto the exit.
      "06 01 03 A6 01 6B 03 09 D3",
      // The emblems of the town's two organisations, a second after their versions.
      "27 13 65 00 00 00 66 00 00 00",
      "06 01 03 CA 00 83 04 09 D4",
      "06 01 04 CA 00 BF 04 09 D5",
      // The second connection.
      kSessionOpen,
      demoLogin,
  };
  std::vector<std::string> got;
  for (const std::string& message : Received()) got.push_back(ToHex(message));
  EXPECT_EQ(got, golden);
  // The walk reports' points are the walks' last points; only the last lies on the exit.
  constexpr size_t kWalks[] = {11, 13, 14};
  ASSERT_EQ(walkedTo.size(), 3u);
  for (size_t i = 0; i < walkedTo.size(); ++i) {
    const std::string& report = golden[kWalks[i]];
    EXPECT_EQ(WalkReportPoint(report), walkedTo[i]) << i;
    EXPECT_EQ(WalkReportMarker(report), 200 + 11 + static_cast<int>(i)) << i;
    EXPECT_EQ(eventwriters::OnSampleExit(walkedTo[i].X, walkedTo[i].Y), i + 1 == walkedTo.size())
        << i;
  }
}

// The cursor in the town: the game's over the map, the walking cursor while the player
// follows the held mouse and until the next press; over a window its own kind and over a
// button the button's, and the map's again beside them.
TEST_F(DemoRoadTest, InTheTownTheCursorFollowsTheMapTheHeldWalkWindowsAndButtons) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  constexpr int32_t kNormal = 12, kWalking = 9, kButton = 2;

  const TPoint ground(g_Player->ScreenX + 60, g_Player->ScreenY + 60);
  Hover(ground);
  EXPECT_EQ(ShownCursor(), kNormal) << "the game's kind over the map";

  // Held for a second and the next walk step: the player follows the mouse, with the
  // walking cursor, also once the button is up.
  Button(true, ground, 1);
  ASSERT_TRUE(RunUntil([] { return HeldWalk == 1; }, 60));
  EXPECT_EQ(ShownCursor(), kWalking);
  Button(false, ground, 1);
  Frame();
  Frame();
  EXPECT_EQ(ShownCursor(), kWalking);
  // The next press ends it: the normal cursor again.
  Button(true, ground, 1);
  Button(false, ground, 1);
  Frame();
  Frame();
  EXPECT_EQ(HeldWalk, 0);
  EXPECT_EQ(ShownCursor(), kNormal);
  ASSERT_TRUE(WalkEnded());

  // The walk's notice box (the sample folder has no expansion packs) goes first.
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));

  // The server drops the player (a walk report onto the exit): the closing prompt, a window
  // with buttons, over the town.
  FConnect->SedWholeMessage(HexBytes("06 01 04 C8 00 B0 04 05 07"));
  AwaitServerClose();
  ASSERT_TRUE(RunUntil([] { return DZ_WillCloseForm1 && DZ_WillCloseForm1->Visible; }));
  ASSERT_EQ(FCtrl->InGame, 1);
  Hover(Middle(DZ_WillCloseForm1->BackButton));
  EXPECT_EQ(ShownCursor(), kButton) << "a button's kind";
  Hover(BarePoint(*DZ_WillCloseForm1));
  EXPECT_EQ(ShownCursor(), kNormal) << "a window's kind";
  Hover(Middle(DZ_WillCloseForm1->LeaveButton));
  EXPECT_EQ(ShownCursor(), kButton);
  const TRect prompt = DZ_WillCloseForm1->GetScreenRect();
  Hover(TPoint(prompt.Left > 40 ? 20 : 780, 580));
  EXPECT_EQ(ShownCursor(), kNormal) << "the map beside the window";
}

// The server drops the player at the town's exit: while the closing prompt stands, the
// window shortcuts open nothing over it (the character, skill and task windows stay shut),
// and its own buttons still lead back.
TEST_F(DemoRoadTest, WhileTheClosingPromptStandsNoShortcutOpensAWindow) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));
  FConnect->SedWholeMessage(HexBytes("06 01 04 C8 00 B0 04 05 07"));
  AwaitServerClose();
  ASSERT_TRUE(RunUntil([] { return DZ_WillCloseForm1 && DZ_WillCloseForm1->Visible; }));
  ASSERT_EQ(FCtrl->InGame, 1);

  struct TCase {
    SDL_Scancode code;
    SDL_Keycode sym;
    uint16_t key;
    std::function<bool()> shown;
  };
  const TCase cases[] = {
      {SDL_SCANCODE_I, SDLK_i, 'I', [] { return Se_EquipForm2 && Se_EquipForm2->Visible; }},
      {SDL_SCANCODE_S, SDLK_s, 'S', [] { return Re_SkillForm && Re_SkillForm->Visible; }},
      {SDL_SCANCODE_M, SDLK_m, 'M', [] { return jo_TaskView && jo_TaskView->Visible; }},
  };
  for (const TCase& c : cases) {
    CtrlKey(c.code, c.sym, c.key);
    Frame();
    EXPECT_FALSE(c.shown()) << char(c.key);
  }
  EXPECT_TRUE(DZ_WillCloseForm1->Visible);

  // The way back is still the prompt's.
  Click(DZ_WillCloseForm1->BackButton);
  ASSERT_TRUE(RunUntil([] { return Se_SelectServer->Visible; }));
  EXPECT_FALSE(Se_EquipForm2->Visible);
}

// The character window on a pet's page puts the bag's sword on the pet: the pet out in its
// slot takes equipment, and the request goes to the server.
TEST_F(DemoRoadTest, OnAPetsPageTheCharacterWindowPutsTheBagsSwordOnThePet) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  int slot = g_Player->PetSlotById(datwriters::kSampleRidePet);
  if (slot == 0) slot = g_Player->PetJoins(datwriters::kSampleRidePet);
  ASSERT_NE(slot, 0);
  g_Player->Pet(slot)->Level = 99;
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Se_EquipForm2->SelectPage(g_Player->Pet(slot)->PetKey);
  ASSERT_NE(Se_EquipForm2->Page, 0);
  ASSERT_EQ(PlayerStores->Bag[10].ItemId, datwriters::kSampleSword);
  EquipManage->EquipFromBag(10);
  for (int frame = 0; frame < 5; ++frame) Frame();
  // 23/17: the pet's slot and the bag slot.
  char golden[16];
  std::snprintf(golden, sizeof golden, "17 11 %02X 0A", slot);
  bool sent = false;
  for (const std::string& message : Received()) sent = sent || ToHex(message) == golden;
  EXPECT_TRUE(sent) << golden;
}

// The demo bag on entry: the server's bag list in its slots and in the bag grid, then its gift
// stacked onto the herbs with the gain notice in the mid-screen box and the gain chime.
TEST_F(DemoRoadTest, OnEntryTheBagHoldsTheDemoItemsAndTheGiftIsAnnounced) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  Click(Se_SelectCharacter->LoginButton(1));
  ASSERT_TRUE(RunUntil([] { return Re_TalkMsgFormPlus_2 && Re_TalkMsgFormPlus_2->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(PlayerStores && ItemGrid);
  for (const peer::TItemSpec& item : peer::DemoBag()) {
    const TThing& slot = PlayerStores->Bag[item.Slot];
    EXPECT_EQ(slot.ItemId, item.Id) << int(item.Slot);
    const uint16_t gift = item.Id == peer::DemoGift().Id ? peer::DemoGift().Count : 0;
    EXPECT_EQ(slot.Count, item.Count + gift) << int(item.Slot);
    EXPECT_EQ(ItemGrid->At(item.Slot).Owner, item.Slot);
  }
  EXPECT_EQ(PlayerStores->Bag[10].ForgeLevel, 3);
  EXPECT_EQ(ItemGrid->At(17).Owner, 6) << "the 2 x 3 screen's last cell";
  ASSERT_EQ(Re_TalkMsgFormPlus_2->LineCount, 1);
  EXPECT_EQ(Re_TalkMsgFormPlus_2->NoticeLines[1].Text, "得到 1 個 藥草"_b5);
  EXPECT_EQ(Re_TalkMsgFormPlus_2->NoticeLines[1].DurationMs, 1300);
  ASSERT_EQ(SoundReady, 1);
  bool chimed = false;
  for (const auto& stream : Sound->Streams)
    if (stream && stream->FileName() == "sound\\wav0152.wav") chimed = true;
  EXPECT_TRUE(chimed);
}

// The town's sound on the null output: its music starts with the game screen and loops;
// the brook beside the entry plays in a loop while the player stands in its reach and ends
// after its pass once the player has walked out of it, while the music goes on.
TEST_F(DemoRoadTest, TheTownsMusicPlaysAndTheBrookAtTheEntryUntilThePlayerWalksAway) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_EQ(SoundReady, 1);
  const Twb_AudioFileStream& music = *Sound->Streams[kMusicSlot];
  const Twb_AudioFileStream& brook = *Sound->Streams[kFirstAmbientSlot];
  EXPECT_EQ(music.FileName(), "Sound\\" + std::string(datwriters::kSampleTownMusic) + ".wav");
  EXPECT_TRUE(music.Playing());
  EXPECT_TRUE(music.Looped());
  EXPECT_FALSE(form->MediaPlayer1.Playing()) << "the login music is over";

  ASSERT_TRUE(RunUntil([&] { return brook.Playing(); }, 20));
  EXPECT_EQ(brook.FileName(), AmbientSoundFile(mapwriters::kSampleTownBrook));
  EXPECT_TRUE(brook.Looped());
  const TAmbientSource& source = Sound->AmbientSources[kFirstAmbientSlot];
  EXPECT_EQ(source.SourceX, mapwriters::kSampleTownBrookPoint.X * 20);
  EXPECT_EQ(source.SourceY, mapwriters::kSampleTownBrookPoint.Y * 20);
  EXPECT_EQ(source.Range, mapwriters::kSampleTownBrookPoint.Radius * 20);
  int peak = 0;
  for (int i = 0; i < 10; ++i) peak = std::max(peak, MixedFrame());
  EXPECT_GT(peak, 1000) << "something is heard";

  // Two hundred pixels east, out of the brook's reach: its loop ends after the pass.
  ClickOnMap(TPoint(g_Player->ScreenX + 200, g_Player->ScreenY), 7);
  ASSERT_TRUE(WalkEnded());
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    MixedFrame();
    ended = !brook.Playing();
  }
  EXPECT_TRUE(ended) << "the brook still plays";
  EXPECT_FALSE(brook.Looped());
  EXPECT_TRUE(music.Playing());
  for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) {
    EXPECT_FALSE(Sound->Streams[static_cast<size_t>(i)]->Playing()) << i;
  }
}

// The sample town's elder speaks: a click on the elder starts its talk event, and the
// speaker box shows the line of the talk table with the elder's portrait beside it, its name
// under it and the next indicator; a press on the box continues the event with the elder's
// question; OK brings a notice of points and the elder's hop, which leaves a treasure light;
// then the server ends the event and the player walks again.
TEST_F(DemoRoadTest, AClickOnTheElderShowsItsLineWithItsPortrait) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(EventManage && Se_TalkMsgFormPlus);
  ASSERT_NO_FATAL_FAILURE(TalkTo(eventwriters::kSampleElderX, eventwriters::kSampleElderY));
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  EXPECT_EQ(box.Lines.front(), std::string("歡迎來到克蘭村。"_b5));
  ASSERT_TRUE(box.HasSpeaker());
  EXPECT_EQ(box.Portrait.Id, 10001);
  EXPECT_EQ(box.PortraitMode, 1);
  EXPECT_EQ(EventManage->SpeakingNpc, eventwriters::kSampleElderNpc);
  for (int i = 0; i < 5; ++i) Frame();
  // The box alone: the town behind it moves on with its figures' own time.
  const TRect shown = box.GetScreenRect();
  std::vector<uint16_t> boxOnly(display->LastFrame().size(), 0);
  for (int32_t y = std::max(shown.Top, 0); y < std::min(shown.Bottom, 600); ++y) {
    for (int32_t x = std::max(shown.Left, 0); x < std::min(shown.Right, 800); ++x) {
      boxOnly[static_cast<size_t>(y) * 800 + x] =
          display->LastFrame()[static_cast<size_t>(y) * 800 + x];
    }
  }
  testing_support::ExpectGoldenFrame(boxOnly, "elder_talk", 0xbccf82911dae0af5);

  // A press on the box closes the line; the next step is the elder's question.
  Click(Middle(&box));
  ASSERT_TRUE(RunUntil([&] {
    return EventManage->QuestionOpen == 1 && box.Visible && box.TextShown && box.OnOk;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(box.Lines.front(), std::string("要領取能力點數嗎?"_b5));
  EXPECT_FALSE(box.OnClose) << "two choices: OK and Cancel";

  // OK: the points' notice; the elder hops and leaves its treasure light.
  Click(box.OkButton);
  TMapNpc& elder = *MapNpc(eventwriters::kSampleElderNpc);
  std::vector<int32_t> hop;
  ASSERT_TRUE(RunUntil([&] {
    if (elder.DrawOffsetY != 0 && (hop.empty() || hop.back() != elder.DrawOffsetY))
      hop.push_back(elder.DrawOffsetY);
    return EventManage->TreasureLights[1].Running();
  }));
  EXPECT_EQ(hop, (std::vector<int32_t>{-10, -20, -30, -40, -50, -40, -20}));
  EXPECT_EQ(elder.DrawOffsetY, 0);
  bool noticed = false;
  for (const auto& line : Re_TalkMsgFormPlus_1->NoticeLines)
    noticed = noticed || line.Text == "獲得能力點數"_b5 + "5" + "點"_b5;
  EXPECT_TRUE(noticed);
  // The light alone, drawn over nothing at its first frame.
  std::vector<uint16_t> light(800 * 600, 0);
  TEveTreasureLight& treasure = EventManage->TreasureLights[1];
  treasure.Light.FrameCounter = 0;
  treasure.Light.DrawLight(TDrawTarget{light.data(), 800, 600, 1600}, true);
  testing_support::ExpectGoldenFrame(light, "elder_treasure_light", 0xe5f991713fe1d5d5);

  // The timed event's end asks for the next step, which ends the event.
  ASSERT_TRUE(RunUntil([] { return EventManage->EventBusy == 0; }));
  std::vector<std::string> events;
  for (const std::string& message : Received()) {
    if (message[0] == 20) events.push_back(ToHex(message));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"14 01 01 00", "14 06", "14 09 14", "14 06"}));
  // Walking again.
  ClickOnMap(TPoint(g_Player->ScreenX + 60, g_Player->ScreenY), 7);
  EXPECT_TRUE(WalkEnded());
}

TEST_F(DemoRoadTest, WalkingIntoTheMeadowFadesIntoTheBattleAndBack) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  WalkIntoTheMeadow();
  ASSERT_FALSE(HasFatalFailure());
  // The fade into the fight screen, the player on his cell against the two wolves.
  ASSERT_TRUE(RunUntil([&] { return form->TransitionKind == 0 && form->StillShown == 1; }));
  Frame();  // what the hold kept is dispatched
  EXPECT_EQ(g_Player->InFight, 3);
  EXPECT_EQ(FCtrl->HoldDispatch, 0);
  EXPECT_EQ(g_FightField->FightType, 1);
  const TFightHum* own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Id, g_Player->Id);
  ASSERT_NE(g_FightField->FighterAt(2, 1), nullptr);
  EXPECT_EQ(g_FightField->FighterAt(2, 1)->Id, peer::kDemoWolf);
  ASSERT_NE(g_FightField->FighterAt(2, 3), nullptr);
  // The sample folder's wait mark (four frames of 24 pixels) and colon.
  EXPECT_GE(g_FightField->WaitMarkPic, 0);
  EXPECT_EQ(g_FightField->WaitMarkHeight, 24);
  EXPECT_GE(g_FightField->ColonPic, 0);

  // Every six seconds of the server's time a round is played: the player's attack and the
  // wolves' strikes; the first wolf lies after the second round. After three rounds the
  // server ends the fight: the fade back to the map. (Its timer looks at the clock between
  // its reads of the socket.)
  std::set<int> casters;
  bool wolfLay = false;
  bool countdown = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        if (g_FightField && g_FightField->EndCountdownOn != 0) countdown = true;
        for (int slot = 1; g_FightField && slot <= kFightSlots; ++slot) {
          const TAttack* player = g_FightField->ActionPlayer(slot);
          if (player && player->Cast && player->Cast->Started != 0) casters.insert(slot);
        }
        if (g_FightField && g_FightField->FighterAt(2, 1) &&
            g_FightField->FighterAt(2, 1)->HP == 0) {
          wolfLay = true;
        }
        return !g_FightField && form->TransitionKind == 0;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(casters.size(), 3u) << "the player and both wolves cast";
  EXPECT_TRUE(wolfLay);
  EXPECT_TRUE(countdown) << "the third round starts the fight-end countdown";
  EXPECT_EQ(g_Player->InFight, 0);
  EXPECT_EQ(FCtrl->HoldDispatch, 0);
  EXPECT_EQ(form->StillShown, 0);
  EXPECT_EQ(g_FightManage->GetOutcome(), 1);
  // The win's experience, reported in the system notice box as the field goes.
  EXPECT_EQ(g_Player->Exp, 30);
  bool reported = false;
  for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i) {
    const std::string& text = Re_TalkMsgFormPlus_1->NoticeLines[static_cast<size_t>(i)].Text;
    reported = reported || text.find("得到經驗值:30"_b5) != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

// The meadow fight fought by hand: 52/1 opens the ring around the player's fighter, a click
// on a wolf sends its plain attack, the server plays the round and reopens input after the
// playback, and the ring's escape takes the player back to the town.
TEST_F(DemoRoadTest, TheMeadowFightIsFoughtByClicksAndTheRing) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  WalkIntoTheMeadow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return form->TransitionKind == 0 && form->StillShown == 1; }));
  ASSERT_TRUE(RunUntil([] { return g_FightField && g_FightField->ActingSlot == 1; }));
  ASSERT_NE(RE_BattleMainForm, nullptr);
  EXPECT_EQ(RE_BattleMainForm->ShownSlot, 1);
  EXPECT_TRUE(RE_BattleMainForm->CommandButtons[6]->Visible);

  // The mouse over the first wolf makes it the target; the click sends the attack on it.
  const TFightHum* wolf = g_FightField->FighterAt(2, 1);
  ASSERT_NE(wolf, nullptr);
  const int wolfSlot = wolf->Slot;
  const auto clickWolf = [&] { return ClickFighter(*wolf); };
  ASSERT_TRUE(clickWolf()) << "the wolf is drawn under some point near its cell";
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "the command went out and input ended";
  const TFightHum* own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->LastCommand[1].TargetSlot, wolfSlot);

  // The round plays; after its playback the next 52/1 reopens the ring.
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return g_FightField && g_FightField->FighterAt(2, 1)->HP < wolf->MaxHP &&
               g_FightField->ActingSlot == 1 && RE_BattleMainForm->RingState == 3;
      },
      3000))
      << ::testing::PrintToString(game.Failures());
  // The sample table's plain attack is a typed skill: its repeat is the skills button's.
  EXPECT_EQ(RE_BattleMainForm->RepeatButton, 7) << "the attack can be repeated";

  // The skills button opens the picker with the three skills the player learned before the
  // fight; its first row makes the plain attack the command, and the wolf's click sends it.
  const TSe_FixedButton* skills = RE_BattleMainForm->CommandButtons[7];
  ASSERT_TRUE(skills->Visible);
  Click(TPoint(skills->Left + 14, skills->Top + 14));
  ASSERT_NE(Re_BattleSkillForm, nullptr);
  ASSERT_TRUE(Re_BattleSkillForm->Visible);
  EXPECT_EQ(Re_BattleSkillForm->SkillList->Extras,
            (std::vector<std::string>{"10001", "10002", "12052"}));
  EXPECT_EQ(Re_BattleSkillForm->RecentList->Extras, (std::vector<std::string>{"10001", "12052"}))
      << "the first round's attack comes before the server's recent fireball";
  const TPoint row = Re_BattleSkillForm->SkillList->GetRowPos(0);
  Click(TPoint(row.X + 60, row.Y + 10));
  EXPECT_FALSE(Re_BattleSkillForm->Visible);
  ASSERT_NE(g_FightField->GetActingFighter(), nullptr);
  EXPECT_EQ(g_FightField->GetActingFighter()->ActionId, 10001);
  ASSERT_TRUE(clickWolf());
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "the chosen skill went out";
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return g_FightField && g_FightField->ActingSlot == 1 && RE_BattleMainForm->RingState == 3;
      },
      3000))
      << ::testing::PrintToString(game.Failures());

  // The ring's escape button: the player leaves his cell and the fight, back to the town.
  const TSe_FixedButton* escape = RE_BattleMainForm->CommandButtons[3];
  ASSERT_TRUE(escape->Visible);
  Click(TPoint(escape->Left + 14, escape->Top + 14));
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return !g_FightField && form->TransitionKind == 0;
      },
      3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->InFight, 0);
  EXPECT_EQ(FCtrl->HoldDispatch, 0);
}

// The meadow fight with the bag and the windows: the small map the player had open at sea
// goes away with the field and comes back after it; a potion double-clicked in the bag
// window becomes the acting fighter's item, and the click on his own fighter sends it; the
// coat put on is the next round's command and the fighter's look follows; the fireball
// without the SP it costs is refused with its reason.
TEST_F(DemoRoadTest, TheMeadowFightTakesItemsAndEquipmentAndRefusesASkillWithoutSp) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  ASSERT_NE(MapFrame, nullptr);
  g_Player->TransportMode = 2;
  MapFrame->Show();
  WalkIntoTheMeadow();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(MapFrame->Visible) << "the field hides the small map";
  ASSERT_TRUE(RunUntil([&] { return form->TransitionKind == 0 && form->StillShown == 1; }));
  ASSERT_TRUE(RunUntil([] { return g_FightField && g_FightField->ActingSlot == 1; }));
  TFightHum* own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
  ASSERT_NE(own, nullptr);

  // The bag window in the fight: the potion becomes the acting fighter's item.
  ASSERT_EQ(PlayerStores->Bag[1].ItemId, datwriters::kSampleHpPotion);
  const int potions = PlayerStores->Bag[1].Count;
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  DoubleClick(Middle(Se_EquipForm2->Cells[1]));
  EXPECT_FALSE(Se_EquipForm2->Visible);
  EXPECT_EQ(own->ItemId, datwriters::kSampleHpPotion);
  EXPECT_EQ(own->ItemSlot, 1);
  ASSERT_TRUE(ClickFighter(*own)) << "his own fighter is drawn under some point near its cell";
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "the item command went out and input ended";
  ASSERT_TRUE(RunUntil([&] { return PlayerStores->Bag[1].Count == potions - 1; }, 40))
      << "the server used the potion of the command's bag slot";

  // The second round: the coat double-clicked in the character window is the fighter's
  // command, and his fighter's look follows the server's answer.
  const auto nextRound = [&] {
    return RunUntil(
        [&] {
          peerNow += 20;
          return g_FightField && g_FightField->ActingSlot == 1 && RE_BattleMainForm->RingState == 3;
        },
        3000);
  };
  ASSERT_TRUE(nextRound()) << ::testing::PrintToString(game.Failures());
  own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(PlayerStores->Bag[datwriters::kSampleCoatSlot].ItemId, datwriters::kSampleCoat);
  ASSERT_EQ(own->Equip[2].ItemId, datwriters::kSampleVest);
  const auto lookBefore = own->LookPattern;
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  DoubleClick(Middle(Se_EquipForm2->Cells[datwriters::kSampleCoatSlot]));
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "the change was the command: input ended";
  ASSERT_TRUE(RunUntil([&] { return g_Player->Equip[2].ItemId == datwriters::kSampleCoat; }, 40))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(own->Equip[2].ItemId, datwriters::kSampleCoat);
  EXPECT_EQ(own->LookPattern, g_Player->LookPattern);
  EXPECT_NE(own->LookPattern, lookBefore) << "the fighter looks as the player now does";

  // The third round: the whirlwind left too little SP for the fireball, whose icon is grey;
  // chosen anyway it is refused with its reason and the fighter still waits for a command.
  ASSERT_TRUE(nextRound()) << ::testing::PrintToString(game.Failures());
  own = g_FightField->FighterAt(peer::kDemoFightRow, peer::kDemoFightColumn);
  ASSERT_NE(own, nullptr);
  ASSERT_LT(own->SP, 12);
  const TSe_FixedButton* skills = RE_BattleMainForm->CommandButtons[7];
  ASSERT_TRUE(skills->Visible);
  Click(TPoint(skills->Left + 14, skills->Top + 14));
  ASSERT_TRUE(Re_BattleSkillForm->Visible);
  ASSERT_EQ(Re_BattleSkillForm->RecentList->Extras, std::vector<std::string>{"12052"});
  uint16_t fireball = 12052;
  EXPECT_NE(g_FightField->FitSkillToActor(fireball, 0), 0) << "the picker greys it";
  const TPoint row = Re_BattleSkillForm->RecentList->GetRowPos(0);
  Click(TPoint(row.X + 60, row.Y + 10));
  bool refused = false;
  for (const auto& line : Re_TalkMsgFormPlus_1->NoticeLines)
    refused = refused || line.Text == "SP不足無法使用"_b5;
  EXPECT_TRUE(refused);
  EXPECT_EQ(g_FightField->ActingSlot, 1);
  EXPECT_EQ(own->ActionId, 0);
  // Chosen from the full list it is refused for the same reason, not as a skill with no
  // motion: the demo's fireball is no role model's, so nothing stands in for it.
  const auto shown = [](const std::string& text) {
    return std::count_if(Re_TalkMsgFormPlus_1->NoticeLines.begin(),
                         Re_TalkMsgFormPlus_1->NoticeLines.end(),
                         [&](const auto& line) { return line.Text == text; });
  };
  const auto spRefusals = shown("SP不足無法使用"_b5);
  Click(TPoint(skills->Left + 14, skills->Top + 14));
  ASSERT_TRUE(Re_BattleSkillForm->Visible);
  const auto& listed = Re_BattleSkillForm->SkillList->Extras;
  const auto at = std::find(listed.begin(), listed.end(), "12052");
  ASSERT_NE(at, listed.end());
  const TPoint listRow =
      Re_BattleSkillForm->SkillList->GetRowPos(static_cast<int>(at - listed.begin()));
  Click(TPoint(listRow.X + 60, listRow.Y + 10));
  EXPECT_EQ(shown("SP不足無法使用"_b5), spRefusals + 1);
  EXPECT_EQ(shown("該技能檔不存在無法使用"_b5), 0);
  EXPECT_EQ(g_FightField->ActingSlot, 1);
  EXPECT_EQ(own->ActionId, 0);

  // The fight ends; the small map is back.
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return !g_FightField && form->TransitionKind == 0;
      },
      6000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(MapFrame->Visible) << "at sea the small map comes back";
}

// The player's wolf fights beside him at the meadow's east end: after his attack, input
// moves on to the wolf, whose picker lists the skill it learned; chosen and sent on a wolf,
// the round plays both acts.
TEST_F(DemoRoadTest, ThePlayersWolfCastsItsLearnedSkillBesideHim) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->CurPetSlot != 0; }, 40));
  // Along the meadow's north edge first, so that the walk into it ends at its east end.
  const int32_t east = (peer::kDemoPetMeadowLeft + peer::kDemoMeadowRight) / 2;
  const TPoint above(east, peer::kDemoMeadowTop - 40);
  for (uint8_t marker = 11; marker < 20 && std::abs(g_Player->PosX - above.X) > 40; ++marker) {
    ClickOnMap(InTheOpen(above.X - Map->ViewX, above.Y - Map->ViewY), marker);
    ASSERT_TRUE(WalkEnded());
  }
  ASSERT_EQ(g_FightField, nullptr);
  WalkIntoTheMeadow({east, (peer::kDemoMeadowTop + peer::kDemoMeadowBottom) / 2});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return form->TransitionKind == 0 && form->StillShown == 1; }));
  ASSERT_TRUE(RunUntil([] { return g_FightField && g_FightField->ActingSlot == 1; }));
  TFightHum* pet = g_FightField->FighterAt(peer::kDemoPetRow, peer::kDemoPetColumn);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->Kind, kKindPet);
  TFightHum* wolf = g_FightField->FighterAt(peer::kDemoWolfRow, peer::kDemoWolfColumns[0]);
  ASSERT_NE(wolf, nullptr);
  ASSERT_TRUE(ClickFighter(*wolf));
  ASSERT_EQ(g_FightField->ActingSlot, pet->Slot) << "the player's attack went out: the wolf acts";
  ASSERT_TRUE(RunUntil([] { return RE_BattleMainForm->RingState == 3; }));

  const TSe_FixedButton* skills = RE_BattleMainForm->CommandButtons[7];
  ASSERT_TRUE(skills->Visible);
  Click(TPoint(skills->Left + 14, skills->Top + 14));
  ASSERT_TRUE(Re_BattleSkillForm->Visible);
  ASSERT_EQ(Re_BattleSkillForm->SkillList->Extras, std::vector<std::string>{"11075"})
      << "the wolf's own skill, learned";
  const TPoint row = Re_BattleSkillForm->SkillList->GetRowPos(0);
  Click(TPoint(row.X + 60, row.Y + 10));
  EXPECT_EQ(pet->ActionId, 11075);
  ASSERT_TRUE(ClickFighter(*wolf));
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "both commands went out";
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return wolf->HP == peer::kDemoWolfHp - peer::kDemoAttackHit - peer::kDemoPetStrike;
      },
      3000))
      << "the round plays the player's attack and the wolf's skill; HP " << wolf->HP;
}

// The function bar's PK button, then a click on the town's wolf within reach: the challenge
// (11/2 kind 3 on NPC 12001, map index 4) goes out and the server's battle begins.
TEST_F(DemoRoadTest, ThePkCursorOnTheTownsWolfStartsAFight) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(ClickTheTownWolfWithThePkCursor());
  EXPECT_EQ(g_FightManage->RequestKind, 3);
  EXPECT_EQ(g_FightManage->RequestTargetId, peer::kDemoWolf);
  EXPECT_EQ(g_FightManage->RequestSceneIndex, peer::kDemoWalkingNpc);
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return g_FightField && g_FightField->ActingSlot == 1;
      },
      3000))
      << ::testing::PrintToString(game.Failures());
}

// A moment after the others' first loop step the first of them sits down where it stands,
// facing down, and the town's wolf walks off and hides for good; after the second step the
// next one lies down and the wolf shows again.
TEST_F(DemoRoadTest, AfterALoopStepAnotherPlayerSitsAndTheWolfHides) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil([] { return road_test::OthersOnLoopPoints(1); }));
  const TPlayers& sitter = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(peer::DemoOtherId(0)));
  const TMapNpc* wolf = MapNpc(peer::kDemoWalkingNpc);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->VisState, 1);
  // The clock moves on only once the peer's timers have seen it (in steps far shorter than
  // the loop's), so that a busy machine cannot carry it past the next loop step before this
  // step's pose goes out.
  const auto tick = [this] {
    if (game.TimersSeenMs() >= peerNow) peerNow += 100;
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return sitter.ActionRunning == 1 && wolf->VisState == 2;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(sitter.ActionCode, 46);
  EXPECT_EQ(sitter.Frame, peer::DemoPose(1));
  const peer::TDemoLoopPoint at = peer::DemoLoopPoint(0, 1);
  EXPECT_EQ(sitter.PosX / 20, at.X / 20);
  EXPECT_EQ(sitter.PosY / 20, at.Y / 20);
  EXPECT_EQ(wolf->PathPoints[1], TPoint(peer::kDemoNpcAwayX, peer::kDemoNpcAwayY));
  // The sitting frames of its body set are drawn (their animation phase follows the moment
  // the pose arrived, so the frame itself is not compared).
  Frame();
  EXPECT_EQ(sitter.GetFacing(0), peer::DemoPose(1));
  EXPECT_EQ(sitter.GetPictureFrameCount(), 2);

  peerNow += peer::kDemoLoopStepMs - peer::kDemoPoseDelayMs;
  ASSERT_TRUE(RunUntil([] { return road_test::OthersOnLoopPoints(2); }));
  const TPlayers& lier = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(peer::DemoOtherId(1)));
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return lier.ActionRunning == 1 && wolf->VisState == 1;
      },
      5000));
  EXPECT_EQ(lier.ActionCode, 26);
  EXPECT_EQ(lier.Frame, peer::DemoPose(2));
  EXPECT_EQ(wolf->PathPoints[1], TPoint(peer::kDemoNpcHomeX, peer::kDemoNpcHomeY));
}

TEST_F(DemoRoadTest, TheProgramEndsInTheMiddleOfAFightWithNothingLeftBehind) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  WalkIntoTheMeadow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return form->StillShown == 1; }));
  road_test::EndProgram(form);
  EXPECT_FALSE(g_FightField);
}

// The options window on the road: the server's switch states after the entry, the PK switch
// reported, the return to the beach bringing the town's entry again, and the log-out back to
// the server list with every options key in the player's settings file.
TEST_F(DemoRoadTest, TheOptionsWindowReportsSwitchesReturnsToTheBeachAndLogsOut) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(Se_SystemForm && TH_channelForm);
  // 33/2: every switch on, the organisation channel off.
  ASSERT_TRUE(RunUntil([] { return TH_channelForm->Switches[4] == 0; }));
  EXPECT_EQ(TH_channelForm->Mask(), 0x17);
  for (int position : {1, 2, 6, 10}) EXPECT_EQ(Se_SystemForm->Switch(position), 1) << position;

  Se_SystemForm->ToggleVisible();
  ASSERT_TRUE(Se_SystemForm->Visible);
  Se_SystemForm->SwitchClick(1);
  EXPECT_EQ(Se_SystemForm->Switch(1), 2);

  // The return: the beach chosen, confirmed; the server's scene change brings the entry.
  g_Player->PosX += 200;
  Se_SystemForm->ButtonClick(4);
  ASSERT_TRUE(GameTalkMsgForm && GameTalkMsgForm->Visible);
  GameTalkMsgForm->ListClick(0);
  ASSERT_TRUE(Se_TalkMsgFormPlus && Se_TalkMsgFormPlus->Visible);
  Se_TalkMsgFormPlus->OkClick();
  EXPECT_FALSE(Se_SystemForm->Visible);
  ASSERT_TRUE(RunUntil([this] {
    return g_Player->PosX == mapwriters::kSampleTownEntryX &&
           g_Player->PosY == mapwriters::kSampleTownEntryY && FCtrl->InGame == 1 &&
           form->TransitionKind == 0;
  })) << ::testing::PrintToString(game.Failures());

  // The log-out: the question's OK; without a farewell clip the client leaves at once.
  Se_SystemForm->ToggleVisible();
  Se_SystemForm->ButtonClick(8);
  ASSERT_TRUE(Se_TalkMsgFormPlus->Visible);
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil([] { return Se_SelectServer->Visible; }));
  EXPECT_EQ(FCtrl->InGame, 0);

  std::vector<std::string> got;
  for (const std::string& message : Received()) got.push_back(ToHex(message));
  const auto at = [&](const std::string& hex) {
    return std::find(got.begin(), got.end(), hex) - got.begin();
  };
  for (const char* hex : {"21 01 02", "05 11 01", "17 34", "17 36"}) {
    EXPECT_LT(at(hex), static_cast<ptrdiff_t>(got.size())) << hex;
  }
  EXPECT_LT(at("21 01 02"), at("05 11 01"));
  EXPECT_EQ(at("17 34") + 1, at("17 36"));

  // The start-up made the folder as "User"; the file is found there without regard to case.
  const platform::ResolvedPath file = platform::ResolvePath("user\\save500162.dat");
  std::string text;
  ASSERT_TRUE(file.found() && platform::ReadWholeFile(file.path, text));
  for (const char* key :
       {"User=500001", "[System]", "musicOn=1", "soundOn=1", "SpecSoundOn=1", "musicVolume=5",
        "soundVolume=5", "HumInfo1=1", "HumInfo10=1", "ChannelColor1=9", "ChannelColor5=1",
        "BattleSwitch=0", "MiddleCompoundUse=0", "HighCompoundUse=0"}) {
    EXPECT_NE(text.find(std::string(key) + "\r\n"), std::string::npos) << key;
  }
}

// The sample town's storyteller plays its film: a click on the storyteller starts its event,
// whose film step plays "sty\\101.sty" on the town; each of its two lines waits for a press
// on the box; after the film the client asks for the next step, the server ends the event
// and the player walks again.
TEST_F(DemoRoadTest, AClickOnTheStorytellerPlaysItsFilm) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(EventManage && Se_TalkMsgFormPlus);
  ClickOnMap(TPoint(eventwriters::kSampleStorytellerX - 100 - Map->ViewX,
                    eventwriters::kSampleStorytellerY + 40 - Map->ViewY),
             7);
  ASSERT_TRUE(WalkEnded());
  // The bars stand over the town.
  const std::vector<TSe_GrBasic*> bars = {Se_InputBar, RE_MainBtnForm, RE_FuncBtnForm,
                                          TalkMsgForm, Se_MainStatus,  Se_HotKeyForm};
  for (const TSe_GrBasic* bar : bars) ASSERT_TRUE(bar && bar->Visible) << bar->Name;
  Click(TPoint(eventwriters::kSampleStorytellerX - Map->ViewX,
               eventwriters::kSampleStorytellerY - 40 - Map->ViewY));
  ASSERT_TRUE(RunUntil([] { return Movie && Movie->Playing; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(FCtrl->MovieMode, 1);
  EXPECT_TRUE(Movie->MapGround);
  Se_EquipForm2->Show();
  Frame();
  // The film has the screen: the bars, the chat, the timed-effect row, the service windows
  // and the mini-maps are gone; only the talk box is left for its lines.
  std::vector<TSe_GrBasic*> hidden = bars;
  for (TSe_GrBasic* window : std::initializer_list<TSe_GrBasic*>{
           Se_EquipForm2, TimeEffectStatusForm, CH_MiniMapForm, CH_MiniMapForm_World}) {
    if (window) hidden.push_back(window);
  }
  for (const TSe_GrBasic* window : hidden) EXPECT_FALSE(window->Visible) << window->Name;
  // The strip over the two and the pet behind the player, in the segment they walk in, over
  // the town without the bars.
  ASSERT_TRUE(RunUntil([] { return Movie->CurrentSegment == 3; }));
  for (int i = 0; i < 30; ++i) Frame();
  testing_support::ExpectGoldenFrame(display->LastFrame(), "storyteller_film", 0x880ed71e3c0ddf5);
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  std::vector<std::string> lines;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Movie && box.Visible && box.TextShown) {
          lines.push_back(box.Lines.front());
          Click(Middle(&box));
        }
        return !Movie;
      },
      2000));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"讓我說一個這個村子的故事吧。"_b5, "聽起來真有意思!"_b5}));
  EXPECT_EQ(FCtrl->MovieMode, 0);
  for (const TSe_GrBasic* bar : bars) EXPECT_TRUE(bar->Visible) << "back: " << bar->Name;
  EXPECT_FALSE(Se_EquipForm2->Visible) << "a service window stays closed";
  ASSERT_TRUE(RunUntil([] { return EventManage->EventBusy == 0; }));
  std::vector<std::string> events;
  for (const std::string& message : Received()) {
    if (message[0] == 20) events.push_back(ToHex(message));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"14 01 08 00", "14 06"}));
  ClickOnMap(TPoint(g_Player->ScreenX + 60, g_Player->ScreenY), 7);
  EXPECT_TRUE(WalkEnded());
}

// What a film and a fight take from the screen comes back by itself: the compound window open
// before the storyteller's film closes for it; after the film the timed-effect row and the
// world mini-map are back; after the meadow fight the world mini-map comes back without a
// scene change.
TEST_F(DemoRoadTest, FilmsAndFightsGiveTheRowAndTheMiniMapsBack) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(EventManage && Se_TalkMsgFormPlus && TimeEffectStatusForm && CH_MiniMapForm_World);
  ASSERT_TRUE(RunUntil([] { return CH_MiniMapForm_World->Visible; }, 20))
      << "the town's scene has its world mini-map";
  // East of the storyteller, within a click's reach of it, so that it shows left of the
  // compound window in the middle of the screen.
  WalkOnto(eventwriters::kSampleStorytellerX + 165, eventwriters::kSampleStorytellerY + 40);
  Click(RE_MainBtnForm->Buttons[3]);
  ASSERT_TRUE(RE_CompoundForm && RE_CompoundForm->Visible);
  const TPoint storyteller(eventwriters::kSampleStorytellerX - Map->ViewX,
                           eventwriters::kSampleStorytellerY - 40 - Map->ViewY);
  const TRect compound = RE_CompoundForm->GetScreenRect();
  ASSERT_LT(storyteller.X, compound.Left) << "the storyteller shows beside the window";
  Click(storyteller);
  ASSERT_TRUE(RunUntil([] { return Movie && Movie->Playing; }))
      << ::testing::PrintToString(game.Failures());
  Frame();
  EXPECT_FALSE(RE_CompoundForm->Visible) << "a service window closes for the film";
  EXPECT_FALSE(TimeEffectStatusForm->Visible);
  EXPECT_FALSE(CH_MiniMapForm_World->Visible);
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (Movie && box.Visible && box.TextShown) Click(Middle(&box));
        return !Movie;
      },
      2000));
  Frame();
  EXPECT_TRUE(TimeEffectStatusForm->Visible) << "the row is back after the film";
  EXPECT_TRUE(CH_MiniMapForm_World->Visible) << "and the world mini-map";
  EXPECT_FALSE(RE_CompoundForm->Visible) << "the service window stays closed";
  ASSERT_TRUE(RunUntil([] { return EventManage->EventBusy == 0; }));

  WalkIntoTheMeadow();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([&] { return form->TransitionKind == 0 && form->StillShown == 1; }));
  Frame();
  EXPECT_FALSE(CH_MiniMapForm_World->Visible) << "the battle has the screen";
  const uint16_t scene = g_Player->SceneId;
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return !g_FightField && form->TransitionKind == 0;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(RunUntil([] { return CH_MiniMapForm_World->Visible; }, 20))
      << "the world mini-map is back after the fight";
  EXPECT_EQ(g_Player->SceneId, scene) << "without a scene change";
}

// The developer's path view draws the path of the player's last walk over the town while its
// switch is on; a transformed player's first swim ends the transformation with the server
// (23/114, variant 4), once.
TEST_F(DemoRoadTest, ThePathViewDrawsTheWalkAndTheFirstSwimIsReportedOnce) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ClickOnMap(TPoint(g_Player->ScreenX + 120, g_Player->ScreenY + 40), 7);
  ASSERT_TRUE(WalkEnded());
  ASSERT_GE(g_Player->PathCount, 2);
  const uint16_t grey = WinColorToPixel(8421504, UIDisplay.Pixel555);
  // The middle of the path's first stretch on the screen, give or take a pixel of the line.
  const TPoint a = g_Player->PathPoints[1], b = g_Player->PathPoints[2];
  const TPoint middle((a.X + b.X) / 2 - Map->ViewX, (a.Y + b.Y) / 2 - Map->ViewY);
  const auto greyNearTheMiddle = [&] {
    const std::vector<uint16_t>& frame = display->LastFrame();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = middle.X + dx, y = middle.Y + dy;
        if (x >= 0 && x < 800 && y >= 0 && y < 600 &&
            frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] == grey) {
          return true;
        }
      }
    }
    return false;
  };
  Frame();
  EXPECT_FALSE(greyNearTheMiddle()) << "the view starts switched off";
  FCtrl->HidePaths = 0;
  Frame();
  EXPECT_TRUE(greyNearTheMiddle());
  FCtrl->HidePaths = 1;

  g_Player->SwimReport = 1;
  g_Player->CellAttr = 8;
  Frame();
  Frame();
  EXPECT_EQ(g_Player->SwimReport, 2);
  g_Player->CellAttr = 0;
  int reports = 0;
  for (const std::string& message : Received()) {
    if (ToHex(message) == "17 72 04") ++reports;
  }
  EXPECT_EQ(reports, 1);
}

// The demo equipment on entry: the player enters dressed, and its layers draw the worn
// pieces' looks; a bag piece put on comes back with the attack bonus raised, and its notice
// names the piece and the rise.
TEST_F(DemoRoadTest, ThePlayerEntersDressedAndAPiecePutOnShowsItsRise) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  class TLooks final : public TLayerSink {
   public:
    bool DrawLayer(std::string_view, int32_t picture, THuman&, uint8_t, int32_t) override {
      pictures.push_back(picture);
      return false;
    }
    std::vector<int32_t> pictures;
  } sink;
  g_Player->DrawLayers(sink, kNoFrame);
  for (const peer::TItemSpec& piece : peer::DemoEquipment()) {
    const TFigureItem item = FigureNeighbours.ItemOf(piece.Id);
    const uint8_t slot = FItem->GetEquipSlot(piece.Id);
    EXPECT_EQ(g_Player->Equip[slot].ItemId, piece.Id);
    const int32_t look = item.Looks[static_cast<size_t>(g_Player->BodyType - 1)];
    EXPECT_NE(std::find(sink.pictures.begin(), sink.pictures.end(), look), sink.pictures.end())
        << "the look of item " << piece.Id;
  }

  // The bag's sword swaps with the worn one.
  const uint16_t bagSword = PlayerStores->Bag[10].ItemId;
  ASSERT_NE(EquipManage, nullptr);
  EquipManage->EquipFromBag(10);
  ASSERT_TRUE(RunUntil(
      [&] {
        return PlayerStores->Bag[10].ItemId == bagSword && PlayerStores->Bag[10].ForgeLevel == 0;
      },
      20))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->Equip[3].ForgeLevel, 3);
  // The notice box shows the head line and the rise on lines of their own.
  ASSERT_TRUE(Re_TalkMsgFormPlus_1);
  ASSERT_EQ(Re_TalkMsgFormPlus_1->LineCount, 2);
  const std::string head = Re_TalkMsgFormPlus_1->NoticeLines[1].Text;
  EXPECT_EQ(head.substr(head.size() - 6), "已裝備"_b5);
  EXPECT_EQ(Re_TalkMsgFormPlus_1->NoticeLines[2].Text, "攻擊力上升 5"_b5);
  EXPECT_EQ(Re_TalkMsgFormPlus_1->NoticeLines[2].DurationMs, 3000);
}

// The chat on the road: the server's welcome reminder in the list and on the ticker, the
// prize on the banner, a typed local line sent as 2/2 and shown with its prefix, and a
// whisper to one of the walking others that comes back from it.
TEST_F(DemoRoadTest, InTheTownChatLinesArriveAndALocalLineAndAWhisperGoOut) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(TalkMsgForm && Se_InputBar);
  const auto holds = [](const std::string& text) {
    for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
      if (message.Text.find(text) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return holds("城裡有煙火大會"_b5) && TalkMsgForm->BannerRendered; }))
      << ::testing::PrintToString(game.Failures());
  std::string shown;
  for (const Tse_MsgData& message : TalkMsgForm->List->Messages) shown += message.Text + "|";
  EXPECT_TRUE(holds("(系統提醒您):歡迎來到示範伺服器"_b5)) << codepage::Big5ToUtf8(shown);
  EXPECT_FALSE(TalkMsgForm->TickerQueue.empty());
  EXPECT_TRUE(holds("邱比特123號吶喊:"_b5));

  Se_InputBar->SetWhisperTarget(peer::DemoOtherId(0));
  ASSERT_EQ(Se_InputBar->Channel, 3);
  Se_InputBar->Editor->SetText("hi");
  Se_InputBar->SendChat();
  ASSERT_TRUE(RunUntil([&] { return holds(std::string(":") + "收到: hi"_b5); }))
      << ::testing::PrintToString(game.Failures());
  // The game master's all-server line paused the local channel for eight seconds.
  const uint32_t pausedAt = platform::GetClock().GetTickCount();
  ASSERT_TRUE(
      RunUntil([pausedAt] { return platform::GetClock().GetTickCount() - pausedAt > 8100; }));
  Se_InputBar->SetChannel(2);
  // The local line as the client writes it.
  std::vector<std::string> written;
  FConnect->SetSendSink([this, &written](std::string message) {
    written.push_back(ToHex(message));
    ++queued;
    form->Transport()->CY_AddSedQueue(message);
  });
  Se_InputBar->Editor->SetText("hello");
  Se_InputBar->SendChat();
  FConnect->SetSendSink([this](std::string message) {
    ++queued;
    form->Transport()->CY_AddSedQueue(message);
  });
  EXPECT_EQ(written, std::vector<std::string>{"02 02 68 65 6C 6C 6F"});
  EXPECT_TRUE(holds("(輕)"_b5 + peer::DemoRoleName() + ":hello"));
  const auto sent = [this](const std::string& hex) {
    for (const std::string& message : Received())
      if (ToHex(message) == hex) return true;
    return false;
  };
  EXPECT_TRUE(sent("17 4D"));
  EXPECT_TRUE(sent("02 03 " + ToHex(std::string("\xC1\x27\x09\x00", 4)) + " 68 69"));
}

// The character window on the road: Ctrl+I shows it with the demo bag and the worn pieces; a
// worn piece dragged onto an empty bag cell goes out as 23/12 and comes back into that slot,
// another right-clicked off goes to the first free slot.
TEST_F(DemoRoadTest, CtrlIShowsTheCharacterWindowAndPiecesComeOffIntoTheBag) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  ASSERT_NE(Se_EquipForm2, nullptr);
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  for (int slot = 1; slot <= 50; ++slot) {
    EXPECT_EQ(Se_EquipForm2->Cells[static_cast<size_t>(slot)]->ItemId,
              PlayerStores->Bag[slot].Count != 0 ? PlayerStores->Bag[slot].ItemId : 0)
        << slot;
  }
  const uint16_t hat = g_Player->Equip[1].ItemId;
  ASSERT_NE(hat, 0);
  EXPECT_EQ(Se_EquipForm2->EquipCells[1]->ItemId, hat);
  int empty = 0;
  for (int slot = 50; slot >= 1 && empty == 0; --slot) {
    if (PlayerStores->Bag[slot].Count == 0 && ItemGrid->At(slot).Owner == 0) empty = slot;
  }
  ASSERT_NE(empty, 0);

  // The hat dragged onto the empty cell.
  const TPoint from = Middle(Se_EquipForm2->EquipCells[1]);
  const TPoint to = Middle(Se_EquipForm2->Cells[static_cast<size_t>(empty)]);
  Move(from);
  Frame();
  Button(true, from, 1);
  Move(to);
  Frame();
  Button(false, to, 1);
  ASSERT_TRUE(RunUntil(
      [&] { return PlayerStores->Bag[empty].ItemId == hat && g_Player->Equip[1].ItemId == 0; },
      20));
  EXPECT_FALSE(DragItem->Visible);
  Frame();
  EXPECT_EQ(Se_EquipForm2->Cells[static_cast<size_t>(empty)]->ItemId, hat);

  // The boots right-clicked off.
  const uint16_t boots = g_Player->Equip[5].ItemId;
  const TPoint at = Middle(Se_EquipForm2->EquipCells[5]);
  RightPress(at);
  ASSERT_TRUE(RunUntil([] { return g_Player->Equip[5].ItemId == 0; }, 20));
  bool inBag = false;
  for (int slot = 1; slot <= 50; ++slot) inBag = inBag || PlayerStores->Bag[slot].ItemId == boots;
  EXPECT_TRUE(inBag);

  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  EXPECT_FALSE(Se_EquipForm2->Visible);
}

// The bag's items on the road: a potion dragged onto an empty cell moves (23/10) and the sword
// dragged onto its equipment cell is put on (23/11).
TEST_F(DemoRoadTest, BagItemsAreMovedAndWornByTheMouse) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  ASSERT_NE(Se_EquipForm2, nullptr);
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  const auto cell = [](int slot) {
    return Middle(Se_EquipForm2->Cells[static_cast<size_t>(slot)]);
  };
  const auto drag = [this](TPoint from, TPoint to) {
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(to);
    Frame();
    Button(false, to, 1);
    Frame();
  };

  int empty = 0;
  for (int slot = 50; slot >= 1 && empty == 0; --slot) {
    if (PlayerStores->Bag[slot].Count == 0 && ItemGrid->At(slot).Owner == 0) empty = slot;
  }
  ASSERT_NE(empty, 0);
  drag(cell(2), cell(empty));
  ASSERT_TRUE(
      RunUntil([&] { return PlayerStores->Bag[empty].ItemId == datwriters::kSampleSpPotion; }, 20));
  EXPECT_FALSE(DragItem->Visible);

  const uint16_t sword = PlayerStores->Bag[10].ItemId;
  drag(cell(10), Middle(Se_EquipForm2->EquipCells[3]));
  ASSERT_TRUE(RunUntil([&] { return g_Player->Equip[3].ItemId == sword; }, 20));
}

// The world's notices on the road: the event and contest notices of the entry in the chat,
// the third other ranked first; at the loop steps the fourth other's hat shows in its drawn
// layers and goes again, and the sixth leaves the world and comes back.
TEST_F(DemoRoadTest, TheWorldsNoticesReachTheChatAndAnotherPlayersHatShowsAndGoes) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(TalkMsgForm);
  const auto holds = [](const std::string& text) {
    for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
      if (message.Text.find(text) != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] {
    return holds("經驗加倍特別活動已經開始囉！！請各位玩家不要錯過囉！！"_b5) &&
           holds("團P活動開始了！"_b5);
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] {
    const int slot = g_HumManage->IndexOfId(peer::DemoOtherId(2));
    return slot != 0 && g_HumManage->FigureInSlot(slot).TeamRank == 1;
  }));

  class TLooks final : public TLayerSink {
   public:
    bool DrawLayer(std::string_view, int32_t picture, THuman&, uint8_t, int32_t) override {
      pictures.push_back(picture);
      return false;
    }
    std::vector<int32_t> pictures;
  };
  const auto drawn = [](int32_t id) {
    TLooks sink;
    const int slot = g_HumManage->IndexOfId(id);
    if (slot != 0) g_HumManage->FigureInSlot(slot).DrawLayers(sink, kNoFrame);
    return sink.pictures;
  };
  const int32_t wearer = peer::DemoOtherId(peer::kDemoHatWearer);
  const std::vector<int32_t> bare = drawn(wearer);
  ASSERT_FALSE(bare.empty());
  const TFigureItem hat = FigureNeighbours.ItemOf(datwriters::kSampleHat);
  const TPlayers& figure = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(wearer));
  const int32_t hatLook = hat.Looks[static_cast<size_t>(figure.BodyType - 1)];
  EXPECT_EQ(std::count(bare.begin(), bare.end(), hatLook), 0);
  const auto tick = [this] {
    if (game.TimersSeenMs() >= peerNow) peerNow += 100;
  };
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return figure.Equip[1].ItemId == datwriters::kSampleHat;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  const std::vector<int32_t> dressed = drawn(wearer);
  EXPECT_NE(dressed, bare);
  EXPECT_NE(std::count(dressed.begin(), dressed.end(), hatLook), 0);
  EXPECT_EQ(WHumManage->FindById(wearer)->LookPattern, figure.LookPattern);

  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return figure.Equip[1].ItemId == 0;
      },
      5000));
  const std::vector<int32_t> undressed = drawn(wearer);
  EXPECT_EQ(std::count(undressed.begin(), undressed.end(), hatLook), 0);

  // The player whispers to the one who is about to leave: the chat says it went off line.
  const int32_t leaver = peer::DemoOtherId(peer::kDemoLeaver);
  const std::string leaverName = WHumManage->FindById(leaver)->Name;
  ASSERT_TRUE(Se_InputBar);
  Se_InputBar->SetWhisperTarget(leaver);
  ASSERT_EQ(Se_InputBar->Channel, 3);
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return g_HumManage->IndexOfId(leaver) == 0 && WHumManage->FindById(leaver) == nullptr;
      },
      5000));
  EXPECT_TRUE(holds("密語對象 "_b5 + leaverName + " 離線"_b5));
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return g_HumManage->IndexOfId(leaver) != 0;
      },
      5000));
}

}  // namespace

// After the entry both button bars are up: the main bar's first button opens the character
// window, the function bar's PK button switches the mouse into the PK cursor.
TEST_F(DemoRoadTest, TheButtonBarsAfterTheEntry) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RE_MainBtnForm && RE_MainBtnForm->Visible);
  ASSERT_TRUE(RE_FuncBtnForm && RE_FuncBtnForm->Visible);
  Click(RE_MainBtnForm->Buttons[1]);
  EXPECT_TRUE(Se_EquipForm2 && Se_EquipForm2->Visible);
  Click(RE_FuncBtnForm->Buttons[2]);
  EXPECT_EQ(Form1->MouseMode, 1);
  EXPECT_EQ(MouseInfo->GameKind, 1);
}

// The task giver's task: Ctrl+M (the bag holds a task book) lists the passed task and the one
// running from the entry; the task giver's line, its question and OK start the demo task
// (24/1), which Ctrl+M lists running with its first step's text; a second visit plays the
// thanks and passes it (24/5, 24/4).
TEST_F(DemoRoadTest, TheTaskGiversTaskIsTakenThenPassed) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(EventManage && Se_TalkMsgFormPlus && jo_TaskView && g_Player);
  constexpr uint16_t kRunning = datwriters::kSampleRunningTaskId - 1;
  constexpr uint16_t kDemoTask = datwriters::kSampleTaskId - 1;
  ASSERT_TRUE(RunUntil([] { return g_Player->Tasks.FindTaskCounter(kRunning) != 0; }, 20));
  Tjo_TaskView& view = *jo_TaskView;
  const auto ctrlM = [this] { CtrlKey(SDL_SCANCODE_M, SDLK_m, 'M'); };
  // The rows as "name state" (3 running, 4 passed).
  const auto rows = [&view] {
    std::vector<std::string> shown;
    for (int32_t row = 0; row < view.TaskList->GetCount(); ++row) {
      shown.push_back(view.TaskList->GetItem(row) + " " +
                      view.Codes[static_cast<size_t>(row)].back());
    }
    return shown;
  };
  const std::string herbs = "採藥的練習"_b5;
  const std::string letter = "村長的請託"_b5;
  const std::string arrived = "初到克蘭村"_b5;
  ctrlM();
  ASSERT_TRUE(view.Visible);
  EXPECT_EQ(rows(), (std::vector<std::string>{arrived + " 4", herbs + " 3"}));
  ctrlM();
  EXPECT_FALSE(view.Visible);

  // Up to the task giver, then a click on it: its line, its question, OK.
  ClickOnMap(TPoint(eventwriters::kSampleTaskGiverX + 240 - Map->ViewX,
                    eventwriters::kSampleTaskGiverY + 40 - Map->ViewY),
             7);
  ASSERT_TRUE(WalkEnded());
  ClickOnMap(TPoint(eventwriters::kSampleTaskGiverX + 120 - Map->ViewX,
                    eventwriters::kSampleTaskGiverY + 40 - Map->ViewY),
             8);
  ASSERT_TRUE(WalkEnded());
  const TPoint giver(eventwriters::kSampleTaskGiverX - Map->ViewX,
                     eventwriters::kSampleTaskGiverY - 40 - Map->ViewY);
  Click(giver);
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(box.Lines.front(), std::string("村長在找人幫忙送信。"_b5));
  EXPECT_EQ(EventManage->SpeakingNpc, eventwriters::kSampleTaskGiverNpc);
  Click(Middle(&box));
  ASSERT_TRUE(RunUntil([&] {
    return EventManage->QuestionOpen == 1 && box.Visible && box.TextShown && box.OnOk;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(box.Lines.front(), std::string("願意幫村長送信嗎?"_b5));
  Click(box.OkButton);
  ASSERT_TRUE(RunUntil([] {
    return EventManage->EventBusy == 0 && g_Player->Tasks.FindTaskCounter(kDemoTask) != 0;
  })) << ::testing::PrintToString(game.Failures());

  // Ctrl+M: the demo task runs; its row selected shows step 0's text.
  ctrlM();
  ASSERT_TRUE(view.Visible);
  ASSERT_EQ(rows(), (std::vector<std::string>{arrived + " 4", herbs + " 3", letter + " 3"}));
  Click(RowPoint(view.TaskList, 2));
  EXPECT_EQ(view.SelectedCounterId, kDemoTask);
  std::string step;
  for (const std::string& row : view.StepBox->Items) step += row;
  EXPECT_EQ(step, std::string("去找村長問問看。"_b5));
  EXPECT_FALSE(view.Ended);
  Frame();
  const TRect shown = view.GetScreenRect();
  std::vector<uint16_t> windowOnly(display->LastFrame().size(), 0);
  for (int32_t y = std::max(shown.Top, 0); y < std::min(shown.Bottom, 600); ++y) {
    for (int32_t x = std::max(shown.Left, 0); x < std::min(shown.Right, 800); ++x) {
      windowOnly[static_cast<size_t>(y) * 800 + x] =
          display->LastFrame()[static_cast<size_t>(y) * 800 + x];
    }
  }
  testing_support::ExpectGoldenFrame(windowOnly, "task_window_running", 0xd6d21b6a2b9aec69);
  ctrlM();
  EXPECT_FALSE(view.Visible);

  // The second visit: the thanks, then the task passed and its counter gone.
  Click(giver);
  ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(box.Lines.front(), std::string("信送到了,謝謝你!"_b5));
  Click(Middle(&box));
  ASSERT_TRUE(RunUntil([] {
    return EventManage->EventBusy == 0 &&
           g_Player->Tasks.GetMarkBit(datwriters::kSampleTaskMark) == 1;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->Tasks.FindTaskCounter(kDemoTask), 0);
  ctrlM();
  ASSERT_TRUE(view.Visible);
  EXPECT_EQ(rows(), (std::vector<std::string>{letter + " 4", arrived + " 4", herbs + " 3"}));
  std::vector<std::string> events;
  for (const std::string& message : Received()) {
    if (message[0] == 20 || message[0] == 24) events.push_back(ToHex(message));
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"14 01 09 00", "14 06", "14 09 14", "14 01 09 00", "14 06"}));
}

// On entry the player's wolf follows it; a walk beside the innkeeper opens the pet inn, the
// wolf goes into the inn and comes back out.
TEST_F(DemoRoadTest, TheWolfFollowsAndIsLeftAtTheInnAndTakenBack) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] { return g_Player->CurPetId == peer::kDemoWolf; }))
      << ::testing::PrintToString(game.Failures());
  const int wolfSlot = g_Player->CurPetSlot;
  ASSERT_NE(g_Player->Pet(wolfSlot), nullptr);
  EXPECT_EQ(g_Player->Pet(wolfSlot)->Shown, 1) << "the current pet follows";
  EXPECT_EQ(g_Player->Pet(wolfSlot)->Name, "Wolf");

  for (uint8_t marker = 11; marker < 20 && !(Re_InnForm && Re_InnForm->Visible); ++marker) {
    const TPoint at =
        InTheOpen(peer::kDemoInnkeeperX - Map->ViewX, peer::kDemoInnkeeperY - Map->ViewY);
    ClickOnMap(at, marker);
    if (g_Player->PathCount == 0) continue;
    const TPoint to = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
    if (peer::BesideDemoInnkeeper(to.X, to.Y)) break;
    ASSERT_TRUE(WalkEnded());
  }
  ASSERT_TRUE(RunUntil([] { return Re_InnForm && Re_InnForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(Re_InnForm->BodyList.size(), 2u);
  Re_InnForm->SelectBody(0);
  Re_InnForm->Deposit();
  ASSERT_TRUE(RunUntil([] { return !Re_InnForm->Busy; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->InnRecords[1].NpcId, peer::kDemoWolf);
  EXPECT_EQ(g_Player->PetSlotById(peer::kDemoWolf), 0);
  ASSERT_EQ(Re_InnForm->InnList.size(), 1u);
  // Each listed pet has its small panel: the wolf in its inn place, the pony on the body.
  const int ponySlot = g_Player->PetSlotById(datwriters::kSampleRidePet);
  ASSERT_TRUE(Re_InnForm->PlacePanels[1] && Re_InnForm->SlotPanels[static_cast<size_t>(ponySlot)]);
  EXPECT_TRUE(Re_InnForm->PlacePanels[1]->Visible);
  EXPECT_FALSE(Re_InnForm->PlacePanels[2]->Visible);
  EXPECT_TRUE(Re_InnForm->SlotPanels[static_cast<size_t>(ponySlot)]->Visible);
  // The place's panel reads the inn record, with the maxima the record's stats give.
  const auto stored = Ask(MiniPetNeighbours.StoredPet, std::optional<TMiniPetValues>{}, 2, 1);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->NpcId, peer::kDemoWolf);
  EXPECT_EQ(stored->Level, g_Player->InnRecords[1].Level);
  EXPECT_EQ(stored->HP, g_Player->InnRecords[1].HP);
  EXPECT_GT(stored->MaxHP, 0);
  struct Case {
    uint8_t source;
    uint8_t index;
  };
  // An empty place, a place past the inn, the bed's pet (not built) and an empty revival list.
  for (const Case c : {Case{2, 2}, Case{2, 11}, Case{3, 1}, Case{4, 1}}) {
    EXPECT_FALSE(
        Ask(MiniPetNeighbours.StoredPet, std::optional<TMiniPetValues>{}, c.source, c.index))
        << int{c.source} << "/" << int{c.index};
  }
  Frame();
  const TPoint inn = Re_InnForm->GetScreenPos();
  std::vector<uint16_t> innOnly(display->LastFrame().size(), 0);
  for (int32_t y = inn.Y; y < inn.Y + TRe_InnForm::kHeight; ++y)
    for (int32_t x = inn.X; x < inn.X + TRe_InnForm::kWidth; ++x)
      innOnly[static_cast<size_t>(y) * 800 + x] =
          display->LastFrame()[static_cast<size_t>(y) * 800 + x];
  testing_support::ExpectGoldenFrame(innOnly, "inn_pet_panels", 0x17bf33c3c8305690);

  Re_InnForm->SelectInn(0);
  Re_InnForm->TakeBack();
  ASSERT_TRUE(RunUntil([] { return !Re_InnForm->Busy; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(g_Player->InnRecords[1].Empty());
  const int back = g_Player->PetSlotById(peer::kDemoWolf);
  ASSERT_NE(back, 0);
  EXPECT_EQ(g_Player->Pet(back)->Name, "Wolf") << "the inn kept its name";
  EXPECT_EQ(Re_InnForm->BodyList.size(), 2u);
}

// The dog bone opens the forage window with the first pet that is not set to fight, the
// pony, standing in it (frame code 11); sent out for the herbs, the pony shown again is on
// its way (frame code 3).
TEST_F(DemoRoadTest, TheDogBoneShowsThePetWaitingAndThenForaging) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores && PlayerStores->Bag[datwriters::kSampleBoneSlot].Count != 0 &&
           g_Player->PetSlotById(peer::kDemoWolf) != 0;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(ThingManage && ForageForm);
  std::vector<uint8_t> codes;
  testing_support::ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&codes](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                           uint8_t surfaceMode, THuman& figure) {
        if (figure.Id == datwriters::kSampleRidePet && figure.ObjectNo == -2) codes.push_back(code);
        return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
      }};
  ThingManage->UseItem(datwriters::kSampleBoneSlot, 0, 0, 0, false);
  ASSERT_TRUE(ForageForm->Visible);
  EXPECT_EQ(ForageForm->PetId, datwriters::kSampleRidePet);
  Frame();
  EXPECT_EQ(codes, std::vector<uint8_t>{11});
  ForageForm->DropItem(15, datwriters::kSampleHerb, TPoint(50, 130));
  ASSERT_EQ(ForageForm->CellItems[1], datwriters::kSampleHerb);
  ForageForm->OkClick();
  ASSERT_EQ(ForageForm->ForageRunning, 1);
  EXPECT_FALSE(ForageForm->Visible);
  codes.clear();
  Frame();
  EXPECT_TRUE(codes.empty()) << "hidden, the window draws nothing";
  ForageForm->Show();
  Frame();
  EXPECT_EQ(codes, std::vector<uint8_t>{3});
  ForageForm->CancelClick();
}

// The bank's time-limited ring, asked for, has run out: its slot and block empty and the
// chat says where it lay.
TEST_F(DemoRoadTest, TheBanksRingHasRunOutWhenItIsAskedFor) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  constexpr uint8_t slot = peer::kDemoBankRingSlot;
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores && PlayerStores->Bank[slot].ItemId == datwriters::kSampleTimedRing;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(BankThingManage && TalkMsgForm);
  EXPECT_EQ(PlayerStores->Bank[slot].OwnerSlot, slot);
  const std::string line =
      "存放於道具寄存員的["_b5 + PlayerStores->Bank[slot].GetName() + "]使用期限已到，物品損毀"_b5;
  std::array<uint8_t, kBankSlots + 1> marks{};
  marks[slot] = 1;
  ASSERT_TRUE(BankThingManage->Withdraw(marks));
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bank[slot].ItemId == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->Bank[slot].OwnerSlot, 0);
  bool shown = false;
  for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
    shown = shown || message.Text.find(line) != std::string::npos;
  EXPECT_TRUE(shown);
}

// Beside the white fox the demo lists it as a fallen partner and opens the prayer; the
// player chooses it, pays its two stars, and the server's answer takes it off the list.
TEST_F(DemoRoadTest, AFallenPartnerIsPrayedForWithStarsFromTheBag) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] { return PlayerStores && PlayerStores->Bag[42].Count != 0; }, 20));
  for (uint8_t marker = 11; marker < 20 && !(Re_RebornForm && Re_RebornForm->Visible); ++marker) {
    // Beside the fox, not on it: a click on the fox would talk to it.
    const TPoint at = InTheOpen(peer::kDemoFallenPartnerX + 35 - Map->ViewX,
                                peer::kDemoFallenPartnerY - Map->ViewY);
    ClickOnMap(at, marker);
    if (g_Player->PathCount == 0) continue;
    const TPoint to = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
    if (peer::BesideDemoFallenPartner(to.X, to.Y)) break;
    ASSERT_TRUE(WalkEnded());
  }
  ASSERT_TRUE(RunUntil([] { return Re_RebornForm && Re_RebornForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(Re_RebornForm->EntryCount(), 1);
  EXPECT_EQ(Re_RebornForm->Entries[1].NpcId, 14230);
  // The first of the window's small panels shows the fox, the second nothing.
  const auto partner = Ask(MiniPetNeighbours.StoredPet, std::optional<TMiniPetValues>{}, 4, 1);
  ASSERT_TRUE(partner.has_value());
  EXPECT_EQ(partner->NpcId, 14230);
  EXPECT_FALSE(Ask(MiniPetNeighbours.StoredPet, std::optional<TMiniPetValues>{}, 4, 2));
  ASSERT_TRUE(Se_TalkMsgFormPlus && Se_TalkMsgFormPlus->OnSelect);
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(Se_TalkMsgFormPlus->OnSelect);
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(RunUntil([] { return Re_RebornForm->EntryCount() == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Re_RebornForm->PayNpcId, 14230);
}

// The collected constellations come at entry; a walk reported beside the dragon raises the
// second from it: the sky takes the screen and the map's input, the constellation is
// collected, and the view fades back to the map with its bars.
TEST_F(DemoRoadTest, AConstellationRisesFromTheDragonIntoTheStarSky) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] { return StarSystem && StarSystem->OwnStar == 5; }, 100));
  EXPECT_EQ(StarSystem->Collected[1], 1);
  EXPECT_EQ(StarSystem->Collected[8], 1);
  EXPECT_EQ(StarSystem->Collected[peer::kDemoRisingStar], 0);
  // The walk report the player's click would send, its target beside the dragon.
  g_Player->TargetX = peer::kDemoStarNpcX + 30;
  g_Player->TargetY = peer::kDemoStarNpcY;
  FConnect->SedMessage(6, 1, 0);
  ASSERT_TRUE(RunUntil([] { return StarSystem->Phase != CH_StarSystem::kIdle; }, 200))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(StarSystem->Subject, peer::kDemoRisingStar);
  EXPECT_FALSE(RE_MainBtnForm && RE_MainBtnForm->Visible) << "the bars make way for the sky";
  ASSERT_TRUE(RunUntil([] { return StarSystem->Phase == CH_StarSystem::kFlying; }, 300));
  EXPECT_TRUE(Form1->InputHooks.StarSky());
  ASSERT_TRUE(RunUntil([] { return StarSystem->Phase == CH_StarSystem::kIdle; }, 600));
  EXPECT_EQ(StarSystem->Collected[peer::kDemoRisingStar], 1);
  EXPECT_TRUE(RE_MainBtnForm && RE_MainBtnForm->Visible);
  EXPECT_EQ(EventManage->EventBusy, 0);
}

// The coat in the bag under the mouse: beside its pop-up the comparison with the worn vest;
// moving off the items hides both.
TEST_F(DemoRoadTest, AHoveredCoatIsComparedWithTheWornVest) {
  using namespace datwriters;
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil(
      [] {
        return PlayerStores && PlayerStores->Bag[kSampleCoatSlot].ItemId == kSampleCoat &&
               g_Player->Equip[2].ItemId == kSampleVest;
      },
      40))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RE_MainBtnForm && Se_PopInfoForm);
  Click(RE_MainBtnForm->Buttons[1]);
  ASSERT_TRUE(Se_EquipForm2 && Se_EquipForm2->Visible);
  Frame();
  const TSe_GrBasic* cell = Se_EquipForm2->Cells[kSampleCoatSlot];
  ASSERT_NE(cell, nullptr);
  Move(Middle(cell));
  Frame();
  Frame();
  ASSERT_TRUE(Se_PopInfoForm->Visible);
  ASSERT_TRUE(EquipCompareForm && EquipCompareForm->Visible);
  const std::string vest = FItem->GetName(kSampleVest);
  const std::vector<std::string>& lines = EquipCompareForm->Lines;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(vest) != std::string::npos;
  })) << ::testing::PrintToString(lines);
  Move(TPoint{2, 300});
  Frame();
  Frame();
  EXPECT_FALSE(Se_PopInfoForm->Visible);
  EXPECT_FALSE(EquipCompareForm->Visible);
}

// A bag item under the mouse shows the item pop-up beside it, with the item's name first;
// moving off the items hides it again.
TEST_F(DemoRoadTest, AHoveredBagItemShowsItsPopup) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return PlayerStores && PlayerStores->Bag[2].Count != 0; }, 20));
  ASSERT_TRUE(RE_MainBtnForm && Se_PopInfoForm);
  Click(RE_MainBtnForm->Buttons[1]);
  ASSERT_TRUE(Se_EquipForm2 && Se_EquipForm2->Visible);
  Frame();
  const TSe_GrBasic* cell = Se_EquipForm2->Cells[2];
  Move(Middle(cell));
  Frame();
  Frame();
  ASSERT_TRUE(Se_PopInfoForm->Visible);
  const std::string name = FItem->GetName(PlayerStores->Bag[2].ItemId);
  ASSERT_FALSE(Se_PopInfoForm->Text().Lines.empty());
  EXPECT_EQ(Se_PopInfoForm->Text().Lines.front().rfind("[ " + name.substr(0, 3), 0), 0u)
      << Se_PopInfoForm->Text().Lines.front();
  EXPECT_EQ(Se_PopInfoForm->Left, cell->GetScreenPos().X + cell->Width + 2);
  Move(TPoint{2, 300});
  Frame();
  Frame();
  EXPECT_FALSE(Se_PopInfoForm->Visible);
}

// The ground on the road: after the entry two items and a heap of money lie near the player;
// a click on the herb flies it to the player and the bag gains it; a potion dragged out of
// the character window onto the world is dropped and flies to the ground.
TEST_F(DemoRoadTest, AGroundItemIsPickedUpAndADroppedOneFliesToTheGround) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return GdThingManage && GdThingManage->GroundCount == 3; }, 40));
  TGdThing* herb = GdThingManage->Thing(1);
  ASSERT_NE(herb, nullptr);
  EXPECT_EQ(herb->ItemId, datwriters::kSampleHerb);
  EXPECT_EQ(GdThingManage->Thing(3)->ThingKind, TGdThing::kMoney);
  const auto herbs = [] {
    int n = 0;
    for (int slot = 1; slot <= 50; ++slot) {
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHerb)
        n += PlayerStores->Bag[slot].Count;
    }
    return n;
  };
  const int before = herbs();
  Frame();
  const TPoint at{herb->Left + herb->HalfWidth, herb->Top + herb->HalfHeight};
  Move(at);
  // The picture of the things at their depth: the herb lit under the mouse, every thing at
  // the start of its sparkle.
  for (int i = 1; i <= 3; ++i) GdThingManage->Thing(i)->Blink = 0;
  Frame();
  EXPECT_TRUE(herb->Highlighted);
  testing_support::ExpectGoldenFrame(display->LastFrame(), "demo_town_ground", 0x35b2274bd72f974a);
  Button(true, at, 1);
  Button(false, at, 1);
  ASSERT_TRUE(RunUntil([] { return GdThingManage->Thing(1) == nullptr; }, 40));
  ASSERT_TRUE(RunUntil([&] { return herbs() == before + 1; }, 40));
  ASSERT_TRUE(RunUntil([] { return GdThingManage->PickupLights.empty(); }, 200));

  // A potion dropped on the world.
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  const uint16_t dropped = PlayerStores->Bag[1].ItemId;
  ASSERT_NE(dropped, 0);
  const TPoint from = Middle(Se_EquipForm2->Cells[1]);
  const TRect window = Se_EquipForm2->GetScreenRect();
  const TPoint world{window.Right + 40 < 800 ? window.Right + 40 : window.Left - 40, 300};
  Move(from);
  Frame();
  Button(true, from, 1);
  Move(world);
  Frame();
  Button(false, world, 1);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (int i = 1; i < kGroundSlots; ++i) {
          const TGdThing* thing = GdThingManage->Thing(i);
          if (thing && thing->ItemId == dropped && !thing->Visible) return true;
        }
        return false;
      },
      40));
  ASSERT_TRUE(RunUntil([] { return GdThingManage->DropLights.empty(); }, 400));
  bool shown = false;
  for (int i = 1; i < kGroundSlots; ++i) {
    const TGdThing* thing = GdThingManage->Thing(i);
    shown = shown || (thing && thing->ItemId == dropped && thing->Visible);
  }
  EXPECT_TRUE(shown);
}

// A potion double-clicked in the bag on the road: 23/15 goes out and the server's 23/9 takes
// the piece used.
TEST_F(DemoRoadTest, APotionDoubleClickedInTheBagIsUsed) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  ASSERT_EQ(PlayerStores->Bag[2].ItemId, datwriters::kSampleSpPotion);
  const int before = PlayerStores->Bag[2].Count;
  ASSERT_GT(before, 1);
  // A potion is used only on a wounded player.
  g_Player->HP = g_Player->MaxHP - 40;
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  DoubleClick(Middle(Se_EquipForm2->Cells[2]));
  ASSERT_TRUE(RunUntil([&] { return PlayerStores->Bag[2].Count == before - 1; }, 40));
  EXPECT_EQ(PlayerStores->Bag[2].ItemId, datwriters::kSampleSpPotion);
  EXPECT_FALSE(DragItem->Visible);
}

// The plier on the road: double-clicked it opens its window, the inlaid sword dragged onto
// the window's cell is chosen, OK sends 23/86, and the server's answer takes the crystal out
// of the sword and puts it into the bag.
TEST_F(DemoRoadTest, ThePlierTakesTheCrystalOutOfTheInlaidSword) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  const int plier = datwriters::kSamplePlierSlot;
  const int sword = datwriters::kSampleInlaidSwordSlot;
  ASSERT_EQ(PlayerStores->Bag[plier].ItemId, datwriters::kSamplePlier);
  ASSERT_EQ(PlayerStores->Bag[sword].Attr8, datwriters::kSampleCrystal);
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  // The player has moved the character window off the plier window's place (x 200..375).
  Se_EquipForm2->Left = 400;
  Frame();
  DoubleClick(Middle(Se_EquipForm2->Cells[static_cast<size_t>(plier)]));
  ASSERT_NE(MK_plierForm, nullptr);
  ASSERT_TRUE(MK_plierForm->Visible);

  const TPoint from = Middle(Se_EquipForm2->Cells[static_cast<size_t>(sword)]);
  const TPoint to = Middle(MK_plierForm->Cell);
  Move(from);
  Frame();
  Button(true, from, 1);
  Move(to);
  Frame();
  Button(false, to, 1);
  Frame();
  ASSERT_EQ(MK_plierForm->ChosenSlot, sword);

  Click(MK_plierForm->OkButton);
  ASSERT_TRUE(RunUntil([&] { return PlayerStores->Bag[sword].Attr8 == 0; }, 40));
  ASSERT_TRUE(RunUntil(
      [] {
        for (int slot = 1; slot <= 50; ++slot) {
          if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleCrystal) return true;
        }
        return false;
      },
      40));
  EXPECT_EQ(PlayerStores->BagLocks[static_cast<size_t>(sword)].LockCode, 0);
}

// The compound window on the road: the main bar's compound button opens it, two materials
// clicked in their cells go into its slots, the compound button sends 23/14, and the
// product comes into the bag and flies into its cell; then the inlay crystal is inlaid into
// the sword (23/77).
TEST_F(DemoRoadTest, TheCompoundWindowMakesAnItemAndInlaysACrystal) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  const int powder = datwriters::kSamplePowderSlot;
  const int dew = datwriters::kSampleDewSlot;
  const int product = datwriters::kSampleProductSlot;
  ASSERT_EQ(PlayerStores->Bag[powder].ItemId, datwriters::kSampleAlchemyPowder);
  ASSERT_EQ(PlayerStores->Bag[product].ItemId, 0);
  ASSERT_TRUE(RE_MainBtnForm && RE_MainBtnForm->Visible);
  Click(RE_MainBtnForm->Buttons[3]);
  ASSERT_NE(RE_CompoundForm, nullptr);
  ASSERT_TRUE(RE_CompoundForm->Visible);
  const auto put = [&](int slot) {
    const TPoint at = Middle(RE_CompoundForm->Cells[static_cast<size_t>(slot)]);
    Move(at);
    Frame();
    Button(true, at, 1);
    Frame();
    Button(false, at, 1);
    Frame();
  };
  put(powder);
  put(dew);
  ASSERT_EQ(RE_CompoundForm->Slots[1].BagSlot, powder);
  ASSERT_EQ(RE_CompoundForm->Slots[2].BagSlot, dew);

  Click(RE_CompoundForm->CompoundButton);
  ASSERT_TRUE(
      RunUntil([&] { return PlayerStores->Bag[product].ItemId == datwriters::kSampleElixir; }, 40));
  EXPECT_EQ(PlayerStores->Bag[powder].Count, 4);
  EXPECT_EQ(PlayerStores->Bag[dew].Count, 4);
  ASSERT_TRUE(RunUntil([] { return RE_CompoundForm->ResultShown; }, 60));
  ASSERT_TRUE(RunUntil([] { return RE_CompoundForm->ResultCell == 0; }, 200));
  EXPECT_TRUE(Se_EquipForm2->Cells[static_cast<size_t>(product)]->Visible);

  put(10);
  put(datwriters::kSampleInlayCrystalSlot);
  Click(RE_CompoundForm->CompoundButton);
  ASSERT_TRUE(
      RunUntil([] { return PlayerStores->Bag[10].Attr8 == datwriters::kSampleInlayCrystal; }, 40));
  EXPECT_EQ(PlayerStores->Bag[datwriters::kSampleInlayCrystalSlot].Count, 0);
}

// The service windows on the road: the sewing kit double-clicked opens its window, the coat
// dragged onto the target cell and the fine coat onto the donor cell (its question
// answered), OK answered, and the coat takes the fine coat's look; a stone forges the blade
// one level.
TEST_F(DemoRoadTest, TheSewingKitStylesACoatAndAStoneForgesTheBlade) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  const int kit = datwriters::kSampleSewingKitSlot;
  const int coat = datwriters::kSampleCoatSlot;
  const int fine = datwriters::kSampleFineCoatSlot;
  ASSERT_EQ(PlayerStores->Bag[kit].ItemId, datwriters::kSampleSewingKit);
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  // The player has moved the character window to the right, so the service windows open on
  // its left.
  Se_EquipForm2->Left = 440;
  Frame();
  DoubleClick(Middle(Se_EquipForm2->Cells[static_cast<size_t>(kit)]));
  ASSERT_NE(HL_SewingKitForm, nullptr);
  ASSERT_TRUE(HL_SewingKitForm->Visible);
  const auto drag = [&](int slot, TSe_GrBasic* onto) {
    const TPoint from = Middle(Se_EquipForm2->Cells[static_cast<size_t>(slot)]);
    const TPoint to = Middle(onto);
    // The entry's notices (the express delivery's among them) lie over the service windows
    // until they go: a player waits for them before dropping.
    ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(to);
    Frame();
    Button(false, to, 1);
    Frame();
  };
  drag(coat, HL_SewingKitForm->CellImages[2]);
  ASSERT_EQ(HL_SewingKitForm->PieceSlots[2], coat);
  drag(fine, HL_SewingKitForm->CellImages[1]);
  ASSERT_TRUE(Se_TalkMsgFormPlus && Se_TalkMsgFormPlus->Visible);
  Se_TalkMsgFormPlus->OkClick();
  Frame();
  ASSERT_EQ(HL_SewingKitForm->PieceSlots[1], fine);
  HL_SewingKitForm->Confirm();
  Frame();
  ASSERT_TRUE(Se_TalkMsgFormPlus->Visible);
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil(
      [&] { return PlayerStores->Bag[coat].LookItemId == datwriters::kSampleFineCoat; }, 40));
  EXPECT_EQ(PlayerStores->Bag[fine].Count, 0);
  EXPECT_FALSE(HL_SewingKitForm->Visible);

  const int stone = datwriters::kSampleStoneSlot;
  const int blade = datwriters::kSampleBladeSlot;
  DoubleClick(Middle(Se_EquipForm2->Cells[static_cast<size_t>(stone)]));
  ASSERT_TRUE(ReinforceForm && ReinforceForm->Visible);
  drag(blade, ReinforceForm->CellImages[1]);
  ASSERT_EQ(ReinforceForm->PieceSlots[1], blade);
  ReinforceForm->Confirm();
  Frame();
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil([&] { return PlayerStores->Bag[blade].ForgeLevel == 1; }, 40));
  EXPECT_EQ(PlayerStores->Bag[stone].Count, 2);

  // The magic box gives the coat its own look back.
  DoubleClick(Middle(Se_EquipForm2->Cells[datwriters::kSampleMagicBoxSlot]));
  ASSERT_TRUE(MagicBoxForm && MagicBoxForm->Visible);
  drag(coat, MagicBoxForm->CellImages[1]);
  ASSERT_EQ(MagicBoxForm->PieceSlots[1], coat);
  MagicBoxForm->Confirm();
  Frame();
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil([&] { return PlayerStores->Bag[coat].LookItemId == 0; }, 40));
  EXPECT_EQ(PlayerStores->Bag[datwriters::kSampleMagicBoxSlot].Count, 0);

  // The packing box packs the forged blade into a packed box.
  DoubleClick(Middle(Se_EquipForm2->Cells[datwriters::kSamplePackingBoxSlot]));
  ASSERT_TRUE(PackingForm && PackingForm->Visible);
  drag(blade, PackingForm->CellImages[1]);
  ASSERT_EQ(PackingForm->PieceSlots[1], blade);
  PackingForm->Confirm();
  Frame();
  Se_TalkMsgFormPlus->OkClick();
  const auto packed = [] {
    for (int slot = 1; slot <= 50; ++slot) {
      const TThing& thing = PlayerStores->Bag[slot];
      if (thing.ItemId == datwriters::kSamplePackedBox && thing.Attr15 == datwriters::kSampleBlade)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(RunUntil(packed, 40));
  EXPECT_EQ(PlayerStores->Bag[blade].Count, 0);
}

// The capsule tool opens its window, the capsule dragged in and OK give the capsule's item;
// the refill bottle's right-click menu pours the refill potion into the bottle.
TEST_F(DemoRoadTest, ACapsuleIsOpenedAndARefillBottleFilled) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Se_EquipForm2->Left = 20;
  Frame();
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));
  const auto cell = [](int slot) {
    return Middle(Se_EquipForm2->Cells[static_cast<size_t>(slot)]);
  };
  DoubleClick(cell(datwriters::kSampleCapsuleToolSlot));
  ASSERT_TRUE(CapsuleForm && CapsuleForm->Visible);
  const TPoint from = cell(datwriters::kSampleItemCapsuleSlot);
  const TPoint to = Middle(CapsuleForm->Cell);
  Move(from);
  Frame();
  Button(true, from, 1);
  Move(to);
  Frame();
  Button(false, to, 1);
  Frame();
  ASSERT_EQ(CapsuleForm->CapsuleSlot, datwriters::kSampleItemCapsuleSlot);
  CapsuleForm->Ok();
  const auto lantern = [] {
    for (int slot = 1; slot <= 50; ++slot) {
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleLantern) return true;
    }
    return false;
  };
  ASSERT_TRUE(RunUntil(lantern, 40));
  EXPECT_EQ(PlayerStores->Bag[datwriters::kSampleItemCapsuleSlot].Count, 0);
  EXPECT_FALSE(CapsuleForm->Visible);

  const int bottle = datwriters::kSampleHpBottleSlot;
  const TPoint at = cell(bottle);
  RightPress(at);
  Frame();
  ASSERT_TRUE(RightClickForm && RightClickForm->Visible);
  Click(RightClickForm->ActionButton);
  ASSERT_TRUE(RunUntil(
      [&] {
        return PlayerStores->Bag[bottle].Attr6 ==
               static_cast<uint32_t>(datwriters::kSampleRefillPour);
      },
      40));
  // A refill potion never stacks: the one poured leaves its cell.
  EXPECT_EQ(PlayerStores->Bag[datwriters::kSampleRefillPotionSlot].Count, 0);
}

// A box in the bag double-clicked on the road: 23/75 goes out, the box is used up (23/9) and
// its prize arrives (23/6).
TEST_F(DemoRoadTest, ABoxDoubleClickedInTheBagGivesItsPrize) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] { return g_Player && g_Player->Equip[5].ItemId != 0; }, 20));
  ASSERT_EQ(PlayerStores->Bag[14].ItemId, datwriters::kSampleBox);
  const auto herbs = [] {
    int n = 0;
    for (int slot = 1; slot <= 50; ++slot) {
      if (PlayerStores->Bag[slot].ItemId == datwriters::kSampleHerb)
        n += PlayerStores->Bag[slot].Count;
    }
    return n;
  };
  const int before = herbs();
  CtrlKey(SDL_SCANCODE_I, SDLK_i, 'I');
  ASSERT_TRUE(Se_EquipForm2->Visible);
  Frame();
  const TPoint box = Middle(Se_EquipForm2->Cells[14]);
  Move(box);
  Frame();
  Button(true, box, 1);
  Button(false, box, 1);
  Button(true, box, 2);
  Button(false, box, 2);
  Frame();
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[14].Count == 0; }, 40));
  ASSERT_TRUE(RunUntil([&] { return herbs() == before + 3; }, 40));
  EXPECT_FALSE(DragItem->Visible);
}

// The trade safety lock and a screenshot: after entry the server offers the lock, so the
// options window shows its button; the settings window asks for the mask; the password
// "123456" set twice goes out as 35/5 and the answer makes the lock set and open. Alt+P
// writes the picture and its side file under photo\ and names the picture's path.
TEST_F(DemoRoadTest, TheTradeLockIsSetAndAltPSavesAScreenshot) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(Se_SystemForm && ExchangeLockForm && UH_SaveTradePassSetForm);
  ASSERT_TRUE(RunUntil([] { return Se_SystemForm->ExchangeLockButton->Visible; }));
  Se_SystemForm->ToggleVisible();
  Frame();
  Click(Se_SystemForm->ExchangeLockButton);
  ASSERT_TRUE(ExchangeLockForm->Visible);
  ASSERT_TRUE(RunUntil([] { return ExchangeLockForm->LockFlags[5] == 1; }));
  EXPECT_EQ(g_Player->TradeLockActions[1], 1);
  ExchangeLockForm->SetPasswordClick();
  ASSERT_TRUE(UH_SaveTradePassSetForm->Visible);
  UH_SaveTradePassSetForm->Fields[1]->Text = "123456";
  UH_SaveTradePassSetForm->Fields[2]->Text = "123456";
  UH_SaveTradePassSetForm->Confirm();
  ASSERT_TRUE(RunUntil([] { return g_Player->TradeLockSet == 1 && g_Player->TradeLockOpen == 1; }));
  EXPECT_FALSE(UH_SaveTradePassSetForm->Visible);
  std::vector<std::string> got;
  for (const std::string& message : Received()) got.push_back(ToHex(message));
  EXPECT_NE(std::find(got.begin(), got.end(), "69 01 01"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "23 05 06 31 32 33 34 35 36"), got.end());

  Press(SDL_SCANCODE_P, 'P', SDLK_p, KMOD_LALT);
  // The start-up made the folder as "Photo"; the screenshot finds it without regard to case.
  const platform::ResolvedPath photoFolder = platform::ResolvePath("photo");
  ASSERT_TRUE(photoFolder.found());
  const std::filesystem::path photo = photoFolder.path;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(photo))
    files.push_back(entry.path().extension().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".bft", ".bmp"}));
  // The notice box may wrap the long path over several lines.
  ASSERT_TRUE(Re_TalkMsgFormPlus_1);
  std::string notice;
  for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i)
    notice += Re_TalkMsgFormPlus_1->NoticeLines[i].Text;
  EXPECT_NE(notice.find("已存檔到"_b5), std::string::npos) << notice;
  EXPECT_NE(notice.find(".bmp"), std::string::npos);
}

// The activity list from the function bar, whose button blinks while an activity runs: the
// running gathering chosen and its teleport asked; the list is kept in User\ActionInfo.dat.
TEST_F(DemoRoadTest, TheActivityListAsksToTeleportToTheRunningGathering) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(ActionListForm && RE_FuncBtnForm && GameTalkMsgForm && g_Player);
  ASSERT_TRUE(RunUntil([] { return ActionListForm->Count == 3; }, 20));
  TSe_FixedButton& button = *RE_FuncBtnForm->Buttons[9];
  EXPECT_TRUE(button.Animating) << "an activity runs";
  EXPECT_TRUE(platform::ResolvePath(TActionListForm::kCacheFile).found());
  Click(&button);
  ASSERT_TRUE(ActionListForm->Visible);
  EXPECT_FALSE(button.Animating);
  const TPoint at = ActionListForm->GetScreenPos();
  Click(TPoint(at.X + 60, at.Y + 85 + 39 + 10));
  ASSERT_EQ(ActionListForm->Selected, 2);
  Click(ActionListForm->TeleportButton);
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  // OK: 89/1 with the entry number, and the server changes the scene to the activity's
  // point on the small map.
  AnswerOk(*GameTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return g_Player->SceneId == mapwriters::kSampleTileMap; }, 200))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(ActionListForm->Visible);
}

// The lucky clover's icon in the status row asks the server for the time left (5/15, no
// fields), and the answer shows it.
TEST_F(DemoRoadTest, TheCloverIconAsksForItsTimeLeft) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(TimeEffectStatusForm && Re_TalkMsgFormPlus_1);
  const std::string told = "幸運草時效剩餘時間：1時30分"_b5;
  const auto toldCount = [&told] {
    int count = 0;
    for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i)
      count += Re_TalkMsgFormPlus_1->NoticeLines[static_cast<size_t>(i)].Text == told ? 1 : 0;
    return count;
  };
  // The clover's own notice of the entry has gone when the icon is clicked. The sample has no
  // clover item, so the icon has no picture on the screen: its own click is called.
  ASSERT_TRUE(RunUntil([&toldCount] { return StatusIconShown(3) && toldCount() == 0; }, 200));
  StatusIcon(3)->OnMouseUp();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), "05 0F");
  ASSERT_TRUE(RunUntil([&toldCount] { return toldCount() == 1; }, 50))
      << ::testing::PrintToString(game.Failures());
}

// The sample instance mission: from the panel (which the team panel's instance tab will show)
// the create window and its message box create it (85/3) with the player as its creator, the
// start (85/7) starts it; the status icon row's "進入副本" asks to enter the copy scene.
TEST_F(DemoRoadTest, TheSampleMissionIsCreatedStartedAndAsksToEnter) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(DupMisForm && CreateDupMisForm && EnterDupMsgForm && TimeEffectStatusForm &&
              GameTalkMsgForm && g_Player);
  DupMisForm->Show();
  ASSERT_TRUE(RunUntil([] { return !DupMisForm->OrderList->Rows.empty(); }, 20))
      << ::testing::PrintToString(game.Failures());
  DupMisForm->CreateDupClick();
  ASSERT_TRUE(CreateDupMisForm->Visible);
  ASSERT_FALSE(CreateDupMisForm->PageList.empty());
  CreateDupMisForm->RowSelected(0);
  CreateDupMisForm->CreateClick();
  ASSERT_TRUE(EnterDupMsgForm->Visible);
  EnterDupMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return g_Player->DupState == 1; }, 20))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->DupSceneId, peer::kDemoCopyScene);
  EXPECT_EQ(DupMisForm->OwnMission.CreatorId, g_Player->Id);
  DupMisForm->StartClick();
  ASSERT_TRUE(RunUntil([] { return g_Player->DupState == 2; }, 20));
  EXPECT_EQ(DupMisForm->OwnMission.MinutesLeft, 30) << "the template's time limit";

  // The icon row's "進入副本", clicked where it stands, asks to enter the copy scene (the
  // mission keeper's road below goes in).
  ASSERT_TRUE(TimeEffectStatusForm->Visible) << "shown with the main screen's bars";
  // The panel stands over the row's right end.
  DupMisForm->Hide();
  ClickStatusIcon(10);
  EXPECT_TRUE(GameTalkMsgForm->Visible);
}

// The mission keeper near the arrival: a click plays its line and its question; OK makes the
// player the creator of the sample mission and starts it. The status icon row's "進入副本"
// then enters the copy scene (85/9), where the status line is drawn; "離開副本" (85/6) ends the
// membership and brings the player back to the town.
TEST_F(DemoRoadTest, TheMissionKeeperOffersTheMissionEnteredAndLeftByTheIconRow) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(Se_TalkMsgFormPlus && GameTalkMsgForm && TimeEffectStatusForm && EventManage && Map &&
              g_Player);
  ASSERT_NO_FATAL_FAILURE(
      TalkTo(eventwriters::kSampleMissionKeeperX, eventwriters::kSampleMissionKeeperY));
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  EXPECT_EQ(box.Lines.front(), std::string("遺跡裡的守衛又出現了。"_b5));
  EXPECT_EQ(EventManage->SpeakingNpc, eventwriters::kSampleMissionKeeperNpc);
  Click(Middle(&box));
  ASSERT_TRUE(RunUntil([&] {
    return EventManage->QuestionOpen == 1 && box.Visible && box.TextShown && box.OnOk;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(box.Lines.front(), std::string("要挑戰遺跡的守衛嗎?"_b5));
  Click(box.OkButton);
  ASSERT_TRUE(RunUntil([] { return EventManage->EventBusy == 0 && g_Player->DupState == 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->DupSceneId, peer::kDemoCopyScene);

  ClickStatusIcon(10);
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  AnswerOk(*GameTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return g_Player->SceneId == peer::kDemoCopyScene; }, 200))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return StatusIconShown(11) && !StatusIconShown(10); }, 200))
      << "inside the copy only the leave icon";
  for (int i = 0; i < 5; ++i) Frame();
  // The status line in the top right corner: the time left and the victory conditions,
  // drawn with the rendered font (the road's folder has none, so its texts stay empty).
  const TFontFiles fontFiles = testing_support::RenderedFontFiles();
  Twb_Chinese font(fontFiles, 0, false, kFontTraditional);
  testing_support::ScopedGlobal<Twb_Chinese*> withFont{ChineseFont, &font};
  Frame();
  std::vector<uint16_t> corner(display->LastFrame().size(), 0);
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 330; x < 800; ++x)
      corner[static_cast<size_t>(y) * 800 + x] =
          display->LastFrame()[static_cast<size_t>(y) * 800 + x];
  testing_support::ExpectGoldenFrame(corner, "mission_status_line", 0x2ea0d53f7d34d66);
  // The line goes with the tile-map window: hidden, the corner shows the ground. (The frame
  // brings a hidden mini-map back, but in the short memory mode, which leaves it as it is.)
  ASSERT_TRUE(CH_MiniMapForm && CH_MiniMapForm->Visible);
  CH_MiniMapForm->Hide();
  const uint8_t memoryMode = form->MemoryMode;
  form->MemoryMode = kShortMemory;
  Frame();
  form->MemoryMode = memoryMode;
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 330; x < 800; ++x)
      corner[static_cast<size_t>(y) * 800 + x] =
          display->LastFrame()[static_cast<size_t>(y) * 800 + x];
  testing_support::ExpectGoldenFrame(corner, "mission_status_hidden", 0xa1e66a9957beaad1);
  CH_MiniMapForm->Show();

  ClickStatusIcon(11);
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  AnswerOk(*GameTalkMsgForm);
  ASSERT_TRUE(RunUntil(
      [] { return g_Player->DupState == 0 && g_Player->SceneId == mapwriters::kSampleTownMap; },
      200))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->DupSceneId, 0);
}

// Esc on the mission keeper's question, which has no Close button, leaves the question up and
// the event waiting for its answer; answered, the event ends and the player walks again.
TEST_F(DemoRoadTest, EscLeavesTheKeepersQuestionUpAndTheAnsweredPlayerWalks) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(Se_TalkMsgFormPlus && EventManage && Map && g_Player);
  ASSERT_NO_FATAL_FAILURE(
      TalkTo(eventwriters::kSampleMissionKeeperX, eventwriters::kSampleMissionKeeperY));
  TSe_TalkMsgFormPlus& box = *Se_TalkMsgFormPlus;
  Click(Middle(&box));
  ASSERT_TRUE(RunUntil([&] {
    return EventManage->QuestionOpen == 1 && box.Visible && box.TextShown && box.OkButton->Visible;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_FALSE(box.OnClose) << "the keeper's question has no Close button";

  for (int press = 0; press < 2; ++press) Press(SDL_SCANCODE_ESCAPE, 0x1B, SDLK_ESCAPE);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(box.Visible);
  EXPECT_TRUE(box.OkButton->Visible);
  EXPECT_TRUE(box.CancelButton->Visible);
  EXPECT_EQ(box.Lines.front(), std::string("要挑戰遺跡的守衛嗎?"_b5));
  EXPECT_EQ(EventManage->QuestionOpen, 1);

  Click(box.CancelButton);
  ASSERT_TRUE(RunUntil([&] { return EventManage->EventBusy == 0 && !box.Visible; }))
      << ::testing::PrintToString(game.Failures());
  const TPoint start(g_Player->PosX, g_Player->PosY);
  ClickOnMap(InTheOpen(g_Player->ScreenX + 100, g_Player->ScreenY), 8);
  ASSERT_GT(g_Player->PathCount, 0);
  ASSERT_TRUE(WalkEnded());
  EXPECT_NE(TPoint(g_Player->PosX, g_Player->PosY), start);
  EXPECT_EQ(g_Player->DupState, 0) << "Cancel starts no mission";
}

// Long play leaves a bounded log: in the town, with the others walking their loop, a
// thousand frames add no line that repeats frame after frame (the log memo echoes every line
// on stderr).
TEST_F(DemoRoadTest, AThousandFramesInTheTownRepeatNoLogLine) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  std::map<std::string, int> lines;
  form->DebugMemo()->OnLine = [&lines](const std::string& line) { ++lines[line]; };
  for (int frame = 0; frame < 1000; ++frame) {
    if (frame % 100 == 0) peerNow += peer::kDemoLoopStepMs;
    Frame();
  }
  form->DebugMemo()->OnLine = nullptr;
  for (const auto& [line, count] : lines) EXPECT_LE(count, 10) << line;
  EXPECT_LT(lines.size(), 100u);
}

// The transformed other on the loop: at an odd step it draws with the sample NPC's look, at
// the next it draws its own again and the chat says it was healed.
TEST_F(DemoRoadTest, TheTransformedOtherTakesTheSampleLookAndTurnsBackHealed) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  const int32_t other = peer::DemoOtherId(peer::kDemoTransformed);
  ASSERT_TRUE(RunUntil([other] { return g_HumManage->IndexOfId(other) != 0; }))
      << ::testing::PrintToString(game.Failures());
  class TLooks final : public TLayerSink {
   public:
    bool DrawLayer(std::string_view set, int32_t picture, THuman&, uint8_t, int32_t) override {
      pictures.push_back(std::string(set) + ":" + std::to_string(picture));
      return false;
    }
    std::vector<std::string> pictures;
  };
  const TPlayers& figure = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(other));
  const auto drawn = [&figure] {
    TLooks sink;
    const_cast<TPlayers&>(figure).DrawLayers(sink, kNoFrame);
    return sink.pictures;
  };
  const std::vector<std::string> own = drawn();
  ASSERT_FALSE(own.empty());
  const auto tick = [this] {
    if (game.TimersSeenMs() >= peerNow) peerNow += 100;
  };
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return figure.TransformNpcId == peer::kDemoTransformNpc;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> transformed = drawn();
  EXPECT_NE(transformed, own);
  EXPECT_EQ(figure.BodyType, 0);
  THuman npc(-2);
  npc.LoadNpcLook(peer::kDemoTransformNpc);
  EXPECT_EQ(figure.BodyLook, npc.BodyLook);
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return figure.TransformNpcId == 0;
      },
      5000));
  EXPECT_EQ(drawn(), own);
  ASSERT_TRUE(TalkMsgForm);
  ASSERT_TRUE(RunUntil([&figure] {
    for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
      if (message.Text.find(figure.Name + "回復HP:"_b5 + std::to_string(peer::kDemoHealHp)) !=
          std::string::npos)
        return true;
    return false;
  }));
}

TEST_F(DemoRoadTest, AnOtherKeepsItsStallWhileFireworksGoUpOverTheEntry) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  const int32_t keeper = peer::DemoOtherId(peer::kDemoStallOther);
  ASSERT_TRUE(RunUntil([keeper] {
    const int slot = g_HumManage->IndexOfId(keeper);
    return slot != 0 && g_HumManage->FigureInSlot(slot).ItemStall == 1;
  })) << ::testing::PrintToString(game.Failures());
  TPlayers& stall = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(keeper));
  EXPECT_EQ(stall.StallTitle, peer::DemoStallTitle());
  // The keeper alone in its booth, with its name and its board with the stall's title over its
  // head (the board covers the organisation's line), drawn with the rendered font (the road's
  // folder has none, so its texts stay empty) over nothing: the notice boxes lie over that
  // corner of the town.
  const TFontFiles fontFiles = testing_support::RenderedFontFiles();
  Twb_Chinese font(fontFiles, 0, false, kFontTraditional);
  testing_support::ScopedGlobal<Twb_Chinese*> withFont{ChineseFont, &font};
  std::vector<uint16_t> sign(800 * 600, 0);
  const TDrawTarget signTarget{sign.data(), 800, 600, 1600};
  stall.DrawInScene(signTarget);
  stall.DrawOverlay(signTarget);
  stall.DrawStallSign(signTarget);
  testing_support::ExpectGoldenFrame(sign, "other_stall_sign", 0xcdbc5a2838d03dc8);

  const auto tick = [this] {
    if (game.TimersSeenMs() >= peerNow) peerNow += 100;
  };
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(FireworksManage);
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return FireworksManage->Busy() > 0;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  // The burst over the entry startles the player standing under it.
  ASSERT_TRUE(RunUntil(
      [&] {
        tick();
        return PoseGroup(g_Player->Frame) == kStartledPose;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  // The burst alone, drawn over nothing: the status bar and the notice boxes lie over the
  // entry, and the figures' animations run on their own clocks.
  std::vector<uint16_t> burst(800 * 600, 0);
  const TDrawTarget burstTarget{burst.data(), 800, 600, 1600};
  FireworksManage->UpdateFireworks(*Map, burstTarget);
  testing_support::ExpectGoldenFrame(burst, "firework_burst", 0x89f79ed40e8db7d4);
}

// Express delivery from another player: after the entry the first other player sends three
// herbs (25/23), announced in the notice box and written in the chat as a line of that player.
TEST_F(DemoRoadTest, AnExpressDeliveryFromAnotherPlayerIsAnnounced) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  const std::string text = "路人1 送來 藥草3 個"_b5;
  ASSERT_TRUE(RunUntil([&text] {
    if (!Re_TalkMsgFormPlus_1) return false;
    for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i)
      if (Re_TalkMsgFormPlus_1->NoticeLines[i].Text == text) return true;
    return false;
  })) << ::testing::PrintToString(game.Failures());
  // The chat window writes a line of that player's kind 255 as the player's name.
  ASSERT_TRUE(TalkMsgForm);
  const int32_t sender = peer::DemoOtherId(peer::kDemoExpressSender);
  bool chatted = false;
  for (const Tse_MsgData& message : TalkMsgForm->List->Messages)
    chatted = chatted || (message.SpeakerId == sender && message.ColourByte == 10);
  EXPECT_TRUE(chatted);
}

TEST_F(DemoRoadTest, TheHotKeyPotionHealsTheWoundedPlayer) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(Se_MainStatus && Se_HotKeyForm);
  EXPECT_TRUE(Se_MainStatus->Visible);
  EXPECT_TRUE(Se_MainStatus->PanelShown);
  // The server's entries fill the bar after entry.
  ASSERT_TRUE(RunUntil([] {
    return Se_HotKeyForm->PageTable[1][1].Id == datwriters::kSampleHpPotion &&
           Se_HotKeyForm->PageTable[1][2].Id == 10001;
  })) << ::testing::PrintToString(game.Failures());
  g_Player->HP = g_Player->MaxHP - 50;
  const int32_t wounded = g_Player->HP;
  Press(SDL_SCANCODE_F1, 0x70);
  ASSERT_EQ(Se_HotKeyForm->HeldId, datwriters::kSampleHpPotion);
  ASSERT_EQ(MouseInfo->GameKind, 7);
  // A click on the player aims the held potion at him; the server answers with his HP.
  Click(TPoint(g_Player->ScreenX, g_Player->ScreenY - 30));
  EXPECT_EQ(Se_HotKeyForm->HeldId, 0);
  ASSERT_TRUE(RunUntil([&] { return g_Player->HP != wounded; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(main_status::GaugePercent(g_Player->HP, g_Player->MaxHP),
            main_status::GaugePercent(40, g_Player->MaxHP));
}

// The skills on the road: Ctrl+S shows the heal and the fireball a new role starts with;
// a learning raises the fireball (28/1); the heal chosen on its tab waits for a figure and a
// click on another player heals him (51/1, his HP in 8/3); the status window spends a point.
TEST_F(DemoRoadTest, CtrlSShowsTheSkillsALearningRaisesOneAndTheHealReachesAnother) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  // A new role starts with the two skills.
  Click(Se_SelectCharacter->SecondButton(2));
  CreateRole("旅人");
  EnterTown(2);
  ASSERT_TRUE(RunUntil(
      [] {
        return g_Player && g_Player->SkillLevels[2].Level == 1 &&
               g_Player->SkillLevels[4].Level == 1;
      },
      20));
  ASSERT_NE(Re_SkillForm, nullptr);
  CtrlKey(SDL_SCANCODE_S, SDLK_s, 'S');
  ASSERT_TRUE(Re_SkillForm->Visible);
  Frame();
  const auto rowOf = [](uint16_t id) {
    for (int r = 1; r <= Re_SkillForm->RowCount; ++r)
      if (Re_SkillForm->Rows[static_cast<size_t>(r)].SkillId == id) return r - 1;
    return -1;
  };
  const int fireball = rowOf(peer::kDemoFireballSkill);
  ASSERT_GE(fireball, 0);
  Re_SkillForm->LearnSkill(fireball);
  ASSERT_TRUE(RunUntil([] { return g_Player->SkillLevels[4].Level == 2; }, 20));

  Click(Re_SkillForm->TabButtons[3]);
  EXPECT_EQ(Re_SkillForm->Tab, 3);
  const int heal = rowOf(peer::kDemoHealSkill);
  ASSERT_GE(heal, 0);
  Re_SkillForm->SkillList->Selected = heal;
  ASSERT_GE(g_Player->SP, 6) << "the heal's cost";
  Re_SkillForm->UseSkill(heal);
  EXPECT_FALSE(Re_SkillForm->Visible);
  EXPECT_EQ(Form1->MouseMode, 15);
  const int32_t otherId = peer::DemoOtherId(1);
  THuman* other = nullptr;
  for (auto& figure : g_Humans)
    if (figure && figure->Id == otherId) other = figure.get();
  ASSERT_NE(other, nullptr);
  TellClickTool(TClickTool::kSkillTarget, *other);
  ASSERT_TRUE(RunUntil(
      [&] {
        const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(otherId) : nullptr;
        return entry && entry->Hp == peer::kDemoHealedHp + peer::kDemoHealAmount;
      },
      20));

  ASSERT_NE(Se_StatusInfoForm, nullptr);
  ASSERT_EQ(g_Player->Value38, peer::kDemoAbilityPoints);
  Se_StatusInfoForm->Show();
  Frame();
  ASSERT_TRUE(Se_StatusInfoForm->RaiseButtons[2]->Visible);
  Click(Se_StatusInfoForm->RaiseButtons[2]);
  ASSERT_TRUE(RunUntil([] { return g_Player->Value38 == peer::kDemoAbilityPoints - 1; }, 20));
}

// Vehicles on the road: three vehicles stand parked by the stable from the entry on; a walk
// there brings the bag's cart and seats another player in its own cart. The cart is put out
// from the bag, ridden (the picture: the parked vehicles and the player in the cart under its
// mask), left standing and recalled by a right press on it, each step through the demo
// server, whose requests are checked byte by byte at the end.
TEST_F(DemoRoadTest, ACartIsPutOutRiddenLeftAndRecalledByTheStable) {
  using datwriters::kSampleVehicle;
  constexpr int kCartSlot = datwriters::kSampleVehicleSlot;
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] { return TrafficManage && TrafficManage->PlacedCount == 3; }, 100));
  ASSERT_NE(TrafficManage->PlacedIn(3), nullptr);
  EXPECT_EQ(TrafficManage->PlacedIn(3)->VehicleKind, 23) << "the file's cart";
  EXPECT_EQ(TrafficManage->PlacedIn(1)->ObjectNo, 3450);

  // By the stable: the walk report there brings the cart and the other rider.
  // The view first: the figure's screen place is taken from it.
  Map->CenterView(peer::kDemoStableX, peer::kDemoStableY);
  g_Player->SetMapPosition(peer::kDemoStableX, peer::kDemoStableY);
  g_Player->TargetX = peer::kDemoStableX;
  g_Player->TargetY = peer::kDemoStableY;
  FConnect->SedMessage(6, 1, 0);
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kCartSlot].ItemId == kSampleVehicle; }, 100))
      << ::testing::PrintToString(game.Failures());
  const int rider = g_HumManage->IndexOfId(peer::DemoOtherId(peer::kDemoVehicleRider));
  ASSERT_NE(rider, 0);
  ASSERT_TRUE(RunUntil([&] { return g_HumManage->FigureInSlot(rider).VehicleState == 2; }, 20));
  EXPECT_NE(g_HumManage->FigureInSlot(rider).Vehicle, nullptr);

  // Put out from the bag beside the player.
  ASSERT_NE(BagWindow, nullptr);
  BagWindow->UseCellItem(kCartSlot);
  ASSERT_TRUE(RunUntil([] { return TrafficManage->PlacedCount == 4; }, 40))
      << ::testing::PrintToString(game.Failures());
  const int placed = TrafficManage->FindVehicle(peer::kDemoOwnId, kSampleVehicle);
  ASSERT_EQ(placed, 4);
  EXPECT_EQ(PlayerStores->BagLocks[kCartSlot].VehicleCell, 1);

  // Ridden: the player in the cart, the cart out of the scene's slots.
  TrafficManage->SelectedSlot = static_cast<uint8_t>(placed);
  TrafficManage->RideRequest(placed);
  ASSERT_TRUE(RunUntil([] { return g_Player->VehicleState == 2 && g_Player->Vehicle; }, 40))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->BagLocks[kCartSlot].VehicleCell, 2);
  EXPECT_EQ(TrafficManage->PlacedCount, 3);
  EXPECT_EQ(g_Player->VehicleItem, kSampleVehicle);
  const auto* cart = dynamic_cast<const CH_TTrafficTool*>(g_Player->Vehicle.get());
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->LookNumber, datwriters::kSampleVehicleCartLook);
  EXPECT_TRUE(cart->IsMaskDrawn());
  if (Re_TalkMsgFormPlus_2) {
    Re_TalkMsgFormPlus_2->ClearLines();
    Re_TalkMsgFormPlus_2->Hide();
  }
  for (int i = 0; i < 3; ++i) Frame();
  testing_support::ExpectGoldenFrame(display->LastFrame(), "vehicle_stable", 0xace5f1c5c5d64a84);

  // Left standing where the player is, then recalled by a right press on it.
  form->InputHooks.LeaveVehicle();
  ASSERT_TRUE(RunUntil(
      [] {
        return g_Player->VehicleState == 0 &&
               TrafficManage->FindVehicle(peer::kDemoOwnId, kSampleVehicle) != 0;
      },
      40))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->BagLocks[kCartSlot].VehicleCell, 1);
  const int standing = TrafficManage->FindVehicle(peer::kDemoOwnId, kSampleVehicle);
  g_HumManage->Pointed.Flag = 1;
  g_HumManage->Pointed.Number = 3449 + standing;
  form->InputHooks.RightClickVehicle(0, 0);
  ASSERT_TRUE(RunUntil([] { return PlayerStores->BagLocks[kCartSlot].VehicleCell == 0; }, 40))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TrafficManage->FindVehicle(peer::kDemoOwnId, kSampleVehicle), 0);

  std::vector<std::string> vehicleRequests;
  for (const std::string& message : Received())
    if (!message.empty() && message[0] == 15) vehicleRequests.push_back(ToHex(message));
  EXPECT_EQ(vehicleRequests, (std::vector<std::string>{"0F 09 05 87 BB", "0F 07 05 87 BB",
                                                       "0F 08 05 87 BB", "0F 0A 05 87 BB"}));
}

}  // namespace demo_road_test
