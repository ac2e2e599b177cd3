// The business menu's rule lists, the throw-money box and the stall notices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "guild/CastleManage.h"
#include "hud/HudNeighbours.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/RE_ItemStallForm.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"
#include "trade_fixture.h"
#include "world/AC_SceneData.h"

namespace trade_testing {
namespace {

// The menu is shown and the online time met at the start, so a test only has to set the rule it
// wants broken. Member order matters: w6 and w7 take the addresses of menu and box, so these come
// first.
class BusinessTest : public TradeTest {
 public:
  BusinessTest() {
    player.OnlineTimeEnough = true;
    menu.Show();
  }
  // HudNeighbours is global; without this the lock hook of LockAll would still answer in the next
  // test.
  ~BusinessTest() override { HudNeighbours = {}; }

  void LockAll() {
    HudNeighbours.TradeLockLoaded = [] { return true; };
    player.TradeLockSet = 1;
    player.TradeLockActions.fill(1);
  }

  TCY_MoneyMenu& menu = h.AddWindow<TCY_MoneyMenu>();
  TCY_ThrowMoenyMenu& box = h.AddWindow<TCY_ThrowMoenyMenu>();
  ScopedGlobal<TCY_MoneyMenu*> w6{CY_MoneyMenu, &menu};
  ScopedGlobal<TCY_ThrowMoenyMenu*> w7{CY_ThrowMoenyMenu, &box};
};

// One row of a rule table. set changes a player who meets the rules, and notice is the refusal
// expected then. Where set breaks two rules at once, the notice shows which one is asked first.
struct TRuleCase {
  const char* name;
  std::function<void(BusinessTest&)> set;
  TNoticeSeen notice;  // empty: the action goes through
};

TEST_F(BusinessTest, TheTradeButtonsRulesInTheirOrder) {
  const TRuleCase cases[] = {
      {"the safety lock",
       [](BusinessTest& t) { t.LockAll(); },
       {"請先解開安全鎖才可交易"_b5, 2000}},
      {"level 24 before the online time",
       [](BusinessTest& t) {
         // Two rules broken at once: level 24 misses the required 25 and the online time is short.
         // The level notice must win, which fixes the order of the two checks.
         t.player.Level = 24;
         t.player.OnlineTimeEnough = false;
       },
       {"此功能需玩家LV25才開放！"_b5, 2000}},
      {"online time",
       [](BusinessTest& t) { t.player.OnlineTimeEnough = false; },
       {"玩家上線時間不足，功能暫不開放"_b5, 2000}},
      {"team fight scene",
       [](BusinessTest& t) { t.player.SceneId = 12064; },
       {"團P場，不可交易"_b5, 2000}},
      {"the other team fight scene",
       [](BusinessTest& t) { t.player.SceneId = 11073; },
       {"團P場，不可交易"_b5, 2000}},
      {"siege", [](BusinessTest& t) { t.player.SceneId = 10065; }, {"攻城戰場景不可交易"_b5, 2000}},
      {"restricted",
       [](BusinessTest& t) { t.player.SceneId = 10079; },
       {"本場景無法使用此功能"_b5, 1200}},
      {"PK field",
       [](BusinessTest& t) { t.player.SceneId = 10096; },
       {"本場景無法使用此功能"_b5, 1200}},
      {"closed land",
       [](BusinessTest& t) { t.player.SceneId = 10701; },
       {"在此地本功能暫時無法使用"_b5, 1200}},
      {"a pet stall",
       [](BusinessTest& t) { t.player.PetStall = 1; },
       {"擺攤中，取消動作"_b5, 2000}},
      {"a utensil stall",
       [](BusinessTest& t) { t.player.UtensilStall = 1; },
       {"擺攤中，取消動作"_b5, 2000}},
      {"all clear", [](BusinessTest&) {}, {}},
  };
  const struct {
    TTradeKind kind;
    uint8_t cursor;
  } kinds[] = {{TTradeKind::kItems, 9}, {TTradeKind::kPets, 10}, {TTradeKind::kUtensils, 19}};
  // The 12 cases run for all three kinds of trade. The refusals are the same for each; only the
  // mouse mode of a trade that goes through differs.
  for (const auto& k : kinds) {
    for (const TRuleCase& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(int{k.cursor});
      // The fixture lives through the whole loop, so each case starts by undoing the last one.
      // Scene 10501 and level 40 break no rule, as the final case shows.
      player.Level = 40;
      player.OnlineTimeEnough = true;
      player.SceneId = 10501;
      player.PetStall = player.UtensilStall = 0;
      player.TradeLockSet = 0;
      HudNeighbours = {};
      // A case that went through left its cursor set and the menu hidden; both are put back, or
      // the checks below would read the earlier result.
      form.SetupMouse(0);
      menu.Show();
      c.set(*this);
      ClearNotices();
      menu.TradeClick(k.kind);
      EXPECT_EQ(LastNotice(), c.notice);
      // An empty expected text marks the case as allowed: items must then set mouse mode 9 and
      // close the menu, while a refusal leaves mode 0 and the menu open.
      const bool through = c.notice.Text.empty();
      EXPECT_EQ(form.MouseMode, through ? k.cursor : 0);
      EXPECT_EQ(menu.Visible, !through);
    }
  }
}

TEST_F(BusinessTest, TheStallButtonsRulesInTheirOrder) {
  const TRuleCase cases[] = {
      {"the safety lock",
       [](BusinessTest& t) { t.LockAll(); },
       {"請先解開安全鎖才可擺攤"_b5, 2000}},
      {"upstairs before the level",
       [](BusinessTest& t) {
         // Floor and level both fail; the notice about the ground must win, so the floor is asked
         // before the level.
         t.player.HomeFloor = 1;
         t.player.Level = 24;
       },
       {"不在平地上，無法擺攤"_b5, 1500}},
      {"level 24",
       [](BusinessTest& t) { t.player.Level = 24; },
       {"此功能需玩家LV25才開放！"_b5, 2000}},
      {"online time",
       [](BusinessTest& t) { t.player.OnlineTimeEnough = false; },
       {"玩家上線時間不足，功能暫不開放"_b5, 2000}},
      {"team fight scene before the siege",
       [](BusinessTest& t) { t.player.SceneId = 12064; },
       {"團P場，不可擺攤"_b5, 2000}},
      {"siege", [](BusinessTest& t) { t.player.SceneId = 10066; }, {"攻城戰場景不可擺攤"_b5, 2000}},
      {"restricted",
       [](BusinessTest& t) { t.player.SceneId = 10095; },
       {"本場景無法使用此功能"_b5, 1200}},
      {"bathing before the team",
       [](BusinessTest& t) {
         // Bathing is asked before the team, so the role 2 set with it goes unmentioned; role 1
         // has its own case below.
         t.player.Bathing = 1;
         t.player.TeamRole = 2;
       },
       {"洗澡中，無法擺攤"_b5, 2000}},
      {"in a team", [](BusinessTest& t) { t.player.TeamRole = 1; }, {"組隊中不能擺攤"_b5, 2000}},
      {"the pet stall open",
       [](BusinessTest& t) { t.player.PetStall = 1; },
       {"你無法一次擺兩種以上的攤位"_b5, 2000}},
      {"the own item stall open is no refusal",
       [](BusinessTest& t) { t.player.ItemStall = 1; },
       {}},
      {"closed land",
       [](BusinessTest& t) { t.player.SceneId = 10701; },
       {"在此地本功能暫時無法使用"_b5, 1200}},
      {"all clear", [](BusinessTest&) {}, {}},
  };
  for (const TRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    player.Level = 40;
    player.OnlineTimeEnough = true;
    player.SceneId = 10501;
    player.HomeFloor = 0;
    player.Bathing = 0;
    player.TeamRole = 0;
    player.ItemStall = player.PetStall = player.UtensilStall = 0;
    player.TradeLockSet = 0;
    HudNeighbours = {};
    c.set(*this);
    ClearNotices();
    menu.StallClick(TStallKind::kItems);
    EXPECT_EQ(LastNotice(), c.notice);
  }
}

TEST_F(BusinessTest, TheItemStallButtonTogglesTheStallWindow) {
  TRe_ItemStallForm& stall = h.AddWindow<TRe_ItemStallForm>();
  ScopedGlobal<TRe_ItemStallForm*> w8{Re_ItemStallForm, &stall};
  h.ClickOn(menu.StallButton(TStallKind::kItems));
  EXPECT_TRUE(stall.Visible);
  EXPECT_FALSE(menu.Visible);
  // The first click closed the menu, so it is shown again before its button is clicked; the second
  // click then finds the stall open and hides it.
  menu.Show();
  h.ClickOn(menu.StallButton(TStallKind::kItems));
  EXPECT_FALSE(stall.Visible);
  menu.Show();
  h.ClickOn(menu.StallButton(TStallKind::kPets));
  EXPECT_TRUE(menu.Visible);
}

// A rider gets off (the pet status window's rest, state 0, on the ridden pet's row) before
// the item or pet stall window opens, and before a utensil is chosen for the utensil stall;
// the utensil stall window starts on the first utensil of the bag, or says there is none.
TEST_F(BusinessTest, TheStallButtonsGetTheRiderOffFirst) {
  TRe_ItemStallForm& itemStall = h.AddWindow<TRe_ItemStallForm>();
  TTH_PetStallForm& petStall = h.AddWindow<TTH_PetStallForm>();
  TTH_UtensilStallForm& utensilStall = h.AddWindow<TTH_UtensilStallForm>();
  CH_PetStatusForm& status = h.AddWindow<CH_PetStatusForm>();
  ScopedGlobal<TRe_ItemStallForm*> w8{Re_ItemStallForm, &itemStall};
  ScopedGlobal<TTH_PetStallForm*> w9{TH_PetStallForm, &petStall};
  ScopedGlobal<TTH_UtensilStallForm*> w10{TH_UtensilStallForm, &utensilStall};
  ScopedGlobal<CH_PetStatusForm*> w11{CH_PetStatus, &status};
  // The (row, state) pairs handed to the hook below; empty means the rider stayed on.
  std::vector<std::pair<uint8_t, uint8_t>> assigned;
  PetMessageNeighbours.TeamPanelExists = [] { return true; };
  PetMessageNeighbours.AssignTeamPetState = [&assigned](uint8_t row, uint8_t state) {
    assigned.emplace_back(row, state);
  };
  // The pet stall window keeps open only for a player with a pet.
  player.Pet(player.PetJoins(kFox))->Present = 1;
  const std::vector<std::pair<uint8_t, uint8_t>> offSlot3{{3, 0}};
  // shown is null when no window may open, and then the menu has to stay. assigned holds the
  // expected calls: one {3, 0} for a rider on slot 3, nothing for a player on foot.
  struct Case {
    const char* name;
    TStallKind kind;
    bool riding;
    int utensilSlot;  // the bag slot of the only large item (0: none)
    std::vector<std::pair<uint8_t, uint8_t>> assigned;
    TSe_GrBasic* shown;  // the stall window left shown (none)
    TNoticeSeen notice;
  };
  const Case cases[] = {
      {"item stall, riding", TStallKind::kItems, true, 0, offSlot3, &itemStall, {}},
      {"item stall, on foot", TStallKind::kItems, false, 0, {}, &itemStall, {}},
      {"pet stall, riding", TStallKind::kPets, true, 0, offSlot3, &petStall, {}},
      {"utensil stall, riding", TStallKind::kUtensils, true, 7, offSlot3, &utensilStall, {}},
      {"utensil stall, no utensil",
       TStallKind::kUtensils,
       true,
       0,
       {},
       nullptr,
       {"沒有可以擺攤販賣的器具"_b5, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assigned.clear();
    ClearNotices();
    // The item button toggles: the stall window left open by the first case would be closed, not
    // opened, by the second.
    for (TSe_GrBasic* window :
         {static_cast<TSe_GrBasic*>(&itemStall), static_cast<TSe_GrBasic*>(&petStall),
          static_cast<TSe_GrBasic*>(&utensilStall)})
      window->Hide();
    // The bag is rebuilt for each case. The herb in slot 1 is no utensil, so the last case has
    // goods but none to offer, and with a chest in slot 7 that slot must be picked over slot 1.
    for (int slot = 1; slot <= 50; ++slot) stores.Bag[slot].Clear();
    PutInBag(1, kHerb, 2);
    if (c.utensilSlot != 0) PutInBag(c.utensilSlot, kChest, 1);
    player.OnMount = c.riding ? 1 : 0;
    player.RiddenPetSlot = c.riding ? 3 : 0;
    menu.Show();
    h.ClickOn(menu.StallButton(c.kind));
    // In the case without a utensil the player rides and yet nothing is assigned: the bag is
    // searched before the rider is told to get off.
    EXPECT_EQ(assigned, c.assigned);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(itemStall.Visible, c.shown == &itemStall);
    EXPECT_EQ(petStall.Visible, c.shown == &petStall);
    EXPECT_EQ(utensilStall.Visible, c.shown == &utensilStall);
    EXPECT_EQ(menu.Visible, c.shown == nullptr);
  }
  EXPECT_EQ(utensilStall.SelectedBagSlot, 0);
  PutInBag(7, kChest, 1);
  menu.Show();
  h.ClickOn(menu.StallButton(TStallKind::kUtensils));
  EXPECT_EQ(utensilStall.SelectedBagSlot, 7);
  EXPECT_EQ(utensilStall.SelectCell->ItemId, kChest);
  // While the utensil stall runs the window only shows again: no utensil is chosen anew
  // and the rider stays on.
  player.UtensilStall = 1;
  assigned.clear();
  utensilStall.Hide();
  menu.Show();
  h.ClickOn(menu.StallButton(TStallKind::kUtensils));
  EXPECT_TRUE(utensilStall.Visible);
  EXPECT_FALSE(menu.Visible);
  // OnMount is still 1 from the last case, so the empty list means that a rider was left alone.
  EXPECT_TRUE(assigned.empty());
  // The hook holds a reference to the local vector, so it has to go before the test returns.
  PetMessageNeighbours = {};
}

TEST_F(BusinessTest, TheUtensilStallIgnoresTheClosedLand) {
  player.SceneId = 10701;
  ClearNotices();
  // Scene 10701 refuses item and pet stalls but not this one, so the click leaves no notice; the
  // pet button in the same scene does.
  h.ClickOn(menu.StallButton(TStallKind::kUtensils));
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
  h.ClickOn(menu.StallButton(TStallKind::kPets));
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"在此地本功能暫時無法使用"_b5, 1200}));
}

TEST_F(BusinessTest, TheSiegeRefusalsSayWhyOnlyInASiegeScene) {
  for (const uint16_t scene : {10065, 10066, 10068}) {
    SCOPED_TRACE(scene);
    ClearNotices();
    // Both return true and give their own notice in a siege scene; elsewhere, as below, they
    // return false and stay silent. A caller can stop on true without a message of its own.
    EXPECT_TRUE(TCastleManage::RefuseTradeInSiege(scene));
    EXPECT_EQ(LastNotice(), (TNoticeSeen{"攻城戰場景不可交易"_b5, 2000}));
    EXPECT_TRUE(TCastleManage::RefuseStallInSiege(scene));
    EXPECT_EQ(LastNotice(), (TNoticeSeen{"攻城戰場景不可擺攤"_b5, 2000}));
  }
  ClearNotices();
  EXPECT_FALSE(TCastleManage::RefuseTradeInSiege(11128));
  EXPECT_FALSE(TCastleManage::RefuseStallInSiege(10501));
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
}

TEST_F(BusinessTest, ThrowMoneyOpensTheBoxAfterItsRules) {
  const TRuleCase cases[] = {
      {"level 24",
       [](BusinessTest& t) { t.player.Level = 24; },
       {"此功能需玩家LV25才開放！"_b5, 2000}},
      {"restricted",
       [](BusinessTest& t) { t.player.SceneId = 10079; },
       {"本場景無法使用此功能"_b5, 1200}},
      {"closed land",
       [](BusinessTest& t) { t.player.SceneId = 10701; },
       {"在此地本功能暫時無法使用"_b5, 1200}},
      {"a home",
       [](BusinessTest& t) { t.player.SceneId = 63501; },
       {"住宅中不得丟棄金錢"_b5, 1500}},
      {"all clear", [](BusinessTest&) {}, {}},
  };
  for (const TRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    player.Level = 40;
    player.SceneId = 10501;
    box.Hide();
    menu.Show();
    c.set(*this);
    ClearNotices();
    menu.ThrowMoneyClick();
    EXPECT_EQ(LastNotice(), c.notice);
    const bool through = c.notice.Text.empty();
    EXPECT_EQ(box.Visible, through);
    EXPECT_EQ(box.AmountBox->Text, through ? "10" : box.AmountBox->Text);
  }
}

TEST_F(BusinessTest, TheThrowBoxSendsTenOrMoreWithinTheMoneyCarried) {
  // 10 is the smallest amount sent: 9 and an empty text do nothing, without a notice. The amount
  // follows the two leading bytes as four bytes, lowest first, so 10 is 0A 00 00 00.
  const struct {
    const char* typed;
    uint16_t scene;
    TNoticeSeen notice;
    std::vector<std::string> sent;
  } cases[] = {
      {"9", 10501, {}, {}},
      {"10", 10501, {}, {"17 10 0A 00 00 00"}},
      {"100001", 10501, {"身上金錢不足夠"_b5, 1200}, {}},
      {"", 10501, {}, {}},
      {"10", 63502, {"住宅中不得丟棄金錢"_b5, 1500}, {}},
      {"10", 10701, {"在此地本功能暫時無法使用"_b5, 1200}, {}},
  };
  box.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.scene);
    player.SceneId = c.scene;
    box.AmountBox->SetText(c.typed);
    ClearNotices();
    sent.clear();
    box.Ok();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent, c.sent);
    // Ok leaves the box open whether it sent, refused or did nothing, so one Show serves the whole
    // loop.
    EXPECT_TRUE(box.Visible);
  }
  // A mini-game forbids it.
  MiniGameNeighbours.RunningOp = [] { return uint8_t{1}; };
  // A valid amount and an open scene again, since the last case left 10701 set; the notice can
  // then only come from the mini-game.
  box.AmountBox->SetText("10");
  player.SceneId = 10501;
  box.Ok();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"目前禁止此功能"_b5, 1200}));
}

TEST_F(BusinessTest, TheArrowsStepTheAmountAndTheBoxStaysShutUnderTheLock) {
  box.Show();
  // The down arrow stops at 10.
  box.Lower();
  EXPECT_EQ(box.AmountBox->Text, "10");
  box.Raise();
  EXPECT_EQ(box.AmountBox->Text, "11");
  box.Lower();
  EXPECT_EQ(box.AmountBox->Text, "10");
  // Empty text counts as 0, and the up arrow adds 1 without lifting the amount to 10.
  box.AmountBox->SetText("");
  box.Raise();
  EXPECT_EQ(box.AmountBox->Text, "1");
  box.Hide();
  LockAll();
  box.ToggleShow();
  EXPECT_FALSE(box.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"請先解開安全鎖才可丟棄"_b5, 2000}));
}

TEST_F(BusinessTest, CtrlGAndTheFunctionBarToggleTheMenu) {
  menu.Hide();
  SetUpTrade(form);
  ASSERT_TRUE(form.InputHooks.ToggleMoneyMenu);
  form.InputHooks.ToggleMoneyMenu();
  EXPECT_TRUE(menu.Visible);
  form.InputHooks.ToggleMoneyMenu();
  EXPECT_FALSE(menu.Visible);
}

TEST_F(BusinessTest, StallNoticesAndCardPurchases) {
  // The third byte picks the result. Result 03 of 17 3B and 09 of 17 8B give no notice and no chat
  // line. For 17 8B 03 two more bytes pick the item named at the head of the notice; with one of
  // them missing nothing is shown.
  const struct {
    std::string hex;
    TNoticeSeen notice;
    std::string chat;
  } cases[] = {
      {"17 3B 01", {"取消交易"_b5, 2000}, ""},
      {"17 3B 02", {"目前其他玩家正進行購買交涉中，請稍後再試"_b5, 2000}, ""},
      {"17 3B 03", {}, ""},
      {"17 8B 01", {"購買儲值卡成功"_b5, 2000}, "購買儲值卡成功"_b5},
      {"17 8B 02", {"購買儲值卡失敗"_b5, 2000}, "購買儲值卡失敗"_b5},
      {"17 8B 03 31 75", {std::string("Herb") + "發出神秘的光芒"_b5, 2000}, ""},
      {"17 8B 03 31", {}, ""},  // cut: nothing
      {"17 8B 09", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    ClearNotices();
    chat.ClearLines();
    Receive(c.hex);
    EXPECT_EQ(LastNotice(), c.notice);
    if (!c.chat.empty()) EXPECT_NE(LastChat().find(c.chat), std::string::npos);
    if (c.chat.empty()) EXPECT_EQ(LastChat(), "");
  }
}

}  // namespace
}  // namespace trade_testing
