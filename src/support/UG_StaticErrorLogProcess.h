#pragma once
// The rolling error log: guarded operations hand the exceptions they survive to
// LogErrorMessage, and each text becomes one time-stamped line in
// <program folder>/ErrorLog/<TITLE>-ErrLogs<nnn>.txt. A file takes 2,000 lines, then the next
// number begins. A text logged again right after itself rewrites its line with the count
// and the first and latest time instead of adding one (while the line is the file's last,
// only that line is written again). Logging never raises and never shows anything to the
// player; what cannot be written is lost, and the first such failure is said once on standard
// error. A text is the last entry (the one a repeat merges into) only once its line was
// written. Several clients may share one folder: each append and each rewrite holds the log
// folder's lock across processes.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

class TErrorLog {
 public:
  TErrorLog();
  ~TErrorLog();
  TErrorLog(const TErrorLog&) = delete;
  TErrorLog& operator=(const TErrorLog&) = delete;

  // Logs one text (bytes as given; CR and LF become blanks so that a text stays one line).
  void Write(std::string_view text) noexcept;

 private:
  bool IsRepeat(const std::string& text, platform::TDateTime now);
  std::string FormatRepeat() const;
  // Writes `line` over the last entry's line; false when that line is no longer in its file.
  bool Merge(const std::string& line);
  void NewEntry(const std::string& text, const std::string& stampText, platform::TDateTime now);
  int32_t OpenFile(const std::filesystem::path& folder, std::filesystem::path& path);
  int32_t GetFileNumber(const std::filesystem::path& folder, const std::string& baseName);
  std::filesystem::path GetFolder();
  const std::string& GetBaseName();

  std::filesystem::path LogFilePath(const std::filesystem::path& folder,
                                    const std::string& baseName, int32_t number) const;
  // Whether the kept lines still describe `file` as it is on disk.
  bool KeptLinesDescribe(const std::filesystem::path& file) const;
  void KeepLines(const std::filesystem::path& file, std::vector<std::string> lines);
  // Notes how the kept lines' file looks now that they match it again.
  void StampKeptLines();
  void ForgetLines();
  // The first failure to write the log, on standard error.
  void SayFailure(const char* what) noexcept;

  std::string FBaseName;
  int32_t FFileNumber = 0;
  std::vector<std::string> FLines;   // the kept lines: the lines of FLinesFile
  std::filesystem::path FLinesFile;  // empty while the kept lines describe no file
  // The kept lines' file as this object last left it, so that a file that changed behind
  // its back (another client in the same folder) is read again.
  platform::FileStamp FLinesStamp;
  int32_t FLineCount = 0;
  std::string FLastText;
  uint32_t FRepeatCount = 0;
  platform::TDateTime FFirstTime = 0;
  platform::TDateTime FLastTime = 0;
  std::filesystem::path FFileName;
  int32_t FLastLine = -1;
  // Where the last entry's line begins in its file (kNoOffset: unknown).
  static constexpr std::uint64_t kNoOffset = ~std::uint64_t{0};
  std::uint64_t FLastLineOffset = kNoOffset;
  // The last entry's line as last written, without its break; empty when a failed rewrite
  // left it unknown.
  std::string FLastLineText;
  bool FFailureSaid = false;
  std::mutex FLock;
};

// The process's error log; null until the start-up sequence or the first WriteErrorLog
// makes it. Tests may point it at an object of their own.
extern TErrorLog* ErrorLog;

void WriteErrorLog(std::string_view text) noexcept;
// Sees every text given to WriteErrorLog, before it is written; null for none. The test
// programs watch for the texts that mean a fault (a request dropped for want of a builder).
using TErrorLogWatch = void (*)(std::string_view text);
void SetErrorLogWatch(TErrorLogWatch watch) noexcept;
// Logs `context`, a blank and the exception's message; a null exception logs nothing.
void LogErrorMessage(std::string_view context, const std::exception* e) noexcept;
