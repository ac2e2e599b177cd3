// The business menu's rule lists, the throw-money box and the stall notices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guild/CastleManage.h"
#include "hud/HudNeighbours.h"
#include "support/big5_literal.h"
#include "trade/CY_MoneyMenu.h"
#include "trade/RE_ItemStallForm.h"
#include "trade_fixture.h"
#include "world/AC_SceneData.h"

namespace trade_testing {
namespace {

class BusinessTest : public TradeTest {
 public:
  BusinessTest() {
    player.OnlineTimeEnough = true;
    menu.Show();
  }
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
  for (const auto& k : kinds) {
    for (const TRuleCase& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(int{k.cursor});
      player.Level = 40;
      player.OnlineTimeEnough = true;
      player.SceneId = 10501;
      player.PetStall = player.UtensilStall = 0;
      player.TradeLockSet = 0;
      HudNeighbours = {};
      form.SetupMouse(0);
      menu.Show();
      c.set(*this);
      ClearNotices();
      menu.TradeClick(k.kind);
      EXPECT_EQ(LastNotice(), c.notice);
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
  menu.StallClick(TStallKind::kItems);
  EXPECT_TRUE(stall.Visible);
  EXPECT_FALSE(menu.Visible);
  menu.Show();
  menu.StallClick(TStallKind::kItems);
  EXPECT_FALSE(stall.Visible);
  menu.Show();
  menu.StallClick(TStallKind::kPets);
  EXPECT_TRUE(menu.Visible);
}

TEST_F(BusinessTest, TheUtensilStallIgnoresTheClosedLand) {
  player.SceneId = 10701;
  ClearNotices();
  menu.StallClick(TStallKind::kUtensils);
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
  menu.StallClick(TStallKind::kPets);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"在此地本功能暫時無法使用"_b5, 1200}));
}

TEST_F(BusinessTest, TheSiegeRefusalsSayWhyOnlyInASiegeScene) {
  for (const uint16_t scene : {10065, 10066, 10068}) {
    SCOPED_TRACE(scene);
    ClearNotices();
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
    EXPECT_TRUE(box.Visible);
  }
  // A mini-game forbids it.
  ItemNeighbours.MiniGameOp = [] { return uint8_t{1}; };
  box.AmountBox->SetText("10");
  player.SceneId = 10501;
  box.Ok();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"目前禁止此功能"_b5, 1200}));
}

TEST_F(BusinessTest, TheArrowsStepTheAmountAndTheBoxStaysShutUnderTheLock) {
  box.Show();
  box.Lower();
  EXPECT_EQ(box.AmountBox->Text, "10");
  box.Raise();
  EXPECT_EQ(box.AmountBox->Text, "11");
  box.Lower();
  EXPECT_EQ(box.AmountBox->Text, "10");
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
