// The armed item's launch, the fishing cast's refusals and water search, and gathering at a
// map NPC with its repeated click, through the connection.
#include <memory>
#include <string>
#include <vector>

#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/PlayerGathering.h"
#include "items/bag_fixture.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/CY_Map.h"

namespace player_gathering_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

constexpr uint16_t kFirework = 34251;  // special-use kind 1
constexpr uint16_t kRocket = 34273;    // special-use kind 2
constexpr uint16_t kSickle = 500;      // a gathering tool (kind 117)
constexpr uint8_t kFishWater = 2;

class GatheringTest : public testing_support::PoseActionTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  GatheringTest() {
    table_.Load(datwriters::MakeItemDat({bag_fixture::Item(kFirework, 9, 0, 0, 1, 1),
                                         bag_fixture::Item(kRocket, 9, 0, 0, 1, 1),
                                         bag_fixture::Item(kSickle, 1, 117, 6, 1, 1)}));
    // The constructor body runs after all members are initialised, so the seams filled in from
    // here on are not wiped again by messages_, which starts its global empty.
    InstallPlayerGathering(connect_);
    // The firework's request belongs to the fireworks; its bytes are what matter here.
    connect_.RegisterBuilder(23, 117, [this](TMessageWriter& m, uint8_t, int32_t) {
      // The builder reads the launch slot and place from the player's work fields, so
      // LaunchArmedItem has to fill them before it sends; the bytes then show what it stored
      // there.
      const TPlayerWork& work = player_->Work;
      m.Byte(work.LaunchSlot).Word(work.LaunchX).Word(work.LaunchY);
      return true;
    });
    NoticeNeighbours.System = [this](const std::string& text, uint32_t) {
      notices.push_back(text);
    };
    // Refusals hand the item target back through this seam. It counts the calls and clears the
    // pending flag, so a test can tell a refused cast from one that keeps the target.
    FigureMessageNeighbours.DropItemTarget = [this] {
      ++dropped;
      stores_.TargetItemPending = false;
    };
    for (auto& column : map_->WalkGrid) column.fill(0);  // open ground everywhere
    map_->ViewX = 1000;
    map_->ViewY = 2000;
    // Position and target are equal, which means the player stands still. Fishing refuses as soon
    // as they differ, so both are set together.
    player_->PosX = player_->TargetX = 400;
    player_->PosY = player_->TargetY = 400;
  }

  // Takes map coordinates, not cell indices. Adding 19 before dividing by 20 rounds up to the next
  // cell: with a zero screen offset 400 gives 419 / 20 = 20, and 540 gives 559 / 20 = 27.
  void FillWater(int32_t x, int32_t y) {
    const auto column = static_cast<size_t>((x - map_->ScreenOffsetX + 19) / 20);
    const auto row = static_cast<size_t>((y - map_->ScreenOffsetY + 19) / 20);
    map_->WalkGrid[column][row] = kFishWater;
  }

  TFItem table_;
  TPlayerStores stores_;
  TThingManage manage_;
  std::unique_ptr<TMap> map_ = std::make_unique<TMap>(800, 600);
  std::vector<std::string> notices;
  int dropped = 0;

 private:
  // Members are destroyed in reverse order, so these globals are released before the table,
  // stores, manager and map they point to. Keep them declared after those objects.
  ScopedGlobal<TFItem*> item_{FItem, &table_};
  ScopedGlobal<TPlayerStores*> stores_global_{PlayerStores, &stores_};
  ScopedGlobal<TThingManage*> manage_global_{ThingManage, &manage_};
  ScopedGlobal<TMap*> map_global_{Map, map_.get()};
  // Seeded with its own current value, so the figure seams already in place stay in force, while
  // the message seams on the next line start empty.
  ScopedGlobal<TFigureNeighbours> figure_{FigureNeighbours, FigureNeighbours};
  ScopedGlobal<TFigureMessageNeighbours> messages_{FigureMessageNeighbours, {}};
};

TEST_F(GatheringTest, TheArmedItemIsLaunchedFromItsSlotOrTheFirstOfItsKind) {
  stores_.Bag[4].SetItem(kRocket, 1, TItemAttributes{});
  stores_.Bag[9].SetItem(kFirework, 1, TItemAttributes{});
  stores_.Bag[12].SetItem(kFirework, 1, TItemAttributes{});
  // Kind 1 is armed with slot 12, although slot 9 holds a firework too, so the first launch shows
  // that the remembered slot wins over the first match.
  manage_.UseKind = 1;
  manage_.UseSlot = 12;
  LaunchArmedItem(0x10, 0x20);
  // The slot is forgotten: the next launch takes the first firework; a slot whose item is
  // no longer of the armed kind is dropped for the first that is.
  LaunchArmedItem(0x10, 0x20);
  // Slot 4 holds the rocket, which is kind 2 while kind 1 is armed, so the launch falls back to
  // the firework in slot 9.
  manage_.UseSlot = 4;
  LaunchArmedItem(0x10, 0x20);
  // 0x17 0x75 is request 23/117, followed by the slot and two low-byte-first words. The view
  // origin is added to the launch point: 0x10 + 1000 = 1016 = 0x03F8, sent as F8 03, and 0x20 +
  // 2000 = 2032 = 0x07F0, sent as F0 07.
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 75 0C F803 F007"),
                                            HexBytes("17 75 09 F803 F007"),
                                            HexBytes("17 75 09 F803 F007")}));
  sent.clear();
  player_->InFight = 1;
  LaunchArmedItem(0, 0);
  player_->InFight = 0;
  manage_.UseKind = 3;
  LaunchArmedItem(0, 0);
  EXPECT_TRUE(sent.empty()) << "in a fight, or with no item of the kind, nothing goes";
}

TEST_F(GatheringTest, WaterSevenCellsLeftIsFoundOnlyPlusSevenRightIsNot) {
  // This water stays in the grid for the second cast too, so the cast that follows succeeds
  // because of the water on the left.
  FillWater(400 + 7 * 20, 400);
  StartFishing(3);
  EXPECT_EQ(notices, std::vector<std::string>{"四週無可釣魚的地方，無法釣魚"_b5});
  EXPECT_EQ(dropped, 1);
  EXPECT_TRUE(sent.empty());
  FillWater(400 - 7 * 20, 400);
  StartFishing(3);
  EXPECT_EQ(player_->ActionCode, 46);
  EXPECT_EQ(player_->Frame, 46 + 2) << "the cast faces the water left, in eight directions";
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), HexBytes("17 35 03 01"));
  // A cast that goes out keeps the item target pending and locks the rod's slot with code 9; the
  // refused one before it had dropped the target.
  EXPECT_TRUE(stores_.TargetItemPending);
  EXPECT_EQ(stores_.BagLocks[3].LockCode, 9);
  // The rod is already out.
  StartFishing(3);
  EXPECT_EQ(notices.back(), "你(妳)已正在釣魚了"_b5);
}

TEST_F(GatheringTest, FishingRefusalsComeInTheirOrder) {
  // Fight and team are both set for the first call, and the fight notice is the one that comes.
  // Clearing the fight then uncovers the team refusal.
  player_->InFight = 1;
  player_->TeamRole = 1;
  StartFishing(3);
  player_->InFight = 0;
  StartFishing(3);
  player_->TeamRole = 0;
  player_->TargetX = 460;
  StartFishing(3);
  player_->TargetX = 400;
  player_->ItemStall = 1;
  StartFishing(3);
  player_->ItemStall = 0;
  // This refusal is silent: six calls are refused but five notices are expected, with none between
  // the stall's and the vehicle's.
  player_->Work.InSpring = true;
  StartFishing(3);
  player_->Work.InSpring = false;
  player_->VehicleState = 2;
  StartFishing(3);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"戰鬥中，無法釣魚"_b5, "請先離開組隊，才可以釣魚"_b5,
                                      "請先停下來，才可以釣魚"_b5, "請先結束擺攤，才可以釣魚"_b5,
                                      "請先收起交通工具，才可以釣魚"_b5}));
  // A water vehicle on water casts at once.
  notices.clear();
  // VehicleState is still 2 from the last refusal; the way kind and the water under the player
  // turn that refusal into a cast.
  player_->WayKind = 2;
  FillWater(400, 400);
  StartFishing(5);
  EXPECT_TRUE(notices.empty());
  // The sent list was not cleared after the refusals, so this single request also proves that none
  // of them sent anything.
  EXPECT_EQ(sent, std::vector<std::string>{HexBytes("17 35 05 01")});
}

TEST_F(GatheringTest, GatheringClicksItsNpcAgainEvery190Seconds) {
  g_MapNpcs[3] = std::make_unique<TMapNpc>(1503);
  g_MapNpcs.Count = 3;
  TMapNpc& npc = *g_MapNpcs[3];
  npc.PosX = 500;
  npc.PosY = 400;
  // A click on the NPC lights it up (its highlight), whatever the click tools then do.
  const auto clicked = [&npc] {
    const bool lit = npc.Highlighted != 0;
    npc.Highlighted = 0;
    return lit;
  };
  StartGathering(npc);
  EXPECT_FALSE(player_->Work.Gathering) << "no gathering tool in hand";
  player_->Equip[6].ItemId = kSickle;
  StartGathering(npc);
  EXPECT_TRUE(player_->Work.Gathering);
  EXPECT_EQ(player_->ActionCode, 16);
  EXPECT_EQ(player_->Frame, 17) << "the two-direction group faces the NPC on the right";
  EXPECT_EQ(sent.back(), HexBytes("17 49 03"));
  // Starting to gather may already have lit the NPC, so the highlight is cleared before the
  // repeats are timed.
  npc.Highlighted = 0;
  // One millisecond short of 190,000, so nothing repeats yet; the single millisecond added below
  // reaches the limit.
  clock.Advance(189'999);
  RepeatGathering();
  EXPECT_FALSE(clicked());
  clock.Advance(1);
  RepeatGathering();
  EXPECT_TRUE(clicked());
  // The interval starts again at the repeat just made, so a further full 190,000 ms is needed.
  clock.Advance(190'000);
  RepeatGathering();
  EXPECT_TRUE(clicked());
  player_->Work.Gathering = false;
  clock.Advance(190'000);
  RepeatGathering();
  EXPECT_FALSE(clicked());
  // The NPC list is global and outlives the test, so the entry and the count are put back. The npc
  // reference dangles from here on.
  g_MapNpcs[3].reset();
  g_MapNpcs.Count = 0;
}

}  // namespace

}  // namespace player_gathering_test
