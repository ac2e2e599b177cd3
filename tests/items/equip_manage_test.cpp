// The equipment manager's gestures: the local checks, their refusals in order, the fight
// gate and the requests' bytes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equip_fixture.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace equip_manage_test {
namespace {

using namespace equip_fixture;
using bag_fixture::TNotice;

// Plays the gestures of putting on, taking off and dropping against a player, pets and a bag, and
// compares the bytes, notices and questions that come out. page_ picks the wearer: 0 is the
// player, 1 to 4 a pet slot. A gesture that passes its checks adds one request to sent_; a stopped
// one leaves sent_ alone, with or without a notice. A drop only asks at first and leaves its
// callback in yes_, and the request goes out when the test calls that. No server answers, so a
// worn piece stays until the test itself changes the slot.
class EquipManageTest : public EquipTest {};

TEST_F(EquipManageTest, RequestsCarryTheirFieldsAsSingleBytes) {
  Put(5, kBoots, 1);
  manage_.EquipFromBag(5);
  // Turning to a pet's page changes the same gesture from 23/11 to 23/17 and puts the pet slot
  // before the bag slot: page 2 with bag slot 6 gives 17 11 02 06.
  page_ = 2;
  Put(6, kHat, 1);
  manage_.EquipFromBag(6);
  page_ = 0;
  Wear(player_, kHat);
  manage_.Unequip(1, 3);  // 23/12 carries the slot (1) as its first byte
  player_.Equip[3].ItemId = kSword;
  manage_.Unequip(3, 7);
  page_ = 1;
  Wear(*player_.Pet(1), kHat);
  manage_.Unequip(1, 3);

  // The pet of page 2 sits in pet slot 2.
  const std::vector<std::string> expected = {
      Bytes({0x17, 0x0B, 0x05}), Bytes({0x17, 0x11, 0x02, 0x06}), Bytes({0x17, 0x0C, 0x01, 0x03}),
      Bytes({0x17, 0x0C, 0x03, 0x07}), Bytes({0x17, 0x12, 0x01, 0x01, 0x03})};
  // The whole list is compared, so a request too many or out of turn fails as well as a wrong
  // byte.
  EXPECT_EQ(sent_, expected);
}

// Skips the gestures and fills the manager's fields by hand, since SedMessage builds each request
// from what they hold at that moment. The fields keep their values between calls, and several
// requests below rely on that.
TEST_F(EquipManageTest, TheGoldenRequestsOfTheIssue) {
  manage_.BagSlot = 5;
  connect_.SedMessage(23, 11, 0);
  manage_.PetSlot = 2;
  // BagSlot is still 5 from the first request, which is where the last byte of 17 11 02 05 comes
  // from.
  connect_.SedMessage(23, 17, 0);
  manage_.EquipSlot = 3;
  manage_.BagSlot = 7;
  connect_.SedMessage(23, 12, 0);
  manage_.PetSlot = 1;
  connect_.SedMessage(23, 18, 0);
  manage_.EquipSlot = 2;
  connect_.SedMessage(23, 13, 0);
  // PetSlot 1 is left from 23/18 and EquipSlot 2 from the line above, so the pet's drop reads 17
  // 13 01 02.
  connect_.SedMessage(23, 19, 0);
  const std::vector<std::string> expected = {
      Bytes({0x17, 0x0B, 0x05}),       Bytes({0x17, 0x11, 0x02, 0x05}),
      Bytes({0x17, 0x0C, 0x03, 0x07}), Bytes({0x17, 0x12, 0x01, 0x03, 0x07}),
      Bytes({0x17, 0x0D, 0x02}),       Bytes({0x17, 0x13, 0x01, 0x02})};
  EXPECT_EQ(sent_, expected);
}

TEST_F(EquipManageTest, ARequestWithAFieldOutOfRangeIsNotBuilt) {
  manage_.BagSlot = 51;
  connect_.SedMessage(23, 11, 0);
  // The bag slot goes back to a good value, so that pet slot 5 is the only field that can stop
  // 23/17.
  manage_.BagSlot = 5;
  manage_.PetSlot = 5;
  connect_.SedMessage(23, 17, 0);
  // 23/13 carries no pet slot, so the bad PetSlot left from before plays no part and the 7 alone
  // stops it.
  manage_.EquipSlot = 7;
  connect_.SedMessage(23, 13, 0);
  EXPECT_TRUE(sent_.empty());
}

// Restriction codes 0..13 against the player's body types 1..4 (element 1), and code 12 for
// a wind player.
TEST_F(EquipManageTest, RestrictionCodesAgainstBodyTypes) {
  // One string for each code, one character for each body type from 1 to 4, with 1 where the
  // request goes out. Code 1 reads "1010": body types 1 and 3 may wear the piece, 2 and 4 may not.
  const std::string allowed[14] = {"1111", "1010", "0101", "1111", "1000", "0100", "0010",
                                   "0001", "0000", "0000", "1111", "1111", "0000", "0000"};
  Put(5, kBoots, 1);
  for (uint8_t code = 0; code <= 13; ++code) {
    std::string got;
    for (uint8_t body = 1; body <= 4; ++body) {
      player_.BodyType = body;
      Bag(5).Clear();
      // The restricted test items have consecutive ids, so kRestricted plus the code is the piece
      // carrying that code.
      Bag(5).SetItem(static_cast<uint16_t>(kRestricted + code), 1, {});
      // Emptied before each try, so that the character added below speaks for this body type
      // alone.
      sent_.clear();
      manage_.EquipFromBag(5);
      got += sent_.empty() ? '0' : '1';
    }
    EXPECT_EQ(got, allowed[code]) << "code " << int(code);
  }
  // Only the element changes. The body type is still 4 from the loop, where code 12 gave 0, so the
  // request that now goes out is owed to the element.
  player_.Element = 4;
  sent_.clear();
  Bag(5).Clear();
  Bag(5).SetItem(kRestricted + 12, 1, {});
  manage_.EquipFromBag(5);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(EquipManageTest, PlayerRefusalsComeInOrderWithTheirTexts) {
  Put(5, kSword, 1);
  // Two refusals hold at once here, gathering and the low level, and just the gathering notice may
  // appear. Once gathering ends, the same sword meets the level check.
  player_.AutoGather = 1;
  player_.Level = 1;
  manage_.EquipFromBag(5);  // gathering comes before the level
  player_.AutoGather = 0;
  manage_.EquipFromBag(5);
  Bag(6).SetItem(kPetOwn, 1, {});
  // Level 99 takes the level refusal out of the way, so the third notice can only be about the
  // piece itself.
  player_.Level = 99;
  manage_.EquipFromBag(6);  // a piece bound to a pet is no player's
  const std::vector<TNotice> expected = {{"自動採集中，不能取下吸塵器"_b5, 2000},
                                         {"等級不足, 無法裝備"_b5, 2000},
                                         {"不適用此裝備"_b5, 2000}};
  EXPECT_EQ(notices_, expected);
  EXPECT_TRUE(sent_.empty());

  // Gathering lets a gathering tool on; unknown and unworn items stop without a word.
  notices_.clear();
  player_.AutoGather = 1;
  Bag(7).SetItem(kGatherTool, 1, {});
  manage_.EquipFromBag(7);
  player_.AutoGather = 0;
  Bag(8).SetItem(kNotWorn, 1, {});
  Bag(9).SetItem(kSlotNine, 1, {});
  manage_.EquipFromBag(8);
  manage_.EquipFromBag(9);
  // The test puts nothing in bag slot 10, which makes this the empty slot's turn to stop silently.
  manage_.EquipFromBag(10);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x0B, 0x07})});
}

// The snapshot must come from the wearer on the browsed page. The player's 120 and the pet's 40
// differ, so a snapshot still taken from the player after the page turns would show 120.
TEST_F(EquipManageTest, TheRequestSavesTheWearersStatsForTheNotice) {
  player_.MaxHP = 120;
  Put(5, kBoots, 1);
  manage_.EquipFromBag(5);
  EXPECT_EQ(manage_.BeforeChange.MaxHp, 120);
  page_ = 1;
  player_.Pet(1)->MaxHP = 40;
  manage_.EquipFromBag(5);
  EXPECT_EQ(manage_.BeforeChange.MaxHp, 40);
}

TEST_F(EquipManageTest, PetRulesOfTheBoundIdRestrictionAndSaddle) {
  // Page 3 needs a pet of its own here, the one kReserved belongs to; the table then tries the
  // same piece on page 1, where it is refused.
  Pet(3, kReservedPet, 3);
  // Each row is one item on one pet's page and whether a request goes out. Several rules come as
  // two rows with the same item on different pets, such as code 9, sent on page 1 and refused on
  // page 2, so the pet's own data must decide.
  const struct {
    const char* name;
    uint8_t page;
    uint16_t item;
    bool sent;
  } cases[] = {
      {"bound to this pet, level 99 skipped", 1, kPetOwn, true},
      {"bound to another pet", 2, kPetOwn, false},
      {"reserved piece on its pet", 3, kReserved, true},
      {"reserved piece on another pet", 1, kReserved, false},
      {"kind 149 of another base form", 1, kKind149, false},
      {"code 0", 1, kRestricted + 0, true},
      {"code 8", 1, kRestricted + 8, true},
      {"code 1 on a pet", 1, kRestricted + 1, false},
      {"code 9, byte 87 is 0", 1, kRestricted + 9, true},
      {"code 9, byte 87 is 1", 2, kRestricted + 9, false},
      {"code 11, byte 87 is 1", 2, kRestricted + 11, true},
      {"code 13, byte 87 is 0", 1, kRestricted + 13, false},
      {"code 12, wind pet", 2, kRestricted + 12, true},
      {"code 12, earth pet", 1, kRestricted + 12, false},
      {"saddle of code 1, byte 87 is 1", 2, kSaddle, true},
      {"saddle of code 1, byte 87 is 0", 1, kSaddle, false},
  };
  for (const auto& c : cases) {
    page_ = c.page;
    Bag(5).Clear();
    Bag(5).SetItem(c.item, 1, {});
    sent_.clear();
    notices_.clear();
    manage_.EquipFromBag(5);
    EXPECT_EQ(!sent_.empty(), c.sent) << c.name;
    // A refused row must give exactly one notice, and the same one whichever rule stopped it.
    if (!c.sent) EXPECT_EQ(notices_, (std::vector<TNotice>{{"不適用此裝備"_b5, 2000}})) << c.name;
  }
}

TEST_F(EquipManageTest, PetRefusalsInOrder) {
  page_ = 1;
  TFollowNpc& pet = *player_.Pet(1);
  pet.Level = 1;
  Put(5, kSword, 1);
  manage_.EquipFromBag(5);  // level 10 above the pet's 1
  // With level 20 the sword's 10 is met, so the next try gets as far as the sale check.
  pet.Level = 20;
  EquipNeighbours.PetOnSale = [](int32_t) { return true; };
  manage_.EquipFromBag(5);
  // An empty hook counts as not on sale, which lifts this refusal for the tries that follow.
  EquipNeighbours.PetOnSale = nullptr;
  Bag(6).SetItem(kNoPets, 1, {});
  manage_.EquipFromBag(6);
  Pet(4, kMercenaryPet, 4);
  page_ = 4;
  manage_.EquipFromBag(5);
  const std::vector<TNotice> expected = {{"等級不足, 無法裝備"_b5, 2000},
                                         {"販售中，不能更改裝備"_b5, 2000},
                                         {"寵物不可裝備"_b5, 1500},
                                         {"無法變更傭兵裝備"_b5, 2000}};
  EXPECT_EQ(notices_, expected);
  EXPECT_TRUE(sent_.empty());

  // A pet whose state is not 1 is passed over without a word.
  notices_.clear();
  page_ = 1;
  petState_ = 2;
  // Pet 1 is at level 20 and no longer on sale, so of the obstacles met above none remains and its
  // state alone stops the sword.
  manage_.EquipFromBag(5);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(sent_.empty());
}

// One pet, two weapons: the plain sword ends in the notice, kSpecialWeapon in 17 11 03 06. The
// refusal therefore hangs on the item and not on the pet alone.
TEST_F(EquipManageTest, TheSpecialPetTakesOnlyItsOwnWeapons) {
  Pet(3, kSpecialPet, 3);
  page_ = 3;
  Put(5, kSword, 1);
  manage_.EquipFromBag(5);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"不適用此裝備"_b5, 2000}}));
  Bag(6).SetItem(kSpecialWeapon, 1, {});
  manage_.EquipFromBag(6);
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x11, 0x03, 0x06})});
}

TEST_F(EquipManageTest, TheFightGate) {
  player_.InFight = 1;
  Put(5, kBoots, 1);
  // The browsed page must be the controlled one, before any other check.
  page_ = 1;
  controlled_ = 0;
  // kPetOwn suits pet 1, as the table of pet rules shows, so the mismatch of page 1 with the
  // controlled 0 is the one reason left to refuse.
  Bag(6).SetItem(kPetOwn, 1, {});
  manage_.EquipFromBag(6);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"請針對目前控制的角色進行操作"_b5, 2000}}));
  page_ = 0;

  // The page now matches the controlled figure, but it is not this fighter's turn to act, and
  // nothing goes out.
  actingFighter_ = false;
  manage_.EquipFromBag(5);
  EXPECT_TRUE(sent_.empty());
  actingFighter_ = true;
  manage_.EquipFromBag(5);
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_EQ(commandSlotsMoved_, 1);
  // The second change of the same turn finds the fighter with its command.
  manage_.EquipFromBag(5);
  EXPECT_EQ(sent_.size(), 1u);
  // An empty fight entry sends nothing in a fight.
  EquipNeighbours.TakeFighterCommand = nullptr;
  // The fighter is free again, so a command already given cannot be what holds the request back;
  // the missing hook is.
  fighterHasCommand_ = false;
  manage_.EquipFromBag(5);
  EXPECT_EQ(sent_.size(), 1u);
  // Out of the fight the gate is open.
  player_.InFight = 4;
  manage_.EquipFromBag(5);
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(EquipManageTest, UnequipStopsAndRefusals) {
  manage_.Unequip(2, 5);  // empty slot
  // 7 and 0 lie just outside the worn slots 1 to 6. Like the empty slot above they stop silently:
  // the list checked below holds the gathering notice alone.
  manage_.Unequip(7, 5);  // no worn slot
  manage_.Unequip(0, 5);
  Wear(player_, kGatherTool);
  player_.AutoGather = 1;
  manage_.Unequip(6, 5);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"自動採集中，不能取下吸塵器"_b5, 2000}}));
  Pet(4, kMercenaryPet, 4);
  Wear(*player_.Pet(4), kHat);
  page_ = 4;
  manage_.Unequip(1, 5);
  EXPECT_EQ(notices_.back(), (TNotice{"無法變更傭兵裝備"_b5, 2000}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(EquipManageTest, PetReservedTable) {
  EXPECT_TRUE(TEquipManage::IsPetReservedItem(kReserved));
  EXPECT_FALSE(TEquipManage::IsPetReservedItem(kHat));
  // The second argument is the pet's id. One reserved piece may belong to several pets, here to
  // 14243 and to 12219.
  EXPECT_TRUE(TEquipManage::IsReservedForPet(kReserved, 14243));
  EXPECT_TRUE(TEquipManage::IsReservedForPet(kReserved, 12219));
  EXPECT_FALSE(TEquipManage::IsReservedForPet(kReserved, kPetA));
  // Zero for both must not pass as a pair, or an empty slot could count as reserved.
  EXPECT_FALSE(TEquipManage::IsReservedForPet(0, 0));
}

TEST_F(EquipManageTest, DropRefusalsAndTheThreeQuestions) {
  Wear(player_, kHat);
  Wear(player_, kNoDrop);
  // This check stops the drop without a notice of its own; the first text expected below already
  // belongs to the full ground.
  EquipNeighbours.DropWindowCheckRefuses = [] { return true; };
  manage_.DiscardEquipped(1);
  EquipNeighbours.DropWindowCheckRefuses = nullptr;
  EquipNeighbours.GroundItemCount = [] { return 255; };
  manage_.DiscardEquipped(1);
  // 255 items on the ground refuse the drop and 254 let it pass, so the next notice comes from the
  // home scene.
  EquipNeighbours.GroundItemCount = [] { return 254; };
  EquipNeighbours.InHomeScene = [] { return true; };
  manage_.DiscardEquipped(1);
  EquipNeighbours.InHomeScene = nullptr;
  // In a fight the drop stops silently, which is why five refused tries leave three notices.
  player_.InFight = 1;
  manage_.DiscardEquipped(1);
  player_.InFight = 0;
  manage_.DiscardEquipped(4);
  const std::vector<TNotice> expected = {{"地上物品己滿達上限,請稍後再丟"_b5, 1500},
                                         {"一般物品不得丟在家裡地上"_b5, 1500},
                                         {"此物品不可丟棄"_b5, 1500}};
  EXPECT_EQ(notices_, expected);
  EXPECT_TRUE(questions_.empty());

  // The level picks the first question: 10 is below 25. At 30 the online time decides, and with
  // both met the plain question is left.
  player_.Level = 10;
  manage_.DiscardEquipped(1);
  player_.Level = 30;
  EquipNeighbours.OnlineTimeDone = [] { return false; };
  manage_.DiscardEquipped(1);
  EquipNeighbours.OnlineTimeDone = nullptr;
  manage_.DiscardEquipped(1);
  const std::vector<std::string> asked = {"玩家等級未滿25級！\r此物品丟棄即會消滅, 確定嗎? "_b5,
                                          "玩家上線時間不足！\r此物品丟棄即會消滅, 確定嗎? "_b5,
                                          "此物品丟棄即會消滅, 確定嗎? "_b5};
  EXPECT_EQ(questions_, asked);
  EXPECT_TRUE(sent_.empty());
  // yes_ holds the callback of the latest question, so three questions and one yes make one
  // request.
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x0D, 0x01})});
}

TEST_F(EquipManageTest, APetsDropIsSentForThePetAfterTheYes) {
  page_ = 2;
  Wear(*player_.Pet(2), kBoots);
  manage_.DiscardEquipped(5);
  ASSERT_EQ(questions_.size(), 1u);
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x13, 0x02, 0x05})});
}

// The question stays open while the player goes on: the yes drops the piece it asked about,
// whatever was taken off meanwhile, and nothing when that piece has left its slot.
TEST_F(EquipManageTest, TheDropYesTakesThePieceItAskedAbout) {
  Wear(player_, kHat);
  Wear(player_, kSword);
  manage_.DiscardEquipped(1);
  ASSERT_EQ(questions_.size(), 1u);
  // Kept as a copy, because yes_ is replaced when another question opens.
  const std::function<void()> dropHat = yes_;
  // Slot 3 is now the last one handled. The answer must still drop slot 1, the slot the question
  // was about.
  manage_.Unequip(3, 7);
  dropHat();
  const std::vector<std::string> expected = {Bytes({0x17, 0x0C, 0x03, 0x07}),
                                             Bytes({0x17, 0x0D, 0x01})};
  EXPECT_EQ(sent_, expected);

  // A pet's question: the page turned to another pet before the answer.
  sent_.clear();
  page_ = 2;
  Wear(*player_.Pet(2), kBoots);
  manage_.DiscardEquipped(5);
  const std::function<void()> dropBoots = yes_;
  // The answer comes while page 1 is open, yet the drop must name pet 2 and its slot 5: 17 13 02
  // 05.
  page_ = 1;
  Wear(*player_.Pet(1), kHat);
  manage_.Unequip(1, 3);
  dropBoots();
  const std::vector<std::string> petExpected = {Bytes({0x17, 0x12, 0x01, 0x01, 0x03}),
                                                Bytes({0x17, 0x13, 0x02, 0x05})};
  EXPECT_EQ(sent_, petExpected);

  // The server took the hat off before the yes: there is nothing to drop any more.
  sent_.clear();
  page_ = 0;
  // The hat is still in slot 1, since the earlier requests had no server to act on them, so the
  // question can be asked again.
  manage_.DiscardEquipped(1);
  const std::function<void()> dropGone = yes_;
  player_.Equip[1].ItemId = 0;
  dropGone();
  // A filled slot is not enough: the yes has to find the same item id it asked about, and here
  // kVest has replaced kHat.
  player_.Equip[1].ItemId = kVest;  // another piece in the slot is not the one asked about
  dropGone();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(EquipManageTest, AStarterPieceAsksTheNoviceQuestionBefore23_13) {
  int body = 0, look = 0;
  ASSERT_EQ(RoleModelLook(1, body, look), 0);
  player_.BodyType = static_cast<uint8_t>(body);
  player_.HeadLook = static_cast<uint8_t>(look);
  const uint16_t starter = StarterEquipment[1][1];
  // Loading replaces the item table, so the starter piece is added to the fixture's records to be
  // known as a slot 1 item.
  table_.Load(datwriters::MakeItemDat([&] {
    std::vector<TItemRecord> r = EquipRecords();
    r.push_back(Piece(starter, 1));
    return r;
  }()));
  Wear(player_, starter);
  manage_.DiscardEquipped(1);
  ASSERT_EQ(questions_.size(), 1u);
  // The first yes opens the novice question instead of sending, and yes_ then holds the second
  // callback. Only that one sends 23/13.
  yes_();
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(questions_[1], "丟棄新手裝, 會導致#R#B無法使用/#R/#B新手特技, 確定嗎? "_b5);
  EXPECT_TRUE(sent_.empty());
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x0D, 0x01})});
}

}  // namespace
}  // namespace equip_manage_test
