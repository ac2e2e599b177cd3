#pragma once
// The memory game: each board shows three to five numbered circles for a second, then hides
// the numbers; the player clicks the circles in ascending order of their numbers within ten
// seconds. A wrong circle or the time running out costs one of three lives; a cleared board
// scores a point and every four add a circle. Twelve boards win, the third life lost loses.
// The game runs wholly on the client and reports only its result.
#include <array>
#include <cstdint>

#include "minigames/SportManage.h"
#include "ui/se_UI.h"

inline constexpr uint8_t kMemoryGameOp = 15;

// One circle of a board.
class TSport_UnitMemoryGame {
 public:
  uint8_t Number = 0;  // 1..9
  int32_t X = 0;       // the circle's top-left corner on the screen
  int32_t Y = 0;
  uint8_t Shown = 1;  // its number is drawn
};

class TSport_MemoryGame : public TBaseSport {
 public:
  static constexpr int kSlots = 10;  // slots 1..9 hold a board; slot 0 never does
  static constexpr int32_t kBoardSeconds = 10;
  static constexpr int32_t kLives = 3;
  static constexpr int32_t kBoardsToWin = 12;
  static constexpr int32_t kMaxLevel = 7;
  static constexpr int32_t kCircleWidth = 38;
  static constexpr int32_t kCircleHeight = 37;
  static constexpr int kPlaceTries = 500;

  enum : int32_t { kOver = 0, kMark = 1, kCountdown = 2, kPlaying = 3 };

  TSport_MemoryGame();
  ~TSport_MemoryGame() override;

  void Update() override { Step(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    HandleMouseDown(button, shift, x, y);
  }

  void Step();
  void HandleMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  // The leave buttons: lost, at any time.
  void Quit();
  void Finish(uint8_t result);
  // A board of the current level: numbers, then places.
  void DealBoard();
  void NewBoard();
  // Circles on the board: numbers dealt, places dealt.
  int32_t NumbersDealt() const { return NumbersDealtNext - 1; }
  int32_t PlacesDealt() const { return PlacesDealtNext - 1; }
  TSport_UnitMemoryGame& Circle(int slot) { return Circles[static_cast<size_t>(slot)]; }

  std::array<TSport_UnitMemoryGame, kSlots> Circles{};
  int32_t NumbersDealtNext = 1;
  int32_t NextExpected = 1;
  uint8_t Level = 1;
  uint8_t PlacesDealtNext = 1;
  int BoardPic = -1;
  int CirclePic = -1;
  int WrongPic = -1;
  int RightPic = -1;
  int TimePic = -1;
  int ScorePic = -1;
  int HeartPic = -1;
  int32_t Countdown = 4;
  int32_t State = kCountdown;
  uint32_t EndTime = 0;
  uint32_t RightTime = 0;
  uint32_t WrongTime = 0;
  int32_t TimeLeft = kBoardSeconds;
  uint32_t ClockBase = 0;
  uint32_t ShowStart = 0;
  uint8_t Memorising = 1;
  uint8_t WrongShowing = 0;
  uint8_t RightShowing = 0;
  uint8_t WrongSoundDue = 0;
  uint8_t RevealDue = 1;
  uint8_t Won = 0;
  int32_t BoardsCleared = 0;
  int32_t Lives = kLives;
  uint8_t MusicDue = 1;
  // Given up through a leave button: nothing more is played or reported.
  bool Left = false;

 private:
  void StepCountdown(uint32_t now);
  void LoseLife();
  void DrawBoard(const TDrawTarget& target, uint32_t now);
  void DrawMarks(const TDrawTarget& target, uint32_t now);
};

// The game's window: no picture, "離開" only.
class TMemoryGameForm : public TSe_Form {
 public:
  TMemoryGameForm();
  ~TMemoryGameForm() override;

  TSe_FixedButton* ExitButton = nullptr;
};

extern TMemoryGameForm* MemoryGameForm;

void InstallMemoryGame(TSportManage& manage);
void InstallMemoryGameWindow();
