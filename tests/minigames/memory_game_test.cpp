// The memory game on the fake clock with scripted random numbers: the boards dealt (distinct
// numbers in ascending slots, places kept apart), the countdown and the second of memorising,
// the presses in order, the wrong circle and the time running out, the last life, twelve
// boards won with the report repeated until the server's end, the leave, and the window.
#include "minigames/MemoryGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

using Memory = TSport_MemoryGame;

class MemoryGameTest : public MiniGameFixture {
 protected:
  MemoryGameTest() { InstallMemoryGame(manage); }
  Memory* Game() const { return dynamic_cast<Memory*>(manage.Game(kMemoryGameOp)); }
  void StartMemory() {
    Dispatch("39 01 0F 0000 00");
    ASSERT_NE(Game(), nullptr);
    start.ButtonClick(1);
    Sent();
  }
  void Frame(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // The countdown 3, 2, 1, "Go", then the play and its second of memorising.
  void Play() {
    for (int i = 0; i < 5; ++i) Frame(1000);
    Frame(0);
    ASSERT_EQ(Game()->State, Memory::kPlaying);
    ASSERT_EQ(Game()->Memorising, 1);
    Frame(1000);
    ASSERT_EQ(Game()->Memorising, 0);
  }
  void PressCircle(int slot, int button = kMouseLeft) {
    const TSport_UnitMemoryGame& c = Game()->Circle(slot);
    h.ButtonClickAt(button, c.X + 5, c.Y + 5);
  }
  std::vector<std::string> SentOver(int frames, uint32_t ms) {
    std::vector<std::string> all;
    for (int i = 0; i < frames; ++i) {
      Frame(ms);
      for (const std::string& s : Sent()) all.push_back(s);
    }
    return all;
  }
  TMemoryGameForm& form = h.AddWindow<TMemoryGameForm>();
  ScopedGlobal<TMemoryGameForm*> formGlobal{MemoryGameForm, &form};
};

TEST_F(MemoryGameTest, TheWindowHoldsOnlyTheLeaveButton) {
  EXPECT_EQ(form.Width, 800);
  EXPECT_EQ(form.Height, 640);
  EXPECT_FALSE(form.Visible);
  ASSERT_NE(form.ExitButton, nullptr);
  EXPECT_EQ(form.ExitButton->Left, 700);
  EXPECT_EQ(form.ExitButton->Top, 600);
  EXPECT_EQ(form.ExitButton->Width, 74);
  EXPECT_EQ(form.ExitButton->Height, 40);
  EXPECT_EQ(form.ExitButton->Hint, "離開"_b5);
  StartMemory();
  EXPECT_TRUE(form.Visible);
  EXPECT_FALSE(start.Visible);
  // The toolkit keeps the window on the screen: its button is where a click finds it.
  h.Frame();
  EXPECT_EQ(form.Left, 0);
  EXPECT_EQ(form.Top, 575 - 640);
  const TRect exit = form.ExitButton->GetScreenRect();
  const int32_t x = (exit.Left + exit.Right) / 2;
  const int32_t y = (exit.Top + exit.Bottom) / 2;
  h.Move(x, y);
  h.Frame();
  EXPECT_TRUE(h.LeftClick(x, y));
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  Dispatch("39 02");
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(Game(), nullptr);
}

TEST_F(MemoryGameTest, NothingCountsWhileTheStartWindowShows) {
  Dispatch("39 01 0F 0000 00");
  EXPECT_TRUE(start.Visible);
  Frame(1000);
  Frame(1000);
  EXPECT_EQ(Game()->Countdown, 4);
  start.ButtonClick(1);
  Frame(1000);
  EXPECT_EQ(Game()->Countdown, 3);
}

TEST_F(MemoryGameTest, TheNumbersAreDistinctAndThePlacesKeptApart) {
  // Numbers 5, 5 again (drawn anew), 1 and 9; then places, the second and the fourth too
  // close to the first.
  h.clock.ScriptRandom({4, 4, 0, 8, 0, 0, 10, 10, 37, 0, 38, 0, 0, 36, 0, 37});
  Dispatch("39 01 0F 0000 00");
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->NumbersDealt(), 3);
  EXPECT_EQ(Game()->Circle(1).Number, 1);
  EXPECT_EQ(Game()->Circle(2).Number, 5);
  EXPECT_EQ(Game()->Circle(3).Number, 9);
  ASSERT_EQ(Game()->PlacesDealt(), 3);
  EXPECT_EQ(TPoint(Game()->Circle(1).X, Game()->Circle(1).Y), TPoint(201, 101));
  EXPECT_EQ(TPoint(Game()->Circle(2).X, Game()->Circle(2).Y), TPoint(239, 101));
  EXPECT_EQ(TPoint(Game()->Circle(3).X, Game()->Circle(3).Y), TPoint(201, 138));
}

TEST_F(MemoryGameTest, TwelveBoardsClearedInOrderWinAndTheReportRepeatsUntilTheEnd) {
  StartMemory();
  const int32_t circles[] = {3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
  for (int board = 0; board < 12; ++board) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_EQ(Game()->NumbersDealt(), circles[board]) << board;
    ASSERT_EQ(Game()->PlacesDealt(), circles[board]) << board;
    std::set<int> numbers;
    for (int slot = 1; slot <= circles[board]; ++slot) {
      const uint8_t n = Game()->Circle(slot).Number;
      EXPECT_TRUE(n >= 1 && n <= 9);
      if (slot > 1) EXPECT_LT(Game()->Circle(slot - 1).Number, n) << board;
      numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), static_cast<size_t>(circles[board]));
    for (int slot = 1; slot <= circles[board]; ++slot) PressCircle(slot);
    EXPECT_EQ(Game()->BoardsCleared, board + 1);
    EXPECT_EQ(Game()->RightShowing, 1);
    EXPECT_LE(Game()->Level, 4);
    Frame(0);
    EXPECT_EQ(Game()->State, Memory::kMark);
    Frame(2500);
  }
  EXPECT_EQ(Game()->Won, 1);
  EXPECT_EQ(Game()->State, Memory::kOver);
  EXPECT_EQ(Game()->Lives, 3);
  // The last circle's click ran a frame of the toolkit after its press.
  EXPECT_EQ(SentOver(1, 2499 - UIHarness::kFrameMs), std::vector<std::string>{});
  EXPECT_EQ(SentOver(1, 1), std::vector<std::string>{"39 01 01"});
  // Every frame asks again; the manager lets one out a second.
  EXPECT_EQ(SentOver(25, 30), std::vector<std::string>{"39 01 01"});
  Dispatch("39 02");
  EXPECT_EQ(Game(), nullptr);
  EXPECT_FALSE(form.Visible);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(MemoryGameTest, AWrongCircleCostsALifeEndsTheBoardAndRevealsTheNumbers) {
  StartMemory();
  Play();
  PressCircle(2);
  EXPECT_EQ(Game()->Lives, 2);
  EXPECT_EQ(Game()->WrongShowing, 1);
  EXPECT_EQ(Game()->Circle(2).Shown, 1);
  EXPECT_EQ(Game()->Circle(1).Shown, 0);
  // No further press counts while the mark shows.
  PressCircle(1);
  EXPECT_EQ(Game()->Circle(1).Shown, 0);
  EXPECT_EQ(Game()->Lives, 2);
  Frame(0);
  EXPECT_EQ(Game()->State, Memory::kMark);
  Frame(1499);
  EXPECT_EQ(Game()->Circle(1).Shown, 0);
  Frame(1);
  EXPECT_EQ(Game()->Circle(1).Shown, 1);
  EXPECT_EQ(Game()->Circle(3).Shown, 1);
  Frame(1499);
  EXPECT_EQ(Game()->State, Memory::kMark);
  Frame(1);
  EXPECT_EQ(Game()->State, Memory::kCountdown) << "a new board of the same level";
  EXPECT_EQ(Game()->WrongShowing, 0);
  EXPECT_EQ(Game()->NumbersDealt(), 3);
  EXPECT_EQ(Game()->TimeLeft, 10);
  EXPECT_EQ(Game()->Lives, 2);
}

TEST_F(MemoryGameTest, TheTimeRunningOutCostsOneLife) {
  StartMemory();
  Play();
  for (int i = 0; i < 9; ++i) Frame(1000);
  EXPECT_EQ(Game()->TimeLeft, 0);
  EXPECT_EQ(Game()->Lives, 3);
  Frame(0);
  EXPECT_EQ(Game()->Lives, 2);
  EXPECT_EQ(Game()->State, Memory::kMark);
  for (int i = 0; i < 10; ++i) Frame(100);
  EXPECT_EQ(Game()->Lives, 2);
}

TEST_F(MemoryGameTest, AWrongCircleAsTheTimeRunsOutCostsOneLifeNotTwo) {
  StartMemory();
  Play();
  Game()->TimeLeft = 0;
  PressCircle(3);
  EXPECT_EQ(Game()->Lives, 2);
  Frame(0);
  EXPECT_EQ(Game()->Lives, 2);
}

TEST_F(MemoryGameTest, PressesOutsideCirclesOnShownOnesOrWithTheRightButtonDoNothing) {
  StartMemory();
  // During the countdown every number shows: a press changes nothing.
  manage.MouseDown(kMouseLeft, 0, Game()->Circle(2).X + 5, Game()->Circle(2).Y + 5);
  EXPECT_EQ(Game()->Lives, 3);
  Play();
  manage.MouseDown(kMouseLeft, 0, 5, 5);
  PressCircle(2, kMouseRight);
  PressCircle(2, kMouseMiddle);
  EXPECT_EQ(Game()->Lives, 3);
  EXPECT_EQ(Game()->NextExpected, 1);
  PressCircle(1);
  EXPECT_EQ(Game()->NextExpected, 2);
  PressCircle(1);
  EXPECT_EQ(Game()->NextExpected, 2) << "a found circle cannot be pressed again";
  EXPECT_EQ(Game()->Lives, 3);
  // The corners of a circle's box are its own.
  const TSport_UnitMemoryGame& c = Game()->Circle(2);
  manage.MouseDown(kMouseLeft, 0, c.X + 38, c.Y + 37);
  EXPECT_EQ(Game()->NextExpected, 3);
}

TEST_F(MemoryGameTest, TheLastLifeLostDealsNoBoardAndLoses) {
  StartMemory();
  Play();
  Game()->Lives = 1;
  PressCircle(3);
  EXPECT_EQ(Game()->Lives, 0);
  Frame(0);
  Frame(3000);
  EXPECT_EQ(Game()->State, Memory::kOver);
  EXPECT_EQ(Game()->Lives, -1);
  EXPECT_EQ(Game()->Won, 0);
  EXPECT_EQ(SentOver(1, 4999), std::vector<std::string>{});
  EXPECT_EQ(SentOver(1, 1), std::vector<std::string>{"39 01 00"});
  EXPECT_EQ(Game()->State, Memory::kOver) << "no new board";
}

TEST_F(MemoryGameTest, TheStartWindowsLeaveLosesAndThePlayStops) {
  Dispatch("39 01 0F 0000 00");
  Sent();
  start.ButtonClick(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(start.Visible);
  EXPECT_EQ(SentOver(30, 1000), std::vector<std::string>{});
  EXPECT_EQ(Game()->Countdown, 4);
}

}  // namespace
}  // namespace minigames_test
