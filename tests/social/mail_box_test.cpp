// The mail box: the order of arrivals, the 999 limit and the 90% warning, the kinds and names
// it gives, duplicates and blacklisted senders, deleting and paging, the store files (whole
// files, hostile bytes, a failed write, a box never loaded), the old logs' import and the
// folders a deleted character leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "mail_fixture.h"
#include "social/MailRecord.h"
#include "ui/se_Memo.h"

namespace friends_test {
namespace {

using testing_support::HexBytes;

// Compared as a whole line, so any change to the wording must be made here too.
const std::string kWarning = "信箱使用量已超過90%，當達到上限時將自動進行舊信件刪除，敬請注意"_b5;

// Adds to the mail scene a record of the chat lines the box writes, which is where the warning
// about a nearly full box appears; other messages come as notices. Mails in the box are numbered
// from 1, newest first, so At(1) is the latest and LastIndex() equals the number of mails held.
// Files are checked inside the test folder, under the same owner the box was loaded for.
class MailBoxTest : public MailScene {
 public:
  MailBoxTest() {
    box.ChatLine = [this](const std::string& line) { chatLines.push_back(line); };
  }
  int WarningLines() const {
    return static_cast<int>(std::count(chatLines.begin(), chatLines.end(), kWarning));
  }
  std::vector<std::string> chatLines;
  std::string FileOf(const TMailOwner& o, const char* name) const {
    // MailBoxFolder joins its parts with backslashes, which std::filesystem takes for separators
    // only on Windows; slashes work on other platforms too.
    std::string rel = MailBoxFolder(o.Server, o.ServerFlag, o.PlayerId) + "/" + name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    return rel;
  }
};

TEST_F(MailBoxTest, MailsAreListedNewestFirst) {
  EXPECT_TRUE(box.AddReceivedMail(Mail(kAnn, 1.0, "t1"), false));
  EXPECT_TRUE(box.AddReceivedMail(Mail(kAnn, 3.0, "t2"), false));
  EXPECT_TRUE(box.AddReceivedMail(Mail(kAnn, 2.0, "t3"), false));
  EXPECT_EQ(ReceivedTimes(), (std::vector<double>{3.0, 2.0, 1.0}));
  // An equal time goes right after the last strictly newer mail, before its equals.
  EXPECT_TRUE(box.AddReceivedMail(Mail(kBob, 2.0, "same time"), false));
  // The order is now 3.0, the new 2.0, the older 2.0 and 1.0, which puts the latest arrival at
  // place 2.
  EXPECT_EQ(box.Received.At(2)->Text, "same time");
  EXPECT_EQ(box.UnreadCount, 4);
  EXPECT_TRUE(bar.Blinking);
  EXPECT_TRUE(box.Changed);
}

TEST_F(MailBoxTest, TheBoxKeeps999AndWarnsAbove900) {
  for (int k = 1; k <= 999; ++k) box.AddReceivedMail(Mail(kAnn, k, std::to_string(k)), true);
  EXPECT_EQ(box.LastIndex(), 999);
  // An arrival warns when it leaves more than 900 mails in the box: the 901st to the 999th make 99
  // warnings.
  EXPECT_EQ(WarningLines(), 99);
  // The 1,000th drops the oldest.
  EXPECT_TRUE(box.AddReceivedMail(Mail(kAnn, 5000, "new"), false));
  EXPECT_EQ(box.LastIndex(), 999);
  EXPECT_EQ(box.Received.At(1)->Text, "new");
  // Mail "1" had the oldest time and was dropped, so "2" is now last. The box is still above 900,
  // hence one warning more.
  EXPECT_EQ(box.Received.At(999)->Text, "2");
  EXPECT_EQ(WarningLines(), 100);
}

TEST_F(MailBoxTest, AFileOf950MailsWarns50Times) {
  std::string bytes;
  // A store file is plain records one after another, with no header. They are written oldest first
  // here, the reverse of the box's order.
  for (int k = 1; k <= 950; ++k) bytes += WriteMailRecord(Mail(kAnn, k, std::to_string(k)));
  folder.Write(FileOf(Owner(), "MailData.dat"), bytes);
  box.LoadFiles(Owner());
  EXPECT_EQ(box.LastIndex(), 950);
  // Loading warns by the same rule as arrivals, for the 901st to the 950th mail. It does not count
  // as a change, so there is nothing to save afterwards.
  EXPECT_EQ(WarningLines(), 50);
  EXPECT_FALSE(box.Changed);
}

TEST_F(MailBoxTest, KindsAndNamesOfArrivals) {
  player.SpouseId = kDan;
  Listed(kBob, "Bob");
  window.Friends.Append(TFriendRecord{.Id = kCat, .Name = "Cat"});
  struct Case {
    int32_t id;
    uint8_t kind;
    int32_t storedId;
    uint8_t storedKind;
    std::string name;
  };
  // The mails arrive without a name. Sender 101 is stored under 100 as a system mail, and the
  // spouse's id turns a friend's mail into a spouse's; the other two keep their kind and take a
  // name from the world list or the friends list.
  const Case cases[] = {
      {101, kMailFriend, 100, kMailSystem, "GM中心"_b5},
      {kDan, kMailFriend, kDan, kMailSpouse, ""},     // the couple card's name is not known yet
      {kBob, kMailFriend, kBob, kMailFriend, "Bob"},  // the world list's name
      {kCat, kMailOrganisation, kCat, kMailOrganisation, "Cat"},  // the friend's name
  };
  double t = 1;
  for (const Case& c : cases) {
    ASSERT_TRUE(box.AddArrivedMail(c.id, {}, c.kind, t, "x")) << c.id;
    const TMailRecord& r = *box.Received.At(1);
    EXPECT_EQ(r.Id, c.storedId) << c.id;
    EXPECT_EQ(r.Kind, c.storedKind) << c.id;
    EXPECT_EQ(r.Name, c.name) << c.id;
    EXPECT_EQ(r.Read, 0) << c.id;
    // A later time for each mail keeps the newest at place 1, where the loop looks for it.
    t += 1;
  }
}

TEST_F(MailBoxTest, DuplicatesAndBlacklistedSendersAreDropped) {
  ASSERT_TRUE(box.AddArrivedMail(kAnn, "Ann", kMailFriend, 1.0, "hello"));
  // Sender, time and text are all equal, so this is the same mail again. The next one differs in
  // its text alone and is kept.
  EXPECT_FALSE(box.AddArrivedMail(kAnn, "Ann", kMailFriend, 1.0, "hello"));
  EXPECT_TRUE(box.AddArrivedMail(kAnn, "Ann", kMailFriend, 1.0, "hello again"));
  // Blacklist entries are counted from 1, so a count of 1 covers this entry.
  blacklist.Entries[1] = TBlacklistEntry{kBob, "Bob"};
  blacklist.Count = 1;
  EXPECT_FALSE(box.AddArrivedMail(kBob, "Bob", kMailFriend, 2.0, "spam"));
  EXPECT_EQ(box.LastIndex(), 2);
}

// A point on row r (1..10) of the box, right of its texts and of where a reader opens.
TPoint RowPoint(const TMailSaveBoxForm& box, int r) {
  // Rows are 20 pixels high and start 95 below the window's top; the last 10 aims at the middle of
  // the row. Row 3 is hit at 95 + 40 + 10 = 145.
  return TPoint{box.Left + 570, box.Top + 95 + 20 * (r - 1) + 10};
}
// The box's buttons.
TPoint DeletePoint(const TMailSaveBoxForm& box) {
  return PointIn(box, 275 + 5, 350 + 5);
}
TPoint NextPagePoint(const TMailSaveBoxForm& box) {
  return PointIn(box, 365 + 5, 320 + 5);
}

TEST_F(MailBoxTest, DeletingTheOnlyMailOfPage2ShowsPage1) {
  for (int k = 1; k <= 11; ++k) box.AddReceivedMail(Mail(kAnn, k, std::to_string(k)), false);
  // Makes the window take clicks anywhere in its rectangle, with no need for a skin's pixels.
  box.PixelHit = false;
  box.Show();
  h.ClickAt(NextPagePoint(box));
  EXPECT_EQ(box.Page, 2);
  h.ClickAt(RowPoint(box, 1));
  // A page has ten rows, so row 1 of page 2 is mail 10 + 1 = 11. Selected holds the number in the
  // box, not the row on the page.
  EXPECT_EQ(box.Selected, 11);
  EXPECT_TRUE(friendReader.Visible);
  h.ClickAt(DeletePoint(box));
  EXPECT_EQ(box.LastIndex(), 10);
  // Ten mails fill one page exactly, so page 2 is gone and the box must step back. Mail 11 no
  // longer exists either, and the selection moves to mail 10.
  EXPECT_EQ(box.Page, 1);
  // The mail that took the deleted one's place is shown.
  EXPECT_TRUE(friendReader.Visible);
  EXPECT_EQ(friendReader.MailIndex, 10);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"信件刪除成功"_b5}));
  h.ClickAt(NextPagePoint(box));
  // With a single page left, the button gives a notice instead of turning the page.
  EXPECT_EQ(LastNotice().Text, std::string("已經到最後一頁"_b5));
}

TEST_F(MailBoxTest, AMouseClickOnARowOpensItsMailAndASecondClosesIt) {
  for (int k = 1; k <= 3; ++k) box.AddReceivedMail(Mail(kAnn, k, std::to_string(k)), false);
  box.PixelHit = false;
  box.Show();
  h.ClickAt(RowPoint(box, 2));
  EXPECT_EQ(box.Selected, 2);
  ASSERT_TRUE(friendReader.Visible);
  EXPECT_EQ(friendReader.MailIndex, 2);
  // Mails "1" to "3" arrived with rising times, so row 1 shows "3" and row 2 shows "2".
  EXPECT_EQ(friendReader.Memo->Data, "2");
  h.ClickAt(RowPoint(box, 2));
  EXPECT_FALSE(friendReader.Visible);
  EXPECT_EQ(box.Selected, 0);
}

TEST_F(MailBoxTest, APressAndAReleaseOnDifferentRowsOpenNothing) {
  for (int k = 1; k <= 3; ++k) box.AddReceivedMail(Mail(kAnn, k, std::to_string(k)), false);
  box.PixelHit = false;
  box.Show();
  const TPoint first = RowPoint(box, 1), third = RowPoint(box, 3);
  // A frame runs after each step of the mouse, so the box sees the press on row 1 and the release
  // on row 3 as separate events.
  h.Move(first.X, first.Y);
  h.Frame();
  h.Press(1, first.X, first.Y);
  h.Move(third.X, third.Y);
  h.Frame();
  h.Release(1, third.X, third.Y);
  h.Frame();
  EXPECT_EQ(box.Selected, 0);
  EXPECT_FALSE(friendReader.Visible);
  // Below the last mail there is no row to open.
  h.ClickAt(RowPoint(box, 4));
  EXPECT_EQ(box.Selected, 0);
  EXPECT_FALSE(friendReader.Visible);
}

TEST_F(MailBoxTest, TheRowUnderTheMouseAndTheSelectedOneAreShadedUnderTheTitle) {
  for (int k = 1; k <= 3; ++k) box.AddReceivedMail(Mail(kAnn, k, std::to_string(k)), false);
  box.TitlePicture = h.AddSolidPicture("Icon_MailBoxTitleMash_1", 40, 20, 0xFF0000);
  box.PixelHit = false;
  box.Show();
  // Set directly, so that the row is shaded without a reader window opening over the box.
  box.Selected = 3;
  const TPoint hovered = RowPoint(box, 1);
  h.Move(hovered.X, hovered.Y);
  h.Frame();
  EXPECT_EQ(box.HoverRow, 1);
  // Row 2 is neither under the mouse nor selected and serves as the plain background. All three
  // points share one X, so the row's shading is what can differ.
  const uint16_t plain = h.Pixel(hovered.X, RowPoint(box, 2).Y);
  const uint16_t underMouse = h.Pixel(hovered.X, hovered.Y);
  const uint16_t selected = h.Pixel(hovered.X, RowPoint(box, 3).Y);
  EXPECT_NE(underMouse, plain);
  EXPECT_NE(selected, plain);
  EXPECT_NE(selected, underMouse);
  const TPoint title{box.Left + 282 + 5, box.Top + 70 + 5};
  EXPECT_EQ(h.Pixel(title.X, title.Y), UIHarness::PixelOf(0xFF0000));
  // The sent tab has no title and no mail under the mouse.
  box.SelectTab(1);
  // Without this the title drawn by the earlier frame could still be on the screen and be taken
  // for one drawn now.
  h.ClearScreen();
  h.Frame();
  // The mouse has not moved from row 1, but the sent list is empty, so no row counts as hovered.
  EXPECT_EQ(box.HoverRow, 0);
  EXPECT_NE(h.Pixel(title.X, title.Y), UIHarness::PixelOf(0xFF0000));
}

TEST_F(MailBoxTest, TheRowsShowTheFirstLineCut) {
  std::string wide;
  for (int k = 0; k < 21; ++k) wide += "\xA7\x41";
  // 21 two-byte characters are 42 bytes, cut to 8 characters, or 16 bytes, before the dots. The
  // second byte, 0x41, is also the letter A, so a cut has to follow whole characters. The 20 bytes
  // of the next text still fit uncut.
  EXPECT_EQ(MailFirstLine(wide), wide.substr(0, 16) + "...");
  const std::string twenty = "\xA7\x41" + std::string(18, 'a');
  EXPECT_EQ(MailFirstLine(twenty), twenty);
  // A carriage return ends the first line, and no dots are added for the text behind it.
  EXPECT_EQ(MailFirstLine("first\rsecond"), "first");
  EXPECT_EQ(MailTimeText(platform::EncodeDateTime({2026, 12, 16, 13, 7, 38, 0})),
            "2026/12/16 13:07:38");
  // A time far outside the calendar gives an empty text; such a value can come from a damaged
  // file.
  EXPECT_EQ(MailTimeText(1e300), "");
}

TEST_F(MailBoxTest, FoldersFollowTheServerAndThePlayer) {
  // The number at the end is the player id XOR 0xE3: 1000 is 0x3E8, which gives 0x30B, or 779.
  EXPECT_EQ(MailBoxFolder(3, false, 1000), "user\\Server3\\MailBoxMsgLog779");
  // With the server flag set, the mail box rounds 345 down to the hundred, 300, while the old logs
  // below round it down to the ten, 340. Without the flag the number stays as it is. The first
  // argument of MailLogFolder picks the friend, army or mail box log.
  EXPECT_EQ(MailBoxFolder(345, true, 1000), "user\\Server300\\MailBoxMsgLog779");
  EXPECT_EQ(MailLogFolder(1, 345, true, 1000), "user\\Server340\\MsgFriendLog779");
  EXPECT_EQ(MailLogFolder(2, 345, false, 1000), "user\\Server345\\MsgArmyLog779");
  EXPECT_EQ(MailLogFolder(3, 3, false, 1000), "user\\Server3\\MsgMailBoxLog779");
}

TEST_F(MailBoxTest, FilesAreWrittenWholeAndReadBack) {
  // Loading comes first even though no file exists yet: it tells the box whose files it holds, and
  // without it SaveFiles writes nothing.
  box.LoadFiles(Owner());
  box.AddReceivedMail(Mail(kAnn, 2.0, "a"), false);
  box.AddReceivedMail(Mail(kBob, 1.0, "b"), false);
  TMailRecord copy = Mail(kCat, 1.5, "sent");
  box.AddSentMail(copy, false);
  ASSERT_TRUE(box.SaveFiles());
  EXPECT_FALSE(box.Changed);
  // Received and sent mails have a file each, and the size is an exact number of records.
  EXPECT_EQ(folder.Read(FileOf(Owner(), "MailData.dat")).size(), 2 * kMailRecordSize);
  EXPECT_EQ(folder.Read(FileOf(Owner(), "BKMailData.dat")).size(), kMailRecordSize);

  // A second client of the same folder reads the same box.
  TMailSaveBoxForm other;
  other.LoadFiles(Owner());
  ASSERT_EQ(other.LastIndex(), 2);
  EXPECT_EQ(other.Received.At(1)->Text, "a");
  // A sent mail comes back marked as read.
  EXPECT_EQ(other.Sent.At(1)->Read, 1);

  // Emptied and saved: no file is left.
  box.DeleteReceivedMail(1, false);
  // Index 1 again: after the first deletion the remaining mail has moved up to it.
  box.DeleteReceivedMail(1, false);
  ASSERT_TRUE(box.SaveFiles());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / FileOf(Owner(), "MailData.dat")));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / FileOf(Owner(), "BKMailData.dat")));
}

TEST_F(MailBoxTest, AFailedWriteKeepsTheOldFileAndTheChange) {
  box.LoadFiles(Owner());
  box.AddReceivedMail(Mail(kAnn, 2.0, "a"), false);
  // A folder where the file should be: the write cannot replace it.
  std::filesystem::create_directories(folder.path() / FileOf(Owner(), "MailData.dat"));
  EXPECT_FALSE(box.SaveFiles());
  // The change stays marked, so a later save tries again instead of taking the mails for stored.
  EXPECT_TRUE(box.Changed);
  EXPECT_EQ(LastNotice().Text, std::string("無法儲存檔案"_b5));
  EXPECT_EQ(LastNotice().Ms, 1000);
}

TEST_F(MailBoxTest, ABoxNeverLoadedSavesNothing) {
  const std::string bytes = WriteMailRecord(Mail(kAnn, 2.0, "keep me"));
  folder.Write(FileOf(Owner(), "MailData.dat"), bytes);
  // The session ends before the player entered: the empty box must not delete the file.
  EXPECT_TRUE(box.SaveFiles());
  EXPECT_EQ(folder.Read(FileOf(Owner(), "MailData.dat")), bytes);
  // Loaded for another player, it saves only there.
  box.LoadFiles(Owner(kBob));
  box.AddReceivedMail(Mail(kCat, 1.0, "other"), false);
  EXPECT_TRUE(box.SaveFiles());
  EXPECT_EQ(folder.Read(FileOf(Owner(), "MailData.dat")), bytes);
  EXPECT_EQ(folder.Read(FileOf(Owner(kBob), "MailData.dat")).size(), kMailRecordSize);
}

TEST_F(MailBoxTest, HostileFileBytesAreCutToTheirFields) {
  std::string record = WriteMailRecord(Mail(kAnn, 2.0, "x"));
  record[6] = static_cast<char>(0xFF);   // a name length past its field
  record[24] = static_cast<char>(0xFF);  // a text length past its field
  std::fill(record.begin() + 25, record.begin() + 177, '\xA7');
  // The second record is cut at 100 bytes, less than a whole one, and must not become a mail.
  folder.Write(FileOf(Owner(), "MailData.dat"), record + record.substr(0, 100));
  box.LoadFiles(Owner());
  ASSERT_EQ(box.LastIndex(), 1);
  const TMailRecord& r = *box.Received.At(1);
  EXPECT_LE(r.Name.size(), kMailNameBytes);
  // The stored length of 255 is brought down to the size of the text field, so reading does not
  // run on into the bytes behind it.
  EXPECT_EQ(r.Text.size(), kMailTextBytes);
}

TEST_F(MailBoxTest, OldLogsAreImportedOnceAndDeleted) {
  box.LoadFiles(Owner());
  const std::string logFolder = "user/Server3/MsgFriendLog" + std::to_string(kPlayerId ^ 0xE3);
  const std::string a = WriteMailLogRecord(Mail(kAnn, 1.0, "old"), kMailLogRecordSize);
  const std::string b = WriteMailLogRecord(Mail(101, 2.0, "system"), kMailLogRecordSize);
  const std::string c = WriteMailLogRecord(Mail(kBob, 3.0, "unread"), kMailLogRecordSize);
  // Record a stands in the log twice and is imported once: four records in two files become three
  // mails.
  folder.Write(logFolder + "/1.dat", a + a + b);
  folder.Write(logFolder + "/UnReadMsg.dat", c);
  folder.Write(logFolder + "/note.txt", "not a log");
  friendReader.ImportLog();
  EXPECT_TRUE(friendReader.LogImported);
  ASSERT_EQ(box.LastIndex(), 3);
  EXPECT_EQ(box.Received.At(1)->Text, "unread");
  // Mails from UnReadMsg.dat arrive unread, those from the other log as read. The order comes from
  // the times and not from the files.
  EXPECT_EQ(box.Received.At(1)->Read, 0);
  EXPECT_EQ(box.Received.At(2)->Kind, kMailSystem);
  EXPECT_EQ(box.Received.At(2)->Name, std::string("GM中心"_b5));
  EXPECT_EQ(box.Received.At(3)->Kind, kMailFriend);
  EXPECT_EQ(box.Received.At(3)->Read, 1);
  // The logs are gone, the other file stays, and the mails are safe in the box's file.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / logFolder / "1.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / logFolder / "note.txt"));
  // Nobody called SaveFiles here: the import itself writes the box, so the mails are on disk by
  // the time their logs are gone.
  EXPECT_EQ(folder.Read(FileOf(Owner(), "MailData.dat")).size(), 3 * kMailRecordSize);
  friendReader.ImportLog();
  EXPECT_EQ(box.LastIndex(), 3);
}

TEST_F(MailBoxTest, AnOldLogOfMoreThan1000KeepsTheNewest) {
  box.LoadFiles(Owner());
  std::string bytes;
  for (int k = 1; k <= 1200; ++k)
    bytes += WriteMailLogRecord(Mail(kAnn, k, std::to_string(k)), kMailLogRecordSize);
  // The extension is written "Dat" here and "dat" above; both are taken as logs.
  folder.Write("user/Server3/MsgArmyLog" + std::to_string(kPlayerId ^ 0xE3) + "/a.Dat", bytes);
  orgReader.ImportLog();
  EXPECT_EQ(box.LastIndex(), 999);
  // Keeping the newest 999 of 1200 drops the mails "1" to "201".
  EXPECT_EQ(box.Received.At(1)->Text, "1200");
  // The kind follows the reader that imports: the same sort of record became a friend's mail
  // through friendReader above.
  EXPECT_EQ(box.Received.At(1)->Kind, kMailOrganisation);
}

TEST_F(MailBoxTest, ADeletedCharactersFoldersGo) {
  const TMailOwner gone = Owner(kBob);
  folder.Write(FileOf(gone, "MailData.dat"), WriteMailRecord(Mail(kAnn, 1.0)));
  folder.Write(FileOf(Owner(), "MailData.dat"), WriteMailRecord(Mail(kAnn, 1.0)));
  box.LoadFiles(Owner());
  box.DeleteMailFolder(gone);
  // Checks the folder itself, so deleting just the mail file inside it would not be enough.
  EXPECT_FALSE(
      std::filesystem::exists((folder.path() / FileOf(gone, "MailData.dat")).parent_path()));
  // The box of the player in play stays.
  EXPECT_EQ(box.LastIndex(), 1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / FileOf(Owner(), "MailData.dat")));
}

}  // namespace
}  // namespace friends_test
