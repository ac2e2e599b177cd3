// The start-up: from the main form's creation to the first frame that shows the server list,
// headless on the sample folder (a copy of the build's, once per run, in a temporary folder), with
// the time of each phase, beside the reference: reading every file the start-up opens whole into
// memory with plain POSIX reads. Each iteration makes and destroys the whole program.
//   to_server_list_ms     FormCreate to the end of the first frame with the server list
//   creation_ms           the form's own steps (display, font, picture cache, toolkit, ...)
//   tables_ms             the creation table: managers and data tables
//   archives_ms           the loader's picture registration: skin folder, archives, lists
//   windows_ms            the skin chooser, the game windows and the figure managers
//   sprite_sets_ms        the sprite strips, the cursor and the role sprite sets
//   first_frame_ms        the rest of the loader (server list shown) and the first frame
//   reference_ms          reading the start-up's files (files, file_bytes) whole
//   startup_vs_reference  to_server_list_ms / reference_ms
// The files are those the start-up opened below the program folder in one recorded start-up
// (inotify's open events; folders left out).
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_forms.h"
#include "samplefolder/sample_folder.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The moments between the phases, in order.
enum Mark : size_t {
  kFormCreate,
  kTablesStart,
  kTablesEnd,
  kLoaderStart,
  kArchivesEnd,
  kWindowsEnd,
  kSpriteSetsEnd,
  kServerListFrame,
  kMarks
};
using Marks = std::array<Clock::time_point, kMarks>;

// The loader's progress texts that end its phases.
struct LogMark {
  std::string_view Text;
  Mark At;
};
constexpr LogMark kLogMarks[] = {
    {"進到LoadMenu"_b5, kLoaderStart},
    {"Load item2.bls End", kArchivesEnd},
    {"人及裝備管理"_b5, kWindowsEnd},
    {"Load All Jma", kSpriteSetsEnd},
};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The sample folder as the program folder, and the game and status ports on a local port
// that is bound but never listens, so that nothing could reach a server.
class Run {
 public:
  Run() {
    std::string pattern = (fs::temp_directory_path() / "client-bench-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    try {
      Prepare();
    } catch (...) {
      Clean();
      throw;
    }
  }
  ~Run() { Clean(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const fs::path& folder() const { return folder_; }

 private:
  void Prepare() {
    // The build writes this very folder (rendered fonts, the form font for the labels);
    // copying it is a hundredth of writing it again, which under the sanitizers took most of
    // the benchmark's run as a test. The start-ups write into theirs, so it is a copy.
    std::error_code ec;
    if (fs::exists(CLIENT_SAMPLE_STAMP, ec)) {
      fs::copy(CLIENT_SAMPLE_WRITTEN, folder_, fs::copy_options::recursive, ec);
      if (ec) throw std::runtime_error("cannot copy the sample folder: " + ec.message());
    } else {
      samplefolder::TSampleContext context{folder_, CLIENT_FONT_DIR, {}};
      if (fs::exists(platform::kDefaultFormFont, ec)) {
        context.labelFont = platform::kDefaultFormFont;
      }
      std::string error;
      if (!samplefolder::WriteSampleFolder(context, &error)) throw std::runtime_error(error);
    }
    platform::SetProgramFolder(folder_);

    closedPort_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (closedPort_ < 0 ||
        ::bind(closedPort_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(closedPort_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("no local port");
    }
    const std::string port = std::to_string(ntohs(address.sin_port));
    ::setenv(TTransport::kGamePortEnv, port.c_str(), 1);
    ::setenv(TStatusSocket::kPortEnv, port.c_str(), 1);
  }
  void Clean() {
    if (closedPort_ >= 0) ::close(closedPort_);
    closedPort_ = -1;
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  fs::path folder_;
  int closedPort_ = -1;
};

Run& TheRun() {
  static Run run;
  return run;
}

// The debug memo echoes every archive the sample folder leaves out to standard error at each
// start-up; while a start-up runs the echo goes nowhere, so that the figures stay readable.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// One start-up as the program makes it headless, to the first frame that shows the server
// list; `between` runs after that frame, before the teardown. False when it never came.
bool StartUp(Marks& marks, const std::function<void()>& between = {}) {
  const QuietStderr quiet;
  RegisterCreationEntry(
      {1, "bench: tables start", [&] { marks[kTablesStart] = Clock::now(); }, {}});
  InstallFeatures();
  RegisterCreationEntry({48, "bench: tables end", [&] { marks[kTablesEnd] = Clock::now(); }, {}});
  auto form =
      std::make_unique<TForm1>([](const TDisplayRequest&) -> std::unique_ptr<platform::Display> {
        return std::make_unique<platform::HeadlessDisplay>();
      });
  form->ManualFrameClock = true;
  form->InstallMessageFamilies = InstallMessageFamilies;
  form->AudioFactory = platform::MakeNullAudioDevice;
  SetUpForm(*form);
  std::set<Mark> logged;
  form->Loader.WriteLog = [&](std::string_view text) {
    for (const LogMark& mark : kLogMarks) {
      if (text == mark.Text) {
        marks[mark.At] = Clock::now();
        logged.insert(mark.At);
      }
    }
  };
  bool shown = false;
  form->Frame.Add(TFramePhase::kLoginPresent, [&] {
    if (shown || !Se_SelectServer || !Se_SelectServer->Visible) return;
    marks[kServerListFrame] = Clock::now();
    shown = true;
  });

  marks[kFormCreate] = Clock::now();
  form->FormCreate({"2", "0", "0"});
  for (int frame = 0; frame < 10 && !shown; ++frame) {
    form->FrameTimerProc();
    while (form->ProcessMessage()) {
    }
  }
  if (shown && between) between();

  form->FormDestroy();
  form.reset();
  ClearCreationEntries();
  ClearLoaderMakers();
  LoginNeighbours = TLoginNeighbours{};
  ClearLoginWait();
  FlowSteps.Clear();
  return shown && logged.size() == std::size(kLogMarks);
}

// The files below the program folder that one start-up opens, each once, in the order of
// their first opening; each folder of the program folder is watched for the time.
std::vector<fs::path> RecordOpenedFiles(const fs::path& folder) {
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watcher < 0) throw std::runtime_error("inotify_init1 failed");
  std::map<int, fs::path> folders;
  const auto watch = [&](const fs::path& dir) {
    const int wd = ::inotify_add_watch(watcher, dir.c_str(), IN_OPEN);
    if (wd < 0) throw std::runtime_error("inotify_add_watch failed: " + dir.string());
    folders[wd] = dir;
  };
  watch(folder);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory() && !entry.is_symlink()) watch(entry.path());
  }
  std::vector<fs::path> files;
  std::set<fs::path> seen;
  bool overflow = false;
  const auto drain = [&] {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(watcher, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) overflow = true;
        if (!(event->mask & IN_OPEN) || (event->mask & IN_ISDIR) || event->len == 0) continue;
        const fs::path file = folders[event->wd] / event->name;
        if (seen.insert(file).second) files.push_back(file);
      }
    }
  };
  Marks marks;
  // Read before the teardown: what it opens is not the start-up's.
  const bool started = StartUp(marks, drain);
  ::close(watcher);
  if (!started) throw std::runtime_error("the start-up never showed the server list");
  if (overflow) throw std::runtime_error("inotify queue overflow");
  // Files made and renamed while it ran (a temporary file of a rewrite) are no longer there.
  std::vector<fs::path> kept;
  for (const fs::path& file : files) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) kept.push_back(file);
  }
  return kept;
}

const std::vector<fs::path>& StartUpFiles() {
  static const std::vector<fs::path> files = [] {
    const fs::path& folder = TheRun().folder();
    // The first start-up makes the folders it writes into; the recorded one sees them all.
    Marks marks;
    if (!StartUp(marks)) throw std::runtime_error("the start-up never showed the server list");
    return RecordOpenedFiles(folder);
  }();
  return files;
}

// The reference: each file opened, its size taken and read whole into a buffer of that size.
size_t ReadWhole(const std::vector<fs::path>& files, std::vector<std::string>& into) {
  size_t total = 0;
  into.clear();
  for (const fs::path& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    std::string& bytes = into.emplace_back();
    if (::fstat(fd, &info) == 0) {
      bytes.resize(static_cast<size_t>(info.st_size));
      size_t got = 0;
      while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      bytes.resize(got);
      total += got;
    }
    ::close(fd);
  }
  return total;
}

void BM_StartUpToServerList(benchmark::State& state) {
  const std::vector<fs::path>* files = nullptr;
  try {
    TheRun();
    files = &StartUpFiles();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  std::array<Clock::duration, kMarks> spent{};
  Clock::duration total{}, reference{};
  size_t bytes = 0;
  std::vector<std::string> contents;
  for (auto _ : state) {
    Marks marks;
    if (!StartUp(marks)) {
      state.SkipWithError("the start-up never showed the server list");
      return;
    }
    for (size_t m = 1; m < kMarks; ++m) spent[m] += marks[m] - marks[m - 1];
    const Clock::duration startUp = marks[kServerListFrame] - marks[kFormCreate];
    total += startUp;
    state.SetIterationTime(std::chrono::duration<double>(startUp).count());

    const auto t0 = Clock::now();
    bytes = ReadWhole(*files, contents);
    benchmark::DoNotOptimize(contents.data());
    benchmark::ClobberMemory();
    reference += Clock::now() - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["to_server_list_ms"] = Ms(total) / n;
  state.counters["creation_ms"] = (Ms(spent[kTablesStart]) + Ms(spent[kLoaderStart])) / n;
  state.counters["tables_ms"] = Ms(spent[kTablesEnd]) / n;
  state.counters["archives_ms"] = Ms(spent[kArchivesEnd]) / n;
  state.counters["windows_ms"] = Ms(spent[kWindowsEnd]) / n;
  state.counters["sprite_sets_ms"] = Ms(spent[kSpriteSetsEnd]) / n;
  state.counters["first_frame_ms"] = Ms(spent[kServerListFrame]) / n;
  state.counters["reference_ms"] = Ms(reference) / n;
  state.counters["files"] = static_cast<double>(files->size());
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["startup_vs_reference"] = Ms(total) / Ms(reference);
}
BENCHMARK(BM_StartUpToServerList)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
