#pragma once
// The whole program headless against scripted servers on loopback, for the road tests: the
// servers started with the client's port settings pointing at them, the main form as the
// program makes it, the globals the program's install list fills, cleared afterwards, and
// where the demo town's others stand; the demo's roads as a fixture (TDemoRoad).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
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
#include "characters/FigureNeighbours.h"
#include "common/scoped_env.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "fight/DZ_Fight.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemRuleNeighbours.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "road_input.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "trade/HL_ShoppingManager.h"
#include "ui/CJ_NewDialog.h"
#include "ui/Notices.h"
#include "world/CY_Map.h"

namespace road_test {

// The client's port settings while the servers run.
struct TServerPorts {
  std::unique_ptr<testing_support::ScopedEnv> Game;
  std::unique_ptr<testing_support::ScopedEnv> Status;
};

// Listens on free ports and starts both servers; the settings point the client at them.
inline void StartServers(peer::ScriptedPeer& game, peer::ScriptedPeer& status,
                         TServerPorts& ports) {
  std::string error;
  ASSERT_TRUE(game.Listen(&error)) << error;
  ASSERT_TRUE(status.Listen(&error)) << error;
  game.Start();
  status.Start();
  ports.Game = std::make_unique<testing_support::ScopedEnv>(TTransport::kGamePortEnv,
                                                            std::to_string(game.port()).c_str());
  ports.Status = std::make_unique<testing_support::ScopedEnv>(
      TStatusSocket::kPortEnv, std::to_string(status.port()).c_str());
}

// The main form as the program sets it up, not yet created: a headless display (kept in
// `display` when asked), the manual frame clock, the message families and the subsystems'
// hooks. The program's install list must have run.
inline std::unique_ptr<TForm1> MakeProgram(platform::HeadlessDisplay** display = nullptr) {
  auto form = std::make_unique<TForm1>(
      [display](const TDisplayRequest&) -> std::unique_ptr<platform::Display> {
        auto made = std::make_unique<platform::HeadlessDisplay>();
        if (display) *display = made.get();
        return made;
      });
  form->ManualFrameClock = true;
  form->InstallMessageFamilies = InstallMessageFamilies;
  SetUpForm(*form);
  return form;
}

// One frame as the running program has it: the sockets read, the frame timer's step, the
// posted messages; then the fake clock moves on by `advanceMs`.
inline void RunFrame(TForm1& form, platform::FakeClock& clock, uint32_t advanceMs) {
  if (auto* tcp = form.Transport()->TcpSocket()) tcp->Wait(1);
  form.Transport()->Poll();
  form.ClientSocket3.Poll();
  form.FrameTimerProc();
  while (form.ProcessMessage()) {
  }
  clock.Advance(advanceMs);
}

// Runs 30 ms frames until `done` holds, at most 3,000 of them; whether it holds.
inline bool RunFramesUntil(TForm1& form, platform::FakeClock& clock,
                           const std::function<bool()>& done) {
  for (int i = 0; i < 3000 && !done(); ++i) RunFrame(form, clock, 30);
  return done();
}

// Empties the process-wide lists the install list appends to (creation entries, loader
// makers, the controller's and the reset's steps, the registries of click tools and item
// windows, the blocking windows' listeners): the next test of the process installs onto
// empty lists instead of running every step once more.
inline void ClearInstalledFeatures() {
  ClearCreationEntries();
  ClearLoaderMakers();
  FlowSteps.Clear();
  ResetSteps.Clear();
  FigureNeighbours.ClickTools.Clear();
  ItemRuleNeighbours.ItemWindows.Clear();
  HudNeighbours.BlockingWindowShown.Clear();
}

// The program's install list for the life of a scope, its lists emptied however the scope
// ends.
class TProgramLists {
 public:
  TProgramLists() { InstallFeatures(); }
  ~TProgramLists() { ClearInstalledFeatures(); }
  TProgramLists(const TProgramLists&) = delete;
  TProgramLists& operator=(const TProgramLists&) = delete;
};

// Destroys the form and clears what the install list, the log-in and the status channel left
// in globals.
inline void EndProgram(std::unique_ptr<TForm1>& form) {
  if (form) form->FormDestroy();
  form.reset();
  ClearInstalledFeatures();
  LoginNeighbours = TLoginNeighbours{};
  NoticeNeighbours = TNoticeNeighbours{};
  ClearLoginWait();
  // The server states the status channel brought belong to the program that heard them: a
  // later road of the process waits for its own status server's, not this one's.
  ServerStatus.fill(0);
}

// The end of a road test with a drawn dialog shell and SDL's keys: both servers stopped and
// done, the program ended, the dialog shell and the held keys let go.
inline void EndRoad(peer::ScriptedPeer& game, peer::ScriptedPeer& status,
                    std::unique_ptr<TForm1>& form) {
  game.Stop();
  status.Stop();
  game.Finish();
  status.Finish();
  EndProgram(form);
  SetNewDialogShell({});
  platform::ReleaseAllKeys();
}

// Whether every other player of the demo town stands on the cell of its loop point of
// `step`.
inline bool OthersOnLoopPoints(int step) {
  if (!g_HumManage) return false;
  for (int n = 0; n < peer::kDemoOthers; ++n) {
    const int slot = g_HumManage->IndexOfId(peer::DemoOtherId(n));
    if (slot == 0) return false;
    const TPlayers& other = g_HumManage->FigureInSlot(slot);
    const peer::TDemoLoopPoint to = peer::DemoLoopPoint(n, step);
    if (other.PosX / 20 != to.X / 20 || other.PosY / 20 != to.Y / 20) return false;
  }
  return true;
}

// Whether the item mall's lists of the scene entry are both in: the points list, then the
// bonus list. A new list empties the cart, so a cart filled before the bonus list has come
// would be emptied under the player's payment; the two may come in different frames.
inline bool MallListsIn() {
  if (!HL_ShoppingManager || HL_ShoppingManager->PointsListLoaded == 0) return false;
  const auto& bonus = HL_ShoppingManager->Lists(THL_ShoppingManager::kBonusSide);
  return std::any_of(bonus.begin(), bonus.end(), [](const auto& list) { return !list.empty(); });
}

// The demo's roads as a new user takes them: the whole program headless on a copy of the
// sample folder, every input an SDL event through the display's input adapter, against the
// demo servers' scripts on loopback, with the steps from the server list into the town.
//
// The client runs in step with the server: before each frame the test waits (in real time,
// bounded) until the server has answered every message the client has written, so that
// every run sees the same messages in the same frames. The game server's clock `peerNow`
// moves only when the test moves it; once `serverPaced` is set it keeps step with the
// client's, a second at a time, each once the server's timers have seen the last.
class TDemoRoad : public ::testing::Test, protected TRoadInput<TDemoRoad> {
  friend class TRoadInput<TDemoRoad>;

 protected:
  // Waits of a millisecond on the socket (each ends early when bytes arrive) before a wait
  // for the server counts as in vain.
  static constexpr int kSocketWaits = 5000;
  static constexpr int kFramesPerSecond = 1000 / kFramePeriodMs;

  // `gameConnections`: how many connections the game server serves, one after the other.
  explicit TDemoRoad(int gameConnections = 1) : gameConnections_(gameConnections) {}

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testing_support::WriteSharedSampleFolder({folder.path(), {}, {}}, &error)) << error;
    const peer::TDemoScript script = peer::MakeDemoScript();
    // The session-open message as it goes on the wire, then the demo server's rules.
    game.PeekWire(testing_support::HexBytes("6A DA 9F 9E 9E")).Serve(script.Game);
    game.SetClock([this] { return peerNow.load(); });
    status.SendRaw(script.StatusRecords).Hold();
    status.SetConnections(0);
    game.SetConnections(gameConnections_);
    // The test bounds its own waits; the servers wait as long as the program takes to start.
    game.SetStepTimeout(0);
    status.SetStepTimeout(0);
    StartServers(game, status, ports);
    InstallFeatures();
    form = MakeProgram(&display);
    // The sound plays into the null output, which a test may mix.
    form->AudioFactory = [] { return platform::MakeNullAudioDevice(); };
    // As in a window: the message dialog is drawn over the frames and answered by clicks.
    SetNewDialogShell({[this] { return form->CanDrawDialogs(); }, [this] { return DialogStep(); }});
    form->FormCreate({"2", "0", "0"});
    // Every message the client queues, in order, to compare with its golden bytes and to know
    // what it has written.
    FConnect->SetSendSink([this](std::string message) {
      ++queued;
      written.push_back(testing_support::ToHex(message));
      form->Transport()->CY_AddSedQueue(message);
    });
    ASSERT_TRUE(Se_SelectServer && Se_SelectServer->Visible);
  }
  void TearDown() override { EndRoad(game, status, form); }

  // Waits until the connection is up and the server has answered all the client wrote;
  // after one wait in vain (kSocketWaits waits on the socket) the run goes on unpaced, so a
  // broken road fails in good time.
  void Settle() {
    TTransport* transport = form->Transport();
    if (!transport) return;
    for (int waits = 0; inStep; ++waits) {
      platform::TcpClientSocket* tcp = transport->TcpSocket();
      // A closed connection takes nothing more: what the server never took of it is not
      // waited for.
      if (!tcp || !tcp->IsOpen())
        queued = game.Served() + static_cast<int>(transport->SedQueue.size());
      const bool connecting = tcp && tcp->IsOpen() && !tcp->IsConnected();
      const int sent = queued - static_cast<int>(transport->SedQueue.size());
      if (!connecting && game.Served() >= sent) break;
      if (waits == kSocketWaits) {
        ADD_FAILURE() << "the server answered " << game.Served() << " of " << sent << " messages";
        inStep = false;
        break;
      }
      if (tcp) tcp->Wait(1);
      transport->Poll();
    }
    transport->Poll();
    form->ClientSocket3.Poll();
  }
  void Frame() {
    if (serverPaced && ++pacedFrames % kFramesPerSecond == 0) ServerSecond();
    Settle();
    form->FrameTimerProc();
    while (form->ProcessMessage()) {
    }
    clock.Advance(kFramePeriodMs);
  }
  // The mouse over `fighter` until it is the command target, then a click (`beforeClick` runs
  // just before it, for a test that scripts the command's random fillers); whether it was
  // clicked.
  bool ClickFighter(const TFightHum& fighter, const std::function<void()>& beforeClick = {}) {
    for (int32_t dy = -100; dy <= 10; dy += 8) {
      for (int32_t dx = -40; dx <= 40; dx += 8) {
        const TPoint over(fighter.ScreenX + dx, fighter.ScreenY + dy);
        Move(over);
        Frame();
        if (g_FightManage->HasTarget == 0 || g_FightManage->TargetSlot != fighter.Slot) continue;
        if (beforeClick) beforeClick();
        Button(true, over, 1);
        Button(false, over, 1);
        Frame();
        return true;
      }
    }
    return false;
  }
  // One turn of the drawn dialog's loop: a frame, then what the test has for it.
  bool DialogStep() {
    Settle();
    form->FrameTimerProc();
    const bool goOn = form->ModalStep();
    clock.Advance(kFramePeriodMs);
    if (onDialog) onDialog();
    return goOn;
  }
  // The server's clock a second on, once its timers have seen it (their sends are then on
  // the wire).
  void ServerSecond() {
    peerNow += 1000;
    ASSERT_TRUE(game.AwaitTimersSeen(peerNow)) << ::testing::PrintToString(game.Failures());
  }

  // The messages the client wrote from `from` on, in hex.
  std::vector<std::string> WrittenFrom(size_t from) const {
    return {written.begin() + static_cast<std::ptrdiff_t>(std::min(from, written.size())),
            written.end()};
  }

  // The server list: the group row, its servers' states from the status channel, a double
  // click on the first server; the server's answer brings the account window.
  void ReachAccountWindow() {
    Click(RowPoint(Se_SelectServer->GroupList, 0));
    ASSERT_EQ(Se_SelectServer->ShownGroup, 1);
    for (int i = 0; i < kSocketWaits && ServerStatus[peer::kDemoServerNumber] != 1; ++i) {
      form->ClientSocket3.Socket().Wait(1);
      form->ClientSocket3.Poll();
    }
    ASSERT_EQ(ServerStatus[peer::kDemoServerNumber], 1);
    Frame();
    DoubleClick(RowPoint(Se_SelectServer->ServerList, 0));
    ASSERT_TRUE(RunUntil([] { return Se_IDPassored->Visible; }));
  }
  // The account window as a player fills it: the account field emptied with Backspace (it
  // keeps the last account typed) and the demo account typed, the password, Enter; the
  // login request's key is `key`. The role list shows the demo account's roles.
  void LogIn(uint8_t key, std::string_view accountName = peer::kDemoAccount) {
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    ASSERT_EQ(account.Text, "");
    Type(accountName);
    Click(Se_IDPassored->PasswordField);
    Type(peer::kDemoPassword);
    clock.ScriptRandom({key});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
    EXPECT_EQ(Se_SelectCharacter->Slot(1).Name, peer::DemoRoleName());
  }
  // The same for the demo server's other accounts, which take any password; their role lists
  // are their own, so no name is checked.
  void LogInAs(std::string_view accountName, uint8_t key) {
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    Type(accountName);
    Click(Se_IDPassored->PasswordField);
    Type("any");
    clock.ScriptRandom({key});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
  }
  // The role of `slot` entered: the own player in the town, the others around it, the game
  // screen after the scene's transition.
  void EnterTown(int slot) {
    Click(Se_SelectCharacter->LoginButton(slot));
    ASSERT_TRUE(RunUntil([&] {
      return FCtrl->InGame == 1 && g_HumManage && g_HumManage->FigureCount == peer::kDemoOthers &&
             g_HumManage->SceneReady == 1 && form->TransitionKind == 0;
    })) << ::testing::PrintToString(game.Failures());
    // The demo bag and its gift come with the entry (a test of their own looks at them); the
    // gift's notice is put away so that the town is seen as it is.
    ASSERT_TRUE(RunUntil([] { return Re_TalkMsgFormPlus_2 && Re_TalkMsgFormPlus_2->Visible; }, 20));
    Re_TalkMsgFormPlus_2->ClearLines();
    Re_TalkMsgFormPlus_2->Hide();
    Frame();
  }

  // The player's walk has ended: arrived, with no step of its path left.
  bool WalkEnded() {
    return RunUntil(
        [] { return g_Player->Arrived != 0 && g_Player->PathIndex >= g_Player->PathCount; });
  }
  // A floor click on (x, y) of the map (the walk's random draw scripted, so the path is always
  // the same) and the walk there to its end.
  void WalkOnto(int32_t x, int32_t y) {
    Click(TPoint(x - Map->ViewX, y - Map->ViewY), [&] { clock.ScriptRandom({7}); });
    ASSERT_TRUE(WalkEnded()) << g_Player->PosX << "," << g_Player->PosY;
  }

  // The function bar's PK button, then a click on the town's wolf standing within reach (as
  // its walk would bring it): the mouse over it until it is the pointed one, then the click
  // that challenges it.
  void ClickTheTownWolfWithThePkCursor() {
    ASSERT_TRUE(RE_FuncBtnForm && RE_FuncBtnForm->Visible);
    Click(RE_FuncBtnForm->Buttons[2]);
    ASSERT_EQ(Form1->MouseMode, 1);
    TMapNpc* wolf = MapNpc(peer::kDemoWalkingNpc);
    ASSERT_NE(wolf, nullptr);
    wolf->StopWalk();
    wolf->PosX = g_Player->PosX + 60;
    wolf->PosY = g_Player->PosY;
    Frame();
    for (int32_t dy = -90; dy <= 10; dy += 6) {
      for (int32_t dx = -30; dx <= 30; dx += 6) {
        const TPoint over(wolf->ScreenX + dx, wolf->ScreenY + dy);
        Move(over);
        Frame();
        if (g_HumManage->Pointed.Flag == 0 ||
            g_HumManage->Pointed.Number != kSceneHumans + peer::kDemoWalkingNpc)
          continue;
        Button(true, over, 1);
        Button(false, over, 1);
        Frame();
        return;
      }
    }
    FAIL() << "the wolf is drawn under no point near it";
  }

  testing_support::TempFolder folder{true};
  // The game server's clock for its timed sends; outlives the server's thread.
  std::atomic<int64_t> peerNow{0};
  peer::ScriptedPeer game;
  peer::ScriptedPeer status;
  TServerPorts ports;
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::unique_ptr<TForm1> form;
  platform::HeadlessDisplay* display = nullptr;
  TFormInput input;
  platform::SdlInputAdapter sdl{input};
  // What the client has queued: a count, and each message in hex.
  int queued = 0;
  std::vector<std::string> written;
  bool inStep = true;
  // Run after each turn of a drawn dialog's loop.
  std::function<void()> onDialog;
  bool serverPaced = false;
  int pacedFrames = 0;

 private:
  int gameConnections_;
};

}  // namespace road_test
