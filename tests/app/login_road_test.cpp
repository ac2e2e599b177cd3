#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/scoped_env.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "datwriters/sample_tables.h"
#include "effectwriters/effect_pictures.h"
#include "eventwriters/event_writers.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/display.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "samplefolder/sample_folder.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/virtual_keys.h"
#include "uipics/toolkit_pictures.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/MapNeighbours.h"

namespace login_road_test {

using testing_support::HexBytes;

namespace {

// The 16-bit pixel of a colour the pictures keep exactly.
uint16_t Rgb565(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 |
                               (rgb >> 3 & 0x1F));
}

// The whole program headless on a fake clock, its input through the main form's handlers
// and the router, against the demo server's script on loopback.
class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("SERVER.INI", std::string("01[測試]1\r\n本機*127.0.0.1\r\n"_b5));
    // The fields' skin: an editor is clicked on its picture.
    folder.Write("menu/skins/default/Panel26.bmp",
                 uipics::MakePlaceholderBmp({"Panel26", 104, 12, uipics::TCut::NineSlice, 1, 1}));
    // The demo scene's timed sends run on the test's time only.
    game.SetClock([this] { return peerNow.load(); });
    status.SendRaw(HexBytes("65 00 01")).Hold();
    // The status peer waits for the program's creation and a click before its one step:
    // on a loaded machine that takes longer than any step bound of real time.
    status.SetStepTimeout(0);
    status.SetConnections(0);
  }
  void TearDown() override {
    game.Stop();
    status.Stop();
    road_test::EndProgram(form);
  }

  // Starts both peers and the program; the server list is up when it returns.
  void Start() {
    road_test::StartServers(game, status, ports);
    InstallFeatures();
    // Record the notices on their way to the real boxes.
    NoticeNeighbours.System = [this, box = NoticeNeighbours.System](const std::string& text,
                                                                    int32_t ms) {
      notices.push_back(text);
      if (box) box(text, ms);
    };
    LoginNeighbours.ShowSpeakerMessage = [this, box = LoginNeighbours.ShowSpeakerMessage](
                                             const std::string& text, uint32_t ms) {
      notices.push_back(text);
      if (box) box(text, ms);
    };
    form = road_test::MakeProgram(&display);
    form->FormCreate({"2", "0", "0"});
    form->Transport()->Hooks.ShowClosingPrompt = [this](const std::string& text, bool) {
      prompts.push_back(text);
    };
    ASSERT_TRUE(Se_SelectServer && Se_SelectServer->Visible);
    clock.Advance(200);
  }

  void Frame(uint32_t advanceMs = 30) { road_test::RunFrame(*form, clock, advanceMs); }
  bool RunUntil(const std::function<bool()>& done) {
    return road_test::RunFramesUntil(*form, clock, done);
  }
  void Click(int32_t x, int32_t y, bool twice = false) {
    input.MouseMove(0, x, y);
    Frame();
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
      input.MouseDown(kMouseLeft, ssLeft, x, y);
      if (n == 0) {
        input.Click();
      } else {
        input.DblClick();
      }
      input.MouseUp(kMouseLeft, 0, x, y);
    }
    Frame();
  }
  void Type(const std::string& text) {
    for (char c : text) input.CharInput(static_cast<uint8_t>(c));
  }
  void Enter() {
    uint16_t key = vk::Return;
    input.KeyDown(key, 0);
    key = vk::Return;
    input.KeyUp(key, 0);
    Frame();
  }

  // The group row, its state from the status channel, the double click that opens the game
  // connection; the server's answer brings the account window.
  void ReachAccountWindow() {
    Click(300, 215);
    ASSERT_EQ(Se_SelectServer->ShownGroup, 1);
    ASSERT_TRUE(RunUntil([] { return ServerStatus[101] == 1; }));
    Frame();
    EXPECT_EQ(Se_SelectServer->RowStates, std::vector<uint8_t>{1});
    EXPECT_TRUE(form->ClientSocket3.IsOpen());
    Click(450, 215, true);
    // The status channel closes before the game connection opens, and stays closed.
    EXPECT_FALSE(form->ClientSocket3.IsOpen());
    ASSERT_TRUE(RunUntil([] { return Se_IDPassored && Se_IDPassored->Visible; }));
    EXPECT_FALSE(Se_SelectServer->Visible);
    EXPECT_FALSE(form->ClientSocket3.IsOpen());
  }
  void LogIn(bool remember = false) {
    if (remember) {
      Click(335, 337);
      Click(370, 277);
    }
    Type("DEMO01");
    Enter();
    Type("abc123");
    Enter();
  }
  // The demo account's log-in with `password` typed into the account window.
  void LogInToTheDemo(std::string_view password) {
    Type(std::string(peer::kDemoAccount));
    Enter();
    Type(std::string(password));
    Enter();
  }
  // Slot 1 entered from the role list: the own player in the sample town with the eight
  // others around it. The button is pressed as such (the test folders have no pictures of it).
  void EnterTheDemoTown() {
    TSe_Button* enter = Se_SelectCharacter->LoginButton(1);
    enter->OnMouseUpTag(enter->Tag);
    ASSERT_TRUE(RunUntil([] {
      return FCtrl->InGame == 1 && g_HumManage && g_HumManage->FigureCount == 8;
    })) << ::testing::PrintToString(game.Failures());
    // The demo's gift comes with the entry; its notice is put away so that clicks reach the
    // town.
    ASSERT_TRUE(RunUntil([] { return Re_TalkMsgFormPlus_2 && Re_TalkMsgFormPlus_2->Visible; }));
    Re_TalkMsgFormPlus_2->ClearLines();
    Re_TalkMsgFormPlus_2->Hide();
  }
  // From the server list through the demo account's log-in into the sample town.
  void ToTheDemoTown() {
    ReachAccountWindow();
    LogInToTheDemo(peer::kDemoPassword);
    ASSERT_TRUE(RunUntil([&] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
    EnterTheDemoTown();
  }
  // The script's first part: the session-open message on the wire, the server's answers.
  void Answer() {
    game.ExpectWire(HexBytes("6A DA 9F 9E 9E"))
        .Send(HexBytes("01 09 65 00 01") + peer::DemoServerName())
        .Send(HexBytes("01 0C 01 57 52 01 00 00 00 3F 42 0F 00"));
  }

  void DueSwitch(bool toGroup95) {
    game.ExpectWire(HexBytes("6A DA 9F 9E 9E")).ExpectCode(63, 4, [](std::string_view m) {
      return m.substr(4, 7) ==
                     "\x06"
                     "DEMO01"
                 ? peer::CheckLoginRequest(m)
                 : "another account";
    });
    Start();
    // Members: the neighbours keep them past a failed assertion.
    state = 1;
    due = false;
    LoginNeighbours.SwitchState = [&] { return state; };
    LoginNeighbours.IsPendingDue = [&] { return due; };
    LoginNeighbours.SwitchedToGroup95 = [toGroup95] { return toGroup95; };
    LoginNeighbours.SwitchAddress = [] { return std::string("127.0.0.1"); };
    LoginNeighbours.SavedAccount = [] { return std::string("DEMO01"); };
    LoginNeighbours.SavedPassword = [] { return std::string("abc123"); };
    LoginNeighbours.SwitchStarted = [&] {
      state = 2;
      due = false;
    };
    Frame();
    EXPECT_EQ(state, 1) << "nothing before the switch is due";
    EXPECT_TRUE(Se_SelectServer->Visible);
    due = true;
    Frame();
    EXPECT_EQ(state, 2);
    EXPECT_FALSE(Se_SelectServer->Visible);
    EXPECT_TRUE(Se_IDPassored->LoginWait.Active);
    ASSERT_TRUE(RunUntil([&] { return form->Transport()->SedQueue.empty(); }));
    game.Stop();
    EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
  }

  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::atomic<int64_t> peerNow{0};  // the game peer's clock; outlives its thread
  peer::ScriptedPeer game;
  peer::ScriptedPeer status;
  road_test::TServerPorts ports;
  std::unique_ptr<TForm1> form;
  platform::HeadlessDisplay* display = nullptr;
  TFormInput input;
  std::vector<std::string> notices;
  std::vector<std::string> prompts;
  uint8_t state = 0;
  bool due = false;
};

TEST_F(LoginRoadTest, FromTheServerListToTheRoleList) {
  Answer();
  game.ExpectCode(63, 4, peer::CheckLoginRequest)
      .Send(HexBytes("3F 01") + peer::RoleRecord(1, "AB"))
      .Hold();
  Start();
  ReachAccountWindow();
  LogIn(true);
  ASSERT_TRUE(RunUntil([&] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Se_SelectCharacter->Slot(1).Name, "AB");
  EXPECT_FALSE(Se_IDPassored->LoginWait.Active);
  // The program folder's own "User" folder takes it, whatever the letter case.
  std::string remembered;
  EXPECT_TRUE(
      platform::ReadWholeFile(platform::ResolvePath("user\\AccountList.dat").path, remembered));
  EXPECT_EQ(remembered, "DEMO01\r\n");
  game.Stop();
  game.Finish();
  ASSERT_EQ(game.Received().size(), 1u);
  EXPECT_EQ(game.Received()[0].substr(0, 11), HexBytes("3F 04 9F 04 06 44 45 4D 4F 30 31"));
}

TEST_F(LoginRoadTest, ARefusalBringsTheAccountWindowBackWithoutALaterTimeOut) {
  Answer();
  game.ExpectCode(63, 4).Send(HexBytes("01 06")).Hold();
  Start();
  ReachAccountWindow();
  LogIn();
  ASSERT_TRUE(RunUntil([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<std::string>{std::string("帳號密碼不對"_b5)});
  EXPECT_TRUE(Se_IDPassored->Visible);
  EXPECT_TRUE(Se_IDPassored->AccountField->Text.empty());
  EXPECT_TRUE(Se_IDPassored->PasswordField->Text.empty());
  Frame(TLoginWait::kTimeoutMs + 1000);
  Frame();
  EXPECT_TRUE(form->Transport()->TcpSocket()->IsOpen());
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LoginRoadTest, AnAccountLockShowsItsDays) {
  Answer();
  game.ExpectCode(63, 4).Send(HexBytes("01 0A 80 51 01 00")).Hold();
  Start();
  ReachAccountWindow();
  LogIn();
  ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
  EXPECT_EQ(prompts, std::vector<std::string>{std::string("此帳號被鎖，尚有2天"_b5)});
}

TEST_F(LoginRoadTest, ThirtySecondsOfSilenceGiveTheLoginUp) {
  Answer();
  game.ExpectCode(63, 4).Hold();
  Start();
  ReachAccountWindow();
  LogIn();
  ASSERT_TRUE(Se_IDPassored->LoginWait.Active);
  ASSERT_TRUE(RunUntil([&] { return form->Transport()->SedQueue.empty(); }));
  Frame(TLoginWait::kTimeoutMs + 1);
  Frame();
  EXPECT_EQ(notices, std::vector<std::string>{std::string("無法與登入伺服器取得連線"_b5)});
  EXPECT_FALSE(form->Transport()->TcpSocket()->IsOpen());
  EXPECT_TRUE(Se_SelectServer->Visible);
  EXPECT_FALSE(Se_IDPassored->Visible);
}

TEST_F(LoginRoadTest, TheServerClosingUnderTheAccountWindowIsTold) {
  std::promise<void> go;
  Answer();
  game.Await(go.get_future().share()).Close();
  Start();
  ReachAccountWindow();
  go.set_value();
  ASSERT_TRUE(RunUntil([&] { return !prompts.empty(); }));
  EXPECT_EQ(prompts, std::vector<std::string>{std::string("與Server連線中斷"_b5)});
  EXPECT_FALSE(Se_IDPassored->Visible);
}

// A server that accepts the game connection and never answers: after thirty seconds of
// silence the connection is closed as a drop that says so, and the closing prompt's back
// button leads to the server list. The wire holds only the session-open message.
TEST_F(LoginRoadTest, AServerThatNeverAnswersIsGivenUpWithTheWayBack) {
  game.ExpectWire(HexBytes("6A DA 9F 9E 9E")).Hold();
  Start();
  ConnectClosingPrompt(form->Transport()->Hooks);
  Click(300, 215);
  ASSERT_EQ(Se_SelectServer->ShownGroup, 1);
  Click(450, 215, true);
  TTransport& transport = *form->Transport();
  ASSERT_TRUE(RunUntil([&] { return transport.AwaitingServerAnswer(); }));
  ASSERT_TRUE(RunUntil([&] { return transport.SedQueue.empty(); }));
  Frame(TTransport::kServerAnswerTimeoutMs - 1000);
  Frame();
  EXPECT_FALSE(DZ_WillCloseForm1->Visible) << "the wait is not over yet";
  EXPECT_TRUE(transport.TcpSocket()->IsOpen());
  Frame(1001);
  Frame();
  EXPECT_FALSE(transport.TcpSocket()->IsOpen());
  ASSERT_TRUE(DZ_WillCloseForm1->Visible);
  EXPECT_EQ(DZ_WillCloseForm1->ReasonEditor->Text, std::string("Server沒有回應"_b5));
  EXPECT_TRUE(DZ_WillCloseForm1->BackButton->Visible);
  EXPECT_TRUE(DZ_WillCloseForm1->LeaveButton->Visible);
  EXPECT_FALSE(Se_SelectServer->Visible);
  EXPECT_FALSE(transport.AwaitingServerAnswer());
  DZ_WillCloseForm1->BackClick();
  EXPECT_TRUE(Se_SelectServer->Visible);
  Frame(TTransport::kServerAnswerTimeoutMs + 1000);
  Frame();
  EXPECT_FALSE(DZ_WillCloseForm1->Visible) << "told once";
  game.Stop();
  EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(game.Received().empty()) << "nothing past the session-open message";
}

// The closing prompt's back button after the server closed: the client reset brings the
// server list back, and the program's close question is asked once the prompt exists.
TEST_F(LoginRoadTest, AfterTheServerClosedTheBackButtonReturnsToTheServerList) {
  std::promise<void> go;
  Answer();
  game.Await(go.get_future().share()).Close();
  Start();
  ConnectClosingPrompt(form->Transport()->Hooks);
  ASSERT_TRUE(form->Closing.ClosingPromptExists && form->Closing.ClosingPromptExists());
  ReachAccountWindow();
  go.set_value();
  ASSERT_TRUE(RunUntil([] { return DZ_WillCloseForm1->Visible; }));
  DZ_WillCloseForm1->BackClick();
  EXPECT_TRUE(Se_SelectServer->Visible);
  EXPECT_FALSE(DZ_WillCloseForm1->Visible);
  EXPECT_EQ(FCtrl->ClosingShown, 1);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
}

// The demo server's road: its account refuses another password and logs in with its own;
// the role enters the sample town with the others around it; a walk
// onto the town's exit makes the server drop the connection; the closing prompt's back button
// returns to the server list, and a new connection logs in again.
TEST_F(LoginRoadTest, TheDemoRoadIntoTheTownOutByItsExitAndInAgain) {
  game.SetConnections(2);
  game.Serve(peer::MakeDemoScript().Game);
  Start();
  ConnectClosingPrompt(form->Transport()->Hooks);
  ReachAccountWindow();
  LogInToTheDemo("wrong");
  ASSERT_TRUE(RunUntil([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<std::string>{std::string("帳號密碼不對"_b5)});
  LogInToTheDemo(peer::kDemoPassword);
  ASSERT_TRUE(RunUntil([&] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
  EXPECT_EQ(Se_SelectCharacter->Slot(1).Name, peer::DemoRoleName());
  ASSERT_NO_FATAL_FAILURE(EnterTheDemoTown());
  EXPECT_EQ(g_HumManage->SceneReady, 1);
  EXPECT_EQ(g_Player->SceneId, 10001);
  // A walk report onto the exit, as the player sends it there (the walk itself is the walking
  // tests' part).
  FConnect->SedWholeMessage(HexBytes("06 01 04 C8 00 B0 04 05 07"));
  ASSERT_TRUE(RunUntil([] { return DZ_WillCloseForm1->Visible; }));
  EXPECT_EQ(DZ_WillCloseForm1->ReasonEditor->Text, std::string("與Server連線中斷"_b5));
  EXPECT_TRUE(DZ_WillCloseForm1->BackButton->Visible);
  EXPECT_TRUE(DZ_WillCloseForm1->LeaveButton->Visible);
  DZ_WillCloseForm1->BackClick();
  EXPECT_TRUE(Se_SelectServer->Visible);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  EXPECT_EQ(FCtrl->InGame, 0);

  ReachAccountWindow();
  LogInToTheDemo(peer::kDemoPassword);
  ASSERT_TRUE(RunUntil([&] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
  game.Stop();
  EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
}

// The sample town's lit door: the player on its zone sends the walk-in request once, the demo
// server's scene change takes it to the small map, whose events (the fallback member's) stand
// and where it snows.
TEST_F(LoginRoadTest, TheDemoTownsDoorLeadsToTheSmallMap) {
  ASSERT_TRUE(eventwriters::WriteSampleEvents(folder.path()));
  ASSERT_TRUE(mapwriters::WriteSampleMaps(folder.path()));
  folder.Write("Data/SceneData.Dat", datwriters::MakeSceneDat(datwriters::SampleScenes()));
  folder.Write(effectwriters::kEffectArchive,
               picwriters::MakeArchive(effectwriters::SampleEffectPictures()));
  folder.Write("pic/1.bls", picwriters::MakeListFile(effectwriters::SampleEffectPictureNames()));
  game.Serve(peer::MakeDemoScript().Game);
  Start();
  ASSERT_NO_FATAL_FAILURE(ToTheDemoTown());
  ASSERT_TRUE(EventManage);
  EXPECT_EQ(EventManage->FileNumber, 10001);
  ASSERT_GE(EventManage->DoorCount, 1);
  // A candy falling in the town is gone with the scene.
  ASSERT_TRUE(EffectManage);
  EffectManage->AddBribe(3, 2610, 1210);
  ASSERT_EQ(EffectManage->CandyCount, 1);
  // The door's zone, cells 130..132 and 60..62: the player set onto it, as its walk would.
  ASSERT_TRUE(Map);
  Map->CenterView(2610, 1210);
  g_Player->PosX = g_Player->TargetX = 2610;
  g_Player->PosY = g_Player->TargetY = 1210;
  g_Player->ScreenX = 2610 - Map->ViewX;
  g_Player->ScreenY = 1210 - Map->ViewY;
  ASSERT_TRUE(RunUntil([] { return g_Player->SceneId == mapwriters::kSampleTileMap; }))
      << ::testing::PrintToString(game.Failures());
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(MapPlayer.SceneId(), mapwriters::kSampleTileMap);
  EXPECT_EQ(g_Player->PosX, peer::kSmallMapArrivalX);
  EXPECT_EQ(g_Player->PosY, peer::kSmallMapArrivalY);
  EXPECT_EQ(EventManage->FileNumber, mapwriters::kSampleTileMap);
  EXPECT_EQ(EventManage->RoleCount, 1) << "the fallback member's one NPC";
  EXPECT_EQ(g_HumManage->SceneReady, 1);
  EXPECT_EQ(EventManage->EventBusy, 0);
  EXPECT_EQ(Map->Width, mapwriters::SampleTileMap().Width);
  EXPECT_EQ(EffectManage->CandyCount, 0);
  // Flakes fall on the small map: the shown frame has a flake's colour where one was drawn.
  ASSERT_TRUE(EffectManage);
  const auto flakeShown = [&] {
    for (const scene_effect::TSnow& flake : EffectManage->Flakes) {
      if (!flake.Active || flake.Landed || flake.FrameHeight == 0) continue;
      const int32_t x = flake.X - Map->ViewX + flake.SwayOffset + flake.FrameWidth / 2;
      const int32_t y = flake.Y - Map->ViewY + flake.FrameHeight / 2;
      if (x < 0 || x >= 800 || y < 0 || y >= 600) continue;
      const uint16_t pixel = display->LastFrame()[size_t(y) * 800 + x];
      if (pixel == Rgb565(0xF8F8F8) || pixel == Rgb565(0xE0E8F8)) return true;
    }
    return false;
  };
  EXPECT_TRUE(RunUntil(flakeShown));
  EXPECT_GE(std::count_if(EffectManage->Flakes.begin(), EffectManage->Flakes.end(),
                          [](const auto& flake) { return flake.Active; }),
            2);
  game.Stop();
  EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
  int zoneRequests = 0;
  int arrivals = 0;
  for (const std::string& m : game.Received()) {
    if (m.substr(0, 2) == "\x14\x08" || m.substr(0, 2) == "\x14\x04") {
      ++zoneRequests;
      EXPECT_EQ(m, HexBytes("14 08 01 00"));
    }
    if (m == HexBytes("0C 01")) ++arrivals;
  }
  EXPECT_EQ(zoneRequests, 1);
  EXPECT_EQ(arrivals, 1);
}

// On the sample folder the town is there to walk in: a click in it sends the walk report
// to the clicked point, and the player walks its path to the end.
TEST_F(LoginRoadTest, OnTheSampleFolderAClickInTheTownWalksThePlayerThere) {
  std::string error;
  ASSERT_TRUE(testing_support::WriteSharedSampleFolder({folder.path(), {}, {}}, &error)) << error;
  folder.Write("SERVER.INI", std::string("01[測試]1\r\n本機*127.0.0.1\r\n"_b5));
  // The walk reports as the peer gets them (on its thread).
  std::mutex walksLock;
  std::vector<std::string> walks;
  peer::TPeerRules rules = peer::MakeDemoScript().Game;
  const peer::TPeerRule walk = *rules.Find(std::string("\x06\x01", 2));
  rules.On(6, 1, [&, walk](std::string_view request, peer::TPeerConnection& c) {
    {
      std::lock_guard<std::mutex> hold(walksLock);
      walks.emplace_back(request);
    }
    walk(request, c);
  });
  game.Serve(rules);
  Start();
  ASSERT_NO_FATAL_FAILURE(ToTheDemoTown());
  for (int i = 0; i < 100; ++i) Frame();
  const TPoint start(g_Player->PosX, g_Player->PosY);
  // A point of open ground east of the player, a hundred pixels on.
  Click(500, 300);
  const auto walked = [&] {
    std::lock_guard<std::mutex> hold(walksLock);
    return walks;
  };
  ASSERT_TRUE(RunUntil([&] { return !walked().empty(); }))
      << "the player stands at " << start.X << "," << start.Y;
  const std::string report = walked().front();
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report.substr(0, 2), HexBytes("06 01"));
  const auto word = [&](size_t at) {
    return static_cast<uint8_t>(report[at]) | static_cast<uint8_t>(report[at + 1]) << 8;
  };
  EXPECT_EQ(word(3) / 20, (start.X + 100) / 20);
  EXPECT_EQ(word(5) / 20, start.Y / 20);
  ASSERT_GT(g_Player->PathCount, 0);
  const TPoint last = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
  ASSERT_TRUE(RunUntil(
      [&] { return g_Player->Arrived != 0 && g_Player->PathIndex >= g_Player->PathCount; }));
  EXPECT_EQ(TPoint(g_Player->PosX, g_Player->PosY), last);

  // Two seconds of the peer's time on, the others walk to their next points of the loop.
  peerNow += peer::kDemoLoopStepMs;
  EXPECT_TRUE(RunUntil([] { return road_test::OthersOnLoopPoints(1); }));
  game.Stop();
  EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
}

// A due server switch: to group 95's server (the address the options window keeps from
// SERVER.INI) or again to the remembered server of the list; either logs in at once with
// the kept account.
TEST_F(LoginRoadTest, ADueSwitchToGroupNinetyFiveConnectsAndLogsInWithTheKeptAccount) {
  DueSwitch(true);
}

TEST_F(LoginRoadTest, ADueSwitchWithinTheListReconnectsToTheRememberedServer) {
  DueSwitch(false);
}

}  // namespace

}  // namespace login_road_test
