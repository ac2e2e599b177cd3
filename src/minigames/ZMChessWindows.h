#pragma once
// The chess table's windows: the board with its piece slots and action buttons, the result
// window with its pages, the waiting window and the rules window (`TRE_Readme`, shared with
// the big-small table). They show the state of `ZMChessTable`.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

// A button of the board that is no widget: a rectangle, a picture drawn by rows, flags and
// a click handler. The board hands it presses inside its rectangle.
class TRE_SGBtn {
 public:
  enum : uint8_t { kGivenRow = 0, kStateRow = 1, kHoverRaise = 2 };
  virtual ~TRE_SGBtn() = default;
  TRE_SGBtn(int32_t x, int32_t y, int32_t width, int32_t height, std::string picture);

  bool Contains(int32_t x, int32_t y) const {
    return x >= X && x < X + Width && y >= Y && y < Y + Height;
  }
  // The picture row by the draw mode and the source rectangle drawn.
  int32_t DrawRow() const;
  TRect Source() const;
  TPoint Place() const;
  void Draw(int32_t originX, int32_t originY);

  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  std::string Picture;
  int32_t PicIndex = -1;
  int32_t Row = 1;
  uint8_t Enabled = 1;
  TRect SourceRect;
  bool HasSecondSource = false;
  TRect SecondSource;
  int32_t HoverDx = 0, HoverDy = 0;
  uint8_t Piece = 0;
  bool Shown = false;
  bool Hovered = false;
  bool Pressed = false;
  uint8_t DrawMode = kStateRow;
  std::function<void()> OnClick;
};

// A fixed window: the whole screen, not kept above the bar line as a skinned one would be.
class TRE_ZMChessBackGrd : public TSe_FixedForm {
 public:
  static constexpr int kSlots = 5;
  TRE_ZMChessBackGrd();
  ~TRE_ZMChessBackGrd() override;

  // The form's show, the slots emptied, the actions hidden, the table picture looked up
  // (loaded from the archives when the cache lacks it), the result pages cleared.
  void Show() override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  // A press at the screen point: the first shown button under it, in list order.
  bool Press(int32_t x, int32_t y);
  // The buttons take the table's flags: the slots' pieces, the actions' shown and offered.
  void Sync();

  int32_t TablePic = -1;
  // The table's count of asked shows that this window has followed.
  uint32_t ShowsSeen = 0;
  std::array<TRE_SGBtn*, kSlots + 1> Slots{};
  std::array<TRE_SGBtn*, 6> Actions{};  // 1..5; 5 has no picture and gates the discard
  TRE_SGBtn* Readme = nullptr;
  std::vector<std::unique_ptr<TRE_SGBtn>> Buttons;
};

class TRE_ZMChessResult : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 330;
  static constexpr int32_t kHeight = 310;
  TRE_ZMChessResult();
  ~TRE_ZMChessResult() override;
  void Draw() override;
  void Hide() override;
  // Mode 1 shows the arrows and the bill, mode 2 quit and continue.
  void ShowMode();

  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* QuitButton = nullptr;
  TSe_FixedButton* ContinueButton = nullptr;
  TSe_FixedButton* BillButton = nullptr;
};

class TRE_ZMChessWait : public TSe_Form {
 public:
  TRE_ZMChessWait();
  ~TRE_ZMChessWait() override;
  void Show() override;
  void Draw() override;
  // The line drawn now: "等待其他玩家", the seats missing, the dots.
  std::string Text() const;

  uint32_t DotTime = 0;
  int Dots = 0;
};

// A fixed rules window with a read-only memo and a close button.
class TRE_Readme : public TSe_Form {
 public:
  TRE_Readme();
  TSe_Memo* Memo = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
};

class TRE_SGHelp : public TRE_Readme {
 public:
  TRE_SGHelp();
  ~TRE_SGHelp() override;
};

extern TRE_ZMChessBackGrd* ZMChessBackGrd;
extern TRE_ZMChessResult* ZMChessResult;
extern TRE_ZMChessWait* ZMChessWait;
extern TRE_SGHelp* SGHelp;

// The windows' loader entries; the table's state shows them through its seam.
void InstallChessTableWindows();
// Shows or hides the windows as the table's state asks (after each chess message).
void FollowChessTable();
