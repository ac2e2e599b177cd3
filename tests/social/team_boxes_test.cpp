// The join-request and invitation boxes on the screen: their questions, the checks of their
// OK, their answers and their time-out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "social/CY_TeamMenu.h"
#include "support/big5_literal.h"
#include "team_fixture.h"

namespace team_test {
namespace {

// The tests send a question in with Receive, let the box open, and answer it with a click or by
// waiting. They compare the whole of `sent`, so a second or missing answer fails as well as a
// wrong one.
class TeamBoxes : public TeamScene {
 protected:
  void Open(TSe_TalkMsgFormPlus& box) {
    for (int i = 0; i < 10 && !box.TextShown; ++i) h.Frame();
  }
};

// The id in the message is little-endian: C2 27 09 00 is 0x000927C2, or 600002, which is kBob. OK
// sends the same four bytes back behind 0D 03 and the answer kind 01.
TEST_F(TeamBoxes, AJoinRequestAsksWithTheRequestersPortraitAndAnswersOk) {
  Other(2, kBob, "Bob");
  ASSERT_EQ(Receive("0D 01 C2 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(manager.RequesterId, kBob);
  Open(ask);
  ASSERT_TRUE(ask.Visible);
  EXPECT_EQ(ask.Portrait.Id, kBob);
  h.ClickOn(*ask.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 03 01 C2 27 09 00"});
  EXPECT_FALSE(ask.Visible);
}

// Bob has no figure here because Other is not called. The message still counts as handled and his
// id is kept, but 6000 ms, longer than an open box waits, pass without a box or an answer.
TEST_F(TeamBoxes, AJoinRequestFromOutsideTheSceneIsNotAsked) {
  ASSERT_EQ(Receive("0D 01 C2 27 09 00"), TDispatch::kHandled);
  Frames(6000);
  EXPECT_EQ(manager.RequesterId, kBob);
  EXPECT_FALSE(ask.Visible);
  EXPECT_TRUE(sent.empty()) << "nothing answers, not even the time-out";
}

TEST_F(TeamBoxes, AJoinRequestLeftUnansweredClosesAndAnswersNoAnswer) {
  Other(2, kBob, "Bob");
  Receive("0D 01 C2 27 09 00");
  Open(ask);
  // The limit lies between these two waits: the box still stands after 4800 ms and has closed 300
  // ms later. The answer kind is then 03 in place of the 01 of an OK.
  Frames(4800);
  EXPECT_TRUE(ask.Visible);
  EXPECT_TRUE(sent.empty());
  Frames(300);
  EXPECT_FALSE(ask.Visible);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"你太久沒有回應組隊訊息,己關閉"_b5, 1000}}));
  EXPECT_EQ(sent, std::vector<std::string>{"0D 03 03 C2 27 09 00"});
}

TEST_F(TeamBoxes, TheJoinBoxOpensAtThePlayerAndStaysOnTheScreen) {
  Other(2, kBob, "Bob");
  player.ScreenX = 40;
  player.ScreenY = 30;
  Receive("0D 01 C2 27 09 00");
  Open(ask);
  EXPECT_EQ(ask.Left, 40);
  EXPECT_EQ(ask.Top, 30);
  struct Case {
    const char* what;
    int32_t x, y;
    std::function<bool()> kept;
  } cases[] = {
      {"right edge", 780, 30, [this] { return ask.Left + ask.Width == 800; }},
      {"left edge", 5, 30, [this] { return ask.Left == 0; }},
      // The panel itself keeps its top 10 pixels below the screen's.
      {"top edge", 40, 4, [this] { return ask.Top >= 0 && ask.Top <= 10; }},
      {"bottom edge", 40, 595, [this] { return ask.Top + ask.Height == 600; }},
  };
  // The box is not closed between the cases, so a repeated request has to place it afresh from the
  // player's new position. At x = 780 its right side would pass 800, so Left must come back to 800
  // less the box's width.
  for (const Case& c : cases) {
    player.ScreenX = c.x;
    player.ScreenY = c.y;
    Receive("0D 01 C2 27 09 00");
    Open(ask);
    EXPECT_TRUE(c.kept()) << c.what << ": " << ask.Left << "," << ask.Top;
  }
}

TEST_F(TeamBoxes, TheJoinBoxsRefusedAcceptKeepsTheQuestionOpen) {
  struct Case {
    const char* what;
    std::function<void(TPlayer& p, TPlayers& r)> set;
    std::vector<TNotice> shown;
  } cases[] = {
      {"the team is full", [](TPlayer& p, TPlayers&) { p.TeamCount = 3; }, {}},
      {"the player's vehicle is full",
       [](TPlayer& p, TPlayers&) {
         // Kind 1 seats two, and TeamCount leaves the leader out: the player and one member fill
         // both seats.
         Vehicle(p, 1);
         p.TeamCount = 1;
       },
       {{"乘載人數已達上限"_b5, 1500}}},
      {"the requester in a vehicle",
       [](TPlayer&, TPlayers& r) { Vehicle(r, 10); },
       {{"該玩家已乘坐交通工具"_b5, 1500}}},
      {"in a vehicle, the requester on a pet",
       [](TPlayer& p, TPlayers& r) {
         Vehicle(p, 10);
         r.RidingPet = 1;
       },
       {{"該玩家已騎乘寵物"_b5, 1500}}},
      {"the player at a utensil", [](TPlayer& p, TPlayers&) { p.UseUtensil = 21001; }, {}},
      {"in a vehicle, the requester transformed",
       [](TPlayer& p, TPlayers& r) {
         Vehicle(p, 10);
         r.TransformNpcId = 9;
       },
       {{"變身不能搭乘交通工具"_b5, 2000}}},
      {"bathing, the requester transformed",
       [](TPlayer& p, TPlayers& r) {
         p.Bathing = 1;
         r.TransformNpcId = 9;
       },
       {{"變身不能泡澡"_b5, 2000}}},
  };
  for (const Case& c : cases) {
    // A fresh Bob drops the vehicle, pet and transformation of the case before; the player lives
    // on through the loop, so his fields are reset by hand.
    TPlayers& bob = Other(2, kBob, "Bob");
    player.TeamCount = 0;
    player.VehicleState = 0;
    player.Vehicle.reset();
    player.UseUtensil = 0;
    player.Bathing = 0;
    c.set(player, bob);
    ClearNotices();
    sent.clear();
    Receive("0D 01 C2 27 09 00");
    Open(ask);
    Frames(1000);
    h.ClickOn(*ask.OkButton);
    Open(ask);
    EXPECT_EQ(Notices(), c.shown) << c.what;
    EXPECT_TRUE(sent.empty()) << c.what;
    EXPECT_TRUE(ask.Visible) << c.what;
    ASSERT_TRUE(ask.OkButton->Visible) << c.what << ": the question can still be answered";
    // 1000 ms before the click and 4100 after it make 5100, past the limit. Had the refused OK
    // restarted the clock, only 4100 would have run and the box would still be open.
    Frames(4100);
    EXPECT_EQ(sent, std::vector<std::string>{"0D 03 03 C2 27 09 00"})
        << c.what << ": the time-out still counts from the first question";
    EXPECT_FALSE(ask.Visible);
  }
}

TEST_F(TeamBoxes, ASecondRequestWhileTheBoxIsOpenIsAskedWithItsOwnTime) {
  Other(1, kAnn, "Ann");
  Other(2, kBob, "Bob");
  Receive("0D 01 C2 27 09 00");
  Open(ask);
  Frames(3000);
  Receive("0D 01 C1 27 09 00");
  Open(ask);
  EXPECT_EQ(ask.Portrait.Id, kAnn);
  // By now 6000 ms have passed since Bob's request but only 3000 since Ann's, so a clock left
  // running for Bob would have answered. Another 2200 bring Ann's to 5200, and her time-out goes
  // out.
  Frames(3000);
  EXPECT_TRUE(sent.empty()) << "the first requester gets no answer from here";
  Frames(2200);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 03 03 C1 27 09 00"});
}

TEST_F(TeamBoxes, AnInvitationInAVehicleIsDroppedWithItsNotice) {
  Other(1, kAnn, "Ann");
  Vehicle(player, 10);
  ASSERT_EQ(Receive("0D 09 C1 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"請先取消交通工具"_b5, 1200}}));
  Frames(6000);
  EXPECT_FALSE(invite.Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamBoxes, ATransformedPlayerCannotBoardTheInvitersVehicle) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  Receive("0D 09 C1 27 09 00");
  Open(invite);
  // Both conditions are set after the box has opened, so it is the check on OK that meets them,
  // not one made when the invitation arrives.
  Vehicle(ann, 10);
  player.TransformNpcId = 9;
  h.ClickOn(*invite.OkButton);
  Open(invite);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"變身不能搭乘交通工具"_b5, 2000}}));
  EXPECT_TRUE(invite.Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamBoxes, TheInvitationsAnswers) {
  Other(1, kAnn, "Ann");
  struct Case {
    const char* what;
    std::function<void()> answer;
    std::string sent;
  } cases[] = {
      {"OK", [this] { h.ClickOn(*invite.OkButton); }, "0D 08 01 C1 27 09 00"},
      {"Cancel", [this] { h.ClickOn(*invite.CancelButton); }, "0D 08 02 C1 27 09 00"},
      {"no answer", [this] { Frames(5100); }, "0D 08 03 C1 27 09 00"},
  };
  for (const Case& c : cases) {
    sent.clear();
    Receive("0D 09 C1 27 09 00");
    Open(invite);
    EXPECT_EQ(invite.Portrait.Id, kAnn);
    c.answer();
    EXPECT_EQ(sent, std::vector<std::string>{c.sent}) << c.what;
    EXPECT_FALSE(invite.Visible) << c.what;
  }
}

}  // namespace
}  // namespace team_test
