#pragma once
// The MP3 player's play-list file, mp3s\Winamp.bm: a text of line pairs, a file's path and
// then the name the list shows for it. The window only reads it.
#include <string>
#include <string_view>
#include <vector>

struct TPlayListEntry {
  std::string Path;
  std::string Name;
};

// The pairs in file order. Lines end in CR LF or LF; a last path without its name line
// counts as a pair with an empty name; a pair with an empty path is left out.
std::vector<TPlayListEntry> ParsePlayList(std::string_view text);
