// The resource loader's creation list as the program fills it: every entry in its order,
// and the windows still without a maker listed (each window's unit fills its entry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Features.h"
#include "app/SeamCensus.h"
#include "road_program.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Loader.h"

namespace loader_windows_test {

namespace {

TEST(LoaderWindows, TheCreationListInOrderAndWhatIsStillEmpty) {
  const std::span<const TLoaderWindow> windows = LoaderWindows();
  ASSERT_EQ(windows.size(), 329u);
  EXPECT_EQ(windows.front().ClassName, "TSe_SkinSelectForm");
  EXPECT_EQ(windows.back().ClassName, "TLa_LotteryOLViewForm");
  int instances = 0;
  for (size_t i = 0; i < windows.size(); ++i) {
    instances += windows[i].Instances;
    if (i > 0) {
      EXPECT_LE(windows[i - 1].Group, windows[i].Group) << windows[i].ClassName;
    }
  }
  EXPECT_EQ(instances, 329 + 1 + 7);  // two mail windows, eight talk boxes in one entry
  EXPECT_EQ(windows.back().Group, 11);
  EXPECT_TRUE(LoaderGroupText(11).empty());

  std::vector<std::string> missing;
  {
    road_test::TProgramLists lists;
    missing = MissingLoaderMakers();
  }
  for (const char* made : {"Tft_Agree", "TCY_OptionForm"})
    EXPECT_EQ(std::count(missing.begin(), missing.end(), made), 0) << made;
  // A window left out on purpose is no window still to come; one that came has its mark
  // taken off.
  for (const TLeftOutWindow& left : LeftOutWindows()) {
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [&](const TLoaderWindow& w) { return w.ClassName == left.ClassName; }))
        << "left out, but no window of the list: " << left.ClassName;
    const auto at = std::find(missing.begin(), missing.end(), left.ClassName);
    EXPECT_NE(at, missing.end()) << "made, but marked left out: " << left.ClassName;
    if (at != missing.end()) missing.erase(at);
  }
  std::printf("Loader windows without a maker (%zu):\n", missing.size());
  for (const std::string& name : missing) std::printf("  %s\n", name.c_str());
  std::printf("Loader windows left out (%zu):\n", LeftOutWindows().size());
  for (const TLeftOutWindow& left : LeftOutWindows())
    std::printf("  %s: %s\n", left.ClassName, left.Why);
}

}  // namespace

}  // namespace loader_windows_test
