#pragma once
// The input router: hands the main form's mouse, wheel, key and character events to the
// widgets. It does not search for the widget under the mouse; the registry's draw pass writes
// it into `FStopObject`, so the input of a frame goes to what the last pass found. Every
// event runs in a `TSe_EventScope`, and the four references empty themselves when their
// widget is let go of, so a widget freed by an event is reached by nothing afterwards.
#include <cstdint>

#include "ui/se_UI.h"

// Mouse buttons as the display reports them.
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
constexpr int kMouseMiddle = 2;

// A modal dialog drawn over the frame (the program's own message dialog): while one is open,
// the router hands it every press, release, move and key press, and no event to the widgets.
class TSe_ModalInput {
 public:
  virtual ~TSe_ModalInput() = default;
  virtual void ModalMouseDown(int Button, int32_t X, int32_t Y) = 0;
  virtual void ModalMouseUp(int Button, int32_t X, int32_t Y) = 0;
  virtual void ModalMouseMove(int32_t X, int32_t Y) = 0;
  virtual void ModalKeyDown(uint16_t Key) = 0;
};

// The open dialog's input; none while no dialog is open.
extern TSe_ModalInput* ModalInput;

class TSe_HInputDevice {
 public:
  // True when a widget (or an open dialog) took the press. With Probe set no widget is called (the
  // focus still moves): the main form asks whether a press would land on a widget.
  bool MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y, bool Probe);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y);
  void Click();
  void DblClick();
  // The wheel goes to the focused component, not to the widget under the mouse.
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled);
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled);
  // One wheel step either way, as the display reports it; true when a widget took it.
  bool Wheel(bool Up, TShiftState Shift, TPoint MousePos);
  void KeyDown(uint16_t& Key, TShiftState Shift);
  void KeyUp(uint16_t& Key, TShiftState Shift);
  // One byte of typed text (the character message's code; its low byte is used). A
  // double-byte character arrives as two calls, lead byte first.
  void CharInput(uint32_t CharCode);
  void ClearStopObject() { FStopObject = nullptr; }
  void SetFocusObject(TSe_GrBasic* Widget);
  void SetMousePos(int32_t X, int32_t Y);
  TPoint GetMousePos() const { return {MouseX, MouseY}; }
  // Drops every reference to Window and to the widgets below it.
  void ForgetWindow(const TSe_GrBasic* Window);

  int32_t MouseX = 0;
  int32_t MouseY = 0;
  TSe_WidgetRef<> FStopObject;
  TSe_WidgetRef<> DragObject;
  TSe_WidgetRef<> FFocusedObject;
  TSe_WidgetRef<> FStayObject;
};
