// The window registry: z-order and activation, the two draw passes, modal mode, the Esc
// rules, hiding everything and removing a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"

namespace registry_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

// The braced pointers become a vector that EXPECT_EQ compares with Forms or CreationList by
// address and position. In Forms the last entry is the topmost window.
std::vector<TSe_GrBasic*> Order(std::initializer_list<TSe_GrBasic*> windows) {
  return windows;
}

// Windows opened without a rectangle overlap, so z-order alone decides which of them is hit at
// (50, 50). A window opened this way ends up visible and active, whereas a Form from AddWindow
// stays hidden until Show.
template <class T = ui_test::Form>
T& OpenForm(UIHarness& h, Log& log, const std::string& id, TRect r = {0, 0, 100, 100}) {
  return h.OpenWindow<T>(r, log, id);
}

size_t Count(const Log& log, const std::string& entry) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

TEST(Registry, EmptyRegistryDoesNothing) {
  UIHarness h;
  h.Frame();
  h.ui.CloseTopWindow();
  h.ui.HideAll();
  EXPECT_EQ(h.ui.FormCount, 0);
  EXPECT_EQ(h.input.FStopObject, nullptr);
}

TEST(Registry, AddFormSetsHandlerAndTextColourOnTheWholeWindow) {
  UIHarness h;
  h.ui.SetTextColorAll(1234);
  // The children are attached before the window is registered, so AddForm itself has to walk the
  // tree: button is a grandchild and still gets the handler.
  auto window = std::make_unique<TSe_FixedForm>();
  auto* plain = TSe_GrBasic::Create<TSe_GrBasic>(*window);
  auto* button = TSe_GrBasic::Create<TSe_Component>(*plain);
  TSe_FixedForm* w = window.get();
  h.ui.AddForm(std::move(window));
  EXPECT_EQ(w->Handler, &h.ui);
  EXPECT_EQ(button->Handler, &h.ui);
  EXPECT_EQ(w->TextColor, 1234);
  EXPECT_EQ(h.ui.FormCount, 1);
  EXPECT_EQ(h.ui.CreationList, Order({w}));
}

TEST(Registry, ShowActivatesAndDeactivatesTheOtherWindows) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  auto& b = h.AddWindow<ui_test::FixedForm>(log, "b");
  auto& plain = h.AddWindow<ui_test::Component>(log, "plain");
  log.clear();

  b.Show();
  EXPECT_EQ(h.ui.ActiveForm, &b);
  EXPECT_EQ(h.ui.Forms, Order({&a, &plain, &b}));
  EXPECT_EQ(h.ui.CreationList, Order({&a, &b, &plain}));
  // Windows below the top are set inactive; a plain component is not a window.
  EXPECT_EQ(Count(log, "a.SetActive(0)"), 1u);
  EXPECT_EQ(Count(log, "plain.SetActive(0)"), 0u);

  // An unregistered window only becomes the active one.
  TSe_Form loose;
  h.ui.Activate(&loose, true);
  EXPECT_EQ(h.ui.ActiveForm, &loose);
  EXPECT_EQ(h.ui.Forms, Order({&a, &plain, &b}));
}

TEST(Registry, HidingTheTopWindowActivatesTheNextVisibleOneBelow) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  auto& hidden = h.AddWindow<ui_test::Form>(log, "hidden");
  auto& b = OpenForm(h, log, "b");
  auto& c = OpenForm(h, log, "c");
  EXPECT_EQ(h.ui.Forms, Order({&a, &hidden, &b, &c}));

  // Not on top: nothing moves.
  a.Hide();
  EXPECT_EQ(h.ui.Forms, Order({&a, &hidden, &b, &c}));
  EXPECT_EQ(h.ui.ActiveForm, &c);

  a.Show();
  EXPECT_EQ(h.ui.Forms, Order({&hidden, &b, &c, &a}));
  // a is now on top, so hiding it looks downwards for the next visible window. That is c, which
  // goes to the end and leaves a just below it.
  a.Hide();
  EXPECT_EQ(h.ui.Forms, Order({&hidden, &b, &a, &c}));
  EXPECT_EQ(h.ui.ActiveForm, &c);

  // With c gone the search passes over the invisible a and raises b. Hiding b then finds no
  // candidate, so b stays both last and active although it is invisible.
  c.Hide();
  b.Hide();
  // Nothing visible below: nothing changes.
  EXPECT_EQ(h.ui.Forms, Order({&hidden, &a, &c, &b}));
  EXPECT_EQ(h.ui.ActiveForm, &b);
}

TEST(Registry, TopWindowWinsTheHitAndMoveFormReorders) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  auto& b = OpenForm(h, log, "b");
  // The hit is worked out while a frame is drawn, so each change of mouse position or z-order
  // needs a Frame before FStopObject is read.
  h.Move(50, 50);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &b);

  h.ui.MoveForm(&a, 1);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &a);
  h.ui.MoveForm(&a, 0);
  EXPECT_EQ(h.ui.Forms, Order({&a, &b}));
}

TEST(Registry, SecondPassDrawsTopMostPanelsAndStayOnTopWindowsAboveAll) {
  UIHarness h;
  Log log;
  auto& panel = h.AddWindow<ui_test::Panel>(log, "panel");
  panel.SetSize(100, 100);
  panel.TopMost = true;
  panel.PixelHit = false;
  auto& stay = h.AddWindow<ui_test::FixedForm>(log, "stay");
  stay.SetSize(100, 100);
  stay.StayOnTop = true;
  stay.Show();
  auto& top = OpenForm(h, log, "top");
  log.clear();

  h.Move(50, 50);
  h.Frame();
  // The first pass leaves out the TopMost panel and draws stay and top in z-order; the second
  // draws the panel, then stay again. Because that second turn of stay is the last one, it takes
  // the hit, though top lies above it in Forms.
  EXPECT_EQ(log, (Log{"panel.Process", "stay.Process", "top.Process", "stay.Render", "top.Render",
                      "panel.Render", "stay.Render"}));
  EXPECT_EQ(h.input.FStopObject, &stay);
  (void)top;
}

TEST(Registry, ModalModeSkipsWindowsNotMarkedForIt) {
  UIHarness h;
  Log log;
  auto& below = OpenForm(h, log, "below");
  // blocked covers the same square above this window, so a hit on below shows that modal mode
  // takes a skipped window out of hit testing as well as out of drawing.
  below.ShowInModal = true;
  auto& blocked = OpenForm(h, log, "blocked");
  auto& stay = h.AddWindow<ui_test::FixedForm>(log, "stay");
  stay.SetPosition(300, 300);
  stay.SetSize(10, 10);
  stay.StayOnTop = true;
  stay.Show();
  h.ui.SetModalMode(true);
  log.clear();

  h.Move(50, 50);
  h.Frame();
  EXPECT_EQ(Count(log, "blocked.Render"), 0u);
  EXPECT_EQ(Count(log, "stay.Render"), 1u);
  // The press falls through to the window below.
  EXPECT_EQ(h.input.FStopObject, &below);
  EXPECT_TRUE(h.Press(kMouseLeft, 50, 50, ssLeft));
  EXPECT_EQ(h.input.FFocusedObject, &below);
  (void)blocked;
}

TEST(Registry, FailingWindowDoesNotStopTheFirstPass) {
  UIHarness h;
  Log log;
  auto& bad = OpenForm(h, log, "bad");
  // bad is first in Forms and throws before good has had its turn, so good is hit only if the pass
  // goes on after the exception.
  bad.throwOnRender = true;
  auto& good = OpenForm(h, log, "good", {200, 200, 300, 300});
  h.Move(250, 250);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &good);
}

TEST(Registry, ProcessPassIncludesHiddenWindows) {
  UIHarness h;
  Log log;
  h.AddWindow<ui_test::Form>(log, "hidden");
  h.Frame();
  // Rendered too, but a hidden window returns at once.
  EXPECT_EQ(log, (Log{"hidden.Process", "hidden.Render"}));
}

TEST(Registry, NeighbourStepsSeeTheObjectUnderTheMouse) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  std::vector<std::pair<std::string, TSe_GrBasic*>> steps;
  // name is captured by value because the parameter is gone once record returns; steps is shared
  // by reference so that the order across the four hooks can be checked.
  auto record = [&steps](std::string name) {
    return [&steps, name](TSe_GrBasic* w) { steps.emplace_back(name, w); };
  };
  h.ui.Neighbours.PopupInfo = record("popup");
  h.ui.Neighbours.MissionListHover = record("mission");
  h.ui.Neighbours.LostPropertyInfo = record("lost");
  h.ui.Neighbours.UpdateCursor = record("cursor");

  h.Move(50, 50);
  h.Frame();
  h.Move(500, 500);
  h.Frame();
  using Step = std::pair<std::string, TSe_GrBasic*>;
  // Each frame runs the four steps once in this order, after the hit is known. Where no window
  // lies they are called with null rather than skipped, so a hook has to accept it.
  EXPECT_EQ(steps, (std::vector<Step>{{"popup", &a},
                                      {"mission", &a},
                                      {"lost", &a},
                                      {"cursor", &a},
                                      {"popup", nullptr},
                                      {"mission", nullptr},
                                      {"lost", nullptr},
                                      {"cursor", nullptr}}));
}

// Windows of the classes that the Esc rule treats apart.
class ChatForm : public ui_test::Form {
 public:
  using ui_test::Form::Form;
  // CloseTopWindow passes over such a window and goes on to the one below, just as it does when
  // EscClosable is false.
  bool IsEscExempt() const override { return true; }
};

class MiniMapForm : public ui_test::Form {
 public:
  using ui_test::Form::Form;
  // Whether Esc closes this window or stops at it depends on the MemoryMode hook: at 2 it closes
  // like others, at 0 the search ends here and nothing below is touched.
  bool IsMiniMapForm() const override { return true; }
};

// Four windows are stacked so that Esc meets them from the top as notClosable, chat, miniMap,
// closable. The hooks capture this, so the fixture must stay at the address where it was built.
struct EscFixture {
  UIHarness h;
  Log log;
  std::vector<std::string> sounds;
  ui_test::Form* closable;
  ui_test::Form* notClosable;
  ui_test::Form* chat;
  ui_test::Form* miniMap;
  int memoryMode = 0;

  EscFixture() {
    closable = &OpenForm(h, log, "closable");
    miniMap = &OpenForm<MiniMapForm>(h, log, "miniMap");
    chat = &OpenForm<ChatForm>(h, log, "chat");
    notClosable = &OpenForm(h, log, "notClosable");
    notClosable->EscClosable = false;
    h.ui.Neighbours.MemoryMode = [this] { return memoryMode; };
    h.ui.Neighbours.PlaySoundFile = [this](const std::string& f) { sounds.push_back(f); };
  }
};

TEST(Registry, EscStopsAtTheMiniMapOutsideShortMemoryMode) {
  EscFixture f;
  f.h.ui.CloseTopWindow();
  EXPECT_TRUE(f.miniMap->Visible);
  EXPECT_TRUE(f.closable->Visible);
  EXPECT_TRUE(f.sounds.empty());
}

TEST(Registry, EscClosesTheTopClosableWindowWithItsSound) {
  EscFixture f;
  f.memoryMode = 2;
  f.h.ui.CloseTopWindow();
  EXPECT_FALSE(f.miniMap->Visible);
  EXPECT_TRUE(f.chat->Visible);
  EXPECT_TRUE(f.notClosable->Visible);
  EXPECT_EQ(f.sounds, (std::vector<std::string>{"sound\\wav0154.wav"}));

  // Each call closes one window at most: miniMap went first, closable goes now. The third call
  // finds only chat and notClosable, so the sound count stays at 2.
  f.h.ui.CloseTopWindow();
  EXPECT_FALSE(f.closable->Visible);
  f.h.ui.CloseTopWindow();
  EXPECT_EQ(f.sounds.size(), 2u);
  EXPECT_TRUE(f.chat->Visible);
}

TEST(Registry, EscTreatsWindowsOfOtherClassesAlike) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  auto& b = OpenForm(h, log, "b");
  h.ui.CloseTopWindow();
  EXPECT_FALSE(b.Visible);
  EXPECT_EQ(h.ui.ActiveForm, &a);
}

TEST(Registry, HideAllKeepsActiveWindowAndZOrderAndRunsNoHide) {
  UIHarness h;
  Log log;
  auto& a = OpenForm(h, log, "a");
  auto& b = OpenForm(h, log, "b");
  log.clear();
  // HideAll makes the windows invisible without the hand-over that Hide does. Hiding b the usual
  // way would raise a; here b stays last and active although it is invisible.
  h.ui.HideAll();
  EXPECT_FALSE(a.Visible);
  EXPECT_FALSE(b.Visible);
  EXPECT_EQ(h.ui.ActiveForm, &b);
  EXPECT_EQ(h.ui.Forms, Order({&a, &b}));
  EXPECT_TRUE(log.empty());
}

TEST(Registry, ModalPanelBlocksOtherWindowsComponents) {
  UIHarness h;
  Log log;
  auto& form = OpenForm(h, log, "form");
  auto* button = TSe_GrBasic::Create<TSe_Component>(form);
  auto& panel = OpenForm(h, log, "panel");
  auto* ok = TSe_GrBasic::Create<TSe_Component>(panel);
  panel.SetActive(false);
  h.ui.Activate(&form, true);

  h.ui.SetModalPanel(true, &panel);
  EXPECT_EQ(h.ui.Forms.back(), &panel);
  EXPECT_TRUE(button->IsBlockedByModal());
  EXPECT_FALSE(ok->IsBlockedByModal());
  h.ui.SetModalPanel(false, &panel);
  EXPECT_FALSE(button->IsBlockedByModal());
  TSe_Component loose;
  EXPECT_FALSE(loose.IsBlockedByModal());
}

TEST(Registry, PopupActivePutsTheFocusOnTheActiveWindowsFocusChild) {
  UIHarness h;
  Log log;
  auto& form = OpenForm(h, log, "form");
  auto* label = TSe_GrBasic::Create<TSe_Component>(form);
  label->CanFocus = false;
  // Editors are not focusable of themselves; a window that wants one as its focus child
  // says so.
  auto* hiddenEdit = TSe_GrBasic::Create<TSe_Editor>(form);
  hiddenEdit->Visible = false;
  hiddenEdit->CanFocus = true;
  auto* edit = TSe_GrBasic::Create<TSe_Editor>(form);
  edit->CanFocus = true;
  // The index counts children from 0 in creation order and points at hiddenEdit. Since that one is
  // invisible, the search goes on to edit at 2 and the found index is stored back.
  form.FocusChildIndex = 1;

  h.ui.SetPopupActive(true);
  EXPECT_TRUE(h.ui.PopupActive);
  EXPECT_EQ(h.input.FFocusedObject, edit);
  EXPECT_EQ(h.input.FStopObject, edit);
  EXPECT_EQ(form.FocusChildIndex, 2);

  edit->Visible = false;
  EXPECT_EQ(form.GetFocusChild(), &form);
}

TEST(Registry, RemoveFormReleasesTheRoutersReferencesToTheWholeWindow) {
  UIHarness h;
  Log log;
  auto& keep = OpenForm(h, log, "keep");
  auto& dice = OpenForm(h, log, "dice", {200, 200, 300, 300});
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(dice, log, "editor");
  editor->SetSize(50, 20);
  editor->PixelHit = false;
  auto* bar = TSe_GrBasic::Create<ui_test::ScrollBar>(dice, log, "bar");
  bar->SetPosition(60, 0);
  bar->SetSize(10, 50);
  ASSERT_EQ(editor->Handler, &h.ui);

  // (265, 205) lies on the bar, which the press makes the stay object. The next move passes ssLeft
  // because a move with nothing held would drop the bar. The press at (205, 205) then focuses the
  // editor, so the router refers to two children of dice.
  h.Move(265, 205);
  h.Frame();
  h.Press(kMouseLeft, 265, 205, ssLeft);
  EXPECT_EQ(h.input.FStayObject, bar);
  h.Move(205, 205, ssLeft);
  h.Frame();
  h.Press(kMouseLeft, 205, 205, ssLeft);
  EXPECT_EQ(h.input.FFocusedObject, editor);
  h.input.DragObject = &keep;
  h.ui.SetModalPanel(true, &dice);
  ASSERT_EQ(h.ui.ActiveForm, &dice);

  // Ownership comes back to the caller, so dice and its children are still alive for the checks
  // below; editor->Handler could not be read otherwise.
  TSe_Owned<> removed = h.ui.RemoveForm(&dice);
  ASSERT_EQ(removed.get(), &dice);
  EXPECT_EQ(h.input.FFocusedObject, nullptr);
  EXPECT_EQ(h.input.FStopObject, nullptr);
  EXPECT_EQ(h.input.FStayObject, nullptr);
  EXPECT_EQ(h.input.DragObject, &keep);
  // Nor do the registry's own references outlive the registration.
  EXPECT_EQ(h.ui.ActiveForm, nullptr);
  EXPECT_EQ(h.ui.ModalPanel, nullptr);
  EXPECT_EQ(editor->Handler, nullptr);
  EXPECT_EQ(h.ui.FormCount, 1);
  EXPECT_EQ(h.ui.CreationList, Order({&keep}));

  removed.reset();
  log.clear();
  h.Key(13);
  h.Type("a");
  EXPECT_TRUE(log.empty());
  // A window that is not registered is refused.
  TSe_Form loose;
  EXPECT_EQ(h.ui.RemoveForm(&loose), nullptr);
  EXPECT_EQ(h.ui.FormCount, 1);
}

// Freeing every window (the client's end) leaves the router and the registry pointing at
// none of them, so a late key or character reaches nothing.
TEST(Registry, FreeAllLeavesNoReferenceToTheFreedWindows) {
  UIHarness h;
  Log log;
  auto& window = OpenForm(h, log, "window");
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(window, log, "editor");
  editor->SetSize(50, 20);
  editor->PixelHit = false;
  h.Move(5, 5);
  h.Frame();
  h.Press(kMouseLeft, 5, 5, ssLeft);
  ASSERT_EQ(h.input.FFocusedObject, editor);
  h.ui.SetModalPanel(true, &window);

  h.ui.FreeAll();
  EXPECT_EQ(h.input.FStopObject, nullptr);
  EXPECT_EQ(h.input.FFocusedObject, nullptr);
  EXPECT_EQ(h.ui.ActiveForm, nullptr);
  EXPECT_EQ(h.ui.ModalPanel, nullptr);
  EXPECT_EQ(h.ui.FormCount, 0);
  // No expectation follows: the calls have to run through without reaching a freed widget. window
  // and editor are dangling from FreeAll on and must not be used.
  h.Key(13);
  h.Type("a");
  h.Frame();
}

}  // namespace

}  // namespace registry_test
