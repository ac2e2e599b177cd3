#pragma once
// The mail composer `TSe_SendMailForm` (one instance, `MailComposer`) and the two mail
// readers `TSe_ReadMailForm` (`FriendMailReader` for friend and system mails,
// `OrgMailReader` for organisation mails). The composer writes to one friend, one member,
// the checked friends or members, a notice's poster, the spouse or a contract partner; the
// server delivers the mail and the composer keeps a copy in the mail box's sent store. The
// readers show stored received mails, with reply, next, previous and delete.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "items/LookPreviews.h"
#include "social/MailRecord.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class THuman;
class TSe_FixedButton;
class TSe_Memo;

inline constexpr uint8_t kMailMajor = 14;
inline constexpr uint8_t kMailSub = 1;
inline constexpr uint8_t kFriendStatusSub = 9;
inline constexpr uint8_t kOrganMailMajor = 39;
inline constexpr uint8_t kOrganMailRequest = 4;
inline constexpr uint8_t kOrganMailArrival = 5;
// The contract partner's mail: the levelling contract's request and its mail variant.
inline constexpr uint8_t kContractMailMajor = 23;
inline constexpr uint8_t kContractMailSub = 104;
inline constexpr uint8_t kContractMailVariant = 13;
// A mail text that begins with this marker is a wedding invitation card.
inline constexpr char kInvitationMarker[] = "^inviation^";

// What the composer takes from the levelling-for-hire windows, which live above this folder.
struct TMailComposerNeighbours {
  // The contract's partner as the contract mode pictures him (the hirer's leveller, or the
  // leveller's chosen card row); false while the player has no contract partner.
  TSeam<bool(TPlayerPreviewLook& partner)> ContractPartner;
};
extern TMailComposerNeighbours MailComposerNeighbours;

class TSe_SendMailForm : public TSe_Form {
 public:
  static constexpr uint8_t kToFriend = 0, kToMember = 1, kToCheckedFriends = 2,
                           kToCheckedMembers = 3, kToPoster = 4, kToSpouse = 5, kToPartner = 6;

  // The recipient's figure stands here (window coordinates), drawn with open eyes.
  static constexpr int32_t kFigureX = 188;
  static constexpr int32_t kFigureY = 244;

  TSe_SendMailForm();
  ~TSe_SendMailForm() override;

  // Opens the composer addressed by an opener: the mode and the recipient (modes 5 and 6
  // also put the recipient's name in the name field).
  void Open(uint8_t mode, int32_t recipientId, const std::string& name = {});
  void SendClick();
  void CloseClick();
  void ClearClick();
  void PastMailClick();
  // The text of the text box; the request carries it whole.
  std::string Text() const;
  void SetText(const std::string& text);

  void Show() override;
  void Hide() override;
  void Draw() override;

  bool Muted = false;
  // The recipient's name for modes 5 and 6, which their requests send.
  std::string NameField;
  TSe_Memo* Memo = nullptr;
  int32_t RecipientId = 0;
  uint8_t Mode = kToFriend;
  // The recipient block of the last request: 1 + id, or n + n ids.
  std::string RecipientBlock;
  std::string RecipientName;
  // The figure the contract mode shows; made on first use.
  std::unique_ptr<THuman> RecipientFigure;

  // Plays a sound file below the program folder (tests put their own).
  std::function<void(const std::string& file)> PlaySound;
  // Whether the client is in the game (requests are sent only then; tests put their own).
  std::function<bool()> InGame;

 private:
  void Send(uint8_t major, uint8_t sub);
  void StoreSentCopy(uint8_t kind, int32_t id, const std::string& name, const std::string& text);
};

class TSe_ReadMailForm : public TSe_FixedForm {
 public:
  explicit TSe_ReadMailForm(uint8_t readerKind = 0);
  ~TSe_ReadMailForm() override;

  // Shows a log-form mail: a text that begins with the invitation marker is shown without
  // it, with the invitation card.
  void LoadMail(const TMailRecord& mail);
  // The mail box's position of the mail, its party and name, then LoadMail and Show.
  void Open(int32_t mailIndex, const TMailRecord& mail);
  void StoreArrivedMail(int32_t sender, const std::string& text, platform::TDateTime time);
  void ImportLog();
  // A deleted character's old log folder removed (the rounding that made it).
  void DeleteLogFolder(uint16_t server, bool serverFlag, int32_t playerId);
  void Reset();

  void ReplyClick();
  void NextMailClick();
  void PrevMailClick();
  void DeleteClick();
  bool NextShown() const;
  bool PrevShown() const;
  TSe_FixedButton* NextButton() const { return next_; }

  void Show() override;
  void Hide() override;
  void Draw() override;

  TSe_Memo* Memo = nullptr;
  int32_t SenderId = 0;
  std::string TimeText;
  uint8_t ReaderKind = 0;
  TMailRecord Mail;
  bool Invitation = false;
  int32_t MailIndex = 0;
  std::string SenderName;
  bool LogImported = false;
  // Advances the portrait's blink clock, which the contract windows' figures share; answers
  // whether the eyes are closed now.
  bool StepBlink();
  // The portrait's blink: the next blink's wait, the last blink, eyes closed.
  int32_t BlinkInterval = 0;
  platform::TDateTime BlinkStamp = 0;
  bool Blinking = false;
  // Whether the last arrival was kept by the mail box.
  bool StoredLast = false;
  // The sender's figure, dressed every frame; made on first use.
  std::unique_ptr<THuman> SenderFigure;
  // The sender's figure stands here (window coordinates).
  static constexpr int32_t kFigureX = 188;
  static constexpr int32_t kFigureY = 244;

  // Plays a sound file below the program folder (tests put their own).
  std::function<void(const std::string& file)> PlaySound;

 private:
  void SetArrowButtons();
  TSe_FixedButton* next_ = nullptr;
  TSe_FixedButton* prev_ = nullptr;
};

extern TSe_SendMailForm* MailComposer;
extern TSe_ReadMailForm* FriendMailReader;
extern TSe_ReadMailForm* OrgMailReader;

// The mail messages: requests 14/1 and 39/4 from the composer, the arrivals 14/1 and 39/5,
// and the friend statuses 14/9. A cut message changes nothing.
class TFConnect;
void InstallMailMessages(TFConnect& connect);
