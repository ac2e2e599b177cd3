/*
 * Runs a game of memorising numbers and pressing their hidden circles in rising order. DealBoard
 * deals a board, Step runs the countdown and the clock, HandleMouseDown judges the presses, and
 * Draw also drives the game on: it ends the memorising, times the right and wrong marks and then
 * deals the next board or ends the game. Presses and timeouts therefore just set flags such as
 * RightShowing and WrongShowing, which DrawMarks works off. While a mark shows, State is kMark and
 * the board's clock stands still.
 */
#include "minigames/MemoryGame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "minigames/RoleGames.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

TMemoryGameForm* MemoryGameForm = nullptr;

namespace {

constexpr uint32_t kMemorySecondMs = 1000;
constexpr uint32_t kMemoryMemoriseMs = 1000;
constexpr uint32_t kMemoryRightMarkMs = 2500;
constexpr uint32_t kMemoryWrongMarkMs = 1500;
constexpr uint32_t kMemoryWrongEndMs = 3000;
constexpr uint32_t kMemoryResultMs = 5000;
constexpr int32_t kMemoryCountdownStart = 4;
constexpr int32_t kMemoryWordStep = 80;

uint32_t MemoryNow() {
  return platform::GetClock().GetTickCount();
}

// Null unless the running game is a memory game, so a press on the exit button is harmless without
// one.
TSport_MemoryGame* RunningMemoryGame() {
  return SportManage ? dynamic_cast<TSport_MemoryGame*>(SportManage->Game(kMemoryGameOp)) : nullptr;
}

}  // namespace

// --- the window ---

TMemoryGameForm::TMemoryGameForm() {
  Name = "TMemoryGameForm";
  SetVisible(false);
  SetPicture("", 230, 30, 800, 640, false, 0, 0, 0, 0);
  SetBorders(75, 90, 53, 80);
  ExitButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 700, 600, 74, 40,
      [] {
        if (TSport_MemoryGame* game = RunningMemoryGame()) game->Quit();
      },
      "離開"_b5);
}

TMemoryGameForm::~TMemoryGameForm() {
  // A newer window that has taken over the global keeps its pointer.
  if (MemoryGameForm == this) MemoryGameForm = nullptr;
}

// --- the game ---

TSport_MemoryGame::TSport_MemoryGame() {
  SetUpExitPanel(kMemoryGameOp);
  // The first countdown second starts here, before the pictures are fetched.
  ClockBase = MemoryNow();
  DealBoard();
  HeartPic = ArcadePictureFile("icon_heart");
  BoardPic = ArcadePicture("CJ_BG1");
  CirclePic = ArcadePicture("little_circle");
  WrongPic = ArcadePicture("Icon_X_1");
  RightPic = ArcadePicture("Icon_O_1");
  TimePic = ArcadePicture("MiniGame_Time_1");
  ScorePic = ArcadePicture("MiniGame_Score_1");
  StopMusic();
}

TSport_MemoryGame::~TSport_MemoryGame() {
  HideExitPanel();
  if (MemoryGameForm) MemoryGameForm->Hide();
  MusicDue = 0;
}

// Deals Level + 2 circles: distinct numbers first, then places that do not overlap. Both Next
// counters name the next slot to fill, from 1, and must be back at 1 for a fresh board. The
// numbers come from 1..9, so Level must not exceed 7: with more than nine circles the first loop
// would find no unused number and would not end.
void TSport_MemoryGame::DealBoard() {
  platform::Clock& clock = platform::GetClock();
  const int32_t circles = Level + 2;
  while (NumbersDealtNext <= circles) {
    const auto number = static_cast<uint8_t>(1 + clock.Random(9));
    bool held = false;
    for (int slot = 1; slot < NumbersDealtNext; ++slot)
      held = held || Circle(slot).Number == number;
    if (held) continue;
    TSport_UnitMemoryGame& circle = Circle(NumbersDealtNext++);
    circle.Number = number;
    // Shown from the start, so the number is visible while memorising and presses on it are
    // ignored.
    circle.Shown = 1;
  }
  // Slot order is number order.
  for (int pass = 1; pass < NumbersDealtNext; ++pass)
    for (int slot = 1; slot + 1 < NumbersDealtNext; ++slot)
      if (Circle(slot).Number > Circle(slot + 1).Number)
        std::swap(Circle(slot).Number, Circle(slot + 1).Number);
  // Slot order is also the order of pressing: 7, 2, 5 has become 2, 5, 7, and slot 1 is expected
  // first. Swapping the numbers alone was enough, as the places are given out from here on.
  // Rejected places count as tries too, which bounds this loop.
  for (int tries = 0; PlacesDealtNext <= circles && tries < kPlaceTries; ++tries) {
    const auto x = static_cast<int32_t>(201 + clock.Random(362));
    const auto y = static_cast<int32_t>(101 + clock.Random(263));
    bool crowded = false;
    // Two circles collide when they are too close in both directions; enough distance in one of
    // them will do.
    for (int slot = 1; slot < PlacesDealtNext; ++slot)
      crowded = crowded || (std::abs(Circle(slot).X - x) < kCircleWidth &&
                            std::abs(Circle(slot).Y - y) < kCircleHeight);
    if (crowded) continue;
    TSport_UnitMemoryGame& circle = Circle(PlacesDealtNext++);
    circle.X = x;
    circle.Y = y;
  }
}

// Starts the next board with its own countdown and full time. Lives, BoardsCleared and Level carry
// over.
void TSport_MemoryGame::NewBoard() {
  // Must come before DealBoard, whose loops continue from these counters and would deal nothing if
  // they still stood at the end.
  NumbersDealtNext = NextExpected = PlacesDealtNext = 1;
  Memorising = 1;
  RevealDue = 1;
  State = kCountdown;
  Countdown = kMemoryCountdownStart;
  ClockBase = MemoryNow();
  TimeLeft = kBoardSeconds;
  DealBoard();
}

// From 4 the count falls each second through 3, 2, 1 and 0 to -1; the call after that skips the
// wait and starts the play.
void TSport_MemoryGame::StepCountdown(uint32_t now) {
  if (platform::TickElapsed(now, ClockBase) < kMemorySecondMs && Countdown >= 0) return;
  if (Countdown < 0) {
    State = kPlaying;
    // The second for memorising is measured from here, not from the deal.
    ShowStart = now;
    // The music starts with the first board that finds the flag set and is not restarted by later
    // ones.
    if (MusicDue != 0) {
      PlayMusic("sound\\BGM0019.wav", false);
      MusicDue = 0;
    }
  }
  --Countdown;
  if (Countdown > 0) PlaySoundFile("sound\\wav0145.wav");
  if (Countdown == 0) PlaySoundFile("sound\\wav1610.wav");
  ClockBase = now;
}

// Takes the life at once but leaves the sound and the start time of the mark to DrawMarks. Callers
// test WrongShowing first, so one board costs one life.
void TSport_MemoryGame::LoseLife() {
  --Lives;
  WrongShowing = 1;
  WrongSoundDue = 1;
}

void TSport_MemoryGame::Step() {
  if (Left || (CH_GameStartForm && CH_GameStartForm->Visible)) return;
  if (MemoryGameForm && !MemoryGameForm->Visible) MemoryGameForm->Show();
  const uint32_t now = MemoryNow();
  if (State == kCountdown) StepCountdown(now);
  // A board showing a mark is in kMark and stops here, so its seconds do not run on.
  if (State != kPlaying) return;
  // A wrong circle pressed in this frame has already ended the board: the time running out
  // with it costs no second life.
  if (TimeLeft == 0 && WrongShowing == 0) LoseLife();
  if (platform::TickElapsed(now, ClockBase) >= kMemorySecondMs) {
    TimeLeft = std::max(TimeLeft - 1, 0);
    ClockBase = now;
  }
}

// Finds the circle under the pointer and compares its slot with the expected one. Edges count as
// hits, and where two circles touch the lower slot wins.
void TSport_MemoryGame::HandleMouseDown(uint8_t button, uint8_t, int32_t x, int32_t y) {
  if (Left || button != kMouseLeft) return;
  int pressed = 0;
  for (int slot = 1; slot <= PlacesDealt() && pressed == 0; ++slot) {
    const TSport_UnitMemoryGame& c = Circle(slot);
    if (x >= c.X && x <= c.X + kCircleWidth && y >= c.Y && y <= c.Y + kCircleHeight) pressed = slot;
  }
  // Shown also blocks presses during the countdown and the memorising, when all numbers are open.
  // After a mistake the board takes no more presses.
  if (pressed == 0 || Circle(pressed).Shown != 0 || WrongShowing != 0) return;
  if (pressed == NextExpected) {
    PlaySoundFile("sound\\wav1611.wav");
    Circle(pressed).Shown = 1;
    ++NextExpected;
  } else {
    LoseLife();
    // The wrong circle opens too, so the player sees which number was pressed.
    Circle(pressed).Shown = 1;
  }
  if (NextExpected > NumbersDealt()) {
    // The board is complete. Its circles are all open, so further presses do nothing until
    // NewBoard.
    NextExpected = 1;
    ++BoardsCleared;
    // Every four cleared boards raise the level: 3 boards give 3 / 4 + 1 = 1, the fourth gives 2
    // and so one circle more, up to kMaxLevel.
    Level = static_cast<uint8_t>(std::min(BoardsCleared / 4 + 1, kMaxLevel));
    PlaySoundFile("sound\\wav0152.wav");
    RightShowing = 1;
    RightTime = MemoryNow();
  }
  if (BoardsCleared >= kBoardsToWin) {
    // The result time of a win runs from this press, so the 2.5 seconds of the right mark are part
    // of its five seconds.
    EndTime = MemoryNow();
    Won = 1;
  }
}

void TSport_MemoryGame::Quit() {
  // Stops Step, the presses, the marks and the later report in Draw; the loss is reported right
  // here.
  Left = true;
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  HideExitPanel();
}

void TSport_MemoryGame::Finish(uint8_t result) {
  RolePause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  HideExitPanel();
}

void TSport_MemoryGame::DrawBoard(const TDrawTarget& target, uint32_t now) {
  // Memorising shows the numbers without circles. When the second is up they are hidden, and the
  // circles appear from the next frame on.
  if (Memorising != 0) {
    if (platform::TickElapsed(now, ShowStart) >= kMemoryMemoriseMs) {
      Memorising = 0;
      for (TSport_UnitMemoryGame& circle : Circles) circle.Shown = 0;
    }
  } else if (CirclePic != -1 && CachePicDB) {
    for (int slot = 1; slot <= PlacesDealt(); ++slot)
      CachePicDB->DrawPicToBuf(CirclePic, Circle(slot).X, Circle(slot).Y, target);
  }
  if (CirclePic == -1) return;
  for (int slot = 1; slot <= PlacesDealt(); ++slot) {
    const TSport_UnitMemoryGame& c = Circle(slot);
    // Drawn after the circles, so an opened number lies on top of its circle.
    if (c.Shown != 0)
      DrawNumberByName(target, c.X + 18, c.Y + 10, c.Number, "Num_White5_1", 10, true, true);
  }
}

// Works off the flags set by the presses and the clock. A right mark lasts 2.5 seconds and leads
// to the next board or the win; a wrong one takes 3 seconds in two halves.
void TSport_MemoryGame::DrawMarks(const TDrawTarget& target, uint32_t now) {
  if (RightShowing != 0) {
    State = kMark;
    if (platform::TickElapsed(now, RightTime) < kMemoryRightMarkMs) {
      if (RightPic != -1 && CachePicDB) CachePicDB->DrawPicToBuf(RightPic, 339, 250, target);
    } else {
      RightShowing = 0;
      if (Won != 0)
        State = kOver;
      else
        NewBoard();
    }
  }
  if (WrongShowing != 0) {
    State = kMark;
    // The first frame of a wrong mark plays the sound and sets its start time; without this the
    // time below would be measured from an older mark.
    if (WrongSoundDue != 0) {
      PlaySoundFile("sound\\wav1607.wav");
      WrongSoundDue = 0;
      WrongTime = now;
    }
    const uint32_t since = platform::TickElapsed(now, WrongTime);
    if (since < kMemoryWrongMarkMs) {
      if (WrongPic != -1 && CachePicDB) CachePicDB->DrawPicToBuf(WrongPic, 353, 250, target);
    } else if (RevealDue != 0) {
      // After 1.5 seconds the cross gives way to the solution: all numbers open once and stay
      // until the 3 seconds are over.
      RevealDue = 0;
      for (int slot = 1; slot <= NumbersDealt(); ++slot) Circle(slot).Shown = 1;
    }
    if (since >= kMemoryWrongEndMs) {
      if (Lives <= 0) {
        Lives = -1;
        State = kOver;
        // A loss counts its five seconds from here, after the mark, unlike a win.
        EndTime = now;
      } else if (Won == 0) {
        NewBoard();
      }
      // NewBoard does not clear this flag; left set, it would put the fresh board back into kMark
      // on the next frame.
      WrongShowing = 0;
    }
  }
}

void TSport_MemoryGame::Draw() {
  const TDrawTarget target = FrameTarget();
  const uint32_t now = MemoryNow();
  if (CachePicDB) {
    if (BoardPic != -1) CachePicDB->DrawPicToBuf(BoardPic, 200, 100, target);
    // Heart i spans x from 90 + 40 * i to 120 + 40 * i, so the third lies at 170 to 200. With
    // Lives at 0 or -1 the loop draws none.
    if (HeartPic != -1)
      for (int32_t i = 0; i < std::min(Lives, kLives); ++i)
        CachePicDB->DrawPicReduced(HeartPic, TRect{90 + 40 * i, 10, 120 + 40 * i, 35}, target);
  }
  if (State == kPlaying || State == kMark) DrawBoard(target, now);
  if (CachePicDB) {
    if (ScorePic != -1) CachePicDB->DrawPicToBuf(ScorePic, 630, 10, target);
    if (TimePic != -1) CachePicDB->DrawPicToBuf(TimePic, 330, 10, target);
  }
  DrawNumberByName(target, 740, 13, std::max(BoardsCleared, 0), "Num_White5_1", 3, true, true);
  DrawNumberByName(target, 430, 13, std::max(TimeLeft, 0), "Num_White5_1", 3, true, true);
  if (State == kCountdown) {
    // 3, 2 and 1 appear as numbers and 0 as the word; at 4 and at -1 nothing is drawn.
    if (Countdown == 0)
      DrawWord(target, 400, 300, "Go", 1, 1.0, kMemoryWordStep, 0, true, true);
    else if (Countdown >= 1 && Countdown <= 3)
      DrawNumberByName(target, 400, 300, Countdown, "Num_YellowRed10_2", 5, true, true);
  }
  // Runs before the test for kOver, so a game ended by a mark shows its word in the same frame.
  if (!Left) DrawMarks(target, now);
  if (State != kOver) return;
  DrawWord(target, 400, 300, Won != 0 ? "You Win" : "You Lose", 1, 1.0, kMemoryWordStep, 0, true,
           true);
  // Every frame once the five seconds are up: the manager lets one report a second out.
  if (!Left && platform::TickElapsed(now, EndTime) >= kMemoryResultMs) Finish(Won != 0 ? 1 : 0);
}

// Fills the manager's row for this game; leaving through the manager takes the same path as the
// exit button, Quit.
void InstallMemoryGame(TSportManage& manage) {
  TSportOp& row = manage.Row(kMemoryGameOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TSport_MemoryGame>();
  };
  row.StartAction = [](TBaseSport&) {
    if (MemoryGameForm) MemoryGameForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* memory = dynamic_cast<TSport_MemoryGame*>(&game)) memory->Quit();
  };
  row.HideWindows = [] {
    if (MemoryGameForm) MemoryGameForm->Hide();
  };
}

void InstallMemoryGameWindow() {
  SetWindowMaker("TMemoryGameForm", MemoryGameForm);
}
