// Express delivery: the request's bytes, the delivery slots and their refusals, the name panel,
// the slots frozen while the delivery runs, the courier of 25/21 and the bouquet courier of
// 25/33, who walks the same way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "guild/CY_Organ.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_Thing.h"
#include "items/ItemNeighbours.h"
#include "services/ExpressForm.h"
#include "services/HireInstall.h"
#include "services/PickPlayerNames.h"
#include "services/services_fixture.h"
#include "social/AC_ICQList.h"
#include "social/Se_TeamForm.h"
#include "support/seam_calls.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

namespace express_test {

namespace {

using namespace services_fixture;

std::string B5(std::string_view text) {
  return std::string(text);
}

constexpr int32_t kPet = 700001;  // 61 AE 0A 00

class ExpressTest : public ServicesTest {
 protected:
  ExpressTest() {
    form = &h.AddWindow<TTH_ExpressForm>();
    TH_ExpressForm = form;
    InstallExpressForm();
    TJoinRecord record{};
    record.Id = 500002;
    record.Name = "Ann";
    world->AddFromRecord(record);
    form->CourierId = kPet;
    for (int slot = 1; slot <= 7; ++slot) PutInBag(slot, kHerb, slot == 3 ? 5 : 1);
  }
  ~ExpressTest() override { world->ClearAll(); }
  std::string LastNotice() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  void Add(int slot) {
    form->PressCell(slot);
    form->AddToExpress(slot);
  }

  TTH_ExpressForm* form = nullptr;
  std::unique_ptr<TWHumManage> world = std::make_unique<TWHumManage>();

 private:
  ScopedGlobal<TTH_ExpressForm*> g0_{TH_ExpressForm};
  ScopedGlobal<TWHumManage*> g1_{WHumManage, world.get()};
  ScopedGlobal<TItemNeighbours> g2_{ItemNeighbours};
  ScopedGlobal<TTeamPanelNeighbours> g3_{TeamPanelNeighbours};
};

TEST_F(ExpressTest, RequestBytes) {
  form->SetName("Ann");
  form->SendExpress();
  EXPECT_EQ(sent, (std::vector<std::string>{"19 14 61 AE 0A 00 22 A1 07 00"}));
  sent.clear();
  Add(3);
  form->SendExpress();
  EXPECT_EQ(sent, (std::vector<std::string>{"19 14 61 AE 0A 00 22 A1 07 00 03 05"}));
  sent.clear();
  form->AbortExpress();
  EXPECT_EQ(sent, (std::vector<std::string>{"19 15"}));
  EXPECT_EQ(form->StopRequested, 1);
}

// The team panel holds back only a pet out on a delivery: the window's last courier is free
// once the delivery ends, is stopped or is lost with the session.
TEST_F(ExpressTest, TheTeamPanelHoldsBackOnlyThePetOutOnADelivery) {
  const auto heldBack = [] { return Ask(TeamPanelNeighbours.ExpressPetId, 0); };
  EXPECT_EQ(heldBack(), 0) << "chosen in the window, not yet sent";
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const std::vector<Case> cases = {
      {"the delivery ends",
       [this] {
         player.Expressing = false;
         Call(ItemNeighbours.ExpressEnded);
       }},
      {"the client reset", [] { ResetHireWindows(); }},
  };
  for (const Case& c : cases) {
    form->CourierId = kPet;
    Add(3);
    player.Expressing = true;
    Call(ItemNeighbours.ExpressStarted);
    EXPECT_EQ(heldBack(), kPet) << c.what;
    c.end();
    player.Expressing = false;
    EXPECT_EQ(heldBack(), 0) << c.what;
    EXPECT_EQ(form->CourierId, 0) << c.what;
    EXPECT_EQ(form->ExpressSlots[1], 0) << c.what;
  }
  // A delivery that ends while the window is open for the next one keeps the pet chosen there.
  form->Show();
  form->CourierId = kPet;
  Call(ItemNeighbours.ExpressEnded);
  EXPECT_EQ(form->CourierId, kPet);
  EXPECT_EQ(heldBack(), 0);
}

TEST_F(ExpressTest, SendRefusals) {
  form->SendExpress();
  EXPECT_EQ(LastNotice(), B5("沒輸入要送給誰，無法快遞過去"_b5));
  form->SetName("Nobody");
  form->SendExpress();
  EXPECT_EQ(LastNotice(), B5("無此玩家或對方現在不在線上，無法快遞過去"_b5));
  player.FightPetId = kPet;
  form->SendExpress();
  EXPECT_EQ(LastNotice(), B5("出戰寵物無法快遞"_b5));
  EXPECT_TRUE(sent.empty());
}

TEST_F(ExpressTest, SlotsTakeFiveItemsEachOnce) {
  for (int slot = 1; slot <= 5; ++slot) Add(slot);
  EXPECT_EQ(form->CellState(3), kExpressCellState);
  Add(6);
  EXPECT_EQ(LastNotice(), B5("東西太多了，無法快遞過去"_b5));
  form->RemoveSlot(2);
  Add(1);  // already in: nothing
  EXPECT_EQ(form->ExpressSlots[2], 0);
  Add(6);
  EXPECT_EQ(form->ExpressSlots[2], 6);
  // A release without the press on the same cell adds nothing.
  form->RemoveByBagSlot(6);
  form->PressCell(5);
  form->AddToExpress(6);
  EXPECT_EQ(form->ExpressSlots[2], 0);
}

// The refusals of a clicked bag item, each row with the condition that must win over the
// next one, so that the order shows.
TEST_F(ExpressTest, AddRefusalsInOrder) {
  constexpr uint16_t kNoSend = 6310;  // flags 0x02
  constexpr uint16_t kChest = 6311;   // 2 x 1 cells
  constexpr uint16_t kBound = 34515;  // the bound item that may be sent
  std::vector<TItemRecord> records = Records();
  TItemRecord noSend = Record(kNoSend, "NoSend");
  noSend.Flags = 0x02;
  records.push_back(noSend);
  TItemRecord chest = Record(kChest, "Chest");
  chest.Width = 2;
  records.push_back(chest);
  records.push_back(Record(kBound, "Bound"));
  items.Load(datwriters::MakeItemDat(records));
  struct Case {
    const char* what;
    uint16_t item;
    uint8_t vehicleOut, busy, look, crystal, takenOut, bound, locked;
    std::string notice;  // empty: refused without a word, or taken when `added`
    bool added;
  };
  const std::vector<Case> cases = {
      {"no-express flag before vehicle", kNoSend, 1, 0, 0, 0, 0, 0, 0, B5("此物品不可快遞"_b5),
       false},
      {"vehicle out before courier busy", kHerb, 1, 1, 0, 0, 0, 0, 0,
       B5("交通工具使用中，無法執行這個動作"_b5), false},
      {"courier busy before size", kChest, 0, 1, 0, 0, 0, 0, 0, "", false},
      {"size before look", kChest, 0, 0, 1, 0, 0, 0, 0, B5("這個物品太大了，無法快遞過去"_b5),
       false},
      {"look before crystal", kHerb, 0, 0, 1, 1, 0, 0, 0, B5("造型物品無法快遞"_b5), false},
      {"crystal before lock", kHerb, 0, 0, 0, 1, 0, 0, 1, B5("此物品不得轉讓"_b5), false},
      {"taken out", kHerb, 0, 0, 0, 0, 1, 0, 0, B5("此物品不得轉讓"_b5), false},
      {"bound", kHerb, 0, 0, 0, 0, 0, 1, 0, B5("此物品不得轉讓"_b5), false},
      {"bound but exempt", kBound, 0, 0, 0, 0, 0, 1, 0, "", true},
      {"locked", kHerb, 0, 0, 0, 0, 0, 0, 1, B5("物品鎖定中,無法執行操作"_b5), false},
      {"plain", kHerb, 0, 0, 0, 0, 0, 0, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->ResetExpress();
    stateNotices.clear();
    TThing& thing = stores.Bag[3];
    thing.Clear();
    thing.SetItem(c.item, 1, TItemAttributes{});
    thing.LookItemId = c.look != 0 ? uint16_t{22061} : uint16_t{0};
    thing.Attr8 = c.crystal != 0 ? uint16_t{61063} : uint16_t{0};
    thing.SaddleLevel = c.takenOut;
    thing.Attr14 = c.bound;
    stores.BagLocks[3] = TBagCellLock{};
    stores.BagLocks[3].VehicleCell = c.vehicleOut;
    stores.BagLocks[3].Busy[0] = c.locked;
    player.Expressing = c.busy != 0;
    Add(3);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(form->ExpressSlots[1], c.added ? 3 : 0);
  }
}

TEST_F(ExpressTest, AnEmptiedBagSlotLeavesTheDelivery) {
  Add(3);
  Add(4);
  stores.Bag[3].Clear();
  form->RefreshSlots();
  EXPECT_EQ(form->ExpressSlots[1], 0);
  EXPECT_EQ(form->CellState(3), 0);
  EXPECT_EQ(form->ExpressSlots[2], 4);
}

TEST_F(ExpressTest, SlotsFrozenWhileRunning) {
  Add(3);
  player.Expressing = true;
  Call(ItemNeighbours.ExpressStarted);
  EXPECT_EQ(form->CellSecondState(3), 2);
  form->RemoveSlot(1);
  form->RemoveByBagSlot(3);
  Add(4);
  form->CloseExpress();
  EXPECT_EQ(form->ExpressSlots[1], 3);
  EXPECT_EQ(form->ExpressSlots[2], 0);
  // Stopped by the player: the end says so, and the slots are released.
  form->AbortExpress();
  EXPECT_TRUE(Ask(ItemNeighbours.ExpressStopAsked, false));
  player.Expressing = false;
  Call(ItemNeighbours.ExpressEnded);
  EXPECT_EQ(form->ExpressSlots[1], 0);
  EXPECT_EQ(form->CellState(3), 0);
  EXPECT_FALSE(Ask(ItemNeighbours.ExpressStopAsked, false));
}

TEST_F(ExpressTest, TheBagGridShowsTheDeliverysCells) {
  // Cell 1 at (24, 71), one 34-pixel step a column and a row.
  EXPECT_EQ(form->Cells[1]->Left, 24);
  EXPECT_EQ(form->Cells[1]->Top, 71);
  EXPECT_EQ(form->Cells[7]->Left, 58);
  EXPECT_EQ(form->Cells[7]->Top, 105);
  // A press and a release on the same cell put the item in; the cell shows it.
  form->Cells[3]->OnMouseDown();
  form->Cells[3]->OnMouseUp();
  EXPECT_EQ(form->ExpressSlots[1], 3);
  form->SyncFromBag();
  EXPECT_EQ(form->Cells[3]->Marks().LockCode, 6);
  EXPECT_EQ(form->Cells[3]->Marks().Busy.back(), 0);
  // A release on another cell than the pressed one adds nothing.
  form->Cells[4]->OnMouseDown();
  form->Cells[5]->OnMouseUp();
  EXPECT_EQ(form->ExpressSlots[2], 0);
  // Running: the second state too.
  player.Expressing = true;
  Call(ItemNeighbours.ExpressStarted);
  form->SyncFromBag();
  EXPECT_EQ(form->Cells[3]->Marks().Busy.back(), 2);
  player.Expressing = false;
  Call(ItemNeighbours.ExpressEnded);
  // The right button takes an item out while idle.
  Add(4);
  form->Cells[4]->OnRightMouseDown();
  EXPECT_EQ(form->CellState(4), 0);
}

TEST_F(ExpressTest, NamePanelListsEachNameOnceAndStaysOnScreen) {
  TAC_ICQList& friends = h.AddWindow<TAC_ICQList>();
  ScopedGlobal<TAC_ICQList*> friendsGlobal{FriendsWindow, &friends};
  auto organ = std::make_unique<TCY_OrganManage>();
  ScopedGlobal<TCY_OrganManage*> organGlobal{CY_OrganManage, organ.get()};
  friends.Friends.FriendList[1].Id = 8;
  friends.Friends.FriendList[1].Name = "Bob";
  friends.Friends.FriendCount = 1;
  organ->OrgMemberList[1].PlayerId = 8;
  organ->OrgMemberList[1].Name = "Bob";
  organ->OrgMemberList[2].PlayerId = 9;
  organ->OrgMemberList[2].Name = "Cid";
  organ->OrgMemberCount = 2;
  form->ShowNameList();
  EXPECT_EQ(form->PanelMode, 3);
  EXPECT_TRUE(form->NamePanel->Visible);
  EXPECT_EQ(form->Names, (std::vector<std::string>{"Bob", "Cid"}));
  // The panel's rows are the names; picking one fills the name and closes the panel.
  ASSERT_EQ(form->NameList->GetCount(), 2);
  form->NameList->OnSelect(1);
  EXPECT_EQ(form->NameEditor->Text, "Cid");
  EXPECT_EQ(form->PanelMode, 0);
  EXPECT_FALSE(form->NamePanel->Visible);
  // The organisation's box unticked: its names leave the rows.
  form->ShowNameList();
  form->ToggleSource(3);
  EXPECT_EQ(form->NameList->GetCount(), 1);
  form->SetPosition(100, 50);
  EXPECT_EQ(form->PanelLeft(), TTH_ExpressForm::kWidth);
  form->SetPosition(800 - TTH_ExpressForm::kWidth, 50);
  EXPECT_EQ(form->PanelLeft(), -TTH_ExpressForm::kPanelWidth);
}

// The panel's arrows move the rows a page at a time even though the list has its rail, and
// the rail follows; the first and last pages hold.
TEST_F(ExpressTest, NamePanelArrowsPageWithTheRail) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("N" + std::to_string(i));
  ShowNames(form->NameList, names);
  TSe_SelectText& list = *form->NameList;
  ASSERT_EQ(list.VisibleRows, 8);
  ASSERT_NE(form->NamePageUp, nullptr);
  ASSERT_NE(form->NamePageDown, nullptr);
  struct Step {
    bool down;
    int32_t top;
  };
  for (const Step& step : {Step{true, 8}, Step{true, 12}, Step{true, 12}, Step{false, 4},
                           Step{false, 0}, Step{false, 0}}) {
    (step.down ? form->NamePageDown : form->NamePageUp)->OnMouseUp();
    EXPECT_EQ(list.TopIndex, step.top) << (step.down ? "down" : "up");
    EXPECT_EQ(list.ScrollBar->Position, step.top);
  }
  // Fewer names than rows: nothing moves.
  ShowNames(form->NameList, {"A", "B"});
  form->NamePageDown->OnMouseUp();
  EXPECT_EQ(list.TopIndex, 0);
}

// The delivery slots show their bag items (count and name as hint); a right click empties one,
// and a bag slot that emptied empties its delivery slot.
TEST_F(ExpressTest, DeliverySlotsShowTheirItems) {
  Add(3);
  Add(5);
  form->RefreshSlots();
  TComImage& first = *form->ExpressCells[1];
  TComImage& second = *form->ExpressCells[2];
  EXPECT_EQ(first.ItemId, kHerb);
  EXPECT_EQ(first.Count, 5);
  EXPECT_FALSE(first.Hint.empty());
  EXPECT_EQ(first.Width, 32);
  EXPECT_EQ(second.ItemId, kHerb);
  EXPECT_EQ(second.Count, 1);
  EXPECT_EQ(form->ExpressCells[3]->ItemId, 0);
  EXPECT_EQ(form->ExpressCells[3]->PicIndex, -1);
  first.OnRightMouseDown();
  form->RefreshSlots();
  EXPECT_EQ(form->ExpressSlots[1], 0);
  EXPECT_EQ(first.ItemId, 0);
  EXPECT_TRUE(first.Hint.empty());
  stores.Bag[5].Clear();
  form->RefreshSlots();
  EXPECT_EQ(second.ItemId, 0);
  EXPECT_EQ(second.Count, 0);
}

// A delivery slot takes every value its bag cell shows (a time limit's start, the forging
// level), so its tip reads as the bag cell's does; emptied, it keeps none.
TEST_F(ExpressTest, DeliverySlotsTipAsTheirBagCell) {
  TItemAttributes attributes;
  attributes.StartTime = 46000.5;
  attributes.ForgeLevel = 3;
  stores.Bag[9].SetItem(kHelmet, 1, attributes);
  Add(9);
  ASSERT_EQ(form->ExpressSlots[1], 9) << LastNotice();
  form->RefreshSlots();
  const TComImage& cell = *form->ExpressCells[1];
  EXPECT_EQ(cell.StartTime, 46000.5);
  EXPECT_EQ(cell.ForgeLevel, 3);
  // A bag cell showing slot 9 as the bag window fills it.
  TCY_EquipImage bagCell;
  bagCell.ItemId = kHelmet;
  bagCell.Hint = stores.Bag[9].GetName();
  bagCell.TakeAttributes(attributes);
  EXPECT_EQ(cell.TipText(), bagCell.TipText());
  form->RemoveSlot(1);
  form->RefreshSlots();
  EXPECT_EQ(cell.ItemId, 0);
  EXPECT_EQ(cell.PicIndex, -1);
  EXPECT_TRUE(cell.Hint.empty());
}

// What the screen shows over a delivery slot: the icon's 32 x 32 square and the count drawn
// at (44, 11) beside it, as the alchemy window's side cells show theirs.
TEST_F(ExpressTest, DeliverySlotsDrawTheIconAndCountOfTheirItem) {
  constexpr uint32_t kIconRgb = 0xC08040;
  constexpr uint32_t kSkinRgb = 0x101010;
  // The herb has no picture of its own: it shows the stand-in icon.
  h.AddSolidPicture("1000", 32, 32, kIconRgb);
  h.AddSolidPicture("Form_Express_1", TTH_ExpressForm::kWidth, TTH_ExpressForm::kHeight, kSkinRgb);
  form->SetPicture("Form_Express_1", form->Left, form->Top, TTH_ExpressForm::kWidth,
                   TTH_ExpressForm::kHeight, false, 0, 0, 0, 0);
  form->Show();
  const auto cellBox = [&](int slot) {
    const TPoint at = form->ExpressCells[static_cast<size_t>(slot)]->GetScreenPos();
    return TRect{at.X, at.Y, at.X + 32, at.Y + 32};
  };
  const auto countBox = [&](int slot) {
    const TPoint at = form->ExpressCells[static_cast<size_t>(slot)]->GetScreenPos();
    return TRect{at.X + 44, at.Y + 11, at.X + 44 + 8, at.Y + 11 + 15};
  };
  const uint16_t icon = testing_support::UIHarness::PixelOf(kIconRgb);
  const uint16_t skin = testing_support::UIHarness::PixelOf(kSkinRgb);
  const auto frame = [&] {
    h.ClearScreen(0);
    h.Frame();
  };

  Add(3);  // five herbs in slot 1
  frame();
  EXPECT_EQ(h.CountPixels(cellBox(1), icon), 32 * 32);
  // The count "5" is one 8 x 15 glyph block in the cell's text colour.
  EXPECT_EQ(h.CountPixels(countBox(1), skin), 0) << "the count is drawn";
  for (int slot = 2; slot <= kExpressSlots; ++slot) {
    EXPECT_EQ(h.CountPixels(cellBox(slot), icon), 0) << slot;
    EXPECT_EQ(h.CountPixels(countBox(slot), skin), 8 * 15) << slot;
  }

  // Emptied by the right button, the slot shows the window's own picture again.
  form->ExpressCells[1]->OnRightMouseDown();
  frame();
  EXPECT_EQ(h.CountPixels(cellBox(1), icon), 0);
  EXPECT_EQ(h.CountPixels(countBox(1), skin), 8 * 15);
  // Emptied because its bag slot was: the same.
  Add(3);
  frame();
  ASSERT_EQ(h.CountPixels(cellBox(1), icon), 32 * 32);
  stores.Bag[3].Clear();
  frame();
  EXPECT_EQ(h.CountPixels(cellBox(1), icon), 0);
  EXPECT_EQ(h.CountPixels(countBox(1), skin), 8 * 15);
}

TEST_F(ExpressTest, CourierWalks) {
  Rev(25, "15 61 AE 0A 00 02");
  EXPECT_EQ(form->Courier.Look, kPet);
  EXPECT_EQ(form->Courier.FromDx, 400);
  EXPECT_EQ(form->Courier.ToDx, 0);
  EXPECT_TRUE(form->Courier.Walking);
  Rev(25, "15 61 AE 0A 00 01");
  EXPECT_EQ(form->Courier.FromDx, 0);
  // A cut message changes nothing; an unknown state only sets the look.
  Rev(25, "15 01 00 00");
  EXPECT_EQ(form->Courier.Look, kPet);
  Rev(25, "15 05 00 00 00 09");
  EXPECT_EQ(form->Courier.Look, 5);
  EXPECT_FALSE(form->Courier.Walking);
}

// The walk of a courier with a look: from 400 pixels right of the player to him and, for
// states 2 and 4, off again once; state 1 from the player off; then the figure is freed.
TEST_F(ExpressTest, TheCourierFigureWalksAndIsFreed) {
  struct Row {
    const char* message;
    std::vector<double> path;  // Dx after each step of 2,500 ms
  };
  const std::vector<Row> rows = {
      {"15 AA 37 00 00 01", {400}},
      {"15 AA 37 00 00 02", {0, 400}},
      {"15 AA 37 00 00 03", {0}},
      {"15 AA 37 00 00 04", {0, 400}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    Rev(25, r.message);
    TExpressCourierWalk& walk = form->Walk;
    ASSERT_TRUE(walk.Courier.Walking);
    ASSERT_NE(walk.Figure, nullptr);
    uint32_t now = 1000;
    walk.Step(now);  // the first step only starts the clock
    for (size_t i = 0; i < r.path.size(); ++i) {
      now += 2500;
      walk.Step(now);
      EXPECT_EQ(walk.Courier.Dx, r.path[i]) << "step " << i;
    }
    EXPECT_FALSE(walk.Courier.Walking);
    EXPECT_EQ(walk.Figure, nullptr);
  }
  // Half-way after 1,250 ms at the figures' speed.
  Rev(25, "15 AA 37 00 00 03");
  form->Walk.Step(1000);
  form->Walk.Step(2250);
  EXPECT_EQ(form->Walk.Courier.Dx, 200);
  // A scene change takes the figure away.
  form->ResetExpress();
  EXPECT_EQ(form->Walk.Figure, nullptr);
}

// The bouquet courier (25/33) walks beside the express courier, on its own walk: state 1 from
// the player off, state 2 to him and off again; another state or a cut message sends no one.
TEST_F(ExpressTest, TheBouquetCourierWalksBesideTheExpressCourier) {
  Rev(25, "15 AA 37 00 00 03");
  ASSERT_TRUE(form->Walk.Courier.Walking);
  struct Row {
    const char* message;
    std::vector<double> path;  // Dx after each step of 2,500 ms; empty: no walk
  };
  const std::vector<Row> rows = {
      {"21 B1 37 00 00 01", {400}}, {"21 B1 37 00 00 02", {0, 400}}, {"21 B1 37 00 00 03", {}},
      {"21 B1 37 00 00 00", {}},    {"21 00 00 00 00 02", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    Rev(25, r.message);
    TExpressCourierWalk& walk = form->BouquetWalk;
    EXPECT_EQ(walk.Courier.HiddenPetId, 0) << "no pet leaves with a bouquet";
    if (r.path.empty()) {
      EXPECT_FALSE(walk.Courier.Walking);
      EXPECT_EQ(walk.Figure, nullptr);
      continue;
    }
    ASSERT_TRUE(walk.Courier.Walking);
    ASSERT_NE(walk.Figure, nullptr);
    EXPECT_EQ(walk.Courier.Look, 0x37B1);
    uint32_t now = 1000;
    walk.Step(now);
    for (size_t i = 0; i < r.path.size(); ++i) {
      now += 2500;
      walk.Step(now);
      EXPECT_EQ(walk.Courier.Dx, r.path[i]) << "step " << i;
    }
    EXPECT_FALSE(walk.Courier.Walking);
  }
  EXPECT_EQ(form->Walk.Courier.Look, 0x37AA) << "the express courier keeps its own walk";
  EXPECT_TRUE(form->Walk.Courier.Walking);

  Rev(25, "21 B1 37 00 00 02");
  Rev(25, "21 B1 37 00");
  EXPECT_TRUE(form->BouquetWalk.Courier.Walking) << "a cut message changes nothing";
  form->ResetExpress();
  EXPECT_EQ(form->BouquetWalk.Figure, nullptr) << "a scene change takes it away";
}

}  // namespace

}  // namespace express_test
