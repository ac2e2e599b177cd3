#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/message_queue.h"

namespace message_queue_test {

namespace {

TEST(MessageQueueTest, TakesMessagesInTheOrderPosted) {
  platform::MessageQueue queue;
  EXPECT_FALSE(queue.TryTake());
  queue.Post(0x8002);
  queue.Post(0x8001);
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue.TryTake(), 0x8002u);
  EXPECT_EQ(queue.TryTake(), 0x8001u);
  EXPECT_FALSE(queue.TryTake());
}

TEST(MessageQueueTest, AMessageFromAnotherThreadWakesTheTaker) {
  platform::MessageQueue queue;
  std::thread poster([&] { queue.Post(7); });
  // Waits as long as it takes the other thread; no fixed sleep.
  EXPECT_EQ(queue.Take(std::chrono::hours(1)), 7u);
  poster.join();
}

}  // namespace

}  // namespace message_queue_test
