/*
 * Wraps toolkit widgets so that tests can check which operations reach them and in what order.
 * Widgets given the same log share one sequence, told apart by their ids. An entry is made before
 * the base class runs, so whatever the base calls in turn is logged after it. Some overrides only
 * log and leave the base behaviour out.
 */
#pragma once
// Widgets for the toolkit tests that write every operation the router or registry calls on
// them into one shared log, as "<name>.<operation>".
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

namespace ui_test {

using Log = std::vector<std::string>;

template <class Base>
class Recording : public Base {
 public:
  // The log is kept by reference and must outlive the widget; the base is default-constructed.
  Recording(Log& log, std::string id) : log_(log), id_(std::move(id)) {}

  void Note(const std::string& what) { log_.push_back(id_ + "." + what); }

  void Process() override {
    if (!quietFrames) Note("Process");
    Base::Process();
  }
  void Render(TSe_HInputDevice& input) override {
    if (!quietFrames) Note("Render");
    // Thrown after the entry and before the base draws, so the log still shows the failed call
    // unless quietFrames is set.
    if (throwOnRender) throw std::runtime_error("render failed");
    Base::Render(input);
  }
  void Hide() override {
    Note("Hide");
    Base::Hide();
  }
  // Not passed on: the base's own click handling does not run.
  void Click() override { Note("Click"); }
  void DblClick() override {
    Note("DblClick");
    Base::DblClick();
  }
  void MouseUp(TShiftState s, int32_t x, int32_t y) override {
    Note("MouseUp");
    Base::MouseUp(s, x, y);
  }
  void MouseUpOutside(TShiftState, int32_t, int32_t) override { Note("MouseUpOutside"); }
  void MouseDown(TShiftState s, int32_t x, int32_t y) override {
    Note("MouseDown");
    Base::MouseDown(s, x, y);
  }
  void RightMouseUp(TShiftState s, int32_t x, int32_t y) override {
    Note("RightMouseUp");
    Base::RightMouseUp(s, x, y);
  }
  void RightMouseUpOutside(TShiftState, int32_t, int32_t) override { Note("RightMouseUpOutside"); }
  void RightMouseDown(TShiftState s, int32_t x, int32_t y) override {
    Note("RightMouseDown");
    Base::RightMouseDown(s, x, y);
  }
  // Logs without calling the base; with throwOnMove set, the entry is there before the exception
  // leaves.
  void MouseMove(TShiftState, int32_t, int32_t) override {
    Note("MouseMove");
    if (throwOnMove) throw std::runtime_error("move failed");
  }
  void MouseMoveOutside(TShiftState, int32_t, int32_t) override { Note("MouseMoveOutside"); }
  void WheelDown(TShiftState s, TPoint p, bool& handled) override {
    Note("WheelDown");
    Base::WheelDown(s, p, handled);
  }
  void WheelUp(TShiftState s, TPoint p, bool& handled) override {
    Note("WheelUp");
    Base::WheelUp(s, p, handled);
  }
  // The key is logged as a decimal number and left unchanged for the caller; key 13 gives
  // "KeyDown:13".
  void KeyDown(uint16_t& key, TShiftState) override { Note("KeyDown:" + std::to_string(key)); }
  void KeyUp(uint16_t& key, TShiftState) override { Note("KeyUp:" + std::to_string(key)); }

  // Leaves the per-frame Process and Render calls out of the log.
  bool quietFrames = false;
  bool throwOnRender = false;
  bool throwOnMove = false;

 private:
  Log& log_;
  std::string id_;
};

// Components log their activation as well.
template <class Base>
class RecordingComponent : public Recording<Base> {
 public:
  using Recording<Base>::Recording;
  void SetActive(bool flag) override {
    // `this->` is needed because Note comes from a base that depends on the template parameter.
    this->Note(flag ? "SetActive(1)" : "SetActive(0)");
    Base::SetActive(flag);
  }
};

template <class Base>
class RecordingText : public RecordingComponent<Base> {
 public:
  using RecordingComponent<Base>::RecordingComponent;
  void CharInput(char ch) override {
    // The cast keeps bytes above 127 positive where char is signed: 0xE9 is logged as 233, not
    // -23. The base does not receive the character.
    this->Note("Char:" + std::to_string(static_cast<unsigned char>(ch)));
  }
};

using Widget = Recording<TSe_GrBasic>;
using Component = RecordingComponent<TSe_Component>;
using Panel = RecordingComponent<TSe_panel>;
using Form = RecordingComponent<TSe_Form>;
using FixedForm = RecordingComponent<TSe_FixedForm>;
using ScrollBar = RecordingComponent<TSe_ScrollButton>;
using Editor = RecordingText<TSe_Editor>;
using Memo = RecordingText<TSe_Memo>;

}  // namespace ui_test
