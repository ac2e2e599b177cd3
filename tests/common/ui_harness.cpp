/*
 * Feeds input events to the toolkit and reads back what it drew on an 800 x 600 surface of 16-bit
 * pixels. Mouse buttons and moves go through HarnessForm, which shares them out between the mouse
 * objects, the router and the world's hooks; the wheel, keys and typed bytes go straight to the
 * router, and the SDL calls enter through the adapter. The click and drag helpers run frames
 * between their events, because a frame finds the object under the mouse. The constructor points
 * the toolkit's globals at this harness and the destructor clears them, so two harnesses must not
 * live at once.
 */
#include "common/ui_harness.h"

#include <algorithm>
#include <cstring>

#include "common/rendered_fonts.h"
#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"
#include "shell/MiniGameNeighbours.h"
#include "support/seam_calls.h"
#include "ui/CJ_NewDialog.h"

namespace testing_support {

std::string RectText(const TRect& Rect) {
  return std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + "," +
         std::to_string(Rect.Right) + "," + std::to_string(Rect.Bottom);
}

Painting::Painting(const TRect& AArea, uint16_t Background)
    : Area(AArea),
      pixels_(static_cast<size_t>(AArea.Right - AArea.Left) * (AArea.Bottom - AArea.Top),
              Background) {}

void Painting::Fill(const TRect& Rect, uint16_t Pixel) {
  const int32_t width = Area.Right - Area.Left;
  for (int32_t y = std::max(Rect.Top, Area.Top); y < std::min(Rect.Bottom, Area.Bottom); ++y) {
    for (int32_t x = std::max(Rect.Left, Area.Left); x < std::min(Rect.Right, Area.Right); ++x) {
      // Rows lie one after another from the area's own corner: in an area 10,20,14,23 the pixel
      // (12, 21) is at 1 * 4 + 2 = 6.
      pixels_[static_cast<size_t>(y - Area.Top) * width + (x - Area.Left)] = Pixel;
    }
  }
}

// Takes screen coordinates, which must lie within Area: the index is not checked.
uint16_t Painting::At(int32_t X, int32_t Y) const {
  return pixels_[static_cast<size_t>(Y - Area.Top) * (Area.Right - Area.Left) + (X - Area.Left)];
}

TPoint PointIn(const TSe_GrBasic& Widget, int32_t X, int32_t Y) {
  const TPoint at = Widget.GetScreenPos();
  return {at.X + X, at.Y + Y};
}

bool HarnessForm::Pressed(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  MouseObjectsPressed(X, Y, Shift);
  if (input_.MouseDown(Button, Shift, X, Y, false)) return true;
  ++WorldPresses;
  if (RunningMiniGame() != 0) {
    Call(world_.MiniGameMouseDown, Button, Shift, X, Y);
  } else if (world_.PillarPlaceClick) {
    world_.PillarPlaceClick(X, Y);
  }
  return false;
}

void HarnessForm::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  input_.MouseUp(Button, Shift, X, Y);
  MouseObjectsReleased(Shift);
  // Unlike a press, a release reaches the mini-game whatever the router did with it.
  Call(world_.MiniGameMouseUp, Button, Shift, X, Y);
}

void HarnessForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  MouseObjectsMoved(X, Y);
  input_.MouseMove(Shift, X, Y);
  Call(world_.MiniGameMouseMove, -1, Shift, X, Y);
  world_.HomeMouseMove(X, Y);
}

void HarnessForm::Click() {
  input_.Click();
  Call(world_.MiniGameClick);
}

void HarnessForm::DblClick() {
  input_.DblClick();
  Call(world_.MiniGameDblClick);
}

void HarnessForm::MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  input_.Wheel(Up, Shift, MousePos);
}

UIHarness::UIHarness() {
  back.SetSize(kWidth, kHeight);
  ClearScreen(0);
  display.BackSurface = &back;
  pictures.SetDXDraw(&display);
  // Every bit set makes each glyph a solid block. The files are filled before the font is made, as
  // it reads them by reference.
  fontFiles.Normal.assign(font_format::kNormalFileSize, '\xFF');
  fontFiles.Large.assign(font_format::kLargeFileSize, '\xFF');
  font = std::make_unique<Twb_Chinese>(fontFiles, 0, false, kFontTraditional);
  CachePicDB = &pictures;
  ChineseFont = font.get();
  UIDisplay = {&back, true, false};
  ui.Neighbours.PlaySoundFile = [this](const std::string& file) { sounds.push_back(file); };
  InstallCursorStep(ui, mouseInfo);
  fMouse = &walkMouse;
  MouseInfo = &mouseInfo;
  joCursor = &cursor;
  // Gives code that reads the stamp before the first Frame the harness's own time.
  FrameStamp = clock.GetTickCount();
}

UIHarness::~UIHarness() {
  joCursor = nullptr;
  MouseInfo = nullptr;
  fMouse = nullptr;
  // The windows go while the display, the font and the picture cache are still installed, so their
  // clean-up can still reach them; those globals are cleared only afterwards.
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

int64_t UIHarness::CountPixels(const TRect& Rect, uint16_t Pixel) const {
  int64_t count = 0;
  // A Rect of -5,0,10,2 is cut to 0,0,10,2, so at most 20 pixels count; one wholly off the screen
  // gives 0.
  for (int32_t y = std::max(Rect.Top, 0); y < std::min(Rect.Bottom, kHeight); ++y) {
    for (int32_t x = std::max(Rect.Left, 0); x < std::min(Rect.Right, kWidth); ++x) {
      // The parameter Pixel hides the method of that name, hence `this->`.
      if (this->Pixel(x, y) == Pixel) ++count;
    }
  }
  return count;
}

void UIHarness::UseRenderedFont() {
  // The engine reads its files by reference: it goes before they are replaced.
  ChineseFont = nullptr;
  font.reset();
  fontFiles = RenderedFontFiles(kFontTraditional);
  font = std::make_unique<Twb_Chinese>(fontFiles, 0, false, kFontTraditional);
  ChineseFont = font.get();
}

// The painting's area must lie on the screen, since Pixel does not check its coordinates.
std::string UIHarness::Differences(const Painting& Expected) const {
  std::string report;
  int64_t count = 0;
  for (int32_t y = Expected.Area.Top; y < Expected.Area.Bottom; ++y) {
    for (int32_t x = Expected.Area.Left; x < Expected.Area.Right; ++x) {
      if (Pixel(x, y) == Expected.At(x, y)) continue;
      // Only the first five, row by row, are spelled out; the count goes on over the whole area.
      if (++count <= 5) {
        report += " (" + std::to_string(x) + "," + std::to_string(y) + ") painted " +
                  std::to_string(Expected.At(x, y)) + " shown " + std::to_string(Pixel(x, y));
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + report;
}

void UIHarness::Frame(const std::function<void()>& Dispatch) {
  clock.Advance(kFrameMs);
  // Set before Dispatch, so message handling and drawing in one frame share one time.
  FrameStamp = clock.GetTickCount();
  if (Dispatch) Dispatch();
  // Cleared only now, so Dispatch still sees the object found by the frame before. The drawing
  // that follows finds it anew, and it then stands for the input sent until the next frame.
  input.ClearStopObject();
  if (drawWorld) drawWorld();
  ui.ProcessAll();
  ui.DrawAll();
  cursor.Update();
  DrawMessageForms(back);
}

void UIHarness::Move(int32_t X, int32_t Y, TShiftState Shift) {
  form.MouseMove(Shift, X, Y);
}

bool UIHarness::Press(int Button, int32_t X, int32_t Y, TShiftState Shift) {
  return form.Pressed(Button, Shift, X, Y);
}

void UIHarness::Release(int Button, int32_t X, int32_t Y, TShiftState Shift) {
  form.MouseUp(Button, Shift, X, Y);
}

// Runs no frame, so the press meets whatever object the last frame found; ClickAt moves the mouse
// and runs a frame first.
bool UIHarness::LeftClick(int32_t X, int32_t Y) {
  const bool taken = Press(kMouseLeft, X, Y, ssLeft);
  form.Click();
  Release(kMouseLeft, X, Y, 0);
  return taken;
}

bool UIHarness::Drag(TPoint From, TPoint To) {
  Move(From.X, From.Y);
  Frame();
  const bool taken = Press(kMouseLeft, From.X, From.Y, ssLeft);
  Frame();
  // The shift state says that the left button is still held during the move; the release below
  // passes 0, as it no longer is.
  Move(To.X, To.Y, ssLeft);
  Frame();
  Release(kMouseLeft, To.X, To.Y, 0);
  Frame();
  return taken;
}

bool UIHarness::ClickAt(int32_t X, int32_t Y) {
  Move(X, Y);
  Frame();
  const bool taken = LeftClick(X, Y);
  Frame();
  return taken;
}

bool UIHarness::ClickOn(const TSe_GrBasic& Widget) {
  const TRect r = Widget.GetScreenRect();
  // A widget at 100,50 is clicked at 103,53, so it must be at least 4 pixels wide and high to be
  // hit.
  return ClickAt(r.Left + 3, r.Top + 3);
}

bool UIHarness::RightClickAt(int32_t X, int32_t Y) {
  return ButtonClickAt(kMouseRight, X, Y);
}

bool UIHarness::ButtonClickAt(int Button, int32_t X, int32_t Y) {
  // Only the left button also sends Click between press and release, so it takes its own path.
  if (Button == kMouseLeft) return ClickAt(X, Y);
  Move(X, Y);
  Frame();
  const bool taken = Press(Button, X, Y, Button == kMouseRight ? ssRight : ssMiddle);
  Release(Button, X, Y, 0);
  Frame();
  return taken;
}

bool UIHarness::RightClickOn(const TSe_GrBasic& Widget) {
  const TRect r = Widget.GetScreenRect();
  return RightClickAt(r.Left + 3, r.Top + 3);
}

bool UIHarness::Wheel(bool Up, TShiftState Shift) {
  // Turns at the position the router holds, so a test moves the mouse over its target first.
  return input.Wheel(Up, Shift, input.GetMousePos());
}

void UIHarness::Key(uint16_t VirtualKey, TShiftState Shift) {
  input.KeyDown(VirtualKey, Shift);
}

void UIHarness::KeyRelease(uint16_t VirtualKey, TShiftState Shift) {
  input.KeyUp(VirtualKey, Shift);
}

void UIHarness::Type(const std::string& Bytes) {
  // A two-byte Big5 character arrives as two calls in a row, with no frame between them.
  for (unsigned char c : Bytes) input.CharInput(c);
}

// SDL 2's text field has 32 bytes, so 31 bytes pass at most: ten three-byte characters fit, and an
// eleventh would be cut in its middle. Longer text needs several calls.
void UIHarness::TypeUtf8(const char* Utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copied as SDL_strlcpy would (cut to the field, terminated: the event is zeroed), without
  // calling into SDL: that call alone made every test program load SDL and its dependencies.
  std::memcpy(e.text.text, Utf8, std::min(std::strlen(Utf8), sizeof(e.text.text) - 1));
  sdl.HandleEvent(e);
}

void UIHarness::SdlKeyStroke(SDL_Scancode Scancode, SDL_Keycode Sym, uint16_t Modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = Scancode;
  e.key.keysym.sym = Sym;
  e.key.keysym.mod = Modifiers;
  sdl.HandleEvent(e);
  // The same event is sent again, so the release carries the press's key and modifiers. No text
  // event goes with the stroke; TypeUtf8 sends those.
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  sdl.HandleEvent(e);
}

}  // namespace testing_support
