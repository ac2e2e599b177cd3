// The item bank: its block arithmetic, placing and taking, and the bank messages (major 30).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bag_fixture.h"
#include "items/DZ_BankThing.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace bank_test {
namespace {

using namespace bag_fixture;

// Shapes of one row or column and a single cell, enough to test edges in either direction. The
// enum is unscoped with a 16-bit base, so the names pass directly as item ids.
enum : uint16_t {
  kWide2x1 = 210,
  kTall1x2 = 211,
  kSingle = 212,
};

// A 30-byte bank record (32 with the last value as 32 bits).
std::string BankRecord(uint16_t id, uint8_t count, bool longLast = false, uint8_t condition = 7) {
  std::string out;
  // Each attribute gets a different value, so a reader that swaps two fields of the layout is
  // noticed.
  TByteWriter w(out);
  w.PutU16(id);
  w.PutU8(count);
  w.PutU8(condition);
  w.PutU8(2);
  w.PutU8(3);
  w.PutU16(0x0405);
  // A double with its low byte first. The length is given because the six leading zero bytes would
  // otherwise end the string at once.
  w.PutBytes(std::string_view("\0\0\0\0\0\0\xF8\x3F", 8));  // 1.5
  w.PutU8(6);
  w.PutU8(8);
  w.PutU16(0x090A);
  w.PutU8(11);
  w.PutU8(12);
  w.PutU16(0x0D0E);
  w.PutU32(0x11223344);
  // Both widths carry the same value, 0x5566, so tests can expect one Attr8 whichever form the
  // message uses.
  if (longLast)
    w.PutU32(0x00005566);
  else
    w.PutU16(0x5566);
  return out;
}

// Adds a bank, its three item shapes and a connection with the bank messages to the bag fixture.
// Messages enter through Receive under major 30, and the tests then look at two things per slot:
// the item it holds and OwnerSlot, the number of the slot whose block covers the cell.
class BankTest : public BagTest {
 protected:
  BankTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Item(kWide2x1, 8, 0, 0, 2, 1));
    records.push_back(Item(kTall1x2, 8, 0, 0, 1, 2));
    records.push_back(Item(kSingle, 8, 0, 0, 1, 1));
    table_.Load(datwriters::MakeItemDat(records));
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    InstallBankMessages(connect_);
  }
  TBankThing& Bank(int slot) { return stores_.Bank[slot]; }
  TDispatch Receive(uint8_t sub, const std::string& fields) {
    return connect_.RevMessage(30, std::string(1, static_cast<char>(sub)) + fields);
  }
  // Fills every slot with a 1 x 1 item but those listed.
  void FillAllBut(std::initializer_list<int> free) {
    bank_.ClearAll();
    for (int s = 1; s <= kBankSlots; ++s) {
      if (std::find(free.begin(), free.end(), s) != free.end()) continue;
      // Storing the item does not mark its cell; MarkBlock does that separately, and both are
      // needed for a properly occupied slot.
      Bank(s).SetItem(kSingle, 1, {});
      bank_.MarkBlock(s, kSingle, static_cast<uint8_t>(s));
    }
  }

  TBankThingManage bank_;
  testing_support::ScopedGlobal<TBankThingManage*> bankGlobal_{BankThingManage, &bank_};
  TDebugMemo memo_;
  TFConnect connect_;
};

TEST(BankBlockTest, EveryTestedCellLiesInTheGrid) {
  // The sizes deliberately go past the 5 x 10 grid. An impossible block may come back empty, but
  // it must not contain a cell outside 1 to 50.
  for (int s = 1; s <= kBankSlots; ++s)
    for (int w = 1; w <= 7; ++w)
      for (int h = 1; h <= 12; ++h)
        for (const int cell : TBankThingManage::BlockCells(s, w, h))
          ASSERT_TRUE(cell >= 1 && cell <= kBankSlots) << s << " " << w << "x" << h;
}

TEST(BankBlockTest, TheAnchorRules) {
  using Cells = std::vector<int>;
  // Slot 4 is the last column from which a two-wide block still fits; from 5 it would run over
  // into the next row.
  EXPECT_EQ(TBankThingManage::BlockCells(4, 2, 1), (Cells{4, 5}));
  EXPECT_EQ(TBankThingManage::BlockCells(5, 2, 1), Cells{});
  EXPECT_EQ(TBankThingManage::BlockCells(40, 1, 2), (Cells{40, 45}));
  // Slot 50 lies right below 45, yet a two-row block is refused there. A single cell is fine at
  // both 45 and 50.
  EXPECT_EQ(TBankThingManage::BlockCells(45, 1, 2), Cells{});
  EXPECT_EQ(TBankThingManage::BlockCells(45, 1, 1), Cells{45});
  EXPECT_EQ(TBankThingManage::BlockCells(50, 1, 1), Cells{50});
  EXPECT_EQ(TBankThingManage::BlockCells(50, 1, 2), Cells{});
  EXPECT_EQ(TBankThingManage::BlockCells(4, 3, 1), Cells{});
  // The cells come column by column: 1 and 6, then 2 and 7. The comparison depends on that order.
  EXPECT_EQ(TBankThingManage::BlockCells(1, 2, 2), (Cells{1, 6, 2, 7}));
}

TEST_F(BankTest, FindFreeBlockTakesTheFirstPlaceTheArithmeticAllows) {
  FillAllBut({4, 5});
  EXPECT_EQ(bank_.FindFreeBlock(kWide2x1), 4);
  FillAllBut({});
  // Opens cells 4 and 5 by hand, item and owner mark alike. Cell 4 is then filled again, so 5 is
  // the one opening left, and a wide item there would need a sixth column.
  for (int s : {4, 5}) {
    Bank(s).Take(50);
    Bank(s).OwnerSlot = 0;
  }
  Bank(4).SetItem(kSingle, 1, {});
  bank_.MarkBlock(4, kSingle, 4);
  EXPECT_EQ(bank_.FindFreeBlock(kWide2x1), 0) << "5 alone does not take a wide item";
}

TEST_F(BankTest, TallItemsAnchorAbove45AndTheLastCellTakesASingleOnlyWhenAllElseIsFull) {
  FillAllBut({40, 45});
  EXPECT_EQ(bank_.FindFreeBlock(kTall1x2), 40);
  // The two free cells lie one above the other, but 45 is no anchor for a tall item, so nothing is
  // found. A single takes 45 first, and 50 only after that is filled.
  FillAllBut({45, 50});
  EXPECT_EQ(bank_.FindFreeBlock(kTall1x2), 0);
  EXPECT_EQ(bank_.FindFreeBlock(kSingle), 45);
  Bank(45).SetItem(kSingle, 1, {});
  bank_.MarkBlock(45, kSingle, 45);
  EXPECT_EQ(bank_.FindFreeBlock(kSingle), 50);
}

TEST_F(BankTest, TheListFillsWholeEntriesAndSkipsSlotsOutsideTheBank) {
  // An entry is a slot byte and a 30-byte record. Two of them make 62 bytes, and the sub number in
  // front brings the message to 63.
  std::string body = std::string(1, '\x03') + BankRecord(kWide2x1, 1) + std::string(1, '\x10') +
                     BankRecord(kPotion, 30);
  ASSERT_EQ(body.size() + 1, 63u);
  EXPECT_EQ(Receive(1, body + "\x05\x00"), TDispatch::kHandled);  // a cut third entry
  // The cut entry for slot 5 is dropped without spoiling the two whole ones before it.
  EXPECT_EQ(Bank(3).ItemId, kWide2x1);
  EXPECT_EQ(Bank(3).OwnerSlot, 3);
  // The wide item covers cell 4 too, so that cell names slot 3 as its owner while holding no item
  // itself.
  EXPECT_EQ(Bank(4).OwnerSlot, 3);
  EXPECT_EQ(Bank(16).Count, 30);
  EXPECT_EQ(Bank(5).ItemId, 0);
  // The attributes in the bank's order.
  EXPECT_EQ(Bank(3).Condition, 7);
  EXPECT_EQ(Bank(3).Attr7, 0x0405);
  EXPECT_EQ(Bank(3).StartTime, 1.5);
  EXPECT_EQ(Bank(3).LookItemId, 0x090A);
  EXPECT_EQ(Bank(3).Attr15, 0x0D0E);
  EXPECT_EQ(Bank(3).Attr6, 0x11223344u);
  EXPECT_EQ(Bank(3).Attr8, 0x5566);

  // Slots 0, 51 and 255: the entry is skipped, yet the message still counts as handled.
  for (const char slot : {'\x00', '\x33', '\xFF'})
    EXPECT_EQ(Receive(1, std::string(1, slot) + BankRecord(kSingle, 1)), TDispatch::kHandled);
  for (int s = 1; s <= kBankSlots; ++s) {
    if (s != 3 && s != 16) {
      EXPECT_EQ(Bank(s).ItemId, 0) << s;
    }
  }
}

TEST_F(BankTest, ADepositOfSixtyStacksFiftyAndTen) {
  EXPECT_EQ(Receive(2, BankRecord(kPotion, 60)), TDispatch::kHandled);
  // Sixty pieces exceed one stack of 50, so slot 2 takes the other 10, and each slot owns its own
  // cell.
  EXPECT_EQ(Bank(1).Count, 50);
  EXPECT_EQ(Bank(2).Count, 10);
  EXPECT_EQ(Bank(1).OwnerSlot, 1);
  EXPECT_EQ(Bank(2).OwnerSlot, 2);
}

TEST_F(BankTest, AFullBankShowsItsNoticeOnceAndKeepsWhatWasPlaced) {
  FillAllBut({50});
  // With slot 50 as the one opening, 50 pieces go in and 10 are refused. Those 10 do not undo what
  // was placed.
  EXPECT_EQ(AddItemToBank(kPotion, 60, {}), 50);
  EXPECT_EQ(Bank(50).Count, 50);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"錢莊物品己達上限,無法再新增"_b5, 2000}}));
}

TEST_F(BankTest, TakingMoreThanIsHeldEmptiesEverySlotOfTheItemAndFreesTheirCells) {
  AddItemToBank(kPotion, 70, {});
  AddItemToBank(kWide2x1, 1, {});
  // The id comes low byte first, 64 00 for 100, followed by the count C8 hex. Slots 1 and 2 hold
  // 50 and 20, so the search runs out after 70 pieces and leaves the wide item with its two cells
  // alone.
  EXPECT_EQ(Receive(3, std::string("\x64\x00\xC8", 3)), TDispatch::kHandled);  // 200 of 100
  EXPECT_EQ(Bank(1).Count, 0);
  EXPECT_EQ(Bank(2).Count, 0);
  EXPECT_EQ(Bank(1).OwnerSlot, 0);
  EXPECT_EQ(Bank(2).OwnerSlot, 0);
  EXPECT_EQ(Bank(3).ItemId, kWide2x1);
  EXPECT_EQ(Bank(4).OwnerSlot, 3);
}

TEST_F(BankTest, ASlotSetMarksItsBlockOnlyWhenItTookTheWholeCount) {
  // Sub 4 carries a slot and the longer record, whose last value has 32 bits. The count of 1 was
  // taken whole, so cells 7 and 8 are both marked.
  EXPECT_EQ(Receive(4, std::string(1, '\x07') + BankRecord(kWide2x1, 1, true)),
            TDispatch::kHandled);
  EXPECT_EQ(Bank(7).OwnerSlot, 7);
  EXPECT_EQ(Bank(8).OwnerSlot, 7);
  EXPECT_EQ(Bank(7).Attr8, 0x5566);
  // Set directly, without MarkBlock, so the owner is 0 beforehand and any mark seen later must
  // come from the message.
  Bank(20).SetItem(kPotion, 45, {});
  EXPECT_EQ(Receive(4, std::string(1, '\x14') + BankRecord(kPotion, 10, true)),
            TDispatch::kHandled);
  EXPECT_EQ(Bank(20).Count, 50);
  EXPECT_EQ(Bank(20).OwnerSlot, 0) << "took 5 of 10";
  for (const char slot : {'\x00', '\x33'})
    EXPECT_EQ(Receive(4, std::string(1, slot) + BankRecord(kSingle, 1, true)), TDispatch::kHandled);
  EXPECT_EQ(Bank(1).ItemId, 0);
}

TEST_F(BankTest, TakingFromASlotClearsTheMarksOnlyWhenItEmpties) {
  AddItemToBank(kPotion, 30, {});
  // Slot 1, 10 of 30 pieces: the stack remains, and so does its mark.
  EXPECT_EQ(Receive(5, std::string("\x01\x0A", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bank(1).Count, 20);
  EXPECT_EQ(Bank(1).OwnerSlot, 1);
  // The marks are cleared when the slot empties and the full announced count was taken. Here 20
  // pieces answer a demand for 30, so the slot is empty but stays marked.
  EXPECT_EQ(Receive(5, std::string("\x01\x1E", 2)), TDispatch::kHandled);  // 30 of 20
  EXPECT_EQ(Bank(1).Count, 0);
  EXPECT_EQ(Bank(1).OwnerSlot, 1) << "fewer than announced: the marks stay";

  AddItemToBank(kTall1x2, 1, {}, 40);
  EXPECT_EQ(Bank(45).OwnerSlot, 40);
  // 28 hex is slot 40. One piece asked and one taken clears the marks of the whole tall block,
  // cell 45 included.
  EXPECT_EQ(Receive(5, std::string("\x28\x01", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bank(40).OwnerSlot, 0);
  EXPECT_EQ(Bank(45).OwnerSlot, 0);
  // An empty cell that another block covers keeps its owner.
  AddItemToBank(kTall1x2, 1, {}, 40);
  // 2D hex is slot 45, which the block from 40 covers. It is empty and zero pieces are asked, so
  // the take looks complete; clearing the mark would open a cell that the tall item still needs.
  EXPECT_EQ(Receive(5, std::string("\x2D\x00", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bank(45).OwnerSlot, 40);
  for (const char* m : {"\x00\x01", "\x33\x01", "\xFF\x01"})
    EXPECT_EQ(Receive(5, std::string(m, 2)), TDispatch::kHandled);
}

TEST_F(BankTest, AWideItemTheServerPutsInTheLastColumnMarksNoCellOfTheNextRow) {
  // The single item for slot 6 comes first in the list. A wide item in slot 5 that marked its
  // right-hand neighbour would then overwrite an owner already set.
  std::string body = std::string(1, '\x06') + BankRecord(kSingle, 1) + std::string(1, '\x05') +
                     BankRecord(kWide2x1, 1);
  EXPECT_EQ(Receive(1, body), TDispatch::kHandled);
  EXPECT_EQ(Bank(5).ItemId, kWide2x1);
  EXPECT_EQ(Bank(5).OwnerSlot, 5);
  EXPECT_EQ(Bank(6).OwnerSlot, 6) << "the next row's first item keeps its owner";
  // Taking has to respect the row end just as marking does, or it would free cell 6 under the item
  // that stands there.
  EXPECT_EQ(Receive(5, std::string("\x05\x01", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bank(5).OwnerSlot, 0);
  EXPECT_EQ(Bank(6).ItemId, kSingle);
  EXPECT_EQ(Bank(6).OwnerSlot, 6);
}

TEST_F(BankTest, APlacedItemGoesToItsPreferredSlotFirst) {
  // The record is followed by the preferred slot, 0C hex for 12. That slot takes 50 and the
  // remaining 10 go to the first free place, slot 1.
  EXPECT_EQ(Receive(10, BankRecord(kPotion, 60) + "\x0C"), TDispatch::kHandled);
  EXPECT_EQ(Bank(12).Count, 50);
  EXPECT_EQ(Bank(1).Count, 10);
  EXPECT_EQ(Receive(10, BankRecord(kSword, 1) + "\x0C"), TDispatch::kHandled);
  EXPECT_EQ(Bank(2).ItemId, kSword) << "the preferred slot holds another item";
  // Slot 0 states no preference. The byte needs the counted constructor, because a literal holding
  // just a zero byte would append nothing.
  EXPECT_EQ(Receive(10, BankRecord(kSword, 1) + std::string(1, '\0')), TDispatch::kHandled);
  EXPECT_EQ(Bank(3).ItemId, kSword);
}

TEST_F(BankTest, APreferredSlotWhoseBlockDoesNotFitSendsTheItemTheUsualWay) {
  // Slot 5 is free but lies in the last column. The item must not be lost, so it goes to the first
  // place that fits, slots 1 and 2.
  EXPECT_EQ(Receive(10, BankRecord(kWide2x1, 1) + "\x05"), TDispatch::kHandled);
  EXPECT_EQ(Bank(5).ItemId, 0) << "the last column takes no wide item";
  EXPECT_EQ(Bank(1).ItemId, kWide2x1);
  AddItemToBank(kSingle, 1, {}, 7);
  EXPECT_EQ(Receive(10, BankRecord(kWide2x1, 1) + "\x06"), TDispatch::kHandled);
  EXPECT_EQ(Bank(6).ItemId, 0) << "the block would cover the item at 7";
  EXPECT_EQ(Bank(7).OwnerSlot, 7);
  // Cells 1 and 2 belong to the first wide item, so 3 and 4 are the next pair.
  EXPECT_EQ(Bank(3).ItemId, kWide2x1);
}

TEST_F(BankTest, ClearingEmptiesEverySlotWithItsMarks) {
  AddItemToBank(kWide2x1, 1, {});
  AddItemToBank(kPotion, 5, {});
  EXPECT_EQ(Receive(8, ""), TDispatch::kHandled);
  for (int s = 1; s <= kBankSlots; ++s) {
    EXPECT_EQ(Bank(s).Count, 0) << s;
    EXPECT_EQ(Bank(s).OwnerSlot, 0) << s;
  }
  // A wide item at slot 1 again shows that the marks are gone as well as the items.
  EXPECT_EQ(bank_.FindFreeBlock(kWide2x1), 1);
}

TEST_F(BankTest, TheStoringEndReleasesTheBagCellsTheBankLocked) {
  int withdrawals = 0;
  int storings = 0;
  ItemNeighbours.ReleaseBankWithdrawal = [&] { ++withdrawals; };
  ItemNeighbours.ReleaseBankStoring = [&] { ++storings; };
  // Code 5 is the one the bank puts on bag cells; code 2 stands for another lock that the bank
  // must leave in place.
  stores_.BagLocks[3].LockCode = 5;
  stores_.BagLocks[4].LockCode = 2;
  EXPECT_EQ(Receive(6, ""), TDispatch::kHandled);
  // Sub 6 does not release the bag cells. That waits for sub 7, checked next.
  EXPECT_EQ(stores_.BagLocks[3].LockCode, 5);
  EXPECT_EQ(Receive(7, ""), TDispatch::kHandled);
  EXPECT_EQ(stores_.BagLocks[3].LockCode, 0);
  EXPECT_EQ(stores_.BagLocks[4].LockCode, 2);
  EXPECT_EQ(withdrawals, 1);
  EXPECT_EQ(storings, 1);
}

TEST_F(BankTest, ACutMessageChangesNothing) {
  std::string record = BankRecord(kPotion, 5);
  // One byte short is enough: a record counts as a whole or not at all.
  record.pop_back();
  std::string longRecord = BankRecord(kPotion, 5, true);
  longRecord.pop_back();
  EXPECT_EQ(Receive(2, record), TDispatch::kShort);
  // The record is complete and only the preferred slot after it is absent, so storing must wait
  // until the last field has been read.
  EXPECT_EQ(Receive(10, BankRecord(kPotion, 5)), TDispatch::kShort);
  EXPECT_EQ(Receive(4, std::string(1, '\x01') + longRecord), TDispatch::kShort);
  EXPECT_EQ(Receive(5, std::string(1, '\x01')), TDispatch::kShort);
  EXPECT_EQ(Receive(3, std::string("\x64\x00", 2)), TDispatch::kShort);
  for (int s = 1; s <= kBankSlots; ++s) EXPECT_EQ(Bank(s).Count, 0) << s;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Unsigned on purpose: as a signed char, a byte from 80 hex up would be negative and the shift
  // would index outside the digits.
  for (const unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Covers the client's own requests. The global connection points at the fixture's and the session
// is open, so a request that passes its checks reaches the sink, which stores it as spaced hex.
class BankRequestTest : public BankTest {
 protected:
  BankRequestTest() {
    connect_.SetSendSink([this](std::string m) { sent_.push_back(Hex(m)); });
  }
  // One flag per slot, indexed by the slot number, with entry 0 left unused. Naming a slot twice
  // sets the same flag again.
  std::array<uint8_t, kBankSlots + 1> Marks(std::initializer_list<int> slots) {
    std::array<uint8_t, kBankSlots + 1> marks{};
    for (const int s : slots) marks[static_cast<size_t>(s)] = 1;
    return marks;
  }
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  std::vector<std::string> sent_;
};

TEST_F(BankRequestTest, GoldenRequests) {
  struct RequestCase {
    const char* name;
    std::function<bool()> send;
    std::string bytes;
  };
  // 1E is the major number 30, followed by the sub number. The two moves between bag and bank
  // write the target before the source: bag slot 9 to bank cell 21 goes out as 15 09. The move
  // inside the bank keeps source first.
  const RequestCase cases[] = {
      // Marked 7, 2 and 40 (and 40 twice) go out once each, in increasing order.
      {"withdraw",
       [&] {
         return bank_.Withdraw(Marks({7, 2, 40, 40}));
       },
       "1E 01 02 07 28"},
      {"deposit",
       [&] {
         return bank_.Deposit(Marks({50, 1}));
       },
       "1E 02 01 32"},
      {"move in the bank", [&] { return bank_.MoveInBank(3, 12); }, "1E 03 03 0C"},
      {"bag item into a bank cell", [&] { return bank_.DepositToCell(9, 21); }, "1E 04 15 09"},
      {"bank item into a bag cell", [&] { return bank_.WithdrawToCell(22, 10); }, "1E 05 0A 16"},
  };
  // Moves to a cell look at the source before sending, so the bag slot and the bank slot named
  // above need an item.
  Put(9, kSingle, 1);
  Bank(22).SetItem(kSingle, 1, {});
  bank_.MarkBlock(22, kSingle, 22);
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    EXPECT_TRUE(c.send());
    EXPECT_EQ(sent_, std::vector<std::string>{c.bytes});
  }
}

TEST_F(BankRequestTest, ACellMoveSendsOnlyWhereTheItemLands) {
  Put(1, kSword, 1);
  Put(2, kWide2x1, 1);
  Put(4, kPotion, 20);
  Bank(6).SetItem(kPotion, 50, {});
  bank_.MarkBlock(6, kPotion, 6);
  Bank(7).SetItem(kPotion, 49, {});
  bank_.MarkBlock(7, kPotion, 7);
  Bank(11).SetItem(kSword, 1, {});
  bank_.MarkBlock(11, kSword, 11);
  // Covers 13 and 14, so 14 serves both as a blocked target and as a source named by its covered
  // cell.
  Bank(13).SetItem(kWide2x1, 1, {});
  bank_.MarkBlock(13, kWide2x1, 13);
  struct LandCase {
    const char* name;
    std::function<bool()> send;
    bool sent;
  };
  // A stack may go onto one that has room for just part of it: 20 pieces onto 49 are still sent. A
  // source may be named by a covered cell, as bag slot 3 stands for the wide item at 2.
  const LandCase cases[] = {
      {"a stack onto a full stack of the same item", [&] { return bank_.DepositToCell(4, 6); },
       false},
      {"a stack onto the same item below 50", [&] { return bank_.DepositToCell(4, 7); }, true},
      {"a single item onto the same unstackable item", [&] { return bank_.DepositToCell(1, 11); },
       false},
      {"onto another item", [&] { return bank_.DepositToCell(1, 6); }, false},
      {"onto a cell another block covers", [&] { return bank_.DepositToCell(1, 14); }, false},
      {"a wide item in the last column", [&] { return bank_.DepositToCell(2, 5); }, false},
      {"a wide item on free cells", [&] { return bank_.DepositToCell(3, 21); }, true},
      {"an empty bag cell", [&] { return bank_.DepositToCell(30, 21); }, false},
      {"a bank stack onto a bag stack", [&] { return bank_.WithdrawToCell(7, 4); }, true},
      {"a bank item onto another bag item", [&] { return bank_.WithdrawToCell(11, 4); }, false},
      {"a wide bank item by its covered cell", [&] { return bank_.WithdrawToCell(14, 16); }, true},
      {"a wide bank item in the bag's last column", [&] { return bank_.WithdrawToCell(13, 10); },
       false},
      {"a free bank cell", [&] { return bank_.WithdrawToCell(30, 20); }, false},
  };
  for (const LandCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    EXPECT_EQ(c.send(), c.sent);
    // The return value and the sink are checked together, so a refusal that still sent something
    // would fail.
    EXPECT_EQ(sent_.size(), c.sent ? 1u : 0u);
  }
}

TEST_F(BankRequestTest, NothingMarkedOrASlotOutsideOneToFiftySendsNothing) {
  std::array<uint8_t, kBankSlots + 1> onlyZero{};
  onlyZero[0] = 1;  // slot 0 is never a slot
  EXPECT_FALSE(bank_.Withdraw(Marks({})));
  EXPECT_FALSE(bank_.Deposit(onlyZero));
  // The numbers are tested as full integers. Squeezed into one byte first, 256 would become 0 and
  // -1 would become 255.
  for (const auto& [a, b] : {std::pair{0, 5}, {5, 0}, {51, 5}, {5, 51}, {-1, 5}, {5, 256}}) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    EXPECT_FALSE(bank_.MoveInBank(a, b));
    EXPECT_FALSE(bank_.DepositToCell(a, b));
    EXPECT_FALSE(bank_.WithdrawToCell(a, b));
  }
  EXPECT_TRUE(sent_.empty());
  // The builder sends no empty list, whoever asks for it.
  connect_.SedMessage(30, 1, 0);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(BankRequestTest, TheServerOpensTheBankWindow) {
  int shown = 0;
  ItemNeighbours.ShowItemBankWindow = [&] { ++shown; };
  // This message belongs to major 29, so the test calls RevMessage itself instead of Receive,
  // which is fixed to 30.
  EXPECT_EQ(connect_.RevMessage(29, std::string(1, '\x06')), TDispatch::kHandled);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace bank_test
