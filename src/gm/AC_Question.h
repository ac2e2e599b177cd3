#pragma once
// Two small controllers between the server's major-16 messages and the screen: the fight
// question (the server's multiple-choice question, shown in the quit-question box, answered
// or given up with 16/1) and the GM commands on a clicked player (mute 16/3, release 16/4).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TFConnect;

class TAC_Question : public TSe_Form {
 public:
  TAC_Question();

  // The per-frame step: puts a pending question on screen; the window itself never paints.
  void Draw() override;
  void Show() override;
  void Hide() override;

  // 16/1's arrival: the source byte, the question and its four answers.
  void Arrive(uint8_t source, const std::string& question, std::vector<std::string> answers);
  // The choice list's selection (row 0..3) and the question box's close.
  void Answer(int32_t index);
  void GiveUp();
  // 16/2: the verdict, when flag is 1.
  void Verdict(uint8_t flag, uint8_t right);

  // The memo's lines (the question) and the choice list's rows (the answers).
  std::vector<std::string> MemoLines;
  std::vector<std::string> Choices;
  int32_t AnswerValue = 0;  // 1..4, or 255 for giving up
  uint8_t Pending = 0;
  std::string QuestionText;

 private:
  void Settle();
};

// The targets of the GM commands on a clicked player.
class TAC_GMForm {
 public:
  // Called by the figure click in this order; each acts only in its own cursor kind.
  void PickQuestionTarget(int32_t figureId);
  void PickMuteTarget(int32_t figureId);
  void PickReleaseTarget(int32_t figureId);

  int32_t QuestionTargetId = 0;
  int32_t MuteTargetId = 0;
  int32_t ReleaseTargetId = 0;
  int32_t ReplyTargetId = 0;  // set by the GM form before each 199/1
};

inline constexpr int32_t kGmQuestionCursor = 6;
inline constexpr int32_t kGmMuteCursor = 7;
inline constexpr int32_t kGmReleaseCursor = 8;

extern TAC_Question* AC_Question;
extern TAC_GMForm* AC_GMForm;

// The handlers of 16/1 and 16/2 and the request 16/1.
void InstallQuestionMessages(TFConnect& connect);
