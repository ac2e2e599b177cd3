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

TEST_F(TradeManagerTest, RequestsCarryTheirFieldsAndNothingElse) {
  PutInBag(15, kHerb, 1);
  PutInBag(1, kPotion, 1);
  struct TCase {
    const char* name;
    std::function<void(TradeManagerTest&)> act;
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      {"item trade",
       [](TradeManagerTest& t) {
         TradeManage->TargetId = kTraderId;
         t.connect.SedMessage(25, 1, 0);
       },
       {"19 01 E8 03 00 00"}},
      {"pet trade",
       [](TradeManagerTest& t) {
         TradeFNpcManage->TargetId = kTraderId;
         t.connect.SedMessage(25, 10, 0);
       },
       {"19 0A E8 03 00 00"}},
      {"utensil trade",
       [](TradeManagerTest& t) {
         TradeUtensilManage->TargetId = kTraderId;
         t.connect.SedMessage(25, 40, 0);
       },
       {"19 28 E8 03 00 00"}},
      {"the herb, then a potion, with 1,500 gold",
       [](TradeManagerTest&) {
         TradeManage->OpenTrade(kTraderId);
         TradeManage->OfferFromBag(15);
         TradeManage->OfferFromBag(1);
         TradeManage->ConfirmOffer(1500);
       },
       {"19 02 DC 05 00 00 0F 01"}},
      {"no money and no item",
       [](TradeManagerTest&) {
         TradeManage->OpenTrade(kTraderId);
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
    sent.clear();
    c.act(*this);
    EXPECT_EQ(sent, c.expected);
    TradeManage->CloseTrade();
    TradeUtensilManage->ClearSelection();
  }
}

// What a click on the trader shows and sends, by the trade kind and the state around it.
TEST_F(TradeManagerTest, StartChecksRunInTheirOrderForEachKind) {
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
       [](TradeManagerTest&, TPlayers&) { MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; }; },
       {},
       {"19 03 02"}},
      {"a mini-game cancels the pet trade",
       TTradeKind::kPets,
       [](TradeManagerTest&, TPlayers&) { MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; }; },
       {},
       {"19 0C 02"}},
      {"a mini-game cancels the utensil trade",
       TTradeKind::kUtensils,
       [](TradeManagerTest&, TPlayers&) { MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; }; },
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
    form.MouseMode = c.kind == TTradeKind::kItems  ? kItemTradeCursor
                     : c.kind == TTradeKind::kPets ? kPetTradeCursor
                                                   : kUtensilTradeCursor;
    c.set(*this, trader);
    TradeManage->RequestTrade(trader);
    TradeFNpcManage->RequestTrade(trader);
    TradeUtensilManage->RequestTrade(trader);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent, c.request);
  }
}

TEST_F(TradeManagerTest, TheTargetIdIsKeptUntilTheLastCheck) {
  form.MouseMode = kItemTradeCursor;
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

TEST_F(TradeManagerTest, AClickInATradeModeReachesOnlyItsOwnKind) {
  InstallTrade();
  form.MouseMode = kPetTradeCursor;
  for (const TClickTool tool :
       {TClickTool::kTrade, TClickTool::kPetTrade, TClickTool::kUtensilTrade})
    TellClickTool(tool, static_cast<THuman&>(Trader()));
  EXPECT_EQ(sent, std::vector<std::string>{"19 0A E8 03 00 00"});
  FigureNeighbours = {};
  ClearCreationEntries();
  ClearLoaderMakers();
  FlowSteps.Clear();
}

}  // namespace
}  // namespace trade_testing
