#include "common/ui_harness.h"

#include <algorithm>

namespace testing_support {

std::string RectText(const TRect& Rect) {
  return std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + "," +
         std::to_string(Rect.Right) + "," + std::to_string(Rect.Bottom);
}

FakeUIPainter::FakeUIPainter() : Screen(kWidth * kHeight, 0) {
  Surface.Pixels = Screen.data();
  Surface.Width = kWidth;
  Surface.Height = kHeight;
  Surface.Pitch = kWidth * 2;
}

int32_t FakeUIPainter::AddPicture(const std::string& Name, int32_t Width, int32_t Height,
                                  std::vector<uint16_t> Pixels) {
  Pixels.resize(static_cast<size_t>(Width) * Height, 0);
  pictures_.push_back({Width, Height, std::move(Pixels)});
  const auto index = static_cast<int32_t>(pictures_.size() - 1);
  names_[Name] = index;
  return index;
}

int32_t FakeUIPainter::AddSolidPicture(const std::string& Name, int32_t Width, int32_t Height,
                                       uint16_t Pixel) {
  return AddPicture(Name, Width, Height,
                    std::vector<uint16_t>(static_cast<size_t>(Width) * Height, Pixel));
}

const FakeUIPainter::Picture* FakeUIPainter::Find(int32_t Index) const {
  if (Index < 0 || Index >= static_cast<int32_t>(pictures_.size())) return nullptr;
  return &pictures_[Index];
}

int32_t FakeUIPainter::GetPicIndex(const std::string& Name) {
  auto it = names_.find(Name);
  return it == names_.end() ? -1 : it->second;
}

bool FakeUIPainter::IsPicPixel(int32_t Index, int32_t X, int32_t Y, uint16_t Key) {
  const Picture* pic = Find(Index);
  if (pic == nullptr || X < 0 || Y < 0 || X >= pic->Width || Y >= pic->Height) return false;
  return pic->Pixels[Y * pic->Width + X] != Key;
}

void FakeUIPainter::DrawPic(int32_t Index, int32_t X, int32_t Y) {
  if (const Picture* pic = Find(Index)) DrawPicRect(Index, X, Y, {0, 0, pic->Width, pic->Height});
}

void FakeUIPainter::DrawPicRect(int32_t Index, int32_t X, int32_t Y, const TRect& Src) {
  StretchDrawPic(Index, {X, Y, X + Src.Right - Src.Left, Y + Src.Bottom - Src.Top}, Src);
}

void FakeUIPainter::StretchDrawPic(int32_t Index, const TRect& Dst, const TRect& Src) {
  const Picture* pic = Find(Index);
  const int32_t dw = Dst.Right - Dst.Left, dh = Dst.Bottom - Dst.Top;
  const int32_t sw = Src.Right - Src.Left, sh = Src.Bottom - Src.Top;
  if (pic == nullptr || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  for (int32_t j = 0; j < dh; ++j) {
    for (int32_t i = 0; i < dw; ++i) {
      const int32_t x = Dst.Left + i, y = Dst.Top + j;
      const int32_t sx = Src.Left + i * sw / dw, sy = Src.Top + j * sh / dh;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      if (sx < 0 || sy < 0 || sx >= pic->Width || sy >= pic->Height) continue;
      const uint16_t p = pic->Pixels[sy * pic->Width + sx];
      if (p != 0) Screen[y * kWidth + x] = p;
    }
  }
}

int32_t FakeUIPainter::TextOut(const TTextOutArgs& Args) {
  Texts.push_back(Args);
  return Args.Y + Args.LineHeight;
}

void FakeUIPainter::ClearScreen(uint16_t Pixel) {
  std::fill(Screen.begin(), Screen.end(), Pixel);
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
  bool handled = false;
  if (Up) {
    input_.WheelUp(Shift, MousePos, handled);
  } else {
    input_.WheelDown(Shift, MousePos, handled);
  }
}

UIHarness::UIHarness() {
  SetUIPainter(&painter);
}

UIHarness::~UIHarness() {
  ui.FreeAll();
  SetUIPainter(nullptr);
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
  bool handled = false;
  const TPoint pos = input.GetMousePos();
  if (Up) {
    input.WheelUp(Shift, pos, handled);
  } else {
    input.WheelDown(Shift, pos, handled);
  }
  return handled;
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
