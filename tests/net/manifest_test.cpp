#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "net/DZ_Connect.h"
#include "net/MessageManifest.h"

namespace {

std::set<int> Majors(std::span<const TManifestMajor> manifest) {
  std::set<int> out;
  for (const auto& entry : manifest) out.insert(entry.major);
  return out;
}

std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> out;
  for (auto [from, to] : ranges) {
    for (int m = from; m <= to; ++m) out.insert(m);
  }
  return out;
}

// What every family installs today. Fails on a code outside the protocol or a double
// registration; lists, without failing, what still has no builder or handler.
TEST(MessageManifest, RegisteredFamiliesMatchTheProtocol) {
  TFConnect connect;
  InstallMessageFamilies(connect);
  EXPECT_TRUE(connect.Conflicts().empty()) << ::testing::PrintToString(connect.Conflicts());
  const TManifestReport report = CheckManifest(connect);
  EXPECT_TRUE(report.unknownBuilders.empty()) << FormatRegistrations(report.unknownBuilders);
  EXPECT_TRUE(report.unknownHandlers.empty()) << FormatRegistrations(report.unknownHandlers);
  std::printf("Requests without a builder (major: sub-codes, * = whole major):\n%s\n",
              FormatRegistrations(report.missingBuilders).c_str());
  std::printf("Server messages without a handler:\n%s\n",
              FormatRegistrations(report.missingHandlers).c_str());
}

TEST(MessageManifest, CoversTheMajorsOfBothDirections) {
  // Request majors that features ask for, and the request-only 191.
  const std::set<int> requests = Range({{0, 0},
                                        {2, 2},
                                        {5, 16},
                                        {18, 36},
                                        {39, 40},
                                        {43, 45},
                                        {50, 51},
                                        {55, 55},
                                        {57, 57},
                                        {59, 72},
                                        {74, 82},
                                        {84, 87},
                                        {89, 92},
                                        {104, 105},
                                        {183, 184},
                                        {186, 186},
                                        {191, 191},
                                        {199, 199}});
  EXPECT_EQ(Majors(RequestManifest()), requests);
  const std::set<int> handlers = Range({{0, 16},
                                        {19, 27},
                                        {29, 41},
                                        {43, 45},
                                        {50, 72},
                                        {74, 92},
                                        {104, 105},
                                        {107, 107},
                                        {183, 184},
                                        {186, 186},
                                        {199, 199}});
  EXPECT_EQ(Majors(HandlerManifest()), handlers);
}

TEST(MessageManifest, FlagsCodesOutsideTheProtocol) {
  TFConnect connect;
  connect.RegisterHandler(2, 1, [](TMessageView&) {});
  connect.RegisterHandler(2, 9, [](TMessageView&) {});  // 2/9 is ignored by the protocol
  connect.RegisterMajorHandler(62, [](TMessageView&) {});
  connect.RegisterBuilder(17, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  const TManifestReport report = CheckManifest(connect);
  EXPECT_EQ(report.unknownHandlers, (std::vector<TRegistration>{{2, 9}}));
  EXPECT_EQ(report.unknownBuilders, (std::vector<TRegistration>{{17, 1}}));
  for (const auto& missing : report.missingHandlers) {
    EXPECT_NE(missing.major, 62) << "a whole-major handler covers every sub-code";
    EXPECT_FALSE(missing.major == 2 && missing.sub == 1);
  }
}

}  // namespace
