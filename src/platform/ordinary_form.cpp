/*
 * Holds the state behind the desktop forms and turns user acts into model changes and callbacks. A
 * modal form goes to the one installed answerer, and its answer is checked before the caller sees
 * it. A modeless form keeps its controls in a vector whose indices serve as their identity; the
 * calls by name look up an index and pass it to the calls by index, which do the checking.
 * Callbacks are copied before they run, since a handler may replace itself.
 */
#include "platform/ordinary_form.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// A function-local static is built on first use, so an answerer can be installed even during the
// start-up of other static objects.
FormAnswerer& OrdinaryFormAnswerer() {
  static FormAnswerer answerer;
  return answerer;
}

std::function<void()>& Idle() {
  static std::function<void()> idle;
  return idle;
}

// Turns a fixed reply into a button index: with three buttons, kLastButton gives 2. A default
// button outside the list, such as -1, counts as closing.
int Reply(FormReply reply, const OrdinaryForm& form) {
  const int count = static_cast<int>(form.buttons.size());
  if (reply == FormReply::kClose || count == 0) return kFormClosed;
  if (reply == FormReply::kLastButton) return count - 1;
  return form.defaultButton >= 0 && form.defaultButton < count ? form.defaultButton : kFormClosed;
}

}  // namespace

int ShowModalForm(OrdinaryForm& form) {
  // A copy, so an answerer that installs another one while it runs stays alive.
  const FormAnswerer answerer = OrdinaryFormAnswerer();
  if (!answerer) return Reply(FormReply::kDefaultButton, form);
  const int answer = answerer(form);
  // An answerer's index is not taken on trust: 2 for a form with two buttons becomes kFormClosed,
  // so callers may index buttons with any other answer.
  const bool valid = answer >= 0 && answer < static_cast<int>(form.buttons.size());
  return valid ? answer : kFormClosed;
}

// The previous answerer is handed back so that the caller can put it back later.
FormAnswerer SetFormAnswerer(FormAnswerer answerer) {
  return std::exchange(OrdinaryFormAnswerer(), std::move(answerer));
}

FormAnswerer ImmediateAnswerer(FormReply reply) {
  return [reply](OrdinaryForm& form) { return Reply(reply, form); };
}

// The match is case-sensitive, and `reply` stays untouched when false is returned.
bool FormReplyOfText(const std::string& text, FormReply& reply) {
  if (text.empty() || text == "ok") {
    reply = FormReply::kDefaultButton;
  } else if (text == "no") {
    reply = FormReply::kLastButton;
  } else if (text == "close") {
    reply = FormReply::kClose;
  } else {
    return false;
  }
  return true;
}

void SetModalIdle(std::function<void()> idle) {
  Idle() = std::move(idle);
}

void RunModalIdle() {
  // Copied so that the callback may call SetModalIdle without destroying itself while it runs.
  const std::function<void()> idle = Idle();
  if (idle) idle();
}

}  // namespace platform

namespace platform {

// Controls are only appended, so an index stays good for the form's life and can serve as another
// control's `parent`. Pointers from Find and references from At may dangle after this call, as the
// vector can move.
int ModelessForm::Add(FormControl control) {
  controls_.push_back(std::move(control));
  return static_cast<int>(controls_.size()) - 1;
}

FormControl* ModelessForm::Find(std::string_view name) {
  for (auto& control : controls_) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

const FormControl* ModelessForm::Find(std::string_view name) const {
  for (const auto& control : controls_) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

std::vector<int> ModelessForm::PagesOf(int pageControl) const {
  std::vector<int> pages;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].parent == pageControl && controls_[i].kind == ControlKind::kPage) {
      pages.push_back(static_cast<int>(i));
    }
  }
  return pages;
}

// The form is hidden before the handler runs, so the handler sees it closed and may call Show
// again. The handler runs even if the form was hidden already.
void ModelessForm::Close() {
  visible_ = false;
  // A copy: the handler may replace itself.
  const std::function<void()> closed = onClose;
  if (closed) closed();
}

// The first match wins, as in Find, so repeated names reach only the earliest control. The -1 for
// an unknown name is refused by the calls by index.
int ModelessForm::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool ModelessForm::Click(std::string_view name) {
  return ClickAt(IndexOf(name));
}

bool ModelessForm::ClickRow(std::string_view grid, int row) {
  return ClickRowAt(IndexOf(grid), row);
}

bool ModelessForm::SetText(std::string_view edit, std::string text) {
  return SetTextAt(IndexOf(edit), std::move(text));
}

bool ModelessForm::SetChecked(std::string_view checkBox, bool checked) {
  FormControl* control = Find(checkBox);
  if (!control || control->kind != ControlKind::kCheckBox) return false;
  // Setting the present state succeeds without running onClick. Otherwise the box goes through
  // Click, whose flip lands on the wanted state and runs the handler as a user's click would.
  if (control->checked == checked) return true;
  return Click(checkBox);
}

bool ModelessForm::ClickAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return false;
  FormControl& control = controls_[static_cast<size_t>(index)];
  // Flipped before the handler runs, so onClick reads the new state.
  if (control.kind == ControlKind::kCheckBox) control.checked = !control.checked;
  // A copy: the handler may replace itself or add controls, which moves them.
  const std::function<void()> click = control.onClick;
  if (click) click();
  return true;
}

bool ModelessForm::ClickRowAt(int grid, int row) {
  if (grid < 0 || static_cast<size_t>(grid) >= controls_.size()) return false;
  const FormControl& control = controls_[static_cast<size_t>(grid)];
  if (control.kind != ControlKind::kGrid) return false;
  if (row < 0 || static_cast<size_t>(row) >= control.cells.size()) return false;
  const std::function<void(int)> click = control.onRowClick;
  if (click) click(row);
  return true;
}

bool ModelessForm::SetTextAt(int index, std::string text) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return false;
  FormControl& control = controls_[static_cast<size_t>(index)];
  if (control.kind != ControlKind::kEdit && control.kind != ControlKind::kComboBox) return false;
  control.text = std::move(text);
  return true;
}

// True means that the control exists, not that a handler ran; a control of any kind takes keys.
bool ModelessForm::KeyAt(int index, bool down, int shiftState) {
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return false;
  const FormControl& control = controls_[static_cast<size_t>(index)];
  const std::function<void(int)> key = down ? control.onKeyDown : control.onKeyUp;
  if (key) key(shiftState);
  return true;
}

// Rows that remain keep their cells, new ones get empty strings, and every row is fitted to
// `columns`. A negative column count is raised to 0 first, because the cast to size_t would make
// it huge.
void ModelessForm::SetRowCount(FormControl& grid, size_t rows) {
  grid.cells.resize(rows);
  for (auto& row : grid.cells) row.resize(static_cast<size_t>(std::max(grid.columns, 0)));
}

namespace {
// The pointers are not owned: a form must be unregistered before it is destroyed.
std::vector<ModelessForm*>& Registry() {
  static std::vector<ModelessForm*> forms;
  return forms;
}
}  // namespace

void RegisterModelessForm(ModelessForm* form) {
  auto& forms = Registry();
  // Null and repeated registrations are ignored, so each form is listed once, in order of
  // registration.
  if (form && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
}

void UnregisterModelessForm(ModelessForm* form) {
  auto& forms = Registry();
  forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

// This is the live list, not a copy; registering or unregistering a form while looping over it can
// invalidate the iterators.
const std::vector<ModelessForm*>& ModelessForms() {
  return Registry();
}

}  // namespace platform
