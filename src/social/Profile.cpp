// The set-up page of the friends-and-emote window: the personal profile (nickname, birth
// date, blood type, star sign), the friend-list state options and the heart indicator.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/CH_StarSystem.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_StartupSettings.h"
#include "shell/MiniGameNeighbours.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "social/FriendMessages.h"
#include "social/ProfileMessages.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kEditorColor = 2113;
constexpr size_t kNicknameBytes = 14;
constexpr uint8_t kStarSkyMajor = 15;
constexpr uint8_t kStarChoiceSub = 15;
constexpr TPoint kHeartAt{706, 544};
constexpr TRect kHeartHiddenUnder{715, 550, 745, 595};
constexpr uint32_t kHeartLitMs = 40;

// Sign n starts on (month, day) of kSignStarts[n - 1]; a date before 21 March is sign 10..12.
struct TSignStart {
  int Month, Day;
};
constexpr TSignStart kSignStarts[12] = {{3, 21}, {4, 21},  {5, 21},  {6, 22},  {7, 23}, {8, 23},
                                        {9, 23}, {10, 23}, {11, 23}, {12, 23}, {1, 21}, {2, 20}};
constexpr uint8_t kStarCodes[13] = {0, 5, 21, 6, 18, 23, 7, 13, 8, 9, 28, 10, 26};

// The editor's number: its digits, 0 when empty or not a number.
int NumberOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits an int: "12a", an empty text and an overflow all
  // give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

platform::DateTimeParts Today() {
  return platform::DecodeDateTime(platform::GetClock().Now());
}

void SetBoxPicture(TSe_FixedButton* box, const char* picture, int32_t w, int32_t h) {
  if (box) box->SetPicture(picture, box->Left, box->Top, w, h, true, 0, 0, w, h);
}

}  // namespace

// Works from the year down to the day and leaves empty fields empty, so a half-filled date is
// accepted. With today 2024-5-10, the input 2030-8-31 first becomes year 2024; day 31 fits month
// 8; then month 8 falls to 5 and day 31 to 10.
void ClampBirthDateTexts(TBirthDateTexts& date, int todayYear, int todayMonth, int todayDay) {
  const bool hasYear = !date.Year.empty();
  const bool hasMonth = !date.Month.empty();
  const bool hasDay = !date.Day.empty();
  if (hasYear && NumberOf(date.Year) > todayYear) date.Year = std::to_string(todayYear);
  // BirthDateChange runs this while the player types, so a short text such as "19" must stay;
  // "1850" becomes "1900".
  if (hasYear && NumberOf(date.Year) >= 1000 && NumberOf(date.Year) <= 1899) date.Year = "1900";
  if (hasMonth && NumberOf(date.Month) > 12) date.Month = "12";
  const int month = NumberOf(date.Month);
  if (hasMonth && hasDay) {
    const int day = NumberOf(date.Day);
    if ((month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 ||
         month == 12) &&
        day > 31)
      date.Day = "31";
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) date.Day = "30";
    // The length of February depends on the year, so with no year the day stays as typed.
    // Otherwise 2023 caps day 30 at 28 and 2024 caps it at 29.
    if (month == 2 && hasYear) {
      const int last = NumberOf(date.Year) % 4 != 0 ? 28 : 29;
      if (day > last) date.Day = std::to_string(last);
    }
  }
  if (hasYear && hasMonth && NumberOf(date.Year) == todayYear) {
    if (NumberOf(date.Month) > todayMonth) date.Month = std::to_string(todayMonth);
    if (hasDay && NumberOf(date.Month) == todayMonth && NumberOf(date.Day) > todayDay)
      date.Day = std::to_string(todayDay);
  }
}

// Returns 1..12, or 0 when the month is outside 1..12 or the day is below 1. Dates are compared as
// month * 100 + day: 10 February is 210, start 121 of sign 11 is not after it, start 220 of sign
// 12 is, so the answer is 11.
uint8_t SunSignOf(int month, int day) {
  if (month < 1 || month > 12 || day < 1) return 0;
  // The latest start not after the date, in the calendar year; before 21 January it is
  // still sign 10 of the year before.
  uint8_t sign = 10;
  int best = -1;
  for (int n = 1; n <= 12; ++n) {
    const TSignStart& s = kSignStarts[n - 1];
    const int start = s.Month * 100 + s.Day;
    if (start <= month * 100 + day && start > best) {
      best = start;
      sign = static_cast<uint8_t>(n);
    }
  }
  return sign;
}

// A sign above 12 gives 0, the same as no sign, so the table is not read past its end. Sign 3
// gives 6.
uint8_t StarCodeOfSign(uint8_t sign) {
  return sign <= 12 ? kStarCodes[sign] : 0;
}

// Gives one digit 0..9, or 255 when the year is below 1900. For 10 May 1990 the sign is 2; with
// blood type 1, id 12345 and a 6-byte name: 1990 / 17 = 117, times 2 times 1 = 234, plus 5 plus 6
// = 245, so the result is 5.
uint8_t HeartNumberOf(int year, int month, int day, uint8_t bloodType, int32_t playerId,
                      size_t nameBytes) {
  if (year < 1900) return 255;
  const int64_t sign = SunSignOf(month, day);
  const int64_t value = (static_cast<int64_t>(year) / (month + day + 2)) * sign * bloodType +
                        std::llabs(static_cast<int64_t>(playerId) % 10) +
                        static_cast<int64_t>(nameBytes);
  return static_cast<uint8_t>(value % 10);
}

// --- The page -----------------------------------------------------------------------------

void TSe_EmotiomForm::BuildSetupPage() {
  const auto editor = [this](int32_t x, int32_t y, int32_t w, int32_t h, int32_t max) {
    TSe_Editor* e = Create<TSe_Editor>(*this);
    e->SetPosition(x, y);
    e->SetSize(w, h);
    e->InputColor = kEditorColor;
    e->SetMaxLength(max);
    return e;
  };
  nicknameEdit_ = editor(125, 75, 130, 19, static_cast<int32_t>(kNicknameBytes));
  stateOptions_[1] =
      MakePictureButton(*this, "btn_check_1", 144, 107, 16, 16, [this] { StateOption1Click(); });
  stateOptions_[2] =
      MakePictureButton(*this, "btn_Uncheck_1", 199, 107, 16, 16, [this] { StateOption2Click(); });
  for (int n = 1; n <= 4; ++n) {
    stateButtons_[static_cast<size_t>(n)] = MakePictureButton(
        *this, "Btn_onstate" + std::to_string(n) + "_1", 95 + 45 * n, 400, 43, 20);
    stateButtons_[static_cast<size_t>(n)]->SetVisible(false);
  }
  dateEdits_[1] = editor(70, 136, 40, 18, 4);
  dateEdits_[2] = editor(131, 136, 23, 18, 2);
  dateEdits_[3] = editor(173, 136, 23, 18, 2);
  for (int k = 1; k <= 3; ++k) {
    dateEdits_[static_cast<size_t>(k)]->SetCharFilter(TSe_Editor::kDigitsOnly);
    dateEdits_[static_cast<size_t>(k)]->OnChange = [this] { BirthDateChange(); };
  }
  signPanel_ = MakePictureButton(*this, "SunSign_1_1", 36, 168, 174, 143);
  for (int k = 1; k <= 4; ++k)
    bloodBoxes_[static_cast<size_t>(k)] = MakePictureButton(
        *this, "btn_UnCheck_1", 35 + 50 * k, 326, 16, 16, [this, k] { BloodTypeClick(k); });
  heartSwitch_ =
      MakePictureButton(*this, "Btn_off_1", 104, 354, 39, 20, [this] { HeartSwitchClick(); });
  okButton_ = MakePictureButton(*this, "Btn_OK_2", 122, 458, 39, 20, [this] { ProfileOkClick(); });
  cancelButton_ =
      MakePictureButton(*this, "Btn_Cancel_3", 200, 458, 39, 20, [this] { ProfileCancelClick(); });
  okButton_->SetVisible(false);
  cancelButton_->SetVisible(false);
  // Must follow the last widget: ShowSetupWidgets tests just the nickname editor for null and then
  // uses the others untested.
  ShowSetupWidgets(false);
  HeartPicture = CachePicDB ? CachePicDB->GetPicIndex("icon_Jumpheart_1") : -1;
  if (HeartPicture < 0 && CachePicDB) {
    // A cache that lacks the heart loads it from the default skin.
    CachePicDB->LoadBmpFile("Menu\\Skins\\default\\", "icon_Jumpheart_1", true, 0);
    HeartPicture = CachePicDB->GetPicIndex("icon_Jumpheart_1");
  }
  if (HeartPicture >= 0) {
    HeartFrameWidth = CachePicDB->GetPicWidth(HeartPicture);
    // The picture holds two frames, one above the other, so a frame is half its height. HeartPhase
    // 0 draws the upper one, 1 the lower.
    HeartFrameHeight = CachePicDB->GetPicHeight(HeartPicture) / 2;
  }
  HeartTick = platform::GetClock().GetTickCount();
  HeartPhase = 0;
}

void TSe_EmotiomForm::ShowSetupWidgets(bool shown) {
  if (!nicknameEdit_) return;
  nicknameEdit_->SetVisible(shown);
  for (int k = 1; k <= 3; ++k) dateEdits_[static_cast<size_t>(k)]->SetVisible(shown);
  for (int k = 1; k <= 2; ++k) stateOptions_[static_cast<size_t>(k)]->SetVisible(shown);
  for (int k = 1; k <= 4; ++k) bloodBoxes_[static_cast<size_t>(k)]->SetVisible(shown);
  signPanel_->SetVisible(shown);
  heartSwitch_->SetVisible(shown);
  if (!shown) {
    okButton_->SetVisible(false);
    cancelButton_->SetVisible(false);
  }
}

void TSe_EmotiomForm::ShowFriendWidgets(bool shown) {
  for (TSe_GrBasic* w : friendWidgets_) w->SetVisible(shown);
  if (!shown) {
    for (int k = 1; k <= kRows; ++k) {
      mailIcons_[static_cast<size_t>(k)]->SetVisible(false);
      checkBoxes_[static_cast<size_t>(k)]->SetVisible(false);
      careerIcons_[static_cast<size_t>(k)]->SetVisible(false);
      elementIcons_[static_cast<size_t>(k)]->SetVisible(false);
    }
  }
}

void TSe_EmotiomForm::ShowSetupPage() {
  ShowSetupWidgets(true);
  TakeProfileSnapshot();
  for (size_t k = 0; k < tabs_.size(); ++k)
    if (tabs_[k]) tabs_[k]->Down = k == 2;
  ShowFriendWidgets(false);
  ShowEmotionWidgets(false);
  Page = kSetupPage;
  SetPicture("Form_setup_1", Left, Top, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  // SaveProfile writes "0" into an empty month or day; on the page such a field is shown empty
  // again.
  for (int k = 2; k <= 3; ++k)
    if (dateEdits_[static_cast<size_t>(k)]->Text == "0")
      dateEdits_[static_cast<size_t>(k)]->Clear();
}

// k is 1 for the year, 2 for the month, 3 for the day; other values give nullptr.
TSe_Editor* TSe_EmotiomForm::DateEditor(int k) const {
  return k >= 1 && k <= 3 ? dateEdits_[static_cast<size_t>(k)] : nullptr;
}

bool TSe_EmotiomForm::ProfileButtonsShown() const {
  return okButton_ && okButton_->Visible;
}

void TSe_EmotiomForm::TakeProfileSnapshot() {
  SavedNickname = nicknameEdit_->Text;
  SavedYear = dateEdits_[1]->Text;
  SavedMonth = dateEdits_[2]->Text;
  SavedDay = dateEdits_[3]->Text;
  SavedBloodType = BloodType;
  ProfileDirty = 0;
}

// Setting the saved copy as well keeps SaveProfile from taking this nickname for an edit and
// sending it.
void TSe_EmotiomForm::SetNickname(const std::string& nickname) {
  nicknameEdit_->SetText(nickname);
  SavedNickname = nickname;
}

// Fills the page from the player's Emotions bytes: 0 is the blood type, 1 the years since 1900, 2
// the month, 3 the day. A year byte of 90 shows as "1990", while a month or day of 0 shows as
// empty.
void TSe_EmotiomForm::LoadProfile() {
  if (!g_Player) return;
  const TPlayer& p = *g_Player;
  const uint8_t year = p.Emotions[1], month = p.Emotions[2], day = p.Emotions[3];
  dateEdits_[1]->SetText(year == 0 ? std::string("1900") : std::to_string(1900 + year));
  dateEdits_[2]->SetText(month == 0 ? std::string() : std::to_string(month));
  dateEdits_[3]->SetText(day == 0 ? std::string() : std::to_string(day));
  // The remainder keeps the type in 0..4, where 0 means none chosen.
  BloodType = static_cast<uint8_t>(p.Emotions[0] % 5);
  ShowBloodType();
  ComputeSunSign();
  // The loaded profile is the committed one: a later revert comes back to it.
  TakeProfileSnapshot();
}

// BloodChecked mirrors the boxes, and UpdateHeartIndicator tests it instead of BloodType, so a
// change of BloodType needs this call after it.
void TSe_EmotiomForm::ShowBloodType() {
  for (int k = 1; k <= 4; ++k) {
    const bool checked = k == BloodType;
    BloodChecked[static_cast<size_t>(k)] = checked ? 1 : 0;
    SetBoxPicture(bloodBoxes_[static_cast<size_t>(k)], checked ? "Btn_Check_1" : "btn_UnCheck_1",
                  16, 16);
  }
}

void TSe_EmotiomForm::ShowHeartSwitch() {
  SetBoxPicture(heartSwitch_, HeartOn != 0 ? "Btn_on_1" : "Btn_off_1", 39, 20);
}

void TSe_EmotiomForm::BirthDateChange() {
  ClampBirthDate();
  ProfileDirty = 1;
}

void TSe_EmotiomForm::ClampBirthDate() {
  TBirthDateTexts date{dateEdits_[1]->Text, dateEdits_[2]->Text, dateEdits_[3]->Text};
  const TBirthDateTexts before = date;
  const platform::DateTimeParts today = Today();
  ClampBirthDateTexts(date, today.year, today.month, today.day);
  if (date == before) return;
  if (date.Year != before.Year) dateEdits_[1]->SetText(date.Year);
  if (date.Month != before.Month) dateEdits_[2]->SetText(date.Month);
  if (date.Day != before.Day) dateEdits_[3]->SetText(date.Day);
}

// SunSign stays 0 without a year, even when month and day are filled in; CloseClick then sends no
// star choice.
void TSe_EmotiomForm::ComputeSunSign() {
  SunSign = 0;
  if (NumberOf(dateEdits_[1]->Text) == 0) return;
  SunSign = SunSignOf(NumberOf(dateEdits_[2]->Text), NumberOf(dateEdits_[3]->Text));
}

void TSe_EmotiomForm::BloodTypeClick(int k) {
  if (k < 1 || k > 4) return;
  BloodType = k == BloodType ? 0 : static_cast<uint8_t>(k);
  ShowBloodType();
  ProfileDirty = 1;
}

void TSe_EmotiomForm::SetHeartOn(uint8_t on) {
  HeartOn = on != 0 ? 1 : 0;
  ShowHeartSwitch();
}

// Saves the choice at once; SetHeartOn alone writes no file.
void TSe_EmotiomForm::HeartSwitchClick() {
  SetHeartOn(HeartOn == 0 ? 1 : 0);
  SaveHotkeyFile();
}

// The click just asks; SaveProfile runs from the question's callback, and without the question
// form nothing is saved.
void TSe_EmotiomForm::ProfileOkClick() {
  if (!AskTalkMsgForm) return;
  AskTalkMsgForm->ShowQuestion(
      "請注意，確認輸入無誤後，系統將於生日當日發放貼心小禮，每年僅發放一次，請玩家務必於當日上線時預留一格欄位"_b5,
      false, false, [this] { SaveProfile(); }, nullptr);
}

// Commits in two stages. A changed nickname is stored and sent first; the birth data and blood
// type follow if a blood type is chosen. So the early return in between can leave the nickname
// sent and the rest unsent. A nickname that fails the word check stops both stages.
void TSe_EmotiomForm::SaveProfile() {
  if (!g_Player) return;
  TPlayer& p = *g_Player;
  // UpdateHeartIndicator also clears HeartActive for an empty date field. With "0" filled in, a
  // cleared HeartActive means that no blood type is chosen, which is what the notice says.
  for (int k = 1; k <= 3; ++k)
    if (dateEdits_[static_cast<size_t>(k)]->Text.empty())
      dateEdits_[static_cast<size_t>(k)]->SetText("0");
  const std::string nickname = nicknameEdit_->Text;
  if (!nickname.empty() && FCtrl && !FCtrl->CheckNameWords(nickname)) {
    SystemNotice("請勿使用不合法的字眼"_b5, notice::kPlainMs);
    return;
  }
  if (nickname != SavedNickname) {
    p.Title = std::string(CutBig5(nickname, kNicknameBytes));
    SavedNickname = nickname;
    if (FConnect) FConnect->SedMessage(kProfileMajor, kProfileNickname, 0);
  }
  SavedYear = dateEdits_[1]->Text;
  SavedMonth = dateEdits_[2]->Text;
  SavedDay = dateEdits_[3]->Text;
  SavedBloodType = BloodType;
  // Called for HeartActive and for its clamping of the date editors, so the date is read from them
  // after it.
  UpdateHeartIndicator();
  if (HeartActive == 0) {
    SystemNotice("血型未填選"_b5, notice::kPlainMs);
    return;
  }
  // The heart follows the profile being saved, not the one stored before.
  const int year = NumberOf(dateEdits_[1]->Text);
  const int month = NumberOf(dateEdits_[2]->Text);
  const int day = NumberOf(dateEdits_[3]->Text);
  Heart = HeartNumberOf(year, month, day, BloodType, p.Id, p.Name.size());
  // The kProfileData message is built from DisplayByte and Emotions, so the record is filled
  // before the message is sent.
  p.DisplayByte = Heart;
  p.Emotions[0] = BloodType;
  p.Emotions[2] = static_cast<uint8_t>(month);
  p.Emotions[3] = static_cast<uint8_t>(day);
  // One byte holds years 1900..2155: 1990 is stored as 90. Another year leaves the stored year
  // byte alone and skips this message.
  if (year >= 1900 && year - 1900 <= 255) {
    p.Emotions[1] = static_cast<uint8_t>(year - 1900);
    if (FConnect) FConnect->SedMessage(kProfileMajor, kProfileData, 0);
  }
  ComputeSunSign();
  ProfileDirty = 0;
  if (FConnect) FConnect->SedMessage(kProfileMajor, kProfileSaved, 0);
}

void TSe_EmotiomForm::ProfileCancelClick() {
  RevertProfile();
}

void TSe_EmotiomForm::RevertProfile() {
  if (nicknameEdit_->Text != SavedNickname) nicknameEdit_->SetText(SavedNickname);
  if (dateEdits_[1]->Text != SavedYear) dateEdits_[1]->SetText(SavedYear);
  if (dateEdits_[2]->Text != SavedMonth) dateEdits_[2]->SetText(SavedMonth);
  if (dateEdits_[3]->Text != SavedDay) dateEdits_[3]->SetText(SavedDay);
  if (SavedBloodType != BloodType) {
    BloodType = SavedBloodType;
    ShowBloodType();
  }
  // Cleared last, because a change in a date editor sets it again through BirthDateChange.
  ProfileDirty = 0;
}

// Finds the nearest matching figure in the scene and beats the heart faster the closer it is.
// Along the way it clamps the date and switches HeartOn off when a date field or the blood type is
// missing. The beat is timed against the tick count and moves on when this is called, so it needs
// regular calls.
void TSe_EmotiomForm::UpdateHeartIndicator() {
  HeartDrawn = false;
  ClampBirthDate();
  HeartActive = 1;
  bool anyBlood = false;
  for (int k = 1; k <= 4; ++k) anyBlood = anyBlood || BloodChecked[static_cast<size_t>(k)] != 0;
  if (dateEdits_[1]->Text.empty() || dateEdits_[2]->Text.empty() || dateEdits_[3]->Text.empty() ||
      !anyBlood) {
    HeartOn = 0;
    HeartActive = 0;
  }
  ShowHeartSwitch();
  if (HeartActive == 0 || !g_Player) return;
  const TPlayer& p = *g_Player;
  // The committed profile of the player record.
  Heart = NumberOf(dateEdits_[1]->Text) < 1900
              ? 255
              : HeartNumberOf(1900 + p.Emotions[1], p.Emotions[2], p.Emotions[3], p.Emotions[0],
                              p.Id, p.Name.size());
  if (Heart == 255) return;
  int64_t d = -1;
  for (int slot = 1; g_HumManage && slot <= g_HumManage->TopIndex; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (!figure || figure->Id == 0 || figure->Id == p.Id) continue;
    // Two hearts match when they add up to 9, as 3 and 6 do. The sum is an int, so a figure with
    // 255 cannot wrap round to a match.
    if (figure->DisplayByte + Heart != 9) continue;
    if ((figure->BodyType & 1) == (p.BodyType & 1)) continue;
    // Distance is the x gap plus the y gap, widened to 64 bits before subtracting so it cannot
    // overflow.
    const int64_t distance = std::llabs(static_cast<int64_t>(figure->PosX) - p.PosX) +
                             std::llabs(static_cast<int64_t>(figure->PosY) - p.PosY);
    if (d < 0 || distance < d) d = distance;
  }
  if (d < 0) return;
  const double now = platform::GetClock().GetTickCount();
  // HeartTick is the start of the last beat. At distance 200 the second frame ends after 40 ms and
  // the next beat starts after 200 / 2 + 40 = 140 ms; at distance 20 it starts after 50 ms.
  if (now - HeartTick >= kHeartLitMs && HeartPhase == 1) HeartPhase = 0;
  if (now - HeartTick >= static_cast<double>(d / 2 + kHeartLitMs)) {
    HeartTick = now;
    HeartPhase = 1;
  }
  const TPoint mouse = InputDevice ? InputDevice->GetMousePos() : TPoint{-1, -1};
  const bool underMouse = mouse.X >= kHeartHiddenUnder.Left && mouse.X < kHeartHiddenUnder.Right &&
                          mouse.Y >= kHeartHiddenUnder.Top && mouse.Y < kHeartHiddenUnder.Bottom;
  const bool miniGame = Form1 && RunningMiniGame() != 0;
  // Tested after the timing, so the beat keeps its rhythm while the heart is held back.
  if (underMouse || miniGame || HeartPicture < 0 || !CachePicDB) return;
  const int32_t w = HeartFrameWidth, h = HeartFrameHeight;
  CachePicDB->DrawPicRect(HeartPicture, kHeartAt.X, kHeartAt.Y,
                          {0, HeartPhase * h, w, (HeartPhase + 1) * h}, true, 0);
  HeartDrawn = true;
}

void TSe_EmotiomForm::StateOption1Click() {
  OptionState = {0, 1, 0};
  SetBoxPicture(stateOptions_[1], "btn_Check_1", 16, 16);
  SetBoxPicture(stateOptions_[2], "btn_UnCheck_1", 16, 16);
  SetFriendState(1);
}

void TSe_EmotiomForm::StateOption2Click() {
  OptionState = {0, 0, 1};
  SetBoxPicture(stateOptions_[1], "btn_UnCheck_1", 16, 16);
  SetBoxPicture(stateOptions_[2], "btn_Check_1", 16, 16);
  SetFriendState(2);
}

void TSe_EmotiomForm::SetFriendState(int n) {
  if (n < 1 || n > 4) return;
  for (int k = 1; k <= 4; ++k) stateButtons_[static_cast<size_t>(k)]->Down = k == n;
  if (FriendsWindow) FriendsWindow->MyState = static_cast<uint8_t>(n - 1);
  if (FConnect) FConnect->SedMessage(kStateMajorOwn, kOwnStateSub, 0);
}

void TSe_EmotiomForm::CloseClick() {
  // SunSign comes from the loaded or saved profile; typing a date does not recompute it, so an
  // unsaved edit does not change the star.
  const bool shortMemory = Form1 && Form1->MemoryMode == kShortMemory;
  if (SunSign != 0 && !shortMemory && StarSystem) {
    const uint8_t code = StarCodeOfSign(SunSign);
    // A star the player already has is not sent again.
    if (code != StarSystem->OwnStar) {
      StarSystem->StarChoice = code;
      StarSystem->StarChoiceExtra = 0;
      if (FConnect) FConnect->SedMessage(kStarSkyMajor, kStarChoiceSub, 0);
    }
  }
  Hide();
}
