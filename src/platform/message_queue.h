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
  MessageQueue();
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  void Post(uint32_t message);
  // The oldest message, waiting at most `timeout` for one.
  std::optional<uint32_t> Take(std::chrono::milliseconds timeout);
  // The oldest message when there is one; never waits.
  std::optional<uint32_t> TryTake();
  size_t Size() const;
  // A descriptor that is readable while a message waits, so that a loop can sleep on it
  // beside its other descriptors (poll); -1 when the system gave none.
  int WakeFd() const { return wakeFd_; }

 private:
  mutable std::mutex lock_;
  std::condition_variable posted_;
  std::deque<uint32_t> messages_;
  int wakeFd_ = -1;
};

}  // namespace platform
