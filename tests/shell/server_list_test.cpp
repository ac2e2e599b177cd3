/*
 * Tests the path from the server list text to the selection window. ReadServerList returns the
 * groups and also fills the global name and key tables, where a server's slot is 100 x its group's
 * number + its place in the group, counted from 1. The window tests write that text to SERVER.INI,
 * show the window and check the rows, keys and pixels that follow. The tables are global, so the
 * fixtures save and restore them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "shell/DZ_GameStatus.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"

namespace server_list_test {

namespace {

std::vector<std::string> GroupNames(const TServerList& list) {
  std::vector<std::string> names;
  for (const TServerGroup& g : list.Groups) names.push_back(g.Name);
  return names;
}

class ServerListTest : public ::testing::Test {
 protected:
  TServerList Read(const std::string& text) { return ReadServerList(text); }

  // The tables start empty and are put back as they were, whatever the test left in them.
  testing_support::ScopedGlobal<decltype(ServerNameTable)> savedNames{ServerNameTable, {}};
  testing_support::ScopedGlobal<decltype(ServerKey)> savedKeys{ServerKey, {}};
};

// The two digits before the bracket set the order and the number after it sets the table slots:
// group 3's first server lands in 100 x 3 + 1 = 301.
TEST_F(ServerListTest, GroupsAreListedByIndexWhateverTheirOrder) {
  const TServerList list =
      Read("03[C]3\r\nc*1.1.1.3\r\n01[A]1\r\na*1.1.1.1\r\n02[B]2\r\nb*1.1.1.2\r\n");
  EXPECT_EQ(GroupNames(list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(list.Groups[0].Addresses, std::vector<std::string>{"1.1.1.1"});
  EXPECT_EQ(ServerNameTable[1], "A");
  EXPECT_EQ(ServerNameTable[301], "c");
  EXPECT_EQ(list.GroupIndexOfNumber[3], 3);
}

// Old's header closes D, so D keeps only d1 although Old itself is dropped. New takes over index
// 05 and so stands between D and F, with its own number 7.
TEST_F(ServerListTest, ALaterDuplicateWinsAndTheEarlierStillEndsTheGroupAbove) {
  const TServerList list = Read("04[D]4\nd1*a\n05[Old]5\nold*b\n06[F]6\nf*c\n05[New]7\nnew*d\n");
  EXPECT_EQ(GroupNames(list), (std::vector<std::string>{"D", "New", "F"}));
  EXPECT_EQ(list.Groups[0].Names, std::vector<std::string>{"d1"});
  EXPECT_EQ(list.Groups[1].Names, std::vector<std::string>{"new"});
  EXPECT_EQ(list.Groups[1].Number, 7);
}

// The number is read after the tag, and an unknown tag such as <X> is skipped without losing the
// 12 behind it. Text without digits counts as 0.
TEST_F(ServerListTest, GroupLinesNumbersAndTags) {
  const struct {
    const char* line;
    int number;
    bool coloured;
    uint16_t color;
  } cases[] = {
      {"07[x]", 0, false, 0},           {"07[x]<X>12", 12, false, 0},
      {"07[x]<R>12", 12, true, 0xF800}, {"07[x]<G>", 0, true, 0x0540},
      {"07[x]<B>3", 3, true, 0x001F},   {"07[x]abc", 0, false, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    const TServerList list = Read(std::string(c.line) + "\ns*addr\n");
    ASSERT_EQ(list.Groups.size(), 1u) << c.line;
    EXPECT_EQ(list.Groups[0].Name, "x") << c.line;
    EXPECT_EQ(list.Groups[0].Number, c.number) << c.line;
    EXPECT_EQ(list.Groups[0].Coloured, c.coloured) << c.line;
    // The colour value is only checked for a coloured group; for the others it is left open.
    if (c.coloured) {
      EXPECT_EQ(list.Groups[0].Color, c.color) << c.line;
    }
  }
}

// A missing name is replaced by "No Name", but a line with no address, no star or no text at all
// adds no server.
TEST_F(ServerListTest, ServerLinesWithoutANameOrAddress) {
  const TServerList list = Read("01[A]1\n*1.2.3.4\nnoaddr*\nplain\n\nok*5.6.7.8\n");
  EXPECT_EQ(list.Groups[0].Names, (std::vector<std::string>{"No Name", "ok"}));
  EXPECT_EQ(list.Groups[0].Addresses, (std::vector<std::string>{"1.2.3.4", "5.6.7.8"}));
}

// The table keeps the raw name, tag included; ServerRowOfName splits it into text and colour for
// display. An unknown tag gives no colour.
TEST_F(ServerListTest, ATagInAServerNameColoursTheRowAndStaysInTheTable) {
  Read("01[A]1\n" + std::string("紅線<R>"_b5) + "*addr\n");
  EXPECT_EQ(ServerNameTable[101], std::string("紅線<R>"_b5));
  const TServerRow row = ServerRowOfName(ServerNameTable[101]);
  EXPECT_EQ(row.Text, std::string("紅線"_b5));
  EXPECT_TRUE(row.Coloured);
  EXPECT_EQ(row.Color, 0xF800);
  EXPECT_FALSE(ServerRowOfName("plain<X>").Coloured);
}

// Index 95 never becomes a listed group. Its header gives the switch name, and of its two servers
// the last one gives the address.
TEST_F(ServerListTest, GroupNinetyFiveIsTheSwitchTargetOnly) {
  const TServerList list = Read("95[zu]9\nfirst*1.1.1.1\nsecond*2.2.2.2\n01[A]1\na*x\n");
  EXPECT_EQ(GroupNames(list), std::vector<std::string>{"A"});
  EXPECT_TRUE(list.HasSwitchTarget);
  EXPECT_EQ(list.SwitchName, "zu");
  EXPECT_EQ(list.SwitchAddress, "2.2.2.2");
}

// The name has the keys 701 and 301, and the larger wins although its group comes first in the
// list. The second argument is returned for a name that is not found.
TEST_F(ServerListTest, ANameInTwoGroupsTakesTheHigherGroupNumbersKey) {
  Read("01[A]7\nsame*a\n02[B]3\nsame*b\n");
  EXPECT_EQ(ServerKeyOfName("same", 0), 701);
  EXPECT_EQ(ServerKeyOfName("other", 42), 42);
}

// Number 99 leaves room for 99 servers, slots 9901 to 9999, so s100 and s101 are dropped. Groups
// numbered 100 and -1 are left out whole, as their slots would fall outside the table.
TEST_F(ServerListTest, LinesThatWouldWriteOutsideTheTablesAreLeftOut) {
  std::string text = "01[Big]99\n";
  for (int i = 1; i <= 101; ++i) text += "s" + std::to_string(i) + "*a\n";
  text += "02[Over]100\nx*a\n03[Minus]-1\ny*a\n";
  const TServerList list = Read(text);
  ASSERT_EQ(list.Groups.size(), 1u);
  // 100 x 99 + 99 = 9999 is the last slot.
  EXPECT_EQ(list.Groups[0].Names.size(), 99u);
  EXPECT_EQ(ServerNameTable[9999], "s99");
  EXPECT_EQ(list.GroupIndexOfNumber[99], 1);
}

TEST_F(ServerListTest, NoTextListsNothing) {
  const TServerList list = Read("");
  EXPECT_TRUE(list.Groups.empty());
  EXPECT_FALSE(list.HasSwitchTarget);
}

// An empty or overflowing value reads as 0. Writing ends every line with CRLF, including a last
// line that had no line end and one that had a bare LF.
TEST(SaveFileTest, TheTopLineIsSetOrAddedAndOtherLinesStay) {
  EXPECT_EQ(ReadTopLine("A=1\r\nTopLine=7\r\n"), 7);
  EXPECT_EQ(ReadTopLine("TopLine=\r\n"), 0);
  EXPECT_EQ(ReadTopLine("TopLine=99999999999\r\n"), 0);
  EXPECT_EQ(WithTopLine("A=1\r\nTopLine=7\r\nB=2", 3), "A=1\r\nTopLine=3\r\nB=2\r\n");
  EXPECT_EQ(WithTopLine("A=1\n", 4), "A=1\r\nTopLine=4\r\n");
  EXPECT_EQ(WithTopLine("", 0), "TopLine=0\r\n");
}

// The window on the toolkit, without a main form: no sockets are opened.
class SelectServerTest : public ServerListTest {
 protected:
  // The file has to be written before Show, because showing the window is what reads it and fills
  // the lists.
  TSe_SelectServer& Open(const std::string& ini) {
    folder.Write("SERVER.INI", ini);
    auto& window = harness.AddWindow<TSe_SelectServer>();
    window.Show();
    return window;
  }
  // Members are destroyed in reverse order, so the harness goes first, then the folder, and only
  // then are these globals put back.
  testing_support::ScopedGlobal<decltype(ServerStatus)> savedStatus{ServerStatus, {}};
  testing_support::ScopedGlobal<TPlayerLogin> savedLogin{PlayerLogin(), {}};
  testing_support::ScopedGlobal<TLoginNeighbours> savedSeams{LoginNeighbours, {}};
  testing_support::TempFolder folder{true};
  testing_support::UIHarness harness;
};

// SelectGroup takes a row from 0, while ShownGroup counts from 1. Groups A and B hold 4 + 5
// servers, so C's first server is position 9 and its row 1 is position 10.
TEST_F(SelectServerTest, TheServerPositionCountsTheGroupsBefore) {
  std::string ini = "01[A]1\n";
  for (int i = 0; i < 4; ++i) ini += "a" + std::to_string(i) + "*x\n";
  ini += "02[B]2\n";
  for (int i = 0; i < 5; ++i) ini += "b" + std::to_string(i) + "*x\n";
  ini += "03[C]3\nc0*x\nc1*y\n";
  TSe_SelectServer& window = Open(ini);
  window.SelectGroup(2);
  EXPECT_EQ(PlayerLogin().ServerPosition, 9);
  EXPECT_EQ(window.ShownGroup, 3);
  EXPECT_EQ(ServerKey[9], 301);
  EXPECT_EQ(ServerKey[10], 302);
  EXPECT_EQ(window.ServerList->GetCount(), 2);
  window.ConnectToRow(1);
  EXPECT_EQ(PlayerLogin().ServerPosition, 10);
  EXPECT_EQ(window.RememberedServer, 1);
}

// Status is looked up by the same slot as the name, 101 and 102 here. The value 7 shows as state
// 0. SetRowStatus counts rows from 1, so row 3 does not exist in this list and the call changes
// nothing.
TEST_F(SelectServerTest, RowsShowTheStatusOfTheirServers) {
  ServerStatus[101] = 1;
  ServerStatus[102] = 7;
  TSe_SelectServer& window = Open("01[A]1\na*x\nb*y\n");
  window.SelectGroup(0);
  EXPECT_EQ(window.RowStates, (std::vector<uint8_t>{1, 0}));
  window.SetRowStatus(2, 3);
  window.SetRowStatus(3, 1);
  EXPECT_EQ(window.RowStates, (std::vector<uint8_t>{1, 3}));
}

// The saved 5 does not scroll the list on showing. Hiding writes the window's TopLine, here 2, and
// keeps the unrelated line.
TEST_F(SelectServerTest, ShowingStartsTheListAtItsFirstRowAndHidingKeepsSaveDat) {
  folder.Write("user/save.dat", "Other=1\r\nTopLine=5\r\n");
  TSe_SelectServer& window = Open("01[A]1\na*x\n");
  EXPECT_EQ(window.ServerList->TopIndex, 0);
  window.TopLine = 2;
  window.Hide();
  EXPECT_EQ(folder.Read("user/save.dat"), "Other=1\r\nTopLine=2\r\n");
}

TEST_F(SelectServerTest, NoFileListsNothingAndTheSwitchTargetGoesToTheOptionsWindow) {
  std::string name;
  std::string address;
  // The hooks are set before Open because the window passes the target's name and address on while
  // it opens.
  LoginNeighbours.SetSwitchTargetName = [&](const std::string& n) { name = n; };
  LoginNeighbours.SetSwitchTargetAddress = [&](const std::string& a) { address = a; };
  TSe_SelectServer& empty = Open("");
  EXPECT_EQ(empty.GroupList->GetCount(), 0);
  empty.Hide();
  TSe_SelectServer& window = Open("95[zu]1\na*9.9.9.9\n01[A]1\na*x\n");
  EXPECT_EQ(window.GroupList->GetCount(), 1);
  EXPECT_EQ(name, "zu");
  EXPECT_EQ(address, "9.9.9.9");
}

// The picture is a single colour, so the pixel proves that an icon is drawn, not which state it
// shows. The screen is cleared before each frame, so a pixel of 0 means nothing was drawn there.
TEST_F(SelectServerTest, TheSignalIconShowsTheStateAndItsTipUnderTheMouse) {
  harness.AddSolidPicture("icon_ServerSignal", 18, 72, 0x2040C0);
  ServerStatus[101] = 2;
  TSe_SelectServer& window = Open("01[A]1\na*x\n");
  window.SelectGroup(0);
  harness.ClearScreen();
  harness.Frame();
  EXPECT_EQ(harness.Pixel(520, 214), testing_support::UIHarness::PixelOf(0x2040C0));
  EXPECT_EQ(harness.Pixel(560, 214), 0) << "no tip while the mouse is elsewhere";
  harness.Move(520, 214);
  harness.ClearScreen();
  harness.Frame();
  EXPECT_NE(harness.Pixel(560, 214), 0) << "the tip 40 pixels right of the icon";
}

// A switch state of 2 makes Show return before anything happens: the window stays hidden and its
// group list unfilled.
TEST_F(SelectServerTest, ShowDoesNothingWhileASwitchRuns) {
  LoginNeighbours.SwitchState = [] { return uint8_t{2}; };
  TSe_SelectServer& window = Open("01[A]1\na*x\n");
  EXPECT_FALSE(window.Visible);
  EXPECT_EQ(window.GroupList->GetCount(), 0);
}

// The inner panel frames both lists 8 pixels out, beneath them: the rows show over it and
// still take the clicks.
TEST_F(SelectServerTest, TheInnerPanelFramesTheListsBeneathThem) {
  constexpr uint32_t kPanelRgb = 0x406080;
  harness.AddSolidPicture("panel10", 50, 50, kPanelRgb);
  TSe_SelectServer& window = Open("01[A]1\na*x\n");
  EXPECT_EQ(window.InnerPanel->BorderLeft, 8);
  EXPECT_EQ(window.InnerPanel->BorderBottom, 8);
  harness.ClearScreen();
  harness.Frame();
  const uint16_t panel = testing_support::UIHarness::PixelOf(kPanelRgb);
  // The panel's corners are (261, 202) and (540, 437); the two points just outside must differ.
  EXPECT_EQ(harness.Pixel(261, 202), panel);
  EXPECT_EQ(harness.Pixel(540, 437), panel);
  EXPECT_NE(harness.Pixel(260, 202), panel);
  EXPECT_NE(harness.Pixel(541, 438), panel);
  // The group's row text lies over the panel.
  EXPECT_GT(harness.CountPixels({269, 210, 389, 226}, panel), 0);
  EXPECT_LT(harness.CountPixels({269, 210, 389, 226}, panel), 120 * 16);
  harness.Move(300, 215);
  harness.Frame();
  harness.LeftClick(300, 215);
  harness.Frame();
  // Group 1 being shown proves that the click reached the list and was not taken by the panel.
  EXPECT_EQ(window.ShownGroup, 1);
}

}  // namespace

}  // namespace server_list_test
