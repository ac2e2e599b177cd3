// The picnic box and the experience box: storing, taking out and using a cell, the requests'
// bytes, the replies, the picnic food's target and need, the experience box's automatic use
// and its switch, and the windows' cells and docking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_HotKeyForm.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "quests/TimeEffectStatusForm.h"
#include "services/ItemBoxForms.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Reset.h"
#include "ui/jo_Cursor.h"

namespace item_box_forms_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kHpFood = 6601;    // effect 25
constexpr uint16_t kSpFood = 6602;    // effect 26
constexpr uint16_t kBothFood = 6603;  // 25 then 26
constexpr uint16_t kDoubler = 6604;
constexpr uint16_t kOtherDoubler = 6605;
constexpr uint8_t kBoxBagSlot = 20;
constexpr uint8_t kExpBoxBagSlot = 21;

TItemRecord Food(uint16_t id, uint16_t effect1, uint16_t effect2 = 0) {
  TItemRecord r = Record(id, "Food" + std::to_string(id), 8);
  r.Category = 23;
  r.Effect1 = effect1;
  r.Effect2 = effect2;
  return r;
}

TItemRecord Doubler(uint16_t id) {
  TItemRecord r = Record(id, "Double" + std::to_string(id), 8, 127);
  r.Category = 7;
  return r;
}

class ItemBoxTest : public ServicesTest {
 protected:
  ItemBoxTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kPicnicBoxItem, "Picnic"));
    records.push_back(Record(kExpBoxItem, "ExpBox"));
    records.push_back(Food(kHpFood, 25));
    records.push_back(Food(kSpFood, 26));
    records.push_back(Food(kBothFood, 25, 26));
    records.push_back(Doubler(kDoubler));
    records.push_back(Doubler(kOtherDoubler));
    records.push_back(Record(10001, "OneCell"));  // the free-cell test's 1 x 1 item
    items.Load(datwriters::MakeItemDat(records));
    FlowSteps.Clear();
    ResetSteps.Clear();
    picnic = &h.AddWindow<TPicnicForm>();
    PicnicForm = picnic;
    expBox = &h.AddWindow<TExpBoxForm>();
    ExpBoxForm = expBox;
    InstallItemBoxForms();
    ItemWindowNeighbours.CrossServerLine = [this] { return crossServer; };
    PutInBag(kBoxBagSlot, kPicnicBoxItem);
    PutInBag(kExpBoxBagSlot, kExpBoxItem);
    player.HP = player.MaxHP = 100;
    player.SP = player.MaxSP = 50;
  }
  // The text of the newest system notice.
  std::string Said() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
  void Picnic(const std::string& hex) { ServicesTest::Rev(23, "D9 " + hex); }
  void ExpReply(const std::string& hex) { ServicesTest::Rev(23, "DA " + hex); }

  TPicnicForm* picnic = nullptr;
  TExpBoxForm* expBox = nullptr;
  bool crossServer = false;
  TMouseInfo mouse;
  TRE_ItemGrid grid{&items, 50, kBagSlots};

 private:
  ScopedGlobal<TPicnicForm*> g0_{PicnicForm};
  ScopedGlobal<TExpBoxForm*> g1_{ExpBoxForm};
  ScopedGlobal<TItemRuleNeighbours> g2_{ItemRuleNeighbours};
  ScopedGlobal<THotKeyNeighbours> g3_{HotKeyNeighbours};
  ScopedGlobal<TStatusIconHooks> g4_{StatusIconHooks};
  ScopedGlobal<TFightNeighbours> g5_{FightNeighbours};
  ScopedGlobal<TItemWindowNeighbours> g6_{ItemWindowNeighbours};
  ScopedGlobal<TFlowStepTables> g7_{FlowSteps};
  ScopedGlobal<TMouseInfo*> g8_{MouseInfo, &mouse};
  ScopedGlobal<TFlowSteps<TResetStep>> g9_{ResetSteps};
  ScopedGlobal<TRE_ItemGrid*> g10_{ItemGrid, &grid};
  ScopedGlobal<THudNeighbours> g11_{HudNeighbours};
};

TEST_F(ItemBoxTest, TheBoxItemOpensItsWindowAndAShownWindowRefuses) {
  OpenItemWindow(kBoxBagSlot, kPicnicBoxItem);
  ASSERT_TRUE(picnic->Visible);
  EXPECT_EQ(picnic->BoxSlot, kBoxBagSlot);
  EXPECT_EQ(Mark(kBoxBagSlot), kPicnicMark);
  OpenItemWindow(kBoxBagSlot, kPicnicBoxItem);
  EXPECT_EQ(Said(), "功能使用中,不可使用！"_b5);
  picnic->Hide();
  EXPECT_EQ(Mark(kBoxBagSlot), 0);
  // The cells: 15 of kind 39, five to a row, 34 apart.
  ASSERT_EQ(picnic->Cells(), 15);
  EXPECT_EQ(picnic->Cell(1)->Left, 29);
  EXPECT_EQ(picnic->Cell(7)->Left, 29 + 34);
  EXPECT_EQ(picnic->Cell(7)->Top, 49 + 34);
  EXPECT_EQ(expBox->Cells(), 10);
  EXPECT_EQ(expBox->Cell(10)->Left, 31 + 4 * 34);
  EXPECT_EQ(expBox->Cell(10)->Top, 53 + 34);
}

// The hot-key bar's way in: the remembered box slot while it still holds the box, else the
// first unmarked bag slot that does.
TEST_F(ItemBoxTest, TheHotKeyBarOpensTheBoxItFinds) {
  ASSERT_TRUE(HotKeyNeighbours.OpenFoodBox(kPicnicBoxItem));
  EXPECT_TRUE(picnic->Visible);
  EXPECT_EQ(picnic->BoxSlot, kBoxBagSlot);
  ASSERT_TRUE(HotKeyNeighbours.OpenFoodBox(kPicnicBoxItem));
  EXPECT_FALSE(picnic->Visible) << "a second press hides it";
  stores.Bag[kBoxBagSlot] = TThing{};
  PutInBag(32, kPicnicBoxItem);
  stores.BagLocks[32].LockCode = 5;  // another window's mark
  PutInBag(33, kPicnicBoxItem);
  ASSERT_TRUE(HotKeyNeighbours.OpenFoodBox(kPicnicBoxItem));
  EXPECT_EQ(picnic->BoxSlot, 33);
  picnic->Hide();
  stores.Bag[33] = TThing{};
  stores.BagLocks[32].LockCode = 0;
  stores.Bag[32] = TThing{};
  EXPECT_FALSE(HotKeyNeighbours.OpenFoodBox(kPicnicBoxItem)) << "no box in the bag";
}

// Beside a shown character window: right of it, or left when the right side passes the
// screen.
TEST_F(ItemBoxTest, TheBoxesDockBesideTheCharacterWindow) {
  TSe_EquipForm2& equip = h.AddWindow<TSe_EquipForm2>();
  ScopedGlobal<TSe_EquipForm2*> g{Se_EquipForm2, &equip};
  equip.SetPosition(100, 40);
  equip.Show();
  picnic->OpenFromBag(kBoxBagSlot);
  EXPECT_EQ(picnic->Left, 100 + equip.Width);
  EXPECT_EQ(picnic->Top, 40);
  picnic->Hide();
  equip.SetPosition(800 - equip.Width, 60);
  expBox->OpenFromBag(kExpBoxBagSlot);
  EXPECT_EQ(expBox->Left, 800 - equip.Width - expBox->Width);
  EXPECT_EQ(expBox->Top, 60);
}

TEST_F(ItemBoxTest, StoreAndUseSendTheirBytes) {
  picnic->OpenFromBag(kBoxBagSlot);
  PutInBag(15, kHpFood, 3);
  ItemRuleNeighbours.PicnicStore(15, 4);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 83 01 0F 04 00 14"}));
  EXPECT_EQ(picnic->Source, 0) << "the fields are cleared once sent";
  Picnic("01 04 " + ToHex(std::string{char(kHpFood & 0xFF), char(kHpFood >> 8)}) + " 03 01");
  EXPECT_EQ(picnic->Entry(4), (TBoxEntry{kHpFood, 3}));
  EXPECT_EQ(picnic->Cell(4)->ItemId, kHpFood);
  // Used on the player, whose HP is down.
  player.HP = 40;
  picnic->UseCell(4);
  EXPECT_EQ(mouse.GameKind, kPicnicTargetCursor);
  TellClickTool(TClickTool::kPicnic, player);
  EXPECT_EQ(sent.back(), "17 83 03 04 00 14");
  EXPECT_EQ(mouse.GameKind, 0);
  picnic->TakeOut(4);
  EXPECT_EQ(sent.back(), "17 83 02 04 00 14");
  // With no free bag cell nothing is sent.
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (BagItemIdAt(slot) == 0) PutInBag(slot, kGem);
  sent.clear();
  picnic->TakeOut(4);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Said(), "身上欄位空間不足"_b5);
}

// In a fight the food becomes the acting fighter's item: its box cell in the item's slot, the
// picnic use set, the target cursor, the window and the character window hidden; the
// map-side target click sends nothing. Without an acting fighter nothing is taken; a watcher
// (fight state 4) gets the map-side cursor.
TEST_F(ItemBoxTest, InAFightTheFoodBecomesTheActingFightersItem) {
  struct TFieldGone {
    ~TFieldGone() { g_FightField.reset(); }
  } fieldGone;
  g_FightField = std::make_unique<TFightField>(0);
  TFightHum& actor = *g_FightField->Fighter(1);
  actor.Id = player.Id;
  player.InFight = 2;
  player.HP = 40;
  picnic->OpenFromBag(kBoxBagSlot);
  picnic->SetEntry(4, {kHpFood, 3});

  picnic->UseCell(4);
  EXPECT_EQ(actor.ItemId, 0) << "no fighter acts yet";
  EXPECT_EQ(picnic->Source, 0);
  EXPECT_TRUE(picnic->Visible);

  g_FightField->SetActingSlot(1);
  picnic->UseCell(4);
  EXPECT_EQ(actor.ItemId, kHpFood);
  EXPECT_EQ(actor.ItemSlot, 4);
  EXPECT_EQ(actor.ActionId, 0);
  EXPECT_EQ(actor.PicnicUse, 1);
  EXPECT_EQ(mouse.GameKind, kPicnicTargetCursor);
  EXPECT_FALSE(picnic->Visible);
  EXPECT_EQ(picnic->Source, 0);
  sent.clear();
  TellClickTool(TClickTool::kPicnic, player);
  EXPECT_TRUE(sent.empty()) << "the fight's own command carries the food";
  EXPECT_EQ(picnic->Entry(4).Count, 3) << "the cell waits for the server";

  // A watcher uses it as outside a fight: the cursor waits for a figure.
  actor.ItemId = 0;
  actor.PicnicUse = 0;
  player.InFight = 4;
  picnic->OpenFromBag(kBoxBagSlot);
  picnic->UseCell(4);
  EXPECT_EQ(actor.ItemId, 0);
  EXPECT_EQ(picnic->Source, 4);
  player.InFight = 0;
}

// A drop on a full stack or on another item's stack sends nothing; a non-food is refused.
TEST_F(ItemBoxTest, DropsTheBoxRefuses) {
  picnic->OpenFromBag(kBoxBagSlot);
  PutInBag(15, kHpFood, 3);
  picnic->SetEntry(1, {kHpFood, kBoxStackMost});
  picnic->SetEntry(2, {kSpFood, 1});
  ItemRuleNeighbours.PicnicStore(15, 1);
  ItemRuleNeighbours.PicnicStore(15, 2);
  ItemRuleNeighbours.PicnicStore(15, 16);
  EXPECT_TRUE(sent.empty());
  PutInBag(16, kDoubler);
  ItemRuleNeighbours.PicnicStore(16, 3);
  EXPECT_EQ(Said(), "此物品無法存放置"_b5);
  ItemRuleNeighbours.ExpBoxStore(15, 3);
  EXPECT_TRUE(sent.empty());
  ItemRuleNeighbours.PicnicStore(15, 3);
  EXPECT_EQ(sent.size(), 1u);
}

// The need of a food on the player: its HP effect while HP is down, its SP effect while SP is
// down; without a need the cursor and the pending cell stay.
TEST_F(ItemBoxTest, TheFoodsNeedOnThePlayer) {
  struct TCase {
    uint16_t food;
    int32_t hp;
    uint16_t sp;
    bool sends;
  };
  const TCase cases[] = {
      {kHpFood, 99, 50, true},     {kHpFood, 100, 10, false}, {kSpFood, 100, 49, true},
      {kSpFood, 10, 50, false},    {kBothFood, 100, 1, true}, {kBothFood, 1, 50, true},
      {kBothFood, 100, 50, false},
  };
  for (const TCase& c : cases) {
    sent.clear();
    picnic->SetEntry(4, {c.food, 2});
    player.HP = c.hp;
    player.SP = c.sp;
    picnic->UseCell(4);
    TellClickTool(TClickTool::kPicnic, player);
    EXPECT_EQ(!sent.empty(), c.sends) << c.food << " " << c.hp << " " << c.sp;
    if (!c.sends) {
      EXPECT_EQ(Said(), "目前不需要使用"_b5);
      EXPECT_EQ(mouse.GameKind, kPicnicTargetCursor);
      EXPECT_EQ(picnic->Source, 4);
      picnic->DropPending();
    }
  }
}

TEST_F(ItemBoxTest, RepliesFillAndEmptyTheCellsAndBadCellsChangeNothing) {
  const std::string food = " " + ToHex(std::string{char(kHpFood & 0xFF), char(kHpFood >> 8)});
  Picnic("01 02" + food + " 01 00");
  Picnic("03 02 00 1E 00 00 00");  // count 1 used: the cell empties
  EXPECT_TRUE(picnic->Entry(2).Empty());
  EXPECT_EQ(picnic->Cell(2)->ItemId, 0);
  EXPECT_EQ(LastChat(), "Hero" + "回復HP:"_b5 + "30");
  // A stored count past a byte is held at 255.
  Picnic("01 03" + food + " C8 00");
  Picnic("01 03" + food + " C8 00");
  EXPECT_EQ(picnic->Entry(3).Count, 255);
  for (const char* hex : {"01 00 F9 19 01 00", "01 10 F9 19 01 00", "02 00", "02 10",
                          "03 10 00 01 00 01 00", "01 05 F9 19 01", "03 03 00 01"}) {
    Picnic(hex);
    EXPECT_TRUE(picnic->Entry(5).Empty()) << hex;
    EXPECT_EQ(picnic->Entry(3).Count, 255) << hex;
  }
  Picnic("02 03");
  EXPECT_TRUE(picnic->Entry(3).Empty());
}

TEST_F(ItemBoxTest, SwitchedAndCancelledKeepsTheSettingAndConfirmTells) {
  expBox->OpenFromBag(kExpBoxBagSlot);
  expBox->ToggleAutoUse();
  EXPECT_TRUE(expBox->PendingSwitch);
  expBox->Hide();
  EXPECT_FALSE(expBox->AutoUse);
  EXPECT_TRUE(stateNotices.empty());
  expBox->OpenFromBag(kExpBoxBagSlot);
  EXPECT_FALSE(expBox->PendingSwitch);
  expBox->ToggleAutoUse();
  expBox->ConfirmAutoUse();
  EXPECT_TRUE(expBox->AutoUse);
  EXPECT_EQ(Said(), "自動使用經驗加倍物品功能開啟"_b5);
  EXPECT_FALSE(expBox->Visible);
  EXPECT_EQ(Mark(kExpBoxBagSlot), kExpBoxMark) << "automatic use keeps the box item marked";
  expBox->OpenFromBag(kExpBoxBagSlot);
  EXPECT_EQ(Said(), "功能使用中,不可使用！"_b5);
  EXPECT_FALSE(expBox->Visible);
  // The status icon switches it off.
  StatusIconHooks.ToggleExpAutoUse();
  EXPECT_FALSE(expBox->AutoUse);
  EXPECT_EQ(Said(), "自動使用經驗加倍物品功能關閉"_b5);
  // So does hiding the house window group.
  expBox->AutoUse = true;
  HudNeighbours.SwitchOffExpAutoUse();
  EXPECT_FALSE(expBox->AutoUse);
  EXPECT_EQ(Mark(kExpBoxBagSlot), 0);
}

TEST_F(ItemBoxTest, AutomaticUseSendsOneRequestUntilTheUsedReply) {
  expBox->BoxSlot = kExpBoxBagSlot;
  expBox->AutoUse = true;
  expBox->SetEntry(1, {kDoubler, 2});
  player.Effects.ExpBuffState = 1;
  expBox->AutoUseStep(true);
  EXPECT_TRUE(sent.empty()) << "a doubling runs";
  player.Effects.ExpBuffState = 2;
  expBox->AutoUseStep(false);
  EXPECT_TRUE(sent.empty()) << "not in the game";
  expBox->AutoUseStep(true);
  expBox->AutoUseStep(true);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 84 03 01 01 15"}));
  ExpReply("03 01");
  EXPECT_EQ(expBox->Entry(1).Count, 1);
  expBox->AutoUseStep(true);
  EXPECT_EQ(sent.size(), 2u);
  // The fight's end also ends the use in progress.
  FightNeighbours.ExpBoxAutoOff();
  ExpReply("03 01");
  EXPECT_TRUE(expBox->Entry(1).Empty());
  // An empty box stops the search until something is stored.
  expBox->AutoUseStep(true);
  EXPECT_TRUE(expBox->EmptyBox);
  expBox->SetEntry(2, {kOtherDoubler, 1});
  expBox->AutoUseStep(true);
  EXPECT_EQ(sent.size(), 2u);
  ExpReply("01 03 " + ToHex(std::string{char(kDoubler & 0xFF), char(kDoubler >> 8)}) + " 01 00");
  EXPECT_FALSE(expBox->EmptyBox);
  expBox->AutoUseStep(true);
  EXPECT_EQ(sent.back(), "17 84 03 02 01 15");
}

TEST_F(ItemBoxTest, TheCrossServerLineSwitchesAutomaticUseOff) {
  expBox->AutoUse = true;
  crossServer = true;
  expBox->Show();
  EXPECT_FALSE(expBox->AutoUse);
  expBox->ToggleAutoUse();
  EXPECT_FALSE(expBox->PendingSwitch);
  EXPECT_EQ(Said(), "zu不能使用自動使用功能。"_b5);
  expBox->SetEntry(1, {kDoubler, 1});
  expBox->UseCell(1);
  EXPECT_TRUE(sent.empty());
}

// Closing the work windows drops the requests and switches automatic use off.
TEST_F(ItemBoxTest, TheWorkWindowsResetClearsTheBoxes) {
  expBox->AutoUse = true;
  picnic->Source = 3;
  picnic->SetEntry(1, {kHpFood, 2});
  FlowSteps.CloseWorkForms.Run([](TWorkFormsStep) {});
  EXPECT_FALSE(expBox->AutoUse);
  EXPECT_EQ(picnic->Source, 0);
  EXPECT_EQ(picnic->Entry(1), (TBoxEntry{kHpFood, 2})) << "a scene entry keeps the contents";
  // A new local player starts with empty boxes.
  ResetSteps.Run([](TResetStep) {});
  EXPECT_TRUE(picnic->Entry(1).Empty());
}

}  // namespace

}  // namespace item_box_forms_test
