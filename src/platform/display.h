#pragma once
// Where finished frames go. The frame is composed on a back surface of 800 x 600 RGB565
// pixels in memory; Flip shows it: in a window (SDL), or nowhere (headless, for tests and
// servers without a screen), where the last shown frame can be saved as a picture.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cursors.h"

namespace platform {

class LoopWait;

inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 600;
inline constexpr int kFramePitch = kFrameWidth * 2;

class Display {
 public:
  Display();
  virtual ~Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The back surface, kFrameWidth x kFrameHeight pixels, row pitch kFramePitch bytes.
  uint16_t* BackSurface() { return back_.data(); }
  const uint16_t* BackSurface() const { return back_.data(); }
  void FillBack(uint16_t colour);
  // False while nothing can be shown (a minimised window); frames then skip their flip.
  virtual bool CanDraw() const { return true; }
  // Shows the back surface. Main thread only.
  void Flip();
  // Delivers the window's pending events (input, close requests). Main thread only.
  virtual void PumpEvents() {}
  // Adds to a loop's sleep what announces events for PumpEvents; a display whose events
  // come unannounced limits the sleep instead. A display without events adds nothing.
  virtual void AddEventsTo(LoopWait& wait) const { (void)wait; }
  uint64_t FlipCount() const { return flips_; }

  // Called from PumpEvents when the user asks to close the window.
  std::function<void()> OnCloseRequest;
  // The screen cursor table; a window shows the selected cursor, headless only records it.
  ScreenCursorTable Cursors;

 protected:
  // Shows kFrameWidth x kFrameHeight pixels of row pitch kFramePitch.
  virtual void Present(const uint16_t* pixels) = 0;

 private:
  std::vector<uint16_t> back_;
  std::atomic<uint64_t> flips_{0};
};

// Presents nothing; keeps the last flipped frame so that it can be saved or compared.
class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay();
  const std::vector<uint16_t>& LastFrame() const { return shown_; }
  // Writes the last flipped frame as a 24-bit BMP file.
  bool SaveFrame(const std::filesystem::path& file, std::string* error = nullptr) const;

 protected:
  void Present(const uint16_t* pixels) override;

 private:
  std::vector<uint16_t> shown_;
};

// A 24-bit bottom-up BMP of `width` x `height` RGB565 pixels (row pitch `pitch` bytes), each
// channel widened by repeating its top bits so that white stays white.
std::string EncodeBmp565(const uint16_t* pixels, int width, int height, int pitch);

// Where the frame lies in an output of `width` x `height` pixels: as large as fits with the
// 4:3 aspect kept, centred, the rest left black.
struct FrameRect {
  int x = 0, y = 0, w = kFrameWidth, h = kFrameHeight;
};
FrameRect FitFrame(int width, int height);
// A point of the output, in the same units as `fit`, as a frame pixel; points on the black
// bars lie outside 0..799 x 0..599, as points outside the window would.
void OutputToFrame(const FrameRect& fit, int x, int y, int& frameX, int& frameY);

}  // namespace platform
