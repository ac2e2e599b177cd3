#pragma once
// The one way a caught exception is let go: a routine that must not fail towards its caller
// (a sound, a window's frame step, a notice) ends where it failed and leaves one error-log
// line saying where and what.
#include <string_view>
#include <utility>

// Inside a catch block: writes "<where>: <what>" for the exception being handled ("unknown
// exception" for one that is no std::exception) to the error log.
void LogCaughtException(std::string_view where) noexcept;

// Runs `work`; an exception it raises ends it there with one error-log line. True when it
// ran to its end.
template <typename Work>
bool Guarded(std::string_view where, Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (...) {
    LogCaughtException(where);
    return false;
  }
}
