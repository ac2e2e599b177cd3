#pragma once
// The small integer calculator `TWS_Compute`: digit and operator keys over signed 32-bit
// numbers, computed on the client alone (it sends nothing). The developer launcher opens it.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TSe_Editor;

class TWS_Compute : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 300;

  TWS_Compute();
  ~TWS_Compute() override;

  // The keys: a digit 0..9, an operator '+', '-', '*', '/', '=' or 'C'. Others do nothing.
  void PressKey(char key);
  // The operator keys' and "="'s step; false when it was abandoned (a division by 0).
  bool Step();
  // What the display shows.
  std::string Display() const;

  std::string CalcText = "0";
  bool CalcTyping = false;
  int32_t CalcEntry = 0;
  int32_t CalcAcc = 0;
  bool CalcHaveAcc = false;
  int32_t CalcOp = 0;  // 0 +, 1 -, 2 *, 3 /
  TSe_Editor* DisplayEditor = nullptr;

 private:
  void TypeDigit(char digit);
  void ShowText(const std::string& text);
};

extern TWS_Compute* WS_Compute;

// The loader's maker of the calculator.
void InstallCalculator();
