#pragma once
// A headless toolkit for UI tests: the router and the registry on a fake clock, an 800 x 600
// back surface with pictures made in memory, and the main form's event calls, so a test can
// build windows, feed events, run frames and read widget state or probe pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sdl/sdl_input.h"
#include "ui/Se_HInput.h"
#include "ui/se_UI.h"
#include "ui/se_UIPaint.h"

namespace testing_support {

// "Left,Top,Right,Bottom", for comparing rectangles with readable failures.
std::string RectText(const TRect& Rect);

// The painter of the harness: pictures are pixel blocks registered by name (0 is the
// transparent colour), texts are recorded, everything draws into `Screen`.
class FakeUIPainter final : public TSe_UIPainter {
 public:
  static constexpr int32_t kWidth = 800;
  static constexpr int32_t kHeight = 600;

  FakeUIPainter();

  // Registers a picture; pixels row by row, Width x Height of them. Answers its index.
  int32_t AddPicture(const std::string& Name, int32_t Width, int32_t Height,
                     std::vector<uint16_t> Pixels);
  int32_t AddSolidPicture(const std::string& Name, int32_t Width, int32_t Height, uint16_t Pixel);

  int32_t GetPicIndex(const std::string& Name) override;
  bool IsPicPixel(int32_t Index, int32_t X, int32_t Y, uint16_t Key) override;
  void DrawPic(int32_t Index, int32_t X, int32_t Y) override;
  void DrawPicRect(int32_t Index, int32_t X, int32_t Y, const TRect& Src) override;
  void StretchDrawPic(int32_t Index, const TRect& Dst, const TRect& Src) override;
  int32_t TextOut(const TTextOutArgs& Args) override;
  TBackSurface* BackSurface() override { return CanDraw ? &Surface : nullptr; }

  uint16_t Pixel(int32_t X, int32_t Y) const { return Screen[Y * kWidth + X]; }
  void ClearScreen(uint16_t Pixel = 0);

  std::vector<uint16_t> Screen;
  TBackSurface Surface;
  bool CanDraw = true;
  std::vector<TTextOutArgs> Texts;

 private:
  struct Picture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels;
  };
  const Picture* Find(int32_t Index) const;
  std::vector<Picture> pictures_;
  std::map<std::string, int32_t> names_;
};

// The main form's input handlers over the router, as the shell wires them: a press that the
// router does not take goes to the world, which here only counts it.
class HarnessForm final : public platform::FormInput {
 public:
  explicit HarnessForm(TSe_HInputDevice& Input) : input_(Input) {}
  void MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override { input_.Click(); }
  void DblClick() override { input_.DblClick(); }
  void MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override { input_.KeyDown(Key, Shift); }
  void KeyUp(uint16_t& Key, TShiftState Shift) override { input_.KeyUp(Key, Shift); }
  void CharInput(uint8_t Ch) override { input_.CharInput(Ch); }

  int WorldPresses = 0;

 private:
  TSe_HInputDevice& input_;
};

class UIHarness {
 public:
  static constexpr uint32_t kFrameMs = 30;

  UIHarness();
  ~UIHarness();
  UIHarness(const UIHarness&) = delete;
  UIHarness& operator=(const UIHarness&) = delete;

  // Registers a new window of class T (on top of the z-order) and answers it.
  template <class T, class... Args>
  T& AddWindow(Args&&... args) {
    auto window = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *window;
    ui.AddForm(std::move(window));
    return ref;
  }

  // One frame step as the frame loop runs it for the toolkit: the clock moves on, the object
  // under the mouse is cleared, then the process and draw passes run.
  void Frame();

  // The main form's input calls (the world gets what the router does not take).
  void Move(int32_t X, int32_t Y, TShiftState Shift = 0);
  bool Press(int Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  void Release(int Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  // A left click as the display delivers it: press, click, release.
  bool LeftClick(int32_t X, int32_t Y);
  bool Wheel(bool Up, TShiftState Shift = 0);
  void Key(uint16_t VirtualKey, TShiftState Shift = 0);
  void KeyRelease(uint16_t VirtualKey, TShiftState Shift = 0);
  // Bytes of typed text, one character message each.
  void Type(const std::string& Bytes);

  platform::FakeClock clock;
  FakeUIPainter painter;
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  // SDL events in, through the adapter and the main form's handlers, to the router.
  HarnessForm form{input};
  platform::SdlInputAdapter sdl{form};

 private:
  platform::ScopedClock scopedClock_{clock};
};

}  // namespace testing_support
