#pragma once
// The turn wheel: twenty prize cells in a ring around a board. The server fills the cells and
// marks up to six of them as the prizes A, B and C; the player pays for a turn, may refresh
// the board or double the turn, and the server names the cell where a running light stops.
// A turn that stops on a marked prize ends with three lights. The window is the game: the
// manager keeps only a thin object that hands it the frames and the mouse.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/DZ_Light.h"
#include "minigames/SportManage.h"
#include "platform/clock.h"
#include "ui/se_UI.h"

class TCY_ItemImage;

inline constexpr uint8_t kTurnWheelOp = 21;
inline constexpr int kWheelCells = 20;
inline constexpr int kWheelRows = 6;

// A prize cell or a side entry.
struct RTGPrizeRd {
  uint8_t Cell = 0;
  int32_t Item = 0;
  std::string Name;
  int32_t Icon = -1;
  uint8_t Count = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// A side row: the prize's name and icon, and the item its cell shows.
struct RTGPrizeRd2 {
  std::string Name;
  int32_t Icon = -1;
  int32_t Item = 0;
  uint8_t Count = 0;
};

// The item and count a board code names; a code of 0 names nothing (the cell stays unknown).
struct TBoardPrize {
  int32_t Item = 0;
  uint8_t Count = 0;
};
TBoardPrize BoardCodePrize(uint8_t code);
// 1 prize A, 2 prize B, 3 prize C, 0 an ordinary cell.
int BoardCodeMark(uint8_t code);

// A segment of the marker picture running round a marked cell.
class TFrameEffect {
 public:
  void Setup(int picIndex, int32_t x, int32_t y);
  void Draw(const TDrawTarget& target);

  TPoint TopLeft{};
  TPoint BottomRight{};
  int32_t Counter = 0;
  int32_t SegmentLength = 30;
  int32_t Thickness = 4;
  bool Active = false;
  int PicIndex = -1;
  bool ColourKeyed = true;
};

class TTurnGameForm : public TSe_Form {
 public:
  TTurnGameForm();
  ~TTurnGameForm() override;

  // The server's start: the board unknown, the buttons hidden, the window drawn behind the
  // start window.
  void Prepare();
  void Show() override;
  void Hide() override;
  void ResetBoard();

  // Kind 1 (codes) and kind 5 (codes with items and counts).
  void RevBoard(const std::array<uint8_t, kWheelCells>& codes);
  void RevBoardItems(const std::array<uint8_t, kWheelCells>& codes,
                     const std::array<TBoardPrize, kWheelCells>& prizes);
  void RevDoubleAnswer(uint8_t result);
  void RevBusy(uint8_t flag);
  void RevPayResult();
  // A stop cell outside 1..20 is ignored.
  void RevSpinResult(uint8_t stopCell, uint8_t count);

  void ChoosePayment();
  void PaymentChosen(int line);
  void PayWithPoints();
  void PayWithTokens(uint16_t token);
  bool CheckTurn();
  static bool HasFreeBagCell();

  void RefreshClick();
  void DoubleClick();
  void DoDouble();
  void StartClick();
  void ExitClick();
  // The refill button: the point top-up window.
  static void RefillClick();

  void DrawFrame();
  void DrawTexts();
  // The manager's mouse move, in screen pixels (the widget's own MouseMove is the router's).
  void MouseMoveAt(int32_t x, int32_t y);
  void AnimateLight(const TDrawTarget& target);
  void DrawGrandPrize(const TDrawTarget& target);

  // The place of cell 1..20 on the screen.
  TPoint CellPos(int cell) const;

  TSe_FixedButton* RefreshButton = nullptr;
  TSe_FixedButton* DoubleButton = nullptr;
  TSe_FixedButton* StartButton = nullptr;
  TSe_FixedButton* ReFillButton = nullptr;
  TSe_FixedButton* ExitButton = nullptr;
  // The side rows' item cells (the item pop-up shows while the mouse rests on one).
  std::array<TCY_ItemImage*, kWheelRows + 1> RowCells{};
  std::array<RTGPrizeRd, kWheelCells + 1> Ring{};
  std::array<RTGPrizeRd, kWheelRows + 1> Side{};
  std::array<RTGPrizeRd2, kWheelRows + 1> Rows{};
  std::array<TFrameEffect, kWheelRows + 1> Frames{};
  uint8_t StepCount = 0;
  uint8_t BlinkPhase = 0;
  uint8_t StepsLeft = 0;
  uint8_t WheelState = 0;  // 0 no board, 1 board shown, 2 light running
  uint8_t LightCell = 1;
  platform::TDateTime StepTime = 0;
  platform::TDateTime BlinkTime = 0;
  int32_t StepMs = 500;
  int32_t BlinkMs = 300;
  uint8_t PayKind = 0;
  std::string PrizeName;
  uint8_t PrizeCount = 0;
  std::string PrizeSound;
  std::array<std::unique_ptr<TLight>, 3> Lights{};
  bool ShowLights = false;
  bool GrandPrize = false;
  platform::TDateTime ShowTime = 0;
  int32_t ShowDelayMs = 0;
  uint8_t ShowMask = 0;
  uint8_t MatchedRow = 0;
  uint8_t HighlightRow = 0;
  uint8_t RowCycle = 1;
  bool Paid = false;
  int32_t FormLeft = 0;
  int32_t FormTop = 0;
  uint8_t HoverCell = 0;
  uint8_t HoverRow = 0;
  bool Doubled = false;
  bool DoubleUsed = false;
  uint8_t PaidWith = 0;

 private:
  void ShowTurnButtons();
  void EndTurn();
  void AnnouncePrize();
  void SetCell(int cell, uint8_t code, const TBoardPrize& prize, bool countInRow);
  void SetRowItem(int row, int32_t item, uint8_t count);
  bool ButtonUsable(const TSe_FixedButton* button) const;
};

extern TTurnGameForm* TurnGameForm;

// The row of op 21, the window's loader entry and the wheel's messages.
void InstallTurnWheel(TSportManage& manage);
void InstallTurnWheelWindow();
void InstallTurnWheelMessages(TFConnect& connect);
