#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_programFolder;
std::string g_title;
bool g_folderSet = false;
bool g_titleSet = false;

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Splits on '\' and '/', dropping empty and "." components. False when the path is
// absolute, names a drive or climbs with "..", or holds a zero byte: the system would end
// the name there, so "..\0" would climb out unseen.
bool SplitRelative(std::string_view text, std::vector<std::string>& parts) {
  if (text.empty() || text.front() == '\\' || text.front() == '/') return false;
  if (text.find('\0') != std::string_view::npos) return false;
  if (text.size() >= 2 && text[1] == ':') return false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return !parts.empty() || text.find_first_not_of("\\/.") == std::string_view::npos;
}

}  // namespace

const fs::path& ProgramFolder() {
  std::lock_guard lock(g_mutex);
  if (!g_folderSet) {
    if (const char* env = std::getenv(kProgramFolderEnv); env && *env) {
      g_programFolder = fs::path(env);
    } else {
      g_programFolder = ExecutablePath().parent_path();
    }
    g_folderSet = true;
  }
  return g_programFolder;
}

void SetProgramFolder(const fs::path& folder) {
  std::lock_guard lock(g_mutex);
  g_programFolder = folder;
  g_folderSet = true;
}

const std::string& ApplicationTitle() {
  std::lock_guard lock(g_mutex);
  if (!g_titleSet) {
    std::string name = ExecutablePath().filename().string();
    g_title = name.substr(0, name.find('.'));
    g_titleSet = true;
  }
  return g_title;
}

void SetApplicationTitle(std::string title) {
  std::lock_guard lock(g_mutex);
  g_title = std::move(title);
  g_titleSet = true;
}

ResolvedPath ResolvePath(std::string_view relative) {
  return ResolvePath(ProgramFolder(), relative);
}

ResolvedPath ResolvePath(const fs::path& base, std::string_view relative) {
  ResolvedPath result;
  std::vector<std::string> parts;
  if (!SplitRelative(relative, parts)) return result;  // refused
  fs::path current = base;
  bool exists = true;
  std::error_code ec;
  for (const auto& part : parts) {
    if (exists) {
      fs::path exact = current / part;
      if (fs::exists(exact, ec)) {
        current = exact;
        continue;
      }
      bool matched = false;
      if (fs::is_directory(current, ec)) {
        for (const auto& entry : fs::directory_iterator(current, ec)) {
          if (EqualsNoCase(entry.path().filename().string(), part)) {
            current = entry.path();
            matched = true;
            break;
          }
        }
      }
      if (matched) continue;
      exists = false;
    }
    current /= part;
  }
  result.status = exists ? PathStatus::kFound : PathStatus::kMissing;
  result.path = current;
  return result;
}

bool ReadWholeFile(const fs::path& file, std::string& out, std::string* error) {
  // Plain POSIX reads: a stream would throw on a read error (a folder, a failing disk)
  // instead of letting us report it.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + file.string() + ": " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open");
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("cannot read");
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(data);
  return true;
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view contents, std::string* error) {
  auto fail = [&](const std::string& what, const fs::path& temp) {
    if (error) *error = what + " " + file.string() + ": " + std::strerror(errno);
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
  };
  fs::path temp = file;
  temp += ".tmp-XXXXXX";
  std::string pattern = temp.string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return fail("cannot create a temporary file for", {});
  temp = pattern;
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("cannot write", temp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush", temp);
  }
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) return fail("cannot close", temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace", temp);
  return true;
}

}  // namespace platform
