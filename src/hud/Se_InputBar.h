#pragma once
// The chat input bar `TSe_InputBar` at the bottom of the main screen: the message editor,
// the channel button and its pop-up, the whisper-name editor with the recent partners, the
// emoticon panel, the mail indicator, the spectators' exit, the auto-play remote and the
// battle slots. Enter runs the chosen channel's send rules: a local refusal with its text,
// or the request 2/x and, for some channels, an echo in the chat window.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/se_UI.h"

class TSe_InputBar : public TSe_FixedForm {
 public:
  static constexpr uint32_t kPauseMs = 8000;
  static constexpr uint32_t kBlinkMs = 800;
  static constexpr size_t kHistory = 10;
  static constexpr size_t kWhisperNames = 10;
  static constexpr double kTransceiverMs = 5000;

  TSe_InputBar();

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  bool IsEscExempt() const override { return true; }

  void SendChat();
  void ParseSlashCommand(const std::string& Text);
  void SelectChannel(uint8_t Channel);
  void SetChannel(uint8_t Channel);
  void NextChannel();
  void ToggleChannelPopup();
  void ChannelPopupClick(int Row);
  void SetWhisperTarget(int32_t PlayerId);
  void ResolveWhisperName();
  void PickWhisperName(int Row);
  void NameEditorClick();
  void MessageEditorClick();
  void AddWhisperName(const std::string& Name, bool MoveToEnd);
  void RemoveWhisperName(const std::string& Name);
  void HistoryBack();
  void HistoryForward();
  // The press of the main form: an emoticon of the open panel under the point is typed.
  void EmoticonClick(int32_t X, int32_t Y);
  void StartMsgBlink() { Blinking = true; }
  void StopMsgBlink() { Blinking = false; }
  void SetFightButtons(uint8_t In);
  // Puts a quick phrase into the editor for the player to send; refused with a line while
  // the player is muted, nothing for an empty phrase.
  void UseQuickPhrase(int Phrase);
  void ShowSixthButton(uint8_t Flag);
  void ResetForScene();
  void PauseLocalForGm();
  void PauseLocalForAnnouncement();
  static bool IsFightShortcut(uint16_t Key, TShiftState Shift);
  void LeaveSpectating();
  // The four channels of the pop-up rows: 1..5 but the current one, in order.
  std::array<uint8_t, 4> PopupChannels() const;
  // Left of battle slot i at slide step s.
  static int32_t SlotLeft(int Slot, int Step);

  TEditor* Editor = nullptr;
  TSe_Editor* NameEditor = nullptr;
  TSe_panel* NamesPanel = nullptr;
  TSe_SelectText* NamesList = nullptr;
  TSe_FixedButton* ChannelButton = nullptr;
  TSe_FixedButton* PopupFrame = nullptr;
  std::array<TSe_FixedButton*, 4> PopupRows{};
  TSe_FixedButton* EmoticonButton = nullptr;
  TSe_FixedButton* EmoticonPanel = nullptr;
  TSe_FixedButton* EmoticonClose = nullptr;
  std::array<TSe_FixedButton*, 31> Emoticons{};
  TSe_FixedButton* ExitButton = nullptr;
  TSe_FixedButton* AutoPlayButton = nullptr;
  std::array<TSe_FixedButton*, 6> BattleSlots{};
  TSe_FixedButton* SixthSlot = nullptr;
  TSe_FixedButton* RestrictionButton = nullptr;

  uint8_t Channel = 2;
  std::array<uint8_t, 6> ChannelFlags{};
  int32_t WhisperTarget = 0;
  std::string PendingText;
  bool PendingSet = false;
  std::deque<std::string> History;
  size_t HistoryCursor = 0;  // 1..count
  bool Blinking = false;
  uint8_t BlinkFrame = 0;
  uint32_t BlinkTime = 0;
  bool GmPause = false;
  uint32_t GmPauseTick = 0;
  bool AnnouncementPause = false;
  uint32_t AnnouncementPauseTick = 0;
  uint8_t SlideIn = 0;
  uint8_t SlideStep = 0;
  uint8_t EmoticonTarget = 2;
  uint32_t EmoticonDraws = 0;
  uint8_t EmoticonFrame = 0;
  uint8_t SixthFlag = 0;
  // The pending battle-command lock; the auto-fight pills' answer clears it.
  uint8_t FightLock = 0;

 private:
  // A refusal line in the chat window (speaker 0, kind 10).
  static void RefusalLine(const std::string& Text);
  // Sends the channel's request with the pending text, after setting its line colour.
  void SendRequest(uint8_t Sub, uint8_t ColourByte, int OptionChannel);
  // The end of a send: history, editor cleared.
  void AfterSend();
  void MarkChannel(uint8_t Channel);
  bool LocalPaused();
  bool ReachableWhisper() const;
  void ResizeNamesPanel();
  void ShowNameEditor();
  void DrawFightCounters();
  // The emoticon codes typed in the message editor, as pictures over their blanked gaps.
  void DrawEditorEmoticons();
};

// The one input bar, while it exists.
extern TSe_InputBar* Se_InputBar;

// The options window's colour number for one of its chat channels (1 local, 2 whisper,
// 3 team, 4 organisation, 5 all-server), and the channel window's switch (on when absent).
int OptionColourNumber(int OptionChannel);
bool ChannelSwitchOn(int OptionChannel);
// The player's chat ban of a bar channel (1..5).
bool ChatBanned(int BarChannel);
