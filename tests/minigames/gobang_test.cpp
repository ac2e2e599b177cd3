// Five in a row on the fake clock: the hall list, sitting down, the stake dialog and its
// refusals, the board's clicks and their cell byte, the result and the way back to the hall,
// leaving, and the server's bytes outside the board or the tables.
#include "minigames/Gobang.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "minigames_fixture.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"

namespace minigames_test {
namespace {

// Sent low byte first, this id reads 02000200 in the messages below.
constexpr int32_t kOther = 0x00020002;

// Writes the value as four hex bytes, lowest first, the order in which the messages carry ids. The
// 0xFF masks keep each byte to two digits even for a negative value, so eight digits and the
// terminator fit the buffer.
std::string Long(int32_t v) {
  char hex[12];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                (v >> 24) & 0xFF);
  return hex;
}

// The middle of board cell (column, row).
int32_t CellX(int column) {
  // Cells count from 1: column 1 starts at the board's left edge, and the 12 moves the point off
  // that edge into the cell.
  return TGobang::kBoardLeft + TGobang::kCell * (column - 1) + 12;
}
int32_t CellY(int row) {
  return TGobang::kBoardTop + TGobang::kCell * (row - 1) + 12;
}

class GobangTest : public MiniGameFixture {
 protected:
  // hall and world are declared further down but are already built when this body runs. The hall
  // starts hidden so that EnterHall can tell that the game opened it. The rival must be in the
  // world because a seat message carries an id and no name.
  GobangTest() {
    InstallGobang(manage);
    player.Name = "me";
    // Lies between the stakes of 5,000 and 100,000, so one can be paid and the other is refused.
    player.Money = 50'000;
    hall.Hide();
    TJoinRecord other;
    other.Id = kOther;
    other.BodyType = 1;
    other.Name = "rival";
    world.AddFromRecord(other);
  }
  TGobang* Game() const { return dynamic_cast<TGobang*>(manage.Game(kGobangOp)); }
  // The hall entered from the start window, the own id and the rival listed.
  void EnterHall() {
    // A failed ASSERT in this helper ends the helper, not the test that called it.
    Dispatch("39 01 12 0000 00");
    start.ButtonClick(1);
    ASSERT_EQ(Sent(), std::vector<std::string>{"39 0B 01"});
    ASSERT_TRUE(hall.Visible);
    Dispatch("39 0B 01 0200 " + Long(player.Id) + " " + Long(kOther));
  }
  // At table 1: the player on seat 2, the rival on seat 1, the game started.
  void PlayAtTableOne() {
    EnterHall();
    // The bytes after 03 are table, seat and id. Once both seats are filled the player is asked to
    // start; agreeing sends 39 0B 04, and the game begins with the server's 39 0B 05 and the table
    // number.
    Dispatch("39 0B 03 01 02 " + Long(player.Id));
    Dispatch("39 0B 03 01 01 " + Long(kOther));
    ASSERT_TRUE(speaker.Visible) << "asked to start";
    speaker.OkClick();
    ASSERT_EQ(Sent(), std::vector<std::string>{"39 0B 04"});
    Dispatch("39 0B 05 01");
    ASSERT_EQ(Game()->Seated, 1);
  }
  // The clock moves before the update, so each frame sees ms milliseconds gone by.
  void Frames(int n, uint32_t ms = 30) {
    for (int i = 0; i < n; ++i) {
      h.clock.Advance(ms);
      manage.UpdateFrame();
      manage.DrawFrame();
      hall.Draw();
    }
  }

  TWHumManage world;
  TGobangForm& hall = h.AddWindow<TGobangForm>();
  // The two globals are declared after world, so they are destroyed before it.
  ScopedGlobal<TGobangForm*> hallGlobal{GobangForm, &hall};
  ScopedGlobal<TWHumManage*> worldGlobal{WHumManage, &world};
};

TEST_F(GobangTest, TheHallAndTheStakeDialogLayout) {
  EXPECT_EQ(hall.GetScreenRect(), (TRect{80, 60, 720, 540}));
  // Table 6 is the second of the second row.
  EXPECT_EQ(hall.StakeFields[6]->GetScreenRect(),
            (TRect{80 + 173, 60 + 137 + 29, 80 + 173 + 180, 60 + 137 + 29 + 24}));
  // Tables stand 173 pixels apart across and 137 down, four to a row, so table 6 is one step right
  // and one step down from table 1.
  EXPECT_EQ(hall.TableLabels[6]->GetScreenRect().Left, 80 + 173 - 23);
  EXPECT_EQ(hall.Seat2Labels[6]->GetScreenRect().Top, 60 + 137 + 70);
  EXPECT_EQ(hall.SitButtons[6]->GetScreenRect().Left, 80 + 174 + 4);
  EXPECT_EQ(hall.SitButtons[6]->Tag, 6);
  EXPECT_EQ(hall.TableNumbers[16]->Text, "16");
  EXPECT_EQ(hall.TableNumbers[1]->Text, "01");
  EXPECT_EQ(hall.ThinkingLabel->GetScreenRect(), (TRect{80 + 509, 60 + 458, 80 + 629, 60 + 470}));
  EXPECT_EQ(hall.Ante->GetScreenRect(), (TRect{230, 260, 513, 433}));
  EXPECT_EQ(hall.Ante->Field->GetScreenRect(), (TRect{230 + 188, 260 + 98, 230 + 248, 260 + 118}));
  // The amount is padded on the left to six characters, the width of the largest stake, 100000.
  EXPECT_EQ(hall.Ante->Field->Text, "     0");
}

TEST_F(GobangTest, HallListStakesAndSeats) {
  EnterHall();
  EXPECT_EQ(Game()->HallPlayers[1], player.Id);
  EXPECT_EQ(Game()->HallPlayers[2], kOther);
  Dispatch("39 0B 01 0100 " + Long(kOther));
  EXPECT_EQ(Game()->HallPlayers[3], 0) << "a listed id is not taken twice";
  Dispatch("39 0B 02 01 02");
  Dispatch("39 0B 07 02 04");
  Dispatch("39 0B 02 03 05");
  // The stake arrives as a code, not an amount: 02 gave 5000 and 04 gave 100000. Messages 02 and
  // 07 both set a table's stake.
  EXPECT_EQ(hall.StakeFields[1]->Text, "5000");
  EXPECT_EQ(hall.StakeFields[2]->Text, "100000");
  EXPECT_EQ(hall.StakeFields[3]->Text, "0") << "an unknown code changes nothing";
  Dispatch("39 0B 03 01 01 " + Long(kOther));
  EXPECT_EQ(Game()->SeatFigure(1, 1).Name, "rival");
  Frames(1);
  EXPECT_EQ(hall.Seat1Labels[1]->Text, "玩家:"_b5 + "rival");
  EXPECT_EQ(hall.Seat2Labels[1]->Text, "玩家:等待中"_b5);
  EXPECT_TRUE(hall.StakeFields[1]->Visible);
  EXPECT_FALSE(hall.TableLabels[1]->Visible);
  // Tables and seats outside the hall are ignored.
  for (const char* bad : {"39 0B 03 11 01 01000000", "39 0B 03 00 01 01000000",
                          "39 0B 03 02 03 01000000", "39 0B 04 11 01", "39 0B 05 00"})
    Dispatch(bad);
  // Hex 11 is table 17, one past the last. Slot 0 of the table array is checked because a message
  // naming table 0 would land there.
  EXPECT_EQ(Game()->Tables[0].Seat[1], 0);
  Dispatch("39 0B 04 01 01");
  EXPECT_EQ(Game()->Tables[1].Seat[1], 0);
}

TEST_F(GobangTest, StakeAboveGoldRefusesAndHidesTwoSitButtons) {
  EnterHall();
  Dispatch("39 0B 02 05 04");  // 100,000 at table 5, more than the player's 50,000
  Frames(1);
  hall.TableClick(5);
  EXPECT_EQ(shown.back(), std::string("notice 1200 ") + "你身上金錢不足喔!"_b5);
  EXPECT_FALSE(hall.SitButtons[2]->Visible);
  EXPECT_FALSE(hall.SitButtons[3]->Visible);
  EXPECT_TRUE(hall.SitButtons[5]->Visible);
  // The buttons are still hidden 1000 ms after the refusal and back at 1400 ms, on either side of
  // the notice's 1200 ms.
  Frames(1, 1000);
  EXPECT_FALSE(hall.SitButtons[2]->Visible);
  Frames(1, 400);
  EXPECT_TRUE(hall.SitButtons[2]->Visible);
  EXPECT_TRUE(hall.SitButtons[3]->Visible);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GobangTest, OpeningATableThroughTheStakeDialog) {
  EnterHall();
  hall.TableClick(4);
  ASSERT_TRUE(hall.Ante->Visible);
  // A second sit click while the dialog shows only closes it.
  hall.TableClick(4);
  EXPECT_FALSE(hall.Ante->Visible);
  EXPECT_TRUE(Sent().empty());
  hall.TableClick(4);
  hall.Ante->Amount(2);
  EXPECT_EQ(hall.Ante->Field->Text, "  5000");
  hall.Ante->Amount(4);  // 100,000: more than the gold
  EXPECT_EQ(hall.Ante->Field->Text, "  5000");
  // Typed amounts outside 0..100,000 are put back and send nothing.
  hall.Ante->Field->SetText("200000");
  // Confirming an amount out of range corrects the field and leaves the dialog open: 200000
  // becomes 100000 and -5 becomes 0, here without padding.
  hall.Ante->Confirm();
  EXPECT_EQ(hall.Ante->Field->Text, "100000");
  hall.Ante->Field->SetText("-5");
  hall.Ante->Confirm();
  EXPECT_EQ(hall.Ante->Field->Text, "0");
  EXPECT_TRUE(Sent().empty());
  hall.Ante->Amount(2);
  hall.Ante->Confirm();
  // Table 4, then the stake code 2 and not the amount 5000.
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0B 03 04 02"});
  EXPECT_FALSE(hall.Ante->Visible);
}

TEST_F(GobangTest, JoiningATableWithAPlayer) {
  EnterHall();
  Dispatch("39 0B 03 05 01 " + Long(kOther));
  Dispatch("39 0B 02 05 00");
  // With the rival already seated the stake is settled, so the click skips the dialog and asks to
  // join with a last byte of 00.
  hall.TableClick(5);
  EXPECT_EQ(shown.back(), std::string("notice 1200 ") + "等待對方回應中"_b5);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0B 03 05 00"});
}

TEST_F(GobangTest, BoardClicks) {
  PlayAtTableOne();
  EXPECT_EQ(shown.back(), std::string("notice 1200 ") + "棋局已經開始"_b5);
  // Seat 2 plays white and waits for black's first stone.
  manage.MouseDown(kMouseLeft, 0, CellX(8), CellY(8));
  EXPECT_TRUE(Sent().empty()) << "waiting";
  // The cell byte is (column - 1) * 15 + (row - 1). Column 8, row 8 gives 7 * 15 + 7 = 112, hex
  // 70, the byte expected below; hex E1 is 225, the first value past the board.
  Dispatch("39 0B 06 01 01 00");  // black at column 1, row 1
  EXPECT_EQ(Game()->Board[1][1], TGobang::kBlack);
  manage.MouseDown(kMouseLeft, 0, CellX(1), CellY(1));
  manage.MouseDown(kMouseRight, 0, CellX(8), CellY(8));
  manage.MouseDown(kMouseLeft, 0, TGobang::kBoardLeft - 1, CellY(8));
  manage.MouseDown(kMouseLeft, 0, CellX(8), TGobang::kBoardBottom + 1);
  EXPECT_TRUE(Sent().empty()) << "occupied, other button, outside";
  manage.MouseDown(kMouseLeft, 0, CellX(8), CellY(8));
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0B 05 70"});
  // The turn is over as soon as the click is sent, before the server has answered.
  manage.MouseDown(kMouseLeft, 0, CellX(9), CellY(9));
  EXPECT_TRUE(Sent().empty()) << "one stone a turn";
  // Cells off the 15 x 15 board and unknown colours are ignored.
  Dispatch("39 0B 06 01 01 E1");
  Dispatch("39 0B 06 01 03 05");
  // Counts over the whole array, so a stone stored in a wrong place would show too. The one stone
  // is black's: the player's own click at (8, 8) was sent but is not on the board until the server
  // reports it.
  int stones = 0;
  for (const auto& column : Game()->Board)
    for (const uint8_t cell : column) stones += cell != 0;
  EXPECT_EQ(stones, 1);
}

TEST_F(GobangTest, TheLastMoveMarkShowsOnlyOnTheOwnTurn) {
  h.AddSolidPicture("Cursor4", 16, 32, 0xFF0000);
  PlayAtTableOne();
  const uint16_t red = UIHarness::PixelOf(0xFF0000);
  auto marked = [&] {
    // Cleared first, or red left from an earlier frame would pass for the mark. The pixel looked
    // at is 8 across and 2 down inside the picture, in rows of 800.
    std::fill(frame.begin(), frame.end(), 0);
    Frames(1);
    return frame[size_t(Game()->MarkY + 2) * 800 + size_t(Game()->MarkX + 8)] == red;
  };
  Dispatch("39 0B 06 01 01 00");  // the rival's stone: the player's turn
  EXPECT_EQ(Game()->MarkX, TGobang::kBoardLeft);
  EXPECT_TRUE(marked());
  manage.MouseDown(kMouseLeft, 0, CellX(8), CellY(8));
  Dispatch("39 0B 06 01 02 70");  // the own stone: waiting
  EXPECT_FALSE(marked());
}

TEST_F(GobangTest, AWinReturnsToTheHall) {
  PlayAtTableOne();
  // White's line is put straight on the board instead of being played. The message then names the
  // winner's colour, 02, and the five cells 00 to 04, which are column 1, rows 1 to 5.
  for (int row = 1; row <= 5; ++row) Game()->Board[1][row] = TGobang::kWhite;
  Dispatch("39 0B 06 02 02 00 01 02 03 04");
  EXPECT_EQ(Game()->ResultText, "You Win ");
  Frames(1, 600);
  // While blinked off, a cell holds a value of 3 or more rather than 0, so it does not read as
  // empty.
  EXPECT_GE(Game()->Board[1][1], 3) << "the line blinks off";
  Frames(1, 600);
  Frames(1, 2000);
  EXPECT_EQ(Game()->Board[1][1], TGobang::kWhite);
  EXPECT_TRUE(Sent().empty());
  // The way back to the hall falls between 3200 and 5200 ms after the result.
  Frames(1, 2000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0B 06"});
  EXPECT_EQ(Game()->Seated, 0);
  Frames(10);
  EXPECT_TRUE(Sent().empty()) << "once";
}

TEST_F(GobangTest, BrokenOffAndLeaving) {
  PlayAtTableOne();
  Dispatch("39 0B 06 03 00");
  // Unlike a win, a broken-off game goes back to the hall at once, with no frame run in between.
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0B 06"});
  EXPECT_EQ(Game()->Seated, 0);
  hall.LeaveGame();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"39 01 00", "39 0B 02"}));
  EXPECT_FALSE(hall.Visible);
}

TEST_F(GobangTest, CutMessagesChangeNothing) {
  EnterHall();
  for (const char* cut :
       {"39 0B 03 01 02 0100", "39 0B 02 01", "39 0B 06 01 01", "39 0B 06 02 01 00 01"})
    Dispatch(cut);
  // The cut messages lack, in turn, half of the id, the stake code, the cell, and three of the
  // five winning cells.
  EXPECT_EQ(Game()->Tables[1].Seat[2], 0);
  EXPECT_EQ(hall.StakeFields[1]->Text, "0");
  // The hall list takes only the ids the message holds.
  Dispatch("39 0B 01 0500 05000000");
  // The message claims five ids but holds one. It goes to slot 3 because EnterHall filled slots 1
  // and 2.
  EXPECT_EQ(Game()->HallPlayers[3], 5);
  EXPECT_EQ(Game()->HallPlayers[4], 0);
}

}  // namespace
}  // namespace minigames_test
