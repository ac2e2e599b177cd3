#pragma once
// The whole program headless against scripted servers on loopback, for the road tests: the
// servers started with the client's port settings pointing at them, the main form as the
// program makes it, the globals the program's install list fills, cleared afterwards, and
// where the demo town's others stand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "common/scoped_env.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "ui/CJ_NewDialog.h"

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
// makers, the controller's and the reset's steps): the next test of the process installs
// onto empty lists instead of running every step once more.
inline void ClearInstalledFeatures() {
  ClearCreationEntries();
  ClearLoaderMakers();
  FlowSteps.Clear();
  ResetSteps.Clear();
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

// Destroys the form and clears what the install list and the log-in left in globals.
inline void EndProgram(std::unique_ptr<TForm1>& form) {
  if (form) form->FormDestroy();
  form.reset();
  ClearInstalledFeatures();
  LoginNeighbours = TLoginNeighbours{};
  ClearLoginWait();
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

}  // namespace road_test
