// The player's own instance mission: the own status (85/5), the result codes (85/2), the kill
// targets (85/10), the minutes left and their countdown, the status line's victory conditions,
// the member messages, the questions and the bytes of every request of major 85.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/CreateDupMisForm.h"
#include "quests/DupDetailForm.h"
#include "quests/DupMisForm.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_GameGlobals.h"
#include "support/GameText.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"

namespace dup_mis_form_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

constexpr uint16_t kTemplate = 20001;
// In the hex messages the ids stand low byte first: 61501 is 3D F0, 61511 is 47 F0, and the
// templates 20001 and 20002 are 21 4E and 22 4E.
constexpr uint16_t kCopy = 61501;
constexpr uint16_t kGuildTemplate = 20002;
constexpr uint16_t kGuildCopy = 61511;
// 500 is F4 01 00 00 in the messages; the other players used below, 501 to 503, follow as F5, F6
// and F7.
constexpr int32_t kOwnId = 500;
// B9 0B, BA 0B and BB 0B in the kill messages.
constexpr uint16_t kWolf = 3001, kBear = 3002, kBoss = 3003;

TSceneRecord Scene(uint16_t id, const std::string& name) {
  TSceneRecord r;
  r.Id = id;
  r.Name = name;
  return r;
}

TNpcRecord Npc(uint16_t id, const std::string& name) {
  TNpcRecord r;
  r.Id = id;
  r.Name = name;
  return r;
}

// One player in a town, with a plain and an organisation mission template loaded from scene data.
// The forms reach their data and each other through globals, so each member object is declared
// just before the ScopedGlobal that takes its address, and the whole set is in place when the
// constructor body runs.
class DupMisFormTest : public testing_support::GameScreenTest {
 protected:
  DupMisFormTest() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    TSceneRecord mission = Scene(kTemplate, "ruins");
    mission.TemplateFlag = 6;                    // members
    mission.MissionValues = {0, 20, 150, 0, 0};  // no task, level 20, 150 minutes
    TSceneRecord guild = Scene(kGuildTemplate, "hall");
    guild.TemplateFlag = 4;
    guild.MissionByte = 1;  // organisation members only
    // Linked before Load so that loading the scenes can hand the mission templates to manage.
    scenes.Templates = &manage;
    EXPECT_TRUE(scenes.Load(
        datwriters::MakeSceneDat({Scene(10000, "house"), Scene(10001, "town"), mission, guild})));
    npcs.Load(datwriters::MakeNpcDat({Npc(kWolf, "wolf"), Npc(kBear, "bear"), Npc(kBoss, "king")}));
    player.Id = kOwnId;
    player.SceneId = 10001;
    InstallDupMisFormMessages(connect);
  }
  // The world list's entries are the program's own: each test starts and ends without any.
  ~DupMisFormTest() override { world.ClearAll(); }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect, 85, hex); }
  std::string LastNotice() const { return testing_support::LastNotice(box).Text; }
  // 85/5 kind 1: state, copy scene 61501, count 2, text "hi", the creator.
  void Joined(uint8_t state, int32_t creator = kOwnId) {
    TMessageWriter w(std::string("\x05\x01", 2));
    // The first 2 is the member count, the second the length of "hi".
    w.Byte(state).Word(kCopy).Byte(2).Byte(2).Bytes("hi").Long(creator);
    connect.RevMessage(85, w.Take());
  }
  std::vector<std::string> Texts(bool statusMode) {
    std::vector<std::string> texts;
    for (const TVictoryLine& l : form.VictoryLines(statusMode)) texts.push_back(l.Text);
    return texts;
  }

  TDupMisManage manage;
  ScopedGlobal<TDupMisManage*> g0{DupMisManage, &manage};
  TFSceneData scenes;
  ScopedGlobal<TFSceneData*> g1{FSceneData, &scenes};
  TFNpc npcs;
  ScopedGlobal<TFNpc*> g2{FNpc, &npcs};
  TDupMisForm& form = h.AddWindow<TDupMisForm>();
  ScopedGlobal<TDupMisForm*> g4{DupMisForm, &form};
  TDupDetailForm& details = h.AddWindow<TDupDetailForm>();
  ScopedGlobal<TDupDetailForm*> g10{DupDetailForm, &details};
  TRe_TalkMsgFormPlus_1& box = notices;
  // One box serves both globals below, so a question is found here whichever of the two a form
  // uses.
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g6{GameTalkMsgForm, &question};
  ScopedGlobal<TSe_TalkMsgFormPlus*> g7{Se_TalkMsgFormPlus, &question};
  TWHumManage world;
  ScopedGlobal<TWHumManage*> g11{WHumManage, &world};
  // The comma expression clears the list while the members are being made, before the constructor
  // body runs; the true is there just to give the member a value.
  const bool emptyWorld = (world.ClearAll(), true);
  ScopedGlobal<TDupMisNeighbours> g12{DupMisNeighbours};

  // Another player in the world list.
  void Listed(int32_t id, const std::string& name, uint8_t element = 1) {
    TJoinRecord r;
    r.Id = id;
    r.Name = name;
    r.Element = element;
    r.Level = 30;
    // A failed ASSERT leaves this helper and not the test that called it.
    ASSERT_TRUE(world.AddFromRecord(r));
  }
};

// The hours are left out below 60 minutes, while the minutes are written even when they are 0: 120
// gives two hours and 0 minutes.
TEST(DupMisTextTest, MinutesAsHoursAndMinutes) {
  struct Case {
    int32_t minutes;
    std::string text;
  } cases[] = {
      {150, "2小時30分鐘"_b5},
      {120, "2小時0分鐘"_b5},
      {45, "45分鐘"_b5},
      {0, "0分鐘"_b5},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMinutes(c.minutes), c.text) << c.minutes;
}

// The question's cuts fall on character boundaries: "你確定要請" is 10 bytes, so a name of
// 16 bytes reaches 26; one more double-byte character would end at byte 28.
TEST(DupMisTextTest, TheKickQuestionNeverSplitsACharacter) {
  EXPECT_EQ(KickQuestion("ab"), "你確定要請ab離開這個副本嗎?"_b5);
  const std::string name = "x" + "一二三四五六七八"_b5;  // 17 bytes: 27 with the head
  // Head 10, name 17 and tail 15 bytes make 42, so the expected text is the whole question: a name
  // that ends exactly at byte 27 is not cut.
  EXPECT_EQ(KickQuestion(name),
            std::string("你確定要請x一二三四五六七八離開這個副本嗎?"_b5).substr(0, 42));
  const std::string odd = "一二三四五六七八九"_b5;  // 18 bytes: the ninth would end at 28
  EXPECT_EQ(KickQuestion(odd), "你確定要請一二三四五六七八離開這個副本嗎?"_b5)
      << "the ninth character is left out whole, not split at byte 27";
}

TEST_F(DupMisFormTest, OwnStatusJoinsStartsAndLeaves) {
  Joined(1);
  EXPECT_EQ(player.DupState, 1);
  EXPECT_EQ(player.DupSceneId, kCopy);
  EXPECT_EQ(form.OwnMission.Name, "ruins");
  EXPECT_EQ(form.OwnMission.Description, "ruins");
  EXPECT_EQ(form.OwnMission.LevelText, "20");
  EXPECT_EQ(form.OwnMission.MaxMembersText, "6");
  EXPECT_EQ(form.OwnMission.TimeText, "2小時30分鐘"_b5);
  EXPECT_EQ(form.OwnMission.Message, "hi");
  EXPECT_EQ(form.OwnMission.CreatorId, kOwnId);
  EXPECT_EQ(form.SubPage, 1);
  // The start message carries no time, so the minutes left come from the template's limit of 150.
  Dispatch("05 03");
  EXPECT_EQ(player.DupState, 2);
  EXPECT_EQ(form.OwnMission.MinutesLeft, 150) << "the scene's time limit";
  Dispatch("05 02");
  EXPECT_EQ(player.DupState, 0);
  EXPECT_EQ(player.DupSceneId, 0);
  EXPECT_EQ(form.OwnMission.SceneId, 0);
  EXPECT_EQ(LastNotice(), "已離開目前的副本"_b5);
  Joined(1);
  Dispatch("05 04");
  EXPECT_EQ(player.DupState, 0);
  ASSERT_GE(box.LineCount, 2);
  // Lines count from 1, so this is the last but one: another line follows the refusal.
  EXPECT_EQ(box.NoticeLines[static_cast<size_t>(box.LineCount - 1)].Text,
            "創造者婉拒你加入此副本"_b5);
  // A scene that is no copy fills nothing of the record, but the state follows the server.
  TMessageWriter w(std::string("\x05\x01", 2));
  // Scene 10001 is the ordinary town; then come the count 1, an empty text and the creator.
  w.Byte(1).Word(10001).Byte(1).Byte(0).Long(kOwnId);
  connect.RevMessage(85, w.Take());
  EXPECT_EQ(player.DupState, 1);
  EXPECT_EQ(form.OwnMission.SceneId, 0);
  // A cut message changes nothing.
  player.DupState = 0;
  // The text claims 5 bytes but one follows, and the creator is absent as well. State 1 had
  // already been read by then and must still not reach the player.
  Dispatch("05 01 01 3D F0 02 05 41");
  EXPECT_EQ(player.DupState, 0);
}

// The times are fractions of a day. The call at 1.01 minutes moves the last tick although the
// mission has not started; that is why 1.5 takes nothing off, being just 0.49 later. At 2.2 it is
// 1.19 later and one minute goes, at 3.3 the last one goes, and at 4.4 the value stays at 0.
TEST_F(DupMisFormTest, TheCountdownRunsOnlyInStateTwoAndStopsAtZero) {
  const platform::TDateTime start = 46000.5;
  const double minute = 60000.0 / platform::kMsPerDay;
  form.LastMinuteTick = start;
  form.OwnMission.MinutesLeft = 2;
  player.DupState = 1;
  form.TickMinute(start + 1.01 * minute);
  EXPECT_EQ(form.OwnMission.MinutesLeft, 2) << "not started";
  player.DupState = 2;
  form.TickMinute(start + 1.5 * minute);
  EXPECT_EQ(form.OwnMission.MinutesLeft, 2) << "not a minute since the last tick";
  form.TickMinute(start + 2.2 * minute);
  EXPECT_EQ(form.OwnMission.MinutesLeft, 1);
  form.TickMinute(start + 3.3 * minute);
  form.TickMinute(start + 4.4 * minute);
  EXPECT_EQ(form.OwnMission.MinutesLeft, 0);
  EXPECT_EQ(form.TimeLeftText(), "0分鐘"_b5);
  // 0x2D is 45. The server's figure replaces the counted one, even upwards from 0.
  Dispatch("09 01 2D 00 00 00");
  EXPECT_EQ(form.OwnMission.MinutesLeft, 45) << "the server corrects it";
  Dispatch("09 02");
  EXPECT_EQ(LastNotice(), "副本等待清除中"_b5);
}

TEST_F(DupMisFormTest, ResultCodesAndTheClearingCountdown) {
  struct Case {
    const char* hex;
    bool inCopy;
    std::string notice;  // empty: none
    std::string time;    // empty: unchanged
  } cases[] = {
      {"02 04", false, "", "還有10分鐘清除"_b5},
      {"02 04", true, "此副本已完成請趕快領取獎勵喔\r系統將在10分鐘後清除副本"_b5,
       "還有10分鐘清除"_b5},
      {"02 05", true, "系統將在5分鐘後清除副本\r請還在副本的玩家儘快離開喔"_b5, "還有5分鐘清除"_b5},
      {"02 07", false, "", "還有10分鐘清除"_b5},
      {"02 01", false, "該副本數量已達上限"_b5, ""},
      {"02 0B", false, "此副本暫不開放"_b5, ""},
      {"02 FF", false, "創造副本失敗"_b5, ""},
      {"02 63", false, "", ""},
  };
  Joined(1);
  for (const Case& c : cases) {
    // Code 4 gives its notice to a player inside the copy but sets the time text in both places,
    // hence the two rows for it.
    player.SceneId = c.inCopy ? kCopy : 10001;
    // A clearing code leaves its own words in the time text. Emptying the prefix and setting 30
    // minutes gives each case the same start, so "30分鐘" afterwards means the code left the time
    // alone.
    form.OwnMission.TimePrefix.clear();
    form.OwnMission.MinutesLeft = 30;
    box.ClearLines();
    const int before = box.LineCount;
    Dispatch(c.hex);
    // A notice of two lines (split at its CR) takes two lines of the box.
    std::string shown;
    for (int line = before + 1; line <= box.LineCount; ++line)
      shown += (shown.empty() ? "" : "\r") + box.NoticeLines[static_cast<size_t>(line)].Text;
    EXPECT_EQ(shown, c.notice) << c.hex;
    EXPECT_EQ(form.TimeLeftText(), c.time.empty() ? "30分鐘"_b5 : c.time) << c.hex;
  }
  sent.clear();
  // Code 0 is success: besides the notice the form sends 55 01 by itself.
  Dispatch("02 00");
  EXPECT_EQ(LastNotice(), "創造副本成功"_b5);
  EXPECT_EQ(sent, std::vector<std::string>{"55 01"});
}

TEST_F(DupMisFormTest, KillTargetsAndTheStatusLine) {
  Joined(1);
  // Kind 3 sets a target: entry, number needed, then the NPC id. Kind 1 below reports progress as
  // entry and a two-byte count.
  Dispatch("0A 03 01 01 B9 0B");  // entry 1: the wolf, once
  Dispatch("0A 03 02 03 BA 0B");  // entry 2: the bear, three times
  Dispatch("0A 03 0C 01 B9 0B");  // entry 12: past the table, ignored
  Dispatch("0A 01 02 02 00");     // two bears
  // In status mode a target needed once reads as "defeat" and its name; one needed several times
  // shows its count instead. The other mode gives the bare name.
  EXPECT_EQ(Texts(true), (std::vector<std::string>{"擊敗"_b5 + "wolf", "bear 2/3"}));
  EXPECT_EQ(Texts(false), (std::vector<std::string>{"wolf", "bear 2/3"}));
  // A count above the target is held at the target, so neither the text nor the stored value
  // passes 3.
  Dispatch("0A 01 02 05 00");  // five stored as three
  EXPECT_EQ(Texts(false)[1], "bear 3/3");
  EXPECT_EQ(form.OwnMission.Kills[2].Killed, 3);
  // With the wolf done as well, no target is open. Finished targets vanish from the status line,
  // while the other mode still listed the bear at 3/3.
  Dispatch("0A 01 01 01 00");
  EXPECT_TRUE(Texts(true).empty()) << "all done, no boss";
  // Kind 4 names the boss, which brings the line back after the targets are done. Kind 2 then puts
  // the completed text in its place.
  Dispatch("0A 04 BB 0B");
  EXPECT_EQ(Texts(true), (std::vector<std::string>{"擊敗"_b5 + "king"}));
  Dispatch("0A 02 01 00");
  EXPECT_EQ(Texts(true), (std::vector<std::string>{"任務已完成"_b5}));
  // A cut message changes nothing.
  Dispatch("0A 03 03 02");
  EXPECT_EQ(form.OwnMission.Kills[3].NpcId, 0);
}

// The status line draws only in state 2 inside the copy scene.
TEST_F(DupMisFormTest, TheStatusLineDrawsInsideTheStartedCopyOnly) {
  // The case counts white pixels, so the text has to be really drawn.
  h.UseRenderedFont();
  Joined(2);
  const TRect area{600, 50, 800, 120};
  // Clears the screen before each drawing, since pixels left from the call before would count
  // again. The area begins at the point given to the drawing, 600 and 50.
  const auto drawn = [&] {
    h.ClearScreen(0);
    form.DrawMissionStatus(h.back, 600, 50, false);
    return h.CountPixels(area, 0xFFFF);
  };
  player.SceneId = 10001;
  EXPECT_EQ(drawn(), 0) << "outside the copy";
  player.SceneId = kCopy;
  EXPECT_GT(drawn(), 0);
  player.DupState = 1;
  EXPECT_EQ(drawn(), 0) << "not started";
}

TEST_F(DupMisFormTest, MembersJoinAndLeaveTheOwnMission) {
  Joined(1);
  // Three ids are sent and the zero among them is skipped, which leaves 500 and 501.
  Dispatch("06 01 01 02 03 F4010000 00000000 F5010000");
  EXPECT_EQ(form.MemberIds, (std::vector<int32_t>{500, 501}));
  // The message carries the new member count 3, the id 502 and the scene. Sent twice, it must not
  // list the member twice.
  Dispatch("07 01 03 F6010000 3DF0");
  Dispatch("07 01 03 F6010000 3DF0");
  EXPECT_EQ(form.MemberIds, (std::vector<int32_t>{500, 501, 502})) << "not twice";
  EXPECT_EQ(form.OwnMission.MemberCount, 3);
  // 3E F0 is scene 61502, not the own copy, so its count of 4 is ignored.
  Dispatch("07 01 04 F7010000 3EF0");
  EXPECT_EQ(form.OwnMission.MemberCount, 3) << "another mission";
  sent.clear();
  form.MemberPage = 1;
  // The last byte says that the one who left was the creator. It decides alone: 501 leaves here
  // although Joined named 500 as creator, and the creator id is cleared. The form then asks for
  // its current member page again.
  Dispatch("0C 02 F5010000 3DF0 01");
  EXPECT_EQ(form.OwnMission.MemberCount, 2);
  EXPECT_EQ(form.OwnMission.CreatorId, 0) << "the creator left";
  EXPECT_EQ(sent, std::vector<std::string>{"55 0B 01"});
  Dispatch("0D 07 00");
  EXPECT_EQ(form.StartedCount, 7);
}

TEST_F(DupMisFormTest, LeaveEnterAndKickQuestions) {
  Joined(1);
  // The question shows a name, which the form takes from the world list, so 501 has to be in it.
  Listed(501, "bob");
  Dispatch("06 01 01 02 02 F4010000 F5010000");
  form.KickClick(1);
  EXPECT_FALSE(question.Visible) << "not the creator's own slot";
  form.KickClick(2);
  ASSERT_TRUE(question.Visible);
  EXPECT_EQ(question.Lines.front(), "你確定要請bob離開這個副本嗎?"_b5);
  // The answer sends 85/13 with the own copy and the id 501. The question itself sends nothing.
  question.OnOk();
  EXPECT_EQ(sent, std::vector<std::string>{"55 0D 3D F0 F5 01 00 00"});
  question.Hide();
  player.DupState = 2;
  form.KickClick(2);
  EXPECT_FALSE(question.Visible) << "the mission has started";

  sent.clear();
  player.InFight = 1;
  // The question appears even in a fight; the refusal comes with the answer. The final list of
  // sent bytes proves it: one leave and one enter request, from the two answers given without an
  // obstacle.
  form.LeaveClick();
  question.OnOk();
  EXPECT_EQ(LastNotice(), "戰鬥中無法使用"_b5);
  player.InFight = 0;
  form.LeaveClick();
  question.OnOk();
  form.EnterClick();
  question.OnOk();
  // Scene 11094 does not allow teleports, so this enter request is refused after the answer.
  player.SceneId = 11094;
  form.EnterClick();
  question.OnOk();
  EXPECT_EQ(LastNotice(), "此處無法傳送"_b5);
  EXPECT_EQ(sent, (std::vector<std::string>{"55 06", "55 09"}));
}

// The tab row and the pages: without a mission only the open-mission page; with one the three
// page tabs side by side; the organisation tab only for an organisation's member; the team
// and organisation tabs hand over to the team panel at the panel's place.
TEST_F(DupMisFormTest, TabsFollowTheMissionStateAndTheOrganisation) {
  form.Show();
  // The tabs are placed and shown while a frame runs, so each change of state below needs a frame
  // before its result can be read.
  h.Frame();
  EXPECT_FALSE(form.InfoTab->Visible);
  EXPECT_FALSE(form.MembersTab->Visible);
  ASSERT_TRUE(form.ChooseTab->Visible);
  EXPECT_EQ(form.ChooseTab->Left, 26);
  EXPECT_FALSE(form.OrgTab->Visible);
  // Without an organisation tab the mission tab moves left to 85; with one it stands at 150.
  EXPECT_EQ(form.DupTab->Left, 85);
  EXPECT_TRUE(form.OrderList->Visible);

  Joined(1);
  h.Frame();
  EXPECT_EQ(form.SubPage, 1) << "a new own mission shows its information";
  EXPECT_EQ(form.InfoTab->Left, 26);
  EXPECT_EQ(form.MembersTab->Left, 26 + form.InfoTab->Width);
  EXPECT_EQ(form.ChooseTab->Left, form.MembersTab->Left + form.MembersTab->Width);
  EXPECT_TRUE(form.InfoTab->Down);
  EXPECT_TRUE(form.LeaveButton->Visible);
  EXPECT_TRUE(form.StartButton->Visible) << "the creator";
  EXPECT_FALSE(form.OrderList->Visible);

  sent.clear();
  // Choosing page 2 sends 55 0A once. The second call chooses the page already shown and sends
  // nothing.
  form.SelectSubPage(2);
  form.SelectSubPage(2);
  EXPECT_EQ(sent, std::vector<std::string>{"55 0A"}) << "the kill counts once, on a new choice";
  EXPECT_FALSE(form.LeaveButton->Visible);
  EXPECT_TRUE(form.MemberNextButton->Visible);
  // There is no page 7, so the choice is ignored.
  form.SelectSubPage(7);
  EXPECT_EQ(form.SubPage, 2);

  player.OrgName = "guild";
  h.Frame();
  EXPECT_TRUE(form.OrgTab->Visible);
  EXPECT_EQ(form.DupTab->Left, 150);

  // Changed directly, without a leave message: the next frame alone must notice it and go back to
  // page 3.
  player.DupState = 0;
  h.Frame();
  EXPECT_EQ(form.SubPage, 3) << "no mission: the open missions whatever was shown";

  TPoint shownAt;
  // Takes the place of the team panel and notes where it was told to appear. It must get the
  // mission panel's own left and top, 100 and 20, so that the two seem to be one window.
  DupMisNeighbours.ShowOrgPage = [&](int32_t left, int32_t top) { shownAt = TPoint(left, top); };
  form.SetPosition(100, 20);
  form.OrgTab->OnMouseUp();
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(shownAt, TPoint(100, 20));
  form.ShowAt(50, 10);
  EXPECT_TRUE(form.Visible);
  EXPECT_EQ(form.Left, 50);
}

// The member page: members missing from the world list leave no gap; the kick buttons only
// for the creator of a mission not started, never on the creator's own slot; the arrows
// within the server's pages; a double click whispers to the member under the mouse.
TEST_F(DupMisFormTest, TheMemberPageFillsSlotsAndWhispers) {
  Joined(1);
  // 501 is left out of the world list on purpose, so 502 must move up into slot 2. The own player
  // is not listed either and still fills slot 1.
  Listed(502, "carl", 3);
  Listed(503, "dora");
  // The second byte gives two member pages and the third says this is page 1; the arrows below
  // depend on the two.
  Dispatch("06 02 01 03 03 F4010000 F5010000 F6010000");
  Dispatch("07 02 04 F7010000 3DF0");
  form.Show();
  form.SelectSubPage(2);
  h.Frame();
  EXPECT_EQ(form.SlotMember(1), kOwnId);
  EXPECT_EQ(form.SlotMember(2), 502) << "501 is not in the world list";
  EXPECT_EQ(form.SlotMember(3), 503);
  EXPECT_EQ(form.SlotMember(4), 0);
  // Slots 0 and 6 lie outside the page and answer 0, as the empty slot 4 does.
  EXPECT_EQ(form.SlotMember(0), 0);
  EXPECT_EQ(form.SlotMember(6), 0);
  EXPECT_FALSE(form.KickButtons[1]->Visible) << "the creator's own slot";
  EXPECT_TRUE(form.KickButtons[2]->Visible);
  EXPECT_TRUE(form.ElementIcons[2]->Visible);
  EXPECT_FALSE(form.ElementIcons[4]->Visible);
  player.DupState = 2;
  h.Frame();
  EXPECT_FALSE(form.KickButtons[2]->Visible) << "started";

  sent.clear();
  form.MemberPageStep(-1);
  EXPECT_EQ(form.MemberPage, 1) << "no page before the first";
  // The first step asks for page 2; the second finds no further page and sends nothing, so there
  // is one request.
  form.MemberPageStep(1);
  form.MemberPageStep(1);
  EXPECT_EQ(form.MemberPage, 2);
  EXPECT_EQ(sent, std::vector<std::string>{"55 0B 02"});

  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> barGlobal{Se_InputBar, &bar};
  ScopedGlobal<TSe_HInputDevice*> inputGlobal{InputDevice, &h.input};
  const TPoint at = form.GetScreenPos();
  // Slot 2's box: x 33, y 65 * 2 + 77, 60 x 60.
  h.Move(at.X + 40, at.Y + 65 * 2 + 80);
  form.DblClick();
  EXPECT_EQ(bar.WhisperTarget, 502);
  h.Move(at.X + 40, at.Y + 65 + 80);
  form.DblClick();
  EXPECT_EQ(bar.WhisperTarget, 502) << "not to oneself";
}

// The ranks cover levels 1 to 30, 31 to 60 and 61 to 90. Level 0 and levels from 91 have neither
// badge nor digits.
TEST(DupMisVipTest, BadgeAndDigitStripByRank) {
  struct Case {
    uint8_t level;
    const char* badge;
    const char* strip;
  };
  for (const Case& c :
       {Case{0, "", ""}, Case{1, "icon_vip_3", "Num_Vip_3"}, Case{30, "icon_vip_3", "Num_Vip_3"},
        Case{31, "icon_svip_3", "Num_SVip_3"}, Case{60, "icon_svip_3", "Num_SVip_3"},
        Case{61, "icon_vvip_3", "Num_VVip_3"}, Case{90, "icon_vvip_3", "Num_VVip_3"},
        Case{91, "", ""}}) {
    EXPECT_EQ(VipBadgePicture(c.level), c.badge) << int(c.level);
    EXPECT_EQ(VipDigitStrip(c.level), c.strip) << int(c.level);
  }
  // The strip runs from 1 to 9 with the 0 at the end, so digit d lies in cell d - 1 and 0 in cell
  // 9.
  EXPECT_EQ(VipDigitCell(0), 9);
  EXPECT_EQ(VipDigitCell(1), 0);
  EXPECT_EQ(VipDigitCell(9), 8);
}

TEST_F(DupMisFormTest, TheOwnSlotShowsTheVipBadgeAndTheOwnLookWhileTransformed) {
  constexpr uint32_t kBadge = 0xC00000;
  h.AddSolidPicture("icon_vip_3", 20, 16, kBadge);
  // The strip's ten cells, each 7 x 8 of its own blue.
  std::vector<uint32_t> strip(70 * 8);
  // i % 70 is the column and each cell is 7 wide, so cell 0 gets 0x10, cell 1 gets 0x20 and cell 9
  // gets 0xA0. The colour tells which cell was drawn.
  for (size_t i = 0; i < strip.size(); ++i)
    strip[i] = static_cast<uint32_t>(0x10 * (i % 70 / 7 + 1));
  h.AddPicture("Num_Vip_3", 70, 8, strip);
  player.VipLevel = 20;
  // A transformed player: the current body type is 0 and the kept one 3. The portrait must take
  // the kept body and the second look pattern, and carry no transformation.
  player.TransformNpcId = 14108;
  player.BodyType = 0;
  player.KeptBodyType = 3;
  player.LookPattern2.fill(7);
  THuman portrait(-2);
  OwnPortrait(portrait);
  EXPECT_EQ(portrait.BodyType, 3);
  EXPECT_EQ(portrait.TransformNpcId, 0);
  EXPECT_EQ(portrait.LookPattern, player.LookPattern2);

  Joined(1);
  Dispatch("06 02 01 03 03 F4010000 F5010000 F6010000");
  form.Show();
  form.SelectSubPage(2);
  h.Frame();
  ASSERT_EQ(form.SlotMember(1), kOwnId);
  // The figure's point of slot 1 is (62, 65 + 75 + 27); the badge's bottom 32 below it.
  const TPoint at = form.GetScreenPos();
  // The badge begins 30 left of the figure's point and is 20 wide and 16 high, so all 320 of its
  // pixels must show. The digits follow at x + 20 and x + 27; the 3 aims at the middle of a cell 7
  // wide.
  const int32_t x = at.X + 62 - 30;
  const int32_t bottom = at.Y + 65 + 75 + 27 + 32;
  EXPECT_EQ(
      h.CountPixels({x, bottom - 16, x + 20, bottom}, testing_support::UIHarness::PixelOf(kBadge)),
      20 * 16);
  // "20": the digit 2 from cell 1, the 0 from cell 9.
  EXPECT_EQ(h.Pixel(x + 20 + 3, bottom - 4), testing_support::UIHarness::PixelOf(0x20));
  EXPECT_EQ(h.Pixel(x + 27 + 3, bottom - 4), testing_support::UIHarness::PixelOf(0xA0));
}

// The requests take their values from the form's fields, so these are set first: 2 carries the
// order page, 3 the template and text, 4 and 5 a scene, 11 the member page, 13 the own copy and
// the kicked id. The rest are two bytes long.
TEST_F(DupMisFormTest, RequestBytes) {
  form.OrderPage = 2;
  form.MemberPage = 3;
  form.RequestScene = kCopy;
  form.JoinScene = 61502;
  form.CreateScene = kTemplate;
  form.CreateText = "go";
  form.OwnMission.SceneId = kCopy;
  // Four different bytes, so the order on the wire shows: 04 03 02 01.
  form.KickTargetId = 0x01020304;
  for (const uint8_t sub : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13}) connect.SedMessage(85, sub, 0);
  // An empty text still writes its length byte, 00.
  form.CreateText.clear();
  connect.SedMessage(85, 3, 0);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"55 01", "55 02 02", "55 03 21 4E 02 67 6F", "55 04 3D F0",
                                      "55 05 3E F0", "55 06", "55 07", "55 09", "55 0A", "55 0B 03",
                                      "55 0D 3D F0 04 03 02 01", "55 03 21 4E 00"}));
}

// The first Show sends 55 01 and a later one does not. Reset clears the record and the page and
// lets the next Show ask again, but keeps the player's state.
TEST_F(DupMisFormTest, ShowAsksOnceAfterAReset) {
  form.Show();
  form.Hide();
  form.Show();
  EXPECT_EQ(sent, std::vector<std::string>{"55 01"});
  Joined(1);
  form.Reset();
  EXPECT_EQ(form.OwnMission.SceneId, 0);
  EXPECT_EQ(form.SubPage, 3);
  EXPECT_EQ(player.DupState, 1) << "the state waits for the server";
  form.Show();
  EXPECT_EQ(sent.size(), 2u);
}

// A row of 85/1 or 85/8: scene, creator, message, member count, organisation.
std::string Row(uint16_t scene, const std::string& creator, uint8_t count,
                const std::string& org = {}) {
  return TMessageWriter()
      .Word(scene)
      .Byte(static_cast<uint8_t>(creator.size()))
      .Bytes(creator)
      .Byte(3)
      .Bytes("msg")
      .Byte(count)
      .Byte(static_cast<uint8_t>(org.size()))
      .Bytes(org)
      .Take();
}

TEST_F(DupMisFormTest, OpenMissionPagesKeepEveryRowAndDrawFive) {
  std::string page = HexBytes("01 02 01 07");  // 2 pages, page 1, 7 rows
  // Seven copy ids in a row. Two more rows than the page can draw are kept, so the list and the
  // five join buttons differ in size.
  for (uint16_t k = 0; k < 7; ++k) page += Row(static_cast<uint16_t>(kCopy + k), "c", 1);
  connect.RevMessage(85, page);
  EXPECT_EQ(form.OrderList->Rows.size(), 7u);
  EXPECT_EQ(form.OrderPageCount, 2);
  EXPECT_EQ(form.OrderPage, 1);
  const TDupOrderRow& first = form.OrderList->Rows[0];
  EXPECT_EQ(first.Name, "ruins");
  EXPECT_EQ(first.LevelText, "20");
  // One member from the row and the limit of 6 from the template.
  EXPECT_EQ(first.MemberText, "1/6");
  EXPECT_EQ(first.OrgRule, "無"_b5);
  form.Show();
  // The join buttons are shown while the list is drawn, so Draw has to come before the check.
  form.Draw();
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(form.JoinButtons[static_cast<size_t>(k)]->Visible) << k;
  // Rows that are no copy are dropped; the last row may leave out its organisation.
  std::string odd = HexBytes("01 01 01 02") + Row(10001, "x", 1);
  std::string last = Row(kCopy, "y", 2);
  // Takes off the length byte of the empty organisation, so the message ends right after the
  // member count and is still accepted.
  odd += last.substr(0, last.size() - 1);
  connect.RevMessage(85, odd);
  ASSERT_EQ(form.OrderList->Rows.size(), 1u);
  EXPECT_EQ(form.OrderList->Rows[0].CreatorText, "y");
}

TEST_F(DupMisFormTest, OrganisationMissionsOfTheOwnOrganisationOnly) {
  player.OrgName = "wolves";
  // The second row needs an organisation and belongs to another one, so it is dropped. The third
  // comes from "bears" too but its template is open to everyone, so it stays.
  connect.RevMessage(85, HexBytes("01 01 01 03") + Row(kGuildCopy, "a", 1, "wolves") +
                             Row(kGuildCopy + 1, "b", 1, "bears") + Row(kCopy, "c", 1, "bears"));
  ASSERT_EQ(form.OrderList->Rows.size(), 2u);
  EXPECT_EQ(form.OrderList->Rows[0].OrgRule, "有"_b5);
  EXPECT_EQ(form.OrderList->Rows[0].CreatorText, "wolves");
  EXPECT_EQ(CreatorPopupLines("wolves", true), std::vector<std::string>{"創造組織:"_b5 + "wolves"});
  EXPECT_EQ(CreatorPopupLines("c", false), std::vector<std::string>{"創造者:"_b5 + "c"});
  // The creator leaves: the plain mission's pop-up says so, the organisation's keeps its name.
  Dispatch("0C 01 09000000 3DF0 01");
  Dispatch("0C 01 09000000 47F0 01");
  EXPECT_EQ(form.OrderList->Rows[0].CreatorText, "wolves");
  EXPECT_EQ(form.OrderList->Rows[1].CreatorText, "");
  EXPECT_EQ(form.OrderList->Rows[1].MemberText, "1/6");
  EXPECT_EQ(CreatorPopupLines("", false), std::vector<std::string>{"創造者已離開"_b5});
  // Without an organisation its join button refuses and sends nothing.
  player.OrgName.clear();
  sent.clear();
  // The rows already listed stay when the organisation is lost, so the button itself has to
  // refuse. Row 2 is the plain mission and goes through.
  DupRowJoinClick(1);
  EXPECT_EQ(LastNotice(), "無組織不可加入"_b5);
  EXPECT_TRUE(sent.empty());
  DupRowJoinClick(2);
  EXPECT_EQ(sent, std::vector<std::string>{"55 04 3D F0"});
}

TEST_F(DupMisFormTest, OneMoreMissionOnlyOnTheLastPageAndNeverTwice) {
  connect.RevMessage(85, HexBytes("01 02 01 01") + Row(kCopy, "a", 1));
  // 85/8 adds a single row. Page 1 of 2 is not the last, so the row belongs further on and is not
  // shown here.
  connect.RevMessage(85, HexBytes("08 02") + Row(kCopy + 1, "b", 1));
  EXPECT_EQ(form.OrderList->Rows.size(), 1u) << "page 1 of 2";
  EXPECT_EQ(form.OrderPageCount, 2);
  connect.RevMessage(85, HexBytes("01 02 02 01") + Row(kCopy, "a", 1));
  connect.RevMessage(85, HexBytes("08 02") + Row(kCopy + 1, "b", 1));
  // The same scene again: it is already listed, so the second message adds nothing.
  connect.RevMessage(85, HexBytes("08 02") + Row(kCopy + 1, "b", 1));
  EXPECT_EQ(form.OrderList->Rows.size(), 2u);
  // The page arrows.
  sent.clear();
  DupOrderPageStep(1);
  EXPECT_TRUE(sent.empty()) << "no third page";
  form.OrderPage = 2;
  DupOrderPageStep(-1);
  EXPECT_EQ(sent, std::vector<std::string>{"55 02 01"});
}

TEST_F(DupMisFormTest, TheDetailsWindowJoinsAndFollowsItsMembers) {
  // The scene, two members, and for each a name with its length and an id: "aaa" is 10 and "bbb"
  // is 11.
  Dispatch("04 3D F0 02 03 616161 0A000000 03 626262 0B000000");
  ASSERT_TRUE(details.Visible);
  EXPECT_EQ(details.Detail.SceneId, kCopy);
  EXPECT_EQ(details.Detail.MemberCount, 2);
  EXPECT_EQ(details.Detail.TimeText, "2小時30分鐘"_b5);
  EXPECT_EQ(details.Members.size(), 2u);
  Dispatch("0C 01 0A000000 3DF0 00");
  EXPECT_EQ(details.Members.size(), 1u);
  // The own name comes from the player and not from the world list, which does not hold him. Id 99
  // below is in neither, so it has no name and is not added.
  player.Name = "me";
  Dispatch("07 01 02 F4010000 3DF0");
  ASSERT_EQ(details.Members.size(), 2u);
  EXPECT_EQ(details.Members[1].first, "me");
  Dispatch("07 01 03 63000000 3DF0");
  EXPECT_EQ(details.Members.size(), 2u) << "not in the world list";
  sent.clear();
  details.JoinClick();
  EXPECT_EQ(sent, std::vector<std::string>{"55 05 3D F0"});
  // In a mission, but the own record names none yet: the answer is to leave first. After Joined
  // the own copy is the one shown, and the notice changes to already joined.
  player.DupState = 1;
  details.JoinClick();
  EXPECT_EQ(LastNotice(), "請先離開已加入的副本"_b5);
  Joined(1);
  details.JoinClick();
  EXPECT_EQ(LastNotice(), "你已加入此副本"_b5);
  EXPECT_EQ(sent.size(), 1u);
  // Join result 3 reloads the page, hides the window and tells why.
  Dispatch("03 03");
  EXPECT_FALSE(details.Visible);
  EXPECT_EQ(LastNotice(), "該副本已開始"_b5);
  // No page of missions has arrived yet in this case, so the reload asks for page 0.
  EXPECT_EQ(sent.back(), "55 02 00");
  // 85/11 for the mission shown closes it; one in the list reloads the page.
  Dispatch("04 3D F0 00");
  connect.RevMessage(85, HexBytes("01 01 01 01") + Row(kCopy, "a", 1));
  sent.clear();
  // The cancelled mission is both shown and listed. The window closes with a notice, and the list
  // asks for its current page 1 again.
  Dispatch("0B 02 3D F0");
  EXPECT_FALSE(details.Visible);
  EXPECT_EQ(LastNotice(), "該副本已取消"_b5);
  EXPECT_EQ(sent, std::vector<std::string>{"55 02 01"});
}

}  // namespace

namespace {

// The create window over 23 open templates (limits 30, 10, 20, then 40 and up): ten a page.
class CreateDupMisTest : public testing_support::GameScreenTest {
 protected:
  CreateDupMisTest() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    std::vector<TSceneRecord> records = {Scene(10000, "house"), Scene(10001, "town")};
    for (uint16_t k = 0; k < 23; ++k) {
      TSceneRecord r = Scene(static_cast<uint16_t>(20001 + k), "m" + std::to_string(k));
      r.TemplateFlag = 5;
      const uint16_t first[] = {30, 10, 20};
      // The first three limits are out of order, so sorting by level shows: m1 (10), m2 (20), m0
      // (30), then m3 with 43 up to m22 with 62.
      r.MissionValues = {0, k < 3 ? first[k] : static_cast<uint16_t>(40 + k), 60, 0, 0};
      records.push_back(r);
    }
    scenes.Templates = &manage;
    EXPECT_TRUE(scenes.Load(datwriters::MakeSceneDat(records)));
    InstallDupMisMessages(connect);
    InstallDupMisFormMessages(connect);
  }
  std::string LastNotice() const { return testing_support::LastNotice(box).Text; }
  std::vector<std::string> PageNames() const {
    std::vector<std::string> names;
    for (const TCreateDupRow& r : create.PageList) names.push_back(r.Name);
    return names;
  }

  TDupMisManage manage;
  ScopedGlobal<TDupMisManage*> g0{DupMisManage, &manage};
  TFSceneData scenes;
  ScopedGlobal<TFSceneData*> g1{FSceneData, &scenes};
  TDupMisForm& panel = h.AddWindow<TDupMisForm>();
  ScopedGlobal<TDupMisForm*> g3{DupMisForm, &panel};
  TCreateDupMisForm& create = h.AddWindow<TCreateDupMisForm>();
  ScopedGlobal<TCreateDupMisForm*> g4{CreateDupMisForm, &create};
  TEnterDupMsgForm& entry = h.AddWindow<TEnterDupMsgForm>();
  ScopedGlobal<TEnterDupMsgForm*> g5{EnterDupMsgForm, &entry};
  TRe_TalkMsgFormPlus_1& box = notices;
};

TEST_F(CreateDupMisTest, PagesOfTenByLevelLimitWithArrowsThatStop) {
  panel.CreateDupClick();
  ASSERT_TRUE(create.Visible);
  EXPECT_EQ(create.FullList.size(), 23u);
  EXPECT_EQ(create.PageCount, 3);
  EXPECT_EQ(PageNames()[0], "m1");
  EXPECT_EQ(PageNames()[1], "m2");
  EXPECT_EQ(PageNames()[2], "m0");
  create.PageStep(-1);
  EXPECT_EQ(create.CurrentPage, 1);
  // 23 missions make pages of 10, 10 and 3. The third step finds no fourth page and stays on 3.
  create.PageStep(1);
  create.PageStep(1);
  create.PageStep(1);
  EXPECT_EQ(create.CurrentPage, 3);
  EXPECT_EQ(create.PageList.size(), 3u);
  // A template closed by the server leaves at once; opened again it comes back in its place.
  connect.RevMessage(85, HexBytes("0E 01 22 4E 00"));  // 20002 closed
  EXPECT_EQ(create.FullList.size(), 22u);
  EXPECT_EQ(create.CurrentPage, 1);
  EXPECT_EQ(PageNames()[0], "m2");
  connect.RevMessage(85, HexBytes("0E 01 22 4E 01"));
  EXPECT_EQ(PageNames()[0], "m1");
  // The hidden list counts from the next build on.
  connect.RevMessage(85, HexBytes("14 01 22 4E"));
  EXPECT_EQ(PageNames()[0], "m1");
  // Hiding 20002 left the built list as it was; m1 goes when the list is built again.
  create.RebuildMissionList();
  EXPECT_EQ(PageNames()[0], "m2");
}

TEST_F(CreateDupMisTest, TheMessageIsCheckedBeforeTheRequestGoesOut) {
  create.Show();
  create.CreateClick();
  EXPECT_EQ(LastNotice(), "沒有選擇要創造的副本"_b5);
  create.RowSelected(0);
  // The state is checked before the text window opens, so nobody types a message for a mission he
  // cannot create.
  player.DupState = 1;
  create.CreateClick();
  EXPECT_EQ(LastNotice(), "請先離開已加入的副本"_b5);
  EXPECT_FALSE(entry.Visible);
  player.DupState = 0;
  panel.CreateDupClick();
  struct Case {
    std::string text;
    std::string notice;  // empty: sent
  } cases[] = {
      {std::string(29, 'a'), "輸入的訊息過長"_b5},
      {std::string(FilterWords[0]), "輸入的字元中含有不合法的字元"_b5},
      {"  " + std::string(28, 'b') + "  ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // A sent request closes the create window, so each turn opens it and chooses the row again.
    create.Show();
    create.RowSelected(0);
    create.CreateClick();
    ASSERT_TRUE(entry.Visible) << c.text;
    entry.Text = c.text;
    sent.clear();
    entry.OkClick();
    EXPECT_FALSE(entry.Visible);
    if (c.notice.empty()) {
      ASSERT_EQ(sent.size(), 1u) << c.text;
      // Fourteen characters are the first five bytes: 85, 3, the template 20002 and the length.
      // Row 0 is m1, the lowest limit, and not the first template loaded.
      EXPECT_EQ(sent[0].substr(0, 14), "55 03 22 4E " + std::string(c.text.empty() ? "00" : "1C"));
      EXPECT_FALSE(create.Visible);
    } else {
      EXPECT_EQ(LastNotice(), c.notice);
      EXPECT_TRUE(sent.empty());
    }
  }
}

}  // namespace

}  // namespace dup_mis_form_test
