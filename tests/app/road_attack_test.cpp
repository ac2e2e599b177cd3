// The demo road under attack: the whole program headless on a fake clock against a loopback
// peer that drops the connection at each step of the road or sends what no sound server
// would; then "上一頁" and a second log-in must find a clean client.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "hud/DZ_WillCloseForm1.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "peer/ScriptedPeer.h"
#include "platform/display.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"

using testing_support::HexBytes;

namespace {

constexpr uint16_t kTown = 10001;
constexpr int32_t kStrangerId = 777;

// The program against a game peer that serves the demo's rules, changed per test.
class RoadAttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("SERVER.INI", std::string("01[測試]1\r\n本機*127.0.0.1\r\n"_b5));
    game.SetClock([this] { return peerNow.load(); });
    game.SetKeepGoing(true);
    status.SendRaw(HexBytes("65 00 01")).Hold();
    status.SetConnections(0);
    rules = peer::MakeDemoScript().Game;
  }
  void TearDown() override {
    game.Stop();
    status.Stop();
    if (form) form->FormDestroy();
    form.reset();
    ClearCreationEntries();
    ClearLoaderMakers();
    LoginNeighbours = TLoginNeighbours{};
    ClearLoginWait();
  }

  void Start(int connections) {
    game.SetConnections(connections);
    game.Serve(rules);
    std::string error;
    ASSERT_TRUE(game.Listen(&error)) << error;
    ASSERT_TRUE(status.Listen(&error)) << error;
    game.Start();
    status.Start();
    gamePort = std::make_unique<testing_support::ScopedEnv>(
        TTransport::kGamePortEnv, std::to_string(game.port()).c_str());
    statusPort = std::make_unique<testing_support::ScopedEnv>(
        TStatusSocket::kPortEnv, std::to_string(status.port()).c_str());
    InstallFeatures();
    form = std::make_unique<TForm1>([](const TDisplayRequest&) -> std::unique_ptr<platform::Display> {
      return std::make_unique<platform::HeadlessDisplay>();
    });
    form->ManualFrameClock = true;
    form->InstallMessageFamilies = InstallMessageFamilies;
    SetUpForm(*form);
    form->FormCreate({"2", "0", "0"});
    ASSERT_TRUE(Se_SelectServer && Se_SelectServer->Visible);
    clock.Advance(200);
  }

  void Frame(uint32_t advanceMs = 30) {
    if (auto* tcp = form->Transport()->TcpSocket()) tcp->Wait(1);
    form->Transport()->Poll();
    form->ClientSocket3.Poll();
    form->FrameTimerProc();
    while (form->ProcessMessage()) {
    }
    clock.Advance(advanceMs);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) Frame();
    return done();
  }

  // The server list's first row: the game connection opens and the account window comes.
  void Connect() {
    Se_SelectServer->SelectGroup(0);
    Se_SelectServer->ConnectToRow(0);
    ASSERT_TRUE(RunUntil([] { return Se_IDPassored->Visible; }));
  }
  void LogIn() {
    Se_IDPassored->SetCredentials(std::string(peer::kDemoAccount), std::string(peer::kDemoPassword));
    Se_IDPassored->Login();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter->Visible; }));
  }
  void EnterSlot(int slot) {
    TSe_Button* enter = Se_SelectCharacter->LoginButton(slot);
    enter->OnMouseUpTag(enter->Tag);
  }
  void InTheTown() {
    ASSERT_TRUE(RunUntil([] { return FCtrl->InGame == 1 && g_HumManage->FigureCount == peer::kDemoOthers; }));
  }
  bool PromptShown() { return DZ_WillCloseForm1->Visible; }
  void Back() {
    ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
    DZ_WillCloseForm1->BackClick();
    Frame();
  }
  // The client as a fresh start has it: on the server list, nothing of a game left.
  void ExpectClean() {
    EXPECT_TRUE(Se_SelectServer->Visible);
    EXPECT_EQ(FCtrl->LoggedIn, 0);
    EXPECT_EQ(FCtrl->InGame, 0);
    EXPECT_EQ(FCtrl->EnterTime, 0.0);
    EXPECT_EQ(g_HumManage->FigureCount, 0);
    EXPECT_EQ(g_HumManage->TopIndex, 0);
    EXPECT_EQ(HeldWalk, 0);
    EXPECT_TRUE(form->NearHumans.empty());
  }

  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::atomic<int64_t> peerNow{0};
  peer::ScriptedPeer game;
  peer::ScriptedPeer status;
  peer::TPeerRules rules;
  std::unique_ptr<testing_support::ScopedEnv> gamePort;
  std::unique_ptr<testing_support::ScopedEnv> statusPort;
  std::unique_ptr<TForm1> form;
};

// A rule that closes the first connection when its message comes and answers later ones
// as the demo does.
void CloseFirstOn(peer::TPeerRules& rules, uint8_t major, int sub) {
  const peer::TPeerRule* found = rules.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  const peer::TPeerRule demo = found ? *found : peer::TPeerRule{};
  rules.On(major, sub, [demo](std::string_view request, peer::TPeerConnection& c) {
    if (c.Number() == 1) return c.Close();
    if (demo) demo(request, c);
  });
}

// The server accepts and closes before it answers: nothing on the screen but the prompt
// leads anywhere, and its back button leads to the server list and a working connection.
TEST_F(RoadAttackTest, AServerThatClosesBeforeItsAnswerLetsThePlayerBack) {
  CloseFirstOn(rules, 0, peer::kAnySub);
  Start(2);
  Se_SelectServer->SelectGroup(0);
  Se_SelectServer->ConnectToRow(0);
  Back();
  ExpectClean();
  Connect();
  LogIn();
}

// The server drops once the role is asked for, before its own player: the prompt, back,
// and the next log-in reaches the role list again.
TEST_F(RoadAttackTest, ADropAfterTheRoleWasEnteredLetsThePlayerBack) {
  CloseFirstOn(rules, 63, 2);
  Start(2);
  Connect();
  LogIn();
  EnterSlot(1);
  Back();
  ExpectClean();
  Connect();
  LogIn();
  EnterSlot(1);
  InTheTown();
}

// The first connection drops after the own player and another player came, before 1/11:
// the game screen does not come over a dead connection, and the next log-in finds none of
// the first one's figures.
TEST_F(RoadAttackTest, ADropBeforeTheGameScreenLeavesNoFiguresForTheNextLogIn) {
  const peer::TPeerRule shown = *rules.Find(std::string("\x5C\x00", 2));
  rules.On(92, peer::kAnySub, [shown](std::string_view request, peer::TPeerConnection& c) {
    if (c.Number() > 1) return shown(request, c);
    peer::TPlayerSpec stranger;
    stranger.Id = kStrangerId;
    stranger.Scene = kTown;
    stranger.X = 700;
    stranger.Y = 600;
    stranger.Name = "x";
    c.Send(peer::JoinMessage(3, stranger));
    c.Close();
  });
  Start(2);
  Connect();
  LogIn();
  EnterSlot(1);
  ASSERT_TRUE(RunUntil([] { return g_HumManage->FigureCount == 1; }));
  ASSERT_TRUE(RunUntil([this] { return PromptShown(); }));
  EXPECT_EQ(FCtrl->InGame, 0);
  Back();
  ExpectClean();
  Connect();
  LogIn();
  EnterSlot(1);
  InTheTown();
  EXPECT_EQ(g_HumManage->IndexOfId(kStrangerId), 0);
}

}  // namespace
