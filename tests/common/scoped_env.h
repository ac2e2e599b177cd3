#pragma once
// Sets (or, with nullptr, removes) an environment variable for a test's lifetime and
// puts the old value back afterwards.
#include <optional>
#include <string>

namespace testing_support {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  // An empty optional removes the variable.
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Removes every setting the program reads from the environment (the CLIENT_* variables and
// the locale variables behind the system locale), so that what a developer or a CI machine
// exported cannot steer the code under test. The test main calls it before any test runs;
// a test that needs a setting sets it with ScopedEnv. The variables that steer the tests
// themselves (kTestControls) stay.
void ClearProgramSettings();

inline constexpr const char* kTestControls[] = {
    "CLIENT_UPDATE_GOLDEN",      // 1: the golden pictures (font, frames) are written anew
    "CLIENT_WINDOW_TEST_CHILD",  // set in the child process of the window test
    "CLIENT_SAMPLE_COPIES",      // where the road tests share one written sample folder
};

}  // namespace testing_support
