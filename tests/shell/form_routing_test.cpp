// The main form's input routing as the window delivers it: SDL events through the adapter to
// the form's handlers, the windows first, the world (recorded at its seams) only for what no
// window took; the held-mouse and arrow-key walking frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_widgets.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameInput.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace form_routing_test {

namespace {

using testing_support::UIHarness;
using ui_test::Log;

// Windows virtual-key codes, which is what SetKeyHeld is given below.
constexpr uint16_t VK_LEFT = 0x25, VK_UP = 0x26;

// Input enters through the SDL adapter or the handlers, and results are read from three records:
// trace for the world hooks and notices, sent for outgoing messages, log for the widgets. A hook
// left unset here is filled in by the test that needs it.
class FormRoutingTest : public ::testing::Test {
 protected:
  // Member initialisers run before the constructor body, so the body's own System callback goes in
  // after this one has set up the global.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  FormRoutingTest()
      : form([](const TDisplayRequest&) { return std::make_unique<platform::HeadlessDisplay>(); }) {
    InputDevice = &h.input;
    UIHandler = &h.ui;
    h.ui.Neighbours.HeldWalk = [] { return HeldWalk == 1; };
    form.FormReady = 1;
    FCtrl = &ctrl;
    ctrl.InGame = 1;
    FConnect = &connect;
    SessionOpen = true;
    // Outgoing messages are caught as raw bytes, so a test compares the two codes directly: 15 and
    // 5 arrive as "\x0F\x05".
    connect.SetSendSink([this](std::string m) { sent.push_back(m); });
    // The dismount request, recorded as its two codes.
    connect.RegisterBuilder(15, 5, [](TMessageWriter&, uint8_t, int32_t) { return true; });
    player.Present = true;
    TFormInputHooks& hooks = form.InputHooks;
    // The hook copies player at the moment it is called, so a test can change a field between two
    // presses without installing the hook again.
    hooks.PlayerState = [this] { return player; };
    // Builds a callback that appends one fixed word to trace. The inner lambda copies the word,
    // since the parameter is gone by the time the hook fires.
    const auto note = [this](std::string what) { return [this, what] { trace.push_back(what); }; };
    hooks.EndSkillTarget = note("end target");
    hooks.LeaveVehicle = note("leave vehicle");
    hooks.ClickSelected = note("click selected");
    hooks.Screenshot = note("screenshot");
    hooks.ToggleFriends = note("friends");
    hooks.QuickPhrase = [this](int n) { trace.push_back("phrase " + std::to_string(n)); };
    // A notice is recorded as its text, a space and its duration, for example a text followed by "
    // 2000".
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      trace.push_back(text + " " + std::to_string(ms));
    };
    hooks.WalkToMouse = [this](int32_t x, int32_t y) {
      trace.push_back("walk " + std::to_string(x) + "," + std::to_string(y));
    };
    hooks.KeyboardWalk = [this](int32_t x, int32_t y) {
      trace.push_back("step " + std::to_string(x) + "," + std::to_string(y));
    };
  }
  // The body runs before the members are destroyed, so the globals are cleared while their targets
  // still exist. HeldWalk and the held keys live outside the fixture and would otherwise leak into
  // the next test.
  ~FormRoutingTest() override {
    InputDevice = nullptr;
    UIHandler = nullptr;
    FCtrl = nullptr;
    FConnect = nullptr;
    SessionOpen = false;
    HeldWalk = 0;
    platform::ReleaseAllKeys();
  }

  void Mouse(uint32_t type, uint8_t button, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    sdl.HandleEvent(e);
  }
  // The mouse goes there and a frame's draw pass finds what lies under it, then the press.
  void Press(int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
    MoveTo(x, y);
    h.Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, button, x, y);
  }
  // Unlike Press, this neither moves the mouse nor runs a frame.
  void Release(int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
    Mouse(SDL_MOUSEBUTTONUP, button, x, y);
  }
  void MoveTo(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    sdl.HandleEvent(e);
  }
  // Modifiers travel only in the mod field; no separate Ctrl or Alt key event is sent. Both the
  // press and the release carry the same modifiers.
  void Stroke(SDL_Scancode code, SDL_Keycode sym, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    sdl.HandleEvent(e);
    e.type = SDL_KEYUP;
    sdl.HandleEvent(e);
  }
  // A shown window over (0, 0)-(100, 100) that logs what it gets.
  ui_test::Form& Window() {
    // The log is cleared after opening, so a test counts just what the window receives later.
    // Points such as (300, 300) lie outside it and belong to the world.
    auto& window = h.OpenWindow<ui_test::Form>(TRect{0, 0, 100, 100}, log, "window");
    log.clear();
    return window;
  }

  // Declared before the form and the adapter, so it is destroyed after them.
  UIHarness h;
  TForm1 form;
  TFCtrl ctrl;
  TFConnect connect;
  TFormInput input;
  platform::SdlInputAdapter sdl{input};
  TPlayerInputState player;
  std::vector<std::string> trace;
  std::vector<std::string> sent;
  Log log;
};

TEST_F(FormRoutingTest, APressWhileDispatchIsHeldOnlyEndsASkillTarget) {
  Window();
  // One press falls on the window and one on the world. Neither gets further than ending the skill
  // target: no MouseDown, no selection, no walk.
  ctrl.HoldDispatch = 1;
  Press(50, 50);
  Press(300, 300);
  EXPECT_EQ(std::count(log.begin(), log.end(), "window.MouseDown"), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"end target", "end target"}));
}

TEST_F(FormRoutingTest, UnderTheCutSceneLockTheWindowsGetThePressAndTheWorldDoesNot) {
  Window();
  for (const uint8_t mode : {1, 3, 4}) {
    ctrl.MovieMode = mode;
    log.clear();
    trace.clear();
    Press(50, 50);
    Release(50, 50);
    Press(300, 300);
    // The count is 1 because the second press, at (300, 300), misses the window. Both presses end
    // the target, yet the second adds neither a selection nor a walk.
    EXPECT_EQ(std::count(log.begin(), log.end(), "window.MouseDown"), 1) << int{mode};
    EXPECT_EQ(trace, (std::vector<std::string>{"end target", "end target"})) << int{mode};
  }
  // A held picture (mode 2) is no lock.
  ctrl.MovieMode = 2;
  trace.clear();
  Press(300, 300);
  EXPECT_EQ(trace.front(), "click selected");
  EXPECT_EQ(trace[1], "walk 300,300");
}

TEST_F(FormRoutingTest, APressAWindowTakesNeverWalks) {
  Window();
  Press(50, 50);
  EXPECT_EQ(std::count(log.begin(), log.end(), "window.MouseDown"), 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"end target"}));
  // Had the walking mouse kept the button, the press on the window could go on to feed the held
  // walk.
  EXPECT_FALSE(h.walkMouse.ButtonDown);
}

TEST_F(FormRoutingTest, AWorldPressSelectsThenWalksAndTheHeldButtonRepeatsThenFollows) {
  Press(300, 200);
  // The order matters here: selection, then the walk, and the skill target is ended last.
  EXPECT_EQ(trace, (std::vector<std::string>{"click selected", "walk 300,200", "end target"}));
  trace.clear();
  const auto tick = [&](uint32_t ms) {
    h.clock.Advance(ms);
    form.HeldMouseWalk();
  };
  // The limit is strict: exactly 400 ms gives nothing, and the next millisecond brings the first
  // repeat.
  tick(400);  // not more than 400 ms yet
  EXPECT_TRUE(trace.empty());
  tick(1);
  // This is 802 ms after the press; the walk repeats, but following has not begun.
  tick(401);
  EXPECT_EQ(trace, (std::vector<std::string>{"walk 300,200", "walk 300,200"}));
  EXPECT_EQ(HeldWalk, 0);
  tick(401);  // 1,203 ms after the press: the player now follows the mouse
  EXPECT_EQ(HeldWalk, 1);
  // Following outlives the button: after the release the next walk goes to the mouse's new place,
  // (500, 100), not to the point of the press.
  Release(300, 200);
  MoveTo(500, 100);
  trace.clear();
  tick(401);
  EXPECT_EQ(trace, (std::vector<std::string>{"walk 500,100"}));
  // A new press ends the following.
  Press(600, 100);
  EXPECT_EQ(HeldWalk, 0);
}

TEST_F(FormRoutingTest, TheHeldWalkWaitsWhileThePlayerIsInADialogue) {
  Press(300, 200);
  trace.clear();
  player.DialogueBusy = true;
  // The same 401 ms would repeat the walk outside a dialogue, so the busy flag is what stops it.
  h.clock.Advance(401);
  form.HeldMouseWalk();
  EXPECT_TRUE(trace.empty());
}

TEST_F(FormRoutingTest, ARightPressWhileRidingOnlyDismounts) {
  player.Riding = true;
  Press(300, 300, SDL_BUTTON_RIGHT);
  EXPECT_EQ(sent, (std::vector<std::string>{"\x0F\x05"}));
  // Dismounting uses up the press, so even the skill target is left alone.
  EXPECT_TRUE(trace.empty());
  // On a window it reaches only the window.
  Window();
  sent.clear();
  Press(50, 50, SDL_BUTTON_RIGHT);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "window.RightMouseDown"), 1);
  // In a fight there is no dismounting.
  player.FightState = 1;
  // Riding is still set and the point lies outside the window, so the fight state is what holds
  // the request back.
  Press(300, 300, SDL_BUTTON_RIGHT);
  EXPECT_TRUE(sent.empty());
}

TEST_F(FormRoutingTest, ARightPressInAVehicleLeavesItOnlyWhereTheCellAllows) {
  player.InVehicle = true;
  struct Case {
    uint8_t attr;
    std::vector<std::string> expected;
  };
  const std::string refused = std::string("此地無法取消交通工具"_b5) + " 2000";
  // Cell values 8 and 0 let the player out, while 2 brings the refusal. The order differs as well:
  // the refusal is noted before the target ends, whereas leaving comes after it.
  for (const Case& c :
       {Case{8, {"end target", "leave vehicle"}}, Case{0, {"end target", "leave vehicle"}},
        Case{2, {refused, "end target"}}}) {
    player.WalkCellAttr = c.attr;
    trace.clear();
    Press(300, 300, SDL_BUTTON_RIGHT);
    EXPECT_EQ(trace, c.expected) << int{c.attr};
  }
  // A passenger does not leave by a right press.
  player.Passenger = true;
  // The value 8 let the player out above, so here the passenger flag alone prevents it.
  player.WalkCellAttr = 8;
  trace.clear();
  Press(300, 300, SDL_BUTTON_RIGHT);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "leave vehicle"), 0);
}

TEST_F(FormRoutingTest, ArrowsTakeOneEightyPixelStepEvery400MsUpAndLeftDiagonally) {
  player.PosX = 1000;
  player.PosY = 800;
  // The first step also needs 400 ms on the clock. The call without an arrow does not use up that
  // wait: the next call, at the same time, steps at once.
  h.clock.Advance(400);
  form.KeyboardWalk();
  EXPECT_TRUE(trace.empty());  // no arrow held
  platform::SetKeyHeld(VK_UP, true);
  platform::SetKeyHeld(VK_LEFT, true);
  form.KeyboardWalk();
  // Both axes move in one step: 1000 - 80 = 920 and 800 - 80 = 720.
  EXPECT_EQ(trace, (std::vector<std::string>{"step 920,720"}));
  h.clock.Advance(399);
  form.KeyboardWalk();
  EXPECT_EQ(trace.size(), 1u);
  // 399 + 1 ms is enough, so this limit is inclusive, unlike the one of the held mouse.
  h.clock.Advance(1);
  platform::SetKeyHeld(VK_UP, false);
  form.KeyboardWalk();
  // The hook only records, so the player still stands at (1000, 800). With Up released, y stays
  // 800 and x is again 920.
  EXPECT_EQ(trace.back(), "step 920,800");
  // A typing player does not walk.
  h.clock.Advance(400);
  ui_test::Form& window = Window();
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(window, log, "editor");
  // Left is still held and 400 ms have passed, so the focused editor is what keeps the count at 2.
  h.input.SetFocusObject(editor);
  form.KeyboardWalk();
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(FormRoutingTest, ArrowsWalkOnlyInAVehicleInSceneKinds8And14) {
  form.InputHooks.SceneKind = [] { return uint8_t{14}; };
  h.clock.Advance(400);
  platform::SetKeyHeld(VK_LEFT, true);
  form.KeyboardWalk();
  EXPECT_TRUE(trace.empty());
  player.InVehicle = true;
  // Waiting another 400 ms makes a step due whether or not the refused call restarted the
  // interval.
  h.clock.Advance(400);
  form.KeyboardWalk();
  // The position was left at 0,0, and the target is passed on as -80 without being clamped.
  EXPECT_EQ(trace, (std::vector<std::string>{"step -80,0"}));
}

TEST_F(FormRoutingTest, ShortcutKeysNeedTheirExactModifiers) {
  Stroke(SDL_SCANCODE_P, SDLK_p, KMOD_LCTRL);
  EXPECT_TRUE(trace.empty());
  Stroke(SDL_SCANCODE_P, SDLK_p, KMOD_LALT);
  EXPECT_EQ(trace, (std::vector<std::string>{"screenshot"}));
  trace.clear();
  // An extra Shift is enough to spoil the match, just as Ctrl in place of Alt was for P.
  Stroke(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL | KMOD_LSHIFT);
  EXPECT_TRUE(trace.empty());
  Stroke(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL);
  EXPECT_EQ(trace, (std::vector<std::string>{"phrase 1"}));
}

TEST_F(FormRoutingTest, TheCharacterOfAHandledShortcutIsNotTyped) {
  ui_test::Form& window = Window();
  auto* editor = TSe_GrBasic::Create<ui_test::Editor>(window, log, "editor");
  h.input.SetFocusObject(editor);
  log.clear();
  uint16_t key = 'E';
  // The handlers are called directly, so the key and its character arrive as two separate calls.
  // The character must be dropped because of the key before it.
  input.KeyDown(key, ssCtrl);
  input.CharInput('e');
  EXPECT_EQ(trace, (std::vector<std::string>{"friends"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "editor.Char:101"), 0);
  // The next key is typed again.
  key = 'A';
  // A key that is no shortcut ends the suppression, so 'a' arrives as code 97, where 'e' (101) was
  // swallowed.
  input.KeyDown(key, 0);
  input.CharInput('a');
  EXPECT_EQ(std::count(log.begin(), log.end(), "editor.Char:97"), 1);
}

TEST_F(FormRoutingTest, TheTaskWindowShortcutWantsATaskRecord) {
  std::vector<std::string> toggled;
  form.InputHooks.ToggleTaskWindow = [&] { toggled.push_back("task"); };
  // HasTaskRecord is not set by the test yet, so the shortcut yields the 1200 ms notice and
  // toggles nothing.
  Stroke(SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL);
  EXPECT_EQ(
      trace,
      (std::vector<std::string>{std::string("你沒有任務事件記錄，無法執行這個動作"_b5) + " 1200"}));
  form.InputHooks.HasTaskRecord = [] { return true; };
  Stroke(SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL);
  EXPECT_EQ(toggled.size(), 1u);
}

TEST_F(FormRoutingTest, OnTheLoginScreensThePressReachesOnlyTheWindows) {
  ctrl.InGame = 0;
  Press(300, 300);
  // Only the walk and the selection are ruled out; other trace entries are not checked.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "walk 300,300"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "click selected"), 0);
  // The web link is marked pressed.
  Press(100, 580);
  EXPECT_EQ(form.WebButtonRow, 2);
}

TEST_F(FormRoutingTest, NearbyFiguresAreMarkedTheFirstOneCurrent) {
  std::vector<std::pair<THuman*, uint8_t>> marks;
  // Made-up addresses that serve as identities; the hooks below compare and store them but never
  // read through them.
  auto* a = reinterpret_cast<THuman*>(0x10);
  auto* b = reinterpret_cast<THuman*>(0x20);
  form.InputHooks.NearFigures = [&](int32_t radius) {
    EXPECT_EQ(radius, 200);
    return std::vector<THuman*>{a, b};
  };
  form.InputHooks.MarkFigure = [&](THuman* f, uint8_t m) { marks.emplace_back(f, m); };
  form.SelectNearHumans();
  EXPECT_EQ(form.NearSelectActive, 1);
  EXPECT_EQ(form.NearIndex, 0);
  // All figures first get mark 1, then the one at index 0 is marked again with 2, so a appears
  // twice.
  EXPECT_EQ(marks, (std::vector<std::pair<THuman*, uint8_t>>{{a, 1}, {b, 1}, {a, 2}}));
  // With nobody in range the selection is switched off again instead of keeping the earlier
  // figures.
  form.InputHooks.NearFigures = [](int32_t) { return std::vector<THuman*>{}; };
  form.SelectNearHumans();
  EXPECT_EQ(form.NearSelectActive, 0);
}

}  // namespace

}  // namespace form_routing_test
