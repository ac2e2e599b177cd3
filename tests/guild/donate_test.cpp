// The donation window, the weapon bank and the work windows: the bytes they send, the cells
// they list, the totals of the chosen items, the gold checks and the busy refusals; the duty
// rows, the weapon pages and the worker choice's hovered row.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/golden_frame.h"
#include "datwriters/dat_writers.h"
#include "guild/Se_donate.h"
#include "guild/organ_fixture.h"
#include "guild/se_ArmyWork.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace donate_test {

namespace {

using namespace organ_testing;
using testing_support::TNoticeShown;

constexpr uint16_t kPackage = 53011;
constexpr uint16_t kOre = 1001;       // donation class 3 (resource 3), value 20
constexpr uint16_t kCloth = 1002;     // class 7 (resource 1), value 5
constexpr uint16_t kBanned = 1003;    // category 21, class 3
constexpr uint16_t kUnlisted = 1004;  // class 9: no resource, not listed

TItemRecord Item(uint16_t id, uint8_t category, uint8_t donationClass, uint8_t value) {
  TItemRecord r;
  r.Name = "I" + std::to_string(id);
  r.Id = id;
  r.Category = category;
  r.MixKind = donationClass;  // record byte 44
  r.SubIndex = value;         // record byte 45
  return r;
}

class DonateTest : public OrganTest {
 protected:
  DonateTest() {
    items.Load(datwriters::MakeItemDat({Item(kPackage, 53, 0, 0), Item(kOre, 5, 3, 20),
                                        Item(kCloth, 5, 7, 5), Item(kBanned, 21, 3, 20),
                                        Item(kUnlisted, 5, 9, 20)}));
    player.Money = 5000;
  }
  void Put(int slot, uint16_t id, uint8_t count) {
    TThing& t = stores.Bag.Slots[static_cast<size_t>(slot)];
    t.ItemId = id;
    t.Count = count;
  }
  // The editor's text changed to `text`, as its change event reports it.
  void Type(const std::string& text) {
    donate.GoldEditor->SetText(text);
    donate.GoldChanged();
  }

  TFItem items;
  TPlayerStores stores;
  ScopedGlobal<TFItem*> g30{FItem, &items};
  ScopedGlobal<TPlayerStores*> g31{PlayerStores, &stores};
  TSe_DonateForm& donate = h.AddWindow<TSe_DonateForm>();
  TSe_ArmyWeaponBank& bank = h.AddWindow<TSe_ArmyWeaponBank>();
  ScopedGlobal<TSe_DonateForm*> g32{DonateForm, &donate};
  ScopedGlobal<TSe_ArmyWeaponBank*> g33{ArmyWeaponBank, &bank};
};

TEST_F(DonateTest, DonationBytes) {
  // Nothing typed, nothing chosen: four zero bytes.
  donate.Show();
  donate.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 0F 00 00 00 00"});
  EXPECT_FALSE(donate.Visible);
  // 100 gold and slots 3 and 7.
  Put(3, kOre, 1);
  Put(7, kCloth, 2);
  Put(5, kOre, 1);
  donate.Show();
  donate.RefillCells();
  Type("100");
  donate.CellClick(7);
  donate.CellClick(3);
  sent.clear();
  donate.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 0F 64 00 00 00 03 07"});
  // A text that is not a number sends gold 0.
  donate.Show();
  donate.GoldEditor->SetText("");
  sent.clear();
  donate.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 0F 00 00 00 00"});
}

TEST_F(DonateTest, GoldIsCheckedInSixtyFourBits) {
  organ.StoreCounters[1] = 1'999'999'000;
  donate.Show();
  Type("1000");
  EXPECT_EQ(donate.TypedGold, 1000);  // the sum reaches the limit exactly
  Type("1001");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"金額超過上限"_b5, 1200}));
  EXPECT_EQ(donate.TypedGold, 1000);
  organ.StoreCounters[1] = 0;
  Type("5000");
  EXPECT_EQ(donate.TypedGold, 5000);  // all the player carries
  Type("5001");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"金額超過"_b5, 1200}));
  EXPECT_EQ(donate.TypedGold, 5000);
  // Ten digits pass 32 bits: refused, not wrapped into a small amount.
  Type("4294967396");
  EXPECT_EQ(donate.TypedGold, 5000);
  EXPECT_EQ(LastNotice().Text, "金額超過"_b5);
  donate.GoldEditor->SetText("4294967396");
  sent.clear();
  donate.OkClick();
  EXPECT_TRUE(sent.empty());
}

TEST_F(DonateTest, ListingAndTotals) {
  Put(1, kPackage, 3);
  Put(2, kBanned, 1);
  Put(4, kUnlisted, 1);
  Put(6, kOre, 2);
  Put(8, kCloth, 4);
  stores.BagLocks[8].Busy[0] = 1;  // taken up by another window
  donate.Show();
  donate.RefillCells();
  std::vector<int> listed;
  for (int s = 1; s <= TSe_DonateForm::kCells; ++s)
    if (donate.Cells[static_cast<size_t>(s)].ItemId != 0) listed.push_back(s);
  EXPECT_EQ(listed, (std::vector<int>{1, 6}));
  // Three packages of 53011.
  donate.CellClick(1);
  EXPECT_EQ(donate.PackageGold, 3600);
  EXPECT_EQ(donate.Added, (std::array<int64_t, 5>{0, 7200, 600, 3000, 1200}));
  EXPECT_EQ(donate.ItemValue, 0);
  // Two pieces of class 3 at 20: resource 3 and the contribution.
  donate.CellClick(6);
  EXPECT_EQ(donate.Added[3], 3040);
  EXPECT_EQ(donate.ItemValue, 40);
  donate.CellClick(6);
  EXPECT_EQ(donate.Added[3], 3000);
  // A slot whose item leaves empties its cell and its choice.
  Put(1, 0, 0);
  donate.RefillCells();
  EXPECT_FALSE(donate.Cells[1].Selected);
  // Hiding forgets everything.
  donate.CellClick(6);
  donate.Hide();
  EXPECT_EQ(donate.ItemValue, 0);
  EXPECT_EQ(donate.GoldEditor->Text, "0");
  EXPECT_EQ(donate.Cells[6].ItemId, 0);
}

TEST_F(DonateTest, BusyRefusalsInOrder) {
  TEventManage events;
  ScopedGlobal<TEventManage*> ge{EventManage, &events};
  ScopedGlobal<TSe_UIHandler*> gu{UIHandler, &h.ui};
  TSe_Form& trade = h.AddWindow<TSe_Form>();
  trade.Name = "TCY_TradeMenu";
  TSe_Form& petTrade = h.AddWindow<TSe_Form>();
  petTrade.Name = "TCY_TradeFNpcMenu";
  events.EventBusy = 1;
  player.InFight = static_cast<uint8_t>(TInFight::kEventFight);
  player.ItemStall = 1;
  player.SceneId = 10701;
  trade.Show();
  petTrade.Show();
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { events.EventBusy = 0; }, "忙碌中無法捐贈"_b5},
      {[&] { player.InFight = 0; }, "戰鬥中無法捐贈"_b5},
      {[&] { player.ItemStall = 0; }, "擺攤中無法捐贈"_b5},
      {[&] { player.SceneId = 100; }, "關監中無法捐贈"_b5},
      {[&] { trade.Hide(); }, "玩家交易中無法捐贈"_b5},
      {[&] { petTrade.Hide(); }, "玩家寵物交易中無法捐贈"_b5}};
  for (const auto& [clear, text] : steps) {
    donate.Show();
    EXPECT_FALSE(donate.Visible) << text;
    EXPECT_EQ(LastNotice(), (TNoticeShown{text, 2000}));
    clear();
  }
  donate.Show();
  EXPECT_TRUE(donate.Visible);
}

TEST_F(DonateTest, WeaponBankBytes) {
  bank.Show();
  bank.Amounts[1]->SetText("70000");
  bank.DrawClick();
  EXPECT_EQ(sent, std::vector<std::string>{
                      "27 34 01 00 00 02 70 11 03 00 00 04 00 00 05 00 00 06 00 00 07 00 00"});
  EXPECT_EQ(bank.Amounts[1]->Text, "0");
  // Only the packages are listed; slots past 25 are not sent.
  Put(2, kPackage, 1);
  Put(5, kPackage, 1);
  Put(6, kOre, 1);
  Put(30, kPackage, 1);
  bank.RefillCells();
  EXPECT_EQ(bank.Cells[6].ItemId, 0);
  bank.CellClick(2);
  bank.CellClick(5);
  bank.CellClick(30);
  sent.clear();
  bank.PutClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 35 02 05"});
  // Nothing chosen or no number: nothing sent.
  for (auto* editor : bank.Amounts) editor->SetText("");
  bank.Cells.fill({});
  sent.clear();
  bank.DrawClick();
  bank.PutClick();
  EXPECT_TRUE(sent.empty());
}

TEST_F(DonateTest, DutyRowsAndWeaponPages) {
  TSe_ArmyDuty& duty = h.AddWindow<TSe_ArmyDuty>();
  ScopedGlobal<TSe_ArmyDuty*> gd{ArmyDuty, &duty};
  // Equal totals show no bar.
  EXPECT_EQ((TDutyRow{3, 50, 100, 100}).BarWidth(), 0);
  // X = T(L): 0 over the level's span, an empty bar.
  const TDutyRow start{2, 100, 100, 130};
  EXPECT_EQ(start.Text(), "0/30");
  EXPECT_EQ(start.BarWidth(), 0);
  EXPECT_EQ((TDutyRow{2, 115, 100, 130}).BarWidth(), 40);
  // Rows 1..4 are the work skills, 5..6 the makings, 0 the duty experience.
  player.Work.Skills[2] = {77, 1};
  player.Work.Makings[1] = {55, 2};
  player.Work.ArmyDutyExp = 9;
  EXPECT_EQ(TSe_ArmyDuty::Row(2).Exp, 77);
  EXPECT_EQ(TSe_ArmyDuty::Row(5).Level, 2u);
  EXPECT_EQ(TSe_ArmyDuty::Row(0).Exp, 9);
  // The job button: refused in scene 10701, else a toggle.
  player.SceneId = 10701;
  duty.ToggleFromStatus();
  EXPECT_FALSE(duty.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"在此地本功能暫時無法使用"_b5, 1200}));
  player.SceneId = 100;
  duty.ToggleFromStatus();
  EXPECT_TRUE(duty.Visible);
  duty.ToggleFromStatus();
  EXPECT_FALSE(duty.Visible);
  // The weapon pages stop at 1 and 11.
  TSe_ArmyWeaponInfo& weapon = h.AddWindow<TSe_ArmyWeaponInfo>();
  weapon.OpenOn(1);
  weapon.Arrow(-1);
  EXPECT_EQ(weapon.WeaponIndex, 1);
  for (int i = 0; i < 15; ++i) weapon.Arrow(1);
  EXPECT_EQ(weapon.WeaponIndex, 11);
  EXPECT_EQ(weapon.NpcId, 0);  // no weapon ids known: nothing shown
  weapon.OpenOn(12);
  EXPECT_EQ(weapon.WeaponIndex, 11);
  // The worker choice: costs by kind, worker NPCs by hovered row.
  EXPECT_EQ(*TSe_ArmyRecruit::CostsOf(11), (TSe_ArmyRecruit::TCosts{1200, 2400, 200, 1000, 400}));
  EXPECT_EQ(TSe_ArmyRecruit::CostsOf(12), nullptr);
  EXPECT_EQ(TSe_ArmyRecruit::WorkerNpcOfRow(15), 53005);
  EXPECT_EQ(TSe_ArmyRecruit::WorkerNpcOfRow(21), 53011);
  EXPECT_EQ(TSe_ArmyRecruit::WorkerNpcOfRow(14), 0);
  EXPECT_EQ(TSe_ArmyRecruit::WorkerNpcOfRow(-1), 0);
}

// Both windows' cells show the bag's counts, and the cell under the mouse its item's name;
// an empty cell, or a point between cells, shows none.
TEST_F(DonateTest, CellsShowTheirCountsAndTheHoveredItemsName) {
  h.UseRenderedFont();
  Put(1, kPackage, 3);
  Put(2, kOre, 2);
  struct Case {
    TSe_FixedForm* window;
    std::string* tip;
    TPoint cells;  // the first cell within the window
    int listedSlot;
  };
  for (const Case& c :
       {Case{&donate, &donate.CellTip, {223, 60}, 2}, Case{&bank, &bank.CellTip, {20, 70}, 1}}) {
    SCOPED_TRACE(c.window->Name);
    c.window->PixelHit = false;
    c.window->SetPosition(200, 100);
    c.window->SetTextColor(0xFFFF);  // as the loader gives it
    c.window->Show();
    const TPoint at = c.window->GetScreenPos();
    const TPoint cell{at.X + c.cells.X + 36 * (c.listedSlot - 1), at.Y + c.cells.Y};
    h.Move(cell.X + 10, cell.Y + 10);
    h.Frame();
    EXPECT_EQ(*c.tip, items.GetName(c.listedSlot == 1 ? kPackage : kOre));
    // The count sits in the cell's lower left corner, in the window's white.
    EXPECT_GT(h.CountPixels(TRect{cell.X + 2, cell.Y + 20, cell.X + 12, cell.Y + 32},
                            testing_support::UIHarness::PixelOf(0xFFFFFF)),
              0);
    h.Move(cell.X + 34, cell.Y + 10);  // between two cells
    h.Frame();
    EXPECT_EQ(*c.tip, "");
    c.window->Hide();
  }
}

// The donation window's totals drawn: the store's gold plus the typed gold and the packages,
// each resource plus its addition, the contribution line.
TEST_F(DonateTest, DonationTotalsAsAPicture) {
  h.UseRenderedFont();
  organ.StoreCounters = {0, 1000, 20, 30, 40, 50, 0, 0};
  Put(1, kPackage, 3);
  Put(2, kOre, 2);
  donate.PixelHit = false;
  donate.SetPosition(200, 100);
  donate.Show();
  donate.RefillCells();
  donate.CellClick(1);
  donate.CellClick(2);
  Type("250");
  h.Frame();
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "donation_totals", 0x60628d7834651d05);
}

}  // namespace

}  // namespace donate_test
