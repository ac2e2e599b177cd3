/*
 * Builds the window in which a fight's outcome is answered and sends that answer to the server.
 * Each answer runs through EndPlayback first, then stores its choice where it has one, and sends
 * last, so the choice already stands when the request goes out. The free functions at the end
 * reach the window through FightForm1 and cope with its absence.
 */
#include "fight/DZ_FightForm1.h"

#include <string>

#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

TFightForm1* FightForm1 = nullptr;

namespace {

constexpr int32_t kRightGap = 220;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kWideButtonWidth = 64;
constexpr int32_t kButtonHeight = 20;

TSe_Button* MakeButton(TSe_Form& form, const std::string& caption, int32_t x, int32_t y,
                       int32_t width, bool visible) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(form);
  button->SetPicture("btn_module_1", x, y, width, kButtonHeight, true, 0, 0, 30, 30);
  button->SetBorders(6, 6, 6, 6);
  button->SetCaption(caption);
  button->SetVisible(visible);
  return button;
}

// Without a connection the request is dropped, though the playback has ended and the choice is
// stored.
void Send(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

}  // namespace

TFightForm1::TFightForm1() {
  Name = "TFightForm1";
  const int32_t displayWidth = UIDisplay.BackSurface ? UIDisplay.BackSurface->Width : 800;
  // The gap equals the window's width, so it ends at the right edge: on a display 800 wide it
  // starts at 580.
  SetPicture("form_module_1", displayWidth - kRightGap, 0, kWidth, kHeight, true, 0, 0, 218, 218);
  SetBorders(30, 30, 30, 30);
  SetPosition(displayWidth - kRightGap, 0);
  SetSize(kWidth, kHeight);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(10, 20, kWidth - 20, 36);
  Memo->ReadOnly = true;
  Memo->AddLine("請選擇輸贏狀況...."_b5);
  WinButton = MakeButton(*this, "贏"_b5, 46, 76, kButtonWidth, true);
  LoseButton = MakeButton(*this, "輸"_b5, 116, 76, kButtonWidth, true);
  EscapeButton = MakeButton(*this, "逃"_b5, 150, 60, kButtonWidth, false);
  EndWatchButton = MakeButton(*this, "觀戰結束"_b5, 10, 60, kWideButtonWidth, false);
  WinButton->OnMouseUp = [this] { WinClick(); };
  LoseButton->OnMouseUp = [this] { LoseClick(); };
  EscapeButton->OnMouseUp = [this] { EscapeClick(); };
  EndWatchButton->OnMouseUp = [this] { EndWatchClick(); };
  SetVisible(false);
}

TFightForm1::~TFightForm1() {
  // Clears the pointer just when it names this window, so another one stays reachable.
  if (FightForm1 == this) FightForm1 = nullptr;
}

// Resets the round first, then marks the cast of each slot's attack as finished.
void TFightForm1::EndPlayback() {
  if (!g_FightField) return;
  g_FightField->ResetRound();
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TAttack* attack = g_FightField->Attacks[static_cast<size_t>(slot)].get();
    if (attack && attack->Cast) attack->Cast->SetFinished(true);
  }
}

void TFightForm1::WinClick() {
  EndPlayback();
  Choice = 1;
  Send(11, 0);
}

void TFightForm1::LoseClick() {
  EndPlayback();
  Choice = 2;
  Send(11, 0);
}

void TFightForm1::EscapeClick() {
  EndPlayback();
  Choice = 3;
  Send(11, 1);
}

void TFightForm1::EndWatchClick() {
  EndPlayback();
  // Choice is left as it was, unlike in the three answers above.
  Send(11, 1);
}

void TFightForm1::ConfirmMedal() {
  EndPlayback();
  Choice = 1;
  Send(23, 106);
}

void TFightForm1::ClearChoice() {
  // Ends the playback although nothing is sent.
  EndPlayback();
  MedalSlot = 0;
}

uint8_t FightChoice() {
  return FightForm1 ? FightForm1->Choice : 0;
}

void SetFightChoice(uint8_t choice) {
  if (FightForm1) FightForm1->Choice = choice;
}

void InstallFightForm1() {
  SetWindowMaker("TFightForm1", FightForm1);
}
