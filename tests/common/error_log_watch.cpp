#include "common/error_log_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace testing_support {

namespace {

constexpr std::string_view kMissingBuilder = "SedMessage: no builder for request ";

std::atomic<int> missingBuilderAllowed{0};

}  // namespace

void FailOnFaultLines(std::string_view text) {
  if (text.starts_with(kMissingBuilder) && missingBuilderAllowed.load() == 0) {
    ADD_FAILURE() << "a request was dropped: " << std::string(text)
                  << " (register its builder, or mark it in WaitingRequests with what it "
                     "waits for)";
  }
}

ScopedMissingBuilderAllowed::ScopedMissingBuilderAllowed() {
  ++missingBuilderAllowed;
}

ScopedMissingBuilderAllowed::~ScopedMissingBuilderAllowed() {
  --missingBuilderAllowed;
}

}  // namespace testing_support
