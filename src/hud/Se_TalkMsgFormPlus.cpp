/*
 * Runs the panels that show a message, question or pick list, with an optional speaking figure. A
 * caller picks the speaker and layout, then a Show call stores the handlers before the text goes
 * up; Measure sizes the panel from the wrapped lines and those handlers, and SetTextShown reveals
 * the matching buttons. A click copies its handler out, clears the box and runs the handler last,
 * so an answer can open the next question on the same box. Shared boxes are reached through global
 * pointers that also decide which skin and layout rules apply, and the outside world is reached
 * through the hooks in TalkBoxNeighbours.
 */
#include "hud/Se_TalkMsgFormPlus.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/FigureNeighbours.h"
#include "graphics/CY_WMG.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/TalkFigures.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/PlayerLogin.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/guarded.h"
#include "support/numeric_helpers.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Hooks to voices, NPC records and figure drawing, filled by InstallTalkBoxNeighbours. An empty
// hook is tested for before use, so a box still works as a plain panel without them.
TTalkBoxNeighbours TalkBoxNeighbours;

// These globals do not own their boxes. MakeBox sets them and the box destructor clears them, so
// code that uses one has to allow for null.
TRe_TalkMsgFormPlus_1* Re_TalkMsgFormPlus_1 = nullptr;
TRe_TalkMsgFormPlus_2* Re_TalkMsgFormPlus_2 = nullptr;
TSe_TalkMsgFormPlus* UtensilTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* GameTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* ServiceTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* PkTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* AskTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* SpareTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* QuitTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* ContractTalkMsgForm = nullptr;
TSe_TalkMsgFormPlus* Se_TalkMsgFormPlus = nullptr;
THL_TalkMsgFormPlus_1* HL_TalkMsgFormPlus_1 = nullptr;
THL_TalkMsgFormPlus_2* HL_TalkMsgFormPlus_2 = nullptr;

namespace {

constexpr int32_t kTalkMsgFormPlusScreenWidth = platform::kFrameWidth;
constexpr int32_t kTalkMsgFormPlusScreenHeight = platform::kFrameHeight;
// Text is laid out on a grid of 8 by 15 pixels per byte and line; Measure and DrawName both count
// on that byte width.
constexpr int32_t kCell = 8;
constexpr int32_t kLine = 15;
constexpr int32_t kListRowHeight = 20;
constexpr int32_t kMaxListRows = 5;
constexpr uint16_t kEscape = 27;
constexpr uint32_t kTalkMsgFormPlusBlinkMs = 50;
constexpr uint32_t kNextIconMs = 250;
constexpr uint8_t kItemFigure = 250;

// The eight plain boxes of the loader's first run of `TSe_TalkMsgFormPlus`, in order.
TSe_TalkMsgFormPlus** const kPlainBoxes[] = {
    &UtensilTalkMsgForm, &GameTalkMsgForm,  &ServiceTalkMsgForm, &PkTalkMsgForm,
    &AskTalkMsgForm,     &SpareTalkMsgForm, &QuitTalkMsgForm,    &ContractTalkMsgForm,
};

uint32_t TalkMsgFormPlusTicks() {
  return platform::GetClock().GetTickCount();
}

// The random part keeps the blinking irregular; the fixed 6000 ms keeps a new blink far away from
// the 50 ms closing time of the last one.
int32_t NewBlinkInterval() {
  return 6000 + static_cast<int32_t>(platform::GetClock().Random(2000));
}

// Zero, the answer outside a cut scene, also stands in when the box has no handler or the hook is
// empty.
uint8_t CutMode(const TSe_UIHandler* Handler) {
  return Handler != nullptr && Handler->Neighbours.CutSceneMode ? Handler->Neighbours.CutSceneMode()
                                                                : 0;
}

// Mode 2 is left out on purpose of this test: SetSpeaker treats it like mode 0 and drops the big
// portrait.
bool InFilm(uint8_t Mode) {
  return Mode == 1 || Mode == 3 || Mode == 4;
}

// Ids outside 1 to 65535 answer 0 before the cast; without that test 65537 would wrap and read the
// record of NPC 1.
uint8_t NpcByte(const TTalkFigure& Figure, int Offset) {
  if (!TalkBoxNeighbours.NpcRecordByte || Figure.Id <= 0 || Figure.Id > 0xFFFF) return 0;
  return TalkBoxNeighbours.NpcRecordByte(static_cast<uint16_t>(Figure.Id), Offset);
}

// An NPC speaker: not a player kind, body kind 0.
bool IsNpcSpeaker(const TTalkFigure& Figure) {
  return !Figure.IsPlayerKind() && Figure.BodyKind == 0;
}

// Pads with a leading zero for the clip names: 7 gives "07", 12 stays "12", and a longer number is
// not cut.
std::string TalkMsgFormPlusTwoDigits(int32_t Value) {
  std::string text = std::to_string(Value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

TSe_FixedButton* TalkMsgFormPlusMakeButton(TSe_GrBasic& Owner, const std::string& Picture,
                                           int32_t X, int32_t Y, TNotifyEvent OnClick) {
  return MakePictureButton(Owner, Picture, X, Y, TSe_TalkMsgFormPlus::kButtonWidth,
                           TSe_TalkMsgFormPlus::kButtonHeight, std::move(OnClick));
}

// Runs a handler taken out of its field, so that a handler that opens the next question
// on the same box keeps that question's handlers.
void Run(const TNotifyEvent& Handler) {
  if (Handler) Handler();
}

}  // namespace

// Reads the first line alone, trimmed of blanks and tabs. The number has to fill that whole line:
// " 2 " gives 2, while "2x", an empty line or a number too large for 32 bits gives skin 1.
uint8_t ParseMessageSkin(std::string_view Text) {
  const size_t end = Text.find_first_of("\r\n");
  std::string_view line = Text.substr(0, end);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // from_chars stops quietly at the first foreign character, so the end pointer is compared as
  // well as the error code.
  if (ec != std::errc() || ptr != line.data() + line.size() || line.empty()) return 1;
  return static_cast<uint8_t>(value);
}

// ---------------------------------------------------------------------------------------------
// The box

TSe_TalkMsgFormPlus::TSe_TalkMsgFormPlus() {
  // The children are created first and ResetButtons runs last, because it touches each of them
  // without a null test. The shared global is not yet set here, so IsTalkBox is still false during
  // construction.
  Name = "TSe_TalkMsgFormPlus";
  SetPicture("panel22", 250, 25, 170, 68, true, 0, 0, 332, 168);
  SetBorders(50, 32, 60, 32);
  SetMargins(50, 31, 50, 31);
  FullHeight = 250;
  LineWidth = kWrapCells;

  OkButton = TalkMsgFormPlusMakeButton(*this, "btn_ok_1", 153, 256, [this] { OkClick(); });
  SecondOkButton =
      TalkMsgFormPlusMakeButton(*this, "btn_ok_1", 191, 256, [this] { SecondOkClick(); });
  CancelButton =
      TalkMsgFormPlusMakeButton(*this, "btn_cancel_1", 229, 256, [this] { CancelClick(); });
  // Centred for a button 70 pixels wide; Measure places it again once a question has a close
  // handler.
  CloseButton = TalkMsgFormPlusMakeButton(*this, "Btn_Close_1", (FullWidth - 70) / 2, 68 - 44,
                                          [this] { CloseClick(); });

  // The list and its scroll bar are children of this panel, so their places are relative to it and
  // Measure can move all three by moving the panel.
  ListPanel = Create<TSe_panel>(*this);
  ChoiceList = Create<TSe_SelectText>(*ListPanel);
  ChoiceList->SetBounds(6, 8, 200, 135);
  ChoiceList->TextColor = kYellow;
  ChoiceList->OnSelect = [this](int32_t Row) { ListClick(Row); };
  ScrollBar = Create<TSe_ScrollButton>(*ListPanel);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  ScrollBar->SetPicture("rail_H4", 0, 0, 13, 170, true, 1, 0, 11, 152);
  ScrollBar->SetEdgeSizes(10, 3);
  ChoiceList->SetScrollBar(ScrollBar);

  // Looks the icon up in the cache, loads it on a miss and looks again. If the index is still
  // negative the size is not read and DrawNextIcon draws nothing.
  if (CachePicDB != nullptr) {
    NextIcon = CachePicDB->GetPicIndex("Icon_Nextone_1");
    if (NextIcon < 0) {
      CachePicDB->LoadBmpFile("pic\\", "Icon_Nextone_1", false, 0);
      NextIcon = CachePicDB->GetPicIndex("Icon_Nextone_1");
    }
    if (NextIcon >= 0) {
      NextIconWidth = CachePicDB->GetPicWidth(NextIcon);
      // The picture holds two frames, one above the other, so a frame is half its height.
      NextIconHeight = CachePicDB->GetPicHeight(NextIcon) / 2;
    }
  }
  BlinkInterval = NewBlinkInterval();
  BlinkStart = TalkMsgFormPlusTicks();

  TSe_FixedButton* const buttons[] = {OkButton, SecondOkButton, CancelButton, CloseButton};
  // Remembers the pictures the buttons were made with, so that RestorePictures can undo the one
  // ShowThreeChoices swaps in. The button order here and there has to stay the same.
  for (size_t i = 0; i < homePictures_.size(); ++i) homePictures_[i] = buttons[i]->PicIndex;
  ResetButtons();
}

TSe_TalkMsgFormPlus::~TSe_TalkMsgFormPlus() {
  // A shared box that goes leaves no global pointing at it.
  if (Re_TalkMsgFormPlus_1 == this) Re_TalkMsgFormPlus_1 = nullptr;
  if (Re_TalkMsgFormPlus_2 == this) Re_TalkMsgFormPlus_2 = nullptr;
  // A global is cleared just when it still points at this box; one that already names a newer box
  // is left alone.
  for (TSe_TalkMsgFormPlus** global : kPlainBoxes) {
    if (*global == this) *global = nullptr;
  }
  if (Se_TalkMsgFormPlus == this) Se_TalkMsgFormPlus = nullptr;
  if (HL_TalkMsgFormPlus_1 == this) HL_TalkMsgFormPlus_1 = nullptr;
  if (HL_TalkMsgFormPlus_2 == this) HL_TalkMsgFormPlus_2 = nullptr;
}

// Decides by identity, not by type: the two boxes that follow the message skin and let
// ChooseTalkBoxLayout change their panel.
bool TSe_TalkMsgFormPlus::IsTalkBox() const {
  return this == Se_TalkMsgFormPlus || this == HL_TalkMsgFormPlus_1;
}

// Returns the box to a plain message: no buttons, no list, no handlers. It destroys the stored
// handlers, so a caller that still wants to run one must copy it first, as Answer, ListClick and
// Hide do. The text and the speaker are not touched.
void TSe_TalkMsgFormPlus::ResetButtons() {
  ChoiceListShown = false;
  for (TSe_GrBasic* w : std::initializer_list<TSe_GrBasic*>{
           OkButton, SecondOkButton, CancelButton, CloseButton, ChoiceList, ScrollBar, ListPanel}) {
    w->SetVisible(false);
  }
  OnOk = nullptr;
  OnCancel = nullptr;
  OnClose = nullptr;
  OnSelect = nullptr;
  OnHide = nullptr;
  OnSecondOk = nullptr;
  ChoiceList->Clear();
}

void TSe_TalkMsgFormPlus::RestorePictures() {
  TSe_FixedButton* const buttons[] = {OkButton, SecondOkButton, CancelButton, CloseButton};
  for (size_t i = 0; i < homePictures_.size(); ++i) buttons[i]->PicIndex = homePictures_[i];
}

// The order matters in all the question calls: clearing first, then the new handlers, then the
// text. Measure reserves room for buttons and SetTextShown reveals them by looking at which
// handlers are set, so a handler stored after ShowMessage could come too late for both.
void TSe_TalkMsgFormPlus::ShowQuestion(const std::string& Text, bool AModal, bool Indent,
                                       TNotifyEvent AOnOk, TNotifyEvent AOnCancel) {
  ResetButtons();
  RestorePictures();
  OnOk = std::move(AOnOk);
  OnCancel = std::move(AOnCancel);
  ShowMessage(Text, 0, AModal, Indent);
}

// AOnHide runs when the box hides without an answer. A click goes through ResetButtons, which
// drops OnHide, so an answered question does not report its hiding as well.
void TSe_TalkMsgFormPlus::ShowTimedQuestion(const std::string& Text, int32_t DurationMs,
                                            bool AModal, bool Indent, TNotifyEvent AOnOk,
                                            TNotifyEvent AOnCancel, TNotifyEvent AOnHide) {
  ResetButtons();
  RestorePictures();
  OnOk = std::move(AOnOk);
  OnCancel = std::move(AOnCancel);
  OnHide = std::move(AOnHide);
  ShowMessage(Text, DurationMs, AModal, Indent);
}

// The close handler also changes the rest of the panel: Measure moves OK and Cancel apart to leave
// room between them, and CloseByEsc then treats Esc as a press of Close.
void TSe_TalkMsgFormPlus::ShowQuestionWithClose(const std::string& Text, bool AModal, bool Indent,
                                                TNotifyEvent AOnOk, TNotifyEvent AOnCancel,
                                                TNotifyEvent AOnClose) {
  ResetButtons();
  RestorePictures();
  OnOk = std::move(AOnOk);
  OnCancel = std::move(AOnCancel);
  OnClose = std::move(AOnClose);
  ShowMessage(Text, 0, AModal, Indent);
}

// With all three handlers set, Measure doubles the gap in the middle and puts the second OK button
// there.
void TSe_TalkMsgFormPlus::ShowThreeChoices(const std::string& Text, int32_t SecondOkPicture,
                                           TNotifyEvent AOnOk, TNotifyEvent AOnSecondOk,
                                           TNotifyEvent AOnCancel) {
  ResetButtons();
  RestorePictures();
  OnOk = std::move(AOnOk);
  OnSecondOk = std::move(AOnSecondOk);
  OnCancel = std::move(AOnCancel);
  // Comes after RestorePictures, which would otherwise put the button's own picture back.
  SecondOkButton->PicIndex = SecondOkPicture;
  ShowMessage(Text, 0, false, false);
}

// The rows go in before ShowMessage because Measure takes the panel height from their count.
// ChoiceListShown is set after ResetButtons, which clears it.
void TSe_TalkMsgFormPlus::ShowSelectList(const std::string& Text, const std::string& Items,
                                         bool AModal, bool Indent, TRowEvent AOnSelect,
                                         TNotifyEvent AOnClose) {
  ResetButtons();
  RestorePictures();
  OnSelect = std::move(AOnSelect);
  OnClose = std::move(AOnClose);
  ChoiceList->SetText(Items);
  ChoiceListShown = true;
  ShowMessage(Text, 0, AModal, Indent);
}

// With no close handler, Esc does not dismiss this list: CloseByEsc returns false while the list
// is up, and picking a row is what answers it.
void TSe_TalkMsgFormPlus::ShowSelectListNoClose(const std::string& Text, const std::string& Items,
                                                bool AModal, bool Indent, TRowEvent AOnSelect) {
  ResetButtons();
  RestorePictures();
  OnSelect = std::move(AOnSelect);
  ChoiceList->SetText(Items);
  ChoiceListShown = true;
  ShowMessage(Text, 0, AModal, Indent);
}

// Leaves handlers, buttons and list as they are, which is what lets the question calls set them up
// beforehand.
void TSe_TalkMsgFormPlus::ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal,
                                      bool Indent) {
  TSe_ShortMsgPanel::ShowMessage(Text, DurationMs, AModal, Indent);
}

// AOnClose goes to the base panel, not into OnClose, so no Close button appears for it. The
// cleared handlers keep the other buttons hidden too.
void TSe_TalkMsgFormPlus::ShowMessageThen(const std::string& Text, int32_t DurationMs,
                                          TNotifyEvent AOnClose, bool AModal, bool Indent) {
  ResetButtons();
  TSe_ShortMsgPanel::ShowMessageThen(Text, DurationMs, std::move(AOnClose), AModal, Indent);
}

// Ends the running message and forgets the speaker with it, id 0 meaning nobody. When no message
// is lasting, the speaker stays as set.
void TSe_TalkMsgFormPlus::EndAndClearSpeaker() {
  if (Lasting) {
    Lasting = false;
    Portrait.Id = 0;
  }
}

// The common path of the four buttons, with a member pointer naming the handler. The copy is taken
// before ResetButtons empties the field, and it runs last; were it run first, the reset would wipe
// the handlers of a question it had just opened.
void TSe_TalkMsgFormPlus::Answer(TNotifyEvent TSe_TalkMsgFormPlus::*Field) {
  TSe_EventScope scope;
  EndAndClearSpeaker();
  const TNotifyEvent handler = this->*Field;
  ResetButtons();
  Run(handler);
}

void TSe_TalkMsgFormPlus::OkClick() {
  Answer(&TSe_TalkMsgFormPlus::OnOk);
}

void TSe_TalkMsgFormPlus::SecondOkClick() {
  Answer(&TSe_TalkMsgFormPlus::OnSecondOk);
}

void TSe_TalkMsgFormPlus::CancelClick() {
  Answer(&TSe_TalkMsgFormPlus::OnCancel);
}

void TSe_TalkMsgFormPlus::CloseClick() {
  Answer(&TSe_TalkMsgFormPlus::OnClose);
}

// Follows the same order as Answer, but hands the row on to the handler. The HL_TalkMsgFormPlus_2
// box ignores row clicks.
void TSe_TalkMsgFormPlus::ListClick(int32_t Index) {
  if (this == HL_TalkMsgFormPlus_2) return;
  TSe_EventScope scope;
  EndAndClearSpeaker();
  const TRowEvent handler = OnSelect;
  ResetButtons();
  if (handler) handler(Index);
}

// Silences what was playing and forgets the clip, so PlayTalkVoice has to come after Show or its
// voice is cut off at once.
void TSe_TalkMsgFormPlus::Show() {
  if (TalkBoxNeighbours.StopVoices) TalkBoxNeighbours.StopVoices();
  VoiceClip.clear();
  TSe_ShortMsgPanel::Show();
  // A modal mode that is already on is kept, even when this box's own DialogueModeOnShow is false.
  if (Handler != nullptr && !Handler->ModalMode) Handler->SetModalMode(DialogueModeOnShow);
}

// Clears the box down to a neutral state before the hide handler runs, so that handler can open
// the box again without its new speaker or buttons being wiped afterwards.
void TSe_TalkMsgFormPlus::Hide() {
  TSe_EventScope scope;
  TSe_ShortMsgPanel::Hide();
  const TNotifyEvent handler = OnHide;
  ResetButtons();
  // The speaker and the per-talk flags go, so the next message does not inherit them. WideSpeaker
  // and BigPortrait are not among the flags cleared here.
  Portrait.Id = 0;
  PortraitMode = 0;
  TalkSkinAllowed = 0;
  CostumeTalk = 0;
  EventRoleTalk = 0;
  CutSceneTalk = 0;
  if (Handler != nullptr) Handler->SetModalMode(false);
  // Voices are stopped only if this box started a clip, so hiding a silent box does not cut a
  // voice begun elsewhere. The test has to precede the clear below it.
  if (!VoiceClip.empty() && TalkBoxNeighbours.StopVoices) TalkBoxNeighbours.StopVoices();
  VoiceClip.clear();
  Run(handler);
}

// A click on the panel counts as "go on" for a plain message only; with a list or any button
// handler set, the player has to use those.
void TSe_TalkMsgFormPlus::MouseUp(TShiftState, int32_t, int32_t) {
  TSe_EventScope scope;
  if (!ChoiceListShown && !AnyButtonHandler() && OnPanelClick) OnPanelClick();
}

// The press ends a lasting plain message and the release then reports the click through
// OnPanelClick. A question with buttons survives presses beside them.
void TSe_TalkMsgFormPlus::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_ShortMsgPanel::MouseDown(Shift, X, Y);
  if (!AnyButtonHandler() && Lasting) EndAndClearSpeaker();
}

// Depends on the button being visible, not on OnClose, so Esc does nothing here while the text is
// still hidden or where a box hides its Close button.
void TSe_TalkMsgFormPlus::KeyDown(uint16_t& Key, TShiftState) {
  if (Key == kEscape && CloseButton->Visible) CloseClick();
}

// Returns whether Esc was used. A close handler answers it; a list or a question without one
// returns false and stays up; a plain message is left to the base panel.
bool TSe_TalkMsgFormPlus::CloseByEsc() {
  if (OnClose) {
    CloseClick();
    return true;
  }
  if (ChoiceListShown || AnyButtonHandler()) return false;
  return TSe_ShortMsgPanel::CloseByEsc();
}

// A button is visible when the text is shown and its handler is set, so the handler fields are the
// one source for which buttons a question has.
void TSe_TalkMsgFormPlus::SetTextShown(bool Flag) {
  TSe_ShortMsgPanel::SetTextShown(Flag);
  OkButton->SetVisible(Flag && OnOk);
  SecondOkButton->SetVisible(Flag && OnSecondOk);
  CancelButton->SetVisible(Flag && OnCancel);
  CloseButton->SetVisible(Flag && OnClose);
  if (ChoiceListShown) {
    ListPanel->SetVisible(Flag);
    ChoiceList->SetVisible(Flag);
    // Up to five rows fit without scrolling, the same limit by which Measure picks the list's
    // height.
    ScrollBar->SetVisible(Flag && ChoiceList->GetCount() > kMaxListRows);
  }
}

// Works out the panel size and the places of buttons and list. Two lines, the longest of 20 bytes,
// with side margins of 50 and margins of 31 above and below give w = 160 + 100 + 10 = 270 and h =
// 30 + 62 + 4 = 96. OK and Cancel raise h to 136 and sit at y = 91, Cancel at x = 155; the final
// height is 141.
void TSe_TalkMsgFormPlus::Measure() {
  // The wide layouts have a fixed size from SetTalkSkin, so measuring the text must not overwrite
  // it.
  if (TalkSkinAllowed && (WideSpeaker || BigPortrait || CutSceneTalk)) return;
  size_t longest = 0;
  // The length is in bytes, so a double-byte character counts as two cells.
  for (const std::string& line : Lines) longest = std::max(longest, line.size());
  LongestLine = ClampToInt32(static_cast<int64_t>(longest));
  const int64_t lines = static_cast<int64_t>(Lines.size());
  int64_t w = int64_t{LongestLine} * kCell + MarginLeft + MarginRight + 10;
  int64_t h = lines * kLine + MarginTop + MarginBottom + 4;
  if (HasSpeaker()) {
    if (PortraitMode != 0) {
      // A low panel jumps to 156 to give the portrait room: 96 becomes 156, while 140 stays 140.
      if (h < 130) h = 156;
      w += 120;
    } else {
      // For a whole figure the panel is at least 70 pixels taller than the figure and is widened
      // by its width plus 30.
      h = std::max<int64_t>(h, int64_t{Portrait.Height} + 70);
      w += int64_t{Portrait.Width} + 30;
    }
    // DrawPortrait tests the same record byte and puts the name 40 pixels lower; the extra height
    // here makes the room for it.
    if (IsNpcSpeaker(Portrait) && NpcByte(Portrait, 87) == 1) h += 68;
  }
  // Half the gap between OK and Cancel in units of 20 pixels: 20 on each side of the middle
  // normally, 40 with three buttons, where the second OK stands between them.
  const int64_t n = OnOk && OnSecondOk && OnCancel ? 2 : 1;
  if (OnOk || OnCancel) {
    h += 40;
    w = std::max<int64_t>(w, 170);
  }
  // Pushes OK and Cancel out by half the Close button's width each, as Close is centred between
  // them.
  const int64_t closeHalf = OnClose ? CloseButton->Width / 2 : 0;
  // The sums are made in 64 bits and cut to range only here, so a very long text cannot overflow a
  // position.
  const auto place = [](TSe_GrBasic* Button, int64_t X, int64_t Y) {
    Button->SetPosition(ClampToInt32(X), ClampToInt32(Y));
  };
  place(OkButton, w / 2 - n * 20 - OkButton->Width - closeHalf, h - 45);
  place(CancelButton, w / 2 + n * 20 + closeHalf, h - 45);
  place(SecondOkButton, w / 2 - SecondOkButton->Width / 2, h - 45);
  // The list panel hangs below the text and adds its own height. Three rows give a panel of 3 * 20
  // + 12 = 72 and raise h by 80; from six rows on the list stays at 100 pixels, five rows, and
  // gives up 40 pixels of width for the scroll bar.
  if (ChoiceListShown) {
    const int32_t rows = ChoiceList->GetCount();
    const int32_t panelWidth = ClampToInt32(w - 33);
    int32_t panelHeight = 0;
    ListPanel->SetPosition(14, ClampToInt32(h - 18));
    if (rows > kMaxListRows) {
      panelHeight = 110;
      ChoiceList->SetBounds(ChoiceList->Left, ChoiceList->Top, panelWidth - 40, 100);
      ScrollBar->SetPosition(ChoiceList->GetRight() + 2, ChoiceList->Top);
    } else {
      panelHeight = rows * kListRowHeight + 12;
      ChoiceList->SetBounds(ChoiceList->Left, ChoiceList->Top, panelWidth - 12,
                            rows * kListRowHeight);
    }
    ListPanel->Width = panelWidth;
    ListPanel->Height = panelHeight;
    h += panelHeight + 8;
  }
  // Done after the list has raised h, so Close lands under the list and not across it; the 32
  // pixels are its own strip there.
  if (OnClose) {
    if (ChoiceListShown) h += 32;
    place(CloseButton, (w - CloseButton->Width) / 2, h - 45);
  }
  const int64_t textWidth = int64_t{LongestLine} * kCell;
  const int64_t textHeight = lines * kLine;
  // The amount the opening panel grows per step. A text 160 pixels wide with 5 steps gives 160 / 4
  // = 40; below 2 steps the whole size is taken at once, which also avoids dividing by zero.
  WidthStepSize = ClampToInt32(WidthSteps >= 2 ? textWidth / (WidthSteps - 1) : textWidth);
  HeightStepSize = ClampToInt32(HeightSteps >= 2 ? textHeight / (HeightSteps - 1) : textHeight);
  // Added after the placing, so it is extra room under the buttons and does not move them.
  h += 5;
  FullWidth = ClampToInt32(w);
  FullHeight = ClampToInt32(h);
  // Centres the panel for its new width unless the caller has fixed its place.
  if (!FixedPosition) FullLeft = ClampToInt32((int64_t{kTalkMsgFormPlusScreenWidth} - w) / 2);
}

// Copies the figure and settles how it is drawn: mode 1 as a portrait, mode 0 as a whole figure.
// Null means no speaker. Call it before ChooseTalkBoxLayout and PlayTalkVoice, which both read the
// stored portrait.
void TSe_TalkMsgFormPlus::SetSpeaker(const TTalkFigure* Speaker, uint8_t APortraitMode,
                                     uint8_t ATalkSkinAllowed) {
  Portrait.Pose = 0;
  PortraitTwin.Pose = 0;
  TalkSkinAllowed = ATalkSkinAllowed;
  if (Speaker == nullptr) {
    Portrait.Id = 0;
  } else {
    Portrait = *Speaker;
    // The figure code's size feeds the box's size and places: never beyond the screen.
    Portrait.Width = std::clamp(Portrait.Width, 0, kTalkMsgFormPlusScreenWidth);
    Portrait.Height = std::clamp(Portrait.Height, 0, kTalkMsgFormPlusScreenHeight);
    // The twin is a second copy of a HumanKind 1 speaker, used to lay another expression over the
    // portrait; other speakers get an empty one.
    PortraitTwin = Speaker->HumanKind == 1 ? *Speaker : TTalkFigure{};
    PortraitMode = APortraitMode;
    const bool playerBody = Portrait.BodyKind != 0;
    // A speaker with body kind 0 has a portrait only if the NPC record names one. With no hook, an
    // id out of range or a zero word, the box falls back to the whole figure. A disguised player
    // is looked up under the disguise's NPC id.
    if (Portrait.BodyKind == 0 && PortraitMode == 1) {
      int32_t npc = Portrait.Id;
      if (Portrait.IsPlayerKind() && Portrait.DisguiseNpc != 0) npc = Portrait.DisguiseNpc;
      const uint16_t word = TalkBoxNeighbours.NpcPortraitWord && npc > 0 && npc <= 0xFFFF
                                ? TalkBoxNeighbours.NpcPortraitWord(static_cast<uint16_t>(npc))
                                : 0;
      if (word == 0) PortraitMode = 0;
    }
    Portrait.Direction = 1;
    if (PortraitMode == 1) {
      Portrait.Pose = playerBody ? 2 : 0;
      Portrait.Expression = 0;
    } else {
      Portrait.Pose = playerBody ? 13 : 11;
    }
  }
  const uint8_t mode = CutMode(Handler);
  // A big portrait set earlier survives a change of speaker only in the other cut-scene modes.
  if (mode == 0 || mode == 2) BigPortrait = false;
  // Detaches the box from the previous speaker's clip, so a later Hide does not stop voices on its
  // account.
  VoiceClip.clear();
}

void TSe_TalkMsgFormPlus::SetSpeaker(const THuman* Human, uint8_t APortraitMode,
                                     uint8_t ATalkSkinAllowed) {
  // The cast picks the figure overload; a bare nullptr would fit both overloads and not compile.
  if (Human == nullptr)
    return SetSpeaker(static_cast<const TTalkFigure*>(nullptr), APortraitMode, ATalkSkinAllowed);
  // Asks for the basic figure when a Kind 1 human is wanted as a portrait, or when the body is the
  // item figure.
  const bool basic = (Human->Kind == 1 && APortraitMode == 1) || Human->BodyType == kItemFigure;
  const TTalkFigure figure = TalkFigureOf(*Human, basic);
  SetSpeaker(&figure, APortraitMode, ATalkSkinAllowed);
}

// Tries the speaker's own clip first, then the common one. Talk 1234 with variant 2 and role model
// index 5 looks for "1234b_1005.ogg", then "1234b.ogg". Finding neither leaves VoiceClip as it was
// and plays nothing.
void TSe_TalkMsgFormPlus::PlayTalkVoice(int32_t TalkNumber, uint8_t Variant) {
  const TTalkBoxNeighbours& n = TalkBoxNeighbours;
  if (n.StopVoices) n.StopVoices();
  // Tested after the stop, so the old voice ends even when no new one can be played.
  if (!n.VoicePackHas || !n.PlayVoice) return;
  std::string base = std::to_string(TalkNumber);
  // Variants 1 to 3 become the letters a to c; any other value adds nothing.
  if (Variant >= 1 && Variant <= 3) base += static_cast<char>('a' + Variant - 1);
  std::string suffix;
  if (Portrait.IsPlayerKind()) {
    const int32_t index = n.RoleModelIndex ? n.RoleModelIndex(Portrait.BodyKind, Portrait.Look) : 0;
    suffix = "_10" + TalkMsgFormPlusTwoDigits(index);
  } else if (HasSpeaker()) {
    const auto npc = static_cast<uint16_t>(std::clamp(Portrait.Id, 0, 0xFFFF));
    const int32_t number = n.NpcVoiceNumber ? n.NpcVoiceNumber(npc) : 0;
    const int32_t set = n.NpcVoiceSet ? n.NpcVoiceSet(npc) : 0;
    // Id 10000 has a fixed suffix that goes before its voice number and set. For other NPCs the
    // number wins over the set, and with both zero only the common clip is tried.
    if (Portrait.Id == 10000) {
      suffix = "_1010";
    } else if (number != 0) {
      suffix = "_20" + TalkMsgFormPlusTwoDigits(number);
    } else if (set != 0) {
      suffix = "_30" + TalkMsgFormPlusTwoDigits(set);
    }
  }
  std::vector<std::string> clips;
  if (!suffix.empty()) clips.push_back(base + suffix + ".ogg");
  clips.push_back(base + ".ogg");
  for (const std::string& clip : clips) {
    // Both packs are searched for the special clip before the common one gets its turn, so pack 1
    // can supply a speaker's voice although pack 0 has the common clip.
    for (int pack = 0; pack < 2; ++pack) {
      if (!n.VoicePackHas(pack, clip)) continue;
      VoiceClip = clip;
      n.PlayVoice(clip);
      return;
    }
  }
}

namespace {

// The player's message-skin file, resolved for writing; refused while there is no player.
platform::ResolvedPath MessageSkinPath() {
  const std::string name =
      TalkBoxNeighbours.MessageSkinFile ? TalkBoxNeighbours.MessageSkinFile() : std::string();
  if (name.empty()) return {};
  return platform::ResolvePath(name, platform::PathAccess::kWrite);
}

}  // namespace

// Returns false when there is no player or the file cannot be replaced. An error in making the
// folder is ignored because the write that follows would fail and report it.
bool WriteMessageSkin(uint8_t Skin) {
  const platform::ResolvedPath file = MessageSkinPath();
  if (file.status == platform::PathStatus::kRefused) return false;
  std::error_code ignored;
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  return platform::ReplaceFileAtomically(file.path, std::to_string(Skin) + "\r\n");
}

// With no player the current skin stays. A missing or unreadable file is written anew with skin 1,
// and skin 1 is used even if that write fails.
void TSe_TalkMsgFormPlus::LoadMsgSkin() {
  const platform::ResolvedPath file = MessageSkinPath();
  if (file.status == platform::PathStatus::kRefused) return;
  std::string text;
  if (file.found() && platform::ReadWholeFile(file.path, text)) {
    MessageSkin = ParseMessageSkin(text);
    return;
  }
  WriteMessageSkin(1);
  MessageSkin = 1;
}

// The HL_TalkMsgFormPlus_1 box goes by its own skin, while the others follow the main talk box and
// fall back to white names when it does not exist.
bool TSe_TalkMsgFormPlus::WhiteNames() const {
  if (this == HL_TalkMsgFormPlus_1) return MessageSkin == 1;
  return Se_TalkMsgFormPlus == nullptr || Se_TalkMsgFormPlus->MessageSkin == 1;
}

bool TSe_TalkMsgFormPlus::DarkText() const {
  return IsTalkBox() && MessageSkin != 1;
}

// Wide is a fixed panel of 768 by 169 that is not measured; the small one is measured to its text.
// The text keeps clear of the speaker: a player's body stands at the left, hence the left margin
// of 200, and an NPC at the right, hence the right margin of 100.
void TSe_TalkMsgFormPlus::SetTalkSkin(bool Wide, const std::string& Picture, int32_t X, int32_t Y) {
  if (Wide) {
    SetPicture(Picture, X, Y, 768, 169, true, 0, 0, 768, 169);
    if (Portrait.BodyKind != 0) {
      SetMargins(200, 45, 10, 45);
    } else {
      SetMargins(10, 45, 100, 45);
    }
    LineWidth = 45;
  } else {
    SetPicture(Picture, 250, Y, 170, 68, true, 0, 0, 332, 168);
    SetMargins(50, 31, 50, 31);
    LineWidth = 40;
    Measure();
  }
  AnimationMode = 1;
}

// Chooses picture, place and margins from the speaker, the skin and the scene. The steps run from
// general to special, and a later SetTalkSkin replaces an earlier one, so their order is their
// priority: ordinary talk, team scene, roleplay film, big portrait. ExtraTop moves just the low
// panels: 20 puts a wide one at 425.
void TSe_TalkMsgFormPlus::ChooseTalkBoxLayout(int32_t ExtraTop) {
  if (!IsTalkBox()) return;
  const bool maid = this == HL_TalkMsgFormPlus_1;
  EventRoleTalk = 0;
  CutSceneTalk = 0;
  const bool skin1 = MessageSkin == 1;
  const std::string widePicture = skin1 ? "Form_Talk_1" : "Form_Talk_2";
  const std::string smallPicture = skin1 ? "panel22" : "Form_Talk_3";
  const bool roleplay = TalkBoxNeighbours.RoleplayGround && TalkBoxNeighbours.RoleplayGround();
  const bool costume = Portrait.HumanKind == 1 && Portrait.WearsRoleCostume;
  const bool itemFigure = maid && Portrait.BodyKind == 250;
  // This step only turns WideSpeaker on. If the conditions fail, a value set beforehand stays and
  // still picks the wide panel below.
  if (!roleplay && HasSpeaker() && TalkSkinAllowed && !WideSpeaker && (costume || itemFigure)) {
    WideSpeaker = true;
  }
  CostumeTalk = WideSpeaker;
  if (BigPortrait || roleplay || WideSpeaker) {
    SetTalkSkin(true, widePicture, 35, 405 + ExtraTop);
  } else {
    SetTalkSkin(false, smallPicture, 250, 25);
  }
  if (InFilm(CutMode(Handler))) {
    if (TalkBoxNeighbours.CutSceneActors) {
      for (const int32_t actor : TalkBoxNeighbours.CutSceneActors()) {
        // The first matching actor sets TeamScene, which ends the search on the next round. Ids
        // 99901 to 99904 switch the box to the small panel low on the screen.
        if (TeamScene) break;
        if (actor < 99901 || actor > 99904) continue;
        WideSpeaker = false;
        CostumeTalk = 0;
        TeamScene = true;
        EventRoleTalk = 1;
        SetTalkSkin(false, smallPicture, 250, 425 + ExtraTop);
      }
    }
    // Comes after the actor search, so on roleplay ground in a film this layout replaces the team
    // one.
    if (roleplay) {
      RoleplayScene = true;
      CutSceneTalk = 1;
      if (TalkSkinAllowed) {
        SetTalkSkin(true, widePicture, 52, 405 + ExtraTop);
      } else {
        SetTalkSkin(false, "panel22", 250, 25);
      }
    }
  }
  if (BigPortrait) {
    if (TalkSkinAllowed) {
      SetTalkSkin(true, widePicture, 52, 405 + ExtraTop);
    } else {
      SetTalkSkin(false, "panel22", 250, 25);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TSe_TalkMsgFormPlus::DrawName(const TTalkFigure& Figure, int32_t X, int32_t Y) {
  // Nothing is drawn without a back surface, such as before the display is ready, or for a
  // nameless figure.
  if (UIDisplay.BackSurface == nullptr || Figure.Name.empty()) return;
  TTextStyle style;
  if (WhiteNames()) {
    style.Foreground = kWhite;
    style.Effect = kFontShadowed;
  } else {
    style.Foreground = kNameDark;
    style.Effect = kFontPlain;
  }
  // X is the middle of the name: half of 8 pixels per byte is taken off, so a name of 6 bytes
  // starts 24 pixels to the left.
  const int64_t x = int64_t{X} - static_cast<int64_t>(Figure.Name.size()) * 4;
  DrawText(*UIDisplay.BackSurface, ClampToInt32(x), Y, Figure.Name, style);
}

// Places the speaker anew in each frame from the panel's current position, then draws figure and
// name. Mode 0 draws the whole figure and returns early; the rest handles portraits with blinking
// and expressions. The place is written into Portrait because the draw hook takes it from there.
void TSe_TalkMsgFormPlus::DrawPortrait() {
  const TPoint at = GetScreenPos();
  const int64_t X = at.X, Y = at.Y, W = Width, H = Height;
  const int64_t fw = Portrait.Width, fh = Portrait.Height;
  const uint8_t mode = CutMode(Handler);
  const int64_t e = InFilm(mode) ? 25 : 0;
  const bool npc = Portrait.BodyKind == 0;
  const auto draw = [](const TTalkFigure& Figure, TTalkFigureLook Look) {
    if (TalkBoxNeighbours.DrawFigure) TalkBoxNeighbours.DrawFigure(Figure, Look);
  };
  if (PortraitMode == 0) {
    int64_t x = 0;
    if (!npc) {
      x = X + fw / 2 + 30;
    } else {
      // The wide layouts keep 100 pixels free at the right for an NPC, the small panel needs only
      // 30.
      x = CostumeTalk || CutSceneTalk ? X + W - fw / 2 - 100 : X + W - fw / 2 - 30;
    }
    int64_t y = Y + fh + 20;
    if (npc && NpcByte(Portrait, 86) == 1) y = Y + 106;
    if (npc && CutSceneTalk) y += 20;
    Portrait.X = ClampToInt32(x);
    Portrait.Y = ClampToInt32(y);
    draw(Portrait, TTalkFigureLook::kFigure);
    // Worked out from the panel and not from y, so the figure height set by record byte 86 does
    // not move the name.
    int64_t labelY = Y + fh + 20;
    if (npc && NpcByte(Portrait, 87) == 1) labelY += 40;
    if (npc && CutSceneTalk) labelY += 10;
    DrawName(Portrait, Portrait.X, ClampToInt32(labelY + 16));
    return;
  }
  const uint32_t now = TalkMsgFormPlusTicks();
  // The interval counts from the moment the eyes last closed. They stay closed for 50 ms; since an
  // interval is at least 6000 ms, the first branch cannot fire again within that time.
  if (platform::TickElapsed(now, BlinkStart) >= static_cast<uint32_t>(BlinkInterval)) {
    BlinkInterval = NewBlinkInterval();
    BlinkStart = now;
    Blinking = true;
  } else if (Blinking && platform::TickElapsed(now, BlinkStart) >= kTalkMsgFormPlusBlinkMs) {
    Blinking = false;
  }
  // Body kind 250 keeps the place it already has unless one of the scene cases below moves it.
  int64_t x = Portrait.X, y = Portrait.Y;
  if (Portrait.BodyKind != 250) {
    if (!CostumeTalk) {
      x = npc ? X + W - 73 : X + fw / 2 + 45;
      y = Y + 70;
    } else if (!npc) {
      Portrait.Pose = 3;
      x = fw / 2 + 167;
      y = Y + H + e - 30;
    } else {
      x = X + W - 108;
      y = Y + e + 85;
    }
  }
  // The event role, the cut scene and the big portrait are tested in this order, and a later one
  // overrides the place set by an earlier one.
  if (EventRoleTalk) {
    Portrait.Pose = 2;
    x = X + fw / 2 + 45;
    y = Y + 70;
    Portrait.Expression = 0;
  }
  if (CutSceneTalk) {
    x = npc ? X + W - 108 : X + fw / 2 + 45;
    y = Y + 70;
  }
  if (!BigPortrait && !CostumeTalk) Portrait.Expression = Blinking ? 1 : 0;
  PortraitTwin.Expression = 0;
  // Faces 1 to 3 replace the blink expression of an undisguised player; face 3 gives expression 4.
  // The first table entry only fills the unused index 0. In costume talk the face goes to the
  // twin, so the costume portrait keeps its own expression.
  if (!npc && Portrait.DisguiseNpc == 0 && !BigPortrait && Face >= 1 && Face <= 3) {
    static constexpr uint8_t kFaces[] = {0, 3, 2, 4};
    if (CostumeTalk) {
      PortraitTwin.Pose = Portrait.Pose;
      PortraitTwin.Expression = kFaces[Face];
    } else {
      Portrait.Expression = kFaces[Face];
    }
  }
  if (BigPortrait) {
    Portrait.Pose = 0;
    Portrait.Expression = 2;
    x = fw / 2 + 167;
    y = Y + H + e - 30;
  }
  Portrait.X = ClampToInt32(x);
  Portrait.Y = ClampToInt32(y);
  draw(Portrait, BigPortrait ? TTalkFigureLook::kLargePortrait : TTalkFigureLook::kPortrait);
  // Drawn second and at the same place, so that the expression lies over the costume portrait.
  if (!BigPortrait && CostumeTalk && PortraitTwin.Expression != 0) {
    PortraitTwin.X = Portrait.X;
    PortraitTwin.Y = Portrait.Y;
    draw(PortraitTwin, TTalkFigureLook::kPortrait);
  }
  // A player in the wide layout gets no name here; an NPC still does.
  if (!(Portrait.BodyKind != 0 && WideSpeaker)) {
    DrawName(Portrait, Portrait.X, ClampToInt32(y + 36));
  }
}

// Shows the "go on" icon at the bottom middle when a speaker's message offers no button or list to
// press.
void TSe_TalkMsgFormPlus::DrawNextIcon() {
  const bool anyShown = OkButton->Visible || SecondOkButton->Visible || CancelButton->Visible ||
                        CloseButton->Visible || ListPanel->Visible;
  if (anyShown || !HasSpeaker() || NextIcon < 0) return;
  const uint32_t now = TalkMsgFormPlusTicks();
  // The frame changes before the test for shown text, so the animation keeps running while the
  // panel is still opening.
  if (platform::TickElapsed(now, NextIconTick) > kNextIconMs) {
    NextIconFrame = NextIconFrame == 0 ? 1 : 0;
    NextIconTick = now;
  }
  if (!TextShown) return;
  const TPoint at = GetScreenPos();
  const int64_t x = at.X + (int64_t{Width} - NextIconWidth) / 2;
  const int64_t y = int64_t{at.Y} + Height - NextIconHeight - 25;
  // Frame 1 starts one frame height down in the picture.
  DrawPicPiece(NextIcon, Bounds(0, NextIconFrame * NextIconHeight, NextIconWidth, NextIconHeight),
               ClampToInt32(x), ClampToInt32(y));
}

// The panel goes first, as the portrait and the icon lie on top of it.
void TSe_TalkMsgFormPlus::Draw() {
  TSe_ShortMsgPanel::Draw();
  if (TextShown && HasSpeaker()) DrawPortrait();
  DrawNextIcon();
}

// ---------------------------------------------------------------------------------------------
// The notice boxes

TRe_TalkMsgFormPlus_1::TRe_TalkMsgFormPlus_1() {
  ClearLines();
  FollowSpeakerBox = true;
}

TRe_TalkMsgFormPlus_2::TRe_TalkMsgFormPlus_2() {
  FullTop = kTalkMsgFormPlusScreenHeight / 2 - 50;
  FollowSpeakerBox = false;
}

// Lines are counted from 1 and slot 0 stays unused. A line added to a full box is dropped, so
// ShowMessage makes room first. Each line keeps its own start tick and can run out on its own.
void TRe_TalkMsgFormPlus_1::AddLine(int32_t DurationMs, const std::string& Text) {
  if (LineCount >= kMaxLines) return;
  ++LineCount;
  NoticeLine& line = NoticeLines[LineCount];
  line.DurationMs = DurationMs;
  line.Started = TalkMsgFormPlusTicks();
  // Never half a double-byte character at the cut.
  line.Text = std::string(CutBig5(Text, kMaxTextBytes));
}

void TRe_TalkMsgFormPlus_1::ClearLines() {
  LineCount = 0;
  NoticeLines.fill(NoticeLine{});
}

// Lays out the remaining lines again without restarting the message. SoundPlayed is put back after
// the parsing, so a sound in the text does not count as new just because another line went away.
void TRe_TalkMsgFormPlus_1::RewrapHeldLines() {
  if (LineCount == 0) {
    Lines.clear();
    LinePlaces.clear();
    return;
  }
  std::string joined;
  for (int i = 1; i <= LineCount; ++i) {
    if (i > 1) joined += '\r';
    joined += NoticeLines[static_cast<size_t>(i)].Text;
  }
  const bool played = SoundPlayed;
  ParseMarkup(joined);
  SoundPlayed = played;
  WrapText(joined, false);
}

void TRe_TalkMsgFormPlus_1::DeleteLine(int N) {
  if (LineCount == 0) return;
  if (N == 0) N = 1;
  if (N < 1 || N > LineCount) return;
  for (int i = N; i < LineCount; ++i) {
    NoticeLines[static_cast<size_t>(i)] = std::move(NoticeLines[static_cast<size_t>(i + 1)]);
  }
  NoticeLines[LineCount] = NoticeLine{};
  --LineCount;
  RewrapHeldLines();
}

void TRe_TalkMsgFormPlus_1::ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal,
                                        bool Indent) {
  // Line breaks: a carriage return that ends the text is none.
  std::vector<std::string> parts;
  // Splits at carriage returns: "a\rb" gives two parts. Text without a break gives one part, and
  // an empty text one empty part.
  size_t from = 0;
  for (size_t at = Text.find('\r'); at != std::string::npos && at + 1 < Text.size();
       at = Text.find('\r', from)) {
    parts.push_back(Text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(Text.substr(from));
  const size_t breaks = parts.size() - 1;
  // A text of several lines replaces what is on show, while a single line joins the held ones and
  // pushes out the oldest when the box is full.
  if (breaks >= 1) {
    while (LineCount > 0) DeleteLine(0);
  }
  if (LineCount == kMaxLines) DeleteLine(0);
  const size_t first = breaks <= kMaxLines ? 1 : breaks - 4;
  for (size_t i = first; i <= parts.size(); ++i) AddLine(DurationMs, parts[i - 1]);
  std::string joined;
  for (int i = 1; i <= LineCount; ++i) {
    if (i > 1) joined += '\r';
    joined += NoticeLines[static_cast<size_t>(i)].Text;
  }
  // The base receives all held lines as one text with the new duration, so the box as a whole
  // lasts as long as the latest notice asks.
  TSe_TalkMsgFormPlus::ShowMessage(joined, DurationMs, AModal, Indent);
}

void TRe_TalkMsgFormPlus_1::Render(TSe_HInputDevice& Input) {
  try {
    // Follows the visible talk box every frame, 10 pixels below it, because that box changes
    // height while it opens. Both tops are set, so the notice moves at once.
    if (FollowSpeakerBox && Visible && Se_TalkMsgFormPlus != nullptr &&
        Se_TalkMsgFormPlus->Visible) {
      FullTop = ClampToInt32(int64_t{Se_TalkMsgFormPlus->Top} + Se_TalkMsgFormPlus->Height + 10);
      Top = FullTop;
    }
    // Once the message has ended, the old lines go too; otherwise the next single notice would
    // bring them back.
    if (!Lasting && LineCount > 0) ClearLines();
    // A single line needs no check of its own, since the box's duration ends it together with the
    // panel.
    if (LineCount >= 2) {
      const uint32_t now = TalkMsgFormPlusTicks();
      for (int i = 1; i <= LineCount; ++i) {
        const NoticeLine& line = NoticeLines[static_cast<size_t>(i)];
        // Tested before the cast, because a negative duration would turn into a huge unsigned one
        // and never run out. Zero or less removes the line at the first check.
        if (line.DurationMs < 0 ||
            platform::TickElapsed(now, line.Started) >= static_cast<uint32_t>(line.DurationMs)) {
          DeleteLine(i);
          // DeleteLine has moved the entries and laid out the text again, so the loop stops;
          // another expired line goes in the next frame.
          break;
        }
      }
    }
    TSe_TalkMsgFormPlus::Render(Input);
  } catch (...) {  // a notice never stops the frame
    LogCaughtException("TRe_TalkMsgFormPlus_1.Render");
  }
}

// ---------------------------------------------------------------------------------------------
// The maid's box and the area-answer prompt

void THL_TalkMsgFormPlus_1::Draw() {
  TSe_TalkMsgFormPlus::Draw();
  // SetTextShown may have revealed the button, so it is hidden again on each draw. OnClose stays
  // set and CloseByEsc can still answer with it.
  if (this == HL_TalkMsgFormPlus_1) CloseButton->SetVisible(false);
}

// Resets the countdown, so a caller sets its number after Show and not before.
void THL_TalkMsgFormPlus_2::Show() {
  TSe_TalkMsgFormPlus::Show();
  Countdown = -1;
  if (this == HL_TalkMsgFormPlus_2) {
    FullTop = 10;
    // Comes off the height left by Measure, 141 becoming 130, and comes off again on each Show, so
    // the panel needs measuring anew before the next one.
    FullHeight -= 11;
  }
}

void THL_TalkMsgFormPlus_2::Draw() {
  TSe_TalkMsgFormPlus::Draw();
  // A negative countdown draws no number; 0 is still drawn.
  if (Countdown >= 0) {
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      const TPoint at = GetScreenPos();
      DrawNumberByName(*surface, at.X + Width / 2, at.Y + FullHeight - 33, Countdown,
                       "Num_White5_1", kCountdownStyle, true, false);
    }
  }
  if (this == HL_TalkMsgFormPlus_2) CloseButton->SetVisible(false);
}

// ---------------------------------------------------------------------------------------------
// The shared instances

void ShowSystemNotice(const std::string& Text, int32_t DurationMs) {
  // A notice that comes before the loader has made the box is dropped without an error.
  if (Re_TalkMsgFormPlus_1 != nullptr)
    Re_TalkMsgFormPlus_1->ShowMessage(Text, DurationMs, false, false);
}

namespace {

// The client reset puts every window out of sight without its own Hide; a box hides through
// its own, so that a question up at a drop ends the dialogue mode and its modal hold, and the
// next screen's windows take clicks again.
void HideBoxesForReset() {
  std::vector<TSe_TalkMsgFormPlus*> boxes = {Re_TalkMsgFormPlus_1, Re_TalkMsgFormPlus_2,
                                             Se_TalkMsgFormPlus, HL_TalkMsgFormPlus_1,
                                             HL_TalkMsgFormPlus_2};
  for (TSe_TalkMsgFormPlus** global : kPlainBoxes) boxes.push_back(*global);
  for (TSe_TalkMsgFormPlus* box : boxes) {
    if (box == nullptr) continue;
    // Only the box that holds the modal panel gives it back, so another window's hold is not
    // released by accident.
    if (box->Handler != nullptr && box->Handler->ModalPanel == box)
      box->Handler->SetModalPanel(false, box);
    box->Hide();
  }
}

// Ownership goes to the caller through the returned pointer; the global only borrows the box and
// is emptied by its destructor. It is set after construction, so a constructor cannot rely on it.
template <class T>
TSe_Owned<> MakeBox(T*& Global, bool NotModal) {
  auto box = std::make_unique<T>();
  if (NotModal) box->SetModal(false);
  Global = box.get();
  return box;
}

}  // namespace

void InstallTalkBoxes() {
  // Every folder's notices: the system notice box and the mid-screen box.
  NoticeNeighbours.System = [](const std::string& Text, int32_t Ms) { ShowSystemNotice(Text, Ms); };
  NoticeNeighbours.Mid = [](const std::string& Text, int32_t Ms) {
    if (Re_TalkMsgFormPlus_2 != nullptr) Re_TalkMsgFormPlus_2->ShowMessage(Text, Ms, false, false);
  };
  NoticeNeighbours.HideSystem = [] {
    if (Re_TalkMsgFormPlus_1 != nullptr) Re_TalkMsgFormPlus_1->Hide();
  };
  // A figure is the speaker while a box draws its copy (a speaker in a vehicle is drawn
  // whole).
  FigureNeighbours.IsSpeaker = [](const THuman& Figure) {
    // Compares addresses, not ids: the figure must be the very preview object a box holds as its
    // portrait or twin.
    const TSe_TalkMsgFormPlus* const Boxes[] = {Se_TalkMsgFormPlus, HL_TalkMsgFormPlus_1,
                                                HL_TalkMsgFormPlus_2};
    for (const TSe_TalkMsgFormPlus* Box : Boxes) {
      if (Box != nullptr &&
          (Box->Portrait.Preview.get() == &Figure || Box->PortraitTwin.Preview.get() == &Figure))
        return true;
    }
    return false;
  };
  // The two notice boxes and the plain boxes are made non-modal; the talk boxes made below keep
  // the modal setting they were constructed with.
  SetLoaderMaker("TRe_TalkMsgFormPlus_1", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                         return MakeBox(Re_TalkMsgFormPlus_1, true);
                                                       },
                                                       {}});
  SetLoaderMaker(
      "TRe_TalkMsgFormPlus_2",
      TLoaderMaker{[](const TLoaderSlot&) { return MakeBox(Re_TalkMsgFormPlus_2, true); }, {}});
  SetLoaderMaker("TSe_TalkMsgFormPlus", TLoaderMaker{[](const TLoaderSlot& Slot) -> TSe_Owned<> {
                                                       // The first run of this class name fills the plain
                                                       // boxes by instance number, and a later one makes
                                                       // the main talk box. A number outside the table,
                                                       // also a negative one after the cast, makes no box.
                                                       if (Slot.Occurrence == 0) {
                                                         const size_t i =
                                                             static_cast<size_t>(Slot.Instance);
                                                         if (i >= std::size(kPlainBoxes))
                                                           return nullptr;
                                                         return MakeBox(*kPlainBoxes[i], true);
                                                       }
                                                       return MakeBox(Se_TalkMsgFormPlus, false);
                                                     },
                                                     {}});
  SetLoaderMaker(
      "THL_TalkMsgFormPlus_1",
      TLoaderMaker{[](const TLoaderSlot&) { return MakeBox(HL_TalkMsgFormPlus_1, false); }, {}});
  SetLoaderMaker(
      "THL_TalkMsgFormPlus_2",
      TLoaderMaker{[](const TLoaderSlot&) { return MakeBox(HL_TalkMsgFormPlus_2, false); }, {}});

  ResetSteps.Add(TResetStep::kWindows, HideBoxesForReset);
  // The skins are read on entering a scene and not on creation, because the file name needs the
  // character's id.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMessageSkins, [] {
    if (Se_TalkMsgFormPlus != nullptr) Se_TalkMsgFormPlus->LoadMsgSkin();
    if (HL_TalkMsgFormPlus_1 != nullptr) HL_TalkMsgFormPlus_1->LoadMsgSkin();
  });

  InstallTalkBoxNeighbours();
}

void InstallTalkBoxNeighbours() {
  TTalkBoxNeighbours& n = TalkBoxNeighbours;
  n.MessageSkinFile = [] {
    const int32_t id = PlayerLogin().CharacterId;
    // Character 42 gets "user\\42MsgSkin.txt". With id 0 nobody is logged in, and the empty name
    // makes MessageSkinPath refuse, so no file is read or written.
    return id == 0 ? std::string() : "user\\" + std::to_string(id) + "MsgSkin.txt";
  };
  n.VoicePackHas = [](int Pack, const std::string& Clip) {
    // Without odd.dat no voice plays at all.
    if (OddWmg == nullptr) return false;
    const TCY_WmgData* pack = Pack == 0 ? OddWmg : OddD01Wmg;
    return pack != nullptr && pack->HasFile(Clip);
  };
  n.PlayVoice = [](const std::string& Clip) { PlaySoundFile(Clip); };
  n.StopVoices = [] { StopVoices(); };
  n.NpcRecordByte = [](uint16_t NpcId, int Offset) -> uint8_t {
    // Index 0 means the id is not in the table. That, like an offset outside the record, answers
    // 0, which callers read as "not set".
    if (FNpc == nullptr || FNpc->IndexOfId(NpcId) == 0) return 0;
    const std::string record = FNpc->GetRecord(NpcId);
    return Offset >= 0 && static_cast<size_t>(Offset) < record.size()
               ? static_cast<uint8_t>(record[static_cast<size_t>(Offset)])
               : 0;
  };
  n.NpcPortraitWord = [](uint16_t NpcId) -> uint16_t {
    if (FNpc == nullptr || FNpc->IndexOfId(NpcId) == 0) return 0;
    const std::string record = FNpc->GetRecord(NpcId);
    if (record.size() < 90) return 0;
    // Low byte first: bytes 0x34 and 0x12 give 0x1234. The casts to unsigned keep a byte above 127
    // from spreading its sign over the upper half.
    return static_cast<uint16_t>(static_cast<uint8_t>(record[88]) | static_cast<uint8_t>(record[89])
                                                                        << 8);
  };
  n.RoleModelIndex = [](uint8_t BodyKind, uint8_t Look) { return RoleModelIndex(BodyKind, Look); };
  n.NpcVoiceNumber = [](uint16_t NpcId) { return NpcVoiceNumber(NpcId); };
  n.NpcVoiceSet = [](uint16_t NpcId) { return NpcVoiceSet(NpcId); };
  n.DrawFigure = DrawTalkFigure;
}
