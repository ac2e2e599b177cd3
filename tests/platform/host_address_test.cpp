// The computer's address for the screenshot's side file: a name from the hosts file resolves
// to its last IPv4 address, an empty name to nothing, and the background lookup answers a
// dotted address or nothing without ever waiting.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/host_address.h"

namespace host_address_test {

namespace {

TEST(HostAddress, ResolvesANameToItsLastIpv4Address) {
  EXPECT_EQ(platform::ResolveHostAddress("localhost"), "127.0.0.1");
  EXPECT_EQ(platform::ResolveHostAddress(""), "");
}

TEST(HostAddress, TheLookupAnswersADottedAddressOrNothing) {
  const std::string text = platform::HostAddressText();
  EXPECT_TRUE(text.empty() || std::regex_match(text, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << text;
}

}  // namespace

}  // namespace host_address_test
