#pragma once
// The program folder, the application title, and the one way the client turns the
// Windows-style relative paths of its data and settings (`Data\Item.Dat`, any case) into
// real files below the program folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Environment variable that points the program folder somewhere other than the
// executable's folder (the command line is reserved for the game's own parameters).
inline constexpr const char* kProgramFolderEnv = "CLIENT_PROGRAM_DIR";

// The program folder: $CLIENT_PROGRAM_DIR when set, else the executable's folder.
const std::filesystem::path& ProgramFolder();
// Tests and the start-up sequence may point it elsewhere.
void SetProgramFolder(const std::filesystem::path& folder);

// The application title: the executable's file name without its folder and without the
// part from its first dot on.
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

enum class PathStatus {
  kFound,    // the file or folder exists; `path` is it
  kMissing,  // nothing there; `path` is where it would be created
  kRefused,  // the path would leave the program folder, or is empty
};

// What a resolved path is for. A read may go through links below the program folder as
// long as it really stays inside; a write (the client's own files: logs, settings) never
// goes through a link at all, so it cannot land anywhere else.
enum class PathAccess { kRead, kWrite };

struct ResolvedPath {
  PathStatus status = PathStatus::kRefused;
  std::filesystem::path path;
  bool found() const { return status == PathStatus::kFound; }
};

// Resolves a relative path written with '\' or '/' (repeated separators allowed) against
// the program folder. Names are Big5 or GBK bytes: a double-byte character is never split,
// also when its second byte is '\'. Each component is matched by its exact name first,
// then by the names that differ from it only in the case of ASCII letters, in name order;
// when a file is not found through the first match, the other matches are searched before
// it counts as missing. Refused: absolute paths, drive letters, '..', zero bytes, a path
// whose real location (every link followed, a dangling one too) leaves the base folder,
// and for writing any path that goes through a link below it. For a path that does not
// exist, `path` keeps the existing folders' real names and the missing components as
// written, so a writer can create it.
ResolvedPath ResolvePath(std::string_view relative, PathAccess access = PathAccess::kRead);
ResolvedPath ResolvePath(const std::filesystem::path& base, std::string_view relative,
                         PathAccess access = PathAccess::kRead);

// Reads a whole file; false with a reason in `error` when it cannot.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out,
                   std::string* error = nullptr);
// Reads at most the first `most` bytes of a file (all of a shorter one), for a reader that
// needs only a header; `size` receives the file's whole size. Fails as ReadWholeFile does.
bool ReadFileStart(const std::filesystem::path& file, size_t most, std::string& out,
                   std::uint64_t& size, std::string* error = nullptr);

// Appends `bytes` with one write, so that lines of several clients sharing a file never
// mix. The file is made when missing (with the user's default permissions); a link in its
// place is not followed and fails.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes,
                  std::string* error = nullptr);

// Writes `bytes` at `offset` of an existing file and ends the file after them: a file's last
// line rewritten without rewriting the rest. A link in the file's place is not followed and
// fails; so does a missing file.
bool ReplaceFileTail(const std::filesystem::path& file, std::uint64_t offset,
                     std::string_view bytes, std::string* error = nullptr);

// Replaces `file` with `contents` so that a crash or a failed write never leaves half a
// file: writes a temporary file beside it, flushes it to disk, renames it over the old
// one and flushes the folder. The file keeps its permissions; a new file (or one that was
// a link, which is replaced, never followed) gets the user's default. Temporary files of
// the same name that a writer left behind when it died are removed first. On failure the
// old file is left whole and the temporary file removed, except when only the flush of
// the folder fails: the new contents are then in place but may not survive a crash.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents,
                           std::string* error = nullptr);

// Which file a path names and how it looks (size, last change), without following a
// link. Two equal stamps taken at different times mean that the file was neither
// written nor replaced in between.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
bool GetFileStamp(const std::filesystem::path& file, FileStamp& stamp);

// An advisory lock on a folder, shared by every process that locks the same folder this
// way: held from construction until destruction, waiting while another holds it. Where
// the file system has no such locks, nothing is held.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // False when the folder could not be opened: it is missing, or a link.
  bool opened() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
