// Friend requests both ways and the friends window: the add-friend click's refusals, another
// player's request as a timed question (accepted, refused, timed out, refused at once in a
// mini-game, refused with a full table), the rows and pages, the plain layout, the state
// buttons and the whisper on a row's portrait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/scoped_global.h"
#include "friends_fixture.h"
#include "hud/Se_InputBar.h"
#include "items/LookPreviews.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

class FriendsWindowTest : public FriendsScene {};

TEST_F(FriendsWindowTest, TheAddFriendClickIsRefusedLocally) {
  struct Case {
    const char* what;
    std::function<void(FriendsWindowTest&)> set;
    int32_t id;
    testing_support::TNoticeShown notice;
  };
  const Case cases[] = {
      {"busy",
       [](FriendsWindowTest& t) { t.Figure(1).Busy = 1; },
       kBob,
       {"對方忙碌中，無法執行此項動作"_b5, 1500}},
      {"fishing",
       [](FriendsWindowTest& t) { t.player.Fishing = 1; },
       kBob,
       {"正在釣魚中，取消動作"_b5, 1500}},
      {"a game master", [](FriendsWindowTest&) {}, 120, {"你不可以把祂加入好友名單"_b5, 1500}},
      {"already a friend",
       [](FriendsWindowTest& t) { t.window.Friends.Append({.Id = kBob, .Name = "Bob"}); },
       kBob,
       {"此人已在您好友名單上"_b5, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listed(c.id, "Bob", 1);
    player.Fishing = 0;
    window.Friends.Clear();
    c.set(*this);
    window.RequestFriend(Figure(1));
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(FriendsWindowTest, AnIncomingRequestIsATimedQuestion) {
  Listed(kCat, "Cat", 2);
  window.RevFriendRequest(kCat);
  EXPECT_TRUE(contract.Visible);
  TextOut(contract);
  h.ClickOn(*contract.CancelButton);
  EXPECT_EQ(sent, std::vector<std::string>{"0E 03 C3 27 09 00 02"});
  EXPECT_EQ(sounds, std::vector<std::string>{"sound\\wav0151.wav"});
  sent.clear();
  window.RevFriendRequest(kCat);
  Frames(TAC_ICQList::kRequestMs - 300);
  EXPECT_TRUE(sent.empty());
  Frames(600);
  EXPECT_EQ(sent, std::vector<std::string>{"0E 03 C3 27 09 00 03"});
}

TEST_F(FriendsWindowTest, AcceptingWithFiftyFriendsRefuses) {
  Friends(kMaxFriends);
  window.RevFriendRequest(kCat);
  TextOut(contract);
  h.ClickOn(*contract.OkButton);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"好友太多，無法再加入"_b5, 2000}));
  EXPECT_EQ(sounds, std::vector<std::string>{"sound\\wav0151.wav"});
  EXPECT_EQ(sent, std::vector<std::string>{"0E 03 C3 27 09 00 02"});
}

TEST_F(FriendsWindowTest, ARequestDuringAMiniGameIsRefusedAtOnce) {
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  window.RevFriendRequest(kCat);
  EXPECT_FALSE(contract.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"0E 03 C3 27 09 00 02"});
}

TEST_F(FriendsWindowTest, WithoutFriendsOneSystemRowWithoutDelete) {
  window.Show();
  EXPECT_TRUE(window.RowMailShown(0));
  EXPECT_FALSE(window.RowDeleteShown(0));
  for (int row = 1; row < TAC_ICQList::kRows; ++row) EXPECT_FALSE(window.RowMailShown(row));
  EXPECT_EQ(window.PageText(), "1/1");
  EXPECT_EQ(window.Friends.FriendList[0].Name, "GM中心"_b5);
  EXPECT_FALSE(window.TabsShown()) << "the plain layout has no tabs";
}

TEST_F(FriendsWindowTest, FiveFriendsMakeTwoPages) {
  Friends(5);
  window.Show();
  EXPECT_EQ(window.PageText(), "1/2");
  EXPECT_TRUE(window.RowDeleteShown(4));
  h.ClickOn(*window.NextPageButton());
  EXPECT_EQ(window.PageText(), "2/2");
  EXPECT_TRUE(window.RowDeleteShown(0)) << "record 5 alone";
  EXPECT_FALSE(window.RowMailShown(1));
  h.ClickOn(*window.NextPageButton());
  EXPECT_EQ(window.PageText(), "2/2");
  // A page that no longer exists is clamped to the last one.
  window.Friends.Clear();
  window.Refresh();
  EXPECT_EQ(window.PageText(), "1/1");
}

TEST_F(FriendsWindowTest, TheStateButtons) {
  window.Show();
  EXPECT_TRUE(window.StateButtonShown(0));
  EXPECT_FALSE(window.StateButtonShown(1));
  h.ClickOn(*window.StateButton(0));
  EXPECT_TRUE(window.StateMenuOpen);
  EXPECT_FALSE(window.StateButtonShown(0));
  EXPECT_TRUE(window.StateButtonShown(3));
  h.ClickOn(*window.StateButton(2));
  EXPECT_EQ(window.MyState, TAC_ICQList::kStateAway);
  EXPECT_TRUE(window.StateButtonShown(0));
  EXPECT_FALSE(window.StateButtonShown(2));
  EXPECT_EQ(sent, std::vector<std::string>{"05 07 01"});
}

TEST_F(FriendsWindowTest, AClickOnARowsPortraitWhispers) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> barGlobal{Se_InputBar, &bar};
  Friends(2);
  window.Show();
  // Row 2's portrait square, relative to the window: (18, 41 + 58 * 2).
  window.PixelHit = false;  // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(window, 30, 41 + 58 * 2 + 10));
  EXPECT_EQ(bar.WhisperTarget, 700002);
}

TEST_F(FriendsWindowTest, RowsShowTheFriendsFigureFromTheWorldListOrTheRecord) {
  Friends(2);
  window.Friends.FriendList[1].Look1 = 123456789;
  window.Friends.FriendList[1].BodyType = 2;
  window.Friends.FriendList[2].Level = 5;
  TWorldPlayer& listed = Listed(700002, "F2");
  listed.Level = 33;
  listed.BodyType = 3;
  listed.LookPattern.fill(7);
  window.Show();
  h.Frame();
  EXPECT_EQ(window.RowFigure(0), nullptr) << "the service contact's row";
  const THuman* off = window.RowFigure(1);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->BodyType, 2);
  EXPECT_EQ(off->LookPattern[0], 1);
  EXPECT_EQ(off->LookPattern[30], 4);
  const THuman* on = window.RowFigure(2);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->BodyType, 3);
  EXPECT_EQ(on->LookPattern[30], 7);
  EXPECT_EQ(window.Friends.FriendList[2].Level, 33) << "the record follows the world list";
  EXPECT_EQ(window.RowFigure(3), nullptr) << "an empty row";

  // The level tip: over a drawn row's level area (78, 76 + 58 i), 100 x 16; none elsewhere.
  const TPoint at = window.GetScreenPos();
  EXPECT_EQ(window.LevelTipAt({at.X + 80, at.Y + 76 + 58 + 2}), std::string("等級"_b5));
  EXPECT_EQ(window.LevelTipAt({at.X + 80, at.Y + 76 + 58 * 3 + 2}), "") << "an empty row";
  EXPECT_EQ(window.LevelTipAt({at.X + 180, at.Y + 76 + 58 + 2}), "") << "right of the area";
}

// The service contact's row stands his fixed picture of the NPC set where a friend's figure
// stands; the friends' rows keep their own body sets, page 2 has no service contact.
TEST_F(FriendsWindowTest, TheServiceContactRowDrawsHisFixedPicture) {
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  LookDrawer = [&drawn](Trole_show& set, int32_t picture, uint8_t, uint8_t, uint8_t,
                        THuman& figure) {
    drawn.push_back(set.Name() + " " + std::to_string(picture) + " " +
                    std::to_string(figure.ScreenX) + "," + std::to_string(figure.ScreenY));
    return true;
  };
  Friends(5);
  window.Friends.FriendList[1].BodyType = 2;
  window.Show();
  h.Frame();
  const TPoint at = window.GetScreenPos();
  const int32_t y0 = at.Y + 66 + window.RowOffset;
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], "008 84 " + std::to_string(at.X + 46) + "," + std::to_string(y0));
  EXPECT_EQ(drawn[1].rfind("003f ", 0), 0u) << drawn[1] << ": a friend keeps his body's set";
  EXPECT_EQ(window.RowFigure(0), nullptr) << "no dressed figure, no level tip";
  // 14/5 may rewrite record 0 with the alternate id: the same picture.
  window.Friends.FriendList[0].Id = kServiceContactAltId;
  drawn.clear();
  h.Frame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].rfind("008 84 ", 0), 0u);
  h.ClickOn(*window.NextPageButton());
  drawn.clear();
  h.Frame();
  for (const std::string& d : drawn) EXPECT_NE(d.rfind("008 84 ", 0), 0u) << d;
  LookDrawer = DrawWithRoleShow;
  FreeRoleShows();
}

TEST_F(FriendsWindowTest, TheNewMailMarkSwitchesItsFrameEvery800Ms) {
  Friends(1);
  window.Friends.FriendList[1].NewMail = 1;
  window.Show();
  // The frames (30 ms apart) at which the frame shown switches.
  std::vector<int> flips;
  uint8_t phase = window.BlinkPhase;
  for (int k = 0; k < 100; ++k) {
    h.Frame();
    if (window.BlinkPhase != phase) flips.push_back(k);
    phase = window.BlinkPhase;
  }
  ASSERT_GE(flips.size(), 3u);
  // More than 800 ms apart: the 28th frame after the last switch.
  EXPECT_EQ(flips[2] - flips[1], 27);
  EXPECT_EQ(flips[1] - flips[0], 27);
}

}  // namespace
}  // namespace friends_test
