// The registry of handlers keyed by what a call dispatches on, and the list of listeners:
// one owner per key whatever the order of the registrations, a second registration refused
// with an error line naming both owners, every listener heard in the list's order.
#include "support/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/error_log_watch.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace registry_test {

namespace {

// Shared by Record and ScopedLogLines. It sits at namespace scope because Record is a plain
// function with nowhere else to put a line; the scope's constructor empties it, so lines from one
// test don't show up in the next.
std::vector<std::string> logged;

void Record(std::string_view text) {
  logged.emplace_back(text);
}

// The error log's lines for the life of a scope (the test main's watch back at its end).
class ScopedLogLines {
 public:
  ScopedLogLines() {
    logged.clear();
    SetErrorLogWatch(Record);
  }
  ~ScopedLogLines() { SetErrorLogWatch(testing_support::FailOnFaultLines); }
  // A copy's destructor would put the test main's watch back while the first scope still runs, and
  // later lines would be missed.
  ScopedLogLines(const ScopedLogLines&) = delete;
  ScopedLogLines& operator=(const ScopedLogLines&) = delete;
};

// The numeric values show up in the error lines: kTwo is logged as "tool 1", kThree as "tool 2".
enum class TTool : unsigned char { kOne, kTwo, kThree };

TEST(Registry, EachKeyReachesItsOwnHandlerWhateverTheOrderOfRegistration) {
  for (const bool twoFirst : {false, true}) {
    TRegistry<TTool, void(std::vector<std::string>&)> tools("tool");
    const auto one = [&] {
      return tools.Register(
          TTool::kOne, [](std::vector<std::string>& heard) { heard.push_back("one"); }, "a");
    };
    const auto two = [&] {
      return tools.Register(
          TTool::kTwo, [](std::vector<std::string>& heard) { heard.push_back("two"); }, "b");
    };
    if (twoFirst) {
      EXPECT_TRUE(two());
      EXPECT_TRUE(one());
    } else {
      EXPECT_TRUE(one());
      EXPECT_TRUE(two());
    }
    std::vector<std::string> heard;
    // Called in the reverse order of the enum, so heard must read two, one in both rounds; kThree
    // has no handler, so Dispatch returns false and adds nothing.
    EXPECT_TRUE(tools.Dispatch(TTool::kTwo, heard));
    EXPECT_TRUE(tools.Dispatch(TTool::kOne, heard));
    EXPECT_FALSE(tools.Dispatch(TTool::kThree, heard)) << "no one registered it";
    EXPECT_EQ(heard, (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(tools.OwnerOf(TTool::kOne), "a");
    EXPECT_EQ(tools.OwnerOf(TTool::kTwo), "b");
    EXPECT_EQ(tools.OwnerOf(TTool::kThree), "");
  }
}

TEST(Registry, ASecondRegistrationOfAKeyIsRefusedAndLogged) {
  ScopedLogLines lines;
  TRegistry<TTool, void(int&)> tools("tool");
  ASSERT_TRUE(tools.Register(
      TTool::kTwo, [](int& n) { n = 1; }, "first"));
  EXPECT_FALSE(tools.Register(
      TTool::kTwo, [](int& n) { n = 2; }, "second"));
  // The owner's name makes no difference: even the holder is refused a second time.
  EXPECT_FALSE(tools.Register(
      TTool::kTwo, [](int& n) { n = 3; }, "first"))
      << "its install again";
  // The key is free here; the empty handler alone is the reason, and kThree stays without an
  // owner.
  EXPECT_FALSE(tools.Register(TTool::kThree, nullptr, "third"));
  EXPECT_EQ(logged, (std::vector<std::string>{"tool 1: second is refused, first owns it",
                                              "tool 1: first is refused, first owns it",
                                              "tool 2: third is refused, its handler is empty"}));
  int n = 0;
  EXPECT_TRUE(tools.Dispatch(TTool::kTwo, n));
  EXPECT_EQ(n, 1) << "the first handler stays";
  EXPECT_EQ(tools.OwnerOf(TTool::kTwo), "first");
  EXPECT_EQ(tools.OwnerOf(TTool::kThree), "");
  // Clear drops the owners too, so the key that refused "second" above now takes it.
  tools.Clear();
  EXPECT_TRUE(tools.Register(
      TTool::kTwo, [](int& v) { v = 4; }, "second"))
      << "a new start-up";
}

TEST(Listeners, EveryListenerHearsInOrderAndAnOwnerListensOnce) {
  ScopedLogLines lines;
  std::vector<std::string> heard;
  TListeners<void(int)> moves;
  EXPECT_FALSE(moves);
  EXPECT_TRUE(moves.Add([&](int x) { heard.push_back("mark " + std::to_string(x)); }, "mark"));
  // Added after mark but put ahead of it, so moves(7) gives cell 7 before mark 7.
  EXPECT_TRUE(moves.AddFirst([&](int x) { heard.push_back("cell " + std::to_string(x)); }, "cell"));
  // Refused by owner name, although the lambda is a new one.
  EXPECT_FALSE(moves.Add([&](int) { heard.push_back("again"); }, "mark"));
  EXPECT_FALSE(moves.Add(nullptr, "empty"));
  moves(7);
  EXPECT_EQ(heard, (std::vector<std::string>{"cell 7", "mark 7"}));
  EXPECT_EQ(moves.Owners(), (std::vector<std::string>{"cell", "mark"}));
  EXPECT_EQ(logged, (std::vector<std::string>{"listener of mark is refused: it listens already",
                                              "listener of empty is refused: it is empty"}));

  int asked = 0;
  TListeners<bool()> shown;
  EXPECT_FALSE(shown.Any()) << "no listener answers no";
  // The comma operator counts the question, then gives the value after it. hud says no, so Any has
  // to go on to services, and asked ends at 2.
  shown.Add([&] { return ++asked, false; }, "hud");
  shown.Add([&] { return ++asked, true; }, "services");
  EXPECT_TRUE(shown.Any());
  EXPECT_EQ(asked, 2);
}

}  // namespace

}  // namespace registry_test
