// Teams on the demo road: the function bar's team button and a click on 路人1 ask to join his
// team, which he agrees to; he breaks it up at his next loop step, 路人2 invites the player
// and the invitation's OK puts the player in his team.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "hud/ChatNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "peer/DemoScript.h"
#include "road_program.h"
#include "social/AC_ICQList.h"
#include "social/CY_TeamMenu.h"
#include "social/EmotionForm.h"
#include "social/HL_BlackNameList.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace social_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x21;

class SocialRoadTest : public road_test::TDemoRoad {
 protected:
  // The mouse over another player of the scene until the scene points at him, then a click;
  // whether he was clicked.
  bool ClickOther(int32_t id) {
    const int slot = g_HumManage->IndexOfId(id);
    if (slot == 0) return false;
    const TPlayers& other = g_HumManage->FigureInSlot(slot);
    for (int32_t dy = -60; dy <= 10; dy += 6) {
      for (int32_t dx = -16; dx <= 16; dx += 8) {
        const TPoint over(other.ScreenX + dx, other.ScreenY + dy);
        Move(over);
        Frame();
        const TPickedObject& picked = g_HumManage->Pointed;
        if (picked.Flag == 0 || picked.Kind != kObjectHuman || picked.Index != slot) continue;
        Button(true, over, 1);
        Button(false, over, 1);
        Frame();
        return true;
      }
    }
    return false;
  }
  bool NoticeHolds(const std::string& text) const {
    const TRe_TalkMsgFormPlus_1& box = *Re_TalkMsgFormPlus_1;
    for (int i = 1; i <= box.LineCount; ++i)
      if (box.NoticeLines[static_cast<size_t>(i)].Text == text) return true;
    return false;
  }
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
};

TEST_F(SocialRoadTest, JoinABreakUpAndAnInvitationAccepted) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  const int32_t first = peer::DemoOtherId(0);
  const int32_t second = peer::DemoOtherId(peer::kDemoTeamInviter);

  Click(RE_FuncBtnForm->Buttons[5]);
  ASSERT_EQ(Form1->MouseMode, 2);
  const size_t mark = written.size();
  ASSERT_TRUE(ClickOther(first));
  EXPECT_TRUE(Wrote("0D 01 C1 27 09 00", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([&] { return g_Player->TeamRole == 2; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->TeamLeaderId, first);
  EXPECT_TRUE(NoticeHolds("路人1同意你的加入"_b5));
  const TPlayers& leader = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(first));
  EXPECT_EQ(leader.TeamRole, 1);
  EXPECT_EQ(leader.TeamCount, 1);
  EXPECT_EQ(leader.BannerShown, 1);
  EXPECT_EQ(g_Player->PosX, leader.PosX) << "the joiner stands on his leader";

  // His next loop step: he breaks the team up, and 路人2 invites the player.
  ASSERT_NO_FATAL_FAILURE(ServerSecond());
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(game.AwaitTimersSeen(peerNow)) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return CY_InviteTeamMenu && CY_InviteTeamMenu->Visible; }, 3000));
  EXPECT_EQ(g_Player->TeamRole, 0);
  EXPECT_EQ(g_Player->TeamLeaderId, 0);
  EXPECT_TRUE(NoticeHolds("路人1解散隊伍"_b5));
  EXPECT_EQ(RE_FuncBtnForm->TeamButtonState, 1);
  EXPECT_EQ(CY_InviteTeamMenu->InviterId, second);

  const size_t accepted = written.size();
  ASSERT_TRUE(RunUntil([] { return CY_InviteTeamMenu->OkButton->Visible; }, 20));
  Click(CY_InviteTeamMenu->OkButton);
  EXPECT_TRUE(Wrote("0D 08 01 C2 27 09 00", accepted))
      << ::testing::PrintToString(WrittenFrom(accepted));
  ASSERT_TRUE(RunUntil([&] { return g_Player->TeamLeaderId == second; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->TeamRole, 2);
  EXPECT_FALSE(CY_InviteTeamMenu->Visible);
}

// Friends on the demo road: the list after the entry, "結交好友" on 路人2 accepted, 路人3's
// request accepted once the player has three friends, and 路人7 put on the blacklist, whose
// next line the player does not see.
TEST_F(SocialRoadTest, AFriendRequestBothWaysAndABlacklistAdd) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_TRUE(RunUntil([] { return FriendsWindow && FriendsWindow->Friends.Loaded; }, 3000));
  const TFriendTable& friends = FriendsWindow->Friends;
  ASSERT_EQ(friends.FriendCount, 2);
  EXPECT_EQ(friends.FriendList[1].Id, peer::DemoOtherId(0));

  Click(RE_FuncBtnForm->Buttons[6]);
  ASSERT_EQ(Form1->MouseMode, 5);
  const size_t mark = written.size();
  ASSERT_TRUE(ClickOther(peer::DemoOtherId(1)));
  EXPECT_TRUE(Wrote("0E 02 C2 27 09 00", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([&] { return friends.FriendCount == 3; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(NoticeHolds("玩家 路人2 接受好友的邀請"_b5));

  // With three friends 路人3 asks.
  ASSERT_TRUE(RunUntil([] { return ContractTalkMsgForm && ContractTalkMsgForm->Visible; }, 3000));
  const size_t answered = written.size();
  ASSERT_TRUE(RunUntil([] { return ContractTalkMsgForm->OkButton->Visible; }, 20));
  Click(ContractTalkMsgForm->OkButton);
  EXPECT_TRUE(Wrote("0E 03 C3 27 09 00 01", answered))
      << ::testing::PrintToString(WrittenFrom(answered));
  ASSERT_TRUE(RunUntil([&] { return friends.FriendCount == 4; }, 3000));
  EXPECT_EQ(friends.FriendList[4].Id, peer::DemoOtherId(peer::kDemoFriendAsker));

  // 路人7 on the blacklist: his next line is dropped.
  ASSERT_TRUE(BlackNameListForm);
  const size_t listed = written.size();
  BlackNameListForm->NameEdit->SetText("路人7"_b5);
  BlackNameListForm->AddClick();
  EXPECT_TRUE(Wrote("0E 05 01 C7 27 09 00 05 B8 F4 A4 48 37", listed))
      << ::testing::PrintToString(WrittenFrom(listed));
  ASSERT_TRUE(RunUntil([] { return BlackNameListForm->Rows.size() == 2; }, 3000));
  EXPECT_TRUE(NoticeHolds("已新增玩家 [路人7] 至黑名單中"_b5));
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(testing_support::LastChatLine(*TalkMsgForm).find("我又來了"_b5), std::string::npos);
}

// Mail on the demo road: 路人1's mail and the system mail arrive after the entry and make the
// input bar's mail mark blink, which opens the box; Ctrl+E, a mail to 路人1 and his answer.
TEST_F(SocialRoadTest, ArrivedMailAndAMailAnswered) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  const int32_t first = peer::DemoOtherId(0);
  ASSERT_TRUE(MailBox && MailComposer && EmotionForm);
  ASSERT_TRUE(RunUntil([] { return MailBox->LastIndex() == 2; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MailBox->Received.At(1)->Kind, kMailSystem);
  EXPECT_EQ(MailBox->Received.At(1)->Name, std::string("GM中心"_b5));
  EXPECT_EQ(MailBox->Received.At(2)->Id, first);
  EXPECT_EQ(MailBox->Received.At(2)->Name, std::string("路人1"_b5));
  EXPECT_EQ(MailBox->UnreadCount, 2);
  ASSERT_TRUE(ChatNeighbours.ShowMailBox);
  ChatNeighbours.ShowMailBox();
  EXPECT_TRUE(MailBox->Visible);
  MailBox->RowClick(2);
  ASSERT_TRUE(FriendMailReader && FriendMailReader->Visible);
  EXPECT_EQ(FriendMailReader->SenderId, first);
  FriendMailReader->Hide();
  MailBox->Hide();

  Press(SDL_SCANCODE_E, 'E', SDLK_e, KMOD_LCTRL);
  EXPECT_TRUE(EmotionForm->Visible);
  const size_t mark = written.size();
  MailComposer->Open(TSe_SendMailForm::kToFriend, first);
  MailComposer->SetText("你好"_b5);
  MailComposer->SendClick();
  EXPECT_TRUE(Wrote("0E 01 01 C1 27 09 00 A7 41 A6 6E", mark))
      << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_EQ(MailBox->SentCount(), 1);
  // The mail on the wire and taken by the server, then his answer two seconds on.
  for (int k = 0; k < 10; ++k) Frame();
  for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_TRUE(RunUntil([] { return MailBox->LastIndex() == 3; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MailBox->Received.At(1)->Id, first);
  EXPECT_EQ(MailBox->Received.At(1)->Text, std::string("好啊，等我一下"_b5));
}

// The mail as the player reaches it: a click on the input bar's mail mark opens the box, a
// click on 路人1's row opens his mail, and the reader stands his figure beside it.
TEST_F(SocialRoadTest, TheMailMarkOpensTheBoxAndAClickOpensTheMail) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  const int32_t first = peer::DemoOtherId(0);
  ASSERT_TRUE(MailBox && FriendMailReader && Se_InputBar);
  ASSERT_TRUE(RunUntil([] { return MailBox->LastIndex() == 2; }, 3000))
      << ::testing::PrintToString(game.Failures());
  const TPoint bar = Se_InputBar->GetScreenPos();
  Click(TPoint{bar.X + 19, bar.Y + 12});
  ASSERT_TRUE(MailBox->Visible);
  // 路人1's mail is the second row.
  Click(TPoint{MailBox->Left + 570, MailBox->Top + 95 + 20 + 10});
  ASSERT_TRUE(FriendMailReader->Visible);
  EXPECT_EQ(MailBox->Selected, 2);
  EXPECT_EQ(FriendMailReader->SenderId, first);
  EXPECT_EQ(MailBox->UnreadCount, 1);
  Frame();
  ASSERT_NE(FriendMailReader->SenderFigure, nullptr);
  EXPECT_EQ(FriendMailReader->SenderFigure->Id, first);
  EXPECT_NE(FriendMailReader->SenderFigure->BodyType, 0);
  EXPECT_EQ(FriendMailReader->SenderFigure->ScreenX, FriendMailReader->Left + 188);
}

// The team panel on the demo road: Ctrl+T shows the two pets; the wolf renamed (15/6) takes
// its new name from the server (15/9); in 路人1's team his row and "離開隊伍", which sends
// the leave (13/4).
TEST_F(SocialRoadTest, TheTeamPanelRenamesTheWolfAndLeavesATeam) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_TRUE(RunUntil([] { return g_Player->PetCount == 2; }, 3000));
  // The pets' joining notices close first: the notice box lies over the panel's rows.
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }, 1000));
  Press(SDL_SCANCODE_T, 'T', SDLK_t, KMOD_LCTRL);
  ASSERT_TRUE(Se_TeamForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Se_TeamForm->PetRowShown(2); }, 20));
  EXPECT_FALSE(Se_TeamForm->PetRowShown(3));

  TSe_Editor& name = *Se_TeamForm->PetNameEditor(1);
  Click(&name);
  ASSERT_EQ(Se_TeamForm->RenameRow, 1);
  // The caret stands at the name's start: Delete empties it.
  for (int k = 0; k < 20 && !name.Text.empty(); ++k) Press(SDL_SCANCODE_DELETE, 0x2E);
  ASSERT_TRUE(name.Text.empty());
  Type("小明");
  const size_t renamed = written.size();
  Enter();
  EXPECT_TRUE(Wrote("0F 06 01 A4 70 A9 FA", renamed))
      << ::testing::PrintToString(WrittenFrom(renamed));
  ASSERT_TRUE(RunUntil([] { return g_Player->Pet(1)->Name == "小明"_b5; }, 3000))
      << ::testing::PrintToString(game.Failures());
  Frame();
  EXPECT_EQ(name.Text, "小明"_b5);

  // Ctrl+T again puts the panel away from the scene, where 路人1 is clicked; a third shows it.
  Press(SDL_SCANCODE_T, 'T', SDLK_t, KMOD_LCTRL);
  ASSERT_FALSE(Se_TeamForm->Visible);
  Click(RE_FuncBtnForm->Buttons[5]);
  const int32_t first = peer::DemoOtherId(0);
  ASSERT_TRUE(ClickOther(first));
  ASSERT_TRUE(RunUntil([] { return g_Player->TeamRole == 2; }, 3000))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }, 1000));
  Press(SDL_SCANCODE_T, 'T', SDLK_t, KMOD_LCTRL);
  ASSERT_TRUE(Se_TeamForm->Visible);
  EXPECT_EQ(Se_TeamForm->RowPlayer(1), first);
  ASSERT_TRUE(Se_TeamForm->LeaveButtonShown());
  EXPECT_EQ(Se_TeamForm->LeaveButtonPicture(), "btn_LeaveTeam_1");
  Click(Se_TeamForm->LeaveButton());
  ASSERT_TRUE(RunUntil(
      [] { return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->OkButton->Visible; }));
  const size_t left = written.size();
  Click(Se_TalkMsgFormPlus->OkButton);
  EXPECT_TRUE(Wrote("0D 04 C1 27 09 00", left)) << ::testing::PrintToString(WrittenFrom(left));
  ASSERT_TRUE(RunUntil([] { return g_Player->TeamRole == 0; }, 3000));
  Frame();
  EXPECT_FALSE(Se_TeamForm->LeaveButtonShown());
  EXPECT_EQ(Se_TeamForm->RowPlayer(1), 0);
}

}  // namespace

}  // namespace social_road_test
