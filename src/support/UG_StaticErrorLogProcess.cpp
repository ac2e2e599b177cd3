#include "support/UG_StaticErrorLogProcess.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/files.h"
#include "support/big5_literal.h"
#include "support/date_time_text.h"

namespace fs = std::filesystem;

TErrorLog* ErrorLog = nullptr;

namespace {

constexpr int32_t kLinesPerFile = 2000;
constexpr int32_t kLastScannedNumber = 99'999;
// Files found full by another client before a new entry finds room; beyond that the entry
// goes where it is, so that a folder of full files cannot hold up the caller.
constexpr int kMostFullFilesPassed = 100;

// The repeat suffix's texts, the same Big5 bytes in both language variants.
constexpr std::string_view kRepeatCount = " (發生次數x"_b5;
constexpr std::string_view kFirstTime = ",首次發生時間:"_b5;
constexpr std::string_view kLatestTime = ",最後發生時間:"_b5;

// Lines as a string list reads them: CR LF, a lone CR and a lone LF each end a line; text
// after the last break is a line of its own.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines) {
  std::string data;
  if (!platform::ReadWholeFile(file, data)) return false;
  lines.clear();
  // Another client's writes make this run before most entries, over the whole file: the
  // breaks are found by the library's byte search (a loop over the characters is most of a
  // write in the unoptimised builds), each kind searched again only once passed.
  size_t nextCr = data.find('\r');
  size_t nextLf = data.find('\n');
  size_t start = 0;
  while (start < data.size()) {
    if (nextCr < start) nextCr = data.find('\r', start);
    if (nextLf < start) nextLf = data.find('\n', start);
    size_t end = std::min({nextCr, nextLf, data.size()});
    lines.emplace_back(data, start, end - start);
    if (end < data.size() && data[end] == '\r') ++end;
    if (end < data.size() && data[end] == '\n') ++end;
    start = end;
  }
  return true;
}

void CreateEmptyFile(const fs::path& file) {
  if (!platform::AppendToFile(file, {})) throw std::runtime_error("cannot make " + file.string());
}

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

}  // namespace

TErrorLog::TErrorLog() = default;

TErrorLog::~TErrorLog() = default;

void TErrorLog::Write(std::string_view text) noexcept {
  try {
    std::lock_guard lock(FLock);
    std::string clean(text);
    for (char& c : clean) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    const platform::TDateTime now = platform::GetClock().Now();
    const std::string stampText = DateTimeToStr(now);
    if (IsRepeat(clean, now)) {
      // Other clients in the same folder write the same files: the folder's lock is held
      // across the whole rewrite, so that no line appended meanwhile is lost.
      // A folder that is gone or was turned into a link since the entry drops the merge.
      const platform::FolderLock shared(FFileName.parent_path());
      if (!shared.opened()) throw std::runtime_error("the log folder cannot be opened");
      if (Merge(stampText + "  " + FormatRepeat())) return;
    }
    // Also a repeat whose line is no longer in its file (emptied, removed or replaced behind
    // this object's back): the text starts again on a line of its own.
    NewEntry(clean, stampText, now);
  } catch (const std::exception& e) {
    // Logging must never fail towards its caller; the entry is lost.
    SayFailure(e.what());
  } catch (...) {
    SayFailure("unknown failure");
  }
}

void TErrorLog::SayFailure(const char* what) noexcept {
  // Said once: a log that cannot be written would otherwise repeat it for every entry.
  if (FFailureSaid) return;
  FFailureSaid = true;
  std::fprintf(stderr,
               "client: the error log cannot be written (%s); later failures are not said\n", what);
}

bool TErrorLog::IsRepeat(const std::string& text, platform::TDateTime now) {
  if (text.empty() || text != FLastText) return false;
  if (FRepeatCount < std::numeric_limits<uint32_t>::max()) ++FRepeatCount;
  FLastTime = now;
  return true;
}

std::string TErrorLog::FormatRepeat() const {
  if (FLastText.empty() || FRepeatCount <= 1) return FLastText;
  std::string out = FLastText;
  out += kRepeatCount;
  out += std::to_string(FRepeatCount);
  out += kFirstTime;
  out += DateTimeToStr(FFirstTime);
  out += kLatestTime;
  out += DateTimeToStr(FLastTime);
  out += ')';
  return out;
}

bool TErrorLog::Merge(const std::string& line) {
  // The kept lines serve only while the file is as we left it; otherwise (the file of a
  // full log, the file after the numbering fell back to 000, a file another client wrote
  // to) its lines are read first, so that rewriting it loses nothing.
  const bool kept = KeptLinesDescribe(FFileName);
  // A text that repeats (a peer resending one bad message) must not cost a rewrite of the
  // whole file each time: while the merged line is still the file's last, only it is
  // written again.
  if (kept && FLastLineOffset != kNoOffset && static_cast<size_t>(FLastLine) == FLines.size()) {
    std::string error;
    if (!platform::ReplaceFileTail(FFileName, FLastLineOffset, line + "\r\n", &error)) {
      // The line may be half rewritten now: whatever stands at its place is taken as the
      // entry's, so that the next merge writes it whole.
      FLastLineText.clear();
      ForgetLines();
      throw std::runtime_error("cannot rewrite " + FFileName.string() + ": " + error);
    }
    FLines.back() = line;
    FLastLineText = line;
    StampKeptLines();
    return true;
  }
  std::vector<std::string> lines;
  if (kept) {
    lines = FLines;
  } else if (!ReadLines(FFileName, lines)) {
    return false;
  }
  // The line at the entry's place must still be the one this object wrote: in a file
  // emptied and written again meanwhile it is another client's line, never overwritten.
  if (FLastLine < 1 || static_cast<size_t>(FLastLine) > lines.size() ||
      (!FLastLineText.empty() && lines[static_cast<size_t>(FLastLine) - 1] != FLastLineText)) {
    return false;
  }
  lines[static_cast<size_t>(FLastLine) - 1] = line;
  std::string content;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 == static_cast<size_t>(FLastLine)) FLastLineOffset = content.size();
    content += lines[i];
    content += "\r\n";
  }
  std::string error;
  if (!platform::ReplaceFileAtomically(FFileName, content, &error)) {
    ForgetLines();
    throw std::runtime_error("cannot rewrite " + FFileName.string() + ": " + error);
  }
  FLastLineText = line;
  if (FLinesFile == FFileName) {
    KeepLines(FFileName, std::move(lines));
    FLineCount = static_cast<int32_t>(FLines.size());
  }
  return true;
}

void TErrorLog::NewEntry(const std::string& text, const std::string& stampText,
                         platform::TDateTime now) {
  const fs::path folder = GetFolder();
  // Held from the choice of the file to the end of the append (see Write).
  const platform::FolderLock shared(folder);
  if (!shared.opened()) throw std::runtime_error("the log folder cannot be opened");
  fs::path path;
  int32_t number = 0;
  for (int passed = 0;; ++passed) {
    number = OpenFile(folder, path);
    FFileNumber = number > 0 ? number : 1;
    // The new line's number must be its real place in the file, also when the file holds
    // lines this object did not write.
    if (!KeptLinesDescribe(path)) {
      std::vector<std::string> lines;
      if (ReadLines(path, lines)) {
        FLineCount = static_cast<int32_t>(lines.size());
        KeepLines(path, std::move(lines));
      } else {
        ForgetLines();
      }
    }
    // Another client may have filled the file since this one last wrote to it.
    if (number != FFileNumber || FLineCount < kLinesPerFile || passed == kMostFullFilesPassed) {
      break;
    }
    ++FFileNumber;
    FLineCount = 0;
    ForgetLines();
  }

  std::string line = stampText + "  " + text;
  // Where the line starts, for rewriting it alone when its text repeats: known when the
  // kept lines, each with its CR LF, make up the whole file (a file found with other breaks
  // is rewritten whole). The folder's lock keeps other clients from appending meanwhile.
  std::uint64_t offset = kNoOffset;
  platform::FileStamp before;
  if (FLinesFile == path && platform::GetFileStamp(path, before)) {
    std::uint64_t bytes = 0;
    for (const std::string& kept : FLines) bytes += kept.size() + 2;
    if (bytes == before.size) offset = bytes;
  }
  std::string error;
  // One write of the whole line, so that lines of several clients never mix.
  if (!platform::AppendToFile(path, line + "\r\n", &error)) {
    // The file may hold part of the line now; read it again before trusting any count. No
    // entry stands for the text: when it comes again it is written, not merged into a line
    // that is not there.
    ForgetLines();
    FLastText.clear();
    FRepeatCount = 0;
    FLastLine = -1;
    FLastLineOffset = kNoOffset;
    throw std::runtime_error("cannot append to " + path.string() + ": " + error);
  }
  FFileName = path;
  FLastText = text;
  FRepeatCount = 1;
  FFirstTime = FLastTime = now;
  ++FLineCount;
  FLastLine = FLineCount;
  FLastLineOffset = offset;
  FLastLineText = line;
  if (FLinesFile == path) {
    FLines.push_back(std::move(line));
    StampKeptLines();
  }

  // After the fallback to 000 the line went to a file that is not the current one.
  if (number == FFileNumber && FLineCount >= kLinesPerFile) {
    ++FFileNumber;
    FLineCount = 0;
    ForgetLines();
  }
}

int32_t TErrorLog::OpenFile(const fs::path& folder, fs::path& path) {
  const std::string& baseName = GetBaseName();
  const int32_t number = GetFileNumber(folder, baseName);
  path = LogFilePath(folder, baseName, number);
  if (!Exists(path)) CreateEmptyFile(path);
  return number;
}

int32_t TErrorLog::GetFileNumber(const fs::path& folder, const std::string& baseName) {
  if (FFileNumber > 0) return FFileNumber;
  try {
    for (int32_t n = 1; n <= kLastScannedNumber; ++n) {
      const fs::path file = LogFilePath(folder, baseName, n);
      if (!Exists(file)) {
        CreateEmptyFile(file);
        FFileNumber = n;
        FLineCount = 0;
        KeepLines(file, {});
        break;
      }
      if (!Exists(LogFilePath(folder, baseName, n + 1))) {
        std::vector<std::string> lines;
        if (!ReadLines(file, lines)) return 0;
        if (lines.size() < static_cast<size_t>(kLinesPerFile)) {
          FFileNumber = n;
          FLineCount = static_cast<int32_t>(lines.size());
          KeepLines(file, std::move(lines));
        } else {
          FFileNumber = n + 1;
          FLineCount = 0;
          ForgetLines();
        }
        break;
      }
    }
  } catch (...) {
    return 0;
  }
  return FFileNumber;
}

fs::path TErrorLog::GetFolder() {
  // The log never follows a link: not out of the program folder, not into another file.
  const platform::ResolvedPath folder =
      platform::ResolvePath("ErrorLog", platform::PathAccess::kWrite);
  if (folder.status == platform::PathStatus::kRefused) {
    throw std::runtime_error("the log folder is a link");
  }
  if (folder.status == platform::PathStatus::kMissing) {
    std::error_code ec;
    fs::create_directory(folder.path, ec);  // a failure shows when the file cannot be made
  }
  return folder.path;
}

const std::string& TErrorLog::GetBaseName() {
  if (FBaseName.empty()) {
    FBaseName = platform::ApplicationTitle();
    for (char& c : FBaseName) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    FBaseName += "-ErrLogs";
  }
  return FBaseName;
}

fs::path TErrorLog::LogFilePath(const fs::path& folder, const std::string& baseName,
                                int32_t number) const {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%.3d.txt", static_cast<int>(number));
  // The title is taken as a plain name: one that would climb out of the folder is refused,
  // and so is a link in the file's place.
  const platform::ResolvedPath file =
      platform::ResolvePath(folder, baseName + suffix, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) {
    throw std::runtime_error("the log file name is not a plain file name");
  }
  return file.path;
}

bool TErrorLog::KeptLinesDescribe(const fs::path& file) const {
  if (FLinesFile.empty() || FLinesFile != file) return false;
  platform::FileStamp now;
  return platform::GetFileStamp(file, now) && now == FLinesStamp;
}

void TErrorLog::KeepLines(const fs::path& file, std::vector<std::string> lines) {
  FLines = std::move(lines);
  FLinesFile = file;
  StampKeptLines();
}

void TErrorLog::StampKeptLines() {
  if (!platform::GetFileStamp(FLinesFile, FLinesStamp)) ForgetLines();
}

void TErrorLog::ForgetLines() {
  FLines.clear();
  FLinesFile.clear();
}

namespace {

std::atomic<TErrorLogWatch> errorLogWatch{nullptr};

}  // namespace

void SetErrorLogWatch(TErrorLogWatch watch) noexcept {
  errorLogWatch.store(watch);
}

void WriteErrorLog(std::string_view text) noexcept {
  try {
    if (const TErrorLogWatch watch = errorLogWatch.load()) watch(text);
    if (!ErrorLog) {
      // Made once and never freed: logging must work until the process ends.
      static TErrorLog log;
      ErrorLog = &log;
    }
    ErrorLog->Write(text);
  } catch (...) {
  }
}

void LogErrorMessage(std::string_view context, const std::exception* e) noexcept {
  if (!e) return;
  try {
    std::string text(context);
    text += ' ';
    text += e->what();
    WriteErrorLog(text);
  } catch (...) {
  }
}
