#pragma once
// The program's own message dialog: a question with a text, a typed icon and a row of
// buttons with Traditional Chinese captions, shown modally, answered with the modal result
// of the button pressed. Its layout is a pure function of the font's average character size
// and a text measure (the text wraps at half the screen's width).
//
// Where it is shown:
// - in a window, the client draws it over its frames with the bitmap font (the shell says
//   when it can, `TNewDialogShell`), and the call runs a nested loop of the shell's message
//   loop until it is answered: events and frames go on, and only the dialog takes input
//   (Enter, Esc, its buttons, its close box);
// - where the client cannot draw it, the question goes to the platform's one answerer of
//   modal questions (`platform::ShowModalForm`): windowed, the system's message box;
//   headless and in tests, an answerer that replies at once (unscripted, the default
//   button).
// Help is laid out but does nothing: there is no help system.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ordinary_form.h"
#include "support/seam.h"
#include "ui/Se_HInput.h"

enum TMsgDlgType : uint8_t {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4,
};

// Button kinds, in the order the dialog lays them out.
enum TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
};
inline constexpr int kMsgDlgBtnCount = 11;

// A set of button kinds: bit n for kind n (OK and Cancel are 12).
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn Kind) {
  return static_cast<TMsgDlgButtons>(1u << Kind);
}

// Modal results.
inline constexpr int32_t mrNone = 0;
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrAbort = 3;
inline constexpr int32_t mrRetry = 4;
inline constexpr int32_t mrIgnore = 5;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;
inline constexpr int32_t mrAll = 8;
inline constexpr int32_t mrNoToAll = 9;
inline constexpr int32_t mrYesToAll = 10;

struct TMsgDlgButtonInfo {
  std::string_view Name;
  std::string Caption;  // Big5
  int32_t ModalResult;
};
// By button kind.
const std::array<TMsgDlgButtonInfo, kMsgDlgBtnCount>& MsgDlgButtonTable();
// "Warning", "Error", "Information", "Confirm", or the application's title (Big5).
std::string MsgDlgTitle(TMsgDlgType DlgType);

// What the dialog measures its texts with.
struct TDialogFont {
  // The width of a text on one line.
  std::function<int32_t(std::string_view Text)> TextWidth;
  int32_t LineHeight = 16;
  int32_t ScreenWidth = 800;
  int32_t ScreenHeight = 600;
  // Per button kind, its caption's width + 8, measured the first time the kind is shown
  // (0 until then); it lasts as long as the font.
  std::array<int32_t, kMsgDlgBtnCount> WidthCache{};
};
// The bitmap font (8 pixels a byte, 16 a line on an 800 x 600 screen); lives for the run.
TDialogFont& BitmapDialogFont();

// The average character size: the width of the 52 letters A to Z and a to z divided by 52,
// and the line height.
TPoint GetAveCharSize(const TDialogFont& Font);

// The lines of Text word-wrapped at MaxWidth pixels: tabs expanded to stops of 8 average
// characters, a line break at CR, LF or CR LF, wrapping after a space or around a
// double-byte character; a word wider than the line is broken.
std::vector<std::string> WrapDialogText(std::string_view Text, int32_t MaxWidth,
                                        const TDialogFont& Font);

class TNewMessageForm final : public TSe_ModalInput {
 public:
  struct TButton {
    TMsgDlgBtn Kind = mbOK;
    std::string Name;
    std::string Caption;  // Big5
    int32_t ModalResult = mrNone;
    TRect Bounds;  // in the client area
  };

  // The drawn window's frame around the client area.
  static constexpr int32_t kBorder = 3;
  static constexpr int32_t kTitleHeight = 18;
  static constexpr int32_t kIconSize = 32;

  // An empty form.
  TNewMessageForm() = default;

  // Shows the form modally (drawn over the frames, or through the platform's answerer) and
  // answers its modal result: the button's, 2 when it was closed.
  int32_t ShowModal();
  // There is no help system: nothing happens.
  void HelpButtonClick() {}

  // The question as the platform's answerers take it (Help left out: it answers nothing).
  platform::OrdinaryForm AsQuestion() const;
  // The modal result of an answer of the platform's answerer.
  int32_t ResultOfAnswer(int Answer) const;

  // Screen rectangles of the drawn form.
  TPoint ClientOrigin() const;
  TRect ButtonRect(size_t Index) const;
  TRect CloseBoxRect() const;
  void Draw(const TDrawTarget& Target) const;

  // The drawn form's input.
  void ModalMouseDown(int Button, int32_t X, int32_t Y) override;
  void ModalMouseUp(int Button, int32_t X, int32_t Y) override;
  void ModalMouseMove(int32_t X, int32_t Y) override;
  void ModalKeyDown(uint16_t Key) override;
  // A button's click: its modal result, or the help for Help.
  void Press(size_t Index);

  std::string Caption;  // Big5
  TMsgDlgType DlgType = mtCustom;
  // The whole form on the screen, and its client area's size.
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  // The icon "Image" (none for the custom type) and the label "Message", in the client area.
  bool HasIcon = false;
  TRect ImageBounds;
  std::string Message;
  TRect MessageBounds;
  std::vector<std::string> MessageLines;
  int32_t LineHeight = 16;
  std::vector<TButton> Buttons;
  // Indexes into Buttons; -1 when there is none.
  int32_t DefaultButton = -1;
  int32_t CancelButton = -1;
  int32_t HelpContext = 0;
  std::string HelpFile;
  int32_t ModalResult = mrNone;

 private:
  int32_t pressedButton_ = -1;
  bool closePressed_ = false;
  TPoint mouse_;
};

// Builds the form of a question: sizes from the font's average character, the text wrapped
// at half the screen's width, the buttons of the set in kind order, centred on the screen.
std::unique_ptr<TNewMessageForm> CreateNewMessageDialog(const std::string& Msg, TMsgDlgType DlgType,
                                                        TMsgDlgButtons Buttons,
                                                        TDialogFont& Font = BitmapDialogFont());
// NewMessageDlgPosHelp centred, without a help file.
int32_t NewMessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int32_t HelpCtx);
// Shows the question with its left edge at X when X >= 0 and its top at Y when Y >= 0
// (centred when both are negative) and answers the modal result.
int32_t NewMessageDlgPosHelp(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                             int32_t HelpCtx, int32_t X, int32_t Y, const std::string& HelpFile);

// What the shell gives the drawn dialog: whether it can draw over its frames now (a window
// that can draw, outside a frame, once the loader has finished), and one step of its
// message loop (events, sockets, a frame when one is due), false once the program is
// closing. Without both the question goes to the platform's answerer.
struct TNewDialogShell {
  TSeam<bool()> CanDraw;
  TSeam<bool()> Step;
};
// Installs the shell's part; answers the one installed before.
TNewDialogShell SetNewDialogShell(TNewDialogShell Shell);
const TNewDialogShell& CurrentNewDialogShell();

// Draws the dialogs open over the frame, the last opened on top (the frame step calls it
// before the frame is shown).
void DrawMessageForms(const TDrawTarget& Target);
