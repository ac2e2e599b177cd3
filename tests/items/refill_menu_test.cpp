// The refill bottles' right-click menu: which bottles open it and where, when it closes, the
// potions it pours, and the server's refill results (23/208).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/BagOperations.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RightClickForm.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace refill_menu_test {

namespace {

using bag_fixture::kPotion;
using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

enum : uint16_t {
  kHpBottle = 34298,
  kSpBottle = 34299,
  kFiringBottle = 34399,
  kHpPotion = 2300,  // restores 500 (600 with the table's bias)
  kSpPotion = 2301,
};

// The attribute decides which bottle takes the potion: 25 goes with the HP bottle and 26 with the
// SP bottle. The stored 600 counts as 500 once the table's bias of 100 is taken off.
TItemRecord Potion(uint16_t id, uint16_t attribute) {
  TItemRecord r = bag_fixture::Item(id, 7, 151, 0, 1, 1);
  r.Effect1 = attribute;
  r.Effect1Value = 600;
  return r;
}

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  r.push_back(bag_fixture::Item(kHpBottle, 7, 151, 8, 1, 1));
  r.push_back(bag_fixture::Item(kSpBottle, 7, 151, 8, 1, 1));
  r.push_back(bag_fixture::Item(kFiringBottle, 9, 0, 8, 1, 1));
  r.push_back(Potion(kHpPotion, 25));
  r.push_back(Potion(kSpPotion, 26));
  return r;
}

class RefillMenuTest : public equip_fixture::EquipTest {
 protected:
  RefillMenuTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallRefillMessages(connect_);
    InstallBagOperationMessages(connect_);
    bag_ = std::make_unique<TSe_EquipForm2>();
    bagGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, bag_.get());
    // menu_ is a plain member declared before this guard, so the global is restored before the
    // menu is destroyed.
    menuGlobal_ = std::make_unique<ScopedGlobal<TRightClickForm*>>(RightClickForm, &menu_);
    // Joining fills the seam that RightClick calls, so it must come after ruleSeams_ has started
    // empty.
    JoinRefillSeams();
    bag_->Left = 100;
    bag_->Top = 50;
    Put(1, kHpBottle, 1);
    Put(2, kSpBottle, 1);
    Put(3, kFiringBottle, 1);
    Put(4, kPotion, 1);
  }
  void RightClick(uint8_t slot) { Call(ItemRuleNeighbours.OpenRefill, slot); }
  // Counts the sent messages that begin with 0x17 0x0A, that is request 23/10, which is one for
  // each potion slot poured. The size check keeps short messages from being read past their end.
  int Moves() const {
    int n = 0;
    for (const std::string& m : sent_) n += m.size() >= 2 && m[0] == 0x17 && m[1] == 0x0A;
    return n;
  }
  // The menu compares the mouse with its area while it renders, so one Render with a given
  // position is enough to make it close or stay.
  void MouseAt(int32_t x, int32_t y) {
    TSe_HInputDevice input;
    input.MouseX = x;
    input.MouseY = y;
    menu_.Render(input);
  }

  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> bagGlobal_;
  TRightClickForm menu_;
  std::unique_ptr<ScopedGlobal<TRightClickForm*>> menuGlobal_;
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
};

TEST_F(RefillMenuTest, OnlyTheThreeBottlesOpenItBesideTheirCell) {
  struct Case {
    const char* name;
    uint8_t slot;
    bool shown;
    uint8_t type;
  };
  for (const Case& c :
       {Case{"HP bottle", 1, true, 1}, Case{"SP bottle", 2, true, 1},
        Case{"store-firing bottle", 3, true, 2}, Case{"a potion", 4, false, 0},
        Case{"an empty slot", 9, false, 0}, Case{"outside the bag", 51, false, 0}}) {
    // A click that opens nothing leaves the menu as it was, so it is hidden and reset first;
    // otherwise the bottle before would show through in the refused cases.
    menu_.SetVisible(false);
    menu_.Reset();
    RightClick(c.slot);
    EXPECT_EQ(menu_.Visible, c.shown) << c.name;
    EXPECT_EQ(menu_.MenuType, c.type) << c.name;
  }
  RightClick(2);
  const TCY_EquipImage& cell = *bag_->Cells[2];
  // The cell's place is relative to the bag window, so the window's 100 and 50 are added. The
  // further 32 puts the menu to the right of the cell.
  EXPECT_EQ(menu_.Left, cell.Left + 100 + 32);
  EXPECT_EQ(menu_.Top, cell.Top + 50);
  EXPECT_EQ(menu_.Width, 71);
  EXPECT_EQ(menu_.Height, 40);
}

TEST_F(RefillMenuTest, ClosesOnceTheMouseLeavesIt) {
  RightClick(1);
  const int32_t left = menu_.Left;
  const int32_t top = menu_.Top;
  struct Case {
    int32_t x, y;
    bool stays;
  };
  for (const Case& c :
       {Case{left - 32, top, true}, Case{left + 71, top + 40, true}, Case{left - 33, top, false},
        Case{left + 72, top, false}, Case{left, top - 1, false}, Case{left, top + 41, false}}) {
    // The case before may have closed the menu and cleared its slot, so the menu is opened again
    // for each position.
    RightClick(1);
    MouseAt(c.x, c.y);
    EXPECT_EQ(menu_.Visible, c.stays) << c.x - left << ", " << c.y - top;
    EXPECT_EQ(menu_.MenuSlot, c.stays ? 1 : 0);
  }
}

TEST_F(RefillMenuTest, PoursPotionsUntilTheStoreIsFull) {
  // Three slots hold HP potions and slot 13 an SP potion that the HP bottle must pass over. The
  // stack of three in slot 10 still makes a single move.
  Put(10, kHpPotion, 3);
  Put(11, kHpPotion, 1);
  Put(12, kHpPotion, 1);
  Put(13, kSpPotion, 1);
  struct Case {
    const char* name;
    int32_t store;
    int moves;
    std::vector<TNotice> notices;
    bool stays;
  };
  // The store's top is 2,000,000 and a potion adds 500. From 1,999,999 one move passes it; from
  // 1,999,000 the second move reaches it exactly, 1,999,500 and then 2,000,000, so the third slot
  // is left alone.
  const std::vector<Case> cases = {
      {"empty store: every HP potion slot once", 0, 3, {}, false},
      {"1,999,999 still pours", 1'999'999, 1, {}, false},
      {"two slots reach the top", 1'999'000, 2, {}, false},
      {"2,000,000 is full", 2'000'000, 0, {{"填充瓶已滿"_b5, 2000}}, true},
  };
  for (const Case& c : cases) {
    sent_.clear();
    notices_.clear();
    // Pouring sends requests but leaves the bag as it is, so all the cases share the same potions
    // and differ just in the store set here.
    player_.HpStore = c.store;
    RightClick(1);
    menu_.PutIn();
    EXPECT_EQ(Moves(), c.moves) << c.name;
    EXPECT_EQ(notices_, c.notices) << c.name;
    EXPECT_EQ(menu_.Visible, c.stays) << c.name;
  }
}

TEST_F(RefillMenuTest, NoPotionOfTheBottlesKind) {
  Put(10, kHpPotion, 1);
  // The SP bottle is opened while the bag holds no SP potion. The menu closes with the notice,
  // whereas a full store leaves it open.
  RightClick(2);
  menu_.PutIn();
  EXPECT_EQ(Moves(), 0);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"身上沒有補魔劑"_b5, 1200}}));
  EXPECT_FALSE(menu_.Visible);
}

TEST_F(RefillMenuTest, TheStoreFiringBottleGoesToTheStoreTank) {
  std::vector<int> taken;
  // Replaces the seam after joining, so the call is recorded instead of reaching a real tank. The
  // bottle's own slot is what gets passed on.
  ItemRuleNeighbours.StoreTankStore = [&](uint8_t slot, int) { taken.push_back(slot); };
  RightClick(3);
  menu_.PutIn();
  EXPECT_EQ(taken, std::vector<int>{3});
  EXPECT_FALSE(menu_.Visible);
}

TEST_F(RefillMenuTest, ServerResults) {
  player_.RefillBusy = true;
  Bag(10) = TThing();
  Put(10, kHpPotion, 1);
  // Sixteen below the wrap: 0xFFFFFFF0 + 0x20 leaves 0x10 in 32 bits.
  Bag(10).Attr6 = 0xFFFF'FFF0u;
  // Kind 1 adds (a 32-bit counter, wrapping), plays the sound, ends the busy state.
  EXPECT_EQ(Rev(208, Bytes({1, 10, 0x20, 0, 0, 0})), TDispatch::kHandled);
  EXPECT_EQ(Bag(10).Attr6, 0x10u);
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\wav0152.wav"});
  EXPECT_FALSE(player_.RefillBusy);
  // Kind 2 sets a store: 1 and 3 the HP store, 2 and 4 the SP store; 3 and 4 silently.
  struct Case {
    uint8_t store;
    int32_t hp, sp;
    size_t sounds;
  };
  sounds_.clear();
  for (const Case& c :
       {Case{1, 700, 0, 1}, Case{2, 700, 800, 2}, Case{3, 900, 800, 2}, Case{4, 900, 1000, 2}}) {
    const int32_t amount = c.store == 1 ? 700 : c.store == 2 ? 800 : c.store == 3 ? 900 : 1000;
    // The amount goes out low byte first: 700 is 0x02BC, sent as BC 02 00 00. Two bytes are enough
    // for the values used here.
    Rev(208, Bytes({2, c.store, static_cast<uint32_t>(amount & 0xFF),
                    static_cast<uint32_t>(amount >> 8), 0, 0}));
    EXPECT_EQ(player_.HpStore, c.hp) << int{c.store};
    EXPECT_EQ(player_.SpStore, c.sp) << int{c.store};
    EXPECT_EQ(sounds_.size(), c.sounds) << int{c.store};
  }
  // Kind 3 sets a slot's amount.
  Rev(208, Bytes({3, 10, 5, 0, 0, 0}));
  // The slot held 0x10 before, so 5 shows that the amount was replaced and not added to.
  EXPECT_EQ(Bag(10).Attr6, 5u);

  // Slots outside the bag, stores outside 1..4 and cut messages change nothing.
  sounds_.clear();
  // Set again so that the loop can show that a rejected message does not end the busy state.
  player_.RefillBusy = true;
  for (const std::string& m :
       {Bytes({1, 0, 1, 0, 0, 0}), Bytes({1, 51, 1, 0, 0, 0}), Bytes({3, 51, 1, 0, 0, 0}),
        Bytes({2, 0, 1, 0, 0, 0}), Bytes({2, 5, 1, 0, 0, 0}), Bytes({1, 10, 1, 0, 0})}) {
    Rev(208, m);
  }
  EXPECT_EQ(Bag(10).Attr6, 5u);
  EXPECT_EQ(player_.HpStore, 900);
  EXPECT_EQ(player_.SpStore, 1000);
  EXPECT_TRUE(sounds_.empty());
  EXPECT_TRUE(player_.RefillBusy);
}

}  // namespace

}  // namespace refill_menu_test
