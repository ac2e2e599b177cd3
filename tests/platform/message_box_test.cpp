/*
 * Checks who gets the text of a plain message box when there is no answerer, when recorders are
 * nested, and when an answerer replaces itself. The answerer is shared by the whole process, so
 * each test puts back the one it found.
 */
#include "platform/message_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_box_recorder.h"

namespace message_box_test {

namespace {

TEST(MessageBoxTest, WithoutAnAnswererTheBoxIsAnsweredAtOnce) {
  testing_support::MessageBoxRecorder recorder;
  platform::PlainMessageAnswerer previous = platform::SetPlainMessageAnswerer({});
  // Returns: the box is answered, and the text went to nobody.
  platform::ShowPlainMessage("nobody sees this");
  // Setting an answerer returns the one it replaces. This both shows that the empty one was in
  // place and gives the recorder its turn again.
  EXPECT_FALSE(platform::SetPlainMessageAnswerer(std::move(previous)))
      << "the empty answerer was the one in place";
  EXPECT_TRUE(recorder.texts.empty());
  platform::ShowPlainMessage("seen");
  EXPECT_EQ(recorder.texts, std::vector<std::string>{"seen"});
}

TEST(MessageBoxTest, RecordersNestAndPutTheOldAnswererBack) {
  testing_support::MessageBoxRecorder outer;
  platform::ShowPlainMessage("one");
  {
    testing_support::MessageBoxRecorder inner;
    // The explicit length keeps the zero byte and what follows it.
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
    // This replaces the function now running, which must stay usable until it returns.
    platform::SetPlainMessageAnswerer(
        [&](std::string_view later) { seen.push_back("2:" + std::string(later)); });
  });
  platform::ShowPlainMessage("a");
  platform::ShowPlainMessage("b");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "2:b"}));
  // Both lambdas refer to `seen`, so they must go before it does.
  platform::SetPlainMessageAnswerer(std::move(previous));
}

}  // namespace

}  // namespace message_box_test
