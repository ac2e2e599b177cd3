// The calculator: its keys by the mouse on the headless toolkit, and the arithmetic of its
// step over 32-bit numbers (wrapping, truncating division, a division by 0 abandoned).
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "world/WS_Compute.h"

namespace ws_compute_test {

namespace {

// Presses a row of keys ("6*7=") and gives the display after them.
std::string Press(TWS_Compute& calc, const std::string& keys) {
  for (const char key : keys) calc.PressKey(key);
  return calc.Display();
}

TEST(WsCompute, KeysComputeOnSigned32BitNumbers) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"6*7=", "42"},
      {"6*7=+1=", "43"},
      {"9/0=", "0"},
      {"9/0==", "0"},
      {"2147483647+1=", "-2147483648"},
      {"0-2147483647-1=", "-2147483648"},
      {"65536*65536=", "0"},
      {"0-7=/2=", "-3"},  // division truncates toward zero
      {"12+3C", "0"},
      {"12+3C5=", "5"},               // "C" keeps the operator but drops the first operand
      {"21474836479", "2147483647"},  // a digit past the type's range is refused
      {"1+2+3+", "6"},                // an operator finishes the step before it
  };
  for (const Case& c : cases) {
    TWS_Compute calc;
    EXPECT_EQ(Press(calc, c.keys), c.shown) << c.keys;
  }
}

TEST(WsCompute, ADivisionByZeroChangesNothing) {
  TWS_Compute calc;
  Press(calc, "9/0");
  for (const char key : std::string("=/=")) {
    calc.PressKey(key);
    EXPECT_EQ(calc.CalcAcc, 9) << key;
    EXPECT_EQ(calc.CalcEntry, 0) << key;
    EXPECT_EQ(calc.CalcOp, 3) << key;
    EXPECT_TRUE(calc.CalcHaveAcc) << key;
    EXPECT_EQ(calc.Display(), "0") << key;
  }
  // A divisor typed afterwards goes on from the kept state.
  EXPECT_EQ(Press(calc, "3="), "3");
}

TEST(WsCompute, TheMinimumDividedByMinusOneWraps) {
  TWS_Compute calc;
  calc.CalcAcc = INT32_MIN;
  calc.CalcHaveAcc = true;
  calc.CalcOp = 3;
  calc.CalcEntry = -1;
  ASSERT_TRUE(calc.Step());
  EXPECT_EQ(calc.CalcAcc, INT32_MIN);
}

TEST(WsCompute, TheWindowsKeysAreClickedWhereTheyStand) {
  testing_support::UIHarness h;
  h.AddSolidPicture("form_module_1", 300, 300, 0x404040);
  h.AddSolidPicture("btn_module_1", 30, 30, 0x808080);
  h.AddSolidPicture("editorBG", 200, 20, 0x202020);
  h.AddSolidPicture("Btn_Close_s_1", 17, 17, 0xFF0000);
  auto& calc = h.AddWindow<TWS_Compute>();
  calc.Show();
  h.Frame();
  EXPECT_EQ(calc.Left, 230);
  EXPECT_EQ(calc.Top, 260);
  // Columns 25, 80, 140, 195 and rows 70, 115, 160, 205 inside the window.
  const auto key = [&](int32_t x, int32_t y) {
    return TPoint{calc.Left + x + 15, calc.Top + y + 15};
  };
  h.ClickAt(key(140, 115));  // 6
  h.ClickAt(key(195, 160));  // *
  h.ClickAt(key(25, 160));   // 7
  h.ClickAt(key(140, 205));  // =
  EXPECT_EQ(calc.Display(), "42");
  h.ClickAt(key(25, 205));  // C
  EXPECT_EQ(calc.Display(), "0");
  h.Move(calc.Left + 300 - 50 + 8, calc.Top + 25 + 8);
  h.Frame();
  h.LeftClick(calc.Left + 300 - 50 + 8, calc.Top + 25 + 8);
  EXPECT_FALSE(calc.Visible);
}

}  // namespace

}  // namespace ws_compute_test
