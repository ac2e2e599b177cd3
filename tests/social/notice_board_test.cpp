// The notice boards: the requests' bytes, paging, posting and reading, the organisation's
// board, the members' on-line states (39/61), and cut or hostile messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "mail_fixture.h"
#include "net/DZ_BasicConnect.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"

namespace friends_test {
namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;
using testing_support::ToHex;

// Writes four bytes, low byte first, without a blank at the end, so callers join the parts with "
// ". The cast lets the tests send negative counts: -5 becomes FB FF FF FF.
std::string Long(int32_t v) {
  return ToHex(TBasicConnect::LongToBin(static_cast<uint32_t>(v)));
}
// "Hi" gives "02 00 00 00 48 69". An empty text gives the count alone, so that no stray blank is
// left at the end.
std::string Counted(const std::string& text) {
  std::string hex = Long(static_cast<int32_t>(text.size()));
  if (!text.empty()) hex += " " + ToHex(text);
  return hex;
}
// One row record: name, title, date, poster id, notice id.
std::string Row(const std::string& name, const std::string& title, int32_t poster, int32_t notice,
                double date = 45000.5) {
  // The default date 45000.5 appears in the expected requests as 00 00 00 00 10 F9 E5 40, the
  // eight bytes of the double.
  return Counted(name) + " " + Counted(title) + " " + ToHex(TBasicConnect::DoubleToBin(date)) +
         " " + Long(poster) + " " + Long(notice);
}
// A notice record: name, title, date, text length, poster id, text.
std::string NoticeRecord(const std::string& title, const std::string& text, int32_t poster) {
  // The text's length and the text itself are parted by the poster id, so this text cannot be
  // written with Counted. The name is fixed as Ann, whatever poster id is passed.
  return Counted("Ann") + " " + Counted(title) + " " + ToHex(TBasicConnect::DoubleToBin(45000.5)) +
         " " + Long(static_cast<int32_t>(text.size())) + " " + Long(poster) + " " + ToHex(text);
}

// Holds the public board and the organisation's board side by side, each with its posting and
// reading window. The globals are declared last so that they are destroyed before the other
// members. Level 20 keeps the level check on posting out of the way of tests that are not about
// it.
class NoticeBoardTest : public MailScene {
 public:
  NoticeBoardTest() {
    InstallNoticeBoardMessages(connect);
    player.Level = 20;
  }
  // Feeds in a list of n rows: sub 1 fills the public board, 11 the organisation's. Row k has
  // poster "Pk" with id kAnn + k and notice id k, counted from 1.
  void Rows(int n, uint8_t sub = 1) {
    std::string hex = "52 " + ToHex(std::string(1, static_cast<char>(sub)));
    for (int k = 1; k <= n; ++k) hex += " " + Row("P" + std::to_string(k), "T", kAnn + k, k);
    Receive(hex);
  }

  TSendNoticeForm& post = h.AddWindow<TSendNoticeForm>();
  TReadNoticeForm& reader = h.AddWindow<TReadNoticeForm>();
  TNoticeBoardForm& board = h.AddWindow<TNoticeBoardForm>();
  TOrgNoticeForm& orgBoard = h.AddWindow<TOrgNoticeForm>();
  TOrgSendNoticeForm& orgPost = h.AddWindow<TOrgSendNoticeForm>();
  TOrgReadNoticeForm& orgReader = h.AddWindow<TOrgReadNoticeForm>();
  ScopedGlobal<TSendNoticeForm*> b1{SendNoticeForm, &post};
  ScopedGlobal<TReadNoticeForm*> b2{ReadNoticeForm, &reader};
  ScopedGlobal<TNoticeBoardForm*> b3{NoticeBoardForm, &board};
  ScopedGlobal<TOrgNoticeForm*> b4{OrgNoticeForm, &orgBoard};
  ScopedGlobal<TOrgSendNoticeForm*> b5{OrgSendNoticeForm, &orgPost};
  ScopedGlobal<TOrgReadNoticeForm*> b6{OrgReadNoticeForm, &orgReader};
};

TEST_F(NoticeBoardTest, RequestsCarryTheirGoldenBytes) {
  // Opening the board asks for its first page, which is the first request in the list below.
  Receive("52 09");
  EXPECT_TRUE(board.Visible);
  post.Show();
  // The leading blank is trimmed before sending: the title goes out with a count of 4, the two
  // Big5 characters alone.
  post.TitleLine->SetText(" 標題"_b5);
  post.TextMemo->SetTextEx("內文"_b5, 0);
  post.Submit();
  board.AddNewClick();
  orgBoard.Refresh();
  orgBoard.AddNewClick();
  // Fills the row by hand, as no list was received. The request to read it is made of the notice
  // id 7, the page 1, the row's date and 01 for the public board; the organisation's requests end
  // in 02.
  board.NoticeIds[1] = 7;
  board.Rows[1] = {kAnn, "Ann", "T", 45000.5};
  board.CurrentPage = 1;
  board.SelectAndOpen(1);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "52 02 01 01",
                      "52 01 04 00 00 00 BC D0 C3 44 04 00 00 00 A4 BA A4 E5 01",
                      "52 05 01",
                      "52 08 01 02",
                      "52 0B 02",
                      "52 03 07 00 00 00 01 00 00 00 00 00 00 00 10 F9 E5 40 01",
                  }));
  EXPECT_FALSE(post.Visible);
  EXPECT_EQ(post.TitleLine->Text, "");
}

TEST_F(NoticeBoardTest, PagesOfTenAndOfFive) {
  struct Case {
    int32_t total;
    int32_t publicPages;
    int32_t orgPages;
  };
  // Pages are rounded up: 11 notices need 2 pages of ten or 3 of five. An empty board still counts
  // as one page.
  for (const Case c : {Case{0, 1, 1}, Case{10, 1, 2}, Case{11, 2, 3}}) {
    Receive("52 04 " + Long(c.total) + " 01");
    Receive("52 0E " + Long(c.total) + " 01");
    EXPECT_EQ(board.PageCount, c.publicPages) << c.total;
    EXPECT_EQ(orgBoard.PageCount, c.orgPages) << c.total;
  }
}

TEST_F(NoticeBoardTest, PagingStopsAtTheEndsAndARefusedPageReturns) {
  Receive("52 04 " + Long(15) + " 01");
  // Going back from page 1 is not refused: it asks for page 1 again. Only going past the last page
  // is held back, with a notice and no request.
  board.PrevPage();
  EXPECT_EQ(sent.back(), "52 02 01 01");
  board.NextPage();
  EXPECT_EQ(sent.back(), "52 02 02 01");
  Receive("52 04 " + Long(15) + " 02");
  sent.clear();
  board.NextPage();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), (TNoticeShown{"已經到最後一頁"_b5, 1300}));
  // The server refuses page 3 after a next: the board shows page 2 again.
  Receive("52 04 " + Long(25) + " 02");
  board.NextPage();
  EXPECT_EQ(sent.back(), "52 02 03 01");
  Receive("52 03 " + Long(25) + " 03");
  // The page asked for must fall back together with the one shown, or the next press would count
  // on from page 3.
  EXPECT_EQ(board.CurrentPage, 2);
  EXPECT_EQ(board.RequestedPage, 2);
}

TEST_F(NoticeBoardTest, BlankTitleOrTextIsRefusedAndNothingSent) {
  post.Show();
  // Three blanks are not empty as bytes; the check is made on the trimmed text.
  post.TitleLine->SetText("   ");
  post.TextMemo->SetTextEx("x", 0);
  post.Submit();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"標題不可空白"_b5, 1300}));
  post.TitleLine->SetText("t");
  post.TextMemo->SetTextEx("  ", 0);
  post.Submit();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"內文不可空白"_b5, 1300}));
  EXPECT_TRUE(sent.empty());
  // The window stays open so that the player can correct the entry without typing it anew.
  EXPECT_TRUE(post.Visible);
}

TEST_F(NoticeBoardTest, AddNeedsLevelTen) {
  player.Level = 9;
  board.Show();
  board.PixelHit = false;  // no skin here: the window is hit by its rectangle
  sent.clear();
  h.ClickAt(PointIn(board, 200 + 5, 320 + 5));  // add a notice
  EXPECT_EQ(LastNotice(), (TNoticeShown{"等級未滿十級不可留言"_b5, 1300}));
  EXPECT_TRUE(sent.empty());
  // The level is still 9, and the window opens all the same: the limit is tested at the click,
  // while the server's permission is followed as it comes. 01 opens the public window, 02 the
  // organisation's.
  Receive("52 08 01");
  EXPECT_TRUE(post.Visible);
  Receive("52 08 02");
  EXPECT_TRUE(orgPost.Visible);
}

TEST_F(NoticeBoardTest, TwelveRecordsFillTenRowsAndAnOwnNoticeMayBeDeletedNotAnswered) {
  // Rows 11 and 12 have no place and are dropped.
  Rows(12);
  EXPECT_EQ(board.Rows[10].PosterName, "P10");
  EXPECT_EQ(board.NoticeIds[10], 10);
  board.Rows[2].PosterId = kPlayerId;
  board.SelectAndOpen(2);
  // The four bytes after the notice id are the page, 0 here because no paging message has come in.
  EXPECT_EQ(sent.back(), "52 03 02 00 00 00 00 00 00 00 00 00 00 00 10 F9 E5 40 01");
  Receive("52 02 " + NoticeRecord("Hi", "Body", kPlayerId));
  EXPECT_TRUE(reader.Visible);
  EXPECT_EQ(reader.TitleLine->Text, "Hi");
  EXPECT_EQ(reader.TextMemo->Data, "Body");
  EXPECT_TRUE(reader.DeleteShown());
  // The poster is the player, so the reader offers delete and hides the answer button.
  EXPECT_FALSE(reader.ReplyShown());
  reader.PixelHit = false;                      // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(reader, 90 + 5, 228 + 5));  // delete
  EXPECT_EQ(sent.back(), "52 04 02 00 00 00 00 00 00 00 00 00 00 00 10 F9 E5 40 01");
  // The reader closes with the request and does not wait for the server's word.
  EXPECT_FALSE(reader.Visible);
}

TEST_F(NoticeBoardTest, AMouseClickOnARowAsksForItsNotice) {
  board.Show();  // asks for the first page, which the rows answer
  Rows(3);
  sent.clear();
  // Rows are 20 pixels apart from 77 below the board's top, 620 wide from 15.
  h.ClickAt(board.Left + 15 + 300, board.Top + 57 + 20 * 2 + 10);
  // The point is 57 + 40 + 10 = 107 below the top, the middle of the second row, which runs from
  // 97 to 117.
  EXPECT_EQ(board.SelectedNoticeId, board.NoticeIds[2]);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().rfind("52 03 ", 0), 0u) << sent.back();
  // Left of the rows there is nothing to open.
  sent.clear();
  h.ClickAt(board.Left + 8, board.Top + 57 + 20 * 3 + 10);
  EXPECT_TRUE(sent.empty());
}

TEST_F(NoticeBoardTest, AnotherPlayersNoticeIsAnsweredByMail) {
  Rows(3);
  board.SelectAndOpen(1);
  Receive("52 02 " + NoticeRecord("Hi", "Body", kAnn + 1));
  EXPECT_FALSE(reader.DeleteShown());
  ASSERT_TRUE(reader.ReplyShown());
  reader.PixelHit = false;                       // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(reader, 180 + 5, 228 + 5));  // answer by mail
  EXPECT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToPoster);
  composer.SetText("ok");
  composer.PixelHit = false;  // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(composer, 167 + 10, 282 + 15));  // send
  // After the player's id comes the addressee as a counted name, "P1", then the text up to the
  // end. The record called the poster Ann, so the name is taken from the row that was opened.
  EXPECT_EQ(sent.back(), "52 06 21 A1 07 00 02 50 31 6F 6B");
}

TEST_F(NoticeBoardTest, RowsAreBoundedByTheMessage) {
  const std::string longName = "一二三四五六七八"_b5;  // 16 bytes
  Receive("52 01 " + Row(longName, "T", kAnn, 1) + " " + Long(-5) + " 00");
  // Names are cut to 14 bytes, which is seven whole characters here. The count of -5 ends the list
  // without harming the row before it.
  EXPECT_EQ(board.Rows[1].PosterName, "一二三四五六七"_b5);
  EXPECT_EQ(board.Rows[2].PosterName, "");
  // The largest signed count must not wrap round into a small number when it is compared with what
  // is left.
  Receive("52 01 " + Row("A", "T", kAnn, 1) + " " + Long(0x7FFFFFFF) + " 41");
  EXPECT_EQ(board.Rows[1].PosterName, "A");
  EXPECT_EQ(board.Rows[2].PosterName, "");
  // A record cut in its ids ends the list before it.
  Receive("52 01 " + Row("A", "T", kAnn, 1) + " " + Counted("B") + " " + Counted("T") + " 00");
  EXPECT_EQ(board.Rows[2].PosterName, "");
}

TEST_F(NoticeBoardTest, CutMessagesChangeNothing) {
  Receive("52 04 " + Long(30) + " 02");
  Rows(2);
  reader.TitleLine->SetText("old");
  const std::string record = NoticeRecord("Hi", "Body", kAnn);
  // A byte is two digits and a blank, so each turn keeps one byte more, and the loop stops before
  // the record is whole.
  for (size_t cut = 0; cut + 3 < record.size(); cut += 3) Receive("52 02 " + record.substr(0, cut));
  // These are a negative title count, a total of two bytes instead of four, a page message cut the
  // same way, a count of 50 with one byte behind it, and a permission that does not say for which
  // board.
  Receive("52 02 " + Counted("A") + " " + Long(-1));
  Receive("52 04 01 00");
  Receive("52 03 01");
  Receive("52 0F " + Counted("A") + " " + Long(50) + " 41");
  Receive("52 08");
  EXPECT_FALSE(reader.Visible);
  EXPECT_EQ(reader.TitleLine->Text, "old");
  // 30 notices make 3 pages; this and page 2 are what the only whole paging message set.
  EXPECT_EQ(board.PageCount, 3);
  EXPECT_EQ(board.CurrentPage, 2);
  EXPECT_FALSE(post.Visible);
  EXPECT_FALSE(orgPost.Visible);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(NoticeBoardTest, RemovedNoticeAndRefusals) {
  Receive("52 0F " + Counted("一二三四五六七八"_b5) + " " + Counted("Hi"));
  // The name is cut to 14 bytes as in the rows, so the last character is gone.
  EXPECT_EQ(LastNotice(), (TNoticeShown{"已刪除一二三四五六七[Hi]的留言"_b5, 2500}));
  Receive("52 10");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"無刪除此信件之權限"_b5, 1300}));
  Receive("52 05");
  EXPECT_EQ(LastNotice(), (TNoticeShown{"超過三筆留言，無法新增訊息"_b5, 1300}));
}

TEST_F(NoticeBoardTest, OrganisationBoardMapsPostersAndOpensItsReader) {
  organ.OrgMemberCount = 6;
  organ.OrgMemberList[1].PlayerId = kPlayerId;
  organ.OrgMemberList[6].PlayerId = kAnn + 2;
  // Puts the player in the first post, which makes them the leader; the notice below belongs to
  // someone else, so the right to delete can come from nothing but this.
  organ.PostIds[1] = kPlayerId;
  Rows(3, 11);
  // Row 2 was posted by kAnn + 2, who is member 6. The poster of row 1 is no member and maps to 0,
  // which is free to mean none because members count from 1.
  EXPECT_EQ(orgBoard.RowMember[2], 6);
  EXPECT_EQ(orgBoard.RowMember[1], 0);
  orgBoard.SelectAndOpen(2);
  EXPECT_EQ(sent.back(), "52 09 02 00 00 00 00 00 00 00 00 00 00 00 10 F9 E5 40 02");
  Receive("52 0C " + NoticeRecord("Hi", "Body", kAnn + 2));
  EXPECT_TRUE(orgReader.Visible);
  // The leader may delete any notice of the organisation's board.
  EXPECT_TRUE(orgReader.DeleteShown());
  orgReader.DeleteNotice();
  EXPECT_EQ(sent.back(), "52 0A 02 00 00 00 00 00 00 00 00 00 00 00 10 F9 E5 40 02");
  Receive("52 0D " + Long(3) + " 01");
  // A refusal of the page also empties the rows.
  EXPECT_EQ(orgBoard.Rows[1].PosterName, "");
  orgBoard.ResetPaging();
  EXPECT_EQ(orgBoard.PageCount, 1);
  EXPECT_EQ(orgBoard.CurrentPage, 0);
}

TEST_F(NoticeBoardTest, MemberStatesComeInFiveByteRecords) {
  organ.OrgMemberCount = 7;
  organ.OrgMemberList[1].PlayerId = kPlayerId;
  organ.OrgMemberList[6].PlayerId = kAnn;
  organ.OrgMemberList[7].PlayerId = kBob;
  // Each record is an id and a state byte. The third one, 600003, is no member and must be passed
  // over.
  Receive("27 3D C1 27 09 00 01 C2 27 09 00 02 C3 27 09 00 01");
  EXPECT_EQ(organ.OrgMemberList[6].Presence, 1);
  EXPECT_EQ(organ.OrgMemberList[7].Presence, 2);
  // A record without its state byte is ignored, so the state of 1 stays.
  Receive("27 3D C1 27 09 00");
  EXPECT_EQ(organ.OrgMemberList[6].Presence, 1);
  EXPECT_EQ(FindOrgMemberById(kBob), 7);
  // Members 2 to 5 still have id 0, so looking up 0 has to be turned away before the table is
  // searched.
  EXPECT_EQ(FindOrgMemberById(0), 0);
  ResetOrgMemberTable();
  EXPECT_EQ(organ.OrgMemberList[7].PlayerId, 0);
  EXPECT_EQ(organ.OrgMemberList[7].Presence, kOrgOffline);
  // The reset empties the entries but leaves the count as it was.
  EXPECT_EQ(organ.OrgMemberCount, 7);
  // A count beyond the table is limited to 100 before it can be used to walk through it.
  organ.OrgMemberCount = 500;
  EXPECT_EQ(OrgMemberRecords(), 100);
}

}  // namespace
}  // namespace friends_test
