// The idle town: the whole program on a copy of the sample folder, logged in to the demo
// server's rules on loopback and standing in the town after the entry, the HUD shown and the
// others walking their loop (the server's clock kept with the frames'). Frames are presented
// to an SDL window on SDL's dummy video driver: the software renderer's path that a machine
// without a GPU takes, without an X server's own copy. One iteration is one frame of the frame
// loop; the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID) is split at the flip:
//   draw_us      the frame up to the flip (input, steps, the world, the windows, the cursor)
//   present_us   the flip: the frame to the window (compared with the one shown; sent when not)
//   copy_us      the reference, timed in the same iterations: one memcpy of the 800 x 600
//                16-bit frame
//   present_vs_copy, frames_sent, frames_unchanged, rows_sent (frame rows sent a frame), figures
// The frame is 30 ms; the target for the whole main thread is 2 ms a frame or less.
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/tcp_socket.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Transport.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "ui/se_UI.h"

namespace {

namespace fs = std::filesystem;

double ThreadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The program in the town, made once for the process (its servers' threads run to its end).
class Town {
 public:
  Town() {
    std::string pattern = (fs::temp_directory_path() / "client-bench-idle-town-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // The folder the build wrote before this program (see bench/CMakeLists.txt).
    std::error_code ec;
    if (!fs::exists(CLIENT_SAMPLE_STAMP, ec))
      throw std::runtime_error("no sample folder: build client_sample_folder");
    fs::copy(CLIENT_SAMPLE_WRITTEN, folder_, fs::copy_options::recursive, ec);
    if (ec) throw std::runtime_error("cannot copy the sample folder: " + ec.message());
    platform::SetProgramFolder(folder_);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");

    const peer::TDemoScript script = peer::MakeDemoScript();
    game_.Serve(script.Game);
    game_.SetClock([this] { return peerNow_.load(); });
    game_.SetKeepGoing(true);
    game_.SetStepTimeout(0);
    status_.SendRaw(script.StatusRecords).Hold();
    status_.SetStepTimeout(0);
    status_.SetConnections(0);
    std::string error;
    if (!game_.Listen(&error) || !status_.Listen(&error)) throw std::runtime_error(error);
    game_.Start();
    status_.Start();
    ::setenv(TTransport::kGamePortEnv, std::to_string(game_.port()).c_str(), 1);
    ::setenv(TStatusSocket::kPortEnv, std::to_string(status_.port()).c_str(), 1);

    InstallFeatures();
    form_ = std::make_unique<TForm1>(
        [this](const TDisplayRequest&) -> std::unique_ptr<platform::Display> {
          std::string openError;
          auto display = platform::SdlDisplay::Open({false, "bench"}, &openError);
          if (!display) throw std::runtime_error(openError);
          display_ = display.get();
          return display;
        });
    form_->ManualFrameClock = true;
    form_->InstallMessageFamilies = InstallMessageFamilies;
    form_->AudioFactory = platform::MakeNullAudioDevice;
    SetUpForm(*form_);
    // The moment of the flip: the cursor's phase is the last before it.
    form_->Frame.Add(TFramePhase::kCursor, [this] { flipStart_ = ThreadCpuUs(); });
    form_->FormCreate({"2", "0", "0"});
    EnterTheTown();
  }
  Town(const Town&) = delete;
  Town& operator=(const Town&) = delete;

  // One frame as the running program has it; the server's clock a second on every 33 frames
  // once its timers have seen the last, so that the others walk as they do in play. The
  // sockets are read before the timed part.
  void Poll() {
    if (++frames_ % 33 == 0) {
      peerNow_ += 1000;
      game_.AwaitTimersSeen(peerNow_);
    }
    if (auto* tcp = form_->Transport()->TcpSocket()) tcp->Wait(0);
    form_->Transport()->Poll();
    form_->ClientSocket3.Poll();
  }
  void Frame() {
    form_->FrameTimerProc();
    while (form_->ProcessMessage()) {
    }
  }
  void Advance() { clock_.Advance(30); }

  const fs::path& Folder() const { return folder_; }
  double FlipStart() const { return flipStart_; }
  const platform::SdlDisplay& Display() const { return *display_; }
  const uint16_t* BackSurface() { return display_->BackSurface(); }
  int Figures() const { return g_HumManage ? g_HumManage->FigureCount : 0; }
  bool InGame() const { return FCtrl && FCtrl->InGame == 1; }
  bool InTown() const { return InGame() && Figures() == peer::kDemoOthers; }

 private:
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      Poll();
      Frame();
      Advance();
    }
    return done();
  }
  void EnterTheTown() {
    if (!Se_SelectServer || !Se_SelectServer->Visible) throw std::runtime_error("no server list");
    Se_SelectServer->SelectGroup(0);
    Se_SelectServer->ConnectToRow(0);
    if (!RunUntil([] { return Se_IDPassored->Visible; }))
      throw std::runtime_error("no account window");
    Se_IDPassored->SetCredentials(std::string(peer::kDemoAccount),
                                  std::string(peer::kDemoPassword));
    Se_IDPassored->Login();
    if (!RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }))
      throw std::runtime_error("no role list");
    TSe_Button* enter = Se_SelectCharacter->LoginButton(1);
    enter->OnMouseUpTag(enter->Tag);
    if (!RunUntil([this] {
          return InTown() && g_HumManage->SceneReady == 1 && form_->TransitionKind == 0;
        }))
      throw std::runtime_error("never in the town");
    // A few seconds in, past the entry's notices and sounds.
    for (int i = 0; i < 100; ++i) {
      Poll();
      Frame();
      Advance();
    }
  }

  fs::path folder_;
  platform::FakeClock clock_;
  platform::ScopedClock scoped_{clock_};
  std::atomic<int64_t> peerNow_{0};
  peer::ScriptedPeer game_;
  peer::ScriptedPeer status_;
  std::unique_ptr<TForm1> form_;
  platform::SdlDisplay* display_ = nullptr;
  double flipStart_ = 0;
  int frames_ = 0;
};

void BM_IdleTownFrame(benchmark::State& state) {
  // Reachable to the end: the program and the servers' threads stop with the process.
  static Town* const made = new Town();
  Town& town = *made;
  // Its copy of the sample folder goes at the process's end.
  static const struct FolderRemoval {
    fs::path Folder;
    ~FolderRemoval() {
      std::error_code ec;
      fs::remove_all(Folder, ec);
    }
  } removal{town.Folder()};
  std::vector<uint16_t> copy(static_cast<size_t>(platform::kFrameWidth) * platform::kFrameHeight);
  double drawUs = 0, presentUs = 0, copyUs = 0;
  const uint64_t sentBefore = town.Display().FramesSent();
  const uint64_t unchangedBefore = town.Display().FramesUnchanged();
  const uint64_t rowsBefore = town.Display().RowsSent();
  for (auto _ : state) {
    state.PauseTiming();
    town.Poll();
    state.ResumeTiming();
    const double t0 = ThreadCpuUs();
    town.Frame();
    const double t1 = ThreadCpuUs();
    std::memcpy(copy.data(), town.BackSurface(), copy.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    const double t2 = ThreadCpuUs();
    if (town.FlipStart() < t0 || town.FlipStart() > t1) {
      state.SkipWithError("the frame had no flip");
      break;
    }
    drawUs += town.FlipStart() - t0;
    presentUs += t1 - town.FlipStart();
    copyUs += t2 - t1;
    town.Advance();
  }
  if (state.error_occurred()) return;
  // The others walk in and out of the view; the player stays.
  if (!town.InGame()) {
    state.SkipWithError("the player left the game");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_us"] = drawUs / n;
  state.counters["present_us"] = presentUs / n;
  state.counters["main_thread_us"] = (drawUs + presentUs) / n;
  state.counters["copy_us"] = copyUs / n;
  state.counters["present_vs_copy"] = copyUs > 0 ? presentUs / copyUs : 0.0;
  state.counters["frames_sent"] = static_cast<double>(town.Display().FramesSent() - sentBefore);
  state.counters["frames_unchanged"] =
      static_cast<double>(town.Display().FramesUnchanged() - unchangedBefore);
  state.counters["rows_sent"] = static_cast<double>(town.Display().RowsSent() - rowsBefore) / n;
  state.counters["figures"] = town.Figures();
  state.SetLabel("renderer " + town.Display().RendererName());
}
BENCHMARK(BM_IdleTownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
