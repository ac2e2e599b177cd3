#pragma once
// Assertions that stay active in the product: a broken internal rule raises an error the
// caller can catch and log, naming the unit and the line, instead of corrupting memory.
#include <source_location>
#include <stdexcept>

class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises EAssertionFailed with "Assertion failure (<unit>, line <n>)" when `condition` is
// false; <unit> is the file name of the caller without folder and extension.
void Assert(bool condition, std::source_location where = std::source_location::current());
