#pragma once
// Assertions that stay active in the product: a broken internal rule raises an error the
// caller can catch and log, naming the unit and the line, instead of corrupting memory.
#include <stdexcept>

class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises EAssertionFailed with "Assertion failure (<unit>, line <n>)" when `condition` is
// false; <unit> is the file name of the caller without folder and extension. (The builtins
// stand in for std::source_location, which Clang 14 cannot use with GCC's library.)
void Assert(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE());
