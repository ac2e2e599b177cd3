// The cooperative battles: the requests' bytes, every message of 186 (cut ones and oversized
// ones change nothing), the matching flag, the result codes, the challenge costs, and the
// list, create, team and chest windows' buttons with the orders of their checks.
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "guild/CooperateFightForms.h"
#include "guild/CooperateFightManager.h"
#include "guild/NJ_PKManager.h"
#include "guild/figure_sets.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"

namespace cooperate_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

constexpr int32_t kOwnId = 500001;
constexpr int32_t kTeam = 70001;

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

std::string Member(int32_t id) {
  return L(id) + B(0) + L(100) + L(120) + L(50) + L(60);
}

// 186/3: the team, its size, created and joined, then one slot per member id.
std::string Team(int32_t team, const std::vector<int32_t>& ids, uint8_t created = 0,
                 uint8_t joined = 0) {
  std::string bytes = B(3) + L(team) + B(static_cast<uint8_t>(ids.size())) + B(created) + B(joined);
  for (int32_t id : ids) bytes += Member(id);
  return bytes;
}

std::string ListRow(uint8_t kind, uint8_t event, int32_t team, uint8_t size, uint8_t present) {
  return B(kind) + B(event) + L(team) + B(size) + B(present) + L(1);
}

std::string Event(uint8_t number, uint16_t second, uint8_t free, uint8_t ticket, uint8_t points) {
  return B(number) + W(0) + W(second) + B(free) + B(ticket) + B(points) + B(0);
}

class CooperateTest : public testing_support::GameScreenTest {
 protected:
  CooperateTest() {
    InstallArenaMessages(connect);
    player.Id = kOwnId;
    player.SceneId = 100;
    player.Level = 60;
  }

  TDispatch Coop(const std::string& rest) { return connect.RevMessage(186, rest); }
  void ClearSent() {
    sent.clear();
    notices.ClearLines();
  }
  void SetCounter(uint16_t task, uint8_t count) { player.Tasks.AddTaskCounter(task, count); }

  TCooperateFightManager coop;
  ScopedGlobal<TCooperateFightManager*> coopGlobal{CooperateFightManager, &coop};
  TIN_CooperateFightForm& list = h.AddWindow<TIN_CooperateFightForm>();
  TIN_CooperateFightInfoForm& create = h.AddWindow<TIN_CooperateFightInfoForm>();
  TIN_CooperateTeamForm& team = h.AddWindow<TIN_CooperateTeamForm>();
  TIN_CooperateFightShowOneInfoForm& details = h.AddWindow<TIN_CooperateFightShowOneInfoForm>();
  TIN_CooperateChestForm& chest = h.AddWindow<TIN_CooperateChestForm>();
  ScopedGlobal<TIN_CooperateFightForm*> g1{IN_CooperateFightForm, &list};
  ScopedGlobal<TIN_CooperateFightInfoForm*> g2{IN_CooperateFightInfoForm, &create};
  ScopedGlobal<TIN_CooperateTeamForm*> g3{IN_CooperateTeamForm, &team};
  ScopedGlobal<TIN_CooperateFightShowOneInfoForm*> g4{IN_CooperateFightShowOneInfoForm, &details};
  ScopedGlobal<TIN_CooperateChestForm*> g5{IN_CooperateChestForm, &chest};
};

TEST_F(CooperateTest, RequestsCarryTheirFields) {
  coop.SelectedTeamId = kTeam;
  list.Page = 3;
  team.RequestBytes = std::string("\x02\x01\x00", 3);
  connect.SedMessage(186, 1, 0);
  team.RequestBytes = std::string("\x04\x02\x05", 3);
  connect.SedMessage(186, 1, 0);
  team.RequestBytes.clear();
  connect.SedMessage(186, 1, 0);  // nothing prepared: nothing sent
  for (const uint8_t sub : {4, 8, 5, 9, 10}) connect.SedMessage(186, sub, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"BA 01 02 01 00", "BA 01 04 02 05", "BA 04 71 11",
                                            "BA 08 71 11", "BA 05", "BA 09 03 00", "BA 0A"}));
}

TEST_F(CooperateTest, AFullTeamMatchesAndAListRowWithAFreeSlotCancelsOnce) {
  coop.TeamId = kTeam;
  Coop(Team(kTeam, {kOwnId, 2, 3}));
  EXPECT_EQ(coop.Matching, 1);
  const std::string page = B(9) + W(1) + W(1) + W(7) + B(1) + ListRow(1, 0, kTeam, 3, 2);
  Coop(page);
  EXPECT_EQ(coop.Matching, 0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"取消協力戰撮合"_b5}));
  Coop(page);
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(CooperateTest, CreatedAndJoinedBothSpeak) {
  Coop(Team(kTeam, {kOwnId, 0}, 1, 1));
  EXPECT_EQ(Notices(), (std::vector<std::string>{"創建成功"_b5, "加入成功"_b5}));
  EXPECT_EQ(coop.TeamId, kTeam);
  EXPECT_EQ(coop.SelectedTeamId, kTeam);
  EXPECT_EQ(coop.ShownTeamSize, 2);
  EXPECT_EQ(coop.Matching, 0);
}

TEST_F(CooperateTest, TablesKeepWhatTheyHold) {
  std::string rows;
  for (int i = 0; i < 6; ++i) rows += ListRow(1, 0, 100 + i, 2, 1);
  Coop(B(9) + W(2) + W(5) + W(40) + B(6) + rows);
  EXPECT_EQ(coop.Rows[3].TeamId, 103);
  EXPECT_EQ(list.Page, 2);
  EXPECT_EQ(list.PageCount, 5);
  EXPECT_EQ(list.HeaderText, "40");

  std::string events;
  for (int i = 1; i <= 30; ++i) events += Event(static_cast<uint8_t>(i), 0, 1, 1, 1);
  Coop(B(14) + B(30) + events);
  EXPECT_EQ(coop.EventCount, 25);
  EXPECT_EQ(coop.Events[25].Number, 25);
  EXPECT_EQ(create.List->GetCount(), 26);  // the general entry and 25 events

  // A team above four slots is refused whole.
  Coop(Team(kTeam, {1, 2, 3, 4, 5}, 1));
  EXPECT_EQ(coop.TeamId, 0);
  EXPECT_EQ(coop.ShownTeamSize, 0);
}

TEST_F(CooperateTest, TheChestStateKeepsOneUntilAnotherStateComes) {
  Coop(B(11) + B(3) + B(1) + B(1) + B(0));
  EXPECT_EQ(coop.ChestState, 1);
  EXPECT_TRUE(chest.Visible);
  EXPECT_FALSE(list.Visible);
  Coop(B(11) + B(3) + B(2) + B(0) + B(1));
  EXPECT_EQ(coop.ChestState, 1);
  EXPECT_EQ(coop.RewardsTaken, 2);
  EXPECT_TRUE(list.Visible);
  Coop(B(11) + B(3) + B(2) + B(2) + B(0));
  EXPECT_EQ(coop.ChestState, 2);
}

TEST_F(CooperateTest, ShortOfTicketsHidesTheListOnlyForAnotherPlayer) {
  list.Show();
  Coop(B(2) + B(6) + L(kOwnId) + B(0));
  EXPECT_EQ(LastNotice().Text, "因挑戰券不足，故無法進行活動"_b5);
  EXPECT_TRUE(list.Visible);
  Coop(B(2) + B(8) + L(7) + B(3) + "Ann");
  EXPECT_EQ(LastNotice().Text, "玩家Ann因點數不足，故無法進行活動"_b5);
  EXPECT_FALSE(list.Visible);
}

TEST_F(CooperateTest, ChallengeCosts) {
  struct TCase {
    const char* what;
    uint8_t counter;
    int32_t balance;
    bool allowed;
    std::string notice;
  };
  const TCase cases[] = {
      {"ticket, balance 9", 1, 9, false, "身上沒有[]且綠鑽也不足，無法創立"_b5},
      {"ticket, balance 10", 1, 10, true, ""},
      {"points, balance 9", 2, 9, false, "身上點數不足,無法參與協力活動"_b5},
      {"points, balance 10", 2, 10, true, ""},
      {"all used", 3, 100, false, "已達本日挑戰次數上限"_b5},
      {"free", 0, 0, true, ""},
  };
  tOneCooperateEventFightData event;
  event.Number = 5;
  event.SecondTaskId = 900;
  event.Free = event.Ticket = event.Points = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSent();
    player.Tasks.RemoveTaskCounter(900);
    if (c.counter) SetCounter(900, c.counter);
    player.PointBalance = c.balance;
    EXPECT_EQ(coop.CheckChallengeCosts(event), c.allowed);
    EXPECT_EQ(LastNotice().Text, c.notice);
  }
}

TEST_F(CooperateTest, ThePagerSendsNothingWithOnePage) {
  list.PrevClick();
  list.NextClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(list.Page, 1);
}

TEST_F(CooperateTest, TheOwnRowShowsQuitAndAnEventRowWithoutRecordSendsNothing) {
  coop.TeamId = kTeam;
  Coop(B(9) + W(1) + W(1) + W(0) + B(2) + ListRow(1, 0, kTeam, 3, 1) + ListRow(2, 9, 77, 3, 1));
  EXPECT_TRUE(list.RowButtons[0][3]->Visible);
  EXPECT_FALSE(list.RowButtons[0][2]->Visible);
  EXPECT_TRUE(list.RowButtons[1][2]->Visible);
  coop.TeamId = 0;
  ClearSent();
  list.JoinClick(2);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
  // A general row is joined, and the team window opens on the answer.
  list.JoinClick(1);
  EXPECT_EQ(sent, (std::vector<std::string>{"BA 04 71 11"}));
  Coop(Team(kTeam, {2, 0, 0}));
  EXPECT_TRUE(team.Visible);
  EXPECT_EQ(team.Mode, TIN_CooperateTeamForm::kViewMode);
  EXPECT_TRUE(team.JoinButton->Visible);
  EXPECT_FALSE(team.RequestMark);
}

TEST_F(CooperateTest, CreateSendsTheTeamSizeKindAndEvent) {
  Coop(B(14) + B(1) + Event(5, 900, 1, 0, 0));
  create.Show();
  team.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  team.CreateClick();
  team.Open(TIN_CooperateTeamForm::kCreateMode, 1);
  team.SizeBoxClick(3);
  team.SizeBoxClick(4);
  EXPECT_EQ(team.TeamSize, 4);
  team.CreateClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"BA 01 02 01 00", "BA 01 04 02 05"}));
  EXPECT_TRUE(team.RequestBytes.empty());
  EXPECT_FALSE(team.Visible);
  EXPECT_FALSE(create.Visible);
  // The slot-3 box off turns both off.
  team.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  team.SizeBoxClick(3);
  team.SizeBoxClick(4);
  team.SizeBoxClick(3);
  EXPECT_EQ(team.TeamSize, 2);
  EXPECT_EQ(team.Box4, 0);
  EXPECT_FALSE(team.Box4Button->Visible);
}

TEST_F(CooperateTest, TheChecksComeInEachButtonsOrder) {
  // Signed up and at home: the sign-up check comes first.
  coop.TeamId = kTeam;
  player.SceneId = 63600;
  team.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  team.CreateClick();
  EXPECT_EQ(LastNotice().Text, "請先取消協力戰報名"_b5);
  // Stalling with a reward waiting: the list's join names the reward, the create the stall.
  coop.TeamId = 0;
  player.SceneId = 100;
  player.ItemStall = 1;
  coop.ChestState = 1;
  Coop(B(9) + W(1) + W(1) + W(0) + B(1) + ListRow(1, 0, 77, 3, 1));
  list.JoinClick(1);
  EXPECT_EQ(LastNotice().Text, "請先領完獎勵再進行操作"_b5);
  team.CreateClick();
  EXPECT_EQ(LastNotice().Text, "擺攤中,取消操作"_b5);
  player.Level = 49;
  team.CreateClick();
  EXPECT_EQ(LastNotice().Text, "等級未滿50，無法參加協力戰"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(CooperateTest, TheChestWithAFullBagSaysSoEvenWithoutAReward) {
  TThingManage bag;  // without a grid: no empty cell
  ScopedGlobal<TThingManage*> bagGlobal{ThingManage, &bag};
  chest.RewardClick();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"物品欄空間不足，請清理足夠的空間再領取獎勵"_b5, 1000}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(CooperateTest, SignedUpRefusesTheMenus) {
  EXPECT_TRUE(coop.CheckNotSignedUp(true));
  Coop(B(16) + B(1));
  EXPECT_FALSE(coop.CheckNotSignedUp(false));
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(coop.CheckNotSignedUp(true));
  EXPECT_EQ(LastNotice().Text, "請先取消協力戰報名"_b5);
  Coop(B(15) + B(3));
  EXPECT_EQ(player.CoopBattle, 3);
  coop.TeamId = kTeam;
  coop.Matching = 1;
  Coop(B(13));
  EXPECT_EQ(coop.TeamId, 0);
  EXPECT_EQ(coop.Matching, 0);
}

// The team window's member figures: the player as he looks, another member from the world
// list with his scene figure's appearance and badge while he is in the scene. A slot that
// changes hands keeps nothing of its last member.
class CooperateFiguresTest : public CooperateTest {
 protected:
  CooperateFiguresTest() {
    player.Name = "Me";
    player.BodyType = 1;
    player.LookPattern.fill(4);
    player.LookPattern[0] = 2;
    player.VipLevel = 3;
    TJoinRecord ann{};
    ann.Id = kAnn;
    ann.Name = "Ann";
    ann.BodyType = 2;
    ann.Level = 55;
    worldList.AddFromRecord(ann);
    TJoinRecord bob{};
    bob.Id = kBob;
    bob.Name = "Bob";
    bob.BodyType = 3;
    worldList.AddFromRecord(bob);
  }
  ~CooperateFiguresTest() override {
    for (auto& figure : g_Humans) figure.reset();
  }
  // Ann standing in the scene's slot 2 with an appearance of her own.
  TPlayers& AnnInTheScene() {
    g_Humans[2] = std::make_unique<TPlayers>(2);
    TPlayers& f = *g_Humans[2];
    f.Id = kAnn;
    f.LookPattern.fill(6);
    f.VipLevel = 12;
    scene.TopIndex = 2;
    return f;
  }
  void ViewTeam(const std::vector<int32_t>& ids) {
    coop.SelectedTeamId = kTeam;
    team.RequestMark = true;
    Coop(Team(kTeam, ids));
  }

  static constexpr int32_t kAnn = 7;
  static constexpr int32_t kBob = 8;
  THumManage scene;
  TWHumManage worldList;
  ScopedGlobal<THumManage*> sceneGlobal{g_HumManage, &scene};
  ScopedGlobal<TWHumManage*> worldGlobal{WHumManage, &worldList};
};

TEST_F(CooperateFiguresTest, MembersAreDressedFromTheirOwnSources) {
  team.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  EXPECT_EQ(team.Figures[1]->Id, kOwnId);
  EXPECT_EQ(team.Figures[1]->LookPattern, player.LookPattern);
  EXPECT_EQ(team.Figures[1]->BodyType, 1);

  AnnInTheScene();
  ViewTeam({kOwnId, kAnn, kBob});
  ASSERT_TRUE(team.Visible);
  const THuman& ann = *team.Figures[2];
  EXPECT_EQ(ann.Id, kAnn);
  EXPECT_EQ(ann.BodyType, 2) << "the world list's body";
  EXPECT_EQ(ann.LookPattern[0], 6) << "the scene figure's appearance";
  EXPECT_EQ(ann.VipLevel, 12);
  const THuman& bob = *team.Figures[3];
  EXPECT_EQ(bob.BodyType, 3);
  EXPECT_EQ(bob.VipLevel, 0) << "not in the scene: no badge known";

  // Bob takes Ann's slot: none of her look or badge stays.
  ViewTeam({kOwnId, kBob, 0});
  EXPECT_EQ(team.Figures[2]->Id, kBob);
  EXPECT_EQ(team.Figures[2]->BodyType, 3);
  EXPECT_EQ(team.Figures[2]->VipLevel, 0);
  EXPECT_NE(team.Figures[2]->LookPattern[0], 6);
}

// The figures stand at (71, 103 + 75 (slot - 1)) for the filled slots only; a member who
// arrives while the window is open is dressed when first drawn.
TEST_F(CooperateFiguresTest, FiguresStandInTheFilledSlots) {
  std::vector<std::pair<int32_t, int32_t>> drawn;
  const ScopedGlobal<TLookDrawer> drawer{
      LookDrawer, [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
        drawn.emplace_back(figure.ScreenX, figure.ScreenY);
        return true;
      }};
  const guild_testing::TFigureSets sets(folder.path());
  ASSERT_TRUE(sets.Written) << sets.Error;
  ViewTeam({kOwnId, 0, kBob});
  h.Frame();
  const TPoint at = team.GetScreenPos();
  EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, int32_t>>{{at.X + 71, at.Y + 103},
                                                             {at.X + 71, at.Y + 253}}));
  // Ann fills slot 2 without a new view.
  coop.Members[2].PlayerId = kAnn;
  coop.Members[2].MaxHP = 100;
  drawn.clear();
  h.Frame();
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_EQ(team.Figures[2]->Id, kAnn);
}

// The team window as drawn, in view mode: three members with their figures (eyes open between
// blinks), names, levels, gauges, badges and career and element icons (Bob's career is not
// known: his element icon only), and a slot waiting for its member.
TEST_F(CooperateFiguresTest, TheTeamWindowWithFiguresAsAPicture) {
  // The standing figures are culled against the screen's size.
  ScopedGlobal<uint16_t> width{ScreenWidth, 800};
  ScopedGlobal<uint16_t> height{ScreenHeight, 600};
  const guild_testing::TFigureSets sets(folder.path());
  ASSERT_TRUE(sets.Written) << sets.Error;
  h.UseRenderedFont();
  h.AddSolidPicture("Form_CooperationTeam", 317, 441, 0x203028);
  h.AddSolidPicture("Icon_CooperationTeam_G", 250, 70, 0x404040);
  h.AddSolidPicture("Word_Hp_2", 20, 10, 0xE04040);
  h.AddSolidPicture("Word_Sp_2", 20, 10, 0x4040E0);
  h.AddSolidPicture("icon_vip_3", 20, 16, 0xC00000);
  h.AddSolidPicture("icon_svip_3", 20, 16, 0x00C000);
  h.AddSolidPicture("Num_Vip_3", 70, 8, 0xF0F0F0);
  h.AddSolidPicture("Num_SVip_3", 70, 8, 0xF0F0A0);
  h.AddSolidPicture("Icon_Asn", 16, 16, 0x80C0FF);
  h.AddSolidPicture("Icon_Sage", 16, 16, 0xFFC080);
  h.AddSolidPicture("Icon_Element_0_1", 25, 25, 0x808080);
  h.AddSolidPicture("Icon_Element_2_1", 25, 25, 0x2060E0);
  h.AddSolidPicture("Icon_Element_3_1", 25, 25, 0xE06020);
  player.Career = 1;
  player.Element = 3;
  TWorldPlayer* ann = worldList.FindById(kAnn);
  ASSERT_NE(ann, nullptr);
  ann->Career = 4;
  ann->Element = 2;
  player.AreaKind = 1;
  player.Level = 60;
  player.HP = 80;
  player.MaxHP = 100;
  AnnInTheScene();
  ViewTeam({kOwnId, kAnn, kBob, 0});
  team.TeamSize = 4;
  h.Frame();
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600},
                                     "cooperate_team_window", 0x4b3e44889cba56f0);
}

// A filled slot shows its member's career icon (16 x 16 at (255, 40 + 75 i), the career's name
// as its hint) and element icon (25 x 25 at (220, 35 + 75 i)): the player's own, another
// member's from the world list. A career outside 1..6 shows no picture and no name. An empty
// slot shows neither, and create mode shows the player's slot only.
TEST_F(CooperateFiguresTest, FilledSlotsShowTheirCareerAndElement) {
  struct TCase {
    uint16_t Career;
    const char* Picture;  // none for an unknown career
    std::string Hint;
    uint8_t Element;
  };
  const TCase cases[] = {
      {1, "Icon_Asn", "殺手"_b5, 0},
      {2, "Icon_Samurai", "武士"_b5, 1},
      {3, "Icon_Knight", "騎士"_b5, 2},
      {4, "Icon_Sage", "智者"_b5, 3},
      {5, "Icon_Clergyman", "牧師"_b5, 4},
      {6, "Icon_Prophet", "先知"_b5, 4},
      {0, nullptr, "", 0},
      {7, nullptr, "", 1},
      {65535, nullptr, "", 2},
  };
  for (const TCase& c : cases)
    if (c.Picture) h.AddSolidPicture(c.Picture, 16, 16, 0x80C0FF);
  for (int e = 0; e <= 4; ++e)
    h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 25, 25, 0x20A020);
  const std::string elementNames[] = {"無"_b5, "地"_b5, "水"_b5, "火"_b5, "風"_b5};
  TWorldPlayer* ann = worldList.FindById(kAnn);
  ASSERT_NE(ann, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Career);
    player.Career = c.Career;
    player.Element = c.Element;
    ann->Career = c.Career;
    ann->Element = static_cast<uint8_t>(4 - c.Element);
    ViewTeam({kOwnId, 0, kAnn});
    ASSERT_TRUE(team.Visible);
    const int32_t picture = c.Picture ? CachePicIndex(c.Picture) : -1;
    for (const int slot : {1, 3}) {
      SCOPED_TRACE(slot);
      const TSe_panel& job = *team.CareerPanels[static_cast<size_t>(slot)];
      const TRe_ElementIconPanel& element = *team.ElementPanels[static_cast<size_t>(slot)];
      EXPECT_TRUE(job.Visible);
      EXPECT_EQ(job.PicIndex, picture);
      EXPECT_EQ(job.Hint, c.Hint);
      EXPECT_EQ(Bounds(job.Left, job.Top, job.Width, job.Height),
                Bounds(255, 40 + 75 * slot, 16, 16));
      const int own = slot == 1 ? c.Element : 4 - c.Element;
      EXPECT_TRUE(element.Visible);
      EXPECT_EQ(element.PicIndex, CachePicIndex("Icon_Element_" + std::to_string(own) + "_1"));
      EXPECT_EQ(element.Hint, elementNames[own]);
      EXPECT_EQ(Bounds(element.Left, element.Top, element.Width, element.Height),
                Bounds(220, 35 + 75 * slot, 25, 25));
    }
    for (const int slot : {2, 4}) {
      EXPECT_FALSE(team.CareerPanels[static_cast<size_t>(slot)]->Visible) << slot;
      EXPECT_FALSE(team.ElementPanels[static_cast<size_t>(slot)]->Visible) << slot;
    }
  }

  // A member who leaves while the window is open takes his icons; one who comes gets his.
  player.Career = 2;
  ann->Career = 5;
  ViewTeam({kOwnId, kAnn, 0});
  coop.Members[2].PlayerId = 0;
  coop.Members[4].PlayerId = kAnn;
  h.Frame();
  EXPECT_FALSE(team.CareerPanels[2]->Visible);
  EXPECT_FALSE(team.ElementPanels[2]->Visible);
  EXPECT_TRUE(team.CareerPanels[4]->Visible);
  EXPECT_EQ(team.CareerPanels[4]->Hint, "牧師"_b5);

  // Create mode: the player's slot only.
  team.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  EXPECT_TRUE(team.CareerPanels[1]->Visible);
  EXPECT_EQ(team.CareerPanels[1]->Hint, "武士"_b5);
  EXPECT_TRUE(team.ElementPanels[1]->Visible);
  for (const int slot : {2, 3, 4}) {
    EXPECT_FALSE(team.CareerPanels[static_cast<size_t>(slot)]->Visible) << slot;
    EXPECT_FALSE(team.ElementPanels[static_cast<size_t>(slot)]->Visible) << slot;
  }
}

// The figures blink for 50 ms once 6000 ms and a random 0..1999 ms have passed, the interval
// drawn anew at each blink. Only opening the window draws the first interval: making it
// (the loader does so at entry) draws no random number.
TEST_F(CooperateFiguresTest, TheFiguresBlinkOnARandomIntervalDrawnWhenTheWindowOpens) {
  h.clock.ScriptRandom({5, 1999, 0, 0});
  TIN_CooperateTeamForm& fresh = h.AddWindow<TIN_CooperateTeamForm>();
  EXPECT_EQ(fresh.BlinkInterval, 6000);
  fresh.Open(TIN_CooperateTeamForm::kCreateMode, 0);
  EXPECT_EQ(fresh.BlinkInterval, 6005) << "the first scripted number goes to the opening";
  fresh.Hide();

  const uint32_t opened = h.clock.GetTickCount();
  ViewTeam({kOwnId, kAnn, 0});
  ASSERT_EQ(team.BlinkInterval, 7999);
  struct TStep {
    uint32_t After;  // ms after the opening
    bool Blinking;
    int32_t Interval;
  };
  const TStep steps[] = {
      {7998, false, 7999},      {7999, true, 6000},         {7999 + 49, true, 6000},
      {7999 + 50, false, 6000}, {7999 + 5999, false, 6000}, {7999 + 6000, true, 6000},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.After);
    team.StepBlink(opened + step.After);
    EXPECT_EQ(team.Blinking, step.Blinking);
    EXPECT_EQ(team.BlinkInterval, step.Interval);
  }

  // As drawn: the figures close their eyes (frame 1) in the blink and open them after it.
  std::vector<uint8_t> frames;
  const ScopedGlobal<TLookDrawer> drawer{
      LookDrawer, [&frames](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
        frames.push_back(figure.Frame);
        return true;
      }};
  const guild_testing::TFigureSets sets(folder.path());
  ASSERT_TRUE(sets.Written) << sets.Error;
  h.clock.ScriptRandom({0});
  ViewTeam({kOwnId, kAnn, 0});
  const uint32_t shown = h.clock.GetTickCount();
  h.clock.SetTick(shown + 6000 - testing_support::UIHarness::kFrameMs);
  h.Frame();
  EXPECT_EQ(frames, (std::vector<uint8_t>{1, 1}));
  frames.clear();
  h.clock.SetTick(shown + 6050 - testing_support::UIHarness::kFrameMs);
  h.Frame();
  EXPECT_EQ(frames, (std::vector<uint8_t>{0, 0}));
}

TEST_F(CooperateTest, ACutMessageChangesNothing) {
  const std::string whole[] = {
      B(2) + B(6) + L(7) + B(3) + "Ann",
      Team(kTeam, {kOwnId, 2}, 1),
      B(9) + W(2) + W(5) + W(40) + B(1) + ListRow(1, 0, 5, 2, 1),
      B(11) + B(3) + B(1) + B(1) + B(1),
      B(14) + B(1) + Event(5, 900, 1, 1, 1),
      B(16) + B(1),
  };
  list.Show();
  for (const std::string& message : whole) {
    for (size_t cut = 1; cut < message.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << int(message[0]) << " cut at " << cut);
      EXPECT_EQ(Coop(message.substr(0, cut)), TDispatch::kShort);
      EXPECT_TRUE(Notices().empty());
      EXPECT_EQ(coop.TeamId, 0);
      EXPECT_EQ(coop.Rows[0].TeamId, 0);
      EXPECT_EQ(coop.ChestState, 0);
      EXPECT_EQ(coop.EventCount, 0);
      EXPECT_EQ(coop.SignedUp, 0);
      EXPECT_EQ(list.Page, 1);
      EXPECT_TRUE(list.Visible);
    }
  }
}

}  // namespace

}  // namespace cooperate_test
