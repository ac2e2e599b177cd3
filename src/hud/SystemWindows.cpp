// The small windows of the options: the figure-information window, the channel window and
// the billing window.
#include <cstdio>

#include "characters/DZ_Player.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TTH_HuminfoForm* TH_HuminfoForm = nullptr;
TTH_channelForm* TH_channelForm = nullptr;
Tjo_Charge* jo_Charge = nullptr;

namespace {

// Passes the button's own place and size back in, so a change of picture does not move it. A null
// button is skipped.
void ShowPicture(TSe_FixedButton* Button, const std::string& Picture) {
  if (Button == nullptr) return;
  Button->SetPicture(Picture, Button->Left, Button->Top, Button->Width, Button->Height, true, 0, 0,
                     Button->Width, Button->Height);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The figure-information window

TTH_HuminfoForm::TTH_HuminfoForm() {
  Name = "TTH_HuminfoForm";
  SetVisible(false);
  SetPicture("Form_Huminfo_1", 150, 100, 186, 379, true, 0, 0, 186, 379);
  PixelHit = false;
  // The box number is also the index, counted from 1. Row k lies at 30 * k + 13: box 1 at 43, box
  // 10 at 313. Draw relies on the same spacing.
  for (int k = 1; k <= 10; ++k) {
    BoxButtons[static_cast<size_t>(k)] = MakePictureButton(*this, "btn_Check_1", 19, 30 * k + 13,
                                                           16, 16, [this, k] { BoxClick(k); });
  }
  MakePictureButton(*this, "Btn_OK_2", 51, 337, 56, 20, [this] { Apply(); });
  MakePictureButton(*this, "Btn_Close_2", 97, 337, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
}

// Refreshing on each opening drops ticks that were changed earlier but not applied.
void TTH_HuminfoForm::Show() {
  TSe_Form::Show();
  Refresh();
}

// Boxes holds the applied ticks and Pending the ones being edited. Clicks touch Pending alone, so
// closing without Apply leaves Boxes as it was.
void TTH_HuminfoForm::Refresh() {
  Pending = Boxes;
  for (int k = 1; k <= 10; ++k) {
    ShowPicture(BoxButtons[static_cast<size_t>(k)],
                Pending[static_cast<size_t>(k)] != 0 ? "btn_Check_1" : "btn_UnCheck_1");
  }
}

void TTH_HuminfoForm::BoxClick(int K) {
  if (K < 1 || K > 10) return;
  // Box 10 returns before the toggle, so a click shows the notice and leaves its tick unchanged.
  if (K == 10) {
    ShowSystemNotice("本功能暫不開放"_b5, 2000);
    return;
  }
  uint8_t& box = Pending[static_cast<size_t>(K)];
  box = box != 0 ? 0 : 1;
  ShowPicture(BoxButtons[static_cast<size_t>(K)], box != 0 ? "btn_Check_1" : "btn_UnCheck_1");
}

void TTH_HuminfoForm::Apply() {
  Boxes = Pending;
  if (g_Player) g_Player->DisplaySwitch10 = Boxes[10];
  Hide();
}

void TTH_HuminfoForm::Draw() {
  // The short memory mode draws no figure names nor titles: their boxes show a fixed tick.
  const bool shortMode = Form1 && Form1->MemoryMode == kShortMemory;
  // Set before the base Draw on every frame, so the two buttons come back as soon as the short
  // memory mode ends.
  for (int k : {2, 3}) {
    if (BoxButtons[static_cast<size_t>(k)])
      BoxButtons[static_cast<size_t>(k)]->SetVisible(!shortMode);
  }
  TSe_Form::Draw();
  if (!Visible || !shortMode) return;
  const int32_t icon = CachePicIndex("icon_check_1");
  if (icon < 0 || CachePicDB == nullptr) return;
  const TRect whole = Bounds(0, 0, CachePicDB->GetPicWidth(icon), CachePicDB->GetPicHeight(icon));
  const TPoint at = GetScreenPos();
  // The ticks stand exactly where the hidden buttons 2 and 3 are: 30 * 2 + 13 = 73 and 30 * 3 + 13
  // = 103.
  DrawPicPiece(icon, whole, at.X + 19, at.Y + 73);
  DrawPicPiece(icon, whole, at.X + 19, at.Y + 103);
}

// ---------------------------------------------------------------------------------------------
// The channel window

TTH_channelForm::TTH_channelForm() {
  Name = "TTH_channelForm";
  SetVisible(false);
  SetPicture("Form_channel_1", 150, 100, 169, 237, true, 0, 0, 169, 237);
  PixelHit = false;
  for (int k = 1; k <= 5; ++k) {
    SwitchButtons[static_cast<size_t>(k)] = MakePictureButton(
        *this, "Btn_On_1", 86, 30 * k + 17, 39, 20, [this, k] { SwitchClick(k); });
  }
  MakePictureButton(*this, "Btn_OK_2", 41, 199, 56, 20, [this] { Apply(); });
  MakePictureButton(*this, "Btn_Close_2", 86, 199, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
}

void TTH_channelForm::ShowPictures() {
  for (int k = 1; k <= 5; ++k) {
    ShowPicture(SwitchButtons[static_cast<size_t>(k)],
                Pending[static_cast<size_t>(k)] != 0 ? "Btn_On_1" : "Btn_Off_1");
  }
}

// Pending is taken afresh from Switches, so clicks left unapplied at the last closing are
// forgotten.
void TTH_channelForm::Show() {
  TSe_Form::Show();
  Pending = Switches;
  ShowPictures();
}

void TTH_channelForm::SwitchClick(int K) {
  if (K < 1 || K > 5) return;
  uint8_t& s = Pending[static_cast<size_t>(K)];
  s = s != 0 ? 0 : 1;
  ShowPictures();
}

// Switch k becomes bit k - 1: switches 1 and 3 on give 1 + 4 = 5, all five give 31. It reads the
// applied Switches, not Pending.
uint8_t TTH_channelForm::Mask() const {
  uint8_t mask = 0;
  for (int k = 1; k <= 5; ++k) {
    if (Switches[static_cast<size_t>(k)] != 0) mask = static_cast<uint8_t>(mask | (1 << (k - 1)));
  }
  return mask;
}

// The order matters: Mask reads Switches, so Pending must be copied first, and SentMask is ready
// before the message is sent. Without a connection the choice is still kept here.
void TTH_channelForm::Apply() {
  Switches = Pending;
  SentMask = Mask();
  if (FConnect) FConnect->SedMessage(33, 3, 0);
  Hide();
}

// The reverse of Mask: 5 turns on switches 1 and 3 and turns the others off; bits above the fifth
// are ignored. Pending is overwritten too, so unapplied clicks in an open window are lost. Nothing
// is sent from here.
void TTH_channelForm::SetMask(uint8_t MaskByte) {
  for (int k = 1; k <= 5; ++k) {
    const uint8_t on = (MaskByte >> (k - 1)) & 1;
    Switches[static_cast<size_t>(k)] = on;
    Pending[static_cast<size_t>(k)] = on;
  }
  ShowPictures();
}

// ---------------------------------------------------------------------------------------------
// The billing window

namespace {

constexpr int kMonthlyFee = 379;

struct TDate {
  int year = 0, month = 0, day = 0;
};

// "yyyy/mm/dd" (or with '-' or '.'); anything else is no date.
bool ParseDate(const std::string& Text, TDate& Date) {
  char sep1 = 0, sep2 = 0;
  int used = 0;
  // %n stores how many characters were read and does not count towards the 5. Comparing it with
  // the length rejects trailing text. "2024/1/5" passes, while "2024/01-05" fails because its
  // separators differ.
  if (Text.size() > 10 ||
      std::sscanf(Text.c_str(), "%4d%c%2d%c%2d%n", &Date.year, &sep1, &Date.month, &sep2, &Date.day,
                  &used) != 5 ||
      static_cast<size_t>(used) != Text.size() || sep1 != sep2 ||
      (sep1 != '/' && sep1 != '-' && sep1 != '.')) {
    return false;
  }
  // The day is checked against 31 whatever the month, so 2023/02/31 passes here; AddDays cuts it
  // to the month's last day.
  return Date.year >= 1900 && Date.year <= 9999 && Date.month >= 1 && Date.month <= 12 &&
         Date.day >= 1 && Date.day <= 31;
}

bool LeapYear(int Year) {
  return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Month must be 1 to 12, since it indexes the table directly.
int DaysIn(int Year, int Month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && LeapYear(Year) ? 29 : kDays[Month - 1];
}

// Takes off whole months until the day fits. 2024/01/31 plus 30 starts as day 61; less January's
// 31 it is February 30, less 29 it is 2024/03/01. The month's length has to be subtracted before
// the month moves on. Days is expected not to be negative, as nothing borrows from an earlier
// month.
TDate AddDays(TDate Date, int Days) {
  Date.day = std::min(Date.day, DaysIn(Date.year, Date.month));
  Date.day += Days;
  while (Date.day > DaysIn(Date.year, Date.month)) {
    Date.day -= DaysIn(Date.year, Date.month);
    if (++Date.month > 12) {
      Date.month = 1;
      ++Date.year;
    }
  }
  return Date;
}

std::string DateText(const TDate& Date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", Date.year, Date.month, Date.day);
  return text;
}

}  // namespace

Tjo_Charge::Tjo_Charge() {
  Name = "Tjo_Charge";
  SetVisible(false);
  ChangeButton = MakePictureButton(*this, "btn_module_1", 20, 120, 70, 25, [] {
    if (FConnect) FConnect->SedMessage(34, 2, 0);
  });
}

// Turns a billing answer into the window's text lines. A state outside 1 to 3 returns before the
// clear, so the earlier lines stay.
void Tjo_Charge::RevCharge(uint8_t State, uint16_t Points, const std::string& Date) {
  if (State < 1 || State > 3) return;
  Lines.clear();
  const std::string points = std::to_string(Points);
  TDate date;
  const bool dated = ParseDate(Date, date);
  // Shared by states 1 and 2. A date that does not parse leaves out the period line, and the
  // remaining points are still shown. For 2024/01/01 the period ends on 2024/01/31.
  const auto period = [&] {
    if (dated) {
      Lines.push_back("月費計算由"_b5 + DateText(date) + "至"_b5 + DateText(AddDays(date, 30)) +
                      "止"_b5);
    }
    Lines.push_back("目前剩餘點數"_b5 + points + "點"_b5);
  };
  switch (State) {
    case 1:
      Lines.push_back("你已是月費制"_b5);
      period();
      break;
    case 2:
      Lines.push_back("轉換成月費制成功"_b5);
      period();
      break;
    case 3:
      Lines.push_back("點數不足無法轉換成月費制"_b5);
      Lines.push_back("轉換成月費制需要"_b5 + std::to_string(kMonthlyFee) + "點"_b5);
      Lines.push_back("目前剩餘點數"_b5 + points + "點"_b5);
      // The shortfall against the fee: with 300 points left it is 379 - 300 = 79.
      Lines.push_back("還需要"_b5 + std::to_string(kMonthlyFee - Points) + "點"_b5);
      break;
    default:
      break;
  }
  // Reached for each accepted state, so the button is hidden after a refused change as well.
  if (ChangeButton) ChangeButton->SetVisible(false);
}
