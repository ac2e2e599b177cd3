/*
 * Splits a play-list text into lines, then pairs them by position into paths and names.
 */
#include "sound/Mp3PlayList.h"

std::vector<TPlayListEntry> ParsePlayList(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines are kept: dropping one would shift every later pair.
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  std::vector<TPlayListEntry> entries;
  for (size_t i = 0; i < lines.size(); i += 2) {
    if (lines[i].empty()) continue;
    entries.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
  }
  return entries;
}
