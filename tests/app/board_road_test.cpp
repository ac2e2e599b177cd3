// The notice board on the demo road: the GM tool's board button opens the public board with
// its three notices; a notice of another player is read (82/3, its text in the reader) and one
// is posted (82/1), after which the board shows four rows. The organisation's member list at
// the entry takes the organisation mail's old log, and the organisation window's mail button
// shows the members in the friends window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "gm/GmNeighbours.h"
#include "guild/CY_Organ.h"
#include "guild/se_ArmyGroup.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "social/AC_ICQList.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"

namespace board_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class BoardRoadTest : public road_test::TDemoRoad {
 protected:
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
};

TEST_F(BoardRoadTest, TheBoardANoticeReadAndOnePosted) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(GmNeighbours.ShowNoticeBoard);
  GmNeighbours.ShowNoticeBoard();
  ASSERT_TRUE(RunUntil([] {
    return NoticeBoardForm && NoticeBoardForm->Visible &&
           !NoticeBoardForm->Rows[3].PosterName.empty();
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(NoticeBoardForm->Rows[1].Title, "徵求隊友"_b5);
  EXPECT_EQ(NoticeBoardForm->Rows[2].PosterId, peer::kDemoOwnId);
  EXPECT_EQ(NoticeBoardForm->PageCount, 1);

  const size_t read = written.size();
  NoticeBoardForm->SelectAndOpen(1);
  ASSERT_TRUE(RunUntil([&] {
    return Wrote("52 03 01 00 00 00 01 00 00 00 00 00 00 00 10 76 E6 40 01", read);
  })) << ::testing::PrintToString(WrittenFrom(read));
  ASSERT_TRUE(RunUntil([] { return ReadNoticeForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ReadNoticeForm->TextMemo->Data, "晚上一起去打龍"_b5);
  EXPECT_TRUE(ReadNoticeForm->ReplyShown());
  EXPECT_FALSE(ReadNoticeForm->DeleteShown());

  SendNoticeForm->Show();
  SendNoticeForm->TitleLine->SetText(" 標題"_b5);
  SendNoticeForm->TextMemo->SetTextEx("內文"_b5, 0);
  const size_t post = written.size();
  SendNoticeForm->Submit();
  ASSERT_TRUE(RunUntil([&] {
    return Wrote("52 01 04 00 00 00 BC D0 C3 44 04 00 00 00 A4 BA A4 E5 01", post);
  })) << ::testing::PrintToString(WrittenFrom(post));
  ASSERT_TRUE(RunUntil([] { return NoticeBoardForm->Rows[4].Title == "標題"_b5; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(NoticeBoardForm->Rows[4].PosterId, peer::kDemoOwnId);
}

TEST_F(BoardRoadTest, TheOrganisationMailButtonShowsTheMembersInTheFriendsWindow) {
  ReachAccountWindow();
  LogIn(kLoginKey);
  EnterTown(1);
  ASSERT_TRUE(RunUntil([] {
    return CY_OrganManage && CY_OrganManage->OrgMemberCount > 0 && g_Player->OrganId != 0;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(OrgMailReader->LogImported);
  ASSERT_NE(ArmyForm, nullptr);
  ArmyForm->Show();
  Click(ArmyForm->Actions[0]);
  ASSERT_TRUE(RunUntil([] { return FriendsWindow->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(FriendsWindow->Tab, 1);
  EXPECT_EQ(FriendsWindow->Layout, 1);
  EXPECT_EQ(FriendsWindow->OrgRowLabel(1), "組織長:"_b5);
  ASSERT_FALSE(FriendsWindow->OrgHeaderLines().empty());
  EXPECT_EQ(FriendsWindow->OrgHeaderLines()[0], "晨星會"_b5);
  EXPECT_FALSE(FriendsWindow->RowMailShown(1)) << "the player's own row";
  EXPECT_TRUE(FriendsWindow->RowMailShown(2)) << "the deputy's row";
}

}  // namespace

}  // namespace board_road_test
