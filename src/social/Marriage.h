#pragma once
// Marriage: the wedding application window `TMarryApplication` (the server opens it on both
// partners' clients, each answers once; it also speaks the ceremony), the consent notices and
// the divorce question `TMarrySubForm` (a hidden receiver), the divorce window
// `TMarryDivorce` and the couple card `TMarryCard`, the friends window's fourth page with the
// spouse's figure, values, status and place. The server decides everything; these windows
// show what it sends and return the players' answers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "characters/DZ_Human.h"
#include "ui/se_UI.h"

class TMessageView;
class TRe_ElementIconPanel;
class TSe_FixedButton;

inline constexpr uint8_t kMarryMajor = 45;
inline constexpr uint16_t kOfficiantNpc = 14108;
inline constexpr uint16_t kGroomSuitItem = 25609;
inline constexpr uint16_t kBrideSuitItem = 25610;
// Names on the marriage windows and lines are cut on whole characters to these sizes.
inline constexpr size_t kMarryNameBytes = 16;
inline constexpr size_t kCoupleTextBytes = 13;

// A figure copied for a marriage window: identity, name, body and look; a transformed source
// gives its own look (body type and pattern), and the copy is not transformed.
void CopyMarryFigure(THuman& copy, const THuman& source, uint8_t kind);
// The figure of an id for the marriage windows: the player for its own id, else the scene
// figure; null when neither.
THuman* MarryFigureOf(int32_t id);
// The chat line of the marriage messages (speaker 10, kind 0, the kind's colour).
void MarryChatLine(const std::string& text);

// 45/20 as read: the code and the fields its code carries.
struct TMarryNotice {
  uint8_t Code = 0;
  size_t Length = 0;  // from the sub-code on
  int32_t Id1 = 0;
  int32_t Id2 = 0;
  int32_t Money = 0;
  bool Flag = false;
  std::string Text;  // code 8's text; the place of codes 19 and 29
  std::string Name1;
  std::string Name2;
  uint16_t EquipItem = 0;
  std::string EquipRecord;  // code 23's 34 bytes
  void Read(TMessageView& m);
};

class TMarryApplication : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 293;
  static constexpr int32_t kHeight = 209;
  static constexpr int32_t kNoticeMs = 2000;

  TMarryApplication();

  // 45/1: the partner must be in the scene.
  void RevApplication(int32_t partnerId);
  void ShowApplication();
  void MarryClick();
  void CancelClick();
  // 45/20 (the dispatcher hides the window after it).
  void RevNotice(const TMarryNotice& notice);
  // 45/21: the step, and the couple when the message names it.
  void RevCeremonyStep(uint8_t step, bool named, int32_t groomId, int32_t brideId);
  void PlayWeddingMusic(bool on);
  void SetWeddingEffect(bool on);
  // The text a ceremony step speaks (empty for none) and its time.
  std::string CeremonyText(uint8_t step) const;
  static int32_t CeremonyMs(uint8_t step);

  void Draw() override;
  bool MarryShown() const;
  bool WaitingShown() const;

  THuman PlayerFigure{-2};
  THuman PartnerFigure{-2};
  THuman Officiant{-2};
  THuman Groom{-2};
  THuman Bride{-2};
  int32_t AnnouncedGroom = 0;
  int32_t AnnouncedBride = 0;
  uint8_t Answer = 0;  // of the 45/11 being built
  // Plays the scene music file (tests put their own).
  std::function<void(const std::string& file)> PlayMusicFile;

 private:
  void Send(uint8_t answer);
  void Announce(int32_t groom, int32_t bride, const std::string& groomName,
                const std::string& brideName, const std::string& place);
  std::string Who(const TMarryNotice& notice) const;
  THuman* Speaker(uint8_t step);
  TSe_FixedButton* marry_ = nullptr;
  TSe_FixedButton* waiting_ = nullptr;
  uint8_t rememberedBody_ = 0;
};

// The receiver of the consent notices and the divorce question; never shown.
class TMarrySubForm : public TSe_Form {
 public:
  TMarrySubForm();
  void RevAgree(int32_t id);
  void RevRefuse(int32_t id);
  void RevSecondRefuse(int32_t id);
  void RevWaitNotice(uint8_t code);
  void RevDivorceQuestion(int32_t id);
  void DivorceYes();
  void DivorceNo();
  void RevBothAgreeDivorce();
  uint8_t Answer = 0;      // of the 45/9 being built
  int32_t ProposalId = 0;  // the kept id of a proposal (45/1); none is picked yet
};

class TMarryDivorce : public TSe_FixedForm {
 public:
  TMarryDivorce();
  // 45/23: the partner must be in the scene; asked 1 when the partner filed.
  void RevDivorceRequest(int32_t partnerId, uint8_t asked);
  void ShowDivorce();
  void DivorceClick();
  void CancelClick();
  // 45/24 (the dispatcher hides the window after it).
  void RevDivorceNotice(uint8_t code);
  void Draw() override;
  bool DivorceShown() const;
  bool WaitingShown() const;

  THuman PlayerFigure{-2};
  THuman PartnerFigure{-2};
  int32_t TitlePicture = -1;
  uint8_t Answer = 0;  // of the 45/12 being built

 private:
  void Send(uint8_t answer);
  TSe_FixedButton* divorce_ = nullptr;
  TSe_FixedButton* waiting_ = nullptr;
};

// The spouse record of 45/3 and 45/25.
struct TCoupleRecord {
  int32_t Id = 0;
  uint8_t BodyType = 0;
  uint8_t Look1 = 0;
  uint8_t Look2 = 0;
  uint8_t Look3 = 0;
  uint8_t Element = 0;
  std::array<uint16_t, 6> Items{};
  int32_t Pattern1 = 0;
  int32_t Pattern5 = 0;
  int32_t HP = 0;
  uint16_t SP = 0;
  std::array<uint16_t, 5> Stats{};
  uint8_t Level = 0;
  int32_t Value36 = 0;
  uint8_t SecondCareer = 0;
  uint8_t Career = 0;
  uint16_t SceneId = 0;
  std::string Name;
  std::string OrgName;
  std::string Nickname;
  std::string Place;
  void Read(TMessageView& m);
};

class TMarryCard : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 352;
  static constexpr int32_t kHeight = 493;
  static constexpr int32_t kWhisperReach = 30;
  static constexpr int32_t kPortraitX = 78;
  static constexpr int32_t kPortraitY = 130;

  TMarryCard();

  void RevCoupleInfo(const TCoupleRecord& record);
  void RevSpouseEquip(bool takenOff, uint16_t itemId);
  void RevSpouseNickname(const std::string& text);
  void RevSpouseStatus(uint8_t status);
  void RevSpouseOrgName(const std::string& text);
  void RevSpouseStats(const std::array<uint16_t, 5>& stats);
  void RevSpouseId(int32_t id);
  void RevSpouseLocation(const std::string& text, uint16_t sceneId);
  void RefreshClick();
  void ShowAsPage();
  void ToggleVisible();
  void FriendPageClick();
  void EmotionPageClick();
  void SetupPageClick();
  void MailClick();
  // A double click at a point relative to the card.
  void DblClickAt(int32_t x, int32_t y);
  void Reset();

  void Draw() override;
  void DblClick() override;

  THuman Spouse{-2};
  THuman Portrait{-2};
  uint16_t SpouseScene = 0;
  int32_t Status = 3;
  std::string StatusPicture = "icon_offline_1";
  std::string Location;
  std::string Nickname;
  std::array<uint16_t, 5> Stats{};
  int32_t Value36 = 0;
  uint8_t SecondCareer = 0;

 private:
  void ApplyItemLook(uint16_t itemId);
  void LeaveForFriendsWindow();
  TSe_FixedButton* refresh_ = nullptr;
  TSe_FixedButton* status_ = nullptr;
  TRe_ElementIconPanel* element_ = nullptr;

 public:
  // The element icon's hint while it shows (the spouse's element), for the tests.
  std::string ElementHint() const;
};

extern TMarryApplication* MarryApplication;
extern TMarrySubForm* MarrySubForm;
extern TMarryDivorce* MarryDivorce;
extern TMarryCard* MarryCard;

// The marriage messages (major 45 but the figure's 45/13..45/15) and the love flower's
// 23/118 and 23/209. Every server message is read whole before anything changes.
class TFConnect;
void InstallMarriageMessages(TFConnect& connect);
