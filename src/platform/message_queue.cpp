/*
 * Passes messages between threads through a deque under one mutex, with two ways to wait: a
 * condition variable for Take and an eventfd for a loop that polls. Both the deque and the
 * descriptor change under the lock, so that they agree.
 */
#include "platform/message_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

MessageQueue::MessageQueue() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MessageQueue::~MessageQueue() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

void MessageQueue::Post(uint32_t message) {
  {
    std::lock_guard guard(lock_);
    // The descriptor is readable from the first message to the last one taken.
    if (messages_.empty() && wakeFd_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
    messages_.push_back(message);
  }
  posted_.notify_one();
}

std::optional<uint32_t> MessageQueue::Take(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  // The predicate is tested before waiting and after each wake, so a zero timeout just looks, and
  // a spurious wake returns nothing early.
  if (!posted_.wait_for(guard, timeout, [this] { return !messages_.empty(); })) {
    return std::nullopt;
  }
  const uint32_t message = messages_.front();
  messages_.pop_front();
  if (messages_.empty() && wakeFd_ >= 0) {
    // One read sets the eventfd's counter back to zero, which ends its readiness.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
  }
  return message;
}

std::optional<uint32_t> MessageQueue::TryTake() {
  return Take(std::chrono::milliseconds(0));
}

size_t MessageQueue::Size() const {
  std::lock_guard guard(lock_);
  return messages_.size();
}

}  // namespace platform
