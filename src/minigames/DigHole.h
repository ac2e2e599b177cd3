#pragma once
// The dig-hole game: a board of 6 rows by 7 paper-covered holes. One paid poke opens a hole
// the player picks with a finger cursor; the server chooses the prize, which rises out of the
// hole. When every hole is open, or the player asks for a new board, the board slides out to
// the right and a fresh one slides in from the left.
#include <array>
#include <cstdint>
#include <string>

#include "minigames/PrizeFlow.h"
#include "ui/se_UI.h"

struct TDrawTarget;

inline constexpr uint8_t kDigHoleOp = 20;

// The game's window: "離開" and the new-board button. Showing it starts the play music.
class TDigHoleForm : public TSe_Form {
 public:
  TDigHoleForm();
  ~TDigHoleForm() override;

  void Show() override;
  void ExitClick();
  void NewBoardClick();

  TSe_FixedButton* ExitButton = nullptr;
  TSe_FixedButton* NewBoardButton = nullptr;
};

extern TDigHoleForm* DigHoleForm;

class TDigHole : public TPrizeMachine {
 public:
  static constexpr int kRows = 6;
  static constexpr int kColumns = 7;
  static constexpr int kCells = kRows * kColumns;
  static constexpr int32_t kPricePoints = 3;
  static constexpr int32_t kCellPitch = 83;
  static constexpr int32_t kBoardLeft = 115;
  static constexpr int32_t kBoardTop = 26;
  static constexpr int16_t kSlideStep = 20;
  static constexpr int16_t kSlideOut = 800;
  static constexpr uint16_t kFingerCursor = 99;

  TDigHole();
  ~TDigHole() override;

  void Update() override;
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override;
  void MouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y) override;
  void MouseMove(uint8_t shift, int32_t x, int32_t y) override;

  void AskPay();
  void Pay(uint8_t kind) override;
  void CancelPay();
  void AskPlayAgain() override;
  void Slide();
  void ExitClick();
  void NewBoardClick();
  void Leave();
  // Reply kinds 1 (opened, the prize kept), 3 and 4 (opened with a prize); kind 2 refuses.
  void RevOpen(uint8_t kind, int32_t itemId, uint8_t count);
  void RevRefused();

  bool CellOpen(int row, int column) const {
    return Board[static_cast<size_t>((row - 1) * kColumns + column - 1)] != 0;
  }
  int OpenCells() const;

  std::array<uint8_t, kCells> Board{};
  bool Revealing = false;
  uint8_t RevealPhase = 0;
  uint8_t Rise = 0;
  bool Sliding = false;
  int16_t SlideOffset = 0;
  int32_t PrizeId = 0;
  std::string PrizeName;
  std::string PrizeCount;
  uint8_t PickedColumn = 0;
  uint8_t PickedRow = 0;
  bool Pointing = false;
  bool Poking = false;
  bool NewBoard = false;
  int32_t MouseX = 0;
  int32_t MouseY = 0;

 private:
  static bool StartShown();
  static bool BoxShown();
  void RevealStep();

  int BackgroundJpg = -1;
  int HolePic = -1;
  int FingerPic = -1;
  int NewBoardPic = -1;
};

void InstallDigHole(TSportManage& manage);
void InstallDigHoleWindow();
void InstallDigHoleMessages(TFConnect& connect);
