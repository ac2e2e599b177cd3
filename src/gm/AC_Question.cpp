/*
 * Carries a multiple-choice question from the server to the screen and the reply back, and sends
 * GM commands for a clicked figure. A question message is decoded into Arrive, which stores it and
 * sets Pending; Draw then puts it into the talk box, whose callbacks lead to Answer or GiveUp. The
 * reply value does not travel as an argument: the request builder reads AnswerValue and the
 * player's QuestionState, so both must hold their values when the request is sent, and
 * QuestionState is reset afterwards.
 */
#include "gm/AC_Question.h"

#include <utility>

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "gm/GmManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"

TAC_Question* AC_Question = nullptr;
TAC_GMForm* AC_GMForm = nullptr;

namespace {

constexpr int32_t kNoticeMs = 1200;
constexpr uint8_t kFirstFighter = 1;
constexpr uint8_t kLastFighter = 16;
constexpr uint8_t kQuestionSide = 2;

bool InGame() {
  return FCtrl && FCtrl->InGame != 0;
}

uint8_t QuestionSource() {
  return g_Player ? g_Player->QuestionState : 0;
}

void EndFightInput() {
  if (g_FightField) g_FightField->EndCommandInput();
}

// The first fighter of the question's side, when a fight runs.
const TFightHum* QuestionSpeaker() {
  if (!g_FightField) return nullptr;
  // Slots run from 1 to 16 inclusive; empty slots and fighters with Id 0 are passed over.
  for (uint8_t slot = kFirstFighter; slot <= kLastFighter; ++slot) {
    const TFightHum* fighter = g_FightField->Fighters[slot].get();
    if (fighter && fighter->Id > 0 && fighter->Side == kQuestionSide) return fighter;
  }
  return nullptr;
}

std::string RowsText(const std::vector<std::string>& rows) {
  std::string text;
  // Each row ends in a line break, the last one too: "A" and "B" give "A\r\nB\r\n".
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

}  // namespace

TAC_Question::TAC_Question() {
  Name = "AC_Question";
  SetPicture("memo1", 0, 0, 0, 0, false, 0, 0, 0, 0);
  SetVisible(false);
}

void TAC_Question::Show() {
  TSe_Form::Show();
}

void TAC_Question::Hide() {
  TSe_Form::Hide();
}

void TAC_Question::Draw() {
  if (Pending != 1 || !QuitTalkMsgForm) return;
  const TFightHum* speaker = QuestionSpeaker();
  if (speaker) QuitTalkMsgForm->SetSpeaker(static_cast<const THuman*>(speaker), 0, 0);
  // The callbacks go through the global pointer and do nothing when it is null.
  QuitTalkMsgForm->ShowSelectList(
      QuestionText, RowsText(Choices), false, false,
      [](int32_t row) {
        if (AC_Question) AC_Question->Answer(row);
      },
      [] {
        if (AC_Question) AC_Question->GiveUp();
      });
  // In a fight without a fighter of the question's side the box is put up anew each frame.
  if (speaker || !g_FightField) Pending = 0;
}

void TAC_Question::Arrive(uint8_t source, const std::string& question,
                          std::vector<std::string> answers) {
  // The source is kept on the player because the request builder later derives the reply's first
  // byte from it.
  if (g_Player) g_Player->QuestionState = source;
  MemoLines.clear();
  Choices.clear();
  MemoLines.push_back(question);
  QuestionText = question;
  Choices = std::move(answers);
  Show();
  Pending = 1;
}

void TAC_Question::Answer(int32_t index) {
  PlaySoundFile("sound\\wav0151.wav");
  // Rows count from 0 and the reply from 1, so row 2 is sent as 3.
  AnswerValue = index + 1;
  if (InGame() && FConnect) FConnect->SedMessage(kGmMajor, 1, 0);
  MemoLines.clear();
  Choices.clear();
  Hide();
  EndFightInput();
  // Must follow the send: with state 0 the builder returns false and writes no reply.
  if (g_Player) g_Player->QuestionState = 0;
}

void TAC_Question::GiveUp() {
  // Lies outside the answers 1 to 4, so it cannot be mistaken for a choice.
  AnswerValue = 255;
  if (InGame()) {
    if (FConnect) FConnect->SedMessage(kGmMajor, 1, 0);
    // Source 199 is given up without a notice. The test needs QuestionState as Arrive set it,
    // hence the reset below.
    if (QuestionSource() != 199) ShowSystemNotice("玩家放棄回答問題"_b5, kNoticeMs);
  }
  if (g_Player) g_Player->QuestionState = 0;
  Settle();
}

void TAC_Question::Verdict(uint8_t flag, uint8_t right) {
  // Any flag other than 1 is ignored, and the window stays as it is. With flag 1, each value of
  // right except 1 counts as a wrong answer.
  if (flag != 1) return;
  ShowSystemNotice(
      right == 1 ? std::string("真聰明..恭喜你答對了!!"_b5) : std::string("喔喔~~你答錯了喔"_b5),
      kNoticeMs);
  Hide();
}

void TAC_Question::Settle() {
  MemoLines.clear();
  Choices.clear();
  Hide();
  EndFightInput();
}

namespace {

// Returns false and leaves target untouched when another cursor kind is active. Otherwise the id
// is stored even outside the game, but the false result then stops the caller from sending. The
// three cursor kinds differ, so one click passes at most one of the Pick methods.
bool PickIn(int32_t cursor, int32_t figureId, int32_t& target) {
  if (!Form1 || Form1->MouseMode != cursor) return false;
  // The display's cursor only: the game's cursor kind stays the pick's.
  if (joCursor) joCursor->ShowArrow();
  target = figureId;
  return InGame();
}

// The figure id is not passed on to the request here; PickIn has already stored it in the caller's
// target member.
void SendAndLog(uint8_t sub, std::string line) {
  if (FConnect) FConnect->SedMessage(kGmMajor, sub, 0);
  if (GmManage) GmManage->Log(std::move(line));
}

}  // namespace

void TAC_GMForm::PickQuestionTarget(int32_t figureId) {
  // The question command has no request layout: only its log line goes out.
  if (!PickIn(kGmQuestionCursor, figureId, QuestionTargetId)) return;
  SendAndLog(2, "對玩家 "_b5 + std::to_string(figureId) + " 問問題"_b5);
}

void TAC_GMForm::PickMuteTarget(int32_t figureId) {
  if (!PickIn(kGmMuteCursor, figureId, MuteTargetId)) return;
  SendAndLog(3, "玩家 "_b5 + std::to_string(figureId) + " 被禁言"_b5);
}

void TAC_GMForm::PickReleaseTarget(int32_t figureId) {
  if (!PickIn(kGmReleaseCursor, figureId, ReleaseTargetId)) return;
  SendAndLog(4, "玩家 "_b5 + std::to_string(figureId) + " 被解言"_b5);
}

namespace {

struct TQuestionFields {
  uint8_t Source = 0;
  std::string Question;
  std::vector<std::string> Answers;
  void Read(TMessageView& m) {
    Source = m.ReadByte();
    Question = std::string(m.ReadString());
    for (int i = 0; i < 3; ++i) Answers.emplace_back(m.ReadString());
    // The fourth answer is whatever remains of the message, so it has to be read last. Answers
    // ends up with four entries.
    Answers.emplace_back(m.ReadRest());
  }
};

struct TVerdictFields {
  uint8_t Flag = 0;
  uint8_t Right = 0;
  void Read(TMessageView& m) {
    Flag = m.ReadByte();
    Right = m.ReadByte();
  }
};

}  // namespace

void InstallQuestionMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kGmMajor, 1, Decoded<TQuestionFields>([](const TMessageContext&, const TQuestionFields& q) {
        if (AC_Question) AC_Question->Arrive(q.Source, q.Question, q.Answers);
      }));
  connect.RegisterHandler(
      kGmMajor, 2, Decoded<TVerdictFields>([](const TMessageContext&, const TVerdictFields& v) {
        if (AC_Question) AC_Question->Verdict(v.Flag, v.Right);
      }));
  connect.RegisterBuilder(kGmMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    const uint8_t source = QuestionSource();
    // Without an open question of source 1 or 199 there is nothing to reply to, and false is
    // returned before anything is written.
    if ((source != 1 && source != 199) || !AC_Question) return false;
    // Source 1 becomes 1 and source 199 becomes 2. Choosing the first row for source 199 thus
    // writes byte 2, then the long value 1.
    message.Byte(source == 1 ? 1 : 2);
    message.Long(AC_Question->AnswerValue);
    return true;
  });
}
