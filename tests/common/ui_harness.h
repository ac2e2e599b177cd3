#pragma once
// A headless toolkit for UI tests: the router and the registry on a fake clock, the real
// picture cache and bitmap font drawing into an 800 x 600 back surface, the mouse objects and
// the cursor on a screen cursor table without a window, and the main form's event calls
// (directly or as SDL events), so a test can build windows, feed events, run frames and read
// widget state, the sounds played and the cursor number shown, or hold screen rectangles
// against pictures painted from a layout's numbers. The font's glyphs are solid blocks, so
// text shows as filled cells of 8 x 15 (ASCII) or 16 x 15 (Big5) pixels, unless a test asks
// for the rendered font.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "platform/cursors.h"
#include "platform/sdl/sdl_input.h"
#include "shell/DZ_FormInput.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

namespace testing_support {

// "Left,Top,Right,Bottom", for comparing rectangles with readable failures.
std::string RectText(const TRect& Rect);

// A picture a test paints from a layout's numbers (rectangles of 16-bit pixels over an area of
// the screen), to hold the screen against.
class Painting {
 public:
  Painting(const TRect& Area, uint16_t Background);
  // Fills the part of Rect (right and bottom outside) that lies in the area.
  void Fill(const TRect& Rect, uint16_t Pixel);
  uint16_t At(int32_t X, int32_t Y) const;

  TRect Area;

 private:
  std::vector<uint16_t> pixels_;
};

// The screen point of (X, Y) within a window or widget, for ClickAt.
TPoint PointIn(const TSe_GrBasic& Widget, int32_t X, int32_t Y);

// The main form's input handlers over the router, as the shell wires them: the mouse objects
// hear of the mouse first, and a press that the router does not take goes to the world, which
// here counts it and hands it, as the main form does, to the running mini-game's input hooks
// or else to the home floor's pillar placing. Releases, moves and clicks reach the mini-game's
// hooks after the windows, and a move the home floor's listeners after those, as there. A
// press or release on a sprite of the world (a home's piece or pillar, the item on a special
// floor) goes through the router like a window's: the world's drawing of the frame before
// made it the object under the mouse (see UIHarness::drawWorld).
class HarnessForm final : public platform::FormInput {
 public:
  HarnessForm(TSe_HInputDevice& Input, const TFormInputHooks& World)
      : input_(Input), world_(World) {}
  void MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) override {
    Pressed(Button, Shift, X, Y);
  }
  // The press; answers whether the router took it.
  bool Pressed(int Button, TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override;
  void DblClick() override;
  void MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override { input_.KeyDown(Key, Shift); }
  void KeyUp(uint16_t& Key, TShiftState Shift) override { input_.KeyUp(Key, Shift); }
  void CharInput(uint8_t Ch) override { input_.CharInput(Ch); }

  int WorldPresses = 0;

 private:
  TSe_HInputDevice& input_;
  const TFormInputHooks& world_;
};

class UIHarness {
 public:
  static constexpr uint32_t kFrameMs = 30;
  static constexpr int32_t kWidth = 800;
  static constexpr int32_t kHeight = 600;
  // Picture colours (0xRRGGBB) of the cache: pure green is transparent.
  static constexpr uint32_t kTransparent = 0x00FF00;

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

  // Registers a window of class T, places it over Rect and shows it. A window without a
  // skin is hit by its rectangle only when it is not pixel-tested, so the tests' windows
  // are not.
  template <class T, class... Args>
  T& OpenWindow(const TRect& Rect, Args&&... args) {
    T& window = AddWindow<T>(std::forward<Args>(args)...);
    window.PixelHit = false;
    window.SetPosition(Rect.Left, Rect.Top);
    window.SetSize(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
    window.Show();
    return window;
  }

  // Registers a picture in the cache from rows of 0xRRGGBB colours; answers its index.
  int32_t AddPicture(const std::string& Name, int32_t Width, int32_t Height,
                     const std::vector<uint32_t>& Rgb);
  int32_t AddSolidPicture(const std::string& Name, int32_t Width, int32_t Height, uint32_t Rgb);
  // The 5-6-5 pixel that a picture colour becomes.
  static uint16_t PixelOf(uint32_t Rgb);

  uint16_t Pixel(int32_t X, int32_t Y) const { return back.Pixels[Y * kWidth + X]; }
  // How many pixels of Rect (right and bottom outside, cut to the screen) show Pixel.
  int64_t CountPixels(const TRect& Rect, uint16_t Pixel) const;
  void ClearScreen(uint16_t Pixel = 0);
  // From here on text is drawn with the font files rendered at build time (Traditional):
  // real glyphs in the text's own colours instead of solid blocks.
  void UseRenderedFont();
  // Empty when the screen shows the painting over its area; else how many pixels differ and
  // the first few of them, with the painted and the shown value.
  std::string Differences(const Painting& Expected) const;

  // One frame step as the frame loop runs it for the toolkit: the clock moves on and gives
  // the frame time stamp, Dispatch runs (the received messages of the frame), the object
  // under the mouse is cleared, the world is drawn (drawWorld), the windows' process and
  // draw passes run, then the cursor's update and the open message dialogs over it all.
  void Frame(const std::function<void()>& Dispatch = nullptr);
  // The world's part of a frame, run after the object under the mouse is cleared and before
  // the windows, as the program draws the world under its windows: a sprite of the world under
  // the mouse becomes that object there (a window over it takes it back), and a held piece
  // takes the cell under it. Empty: no world. A fixture fills it with the calls its scene's
  // drawing makes.
  std::function<void()> drawWorld;

  // The main form's input calls (the world gets what the router does not take: see
  // HarnessForm).
  void Move(int32_t X, int32_t Y, TShiftState Shift = 0);
  bool Press(int Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  void Release(int Button, int32_t X, int32_t Y, TShiftState Shift = 0);
  // A left click as the display delivers it: press, click, release.
  bool LeftClick(int32_t X, int32_t Y);
  // A left drag as the player makes it: the mouse moves to From, a frame, the press, a
  // frame, the mouse moves to To with the button held, a frame (what lies under it is found),
  // the release there and a frame after. Answers whether the router took the press.
  bool Drag(TPoint From, TPoint To);
  // A left click as the player makes it: the mouse moves there, a frame runs (the object
  // under the mouse is found, so hover rules apply), the click, and a frame after it.
  // Answers whether the router took the press.
  bool ClickAt(int32_t X, int32_t Y);
  // ClickAt a point inside the widget on the screen (3 pixels in from its top left corner,
  // which every button and row reaches even when only its edge is drawn).
  bool ClickOn(const TSe_GrBasic& Widget);
  bool ClickAt(TPoint At) { return ClickAt(At.X, At.Y); }
  // The same with the right button: move, a frame, press, release, a frame.
  bool RightClickAt(int32_t X, int32_t Y);
  // ClickAt or its like with any button (kMouseLeft, kMouseRight, kMouseMiddle).
  bool ButtonClickAt(int Button, int32_t X, int32_t Y);
  bool RightClickOn(const TSe_GrBasic& Widget);
  bool Wheel(bool Up, TShiftState Shift = 0);
  void Key(uint16_t VirtualKey, TShiftState Shift = 0);
  void KeyRelease(uint16_t VirtualKey, TShiftState Shift = 0);
  // Bytes of typed text, one character message each.
  void Type(const std::string& Bytes);
  // Through the SDL adapter, as the window delivers them: text typed as UTF-8, and a key
  // pressed and released with the given modifiers.
  void TypeUtf8(const char* Utf8);
  void SdlKeyStroke(SDL_Scancode Scancode, SDL_Keycode Sym, uint16_t Modifiers = KMOD_NONE);

  platform::FakeClock clock;
  // What the toolkit played, in order (file names as given).
  std::vector<std::string> sounds;
  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  TFontFiles fontFiles;
  std::unique_ptr<Twb_Chinese> font;
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  // The mouse objects and the cursor, also as the globals fMouse, MouseInfo and joCursor;
  // `cursors.Selected()` is the cursor number shown.
  platform::ScreenCursorTable cursors;
  TfMouse walkMouse{&ui.Neighbours};
  TMouseInfo mouseInfo{&ui.Neighbours};
  Tjo_Cursor cursor{cursors, mouseInfo, ui.Neighbours};
  // The main form's input hooks that the world's mouse reaches (a fixture fills the mini-game
  // entries as the program's start-up does).
  TFormInputHooks world;
  // SDL events in, through the adapter and the main form's handlers, to the router.
  HarnessForm form{input, world};
  platform::SdlInputAdapter sdl{form};

 private:
  platform::ScopedClock scopedClock_{clock};
};

}  // namespace testing_support
