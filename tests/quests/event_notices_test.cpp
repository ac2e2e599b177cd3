// The announcements and notices of major 20: each fixed text in its box for its time, the
// texts put together from the message, and the switches of the player's state among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "event_fixture.h"
#include "hud/Se_TalkMsgForm.h"
#include "quests/EventNotices.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace event_notices_test {

namespace {

using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;

class EventNoticesTest : public EventTest {
 protected:
  // Starts from an empty set of notice hooks. The constructor then fills in System, the one hook
  // these tests listen to.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  EventNoticesTest() {
    // Notices and chat lines come out by two routes, so the hook first drains the chat queue. A
    // chat line queued before a notice then stands before it in `shown`; without this the order
    // between the two would be lost.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      TakeChatLines();
      shown.push_back("notice " + std::to_string(ms) + " " + text);
    };
    chat_ = &h.AddWindow<TTalkMsgForm>();
    TalkMsgForm = chat_;
    TRE_Scene scene = NewScene();
    // Six NPCs, at x 100 to 350, so that the arena test has an NPC 4 whose Id it can change.
    for (int i = 0; i < 6; ++i) AddNpc(scene, kPlainNpc, 1, 100 + 50 * i, 300);
    LoadScene(scene);
    // The messages below that mean the player itself carry this id, as the bytes 77, 0, 0, 0.
    g_Player->Id = 77;
  }

  // Feeds one message of major 20, its first byte being the sub-code, and returns what it brought
  // up. The list is emptied first, and the last drain picks up chat lines that no notice followed.
  std::vector<std::string> Receive(const std::string& message) {
    shown.clear();
    EXPECT_EQ(connect_.RevMessage(20, message), TDispatch::kHandled) << message.size();
    TakeChatLines();
    return shown;
  }
  // The chat window's system lines so far, in the order they came, after what was shown.
  void TakeChatLines() {
    // The queue is emptied after copying, or the next drain would report the same lines again.
    for (const std::string& line : chat_->TickerQueue) shown.push_back("chat " + line);
    chat_->TickerQueue.clear();
  }
  static std::string Notice(uint32_t ms, const std::string& text) {
    return "notice " + std::to_string(ms) + " " + text;
  }
  // A system line spoken by no one carries the reminder in front; the player's own does not.
  static std::string Chat(int32_t speaker, const std::string& text) {
    // Any speaker but 0 gives the bare text, so a match tells the player's line from the system's
    // but does not check the id itself.
    return "chat " + (speaker == 0 ? "(系統提醒您):"_b5 + text : text);
  }

  testing_support::UIHarness h;
  testing_support::ScopedGlobal<TTalkMsgForm*> chatGlobal_{TalkMsgForm, nullptr};
  TTalkMsgForm* chat_ = nullptr;
  std::vector<std::string> shown;
};

using Lines = std::vector<std::string>;

// Every fixed text of the table reaches its box: sub-codes with a byte k carry it, the others
// are the sub-code alone.
TEST_F(EventNoticesTest, EveryFixedTextInItsBoxForItsTime) {
  const std::vector<uint8_t> alone = {18, 21, 24, 25, 27, 28, 29, 30, 32,
                                      35, 37, 39, 43, 45, 49, 50, 51, 52};
  for (const TAnnouncement& a : Announcements()) {
    if (a.Sub == 20 || a.Sub == 54) continue;  // chosen by the trigger; spoken by no one
    const bool takesK = std::find(alone.begin(), alone.end(), a.Sub) == alone.end();
    std::string message{static_cast<char>(a.Sub)};
    if (takesK) message += static_cast<char>(a.K);
    // A row with time 0 goes to the chat window, where no time applies; any other time is the
    // notice's duration in milliseconds, as in "notice 2000 ...".
    const std::string expected =
        a.Ms == 0 ? Chat(77, std::string(a.Text)) : Notice(a.Ms, std::string(a.Text));
    EXPECT_EQ(Receive(message), Lines{expected}) << int(a.Sub) << "/" << int(a.K);
  }
  // A few as bytes, and the k values no row lists.
  EXPECT_EQ(Receive("\x12"),
            Lines{Notice(2000, "我暫時想不到問題問你了, 2個小時後再來找我吧!"_b5)});
  EXPECT_EQ(Receive("\x31"),
            Lines{Notice(5000,
                         "畢業闖關任務的活動時間為: \r12月4日19:00至12月4日22:00\r12月5日"
                         "19:00至12月5日22:00"_b5)});
  // Sub-code 47 with k 9. Messages that may hold a zero byte are built from a brace list, since a
  // plain literal would end at the zero.
  EXPECT_EQ(Receive(std::string{'\x2F', 9}), Lines{Notice(2000, "沒有適當的交通工具"_b5)});
  EXPECT_EQ(
      Receive(std::string{'\x41', 2}),
      Lines{Notice(3000,
                   "浮城島挑戰宙斯活動結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與！"_b5)});
  // A k without a text must stay silent rather than fall back to another row: 65 has a text for k
  // 2, just above, but none for 0 or 7.
  for (const uint8_t sub : {36, 38, 40, 41, 55, 56, 57, 60, 63, 64, 65}) {
    EXPECT_TRUE(Receive(std::string{static_cast<char>(sub), 0}).empty()) << int(sub);
    EXPECT_TRUE(Receive(std::string{static_cast<char>(sub), 7}).empty()) << int(sub);
  }
}

TEST_F(EventNoticesTest, TextsPutTogetherFromTheMessage) {
  struct Case {
    std::string message;
    Lines lines;
  };
  // Numbers travel low byte first: 0x39 0x30 is 0x3039, shown as 12345. In 31 the k is a count of
  // places, not a single place: 2 names places 1 and 2, and 0 names none. In 55 the k picks the
  // test, 4 for 25 and 5 for 20, and the names follow it.
  const Case cases[] = {
      {{'\x13', '\x39', '\x30'}, {Notice(2000, "儲值成功"_b5 + "12345" + "點"_b5)}},
      {{'\x16', 5}, {Notice(2000, "獲得能力點數"_b5 + "5" + "點"_b5)}},
      {{'\x17', 7}, {Notice(2000, "獲得特技點數"_b5 + "7" + "點"_b5)}},
      {{'\x1F', 0}, {Chat(77, "尋找惡魔巴豆妖活動:已經產生了!"_b5)}},
      {{'\x1F', 2}, {Chat(77, "尋找惡魔巴豆妖活動:第1名 第2名 已經產生了!"_b5)}},
      {std::string{'\x37', 4} + "AB", {Chat(77, "恭喜AB以上幾名玩家順利通過25關的測驗"_b5)}},
      {std::string{'\x37', 5} + "CD", {Chat(77, "恭喜CD以上幾名玩家順利通過20關的測驗"_b5)}},
      {{'\x3A', 4}, {Notice(4000, "本功能目前不開放"_b5)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Receive(c.message), c.lines) << int(c.message[0]);

  // 26: the chat line for anyone, the notice too for the player itself.
  const std::string other = std::string{'\x1A', 3, 9, 0, 0, 0, 2} + "Bo";
  // The bytes after the sub-code are the place, the id in four bytes, the length of the name and
  // the name. Id 9 is not the player's 77, so there is no notice.
  EXPECT_EQ(Receive(other),
            Lines{Chat(77, "恭喜!! 尋找惡魔巴豆妖活動:第"_b5 + "3" + "名"_b5 + "Bo")});
  // The same layout with the player's own id. The expected order is the chat line, then the
  // notice.
  const std::string own = std::string{'\x1A', 1, 77, 0, 0, 0, 2} + "Me";
  EXPECT_EQ(Receive(own), (Lines{Chat(77, "恭喜!! 尋找惡魔巴豆妖活動:第"_b5 + "1" + "名"_b5 + "Me"),
                                 Notice(2000, "恭喜您獲得第"_b5 + "1" + "名"_b5)}));
}

TEST_F(EventNoticesTest, TheArenaScheduleFollowsWhatStartedTheEvent) {
  const Lines first{Notice(2000, "每週日/週三/週五晚間7:00至9:00舉辦比武擂台哦!"_b5)};
  manage_->ZoneTrigger = {8, 10001, 8};
  EXPECT_EQ(Receive("\x14"), first) << "after zone 8";
  // The zone trigger is emptied so that the NPC trigger alone decides the next answers.
  manage_->ZoneTrigger = {};
  manage_->NpcTrigger = {6, 10001, 1};
  EXPECT_TRUE(Receive("\x14").empty()) << "after NPC 6";
  manage_->NpcTrigger = {4, 10001, 1};
  EXPECT_EQ(Receive("\x14"), Lines{Notice(2000, "每週日晚間7:00至9:00進行團P擂台賽哦!"_b5)});
  // The same trigger now gives the other schedule, because the Id of the NPC it points at is
  // looked at before its index.
  MapNpc(4)->Id = 15162;
  EXPECT_EQ(Receive("\x14"), first) << "the arena NPC comes first";
}

TEST_F(EventNoticesTest, SwitchesOfThePlayersState) {
  // The egg event: k 3 switches it on without a line, k 5 a line without the switch.
  EXPECT_TRUE(Receive({'\x36', 3}).empty());
  EXPECT_EQ(g_Player->DropEventOn, 1);
  const std::string eggLine =
      "期間內打星砂世界中10級以上(含)的怪物，就有機會可以獲得「活力彩蛋」、「魔力彩蛋」及「強力彩蛋」！"_b5;
  // k 4 switches the event off and says nothing.
  EXPECT_EQ(Receive({'\x36', 4}), Lines{});
  EXPECT_EQ(g_Player->DropEventOn, 0);
  EXPECT_EQ(Receive({'\x36', 5}), Lines{Chat(0, eggLine)});
  EXPECT_EQ(g_Player->DropEventOn, 0);
  EXPECT_EQ(Receive({'\x36', 1}), Lines{Chat(0, eggLine)});
  EXPECT_EQ(g_Player->DropEventOn, 1);
  // An unknown k is sent while the switch is on, so the check would notice if it were cleared by
  // mistake.
  EXPECT_TRUE(Receive({'\x36', 7}).empty());
  EXPECT_EQ(g_Player->DropEventOn, 1);

  Receive({'\x21', 1});
  EXPECT_EQ(g_Player->NpcRuleFlag, 1);
  Receive({'\x21', 2});
  EXPECT_EQ(g_Player->NpcRuleFlag, 0);
  // Two 16-bit values, low byte first: 0x11 0x27 is 0x2711, or 10001, and 5 0 is 5.
  Receive({'\x22', '\x11', '\x27', 5, 0});
  EXPECT_EQ(g_Player->ZoneSceneId, 10001);
  EXPECT_EQ(g_Player->ZoneSceneValue, 5);

  Receive({'\x39', 5});
  EXPECT_EQ(g_Player->CountdownRunning, 1);
  // The message carries 5, but the countdown holds 10.
  EXPECT_EQ(g_Player->CountdownValue, 10);

  // Set beforehand to tell the two codes apart: k 1 leaves the wait for a reply as it is, k 2 ends
  // it.
  manage_->AwaitingReply = 1;
  Receive({'\x3A', 1});
  EXPECT_EQ(g_Player->PointsShopBusy, 1);
  EXPECT_EQ(manage_->AwaitingReply, 1);
  Receive({'\x3A', 2});
  EXPECT_EQ(g_Player->PointsShopBusy, 0);
  EXPECT_EQ(manage_->AwaitingReply, 0);
  std::string refusal;
  int asked = 0;
  // The two questions add 1 and 10, so a total of 11 means one call of each; the same one called
  // twice would give 2 or 20.
  EventNeighbours.AskPlayerLevelUp = [&asked] { asked += 1; };
  EventNeighbours.AskPetLevelUp = [&asked] { asked += 10; };
  // The text is copied out of the view, because the message it points into is gone once Receive
  // returns. The whole message arrives, sub-code included.
  EventNeighbours.ShowPetLevelRefusal = [&refusal](std::string_view m) { refusal = m; };
  Receive({'\x3A', 3});
  Receive({'\x3A', 5});
  Receive({'\x3A', 6, 'x'});
  EXPECT_EQ(asked, 11);
  EXPECT_EQ(refusal, (std::string{'\x3A', 6, 'x'}));
}

TEST_F(EventNoticesTest, TheWaitingMarkOverTheNamedFigureOnly) {
  std::vector<std::pair<int32_t, bool>> marks;
  // Notes the player's mark after every message, so that a change at the wrong step shows up in
  // the list.
  const auto mark = [&marks] { marks.push_back({g_Player->Id, g_Player->Waiting != 0}); };
  // The id is again low byte first, so 9, 9, 0, 0 is 2313. The last byte is the k: 1 sets the mark
  // and 2 takes it away.
  Receive({'\x2C', 9, 9, 0, 0, 1});  // not in the scene
  mark();
  Receive({'\x2C', 77, 0, 0, 0, 3});  // no such k
  mark();
  Receive({'\x2C', 77, 0, 0, 0, 1});
  mark();
  Receive({'\x2C', 77, 0, 0, 0, 2});
  mark();
  EXPECT_EQ(marks, (std::vector<std::pair<int32_t, bool>>{
                       {77, false}, {77, false}, {77, true}, {77, false}}));
}

}  // namespace

}  // namespace event_notices_test
