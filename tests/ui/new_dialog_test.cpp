// The program's own message dialog: its layout as a table, the text wrapping, the question
// the platform's answerer gets (scripted and unscripted), the system message box's data, and
// the dialog drawn over the frames, answering scripted clicks and keys while frames go on.
#include "ui/CJ_NewDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/recording_widgets.h"
#include "common/ui_harness.h"
#include "platform/files.h"
#include "platform/sdl/sdl_message_box.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "ui/ui_display.h"

namespace new_dialog_test {

namespace {

using testing_support::RectText;
using testing_support::UIHarness;

// Button sets are bit masks, so the order in which they are joined says nothing about the order on
// the dialog.
constexpr TMsgDlgButtons kOkCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons kYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
constexpr uint16_t VK_RETURN = 0x0D;
// This is 27 in decimal, the number the window's log would show for the key.
constexpr uint16_t VK_ESCAPE = 0x1B;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The captions come back in the form's own Big5 bytes, so expected values need the _b5 literals.
std::vector<std::string> Captions(const TNewMessageForm& form) {
  std::vector<std::string> captions;
  for (const auto& b : form.Buttons) captions.push_back(b.Caption);
  return captions;
}

// Rectangles as text, relative to the client area, so that a failure prints readable numbers.
std::vector<std::string> ButtonRects(const TNewMessageForm& form) {
  std::vector<std::string> rects;
  for (const auto& b : form.Buttons) rects.push_back(RectText(b.Bounds));
  return rects;
}

TEST(NewDialogLayout, SizesFromTheAverageCharacter) {
  EXPECT_EQ(GetAveCharSize(BitmapDialogFont()), (TPoint{8, 16}));
  struct Case {
    const char* what;
    std::string text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    std::string caption;
    std::string client;  // width x height
    std::string message;
    std::vector<std::string> captions;
    std::vector<std::string> rects;
    int32_t defaultButton, cancelButton;
  };
  // The platform gives its title in UTF-8 while the form keeps Big5, so it has to be converted
  // before comparing.
  const std::string appTitle = codepage::Utf8ToBig5(platform::ApplicationTitle());
  // Buttons are 100 by 28 with 8 between them and a margin of 16, so two need 16 + 100 + 8 + 100 +
  // 16 = 240. They start 20 below the text or the icon, whichever reaches lower: 32 + 20 is 52,
  // and 48 + 20 is 68. Sixty double-byte characters at 25 a line make three lines, 48 high, and
  // the lone button is centred at (432 - 100) / 2 = 166.
  const std::vector<Case> cases = {
      {"the close question",
       "是否關閉遊戲"_b5,
       mtCustom,
       kOkCancel,
       appTitle,
       "240x96",
       "16,16,112,32",
       {"確定"_b5, "取消"_b5},
       {"16,52,116,80", "124,52,224,80"},
       0,
       1},
      {"a warning: the icon left of the text",
       "abc",
       mtWarning,
       MsgDlgButton(mbOK),
       "Warning",
       "132x112",
       "68,16,92,32",
       {"確定"_b5},
       {"16,68,116,96"},
       0,
       0},
      {"an error",
       "abc",
       mtError,
       MsgDlgButton(mbOK),
       "Error",
       "132x112",
       "68,16,92,32",
       {"確定"_b5},
       {"16,68,116,96"},
       0,
       0},
      {"yes and no",
       "abc",
       mtConfirmation,
       kYesNo,
       "Confirm",
       "240x112",
       "68,16,92,32",
       {"確定"_b5, "取消"_b5},
       {"16,68,116,96", "124,68,224,96"},
       0,
       1},
      {"abort, retry, ignore",
       "abc",
       mtInformation,
       MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore),
       "Information",
       "348x112",
       "68,16,92,32",
       {"放棄"_b5, "重試"_b5, "忽略"_b5},
       {"16,68,116,96", "124,68,224,96", "232,68,332,96"},
       1,
       -1},
      {"a long text wraps at 400 pixels",
       Repeat("中"_b5, 60),
       mtCustom,
       MsgDlgButton(mbOK),
       appTitle,
       "432x128",
       "16,16,416,64",
       {"確定"_b5},
       {"166,84,266,112"},
       0,
       0},
      {"help is laid out",
       "abc",
       mtCustom,
       MsgDlgButton(mbOK) | MsgDlgButton(mbHelp),
       appTitle,
       "240x96",
       "16,16,40,32",
       {"確定"_b5, "說明"_b5},
       {"16,52,116,80", "124,52,224,80"},
       0,
       0},
  };
  for (const Case& c : cases) {
    const auto form = CreateNewMessageDialog(c.text, c.type, c.buttons);
    EXPECT_EQ(form->Caption, c.caption) << c.what;
    EXPECT_EQ(std::to_string(form->ClientWidth) + "x" + std::to_string(form->ClientHeight),
              c.client)
        << c.what;
    EXPECT_EQ(RectText(form->MessageBounds), c.message) << c.what;
    EXPECT_EQ(form->HasIcon, c.type != mtCustom) << c.what;
    // Without an icon its bounds have no meaning, so they are compared only for the types that
    // show one.
    if (form->HasIcon) {
      EXPECT_EQ(RectText(form->ImageBounds), "16,16,48,48") << c.what;
    }
    EXPECT_EQ(Captions(*form), c.captions) << c.what;
    EXPECT_EQ(ButtonRects(*form), c.rects) << c.what;
    EXPECT_EQ(form->DefaultButton, c.defaultButton) << c.what;
    EXPECT_EQ(form->CancelButton, c.cancelButton) << c.what;
    // The frame around the client area, centred on the screen.
    EXPECT_EQ(form->Width, form->ClientWidth + 6) << c.what;
    EXPECT_EQ(form->Height, form->ClientHeight + 24) << c.what;
    EXPECT_EQ(form->Left, (800 - form->Width) / 2) << c.what;
    EXPECT_EQ(form->Top, (600 - form->Height) / 2) << c.what;
  }
}

TEST(NewDialogLayout, ACaptionWiderThanTheButtonWidensEveryButton) {
  // Double-byte characters five times as wide as two letters.
  TDialogFont font{[](std::string_view s) {
                     int32_t w = 0;
                     // Steps over whole characters; going byte by byte would count the second half
                     // of a double-byte character as a letter of its own.
                     for (size_t i = 0; i < s.size(); i += Big5CharLength(s, i)) {
                       w += Big5CharLength(s, i) == 2 ? 80 : 8;
                     }
                     return w;
                   },
                   16,
                   800,
                   600,
                   {}};
  // The font is passed in so that the widths measured during the layout can be read from its cache
  // afterwards.
  const auto form =
      CreateNewMessageDialog("a", mtCustom, MsgDlgButton(mbYesToAll) | MsgDlgButton(mbOK), font);
  // Four double-byte characters of 80 pixels plus 8 make 328. The two of OK make only 168, but
  // both buttons get the larger width, which gives 16 to 344 and 352 to 680.
  EXPECT_EQ(font.WidthCache[mbYesToAll], 8 * 40 + 8);
  EXPECT_EQ(font.WidthCache[mbOK], 4 * 40 + 8);
  // A button that is not in the set is not measured, so its entry keeps the 0 it started with.
  EXPECT_EQ(font.WidthCache[mbNo], 0);
  EXPECT_EQ(ButtonRects(*form), (std::vector<std::string>{"16,52,344,80", "352,52,680,80"}));
}

TEST(NewDialogLayout, TextWrapping) {
  const TDialogFont& font = BitmapDialogFont();
  struct Case {
    const char* what;
    std::string text;
    int32_t width;
    std::vector<std::string> lines;
  };
  // Widths are in pixels: 56 holds seven letters, so "aaa bbb" fits and the space at the break is
  // dropped. A return followed by a line feed is one break, not two. The tab after one letter
  // becomes seven spaces. An empty line inside the text is kept, but an empty text gives no lines
  // at all.
  const std::vector<Case> cases = {
      {"after a space", "aaa bbb ccc", 56, {"aaa bbb", "ccc"}},
      {"line breaks of every kind", "a\r\nb\rc\nd", 400, {"a", "b", "c", "d"}},
      {"an empty line", "a\n\nb", 400, {"a", "", "b"}},
      {"tabs to stops of 8", "a\tb", 400, {"a       b"}},
      {"a word wider than the line is broken", "abcdefghij", 32, {"abcd", "efgh", "ij"}},
      {"between double-byte characters", "中文字"_b5, 32, {"中文"_b5, "字"_b5}},
      {"nothing", "", 400, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapDialogText(c.text, c.width, font), c.lines) << c.what;
}

// Answers questions as a script says (the default button once the script is used up) and
// keeps what it was asked.
class ScriptedAnswers {
 public:
  // Installs the answerer at once. The lambda holds this, so the object must not be copied or
  // moved while it is in place.
  explicit ScriptedAnswers(std::vector<int> script = {})
      : script_(std::move(script)),
        previous_(platform::SetFormAnswerer([this](platform::OrdinaryForm& form) {
          asked.push_back(form);
          // Script entries are button positions, or kFormClosed, and not modal results: 1 answers
          // with the second button offered.
          if (next_ < script_.size()) return script_[next_++];
          return platform::ImmediateAnswerer(platform::FormReply::kDefaultButton)(form);
        })) {}
  // Puts back the answerer found at construction, so overlapping objects have to be destroyed in
  // the reverse order of their making.
  ~ScriptedAnswers() { platform::SetFormAnswerer(std::move(previous_)); }

  std::vector<platform::OrdinaryForm> asked;

 private:
  std::vector<int> script_;
  size_t next_ = 0;
  // Declared last because its initialiser installs the lambda, which uses asked, script_ and
  // next_; those must exist by then.
  platform::FormAnswerer previous_;
};

TEST(NewDialogAnswers, UnscriptedTheDefaultButton) {
  ScriptedAnswers answers;
  // No drawing shell is set up in this test, so the questions go to the platform's answerer.
  EXPECT_EQ(NewMessageDlg("是否關閉遊戲"_b5, mtCustom, kOkCancel, 0), mrOk);
  EXPECT_EQ(NewMessageDlg("a", mtConfirmation, kYesNo, 0), mrYes);
  EXPECT_EQ(NewMessageDlg("a", mtError, MsgDlgButton(mbRetry) | MsgDlgButton(mbCancel), 0),
            mrRetry);
  // Without a default button the question is closed.
  EXPECT_EQ(NewMessageDlg("a", mtError, MsgDlgButton(mbAbort) | MsgDlgButton(mbIgnore), 0),
            mrCancel);
  ASSERT_EQ(answers.asked.size(), 4u);
  // The first question is checked in full. Its texts are UTF-8 by now, so the expected strings are
  // plain literals without _b5.
  const platform::OrdinaryForm& q = answers.asked[0];
  EXPECT_TRUE(q.messageBox);
  EXPECT_EQ(q.caption, platform::ApplicationTitle());
  EXPECT_EQ(q.memoLines, std::vector<std::string>{"是否關閉遊戲"});
  ASSERT_EQ(q.buttons.size(), 2u);
  EXPECT_EQ(q.buttons[0].caption, "確定");
  // The id carries the modal result, while the default and cancel buttons are given by position.
  EXPECT_EQ(q.buttons[0].id, mrOk);
  EXPECT_EQ(q.buttons[1].caption, "取消");
  EXPECT_EQ(q.buttons[1].id, mrCancel);
  EXPECT_EQ(q.defaultButton, 0);
  EXPECT_EQ(q.cancelButton, 1);
  EXPECT_EQ(q.icon, platform::FormIcon::kNone);
  EXPECT_EQ(answers.asked[1].icon, platform::FormIcon::kQuestion);
}

TEST(NewDialogAnswers, ScriptedButtonsAndClosing) {
  // One answer for each of the four questions below, in order.
  ScriptedAnswers answers({1, 1, platform::kFormClosed, 0});
  EXPECT_EQ(NewMessageDlg("a", mtCustom, kOkCancel, 0), mrCancel);
  EXPECT_EQ(NewMessageDlg("a", mtCustom, kYesNo, 0), mrNo);
  // Closing gives mrCancel even though the set has no Cancel button.
  EXPECT_EQ(NewMessageDlg("a", mtCustom, kYesNo, 0), mrCancel);
  // Help answers nothing and is not offered.
  EXPECT_EQ(NewMessageDlg("a", mtCustom, MsgDlgButton(mbHelp) | MsgDlgButton(mbOK), 0), mrOk);
  // With Help left out OK is the only button, so the scripted position 0 means OK.
  EXPECT_EQ(answers.asked.back().buttons.size(), 1u);
}

TEST(NewDialogAnswers, TheSystemMessageBoxData) {
  struct Case {
    TMsgDlgType type;
    Uint32 mark;
  };
  // The system box has marks for a warning, an error and information only, so a confirmation and a
  // custom message go without one.
  const Case cases[] = {{mtWarning, SDL_MESSAGEBOX_WARNING},
                        {mtError, SDL_MESSAGEBOX_ERROR},
                        {mtInformation, SDL_MESSAGEBOX_INFORMATION},
                        {mtConfirmation, 0},
                        {mtCustom, 0}};
  for (const Case& c : cases) {
    const auto form = CreateNewMessageDialog("你好\r\n第二行"_b5, c.type, kYesNo);
    const platform::SdlMessageBox box(form->AsQuestion());
    // A reference into box, which therefore has to outlive the checks below.
    const SDL_MessageBoxData& data = box.Data();
    EXPECT_EQ(data.flags, c.mark | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT) << int(c.type);
    EXPECT_EQ(std::string(data.title), codepage::Big5ToUtf8(MsgDlgTitle(c.type)));
    EXPECT_EQ(std::string(data.message), "你好\r\n第二行");
    ASSERT_EQ(data.numbuttons, 2);
    EXPECT_EQ(std::string(data.buttons[0].text), "確定");
    // The captions are the same as for OK and Cancel; the ids are what tells Yes and No apart from
    // them.
    EXPECT_EQ(data.buttons[0].buttonid, mrYes);
    EXPECT_EQ(data.buttons[0].flags, Uint32{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT});
    EXPECT_EQ(std::string(data.buttons[1].text), "取消");
    EXPECT_EQ(data.buttons[1].buttonid, mrNo);
    EXPECT_EQ(data.buttons[1].flags, Uint32{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT});
    // The id pressed is the modal result; a box closed without a button answers -1.
    EXPECT_EQ(form->ResultOfAnswer(box.AnswerOf(mrNo)), mrNo);
    EXPECT_EQ(box.AnswerOf(-1), platform::kFormClosed);
    EXPECT_EQ(form->ResultOfAnswer(box.AnswerOf(-1)), mrCancel);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawn over the frames

// A dialog shell over the harness: each step is one frame, and the script acts in the step
// it is given for.
struct DrawnDialog {
  // The script is stored before the shell is set, as the shell's step calls it. That step holds
  // this, so the object must stay in place until the destructor restores the old shell.
  explicit DrawnDialog(std::function<void(int step)> Script)
      : script(std::move(Script)),
        previous(SetNewDialogShell({[] { return true; },
                                    [this] {
                                      // The frame runs first, so in step 1 the script already
                                      // finds the dialog drawn and can read its pixels.
                                      h.Frame();
                                      ++steps;
                                      script(steps);
                                      // Returning false tells the dialog that the program is
                                      // closing. This ends a dialog the script never answers after
                                      // 100 steps.
                                      return steps < 100;
                                    }})) {
    window.quietFrames = true;
  }
  ~DrawnDialog() { SetNewDialogShell(previous); }

  // The screen centre of a button of the form a question makes.
  TPoint ButtonCentre(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, size_t i) {
    // Builds a second form from the same arguments and relies on it being laid out alike. The
    // arguments must match the question being asked, and the place is right only for a dialog
    // centred on the screen.
    const TRect r = CreateNewMessageDialog(text, type, buttons)->ButtonRect(i);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  UIHarness h;
  ui_test::Log log;
  // Covers the whole screen, so a click that the dialog let through would land here and be logged.
  ui_test::Recording<TSe_Form>& window =
      h.OpenWindow<ui_test::Recording<TSe_Form>>({0, 0, 800, 600}, log, "window");
  std::function<void(int)> script;
  int steps = 0;
  // Declared last, so that the script, the step count and the window exist when the shell is
  // installed.
  TNewDialogShell previous;
};

TEST(NewDialogDrawn, EnterAndEscWhileFramesGoOn) {
  struct Case {
    const char* what;
    TMsgDlgButtons buttons;
    uint16_t key;
    int32_t result;
  };
  const Case cases[] = {{"Enter on OK", kOkCancel, VK_RETURN, mrOk},
                        {"Esc on Cancel", kOkCancel, VK_ESCAPE, mrCancel},
                        {"Enter on Yes", kYesNo, VK_RETURN, mrYes},
                        {"Esc on No", kYesNo, VK_ESCAPE, mrNo}};
  for (const Case& c : cases) {
    DrawnDialog d([&](int step) {
      // Using d inside its own initialiser is fine, because the script first runs when the
      // question is asked.
      if (step == 3) d.h.Key(c.key);
    });
    // The frame calls are wanted in the log here, as they are counted below.
    d.window.quietFrames = false;
    EXPECT_EQ(NewMessageDlg("是否關閉遊戲"_b5, mtCustom, c.buttons, 0), c.result) << c.what;
    // The dialog has to end in the step that brings the key, without waiting for another frame.
    EXPECT_EQ(d.steps, 3) << c.what;
    // The game's frames went on behind the dialog; no key reached the window.
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), "window.Process"), 3) << c.what;
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), "window.KeyDown:27"), 0) << c.what;
    // The dialog must give up its hold on the input when it returns, or later clicks and keys
    // would still go to it.
    EXPECT_EQ(ModalInput, nullptr);
  }
}

TEST(NewDialogDrawn, ClicksOnItsButtonsAndItsCloseBox) {
  const std::string text = "是否關閉遊戲"_b5;
  {
    DrawnDialog d([&](int step) {
      if (step != 2) return;
      const TPoint cancel = d.ButtonCentre(text, mtCustom, kOkCancel, 1);
      d.h.LeftClick(cancel.X, cancel.Y);
    });
    EXPECT_EQ(NewMessageDlg(text, mtCustom, kOkCancel, 0), mrCancel);
    EXPECT_EQ(d.steps, 2);
    // The click went to the dialog alone.
    EXPECT_TRUE(d.log.empty()) << d.log.front();
  }
  {
    // A press that leaves the button before its release presses nothing; then the close box.
    DrawnDialog d([&](int step) {
      const auto form = CreateNewMessageDialog(text, mtCustom, kYesNo);
      const TPoint yes = d.ButtonCentre(text, mtCustom, kYesNo, 0);
      if (step == 2) {
        d.h.Press(kMouseLeft, yes.X, yes.Y, ssLeft);
        // The release is far from the button, so Yes is not taken and the dialog runs on. Had it
        // been taken, the question would have ended in step 2 with mrYes.
        d.h.Release(kMouseLeft, 5, 5);
      }
      if (step == 4) {
        const TRect close = form->CloseBoxRect();
        // Three pixels in from the corner is inside the close box. It answers mrCancel, although
        // only Yes and No are offered.
        d.h.LeftClick(close.Left + 3, close.Top + 3);
      }
    });
    EXPECT_EQ(NewMessageDlg(text, mtCustom, kYesNo, 0), mrCancel);
    EXPECT_EQ(d.steps, 4);
  }
  {
    // Help does nothing.
    DrawnDialog d([&](int step) {
      const TMsgDlgButtons buttons = MsgDlgButton(mbOK) | MsgDlgButton(mbHelp);
      if (step == 2) {
        const TPoint help = d.ButtonCentre(text, mtCustom, buttons, 1);
        d.h.LeftClick(help.X, help.Y);
      }
      if (step == 3) d.h.Key(VK_RETURN);
    });
    EXPECT_EQ(NewMessageDlg(text, mtCustom, MsgDlgButton(mbOK) | MsgDlgButton(mbHelp), 0), mrOk);
    // The click on Help came in step 2; ending in step 3 shows that it was Enter on OK that closed
    // the dialog.
    EXPECT_EQ(d.steps, 3);
  }
}

TEST(NewDialogDrawn, DrawnOverTheFrameWhereItIsPlaced) {
  const std::string text = "是否關閉遊戲"_b5;
  // Serves only for the positions of its parts. The dialog on the screen is a separate form,
  // placed at (50, 40) and not centred.
  const auto form = CreateNewMessageDialog(text, mtWarning, kOkCancel);
  std::vector<uint16_t> seen;
  DrawnDialog d([&](int step) {
    if (step == 1) {
      // The title bar, the face, the icon's disc, a button's light edge and the text.
      const TPoint c = {50 + TNewMessageForm::kBorder,
                        40 + TNewMessageForm::kBorder + TNewMessageForm::kTitleHeight};
      // The pixels are read while the dialog is still up, and compared after it has closed. Bounds
      // are relative to the client area, so its corner c is added.
      seen = {d.h.Pixel(50 + 5, 40 + 5), d.h.Pixel(c.X + 2, c.Y + 2),
              d.h.Pixel(c.X + 16 + 16, c.Y + 16 + 24),
              d.h.Pixel(c.X + form->Buttons[0].Bounds.Left, c.Y + form->Buttons[0].Bounds.Top),
              d.h.Pixel(c.X + form->MessageBounds.Left, c.Y + form->MessageBounds.Top)};
      d.h.Key(VK_ESCAPE);
    }
  });
  EXPECT_EQ(NewMessageDlgPosHelp(text, mtWarning, kOkCancel, 0, 50, 40, ""), mrCancel);
  // The screen may have either of two 16-bit pixel layouts, so the expected colours are converted
  // for the one in use.
  const bool is555 = UIDisplay.Pixel555;
  EXPECT_EQ(seen, (std::vector<uint16_t>{
                      WinColorToPixel(0x6A240A, is555), WinColorToPixel(0xC8D0D4, is555),
                      WinColorToPixel(0x00C8FF, is555), WinColorToPixel(0xFFFFFF, is555), 2113}));
}

TEST(NewDialogDrawn, AClosingProgramAnswersItClosed) {
  UIHarness h;
  int steps = 0;
  const TNewDialogShell previous = SetNewDialogShell({[] { return true; },
                                                      [&] {
                                                        h.Frame();
                                                        // The first step returns true and the second false,
                                                        // so the question must be answered after two steps
                                                        // without any input.
                                                        return ++steps < 2;
                                                      }});
  EXPECT_EQ(NewMessageDlg("a", mtCustom, kOkCancel, 0), mrCancel);
  EXPECT_EQ(steps, 2);
  // Where the shell cannot draw, the platform's answerer is asked.
  SetNewDialogShell({[] { return false; }, [&] { return ++steps < 100; }});
  ScriptedAnswers answers({0});
  EXPECT_EQ(NewMessageDlg("a", mtCustom, kOkCancel, 0), mrOk);
  EXPECT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(steps, 2);
  SetNewDialogShell(previous);
}

}  // namespace

}  // namespace new_dialog_test
