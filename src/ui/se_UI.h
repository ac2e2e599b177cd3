#pragma once
// The game's own window toolkit: the widget base `TSe_GrBasic` and the window registry
// `TSe_UIHandler`. Widgets are drawn on the display's back buffer every frame and are not
// operating-system windows.
//
// Two rules for every class that derives from `TSe_GrBasic`:
// - Ownership. A widget owns its children and a registry owns its windows. A child widget is
//   made with `TSe_GrBasic::Create<T>(Owner, ...)` (the owner frees it), a top-level window
//   with `std::make_unique<T>(...)` handed to `TSe_UIHandler::AddForm`. A class that is made
//   through a base-class reference (a virtual constructor) gets a factory function instead.
// - Slot names. The virtual operations keep their names. A descendant's own, non-virtual
//   method that happens to share a slot's name (the fixed button's `Click` from code, for one)
//   gets a distinct C++ name, so that it neither overrides the slot by accident nor hides it.
//   Every target that links this library compiles with -Werror=suggest-override and
//   -Werror=overloaded-virtual, which turns either mistake into a build error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/kx_draw.h"

// Keyboard and mouse-button state of a display event.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;

// Widget events: handlers of the owner, called without the widget itself.
using TNotifyEvent = std::function<void()>;
using TTagEvent = std::function<void(int32_t Tag)>;

class TSe_HInputDevice;
class TSe_UIHandler;

class TSe_GrBasic {
 public:
  TSe_GrBasic();
  // Frees the children, from the last to the first.
  virtual ~TSe_GrBasic();
  TSe_GrBasic(const TSe_GrBasic&) = delete;
  TSe_GrBasic& operator=(const TSe_GrBasic&) = delete;

  // Makes a widget of class T as a child of Owner, which owns and later frees it.
  template <class T, class... Args>
  static T* Create(TSe_GrBasic& Owner, Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    Owner.AddChild(std::move(child));
    return raw;
  }

  // Virtual operations, in slot order.
  virtual void SetSize(int32_t AWidth, int32_t AHeight);
  virtual void SetTextColor(uint16_t Color);
  virtual void SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop, int32_t AWidth,
                          int32_t AHeight, bool UseSrc, int32_t ASrcX, int32_t ASrcY, int32_t ASrcW,
                          int32_t ASrcH);
  virtual void AddChild(std::unique_ptr<TSe_GrBasic> Child);
  virtual void Draw();
  virtual void Process();
  virtual void Render(TSe_HInputDevice& Input);
  virtual void DrawHint();
  virtual void Show();
  virtual void Hide();
  virtual void Click();
  virtual void DblClick();
  virtual void MouseUp(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUpOutside(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseDown(TShiftState Shift, int32_t X, int32_t Y);
  virtual void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y);
  virtual void RightMouseUpOutside(TShiftState Shift, int32_t X, int32_t Y);
  virtual void RightMouseDown(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMoveOutside(TShiftState Shift, int32_t X, int32_t Y);
  virtual void PointHook(TShiftState Shift, TPoint Point);
  virtual void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void PlainHook();
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual bool HitTest(int32_t X, int32_t Y);

  // Takes Child out of `Children` and hands it back (the caller frees it or adds it
  // elsewhere); empty when Child is not a child of this widget, which then stays as it was.
  std::unique_ptr<TSe_GrBasic> RemoveChild(TSe_GrBasic* Child);
  // Sets `Visible` without what Show and Hide of a window do.
  void SetVisible(bool Flag) { Visible = Flag; }
  void SetPosition(int32_t ALeft, int32_t ATop);
  void SetHint(const std::string& Text);
  TPoint GetParentOrigin() const;
  TPoint GetScreenPos() const;
  TRect GetScreenRect() const;
  TSe_GrBasic* GetRootWindow();
  const TSe_GrBasic* GetRootWindow() const;
  int32_t GetRight() const { return Left + Width; }
  int32_t GetBottom() const { return Top + Height; }
  int32_t GetCentreX() const;
  int32_t GetCentreY() const;
  // True when this widget is Ancestor or lies below it.
  bool IsWithin(const TSe_GrBasic* Ancestor) const;

  std::string Name = "Tse_GrBasic";
  TSe_GrBasic* Parent = nullptr;
  std::vector<std::unique_ptr<TSe_GrBasic>> Children;
  int32_t ChildCount = 0;
  bool Visible = true;
  bool Focused = false;
  bool Dragging = false;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t TextColor = 65535;
  uint16_t ShadowColor = 0;
  uint16_t InputColor = 0;
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t SrcW = 0;
  int32_t SrcH = 0;
  int32_t CaptionX = 0;
  int32_t CaptionY = 0;
  std::string Caption;
  int32_t PicIndex = -1;
  TNotifyEvent OnMouseUp;
  TNotifyEvent OnMouseDown;
  TNotifyEvent OnRightMouseUp;
  TNotifyEvent OnRightMouseDown;
  TTagEvent OnMouseUpTag;
  TTagEvent OnMouseDownTag;
  TTagEvent OnRightMouseUpTag;
  TTagEvent OnRightMouseDownTag;
  TTagEvent OnDblClickTag;
  TNotifyEvent OnWheelUp;
  TNotifyEvent OnWheelDown;
  bool PixelHit = true;
  bool HasHint = false;
  std::string Hint;
  int32_t Tag = 0;
  bool UseSrcRect = false;
  bool Hovered = false;
  bool StretchTo32 = false;

 protected:
  // Events fire only while the widget and its root window are both visible.
  bool CanFireEvents() const;
  void Fire(const TNotifyEvent& Event, const TTagEvent& TagEvent);
};

// The clickable widget: what the registry and the router read of it. Its drawing, press
// sounds and window activation on press come with the component classes.
class TSe_Component : public TSe_GrBasic {
 public:
  TSe_Component();

  virtual void SetActive(bool Flag);

  // Sets the registry on this component and every component below it.
  void SetHandler(TSe_UIHandler* AHandler);
  // True while a modal message panel is open and this component's window is another one.
  // A component that was never registered is not blocked.
  bool IsBlockedByModal() const;
  // The child that should take the keyboard focus, else the component itself.
  TSe_GrBasic* GetFocusChild();
  void SetCaptionText(const std::string& Text) { Caption = Text; }

  bool CanFocus = true;
  bool Enabled = true;
  bool ShowInModal = false;
  TSe_UIHandler* Handler = nullptr;
  int32_t FocusChildIndex = 0;
  bool EscClosable = true;
  int8_t CursorKind = 2;
  uint8_t PressSound = 0;
  bool RightReleaseSound = false;
  bool RightPressSound = false;
  bool SoundOnRelease = false;
  bool RightSoundOnRelease = false;
};

// The nine-slice skinned component; here with the fields the registry reads.
class TSe_panel : public TSe_Component {
 public:
  TSe_panel();

  int32_t IconHeight = 0;
  int32_t IconWidth = 0;
  int32_t IconSrcX = 0;
  int32_t IconSrcY = 0;
  int32_t BorderLeft = 6;
  int32_t BorderTop = 6;
  int32_t BorderRight = 6;
  int32_t BorderBottom = 6;
  uint8_t StateRow = 0;
  bool HoverStates = true;
  bool TopMost = false;
  int32_t IconIndex = -1;
};

// Top-level windows: created hidden, they activate themselves in the registry when shown,
// hidden or set active.
class TSe_Form : public TSe_panel {
 public:
  TSe_Form();
  void Show() override;
  void Hide() override;
  void SetActive(bool Flag) override;
};

class TSe_FixedForm : public TSe_Component {
 public:
  TSe_FixedForm();
  void Show() override;
  void Hide() override;
  void SetActive(bool Flag) override;

  bool StayOnTop = false;
};

// The widgets that the router treats by class; their behaviour comes with their own units.
// The scroll bar keeps getting the mouse while a press it took moves elsewhere.
class TSe_ScrollButton : public TSe_Component {};

// The single-line editor and the memo take typed characters, one byte at a time.
class TSe_Editor : public TSe_panel {
 public:
  TSe_Editor();
  virtual void CharInput(char Ch);
};

class TSe_Memo : public TSe_Component {
 public:
  TSe_Memo();
  virtual void CharInput(char Ch);
};

// What the registry needs of subsystems built above the toolkit. The owning subsystem fills
// in its entries; an empty class test answers false, which is right for a build without that
// subsystem, and an empty step does nothing.
struct TSe_UINeighbours {
  using ClassTest = std::function<bool(const TSe_GrBasic&)>;
  using Step = std::function<void(TSe_GrBasic* UnderMouse)>;

  // Windows that Esc never closes: the two button bars, the hot-key bar, the chat window
  // and the way-mark window.
  ClassTest IsEscExempt;
  ClassTest IsMiniMapForm;
  // The draw pass's steps after the hint, in order, given the object under the mouse (or
  // none): the item and tree pop-ups, the instance-mission list's hover flag, the
  // lost-property pop-up, and the cursor kind.
  Step PopupInfo;
  Step MissionListHover;
  Step LostPropertyInfo;
  Step UpdateCursor;
  // The main form's memory mode: 0 full, 1 half, 2 short.
  std::function<int()> MemoryMode;
  // Plays a sound file named relative to the program folder.
  std::function<void(const std::string& FileName)> PlaySoundFile;
};

class TSe_UIHandler {
 public:
  explicit TSe_UIHandler(TSe_HInputDevice& AInputDevice);
  ~TSe_UIHandler();
  TSe_UIHandler(const TSe_UIHandler&) = delete;
  TSe_UIHandler& operator=(const TSe_UIHandler&) = delete;

  // Registers Window on top of the z-order and takes it over.
  TSe_GrBasic* AddForm(std::unique_ptr<TSe_GrBasic> Window);
  // Unregisters Window and hands it back; empty when Window is not registered.
  std::unique_ptr<TSe_GrBasic> RemoveForm(TSe_GrBasic* Window);
  void Activate(TSe_GrBasic* Window, bool Flag);
  void SetModalPanel(bool Flag, TSe_GrBasic* Panel);
  void SetModalMode(bool Flag) { ModalMode = Flag; }
  void SetPopupActive(bool Flag);
  void ProcessAll();
  void DrawAll();
  void HideAll();
  void SetTextColorAll(uint16_t Color);
  void CloseTopWindow();
  void MoveForm(TSe_GrBasic* Window, int32_t NewIndex);
  void FreeAll();

  bool IsRegistered(const TSe_GrBasic* Window) const;

  std::vector<TSe_GrBasic*> Forms;
  std::vector<TSe_GrBasic*> CreationList;
  int32_t FormCount = 0;
  TSe_GrBasic* ModalPanel = nullptr;
  TSe_GrBasic* ActiveForm = nullptr;
  bool ModalMode = false;
  TSe_HInputDevice& InputDevice;
  bool PopupActive = false;
  uint16_t FormTextColor = 0;
  TSe_UINeighbours Neighbours;

 private:
  std::vector<std::unique_ptr<TSe_GrBasic>> owned_;
};
