#pragma once
// The message and question box `TSe_TalkMsgFormPlus`: the one box through which the client
// shows a line, asks a question, offers a choice list or lets a speaker say something with a
// portrait and a voice clip. The notice boxes `TRe_TalkMsgFormPlus_1` / `_2` stack up to five
// timed lines; `THL_TalkMsgFormPlus_1` and `_2` are the maid's box and the area-answer prompt.
// Thirteen instances live for the whole run (the globals below), made by the resource loader.
//
// The speaker is a figure description (`TTalkFigure`) that the figure code fills in; what the
// box needs of figures, the NPC and role-model tables, cut-scenes and sound goes through
// `TalkBoxNeighbours`. Without a figure there is no speaker.
//
// The panel's talk-box layout names its fields after the message panel; the box keeps its
// own names: the speaker is `Portrait`, the portrait wish is `TalkSkinAllowed`, the skin number
// is `MessageSkin`, the copies of the wide-speaker, team-scene and role-play flags are
// `CostumeTalk`, `EventRoleTalk` and `CutSceneTalk`, and the cut-scene talk flag the layout
// reads is `BigPortrait`.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/seam.h"
#include "ui/se_SelectText.h"
#include "ui/se_ShortMsgPanel.h"

class TSe_ScrollButton;
class THuman;

// A figure as the talk box shows it: what the figure code copies in, and the pose and place
// the box gives it.
struct TTalkFigure {
  int32_t Id = 0;  // 0: no speaker
  // 1 the local player, 2 another player, 3 a map NPC, 4 a pet, 9 a special form.
  uint8_t HumanKind = 0;
  // 0 an NPC, 1..4 a player body, 250 an item figure.
  uint8_t BodyKind = 0;
  uint8_t Look = 0;
  std::string Name;
  // A player-kind figure's disguise NPC number (0 none).
  uint16_t DisguiseNpc = 0;
  // The figure wears its role model's costume (the role-model entry's word at byte 4
  // equals the appearance record's word at byte 4).
  bool WearsRoleCostume = false;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Layer = 0;
  // Set by the box.
  uint8_t Direction = 0;
  uint8_t Pose = 0;
  uint8_t Expression = 0;
  int32_t X = 0;
  int32_t Y = 0;
  // The figure copied when it became the speaker (`TalkFigureOf`), which its looks are drawn
  // from; none for a description alone.
  std::shared_ptr<THuman> Preview;

  bool IsPlayerKind() const { return HumanKind == 1 || HumanKind == 2; }
};

// How a speaker figure is drawn: the whole figure standing inside the box (small), its
// portrait look beside the box, or the large portrait look of a cut-scene's big speaker.
enum class TTalkFigureLook : uint8_t { kFigure, kPortrait, kLargePortrait };

// What the boxes take from subsystems built above them; an empty entry answers 0, false or
// nothing, and does nothing.
struct TTalkBoxNeighbours {
  // NPC table: a record byte (86, 87) and the large-portrait word at byte 88.
  TSeam<uint8_t(uint16_t NpcId, int Offset)> NpcRecordByte;
  TSeam<uint16_t(uint16_t NpcId)> NpcPortraitWord;
  // Voices: the role-model index of a body kind and look, the NPC's voice number and set.
  TSeam<int32_t(uint8_t BodyKind, uint8_t Look)> RoleModelIndex;
  TSeam<int32_t(uint16_t NpcId)> NpcVoiceNumber;
  TSeam<int32_t(uint16_t NpcId)> NpcVoiceSet;
  // Whether a voice pack (0 odd.dat, 1 odd_d01.dat) holds a clip; plays and stops clips.
  TSeam<bool(int Pack, const std::string& Clip)> VoicePackHas;
  TSeam<void(const std::string& Clip)> PlayVoice;
  TSeam<void()> StopVoices;
  // Draws a speaker figure at its X, Y on the back surface in one of its looks.
  TSeam<void(const TTalkFigure& Figure, TTalkFigureLook Look)> DrawFigure;
  // The running cut-scene: its role-play ground flag and its actors' ids.
  TSeam<bool()> RoleplayGround;
  TSeam<std::vector<int32_t>()> CutSceneActors;
  // The player's message-skin file (`user\<id>MsgSkin.txt`); empty while there is no player.
  TSeam<std::string()> MessageSkinFile;
};
extern TTalkBoxNeighbours TalkBoxNeighbours;

// The message-skin file: its first line as skin 1 or 2. A file that holds no number reads
// as skin 1, so the scene entry never stops on a bad file.
uint8_t ParseMessageSkin(std::string_view Text);
// Rewrites the player's message-skin file with the single line Skin; false when there is
// no player or the file cannot be written.
bool WriteMessageSkin(uint8_t Skin);

class TSe_TalkMsgFormPlus : public TSe_ShortMsgPanel {
 public:
  static constexpr int32_t kWrapCells = 32;
  static constexpr int32_t kButtonWidth = 56;
  static constexpr int32_t kButtonHeight = 20;
  static constexpr uint16_t kNameDark = 0x0841;

  TSe_TalkMsgFormPlus();
  ~TSe_TalkMsgFormPlus() override;

  // Questions: the old question's handlers are dropped unrun.
  void ShowQuestion(const std::string& Text, bool AModal, bool Indent, TNotifyEvent AOnOk,
                    TNotifyEvent AOnCancel);
  void ShowTimedQuestion(const std::string& Text, int32_t DurationMs, bool AModal, bool Indent,
                         TNotifyEvent AOnOk, TNotifyEvent AOnCancel, TNotifyEvent AOnHide);
  void ShowQuestionWithClose(const std::string& Text, bool AModal, bool Indent, TNotifyEvent AOnOk,
                             TNotifyEvent AOnCancel, TNotifyEvent AOnClose);
  void ShowThreeChoices(const std::string& Text, int32_t SecondOkPicture, TNotifyEvent AOnOk,
                        TNotifyEvent AOnSecondOk, TNotifyEvent AOnCancel);
  void ShowSelectList(const std::string& Text, const std::string& Items, bool AModal, bool Indent,
                      TRowEvent AOnSelect, TNotifyEvent AOnClose);
  void ShowSelectListNoClose(const std::string& Text, const std::string& Items, bool AModal,
                             bool Indent, TRowEvent AOnSelect);

  void ResetButtons();
  // Null: no speaker.
  void SetSpeaker(const TTalkFigure* Speaker, uint8_t APortraitMode, uint8_t ATalkSkinAllowed);
  // A figure of the scene as the speaker: copied into the box's preview figure (only its
  // basic fields for the local player's large portrait and for an item figure).
  void SetSpeaker(const THuman* Human, uint8_t APortraitMode, uint8_t ATalkSkinAllowed);
  void SetModal(bool Flag) { DialogueModeOnShow = Flag; }
  void PlayTalkVoice(int32_t TalkNumber, uint8_t Variant);
  void LoadMsgSkin();
  bool HasSpeaker() const { return Portrait.Id != 0; }

  void OkClick();
  void SecondOkClick();
  void CancelClick();
  void CloseClick();
  void ListClick(int32_t Index);

  void Draw() override;
  void Show() override;
  void Hide() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // A question waits for its answer: Esc gives the Close button's answer when the question
  // has one and otherwise does nothing. A plain message closes as the panel's does.
  bool CloseByEsc() override;
  void Measure() override;
  void SetTextShown(bool Flag) override;
  void ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal, bool Indent) override;
  void ShowMessageThen(const std::string& Text, int32_t DurationMs, TNotifyEvent AOnClose,
                       bool AModal, bool Indent) override;

  bool ChoiceListShown = false;
  TNotifyEvent OnOk;
  TNotifyEvent OnCancel;
  TNotifyEvent OnClose;
  TRowEvent OnSelect;
  TNotifyEvent OnHide;
  TNotifyEvent OnSecondOk;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_panel* ListPanel = nullptr;
  bool DialogueModeOnShow = true;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* SecondOkButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TTalkFigure Portrait;
  TTalkFigure PortraitTwin;
  TSe_SelectText* ChoiceList = nullptr;
  uint8_t PortraitMode = 0;
  uint8_t TalkSkinAllowed = 0;
  uint8_t CostumeTalk = 0;
  uint8_t EventRoleTalk = 0;
  uint8_t CutSceneTalk = 0;
  int32_t BlinkInterval = 6000;
  uint32_t BlinkStart = 0;  // tick count
  bool Blinking = false;
  bool BigPortrait = false;
  int32_t NextIcon = -1;
  int32_t NextIconWidth = 0;
  int32_t NextIconHeight = 0;
  uint8_t NextIconFrame = 0;
  uint32_t NextIconTick = 0;
  uint8_t MessageSkin = 1;
  std::string VoiceClip;

 protected:
  void ChooseTalkBoxLayout(int32_t ExtraTop) override;
  bool DarkText() const override;
  bool AnyButtonHandler() const { return OnOk || OnSecondOk || OnCancel || OnClose; }
  // Ends a lasting message (the closing animation starts) and clears the speaker.
  void EndAndClearSpeaker();
  // A button's answer: the message ends, the buttons reset, then the handler runs (so that
  // a handler that asks the next question on this box keeps it).
  void Answer(TNotifyEvent TSe_TalkMsgFormPlus::*Field);
  bool IsTalkBox() const;

 private:
  // The question operations put the buttons' own pictures back (the second OK may have
  // shown another).
  void RestorePictures();
  void SetTalkSkin(bool Wide, const std::string& Picture, int32_t X, int32_t Y);
  void DrawPortrait();
  void DrawNextIcon();
  void DrawName(const TTalkFigure& Figure, int32_t X, int32_t Y);
  // The speaker box's message skin decides how names are drawn in every box.
  bool WhiteNames() const;
  // The pictures of OK, second OK, Cancel and Close, as made.
  std::array<int32_t, 4> homePictures_{};
};

// The notice box: up to five timed lines, each leaving on its own time.
class TRe_TalkMsgFormPlus_1 : public TSe_TalkMsgFormPlus {
 public:
  static constexpr int kMaxLines = 5;
  static constexpr size_t kMaxTextBytes = 255;

  struct NoticeLine {
    int32_t DurationMs = 0;
    uint32_t Started = 0;  // tick count
    std::string Text;
  };

  TRe_TalkMsgFormPlus_1();

  void AddLine(int32_t DurationMs, const std::string& Text);
  void ClearLines();
  void DeleteLine(int N);
  void ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal, bool Indent) override;
  void Render(TSe_HInputDevice& Input) override;

  std::array<NoticeLine, 11> NoticeLines{};
  uint8_t LineCount = 0;
  bool FollowSpeakerBox = true;

 private:
  // The shown lines again from the held ones (a held line may take several shown lines).
  void RewrapHeldLines();
};

// The mid-screen notice box.
class TRe_TalkMsgFormPlus_2 : public TRe_TalkMsgFormPlus_1 {
 public:
  TRe_TalkMsgFormPlus_2();
};

// The maid's dialogue box: no Close button.
class THL_TalkMsgFormPlus_1 : public TSe_TalkMsgFormPlus {
 public:
  void Draw() override;
};

// The area-answer prompt box, with a countdown under the text.
class THL_TalkMsgFormPlus_2 : public TSe_TalkMsgFormPlus {
 public:
  // The countdown's digits, 20 x 27, centred under the text.
  static constexpr int kCountdownStyle = 4;

  void Draw() override;
  void Show() override;

  int32_t Countdown = -1;
};

// The thirteen shared instances, in the loader's order.
extern TRe_TalkMsgFormPlus_1* Re_TalkMsgFormPlus_1;
extern TRe_TalkMsgFormPlus_2* Re_TalkMsgFormPlus_2;
extern TSe_TalkMsgFormPlus* UtensilTalkMsgForm;
extern TSe_TalkMsgFormPlus* GameTalkMsgForm;
extern TSe_TalkMsgFormPlus* ServiceTalkMsgForm;
extern TSe_TalkMsgFormPlus* PkTalkMsgForm;
extern TSe_TalkMsgFormPlus* AskTalkMsgForm;
extern TSe_TalkMsgFormPlus* SpareTalkMsgForm;
extern TSe_TalkMsgFormPlus* QuitTalkMsgForm;
extern TSe_TalkMsgFormPlus* ContractTalkMsgForm;
extern TSe_TalkMsgFormPlus* Se_TalkMsgFormPlus;
extern THL_TalkMsgFormPlus_1* HL_TalkMsgFormPlus_1;
extern THL_TalkMsgFormPlus_2* HL_TalkMsgFormPlus_2;

// A notice in the system notice box, when it exists.
void ShowSystemNotice(const std::string& Text, int32_t DurationMs);

// The loader's makers of the thirteen boxes, the toolkit's notice seam, the scene entry's
// message skins and the sound entries of `TalkBoxNeighbours`.
void InstallTalkBoxes();
// The entries of `TalkBoxNeighbours` whose subsystems exist: the voice packs and the sound
// manager's voices, the player's message-skin file, the NPC table and the voice numbers.
void InstallTalkBoxNeighbours();
