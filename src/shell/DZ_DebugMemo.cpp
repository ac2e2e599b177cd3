/*
 * Turns raw bytes into printable log text and distributes finished lines. A message line starts
 * with its head, then gets a hex excerpt unless IsSecretMessage claims its codes. Add is the one
 * way into the memo, and AddOnce filters by key before calling it. Escaping happens inside Add and
 * covers standard error and the file, while OnLine and the kept lines receive the text unchanged.
 */
#include "shell/DZ_DebugMemo.h"

#include <cstdio>

#include "net/DZ_Connect.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string HexForLog(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[static_cast<uint8_t>(c) >> 4];
    out += kHex[static_cast<uint8_t>(c) & 15];
  }
  return out;
}

std::string EscapeForLog(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    // The backslash is escaped too, so a literal "\x41" in the input comes out as "\x5Cx41" and
    // cannot be mistaken for an escaped byte.
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string MessageHeadForLog(std::string_view message, bool wholeMajor) {
  std::string head = message.empty() ? std::string("-") : std::to_string(uint8_t(message[0]));
  head += '/';
  head += message.size() < 2 || wholeMajor ? std::string("-") : std::to_string(uint8_t(message[1]));
  head += ' ';
  head += std::to_string(message.size());
  return head;
}

std::string MessageForLog(std::string_view message) {
  constexpr size_t kShownBytes = 16;
  std::string line = MessageHeadForLog(message);
  // A message of one byte is checked with sub-code 0. The bytes 0B 01 41 give "11/1 3: 0B 01 41"
  // when they are not withheld.
  const uint8_t sub = message.size() > 1 ? static_cast<uint8_t>(message[1]) : 0;
  if (!message.empty() && IsSecretMessage(static_cast<uint8_t>(message[0]), sub)) {
    return line + ": (withheld)";
  }
  line += ':';
  if (!message.empty()) line += ' ' + HexForLog(message.substr(0, kShownBytes));
  if (message.size() > kShownBytes) line += " ..";
  return line;
}

void TDebugMemo::Add(std::string line) {
  const std::string safe = EscapeForLog(line);
  if (echo_) std::fprintf(stderr, "%s\n", safe.c_str());
  if (file_.is_open()) file_ << safe << '\n' << std::flush;
  if (OnLine) OnLine(line);
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) lines_.pop_front();
}

bool TDebugMemo::AddOnce(std::string key, std::string line) {
  // Clear leaves the keys alone, so a note said once stays said after the panel is emptied.
  if (!onceKeys_.insert(std::move(key)).second) return false;
  Add(std::move(line));
  return true;
}

void TDebugMemo::Clear() {
  lines_.clear();
}

bool TDebugMemo::SetLogFile(const std::filesystem::path& file) {
  file_.close();
  if (file.empty()) return true;
  file_.open(file, std::ios::binary | std::ios::app);
  return file_.is_open();
}
