// The demo server's bag: when the own player is shown in the town, the bag list fills the
// bag (potions, the large pieces, a forged sword, a time-limited ring, a box, recipe
// materials, a pattern and two workbenches), then one more item is given, so that the gain
// notice and its sound come on entry.
#include <string>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_marriage_items.h"
#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "mapwriters/sample_home.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

TItemSpec Bagged(uint8_t slot, uint16_t id, uint16_t count) {
  TItemSpec item;
  item.Slot = slot;
  item.Id = id;
  item.Count = count;
  return item;
}

// The time-limited ring's time runs from this date-time (2026-01-01).
constexpr double kRingStart = 46023.0;
constexpr uint8_t kSwordForging = 3;

}  // namespace

std::vector<TItemSpec> DemoBag() {
  using namespace datwriters;
  TItemSpec sword = Bagged(10, kSampleSword, 1);
  sword.ForgeLevel = kSwordForging;
  TItemSpec ring = Bagged(13, kSampleTimedRing, 1);
  ring.StartTime = kRingStart;
  TItemSpec inlaid = Bagged(kSampleInlaidSwordSlot, kSampleSword, 1);
  inlaid.Attr8 = kSampleCrystal;
  return {
      Bagged(1, kSampleHpPotion, 45),
      Bagged(2, kSampleSpPotion, 20),
      Bagged(3, kSampleChest, 1),   // cells 3, 4, 8, 9
      Bagged(6, kSampleScreen, 1),  // cells 6, 7, 11, 12, 16, 17
      sword,
      ring,
      Bagged(14, kSampleBox, 1),
      Bagged(15, kSampleHerb, 10),
      Bagged(18, kSampleOre, 8),
      Bagged(19, kSamplePattern, 1),
      Bagged(20, kSampleWorkbenchA, 1),
      Bagged(21, kSampleWorkbenchB, 1),
      Bagged(22, kSampleLockedBox, 1),
      Bagged(23, kSampleKey, 1),
      Bagged(24, kSampleTaskBook, 1),
      Bagged(kSamplePlierSlot, kSamplePlier, 1),
      inlaid,
      Bagged(41, kSamplePetCage, 1),
      Bagged(42, kSampleStar, 5),
      Bagged(kSamplePowderSlot, kSampleAlchemyPowder, 5),
      Bagged(kSampleDewSlot, kSampleAlchemyDew, 5),
      Bagged(kSampleInlayCrystalSlot, kSampleInlayCrystal, 1),
      Bagged(kSampleEncyclopediaSlot, kSampleEncyclopedia, 1),
      Bagged(kSampleLuckyBagSlot, kSampleLuckyBag, 2),
      Bagged(kSampleSewingKitSlot, kSampleSewingKit, 1),
      Bagged(kSampleCoatSlot, kSampleCoat, 1),
      Bagged(kSampleFineCoatSlot, kSampleFineCoat, 1),
      Bagged(kSampleStoneSlot, kSampleReinforceStone, 3),
      Bagged(kSampleBladeSlot, kSampleBlade, 1),
      Bagged(kSamplePackingBoxSlot, kSamplePackingBox, 1),
      Bagged(kSampleMagicBoxSlot, kSampleMagicBox, 1),
      Bagged(kSampleHighMagicBoxSlot, kSampleHighMagicBox, 1),
      Bagged(kSampleCapsuleToolSlot, kSampleCapsuleTool, 1),
      Bagged(kSampleItemCapsuleSlot, kSampleItemCapsule, 1),
      Bagged(kSampleFurnitureToolSlot, kSampleFurnitureCapsuleTool, 1),
      Bagged(kSampleFurnitureCapsuleSlot, kSampleFurnitureCapsule, 1),
      Bagged(kSampleHpBottleSlot, kSampleHpBottle, 1),
      Bagged(kSampleSpBottleSlot, kSampleSpBottle, 1),
      Bagged(kSampleRefillPotionSlot, kSampleRefillPotion, 1),
      Bagged(kSampleBoneSlot, kSampleBone, 1),
  };
}

std::vector<TItemSpec> BagOfConnection(TPeerConnection& c) {
  if (c.Vars["account"] == kDemoServicesAccount) return ServicesBag();
  // The paid services' account carries little, so that a gift card's goods find room.
  if (c.Vars["account"] == kDemoPaidAccount) return {Bagged(1, datwriters::kSampleHpPotion, 10)};
  // The special floor's account carries little, so that the floor's box finds room.
  if (c.Vars["account"] == kDemoFloorAccount) return {Bagged(1, datwriters::kSampleHpPotion, 10)};
  // The robot maid's account carries her summer outfit.
  if (c.Vars["account"] == kDemoMaidAccount)
    return {Bagged(1, datwriters::kSampleHpPotion, 10),
            Bagged(kDemoMaidOutfitSlot, mapwriters::kSampleMaidOutfit, 1)};
  // The stores' account keeps free places for what the stores and the making give back.
  if (c.Vars["account"] == kDemoStoreAccount)
    return {Bagged(1, datwriters::kSampleHpPotion, 10),
            Bagged(kDemoStoreFoodSlot, datwriters::kSampleBoxFood, 1)};
  if (c.Vars["account"] == kDemoWeddingAccount)
    return {Bagged(1, datwriters::kSampleHpPotion, 10),
            Bagged(kDemoFlowerSlot, datwriters::kSampleLoveFlower, 1),
            Bagged(kDemoMagnetSlot, datwriters::kSampleCharmMagnet, 1)};
  std::vector<TItemSpec> bag = DemoBag();
  // The developer's role also carries resource packages for the organisation windows.
  if (c.Vars["account"] == kDemoDeveloperAccount)
    bag.push_back(Bagged(kDemoPackageSlot, datwriters::kSampleResourcePackage, 3));
  return bag;
}

TItemSpec DemoGift() {
  return Bagged(0, datwriters::kSampleHerb, 1);
}

void AddBagRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(BagListMessage(BagOfConnection(c)));
    c.Send(GainedItemMessage(DemoGift()));
  });
}

}  // namespace peer
