#include "platform/message_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_box_recorder.h"

namespace {

TEST(MessageBoxTest, WithoutAnAnswererTheBoxIsAnsweredAtOnce) {
  platform::PlainMessageAnswerer previous = platform::SetPlainMessageAnswerer({});
  platform::ShowPlainMessage("nobody sees this");
  platform::SetPlainMessageAnswerer(std::move(previous));
}

TEST(MessageBoxTest, RecordersNestAndPutTheOldAnswererBack) {
  testing_support::MessageBoxRecorder outer;
  platform::ShowPlainMessage("one");
  {
    testing_support::MessageBoxRecorder inner;
    platform::ShowPlainMessage(std::string("t\0wo", 4));
    EXPECT_EQ(inner.texts, std::vector<std::string>{std::string("t\0wo", 4)});
  }
  platform::ShowPlainMessage("three");
  EXPECT_EQ(outer.texts, (std::vector<std::string>{"one", "three"}));
}

TEST(MessageBoxTest, AnAnswererMayInstallAnotherWhileItRuns) {
  std::vector<std::string> seen;
  platform::PlainMessageAnswerer previous;
  previous = platform::SetPlainMessageAnswerer([&](std::string_view text) {
    seen.emplace_back(text);
    platform::SetPlainMessageAnswerer(
        [&](std::string_view later) { seen.push_back("2:" + std::string(later)); });
  });
  platform::ShowPlainMessage("a");
  platform::ShowPlainMessage("b");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "2:b"}));
  platform::SetPlainMessageAnswerer(std::move(previous));
}

}  // namespace
