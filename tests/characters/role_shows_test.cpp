// The catalogue of sprite sets: names, first picture ids by content level, the loader's
// steps, and the part lookup of split sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "characters/Characters.h"
#include "graphics/pic_support.h"
#include "platform/display.h"
#include "role_show_fixture.h"
#include "shell/DZ_Game.h"

namespace role_shows_test {

namespace {

using testing_support::RoleShowTest;

// Checks the process-wide catalogue of sprite sets that CreateRoleShows fills, RoleShow searches
// by name and FreeRoleShows empties. The tests share that catalogue, so each one makes it,
// directly or through the form, before it reads a set from it. The content level given at creation
// decides each set's first picture id, and those ids in turn decide the row RowIndex gives and the
// part FindRoleShowPart picks. The part tests overwrite first ids in the live sets, which holds
// until the catalogue is made again.
class RoleShowsTest : public RoleShowTest {
 protected:
  void Create(uint8_t level) { CreateRoleShows(0, level); }
  // The name must be in a catalogue already made: RoleShow gives null otherwise, and the result is
  // dereferenced unchecked.
  int32_t First(const char* name) { return RoleShow(name)->FirstPictureId; }
};

TEST_F(RoleShowsTest, TheCatalogueHas148SetsMadeInGroupOrder) {
  const auto names = RoleShowNames();
  ASSERT_EQ(names.size(), 148u);
  EXPECT_EQ(names.front(), "001");
  EXPECT_EQ(names[8], "001w");
  EXPECT_EQ(names[9], "002");
  // The 002 group starts at index 9 and holds 30 names, so its last is at 38 and 003 starts at 39.
  EXPECT_EQ(names[9 + 29], "002f_01");
  EXPECT_EQ(names[9 + 30], "003");
  EXPECT_EQ(names[129], "006");
  EXPECT_EQ(names.back(), "009_c01");
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 148u) << "each once";
  int steps = 0;
  CreateRoleShows(0, 0, [&] { ++steps; });
  // The callback runs 38 times for 148 sets, so a step does not stand for a single set.
  EXPECT_EQ(steps, 38);
  for (const std::string_view name : names) {
    ASSERT_NE(RoleShow(name), nullptr) << name;
    EXPECT_EQ(RoleShow(name)->Name(), name);
  }
  EXPECT_EQ(RoleShow("010"), nullptr);
  FreeRoleShows();
  EXPECT_EQ(RoleShow("001"), nullptr);
}

TEST_F(RoleShowsTest, EveryNameFindsItsOwnSetInAnyOrderAndInTheCatalogueMadeLast) {
  // Names looked up over and over in changing order, with unknown ones between them, then
  // again after the catalogue is freed and made anew: a lookup never answers with another
  // name's set or with a set of a catalogue that is gone (the sanitizer sees a freed one).
  const auto names = RoleShowNames();
  // Near misses of real names: a known name with a tail, a known name in the wrong case, and a
  // bare prefix. The lookup has to compare the whole name, case included.
  const std::string_view unknown[] = {"010", "", "002w1_b01_and_more", "002W", "00"};
  FreeRoleShows();
  for (int round = 0; round < 2; ++round) {
    // With no catalogue each known name gives null. In the second round this also shows that
    // nothing remembered from the first round survives the free.
    for (const std::string_view name : names) EXPECT_EQ(RoleShow(name), nullptr) << name;
    CreateRoleShows(0, 0);
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < names.size(); ++i) {
        // The middle pass runs backwards, from index 147 down to 0, so a lookup that relies on the
        // previous hit or on rising order would fail.
        const std::string_view name = pass == 1 ? names[names.size() - 1 - i] : names[i];
        ASSERT_NE(RoleShow(name), nullptr) << name;
        EXPECT_EQ(RoleShow(name)->Name(), name);
        const std::string_view other = unknown[i % std::size(unknown)];
        EXPECT_EQ(RoleShow(other), nullptr) << other;
      }
    }
    FreeRoleShows();
  }
}

TEST_F(RoleShowsTest, TheLoaderMakesTheSetsForTheInstalledContentAndTheFormFreesThem) {
  // The file must exist before it can be resized, and both must happen before FormCreate, which
  // derives the level from what is installed.
  WriteSet("001", {testing_support::OneCodePicture(0, 1)});
  // The installed content of level 3: a first set of 165,000,000 bytes (sparse, its
  // directory and part at the start).
  std::filesystem::resize_file(folder_.path() / "jma" / "001.jma", 165000000);
  std::vector<std::string> missing;
  SetPicLogSink([&](const std::string& line) { missing.push_back(line); });
  TForm1 form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); });
  // Must come before FormCreate: the test never makes or frees the sets itself, so this is what
  // ties them to the form's create and destroy.
  InstallRoleShows(form);
  form.ManualFrameClock = true;
  form.FormCreate({"2", "0", "2"});
  EXPECT_EQ(ExpansionLevel, 3);
  ASSERT_NE(RoleShow("001"), nullptr);
  EXPECT_EQ(RoleShow("002w_a01")->FirstPictureId, 0);
  // Level 4 would turn this id into 0, so 2701 shows that the sets were made for level 3 and no
  // higher.
  EXPECT_EQ(RoleShow("002w1_b01")->FirstPictureId, 2701);
  EXPECT_EQ(RoleShow("001")->SlotCount(), 10) << "the short memory mode";
  EXPECT_TRUE(RoleShow("001")->SelectFrame(1000, 0, 0));
  form.FormDestroy();
  EXPECT_EQ(RoleShow("001"), nullptr);
  SetPicLogSink(nullptr);
}

TEST_F(RoleShowsTest, FirstPictureIds) {
  Create(0);
  struct Case {
    const char* Name;
    int32_t First;
  };
  const Case cases[] = {
      {"001", 0},          {"001_1", 1247},     {"001_C03", 1861}, {"001w", 0},
      {"002", 0},          {"003", 0},          {"004", 4000},     {"005", 0},
      {"002h", 2100},      {"005e2", 15300},    {"003f_01", 3623}, {"002f_01", 2622},
      {"004f_01", 4624},   {"005f_01", 5628},   {"002w", 0},       {"005w", 0},
      {"003w1", 3700},     {"004w2", 14000},    {"002w_01", 2073}, {"005w_a01", 5076},
      {"002w1_b01", 2701}, {"003w1_c01", 3712}, {"004c1", 4900},   {"002e1_c01", 2889},
      {"005a_c01", 5535},  {"006", 6000},       {"006_c01", 6028}, {"007", 0},
      {"007_c01", 7287},   {"008_1", 8094},     {"009", 0},        {"009_1", 0},
      {"009_01", 9016},    {"009_c01", 9056},
  };
  for (const Case& c : cases) EXPECT_EQ(First(c.Name), c.First) << c.Name;
}

TEST_F(RoleShowsTest, ContentLevelsHandFirstIdsBack) {
  struct Case {
    uint8_t Level;
    const char* Name;
    int32_t First;
  };
  // Each level sets the first ids of one more kind of part to 0: "_1" parts from level 1, "_01"
  // from 2, "_a01" from 3 and "_b01" by 5, while "_c01" parts keep theirs even at 5. For example
  // 001_01 has 1351 at level 1 and 0 at level 2.
  const Case cases[] = {
      {0, "001_1", 1247},     {1, "001_1", 0},     {1, "002c_1", 0},      {1, "005e_1", 0},
      {1, "008_1", 0},        {1, "001_01", 1351}, {2, "001_01", 0},      {2, "003w_01", 0},
      {2, "009_01", 0},       {2, "002f_01", 0},   {2, "001_a01", 1486},  {3, "002w_a01", 0},
      {3, "002w1_b01", 2701}, {3, "006_a01", 0},   {4, "002w1_b01", 0},   {4, "002w_a01", 0},
      {5, "007_b01", 0},      {5, "004s_b01", 0},  {5, "002c_c01", 2245}, {5, "001_C01", 1704},
      {5, "009_c01", 9056},   {5, "004", 4000},    {5, "003e2", 13300},
  };
  for (const Case& c : cases) {
    Create(c.Level);
    EXPECT_EQ(First(c.Name), c.First) << c.Name << " at level " << int(c.Level);
  }
  // Going back to level 0 restores 1247, so an id handed back at a higher level does not stick.
  // The row is then 1250 - 1247 = 3.
  Create(0);
  EXPECT_EQ(RoleShow("001_1")->RowIndex(1250), 3);
  Create(1);
  // With a first id of 0 the row counts from the picture's thousand: 1250 gives 250.
  EXPECT_EQ(RoleShow("001_1")->RowIndex(1250), 250);
  EXPECT_EQ(RoleShow("004")->RowIndex(4005), 5);
  EXPECT_EQ(RoleShow("002")->RowIndex(2005), 5);
}

TEST_F(RoleShowsTest, SetsReadTheirFilesAndTheShortModeKeepsFewerSlots) {
  WriteSet("003h", {testing_support::OneCodePicture(0, 2)});
  CreateRoleShows(2, 0);
  EXPECT_TRUE(RoleShow("003h")->HasDirectory());
  EXPECT_TRUE(RoleShow("003h")->SelectFrame(3100, 1, 0));
  // A set whose file is absent is still in the catalogue, only without a directory.
  EXPECT_FALSE(RoleShow("003")->HasDirectory());
  EXPECT_EQ(RoleShow("003h")->SlotCount(), 10);
  EXPECT_EQ(RoleShow("006")->SlotCount(), 2);
}

TEST_F(RoleShowsTest, FindRoleShowPart) {
  Create(0);
  Trole_show* e = RoleShow("002e");
  // A first id of 0 takes a part out of the choice, which leaves 002e1 and 002e2, numbered below,
  // to compete with the base.
  for (const char* name : {"002e_1", "002e_a01", "002e_b01", "002e_c01", "002e1_c01"})
    RoleShow(name)->FirstPictureId = 0;
  RoleShow("002e1")->FirstPictureId = 2800;
  RoleShow("002e2")->FirstPictureId = 12300;
  struct Case {
    int32_t Picture;
    const char* Part;  // the set the result is, or null
    const char* Asked;
    int32_t Shift;
  };
  // The part with the highest first id not above the picture wins, whichever part of the family is
  // asked: 12299 is still 002e1 (from 2800), 12300 is 002e2. Pictures of 0 or less, and sets that
  // are not split, such as 002 and 009, give null.
  const Case cases[] = {
      {0, nullptr, "002e", 0},         {2000, "002e", "002e", 0},
      {5000, "002e1", "002e_b01", 0},  {12300, "002e2", "002e2", 0},
      {12299, "002e1", "002e", 0},     {-4, nullptr, "002e1", 0},
      {2000, nullptr, "009", 0},       {9020, nullptr, "009_a01", 0},
      {2000, nullptr, "002", 0},       {3000, "001w", "001w", -1},
      {1500, "001_a01", "001_C02", 0}, {7290, "007_c01", "007", 0},
      {6027, "006_a01", "006", 0},     {8100, "008_1", "008_c01", 0},
      {2510, "002a", "002a_c01", 0},   {2540, "002a_c01", "002a", 0},
      {2243, "002c_b01", "002c", 0},
  };
  for (const Case& c : cases) {
    // No case expects 99, so the call must write the shift even when it returns null.
    int32_t frameShift = 99;
    EXPECT_EQ(FindRoleShowPart(c.Picture, RoleShow(c.Asked), &frameShift),
              c.Part ? RoleShow(c.Part) : nullptr)
        << c.Picture << " of " << c.Asked;
    EXPECT_EQ(frameShift, c.Shift) << c.Picture << " of " << c.Asked;
  }
  EXPECT_EQ(FindRoleShowPart(2000, nullptr), nullptr);
  // Bearing a catalogue name is not enough; the set passed must be the catalogue's own object.
  Trole_show loose("002e");
  EXPECT_EQ(FindRoleShowPart(2000, &loose), nullptr) << "a set outside the catalogue";
  // Later parts without numbers always give the base part.
  for (const char* name : {"002e1", "002e2"}) RoleShow(name)->FirstPictureId = 0;
  EXPECT_EQ(FindRoleShowPart(60000, e), e);
}

TEST_F(RoleShowsTest, RidingOutfitsShiftTheirBasePictures) {
  Create(0);
  // "_01" from S = 5000, the other parts above S + 1.
  const int32_t s = 5000;
  RoleShow("003w_01")->FirstPictureId = s;
  RoleShow("003w_a01")->FirstPictureId = s + 50;
  RoleShow("003w1")->FirstPictureId = s + 100;
  RoleShow("003w1_b01")->FirstPictureId = s + 150;
  RoleShow("003w1_c01")->FirstPictureId = s + 200;
  RoleShow("003w2")->FirstPictureId = s + 300;
  struct Case {
    int32_t Picture;
    const char* Part;
    int32_t Shift;
  };
  // The picture is compared one lower while the shift is -1: 5000 counts as 4999 and stays in the
  // base, and 5001 is the first to reach 003w_01.
  for (const Case c :
       {Case{s, "003w", -1}, Case{s + 1, "003w_01", -1}, Case{s + 51, "003w_a01", -1},
        Case{s + 50, "003w_01", -1}, Case{3100, "003w", -1}}) {
    int32_t frameShift = 99;
    EXPECT_EQ(FindRoleShowPart(c.Picture, RoleShow("003w2"), &frameShift), RoleShow(c.Part))
        << c.Picture;
    EXPECT_EQ(frameShift, c.Shift) << c.Picture;
  }
  // A w1 part taken sets the shift back; the later "_01" parts compare one picture lower.
  int32_t frameShift = 99;
  // 5100 reaches 003w1 and clears the shift, then 5099 still reaches 003w_a01 at 5050, so that
  // later part wins with shift 0.
  EXPECT_EQ(FindRoleShowPart(s + 100, RoleShow("003w"), &frameShift), RoleShow("003w_a01"));
  EXPECT_EQ(frameShift, 0);
}

}  // namespace

}  // namespace role_shows_test
