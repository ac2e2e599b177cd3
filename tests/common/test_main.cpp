// The main of every test program. What a test runs on comes from here, not from the machine:
// the program's environment settings are cleared, and the clock is a fake one that stands
// still until a test moves it (a test that needs time to pass installs a clock of its own).
#include <gtest/gtest.h>

#include "common/scoped_env.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::ClearProgramSettings();
  platform::FakeClock standing;
  platform::ScopedClock installed(standing);
  return RUN_ALL_TESTS();
}
