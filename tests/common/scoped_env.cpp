/*
 * Changes environment variables for one scope, or clears the program's settings altogether. The
 * environment belongs to the whole process, so nested ScopedEnv objects on one name must end in
 * reverse order to restore it.
 */
#include "common/scoped_env.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace testing_support {

namespace {
void Put(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

bool IsProgramSetting(std::string_view name) {
  // Checked first, because the test controls also start with CLIENT_ and would match below.
  if (std::find(std::begin(kTestControls), std::end(kTestControls), name) !=
      std::end(kTestControls)) {
    return false;
  }
  return name.starts_with("CLIENT_") || name == "LC_ALL" || name == "LC_CTYPE" || name == "LANG";
}
}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is copied before Put, which may invalidate getenv's pointer. An unset variable
  // leaves old_ empty, so the destructor removes it again.
  if (const char* old = std::getenv(name)) old_ = old;
  Put(name_, value);
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value)
    : ScopedEnv(name, value ? value->c_str() : nullptr) {}

ScopedEnv::~ScopedEnv() {
  Put(name_, old_ ? old_->c_str() : nullptr);
}

void ClearProgramSettings() {
  // Names first: unsetenv changes environ under the loop.
  std::vector<std::string> names;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view pair(*entry);
    const std::string_view name = pair.substr(0, pair.find('='));
    if (IsProgramSetting(name)) names.emplace_back(name);
  }
  for (const std::string& name : names) unsetenv(name.c_str());
}

}  // namespace testing_support
