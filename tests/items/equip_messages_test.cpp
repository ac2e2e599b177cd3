// The server's equipment messages of major 23 through the dispatcher: what they move between
// the bag and the slots, their notices, and the slots they refuse.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equip_fixture.h"
#include "items/DZ_ThingManage.h"
#include "peer/ItemMessageWriters.h"
#include "support/big5_literal.h"

namespace equip_messages_test {
namespace {

using namespace equip_fixture;
using bag_fixture::TChatLine;
using bag_fixture::TNotice;

// Feeds the server's major 23 messages to the dispatcher and checks what they do to worn slots,
// their skills, the bag and the notices. A test usually dresses the player with RevList, or a pet
// with Wear, and then sends further subs through Rev to move, swap, wear down or clear the pieces.
// Worn marks its records with ForgeLevel 2 and Attr7 0x1234, so a field lost on the way shows up.
// Calls to other windows are seen through hooks, which have to be set before the message that
// triggers them. Notices about putting on and taking off land in figureNotices_, the others in
// notices_.
peer::TItemSpec Worn(uint16_t id, uint8_t condition = 0, uint16_t look = 0) {
  peer::TItemSpec s;
  s.Id = id;
  s.Condition = condition;
  s.LookItemId = look;
  s.ForgeLevel = 2;
  s.Attr7 = 0x1234;
  return s;
}

class EquipMessagesTest : public EquipTest {
 protected:
  // Builds the list message and drops its first byte, because RevMessage takes the major as an
  // argument of its own. extra appends that many 0x01 bytes to imitate a record that was cut off.
  TDispatch RevList(const std::vector<peer::TItemSpec>& items, size_t extra = 0) {
    std::string m = peer::EquipmentListMessage(items) + std::string(extra, '\x01');
    return connect_.RevMessage(23, std::string_view(m).substr(1));
  }
  int emotionRefreshes_ = 0;
  std::vector<uint8_t> shownPets_;
  std::vector<uint16_t> hotKeysCleared_;
  // Tests opt in to these recorders; without this call the counter stays at 0 and both lists stay
  // empty whatever the message does.
  void RecordWindows() {
    WornEquipNeighbours.EmotionEquipChanged = [this] { ++emotionRefreshes_; };
    EquipNeighbours.SetShownPet = [this](uint8_t page) { shownPets_.push_back(page); };
    WornEquipNeighbours.ClearSkillHotKeys = [this](uint16_t s) { hotKeysCleared_.push_back(s); };
  }
};

TEST_F(EquipMessagesTest, TheListPutsAtMostSevenWholeRecordsOnThePlayer) {
  RecordWindows();
  EXPECT_EQ(RevList({}), TDispatch::kHandled);
  EXPECT_EQ(emotionRefreshes_, 1);  // told even of an empty list
  for (const TEquip& e : player_.Equip) EXPECT_EQ(e.ItemId, 0);

  // Seven records fill their slots (the item's slot byte decides); an eighth and a cut
  // part are left unread.
  RevList({Worn(kHat), Worn(kVest, 5, kHat), Worn(kSword), Worn(kNoPets), Worn(kBoots),
           Worn(kGatherTool), Worn(kSlotNine), Worn(kNoDrop)},
          10);
  EXPECT_EQ(player_.Equip[1].ItemId, kHat);
  EXPECT_EQ(player_.Equip[2].ItemId, kVest);
  EXPECT_EQ(player_.Equip[2].Condition, 5);
  EXPECT_EQ(player_.Equip[2].LookItemId, kHat);
  EXPECT_EQ(player_.Equip[2].ForgeLevel, 2);
  EXPECT_EQ(player_.Equip[2].Attr7, 0x1234);
  EXPECT_EQ(player_.Equip[3].ItemId, kSword);
  // The slot's skill is filled from the item along with the piece itself.
  EXPECT_EQ(player_.EquipSkills[3], kSwordSkill);
  EXPECT_EQ(player_.Equip[4].ItemId, kNoPets);  // the eighth record (kNoDrop) is not read
  EXPECT_EQ(player_.Equip[5].ItemId, kBoots);
  EXPECT_EQ(player_.Equip[6].ItemId, kGatherTool);
  EXPECT_EQ(player_.Equip[0].ItemId, 0);  // slot 9 of kSlotNine indexes nothing
  // Each piece put on tells the emotion window, and the list once more.
  EXPECT_EQ(emotionRefreshes_, 1 + 6 + 1);
}

TEST_F(EquipMessagesTest, TakenOffIntoTheBagWithItsFields) {
  RecordWindows();
  RevList({Worn(kSword, 7, kHat)});
  // No request went out in this test, so it takes by hand the snapshot that a request would have
  // saved.
  manage_.BeforeChange = TEquipSnapshot::Of(player_);
  // The fields are the worn slot and then the bag slot: 3 into 9.
  EXPECT_EQ(Rev(16, Bytes({3, 9})), TDispatch::kHandled);
  const TThing& t = Bag(9);
  EXPECT_EQ(t.ItemId, kSword);
  EXPECT_EQ(t.Count, 1);
  EXPECT_EQ(t.Condition, 7);
  EXPECT_EQ(t.LookItemId, kHat);
  EXPECT_EQ(t.ForgeLevel, 2);
  EXPECT_EQ(t.Attr7, 0x1234);
  EXPECT_EQ(grid_.At(9).Owner, 9);
  EXPECT_EQ(player_.Equip[3].ItemId, 0);
  // An emptied slot is marked with picture -1 as well as item 0.
  EXPECT_EQ(player_.Equip[3].PicIndex, -1);
  EXPECT_EQ(player_.EquipSkills[3], 0);
  // The hook has to receive the sword's skill although the slot's own entry ends at 0, so the id
  // must be read before the slot is cleared.
  EXPECT_EQ(hotKeysCleared_, std::vector<uint16_t>{kSwordSkill});
  EXPECT_EQ(figureNotices_, (std::vector<TNotice>{{"[ P1003 ] 已卸下"_b5, 3000}}));
  // Page 0 is the player, the wearer this message was about.
  EXPECT_EQ(shownPets_, std::vector<uint8_t>{0});
}

TEST_F(EquipMessagesTest, SlotsOutsideTheirRangesChangeNothing) {
  RevList({Worn(kHat), Worn(kBoots)});
  Put(4, kSword, 1);
  // Raised beforehand so that the check at the end can tell whether a refused message touched it.
  manage_.ExchangePending = true;
  // Pairs of worn slot and bag slot. Worn slots 0 and 7 and bag slots 0 and 51 are out of range,
  // each beside a good partner, so one bad field is enough to refuse.
  for (const std::string& fields : {Bytes({0, 9}), Bytes({7, 9}), Bytes({5, 0}), Bytes({5, 51}),
                                    Bytes({5, 4})}) {  // the last: bag slot 4 holds an item
    Rev(16, fields);
  }
  Rev(12, Bytes({7}));
  Rev(12, Bytes({0}));
  Rev(19, Bytes({7}));
  Rev(21, Bytes({5, 1}));
  Rev(21, Bytes({1, 7}));
  Rev(51, Bytes({0, 1}));
  Rev(27, Bytes({9, 250}));
  // The item id is 0x03E9, which is 1001, low byte first. The leading 5 names a pet slot beyond
  // the last one, 4.
  Rev(35, Bytes({5}) + std::string("\xE9\x03", 2));
  EXPECT_EQ(player_.Equip[1].ItemId, kHat);
  EXPECT_EQ(player_.Equip[5].ItemId, kBoots);
  EXPECT_EQ(Bag(4).ItemId, kSword);
  EXPECT_TRUE(manage_.ExchangePending);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(EquipMessagesTest, ACutMessageChangesNothing) {
  RevList({Worn(kHat)});
  // 23/16 needs two bytes and gets one. The slot it names does hold the hat, so acting on the part
  // that arrived would show.
  EXPECT_EQ(Rev(16, Bytes({1})), TDispatch::kShort);
  EXPECT_EQ(Rev(22, Bytes({1, 1})), TDispatch::kShort);
  EXPECT_EQ(Rev(35, Bytes({0, 1})), TDispatch::kShort);
  EXPECT_EQ(Rev(24, Bytes({1, 0xE9, 0x03, 0})), TDispatch::kShort);
  EXPECT_EQ(player_.Equip[1].ItemId, kHat);
  EXPECT_EQ(player_.Pet(1)->Equip[5].ItemId, 0);
}

TEST_F(EquipMessagesTest, ABagItemPutOnSwapsWithTheWornPiece) {
  RecordWindows();
  RevList({Worn(kHat, 3)});
  // Both pieces are hats, so only the condition tells them apart: 3 is worn and 9 is in the bag,
  // and after the swap it is the other way round.
  Put(12, kHat, 1, TItemAttributes{.Condition = 9});
  manage_.ExchangePending = true;
  manage_.ExchangeBagFull = true;
  // Here the bag slot comes first and the worn slot second, the reverse of 23/16.
  Rev(17, Bytes({12, 1}));
  EXPECT_EQ(player_.Equip[1].ItemId, kHat);
  EXPECT_EQ(player_.Equip[1].Condition, 9);
  EXPECT_EQ(Bag(12).ItemId, kHat);
  EXPECT_EQ(Bag(12).Condition, 3);
  EXPECT_FALSE(manage_.ExchangePending);
  EXPECT_FALSE(manage_.ExchangeBagFull);
  // Two pieces move, but the swap gives a single notice, for the piece put on.
  EXPECT_EQ(figureNotices_.size(), 1u);
  EXPECT_EQ(figureNotices_[0].Text, "[ P1001 ] 已裝備"_b5);
}

TEST_F(EquipMessagesTest, TheChannelItemOnTheHeadSwitchesTheChat) {
  // The item has to be in the table with slot 1 before the message can put it on, so it is added
  // to the fixture's records.
  table_.Load(datwriters::MakeItemDat([] {
    std::vector<TItemRecord> r = EquipRecords();
    r.push_back(Piece(46006, 1));
    return r;
  }()));
  std::vector<uint8_t> channels;
  EquipNeighbours.SelectChatChannel = [&](uint8_t c) { channels.push_back(c); };
  Put(3, 46006, 1);
  Rev(17, Bytes({3, 1}));
  EXPECT_EQ(channels, std::vector<uint8_t>{4});
}

TEST_F(EquipMessagesTest, APetsPieceComesFromAndGoesToTheBag) {
  int treeRefreshes = 0;
  EquipNeighbours.RefreshPartnerSkillTree = [&] { ++treeRefreshes; };
  Put(8, kSword, 1);
  Rev(23, Bytes({2, 8}));  // pet 2 puts on the bag item of slot 8
  TFollowNpc& pet = *player_.Pet(2);
  EXPECT_EQ(pet.Equip[3].ItemId, kSword);
  EXPECT_EQ(pet.EquipSkills[3], kSwordSkill);
  EXPECT_EQ(Bag(8).Count, 0);
  Rev(22, Bytes({2, 3, 11}));  // pet 2's slot 3 into bag slot 11
  EXPECT_EQ(pet.Equip[3].ItemId, 0);
  EXPECT_EQ(pet.EquipSkills[3], 0);
  EXPECT_EQ(Bag(11).ItemId, kSword);
  EXPECT_EQ(treeRefreshes, 1);
  Rev(23, Bytes({5, 11}));     // no pet 5
  Rev(22, Bytes({3, 3, 11}));  // no pet in slot 3
  // Neither message finds a pet, so the sword has to stay where it was instead of being lost
  // between bag and slot.
  EXPECT_EQ(Bag(11).ItemId, kSword);
}

TEST_F(EquipMessagesTest, ConditionAt250OutsideAFightShowsTheBrokenNotice) {
  RevList({Worn(kSword)});
  Wear(*player_.Pet(1), kBoots);
  Rev(27, Bytes({3, 120}));
  // 120 is stored without a notice; the first one expected below comes from 250.
  EXPECT_EQ(player_.Equip[3].Condition, 120);
  Rev(27, Bytes({3, 250}));
  Rev(28, Bytes({1, 5, 250}));
  // The same 250 once more, now in a fight: two notices are expected in all, so this one adds
  // none.
  player_.InFight = 1;
  Rev(27, Bytes({3, 250}));
  const std::vector<TNotice> expected = {{"P1003毀壞"_b5, 2000}, {"Pet1 P1005毀壞"_b5, 2000}};
  EXPECT_EQ(notices_, expected);
  EXPECT_EQ(player_.Pet(1)->Equip[5].Condition, 250);
}

TEST_F(EquipMessagesTest, ABrokenPieceInAndOutOfAFight) {
  struct TNoted {
    int32_t Figure, Owner;
    uint8_t Slot;
    uint16_t Item;
    bool operator==(const TNoted&) const = default;
  };
  std::vector<TNoted> noted;
  EquipNeighbours.NoteBrokenEquipment = [&](int32_t f, int32_t o, uint8_t s, uint16_t i) {
    noted.push_back({f, o, s, i});
  };
  const std::string sword("\xEB\x03", 2);  // 1003
  RevList({Worn(kSword, 40)});
  // The first byte is the figure, 0 for the player and otherwise the pet slot. Outside a fight the
  // message leaves the piece at condition 40 and notes nothing.
  Rev(35, Bytes({0}) + sword);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(player_.Equip[3].ItemId, kSword);
  EXPECT_EQ(player_.Equip[3].Condition, 40);
  EXPECT_TRUE(noted.empty());

  player_.InFight = 2;
  Rev(35, Bytes({0}) + sword);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"P1003毀壞"_b5, 2000}}));
  // In a fight the piece goes to 250 but stays in its slot, and its skill stays with it.
  EXPECT_EQ(player_.Equip[3].Condition, 250);
  EXPECT_EQ(player_.EquipSkills[3], kSwordSkill);
  Wear(*player_.Pet(2), kSword);
  Rev(35, Bytes({2}) + sword);
  EXPECT_EQ(notices_.back(), (TNotice{"Pet2 P1003毀壞"_b5, 2000}));
  // The player is noted with owner 0, while a pet is noted under its own id with the player's 7000
  // as owner.
  const std::vector<TNoted> expected = {{7000, 0, 3, kSword}, {kPetB, 7000, 3, kSword}};
  EXPECT_EQ(noted, expected);
}

TEST_F(EquipMessagesTest, ClearingMessagesEmptyTheSlotAndItsSkill) {
  RevList({Worn(kSword)});
  Wear(*player_.Pet(1), kSword);
  std::vector<uint8_t> blanked;
  // Set after the sword is put on, so only the clearing messages are recorded.
  WornEquipNeighbours.BlankEquipCell = [&](uint8_t slot) { blanked.push_back(slot); };
  Rev(19, Bytes({3}));
  Rev(51, Bytes({1, 3}));
  Rev(20, Bytes({1, 2, 3}));
  EXPECT_EQ(player_.Equip[3].ItemId, 0);
  EXPECT_EQ(player_.EquipSkills[3], 0);
  EXPECT_EQ(player_.Pet(1)->Equip[3].ItemId, 0);
  EXPECT_EQ(player_.Pet(1)->EquipSkills[3], 0);
  EXPECT_EQ(blanked, (std::vector<uint8_t>{3, 3}));
  // Clearing a slot is silent, unlike 23/16, which tells that the piece was taken off.
  EXPECT_TRUE(figureNotices_.empty());
}

TEST_F(EquipMessagesTest, ConditionAndExpiryOfWornPieces) {
  table_.Load(datwriters::MakeItemDat([] {
    std::vector<TItemRecord> r = EquipRecords();
    // The chat line on expiry depends on this limit; the next test lets boots without one expire
    // and expects no line.
    r[0].TimeLimit = 24;  // the hat
    return r;
  }()));
  RevList({Worn(kHat)});
  Wear(*player_.Pet(2), kHat);
  // First 1 for a condition, then 2 for the player or 3 for a pet, the slot, and the value in four
  // bytes, low byte first. A pet's number follows at the very end.
  Rev(140, Bytes({1, 2, 1, 44, 0, 0, 0}));
  // 0x012C is 300, and the stored condition stops at 250.
  Rev(140, Bytes({1, 3, 1, 0x2C, 0x01, 0, 0, 2}));  // 300 on pet 2: 250
  EXPECT_EQ(player_.Equip[1].Condition, 44);
  EXPECT_EQ(player_.Pet(2)->Equip[1].Condition, 250);

  Rev(140, Bytes({2, 2, 1, 0, 0, 0}));  // expired, nothing in its place
  // In the expiry form the pet's number stands before the two bytes of the successor's id, not at
  // the end.
  Rev(140, Bytes({2, 3, 1, 2, 0, 0}));
  const std::vector<TChatLine> expected = {{"身上裝備的[P1001]使用期限已到，物品損毀"_b5, 0},
                                           {"Pet2身上裝備的[P1001]使用期限已到，物品損毀"_b5, 0}};
  EXPECT_EQ(chat_, expected);
  EXPECT_EQ(player_.Equip[1].ItemId, 0);
  EXPECT_EQ(player_.Pet(2)->Equip[1].ItemId, 0);
}

TEST_F(EquipMessagesTest, AnExpiredPieceLeavesItsBrokenSuccessor) {
  RevList({Worn(kBoots)});
  // 0x03ED is 1005. The successor goes into the same slot with condition 250 instead of leaving it
  // empty.
  Rev(140, Bytes({2, 2, 5, 0, 0xED, 0x03}));  // 1005 again, broken
  EXPECT_EQ(player_.Equip[5].ItemId, kBoots);
  EXPECT_EQ(player_.Equip[5].Condition, 250);
  EXPECT_TRUE(chat_.empty());  // no time limit: no line
}

TEST_F(EquipMessagesTest, APetsSlotFromTheFieldReader) {
  std::string m = Bytes({2}) + std::string("\xED\x03", 2) + Bytes({8, 0, 0, 0, 0}) +
                  std::string(8, '\0') + Bytes({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Rev(24, m), TDispatch::kHandled);
  EXPECT_EQ(player_.Pet(2)->Equip[5].ItemId, kBoots);
  EXPECT_EQ(player_.Pet(2)->Equip[5].Condition, 8);
  EXPECT_TRUE(figureNotices_.empty());
  std::string unworn = m;
  // Byte 0 is the pet, so bytes 1 and 2 hold the item id: B4 04 is 0x04B4, or 1204. A piece of
  // slot 0 must not be written to entry 0.
  unworn[1] = static_cast<char>(0xB4);  // 1204, slot 0
  unworn[2] = static_cast<char>(0x04);
  Rev(24, unworn);
  EXPECT_EQ(player_.Pet(2)->Equip[0].ItemId, 0);
}

}  // namespace
}  // namespace equip_messages_test
