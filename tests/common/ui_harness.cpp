#include "common/ui_harness.h"

#include <algorithm>

#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"

#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"

namespace testing_support {

std::string RectText(const TRect& Rect) {
  return std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + "," +
         std::to_string(Rect.Right) + "," + std::to_string(Rect.Bottom);
}

void HarnessForm::MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!input_.MouseDown(Button, Shift, X, Y, false)) ++WorldPresses;
}

void HarnessForm::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  input_.MouseUp(Button, Shift, X, Y);
}

void HarnessForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  input_.MouseMove(Shift, X, Y);
}

void HarnessForm::MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  input_.Wheel(Up, Shift, MousePos);
}

UIHarness::UIHarness() {
  back.SetSize(kWidth, kHeight);
  ClearScreen(0);
  display.BackSurface = &back;
  pictures.SetDXDraw(&display);
  fontFiles.Normal.assign(font_format::kNormalFileSize, '\xFF');
  fontFiles.Large.assign(font_format::kLargeFileSize, '\xFF');
  font = std::make_unique<Twb_Chinese>(fontFiles, 0, false, kFontTraditional);
  CachePicDB = &pictures;
  ChineseFont = font.get();
  UIDisplay = {&back, true, false};
}

UIHarness::~UIHarness() {
  ui.FreeAll();
  UIDisplay = {};
  ChineseFont = nullptr;
  CachePicDB = nullptr;
}

int32_t UIHarness::AddPicture(const std::string& Name, int32_t Width, int32_t Height,
                              const std::vector<uint32_t>& Rgb) {
  pictures.RegisterBmpStream(picwriters::MakeBmp24(Width, Height, Rgb), Name, true, 0);
  return pictures.GetPicIndex(Name);
}

int32_t UIHarness::AddSolidPicture(const std::string& Name, int32_t Width, int32_t Height,
                                   uint32_t Rgb) {
  return AddPicture(Name, Width, Height,
                    std::vector<uint32_t>(static_cast<size_t>(Width) * Height, Rgb));
}

uint16_t UIHarness::PixelOf(uint32_t Rgb) {
  return PicColorTo565((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF, 0);
}

void UIHarness::ClearScreen(uint16_t Pixel) {
  std::fill(back.Pixels, back.Pixels + kWidth * kHeight, Pixel);
}

void UIHarness::Frame() {
  clock.Advance(kFrameMs);
  input.ClearStopObject();
  ui.ProcessAll();
  ui.DrawAll();
}

void UIHarness::Move(int32_t X, int32_t Y, TShiftState Shift) {
  input.MouseMove(Shift, X, Y);
}

bool UIHarness::Press(int Button, int32_t X, int32_t Y, TShiftState Shift) {
  return input.MouseDown(Button, Shift, X, Y, false);
}

void UIHarness::Release(int Button, int32_t X, int32_t Y, TShiftState Shift) {
  input.MouseUp(Button, Shift, X, Y);
}

bool UIHarness::LeftClick(int32_t X, int32_t Y) {
  const bool taken = Press(kMouseLeft, X, Y, ssLeft);
  input.Click();
  Release(kMouseLeft, X, Y, 0);
  return taken;
}

bool UIHarness::Wheel(bool Up, TShiftState Shift) {
  return input.Wheel(Up, Shift, input.GetMousePos());
}

void UIHarness::Key(uint16_t VirtualKey, TShiftState Shift) {
  input.KeyDown(VirtualKey, Shift);
}

void UIHarness::KeyRelease(uint16_t VirtualKey, TShiftState Shift) {
  input.KeyUp(VirtualKey, Shift);
}

void UIHarness::Type(const std::string& Bytes) {
  for (unsigned char c : Bytes) input.CharInput(c);
}

}  // namespace testing_support
