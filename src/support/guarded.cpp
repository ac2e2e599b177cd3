/*
 * Turns the exception being handled into one error-log line and swallows a second failure on the
 * way.
 */
#include "support/guarded.h"

#include <exception>
#include <string>

#include "support/UG_StaticErrorLogProcess.h"

void LogCaughtException(std::string_view where) noexcept {
  try {
    std::string text(where);
    text += ": ";
    // The pointer is null outside a catch block; rethrowing it lets the handlers below tell a
    // std::exception from other types.
    if (const std::exception_ptr caught = std::current_exception()) {
      try {
        std::rethrow_exception(caught);
      } catch (const std::exception& e) {
        text += e.what();
      } catch (...) {
        text += "unknown exception";
      }
    } else {
      text += "no exception";
    }
    WriteErrorLog(text);
  } catch (...) {
    // Logging never fails towards its caller; the line is lost.
  }
}
