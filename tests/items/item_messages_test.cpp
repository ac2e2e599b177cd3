// The bag and store messages of major 23 through the dispatcher.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "characters/DZ_Player.h"
#include "items/ItemMessages.h"
#include "net/DZ_Connect.h"
#include "peer/ItemMessageWriters.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace item_messages_test {
namespace {

using namespace bag_fixture;
using peer::TItemSpec;

// Slot 0 is what the tests send when the receiver has to find a place itself. Fields not set here
// keep the defaults of TItemSpec.
TItemSpec Spec(uint8_t slot, uint16_t id, uint16_t count) {
  TItemSpec s;
  s.Slot = slot;
  s.Id = id;
  s.Count = count;
  return s;
}

// Messages go through TFConnect, so the tests cover the registration and the dispatch result as
// well as the handlers. The bag, the stores and the recorded notices, sounds and chat lines come
// from the base fixture.
class ItemMessagesTest : public BagTest {
 protected:
  ItemMessagesTest() {
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetCtrl(&ctrl_).SetMemo(&memo_));
    InstallItemMessages(connect_);
    // Gained items are ignored while this is 0 and no enter time is set, so most tests need it.
    ctrl_.InGame = 1;
    player_.Name = "Hero";
    player_.PosX = 300;
    player_.PosY = 200;
  }
  // A whole message, major byte first.
  TDispatch Send(const std::string& message) {
    // The first byte selects the major and the rest is passed on, so the message must not be
    // empty.
    return connect_.RevMessage(static_cast<uint8_t>(message[0]),
                               std::string_view(message).substr(1));
  }
  // Builds a message of major 23 from its sub number and the bytes after it.
  TDispatch Send(uint8_t sub, const std::string& fields) {
    return connect_.RevMessage(23, std::string(1, static_cast<char>(sub)) + fields);
  }
  // Replaces whatever was in that pet slot, so a reference returned earlier for the same slot is
  // dead afterwards.
  TFollowNpc& Pet(int slot, int32_t id, const std::string& name) {
    player_.Pets[static_cast<size_t>(slot)] = std::make_unique<TFollowNpc>(3500 + slot, 0);
    TFollowNpc& pet = *player_.Pets[static_cast<size_t>(slot)];
    pet.Id = id;
    pet.Name = name;
    return pet;
  }
  // Keeps the low byte of each value; larger numbers have to go through Word or Long.
  static std::string Fields(std::initializer_list<uint32_t> bytes) {
    std::string out;
    for (uint32_t b : bytes) out += static_cast<char>(b);
    return out;
  }
  static std::string Word(uint16_t v) {
    std::string out;
    TByteWriter(out).PutU16(v);
    return out;
  }
  static std::string Long(uint32_t v) {
    std::string out;
    TByteWriter(out).PutU32(v);
    return out;
  }

  TFCtrl ctrl_;
  TDebugMemo memo_;
  TFConnect connect_;
  TPlayer player_;
  // Declared after player_, so it is set up once the player exists and is gone before the player
  // is destroyed.
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
};

TEST_F(ItemMessagesTest, TheBagListFillsItsSlotsAndSkipsSlotsOutsideTheBag) {
  TItemSpec sword = Spec(3, kSword, 1);
  sword.ForgeLevel = 3;
  sword.Condition = 90;
  // The records are not in slot order, and slots 51 and 0 lie outside the bag of 50. They must be
  // skipped without stopping the list, since the record for slot 11 comes last and still has to
  // arrive.
  const std::string message =
      peer::BagListMessage({Spec(1, kPotion, 45), Spec(4, kBlock2x3, 1), sword,
                            Spec(51, kPotion, 5), Spec(0, kPotion, 5), Spec(11, kTimed, 1)});
  EXPECT_EQ(Send(message + "\x01\x02"), TDispatch::kHandled);  // a cut last record is no record
  EXPECT_EQ(Bag(1).Count, 45);
  EXPECT_EQ(Bag(3).ForgeLevel, 3);
  EXPECT_EQ(Bag(3).Condition, 90);
  EXPECT_EQ(Bag(11).ItemId, kTimed);
  // The block in slot 4 is two wide and three high, so it covers cells 4, 5, 9, 10, 14 and 15. The
  // last of them must name slot 4 as its owner.
  EXPECT_EQ(grid_.At(15).Owner, 4);
  EXPECT_EQ(grid_.At(1).Count, 45);
  // The potion, sword and timed item take one cell each and the block takes six, which leaves 41
  // free.
  EXPECT_EQ(manage_.CountFreeSlots(), 50 - 1 - 6 - 1 - 1);
}

TEST_F(ItemMessagesTest, AGainedItemGoesIntoTheBagWithItsNoticeAndSound) {
  TItemSpec sword = Spec(0, kSword, 1);
  sword.ForgeLevel = 3;
  EXPECT_EQ(Send(peer::GainedItemMessage(sword)), TDispatch::kHandled);
  // The record names slot 0, so the receiver chooses, and the first free slot of an empty bag is
  // 1.
  EXPECT_EQ(Bag(1).ItemId, kSword);
  EXPECT_EQ(Bag(1).ForgeLevel, 3);
  ASSERT_EQ(notices2_.size(), 1u);
  EXPECT_EQ(notices2_[0], (TNotice{"得到 1 個 I300+3"_b5, 1300}));
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\wav0152.wav"});
  EXPECT_TRUE(lights_.empty());
}

TEST_F(ItemMessagesTest, TheForgingLevelShowsOnlyOnEquipmentOfSlotsOneToFive) {
  struct Case {
    uint16_t id;
    uint8_t level;
    const char* name;
  };
  const Case cases[] = {
      {kSword, 3, "I300+3"}, {kSword, 0, "I300"}, {kRing, 3, "I303"}, {kPotion, 2, "I100"}};
  // The ring and the potion get no suffix even with a level above 0, and the sword gets none at
  // level 0.
  for (const Case& c : cases) EXPECT_EQ(GainedItemName(c.id, c.level), c.name) << c.id;
}

TEST_F(ItemMessagesTest, NoGainNoticeForAPetsOwnItemOrDuringSomeMiniGames) {
  // The pet that this item belongs to has to be present, as its presence is what keeps the notice
  // away. The item itself still goes into the bag.
  Pet(2, kPetId, "Pup");
  EXPECT_EQ(Send(peer::GainedItemMessage(Spec(0, kPetItem, 1))), TDispatch::kHandled);
  EXPECT_EQ(Bag(1).ItemId, kPetItem);
  EXPECT_TRUE(notices2_.empty());
  // These mini games silence both the notice and the sound. The potions are stored all the same.
  for (const uint8_t op : {6, 12, 14, 19, 22}) {
    miniGameOp_ = op;
    Send(peer::GainedItemMessage(Spec(0, kPotion, 1)));
  }
  EXPECT_TRUE(notices2_.empty());
  EXPECT_TRUE(sounds_.empty());
  for (const uint8_t op : {5, 13, 18, 23}) {
    miniGameOp_ = op;
    Send(peer::GainedItemMessage(Spec(0, kPotion, 1)));
  }
  EXPECT_EQ(notices2_.size(), 4u);
  // Slot 1 holds the pet's item, so the potions stack in slot 2: five silent gains and four
  // announced ones make 9.
  EXPECT_EQ(Bag(2).Count, 9);
}

TEST_F(ItemMessagesTest, NothingIsGainedBeforeTheGameIsEntered) {
  ctrl_.InGame = 0;
  Send(peer::GainedItemMessage(Spec(0, kPotion, 5)));
  EXPECT_EQ(Bag(1).Count, 0);
  EXPECT_TRUE(notices2_.empty());
  // InGame is still 0 here. An enter time that has been set is enough on its own for gains to be
  // accepted.
  ctrl_.EnterTime = 46000.0;
  Send(peer::GainedItemMessage(Spec(0, kPotion, 5)));
  EXPECT_EQ(Bag(1).Count, 5);
}

TEST_F(ItemMessagesTest, AFullBagShowsItsNoticeOnceAndTheGainStillShows) {
  // Swords in all slots leave neither a free cell nor a potion stack to add to.
  for (int slot = 1; slot <= kBagSlots; ++slot) Put(slot, kSword, 1);
  Send(peer::GainedItemMessage(Spec(0, kPotion, 300)));
  // One notice for the whole message, not one for each of the 300 potions or for each stack they
  // would need.
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"身上物品己達上限,無法再新增"_b5, 2000}));
  // The gain is shown all the same, with its sound, though nothing more fits.
  EXPECT_EQ(notices2_, (std::vector<TNotice>{{"得到 300 個 I100"_b5, 1300}}));
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\wav0152.wav"});
}

TEST_F(ItemMessagesTest, ATreasureStartsTheLightOverThePlayer) {
  // The second argument picks the treasure form of the message, which stores and announces the
  // item like a plain gain and starts the light as well.
  Send(peer::GainedItemMessage(Spec(0, kPotion, 2), true));
  EXPECT_EQ(Bag(1).Count, 2);
  EXPECT_EQ(lights_, (std::vector<std::pair<uint8_t, uint16_t>>{{1, kPotion}}));
  EXPECT_EQ(notices2_.size(), 1u);
}

TEST_F(ItemMessagesTest, TakingAcrossStacksSkipsABusySlotAndEndsOnAHostileCount) {
  Put(1, kPotion, 10);
  Put(2, kPotion, 10);
  Put(3, kPotion, 10);
  // A mark on slot 2 makes it busy, so its stack must not be touched by either of the two messages
  // below.
  stores_.BagLocks[2].Busy[4] = kExpressMark;
  int bagChanges = 0;
  ItemNeighbours.HotKeyBagChanged = [&] { ++bagChanges; };
  EXPECT_EQ(Send(7, Word(kPotion) + Long(15)), TDispatch::kHandled);
  // The 15 potions come from slot 1, which gives 10 and is empty, then from slot 3, which gives 5
  // and keeps 5. Slot 2 between them is passed over.
  EXPECT_EQ(Bag(1).Count, 0);
  EXPECT_EQ(Bag(2).Count, 10);
  EXPECT_EQ(Bag(3).Count, 5);
  // The count is far above what the bag holds. The handler must stop when no free stack is left
  // instead of looping until the count reaches zero.
  EXPECT_EQ(Send(7, Word(kPotion) + Long(0xFFFFFFFFu)), TDispatch::kHandled);
  EXPECT_EQ(Bag(3).Count, 0);
  EXPECT_EQ(Bag(2).Count, 10);
  // The hot-key bar is told once per message, however many stacks were changed.
  EXPECT_EQ(bagChanges, 2);
}

TEST_F(ItemMessagesTest, AnAddedItemGoesToItsSlotOnlyWithTheSound) {
  Put(6, kPotion, 45);
  EXPECT_EQ(Send(peer::ItemAddedMessage(Spec(6, kPotion, 10))), TDispatch::kHandled);
  // Adding 10 to 45 stops at the stack limit of 50. The surplus 5 is dropped and does not start a
  // stack in slot 1.
  EXPECT_EQ(Bag(6).Count, 50);
  EXPECT_EQ(Bag(1).Count, 0);
  // Slot 0 lets the receiver choose, and the first free slot is 1.
  EXPECT_EQ(Send(peer::ItemAddedMessage(Spec(0, kSword, 1))), TDispatch::kHandled);
  EXPECT_EQ(Bag(1).ItemId, kSword);
  EXPECT_EQ(Send(peer::ItemAddedMessage(Spec(60, kSword, 1))), TDispatch::kHandled);
  EXPECT_EQ(Bag(2).ItemId, 0);
  // Three messages were sent. The one for slot 60 lies outside the bag, so it stores nothing and
  // makes no sound.
  EXPECT_EQ(sounds_.size(), 2u);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(notices2_.empty());
}

TEST_F(ItemMessagesTest, BulkGainsDeferralsAndDestroyedItemsHaveTheirNotices) {
  // Each record is a slot, an item id and a count. Slot 70 is outside the bag, so the sword is
  // neither stored nor named in the notice.
  EXPECT_EQ(Send(100, Fields({2}) + Word(kPotion) + Fields({5, 70}) + Word(kSword) + Fields({1})),
            TDispatch::kHandled);
  EXPECT_EQ(Bag(2).Count, 5);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"得到I1005個 "_b5, 1200}));
  EXPECT_EQ(sounds_.size(), 1u);
  // The records of this message have no slot, as nothing is stored: each is an item id and a
  // count.
  Send(101, Word(kPotion) + Fields({5}) + Word(kSword) + Fields({1}));
  EXPECT_EQ(notices_.back(), (TNotice{"因物品欄己滿,隔日補發I1005個 I3001個 "_b5, 2000}));
  Send(26, Word(kSword) + Fields({1}));
  EXPECT_EQ(notices_.back(), (TNotice{"I300消滅了"_b5, 1200}));
  // A final byte of 0 reports that the item was not destroyed. The number of notices stays at 3,
  // one from each earlier message.
  Send(26, Word(kSword) + Fields({0}));
  EXPECT_EQ(notices_.size(), 3u);
}

TEST_F(ItemMessagesTest, ItemsUsedWriteOneChatLineEach) {
  Pet(1, 5, "Pup");
  // Each record is a user, an item id and a count. User 0 is the player and 1 is the pet in slot
  // 1. No pet is in slot 7, so the third record writes no line.
  Send(52, Fields({0}) + Word(kPotion) + Fields({2, 1}) + Word(kSpPotion) + Fields({1, 7}) +
               Word(kPotion) + Fields({1}));
  EXPECT_EQ(chat_, (std::vector<TChatLine>{{"Hero使用I1002個"_b5, 10}, {"Pup使用I1011個"_b5, 10}}));
}

TEST_F(ItemMessagesTest, TheStoresFillAddAndClearInsideTheirSlots) {
  Send(peer::SmallItemListMessage(43, {Spec(1, kSword, 1), Spec(51, kSword, 1)}));
  EXPECT_EQ(stores_.CastleWare[1].ItemId, kSword);
  Send(peer::SmallItemListMessage(61, {Spec(10, kPotion, 3), Spec(11, kPotion, 3)}));
  EXPECT_EQ(stores_.WebSale[10].Count, 3);
  // Slot 50 starts one short of a full stack, which prepares the overflow in the next message.
  Send(peer::SmallItemListMessage(47, {Spec(50, kPotion, 49)}));
  EXPECT_EQ(stores_.SecondWare[50].Count, 49);
  // 23/48: a 16-bit count of which the low byte counts: 0x0103 puts 3.
  Send(48, Word(kPotion) + Word(0x0103) + Fields({0, 0, 0}));
  // Of the 3 potions, one fills slot 50 up to the limit of 50 and the other two start a new stack
  // in slot 1.
  EXPECT_EQ(stores_.SecondWare[50].Count, 50);
  EXPECT_EQ(stores_.SecondWare[1].Count, 2);
  Send(44, Word(kSword) + Fields({2, 9, 0, 0}));
  // The message does not replace the sword already in slot 1; the new one lands in slot 2.
  EXPECT_EQ(stores_.CastleWare[2].ItemId, kSword);
  EXPECT_EQ(stores_.CastleWare[2].Condition, 9);
  Send(45, Fields({1}));
  // Slot 200 is outside the store and must be ignored.
  Send(45, Fields({200}));
  EXPECT_EQ(stores_.CastleWare[1].ItemId, 0);
  Send(62, Fields({10}));
  EXPECT_EQ(stores_.WebSale[10].ItemId, 0);
  Send(49, Fields({50}));
  EXPECT_EQ(stores_.SecondWare[50].ItemId, 0);
}

TEST_F(ItemMessagesTest, StoreAddsStopWhenTheStoreIsFull) {
  for (int slot = 1; slot <= kWebSaleSlots; ++slot) stores_.WebSale[slot].SetItem(kPotion, 50, {});
  // With 50 potions in each slot none of the 255 fits. The handler has to give up without raising
  // a stack above 50.
  Send(60, Word(kPotion) + Word(0xFF) + Fields({0, 0, 0}));
  for (int slot = 1; slot <= kWebSaleSlots; ++slot) EXPECT_EQ(stores_.WebSale[slot].Count, 50);
}

TEST_F(ItemMessagesTest, ConditionReportsClampAndLeaveStackablesAlone) {
  Put(1, kSword, 1);
  Put(2, kPotion, 5);
  // The fields are the kind of report (1 for a condition), the place, the slot and a 32-bit value.
  // A value of 300 is cut to the upper limit of 250.
  Send(140, Fields({1, 1, 1}) + Long(300));
  EXPECT_EQ(Bag(1).Condition, 250);
  // Potions stack and have no condition, so the value is not stored.
  Send(140, Fields({1, 1, 2}) + Long(120));
  EXPECT_EQ(Bag(2).Condition, 0);
  stores_.Storeroom[5].SetItem(kSword, 1, {});
  Send(140, Fields({1, 4, 5}) + Long(17));
  EXPECT_EQ(stores_.Storeroom[5].Condition, 17);
  stores_.ValueAdded[25].SetItem(kSword, 1, {});
  Send(140, Fields({1, 9, 25}) + Long(18));
  // The value-added store ends at slot 25, so this report has no target and the 18 from the line
  // before stays.
  Send(140, Fields({1, 9, 26}) + Long(18));
  EXPECT_EQ(stores_.ValueAdded[25].Condition, 18);
  std::vector<int> places;
  manage_.SetPlaceCondition = [&](uint8_t place, uint8_t, uint8_t pet, uint8_t condition) {
    // Packs the arguments into one number so that a single comparison checks them all: place 3,
    // pet 2 and condition 40 give 3000 + 200 + 40 = 3240.
    places.push_back(place * 1000 + pet * 100 + condition);
  };
  Send(140, Fields({1, 2, 3}) + Long(40));
  Send(140, Fields({1, 3, 3}) + Long(40) + Fields({2}));
  // Place 3 has a pet number after the value. Number 5 names no valid pet, so of these three
  // reports only two reach the callback.
  Send(140, Fields({1, 3, 3}) + Long(40) + Fields({5}));
  // The bank keeps its own slots: clamped as the bag's, a stackable one left alone.
  stores_.Bank[3].SetItem(kSword, 1, {});
  stores_.Bank[4].SetItem(kPotion, 5, {});
  Send(140, Fields({1, 7, 3}) + Long(400));
  Send(140, Fields({1, 7, 4}) + Long(40));
  EXPECT_EQ(places, (std::vector<int>{2040, 3240}));
  EXPECT_EQ(stores_.Bank[3].Condition, 250);
  EXPECT_EQ(stores_.Bank[4].Condition, 0);
}

TEST_F(ItemMessagesTest, AnExpiredBagItemLeavesItsLinesAndPerhapsABrokenItem) {
  Put(1, kTimed, 1);
  Put(2, kTimed, 1);
  // The lock on the slot does not keep its item from expiring.
  stores_.BagLocks[1].LockCode = 3;
  // Kind 2 is an expiry: place, slot and one more byte, then the id of the broken item left
  // behind. An id of 0 leaves the slot empty and frees its grid cell.
  Send(140, Fields({2, 1, 1, 0}) + Word(0));
  EXPECT_EQ(Bag(1).ItemId, 0);
  EXPECT_EQ(grid_.At(1).Owner, 0);
  EXPECT_EQ(chat_, (std::vector<TChatLine>{{"身上攜帶的[I301]使用期限已到，物品損毀"_b5, 0}}));
  // The ring takes over the slot as a single item with the full condition of 250, and the grid
  // cell must name it too.
  Send(140, Fields({2, 1, 2, 0}) + Word(kRing));
  EXPECT_EQ(Bag(2).ItemId, kRing);
  EXPECT_EQ(Bag(2).Count, 1);
  EXPECT_EQ(Bag(2).Condition, 250);
  EXPECT_EQ(grid_.At(2).ItemId, kRing);
  // A stackable item is left alone.
  Put(3, kPotion, 5);
  Send(140, Fields({2, 1, 3, 0}) + Word(kRing));
  EXPECT_EQ(Bag(3).Count, 5);
  // Two lines for three expiries, as the one for the potion stack writes nothing.
  EXPECT_EQ(chat_.size(), 2u);
}

// A bag cell of another item's block is no slot of its own: an expiry naming it changes
// nothing, as in the bank.
TEST_F(ItemMessagesTest, ABagExpiryOnACoveredCellChangesNothing) {
  // The block covers cells 1, 2, 6 and 7. Slot 2 therefore holds no item of its own although its
  // grid cell is taken, and a ring written there would break the block's ownership.
  Put(1, kBlock2x2, 1);
  ASSERT_EQ(grid_.At(2).Owner, 1);
  chat_.clear();
  Send(140, Fields({2, 1, 2, 0}) + Word(kRing));
  EXPECT_EQ(Bag(2).ItemId, 0);
  EXPECT_EQ(grid_.At(2).Owner, 1);
  EXPECT_EQ(grid_.At(2).ItemId, kBlock2x2);
  EXPECT_TRUE(chat_.empty());
}

TEST_F(ItemMessagesTest, UsedUpItemsTellTheirWindowsFirstThenTheNoticeAndLine) {
  std::vector<std::string> order;
  ItemNeighbours.RefreshRepairWindow = [&] { order.push_back("repair"); };
  // Records the order of the calls in place of the text, so this first line does not reach chat_.
  // The recording of texts is put back before the second item expires.
  ItemNeighbours.AddChatLine = [&](const std::string&, uint8_t) { order.push_back("line"); };
  Put(4, kRepairItem, 1);
  Send(140, Fields({2, 1, 4, 0}) + Word(0));
  EXPECT_EQ(order, (std::vector<std::string>{"repair", "line"}));
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"I302損壞消失了"_b5, 3000}}));
  ItemNeighbours.AddChatLine = [&](const std::string& t, uint8_t k) { chat_.push_back({t, k}); };
  // This item writes a line about its uses running out, where timed items write one about their
  // time being over.
  Put(5, kUsedUp, 1);
  Send(140, Fields({2, 1, 5, 0}) + Word(0));
  EXPECT_EQ(chat_, (std::vector<TChatLine>{{"身上攜帶的[I34163]使用次數已達上限而消失"_b5, 0}}));
}

TEST_F(ItemMessagesTest, EveryPlaceWritesItsExpiryLine) {
  stores_.Storeroom[7].SetItem(kSword, 1, {});
  stores_.ValueAdded[3].SetItem(kSword, 1, {});
  Send(140, Fields({2, 4, 7, 0}) + Word(kRing));
  Send(140, Fields({2, 9, 3, 0}) + Word(0));
  // Slot 26 is past the end of the value-added store, so it adds no line to the list below.
  Send(140, Fields({2, 9, 26, 0}) + Word(0));
  // Places 5 and 6 send the expired item's id after the broken item's id, and the line is written
  // from that id, not from a stored slot.
  Send(140, Fields({2, 6, 0, 0}) + Word(0) + Word(kSword));
  // The owner's name is cut to 16 bytes on a character boundary.
  Send(140, Fields({2, 5, 0, 0}) + Word(0) + Word(kSword) + "ABCDEFGHIJKLMNO" + "名字"_b5);
  EXPECT_EQ(stores_.Storeroom[7].ItemId, kRing);
  EXPECT_EQ(stores_.Storeroom[7].Condition, 250);
  EXPECT_EQ(stores_.ValueAdded[3].ItemId, 0);
  EXPECT_EQ(chat_, (std::vector<TChatLine>{
                       {"儲藏室的[I300]使用期限已到，物品損毀"_b5, 0},
                       {"存放於加值空間中的[I300]使用期限已到，物品損毀"_b5, 0},
                       {"家具內存放的[I300]使用期限已到，物品損毀"_b5, 0},
                       {"ABCDEFGHIJKLMNO身上裝備的[I300]使用期限已到，物品損毀"_b5, 0},
                   }));
  std::vector<int> places;
  manage_.ExpirePlace = [&](uint8_t place, uint8_t, uint8_t pet, uint16_t id) {
    // One number holds the place, pet and item: place 2 with pet 1 and item 303 gives 200000 +
    // 10000 + 303 = 210303.
    places.push_back(place * 100000 + pet * 10000 + id);
  };
  for (const uint8_t place : {2, 3, 8}) Send(140, Fields({2, place, 1, 1}) + Word(303));
  // Pet 9 does not exist, so the callback is not reached and the list keeps three entries.
  Send(140, Fields({2, 3, 1, 9}) + Word(303));
  EXPECT_EQ(places, (std::vector<int>{200303 + 10000, 300303 + 10000, 800303 + 10000}));
  // The bank's slot: the line, then the broken item in its place; past the bank nothing.
  chat_.clear();
  stores_.Bank[50].SetItem(kSword, 1, {});
  Send(140, Fields({2, 7, 50, 0}) + Word(303));
  Send(140, Fields({2, 7, 51, 0}) + Word(303));
  EXPECT_EQ(stores_.Bank[50].ItemId, 303);
  EXPECT_EQ(stores_.Bank[50].Count, 1);
  EXPECT_EQ(stores_.Bank[50].Condition, 250);
  EXPECT_EQ(chat_,
            (std::vector<TChatLine>{{"存放於道具寄存員的[I300]使用期限已到，物品損毀"_b5, 0}}));
}

// An expired bank item frees its block; the broken item takes a block of its own only where
// every cell is free, and a cell of another item's block is no slot of its own.
TEST_F(ItemMessagesTest, ABankExpiryLeavesTheOtherItemsTheirBlocks) {
  TBankThingManage bank;
  testing_support::ScopedGlobal<TBankThingManage*> global(BankThingManage, &bank);
  // The item and the ownership of its cells are set separately, so both steps are needed for a
  // bank slot that looks occupied to its neighbours.
  const auto put = [&](int slot, uint16_t id) {
    stores_.Bank[slot].SetItem(id, 1, {});
    bank.MarkBlock(slot, id, static_cast<uint8_t>(slot));
  };
  put(1, kBlock2x2);  // cells 1, 2, 6, 7
  put(3, kSword);
  put(4, kSword);
  const auto owners = [&] {
    std::vector<int> o;
    // The cell order here must match the expected lists in the cases: the first four cells of row
    // one, then the four below them.
    for (const int cell : {1, 2, 3, 4, 6, 7, 8, 9}) o.push_back(stores_.Bank[cell].OwnerSlot);
    return o;
  };
  struct TCase {
    uint8_t slot;
    uint16_t newItem;
    std::vector<int> owners;  // cells 1, 2, 3, 4, 6, 7, 8, 9
    // The total number of chat lines so far. Neither chat_ nor the bank is reset between cases, so
    // each case starts from what the one before it left and their order matters.
    size_t lines;
  };
  const TCase cases[] = {
      // A cell of the first item's block: nothing.
      {2, kSword, {1, 1, 3, 4, 1, 1, 0, 0}, 0},
      // A 2 x 2 broken item over the second sword's cell keeps to its own cell.
      {3, kBlock2x2, {1, 1, 3, 4, 1, 1, 0, 0}, 1},
      // The second sword gone, a 1 x 2 broken item takes its two free cells.
      {4, kBlock1x2, {1, 1, 3, 4, 1, 1, 0, 4}, 2},
      // The first item gone with nothing in its place: its whole block is free.
      {1, 0, {0, 0, 3, 4, 0, 0, 0, 4}, 3},
  };
  chat_.clear();
  for (const TCase& c : cases) {
    Send(140, Fields({2, 7, c.slot, 0}) + Word(c.newItem));
    EXPECT_EQ(owners(), c.owners) << int{c.slot};
    EXPECT_EQ(chat_.size(), c.lines) << int{c.slot};
  }
  EXPECT_EQ(stores_.Bank[2].ItemId, 0);
  // The broken item is stored even though its block did not fit; it then owns just the one cell of
  // its slot.
  EXPECT_EQ(stores_.Bank[3].ItemId, kBlock2x2);
  EXPECT_EQ(stores_.Bank[4].ItemId, kBlock1x2);
  EXPECT_EQ(stores_.Bank[1].ItemId, 0);
}

TEST_F(ItemMessagesTest, TheServerTimeIsKeptAndOtherKindsDoNothing) {
  std::string time;
  TByteWriter w(time);
  // The time is a 64-bit double sent low half first. The high half 0x40E67A00 has the exponent 15
  // and the fraction 1.40478515625, and 32768 times that is 46,032.
  w.PutU32(0);
  w.PutU32(0x40E67A00);  // 46,032.0
  Send(140, Fields({3}) + time);
  EXPECT_EQ(stores_.ServerTimeRef, 46032.0);
  // Kind 4 is accepted as handled and changes nothing.
  EXPECT_EQ(Send(140, Fields({4, 1, 2, 3})), TDispatch::kHandled);
  EXPECT_EQ(Send(15, ""), TDispatch::kHandled);
  EXPECT_EQ(Send(36, ""), TDispatch::kHandled);
  EXPECT_EQ(Send(50, ""), TDispatch::kHandled);
  EXPECT_EQ(sounds_.size(), 2u);
}

TEST(ItemMessageWritersTest, EveryRecordHasItsSize) {
  const std::vector<TItemSpec> two = {Spec(1, 2, 3), Spec(4, 5, 6)};
  struct Case {
    const char* name;
    std::string message;
    size_t size;
  };
  // Two bytes of major and sub come first, then the records. A list of two full records is 2 + 62
  // = 64 bytes, and one of two small records is 2 + 14 = 16.
  const Case cases[] = {
      {"bag list", peer::BagListMessage(two), 2 + 2 * 31},
      {"added", peer::ItemAddedMessage(two[0]), 2 + 31},
      {"gained", peer::GainedItemMessage(two[0]), 2 + 31},
      {"small list", peer::SmallItemListMessage(43, two), 2 + 2 * 7},
      {"equipment", peer::EquipmentListMessage(two), 2 + 2 * 21},
      {"ground", peer::GroundListMessage({{}, {}}), 2 + 2 * 15},
      {"bank", peer::BankListMessage(two), 2 + 2 * 31},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message.size(), c.size) << c.name;
  EXPECT_EQ(peer::ItemAttributeBytes(two[0]).size(), kItemAttributeBytes);
  // The bank list belongs to major 30, sub 1, and not to major 23 like the others sent in these
  // tests. The explicit length sets how many bytes are compared.
  EXPECT_EQ(peer::BankListMessage(two).substr(0, 2), std::string("\x1E\x01", 2));
  EXPECT_EQ(peer::GainedItemMessage(two[0], true)[1], 68);
}

TEST_F(ItemMessagesTest, ACutMessageChangesNothing) {
  // The hand-written messages start with 0x17, which is major 23, and then the sub. They are given
  // with their length because one of them contains a zero byte, where a plain literal would end.
  const std::vector<std::string> whole = {
      peer::GainedItemMessage(Spec(0, kPotion, 5)),
      peer::ItemAddedMessage(Spec(2, kPotion, 5)),
      std::string("\x17\x07", 2) + Word(kPotion) + Long(1),
      std::string("\x17\x8C\x02\x01\x01\x00", 6) + Word(kRing),
      std::string("\x17\x8C\x01\x01\x01", 5) + Long(10),
      std::string("\x17\x2C", 2) + Word(kPotion) + Fields({1, 0, 0, 0}),
      std::string("\x17\x1A", 2) + Word(kPotion) + Fields({1}),
  };
  Put(1, kSword, 1);
  for (const std::string& message : whole) {
    // Names the sub number when a check fails. Subs above 127 print as negative numbers where char
    // is signed, so 140 appears as -116.
    SCOPED_TRACE(static_cast<int>(message[1]));
    // One missing byte at the end is enough. The handler must see that the record is incomplete
    // before it changes, shows or plays anything.
    const std::string cut = message.substr(0, message.size() - 1);
    EXPECT_EQ(Send(cut), TDispatch::kShort);
  }
  EXPECT_EQ(Bag(1).ItemId, kSword);
  EXPECT_EQ(Bag(1).Condition, 0);
  EXPECT_EQ(Bag(2).Count, 0);
  EXPECT_EQ(stores_.CastleWare[1].Count, 0);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(notices2_.empty());
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(ItemMessagesTest, ARepeatedBagListSaysWhatItsSlotsHoldAndAddsNothing) {
  const std::string message =
      peer::BagListMessage({Spec(1, kPotion, 45), Spec(2, kPotion, 3), Spec(3, kSword, 1)});
  Send(message);
  Bag(3).SetItemStallMark(900);
  // A list states what the slots hold. Adding it a second time would lift slot 1 to its limit of
  // 50 and slot 2 to 6.
  Send(message);
  EXPECT_EQ(Bag(3).ItemStallMark, 1);  // the same item keeps its stall offer
  EXPECT_EQ(Bag(3).StallPrice, 900);
  EXPECT_EQ(Bag(1).Count, 45);
  EXPECT_EQ(grid_.At(1).Count, 45);
  EXPECT_EQ(Bag(2).Count, 3);
  EXPECT_EQ(grid_.At(2).Count, 3);
  // A later list that puts another item into a slot replaces what the slot held.
  Send(peer::BagListMessage({Spec(1, kSpPotion, 7)}));
  EXPECT_EQ(Bag(1).ItemId, kSpPotion);
  EXPECT_EQ(Bag(1).Count, 7);
  EXPECT_EQ(grid_.At(1).ItemId, kSpPotion);
  EXPECT_EQ(grid_.At(1).Count, 7);
  // A grid cell that counted more than its slot holds is counted anew.
  Put(5, kPotion, 10);
  int five = 5;
  // The extra five go into the grid but not into the slot, so the two disagree before the next
  // list arrives. PlaceItem takes the slot by reference, hence the variable.
  grid_.PlaceItem(kPotion, 5, five);
  Send(peer::BagListMessage({Spec(5, kPotion, 3)}));
  EXPECT_EQ(Bag(5).Count, 3);
  EXPECT_EQ(grid_.At(5).Count, 3);
}

TEST_F(ItemMessagesTest, ARepeatedStoreListSaysWhatItsSlotsHoldAndAddsNothing) {
  const std::string castle = peer::SmallItemListMessage(43, {Spec(1, kPotion, 20)});
  Send(castle);
  // Sent twice, 20 potions must stay 20. For the second warehouse below, adding would also pass
  // the stack limit, as 30 + 30 is more than 50.
  Send(castle);
  EXPECT_EQ(stores_.CastleWare[1].Count, 20);
  const std::string second = peer::SmallItemListMessage(47, {Spec(4, kPotion, 30)});
  Send(second);
  Send(second);
  EXPECT_EQ(stores_.SecondWare[4].Count, 30);
  Send(peer::SmallItemListMessage(61, {Spec(2, kPotion, 9)}));
  // A different item for the same slot replaces the potions together with their count.
  Send(peer::SmallItemListMessage(61, {Spec(2, kSword, 1)}));
  EXPECT_EQ(stores_.WebSale[2].ItemId, kSword);
  EXPECT_EQ(stores_.WebSale[2].Count, 1);
}

TEST_F(ItemMessagesTest, ABrokenItemTooBigForItsSlotDoesNotSwallowTheNextGain) {
  // Slot 5 is in the last column: a 2 x 2 broken item left there has no grid cells.
  Put(5, kTimed, 1);
  // With slots 1 to 4 taken, slot 5 is the first one that the grid could offer for the next gain.
  for (int slot = 1; slot <= 4; ++slot) Put(slot, kSword, 1);
  // A 2 x 2 block from slot 5 would need a sixth column. The slot then holds an item while its
  // grid cell still looks free.
  Send(140, Fields({2, 1, 5, 0}) + Word(kBlock2x2));
  EXPECT_EQ(Bag(5).ItemId, kBlock2x2);
  Send(peer::GainedItemMessage(Spec(0, kRing, 1)));
  int rings = 0;
  // The ring is looked for in the whole bag, as its slot does not matter. What counts is that it
  // was neither lost in slot 5 nor stored twice.
  for (int slot = 1; slot <= kBagSlots; ++slot) rings += Bag(slot).ItemId == kRing ? 1 : 0;
  EXPECT_EQ(rings, 1);
}

}  // namespace
}  // namespace item_messages_test
