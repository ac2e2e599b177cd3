/*
 * Registers creation entries whose callbacks append to a trace, then runs them by number range and
 * compares the trace with the expected order. The entries sit in a table outside the fixtures, so
 * each fixture clears it on destruction. The last test has the main form run and free the entries
 * instead of calling the table directly.
 */
#include "shell/CreationTable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form_fixture.h"
#include "net/DZ_Connect.h"

namespace creation_table_test {

namespace {

class CreationTableTest : public ::testing::Test {
 protected:
  // The registered callbacks capture this fixture, so they must not outlive it.
  ~CreationTableTest() override { ClearCreationEntries(); }

  void Entry(int number, const std::string& name) {
    RegisterCreationEntry(TCreationEntry{number, name,
                                         [this, name] { trace.push_back("+" + name); },
                                         [this, name] { trace.push_back("-" + name); }});
  }

  std::vector<std::string> trace;
};

// Entries sharing a number keep their registration order, and the number is listed once: 9, 3, 40,
// 3 gives 3, 9, 40.
TEST_F(CreationTableTest, EntriesRunInTableOrderAndFreeInReverse) {
  Entry(9, "scenes");
  Entry(3, "items");
  Entry(40, "inn");
  Entry(3, "items too");
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{3, 9, 40}));
  CreateTableEntries(1, 34);
  CreateTableEntries(35, 48);
  FreeTableEntries();
  FreeTableEntries();  // nothing is freed twice
  EXPECT_EQ(trace, (std::vector<std::string>{"+items", "+items too", "+scenes", "+inn", "-inn",
                                             "-scenes", "-items too", "-items"}));
}

TEST_F(CreationTableTest, AnInstanceIsMadeLoadedAndFreed) {
  // Static, because the table still refers to it until the fixture's destructor, after the test
  // body has returned.
  static int* counter = nullptr;
  RegisterCreationInstance<int>(5, "counter", counter, [](int& value) { value = 7; });
  CreateTableEntries(1, 48);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(*counter, 7);
  FreeTableEntries();
  EXPECT_EQ(counter, nullptr);
}

// The main form runs the entries at their place in its creation and frees them when it goes.
class TracedEntries {
 protected:
  TracedEntries() {
    for (int number : {3, 36}) {
      RegisterCreationEntry(TCreationEntry{
          number, "entry",
          [this, number] {
            // FConnect is still null when entry 3 runs and set by entry 36.
            entryTrace.push_back("+" + std::to_string(number) + (FConnect ? " after" : " before"));
          },
          [this, number] { entryTrace.push_back("-" + std::to_string(number)); }});
    }
  }
  ~TracedEntries() { ClearCreationEntries(); }

  std::vector<std::string> entryTrace;
};

// TracedEntries comes first among the bases: its entries must be registered before FormTest builds
// the form, and its trace must outlive the form.
class FormEntriesTest : public TracedEntries, public testing_support::FormTest {};

TEST_F(FormEntriesTest, RunAroundTheMessageDispatcherAndGoWithTheForm) {
  EXPECT_EQ(entryTrace, (std::vector<std::string>{"+3 before", "+36 after"}));
  form.FormDestroy();
  EXPECT_EQ(entryTrace, (std::vector<std::string>{"+3 before", "+36 after", "-36", "-3"}));
}

}  // namespace

}  // namespace creation_table_test
