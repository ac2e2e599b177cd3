// The fight's requests byte for byte, as the message builder hands them to the send queue.
#include <gtest/gtest.h>

#include "fight_fixture.h"

namespace testing_support {
namespace {

struct TRequestCase {
  const char* name;
  uint8_t major;
  uint8_t sub;
  std::string expected;
};

TEST_F(FightTest, RequestsCarryTheChoiceTheTargetAndNothingElse) {
  const TRequestCase cases[] = {
      {"win", 11, 0, std::string("\x0B\x00\x01", 3)},
      {"escape", 11, 1, std::string("\x0B\x01\x03", 3)},
      {"challenge an NPC", 11, 2, std::string("\x0B\x02\x03\xE1\x2E\x00\x00\x04\x00", 9)},
      {"watch", 11, 3, std::string("\x0B\x03\xC1\x27\x09\x00\x00\x00", 8)},
      {"test fight", 11, 250, std::string("\x0B\xFA", 2)},
      {"recall the pet", 19, 2, std::string("\x13\x02", 2)},
  };
  ScopedGlobal<TFightForm1> form(FightForm1);
  for (const TRequestCase& c : cases) {
    sent.clear();
    FightForm1.Choice = c.sub == 0 ? 1 : 3;
    if (c.sub == 2) {
      manage.RequestKind = 3;
      manage.RequestTargetId = kWolf;
      manage.RequestSceneIndex = 4;
    } else {
      manage.RequestTargetId = 600001;
      manage.RequestSceneIndex = 0;
    }
    connect.SedMessage(c.major, c.sub, 0);
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0], c.expected) << c.name;
  }
}

TEST_F(FightTest, NoRequestGoesOutWhileTheSessionIsClosed) {
  ScopedGlobal<bool> closed(SessionOpen, false);
  connect.SedMessage(11, 250, 0);
  connect.SedMessage(19, 2, 0);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace testing_support
