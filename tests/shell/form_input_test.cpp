// The main form's input path: the mouse objects learn the point and the held button, Esc
// closes the top closable window, then the key goes on to the focused widget, as the display
// delivers it.
#include <gtest/gtest.h>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "platform/display.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "ui/CJ_NewDialog.h"

namespace form_input_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

// A main form whose loader has finished, its globals pointing at the harness's router and
// registry for one test.
struct FormGlobals {
  // The harness must be declared before this object and outlive it, because the globals set here
  // point into it. The form's display factory yields a headless display, so no real window is
  // opened.
  explicit FormGlobals(UIHarness& h)
      : form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); }) {
    InputDevice = &h.input;
    UIHandler = &h.ui;
    // FormCreate is not called here, so the ready flag is set by hand; at 0 the form passes no
    // keys to the windows.
    form.FormReady = 1;
  }
  // Locals are destroyed in reverse order, so this runs while the harness still exists and leaves
  // no pointer to it for the next test.
  ~FormGlobals() {
    InputDevice = nullptr;
    UIHandler = nullptr;
  }
  TForm1 form;
};

// The release reuses the event of the press with just its type changed. The scancode is the one
// key field filled in; the key symbol stays zero.
void PressKey(platform::SdlInputAdapter& sdl, SDL_Scancode Code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = Code;
  sdl.HandleEvent(e);
  e.type = SDL_KEYUP;
  sdl.HandleEvent(e);
}

TEST(FormInput, EscClosesTheTopClosableWindowThenReachesTheFocus) {
  UIHarness h;
  FormGlobals globals(h);
  TFormInput form;
  platform::SdlInputAdapter sdl(form);
  Log log;
  auto& below = h.AddWindow<ui_test::Form>(log, "below");
  below.SetSize(100, 100);
  below.Show();
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(below, log, "editor");
  editor->SetSize(50, 20);
  auto& top = h.AddWindow<ui_test::Form>(log, "top");
  top.SetPosition(200, 200);
  top.Show();
  // The focus sits in the lower window, so closing the upper one does not take the focused widget
  // away. The log is cleared next, because showing windows and moving the focus may write entries
  // too.
  h.input.SetFocusObject(editor);
  log.clear();

  PressKey(sdl, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(top.Visible);
  EXPECT_TRUE(below.Visible);
  // One stroke closes one window, and the hiding comes before the key. The editor then still gets
  // the whole stroke as code 27: down, character, up.
  EXPECT_EQ(log, (Log{"top.Hide", "top.SetActive(0)", "editor.KeyDown:27", "editor.Char:27",
                      "editor.KeyUp:27"}));

  // Other keys close nothing.
  PressKey(sdl, SDL_SCANCODE_RETURN);
  EXPECT_TRUE(below.Visible);
  PressKey(sdl, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(below.Visible);
}

TEST(FormInput, AnOpenMessageDialogTakesEscAndNoWindowCloses) {
  UIHarness h;
  FormGlobals globals(h);
  TFormInput form;
  platform::SdlInputAdapter sdl(form);
  Log log;
  auto& window = h.AddWindow<ui_test::Form>(log, "window");
  window.Show();
  int steps = 0;
  // The dialog runs these callbacks while it waits, so Esc has to be pressed from inside the
  // second one. Returning false at step 10 bounds the wait should the key not end it.
  const TNewDialogShell previous = SetNewDialogShell({[] { return true; },
                                                      [&] {
                                                        h.Frame();
                                                        if (++steps == 2)
                                                          PressKey(sdl, SDL_SCANCODE_ESCAPE);
                                                        return steps < 10;
                                                      }});
  EXPECT_EQ(NewMessageDlg("a", mtCustom, MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0), mrCancel);
  // The wait ended on the very step that pressed Esc, not at the bound of 10.
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(window.Visible);
  // The callbacks hold references to this test's locals, so the earlier shell has to be back
  // before the test returns.
  SetNewDialogShell(previous);
  // Afterwards Esc closes the window again.
  PressKey(sdl, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(window.Visible);
}

TEST(FormInput, NothingReachesTheWindowsBeforeTheLoaderHasFinished) {
  UIHarness h;
  FormGlobals globals(h);
  TForm1& main = globals.form;
  main.FormReady = 0;
  TFormInput form;
  platform::SdlInputAdapter sdl(form);
  Log log;
  auto& window = h.AddWindow<ui_test::Form>(log, "window");
  window.Show();
  log.clear();

  PressKey(sdl, SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(window.Visible);
  EXPECT_TRUE(log.empty());
  main.FormReady = 1;
  PressKey(sdl, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(window.Visible);
}

TEST(FormInput, TheMouseObjectsLearnThePointAndTheHeldButton) {
  UIHarness h;
  FormGlobals globals(h);
  TFormInput form;
  platform::SdlInputAdapter sdl(form);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 40;
  e.motion.y = 50;
  sdl.HandleEvent(e);
  EXPECT_EQ(TPoint({h.mouseInfo.MouseX, h.mouseInfo.MouseY}), TPoint({40, 50}));
  EXPECT_EQ(TPoint({h.walkMouse.MouseX, h.walkMouse.MouseY}), TPoint({40, 50}));

  // SDL_Event is a union, so the motion data is wiped before the button fields are filled.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 60;
  e.button.y = 70;
  sdl.HandleEvent(e);
  EXPECT_TRUE(h.mouseInfo.ButtonDown);
  EXPECT_EQ(h.mouseInfo.LastShift, ssLeft);
  EXPECT_EQ(TPoint({h.walkMouse.MouseX, h.walkMouse.MouseY}), TPoint({60, 70}));
  // A press that no window takes is the world's: the walking mouse holds it too.
  EXPECT_TRUE(h.walkMouse.ButtonDown);

  // The button and the point (60, 70) carry over from the press; the type alone changes.
  e.type = SDL_MOUSEBUTTONUP;
  sdl.HandleEvent(e);
  EXPECT_FALSE(h.mouseInfo.ButtonDown);
  EXPECT_FALSE(h.walkMouse.ButtonDown);
  EXPECT_EQ(h.mouseInfo.LastShift, 0);
}

}  // namespace

}  // namespace form_input_test
