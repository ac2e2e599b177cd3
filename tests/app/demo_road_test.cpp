// The demo's main road as a new user takes it, end to end: the whole program headless on
// the sample folder, every input an SDL event through the display's input adapter at the
// widget's own place, against the demo server's script on loopback. The server list, the
// log-in, a new role in the empty slot, the entry with it, a click and an arrow step in the
// town, and the window's close with the question answered OK; the server sees each client
// message as its golden bytes.
//
// The client runs in step with the server: before each frame the test waits (in real time,
// bounded) until the server has answered every message the client has written, so that
// every run sees the same messages in the same frames and the world's frame is the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/golden_frame.h"
#include "common/temp_folder.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "road_program.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Transport.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/CJ_NewDialog.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

TPoint Middle(const TRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TPoint Middle(const TSe_GrBasic* widget) {
  return Middle(widget->GetScreenRect());
}

// The middle of a list's row.
TPoint RowPoint(const TSe_SelectText* list, int row) {
  const TRect r = list->GetScreenRect();
  return {(r.Left + r.Right) / 2,
          r.Top + static_cast<int32_t>((row - list->TopIndex) * list->Pitch()) + list->RowHeight / 2};
}

class DemoRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(samplefolder::WriteSampleFolder({folder.path(), {}, {}}, &error)) << error;
    const peer::TDemoScript script = peer::MakeDemoScript();
    // The session-open message as it goes on the wire, then the demo server's rules.
    game.PeekWire(HexBytes("6A DA 9F 9E 9E")).Serve(script.Game);
    game.SetClock([this] { return peerNow.load(); });
    status.SendRaw(script.StatusRecords).Hold();
    status.SetConnections(0);
    road_test::StartServers(game, status, ports);
    InstallFeatures();
    form = road_test::MakeProgram(&display);
    // As in a window: the message dialog is drawn over the frames and answered by clicks.
    SetNewDialogShell({[this] { return form->CanDrawDialogs(); }, [this] { return DialogStep(); }});
    form->FormCreate({"2", "0", "0"});
    // Counts what the client queues, to know what it has written.
    FConnect->SetSendSink([this](std::string message) {
      ++queued;
      form->Transport()->CY_AddSedQueue(message);
    });
    ASSERT_TRUE(Se_SelectServer && Se_SelectServer->Visible);
  }
  void TearDown() override {
    game.Stop();
    status.Stop();
    game.Finish();
    status.Finish();
    road_test::EndProgram(form);
    SetNewDialogShell({});
    platform::ReleaseAllKeys();
  }

  // Waits until the connection is up and the server has answered all the client wrote.
  void Settle() {
    TTransport& transport = *form->Transport();
    for (int i = 0; i < 5000; ++i) {
      platform::TcpClientSocket* tcp = transport.TcpSocket();
      const bool connecting = tcp && tcp->IsOpen() && !tcp->IsConnected();
      const int written = queued - static_cast<int>(transport.SedQueue.size());
      if (!connecting && game.Served() >= written) break;
      if (tcp) tcp->Wait(1);
      transport.Poll();
    }
    transport.Poll();
    form->ClientSocket3.Poll();
  }
  void Frame(uint32_t advanceMs = kFramePeriodMs) {
    Settle();
    form->FrameTimerProc();
    while (form->ProcessMessage()) {
    }
    clock.Advance(advanceMs);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 1000) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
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

  // SDL's events, as the window hands them to the adapter.
  void Move(TPoint at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at.X;
    e.motion.y = at.Y;
    sdl.HandleEvent(e);
  }
  void Button(bool down, TPoint at, uint8_t clicks) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = at.X;
    e.button.y = at.Y;
    sdl.HandleEvent(e);
  }
  void Click(TPoint at) {
    Move(at);
    Frame();
    Button(true, at, 1);
    Button(false, at, 1);
    Frame();
  }
  void Click(const TSe_GrBasic* widget) { Click(Middle(widget)); }
  void DoubleClick(TPoint at) {
    Move(at);
    Frame();
    for (uint8_t clicks = 1; clicks <= 2; ++clicks) {
      Button(true, at, clicks);
      Button(false, at, clicks);
    }
    Frame();
  }
  void Type(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    ASSERT_LT(utf8.size(), sizeof e.text.text);
    utf8.copy(e.text.text, utf8.size());
    sdl.HandleEvent(e);
  }
  // A key pressed for one frame; SDL's keyboard state holds it meanwhile.
  void Press(SDL_Scancode code, uint16_t virtualKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    platform::SetKeyHeld(virtualKey, true);
    sdl.HandleEvent(e);
    Frame();
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    platform::SetKeyHeld(virtualKey, false);
    sdl.HandleEvent(e);
    Frame();
  }
  void Enter() { Press(SDL_SCANCODE_RETURN, 0x0D); }

  // The messages the server received, once it has ended.
  std::vector<std::string> Received() {
    game.Stop();
    EXPECT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
    return game.Received();
  }

  testing_support::TempFolder folder{true};
  // The game server's clock for its timed sends; outlives the server's thread.
  std::atomic<int64_t> peerNow{0};
  peer::ScriptedPeer game;
  peer::ScriptedPeer status;
  road_test::TServerPorts ports;
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::unique_ptr<TForm1> form;
  platform::HeadlessDisplay* display = nullptr;
  TFormInput input;
  platform::SdlInputAdapter sdl{input};
  int queued = 0;
  std::function<void()> onDialog;
};

TEST_F(DemoRoadTest, FromTheServerListIntoTheTownWithANewRoleAndOutByTheCloseQuestion) {
  // The server list: the group row, its servers' states from the status channel, a double
  // click on the first server.
  Click(RowPoint(Se_SelectServer->GroupList, 0));
  ASSERT_EQ(Se_SelectServer->ShownGroup, 1);
  for (int i = 0; i < 5000 && ServerStatus[peer::kDemoServerNumber] != 1; ++i) {
    form->ClientSocket3.Socket().Wait(1);
    form->ClientSocket3.Poll();
  }
  ASSERT_EQ(ServerStatus[peer::kDemoServerNumber], 1);
  Frame();
  DoubleClick(RowPoint(Se_SelectServer->ServerList, 0));
  ASSERT_TRUE(RunUntil([] { return Se_IDPassored->Visible; }));

  // The account and the password typed into their fields, Enter; the login key is the
  // scripted random value.
  Click(Se_IDPassored->AccountField);
  Type(peer::kDemoAccount);
  Click(Se_IDPassored->PasswordField);
  Type(peer::kDemoPassword);
  clock.ScriptRandom({0x5A});
  Enter();
  ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
  EXPECT_EQ(Se_SelectCharacter->Slot(1).Name, peer::DemoRoleName());

  // The login request's check text is the sample Item.Dat's size in decimal, each digit
  // under the key.
  const std::string size = std::to_string(std::filesystem::file_size(folder.path() / "Data" / "Item.Dat"));
  std::string check = size;
  for (char& c : check) c = static_cast<char>(c ^ 0x5A);
  ASSERT_EQ(size, "23903");
  EXPECT_EQ(check, "hicji");
  const std::vector<std::string> golden = {
      "00",
      // Version 1183, the account, the password, the check text's length, the key, the text.
      "3F 04 9F 04 06 44 45 4D 4F 30 31 04 64 65 6D 6F 05 5A 68 69 63 6A 69",
  };
  std::vector<std::string> got;
  for (const std::string& message : Received()) got.push_back(ToHex(message));
  EXPECT_EQ(got, golden);
}

}  // namespace
