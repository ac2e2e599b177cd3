#pragma once
// The picture spinners: three picture strips in a frame beside a list of ten prizes. The
// player pays, presses the start button a second time, and the server answers with the
// prize and the three stops; the strips spin and stop one after another on them, a winning
// result blinks, then the prize text shows and the machine asks to play again. Three
// variants share the play and differ in price, payment and prize table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "minigames/PrizeFlow.h"
#include "minigames/SpritePic.h"
#include "ui/se_UI.h"

struct TDrawTarget;

inline constexpr uint8_t kSpinnerOp = 11;
inline constexpr uint8_t kSpinnerSecOp = 12;
inline constexpr uint8_t kSpinnerThirdOp = 14;

// The machine window of a variant: the start and leave buttons, and one button per prize
// that shows its icon and its hint.
class TMarioForm : public TSe_Form {
 public:
  static constexpr int kPrizeButtons = 10;

  TMarioForm();
  ~TMarioForm() override;

  void StartClick();
  void LeaveClick();
  // Prize `number` (1..10): the button shows the icon of cache index `icon` (-1: nothing,
  // and a button of no size) under the item id's name, at the prize's place, with `hint`.
  void SetPrize(int number, int32_t itemId, int32_t icon, const std::string& hint);

  TSe_FixedButton* StartButton = nullptr;
  TSe_FixedButton* LeaveButton = nullptr;
  std::array<TSe_FixedButton*, kPrizeButtons> PrizeButtons{};

 protected:
  explicit TMarioForm(uint8_t op);

 private:
  uint8_t op_;
};

class TMarioSecForm : public TMarioForm {
 public:
  TMarioSecForm();
  ~TMarioSecForm() override;
};

class TMarioThirdForm : public TMarioForm {
 public:
  TMarioThirdForm();
  ~TMarioThirdForm() override;
};

extern TMarioForm* MarioForm;
extern TMarioSecForm* MarioSecForm;
extern TMarioThirdForm* MarioThirdForm;

// The frame a strip stops on for a server's stop value 0..8; nothing beyond.
std::optional<int32_t> SpinnerStopFrame(int strip, int value);

// What a kind 3 or 4 result carries after the kind.
struct TSpinResult {
  uint8_t Index = 0;
  std::array<uint8_t, 3> Stops{};
  uint8_t Count = 0;
  bool BonusReply = false;  // kind 4, which wins no blink
  bool Bonus = false;       // its marker 1
};

class TSportMario : public TPrizeMachine {
 public:
  static constexpr int kPrizes = 10;
  static constexpr int32_t kLastStripFrame = 15;

  TSportMario();
  ~TSportMario() override;

  void Update() override;  // shows the window
  void Draw() override;    // the machine and the strips
  void DrawOverlay() override;

  void StartClick();
  void LeaveClick();
  void Pay(uint8_t kind) override;
  // Kind 3 (a result) and kind 4 (a bonus result, which wins no blink); a reply whose index
  // or stops lie outside the tables changes nothing.
  void RevResult(const TSpinResult& result);
  void FinishGame();
  void ResetPlay();

  int BackgroundPic = -1;
  std::array<int32_t, kPrizes + 1> PrizeIcons{};
  std::array<std::string, kPrizes + 1> PrizeNames;
  std::array<TPic, 3> Strips;
  TPic Bingo;
  TPic BonusTop;
  TPic BonusBottom;
  std::array<int32_t, 3> StopFrames{};
  bool Finished = false;
  bool ResultPending = false;
  bool Stopping = false;
  bool Won = false;
  bool Bonus = false;
  bool SpinSound = true;
  uint8_t FlashPhase = 0;
  int32_t Rounds = 0;
  int32_t StopPhase = 0;
  int32_t FrameChanges = 0;
  uint32_t LastSpinSound = 1000;

 protected:
  TSportMario(uint8_t op, TMachinePrice price, TPrizeTable table);
  // The variant's prize text.
  virtual std::string PrizeText(const std::string& name, uint8_t count) const;
  // Whether a payment of `kind` skips the double-reward event's bag rule.
  virtual bool SkipsEventRule(uint8_t kind) const;
  // The hint of a prize's button: the item's description.
  virtual std::string PrizeHint(int32_t itemId) const;

 protected:
  // The prize names and icons, and the window's prize buttons with their hints.
  void LoadPrizes();

 private:
  void StepStrips(const TDrawTarget& target);
  void DrawStops(const TDrawTarget& target);
  // A stop phase's step: `strip` turns (and those after it), and stops on its frame once it
  // has turned more than three frames.
  bool TurnUntilStopped(int strip, const TDrawTarget& target);
  TSe_Form* Window() const;

  TPrizeTable table_;
};

class TSportMarioSec : public TSportMario {
 public:
  TSportMarioSec();

 protected:
  std::string PrizeText(const std::string& name, uint8_t count) const override;
  bool SkipsEventRule(uint8_t kind) const override;
  // The item's name and what it adds when inlaid.
  std::string PrizeHint(int32_t itemId) const override;
};

class TSportMarioThird : public TSportMario {
 public:
  TSportMarioThird();

 protected:
  bool ChecksEventRuleBeforePointsPrice() const override { return true; }
};

// The three ops' rows of the manager's table, the windows' loader entries and the messages.
void InstallSpinners(TSportManage& manage);
void InstallSpinnerWindows();
void InstallSpinnerMessages(TFConnect& connect);
