#pragma once
// The boxing machine: a strength bar swings up and down, and three clicks on the boxer punch
// a monster of 800 points of endurance, each punch worth what the bar shows at that moment.
// Three punches that reach 800 knock it out and win the prize; anything less wins the
// consolation. Payment and the server's verdict follow the prize machines' shared flow; the
// machine reports its outcome once per play (71/9), or at once when the player gives up.
#include <array>
#include <cstdint>
#include <string>

#include "minigames/PrizeFlow.h"
#include "minigames/SpritePic.h"
#include "ui/se_UI.h"

struct TDrawTarget;

inline constexpr uint8_t kBoxingOp = 9;

// The machine window: the leave button, and a hidden button the size of the boxer that
// serves only for the hit test of the mouse over him.
class TBoxingForm : public TSe_Form {
 public:
  TBoxingForm();
  ~TBoxingForm() override;

  void LeaveClick();

  TSe_FixedButton* LeaveButton = nullptr;
  TSe_FixedButton* BoxerArea = nullptr;
};

extern TBoxingForm* BoxingForm;

// A number of the score board: three digit cells and the sign after them.
class TBoxingNum {
 public:
  static constexpr int32_t kBlankDigit = 10;
  static constexpr int32_t kSign = 11;

  TBoxingNum();
  // -1 draws blank digits.
  void Draw(int32_t x, int32_t y, int32_t value, const TDrawTarget& target);

  std::array<TPic, 4> Cells;
};

// The score board: the three punches and what is left of the monster's endurance.
class TBoxingGrade {
 public:
  static constexpr int32_t kEndurance = 800;

  TBoxingGrade();
  void Reset();
  void Draw(const TDrawTarget& target);

  TPic LeftPic;
  TPic FirstPic;
  TPic SecondPic;
  TPic ThirdPic;
  std::array<TBoxingNum, 4> Numbers;
  int32_t First = -1;
  int32_t Second = -1;
  int32_t Third = -1;
  int32_t Left = kEndurance;
};

class TSportBoxing : public TPrizeMachine {
 public:
  static constexpr int32_t kPricePoints = 30;
  static constexpr int32_t kPriceTokens = 6;
  static constexpr int32_t kBarTop = 284;
  static constexpr int32_t kBarStep = 30;
  enum : uint8_t { kLost = 0, kKnockedOut = 1, kGaveUp = 2 };

  TSportBoxing();
  ~TSportBoxing() override;

  void Update() override;
  void Draw() override;
  void MouseMove(uint8_t shift, int32_t x, int32_t y) override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override;

  // Without tokens the bag is tested before the points question.
  void ChoosePayment();
  // The price and the bag tested; a fresh play starts. The confirmed price plays no part.
  void Pay(uint8_t kind) override;
  // Always the question.
  void AskPlayAgain() override;
  // Kinds 3 and 4; kind 4 after giving up shows the consolation and closes.
  void RevPrize(int32_t itemId, uint8_t count, uint8_t kind);

  void ResetPlay();
  void BarStep();
  void LeaveClick();
  void GiveUp();
  void CloseMachine();

  int BackgroundPic = -1;
  TPic BarFrame;
  TPic Bar;
  TPic Monster;
  TPic Boxer;
  TPic BoxerGlow;
  TBoxingGrade Grade;
  TPic LosePic;
  TPic KoPic;
  bool Growing = true;
  int32_t BarLength = 0;
  int32_t Punches = 0;
  int32_t Level = 0;
  int32_t Strength = 0;
  int32_t ResultY = 30;
  bool Punching = false;
  bool StrengthTaken = false;
  bool Hovering = false;
  bool ResultPhase = false;
  uint8_t Outcome = kLost;
  bool GaveUp = false;
  int32_t HitTicks = 0;
  int32_t RevealTicks = 0;

 private:
  void DrawFighters(const TDrawTarget& target);
  void DrawMonsterPose(int32_t top, const TDrawTarget& target);
  void DrawGlow(const TDrawTarget& target);
  void RevealStep(const TDrawTarget& target);
  void SendOutcome();
};

// The op's row of the manager's table, the window's loader entry and the messages.
void InstallBoxing(TSportManage& manage);
void InstallBoxingWindow();
void InstallBoxingMessages(TFConnect& connect);
