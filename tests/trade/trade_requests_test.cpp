// The trade requests byte for byte, and the start checks a click on a figure runs in the three
// trade cursor modes: the managers alone, no trade window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

// Each row runs one action on the managers and compares the whole list of messages, so an extra
// message fails as surely as a wrong byte.
TEST_F(TradeManagerTest, RequestsCarryTheirFieldsAndNothingElse) {
  // Bag slot 15 is sent as 0F. Two slots far apart show that the request carries slot numbers in
  // the order they were offered, not in the order of the bag.
  PutInBag(15, kHerb, 1);
  PutInBag(1, kPotion, 1);
  struct TCase {
    const char* name;
    std::function<void(TradeManagerTest&)> act;
    std::vector<std::string> expected;
  };
  // The first three rows send through the connection with only a target id set; the others go
  // through the managers' own methods.
  const TCase cases[] = {
      {"item trade",
       [](TradeManagerTest& t) {
         TradeManage->TargetId = kTraderId;
         // 25 is 0x19, the first byte of all trade messages, and 1 is the second. The id is not
         // passed in: it is read from TargetId, which must therefore be set before the call.
         t.connect.SedMessage(25, 1, 0);
       },
       {"19 01 E8 03 00 00"}},
      {"pet trade",
       [](TradeManagerTest& t) {
         TradeFNpcManage->TargetId = kTraderId;
         // 10 is sent as 0A, and the id comes from the pet manager's TargetId, not from the item
         // manager's.
         t.connect.SedMessage(25, 10, 0);
       },
       {"19 0A E8 03 00 00"}},
      {"utensil trade",
       [](TradeManagerTest& t) {
         TradeUtensilManage->TargetId = kTraderId;
         // 40 is sent as 28, with the utensil manager's own TargetId.
         t.connect.SedMessage(25, 40, 0);
       },
       {"19 28 E8 03 00 00"}},
      {"the herb, then a potion, with 1,500 gold",
       [](TradeManagerTest&) {
         // 1500 is 0x05DC, sent as DC 05 00 00. The herb's slot 0F and the potion's slot 01
         // follow, with no count in front, so the length of the message tells how many items there
         // are.
         TradeManage->OpenTrade(kTraderId);
         TradeManage->OfferFromBag(15);
         TradeManage->OfferFromBag(1);
         TradeManage->ConfirmOffer(1500);
       },
       {"19 02 DC 05 00 00 0F 01"}},
      {"no money and no item",
       [](TradeManagerTest&) {
         TradeManage->OpenTrade(kTraderId);
         // With nothing offered the request ends after the four money bytes.
         TradeManage->ConfirmOffer(0);
       },
       {"19 02 00 00 00 00"}},
      {"confirm the item trade",
       [](TradeManagerTest&) {
         TradeManage->OpenTrade(kTraderId);
         TradeManage->ConfirmTrade();
       },
       {"19 03 01"}},
      {"cancel the item trade", [](TradeManagerTest&) { TradeManage->CloseTrade(); }, {"19 03 02"}},
      {"money only for a pet",
       [](TradeManagerTest&) {
         TradeFNpcManage->OpenTrade(kTraderId);
         // A pet offer has a fixed length: four money bytes and one for the pet's slot, which is 0
         // when money alone is offered.
         TradeFNpcManage->ConfirmOffer(0);
       },
       {"19 0B 00 00 00 00 00"}},
      {"confirm the pet trade",
       [](TradeManagerTest&) {
         TradeFNpcManage->OpenTrade(kTraderId);
         TradeFNpcManage->ConfirmTrade();
       },
       {"19 0C 01"}},
      {"100 gold and the utensil in slot 3",
       [](TradeManagerTest& t) {
         // 100 is 0x64. The utensil is marked by its bag slot, and that 3 is the last byte sent.
         t.PutInBag(3, kScreen, 1);
         TradeUtensilManage->RevTradeStart(kTraderId);
         TradeUtensilManage->ToggleUtensil(3);
         TradeUtensilManage->ConfirmOffer(100);
       },
       {"19 29 64 00 00 00 03"}},
      {"cancel the utensil trade",
       [](TradeManagerTest&) { TradeUtensilManage->CancelTrade(); },
       {"19 2A 02"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the cancel that CloseTrade sent at the end of the row before.
    sent.clear();
    c.act(*this);
    EXPECT_EQ(sent, c.expected);
    // The bag marks and the sent offer live in managers shared by all the rows. Left alone, the
    // herb in slot 15 would stay marked and could not be offered again.
    TradeManage->CloseTrade();
    TradeUtensilManage->ClearSelection();
  }
}

// The own item offer: each item takes the first block of the 5 x 4 grid that fits and marks
// its bag cell; once the offer is sent nothing is taken back; the close empties it all.
TEST_F(TradeManagerTest, TheOwnItemOfferTakesItsCellsAndItsBagMarks) {
  // The grid is five cells wide, so an item one wide and two high placed at cell 1 also covers
  // cell 6, straight below it.
  PutInBag(1, kBlock, 1);  // 1 x 2
  PutInBag(2, kHerb, 4);
  std::vector<TTradeChange> heard;
  // Added before the trade opens, so that kOpened is heard as well.
  TradeManage->Changed.Add([&heard](TTradeChange change) { heard.push_back(change); }, "test");
  TradeManage->OpenTrade(kTraderId);
  EXPECT_TRUE(TradeManage->Open);
  EXPECT_EQ(TradeManage->PartnerName, "Trader");
  ASSERT_TRUE(TradeManage->OfferFromBag(1));
  ASSERT_TRUE(TradeManage->OfferFromBag(2));
  EXPECT_FALSE(TradeManage->OfferFromBag(2)) << "a marked cell is offered once";
  EXPECT_EQ(TradeManage->OwnCells[1], 1);
  EXPECT_EQ(TradeManage->OwnCells[6], 1) << "the block's second row";
  // A taken cell holds the number of the first cell of its item, which is how cell 6 leads back to
  // item 1. The herb goes to cell 2, the next one free.
  EXPECT_EQ(TradeManage->OwnCells[2], 2);
  // OwnOfferSlots maps a grid cell to the bag slot it came from. Both numbers happen to be 2 here.
  EXPECT_EQ(TradeManage->OwnOfferSlots[2], 2);
  EXPECT_EQ(TradeManage->OwnOffer[2].Count, 4);
  EXPECT_EQ(stores.BagLocks[2].LockCode, kTradeBagMark);

  TradeManage->TakeBack(6);
  EXPECT_EQ(TradeManage->OfferedCount(), 1) << "any cell of a block takes the whole item back";
  EXPECT_EQ(TradeManage->OwnCells[1], 0);
  EXPECT_EQ(stores.BagLocks[1].LockCode, 0);

  sent.clear();
  // One coin more than the player has is refused, with a notice and no message. The exact sum
  // passes, so the limit includes it.
  EXPECT_FALSE(TradeManage->ConfirmOffer(player.Money + 1));
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"身上金錢不足夠"_b5, 1200}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(TradeManage->ConfirmOffer(player.Money));
  // A second mark, beside the lock, tells that the offer with this cell has been sent.
  EXPECT_EQ(stores.BagLocks[2].Busy[kTradeSentMark], kTradeSentValue);
  TradeManage->TakeBack(2);
  EXPECT_EQ(TradeManage->OfferedCount(), 1) << "nothing is taken back once the offer is sent";

  // Closing has to undo both marks; a cell that kept either of them would stay unusable after the
  // trade.
  TradeManage->CloseTrade();
  EXPECT_FALSE(TradeManage->Open);
  EXPECT_EQ(TradeManage->OfferedCount(), 0);
  EXPECT_EQ(TradeManage->OwnOffer[2].Count, 0);
  EXPECT_EQ(stores.BagLocks[2].LockCode, 0);
  EXPECT_EQ(stores.BagLocks[2].Busy[kTradeSentMark], 0);
  using C = TTradeChange;
  // The four kState entries are the two items offered, the one taken back and the offer sent. The
  // second try on slot 2, the sum that was too high and the late TakeBack change nothing and tell
  // nothing.
  EXPECT_EQ(heard,
            (std::vector<C>{C::kOpened, C::kState, C::kState, C::kState, C::kState, C::kClosed}));
}

// The server's item messages reach the manager with no window: the start, the partner's
// offer, and the result, whose code 3 reads whether the trade was still open.
TEST_F(TradeManagerTest, TheItemMessagesChangeTheManagerAlone) {
  Receive("19 01 E8 03 00 00");
  EXPECT_TRUE(TradeManage->Open);
  // C8 is 200. An offer of money with no items behind it is complete and counts as received.
  Receive("19 03 C8 00 00 00");
  EXPECT_EQ(TradeManage->PartnerMoney, 200);
  EXPECT_TRUE(TradeManage->PartnerOfferReceived);
  sent.clear();
  // The trade is open for this first code 3, so the partner is named. The message repeated below
  // finds it closed and gets the shorter text, which means the state must be read before the close
  // resets it.
  Receive("19 02 03");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方取消交易"_b5, 3000}));
  EXPECT_EQ(sent, std::vector<std::string>{"19 03 02"}) << "the result ends with a cancel";
  EXPECT_FALSE(TradeManage->Open);
  EXPECT_FALSE(TradeManage->PartnerOfferReceived);
  EXPECT_EQ(TradeManage->PartnerMoney, 0);
  Receive("19 02 03");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"取消交易"_b5, 3000}));
}

// The arrows walk the pets carried and back to money only; the partner's offer decides
// whether the player's level suffices; the result ends the trade without a word.
TEST_F(TradeManagerTest, ThePetTradeKeepsTheChosenPetAndThePartnersOffer) {
  // Carries one pet, with its key set, so the walk has two stops: slot 1 and slot 0, which means
  // money only.
  player.PetJoins(kFox);
  player.Pet(1)->PetKey = 1;
  TradeFNpcManage->OpenTrade(kTraderId);
  ASSERT_TRUE(TradeFNpcManage->Open);
  EXPECT_TRUE(TradeFNpcManage->NextPet());
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 1);
  TradeFNpcManage->NextPet();
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 0) << "past the last pet: money only";
  // From money only, going back leads to the last pet, so the walk is a ring in both directions.
  TradeFNpcManage->PrevPet();
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 1);
  sent.clear();
  ASSERT_TRUE(TradeFNpcManage->ConfirmOffer(250));
  // 250 is FA, and the last byte is the slot of the chosen pet.
  EXPECT_EQ(sent, std::vector<std::string>{"19 0B FA 00 00 00 01"});
  // The server has been told slot 1. A choice that still moved would show the player another pet
  // than the one being traded.
  EXPECT_FALSE(TradeFNpcManage->NextPet()) << "the offer sent keeps its pet";
  EXPECT_EQ(TradeFNpcManage->OwnPetSlot, 1);

  TPetOffer offer;
  offer.Level = 90;
  offer.Friendliness = 7;
  // The record starts as zeros of the full length, so that bytes 37 and 76 exist before they are
  // read or written.
  offer.Record = std::string(kPetRecordBytes, '\0');
  offer.Record[76] = 2;
  TradeFNpcManage->RevPartnerOffer(offer);
  EXPECT_TRUE(TradeFNpcManage->PartnerOfferReceived);
  EXPECT_EQ(TradeFNpcManage->PartnerOffer.Record[37], 7) << "the record carries the friendliness";
  EXPECT_EQ(TradeFNpcManage->PartnerCage(), 2);
  // The partner's pet has level 90. A player of level 40 is 50 below it and is refused; 41 is 49
  // below and passes.
  for (const uint8_t level : {40, 41}) {
    player.Level = level;
    EXPECT_EQ(TradeFNpcManage->LevelTooLow(), level == 40) << int{level};
  }
  sent.clear();
  // Unlike the item result, this one closes the trade without sending a cancel.
  Receive("19 0B 04");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"雙方交易完成"_b5, 3000}));
  EXPECT_FALSE(TradeFNpcManage->Open);
  EXPECT_FALSE(TradeFNpcManage->PartnerOfferReceived);
  EXPECT_TRUE(sent.empty());
}

// The utensil trade begins afresh with each start, keeps the marked cells and places the
// partner's utensils until one does not fit.
TEST_F(TradeManagerTest, TheUtensilTradeKeepsItsMarksAndThePartnersUtensils) {
  // Covers one whole trade and the start of the next: marks, the partner's offer, the result, then
  // a start that must find nothing left over.
  PutInBag(3, kScreen, 1);
  PutInBag(4, kScreen, 1);
  Receive("19 28 E8 03 00 00");
  EXPECT_TRUE(TradeUtensilManage->Open);
  EXPECT_EQ(TradeUtensilManage->PartnerName, "Trader");
  // Slot 4 is pressed twice, so slot 3 alone remains marked and counted.
  for (const int slot : {3, 4, 4}) TradeUtensilManage->ToggleUtensil(slot);
  EXPECT_EQ(TradeUtensilManage->SelectedCount, 1);
  EXPECT_EQ(stores.BagLocks[3].LockCode, kTradeBagMark);
  EXPECT_EQ(stores.BagLocks[4].LockCode, 0) << "a second press takes the mark";
  // 12,345 gold, a screen, a wall that finds no room beside it, a screen.
  const std::string screen = " 41 9C 09 00 00 00 03 00 01";
  // 39 30 00 00 is 0x3039, or 12345.
  Receive("19 29 39 30 00 00" + screen + " 42 9C 09 00 00 00 03 00 01" + screen);
  EXPECT_EQ(TradeUtensilManage->PartnerMoney, 12345);
  EXPECT_EQ(TradeUtensilManage->PartnerRecords[1].ItemId, kScreen);
  EXPECT_EQ(TradeUtensilManage->PartnerRecords[1].Attr4, 9u);
  EXPECT_EQ(TradeUtensilManage->PartnerGrid.At(2).ItemId, 0) << "reading stops at the wall";
  Receive("19 2A 07");
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"取消交易"_b5, 3000}));
  EXPECT_FALSE(TradeUtensilManage->Open);
  // Id 9 is not in the scene. The trade opens with no name, and it must also have dropped the
  // marks and the partner's records of the trade before.
  Receive("19 28 09 00 00 00");
  EXPECT_TRUE(TradeUtensilManage->Open) << "a start without a partner in the scene";
  EXPECT_EQ(TradeUtensilManage->PartnerName, "");
  EXPECT_EQ(TradeUtensilManage->PartnerRecords[1].ItemId, 0);
  EXPECT_EQ(TradeUtensilManage->SelectedCount, 0);
}

// A second start while the utensil trade is open begins it afresh: no cell stays marked
// without being counted, so every cell can be marked and offered again.
TEST_F(TradeManagerTest, ASecondUtensilStartTakesTheMarksWithTheCount) {
  // No result comes between the two starts, so the second start has to clear the bag marks itself
  // and not just the count.
  PutInBag(3, kScreen, 1);
  PutInBag(4, kScreen, 1);
  Receive("19 28 E8 03 00 00");
  for (const int slot : {3, 4}) TradeUtensilManage->ToggleUtensil(slot);
  ASSERT_EQ(TradeUtensilManage->SelectedCount, 2);
  Receive("19 28 E8 03 00 00");
  EXPECT_EQ(TradeUtensilManage->SelectedCount, 0);
  EXPECT_EQ(stores.BagLocks[3].LockCode, 0);
  EXPECT_EQ(stores.BagLocks[4].LockCode, 0);
  // ToggleUtensil goes by the mark in the bag. Had slot 4 kept its mark, this press would remove
  // it and the offer would go out without a utensil.
  TradeUtensilManage->ToggleUtensil(4);
  sent.clear();
  ASSERT_TRUE(TradeUtensilManage->ConfirmOffer(0));
  EXPECT_EQ(sent, std::vector<std::string>{"19 29 00 00 00 00 04"})
      << "the one cell marked after the start";
}

// What a click on the trader shows and sends, by the trade kind and the state around it.
TEST_F(TradeManagerTest, StartChecksRunInTheirOrderForEachKind) {
  // A row holds the one change it makes to an otherwise valid click, then the notice and the
  // messages expected. An empty notice with an empty list means that the click does nothing at
  // all.
  struct TCase {
    const char* name;
    TTradeKind kind;
    std::function<void(TradeManagerTest&, TPlayers&)> set;
    TNoticeSeen notice;
    std::vector<std::string> request;
  };
  const auto none = [](TradeManagerTest&, TPlayers&) {};
  const std::string fishing = "對方釣魚中"_b5;
  const std::string stall = "擺攤中，取消動作"_b5;
  const std::string theirStall = "對方擺攤中，取消動作"_b5;
  const std::string gathering = "對方自動採集中"_b5;
  const std::string cupid = "不能和邱比特交易"_b5;
  // The last three rows set two obstacles at once to show which is told first: fishing comes
  // before a stall, items look at the stall before gathering, and utensils do it the other way
  // round. With switch 6 off, the item trade shows a notice and closes, while the other two cancel
  // in silence.
  const TCase cases[] = {
      {"item trade", TTradeKind::kItems, none, {}, {"19 01 E8 03 00 00"}},
      {"pet trade", TTradeKind::kPets, none, {}, {"19 0A E8 03 00 00"}},
      {"utensil trade", TTradeKind::kUtensils, none, {}, {"19 28 E8 03 00 00"}},
      {"another cursor mode",
       TTradeKind::kItems,
       [](TradeManagerTest& t, TPlayers&) { t.form.MouseMode = 0; },
       {},
       {}},
      {"scene 10079",
       TTradeKind::kItems,
       [](TradeManagerTest& t, TPlayers&) { t.player.SceneId = 10079; },
       {"本場景無法進行交易"_b5, 1200},
       {}},
      {"scene 10095 for utensils",
       TTradeKind::kUtensils,
       [](TradeManagerTest& t, TPlayers&) { t.player.SceneId = 10095; },
       {"本場景無法進行交易"_b5, 1200},
       {}},
      {"a mini-game closes the item trade",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers&) {
         // Any answer but an empty hook would be needed from the test here; 3 stands for a running
         // mini-game, which makes the item trade send its cancel and show no notice.
         MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
       },
       {},
       {"19 03 02"}},
      {"a mini-game cancels the pet trade",
       TTradeKind::kPets,
       [](TradeManagerTest&, TPlayers&) {
         MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
       },
       {},
       {"19 0C 02"}},
      {"a mini-game cancels the utensil trade",
       TTradeKind::kUtensils,
       [](TradeManagerTest&, TPlayers&) {
         MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
       },
       {},
       {"19 2A 02"}},
      {"switch off: item trade tells and closes",
       TTradeKind::kItems,
       [](TradeManagerTest& t, TPlayers&) { t.system.SetSwitch(6, 2); },
       {"交易開關關閉，無法交易"_b5, 2000},
       {"19 03 02"}},
      {"switch off: pet trade cancels silently",
       TTradeKind::kPets,
       [](TradeManagerTest& t, TPlayers&) { t.system.SetSwitch(6, 2); },
       {},
       {"19 0C 02"}},
      {"switch off: utensil trade cancels silently",
       TTradeKind::kUtensils,
       [](TradeManagerTest& t, TPlayers&) { t.system.SetSwitch(6, 2); },
       {},
       {"19 2A 02"}},
      {"fishing",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers& p) { p.FishingFlag = 1; },
       {fishing, 2000},
       {}},
      {"own pet stall",
       TTradeKind::kItems,
       [](TradeManagerTest& t, TPlayers&) { t.player.PetStall = 1; },
       {stall, 2000},
       {}},
      {"the target's stall",
       TTradeKind::kPets,
       [](TradeManagerTest&, TPlayers& p) { p.UtensilStall = 1; },
       {theirStall, 2000},
       {}},
      {"gathering",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers& p) { p.AutoGather = 1; },
       {gathering, 2000},
       {}},
      {"busy",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers&) {
         // Makes all figures busy, the trader among them. The loop empties the hook again before
         // the next row.
         FightNeighbours.FigureBusy = [](const THuman&) { return true; };
       },
       {"對方忙碌中，無法執行此項動作"_b5, 1500},
       {}},
      {"watching a battle",
       TTradeKind::kPets,
       [](TradeManagerTest&, TPlayers& p) { p.InFight = 4; },
       {"對方在觀戰中,無法交易"_b5, 1500},
       {}},
      {"level 24",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers& p) { p.Level = 24; },
       {"該玩家等級未滿25級！"_b5, 1500},
       {}},
      {"level 25",
       TTradeKind::kUtensils,
       [](TradeManagerTest&, TPlayers& p) { p.Level = 25; },
       {},
       {"19 28 E8 03 00 00"}},
      {"fishing is told before the stall",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers& p) {
         p.FishingFlag = 1;
         p.ItemStall = 1;
       },
       {fishing, 2000},
       {}},
      {"items: the stall before gathering",
       TTradeKind::kItems,
       [](TradeManagerTest&, TPlayers& p) {
         p.AutoGather = 1;
         p.ItemStall = 1;
       },
       {theirStall, 2000},
       {}},
      {"utensils: gathering before the stall",
       TTradeKind::kUtensils,
       [](TradeManagerTest&, TPlayers& p) {
         p.AutoGather = 1;
         p.ItemStall = 1;
       },
       {gathering, 2000},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    ClearNotices();
    // Each row begins from a state in which a trade would start: no hooks, switch 6 at 1, an
    // ordinary scene, no stalls and a trader of level 30, above the limit of 25. Without this a
    // row would inherit the obstacle of the one before.
    ItemNeighbours = {};
    MiniGameNeighbours = {};
    FightNeighbours = {};
    system.SetSwitch(6, 1);
    player.SceneId = 10501;
    player.ItemStall = player.PetStall = player.UtensilStall = 0;
    TPlayers& trader = Trader();
    trader.FishingFlag = 0;
    trader.ItemStall = trader.PetStall = trader.UtensilStall = 0;
    trader.AutoGather = 0;
    trader.InFight = 0;
    trader.Level = 30;
    // Each kind acts in its own cursor mode, so the mode is chosen from the row's kind.
    form.MouseMode = c.kind == TTradeKind::kItems  ? kItemTradeCursor
                     : c.kind == TTradeKind::kPets ? kPetTradeCursor
                                                   : kUtensilTradeCursor;
    // Runs after the resets, so that a row can override any of them, the cursor mode included.
    c.set(*this, trader);
    // All three managers get the same click. The two whose mode is not set must stay silent, so
    // each row also checks that no other kind answers.
    TradeManage->RequestTrade(trader);
    TradeFNpcManage->RequestTrade(trader);
    TradeUtensilManage->RequestTrade(trader);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent, c.request);
  }
}

// TargetId is written late in the checks: an early refusal leaves the old id, while the refusal of
// a game master comes after the new one is stored.
TEST_F(TradeManagerTest, TheTargetIdIsKeptUntilTheLastCheck) {
  form.MouseMode = kItemTradeCursor;
  // An id that belongs to neither figure of the test, so a changed value is easy to tell.
  TradeManage->TargetId = 77;
  Trader().Level = 24;
  TradeManage->RequestTrade(Trader());
  EXPECT_EQ(TradeManage->TargetId, 77) << "a refusal before the last check keeps the old id";
  // Ids 100..150 and 151..400 are game masters.
  for (const int32_t gm : {120, 200}) {
    TPlayers& master = SceneFigure(gm);
    master.Level = 60;
    sent.clear();
    ClearNotices();
    TradeManage->RequestTrade(master);
    EXPECT_EQ(TradeManage->TargetId, gm);
    EXPECT_EQ(LastNotice(), (TNoticeSeen{"不能和邱比特交易"_b5, 1200}));
    EXPECT_TRUE(sent.empty());
  }
}

// Goes through the installed click hooks and not through the managers directly. All three tools
// are told of the click, and the cursor mode lets the pet trade alone send its request.
TEST_F(TradeManagerTest, AClickInATradeModeReachesOnlyItsOwnKind) {
  InstallTrade();
  form.MouseMode = kPetTradeCursor;
  for (const TClickTool tool :
       {TClickTool::kTrade, TClickTool::kPetTrade, TClickTool::kUtensilTrade})
    TellClickTool(tool, static_cast<THuman&>(Trader()));
  EXPECT_EQ(sent, std::vector<std::string>{"19 0A E8 03 00 00"});
  // InstallTrade leaves its entries in globals that outlive this test, so they are emptied here,
  // or later tests would run with them.
  FigureNeighbours = {};
  ClearCreationEntries();
  ClearLoaderMakers();
  FlowSteps.Clear();
}

}  // namespace
}  // namespace trade_testing
