#include "ui/se_UI.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr uint32_t kHintFillColor = 0xF98B3D;  // Windows colour value
constexpr uint8_t kHintFillAlpha = 200;
constexpr uint32_t kHintFrameColor = 0x800000;  // Windows colour value

// Calls Visit on Widget and every widget below it.
template <class F>
void ForEachInTree(TSe_GrBasic& Widget, const F& Visit) {
  Visit(Widget);
  for (auto& child : Widget.Children) ForEachInTree(*child, Visit);
}

void SetHandlerInTree(TSe_GrBasic& Widget, TSe_UIHandler* Handler) {
  ForEachInTree(Widget, [Handler](TSe_GrBasic& w) { w.Handler = Handler; });
}

// Event scopes under way, and the widgets let go of meanwhile. Main thread only.
int eventDepth = 0;

std::vector<std::unique_ptr<TSe_GrBasic>>& Retired() {
  static std::vector<std::unique_ptr<TSe_GrBasic>> retired;
  return retired;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifetime

TSe_EventScope::TSe_EventScope() {
  ++eventDepth;
}

TSe_EventScope::~TSe_EventScope() {
  if (--eventDepth > 0) return;
  // A widget freed here may let go of others in turn; they join the next round.
  while (!Retired().empty()) {
    std::vector<std::unique_ptr<TSe_GrBasic>> batch;
    batch.swap(Retired());
    batch.clear();
  }
}

void TSe_WidgetDeleter::operator()(TSe_GrBasic* Widget) const {
  if (Widget == nullptr) return;
  ForEachInTree(*Widget, [](TSe_GrBasic& w) { w.DropReferences(); });
  if (eventDepth > 0) {
    Retired().emplace_back(Widget);
  } else {
    delete Widget;
  }
}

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
  DropReferences();
  while (!Children.empty()) {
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
    SrcX = 0;
    SrcY = 0;
    SrcW = AWidth;
    SrcH = AHeight;
  }
}

void TSe_GrBasic::AddChild(TSe_Owned<> Child) {
  if (!Child) return;
  TSe_GrBasic* child = Child.get();
  child->Parent = this;
  Children.push_back(std::move(Child));
  ChildCount = static_cast<int32_t>(Children.size());
  SetHandlerInTree(*child, Handler);
  child->Attached();
}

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
    Input.FStopObject = this;
    Hovered = true;
  } else {
    Hovered = false;
  }
  Focused = Input.FFocusedObject == this;
  Draw();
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
  TRect box{pos.X - 1, pos.Y - 26, 0, 0};
  box.Right = box.Left + TextWidth(Hint, style) + 7;
  box.Bottom = box.Top + 23;
  int32_t dx = 0;
  if (box.Right > kScreenWidth) {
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

void TSe_GrBasic::PointHook(TShiftState, TPoint) {}

void TSe_GrBasic::WheelDown(TShiftState, TPoint, bool&) {
  Fire(OnWheelDown, nullptr);
}

void TSe_GrBasic::WheelUp(TShiftState, TPoint, bool&) {
  Fire(OnWheelUp, nullptr);
}

void TSe_GrBasic::PlainHook() {}

void TSe_GrBasic::KeyDown(uint16_t&, TShiftState) {}

void TSe_GrBasic::KeyUp(uint16_t&, TShiftState) {}

bool TSe_GrBasic::HitTest(int32_t X, int32_t Y) {
  const TRect r = GetScreenRect();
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

bool TSe_GrBasic::IsWithin(const TSe_GrBasic* Ancestor) const {
  for (const TSe_GrBasic* w = this; w != nullptr; w = w->Parent) {
    if (w == Ancestor) return true;
  }
  return false;
}

bool TSe_GrBasic::CanFireEvents() const {
  return Visible && GetRootWindow()->Visible;
}

void TSe_GrBasic::Fire(const TNotifyEvent& Event, const TTagEvent& TagEvent) {
  if (!CanFireEvents()) return;
  // The handler may let go of this widget; it stays until both events have run.
  TSe_EventScope scope;
  if (Event) Event();
  if (TagEvent) TagEvent(Tag);
}

// ---------------------------------------------------------------------------------------------
// Components and windows

TSe_Component::TSe_Component() {
  Name = "TSe_Component";
}

void TSe_Component::SetActive(bool) {}

void TSe_Component::SetHandler(TSe_UIHandler* AHandler) {
  SetHandlerInTree(*this, AHandler);
}

bool TSe_Component::IsBlockedByModal() const {
  if (Handler == nullptr || Handler->ModalPanel == nullptr) return false;
  return GetRootWindow() != Handler->ModalPanel;
}

TSe_GrBasic* TSe_Component::GetFocusChild() {
  auto focusable = [](const TSe_GrBasic& w) {
    const auto* c = dynamic_cast<const TSe_Component*>(&w);
    return w.Visible && c != nullptr && c->CanFocus;
  };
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

TSe_panel::TSe_panel() {
  Name = "panel";
}

namespace {

void ActivateSelf(TSe_Component& Window, bool Flag) {
  if (Window.Handler != nullptr) Window.Handler->Activate(&Window, Flag);
}

void InitWindow(TSe_Component& Window) {
  Window.Visible = false;
  Window.CursorKind = 0;
  Window.PressSound = 255;
}

}  // namespace

TSe_Form::TSe_Form() {
  Name = "Form";
  HoverStates = false;
  InitWindow(*this);
}

void TSe_Form::Show() {
  TSe_panel::Show();
  ActivateSelf(*this, true);
}

void TSe_Form::Hide() {
  TSe_panel::Hide();
  ActivateSelf(*this, false);
}

void TSe_Form::SetActive(bool Flag) {
  ActivateSelf(*this, Flag);
}

TSe_FixedForm::TSe_FixedForm() {
  Name = "TSe_FixedForm";
  InitWindow(*this);
}

void TSe_FixedForm::Show() {
  TSe_Component::Show();
  ActivateSelf(*this, true);
}

void TSe_FixedForm::Hide() {
  TSe_Component::Hide();
  ActivateSelf(*this, false);
}

void TSe_FixedForm::SetActive(bool Flag) {
  ActivateSelf(*this, Flag);
}

TSe_Editor::TSe_Editor() {
  Name = "editor";
}

void TSe_Editor::CharInput(char) {}

TSe_Memo::TSe_Memo() {
  Name = "TSe_Memo";
}

void TSe_Memo::CharInput(char) {}

// ---------------------------------------------------------------------------------------------
// TSe_UIHandler

TSe_UIHandler::TSe_UIHandler(TSe_HInputDevice& AInputDevice) : InputDevice(AInputDevice) {}

TSe_UIHandler::~TSe_UIHandler() {
  FreeAll();
}

TSe_GrBasic* TSe_UIHandler::AddForm(TSe_Owned<> Window) {
  if (!Window) return nullptr;
  TSe_GrBasic* w = Window.get();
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
  if (owned == owned_.end()) return nullptr;
  // The router lets go of the window and of every widget on it, so that no later key or
  // mouse event can reach a widget of a window that is no longer registered.
  InputDevice.ForgetWindow(Window);
  SetHandlerInTree(*Window, nullptr);
  std::erase(Forms, Window);
  std::erase(CreationList, Window);
  if (ActiveForm == Window) ActiveForm = nullptr;
  if (ModalPanel == Window) ModalPanel = nullptr;
  TSe_Owned<> result = std::move(*owned);
  owned_.erase(owned);
  FormCount = static_cast<int32_t>(Forms.size());
  return result;
}

void TSe_UIHandler::FreeForm(TSe_GrBasic* Window) {
  RemoveForm(Window).reset();
}

bool TSe_UIHandler::IsRegistered(const TSe_GrBasic* Window) const {
  return std::find(Forms.begin(), Forms.end(), Window) != Forms.end();
}

void TSe_UIHandler::Activate(TSe_GrBasic* Window, bool Flag) {
  TSe_EventScope scope;
  if (Flag) {
    ActiveForm = Window;
    auto it = std::find(Forms.begin(), Forms.end(), Window);
    if (it == Forms.end()) return;
    Forms.erase(it);
    Forms.push_back(Window);
    for (size_t i = 0; i + 1 < Forms.size(); ++i) {
      TSe_GrBasic* other = Forms[i];
      if (dynamic_cast<TSe_Form*>(other) != nullptr ||
          dynamic_cast<TSe_FixedForm*>(other) != nullptr) {
        static_cast<TSe_Component*>(other)->SetActive(false);
      }
    }
    return;
  }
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
    Activate(Panel, true);
    ModalPanel = Panel;
  } else {
    ModalPanel = nullptr;
  }
}

void TSe_UIHandler::SetPopupActive(bool Flag) {
  PopupActive = Flag;
  if (!Flag) return;
  if (auto* active = dynamic_cast<TSe_Component*>(ActiveForm.get())) {
    InputDevice.SetFocusObject(active->GetFocusChild());
  }
}

void TSe_UIHandler::ProcessAll() {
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
    if (w == nullptr) continue;
    if (auto* panel = dynamic_cast<TSe_panel*>(w); panel != nullptr && panel->TopMost) continue;
    if (ModalMode) {
      auto* c = dynamic_cast<TSe_Component*>(w);
      if (c == nullptr || !c->ShowInModal) continue;
    }
    try {
      w->Render(InputDevice);
    } catch (const std::exception&) {
      // One failing window must not keep the others from being drawn.
    }
  }
  for (int32_t i = 0; i < FormCount && i < static_cast<int32_t>(Forms.size()); ++i) {
    TSe_GrBasic* w = Forms[i];
    if (auto* panel = dynamic_cast<TSe_panel*>(w); panel != nullptr && panel->TopMost) {
      w->Render(InputDevice);
    } else if (auto* fixed = dynamic_cast<TSe_FixedForm*>(w);
               fixed != nullptr && fixed->StayOnTop) {
      w->Render(InputDevice);
    }
  }
  if (InputDevice.FStopObject != nullptr) InputDevice.FStopObject->DrawHint();
  // Looked at afresh for each step: one that lets go of the widget leaves none to the next.
  for (const auto* step : {&Neighbours.PopupInfo, &Neighbours.MissionListHover,
                           &Neighbours.LostPropertyInfo, &Neighbours.UpdateCursor}) {
    if (*step) (*step)(InputDevice.FStopObject);
  }
}

void TSe_UIHandler::HideAll() {
  for (TSe_GrBasic* w : Forms) w->SetVisible(false);
}

void TSe_UIHandler::SetTextColorAll(uint16_t Color) {
  TSe_EventScope scope;
  FormTextColor = Color;
  for (size_t i = 0; i < Forms.size(); ++i) Forms[i]->SetTextColor(Color);
}

void TSe_UIHandler::CloseTopWindow() {
  TSe_EventScope scope;
  const bool shortMemory = Neighbours.MemoryMode && Neighbours.MemoryMode() == 2;
  for (size_t i = Forms.size(); i-- > 0;) {
    auto* c = dynamic_cast<TSe_Component*>(Forms[i]);
    if (c == nullptr || !c->Visible || !c->EscClosable || c->IsEscExempt()) continue;
    if (!shortMemory && c->IsMiniMapForm()) return;
    c->Hide();
    if (Neighbours.PlaySoundFile) Neighbours.PlaySoundFile("sound\\wav0154.wav");
    return;
  }
}

void TSe_UIHandler::MoveForm(TSe_GrBasic* Window, int32_t NewIndex) {
  auto it = std::find(Forms.begin(), Forms.end(), Window);
  if (it == Forms.end()) return;
  Forms.erase(it);
  const auto index = std::clamp<int32_t>(NewIndex, 0, static_cast<int32_t>(Forms.size()));
  Forms.insert(Forms.begin() + index, Window);
}

void TSe_UIHandler::FreeAll() {
  InputDevice.FStopObject = nullptr;
  InputDevice.FFocusedObject = nullptr;
  InputDevice.DragObject = nullptr;
  InputDevice.FStayObject = nullptr;
  // In z-order, bottom first.
  for (TSe_GrBasic* w : Forms) {
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [w](const auto& entry) { return entry.get() == w; });
    if (it != owned_.end()) it->reset();
  }
  owned_.clear();
  Forms.clear();
  CreationList.clear();
  ActiveForm = nullptr;
  ModalPanel = nullptr;
  FormCount = 0;
}
