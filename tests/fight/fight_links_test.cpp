// What the item windows, the equipment and the figures' messages ask of the running fight:
// an equipment change or a medal is the acting fighter's command, and the fighters' copies
// take what their figures wear.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "characters/FigureDataNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "command_fixture.h"
#include "common/ui_harness.h"
#include "fight/DZ_Fight.h"
#include "graphics/DZ_Light.h"
#include "items/EquipNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "support/big5_literal.h"
#include "world/MapNeighbours.h"
#include "world/Se_SmallMap.h"

namespace testing_support {
namespace fight_links_test {
namespace {

class FightLinksTest : public CommandInputTest {
 protected:
  FightLinksTest() { InstallFightItemLinks(); }

  TFightHum& Own() { return At2(3, 2); }
  TFightHum& PetFighter() { return At2(4, 2); }

 private:
  ScopedGlobal<TItemWindowNeighbours> windows_{ItemWindowNeighbours, {}};
  ScopedGlobal<TItemRuleNeighbours> rules_{ItemRuleNeighbours, {}};
  ScopedGlobal<TEquipNeighbours> equip_{EquipNeighbours, {}};
  ScopedGlobal<TWornEquipNeighbours> worn_{WornEquipNeighbours, {}};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours, {}};
  ScopedGlobal<TPetMessageNeighbours> petMessages_{PetMessageNeighbours, {}};
  ScopedGlobal<TPetNeighbours> pets_{PetNeighbours, {}};
  ScopedGlobal<TFigureDataNeighbours> figureData_{FigureDataNeighbours, {}};
  ScopedGlobal<TMapNeighbours> map_{MapNeighbours, {}};
};

// Each equipment change takes the acting fighter's turn: the player's, then his pet's; with
// no one left to act, or a fighter whose command the server already has, nothing is taken.
TEST_F(FightLinksTest, AnEquipmentChangeIsTheActingFightersCommand) {
  Fighting(true);
  ASSERT_EQ(g_FightField->ActingSlot, Own().Slot);
  EXPECT_TRUE(EquipNeighbours.TakeFighterCommand());
  EXPECT_EQ(Own().CommandSent, 1);
  ASSERT_EQ(g_FightField->ActingSlot, PetFighter().Slot) << "input moved on to the pet";
  PetFighter().CommandReady = 1;
  EXPECT_FALSE(EquipNeighbours.TakeFighterCommand()) << "the server has its command";
  PetFighter().CommandReady = 0;
  EXPECT_TRUE(EquipNeighbours.TakeFighterCommand());
  EXPECT_EQ(g_FightField->ActingSlot, 0) << "input ended";
  EXPECT_FALSE(EquipNeighbours.TakeFighterCommand());
  EXPECT_TRUE(sent.empty()) << "the change's own request is the command";
}

// The bag and character windows' item reaches the acting fighter; a medal that acts by its
// own request marks the command given and moves input on.
TEST_F(FightLinksTest, ItemsOfTheWindowsAreTheActingFightersCommand) {
  Fighting(true);
  stores.Bag[4].SetItem(kPotion, 2, {});
  g_FightField->FightType = 12;
  EXPECT_EQ(ItemRuleNeighbours.FightKind(), 12);
  EXPECT_FALSE(ItemRuleNeighbours.AutoFightControlled());
  ItemWindowNeighbours.FightUseItem(kPotion, 4);
  EXPECT_EQ(Own().ItemId, kPotion);
  EXPECT_EQ(Own().ItemSlot, 4);
  EXPECT_FALSE(ItemRuleNeighbours.ActingFighterCommanded());
  ItemRuleNeighbours.FinishFighterInput();
  EXPECT_EQ(Own().CommandSent, 1);
  EXPECT_EQ(Own().ItemId, 0);
  EXPECT_EQ(g_FightField->ActingSlot, PetFighter().Slot);
  ItemRuleNeighbours.FinishFighterInput();
  EXPECT_TRUE(ItemRuleNeighbours.ActingFighterCommanded()) << "no one acts";
  ItemRuleNeighbours.FinishFighterInput();
  ItemWindowNeighbours.FightUseItem(kPotion, 4);
  EXPECT_EQ(Own().ItemId, 0) << "without an acting fighter nothing takes the item";
}

// The fighters' copies: a worn piece of the player or his pet, another player's pet, a
// broken piece held back until its hit plays, the pet's equipment light, the player's HP.
TEST_F(FightLinksTest, TheFightersCopiesFollowTheirFigures) {
  Fighting(true);
  TEquip& worn = player.Equip[2];
  worn.ItemId = 40002;
  worn.LookItemId = 40009;
  worn.PicIndex = 17;
  player.LookPattern[3] = 7;
  WornEquipNeighbours.MirrorToFighter(player, 2, true);
  EXPECT_EQ(Own().Equip[2].ItemId, 40002);
  EXPECT_EQ(Own().Equip[2].LookItemId, 40009);
  EXPECT_EQ(Own().Equip[2].PicIndex, 17);
  EXPECT_EQ(Own().LookPattern, player.LookPattern);

  TFollowNpc& pet = *player.Pet(1);
  pet.Equip[3].ItemId = 40003;
  pet.Equip[3].PicIndex = 21;
  pet.LookPattern[30] = 5;
  WornEquipNeighbours.MirrorToFighter(pet, 3, false);
  EXPECT_EQ(PetFighter().Equip[3].ItemId, 40003);
  EXPECT_NE(PetFighter().Equip[3].PicIndex, 21) << "the icon comes with the pattern";
  EXPECT_NE(PetFighter().LookPattern, pet.LookPattern);
  WornEquipNeighbours.MirrorToFighter(pet, 3, true);
  EXPECT_EQ(PetFighter().Equip[3].PicIndex, 21);
  EXPECT_EQ(PetFighter().LookPattern, pet.LookPattern);
  // Slots outside the worn six name nothing.
  WornEquipNeighbours.MirrorToFighter(player, 7, true);
  WornEquipNeighbours.MirrorToFighter(player, 0, true);

  std::array<uint8_t, 45> pattern{};
  pattern[0] = 9;
  WorldPlayerNeighbours.EquipPetFighter(kOwnId, kPetNpc, 5, 40005, 0, -1, &pattern);
  EXPECT_EQ(PetFighter().Equip[5].ItemId, 40005);
  EXPECT_EQ(PetFighter().Equip[5].PicIndex, -1);
  EXPECT_EQ(PetFighter().LookPattern, pattern);
  WorldPlayerNeighbours.EquipPetFighter(kOwnId + 1, kPetNpc, 5, 40006, 0, -1, nullptr);
  EXPECT_EQ(PetFighter().Equip[5].ItemId, 40005) << "another owner's pet is not this one";

  EquipNeighbours.NoteBrokenEquipment(kOwnId, 0, 3, 40010);
  EquipNeighbours.NoteBrokenEquipment(kPetNpc, kOwnId, 1, 40011);
  EquipNeighbours.NoteBrokenEquipment(kOwnId, 0, 9, 40012);
  EXPECT_EQ(Own().EquipPending[3], 1);
  EXPECT_EQ(Own().EquipPendingItem[3], 40010);
  EXPECT_EQ(PetFighter().EquipPending[1], 1);
  EXPECT_EQ(PetFighter().EquipPendingItem[1], 40011);

  PetMessageNeighbours.PetFighterEquipLight(kOwnId, kPetNpc, 2);
  EXPECT_EQ(PetFighter().EquipLightLevel, 2);

  FigureDataNeighbours.FightSideAttr(kOwnId, kAttrHP, 33);
  EXPECT_EQ(Own().HP, 33);
  FigureDataNeighbours.FightSideAttr(kOwnId + 5, kAttrHP, 1);
  EXPECT_EQ(Own().HP, 33) << "a player who is not fighting here changes nothing";
}

// The capture warnings ask whether the acting fighter chose a capture item and which
// creature a fighter is: the player who already has that creature out is warned.
TEST_F(FightLinksTest, CaptureWarningsKnowTheChosenItemAndTheTargetsCreature) {
  constexpr uint16_t kNet = 20020;
  Fighting(true);
  TItemRecord net;
  net.Id = kNet;
  net.Name = "Net";
  net.Kind = 140;
  items.Load(datwriters::MakeItemDat({net}));
  EXPECT_FALSE(PetNeighbours.CaptureItemChosen());
  Own().ItemId = kNet;
  EXPECT_TRUE(PetNeighbours.CaptureItemChosen());
  const int wolf = At2(2, 2).Slot;
  EXPECT_EQ(PetNeighbours.FighterNpc(wolf), kWolf);
  for (const int32_t none : {int32_t{Own().Slot}, 0, -1, kFightSlots + 1, 1000000})
    EXPECT_EQ(PetNeighbours.FighterNpc(none), 0) << none;
  std::vector<std::string> warnings;
  PetNeighbours.ShowSpeakerLine = [&](const std::string& text) { warnings.push_back(text); };
  player.WarnCapture(1, wolf);
  EXPECT_TRUE(warnings.empty());
  ASSERT_NE(player.PetJoins(kWolf), 0);
  player.WarnCapture(1, wolf);
  EXPECT_EQ(warnings, std::vector<std::string>{"身上有相同寵物，將導致補捉失敗喔"_b5});
}

// Every fight start on a map is counted until the next map is loaded.
TEST_F(FightLinksTest, FightsAreCountedUntilTheNextMap) {
  player.MapFightCount = 0;
  Fighting();
  EXPECT_EQ(player.MapFightCount, 1);
  MapNeighbours.ResetFightCount();
  EXPECT_EQ(player.MapFightCount, 0);
}

// Lights take the open field's shake as their origin; without a field they keep theirs.
TEST_F(FightLinksTest, LightsShakeWithTheField) {
  ScopedGlobal<TLightHooks> lights(LightHooks, {});
  InstallFightLights();
  EXPECT_FALSE(LightHooks.FightFieldOrigin().has_value());
  Fighting();
  g_FightField->ShakeX = 7;
  g_FightField->ShakeY = -4;
  EXPECT_EQ(LightHooks.FightFieldOrigin(), std::optional<TPoint>(TPoint(7, -4)));
}

// The small map leaves with the field and comes back after it only at sea; a client reset
// in a fight leaves it away.
TEST_F(FightLinksTest, TheSmallMapLeavesWithTheFieldAndComesBackAtSea) {
  UIHarness ui;
  Tse_MapFrame& frame = ui.AddWindow<Tse_MapFrame>();
  ScopedGlobal<Tse_MapFrame*> frameGlobal(MapFrame, &frame);
  for (const uint8_t transport : {uint8_t{0}, uint8_t{2}}) {
    player.TransportMode = transport;
    frame.Show();
    Fighting();
    EXPECT_FALSE(frame.Visible) << int(transport);
    g_FightField.reset();
    EXPECT_EQ(frame.Visible, transport == 2) << int(transport);
  }
  frame.Show();
  Fighting();
  manage.Reset();
  EXPECT_FALSE(frame.Visible) << "no small map over the server list";
}

// Out of a fight every question has its plain answer.
TEST_F(FightLinksTest, OutOfAFightNothingIsTaken) {
  EXPECT_EQ(ItemRuleNeighbours.FightKind(), 0);
  EXPECT_TRUE(ItemRuleNeighbours.ActingFighterCommanded());
  EXPECT_FALSE(ItemRuleNeighbours.LeaderFallen());
  EXPECT_FALSE(ItemRuleNeighbours.PlayerFighterInState2());
  EXPECT_FALSE(EquipNeighbours.TakeFighterCommand());
  EXPECT_FALSE(PetNeighbours.CaptureItemChosen());
  EXPECT_EQ(PetNeighbours.FighterNpc(3), 0);
  ItemRuleNeighbours.FinishFighterInput();
  WornEquipNeighbours.MirrorToFighter(player, 2, true);
}

}  // namespace
}  // namespace fight_links_test
}  // namespace testing_support
