#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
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

// Names are Big5 or GBK bytes: a lead byte 0x81-0xFE and a trail byte 0x40-0xFE (not 0x7F)
// are one character, and the trail byte is no separator or letter of its own, even when it
// is '\' or 'A'. A '/' or a zero byte is never a trail byte, so neither can hide in a name.
bool StartsDoubleByte(std::string_view text, size_t i) {
  if (i + 1 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (StartsDoubleByte(a, i)) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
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
  std::string part;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\\' || text[i] == '/') {
      if (part == "..") return false;
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else if (StartsDoubleByte(text, i)) {
      part += text.substr(i, 2);
      ++i;
    } else {
      part += text[i];
    }
  }
  return !parts.empty() || text.find_first_not_of("\\/.") == std::string_view::npos;
}

bool IsThere(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// The entries of `folder` other than `part` itself whose names differ from it only in the
// case of ASCII letters, in name order, so that the choice does not depend on the order
// in which the file system lists them.
std::vector<fs::path> CaseVariants(const fs::path& folder, const std::string& part) {
  std::vector<fs::path> found;
  // The system's own listing: a folder can hold thousands of names and only a few match,
  // and a directory iterator makes a whole path of each. Closed on every way out (storing a
  // match can throw).
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (name != part && EqualsNoCase(name, part)) found.push_back(folder / name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The case variants listed while one path is resolved: the search for an existing file and,
// when there is none, the choice of where it would be both ask for the same folders' lists.
class TVariantLists {
 public:
  const std::vector<fs::path>& Of(const fs::path& folder, const std::string& part) {
    for (const Entry& entry : lists_) {
      if (entry.part == part && entry.folder == folder) return entry.variants;
    }
    // A deque: the lists handed out stay where they are while a search adds more.
    lists_.push_back({folder, part, CaseVariants(folder, part)});
    return lists_.back().variants;
  }

 private:
  struct Entry {
    fs::path folder;
    std::string part;
    std::vector<fs::path> variants;
  };
  std::deque<Entry> lists_;
};

// Folders listed at most while one path is searched, so that a folder full of names that
// differ only in case cannot make a search take forever.
constexpr int kSearchBudget = 256;

// Depth first, exact names before case variants: true with the file in `found` when some
// choice of names leads to an existing file or folder.
bool FindExisting(const fs::path& folder, const std::vector<std::string>& parts, size_t index,
                  int& budget, TVariantLists& lists, fs::path& found) {
  const bool last = index + 1 == parts.size();
  const auto leadsThere = [&](const fs::path& candidate) {
    std::error_code ec;
    if (last) {
      if (!fs::exists(candidate, ec)) return false;
      found = candidate;
      return true;
    }
    return fs::is_directory(candidate, ec) &&
           FindExisting(candidate, parts, index + 1, budget, lists, found);
  };
  if (leadsThere(folder / parts[index])) return true;
  if (--budget < 0) return false;
  for (const fs::path& variant : lists.Of(folder, parts[index])) {
    if (leadsThere(variant)) return true;
  }
  return false;
}

// Where a missing path would be: the first name present at each level (the exact one,
// else the first case variant; a dangling link counts as present), then the missing
// components as written.
fs::path PreferredPath(const fs::path& base, const std::vector<std::string>& parts,
                       TVariantLists& lists) {
  fs::path current = base;
  bool present = true;
  for (const auto& part : parts) {
    if (present && !IsThere(current / part)) {
      const std::vector<fs::path>& variants = lists.Of(current, part);
      if (!variants.empty()) {
        current = variants.front();
        continue;
      }
      present = false;
    }
    current /= part;
  }
  return current;
}

// A walk to where a path really leads: `real` (where the walk stands, links followed, a
// dangling one too; what does not exist taken as written) goes on through the components of
// `rest`. False when the links run in a circle (more than 40 on the way).
bool WalkReal(fs::path& real, const fs::path& rest, int& links) {
  std::error_code ec;
  std::deque<fs::path> pending(rest.begin(), rest.end());
  while (!pending.empty()) {
    const fs::path part = std::move(pending.front());
    pending.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      real = real.parent_path();
      continue;
    }
    fs::path next = real / part;
    if (IsLink(next)) {
      if (++links > 40) return false;
      const fs::path target = fs::read_symlink(next, ec);
      if (ec) return false;
      const fs::path targetRest = target.relative_path();
      pending.insert(pending.begin(), targetRest.begin(), targetRest.end());
      if (target.is_absolute()) real = target.root_path();
      continue;
    }
    real = std::move(next);
  }
  return true;
}

// Where `base` and `path`, a path below it, really lead, walking `base` once: the walk of
// `path` passes through `base` first and stands where `base` leads when it has gone through
// its components (a link's target is walked before the next component). Empty when the
// links run in a circle.
std::pair<fs::path, fs::path> RealLocations(const fs::path& base, const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = base.is_absolute() ? base : fs::current_path(ec) / base;
  if (ec) return {};
  int links = 0;
  fs::path realBase = absolute.root_path();
  if (!WalkReal(realBase, absolute.relative_path(), links)) return {};
  fs::path real = realBase;
  if (!WalkReal(real, path.lexically_relative(base), links)) return {};
  return {std::move(realBase), std::move(real)};
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
         folder.end();
}

// Whether any component of `path` below `base` is a link.
bool GoesThroughLink(const fs::path& base, const fs::path& path) {
  fs::path current = base;
  for (const fs::path& part : path.lexically_relative(base)) {
    current /= part;
    if (IsLink(current)) return true;
    if (!IsThere(current)) return false;
  }
  return false;
}

std::string Describe(const std::string& what, const fs::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool LockExclusive(int fd, int how = LOCK_EX) {
  while (::flock(fd, how) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffixLength = 6;
constexpr std::string_view kTemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryOf(const std::string& name, const std::string& fileName) {
  const std::string prefix = fileName + std::string(kTemporaryMark);
  return name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix) &&
         name.find_first_not_of(kTemporaryLetters, prefix.size()) == std::string::npos;
}

// A writer holds its temporary file locked until the file is renamed, so one that nobody
// holds was left by a writer that died before it could finish.
void RemoveStaleTemporaries(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string fileName = file.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!IsTemporaryOf(it->path().filename().string(), fileName) ||
        !it->is_regular_file(typeError) || it->is_symlink(typeError)) {
      continue;
    }
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat now {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && LockExclusive(fd, LOCK_EX | LOCK_NB) &&
        ::lstat(it->path().c_str(), &now) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

// Makes a new temporary file beside `file`, locked against the clean-up above. It is made
// with the user's default permissions, as a file made by an ordinary open would be.
int CreateTemporary(const fs::path& file, fs::path& temp) {
  static std::mutex randomMutex;
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = file.string() + std::string(kTemporaryMark);
    {
      std::lock_guard lock(randomMutex);
      std::uniform_int_distribution<size_t> pick(0, kTemporaryLetters.size() - 1);
      for (size_t i = 0; i < kTemporarySuffixLength; ++i) name += kTemporaryLetters[pick(random)];
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Another writer's clean-up may have taken it between the open and the lock: then it
    // has no name any more, and another one is made.
    struct stat st {};
    if (LockExclusive(fd) && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    temp = name;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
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

ResolvedPath ResolvePath(std::string_view relative, PathAccess access) {
  return ResolvePath(ProgramFolder(), relative, access);
}

ResolvedPath ResolvePath(const fs::path& base, std::string_view relative, PathAccess access) {
  ResolvedPath result;
  std::vector<std::string> parts;
  if (!SplitRelative(relative, parts)) return result;  // refused
  fs::path found;
  int budget = kSearchBudget;
  TVariantLists lists;
  if (parts.empty()) {
    result.status = IsThere(base) ? PathStatus::kFound : PathStatus::kMissing;
    result.path = base;
  } else if (FindExisting(base, parts, 0, budget, lists, found)) {
    result.status = PathStatus::kFound;
    result.path = std::move(found);
  } else {
    result.status = PathStatus::kMissing;
    result.path = PreferredPath(base, parts, lists);
  }
  const auto [realBase, realPath] = RealLocations(base, result.path);
  const bool leaves = !IsWithin(realPath, realBase);
  if (leaves || (access == PathAccess::kWrite && GoesThroughLink(base, result.path))) {
    return {};
  }
  return result;
}

namespace {

// Reads a file from its start up to `most` bytes; `size` receives the file's size.
bool ReadFromStart(const fs::path& file, uint64_t most, std::string& out, uint64_t& size,
                   std::string* error) {
  // Plain POSIX reads: a stream would throw on a read error (a folder, a failing disk)
  // instead of letting us report it.
  auto fail = [&](const char* what) {
    if (error) *error = Describe(what, file);
    return false;
  };
  // Non-blocking, and regular files only: a pipe in a file's place would hold the caller
  // up until a writer came, then feed it without end.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot open");
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int saved = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = saved;
    return fail("cannot read");
  }
  std::string data;
  // Room for the whole file at once: growing the string as it fills copies a large file
  // several times over. (A file that changes meanwhile is still read to its end.) Only up
  // to a bound: a file that claims more, a sparse one say, grows as it is read.
  constexpr uint64_t kMostReserved = uint64_t{256} << 20;
  if (info.st_size > 0) {
    data.reserve(
        static_cast<size_t>(std::min({static_cast<uint64_t>(info.st_size), kMostReserved, most})));
  }
  char buffer[65536];
  while (data.size() < most) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, most - data.size()));
    const ssize_t n = ::read(fd, buffer, want);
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
  // A file read to its end is as long as what came; a longer one as long as it said.
  size = data.size() < most ? data.size() : std::max<uint64_t>(info.st_size, data.size());
  out = std::move(data);
  return true;
}

}  // namespace

bool ReadWholeFile(const fs::path& file, std::string& out, std::string* error) {
  uint64_t size = 0;
  return ReadFromStart(file, UINT64_MAX, out, size, error);
}

bool ReadFileStart(const fs::path& file, size_t most, std::string& out, uint64_t& size,
                   std::string* error) {
  return ReadFromStart(file, most, out, size, error);
}

bool AppendToFile(const fs::path& file, std::string_view bytes, std::string* error) {
  // Non-blocking, so that a pipe in the file's place cannot hold the caller up.
  const int fd = ::open(file.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = Describe("cannot open", file);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  if (!written && error) *error = Describe("cannot write", file);
  if (::close(fd) != 0) {
    if (written && error) *error = Describe("cannot close", file);
    return false;
  }
  return written;
}

bool ReplaceFileTail(const fs::path& file, std::uint64_t offset, std::string_view bytes,
                     std::string* error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Describe("cannot open", file);
    return false;
  }
  const auto at = static_cast<off_t>(offset);
  const bool written = at >= 0 && ::lseek(fd, at, SEEK_SET) == at && WriteAll(fd, bytes) &&
                       ::ftruncate(fd, at + static_cast<off_t>(bytes.size())) == 0;
  if (!written && error) *error = Describe("cannot write", file);
  if (::close(fd) != 0) {
    if (written && error) *error = Describe("cannot close", file);
    return false;
  }
  return written;
}

bool ReplaceFileAtomically(const fs::path& file, std::string_view contents, std::string* error) {
  auto fail = [&](const std::string& what, const fs::path& temp) {
    if (error) *error = Describe(what, file);
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
  };
  RemoveStaleTemporaries(file);
  struct stat old {};
  const bool keepMode = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  fs::path temp;
  const int fd = CreateTemporary(file, temp);
  if (fd < 0) return fail("cannot create a temporary file for", {});
  const auto failOpen = [&](const std::string& what) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail(what, temp);
  };
  if (!WriteAll(fd, contents)) return failOpen("cannot write");
  if (keepMode && ::fchmod(fd, old.st_mode & 07777) != 0) {
    return failOpen("cannot keep the permissions of");
  }
  if (::fsync(fd) != 0) return failOpen("cannot flush");
  // Renamed while still open: the lock that keeps other writers' clean-up away from this
  // temporary file ends with the close, and a writer that came between the two would take
  // it as left behind and remove it. The contents are flushed, so the close loses nothing.
  if (::rename(temp.c_str(), file.c_str()) != 0) return failOpen("cannot replace");
  ::close(fd);
  if (!SyncFolder(file.parent_path())) return fail("cannot flush the folder of", {});
  return true;
}

bool GetFileStamp(const fs::path& file, FileStamp& stamp) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return false;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

FolderLock::FolderLock(const fs::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
  // Without lock support in the file system the folder is used unlocked.
  if (fd_ >= 0) LockExclusive(fd_);
}

FolderLock::~FolderLock() {
  // Closing the folder lets go of the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
