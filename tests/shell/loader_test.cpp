// The resource loader: archives and picture lists per memory mode, the creation list's
// makers and their special handling, the skin step, the later subsystems' steps in order,
// the picture index tables and the end: FormReady, the close button, the full bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_UI.h"

namespace loader_test {

namespace {

using Trace = std::vector<std::string>;

// A window that notes the slot it was made for.
class SlotWindow : public TSe_Form {
 public:
  // The name is the only thing that tells these windows apart when a test later walks the creation
  // list of the UI handler.
  explicit SlotWindow(std::string name) { Name = std::move(name); }
};

// Runs the whole form on a fake clock and a headless display, with the loader's log lines kept in
// `log` and the slots handed to recorded makers kept in `made`. A test sets its makers and hooks
// first and then calls FormCreate, which does the loading in one go.
class LoaderTest : public testing_support::DataTableTest {
 protected:
  LoaderTest()
      : scoped(clock),
        form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); }) {
    // SetLoaderMaker is a free function whose table outlives a test, and the makers from Record
    // capture this fixture. Clearing the table here and in the destructor keeps one test's makers
    // from being called in the next.
    ClearLoaderMakers();
    form.ManualFrameClock = true;
    form.Loader.WriteLog = [this](std::string_view text) { log.emplace_back(text); };
  }
  ~LoaderTest() override {
    // The form ends before the table is cleared, because a maker may carry a second function that
    // is run when the form is destroyed.
    form.FormDestroy();
    ClearLoaderMakers();
  }

  // A maker that records each slot and makes a window named after it.
  void Record(std::string_view className) {
    // The name is class/occurrence/instance, both counted from 0: "TSe_TalkMsgFormPlus/1/0" is the
    // first window of the second entry with that class in the creation list.
    SetLoaderMaker(className, TLoaderMaker{[this](const TLoaderSlot& slot) -> TSe_Owned<> {
                                             const std::string name =
                                                 std::string(slot.Entry->ClassName) + "/" +
                                                 std::to_string(slot.Occurrence) + "/" +
                                                 std::to_string(slot.Instance);
                                             made.push_back(name);
                                             // Such a slot is still noted in `made`, but the empty
                                             // owner means no window comes of it.
                                             if (slot.Entry->Flags & kNotRegistered) return {};
                                             return std::make_unique<SlotWindow>(name);
                                           },
                                           {}});
  }

  // The memo lines that name `path`.
  int MemoLinesNaming(std::string_view path) const {
    // A line counts only if it holds the path and is exactly as long as the path plus one of the
    // two fixed texts. A line that mentions the path among other words, or a longer path
    // containing it, is therefore left out.
    int count = 0;
    for (const std::string& line : const_cast<TForm1&>(form).DebugMemo()->Lines()) {
      if (line.find(path) != std::string::npos &&
          line.size() == path.size() + (line.find(pic::kTextFileNotFound) == 0
                                            ? pic::kTextFileNotFound.size()
                                            : pic::kTextNotThere.size())) {
        ++count;
      }
    }
    return count;
  }

  // The order of these members matters: `scoped` takes `clock`, and `form` comes last so that it
  // is built under the fake clock and destroyed while `log` and `made`, which its callbacks append
  // to, still exist.
  platform::FakeClock clock;
  platform::ScopedClock scoped;
  Trace log;
  Trace made;
  TForm1 form;
};

// One memory mode as the third start parameter of FormCreate, with what it must lead to: whether
// the large archives are tried, and which of the two picture lists is read.
struct ModeCase {
  const char* memory;
  bool largeArchives;
  const char* list;
};

class LoaderModeTest : public LoaderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LoaderModeTest, ArchivesAndListsFollowTheMemoryMode) {
  const ModeCase& c = GetParam();
  Record("CH_TMiniMapForm");
  form.FormCreate({"2", "0", c.memory});
  // Every archive of the folder is missing: each attempt is one memo line.
  EXPECT_EQ(MemoLinesNaming("pic\\images.Bmg"), 1);
  EXPECT_EQ(MemoLinesNaming("pic\\images1_d01.Bmg"), 1);
  EXPECT_EQ(MemoLinesNaming("pic\\item1_d04.BMg"), 1);
  // Modes 0 and 1 try these once; mode 2 must not even try them, so no line may name them.
  for (const char* large : {"pic\\images1.Bmg", "pic\\images4_d01.Bmg", "pic\\images3.Bmg",
                            "pic\\JRole.Jmg", "pic\\JRole_c01.Jmg"}) {
    EXPECT_EQ(MemoLinesNaming(large), c.largeArchives ? 1 : 0) << large;
  }
  const std::string full = "pic\\1.bls";
  const std::string reduced = "pic\\2.bls";
  EXPECT_EQ(MemoLinesNaming(c.list), 1);
  // The list of the other kind must stay untouched: in mode 0 a missing 1.bls is noted once and
  // 2.bls not at all.
  EXPECT_EQ(MemoLinesNaming(std::string(c.list) == full ? reduced : full), 0);
  EXPECT_EQ(MemoLinesNaming("pic\\item2.bls"), 1);
  // No mini-map window in the short mode.
  EXPECT_EQ(made.size(), c.largeArchives ? 1u : 0u);
  EXPECT_EQ(form.FormReady, 1);
}

// Mode 1 shows that the two choices are separate: it takes the reduced list but still tries the
// large archives. Only mode 2 drops both.
INSTANTIATE_TEST_SUITE_P(Modes, LoaderModeTest,
                         ::testing::Values(ModeCase{"0", true, "pic\\1.bls"},
                                           ModeCase{"1", true, "pic\\2.bls"},
                                           ModeCase{"2", false, "pic\\2.bls"}));

TEST_F(LoaderTest, TheLaterSubsystemsStepsRunInOrderAndFramesStartAtTheEnd) {
  Trace steps;
  // Makes a hook that notes its name and checks that FormReady is still 0, so a step that ran
  // after the form was declared ready would fail under its own name.
  const auto step = [&](const char* name) {
    return [&steps, this, name] {
      steps.push_back(name);
      EXPECT_EQ(form.FormReady, 0) << name;
    };
  };
  // The number strips are looked up after the figures, before the role shows.
  const std::vector<uint32_t> white(12 * 230, 0xFFFFFF);
  // The strip is 12 by 230 pixels, ten times the cell height of 23 that is expected once the strip
  // has been looked up.
  folder_.Write(
      "pic/images_3.Bmg",
      picwriters::MakeArchive({{"Num_White3_1.bmp", picwriters::MakeBmp24(12, 230, white)}}));
  folder_.Write("pic/1.bls", picwriters::MakeListFile({"Num_White3_1"}));
  // Reads the strip at the moment of the call, so the same lambda gives one answer in the figures
  // step and another in the role shows step.
  const auto stripCell = [] { return int{NumberStrip(1).CellHeight}; };
  int cellAtFigures = -1;
  int cellAtRoleShows = -1;
  form.Loader.FigureManagers = [&, figures = step("figures")] {
    figures();
    cellAtFigures = stripCell();
  };
  form.Loader.CreateRoleShows = [&, shows = step("role shows")] {
    shows();
    cellAtRoleShows = stripCell();
  };
  form.Loader.PreviewObjects = step("previews");
  form.Loader.CreateItemGrid = step("item grid");
  form.Loader.ShowServerSelection = step("servers");
  form.FormCreate({"2", "0", "0"});
  EXPECT_EQ(steps, (Trace{"figures", "role shows", "previews", "item grid", "servers"}));
  // The starting value of -1 would pass here too; it is the list of steps above that proves the
  // figures hook ran and took its reading.
  EXPECT_NE(cellAtFigures, 23);
  EXPECT_EQ(cellAtRoleShows, 23);
  EXPECT_EQ(form.FormReady, 1);
  EXPECT_TRUE(form.CloseEnabled);
  EXPECT_EQ(form.LoadingCounter, 30);  // the bar is full
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "進到LoadMenu"_b5);
  EXPECT_EQ(log.back(), "FormCreat 結束"_b5);
  // The groups' progress texts, in order.
  Trace groups;
  for (int group = 1; group <= 10; ++group) groups.emplace_back(LoaderGroupText(group));
  Trace logged;
  // Only the lines equal to a group text are kept, then compared as a whole, so a missing,
  // repeated or misplaced group fails while other log lines in between do not matter.
  std::copy_if(log.begin(), log.end(), std::back_inserter(logged), [&](const std::string& line) {
    return std::find(groups.begin(), groups.end(), line) != groups.end();
  });
  EXPECT_EQ(logged, groups);
}

TEST_F(LoaderTest, MakersGetTheirSlotsAndWindowsAreRegisteredInListOrder) {
  for (const char* name :
       {"TSe_SkinSelectForm", "TExchangeLockChangForm", "TSe_ReadMailForm", "TSe_TalkMsgFormPlus",
        "TReadLuckyBag", "TCY_InviteTeamMenu", "CH_TMiniMapForm_World"}) {
    Record(name);
  }
  int freed = 0;
  // This maker yields no window but has a second function, which must wait for FormDestroy: the
  // count is still 0 after loading and 1 afterwards.
  SetLoaderMaker("TCY_TeamManage", TLoaderMaker{[](const TLoaderSlot&) { return TSe_Owned<>(); },
                                                [&freed] { ++freed; }});
  form.FormCreate({"2", "0", "0"});
  // The order comes from the creation list and not from the calls to Record: TReadLuckyBag was
  // recorded after TSe_ReadMailForm but is made before it. One entry can ask for several windows,
  // as the eight instances of the first TSe_TalkMsgFormPlus entry show.
  const Trace expected = {
      "TSe_SkinSelectForm/0/0",  "TExchangeLockChangForm/0/0", "TReadLuckyBag/0/0",
      "TSe_ReadMailForm/0/0",    "TSe_ReadMailForm/0/1",       "TSe_TalkMsgFormPlus/0/0",
      "TSe_TalkMsgFormPlus/0/1", "TSe_TalkMsgFormPlus/0/2",    "TSe_TalkMsgFormPlus/0/3",
      "TSe_TalkMsgFormPlus/0/4", "TSe_TalkMsgFormPlus/0/5",    "TSe_TalkMsgFormPlus/0/6",
      "TSe_TalkMsgFormPlus/0/7", "TSe_TalkMsgFormPlus/1/0",    "CH_TMiniMapForm_World/0/0",
  };
  EXPECT_EQ(made, expected);
  // Registered in that order (the objects that are no windows left out), the last on top.
  Trace registered;
  for (const TSe_GrBasic* window : UIHandler->CreationList) registered.push_back(window->Name);
  Trace windows = expected;
  windows.erase(std::remove(windows.begin(), windows.end(), "TReadLuckyBag/0/0"), windows.end());
  EXPECT_EQ(registered, windows);
  EXPECT_EQ(freed, 0);
  form.FormDestroy();
  EXPECT_EQ(freed, 1);
}

TEST_F(LoaderTest, TheWhiteSkinIsChosenInAnyCaseAndAMissingListDoesNotFail) {
  struct Case {
    Trace lines;
    int selected;
  };
  // The result is the index of the line counted from 0, or -1. The whole folder name has to match,
  // which is why "whites" is not taken for the white skin.
  const std::vector<Case> cases = {
      {{"menu\\Skins\\blue\\", "MENU\\SKINS\\WHITE\\"}, 1},
      {{"menu\\Skins\\white\\"}, 0},
      {{"menu\\Skins\\whites\\"}, -1},
      {{}, -1},  // no list file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWhiteSkin(c.lines), c.selected);
  }
  std::string listFile;
  int selected = -1;
  int layouts = 0;
  // The white skin stands second in this list, so SelectSkin must be given 1, and the layout must
  // be done exactly once.
  form.Loader.SkinChooser.LoadSkinList = [&](std::string_view file) {
    listFile = file;
    return Trace{"menu\\skins\\default\\", "Menu\\Skins\\White\\"};
  };
  form.Loader.SkinChooser.SelectSkin = [&](int index) { selected = index; };
  form.Loader.SkinChooser.Layout = [&] { ++layouts; };
  form.FormCreate({"2", "0", "0"});
  EXPECT_EQ(listFile, "menu\\skins\\Skins.Flst");
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(layouts, 1);
}

TEST_F(LoaderTest, TheIndexTablesAndTheStaleRepairPicture) {
  // One grey picture serves for all names, since only the indexes are looked at.
  const std::string bmp = picwriters::MakeBmp24(4, 4, std::vector<uint32_t>(16, 0x808080));
  folder_.Write("pic/images.Bmg",
                picwriters::MakeArchive(
                    {{"3x2Grid.bmp", bmp}, {"3x2Grid_2.bmp", bmp}, {"Icon_Element_2_1.bmp", bmp}}));
  folder_.Write("pic/1.bls",
                picwriters::MakeListFile({"3x2Grid", "3x2Grid_2", "Icon_Element_2_1"}));
  // Left in the skin folder beforehand; FormCreate has to delete it.
  folder_.Write("menu/skins/default/Form_Repair.bmp", bmp);
  form.FormCreate({"2", "0", "0"});
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "menu/skins/default/Form_Repair.bmp"));
  const int grid = CachePicDB->GetPicIndex("3x2Grid");
  const int grid2 = CachePicDB->GetPicIndex("3x2Grid_2");
  ASSERT_GE(grid, 0);
  ASSERT_GE(grid2, 0);
  const TGridPicIndex& frames = CachePicDB->GridPicIndex;
  // The first index is the number after the name, 1 when there is none, followed by the two
  // numbers of "3x2" in that order. Swapping them, or using 0 for one, finds no picture and gives
  // -1.
  EXPECT_EQ(frames[1][3][2], grid);
  EXPECT_EQ(frames[2][3][2], grid2);
  EXPECT_EQ(frames[1][2][3], -1);
  EXPECT_EQ(frames[0][3][2], -1);
  EXPECT_EQ(frames[1][0][2], -1);
  EXPECT_EQ(CachePicDB->ElementIconIndex[2], CachePicDB->GetPicIndex("Icon_Element_2_1"));
  EXPECT_EQ(CachePicDB->ElementIconIndex[0], -1);
}

TEST_F(LoaderTest, AnErrorOfTheLoaderIsShownAndTheFormEnds) {
  // The exception must not leave FormCreate. The player gets one box with a fixed text, the
  // exception's own words go to the log only, and FormReady stays 0.
  SetLoaderMaker("TNJ_PkForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                              throw std::runtime_error("broken window");
                                            },
                                            {}});
  form.FormCreate({"2", "0", "0"});
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.FormReady, 0);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0], "載入遊戲資源時發生錯誤，遊戲即將結束。"_b5);
  EXPECT_NE(Logged().find("broken window"), std::string::npos);
}

}  // namespace

}  // namespace loader_test
