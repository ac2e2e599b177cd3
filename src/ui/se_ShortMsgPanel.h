#pragma once
// The message panel `TSe_ShortMsgPanel`: the skinned panel through which the game shows a
// short notice, a line of dialogue or a question. The text is cut into lines of at most
// `LineWidth` character cells, may carry a small mark-up (colours, bold, a sound, the
// player's name, forced breaks, the castle holder's name, the speaker's face), shows chat
// emoticons as little animated pictures, opens and closes with a short size animation on the
// frame stamp, may close itself after a time, and may be modal (the registry's modal panel,
// which blocks every other window and holds the focus).
//
// Mark-up positions are 32-bit and count the message's characters from 1 once the tags are
// gone, not counting line breaks: the four spaces an indented continuation line starts with
// and the breaks #E inserts have no position, so every span stays on its own characters
// wherever the wrapping puts them. #N, #E and #G move later spans by what they inserted.
//
// The message boxes of the main screen derive from this panel: they choose their skin and
// layout in `ChooseTalkBoxLayout` and may draw the default text dark (`DarkText`).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_UI.h"

struct TTextStyle;

// Kinds of the mark-up's spans (0: the slot is free).
enum : uint8_t {
  kSpanBold = 1,
  kSpanRed = 2,
  kSpanSound = 3,
  kSpanPiece = 4,
  kSpanName = 5,
  kSpanBreak = 6,
  kSpanFace1 = 7,
  kSpanFace2 = 8,
  kSpanFace3 = 9,
  kSpanCastle = 11,
  kSpanWhite = 12,
};

struct TMsgSpan {
  uint8_t Kind = 0;
  int32_t SpanStart = 0;  // the first character inside
  int32_t SpanEnd = 0;    // one past the last character inside
  std::string SoundName;
};

// Where a line of `Lines` lies in the message: the position of its first own character, and
// how many inserted indent spaces come before it.
struct TMsgLinePlace {
  int32_t Start = 1;
  int32_t Indent = 0;
};

class TSe_ShortMsgPanel : public TSe_panel {
 public:
  // Slots 1 to 10 of `Spans` hold spans; slot 0 is never used. A message's eleventh tag pair
  // and any after it stay in the text as they stand.
  static constexpr int kSpanSlots = 10;
  static constexpr uint16_t kYellow = 0xFFE0;
  static constexpr uint16_t kRed = 0xF800;
  static constexpr uint16_t kWhite = 0xFFFF;
  static constexpr uint16_t kDarkText = 2113;
  // What #G shows when no organisation holds the castle: it replaces the whole message.
  static const std::string kNoCastleHolder;

  // Hidden, top-most, named "ShortMsgPanel" at (400, 100); 40 cells a line, 15 pixels a
  // line and 3 between lines, 4 animation steps each way, 1 ms a step, mode 1.
  TSe_ShortMsgPanel();

  // Virtual operations added, in slot order.
  // The full size and the step sizes from `Lines`; centred across 800 pixels unless
  // `FixedPosition`.
  virtual void Measure();
  virtual void SetTextShown(bool Flag);
  // Shows Text (mark-up and emoticon codes allowed) for DurationMs milliseconds after the
  // panel has opened (0 or less: until a click), modal or not; with Indent continuation lines
  // start with four spaces.
  virtual void ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal, bool Indent);
  virtual void ShowMessageThen(const std::string& Text, int32_t DurationMs, TNotifyEvent AOnClose,
                               bool AModal, bool Indent);

  // Stores the full size only; the visible size is the animation's.
  void SetSize(int32_t AWidth, int32_t AHeight) override;
  // The skin and the full rectangle; the visible one is left to the animation.
  void SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop, int32_t AWidth,
                  int32_t AHeight, bool UseSrc, int32_t ASrcX, int32_t ASrcY, int32_t ASrcW,
                  int32_t ASrcH) override;
  // The skin borders and the text margins alike.
  void SetBorders(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override;
  // The skin, the emoticon frame count, and the text once the panel is open.
  void Draw() override;
  // The opening or closing animation step of the mode.
  void Process() override;
  // The time-out, the modal panel's hold on the mouse and the focus, the top limit, then the
  // panel's render.
  void Render(TSe_HInputDevice& Input) override;
  void Show() override;
  void Hide() override;
  // A left release ends the message, then `OnPanelClick`; a left press calls
  // `OnPanelPress`; any key calls `OnPanelClick`. No widget events, sounds or activation.
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Esc closes the message as its end does (`Close`): the modal state ends and whoever waits
  // for the message to close is told.
  bool CloseByEsc() override;

  void SetMargins(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  void SetAnimationMode(uint8_t Mode) { AnimationMode = Mode; }
  // Ends the message at once: hidden (leaving the modal state when modal), then `OnClose`
  // once. A handler that shows the next message with a handler of its own keeps that one.
  void Close();
  void ShowModal();
  void EndModal();

  // Takes the tags out of Text and fills `Spans`; inserts the player's name, the breaks and
  // the castle holder's name.
  void ParseMarkup(std::string& Text);
  // Cuts Text into `Lines` (an empty Text keeps them), then measures.
  void WrapText(const std::string& Text, bool Indent);
  // How many bytes of Text the next line takes at N cells: never half a double-byte
  // character or an emoticon code, preferably right after a space; 0 when N is not above 0.
  static int32_t WrapCutLength(std::string_view Text, int32_t N);

  void AnimateOpen();
  void AnimateClose();
  void AnimateOpenLines();
  void AnimateCloseLines();

  // Times are frame stamps in milliseconds.
  double OpenStamp = 0;
  double Duration = 0;
  double AnimStart = 0;
  double StepStamp = 0;
  double StepInterval = 1.0;
  std::vector<std::string> Lines;
  std::vector<TMsgLinePlace> LinePlaces;
  TNotifyEvent OnPanelClick;
  TNotifyEvent OnPanelPress;
  TNotifyEvent OnClose;
  int32_t WidthStep = 0;
  int32_t HeightStep = 0;
  int32_t WidthSteps = 4;
  int32_t HeightSteps = 4;
  bool Timed = false;
  bool FixedPosition = false;
  bool TextShown = false;
  int32_t FullHeight = 0;
  int32_t FullWidth = 0;
  int32_t FullTop = 0;
  int32_t FullLeft = 0;
  int32_t HeightStepSize = 0;
  int32_t WidthStepSize = 0;
  bool Lasting = false;
  bool Modal = false;
  uint8_t AnimationMode = 1;
  int32_t LongestLine = 0;
  int32_t MarginLeft = 0;
  int32_t MarginTop = 0;
  int32_t MarginRight = 0;
  int32_t MarginBottom = 0;
  std::array<TMsgSpan, kSpanSlots + 1> Spans{};
  bool SoundPlayed = false;
  int32_t LineWidth = 40;
  int32_t LineHeight = 15;
  TSe_WidgetRef<> FocusBeforeShow;
  int32_t LineSpacing = 3;
  bool WideSpeaker = false;
  bool TeamScene = false;
  bool RoleplayScene = false;
  int32_t FrameCounter = 0;
  int32_t EmoticonFrame = 0;
  uint8_t Face = 0;

 protected:
  // The talk boxes' own step of ShowMessage: their skin and layout, with ExtraTop the
  // pixels a running film moves them down. The plain panel has none.
  virtual void ChooseTalkBoxLayout(int32_t ExtraTop);
  // The talk boxes of some skins draw the default text near-black in the plain style.
  virtual bool DarkText() const { return false; }

 private:
  bool IsModalPanel() const;
  // Milliseconds from a stored stamp to the frame stamp, across the tick counter's wrap.
  static double Since(double Stamp);
  // Whole animation steps in Ms milliseconds, held to 0 .. INT32_MAX.
  int32_t StepsOf(double Ms) const;
  // AnimateOpen's width step (a), which the closing animation shares.
  void ApplyWidthStep();
  // The line-by-line mode's width at the current step, at the full height and place.
  void ApplyLineWidth();
  void CentreHeight(int64_t AHeight);
  void PlayMarkupSound();
  // A line of a marked-up message, in pieces cut where spans start and end.
  void DrawMarkedLine(const std::string& Line, const TMsgLinePlace& Place, int32_t X, int32_t Y);
  // Text with its emoticon codes drawn as pictures (from PicX) and shown as two spaces.
  void DrawWithEmoticons(std::string_view Text, int32_t PicX, int32_t TextX, int32_t Y,
                         const TTextStyle& Style);
  // One draw of the emoticon animation: every seventh flips the frame.
  void CountDraw();
};
