/*
 * Checks that under context 0 the sampled scene and server numbers meet no rule and that the
 * sampled servers, a negative one included, get an empty name.
 */
#include "support/ServerRules.h"

#include <gtest/gtest.h>

namespace server_rules_test {

namespace {

// A context other than 0 stops the build.
static_assert(ServerRuleContext == 0);

TEST(ServerRules, NoSceneOrServerHasARule) {
  for (int number : {0, 1, 11007, 12905, 65535}) {
    EXPECT_FALSE(IsServerSceneRule(ServerRuleContext, static_cast<std::uint16_t>(number)));
    EXPECT_FALSE(IsServerNumberRule(ServerRuleContext, static_cast<std::uint16_t>(number)));
  }
}

TEST(ServerRules, NoServerHasAName) {
  for (std::int32_t server : {0, 1, 255, -1})
    for (std::uint8_t kind : {0, 2, 255})
      EXPECT_EQ(GetServerName(ServerRuleContext, server, kind), "");
}

}  // namespace

}  // namespace server_rules_test
