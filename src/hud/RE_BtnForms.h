#pragma once
// The two fixed bars of picture buttons on the main screen: the main bar (bottom right)
// opens the main windows, the function bar (top right) starts world actions that need a
// target figure by switching the mouse into a targeting cursor, and opens the business
// menu, the activity list, the lottery and the item mall. A button whose window is not
// built yet does nothing.
#include <array>
#include <cstdint>

#include "ui/se_UI.h"

class TRE_MainBtnForm : public TSe_FixedForm {
 public:
  static constexpr int kButtons = 6;
  TRE_MainBtnForm();

  void Draw() override;
  void ButtonClick(int32_t tag);
  void FurnitureClick();
  // Flag 0 starts the attention animation of button 1 (moved 2 right and 8 down once),
  // flag 1 stops it and moves the button back.
  void SetButtonRaised(uint8_t flag);

  std::array<TSe_FixedButton*, kButtons + 1> Buttons{};
  int32_t ButtonStep = 43;
  int32_t BackgroundPic = -1;
  TSe_FixedButton* FurnitureButton = nullptr;
};

// Cursor modes and kinds of the targeting buttons.
struct TTargeting {
  uint8_t Mode = 0;
  int32_t Kind = 0;
};

class TRE_FuncBtnForm : public TSe_FixedForm {
 public:
  static constexpr int kButtons = 10;
  static constexpr int32_t kMallTag = 711;
  TRE_FuncBtnForm();

  void Draw() override;
  void ButtonClick(int32_t tag);
  // 1: the team button joins a team; 2: it invites into the player's team.
  void SetTeamButton(uint8_t state);
  // Lays the bar out with or without the invite-to-organisation button.
  uint8_t ArrangeButtons(uint8_t withOrgInvite);

  std::array<TSe_FixedButton*, kButtons + 1> Buttons{};
  TSe_FixedButton* MallButton = nullptr;
  int32_t ButtonStep = 37;
  int32_t BackgroundPic = -1;
  uint8_t TeamButtonState = 1;
  uint8_t OrgInviteShown = 0;

 private:
  void Target(TTargeting targeting);
  void MallClick();
  void PlaceButtons(int count, int32_t left);
};

extern TRE_MainBtnForm* RE_MainBtnForm;
extern TRE_FuncBtnForm* RE_FuncBtnForm;

// The loader's makers of both bars.
void InstallButtonBars();
