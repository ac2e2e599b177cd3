#include <gtest/gtest.h>
#include <poll.h>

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

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

// A loop that sleeps on the descriptor wakes for the first message and sleeps again once the
// last one is taken.
TEST(MessageQueueTest, TheWakeDescriptorIsReadableWhileAMessageWaits) {
  platform::MessageQueue queue;
  ASSERT_GE(queue.WakeFd(), 0);
  EXPECT_FALSE(Readable(queue.WakeFd()));
  queue.Post(1);
  queue.Post(2);
  EXPECT_TRUE(Readable(queue.WakeFd()));
  EXPECT_EQ(queue.TryTake(), 1u);
  EXPECT_TRUE(Readable(queue.WakeFd()));
  EXPECT_EQ(queue.Take(std::chrono::milliseconds(0)), 2u);
  EXPECT_FALSE(Readable(queue.WakeFd()));
  queue.Post(3);
  EXPECT_TRUE(Readable(queue.WakeFd()));
}

}  // namespace

}  // namespace message_queue_test
