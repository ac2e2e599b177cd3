// The tips window's two text files from arbitrary bytes: the input is cut in two at its first
// zero byte (topics, then texts), and every topic's lines are asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quests/jo_OnLineTip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = bytes.find('\0');
  const std::string_view topics = bytes.substr(0, cut);
  const std::string_view texts =
      cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
  TTipBook book;
  book.Parse(topics, texts);
  if (book.Starts.size() != book.Titles.size()) __builtin_trap();
  for (int t = -1; t <= static_cast<int>(book.Starts.size()); ++t) {
    if (book.TopicLines(t).size() > book.Lines.size()) __builtin_trap();
  }
  return 0;
}
