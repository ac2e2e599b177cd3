#pragma once
// The capsule machines and the machine window they share with the slot machines. The player
// pays, presses the handle, and the server picks the prize: the handle turns, a capsule drops
// and the prize is announced. The window holds the machine button, ten prize hints and the
// slot machines' lucky star, and the payment questions' OK and Cancel of all five machines.
#include <array>
#include <cstdint>
#include <string>

#include "minigames/PrizeFlow.h"
#include "minigames/SportManage.h"
#include "ui/se_UI.h"

inline constexpr uint8_t kCapsuleOp = 6;
inline constexpr uint8_t kCapsule2Op = 22;
inline constexpr uint8_t kSlotOp = 8;
inline constexpr uint8_t kSlot2Op = 10;
inline constexpr uint8_t kSlot3Op = 19;
inline constexpr uint16_t kLuckyStar = 34360;
inline constexpr int kMachinePrizes = 10;

bool IsEggWindowOp(uint8_t op);
bool IsSlotOp(uint8_t op);

// What a machine served by the machine window has: the play, the leave, the balance and the
// payment dialogue's state. The capsule and slot machines derive from it.
class TEggMachine : public TBaseSport {
 public:
  explicit TEggMachine(uint8_t op);

  uint8_t MachineOp() const { return op_; }
  // The machine button.
  virtual void Play() = 0;
  // Leaving with a result byte (0 lost or left).
  virtual void Leave(uint8_t result) = 0;
  // The slot machines' reels are turning.
  virtual bool IsSpinning() const { return false; }
  // Keeps the explanation and the machine window up while the machine is shown.
  void Update() override;

  // The questions of how to pay and their texts, by the machine's prices.
  void ChoosePayment();
  void PaymentChosen(int line);
  std::string PointsQuestion() const;
  std::string TokensQuestion(uint16_t token) const;
  // Whether the bag has the free cells a prize needs (2 during the event, else 1); tells
  // the player when not.
  static bool BagRuleHolds();

  bool Shown = false;
  bool MusicOn = false;
  bool Announced = false;
  bool AskPayKind = true;
  bool PlayConfirmed = false;
  uint8_t PayKind = kPayPoints;
  uint8_t PrizeCount = 0;
  int32_t Points = -1;

 protected:
  // The last steps of a machine's start: the music stopped, the explanation's exit button and
  // the machine window set for this machine, the plain cursor.
  void TakeMachineWindow();

 private:
  uint8_t op_;
};

// The running machine of the window, or null.
TEggMachine* RunningEggMachine();

// The capsule machine of op 6 or 22.
class TTrunEggGame : public TEggMachine {
 public:
  static constexpr int32_t kHandleFrames = 8;
  static constexpr int32_t kCapsuleFrames = 13;

  explicit TTrunEggGame(uint8_t op);
  ~TTrunEggGame() override;

  void Draw() override;
  void DrawOverlay() override { DrawPrizeNames(); }
  void DrawPrizeNames();

  void Play() override;
  void Leave(uint8_t result) override;
  // Kind 1 with the prize index and count, kind 2 a refusal.
  void RevResult(uint8_t kind, uint8_t index, uint8_t count);
  void Animate();

  int BackgroundPic = -1;
  int HandlePic = -1;
  int CapsulePic = -1;
  int PrizeFramePic = -1;
  int32_t HandleFrame = 3;
  int32_t CapsuleFrame = 0;
  int32_t PrizeItem = 0;  // the won item's id
  bool ResultPending = false;
  bool Turning = false;
  bool Dropping = false;
  bool DropSoundPlayed = false;
  bool RequestPending = false;
  uint32_t HandleTime = 0;
  uint32_t CapsuleTime = 0;

 private:
  void Announce(bool withCount);
};

// The place of prize 1..10 on the capsule machine, in screen pixels.
TPoint CapsulePrizePos(int prize);
// The place of prize 1..10 on the slot machines' board.
TPoint SlotPrizePos(int prize);
// The prize table of a machine's op.
TPrizeTable PrizeTableOf(uint8_t op);

class TTrunEggForm : public TSe_FixedForm {
 public:
  TTrunEggForm();
  ~TTrunEggForm() override;

  // Lays the buttons out for the machine of `op` (the exit panel's type).
  void SetupForMachine(uint8_t op);
  void MachineButtonClick();
  bool CheckPayment();
  void ConfirmPlay();
  void CancelPlay();
  // 1 from the button, 0 from the slot machines' watch.
  void ToggleLuckyStar(int flag);
  // The first usable lucky star's bag slot: it holds the item, is free of busy marks and its
  // cell is not locked; 0 when none.
  static int FindLuckyStar();
  static bool SlotHoldsLuckyStar(int slot);
  // The bag slot the next slot request carries: the lucky star's while it is switched on.
  uint8_t LuckyStarRequestSlot() const { return LuckyStarOn ? LuckyStarSlot : 0; }

  void Draw() override;
  void Show() override;
  void Hide() override;
  // The window spans the screen; only its buttons take the mouse.
  bool HitTest(int32_t X, int32_t Y) override;

  TSe_FixedButton* MachineButton = nullptr;
  std::array<TSe_FixedButton*, kMachinePrizes> HintButtons{};
  TSe_FixedButton* LuckyStarButton = nullptr;
  uint8_t LuckyStarSlot = 0;
  bool LuckyStarOn = false;
  uint8_t MachineOp = 0;
};

extern TTrunEggForm* TrunEggForm;

// Whether the item of the table has a name to announce, and that name.
std::string MachineItemName(int32_t itemId);
// The hint of an inlay prize: what the item adds to the equipment it is set in.
std::string GetInlayHint(int32_t itemId);

// The steps of a sport row every prize machine (capsules and slots) shares: shown and asking
// for its points (34/1) at the start, hidden and left at the end, the machine window hidden
// with the others, the points the server reports kept.
void SetUpPrizeMachineRow(TSportOp& row);

// The rows of ops 6 and 22, the window's loader entry and the capsule messages.
void InstallCapsuleMachines(TSportManage& manage);
void InstallCapsuleMachineWindow();
void InstallCapsuleMachineMessages(TFConnect& connect);
