/*
 * Turns a failed condition into an exception whose text names the calling unit and line.
 */
#include "support/assertion.h"

#include <string>
#include <string_view>

void Assert(bool condition, const char* file, int line) {
  if (condition) return;
  std::string_view unit = file;
  if (const auto slash = unit.find_last_of("/\\"); slash != std::string_view::npos) {
    unit.remove_prefix(slash + 1);
  }
  // Cuts at the first dot, so "a.b.cpp" gives "a"; a name without one stays whole.
  unit = unit.substr(0, unit.find('.'));
  throw EAssertionFailed("Assertion failure (" + std::string(unit) + ", line " +
                         std::to_string(line) + ")");
}
