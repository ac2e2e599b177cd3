#pragma once
// The way mark: inside a home, the exit door's sign drawn in the world at map coordinates.
// Pointing at it lights it and labels it "exit"; a click puts the player on the door at once,
// so that the door's walk-on event takes the player out. It is a window of the toolkit only
// to be drawn with the windows: its mouse input comes from the world's mouse handlers.
#include <cstdint>

#include "support/geometry.h"
#include "ui/se_UI.h"

class TWaymarkForm : public TSe_FixedForm {
 public:
  TWaymarkForm();

  // The door cell's top-left corner in map pixels.
  void SetMarkPosition(int32_t x, int32_t y);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void ClickAt(int32_t x, int32_t y);
  void Exit();
  void Draw() override;
  bool HitTest(int32_t, int32_t) override { return false; }
  bool IsEscExempt() const override { return true; }

  int32_t PicWidth = 0;
  int32_t RowHeight = 0;
  int32_t MarkX = 0;
  int32_t MarkY = 0;
  int32_t MarkPicIndex = -1;
  TRect SrcRect{};
  uint8_t Hover = 0;
  uint8_t Exiting = 0;

 private:
  // The mouse point relative to the sign, and whether it lies on the sign's first row.
  bool OnSign(int32_t x, int32_t y) const;
};

extern TWaymarkForm* WaymarkForm;

// The sign shown exactly while the player is indoors at home (the main screen's bars come
// back).
void ShowWaymarkIndoors();

// The loader's maker, the event manager's placing and hiding, the arrival's visibility and
// the reply that ends the exit, the world mouse's move and click in a home.
void InstallWaymark();
class TForm1;
// The world mouse's move and click over the sign, in a home on an indoor floor.
void SetUpWaymark(TForm1& form);
