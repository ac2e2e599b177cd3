#pragma once
// The furniture mailbox's windows: the writing window, which sends a letter to any player who
// also owns a mailbox (friends and organisation members through the ordinary mail composer),
// and the reading window for the mailbox letters of the mail box. Both share the mail
// windows' place on the screen and keep their letters in the mail box's stores.
#include <cstdint>
#include <memory>
#include <string>

#include "net/DZ_BasicConnect.h"
#include "platform/clock.h"
#include "social/MailRecord.h"
#include "ui/se_UI.h"

class THuman;
class TSe_Editor;
class TSe_Memo;

// A 14/16: the operation; a result (1) or a letter (2).
struct TFurMailFields {
  uint8_t Operation = 0;
  uint8_t Result = 0;
  int32_t Kind = 0;
  std::string Sender;
  platform::TDateTime Time = 0;
  std::string Text;
  void Read(TMessageView& m);
};

class TFurMailBoxForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 253;
  static constexpr int32_t kHeight = 371;
  static constexpr size_t kReceiverBytes = 10;

  TFurMailBoxForm();
  ~TFurMailBoxForm() override;

  void Open(uint8_t reply);
  void Show() override;
  void Hide() override;
  void SendClick();
  void Reset();
  // The receiver's name as the request carries it (at most 10 bytes, whole characters).
  std::string Receiver() const;
  std::string LetterText() const;
  void SetLetterText(const std::string& text);
  // Shows a sent copy read only.
  void ViewSent(const std::string& name, const std::string& text);
  void Draw() override;

  TSe_Editor* ReceiverEditor = nullptr;
  TSe_Memo* LetterMemo = nullptr;
  TSe_FixedButton* SendButton = nullptr;
  TSe_FixedButton* ClearButton = nullptr;
  TSe_FixedButton* PastButton = nullptr;
  uint8_t ReplyMode = 0;
  uint8_t ReceiverHasMailbox = 0;
  std::string LastSentText;
  int8_t ViewMode = 0;
  // The spouse's figure, copied from the marriage card when the window shows.
  std::unique_ptr<THuman> SpouseFigure;
  // What the next 14/6 carries.
  std::string RequestName;
  std::string RequestText;
};

class TReadFurMailBoxForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 253;
  static constexpr int32_t kHeight = 371;

  TReadFurMailBoxForm();
  ~TReadFurMailBoxForm() override;

  // The stored letter at mail box position `index`.
  void ShowLetter(int32_t index, const TMailRecord& letter);
  void Show() override;
  void Hide() override;
  void Draw() override;
  void ReplyClick();
  void NextClick();
  void PrevClick();
  void DeleteClick();
  void Reset();

  TSe_Memo* LetterMemo = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* ReplyButton = nullptr;
  TSe_FixedButton* DeleteButton = nullptr;
  std::string DateText;
  std::string SenderText;
  uint8_t IsInvitation = 0;
  uint8_t ReplyCarry = 0;
  int32_t CurrentIndex = 0;
  // The spouse's figure, copied from the marriage card when the window shows.
  std::unique_ptr<THuman> SpouseFigure;
};

extern TFurMailBoxForm* FurMailBoxForm;
extern TReadFurMailBoxForm* ReadFurMailBoxForm;

// Adds an arrived letter to the mail box's received store (kind 101 kept as 100).
void StoreFurMailLetter(const TFurMailFields& letter);
void RevFurMail(const TFurMailFields& f);

void InstallFurMailBox();
