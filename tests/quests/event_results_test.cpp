// The steps of a running event as the manager runs them, on the fake clock: the instant
// results, talk lines facing their speakers, questions and menus with their answers (20/9),
// event fights, NPCs walking to a node, films, turns and music; the tick that asks for the
// next step; the steps the scene cannot run; and the start, end and flag messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_log_watch.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/talk_writer.h"
#include "event_fixture.h"
#include "hud/AllFormManager.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "quests/AC_Talk.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace event_results_test {

namespace {

using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::kPlainNpc;
using testing_support::NewScene;
using testing_support::ToHex;

// A step message after its major.
struct TStepBytes {
  // The fields stand in the order the tests fill them, which is not the order of the bytes. {1, 0,
  // 2, 7, 1, 200} is Sub 1, Kind 0, SubKind 2, Target 7, Option 1 and Value 200; fields left out
  // stay 0, except Sub, which is 1.
  uint8_t Sub = 1;
  uint8_t Kind = 0;
  uint8_t SubKind = 0;
  uint16_t Target = 0;
  uint8_t Option = 0;
  int32_t Value = 0;
  uint16_t TalkId = 0;
  uint8_t State = 0;
  uint8_t TalkStep = 0;

  // Builds 17 bytes: Sub at 0, three zeros, TalkStep at 4, Kind at 5, SubKind at 6, Target at 7,
  // Option at 9, Value at 10, TalkId at 14 and State at 16. Numbers wider than a byte go low byte
  // first.
  std::string Bytes() const {
    std::string m{
        static_cast<char>(Sub),    0, 0, 0, static_cast<char>(TalkStep), static_cast<char>(Kind),
        static_cast<char>(SubKind)};
    m += static_cast<char>(Target & 0xFF);
    m += static_cast<char>(Target >> 8);
    m += static_cast<char>(Option);
    // The cast to unsigned makes the shift well defined for negative values too. 70000 is 0x11170
    // and goes out as 70 11 01 00.
    for (int i = 0; i < 4; ++i)
      m += static_cast<char>((static_cast<uint32_t>(Value) >> (8 * i)) & 0xFF);
    m += static_cast<char>(TalkId & 0xFF);
    m += static_cast<char>(TalkId >> 8);
    m += static_cast<char>(State);
    return m;
  }
};

TInteractEntry Entry(uint8_t type, uint8_t option, uint16_t value) {
  TInteractEntry e;
  e.Type = type;
  e.Option = option;
  e.Value = value;
  return e;
}

// Adds one menu to the scene under the next free number. Numbers start at 1, because the count is
// raised before it is used, and a step names the menu by this number in its TalkId.
void AddMenu(TRE_Scene& scene, const std::vector<TInteractEntry>& entries) {
  const int id = ++scene.Interacts.Count;
  TInteract& menu = scene.Interacts.Make(id);
  menu.Id = static_cast<uint16_t>(id);
  menu.MenuKind = 1;  // a plain menu
  menu.EntryCount = static_cast<uint8_t>(entries.size());
  // Entries count from 1, so the first one of the list goes to Entries[1] and slot 0 is left
  // alone.
  for (size_t k = 0; k < entries.size(); ++k) menu.Entries[k + 1] = entries[k];
}

// NPC 1 has node 2 in use: point 1 at (340, 300), arrival at its point 1.
constexpr TPoint kNodePoint{340, 300};

// Point k of a node: x and y as i32 from byte 4 + 8k.
template <typename Node>
void PutNodePoint(Node& node, int k, TPoint point) {
  const auto put = [&node](size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
      node[at + i] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  };
  // For point 1 this writes x to bytes 12 to 15 and y to bytes 16 to 19.
  put(static_cast<size_t>(4 + 8 * k), point.X);
  put(static_cast<size_t>(8 + 8 * k), point.Y);
}

// Writes a single node with its first point. The number in byte 0 is what steps ask for, not the
// position in the array: the record lies in Nodes[1] here, but with slot 2 the tests reach it as
// Nodes[2] of the loaded role.
void PutNode(TRe_Npc& npc, uint8_t slot, uint8_t arrivalPoint, TPoint point1) {
  npc.NodeCount = 1;
  auto& node = npc.Nodes[1];
  node[0] = slot;
  node[1] = 1;
  // The point at which the walk ends. A larger value needs further points written to the node as
  // well.
  node[3] = arrivalPoint;
  PutNodePoint(node, 1, point1);
}

// Sets up a scene with an event already running. The player stands at (400, 300) between NPC 1 to
// the west and NPC 2 to the east, both 100 away, so the direction of a turn shows who was turned
// to.
class EventResultsTest : public EventTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  EventResultsTest() {
    // The connection gets this memo so that a test can count the lines left by steps the scene
    // cannot run.
    connect_.SetContext(TMessageContext().SetMemo(&memo));
    memo.SetEcho(false);
    talks.Load(datwriters::MakeTalkDat(datwriters::SampleTalks()));
    FTalk = &talks;
    box = &h.AddWindow<TSe_TalkMsgFormPlus>();
    Se_TalkMsgFormPlus = box;
    FCtrl = &ctrl;
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + "|" + std::to_string(ms));
    };
    TRE_Scene scene = NewScene();
    PutNode(AddNpc(scene, kPlainNpc, 1, 300, 300), 2, 1, kNodePoint);
    AddNpc(scene, kPlainNpc, 1, 500, 300);
    // Menus: 1 two choices, 2 three choices, 3 a list of four lines.
    AddMenu(scene, {Entry(1, 1, 2), Entry(2, 0, 0), Entry(2, 0, 0)});
    AddMenu(scene, {Entry(1, 1, 2), Entry(2, 0, 0), Entry(2, 0, 0), Entry(2, 0, 0)});
    AddMenu(scene,
            {Entry(1, 1, 2), Entry(3, 1, 1), Entry(3, 1, 2), Entry(3, 1, 3), Entry(3, 1, 1)});
    // The scene's one fight. A step that names any other number cannot run.
    scene.Battles.Make(++scene.Battles.Count).Id = 1;
    LoadScene(scene);
    // Position and target are the same, so the player has nowhere to walk to.
    g_Player->PosX = g_Player->TargetX = 400;
    g_Player->PosY = g_Player->TargetY = 300;
    manage_->EventBusy = 1;
    manage_->InEvent = 1;
  }
  ~EventResultsTest() override {
    // These globals point at members of the fixture or at a window created through one. They are
    // cleared here because the members are destroyed right after this body.
    Se_TalkMsgFormPlus = nullptr;
    FTalk = nullptr;
    FCtrl = nullptr;
  }

  TDispatch Receive(const std::string& message) { return connect_.RevMessage(20, message); }
  TDispatch Run(const TStepBytes& step) { return Receive(step.Bytes()); }
  // Returns the messages sent since the last call as hex and forgets them, so each check covers
  // only what happened in between.
  std::vector<std::string> Sent() {
    std::vector<std::string> hex;
    for (const std::string& message : sent) hex.push_back(ToHex(message));
    sent.clear();
    return hex;
  }

  TFTalk talks;
  testing_support::UIHarness h;
  TSe_TalkMsgFormPlus* box = nullptr;
  TDebugMemo memo;
  TFCtrl ctrl;
  std::vector<std::string> notices;
};

TEST_F(EventResultsTest, AnswersAndTheNextStepInGoldenBytes) {
  struct Case {
    void (TEventManage::*answer)();
    const char* bytes;
  };
  // The bytes are major 20, sub-code 9 and the answer: 20 for OK, 21 for Cancel and 40 for Close.
  for (const Case& c :
       {Case{&TEventManage::AnswerOk, "14 09 14"}, Case{&TEventManage::AnswerCancel, "14 09 15"},
        Case{&TEventManage::AnswerClose, "14 09 28"}}) {
    manage_->QuestionOpen = 1;
    (manage_.get()->*c.answer)();
    EXPECT_EQ(Sent(), std::vector<std::string>{c.bytes});
    EXPECT_EQ(manage_->QuestionOpen, 0);
    EXPECT_EQ(manage_->AnswerCode, 0);
  }
  // A choice is sent as 30 plus its number: 3 gives 33 (21 in hex) and 0 gives 30 (1E). Number 10
  // sends nothing; the same sum would make it 40, which is the answer of Close.
  manage_->AnswerChoice(3);
  manage_->AnswerChoice(0);
  manage_->AnswerChoice(10);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"14 09 21", "14 09 1E"}));

  manage_->CheckRequested = 1;
  manage_->AwaitingReply = 0;
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});
  // The request also marks a reply as awaited, which keeps later ticks from asking again for the
  // same step.
  EXPECT_EQ(manage_->AwaitingReply, 1);
}

TEST_F(EventResultsTest, InstantResults) {
  TMapNpc& npc = *MapNpc(2);
  struct Case {
    const char* what;
    TStepBytes step;
    uint8_t counterBefore;
    uint8_t counterAfter;
  };
  // Option 1 adds to counter 7 and option 2 takes away. A result outside 0 to 255 is dropped
  // whole, not cut to the limit: 100 + 200 leaves 100, and 3 - 5 leaves 3.
  const Case cases[] = {
      {"100 + 200 passes 255", {1, 0, 2, 7, 1, 200}, 100, 100},
      {"100 + 155", {1, 0, 2, 7, 1, 155}, 100, 255},
      {"3 - 5 goes below 0", {1, 0, 2, 7, 2, 5}, 3, 3},
      {"5 - 5", {1, 0, 2, 7, 2, 5}, 5, 0},
  };
  for (const Case& c : cases) {
    g_Player->MarkCounters[7] = c.counterBefore;
    // Cleared in each round so that the check below proves this step asked for the next one, even
    // when its change was dropped.
    manage_->CheckRequested = 0;
    ASSERT_EQ(Run(c.step), TDispatch::kHandled) << c.what;
    EXPECT_EQ(g_Player->MarkCounters[7], c.counterAfter) << c.what;
    EXPECT_EQ(manage_->CheckRequested, 1) << c.what;
  }

  // Hidden for 70,000 seconds is hidden for 65,535: for good.
  ASSERT_EQ(Run({1, 0, 3, 2, 3, 70000}), TDispatch::kHandled);
  EXPECT_EQ(npc.VisState, 2);
  ASSERT_EQ(Run({1, 0, 3, 2, 4, 10}), TDispatch::kHandled);
  EXPECT_EQ(npc.VisState, 3);
  // The message gives seconds and the NPC keeps milliseconds, so 10 becomes 10000.
  EXPECT_EQ(npc.VisDuration, 10000u);
}

TEST_F(EventResultsTest, AnNpcsLineTurnsThePlayerAndTheNpcToEachOther) {
  TMapNpc& npc = *MapNpc(2);  // at (500, 300), east of the player
  npc.Frame = 8;
  ASSERT_EQ(Run({1, 1, 3, 2, 1, 0, 1}), TDispatch::kHandled);
  EXPECT_EQ(manage_->SpeakingNpc, 2);
  EXPECT_EQ(manage_->FaceNpc, 1);
  // A spoken line is not done on arrival, so the next step is not asked for yet.
  EXPECT_EQ(manage_->CheckRequested, 0);
  EXPECT_EQ(manage_->FacePoint, (TPoint{500, 300}));
  EXPECT_EQ(PoseGroup(g_Player->Frame), 8);
  // The directions as these tests expect them are 2 for west, 3 for down-left, 4 for down and 6
  // for east.
  EXPECT_EQ(PoseDirection(g_Player->Frame), 6) << "the player faces east";
  EXPECT_EQ(PoseDirection(npc.Frame), 2) << "the NPC faces west";
  // The speaker takes the first slot of the event's NPCs and is held: it counts as part of the
  // event and its own walk is stopped.
  EXPECT_EQ(manage_->NpcSlots[1].Npc, 2);
  EXPECT_EQ(npc.InEvent, 1);
  EXPECT_EQ(npc.WalkStopped, 1);
  EXPECT_TRUE(box->Visible);
}

TEST_F(EventResultsTest, QuestionsAndMenus) {
  // Two choices: OK and Cancel; three: with Close.
  ASSERT_EQ(Run({1, 6, 3, 1, 1, 0, 1}), TDispatch::kHandled);
  EXPECT_EQ(manage_->QuestionOpen, 1);
  EXPECT_EQ(manage_->CheckRequested, 0);
  EXPECT_EQ(manage_->CurrentMenu, 1);
  // The handlers set on the box show how many choices the menu has. OnClose is set only when there
  // is a third.
  EXPECT_TRUE(box->OnOk && box->OnCancel);
  EXPECT_FALSE(box->OnClose);
  EXPECT_EQ(box->Lines.front(), std::string("要去哪裡呢?"_b5));
  // Goes through the box's own button, which checks that its handler leads to the same answer
  // bytes as AnswerOk.
  box->OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 09 14"});
  EXPECT_EQ(manage_->QuestionOpen, 0);

  ASSERT_EQ(Run({1, 6, 3, 1, 0, 0, 2}), TDispatch::kHandled);
  EXPECT_EQ(manage_->CheckRequested, 1) << "option 0: done at once";
  EXPECT_TRUE(box->OnOk && box->OnCancel && box->OnClose);
  box->CloseClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 09 28"});

  // A list: the lines of the talk table; the fourth sends 33.
  ASSERT_EQ(Run({1, 6, 7, 0, 1, 0, 3}), TDispatch::kHandled);
  EXPECT_TRUE(box->ChoiceListShown);
  ASSERT_TRUE(box->OnSelect);
  // The lines of a list count from 0, so 3 is the fourth one and is sent as 30 + 3.
  box->OnSelect(3);
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 09 21"});
}

TEST_F(EventResultsTest, MusicFilmsFightsAndTurns) {
  ASSERT_EQ(Run({1, 15, 1, 0, 0, 7}), TDispatch::kHandled);
  // The number is padded to four digits, while a longer one such as 12345 is kept whole. Sub-kind
  // 2 below empties the name again.
  EXPECT_EQ(manage_->EventMusic, "BGM0007");
  ASSERT_EQ(Run({1, 15, 1, 0, 0, 12345}), TDispatch::kHandled);
  EXPECT_EQ(manage_->EventMusic, "BGM12345");
  ASSERT_EQ(Run({1, 15, 2}), TDispatch::kHandled);
  EXPECT_TRUE(manage_->EventMusic.empty());

  std::vector<int32_t> films;
  // The hook notes the film's number and returns true to report that it is playing.
  EventNeighbours.PlayFilm = [&films](int32_t n) {
    films.push_back(n);
    return true;
  };
  struct FilmCase {
    int32_t character;
    uint8_t option;
    uint8_t mode;
    size_t films;
  };
  // The last column is the running total of films, not the number per case. Options 1 and 4 become
  // the film mode of the same number; the third case leaves both the total and the mode as they
  // were.
  for (const FilmCase& c :
       {FilmCase{1000, 1, 1, 1}, FilmCase{1000, 4, 4, 2}, FilmCase{100, 1, 0, 2}}) {
    PlayerLogin().CharacterId = c.character;
    ctrl.MovieMode = 0;
    ASSERT_EQ(Run({1, 5, 0, 0, c.option, 31}), TDispatch::kHandled);
    EXPECT_EQ(ctrl.MovieMode, c.mode) << c.character << " " << int(c.option);
    EXPECT_EQ(films.size(), c.films) << "a game master plays no film";
  }
  // With nobody to play the film, the mode has to stay 0 and the step has to count as done. The
  // tick sends nothing in mode 1, so a mode set here without a film would hold up the event.
  ctrl.MovieMode = 0;
  PlayerLogin().CharacterId = 1000;
  EventNeighbours.PlayFilm = nullptr;
  manage_->CheckRequested = 0;
  ASSERT_EQ(Run({1, 5, 0, 0, 1, 31}), TDispatch::kHandled);
  EXPECT_EQ(ctrl.MovieMode, 0) << "no film player: no film mode";
  EXPECT_EQ(manage_->CheckRequested, 1);

  {
    // The fight's start (11/1) is the fight family's request, which this connection does
    // not install: dropped here on purpose.
    const testing_support::ScopedMissingBuilderAllowed fightFamilyNotInstalled;
    ASSERT_EQ(Run({1, 3, 0, 0, 0, 0, 1}), TDispatch::kHandled);
  }
  // The fight is chosen by number from the step's TalkId. Its reply is then awaited, so the tick
  // does not ask for another step meanwhile.
  EXPECT_EQ(manage_->CurrentFight(), manage_->Fight(1));
  EXPECT_EQ(manage_->AwaitingReply, 1);

  // The NPC turns to the player; the player to a point below it.
  ASSERT_EQ(Run({1, 11, 2, 0, 1}), TDispatch::kHandled);
  EXPECT_EQ(PoseDirection(MapNpc(2)->Frame), 2);
  // With sub-kind 2 the target is not an NPC, of which the scene has two, but a side: 5 gives
  // direction 4.
  ASSERT_EQ(Run({1, 14, 2, 5}), TDispatch::kHandled);
  EXPECT_EQ(PoseDirection(g_Player->Frame), 4);
}

TEST_F(EventResultsTest, StepsTheSceneCannotRunAreNotedAndTheEventGoesOn) {
  struct Case {
    const char* what;
    TStepBytes step;
  };
  const Case cases[] = {
      {"talk line", {1, 1, 3, 2, 1, 0, 999}}, {"talking figure", {1, 1, 3, 40, 1, 0, 1}},
      {"menu", {1, 6, 3, 1, 1, 0, 9}},        {"menu figure", {1, 6, 3, 40, 1, 0, 1}},
      {"fight", {1, 3, 0, 0, 0, 0, 9}},       {"role", {1, 4, 3, 40, 1, 2}},
      {"node", {1, 4, 3, 1, 1, 5}},           {"turning figure", {1, 11, 40, 0, 1}},
      {"turned-to figure", {1, 14, 1, 40}},
  };
  for (const Case& c : cases) {
    memo.Clear();
    manage_->CheckRequested = 0;
    manage_->QuestionOpen = 0;
    // Set as if the server's reply were still due. A step that fails has to clear it and ask for
    // the next one, or the tick would wait and the event would stop there.
    manage_->AwaitingReply = 1;
    ASSERT_EQ(Run(c.step), TDispatch::kHandled) << c.what;
    EXPECT_EQ(memo.Lines().size(), 1u) << c.what;
    EXPECT_EQ(manage_->CheckRequested, 1) << c.what;
    EXPECT_EQ(manage_->QuestionOpen, 0) << c.what;
    EXPECT_EQ(manage_->AwaitingReply, 0) << c.what;
    EXPECT_FALSE(box->Visible) << c.what;
    EXPECT_EQ(manage_->MovingCount, 0) << c.what;
  }
  // An eleventh moving NPC.
  for (int i = 1; i <= TEventManage::kMovingNpcs; ++i) manage_->AddMovingNpc(2, 8, 1, 2);
  // The list of moving NPCs is full now, so the step below fails for lack of room although its NPC
  // and node exist.
  memo.Clear();
  manage_->CheckRequested = 0;
  ASSERT_EQ(Run({1, 4, 3, 1, 1, 2}), TDispatch::kHandled);
  EXPECT_EQ(memo.Lines().size(), 1u);
  EXPECT_EQ(manage_->CheckRequested, 1);
  // The NPC must not set off without an entry in the list, since nothing would then notice its
  // arrival.
  EXPECT_EQ(MapNpc(1)->TargetX, 300) << "the NPC stays";
}

TEST_F(EventResultsTest, MovingNpcsArriveBeforeTheNextStep) {
  TMapNpc& npc = *MapNpc(1);
  // Figure 1 is sent to node 2 with option 3. The target is the node's point, (340, 300), and the
  // event sets a walking speed of its own.
  ASSERT_EQ(Run({1, 4, 3, 1, 3, 2}), TDispatch::kHandled);
  EXPECT_EQ(npc.TargetX, kNodePoint.X);
  EXPECT_EQ(npc.TargetY, kNodePoint.Y);
  EXPECT_DOUBLE_EQ(npc.MoveSpeed, 0.2);
  EXPECT_EQ(manage_->MovingCount, 1);
  // The next step is asked for at once, but the tick keeps the request back while an NPC is on its
  // way.
  EXPECT_EQ(manage_->CheckRequested, 1);
  manage_->Tick();
  EXPECT_TRUE(Sent().empty()) << "still walking";
  // The test moves the NPC by hand, because the tick only compares its position with the point and
  // does not walk it there.
  npc.PosX = kNodePoint.X;
  npc.PosY = kNodePoint.Y;
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});
  EXPECT_EQ(manage_->MovingActive, 0);
  EXPECT_EQ(npc.VisState, 2) << "option 3 hides it for good on arrival";
  EXPECT_DOUBLE_EQ(npc.MoveSpeed, 0.04) << "back to the role's speed, two eighths";
}

// A node of three points: the NPC heads for each in turn once it stands on the one before,
// and its walk is the event's until the tick sees it on the last.
TEST_F(EventResultsTest, AMovingNpcWalksItsNodesPointsOneAfterAnother) {
  TMapNpc& npc = *MapNpc(1);
  EXPECT_FALSE(manage_->ScriptedWalk(npc)) << "no step sent it moving";
  // The loaded node is changed in place, before the step runs: its walk now ends at point 3, so
  // points 2 and 3 have to be filled in too.
  auto& node = manage_->Role(1)->Nodes[2];
  node[3] = 3;
  const TPoint points[] = {kNodePoint, {360, 340}, {320, 380}};
  PutNodePoint(node, 2, points[1]);
  PutNodePoint(node, 3, points[2]);
  ASSERT_EQ(Run({1, 4, 3, 1, 1, 2}), TDispatch::kHandled);
  // The call does more than answer. It also moves the target on when the NPC stands on its present
  // point; here the NPC is still at x 300, so the target stays at 340.
  EXPECT_TRUE(manage_->ScriptedWalk(npc));
  EXPECT_EQ(npc.TargetX, kNodePoint.X) << "still on its way to point 1";
  // The array counts from 0 and the node's points from 1, so points[k - 1] is point k. In round 1
  // the NPC stands on (340, 300) and is sent to (360, 340), in round 2 from there to (320, 380).
  for (int k = 1; k <= 2; ++k) {
    npc.PosX = points[k - 1].X;
    npc.PosY = points[k - 1].Y;
    // Set as if the NPC had just arrived. The new target has to clear it, or the NPC would count
    // as arrived before taking a step.
    npc.Arrived = 1;
    EXPECT_TRUE(manage_->ScriptedWalk(npc)) << k;
    EXPECT_EQ(npc.TargetX, points[k].X) << k;
    EXPECT_EQ(npc.TargetY, points[k].Y) << k;
    EXPECT_EQ(npc.Arrived, 0) << k;
  }
  // From (360, 340) to (320, 380) is 40 to the left and 40 down.
  EXPECT_EQ(PoseDirection(npc.Frame), 3) << "facing down-left towards the last point";
  npc.PosX = points[2].X;
  npc.PosY = points[2].Y;
  // Standing on the last point does not yet free the NPC: the walk stays the event's until the
  // tick takes note of it.
  EXPECT_TRUE(manage_->ScriptedWalk(npc));
  EXPECT_EQ(npc.TargetX, points[2].X) << "no point beyond the last";
  manage_->Tick();
  EXPECT_EQ(manage_->MovingActive, 0);
  EXPECT_FALSE(manage_->ScriptedWalk(npc)) << "arrived: the NPC's own walk again";
}

TEST_F(EventResultsTest, TheEventFigurePointIsTheStartingNpcRaisedByHalfItsHeight) {
  // Without a starting NPC there is no point at all, rather than a point at (0, 0).
  EXPECT_FALSE(manage_->EventFigurePoint().has_value());
  TMapNpc& npc = *MapNpc(2);
  npc.ScreenX = 210;
  npc.ScreenY = 330;
  npc.FigureHeight = 90;
  manage_->CurrentEventNpc = 2;
  const auto point = manage_->EventFigurePoint();
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->X, 210);
  // The height is halved and taken off the screen's y: 330 - 90 / 2 = 285. The x stays as it is.
  EXPECT_EQ(point->Y, 285);
  manage_->CurrentEventNpc = 40;
  EXPECT_FALSE(manage_->EventFigurePoint().has_value()) << "no figure at that index";
}

TEST_F(EventResultsTest, TheTickHoldsInFilmModesAndDelaysAfterAFight) {
  // In these modes the request is kept back and not lost, so it can go out once the mode changes.
  for (const uint8_t mode : {1, 3, 4}) {
    ctrl.MovieMode = mode;
    manage_->CheckRequested = 1;
    manage_->AwaitingReply = 0;
    manage_->Tick();
    EXPECT_TRUE(Sent().empty()) << int(mode);
  }
  // The request left over from the last round is still pending, and mode 2 lets it through.
  ctrl.MovieMode = 2;
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});

  ctrl.MovieMode = 0;
  g_Player->AfterFightDelay = 1;
  manage_->CheckRequested = 1;
  manage_->AwaitingReply = 0;
  // This tick uses up the flag and starts the wait instead of sending.
  manage_->Tick();
  EXPECT_EQ(g_Player->AfterFightDelay, 0);
  // The wait is 2000 ms: nothing is sent after 1999, and 2001 is enough.
  h.clock.Advance(1999);
  manage_->Tick();
  EXPECT_TRUE(Sent().empty());
  h.clock.Advance(2);
  ctrl.MovieMode = 1;  // the delayed request goes whatever the mode
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});
  // The delayed request goes out once; a further tick does not repeat it.
  manage_->Tick();
  EXPECT_TRUE(Sent().empty());
}

// The wait after a fight belongs to the running event: a scene change or a client reset
// that ends the event must not send its next-step request to the next scene's (or the next
// log-in's) server.
TEST_F(EventResultsTest, TheWaitAfterAFightEndsWithTheRunningEvent) {
  g_Player->AfterFightDelay = 1;
  manage_->CheckRequested = 1;
  manage_->AwaitingReply = 0;
  manage_->Tick();
  // A value other than 0 means the wait is running. Were it not, the silence checked below would
  // prove nothing.
  ASSERT_NE(manage_->DelayedRequestMs, 0u);
  manage_->EndRunningEvent();
  // Far longer than the wait of 2000 ms, so a request that had survived the end of the event would
  // have gone out by now.
  h.clock.Advance(5000);
  manage_->Tick();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manage_->DelayedRequestMs, 0u);
}

TEST_F(EventResultsTest, TheEndAndTheFlagMessages) {
  int hidden = 0;
  EventNeighbours.HideInterForm = [&hidden] { ++hidden; };
  // The question box made invisible while its question is pending comes back at the end.
  TAllFormManager windowGroups;
  testing_support::ScopedGlobal<TAllFormManager*> groupsGlobal(AllFormManager, &windowGroups);
  TSe_TalkMsgFormPlus& questionBox = h.AddWindow<TSe_TalkMsgFormPlus>();
  testing_support::ScopedGlobal<TSe_TalkMsgFormPlus*> questionGlobal(QuitTalkMsgForm, &questionBox);
  questionBox.SetVisible(false);
  g_Player->QuestionState = 1;
  // The flags are all set first, so that the end has something to clear and a zero afterwards
  // means something.
  manage_->QuestionOpen = manage_->CheckRequested = manage_->AwaitingReply = 1;
  manage_->NpcTrigger = {2, 10001, 2};
  manage_->ZoneTrigger = {3, 10001, 8};
  manage_->NpcSlots[1] = {2, 8};
  manage_->TalkText = "x";
  ctrl.MovieMode = 4;
  g_Player->HoldStill = 1;
  // Moves the clock away from its starting time, so that the NPC's trigger time can only match if
  // the end message stamped it.
  h.clock.Advance(5000);
  ASSERT_EQ(Receive("\x08"), TDispatch::kHandled);
  EXPECT_EQ(manage_->QuestionOpen, 0);
  EXPECT_EQ(hidden, 1);
  // The flags are 0 or 1, so their sum is 0 only when all four are off.
  EXPECT_EQ(
      manage_->EventBusy + manage_->InEvent + manage_->CheckRequested + manage_->AwaitingReply, 0);
  EXPECT_EQ(g_Player->HoldStill, 0);
  EXPECT_TRUE(questionBox.Visible);
  // NPC 2 is the one named by the trigger that started the event. It gets the time of the end, not
  // of the start.
  EXPECT_DOUBLE_EQ(MapNpc(2)->LastTriggerTime, h.clock.Now());
  EXPECT_EQ(manage_->NpcTrigger.Index, 0);
  EXPECT_EQ(manage_->NpcTrigger.Kind, 0);
  EXPECT_EQ(manage_->ZoneTrigger.Index, 0);
  EXPECT_EQ(manage_->ZoneTrigger.Kind, 0);
  EXPECT_TRUE(manage_->TalkText.empty());
  EXPECT_EQ(ctrl.MovieMode, 0);
  EXPECT_EQ(manage_->NpcSlots[1].Npc, 0);

  struct Case {
    std::string message;
    uint8_t done, running, waiting, question, fight;
  };
  // A column that keeps its value from before the message means the message left it alone. 9 only
  // ends the wait for a reply; 12 marks the event as running and goes on waiting; 61 and 62 mark
  // it as running and close the question, and 62 also puts the player in a fight. The others end
  // the wait and ask for the next step.
  const Case cases[] = {
      {"\x07", 1, 0, 0, 1, 0}, {"\x09", 0, 0, 0, 1, 0}, {"\x0A", 1, 0, 0, 1, 0},
      {"\x0B", 1, 0, 0, 1, 0}, {"\x0C", 0, 1, 1, 1, 0}, {"\x0D", 1, 0, 0, 1, 0},
      {"\x0E", 1, 0, 0, 1, 0}, {"\x0F", 1, 0, 0, 1, 0}, {"\x10", 1, 0, 0, 1, 0},
      {"\x11", 1, 0, 0, 1, 0}, {"\x3D", 0, 1, 0, 0, 0}, {"\x3E", 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Each message starts from the same state, nothing running or requested but a reply awaited
    // and a question open, so a change in either direction is visible.
    manage_->EventBusy = manage_->CheckRequested = 0;
    manage_->AwaitingReply = manage_->QuestionOpen = 1;
    g_Player->InFight = 0;
    ASSERT_EQ(Receive(c.message), TDispatch::kHandled) << ToHex(c.message);
    EXPECT_EQ(manage_->CheckRequested, c.done) << ToHex(c.message);
    EXPECT_EQ(manage_->EventBusy, c.running) << ToHex(c.message);
    EXPECT_EQ(manage_->AwaitingReply, c.waiting) << ToHex(c.message);
    EXPECT_EQ(manage_->QuestionOpen, c.question) << ToHex(c.message);
    EXPECT_EQ(g_Player->InFight, c.fight) << ToHex(c.message);
  }
}

TEST_F(EventResultsTest, VoiceVariants) {
  struct Case {
    uint16_t file, speaker;
    int32_t state;
    uint8_t talkStep, variant;
  };
  // All four inputs count. For file 12159, state 5 gives 1 and states 18 and 20 give 2, but 19
  // between them gives 0, so it is no simple range. File 12172 differs by speaker and 60001 by
  // talk step, where step 2 gives 0.
  const Case cases[] = {
      {12159, 14603, 5, 1, 1},  {12159, 14603, 18, 1, 2}, {12159, 14603, 20, 1, 2},
      {12159, 14603, 19, 1, 0}, {12172, 65535, 11, 3, 2}, {12172, 14081, 11, 3, 0},
      {60001, 14162, 24, 1, 2}, {60001, 14162, 24, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TEventManage::GetTalkVoiceVariant(c.file, c.speaker, c.state, c.talkStep), c.variant)
        << c.file << " " << c.speaker << " " << c.state;
  }
}

}  // namespace

}  // namespace event_results_test
