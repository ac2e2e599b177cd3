// The dig-hole game on the fake clock: the window, the payment, picking holes and their
// request, the prize rising out of the opened hole, the new board's slide, and the server's
// bytes that must change nothing.
#include "minigames/DigHole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

// The middle of hole (row, column) on a board that stands still.
int32_t HoleX(int column) {
  return TDigHole::kBoardLeft + TDigHole::kCellPitch * (column - 1) + 38;
}
int32_t HoleY(int row) {
  return TDigHole::kBoardTop + TDigHole::kCellPitch * (row - 1) + 38;
}

class DigHoleTest : public MiniGameFixture {
 protected:
  TDigHole* Dig() const { return dynamic_cast<TDigHole*>(manage.Game(kDigHoleOp)); }
  void StartDig(int32_t points) {
    Dispatch("39 01 14 0000 00");
    Balance(points);
    start.ButtonClick(1);
  }
  void PayForAPoke() {
    h.ClickAt(HoleX(1), HoleY(1));
    ASSERT_TRUE(game.Visible);
    game.OkClick();
    game.Hide();
    ASSERT_TRUE(Dig()->Playing);
    ASSERT_TRUE(Sent().empty()) << "paying sends nothing yet";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      manage.UpdateFrame();
      manage.DrawFrame();
    }
  }
};

TEST_F(DigHoleTest, TheWindowAndItsButtons) {
  StartDig(10);
  EXPECT_TRUE(digForm.Visible);
  EXPECT_EQ(digForm.GetScreenRect(), (TRect{230, 30, 813, 630}));
  EXPECT_EQ(digForm.ExitButton->GetScreenRect(), (TRect{730, 590, 804, 630}));
  EXPECT_EQ(digForm.NewBoardButton->GetScreenRect(), (TRect{118, 605, 241, 638}));
  Dispatch("39 02");
  EXPECT_FALSE(digForm.Visible);
  EXPECT_EQ(Dig(), nullptr);
}

TEST_F(DigHoleTest, APokeOpensItsHoleAndThePrizeRises) {
  StartDig(10);
  PayForAPoke();
  // An open hole picks nothing; a second hole before the reply asks again.
  Dig()->Board[0] = 1;
  manage.MouseDown(kMouseLeft, 0, HoleX(1), HoleY(1));
  EXPECT_TRUE(Sent().empty());
  manage.MouseDown(kMouseLeft, 0, HoleX(3), HoleY(2));
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 14 01 00"});
  manage.MouseDown(kMouseLeft, 0, HoleX(4), HoleY(6));
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 14 01 00"});
  EXPECT_EQ(Dig()->PickedRow, 6);
  EXPECT_EQ(Dig()->PickedColumn, 4);
  Dispatch("47 14 03 31750000 02");
  EXPECT_TRUE(Dig()->CellOpen(6, 4));
  EXPECT_FALSE(Dig()->Playing);
  EXPECT_TRUE(Dig()->Revealing);
  for (int i = 0; i < 60 && Dig()->Revealing; ++i) Frames(1);
  EXPECT_FALSE(Dig()->Revealing);
  EXPECT_EQ(Shown(Joined(Notices())), Shown("得到 2 個 bear"_b5));
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:10\r要再玩一次嗎？需要點數3點"_b5));
}

TEST_F(DigHoleTest, RefusalsAndRepliesWithoutAHole) {
  StartDig(2);
  manage.MouseDown(kMouseLeft, 0, HoleX(1), HoleY(1));
  game.OkClick();
  EXPECT_EQ(Shown(Joined(Notices())), Shown("點數不足，請補充！"_b5));
  EXPECT_FALSE(Dig()->Playing);
  Balance(10);
  game.Hide();
  PayForAPoke();
  // An opening reply while no hole is picked opens nothing.
  const char* hostile[] = {"47 14 01", "47 14 03 31750000 02", "47 14 04 3175", "47 14",
                           "47 14 09"};
  for (const char* hex : hostile) {
    Dispatch(hex);
    EXPECT_EQ(Dig()->OpenCells(), 0) << hex;
    EXPECT_FALSE(Dig()->Revealing) << hex;
    EXPECT_TRUE(Dig()->Playing) << hex;
  }
  manage.MouseDown(kMouseLeft, 0, HoleX(2), HoleY(2));
  Sent();
  Dispatch("47 14 02");
  EXPECT_FALSE(Dig()->Playing);
  EXPECT_EQ(Dig()->OpenCells(), 0);
}

TEST_F(DigHoleTest, ANewBoardSlidesOutAndInBeforeItsButtonReturns) {
  StartDig(10);
  Dig()->Board.fill(1);
  Frames(1);
  EXPECT_EQ(Dig()->SlideOffset, 0) << "all open but no paid poke: the board stays";
  digForm.NewBoardClick();
  EXPECT_FALSE(digForm.NewBoardButton->Visible);
  int steps = 0;
  for (; steps < 200 && Dig()->NewBoard; ++steps) {
    Frames(1);
    if (Dig()->NewBoard) EXPECT_FALSE(digForm.NewBoardButton->Visible) << steps;
  }
  EXPECT_EQ(steps, 81);
  EXPECT_EQ(Dig()->OpenCells(), 0);
  EXPECT_TRUE(digForm.NewBoardButton->Visible);
}

}  // namespace
}  // namespace minigames_test
