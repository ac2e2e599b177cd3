// The prize exchange, pet trade, forgotten skill and knock-away notices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/ExchangeNotices.h"
#include "characters/pet_fixture.h"
#include "support/big5_literal.h"

namespace exchange_notices_test {

namespace {

using testing_support::kKeyedSkill;
using testing_support::kPetSkill1;
using testing_support::TRecordedNotice;

class ExchangeNoticesTest : public testing_support::PetTest {
 protected:
  ExchangeNoticesTest() { InstallExchangeNotices(connect_); }
};

TEST_F(ExchangeNoticesTest, EachCodeShowsItsNotice) {
  struct Case {
    uint8_t major;
    std::string hex;
    std::vector<TRecordedNotice> shown;
  };
  const std::string failed = "兌換獎品失敗, 或已經兌換過"_b5;
  const std::string forgotten = "以下技能已經被遺忘: \r"_b5;
  const auto word = [](uint16_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const int b : {v & 0xFF, v >> 8}) hex += {kDigits[b >> 4], kDigits[b & 0xF]};
    return hex;
  };
  const std::vector<Case> cases = {
      {67, "02", {{failed, 2000}}},
      {67, "03", {{failed, 2000}}},
      {67, "04", {{"已經有相同的寵物, 交易失敗"_b5, 2000}}},
      {78, "01", {{"玩家已被打飛"_b5, 1500}}},
      // Only the skills the table knows are named, each on its own line.
      {67,
       "05" + word(3) + word(kKeyedSkill) + word(999) + word(kPetSkill1),
       {{forgotten + "Slash\rBite", 3000}}},
      {67, "05" + word(2) + word(999) + word(0), {}},
      {67, "05" + word(0), {}},
      {67, "06", {}},
      {78, "02", {}},
  };
  for (const Case& c : cases) {
    petNotices.clear();
    Receive(c.major, c.hex);
    EXPECT_EQ(petNotices, c.shown) << int{c.major} << "/" << c.hex;
  }
}

// A list shorter than its count, or a count of 65,535 with a few ids, shows nothing.
TEST_F(ExchangeNoticesTest, ACutSkillListShowsNothing) {
  for (const std::string& hex :
       {std::string("0502"), std::string("050200") + "E803", std::string("05FFFF") + "E803E803"}) {
    petNotices.clear();
    EXPECT_EQ(Receive(67, hex), TDispatch::kShort) << hex;
    EXPECT_TRUE(petNotices.empty()) << hex;
  }
}

}  // namespace

}  // namespace exchange_notices_test
