// What the first pet of another player (or the player's own, for the whole set) wears:
// 23/69 one slot with its look item, 23/70 all six slots, 23/220 one item into its own slot.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetEquipMessages.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "common/equip_look_fakes.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "net/DZ_Connect.h"
#include "world/AC_Npc.h"

namespace pet_equip_messages_test {

namespace {

using Pattern = testing_support::LookPatternDigits;
using testing_support::HexBytes;
using testing_support::ScopedGlobal;

enum : uint16_t {
  kHat = 1,      // slot 1
  kSword = 3,    // slot 3
  kBoots = 5,    // slot 5
  kUnknown = 8,  // not in the item table
  kBadSlot = 9,  // slot 9
};
constexpr uint16_t kDressedPet = 2000;  // body kind 1
constexpr uint16_t kPlainPet = 2001;    // body kind 0
constexpr int32_t kOwnId = 500;
// In the messages these ids stand low byte first, so this one is written 04030201; the fighter
// records print it in decimal as 16909060.
constexpr int32_t kOwnerId = 0x01020304;   // in the scene, with a pet
constexpr int32_t kLonelyId = 0x01020305;  // in the scene, without a pet
constexpr int32_t kFarId = 0x0A0B0C0D;     // listed, not in the scene

using testing_support::LookOf;

constexpr auto& Group = testing_support::PatternGroup;

// A test puts a pet on a figure or on the player with PetOf, feeds a message through Dispatch,
// then reads the pet's Equip and LookPattern, or fighter_, which keeps each call meant for the
// pet's battle figure as one line of text.
class PetEquipTest : public ::testing::Test {
 protected:
  // The ScopedGlobal members are constructed before this body runs, so they already hold the
  // neighbour tables changed here. CreateHumManage has to come before the records and figures are
  // added.
  PetEquipTest() {
    slots_ = {{kHat, 1}, {kSword, 3}, {kBoots, 5}, {kBadSlot, 9}};
    testing_support::FakeItemSlotsAndLooks(slots_, 255);
    // Puts id and column into the picture number, so an expected icon shows its item: boots in
    // column 1 give 5 * 100 + 1 = 501.
    WorldItemFacts.ColumnPicture = [](uint16_t id, uint8_t column) {
      return int32_t{id} * 100 + column;
    };
    FigureNeighbours.InBattle = [this] { return fighting_; };
    WorldPlayerNeighbours.EquipPetFighter = [this](int32_t owner, int32_t pet, uint8_t slot,
                                                   uint16_t item, uint16_t look, int32_t icon,
                                                   const Pattern* pattern) {
      fighter_.push_back(std::to_string(owner) + " " + std::to_string(pet) + " " +
                         std::to_string(slot) + " " + std::to_string(item) + " " +
                         std::to_string(look) + " " + std::to_string(icon) +
                         (pattern ? " pattern " + std::to_string(Group(*pattern, 4)) : ""));
    };
    TNpcRecord dressed;
    dressed.Id = kDressedPet;
    dressed.Kind = 4;
    dressed.BodyKind = 1;
    TNpcRecord plain;
    plain.Id = kPlainPet;
    plain.Kind = 4;
    npcs_.Load(datwriters::MakeNpcDat({dressed, plain}));
    CreateHumManage();
    player_.Id = kOwnId;
    InstallPetEquipMessages(connect_);
    for (int32_t id : {kOwnerId, kLonelyId, kFarId}) {
      TJoinRecord record{};
      record.Id = id;
      WHumManage->AddFromRecord(record);
    }
    owner_ = SceneHuman(g_HumManage->AddWorldFigure(kOwnerId));
    SceneHuman(g_HumManage->AddWorldFigure(kLonelyId));
  }
  // Runs before the members are destroyed, so the NPC table and the player still exist while the
  // figures are taken down.
  ~PetEquipTest() override {
    WHumManage->ClearAll();
    FreeHumManage();
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect_, hex); }
  // PetJoins returns the slot the pet took, 0 when it did not join. The check is an EXPECT because
  // the ASSERT macros need a function returning void.
  TFollowNpc& PetOf(TBasePlayer& owner, uint16_t npc) {
    const int slot = owner.PetJoins(npc);
    EXPECT_NE(slot, 0);
    return *owner.Pet(slot);
  }

  std::map<uint16_t, uint8_t> slots_;
  bool fighting_ = false;
  std::vector<std::string> fighter_;
  TFNpc npcs_;
  TPlayer player_;
  TFConnect connect_;
  TPlayers* owner_ = nullptr;
  ScopedGlobal<TFNpc*> npcGlobal_{FNpc, &npcs_};
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  ScopedGlobal<TWornEquipNeighbours> worn_{WornEquipNeighbours};
  ScopedGlobal<TWorldItemFacts> facts_{WorldItemFacts};
  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
};

TEST_F(PetEquipTest, OneSlotTakesItsItemAndTheLookOfItsSource) {
  TFollowNpc& pet = PetOf(*owner_, kDressedPet);
  // The leading digit follows the source of the look: in group 4 the sword's own look is 341341000
  // (see the fight test), with boots as look item it is 541541000. Look item 0 means the item's
  // own look.
  const struct {
    const char* what;
    std::string message;  // 23/69 for the owner: slot, item, look item
    uint8_t slot;
    uint16_t item, look;
    int group;
    uint32_t digits;  // the group afterwards
  } cases[] = {
      {"a hat, its own look", "17 45 04030201 01 0100 0000", 1, kHat, 0, 1, 111000000},
      {"a sword that looks like boots", "17 45 04030201 03 0300 0500", 3, kSword, kBoots, 4,
       541541000},
  };
  pet.LookPattern.fill(0);
  for (const auto& c : cases) {
    Dispatch(c.message);
    EXPECT_EQ(pet.Equip[c.slot].ItemId, c.item) << c.what;
    EXPECT_EQ(pet.Equip[c.slot].LookItemId, c.look) << c.what;
    EXPECT_EQ(Group(pet.LookPattern, c.group), c.digits) << c.what;
  }
  // A look source the item table does not know: the ids are kept, the look stays.
  const Pattern before = pet.LookPattern;
  Dispatch("17 45 04030201 01 0100 0800");
  EXPECT_EQ(pet.Equip[1].LookItemId, kUnknown);
  EXPECT_EQ(pet.LookPattern, before);
  // Slots above 6 change nothing.
  Dispatch("17 45 04030201 07 0300 0000");
  // 23/220 carries no slot: item 9 leads to slot 9 through the item table, past the last pet slot.
  Dispatch("17 DC 04030201 0900");
  EXPECT_EQ(pet.LookPattern, before);
  EXPECT_TRUE(fighter_.empty());
}

// Body kind affects the look alone: both messages still store their item, the second in the slot
// the table gives for boots.
TEST_F(PetEquipTest, APetOfBodyKindZeroTakesTheItemsButKeepsItsLook) {
  TFollowNpc& pet = PetOf(*owner_, kPlainPet);
  const Pattern before = pet.LookPattern;
  Dispatch("17 45 04030201 01 0100 0000");
  Dispatch("17 DC 04030201 0500");
  EXPECT_EQ(pet.Equip[1].ItemId, kHat);
  EXPECT_EQ(pet.Equip[5].ItemId, kBoots);
  EXPECT_EQ(pet.LookPattern, before);
}

TEST_F(PetEquipTest, NoPetOrNoSceneFigureChangesNothing) {
  TFollowNpc& pet = PetOf(*owner_, kDressedPet);
  const Pattern before = pet.LookPattern;
  // With the fight on, a message applied by mistake would also leave a line in fighter_, so its
  // emptiness tells something.
  fighting_ = true;
  for (const char* message : {"17 45 05030201 01 0100 0000",    // in the scene, no pet
                              "17 45 0D0C0B0A 01 0100 0000",    // listed, elsewhere
                              "17 DC 05030201 0100",            // the same for one item
                              "17 46 0D0C0B0A 0100 0000 0300",  // and for the set (cut short too)
                              "17 45 04030201 01 01"}) {        // a cut message
    Dispatch(message);
  }
  // The cut message does name this pet's owner, but it ends after the item's low byte, so slot 1
  // must stay empty.
  EXPECT_EQ(pet.Equip[1].ItemId, 0);
  EXPECT_EQ(pet.LookPattern, before);
  EXPECT_TRUE(fighter_.empty());
}

TEST_F(PetEquipTest, TheWholeSetStopsAtAnUnknownSourceAndReachesTheOwnPet) {
  TFollowNpc& pet = PetOf(player_, kDressedPet);
  pet.LookPattern.fill(0);
  // A marker: the message's fourth pair is 0500 0000, so slot 4 would become 5 if the loop went
  // past slot 3.
  pet.Equip[4].ItemId = 44;
  // Slots 1..6: hat, nothing, sword looking unknown, boots, ...
  Dispatch("17 46 F4010000 0100 0000  0000 0000  0300 0800  0500 0000  0000 0000  0000 0000");
  EXPECT_EQ(pet.Equip[1].ItemId, kHat);
  EXPECT_EQ(Group(pet.LookPattern, 1), 111000000u);
  // The ids of slot 3 are kept although look item 8 is unknown and ends the loop; its look, group
  // 4, keeps its zeros.
  EXPECT_EQ(pet.Equip[3].ItemId, kSword);
  EXPECT_EQ(pet.Equip[3].LookItemId, kUnknown);
  EXPECT_EQ(Group(pet.LookPattern, 4), 0u);
  EXPECT_EQ(pet.Equip[4].ItemId, 44) << "the loop ended at slot 3, not at the empty slot 2";
}

TEST_F(PetEquipTest, InAFightThePetsFighterFollows) {
  TFollowNpc& pet = PetOf(*owner_, kDressedPet);
  pet.LookPattern.fill(0);
  fighting_ = true;
  Dispatch("17 45 04030201 03 0300 0500");
  Dispatch("17 DC 04030201 0300");
  // 23/69 makes two calls, the first with icon -1 and no pattern, the second with the picture and
  // look of item 5. 23/220 makes a single call with the item's own picture, 3 * 100 + 1.
  EXPECT_EQ(fighter_, (std::vector<std::string>{
                          "16909060 2000 3 3 5 -1",                     // icon cleared
                          "16909060 2000 3 3 5 501 pattern 541541000",  // the source's picture
                          "16909060 2000 3 3 0 301 pattern 341341000",  // one item
                      }));
  // 23/220 brings no look item, so the 5 from the message before it gives way to 0.
  EXPECT_EQ(pet.Equip[3].LookItemId, 0);
}

}  // namespace

}  // namespace pet_equip_messages_test
