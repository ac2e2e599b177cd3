#pragma once
// The developer's debug memo: connection and dispatch lines the player never sees. Lines
// are kept for an in-game panel and written to a log file and standard error; bytes that
// are not printable ASCII are written as \xNN so server bytes cannot drive a terminal.
// Lines carrying message bytes are made with MessageForLog, which shows only the head of a
// message and withholds the bytes of password-carrying messages.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>

class TDebugMemo {
 public:
  static constexpr size_t kMaxLines = 500;

  void Add(std::string line);
  // Adds `line` only the first time `key` is given: a note that would repeat with every
  // message of its kind is said once. Answers whether the line was added.
  bool AddOnce(std::string key, std::string line);
  // Clears the shown lines; the log file keeps everything.
  void Clear();
  const std::deque<std::string>& Lines() const { return lines_; }

  // Appends every later line to `file`; an empty path stops writing a file.
  bool SetLogFile(const std::filesystem::path& file);
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  // Called with each new line (the in-game panel).
  std::function<void(const std::string&)> OnLine;

 private:
  std::deque<std::string> lines_;
  std::set<std::string> onceKeys_;
  std::ofstream file_;
  bool echo_ = true;
};

// A received message (major first) for a log line, bounded whatever its size:
// "<major>/<sub-code> <length>", the sub-code "-" when the message has none or its major
// carries none (`wholeMajor`: the byte after the major is already a field) ...
std::string MessageHeadForLog(std::string_view message, bool wholeMajor = false);
// ... and then ": " and its first bytes in hex, which a password-carrying major withholds.
std::string MessageForLog(std::string_view message);
// Bytes made safe for a terminal or a text file.
std::string EscapeForLog(std::string_view bytes);
// Bytes in hex, upper case, one blank between bytes ("0B 01 41").
std::string HexForLog(std::string_view bytes);
