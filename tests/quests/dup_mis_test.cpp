// The instance-mission manager: the copy scenes numbered from the templates, the open states,
// the hidden-mission list, the create list's order, and the server's 85/14 and 85/20.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "quests/MZ_DupMis.h"

namespace dup_mis_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Tests a TDupMisManage directly, then through network messages. The direct tests register
// templates with AddTemplate and query the manager; templates are numbered from 1 in the order of
// registration, and the copy scenes, open states and create list all use that number. The message
// tests put a manager behind the DupMisManage global and feed hex bytes to a TFConnect, then read
// the handlers' effect back through the same queries.
constexpr uint16_t kT1 = 20001, kT2 = 20002, kT3 = 20003;

TEST(DupMisManageTest, CopyScenesOfThreeTemplates) {
  TDupMisManage manage;
  EXPECT_FALSE(manage.IsDupScene(61501)) << "no template: every id is a normal scene";
  for (const uint16_t t : {kT1, kT2, kT3}) manage.AddTemplate(t, 1);
  // A template owns ten copy ids, counted from 61501: template n has 61501 + 10 * (n - 1) up to
  // 61500 + 10 * n. So 61510 is the last copy of the first template, 61511 the first copy of the
  // second, and 61531 lies past the third.
  struct Case {
    uint16_t scene;
    bool copy;
    uint16_t templateScene;
  } cases[] = {
      {61500, false, 0},  {61501, true, kT1}, {61510, true, kT1}, {61511, true, kT2},
      {61530, true, kT3}, {61531, false, 0},  {1000, false, 0},   {0, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manage.IsDupScene(c.scene), c.copy) << c.scene;
    EXPECT_EQ(manage.GetTemplateScene(c.scene), c.templateScene) << c.scene;
  }
}

TEST(DupMisManageTest, FortyTemplatesKeepThirtyFive) {
  TDupMisManage manage;
  for (uint16_t k = 1; k <= 40; ++k) manage.AddTemplate(static_cast<uint16_t>(20000 + k), k);
  // Templates after the 35th are dropped and the earlier ones stay as they were. The last copy id
  // is then 61500 + 35 * 10 = 61850, so 61851 counts as a normal scene.
  EXPECT_EQ(manage.TemplateCount(), 35);
  EXPECT_EQ(manage.GetTemplateScene(61850), 20035);
  EXPECT_FALSE(manage.IsDupScene(61851));
  EXPECT_EQ(manage.EntryState(35), TDupMisManage::kOpen);
  // A number without a template reads 0, the same as a closed template.
  EXPECT_EQ(manage.EntryState(36), 0);
}

TEST(DupMisManageTest, EntryStatesChangeOnlyRegisteredTemplates) {
  TDupMisManage manage;
  manage.AddTemplate(kT1, 1);
  manage.AddTemplate(kT2, 2);
  // SetEntryState takes the template's scene, while EntryState takes its number. The result tells
  // whether the state changed, so setting the same state again gives false.
  EXPECT_FALSE(manage.SetEntryState(kT1, 1)) << "open as registered";
  EXPECT_TRUE(manage.SetEntryState(kT1, 0));
  EXPECT_FALSE(manage.SetEntryState(kT1, 0));
  EXPECT_EQ(manage.EntryState(1), 0);
  EXPECT_EQ(manage.EntryState(2), TDupMisManage::kOpen);
  EXPECT_FALSE(manage.SetEntryState(kT3, 0)) << "no template";
  EXPECT_FALSE(manage.SetEntryState(0, 0));
}

TEST(DupMisManageTest, HiddenListKeepsItsFirstTwentyAndLaterEntries) {
  TDupMisManage manage;
  EXPECT_FALSE(manage.IsListedMission(0));
  std::vector<uint16_t> ids(25);
  // The ids run from 30001 to 30025, which makes 30020 the twentieth.
  for (size_t k = 0; k < ids.size(); ++k) ids[k] = static_cast<uint16_t>(30001 + k);
  manage.RevMissionList(ids);
  EXPECT_TRUE(manage.IsListedMission(30020));
  EXPECT_FALSE(manage.IsListedMission(30021)) << "past the twentieth";
  // A new list is written over the front of the old one without clearing the rest: these two
  // entries replace 30001 and 30002, and 30003 in the third place survives.
  const std::vector<uint16_t> two = {kT1, 0};
  manage.RevMissionList(two);
  EXPECT_TRUE(manage.IsListedMission(kT1));
  EXPECT_FALSE(manage.IsListedMission(0)) << "a zero in the list";
  EXPECT_FALSE(manage.IsListedMission(30001)) << "overwritten";
  EXPECT_TRUE(manage.IsListedMission(30003)) << "past the new count: kept";
}

// The create list: open templates not hidden, by level limit, the later registered first
// among equals; limit 0 first and limits above 9999 listed too.
TEST(DupMisManageTest, CreatableTemplatesByLevelLimit) {
  struct Case {
    std::vector<uint16_t> levels;  // template n's level limit
    std::vector<uint16_t> closed;  // templates (by number) closed
    std::vector<uint16_t> hidden;  // template scenes hidden
    // Template numbers in the expected order, not scenes: limits 30, 10, 20 give 2, 3, 1.
    std::vector<int> listed;
  } cases[] = {
      {{30, 10, 20}, {}, {}, {2, 3, 1}},
      {{10, 10}, {}, {}, {2, 1}},
      {{20, 0, 10}, {}, {}, {2, 3, 1}},
      {{10000, 5, 9999}, {}, {}, {2, 3, 1}},
      {{30, 10, 20}, {2}, {}, {3, 1}},
      {{30, 10, 20}, {}, {20003}, {2, 1}},
      {{}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TDupMisManage manage;
    // The manager gets only a record number for each template and asks the callback for the level
    // limit, so the records must differ here.
    std::map<uint16_t, uint16_t> levelOfRecord;
    for (size_t k = 0; k < c.levels.size(); ++k) {
      const uint16_t record = static_cast<uint16_t>(100 + k);
      manage.AddTemplate(static_cast<uint16_t>(20001 + k), record);
      levelOfRecord[record] = c.levels[k];
    }
    // Closing has to follow the registration, since an unregistered template's state cannot be
    // set.
    for (const uint16_t n : c.closed) manage.SetEntryState(manage.TemplateScene(n), 0);
    manage.RevMissionList(c.hidden);
    EXPECT_EQ(manage.CreatableTemplates([&](uint16_t r) { return levelOfRecord[r]; }), c.listed)
        << ::testing::PrintToString(c.levels);
  }
}

// The members are built before the constructor's body runs, so the global already points at the
// manager when the handlers are installed. g0 is declared last and therefore goes first, before
// the manager it points to.
class DupMisMessagesTest : public ::testing::Test {
 protected:
  DupMisMessagesTest() {
    for (const uint16_t t : {kT1, kT2, kT3}) manage.AddTemplate(t, 1);
    InstallDupMisMessages(connect);
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect, hex); }

  TFConnect connect;
  TDupMisManage manage;
  ScopedGlobal<TDupMisManage*> g0{DupMisManage, &manage};
};

TEST_F(DupMisMessagesTest, OpenStatesAndHiddenListAndCutMessagesChangingNothing) {
  // 55 0E is 85/14, followed by a count and entries of a scene, low byte first, and a state: 21 4E
  // is 0x4E21, or 20001. The second template is not named and stays open.
  Dispatch("55 0E 02 21 4E 00 23 4E 00");
  EXPECT_EQ(manage.EntryState(1), 0);
  EXPECT_EQ(manage.EntryState(2), TDupMisManage::kOpen);
  EXPECT_EQ(manage.EntryState(3), 0);
  // The first entry is complete and would reopen 20001, yet it stays closed: a cut message is
  // refused as a whole.
  Dispatch("55 0E 02 21 4E 01 23 4E");  // cut in the second entry
  EXPECT_EQ(manage.EntryState(1), 0);
  Dispatch("55 0E 00");
  EXPECT_EQ(manage.EntryState(1), 0);
  // 55 14 is 85/20: a count, then two-byte scenes without a state.
  Dispatch("55 14 02 22 4E 23 4E");
  EXPECT_TRUE(manage.IsListedMission(kT2));
  EXPECT_TRUE(manage.IsListedMission(kT3));
  EXPECT_FALSE(manage.IsListedMission(kT1));
  Dispatch("55 14 02 21 4E");  // cut
  EXPECT_FALSE(manage.IsListedMission(kT1));
}

}  // namespace

}  // namespace dup_mis_test
