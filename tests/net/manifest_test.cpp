/*
 * Checks that the protocol's tables of message codes, the families grouping them and the codes
 * registered on a TFConnect agree with one another. Some tests read the real families; others pass
 * a small hand-written list, whose sub-codes still come from the protocol's tables. Those fill a
 * connect object first, then ask MissingBuiltCodes or InstalledFamiliesNotMarkedBuilt what is
 * absent or unmarked. Codes are written major/sub; a request is matched with a builder, a handler
 * code with a handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "net/DZ_Connect.h"
#include "net/MessageManifest.h"

namespace manifest_test {

namespace {

std::set<int> Majors(std::span<const TManifestMajor> manifest) {
  std::set<int> out;
  for (const auto& entry : manifest) out.insert(entry.major);
  return out;
}

// Both ends are included: {5, 16} adds twelve majors and {2, 2} adds just 2.
std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> out;
  for (auto [from, to] : ranges) {
    for (int m = from; m <= to; ++m) out.insert(m);
  }
  return out;
}

// Every major of each direction belongs to exactly one family, and no family names a major
// that the direction lacks.
TEST(MessageManifest, EveryMajorBelongsToOneFamilyInEachDirection) {
  // The directions are counted apart, because a major may belong to one family as a request and to
  // another as a handler.
  std::map<int, std::vector<std::string>> requests;
  std::map<int, std::vector<std::string>> handlers;
  const std::set<int> requestMajors = Majors(RequestManifest());
  const std::set<int> handlerMajors = Majors(HandlerManifest());
  for (const auto& family : ManifestFamilies()) {
    for (uint8_t major : family.majors) {
      EXPECT_TRUE(requestMajors.count(major) || handlerMajors.count(major))
          << family.name << " names " << int{major};
      // An entry in `majors` speaks for both directions but is booked just where the manifest has
      // it: 191, known as a request alone, would add nothing to `handlers`.
      if (requestMajors.count(major)) requests[major].push_back(family.name);
      if (handlerMajors.count(major)) handlers[major].push_back(family.name);
    }
    // The next two lists are one-directional, so being known in the other direction does not help
    // an entry here.
    for (uint8_t major : family.requestMajors) {
      EXPECT_TRUE(requestMajors.count(major)) << family.name << " sends " << int{major};
      requests[major].push_back(family.name);
    }
    for (uint8_t major : family.handlerMajors) {
      EXPECT_TRUE(handlerMajors.count(major)) << family.name << " handles " << int{major};
      handlers[major].push_back(family.name);
    }
  }
  // operator[] makes an empty list for a major that no family named, so a forgotten major fails
  // with size 0 and a doubly claimed one with size 2.
  for (int major : requestMajors)
    EXPECT_EQ(requests[major].size(), 1u) << "request major " << major;
  for (int major : handlerMajors)
    EXPECT_EQ(handlers[major].size(), 1u) << "handler major " << major;
}

TEST(MessageManifest, ABuiltFamilyMustHaveEveryCodeRegistered) {
  // After the name and the built mark come the majors for both directions, the request majors and
  // the handler majors. Chat thus needs both sides of 2 and roles just handlers of 87. Team is not
  // marked built, so its unregistered major 13 must not be reported.
  const TManifestFamily families[] = {
      {"chat", true, {2}},
      {"team", false, {13}},
      {"roles", true, {}, {}, {87}},
  };
  TFConnect connect;
  for (uint8_t sub = 0; sub <= 16; ++sub) {
    if (sub == 9 || sub == 15) continue;  // 9 is not in the protocol; 15 is forgotten
    connect.RegisterHandler(2, sub, [](const TMessageContext&, TMessageView&) {});
  }
  for (uint8_t sub = 1; sub <= 7; ++sub)
    connect.RegisterBuilder(2, sub, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // One call stands for the sub-codes of 87, so none of them may show up as missing.
  connect.RegisterMajorHandler(87, [](const TMessageContext&, TMessageView&) {});
  EXPECT_EQ(MissingBuiltCodes(connect, families), std::vector<std::string>{"chat: handler 2/15"});

  TFConnect empty;
  const std::vector<std::string> missing = MissingBuiltCodes(empty, families);
  // Requests 2/1 to 2/7 give 7, handlers 2/0 to 2/16 without 2/9 give 16, and roles adds 3.
  // Families are reported in the order given, which puts roles last.
  EXPECT_EQ(missing.size(), 7u + 16u + 3u) << ::testing::PrintToString(missing);
  EXPECT_EQ(missing.back(), "roles: handler 87/3");
  // Nothing is marked built that the program does not install.
  EXPECT_TRUE(MissingBuiltCodes(empty, std::span<const TManifestFamily>(families + 1, 1)).empty());
}

// A code the family leaves out on purpose needs no registration: the family is built without
// it, and a family whose other codes are all installed must then be marked built.
TEST(MessageManifest, ALeftOutCodeNeedsNoRegistration) {
  // The last two lists name the left-out codes, requests first: 2/3 needs no builder and 2/15 no
  // handler. The entries differ in name and built mark alone, so one setup serves both functions.
  const TManifestFamily families[] = {
      {"chat", true, {2}, {}, {}, {}, {}, {{2, 3}}, {{2, 15}}},
      {"chat unmarked", false, {2}, {}, {}, {}, {}, {{2, 3}}, {{2, 15}}},
  };
  TFConnect connect;
  for (uint8_t sub = 0; sub <= 16; ++sub) {
    if (sub == 9 || sub == 15) continue;
    connect.RegisterHandler(2, sub, [](const TMessageContext&, TMessageView&) {});
  }
  for (uint8_t sub = 1; sub <= 7; ++sub) {
    if (sub == 3) continue;
    connect.RegisterBuilder(2, sub, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  }
  EXPECT_TRUE(MissingBuiltCodes(connect, std::span(families, 1)).empty());
  // With 2/3 and 2/15 exempt, nothing of major 2 is lacking, so the unmarked twin is reported as
  // ready.
  EXPECT_EQ(InstalledFamiliesNotMarkedBuilt(connect, families),
            std::vector<std::string>{"chat unmarked"});
  // A left-out code does not stand in for another one that is missing.
  TFConnect less;
  for (uint8_t sub = 1; sub <= 7; ++sub) {
    if (sub == 3 || sub == 4) continue;
    less.RegisterBuilder(2, sub, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  }
  for (uint8_t sub = 0; sub <= 16; ++sub) {
    if (sub == 9 || sub == 15) continue;
    less.RegisterHandler(2, sub, [](const TMessageContext&, TMessageView&) {});
  }
  EXPECT_EQ(MissingBuiltCodes(less, std::span(families, 1)),
            std::vector<std::string>{"chat: request 2/4"});
}

// A family left unmarked although the program installs all its codes is named; one with a
// code missing, one marked built, and one with no codes of its own are not.
TEST(MessageManifest, AFamilyWhoseCodesAreAllInstalledMustBeMarkedBuilt) {
  // Triggers takes the single request 20/1 out of major 20 and leaves the rest to events. Such
  // requests stand in the fifth list after the built mark, such handlers in the fourth.
  const TManifestFamily families[] = {
      {"points", false, {21}},    {"scene", false, {12}},
      {"events", true, {20}},     {"triggers", false, {}, {}, {}, {}, {{20, 1}}},
      {"nothing yet", false, {}},
  };
  TFConnect connect;
  const auto build = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  const auto handle = [](const TMessageContext&, TMessageView&) {};
  for (uint8_t sub : {1, 2}) connect.RegisterBuilder(21, sub, build);
  for (uint8_t sub : {1, 2, 3}) connect.RegisterHandler(21, sub, handle);
  connect.RegisterMajorHandler(12, handle);  // the scene family's request 12/1 is not
  // This one builder completes triggers. Events still has gaps, but being marked built keeps it
  // out of this result in any case.
  connect.RegisterBuilder(20, 1, build);
  EXPECT_EQ(InstalledFamiliesNotMarkedBuilt(connect, families),
            (std::vector<std::string>{"points", "triggers"}));
  // Having no codes must not pass for having them all installed, so "nothing yet" stays out here
  // too.
  TFConnect empty;
  EXPECT_TRUE(InstalledFamiliesNotMarkedBuilt(empty, families).empty());
}

// The codes that families take apart from the family of their major (`codes` of each
// family) are codes of the protocol's `manifest`, each taken by one family.
void ExpectTakenApartOnce(std::span<const TManifestMajor> manifest,
                          std::initializer_list<TRegistration> TManifestFamily::*codes) {
  // Keyed by major and sub-code together, since the same sub-code number occurs under different
  // majors.
  std::set<std::pair<int, int>> listed;
  for (const auto& entry : manifest) {
    for (int sub : entry.subs) listed.insert({entry.major, sub});
  }
  std::map<std::pair<int, int>, int> taken;
  for (const auto& family : ManifestFamilies()) {
    // `codes` is a pointer to member, so one loop serves both fields; the caller has to pair the
    // field with the manifest of the same direction.
    for (const TRegistration& code : family.*codes) {
      EXPECT_TRUE(listed.count({code.major, code.sub}))
          << family.name << " takes " << int{code.major} << "/" << code.sub;
      // Counts mentions, not families: a code listed twice within one family also reaches 2 and
      // fails below.
      ++taken[{code.major, code.sub}];
    }
  }
  for (const auto& [code, count] : taken) EXPECT_EQ(count, 1) << code.first << "/" << code.second;
}

TEST(MessageManifest, CodesTakenApartAreInTheProtocolOnce) {
  ExpectTakenApartOnce(HandlerManifest(), &TManifestFamily::handlerCodes);
  ExpectTakenApartOnce(RequestManifest(), &TManifestFamily::requestCodes);
}

TEST(MessageManifest, ARequestTakenApartIsCheckedWithItsOwnFamily) {
  // Events owns major 20 except for requests 20/1 and 20/4. With a builder for 20/1 alone, 20/4
  // must be reported under triggers and 20/2 under events.
  const TManifestFamily families[] = {
      {"events", true, {20}},
      {"triggers", true, {}, {}, {}, {}, {{20, 1}, {20, 4}}},
  };
  TFConnect connect;
  connect.RegisterBuilder(20, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  const std::vector<std::string> missing = MissingBuiltCodes(connect, families);
  // Counting single entries means the other missing codes of major 20 need not be spelled out.
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "events: request 20/1"), 0);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "events: request 20/4"), 0);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "events: request 20/2"), 1);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "triggers: request 20/4"), 1);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "triggers: request 20/1"), 0);
}

TEST(MessageManifest, ACodeTakenApartIsCheckedWithItsOwnFamily) {
  // Just the handler side of 8/1 and 8/2 moves to attributes. The requests with the same numbers
  // stay with movement and are still reported there.
  const TManifestFamily families[] = {
      {"movement", true, {8}},
      {"attributes", true, {}, {}, {}, {{8, 1}, {8, 2}}},
  };
  TFConnect connect;
  connect.RegisterHandler(8, 1, [](const TMessageContext&, TMessageView&) {});
  // Comparing the whole list also fixes its order: families as given, and requests before handlers
  // within movement.
  EXPECT_EQ(MissingBuiltCodes(connect, families),
            (std::vector<std::string>{"movement: request 8/1", "movement: request 8/2",
                                      "movement: handler 8/3", "attributes: handler 8/2"}));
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
  // Equality works both ways: a major dropped from the table or added to it fails until the ranges
  // are changed. 17 lies outside them, which FlagsCodesOutsideTheProtocol relies on for its
  // unknown builder 17/1.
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
  connect.RegisterHandler(2, 1, [](const TMessageContext&, TMessageView&) {});
  connect.RegisterHandler(
      2, 9, [](const TMessageContext&, TMessageView&) {});  // 2/9 is ignored by the protocol
  connect.RegisterMajorHandler(62, [](const TMessageContext&, TMessageView&) {});
  connect.RegisterBuilder(17, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  const TManifestReport report = CheckManifest(connect);
  EXPECT_EQ(report.unknownHandlers, (std::vector<TRegistration>{{2, 9}}));
  EXPECT_EQ(report.unknownBuilders, (std::vector<TRegistration>{{17, 1}}));
  // The full list of missing handlers is left open; what matters is that the codes covered above
  // are not in it.
  for (const auto& missing : report.missingHandlers) {
    EXPECT_NE(missing.major, 62) << "a whole-major handler covers every sub-code";
    EXPECT_FALSE(missing.major == 2 && missing.sub == 1);
  }
}

}  // namespace

}  // namespace manifest_test
