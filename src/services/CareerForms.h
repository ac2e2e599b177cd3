#pragma once
// The career windows: the career window shows the three careers of a group as dressed
// preview figures and sends the join (79/1) or the change (79/2); the direction window comes
// first when the player's stats do not decide the group. The server applies the career.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "services/ShowModel.h"
#include "ui/se_UI.h"

class TFConnect;

// What both career windows share: the player's figure, the candidates and a spare figure,
// the candidate rectangles, the choice and the mode.
class TCareerChoiceForm : public TSe_Form {
 public:
  static constexpr int32_t kCandidateWidth = 120;
  static constexpr int32_t kCandidateHeight = 115;
  static constexpr uint8_t kJoinMode = 0;
  static constexpr uint8_t kChangeMode = 1;
  static constexpr uint16_t kMirrorItem = 34018;
  static constexpr uint8_t kCloakKind = 142;

  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  void ResetChoice();
  void SetChangeMode(uint8_t mode) { ChangeMode = mode; }
  // The first candidate (1..n) whose rectangle holds the screen point; 0 none.
  int CandidateAt(int32_t x, int32_t y) const;
  int CandidateCount() const { return static_cast<int>(Candidates.size()) - 1; }
  TShowModel& Candidate(int candidate) { return *Candidates[static_cast<size_t>(candidate)]; }

  std::unique_ptr<THuman> PlayerFigure;
  // Index 1..n; index 0 unused.
  std::vector<std::unique_ptr<TShowModel>> Candidates;
  std::unique_ptr<TShowModel> Spare;
  uint8_t SelectedCandidate = 0;
  uint8_t HoveredCandidate = 0;
  uint8_t ChangeMode = kJoinMode;

 protected:
  struct TLayout {
    std::vector<TPoint> Rects;        // candidate rectangles' corners (window coordinates)
    std::vector<TRect> Tints;         // the selected candidate's tint
    std::vector<TPoint> FigureSpots;  // candidates' feet
    TPoint PlayerSpot;
    TPoint TextAt;
    int32_t TextWrap = 0;
  };
  TCareerChoiceForm(int candidates, TLayout layout);
  // The player (his own look when transformed) on figure 0, and every candidate dressed in
  // his body.
  void TakePlayer();
  // May the candidate be chosen (a refusal's notice is the window's own)?
  virtual bool MayChoose(int candidate) { return candidate != 0; }
  virtual void ChoiceChanged() {}
  virtual void DrawExtras(TPoint at) { (void)at; }
  virtual void DrawCandidateTexts(TPoint at, TShowModel& candidate);

  TLayout Layout;
};

class TCareerForm : public TCareerChoiceForm {
 public:
  TCareerForm();
  ~TCareerForm() override;

  // Group 1 the physical careers, 2 the magic ones.
  void SetupCandidates(int group);
  uint8_t CandidateCareer(int candidate) const;
  void ConfirmClick();
  void SendJoin();
  void SendChange();
  // 79/2: result 1 is the bag's shortage.
  static void RevCareerReply(uint8_t result);
  // The opening the player's stats (or the direction window) decide.
  void Open(int group, uint8_t mode);

  int32_t CareerGroup = 1;
  uint8_t ChosenCareer = 0;
  uint8_t CloakSlot = 0;
  uint8_t MirrorSlot = 0;
  int32_t WarTotem = -1;
  int32_t MagicTotem = -1;

 protected:
  bool MayChoose(int candidate) override;
  void ChoiceChanged() override;
  void DrawExtras(TPoint at) override;
  void DrawCandidateTexts(TPoint at, TShowModel& candidate) override;
};

class TBeforeCareerForm : public TCareerChoiceForm {
 public:
  TBeforeCareerForm();
  ~TBeforeCareerForm() override;

  void SetupCandidates();
  void ConfirmClick();
  // Cancel and close: the NPC event goes on.
  void CancelClick();
  void Open(uint8_t mode);

  // The direction texts of the two candidates.
  static std::string DirectionText(int candidate);

 protected:
  void DrawCandidateTexts(TPoint at, TShowModel& candidate) override;
};

extern TCareerForm* CareerForm;
extern TBeforeCareerForm* BeforeCareerForm;

// The windows the career windows keep hidden while they are up.
void HideWindowsUnderCareer();

// The loader's makers and the figure messages' openers.
void InstallCareerForms();
// Requests 79/1 and 79/2; server 79/2.
void InstallCareerMessages(TFConnect& connect);
