// The demo server's events: a click on the sample town's elder plays its talk line, the
// request for the next step ends the event, a click on another event NPC ends its event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_answers_fixture.h"
#include "eventwriters/sample_elder.h"
#include "peer/DemoScript.h"

namespace {

using testing_support::DemoAnswersTest;
using testing_support::HexBytes;

class DemoEventTest : public DemoAnswersTest {
 protected:
  DemoEventTest() : DemoAnswersTest(20) {}
};

TEST_F(DemoEventTest, TheEldersTalkIsOneLineAndTheNextStepEndsIt) {
  const std::string elder("\x14\x01\x01\x00", 4);
  const std::string next("\x14\x06", 2);
  EXPECT_EQ(Answers({elder, next}),
            (std::vector<std::string>{
                HexBytes("14 07"),
                peer::EventTalkStep(eventwriters::kSampleElderNpc, eventwriters::kSampleElderTalk),
                HexBytes("14 08")}));
  // The step: kind 1 (talk), sub-kind 3 (an NPC speaks), the elder, its talk id.
  EXPECT_EQ(peer::EventTalkStep(1, 1), HexBytes("14 01 00 0000 01 01 03 0100 01 00000000 0100 00"));
}

TEST_F(DemoEventTest, AnotherNpcsEventEndsAtOnce) {
  EXPECT_EQ(Answers({std::string("\x14\x01\x02\x00", 4)}),
            std::vector<std::string>{HexBytes("14 08")});
}

}  // namespace
