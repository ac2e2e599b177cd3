#pragma once
// The catch-doll machine: a claw over ten dolls, moved left and right by two buttons and let
// down by a third. The outcome is fixed on the first frame of the catch: a doll under the
// grip is grabbed and carried to the chute, one that fits between the fingers is lifted and
// falls back, anything else catches nothing. Payment and the server's verdict follow the
// prize machines' shared flow.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Human.h"
#include "minigames/PrizeFlow.h"
#include "minigames/SpritePic.h"
#include "ui/se_UI.h"

struct TDrawTarget;

// The machine window: the claw's buttons and the leave button.
class TCatchDollForm : public TSe_Form {
 public:
  TCatchDollForm();
  ~TCatchDollForm() override;

  // A press: the payment question while nothing is paid, else the claw's move (the tag).
  void ButtonDown(int32_t tag);
  void ButtonUp();
  void LeaveClick();

  std::array<TSe_FixedButton*, 4> Buttons{};
};

extern TCatchDollForm* CatchDollForm;

// The claw.
class TCatcher {
 public:
  static constexpr int32_t kHomeX = 178;
  static constexpr int32_t kFarX = 484;
  static constexpr int32_t kTop = 108;
  enum : int32_t { kRest = 0, kLeft = 1, kRight = 2, kCatching = 3, kReturning = 4, kRising = 5 };

  TCatcher();

  void SetMove(int32_t n);
  void MoveStep();
  // Draws the claw for its state and moves its animation on.
  void Draw(const TDrawTarget& target);
  bool Tick(int32_t n);
  void Reset();
  void ClearCatch();
  int32_t GripLeft() const { return X + 60; }
  int32_t GripRight() const { return X + 75; }
  int32_t SpanLeft() const { return X + 20; }
  int32_t SpanRight() const { return X + 134; }

  int32_t X = kHomeX;
  int32_t Y = kTop;
  int32_t State = kRest;
  int32_t TickCount = 0;
  int32_t Rising = 0;
  uint8_t Judged = 0;
  int32_t Result = 0;  // 0 nothing, 1 touched, 2 grabbed
  int32_t HeldIndex = -1;
  uint8_t Falling = 0;
  uint8_t Closed = 0;
  uint8_t Lifted = 0;
  uint8_t Carrying = 0;
  int32_t LastLiftFrame = -1;
  int32_t LiftStep = 0;
  int32_t GrabY = 0;
  TPicNormal Basic;
  TPicMoving Lowering;
  TPicCatching Closing;
  TPicDroping Opening;
};

// A doll: a figure drawn as an NPC of its kind.
class TNpcDoll : public THuman {
 public:
  explicit TNpcDoll(uint16_t npcNumber);
  // Takes a kind 1..7: its NPC, its look bytes.
  void SetKind(uint8_t kind);

  uint8_t DollKind = 1;
  uint8_t Pose = 11;  // 11 or 13; 30 and 31 while held
  // The figure's picture size, measured when it takes its kind.
  int32_t PicWidth = 0;
  int32_t PicHeight = 0;
};

class TDollManage {
 public:
  static constexpr int kDolls = 10;

  TDollManage();

  void Deal();
  void Redeal();
  void SortByY();
  void DrawAll(const TDrawTarget& target);
  int32_t LeftEdge(int i);
  int32_t RightEdge(int i);
  void MoveX(int i, int32_t d);
  void MoveY(int i, int32_t d);
  void DropTo(int i, int32_t limit);
  TNpcDoll& Doll(int i) { return *dolls_[static_cast<size_t>(i)]; }
  int32_t Width(int i);
  int32_t Height(int i);
  // Every doll lies in the chute.
  bool AllWon();

 private:
  void ChooseKind(int i);
  std::array<std::unique_ptr<TNpcDoll>, kDolls> dolls_;
};

class TSportCatchDoll : public TPrizeMachine {
 public:
  static constexpr int32_t kPricePoints = 20;
  static constexpr int32_t kPriceTokens = 4;

  TSportCatchDoll();
  ~TSportCatchDoll() override;

  // A new round: the balance asked again, the claw home, the dolls dealt.
  void Reset();
  void Update() override;
  void Draw() override;
  void DrawOverlay() override;

  void CheckGrab();
  void ResultStep();
  uint8_t GetHeldDollFlag();
  void AskPlayAgainOrRedeal();
  void LeaveClick();
  void ShowResultAndClose();
  void CloseMachine();
  void LiftDoll();
  void AttachDoll();

  int BackgroundPic = -1;
  int MaskPic = -1;
  int ButtonPic = -1;
  std::unique_ptr<TCatcher> Catcher;
  std::unique_ptr<TDollManage> DollManage;

 private:
  void EndOfPlay(bool hit);
};

// The op's row of the manager's table, the machine window's loader entry and the replies.
void InstallCatchDoll(TSportManage& manage);
void InstallCatchDollWindow();
void InstallCatchDollMessages(TFConnect& connect);
