// The demo server's events: a click on the sample town's elder plays its talk line, the
// request for the next step asks its question; OK brings points and the timed event, and the
// next request ends the event; Cancel ends it at once; a click on another event NPC ends its
// event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_answers_fixture.h"
#include "eventwriters/sample_elder.h"
#include "peer/DemoScript.h"

namespace demo_event_test {

namespace {

using testing_support::DemoAnswersTest;
using testing_support::HexBytes;

class DemoEventTest : public DemoAnswersTest {
 protected:
  DemoEventTest() : DemoAnswersTest(20) {}
};

TEST_F(DemoEventTest, TheEldersLineAndQuestion) {
  const std::string elder("\x14\x01\x01\x00", 4);
  const std::string next("\x14\x06", 2);
  const std::string question =
      peer::EventQuestionStep(eventwriters::kSampleElderNpc, eventwriters::kSampleElderMenu);
  EXPECT_EQ(Answers({elder, next, HexBytes("14 09 14"), next}),
            (std::vector<std::string>{
                HexBytes("14 07"),
                peer::EventTalkStep(eventwriters::kSampleElderNpc, eventwriters::kSampleElderTalk),
                question, HexBytes("14 16 05"), HexBytes("14 2E 0100"), HexBytes("14 08")}));
  // The steps: kind 1 (talk), sub-kind 3 (an NPC speaks), the elder, option 2, its talk id;
  // kind 6 (a question), option 1 (waits for the answer), its menu.
  EXPECT_EQ(peer::EventTalkStep(1, 1), HexBytes("14 01 00 0000 01 01 03 0100 02 00000000 0100 00"));
  EXPECT_EQ(question, HexBytes("14 06 00 0000 01 06 03 0100 01 00000000 0200 00"));
}

TEST_F(DemoEventTest, CancelEndsTheEldersEvent) {
  EXPECT_EQ(Answers({std::string("\x14\x01\x01\x00", 4), std::string("\x14\x06", 2),
                     HexBytes("14 09 15")})
                .back(),
            HexBytes("14 08"));
}

TEST_F(DemoEventTest, AnotherNpcsEventEndsAtOnce) {
  EXPECT_EQ(Answers({std::string("\x14\x01\x02\x00", 4)}),
            std::vector<std::string>{HexBytes("14 08")});
}

}  // namespace

}  // namespace demo_event_test
