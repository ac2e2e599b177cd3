// The composer's requests (14/1 to one friend or the checked friends, 39/4 to a member), the
// mail arrivals (14/1, 39/5), the friend statuses (14/9), cut messages, and the readers:
// the invitation marker, next and previous, delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "items/LookPreviews.h"
#include "mail_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "social/Marriage.h"
#include "ui/se_Memo.h"

namespace friends_test {
namespace {

const std::string kHello = "你好"_b5;  // A7 41 A6 6E

class MailMessages : public MailScene {
 public:
  void Write(uint8_t mode, int32_t to, const std::string& text = kHello) {
    composer.Open(mode, to);
    composer.SetText(text);
  }
  // A point on the r-th row of the mail box's list.
  TPoint Row(int r) const { return {box.Left + 570, box.Top + 95 + 20 * (r - 1) + 10}; }
  // The reader's buttons, within the reader.
  TPoint ReaderButton(int32_t x, int32_t y) const { return PointIn(friendReader, x + 5, y + 5); }
};

TEST_F(MailMessages, TheComposersRequests) {
  Write(TSe_SendMailForm::kToFriend, 100);
  h.ClickAt(composer.Left + 167 + 10, composer.Top + 282 + 15);  // send
  EXPECT_EQ(sent, std::vector<std::string>{"0E 01 01 64 00 00 00 A7 41 A6 6E"});
  EXPECT_EQ(composer.Text(), "");
  EXPECT_FALSE(composer.Visible);
  EXPECT_EQ(sounds.back(), "sound\\wav0155.wav");
  ASSERT_EQ(box.SentCount(), 1);
  EXPECT_EQ(box.Sent.At(1)->Kind, kMailSystem);  // the service contact's copy
  EXPECT_EQ(box.Sent.At(1)->Text, kHello);

  sent.clear();
  window.Friends.Append(TFriendRecord{.Id = kCat, .Name = "Cat"});
  window.Friends.Append(TFriendRecord{.Id = kBob, .Name = "Bob"});
  window.Friends.Append(TFriendRecord{.Id = kDan, .Name = "Dan"});
  window.Friends.FriendList[1].Checked = 1;
  window.Friends.FriendList[3].Checked = 1;
  emotion.CheckedCount = 2;
  Write(TSe_SendMailForm::kToCheckedFriends, 0);
  h.ClickAt(composer.Left + 167 + 10, composer.Top + 282 + 15);  // send
  EXPECT_EQ(sent, std::vector<std::string>{"0E 01 02 C3 27 09 00 C7 27 09 00 A7 41 A6 6E"});
  EXPECT_EQ(window.Friends.FriendList[1].Checked, 0);
  EXPECT_EQ(window.Friends.FriendList[3].Checked, 0);
  EXPECT_EQ(emotion.CheckedCount, 0);
  EXPECT_EQ(box.SentCount(), 2);

  sent.clear();
  organ.OrgMemberList[1].PlayerId = kBob;
  organ.OrgMemberList[1].Name = "Bob";
  organ.OrgMemberCount = 1;
  Write(TSe_SendMailForm::kToMember, kBob);
  h.ClickAt(composer.Left + 167 + 10, composer.Top + 282 + 15);  // send
  EXPECT_EQ(sent, std::vector<std::string>{"27 04 01 C2 27 09 00 A7 41 A6 6E"});
  EXPECT_EQ(box.Sent.At(1)->Kind, kMailOrganisation);
  EXPECT_EQ(box.Sent.At(1)->Name, "Bob");
}

TEST_F(MailMessages, TheSendButtonSendsTheMail) {
  Write(TSe_SendMailForm::kToFriend, 100);
  // The button's lower part: the text box reaches over its top.
  h.ClickAt(composer.Left + 167 + 10, composer.Top + 282 + 15);
  EXPECT_EQ(sent, std::vector<std::string>{"0E 01 01 64 00 00 00 A7 41 A6 6E"});
  EXPECT_FALSE(composer.Visible);
  EXPECT_EQ(box.SentCount(), 1);
}

TEST_F(MailMessages, WhatSendsNothing) {
  struct Case {
    const char* what;
    uint8_t mode;
    int32_t to;
    std::string text;
    bool muted;
    bool inGame;
    std::string notice;
    bool textKept;
    int copies;
  };
  const Case cases[] = {
      {"an empty text", TSe_SendMailForm::kToFriend, 100, "", false, true, "", true, 0},
      {"muted", TSe_SendMailForm::kToFriend, 100, kHello, true, true, "被禁言無法說話"_b5, false,
       0},
      {"outside the game", TSe_SendMailForm::kToFriend, 100, kHello, false, false, "", false, 0},
      {"no longer a friend", TSe_SendMailForm::kToFriend, kAnn, kHello, false, true, "", true, 0},
      {"not a member", TSe_SendMailForm::kToMember, kAnn, kHello, false, true, "", true, 0},
      // Group mail with nothing checked still keeps its copy.
      {"nothing checked", TSe_SendMailForm::kToCheckedFriends, 0, kHello, false, true, "", false,
       1},
  };
  for (const Case& c : cases) {
    sent.clear();
    notices.Hide();
    box.ClearAll();
    composer.Muted = c.muted;
    inGame = c.inGame;
    Write(c.mode, c.to, c.text);
    composer.SendClick();
    EXPECT_TRUE(sent.empty()) << c.what;
    if (!c.notice.empty()) {
      EXPECT_EQ(LastNotice().Text, c.notice) << c.what;
      EXPECT_EQ(LastNotice().Ms, 2000) << c.what;
    }
    EXPECT_EQ(composer.Text() == c.text, c.textKept) << c.what;
    EXPECT_EQ(box.SentCount(), c.copies) << c.what;
  }
}

TEST_F(MailMessages, ArrivalsAreStored) {
  Listed(kAnn, "Ann");
  Receive("0E 01 C1 27 09 00 00 00 00 00 00 40 E6 40 A7 41 A6 6E");
  ASSERT_EQ(box.LastIndex(), 1);
  const TMailRecord& r = *box.Received.At(1);
  EXPECT_EQ(r.Id, kAnn);
  EXPECT_EQ(r.Name, "Ann");
  EXPECT_EQ(r.Kind, kMailFriend);
  EXPECT_EQ(r.Text, kHello);
  EXPECT_EQ(r.Time, 45568.0);
  EXPECT_EQ(sounds, std::vector<std::string>{"sound\\wav0155.wav"});
  EXPECT_TRUE(bar.Blinking);

  // A system mail from 101, an organisation mail.
  Receive("0E 01 65 00 00 00 00 00 00 00 00 40 E6 40 21");
  EXPECT_EQ(box.Received.At(1)->Kind, kMailSystem);
  EXPECT_EQ(box.Received.At(1)->Id, 100);
  Receive("27 05 C1 27 09 00 00 00 00 00 00 80 E6 40 6F 72 67");
  EXPECT_EQ(box.Received.At(1)->Kind, kMailOrganisation);
  EXPECT_EQ(box.LastIndex(), 3);

  // Cut messages change nothing; the same mail again is not kept and makes no sound.
  sounds.clear();
  for (const char* cut : {"0E 01", "0E 01 C1 27 09", "0E 01 C1 27 09 00 00 00 00 00 00 40 E6",
                          "27 05 C1 27 09 00 00"}) {
    Receive(cut);
    EXPECT_EQ(box.LastIndex(), 3) << cut;
  }
  Receive("0E 01 C1 27 09 00 00 00 00 00 00 40 E6 40 A7 41 A6 6E");
  EXPECT_EQ(box.LastIndex(), 3);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(MailMessages, TheFriendListImportsTheOldFriendLog) {
  box.LoadFiles(TMailOwner{3, false, kPlayerId});
  folder.Write("user/Server3/MsgFriendLog" + std::to_string(kPlayerId ^ 0xE3) + "/1.dat",
               WriteMailLogRecord(Mail(kAnn, 1.0, "old"), kMailLogRecordSize));
  Receive("0E 05");
  EXPECT_TRUE(friendReader.LogImported);
  ASSERT_EQ(box.LastIndex(), 1);
  EXPECT_EQ(box.Received.At(1)->Text, "old");
}

TEST_F(MailMessages, FriendStatusesFrom14_9) {
  window.Friends.Append(TFriendRecord{.Id = kAnn, .Name = "Ann"});
  window.Friends.Append(TFriendRecord{.Id = kBob, .Name = "Bob"});
  // Bob busy, a stranger passed over, and a cut last entry.
  Receive("0E 09 C2 27 09 00 01 99 99 09 00 02 C1 27 09");
  EXPECT_EQ(emotion.FriendStatus[1], kFriendOffline);
  EXPECT_EQ(emotion.FriendStatus[2], 1);
  Receive("0E 09 C1 27 09 00 00");
  EXPECT_EQ(emotion.FriendStatus[1], 0);
  emotion.ResetFriendStatuses();
  EXPECT_EQ(emotion.FriendStatus[1], kFriendOffline);
  EXPECT_EQ(emotion.FriendIndexById(0), 0);
  EXPECT_EQ(emotion.FriendIndexById(-5), 0);
}

TEST_F(MailMessages, ARemovedFriendsStatusesGoWithHimWhileTheServerKeepsThem) {
  TFCtrl ctrl;
  ctrl.ServerFlag = 1;
  ScopedGlobal<TFCtrl*> ctrlGlobal{FCtrl, &ctrl};
  window.Friends.Append(TFriendRecord{.Id = kAnn, .Name = "Ann"});
  window.Friends.Append(TFriendRecord{.Id = kBob, .Name = "Bob"});
  window.Friends.Append(TFriendRecord{.Id = kCat, .Name = "Cat"});
  // Ann on line, Bob busy, Cat off line; Bob's own state 2.
  emotion.FriendStatus[1] = 0;
  emotion.FriendStatus[2] = 1;
  emotion.FriendStatus[3] = kFriendOffline;
  emotion.FriendOwnState[2] = 2;
  Receive("0E 04 C1 27 09 00");  // Ann leaves the list
  EXPECT_EQ(window.Friends.FriendCount, 2);
  EXPECT_EQ(emotion.FriendStatus[1], 1) << "Bob's status moved up with him";
  EXPECT_EQ(emotion.FriendOwnState[1], 2);
  EXPECT_EQ(emotion.FriendStatus[2], kFriendOffline) << "Cat's, not Ann's";
  EXPECT_EQ(emotion.FriendStatus[3], kFriendOffline);
  EXPECT_EQ(emotion.FriendOwnState[3], 0);
  // An id no friend has moves nothing.
  Receive("0E 04 99 99 09 00");
  EXPECT_EQ(emotion.FriendStatus[1], 1);
}

TEST_F(MailMessages, TheReaders) {
  box.AddReceivedMail(Mail(kAnn, 3.0, "^inviation^come to the wedding"), false);
  box.AddReceivedMail(Mail(kAnn, 2.0, "^inviatio plain"), false);
  box.AddReceivedMail(Mail(kAnn, 1.0, "last"), false);
  box.PixelHit = false;  // no skin here: the windows are hit by their rectangles
  friendReader.PixelHit = false;
  box.Show();
  h.ClickAt(Row(1));
  ASSERT_TRUE(friendReader.Visible);
  EXPECT_TRUE(friendReader.Invitation);
  EXPECT_EQ(friendReader.Memo->Data, "come to the wedding");
  EXPECT_FALSE(friendReader.PrevShown());
  EXPECT_TRUE(friendReader.NextShown());
  EXPECT_EQ(box.UnreadCount, 2);

  h.ClickOn(*friendReader.NextButton());
  EXPECT_EQ(friendReader.MailIndex, 2);
  EXPECT_FALSE(friendReader.Invitation);
  EXPECT_EQ(friendReader.Memo->Data, "^inviatio plain");
  h.ClickOn(*friendReader.NextButton());
  EXPECT_EQ(friendReader.MailIndex, 3);
  EXPECT_FALSE(friendReader.NextShown());
  EXPECT_EQ(box.UnreadCount, 0);
  EXPECT_FALSE(bar.Blinking);
  h.ClickAt(ReaderButton(36, 285));  // previous
  EXPECT_EQ(friendReader.MailIndex, 2);

  // A second click on the open mail's row closes the reader.
  h.ClickAt(Row(2));
  EXPECT_FALSE(friendReader.Visible);
  h.ClickAt(Row(2));
  EXPECT_TRUE(friendReader.Visible);

  // Deleting the last mail of the box hides the reader and opens nothing.
  h.ClickAt(ReaderButton(164, 285));  // delete
  h.ClickAt(ReaderButton(164, 285));  // delete
  EXPECT_TRUE(friendReader.Visible);
  h.ClickAt(ReaderButton(164, 285));  // delete
  EXPECT_EQ(box.LastIndex(), 0);
  EXPECT_FALSE(friendReader.Visible);
}

TEST_F(MailMessages, AReplyGoesToTheComposer) {
  window.Friends.Append(TFriendRecord{.Id = kAnn, .Name = "Ann"});
  box.AddReceivedMail(Mail(kAnn, 3.0, "hi"), false);
  box.PixelHit = false;  // no skin here: the windows are hit by their rectangles
  friendReader.PixelHit = false;
  box.Show();
  h.ClickAt(Row(1));
  h.ClickAt(ReaderButton(101, 285));  // reply
  EXPECT_FALSE(friendReader.Visible);
  EXPECT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToFriend);
  EXPECT_EQ(composer.RecipientId, kAnn);
}

// The figures the mail windows stand, as the drawer is asked for them: who, where, eyes
// closed or open. The role sets exist empty, so every body finds its set.
class MailFigures : public MailMessages {
 public:
  MailFigures() {
    CreateRoleShows(0, 0);
    LookDrawer = [this](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
      drawn.push_back(std::to_string(figure.Id) + " body " + std::to_string(figure.BodyType) +
                      " at " + std::to_string(figure.ScreenX) + "," +
                      std::to_string(figure.ScreenY));
      return true;
    };
    box.PixelHit = false;
    box.Show();
  }
  ~MailFigures() override { FreeRoleShows(); }
  std::string At(const TSe_GrBasic& w, int32_t x, int32_t y) const {
    return " at " + std::to_string(w.Left + x) + "," + std::to_string(w.Top + y);
  }

  std::vector<std::string> drawn;
  testing_support::ScopedGlobal<TLookDrawer> drawer{LookDrawer, LookDrawer};
};

TEST_F(MailFigures, TheReaderStandsTheSenderFromTheWorldListOrHisFriendRecord) {
  window.Friends.Append(TFriendRecord{.Id = kAnn, .Name = "Ann", .BodyType = 2});
  window.Friends.Append(TFriendRecord{.Id = kBob, .Name = "Bob"});
  box.AddReceivedMail(Mail(kAnn, 3.0, "from Ann"), false);
  box.AddReceivedMail(Mail(kBob, 2.0, "from Bob"), false);
  h.ClickAt(Row(1));
  ASSERT_TRUE(friendReader.Visible);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::to_string(kAnn) + " body 2" + At(friendReader, 188, 244));
  // Bob's record has no body: nothing stands until the world list shows him.
  h.ClickAt(Row(2));
  drawn.clear();
  h.Frame();
  EXPECT_TRUE(drawn.empty());
  Listed(kBob, "Bob").BodyType = 3;
  h.Frame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::to_string(kBob) + " body 3" + At(friendReader, 188, 244));
}

TEST_F(MailFigures, TheComposerStandsItsRecipient) {
  window.Friends.Append(TFriendRecord{.Id = kAnn, .Name = "Ann", .BodyType = 1});
  composer.Open(TSe_SendMailForm::kToFriend, kAnn);
  h.Frame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::to_string(kAnn) + " body 1" + At(composer, 188, 244));

  // The spouse as the couple card knows him, only while the player is married.
  TMarryCard& card = h.AddWindow<TMarryCard>();
  testing_support::ScopedGlobal<TMarryCard*> cardGlobal{MarryCard, &card};
  card.Spouse.Id = kBob;
  card.Spouse.BodyType = 4;
  card.Spouse.Name = "Bob";
  composer.Open(TSe_SendMailForm::kToSpouse, kBob, "Bob");
  drawn.clear();
  h.Frame();
  EXPECT_TRUE(drawn.empty());
  player.SpouseId = kBob;
  h.Frame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::to_string(kBob) + " body 4" + At(composer, 188, 244));
  EXPECT_EQ(composer.RecipientName, "Bob");
}

TEST_F(MailFigures, TheReadersShowTheCardTheBadgeAndTheStillArrows) {
  const uint16_t red = UIHarness::PixelOf(0xFF0000), blue = UIHarness::PixelOf(0x0000FF);
  const uint16_t yellow = UIHarness::PixelOf(0xFFFF00), white = UIHarness::PixelOf(0xFFFFFF);
  h.AddSolidPicture("form_invitation2", 8, 8, 0xFF0000);
  h.AddSolidPicture("icon_NextMail_1", 8, 8, 0x0000FF);
  h.AddSolidPicture("icon_PrevMail_1", 8, 8, 0xFFFF00);
  h.AddSolidPicture("icon_bado02", 8, 8, 0xFFFFFF);
  box.AddReceivedMail(Mail(kAnn, 3.0, "^inviation^come to the wedding"), false);
  box.AddReceivedMail(Mail(kAnn, 2.0, "plain"), false);
  h.ClickAt(Row(1));
  ASSERT_TRUE(friendReader.Visible);
  const auto pixel = [this](const TSe_GrBasic& w, int32_t x, int32_t y) {
    return h.Pixel(w.Left + x + 2, w.Top + y + 2);
  };
  EXPECT_EQ(pixel(friendReader, 19, 56), red);
  EXPECT_EQ(pixel(friendReader, 36, 285), yellow) << "no previous mail";
  EXPECT_NE(pixel(friendReader, 36, 310), blue) << "the next button is shown";
  h.ClickOn(*friendReader.NextButton());
  EXPECT_EQ(friendReader.MailIndex, 2);
  h.ClearScreen();
  h.Frame();
  EXPECT_NE(pixel(friendReader, 19, 56), red) << "a plain mail has no card";
  EXPECT_EQ(pixel(friendReader, 36, 310), blue) << "no next mail";
  EXPECT_NE(pixel(friendReader, 36, 285), yellow);

  // The organisation's own mail shows its badge where a member would stand (the box files
  // every mail of 101 as a system mail, so only a reader opened on one shows it).
  friendReader.Hide();
  orgReader.Open(1, Mail(kServiceContactAltId, 4.0, "news", kMailOrganisation));
  drawn.clear();
  h.Frame();
  ASSERT_TRUE(orgReader.Visible);
  EXPECT_EQ(pixel(orgReader, 193, 248), white);
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace friends_test
