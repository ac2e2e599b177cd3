// The steps of a running event from the server (major 20): a talk line in the speaker box,
// the flags of the start, end and flag messages, the request for the next step, and steps
// that are cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "datwriters/talk_writer.h"
#include "event_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "quests/AC_Talk.h"
#include "quests/EventSteps.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"

namespace event_steps_test {

namespace {

using testing_support::AddNpc;
using testing_support::EventTest;
using testing_support::HexBytes;
using testing_support::kPlainNpc;
using testing_support::NewScene;
using testing_support::ToHex;

constexpr uint8_t kStepTalk = 1;

// A step message after its major: sub-code, kept byte and word, talk step, kind, sub-kind,
// target, option, value, talk id, state.
std::string Step(uint8_t sub, uint8_t kind, uint8_t subKind, uint16_t target, uint16_t talk) {
  // The braces build the string from single characters, so the zero bytes stay in it, where a
  // plain literal would end at the first one. With the parts appended below, a step is 17 bytes
  // long.
  std::string m{static_cast<char>(sub),    0, 0, 0, 1, static_cast<char>(kind),
                static_cast<char>(subKind)};
  // Words go low byte first: target 1 is added as 01 00.
  m += static_cast<char>(target & 0xFF);
  m += static_cast<char>(target >> 8);
  m += std::string{1, 0, 0, 0, 0};
  m += static_cast<char>(talk & 0xFF);
  m += static_cast<char>(talk >> 8);
  m += '\0';
  return m;
}

// The event starts out busy and waiting for a reply, so an accepted step shows by clearing
// AwaitingReply and a cut one by leaving it at 1. The globals point at the fixture's own table and
// window.
class EventStepsTest : public EventTest {
 protected:
  EventStepsTest() {
    connect_.SetContext(TMessageContext().SetMemo(&memo));
    memo.SetEcho(false);
    talks.Load(datwriters::MakeTalkDat(datwriters::SampleTalks()));
    FTalk = &talks;
    box = &h.AddWindow<TSe_TalkMsgFormPlus>();
    Se_TalkMsgFormPlus = box;
    TRE_Scene scene = NewScene();
    AddNpc(scene, kPlainNpc, 1, 300, 300);
    LoadScene(scene);
    manage_->EventBusy = 1;
    manage_->AwaitingReply = 1;
  }
  ~EventStepsTest() override {
    // This body runs before the members are destroyed, so the globals are cleared while the box
    // and the talk table still exist.
    Se_TalkMsgFormPlus = nullptr;
    FTalk = nullptr;
  }

  // The major 20 goes in on its own, so the message begins at the sub-code. It is the 14 (hex) at
  // the front of the requests in Sent.
  TDispatch Receive(const std::string& message) { return connect_.RevMessage(20, message); }
  // Emptying the list makes each call return just the messages sent since the call before.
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
};

TEST_F(EventStepsTest, AnNpcsTalkLineShowsItAsTheSpeakerAndAPressAsksForTheNextStep) {
  ASSERT_EQ(Receive("\x07"), TDispatch::kHandled);
  EXPECT_EQ(manage_->InEvent, 1);
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"}) << "started: the first step is asked for";
  EXPECT_EQ(manage_->AwaitingReply, 1);

  // Target 1 ends up in SpeakingNpc and picks the portrait; talk 1 picks the line from the sample
  // table.
  ASSERT_EQ(Receive(Step(1, kStepTalk, 3, 1, 1)), TDispatch::kHandled);
  EXPECT_EQ(manage_->AwaitingReply, 0);
  EXPECT_EQ(manage_->SpeakingNpc, 1);
  EXPECT_TRUE(box->Visible);
  ASSERT_TRUE(box->HasSpeaker());
  EXPECT_EQ(box->Portrait.Id, kPlainNpc);
  EXPECT_EQ(box->Lines.front(), std::string("歡迎來到克蘭村。"_b5));
  EXPECT_EQ(manage_->TalkText, box->Lines.front());
  ASSERT_TRUE(box->Portrait.Preview);
  manage_->Tick();
  EXPECT_TRUE(Sent().empty()) << "a line waits for the player";

  // A press on the box closes the line, which continues the event: the next tick asks once.
  for (int i = 0; i < 40 && !box->TextShown; ++i) h.Frame();
  ASSERT_TRUE(box->TextShown);
  const TRect r = box->GetScreenRect();
  h.Move((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  h.Frame();
  h.LeftClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  // Closing takes several frames too. The limit of 40 makes a box that stays open fail the check
  // below instead of hanging the test.
  for (int i = 0; i < 40 && box->Visible; ++i) h.Frame();
  EXPECT_FALSE(box->Visible);
  EXPECT_EQ(manage_->CheckRequested, 1);
  manage_->Tick();
  manage_->Tick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"14 06"});

  // Sub-code 8 ends the event: unlike the flag messages tested below, it clears EventBusy.
  ASSERT_EQ(Receive("\x08"), TDispatch::kHandled);
  EXPECT_EQ(manage_->EventBusy, 0);
  EXPECT_EQ(manage_->InEvent, 0);
  EXPECT_EQ(manage_->AwaitingReply, 0);
  EXPECT_TRUE(manage_->TalkText.empty());
}

TEST_F(EventStepsTest, ThePlayersLineShowsThePlayer) {
  g_Player->Id = 77;
  g_Player->BodyType = 2;
  // Sub-kind 7 with target 0 makes the player the speaker: the portrait takes the id and body from
  // g_Player, and SpeakingNpc is 0.
  ASSERT_EQ(Receive(Step(2, kStepTalk, 7, 0, 2)), TDispatch::kHandled);
  ASSERT_TRUE(box->HasSpeaker());
  EXPECT_EQ(box->Portrait.Id, 77);
  EXPECT_EQ(box->Portrait.BodyKind, 2);
  EXPECT_EQ(manage_->SpeakingNpc, 0);
}

TEST_F(EventStepsTest, TheFlagMessages) {
  struct Case {
    std::string message;
    uint8_t done, running, waiting;
  };
  // 09 and 3D just end the wait, 0A and 11 also request the next step, and 0C leaves all three
  // flags as they were.
  const Case cases[] = {
      {"\x09", 0, 1, 0}, {"\x0A", 1, 1, 0}, {"\x11", 1, 1, 0}, {"\x0C", 0, 1, 1}, {"\x3D", 0, 1, 0},
  };
  for (const Case& c : cases) {
    // The flags are set again for each case, each opposite to what some message should make of it,
    // so no result carries over from the case before.
    manage_->EventBusy = 1;
    manage_->CheckRequested = 0;
    manage_->AwaitingReply = 1;
    ASSERT_EQ(Receive(c.message), TDispatch::kHandled) << ToHex(c.message);
    EXPECT_EQ(manage_->CheckRequested, c.done) << ToHex(c.message);
    EXPECT_EQ(manage_->EventBusy, c.running) << ToHex(c.message);
    EXPECT_EQ(manage_->AwaitingReply, c.waiting) << ToHex(c.message);
  }
}

// The transport writes the "short:" line of a message the dispatcher calls short.
TEST_F(EventStepsTest, ACutStepChangesNothing) {
  // Dropping the last byte removes just the state; the other 16 bytes, the kind among them, are
  // whole.
  const std::string whole = Step(1, kStepTalk, 3, 1, 1);
  EXPECT_EQ(Receive(whole.substr(0, whole.size() - 1)), TDispatch::kShort);
  EXPECT_EQ(manage_->AwaitingReply, 1);
  // The kind did arrive, so a 0 here shows that no field is stored before the whole length is
  // known to be there.
  EXPECT_EQ(manage_->Step.Kind, 0);
  EXPECT_FALSE(box->Visible);
}

}  // namespace

}  // namespace event_steps_test
