#pragma once
// The main thread's queue of private window messages: any thread may post, the main
// thread takes them in order. The frame clock's thread posts its frame messages here.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace platform {

class MessageQueue {
 public:
  void Post(uint32_t message);
  // The oldest message, waiting at most `timeout` for one.
  std::optional<uint32_t> Take(std::chrono::milliseconds timeout);
  // The oldest message when there is one; never waits.
  std::optional<uint32_t> TryTake();
  size_t Size() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable posted_;
  std::deque<uint32_t> messages_;
};

}  // namespace platform
