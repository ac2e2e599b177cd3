#pragma once
// The fight outcome window: it holds the choice byte that the leave requests 11/0 and 11/1
// carry and the bag slot of the victory medal that 23/106 uses. Its four buttons choose a
// win, a loss, an escape or the end of watching; nothing of the fight shows it.
#include <array>
#include <cstdint>

#include "characters/FigureNeighbours.h"
#include "ui/se_UI.h"

class THuman;
class TSe_Memo;

class TFightForm1 : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 220;
  static constexpr int32_t kHeight = 110;

  TFightForm1();
  ~TFightForm1() override;

  void WinClick();
  void LoseClick();
  void EscapeClick();
  void EndWatchClick();
  // The yes-answer of the medal question: the win by the medal in `MedalSlot`.
  void ConfirmMedal();
  // The no-answer: the medal slot forgotten.
  void ClearChoice();

  // 0 none, 1 win, 2 lose, 3 escape.
  uint8_t Choice = 0;
  uint8_t MedalSlot = 0;
  TSe_Memo* Memo = nullptr;
  TSe_Button* WinButton = nullptr;
  TSe_Button* LoseButton = nullptr;
  TSe_Button* EscapeButton = nullptr;
  TSe_Button* EndWatchButton = nullptr;

 private:
  // Every answer first ends the running round's playback.
  void EndPlayback();
};

extern TFightForm1* FightForm1;

// The choice the requests 11/0 and 11/1 carry (0 without the window), and its setting by the
// command bar's and the chat bar's escape.
uint8_t FightChoice();
void SetFightChoice(uint8_t choice);
// What a click on a figure asks of the fight in the cursor kind the function button bar set:
// true when the tool is the fight's (whether or not it acted).
bool FightClickTool(TClickTool tool, THuman& figure);
// The resource loader's maker of the one window.
void InstallFightForm1();
