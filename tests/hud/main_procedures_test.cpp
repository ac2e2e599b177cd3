// The main screen's shared procedures: the picture cache's budget, item picture rectangles,
// measures, utensil offsets and the server's entry signs.
#include "hud/MainProcedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "fight/CH_BattleGround.h"
#include "fight/DZ_Fight.h"
#include "graphics/pic_cache_bytes.h"
#include "hud/HudNeighbours.h"
#include "hud/MainScreen.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_StartupSettings.h"

namespace main_procedures_test {
namespace {

using testing_support::ScopedGlobal;

// Sets the picture cache's byte total for a test and gives the former one back.
class ScopedPicBytes {
 public:
  // former_ is read in the initialiser, before Set in the body replaces the total, so the
  // destructor can put the old value back.
  explicit ScopedPicBytes(int64_t total) : former_(GetPicCacheBytes()) { Set(total); }
  ~ScopedPicBytes() { Set(former_); }

 private:
  // Sets a total through relative changes: a first argument of 1 takes the whole current total
  // off, leaving 0, and 0 then adds the wanted one. In the other order the new total would be
  // taken off as well.
  static void Set(int64_t total) {
    AdjustPicCacheBytes(1, GetPicCacheBytes());
    AdjustPicCacheBytes(0, total);
  }
  int64_t former_;
};

// The bytes are cut down to whole units of 1,024,000 and compared strictly with the mode's limit:
// 100 for half, 130 for full and 70 for short memory. 103,424,000 is 101 units and trims; one byte
// less counts as 100 and does not.
TEST(MainProcedures, PictureCacheBudgetByMemoryMode) {
  struct Case {
    int64_t bytes;
    uint8_t mode;
    bool inFight;
    bool trims;
  };
  const Case cases[] = {
      {102'400'000, kHalfMemory, false, false},  // 100 is not above 100
      {103'424'000, kHalfMemory, false, true},
      {103'423'999, kHalfMemory, false, false},
      {134'144'000, kFullMemory, false, true},   // 131 units
      {133'120'000, kFullMemory, false, false},  // 130 units
      {72'704'000, kShortMemory, false, true},   // 71 units
      {71'680'000, kShortMemory, false, false},
      {900'000'000, kShortMemory, true, false},  // never in a fight
  };
  // The unary plus prints the uint8_t mode as a number instead of a character.
  for (const Case& c : cases)
    EXPECT_EQ(ShouldTrimPicCache(c.bytes, c.mode, c.inFight), c.trims)
        << c.bytes << " in mode " << +c.mode;
}

TEST(MainProcedures, TheFramesTrimReleasesTheBattlePicturesOutsideFights) {
  testing_support::UIHarness h;
  h.AddSolidPicture("bp1", 4, 4, 0xFF0000);
  TFightManage manage;
  ScopedGlobal<TFightManage*> m{g_FightManage, &manage};
  manage.BattlePicNames = {"bg", "0", "0", "bp1"};
  TPlayer player;
  ScopedGlobal<TPlayer*> g{g_Player, &player};
  // 131 units is above the limit of all three memory modes, so whether the step trims depends on
  // InFight alone.
  ScopedPicBytes bytes(131 * kPicBudgetUnit);
  // The step inside the fight has to come first, as the one after it empties the list.
  player.InFight = 1;
  TrimPicCacheStep();
  EXPECT_EQ(manage.BattlePicNames.size(), 4u);
  player.InFight = 0;
  TrimPicCacheStep();
  EXPECT_TRUE(manage.BattlePicNames.empty());
}

class ItemPictures : public ::testing::Test {
 protected:
  // wide and lost are copies of tall, so lost keeps its 2 x 3 cells. An icon number is the name of
  // its picture: 501 and 502 are added below, while 599 is left without one for the failing
  // lookup.
  ItemPictures() {
    TItemRecord tall;
    tall.Id = 30001;
    tall.Name = "tall";
    tall.Icon = 501;
    tall.Width = 2;
    tall.Height = 3;
    TItemRecord wide = tall;
    wide.Id = 30002;
    wide.Icon = 502;
    wide.Width = 4;
    wide.Height = 4;
    TItemRecord lost = tall;
    lost.Id = 30003;
    lost.Icon = 599;
    items.Load(datwriters::MakeItemDat({tall, wide, lost}));
    h.AddSolidPicture("501", 70, 104, 0xFF0000);
    h.AddSolidPicture("502", 40, 40, 0xFF0000);
  }
  testing_support::UIHarness h;
  TFItem items;
  ScopedGlobal<TFItem*> g{FItem, &items};
};

TEST_F(ItemPictures, TheCellsOfAnItemOnItsPicture) {
  TRect rect;
  // pic goes both ways: -1 asks for the picture of the item's icon and receives its index, while
  // another value is taken as the picture to use.
  int32_t pic = -1;
  ASSERT_TRUE(GetItemPicRect(30001, rect, pic));
  // 2 x 3 cells span 66 x 100, or 67 x 101 with both edges counted. The picture is 70 x 104, so 3
  // pixels are spare each way and half of that, cut to 1, is the left and top.
  EXPECT_EQ(rect, (TRect{1, 1, 67, 101}));
  EXPECT_EQ(pic, CachePicDB->FindPicIndex("501"));
  EXPECT_EQ(InclusiveRectWidth(rect), 67);
  EXPECT_EQ(InclusiveRectHeight(rect), 101);
  // Cells larger than the picture start at its corner.
  pic = -1;
  ASSERT_TRUE(GetItemPicRect(30002, rect, pic));
  EXPECT_EQ(rect, (TRect{0, 0, 134, 134}));
  // A given picture is used as it is.
  pic = CachePicDB->FindPicIndex("502");
  ASSERT_TRUE(GetItemPicRect(30001, rect, pic));
  EXPECT_EQ(rect, (TRect{0, 0, 66, 100}));
  pic = -1;
  EXPECT_FALSE(GetItemPicRect(30003, rect, pic));  // no picture of its icon
  EXPECT_FALSE(GetItemPicRect(30009, rect, pic));  // no such item
}

TEST(MainProcedures, Measures) {
  // The edges may come in either order: the distance between them plus one is taken, so 10 to 5
  // gives 6 and -3 to 3 gives 7.
  EXPECT_EQ(InclusiveRectWidth(TRect{10, 0, 5, 0}), 6);
  EXPECT_EQ(InclusiveRectHeight(TRect{0, -3, 0, 3}), 7);
  EXPECT_EQ(TextPixelWidth("abc", 6), 18);
  EXPECT_EQ(TextPixelWidth("", 6), 0);
}

TEST(MainProcedures, UtensilOffsets) {
  struct Case {
    uint16_t item;
    int32_t y;
  };
  const Case cases[] = {{39015, 15},  {39389, 15}, {39020, 20}, {39085, 20}, {39057, 10},
                        {39764, 10},  {39078, 25}, {39150, 25}, {39081, 5},  {39112, 5},
                        {39157, -10}, {39120, 0},  {39999, 0}};
  for (const Case& c : cases) {
    // Starting from 9, 9 shows that both coordinates are written, also where the result is 0.
    TPoint offset{9, 9};
    UtensilStackOffset(c.item, offset);
    EXPECT_EQ(offset, (TPoint{0, c.y})) << c.item;
  }
  TPoint offset{9, 9};
  NoUtensilOffset(39015, offset);
  EXPECT_EQ(offset, (TPoint{0, 0}));
  EXPECT_TRUE(IsAlignedUtensil(39120));
  EXPECT_FALSE(IsAlignedUtensil(39015));
  // An aligned utensil takes its offset from the two points: x is 130 - 100 = 30, and y is -3,
  // which is 7 more than the plain difference of -10.
  UtensilPlaceOffset(39120, {100, 50}, {130, 40}, offset);
  EXPECT_EQ(offset, (TPoint{30, -3}));
  // A utensil that is not aligned ignores the points and gets its stack offset.
  UtensilPlaceOffset(39020, {100, 50}, {130, 40}, offset);
  EXPECT_EQ(offset, (TPoint{0, 20}));
}

class EntrySigns : public ::testing::Test {
 protected:
  EntrySigns() {
    InstallMainScreenMessages(connect);
    g_MapNpcs[2] = std::make_unique<TMapNpc>(1502);
    g_MapNpcs.Count = 3;
    HudNeighbours.SetObjectSign = [this](uint8_t kind, uint16_t index, uint8_t sign) {
      objects.push_back({kind, index, sign});
    };
  }
  // The entry list, its count and the hooks are globals that outlive the fixture. The hook also
  // captures this, so it must be gone before objects is.
  ~EntrySigns() override {
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    HudNeighbours = {};
  }
  // Builds the body of message 22: the byte 12, the kind, the index with its low byte first, and
  // the sign. Index 300 travels as 44, 1.
  void Dispatch(uint8_t kind, uint16_t index, uint8_t sign) {
    std::string rest = {12, static_cast<char>(kind), static_cast<char>(index & 0xFF),
                        static_cast<char>(index >> 8), static_cast<char>(sign)};
    connect.RevMessage(22, rest);
  }
  struct TObjectSign {
    uint8_t Kind;
    uint16_t Index;
    uint8_t Sign;
    bool operator==(const TObjectSign&) const = default;
  };
  TFConnect connect;
  std::vector<TObjectSign> objects;
};

// Kind 1 writes the sign into the scene's own entry, while kinds 2 and 3 are passed on through the
// SetObjectSign hook. Index 300 needs both index bytes.
TEST_F(EntrySigns, EachListKindTakesItsSign) {
  Dispatch(1, 2, 7);
  EXPECT_EQ(g_MapNpcs[2]->SignNumber, 7);
  Dispatch(2, 4, 5);
  Dispatch(3, 300, 6);
  EXPECT_EQ(objects, (std::vector<TObjectSign>{{2, 4, 5}, {3, 300, 6}}));
}

TEST_F(EntrySigns, EntriesOutsideTheirListsAndOtherKindsChangeNothing) {
  Dispatch(1, 3, 7);      // an empty entry
  Dispatch(1, 4, 7);      // past the scene's count
  Dispatch(1, 65535, 7);  // past the list
  Dispatch(1, 0, 7);
  Dispatch(4, 2, 7);
  Dispatch(0, 2, 7);
  EXPECT_EQ(g_MapNpcs[2]->SignNumber, 0);
  EXPECT_TRUE(objects.empty());
  // A cut message changes nothing.
  connect.RevMessage(22, std::string{12, 1, 2, 0});
  EXPECT_EQ(g_MapNpcs[2]->SignNumber, 0);
}

}  // namespace

}  // namespace main_procedures_test
