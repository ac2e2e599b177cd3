/*
 * Builds a small box with two digit editors and two buttons, and registers its maker with the
 * loader. Each edit goes through ValidNumber to CountEdit, which moves a running count. The
 * buttons do not consult that count; they go straight to Send, which does nothing without a
 * connection. The loader receives ownership of the window, and MissionForm is only a bare pointer
 * to it.
 */
#include "quests/MissionForm.h"

#include <charconv>
#include <memory>
#include <string>

#include "hud/DZ_WillCloseForm1.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

TMissionForm* MissionForm = nullptr;

namespace {

constexpr uint16_t kButtonText = 0xFFE0;

TSe_Editor* NumberEditor(TSe_GrBasic& owner, int32_t top, int32_t width, int32_t maxLength) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPicture("editorBG", 10, top, width, 20, false, 0, 0, 0, 0);
  editor->SetCharFilter(TSe_Editor::kDigitsOnly);
  editor->SetMaxLength(maxLength);
  editor->SetText("");
  return editor;
}

// Whether a field's text, trimmed, has at most `digits` characters (exactly, with `exact`)
// and reads as a whole number from `low` to `high`.
bool ValidNumber(const std::string& text, size_t digits, bool exact, int32_t low, int32_t high) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (exact ? t.size() != digits : t.size() > digits) return false;
  int32_t value = 0;
  // The range test alone is not enough: from_chars stops at the first character it cannot use, so
  // the end must be checked too. "12a" fails there, "09999" has five digits but falls below 10000,
  // and "007" is a valid count of 7.
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  return error == std::errc{} && end == t.data() + t.size() && value >= low && value <= high;
}

void Send(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(24, sub, 0);
}

}  // namespace

TMissionForm::TMissionForm() {
  Name = "TMissionForm";
  SetPicture("form_module", 606, 90, 200, 134, false, 0, 0, 0, 0);
  SetVisible(false);
  // A task id has five digits (10000..60000), a count at most three (0..255).
  IdEditor = NumberEditor(*this, 35, 80, 5);
  CountEditor = NumberEditor(*this, 60, 40, 3);
  // The handlers are attached after NumberEditor has cleared the text, so that first SetText is
  // not counted as an edit.
  IdEditor->OnChange = [this] { CountEdit(ValidNumber(IdEditor->Text, 5, true, 10000, 60000)); };
  CountEditor->OnChange = [this] { CountEdit(ValidNumber(CountEditor->Text, 3, false, 0, 255)); };
  MakeModuleButton(*this, "刪除標記"_b5, 100, 30, 80, 30, [] { Send(2); })->TextColor = kButtonText;
  MakeModuleButton(*this, "新增標記"_b5, 100, 60, 80, 30, [] { Send(1); })->TextColor = kButtonText;
}

void TMissionForm::CountEdit(bool valid) {
  // From 0, the texts 1, 10, 100 and 1000 in the id field leave the count at 0, and 10000 raises
  // it to 1.
  if (valid) {
    ++ValidEdits;
  } else if (ValidEdits > 0) {
    --ValidEdits;
  }
}

TMissionForm::~TMissionForm() {
  // The test keeps a box that is destroyed late from clearing the pointer to a newer one.
  if (MissionForm == this) MissionForm = nullptr;
}

void InstallMissionForm() {
  SetLoaderMaker("TMissionForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<TMissionForm>();
                                                MissionForm = window.get();
                                                return window;
                                              },
                                              [] { MissionForm = nullptr; }});
}
