// The modeless forms in windows of their own beside the game (the dummy video driver keeps
// them in memory): opened and closed with the form, clicks, pages, grid rows and keys, and
// typing reaching the model, texts converted between Big5 and UTF-8 at the window's edge.
#include "platform/sdl/sdl_modeless.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_display.h"
#include "support/big5_literal.h"

namespace sdl_modeless_test {

namespace {

using platform::ControlKind;
using platform::FormControl;
using platform::FormRect;
using platform::ModelessForm;

// A form registered for the test's length.
class TestForm {
 public:
  // Registration hands over the address of the form member, so a TestForm must stay where it was
  // built until its destructor runs. The caption is Big5, as the model keeps its texts.
  TestForm() {
    form.caption = "工具"_b5;
    form.bounds = FormRect{10, 10, 400, 300};
    platform::RegisterModelessForm(&form);
  }
  // The destructor body runs before the members are destroyed, so the form is still whole when it
  // is unregistered.
  ~TestForm() { platform::UnregisterModelessForm(&form); }
  // Returns the control's index, which tests use with At and DrawnRect and as the parent of later
  // controls. A parent therefore has to be added before its children; -1 means the control has
  // none.
  int Add(ControlKind kind, std::string name, std::string caption = {}, int parent = -1) {
    FormControl control;
    control.kind = kind;
    control.name = std::move(name);
    control.caption = std::move(caption);
    control.parent = parent;
    return form.Add(std::move(control));
  }

  ModelessForm form;
};

class SdlModelessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    forms_ = std::make_unique<platform::SdlModelessForms>();
    // Flushed last, so events raised while video and the forms were starting do not reach the
    // test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The forms go first because their windows have to be destroyed while the video subsystem is
    // still up.
    forms_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The events waiting, then one frame of the forms.
  void Frame() {
    // Events are handled before drawing, so whatever a test pushes takes part in this same frame.
    SDL_Event event;
    while (SDL_PollEvent(&event)) forms_->HandleEvent(event);
    forms_->Draw();
  }

  Uint32 IdOf(const ModelessForm& form) const {
    SDL_Window* window = forms_->WindowOf(&form);
    // SDL never gives a window the id 0, so an event made for a form without a window belongs to
    // no window.
    return window ? SDL_GetWindowID(window) : 0;
  }

  // The rectangle is the one used in the last drawing, in the window's own coordinates, so a Frame
  // has to come before this call. A control that was not drawn fails the test.
  FormRect Drawn(const ModelessForm& form, int index) const {
    FormRect rect;
    EXPECT_TRUE(forms_->DrawnRect(&form, index, rect)) << "control " << index;
    return rect;
  }

  // Motion and button events use different members of the SDL_Event union, so the type decides
  // which one is filled. The event is only queued; it takes effect at the next Frame.
  void Mouse(const ModelessForm& form, Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = IdOf(form);
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.windowID = IdOf(form);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }

  // A left click in the middle of the control, a frame for each step.
  void Click(const ModelessForm& form, int index) {
    const FormRect rect = Drawn(form, index);
    const int x = rect.left + rect.width / 2;
    const int y = rect.top + rect.height / 2;
    // The pointer arrives a frame before the press, and the press a frame before the release, so
    // the control is seen under the pointer, then held, then let go.
    Mouse(form, SDL_MOUSEMOTION, x, y);
    Frame();
    Mouse(form, SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    Mouse(form, SDL_MOUSEBUTTONUP, x, y);
    Frame();
  }

  std::unique_ptr<platform::SdlModelessForms> forms_;
};

TEST(FormTexts, Big5IsShownAsUtf8AndTypedTextKeptAsBig5) {
  // In the second check the stray 0x80 turns into the three bytes EF BF BD, and the B after it
  // must survive instead of being swallowed as a trail byte.
  EXPECT_EQ(platform::FormTextShown("查分流"_b5), "查分流");
  // A byte that starts no Big5 character shows as the replacement character.
  EXPECT_EQ(platform::FormTextShown("A\x80"
                                    "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(platform::FormTextTyped("查 ID"), "查 ID"_b5);
  // A character without a Big5 code is dropped, the rest kept.
  EXPECT_EQ(platform::FormTextTyped("回\xF0\x9F\x98\x80信"), "回信"_b5);
}

TEST_F(SdlModelessTest, AWindowOpensWithTheFormAndItsCloseBoxHidesTheForm) {
  TestForm test;
  Frame();
  EXPECT_EQ(forms_->WindowOf(&test.form), nullptr) << "a hidden form has no window";
  test.form.Show();
  Frame();
  SDL_Window* window = forms_->WindowOf(&test.form);
  ASSERT_NE(window, nullptr);
  // The caption was set in Big5, but SDL takes titles in UTF-8, so this also checks the
  // conversion.
  EXPECT_STREQ(SDL_GetWindowTitle(window), "工具");

  int closed = 0;
  test.form.onClose = [&closed] { ++closed; };
  // The close box has to call onClose once, hide the form and drop its window, all within the one
  // Frame below.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = IdOf(test.form);
  SDL_PushEvent(&close);
  Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(test.form.Visible());
  EXPECT_EQ(forms_->WindowCount(), 0u);
}

TEST_F(SdlModelessTest, ButtonsAndCheckBoxesAnswerClicksAndAHandlerMayCloseItsForm) {
  TestForm test;
  int pressed = 0;
  const int count = test.Add(ControlKind::kButton, "count", "計數"_b5);
  test.form.At(count).onClick = [&pressed] { ++pressed; };
  const int box = test.Add(ControlKind::kCheckBox, "box", "Photo");
  const int close = test.Add(ControlKind::kButton, "close", "Close Form");
  // Closes the form from inside its own click, so the code that draws the form has to cope with it
  // becoming hidden halfway through.
  test.form.At(close).onClick = [&test] { test.form.Close(); };
  test.form.Show();
  Frame();

  Click(test.form, count);
  EXPECT_EQ(pressed, 1);
  Click(test.form, box);
  EXPECT_TRUE(test.form.At(box).checked);
  Click(test.form, close);
  EXPECT_FALSE(test.form.Visible());
  // The form is hidden as soon as the handler runs; the window is checked after one more frame.
  Frame();
  EXPECT_EQ(forms_->WindowOf(&test.form), nullptr);
}

TEST_F(SdlModelessTest, TypingIntoAnEditReachesTheModelAsBig5) {
  TestForm test;
  const int edit = test.Add(ControlKind::kEdit, "Edit4");
  test.form.At(edit).text = "回"_b5;
  test.form.Show();
  Frame();
  Click(test.form, edit);
  // The click puts the caret wherever it landed, so End moves it behind the existing text. Without
  // that the typed text could go in front of "回".
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = IdOf(test.form);
  key.key.keysym.scancode = SDL_SCANCODE_END;
  key.key.keysym.sym = SDLK_END;
  SDL_PushEvent(&key);
  Frame();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = IdOf(test.form);
  // The emoji in the middle has no Big5 code and is dropped, while the characters on both sides
  // are kept, which gives "回信!".
  std::strcpy(text.text.text, "信\xF0\x9F\x98\x80!");
  SDL_PushEvent(&text);
  Frame();
  EXPECT_EQ(test.form.At(edit).text, "回信!"_b5);
}

TEST_F(SdlModelessTest, ThePageShownFollowsTheOwnerAndTheUsersTab) {
  TestForm test;
  const int pages = test.Add(ControlKind::kPageControl, "PageControl1");
  // The value counts the page control's own pages, not the form's controls: 0 is p1 and 1 is p2.
  test.form.At(pages).itemIndex = 0;
  const int first = test.Add(ControlKind::kPage, "p1", "留言板"_b5, pages);
  const int second = test.Add(ControlKind::kPage, "p2", "信件"_b5, pages);
  const int onFirst = test.Add(ControlKind::kLabel, "a", "one", first);
  const int onSecond = test.Add(ControlKind::kLabel, "b", "two", second);
  test.form.Show();
  Frame();
  FormRect rect;
  EXPECT_TRUE(forms_->DrawnRect(&test.form, onFirst, rect));
  EXPECT_FALSE(forms_->DrawnRect(&test.form, onSecond, rect));

  test.form.At(pages).itemIndex = 1;  // as ShowFirstPage does for its page
  // The page choice goes both ways between the model and the tabs. The second frame checks that
  // the tab shown before does not write its 0 back over the owner's 1.
  Frame();
  Frame();
  EXPECT_EQ(test.form.At(pages).itemIndex, 1);
  EXPECT_TRUE(forms_->DrawnRect(&test.form, onSecond, rect));
  EXPECT_FALSE(forms_->DrawnRect(&test.form, onFirst, rect));

  // The rectangle of a page is its tab, which is drawn even while the page's contents are not, so
  // it can be clicked to bring that page back.
  Click(test.form, first);
  Frame();
  EXPECT_EQ(test.form.At(pages).itemIndex, 0);
  EXPECT_TRUE(forms_->DrawnRect(&test.form, onFirst, rect));
}

TEST_F(SdlModelessTest, AGridRowClickAndTheKeysTheGridHears) {
  TestForm test;
  const int grid = test.Add(ControlKind::kGrid, "StringGrid5");
  test.form.At(grid).columns = 3;
  // The cells hold "##" and "%s", marks that a label or a format string would read as more than
  // plain text.
  test.form.At(grid).cells = {{"", "", ""}, {"100##", "t", "a"}, {"###101", "%s", "b"}};
  std::vector<int> rows;
  std::vector<int> keys;
  test.form.At(grid).onRowClick = [&rows](int row) { rows.push_back(row); };
  test.form.At(grid).onKeyDown = [&keys](int shift) { keys.push_back(shift); };
  // Releases are stored with the sign turned, so a release that still carried Ctrl would show as
  // -4.
  test.form.At(grid).onKeyUp = [&keys](int shift) { keys.push_back(-shift); };
  test.form.Show();
  Frame();

  const FormRect rect = Drawn(test.form, grid);
  // Rows are the font's height apart; the third row lies below the second.
  const int x = rect.left + 20;
  int y = rect.top + rect.height / 2;
  // Row heights depend on the font, so the click climbs from the middle of the grid in steps of 4
  // until a row answers, and stops there.
  for (; y > rect.top && rows.empty(); y -= 4) {
    Mouse(test.form, SDL_MOUSEMOTION, x, y);
    Mouse(test.form, SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    Mouse(test.form, SDL_MOUSEBUTTONUP, x, y);
    Frame();
  }
  // A press and release over a row must report it once, not once for each event.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GE(rows[0], 0);
  EXPECT_LE(rows[0], 2);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = IdOf(test.form);
  key.key.keysym.scancode = SDL_SCANCODE_LCTRL;
  key.key.keysym.sym = SDLK_LCTRL;
  key.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&key);
  // SDL copies the event when it is pushed, so the same variable can be reused. Both events wait
  // for one Frame, and neither may be lost.
  key.type = SDL_KEYUP;
  key.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&key);
  Frame();
  // The press reports 4 for Ctrl, and the release reports 0 because the modifier is already up.
  EXPECT_EQ(keys, (std::vector<int>{4, 0}));
}

TEST_F(SdlModelessTest, AFormDestroyedWhileShownTakesItsWindowAlong) {
  auto test = std::make_unique<TestForm>();
  test->Add(ControlKind::kMemo, "Memo5");
  // The bytes FF FF are not valid Big5, so drawing the memo has to get past text it cannot
  // convert.
  test->form.Find("Memo5")->lines = {"一"_b5, "\xFF\xFF"};
  test->form.Show();
  Frame();
  ASSERT_EQ(forms_->WindowCount(), 1u);
  // Destroying the form unregisters it, and the next Frame must remove the window without touching
  // the form that is gone.
  test.reset();
  Frame();
  EXPECT_EQ(forms_->WindowCount(), 0u);
}

TEST_F(SdlModelessTest, AHandlerThatDestroysAnotherFormStopsThatFormsClicksOfTheSameFrame) {
  auto first = std::make_unique<TestForm>();
  auto second = std::make_unique<TestForm>();
  // Starts at 420, beyond the first form's right edge at 410, so the two do not overlap.
  second->form.bounds = FormRect{420, 10, 400, 300};
  int secondClicks = 0;
  const int drop = first->Add(ControlKind::kButton, "drop", "Drop");
  const int own = second->Add(ControlKind::kButton, "own", "Own");
  // Resetting first destroys the stored handler while it is still running, so the caller has to
  // keep the function alive until it returns. It comes last here, after the other capture has been
  // used.
  first->form.At(drop).onClick = [&second, &first] {
    second.reset();
    first.reset();  // and itself, in its own handler
  };
  second->form.At(own).onClick = [&secondClicks] { ++secondClicks; };
  first->form.Show();
  second->form.Show();
  Frame();
  ASSERT_EQ(forms_->WindowCount(), 2u);
  // Both buttons pressed and released within the same frames: the first form's act runs
  // first and takes the second form away before its act.
  const FormRect a = Drawn(first->form, drop);
  const FormRect b = Drawn(second->form, own);
  const int ax = a.left + a.width / 2, ay = a.top + a.height / 2;
  const int bx = b.left + b.width / 2, by = b.top + b.height / 2;
  Mouse(first->form, SDL_MOUSEMOTION, ax, ay);
  Mouse(second->form, SDL_MOUSEMOTION, bx, by);
  Frame();
  Mouse(first->form, SDL_MOUSEBUTTONDOWN, ax, ay);
  Mouse(second->form, SDL_MOUSEBUTTONDOWN, bx, by);
  Frame();
  // Both releases are queued before the Frame, so the second form's click is already waiting when
  // the first form's handler destroys it.
  Mouse(first->form, SDL_MOUSEBUTTONUP, ax, ay);
  Mouse(second->form, SDL_MOUSEBUTTONUP, bx, by);
  Frame();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(secondClicks, 0);
  Frame();
  EXPECT_EQ(forms_->WindowCount(), 0u);
}

TEST(SdlModelessDisplay, FormWindowsTakeTheirEventsAndTheGameWindowsCloseBoxStillCloses) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  auto display = platform::SdlDisplay::Open(platform::SdlDisplayOptions{false, "game"});
  ASSERT_NE(display, nullptr);
  std::vector<Uint32> seen;
  display->EventSink = [&seen](const SDL_Event& event) { seen.push_back(event.type); };
  int closeRequests = 0;
  display->OnCloseRequest = [&closeRequests] { ++closeRequests; };
  // Declared after the display, so it is destroyed first and unregisters while the display's forms
  // still exist.
  TestForm test;
  test.form.Show();
  display->Forms().Draw();
  SDL_Window* formWindow = display->Forms().WindowOf(&test.form);
  ASSERT_NE(formWindow, nullptr);
  // Pumping brings in the events raised by opening the windows, and the flush then drops them, so
  // seen records just what is pushed below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(formWindow);
  SDL_PushEvent(&key);
  // The same key press is sent again, this time to the game's window; one entry in seen then shows
  // that the form's window kept its own.
  key.key.windowID = SDL_GetWindowID(display->Window());
  SDL_PushEvent(&key);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(display->Window());
  SDL_PushEvent(&close);
  display->PumpEvents();
  // The close event is missing from the sink's list because it is answered through OnCloseRequest.
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN}));
  EXPECT_EQ(closeRequests, 1);
}

}  // namespace

}  // namespace sdl_modeless_test
