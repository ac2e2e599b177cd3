#pragma once
// The few ordinary (non-game) forms: a window of the desktop with a caption, a read-only
// text box, a link and buttons, shown modally. What a form shows and where is decided by
// its owner; this layer only shows it and reports how it was answered. Windowed, the SDL
// layer installs a presenter that runs the form in a window of its own; headless, and in
// tests, an answerer replies at once.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FormRect&) const = default;
};

struct FormButton {
  FormRect bounds;      // within the form
  std::string caption;  // UTF-8
  // What the button answers in the system's message box (the dialog's modal result).
  int id = 0;
};

// The typed icon of a question box.
enum class FormIcon { kNone, kWarning, kError, kInformation, kQuestion };

// Texts are UTF-8; positions of the controls are relative to the form's client area.
struct OrdinaryForm {
  std::string caption;
  FormRect bounds;  // on the desktop
  // Placed in the middle of the desktop instead of at bounds' left and top.
  bool centred = false;
  bool stayOnTop = false;
  // A read-only text box with a vertical scroll bar; empty bounds: none.
  FormRect memo;
  std::vector<std::string> memoLines;
  // A link; `onLink` runs when it is clicked.
  FormRect link;
  std::string linkText;
  std::function<void()> onLink;
  std::vector<FormButton> buttons;
  // The button Return presses, and the one an unscripted answerer presses (-1: none); the
  // button Escape presses (-1: none).
  int defaultButton = 0;
  int cancelButton = -1;
  // A question of the program's own message dialog: windowed it is shown in the system's
  // message box (its text the memo's lines, its buttons' ids the answers), not as a form.
  bool messageBox = false;
  FormIcon icon = FormIcon::kNone;
  // Runs after the user changed the window's size; it may move and size the form and its
  // controls again (the new bounds are applied to the window).
  std::function<void(OrdinaryForm& form)> onResize;
};

// How a form was answered: the index of the button pressed, or kFormClosed when the
// window was closed another way (its close button, Alt+F4).
inline constexpr int kFormClosed = -1;
using FormAnswerer = std::function<int(OrdinaryForm& form)>;

// Shows `form` modally and returns its answer. With no answerer installed the form is
// answered at once with its default button (closed when it has none).
int ShowModalForm(OrdinaryForm& form);
// Installs who shows and answers the forms; returns the one installed before.
FormAnswerer SetFormAnswerer(FormAnswerer answerer);

// Answerers that reply at once: the default button (the first one of an ordinary form),
// the last button, or closing the window.
enum class FormReply { kDefaultButton, kLastButton, kClose };
FormAnswerer ImmediateAnswerer(FormReply reply);
// The reply a setting's text names: "ok" (or empty) the default button, "no" the last
// button, "close" closing; false for any other text.
bool FormReplyOfText(const std::string& text, FormReply& reply);

// While a form waits for its answer in a window, this runs between its frames so that the
// program's own frames go on behind it (empty: nothing runs).
void SetModalIdle(std::function<void()> idle);
void RunModalIdle();

// The desktop's display mode: size in pixels, refresh rate in Hz, bits per pixel.
struct DesktopMode {
  int width = 0;
  int height = 0;
  int refresh = 0;
  int bits = 0;
};

}  // namespace platform

namespace platform {

// A modeless ordinary form: a window of the desktop that stays open beside the game, with
// the classic controls of the desktop toolkit. The form is a model: its owner builds the
// controls and handles their events, the SDL layer draws every shown form each frame in a
// window of its own and feeds the clicks and typing back through the same calls a test
// makes. Texts are the game's Big5 bytes; the drawing converts them.
enum class ControlKind {
  kPageControl,  // its pages are the controls whose parent it is, in order
  kPage,
  kMemo,
  kGrid,
  kEdit,
  kComboBox,
  kCheckBox,
  kRadioGroup,  // its items are the radio buttons; `itemIndex` the chosen one
  kGroup,
  kLabel,
  kTree,
  kButton,
};

struct FormControl {
  ControlKind kind = ControlKind::kLabel;
  std::string name;     // the control's name, unique in the form where it is looked up
  std::string caption;  // pages, labels, buttons, check boxes, groups
  std::string hint;     // shown while the mouse rests on the control; empty: none
  int parent = -1;      // index of the containing control; -1 the form itself
  bool visible = true;
  std::string text;                             // edits and combo boxes
  std::vector<std::string> lines;               // memo lines; combo box and radio group items
  std::vector<std::vector<std::string>> cells;  // grid rows of `columns` cells
  int columns = 0;
  bool checked = false;
  int itemIndex = -1;  // radio group, page control (the active page), tree (selected node)
  std::function<void()> onClick;
  // A grid's row click (the row number); a key going down or up with its shift state.
  std::function<void(int row)> onRowClick;
  std::function<void(int shiftState)> onKeyDown;
  std::function<void(int shiftState)> onKeyUp;
};

class ModelessForm {
 public:
  std::string caption;
  FormRect bounds;
  std::function<void()> onClose;

  // Adds a control and returns its index.
  int Add(FormControl control);
  // The control of that name; null when the form has none.
  FormControl* Find(std::string_view name);
  const FormControl* Find(std::string_view name) const;
  FormControl& At(int index) { return controls_.at(static_cast<size_t>(index)); }
  const std::vector<FormControl>& Controls() const { return controls_; }
  // The pages of a page control, in order.
  std::vector<int> PagesOf(int pageControl) const;

  bool Visible() const { return visible_; }
  void Show() { visible_ = true; }
  // Closing hides the form; the close box and a "close" button come here.
  void Close();

  // What a user does, by control name; false when the form has no such control or it
  // cannot take that act.
  bool Click(std::string_view name);
  bool ClickRow(std::string_view grid, int row);
  bool SetText(std::string_view edit, std::string text);
  bool SetChecked(std::string_view checkBox, bool checked);
  // The same acts on the control at `index` (names may repeat where only captions differ
  // on the screen, as the drawing knows each control by its place).
  bool ClickAt(int index);
  bool ClickRowAt(int grid, int row);
  bool SetTextAt(int index, std::string text);
  // A key going down or up while the control has the keyboard.
  bool KeyAt(int index, bool down, int shiftState);

  // Grid and memo helpers of the owner.
  static void AddLine(FormControl& memo, std::string line) {
    memo.lines.push_back(std::move(line));
  }
  static void SetRowCount(FormControl& grid, size_t rows);

 private:
  int IndexOf(std::string_view name) const;

  std::vector<FormControl> controls_;
  bool visible_ = false;
};

// The modeless forms that exist; the SDL layer draws the shown ones each frame.
void RegisterModelessForm(ModelessForm* form);
void UnregisterModelessForm(ModelessForm* form);
const std::vector<ModelessForm*>& ModelessForms();

}  // namespace platform
