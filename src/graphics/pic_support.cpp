/*
 * Passes log lines to a replaceable sink under one mutex, and offers stateless helpers for
 * comparing names, cutting extensions and resolving paths.
 */
#include "graphics/pic_support.h"

#include <mutex>

#include "platform/files.h"
#include "support/big5_literal.h"

namespace {

std::mutex g_sinkMutex;
PicLogSink g_sink;

}  // namespace

void SetPicLogSink(PicLogSink sink) {
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(sink);
}

void PicLog(const std::string& line) {
  // The mutex is held during the call and is not recursive, so a sink must not log or set a sink
  // itself.
  std::lock_guard lock(g_sinkMutex);
  if (g_sink) g_sink(line);
}

namespace pic {

const std::string_view kTextFileNotFound = "找不到檔案:"_b5;
const std::string_view kTextNotThere = " 不存在"_b5;

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string_view Extension(std::string_view path) {
  // A separator ends the search too: "a.b\c" stops at the backslash and yields "".
  size_t dot = path.find_last_of(".\\/");
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  return path.substr(dot);
}

std::filesystem::path FindGameFile(std::string_view path) {
  platform::ResolvedPath resolved = platform::ResolvePath(path);
  if (!resolved.found()) return {};
  std::error_code ec;
  // The error_code form answers false instead of throwing when the file cannot be examined; a
  // folder is refused as well.
  if (!std::filesystem::is_regular_file(resolved.path, ec)) return {};
  return resolved.path;
}

}  // namespace pic
