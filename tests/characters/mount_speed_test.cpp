// The mounts' speed bonus and frame interval tables, and whose horse a figure rides with.
#include <gtest/gtest.h>

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/MountSpeed.h"
#include "common/scoped_global.h"

namespace mount_speed_test {

namespace {

using testing_support::ScopedGlobal;

TEST(MountSpeed, BonusByKindThenBySet) {
  const struct {
    uint16_t set;
    uint8_t kind;
    double bonus;
  } cases[] = {
      {1091, 3, -0.08}, {1091, 19, -0.08}, {0, 1, -0.02}, {0, 20, -0.02}, {1091, 21, 0},
      {1091, 0, 0.02},  {1133, 0, 0.02},   {91, 0, 0},    {1095, 0, 0},   {0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(MountSpeedBonusOf(c.set, c.kind, 0), c.bonus) << c.set << " " << int{c.kind};
  // Set 1010 reads the NPC's speed byte; without the NPC table the byte is 0.
  EXPECT_DOUBLE_EQ(MountSpeedBonusOf(1010, 0, 31210), -5 * 0.0007 + 0.04);
}

TEST(MountSpeed, FrameIntervalBySetThenByKind) {
  const struct {
    uint16_t set;
    uint8_t kind;
    uint32_t ms;
  } cases[] = {
      {0, 3, 100},  {91, 3, 40},  {133, 0, 40}, {10, 3, 50}, {7, 0, 100},
      {7, 21, 100}, {7, 13, 300}, {7, 18, 300}, {7, 1, 200}, {7, 20, 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MountFrameMs(c.set, c.kind), c.ms) << c.set << " " << int{c.kind};
}

TEST(MountSpeed, RidersAndTheirPets) {
  TPlayer player;
  ScopedGlobal<TPlayer*> g{g_Player, &player};
  EXPECT_DOUBLE_EQ(MountSpeedBonus(player), 0);
  player.Horse = std::make_unique<THorse>();
  player.Horse->MountKind = 3;
  EXPECT_DOUBLE_EQ(MountSpeedBonus(player), 0);  // not on it
  player.OnMount = 1;
  EXPECT_DOUBLE_EQ(MountSpeedBonus(player), -0.08);
  // The player's pet (owner number 0) goes at its owner's pace.
  TFollowNpc pet(1, 0);
  EXPECT_DOUBLE_EQ(MountSpeedBonus(pet), -0.08);
  player.InFight = 1;
  EXPECT_DOUBLE_EQ(MountSpeedBonus(player), 0);
  EXPECT_DOUBLE_EQ(MountSpeedBonus(pet), 0);
}

}  // namespace

}  // namespace mount_speed_test
