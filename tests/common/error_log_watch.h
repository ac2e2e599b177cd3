#pragma once
// The test programs fail a test in which the program asks for a request that has no builder:
// the connection drops such a request, and a request dropped is a fault, not a quiet no-op.
// A request marked waiting (WaitingRequests: its feature is still to come) is a known drop.
// The test main installs the watch; a test that shows the drop on purpose holds a
// ScopedMissingBuilderAllowed while it does.
#include <string_view>

namespace testing_support {

// The watch the test main gives the error log.
void FailOnFaultLines(std::string_view text);

class ScopedMissingBuilderAllowed {
 public:
  ScopedMissingBuilderAllowed();
  ~ScopedMissingBuilderAllowed();
  ScopedMissingBuilderAllowed(const ScopedMissingBuilderAllowed&) = delete;
  ScopedMissingBuilderAllowed& operator=(const ScopedMissingBuilderAllowed&) = delete;
};

}  // namespace testing_support
