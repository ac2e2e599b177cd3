#pragma once
// The game's own window toolkit: the widget base `TSe_GrBasic` and the window registry
// `TSe_UIHandler`. Widgets are drawn on the display's back buffer every frame and are not
// operating-system windows.
//
// Rules for every class that derives from `TSe_GrBasic`:
// - Ownership. A widget owns its children and a registry owns its windows. A child widget is
//   made with `TSe_GrBasic::Create<T>(Owner, ...)` (the owner frees it), a top-level window
//   with `std::make_unique<T>(...)` handed to `TSe_UIHandler::AddForm`. A class that is made
//   through a base-class reference (a virtual constructor) gets a factory function instead.
// - Set-up that needs the owner. A constructor runs before the widget has a parent; what
//   depends on the parent or on the registry goes into `Attached`, which runs once the widget
//   has both (a child added to a registered window belongs to that registry at once).
// - Removal. `FreeChild` and `TSe_UIHandler::FreeForm` take a widget or window out and free
//   it; `RemoveChild` and `RemoveForm` hand back the owner (`TSe_Owned`) for moving it
//   elsewhere. Either may be called from the widget's own handlers: while an event, a frame
//   step or a draw pass is under way (`TSe_EventScope`), a widget that is let go of stays in
//   memory until that has returned, and nothing of the toolkit reaches it any more.
// - References. Code that keeps a widget it does not own keeps a `TSe_WidgetRef`, which
//   empties itself when the widget is let go of; the router and the registry do the same.
// - Class questions. What the router and the registry ask of a widget's class (Esc
//   exemptions, the mini-map window, the drag item, ground press targets) are virtual traits
//   that answer false; the class that is one overrides its trait.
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

class TSe_GrBasic;
class TSe_HInputDevice;
class TSe_UIHandler;
class TSe_WidgetRefBase;

// Frees a widget at once, or keeps it until the outermost event scope has ended when one is
// under way. Either way the router, the registry and every `TSe_WidgetRef` let go of the
// widget and everything below it at once.
struct TSe_WidgetDeleter {
  TSe_WidgetDeleter() = default;
  // So that a `std::unique_ptr` of any widget class hands its widget over.
  template <class U>
  TSe_WidgetDeleter(const std::default_delete<U>&) {}
  void operator()(TSe_GrBasic* Widget) const;
};

// The owner of a widget that has no parent or registry (yet, or any more).
template <class T = TSe_GrBasic>
using TSe_Owned = std::unique_ptr<T, TSe_WidgetDeleter>;

// Marks an event, a frame step or a draw pass under way: widgets let go of meanwhile are
// freed when the outermost scope ends, so the handler that let go of its own widget (or
// window) returns through live memory. The router and the registry open one around every
// call into widgets; a loop that calls widgets from elsewhere opens its own.
class TSe_EventScope {
 public:
  TSe_EventScope();
  ~TSe_EventScope();
  TSe_EventScope(const TSe_EventScope&) = delete;
  TSe_EventScope& operator=(const TSe_EventScope&) = delete;
};

class TSe_GrBasic {
 public:
  TSe_GrBasic();
  // Frees the children, from the last to the first.
  virtual ~TSe_GrBasic();
  TSe_GrBasic(const TSe_GrBasic&) = delete;
  TSe_GrBasic& operator=(const TSe_GrBasic&) = delete;

  // Makes a widget of class T as a child of Owner, which owns and later frees it. T's
  // constructor runs first, then the widget is added (and its `Attached` runs).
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
  // Also sets Child's `Handler` (and its subtree's) to this widget's, then runs its `Attached`.
  virtual void AddChild(TSe_Owned<> Child);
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

  // Runs when the widget has just been added to a parent, with `Parent` and `Handler` set:
  // the place for set-up that needs the owner or the registry.
  virtual void Attached();
  // Class traits of the router: the item subsystem's drag item, which follows the mouse;
  // ground widgets whose own press operation runs on a left press (the stall sign, the home
  // pillar and the furniture utensil).
  virtual bool IsDragItem() const { return false; }
  virtual bool IsGroundPressTarget() const { return false; }

  // Takes Child out of `Children` and hands it back, out of any registry (the caller adds it
  // elsewhere, or lets it go, which frees it); empty when Child is not a child of this
  // widget, which then stays as it was.
  [[nodiscard]] TSe_Owned<> RemoveChild(TSe_GrBasic* Child);
  // Takes Child out and frees it (after the event under way); nothing when it is no child.
  void FreeChild(TSe_GrBasic* Child);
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
  // The source rectangle as the picture cache takes it.
  TRect GetSrcRect() const { return Bounds(SrcX, SrcY, SrcW, SrcH); }

  std::string Name = "Tse_GrBasic";
  TSe_GrBasic* Parent = nullptr;
  std::vector<TSe_Owned<>> Children;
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
  // The registry of this widget's window; none while the window is not registered. Kept on
  // every widget, so that a child added later joins the registry of its window.
  TSe_UIHandler* Handler = nullptr;

 protected:
  // Events fire only while the widget and its root window are both visible.
  bool CanFireEvents() const;
  void Fire(const TNotifyEvent& Event, const TTagEvent& TagEvent);

 private:
  friend class TSe_WidgetRefBase;
  friend struct TSe_WidgetDeleter;
  // Empties every `TSe_WidgetRef` to this widget.
  void DropReferences();

  // The references to this widget, linked through themselves.
  TSe_WidgetRefBase* refs_ = nullptr;
};

// A reference to a widget owned by someone else: empty once the widget is let go of (freed,
// or handed to `TSe_Owned`'s deleter), so it never leads to freed memory.
class TSe_WidgetRefBase {
 public:
  TSe_WidgetRefBase() = default;
  TSe_WidgetRefBase(const TSe_WidgetRefBase& Other) { Link(Other.target_); }
  TSe_WidgetRefBase& operator=(const TSe_WidgetRefBase& Other) {
    Link(Other.target_);
    return *this;
  }
  ~TSe_WidgetRefBase() { Link(nullptr); }

 protected:
  void Link(TSe_GrBasic* Widget);
  TSe_GrBasic* target_ = nullptr;

 private:
  friend class TSe_GrBasic;
  TSe_WidgetRefBase* prev_ = nullptr;
  TSe_WidgetRefBase* next_ = nullptr;
};

template <class T = TSe_GrBasic>
class TSe_WidgetRef : public TSe_WidgetRefBase {
 public:
  TSe_WidgetRef() = default;
  TSe_WidgetRef(T* Widget) { Link(Widget); }
  TSe_WidgetRef& operator=(T* Widget) {
    Link(Widget);
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
};

// The clickable widget: what the registry and the router read of it. Its drawing, press
// sounds and window activation on press come with the component classes.
class TSe_Component : public TSe_GrBasic {
 public:
  TSe_Component();

  virtual void SetActive(bool Flag);

  // Sets the registry on this component and every widget below it.
  void SetHandler(TSe_UIHandler* AHandler);
  // True while a modal message panel is open and this component's window is another one.
  // A component that was never registered is not blocked.
  bool IsBlockedByModal() const;
  // The child that should take the keyboard focus, else the component itself.
  TSe_GrBasic* GetFocusChild();
  void SetCaptionText(const std::string& Text) { Caption = Text; }
  // Class traits of the Esc rule: windows that Esc never closes (the two button bars, the
  // hot-key bar, the chat window and the way-mark window), and the mini-map window, where
  // Esc stops outside the short memory mode.
  virtual bool IsEscExempt() const { return false; }
  virtual bool IsMiniMapForm() const { return false; }

  bool CanFocus = true;
  bool Enabled = true;
  bool ShowInModal = false;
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
// in its entries; an empty step does nothing.
struct TSe_UINeighbours {
  using Step = std::function<void(TSe_GrBasic* UnderMouse)>;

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
  TSe_GrBasic* AddForm(TSe_Owned<> Window);
  // Unregisters Window and hands it back (letting it go frees it); empty when Window is not
  // registered. The router lets go of the window and of every widget on it.
  [[nodiscard]] TSe_Owned<> RemoveForm(TSe_GrBasic* Window);
  // Unregisters Window and frees it (after the event under way): a window that ends itself.
  void FreeForm(TSe_GrBasic* Window);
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
  TSe_WidgetRef<> ModalPanel;
  TSe_WidgetRef<> ActiveForm;
  bool ModalMode = false;
  TSe_HInputDevice& InputDevice;
  bool PopupActive = false;
  uint16_t FormTextColor = 0;
  TSe_UINeighbours Neighbours;

 private:
  std::vector<TSe_Owned<>> owned_;
};
