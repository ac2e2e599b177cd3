/*
 * Turns command-line numbers and settings files into checked values for the start-up code. Each
 * function stands alone and keeps no state; a caller typically reads a file, splits it with
 * TextLines and picks lines with LineOrEmpty. Failures come back as false or an empty string, not
 * as exceptions of their own.
 */
#include "shell/DZ_StartupText.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

bool ParseStartupNumber(std::string_view text, int32_t& value) {
  // std::from_chars accepts a minus but no plus, so "+7" is parsed as "7"; a lone "+" is left
  // empty and fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" stops at the 'a' and is refused, though `value` already holds 12 by then.
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final LF adds no empty line: "a\r\n\nb\n" gives "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string LineOrEmpty(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string();
}

bool ReadSettingsFile(std::string_view name, std::string& text, uint64_t maxBytes) {
  const platform::ResolvedPath resolved = platform::ResolvePath(name);
  if (!resolved.found()) return false;
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(resolved.path, sizeError);
  // When the size cannot be determined, the read below decides and logs its own error.
  if (!sizeError && size > maxBytes) {
    WriteErrorLog(std::string(name) + ": the file is too large");
    return false;
  }
  std::string error;
  if (platform::ReadWholeFile(resolved.path, text, &error)) return true;
  WriteErrorLog(std::string(name) + ": " + error);
  return false;
}
