#include "support/UG_StaticErrorLogProcess.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/guarded.h"

namespace error_log_test {

namespace {

namespace fs = std::filesystem;
using testing_support::HexBytes;
using testing_support::TempFolder;
using testing_support::ToHex;

const std::string kCount = HexBytes("20 28 B5 6F A5 CD A6 B8 BC C6 78");  // " (發生次數x"
const std::string kFirst =
    HexBytes("2C AD BA A6 B8 B5 6F A5 CD AE C9 B6 A1 3A");  // ",首次發生時間:"
const std::string kLatest =
    HexBytes("2C B3 CC AB E1 B5 6F A5 CD AE C9 B6 A1 3A");  // ",最後發生時間:"

std::string Lines(int count, const std::string& prefix = "old ") {
  std::string out;
  for (int i = 1; i <= count; ++i) out += prefix + std::to_string(i) + "\r\n";
  return out;
}

// While it lives, files of this process cannot grow past `bytes`: a write reaching the limit
// is cut short there (the signal it raises ignored).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

class ErrorLogTest : public ::testing::Test {
 protected:
  ErrorLogTest() : previousTitle_(platform::ApplicationTitle()) {
    platform::SetApplicationTitle("client");
  }
  ~ErrorLogTest() override { platform::SetApplicationTitle(previousTitle_); }

  static std::string Name(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "ErrorLog/CLIENT-ErrLogs%.3d.txt", number);
    return text;
  }
  std::string LogFile(int number) const { return folder_.Read(Name(number)); }
  bool Exists(int number) const { return fs::exists(folder_.path() / Name(number)); }
  // A line as written at the clock's current time.
  std::string Line(const std::string& text) const { return stamp_ + "  " + text + "\r\n"; }

  std::string previousTitle_;
  TempFolder folder_{true};
  platform::FakeClock clock_{platform::EncodeDateTime({2026, 12, 12, 13, 7, 38})};
  platform::ScopedClock installed_{clock_};
  std::string stamp_ = "2026/12/12 13:07:38";
  TErrorLog log_;
};

TEST_F(ErrorLogTest, FirstEntryMakesTheFolderAndFileOne) {
  log_.Write("TSerNet.SetSitPosAdj bad seat");
  EXPECT_EQ(ToHex(LogFile(1)), ToHex("2026/12/12 13:07:38  TSerNet.SetSitPosAdj bad seat\r\n"));
  EXPECT_FALSE(Exists(2));
}

TEST_F(ErrorLogTest, RepeatsMergeIntoOneLineWithCountAndTimes) {
  log_.Write("RevMessage-003: boom");
  clock_.Advance(2000);
  log_.Write("RevMessage-003: boom");
  EXPECT_EQ(ToHex(LogFile(1)),
            ToHex("2026/12/12 13:07:40  RevMessage-003: boom" + kCount + "2" + kFirst +
                  "2026/12/12 13:07:38" + kLatest + "2026/12/12 13:07:40)\r\n"));
  clock_.Advance(60'000);
  log_.Write("RevMessage-003: boom");
  EXPECT_EQ(ToHex(LogFile(1)),
            ToHex("2026/12/12 13:08:40  RevMessage-003: boom" + kCount + "3" + kFirst +
                  "2026/12/12 13:07:38" + kLatest + "2026/12/12 13:08:40)\r\n"));
}

// A repeat rewrites its own line in place (the file is not replaced), also when the line
// gets shorter: the latest time and the stamp of a repeat at midnight show the date alone.
TEST_F(ErrorLogTest, ARepeatRewritesItsLineAloneAndEndsTheFileThere) {
  clock_.SetNow(platform::EncodeDateTime({2026, 12, 12, 23, 59, 58}));
  log_.Write("A");
  log_.Write("B");
  const fs::path file = folder_.path() / Name(1);
  const auto inode = [&] {
    platform::FileStamp stamp;
    EXPECT_TRUE(platform::GetFileStamp(file, stamp));
    return stamp.inode;
  };
  const auto before = inode();
  clock_.Advance(1000);
  log_.Write("B");
  clock_.Advance(1000);
  log_.Write("B");
  EXPECT_EQ(ToHex(LogFile(1)), ToHex("2026/12/12 23:59:58  A\r\n2026/12/13  B" + kCount + "3" +
                                     kFirst + "2026/12/12 23:59:58" + kLatest + "2026/12/13)\r\n"));
  EXPECT_EQ(inode(), before);
  log_.Write("C");
  EXPECT_EQ(LogFile(1).substr(LogFile(1).size() - 15), "2026/12/13  C\r\n");
}

TEST_F(ErrorLogTest, OnlyTheLastEntryMerges) {
  // A B A stays three lines; letter case counts; an empty text never merges.
  for (const char* text : {"A", "B", "A", "a", "", ""}) log_.Write(text);
  EXPECT_EQ(LogFile(1), Line("A") + Line("B") + Line("A") + Line("a") + Line("") + Line(""));
}

TEST_F(ErrorLogTest, LineBreaksInATextBecomeBlanks) {
  log_.Write("one\r\ntwo\nthree\r");
  EXPECT_EQ(LogFile(1), Line("one  two three "));
  log_.Write("one\r\ntwo\nthree\r");  // still the same text: merged into its one line
  const std::string file = LogFile(1);
  EXPECT_EQ(file.rfind(stamp_ + "  one  two three " + kCount + "2", 0), 0u) << file;
  EXPECT_EQ(file.find("\r\n"), file.size() - 2);
}

TEST_F(ErrorLogTest, LogErrorMessageJoinsContextAndMessage) {
  ErrorLog = &log_;
  const std::runtime_error error("Range check error");
  LogErrorMessage("THuman.ShowVIPLight ", &error);
  LogErrorMessage("LoadTrafficSetting", nullptr);  // nothing to log
  ErrorLog = nullptr;
  EXPECT_EQ(LogFile(1), Line("THuman.ShowVIPLight  Range check error"));
}

// A guarded routine that fails ends there and leaves one line saying where and what; one
// that runs through leaves nothing.
TEST_F(ErrorLogTest, AGuardedFailureLeavesOneLineWithWhereAndWhat) {
  ErrorLog = &log_;
  std::vector<std::string> ran;
  EXPECT_TRUE(Guarded("PlayMusic", [&] { ran.push_back("music"); }));
  EXPECT_FALSE(Guarded("StopVoices", [&] {
    ran.push_back("voices");
    throw std::runtime_error("stream closed");
    ran.push_back("after");
  }));
  EXPECT_FALSE(Guarded("Tsound.PauseMusic", [] { throw 7; }));
  try {
    throw std::out_of_range("slot 9");
  } catch (...) {
    LogCaughtException("InitSound");
  }
  LogCaughtException("outside a catch");
  ErrorLog = nullptr;
  EXPECT_EQ(ran, (std::vector<std::string>{"music", "voices"}));
  EXPECT_EQ(LogFile(1), Line("StopVoices: stream closed") +
                            Line("Tsound.PauseMusic: unknown exception") +
                            Line("InitSound: slot 9") + Line("outside a catch: no exception"));
}

TEST_F(ErrorLogTest, StartUpScanContinuesTheUnbrokenRun) {
  struct Case {
    const char* name;
    std::map<int, int> existing;  // file number -> lines in it
    int file;                     // where the first new entry goes
  } cases[] = {
      {"nothing yet", {}, 1},
      {"001 missing", {{2, 3}, {3, 3}}, 1},
      {"gap after 001", {{1, 4}, {3, 0}}, 1},
      {"gap after a full 001", {{1, 2000}, {3, 0}}, 2},
      {"005 nearly full", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1999}}, 5},
      {"005 full", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 2000}}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder(true);
    for (const auto& [number, lines] : c.existing) {
      char name[32];
      std::snprintf(name, sizeof name, "ErrorLog/CLIENT-ErrLogs%.3d.txt", number);
      folder.Write(name, Lines(lines));
    }
    TErrorLog log;
    log.Write("new");
    char name[32];
    std::snprintf(name, sizeof name, "ErrorLog/CLIENT-ErrLogs%.3d.txt", c.file);
    const auto written = c.existing.count(c.file) ? c.existing.at(c.file) : 0;
    EXPECT_EQ(folder.Read(name), Lines(written) + Line("new"));
    for (const auto& [number, lines] : c.existing) {
      if (number == c.file) continue;
      std::snprintf(name, sizeof name, "ErrorLog/CLIENT-ErrLogs%.3d.txt", number);
      EXPECT_EQ(folder.Read(name), Lines(lines)) << number;  // untouched
    }
  }
}

TEST_F(ErrorLogTest, RollsOverAtTwoThousandLines) {
  folder_.Write(Name(1), Lines(1999));
  log_.Write("X");  // line 2,000: the file is full
  clock_.Advance(1000);
  log_.Write("X");  // merged into line 2,000 of the full file, read from disk
  EXPECT_EQ(LogFile(1), Lines(1999) + "2026/12/12 13:07:39  X" + kCount + "2" + kFirst +
                            "2026/12/12 13:07:38" + kLatest + "2026/12/12 13:07:39)\r\n");
  EXPECT_FALSE(Exists(2));

  log_.Write("Y");  // the next file begins
  log_.Write("Y");
  const std::string second = LogFile(2);
  EXPECT_EQ(second.rfind("2026/12/12 13:07:39  Y" + kCount + "2", 0), 0u) << second;
  EXPECT_EQ(second.find("\r\n"), second.size() - 2);  // exactly its one merged line

  for (int i = 0; i < 1999; ++i) log_.Write("n" + std::to_string(i));
  EXPECT_FALSE(Exists(3));
  log_.Write("last");
  EXPECT_EQ(LogFile(3), Line("last").replace(0, stamp_.size(), "2026/12/12 13:07:39"));
}

TEST_F(ErrorLogTest, NumbersGrowPastThreeDigits) {
  for (int n = 1; n < 999; ++n) folder_.Write(Name(n), "");
  folder_.Write(Name(999), Lines(2000));
  log_.Write("beyond");
  EXPECT_EQ(folder_.Read("ErrorLog/CLIENT-ErrLogs1000.txt"), Line("beyond"));
}

TEST_F(ErrorLogTest, UnreadableScanFallsBackToFileZero) {
  // File 001 is the last of the run but cannot be read: the entry goes to 000, the
  // following ones to 001 and on.
  fs::create_directories(folder_.path() / Name(1));
  log_.Write("A");
  EXPECT_EQ(LogFile(0), Line("A"));

  fs::remove(folder_.path() / Name(1));
  folder_.Write(Name(1), Lines(2));
  log_.Write("B");
  log_.Write("B");  // the merge must keep the lines 001 held before
  const std::string file = LogFile(1);
  EXPECT_EQ(file.rfind(Lines(2) + stamp_ + "  B" + kCount + "2", 0), 0u) << file;
  EXPECT_EQ(LogFile(0), Line("A"));
}

TEST_F(ErrorLogTest, AnotherWriterInTheSameFileLosesNothing) {
  log_.Write("A");
  const fs::path file = folder_.path() / Name(1);
  folder_.Write(Name(1), LogFile(1) + "other client\r\n");
  log_.Write("A");
  EXPECT_EQ(LogFile(1), stamp_ + "  A" + kCount + "2" + kFirst + stamp_ + kLatest + stamp_ +
                            ")\r\n" + "other client\r\n");

  log_.Write("B");  // line 3, whatever this object wrote itself
  folder_.Write(Name(1), LogFile(1) + "more\r\n");
  log_.Write("B");
  const std::string text = LogFile(1);
  EXPECT_NE(text.find("other client\r\n" + stamp_ + "  B" + kCount + "2"), std::string::npos)
      << text;
  EXPECT_EQ(text.substr(text.size() - 6), "more\r\n");
}

// A repeat whose line left its file behind the log's back (the file emptied, emptied and
// written by another client, removed) is written on a line of its own: the occurrence is
// not lost, and no other line is taken for the entry's. Its next repeat merges there.
TEST_F(ErrorLogTest, ARepeatWhoseLineIsGoneGetsALineOfItsOwn) {
  const struct {
    const char* name;
    std::optional<std::string> foundThen;  // nullopt: the file removed
  } cases[] = {{"emptied", ""}, {"written anew", "other client\r\n"}, {"removed", std::nullopt}};
  for (const auto& c : cases) {
    fs::remove_all(folder_.path() / "ErrorLog");
    TErrorLog log;
    log.Write("A");
    if (c.foundThen) {
      folder_.Write(Name(1), *c.foundThen);
    } else {
      fs::remove(folder_.path() / Name(1));
    }
    log.Write("A");
    const std::string before = c.foundThen.value_or("");
    EXPECT_EQ(LogFile(1), before + Line("A")) << c.name;
    log.Write("A");
    EXPECT_EQ(LogFile(1),
              before + stamp_ + "  A" + kCount + "2" + kFirst + stamp_ + kLatest + stamp_ + ")\r\n")
        << c.name;
  }
}

// A repeat's rewrite cut short by the file size limit leaves part of the line; the next
// repeat writes the line whole at its place.
TEST_F(ErrorLogTest, AHalfRewrittenLineIsWrittenWholeByTheNextRepeat) {
  log_.Write("A");
  const size_t firstLine = LogFile(1).size();
  {
    ScopedFileSizeLimit limit(firstLine + 10);
    log_.Write("A");
  }
  ASSERT_EQ(LogFile(1).size(), firstLine + 10);
  log_.Write("A");
  EXPECT_EQ(ToHex(LogFile(1)),
            ToHex(stamp_ + "  A" + kCount + "3" + kFirst + stamp_ + kLatest + stamp_ + ")\r\n"));
}

// A file found on disk is read as a string list reads it (CR LF, a lone CR and a lone LF each
// end a line, text after the last break is a line) and rewritten with CR LF after each.
TEST_F(ErrorLogTest, AFoundFileIsReadLineForLineWhateverItsBreaks) {
  const struct {
    std::string found;
    std::string rewritten;
  } cases[] = {
      {"", ""},
      {"a\r\n", "a\r\n"},
      {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc\r\n"},
      {"\n\n\r", "\r\n\r\n\r\n"},
      {std::string(3000, 'x') + "\r" + std::string(5, 'y') + "\n\nz\r",
       std::string(3000, 'x') + "\r\n" + std::string(5, 'y') + "\r\n\r\nz\r\n"},
  };
  for (const auto& c : cases) {
    folder_.Write(Name(1), c.found);
    TErrorLog log;  // a new client: it counts the file's lines first
    log.Write("A");
    log.Write("A");  // the merge rewrites the whole file
    EXPECT_EQ(ToHex(LogFile(1)), ToHex(c.rewritten + stamp_ + "  A" + kCount + "2" + kFirst +
                                       stamp_ + kLatest + stamp_ + ")\r\n"))
        << ToHex(c.found);
  }
}

TEST_F(ErrorLogTest, TwoClientsInOneFolderLoseNoLine) {
  // Two processes log at once, each repeating every third text so that merges rewrite the
  // file while the other appends.
  constexpr int kClients = 2, kEntries = 1200;
  const auto text = [](int client, int entry) {
    return "client " + std::to_string(client) + " entry " + std::to_string(entry);
  };
  std::vector<pid_t> children;
  for (int client = 0; client < kClients; ++client) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TErrorLog log;
      for (int entry = 0; entry < kEntries; ++entry) {
        log.Write(text(client, entry));
        if (entry % 3 == 0) log.Write(text(client, entry));
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::map<std::string, int> lines;  // text -> its count, one line each
  int files = 0;
  for (int number = 1; Exists(number); ++number, ++files) {
    const std::string file = LogFile(number);
    int inFile = 0;
    for (size_t start = 0; start < file.size(); ++inFile) {
      const size_t end = file.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      std::string line = file.substr(start + stamp_.size() + 2, end - start - stamp_.size() - 2);
      start = end + 2;
      int count = 1;
      if (const size_t suffix = line.find(kCount); suffix != std::string::npos) {
        count = std::stoi(line.substr(suffix + kCount.size()));
        line.resize(suffix);
      }
      EXPECT_TRUE(lines.emplace(line, count).second) << "twice: " << line;
    }
    // Every file but the last was filled exactly, whichever client filled it.
    EXPECT_EQ(inFile, Exists(number + 1) ? 2000 : kClients * kEntries - 2000) << number;
  }
  EXPECT_EQ(files, 2);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kClients * kEntries));
  for (int client = 0; client < kClients; ++client) {
    for (int entry = 0; entry < kEntries; ++entry) {
      const auto found = lines.find(text(client, entry));
      ASSERT_NE(found, lines.end()) << text(client, entry);
      EXPECT_EQ(found->second, entry % 3 == 0 ? 2 : 1) << text(client, entry);
    }
  }
}

TEST_F(ErrorLogTest, LinksNeverLeadTheLogElsewhere) {
  TempFolder outside;
  // The log folder turned into a link after an entry: neither the repeat's rewrite nor a
  // new entry goes through it.
  log_.Write("A");
  fs::rename(folder_.path() / "ErrorLog", outside.path() / "moved");
  fs::create_directory_symlink(outside.path() / "moved", folder_.path() / "ErrorLog");
  log_.Write("A");
  log_.Write("B");
  EXPECT_EQ(outside.Read("moved/CLIENT-ErrLogs001.txt"), Line("A"));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(outside.path() / "moved"), fs::directory_iterator()), 1);

  // A linked log folder from the start: nothing is written, there or anywhere else.
  TErrorLog linked;
  linked.Write("C");
  EXPECT_EQ(outside.Read("moved/CLIENT-ErrLogs001.txt"), Line("A"));
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "ErrorLog"));

  // A dangling link in a log file's place is never followed to make its target.
  fs::remove(folder_.path() / "ErrorLog");
  fs::create_directory(folder_.path() / "ErrorLog");
  fs::create_symlink(outside.path() / "made.txt", folder_.path() / Name(1));
  TErrorLog dangling;
  dangling.Write("D");
  dangling.Write("E");
  EXPECT_FALSE(fs::exists(outside.path() / "made.txt"));
  EXPECT_TRUE(fs::is_symlink(folder_.path() / Name(1)));

  // A link put in the file's place after an entry: the repeat neither copies the linked
  // file's lines into the log nor writes through the link.
  fs::remove(folder_.path() / Name(1));
  TErrorLog relinked;
  relinked.Write("F");
  fs::remove(folder_.path() / Name(1));
  outside.Write("other.txt", "other 1\r\nother 2\r\n");
  fs::create_symlink(outside.path() / "other.txt", folder_.path() / Name(1));
  relinked.Write("F");
  EXPECT_TRUE(fs::is_symlink(folder_.path() / Name(1)));
  EXPECT_EQ(outside.Read("other.txt"), "other 1\r\nother 2\r\n");
}

TEST_F(ErrorLogTest, UnwritableFolderLosesEntriesSilently) {
  folder_.Write("ErrorLog", "a file where the folder should be");
  EXPECT_NO_THROW(log_.Write("lost"));
  EXPECT_NO_THROW(log_.Write("lost"));
  fs::remove(folder_.path() / "ErrorLog");
  log_.Write("kept");  // no number was settled: the scan runs again
  EXPECT_EQ(LogFile(1), Line("kept"));
}

// While it lives, this thread's permission checks hold for root too (the capabilities that
// pass them are out of its effective set), so that a read-only folder is read-only.
class ScopedPermissionChecks {
 public:
  ScopedPermissionChecks() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      lowered[cap / 32].effective &= ~(1u << (cap % 32));
    }
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ScopedPermissionChecks() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
  ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

// A read-only log (its folder and file) loses the entries written meanwhile and says so once
// on standard error; a lost text is no entry to merge into, so that once the log can be
// written again the same text gets its line.
TEST_F(ErrorLogTest, ATextLostToAReadOnlyLogIsWrittenOnceTheLogIsWritable) {
  log_.Write("before");
  const fs::path logFolder = folder_.path() / "ErrorLog";
  const fs::path file = folder_.path() / Name(1);
  const auto writable = [&](bool on) {
    const fs::perm_options how = on ? fs::perm_options::add : fs::perm_options::remove;
    fs::permissions(file, fs::perms::owner_write, how);
    fs::permissions(logFolder, fs::perms::owner_write, how);
  };
  {
    ScopedPermissionChecks checked;
    writable(false);
    if (platform::AppendToFile(file, "probe")) {
      writable(true);
      GTEST_SKIP() << "permissions are not checked here";
    }
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) log_.Write("lost");
    clock_.Advance(1000);
    log_.Write("other");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the error log cannot be written"), std::string::npos) << said;
    EXPECT_NE(said.find(file.filename().string()), std::string::npos) << said;
    writable(true);
  }
  EXPECT_EQ(LogFile(1), Line("before"));
  clock_.Advance(1000);
  log_.Write("lost");
  log_.Write("lost");
  const std::string written = LogFile(1);
  EXPECT_EQ(written.rfind(Line("before") + "2026/12/12 13:07:40  lost" + kCount + "2", 0), 0u)
      << written;
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
}

TEST_F(ErrorLogTest, RemovedFolderComesBackWithTheNextEntry) {
  log_.Write("A");
  fs::remove_all(folder_.path() / "ErrorLog");
  log_.Write("A");  // its file is gone: the merge is dropped
  EXPECT_FALSE(Exists(1));
  log_.Write("B");  // the same file number, made again; B is its first line
  EXPECT_EQ(LogFile(1), Line("B"));
  log_.Write("B");
  const std::string file = LogFile(1);
  EXPECT_EQ(file.rfind(stamp_ + "  B" + kCount + "2", 0), 0u) << file;
  EXPECT_EQ(file.find("\r\n"), file.size() - 2);
}

TEST_F(ErrorLogTest, BaseNameIsTheTitleInCapitalsByteByByte) {
  platform::SetApplicationTitle(
      "game\xB5\x6F"
      "1-x");
  log_.Write("t");
  EXPECT_EQ(folder_.Read("ErrorLog/GAME\xB5\x4F"
                         "1-X-ErrLogs001.txt"),
            Line("t"));
}

TEST_F(ErrorLogTest, MidnightStampShowsTheDateAlone) {
  clock_.SetNow(platform::EncodeDateTime({2027, 1, 1}));
  log_.Write("new year");
  EXPECT_EQ(LogFile(1), "2027/01/01  new year\r\n");
}

}  // namespace

}  // namespace error_log_test
