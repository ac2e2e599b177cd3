#include "platform/message_queue.h"

namespace platform {

void MessageQueue::Post(uint32_t message) {
  {
    std::lock_guard guard(lock_);
    messages_.push_back(message);
  }
  posted_.notify_one();
}

std::optional<uint32_t> MessageQueue::Take(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  if (!posted_.wait_for(guard, timeout, [this] { return !messages_.empty(); })) {
    return std::nullopt;
  }
  const uint32_t message = messages_.front();
  messages_.pop_front();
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
