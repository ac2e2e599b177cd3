// Widget lifetime: windows and widgets removed and freed while their own events run, what
// the router and the registry still point at afterwards, and how a widget added to a live
// window joins its registry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"

namespace lifetime_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

ui_test::Form& OpenForm(UIHarness& h, Log& log, const std::string& id, TRect r) {
  auto& form = h.OpenWindow<ui_test::Form>(r, log, id);
  form.quietFrames = true;
  return form;
}

template <class T>
T* Place(TSe_GrBasic& parent, Log& log, const std::string& id, TRect r) {
  auto* w = TSe_GrBasic::Create<T>(parent, log, id);
  // Without skins, panels are hit by their rectangle only when not pixel-tested.
  w->PixelHit = false;
  w->SetPosition(r.Left, r.Top);
  w->SetSize(r.Right - r.Left, r.Bottom - r.Top);
  w->quietFrames = true;
  return w;
}

// A window at (100, 100) with a list panel holding one row, and a scroll bar.
struct ListWindow {
  UIHarness h;
  Log log;
  ui_test::Form* window = &OpenForm(h, log, "window", {100, 100, 300, 300});
  ui_test::Panel* list = Place<ui_test::Panel>(*window, log, "list", {0, 0, 100, 100});
  ui_test::Component* row = Place<ui_test::Component>(*list, log, "row", {10, 10, 90, 30});
  ui_test::ScrollBar* bar = Place<ui_test::ScrollBar>(*window, log, "bar", {110, 10, 120, 100});
};

// A dice game's close button: its click unregisters the window and lets it go, and the
// same release still fires the button's tag event afterwards.
TEST(WidgetLifetime, WindowRemovingItselfFromItsButtonHandlerRunsClean) {
  UIHarness h;
  Log log;
  auto& dice = OpenForm(h, log, "dice", {100, 100, 300, 200});
  auto* close = Place<ui_test::Component>(dice, log, "close", {10, 10, 60, 30});
  close->Tag = 5;
  close->OnMouseUp = [&] {
    auto gone = h.ui.RemoveForm(&dice);
    log.push_back(gone ? "removed" : "not registered");
  };
  close->OnMouseUpTag = [&](int32_t tag) { log.push_back("tag" + std::to_string(tag)); };

  h.Move(115, 115);
  h.Frame();
  ASSERT_EQ(h.input.FStopObject, close);
  log.clear();
  EXPECT_TRUE(h.LeftClick(115, 115));
  EXPECT_EQ(log, (Log{"close.SetActive(0)", "close.MouseDown", "dice.SetActive(1)", "close.Click",
                      "close.MouseUp", "removed", "tag5"}));
  EXPECT_EQ(h.ui.FormCount, 0);

  // Nothing of the window is reachable any more.
  log.clear();
  h.Frame();
  h.LeftClick(115, 115);
  h.Key(13);
  h.Type("a");
  EXPECT_TRUE(log.empty());
}

// The same through SDL events, the way the display delivers a click.
TEST(WidgetLifetime, WindowFreeingItselfOnAnSdlClickRunsClean) {
  UIHarness h;
  Log log;
  auto& dice = OpenForm(h, log, "dice", {100, 100, 300, 200});
  auto* close = Place<ui_test::Component>(dice, log, "close", {10, 10, 60, 30});
  int tags = 0;
  close->OnMouseUp = [&] { (void)h.ui.RemoveForm(&dice); };
  close->OnMouseUpTag = [&](int32_t) { ++tags; };
  h.Move(115, 115);
  h.Frame();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = 115;
  e.button.y = 115;
  h.sdl.HandleEvent(e);
  e.type = SDL_MOUSEBUTTONUP;
  h.sdl.HandleEvent(e);
  EXPECT_EQ(tags, 1);
  EXPECT_EQ(h.ui.FormCount, 0);
  h.Frame();
}

// A window whose per-frame step ends its game and frees itself, then reads its own state.
class SelfEndingWindow : public TSe_Form {
 public:
  explicit SelfEndingWindow(TSe_UIHandler& ui) : ui_(ui) {}
  void Process() override {
    if (!ending) return;
    ui_.FreeForm(this);
    finishedAs = Name;
  }
  bool ending = false;
  std::string finishedAs;

 private:
  TSe_UIHandler& ui_;
};

TEST(WidgetLifetime, WindowFreeingItselfInItsFrameStepRunsClean) {
  UIHarness h;
  Log log;
  auto& below = OpenForm(h, log, "below", {0, 0, 50, 50});
  auto& game = h.AddWindow<SelfEndingWindow>(h.ui);
  game.Show();
  game.ending = true;
  h.Frame();
  EXPECT_EQ(h.ui.FormCount, 1);
  EXPECT_EQ(h.ui.ActiveForm, nullptr);
  h.Frame();
  (void)below;
}

// Each case leaves one router reference on a widget, frees that widget (taken out of its
// parent and let go), then sends the event that would reach it.
struct StaleCase {
  const char* what;
  std::function<void(ListWindow&)> point;
  bool freeBar;
  std::function<void(UIHarness&)> event;
};

TEST(WidgetLifetime, FreedWidgetIsForgottenByTheRouter) {
  const StaleCase cases[] = {
      {"focused row, then a key",
       [](ListWindow& s) {
         s.h.Move(115, 115);
         s.h.Frame();
         s.h.Press(kMouseLeft, 115, 115, ssLeft);
         s.h.Release(kMouseLeft, 115, 115);
       },
       false, [](UIHarness& h) { h.Key(40); }},
      {"focused row, then typed text and the wheel",
       [](ListWindow& s) { s.h.input.SetFocusObject(s.row); }, false,
       [](UIHarness& h) {
         h.Type("a");
         h.Wheel(true);
       }},
      {"row under the mouse, then a click",
       [](ListWindow& s) {
         s.h.Move(115, 115);
         s.h.Frame();
       },
       false,
       [](UIHarness& h) {
         h.input.Click();
         h.input.DblClick();
         h.Release(kMouseRight, 115, 115);
       }},
      {"pressed scroll bar, then a move outside",
       [](ListWindow& s) {
         s.h.Move(215, 115);
         s.h.Frame();
         s.h.Press(kMouseLeft, 215, 115, ssLeft);
         s.h.Move(400, 400, ssLeft);
         s.h.Frame();
       },
       true, [](UIHarness& h) { h.Move(401, 400, ssLeft); }},
      {"dragged item, then the drop",
       [](ListWindow& s) {
         s.h.input.DragObject = s.row;
         s.h.Move(400, 400);
         s.h.Frame();
       },
       false, [](UIHarness& h) { h.Release(kMouseLeft, 400, 400); }},
  };
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow s;
    c.point(s);
    s.log.clear();
    {
      auto gone = c.freeBar ? s.window->RemoveChild(s.bar) : s.list->RemoveChild(s.row);
      ASSERT_TRUE(gone);
    }
    c.event(s.h);
    for (const std::string& entry : s.log) {
      EXPECT_TRUE(entry.rfind("row.", 0) != 0 && entry.rfind("bar.", 0) != 0) << entry;
    }
    s.h.Frame();
  }
}

// A focused row inside a panel: freeing the panel lets go of the row as well.
TEST(WidgetLifetime, FreeingAParentForgetsTheFocusedDescendant) {
  ListWindow s;
  s.h.input.SetFocusObject(s.row);
  { auto gone = s.window->RemoveChild(s.list); }
  EXPECT_EQ(s.h.input.FFocusedObject, nullptr);
  EXPECT_EQ(s.h.input.FStopObject, nullptr);
  s.h.Key(40);
}

// A window activated without being registered, then freed: the registry lets go of it.
TEST(WidgetLifetime, FreedActiveOrModalWindowIsForgottenByTheRegistry) {
  UIHarness h;
  auto loose = std::make_unique<TSe_Form>();
  h.ui.Activate(loose.get(), true);
  h.ui.SetModalPanel(true, loose.get());
  loose.reset();
  EXPECT_EQ(h.ui.ActiveForm, nullptr);
  EXPECT_EQ(h.ui.ModalPanel, nullptr);
  h.ui.SetPopupActive(true);
  EXPECT_EQ(h.input.FFocusedObject, nullptr);
}

// A row that frees itself from its list when clicked, and a list freeing the row under the
// mouse while it draws: the pass goes on over live widgets.
TEST(WidgetLifetime, WidgetsFreedDuringTheirOwnEventsOrTheDrawPass) {
  ListWindow s;
  UIHarness& h = s.h;
  Log& log = s.log;
  ui_test::Panel* list = s.list;
  ui_test::Component* first = s.row;
  auto* second = Place<ui_test::Component>(*list, log, "second", {10, 40, 90, 60});
  first->OnMouseDown = [list, first] { list->FreeChild(first); };
  first->OnMouseDownTag = [&log](int32_t) { log.push_back("first.tag"); };
  h.Move(115, 115);
  h.Frame();
  h.Press(kMouseLeft, 115, 115, ssLeft);
  ASSERT_EQ(list->ChildCount, 1);
  EXPECT_EQ(list->Children[0].get(), second);
  EXPECT_EQ(h.input.FFocusedObject, nullptr);
  EXPECT_EQ(log.back(), "first.tag");

  // Every child of the list goes while the list's children render.
  class Clearing : public ui_test::Widget {
   public:
    using ui_test::Widget::Widget;
    void Draw() override {
      if (list != nullptr) {
        while (!list->Children.empty()) list->FreeChild(list->Children.back().get());
      }
    }
    TSe_GrBasic* list = nullptr;
  };
  auto* clearing = Place<Clearing>(*list, log, "clearing", {0, 0, 1, 1});
  clearing->list = list;
  h.Frame();
  EXPECT_EQ(list->ChildCount, 0);
  h.Frame();
}

// What a widget class sets up from its owner it does in `Attached`, which runs once the
// widget has its parent and the parent's registry.
class CentredLabel : public TSe_Component {
 public:
  void Attached() override {
    SetSize(20, 10);
    SetPosition((Parent->Width - Width) / 2, (Parent->Height - Height) / 2);
    registryAtSetUp = Handler;
  }
  TSe_UIHandler* registryAtSetUp = nullptr;
};

TEST(WidgetConstruction, AttachedRunsWithParentAndRegistry) {
  UIHarness h;
  Log log;
  auto& form = OpenForm(h, log, "form", {0, 0, 100, 60});
  auto* label = TSe_GrBasic::Create<CentredLabel>(form);
  EXPECT_EQ(label->GetScreenPos(), (TPoint{40, 25}));
  EXPECT_EQ(label->registryAtSetUp, &h.ui);

  // Before registration there is a parent but no registry yet; registering adds it.
  auto loose = std::make_unique<TSe_Form>();
  loose->SetSize(40, 40);
  auto* early = TSe_GrBasic::Create<CentredLabel>(*loose);
  EXPECT_EQ(early->registryAtSetUp, nullptr);
  EXPECT_EQ(early->GetScreenPos(), (TPoint{10, 15}));
  h.ui.AddForm(std::move(loose));
  EXPECT_EQ(early->Handler, &h.ui);
}

// A draw-pass step that frees the widget under the mouse (a pop-up closing its item)
// leaves none to the steps after it.
TEST(WidgetLifetime, DrawPassStepFreeingTheWidgetUnderTheMouse) {
  ListWindow s;
  std::vector<TSe_GrBasic*> seen;
  s.h.ui.Neighbours.PopupInfo = [&s](TSe_GrBasic* w) {
    if (w == s.row) s.list->FreeChild(s.row);
  };
  s.h.ui.Neighbours.UpdateCursor = [&seen](TSe_GrBasic* w) { seen.push_back(w); };
  s.h.Move(115, 115);
  s.h.Frame();
  EXPECT_EQ(seen, (std::vector<TSe_GrBasic*>{nullptr}));
  EXPECT_EQ(s.list->ChildCount, 0);
}

// Several references to one widget, copied, moved on and dropped in any order: those still
// on it empty themselves when it goes, the others are untouched.
TEST(WidgetLifetime, ReferencesEmptyThemselvesWhenTheirWidgetGoes) {
  auto a = std::make_unique<TSe_Editor>();
  TSe_GrBasic b;
  TSe_WidgetRef<TSe_Editor> first = a.get();
  auto second = std::make_unique<TSe_WidgetRef<TSe_Editor>>(first);
  TSe_WidgetRef<> third = a.get();
  TSe_WidgetRef<> onB;
  onB = &b;
  TSe_WidgetRef<> moved = third;
  second.reset();
  third = &b;
  EXPECT_EQ(first->Name, "editor");
  EXPECT_EQ(moved, a.get());

  a.reset();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(moved, nullptr);
  EXPECT_EQ(third, &b);
  EXPECT_EQ(onB, &b);
  first = nullptr;
}

// A widget added to a window that is already registered belongs to that registry, so a
// modal panel blocks it like the widgets that were there at registration.
TEST(WidgetConstruction, ChildAddedAfterRegistrationJoinsTheRegistry) {
  UIHarness h;
  Log log;
  auto& form = OpenForm(h, log, "form", {0, 0, 100, 100});
  auto* panel = TSe_GrBasic::Create<TSe_GrBasic>(form);
  auto* late = TSe_GrBasic::Create<TSe_Component>(*panel);
  EXPECT_EQ(late->Handler, &h.ui);
  auto& modal = OpenForm(h, log, "modal", {200, 200, 300, 300});
  h.ui.SetModalPanel(true, &modal);
  EXPECT_TRUE(late->IsBlockedByModal());

  // Taken out of the window, it belongs to no registry until it is added again.
  auto taken = panel->RemoveChild(late);
  EXPECT_EQ(late->Handler, nullptr);
  EXPECT_FALSE(late->IsBlockedByModal());
  modal.AddChild(std::move(taken));
  EXPECT_EQ(late->Handler, &h.ui);
  EXPECT_FALSE(late->IsBlockedByModal());
}

// Every kind of widget whose own handler frees its window while the press, the release or
// the drag is under way: the rest of the event runs over live memory and reaches nothing.
TEST(WidgetLifetime, WidgetsFreeingTheirWindowFromTheirOwnHandlers) {
  struct Case {
    const char* what;
    std::function<TSe_Component*(TSe_Form&)> make;
    int button;
    bool onPress;
  };
  const auto place = [](TSe_Component* w) {
    w->SetPosition(10, 10);
    w->SetSize(80, 30);
    w->PixelHit = false;
    w->SoundOnRelease = true;
    w->RightPressSound = true;
    return w;
  };
  const Case cases[] = {
      {"skinned button, click",
       [&](TSe_Form& f) { return place(TSe_GrBasic::Create<TSe_Button>(f)); }, kMouseLeft, false},
      {"skinned button, press",
       [&](TSe_Form& f) { return place(TSe_GrBasic::Create<TSe_Button>(f)); }, kMouseLeft, true},
      {"toggle button, click",
       [&](TSe_Form& f) {
         auto* b = TSe_GrBasic::Create<TSe_FixedButton>(f);
         b->SetToggleMode(1);
         return place(b);
       },
       kMouseLeft, false},
      {"fixed button, press",
       [&](TSe_Form& f) { return place(TSe_GrBasic::Create<TSe_FixedButton>(f)); }, kMouseLeft,
       true},
      {"slider, press",
       [&](TSe_Form& f) {
         auto* bar = TSe_GrBasic::Create<TSe_ProcessBar>(f);
         bar->Draggable = true;
         return place(bar);
       },
       kMouseLeft, true},
      {"window, right press", [](TSe_Form& f) { return &f; }, kMouseRight, true},
      {"window, right release", [](TSe_Form& f) { return &f; }, kMouseRight, false},
      {"window, press", [](TSe_Form& f) { return &f; }, kMouseLeft, true},
  };
  for (const Case& c : cases) {
    UIHarness h;
    auto& window = h.OpenWindow<TSe_Form>({100, 100, 300, 200});
    TSe_Component* target = c.make(window);
    const auto close = [&h, &window] { h.ui.FreeForm(&window); };
    if (c.button == kMouseLeft) {
      (c.onPress ? target->OnMouseDown : target->OnMouseUp) = close;
    } else {
      (c.onPress ? target->OnRightMouseDown : target->OnRightMouseUp) = close;
    }
    h.Move(120, 120);
    h.Frame();
    h.Press(c.button, 120, 120, c.button == kMouseLeft ? ssLeft : ssRight);
    h.Move(130, 120, ssLeft);
    h.Release(c.button, 130, 120);
    EXPECT_EQ(h.ui.FormCount, 0) << c.what;
    h.Frame();
    EXPECT_EQ(h.input.FStopObject, nullptr) << c.what;
  }
}

}  // namespace

}  // namespace lifetime_test
