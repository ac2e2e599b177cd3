#include "common/scoped_env.h"

#include <cstdlib>

namespace testing_support {

namespace {
void Put(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}
}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  Put(name_, value);
}

ScopedEnv::~ScopedEnv() {
  Put(name_, old_ ? old_->c_str() : nullptr);
}

}  // namespace testing_support
