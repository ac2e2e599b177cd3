// The three trade windows: offering and taking back, the refusals in their order, the state
// after each step and what the windows send.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud/HudNeighbours.h"
#include "hud/Se_PopInfoForm.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"
#include "trade_fixture.h"
#include "ui/virtual_keys.h"

namespace trade_testing {
namespace {

// The screen is 800 by 600 and the halves are rounded down: the item window stands at 199, 59 and
// the utensil window at 195, 59.
TEST_F(TradeTest, TheWindowsStandCentredAtTheirSizes) {
  EXPECT_EQ(items.Left, (800 - 401) / 2);
  EXPECT_EQ(items.Top, (600 - 481) / 2);
  EXPECT_EQ(items.Width, 401);
  EXPECT_EQ(items.Height, 481);
  EXPECT_EQ(utensils.Left, (800 - 409) / 2);
  EXPECT_EQ(utensils.Top, (600 - 481) / 2);
  EXPECT_EQ(utensils.Width, 409);
  EXPECT_EQ(utensils.Height, 481);
  // Confirming the offer comes first, so its button is the one shown at the start; the trade
  // button waits for both offers.
  EXPECT_FALSE(items.TradeButton->Visible);
  EXPECT_TRUE(items.ConfirmButton->Visible);
}

// Follows one stack through offer and return. The offer is a copy with a mark on the bag cell, so
// the 30 herbs stay in the bag the whole time.
TEST_F(TradeTest, AStackIsOfferedWholeAndTakenBack) {
  PutInBag(4, kHerb, 30);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[4]);
  EXPECT_EQ(TradeManage->OwnOffer[1].ItemId, kHerb);
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 30);
  EXPECT_EQ(TradeManage->OwnOfferSlots[1], 4);
  EXPECT_EQ(stores.BagLocks[4].LockCode, 2) << "the bag cell carries the trade mark";
  // The second click finds the mark and changes nothing; it neither adds a second copy nor takes
  // the first one back.
  h.ClickOn(*items.Cells[4]);
  EXPECT_EQ(TradeManage->OfferedCount(), 1) << "a marked cell is offered once";
  // The argument is the cell of the offer grid, 1, not bag slot 4.
  items.TakeBack(1);
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 0);
  EXPECT_EQ(TradeManage->OwnOfferSlots[1], 0);
  EXPECT_EQ(stores.BagLocks[4].LockCode, 0);
  EXPECT_EQ(stores.Bag[4].Count, 30) << "the bag itself never changes";
}

// The chest covers the whole grid. The herb is refused before its bag cell is marked, since a mark
// without an offer behind it would lock the cell for no reason.
TEST_F(TradeTest, ABigItemFillsTheOwnGridAndNothingFollows) {
  PutInBag(1, kChest, 1);
  PutInBag(10, kHerb, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[1]);
  h.ClickOn(*items.Cells[10]);
  EXPECT_EQ(TradeManage->OfferedCount(), 1);
  EXPECT_EQ(TradeManage->OwnOfferSlots[1], 1);
  EXPECT_EQ(stores.BagLocks[10].LockCode, 0);
  EXPECT_EQ(LastNotice(), TNoticeSeen{}) << "no room on the own grid: no notice";
}

// The first rows are refused with a text, the later ones in silence: an item that cannot be
// transferred, a look item, an inlaid crystal and the two flags. In all of them the offer must
// stay empty.
TEST_F(TradeTest, OfferRefusalsInTheirOrderAndTheSilentOnes) {
  struct TCase {
    const char* name;
    std::function<void(TradeTest&)> set;
    TNoticeSeen notice;
  };
  const TCase cases[] = {
      {"too wide",
       [](TradeTest& t) { t.PutInBag(5, kPole, 1); },
       {"你的東西太大了無法直接交易！"_b5, 2000}},
      {"a vehicle", [](TradeTest& t) { t.PutInBag(5, kCar, 1); }, {"不是物品類"_b5, 2000}},
      {"a utensil", [](TradeTest& t) { t.PutInBag(5, kScreen, 1); }, {"不是物品類"_b5, 2000}},
      {"busy with another window",
       [](TradeTest& t) {
         t.PutInBag(5, kHerb, 1);
         // Busy[0] is set by hand, as if another window were using the cell; the trade's own sent
         // mark is Busy[1].
         t.stores.BagLocks[5].Busy[0] = 1;
       },
       {"物品鎖定中,無法執行操作"_b5, 2000}},
      {"not transferable", [](TradeTest& t) { t.PutInBag(5, kBound, 1); }, {}},
      {"a look item",
       [](TradeTest& t) {
         t.PutInBag(5, kSword, 1);
         // A sword can normally be traded. It is the nonzero LookItemId that makes the window
         // refuse it.
         t.stores.Bag[5].LookItemId = 20001;
       },
       {}},
      {"a crystal inlaid",
       [](TradeTest& t) {
         t.PutInBag(5, kSword, 1);
         // The crystal sits in Attr8 of a bag item. On the worn piece of a pet the test further
         // down uses Attr7.
         t.stores.Bag[5].Attr8 = kCrystal;
       },
       {}},
      {"flag A",
       [](TradeTest& t) {
         t.PutInBag(5, kSword, 1);
         t.stores.Bag[5].SaddleLevel = 1;
       },
       {}},
      {"flag B bound",
       [](TradeTest& t) {
         t.PutInBag(5, kSword, 1);
         t.stores.Bag[5].Attr14 = 1;
       },
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the trade of the row before, so that each row starts with an empty grid.
    items.CloseTrade();
    // The busy row leaves its mark on slot 5, which would otherwise refuse the rows after it with
    // the wrong notice.
    stores.BagLocks[5] = TBagCellLock{};
    TradeManage->OpenTrade(kTraderId);
    ClearNotices();
    // The item is put in the bag after the trade has opened, so the click has to judge the bag as
    // it is at that moment.
    c.set(*this);
    h.ClickOn(*items.Cells[5]);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(TradeManage->OfferedCount(), 0);
    EXPECT_EQ(TradeManage->OwnOffer[1].Count, 0);
  }
}

// Follows an offer from a sum that is refused to the point where the trade button appears. A
// refused sum does not count as sent, so the player can correct it and press again.
TEST_F(TradeTest, NothingChangesOnceTheOfferIsSent) {
  PutInBag(2, kHerb, 3);
  PutInBag(3, kPotion, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[2]);
  items.OwnMoney->SetText("999999999");
  sent.clear();
  h.ClickOn(*items.ConfirmButton);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"身上金錢不足夠"_b5, 1200}));
  EXPECT_TRUE(sent.empty());
  items.OwnMoney->SetText("10");
  h.ClickOn(*items.ConfirmButton);
  EXPECT_TRUE(TradeManage->OfferSent);
  EXPECT_EQ(stores.BagLocks[2].Busy[1], 2) << "the offered cell is confirmed";
  // After sending, neither a new item nor a return is accepted: the server already holds the list,
  // and the window has to keep matching it.
  h.ClickOn(*items.Cells[3]);
  items.TakeBack(1);
  EXPECT_EQ(TradeManage->OfferedCount(), 1);
  EXPECT_EQ(TradeManage->OwnOffer[1].ItemId, kHerb);
  EXPECT_EQ(TradeManage->OwnOffer[2].ItemId, 0);
  items.Draw();
  EXPECT_FALSE(items.TradeButton->Visible) << "the partner's offer has not come";
  // Zero money and no items is still an offer. What brings up the trade button is that an offer
  // has arrived, not what it contains.
  Receive("19 03 " + std::string("00 00 00 00"));
  items.Draw();
  EXPECT_TRUE(items.TradeButton->Visible);
}

// Cells that hold the player's own offered items do not count as free, although they would empty
// with the trade.
TEST_F(TradeTest, ABagFullButForTheOwnOfferedCellsIsFull) {
  // Fills all 49 cells, so the offered potion's own cell is the only one that could come free.
  for (int slot = 1; slot <= 49; ++slot) PutInBag(slot, kPotion, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[49]);
  ASSERT_EQ(TradeManage->OfferedCount(), 1);
  // Two items come; one cell is free and the offered potion still holds its own.
  TradeManage->PartnerOffer[1].SetItem(kHerb, 1, TItemAttributes{});
  TradeManage->PartnerOffer[2].SetItem(kPotion, 1, TItemAttributes{});
  ClearNotices();
  sent.clear();
  items.ConfirmTrade();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"你的物品欄滿了無法交易！"_b5, 2000}));
  EXPECT_TRUE(sent.empty());
  // One empty cell outside the offer is enough for the same two items to pass.
  stores.Bag[48].Clear();
  items.ConfirmTrade();
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 01"});
}

// Separates hiding the window from ending the trade: the state lives in the manager, so a hide
// leaves the offer and its marks alone.
TEST_F(TradeTest, TheResultClosesWithACancelAndAHideAloneKeepsTheOffer) {
  PutInBag(2, kHerb, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[2]);
  h.ClickOn(*items.ConfirmButton);
  sent.clear();
  items.Hide();
  EXPECT_TRUE(sent.empty()) << "a hide alone (a window sweep) sends nothing";
  EXPECT_EQ(stores.BagLocks[2].Busy[1], 2) << "and keeps the offer";
  // The result arrives while the window is hidden. It still has to show its notice, send the
  // cancel and free the cell.
  Receive("19 02 04");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"雙方交易完成"_b5, 3000}));
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"});
  EXPECT_EQ(stores.BagLocks[2].Busy[1], 0);
  EXPECT_EQ(stores.BagLocks[2].LockCode, 0);
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 0);
}

// One fox runs through all the checks made when a pet offer is confirmed. Rows with two obstacles
// pin the order: the task NPC check comes before fighting, fighting and the siege before reborn,
// and the mark against trade before the cage.
TEST_F(TradeTest, PetOfferChecks) {
  player.PetJoins(kFox);
  TFollowNpc* fox = player.Pet(1);
  ASSERT_NE(fox, nullptr);
  // The fox gets a key and is marked present before any row runs, and the loop does not touch
  // either again.
  fox->PetKey = 1;
  fox->Present = 1;
  struct TCase {
    const char* name;
    std::function<void(TradeTest&, TFollowNpc&)> set;
    bool choosePet;
    TNoticeSeen notice;
    std::vector<std::string> sent;
  };
  // choosePet tells whether the fox is chosen or money alone is offered. The last row chooses no
  // pet and is refused all the same, because the player's own stall blocks any offer. Of the cage
  // states, 1 is refused while 0 and 2 pass.
  const TCase cases[] = {
      {"money only", [](TradeTest&, TFollowNpc&) {}, false, {}, {"19 0B 00 00 00 00 00"}},
      {"the fox", [](TradeTest&, TFollowNpc&) {}, true, {}, {"19 0B 00 00 00 00 01"}},
      {"in a cage",
       [](TradeTest&, TFollowNpc& p) { p.CageState = 2; },
       true,
       {},
       {"19 0B 00 00 00 00 01"}},
      {"to be caged first",
       [](TradeTest&, TFollowNpc& p) { p.CageState = 1; },
       true,
       {"需放進寵物籠才能交易"_b5, 2000},
       {}},
      {"fighting",
       [](TradeTest& t, TFollowNpc&) { t.player.FightPetSlot = 1; },
       true,
       {"出戰中的寵物不能交易"_b5, 2000},
       {}},
      {"reborn",
       [](TradeTest&, TFollowNpc& p) { p.NpcKind = 32; },
       true,
       {"轉生寵物不可以交易"_b5, 1200},
       {}},
      {"on an express",
       [](TradeTest&, TFollowNpc&) { TradeNeighbours.PetOnExpress = [](int32_t) { return true; }; },
       true,
       {"快遞中的寵物，無法交易"_b5, 1200},
       {}},
      {"fighting before reborn",
       [](TradeTest& t, TFollowNpc& p) {
         // Both obstacles are present; the notice expected is the one for fighting.
         t.player.FightPetSlot = 1;
         p.NpcKind = 32;
       },
       true,
       {"出戰中的寵物不能交易"_b5, 2000},
       {}},
      {"a bound piece worn",
       [](TradeTest&, TFollowNpc& p) { p.Equip[3].ItemId = kBound; },
       true,
       {"裝備欄中[ Bound ]為不可轉讓的物品, 無法交易"_b5, 2000},
       {}},
      {"a task NPC",
       [](TradeTest&, TFollowNpc& p) { p.PetFlag = 0; },
       true,
       {"任務的Npc不能交易"_b5, 1200},
       {}},
      {"a task NPC before fighting",
       [](TradeTest& t, TFollowNpc& p) {
         // PetFlag 0 marks a task NPC, and its notice comes ahead of the one for fighting.
         p.PetFlag = 0;
         t.player.FightPetSlot = 1;
       },
       true,
       {"任務的Npc不能交易"_b5, 1200},
       {}},
      {"fallen in the siege",
       [](TradeTest& t, TFollowNpc&) { t.player.SiegeFallenPet[1] = 1; },
       true,
       {"城戰期間,陣亡寵物不能交易"_b5, 1200},
       {}},
      {"fallen in the siege before reborn",
       [](TradeTest& t, TFollowNpc& p) {
         // The array is indexed by pet slot, and the fox is in slot 1.
         t.player.SiegeFallenPet[1] = 1;
         p.NpcKind = 32;
       },
       true,
       {"城戰期間,陣亡寵物不能交易"_b5, 1200},
       {}},
      {"marked not for trade",
       [](TradeTest&, TFollowNpc& p) { p.NoTrade = 1; },
       true,
       {"這寵物不能交易"_b5, 1200},
       {}},
      {"not for trade before the cage",
       [](TradeTest&, TFollowNpc& p) {
         p.NoTrade = 1;
         p.CageState = 1;
       },
       true,
       {"這寵物不能交易"_b5, 1200},
       {}},
      {"a crystal inlaid in a worn piece",
       [](TradeTest&, TFollowNpc& p) {
         // The sword itself may be traded; the crystal in Attr7 makes it count as bound. The
         // notice names the sword and not the crystal.
         p.Equip[3].ItemId = kSword;
         p.Equip[3].Attr7 = kCrystal;
       },
       true,
       {"裝備欄中[ Sword ]為不可轉讓的物品, 無法交易"_b5, 2000},
       {}},
      {"own stall",
       [](TradeTest& t, TFollowNpc&) { t.player.ItemStall = 1; },
       false,
       {"擺攤中，取消動作"_b5, 2000},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fox and one player, so everything a row may have changed is set back
    // here. A new row that touches another field needs a line of its own in this block.
    TradeNeighbours = {};
    player.FightPetSlot = 0;
    player.ItemStall = 0;
    player.SiegeFallenPet[1] = 0;
    // 1 is the ordinary value; at 0 the fox would be a task NPC and the later rows would stop at
    // that check.
    fox->PetFlag = 1;
    fox->NoTrade = 0;
    fox->CageState = 0;
    fox->NpcKind = 0;
    fox->Equip[3].ItemId = 0;
    fox->Equip[3].Attr7 = 0;
    TradeFNpcManage->OpenTrade(kTraderId);
    c.set(*this, *fox);
    // One step from money only reaches slot 1, the fox. Without it the offer carries slot 0 and
    // the pet checks do not come up.
    if (c.choosePet) pets.NextPet();
    // Emptied just before the click, so that nothing shown by the opening or by the choice of the
    // pet is taken for its answer.
    ClearNotices();
    sent.clear();
    h.ClickOn(*pets.ConfirmButton);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent, c.sent);
    pets.Hide();
  }
}

// The checks on worn pieces belong to the offer. Confirming the trade itself does not repeat them,
// so the same fox that was refused a moment before does not hold back 19 0C 01.
TEST_F(TradeTest, AWornCrystalIsRefusedAtTheOfferButNotAtTheTrade) {
  player.PetJoins(kFox);
  TFollowNpc* fox = player.Pet(1);
  ASSERT_NE(fox, nullptr);
  fox->PetKey = 1;
  fox->PetFlag = 1;
  fox->Equip[3].ItemId = kSword;
  fox->Equip[3].Attr7 = kCrystal;
  TradeFNpcManage->OpenTrade(kTraderId);
  pets.NextPet();
  sent.clear();
  h.ClickOn(*pets.ConfirmButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  pets.ConfirmPetTrade();
  EXPECT_EQ(sent, std::vector<std::string>{"19 0C 01"});
}

TEST_F(TradeTest, ATaskNpcShowsItsNameInTheTaskColour) {
  player.PetJoins(kFox);
  TFollowNpc* fox = player.Pet(1);
  ASSERT_NE(fox, nullptr);
  fox->PetKey = 1;
  TradeFNpcManage->OpenTrade(kTraderId);
  for (const uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(flag);
    fox->PetFlag = flag;
    // The flag is changed before the pet is chosen, so the choice is what has to bring the colour
    // up to date. An ordinary pet has the same colour as the partner's pet name.
    pets.NextPet();
    EXPECT_EQ(pets.OwnPetName->InputColor, flag == 0 ? 0xFC00 : pets.PartnerPetName->InputColor);
    pets.NextPet();  // back to money only
  }
}

// For a pet of level 90 the player needs at least 41. The check guards both steps, the offer and
// the final confirmation, so at level 40 neither of them sends anything.
TEST_F(TradeTest, AHighLevelPartnerPetNeedsALevelWithinFifty) {
  for (const uint8_t level : {40, 41}) {
    SCOPED_TRACE(int{level});
    player.Level = level;
    TradeFNpcManage->OpenTrade(kTraderId);
    // The partner's offer is written straight into the manager; the level alone matters here.
    TradeFNpcManage->PartnerOfferReceived = true;
    TradeFNpcManage->PartnerOffer.Level = 90;
    ClearNotices();
    sent.clear();
    h.ClickOn(*pets.ConfirmButton);
    pets.ConfirmPetTrade();
    if (level == 40) {
      EXPECT_EQ(LastNotice(), (TNoticeSeen{"你的等級不足"_b5, 2000}));
      EXPECT_TRUE(sent.empty());
    } else {
      // Both steps pass at 41: first the offer with no money and no pet, then the confirmation.
      EXPECT_EQ(sent, (std::vector<std::string>{"19 0B 00 00 00 00 00", "19 0C 01"}));
    }
    pets.Hide();
  }
}

// The window looks for a fight in its own Step, so no message is needed to end the trade. The
// chosen pet goes back to 0 as well, or the next trade would begin with it.
TEST_F(TradeTest, AFightCancelsThePetTradeOnTheNextFrame) {
  player.PetJoins(kFox);
  player.Pet(1)->PetKey = 1;
  TradeFNpcManage->OpenTrade(kTraderId);
  pets.NextPet();
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 1);
  sent.clear();
  player.InFight = 1;
  pets.Step();
  EXPECT_FALSE(pets.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 0C 02"});
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 0);
}

// Marks, refusals, sending and cancelling in the utensil window. Unlike the item window, it clears
// its marks on a hide, and its cancel button leaves it open.
TEST_F(TradeTest, UtensilMarksAndRefusals) {
  PutInBag(1, kSword, 1);
  PutInBag(2, kCar, 1);
  // The car is refused because its cell is marked as the vehicle in use, which has its own text,
  // different from the one for the sword.
  stores.BagLocks[2].VehicleCell = 1;
  PutInBag(3, kScreen, 1);
  PutInBag(7, kScreen, 1);
  PutInBag(9, kScreen, 1);
  TradeUtensilManage->RevTradeStart(kTraderId);
  utensils.ToggleUtensil(1);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"此物品不得做器具交易"_b5, 2000}));
  utensils.ToggleUtensil(2);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"交通工具使用中，無法執行這個動作"_b5, 2000}));
  for (const int slot : {3, 7, 9}) utensils.ToggleUtensil(slot);
  EXPECT_EQ(TradeUtensilManage->SelectedCount, 3);
  // An empty money box counts as 0 and does not hold the offer back.
  utensils.OwnMoney->SetText("");
  sent.clear();
  h.ClickOn(*utensils.OkButton);
  // Four zero bytes of money, then the marked bag slots 3, 7 and 9.
  EXPECT_EQ(sent, std::vector<std::string>{"19 29 00 00 00 00 03 07 09"});
  EXPECT_FALSE(utensils.OkButton->Visible);
  // The item window holds its trade button back until the partner's offer has come; this window
  // shows it as soon as the own offer is sent.
  EXPECT_TRUE(utensils.TradeButton->Visible) << "before the partner's offer";
  sent.clear();
  h.ClickOn(*utensils.CancelButton);
  EXPECT_EQ(sent, std::vector<std::string>{"19 2A 02"});
  EXPECT_TRUE(utensils.Visible) << "cancel waits for the server's result";
  utensils.Hide();
  EXPECT_EQ(stores.BagLocks[3].LockCode, 0) << "hiding clears the marks";
}

// A trade left open by a dropped connection is forgotten with the client reset: the next
// trade starts empty and nothing was sent for the old one.
TEST_F(TradeTest, TheClientResetForgetsAnOpenTrade) {
  PutInBag(2, kHerb, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[2]);
  h.ClickOn(*items.ConfirmButton);
  // An empty offer from the partner, enough to set PartnerOfferReceived, so that both sides of the
  // trade have something to forget.
  Receive("19 03 00 00 00 00");
  ASSERT_TRUE(TradeManage->PartnerOfferReceived);
  sent.clear();
  // Neither the hide nor ForgetTrades may send a cancel, which is what sets this path apart from
  // CloseTrade.
  items.Hide();
  ForgetTrades();
  EXPECT_TRUE(sent.empty());
  TradeManage->OpenTrade(kTraderId);
  EXPECT_FALSE(TradeManage->OfferSent);
  EXPECT_FALSE(TradeManage->PartnerOfferReceived);
  EXPECT_EQ(TradeManage->OfferedCount(), 0);
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 0);
  // The button returns with the next trade, because OfferSent no longer holds from the old one.
  EXPECT_TRUE(items.ConfirmButton->Visible);
}

TEST_F(TradeTest, ThePetPopUpStaysOnTheScreen) {
  ASSERT_NE(pets.PopInfo, nullptr);
  // 79 zero bytes make a record of full length with nothing filled in, which is enough to lay out
  // the lines.
  pets.PopInfo->SetPet(std::string(79, '\0'), nullptr);
  const int32_t height = pets.PopInfo->Height;
  // The height follows the text, 20 pixels a line and 30 more, so the lowest position allowed
  // depends on the number of lines.
  EXPECT_EQ(height, 20 * static_cast<int32_t>(pets.PopInfo->Lines.size()) + 30);
  // At 790, 590 the pop-up would run off both edges. It is moved back to 800 - 150 and 600 -
  // height, so that it ends exactly at the corner.
  pets.PopInfo->PlaceAt(790, 590);
  EXPECT_EQ(pets.PopInfo->Left, 800 - 150);
  EXPECT_EQ(pets.PopInfo->Top, 600 - height);
  // Where there is room the position asked for is kept as it is.
  pets.PopInfo->PlaceAt(10, 20);
  EXPECT_EQ(pets.PopInfo->Left, 10);
  EXPECT_EQ(pets.PopInfo->Top, 20);
}

}  // namespace
}  // namespace trade_testing

namespace trade_testing {
namespace {

// The partner's VIP mark drawn after its name: the icon 10 pixels after the name (8 a byte)
// and 5 above the box, then one 13-pixel frame of the strip per digit.
TEST_F(TradeTest, TheVipMarkIsDrawnAfterTheName) {
  const uint32_t iconRgb = 0xC02020;
  h.AddSolidPicture("icon_vip_1", 10, 15, iconRgb);
  // Ten frames of 13 pixels make the 130. Frame n, counted from 0, is painted 0x101010 times n +
  // 1, so a single pixel tells which digit was drawn.
  std::vector<uint32_t> strip(130 * 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 130; ++x)
      strip[y * 130 + x] = 0x101010u * static_cast<uint32_t>(x / 13 + 1);
  h.AddPicture("Num_VVip_1", 130, 15, strip);
  // Level 12 takes the icon icon_vip_1 and two different digits, so their order is tested as well.
  Trader().VipLevel = 12;
  TradeManage->OpenTrade(kTraderId);
  h.ClearScreen(0);
  h.Frame();
  const TPoint box = items.PartnerName->GetScreenPos();
  // Six letters of 8 pixels and a gap of 10 put the icon 58 pixels to the right of the box's left
  // edge.
  const int32_t iconX = box.X + 8 * 6 + 10;  // "Trader"
  // The strip begins 5 above the box, and 7 further down is about the middle of its 15 rows.
  const int32_t y = box.Y - 5 + 7;
  EXPECT_EQ(h.Pixel(iconX + 4, y), UIHarness::PixelOf(iconRgb));
  // Digit 1 is frame 0, digit 2 frame 1.
  EXPECT_EQ(h.Pixel(iconX + 10 + 6, y), UIHarness::PixelOf(0x101010));
  // The icon is 10 wide and the first digit 13, so the second digit begins at 23; 6 more lands
  // near the middle of its frame.
  EXPECT_EQ(h.Pixel(iconX + 23 + 6, y), UIHarness::PixelOf(0x202020));
}

TEST_F(TradeTest, ThePartnersMoneyIsDrawnInTheColourOfItsDigits) {
  h.UseRenderedFont();
  TradeManage->OpenTrade(kTraderId);
  const struct {
    // One amount each of four to seven digits, the lengths whose colours differ from the plain
    // 0x0841.
    int32_t money;
    uint16_t colour;
  } cases[] = {{5000, 0x0540}, {50000, 0x001F}, {500000, 0xF81F}, {5000000, 0xF800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    items.ShowPartnerMoney(c.money);
    h.ClearScreen(0);
    h.Frame();
    const TPoint at = items.PartnerMoney->GetScreenPos();
    const TRect box{at.X, at.Y, at.X + items.PartnerMoney->Width,
                    at.Y + items.PartnerMoney->Height};
    // The glyphs cover just part of the box, so the test asks for more than a handful of pixels in
    // the colour and not for an exact count.
    EXPECT_GT(h.CountPixels(box, c.colour), 10);
  }
}

// A character window that holds the bag's cells, never opened: the trade windows mirror it.
class TradeBeforeTheBagTest : public TradeTest {
 protected:
  // Declared before the two members below, which take its address: members are built in the order
  // of their declaration.
  TSe_EquipForm2& bag = h.AddWindow<TSe_EquipForm2>();
  // This global and the next point to the same window under two types, so code that looks for the
  // bag through either of them finds it.
  ScopedGlobal<TSe_EquipForm2*> w6{Se_EquipForm2, &bag};
  ScopedGlobal<TRe_ItemGridForm*> w7{BagWindow, &bag};
};

// The bag window is never shown, so it has had no occasion to fill its cells by opening. The trade
// window must still show the real bag, or the player would offer something other than what the
// cell displays.
TEST_F(TradeBeforeTheBagTest, TheTradeShowsAndOffersTheBagAsItIsNow) {
  PutInBag(4, kHerb, 5);
  ASSERT_FALSE(bag.Visible);
  TradeManage->OpenTrade(kTraderId);
  h.Frame();
  EXPECT_EQ(items.Cells[4]->ItemId, kHerb) << "the bag was never shown, yet the trade shows it";
  EXPECT_EQ(items.Cells[4]->Count, 5);
  h.ClickOn(*items.Cells[4]);
  EXPECT_EQ(TradeManage->OwnOffer[1].ItemId, kHerb) << "the cell clicked is the item offered";
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 5);
  // Cancelling ends the first trade and takes the mark off slot 4, so the slot can be filled anew
  // and the second trade starts without it.
  h.ClickOn(*items.CancelButton);
  // The bag changes between two trades: the second shows it as it is now.
  PutInBag(4, kPotion, 2);
  TradeManage->OpenTrade(kTraderId);
  h.Frame();
  EXPECT_EQ(items.Cells[4]->ItemId, kPotion);
  EXPECT_EQ(items.Cells[4]->Count, 2);
}

// Goes the whole way from the keys to the message, in place of setting the text directly.
TEST_F(TradeTest, MoneyIsTypedIntoTheOwnBoxAndOffered) {
  h.UseRenderedFont();
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.OwnMoney);
  // The box starts with "0", which the Back key removes before the digits are typed.
  h.Key(vk::Back);
  h.Type("1500");
  EXPECT_EQ(items.OwnMoney->Text, "1500");
  sent.clear();
  h.ClickOn(*items.ConfirmButton);
  // 1500 is 0x05DC, low byte first. No item was offered, so no slot follows.
  EXPECT_EQ(sent, std::vector<std::string>{"19 02 DC 05 00 00"});
}

// The editors' default colour is the blit's transparent one: the partner's name and the own
// money's "0" would be drawn as nothing.
TEST_F(TradeTest, TheNamesAndTheOwnMoneyAreDrawnVisibly) {
  h.UseRenderedFont();
  // The utensil window is opened by Show, without a partner. Its partner name would be empty and
  // have no pixels to count, so it is not among the boxes below.
  const std::function<void()> opens[] = {[] { TradeManage->OpenTrade(kTraderId); },
                                         [] { TradeFNpcManage->OpenTrade(kTraderId); },
                                         [this] { utensils.Show(); }};
  const std::vector<TSe_Editor*> boxes[] = {{items.PartnerName, items.OwnMoney},
                                            {pets.PartnerName, pets.OwnName, pets.OwnMoney},
                                            {utensils.OwnName, utensils.OwnMoney}};
  for (size_t w = 0; w < 3; ++w) {
    // All three are switched off first, so that a window left from the pass before cannot cover
    // the one under test. Setting Visible directly sends no cancel.
    for (TSe_GrBasic* window : {static_cast<TSe_GrBasic*>(&items), static_cast<TSe_GrBasic*>(&pets),
                                static_cast<TSe_GrBasic*>(&utensils)})
      window->Visible = false;
    opens[w]();
    h.ClearScreen(0);
    h.Frame();
    for (TSe_Editor* box : boxes[w]) {
      SCOPED_TRACE(testing::Message() << "window " << w << ": " << box->Text);
      // An empty box would fail the pixel count for the wrong reason, so the text is checked
      // first.
      ASSERT_FALSE(box->Text.empty());
      const TPoint at = box->GetScreenPos();
      // 0x0841 is not 0, the value the screen was cleared to, so the pixels counted must come from
      // the text.
      EXPECT_GT(h.CountPixels(Bounds(at.X, at.Y, box->Width, box->Height), 0x0841), 10);
    }
  }
}

// Esc ends a trade as its cancel button does: the server hears it and the bag cells are free.
TEST_F(TradeTest, EscEndsEachTradeAsItsCancelDoes) {
  PutInBag(2, kHerb, 1);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[2]);
  ASSERT_EQ(stores.BagLocks[2].LockCode, 2);
  sent.clear();
  // CloseTopWindow is called directly, without a key press. Here it must do more than hide: the
  // item trade sends its cancel, and the mark on the bag cell goes.
  h.ui.CloseTopWindow();
  EXPECT_FALSE(items.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"});
  EXPECT_EQ(stores.BagLocks[2].LockCode, 0);
  EXPECT_EQ(TradeManage->OwnOffer[1].Count, 0);

  TradeFNpcManage->OpenTrade(kTraderId);
  sent.clear();
  h.ui.CloseTopWindow();
  EXPECT_FALSE(pets.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 0C 02"});

  PutInBag(3, kScreen, 1);
  // Opened by Show alone, so the cancel must be sent and the mark cleared even though no start
  // message came before.
  utensils.Show();
  h.ClickOn(*utensils.Cells[3]);
  ASSERT_EQ(stores.BagLocks[3].LockCode, 2);
  sent.clear();
  h.ui.CloseTopWindow();
  // The cancel button keeps this window open until the result comes, but closing it as the top
  // window hides it at once.
  EXPECT_FALSE(utensils.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"19 2A 02"});
  EXPECT_EQ(stores.BagLocks[3].LockCode, 0);
}

// The pop-up over a trade cell reads that cell's item (inlay, content, used amount), not the
// bag slot whose number the cell has, even when that slot holds the same item.
TEST_F(TradeTest, ThePopUpOverATradeCellDescribesItsOwnItem) {
  InstallTradeSlotRecords();
  TItemAttributes bagOne;
  bagOne.Attr8 = kHerb;
  bagOne.Attr15 = kHerb;
  bagOne.Attr6 = 7;
  // The same item id as the offered one, so a comparison of ids could not tell the wrong slot from
  // the right one.
  stores.Bag[1].SetItem(kSword, 1, bagOne);
  TItemAttributes offered;
  offered.Attr8 = kBlock;
  offered.Attr15 = kChest;
  offered.Attr6 = 300;
  stores.Bag[4].SetItem(kSword, 1, offered);
  TradeManage->OpenTrade(kTraderId);
  h.ClickOn(*items.Cells[4]);
  TItemAttributes partners;
  partners.Attr8 = kPotion;
  // Attr15 stays unset for the partner's sword, so its content is expected to be 0.
  partners.Attr6 = 12;
  TradeManage->PartnerOffer[1].SetItem(kSword, 1, partners);
  // The utensil trade's partner utensil: its own record's used amount.
  TradeUtensilManage->RevPartnerOffer(0, {{kScreen, 55, 0, 0}});
  // The managers were changed without a click on these cells; a frame brings the new items into
  // the windows before the cells are read.
  h.Frame();
  const struct {
    TCY_EquipImage* cell;
    uint16_t inlay;
    uint16_t content;
    int64_t used;
  } cases[] = {{items.OwnImages[1], kBlock, kChest, 300},
               {items.PartnerImages[1], kPotion, 0, 12},
               {utensils.PartnerImages[1], 0, 0, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell->Name);
    // An empty cell has no item to describe, so the fields are compared only if the cell was
    // filled.
    ASSERT_NE(c.cell->ItemId, 0);
    const TPopIcon icon = TSe_PopInfoForm::IconFields(*c.cell);
    EXPECT_EQ(icon.Inlay, c.inlay);
    EXPECT_EQ(icon.Content, c.content);
    EXPECT_EQ(icon.Used, c.used);
  }
  // The hook is global and was set for this test; it is taken out so that later tests do not use
  // it.
  HudNeighbours.WindowSlotRecord = nullptr;
}

// The first click selects the cell and the second releases it. The screen is cleared to 0, so the
// veil shows as a change in all of the cell's pixels: none stay 0 while it is selected, and all of
// them do once it is released.
TEST_F(TradeTest, TheOlderWindowsCellsAreSelectedByAClickAndVeiledInRed) {
  TCY_TradeMenu older;
  TCY_TradeImage& cell = *older.Cells[7];
  const TPoint at = cell.GetScreenPos();
  const TRect box = Bounds(at.X, at.Y, cell.Width, cell.Height);
  const int64_t all = int64_t{cell.Width} * cell.Height;
  for (const bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    cell.Click();
    EXPECT_EQ(cell.Selected, selected);
    h.ClearScreen(0);
    // The cell is drawn alone, without its window, so nothing else can colour the pixels counted.
    cell.Draw();
    EXPECT_EQ(h.CountPixels(box, 0), selected ? 0 : all);
  }
  // Clicking and drawing a cell must not bring the window itself up.
  EXPECT_FALSE(older.Visible);
}

}  // namespace
}  // namespace trade_testing
