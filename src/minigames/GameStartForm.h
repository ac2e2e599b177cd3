#pragma once
// The two windows that frame every manager-run game: the start window, which shows the
// game's explanation with a start, a leave and a close button, and the exit panel, whose one
// button quits the running game while it is played.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TCH_GameStartForm : public TSe_Form {
 public:
  static constexpr int32_t kLeft = 215;
  static constexpr int32_t kTop = 60;

  TCH_GameStartForm();
  ~TCH_GameStartForm() override;

  // Takes the op's picture and button places; an op outside the table keeps them.
  void SetupForOp(uint8_t op);
  // 1 start, 2 leave, 3 close; every button clears the confirmed price first.
  void ButtonClick(int32_t tag);
  // The window and its buttons, every play-screen window hidden, then the op's figures.
  void Draw() override;

  uint8_t GameOp = 0;
  TSe_FixedButton* StartButton = nullptr;
  TSe_FixedButton* LeaveButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  // The prize machines' mark that the player has confirmed the price of a play.
  bool PriceConfirmed = false;
  // The explanation picture's name, as set up last.
  std::string PictureName;
};

class TCH_GameExplain : public TSe_Form {
 public:
  TCH_GameExplain();
  ~TCH_GameExplain() override;

  // The exit button's picture and place for GameOp.
  void LayoutExitButton();
  void ExitClick();
  // Nothing to reset: the throw game calls it when it is freed.
  void Reset() {}

  TSe_FixedButton* ExitButton = nullptr;
  uint8_t GameOp = 0;
};

extern TCH_GameStartForm* CH_GameStartForm;
extern TCH_GameExplain* CH_GameExplain;

// The two windows' loader entries.
void InstallGameStartWindows();
