// The small figure helpers: the fight HP bars, the player's turn towards a point, the
// body-type item test, a few lookups, the pet stalls' clearing and a vehicle following its
// driver.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/FightHpBar.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerTurn.h"
#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "world/AC_Skill.h"

namespace figure_helpers_test {

namespace {

using testing_support::PoseActionTest;

TEST(FightHpBarTest, BarsByBlock) {
  struct Row {
    int32_t hp, maxHp;
    uint32_t block;
    bool multi;
    std::vector<int32_t> widths;
  };
  for (const Row& row : std::vector<Row>{
           {50, 100, 0, false, {20}},
           {150, 100, 0, false, {40}},  // more than the maximum shows a full bar
           {0, 0, 0, false, {0}},
           {-5, 100, 0, false, {0}},
           {250, 1000, 100, false, {10}},     // without the record's byte one bar
           {200, 1000, 0, true, {8}},         // a block size of 0 gives one bar
           {200, 1000, 100, true, {40, 40}},  // exactly two blocks: two full bars
           {250, 1000, 100, true, {40, 40, 20}},
           {99, 1000, 100, true, {40}},
           {0, 1000, 100, true, {0}},
           // A server's extremes: no bar beyond its frame, no negative fill.
           {INT32_MIN, INT32_MIN, 0, false, {0}},
           {INT32_MAX, -1, 0, false, {0}},
           {INT32_MIN, 100, 7, true, {0}},
           {INT32_MAX, INT32_MAX, UINT32_MAX, true, {20}},
       }) {
    EXPECT_EQ(FightHpBarWidths(row.hp, row.maxHp, row.block, row.multi), row.widths)
        << row.hp << " of " << row.maxHp << " by " << row.block;
  }
}

TEST(FightHpBarTest, AHugeHpOverATinyBlockStacksNoHigherThanTheScreen) {
  const std::vector<int32_t> widths = FightHpBarWidths(INT32_MAX, INT32_MAX, 1, true);
  EXPECT_EQ(widths.size(), 150u);
  EXPECT_EQ(widths.back(), 40);
}

// Draws the bars of a figure over a black screen and counts the filled pixels on each row.
TEST(FightHpBarTest, AnNpcOfTwoBlocksDrawsTwoFullBarsAndAPlayerOne) {
  testing_support::TempFolder folder(true);
  const auto bmp = [](int width, int height, uint32_t colour) {
    return picwriters::MakeBmp24(
        width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour));
  };
  folder.Write("pic/images.Bmg", picwriters::MakeArchive({{"icon_rail2.bmp", bmp(40, 4, 0x0000FF)},
                                                          {"icon_HP2.bmp", bmp(40, 4, 0xFF0000)}}));
  TSe_CachePicDB cache;
  cache.LoadArchive("pic\\images.Bmg");
  cache.LoadFromMrg("icon_rail2", kMrgBmp, true, 0);
  cache.LoadFromMrg("icon_HP2", kMrgBmp, true, 0);
  testing_support::ScopedGlobal<TSe_CachePicDB*> withCache{CachePicDB, &cache};
  TNpcRecord boss;
  boss.Id = 16000;
  boss.Name = "Boss";
  boss.MultiBarByte = 1;
  boss.HpBlock = 100;
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat({boss}));
  testing_support::ScopedGlobal<TFNpc*> withNpcs{FNpc, &npcs};

  // Rows of red pixels (the fill) from the top of the screen.
  const auto filledRows = [](THuman& figure) {
    std::vector<uint16_t> screen(800 * 600, 0);
    DrawFightHpBar(figure, TDrawTarget{screen.data(), 800, 600, 1600});
    std::vector<int> rows;
    for (int y = 0; y < 600; ++y) {
      int red = 0;
      for (int x = 0; x < 800; ++x) red += screen[static_cast<size_t>(y) * 800 + x] == 0xF800;
      if (red != 0) rows.push_back(red);
    }
    return rows;
  };
  THuman npc(0);
  npc.Kind = kKindMapNpc;
  npc.NpcIndex = npcs.IndexOfId(boss.Id);
  npc.ScreenX = 300;
  npc.ScreenY = 300;
  npc.HP = 200;
  npc.MaxHP = 1000;
  EXPECT_EQ(filledRows(npc), std::vector<int>(8, 40)) << "two full bars of 4 rows";
  npc.HP = 150;
  EXPECT_EQ(filledRows(npc), (std::vector<int>{20, 20, 20, 20, 40, 40, 40, 40}))
      << "the rest in the upper bar";
  // The same HP on a player fills one bar by its share of the maximum.
  npc.Kind = kKindOtherPlayer;
  EXPECT_EQ(filledRows(npc), std::vector<int>(4, 6));
  // A figure at the ends of the screen range with a tall stack draws nothing on screen.
  npc.Kind = kKindMapNpc;
  npc.HP = INT32_MAX;
  npc.FigureHeight = UINT16_MAX;
  for (const int32_t at : {INT32_MIN, INT32_MAX}) {
    npc.ScreenX = at;
    npc.ScreenY = at;
    EXPECT_TRUE(filledRows(npc).empty()) << at;
  }
}

class PlayerTurnTest : public PoseActionTest {
 protected:
  PlayerTurnTest() {
    player_->PosX = 400;
    player_->PosY = 400;
  }
};

TEST_F(PlayerTurnTest, TwoDirectionGroupsFoldAndEightDirectionGroupsDoNot) {
  struct Row {
    uint8_t frame;
    int32_t x, y;
    uint8_t turned;
  };
  for (const Row& row : std::vector<Row>{
           {16, 300, 400, 16},  // left: the upper half faces left
           {16, 400, 300, 16},  // up
           {17, 300, 300, 16},  // up-left
           {16, 500, 400, 17},  // right: the lower half faces right
           {16, 400, 500, 17},  // down
           {26, 300, 500, 26},  // down-left is in the upper half
           {26, 500, 300, 27},  // up-right in the lower
           {46, 300, 400, 48},  // the sitting group keeps all eight
           {46, 500, 500, 51},
           {0, 400, 500, 4},
       }) {
    player_->Frame = row.frame;
    player_->ActionCode = PoseGroup(row.frame);
    sent.clear();
    PlayerTurnTowards(*player_, row.x, row.y);
    EXPECT_EQ(player_->Frame, row.turned) << int(row.frame) << " to " << row.x << "," << row.y;
    // The pose is told to the server as any action of the player is.
    EXPECT_FALSE(sent.empty());
  }
}

TEST_F(PlayerTurnTest, APlayerOnAUtensilKeepsItsFacing) {
  FigureNeighbours.UtensilItem = [](const THuman&, bool& facesRight) {
    facesRight = true;
    return uint16_t{39005};
  };
  player_->Frame = 16;
  PlayerTurnTowards(*player_, 500, 400);
  EXPECT_EQ(player_->Frame, 16);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerTurnTest, BodyTypeItemTest) {
  FigureNeighbours.ItemOf = [](uint16_t itemId) {
    TFigureItem item;
    item.Known = true;
    item.LayerFlags = itemId == 700 ? 0x10 : itemId == 701 ? 0x20 : itemId == 702 ? 0x40 : 0;
    return item;
  };
  player_->BodyType = 2;
  player_->Equip[1].ItemId = 700;
  player_->Equip[2].ItemId = 701;
  player_->Equip[4].ItemId = 702;
  struct Row {
    uint16_t item;
    int slot;
    bool worn;
    bool result;
  };
  for (const Row& row : std::vector<Row>{
           {3331, 2, false, false},  // body type 2's full costume
           {3331, 3, false, true},
           {3331, 6, false, true},
           {2331, 2, false, true},  // another body's costume
           {500, 1, false, true},
           {0, 1, true, true},  // hides the others
           {0, 2, true, true},  // stays visible
           {0, 4, true, false},
           {0, 5, true, false},  // nothing worn
           {0, 0, true, false},
           {0, 7, true, false},
       }) {
    EXPECT_EQ(BodyTypeItemTest(*player_, row.item, row.slot, row.worn), row.result)
        << row.item << " in " << row.slot << (row.worn ? " worn" : "");
  }
  // A figure of no player body passes whatever it is asked.
  player_->BodyType = 0;
  EXPECT_TRUE(BodyTypeItemTest(*player_, 0, 9, true));
}

TEST_F(PlayerTurnTest, SmallLookups) {
  EXPECT_EQ(GetTransformLook(*player_), -1);
  for (const auto& [id, result] : std::vector<std::pair<int32_t, bool>>{
           {38000, true}, {38001, false}, {38006, false}, {38007, true}, {0, true}}) {
    player_->Id = id;
    EXPECT_EQ(IsNotSpecialNpc(*player_), result) << id;
  }
  EXPECT_FALSE(HasSkill14023(*player_)) << "no skill table";
  TSkillRecord skill;
  skill.Id = 14023;
  skill.Key = 40;
  TFSkill skills;
  skills.Load(datwriters::MakeSkillDat({skill}));
  testing_support::ScopedGlobal<TFSkill*> table(FSkill, &skills);
  EXPECT_FALSE(HasSkill14023(*player_)) << "not learned";
  player_->SkillLevels[40].Level = 1;
  EXPECT_TRUE(HasSkill14023(*player_));
}

TEST_F(PlayerTurnTest, ClearPetStallsTakesEveryPetOutOfTheStall) {
  int refreshed = 0;
  FigureMessageNeighbours.RefreshPetStallWindow = [&refreshed] { ++refreshed; };
  for (int slot : {1, 3}) {
    player_->Pets[static_cast<size_t>(slot)] = std::make_unique<TFollowNpc>(0, 0);
    player_->Pets[static_cast<size_t>(slot)]->StallPrice = 500 * slot;
  }
  ClearPetStalls(*player_);
  EXPECT_EQ(player_->Pets[1]->StallPrice, 0);
  EXPECT_EQ(player_->Pets[3]->StallPrice, 0);
  EXPECT_EQ(refreshed, 1);
  FigureMessageNeighbours.RefreshPetStallWindow = nullptr;
}

TEST_F(PlayerTurnTest, CopyRiderToVehicleOnlyForADriver) {
  THuman vehicle(0);
  THuman stranger(0);
  const auto seat = [](THuman& rider, uint8_t state, uint8_t seatKind) {
    rider.VehicleState = state;
    rider.SeatKind = seatKind;
    rider.Frame = 21;
    rider.ScreenX = 310;
    rider.ScreenY = 220;
    rider.PosX = 1310;
    rider.PosY = 1220;
  };
  const auto copied = [&vehicle] {
    return vehicle.Frame == 21 && vehicle.ScreenX == 310 && vehicle.ScreenY == 220 &&
           vehicle.PosX == 1310 && vehicle.PosY == 1220;
  };
  // A passenger, or a rider out of a vehicle, leaves the vehicle figure alone.
  seat(*player_, 2, 2);
  CopyRiderToVehicle(player_->Id, vehicle, nullptr);
  EXPECT_FALSE(copied());
  seat(*player_, 0, 1);
  CopyRiderToVehicle(player_->Id, vehicle, nullptr);
  EXPECT_FALSE(copied());
  seat(*player_, 2, 1);
  CopyRiderToVehicle(player_->Id, vehicle, nullptr);
  EXPECT_TRUE(copied());
  EXPECT_EQ(vehicle.ActionCode, 18);
  // An id that is no figure takes the default rider, and none without one.
  seat(*player_, 0, 0);
  THuman other(0);
  CopyRiderToVehicle(-5, other, nullptr);
  EXPECT_EQ(other.PosX, 0);
  seat(stranger, 2, 1);
  CopyRiderToVehicle(-5, other, &stranger);
  EXPECT_EQ(other.PosX, 1310);
  EXPECT_EQ(other.Frame, 21);
}

}  // namespace

}  // namespace figure_helpers_test
