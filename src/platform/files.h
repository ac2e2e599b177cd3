#pragma once
// The program folder, the application title, and the one way the client turns the
// Windows-style relative paths of its data and settings (`Data\Item.Dat`, any case) into
// real files below the program folder.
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

struct ResolvedPath {
  PathStatus status = PathStatus::kRefused;
  std::filesystem::path path;
  bool found() const { return status == PathStatus::kFound; }
};

// Resolves a relative path written with '\' or '/' (repeated separators allowed) against
// the program folder, matching every component case-insensitively (ASCII letters) when
// there is no exact match. Absolute paths, drive letters, '..' and zero bytes are refused. For a
// path that does not exist, `path` keeps the existing folders' real names and the missing
// components as written, so a writer can create it.
ResolvedPath ResolvePath(std::string_view relative);
ResolvedPath ResolvePath(const std::filesystem::path& base, std::string_view relative);

// Reads a whole file; false with a reason in `error` when it cannot.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out,
                   std::string* error = nullptr);

// Replaces `file` with `contents` so that a crash or a failed write never leaves half a
// file: writes a temporary file beside it, flushes it to disk and renames it over the
// old one. On failure the old file is left whole and the temporary file removed.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents,
                           std::string* error = nullptr);

}  // namespace platform
