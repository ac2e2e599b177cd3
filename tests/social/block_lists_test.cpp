// The local block list (its file, its window's add and unblock, the chat it silences) and
// the server blacklist (its requests, the server's answers, the refusals).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "friends_fixture.h"
#include "platform/files.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"

namespace friends_test {
namespace {

using testing_support::HexBytes;

// Applies kBlockListKey to each byte by exclusive or, so a second pass would restore the text.
// Callers add "\r\n" after the call, so the line ends stand in the file unscrambled and lines can
// be split before they are decoded.
std::string Scramble(const std::string& line) {
  std::string out = line;
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kBlockListKey);
  return out;
}

class BlockListTest : public FriendsScene {
 public:
  // Puts raw bytes where blocks.Load(3, 1000) looks for them, so a test can start from a file that
  // Save did not write. The folder is made first because it may not exist yet. A failed ASSERT
  // here leaves only this helper, and the calling test goes on.
  void WriteFile(const std::string& bytes) {
    const auto file = platform::ResolvePath(BlockListPath(3, 1000), platform::PathAccess::kWrite);
    std::filesystem::create_directories(file.path.parent_path());
    ASSERT_TRUE(platform::ReplaceFileAtomically(file.path, bytes));
  }
  // Goes through the window's own editor and click handler, so the name lookup and the refusals
  // run as they do for a player.
  void Add(const std::string& name) {
    blocks.NameEdit->SetText(name);
    blocks.AddClick();
  }
};

TEST_F(BlockListTest, TheFileIsNamedByServerAndScrambledId) {
  EXPECT_EQ(BlockListPath(3, 1000), "user\\Server3\\BlkLst779.dat");
}

// Checks the parser alone, without a window or a file. A line without an equals sign gives an
// entry with an empty name. A line whose id can't be read gives no entry and doesn't stop the
// lines after it, so "bad=4x" is dropped and "ok=5" is kept. 99999999999 is above 4294967295, the
// largest 32-bit value, and is dropped rather than wrapped.
TEST_F(BlockListTest, LinesAreReadAsNameAndId) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TBlockEntry> entries;
  };
  const Case cases[] = {
      {"a name and an id", Scramble("abc=42") + "\r\n", {{"abc", 42}}},
      {"no equals sign: all id", Scramble("77") + "\r\n", {{"", 77}}},
      {"an id that is no number is passed over",
       Scramble("bad=4x") + "\r\n" + Scramble("ok=5") + "\r\n",
       {{"ok", 5}}},
      {"a last line without its end", Scramble("abc=42"), {{"abc", 42}}},
      {"an id past 32 bits", Scramble("big=99999999999") + "\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseBlockList(c.bytes), c.entries);
  }
}

TEST_F(BlockListTest, SaveAndLoadKeepTheListAndReplaceTheFileWhole) {
  WriteFile(Scramble("abc=42") + "\r\n");
  blocks.Load(3, 1000);
  EXPECT_EQ(blocks.Rows, std::vector<std::string>{"abc"});
  EXPECT_EQ(blocks.BlockIds, std::vector<int32_t>{42});
  EXPECT_TRUE(blocks.IsBlocked(42));
  blocks.Load(3, 1000);
  EXPECT_EQ(blocks.Rows.size(), 1u) << "a second entry reads the file no second time";
  // Rows and BlockIds run side by side: the name at an index belongs to the id at the same index.
  // Code that adds or removes one must do the same to the other.
  blocks.Rows.push_back("路人7"_b5);
  blocks.BlockIds.push_back(600007);
  ASSERT_TRUE(blocks.Save(3, 1000));
  // Both lists are emptied before the next Load. Loading over a filled list was just shown to add
  // nothing, so without this the checks would see the entries still in memory and not those of the
  // file.
  blocks.Clear();
  blocks.ClearIds();
  EXPECT_FALSE(blocks.IsBlocked(42));
  blocks.Load(3, 1000);
  EXPECT_EQ(blocks.Rows, (std::vector<std::string>{"abc", "路人7"_b5}));
  EXPECT_EQ(blocks.BlockIds, (std::vector<int32_t>{42, 600007}));
  // An empty list writes an empty file; a missing file loads nothing.
  blocks.Clear();
  blocks.ClearIds();
  ASSERT_TRUE(blocks.Save(3, 1000));
  blocks.Load(3, 1000);
  EXPECT_TRUE(blocks.Rows.empty());
  blocks.ClearIds();
  // Nothing was saved for server 4, so this is the case of the missing file.
  blocks.Load(4, 1000);
  EXPECT_TRUE(blocks.Rows.empty());
}

// Two windows stand for two clients that share one folder and save in turn. The last save has one
// row and goes over a file of two, so any remains of the longer file would show up as extra rows
// after the load.
TEST_F(BlockListTest, TwoClientsOfOneFolderLeaveOneWholeFile) {
  TSe_BlockMsgList& other = h.AddWindow<TSe_BlockMsgList>();
  blocks.Rows = {"abc"};
  blocks.BlockIds = {42};
  other.Rows = {"first", "second"};
  other.BlockIds = {1, 2};
  ASSERT_TRUE(blocks.Save(3, 1000));
  ASSERT_TRUE(other.Save(3, 1000));
  ASSERT_TRUE(blocks.Save(3, 1000));
  blocks.Clear();
  blocks.ClearIds();
  blocks.Load(3, 1000);
  EXPECT_EQ(blocks.Rows, std::vector<std::string>{"abc"});
  EXPECT_EQ(blocks.BlockIds, std::vector<int32_t>{42});
  // A folder in the file's place: nothing is read, and the save fails without a crash.
  const auto file = platform::ResolvePath(BlockListPath(5, 1000), platform::PathAccess::kWrite);
  std::filesystem::create_directories(file.path);
  blocks.Clear();
  blocks.ClearIds();
  blocks.Load(5, 1000);
  EXPECT_TRUE(blocks.Rows.empty());
}

// The cases share one list and run in order: the first "Ann" is added without a notice, and only
// that makes the second one a duplicate. The player's own name is ignored in silence, while an
// unknown name and Cupid each get a notice.
TEST_F(BlockListTest, AddingByNameIsRefusedOrIgnored) {
  Listed(kAnn, "Ann");
  Listed(120, "Cupid");
  Listed(kPlayerId, "Me");
  struct Case {
    std::string name;
    std::string notice;
  };
  const Case cases[] = {
      {"Nobody", "查無此人或此人沒上線"_b5},
      {"Cupid", "不可拒聽邱比特"_b5},
      {"Me", ""},
      {"Ann", ""},
      {"Ann", "此人已在名單裡"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.notice);
    // Drops the notices of the case before, so that an expected empty text means this add showed
    // none.
    notices.LineCount = 0;
    Add(c.name);
    EXPECT_EQ(LastNotice().Text, c.notice);
  }
  EXPECT_EQ(blocks.Rows, std::vector<std::string>{"Ann"});
  // Only Ann's id went in: neither the refused id 120 nor the player's own id may reach the list.
  EXPECT_EQ(blocks.BlockIds, std::vector<int32_t>{kAnn});
  EXPECT_EQ(blocks.NameEdit->Text, "") << "a duplicate empties the editor";
}

// An unblock button stands for a shown line, not for a fixed row: its row is the top row plus the
// button's index. Scrolled to 2, button 9 removes row 2 + 9 = 11, which is id 800011, and P10
// becomes the last of the 11 rows left.
TEST_F(BlockListTest, TwelveRowsScrolledByTwo) {
  for (int k = 0; k < 12; ++k) {
    blocks.Rows.push_back("P" + std::to_string(k));
    blocks.BlockIds.push_back(800000 + k);
  }
  blocks.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blocks.Show();
  blocks.ScrollTo(0);
  for (int i = 0; i < TSe_BlockMsgList::kButtons; ++i) EXPECT_TRUE(blocks.UnblockShown(i));
  blocks.ScrollTo(2);
  h.ClickOn(*blocks.UnblockButton(9));
  EXPECT_EQ(blocks.Rows.size(), 11u);
  EXPECT_EQ(blocks.Rows.back(), "P10");
  EXPECT_FALSE(blocks.IsBlocked(800011));
  EXPECT_TRUE(blocks.IsBlocked(800010));
}

TEST_F(BlockListTest, AnUnblockButtonPressedWithTheMouseLetsItsRowGo) {
  for (int k = 0; k < 3; ++k) {
    blocks.Rows.push_back("P" + std::to_string(k));
    blocks.BlockIds.push_back(800000 + k);
  }
  blocks.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blocks.Show();
  blocks.ScrollTo(0);
  ASSERT_TRUE(blocks.UnblockShown(1));
  h.ClickOn(*blocks.UnblockButton(1));
  EXPECT_EQ(blocks.Rows, (std::vector<std::string>{"P0", "P2"}));
  EXPECT_FALSE(blocks.IsBlocked(800001));
  // Buttons 0 and 1 serve the two rows left; button 2 has no row any more and must hide, or a
  // click on it would point past the end of the list.
  EXPECT_FALSE(blocks.UnblockShown(2)) << "two rows left";
}

// List and bar drive each other: ScrollTo moves the bar, and SetPosition on the bar moves TopRow.
// An unblock must also lower the bar's Total.
TEST_F(BlockListTest, TheScrollBarFollowsTheRowsAndScrollsThem) {
  for (int k = 0; k < 12; ++k) {
    blocks.Rows.push_back("P" + std::to_string(k));
    blocks.BlockIds.push_back(800000 + k);
  }
  blocks.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blocks.Show();
  blocks.ScrollTo(1);
  TSe_ScrollButton& bar = *blocks.ScrollBar();
  EXPECT_EQ(bar.Total, 12);
  EXPECT_EQ(bar.Position, 1) << "the bar follows the list";
  bar.SetPosition(2);
  EXPECT_EQ(blocks.TopRow, 2);
  h.ClickOn(*blocks.UnblockButton(9));
  EXPECT_FALSE(blocks.IsBlocked(800011));
  EXPECT_EQ(bar.Total, 11);
  // With 11 rows and ten lines to a page the last top row is 11 - 10 = 1, so position 5 is held
  // back to 1.
  bar.SetPosition(5);
  EXPECT_EQ(blocks.TopRow, 1) << "never past the last page";
}

class BlacklistTest : public FriendsScene {
 public:
  void Add(const std::string& name) {
    blacklist.NameEdit->SetText(name);
    blacklist.AddClick();
  }
  // Feeds the window a server message of main kind 0E; the argument holds the bytes after it. In
  // these tests 0D 01 confirms an add, 0D 02 a removal, 0D 03 carries the whole list and 0D 00
  // reports a failure followed by the list.
  void Rev(const std::string& hex) { Receive("0E " + hex); }
};

TEST_F(BlacklistTest, TheScrollBarReachesTheEntriesPastTheNinth) {
  blacklist.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blacklist.Show();
  for (int k = 1; k <= 12; ++k) blacklist.Rows.push_back("B" + std::to_string(k));
  // The rows were pushed straight into the list, so a frame has to run before the bar's Total is
  // read.
  h.Frame();
  EXPECT_EQ(blacklist.ScrollBar->Total, 12);
  blacklist.ScrollBar->SetPosition(2);
  EXPECT_EQ(blacklist.TopRow, 2);
  // The list's first shown line now selects the third entry.
  h.ClickAt(blacklist.Left + 26 + 10, blacklist.Top + 90 + 5);
  EXPECT_EQ(blacklist.Selected, 2);
}

TEST_F(BlacklistTest, AnAddIsSentOnceAndConfirmedByTheServer) {
  Listed(600007, "路人7"_b5);
  Add("路人7"_b5);
  Add("路人7"_b5);
  // The second Add sends nothing because the first still waits for its answer. After 0E 05 01
  // comes the id, low byte first: C7 27 09 00 is 0x000927C7 = 600007. Then come the name's length
  // in bytes, 5, and its Big5 bytes.
  EXPECT_EQ(sent, std::vector<std::string>{"0E 05 01 C7 27 09 00 05 B8 F4 A4 48 37"});
  // The answer carries neither id nor name, so the row and the notice must come from what the
  // window kept when it sent the request.
  Rev("0D 01");
  EXPECT_EQ(blacklist.Rows, std::vector<std::string>{"路人7"_b5});
  EXPECT_EQ(sounds, std::vector<std::string>{"sound\\wav0155.wav"});
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"已新增玩家 [路人7] 至黑名單中"_b5, 2400}));
  EXPECT_EQ(blacklist.PendingId, 0);
  sent.clear();
  // Removal works on the selected row, so one has to be chosen before the click.
  blacklist.Selected = 0;
  blacklist.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blacklist.Show();
  h.ClickAt(PointIn(blacklist, 111 + 5, 348 + 5));  // remove
  EXPECT_EQ(sent, std::vector<std::string>{"0E 05 02 C7 27 09 00 05 B8 F4 A4 48 37"});
  Rev("0D 02");
  EXPECT_TRUE(blacklist.Rows.empty());
}

TEST_F(BlacklistTest, TheAddButtonAndARowPickedWithTheMouseRemoveByTheRemoveButton) {
  Listed(600007, "路人7"_b5);
  blacklist.PixelHit = false;  // no skin here: the window is hit by its rectangle
  blacklist.Show();
  blacklist.NameEdit->SetText("路人7"_b5);
  h.ClickAt(blacklist.Left + 197 + 5, blacklist.Top + 59 + 5);  // the OK button beside the name
  EXPECT_EQ(sent, std::vector<std::string>{"0E 05 01 C7 27 09 00 05 B8 F4 A4 48 37"});
  Rev("0D 01");
  ASSERT_EQ(blacklist.Rows, std::vector<std::string>{"路人7"_b5});
  sent.clear();
  // Clears the choice, so that the next check proves the mouse click picked the row.
  blacklist.Selected = -1;
  notices.Hide();  // the test screen's notice box holds the windows while it shows
  h.ClickAt(blacklist.Left + 26 + 10, blacklist.Top + 90 + 5);  // the list's first line
  EXPECT_EQ(blacklist.Selected, 0);
  h.ClickAt(blacklist.Left + 111 + 5, blacklist.Top + 348 + 5);  // the remove button
  EXPECT_EQ(sent, std::vector<std::string>{"0E 05 02 C7 27 09 00 05 B8 F4 A4 48 37"});
}

// Each refusal must come before anything is sent. The cases share one window, so a list loaded by
// one case stays until another message replaces it.
TEST_F(BlacklistTest, AddIsRefusedLocally) {
  Listed(120, "GM");
  struct Case {
    const char* what;
    std::function<void(BlacklistTest&)> set;
    std::string name;
    testing_support::TNoticeShown notice;
  };
  const Case cases[] = {
      {"empty", [](BlacklistTest&) {}, "", {"請先輸入玩家名稱"_b5, 1000}},
      {"not on line", [](BlacklistTest&) {}, "Nobody", {"找不到該玩家，無法新增"_b5, 1000}},
      {"a game master", [](BlacklistTest&) {}, "GM", {"禁止將GM列入黑名單"_b5, 1200}},
      {"listed",
       [](BlacklistTest& t) { t.Rev("0D 03 C1 27 09 00 03 41 6E 6E"); },
       "Ann",
       {"該玩家已紀錄於清單中，無法新增"_b5, 1200}},
      {"full",
       [](BlacklistTest& t) {
         // Builds 20 entries of id, name length and name. For k = 1 the id bytes 01 2E 0A 00 give
         // 667137. The braces keep the zero byte inside the string, where a C string would end at
         // it. No entry is called Ann, so the refusal can only come from the full list.
         std::string list;
         for (int k = 1; k <= 20; ++k)
           list += " " + testing_support::ToHex(
                             std::string{static_cast<char>(k), 0x2E, 0x0A, 0x00, 1, 'x'});
         t.Rev("0D 03" + list);
       },
       "Ann",
       {"您的黑名單已滿"_b5, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(*this);
    Add(c.name);
    EXPECT_EQ(LastNotice(), c.notice);
    // sent is not cleared between the cases, so this also covers every case before.
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(BlacklistTest, TheServersListAndRefusals) {
  // A game-master id ends the list.
  Rev("0D 03 C1 27 09 00 03 41 6E 6E 78 00 00 00 02 47 4D C2 27 09 00 03 42 6F 62");
  EXPECT_EQ(blacklist.Rows, std::vector<std::string>{"Ann"});
  // A match needs both the id and the name: either one alone, as in the next two checks, is not
  // enough.
  EXPECT_TRUE(blacklist.IsBlacklisted(kAnn, "Ann"));
  EXPECT_FALSE(blacklist.IsBlacklisted(kAnn, "Ann2"));
  EXPECT_FALSE(blacklist.IsBlacklisted(kBob, "Ann"));
  // A list cut inside an entry frees everything.
  Rev("0D 03 C1 27 09 00 05 41");
  // The entry promises a name of 5 bytes and brings 1. Ann from the message before goes too, so a
  // broken list doesn't leave the old one standing.
  EXPECT_TRUE(blacklist.Rows.empty());
  // A failure: its notice, then the list.
  Rev("0D 00 C2 27 09 00 03 42 6F 62");
  EXPECT_EQ(blacklist.Rows, std::vector<std::string>{"Bob"});
  EXPECT_EQ(Notices().back(), "操作失敗"_b5);
  notices.LineCount = 0;
  Rev("0E 0A");
  EXPECT_TRUE(Notices().empty());
  Rev("0E 03");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"您已被該玩家列為拒絕往來戶"_b5, 2000}));
}

// The first 20 of 25 entries are kept and the rest dropped. Entry k is named 'a' + k, so the last
// row must be 'a' + 20 = "u", not the "z" of entry 25.
TEST_F(BlacklistTest, ListsPastTwentyKeepTwenty) {
  std::string list;
  for (int k = 1; k <= 25; ++k)
    list += " " + testing_support::ToHex(std::string{static_cast<char>(k), 0x2E, 0x0A, 0x00, 1,
                                                     static_cast<char>('a' + k)});
  Rev("0D 03" + list);
  EXPECT_EQ(blacklist.Count, kBlacklistEntries);
  EXPECT_EQ(blacklist.Rows.back(), std::string(1, static_cast<char>('a' + 20)));
}

}  // namespace
}  // namespace friends_test
