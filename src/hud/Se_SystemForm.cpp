/*
 * Runs the system window: volume steps, on/off switches, chat colours, the return to a rebirth
 * point, logging out and quitting, and the state of a move to another server. Clicks change Steps
 * and Switches, which Render applies to the sound and the channel names; opening the window or
 * entering a scene loads them from the character's file, and hiding saves them. Leaving passes
 * through a question and an optional voice clip to LeaveGame or QuitGame. RevServerMove keeps the
 * login data, leaves the game and arms a delay, which the login code polls through the hooks
 * installed at the end. Those hooks look up Se_SystemForm at each call, so they can be installed
 * before the form exists.
 */
#include "hud/Se_SystemForm.h"

#include <algorithm>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/web_page.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_WebSites.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TSystemFormNeighbours SystemFormNeighbours;
TSe_SystemForm* Se_SystemForm = nullptr;

namespace {

// Both bar positions are offsets from the window's top; Draw puts the fill 3 pixels below them.
constexpr int32_t kMusicBarY = 117;
constexpr int32_t kSoundBarY = 187;
// The fixed text that replaces the kept login password once the re-login has it.
constexpr const char* kPasswordFiller = "******";
// Compared with GetSceneKind: from a scene of this kind the return to the playground is refused.
constexpr uint8_t kWaterSceneKind = 14;

// Maps steps 0..10 linearly onto -3000..0: step 5 gives 5 * 300 - 3000 = -1500 and step 10 gives
// 0, full volume. Switching off does not use step 0 but the separate kSilentVolume.
int32_t LevelVolume(int Step) {
  return Step * 300 - 3000;
}

// Tests the pointer as well as the ready flag, because callers dereference Sound right after a
// true answer.
bool SoundOn() {
  return SoundReady == 1 && Sound != nullptr;
}

bool IdleMode() {
  return Ask(SystemFormNeighbours.IdleMode, false);
}

bool InBattle() {
  return Ask(FigureNeighbours.InBattle, false);
}

// Falls back to the character chosen at login while the player has no id yet. 0 means there is no
// character, and SaveSettings then writes nothing.
int32_t SystemFormPlayerId() {
  if (g_Player != nullptr && g_Player->Id != 0) return g_Player->Id;
  return PlayerLogin().CharacterId;
}

uint16_t SystemFormPlayerScene() {
  return g_Player != nullptr ? g_Player->SceneId : 0;
}

// Without a connection the request is dropped silently, so callers need no check of their own.
void SendRequest(uint8_t Major, uint8_t Sub, int32_t Variant = 0) {
  if (FConnect != nullptr) FConnect->SedMessage(Major, Sub, Variant);
}

// Only state 1 shows as on; 2, and also 0, shows as off.
std::string OnOffPicture(uint8_t State) {
  return State == 1 ? "Btn_On_1" : "Btn_Off_1";
}

// Changes only the picture: the button's present place and size are passed back in. Null is
// accepted because the constructor makes buttons for just some of the switch positions, while
// ShowSwitchPicture runs for others too.
void SetButtonPicture(TSe_FixedButton* Button, const std::string& Picture) {
  if (Button == nullptr) return;
  Button->SetPicture(Picture, Button->Left, Button->Top, Button->Width, Button->Height, true, 0, 0,
                     Button->Width, Button->Height);
}

// The order is tied to Steps: name k - 1 is drawn in the colour held at position 2 + k, so the
// first name uses Steps[3] and the fifth Steps[7].
const std::string kChannelNames[5] = {"輕頻"_b5, "密頻"_b5, "隊頻"_b5, "組頻"_b5, "全頻"_b5};

// The chat colour table by colour number 1..10.
constexpr uint16_t kChannelColours[11] = {0xFE31, 0xFFB3, 0xC6F3, 0x8653, 0x6E7E, 0x8E27,
                                          0xFFFF, 0xF800, 0xF4A3, 0xFF80, 0xFC00};

}  // namespace

TSe_SystemForm::TSe_SystemForm() {
  Name = "TSe_SystemForm";
  SetVisible(false);
  // Centred on an 800 by 600 screen, which puts the corner at 206, 74.
  SetPicture("Form_System_2", (800 - 388) / 2, (600 - 451) / 2, 388, 451, true, 0, 0, 388, 451);
  SetHint("系統"_b5);
  TitleIconIndex = CachePicIndex("icon_System");
  BarPic = CachePicIndex("Panel29");
  BarFillPic = CachePicIndex("Panel30");
  MakePictureButton(*this, "Btn_Close_s_1", 338, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 166, 412, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
  // The position is the index into Switches and SwitchButtons and decides what a click sends, so
  // it must not be renumbered to match the order on screen.
  const struct {
    int position;
    int32_t x, y;
  } switches[] = {{1, 143, 57},   {2, 143, 83}, {6, 143, 109},
                  {10, 143, 212}, {7, 289, 84}, {8, 250, 154}};
  for (const auto& s : switches) {
    // Copied to a local and captured by value, since the handler runs long after this loop and its
    // table are gone.
    const int position = s.position;
    SwitchButtons[static_cast<size_t>(position)] = MakePictureButton(
        *this, "Btn_On_1", s.x, s.y, 39, 20, [this, position] { SwitchClick(position); });
  }
  MakePictureButton(*this, "Btn_setup_1", 143, 134, 39, 20, [] {
    if (TH_channelForm) TH_channelForm->ToggleVisible();
  });
  MakePictureButton(*this, "Btn_setup_1", 143, 160, 39, 20, [] {
    if (!TH_HuminfoForm) return;
    // The notice is given only when the window is about to open. It does not stop the toggle
    // below, so the window opens in idle mode as well.
    if (!TH_HuminfoForm->Visible && IdleMode()) {
      ShowSystemNotice("掛機模式下，無法顯示其他玩家寵物資訊"_b5, 1000);
    }
    TH_HuminfoForm->ToggleVisible();
  });
  BattleButton =
      MakePictureButton(*this, "Btn_On_1", 143, 185, 39, 20, [this] { BattleSwitchClick(); });
  MakePictureButton(*this, "Btn_setup_1", 143, 237, 39, 20,
                    [] { Call(SystemFormNeighbours.ToggleTitleWindow); });
  // Odd kinds lower and even kinds raise; each pair shares one step, so 1 and 2 are the music and
  // 3 and 4 the effects.
  const struct {
    int kind;
    const char* picture;
    int32_t x, y;
  } arrows[] = {{1, "Btn_ArrowL_4", 237, 115},
                {2, "Btn_ArrowR_4", 334, 115},
                {3, "Btn_ArrowL_4", 237, 185},
                {4, "Btn_ArrowR_4", 334, 185}};
  for (const auto& a : arrows) {
    const int kind = a.kind;
    MakePictureButton(*this, a.picture, a.x, a.y, 17, 17, [this, kind] { ArrowClick(kind); });
  }
  for (int k = 1; k <= 5; ++k) {
    const int32_t y = 266 + 30 * (k - 1);
    // Goes on with the arrow numbering after the two volumes: row 1 gets kinds 5 and 6, row 5 gets
    // 13 and 14, which ArrowClick turns into step positions 3 to 7.
    const int down = 3 + 2 * k;
    MakePictureButton(*this, "Btn_ArrowL_5", 124, y, 17, 17, [this, down] { ArrowClick(down); });
    MakePictureButton(*this, "Btn_ArrowR_5", 183, y, 17, 17,
                      [this, down] { ArrowClick(down + 1); });
  }
  // Hidden until the server says it offers the trade safety lock.
  ExchangeLockButton = MakePictureButton(*this, "Btn_ExchangeLockSet", 218, 206, 71, 20,
                                         [] { Call(SystemFormNeighbours.ToggleTradeLock); });
  ExchangeLockButton->SetVisible(false);
  MakePictureButton(*this, "Btn_SetAccount", 298, 206, 71, 20, [] {
    if (!SetAccountForm) return;
    if (SetAccountForm->Visible) {
      SetAccountForm->Hide();
    } else {
      SetAccountForm->Show();
    }
  });
  MakePictureButton(*this, "Btn_setup_1", 295, 233, 39, 20, [this] { ButtonClick(0); });
  const struct {
    int number;
    const char* picture;
    int32_t x, y;
  } buttons[] = {{1, "Btn_OfficialWeb_1", 213, 263},    {2, "Btn_Readme_1", 213, 288},
                 {3, "Btn_SetMsgForm", 213, 313},       {4, "Btn_ReTurn_1", 295, 288},
                 {5, "Btn_ChangePassword_1", 295, 263}, {7, "Btn_CheckNumber_1", 295, 313},
                 {8, "Btn_Logout_1", 295, 363},         {9, "Btn_Exit_2", 295, 388},
                 {10, "btn_ReFill_1", 213, 363},        {12, "Btn_Exchange_2", 213, 338},
                 {13, "Btn_Vip_1", 295, 338},           {14, "Btn_NewebPay_1", 213, 388}};
  for (const auto& b : buttons) {
    const int number = b.number;
    MakePictureButton(*this, b.picture, b.x, b.y, 71, 20, [this, number] { ButtonClick(number); });
  }
  // Every switch starts as on. Index 0 is set to 0 because positions count from 1.
  Switches.fill(1);
  Switches[0] = 0;
  // Visits kinds 1 and 3 only, one for each volume, and puts both at the middle step.
  for (int kind = 1; kind <= 4; kind += 2) SetVolumeStep(kind, 5);
  ResetChannelColors();
}

// Positions count from 1; one outside the range answers 0 instead of reading past the array.
uint8_t TSe_SystemForm::Step(int Position) const {
  return Position >= 1 && Position <= kSteps ? Steps[static_cast<size_t>(Position)] : 0;
}

uint8_t TSe_SystemForm::Switch(int Position) const {
  return Position >= 1 && Position <= kSwitches ? Switches[static_cast<size_t>(Position)] : 0;
}

// The kinds run 5, 7, 9 up to 15, so the colours land in step positions 3 to 8: position 3 gets
// colour 9 and position 8 gets colour 3.
void TSe_SystemForm::ResetChannelColors() {
  const int colours[] = {9, 10, 6, 5, 1, 3};
  for (int k = 0; k < 6; ++k) SetVolumeStep(5 + 2 * k, colours[k]);
}

// Turns an arrow into a step position and moves it by one: kinds 5 and 6 both give (Kind + 1) / 2
// = 3. At either end of the range the click does nothing; the value does not wrap round.
void TSe_SystemForm::ArrowClick(int Kind) {
  if (Kind < 1 || Kind > 16) return;
  const int position = (Kind + 1) / 2;
  // A volume may go down to 0, while a chat colour stops at 1 because colour numbers start there.
  const int low = Kind == 1 || Kind == 2 || Kind == 3 || Kind == 4 ? 0 : 1;
  const int value = Step(position);
  if (Kind % 2 == 1) {
    if (value <= low) return;
    SetVolumeStep(Kind, value - 1);
  } else {
    if (value > 9) return;
    SetVolumeStep(Kind, value + 1);
  }
}

// Takes an arrow kind, not a position, and either kind of a pair reaches the same step. A value
// out of range is ignored, not clamped. Volumes go to the sound at once; a colour is only stored,
// and Render reads it on its next pass.
void TSe_SystemForm::SetVolumeStep(int Kind, int Value) {
  if (Kind < 1 || Kind > 16 || !SoundOn()) return;
  const int low = Kind <= 4 ? 0 : 1;
  if (Value < low || Value > 10) return;
  const int position = (Kind + 1) / 2;
  Steps[static_cast<size_t>(position)] = static_cast<uint8_t>(Value);
  if (Kind <= 2) {
    Sound->MusicVolume = LevelVolume(Value);
  } else if (Kind <= 4) {
    Sound->EffectVolume = LevelVolume(Value);
  }
}

void TSe_SystemForm::ShowSwitchPicture(int Position) {
  if (Position < 1 || Position > kSwitches) return;
  const uint8_t state = Switches[static_cast<size_t>(Position)];
  // These two positions hold one of five states, and the state is part of the picture name: state
  // 3 shows Btn_3_1.
  if (Position == 4 || Position == 5) {
    SetButtonPicture(SwitchButtons[static_cast<size_t>(Position)],
                     "Btn_" + std::to_string(state) + "_1");
  } else {
    SetButtonPicture(SwitchButtons[static_cast<size_t>(Position)], OnOffPicture(state));
  }
}

// Stores a state, updates its picture and, for 7 (music) and 8 (effects), acts on the sound. It
// sends nothing to the server; SwitchClick does that. Positions 4 and 5 take 1 to 5, the others 1
// for on or 2 for off, and any other state is ignored without a change.
void TSe_SystemForm::SetSwitch(int Position, uint8_t State) {
  const bool fiveState = Position == 4 || Position == 5;
  if (Position < 1 || Position > kSwitches) return;
  if (fiveState ? (State < 1 || State > 5) : (State != 1 && State != 2)) return;
  Switches[static_cast<size_t>(Position)] = State;
  ShowSwitchPicture(Position);
  if (Position == 7) {
    if (State == 1) {
      // The volume is restored from the kept step before the music resumes. Switching off leaves
      // the step alone, so the earlier loudness comes back.
      if (SoundOn()) Sound->MusicVolume = LevelVolume(Step(1));
      // Music resumes only from an open window outside idle mode; otherwise just the volume is
      // set.
      if (Visible && !IdleMode()) ResumeMusic();
    } else {
      if (Sound) {
        Sound->MusicVolume = platform::kSilentVolume;
        Sound->PauseMusic();
      }
    }
  } else if (Position == 8 && SoundOn()) {
    if (State == 1) {
      Sound->EffectVolume = LevelVolume(Step(2));
    } else {
      Sound->EffectVolume = platform::kSilentVolume;
      UpdateAmbientSounds(-1, -1);
    }
  }
}

// Handles a click by the player. Positions 4 and 5 cycle 1 to 5 and back to 1, and the others swap
// 1 and 2. A switch in state 0 does not react.
void TSe_SystemForm::SwitchClick(int Position) {
  if (Position < 1 || Position > kSwitches) return;
  const uint8_t state = Switches[static_cast<size_t>(Position)];
  if (Position == 4 || Position == 5) {
    SetSwitch(Position, static_cast<uint8_t>(state >= 5 ? 1 : state + 1));
    return;
  }
  if (state == 0) return;
  SetSwitch(Position, state == 1 ? 2 : 1);
  // Only these switches are reported. The request names the switch by its sub number and does not
  // carry the new state; the music and effects switches stay local.
  switch (Position) {
    case 1:
      SendRequest(33, 1);
      break;
    case 2:
      SendRequest(33, 2);
      break;
    case 6:
      SendRequest(33, 4);
      break;
    case 10:
      SendRequest(33, 5);
      break;
    case 11:
      SendRequest(33, 6);
      break;
    default:
      break;
  }
}

// The meaning is the reverse of the other switches: 0 is on and 1 is off, so OnOffPicture cannot
// be used for it.
void TSe_SystemForm::BattleSwitchClick() {
  BattleSwitch = BattleSwitch == 0 ? 1 : 0;
  SetButtonPicture(BattleButton, BattleSwitch == 0 ? "Btn_On_1" : "Btn_Off_1");
}

void TSe_SystemForm::RefreshSwitchPictures() {
  for (int position : {7, 8, 9}) ShowSwitchPicture(position);
  SetButtonPicture(BattleButton, BattleSwitch == 0 ? "Btn_On_1" : "Btn_Off_1");
}

// Render calls this on each pass while the window is visible, so steps and switches put straight
// into the arrays by LoadSettings take effect without further calls.
void TSe_SystemForm::ApplySoundSettings() {
  if (!SoundOn()) return;
  Sound->SoundMode = 2;
  Sound->MusicVolume = Switch(7) == 1 ? LevelVolume(Step(1)) : platform::kSilentVolume;
  Sound->EffectVolume = Switch(8) == 1 ? LevelVolume(Step(2)) : platform::kSilentVolume;
  // In battle the first stream is also given the volume directly, unless idle mode is on.
  if (InBattle() && !IdleMode() && Sound->Streams[0]) {
    Sound->Streams[0]->SetVolume(Sound->MusicVolume);
  }
}

// Fills the settings with some of the present values, lets the file load over them and takes the
// result back into the form, the figure information boxes and the player.
void TSe_SystemForm::LoadSettings() {
  TOptionSettings settings;
  settings.SpecSoundOn = Switch(9);
  settings.BattleSwitch = BattleSwitch;
  if (TH_HuminfoForm) {
    for (int k = 1; k <= 10; ++k)
      settings.HumInfo[static_cast<size_t>(k - 1)] = TH_HuminfoForm->Boxes[static_cast<size_t>(k)];
  }
  // Remembers whose values the form now holds. SaveSettings compares this with the current
  // character and refuses to write on a mismatch.
  SettingsOwner = SystemFormPlayerId();
  LoadOptionSettingsFile(SettingsOwner, settings);
  Switches[7] = settings.MusicOn;
  Switches[8] = settings.SoundOn;
  Switches[9] = settings.SpecSoundOn;
  // Written past SetVolumeStep, so nothing is sent to the sound here; that is left to
  // ApplySoundSettings.
  Steps[1] = settings.MusicVolume;
  Steps[2] = settings.SoundVolume;
  for (int k = 0; k < 5; ++k)
    Steps[static_cast<size_t>(3 + k)] = settings.ChannelColor[static_cast<size_t>(k)];
  BattleSwitch = settings.BattleSwitch;
  if (TH_HuminfoForm) {
    for (int k = 1; k <= 10; ++k) {
      TH_HuminfoForm->Boxes[static_cast<size_t>(k)] = settings.HumInfo[static_cast<size_t>(k - 1)];
    }
    TH_HuminfoForm->Refresh();
  }
  // Entry 9 is box 10 of the information window, because the boxes count from 1 and the settings
  // from 0.
  if (g_Player) g_Player->DisplaySwitch10 = settings.HumInfo[9];
  RefreshSwitchPictures();
}

void TSe_SystemForm::SaveSettings() {
  // Every hide saves, also on the log-in screens: without a character there is no file, and
  // values never loaded for this character (another one's, or none) would overwrite its own.
  if (SystemFormPlayerId() == 0 || SystemFormPlayerId() != SettingsOwner) return;
  TOptionSettings settings;
  settings.MusicOn = Switch(7);
  settings.SoundOn = Switch(8);
  settings.SpecSoundOn = Switch(9);
  settings.MusicVolume = Step(1);
  settings.SoundVolume = Step(2);
  for (int k = 0; k < 5; ++k) settings.ChannelColor[static_cast<size_t>(k)] = Step(3 + k);
  settings.BattleSwitch = BattleSwitch;
  if (TH_HuminfoForm) {
    for (int k = 1; k <= 10; ++k)
      settings.HumInfo[static_cast<size_t>(k - 1)] = TH_HuminfoForm->Boxes[static_cast<size_t>(k)];
  }
  TCompoundSettings compound;
  // The file holds the compound settings too, and a save writes both parts. When nobody supplies
  // the current choice, the stored one is read first so that it is written back and not replaced
  // by defaults.
  if (SystemFormNeighbours.CompoundChoice) {
    compound = SystemFormNeighbours.CompoundChoice();
  } else {
    LoadCompoundSettingsFile(SystemFormPlayerId(), compound);
  }
  SaveOptionSettingsFile(SystemFormPlayerId(), settings, compound);
}

// The file is read at each opening, and changes made in the window reach it through Hide.
void TSe_SystemForm::Show() {
  TSe_Form::Show();
  LoadSettings();
}

void TSe_SystemForm::Hide() {
  TSe_Form::Hide();
  SaveSettings();
}

void TSe_SystemForm::Draw() {
  TSe_Form::Draw();
  if (!Visible || CachePicDB == nullptr) return;
  const TPoint at = GetScreenPos();
  const int32_t fillWidth = BarFillPic >= 0 ? CachePicDB->GetPicWidth(BarFillPic) : 0;
  const int32_t fillHeight = BarFillPic >= 0 ? CachePicDB->GetPicHeight(BarFillPic) : 0;
  const int32_t barWidth = BarPic >= 0 ? CachePicDB->GetPicWidth(BarPic) : 0;
  const int32_t barHeight = BarPic >= 0 ? CachePicDB->GetPicHeight(BarPic) : 0;
  const struct {
    int32_t y;
    int step;
  } bars[] = {{kMusicBarY, 1}, {kSoundBarY, 2}};
  for (const auto& bar : bars) {
    DrawPicPiece(BarPic, Bounds(0, 0, barWidth, barHeight), at.X + 253, at.Y + bar.y);
    // The fill is cut to tenths of its width, rounded down: a 65 pixel picture at step 5 shows 32
    // pixels, and step 0 shows none.
    const int32_t cut = static_cast<int32_t>(fillWidth * Step(bar.step) * 0.1);
    DrawPicPiece(BarFillPic, Bounds(0, 0, cut, fillHeight), at.X + 255, at.Y + bar.y + 3);
  }
}

void TSe_SystemForm::Render(TSe_HInputDevice& Input) {
  TSe_Form::Render(Input);
  if (!Visible) return;
  ApplySoundSettings();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  for (int k = 1; k <= 5; ++k) {
    TTextStyle style;
    const uint8_t colour = Step(2 + k);
    // A step outside 1 to 10 falls back to white, which keeps the table index in range whatever
    // the settings file held.
    style.Foreground = colour >= 1 && colour <= 10 ? kChannelColours[colour] : 0xFFFF;
    style.Background = TextColor;
    style.Effect = kFontShadowed;
    style.WrapWidth = 100;
    style.LineHeight = 20;
    DrawText(*UIDisplay.BackSurface, at.X + 144, at.Y + 265 + 30 * (k - 1), kChannelNames[k - 1],
             style);
  }
}

// Returns the condition unchanged, so calls can be chained with ||: the first one that holds shows
// its notice and the rest are not evaluated.
bool TSe_SystemForm::Refuse(bool Condition, const std::string& Text, int32_t Ms) {
  if (Condition) ShowSystemNotice(Text, Ms);
  return Condition;
}

void TSe_SystemForm::ButtonClick(int Number) {
  // These buttons are refused while the player is on the cross server, marked by SwitchToGroup95;
  // the others work there too.
  const bool refusedAcross =
      Number == 4 || Number == 5 || Number == 7 || Number == 10 || Number == 14 || Number == 0;
  if (refusedAcross && Refuse(SwitchToGroup95 != 0, "zu伺服器無法使用該功能"_b5, 3000)) return;
  switch (Number) {
    case 0:
      Call(SystemFormNeighbours.ToggleBlackList);
      break;
    case 1:
      OpenWebSite(TWebSite::kOfficial, "/");
      break;
    case 2:
      Call(SystemFormNeighbours.ToggleOnlineTips);
      break;
    case 3:
      if (TH_MsgSkinsForm) TH_MsgSkinsForm->ToggleShow();
      break;
    case 4:
      ReturnToRebirthPoint();
      break;
    case 5:
      if (Se_ChangePassWordForm) Se_ChangePassWordForm->Show();
      break;
    case 7:
      SendRequest(34, 1, 0);
      break;
    case 8:
    case 9:
      // The number goes along to ConfirmLeave, where 8 logs out and 9 ends the program.
      AskLeave(Number);
      break;
    case 10:
      Call(SystemFormNeighbours.ShowTopUp);
      break;
    case 12:
      Call(SystemFormNeighbours.ToggleExchangeCode);
      break;
    case 13:
      Call(SystemFormNeighbours.ToggleVip);
      break;
    case 14:
      Call(SystemFormNeighbours.ShowPaymentChoice);
      break;
    default:
      break;
  }
}

// First stage of the return. If no condition forbids it, a list is shown, ChooseReturnPoint checks
// the chosen row and asks for confirmation, and only ConfirmReturn sends anything.
void TSe_SystemForm::ReturnToRebirthPoint() {
  const TSystemFormNeighbours& n = SystemFormNeighbours;
  const uint16_t scene = SystemFormPlayerScene();
  // The order decides which single notice the player sees when several conditions hold at once. An
  // unset neighbour counts as false and so does not block the return.
  if (Refuse(Ask(n.InHomeScene, false), "在帳篷中，無法回重生點"_b5, 1500) ||
      Refuse(scene == 10009, "在外掛場中，無法回重生點"_b5, 1500) ||
      Refuse(scene == kJailScene, "在監牢中，無法回重生點"_b5, 1500) ||
      Refuse(Ask(n.EventRunning, false), "執行事件中，無法回重生點"_b5, 1500) ||
      Refuse(g_Player && g_Player->RunsStall(), "擺攤中，無法回重生點"_b5, 1500) ||
      Refuse(Ask(n.VehicleInUse, false), "交通工具使用中，無法回重生點"_b5, 1500) ||
      Refuse(g_Player && g_Player->Fishing != 0, "釣魚中，無法回重生點"_b5, 2000) ||
      Refuse(Ask(n.AutoGathering, false), "自動採集中，無法回重生點"_b5, 2000) ||
      Refuse(Ask(n.TradeWindowsOpen, false), "交易中，無法回重生點"_b5, 2000) ||
      Refuse(FSceneData && (FSceneData->GetSceneFlags(scene) & kSceneNoSummon) != 0,
             "此場景不可回重生點"_b5, 2000)) {
    return;
  }
  if (!GameTalkMsgForm) return;
  GameTalkMsgForm->SetSpeaker(g_Player, 0, 0);
  // The rows are separated by a carriage return and reported from 0, so their order must match the
  // cases in ChooseReturnPoint.
  GameTalkMsgForm->ShowSelectList("請選擇要回到那一個重生點"_b5,
                                  "新手海灘"_b5 + "\r" + "記錄點"_b5 + "\r" + "遊樂場"_b5, false,
                                  false, [this](int32_t Row) { ChooseReturnPoint(Row); }, {});
}

// Rows 0, 1 and 2 set ReturnPoint to 1, 2 and 3. Conditions that concern a single destination are
// checked here, after the general ones; a refusal ends the selection without a question, and an
// unknown row does nothing.
void TSe_SystemForm::ChooseReturnPoint(int Index) {
  std::string place;
  const uint16_t scene = SystemFormPlayerScene();
  switch (Index) {
    case 0:
      ReturnPoint = 1;
      place = "新手海灘"_b5;
      break;
    case 1:
      ReturnPoint = 2;
      place = "記錄點"_b5;
      if (Refuse(!Ask(SystemFormNeighbours.RecordPointSaved, false), "尚未儲存過記錄點"_b5, 2000)) {
        return;
      }
      break;
    case 2:
      ReturnPoint = 3;
      place = "遊樂場"_b5;
      if (Refuse(scene == kPlaygroundScene, "已經在遊樂場了"_b5, 1500) ||
          Refuse(FSceneData && FSceneData->GetSceneKind(scene) == kWaterSceneKind,
                 "水中場景不可使用"_b5, 1500) ||
          Refuse(scene == kContestHallScene || scene == kTeamFightScene || IsPkFieldScene(scene),
                 "此場景不可使用"_b5, 1500)) {
        return;
      }
      break;
    default:
      return;
  }
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->ShowTimedQuestion("你確定要回"_b5 + place + "嗎?", 8000, false, false,
                                        [this] { ConfirmReturn(); }, {}, {});
}

// A player with a team role sends 13/4 before the return request itself. Hiding the window also
// saves the settings.
void TSe_SystemForm::ConfirmReturn() {
  if (g_Player && g_Player->TeamRole != 0) SendRequest(13, 4);
  SendRequest(5, 17);
  Hide();
}

void TSe_SystemForm::ReturnToTown() {
  if (g_Player && g_Player->TeamRole != 0) SendRequest(13, 4);
  SendRequest(5, 8);
}

// Asks before logging out or quitting. Outside battle it starts transition 1 on the main form, and
// CancelQuestion answers with transition 2 when the player declines.
void TSe_SystemForm::AskLeave(int Button) {
  if (!InBattle() && Form1) Form1->StartTransition(1);
  Call(SystemFormNeighbours.HideMallForms);
  if (!Se_TalkMsgFormPlus) return;
  Se_TalkMsgFormPlus->SetSpeaker(g_Player, 0, 0);
  Se_TalkMsgFormPlus->ShowQuestion(
      Button == 8 ? std::string("確定要登出遊戲?"_b5) : std::string("確定結束遊戲?"_b5), false,
      false, [this, Button] { ConfirmLeave(Button); }, [this] { CancelQuestion(); });
}

void TSe_SystemForm::CancelQuestion() {
  if (!InBattle() && Form1) Form1->StartTransition(2);
  Call(SystemFormNeighbours.RestoreTalkPanel);
}

// Builds a clip name from a two digit prefix, a number and a mood suffix, for the player or for
// his fighting pet: number 7 with a roll of 30 gives 1007_nm12. Without a player the name is empty
// and ConfirmLeave plays nothing.
std::string TSe_SystemForm::ChooseFarewellClip() {
  if (!g_Player) return {};
  const TTalkBoxNeighbours& talk = TalkBoxNeighbours;
  std::string prefix = "10";
  int32_t number = Ask(talk.RoleModelIndex, 0, g_Player->BodyType, g_Player->HeadLook);
  const TFollowNpc* pet = nullptr;
  // The loop does not stop at a match, so with several fighting pets the one in the highest slot
  // is used.
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* candidate = g_Player->Pet(slot);
    if (candidate && Ask(FigureNeighbours.IsFightingPet, false, *candidate)) pet = candidate;
  }
  // Only a pet with friendliness of 70 or more can speak, and then only if it has a voice number
  // or a voice set; otherwise the player's own clip stays chosen.
  if (pet && pet->Friendliness >= 70) {
    const uint16_t npc = pet->LookNpcId;
    const int32_t voice = Ask(talk.NpcVoiceNumber, 0, npc);
    const int32_t set = Ask(talk.NpcVoiceSet, 0, npc);
    const bool hasVoice = voice != 0 || set != 0;
    // Both candidates with equal chances.
    if (hasVoice && platform::GetClock().Random(2) == 1) {
      // The voice number wins over the set when a pet has both, and the prefix tells the two
      // apart.
      prefix = voice != 0 ? "20" : "30";
      number = voice != 0 ? voice : set;
    }
  }
  // Rolls 1 to 100: 1 to 10 give _nm13, 11 to 55 give _nm12 and 56 to 100 give _nm11, which is 10,
  // 45 and 45 percent.
  const uint32_t roll = platform::GetClock().Random(100) + 1;
  const char* suffix = roll <= 10 ? "_nm13" : (roll > 55 ? "_nm11" : "_nm12");
  std::string digits = std::to_string(number);
  // Pads a single digit to two, so 7 becomes 07; longer numbers stay as they are.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return prefix + digits + suffix;
}

// Silences the game, then plays the farewell clip if its file exists. In that case the leave is
// only noted on the main form, with its kind and start time, so that the clip can be heard.
// Without a clip or a main form it happens at once.
void TSe_SystemForm::ConfirmLeave(int Button) {
  UpdateAmbientSounds(-1, -1);
  StopMusic();
  const std::string clip = ChooseFarewellClip();
  const std::string file = "voice\\" + clip + ".ogg";
  if (!clip.empty() && platform::ResolvePath(file).found()) {
    PlaySoundFile(file);
    if (Form1) {
      Form1->PendingSwitch = Button == 8 ? 1 : 2;
      Form1->PendingSwitchTime = platform::GetClock().Now();
      return;
    }
  }
  if (Button == 8) {
    LeaveGame();
  } else {
    QuitGame();
  }
}

// Ends the session and returns to the log-in. Both requests go out before ResetSession. The cross
// server flag and address are cleared here, so a caller that wants them set must do so afterwards,
// as RevServerMove does.
void TSe_SystemForm::LeaveGame() {
  Hide();
  if (Form1) Call(Form1->Closing.ClearFishing);
  if (Se_TalkMsgFormPlus) Se_TalkMsgFormPlus->Hide();
  if (Form1) Call(Form1->Closing.AbortExpress);
  SendRequest(23, 52);
  if (QuitTalkMsgForm) QuitTalkMsgForm->Hide();
  SendRequest(23, 54);
  if (Form1) Call(Form1->Closing.ClearAutoGather);
  SwitchToGroup95 = 0;
  SwitchAddress.clear();
  ResetSession();
}

void TSe_SystemForm::QuitGame() {
  Hide();
  if (Form1) Call(Form1->Closing.ClearFishing);
  if (QuitTalkMsgForm) QuitTalkMsgForm->Hide();
  SendRequest(23, 54);
  if (Form1) Call(Form1->Closing.AbortExpress);
  if (Form1) Call(Form1->Closing.ClearAutoGather);
  SwitchToGroup95 = 0;
  SwitchAddress.clear();
  ResetSession();
  if (Form1) {
    // Set before Close, so that the closing form already finds the leave confirmed.
    Form1->CloseConfirmed = 1;
    Form1->Close();
  }
}

// Keeps the login data for the log-in after a server move and starts the waiting time. SwitchState
// 1 means waiting; SwitchStarted moves it on to 2.
void TSe_SystemForm::SetPendingRequest(const std::string& Account, const std::string& Password) {
  SavedAccount = Account;
  SavedPassword = Password;
  PendingTick = platform::GetClock().GetTickCount();
  PendingTimed = true;
  PendingDelayS = 3;
  SwitchState = 1;
}

// Back to no move under way. The kept login data is wiped too, and RevServerMove accepts a new
// move again.
void TSe_SystemForm::ClearPending() {
  SwitchState = 0;
  PendingTimed = false;
  PendingDelayS = 3;
  WipeText(SavedAccount);
  WipeText(SavedPassword);
}

// The delay is in seconds and the clock in milliseconds: with a delay of 3 this turns true once
// 3000 ms have passed.
bool TSe_SystemForm::IsPendingDue() const {
  return SwitchState == 1 && PendingTimed &&
         platform::TickElapsed(platform::GetClock().GetTickCount(), PendingTick) >=
             PendingDelayS * 1000;
}

void TSe_SystemForm::RevServerMove(uint8_t Variant) {
  // A second move while one is under way would keep the filler as the password.
  if ((Variant != 1 && Variant != 2) || SwitchState != 0) return;
  TPlayerLogin& login = PlayerLogin();
  // The password must be copied before the lines below replace it with the filler, or the re-login
  // would send the filler.
  SetPendingRequest(login.AccountText, login.LoginPassword);
  // Worked out before LeaveGame, while the current character's id is still at hand: 4,499,999
  // gives slot 1 and 4,500,000 gives slot 2.
  ReloginSlot = SystemFormPlayerId() >= 4'500'000 ? 2 : 1;
  WipeText(login.LoginPassword);
  login.LoginPassword = kPasswordFiller;
  // Variant 1 goes to the cross server and variant 2 comes back. Address, flag and delay are set
  // after LeaveGame, because it clears the first two.
  if (Variant == 1) {
    LeaveGame();
    SwitchAddress = Group95Address;
    PendingDelayS = 3;
    SwitchToGroup95 = 1;
  } else {
    SwitchAddress.clear();
    LeaveGame();
    // Coming back waits 5 seconds instead of 3, replacing the delay SetPendingRequest started
    // with.
    PendingDelayS = 5;
    SwitchToGroup95 = 0;
  }
}

// Decides from the address last switched to whether the player is on the cross server. An empty
// address counts as no, even if the group's own address is empty as well. The address is used up
// by the check.
void TSe_SystemForm::CheckCrossServer() {
  SwitchToGroup95 = !SwitchAddress.empty() && SwitchAddress == Group95Address ? 1 : 0;
  SwitchAddress.clear();
}

void TSe_SystemForm::ClearCrossServer() {
  SwitchToGroup95 = 0;
  SwitchAddress.clear();
  PendingServerSwitch = 0;
  PendingServerName.clear();
}

// Enters the role by itself once the role list is there, but only after a move that SwitchStarted
// marked with 2. The state is cleared first, so a later role list does not enter again.
void TSe_SystemForm::ReloginAfterRoleList() {
  if (ReloginState != 2) return;
  ReloginState = 0;
  if (Form1) Call(Form1->Hooks.EnterRole, static_cast<int>(ReloginSlot));
}

// True only for a non-empty name equal to the current server's; the name is used up by the check.
void TSe_SystemForm::CheckPendingServer() {
  PendingServerSwitch = !PendingServerName.empty() && PendingServerName == CurrentServerName;
  PendingServerName.clear();
}

// The text is ignored; only the address is opened.
void TSe_SystemForm::OpenUrlWithText(const std::string&, const std::string& address) {
  OpenUrl(address);
}

void TSe_SystemForm::OpenUrl(const std::string& address) {
  platform::OpenWebPage(address);
}

void InstallSystemFormSession() {
  FlowNeighbours.ClearPendingRequest = [] {
    if (Se_SystemForm) Se_SystemForm->ClearPending();
  };
  // On entering a scene, what a finished server move left behind is settled here; the character's
  // own settings are loaded in a separate step.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPendingServerSwitch, [] {
    if (!Se_SystemForm) return;
    Se_SystemForm->CheckPendingServer();
    Se_SystemForm->CheckCrossServer();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSettings, [] {
    if (Se_SystemForm) Se_SystemForm->LoadSettings();
  });
}

// Gives the log-in code its access to the move state. Without a form the getters answer 0, false
// or an empty text, and the setters do nothing.
void InstallSystemFormLogin() {
  TLoginNeighbours& n = LoginNeighbours;
  n.SwitchState = [] { return Se_SystemForm ? Se_SystemForm->SwitchState : uint8_t{0}; };
  n.SetSwitchTargetName = [](const std::string& name) {
    if (Se_SystemForm) Se_SystemForm->Group95Name = name;
  };
  n.SetSwitchTargetAddress = [](const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->Group95Address = address;
  };
  n.SavedAccount = [] { return Se_SystemForm ? Se_SystemForm->SavedAccount : std::string(); };
  n.SavedPassword = [] { return Se_SystemForm ? Se_SystemForm->SavedPassword : std::string(); };
  n.SwitchedToGroup95 = [] { return Se_SystemForm && Se_SystemForm->SwitchToGroup95 != 0; };
  n.IsPendingDue = [] { return Se_SystemForm && Se_SystemForm->IsPendingDue(); };
  // The target comes from SERVER.INI's group 95 alone, never from a server's message.
  n.SwitchAddress = [] { return Se_SystemForm ? Se_SystemForm->Group95Address : std::string(); };
  n.SwitchStarted = [] {
    TSe_SystemForm* form = Se_SystemForm;
    if (!form) return;
    // A move to the cross server without its address reaches nothing: the pending state
    // ends, and the log-in screens the leave brought up stay.
    const bool nowhere = form->SwitchToGroup95 != 0 && form->Group95Address.empty();
    // State 2 means the log-in has taken over: IsPendingDue turns false and RevServerMove ignores
    // further moves until ClearPending sets the state back to 0. A move without an address goes
    // back to 0 right here and asks for no automatic role entry.
    form->SwitchState = 2;
    form->PendingTimed = false;
    form->ReloginState = nowhere ? 0 : 2;
    // The log-in has taken them: they are not kept beyond it.
    WipeText(form->SavedAccount);
    WipeText(form->SavedPassword);
    if (nowhere) form->ClearPending();
  };
  n.ReloginAfterRoleList = [] {
    if (Se_SystemForm) Se_SystemForm->ReloginAfterRoleList();
  };
  n.OpenUrlWithText = [](const std::string& text, const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->OpenUrlWithText(text, address);
  };
  n.OpenUrl = [](const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->OpenUrl(address);
  };
}
