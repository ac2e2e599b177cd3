/*
 * Turns an error log line about a missing request builder into a test failure. The line passes if
 * a scope object currently allows such drops or if the request it names is on the waiting list;
 * lines with another beginning are ignored.
 */
#include "common/error_log_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <span>
#include <string>

#include "app/SeamCensus.h"

namespace testing_support {

namespace {

constexpr std::string_view kMissingBuilder = "SedMessage: no builder for request ";

std::atomic<int> missingBuilderAllowed{0};

// Whether the line names a request marked waiting (its feature is still to come).
bool NamesAWaitingRequest(std::string_view text) {
  int major = -1;
  int sub = -1;
  // The cut stays within the text because FailOnFaultLines tests the prefix first. The copy gives
  // sscanf the terminating zero that a string_view lacks.
  const std::string code(text.substr(kMissingBuilder.size()));
  if (std::sscanf(code.c_str(), "%d/%d", &major, &sub) != 2) return false;
  const std::span<const TWaitingRequest> waiting = WaitingRequests();
  return std::any_of(waiting.begin(), waiting.end(),
                     [&](const TWaitingRequest& w) { return w.Major == major && w.Sub == sub; });
}

}  // namespace

void FailOnFaultLines(std::string_view text) {
  if (text.starts_with(kMissingBuilder) && missingBuilderAllowed.load() == 0 &&
      !NamesAWaitingRequest(text)) {
    ADD_FAILURE() << "a request was dropped: " << std::string(text)
                  << " (register its builder, or mark it in WaitingRequests with what it "
                     "waits for)";
  }
}

ScopedMissingBuilderAllowed::ScopedMissingBuilderAllowed() {
  // A count and not a flag, so nested scopes work.
  ++missingBuilderAllowed;
}

ScopedMissingBuilderAllowed::~ScopedMissingBuilderAllowed() {
  --missingBuilderAllowed;
}

}  // namespace testing_support
