#pragma once
// Gives a global (a single-instance pointer, a flag, a table) a value for the life of a
// scope and puts the old value back however the scope ends: a failed ASSERT returns early,
// and a global left pointing at a test's local object would dangle into the next test of
// the same process.
#include <type_traits>
#include <utility>

namespace testing_support {

template <typename T>
class ScopedGlobal {
 public:
  // Keeps the current value, to be put back at the end of the scope.
  explicit ScopedGlobal(T& global) : global_(global), old_(global) {}
  // Sets `value` now; the type comes from the global alone, so `&derived` fits a base pointer.
  ScopedGlobal(T& global, std::type_identity_t<T> value)
      : global_(global), old_(std::exchange(global, std::move(value))) {}
  ~ScopedGlobal() { Restore(); }
  ScopedGlobal(const ScopedGlobal&) = delete;
  ScopedGlobal& operator=(const ScopedGlobal&) = delete;

  // Puts the old value back now, for a test that goes on without the global; the end of the
  // scope then leaves the global alone.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    global_ = std::move(old_);
  }

 private:
  T& global_;
  T old_;
  bool restored_ = false;
};

}  // namespace testing_support
