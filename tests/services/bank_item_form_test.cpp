// The item bank window: the marks and their gate, the arrows' requests, the drags within the
// bank and into the bag, the safety lock, and the entries of the items folder it fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/PetMessageNeighbours.h"
#include "housing/MaidManager.h"
#include "hud/HudNeighbours.h"
#include "items/DZ_BankThing.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "services/BankItemForm.h"
#include "services/services_fixture.h"

namespace bank_item_form_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kChest = 6601;   // 2 x 2
constexpr uint16_t kLocked = 6602;  // flag 0x20: never stored
constexpr uint16_t kNeverStored = 39111;

class BankItemFormTest : public ServicesTest {
 protected:
  BankItemFormTest() {
    std::vector<TItemRecord> records = Records();
    TItemRecord chest = Record(kChest, "Chest");
    chest.Width = chest.Height = 2;
    records.push_back(chest);
    TItemRecord locked = Record(kLocked, "Locked");
    locked.Flags = 0x20;
    records.push_back(locked);
    records.push_back(Record(kNeverStored, "Rental"));
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TTH_BankItemForm>();
    TH_BankItemForm = form;
    InstallBankItemForm();
    form->Show();
  }
  void PutBank(int slot, uint16_t itemId, int count = 1) {
    stores.Bank[slot].SetItem(itemId, count, TItemAttributes{});
    bankManage.MarkBlock(slot, itemId, static_cast<uint8_t>(slot));
  }
  void PutBagItem(int slot, uint16_t itemId, int count = 1) {
    const int taken = stores.Bag[slot].SetItem(itemId, count, TItemAttributes{});
    int at = slot;
    bagGrid.PlaceItem(itemId, taken, at);
  }
  void ClickBag(int slot) {
    form->PressBagCell(slot);
    form->ClickBagCell(slot);
  }
  void ClickBank(int slot) {
    form->PressBankCell(slot);
    form->ClickBankCell(slot);
  }
  // The newest system notice without its time; empty when none.
  std::string Said() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  uint8_t BagState(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
  uint8_t BankState(int slot) const {
    return form->BankCells[static_cast<size_t>(slot)]->Marks().LockCode;
  }
  // A drag from bank cell `from`, held `grabX`, `grabY` pixels into it, let go over `target`.
  void DragFromBank(int from, TSe_GrBasic* target, int32_t grabX, int32_t grabY) {
    form->SyncFromBag();
    form->PressBankCell(from);
    drag.PickUp(form->BankCells[static_cast<size_t>(from)]);
    drag.PicIndex = 1;
    drag.Visible = true;
    drag.GrabX = grabX;
    drag.GrabY = grabY;
    ASSERT_TRUE(drag.OnRelease);
    drag.OnRelease(drag, target);
  }

  TTH_BankItemForm* form = nullptr;
  TBankThingManage bankManage;
  TRE_ItemGrid bagGrid{&items, kStackLimit, kBagSlots};
  TSe_DragItem drag;

 private:
  ScopedGlobal<TTH_BankItemForm*> g0_{TH_BankItemForm};
  ScopedGlobal<TItemNeighbours> g1_{ItemNeighbours};
  ScopedGlobal<TItemUseNeighbours> g2_{ItemUseNeighbours};
  ScopedGlobal<TItemRuleNeighbours> g3_{ItemRuleNeighbours};
  ScopedGlobal<TBankThingManage*> g4_{BankThingManage, &bankManage};
  ScopedGlobal<TRE_ItemGrid*> g5_{ItemGrid, &bagGrid};
  ScopedGlobal<TSe_DragItem*> g6_{DragItem, &drag};
  ScopedGlobal<TPetMessageNeighbours> g7_{PetMessageNeighbours};
  ScopedGlobal<THudNeighbours> g8_{HudNeighbours};
};

TEST_F(BankItemFormTest, MarkedBagSlotsGoOutOnceEachInRisingOrder) {
  for (int slot : {7, 2, 40}) PutBagItem(slot, kHerb, 3);
  ClickBag(7);
  ClickBag(2);
  ClickBag(40);
  // Marked, unmarked and marked again: marked once.
  ClickBag(2);
  ClickBag(2);
  EXPECT_EQ(BagState(2), kBankChosenState);
  form->Deposit();
  EXPECT_EQ(sent, (std::vector<std::string>{"1E 02 02 07 28"}));
  EXPECT_EQ(form->DepositPending, 1);
  // 30/7 ends the deposit: the marks and the bag cells' state go.
  Rev(30, "07");
  EXPECT_EQ(form->DepositPending, 0);
  EXPECT_EQ(BagState(7), 0);
  EXPECT_EQ(form->DepositMarks[7], 0);
}

TEST_F(BankItemFormTest, AClickMarksOnlyTheCellItWasPressedOn) {
  PutBagItem(3, kHerb);
  PutBagItem(4, kHerb);
  form->PressBagCell(3);
  form->ClickBagCell(4);
  EXPECT_EQ(BagState(3), 0);
  EXPECT_EQ(BagState(4), 0);
  // The refused release forgets the press: a release on 3 afterwards marks nothing.
  form->ClickBagCell(3);
  EXPECT_EQ(BagState(3), 0);
  PutBank(5, kHerb);
  form->PressBankCell(5);
  form->ClickBankCell(6);
  EXPECT_EQ(BankState(5), 0);
}

TEST_F(BankItemFormTest, AfterAMoveClicksMarkNothingUntilTheNextDrop) {
  PutBank(1, kHelmet);
  PutBagItem(9, kHerb);
  form->MoveInBank(1, 2);
  ASSERT_EQ(sent, (std::vector<std::string>{"1E 03 01 02"}));
  ClickBag(9);
  ClickBank(1);
  EXPECT_EQ(BagState(9), 0);
  EXPECT_EQ(BankState(1), 0);
  // Every drop of a grid window clears the wait.
  ItemRuleNeighbours.ClearBankPending();
  ClickBag(9);
  EXPECT_EQ(BagState(9), kBankChosenState);
  // The bag's own move (23/10) sets it as well.
  ItemUseNeighbours.SetBankMoving();
  ClickBag(9);
  EXPECT_EQ(BagState(9), kBankChosenState);
}

TEST_F(BankItemFormTest, BagClicksAreRefusedInOrder) {
  PutBagItem(1, kLocked);
  PutBagItem(2, kHerb);
  stores.BagLocks[2].VehicleCell = 1;
  PutBagItem(3, kNeverStored);
  PutBagItem(4, kHerb);
  stores.BagLocks[4].LockCode = 2;  // chosen for a trade
  PutBagItem(5, kHerb);
  stores.BagLocks[5].Busy[0] = 1;
  struct Case {
    int slot;
    std::string notice;
  };
  const Case cases[] = {
      {1, "此物品不得存放"_b5},          {2, "請先將東西收起來，才可以存入！"_b5},
      {3, "此物品不得存放"_b5},          {4, "物品交易選取中，無法執行這個動作"_b5},
      {5, "物品鎖定中,無法執行操作"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ClickBag(c.slot);
    EXPECT_EQ(Said(), c.notice);
    EXPECT_EQ(form->DepositMarks[static_cast<size_t>(c.slot)], 0);
  }
  // An empty cell does nothing at all.
  ClickBag(30);
  EXPECT_EQ(BagState(30), 0);
}

TEST_F(BankItemFormTest, WithdrawWaitsForItsAnswerAndNothingMarkedTellsSo) {
  form->Withdraw();
  EXPECT_EQ(Said(), "請在左側選擇想要提領的物品"_b5);
  form->Deposit();
  EXPECT_EQ(Said(), "請在右側選擇想要儲存的物品"_b5);
  EXPECT_TRUE(sent.empty());
  PutBank(2, kHerb);
  PutBank(9, kHelmet);
  ClickBank(9);
  ClickBank(2);
  form->Withdraw();
  form->Withdraw();
  EXPECT_EQ(sent, (std::vector<std::string>{"1E 01 02 09"}));
  Rev(30, "06");
  EXPECT_EQ(form->WithdrawPending, 0);
  EXPECT_EQ(BankState(2), 0);
  EXPECT_EQ(form->WithdrawMarks[9], 0);
}

TEST_F(BankItemFormTest, DragsWithinTheBankMoveByTheGrabbedCell) {
  PutBank(1, kChest);
  PutBank(20, kHerb, 50);
  PutBank(30, kHerb, 10);
  struct Case {
    const char* name;
    int from;
    int to;
    int32_t grab;
    std::string sent;
  };
  const Case cases[] = {
      // Held by its lower-right cell and let go on cell 12: its top-left lands on 6.
      {"lower-right grab", 1, 12, 40, "1E 03 01 06"},
      {"a stack onto the same item's full stack", 30, 20, 5, ""},
      {"a stack onto the same item below 50", 20, 30, 5, "1E 03 14 1E"},
      {"a block that would start before cell 1", 1, 3, 40, ""},
      {"a block past the grid's edge", 1, 50, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    DragFromBank(c.from, form->BankCells[static_cast<size_t>(c.to)], c.grab, c.grab);
    EXPECT_EQ(sent, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
    EXPECT_EQ(drag.Source.get(), nullptr);
    ItemRuleNeighbours.ClearBankPending();
  }
}

TEST_F(BankItemFormTest, DragsOutOfTheBankLandOnFreeBagCells) {
  PutBank(1, kChest);
  PutBank(3, kHelmet);
  PutBagItem(30, kHerb);
  form->SyncFromBag();
  DragFromBank(1, form->Cells[13], 40, 40);
  EXPECT_EQ(sent, (std::vector<std::string>{"1E 05 07 01"}));
  sent.clear();
  // Over a bag item of another kind, or a marked bag cell, nothing happens.
  DragFromBank(3, form->Cells[30], 5, 5);
  stores.BagLocks[20].LockCode = kBankChosenState;
  form->SyncFromBag();
  DragFromBank(3, form->Cells[20], 5, 5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(BankItemFormTest, TheSafetyLockClosesTheWindowWithItsMessage) {
  form->Hide();
  player.TradeLockSet = 1;
  player.TradeLockActions[7] = 1;
  HudNeighbours.TradeLockLoaded = [] { return true; };
  ItemNeighbours.ShowItemBankWindow();
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(LastNotice(), "請先解開安全鎖才可存放物品"_b5);
  player.TradeLockOpen = 1;
  ItemNeighbours.ShowItemBankWindow();
  EXPECT_TRUE(form->Visible);
}

TEST_F(BankItemFormTest, HidingHandsBackToTheTalkOrTellsTheMaid) {
  PutBagItem(4, kHerb);
  ClickBag(4);
  form->Hide();
  EXPECT_EQ(BagState(4), 0);
  EXPECT_EQ(events.CheckRequested, 1);
  events.CheckRequested = 0;
  // Hidden again: nothing more.
  form->Hide();
  EXPECT_EQ(events.CheckRequested, 0);
  // With the maid's dialogue open the window tells her it closed (76/250, her slot 7).
  THL_MaidManager& maidManager = h.AddWindow<THL_MaidManager>();
  ScopedGlobal<THL_MaidManager*> maidGlobal{HL_MaidManager, &maidManager};
  maidManager.ActiveSlot = 7;
  PetMessageNeighbours.MaidFlag = [] { return true; };
  sent.clear();
  form->Show();
  form->Hide();
  EXPECT_EQ(sent, (std::vector<std::string>{"4C FA 07"}));
  EXPECT_EQ(events.CheckRequested, 0);
}

}  // namespace

}  // namespace bank_item_form_test
