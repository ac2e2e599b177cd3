#pragma once
// The team panel `TSe_TeamForm` (one instance, `Se_TeamForm`): the main-screen window of the
// player's group life. Its team page lists the player's pets (one row a pet key) and the
// other players of the player's team, with the buttons to leave or break up the team, to ask
// a member to leave and to hand the leadership over; its tabs switch to the organisation
// pages and to the instance-mission window. Nothing of the team or the pets is kept here:
// the rows are rebuilt on every frame from the player's team record and pets.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/MainStatusDraw.h"
#include "guild/se_ArmyGroup.h"
#include "support/seam.h"
#include "ui/kept_picture.h"
#include "ui/se_UI.h"

class THuman;
struct TOrgMemberRec;
class TRe_ElementIconPanel;
class TRe_MiniPetInfo;
class TSe_Editor;
class TSe_FixedButton;
class TSe_Memo;
class TSe_panel;

// What the panel asks of the folders above it; an empty entry answers the default noted.
struct TTeamPanelNeighbours {
  // Whether the player makes an item with his own hands at a home utensil (no).
  TSeam<bool()> OwnMaking;
  // The making question of a pet row: pause, cancel or abandon the making the player's pet
  // does (nothing).
  TSeam<void()> AskPetMaking;
  // The id of the pet the express window has as its courier (0: none).
  TSeam<int32_t()> ExpressPetId;
  // The item bank window is put away (nothing): the team moved on while the player was at home.
  TSeam<void()> HideItemBankWindow;
};
extern TTeamPanelNeighbours TeamPanelNeighbours;

// A pet the panel chose: its id and its slot 1..4.
struct TPetPanelChoice {
  int32_t ChosenPetId = 0;
  uint8_t ChosenPetSlot = 0;
};

class TSe_TeamForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 539;
  static constexpr int kTeamRows = 3;
  static constexpr int kPetRows = 4;
  static constexpr int kHintRects = 17;
  static constexpr int32_t kQuestionMs = 5000;
  static constexpr uint32_t kTipFill = 0xF98B3D;
  static constexpr uint32_t kTipBorder = 0xFF0000;

  TSe_TeamForm();
  ~TSe_TeamForm() override;

  void SetTextColor(uint16_t Color) override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void Show() override;
  void Hide() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // Ctrl+T and the button bar's team button.
  void ToggleShow();
  void ShowTeamPage();
  void ShowDupMisPage();
  void SetOrgTabShown(bool shown);

  // The team section.
  void RefreshTeamPage();
  void AskLeaveTeam();
  void AskKickMember(int row);
  void KickMember();
  void AskHandOver(int row);
  void HandOver();
  // The first hand-over check that refuses, with its notice time; empty when none does.
  struct TRefusal {
    std::string Text;
    int32_t Ms = 0;
  };
  TRefusal HandOverRefusal() const;

  // The pet rows.
  void SetPetRowState(int row, uint8_t state);
  void ChangePetState(int row);
  void ToggleRide(int slot);
  void PetStateClick(int row);
  void AskReleasePet(int row);
  void AskTakeFromCage(int row);
  void BeginRename(int row);
  void CommitRename();

  // The tip of the gauge under a screen point (empty: none), from the rectangles of the
  // last frame the mouse was over the panel.
  std::string TipAt(TPoint screen) const;
  void RebuildHintRects();

  // The organisation pages: 1 information, 2 members, 3 emblem editor, 4 notice board.
  void ShowOrgPage();
  void ShowOrgInfoPage();
  void ShowOrgMemberPage();
  void ShowEmblemPage();
  void ShowOrgNoticePage();
  void RequestOrgNotices();
  void SetOrgNotice(const std::string& text);
  // The member display list: the records 1..OrgMemberCount with a member, in order.
  void RebuildMemberList();
  // The records of member row j (1..5) of the page shown; 0 for an empty row.
  int MemberRowRecord(int row) const;
  void ToggleMemberCheck(int row);
  void PrevMemberPage();
  void NextMemberPage();
  void MailMemberClick(int row);
  void GroupMailClick();
  void InviteClick();
  void AskLeaveOrg();
  void AskExpelMembers();
  void AskAbdicate();
  void SetAuthorityClick();
  void MyAuthorityClick();
  void AskDisbandOrg();
  void EditRulesClick();
  // The castle's teleport: refused with the shared teleport checks and in a team.
  void CastleTeleportClick();
  // The five boxes unticked, the checked count taken anew from the table.
  void ClearMemberChecks();
  void RecountChecked();
  // The member page's buttons as the player's own record allows them.
  void ApplyMemberButtonRules();
  void DblClick() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The emblem page: its samples, the sample arrows and the three file buttons.
  void LoadSamples();
  // A press on the emblem page: a sample box, a swatch or a grid cell.
  void EmblemPress(int32_t X, int32_t Y);
  void LoadSamplesClick();
  void SaveSampleClick();
  void UploadEmblemClick();
  void SampleArrow(int step);
  void ChooseEmblemTool(uint8_t tool);
  TEnsignEditor Emblem;
  uint8_t SelectedSample = 0;

  // What the organisation pages show, for the tests and the road.
  bool OrgButtonShown(const std::string& picture) const;
  const TSe_GrBasic* OrgButton(const std::string& picture) const;  // null: no such button
  // The figure of member row 1..5 as last drawn (null before); the hints of the row's
  // element and job icons (empty: hidden).
  const THuman* MemberFigure(int row) const;
  std::string MemberElementHint(int row) const;
  std::string MemberJobHint(int row) const;
  const TSe_GrBasic* RulesScrollBar() const;
  std::string MemberRankText(int row) const;
  int32_t ShownMemberCount() const;

  std::array<int32_t, 101> MemberList{};  // [1..]
  int32_t MemberShownCount = 0;
  int32_t MemberPage = 1;
  int32_t MemberPageCount = 1;
  std::array<bool, 6> RowChecked{};  // [1..5]
  int32_t CheckedCount = 0;
  std::array<int32_t, 6> RowStates{};  // [1..5]
  int32_t FireIndex = 0;
  int32_t BlinkCounter = 0;
  int32_t BlinkPhase = 0;

  // What the page shows, for the tests and the road.
  bool LeaveButtonShown() const;
  const TSe_FixedButton* LeaveButton() const { return leave_; }
  const TSe_FixedButton* KickButton(int row) const { return kick_.at(static_cast<size_t>(row)); }
  const TSe_FixedButton* HandOverButton(int row) const {
    return handOver_.at(static_cast<size_t>(row));
  }
  const TSe_FixedButton* PetStateButton(int row) const {
    return petState_.at(static_cast<size_t>(row));
  }
  const TSe_FixedButton* PetCageButton(int row) const {
    return petCage_.at(static_cast<size_t>(row));
  }
  const TSe_FixedButton* PetReleaseButton(int row) const {
    return petRelease_.at(static_cast<size_t>(row));
  }
  std::string LeaveButtonPicture() const;
  bool KickButtonShown(int row) const;
  bool HandOverButtonShown(int row) const;
  bool DupTabShown() const;
  bool OrgTabShown() const;
  int32_t DupTabLeft() const;
  // The id drawn in team row r (1..3); 0 for an empty row.
  int32_t RowPlayer(int row) const;
  bool PetRowShown(int row) const;
  std::string PetStateButtonPicture(int row) const;  // empty: hidden
  bool PetCageButtonShown(int row) const;
  bool PetReleaseShown(int row) const;
  bool PetGreyReleaseShown(int row) const;
  TSe_Editor* PetNameEditor(int row) const;

  bool TeamPageShown = true;
  bool DupMisPageShown = false;
  int32_t OrgSubPage = 1;
  std::array<int32_t, 4> TeamRowIds{};
  std::array<std::unique_ptr<THuman>, 4> TeamFigures;
  int32_t SelectedTeamRow = 0;
  // The member the last ask-to-leave or hand-over question named: the answer acts on him,
  // whatever the rows show when it comes.
  int32_t AskedMemberId = 0;
  std::array<TRect, kHintRects + 1> HintRects{};  // [1..17]
  uint8_t NameStyle = 0;

  std::array<uint8_t, kPetRows + 1> PetRowState{};   // [row 1..4]
  std::array<uint8_t, kPetRows + 1> PetRideFlags{};  // [slot 1..4]
  int8_t RenameRow = 0;
  std::string RenameText;
  // The pet the panel chose last: the fighting-pet requests carry its id (19/1) or slot
  // (19/4), and the release (15/2) and rename (15/6) requests send its slot.
  TPetPanelChoice PetPanelChoice;
  uint16_t RenameWatchId = 0;
  uint8_t RenameWatchRow = 0;

 private:
  void MakeOrgWidgets();
  void SetOrgSkin();
  void HideOrgWidgets();
  void DrawOrgInfoPage();
  void DrawOrgMemberPage();
  // Row j's figure, element, job and VIP mark from the member's record (the player's own
  // level, job and rebirth from the player).
  // Figure j (0..5) dressed as member record r and stood at row j's place.
  THuman& DressMemberFigure(int j, const TOrgMemberRec& r, bool own);
  void DrawMemberLook(int j, const TOrgMemberRec& r, bool own);
  void DrawOrgNoticePage();
  void DrawEmblemPage();
  bool EmblemCellAt(int32_t X, int32_t Y, TPoint& cell) const;
  void SetMemberBoxes();
  void RefreshPetRows();
  // Each pet row's state into PetRowState and the picture its button is to show.
  void SettlePetRows(std::array<const char*, kPetRows + 1>& pictures);
  void ShowPetRows();
  void DrawTeamPage();
  void DrawTeamRow(int row, int32_t id);
  // The state button of pet row `row` showing `picture`; set again only when the picture
  // changes or the cache did not hold it.
  void ShowPetState(int row, const char* picture);
  void SpeakerOf(int32_t id) const;
  bool StillMember(int32_t id) const;
  void EndRenameDisplay(int row, const std::string& text);

  TSe_FixedButton* teamTab_ = nullptr;
  TSe_FixedButton* orgTab_ = nullptr;
  TSe_FixedButton* dupTab_ = nullptr;
  std::array<TSe_FixedButton*, 4> orgPageTabs_{};
  TSe_FixedButton* leave_ = nullptr;
  std::array<TSe_FixedButton*, kTeamRows + 1> kick_{};      // [1..3]
  std::array<TSe_FixedButton*, kTeamRows + 1> handOver_{};  // [1..3]
  std::array<TSe_panel*, kTeamRows + 1> jobIcons_{};        // [1..3]
  std::array<TRe_ElementIconPanel*, kTeamRows + 1> elements_{};
  std::array<int32_t, kTeamRows + 1> drawnRows_{};  // [1..3]
  std::string leavePicture_;
  std::array<TRe_MiniPetInfo*, kPetRows + 1> petPanels_{};
  std::array<TSe_Editor*, kPetRows + 1> petNames_{};
  std::array<TRe_ElementIconPanel*, kPetRows + 1> petElements_{};
  std::array<TSe_FixedButton*, kPetRows + 1> petState_{};
  std::array<TSe_FixedButton*, kPetRows + 1> petCage_{};
  std::array<TSe_FixedButton*, kPetRows + 1> petRelease_{};
  std::array<TSe_panel*, kPetRows + 1> petGreyRelease_{};
  std::array<std::string, kPetRows + 1> petStatePicture_{};
  // What the rows' icons were last set to (-1: nothing yet). The rows are rebuilt on every
  // frame, but an icon is set again, a look-up of its picture by name, only when what it
  // shows changes or the cache did not hold its picture.
  std::array<int32_t, kTeamRows + 1> jobShown_{-1, -1, -1, -1};
  std::array<int32_t, kTeamRows + 1> elementShown_{-1, -1, -1, -1};
  std::array<int32_t, kPetRows + 1> petElementShown_{-1, -1, -1, -1, -1};
  // Whether the panel wears the team page's skin (the organisation pages wear their own).
  bool teamSkinShown_ = false;
  TKeptPicture levelDigits_{main_status::kLevelDigits};
  TKeptPicture careerWord_{"Icon_Career"};
  TKeptPicture hpWord_{"Word_Hp_2"};
  TKeptPicture spWord_{"Word_Sp_2"};
  // The organisation pages' widgets, by page.
  std::vector<TSe_GrBasic*> infoWidgets_;
  std::vector<TSe_GrBasic*> memberWidgets_;
  std::vector<TSe_GrBasic*> noticeWidgets_;
  std::vector<TSe_GrBasic*> emblemWidgets_;
  std::array<TSe_FixedButton*, 5> toolButtons_{};
  std::map<std::string, TSe_FixedButton*> orgButtons_;
  std::array<TSe_FixedButton*, 6> memberBoxes_{};  // [1..5]
  std::array<TSe_FixedButton*, 6> mailIcons_{};    // [1..5]
  std::array<TSe_panel*, 6> memberJobs_{};         // [1..5]
  std::array<TRe_ElementIconPanel*, 6> memberElements_{};
  std::array<std::unique_ptr<THuman>, 6> memberFigures_;  // rows 1..5
  TSe_GrBasic* rulesBar_ = nullptr;
  TSe_Memo* rulesMemo_ = nullptr;
  TSe_FixedButton* teleport_ = nullptr;
};

extern TSe_TeamForm* Se_TeamForm;

class TFConnect;
class TForm1;

// The loader's maker of the panel, the seams it fills and its reset steps; Ctrl+T; the
// release and rename requests (15/2, 15/6).
void InstallTeamPanel();
void SetUpTeamPanel(TForm1& form);
void InstallTeamPanelMessages(TFConnect& connect);
