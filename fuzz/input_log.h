#pragma once
// An error log of one input's own under libFuzzer, for the targets whose readers log what
// they refuse: the lines the log keeps and its files go with the input, so that libFuzzer's
// leak check, which runs after every input that ends with more blocks than it began with,
// does not run after each one (a tenth of the speed), and no input meets another's log. The
// replay program checks leaks once at its end: there the process's one log serves, and a
// fresh log per input would only add its folder's making and removal to every input.
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

#ifdef CLIENT_LIBFUZZER
class TInputErrorLog {
 public:
  TInputErrorLog() : previous_(ErrorLog) { ErrorLog = &log_; }
  ~TInputErrorLog() {
    ErrorLog = previous_;
    std::error_code ec;
    std::filesystem::remove_all(platform::ProgramFolder() / "ErrorLog", ec);
  }
  TInputErrorLog(const TInputErrorLog&) = delete;
  TInputErrorLog& operator=(const TInputErrorLog&) = delete;

 private:
  TErrorLog log_;
  TErrorLog* previous_;
};
#else
class TInputErrorLog {
 public:
  // Made and unmade like the libFuzzer one, so that a target declares it the same way.
  TInputErrorLog() {}
  ~TInputErrorLog() {}
};
#endif
