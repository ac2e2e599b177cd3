#pragma once
// The area-answer event: the server poses a question with four answers in the quiz prompt box
// and the players answer by where they stand in the event hall (scene 10095); the client sends
// no answer. This window shows the player's lives, the countdown and the list of players.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;

inline constexpr uint8_t kAreaAnswerSub = 10;

class TWaterMelonGame : public TSe_FixedForm {
 public:
  static constexpr int kAnswers = 4;
  static constexpr int kNames = 20;
  static constexpr int32_t kFullLives = 3;
  // A row's first half is filled with spaces up to this many bytes.
  static constexpr size_t kColumnBytes = 31;
  static constexpr size_t kQuestionBytes = 62;
  static constexpr int32_t kPromptWrapCells = 64;
  static constexpr int32_t kLifeY = 488;
  // The life display while the timed-effect icon row shows icons.
  static constexpr int32_t kRaisedLifeY = 448;

  struct TMessage {
    uint8_t Kind = 0;
    std::string Question;
    std::array<std::string, kAnswers + 1> Answers;
    uint8_t Right = 0, Lives = 0, Notice = 0;
    std::vector<std::string> Ranks;  // kind 5
    std::vector<int32_t> Ids;        // kind 7
  };

  TWaterMelonGame();
  ~TWaterMelonGame() override;

  void Draw() override;

  void HandleMessage(const TMessage& message);
  void Open();
  void Close();
  // At most once a second: the draw asks on every frame while the player is outside the hall.
  void RequestLeave();
  void Reset();
  // The two rows of the prompt box's list for the answers.
  static std::string AnswerRow(const std::string& first, int firstNumber,
                               const std::string& second);
  // The life display's top: raised while the timed-effect icon row shows icons.
  static int32_t LifeTop();

  int32_t LifePicSet = -1;
  platform::TDateTime CountdownStart = 0;
  int32_t TickCounter = 2;
  int32_t Lives = kFullLives;
  std::string Question;
  std::array<std::string, kAnswers + 1> Answers;  // 1..4
  std::array<std::string, kNames + 1> Names;      // 1..20
  int32_t NameCount = 0;
  std::unique_ptr<THuman> LifeFigure;

 private:
  void ShowQuestion();
  void ShowResult(uint8_t right, uint8_t lives);
  void DrawLives();
  void StepCountdown();
  void DrawNames();

  bool leaveSent_ = false;
  uint32_t leaveTick_ = 0;
};

extern TWaterMelonGame* WaterMelonGame;

void InstallWaterMelonWindow();
// 57/10 both ways: the server's kinds 1-8 and the leave request (variant 2).
void InstallWaterMelonMessages(TFConnect& connect);
