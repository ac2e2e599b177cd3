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
#include <string_view>
#include <vector>

#include "graphics/kx_draw.h"
#include "support/seam.h"
#include "ui/ui_frame.h"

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

class TSe_Component;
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
  // Whether a call into widgets is under way.
  static bool Active();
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
  virtual void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled);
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
  // Where the draw pass puts a window, asked of every window every frame (a virtual call
  // where a type test would walk the class tree): kTopMost after all the others only,
  // kStayOnTop in its place and once more over the others.
  enum class TDrawLayer : uint8_t { kInPlace, kTopMost, kStayOnTop };
  virtual TDrawLayer DrawLayer() const { return TDrawLayer::kInPlace; }
  // Whether the window is drawn while a modal panel is open.
  virtual bool DrawnInModal() const { return false; }
  // The widget as a component, or null: a virtual call for the steps of every frame, where
  // a type test would walk the class tree.
  virtual const TSe_Component* AsComponent() const { return nullptr; }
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
  // The class the loader made this window as (empty for one made elsewhere): the window
  // groups find their windows by it, as some windows carry a name of their own.
  std::string_view ClassName;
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
  // The single-line editor's text and caption colour, not TextColor. The default 0 is the
  // font's key colour and draws nothing: whoever makes an editor gives it its colour.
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
  // Renders the children from the last to the first (the first added ends on top).
  void RenderChildren(TSe_HInputDevice& Input);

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

// The clickable widget: the registry it belongs to, keyboard focus, the modal rule, Esc
// closing, its cursor kind, click sounds, and the activation of its window when pressed.
// Sounds go through the registry's `Neighbours.PlaySoundFile`; a component of no registry
// is silent.
class TSe_Component : public TSe_GrBasic {
 public:
  TSe_Component();

  virtual void SetActive(bool Flag);

  // Hit test, focus flag (kept while blocked by the modal panel), draw, then the children;
  // a child that raises ends the rendering of the rest. `Hovered` is not kept by components.
  void Render(TSe_HInputDevice& Input) override;
  // The base hint, except for the item image that the furniture stall window is holding.
  void DrawHint() override;
  // Left press: the events, then (while visible) the window comes to the top unless the
  // modal panel blocks it, and the press sound unless `PressSound` is 255 or the sound
  // waits for the release.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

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
  // What Esc does to this window when it is the topmost one Esc may close: hides it. True
  // when the window closed (the closing sound plays); false leaves it up, and Esc closes
  // nothing else.
  virtual bool CloseByEsc();

  bool DrawnInModal() const override { return ShowInModal; }
  const TSe_Component* AsComponent() const override { return this; }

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

  // The click sounds, under the program folder.
  static constexpr const char* kPressSoundFile = "sound\\wav0151.wav";
  static constexpr const char* kReleaseSoundFile = "sound\\wav0154.wav";

 protected:
  // Plays a sound through the registry's neighbours.
  void PlaySound(const char* FileName) const;
  // Brings the window of this component to the top (its `SetActive`), unless blocked.
  void ActivateRoot();
  // The children from the last to the first; one that raises ends the rest.
  void RenderChildrenGuarded(TSe_HInputDevice& Input);
  // The render pass's first steps: the hit test (the router's object under the mouse) and,
  // unless blocked, the focus flag.
  void HitAndFocus(TSe_HInputDevice& Input);
};

// Where the nine slices of a skin lie for one draw: borders, the panel's size and screen
// position, the top of the state row, the tile sizes and how many whole tiles fit.
struct TNineSlice {
  int32_t L = 0, T = 0, R = 0, B = 0;
  int32_t W = 0, H = 0;
  int32_t PX = 0, PY = 0;
  int32_t SX = 0, RY = 0, SW = 0, SH = 0;
  int32_t TW = 0, TH = 0;      // tile width and height; none when not above 0
  int32_t NX = 0, NY = 0;      // whole tiles across and down
  int32_t RemW = 0, RemH = 0;  // the cut tile's width and height (may be 0)
  bool Tiles() const { return TW > 0 && TH > 0; }
};

// The nine-slice skinned component: four corners, four tiled edges and a tiled centre cut
// from one picture, with the state rows (normal, hover, pressed) under each other, and an
// optional icon in the middle. Borders that leave no tile (`SrcW` - left - right or `SrcH`
// - top - bottom not above 0) draw the corners only, and the pixel hit finds nothing in the
// tiled bands.
class TSe_panel : public TSe_Component {
 public:
  TSe_panel();

  virtual void SetBorders(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  virtual void SetIcon(const std::string& PicName, int32_t ASrcX, int32_t ASrcY, int32_t AWidth,
                       int32_t AHeight);
  // Origin is the screen position of the panel's parent.
  virtual void DrawIcon(TPoint Origin);
  virtual void DrawCentre(TPoint Origin);

  void Draw() override;
  // The component's render, then the hover row: 1 under the mouse (a pressed 2 stays), 0
  // elsewhere or while blocked.
  void Render(TSe_HInputDevice& Input) override;
  // The point must lie in the panel and, with `PixelHit`, on an opaque skin pixel mapped
  // through the slices; a pixel-tested panel without a skin is never hit.
  bool HitTest(int32_t X, int32_t Y) override;
  TDrawLayer DrawLayer() const override {
    return TopMost ? TDrawLayer::kTopMost : TDrawLayer::kInPlace;
  }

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

 protected:
  // The skin row drawn: the panel's `StateRow`; buttons draw their `ButtonState`.
  virtual uint8_t SkinRow() const { return StateRow; }
  TNineSlice Slices(TPoint Origin) const;
  // The skin's four corners, then its top, bottom, left and right edges, all with the one
  // look-up of the picture.
  void DrawFrame(const TNineSlice& S) const;
  // The icon rectangle centred on the panel.
  void DrawIconRect(TPoint Origin, const TRect& Source) const;
};

// The text cell of a font size: 0: 8 x 15, 1: 10 x 19, 2: 12 x 24; other sizes keep the cell.
void CaptionCell(uint8_t Size, int32_t& CharWidth, int32_t& CharHeight);

// The skinned push button: three skin rows follow the mouse, the click fires on a release
// over the button that took the press, with a centred caption and a centred icon.
class TSe_Button : public TSe_panel {
 public:
  TSe_Button();

  void SetCaption(const std::string& Text);
  // Centres the caption cell on the button (a caption wider than the button starts left
  // of it).
  void CentreCaption();
  // 0: 8 x 15, 1: 10 x 19, 2: 12 x 24; other sizes keep the cell.
  void SetFontSize(uint8_t Size);
  void SetIconEx(const std::string& PicName, int32_t ASrcX, int32_t ASrcY, int32_t AWidth,
                 int32_t AHeight, bool StateRows);

  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void DrawIcon(TPoint Origin) override;
  // The centre tiles, then the caption.
  void DrawCentre(TPoint Origin) override;

  uint8_t ButtonState = 0;
  uint8_t FontSize = 0;
  bool PressedHere = false;
  bool IconStateRows = false;
  int32_t CharWidth = 8;
  int32_t CharHeight = 15;
  bool IconDown = false;
  bool StayDown = false;
  uint8_t TextStyle = 2;

 protected:
  uint8_t SkinRow() const override { return ButtonState; }
};

// The button drawn from one picture strip (a row per state), with an optional caption, an
// optional icon, a toggle mode and a frame animation. Unlike the skinned button, a disabled
// fixed button still fires its press events.
class TSe_FixedButton : public TSe_Component {
 public:
  TSe_FixedButton();

  void SetCaption(const std::string& Text);
  void CentreCaption();
  void SetFontSize(uint8_t Size);
  // 0 plain, 1 every click flips `Down`; other modes are ignored.
  void SetToggleMode(uint8_t Mode);
  // A click made by code: the pressed row and the click events, without sound or toggle,
  // while the window is visible and the button enabled. (Not the `Click` slot, which the
  // display's click event calls.)
  void ClickFromCode();
  // Frames of FrameWidth x FrameHeight under each other from (ASrcX, ASrcY) of the picture;
  // the loop runs from FirstFrame to LastFrame (0, or beyond the frame count: the first and
  // the last frame). A missing picture clears the animation. It does not start by itself.
  void SetAnimation(const std::string& PicName, int32_t ASrcX, int32_t ASrcY, int32_t FrameWidth,
                    int32_t FrameHeight, double IntervalMs, uint8_t FirstFrame, uint8_t LastFrame);
  void StartAnimation();
  void StopAnimation() { Animating = false; }
  void ClearAnimation();
  void DrawIcon(TPoint Origin);

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  uint8_t ButtonState = 0;
  int32_t IconHeight = 0;
  int32_t IconWidth = 0;
  int32_t IconSrcX = 0;
  int32_t IconSrcY = 0;
  uint8_t FontSize = 0;
  int32_t CharWidth = 8;
  int32_t CharHeight = 15;
  bool IconPressed = false;
  bool PressedHere = false;
  uint8_t ToggleMode = 0;
  bool Down = false;
  int32_t IconIndex = -1;
  bool StayDown = false;
  uint8_t TextStyle = 2;
  int32_t AnimPicIndex = -1;
  bool Animating = false;
  double AnimLastTime = 0;  // date-time
  uint8_t AnimFrame = 0;
  uint8_t AnimFrameCount = 0;
  int32_t AnimSrcX = 0;
  int32_t AnimSrcY = 0;
  int32_t AnimFrameWidth = 0;
  int32_t AnimFrameHeight = 0;
  double AnimInterval = 0;
  uint8_t AnimFirstFrame = 0;
  uint8_t AnimLastFrame = 0;
};

// What both kinds of top-level window share: created hidden and without owner, they
// activate themselves in the registry when shown, hidden, pressed or set active; a press on
// their own area (not on a child) drags them; they may show a title icon, and their hint
// only while the mouse is on the 24-pixel title strip.
template <class Base>
class TSe_WindowOf : public Base {
 public:
  TSe_WindowOf();

  void Show() override;
  void Hide() override;
  void SetActive(bool Flag) override;
  void DrawHint() override;
  // The whole title-icon picture 15 pixels right of and 7 below the window's corner.
  void DrawTitleIcon();

  int32_t GrabX = 0;
  int32_t GrabY = 0;
  bool Draggable = true;
  int32_t TitleIconIndex = -1;

 protected:
  // A press at the screen point (X, Y) starts a drag, unless the window is not draggable or
  // the modal panel blocks it.
  void StartDrag(int32_t X, int32_t Y);
  void EndDrag();
  // The end of a render pass: the title icon, then the end of a drag once the mouse is no
  // longer over the window's own area (on a child, for one).
  void FinishRender(TSe_HInputDevice& Input);
};

// Its members are made once, for the two windows, in se_UI.cpp.
extern template class TSe_WindowOf<TSe_panel>;
extern template class TSe_WindowOf<TSe_Component>;

// The skinned window: kept on the screen, docked at the bottom edge by the right button.
class TSe_Form : public TSe_WindowOf<TSe_panel> {
 public:
  TSe_Form();

  // The screen clamp, the panel's render, then the title icon and the drag's end.
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // Docks a window lying above the line 565 (its top border ending there), or raises a
  // docked one (its bottom on the line).
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  // Hides a visible window and shows a hidden one; in the scene 10701 it stays as it is and
  // the system notice says so.
  void ToggleVisible();

  bool Collapsed = false;
  bool Collapsible = true;

 private:
  void ClampToScreen();
};

// The unskinned window, whose own picture is its whole background; while dragged it is kept
// on the screen with its own limits.
class TSe_FixedForm : public TSe_WindowOf<TSe_Component> {
 public:
  TSe_FixedForm();

  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  void ToggleVisible();
  TDrawLayer DrawLayer() const override {
    return StayOnTop ? TDrawLayer::kStayOnTop : TDrawLayer::kInPlace;
  }

  bool StayOnTop = false;
  bool KeepOnScreen = true;

 private:
  void ClampWhileDragged();
};

// A value between 0 and a maximum shown as a bar growing in a track (the widget's own
// picture: an end piece at each end and a tiled middle); the bar comes from a second picture
// with a cap at each end, a tiled middle and three state versions. Made draggable it is a
// slider: a press and a move set the bar's length, the release sets the value and reports
// it. Its kind name stays "TSe_Component". A bar with no maximum, or no longer than its two
// caps, shows the track alone and never divides by zero.
class TSe_ProcessBar : public TSe_Component {
 public:
  TSe_ProcessBar();

  void SetBarPicture(const std::string& PicName, int32_t X, int32_t Y, int32_t AWidth,
                     int32_t AHeight);
  void SetEdgeSizes(int32_t ABarCap, int32_t ATrackEnd);
  // The value (not clamped: a value above the maximum makes the bar longer than the track).
  void SetPosition(int32_t AValue);
  // The widget's position, as for every widget.
  using TSe_GrBasic::SetPosition;
  // The maximum; the bar goes back to its shortest until the value is set again.
  void SetMax(int32_t AValue);
  void SetVertical(bool Flag);

  void Draw() override;
  // The object under the mouse when hit (leaving the bar ends a drag without a value), the
  // bar's state version, then the draw; children are not rendered.
  void Render(TSe_HInputDevice& Input) override;
  bool HitTest(int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  int32_t BarPicture = 0;
  bool Vertical = true;
  int32_t MaxValue = 0;
  int32_t Value = 0;
  int32_t BarRange = 0;
  int32_t TrackEnd = 0;
  int32_t BarCap = 0;
  int32_t BarLength = 0;
  int32_t BarSrcX = 0;
  int32_t BarSrcY = 0;
  int32_t BarSrcW = 0;
  int32_t BarSrcH = 0;
  bool SliderDragging = false;
  uint8_t BarState = 0;
  std::function<void(int32_t Value)> OnChange;
  bool Draggable = false;

 private:
  // The length along the bar: Height when vertical, else Width.
  int32_t Length() const { return Vertical ? Height : Width; }
  // Whether the bar can be drawn and the value and the length turned into each other.
  bool HasRange() const { return MaxValue > 0 && Length() - 2 * BarCap > 0; }
  // The bar's length from the mouse, at least its two caps, and the value it stands for.
  void FollowMouse(int32_t X, int32_t Y);
};

// The widgets that the router treats by class come with their own units: the scroll bar,
// which keeps getting the mouse while a press it took moves elsewhere (ui/se_ScrollButton.h),
// and the single-line editor and the memo, which take typed characters (ui/se_Editor.h,
// ui/se_Memo.h).

// A list row's icon picked up for dragging (a left press on a list box with `IconDrag`):
// what the item subsystem's one drag item takes over before it follows the mouse.
struct TSe_DragPickUp {
  TSe_GrBasic* Source = nullptr;  // the list
  int32_t Row = -1;
  int32_t Picture = -1;    // picture-cache index of the row's icon
  int32_t SourceSlot = 0;  // the row's extra text as a number
  TRect Bounds;            // the item's place and size on the screen
  TRect SourceRect;        // the part of the picture it shows
  TPoint Grab;             // where the mouse holds it, from its top-left corner
};

// What the toolkit needs of subsystems built above it. The owning subsystem fills in its
// entries; an empty entry does nothing, or answers false or 0.
struct TSe_UINeighbours {
  using Step = TSeam<void(TSe_GrBasic* UnderMouse)>;
  using Flag = TSeam<bool()>;
  using WidgetTest = TSeam<bool(const TSe_GrBasic* Widget)>;

  // The draw pass's steps after the hint, in order, given the object under the mouse (or
  // none): the item and tree pop-ups, the instance-mission list's hover flag, the
  // lost-property pop-up, and the cursor kind (the mouse objects' unit fills it in).
  Step PopupInfo;
  Step MissionListHover;
  Step LostPropertyInfo;
  Step UpdateCursor;
  // The main form's memory mode: 0 full, 1 half, 2 short.
  TSeam<int()> MemoryMode;
  // Plays a sound file named relative to the program folder.
  TSeam<void(const std::string& FileName)> PlaySoundFile;
  // The player's current scene (0 while there is no player).
  TSeam<uint16_t()> PlayerScene;
  // The item image that the furniture stall window is holding while it places it: it shows
  // no hint.
  WidgetTest IsStallHeldItem;
  // The item subsystem's drag item takes a list row's icon, attaches itself to the router's
  // `DragObject`, starts dragging and shows itself.
  TSeam<void(const TSe_DragPickUp& PickUp)> PickUpDragItem;
  // The main form's held-walk flag: the player follows the mouse without the button held.
  Flag HeldWalk;
  // The game-flow controller's in-game flag: the game screens run.
  Flag InGame;
  // The human manager's scene-ready flag: the current scene's figures are set up.
  Flag SceneReady;
  // A character preview figure (the character or the status window) is being turned.
  Flag PreviewTurning;
  // The cursor step's home rules: the widget is a furniture utensil that the player
  // occupies; the widget is a utensil that the figure of the home's owner (someone else
  // than the player) occupies.
  WidgetTest PlayerOccupiesUtensil;
  WidgetTest HomeOwnerOccupiesUtensil;

  // The message panel's: the local player's name (#N); the name of the organisation that
  // holds the castle (#G; empty while none does); the player is in a fight; the game-flow
  // controller's cut-scene mode; clearing the cut-scene player's role-play ground flag; the
  // widget is an item lying on the ground, which a message does not take as the focus to
  // give back.
  TSeam<std::string()> PlayerName;
  TSeam<std::string()> CastleHolder;
  Flag InFight;
  TSeam<uint8_t()> CutSceneMode;
  TSeam<void()> ClearRoleplayGround;
  WidgetTest IsGroundItem;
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
