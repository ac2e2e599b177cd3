#pragma once
// The quiz event: a full-screen window over the event hall (scene 10079) that the server
// opens, fills with a question and four answers at a time, and closes. The player answers by
// clicking one of the answers within six seconds; the server tells the right answer, the lives
// left and, at the end, who won. The client only shows, times and reports the choice.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;

inline constexpr uint8_t kQuizSub = 8;

class TConundrumGame : public TSe_Form {
 public:
  static constexpr int kAnswers = 4;
  // Lists and rankings keep this many names; the ranking's further names still reach the chat.
  static constexpr int kNames = 20;
  static constexpr uint8_t kFullLives = 6;
  enum : uint8_t { kNoResult = 0, kRight = 1, kWrong = 2, kMissed = 3 };
  // The rectangle of answer i (1..4) that takes the click.
  static constexpr int32_t kAnswerX = 250;
  static constexpr int32_t kAnswerWidth = 288;
  static constexpr int32_t kAnswerHeight = 24;
  static constexpr int32_t AnswerTop(int i) { return 68 * i + 116; }

  TConundrumGame();
  ~TConundrumGame() override;

  void Draw() override;

  // One server message of 57/8, from its kind byte on (decoded whole by the family).
  struct TMessage;
  void HandleMessage(const TMessage& message);
  void Open();
  void Close();
  // Asks the server to end the event for the player; at most once a second, since the draw
  // asks on every frame while the player stands outside the hall.
  void RequestLeave();
  // A mouse-button release during play (before the widgets see it).
  void Answer(int32_t x, int32_t y);
  void Reset();
  // The answer box (1..4) under a point, 0 none; also kept in Hovered.
  uint8_t HoverTest(int32_t x, int32_t y);

  TSe_FixedButton* ExitButton = nullptr;
  std::unique_ptr<THuman> PlayerFigure;
  std::unique_ptr<THuman> Portrait;
  std::unique_ptr<THuman> LifeFigure;
  int32_t LifePicSet = 0;
  platform::TDateTime QuestionStart = 0;
  uint8_t Out = 0;
  uint8_t SoundDue = 0;
  uint8_t ShowingResult = 0;
  uint8_t RankingPhase = 0;
  uint8_t NotInList = 0;
  uint8_t ListReceived = 0;
  uint8_t LifeGained = 0;
  platform::TDateTime ResultStart = 0;
  double BlinkWait = 0;  // seconds
  platform::TDateTime BlinkBase = 0;
  platform::TDateTime MarkBlinkBase = 0;
  platform::TDateTime DotsBase = 0;
  uint8_t Dots = 0;
  int32_t TickCounter = 2;
  std::string Question;
  std::array<std::string, kAnswers + 1> Answers;  // 1..4
  std::string AnsweredQuestion;
  std::array<std::string, kAnswers + 1> AnsweredAnswers;  // 1..4
  std::array<std::string, kNames + 1> Names;              // 1..20
  int32_t NameCount = 0;
  uint8_t Lives = kFullLives;
  uint8_t CanAnswer = 0;
  uint8_t Chosen = 0;
  uint8_t Right = 0;
  uint8_t Result = 0;
  uint8_t Hovered = 0;
  uint16_t QuestionNumber = 0;

 private:
  void MoveToAnswered();
  void FillNames(const std::vector<int32_t>& ids, bool ranking);
  void DrawTimer();
  void DrawQuestion();
  void DrawPortraitAndLives();
  void DrawNames();
  void StepResult();
  void LoadPictures();

  int Background = -1;
  int SecondPic = -1, RightPic = -1, WrongPic = -1, MissPic = -1, CorrectMarkPic = -1,
      ChoiceMissPic = -1, TimerPic = -1, GotItPic = -1, LostPic = -1;
  bool leaveSent_ = false;
  uint32_t leaveTick_ = 0;
};

struct TConundrumGame::TMessage {
  uint8_t Kind = 0;
  uint16_t Number = 0;
  std::string Text;  // kinds 1 and 7
  std::array<std::string, kAnswers + 1> Answers;
  std::vector<int32_t> Ids;        // kind 2
  std::vector<std::string> Ranks;  // kind 10
  uint8_t Right = 0, Lives = 0, Result = 0, Notice = 0;
};

extern TConundrumGame* ConundrumGame;

// The window's loader entry.
void InstallConundrumWindow();
// 57/8 both ways: the server's kinds 1-11, the requests' variants 2 (leave) and 3 (answer).
void InstallConundrumMessages(TFConnect& connect);
