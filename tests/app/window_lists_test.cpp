// The lists of windows the game names by class, held against the loader's creation list: an
// entry that names no window fails, a window of the game's own list that the program makes
// but its list lacks fails, and every listed window the program makes is found by its class
// (some windows carry a name of their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "app/Features.h"
#include "common/temp_folder.h"
#include "hud/AllFormManager.h"
#include "platform/clock.h"
#include "road_program.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/WindowLists.h"

namespace window_lists_test {

namespace {

bool InCreationList(std::string_view className) {
  const auto windows = LoaderWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [&](const TLoaderWindow& w) { return w.ClassName == className; });
}

const TWindowList* ListNamed(std::string_view what) {
  for (const TWindowList& list : WindowLists())
    if (list.What == what) return &list;
  return nullptr;
}

bool Listed(const TWindowList& list, std::string_view className) {
  return std::find(list.Classes.begin(), list.Classes.end(), className) != list.Classes.end();
}

TEST(WindowLists, EveryEntryNamesAWindowOfTheCreationList) {
  for (const TWindowList& list : WindowLists()) {
    EXPECT_FALSE(list.Classes.empty()) << list.What;
    for (const std::string_view className : list.Classes)
      EXPECT_TRUE(InCreationList(className)) << list.What << ": " << className;
  }
}

// The game's own lists, in its words; every window of them the program makes is in the list
// the program closes.
TEST(WindowLists, EveryMadeWindowOfTheGamesListsIsInItsList) {
  const struct {
    std::string_view what;
    std::vector<std::string_view> classes;
  } game[] = {
      {"service windows",
       {"TMoneyAccountForm",   "TThingSaleForm",    "TINNAnsForm",          "TINNFNpcForm",
        "TBK_AnnounceForm",    "TBK_LeaveWordForm", "TCY_SaleMenu",         "TRe_MiniThingGridForm",
        "TRe_InnForm",         "TPotentialForm",    "TPotentialReturnForm", "THL_ShoppingForm",
        "THL_ShoppingCarForm", "TSe_EquipForm2",    "TRe_CompoundForm",     "TRe_SkillForm",
        "TMZ_RepairForm",      "TMK_plierForm",     "TSe_TeamForm",         "TCY_MoneyMenu",
        "TSe_EmotiomForm",     "TSe_SystemForm",    "TGiftExchangeCardForm"}},
      {"work windows",
       {"TMZ_RepairForm", "TMK_plierForm", "TGPSForm", "TPicnicForm", "TExpBoxForm"}},
  };
  road_test::TProgramLists lists;
  for (const auto& g : game) {
    const TWindowList* list = ListNamed(g.what);
    ASSERT_NE(list, nullptr) << g.what;
    for (const std::string_view className : g.classes) {
      if (FindLoaderMaker(className) == nullptr) continue;  // not in this client yet
      EXPECT_TRUE(Listed(*list, className)) << g.what << " lack " << className;
    }
  }
}

TEST(WindowLists, EveryListedWindowIsFoundByItsClass) {
  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  InstallFeatures();
  std::unique_ptr<TForm1> form = road_test::MakeProgram();
  form->FormCreate({"2", "0", "0"});
  for (const TWindowList& list : WindowLists()) {
    for (const std::string_view className : list.Classes) {
      const TLoaderMaker* maker = FindLoaderMaker(className);
      if (maker == nullptr || !maker->Make) continue;
      EXPECT_NE(RegisteredWindow(className), nullptr) << list.What << ": " << className;
    }
  }
  road_test::EndProgram(form);
}

}  // namespace

}  // namespace window_lists_test
