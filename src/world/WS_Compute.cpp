/*
 * Runs a whole-number calculator window with a 4 x 4 keypad. Digit keys build up the current
 * entry; an operator or the equals key folds that entry into a running result, using the operator
 * remembered from before. Evaluation therefore goes strictly from left to right, without
 * precedence, and the display is refreshed from the same text the state holds.
 */
#include "world/WS_Compute.h"

#include <array>
#include <charconv>
#include <memory>

#include "shell/DZ_Loader.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"

TWS_Compute* WS_Compute = nullptr;

namespace {

constexpr int32_t kLeft = 230;
constexpr int32_t kTop = 260;
constexpr int32_t kKeySize = 30;
constexpr uint16_t kKeyTextColor = 0xFFFF;
constexpr std::array<int32_t, 4> kKeyColumns = {25, 80, 140, 195};
constexpr std::array<int32_t, 4> kKeyRows = {70, 115, 160, 205};
constexpr std::array<std::array<char, 4>, 4> kWSComputeKeys = {{
    {'1', '2', '3', '+'},
    {'4', '5', '6', '-'},
    {'7', '8', '9', '*'},
    {'C', '0', '=', '/'},
}};

int OperatorCode(char key) {
  switch (key) {
    case '+':
      return 0;
    case '-':
      return 1;
    case '*':
      return 2;
    case '/':
      return 3;
    default:
      return -1;
  }
}

// Wrapping 32-bit arithmetic, done unsigned so that an overflow is defined.
int32_t Wrapped(uint32_t value) {
  return static_cast<int32_t>(value);
}

}  // namespace

TWS_Compute::TWS_Compute() {
  Name = "TWS_Compute";
  SetPicture("form_module_1", kLeft, kTop, kWidth, kHeight, true, 0, 0, 0, 0);
  SetBorders(75, 90, 53, 80);
  SetVisible(false);
  auto* close = MakePictureButton(*this, "Btn_Close_s_1", kWidth - 50, 25, 17, 17);
  close->OnMouseUp = [this] { Hide(); };
  DisplayEditor = Create<TSe_Editor>(*this);
  DisplayEditor->SetPicture("editorBG", 25, 40, 200, 20, true, 0, 0, 0, 0);
  DisplayEditor->SetText(CalcText);
  for (size_t row = 0; row < kWSComputeKeys.size(); ++row) {
    for (size_t column = 0; column < kWSComputeKeys[row].size(); ++column) {
      const char key = kWSComputeKeys[row][column];
      auto* button = Create<TSe_Button>(*this);
      button->SetPicture("btn_module_1", kKeyColumns[column], kKeyRows[row], kKeySize, kKeySize,
                         false, 0, 0, 0, 0);
      button->SetCaption(std::string(1, key));
      button->TextColor = kKeyTextColor;
      button->OnMouseUp = [this, key] { PressKey(key); };
    }
  }
}

TWS_Compute::~TWS_Compute() {
  if (WS_Compute == this) WS_Compute = nullptr;
}

std::string TWS_Compute::Display() const {
  return DisplayEditor ? DisplayEditor->Text : CalcText;
}

void TWS_Compute::ShowText(const std::string& text) {
  if (DisplayEditor) DisplayEditor->SetText(text);
}

void TWS_Compute::TypeDigit(char digit) {
  // After a result the first digit starts a new number instead of extending the one shown. With
  // 214748364 entered, a further 8 would pass 2147483647 and is ignored.
  const std::string text = CalcTyping ? CalcText + digit : std::string(1, digit);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A digit the number type cannot hold is refused, so the display never shows a number
  // other than the one computed with.
  if (error != std::errc() || end != text.data() + text.size()) return;
  CalcText = text;
  CalcTyping = true;
  CalcEntry = value;
  ShowText(CalcText);
}

// Applies the pending operator, or takes the entry as the first operand when there is none. For 2
// + 3 * 4 = the result goes 2, then 2 + 3 = 5, then 5 * 4 = 20.
bool TWS_Compute::Step() {
  if (CalcHaveAcc) {
    const auto acc = static_cast<uint32_t>(CalcAcc);
    const auto entry = static_cast<uint32_t>(CalcEntry);
    switch (CalcOp) {
      case 0:
        CalcAcc = Wrapped(acc + entry);
        break;
      case 1:
        CalcAcc = Wrapped(acc - entry);
        break;
      case 2:
        CalcAcc = Wrapped(acc * entry);
        break;
      case 3:
        // Leaves before any state changes, so the operand, the operator and the typed 0 all stay
        // and more digits can follow.
        if (CalcEntry == 0) return false;
        // The one quotient that does not fit wraps like the other operators.
        CalcAcc = CalcEntry == -1 ? Wrapped(0u - acc) : CalcAcc / CalcEntry;
        break;
      default:
        break;
    }
  } else {
    CalcAcc = CalcEntry;
    CalcHaveAcc = true;
  }
  CalcEntry = 0;
  CalcText = std::to_string(CalcAcc);
  CalcTyping = false;
  return true;
}

void TWS_Compute::PressKey(char key) {
  if (key >= '0' && key <= '9') return TypeDigit(key);
  if (const int code = OperatorCode(key); code >= 0) {
    // Step() works with the previous operator, so the new one may be stored only afterwards, and
    // not at all when the step fails.
    if (!Step()) return ShowText(CalcText);
    ShowText(CalcText);
    CalcOp = code;
    return;
  }
  if (key == '=') {
    const bool done = Step();
    ShowText(CalcText);
    if (!done) return;
    // The result becomes the entry, so a following operator takes it as its left operand, while a
    // digit replaces it.
    CalcEntry = CalcAcc;
    CalcAcc = 0;
    CalcHaveAcc = false;
    return;
  }
  if (key == 'C') {
    // CalcOp may keep its old value, because Step() ignores it until there is a first operand
    // again.
    CalcAcc = 0;
    CalcEntry = 0;
    CalcTyping = false;
    CalcHaveAcc = false;
    CalcText = "0";
    ShowText(CalcText);
  }
}

void InstallCalculator() {
  SetWindowMaker("TWS_Compute", WS_Compute);
}
