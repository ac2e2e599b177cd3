#include "shell/DZ_DebugMemo.h"

#include <cstdio>

#include "net/DZ_Connect.h"

std::string EscapeForLog(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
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

std::string MessageForLog(uint8_t major, std::string_view message) {
  if (IsSecretMajor(major)) {
    std::string withheld = std::to_string(message.size());
    withheld.insert(0, 1, '(');
    withheld += " bytes withheld)";
    return withheld;
  }
  return std::string(message);
}

void TDebugMemo::Add(std::string line) {
  const std::string safe = EscapeForLog(line);
  if (echo_) std::fprintf(stderr, "%s\n", safe.c_str());
  if (file_.is_open()) file_ << safe << '\n' << std::flush;
  if (OnLine) OnLine(line);
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) lines_.pop_front();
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
