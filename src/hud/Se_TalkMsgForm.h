#pragma once
// The chat window `TTalkMsgForm`: the resizable panel at the bottom left with the chat line
// list, its scroll bar and arrows, the three-mode switch, the scroll lock and the resize
// handle. `AddTalkMsg` is where the whole client writes a chat line: the kind decides the
// prefix and colour. It also draws the red ticker of reminders and announcements and the
// yellow prize banner, which is rendered once on a surface of its own and then only blitted.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/wb_texmgr.h"
#include "hud/PlayerSettings.h"
#include "hud/Se_CharMsg.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

class TForm1;

// The resize handle at the window's top-right corner; the window's bottom-left corner stays.
class TSe_SizeBtn : public TSe_FixedButton {
 public:
  TSe_SizeBtn();
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void Render(TSe_HInputDevice& Input) override;
  // The window's new rectangle from the handle's screen place; the change callback runs.
  void ApplySize();

  bool Resizing = false;
  int32_t GrabX = 0;
  int32_t GrabY = 0;
  int32_t StartX = 0;
  int32_t StartY = 0;
  TNotifyEvent OnChange;
};

class TTalkMsgForm : public TSe_Form {
 public:
  static constexpr uint32_t kTickerIntervalMs = 100;
  static constexpr uint32_t kBannerIntervalMs = 50;
  static constexpr int32_t kBannerStep = 2;
  static constexpr uint16_t kBannerKey = 0x07E0;
  // A prize text longer than this is cut: the banner surface is as wide as its text.
  static constexpr size_t kBannerTextLimit = 255;

  explicit TTalkMsgForm(bool shortMemory = false);

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  bool IsEscExempt() const override { return true; }

  // One chat line of a kind (see ChatText.h); Colour 255 takes the kind's colour byte.
  void AddTalkMsg(int32_t SpeakerId, const std::string& Text, uint8_t Kind, uint8_t Colour);
  // The server's prize announcement (the body from the sub-code on) onto the banner queue.
  void ShowPrizeNotice(std::string_view Payload);
  // The prize text of a payload; empty when it shows nothing.
  static std::string PrizeText(std::string_view Payload);
  void ClearLines();
  void Reset();
  // The "[Talk]" keys of the player's settings file; the load sends 23/77. A save writes
  // only into the file of the character whose settings were loaded.
  void LoadSettings(int32_t PlayerId);
  void SaveSettings(int32_t PlayerId) const;
  TTalkSettings CurrentSettings() const;
  void ApplySettings(const TTalkSettings& Settings);
  void SendSettingsLoaded();
  void SetBackground(int32_t Index);
  void SetChannelColour(uint8_t ColourByte, int32_t ColourNumber);
  void NextMode();
  void ApplyMode();
  void ToggleLock();
  void LayoutAfterResize();
  void WhisperLineSpeaker(int32_t Line);

  // One ticker step at tick Now (the text to show afterwards is TickerText).
  void StepTicker(uint32_t Now);
  // One banner step at tick Now: renders a text that became current, moves it.
  void StepBanner(uint32_t Now);
  // The banner's screen rectangle (in a battle lower down).
  static TRect BannerArea(bool InBattle);

  TSe_CharMsg* List = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* ArrowUp = nullptr;
  TSe_FixedButton* ArrowDown = nullptr;
  TSe_FixedButton* ModeButton = nullptr;
  TSe_FixedButton* LockButton = nullptr;
  TSe_SizeBtn* SizeButton = nullptr;

  uint8_t Mode = 1;
  int32_t SettingsOwner = 0;
  uint8_t BackgroundNo = 0;
  uint8_t Locked = 0;
  int32_t LastWhispered = 0;
  // Set by the main form when the player clicks a speaker's face: no whisper line then.
  bool QuietWhisper = false;

  uint8_t Announcing = 0;
  std::string Gathered;

  std::deque<std::string> TickerQueue;
  std::string TickerText;
  std::string TickerSource;
  size_t TickerRead = 0;
  int32_t TickerRepeat = 0;
  uint32_t TickerLastStep = 0;
  uint32_t TickerInterval = kTickerIntervalMs;

  std::deque<std::string> BannerQueue;
  std::string BannerText;
  int32_t BannerWidth = 0;
  int32_t BannerX = 595;
  int32_t BannerPasses = 0;
  uint32_t BannerLastMove = 0;
  bool BannerRendered = false;
  Twb_PlainPic BannerSurface;

 private:
  void ScrollAfterAdd(int32_t SpeakerId, int32_t Added);
  void DrawTicker();
  void DrawPrizeBanner();
  void RenderBannerText();
};

// The one chat window, while it exists.
extern TTalkMsgForm* TalkMsgForm;

// The loader makers of the chat window and the input bar, the seams they fill and their
// steps in the controller and the client reset.
void InstallChat();
// The main form's chat hooks: the speaker-face press, the emoticon press, the line clearing,
// the typing focus and the settings save at the end.
void SetUpChat(TForm1& form);
