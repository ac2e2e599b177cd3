// SDL2 events made by hand, turned into the main form's input calls.
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_widgets.h"
#include "common/scoped_env.h"
#include "common/ui_harness.h"
#include "platform/locale.h"

namespace sdl_input_test {

namespace {

using platform::SdlInputAdapter;
using Log = std::vector<std::string>;

// Turns each input call into one line of text, so a test can compare calls, arguments and order in
// a single check. The number after s is the shift set as a sum: 1 Shift, 2 Alt, 4 Ctrl, 8 left
// button, 16 right, 32 middle. For example, s25 is Shift with the left and right buttons held.
class RecordingForm final : public platform::FormInput {
 public:
  void MouseDown(int b, TShiftState s, int32_t x, int32_t y) override { Add("down", b, s, x, y); }
  void MouseUp(int b, TShiftState s, int32_t x, int32_t y) override { Add("up", b, s, x, y); }
  void MouseMove(TShiftState s, int32_t x, int32_t y) override {
    log.push_back("move s" + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void Click() override { log.push_back("click"); }
  void DblClick() override { log.push_back("dblclick"); }
  void MouseWheel(bool up, TShiftState s, TPoint p) override {
    log.push_back(std::string(up ? "wheelup" : "wheeldown") + " s" + std::to_string(s) + " " +
                  std::to_string(p.X) + "," + std::to_string(p.Y));
  }
  // The key comes by reference, so a form may change it. The recorder leaves it as it was, and any
  // character that follows is therefore made from the unchanged key.
  void KeyDown(uint16_t& k, TShiftState s) override {
    log.push_back("keydown " + std::to_string(k) + " s" + std::to_string(s));
  }
  void KeyUp(uint16_t& k, TShiftState s) override {
    log.push_back("keyup " + std::to_string(k) + " s" + std::to_string(s));
  }
  // One byte arrives per call, so a Big5 character leaves two entries, lead byte first.
  void CharInput(uint8_t ch) override { log.push_back("char " + std::to_string(ch)); }

  Log log;

 private:
  // Shared by MouseDown and MouseUp, so both lines have the same shape; b is 0 for left, 1 for
  // right and 2 for middle.
  void Add(const char* what, int b, TShiftState s, int32_t x, int32_t y) {
    log.push_back(std::string(what) + " b" + std::to_string(b) + " s" + std::to_string(s) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
};

// SDL counts quick presses in clicks, and the adapter tells a double click by the value 2. The
// default of 1 is a plain press.
SDL_Event Button(bool down, uint8_t button, int32_t x, int32_t y, uint8_t clicks = 1) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int32_t x, int32_t y, uint32_t state = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// For a modifier key, mod is the state after the event, as SDL reports it: pressing Shift carries
// KMOD_LSHIFT and releasing it carries KMOD_NONE. The sym follows the keyboard layout while the
// scancode names the physical place, so tests can set them apart.
SDL_Event Key(bool down, SDL_Scancode sc, SDL_Keycode sym, uint16_t mod = KMOD_NONE,
              bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// The copy is cut to the event's fixed text field and always ends in a zero, so the strings given
// here must be short enough to fit whole.
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

// A positive y turns the wheel up. SDL_MOUSEWHEEL_FLIPPED means the sign is reversed and has to be
// turned back by the receiver.
SDL_Event Wheel(int32_t y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// The form is declared before the adapter because the adapter is built on a reference to it. Feed
// empties the log but not the adapter, so held buttons, modifiers and the last position carry over
// from one Feed to the next.
struct Fixture {
  RecordingForm form;
  SdlInputAdapter adapter{form};
  Log Feed(std::initializer_list<SDL_Event> events) {
    form.log.clear();
    for (const SDL_Event& e : events) adapter.HandleEvent(e);
    return form.log;
  }
};

TEST(SdlInput, PressIncludesTheButtonAndReleaseExcludesIt) {
  Fixture f;
  // The shift sums follow the buttons: Shift 1 and right 16 give s17, left adds 8 for s25, and
  // letting go of right leaves s9. Only the left release brings a click, and the X1 press at the
  // end logs nothing.
  EXPECT_EQ(f.Feed({Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
                    Button(true, SDL_BUTTON_RIGHT, 10, 20), Button(true, SDL_BUTTON_LEFT, 11, 20),
                    Motion(12, 21, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
                    Button(false, SDL_BUTTON_RIGHT, 12, 21), Button(false, SDL_BUTTON_LEFT, 12, 21),
                    Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE),
                    Button(true, SDL_BUTTON_MIDDLE, 1, 2), Button(false, SDL_BUTTON_MIDDLE, 1, 2),
                    Button(true, SDL_BUTTON_X1, 1, 2)}),
            (Log{"keydown 16 s1", "down b1 s17 10,20", "down b0 s25 11,20", "move s25 12,21",
                 "up b1 s9 12,21", "click", "up b0 s1 12,21", "keyup 16 s0", "down b2 s32 1,2",
                 "up b2 s0 1,2"}));
}

// The original platform reports the click before the release, and the release that ends a
// double click brings no click.
TEST(SdlInput, ClickComesBeforeMouseUpAndNotAfterADoubleClick) {
  Fixture f;
  // The count of 2 puts dblclick ahead of its press and leaves the second release without a click.
  // The count of 3 is a plain press again, so its release clicks once more.
  EXPECT_EQ(
      f.Feed({Button(true, SDL_BUTTON_LEFT, 5, 5, 1), Button(false, SDL_BUTTON_LEFT, 5, 5, 1),
              Button(true, SDL_BUTTON_LEFT, 5, 5, 2), Button(false, SDL_BUTTON_LEFT, 5, 5, 2),
              Button(true, SDL_BUTTON_LEFT, 5, 5, 3), Button(false, SDL_BUTTON_LEFT, 5, 5, 3)}),
      (Log{"down b0 s8 5,5", "click", "up b0 s0 5,5", "dblclick", "down b0 s8 5,5", "up b0 s0 5,5",
           "down b0 s8 5,5", "click", "up b0 s0 5,5"}));
  // Released outside the display: no click. A right double press is two presses.
  EXPECT_EQ(f.Feed({Button(true, SDL_BUTTON_LEFT, 5, 5), Button(false, SDL_BUTTON_LEFT, 900, 5),
                    Button(true, SDL_BUTTON_RIGHT, 5, 5, 2)}),
            (Log{"down b0 s8 5,5", "up b0 s0 900,5", "down b1 s16 5,5"}));
}

TEST(SdlInput, PositionsGoThroughTheDisplaysMapping) {
  Fixture f;
  f.adapter.SetPointMapper([](int32_t x, int32_t y) { return TPoint{x / 2, y / 2}; });
  // Wheel events are given no position here, so the adapter reuses the last motion's mapped point:
  // 200,100 becomes 100,50 and is not halved again to 50,25. The y of -2 gives two steps down, and
  // the flipped +1 gives one more.
  EXPECT_EQ(
      f.Feed({Motion(200, 100), Wheel(-2), Wheel(1, SDL_MOUSEWHEEL_FLIPPED)}),
      (Log{"move s0 100,50", "wheeldown s0 100,50", "wheeldown s0 100,50", "wheeldown s0 100,50"}));
}

struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  uint16_t mod;
  Log expected;
};

TEST(SdlInput, VirtualKeysAndSynthesisedControlCharacters) {
  // The key code comes from the layout's sym, so SDLK_q gives 81 even at the scancode of A. Keypad
  // 7 gives 103 with Num Lock and 36, the Home key, without it. Ctrl+V also gives character 22,
  // which is 86 less 64.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {"keydown 65 s0"}},
      // Layout: the key labelled Q on a French keyboard sits where A is.
      {SDL_SCANCODE_A, SDLK_q, KMOD_NONE, {"keydown 81 s0"}},
      {SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, {"keydown 49 s1"}},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {"keydown 123 s0"}},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, {"keydown 38 s0"}},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, {"keydown 103 s0"}},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, {"keydown 36 s0"}},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {"keydown 8 s0", "char 8"}},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, {"keydown 9 s1", "char 9"}},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {"keydown 13 s0", "char 13"}},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, {"keydown 13 s0", "char 13"}},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, {"keydown 27 s0", "char 27"}},
      {SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, {"keydown 86 s4", "char 22"}},
      {SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_LSHIFT, {"keydown 86 s5", "char 22"}},
      // No other control characters: Ctrl with other letters, Ctrl+Enter, anything with Alt.
      {SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, {"keydown 67 s4"}},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, {"keydown 13 s4"}},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, {"keydown 8 s4"}},
      {SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_LALT, {"keydown 86 s6"}},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_RALT, {"keydown 27 s2"}},
      // A key the game cannot name is not delivered.
      {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, {}},
  };
  for (const KeyCase& c : cases) {
    // A fresh adapter for each case keeps a key left down by one case out of the next.
    Fixture f;
    EXPECT_EQ(f.Feed({Key(true, c.scancode, c.sym, c.mod)}), c.expected)
        << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
  }
}

TEST(SdlInput, EachKeyIsDeliveredOnceAndRepeatsAsPresses) {
  Fixture f;
  // The repeated press gives keydown and char again with no keyup between, so three events make
  // five entries.
  EXPECT_EQ(f.Feed({Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
                    Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true),
                    Key(false, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}),
            (Log{"keydown 8 s0", "char 8", "keydown 8 s0", "char 8", "keyup 8 s0"}));
}

TEST(SdlInput, TypedTextBecomesBig5BytesLeadByteFirst) {
  Fixture f;
  // "一" is A4 40 in Big5, "同意" A6 50 B7 4E; the simplified "门" arrives as "門" (AA F9).
  EXPECT_EQ(f.Feed({Text("a\xE4\xB8\x80"), Text("\xE5\x90\x8C\xE6\x84\x8F"), Text("\xE9\x97\xA8")}),
            (Log{"char 97", "char 164", "char 64", "char 166", "char 80", "char 183", "char 78",
                 "char 170", "char 249"}));
  // Control characters in the text are not delivered; characters without a code are dropped.
  EXPECT_EQ(f.Feed({Text("\t\x7F"
                         "b\xF0\x9F\x98\x80")}),
            (Log{"char 98"}));
}

TEST(SdlInput, TypedTextOnASimplifiedSystemGoesThroughTheGbkTable) {
  Fixture f;
  // "台" is A5 78 in Big5, but a Simplified system hands it over as GBK, whose table
  // gives "臺" (BB 4F).
  testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_CN.UTF-8");
  // The adapter was built before the variable was set, so the table has to be chosen when the text
  // arrives. The bytes BB 4F show as 187 and 79.
  EXPECT_EQ(f.Feed({Text("\xE5\x8F\xB0")}), (Log{"char 187", "char 79"}));
}

// Alt with a key is a hot key on the original platform, not typing; the right Alt key of
// many layouts is AltGr and types.
TEST(SdlInput, TextTypedWithTheLeftAltHeldIsNoCharacter) {
  Fixture f;
  // The "1" is swallowed while the left Alt is down, and "2" passes as 50 once it is up. The right
  // Alt still shows as s2 on the Q press, yet its "@" passes as 64.
  EXPECT_EQ(f.Feed({Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
                    Key(true, SDL_SCANCODE_1, SDLK_1, KMOD_LALT), Text("1"),
                    Key(false, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE), Text("2"),
                    Key(true, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@")}),
            (Log{"keydown 18 s2", "keydown 49 s2", "keyup 18 s0", "char 50", "keydown 81 s2",
                 "char 64"}));
}

TEST(SdlInput, LosingTheFocusForgetsHeldKeysAndButtons) {
  Fixture f;
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The press carries s12, Ctrl 4 and left button 8. After the focus is lost both are gone: the
  // late release still gives MouseUp, but with s0 and no click. No keyup is made up for Ctrl, and
  // the wheel still uses the last position 1,1.
  EXPECT_EQ(f.Feed({Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL),
                    Button(true, SDL_BUTTON_LEFT, 1, 1), focusLost,
                    Button(false, SDL_BUTTON_LEFT, 1, 1), Wheel(1)}),
            (Log{"keydown 17 s4", "down b0 s12 1,1", "up b0 s0 1,1", "wheelup s0 1,1"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // False tells the caller that the adapter did not take the event, so a quit request is left for
  // it to answer.
  EXPECT_FALSE(f.adapter.HandleEvent(quit));
}

// From SDL events to the widgets, through the main form's handlers and the router.
TEST(SdlInput, EventsReachTheWidgetsThroughTheRouter) {
  testing_support::UIHarness h;
  ui_test::Log log;
  auto& window = h.AddWindow<ui_test::Form>(log, "window");
  window.SetSize(200, 100);
  window.quietFrames = true;
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(window, log, "editor");
  editor->SetSize(100, 20);
  editor->quietFrames = true;
  // Without a skin the editor is hit by its rectangle only when it is not pixel-tested.
  editor->PixelHit = false;
  window.Show();

  // The pointer is placed over the editor and a frame is run before the log is cleared, so the log
  // holds just what the events below cause.
  h.sdl.HandleEvent(Motion(10, 10));
  h.Frame();
  log.clear();
  for (const SDL_Event& e :
       {Button(true, SDL_BUTTON_LEFT, 10, 10, 1), Button(false, SDL_BUTTON_LEFT, 10, 10, 1),
        Button(true, SDL_BUTTON_LEFT, 10, 10, 2), Button(false, SDL_BUTTON_LEFT, 10, 10, 2),
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Text("\xE4\xB8\x80")}) {
    h.sdl.HandleEvent(e);
  }
  // The first press and release bring Click before MouseUp. The second press brings DblClick
  // before its MouseDown, and its release brings no Click. Return reaches the editor as both a key
  // and character 13, and "一" as its two Big5 bytes.
  EXPECT_EQ(log, (Log{"editor.SetActive(0)", "editor.MouseDown", "window.SetActive(1)",
                      "editor.Click", "editor.MouseUp", "editor.DblClick", "editor.SetActive(0)",
                      "editor.MouseDown", "window.SetActive(1)", "editor.MouseUp",
                      "editor.KeyDown:13", "editor.Char:13", "editor.Char:164", "editor.Char:64"}));
  // The editor took both left presses, so none fell through to the world.
  EXPECT_EQ(h.form.WorldPresses, 0);

  // Over nothing the world gets the press.
  h.sdl.HandleEvent(Motion(500, 500));
  h.Frame();
  h.sdl.HandleEvent(Button(true, SDL_BUTTON_RIGHT, 500, 500));
  EXPECT_EQ(h.form.WorldPresses, 1);
}

}  // namespace

}  // namespace sdl_input_test
