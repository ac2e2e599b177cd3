/*
 * Routes mouse events by FStopObject and keys, characters and wheel steps by FFocusedObject, which
 * a press sets to the widget under the mouse. A left press on a scroll button also sets
 * FStayObject, which goes on hearing moves and the release after the mouse has left it. An open
 * ModalInput is looked at before any widget is called, so that it takes the event or the event is
 * dropped. Handlers may free widgets or move the focus, so the references are tested again between
 * calls.
 */
#include "ui/Se_HInput.h"

#include <exception>

#include "support/guarded.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"

TSe_ModalInput* ModalInput = nullptr;

bool TSe_HInputDevice::MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y, bool Probe) {
  if (ModalInput != nullptr) {
    if (!Probe) ModalInput->ModalMouseDown(Button, X, Y);
    return true;
  }
  TSe_EventScope scope;
  // Every press that gets here moves the focus, even a probe or an unused button; over no widget
  // the focus becomes null and keys reach nothing.
  FFocusedObject = FStopObject;
  // Stays in memory for the whole press, even when its own call lets go of it.
  TSe_GrBasic* target = FStopObject;
  if (Button == kMouseLeft) {
    if (target == nullptr) return false;
    if (Probe) return true;
    // Set before the widget is called, so that a scroll button dragged off its own area still gets
    // the outside moves and the release.
    if (dynamic_cast<TSe_ScrollButton*>(target) != nullptr) FStayObject = target;
    if (target->IsGroundPressTarget()) {
      target->MouseDown(Shift, X, Y);
    } else if (auto* component = dynamic_cast<TSe_Component*>(target)) {
      component->SetActive(false);
      component->MouseDown(Shift, X, Y);
    }
    // A plain picture widget takes the press without being called.
    return true;
  }
  if (Button == kMouseRight) {
    if (target == nullptr) return false;
    if (!Probe) target->RightMouseDown(Shift, X, Y);
    return true;
  }
  return false;
}

void TSe_HInputDevice::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  // Kept even while a dialog is open, since widgets test this point when they are drawn.
  MouseX = X;
  MouseY = Y;
  if (ModalInput != nullptr) {
    ModalInput->ModalMouseMove(X, Y);
    return;
  }
  try {
    if (DragObject != nullptr && DragObject->IsDragItem() && DragObject->Dragging) {
      DragObject->MouseMove(Shift, X, Y);
    }
    if (FStopObject != nullptr) FStopObject->MouseMove(Shift, X, Y);
    if (FStayObject != nullptr && FStayObject != FStopObject) {
      FStayObject->MouseMoveOutside(Shift, X, Y);
      // An empty shift state means that nothing is held any more, which ends a stay whose release
      // never came to MouseUp.
      if (Shift == 0) FStayObject = nullptr;
    }
  } catch (const std::exception&) {
    // A widget's failure while following the mouse must not reach the main form.
    LogCaughtException("TSe_HInputDevice.MouseMove");
  }
}

void TSe_HInputDevice::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (ModalInput != nullptr) {
    ModalInput->ModalMouseUp(Button, X, Y);
    return;
  }
  TSe_EventScope scope;
  if (Button == kMouseLeft && DragObject != nullptr) DragObject->MouseUp(Shift, X, Y);
  // Tested only after the drag object's call, which may have let go of this widget or put another
  // in its place.
  if (FStopObject != nullptr) {
    if (Button == kMouseLeft) {
      FStopObject->MouseUp(Shift, X, Y);
    } else if (Button == kMouseRight) {
      FStopObject->RightMouseUp(Shift, X, Y);
    }
  }
  if (FStayObject != nullptr && FStayObject != FStopObject) {
    if (Button == kMouseLeft) {
      FStayObject->MouseUpOutside(Shift, X, Y);
    } else if (Button == kMouseRight) {
      FStayObject->RightMouseUpOutside(Shift, X, Y);
    }
  }
  // The release of any button ends the stay, not just that of the left one that began it.
  FStayObject = nullptr;
}

// Goes to the widget under the mouse, not to the focused one. A dialog has no click call, so
// clicks are dropped while one is open.
void TSe_HInputDevice::Click() {
  TSe_EventScope scope;
  if (ModalInput == nullptr && FStopObject != nullptr) FStopObject->Click();
}

void TSe_HInputDevice::DblClick() {
  TSe_EventScope scope;
  if (ModalInput == nullptr && FStopObject != nullptr) FStopObject->DblClick();
}

void TSe_HInputDevice::WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (ModalInput != nullptr) return;
  TSe_EventScope scope;
  // The cast gives null both without a focus and for a widget that is no component; Handled then
  // keeps the caller's value.
  if (auto* c = dynamic_cast<TSe_Component*>(FFocusedObject.get())) {
    c->WheelDown(Shift, MousePos, Handled);
  }
}

void TSe_HInputDevice::WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) {
  if (ModalInput != nullptr) return;
  TSe_EventScope scope;
  if (auto* c = dynamic_cast<TSe_Component*>(FFocusedObject.get())) {
    c->WheelUp(Shift, MousePos, Handled);
  }
}

void TSe_HInputDevice::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (ModalInput != nullptr) {
    // The dialog gets a copy of Key, while a widget gets the caller's own variable and may change
    // it.
    ModalInput->ModalKeyDown(Key);
    return;
  }
  TSe_EventScope scope;
  if (FFocusedObject != nullptr) FFocusedObject->KeyDown(Key, Shift);
}

void TSe_HInputDevice::KeyUp(uint16_t& Key, TShiftState Shift) {
  TSe_EventScope scope;
  if (ModalInput == nullptr && FFocusedObject != nullptr) FFocusedObject->KeyUp(Key, Shift);
}

void TSe_HInputDevice::CharInput(uint32_t CharCode) {
  if (ModalInput != nullptr) return;
  TSe_EventScope scope;
  const char ch = static_cast<char>(CharCode & 0xFF);
  if (auto* editor = dynamic_cast<TSe_Editor*>(FFocusedObject.get())) editor->CharInput(ch);
  // The editor may have moved the focus (Enter hands it on), so look again.
  if (auto* memo = dynamic_cast<TSe_Memo*>(FFocusedObject.get())) memo->CharInput(ch);
}

void TSe_HInputDevice::SetFocusObject(TSe_GrBasic* Widget) {
  // Set along with the focus, so that clicks go to the same widget until the next draw pass finds
  // the one under the mouse.
  FStopObject = Widget;
  FFocusedObject = Widget;
}

void TSe_HInputDevice::SetMousePos(int32_t X, int32_t Y) {
  MouseX = X;
  MouseY = Y;
}

void TSe_HInputDevice::ForgetWindow(const TSe_GrBasic* Window) {
  // Goes over pointers to the members, so that the router's own references are emptied and not
  // copies of them.
  for (TSe_WidgetRef<>* ref : {&FStopObject, &DragObject, &FFocusedObject, &FStayObject}) {
    if (*ref != nullptr && (*ref)->IsWithin(Window)) *ref = nullptr;
  }
}

bool TSe_HInputDevice::Wheel(bool Up, TShiftState Shift, TPoint MousePos) {
  // Starts false, so a step with a dialog open or without a focused component is reported as not
  // taken.
  bool handled = false;
  if (Up) {
    WheelUp(Shift, MousePos, handled);
  } else {
    WheelDown(Shift, MousePos, handled);
  }
  return handled;
}
