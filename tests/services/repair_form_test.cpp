// The repair window: the tool's mark, the drop's refusals in order, the request's bytes, the
// cells it releases, and the bag's entries it fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "services/RepairForm.h"
#include "services/services_fixture.h"

namespace repair_form_test {

namespace {

using namespace services_fixture;

// Follows a repair tool and a worn piece through the window, from opening and dropping to the
// request and the release. The shared state is the bag's lock codes: the window puts kRepairMark
// on the cells of its tool and its piece, and Mark reads it back, with 0 for a free cell. A tool
// must be set before a piece is dropped. Some tests go through the neighbour entries the bag uses,
// the others call the form directly.
constexpr uint16_t kCoat = 21075;
constexpr uint16_t kWornOutPiece = 22125;
constexpr uint16_t kTool = 6501;
// A condition above 0 is wear; 0 means there is nothing to repair.
constexpr uint8_t kWorn = 40;

class RepairFormTest : public ServicesTest {
 protected:
  RepairFormTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kWornOutPiece, "WornOut", 2));
    records.push_back(Record(kTool, "Tool", 0, kRepairToolKind));
    items.Load(datwriters::MakeItemDat(records));
    form = &h.AddWindow<TMZ_RepairForm>();
    MZ_RepairForm = form;
    InstallRepairForm();
    // The lambda holds this, so it must not be called once the fixture is gone.
    ItemNeighbours.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
  }
  void PutWorn(int slot, uint16_t itemId, uint8_t condition = kWorn) {
    PutInBag(slot, itemId);
    stores.Bag[slot].Condition = condition;
  }
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }

  TMZ_RepairForm* form = nullptr;

 private:
  ScopedGlobal<TMZ_RepairForm*> g0_{MZ_RepairForm};
  ScopedGlobal<TItemNeighbours> g1_{ItemNeighbours};
  ScopedGlobal<TItemUseNeighbours> g2_{ItemUseNeighbours};
  ScopedGlobal<TItemRuleNeighbours> g3_{ItemRuleNeighbours};
};

TEST_F(RepairFormTest, RepairSendsItemSlotAndToolAndKeepsTheTool) {
  PutInBag(30, kTool);
  PutWorn(12, kCoat);
  ItemUseNeighbours.UseRepair(30);
  ASSERT_TRUE(form->Visible);
  EXPECT_EQ(Mark(30), kRepairMark);
  ItemRuleNeighbours.RepairTake(12, kCoat);
  EXPECT_EQ(form->ItemCell->ItemId, kCoat);
  EXPECT_EQ(Mark(12), kRepairMark);
  form->RepairClick();
  // 53 52 is item 21075 with the low byte first, 0C is the piece's slot 12 and 1E the tool's slot
  // 30.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 54 53 52 0C 1E"}));
  // The notice and the sound come straight after the click, without waiting for a server message.
  EXPECT_EQ(LastNotice(), std::string("O21075") + "已修復"_b5);
  EXPECT_EQ(LastNoticeMs(), 1000);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\wav0152.wav"}));
  // The piece is released; the tool stays for the next piece.
  EXPECT_EQ(form->ItemSlot, 0);
  EXPECT_EQ(form->ItemCell->ItemId, 0);
  EXPECT_EQ(Mark(12), 0);
  EXPECT_EQ(Mark(30), kRepairMark);
  EXPECT_TRUE(form->Visible);
  // OK without a piece sends nothing.
  form->RepairClick();
  EXPECT_EQ(sent.size(), 1u);
  // Cancel releases the tool.
  form->CloseClick();
  EXPECT_EQ(Mark(30), 0);
  EXPECT_FALSE(form->Visible);
}

TEST_F(RepairFormTest, DropRefusals) {
  struct Case {
    const char* what;
    int slot;
    uint16_t itemId;
    uint8_t condition;
    bool fight;
    std::string notice;
    int32_t ms;
  };
  // Each case has one reason to be refused. The coat with condition 40 would be taken outside a
  // fight, and the worn-out piece is refused although its condition is 40 too. The tool case drops
  // a second tool from slot 12, not the one in slot 30 that opened the window.
  const std::vector<Case> cases = {
      {"in a fight", 12, kCoat, kWorn, true, "戰鬥中不可修復裝備"_b5, 1000},
      {"good condition", 12, kCoat, 0, false, "此物品不需要修復"_b5, 2000},
      {"a potion", 12, kHerb, kWorn, false, "此物無法放置"_b5, 1000},
      {"never repaired", 12, kWornOutPiece, kWorn, false, "此物無法放置"_b5, 1000},
      {"the tool itself", 12, kTool, kWorn, false, "此物無法放置"_b5, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh stores remove the last case's items and marks, so the tool has to be put in the bag
    // and opened again each time.
    stores = TPlayerStores{};
    PutInBag(30, kTool);
    form->OpenWithTool(30);
    PutWorn(c.slot, c.itemId, c.condition);
    player.InFight = c.fight ? 1 : 0;
    form->DropItem(c.slot, c.itemId);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(LastNoticeMs(), c.ms);
    EXPECT_EQ(form->ItemSlot, 0);
    EXPECT_EQ(Mark(c.slot), 0);
    player.InFight = 0;
    form->CloseClick();
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(RepairFormTest, AnItemNotInTheBagIsIgnoredSilently) {
  PutInBag(30, kTool);
  form->OpenWithTool(30);
  // Slot 12 is empty, so the id passed in does not match the bag. The drop ends without a notice
  // and without a piece.
  form->DropItem(12, kCoat);
  EXPECT_EQ(LastNotice(), "");
  EXPECT_EQ(form->ItemSlot, 0);
}

TEST_F(RepairFormTest, ASecondPieceReleasesTheFirst) {
  PutInBag(30, kTool);
  PutWorn(12, kCoat);
  PutWorn(13, 22061);
  form->OpenWithTool(30);
  form->DropItem(12, kCoat);
  // The first piece's mark must go when the second replaces it, or slot 12 would stay locked with
  // no window holding it.
  form->DropItem(13, 22061);
  EXPECT_EQ(Mark(12), 0);
  EXPECT_EQ(Mark(13), kRepairMark);
  EXPECT_EQ(form->RepairItemId, 22061);
  EXPECT_EQ(form->ItemCell->ItemId, 22061);
  // The right click on the cell gives it back.
  form->ClearItem();
  EXPECT_EQ(Mark(13), 0);
  EXPECT_EQ(form->RepairItemId, 0);
}

TEST_F(RepairFormTest, ASecondToolReleasesTheFirstWhateverItsMark) {
  PutInBag(3, kTool);
  PutInBag(7, kTool);
  form->OpenWithTool(3);
  // Opening again without closing moves the mark from slot 3 to slot 7, so only the tool in use
  // stays locked.
  form->OpenWithTool(7);
  EXPECT_EQ(Mark(3), 0);
  EXPECT_EQ(Mark(7), kRepairMark);
  EXPECT_EQ(form->ToolSlot, 7);
}

TEST_F(RepairFormTest, ReleasingClearsOnlyTheWindowsOwnMark) {
  PutInBag(30, kTool);
  PutWorn(12, kCoat);
  form->OpenWithTool(30);
  form->DropItem(12, kCoat);
  // Another window took the piece's cell meanwhile.
  stores.BagLocks[12].LockCode = 5;
  // Releasing compares the mark first: slot 12 now carries 5 and keeps it, while slot 30 still has
  // the window's own mark and is freed. Clearing without the check would unlock a cell that
  // another window holds.
  form->Hide();
  EXPECT_EQ(Mark(12), 5);
  EXPECT_EQ(Mark(30), 0);
}

TEST_F(RepairFormTest, RepairInAFightOrOfARepairedPieceSendsNothing) {
  PutInBag(30, kTool);
  PutWorn(12, kCoat);
  form->OpenWithTool(30);
  form->DropItem(12, kCoat);
  player.InFight = 1;
  // The fight and the condition are checked again at the click, since both can change after the
  // drop. A refusal keeps the piece in the window, so ItemSlot is still 12 at the end.
  form->RepairClick();
  EXPECT_EQ(LastNotice(), "戰鬥中不可修復裝備"_b5);
  player.InFight = 0;
  stores.Bag[12].Condition = 0;
  form->RepairClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(form->ItemSlot, 12);
}

TEST_F(RepairFormTest, TheToolsExpiryClosesTheWindow) {
  PutInBag(30, kTool);
  form->OpenWithTool(30);
  // The window must free the tool's cell as it closes, as it does on cancel.
  ItemNeighbours.RefreshRepairWindow();
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(Mark(30), 0);
}

TEST_F(RepairFormTest, TheWindowIsTheRepairTarget) {
  // Both the window and its item cell count as the target, so a drop on either is a repair drop.
  // Null must give false.
  EXPECT_TRUE(ItemRuleNeighbours.IsRepairTarget(form));
  EXPECT_TRUE(ItemRuleNeighbours.IsRepairTarget(form->ItemCell));
  EXPECT_FALSE(ItemRuleNeighbours.IsRepairTarget(nullptr));
}

}  // namespace

}  // namespace repair_form_test
