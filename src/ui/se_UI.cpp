/*
 * Runs a tree of widgets on an 800-pixel-wide screen and a registry that keeps the windows in
 * z-order. On a drawing pass the registry renders its windows from bottom to top; a widget under
 * the mouse writes itself into FStopObject, so the one drawn last wins and receives the hint.
 * Mouse calls go to the widget's methods, which fire the stored handlers and then update press,
 * drag or toggle state. Parents own their children and the registry owns its windows. As a handler
 * may free the widget it was called from, deletion is put off while an event scope is open, and
 * weak references show whether the widget is still in use.
 */
#include "ui/se_UI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr int32_t kUIScreenWidth = 800;
constexpr uint32_t kHintFillColor = 0xF98B3D;  // Windows colour value
constexpr uint8_t kHintFillAlpha = 200;
constexpr uint32_t kHintFrameColor = 0x800000;  // Windows colour value

// Calls Visit on Widget and every widget below it.
template <class F>
void ForEachInTree(TSe_GrBasic& Widget, const F& Visit) {
  // The widget comes before its children. Visit must not add or remove siblings of the widget it
  // is given, because the parent's loop still holds iterators into that list.
  Visit(Widget);
  for (auto& child : Widget.Children) ForEachInTree(*child, Visit);
}

// Keeps the rule that a whole subtree shares one Handler, that of the window it hangs under. Null
// is passed when a subtree is detached.
void SetHandlerInTree(TSe_GrBasic& Widget, TSe_UIHandler* Handler) {
  ForEachInTree(Widget, [Handler](TSe_GrBasic& w) { w.Handler = Handler; });
}

// Event scopes under way, and the widgets let go of meanwhile. Main thread only.
int eventDepth = 0;

// Built on first use. The entries use the standard deleter and not TSe_WidgetDeleter, so emptying
// the list really deletes the widgets instead of retiring them again.
std::vector<std::unique_ptr<TSe_GrBasic>>& Retired() {
  static std::vector<std::unique_ptr<TSe_GrBasic>> retired;
  return retired;
}

}  // namespace

uint32_t FrameStamp = 0;

// ---------------------------------------------------------------------------------------------
// Lifetime

TSe_EventScope::TSe_EventScope() {
  ++eventDepth;
}

TSe_EventScope::~TSe_EventScope() {
  // Only the outermost scope frees. A nested one, such as the scope in Fire below the one in
  // MouseDown, must return here, since a method of a retired widget may still be running further
  // up the stack.
  if (--eventDepth > 0) return;
  // A widget freed here may let go of others in turn; they join the next round.
  while (!Retired().empty()) {
    // The batch is taken out first because a destructor run by clear() may reach Retired() again,
    // and a vector must not grow while it is being cleared. The depth is already 0 here, so
    // children of a retired widget are deleted at once and not queued.
    std::vector<std::unique_ptr<TSe_GrBasic>> batch;
    batch.swap(Retired());
    batch.clear();
  }
}

bool TSe_EventScope::Active() {
  return eventDepth > 0;
}

// Runs when an owning pointer lets go. Weak references to the whole subtree become null at once,
// even if the deletion has to wait, so a caller that tests its TSe_WidgetRef sees the release
// immediately while its own memory stays valid until the scope ends.
void TSe_WidgetDeleter::operator()(TSe_GrBasic* Widget) const {
  if (Widget == nullptr) return;
  ForEachInTree(*Widget, [](TSe_GrBasic& w) { w.DropReferences(); });
  if (eventDepth > 0) {
    Retired().emplace_back(Widget);
  } else {
    delete Widget;
  }
}

// Moves this reference from the list of its old target to the front of the new one's. The list is
// threaded through the references themselves and headed by the widget's refs_. With refs_ -> A ->
// B, unlinking A, which has no prev_, makes B the head and clears B's prev_. Null only unlinks.
void TSe_WidgetRefBase::Link(TSe_GrBasic* Widget) {
  if (Widget == target_) return;
  if (target_ != nullptr) {
    if (prev_ != nullptr) {
      prev_->next_ = next_;
    } else {
      target_->refs_ = next_;
    }
    if (next_ != nullptr) next_->prev_ = prev_;
    prev_ = nullptr;
    next_ = nullptr;
  }
  target_ = Widget;
  if (Widget == nullptr) return;
  next_ = Widget->refs_;
  if (next_ != nullptr) next_->prev_ = this;
  Widget->refs_ = this;
}

// Leaves each reference with a null target and no neighbours, so a later Link on it skips the
// unlinking part and never touches the dead widget.
void TSe_GrBasic::DropReferences() {
  while (refs_ != nullptr) {
    TSe_WidgetRefBase* ref = refs_;
    refs_ = ref->next_;
    ref->target_ = nullptr;
    ref->prev_ = nullptr;
    ref->next_ = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// TSe_GrBasic

TSe_GrBasic::TSe_GrBasic() = default;

TSe_GrBasic::~TSe_GrBasic() {
  // The deleter has normally done this already, but a reference may have been taken while the
  // widget waited in the retired list, and it must not outlive the object.
  DropReferences();
  while (!Children.empty()) {
    // Taken out of the list before it is destroyed, so that code run by the child's destructor
    // finds Children and ChildCount in agreement.
    TSe_Owned<> last = std::move(Children.back());
    Children.pop_back();
    ChildCount = static_cast<int32_t>(Children.size());
    // A child kept alive by an event under way must not reach its freed parent.
    last->Parent = nullptr;
    last.reset();
  }
}

void TSe_GrBasic::SetSize(int32_t AWidth, int32_t AHeight) {
  Width = AWidth;
  Height = AHeight;
}

void TSe_GrBasic::SetTextColor(uint16_t Color) {
  TextColor = Color;
}

void TSe_GrBasic::SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop,
                             int32_t AWidth, int32_t AHeight, bool UseSrc, int32_t ASrcX,
                             int32_t ASrcY, int32_t ASrcW, int32_t ASrcH) {
  // -1 stands for no picture, which Draw and HitTest check for. It is also the result when no
  // picture cache exists yet, so the cache has to be there before widgets are set up.
  PicIndex = CachePicDB != nullptr ? CachePicDB->GetPicIndex(PicName) : -1;
  Left = ALeft;
  Top = ATop;
  Width = AWidth;
  Height = AHeight;
  UseSrcRect = UseSrc;
  if (UseSrc) {
    SrcX = ASrcX;
    SrcY = ASrcY;
    SrcW = ASrcW;
    SrcH = ASrcH;
  } else {
    // Without a source rectangle the piece is the top left AWidth x AHeight of the picture. Panels
    // cut their slices from these fields whether or not UseSrcRect is set.
    SrcX = 0;
    SrcY = 0;
    SrcW = AWidth;
    SrcH = AHeight;
  }
}

void TSe_GrBasic::AddChild(TSe_Owned<> Child) {
  if (!Child) return;
  // The plain pointer is kept because Child is empty after the move. Parent, list and handler are
  // all set before Attached() runs, so an override can use them. Handler may still be null here;
  // AddForm passes it down the tree when the window is registered.
  TSe_GrBasic* child = Child.get();
  child->Parent = this;
  Children.push_back(std::move(Child));
  ChildCount = static_cast<int32_t>(Children.size());
  SetHandlerInTree(*child, Handler);
  child->Attached();
}

// Hands ownership back to the caller; dropping the result frees the widget, which is how FreeChild
// works. An unknown child gives an empty pointer and changes nothing. The detached subtree loses
// its handler, and with it sounds and the modal check.
TSe_Owned<> TSe_GrBasic::RemoveChild(TSe_GrBasic* Child) {
  auto it = std::find_if(Children.begin(), Children.end(),
                         [Child](const auto& entry) { return entry.get() == Child; });
  TSe_Owned<> removed;
  if (it != Children.end()) {
    removed = std::move(*it);
    Children.erase(it);
    removed->Parent = nullptr;
    SetHandlerInTree(*removed, nullptr);
  }
  ChildCount = static_cast<int32_t>(Children.size());
  return removed;
}

void TSe_GrBasic::FreeChild(TSe_GrBasic* Child) {
  RemoveChild(Child).reset();
}

void TSe_GrBasic::Attached() {}

void TSe_GrBasic::Draw() {
  if (PicIndex == -1 || CachePicDB == nullptr) return;
  const TPoint pos = GetScreenPos();
  const TRect src = GetSrcRect();
  // StretchTo32 comes first and fills a 32 x 32 cell whatever Width and Height say. Otherwise
  // UseSrcRect decides between a piece of the picture and the whole of it.
  if (StretchTo32) {
    CachePicDB->StretchDrawPic(PicIndex, {pos.X, pos.Y, pos.X + 32, pos.Y + 32}, 0, true, src);
  } else if (UseSrcRect) {
    CachePicDB->DrawPicRect(PicIndex, pos.X, pos.Y, src, true, 0);
  } else {
    CachePicDB->DrawPic(PicIndex, pos.X, pos.Y, true, 0);
  }
}

void TSe_GrBasic::Process() {}

void TSe_GrBasic::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  if (HitTest(Input.MouseX, Input.MouseY)) {
    // A later hit overwrites an earlier one, and children render after their parent, so what
    // remains at the end of the pass is the topmost widget under the mouse. Changing the drawing
    // order therefore also changes which widget is hit.
    Input.FStopObject = this;
    Hovered = true;
  } else {
    Hovered = false;
  }
  Focused = Input.FFocusedObject == this;
  Draw();
  RenderChildren(Input);
}

void TSe_GrBasic::RenderChildren(TSe_HInputDevice& Input) {
  // Last to first: the child added first is drawn last, on top, and is hit last. A child
  // may take siblings out while it renders, so the list is looked at afresh each time.
  for (size_t i = Children.size(); i-- > 0;) {
    if (i < Children.size()) Children[i]->Render(Input);
  }
}

void TSe_GrBasic::DrawHint() {
  if (!Visible || !HasHint || Hint.empty() || Name == "TRe_CompoundForm") return;
  const TPoint pos = GetScreenPos();
  TTextStyle style;
  style.Foreground = 65535;
  style.Background = 2113;
  style.Effect = kFontShadowed;
  // The box runs from 26 to 3 pixels above the widget. Its width is the text's plus 7.
  TRect box{pos.X - 1, pos.Y - 26, 0, 0};
  box.Right = box.Left + TextWidth(Hint, style) + 7;
  box.Bottom = box.Top + 23;
  int32_t dx = 0;
  if (box.Right > kUIScreenWidth) {
    // A box that reaches past 800 is moved until its right edge lies at 798. A box from 700 to 830
    // gets a dx of -32 and ends up from 668 to 798, and the text below is shifted by the same dx.
    dx = -(box.Right - 798);
    box.Left += dx;
    box.Right += dx;
    if (box.Left < 0) {
      dx = 2 - box.Left;
      box.Left += dx;
      box.Right += dx;
    }
  }
  int32_t dy = 0;
  if (box.Top < 0) {
    // No room above, so the hint goes below the widget's top edge. For a widget at y 10 the box
    // moves from -16..7 to 34..57, and the text starts at 38.
    dy = 50;
    box.Top += dy;
    box.Bottom += dy;
  }
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    AlphaFillRect(*surface, box, kHintFillColor, kHintFillAlpha);
    CanvasRectangle(*surface, UIDisplay.Pixel555, box, kHintFrameColor, 1, std::nullopt);
  }
  if (UIDisplay.BackSurface != nullptr) {
    // The box is measured on one line; the text itself breaks at 400 pixels.
    style.WrapWidth = 400;
    DrawText(*UIDisplay.BackSurface, pos.X + 2 + dx, pos.Y - 22 + dy, Hint, style);
  }
}

void TSe_GrBasic::Show() {
  Visible = true;
}

void TSe_GrBasic::Hide() {
  Visible = false;
}

void TSe_GrBasic::Click() {}

void TSe_GrBasic::DblClick() {
  Fire(nullptr, OnDblClickTag);
}

void TSe_GrBasic::MouseUp(TShiftState, int32_t, int32_t) {
  Fire(OnMouseUp, OnMouseUpTag);
}

void TSe_GrBasic::MouseUpOutside(TShiftState, int32_t, int32_t) {}

void TSe_GrBasic::MouseDown(TShiftState, int32_t, int32_t) {
  Fire(OnMouseDown, OnMouseDownTag);
}

void TSe_GrBasic::RightMouseUp(TShiftState, int32_t, int32_t) {
  Fire(OnRightMouseUp, OnRightMouseUpTag);
}

void TSe_GrBasic::RightMouseUpOutside(TShiftState, int32_t, int32_t) {}

void TSe_GrBasic::RightMouseDown(TShiftState, int32_t, int32_t) {
  Fire(OnRightMouseDown, OnRightMouseDownTag);
}

void TSe_GrBasic::MouseMove(TShiftState, int32_t, int32_t) {}

void TSe_GrBasic::MouseMoveOutside(TShiftState, int32_t, int32_t) {}

void TSe_GrBasic::WheelDown(TShiftState, TPoint, bool&) {
  Fire(OnWheelDown, nullptr);
}

void TSe_GrBasic::WheelUp(TShiftState, TPoint, bool&) {
  Fire(OnWheelUp, nullptr);
}

void TSe_GrBasic::KeyDown(uint16_t&, TShiftState) {}

void TSe_GrBasic::KeyUp(uint16_t&, TShiftState) {}

bool TSe_GrBasic::HitTest(int32_t X, int32_t Y) {
  const TRect r = GetScreenRect();
  // The right and bottom edges are exclusive, so two widgets that touch do not both claim the
  // shared edge.
  if (X < r.Left || X >= r.Right || Y < r.Top || Y >= r.Bottom) return false;
  if (PicIndex == -1 || !PixelHit) return true;
  // The offset goes into the whole picture; the source rectangle is not applied.
  return CachePicDB != nullptr && CachePicDB->IsPicPixel(PicIndex, X - r.Left, Y - r.Top, 0);
}

void TSe_GrBasic::SetPosition(int32_t ALeft, int32_t ATop) {
  Left = ALeft;
  Top = ATop;
}

void TSe_GrBasic::SetHint(const std::string& Text) {
  HasHint = !Text.empty();
  Hint = Text;
}

// Adds up the positions of the parents, without the widget's own. For a button at (5, 5) on a
// panel at (10, 20) in a window at (100, 50) the origin is (110, 70), and GetScreenPos gives (115,
// 75). A window without a parent has an origin of (0, 0), so its Left and Top are screen
// coordinates.
TPoint TSe_GrBasic::GetParentOrigin() const {
  TPoint origin;
  for (const TSe_GrBasic* p = Parent; p != nullptr; p = p->Parent) {
    origin.X += p->Left;
    origin.Y += p->Top;
  }
  return origin;
}

TPoint TSe_GrBasic::GetScreenPos() const {
  const TPoint origin = GetParentOrigin();
  return {origin.X + Left, origin.Y + Top};
}

TRect TSe_GrBasic::GetScreenRect() const {
  const TPoint pos = GetScreenPos();
  return {pos.X, pos.Y, pos.X + Width, pos.Y + Height};
}

TSe_GrBasic* TSe_GrBasic::GetRootWindow() {
  // Shares the walk with the const overload. The cast only takes back the const that was added for
  // this call.
  return const_cast<TSe_GrBasic*>(std::as_const(*this).GetRootWindow());
}

const TSe_GrBasic* TSe_GrBasic::GetRootWindow() const {
  const TSe_GrBasic* w = this;
  while (w->Parent != nullptr) w = w->Parent;
  return w;
}

// Sizes are never negative, so the truncating division rounds the half down.
int32_t TSe_GrBasic::GetCentreX() const {
  return Left + Width / 2;
}

int32_t TSe_GrBasic::GetCentreY() const {
  return Top + Height / 2;
}

// A widget counts as within itself. A null Ancestor gives false, because the walk ends before
// comparing with null.
bool TSe_GrBasic::IsWithin(const TSe_GrBasic* Ancestor) const {
  for (const TSe_GrBasic* w = this; w != nullptr; w = w->Parent) {
    if (w == Ancestor) return true;
  }
  return false;
}

// Looks at the widget and its root window only, not at the parents in between.
bool TSe_GrBasic::CanFireEvents() const {
  return Visible && GetRootWindow()->Visible;
}

void TSe_GrBasic::Fire(const TNotifyEvent& Event, const TTagEvent& TagEvent) {
  if (!CanFireEvents()) return;
  // The handler may let go of this widget; it stays until both events have run.
  TSe_EventScope scope;
  if (Event) Event();
  // Visibility is not tested again between the two events, so the second runs even if the first
  // has hidden the widget. Tag is read only now and so reflects a change made by the first
  // handler; the scope keeps this read valid if that handler freed the widget.
  if (TagEvent) TagEvent(Tag);
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers of the component classes

namespace {

constexpr int32_t kTitleStripHeight = 24;

// A tile cut to its first Size columns (or rows, downwards).
TRect CutTile(const TRect& Tile, int32_t Size, bool Downwards) {
  // Size must not exceed the tile. The callers pass the remainder of a division by the tile's
  // size, which is smaller by nature.
  TRect cut = Tile;
  if (Downwards) {
    cut.Bottom = cut.Top + Size;
  } else {
    cut.Right = cut.Left + Size;
  }
  return cut;
}

// The caption at (CaptionX, CaptionY) of the parent, in the widget's colours, with the
// normal glyphs whatever the cell size, wrapped at the widget's width.
void DrawCaption(const TSe_GrBasic& Widget, TPoint Origin, int32_t LineHeight, uint8_t Style) {
  if (UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  style.Foreground = Widget.TextColor;
  style.Background = Widget.ShadowColor;
  style.Effect = Style;
  style.WrapWidth = Widget.Width;
  style.LineHeight = LineHeight;
  DrawText(*UIDisplay.BackSurface, Origin.X + Widget.CaptionX, Origin.Y + Widget.CaptionY,
           Widget.Caption, style);
}

// Centres a caption cell of CharWidth x CharHeight a byte on the widget, halves rounded
// towards zero.
void CentreCaptionOn(TSe_GrBasic& Widget, int32_t CharWidth, int32_t CharHeight) {
  // The width counts bytes, so a double-byte character takes two cells. Six bytes at 8 pixels are
  // 48; on a widget at Left 10 with a width of 80 the caption starts at 10 + (80 - 48) / 2 = 26. A
  // caption wider than its widget starts left of it. The product is 64-bit so that a long caption
  // cannot overflow it.
  const int64_t textWidth = static_cast<int64_t>(Widget.Caption.size()) * CharWidth;
  Widget.CaptionY = Widget.Top + (Widget.Height - CharHeight) / 2;
  Widget.CaptionX = static_cast<int32_t>(Widget.Left + (Widget.Width - textWidth) / 2);
}

}  // namespace

void CaptionCell(uint8_t Size, int32_t& CharWidth, int32_t& CharHeight) {
  switch (Size) {
    case 0:
      CharWidth = 8;
      CharHeight = 15;
      break;
    case 1:
      CharWidth = 10;
      CharHeight = 19;
      break;
    case 2:
      CharWidth = 12;
      CharHeight = 24;
      break;
    // An unknown size leaves both values as they were, so SetFontSize stores the number but the
    // caption keeps its previous cell.
    default:
      break;
  }
}

namespace {

// An icon centred on the widget: at Origin + the widget's centre - half the icon, halves
// rounded down.
void DrawCentredIcon(const TSe_GrBasic& Widget, TPoint Origin, int32_t Pic, const TRect& Source) {
  // For a widget at Left 10 and 41 wide the centre is 30; an icon 15 wide takes off 7 and is drawn
  // at 23 from the parent's origin.
  const int32_t width = Source.Right - Source.Left;
  const int32_t height = Source.Bottom - Source.Top;
  DrawPicPiece(Pic, Source, Origin.X + Widget.GetCentreX() - (width >> 1),
               Origin.Y + Widget.GetCentreY() - (height >> 1));
}

void ActivateSelf(TSe_Component& Window, bool Flag) {
  // A window that is not registered has no handler. It can still be shown and hidden, but takes no
  // part in the z-order.
  if (Window.Handler != nullptr) Window.Handler->Activate(&Window, Flag);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSe_Component

TSe_Component::TSe_Component() {
  Name = "TSe_Component";
}

void TSe_Component::SetActive(bool) {}

void TSe_Component::HitAndFocus(TSe_HInputDevice& Input) {
  // The hit is recorded even when a modal panel blocks the widget, so callers have to ask
  // IsBlockedByModal before they act on it. Focused, on the other hand, keeps its last value while
  // blocked.
  if (HitTest(Input.MouseX, Input.MouseY)) Input.FStopObject = this;
  if (!IsBlockedByModal()) Focused = Input.FFocusedObject == this;
}

void TSe_Component::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  HitAndFocus(Input);
  Draw();
  RenderChildrenGuarded(Input);
}

void TSe_Component::RenderChildrenGuarded(TSe_HInputDevice& Input) {
  try {
    RenderChildren(Input);
  } catch (const std::exception&) {
    // A failing child ends this component's pass; the registry goes on with other windows.
    LogCaughtException("TSe_Component.Render " + Name);
  }
}

void TSe_Component::DrawHint() {
  if (Handler != nullptr && Ask(Handler->Neighbours.IsStallHeldItem, false, this)) {
    return;
  }
  TSe_GrBasic::DrawHint();
}

void TSe_Component::PlaySound(const char* FileName) const {
  if (Handler != nullptr && Handler->Neighbours.PlaySoundFile) {
    Handler->Neighbours.PlaySoundFile(FileName);
  }
}

void TSe_Component::ActivateRoot() {
  if (IsBlockedByModal()) return;
  // SetActive does nothing in a plain component; a window passes it to the registry, which raises
  // it. So a press on a child brings the whole window to the front.
  if (auto* root = dynamic_cast<TSe_Component*>(GetRootWindow())) root->SetActive(true);
}

void TSe_Component::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  // The handlers may let go of this widget: it stays in memory until this call has
  // returned, but does nothing more.
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_GrBasic::MouseDown(Shift, X, Y);
  // self is null once a handler has freed the widget. A handler may also have hidden it or its
  // window, and then the window must not be raised again, hence the second test.
  if (self == nullptr || !CanFireEvents()) return;
  ActivateRoot();
  // 255 means silent. With SoundOnRelease the sound is left to MouseUp.
  if (PressSound != 255 && !SoundOnRelease) PlaySound(kPressSoundFile);
}

void TSe_Component::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_GrBasic::MouseUp(Shift, X, Y);
  // Visibility is not tested here, so a button whose handler closes its own window still plays the
  // release sound. Only a freed widget stays silent.
  if (self != nullptr && SoundOnRelease) PlaySound(kReleaseSoundFile);
}

void TSe_Component::RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_GrBasic::RightMouseDown(Shift, X, Y);
  if (self == nullptr || !CanFireEvents()) return;
  ActivateRoot();
  if (RightPressSound && !RightSoundOnRelease) PlaySound(kPressSoundFile);
}

void TSe_Component::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_GrBasic::RightMouseUp(Shift, X, Y);
  if (self != nullptr && RightReleaseSound && RightSoundOnRelease) PlaySound(kReleaseSoundFile);
}

// The modal panel and the widgets on it stay live; a component under another root is blocked. A
// component without a handler is never blocked.
bool TSe_Component::IsBlockedByModal() const {
  if (Handler == nullptr || Handler->ModalPanel == nullptr) return false;
  return GetRootWindow() != Handler->ModalPanel;
}

TSe_GrBasic* TSe_Component::GetFocusChild() {
  auto focusable = [](const TSe_GrBasic& w) {
    const auto* c = dynamic_cast<const TSe_Component*>(&w);
    return w.Visible && c != nullptr && c->CanFocus;
  };
  // The remembered child is used again only after a fresh check, because the list may have shrunk
  // and the child may since have been hidden or lost CanFocus. Failing that, the first focusable
  // child is taken and remembered. The result is never null, as the component itself is the last
  // resort.
  if (FocusChildIndex >= 0 && FocusChildIndex < static_cast<int32_t>(Children.size()) &&
      focusable(*Children[FocusChildIndex])) {
    return Children[FocusChildIndex].get();
  }
  for (size_t i = 0; i < Children.size(); ++i) {
    if (focusable(*Children[i])) {
      FocusChildIndex = static_cast<int32_t>(i);
      return Children[i].get();
    }
  }
  return this;
}

// ---------------------------------------------------------------------------------------------
// TSe_panel

TSe_panel::TSe_panel() {
  Name = "panel";
}

void TSe_panel::SetBorders(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  BorderLeft = ALeft;
  BorderTop = ATop;
  BorderRight = ARight;
  BorderBottom = ABottom;
}

void TSe_panel::SetIcon(const std::string& PicName, int32_t ASrcX, int32_t ASrcY, int32_t AWidth,
                        int32_t AHeight) {
  IconIndex = CachePicDB != nullptr ? CachePicDB->GetPicIndex(PicName) : -1;
  IconSrcX = ASrcX;
  IconSrcY = ASrcY;
  IconWidth = AWidth;
  IconHeight = AHeight;
}

// Works out how the skin is cut and how often its middle repeats. A skin 24 wide with borders of 4
// has a tile of 16; a panel 100 wide has 92 to fill, which makes NX 5 whole tiles and RemW 12
// pixels of a cut one. DrawFrame and DrawCentre both build on these numbers.
TNineSlice TSe_panel::Slices(TPoint Origin) const {
  TNineSlice s;
  s.L = BorderLeft;
  s.T = BorderTop;
  s.R = BorderRight;
  s.B = BorderBottom;
  s.W = Width;
  s.H = Height;
  s.PX = Origin.X + Left;
  s.PY = Origin.Y + Top;
  s.SX = SrcX;
  s.SW = SrcW;
  s.SH = SrcH;
  // The state versions of a skin lie one below the other, SrcH apart, and SkinRow() picks one.
  s.RY = SrcY + SkinRow() * SrcH;
  s.TW = SrcW - s.L - s.R;
  s.TH = SrcH - s.T - s.B;
  const int32_t innerW = s.W - s.L - s.R;
  const int32_t innerH = s.H - s.T - s.B;
  // The test keeps out a division by zero when the borders use up the whole skin, and negative
  // counts when the panel is smaller than its borders.
  if (s.TW > 0 && innerW > 0) {
    s.NX = innerW / s.TW;
    s.RemW = innerW % s.TW;
  }
  if (s.TH > 0 && innerH > 0) {
    s.NY = innerH / s.TH;
    s.RemH = innerH % s.TH;
  }
  return s;
}

void TSe_panel::DrawIconRect(TPoint Origin, const TRect& Source) const {
  if (IconIndex == -1) return;
  DrawCentredIcon(*this, Origin, IconIndex, Source);
}

void TSe_panel::Draw() {
  const TPoint origin = GetParentOrigin();
  // Without a skin the corners and edges have nothing to draw; the centre may still have
  // (a button's caption), and the icon has a picture of its own.
  if (PicIndex != -1) DrawFrame(Slices(origin));
  DrawCentre(origin);
  DrawIcon(origin);
}

namespace {

// One tiled edge: the whole tiles, then the tile cut to the remainder.
void DrawEdge(TPicPieces& Skin, const TRect& Tile, int32_t X, int32_t Y, int32_t Count,
              int32_t Step, int32_t Remainder, bool Downwards) {
  // With five tiles of 16 and a remainder of 12, the whole tiles cover 0 to 80 and the cut one is
  // placed at 80, so it ends exactly where the far corner begins.
  Skin.Run(Tile, X, Y, Count, Downwards);
  if (Remainder <= 0) return;
  const int32_t at = Count * Step;
  Skin.Piece(CutTile(Tile, Remainder, Downwards), Downwards ? X : X + at, Downwards ? Y + at : Y);
}

}  // namespace

void TSe_panel::DrawFrame(const TNineSlice& s) const {
  TPicPieces skin(PicIndex);
  const int32_t right = s.SX + s.SW - s.R;
  const int32_t bottom = s.RY + s.SH - s.B;
  // The four corners go first, in their own size and clockwise from the top left. They are drawn
  // even when the panel has no room for tiles.
  skin.Piece({s.SX, s.RY, s.SX + s.L, s.RY + s.T}, s.PX, s.PY);
  skin.Piece({right, s.RY, s.SX + s.SW, s.RY + s.T}, s.PX + s.W - s.R, s.PY);
  skin.Piece({right, bottom, s.SX + s.SW, s.RY + s.SH}, s.PX + s.W - s.R, s.PY + s.H - s.B);
  skin.Piece({s.SX, bottom, s.SX + s.L, s.RY + s.SH}, s.PX, s.PY + s.H - s.B);
  if (!s.Tiles()) return;
  DrawEdge(skin, {s.SX + s.L, s.RY, s.SX + s.SW - s.R, s.RY + s.T}, s.PX + s.L, s.PY, s.NX, s.TW,
           s.RemW, false);
  DrawEdge(skin, {s.SX + s.L, s.RY + s.SH - s.B, s.SX + s.SW - s.R, s.RY + s.SH}, s.PX + s.L,
           s.PY + s.H - s.B, s.NX, s.TW, s.RemW, false);
  DrawEdge(skin, {s.SX, s.RY + s.T, s.SX + s.L, s.RY + s.SH - s.B}, s.PX, s.PY + s.T, s.NY, s.TH,
           s.RemH, true);
  DrawEdge(skin, {s.SX + s.SW - s.R, s.RY + s.T, s.SX + s.SW, s.RY + s.SH - s.B}, s.PX + s.W - s.R,
           s.PY + s.T, s.NY, s.TH, s.RemH, true);
}

void TSe_panel::DrawCentre(TPoint Origin) {
  if (PicIndex == -1) return;
  const TNineSlice s = Slices(Origin);
  if (!s.Tiles()) return;
  const TRect tile{s.SX + s.L, s.RY + s.T, s.SX + s.SW - s.R, s.RY + s.SH - s.B};
  const int32_t x0 = s.PX + s.L;
  const int32_t y0 = s.PY + s.T;
  const TPoint limit = ScreenLimit();
  TPicPieces skin(PicIndex);
  // Whole tiles column by column, each column a downward run.
  const auto [first, end] = VisibleTiles(x0, s.TW, s.NX, limit.X);
  for (int32_t i = first; i < end; ++i) skin.Run(tile, x0 + i * s.TW, y0, s.NY, true);
  // The column of the remainder width, the row of the remainder height, and their corner.
  const TRect column = CutTile(tile, s.RemW, false);
  if (s.RemW > 0) skin.Run(column, x0 + s.NX * s.TW, y0, s.NY, true);
  if (s.RemH > 0) {
    skin.Run(CutTile(tile, s.RemH, true), x0, y0 + s.NY * s.TH, s.NX, false);
    if (s.RemW > 0) {
      skin.Piece(CutTile(column, s.RemH, true), x0 + s.NX * s.TW, y0 + s.NY * s.TH);
    }
  }
}

void TSe_panel::DrawIcon(TPoint Origin) {
  DrawIconRect(Origin, Bounds(IconSrcX, IconSrcY, IconWidth, IconHeight));
}

void TSe_panel::Render(TSe_HInputDevice& Input) {
  TSe_Component::Render(Input);
  // The state is settled after drawing, because children may take FStopObject away while they
  // render; a new row therefore shows on the next pass. A child under the mouse puts the panel
  // back to row 0. Row 2 stays until the mouse leaves.
  if (!Enabled || !HoverStates) return;
  if (Input.FStopObject != this || IsBlockedByModal()) {
    StateRow = 0;
    Dragging = false;
  } else if (StateRow != 2) {
    StateRow = 1;
  }
}

namespace {

// A coordinate along the panel mapped into the skin: the near border as it lies, the tiled
// band by the tile (false when the borders leave no tile), the far border from the skin's
// far edge.
bool MapIntoSkin(int32_t& V, int32_t Near, int32_t Far, int32_t Size, int32_t SrcSize) {
  // For a panel 100 wide, borders of 4 and a skin 24 wide: 3 stays 3; 50 lies in the tiled band
  // and becomes 4 + 46 % 16 = 18; 98 lies in the far border and becomes 98 - 96 + 20 = 22. This
  // lets HitTest ask one small skin about a panel of whatever size.
  if (V <= Near) return true;
  if (V <= Size - Far) {
    const int32_t tile = SrcSize - Near - Far;
    if (tile <= 0) return false;
    V = Near + (V - Near) % tile;
    return true;
  }
  V = V < Size ? V - (Size - Far) + SrcSize - Far : 0;
  return true;
}

}  // namespace

bool TSe_panel::HitTest(int32_t X, int32_t Y) {
  const TRect r = GetScreenRect();
  if (X < r.Left || X >= r.Right || Y < r.Top || Y >= r.Bottom) return false;
  if (!PixelHit) return true;
  // A panel that tests pixels but has no skin is never hit. TSe_GrBasic counts the whole rectangle
  // in that case.
  if (PicIndex == -1 || CachePicDB == nullptr) return false;
  int32_t x = X - r.Left;
  int32_t y = Y - r.Top;
  if (!MapIntoSkin(x, BorderLeft, BorderRight, Width, SrcW)) return false;
  if (!MapIntoSkin(y, BorderTop, BorderBottom, Height, SrcH)) return false;
  // From the picture's own corner: the source rectangle and the state row are not added.
  return CachePicDB->IsPicPixel(PicIndex, x, y, 0);
}

// ---------------------------------------------------------------------------------------------
// TSe_Button

TSe_Button::TSe_Button() {
  SetBorders(4, 4, 4, 4);
  Name = "button";
}

void TSe_Button::SetCaption(const std::string& Text) {
  Caption = Text;
  CentreCaption();
}

void TSe_Button::CentreCaption() {
  CentreCaptionOn(*this, CharWidth, CharHeight);
}

void TSe_Button::SetFontSize(uint8_t Size) {
  FontSize = Size;
  CaptionCell(Size, CharWidth, CharHeight);
}

void TSe_Button::SetIconEx(const std::string& PicName, int32_t ASrcX, int32_t ASrcY, int32_t AWidth,
                           int32_t AHeight, bool StateRows) {
  SetIcon(PicName, ASrcX, ASrcY, AWidth, AHeight);
  IconStateRows = StateRows;
}

void TSe_Button::Render(TSe_HInputDevice& Input) {
  TSe_panel::Render(Input);
  if (!Enabled) return;
  // ButtonState is 0 at rest, 1 under the mouse and 2 pressed; StayDown holds it at 2. Leaving the
  // button also clears PressedHere, so a release elsewhere, or after coming back, does not count
  // as a click.
  if (Input.FStopObject != this || IsBlockedByModal()) {
    ButtonState = StayDown ? 2 : 0;
    PressedHere = false;
  } else if (ButtonState != 2) {
    ButtonState = StayDown ? 2 : 1;
  }
}

void TSe_Button::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  if (!CanFireEvents() || !Enabled) return;
  const TSe_WidgetRef<> self(this);
  TSe_panel::MouseDown(Shift, X, Y);
  // The handlers have run by now and may have freed the button, opened a modal panel or moved the
  // button away from the mouse. Only one that is still there and reachable is shown as pressed.
  if (self != nullptr && !IsBlockedByModal() && HitTest(X, Y)) {
    ButtonState = 2;
    PressedHere = true;
  }
}

void TSe_Button::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  // A release counts only if the press began on this button and the mouse has not left it since.
  if (!CanFireEvents() || !Enabled || IsBlockedByModal() || !PressedHere) return;
  TSe_panel::MouseUp(Shift, X, Y);
  ButtonState = StayDown ? 2 : 1;
}

void TSe_Button::DrawCentre(TPoint Origin) {
  TSe_panel::DrawCentre(Origin);
  if (Caption.empty()) return;
  // Centred afresh on each draw, so the caption follows changes of position, size and font without
  // further calls.
  CentreCaption();
  DrawCaption(*this, Origin, CharHeight, TextStyle);
}

void TSe_Button::DrawIcon(TPoint Origin) {
  // IconDown forces the third row, otherwise the icon follows ButtonState. With an icon 20 high
  // the pressed version starts 40 below IconSrcY. Without state rows the same picture serves all
  // states.
  const int32_t row = IconStateRows ? (IconDown ? 2 : ButtonState) : 0;
  DrawIconRect(Origin, Bounds(IconSrcX, IconSrcY + IconHeight * row, IconWidth, IconHeight));
}

// ---------------------------------------------------------------------------------------------
// TSe_FixedButton

TSe_FixedButton::TSe_FixedButton() {
  Name = "TSe_FixedButton";
}

// Draw does not centre the caption again, unlike TSe_Button. Position, size and font must be set
// before this call, or CentreCaption has to run once more afterwards.
void TSe_FixedButton::SetCaption(const std::string& Text) {
  Caption = Text;
  CentreCaption();
}

void TSe_FixedButton::CentreCaption() {
  CentreCaptionOn(*this, CharWidth, CharHeight);
}

void TSe_FixedButton::SetFontSize(uint8_t Size) {
  FontSize = Size;
  CaptionCell(Size, CharWidth, CharHeight);
}

void TSe_FixedButton::SetToggleMode(uint8_t Mode) {
  // Modes above 1 are ignored and the former mode stays.
  if (Mode <= 1) ToggleMode = Mode;
}

void TSe_FixedButton::ClickFromCode() {
  TSe_EventScope scope;
  // Only the window has to be visible, not the button, which is why the events are called
  // directly: Fire would refuse a hidden button. This path has no modal check, plays no sound and
  // does not flip Down.
  if (!GetRootWindow()->Visible || !Enabled) return;
  ButtonState = 2;
  if (OnMouseUp) OnMouseUp();
  if (OnMouseUpTag) OnMouseUpTag(Tag);
}

void TSe_FixedButton::SetAnimation(const std::string& PicName, int32_t ASrcX, int32_t ASrcY,
                                   int32_t FrameWidth, int32_t FrameHeight, double IntervalMs,
                                   uint8_t FirstFrame, uint8_t LastFrame) {
  const int32_t pic = CachePicDB != nullptr ? CachePicDB->GetPicIndex(PicName) : -1;
  if (pic == -1) {
    ClearAnimation();
    return;
  }
  AnimPicIndex = pic;
  // The count is a byte, as the frame numbers are.
  AnimFrameCount =
      FrameHeight > 0 ? static_cast<uint8_t>(CachePicDB->GetPicHeight(pic) / FrameHeight) : 0;
  AnimSrcX = ASrcX;
  AnimSrcY = ASrcY;
  AnimFrameWidth = FrameWidth;
  AnimFrameHeight = FrameHeight;
  AnimInterval = IntervalMs;
  // Frames count from 1. Zero or a number beyond the count means the first or last frame of the
  // picture: with 10 frames, 0 and 12 give 1 to 10. A range the wrong way round shrinks to its
  // first frame, so 6 and 3 give 6 to 6.
  AnimFirstFrame = FirstFrame != 0 && FirstFrame <= AnimFrameCount ? FirstFrame : 1;
  AnimLastFrame = LastFrame != 0 && LastFrame <= AnimFrameCount ? LastFrame : AnimFrameCount;
  if (AnimLastFrame < AnimFirstFrame) AnimLastFrame = AnimFirstFrame;
}

// Call after SetAnimation, which stores the range but does not start it. Draw subtracts 1 from
// AnimFrame and so needs the first frame number set here.
void TSe_FixedButton::StartAnimation() {
  Animating = true;
  AnimLastTime = platform::GetClock().Now();
  AnimFrame = AnimFirstFrame;
}

void TSe_FixedButton::ClearAnimation() {
  AnimPicIndex = -1;
  Animating = false;
  AnimFrame = 0;
  AnimFrameCount = 0;
  AnimSrcX = 0;
  AnimSrcY = 0;
  AnimFrameWidth = 0;
  AnimFrameHeight = 0;
  AnimInterval = 0;
  AnimFirstFrame = 0;
  AnimLastFrame = 0;
}

void TSe_FixedButton::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  HitAndFocus(Input);
  // The state is settled before drawing here, so it shows on the same pass. At this point children
  // have not been hit yet, so a child under the mouse does not take the state away.
  if (Input.FStopObject == this && !IsBlockedByModal()) {
    if (ButtonState != 2) ButtonState = StayDown ? 2 : 1;
  } else {
    if (StayDown) {
      ButtonState = 2;
    } else if (IconIndex == -1) {
      ButtonState = 0;
    }
    PressedHere = false;
    Dragging = false;
  }
  if (Animating) {
    const double interval = std::nearbyint(AnimInterval);
    // Negative intervals become 0 and huge ones are held to the largest 32-bit value, because
    // converting an out-of-range double to an integer is undefined.
    const uint32_t ms = interval <= 0 ? 0 : static_cast<uint32_t>(std::min(interval, 4294967295.0));
    if (IsMsElapsed(ms, AnimLastTime)) {
      AnimLastTime = platform::GetClock().Now();
      // Moves on by one frame per pass at the most, even after a long pause, and wraps from the
      // last frame to the first.
      AnimFrame = AnimFrame >= AnimLastFrame ? AnimFirstFrame : AnimFrame + 1;
    }
  }
  // Comes last before drawing so that a switched-on toggle looks pressed wherever the mouse is.
  if (ToggleMode == 1 && Down) ButtonState = 2;
  Draw();
  DrawIcon(GetParentOrigin());
  RenderChildrenGuarded(Input);
}

void TSe_FixedButton::Draw() {
  const TPoint origin = GetParentOrigin();
  const int32_t x = origin.X + Left;
  const int32_t y = origin.Y + Top;
  // A running animation replaces the skin and ignores the button state. Frames lie one below the
  // other: frame 3 at a height of 32 starts 64 below AnimSrcY.
  if (Animating) {
    DrawPicPiece(AnimPicIndex,
                 Bounds(AnimSrcX, AnimSrcY + (AnimFrame - 1) * AnimFrameHeight, AnimFrameWidth,
                        AnimFrameHeight),
                 x, y);
  } else {
    DrawPicPiece(PicIndex, Bounds(SrcX, SrcY + ButtonState * SrcH, SrcW, SrcH), x, y);
  }
  if (!Caption.empty()) DrawCaption(*this, origin, CharHeight, TextStyle);
}

void TSe_FixedButton::DrawIcon(TPoint Origin) {
  if (IconIndex == -1) return;
  const int32_t top = IconPressed ? IconSrcY + 2 * IconHeight : IconSrcY;
  DrawCentredIcon(*this, Origin, IconIndex, Bounds(IconSrcX, top, IconWidth, IconHeight));
}

void TSe_FixedButton::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_Component::MouseDown(Shift, X, Y);
  if (self != nullptr && !IsBlockedByModal() && HitTest(X, Y)) {
    PressedHere = true;
    ButtonState = 2;
  }
}

void TSe_FixedButton::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  if (!CanFireEvents() || !Enabled || IsBlockedByModal() || !PressedHere) return;
  TSe_Component::MouseUp(Shift, X, Y);
  ButtonState = StayDown ? 2 : 1;
  // Flipped after the handlers have run, so OnMouseUp still sees the old value of Down.
  if (ToggleMode == 1) Down = !Down;
}

// ---------------------------------------------------------------------------------------------
// Windows

template <class Base>
TSe_WindowOf<Base>::TSe_WindowOf() {
  // Windows start hidden and make no press sound. The this-> is needed because the base class
  // depends on the template parameter, and its members are not looked up without it.
  this->Visible = false;
  this->CursorKind = 0;
  this->PressSound = 255;
}

template <class Base>
void TSe_WindowOf<Base>::Show() {
  Base::Show();
  ActivateSelf(*this, true);
}

template <class Base>
void TSe_WindowOf<Base>::Hide() {
  Base::Hide();
  ActivateSelf(*this, false);
}

template <class Base>
void TSe_WindowOf<Base>::SetActive(bool Flag) {
  ActivateSelf(*this, Flag);
}

template <class Base>
void TSe_WindowOf<Base>::DrawHint() {
  if (this->Handler == nullptr) return;
  const TSe_HInputDevice& input = this->Handler->InputDevice;
  const TPoint pos = this->GetScreenPos();
  // The hint belongs to the title strip: for a window at y 100 it shows while the mouse is on rows
  // 100 to 123.
  if (input.MouseX >= pos.X && input.MouseX < pos.X + this->Width && input.MouseY >= pos.Y &&
      input.MouseY < pos.Y + kTitleStripHeight) {
    Base::DrawHint();
  }
}

template <class Base>
void TSe_WindowOf<Base>::DrawTitleIcon() {
  if (TitleIconIndex == -1 || CachePicDB == nullptr) return;
  const TPoint pos = this->GetScreenPos();
  CachePicDB->DrawPic(TitleIconIndex, pos.X + 15, pos.Y + 7, true, 0);
}

template <class Base>
void TSe_WindowOf<Base>::StartDrag(int32_t X, int32_t Y) {
  if (!Draggable || this->IsBlockedByModal()) return;
  // Remembers where the window was taken hold of. Pressed at X 230 with Left 200, GrabX is 30;
  // moving the mouse to 260 then sets Left to 230, and the window does not jump to the pointer.
  GrabX = X - this->Left;
  GrabY = Y - this->Top;
  this->Dragging = true;
  SetActive(true);
}

template <class Base>
void TSe_WindowOf<Base>::EndDrag() {
  this->Dragging = false;
  GrabX = 0;
  GrabY = 0;
}

template <class Base>
void TSe_WindowOf<Base>::FinishRender(TSe_HInputDevice& Input) {
  DrawTitleIcon();
  // Needs the result of the render pass and so must follow it. A drag ends as soon as the mouse is
  // off the window or over one of its children.
  if (Input.FStopObject != this) EndDrag();
}

// The template's bodies live in this file, so both bases are instantiated here. Another base needs
// a line of its own or it will not link.
template class TSe_WindowOf<TSe_panel>;
template class TSe_WindowOf<TSe_Component>;

TSe_Form::TSe_Form() {
  Name = "Form";
  // Without this TSe_panel::Render would change the skin row under the mouse and clear Dragging
  // itself.
  HoverStates = false;
}

void TSe_Form::ClampToScreen() {
  // Close to an edge the window snaps to it: Left 7 becomes 0, and a window 300 wide at 495 goes
  // to 500. The Left > 0 test on the next line keeps a window wider than the screen at its left
  // edge.
  if (Left < 10) Left = 0;
  if (Left + Width > 790 && Left > 0) Left = 800 - Width;
  if (!Collapsed) {
    if (Top + Height > 565) Top = 575 - Height;
    // A window taller than the line keeps its bottom at 575.
    if (Top < 10 && Top != 575 - Height) Top = 0;
  }
  if (Dragging && !Collapsed) {
    if (Left < 5) Left = 0;
    if (Left + Width > 795) Left = 800 - Width;
    if (Top < 10) Top = 0;
    if (Top + Height > 565) Top = 575 - Height;
  }
}

void TSe_Form::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Done before the render pass so that hit test, drawing and children all use the same position.
  ClampToScreen();
  TSe_panel::Render(Input);
  FinishRender(Input);
}

void TSe_Form::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  // Comes before the handlers, so they find the window already raised. Nothing touches the window
  // after them, which is why no weak reference is needed here.
  StartDrag(X, Y);
  TSe_panel::MouseDown(Shift, X, Y);
}

void TSe_Form::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (!Dragging) return;
  Left = X - GrabX;
  Top = Y - GrabY;
  if (!Collapsed) {
    if (Top < 10) Top = 0;
    // While dragged, an open window stops with its bottom at 550. A collapsed one may go down
    // until only its top border is left above that line.
    if (Top + Height > 540) Top = 550 - Height;
  } else {
    if (Top > 550 - BorderTop) Top = 550 - BorderTop;
    if (Left < 10) Left = 0;
    if (Left + Width > 790) Left = 800 - Width;
  }
}

void TSe_Form::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_panel::MouseUp(Shift, X, Y);
  EndDrag();
  // Dropped above the docking line: undocked.
  if (Collapsible && Top < 565 - BorderTop) Collapsed = false;
}

void TSe_Form::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_panel::RightMouseUp(Shift, X, Y);
  if (self == nullptr || !Collapsible) return;
  Collapsed = !Collapsed;
  // The present height decides, not the flag. With BorderTop 25 and a height of 300 the docking
  // line is 540: from 100 the window drops to 540 with just its top border above 565, and the next
  // click lifts it to 265. The former position is not restored.
  Top = Top < 565 - BorderTop ? 565 - BorderTop : 565 - Height;
}

void TSe_Form::ToggleVisible() {
  // In scene 10701 the window is neither opened nor closed and a notice appears instead. Without a
  // handler or the callback the check is skipped.
  if (Handler != nullptr && Handler->Neighbours.PlayerScene &&
      Handler->Neighbours.PlayerScene() == 10701) {
    SystemNotice(notice::kNotHere, notice::kQuickMs);
    return;
  }
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

TSe_FixedForm::TSe_FixedForm() {
  Name = "TSe_FixedForm";
}

void TSe_FixedForm::ClampWhileDragged() {
  // Limits apply only during a drag, so code may place such a window anywhere. A window 200 high
  // dragged to 355 snaps to 360, with its bottom at 560.
  if (!Dragging || !KeepOnScreen) return;
  if (Left < 10) Left = 0;
  if (Left + Width > 790) Left = 800 - Width;
  if (Top < 10) Top = 0;
  if (Top + Height > 550) Top = 560 - Height;
}

void TSe_FixedForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  ClampWhileDragged();
  TSe_Component::Render(Input);
  FinishRender(Input);
}

void TSe_FixedForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_Component::MouseDown(Shift, X, Y);
  // The handlers have run first and may have freed the window, hence the check before its drag
  // fields are written.
  if (self != nullptr) StartDrag(X, Y);
}

void TSe_FixedForm::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (!Dragging) return;
  Left = X - GrabX;
  Top = Y - GrabY;
  ClampWhileDragged();
}

void TSe_FixedForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_Component::MouseUp(Shift, X, Y);
  EndDrag();
}

void TSe_FixedForm::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// ---------------------------------------------------------------------------------------------
// TSe_ProcessBar

TSe_ProcessBar::TSe_ProcessBar() {
  PressSound = 255;
}

void TSe_ProcessBar::SetBarPicture(const std::string& PicName, int32_t X, int32_t Y, int32_t AWidth,
                                   int32_t AHeight) {
  BarPicture = CachePicDB != nullptr ? CachePicDB->GetPicIndex(PicName) : -1;
  BarSrcX = X;
  BarSrcY = Y;
  BarSrcW = AWidth;
  BarSrcH = AHeight;
}

// Call before SetMax and SetPosition. Both derive lengths from BarCap, and nothing is computed
// again here.
void TSe_ProcessBar::SetEdgeSizes(int32_t ABarCap, int32_t ATrackEnd) {
  BarCap = ABarCap;
  TrackEnd = ATrackEnd;
}

void TSe_ProcessBar::SetPosition(int32_t AValue) {
  Value = AValue;
  const int32_t caps = 2 * BarCap;
  // The length includes both caps. With a track of 120, caps of 5 and a value of 50 out of 200 it
  // is 50 / 200 * 110 + 10 = 37.5, cut to 37. Without a range only the caps remain. The value is
  // not limited to the maximum.
  BarLength = HasRange()
                  ? TruncToInt(static_cast<double>(Value) / MaxValue * (Length() - caps) + caps)
                  : caps;
}

void TSe_ProcessBar::SetMax(int32_t AValue) {
  MaxValue = AValue;
  // Also sets the bar back to its two caps, so SetPosition has to follow to show a value against
  // the new maximum.
  SetVertical(Vertical);
}

void TSe_ProcessBar::SetVertical(bool Flag) {
  Vertical = Flag;
  BarLength = 2 * BarCap;
  BarRange = Length() - 2 * BarCap;
}

bool TSe_ProcessBar::HitTest(int32_t X, int32_t Y) {
  const TRect r = GetScreenRect();
  return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

void TSe_ProcessBar::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  if (HitTest(Input.MouseX, Input.MouseY)) {
    Input.FStopObject = this;
  } else {
    // Leaving the bar cancels the drag, and MouseUp then reports nothing.
    SliderDragging = false;
  }
  if (!IsBlockedByModal()) Focused = Input.FFocusedObject == this;
  BarState = SliderDragging ? 2 : Input.FStopObject == this ? 1 : 0;
  Draw();
}

void TSe_ProcessBar::FollowMouse(int32_t X, int32_t Y) {
  const TPoint pos = GetScreenPos();
  // The reverse of SetPosition: the mouse marks the end of the bar. With the same track of 120 and
  // caps of 5, a mouse 65 pixels in gives (65 - 10) * 200 / 110 = 100. Holding the length to both
  // caps keeps the value from falling below 0.
  BarLength = std::max(Vertical ? Y - pos.Y : X - pos.X, 2 * BarCap);
  if (!HasRange()) return;
  Value =
      TruncToInt(static_cast<double>(BarLength - 2 * BarCap) * MaxValue / (Length() - 2 * BarCap));
}

void TSe_ProcessBar::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  const TSe_WidgetRef<> self(this);
  TSe_Component::MouseDown(Shift, X, Y);
  if (self != nullptr && Draggable) SliderDragging = true;
}

void TSe_ProcessBar::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (SliderDragging) FollowMouse(X, Y);
}

void TSe_ProcessBar::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_EventScope scope;
  TSe_Component::MouseUp(Shift, X, Y);
  // Only a drag that stayed on the bar reports: leaving it cancelled the drag.
  if (!Draggable || !SliderDragging) return;
  // Takes the release point as well, so a plain click without movement sets the value. During the
  // drag Value changes without a report; OnChange runs once, after the drag flag has been cleared.
  FollowMouse(X, Y);
  SliderDragging = false;
  if (OnChange) OnChange(Value);
}

void TSe_ProcessBar::Draw() {
  if (!Visible) return;
  const TBarAxis axis{Vertical, GetScreenPos()};
  // The track's end pieces come from the picture's own corner, its middle from the source.
  axis.Rail(PicIndex, GetSrcRect(), Length(), TrackEnd);
  if (!HasRange()) return;
  // A bar far longer than any screen (a value far above the maximum) ends out of sight
  // either way; held to a million pixels its places stay within 32 bits.
  const int32_t barLength = std::clamp(BarLength, -kFarOffScreen, kFarOffScreen);
  const int32_t trackAcross = Vertical ? SrcW : SrcH;
  const int32_t barAcross = Vertical ? BarSrcW : BarSrcH;
  // The state versions lie side by side across the bar.
  const TRect bar = Vertical ? Bounds(BarSrcX + BarState * BarSrcW, BarSrcY, BarSrcW, BarSrcH)
                             : Bounds(BarSrcX, BarSrcY + BarState * BarSrcH, BarSrcW, BarSrcH);
  // The last argument centres the bar across the track, one pixel further on: a track 16 thick and
  // a bar 10 thick give 4.
  axis.Capped(BarPicture, bar, BarCap, 0, barLength, 0, (trackAcross - barAcross) / 2 + 1);
}

// ---------------------------------------------------------------------------------------------
// TSe_UIHandler

TSe_UIHandler::TSe_UIHandler(TSe_HInputDevice& AInputDevice) : InputDevice(AInputDevice) {}

TSe_UIHandler::~TSe_UIHandler() {
  FreeAll();
}

TSe_GrBasic* TSe_UIHandler::AddForm(TSe_Owned<> Window) {
  if (!Window) return nullptr;
  TSe_GrBasic* w = Window.get();
  // owned_ holds the windows' lifetime, Forms the z-order with the top window last, and
  // CreationList the order of registration, which activation leaves alone. The new window lands on
  // top but is not made active.
  owned_.push_back(std::move(Window));
  Forms.push_back(w);
  CreationList.push_back(w);
  SetHandlerInTree(*w, this);
  w->SetTextColor(FormTextColor);
  FormCount = static_cast<int32_t>(Forms.size());
  return w;
}

TSe_Owned<> TSe_UIHandler::RemoveForm(TSe_GrBasic* Window) {
  auto owned = std::find_if(owned_.begin(), owned_.end(),
                            [Window](const auto& entry) { return entry.get() == Window; });
  // An unknown window gives an empty pointer, and nothing below runs with it.
  if (owned == owned_.end()) return nullptr;
  // The router lets go of the window and of every widget on it, so that no later key or
  // mouse event can reach a widget of a window that is no longer registered.
  InputDevice.ForgetWindow(Window);
  SetHandlerInTree(*Window, nullptr);
  std::erase(Forms, Window);
  std::erase(CreationList, Window);
  // No other window is activated in its place. Hide does that, through Activate.
  if (ActiveForm == Window) ActiveForm = nullptr;
  if (ModalPanel == Window) ModalPanel = nullptr;
  TSe_Owned<> result = std::move(*owned);
  owned_.erase(owned);
  FormCount = static_cast<int32_t>(Forms.size());
  return result;
}

void TSe_UIHandler::FreeForm(TSe_GrBasic* Window) {
  // Goes through the widget deleter, so a window freed from one of its own handlers stays in
  // memory until the event has ended.
  RemoveForm(Window).reset();
}

bool TSe_UIHandler::IsRegistered(const TSe_GrBasic* Window) const {
  return std::find(Forms.begin(), Forms.end(), Window) != Forms.end();
}

void TSe_UIHandler::Activate(TSe_GrBasic* Window, bool Flag) {
  TSe_EventScope scope;
  if (Flag) {
    // Set even for a window that is not registered; only the z-order below needs it in the list.
    ActiveForm = Window;
    auto it = std::find(Forms.begin(), Forms.end(), Window);
    if (it == Forms.end()) return;
    Forms.erase(it);
    Forms.push_back(Window);
    for (size_t i = 0; i + 1 < Forms.size(); ++i) {
      TSe_GrBasic* other = Forms[i];
      if (dynamic_cast<TSe_Form*>(other) != nullptr ||
          dynamic_cast<TSe_FixedForm*>(other) != nullptr) {
        // For a window this comes back into Activate with Flag false and ends at the test against
        // Forms.back(), as the new window is already last. Raising it before this loop is what
        // stops the recursion.
        static_cast<TSe_Component*>(other)->SetActive(false);
      }
    }
    return;
  }
  // Only the top window hands activation on; hiding one further down leaves the order alone. With
  // A, a hidden B and C on top, letting go of C activates A, and the order becomes B, C, A.
  if (Forms.empty() || Forms.back() != Window) return;
  for (size_t i = Forms.size() - 1; i-- > 0;) {
    if (Forms[i]->Visible) {
      Activate(Forms[i], true);
      return;
    }
  }
}

void TSe_UIHandler::SetModalPanel(bool Flag, TSe_GrBasic* Panel) {
  if (Flag) {
    // Raises the panel so that it is drawn over the windows below it. Clearing the mode ignores
    // Panel and leaves the z-order as it is.
    Activate(Panel, true);
    ModalPanel = Panel;
  } else {
    ModalPanel = nullptr;
  }
}

void TSe_UIHandler::SetPopupActive(bool Flag) {
  PopupActive = Flag;
  if (!Flag) return;
  // ActiveForm may have become null through a freed window; the cast then gives null and the focus
  // stays where it is.
  if (auto* active = dynamic_cast<TSe_Component*>(ActiveForm.get())) {
    InputDevice.SetFocusObject(active->GetFocusChild());
  }
}

void TSe_UIHandler::ProcessAll() {
  // A window that frees itself or another during its step stays in memory until the pass is over.
  TSe_EventScope scope;
  // By index over the live list, as a window's step may reorder it (Show activates).
  for (int32_t i = 0; i < FormCount && i < static_cast<int32_t>(Forms.size()); ++i) {
    Forms[i]->Process();
  }
}

void TSe_UIHandler::DrawAll() {
  TSe_EventScope scope;
  for (int32_t i = 0; i < FormCount && i < static_cast<int32_t>(Forms.size()); ++i) {
    TSe_GrBasic* w = Forms[i];
    // Topmost windows wait for the second loop, so they cover the others and have the last word on
    // FStopObject. The modal filter on the next line applies to this first loop only.
    if (w == nullptr || w->DrawLayer() == TSe_GrBasic::TDrawLayer::kTopMost) continue;
    if (ModalMode && !w->DrawnInModal()) continue;
    try {
      w->Render(InputDevice);
    } catch (const std::exception&) {
      // One failing window must not keep the others from being drawn.
      LogCaughtException("TSe_UIHandler.DrawAll " + w->Name);
    }
  }
  for (int32_t i = 0; i < FormCount && i < static_cast<int32_t>(Forms.size()); ++i) {
    TSe_GrBasic* w = Forms[i];
    if (w != nullptr && w->DrawLayer() != TSe_GrBasic::TDrawLayer::kInPlace) w->Render(InputDevice);
  }
  // Drawn after all windows so that nothing covers the hint, and only now is the widget under the
  // mouse final.
  if (InputDevice.FStopObject != nullptr) InputDevice.FStopObject->DrawHint();
  // Looked at afresh for each step: one that lets go of the widget leaves none to the next.
  for (const auto* step : {&Neighbours.PopupInfo, &Neighbours.MissionListHover,
                           &Neighbours.LostPropertyInfo, &Neighbours.UpdateCursor}) {
    if (*step) (*step)(InputDevice.FStopObject);
  }
}

void TSe_UIHandler::HideAll() {
  // Hide is not used, because a window's Hide calls Activate, which reorders Forms while this loop
  // walks it.
  for (TSe_GrBasic* w : Forms) w->SetVisible(false);
}

void TSe_UIHandler::SetTextColorAll(uint16_t Color) {
  TSe_EventScope scope;
  // Remembered so that AddForm gives windows registered later the same colour.
  FormTextColor = Color;
  for (size_t i = 0; i < Forms.size(); ++i) Forms[i]->SetTextColor(Color);
}

// The result tells CloseTopWindow whether to play the closing sound. Either way the key is used up
// and no window further down is closed.
bool TSe_Component::CloseByEsc() {
  Hide();
  return true;
}

void TSe_UIHandler::CloseTopWindow() {
  TSe_EventScope scope;
  const bool shortMemory = Neighbours.MemoryMode && Neighbours.MemoryMode() == 2;
  for (size_t i = Forms.size(); i-- > 0;) {
    auto* c = dynamic_cast<TSe_Component*>(Forms[i]);
    if (c == nullptr || !c->Visible || !c->EscClosable || c->IsEscExempt()) continue;
    // Reaching this window first, from the top, ends the search without closing anything, not even
    // a window below it, unless MemoryMode reports 2.
    if (!shortMemory && c->IsMiniMapForm()) return;
    if (c->CloseByEsc() && Neighbours.PlaySoundFile) {
      Neighbours.PlaySoundFile("sound\\wav0154.wav");
    }
    return;
  }
}

void TSe_UIHandler::MoveForm(TSe_GrBasic* Window, int32_t NewIndex) {
  auto it = std::find(Forms.begin(), Forms.end(), Window);
  if (it == Forms.end()) return;
  Forms.erase(it);
  // The index counts in the list without the window: moving A to 1 in A, B, C gives B, A, C.
  // Values out of range go to the nearest end, and the active window does not change.
  const auto index = std::clamp<int32_t>(NewIndex, 0, static_cast<int32_t>(Forms.size()));
  Forms.insert(Forms.begin() + index, Window);
}

void TSe_UIHandler::FreeAll() {
  // The router's pointers go first, so that nothing there refers to a widget while the windows are
  // being freed.
  InputDevice.FStopObject = nullptr;
  InputDevice.FFocusedObject = nullptr;
  InputDevice.DragObject = nullptr;
  InputDevice.FStayObject = nullptr;
  // In z-order, bottom first.
  for (TSe_GrBasic* w : Forms) {
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [w](const auto& entry) { return entry.get() == w; });
    // reset() leaves an empty entry and does not shorten owned_. The pointers in Forms are only
    // compared, never followed, so those of windows already freed do no harm until the lists are
    // cleared.
    if (it != owned_.end()) it->reset();
  }
  owned_.clear();
  Forms.clear();
  CreationList.clear();
  ActiveForm = nullptr;
  ModalPanel = nullptr;
  FormCount = 0;
}
