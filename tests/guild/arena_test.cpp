// The PK arena: its requests' bytes, every message of 183 (cut ones change nothing), the
// start checks and questions, the chests, the vitality restore, the auto-clear countdown,
// the ranking lists and pages, the battle setting (the manager alone, no arena window), and the
// arena window's buttons, pages and drawing (pressed with the mouse).
#include <array>
#include <map>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/WorldPKManage.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "fight/FightNeighbours.h"
#include "guild/NJ_PKManager.h"
#include "guild/NJ_PkForm.h"
#include "guild/figure_sets.h"
#include "hud/MainScreen.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"

namespace arena_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

constexpr int32_t kOwnId = 500001;

std::string B(uint8_t value) {
  return std::string(1, static_cast<char>(value));
}

std::string W(uint16_t value) {
  return B(static_cast<uint8_t>(value & 0xFF)) + B(static_cast<uint8_t>(value >> 8));
}

std::string L(int32_t value) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k)
    bytes[static_cast<size_t>(k)] =
        static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}

// One ranking row on the wire.
std::string Row(int32_t id, int32_t score = 100, const std::string& name = "P") {
  return L(id) + L(score) + B(1) + B(2) + L(100000001) + L(500000005) + B(30) +
         B(static_cast<uint8_t>(name.size())) + name + B(3);
}

std::string Rows(int first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += Row(first + i);
  return bytes;
}

std::string Chests(uint8_t s1, uint16_t k1, uint8_t s2, uint16_t k2, uint8_t s3, uint16_t k3) {
  return B(s1) + W(k1) + B(s2) + W(k2) + B(s3) + W(k3);
}

class ArenaTest : public testing_support::GameScreenTest {
 protected:
  ArenaTest() {
    InstallArenaMessages(connect);
    player.Id = kOwnId;
    player.SceneId = 100;
    player.ArenaVitality = 5;
    for (const char* name : {"Btn_Reward01_01", "Btn_Reward02_02", "btn_Check_1", "btn_UnCheck_1"})
      pics[name] = h.AddSolidPicture(name, 16, 16, 0x808080);
  }

  TDispatch Pk(const std::string& rest) { return connect.RevMessage(183, rest); }
  void ClearSent() {
    sent.clear();
    notices.ClearLines();
  }
  std::string BoxText(const TSe_TalkMsgFormPlus& box) const {
    std::string text;
    for (const std::string& line : box.Lines) text += line;
    return text;
  }
  void FillChests() { Pk(B(11) + B(5) + Chests(1, 10001, 2, 10002, 3, 10003)); }

  // What the manager's changes asked of the window, in order (the plain changes left out).
  std::vector<TPkWindowAsk> Asks() const { return asks; }

  std::map<std::string, int32_t> pics;
  TNJ_PKManager pk;
  ScopedGlobal<TNJ_PKManager*> pkGlobal{NJ_PKManager, &pk};
  std::vector<TPkWindowAsk> asks;
  const bool listening = pk.Changed.Add(
      [this](TPkWindowAsk ask) {
        if (ask != TPkWindowAsk::kNone) asks.push_back(ask);
      },
      "arena test");
  TSe_TalkMsgFormPlus& game = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& service = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& pkBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g1{GameTalkMsgForm, &game};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g2{ServiceTalkMsgForm, &service};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g3{PkTalkMsgForm, &pkBox};
};

// The arena window over the same manager: it follows the manager's changes and its buttons are
// pressed with the mouse.
class ArenaWindowTest : public ArenaTest {
 protected:
  ArenaWindowTest() {
    for (const char* name : {"Btn_PlayerBattleStart", "Btn_PlayerBattleStop"})
      pics[name] = h.AddSolidPicture(name, 168, 47, 0x808080);
    // The window follows the manager, as the arena's install makes it.
    pk.Changed.Add([this](TPkWindowAsk ask) { form.FollowManager(ask); }, "NJ_PkForm");
  }
  // The notice box shown over the window has faded (it takes the presses while it stands).
  void NoticeFaded() { notices.Hide(); }

  TNJ_PkForm& form = h.AddWindow<TNJ_PkForm>();
  ScopedGlobal<TNJ_PkForm*> formGlobal{NJ_PkForm, &form};
};

TEST_F(ArenaTest, RequestsCarryTheirFieldsAsTheServerReadsThem) {
  pk.ChestSlot = 2;
  pk.BattleSetting = 2;
  for (const uint8_t sub : {1, 2, 7, 8, 9, 11, 12, 17}) connect.SedMessage(183, sub, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 01 21 A1 07 00", "B7 02 21 A1 07 00", "B7 07",
                                            "B7 08", "B7 09", "B7 0B 02", "B7 0C 04", "B7 11 02"}));
}

TEST_F(ArenaTest, TheSearchStartsAndStopsOnlyForTheOwnId) {
  pk.StartPending = 1;
  Pk(B(1) + L(kOwnId + 1));
  EXPECT_FALSE(pk.GetSearching());
  Pk(B(1) + L(kOwnId));
  EXPECT_TRUE(pk.GetSearching());
  EXPECT_EQ(pk.StartPending, 0);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"正在搜尋對手"_b5, 2000}));
  // The stop is asked once until the answer.
  pk.StopSearch();
  pk.StopSearch();
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 02 21 A1 07 00"}));
  Pk(B(29));
  EXPECT_FALSE(pk.GetSearching());
  EXPECT_EQ(pk.StopPending, 0);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"伺服器忙碌中, 請稍候再試"_b5, 2000}));
}

TEST_F(ArenaTest, StartChecksComeInTheirOrder) {
  struct TCase {
    const char* what;
    uint16_t scene;
    uint16_t transform;
    uint8_t team;
    std::string notice;
  };
  const TCase cases[] = {
      {"siege area", 10065, 0, 1, "攻城戰場景不可PK"_b5},
      {"home before team", 63600, 0, 1, "小屋中無法參加PK"_b5},
      {"transformed", 100, 20001, 1, "變身中無法參加PK"_b5},
      {"team", 100, 0, 1, "組隊中無法參加PK"_b5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSent();
    player.SceneId = c.scene;
    player.TransformNpcId = c.transform;
    player.TeamRole = c.team;
    pk.StartBattle();
    EXPECT_EQ(LastNotice().Text, c.notice);
    EXPECT_TRUE(sent.empty());
  }
  player.SceneId = 100;
  player.TransformNpcId = 0;
  player.TeamRole = 0;
  ClearSent();
  pk.StartBattle();
  pk.StartBattle();  // the start waits for its answer
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 01 21 A1 07 00"}));
}

TEST_F(ArenaTest, FullChestsWithNoVitalityAskTwiceAndThenStart) {
  FillChests();
  player.ArenaVitality = 0;
  ClearSent();
  pk.StartBattle();
  EXPECT_TRUE(game.Visible);
  EXPECT_EQ(Asks(), std::vector<TPkWindowAsk>{TPkWindowAsk::kHide});
  EXPECT_EQ(pk.VitalityZero, 1);
  game.OkClick();
  // The second question comes in the second box: the first drops its handlers.
  EXPECT_TRUE(service.Visible);
  EXPECT_NE(BoxText(service).find("活力度不足"_b5), std::string::npos);
  EXPECT_TRUE(sent.empty());
  service.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 01 21 A1 07 00"}));
  EXPECT_EQ(Asks(), (std::vector<TPkWindowAsk>{TPkWindowAsk::kHide, TPkWindowAsk::kShow}));
}

TEST_F(ArenaTest, TheVitalityQuestionsRestoreButtonAsksForPointsAndDoesNotStart) {
  player.ArenaVitality = 0;
  player.PointBalance = 50;
  pk.StartBattle();
  ASSERT_TRUE(game.Visible);
  game.SecondOkClick();
  ASSERT_TRUE(pkBox.Visible);
  EXPECT_NE(BoxText(pkBox).find("立即恢復一活力度"_b5), std::string::npos);
  pkBox.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 0C 04"}));
}

TEST_F(ArenaTest, RestoringVitalityChecksTheDailyCountFirst) {
  struct TCase {
    uint8_t restores;
    int32_t points;
    std::vector<std::string> sent;
    std::string notice;
  };
  const TCase cases[] = {
      {19, 50, {"B7 0C 04"}, ""},
      {20, 0, {}, "已達本日恢復次數上限"_b5},
      {0, 49, {}, "點數不足"_b5},
  };
  for (const TCase& c : cases) {
    ClearSent();
    pk.RestorePending = 0;
    pk.RestoresToday = c.restores;
    player.PointBalance = c.points;
    pk.RestoreVitality();
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(LastNotice().Text, c.notice);
  }
  // The answers: request ended and the window shown, the vitality, the new count.
  Pk(B(12) + B(4));
  EXPECT_EQ(pk.RestorePending, 0);
  EXPECT_EQ(Asks(), std::vector<TPkWindowAsk>{TPkWindowAsk::kShow});
  Pk(B(12) + B(1) + B(7));
  EXPECT_EQ(player.ArenaVitality, 7);
  ClearSent();
  pk.RestoresToday = 19;
  Pk(B(12) + B(5) + B(19));  // equal to the stored count: no notice
  EXPECT_TRUE(Notices().empty());
  Pk(B(12) + B(5) + B(20));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"成功恢復活力度"_b5, 2000}));
}

TEST_F(ArenaTest, ChestsShowTheirSetsAndClickByState) {
  Pk(B(3) + B(1) + L(1200) + W(3) + Chests(1, 10001, 2, 10002, 0, 0));
  EXPECT_EQ(player.PkScore, 1200);
  EXPECT_EQ(player.PkCount, 3);
  EXPECT_EQ(pk.ChestStates, (std::array<uint8_t, 4>{0, 1, 2, 0}));
  EXPECT_EQ(pk.ChestKinds, (std::array<uint16_t, 4>{0, 10001, 10002, 0}));
  // 183/3 stored the setting, which always answers 183/17; a shown window takes the setting
  // and is shown again.
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 11 01"}));
  EXPECT_EQ(Asks(), (std::vector<TPkWindowAsk>{TPkWindowAsk::kTakeSetting, TPkWindowAsk::kReshow}));

  // An unopened chest is asked for once until the answer.
  ClearSent();
  pk.ClickChest(1);
  pk.ClickChest(1);
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 0B 01"}));
  Pk(B(11) + B(2) + B(1) + B(0));
  EXPECT_EQ(pk.ChestPending, 0);
  EXPECT_EQ(pk.ChestStates[1], 0);

  // An opened chest costs 5 points to clear.
  ClearSent();
  player.PointBalance = 4;
  pk.ClickChest(2);
  EXPECT_EQ(LastNotice().Text, "點數不足"_b5);
  EXPECT_FALSE(game.Visible);
  player.PointBalance = 5;
  pk.ClickChest(2);
  ASSERT_TRUE(game.Visible);
  game.OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 0B 02"}));
  Pk(B(11) + B(4) + B(2) + W(0) + B(0));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"成功清除已開啟寶箱"_b5, 2000}));
  EXPECT_EQ(pk.ChestStates[2], 0);
  EXPECT_EQ(pk.ChestKinds[2], 0);
}

// The chest buttons show the manager's chests with their sets' pictures, and a pressed chest
// asks the manager.
TEST_F(ArenaWindowTest, TheChestButtonsShowTheManagersChests) {
  form.Show();
  Pk(B(3) + B(1) + L(1200) + W(3) + Chests(1, 10001, 2, 10002, 0, 0));
  EXPECT_TRUE(form.ChestButtons[1]->Visible);
  EXPECT_TRUE(form.ChestButtons[2]->Visible);
  EXPECT_FALSE(form.ChestButtons[3]->Visible);
  EXPECT_EQ(form.ChestButtons[2]->PicIndex, pics["Btn_Reward02_02"]);
  EXPECT_EQ(form.ChestButtons[1]->PicIndex, pics["Btn_Reward01_01"]);
  ClearSent();
  h.ClickOn(*form.ChestButtons[1]);
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 0B 01"}));
  Pk(B(11) + B(2) + B(1) + B(0));
  EXPECT_FALSE(form.ChestButtons[1]->Visible);
  // A cleared chest stays hidden when the main page comes back.
  Pk(B(11) + B(4) + B(2) + W(0) + B(0));
  EXPECT_FALSE(form.ChestButtons[2]->Visible);
  h.ClickOn(*form.Tabs[0]);
  EXPECT_FALSE(form.ChestButtons[2]->Visible);
  EXPECT_FALSE(form.ChestButtons[1]->Visible);
}

// The start button shows the manager's search: pressed while searching it stops, once until
// the answer; the answer brings the start picture back.
TEST_F(ArenaWindowTest, TheStartButtonFollowsTheSearch) {
  form.Show();
  Pk(B(1) + L(kOwnId));
  EXPECT_EQ(form.StartButton->PicIndex, pics["Btn_PlayerBattleStop"]);
  NoticeFaded();
  ClearSent();
  h.ClickOn(*form.StartButton);
  h.ClickOn(*form.StartButton);
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 02 21 A1 07 00"}));
  Pk(B(2) + L(kOwnId));
  EXPECT_EQ(form.StartButton->PicIndex, pics["Btn_PlayerBattleStart"]);
}

TEST_F(ArenaTest, TheAutoClearLineCountsDownItsLastMinute) {
  Pk(B(11) + B(9) + B(1) + W(61));
  EXPECT_EQ(pk.AutoClearLine, "1時01分後自動清除一個已開啟寶箱"_b5);
  EXPECT_EQ(pk.QuestionLine, "自動清除寶箱 : 1小時01分後"_b5);

  Pk(B(11) + B(9) + B(1) + W(1));
  EXPECT_EQ(pk.CountdownRunning, 1);
  pk.UpdateFrame(1000);
  EXPECT_EQ(pk.AutoClearLine, "59秒後自動清除一個已開啟寶箱"_b5);
  for (uint32_t tick = 2; tick <= 60; ++tick) pk.UpdateFrame(1000 * tick);
  EXPECT_EQ(pk.AutoClearLine, "0秒後自動清除一個已開啟寶箱"_b5);
  pk.UpdateFrame(61000);
  EXPECT_EQ(pk.AutoClearLine, "(每6小時自動清除一個已開啟寶箱)"_b5);
  EXPECT_EQ(pk.CountdownRunning, 0);
  // Less than a second after the last tick nothing moves.
  pk.UpdateFrame(61500);
  EXPECT_EQ(pk.CountdownRunning, 0);
}

TEST_F(ArenaTest, TheTopListComesInTwoPartsAndJumpsToTheOwnPage) {
  player.PkRank = 0;
  Pk(B(7) + B(1) + L(kOwnId) + L(0) + W(2) + Rows(1, 2));
  EXPECT_EQ(pk.Rows[1].PlayerId, 1);
  EXPECT_EQ(pk.Rows[2].PlayerId, 2);
  EXPECT_EQ(pk.Rows[3].PlayerId, 0);
  EXPECT_EQ(pk.Rows[4].PlayerId, 0);
  EXPECT_EQ(pk.RankPageCount, 75);

  pk.TopListPending = 1;
  pk.SetJumpToOwnPage();
  Pk(B(7) + B(1) + L(kOwnId) + L(210) + W(250) + Rows(1, 100));
  EXPECT_EQ(pk.TopEntry(100).PlayerId, 100);
  EXPECT_EQ(pk.TopListPending, 1);
  Pk(B(7) + B(2) + L(kOwnId) + Rows(101, 150));
  EXPECT_EQ(pk.TopEntry(101).PlayerId, 101);
  EXPECT_EQ(pk.TopEntry(250).PlayerId, 250);
  EXPECT_EQ(pk.TopEntry(251).PlayerId, 0);
  EXPECT_EQ(pk.TopListPending, 0);
  EXPECT_EQ(pk.RankPageNumber, (210 - 1) / 4 + 1);
  EXPECT_EQ(pk.Rows[2].Place, 210);
}

// A world player's new level reaches his rows among the first hundred places of the top list.
TEST_F(ArenaTest, ALevelChangeReachesTheFirstHundredPlaces) {
  Pk(B(7) + B(1) + L(kOwnId) + L(0) + W(150) + Rows(1, 100));
  Pk(B(7) + B(2) + L(kOwnId) + Rows(101, 150));
  const uint8_t before = pk.TopEntry(101).Level;
  for (const int32_t id : {7, 101}) pk.SetRankLevel(id, 77);
  EXPECT_EQ(pk.TopEntry(7).Level, 77);
  EXPECT_NE(pk.TopEntry(8).Level, 77);
  EXPECT_EQ(pk.TopEntry(101).Level, before) << "past the first hundred places";
}

TEST_F(ArenaTest, ListsStopAtThreeHundredPlaces) {
  Pk(B(7) + B(1) + L(kOwnId) + L(5) + W(60000) + Rows(1, 100));
  Pk(B(7) + B(2) + L(kOwnId) + Rows(101, 200));
  EXPECT_EQ(pk.TopEntry(300).PlayerId, 300);
  Pk(B(26) + B(1) + L(kOwnId) + W(400) + Rows(1, 100));
  Pk(B(26) + B(2) + L(kOwnId) + Rows(101, 200));
  EXPECT_EQ(pk.SecondList[300].PlayerId, 300);
}

TEST_F(ArenaTest, MyRankWithNoRankDoesNothingAndAboveTheListAsksForNeighboursOnce) {
  player.PkRank = 0;
  pk.ShowOwnRank();
  EXPECT_TRUE(sent.empty());
  player.PkRank = 301;
  pk.ShowOwnRank();
  pk.ShowOwnRank();
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 08"}));
  EXPECT_EQ(pk.RankView, TNJ_PKManager::kNearbyView);
}

TEST_F(ArenaTest, NeighboursFillTheRowsByMode) {
  struct TCase {
    uint8_t mode;
    int rowsSent;
    std::array<int32_t, 5> ids;  // rows 1..4; row 3 is the player
  };
  const TCase cases[] = {
      {1, 2, {0, 1, 2, kOwnId, 0}},
      {2, 3, {0, 1, 2, kOwnId, 3}},
      {3, 1, {0, 0, 0, kOwnId, 1}},
      {4, 0, {0, 0, 0, kOwnId, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ClearSent();
    pk.NearbyPending = 1;
    Pk(B(8) + L(kOwnId) + L(0) + L(0) + B(c.mode) + Rows(1, c.rowsSent));
    EXPECT_EQ(pk.NearbyPending, 0);
    for (int row = 1; row <= 4; ++row)
      EXPECT_EQ(pk.Rows[static_cast<size_t>(row)].PlayerId, c.ids[static_cast<size_t>(row)]) << row;
    EXPECT_EQ(LastNotice().Text, c.mode == 4 ? std::string("沒有附近玩家"_b5) : std::string());
  }
}

TEST_F(ArenaWindowTest, TheBattleSettingFromTheServer) {
  pk.BattleSetting = 1;
  form.Show();
  h.ClickOn(*form.Tabs[2]);
  ClearSent();
  Pk(B(17) + B(1));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(form.PendingChoice, 1);
  Pk(B(17) + B(2));
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 11 02"}));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"對戰設定已調整"_b5, 2000}));
  EXPECT_EQ(form.PendingChoice, 2);
  EXPECT_TRUE(form.OkButton->Visible);
  NoticeFaded();
  h.ClickOn(*form.CancelButton);
  EXPECT_EQ(form.PendingChoice, 1);
  EXPECT_FALSE(form.OkButton->Visible);
  EXPECT_EQ(form.ChoiceBoxes[0]->PicIndex, pics["btn_Check_1"]);
  EXPECT_EQ(form.ChoiceBoxes[1]->PicIndex, pics["btn_UnCheck_1"]);
}

TEST_F(ArenaTest, ACutMessageChangesNothing) {
  const std::string whole[] = {
      B(1) + L(kOwnId),
      B(3) + B(2) + L(900) + W(4) + Chests(1, 10001, 1, 10001, 1, 10001),
      B(5) + L(kOwnId) + L(900) + W(4) + L(7),
      B(7) + B(1) + L(kOwnId) + L(3) + W(2) + Rows(1, 2),
      B(8) + L(kOwnId) + L(0) + L(0) + B(2) + Rows(1, 3),
      B(11) + B(5) + Chests(1, 10001, 2, 10002, 3, 10003),
      B(11) + B(9) + B(1) + W(61),
      B(12) + B(1) + B(9),
      B(17) + B(2),
  };
  for (const std::string& message : whole) {
    for (size_t cut = 1; cut < message.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << int(message[0]) << " cut at " << cut);
      ClearSent();
      const TDispatch result = Pk(message.substr(0, cut));
      EXPECT_EQ(result, TDispatch::kShort);
      EXPECT_FALSE(pk.GetSearching());
      EXPECT_EQ(pk.BattleSetting, 1);
      EXPECT_EQ(player.PkScore, 0);
      EXPECT_EQ(pk.ChestStates[1], 0);
      EXPECT_EQ(pk.TopEntry(1).PlayerId, 0);
      EXPECT_EQ(pk.Rows[1].PlayerId, 0);
      EXPECT_EQ(player.ArenaVitality, 5);
      EXPECT_TRUE(pk.WindowLine.empty());
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(Notices().empty());
    }
  }
}

TEST_F(ArenaWindowTest, ShowingTheWindowReturnsToTheMainPageAndAsksForTheState) {
  form.Show();
  h.ClickOn(*form.Tabs[1]);
  h.ClickOn(*form.Tabs[1]);  // already on the rank page: no second request
  EXPECT_EQ(form.CurrentPage, TNJ_PkForm::kRankPage);
  form.Hide();
  form.Show();
  EXPECT_EQ(form.CurrentPage, TNJ_PkForm::kMainPage);
  EXPECT_EQ(sent, (std::vector<std::string>{"B7 09", "B7 07", "B7 09"}));
}

// After an arena fight the window comes back once, with the main bars.
TEST_F(ArenaWindowTest, TheMainBarsComingBackShowTheWindowOnce) {
  const TFightNeighbours saved = FightNeighbours;
  // The arena's own wires, as its install makes them.
  FightNeighbours.ReopenPkForm = [this] { return pk.GetReopenPkForm(); };
  FightNeighbours.SetReopenPkForm = [this](bool on) { pk.SetReopenPkForm(on); };
  FightNeighbours.ShowPkForm = [this] { form.Show(); };
  ShowMainUI(1);
  EXPECT_FALSE(form.Visible) << "nothing asked for it";
  pk.SetReopenPkForm(true);
  ShowMainUI(1);
  EXPECT_TRUE(form.Visible);
  EXPECT_FALSE(pk.GetReopenPkForm());
  EXPECT_EQ(sent, std::vector<std::string>{"B7 09"});
  form.Hide();
  ShowMainUI(1);
  EXPECT_FALSE(form.Visible);
  FightNeighbours = saved;
}

TEST_F(ArenaWindowTest, ThePageArrowsStopAtTheEnds) {
  Pk(B(7) + B(1) + L(kOwnId) + L(0) + W(8) + Rows(1, 8));
  form.Show();
  form.RequestOnOpen = 0;  // the list is here: the tab asks for nothing
  h.ClickOn(*form.Tabs[1]);
  h.ClickOn(*form.PrevArrow);
  EXPECT_EQ(pk.RankPageNumber, 1);
  EXPECT_EQ(pk.Rows[1].PlayerId, 1);
  h.ClickOn(*form.NextArrow);
  EXPECT_EQ(pk.Rows[1].PlayerId, 5);
  h.ClickOn(*form.LastArrow);
  EXPECT_EQ(pk.RankPageNumber, 75);
  h.ClickOn(*form.NextArrow);
  EXPECT_EQ(pk.RankPageNumber, 75);
  // The nearby view keeps only the first-page arrow, which brings page 1 back.
  pk.SetRankView(TNJ_PKManager::kNearbyView);
  EXPECT_FALSE(form.PrevArrow->Visible);
  EXPECT_FALSE(form.LastArrow->Visible);
  EXPECT_TRUE(form.FirstArrow->Visible);
  h.ClickOn(*form.FirstArrow);
  EXPECT_EQ(pk.RankPageNumber, 1);
  EXPECT_TRUE(form.NextArrow->Visible);
  EXPECT_EQ(pk.Rows[1].PlayerId, 1);
}

TEST_F(ArenaWindowTest, TheVitalityBarAndHint) {
  EXPECT_EQ(TNJ_PkForm::VitalityBarWidth(10), 136);
  EXPECT_EQ(TNJ_PkForm::VitalityBarWidth(0), 0);
  EXPECT_EQ(TNJ_PkForm::VitalityBarWidth(1), 14);
  EXPECT_EQ(TNJ_PkForm::VitalityHint(0), "活力度為0時，對戰不影響戰績"_b5);
  EXPECT_EQ(TNJ_PkForm::VitalityHint(12), "活力度為0時，對戰不影響戰績，12分鐘後增加1活力度"_b5);
  // The vitality area's hint follows the manager's minutes to the next point.
  Pk(B(12) + B(3) + B(12));
  EXPECT_EQ(pk.NextPointMinutes, 12);
  EXPECT_EQ(form.VitalityArea->Hint, TNJ_PkForm::VitalityHint(12));
}

// On the main page the vitality bar is "Panel42" cut to 13.6 pixels a point at (142, 362):
// vitality 10 fills 136 pixels of the bar's row and not one more, vitality 0 none.
TEST_F(ArenaWindowTest, TheVitalityBarIsDrawnCutToItsWidth) {
  h.AddSolidPicture("Panel42", 200, 4, 0xFF0000);
  constexpr uint16_t kRed = 0xF800;
  for (const auto& [vitality, width] : {std::pair{10, 136}, std::pair{1, 14}, std::pair{0, 0}}) {
    SCOPED_TRACE(vitality);
    form.Show();
    form.SelectPage(TNJ_PkForm::kMainPage);
    player.ArenaVitality = static_cast<uint8_t>(vitality);
    h.ClearScreen();
    h.Frame();
    const TPoint at = form.GetScreenPos();
    EXPECT_EQ(h.CountPixels(Bounds(at.X + 142, at.Y + 362, 200, 4), kRed), 4 * width);
  }
}

// The rank rows' figures: another player's row takes its two look numbers into appearance
// groups 1 and 5 of a pattern of 4s with the row's body type and look set; the player's own row
// takes his own appearance. A row set again is dressed anew.
TEST_F(ArenaWindowTest, RankRowsDressTheirFigures) {
  player.LookPattern.fill(7);
  player.PkRank = 2;
  Pk(B(7) + B(1) + L(kOwnId) + L(2) + W(4) + Row(1) + Row(kOwnId) + Row(3) + Row(4));
  const THuman& other = *form.RowFigures[1];
  EXPECT_EQ(other.Id, 1);
  EXPECT_EQ(other.BodyType, 1);
  EXPECT_EQ(other.HeadLook, 2);
  EXPECT_EQ(other.LookPattern[0], 1) << "100000001 in group 1";
  EXPECT_EQ(other.LookPattern[1], 0);
  EXPECT_EQ(other.LookPattern[8], 1);
  EXPECT_EQ(other.LookPattern[9], 4) << "groups 2..4 stay 4";
  EXPECT_EQ(other.LookPattern[36], 5) << "500000005 in group 5";
  EXPECT_EQ(other.LookPattern[44], 5);
  const THuman& own = *form.RowFigures[2];
  EXPECT_EQ(own.Id, kOwnId);
  EXPECT_EQ(own.LookPattern, player.LookPattern);
  // The next page puts another player in the player's row: his figure, not the player's.
  Pk(B(7) + B(1) + L(kOwnId) + L(2) + W(8) + Rows(1, 8));
  form.Show();
  form.RequestOnOpen = 0;
  h.ClickOn(*form.Tabs[1]);
  h.ClickOn(*form.NextArrow);
  EXPECT_EQ(form.RowFigures[2]->Id, 6);
  EXPECT_EQ(form.RowFigures[2]->LookPattern[0], 1);
  EXPECT_EQ(form.RowFigures[2]->LookPattern[9], 4);
}

// The rank page draws each held row's figure standing at (132, 122 + 78 (k - 1)); an empty row
// and the main page draw none.
TEST_F(ArenaWindowTest, TheRankPageDrawsAFigurePerHeldRow) {
  std::vector<std::pair<int32_t, int32_t>> drawn;
  const ScopedGlobal<TLookDrawer> drawer{
      LookDrawer, [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
        drawn.emplace_back(figure.ScreenX, figure.ScreenY);
        return true;
      }};
  const guild_testing::TFigureSets sets(folder.path());
  ASSERT_TRUE(sets.Written) << sets.Error;
  Pk(B(7) + B(1) + L(kOwnId) + L(0) + W(3) + Rows(1, 3));
  form.Show();
  h.Frame();
  EXPECT_TRUE(drawn.empty()) << "the main page";
  form.SelectPage(TNJ_PkForm::kRankPage);
  h.Frame();
  const TPoint at = form.GetScreenPos();
  EXPECT_EQ(drawn,
            (std::vector<std::pair<int32_t, int32_t>>{
                {at.X + 132, at.Y + 122}, {at.X + 132, at.Y + 200}, {at.X + 132, at.Y + 278}}));
}

// The rank page as drawn: four rows with their figures, the player's highlighted, names,
// levels, career icons, scores and the pager.
TEST_F(ArenaWindowTest, TheRankPageWithFourFiguresAsAPicture) {
  // The standing figures are culled against the screen's size.
  ScopedGlobal<uint16_t> width{ScreenWidth, 800};
  ScopedGlobal<uint16_t> height{ScreenHeight, 600};
  const guild_testing::TFigureSets sets(folder.path());
  ASSERT_TRUE(sets.Written) << sets.Error;
  h.UseRenderedFont();
  h.AddSolidPicture("Form_PlayerBattleBG", 356, 493, 0x202838);
  h.AddSolidPicture("Form_PlayerBattleRank", 314, 380, 0x303848);
  h.AddSolidPicture("Form_MyPlayerBattleRank", 240, 70, 0x605020);
  h.AddSolidPicture("Main_Word_Lv", 18, 10, 0xE0E020);
  h.AddSolidPicture("Icon_Knight", 16, 16, 0x40E040);
  h.AddSolidPicture("Num_White5_1", 11, 140, 0xF0F0F0);
  h.AddSolidPicture("Num_White3_1", 9, 120, 0xF0F0F0);
  h.AddSolidPicture("Num_MainInfo", 120, 11, 0xF0C0C0);
  player.BodyType = 1;
  player.LookPattern.fill(4);
  player.AreaKind = 1;
  player.PkRank = 3;
  Pk(B(7) + B(1) + L(kOwnId) + L(3) + W(4) + Row(1, 900, "Ann") + Row(2, 800, "Bob") +
     Row(kOwnId, 700, "Me") + Row(4, 600, "Dan"));
  form.Show();
  form.SelectPage(TNJ_PkForm::kRankPage);
  h.Frame();
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, "arena_rank_page",
                                     0xf83621497ce831b2);
}

// The world PK list takes new players in places 1..100 and wraps: the 101st takes place 1.
TEST(WorldPkList, NewPlayersWrapAfterTheHundredthPlace) {
  TWorldPKManage list;
  for (int32_t id = 1; id <= 100; ++id) list.EntryToStore(1000 + id).Level = 1;
  EXPECT_EQ(list.IndexOfId(1100), 100);
  TWorldPKPlayers& again = list.EntryToStore(1050);
  EXPECT_EQ(&again, list.Entry(50));
  list.EntryToStore(2000);
  EXPECT_EQ(list.IndexOfId(2000), 1);
  EXPECT_EQ(list.IndexOfId(1001), 0);
  EXPECT_EQ(list.NextPlace, 2);
}

}  // namespace

}  // namespace arena_test
